// The data set's [SYSTEM] settings: defaults and lenient reading, the summary-column bits, and
// what the write before every save stores (and that a failed write is told to the caller).
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "store/Common.h"
#include "tests/store/DataSetFixture.h"

namespace {

// Runs the data module's InitRead and InitWrite against a work settings file and checks the
// globals, the lifecycle links and the stored text. Reading tests write the file first, call
// InitRead, then look at the globals; writing tests set the globals, call InitWrite, then read the
// file back. The display globals are not reset by the fixture's SetUp, so a test that depends on a
// starting value sets it itself.
class DataSettingsTest : public nktest::DataSetTest {
 protected:
  // Removes the old file first, so a key from an earlier call cannot survive into the next case.
  // DataVersion is written every time, so the section holds that one key even when keys is empty.
  void WriteWork(const QList<QPair<QString, QString>>& keys) {
    QFile::remove(nk::WorkSettingsFile());
    nk::MemIniFile ini(nk::WorkSettingsFile());
    ini.WriteString("SYSTEM", "DataVersion", "Ver. 6.2");
    for (const auto& [k, v] : keys) ini.WriteString("SYSTEM", k, v);
    ASSERT_TRUE(ini.UpdateFile());
  }
  QString Stored(const char* key) { return IniReadString(nk::WorkSettingsFile(), "SYSTEM", key, "<none>"); }
};

TEST_F(DataSettingsTest, EmptySystemSectionGivesTheDefaults) {
  WriteWork({});
  // Values other than the defaults go in first, so the checks below pass only if InitRead assigns
  // them.
  DispUnit = 4;
  TotalMode = 0;
  MinusColor = 0;
  TaxRate = 9;
  form_->InitRead();
  EXPECT_EQ(DataUserName, QStringLiteral("利用者名未定義"));
  EXPECT_EQ(StartMonthOfYear, 4);
  EXPECT_EQ(StartDayOfMonth, 1);
  EXPECT_EQ(StartDayOfWeek, 2);
  EXPECT_EQ(MonthOfStartDay, QStringLiteral("Current"));
  EXPECT_EQ(DispUnit, 1);
  EXPECT_EQ(FontSize, 10);
  EXPECT_EQ(AccGridHeight, 136);
  EXPECT_EQ(TotalMode, 63);
  EXPECT_EQ(MinusColor, TColor(255));
  EXPECT_EQ(TaxRate, 5);
  EXPECT_TRUE(BtnCaption);
  EXPECT_TRUE(RateMsg);
  EXPECT_EQ(ViewType, vtBase);
  EXPECT_EQ(nk::LifecycleLinks().ButtonPanelHeight(), 52);
  EXPECT_EQ(nk::LifecycleLinks().CurCheckNo(), 1);
  // Fiscal year from April: today lies in the year starting on the last April 1 (or this one).
  EXPECT_EQ(nk::MonthOf(CurYearStart), 4);
  EXPECT_EQ(nk::DayOf(CurMonthStart), 1);
  EXPECT_LE(CurMonthStart, nk::Today());
  // The limit is counted from the fiscal year's start: a year starting 2026/04/01 gives a limit in
  // 2029.
  EXPECT_EQ(nk::YearOf(ViewerLimitDate), nk::YearOf(CurYearStart) + 3);
}

TEST_F(DataSettingsTest, ValuesAreReadLeniently) {
  struct Case {
    const char* key;
    const char* value;
    std::function<bool()> holds;
  };
  // Out-of-range numbers and unreadable text differ: TaxRate "-3" becomes 0, while "abc" falls
  // back to 5. TotalMode names may be split by comma or semicolon, unknown ones are skipped, and
  // bit 32 is set though neither text names its column: 16 + 1 + 32 = 49.
  const Case cases[] = {
      {"DispUnit", "0", [] { return DispUnit == 1; }},
      {"DispUnit", "3", [] { return DispUnit == 3; }},
      {"TaxRate", "-3", [] { return TaxRate == 0; }},
      {"TaxRate", "abc", [] { return TaxRate == 5; }},
      {"TotalMode", "月計", [] { return TotalMode == 2 + 32; }},
      {"TotalMode", "予算％,xyz;実績額", [] { return TotalMode == 16 + 1 + 32; }},
      {"MinusCheck", "1", [] { return MinusColor == TColor(0); }},
      {"BtnCaption", "7", [] { return BtnCaption; }},
      {"BtnPanelVisible", "1", [] { return nk::LifecycleLinks().ButtonPanelHeight() == 3; }},
      {"CurCheckNo", "4", [] { return nk::LifecycleLinks().CurCheckNo() == 4; }},
      // No mark (a click would mark nothing) or none of the five: the first mark.
      {"CurCheckNo", "0", [] { return nk::LifecycleLinks().CurCheckNo() == 1; }},
      {"CurCheckNo", "9", [] { return nk::LifecycleLinks().CurCheckNo() == 1; }},
  };
  for (const Case& c : cases) {
    WriteWork({{c.key, QString::fromUtf8(c.value)}});
    form_->InitRead();
    EXPECT_TRUE(c.holds()) << c.key << "=" << c.value;
  }
}

TEST_F(DataSettingsTest, HandheldFilesStagedEarlierAreForgotten) {
  WriteWork({});
  HandheldFileList << "/somewhere/a.dat";
  form_->InitRead();
  EXPECT_TRUE(HandheldFileList.isEmpty());
}

TEST_F(DataSettingsTest, TotalModeTextLeadsWithTheRatioColumn) {
  EXPECT_EQ(nk::TotalModeToText(63), QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％"));
  EXPECT_EQ(nk::TotalModeToText(34), QStringLiteral("構成比;月計"));
  // 41 must survive the trip through text and back.
  EXPECT_EQ(nk::TotalModeFromText(nk::TotalModeToText(1 | 8 | 32)), 1 | 8 | 32);
}

TEST_F(DataSettingsTest, InitWriteStoresTheValuesHeldInMemory) {
  WriteWork({{"UserName", "Taro"}, {"BackupCount", "3"}});
  SessionDate = nk::EncodeDate(2026, 11, 30);
  DispUnit = 3;
  AccGridHeight = 200;
  TotalMode = 34;
  nk::LifecycleLinks().SetCurCheckNo(5);
  // The two heights sit on either side of the limit: 10 is stored as "0", 9 as "1". The flag and
  // the list are set again in each round, so each InitWrite has to change them itself.
  for (const auto& [height, stored] : {std::pair{10, "0"}, std::pair{9, "1"}}) {
    nk::LifecycleLinks().SetButtonPanelHeight(height);
    DataChanged = false;
    HandheldFileList << "/x";
    ASSERT_TRUE(form_->InitWrite(false));
    EXPECT_TRUE(DataChanged);
    EXPECT_TRUE(HandheldFileList.isEmpty());
    EXPECT_EQ(Stored("BtnPanelVisible"), QLatin1String(stored)) << height;
  }
  EXPECT_EQ(Stored("DataVersion"), "Ver. 6.2");
  // Comes from SessionDate, not from the clock.
  EXPECT_EQ(Stored("AccessDate"), "2026/11/30");
  EXPECT_EQ(Stored("DispUnit"), "3");
  EXPECT_EQ(Stored("AccGridHeight"), "200");
  EXPECT_EQ(Stored("TotalMode"), QStringLiteral("構成比;月計"));
  EXPECT_EQ(Stored("CurCheckNo"), "5");
  EXPECT_EQ(nk::TextToDate(Stored("SaveDate")) != 0, true);
  // Keys it does not own are kept.
  EXPECT_EQ(Stored("UserName"), "Taro");
  EXPECT_EQ(Stored("BackupCount"), "3");
}

TEST_F(DataSettingsTest, InitWriteReportsASettingsFileItCannotWrite) {
  // A folder where the file should be: unreadable, so it must not be replaced.
  QDir().mkpath(nk::WorkSettingsFile() + "/inner");
  DataChanged = false;
  // Failure is told by the return value alone, and DataChanged is still set.
  EXPECT_FALSE(form_->InitWrite(false));
  EXPECT_TRUE(DataChanged);
  EXPECT_TRUE(QFileInfo(nk::WorkSettingsFile()).isDir());
}

}  // namespace
