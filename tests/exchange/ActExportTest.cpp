// The line export dialog driven by the user, and the files it has written read back by
// independent readers: Python's csv module for the CSV file, LibreOffice (headless) for the
// SYLK and HTML files.
#include "exchange/ActExport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "platform/Cp932.h"
#include "data/ExportWriters.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/common/LibreOffice.h"
#include "tests/common/UserInput.h"
#include "tests/data/JournalFixture.h"

namespace {

using nktest::RunModal;
using nktest::UserClick;
using nktest::UserKey;

void ClickItem(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << text.toStdString();
  UserClick(list->viewport(), list->visualItemRect(found.first()).center());
}

QStringList Items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class ActExportTest : public nktest::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    ProgramTitle = QStringLiteral("ノカル６");
    UserPath = nktest::MakeScratchSubdir(QStringLiteral("export_user")) + "/";
    QDir().mkpath(UserPath + "Output");
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      requests_.push_back(r);
      if (r.chosenFilter) *r.chosenFilter = filter_;
      return chosen_;
    };
  }
  void TearDown() override {
    nk::ResetLifecycleLinks();
    JournalTest::TearDown();
  }
  QString chosen_;
  int filter_ = 1;
  std::vector<nk::FileDialogRequest> requests_;
};

TEST_F(ActExportTest, ChoosingAndOrderingItems) {
  TActExportForm form(nullptr, amActual);
  QStringList chosen, left, afterShift;
  bool okAfterFirst = false, backAfterEmptying = true, okAfterEmptying = true;
  QString selectedAfterLast;
  RunModal(&form, {
      [&] {
        EXPECT_FALSE(form.OKBtn->isEnabled());
        EXPECT_FALSE(form.BitBtn2->isEnabled());
        ClickItem(form.ListBox1, "出金額");
        UserClick(form.BitBtn1);
        okAfterFirst = form.OKBtn->isEnabled();
        ClickItem(form.ListBox1, "日　付");
        UserClick(form.BitBtn1);
        ClickItem(form.ListBox1, "メ　モ");
        UserClick(form.BitBtn1);
        chosen = Items(form.ListBox2);
        if (!qgetenv("NK_GRAB_DIR").isEmpty()) form.grab().save(QString::fromLocal8Bit(qgetenv("NK_GRAB_DIR")) + "/export.png");
        // Moving the last item away selects the new last item.
        ClickItem(form.ListBox1, "グループ");
        UserClick(form.BitBtn1);
        selectedAfterLast = form.ListBox1->currentItem()->text();
        left = Items(form.ListBox1);
      },
      [&] {
        // Shift+Down on the last chosen item does nothing; Shift+Up moves it up.
        ClickItem(form.ListBox2, "グループ");
        UserKey(form.ListBox2, Qt::Key_Down, Qt::ShiftModifier);
        UserKey(form.ListBox2, Qt::Key_Up, Qt::ShiftModifier);
        afterShift = Items(form.ListBox2);
        // Shift+Left moves the item back; emptying the chosen list disables "戻す" and "OK".
        for (int i = 0; i < 4; ++i) UserKey(form.ListBox2, Qt::Key_Left, Qt::ShiftModifier), form.ListBox2->setFocus();
        backAfterEmptying = form.BitBtn2->isEnabled();
        okAfterEmptying = form.OKBtn->isEnabled();
      },
  });
  EXPECT_TRUE(okAfterFirst);
  EXPECT_EQ(chosen, QStringList({"出金額", "日　付", "メ　モ"}));
  EXPECT_EQ(left, QStringList({"カテゴリー", "アカウント", "入金額"}));
  EXPECT_EQ(selectedAfterLast, QStringLiteral("入金額"));
  EXPECT_EQ(afterShift, QStringList({"出金額", "日　付", "グループ", "メ　モ"}));
  EXPECT_FALSE(backAfterEmptying);
  EXPECT_FALSE(okAfterEmptying);
  EXPECT_EQ(Items(form.ListBox1).size(), 7);
}

TEST_F(ActExportTest, BudgetOffersFiveItems) {
  TActExportForm form(nullptr, amBudget);
  EXPECT_EQ(Items(form.ListBox1), QStringList({"年　月", "カテゴリー", "収入金額", "支出金額", "メ　モ"}));
}

