// Starting holdings of investment accounts over the journal fixture: the HoldingsInfo line and
// its position numbers, the sub rows storing builds (brand, position and unsettled-cash rows),
// a foreign-currency brand's amount from the rates, the checks, and settled positions that stay
// locked and lose their closing trades when the account is deleted.
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "entry/AccountCalls.h"
#include "entry/AccountHoldings.h"
#include "entry/AccountStore.h"
#include "store/Funcs.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

QStringList HoldingRow(const QString& no, const QString& brand, const QString& date, const QString& trade, const QString& qty,
                const QString& price, const QString& amount, const QString& fees = QString()) {
  return {no, brand, date, trade, qty, price, amount, fees};
}

class AccountHoldingsTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    nk::ResetAccountCalls();
    nk::InvalidateAccInfoCache();
    form_->AccountWrite();
    form_->ViewerMake(false);
  }
  void TearDown() override {
    nk::ResetAccountCalls();
    JournalTest::TearDown();
  }
  // A new yen investment account through storing; its code.
  QString AddAccount(const std::vector<QStringList>& rows, const QString& backIndex = QString()) {
    nk::AccountEntry e;
    e.calledForm = "Viewer";
    e.sType = "13";
    e.name = "ネット証券";
    e.accMType = "JP";
    e.dateText = "2024/01/04";
    e.carry = Currency::FromInt(300000);
    e.holdings = rows;
    e.backIndexStr = backIndex;
    EXPECT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
    return nk::RowCode(e.accData);
  }
  // The sub rows of an account as the list keeps them after reading it back:
  // "brand|kind|currency|date|value" (the value as a plain number).
  QStringList SubRows(const QString& code) {
    QStringList out;
    const int i = nk::IndexOfCode(*AccountList, code);
    const QChar level = nk::RowLevel((*AccountList)[i]);
    for (int j = i + 1; j < AccountList->Count() && nk::RowLevel((*AccountList)[j]) > level; ++j) {
      const QString& r = (*AccountList)[j];
      QStringList f = r.split(u'\t').mid(2, 5);
      f[4] = FormatValueZero("0", 0, 6, ParseFloat(f.value(4)), "f", QString());
      out << f.join(u'|');
    }
    return out;
  }
  QStringList Trades() {
    QStringList out;
    TTradeTable& t = *form_->TradeTable;
    nk::OpenedTable open(t, 1);
    for (t.First(); !t.Eof(); t.Next()) out << t.RKey() + " " + t.RTrade();
    return out;
  }
};

TEST_F(AccountHoldingsTest, InfoLineNumbersRowsAndDropsEmptyOnes) {
  const std::vector<QStringList> rows = {
      HoldingRow("5", "10001", "2023/12/01", "00", "100", "2,000", "200,000", "1,100"),
      HoldingRow("", "20001", "2023/11/01", "", "10,000", "12.5", "1875"),  // a fund: its empty trade is "00"
      HoldingRow("", "", "", "", "", "", ""),                              // no brand
      HoldingRow("", "10001", "2023/12/02", "00", "0", "2,000", "0"),       // quantity 0
      HoldingRow("2", "10001", "2023/12/03", "01", "100", "5000", "500000.12345"),
      HoldingRow("", "30001", "2023/10/01", "", "3", "98.75", "296.25"),
  };
  EXPECT_EQ(nk::HoldingsInfoLine(rows),
            "4\t5\t10001\t2023/12/01\t00\t100\t2000\t200000\t1100"
            "\t6\t20001\t2023/11/01\t00\t10000\t12.5\t1875\t0"
            "\t2\t10001\t2023/12/03\t01\t100\t5000\t500000.1235\t0"
            "\t7\t30001\t2023/10/01\t00\t3\t98.75\t296.25\t0");
}

