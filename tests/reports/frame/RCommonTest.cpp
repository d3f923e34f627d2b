// Key lists and report lines: levels and totals of the category totals, the net-asset block of
// the account totals, folders pruned, accounts regrouped by type, and the shared row helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/frame/ReportCall.h"
#include "controls/TStringListEs.h"
#include "platform/DateTime.h"
#include "data/ReportKind.h"
#include "data/RegisterRows.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

namespace {

// Lists of the test, put in place of the library's for one test.
class KeyLines : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  // The lists are globals of the report library, so they are filled after the library has started.
  // Yen is made the base currency, which is what lets a test tell a foreign account or brand from
  // a domestic one.
  void SetUp() override {
    nk::repo::StartReportLibrary();
    keptOrder1_ = request_.Order1;
    BaseMTypeKey = QStringLiteral("JP");
    MTypeList->Clear();
    MTypeList->Add(QStringLiteral("JP\t日本円\t円\t0"));
    MTypeList->Add(QStringLiteral("US\t米ドル\t$\t2"));
  }
  // Empties the two lists that the tests fill with Assign, so that no account or category rows are
  // carried into the next test.
  void TearDown() override {
    request_.Order1 = keptOrder1_;
    AccountList->Clear();
    CategoryList->Clear();
  }
  // Takes the first two characters of each line, the mark and the level digit, so a whole report's
  // structure can be compared in one list: "-1" opens a group, ".3" is an ordinary line, "T2" is a
  // total.
  static QStringList Prefixes(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) out << line.left(2);
    return out;
  }
  int keptOrder1_ = 0;
};

TEST_F(KeyLines, CategoryLevelsGiveGroupsAndTotals) {
  // A list row starts with its mark and level, followed by the eight-character code: "-27F000001"
  // is a level-2 group with code 7F000001. The report lines below carry the bare code, and the
  // builder finds mark, level and name through it.
  CategoryList->Assign({QStringLiteral("-17H000000\t支出"), QStringLiteral("-27F000001\t食費"),
                        QStringLiteral(".37A000001\t外食"), QStringLiteral("-17H000001\t計算")});
  QStringList lines = {QStringLiteral("7H000000\t\t100"), QStringLiteral("7F000001\t\t60"),
                       QStringLiteral("7A000001\t\t60"), QStringLiteral("7H000001\t\t5")};
  BuildCategoryTotalLines(lines);
  // The last line returns to level 1, so both open groups are closed before it, the inner one
  // first: T2, then T1. That line is a group in the list but has nothing below it here, so it
  // becomes the plain ".1" and gets no total.
  EXPECT_EQ(Prefixes(lines), (QStringList{"-1", "-2", ".3", "T2", "T1", ".1"}));
  EXPECT_EQ(GetTabField(lines[3], 2), QStringLiteral("食費の計"));
  // The level-1 total is written with spaces between its characters and a longer ending than the
  // level-2 total above.
  EXPECT_EQ(GetTabField(lines[4], 2), QStringLiteral("支 出 の 合 計"));
  EXPECT_EQ(GetTabField(lines[2], 2), QStringLiteral("外食"));
  // A total's code is "T", the level and the code of the group it closes.
  EXPECT_EQ(GetTabField(lines[4], 1), QStringLiteral("T17H000000"));
  QStringList none;
  BuildCategoryTotalLines(none);
  EXPECT_TRUE(none.isEmpty());
}

