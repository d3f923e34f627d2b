// Positions and holdings: the closing trades of a position, the starting holdings of an
// investment account from its [ACCINFO] entry, removing a brand row, and the rebuild repairs of
// the TRADE table.
#include "tests/data/TradeFixture.h"

#include "data/AccInfo.h"
#include "data/MoneyConvert.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

using TradePositionsTest = TradeFixture;

const QString kInv = QStringLiteral("1A000003");

// [ACCINFO] of the dollar investment account: a yen stock holding (no trade code), a yen sell
// position and a dollar fund holding.
QString Holdings() {
  return QStringList{"3",
                     "1", "10001", "2019/05/01", "00", "100", "1500", "1000", "5",
                     "2", "10001", "2019/06/01", TRTypeToCode(ttPossSell), "30", "1600", "320", "0",
                     "3", "20001", "2019/07/01", TRTypeToCode(ttPoss), "4", "2.5", "0", "0"}
      .join('\t');
}

QString PosKey(const char* brand, TTRType type) {
  QString key;
  GetTradeBrandKey(brand, type, key);
  return key;
}

TEST_F(TradePositionsTest, ClosingTradesAreListedDatedAndDeletedWithTheirPosition) {
  Write("000000010000", Trade("2024/05/01", ttCreSell, "10001", 300, 1500));
  Write("000000090000", Trade("2024/05/01", ttCreSell, "10001", 50, 1400));  // another position
  TTradeData back = Trade("2024/05/10", ttBuyBack, "10001", 100, 1234.5);
  back.RActNo = "000000010000";
  Write("000000020000", back);
  back.RDate = "2024/05/12";
  back.BCount = 1500.25;
  Write("000000030000", back);
  back.RActNo = "000000090000";
  Write("000000040000", back);

  QStringList list;
  EXPECT_TRUE(form_->ExistTradeBack("000000010000", "10001", ttCreSell, &list));
  EXPECT_EQ(list, QStringList({"2024/05/10 買戻し 数量:100, 単価:1,234.5", "2024/05/12 買戻し 数量:1,500.25, 単価:1,234.5"}));
  EXPECT_FALSE(form_->ExistTradeBack("000000020000", "10001", ttCreSell, &list));
  EXPECT_TRUE(list.isEmpty());

  EXPECT_EQ(form_->GetTradeCreditDate("000000030000"), "2024/05/01");
  EXPECT_EQ(form_->GetTradeCreditDate("000000010000"), "");  // a position closes nothing
  EXPECT_EQ(form_->GetTradeCreditDate("000000770000"), "");
  {
    // Asked while the caller walks TRADE: the table stays open on the caller's index.
    nk::OpenedTable open(*form_->TradeTable, 1);
    EXPECT_EQ(form_->GetTradeCreditDate("000000040000"), "2024/05/01");
    EXPECT_TRUE(form_->TradeTable->Active());
    EXPECT_EQ(form_->TradeTable->KeyIndex(), 1);
  }
  EXPECT_FALSE(form_->TradeTable->Active());

  ScopedMessageResponder answers;
  QString numbers;
  form_->TradeCreditDelete("000000010000", "10001", ttCreSell, numbers);
  EXPECT_EQ(numbers, ";000000020000;000000030000");
  EXPECT_EQ(answers.Texts(), QStringList({"対応する買戻しデータも削除されました。"}));
  EXPECT_TRUE(Lines("00000002").isEmpty());
  EXPECT_TRUE(Lines("00000003").isEmpty());
  EXPECT_EQ(Lines("00000004").size(), 1);
  EXPECT_EQ(Records().size(), 3);
  form_->TradeCreditDelete("000000010000", "10001", ttCreSell, numbers);
  EXPECT_EQ(numbers, "");
  EXPECT_EQ(answers.Texts().size(), 1);  // nothing deleted, nothing said
}

