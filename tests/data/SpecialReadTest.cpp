// The narrow journal reads: a loan's lines appended to a register, a trade's lines put in place,
// the line search over a date range, and the Edy grid with its carried balance.
#include "tests/data/JournalFixture.h"
#include "tests/data/TradeFixture.h"

#include "data/AccInfo.h"
#include "data/CatalogueTrees.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

const QString kSpecialCash = QStringLiteral("1A000001");    // 普通預金, yen, opening 1000 on 2020/01/01
const QString kSpecialDollar = QStringLiteral("1A000002");  // ドル預金
const QString kSpecialLoan = QStringLiteral("2A000008");
const QString kSpecialFood = QStringLiteral("7A000001");
const QString kSpecialPay = QStringLiteral("6A000001");

// Works on a register grid in which a journal line takes two rows below the title: key, date,
// category, account and amounts in the first, details and the line number in the second.
class SpecialReadTest : public JournalTest {
 protected:
  // Stores a line under a chosen actual number, as the loan and trade writers do.
  void Put(const QString& actNo, const TActData& l) {
    nk::OpenedTable open(*form_->ActualTable, 1);
    // The stored key is date, order within the day and actual number, so the order has to be
    // fetched for the line's own date before the key can be put together.
    const QString order = form_->GetNewJOrder(l.JDate);
    TActualTable& a = *form_->ActualTable;
    a.Append();
    a.SetJKey(l.JDate + order + actNo);
    a.SetJAccNo(l.AccNo);
    a.SetJCatNo(l.CatNo);
    a.SetJActType(l.ActType);
    a.SetJPayDate(l.PayDate);
    a.SetJAValue(l.AValue);
    a.SetJCValue(l.CValue);
    a.Post();
  }
  // ActualExist also moves the table to the line it finds, and Delete then removes the current
  // line; the lookup is therefore needed even where the line is known to be there.
  void Delete(const QString& actNo) {
    nk::OpenedTable open(*form_->ActualTable, 2);
    ASSERT_TRUE(form_->ActualExist(actNo));
    form_->ActualTable->Delete();
  }
  // A register of the cash account for May 2024: title row, the given stored lines, an empty line.
  void Register(const QStringList& keys) {
    grid_.SetFixedRows(0);
    grid_.SetRowCount(1);
    int row = 1;
    for (const QString& k : keys) {
      // The amount "-1;0" and the food category are fillers. A line that the read under test
      // rewrites can be told from one it left alone by its date and amount. The number in the last
      // cell follows from the row: row 1 gives 1, row 3 gives 2.
      ActGridSetLine(&grid_, row, k, "2024/05/01", kSpecialFood, kSpecialCash, "-1;0", "", "RECALC", "0000000;", "", ";", ";", "",
                     "", QString::number((row + 1) / 2));
      row += 2;
    }
    // At this point row is one past the last line, which is also the row count: two lines give 5.
    // The empty line added next carries the key 000000000000 and takes two rows more.
    grid_.SetRowCount(row);
    ActGridAddLine(&grid_, obj_);
  }
  // The key cells of the register lines, in grid order.
  QStringList GridKeys() {
    // The bound asks for both rows of a line, so a grid of the title row alone gives an empty
    // list.
    QStringList keys;
    for (int r = 1; r + 1 < grid_.RowCount(); r += 2) keys << grid_.Cells(0, r);
    return keys;
  }
  QStringList RowCells(int row, int cols = 7) {
    QStringList cells;
    for (int c = 0; c < cols; ++c) cells << grid_.Cells(c, row);
    return cells;
  }
  // The register shown is that of the cash account, with 1 May and 1 June 2024 as the bounds of
  // its period.
  TObjRec obj_{".31A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), "1A000001"};
  TFileGrid grid_;
};

// ---- loan lines ----

TEST_F(SpecialReadTest, LoanLinesReplaceTheEmptyLineAndAnEmptyLineFollows) {
  const QString other = Store(Line("2024/05/01", kSpecialCash, kSpecialFood, -5));
  // The first eight digits of the actual number are the loan, the last four the line within it.
  // Reading loan 00000050 therefore takes 0000 to 0002 and leaves out 000000510000.
  Put("000000500000", Line("2024/05/03", kSpecialLoan, kSpecialCash, -3000, "1000000"));
  Put("000000500001", Line("2024/05/20", kSpecialCash, kSpecialLoan, -100, "2000000"));
  Put("000000500002", Line("2024/05/20", kSpecialCash, kSpecialFood, -7, "3000000"));
  Put("000000510000", Line("2024/05/04", kSpecialLoan, kSpecialCash, -9, "1000000"));  // another loan
  Register({other});
  ASSERT_EQ(grid_.RowCount(), 5);

  form_->ActualLoanRead(&grid_, obj_, "00000050");
  EXPECT_EQ(GridKeys(), (QStringList{other, "000000500000", "000000500001", "000000500002", "000000000000"}));
  // Category comes before account in the grid: the line was stored with the loan as account and
  // cash as category, so cash stands in cell 2 and the loan in cell 3. "RECALC" stands where a
  // balance would be.
  EXPECT_EQ(RowCells(3), (QStringList{"000000500000", "2024/05/03", kSpecialCash, kSpecialLoan, "-3000;0", "", "RECALC"}));
  EXPECT_EQ(RowCells(4), (QStringList{"1000000;", "", ";", ";", "", "7", "2"}));
  EXPECT_EQ(grid_.Cells(6, 8), "4");  // numbering goes on from the line above
  // One title row and five lines of two rows: the earlier line, three loan lines and the new empty
  // line.
  EXPECT_EQ(grid_.RowCount(), 11);

  form_->ActualLoanRead(&grid_, obj_, "00000000");  // no loan: nothing happens
  EXPECT_EQ(grid_.RowCount(), 11);
}

// There is no empty line to replace here, so the loan line goes directly below the title and the
// numbering starts at 1.
TEST_F(SpecialReadTest, LoanLinesIntoAGridOfTheTitleRowAlone) {
  Put("000000500000", Line("2024/05/03", kSpecialLoan, kSpecialCash, -3000, "1000000"));
  grid_.SetRowCount(1);
  form_->ActualLoanRead(&grid_, obj_, "00000050");
  EXPECT_EQ(GridKeys(), (QStringList{"000000500000", "000000000000"}));
  EXPECT_EQ(grid_.Cells(6, 2), "1");
}

// ---- trade lines ----

TEST_F(SpecialReadTest, TradeLinesAreRewrittenInsertedAndDroppedInPlace) {
  // The three sub-numbers share the trade number 00000060. The read has to bring the register into
  // line with the journal: missing sub-lines are inserted next to their siblings, vanished ones
  // dropped, and lines of other transactions keep their place.
  const QString before = Store(Line("2024/05/01", kSpecialCash, kSpecialFood, -1));
  const QString after = Store(Line("2024/05/09", kSpecialCash, kSpecialFood, -2));
  const QString t0 = "000000600000", t1 = "000000600001", t2 = "000000600002";
  struct Case {
    const char* name;
    QStringList journal;   // sub-lines of the trade stored now
    QStringList shown;     // register before the read
    QStringList expected;  // register after it
    int result;            // first row of the trade's last line
  };
  // The result is a row, not a count: with before in row 1 and t0 in row 3, an added t1 starts at
  // row 5. When only t0 is left at the top, the result is 1.
  const Case cases[] = {
      {"new trade after the last stored line", {t0, t1}, {before}, {before, t0, t1, "000000000000"}, 5},
      {"new trade on an empty register", {t0, t1}, {}, {t0, t1, "000000000000"}, 3},
      {"fee line added", {t0, t1}, {before, t0, after}, {before, t0, t1, after, "000000000000"}, 5},
      {"fee line removed", {t0, t2}, {before, t0, t1, t2, after}, {before, t0, t2, after, "000000000000"}, 5},
      {"last line removed", {t0}, {t0, t1, after}, {t0, after, "000000000000"}, 1},
      {"lines rewritten in place", {t0, t1}, {t0, before, t1}, {t0, before, t1, "000000000000"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal lives on through the loop, so the sub-lines of the previous case are deleted
    // before this case stores its own.
    for (const QString& k : {t0, t1, t2}) {
      nk::OpenedTable open(*form_->ActualTable, 2);
      if (form_->ActualExist(k)) form_->ActualTable->Delete();
    }
    // The last digit of the number goes into the amount: t1 is stored with -11 and must show as
    // "-11;0" below. This proves that a line got its own values and not those of a sibling.
    for (const QString& k : c.journal) Put(k, Line("2024/05/05", kSpecialCash, kSpecialFood, -10 - k.right(1).toInt(), "0001000"));
    Register(c.shown);
    EXPECT_EQ(form_->ActualTradeRead(obj_, &grid_, "000000600000"), c.result);
    EXPECT_EQ(GridKeys(), c.expected);
    for (int r = 1; r + 1 < grid_.RowCount(); r += 2)
      if (grid_.Cells(0, r).startsWith("00000060")) {
        EXPECT_EQ(grid_.Cells(1, r), "2024/05/05");
        EXPECT_EQ(grid_.Cells(4, r), QString("-1%1;0").arg(grid_.Cells(0, r).right(1)));
        EXPECT_EQ(grid_.Cells(6, r), "RECALC");
      }
  }
}

// Sub-number 0004 is in the journal but is not picked up, so the result is row 1, the row of 0000.
// The zero number returns -1 and leaves the grid as it was.
TEST_F(SpecialReadTest, TradeReadSkipsUnknownSubNumbersAndRefusesAZeroNumber) {
  Put("000000600000", Line("2024/05/05", kSpecialCash, kSpecialFood, -10, "0001000"));
  Put("000000600004", Line("2024/05/05", kSpecialCash, kSpecialFood, -14, "0002000"));
  Register({});
  EXPECT_EQ(form_->ActualTradeRead(obj_, &grid_, "000000600000"), 1);
  EXPECT_EQ(GridKeys(), (QStringList{"000000600000", "000000000000"}));
  EXPECT_EQ(form_->ActualTradeRead(obj_, &grid_, "000000000000"), -1);
  EXPECT_EQ(GridKeys(), (QStringList{"000000600000", "000000000000"}));
}

// A brand move is shown from the side of the register that reads it.
class TradeMoveReadTest : public TradeFixture {};

// The move is stored once and read from two registers. In the receiving one the holding there is
// the account and 1A500004 the category; in the other the two change places.
TEST_F(TradeMoveReadTest, ReceivingRegisterShowsItsOwnHoldingAsTheAccount) {
  TTradeData move = Trade("2024/05/01", ttMove, "10001", 30, 0);
  move.CatNo = kDeposit2;
  Write("000000010000", move);
  QString toRow;
  GetTradeAccNo(kDeposit2, "10001", ttNone, toRow);
  // Without this check an empty code would go on to serve as register and as expected value in the
  // loop.
  ASSERT_FALSE(toRow.isEmpty());
  for (const auto& [code, acc, cat] : {std::tuple{toRow, toRow, QStringLiteral("1A500004")},
                                       std::tuple{QStringLiteral("1A500004"), QStringLiteral("1A500004"), toRow}}) {
    SCOPED_TRACE(acc.toStdString());
    TFileGrid grid;
    grid.SetRowCount(1);
    const TObjRec obj{".3" + code, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), code};
    EXPECT_EQ(form_->ActualTradeRead(obj, &grid, "000000010000"), 1);
    EXPECT_EQ(grid.Cells(0, 1), "000000010000");
    EXPECT_EQ(grid.Cells(3, 1), acc);
    EXPECT_EQ(grid.Cells(2, 1), cat);
    EXPECT_EQ(GetSemicolonField(grid.Cells(1, 2), 1), "10001");  // the brand joined from the trade
  }
}

// ---- search ----

TEST_F(SpecialReadTest, SearchIncludesBothEndDaysAndTotalsInTheBaseCurrency) {
  // Lines lie one day before, on, between and one day after the two ends of the range, so a bound
  // that is off by a day changes the count. An expense is matched by its size: -200 falls within 1
  // to 1000.
  Store(Line("2024/05/01", kSpecialCash, kSpecialFood, -100));
  const QString a = Store(Line("2024/05/02", kSpecialCash, kSpecialFood, -200));
  const QString b = Store(Line("2024/05/03", kSpecialDollar, kSpecialFood, -10));
  Store(Line("2024/05/03", kSpecialCash, kSpecialPay, 5000));  // an income: outside the amount range
  const QString c = Store(Line("2024/05/04", kSpecialCash, kSpecialFood, -300));
  Store(Line("2024/05/05", kSpecialCash, kSpecialFood, -400));
  // A rate dated 1 May also serves the dollar line of 3 May.
  form_->PutMRate("US", "2024/05/01", 150.0);

  TSearchInfo s;
  s.Date1 = nk::EncodeDate(2024, 5, 2);
  s.Date2 = nk::EncodeDate(2024, 5, 4);
  s.Value1 = Currency::FromInt(1);
  s.Value2 = Currency::FromInt(1000);
  s.ActCheck = -1;
  grid_.SetRowCount(40);  // a longer grid from an earlier search is cut back
  EXPECT_EQ(form_->ActualSearchRead(&grid_, s), 3);
  EXPECT_EQ(grid_.RowCount(), 7);
  EXPECT_EQ(grid_.FixedRows(), 1);
  EXPECT_EQ(GridKeys(), (QStringList{a, b, c}));
  // The second half of the last cell is the running total in yen: -200, then -10 dollars at 150
  // makes -1700, and the -300 of the next line makes -2000.
  EXPECT_EQ(RowCells(3), (QStringList{b, "2024/05/03", kSpecialFood, kSpecialDollar, "-10;0", "0;0", "-10;-1700"}));
  EXPECT_EQ(RowCells(4), (QStringList{"0000000;", ";;0", ";", ";", "", "7", "2"}));
  EXPECT_EQ(grid_.Cells(6, 5), "-300;-2000");

  s.Date1 = s.Date2 = nk::EncodeDate(2024, 5, 3);  // one day
  EXPECT_EQ(form_->ActualSearchRead(&grid_, s), 1);
  EXPECT_EQ(GridKeys(), (QStringList{b}));

  s.Date1 = s.Date2 = nk::EncodeDate(2024, 6, 1);  // no line
  // An empty result still clears the lines of the previous search, leaving the title row.
  EXPECT_EQ(form_->ActualSearchRead(&grid_, s), 0);
  EXPECT_EQ(grid_.RowCount(), 1);
}

// The transfer is stored with the dollar account first, -5 against 750 yen. Asked for by the cash
// account, it is turned round: cash becomes the account, the amounts read "750;-5", and the total
// counts the 750 yen.
TEST_F(SpecialReadTest, SearchListsATransferFromTheAccountAskedFor) {
  TActData move = Line("2024/05/02", kSpecialDollar, kSpecialCash, -5, "0000200");
  move.CValue = Currency::FromInt(750);
  const QString m = Store(move);
  form_->PutMRate("US", "2024/05/01", 150.0);
  TSearchInfo s;
  s.Date1 = nk::EncodeDate(2024, 5, 1);
  s.Date2 = nk::EncodeDate(2024, 5, 31);
  s.Value1 = Currency::FromInt(0);
  s.Value2 = Currency::FromInt(100000);
  s.AccStr = kSpecialCash;
  s.ActCheck = -1;
  ASSERT_EQ(form_->ActualSearchRead(&grid_, s), 1);
  EXPECT_EQ(RowCells(1), (QStringList{m, "2024/05/02", kSpecialDollar, kSpecialCash, "750;-5", "0;0", "750;750"}));
}

// ---- Edy ----

class EdyReadTest : public SpecialReadTest {
 protected:
  // The Edy grid uses one row per line and ten columns, unlike the paired rows of the register.
  // The read also sets date_, the day the carry is dated, and carry_, the balance before the first
  // line shown.
  Integer Read(const QString& first) {
    grid_.SetColCount(10);
    return form_->ActualEdyRead(&grid_, kSpecialCash, first, date_, carry_);
  }
  TDateTime date_ = 0;
  Currency carry_;
};

TEST_F(EdyReadTest, FewLinesCarryFromTheMonthOfTheAccountsFirstLine) {
  const QString food = Store(Line("2024/03/10", kSpecialCash, kSpecialFood, -100));
  const QString pay = Store(Line("2024/04/05", kSpecialCash, kSpecialPay, 500));
  // The money reaches the cash account as the second side of a dollar transfer, so the Edy grid
  // must take the 300 from CValue and not the -2 from AValue.
  TActData in = Line("2024/04/07", kSpecialDollar, kSpecialCash, -2, "0000200");
  in.CValue = Currency::FromInt(300);
  const QString move = Store(in);
  Store(Line("2024/04/08", kSpecialDollar, kSpecialFood, -1));  // not on the account
  form_->ViewerMake(false);

  // The result counts the carry row as well: one carry and three lines. The cursor ends on the
  // last of them.
  EXPECT_EQ(Read("2024/05/01"), 4);
  EXPECT_EQ(date_, nk::EncodeDate(2024, 3, 1));
  EXPECT_EQ(carry_, Currency::FromInt(1000));
  EXPECT_EQ(grid_.RowCount(), 5);
  EXPECT_EQ(grid_.Row(), 4);
  EXPECT_EQ(RowCells(1, 10), (QStringList{"000000000000", "2024/03/01", "<繰越残高>", "", "", "1000", "", "", "", ""}));
  // Money in stands in cell 3, money out in cell 4 without its sign, and the balance in cell 5:
  // 1000 - 100 = 900, + 500 = 1400, + 300 = 1700.
  EXPECT_EQ(RowCells(2, 10), (QStringList{food, "2024/03/10", kSpecialFood, "", "100", "900", ";", ";", "0", "0000000"}));
  EXPECT_EQ(RowCells(3, 10).mid(0, 6), (QStringList{pay, "2024/04/05", kSpecialPay, "500", "", "1400"}));
  // The transfer is shown from the Edy account's side: money coming in.
  EXPECT_EQ(RowCells(4, 10).mid(0, 6), (QStringList{move, "2024/04/07", kSpecialDollar, "300", "", "1700"}));
}

TEST_F(EdyReadTest, CarryStartsAtTheMonthOfTheFifthLineBackAndHoldsTheEarlierLines) {
  for (const char* d : {"2023/11/15", "2023/12/15", "2024/01/15", "2024/02/15", "2024/03/15", "2024/04/15"})
    Store(Line(d, kSpecialCash, kSpecialFood, -10));
  Store(Line("2024/05/02", kSpecialCash, kSpecialFood, -10));
  form_->ViewerMake(false);
  // From the first line on or after the first Edy date backwards: 05/02, 04/15, 03/15, 02/15, 01/15.
  EXPECT_EQ(Read("2024/04/20"), 6);
  EXPECT_EQ(date_, nk::EncodeDate(2024, 1, 1));
  // The lines of November and December 2023 lie before the start and are held in the carry: 1000 -
  // 10 - 10 = 980. Five lines of -10 follow, which brings row 6 to 930.
  EXPECT_EQ(carry_, Currency::FromInt(980));
  EXPECT_EQ(grid_.Cells(1, 2), "2024/01/15");
  EXPECT_EQ(grid_.Cells(5, 6), "930");
}

// With neither lines nor a first Edy date, the carry is dated the account's opening day and holds
// its opening balance of 1000.
TEST_F(EdyReadTest, AccountWithoutLinesShowsOnlyItsCarry) {
  form_->ViewerMake(false);
  EXPECT_EQ(Read(""), 1);
  EXPECT_EQ(date_, nk::EncodeDate(2020, 1, 1));
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(grid_.Row(), 1);
  EXPECT_EQ(grid_.Cells(5, 1), "1000");
}

}  // namespace
}  // namespace nktest
