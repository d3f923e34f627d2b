// The viewers' shared rules as tables: period column counts, summary columns, the tree moves by
// arrow key, the automatic widths, the graph's scale, the range checks of the matrices, and the
// column and graph-point search of a fill.
#include <gtest/gtest.h>

#include <array>

#include "common/DateText.h"
#include "common/TabLists.h"
#include "controls/TStringListEs.h"
#include "data/Periods.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/TargetRows.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"
#include "platform/IniFile.h"
#include "store/SettingRanges.h"
#include "viewers/BaseViewRules.h"
#include "viewers/ViewerRules.h"

namespace {

using nktest::ParsedDate;

inline void MakeRulesList(TStringListEs*& list, std::initializer_list<const char*> rows) { nktest::MakeTabList(list, 3, 8, rows); }

class ViewerRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    StartDayOfWeek = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = ParsedDate("2020/05/10");
    ViewType = vtBase;
    nk::ResetViewerCalls();
  }
  void TearDown() override { nk::ResetViewerCalls(); }
};

TEST_F(ViewerRulesTest, PeriodColumnCounts) {
  StartDayOfMonth = 25;
  EXPECT_EQ(GetColSize(duMonthly, ParsedDate("2024/01/25")), 31);  // 25 January to 24 February
  EXPECT_EQ(GetColSize(duMonthly, ParsedDate("2024/02/10")), 31);
  EXPECT_EQ(GetColSize(duMonthly, ParsedDate("2024/02/25")), 29);  // to 24 March in a leap year
  EXPECT_EQ(GetColSize(duWeekly, ParsedDate("2024/02/10")), 7);
  EXPECT_EQ(GetColSize(duYearly, ParsedDate("2024/02/10")), 12);
  EXPECT_EQ(GetColSize(duDaily, ParsedDate("2024/02/10")), 1);
  struct Case {
    const char* last;  // the last data date
    int years;
  } cases[] = {
      {"2020/06/01", 2},   // nothing after the first fiscal year: still 2 years
      {"2023/04/25", 5},   // fiscal years 2020 to 2023, and one more
      // Up to the fiscal year holding 2099/12/31 (2099/04 to 2100/03), none past it.
      {"2098/12/31", 80},
      {"2099/12/31", 80},
      {"2220/01/01", 80},
  };
  for (const Case& c : cases) {
    nk::ViewerServices().LastDataDate = [&] { return ParsedDate(c.last); };
    EXPECT_EQ(GetColSize(duAllYear, 0), c.years) << c.last;
    EXPECT_EQ(GetColSize(duHalfYear, 0), 2 * c.years) << c.last;
    EXPECT_EQ(GetColSize(duQuarter, 0), 4 * c.years) << c.last;
  }
  // From 1980/01/01 with years from April: fiscal 1979 to 2099, whose quarters the columns hold.
  SystemStartDate = ParsedDate("1980/01/01");
  nk::ViewerServices().LastDataDate = [] { return ParsedDate("2099/12/31"); };
  EXPECT_EQ(GetColSize(duAllYear, 0), 121);
  EXPECT_EQ(GetColSize(duQuarter, 0), kColDatesCount - 1);
}

