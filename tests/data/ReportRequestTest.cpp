// The report and graph request hand-off: the request file byte for byte, the rows file, the
// window placement, the list flush, and calls into the stand-in library (results, refusals).
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>

#include "CatalogueFixture.h"
#include "common/TestSupport.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

// The byte order mark is passed with its length, 2, and the text follows as UTF-16LE without a
// closing NUL, so a comparison with this result covers the whole file.
QByteArray RequestUtf16File(const QString& text) { return QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(text); }

QString StandInLog(const QString& dir) {
  QFile f(dir + "/StandIn.log");
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ReportRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nktest::FillCatalogue();
    UserPath = nktest::MakeScratchSubdir("user") + "/";
    QDir().mkpath(UserPath + "Temp/TempDB");
    TempDBPath = UserPath + "Temp/TempDB/";
    ProgramPath = nktest::MakeScratchSubdir("program") + "/";
    ASSERT_TRUE(CreateUnicodeFile(TempDBPath + "Nokaru.BTF"));
    logDir = nktest::MakeScratchSubdir("standin");
    qputenv("NK_STANDIN_DIR", logDir.toLocal8Bit());
    qputenv("NK_STANDIN_TEMP", (UserPath + "Temp").toLocal8Bit());
    qputenv("NK_STANDIN_RESULT", "0");
    nk::ResetReportLibraryCalls();
    DataChanged = false;
    SystemStartDate = nk::EncodeDate(2020, 4, 1);
    MaintenanceMode = 0;
  }
  // ExecuteReportRequest leaves the report name in this global, so it is emptied here to keep it
  // from reaching the next test.
  void TearDown() override { ReportName.clear(); }

  void InstallStandIn() {
    for (const char* name : {nk::kReportLibraryFile, nk::kGraphLibraryFile})
      ASSERT_TRUE(QFile::copy(NK_REPORT_STANDIN, ProgramPath + name));
  }

  QString logDir;
};

TEST_F(ReportRequestTest, RequestFileBytes) {
  nk::ReportRequest r;
  r.reportName = QStringLiteral("アカウント(口座)の合計　報告書");
  // A list holding one empty item is joined as two quotes, so the request line reads GROUPLIST=""
  // and not a bare equals sign.
  r.keys = {{"REPORTDATE1", "2024/04/01"}, {"REPORTDATE2", "2025/03/31"}, {"GROUPLIST", nk::JoinCommaText({""})}};
  // An entry is code, name and members, with several members joined by semicolons inside the third
  // field. The writer numbers the entries from KEY1 and closes the section with COUNT.
  r.keyList = {
      {"1A000001", "財布", "1A000001"},             // plain account: its own code as members
      {"1A000002", "My Card", "1A000002;1A000003"},  // half-width blank: quoted
      {"1A000004", "現金　財布", "1A000004"},         // full-width blank: not quoted
      {"110001", "株式：トヨタ", ""},                 // brand position: trailing comma
  };
  const QString path = nk::ReportRequestPath();
  // The old content is longer than the new request, so a writer that failed to truncate the file
  // would leave a tail and break the byte comparison.
  ASSERT_TRUE(nktest::WriteAllBytes(path, "old request that is longer than the new one ......................"));
  ASSERT_TRUE(nk::WriteReportFile(path, r));
  const QString expected = QStringLiteral(
      "[REPORT]\r\nREPORTNAME=アカウント(口座)の合計　報告書\r\nREPORTDATE1=2024/04/01\r\nREPORTDATE2=2025/03/31\r\n"
      "GROUPLIST=\"\"\r\n\r\n"
      "[KEYLIST]\r\nKEY1=1A000001,財布,1A000001\r\nKEY2=1A000002,\"My Card\",1A000002;1A000003\r\n"
      "KEY3=1A000004,現金　財布,1A000004\r\nKEY4=110001,株式：トヨタ,\r\nCOUNT=4\r\n\r\n");
  // Comparing bytes also fixes what a parsed read would hide: the mark at the start, CRLF line
  // ends, the order of the keys and the blank line closing both sections.
  EXPECT_EQ(nktest::ReadAllBytes(path), RequestUtf16File(expected));
  // Read back as the libraries do: three fields, the last one empty for the brand.
  const nk::MemIniFile ini(path);
  EXPECT_EQ(nk::SplitCommaText(ini.ReadString("KEYLIST", "KEY4", "")), QStringList({"110001", "株式：トヨタ", ""}));
  EXPECT_EQ(nk::SplitCommaText(ini.ReadString("KEYLIST", "KEY2", "")).value(1), "My Card");
}

