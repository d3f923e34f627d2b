// The data module's file filters in the file dialog: each entry shows its name as the program
// writes it and lists exactly the files of its patterns, the old versions' *.bcb among them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "common/TestSupport.h"
#include "store/DataLifecycle.h"

namespace {

const QString kOpenFilter = QStringLiteral(
    "データ (*.bts)|*.bts|ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ (*.btk)|*.btk|旧ﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀ (*.bts,*.btl,*.btb,*.bxb,*.bcb)|"
    "*.bts;*.btl;*.btb;*.bxb;*.bcb");

TEST(FileDialogFilter, EntriesCarryTheirPatternsInQtsForm) {
  EXPECT_EQ(nk::QtNameFilters(kOpenFilter),
            QStringList({"データ (*.bts) (*.bts)", "ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ (*.btk) (*.btk)",
                         "旧ﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀ (*.bts,*.btl,*.btb,*.bxb,*.bcb) (*.bts *.btl *.btb *.bxb *.bcb)"}));
  EXPECT_EQ(nk::QtNameFilters("a|*.x|b|"), QStringList({"a (*.x)"})) << "an entry without patterns is left out";
  EXPECT_TRUE(nk::QtNameFilters("").isEmpty());
}

// Names the dialog lists (enabled) for the filter entry `index`; the folder is read in the
// background, so this waits up to 5 s for the `expected` names before it answers.
QStringList ListedFiles(QFileDialog& dialog, int index, const QStringList& expected) {
  dialog.selectNameFilter(nk::QtNameFilters(kOpenFilter).at(index));
  auto* model = dialog.findChild<QFileSystemModel*>();
  auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (!model || !view) return {"<no view>"};
  QStringList names;
  QElapsedTimer waited;
  waited.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    names.clear();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
      const QModelIndex i = model->index(r, 0, root);
      if (!view->isRowHidden(r) && (model->flags(i) & Qt::ItemIsEnabled)) names << model->fileName(i);
    }
    names.sort();
  } while (names != expected && waited.elapsed() < 5000);
  return names;
}

TEST(FileDialogFilter, TheDialogShowsTheNamesAndListsTheOldVersionsFiles) {
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("filters"));
  for (const char* name : {"a.bts", "b.btk", "c.bcb", "d.bxb", "e.txt"}) nktest::WriteAllBytes(dir + "/" + name, "x");
  QFileDialog dialog(nullptr, QString(), dir);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(nk::QtNameFilters(kOpenFilter));
  dialog.show();
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 3);
  EXPECT_EQ(types->itemText(2), QStringLiteral("旧ﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀ (*.bts,*.btl,*.btb,*.bxb,*.bcb)"));
  EXPECT_EQ(types->itemText(0), QStringLiteral("データ (*.bts)"));
  const QStringList old{"a.bts", "c.bcb", "d.bxb"};
  EXPECT_EQ(ListedFiles(dialog, 2, old), old);
  EXPECT_EQ(ListedFiles(dialog, 1, {"b.btk"}), QStringList({"b.btk"}));
  dialog.hide();
}

// The save dialog of a writer with several formats: when the user picks another format, a name
// typed without extension gets that format's extension, and the caller learns which was chosen.
TEST(FileDialogFilter, ASaveDialogsExtensionFollowsTheChosenFilter) {
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("savefilter"));
  nk::FileDialogRequest r;
  r.save = true;
  r.filter = QStringLiteral("ﾃｷｽﾄ ﾀﾌﾞ区切り(*.TXT)|*.txt|CSV ｶﾝﾏ区切り(*.CSV)|*.csv|SYLK形式(*.SLK)|*.slk");
  r.defaultExt = QStringLiteral("TXT");
  r.filterExts = QStringList{"TXT", "CSV", "SLK"};
  r.startFolder = dir;
  r.fileName = QStringLiteral("RateData");
  int chosen = 0;
  r.chosenFilter = &chosen;
  unsetenv("NK_NO_MODAL");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(types && name);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentIndex(), 1);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "prices");
    QTest::keyClick(name, Qt::Key_Return);
  });
  const QString path = nk::LifecycleLinks().FileDialog(r);
  setenv("NK_NO_MODAL", "1", 1);
  EXPECT_EQ(path.toStdString(), (dir + "/prices.CSV").toStdString());
  EXPECT_EQ(chosen, 2);
}

}  // namespace