TEST_F(ViewerRulesTest, SummaryColumns) {
  struct Case {
    TDispUnit unit;
    uint8_t flags;
    int count;
    std::vector<int> kinds;  // kinds of columns 0 .. count - 1
  } cases[] = {
      {duMonthly, 32, 1, {5}},                            // every item off: the share column alone
      {duMonthly, 1 | 2 | 32, 2, {0, 5}},                 // the month total only in the weekly unit
      {duWeekly, 1 | 2 | 32, 3, {0, 1, 5}},
      {duWeekly, 63, 6, {0, 1, 2, 3, 4, 5}},
      {duYearly, 4 | 16 | 32, 3, {2, 4, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SummaryColCount(c.unit, c.flags, 0), c.count) << int(c.flags);
    for (int col = 0; col < c.count; ++col) EXPECT_EQ(GetTotalColKind(c.unit, c.flags, col), c.kinds[std::size_t(col)]);
  }
  ViewType = vtBud;
  for (auto [mode, count] : {std::pair{0, 1}, {1, 2}, {3, 2}, {4, 3}, {9, 3}}) EXPECT_EQ(SummaryColCount(duYearly, 63, mode), count);
  ViewType = vtInfo;
  EXPECT_EQ(SummaryColCount(duYearly, 63, 0), 0);
}

TEST_F(ViewerRulesTest, SelectionOfAllData) {
  TObjRec r;
  SetAllObjRec(r);
  EXPECT_EQ(r.Code, QStringLiteral(".000000000"));
  EXPECT_EQ(r.Date1, SystemStartDate);
  EXPECT_EQ(r.Date2, ParsedDate("2100/01/01"));
  EXPECT_EQ(r.KeyNoStr, QStringLiteral("00000000"));
  EXPECT_EQ(r.DispUnit, duAllYear);
}

TEST_F(ViewerRulesTest, TreeMovesByArrowKey) {
  MakeRulesList(AccountList, {
      "-00H900000|アカウントの残高||0H",     // 0
      "-11H900000|資産アカウント||1H",       // 1
      ".21A000001|現金||11",                  // 2
      "-21F000001|銀行||1F",                  // 3
      ".31A000002|普通預金||12",              // 4
      ".31A000003|定期預金||12",              // 5
      ".21A000004|財布||11",                  // 6
      ".21A000005|小銭||11",                  // 7
      ".21N900000|新しい口座||1N",            // 8
      "-12H900000|負債アカウント||2H",       // 9
      ".22A000007|カード||21",                // 10
  });
  MakeRulesList(CategoryList, {
      "-05H900000|アクチュアルデータ||5H",   // 0
      "-17H900000|支　出||7H",               // 1
      ".27A000001|食費||7A",                  // 2
      ".27A000002|住居||7A",                  // 3
      ".27A990000|その他||79",                // 4
  });
  struct Case {
    uint16_t key;
    int index;
    bool category;
    bool allowed;
    char level;
    int newIndex;
  } cases[] = {
      {kVkUp, 2, false, false, 0, 0},    // the first row of a section never moves up
      {kVkUp, 3, false, true, '2', 2},
      {kVkUp, 6, false, true, '2', 3},    // past the folder's children to the folder
      {kVkDown, 5, false, false, 0, 0},   // the last child of a folder cannot leave it downwards
      {kVkDown, 4, false, true, '3', 6},
      {kVkDown, 3, false, true, '2', 7},  // after the next sibling
      {kVkDown, 6, false, true, '2', 8},
      {kVkDown, 7, false, false, 0, 0},   // the new-row entry is no sibling
      {kVkLeft, 2, false, false, 0, 0},   // a level-2 row cannot move left
      {kVkLeft, 4, false, true, '2', 6},  // behind its parent's remaining children
      {kVkRight, 6, false, true, '3', 6}, // an account into the folder above it
      {kVkRight, 7, false, false, 0, 0},  // not under the plain account above it
      {kVkRight, 3, false, false, 0, 0},  // nor a folder under the plain account 現金
      {kVkRight, 8, false, false, 0, 0},  // the new-row entry never moves
      {kVkRight, 3, true, true, '3', 3},  // a category under the category above it
      {kVkRight, 2, true, false, 0, 0},   // the first category has no sibling above
  };
  for (const Case& c : cases) {
    const QString row = (c.category ? CategoryList : AccountList)->Strings(c.index);
    QChar level;
    int newIndex = -1;
    const bool allowed = PosChangeCheck(c.key, c.index, row, level, newIndex);
    EXPECT_EQ(allowed, c.allowed) << row.toStdString() << " key " << c.key;
    if (allowed && c.allowed) {
      EXPECT_EQ(level, QLatin1Char(c.level)) << row.toStdString();
      EXPECT_EQ(newIndex, c.newIndex) << row.toStdString();
    }
  }
}

TEST_F(ViewerRulesTest, AutomaticWidthsStayInTheirRanges) {
  CharWidth = 7;
  ValueColWidth = 80;
  FontSize = 10;
  GridFontName = QStringLiteral("ＭＳ ゴシック");
  MakeRulesList(AccountList, {});
  MakeRulesList(CategoryList, {});
  EXPECT_EQ(GetAutoBaseNameSize(), 4);
  MakeRulesList(AccountList, {"-00H900000|アカウントの残高||0H", ".21A000001|とても長い名前の口座とても長い名前の口座とても長い名前の口座とても長い名前の口座とても長い名前の口座|11"});
  EXPECT_EQ(GetAutoBaseNameSize(), 30);

  BaseMTypeDecimals = 0;
  InitAccViewValues(5, 3);
  InitCatViewValues(4, 3);
  EXPECT_EQ(GetAutoFldLength(1), 6);  // zeros only
  AddAccViewValue(1, 2, Currency::FromInt(1234567));
  EXPECT_EQ(GetAutoFldLength(1), 10);  // "1,234,567"
  AddCatViewValue(2, 3, Currency::FromInt(-7654321));
  EXPECT_EQ(GetAutoFldLength(1), 11);  // "-7,654,321"
  AddCatViewValue(2, 0, Currency::FromInt(-999999999));  // column 0 of the categories is not read
  EXPECT_EQ(GetAutoFldLength(1), 11);
}

// The automatic widths are stored as the data set's settings and must read back as they were
// written: the widest amount (the range's negative end at four decimals) once gave a width the
// settings file read as the default 10, so the amounts showed cut to "#" after reopening.
TEST_F(ViewerRulesTest, AutomaticWidthsReadBackFromTheSettingsFile) {
  CharWidth = 7;
  ValueColWidth = 80;
  FontSize = 10;
  GridFontName = QStringLiteral("ＭＳ ゴシック");
  nk::MemIniFile ini(QStringLiteral("/nonexistent/Nokaru.BTF"));
  const auto readBack = [&ini](const nk::SettingRange& r, int written) {
    ini.WriteInteger(QStringLiteral("SYSTEM"), QLatin1String(r.Key), written);
    return nk::ReadSystemSetting(ini, r);
  };
  struct Case {
    int decimals;
    Currency amount;
  } cases[] = {
      {0, Currency::FromInt(-10000000000LL)},    // "-10,000,000,000": 16
      {2, Currency::FromInt(-1000000000LL)},     // "-1,000,000,000.00": 18
      {4, Currency::FromRaw(INT64_MIN)},         // "-922,337,203,685,477.5808": 26
      {0, Currency::FromRaw(INT64_MAX)},
  };
  for (const Case& c : cases) {
    BaseMTypeDecimals = c.decimals;
    InitAccViewValues(5, 3);
    InitCatViewValues(4, 3);
    AddAccViewValue(1, 2, c.amount);
    const int width = GetAutoFldLength(1);
    EXPECT_EQ(readBack(nk::kFldLengthSetting, width), width) << c.decimals << " " << c.amount.raw;
  }
  for (int width : {5, 15}) EXPECT_EQ(readBack(nk::kFldLengthSetting, FldLengthForWidth(width * CharWidth + 6, CharWidth)), width);
  MakeRulesList(AccountList, {});
  MakeRulesList(CategoryList, {});
  EXPECT_EQ(readBack(nk::kBaseNameSizeSetting, GetAutoBaseNameSize()), 4);
  MakeRulesList(AccountList, {"-00H900000|アカウントの残高||0H", ".21A000001|とても長い名前の口座とても長い名前の口座とても長い名前の口座とても長い名前の口座とても長い名前の口座|11"});
  EXPECT_EQ(readBack(nk::kBaseNameSizeSetting, GetAutoBaseNameSize()), 30);
}

TEST_F(ViewerRulesTest, MatricesReadNothingOutsideTheLastShape) {
  InitAccViewValues(6, 4);
  AddAccViewValue(3, 5, Currency::FromInt(9));
  EXPECT_EQ(GetAccViewValue(3, 5), Currency::FromInt(9));
  InitAccViewValues(3, 2);  // a smaller shape: the array keeps its size, the old cells are out of reach
  EXPECT_EQ(GetAccViewValue(3, 5), Currency{});
  for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 3}}) {
    AddAccViewValue(row, col, Currency::FromInt(1));
    SetAccViewValue(row, col, Currency::FromInt(1));
    EXPECT_EQ(GetAccViewValue(row, col), Currency{}) << row << "," << col;
  }
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(GetAccViewValue(r, c), Currency{});
  EXPECT_GE(AccViewValues.size(), 24u);
}

