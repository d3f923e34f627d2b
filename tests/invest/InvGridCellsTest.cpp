// What the cells of the investment grid show for a row: blank cells, negated sale amounts of short
// positions, "---" for nothing sold, the return as a percentage, the currency column.
#include <utility>

#include "invest/InvGridCells.h"
#include "tests/data/CatalogueFixture.h"

using namespace nk::inv;

namespace nktest {
namespace {

// A list row of 31 fields: the key and the fields given, the others empty.
QString MakeRow(const char16_t* key, std::initializer_list<std::pair<int, QString>> fields) {
  QStringList f(31);
  f[0] = QString::fromUtf16(key);
  for (const auto& [n, v] : fields) f[n - 1] = v;
  return f.join(u'\t');
}

class InvGridCellsTest : public CatalogueTest {};

TEST_F(InvGridCellsTest, CellsByAnalysisAndRow) {
  // Brand index 0000 is the yen stock 10001, 0001 the dollar fund 20001.
  const QString div = TRTypeToCode(ttDiv), back = TRTypeToCode(ttBuyBack);
  const QString group = MakeRow(u"-100000510000", {{2, "証券"}, {6, "-100"}, {7, "5"}, {15, "0"}, {17, "0"}});
  const QString shortHolding = MakeRow(u"+200000850000", {{2, "トヨタ"}, {15, "-42000"}, {17, "28500"}});
  const QString divRow = MakeRow(u".300000710000", {{2, "2024/02/20"}, {3, div}, {6, "5"}, {15, "5"}});
  const QString backRow = MakeRow(u".300000850000", {{2, "2024/05/01"}, {3, back}, {4, "300"}, {7, "600"},
                                                      {15, "-420000"}, {17, "28500"}});
  // A holding valued past what an amount holds (the list writes it whole) and one stopped at the
  // range's end: "#" marks, never the figure as if it were the value.
  const QString huge = MakeRow(u"+200000140004", {{2, "金地金"}, {10, "800000000000000"}, {15, "2000000000000000"},
                                                   {17, "1200000000000000"}});
  const QString stopped = MakeRow(u"+200000140004", {{2, "金地金"}, {15, "922337203685477.5807"}, {17, "-922337203685477.5808"}});
  const QString hugeShort = MakeRow(u"+200000850000", {{2, "トヨタ"}, {15, "-1500000000000000"}, {17, "28500"}});
  const QString marks(17, u'#');
  // Realised rows whose proceeds pass what a 32-bit whole number holds, or the amount range: sold,
  // so the gain shows (or its marks), never the dashes of nothing sold.
  const QString bigSales = MakeRow(u"-100000510000", {{2, "証券"}, {15, "3000000000"}, {17, "500000000"}});
  const QString hugeSales = MakeRow(u"-100000510000", {{2, "証券"}, {15, "1050000000000000"}, {17, "-930000000000000"}});
  const QString wideSales =
      MakeRow(u"-100000510000", {{2, "証券"}, {15, "12345678901234567890123"}, {17, "12345678901234567890123"}});
  const QString fund = MakeRow(u"+200000720001", {{2, "ファンド"}, {13, "30"}, {14, "125"}, {15, "3750"},
                                                   {17, "150"}, {18, "0.041666"}});
  struct Case {
    const char* name;
    TInvType type;
    QString row;
    int col;
    int decimals;
    QString text;
  };
  const Case cases[] = {
      {"holdings: a group row has no quantity", itHolder, group, 4, 0, ""},
      {"holdings: a group row has its amount", itHolder, group, 6, 0, "-100"},
      {"holdings: profit of a holding", itHolder, fund, 14, 2, "150.00"},
      {"holdings: market price with the price decimals", itHolder, fund, 12, 2, "125.00"},
      {"holdings: the sale columns of a trade stay empty", itHolder, divRow, 13, 0, ""},
      {"realised: a short holding shows its sale amount positive", itReally, shortHolding, 14, 0, "42,000"},
      {"realised: a buy-back shows its amount positive", itReally, backRow, 14, 0, "420,000"},
      {"realised: a dividend has no sale amount", itReally, divRow, 14, 0, ""},
      {"realised: nothing sold gives dashes", itReally, group, 16, 0, "---"},
      {"realised: fees come from field 7", itReally, backRow, 15, 0, "600"},
      {"forecast: the return in percent", itExpect, fund, 17, 2, "4.17%"},
      {"forecast: a buy-back is blank from column 11", itExpect, backRow, 13, 0, ""},
      {"forecast: the sell quantity of a holding", itExpect, fund, 12, 2, "30"},
      {"holdings: a market value past the range", itHolder, huge, 13, 0, marks},
      {"holdings: a profit past the range", itHolder, huge, 14, 0, marks},
      {"holdings: the investment beside them is shown", itHolder, huge, 10, 0, "800,000,000,000,000"},
      {"holdings: a value stopped at the range's end", itHolder, stopped, 13, 0, marks},
      {"holdings: a loss stopped at the range's end", itHolder, stopped, 14, 0, marks},
      {"realised: a short holding's sale amount past the range", itReally, hugeShort, 14, 0, marks},
      {"forecast: a market value past the range", itExpect, huge, 14, 0, marks},
      {"realised: proceeds of three billion are something sold", itReally, bigSales, 16, 0, "500,000,000"},
      {"realised: a loss past the range beside proceeds past it", itReally, hugeSales, 16, 0, marks},
      {"realised: a gain written with 23 digits", itReally, wideSales, 16, 0, marks},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberCellText(c.type, c.row, c.col, c.decimals), c.text) << c.name;
}

TEST_F(InvGridCellsTest, KindCurrencyAndTradeColumns) {
  BaseMTypeSymbol = QStringLiteral("円");
  const QString stock = QStringLiteral("+200000710000\tトヨタ");
  const QString fund = QStringLiteral("+200000720001\tファンド");
  bool converted = false, realised = false;
  EXPECT_EQ(KindCellText(stock), "株式");
  EXPECT_EQ(KindCellText(fund), "投信");
  EXPECT_EQ(CurrencyCellText(stock, ikAccount, false, converted), "円");
  EXPECT_EQ(CurrencyCellText(fund, ikAccount, false, converted), "$");
  EXPECT_FALSE(converted);
  EXPECT_EQ(CurrencyCellText(fund, ikAccount, true, converted), "円換算");
  EXPECT_TRUE(converted);
  // A group row by account takes the investment account's currency (the dollar account).
  EXPECT_EQ(CurrencyCellText(QStringLiteral("-100000510000\t証券"), ikAccount, false, converted), "$");
  EXPECT_EQ(CurrencyCellText(QStringLiteral("-100000510000\t株式"), ikBrand, false, converted), "円");
  const QString sale = QStringLiteral(".300000710000\t2024/03/10\t") + TRTypeToCode(ttSell);
  EXPECT_FALSE(TradeCellText(sale, realised).isEmpty());
  EXPECT_TRUE(realised);
  EXPECT_EQ(CurrencyCellText(sale, ikAccount, false, converted), "");
}

}  // namespace
}  // namespace nktest
