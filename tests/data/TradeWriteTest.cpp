// Writing and deleting trades: what the TRADE record keeps by trade type, the trade and cost
// lines, the move's companion record, and the viewer totals and journal lines compared with a
// rebuild of the same data.
#include "tests/common/DayLines.h"
#include "tests/data/TradeFixture.h"

#include "data/CatalogueTrees.h"
#include "data/LineRecords.h"
#include "data/LineOrders.h"
#include "data/Notes.h"
#include "platform/Exception.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

using TradeWriteTest = TradeFixture;
using TradeWriteFullDayTest = TradeFixture;

// Drives trades through the form's write, read, delete and repair calls, then compares the stored
// TRADE records, journal lines and viewer totals as text. A number such as this one is an
// eight-digit main number plus a four-digit sub-number: 0000 is the trade line, and 0001 to 0003
// are its cost lines. Writing the same number again replaces the trade, so many tests write twice
// and look for leftovers. Later tests rebuild the totals and lines from the stored records, and
// fill a day up to its last order.
const QString kNo = QStringLiteral("000000010000");

// Each row gives the input, the four figures the record keeps and the one line booked. Figures
// that a type or currency pair does not use are passed in on purpose and must be dropped. The fund
// buy gets an amount of 999, yet stores 0 and books 10 x 12.345 = 123.45, because price and
// account share a currency. The yen stock has to keep its 1000, which the yen price cannot give.
TEST_F(TradeWriteTest, RecordAndTradeLineByType) {
  // The dollar account holds the yen stock 10001 (currencies differ) and the dollar fund 20001.
  struct Case {
    TTRType type;
    const char* brand;
    double count, price;
    int64_t iValue, bValue;
    const char* amounts;  // quantity price RIValue RBValue as stored
    const char* line;     // sub-number AccNo CatNo ActType AValue CValue
  } cases[] = {
      {ttBuy, "20001", 10, 12.345, 999, 0, "10 12.345 0 0", "0000 1A400003 1A500007 0001000 -123.45 10"},
      {ttBuy, "10001", 100, 1500, 1000, 0, "100 1500 1000 0", "0000 1A400003 1A500004 0001000 -1000 100"},
      {ttSell, "20001", 4, 10, 0, 0, "4 10 0 0", "0000 1A400003 1A500007 0001000 40 -4"},
      {ttDiv, "10001", 0, 0, 50, 7000, "0 0 50 7000", "0000 1A400003 6A920000 0001000 50 0"},
      {ttInt, "20001", 5, 3, 20, 99, "0 0 20 0", "0000 1A400003 6A910000 0001000 20 0"},
      {ttExpend, "20001", 0, 0, 8, 0, "0 0 8 0", "0000 1A400003 7A990000 0001000 -8 0"},
      {ttSplit, "10001", 100, 7, 5, 0, "100 0 0 0", "0000 1A400003 1A500004 0001000 0 100"},
      {ttDec, "10001", 2.5, 0, 0, 0, "2.5 0 0 0", "0000 1A400003 1A500004 0001000 0 -2.5"},
      {ttReinv, "20001", 1, 9.999, 0, 0, "1 9.999 0 0", "0000 1A400003 1A500007 0001000 -10 1"},
  };
  for (const Case& c : cases) {
    // Every case writes under the same number, so without a fresh fixture it would rewrite the
    // previous case's trade.
    SetUp();
    TTradeData d = Trade("2024/05/01", c.type, c.brand, c.count, c.price, c.iValue);
    d.BValue = Currency::FromInt(c.bValue);
    Write(kNo, d);
    const QStringList records = Records();
    ASSERT_EQ(records.size(), 1) << c.line;
    QString posKey;
    GetTradeBrandKey(c.brand, c.type, posKey);
    // The expected text is key without number, number, type code, account, counter account,
    // position number, the four amounts and the three costs. The empty position number leaves two
    // spaces in a row.
    EXPECT_EQ(records[0], QStringList({posKey + "2024/05/01", kNo, TRTypeToCode(c.type), kDeposit, "00000000", "",
                                       c.amounts, "0 0 0"})
                              .join(' '));
    // Comparing the whole list also proves that zero costs add no lines.
    EXPECT_EQ(Lines("00000001"), QStringList({c.line}));
  }
}

