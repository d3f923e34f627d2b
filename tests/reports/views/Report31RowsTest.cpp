// The budget-viewer report's rows as the budget viewer hands them over, its column groups and
// pages, and the texts and colours of its cells.
#include <QFile>

#include "reports/frame/RepoDataFile.h"
#include "reports/views/Report31Cells.h"
#include "reports/views/Report31Columns.h"
#include "reports/views/Report31Data.h"
#include "store/Funcs.h"
#include "tests/reports/views/Report31Fixture.h"

using namespace nk::repo;

namespace {

using nk::bkActual;
using nk::bkBudget;
using nk::bkDifference;
using nk::bkRate;
using nktest::Report31Test;

// The rows file rewritten with one change, UTF-16 with its mark as the viewer writes it.
void RewriteRows(const std::function<void(QList<QStringList>&)>& change) {
  QList<QStringList> lines = ReadRowsFileFields(nk::RepoDataPath()).value();
  change(lines);
  QString text;
  for (const QStringList& l : lines) text += nk::JoinCommaText(l) + QStringLiteral("\r\n");
  QFile f(nk::RepoDataPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("\xFF\xFE", 2);
  f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST_F(Report31Test, ReadsWhatTheViewerHandsOver) {
  FillYear();
  WriteRequest(4, 2, 1, 3);
  TBudReportData data;
  QString error;
  ASSERT_TRUE(Read(data, error)) << error.toStdString();
  EXPECT_EQ(data.Rows(), budList.Count());
  EXPECT_EQ(data.BaseBudList[nktest::rFood], "-27A000001\t食費");
  EXPECT_EQ(data.BaseBudList.IndexOfKey("7A000012"), nktest::rGrocery);
  EXPECT_EQ(data.DispUnit, 4);
  EXPECT_EQ(data.ColSize, kMonths);
  EXPECT_EQ(data.BudActMode, 2);
  EXPECT_EQ(data.GridSOpened, 1);
  EXPECT_EQ(data.ViewLineMode, 3);
  ASSERT_EQ(data.DateL.size(), size_t(kMonths + 1));
  EXPECT_EQ(data.DateL.front(), nk::EncodeDate(2024, 4, 1));
  EXPECT_EQ(data.DateL.back(), nk::EncodeDate(2025, 4, 1));
  for (int row = 0; row < budList.Count(); ++row)
    for (int c = 0; c <= kMonths + 1; ++c) {
      EXPECT_EQ(data.Actual(row, c), GetCatViewValue(row, c)) << row << " " << c;
      EXPECT_EQ(data.Budget(row, c), GetBudViewValue(row, c)) << row << " " << c;
    }
}

// Figures up to the ends of the range read back as they were written; one beyond them is taken
// at the end on its side, never at a figure of its own.
TEST_F(Report31Test, AmountsReadTrueToTheEndsOfTheRangeAndBeyondAtTheEnd) {
  const struct {
    const char* text;
    Currency value;
  } cases[] = {
      {"910000000000000", Currency::FromInt(910000000000000)},
      {"-922337203685477", Currency::FromInt(-922337203685477)},
      {"922337203685477.5807", Currency::FromRaw(INT64_MAX)},
      {"-922337203685477.5808", Currency::FromRaw(INT64_MIN)},
      {"910000000000000.0001", Currency::FromRaw(9100000000000000001)},
      {"1e300", Currency::FromRaw(INT64_MAX)},
      {"-7.8e21", Currency::FromRaw(INT64_MIN)},
      {"922337203685478", Currency::FromRaw(INT64_MAX)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FillYear();
    WriteRequest(4, 2, 1, 3);
    RewriteRows([&](QList<QStringList>& lines) {
      for (int l : {1, 2})
        for (qsizetype i = 1; i < lines[l].size(); ++i) lines[l][i] = QString::fromLatin1(c.text);
    });
    TBudReportData data;
    QString error;
    ASSERT_TRUE(Read(data, error)) << error.toStdString();
    for (int col = 1; col <= kMonths + 1; ++col) {
      EXPECT_EQ(data.Actual(0, col), c.value) << col;
      EXPECT_EQ(data.Budget(0, col), c.value) << col;
    }
  }
}

TEST_F(Report31Test, SettingsDefaultWhenTheViewerWroteNone) {
  WriteRequest();
  ASSERT_TRUE(CreateUnicodeFile(nk::WorkSettingsFile()));
  TBudReportData data;
  QString error;
  ASSERT_TRUE(Read(data, error));
  EXPECT_EQ(data.BudActMode, 5);
  EXPECT_EQ(data.GridSOpened, 0);
  EXPECT_EQ(data.ViewLineMode, 2);
}

// A hand-over that lacks a line or an item is refused with a message naming the line, never
// shown with zeros in its place.
TEST_F(Report31Test, IncompleteRowsFileIsRefused) {
  struct Case {
    const char* what;
    std::function<void(QList<QStringList>&)> change;
    int line;  // 1-based line the message names; 0: no line
  };
  const std::vector<Case> cases = {
      {"last budget line missing", [](auto& l) { l.removeLast(); }, 23},
      {"only the dates", [](auto& l) { l = {l[0]}; }, 2},
      {"short dates", [](auto& l) { l[0].removeLast(); }, 1},
      {"short actual line", [](auto& l) { l[5].removeLast(); }, 6},
      {"short budget line", [](auto& l) { l[8] = l[8].mid(0, 3); }, 9},
      {"empty file", [](auto& l) { l.clear(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRequest();
    RewriteRows(c.change);
    TBudReportData data;
    QString error;
    EXPECT_FALSE(Read(data, error));
    EXPECT_TRUE(error.contains(QStringLiteral("%1 行目").arg(c.line))) << error.toStdString();
  }
  WriteRequest();
  QFile::remove(nk::RepoDataPath());
  TBudReportData data;
  QString error;
  EXPECT_FALSE(Read(data, error));
  EXPECT_TRUE(error.contains(QStringLiteral("読み込めません"))) << error.toStdString();
  // Items past what the report needs are ignored; an empty item reads as zero.
  WriteRequest();
  RewriteRows([](auto& l) {
    l[1] << QStringLiteral("999");
    l[3][2] = QString();
  });
  TBudReportData more;
  ASSERT_TRUE(Read(more, error)) << error.toStdString();
  EXPECT_EQ(more.Actual(1, 2), Currency());
}

TEST_F(Report31Test, MissingCategoryRowsAreRefused) {
  budList.Clear();
  WriteRequest();
  TBudReportData data;
  QString error;
  EXPECT_FALSE(Read(data, error));
  EXPECT_FALSE(error.isEmpty());
}

// The report takes its group from the viewer's own table of modes; modes it does not know show
// the budget alone.
TEST(Report31Groups, ModesGiveTheirColumns) {
  struct Case {
    int mode;
    std::vector<nk::TBudColKind> kinds;
  };
  const std::vector<Case> cases = {
      {-1, {bkBudget}},
      {0, {bkBudget}},
      {1, {bkBudget, bkActual}},
      {2, {bkBudget, bkDifference}},
      {3, {bkBudget, bkRate}},
      {4, {bkBudget, bkActual, bkDifference}},
      {5, {bkBudget, bkActual, bkRate}},
      {6, {bkBudget}},
      {9, {bkBudget}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(BudColumnCount(c.mode), int(c.kinds.size()));
    // Logical columns 1 .. run through the group again and again.
    for (int a = 1; a <= 3 * int(c.kinds.size()); ++a)
      EXPECT_EQ(BudColumnKind(c.mode, a), c.kinds[size_t(a - 1) % c.kinds.size()]) << a;
  }
}

TEST(Report31Groups, ClosedTotalsDropTheTotalGroup) {
  const TBudColumns open = MakeBudColumns(5, 0, 0, 11);
  EXPECT_EQ(open.Count(), 1 + 12 * 3 + 3);
  EXPECT_FALSE(open.IsTotal(36));
  EXPECT_TRUE(open.IsTotal(37));
  const TBudColumns closed = MakeBudColumns(5, 1, 0, 11);
  EXPECT_EQ(closed.Count(), 1 + 12 * 3);
  EXPECT_FALSE(closed.IsTotal(36));
  const TBudColumns budgetOnly = MakeBudColumns(0, 0, 2, 4);
  EXPECT_EQ(budgetOnly.Count(), 1 + 3 + 1);
  EXPECT_EQ(budgetOnly.PeriodOf(1), 3);
  EXPECT_EQ(budgetOnly.PeriodOf(3), 5);
  EXPECT_EQ(budgetOnly.PeriodOf(4), 5);  // the total column clamps to the last period
}

// Column pages start at group starts only, and hold as many whole groups as the room takes.
TEST(Report31Groups, GroupsNeverSplitAcrossColumnPages) {
  const TBudWidths w = MakeBudWidths(30, 14, 6, 7);  // name 210, amount 104, ratio 48
  struct Case {
    int mode, gridSOpened, room;
    std::vector<TColumnPage> pages;
  };
  // Mode 5: groups of 104 + 104 + 48 = 256 pixels.
  const std::vector<Case> cases = {
      {5, 0, 1000, {{0, 10}, {10, 19}, {19, 28}, {28, 37}, {37, 40}}},  // name + 3 groups, then 3 a page
      {5, 1, 1000, {{0, 10}, {10, 19}, {19, 28}, {28, 37}}},            // no total group
      {5, 0, 466, {{0, 4}, {4, 7}, {7, 10}, {10, 13}, {13, 16}, {16, 19}, {19, 22}, {22, 25}, {25, 28}, {28, 31},
                   {31, 34}, {34, 37}, {37, 40}}},  // the name and one group fill the room exactly
      {5, 0, 100, {{0, 1}, {1, 4}, {4, 7}, {7, 10}, {10, 13}, {13, 16}, {16, 19}, {19, 22}, {22, 25}, {25, 28},
                   {28, 31}, {31, 34}, {34, 37}, {37, 40}}},  // a group wider than the room: a page each
      {0, 0, 1000, {{0, 8}, {8, 14}}},                        // budget only: 104 a column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.room);
    const TBudColumns cols = MakeBudColumns(c.mode, c.gridSOpened, 0, 11);
    const std::vector<TColumnPage> pages = MakeBudColumnPages(cols, w, c.room);
    EXPECT_EQ(pages, c.pages);
    for (const TColumnPage& p : pages) {
      EXPECT_TRUE(p.First == 0 || cols.GroupStart(p.First));
      int width = 0;
      for (int a = p.First; a < p.End; ++a) width += BudColumnWidth(cols, w, a);
      const bool single = p.End - p.First <= cols.ColSizeS;
      EXPECT_TRUE(width <= c.room || single) << p.First;
    }
  }
}

TEST(Report31Groups, ColumnPagesKeepWithinTheSplitters) {
  const TBudColumns cols = MakeBudColumns(0, 0, 0, 299);
  for (const TColumnPage& p : MakeBudColumnPages(cols, MakeBudWidths(0, 0, 0, 0), 100000))
    EXPECT_LE(p.End - p.First + 4, 100);
}

TEST_F(Report31Test, RowPagesFollowTheOpenTree) {
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  list.Assign(nktest::BudTreeRows());
  const QString all = InitialBudViewKeyNoStr(list);
  EXPECT_EQ(InitialBudViewKeyStr(), "5H900000");
  EXPECT_TRUE(all.startsWith("5H900000;6H900000;6A000001"));
  EXPECT_EQ(ShownBudRows(list, all).size(), size_t(list.Count()));
  // Closing the food group hides its two rows; a row left out of the key string is not shown.
  list.Put(nktest::rFood, "+" + list[nktest::rFood].mid(1));
  QString keys = all;
  keys.remove(";7A000004");
  EXPECT_EQ(ShownBudRows(list, keys), (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 9}));
  // Heights: levels 0 and 1 are 1.3 rows high (26 for 20), the others 20.
  EXPECT_EQ(BudRowHeight(u'0', 20), 26);
  EXPECT_EQ(BudRowHeight(u'1', 21), 27);
  EXPECT_EQ(BudRowHeight(u'2', 20), 20);
  const std::vector<int> shown = ShownBudRows(list, all);
  // 26 + 26 + 20 + 20 = 92 fit into 100; the expense header starts the next page, whose
  // 26 + 20 + 20 + 20 + 20 = 106 leave the telephone row to a third.
  EXPECT_EQ(MakeBudRowPages(list, shown, 100, 20), (std::vector<int>{0, 4, 8}));
  EXPECT_EQ(MakeBudRowPages(list, shown, 92, 20), (std::vector<int>{0, 4, 8}));
  EXPECT_EQ(MakeBudRowPages(list, shown, 91, 20), (std::vector<int>{0, 3, 7}));
  EXPECT_EQ(MakeBudRowPages(list, shown, 106, 20), (std::vector<int>{0, 4}));
  // A panel lower than a row still shows every row, one a page.
  EXPECT_EQ(MakeBudRowPages(list, shown, 5, 20).size(), shown.size());
  EXPECT_TRUE(MakeBudRowPages(list, {}, 100, 20).empty());
}

TEST(Report31Groups, RowPagesHoldAtMostTheRowTable) {
  TStringListEs list;
  QStringList rows;
  for (int i = 0; i < 250; ++i) rows << QStringLiteral(".26A%1\tx").arg(i, 6, 10, QChar(u'0'));
  list.Assign(rows);
  std::vector<int> shown(250);
  for (int i = 0; i < 250; ++i) shown[size_t(i)] = i;
  EXPECT_EQ(MakeBudRowPages(list, shown, 100000, 10), (std::vector<int>{0, 100, 200}));
}

// Cells against figures the test computes from the amounts it put in.
TEST_F(Report31Test, CellsShowBudgetActualDifferenceAndRatio) {
  FillYear();
  WriteRequest();
  TBudReportData data;
  QString error;
  ASSERT_TRUE(Read(data, error));
  const TDateTime today = nk::EncodeDate(2024, 12, 10);
  auto cell = [&](int mode, int row, int a) {
    return BudCellValue(data, MakeBudColumns(mode, 0, 0, 11), row, a, SystemStartDate, today);
  };
  // Mode 4: budget, actual, difference. May is logical columns 4 .. 6.
  const int64_t eatOutMay = 12000 + 2 * 1000;
  EXPECT_EQ(cell(4, nktest::rEatOut, 4).Text, "15,000");
  EXPECT_EQ(cell(4, nktest::rEatOut, 4).Color, clMaroon);
  EXPECT_EQ(cell(4, nktest::rEatOut, 5).Text, QString::number(eatOutMay).insert(2, u','));
  // An expense under its budget: the difference (budget - actual, as shown) is negative, not red.
  EXPECT_EQ(cell(4, nktest::rEatOut, 6).Text, "-1,000");
  EXPECT_EQ(cell(4, nktest::rEatOut, 6).Color, clBlack);
  // Income short of its budget: red.
  EXPECT_EQ(cell(4, nktest::rSalary, 6).Text, "-1,500");
  EXPECT_EQ(cell(4, nktest::rSalary, 6).Color, clRed);
  // Mode 2 calls the difference "実績差"; mode 4 "差".
  EXPECT_EQ(BudKindTitle(bkDifference, false, 2), "実績差");
  EXPECT_EQ(BudKindTitle(bkDifference, false, 4), "差");
  EXPECT_EQ(BudKindTitle(bkBudget, true, 4), "予算計");
  EXPECT_EQ(BudKindTitle(bkActual, false, 4), "実 績");
  // Mode 5 ratio: 43,210 of 45,000 = 96.0222..%, 2 decimals.
  EXPECT_EQ(cell(5, nktest::rGrocery, 6).Text, "96.02");
  EXPECT_EQ(cell(5, nktest::rGrocery, 6).Color, clBlack);
  // Salary 318,500 of 320,000 = 99.53 %: under 100 % for income is red.
  EXPECT_EQ(cell(5, nktest::rSalary, 6).Text, "99.53");
  EXPECT_EQ(cell(5, nktest::rSalary, 6).Color, clRed);
  // Utilities have no budget: nothing in the difference and ratio, the actual amount shows.
  EXPECT_EQ(cell(4, nktest::rUtility, 6).Text, "");
  EXPECT_EQ(cell(5, nktest::rUtility, 6).Text, "");
  EXPECT_EQ(cell(5, nktest::rUtility, 5).Text, "21,000");
  // No actual amount against a budget: ratio "0.00"; the actual cell stays empty.
  EXPECT_EQ(cell(5, nktest::rPhone, 3 * 9 + 3).Text, "0.00");  // December
  EXPECT_EQ(cell(5, nktest::rPhone, 3 * 9 + 2).Text, "");
  // April ends before the data start: nothing; the total group shows the year.
  EXPECT_EQ(cell(5, nktest::rSalary, 1).Text, "");
  EXPECT_EQ(cell(5, nktest::rSalary, 37).Text, "3,840,000");
  EXPECT_EQ(cell(5, nktest::rSalary, 38).Text, "2,548,000");
  // Actual amounts of periods after today are blue (January has an amount to show).
  EXPECT_EQ(cell(1, nktest::rEatOut, 2 * 9 + 2).Color, clBlack);  // December started before today
  data.CatValue[size_t(nktest::rEatOut) * size_t(kMonths + 3) + 10] = Currency::FromInt(-500);
  EXPECT_EQ(cell(1, nktest::rEatOut, 2 * 9 + 2).Color, clBlue);  // January
  // Open rows grey; the header row and kind 'H' calculation rows none.
  EXPECT_EQ(cell(1, nktest::rFood, 4).Color, clGrayText);
  EXPECT_EQ(cell(5, nktest::rRoot, 4).Text, "");
}

TEST_F(Report31Test, NegativesAndTheRatioOverBudget) {
  FillYear();
  WriteRequest();
  TBudReportData data;
  QString error;
  ASSERT_TRUE(Read(data, error));
  const TBudColumns cols = MakeBudColumns(5, 0, 0, 11);
  // Food overspent in August: 150 % of budget for an expense is red; a refund shows negative red.
  data.CatValue[size_t(nktest::rGrocery) * size_t(kMonths + 3) + 5] = Currency::FromInt(-67500);
  data.CatValue[size_t(nktest::rPhone) * size_t(kMonths + 3) + 5] = Currency::FromInt(1200);
  const TDateTime today = nk::EncodeDate(2025, 6, 1);
  EXPECT_EQ(BudCellValue(data, cols, nktest::rGrocery, 3 * 4 + 3, SystemStartDate, today).Text, "150.00");
  EXPECT_EQ(BudCellValue(data, cols, nktest::rGrocery, 3 * 4 + 3, SystemStartDate, today).Color, clRed);
  const TBudCell refund = BudCellValue(data, cols, nktest::rPhone, 3 * 4 + 2, SystemStartDate, today);
  EXPECT_EQ(refund.Text, "-1,200");
  EXPECT_EQ(refund.Color, clRed);
  MinusColor = clBlack;
  EXPECT_EQ(BudCellValue(data, cols, nktest::rPhone, 3 * 4 + 2, SystemStartDate, today).Color, clBlack);
}

TEST(Report31Groups, WidthCheck) {
  EXPECT_EQ(BudFitText("1,234,567", bkBudget, 10, 6), "1,234,567");
  EXPECT_EQ(BudFitText("12,345,678,901", bkActual, 10, 6), QString(17, u'#'));
  EXPECT_EQ(BudFitText("123.45", bkRate, 10, 6), "123.45");
  EXPECT_EQ(BudFitText("1234.56", bkRate, 10, 6), "1234.5");
  EXPECT_EQ(BudFitText("1234567.00", bkRate, 10, 6), QString(10, u'#'));
}

TEST_F(Report31Test, PeriodLabelsAndHeadings) {
  std::vector<TDateTime> months(dateL.begin(), dateL.end());
  const QStringList labels = BudPeriodLabels(3, months);
  ASSERT_EQ(labels.size(), 12);
  EXPECT_EQ(labels.front(), "24/04");
  EXPECT_EQ(labels.back(), "25/03");
  EXPECT_EQ(BudScreenHeading(3, months, 0, false).Label, "4月");
  EXPECT_EQ(BudScreenHeading(3, months, 0, false).Year, "");
  EXPECT_EQ(BudScreenHeading(3, months, 0, true).Year, "24年");
  EXPECT_EQ(BudScreenHeading(3, months, 9, false).Year, "25年");  // January
  EXPECT_EQ(BudFileHeading(3, months, 0, true).Year, "2024年");
  EXPECT_EQ(BudFileHeading(3, months, 5, false).Year, "");
  std::vector<TDateTime> quarters;
  for (int q = 0; q <= 8; ++q) quarters.push_back(nk::EncodeDate(2024 + (3 + 3 * q) / 12, (3 + 3 * q) % 12 + 1, 1));
  EXPECT_EQ(BudPeriodLabels(4, quarters).value(1), "24/07～09");
  EXPECT_EQ(BudScreenHeading(4, quarters, 3, false).Label, "1月～3月");
  EXPECT_EQ(BudScreenHeading(4, quarters, 3, false).Year, "");
  EXPECT_EQ(BudScreenHeading(4, quarters, 4, false).Year, "25年度");  // April starts the year
  EXPECT_EQ(BudFileHeading(4, quarters, 4, false).Year, "2025年");
  EXPECT_EQ(BudFileHeading(4, quarters, 1, false).Label, "7～9月");
  EXPECT_EQ(BudPeriodLabels(5, quarters).value(0), "24/04～09");
  std::vector<TDateTime> years{nk::EncodeDate(2023, 4, 1), nk::EncodeDate(2024, 4, 1), nk::EncodeDate(2025, 4, 1)};
  EXPECT_EQ(BudPeriodLabels(6, years), QStringList({"23年度", "24年度"}));
  EXPECT_EQ(BudScreenHeading(6, years, 1, true).Label, "24年度");
  EXPECT_EQ(BudFileHeading(6, years, 1, true).Label, "2024年度");
  EXPECT_EQ(BudFileHeading(6, years, 1, true).Year, "");
  EXPECT_EQ(BudPeriodLabels(1, years), QStringList({"", ""}));
}

}  // namespace
