// Code tables of the catalogue: trade names and categories, line categories, ActType flags and
// the yes/no tests on codes and rows.
#include <gtest/gtest.h>

#include <vector>

#include "data/CatalogueCodes.h"

namespace {

Currency Yen(int64_t v) { return Currency::FromInt(v); }

TEST(CatalogueCodes, MoveCategoryByClassesAndDirection) {
  struct Case {
    const char* acc;
    const char* cat;
    int64_t value;
    const char* expected;
  };
  const Case cases[] = {
      {"2A000001", "1A000002", 1000, "MS912000"},   // from the asset into the liability: repayment
      {"2A000001", "1A000002", -1000, "MS921000"},  // from the liability into the asset: borrowing
      {"1A000001", "1A000002", 0, "MS911000"},      // zero counts as incoming
      {"2A000001", "2A000002", -5, "MS922000"},
      {"1A000001", "6A000001", 10, "00000000"},     // a category is no transfer partner
      {"4A100001", "1A000002", 10, "00000000"},
      {"", "1A000002", 10, "00000000"},
  };
  for (const Case& c : cases) {
    QString r;
    GetMoveCatNo(c.acc, c.cat, r, Yen(c.value));
    EXPECT_EQ(r, c.expected) << c.acc << " " << c.cat << " " << c.value;
  }
}

TEST(CatalogueCodes, TradeNamesDependOnBrandKind) {
  struct Case {
    TTRType type;
    const char* kind;
    bool isShort;
    const char16_t* expected;
  };
  const Case cases[] = {
      {ttNone, "1", false, u""},
      {ttPoss, "2", false, u"当初保有：買い"},
      {ttPossSell, "1", true, u"信売"},
      {ttPossSell, "2", true, u"金売"},
      {ttPossBuy, "1", false, u"当初保有：信用買"},
      {ttPossBuy, "4", false, u"当初保有：金融買"},
      {ttReDis, "1", true, u"分再"},
      {ttReDis, "1", false, u"分配の再投資"},
      {ttMove, "1", true, u"移増"},
      {ttMove, "1", false, u"移動"},
      {ttInc, "3", false, u"無償増資"},
      {ttCreSell, "1", false, u"信用取引：売り"},
      {ttCreSell, "3", false, u"金融商品：売り"},
      {ttBuyBack, "2", true, u"買戻"},
      {ttBuyBack, "2", false, u"金融商品：買戻し"},
      {ttSellBack, "1", false, u"信用取引：売戻し"},
      {ttCreBuy, "4", true, u"金買"},
      {ttIncome, "1", false, u"その他の収入"},
      {ttExpend, "1", true, u"支出"},
      {ttMoveDec, "1", false, u"移動減"},
      {static_cast<TTRType>(200), "1", false, u""},
  };
  for (const Case& c : cases) {
    QString name;
    GetTRTypeName(c.type, c.kind, c.isShort, name);
    EXPECT_EQ(name, QString::fromUtf16(c.expected)) << int(c.type) << c.kind << c.isShort;
  }
}

TEST(CatalogueCodes, PositionKindAndTradeBrandKey) {
  EXPECT_EQ(GetPositionKind("20001", ttBuyBack), u'7');
  EXPECT_EQ(GetPositionKind("10001", ttBuyBack), u'5');
  EXPECT_EQ(GetPositionKind("10001", ttSellBack), u'6');
  EXPECT_EQ(GetPositionKind("30001", ttCreBuy), u'8');
  EXPECT_EQ(GetPositionKind("", ttBuy), u'0');
  EXPECT_EQ(GetPositionKind("30001", ttDiv), u'3');

  QString key;
  GetTradeBrandKey("10001", ttCreSell, key);
  EXPECT_EQ(key, "510001");
  GetTradeBrandKey("1234", ttBuy, key);  // not five characters: no brand
  EXPECT_EQ(key, "000000");
  GetTradeBrandKey("", ttPossBuy, key);
  EXPECT_EQ(key, "800000");
}

TEST(CatalogueCodes, TradeCategoryFollowsTheBaseTypeCode) {
  EXPECT_EQ(GetTradeCatNo(ttNone), "00000000");
  EXPECT_EQ(GetTradeCatNo(ttBuy), "IS905000");
  EXPECT_EQ(GetTradeCatNo(ttPoss), GetTradeCatNo(ttBuy));
  EXPECT_EQ(GetTradeCatNo(ttPossSell), GetTradeCatNo(ttCreSell));
  EXPECT_EQ(GetTradeCatNo(ttPossBuy), GetTradeCatNo(ttCreBuy));
  EXPECT_EQ(GetTradeCatNo(ttMoveDec), GetTradeCatNo(ttMove));
  EXPECT_EQ(GetTradeCatNo(ttExpend), "IS970000");
  for (int t = ttBuy; t <= ttExpend; ++t)
    EXPECT_EQ(GetTradeCatNo(static_cast<TTRType>(t)), "IS9" + TRTypeToCode(static_cast<TTRType>(t)) + "000");
}

TEST(CatalogueCodes, CashFlowCategory) {
  struct Case {
    const char* acc;
    const char* cat;
    TTRType type;
    int64_t value;
    const char* expected;
  };
  const Case cases[] = {
      {"1A000001", "6A000001", ttNone, 5, "9S600001"},
      {"1A500004", "6A910000", ttNone, 5, "9S600003"},  // income booked on a brand row
      {"1A000001", "7A000001", ttNone, -5, "9S700001"},
      {"1A500004", "7A910000", ttNone, -5, "9S700003"},
      {"1A000001", "1A000002", ttNone, 5, "9S600002"},
      {"1A000001", "2A000002", ttNone, -5, "9S700002"},
      {"1A000001", "1A000002", ttNone, 0, "00000000"},
      {"1A400003", "1A500004", ttSell, -5, "9S600003"},
      {"1A400003", "1A500004", ttIncome, 0, "9S600003"},
      {"1A400003", "1A500004", ttBuyBack, 5, "9S600003"},
      {"1A400003", "1A500004", ttSellBack, -5, "9S700003"},
      {"1A400003", "1A500004", ttBuyBack, 0, "00000000"},
      {"1A400003", "1A500004", ttSplit, 5, "00000000"},
      {"1A400003", "1A500004", ttCreSell, 5, "00000000"},
      {"1A400003", "1A500004", ttBuy, 5, "9S700003"},
      {"1A400003", "1A500004", ttNone, 5, "9S700003"},
      {"1A000001", "MS911000", ttNone, 5, "00000000"},
      {"1A000001", "", ttNone, 5, "00000000"},
  };
  for (const Case& c : cases) {
    QString r;
    GetCashFlowCatNo(c.acc, c.cat, c.type, r, Yen(c.value));
    EXPECT_EQ(r, c.expected) << c.acc << " " << c.cat << " " << int(c.type) << " " << c.value;
  }
}

TEST(CatalogueCodes, LineCategories) {
  TActData act;
  act.AccNo = "2A000001";
  act.CatNo = "1A000002";
  act.AValue = Yen(1000);
  QString r;
  struct Case {
    const char* actType;
    const char* catNo;
    const char* expected;
  };
  const Case cases[] = {
      {"0000100", "1A000002", "MS912000"},  // transfer: the classes and the sign decide
      {"1000100", "1A000002", "MS912000"},  // loan line
      {"0002000", "1A500004", "IH900000"},  // any trade flag totals under the trade header
      {"0000000", "7A000001", "7A000001"},
      {"0000100", "0", "00000000"},
  };
  for (const Case& c : cases) {
    act.ActType = c.actType;
    act.CatNo = c.catNo;
    GetActCatNo(act, r);
    EXPECT_EQ(r, c.expected) << c.actType << " " << c.catNo;
  }
  act.ActType = "0000100";
  act.CatNo = "1A000002";
  act.AValue = Yen(-1);
  GetActCatNo(act, r);
  EXPECT_EQ(r, "MS921000");

  GetLineCatNo("2A000001", "1A000002", r, Yen(-1));
  EXPECT_EQ(r, "MS921000");
  GetLineCatNo("", "1A000002", r, Yen(-1));
  EXPECT_EQ(r, "1A000002");
  GetLineCatNo("1A000001", "1A500004", r, Yen(1));  // a brand row is no transfer partner
  EXPECT_EQ(r, "1A500004");
  GetLineCatNo("1A000001", "000", r, Yen(1));
  EXPECT_EQ(r, "00000000");

  CodeOrZero("", r);
  EXPECT_EQ(r, "00000000");
  CodeOrZero("6A000001", r);
  EXPECT_EQ(r, "6A000001");
}

TEST(CatalogueCodes, ActDirection) {
  QString d;
  GetActDirection("X", "1A000001", d, Yen(1));
  EXPECT_EQ(d, "6");
  GetActDirection("X", "2A000001", d, Yen(-1));
  EXPECT_EQ(d, "7");
  GetActDirection("X", "1A000001", d, Yen(0));
  EXPECT_EQ(d, "X");
  GetActDirection("X", "7A000001", d, Yen(5));
  EXPECT_EQ(d, "7");
  GetActDirection("X", "9A600001", d, Yen(5));
  EXPECT_EQ(d, "X");
  GetActDirection("X", "", d, Yen(5));
  EXPECT_EQ(d, "X");
}

TEST(CatalogueCodes, FixActTypePadsAndCuts) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"1", "1000000"}, {"123456789", "1234567"}, {"", "0000000"}, {"0120000", "0120000"}};
  for (const auto& [in, out] : cases) {
    QString a;
    FixActType(in, a);
    EXPECT_EQ(a, out) << in.toStdString();
  }
}