TEST_F(TradeWriteTest, SameCurrencyBuyReadsBackItsRoundedAmount) {
  Write(kNo, Trade("2024/05/01", ttBuy, "20001", 3, 0.3333));
  TTradeData back;
  form_->TradeRead(kNo, back);
  EXPECT_EQ(back.IValue, Currency::FromDouble(1.00));  // 0.9999 at two decimals
  // With one currency on both sides, the brand-side amount is the same figure as the account-side
  // one.
  EXPECT_EQ(back.BValue, back.IValue);
  EXPECT_EQ(back.BCount, 3);
  // The unknown number is read into the structure already filled above, so the read has to clear
  // the old values and not merely leave them alone.
  form_->TradeRead("000000990000", back);
  EXPECT_EQ(back.TRType, ttNone);
  EXPECT_TRUE(back.AccNo.isEmpty() && back.RDate.isEmpty() && back.IValue.IsZero() && back.BCount == 0);
}

TEST_F(TradeWriteTest, CostLinesFollowTheCostsAndAZeroCostDeletesItsLine) {
  TTradeData d = Trade("2024/05/01", ttBuy, "10001", 100, 1500, 1000);
  d.ICost1 = Currency::FromInt(10);
  d.ICost2 = Currency::FromInt(2);
  d.ICost3 = Currency::FromInt(1);
  Write(kNo, d);
  EXPECT_EQ(Lines("00000001"), QStringList({"0000 1A400003 1A500004 0001000 -1000 100",
                                            "0001 1A400003 7A910000 0002000 -10 0",
                                            "0002 1A400003 7A920000 0002000 -2 0",
                                            "0003 1A400003 7A930000 0002000 -1 0"}));
  // Costs one and three go while cost two stays. Its line keeps sub-number 0002, since the
  // sub-number says which cost it is and is not a running count.
  d.ICost1 = Currency();
  d.ICost3 = Currency();
  Write(kNo, d);
  EXPECT_EQ(Lines("00000001"), QStringList({"0000 1A400003 1A500004 0001000 -1000 100",
                                            "0002 1A400003 7A920000 0002000 -2 0"}));
  // A reinvested distribution books its cost on the holding.
  TTradeData r = Trade("2024/05/02", ttReDis, "20001", 2, 0);
  r.ICost1 = Currency::FromInt(4);
  // The cost line has the holding as its account and carries the 4 in its second figure, leaving
  // the money amount at 0.
  Write("000000020000", r);
  EXPECT_EQ(Lines("00000002"), QStringList({"0000 1A400003 1A500007 0001000 0 2",
                                            "0001 1A500007 7A910000 0002000 0 4"}));
}

TEST_F(TradeWriteTest, MoveKeepsItsCompanionUntilTheTypeChanges) {
  TTradeData move = Trade("2024/05/01", ttMove, "10001", 30, 0);
  move.CatNo = kDeposit2;
  move.Notes = QStringLiteral("移管");
  Write(kNo, move);
  const QStringList records = Records();
  // A move is stored as two records under one number. The companion has the ttMoveDec key and code
  // 91, with the two accounts swapped.
  ASSERT_EQ(records.size(), 2);
  QString decKey;
  GetTradeBrandKey("10001", ttMoveDec, decKey);
  EXPECT_TRUE(records[0].startsWith("110001"));
  EXPECT_EQ(records[1], QStringList({decKey + "2024/05/01", kNo, "91", kDeposit2, kDeposit, "", "30", "0", "0", "0",
                                     "0 0 0"})
                            .join(' '));
  // The move goes from the dollar account's holding to a holding row added to the second account.
  QString toRow;
  // The second account had no row for this brand, so its code is looked up after the write and not
  // fixed in the test.
  GetTradeAccNo(kDeposit2, "10001", ttNone, toRow);
  ASSERT_FALSE(toRow.isEmpty());
  // One line covers both records, running from holding to holding with 30 and -30. The companion
  // books no line of its own.
  EXPECT_EQ(Lines("00000001"), QStringList({"0000 1A500004 " + toRow + " 0001000 30 -30"}));

  Write(kNo, move);  // written again: still one companion
  EXPECT_EQ(Records().size(), 2);
  TTradeData buy = move;
  // Turning the move into a buy under the same number must remove the companion, or the second
  // account would keep a record of a move that no longer exists.
  buy.TRType = ttBuy;
  buy.CatNo = "00000000";
  buy.BBRate = 10;
  Write(kNo, buy);
  ASSERT_EQ(Records().size(), 1);
  EXPECT_TRUE(Records()[0].startsWith("110001"));
}