TEST_F(AccountHoldingsTest, StoringBuildsBrandPositionAndUnsettledRows) {
  const QString code = AddAccount({HoldingRow("", "10001", "2023/12/01", "00", "100", "2000", "200000"),
                                   HoldingRow("", "10001", "2023/12/05", "00", "50", "2100", "105000"),
                                   HoldingRow("", "10001", "2023/12/10", "01", "100", "5000", "500000")});
  EXPECT_EQ(GetAccInfo(code),
            "3\t1\t10001\t2023/12/01\t00\t100\t2000\t200000\t0\t2\t10001\t2023/12/05\t00\t50\t2100\t105000\t0"
            "\t3\t10001\t2023/12/10\t01\t100\t5000\t500000\t0");
  const QStringList sub = SubRows(code);
  ASSERT_EQ(sub.size(), 4) << sub.join("\n").toStdString();
  EXPECT_EQ(sub[0], "00000|14|JP|2024/01/04|300000");
  // Two holdings of one brand give one row with the summed quantity.
  EXPECT_EQ(sub[1], "10001|15|JP|2024/01/04|150");
  EXPECT_EQ(sub[2], "10001|16|JP|2024/01/04|-100");
  EXPECT_EQ(sub[3], "99999|1S|JP|2024/01/04|500000");
  // The starting trades, and the prices of the acquisition dates.
  EXPECT_EQ(Trades().filter(code).size(), 3);
  EXPECT_DOUBLE_EQ(form_->GetBRate("10001", "2023/12/05"), 2100);
}

TEST_F(AccountHoldingsTest, PositionsSignTheirQuantityAndUnsettledCash) {
  struct Case {
    const char* trade;
    const char* kind;
    const char* qty;
    const char* unsettled;
  };
  const Case cases[] = {
      {"01", "16", "-100", "500000"},
      {"02", "17", "100", "-500000"},
  };
  for (const Case& c : cases) {
    const QString code = AddAccount({HoldingRow("", "10001", "2023/12/10", c.trade, "100", "5000", "500000")});
    const QStringList sub = SubRows(code);
    ASSERT_EQ(sub.size(), 3) << c.trade;
    EXPECT_EQ(sub[1], QString("10001|%1|JP|2024/01/04|%2").arg(c.kind, c.qty)) << c.trade;
    EXPECT_EQ(sub[2], QString("99999|1S|JP|2024/01/04|%1").arg(c.unsettled)) << c.trade;
  }
  // A buy position of an "other" brand in euro (its rate at the start date registered).
  form_->PutMRate("EU", "2024/01/01", 160);
  MRateCacheClear();
  const QString code = AddAccount({HoldingRow("", "40001", "2023/12/10", "02", "1", "100", "16000")});
  EXPECT_TRUE(SubRows(code).join("\n").contains("40001|17|EU|2024/01/04|1"));
  EXPECT_TRUE(SubRows(code).join("\n").contains("99999|1S|JP|2024/01/04|-16000"));
}

TEST_F(AccountHoldingsTest, CellRulesFollowTheBrandAndItsCurrency) {
  // A yen stock: the amount is quantity x price and editable; the trade column exists.
  QStringList stock = HoldingRow("", "10001", "2023/12/01", "00", "-200", "1,500", "");
  nk::HoldingsCellChanged(nk::kHoldQty, stock, "JP", "2024/01/04");
  EXPECT_EQ(stock[nk::kHoldQty], "200");
  EXPECT_EQ(stock[nk::kHoldAmount], "300000");
  EXPECT_EQ(nk::HoldingsEditType(nk::kHoldAmount, stock, "JP", ""), etNum);
  EXPECT_EQ(nk::HoldingsEditType(nk::kHoldTrade, stock, "JP", ""), etStr);
  // A bond has no trade column.
  EXPECT_EQ(nk::HoldingsEditType(nk::kHoldTrade, HoldingRow("", "30001", "", "", "", "", ""), "JP", ""), etNone);
  // A dollar fund in a yen account: the amount is locked and comes from the rate at the start
  // date; without a rate it stays empty.
  QStringList fund = HoldingRow("", "20001", "2023/11/01", "", "10", "12.5", "");
  EXPECT_EQ(nk::HoldingsEditType(nk::kHoldAmount, fund, "JP", ""), etNone);
  nk::HoldingsCellChanged(nk::kHoldPrice, fund, "JP", "2024/01/04");
  EXPECT_EQ(fund[nk::kHoldAmount], "");
  form_->PutMRate("US", "2024/01/01", 150);
  MRateCacheClear();
  nk::HoldingsCellChanged(nk::kHoldPrice, fund, "JP", "2024/01/04");
  EXPECT_EQ(fund[nk::kHoldAmount], "18750");
  // Once filled, a foreign amount is kept when the price changes.
  fund[nk::kHoldPrice] = "13";
  nk::HoldingsCellChanged(nk::kHoldPrice, fund, "JP", "2024/01/04");
  EXPECT_EQ(fund[nk::kHoldAmount], "18750");
}

