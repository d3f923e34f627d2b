// The in and out cells of registers: which column gets which amount for each kind of line, the
// decimals of each currency, quantities in gray parentheses, and the numbers behind the texts.
#include "tests/data/JournalFixture.h"

#include "data/LineRecords.h"
#include "data/MoneyText.h"
#include "platform/Gdi.h"

namespace nktest {
namespace {

// Checks the routines that turn one journal line into the in and out amounts of a register, both
// as display text and as numbers. The register tests are tables: each row describes a line
// compactly, Make builds a TActData from it, and RunTable passes that to ExpectColumn for columns
// 0 (in), 1 (out) and 2 (which must stay empty). The budget and number tests loop over their own
// cases, since those routines have other signatures. Each test relies on the dollar rate stored in
// SetUp, which has to be in place before a converted amount is asked for.
class MoneyTextTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // The rate is dated well before the 2024/05/01 that Make gives each line, so it applies to
    // them. At 150 a BValue of 3000 yen comes out as 20.00 dollars in the converted reinvestment
    // rows.
    form_->PutMRate("US", "2015/01/01", 150);
  }
};

// Filled by position in the tables, so reordering the fields would silently change the meaning of
// the rows. Trailing members can be left out: an ordinary line stops after its amount, while a
// brand line goes on to the quantity and the brand number.
struct LineSpec {
  const char* acc;
  const char* cat;
  TTRType tr;
  // In order these become AValue, CValue, IValue, BValue and BCount.
  double a, c = 0, i = 0, b = 0, q = 0;
  const char* brand = "";
};

TActData Make(const LineSpec& s) {
  TActData l;
  // Has to come before the assignments, which fill in only the fields the tables vary.
  ActDataClear(l);
  l.JDate = "2024/05/01";
  l.AccNo = s.acc;
  l.CatNo = s.cat;
  l.TRType = s.tr;
  l.AValue = Currency::FromDouble(s.a);
  l.CValue = Currency::FromDouble(s.c);
  l.IValue = Currency::FromDouble(s.i);
  l.BValue = Currency::FromDouble(s.b);
  // The quantity stays a double, unlike the amounts, so 1234567.1234564 reaches the routine with a
  // seventh decimal to drop.
  l.BCount = s.q;
  l.Brand = s.brand;
  return l;
}

// What one column shows: text, the currency beside it, and whether the font turned gray.
struct MoneyShown {
  const char* text;
  const char* mtype;
  // Gray goes with quantities and with the counter amount of a transfer, the texts shown in
  // parentheses.
  bool gray;
};

using TextRoutine = void (*)(uint8_t, const QString&, const TActData&, QString&, TFont*, QString&);

void ExpectColumn(TextRoutine routine, uint8_t column, const TActData& line, const MoneyShown& want, const char* name) {
  TFont font;
  font.Color = clBlack;
  // Starting from junk proves that the routine overwrites both outputs even when the column is
  // empty; a routine that merely returned early would leave "stale" behind.
  QString text = "stale", mtype = "stale";
  routine(column, QStringLiteral("000000000001"), line, text, &font, mtype);
  EXPECT_EQ(text, QString::fromUtf8(want.text)) << name << " column " << int(column);
  EXPECT_EQ(mtype, QString::fromUtf8(want.mtype)) << name << " column " << int(column);
  // The font starts black, so this also catches a routine that grays a column showing a plain
  // amount or nothing.
  EXPECT_EQ(font.Color, want.gray ? clGray : clBlack) << name << " column " << int(column);
  // Without a font the same text comes back.
  QString bare, bareM;
  // The number argument is empty here as well, so the text of these lines may not depend on it.
  // Only the text is compared, not the currency.
  routine(column, QString(), line, bare, nullptr, bareM);
  EXPECT_EQ(bare, text) << name;
}

struct TextCase {
  const char* name;
  LineSpec line;
  MoneyShown in, out;
};

// An empty column still reports "JP" as its currency, in the third column as in the other two.
void RunTable(TextRoutine routine, std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) {
    const TActData line = Make(c.line);
    ExpectColumn(routine, 0, line, c.in, c.name);
    ExpectColumn(routine, 1, line, c.out, c.name);
    ExpectColumn(routine, 2, line, {"", "JP", false}, c.name);  // no third column
  }
}