// The save dialog's settings, the extension of the chosen kind for a bare name, and the folder
// memory: another folder is remembered, the default folder forgets it, the same folder writes
// nothing.
TEST_F(ActExportTest, SaveDialogAndFolderMemory) {
  const QString other = nktest::MakeScratchSubdir(QStringLiteral("export_other")) + "/";
  struct Step {
    QString file;
    int filter;
    QString expectedFile;
    QString remembered;  // OutputPath afterwards
    bool changed;        // DataChanged afterwards
  } steps[] = {
      {other + "lines", 3, other + "lines.SLK", other, true},
      {other + "again.csv", 2, other + "again.csv", other, false},
      {UserPath + "Output/x", 4, UserPath + "Output/x.HTM", QString(), true},
  };
  for (const Step& s : steps) {
    chosen_ = s.file;
    filter_ = s.filter;
    DataChanged = false;
    TActExportForm form(nullptr, amBudget);
    const int result = RunModal(&form, {
        [&] {
          UserClick(form.BitBtn1);
          UserClick(form.OKBtn);
        },
    });
    EXPECT_EQ(result, mrOk) << s.file.toStdString();
    EXPECT_EQ(form.FileName, s.expectedFile);
    EXPECT_EQ(form.FilterIndex, s.filter);
    EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), "SYSTEM", "OutputPath", QString()), s.remembered);
    EXPECT_EQ(DataChanged, s.changed) << s.file.toStdString();
  }
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_TRUE(requests_[0].save);
  EXPECT_EQ(requests_[0].fileName, "Budget");
  EXPECT_EQ(requests_[0].defaultExt, "TXT");
  EXPECT_EQ(requests_[0].startFolder, UserPath + "Output/");
  EXPECT_EQ(requests_[1].startFolder, other);
  // A cancelled save dialog keeps the export dialog open.
  chosen_.clear();
  TActExportForm form(nullptr, amActual);
  bool open = false;
  RunModal(&form, {[&] {
                     UserClick(form.BitBtn1);
                     UserClick(form.OKBtn);
                     open = form.isVisible();
                   }});
  EXPECT_TRUE(open);
}

// Runs ExecuteActExport for every line of the journal with all items, title row on, into file.
void ExportAll(const QString& file, int filter, int& result) {
  QTimer::singleShot(50, [] {
    auto* f = qobject_cast<TActExportForm*>(QApplication::activeModalWidget());
    if (f == nullptr) return;
    while (f->ListBox1->count() > 0) UserClick(f->BitBtn1);
    UserClick(f->TitleOut);
    UserClick(f->OKBtn);
  });
  (void)file;
  (void)filter;
  result = ExecuteActExport(nullptr, amActual);
}

QList<QStringList> RunPythonCsv(const QString& file) {
  QProcess p;
  p.start("python3", {"-c",
                      "import csv,sys\n"
                      "for row in csv.reader(open(sys.argv[1], encoding='cp932', newline='')):\n"
                      "    print('\\t'.join(row))\n",
                      file});
  p.waitForFinished(30000);
  QList<QStringList> rows;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    rows << line.split('\t');
  return rows;
}

// Python's HTML parser reads the table cells of the file (in the ANSI code page: the file
// declares no character set, which LibreOffice would guess as a Western one).
QList<QStringList> RunPythonHtml(const QString& file) {
  QProcess p;
  p.start("python3", {"-c",
                      "import sys, html.parser\n"
                      "class P(html.parser.HTMLParser):\n"
                      "    rows=[]; cell=None\n"
                      "    def handle_starttag(self, t, a):\n"
                      "        if t=='tr': self.rows.append([])\n"
                      "        if t in ('td','th'): self.cell=''\n"
                      "    def handle_endtag(self, t):\n"
                      "        if t in ('td','th'): self.rows[-1].append(self.cell.strip()); self.cell=None\n"
                      "    def handle_data(self, d):\n"
                      "        if self.cell is not None: self.cell+=d\n"
                      "p=P(); p.feed(open(sys.argv[1], encoding='cp932').read())\n"
                      "for r in p.rows: print('\\t'.join(r))\n",
                      file});
  p.waitForFinished(30000);
  QList<QStringList> rows;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    rows << line.split('\t');
  return rows;
}

