// The register's report button: the data rows (stored lines and the opening line, never new
// ones, memo quoted where a comma, blank or quote needs it), the budget header, the request keys,
// and a request that cannot be written calls no library.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include "controls/FileGrid.h"
#include "data/ReportRequest.h"
#include "entry/Actual.h"
#include "entry/ActualReport.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "store/Data.h"
#include "tests/common/TestSupport.h"
#include "tests/entry/ActualFixture.h"

namespace {

TEST(RegisterReportRows, StoredAndOpeningLinesOnlyAndTheBudgetHeader) {
  TFileGrid g;
  g.SetColCount(8);
  g.SetRowCount(7);
  const QStringList titles{"No.", "年 月", "カテゴリー", "(口座)", "収入金額", "支出金額", "合 計"};
  for (int c = 0; c < 7; ++c) g.SetCells(c, 0, titles[c]);
  const char* keys[] = {"SYSLINE1", "000000000012", "000000000000"};
  for (int i = 0; i < 3; ++i) {
    const int r = 1 + 2 * i;
    g.SetCells(0, r, QString::fromLatin1(keys[i]));
    g.SetCells(1, r, QStringLiteral("2024/05"));
    g.SetCells(2, r + 1, QStringLiteral("外食, \"昼\""));
    g.SetCells(6, r + 1, QString::number(i));
  }
  const QList<QStringList> rows = nk::RegisterReportRows(g);
  ASSERT_EQ(rows.size(), 2);  // the new line stays out
  EXPECT_EQ(rows[0].size(), 14);
  EXPECT_EQ(rows[0][0], "SYSLINE1");
  EXPECT_EQ(rows[1][0], "000000000012");
  EXPECT_EQ(rows[1][9], "外食, \"昼\"");
  EXPECT_EQ(rows[1][13], "1");
  // Comma text: an item with a blank is quoted.
  EXPECT_EQ(nk::RegisterHeaderTitle(g, true), "No.,\"年 月\",カテゴリー,収入金額,支出金額,\"合 計\"");
  EXPECT_EQ(nk::RegisterHeaderTitle(g, false), "No.,\"年 月\",カテゴリー,(口座),収入金額,支出金額,\"合 計\"");
}

class ActualReportTest : public nktest::ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    TActData memo = Line(QStringLiteral("2024/05/28"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -500);
    memo.Notes = QStringLiteral("昼食, \"定食\" 大盛");
    Store(memo);
    nk::ReportLibraryServices().Call = [this](nk::ReportLibrary, intptr_t, QString&) {
      ++calls;
      return 0;
    };
  }
  void TearDown() override {
    nk::ResetReportLibraryCalls();
    ActualFrameTest::TearDown();
  }
  int calls = 0;
};

TEST_F(ActualReportTest, TheButtonWritesTheRequestAndTheRowsAndCallsTheLibrary) {
  Open();
  ASSERT_TRUE(frame_->ReportBtn->isVisible());
  if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) frame_->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/register.png");
  nktest::ScopedMessageResponder boxes;
  nktest::UserClick(frame_->ReportBtn);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();

  const nk::MemIniFile ini(nk::ReportRequestPath());
  EXPECT_EQ(ini.ReadString("REPORT", "REPORTNAME", ""), "アクチュアルデータ　報告書");
  EXPECT_EQ(ini.ReadString("REPORT", "REPORTDATE1", ""), "2024/05/01");
  EXPECT_EQ(ini.ReadString("REPORT", "ActObjRecCode", ""), ".31A000001");
  EXPECT_EQ(ini.ReadString("REPORT", "ActualTypeTitle", ""), frame_->ActualTypeLabel->text());
  EXPECT_EQ(ini.ReadString("REPORT", "OperationMode", ""), "0");
  EXPECT_EQ(ini.ReadString("REPORT", "Bounds", "").count(u','), 3);
  const QString header = ini.ReadString("REPORT", "HeaderTitle", "");
  for (const char* title : {"No.", "カテゴリー", "アカウント", "入金額", "出金額"})
    EXPECT_TRUE(header.contains(QString::fromUtf8(title))) << header.toStdString();

  QFile rows(nk::RepoDataPath());
  ASSERT_TRUE(rows.open(QIODevice::ReadOnly));
  const QStringList lines = nk::FromAnsi(rows.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // The opening line and the seven stored lines; the register's empty new line stays out.
  int stored = 0;
  for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
    if (!IsZeroText(frame_->Grid->Cells(0, r))) ++stored;
  EXPECT_EQ(lines.size(), stored);
  EXPECT_GE(lines.size(), 7);
  bool quoted = false;
  // The memo cell (memo number; text) quoted, its inner quotes doubled.
  for (const QString& line : lines) quoted = quoted || line.contains(QStringLiteral(";昼食, \"\"定食\"\" 大盛\","));
  EXPECT_TRUE(quoted) << lines.join('\n').toStdString();
}

TEST_F(ActualReportTest, AFailedRequestWriteCallsNoLibrary) {
  Open();
  QFile::remove(nk::ReportRequestPath());
  ASSERT_TRUE(QDir().mkpath(nk::ReportRequestPath()));  // a folder in the request file's place
  nktest::ScopedMessageResponder boxes;
  nktest::UserClick(frame_->ReportBtn);
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("Report.BTF")));
  QDir(nk::ReportRequestPath()).removeRecursively();
}

TEST_F(ActualReportTest, AFailedRowsWriteSaysSoAndCallsNoLibrary) {
  Open();
  QFile::remove(nk::RepoDataPath());
  ASSERT_TRUE(QDir().mkpath(nk::RepoDataPath()));  // a folder in the rows file's place
  nktest::ScopedMessageResponder boxes;
  nktest::UserClick(frame_->ReportBtn);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("ファイルの書き出しが失敗しました。")});
  EXPECT_TRUE(frame_->isEnabled());
  QDir(nk::RepoDataPath()).removeRecursively();
}

}  // namespace
