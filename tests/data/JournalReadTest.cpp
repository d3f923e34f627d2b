// Reading the journal into a register (two-row lines) and into the drill-down list (one-row lines):
// opening and start lines, running balances and the total lines.
#include "tests/data/JournalReadHelpers.h"

#include "data/MoneyConvert.h"
#include "store/OutsideAmountText.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

using JournalReadTest = ReadingTest<JournalTest>;

// Field `field` of column `col` of the first row of `grid` keyed `key`; "none" when there is none.
QString FieldOfRow(TFileGrid& grid, const char* key, int col, int field) {
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cells(0, r) == QLatin1String(key)) return GetSemicolonField(grid.Cells(col, r), field);
  return QStringLiteral("none");
}

TEST_F(JournalReadTest, PeriodWithoutLinesOrCarryWritesNothing) {
  form_->ViewerMake(false);
  EXPECT_EQ(Read(rtAct, ".22A000007", "2A000007", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1)), 0);
  EXPECT_EQ(Read(rtPop, ".22A000007", "2A000007", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1)), 1);
  EXPECT_EQ(grid_.Cells(0, 1), "TOTLINE1");
}

TEST_F(JournalReadTest, RegisterLinesCarryTheirCellsAndRunningBalance) {
  const QString first = Store(Line("2024/05/02", "1A000001", "7A000001", -300));
  const QString second = Store(Line("2024/05/03", "1A000001", "6A000001", 1000));
  Store(Line("2024/06/01", "1A000001", "7A000001", -5));  // after the period
  form_->ViewerMake(false);
  EXPECT_EQ(Read(rtAct, ".31A000001", "1A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1)), 6);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE1", "2024/05/01", "<繰越残高>", "1A000001", "", "", "1000;1000"}));
  EXPECT_EQ(RowCells(3), QStringList({first, "2024/05/02", "7A000001", "1A000001", "-300;0", "0;0", "-300;700"}));
  EXPECT_EQ(RowCells(4), QStringList({"0000000;", ";;0", ";", ";", "", "7", "1"}));
  EXPECT_EQ(grid_.Cells(0, 5), second);
  EXPECT_EQ(grid_.Cells(6, 5), "1000;1700");
  EXPECT_EQ(grid_.Cells(6, 6), "2");
  EXPECT_EQ(grid_.FixedRows(), 1);
}