// Account totals: fields 6 to 10 hold opening .. closing amounts.
TEST_F(KeyLines, NetAssetBlockFollowsTheLastAssetOrLiabilityTotal) {
  request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountTotals));
  request_.Order1 = 0;
  AccountList->Assign({QStringLiteral("-11H000000\t資産\t\t1H\tJP"), QStringLiteral(".21A000001\t普通預金\t\t12\tJP"),
                       QStringLiteral("-12H000000\t負債\t\t2H\tJP"), QStringLiteral(".22A000001\tカード\t\t21\tJP"),
                       QStringLiteral("-14H000000\t計算\t\t4H\tJP"), QStringLiteral(".24A000001\t純額\t\t41\tJP")});
  // Fields count from 1, so in this row the opening amount 1000 is field 6 and the closing amount
  // 1500 is field 10.
  const QString asset = QStringLiteral("1H000000\t\t\tJP\t\t1000\t0\t0\t0\t1500");
  const QString bank = QStringLiteral("1A000001\t\t\tJP\t\t1000\t0\t0\t0\t1500");
  const QString debt = QStringLiteral("2H000000\t\t\tJP\t\t300\t0\t0\t0\t200");
  const QString card = QStringLiteral("2A000001\t\t\tJP\t\t300\t0\t0\t0\t200");
  const QString calc = QStringLiteral("4H000000\t\t\tJP\t\t0\t0\t0\t0\t0");
  const QString net = QStringLiteral("4A000001\t\t\tJP\t\t0\t0\t0\t0\t0");
  // The six lines of the net-asset block: two N0 lines, then the title, the opening net assets,
  // the closing net assets and the change between them.
  const QStringList block = {"N0", "N0", "T0", "T0", "T0", "T0"};

  QStringList onlyAssets = {asset, bank};
  BuildAccountTotalLines(onlyAssets, request_.Order1);
  EXPECT_EQ(Prefixes(onlyAssets), QStringList({"-1", ".2", "T1"}) + block);
  EXPECT_EQ(GetTabField(onlyAssets[2], 2), QStringLiteral("資 産 の 合 計"));
  EXPECT_EQ(GetTabField(onlyAssets[5], 2), QStringLiteral("純資産（資産－負債）報告"));
  // The block shows its figures one below the other in field 10, so the opening amount moves there
  // from field 6. With no liabilities the net is the assets: 1000 opening, 1500 closing, 500
  // change.
  EXPECT_EQ(GetTabField(onlyAssets[6], 10), QStringLiteral("1000"));  // liabilities 0
  EXPECT_EQ(GetTabField(onlyAssets[7], 10), QStringLiteral("1500"));
  EXPECT_EQ(GetTabField(onlyAssets[8], 10), QStringLiteral("500"));
  EXPECT_EQ(GetTabField(onlyAssets[8], 2), QStringLiteral("当期の純資産増減"));

  // With liabilities present the block moves behind their total and does not appear after the
  // assets' total as well.
  QStringList both = {asset, bank, debt, card};
  BuildAccountTotalLines(both, request_.Order1);
  EXPECT_EQ(Prefixes(both), QStringList({"-1", ".2", "T1", "-1", ".2", "T1"}) + block);
  EXPECT_EQ(GetTabField(both[5], 2), QStringLiteral("負 債 の 合 計"));
  EXPECT_EQ(GetTabField(both[9], 10), QStringLiteral("700"));   // 1000 - 300
  EXPECT_EQ(GetTabField(both[10], 10), QStringLiteral("1300"));  // 1500 - 200
  // The change is the difference of the two lines above it: 1300 - 700.
  EXPECT_EQ(GetTabField(both[11], 10), QStringLiteral("600"));

  // When a calculation class follows the assets, both classes get their totals but no net-asset
  // block is added.
  QStringList withCalculation = {asset, bank, calc, net};
  BuildAccountTotalLines(withCalculation, request_.Order1);
  EXPECT_EQ(Prefixes(withCalculation), (QStringList{"-1", ".2", "T1", "-1", ".2", "T1"}));
  EXPECT_EQ(GetTabField(withCalculation[5], 2), QStringLiteral("計算アカウントの合計"));
}

