// Register rows: the first row of a line, appending an empty line with its defaults, the in/out
// class of the second row, and lines written for a list of dates.
#include "tests/data/JournalFixture.h"

#include <cstdint>
#include <utility>

#include "data/Periods.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

class JournalRowsTest : public JournalTest {
 protected:
  TFileGrid grid_;
  const TObjRec bank_{".31A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), "1A000001"};
};

TEST_F(JournalRowsTest, LineTopRow) {
  EXPECT_EQ(GetLineTopRow(5), 5);
  EXPECT_EQ(GetLineTopRow(6), 5);
  EXPECT_EQ(GetLineTopRow(1), 1);
}

TEST_F(JournalRowsTest, AddLineOnATitleOnlyRegisterAndAgainReusesTheEmptyLine) {
  grid_.SetRowCount(1);
  EXPECT_EQ(ActGridAddLine(&grid_, bank_), 1);
  EXPECT_EQ(grid_.Cells(0, 1), "000000000000");
  EXPECT_EQ(grid_.Cells(3, 1), "1A000001");
  EXPECT_EQ(grid_.Cells(6, 2), "1");
  EXPECT_EQ(grid_.FixedRows(), 1);
  EXPECT_EQ(ActGridAddLine(&grid_, bank_), 1);
  EXPECT_EQ(grid_.RowCount(), 3);
}

TEST_F(JournalRowsTest, NewLineAfterTheOpeningLineTakesItsDateAndTheDefaults) {
  grid_.SetRowCount(1);
  ActGridSetLine(&grid_, 1, "SYSLINE1", "2024/05/01", "<繰越残高>", "1A000001", "", "", "1000;1000", "", "", "", "",
                 "", "", "");
  EXPECT_EQ(ActGridAddLine(&grid_, bank_), 2);
  EXPECT_EQ(grid_.Cells(1, 3), "2024/05/01");
  EXPECT_EQ(grid_.Cells(3, 3), "1A000001");
  EXPECT_EQ(grid_.Cells(2, 3), "00000000");  // an account register has no default category
  // A category register defaults to its own category and the first own account.
  TFileGrid cat;
  cat.SetRowCount(1);
  ActGridAddLine(&cat, TObjRec{".27A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), "7A000001"});
  EXPECT_EQ(cat.Cells(2, 1), "7A000001");
  EXPECT_EQ(cat.Cells(3, 1), "1A000001");
}

// A new budget line holds the name of an accounting month, also when months start on another
// day than the 1st: today's accounting month when the register shows it, and the month of the
// line before it otherwise, never raised to the calendar month of SystemStartDate.
TEST_F(JournalRowsTest, NewBudgetLineTakesTheAccountingMonth) {
  BudgetMode = amBudget;
  const TDateTime today = nk::Today();
  const int day = nk::DayOf(today);
  struct Case {
    int startDay;
    const char* naming;
  } cases[] = {
      {1, "Current"},   {25, "Current"},  {25, "Next"},  {day, "Current"}, {day, "Next"},
      {std::min(day + 1, 28), "Current"}, {std::min(day + 1, 28), "Next"}, {std::max(day - 1, 1), "Next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.startDay).arg(QLatin1String(c.naming)).toStdString());
    StartDayOfMonth = c.startDay;
    MonthOfStartDay = QString::fromLatin1(c.naming);
    TFileGrid grid;
    grid.SetRowCount(1);
    const TObjRec food{".27A000001", GetPeriodDate(duMonthly, 0, today), GetPeriodDate(duMonthly, 1, today), "7A000001"};
    ActGridAddLine(&grid, food);
    EXPECT_EQ(grid.Cells(1, 1), GetMonthName(today));
  }

  // Months from the 25th, the data set starting on 2026/12/01 (in the month named 2026/11): a line
  // after a 2026/11 line stays in 2026/11.
  StartDayOfMonth = 25;
  MonthOfStartDay = QStringLiteral("Current");
  SystemStartDate = nk::EncodeDate(2026, 12, 1);
  TFileGrid grid;
  grid.SetRowCount(1);
  ActGridSetLine(&grid, 1, "00000001", "2026/11", "7A000001", "", "-30000", "", "", "", "", "", "", "", "", "1");
  const TObjRec food{".27A000001", nk::EncodeDate(2026, 11, 25), nk::EncodeDate(2026, 12, 25), "7A000001"};
  EXPECT_EQ(ActGridAddLine(&grid, food), 2);
  EXPECT_EQ(grid.Cells(1, 3), "2026/11");
  MonthOfStartDay = QStringLiteral("Current");
  StartDayOfMonth = 1;
}

TEST_F(JournalRowsTest, DirectionOfTheSecondRow) {
  struct Case {
    const char* cat;
    const char* amounts;
    const char* dir;
  } cases[] = {{"1A000002", "-100", "7"}, {"1A000002", "100", "6"}, {"6A000001", "-100", "6"}, {"7A000001", "5", "7"}};
  for (const Case& c : cases) {
    ActGridSetLine(&grid_, 1, "000000000000", "2024/05/01", c.cat, "1A000001", c.amounts, "", "", "", "", "", "", "",
                   "", "1");
    EXPECT_EQ(grid_.Cells(5, 2), c.dir) << c.cat << " " << c.amounts;
  }
}

TEST_F(JournalRowsTest, FixLinesRunTheBalanceAndNumbers) {
  grid_.SetRowCount(1);
  EXPECT_EQ(ActGridAddFixLines(&grid_, 1, {"2024/05/25", "2024/06/25"}, "1A000001", "1A000002",
                               Currency::FromInt(-100), Currency::FromRaw(-12345), "家賃", "住居"),
            2);
  EXPECT_EQ(grid_.RowCount(), 5);
  EXPECT_EQ(grid_.Cells(4, 3), "-100;-1.2345");
  EXPECT_EQ(grid_.Cells(6, 3), "-100;-200");
  EXPECT_EQ(grid_.Cells(0, 4), "0000200;");
  EXPECT_EQ(grid_.Cells(2, 4), "00000000;家賃");
  EXPECT_EQ(grid_.Cells(6, 4), "2");
}

// Fixed lines appended after a balance of either sign continue it true: one that stopped at the
// range's end continues from the sum of the lines above, so lines bringing it back read true.
TEST_F(JournalRowsTest, FixLinesContinueABalancePastTheRange) {
  const QString big = QStringLiteral("900000000000000"), minusBig = QStringLiteral("-900000000000000");
  const QString high = nk::CurrencyText(Currency::FromRaw(INT64_MAX));
  const QString low = nk::CurrencyText(Currency::FromRaw(INT64_MIN));
  const struct {
    const char* name;
    QStringList before;  // column 6 of the lines above
    int64_t value;       // of each fixed line
    QStringList balances;
  } cases[] = {
      {"back from above", {big + ";" + big, big + ";" + high}, -900000000000000, {big, "0"}},
      {"back from below", {minusBig + ";" + minusBig, minusBig + ";" + low}, 900000000000000, {minusBig, "0"}},
      {"on past the end", {big + ";" + big, big + ";" + high}, 100, {high, high}},
      {"within", {"-100;-100"}, 50, {"-50", "0"}},
  };
  for (const auto& c : cases) {
    grid_.SetRowCount(1 + 2 * int(c.before.size()));
    for (int i = 0; i < int(c.before.size()); ++i) {
      ActGridSetLine(&grid_, 2 * i + 1, "000000000001", "2024/05/01", "6A000001", "1A000001", "", "", c.before[i], "",
                     "", "", "", "", "", QString::number(i + 1));
    }
    ActGridAddFixLines(&grid_, grid_.RowCount(), {"2024/05/25", "2024/06/25"}, "1A000001", "6A000001",
                       Currency::FromRaw(c.value * 10000), Currency(), "", "");
    QStringList balances;
    for (int r = 2 * int(c.before.size()) + 1; r < grid_.RowCount(); r += 2)
      balances << GetSemicolonField(grid_.Cells(6, r), 2);
    EXPECT_EQ(balances, c.balances) << c.name;
  }
}

TEST_F(JournalRowsTest, AmountTexts) {
  EXPECT_EQ(nk::CurrencyText(Currency::FromRaw(0)), "0");
  EXPECT_EQ(nk::CurrencyText(Currency::FromRaw(-15000)), "-1.5");
  EXPECT_EQ(nk::CurrencyText(Currency::FromRaw(1234567)), "123.4567");
  EXPECT_EQ(nk::CurrencyText(Currency::FromRaw(-1)), "-0.0001");
  // Whole parts of every length, odd and even, up to the ends of what Currency holds.
  const std::pair<int64_t, const char*> wholes[] = {
      {7, "7"}, {10, "10"}, {99, "99"}, {100, "100"}, {-305, "-305"}, {1000, "1000"}, {12345678, "12345678"},
      {-900000001, "-900000001"}, {INT64_MAX, "922337203685477.5807"}, {INT64_MIN, "-922337203685477.5808"}};
  for (const auto& [whole, text] : wholes) {
    const Currency v = whole == INT64_MAX || whole == INT64_MIN ? Currency::FromRaw(whole) : Currency::FromInt(whole);
    EXPECT_EQ(nk::CurrencyText(v), QString::fromLatin1(text)) << whole;
  }
}

}  // namespace
}  // namespace nktest