TEST_F(MoneyTextTest, AccountRegisterColumns) {
  // For income and expense the category picks the column, not the sign: a refund of 500 on
  // 7A000001 stays in the out column as -500. Transfers go by the sign of AValue, and a counter
  // amount, if there is one, appears gray in the opposite column with the other account's
  // currency. Trades put the quantity opposite the money, so a buy-back with AValue -20 shows (10)
  // in and 20.00 out, and with +20 the two swap. Margin openings have no AValue and show IValue.
  // The yen row rounds 1234.5 up to 1,235.
  RunTable(GetActValueText, {
      {"income in yen, no decimals", {"1A000001", "6A000001", ttNone, 1234.5}, {"1,235", "JP", false}, {"", "JP", false}},
      {"expense in dollars, two decimals", {"1A000002", "7A000001", ttNone, -1234.5},
       {"", "JP", false}, {"1,234.50", "US", false}},
      {"refund stays in the out column, negative", {"1A000001", "7A000001", ttNone, 500},
       {"", "JP", false}, {"-500", "JP", false}},
      {"transfer between currencies", {"1A000001", "1A000002", ttNone, -15000, 100.25},
       {"(100.25)", "US", true}, {"15,000", "JP", false}},
      {"transfer in without a counter amount", {"1A000001", "2A000007", ttNone, 3000},
       {"3,000", "JP", false}, {"", "JP", false}},
      {"brand buy", {"1A400003", "1A500004", ttBuy, -2500.5, 100, 0, 0, 100, "10001"},
       {"(100)", "JP", true}, {"2,500.50", "US", false}},
      {"brand sell of a fractional quantity", {"1A400003", "1A500004", ttSell, 1500, -1.5, 0, 0, -1.5, "10001"},
       {"1,500.00", "US", false}, {"(1.5)", "JP", true}},
      {"large quantity keeps six decimals", {"1A400003", "1A500004", ttBuy, -1, 0, 0, 0, 1234567.1234564, "10001"},
       {"(1,234,567.123456)", "JP", true}, {"1.00", "US", false}},
      {"reinvested distribution in the brand's own currency",
       {"1A400003", "1A500007", ttReDis, -10, 2, 0, 12.34, 2, "20001"}, {"(2)", "JP", true}, {"12.34", "US", false}},
      {"reinvested distribution converted to the account's currency",
       {"1A400003", "1A500004", ttReDis, -10, 2, 0, 3000, 2, "10001"}, {"(2)", "JP", true}, {"20.00", "US", false}},
      {"reinvestment cost on an expense category", {"1A400003", "7A000001", ttReDis, -5, 7},
       {"", "JP", false}, {"7.00", "US", false}},
      {"margin sell opens", {"1A400003", "1A500005", ttCreSell, 0, -10, 300, 0, -10, "10001"},
       {"300.00", "US", false}, {"(10)", "JP", true}},
      {"margin buy opens", {"1A400003", "1A500005", ttCreBuy, 0, 10, 300, 0, 10, "10001"},
       {"(10)", "JP", true}, {"300.00", "US", false}},
      {"buy-back paying out", {"1A400003", "1A500005", ttBuyBack, -20, 10, 0, 0, 10, "10001"},
       {"(10)", "JP", true}, {"20.00", "US", false}},
      {"buy-back bringing in", {"1A400003", "1A500005", ttBuyBack, 20, 10, 0, 0, 10, "10001"},
       {"20.00", "US", false}, {"(10)", "JP", true}},
      {"sell-back bringing in", {"1A400003", "1A500005", ttSellBack, 20, -10, 0, 0, -10, "10001"},
       {"20.00", "US", false}, {"(10)", "JP", true}},
      {"brand moved in", {"1A500004", "1A500006", ttMove, 5, -5, 0, 0, 5, "10001"},
       {"(5)", "JP", true}, {"", "JP", false}},
      {"brand moved out", {"1A500004", "1A500006", ttMove, -5, 5, 0, 0, -5, "10001"},
       {"", "JP", false}, {"(5)", "JP", true}},
      {"split adds a quantity only", {"1A400003", "1A500004", ttSplit, 0, 50, 0, 0, 50, "10001"},
       {"(50)", "JP", true}, {"", "JP", false}},
      {"zero amount", {"1A000001", "6A000001", ttNone, 0}, {"", "JP", false}, {"", "JP", false}},
  });
}

