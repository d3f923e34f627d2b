// Display names, type marks, line texts and the path shortening on the fixture catalogue.
#include <gtest/gtest.h>

#include <QFont>

#include "CatalogueFixture.h"
#include "common/TestSupport.h"
#include "data/AccInfo.h"
#include "data/CatalogueNames.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace {

using nktest::CatalogueTest;

Currency Yen(int64_t v) { return Currency::FromInt(v); }

TEST(CatalogueNames, TypeNames) {
  struct Case {
    const char* sType;
    bool isShort;
    const char* kind;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"0H", false, "1", u"アカウント"},     {"0H", true, "1", u"口座"},
      {"14", true, "1", u"預り金"},          {"1S", true, "1", u"未済"},
      {"16", false, "1", u"銘柄(信用取引：売り)"}, {"16", false, "2", u"銘柄(金融商品：売り)"},
      {"17", false, "1", u"銘柄(信用取引：買い)"}, {"17", true, "3", u"金融"},
      {"16", true, "1", u"信用"},            {"6H", false, "1", u"収　入"},
      {"9S", true, "1", u"ｷｬｯｼｭ"},           {"4A", false, "1", u"計算アカウント"},
      {"61", false, "1", u""},               {"", true, "1", u""},
  };
  for (const Case& c : cases) {
    QString name = "stale";
    GetTypeName(c.sType, c.isShort, c.kind, name);
    EXPECT_EQ(name, QString::fromUtf16(c.expected)) << c.sType << c.isShort << c.kind;
  }
}

TEST_F(CatalogueTest, AccountNamesByMode) {
  struct Case {
    const char* code;
    const char16_t* names[5];  // modes 0 to 4
  };
  const Case cases[] = {
      {"1A000001", {u"銀行:普通預金", u"普通預金", u"銀行:普通預金", u"普通預金", u"普通預金"}},
      {"1A500004", {u"証券", u"証券", u"証券(トヨタ)", u"トヨタ", u"証券(トヨタ)"}},
      {"1A400003", {u"証券", u"証券", u"証券(預り金)", u"預り金", u"証券(預り金)"}},
      {"1A500006", {u"整理", u"整理", u"整理(債券Ｘ)", u"債券Ｘ", u"整理(債券Ｘ)"}},
      {"1A000003", {u"証券", u"証券", u"証券", u"証券", u"証券"}},
      {"1H900000", {u"資産アカウント", u"資産アカウント", u"資産アカウント", u"資産アカウント", u"資産アカウント"}},
      {"0H900000", {u"", u"", u"", u"", u""}},
      {"4H300000", {u"計算アカウント（資産－負債）", u"計算アカウント（資産－負債）", u"計算アカウント（資産－負債）",
                    u"計算アカウント（資産－負債）", u"計算アカウント（資産－負債）"}},
      {"1A999999", {u"", u"", u"", u"", u""}},
      {"", {u"", u"", u"", u"", u""}},
  };
  for (const Case& c : cases)
    for (int mode = 0; mode < 5; ++mode)
      EXPECT_EQ(GetAccName(c.code, mode), QString::fromUtf16(c.names[mode])) << c.code << " mode " << mode;
}

TEST_F(CatalogueTest, AccountPathsThroughNestedFolders) {
  AccountList->Assign(nktest::Rows({
      u"-00H900000|アカウントの残高||0H",
      u"-11H900000|資産アカウント||1H",
      u"-21F000001|外部||1F",
      u"-31F000002|証券会社||1F",
      u"-41A000003|口座Ａ||13|US|2019/05/01",
      u".51A500004|株Ｂ|10001|15||2019/05/01|100",
  }));
  EXPECT_EQ(GetAccName("1A500004", 0), "外部:証券会社:口座Ａ");
  // The bracketed brand joins its investment account directly, the folders with ":".
  EXPECT_EQ(GetAccName("1A500004", 2), "外部:証券会社:口座Ａ(株Ｂ)");
  EXPECT_EQ(GetAccName("1A500004", 4), "口座Ａ(株Ｂ)");
  EXPECT_EQ(GetAccName("1A000003", 1), "口座Ａ");
}