TEST_F(AccountHoldingsTest, ChecksInTheirOrder) {
  struct Case {
    QStringList row;
    int number;
    const char* message;
  };
  const Case cases[] = {
      {HoldingRow("", "10001", "", "00", "1", "1", "1"), 1, "保有銘柄｢トヨタ｣の取得日を設定してください。"},
      // A starting trade is stored on the acquisition date: only a day held passes.
      {HoldingRow("", "10001", "1979/12/31", "00", "1", "1", "1"), 1,
       "保有銘柄｢トヨタ｣の取得日：\r\r1980年より前の日付は設定できません。"},
      {HoldingRow("", "10001", "2100/01/01", "00", "1", "1", "1"), 1,
       "保有銘柄｢トヨタ｣の取得日：\r\r2100年以降の日付は設定できません。"},
      {HoldingRow("", "10001", "1980/01/01", "00", "1", "1", "1"), 0, ""},
      {HoldingRow("", "10001", "2099/12/31", "00", "1", "1", "1"), 0, ""},
      {HoldingRow("", "10001", "2023/01/01", "00", "0", "1", "1"), 2, "保有銘柄｢トヨタ｣の数量を設定してください。"},
      {HoldingRow("", "10001", "2023/01/01", "00", "1", "", ""), 3,
       "保有銘柄｢トヨタ｣の単価が入力されていません。\r\r無償取引としてデータを登録してもいいですか？"},
      {HoldingRow("", "10001", "2023/01/01", "00", "1", "5", ""), 4, "保有銘柄｢トヨタ｣の金額(日本円)を入力してください。"},
      {HoldingRow("", "10001", "2023/01/01", "00", "1", "5", "5"), 0, ""},
      {HoldingRow("", "", "", "", "", "", ""), 0, ""},
  };
  for (const Case& c : cases) {
    const nk::HoldingsCheck r = nk::CheckHoldingsFrom({c.row}, "JP", 0);
    EXPECT_EQ(r.number, c.number) << c.message;
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(r.question, c.number == 3);
  }
}