TEST(CatalogueCodes, ActTypeFlags) {
  EXPECT_TRUE(IsLoanAct("3000000"));
  EXPECT_FALSE(IsLoanAct("0111111"));
  EXPECT_FALSE(IsLoanAct(""));  // a missing flag is no flag
  EXPECT_TRUE(IsTradeAct("0001000", true));
  EXPECT_FALSE(IsTradeAct("0002000", true));
  EXPECT_TRUE(IsTradeAct("0002000", false));
  EXPECT_FALSE(IsTradeAct("000", false));
  EXPECT_TRUE(IsMoveAct("0000200", true));
  EXPECT_FALSE(IsMoveAct("0000100", true));
  EXPECT_TRUE(IsMoveAct("0000100", false));
  EXPECT_EQ(GetActCheckNo("0500000"), 5);
  EXPECT_EQ(GetActCheckNo("0600000"), 0);
  EXPECT_EQ(GetActCheckNo("0"), 0);
  const std::pair<const char*, const char*> sources[] = {
      {"0020000", "Web"}, {"0030000", "Palm"}, {"0040000", "Edy"}, {"0050000", ""}, {"", ""}};
  for (const auto& [type, name] : sources) {
    QString n = "stale";
    GetActSourceName(type, n);
    EXPECT_EQ(n, name) << type;
  }
}