TEST_F(CatalogueTest, CategoryNames) {
  EXPECT_EQ(GetCatName("6A000001", "/"), "給与/基本給");
  EXPECT_EQ(GetCatName("6A000001", ":"), "給与:基本給");
  EXPECT_EQ(GetCatName("6H900000", "/"), "収　入");
  EXPECT_EQ(GetCatName("9H800000", "/"), "計算カテゴリー（収入－支出）");
  EXPECT_EQ(GetCatName("6A999999", "/"), "");
  EXPECT_EQ(GetCatName("00000000", "/"), "");
}

QString gRegisterCode;
QString RegisterCode() { return gRegisterCode; }

TEST_F(CatalogueTest, CategoryColumnOfALine) {
  struct Case {
    const char* catNo;
    const char* actType;
    const char* brand;
    TTRType type;
    int64_t value;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"1A500004", "0001000", "10001", ttBuy, -5, u"【投資】トヨタ：買い"},
      {"1A500004", "0001000", "20001", ttCreSell, -5, u"【投資】ファンド：金融商品：売り"},
      {"1A500004", "0001000", "99999", ttBuy, -5, u"【投資】買い"},
      {"1A500005", "0001000", "10001", ttMove, 5, u"【銘柄移動】トヨタ：証券から"},
      {"1A500005", "0001000", "10001", ttMove, -5, u"【銘柄移動】トヨタ：証券へ"},
      {"1A000001", "0000100", "", ttNone, 5, u"【資金移動】- 銀行:普通預金から -"},
      {"1A000001", "0000000", "", ttNone, 0, u"【資金移動】- 銀行:普通預金 -"},
      {"2A000007", "0000100", "", ttNone, -5, u"【資金移動】- カードへ -"},
      {"6A000001", "0000000", "", ttNone, 5, u"給与/基本給"},
      {"6A000001", "0002000", "", ttNone, 5, u"給与/基本給"},  // no register shown
      {"", "0000100", "", ttNone, 5, u""},
  };
  for (const Case& c : cases) {
    QString text = "stale";
    GetActCatName(c.catNo, c.actType, c.brand, text, c.type, Yen(c.value));
    EXPECT_EQ(text, QString::fromUtf16(c.expected)) << c.catNo << " " << c.actType << " " << c.value;
  }

  // In an account register, the category line of a trade is marked.
  const TFrameType frame = FrameType;
  FrameType = ftActual;
  BudgetMode = amActual;
  ActualListType = 0;
  nk::SetRegisterObjectCodeHook(&RegisterCode);
  QString text;
  gRegisterCode = ".31A400003";
  GetActCatName("7A000001", "0002000", "", text, ttNone, Yen(-5));
  EXPECT_EQ(text, "（投資）食費");
  GetActCatName("7A000001", "0000000", "", text, ttNone, Yen(-5));
  EXPECT_EQ(text, "食費");
  gRegisterCode = ".26A000001";  // a category register
  GetActCatName("7A000001", "0002000", "", text, ttNone, Yen(-5));
  EXPECT_EQ(text, "食費");
  gRegisterCode = ".31A400003";
  BudgetMode = amBudget;
  GetActCatName("7A000001", "0002000", "", text, ttNone, Yen(-5));
  EXPECT_EQ(text, "食費");
  BudgetMode = amActual;
  nk::SetRegisterObjectCodeHook(nullptr);
  FrameType = frame;

  GetActCatText("SYSLINE01", "<繰越残高>", "0000000", text, ttNone, "", Yen(0));
  EXPECT_EQ(text, "<繰越残高>");
  GetActCatText("000000010000", "7A000001", "0000000", text, ttNone, "", Yen(0));
  EXPECT_EQ(text, "食費");
}