TEST_F(MoneyTextTest, BrandRegisterColumns) {
  // Trades show only money here; a quantity appears just for increases, decreases and moves, which
  // have no amount to show. Closing a margin trade shows IValue, so the sell-back row gives 300.00
  // and not its AValue of 20.
  RunTable(GetBrandValueText, {
      {"not a brand line", {"1A000001", "6A000001", ttNone, 1000}, {"", "JP", false}, {"", "JP", false}},
      {"buy", {"1A400003", "1A500004", ttBuy, -2500.5, 100, 0, 0, 100, "10001"},
       {"", "JP", false}, {"2,500.50", "US", false}},
      {"sell", {"1A400003", "1A500004", ttSell, 1500, -2, 0, 0, -2, "10001"}, {"1,500.00", "US", false}, {"", "JP", false}},
      {"reinvested distribution converted", {"1A400003", "1A500004", ttReDis, -10, 2, 0, 3000, 2, "10001"},
       {"", "JP", false}, {"20.00", "US", false}},
      {"sell-back shows the trade amount", {"1A400003", "1A500005", ttSellBack, 20, -10, 300, 0, -10, "10001"},
       {"300.00", "US", false}, {"", "JP", false}},
      {"buy-back shows the trade amount", {"1A400003", "1A500005", ttBuyBack, -20, 10, 300, 0, 10, "10001"},
       {"", "JP", false}, {"300.00", "US", false}},
      {"increase", {"1A400003", "1A500004", ttInc, 0, 3, 0, 0, 3, "10001"}, {"(3)", "JP", true}, {"", "JP", false}},
      {"decrease", {"1A400003", "1A500004", ttDec, 0, -3, 0, 0, -3, "10001"}, {"", "JP", false}, {"(3)", "JP", true}},
      {"moved out", {"1A500004", "1A500006", ttMove, -5, 5, 0, 0, -5, "10001"}, {"", "JP", false}, {"(5)", "JP", true}},
  });
}

TEST_F(MoneyTextTest, UnsettledCashRegisterColumns) {
  // Closing a margin trade combines both amounts. A buy-back adds them, and a positive sum goes
  // out: 300 + -20 gives 280.00 out, while -300 + -20 gives 320.00 in. A sell-back subtracts: 300
  // - -20 gives 320.00 in. When a buy-back's money takes the in column, its quantity is not shown
  // at all.
  RunTable(GetCreditValueText, {
      {"buy-back whose settlement comes in", {"1A400003", "1A500005", ttBuyBack, -20, 10, -300, 0, 10, "10001"},
       {"320.00", "US", false}, {"", "JP", false}},
      {"buy-back whose settlement goes out", {"1A400003", "1A500005", ttBuyBack, -20, 10, 300, 0, 10, "10001"},
       {"(10)", "JP", true}, {"280.00", "US", false}},
      {"sell-back settling", {"1A400003", "1A500005", ttSellBack, -20, -10, 300, 0, -10, "10001"},
       {"320.00", "US", false}, {"(10)", "JP", true}},
      {"margin sell opens", {"1A400003", "1A500005", ttCreSell, 0, -10, 300, 0, -10, "10001"},
       {"300.00", "US", false}, {"(10)", "JP", true}},
      {"margin buy opens", {"1A400003", "1A500005", ttCreBuy, 0, 10, 300, 0, 10, "10001"},
       {"(10)", "JP", true}, {"300.00", "US", false}},
      {"ordinary line", {"1A000001", "6A000001", ttNone, 1000}, {"", "JP", false}, {"", "JP", false}},
  });
}

