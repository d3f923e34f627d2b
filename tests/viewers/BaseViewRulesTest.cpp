// The money viewer's interaction rules as tables: which name rows and cells can be selected,
// the selection record of a cell, the levels a dragged tree row may be dropped at (over an
// investment account with deposit, brand and clean-up rows, categories with sub digits 8 and 9
// and cash-flow leaves), the widths a dragged column gives, the total arrows and the row move.
#include "BaseViewFixture.h"

#include "viewers/BaseViewRules.h"

namespace {

QString RuleRow(const char* r) { return QString::fromUtf8(r).replace(u'|', u'\t'); }

TEST(BaseViewRules, SelectableNameRows) {
  const struct {
    const char* row;
    bool selectable;
  } cases[] = {
      {".21A000001|現金||11", true},          {"-21F000007|預金フォルダ||1F", true},
      {"-31I000005|銘柄整理||1I", true},      {".31A500004|A社株|B0001|15", true},
      {".31A400003|預り金||14", false},       {"-11H900000|資産||1H", false},
      {".24A100001|純資産||4A", true},        {".24N900000|新しい計算ｱｶｳﾝﾄを作る...||4N", true},
      {".37A000003|食費||7A", true},          {".37A800005|手数料||7A", false},
      {".29S600002|給与収入||9S", false},     {".29A600001|収支||9A", true},
      {"-27F000002|生活費||7F", false},       {".1MS911000|振替⇒現金||MS", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSelectableNameRow(RuleRow(c.row)), c.selectable) << c.row;
}

TEST(BaseViewRules, SelectableCells) {
  SystemStartDate = ParseDate(QStringLiteral("2023/04/01"));
  const auto period = [](const char* end) {
    TViewCellPlace p;
    p.Part = TViewCellPlace::pPeriod;
    p.Period = 1;
    p.PeriodEnd = ParseDate(QString::fromLatin1(end));
    return p;
  };
  const auto summary = [](int kind) {
    TViewCellPlace p;
    p.Part = TViewCellPlace::pSummary;
    p.Kind = kind;
    return p;
  };
  const char* account = ".21A000001|現金||11|JP|2024/01/05";
  const struct {
    const char* row;
    bool accountSide;
    TViewCellPlace place;
    bool selectable;
  } cases[] = {
      {"-00H900000|残高||0H", true, period("2024/02/01"), false},
      {".24N900000|新規||4N", true, period("2024/02/01"), false},
      {"-14H900000|計算||4H", true, period("2024/02/01"), false},
      {"-19H900000|計算||9H", false, period("2024/02/01"), false},
      {".21F000007|空フォルダ||1F", true, period("2024/02/01"), false},
      {"-21F000007|フォルダ||1F", true, period("2024/02/01"), true},
      {account, true, period("2024/01/05"), false},
      {account, true, period("2024/01/06"), true},
      {".37A000003|食費||7A", false, period("2023/04/01"), false},
      {".37A000003|食費||7A", false, period("2023/04/02"), true},
      {account, true, summary(0), true},
      {account, true, summary(1), true},
      {account, true, summary(2), false},
      {".37A000003|食費||7A", false, summary(2), true},
      {".1MS911000|振替⇒現金||MS", false, summary(2), false},
      {".37A000003|食費||7A", false, summary(3), false},
      {".37A000003|食費||7A", false, summary(4), false},
      {".37A000003|食費||7A", false, summary(5), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsCellSelectableFor(RuleRow(c.row), c.accountSide, c.place, SystemStartDate), c.selectable)
        << c.row << " part " << c.place.Part << " kind " << c.place.Kind;
}

class BaseViewRulesLists : public ::testing::Test {
 protected:
  void SetUp() override {
    StartDayOfMonth = 1;
    StartMonthOfYear = 1;
    StartDayOfWeek = 1;
    MonthOfStartDay = QStringLiteral("Current");
    MakeFrameList(AccountList, {
        "-00H900000|アカウントの残高||0H",
        "-11H900000|資産アカウント||1H",
        ".21A000001|現金||11|JP|2023/04/01",
        "-21A000003|証券口座||13|JP|2023/04/01",
        ".31A400003|預り金||14|JP|2023/04/01",
        ".31A500004|A社株|B0001|15|JP|2023/04/01",
        "-31I000005|銘柄整理||1I",
        ".41A500006|B社株|B0002|15|JP|2023/04/01",
        "-21F000007|預金フォルダ||1F",
        ".31A000002|普通預金||12|JP|2023/04/01",
        "-12H900000|負債アカウント||2H",
        ".22A000008|カード||21|JP|2023/04/01",
        "-14H900000|計算アカウント||4H",
        ".24A100001|純資産||4A|1A000001;1A000002",
        ".24N900000|新しい計算ｱｶｳﾝﾄを作る...||4N",
    });
    MakeFrameList(CategoryList, {
        "-05H900000|アクチュアルデータ||5H",
        "-16H900000|収　入||6H",
        ".26A000001|給与||6A",
        "-17H900000|支　出||7H",
        "-27F000002|生活費||7F",
        ".37A000003|食費||7A",
        "-27F800004|投資費用||7F",
        ".37A800005|手数料||7A",
        "-27F900006|ローン||7F",
        ".37A990007|利息||7A",
        ".27A900008|保険||7A",
        "-19H900000|計算カテゴリー||9H",
        "-29S600001|収入||9S",
        ".39S600002|給与収入||9S",
        "-29S700001|支出||9S",
        ".39S700002|生活支出||9S",
    });
  }
};

// Per dragged row and drop line (the rows above and below it), the allowed levels or no drop.
TEST_F(BaseViewRulesLists, DropLevels) {
  struct Case {
    bool categories;
    int d, a, b;
    const char* levels;  // "" no drop, else Lmin and Lmax
  };
  const Case cases[] = {
      // Accounts.
      {false, 2, 9, 10, "23"},   // cash below a plain account: its level or one deeper
      {false, 2, 3, 4, ""},      // cash into the investment account: no
      {false, 5, 6, 7, "44"},    // brand row into its account's clean-up folder
      {false, 5, 9, 10, ""},     // brand row out of its investment account: no
      {false, 4, 5, 6, "33"},    // deposit row stays directly under its account
      {false, 11, 9, 10, ""},    // a liability among the assets: no
      {false, 13, 12, 13, "22"}, // calculation account: level 2 only
      {false, 13, 14, 15, ""},   // below the new-entry row: no
      {false, 1, 9, 10, "11"},   // a heading stays a heading
      // Categories.
      {true, 5, 2, 3, ""},       // an expense among the income: no
      {true, 5, 4, 5, "23"},     // the last child may rise to its folder's level in place
      {true, 7, 6, 7, "33"},     // sub digit 8 stays in a folder with sub digit 8
      {true, 7, 5, 6, ""},       // ... and nowhere else
      {true, 9, 10, 11, ""},     // "99" row outside a folder with sub digit 9: no
      {true, 10, 9, 10, "23"},   // sub digit 9 row beside a sub 9 folder's child
      {true, 10, 5, 6, "24"},    // sub digit 9 row under a plain category
      {true, 13, 12, 13, "33"},  // cash-flow leaf in its own cash-flow folder
      {true, 13, 15, 16, ""},    // ... not in the other one
      {true, 12, 11, 12, "22"},  // other calculation rows: level 2
  };
  for (const Case& c : cases) {
    const QStringList& list = c.categories ? CategoryList->Lines() : AccountList->Lines();
    const TDropLevels got = GetDropLevels(list, c.d, c.a, c.b, DownMaxLevelOf(list, c.d));
    const QString want = QString::fromLatin1(c.levels);
    const QString seen = got.Ok ? QString(got.Lmin) + got.Lmax : QString();
    EXPECT_EQ(seen, want) << (c.categories ? "categories" : "accounts") << " D " << c.d << " A " << c.a << " B " << c.b;
  }
  // A folder with children one level down can go no deeper than 8.
  EXPECT_EQ(DownMaxLevelOf(CategoryList->Lines(), 4), QChar(u'8'));
  EXPECT_EQ(DownMaxLevelOf(CategoryList->Lines(), 5), QChar(u'9'));
}

TEST_F(BaseViewRulesLists, SelectionRecordOfEachKindOfCell) {
  std::array<TDateTime, 40> dates{};
  const TDateTime jan1 = ParseDate(QStringLiteral("2024/01/01"));
  for (int k = 0; k < 40; ++k) dates[std::size_t(k)] = jan1 + k;
  const auto place = [](TViewCellPlace::TPart part, int period, int kind) {
    TViewCellPlace p;
    p.Part = part;
    p.Period = period;
    p.Kind = kind;
    return p;
  };
  struct Case {
    TViewCellPlace place;
    TDispUnit unit;
    int colSize;
    const char* d1;
    const char* d2;
    TDispUnit cellUnit;
  };
  const Case cases[] = {
      {place(TViewCellPlace::pPeriod, 10, -1), duMonthly, 31, "2024/01/10", "2024/01/11", duDaily},
      {place(TViewCellPlace::pPeriod, 3, -1), duWeekly, 7, "2024/01/03", "2024/01/04", duDaily},
      {place(TViewCellPlace::pPeriod, 3, -1), duYearly, 12, "2024/01/03", "2024/01/04", duMonthly},
      {place(TViewCellPlace::pPeriod, 3, -1), duQuarter, 12, "2024/01/03", "2024/01/04", duQuarter},
      {place(TViewCellPlace::pPeriod, 3, -1), duHalfYear, 6, "2024/01/03", "2024/01/04", duHalfYear},
      {place(TViewCellPlace::pPeriod, 3, -1), duAllYear, 3, "2024/01/03", "2024/01/04", duYearly},
      {place(TViewCellPlace::pSummary, 0, 1), duWeekly, 7, "2024/01/01", "2024/02/01", duMonthly},
      {place(TViewCellPlace::pSummary, 0, 2), duWeekly, 7, "2024/01/01", "2024/02/01", duMonthly},
      {place(TViewCellPlace::pSummary, 0, 0), duWeekly, 7, "2024/01/01", "2024/01/08", duWeekly},
      {place(TViewCellPlace::pSummary, 0, 2), duMonthly, 31, "2024/01/01", "2024/02/01", duMonthly},
      {place(TViewCellPlace::pSummary, 0, 0), duQuarter, 12, "2024/01/01", "2024/01/13", duAllYear},
      {place(TViewCellPlace::pCarry, 0, -1), duYearly, 12, "2024/01/01", "2024/01/13", duYearly},
  };
  for (const Case& c : cases) {
    const TObjRec rec = SelectObjRecFor(RuleRow(".37A000003|食費||7A"), false, c.place, c.unit, dates, c.colSize);
    EXPECT_EQ(nk::DateToText(rec.Date1), QString::fromLatin1(c.d1)) << "unit " << int(c.unit) << " part " << c.place.Part;
    EXPECT_EQ(nk::DateToText(rec.Date2), QString::fromLatin1(c.d2)) << "unit " << int(c.unit) << " part " << c.place.Part;
    EXPECT_EQ(rec.DispUnit, c.cellUnit) << "unit " << int(c.unit) << " part " << c.place.Part;
    EXPECT_EQ(rec.Code, QStringLiteral(".37A000003"));
  }
  // A folder stands for every code below it; a calculation account for its members.
  const TObjRec folder = SelectObjRecFor(RuleRow("-27F000002|生活費||7F"), false, place(TViewCellPlace::pPeriod, 1, -1), duMonthly,
                                         dates, 31);
  EXPECT_TRUE(folder.KeyNoStr.contains(QStringLiteral("7A000003")));
  const TObjRec calc = SelectObjRecFor(RuleRow(".24A100001|純資産||4A|1A000001;1A000002"), true,
                                       place(TViewCellPlace::pPeriod, 1, -1), duMonthly, dates, 31);
  EXPECT_TRUE(calc.KeyNoStr.contains(QStringLiteral("1A000002")));
}

// A row move with its subtree, a move into its own subtree refused, and the split of a leaf
// category with lines that becomes a parent, folded back when its sibling leaves again.
TEST_F(BaseViewRulesLists, TreeRowMoves) {
  QStringList list = CategoryList->Lines();
  const auto none = [](const QString&) { return false; };
  const auto key = [](const QString& fix) { return fix + QStringLiteral("00099"); };
  // 投資費用 (with 手数料) before 生活費.
  EXPECT_EQ(MoveTreeRows(list, 6, u'2', 4, u'2', true, none, key), 4);
  EXPECT_EQ(list[4].mid(2, 8), QStringLiteral("7F800004"));
  EXPECT_EQ(list[5].mid(2, 8), QStringLiteral("7A800005"));
  EXPECT_EQ(list[6].mid(2, 8), QStringLiteral("7F000002"));
  // Into its own subtree: nothing.
  EXPECT_EQ(MoveTreeRows(list, 4, u'2', 5, u'3', true, none, key), -1);

  list = CategoryList->Lines();
  const auto food = [](const QString& code) { return code == QLatin1String("7A000003"); };
  // 保険 under 食費, which has lines: 食費 becomes a folder over 保険 and "その他の食費".
  const int at = MoveTreeRows(list, 10, u'2', 6, u'4', true, food, key);
  ASSERT_GE(at, 0);
  EXPECT_EQ(list[5], QStringLiteral("-37A000099\t食費\t"));
  EXPECT_EQ(list[6].left(10), QStringLiteral(".47A900008"));
  EXPECT_EQ(list[7].left(10), QStringLiteral(".47A000003"));
  EXPECT_EQ(GetTabField(list[7], 2), QStringLiteral("その他の食費"));
  // 保険 moves away again: the folder folds back into 食費.
  EXPECT_GE(MoveTreeRows(list, 6, u'4', 12, u'2', true, food, key), 0);
  EXPECT_EQ(list[5].left(10), QStringLiteral(".37A000003"));
  EXPECT_EQ(GetTabField(list[5], 2), QStringLiteral("食費"));
  EXPECT_EQ(list.size(), CategoryList->Count());
}

TEST(BaseViewRules, WidthsAndTotalArrows) {
  const int cw = 7;
  EXPECT_EQ(FldLengthForWidth(3 * cw, cw), 5);
  EXPECT_EQ(FldLengthForWidth(20 * cw, cw), 15);
  EXPECT_EQ(FldLengthForWidth(9 * cw + 6, cw), 9);
  EXPECT_EQ(DropLevelAt(3 * cw, cw), QChar(u'2'));
  EXPECT_EQ(SnapDropX(3 * cw + 2, cw), 3 * cw);
  const struct {
    int kind, prev;
    bool weekly, open;
  } arrows[] = {{0, -1, false, false}, {2, -1, false, true}, {2, 0, false, false}, {2, 0, true, true},
                {3, 0, false, true},   {5, 4, false, false}, {5, 2, false, true}};
  for (const auto& a : arrows) EXPECT_EQ(HasOpenArrow(a.kind, a.prev, a.weekly), a.open) << a.kind << " after " << a.prev;
  EXPECT_EQ(AccLenItemTag(13), 14);
  EXPECT_EQ(AccLenItemTag(25), 20);
  EXPECT_EQ(FldLenItemTag(8), 9);
  EXPECT_EQ(FldLenItemTag(3), 5);
}

}  // namespace