// One path goes through three states: UTF-16 with a mark, the ANSI code page without one, and no
// file at all when the request carries no rows. An empty last cell still leaves its comma, as in
// "2024/05/02,".
TEST_F(ReportRequestTest, RowsFileWrittenOrRemoved) {
  nk::ReportRequest r;
  r.rows = QList<QStringList>{{"2024/05/01", "日記　一"}, {"2024/05/02", ""}};
  const QString path = nk::RepoDataPath();
  ASSERT_TRUE(nk::WriteRepoDataFile(path, r));
  EXPECT_EQ(nktest::ReadAllBytes(path), RequestUtf16File("2024/05/01,日記　一\r\n2024/05/02,\r\n"));
  r.ansiRows = true;
  ASSERT_TRUE(nk::WriteRepoDataFile(path, r));
  EXPECT_EQ(nktest::ReadAllBytes(path), nk::ToAnsi(u"2024/05/01,日記　一\r\n2024/05/02,\r\n"));
  // Rows that are unset differ from rows that are written: the call then deletes the file left by
  // the previous write and still reports success.
  r.rows.reset();
  ASSERT_TRUE(nk::WriteRepoDataFile(path, r));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(nk::WriteRepoDataFile(path, r));  // nothing to remove is no failure
}

// A cell holding a line break or a NUL: the reader still sees one line per row, the break as
// blanks and nothing of the cell lost after the NUL.
TEST_F(ReportRequestTest, RowsFileKeepsOneLinePerRow) {
  nk::ReportRequest r;
  const QString withNul = QStringLiteral("前") + QChar(u'\0') + QStringLiteral("後");
  // Three kinds of cell: a CRLF pair, which becomes two blanks; a NUL, which is dropped with the
  // text after it kept; and a lone CR and a lone LF, which become one blank apiece.
  r.rows = QList<QStringList>{{"2024/05/01", QStringLiteral("一行目\r\n二行目")}, {"2024/05/02", withNul}, {"x\ry\nz"}};
  const QString path = nk::RepoDataPath();
  for (bool ansi : {false, true}) {
    SCOPED_TRACE(ansi);
    r.ansiRows = ansi;
    ASSERT_TRUE(nk::WriteRepoDataFile(path, r));
    const QByteArray bytes = nktest::ReadAllBytes(path);
    // The UTF-16 branch skips the two bytes of the mark and halves the remaining byte count,
    // because fromUtf16 expects a length in 16-bit units.
    const QString text = ansi ? nk::FromAnsi(bytes) : QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                                          (bytes.size() - 2) / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);  // three rows and the empty rest after the last line end
    EXPECT_EQ(nk::SplitCommaText(lines[0]), QStringList({"2024/05/01", QStringLiteral("一行目  二行目")}));
    EXPECT_EQ(nk::SplitCommaText(lines[1]), QStringList({"2024/05/02", QStringLiteral("前後")}));
    EXPECT_EQ(nk::SplitCommaText(lines[2]), QStringList({"x y z"}));
    EXPECT_FALSE(text.contains(QChar(u'\0')));
  }
}

// The margin is a sixth of the work area, rounded down, and the size is four such sixths: 1040 / 6
// gives 173, and 4 * 173 gives 692, not two thirds of 1040. The area's own origin is added to the
// margin, so 1920 + 213 gives 2133. An area of 5 by 5 has a sixth of 0 and so yields a size of 0.
TEST_F(ReportRequestTest, BoundsOfWorkArea) {
  EXPECT_EQ(nk::ReportBoundsText(0, 0, 1920, 1040), "320,173,1280,692");
  EXPECT_EQ(nk::ReportBoundsText(1920, 0, 1280, 1024), "2133,170,852,680");
  EXPECT_EQ(nk::ReportBoundsText(0, 30, 5, 5), "0,30,0,0");
}

// Reads the two sections back from the settings file that SetUp created and compares their row
// counts with the lists in memory.
TEST_F(ReportRequestTest, ListsFlushedIntoSettings) {
  ASSERT_TRUE(nk::FlushReportLists());
  QStringList rows;
  ReadIniList(TempDBPath + "Nokaru.BTF", "ACCOUNT", rows, 0);
  EXPECT_EQ(rows.size(), AccountList->Count());
  ReadIniList(TempDBPath + "Nokaru.BTF", "CATEGORY", rows, 0);
  EXPECT_EQ(rows.size(), CategoryList->Count());
}