TEST_F(CatalogueTest, AccountTypeMarks) {
  struct Case {
    const char* code;
    const char* sType;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"1A000001", "", u"<預金>"},   {"1F000001", "", u"[統合]"},   {"1I000001", "", u"[整理]"},
      {"1A400003", "", u"(預り金)"}, {"1S400003", "", u"(未済)"},   {"1A400003", "13", u"(投資)"},
      {"1A500004", "", u":株式"},    {"1A500005", "", u":信用"},    {"1A500007", "", u":投信"},
      {"1A500006", "", u":債券"},    {"1A500007", "17", u":金融"},  {"2A000008", "", u"<ローン>"},
      {"4A100001", "", u"(資-負)"},  {"4A100002", "", u"(資産)"},   {"4A200003", "", u"(負債)"},
      {"1H900000", "", u""},         {"4H900000", "", u""},         {"6A000001", "", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetAccTypeMark(c.code, c.sType), QString::fromUtf16(c.expected)) << c.code << " " << c.sType;
  // A brand row whose brand is of no known kind.
  AccountList->Add(QStringLiteral(".31A500099\tX\t50001\t15"));
  EXPECT_EQ(GetAccTypeMark("1A500099", ""), ":その他");
}

TEST_F(CatalogueTest, CategoryTypeMarks) {
  struct Case {
    const char* code;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"9S600000", u"ｼｽﾃﾑｶﾃｺﾞﾘｰ"}, {"6F800000", u"ｼｽﾃﾑｶﾃｺﾞﾘｰ"}, {"7A800000", u"ｼｽﾃﾑｶﾃｺﾞﾘｰ"},
      {"6A900000", u"投資ｶﾃｺﾞﾘｰ"}, {"7F900000", u"投資ｶﾃｺﾞﾘｰ"}, {"9A600001", u"(収入-支出)"},
      {"9A600002", u"(収入)"},     {"9A700003", u"(支出)"},     {"6A000001", u""},
      {"6H900000", u""},           {"6N900000", u""},           {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetCatTypeMark(c.code), QString::fromUtf16(c.expected)) << c.code;
}

class CatalogueLineTextTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    TempDBPath = nktest::MakeScratchSubdir("linetext") + "/";
    nk::InvalidateAccInfoCache();
  }
};

TEST_F(CatalogueLineTextTest, LoanLineTexts) {
  struct Case {
    const char* actType;
    const char* acc;
    const char* cat;
    const char16_t* notes;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"1000000", "1A000001", "2A000008", u"無視される", u"[ﾛｰﾝ] 住宅購入"},
      {"1000000", "2A000008", "1A000001", u"", u"[ﾛｰﾝ] 住宅購入"},
      {"2000000", "1A000001", "2A000008", u"　繰上げ ", u"[ﾛｰﾝ] 繰上げ"},
      {"2000000", "1A000001", "2A000008", u" ", u"[ﾛｰﾝ] 住宅購入"},
      {"3000000", "1A000001", "7A000001", u"", u"[ﾛｰﾝ:] 借入分"},  // no loan names the journal
      {"0000000", "1A000001", "2A000008", u"x", u"[ﾛｰﾝ]"},
  };
  for (const Case& c : cases) {
    QString text;
    GetLoanLineText("000012340001", c.acc, c.cat, text, QString::fromUtf16(c.notes), c.actType);
    EXPECT_EQ(text, QString::fromUtf16(c.expected)) << c.actType << " " << c.acc;
  }

  ASSERT_TRUE(nk::WriteAccInfo("2A000008", "x\ty\t00001234"));
  QString text;
  GetLoanLineText("000012340001", "1A000001", "7A000001", text, "", "3000000");
  EXPECT_EQ(text, "[ﾛｰﾝ:住宅ローン] 住宅購入");

  // Without memo and comment the start date of the loan names it.
  AccountList->Put(16, SetTabField((*AccountList)[16], 3, ""));
  GetLoanLineText("000012340001", "1A000001", "2A000008", text, "", "1000000");
  EXPECT_EQ(text, "[ﾛｰﾝ] 2015/04/01借入分");
}