// The net assets come from the class totals exactly as the data step wrote them, also past the
// range (two accounts of 900 trillion and a card of 900 trillion: 900 trillion), each figure
// narrowed once where it is written.
TEST_F(KeyLines, NetAssetsAreExactPastTheRange) {
  request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountTotals));
  AccountList->Assign({QStringLiteral("-11H000000\t資産\t\t1H\tJP"), QStringLiteral(".21A000001\t普通預金\t\t12\tJP"),
                       QStringLiteral(".21A000009\t現金\t\t11\tJP"), QStringLiteral("-12H000000\t負債\t\t2H\tJP"),
                       QStringLiteral(".22A000001\tカード\t\t21\tJP")});
  // Puts the closing figure in field 10 and zeros in the four amount fields before it.
  const auto row = [](const char* code, const char* closing) {
    return QString::fromLatin1(code) + QStringLiteral("\t\t\t00\t11111\t0\t0\t0\t0\t") + QString::fromLatin1(closing);
  };
  const struct {
    const char* what;
    const char* assets;  // the assets' total as the data step wrote it
    const char* cash;    // the second asset's figure
    // The raw value has four decimal places, so 5 yen are 50000. In the first case 1800 trillion
    // less 900 trillion fits into 64 bits, although the assets' total in the same unit does not;
    // narrowing that total before the subtraction would give a wrong net.
    int64_t net;         // the closing net assets (ten-thousandths of a yen)
  } cases[] = {
      {"assets past the range", "1800000000000000", "900000000000000", 9'000'000'000'000'000'000},
      {"assets at the range's end", "922337203685477.5807", "22337203685477.5807", INT64_MAX - 9'000'000'000'000'000'000},
      {"within the range", "900000000000005", "5", 50000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList lines = {row("1H000000", c.assets), row("1A000001", "900000000000000"), row("1A000009", c.cash),
                         row("2H000000", "900000000000000"), row("2A000001", "900000000000000")};
    BuildAccountTotalLines(lines, 0);
    // The closing net assets are found by the start of their code, so the check does not depend on
    // how many lines come before them.
    const auto closing = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QStringLiteral("T09H93")); });
    ASSERT_NE(closing, lines.end()) << lines.join(u'\n').toStdString();
    // The expected value goes through the same currency formatting as the report, so the
    // comparison is of exact amounts to the last of the four decimals.
    EXPECT_EQ(GetTabField(*closing, 10).toStdString(), nk::CurrencyText(Currency::FromRaw(c.net)).toStdString());
  }
}

// The fixed levels belong to the list regrouped by type; another order keeps the rows' levels.
TEST_F(KeyLines, OnlyTheOrderByTypeTakesFixedLevels) {
  request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountTotals));
  AccountList->Assign({QStringLiteral("-11H000000\t資産\t\t1H\tJP"), QStringLiteral(".21A000001\t普通預金\t\t12\tJP")});
  // Under both orders the account must keep level 2, the level its row has in AccountList.
  for (int order1 : {0, 2}) {
    QStringList lines = {QStringLiteral("1H000000\t\t\tJP\t\t0\t0\t0\t0\t0"),
                         QStringLiteral("1A000001\t\t\tJP\t\t0\t0\t0\t0\t0")};
    BuildAccountTotalLines(lines, order1);
    // Stops the test before lines[1] is read from a list that is too short.
    ASSERT_GE(lines.size(), 2) << order1;
    EXPECT_EQ(lines[1].left(2), QStringLiteral(".2")) << order1;
  }
}

TEST_F(KeyLines, ForeignCurrencyLinesAreMarked) {
  request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountTotals));
  request_.Order1 = 0;
  AccountList->Assign({QStringLiteral("-11H000000\t資産\t\t1H\tJP"), QStringLiteral(".21A000001\tドル預金\t\t12\tUS")});
  QStringList lines = {QStringLiteral("1H000000\t\t\tJP\t\t0\t0\t0\t0\t0"), QStringLiteral("1A000001\t\t\tUS\t\t0\t0\t0\t0\t0")};
  BuildAccountTotalLines(lines, request_.Order1);
  // The account is in dollars while the base currency is yen, so "M" takes the place of "." as its
  // mark; the level digit 2 stays.
  EXPECT_EQ(lines[1].left(2), QStringLiteral("M2"));
  EXPECT_EQ(GetTabField(lines[1], 2), QStringLiteral("ドル預金"));
}