TEST_F(ActExportTest, FilesReadBackByOtherPrograms) {
  Store(Line("2024/05/01", "1A000001", "7A000001", -1200));
  TActData memo = Line("2024/05/02", "1A000002", "6A000001", 300000);
  memo.Notes = QStringLiteral("賞与, \"夏\" <A&B>");
  Store(memo);
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("export_files")) + "/";
  QMap<int, QList<QStringList>> read;
  QList<QStringList> text;
  for (int filter = 1; filter <= 4; ++filter) {
    chosen_ = dir + "lines";
    filter_ = filter;
    nktest::ScopedMessageResponder answers(mrOk);
    int result = 0;
    ExportAll(chosen_, filter, result);
    ASSERT_EQ(result, mrOk);
    const QString file = chosen_ + nk::ActExportExtension(filter);
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    if (filter == 1) {
      for (const QString& line : nk::FromAnsi(nktest::ReadAllBytes(file)).split("\r\n", Qt::SkipEmptyParts))
        text << line.split('\t');
    } else if (filter == 2) {
      read[2] = RunPythonCsv(file);
    } else {
      read[filter] = filter == 4 ? RunPythonHtml(file) : nktest::RunLibreOffice(file);
    }
  }
  ASSERT_EQ(text.size(), 3);
  EXPECT_EQ(text[0], QStringList({"日　付", "カテゴリー", "アカウント", "入金額", "出金額", "メ　モ", "グループ"}));
  EXPECT_EQ(text[2][5], QStringLiteral("賞与, \"夏\" <A&B>"));
  EXPECT_EQ(read[2], text);
  // The web page shows amounts formatted (separators, the currency's decimals): compared as values.
  const auto amounts = [](QList<QStringList> rows) {
    for (int r = 1; r < rows.size(); ++r)
      for (int c : {3, 4})
        if (c < rows[r].size() && !rows[r][c].isEmpty()) rows[r][c] = QString::number(static_cast<double>(ParseFloat(rows[r][c])));
    return rows;
  };
  EXPECT_EQ(amounts(read[4]), amounts(text));
  for (int filter : {3}) {
    ASSERT_EQ(read[filter].size(), text.size()) << filter;
    for (int r = 0; r < text.size(); ++r)
      for (int c = 0; c < text[r].size(); ++c) {
        QString cell = read[filter][r].value(c);
        if (filter == 3) {
          // LibreOffice reads a SYLK file's texts in its own locale's character set, not in the
          // ANSI code page the file is written in: only the numbers and dates are compared.
          const bool number = r > 0 && (c == 0 || c == 3 || c == 4);
          if (!number) continue;
          if (c == 0) cell = FormatDateText(static_cast<TDateTime>(cell.toDouble()));
        }
        EXPECT_EQ(cell, text[r][c]) << "filter " << filter << " row " << r << " col " << c;
      }
  }
}

// CP932 files cannot hold every character: the file is still written, and the user is told how
// many characters became "?" before the file is announced as written; the tab-separated text
// keeps them in UTF-16 and needs no word.
TEST_F(ActExportTest, CharactersTheCodePageCannotHoldAreCounted) {
  TActData memo = Line("2024/05/02", "1A000002", "6A000001", 300000);
  memo.Notes = QStringLiteral("한橋さん𠮷");  // 한 and 𠮷 are not in CP932
  Store(memo);
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("export_replaced")) + "/";
  struct Case {
    int filter;
    QStringList messages;
  };
  const QString done = QStringLiteral("\r\rファイルの書き出しが終了しました。");
  const Case cases[] = {
      {2, {nk::ReplacedCharactersNotice(2), dir + "lines.CSV" + done}},
      {3, {nk::ReplacedCharactersNotice(2), dir + "lines.SLK" + done}},
      {1, {dir + "lines.TXT" + done}},
  };
  for (const Case& c : cases) {
    chosen_ = dir + "lines";
    filter_ = c.filter;
    nktest::ScopedMessageResponder answers(mrOk);
    int result = 0;
    ExportAll(chosen_, c.filter, result);
    ASSERT_EQ(result, mrOk);
    EXPECT_EQ(answers.Texts(), c.messages) << c.filter;
  }
  EXPECT_TRUE(nk::FromAnsi(nktest::ReadAllBytes(dir + "lines.CSV")).contains(QStringLiteral("?橋さん?")));
}

}  // namespace