TEST_F(ViewerRulesTest, GraphScaleAtEachStep) {
  struct Case {
    int64_t raw;  // largest balance x 10000
    int64_t scale;
  } cases[] = {
      {0, 100'000},
      {90'000'0000, 100'000},
      {90'000'0001, 200'000},            // 90,000.0001: the next step above
      {100'000'0000, 200'000},
      {900'000'0000, 1'000'000},
      {900'000'0001, 2'000'000},
      {9'000'000'0000, 10'000'000},
      {9'000'000'0001, 20'000'000},
      {90'000'000'0000, 100'000'000},
      {90'000'000'0001, 200'000'000},
      {900'000'000'0000, 1'000'000'000},
      {900'000'000'0001, 2'000'000'000},
      {12'345'678'901'0000, 14'000'000'000},
      {-5'000'0000, 100'000},            // the absolute value counts
  };
  for (const Case& c : cases) EXPECT_EQ(AccGraphCarryMax(Currency::FromRaw(c.raw)), Currency::FromInt(c.scale)) << c.raw;
}

// Up to the range's end on either side the balance graph's scale holds the balance, never wrapping
// round to a negative scale.
TEST_F(ViewerRulesTest, GraphScaleHoldsBalancesUpToTheRangesEnd) {
  for (const int64_t raw : {int64_t{9'000'000'000'000'000'000}, int64_t{9'220'000'000'000'000'000}, INT64_MAX,
                            INT64_MIN, INT64_MIN + 1}) {
    const Currency scale = AccGraphCarryMax(Currency::FromRaw(raw));
    EXPECT_GT(scale, Currency()) << raw;
    EXPECT_GE(static_cast<__int128>(scale.raw), raw < 0 ? -static_cast<__int128>(raw) - 1 : raw) << raw;
  }
}

TEST_F(ViewerRulesTest, ColumnsAndGraphPointsOfDates) {
  // Start day 31, years from March: April's fiscal month begins on the 30th, so 30 April belongs
  // to April's graph point, not March's.
  StartDayOfMonth = 31;
  StartMonthOfYear = 3;
  std::array<TDateTime, kColDatesCount> dates{};
  SystemStartDate = ParsedDate("2024/04/10");
  nk::ViewerServices().LastDataDate = [] { return ParsedDate("2024/05/01"); };
  const int cs = GetColSize(duQuarter, 0);
  ASSERT_EQ(cs, 8);
  FillColDates(duQuarter, 0, cs, dates);
  EXPECT_EQ(dates[0], ParsedDate("2024/03/31"));
  EXPECT_EQ(dates[1], ParsedDate("2024/06/30"));
  const TViewColumns cols(duQuarter, cs, dates, GraphPointCount(duQuarter, cs, dates));
  struct Case {
    const char* date;
    int col;
    int point;
  } cases[] = {
      {"2024/03/31", 1, 1}, {"2024/04/29", 1, 1}, {"2024/04/30", 1, 2}, {"2024/06/29", 1, 3},
      {"2024/06/30", 2, 4}, {"2026/03/30", 8, 24}, {"2026/03/31", 8, 25}, {"2024/03/30", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cols.ColOfDate(ParsedDate(c.date)), c.col) << c.date;
    EXPECT_EQ(cols.GraphColOfDate(ParsedDate(c.date)), c.point) << c.date;
  }
  EXPECT_EQ(cols.GraphRateDate(0), ParsedDate("2024/03/30"));
  EXPECT_EQ(cols.GraphRateDate(2), ParsedDate("2024/04/30"));
  EXPECT_EQ(cols.GraphRateDate(12), ParsedDate("2025/02/28"));
  EXPECT_EQ(FiscalMonthsBetween(ParsedDate("2024/03/31"), ParsedDate("2024/04/30")), 1);
  EXPECT_EQ(FiscalMonthsBetween(ParsedDate("2024/03/31"), ParsedDate("2024/04/29")), 0);
  EXPECT_EQ(FiscalMonthsBetween(ParsedDate("2024/04/30"), ParsedDate("2024/03/30")), -2);
  // Budget months: the first column whose end label is past the month.
  EXPECT_EQ(cols.ColOfMonth(QStringLiteral("2024/03")), 1);
  EXPECT_EQ(cols.ColOfMonth(QStringLiteral("2024/06")), 2);
  EXPECT_EQ(cols.ColOfMonth(QStringLiteral("2030/01")), cs);
}

TEST_F(ViewerRulesTest, TargetRowsOfACode) {
  TStringListEs* list = nullptr;
  MakeRulesList(list, {
      "-05H900000|アクチュアルデータ||5H",  // 0
      "-17H900000|支　出||7H",              // 1
      "-27F000001|食費||7F",                 // 2
      ".37A000001|外食||7A",                 // 3
      ".27A000003|住居||7A",                 // 4
      "-19H900000|計算||9H",                 // 5
      ".29A600001|食費計||9A|7F000001",      // 6: names the folder
      ".29A600002|合計||9A|9A600001",        // 7: names the calculation above
      ".29A600003|住居だけ||9A|7A000003",    // 8
  });
  EXPECT_EQ(GetTargetRows(*list, QStringLiteral("7A000001")), (std::vector<int>{3, 2, 1, 6, 7}));
  EXPECT_EQ(GetTargetRows(*list, QStringLiteral("7A000003")), (std::vector<int>{4, 1, 8}));
  EXPECT_EQ(GetTargetRows(*list, QStringLiteral("7A999999")), std::vector<int>{});
  delete list;
}

}  // namespace
