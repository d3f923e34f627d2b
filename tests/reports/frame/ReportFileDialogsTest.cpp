// The save dialog of a report's file output, the copy to the chosen name, and the print dialog's
// page range, answered through the dialog links as a user would answer them.
#include "reports/frame/ReportFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PdfPrinterFixture.h"
#include "RequestFixture.h"
#include "data/ExportWriters.h"
#include "platform/Cp932.h"
#include "print/ExportWriter.h"

using namespace nk;
using namespace nk::repo;

namespace {

// Runs the report's save and print dialogs without showing a window, by replacing the dialog links
// with functions that record the request and return a prepared answer. Choose sets the path and
// filter to answer with, then calls GetTextFileName; the tests compare the returned name, the
// global ReportFileType, the recorded request and the folder kept in the settings file. output_ is
// the default folder and other_ a different one, since the two are remembered differently. The
// last tests copy a finished work file to its target and confirm or cancel the print dialog.
class FileDialogsTest : public nktest::ReportRequestTest {
 protected:
  void SetUp() override {
    nktest::ReportRequestTest::SetUp();
    request_.SetTitle(QStringLiteral("カテゴリーの合計　報告書"));
    output_ = UserPath + QStringLiteral("Output/");
    QDir().mkpath(output_);
    other_ = nktest::MakeScratchSubdir(QStringLiteral("elsewhere")) + u'/';
    // The link captures this, so it must not outlive the fixture. An empty answerPath_ stands for
    // a cancelled dialog.
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      requests_.push_back(r);
      if (r.chosenFilter) *r.chosenFilter = answerFilter_;
      return answerPath_;
    };
  }
  // The links and ReportFileType are global: without the reset a later test would call into a
  // destroyed fixture or start with another format.
  void TearDown() override {
    nk::ResetLifecycleLinks();
    ReportFileType = rfSylk;
    nktest::ReportRequestTest::TearDown();
  }
  QString Choose(const QString& path, int filter) {
    answerPath_ = path;
    answerFilter_ = filter;
    return GetTextFileName(request_.Title);
  }
  // Reads the settings file itself, not a value in memory; "(none)" comes back when the key is
  // absent.
  QString OutputPath() const {
    return nk::MemIniFile(settings_).ReadString(QStringLiteral("SYSTEM"), QStringLiteral("OutputPath"), QStringLiteral("(none)"));
  }
  QString output_, other_, answerPath_;
  int answerFilter_ = 1;
  std::vector<nk::FileDialogRequest> requests_;
};

TEST_F(FileDialogsTest, NameAndFormatFollowTheFilter) {
  struct Case {
    const char* typed;
    int filter;
    const char* name;
    int type;
  };
  // The filter alone decides the format, and its extension is added only to a name without one:
  // 集計.txt under filter 1 keeps its name but is written as SYLK. Filter 7, beyond the four
  // offered, falls back to SYLK.
  const Case cases[] = {
      {"集計", 3, "集計.csv", rfCsv},      {"集計.txt", 1, "集計.txt", rfSylk}, {"集計", 1, "集計.slk", rfSylk},
      {"集計", 2, "集計.txt", rfText},     {"集計", 4, "集計.htm", rfHtml},     {"集計.html", 4, "集計.html", rfHtml},
      {"集計", 7, "集計.slk", rfSylk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Choose(output_ + QString::fromUtf8(c.typed), c.filter), output_ + QString::fromUtf8(c.name)) << c.typed;
    EXPECT_EQ(ReportFileType, c.type) << c.typed;
  }
  // This refers into requests_, which the next Choose may reallocate, so it is read only before
  // that call.
  const nk::FileDialogRequest& r = requests_.back();
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.filterIndex, 1);  // every call starts with SYLK
  EXPECT_EQ(nk::QtNameFilters(r.filter),
            QStringList({"ＳＹＬＫ(*.slk) (*.slk)", "テキスト(タブ区切り) (*.txt) (*.txt)", "ＣＳＶ(カンマ区切り) (*.csv) (*.csv)",
                         "Webページ (*.htm;*.html) (*.htm)"}));
  EXPECT_EQ(r.filterExts, QStringList({"slk", "txt", "csv", "htm"}));
  EXPECT_EQ(r.fileName, request_.Title);
  EXPECT_EQ(r.startFolder, output_);

  // HTML is set first so that the reset shows: after a cancel the type is neither the earlier HTML
  // nor the CSV of filter 3, but SYLK.
  ReportFileType = rfHtml;
  EXPECT_EQ(Choose(QString(), 3), QString());  // cancelled
  EXPECT_EQ(ReportFileType, rfSylk);
}