// Lines of other accounts around and after the register's lines are left out, and the first line
// after the period ends the read whoever it belongs to.
TEST_F(JournalReadTest, OtherAccountsLinesAreLeftOut) {
  Store(Line("2024/05/01", "1A000002", "7A000001", -40));
  const QString own = Store(Line("2024/05/02", "1A000001", "7A000001", -300));
  Store(Line("2024/05/03", "1A000002", "6A000001", 70));
  const QString transfer = Store(Line("2024/05/04", "1A000002", "1A000001", -500, "0000200"));
  Store(Line("2024/06/01", "1A000002", "7A000001", -5));
  Store(Line("2024/06/02", "1A000001", "7A000001", -7));
  form_->ViewerMake(false);
  EXPECT_EQ(Read(rtAct, ".31A000001", "1A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1)), 6);
  EXPECT_EQ(grid_.Cells(0, 3), own);
  EXPECT_EQ(grid_.Cells(6, 3), "-300;700");
  EXPECT_EQ(grid_.Cells(0, 5), transfer);
  EXPECT_EQ(grid_.Cells(6, 5), "500;1200");
  EXPECT_EQ(Read(rtPop, ".31A000001", "1A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1)), 4);
  EXPECT_EQ(grid_.Cells(0, 4), "TOTLINE1");
}

TEST_F(JournalReadTest, CategoryRegisterHasNoOpeningLineAndRunsATotal) {
  Store(Line("2024/05/02", "1A000001", "7A000001", -300));
  Store(Line("2024/05/04", "2A000007", "7A000001", -200));
  form_->ViewerMake(false);
  EXPECT_EQ(Read(rtAct, ".27A000001", "7A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1)), 4);
  EXPECT_EQ(grid_.Cells(0, 1).size(), 12);
  const long double v1 = ParseFloat(GetSemicolonField(grid_.Cells(6, 1), 1));
  const long double v2 = ParseFloat(GetSemicolonField(grid_.Cells(6, 3), 1));
  EXPECT_EQ(ParseFloat(GetSemicolonField(grid_.Cells(6, 3), 2)), v1 + v2);
  EXPECT_EQ(std::abs(double(v1 + v2)), 500);
  EXPECT_EQ(Read(rtPop, ".27A000001", "7A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1)), 2);
}

TEST_F(JournalReadTest, AccountStartingInsideThePeriod) {
  // 普通預金 starts 2020/01/01 with 1000.
  const QString act = Store(Line("2020/01/10", "1A000001", "7A000001", -100));
  form_->ViewerMake(false);
  const TDateTime d1 = nk::EncodeDate(2019, 12, 1), d2 = nk::EncodeDate(2020, 2, 1);

  EXPECT_EQ(Read(rtAct, ".31A000001", "1A000001", d1, d2), 4);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE1", "2020/01/01", "<開始残高>", "1A000001", "1000;0", "", "1000;1000"}));
  EXPECT_EQ(grid_.Cells(0, 3), act);
  EXPECT_EQ(grid_.Cells(6, 3), "-100;900");

  EXPECT_EQ(Read(rtPop, ".31A000001", "1A000001", d1, d2), 3);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE2", "2020/01/01", "<開始残高>", "1A000001", "", "1000;1000", ""}));
  EXPECT_EQ(RowCells(2).mid(0, 6), QStringList({act, "2020/01/10", "7A000001;0000000;;", "1A000001", "-100", "-100;900"}));
  EXPECT_EQ(RowCells(3), QStringList({"TOTLINE1", "", "入金の合計", "出金の合計", "0", "100", ""}));
}

// Lines dated before an account's start day (a start day set later by hand) stand on their own
// dates over a period in which the account starts: the opening balance follows on its start day
// as a line of its own, its own start amount once, and every balance counts each line once.
TEST_F(JournalReadTest, LinesBeforeTheStartDayStandOnTheirDatesBeforeTheOpening) {
  // 普通預金 starts 2020/01/01 with 1000.
  struct Case {
    int early;
    int rows;
    QStringList dump;
  };
  const Case cases[] = {
      {-100, 6, {"EARLY|-100;-100", "SYSLINE2|2020/01/01|<開始残高>|1A000001|||1000;900", "LATE|-100;800"}},
      {-1000, 6, {"EARLY|-1000;-1000", "SYSLINE2|2020/01/01|<開始残高>|1A000001|||1000;0", "LATE|-100;-100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.early);
    form_->ActualTable->CreateTable();
    const QString early = Store(Line("2019/12/20", "1A000001", "7A000001", c.early));
    const QString late = Store(Line("2020/01/10", "1A000001", "7A000001", -100));
    // Writing the early line moved the start day back to it; a start day set later by hand stays.
    const int row = AccountList->IndexOfKey("1A000001");
    AccountList->Put(row, SetTabField((*AccountList)[row], 6, "2020/01/01"));
    form_->ViewerMake(false);
    grid_.Clear();
    ASSERT_EQ(Read(rtAct, ".31A000001", "1A000001", nk::EncodeDate(2019, 12, 1), nk::EncodeDate(2020, 2, 1)), c.rows);
    QStringList seen;
    for (int r = 1; r <= c.rows; r += 2) {
      const QString key = grid_.Cells(0, r);
      seen << (key == early ? "EARLY|" + grid_.Cells(6, r) : key == late ? "LATE|" + grid_.Cells(6, r) : RowCells(r).join(u'|'));
    }
    EXPECT_EQ(seen, c.dump);
    for (int r = c.rows + 1; r < grid_.RowCount(); ++r) EXPECT_EQ(RowCells(r).join(QString()), QString()) << r;
  }
}

TEST_F(JournalReadTest, DrillDownShowsTheCounterAmountOfAQuantityOnlyLine) {
  TActData move = Line("2024/05/02", "1A500004", "1A500007", 0);
  move.CValue = Currency::FromInt(-7);
  const QString act = Store(move);
  form_->ViewerMake(false);
  Read(rtPop, ".24A100002", "1A500004;1A500007", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1));
  bool seen = false;
  for (int r = 1; r < grid_.RowCount(); ++r)
    if (grid_.Cells(0, r) == act) {
      seen = true;
      EXPECT_EQ(grid_.Cells(4, r), "7");
    }
  EXPECT_TRUE(seen);
}

// A dollar account seen in yen (a calculation account over it) while its rate rises and then falls:
// one valuation line on each day the rate changes, and the last balance is the account's yen value
// on the last day; in the register the valuations fold into the opening line. Opened as its own
// register the account keeps its dollars and shows no valuation.
TEST_F(JournalReadTest, ForeignCurrencyAccountIsValuedDailyAndEndsAtItsBaseValue) {
  StoreRate("US2020/01/01", 100);
  StoreRate("US2020/03/10", 110);
  StoreRate("US2020/03/20", 90);
  TActData spent = Line("2020/03/05", "1A000002", "7A000001", 0);
  spent.AValue = Currency::FromRaw(-102500);  // -10.25 dollars
  const QString out = Store(spent);
  const QString in = Store(Line("2020/03/15", "1A000002", "6A000001", 20));
  form_->ViewerMake(false);
  const TDateTime d1 = nk::EncodeDate(2020, 3, 1), d2 = nk::EncodeDate(2020, 4, 1);
  // 50.25 dollars carried; 60 dollars at the end.
  const Currency last = ToBaseValue("US", "2020/03/31", Currency::FromInt(60));
  ASSERT_EQ(last, Currency::FromInt(5400));

  EXPECT_EQ(Read(rtPop, ".24A100002", "1A000002", d1, d2), 7);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2020/03/01|<繰越残高>|4A100002||5025;5025|",
                                 out + "|2020/03/05|7A000001;0000000;;|1A000002|-10.25|-1025;4000|",
                                 "SYSLINE3|2020/03/10|【為替評価益】|1A000002||400;4400|",
                                 in + "|2020/03/15|6A000001;0000000;;|1A000002|20|2200;6600|",
                                 "SYSLINE3|2020/03/20|【為替評価損】|1A000002||-1200;5400|",
                                 "TOTLINE1||入金の合計|出金の合計|2200|1025|",
                                 "TOTLINE3||評価益の合計|評価損の合計|400|1200|"}));

  EXPECT_EQ(Read(rtAct, ".24A100002", "1A000002", d1, d2), 6);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE1", "2020/03/01", "<繰越残高>", "4A100002", "0;-800", "", "4225;4225"}));
  EXPECT_EQ(grid_.Cells(6, 3), "-1025;3200");
  EXPECT_EQ(grid_.Cells(6, 5), "2200;" + nk::CurrencyText(last));

  EXPECT_EQ(Read(rtPop, ".31A000002", "1A000002", d1, d2), 4);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2020/03/01|<繰越残高>|1A000002||50.25;50.25|",
                                 out + "|2020/03/05|7A000001;0000000;;|1A000002|-10.25|-10.25;40|",
                                 in + "|2020/03/15|6A000001;0000000;;|1A000002|20|20;60|",
                                 "TOTLINE1||入金の合計|出金の合計|20|10.25|"}));
}

// Every cell of a register and of a drill-down list over a carried yen account and a dollar account
// that opens inside the period while its rate changes: memo and group items, a two-currency
// transfer, the folded opening line and the running balances after the fold-in.
TEST_F(JournalReadTest, MixedRegisterCellsStayExactlyAsWritten) {
  StoreRate("US2020/01/01", 100);
  StoreRate("US2020/02/10", 120);
  TActData lunch = Line("2020/01/20", "1A000001", "7A000001", -300);
  lunch.Notes = "昼食";
  lunch.Group = "旅行";
  Store(lunch);
  TActData dollars = Line("2020/02/05", "1A000002", "7A000001", 0);
  dollars.AValue = Currency::FromRaw(-105000);  // -10.5 dollars
  Store(dollars);
  TActData transfer = Line("2020/02/15", "1A000001", "1A000002", -1200, "0000200");
  transfer.CValue = Currency::FromInt(10);
  Store(transfer);
  Store(Line("2020/02/20", "1A000001", "6A000001", 5000));
  form_->ViewerMake(false);
  const TDateTime d1 = nk::EncodeDate(2020, 1, 15), d2 = nk::EncodeDate(2020, 3, 1);

  // The yen account's lunch before the dollar account's start is no line of the dollar account:
  // its opening folds into the carried line.
  EXPECT_EQ(Read(rtAct, ".24A100002", "1A000001;1A000002", d1, d2), 10);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2020/01/15|<繰越残高>|4A100002|5025;795||6820;6820",
                                 "||||||",
                                 "000000010000|2020/01/20|7A000001|1A000001|-300;0|0;0|-300;6520",
                                 "0000000;|;;0|000001;昼食|000001;旅行||7|1",
                                 "000000020000|2020/02/05|7A000001|1A000002|-10.5;0|0;0|-1050;5470",
                                 "0000000;|;;0|;|;||7|2",
                                 "000000030000|2020/02/15|1A000002|1A000001|-1200;10|0;0|0;5470",
                                 "0000200;|;;0|;|;||7|3",
                                 "000000040000|2020/02/20|6A000001|1A000001|5000;0|0;0|5000;10470",
                                 "0000000;|;;0|;|;||6|4"}));
  EXPECT_EQ(Read(rtPop, ".24A100002", "1A000001;1A000002", d1, d2), 9);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2020/01/15|<繰越残高>|4A100002||1000;1000|",
                                 "000000010000|2020/01/20|7A000001;0000000;;|1A000001|-300|-300;700|昼食",
                                 "SYSLINE2|2020/02/01|<開始残高>|1A000002||5025;5725|",
                                 "000000020000|2020/02/05|7A000001;0000000;;|1A000002|-10.5|-1050;4675|",
                                 "SYSLINE3|2020/02/10|【為替評価益】|1A000002||795;5470|",
                                 "000000030000|2020/02/15|1A000002;0000200;;|1A000001|-1200|0;5470|",
                                 "000000040000|2020/02/20|6A000001;0000000;;|1A000001|5000|5000;10470|",
                                 "TOTLINE1||入金の合計|出金の合計|6200|2550|",
                                 "TOTLINE3||評価益の合計|評価損の合計|795|0|"}));
  EXPECT_EQ(Read(rtAct, ".31A000002", "1A000002", d1, d2), 6);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2020/02/01|<開始残高>|1A000002|50.25;0||50.25;50.25",
                                 "||||||",
                                 "000000020000|2020/02/05|7A000001|1A000002|-10.5;0|0;0|-10.5;39.75",
                                 "0000000;|;;0|;|;||7|1",
                                 "000000030000|2020/02/15|1A000001|1A000002|10;-1200|0;0|10;49.75",
                                 "0000200;|;;0|;|;||6|2"}));
}