// The repairs that add a missing move companion store its memo and group under the move's own
// numbers: entries the user hid stay hidden, and no entry is added.
TEST_F(TradeWriteTest, RepairedCompanionLeavesAHiddenMemoHidden) {
  // Both repair routines have to pass the same check, so the body runs once for each.
  for (bool remake : {false, true}) {
    SCOPED_TRACE(remake ? "TradeRemake" : "TradeMoveDecCheck");
    form_->TradeTable->EmptyTable();
    form_->ActualTable->EmptyTable();
    form_->NotesTable->EmptyTable();
    // The notes index is reset together with the emptied table, so that the second pass does not
    // meet entries of the first.
    nk::NotesIndexReset();
    TTradeData move = Trade("2024/05/01", ttMove, "10001", 30, 0);
    move.CatNo = kDeposit2;
    move.Notes = QStringLiteral("移管");
    move.Group = QStringLiteral("株");
    Write(kNo, move);
    QStringList hidden;
    {
      TNotesTable& n = *form_->NotesTable;
      nk::OpenedTable open(n, 2);
      for (n.First(); !n.Eof(); n.Next()) {
        n.Edit();
        // Type 1 is the hidden state. The expected text is built here with that type, and the last
        // check compares it after the repair.
        n.SetNType(1);
        n.Post();
        hidden << n.NKey().mid(14) + ":1";
      }
    }
    ASSERT_EQ(hidden.size(), 2);
    {
      TTradeTable& t = *form_->TradeTable;
      nk::OpenedTable open(t, 2);
      // In this order the records are found by trade number. The move and its companion share one,
      // so Find stops at the move and Next reaches the companion, which the code 91 confirms
      // before the delete.
      t.Find(kNo);
      ASSERT_TRUE(t.Next());
      ASSERT_EQ(t.RTrade(), "91");
      t.Delete();
    }
    ASSERT_EQ(Records().size(), 1);
    if (remake) form_->TradeRemake();
    else form_->TradeMoveDecCheck();
    EXPECT_EQ(Records().size(), 2);
    QStringList entries;
    {
      TNotesTable& n = *form_->NotesTable;
      nk::OpenedTable open(n, 2);
      for (n.First(); !n.Eof(); n.Next()) entries << n.NKey().mid(14) + ":" + QString::number(n.NType());
    }
    // Comparing the full lists catches both an entry made visible again and an extra one added for
    // the companion.
    EXPECT_EQ(entries, hidden);
  }
}

// Writing a trade that lacks a required field acts as a delete. Each case first stores a valid
// trade with one cost, then spoils a single field and writes it again under the same number.
TEST_F(TradeWriteTest, InvalidTradeDataDeletesTheStoredTrade) {
  struct Case {
    const char* what;
    void (*spoil)(TTradeData&);
  } cases[] = {
      {"no date", [](TTradeData& d) { d.RDate.clear(); }},
      {"short date", [](TTradeData& d) { d.RDate = "2024/5/01"; }},
      {"zero date", [](TTradeData& d) { d.RDate = "0000000000"; }},
      {"no account", [](TTradeData& d) { d.AccNo = "00000000"; }},
      {"no brand", [](TTradeData& d) { d.Brand.clear(); }},
      {"no type", [](TTradeData& d) { d.TRType = ttNone; }},
  };
  for (const Case& c : cases) {
    SetUp();
    TTradeData d = Trade("2024/05/01", ttBuy, "10001", 100, 1500, 1000);
    d.ICost1 = Currency::FromInt(10);
    Write(kNo, d);
    // Trade line and cost line must both exist first, otherwise the empty lists below would prove
    // nothing about the cost line.
    ASSERT_EQ(Lines().size(), 2) << c.what;
    c.spoil(d);
    Write(kNo, d);
    EXPECT_TRUE(Lines().isEmpty()) << c.what;
    EXPECT_TRUE(Records().isEmpty()) << c.what;
    EXPECT_TRUE(Viewer().isEmpty()) << c.what;
  }
}

