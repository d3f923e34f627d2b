// Journal lines: numbering, moving a line within its date, reading lines with their trade, and
// the first and last dates in use.
#include "tests/data/JournalFixture.h"

#include "tests/common/DayLines.h"

#include "data/CatalogueTrees.h"
#include "data/LineOrders.h"
#include "platform/Exception.h"
#include "store/FuncsDate.h"

namespace nktest {
namespace {

TEST_F(JournalTest, EmptyJournalNumbersFromOneAndHasNoDates) {
  EXPECT_EQ(form_->GetNewMActNo(false), "00000001");
  {
    nk::OpenedTable open(*form_->ActualTable, 1);
    EXPECT_EQ(form_->GetNewJOrder("2024/05/01"), "0001");
  }
  EXPECT_EQ(form_->GetActualAccFirstDate("1A000001"), 0);
  EXPECT_EQ(form_->GetActualCatFirstDate("7A000001"), 0);
  EXPECT_EQ(form_->GetActualLastDate(), std::max(SystemStartDate, nk::Today()));
}

TEST_F(JournalTest, NewLinesTakeTheNextNumberAndTheLastOrderOfTheirDate) {
  Store(Line("2024/05/01", "1A000001", "7A000001", -100));
  Store(Line("2024/05/02", "1A000001", "7A000001", -200));
  Store(Line("2024/05/01", "1A000001", "7A000001", -300));
  EXPECT_EQ(Keys(), QStringList({"2024/05/01" "0001" "000000010000", "2024/05/01" "0002" "000000030000",
                                 "2024/05/02" "0001" "000000020000"}));
  EXPECT_EQ(form_->GetNewMActNo(false), "00000004");
}

// The next order of a date follows the date's last line wherever the date stands in the journal:
// first, between others, last of all, absent, and past order 0009 (text and number order agree).
TEST_F(JournalTest, NextOrderFollowsTheDatesLastLine) {
  for (int i = 0; i < 11; ++i) Store(Line("2024/05/02", "1A000001", "7A000001", -(i + 1)));
  Store(Line("2024/05/01", "1A000001", "7A000001", -1));
  Store(Line("2024/05/03", "1A000001", "7A000001", -1));
  Store(Line("2024/05/03", "1A000001", "7A000001", -2));
  nk::OpenedTable open(*form_->ActualTable, 1);
  const struct {
    const char* date;
    const char* next;
  } cases[] = {{"2024/04/30", "0001"}, {"2024/05/01", "0002"}, {"2024/05/02", "0012"},
               {"2024/05/03", "0003"}, {"2024/05/04", "0001"}, {"2025/01/01", "0001"}};
  for (const auto& c : cases) EXPECT_EQ(form_->GetNewJOrder(c.date), c.next) << c.date;
}

// A day takes 9,999 lines: a further line, or a line moved to the day, is refused in the program's
// words and nothing is written; a line of the day still changes in place.
TEST_F(JournalTest, AFullDayRefusesAFurtherLine) {
  const QString last = Store(Line("2024/05/02", "1A000001", "7A000001", -1));
  const QString other = Store(Line("2024/05/03", "1A000001", "7A000001", -2));
  {
    nk::OpenedTable open(*form_->ActualTable, 2);
    ASSERT_TRUE(form_->ActualExist(last));
    form_->ActualTable->Edit();
    form_->ActualTable->SetJKey("2024/05/02" "9999" + last);
    form_->ActualTable->Post();
  }
  PlaceDayLines(*form_, "2024/05/02", 1, 9998);
  const QStringList before = Keys();
  const struct {
    const char* what;
    QString actNo;
  } cases[] = {{"a new line", "000000000000"}, {"a line moved from another day", other}};
  for (const auto& c : cases) {
    QString actNo = c.actNo;
    TActData l = Line("2024/05/02", "1A000001", "7A000001", -5);
    bool moved = false, renewed = false;
    try {
      form_->ActualWrite(actNo, l, moved, renewed);
      ADD_FAILURE() << c.what << " was stored";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), nk::DayFullMessage("2024/05/02")) << c.what;
    }
    EXPECT_EQ(Keys(), before) << c.what;
  }
  QString actNo = last;
  TActData l = Line("2024/05/02", "1A000001", "7A000001", -7);
  bool moved = false, renewed = false;
  form_->ActualWrite(actNo, l, moved, renewed);
  EXPECT_EQ(Keys(), before) << "the day's own line keeps its order";
}