// Lines before an account's start that take its balance past the range's end: the carried line
// shows the range's end, as every balance after it does, never a figure the opening was taken from.
TEST_F(JournalReadTest, ACarryPastTheRangesEndStaysAtTheEndBeforeTheOpening) {
  // 普通預金 starts 2020/01/01 with 1000.
  Store(Line("2019/11/10", "1A000001", "6A000001", 900000000000000));
  Store(Line("2019/11/20", "1A000001", "6A000001", 900000000000000));
  const int row = AccountList->IndexOfKey("1A000001");
  AccountList->Put(row, SetTabField((*AccountList)[row], 6, "2020/01/01"));
  form_->ViewerMake(false);
  const QString end = nk::CurrencyText(Currency::FromRaw(INT64_MAX));
  const TDateTime d1 = nk::EncodeDate(2019, 12, 1), d2 = nk::EncodeDate(2020, 2, 1);
  EXPECT_EQ(Read(rtAct, ".31A000001", "1A000001", d1, d2), 4);
  EXPECT_EQ(grid_.Cells(6, 1), end + u';' + end);
  EXPECT_EQ(RowCells(3), QStringList({"SYSLINE2", "2020/01/01", "<開始残高>", "1A000001", "", "", "1000;" + end}));
  EXPECT_EQ(Read(rtPop, ".31A000001", "1A000001", d1, d2), 3);
  EXPECT_EQ(grid_.Cells(5, 1), end + u';' + end);
  EXPECT_EQ(grid_.Cells(5, 2), "1000;" + end);
}