TEST_F(TradeWriteTest, ClosingTradesSettleTheWholePositionInTheirLines) {
  // A credit buy of 300 at 3.33333 (999.999 -> 1000.00) closed by three sell-backs of 100.
  Write("000000010000", Trade("2024/05/01", ttCreBuy, "20001", 300, 3.33333));
  for (const char* no : {"000000020000", "000000030000", "000000040000"}) {
    TTradeData back = Trade("2024/05/10", ttSellBack, "20001", 100, 4);
    back.RActNo = "000000010000";
    Write(no, back);
  }
  nk::WideSum settled;
  for (const char* main : {"00000002", "00000003", "00000004"}) {
    const QStringList line = Lines(main).value(0).split(' ');
    ASSERT_EQ(line.size(), 6) << main;
    // The fifth field is the booked money: proceeds of 100 x 4 = 400 less the settled share.
    // Subtracting it from 400 gives the share back, and the three shares must add up to the full
    // 1000 with no rounding loss.
    settled += Currency::FromInt(400) - Currency::FromDouble(ParseFloat(line[4]));
  }
  EXPECT_EQ(settled, nk::WideSum(Currency::FromInt(1000)));
  // A buy-back settles negatively; without a position it books its amount as it is.
  Write("000000050000", Trade("2024/05/01", ttCreSell, "20001", 10, 5));
  TTradeData buyBack = Trade("2024/05/11", ttBuyBack, "20001", 10, 4);
  buyBack.RActNo = "000000050000";
  Write("000000060000", buyBack);
  EXPECT_EQ(Lines("00000006").value(0).split(' ').value(4), "10");  // -40 - (-50)
  // Clearing the position number removes the settlement, so the rewritten line shows the plain 10
  // x 4 = 40 where it showed 10 before.
  buyBack.RActNo.clear();
  Write("000000060000", buyBack);
  EXPECT_EQ(Lines("00000006").value(0).split(' ').value(4), "40");
}

TEST_F(TradeWriteTest, ACheckMarkAndTheLineOrderSurviveARewrite) {
  Write(kNo, Trade("2024/05/01", ttBuy, "10001", 100, 1500, 1000));
  // An unrelated line takes the day's second order, so a rewrite that deleted and appended the
  // trade line would show up as a changed order.
  Store(Line("2024/05/01", "1A000001", "7A000001", -5));
  {
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    ASSERT_TRUE(form_->ActualExist(kNo));
    a.Edit();
    // The mark is the 3 in the second place. It is set directly on the stored line, as the trade
    // data does not carry it.
    a.SetJActType("0301000");
    a.Post();
  }
  Write(kNo, Trade("2024/05/01", ttBuy, "10001", 100, 1600, 1100));
  // A line key is the date, a four-digit order within the day and the line number. The rewrite
  // keeps order 0001 although price and amount changed.
  EXPECT_EQ(Keys(), QStringList({"2024/05/010001" + kNo, "2024/05/010002000000020000"}));
  EXPECT_EQ(Lines("00000001"), QStringList({"0000 1A400003 1A500004 0301000 -1100 100"}));
  // On another day the old order means nothing, so the line takes the first order there.
  Write(kNo, Trade("2024/05/03", ttBuy, "10001", 100, 1600, 1100));
  EXPECT_EQ(Keys().last(), "2024/05/030001" + kNo);
}