TEST_F(KeyLines, NestedEmptyFoldersAreDropped) {
  // The level digits decide what lies inside what: a row belongs to the nearest row above it with
  // a lower level. Level 8 followed by level 9 therefore forms a folder with content, though
  // levels 3 to 7 are skipped.
  AccountList->Assign({QStringLiteral("-11H000000\t資産"), QStringLiteral("-21F000001\t外"), QStringLiteral("-31F000002\t中"),
                       QStringLiteral("-21F000003\t残る"), QStringLiteral(".31A000005\t口座"),
                       QStringLiteral("-81F000008\t奥"), QStringLiteral(".91A000009\t明細"), QStringLiteral("-12H000000\t負債")});
  QStringList keys;
  for (const char* code : {"1H000000", "1F000001", "1F000002", "1F000003", "1A000005", "1F000008", "1A000009", "2H000000",
                           "9Z000000"})
    keys << QString::fromLatin1(code) + QStringLiteral("\t\t");
  DropEmptyFolders(keys, AccountsByType(request_));
  // 外 goes with the empty 中 inside it; the folder with a level-9 line below it stays; a key
  // in no row is left alone.
  QStringList codes;
  for (const QString& line : keys) codes << line.left(8);
  // The heading 2H000000 goes too, because no account stands below it; an empty class is treated
  // like an empty folder.
  EXPECT_EQ(codes, (QStringList{"1H000000", "1F000003", "1A000005", "1F000008", "1A000009", "9Z000000"}));
}

TEST_F(KeyLines, AccountsRegroupedUnderTypeFolders) {
  request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountTotals));
  request_.Order1 = 1;
  // The fourth field holds the account type by which the accounts are regrouped, for example 11
  // for the wallet and 14 for the deposit held under the securities account.
  AccountList->Assign({QStringLiteral("-11H000000\t資産\t\t1H\tJP"), QStringLiteral("-21F000001\t家計\t\t1F\tJP"),
                       QStringLiteral(".31A000001\t財布\t\t11\tJP"), QStringLiteral(".31A000002\t証券口座\t\t13\tJP"),
                       QStringLiteral(".41A400002\t預り金\t\t14\tJP"), QStringLiteral(".31A000003\t金貨\t\t18\tJP"),
                       QStringLiteral("-12H000000\t負債\t\t2H\tJP"), QStringLiteral(".22A000001\tカード\t\t21\tJP")});
  // The keys hold accounts alone; the class headings and type folders in the expected result are
  // all added by the regrouping.
  QStringList keys = {QStringLiteral("1A000001\t財布\t"), QStringLiteral("1A400002\t預り金\t"),
                      QStringLiteral("1A000003\t金貨\t"), QStringLiteral("2A000001\tカード\t")};
  RegroupAccountsByType(keys);
  QStringList shown;
  for (const QString& line : keys) shown << GetTabField(line, 1) + u' ' + GetTabField(line, 2);
  // The user's own folder 家計 gives way to folders made from the types. The deposit is named after
  // the account it hangs under, with its own name in brackets, and the type-18 account is left out
  // of the result.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("1H000000 資産"), QStringLiteral("1F100000 <現金口座>"),
                                QStringLiteral("1A000001 財布"), QStringLiteral("1F300000 <投資口座：預り金>"),
                                QStringLiteral("1A400002 証券口座(預り金)"), QStringLiteral("2H000000 負債"),
                                QStringLiteral("2F100000 <カード口座>"), QStringLiteral("2A000001 カード")}));
  // Neither of these two keys has a row in AccountList, so under the order by type the level must
  // come from the form of the key itself: 4 for this account, 2 for a type folder.
  EXPECT_EQ(KeyLevel(*AccountList, QStringLiteral("1A500001"), AccountsByType(request_)), QChar(u'4'));
  EXPECT_EQ(KeyLevel(*AccountList, QStringLiteral("1F300000"), AccountsByType(request_)), QChar(u'2'));
}

TEST_F(KeyLines, GroupEndTakesItsOwnTotal) {
  const QStringList lines = {QStringLiteral("-1a"), QStringLiteral("-2b"), QStringLiteral(".3c"),
                             QStringLiteral("T2b"), QStringLiteral("T1a"), QStringLiteral(".1d")};
  EXPECT_EQ(ReportGroupEnd(lines, u'2', 2, false), 4);  // the level-2 total belongs to its group
  EXPECT_EQ(ReportGroupEnd(lines, u'1', 1, false), 5);
  EXPECT_EQ(ReportGroupEnd(lines, u'3', 3, false), 3);  // a total of another level does not
}