// A calculation account over an account whose own balance is past the range when the period
// opens and a card that takes it back: the carried line and the balances after it are the true
// figures, as without those lines, never worked from the account's balance stopped at the range's
// end. The register and its pop-up list alike.
TEST_F(JournalReadTest, ACarryOverAMemberPastTheRangeIsTrue) {
  const TDateTime d1 = nk::EncodeDate(2024, 3, 1), d2 = nk::EncodeDate(2024, 4, 1);
  Store(Line("2024/03/05", "1A000001", "7A000001", -1200));
  form_->ViewerMake(false);
  ASSERT_GT(Read(rtAct, ".24A100001", "1A000001;2A000007", d1, d2), 0);
  const QStringList plain = RowCells(1), plainLast = RowCells(grid_.RowCount() - 1);
  ASSERT_GT(Read(rtPop, ".24A100001", "1A000001;2A000007", d1, d2), 0);
  const QString plainPop = grid_.Cells(5, 1);
  for (const char* date : {"2024/02/10", "2024/02/11"}) Store(Line(date, "1A000001", "6A000001", 500000000000000));
  for (const char* date : {"2024/02/12", "2024/02/13"}) Store(Line(date, "2A000007", "7A000001", -500000000000000));
  form_->ViewerMake(false);
  ASSERT_GT(Read(rtAct, ".24A100001", "1A000001;2A000007", d1, d2), 0);
  EXPECT_EQ(RowCells(1), plain);
  EXPECT_EQ(RowCells(grid_.RowCount() - 1), plainLast);
  ASSERT_GT(Read(rtPop, ".24A100001", "1A000001;2A000007", d1, d2), 0);
  EXPECT_EQ(grid_.Cells(5, 1), plainPop);
}