TEST_F(TradeWriteTest, ViewerTotalsAndLinesEqualARebuild) {
  // The opening balances of the catalogue as stored (the trades below store the list too).
  form_->AccountWrite();
  form_->ViewerMake(false);
  TTradeData a = Trade("2024/04/01", ttBuy, "10001", 100, 1500, 1000);
  a.ICost1 = Currency::FromInt(10);
  a.ICost2 = Currency::FromInt(2);
  a.Notes = QStringLiteral("買い");
  a.Group = QStringLiteral("株");
  Write("000000010000", a);
  Write("000000020000", Trade("2024/04/02", ttBuy, "20001", 10, 12.5));
  // The rewrite has to take the old figures out of April and post the new ones in March. It also
  // drops one cost and changes another, so each line's old amount must be reversed exactly.
  a.RDate = "2024/03/15";  // moved back a month, fee gone, tax changed
  a.ICost1 = Currency();
  a.ICost2 = Currency::FromInt(3);
  Write("000000010000", a);
  TTradeData div = Trade("2024/04/05", ttDiv, "10001", 0, 0, 30);
  div.BValue = Currency::FromInt(4000);
  Write("000000030000", div);
  TTradeData move = Trade("2024/04/06", ttMove, "10001", 40, 0);
  move.CatNo = kDeposit2;
  Write("000000040000", move);
  Write("000000050000", Trade("2024/04/07", ttCreBuy, "20001", 300, 3.33333));
  // Two closings of 150 use up the position of 300, so the second one's amount depends on the
  // first being stored already.
  for (const char* no : {"000000060000", "000000070000"}) {
    TTradeData back = Trade("2024/04/20", ttSellBack, "20001", 150, 4);
    back.RActNo = "000000050000";
    back.ICost1 = Currency::FromInt(1);
    Write(no, back);
  }
  Write("000000080000", Trade("2024/04/08", ttSell, "20001", 4, 13));
  // Deletes a sell and the dividend, so their postings must leave the totals completely. The ttDec
  // trade below is removed the other way, by writing it with no type.
  form_->TradeDelete("000000080000");
  form_->TradeDelete("000000030000");
  Write("000000090000", Trade("2024/04/09", ttDec, "10001", 5, 0));
  TTradeData gone = Trade("2024/04/09", ttDec, "10001", 5, 0);
  gone.TRType = ttNone;
  Write("000000090000", gone);

  // Takes the totals as the single writes left them, before the rebuild replaces them.
  const auto posted = Viewer();
  EXPECT_FALSE(posted.isEmpty());
  {
    // Collects the messages the rebuild would show, and the check expects none.
    ScopedMessageResponder answers;
    form_->ViewerMake(false);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
  }
  EXPECT_EQ(Viewer(), posted);

  // The journal's rebuild writes the same lines from the TRADE records, memo and group included.
  auto withTexts = [this] {
    QStringList out;
    TActualTable& t = *form_->ActualTable;
    nk::OpenedTable open(t, 2);
    nk::OpenedTable notes(*form_->NotesTable, 2);
    nk::OpenedTable trade(*form_->TradeTable, 2);
    for (t.First(); !t.Eof(); t.Next()) {
      TActData l;
      form_->ActualDataGet(l, true, true);
      out << nk::KeyActNo(t.JKey()) + " " + l.JDate + " " + l.AccNo + " " + l.CatNo + " " + l.ActType + " " +
                 nk::CurrencyText(l.AValue) + " " + nk::CurrencyText(l.CValue) + " " + l.Notes + " " + l.Group;
    }
    return out;
  };
  const QStringList written = withTexts();
  // Only the journal lines are emptied. The TRADE records and notes stay as the source for the
  // rebuild.
  form_->ActualTable->EmptyTable();
  {
    QStringList numbers;
    TTradeTable& t = *form_->TradeTable;
    {
      nk::OpenedTable open(t, 1);
      // The number starts at index 16 of the key, after the six-character position key and the
      // ten-character date. Move companions are skipped because they share the move's number,
      // which would otherwise be remade twice. The numbers are collected first, so the remake does
      // not run in the middle of this scan.
      for (t.First(); !t.Eof(); t.Next())
        if (t.RKey().at(17) != u'A' && CodeToTRType(t.RTrade()) != ttMoveDec) numbers << t.RKey().mid(16);
    }
    nk::OpenedTable actual(*form_->ActualTable, 2);
    nk::OpenedTable notes(*form_->NotesTable, 2);
    nk::OpenedTable trade(t, 2);
    for (const QString& no : numbers) form_->TradeLinesRemake(no);
  }
  EXPECT_EQ(withTexts(), written);
}

TEST_F(TradeWriteTest, TradeLineOfEveryTypeWithoutLineHasNoSides) {
  // Quantity, price and amount are all nonzero in the input, so the zeros checked below come from
  // the type alone.
  for (TTRType type : {ttNone, ttPoss, ttPossSell, ttPossBuy, ttMoveDec}) {
    TActData line;
    TradeToActData(line, Trade("2024/05/01", type, "10001", 10, 10, 100), Currency());
    EXPECT_TRUE(line.AccNo.isEmpty() && line.CatNo.isEmpty()) << int(type);
    EXPECT_TRUE(line.AValue.IsZero() && line.CValue.IsZero()) << int(type);
  }
}

