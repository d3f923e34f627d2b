// The diary report's days and lines: from the program's day file when the diary list made the
// request, else from the diary table of the period; a day's title and text as report lines.
#include "reports/frame/ReportCall.h"
#include "reports/frame/DiaryKeys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>

#include "common/TestSupport.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/Fonts.h"
#include "reports/frame/TypeDef.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/DataDiary.h"
#include "viewers/DiarySet.h"

using namespace nk::repo;

namespace {

class DiaryKeysTest : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  void SetUp() override {
    StartReportLibrary();
    savedUser_ = UserPath;
    savedTempDB_ = TempDBPath;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UserPath = nktest::MakeScratchSubdir(QStringLiteral("dk-%1").arg(QString::fromLatin1(info->name()))) + u'/';
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    form_ = new TDataForm;
    form_->SetTableName(TempDBPath);
    form_->DiaryTable->CreateTable();
    DiaryDataForm = form_;
    request_.Date1 = QStringLiteral("2024/05/01");
    request_.Date2 = QStringLiteral("2024/05/31");
    // Days around the period; 05/03 holds enough text to take several records.
    ASSERT_TRUE(form_->DiaryWrite(QStringLiteral("2024/04/30"), QStringLiteral("前日")));
    ASSERT_TRUE(form_->DiaryWrite(QStringLiteral("2024/05/01"), QStringLiteral("晴れ\r\n散歩")));
    ASSERT_TRUE(form_->DiaryWrite(QStringLiteral("2024/05/03"), QStringLiteral("長い日記\r\n") + QString(400, u'記')));
    ASSERT_TRUE(form_->DiaryWrite(QStringLiteral("2024/05/31"), QStringLiteral("月末")));
    ASSERT_TRUE(form_->DiaryWrite(QStringLiteral("2024/06/01"), QStringLiteral("翌月")));
  }
  void TearDown() override {
    nk::ResetReportLibraryCalls();
    DiaryDataForm = nullptr;
    delete form_;
    UserPath = savedUser_;
    TempDBPath = savedTempDB_;
  }
  // Runs the diary list's request through the program's hand-off, the library's part being the
  // day list read in-process.
  bool RunDiaryListRequest(const QStringList& days, QStringList& keys) {
    QStringList listRows;
    for (const QString& d : days) listRows << nk::DiaryRowText(ParseDate(d), QStringLiteral("題"));
    nk::ReportRequest r;
    r.reportName = QStringLiteral("日記　報告書");
    r.flushLists = false;
    r.keys = {{QStringLiteral("REPORTDATE1"), request_.Date1}, {QStringLiteral("REPORTDATE2"), request_.Date2}};
    r.rows = nk::DiaryReportRows(listRows);
    bool made = false;
    nk::ReportLibraryServices().Call = [&](nk::ReportLibrary, intptr_t, QString&) {
      made = MakeDiaryKeyList(request_, days_);
      keys = days_;
      return 0;
    };
    nk::ExecuteReportRequest(r);
    return made;
  }
  TDataForm* form_ = nullptr;
  QString savedUser_, savedTempDB_;
  QStringList days_;  // the days the data step made
};

TEST_F(DiaryKeysTest, DaysOfThePeriodFromTheDiaryTable) {
  QFile::remove(nk::RepoDataPath());
  nktest::ScopedMessageResponder answers(mrOk);
  ASSERT_TRUE(MakeDiaryKeyList(request_, days_));
  EXPECT_EQ(days_, QStringList({"2024/05/01", "2024/05/03", "2024/05/31"}));  // 05/03 once
  EXPECT_TRUE(answers.Shown().empty());

  request_.Date1 = QStringLiteral("2024/05/04");
  request_.Date2 = QStringLiteral("2024/05/30");
  EXPECT_FALSE(MakeDiaryKeyList(request_, days_));
  EXPECT_EQ(answers.Texts(), QStringList({"対象データはありませんでした。"}));
}

TEST_F(DiaryKeysTest, DaysTheDiaryListHandedOver) {
  nktest::ScopedMessageResponder answers(mrOk);
  QStringList keys;
  ASSERT_TRUE(RunDiaryListRequest({"2024/05/31", "2024/04/30"}, keys));
  EXPECT_EQ(keys, QStringList({"2024/05/31", "2024/04/30"}));  // as listed, whatever the period

  // A list without days: the file holds only its mark, and no day of the table is taken.
  EXPECT_FALSE(RunDiaryListRequest({}, keys));
  EXPECT_EQ(nktest::ReadAllBytes(nk::RepoDataPath()), QByteArray("\xFF\xFE"));
  EXPECT_TRUE(keys.isEmpty());
  EXPECT_EQ(answers.Texts(), QStringList({"対象データはありませんでした。"}));
}

TEST_F(DiaryKeysTest, DayAsReportLines) {
  QStringList lines;
  ReportDiaryRead(QStringLiteral("2024/05/01"), lines, 0, true);
  EXPECT_EQ(lines, QStringList({"2024/05/01\t晴れ"}));
  // A title wider than the width is cut without a mark.
  const QFontMetrics metrics(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9));
  ReportDiaryRead(QStringLiteral("2024/05/03"), lines, metrics.horizontalAdvance(QStringLiteral("長い")), true);
  EXPECT_EQ(lines, QStringList({"2024/05/03\t長い"}));

  ReportDiaryRead(QStringLiteral("2024/05/01"), lines, 0, false);
  EXPECT_EQ(lines, QStringList({"2024/05/01\t晴れ", "\t散歩"}));
  ReportDiaryRead(QStringLiteral("2024/05/02"), lines, 100, false);
  EXPECT_EQ(lines, QStringList({"2024/05/02\t"}));
  // Text lines wrap at the width; every piece after the first line starts with a TAB.
  ReportDiaryRead(QStringLiteral("2024/05/01"), lines, metrics.horizontalAdvance(QStringLiteral("晴")), false);
  EXPECT_EQ(lines, QStringList({"2024/05/01\t晴", "\tれ", "\t散", "\t歩"}));
}

// Many days read on one open table give the lines read one by one; the scope closes only a
// table it opened itself.
TEST_F(DiaryKeysTest, DaysReadOnOneOpenTable) {
  const QStringList days = {"2024/05/03", "2024/05/01", "2024/05/02", "2024/05/31"};
  std::vector<QStringList> alone, held;
  QStringList lines;
  for (const QString& d : days) {
    ReportDiaryRead(d, lines, 60, false);
    alone.push_back(lines);
  }
  {
    const DiaryTableScope open;
    EXPECT_TRUE(form_->DiaryTable->Active());
    for (const QString& d : days) {
      ReportDiaryRead(d, lines, 60, false);
      held.push_back(lines);
    }
    DiaryTextRead(QStringLiteral("2024/05/01"), lines);
    EXPECT_EQ(lines, QStringList({"晴れ", "散歩"}));
    EXPECT_TRUE(form_->DiaryTable->Active());
  }
  EXPECT_EQ(held, alone);
  EXPECT_FALSE(form_->DiaryTable->Active());

  form_->DiaryTable->Open(1);
  { const DiaryTableScope open; }
  EXPECT_TRUE(form_->DiaryTable->Active()) << "a table opened before is left open";
  form_->DiaryTable->Close();
}

}  // namespace