TEST_F(ReportRequestTest, StandInResultMarksDataChanged) {
  InstallStandIn();
  QDialog caller;
  caller.show();
  nk::ReportRequest r;
  r.reportName = QStringLiteral("日記　報告書");
  r.window = &caller;
  nk::AddCommonReportKeys(r, &caller);
  ASSERT_TRUE(nktest::WriteAllBytes(nk::RepoDataPath(), "left from the budget viewer"));

  EXPECT_EQ(nk::ExecuteReportRequest(r), 0);
  EXPECT_FALSE(DataChanged);
  EXPECT_EQ(ReportName, QStringLiteral("日記　報告書"));
  qputenv("NK_STANDIN_RESULT", "1");
  EXPECT_EQ(nk::ExecuteReportRequest(r), 1);
  EXPECT_TRUE(DataChanged);
  qputenv("NK_STANDIN_RESULT", "0");
  EXPECT_EQ(nk::ExecuteReportRequest(r), 0);
  EXPECT_TRUE(DataChanged);  // a 0 never clears it
  // The same request object is sent to the other library, which shows up in the log as GraphExec
  // and leaves its own copy of the request file.
  r.library = nk::ReportLibrary::Graph;
  EXPECT_EQ(nk::ExecuteReportRequest(r), 0);

  // The old rows were gone before the first call; the library knew the caller's window.
  EXPECT_EQ(StandInLog(logDir), "ReportExec parent=1 repodata=0\nReportExec parent=1 repodata=0\n"
                                "ReportExec parent=1 repodata=0\nGraphExec parent=1 repodata=0\n");
  const nk::MemIniFile got(logDir + "/StandIn.GraphExec.BTF");
  EXPECT_EQ(got.Encoding(), nk::IniEncoding::Utf16LE);
  // The report name comes first and the keys from AddCommonReportKeys follow in this order. The
  // start date checked below is the one set in SetUp.
  EXPECT_EQ(got.ReadSection("REPORT"), QStringList({"REPORTNAME", "SystemStartDate", "OperationMode", "Bounds"}));
  EXPECT_EQ(got.ReadString("REPORT", "SystemStartDate", ""), "2020/04/01");
  EXPECT_EQ(got.ReadString("REPORT", "OperationMode", ""), "0");
  EXPECT_TRUE(caller.isEnabled());
}

TEST_F(ReportRequestTest, NoCallWhenSomethingIsMissing) {
  // A program folder of its own: a library once loaded stays loaded for the process.
  ProgramPath = nktest::MakeScratchSubdir("program-without-libraries") + "/";
  QDialog caller;
  caller.show();
  nk::ReportRequest r;
  r.reportName = QStringLiteral("ＡＢＣ分析");
  r.window = &caller;
  // With a result of 1, a call that slipped through would show twice: in the return value and in
  // DataChanged.
  qputenv("NK_STANDIN_RESULT", "1");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;  // the message shown, or its start
  };
  // The cases build on one another's files, so their order must stay: no library, then a damaged
  // one, then a working one with a blocked request path, then a free request path without the
  // settings folder.
  const std::vector<Case> cases = {
      // The file is named in full, in the user's language; the loader's own text is not shown.
      {"no library", [] {},
       "帳票のライブラリ「" + (ProgramPath + nk::kReportLibraryFile).toStdString() +
           "」が見つかりません。\rこのファイルがないため、この機能は利用できません。"},
      {"damaged library",
       [&] { ASSERT_TRUE(nktest::WriteAllBytes(ProgramPath + nk::kReportLibraryFile, "not a library")); },
       "帳票のライブラリ「" + (ProgramPath + nk::kReportLibraryFile).toStdString() +
           "」を読み込めませんでした。\rファイルが壊れているか、このシステム用のものではありません。"},
      {"request file cannot be written",
       [&] {
         // The damaged file from the case before has to go first, or the copy in InstallStandIn
         // would fail.
         QFile::remove(ProgramPath + nk::kReportLibraryFile);
         InstallStandIn();
         QFile::remove(nk::ReportRequestPath());
         // A directory with something in it now stands where the request file belongs, so the file
         // can be neither opened for writing nor replaced by a plain delete.
         ASSERT_TRUE(QDir().mkpath(nk::ReportRequestPath() + "/blocked"));
       },
       "レポートの依頼ファイル"},
      {"settings file cannot be written",
       [&] {
         // Clears the obstacle of the previous case, so that the failure met here comes from the
         // list flush into the missing folder.
         QDir(nk::ReportRequestPath()).removeRecursively();
         QDir(TempDBPath).removeRecursively();
       },
       "アカウントとカテゴリーの一覧"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    nktest::ScopedMessageResponder answer;
    // All four refusals share one outcome: -1, a single message, the caller's window enabled and
    // DataChanged untouched.
    EXPECT_EQ(nk::ExecuteReportRequest(r), -1);
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_TRUE(answer.Texts()[0].startsWith(QString::fromStdString(c.message))) << answer.Texts()[0].toStdString();
    EXPECT_TRUE(caller.isEnabled());
    EXPECT_FALSE(DataChanged);
  }
  // Checked once after the loop, since the log would have kept a call from any of the four cases.
  EXPECT_TRUE(StandInLog(logDir).isEmpty());
}

TEST_F(ReportRequestTest, RowsThatCannotBeWrittenStopTheCall) {
  InstallStandIn();
  nk::ReportRequest r;
  r.reportName = QStringLiteral("マネービュアー　報告書");
  r.rows = QList<QStringList>{{"a", "b"}};
  // A non-empty directory at the rows path makes the rows file impossible to write, while the
  // libraries and the settings file are in order.
  QDir().mkpath(nk::RepoDataPath() + "/blocked");
  nktest::ScopedMessageResponder answer;
  EXPECT_EQ(nk::ExecuteReportRequest(r), -1);
  EXPECT_EQ(answer.Texts(), QStringList{QStringLiteral("ファイルの書き出しが失敗しました。")});
  EXPECT_FALSE(QFile::exists(nk::ReportRequestPath()));  // no request left for a later reader
  EXPECT_TRUE(StandInLog(logDir).isEmpty());
}

}  // namespace