TEST_F(FileDialogsTest, OutputFolderRememberedOnceAndForgottenForTheDefault) {
  SettingsChanged = false;
  Choose(output_ + QStringLiteral("a"), 1);
  EXPECT_FALSE(SettingsChanged);  // the default folder, as before
  EXPECT_EQ(OutputPath(), QStringLiteral("(none)"));

  Choose(other_ + QStringLiteral("a"), 1);
  EXPECT_TRUE(SettingsChanged);
  EXPECT_EQ(OutputPath(), other_);
  // The dialog opened before the new folder was known, so this request still starts in the default
  // one; the next starts in other_.
  EXPECT_EQ(requests_.back().startFolder, output_);

  // Cleared by hand, so that a flag left from the previous choice is not taken for a new change.
  SettingsChanged = false;
  const QByteArray before = nktest::ReadAllBytes(settings_);
  Choose(other_ + QStringLiteral("b"), 3);
  EXPECT_EQ(requests_.back().startFolder, other_);
  EXPECT_FALSE(SettingsChanged);  // the same folder writes nothing
  EXPECT_EQ(nktest::ReadAllBytes(settings_), before);

  Choose(output_ + QStringLiteral("c"), 1);
  EXPECT_TRUE(SettingsChanged);
  // Going back to the default removes the key instead of storing the default path.
  EXPECT_EQ(OutputPath(), QStringLiteral("(none)"));
}

// A folder the settings file does not take is told, not dropped unseen; the file name still
// comes back, and the folder is written with a later choice.
TEST_F(FileDialogsTest, AnOutputFolderTheSettingsFileDoesNotTakeIsTold) {
  QFile::remove(settings_);
  // A folder under the file's name makes the write fail whatever rights the test runs with, which
  // a read-only flag would not ensure.
  ASSERT_TRUE(QDir().mkpath(settings_));  // a folder in the file's place
  {
    nktest::ScopedMessageResponder answers(mrOk);
    EXPECT_EQ(Choose(other_ + QStringLiteral("a"), 1), other_ + QStringLiteral("a.slk"));
    EXPECT_EQ(answers.Texts(),
              QStringList{"データの設定ファイルに書き込めませんでした。\r[SYSTEM] の変更はまだファイルに書き込まれていません。\r" +
                          settings_});
  }
  ASSERT_TRUE(QDir(settings_).removeRecursively());
  // The same folder as in the failed attempt: it must not count as already stored, or it would
  // never reach the file.
  Choose(other_ + QStringLiteral("b"), 1);
  EXPECT_EQ(OutputPath(), other_);
}

