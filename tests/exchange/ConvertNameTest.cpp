#include "exchange/ConvertName.h"

#include <gtest/gtest.h>

#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "tests/common/TestSupport.h"
#include "tests/data/CatalogueFixture.h"

namespace {

class ConvertNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nktest::FillCatalogue();
    TempDBPath = nktest::MakeScratchSubdir(QStringLiteral("convert")) + QLatin1Char('/');
  }
  static TConvertList Table(const QStringList& lines) {
    TConvertList t;
    t.Assign(lines);
    return t;
  }
};

// Entries naming a deleted account, a loan, a brand holding or a folder are dropped when read;
// the file keeps them until the table is written again.
TEST_F(ConvertNameTest, ReadingDropsUnusableCodes) {
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection,
               QStringList{"みずほ\t1A000001", "消えた口座\t1A000099", "ローン\t2A000008", "株\t1A500004",
                           "銀行\t1F000001", "カード会社\t2A000007"},
               0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection,
               QStringList{"給料\t6A000001", "昼食\t7A000001", "収入見出し\t6H900000", "振替\t1A000002",
                           "ローン返済\t2A000008", "計算\t9A600001"},
               0);
  TConvertList acc, cat;
  ReadConvertAccList(acc);
  ReadConvertCatList(cat);
  EXPECT_EQ(acc.Lines(), QStringList({"みずほ\t1A000001", "カード会社\t2A000007"}));
  EXPECT_EQ(cat.Lines(), QStringList({"給料\t6A000001", "昼食\t7A000001", "振替\t1A000002"}));
  QStringList stored;
  ReadIniList(nk::WorkSettingsFile(), kConvertAccSection, stored, 0);
  EXPECT_EQ(stored.size(), 6);
}

TEST_F(ConvertNameTest, TextsWithCommasAndBlanksRoundTrip) {
  const QStringList lines = {"ＡＢＣ銀行, 本店\t1A000001", "\"引用\" と 空白 \t1A000002", "  前の空白\t2A000007"};
  ASSERT_TRUE(WriteConvertAccList(Table(lines)));
  TConvertList back;
  ReadConvertAccList(back);
  EXPECT_EQ(back.Lines(), lines);
}

TEST_F(ConvertNameTest, FindAccNoByName) {
  const TConvertList t = Table({"普通預金\t1A000002", "空の行\t"});
  struct Case {
    const TConvertList* list;
    const char* name;
    const char* expected;
  } cases[] = {
      {&t, "普通預金", "1A000002"},  // the table wins over the account's own name
      {&t, "空の行", ""},            // the first line with the name decides, even with no code
      {nullptr, "普通預金", "1A000001"},
      {nullptr, "銀行:普通預金", "1A000001"},
      {nullptr, "現金", "1A000009"},
      {nullptr, "住宅ローン", ""},  // loans are not offered
      {nullptr, "トヨタ", ""},      // nor brand holdings
      {nullptr, "ふつう預金", ""},
      {&t, "", ""},
  };
  for (const Case& c : cases) {
    QString acc = "x";
    FindAccNoByName(c.list, QString::fromUtf8(c.name), acc);
    EXPECT_EQ(acc, QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST_F(ConvertNameTest, FindCatNoByText) {
  const TConvertList t = Table({"ボーナス\t00000000", "ボーナス\t6A000001", "外食\t6A900000", "外食\t7A000001",
                                "貯金\t1A000002"});
  struct Case {
    const TConvertList* list;
    const char* text;
    char kind;
    const char* expected;
  } cases[] = {
      {&t, "ボーナス", '6', "6A000001"},  // a zero code is passed over
      {&t, "外食", '6', "6A900000"},     // income and expense entries of one text coexist
      {&t, "外食", '7', "7A000001"},
      {&t, "貯金", '7', "1A000002"},     // a transfer answers either kind
      {nullptr, "給与/基本給", '6', "6A000001"},
      {nullptr, "給与／基本給", '6', "6A000001"},
      {nullptr, "給与/基本給", '7', ""},
      {nullptr, "【資金移動】- 銀行:普通預金から -", '7', "1A000001"},
      {nullptr, "【資金移動】- カードへ -", '6', "2A000007"},
      {nullptr, "【資金移動】- カード", '6', ""},
      {nullptr, "", '6', ""},
  };
  for (const Case& c : cases) {
    QString cat = "x";
    FindCatNoByText(c.list, QString::fromUtf8(c.text), QChar(c.kind), cat);
    EXPECT_EQ(cat, QString::fromUtf8(c.expected)) << c.text << ' ' << c.kind;
  }
}

TEST_F(ConvertNameTest, UpdateConvertAcc) {
  TConvertList t = Table({"みずほ\t1A000001"});
  EXPECT_FALSE(UpdateConvertAcc(t, "みずほ", "1A000001"));
  EXPECT_TRUE(UpdateConvertAcc(t, "みずほ", "1A000002"));
  EXPECT_TRUE(UpdateConvertAcc(t, "ＵＦＪ", "1A000001"));
  EXPECT_FALSE(UpdateConvertAcc(t, "　 ", "1A000001"));
  EXPECT_FALSE(UpdateConvertAcc(t, "三井", "00000000"));
  EXPECT_EQ(t.Lines(), QStringList({"みずほ\t1A000002", "ＵＦＪ\t1A000001"}));
  // The account's own name is never stored; its line goes.
  t.Append("普通預金", "1A000002");
  EXPECT_TRUE(UpdateConvertAcc(t, "普通預金", "1A000001"));
  EXPECT_FALSE(UpdateConvertAcc(t, "普通預金", "1A000001"));
  EXPECT_EQ(t.Lines(), QStringList({"みずほ\t1A000002", "ＵＦＪ\t1A000001"}));
}

// A text mapped to income and to expense keeps both; mapping it to an account removes them,
// mapping it back to a category removes the account line; zero codes are cleaned away.
TEST_F(ConvertNameTest, UpdateConvertCat) {
  struct Step {
    const char* text;
    const char* code;
    bool changed;
    QStringList after;
  } steps[] = {
      {"外食", "6A900000", true, {"外食\t6A900000"}},
      {"外食", "7A000001", true, {"外食\t6A900000", "外食\t7A000001"}},
      {"外食", "7A000001", false, {"外食\t6A900000", "外食\t7A000001"}},
      {"外食", "7A800000", true, {"外食\t6A900000", "外食\t7A800000"}},
      {"外食", "1A000001", true, {"外食\t1A000001"}},
      {"外食", "1A000002", true, {"外食\t1A000002"}},
      {"外食", "2A000007", true, {"外食\t2A000007"}},
      {"外食", "7A000001", true, {"外食\t7A000001"}},
      {"食費", "7A000001", false, {"外食\t7A000001"}},  // the category's own name needs no line
      {"", "7A000001", false, {"外食\t7A000001"}},
  };
  TConvertList t;
  for (const Step& s : steps) {
    EXPECT_EQ(UpdateConvertCat(t, QString::fromUtf8(s.text), QString::fromUtf8(s.code)), s.changed) << s.code;
    EXPECT_EQ(t.Lines(), s.after) << s.code;
  }
  TConvertList zeros = Table({"古い\t", "外食\t7A000001"});
  EXPECT_TRUE(UpdateConvertCat(zeros, "外食", "7A000001"));
  EXPECT_EQ(zeros.Lines(), QStringList({"外食\t7A000001"}));
  TConvertList own = Table({"食費\t7A800000", "食費\t6A900000"});
  EXPECT_TRUE(UpdateConvertCat(own, "食費", "7A000001"));
  EXPECT_EQ(own.Count(), 0);
}

}  // namespace