TEST_F(KeyLines, BrandKeys) {
  request_.Order1 = 1;
  // The list stores five-digit codes. The keys below put one more digit in front, so 512345 is
  // brand 12345 with the leading digit 5.
  BrandList->Assign({QStringLiteral("12345\tトヨタ\t\t\tJP"), QStringLiteral("22222\tアップル\t\t\tUS")});
  // Under order 1 a leading 5 is reported as the trade kind and a leading 1 as '0'.
  EXPECT_EQ(BrandTradeKind(QStringLiteral("512345"), request_.Order1), QChar(u'5'));
  EXPECT_EQ(BrandTradeKind(QStringLiteral("112345"), request_.Order1), QChar(u'0'));
  EXPECT_EQ(BrandCaption(QStringLiteral("512345"), true, request_.Order1), QStringLiteral("【信用取引(売り)】トヨタ"));
  // With the second argument true, a brand outside the base currency gets its currency's name in
  // angle brackets; the yen brand above gets none.
  EXPECT_EQ(BrandCaption(QStringLiteral("122222"), true, request_.Order1), QStringLiteral("アップル <米ドル>"));
  EXPECT_EQ(BrandCaption(QStringLiteral("122222"), false, request_.Order1), QStringLiteral("アップル"));
  EXPECT_EQ(KeyBrandMType(QStringLiteral("122222"), request_.Order1), QStringLiteral("US"));
  request_.Order1 = 2;
  // The same key that gave '5' under order 1 gives '0' here, so the leading digit counts as a
  // trade kind depending on the order.
  EXPECT_EQ(BrandTradeKind(QStringLiteral("512345"), request_.Order1), QChar(u'0'));
}

TEST(ReportRows, SplitAtWidth) {
  QString text = QStringLiteral("今日は晴れ");
  QString head;
  // SplitAtWidth moves the beginning that fits from text into head, changing both. At width 0
  // nothing fits, so text stays whole.
  SplitAtWidth(text, 0, head);
  EXPECT_TRUE(head.isEmpty());
  EXPECT_EQ(text, QStringLiteral("今日は晴れ"));
  SplitAtWidth(text, 1000, head);
  EXPECT_EQ(head, QStringLiteral("今日は晴れ"));
  EXPECT_TRUE(text.isEmpty());
  text = QStringLiteral("今日は晴れ");
  // Two characters take 24 pixels and a third would need 36, so the cut falls after the second and
  // the odd pixel stays unused.
  SplitAtWidth(text, 25, head);  // two full-width characters of 12 pixels
  EXPECT_EQ(head, QStringLiteral("今日"));
  EXPECT_EQ(text, QStringLiteral("は晴れ"));
}

TEST(ReportRows, CutAtWidthIsTheLongestBeginningThatFits) {
  // Against measuring every beginning: mixed full- and half-width text, a pair of surrogates,
  // marks that take no room, and a long line cut from the middle on.
  const QFontMetrics metrics(SplitFont());
  const QString long_line = QStringLiteral("家計簿をつけて、今月の食費が予算を少し超えていることに気づいた。").repeated(6);
  const struct {
    QString text;
    qsizetype from;
  } texts[] = {{QStringLiteral("今日は晴れ"), 0},
               {QStringLiteral("Edy残高 1,234円 (ｶｰﾄﾞ) and more text"), 0},
               {QStringLiteral("𠮷野家で昼食𠮷𠮷"), 0},
               {QStringLiteral("か\u3099き\u3099く\u3099"), 0},
               {long_line, 0},
               {long_line, 37}};
  for (const auto& t : texts) {
    // The widths cover a negative one, zero, the values just around one full-width character (11,
    // 12, 13) and one meant to be far wider than the short texts.
    for (int width : {-1, 0, 5, 11, 12, 13, 25, 60, 99, 240, 481, 5000}) {
      qsizetype want = 0;
      // The plain way to the answer: lengthen the beginning by one UTF-16 unit at a time and stop
      // at the first that is too wide. Marks without width are taken in, because they do not raise
      // the measured total.
      while (t.from + want < t.text.size() &&
             metrics.horizontalAdvance(t.text.mid(t.from, want + 1)) <= width)
        ++want;
      // The result is a length counted from t.from, not a position in the text.
      EXPECT_EQ(HeadLengthAtWidth(t.text, t.from, width, metrics), want) << t.text.toStdString() << " " << width;
    }
  }
}