TEST_F(TradePositionsTest, BuyBacksOfAStartingPositionSettleItsListedAmount) {
  // The sell position of 30 listed with the account (320 dollars for a yen stock) is bought back
  // in two parts; the parts settle 10/30 and the rest of its amount.
  ASSERT_TRUE(nk::WriteAccInfo(kInv, Holdings()));
  form_->TradeBrandWrite(kInv, Holdings());
  TTradeData back = Trade("2024/05/10", ttBuyBack, "10001", 10, 1400, 90);
  back.RActNo = "1A0000030002";
  Write("000000010000", back);
  back.BCount = 20;
  back.IValue = Currency::FromInt(180);
  Write("000000020000", back);
  EXPECT_EQ(Lines("00000001").value(0).split(' ').value(4), "16.67");  // -90 + 106.67
  EXPECT_EQ(Lines("00000002").value(0).split(' ').value(4), "33.33");  // -180 + 213.33
  EXPECT_EQ(form_->GetTradeCreditDate("000000020000"), "2019/06/01");
  QStringList list;
  EXPECT_TRUE(form_->ExistTradeBack("1A0000030002", "10001", ttPossSell, &list));
  EXPECT_EQ(list.size(), 2);
}

TEST_F(TradePositionsTest, StartingHoldingsComeFromTheAccountEntry) {
  form_->TradeBrandWrite(kInv, "1\t7\t20001\t2018/01/01\t00\t1\t1\t1\t0");
  form_->TradeBrandWrite(kInv, Holdings());
  EXPECT_EQ(Records(), QStringList({
                           PosKey("10001", ttPoss) + "2019/05/01 1A0000030001 00 1A400003 00000000  100 1500 1000 150000 5 0 0",
                           PosKey("10001", ttPossSell) + "2019/06/01 1A0000030002 " + TRTypeToCode(ttPossSell) +
                               " 1A400003 00000000  30 1600 320 48000 0 0 0",
                           PosKey("20001", ttPoss) + "2019/07/01 1A0000030003 00 1A400003 00000000  4 2.5 0 10 0 0 0",
                       }));
  // A holding an older data set keeps on a day before 1980 or from 2100 on (the account window
  // now refuses such days) is written as it stands: a rebuild loses none of them.
  form_->TradeBrandWrite(kInv, QStringList{"2", "1", "10001", "1979/12/31", "00", "100", "1500", "1000", "5",
                                           "2", "20001", "2100/01/01", "00", "4", "2.5", "0", "0"}
                                   .join('\t'));
  EXPECT_EQ(Records(), QStringList({
                           PosKey("10001", ttPoss) + "1979/12/31 1A0000030001 00 1A400003 00000000  100 1500 1000 150000 5 0 0",
                           PosKey("20001", ttPoss) + "2100/01/01 1A0000030002 00 1A400003 00000000  4 2.5 0 10 0 0 0",
                       }));
  // A damaged count or a missing entry leaves no holding.
  for (const char* info : {"", "x\t1\t10001", "-2", "5\t1\t10001\t2019/05/01"}) {
    form_->TradeBrandWrite(kInv, info);
    EXPECT_TRUE(Records().isEmpty()) << info;
  }
}

TEST_F(TradePositionsTest, RemovingASellPositionRowSettlesItsStartingPositions) {
  ASSERT_TRUE(nk::WriteAccInfo(kInv, Holdings()));
  form_->TradeBrandWrite(kInv, Holdings());
  form_->AccountWrite();
  form_->ViewerMake(false);
  Write("000000010000", Trade("2024/05/01", ttBuy, "10001", 10, 1500, 100));
  Write("000000020000", Trade("2024/05/02", ttCreSell, "10001", 20, 1500));
  Write("000000030000", Trade("2024/05/03", ttCreBuy, "20001", 5, 10));  // keeps the unsettled-cash row
  const int row = AccountList->IndexOfKey("1A500005");
  ASSERT_GT(row, 0);

  ScopedMessageResponder answers;
  form_->TradeBrandDelete("1A500005", "10001", "16", row);
  EXPECT_EQ(AccountList->IndexOfKey("1A500005"), -1);
  EXPECT_EQ(GetTabField(AccountList->DataOfKey("1S400003"), 7), "-320");  // the sell position's amount
  const QStringList kept = GetAccInfo(kInv).split('\t');
  EXPECT_EQ(kept.value(0), "2");
  EXPECT_EQ(kept.mid(1, 2), QStringList({"1", "10001"}));
  EXPECT_EQ(kept.mid(9, 2), QStringList({"3", "20001"}));
  QStringList lineNumbers;
  for (const QString& r : Records()) lineNumbers << r.split(' ').value(1);
  EXPECT_EQ(lineNumbers, QStringList({"000000010000", "000000030000", "1A0000030001", "1A0000030003"}));
  EXPECT_TRUE(Lines("00000002").isEmpty());
  EXPECT_EQ(Lines("00000001").size(), 1);

  const QStringList posted = Viewer();
  form_->ViewerMake(false);
  EXPECT_EQ(Viewer(), posted);
}