// A day holds 9,999 lines however it is numbered: the reorder numbers a day from "0000", so that
// a day of 9,999 lines may end at order 9998 and still refuses a further line.
TEST_F(JournalTest, ADayOf9999LinesIsFullHoweverItIsNumbered) {
  const QString day = "2024/05/02";
  const struct {
    const char* what;
    int from, to;
    const char* order;  // the new line's, null: refused
  } cases[] = {{"9,999 lines from 0000", 0, 9998, nullptr},
               {"9,998 lines from 0001", 1, 9998, "9999"},
               {"9,998 lines from 0000", 0, 9997, "9998"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlaceDayLines(*form_, day, c.from, c.to);
    const QStringList before = Keys();
    QString actNo = "000000000000";
    TActData l = Line(day, "1A000001", "7A000001", -5);
    bool moved = false, renewed = false;
    try {
      form_->ActualWrite(actNo, l, moved, renewed);
      EXPECT_NE(c.order, nullptr) << "a 10,000th line was stored";
    } catch (const Exception& e) {
      EXPECT_EQ(c.order, nullptr) << e.Message().toStdString();
      EXPECT_EQ(e.Message(), nk::DayFullMessage(day));
      EXPECT_EQ(Keys(), before);
      continue;
    }
    EXPECT_EQ(nk::KeyOrder(Keys().filter(actNo).value(0)), c.order);
  }
}

// A day whose last order is taken but which holds fewer lines takes a further line: its lines are
// numbered again from "0001" in their order, keeping their numbers and contents, and the new
// line follows them; a register's order change still finds them by their numbers.
TEST_F(JournalTest, ADayWhoseLastOrderIsTakenIsNumberedAgainForAFurtherLine) {
  const QString day = "2024/05/02";
  const QString other = Store(Line("2024/05/03", "1A000001", "7A000001", -2));
  const struct {
    const char* what;
    QString actNo;
  } cases[] = {{"a new line", "000000000000"}, {"a line moved from another day", other}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceDayLines(*form_, day, 1, 3, "00000090");
    PlaceDayLines(*form_, day, 9997, 9999, "00000091");
    const QStringList numbers = DayNumbers(*form_, day);
    QStringList rest;
    for (const QString& k : Keys())
      if (nk::KeyDate(k) != day) rest << k;
    QString actNo = c.actNo;
    TActData l = Line(day, "1A000001", "7A000001", -5);
    bool moved = false, renewed = false;
    try {
      form_->ActualWrite(actNo, l, moved, renewed);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message().toStdString();
    }
    EXPECT_TRUE(renewed);
    EXPECT_EQ(DayNumbers(*form_, day), numbers + QStringList{actNo});
    EXPECT_EQ(DayOrders(*form_, day), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    QStringList restAfter;
    for (const QString& k : Keys())
      if (nk::KeyDate(k) != day) restAfter << k;
    if (c.actNo == other) rest.removeAll("2024/05/030001" + other);
    EXPECT_EQ(restAfter, rest);
    form_->JOrderChange(day, actNo, numbers.first());
    EXPECT_EQ(DayNumbers(*form_, day).first(), actNo);
    // The next case starts from an empty day again.
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    for (const QString& n : numbers)
      if (form_->ActualExist(n)) a.Delete();
    if (c.actNo != other && form_->ActualExist(actNo)) a.Delete();
  }
}

// The reorder numbers a day from "0000": numbered again from "0001", each of its first lines takes
// the order the next one still holds for a moment, and the index keeps lines of one order by when
// they came, not by number. The day keeps its order all the same; numbers run against the orders
// here, so that an order of numbers would show.
TEST_F(JournalTest, ADayTheReorderNumberedFromZeroKeepsItsOrderWhenNumberedAgain) {
  const QString day = "2024/05/02";
  for (int i = 0; i < 5; ++i) PlaceDayLines(*form_, day, i + 1, i + 1, nk::FormatNumber(95 - i, 8));
  form_->ActualReorder();
  ASSERT_EQ(DayOrders(*form_, day), (std::vector<int>{0, 1, 2, 3, 4}));
  PlaceDayLines(*form_, day, 9999, 9999, "00000080");
  const QStringList numbers = DayNumbers(*form_, day);
  QString actNo = "000000000000";
  TActData l = Line(day, "1A000001", "7A000001", -5);
  bool moved = false, renewed = false;
  form_->ActualWrite(actNo, l, moved, renewed);
  EXPECT_EQ(DayNumbers(*form_, day), numbers + QStringList{actNo});
  EXPECT_EQ(DayOrders(*form_, day), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(JournalTest, OrderChangeMovesALineAndTheReverseRestoresIt) {
  QStringList acts;
  for (int i = 0; i < 5; ++i) acts << Store(Line("2024/05/01", "1A000001", "7A000001", -(i + 1)));
  // Renumber to 0000..0004 as the reorder leaves a date.
  {
    nk::OpenedTable open(*form_->ActualTable, 2);
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(form_->ActualExist(acts[i]));
      form_->ActualTable->Edit();
      form_->ActualTable->SetJKey("2024/05/01" + nk::FormatNumber(i, 4) + acts[i]);
      form_->ActualTable->Post();
    }
  }
  const QStringList before = Keys();
  form_->JOrderChange("2024/05/01", acts[1], acts[3]);
  const QStringList moved = Keys();
  EXPECT_EQ(moved[1], "2024/05/010001" + acts[2]);
  EXPECT_EQ(moved[2], "2024/05/010002" + acts[3]);
  EXPECT_EQ(moved[3], "2024/05/010003" + acts[1]);
  form_->JOrderChange("2024/05/01", acts[1], acts[2]);
  EXPECT_EQ(Keys(), before);
  // A line not on that date changes nothing.
  DataChanged = false;
  form_->JOrderChange("2024/05/02", acts[1], acts[2]);
  EXPECT_EQ(Keys(), before);
  EXPECT_FALSE(DataChanged);
  // A line moved onto its own place keeps its key; the data set counts as changed.
  form_->JOrderChange("2024/05/01", acts[2], acts[2]);
  EXPECT_EQ(Keys(), before);
  EXPECT_TRUE(DataChanged);
}

TEST_F(JournalTest, ExistRequiresTheWholeNumber) {
  const QString act = Store(Line("2024/05/01", "1A000001", "7A000001", -100));
  nk::OpenedTable open(*form_->ActualTable, 2);
  EXPECT_TRUE(form_->ActualExist(act));
  EXPECT_FALSE(form_->ActualExist(act.left(8)));
  EXPECT_FALSE(form_->ActualExist("000000020000"));
}

TEST_F(JournalTest, SellTradeLineReadsANegativeQuantityOnlyWithTheTradeJoin) {
  TActData sell = Line("2024/05/01", "1A400003", "1A500004", 30000, "0001000");
  sell.CValue = Currency::FromInt(-30);
  const QString act = Store(sell);
  {
    nk::OpenedTable open(*form_->TradeTable, 1);
    TTradeTable& t = *form_->TradeTable;
    t.Append();
    t.SetRKey("110001" + QStringLiteral("2024/05/01") + act.left(8) + "0000");
    t.SetRAccNo("1A500004");
    t.SetRCatNo("1A400003");
    t.SetRTrade(TRTypeToCode(ttSell));
    t.SetRBCount(30);
    t.SetRBBRate(1000);
    t.Post();
  }
  nk::OpenedTable actual(*form_->ActualTable, 2);
  nk::OpenedTable trade(*form_->TradeTable, 2);
  ASSERT_TRUE(form_->ActualExist(act));
  TActData joined, plain;
  form_->ActualDataGet(joined, true, false);
  EXPECT_EQ(joined.Brand, "10001");
  EXPECT_EQ(joined.TRType, ttSell);
  EXPECT_EQ(joined.BCount, -30);
  form_->ActualDataGet(plain, false, false);
  EXPECT_TRUE(plain.Brand.isEmpty());
  EXPECT_EQ(plain.BCount, 0);
}

TEST_F(JournalTest, FirstDatesFollowCalculationMembers) {
  Store(Line("2024/03/05", "2A000007", "7A000001", -100));
  Store(Line("2024/04/01", "1A000001", "6A000001", 500));
  EXPECT_EQ(form_->GetActualAccFirstDate("1A000001"), nk::EncodeDate(2024, 4, 1));
  EXPECT_EQ(form_->GetActualAccFirstDate("4A100001"), nk::EncodeDate(2024, 3, 5));  // 純資産
  EXPECT_EQ(form_->GetActualCatFirstDate("9A600001"), nk::EncodeDate(2024, 3, 5));  // 収支
  EXPECT_EQ(form_->GetActualCatFirstDate("6A000001"), nk::EncodeDate(2024, 4, 1));
  // The catalogue trees reach the category query through their services.
  EXPECT_EQ(nk::CatalogueServices().ActualCatFirstDate("7A000001"), nk::EncodeDate(2024, 3, 5));
}

TEST_F(JournalTest, LastDateTakesTheLatestLine) {
  Store(Line("2031/02/03", "1A000001", "7A000001", -100));
  EXPECT_EQ(form_->GetActualLastDate(), nk::EncodeDate(2031, 2, 3));
}

TEST_F(JournalTest, GridExistSeesStoredLinesAndOptionallyTheOpeningLine) {
  TFileGrid grid;
  ActGridSetLine(&grid, 1, "SYSLINE1", "2024/05/01", "<繰越残高>", "1A000001", "", "", "100;100", "", "", "", "",
                 "", "", "");
  ActGridAddLine(&grid, TObjRec{".31A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), "1A000001"});
  EXPECT_FALSE(form_->ActGridExist(&grid, 2));
  EXPECT_TRUE(form_->ActGridExist(&grid, 1));
  grid.SetCells(0, 3, Store(Line("2024/05/01", "1A000001", "7A000001", -100)));
  EXPECT_TRUE(form_->ActGridExist(&grid, 2));
}

}  // namespace
}  // namespace nktest