TEST_F(FileDialogsTest, SavingCopiesTheWorkFileAndTellsTheOutcome) {
  QDir().mkpath(UserPath + QStringLiteral("Temp"));
  ReportFileType = rfCsv;
  CheckUnicodeText(QString(), true);
  OpenReportFile(ReportWorkFile());
  // 𠮷 has no place in code page 932 and becomes a single "?", counted once although it takes two
  // UTF-16 units. The comma in 1,000 makes the writer quote that cell.
  WriteFieldsLine({"𠮷野家", "1,000"});
  CloseReportFile();
  const QString target = other_ + QStringLiteral("集計.csv");
  {
    nktest::ScopedMessageResponder answers(mrOk);
    SaveTextFile(target);
    // The order matters: the user learns of the replaced character before the file is announced as
    // written.
    ASSERT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(answers.Shown()[0].text, nk::ReplacedCharactersNotice(1));
    EXPECT_EQ(answers.Shown()[1].text, target + QStringLiteral("\r\r  ファイルの書き出しが終了しました。           "));
    EXPECT_EQ(answers.Shown()[1].caption, QStringLiteral("ノカル６"));
    EXPECT_EQ(answers.Shown()[1].type, mtInformation);
  }
  EXPECT_EQ(nktest::ReadAllBytes(target), nktest::ReadAllBytes(ReportWorkFile()));
  EXPECT_EQ(nk::FromAnsi(nktest::ReadAllBytes(target)), QStringLiteral("?野家,\"1,000\"\r\n"));

  // A name taken by something that cannot be replaced (here a folder): the in-use hint.
  const QString busy = other_ + QStringLiteral("busy.csv");
  QDir().mkpath(busy);
  // A folder that cannot be written (here one that does not exist): the folder hint.
  const QString nowhere = other_ + QStringLiteral("missing/集計.csv");
  struct Case {
    QString target;
    QString hint;
  };
  const Case cases[] = {{busy, QStringLiteral("（ファイルが使用中の可能性があります）         ")},
                        {nowhere, QStringLiteral("（出力フォルダが書込不可の可能性があります）   ")}};
  for (const Case& c : cases) {
    // A new responder for each case, so that the count of one message covers this copy alone.
    nktest::ScopedMessageResponder answers(mrOk);
    SaveTextFile(c.target);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, c.target + QStringLiteral("\r\r  ファイルの書き出しが失敗しました。           \r") + c.hint);
    EXPECT_EQ(answers.Shown()[0].type, mtError);
  }
  // A failed copy leaves an existing file as it was.
  QFile::remove(ReportWorkFile());
  // The work file is gone now, so the copy has no source; the existing target must not be removed
  // or emptied on the way to that failure.
  const QByteArray kept = nktest::ReadAllBytes(target);
  nktest::ScopedMessageResponder answers(mrOk);
  SaveTextFile(target);
  EXPECT_EQ(nktest::ReadAllBytes(target), kept);
  EXPECT_TRUE(answers.Texts().first().endsWith(QStringLiteral("（ファイルが使用中の可能性があります）         ")));
}

TEST_F(FileDialogsTest, PrintDialogChangesThePagesOnlyWhenConfirmed) {
  nktest::ScopedPdfPrinter printer(600);
  std::vector<nk::PrintDialogRequest> seen;
  bool confirm = false;
  // The pages are written into the request even when the answer is a cancel, so SetPrinter has to
  // go by the return value before it passes them on. The link refers to locals of this test and
  // must not be called after it ends.
  nk::LifecycleLinks().PrintDialog = [&](nk::PrintDialogRequest& r) {
    // Copied before the edit, so seen keeps the range SetPrinter offered, 1 to 5, and not the 2 to
    // 3 answered.
    seen.push_back(r);
    r.fromPage = 2;
    r.toPage = 3;
    return confirm;
  };
  int from = 1, to = 5;
  SetPrinter(1, 5, from, to);
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 5);
  confirm = true;
  SetPrinter(1, 5, from, to);
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 3);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].minPage, 1);
  EXPECT_EQ(seen[0].maxPage, 5);
  EXPECT_EQ(seen[0].fromPage, 1);
  EXPECT_EQ(seen[0].toPage, 5);
  // Compares addresses: the dialog must work on the print engine's own printer, not on a copy
  // whose settings would be lost.
  EXPECT_EQ(seen[0].printer, &PrinterEx->Printer());
}

}  // namespace
