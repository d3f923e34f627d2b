// The money viewer's report request: its keys and the rows of its column dates and matrices.
#include <gtest/gtest.h>

#include "controls/TStringListEs.h"
#include "platform/DateTime.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/BaseViewReport.h"
#include "viewers/BudView.h"
#include "viewers/ViewerMatrices.h"

namespace {

// Loads the viewer's global lists, column dates and value matrices with a small data set, then
// checks the text rows and keys the report functions build from them. SetUp fixes the sizes that
// the index arithmetic in the tests relies on: 31 day columns, three account entries and two
// category entries. Tests add single values to the matrices before asking for rows, while the
// budget viewer test passes its own list and dates and sizes the matrices again for 12 months.
class BaseViewReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lists are globals that outlive a test, so they are created only when null and refilled
    // by Assign each time.
    for (TStringListEs** list : {&AccountList, &CategoryList})
      if (*list == nullptr) *list = new TStringListEs;
    AccountList->Assign({"-00H900000\tアカウント", ".11A000001\t財布", ".11A000002\t銀行"});
    CategoryList->Assign({"-05H900000\tカテゴリー", ".16A000001\t給与"});
    // duMonthly over the fiscal month 25 March to 24 April: one column per day.
    DispUnit = duMonthly;
    ColSize = 31;
    ColSizeS = 2;
    // One date more than there are columns: ColDates[31] is 2024/04/25, the exclusive end of the
    // last column.
    for (int k = 0; k <= ColSize; ++k) ColDates[size_t(k)] = nk::EncodeDate(2024, 3, 25) + k;
    TotalMode = 0;
    // The Init calls take columns before rows, whereas the Add calls in the tests take the row
    // first.
    InitAccViewValues(ColSize + 4, AccountList->Count());
    InitCatViewValues(ColSize + 3, CategoryList->Count());
    InitBudViewValues(ColSize + 2, CategoryList->Count());
    AccStartValues.assign(3, Currency{});
    // Raw amounts hold four decimal places, so 12345000 is reported as 1234.5.
    AccStartValues[1] = Currency::FromRaw(12345000);
  }
};

TEST_F(BaseViewReportTest, TotalModeText) {
  EXPECT_EQ(nk::MoneyViewerTotalModeText(0), "構成比");
  // Bits 1 and 4 add 実績額 and 予算額; 構成比 is there even for 0.
  EXPECT_EQ(nk::MoneyViewerTotalModeText(1 | 4), "構成比;実績額;予算額");
  EXPECT_EQ(nk::MoneyViewerTotalModeText(31), "構成比;実績額;月計;予算額;予算差;予算％");
}

TEST_F(BaseViewReportTest, KeysGiveTheColumnRange) {
  const auto keys = nk::MoneyViewerReportKeys();
  ASSERT_EQ(keys.size(), 6);
  EXPECT_EQ(keys[0], qMakePair(QString("REPORTDATE1"), QString("2024/03/25")));
  EXPECT_EQ(keys[1], qMakePair(QString("REPORTDATE2"), QString("2024/04/25")));  // the day after
  EXPECT_EQ(keys[2].second, QString::number(int(duMonthly)));
  EXPECT_EQ(keys[5], qMakePair(QString("TotalMode"), QString("構成比")));
}

TEST_F(BaseViewReportTest, RowsFollowTheLists) {
  AddAccViewValue(1, 0, Currency::FromRaw(-5000));
  AddCatViewValue(1, ColSize + 1, Currency::FromRaw(2500000));
  AddBudViewValue(1, ColSize + 1, Currency::FromRaw(3000000));
  const QList<QStringList> rows = nk::MoneyViewerReportRows();
  // Dates, opening balances and one line per account before the categories.
  ASSERT_EQ(rows.size(), 2 + 3 + 2);
  EXPECT_EQ(rows[0].size(), ColSize + 1);
  EXPECT_EQ(rows[0].front(), "2024/03/25");
  EXPECT_EQ(rows[1], QStringList({"0", "1234.5", "0"}));
  // Row 3 is account entry 1, after the date row, the balance row and entry 0.
  EXPECT_EQ(rows[3].size(), ColSize + 4);
  EXPECT_EQ(rows[3][0], "-0.5");
  EXPECT_EQ(rows[6].size(), ColSize + 4);  // ColSize + 3 values and the budget total
  EXPECT_EQ(rows[6][ColSize + 1], "250");
  EXPECT_EQ(rows[6].back(), "300");
}

TEST_F(BaseViewReportTest, BudgetViewerRowsPairActualAndBudget) {
  TStringListEs budList;
  budList.Assign({"-16H900000\t収入", ".26A000001\t給与"});
  std::array<TDateTime, 13> dateL{};
  // Month index 3 + m carries into the next year: m = 9 gives 2025/01/01 and m = 12 gives
  // 2025/04/01, the closing date.
  for (int m = 0; m <= 12; ++m) dateL[size_t(m)] = nk::EncodeDate(2024 + (3 + m) / 12, (3 + m) % 12 + 1, 1);
  InitCatViewValues(12 + 3, 2);
  InitBudViewValues(12 + 2, 2);
  AddCatViewValue(1, 1, Currency::FromInt(200000));
  AddBudViewValue(1, 13, Currency::FromInt(2400000));
  const QList<QStringList> rows = nk::BudgetViewerReportRows(budList, dateL, 12);
  ASSERT_EQ(rows.size(), 1 + 2 * 2);
  EXPECT_EQ(rows[0].size(), 13);
  EXPECT_EQ(rows[0].back(), "2025/04/01");
  // Each entry takes two rows after the dates, so entry 1 has its actual values in row 3 and its
  // budget in row 4.
  EXPECT_EQ(rows[3].size(), 12 + 3);  // actual: carry, months, sum and more
  EXPECT_EQ(rows[3][1], "200000");
  EXPECT_EQ(rows[4].size(), 12 + 2);
  EXPECT_EQ(rows[4][13], "2400000");
}

}  // namespace
