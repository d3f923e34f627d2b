// The rate and price windows' grid: a series written from the grid is stored as the whole series
// and reads back into the grid as written.
#include "tests/data/JournalFixture.h"

#include "data/LineRecords.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

class RateGridTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    grid_.SetColCount(2);
    grid_.SetRowCount(2);
    grid_.SetFixedRows(1);
    grid_.SetCells(0, 0, "日付");
    grid_.SetCells(1, 0, "レート");
  }
  void Fill(std::initializer_list<std::pair<const char*, const char*>> rows) {
    grid_.SetRowCount(1 + int(rows.size()));
    int r = 1;
    for (const auto& [date, value] : rows) {
      grid_.SetCells(0, r, QString::fromUtf8(date));
      grid_.SetCells(1, r++, QString::fromUtf8(value));
    }
  }
  // The grid below its title row, one "date|value" text per row.
  QStringList Contents() {
    QStringList rows;
    for (int r = grid_.FixedRows(); r < grid_.RowCount(); ++r) rows << grid_.Cells(0, r) + u'|' + grid_.Cells(1, r);
    return rows;
  }
  TFileGrid grid_;
};

TEST_F(RateGridTest, CurrencySeriesWrittenThenReadBack) {
  form_->PutMRate("US", "2023/12/01", 90);  // dropped by the grid write
  Fill({{"2024/03/01", "110"},
        {"2024/01/10", "100.5"},
        {"2024/02/01", "0"},          // not above 0: left out
        {"2024/02/15", "-3"},         // not above 0: left out
        {"2024/02/20", "abc"},        // not a number: left out
        {"", "5"},                    // no date
        {"いつか", "6"},              // not a date
        {"2024/01/10", "101"},        // the same date again: the later row counts
        {"2024/4/1", "1,234.5"}});    // read as a date and stored in key form
  form_->MRateGridWrite("US", &grid_);
  struct Case {
    const char* date;
    double rate;
  } cases[] = {{"2023/12/31", 101}, {"2024/02/01", 101}, {"2024/03/01", 110}, {"2024/04/01", 1234.5}};
  for (const Case& c : cases) EXPECT_EQ(form_->GetMRate("US", c.date), c.rate) << c.date;

  // Leftover rows of a longer grid are dropped and a blank row follows the series.
  Fill({{"x", "1"}, {"x", "2"}, {"x", "3"}, {"x", "4"}, {"x", "5"}, {"x", "6"}});
  form_->MRateGridRead("US", &grid_, nullptr);
  const QStringList read = Contents();
  EXPECT_EQ(read, QStringList({"2024/01/10|101.00", "2024/03/01|110.00", "2024/04/01|1,234.50", "|"}));
  EXPECT_EQ(grid_.Cells(0, 0), "日付");

  // Writing the grid as read changes nothing and touches nothing.
  DataChanged = false;
  form_->MRateGridWrite("US", &grid_);
  EXPECT_FALSE(DataChanged);
  form_->MRateGridRead("US", &grid_, nullptr);
  EXPECT_EQ(Contents(), read);
}

TEST_F(RateGridTest, BrandPricesKeepSixDecimalsAndAnEmptyGridDeletesTheSeries) {
  Fill({{"2024/05/01", "1234.123456"}, {"2024/05/02", "0.5"}});
  form_->BRateGridWrite("10001", &grid_);
  EXPECT_EQ(form_->GetBRate("10001", "2024/05/01"), 1234.123456);
  form_->BRateGridRead("10001", &grid_, nullptr);
  EXPECT_EQ(Contents(), QStringList({"2024/05/01|1,234.123456", "2024/05/02|0.50", "|"}));

  grid_.SetRowCount(2);
  grid_.SetCells(0, 1, "");
  grid_.SetCells(1, 1, "");
  form_->BRateGridWrite("10001", &grid_);
  EXPECT_FALSE(form_->BRateExist("10001"));
  form_->BRateGridRead("10001", &grid_, nullptr);
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(Contents(), QStringList({"|"}));
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// A rate stored on 2100/01/01 by an older data set is no mark of "nothing changed": a grid
// without it deletes it like any other day, and one that keeps it leaves the series as it was.
TEST_F(RateGridTest, ARateStoredOnTheFirstDayOf2100IsWrittenLikeAnyOther) {
  form_->PutMRate("US", "2024/05/01", 150);
  form_->PutMRate("US", "2100/01/01", 5);
  Fill({{"2024/05/01", "150"}, {"2100/01/01", "5"}});
  form_->MRateGridWrite("US", &grid_);
  form_->MRateGridRead("US", &grid_, nullptr);
  EXPECT_EQ(Contents(), QStringList({"2024/05/01|150.00", "2100/01/01|5.00", "|"}));
  Fill({{"2024/05/01", "150"}});
  form_->MRateGridWrite("US", &grid_);
  form_->MRateGridRead("US", &grid_, nullptr);
  EXPECT_EQ(Contents(), QStringList({"2024/05/01|150.00", "|"}));
}

}  // namespace
}  // namespace nktest