// A calculation account over a dollar account whose own balance is past the range (2 × 900
// trillion dollars before the period) at a rate below one (0.5 yen, 0.6 from March 20): its carry
// and its rate change are worked from the whole balance, 900 and 180 trillion yen more than
// without those lines, never from the balance stopped at the range's end (which gave 461 and 92
// trillion). The pop-up list's carried row and rate-change row; the register's carried row, which
// holds the change beside a balance truly past the range.
TEST_F(JournalReadTest, AForeignMemberPastTheRangeIsValuedWhole) {
  const TDateTime d1 = nk::EncodeDate(2024, 3, 1), d2 = nk::EncodeDate(2024, 4, 1);
  form_->PutMRate("US", "2015/01/01", 0.5);
  form_->PutMRate("US", "2024/03/20", 0.6);
  Store(Line("2024/03/25", "1A000002", "7A000001", -20));
  const auto read = [&] {
    QStringList got;
    form_->ViewerMake(false);
    if (Read(rtPop, ".24A100002", "1A000001;1A000002", d1, d2) <= 0) return got;
    got << FieldOfRow(grid_, "SYSLINE1", 5, 1) << FieldOfRow(grid_, "SYSLINE3", 5, 1);
    if (Read(rtAct, ".24A100002", "1A000001;1A000002", d1, d2) <= 0) return got;
    got << FieldOfRow(grid_, "SYSLINE1", 4, 2) << FieldOfRow(grid_, "SYSLINE1", 6, 1);
    return got;
  };
  const QStringList plain = read();
  ASSERT_EQ(plain, QStringList({"1025", "5", "5", "1030"}));
  for (const char* date : {"2024/02/10", "2024/02/11"}) Store(Line(date, "1A000002", "6A000001", 900'000'000'000'000));
  EXPECT_EQ(read(), QStringList({"900000000001025", "180000000000005", "180000000000005", "922337203685477.5807"}));
}

// A calculation account over a dollar account whose balance fits but whose yen value does not
// (10 trillion dollars at 150 yen, 1,500 trillion) and a yen account taken 900 trillion below zero:
// the dollar balance is valued whole, so the carried balance, back inside the range, is the true
// figure (600 trillion more than without those lines) in the pop-up list, and a rate change to 151
// moves it by the true 10 trillion; the register's carried row, which holds the change, 610
// trillion more (a figure worked from the dollar value stopped at the range's end would not be).
TEST_F(JournalReadTest, AForeignMemberWhoseValueIsPastTheRangeIsValuedWhole) {
  constexpr int64_t T = 1000000000000LL;
  const TDateTime d1 = nk::EncodeDate(2024, 3, 1), d2 = nk::EncodeDate(2024, 4, 1);
  form_->PutMRate("US", "2015/01/01", 150);
  form_->PutMRate("US", "2024/03/20", 151);
  Store(Line("2024/03/25", "1A000002", "7A000001", -20));
  const auto read = [&] {
    QStringList got;
    form_->ViewerMake(false);
    if (Read(rtPop, ".24A100002", "1A000001;1A000002", d1, d2) <= 0) return got;
    got << FieldOfRow(grid_, "SYSLINE1", 5, 1) << FieldOfRow(grid_, "SYSLINE3", 5, 1);
    if (Read(rtAct, ".24A100002", "1A000001;1A000002", d1, d2) <= 0) return got;
    got << FieldOfRow(grid_, "SYSLINE1", 6, 1);
    return got;
  };
  const QStringList plain = read();
  ASSERT_EQ(plain.size(), 3);
  const auto plus = [](const QString& figure, int64_t added) {
    return nk::CurrencyText((nk::OutsideAmountText(figure) + Currency::FromInt(added)).Within());
  };
  Store(Line("2024/02/10", "1A000002", "6A000001", 10 * T));
  Store(Line("2024/02/11", "1A000001", "7A000001", -900 * T));
  EXPECT_EQ(read(), QStringList({plus(plain[0], 600 * T), plus(plain[1], 10 * T), plus(plain[2], 610 * T)}));
}