// Two sell positions of 900,000,000,000,000 beside a buy position of as much: removing the sells'
// row takes the sum of both off the unsettled cash, which then holds the buy's true amount.
TEST_F(TradePositionsTest, RemovingPositionsWhoseAmountsPassTheRangeTogetherLeavesTheTrueUnsettledCash) {
  const QString big = QStringLiteral("900000000000000");
  const QString info = QStringList{"3",
                                   "1", "10001", "2019/06/01", TRTypeToCode(ttPossSell), "1", big, big, "0",
                                   "2", "10001", "2019/06/02", TRTypeToCode(ttPossSell), "1", big, big, "0",
                                   "3", "20001", "2019/07/01", TRTypeToCode(ttPossBuy), "1", big, big, "0"}
                           .join('\t');
  ASSERT_TRUE(nk::WriteAccInfo(kInv, info));
  form_->TradeBrandWrite(kInv, info);
  const int u = AccountList->IndexOfKey("1S400003");
  ASSERT_GT(u, 0);
  AccountList->Put(u, SetTabField((*AccountList)[u], 7, big));
  form_->AccountWrite();
  form_->ViewerMake(false);
  Write("000000030000", Trade("2024/05/03", ttCreBuy, "20001", 5, 10));  // keeps the unsettled-cash row
  ScopedMessageResponder answers;
  form_->TradeBrandDelete("1A500005", "10001", "16", AccountList->IndexOfKey("1A500005"));
  EXPECT_EQ(GetTabField(AccountList->DataOfKey("1S400003"), 7), "-" + big);
}

// The opening value of a yen investment account whose positions' amounts pass the range's end
// together and come back: the true sum of what each holding is worth at the start.
TEST_F(TradePositionsTest, AnOpeningValueWhosePositionsPassTheRangeTogetherIsTrue) {
  const QString big = QStringLiteral("900000000000000");
  const QString info = QStringList{"3",
                                   "1", "10001", "2019/05/01", TRTypeToCode(ttPossSell), "1", big, big, "0",
                                   "2", "10001", "2019/05/01", TRTypeToCode(ttPossSell), "1", big, big, "0",
                                   "3", "10001", "2019/05/01", TRTypeToCode(ttPossBuy), "1", big, big, "0"}
                           .join('\t');
  ASSERT_TRUE(nk::WriteAccInfo("1A000010", info));
  const QString row = AccountList->Strings(AccountList->IndexOfKey("1A000010"));
  const Currency share = GetBrandBaseValue("10001", "2019/05/01", 1);
  EXPECT_EQ(GetAccStartValue(row, nk::EncodeDate(2024, 1, 1)), Currency::FromInt(900000000000000) - share);
}

TEST_F(TradePositionsTest, RemovingABrandRowTakesItsAccountsDividendsWithTheirLines) {
  // Both investment accounts hold the brand; their trades alternate in date order, and the
  // dividends' lines name the deposit row and an income category, not the brand row.
  AccountList->Insert(AccountList->IndexOfKey("1A400010") + 1, QStringLiteral(".31A500011\tトヨタ\t10001\t15\t\t2019/05/01\t0"));
  form_->AccountWrite();
  form_->ViewerMake(false);
  Write("000000010000", Trade("2024/05/01", ttBuy, "10001", 10, 1500, 100));
  Write("000000020000", Trade("2024/05/02", ttDiv, "10001", 0, 0, 20));
  Write("000000030000", Trade("2024/05/03", ttBuy, "10001", 5, 1400, 0, kDeposit2));
  Write("000000040000", Trade("2024/05/04", ttDiv, "10001", 0, 0, 30));
  Write("000000050000", Trade("2024/05/05", ttDiv, "10001", 0, 0, 700, kDeposit2));
  ASSERT_EQ(Lines("00000004").value(0).split(' ').mid(1, 2), QStringList({kDeposit, "6A920000"}));

  ScopedMessageResponder answers;
  form_->TradeBrandDelete("1A500004", "10001", "15", AccountList->IndexOfKey("1A500004"));
  QStringList records;
  for (const QString& r : Records()) records << r.split(' ').value(1);
  EXPECT_EQ(records, QStringList({"000000030000", "000000050000"}));
  QStringList lines;
  for (const QString& l : Lines()) lines << l.split(' ').value(0);
  EXPECT_EQ(lines, QStringList({"000000030000", "000000050000"}));
  EXPECT_NE(AccountList->IndexOfKey("1A500011"), -1);

  const QStringList posted = Viewer();
  form_->ViewerMake(false);
  EXPECT_EQ(Viewer(), posted);
}