TEST(CatalogueCodes, CodeTests) {
  EXPECT_TRUE(IsAccNo("1A000001"));
  EXPECT_TRUE(IsAccNo("2F000001"));
  EXPECT_TRUE(IsAccNo("1A400003"));
  EXPECT_FALSE(IsAccNo("1A500004"));
  EXPECT_FALSE(IsAccNo("4A100001"));
  EXPECT_FALSE(IsAccNo(""));
  EXPECT_TRUE(IsBrandCode("1A500004"));
  EXPECT_TRUE(IsBrandAcc("1A500004"));
  EXPECT_FALSE(IsBrandCode(""));
  EXPECT_TRUE(IsBrandMove("1A500004", "1A500005"));
  EXPECT_FALSE(IsBrandMove("1A500004", "1A400003"));
  EXPECT_TRUE(IsIncExpCat("6A000001"));
  EXPECT_TRUE(IsIncExpCat("7F900000"));
  EXPECT_FALSE(IsIncExpCat("9A600001"));
  EXPECT_TRUE(IsCashFlowCat("9S600001"));
  EXPECT_TRUE(IsCashFlowCat("9S700000"));
  EXPECT_FALSE(IsCashFlowCat("MS911000"));
  EXPECT_FALSE(IsCashFlowCat("9A600001"));
}

TEST(CatalogueCodes, RowTests) {
  struct Case {
    const char* row;
    bool normal, leaf, brand;
  };
  const Case cases[] = {
      {".31A000001\tx", true, true, false},
      {".31S400003\tx", false, true, false},
      {"-21A000003\tx", false, false, false},  // a parent is no leaf
      {".31A500004\tx", true, true, true},
      {".24A100001\tx", false, false, false},
      {".21F000001\tx", false, false, false},
      {".", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNormalAccRow(c.row), c.normal) << c.row;
    EXPECT_EQ(IsLeafAccRow(c.row), c.leaf) << c.row;
    EXPECT_EQ(IsBrandRow(c.row), c.brand) << c.row;
  }
  EXPECT_TRUE(IsSysLine("SYSLINE01", 0));
  EXPECT_FALSE(IsSysLine("TOTLINE01", 0));
  EXPECT_TRUE(IsSysLine("TOTLINE01", 1));
  EXPECT_TRUE(IsSysLine("TOTLINE01", 2));
  EXPECT_TRUE(IsSysLine("SYSLINE", 7));
  EXPECT_FALSE(IsSysLine("00000001", 2));
}

TEST(CatalogueCodes, IndexOfIntStaysInsideTheArray) {
  const std::vector<Integer> v = {4, 7, 7, 9};
  EXPECT_EQ(IndexOfInt(v, 7, 3), 1);
  EXPECT_EQ(IndexOfInt(v, 9, 2), -1);   // beyond High
  EXPECT_EQ(IndexOfInt(v, 9, 100), 3);  // High past the end reads no further than the array
  EXPECT_EQ(IndexOfInt(v, 4, -1), -1);
  EXPECT_EQ(IndexOfInt({}, 4, 5), -1);
}

}  // namespace