TEST_F(MoneyTextTest, BudgetColumnsUseTheBaseCurrencyDecimals) {
  // Calculation categories follow their kind: 9A6 fills the in column like income, 9A7 the out
  // column like expenses. An account code such as 1A000001 fills neither.
  struct Case {
    const char* cat;
    double value;
    int decimals;
    const char* in;
    const char* out;
  } cases[] = {
      {"6A000001", 1234.5, 0, "1,235", ""},     {"6A000001", 1234.5, 2, "1,234.50", ""},
      {"7A000001", -1234.5, 0, "", "1,235"},    {"7A000001", 300, 0, "", "-300"},
      {"9A600002", 100, 0, "100", ""},          {"9A700003", -100, 0, "", "100"},
      {"1A000001", 100, 0, "", ""},             {"6A000001", 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    // A global read when the text is formatted, so it is set before the calls. It affects the text
    // alone: 1234.5 reads "1,235" with 0 decimals and "1,234.50" with 2.
    BaseMTypeDecimals = c.decimals;
    const TActData line = Make({"", c.cat, ttNone, c.value});
    QString in, out, none = "stale";
    GetBudValueText(0, line, in);
    GetBudValueText(1, line, out);
    GetBudValueText(2, line, none);
    EXPECT_EQ(in, c.in) << c.cat << " " << c.value;
    EXPECT_EQ(out, c.out) << c.cat << " " << c.value;
    EXPECT_EQ(none, "");
    const Currency v = Currency::FromDouble(c.value);
    // The expected text doubles as the switch: a column with text must return the unrounded value,
    // an empty one zero. The out column negates, so -1234.5 gives 1234.5 and a refund of 300 gives
    // -300.
    EXPECT_EQ(GetBudColumnValue(0, line), *c.in ? v : Currency{}) << c.cat;
    EXPECT_EQ(GetBudColumnValue(1, line), *c.out ? -v : Currency{}) << c.cat;
  }
}

// The numbers of the export differ from the texts for reinvestments and the margin trades.
TEST_F(MoneyTextTest, ColumnValuesAndQuantities) {
  // The amounts are signed and the counts are mostly absolute. A sell of 2 gives 1500 in, then 2
  // out with count 2, but a move of -5 gives 5 out with count -5. Margin openings land opposite to
  // their gray text: the sell's quantity shows as (10) in the out column, yet here it is -10 in
  // the in column with count 10.
  struct Case {
    const char* name;
    LineSpec line;
    double in, inCount, out, outCount;
  } cases[] = {
      {"income", {"1A000001", "6A000001", ttNone, 1000}, 1000, 0, 0, 0},
      {"refund", {"1A000001", "7A000001", ttNone, 500}, 0, 0, -500, 0},
      {"transfer out", {"1A000001", "2A000007", ttNone, -3000}, 0, 0, 3000, 0},
      {"reinvestment gives the line amount, not BValue",
       {"1A400003", "1A500004", ttReDis, -10, 2, 0, 3000, -2, "10001"}, 2, 2, 10, 0},
      {"margin sell opening counts in", {"1A400003", "1A500005", ttCreSell, 0, -10, 300, 0, -10, "10001"}, -10, 10, 0, 0},
      {"buy-back paying out", {"1A400003", "1A500005", ttBuyBack, -20, 10, 0, 0, 10, "10001"}, 0, 0, 20, 0},
      {"margin buy opening counts out", {"1A400003", "1A500005", ttCreBuy, 0, 10, 300, 0, 10, "10001"}, 0, 0, -10, 10},
      {"move keeps the quantity's sign", {"1A500004", "1A500006", ttMove, -5, 5, 0, 0, -5, "10001"}, 0, 0, 5, -5},
      {"sell", {"1A400003", "1A500004", ttSell, 1500, -2, 0, 0, -2, "10001"}, 1500, 0, 2, 2},
  };
  for (const Case& c : cases) {
    const TActData line = Make(c.line);
    // An impossible start value shows that the count is written even when it is zero. The variable
    // is then reused, so each later call must also replace the count left by the column before it.
    double count = -1;
    EXPECT_EQ(GetActColumnValue(0, line, count), Currency::FromDouble(c.in)) << c.name;
    EXPECT_EQ(count, c.inCount) << c.name;
    EXPECT_EQ(GetActColumnValue(1, line, count), Currency::FromDouble(c.out)) << c.name;
    EXPECT_EQ(count, c.outCount) << c.name;
    EXPECT_EQ(GetActColumnValue(2, line, count), Currency{}) << c.name;
    EXPECT_EQ(count, 0) << c.name;
  }
}

}  // namespace
}  // namespace nktest