TEST(ReportRows, RepoDataRowIntoLine) {
  const QString row = QStringLiteral(
      "1\t2026/04/01\t0\t1A000001\t1500.5;0\t0;0\t\t1;2026/04/30\t12345;04;10\t00012;メモ;あり\t00003;旅行\t");
  QStringList asked;
  TActData data;
  // The callback stands in for the lookup of note and group texts; it records each question as
  // "category:number" so the test can see what was asked.
  LineToActData(data, row, [&](const QString& cat, const QString& no) {
    asked << cat + u':' + no;
    return no == QLatin1String("00012") ? QStringLiteral("昼食") : QStringLiteral("旅行");
  });
  EXPECT_EQ(data.JDate, QStringLiteral("2026/04/01"));
  // The row holds just "0" as its category, which is widened to the eight-digit form.
  EXPECT_EQ(data.CatNo, QStringLiteral("00000000"));
  EXPECT_EQ(data.AccNo, QStringLiteral("1A000001"));
  // 1500.5 in ten-thousandths is 15005000; the part after the semicolon is not in this value.
  EXPECT_EQ(data.AValue, Currency::FromRaw(15005000));
  EXPECT_EQ(data.PayDate, QStringLiteral("2026/04/30"));
  EXPECT_EQ(data.ActType.size(), 7);
  EXPECT_EQ(data.Brand, QStringLiteral("12345"));
  EXPECT_EQ(data.TRType, CodeToTRType(QStringLiteral("04")));
  EXPECT_DOUBLE_EQ(data.BCount, 10.0);
  EXPECT_EQ(data.NotNo, QStringLiteral("00012"));
  EXPECT_EQ(data.GrpNo, QStringLiteral("00003"));
  // The row itself carries メモ for the note, but the text comes from the lookup by number 00012.
  EXPECT_EQ(data.Notes, QStringLiteral("昼食"));
  EXPECT_EQ(data.Group, QStringLiteral("旅行"));
  EXPECT_EQ(asked.size(), 2);
  // The lookup receives the category in its widened form, not the "0" that stands in the row.
  EXPECT_TRUE(asked[1].startsWith(QStringLiteral("00000000:")));
}

TEST(ReportRows, EraInitial) {
  const TDateTime heisei = nk::EncodeDate(2001, 3, 15);  // a Thursday
  // Era years count from the era's first year: 2001 is Heisei 13 (2001 - 1988) and 2020 is Reiwa 2
  // (2020 - 2018). January 7, 1989 was the last day of Showa, hence 64. A doubled "ee" pads to two
  // digits, a single "e" does not.
  const struct {
    const char* fmt;
    TDateTime date;
    const char* text;
  } cases[] = {
      {"gee/mm/dd", heisei, "H13/03/15"},
      {"gee/mm/dd", nk::EncodeDate(2020, 1, 2), "R02/01/02"},
      {"yyyy/mm/dd", heisei, "2001/03/15"},
      {"mm/dd(aaa)", heisei, "03/15(木)"},
      {"gee/mm/dd(aaa)", heisei, "H13/03/15(木)"},
      {"yyyy/mm/dd(aaa)", nk::EncodeDate(2024, 3, 3), "2024/03/03(日)"},
      // The layouts' era formats without the letter: the two-digit era year.
      {"ee/mm/dd(aaa)", heisei, "13/03/15(木)"},
      {"ee/mm/dd", heisei, "13/03/15"},
      {"ee/mm/dd", nk::EncodeDate(2020, 1, 2), "02/01/02"},
      {"ee/mm/dd", nk::EncodeDate(1989, 1, 7), "64/01/07"},
      {"ggee/mm/dd", heisei, "平成13/03/15"},
      {"e/m/d", nk::EncodeDate(2020, 1, 2), "2/1/2"},
  };
  // Format and expected text are read as UTF-8, since the era names and weekdays lie outside
  // Latin-1.
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateEraInitial(QString::fromUtf8(c.fmt), c.date), QString::fromUtf8(c.text)) << c.fmt;
}

}  // namespace