// Each position's amount fits, but the unsettled cash they make together is one opening value:
// a sum past the range is refused, one that passes the end and comes back is not.
TEST_F(AccountHoldingsTest, PositionsWhoseUnsettledCashPassesTheRangeAreRefused) {
  const QString big = "900,000,000,000,000";
  const auto row = [&big](const char* trade, const char* qty = "1") {
    return HoldingRow("", "10001", "2023/12/10", trade, qty, big, big);
  };
  struct Case {
    const char* name;
    std::vector<QStringList> rows;
    int number;
    int row;
  };
  const Case cases[] = {
      {"two sells", {row("01"), row("01")}, 6, 1},
      {"two buys", {row("02"), row("02")}, 6, 1},
      {"a holding between two sells", {row("01"), row("00"), row("01")}, 6, 2},
      {"two sells and a buy", {row("01"), row("01"), row("02")}, 0, -1},
      {"a sell and a buy", {row("01"), row("02")}, 0, -1},
      {"holdings are not unsettled cash", {row("00"), row("00"), row("01")}, 0, -1},
      {"a row of no quantity is asked for first", {row("01"), row("01", "0"), row("00")}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nk::HoldingsCheck r = nk::CheckHoldingsFrom(c.rows, "JP", 0);
    EXPECT_EQ(r.number, c.number);
    EXPECT_EQ(r.row, c.row);
    if (c.number == 6) EXPECT_EQ(r.message, "保有銘柄の未決済金：\r\r" + nk::AmountBeyondRangeMessage());
  }
  // Checked again past a question the user answered: the sum takes every row.
  EXPECT_EQ(nk::CheckHoldingsFrom({row("01"), row("01")}, "JP", 1).number, 6);
}

// Positions the check lets pass, whose unsettled cash passes the range's end on the way and
// comes back, store the true opening value whatever their order.
TEST_F(AccountHoldingsTest, UnsettledCashThatPassesTheRangeOnTheWayIsStoredTrue) {
  const QString big = "900000000000000";
  const auto row = [&big](const char* trade) { return HoldingRow("", "10001", "2023/12/10", trade, "1", big, big); };
  const std::vector<QStringList> orders[] = {
      {row("01"), row("01"), row("02")},
      {row("02"), row("02"), row("01"), row("01"), row("01")},
      {row("02"), row("01"), row("01")},
  };
  for (const std::vector<QStringList>& rows : orders) {
    ASSERT_EQ(nk::CheckHoldingsFrom(rows, "JP", 0).number, 0);
    const QString code = AddAccount(rows);
    const QStringList sub = SubRows(code);
    ASSERT_FALSE(sub.isEmpty());
    EXPECT_EQ(sub.last(), "99999|1S|JP|2024/01/04|" + big) << sub.join("\n").toStdString();
  }
}

TEST_F(AccountHoldingsTest, SettledPositionsAreLockedAndTheirClosingTradesGoWithTheAccount) {
  const QString code = AddAccount({HoldingRow("", "10001", "2023/12/10", "01", "100", "5000", "500000"),
                                   HoldingRow("", "10001", "2023/12/01", "00", "100", "2000", "200000")});
  // A buy-back of position 1 after the start date.
  QString posKey;
  GetTradeBrandKey("10001", ttPossSell, posKey);
  {
    TTradeTable& t = *form_->TradeTable;
    nk::OpenedTable open(t, 1);
    t.Append();
    t.SetRKey(posKey + "2024/02/01" + "000000420000");
    t.SetRAccNo(code.left(3) == "1A0" ? "1A4" + code.mid(3) : code);
    t.SetRActNo(code + "0001");
    t.SetRTrade(TRTypeToCode(ttBuyBack));
    t.SetRBCount(100);
    t.SetRBBRate(4800);
    t.Post();
  }
  const nk::HoldingsLoad load = nk::LoadHoldingsRows(code, GetAccInfo(code));
  EXPECT_EQ(load.backIndexStr, "0001");
  EXPECT_EQ(load.note, "（精算済みの信用取引データは変更できません）");
  ASSERT_GE(load.helpLines.size(), 2);
  EXPECT_EQ(load.helpLines[0], "2023/12/10 トヨタ 信用売り");
  EXPECT_TRUE(load.helpLines[1].startsWith("  2024/02/01 買戻し"));
  ASSERT_EQ(load.rows.size(), 2u);
  for (int c = 0; c < nk::kHoldingsCols; ++c) {
    EXPECT_EQ(nk::HoldingsEditType(c, load.rows[0], "JP", load.backIndexStr), etNone) << c;
  }
  EXPECT_EQ(nk::HoldingsEditType(nk::kHoldQty, load.rows[1], "JP", load.backIndexStr), etNum);

  ScopedMessageResponder answers(mrOk);
  nk::AccountEntry e;
  e.editMode = emDel;
  e.sType = "13";
  e.accData = (*AccountList)[nk::IndexOfCode(*AccountList, code)];
  e.backIndexStr = load.backIndexStr;
  ASSERT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
  EXPECT_LT(nk::IndexOfCode(*AccountList, code), 0);
  EXPECT_LT(nk::IndexOfCode(*AccountList, "1A4" + code.mid(3)), 0);  // the deposit row
  EXPECT_TRUE(GetAccInfo(code).isEmpty());
  EXPECT_TRUE(Trades().filter(code).isEmpty()) << Trades().join("\n").toStdString();
  EXPECT_TRUE(Trades().filter("000000420000").isEmpty());
}

}  // namespace
}  // namespace nktest