// A quantity beyond what an amount holds (an increase of 10^16 shares) stops at the range's end on
// its own side in the line's quantity, never wrapping round to a decrease.
TEST_F(TradeWriteTest, AQuantityPastTheAmountRangeStopsAtItsEnd) {
  const struct {
    TTRType type;
    // The lower end is -INT64_MAX and not INT64_MIN, which keeps the range symmetric: the limit
    // can change sign without overflowing. As a plain integer 1e16 would fit; it is the scaling to
    // raw units that goes past the end.
    int64_t raw;
  } cases[] = {{ttInc, INT64_MAX}, {ttDec, -INT64_MAX}, {ttBuy, INT64_MAX}};
  for (const auto& c : cases) {
    TActData line;
    TradeToActData(line, Trade("2024/05/01", c.type, "10001", 1e16, 10, 100), Currency());
    EXPECT_EQ(line.CValue.raw, c.raw) << int(c.type);
  }
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// A day takes 9,999 lines: a trade whose lines the day has no room for is refused in the
// program's words before anything is written (no record without its lines, no totals moved); one
// that fits takes the orders left.
TEST_F(TradeWriteFullDayTest, ATradeTheDayHasNoRoomForIsRefusedWhole) {
  const QString last = Store(Line("2024/05/02", "1A000001", "7A000001", -1));
  {
    nk::OpenedTable open(*form_->ActualTable, 2);
    ASSERT_TRUE(form_->ActualExist(last));
    form_->ActualTable->Edit();
    // Puts the stored line at order 9998. With orders 1 to 9997 filled next, 9999 is the only one
    // left, one too few for a trade with a fee.
    form_->ActualTable->SetJKey("2024/05/02" "9998" + last);
    form_->ActualTable->Post();
  }
  PlaceDayLines(*form_, "2024/05/02", 1, 9997, "00000050");
  // This trade sits on the day before and has one line. The second refused case tries to move it
  // to the full day with a fee added.
  Write("000000070000", Trade("2024/05/01", ttBuy, "10001", 100, 1500, 1000));
  // These snapshots are compared after each refusal, so a write that failed halfway would show in
  // the lines, the records or the totals.
  const QStringList lines = Lines(), records = Records(), viewer = Viewer();
  TTradeData withCost = Trade("2024/05/02", ttBuy, "10001", 100, 1500, 1000);
  withCost.ICost1 = Currency::FromInt(10);
  TTradeData moved = withCost;
  const struct {
    const char* what;
    QString no;
    const TTradeData& trade;
  } refused[] = {{"a new trade of two lines", "000000080000", withCost},
                 {"a trade of two lines moved to the day", "000000070000", moved}};
  for (const auto& c : refused) {
    try {
      Write(c.no, c.trade);
      ADD_FAILURE() << c.what << " was stored";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), nk::DayFullMessage("2024/05/02")) << c.what;
    }
    EXPECT_EQ(Lines(), lines) << c.what;
    EXPECT_EQ(Records(), records) << c.what;
    EXPECT_EQ(Viewer(), viewer) << c.what;
  }
  // Without the fee the same trade needs a single line and fits into order 9999.
  Write("000000080000", Trade("2024/05/02", ttBuy, "10001", 100, 1500, 1000));
  EXPECT_EQ(Lines("00000008"), QStringList{"0000 1A400003 1A500004 0001000 -1000 100"}) << "the last order of the day";
}

// A day whose last order is taken but which holds fewer lines takes a trade and its fee line: the
// day is numbered again in its order and the trade's lines follow.
TEST_F(TradeWriteFullDayTest, ATradeOnADayWhoseLastOrderIsTakenFollowsItsLines) {
  // Two lines hold the last two orders, so simply counting on from the highest order would find no
  // room although 9,997 orders are free.
  PlaceDayLines(*form_, "2024/05/02", 9998, 9999, "00000050");
  TTradeData withCost = Trade("2024/05/02", ttBuy, "10001", 100, 1500, 1000);
  withCost.ICost1 = Currency::FromInt(10);
  try {
    Write("000000080000", withCost);
  } catch (const Exception& e) {
    // An exception here is reported with the program's own message, and the checks below still
    // run.
    ADD_FAILURE() << e.Message().toStdString();
  }
  EXPECT_EQ(DayNumbers(*form_, "2024/05/02"),
            (QStringList{"000000500001", "000000500002", "000000080000", "000000080001"}));
  // The old lines move from 9998 and 9999 to 1 and 2, and the trade and its fee follow as 3 and 4.
  EXPECT_EQ(DayOrders(*form_, "2024/05/02"), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace nktest