// A calculation account over two accounts that start inside the period: the yen account has a line
// before its start (its start day set later by hand), the dollar account has none. The dollar
// opening folds into the first line as ever; the yen opening stands on its own start day, after
// its earlier line, and every balance counts each amount once.
TEST_F(JournalReadTest, OnlyAnOpeningAfterItsAccountsOwnEarlierLinesStandsApart) {
  StoreRate("US2020/01/01", 100);
  Store(Line("2020/01/20", "1A000001", "7A000001", -300));
  TActData dollars = Line("2020/02/05", "1A000002", "7A000001", 0);
  dollars.AValue = Currency::FromRaw(-105000);  // -10.5 dollars
  Store(dollars);
  const int row = AccountList->IndexOfKey("1A000001");
  AccountList->Put(row, SetTabField((*AccountList)[row], 6, "2020/02/10"));
  form_->ViewerMake(false);
  EXPECT_EQ(Read(rtAct, ".24A100002", "1A000001;1A000002", nk::EncodeDate(2020, 1, 15), nk::EncodeDate(2020, 3, 1)), 8);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE1", "2020/01/15", "<繰越残高>", "4A100002", "5025;0", "", "5025;5025"}));
  EXPECT_EQ(grid_.Cells(6, 3), "-300;4725");
  EXPECT_EQ(grid_.Cells(6, 5), "-1050;3675");
  EXPECT_EQ(RowCells(7), QStringList({"SYSLINE2", "2020/02/10", "<開始残高>", "1A000001", "", "", "1000;4675"}));
}

// A calculation account over a yen account and a dollar account with a line dated before its start
// (the start day set later by hand): the dollar line stands on its date and follows the rate from
// there, the opening balance comes once on the start day as a line of its own, and the last balance
// is the two accounts' yen value.
TEST_F(JournalReadTest, AMembersLinesBeforeItsStartFollowTheRateUntilTheOpening) {
  StoreRate("US2020/01/01", 100);
  StoreRate("US2020/01/25", 120);
  const QString lunch = Store(Line("2020/01/20", "1A000001", "7A000001", -300));
  TActData early = Line("2020/01/22", "1A000002", "7A000001", 0);
  early.AValue = Currency::FromInt(-10);  // dollars, before the dollar account's start
  const QString dollars = Store(early);
  const int row = AccountList->IndexOfKey("1A000002");
  AccountList->Put(row, SetTabField((*AccountList)[row], 6, "2020/02/01"));
  form_->ViewerMake(false);
  const TDateTime d1 = nk::EncodeDate(2020, 1, 15), d2 = nk::EncodeDate(2020, 3, 1);
  // 700 yen and 40.25 dollars at 120 at the end.
  const Currency last = (Currency::FromInt(700) + ToBaseValue("US", "2020/02/29", Currency::FromRaw(402500))).Within();
  ASSERT_EQ(last, Currency::FromInt(5530));

  EXPECT_EQ(Read(rtPop, ".24A100002", "1A000001;1A000002", d1, d2), 7);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2020/01/15|<繰越残高>|4A100002||1000;1000|",
                                 lunch + "|2020/01/20|7A000001;0000000;;|1A000001|-300|-300;700|",
                                 dollars + "|2020/01/22|7A000001;0000000;;|1A000002|-10|-1000;-300|",
                                 "SYSLINE3|2020/01/25|【為替評価損】|1A000002||-200;-500|",
                                 "SYSLINE2|2020/02/01|<開始残高>|1A000002||6030;5530|",
                                 "TOTLINE1||入金の合計|出金の合計|0|1300|",
                                 "TOTLINE3||評価益の合計|評価損の合計|0|200|"}));

  // The register folds the valuation into the carried line; the opening has a line of its own.
  EXPECT_EQ(Read(rtAct, ".24A100002", "1A000001;1A000002", d1, d2), 8);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE1", "2020/01/15", "<繰越残高>", "4A100002", "0;-200", "", "800;800"}));
  EXPECT_EQ(grid_.Cells(6, 5), "-1000;-500");
  EXPECT_EQ(RowCells(7), QStringList({"SYSLINE2", "2020/02/01", "<開始残高>", "1A000002", "", "", "6030;" + nk::CurrencyText(last)}));
}

}  // namespace
}  // namespace nktest