TEST_F(TradePositionsTest, DeletingTheLinesOfABrandRowTakesItsTradesLinesToo) {
  // The dividend's line names the deposit row and an income category, not the brand row: only
  // its trade record ties it to the brand.
  form_->AccountWrite();
  form_->ViewerMake(false);
  Write("000000010000", Trade("2024/05/01", ttBuy, "10001", 10, 1500, 100));
  Write("000000020000", Trade("2024/05/02", ttDiv, "10001", 0, 0, 20));
  Write("000000030000", Trade("2024/05/03", ttBuy, "10001", 5, 1400, 0, kDeposit2));
  ASSERT_EQ(Lines("00000002").value(0).split(' ').mid(1, 2), QStringList({kDeposit, "6A920000"}));

  ScopedMessageResponder answers;
  form_->ActualDelete("1A500004");
  QStringList records;
  for (const QString& r : Records()) records << r.split(' ').value(1);
  EXPECT_EQ(records, QStringList({"000000030000"}));
  QStringList lines;
  for (const QString& l : Lines()) lines << l.split(' ').value(0);
  EXPECT_EQ(lines, QStringList({"000000030000"}));

  const QStringList posted = Viewer();
  form_->ViewerMake(false);
  EXPECT_EQ(Viewer(), posted);
}

TEST_F(TradePositionsTest, RemakeNormalisesRecordsAndRestoresHoldingsAndCompanions) {
  ASSERT_TRUE(nk::WriteAccInfo(kInv, Holdings()));
  Write("000000010000", Trade("2024/05/01", ttBuy, "20001", 10, 12.5));
  TTradeData move = Trade("2024/05/02", ttMove, "10001", 30, 0);
  move.CatNo = kDeposit2;
  move.Notes = QStringLiteral("移管");
  Write("000000020000", move);
  Write("000000030000", move);
  const QStringList written = Records();
  ASSERT_EQ(written.size(), 5);

  {
    TTradeTable& t = *form_->TradeTable;
    nk::OpenedTable open(t, 2);
    ASSERT_TRUE(t.Find(QString("000000010000")));
    t.Edit();
    t.SetRIValue(Currency::FromInt(777));  // same currency: not stored
    t.SetRActNo("000000990000");           // not a closing trade
    t.Post();
    ASSERT_TRUE(t.Find(QString("000000020000")));
    t.Next();
    t.Delete();  // the first move's companion
    t.Append();  // a holding the account no longer lists
    t.SetRKey(PosKey("10001", ttPoss) + "2019/01/01" + "1A0000030009");
    t.SetRTrade(TRTypeToCode(ttPoss));
    t.Post();
  }
  form_->TradeMoveDecCheck();
  form_->TradeMoveDecCheck();
  QStringList checked = Records();
  EXPECT_EQ(checked.mid(1, 4), written.mid(1));  // the companion is back, once

  form_->TradeRemake();
  QStringList expected = written + QStringList({
      PosKey("10001", ttPoss) + "2019/05/01 1A0000030001 00 1A400003 00000000  100 1500 1000 0 5 0 0",
      PosKey("10001", ttPossSell) + "2019/06/01 1A0000030002 " + TRTypeToCode(ttPossSell) +
          " 1A400003 00000000  30 1600 320 0 0 0 0",
      PosKey("20001", ttPoss) + "2019/07/01 1A0000030003 00 1A400003 00000000  4 2.5 0 0 0 0 0"});
  EXPECT_EQ(Records(), expected);
}

}  // namespace
}  // namespace nktest
