#pragma once
// A main window over the data module of ShellDataSetTest, with small data sets made through the
// new-data guide and saved into UserPath + "Data/". The open and save dialogs answer
// dialogAnswer (empty: cancelled). Helpers open the File menu and click its items with the mouse.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <memory>

#include "controls/EditEs.h"
#include "shell/MainForm.h"
#include "shell/MainFormFileMenu.h"
#include "shell/StartForm.h"
#include "tests/shell/ShellDataSetFixture.h"

namespace nktest {

class FileMenuTest : public ShellDataSetTest {
 protected:
  void SetUp() override {
    ShellDataSetTest::SetUp();
    AnswerDialogs();
  }
  void TearDown() override {
    form.reset();
    MainForm = nullptr;
    ShellDataSetTest::TearDown();
  }

  void AnswerDialogs() {
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return dialogAnswer; };
  }

  // A data set made by the guide and saved as UserPath + "Data/" + name; nothing open afterwards.
  QString DataSet(const QString& name) {
    ScopedMessageResponder quiet;
    nk::SetStartFormResponder([](TStartForm& f) {
      f.NextBtnClick(f.NextBtn);
      f.UserNameEdit->setText(QStringLiteral("山田 花子"));
      f.NextBtnClick(f.NextBtn);
      f.NameEdit->setText(QStringLiteral("財布"));
      f.DateEdit->setText(QStringLiteral("2026/01/01"));
      f.CarryEdit->setText(QStringLiteral("1,000"));
      f.NextBtnClick(f.NextBtn);
      f.CatPtnListBox->setCurrentRow(1);
      f.NextBtn->click();
    });
    EXPECT_EQ(ExecuteStart(3), 1);
    nk::SetStartFormResponder({});
    const QString path = UserPath + QStringLiteral("Data/") + name;
    dialogAnswer = path;
    QString file = DataFileName;
    EXPECT_TRUE(DataForm->DBRestore(file)) << quiet.Texts().join(" | ").toStdString();
    DataForm->DBConfigClose(file);
    DataForm->NKDataClear();
    DataFileName.clear();
    DataChanged = false;
    dialogAnswer.clear();
    return path;
  }

  void MakeWindow() {
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
    nk::DataLifecycleLinks& links = nk::LifecycleLinks();
    links.MainWindow = form.get();
    links.FormShow = [this] { form->FormShow(form.get()); };
    form->resize(800, 600);
    form->show();
    QApplication::processEvents();
  }

  void OpenInWindow(const QString& file) {
    ScopedMessageResponder quiet;
    DataFileName = file;
    DataForm->DBLoad(DataFileName);
    ASSERT_EQ(FrameType, ftViewer) << quiet.Texts().join(" | ").toStdString();
    ASSERT_EQ(DataFileName, file);
  }

  // Names of the enabled and visible items of the File menu and its submenus, opened as the user
  // opens it, in menu order.
  QStringList EnabledFileItems() {
    form->FileMenu->popup(QPoint(10, 10));
    QApplication::processEvents();
    QStringList names;
    // The reopen submenu's items are the recent files: not listed.
    auto collect = [this, &names](QMenu* menu, auto& self) -> void {
      for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        names << a->objectName();
        if (a->menu() != nullptr && a != form->ReopenMenu) self(a->menu(), self);
      }
    };
    collect(form->FileMenu, collect);
    form->FileMenu->hide();
    return names;
  }

  // Opens menu (after its parent chain, so that the File menu's rules ran) and clicks item.
  void ClickIn(QMenu* menu, QAction* item) {
    ASSERT_NE(item, nullptr);
    form->FileMenu->popup(QPoint(10, 10));
    QApplication::processEvents();
    if (menu != form->FileMenu) {
      menu->popup(QPoint(200, 40));
      QApplication::processEvents();
    }
    const QRect at = menu->actionGeometry(item);
    ASSERT_TRUE(at.isValid()) << item->objectName().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
    QApplication::processEvents();
    form->FileMenu->hide();
  }
  void ClickFileItem(const char* name) {
    ClickIn(form->FileMenu, form->FileMenu->findChild<QAction*>(QLatin1String(name)));
  }
  void ClickReopenItem(int n) { ClickIn(form->FileItems->ReopenSubMenu, form->FileItems->DataFileMenu[n]); }
  void ClickBackupItem(const char* name) {
    ClickIn(form->FileItems->BackupMenu, form->FileItems->BackupMenu->findChild<QAction*>(QLatin1String(name)));
  }

  // Runs act on the modal dialog of class Dlg as soon as it is shown (a command opens it from
  // inside the menu click).
  template <class Dlg>
  static void WhenShown(std::function<void(Dlg*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      auto* dialog = qobject_cast<Dlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      timer->stop();
      timer->deleteLater();
      act(dialog);
    });
    timer->start();
  }

  std::unique_ptr<TMainForm> form;
  QString dialogAnswer;
};

}  // namespace nktest