QString gAskedKey;
QString CreditDate(const QString& keyNo) {
  gAskedKey = keyNo;
  return keyNo.startsWith("00000001") ? QStringLiteral("2024/01/05") : QString();
}

TEST_F(CatalogueLineTextTest, TradeLineTexts) {
  struct Case {
    const char* keyNo;
    const char* brand;
    TTRType type;
    const char16_t* notes;
    const char16_t* expected;
  };
  nk::SetTradeCreditDateHook(&CreditDate);
  const Case cases[] = {
      {"000000010002", "", ttBuy, u"メモ", u"メモ"},
      {"000000010002", "10001", ttBuy, u"メモ", u"[投資] トヨタ：買い: メモ"},
      {"000000010002", "10001", ttBuy, u" ", u"[投資] トヨタ：買い"},
      {"000000010000", "10001", ttBuy, u"メモ", u"メモ"},
      {"000000010000", "10001", ttBuyBack, u"", u"[2024/01/05信売]の買戻し"},
      {"000000010000", "20001", ttBuyBack, u"メモ", u"[2024/01/05金融売]の買戻し: メモ"},
      {"000000010000", "10001", ttSellBack, u"", u"[2024/01/05信買]の売戻し"},
      {"000000010000", "40001", ttSellBack, u"", u"[2024/01/05金融買]の売戻し"},
      {"000000020000", "10001", ttSellBack, u"メモ", u"メモ"},  // the position is unknown
  };
  for (const Case& c : cases) {
    QString text;
    GetTradeLineText(c.keyNo, c.brand, c.type, text, QString::fromUtf16(c.notes));
    EXPECT_EQ(text, QString::fromUtf16(c.expected)) << c.keyNo << " " << c.brand << " " << int(c.type);
  }
  EXPECT_EQ(gAskedKey, "000000020000");
  nk::SetTradeCreditDateHook(nullptr);
}

class FitTextWidthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font.setFamily(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    ASSERT_GT(W("abc"), 0) << "no font to measure with";
  }
  int W(const QString& s) const { return TextWidthOfFont(s, font); }
  QString Fit(const QString& text, int width) const {
    QString r;
    FitTextWidth(text, width, font, r, u':');
    return r;
  }
  QFont font;
};

TEST_F(FitTextWidthTest, ShortensPathsKeepingFirstAndLastParts) {
  const QString path = "Alpha:Beta:Gamma:Omega";
  EXPECT_EQ(Fit(path, W(path)), path);
  // The middle parts are taken while they fit, the first that does not is cut.
  EXPECT_EQ(Fit(path, W("Alpha:Beta:Ga~:~:Omega")), "Alpha:Beta:Ga~:~:Omega");
  EXPECT_EQ(Fit(path, W("Alpha:~:Omega")), "Alpha:~:Omega");
  // The first part itself is cut when even "first:~:last" is too wide.
  EXPECT_EQ(Fit(path, W("Alp~:~:Omega")), "Alp~:~:Omega");
  EXPECT_EQ(Fit(path, W("~:Omega")), "~:Omega");
  // Two parts: the first part is cut, down to nothing.
  EXPECT_EQ(Fit("Folder:Account", W("Fol~:Account")), "Fol~:Account");
  EXPECT_EQ(Fit("Folder:Account", W("~:Account")), "~:Account");
  // The last part alone is too wide: its beginning is kept.
  EXPECT_EQ(Fit("abcdefgh", W("abc~")), "abc~");
  EXPECT_EQ(Fit("a:b:abcdefgh", W("~:abc~")), "~:abc~");
  EXPECT_EQ(Fit("abcdefgh", 0), "~");
}

}  // namespace
