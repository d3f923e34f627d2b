// The rules of the report and graph menu: the check of the option page in its order, the
// period a page opens on, the request's dates, group choice and key list.
#include <gtest/gtest.h>

#include <QDir>

#include "common/TestSupport.h"
#include "data/CatalogueFixture.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "shell/PrnMenuRules.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

using nk::PrnFocus;


// Rows "-1" / ".2" + code + TAB + name, with their check states.
struct PrnRows {
  // The two lists run in parallel, one state per row. In these tests 0 is unchecked, 1 and 2 both
  // count as checked, and 3 is a partly checked parent, which does not count as a selected row by
  // itself.
  QStringList rows;
  std::vector<uint8_t> states;
  // Appends to both lists at once, so a row cannot lose its state.
  void Add(const QString& row, uint8_t state) {
    rows << row;
    states.push_back(state);
  }
  // Pads the number so that prefix and number together make an eight-character code: "1A" gives
  // 1A000001, "4A1" gives 4A100001.
  void Leaves(const QString& prefix, int count, uint8_t state, int first = 1) {
    for (int i = 0; i < count; ++i)
      Add(QStringLiteral(".2%1%2\tx").arg(prefix).arg(first + i, 8 - prefix.size(), 10, QChar(u'0')), state);
  }
};

// The calendar settings are globals that the rules read. SetUp writes them again before each test,
// so the start days that ReportDates changes do not reach the next one.
class PrnMenuRulesTest : public ::testing::Test {
 protected:
  // Gives a fiscal year that starts on April 1: a day such as 2024/04/10 falls in 2024/04/01 to
  // 2025/03/31, which the period tests below expect.
  void SetUp() override {
    nktest::FillCatalogue();
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    StartDayOfWeek = 1;
    SystemStartDate = nk::EncodeDate(2015, 4, 1);
  }
};

// A set of choices that passes the check as it stands, so a case only has to spoil the fields it
// is about. Each row list has a state list of the same length.
nk::PrnChoices Valid(const QString& name) {
  nk::PrnChoices c;
  c.name = name;
  c.date1 = "2024/04/01";
  c.date2 = "2025/03/31";
  c.sdate1 = "2025/04/01";
  c.sdate2 = "2026/03/31";
  c.accRows = {".21A000001\t普通預金"};
  c.accStates = {1};
  c.catRows = {".26A000001\t基本給"};
  c.catStates = {1};
  c.groupRows = {".2000001\t旅行"};
  c.groupStates = {1};
  return c;
}

// Some cases spoil two fields at once; the message and the focus then show which check comes
// first. The same missing date gets different wording depending on the entry's name.
TEST_F(PrnMenuRulesTest, CheckOptionsFirstFailureWins) {
  struct Case {
    const char16_t* name;
    std::function<void(nk::PrnChoices&)> change;
    const char16_t* message;  // empty: passes
    PrnFocus focus;
  };
  const QString assets = QStringLiteral("アカウント(口座)構成比推移グラフ");
  // For the brand report, order1 decides which list must hold a selection: the account list by
  // default, the group list when it is 1. That is why an unchecked account list passes once order1
  // is 1 and the group row is checked.
  const std::vector<Case> cases = {
      {u"アカウント(口座)の合計　報告書", [](auto&) {}, u"", PrnFocus::None},
      // An empty start is reported before an empty account list.
      {u"アカウント(口座)の合計　報告書", [](auto& c) { c.date1.clear(); c.accStates = {0}; },
       u"出力開始日を指定してください。", PrnFocus::DateEdit1},
      {u"アカウント(口座)の合計　報告書", [](auto& c) { c.date2.clear(); }, u"出力終了日を指定してください。", PrnFocus::DateEdit2},
      {u"ＡＢＣ分析", [](auto& c) { c.date1 = "2025/04/01"; }, u"出力終了日が出力開始日より前になっています。", PrnFocus::DateEdit2},
      {u"期間比較表", [](auto& c) { c.sdate2.clear(); }, u"比較終了日を指定してください。", PrnFocus::SDateEdit2},
      {u"期間比較表", [](auto& c) { c.date1.clear(); c.sdate2.clear(); }, u"比較開始日を指定してください。", PrnFocus::DateEdit1},
      {u"予算・実績対比", [](auto& c) { c.date1 = "2025/04"; c.date2 = "2025/03"; },
       u"比較終了日が比較開始日より前になっています。", PrnFocus::DateEdit2},
      {u"月別前年比グラフ", [](auto& c) { c.date1.clear(); }, u"比較年度を指定してください。", PrnFocus::DateEdit1},
      {u"アカウント(口座)構成比グラフ", [](auto& c) { c.date1.clear(); }, u"出力評価日を指定してください。", PrnFocus::DateEdit1},
      {u"ローン明細　報告書", [](auto& c) { c.accStates = {3}; }, u"アカウントを１つ以上選択してください。", PrnFocus::AccFrame},
      {u"銘柄別運用取引明細　報告書", [](auto& c) { c.accStates = {0}; }, u"銘柄を１つ以上選択してください。", PrnFocus::AccFrame},
      {u"銘柄別運用取引明細　報告書", [](auto& c) { c.accStates = {0}; c.order1 = 1; c.groupStates = {0}; },
       u"銘柄を１つ以上選択してください。", PrnFocus::GroupFrame},
      {u"銘柄別運用取引明細　報告書", [](auto& c) { c.accStates = {0}; c.order1 = 1; }, u"", PrnFocus::None},
      {u"カテゴリー(分類)の合計　報告書", [](auto& c) { c.catShown = true; c.catStates = {0}; },
       u"カテゴリーを１つ以上選択してください。", PrnFocus::CatFrame},
      {u"カテゴリー(分類)の合計　報告書", [](auto& c) { c.catShown = true; c.groupShown = true; c.groupStates = {0}; },
       u"グループを１つ以上選択してください。", PrnFocus::GroupFrame},
      // The composition trend of accounts: ten per side and per calculation group.
      {u"アカウント(口座)構成比推移グラフ", [](auto& c) { c.accRows.clear(); c.accStates.clear(); },
       u"アカウントを１つ以上選択してください。", PrnFocus::AccFrame},
      {u"アカウント(口座)構成比推移グラフ",
       [](auto& c) {
         // Twenty rows pass because 1A and 2A codes are counted apart, ten each, and ten is still
         // allowed.
         PrnRows r;
         r.Leaves("1A", 10, 1);
         r.Leaves("2A", 10, 2);
         c.accRows = r.rows;
         c.accStates = r.states;
       },
       u"", PrnFocus::None},
      {u"アカウント(口座)構成比推移グラフ",
       [](auto& c) {
         // Twelve checked on the asset side alone; the message names the side that is over the
         // limit.
         PrnRows r;
         r.Leaves("1A", 12, 1);
         c.accRows = r.rows;
         c.accStates = r.states;
       },
       u"資産アカウントに１１個以上の指定はできません。", PrnFocus::AccFrame},
      {u"アカウント(口座)構成比推移グラフ",
       [](auto& c) {
         // Eleven is the smallest number refused.
         PrnRows r;
         r.Leaves("2A", 11, 1);
         c.accRows = r.rows;
         c.accStates = r.states;
       },
       u"負債アカウントに１１個以上の指定はできません。", PrnFocus::AccFrame},
      {u"アカウント(口座)構成比推移グラフ",
       [](auto& c) {
         // A calculation row belongs to the header above it, so these twenty rows make two groups
         // of ten and neither is over.
         PrnRows r;
         r.Add("-14H100000\t資産の計算", 0);
         r.Leaves("4A1", 10, 1);
         r.Add("-14H200000\t負債の計算", 0);
         r.Leaves("4A2", 10, 1);
         c.accRows = r.rows;
         c.accStates = r.states;
       },
       u"", PrnFocus::None},
      {u"アカウント(口座)構成比推移グラフ",
       [](auto& c) {
         // The three leading rows and the eight under 4H300000 make 11, one too many. Counted
         // apart, the groups would be 3, 2 and 8 and all of them would pass.
         PrnRows r;
         r.Leaves("4A9", 3, 1);  // above every header: counted with 4H300000
         r.Add("-14H100000\t資産の計算", 0);
         r.Leaves("4A1", 2, 1);
         r.Add("-14H300000\t両方の計算", 0);
         r.Leaves("4A3", 8, 1);
         c.accRows = r.rows;
         c.accStates = r.states;
       },
       u"計算アカウントに１１個以上の指定はできません。", PrnFocus::AccFrame},
      // A brand-holding row (sub-kind 5) is not counted unless parents and rows are skipped alike.
      {u"アカウント(口座)構成比推移グラフ",
       [](auto& c) {
         // Twelve rows are checked, yet the message is the one for no selection and not the one
         // for too many: codes with 5 in third place stay out of both tests.
         PrnRows r;
         r.Leaves("1A5", 12, 1);
         c.accRows = r.rows;
         c.accStates = r.states;
       },
       u"アカウントを１つ以上選択してください。", PrnFocus::AccFrame},
      {u"カテゴリー(分類)構成比推移グラフ",
       [](auto& c) {
         // Income is exactly at the limit and expense one past it, so the refusal has to name
         // expense. The account row from Valid is still checked and does not matter here.
         PrnRows r;
         r.Leaves("6A", 10, 1);
         r.Leaves("7A", 11, 1);
         c.catShown = true;
         c.catRows = r.rows;
         c.catStates = r.states;
       },
       u"支出カテゴリーに１１個以上の指定はできません。", PrnFocus::CatFrame},
      {u"カテゴリー(分類)構成比推移グラフ",
       [](auto& c) {
         // Calculated categories follow the same header rule as calculated accounts: ten under
         // 9H600000 and ten under 9H700000 pass.
         PrnRows r;
         r.Add("-19H600000\t収入の計算", 0);
         r.Leaves("9A6", 10, 1);
         r.Add("-19H700000\t支出の計算", 0);
         r.Leaves("9A7", 10, 1);
         c.catShown = true;
         c.catRows = r.rows;
         c.catStates = r.states;
       },
       u"", PrnFocus::None},
      {u"カテゴリー(分類)構成比推移グラフ",
       [](auto& c) {
         c.catShown = true;
         c.catStates = {0};
       },
       u"カテゴリーを１つ以上選択してください。", PrnFocus::CatFrame},
  };
  (void)assets;
  for (const Case& k : cases) {
    // Each case starts from a fresh valid set, so a change made by one cannot carry over to the
    // next.
    nk::PrnChoices c = Valid(QString::fromUtf16(k.name));
    k.change(c);
    const nk::PrnCheckResult r = nk::CheckPrnChoices(c);
    SCOPED_TRACE(c.name.toStdString() + " / " + QString::fromUtf16(k.message).toStdString());
    EXPECT_EQ(r.message, QString::fromUtf16(k.message));
    // The focus is compared as well because several messages are shared: the one for no account
    // chosen, for example, comes from more than one entry.
    EXPECT_EQ(r.focus, k.focus);
  }
}

// Month entries become day ranges according to the start day of the month. Full dates pass through
// unchanged, and an empty end stays empty.
TEST_F(PrnMenuRulesTest, ReportDates) {
  struct Case {
    const char16_t* name;
    int startDay;
    const char* monthOfStartDay;
    QString d1, d2, want1, want2;
  };
  // With start day 25 and "Next", a month begins on the 25th of the month before: 2024/04 starts
  // on 2024/03/25, and 2025/03 ends on 2025/03/24. With "Current" it begins in its own month, so
  // 2024/12 runs from 2024/12/25 to 2025/01/24. At the calendar's ends, 0001/01 under "Next" would
  // start before year 1 and is held at 0001/01/01.
  const std::vector<Case> cases = {
      {u"予算・実績対比", 25, "Next", "2024/04", "2025/03", "2024/03/25", "2025/03/24"},
      {u"予算・実績対比", 1, "Current", "2024/04", "2025/03", "2024/04/01", "2025/03/31"},
      {u"予算・実績対比グラフ", 25, "Current", "2024/12", "2024/12", "2024/12/25", "2025/01/24"},
      {u"月別前年比グラフ", 1, "Current", "2024", "", "2024/01/01", ""},
      // Months at the ends of the calendar: the period reaches its first or last day.
      {u"予算・実績対比", 1, "Current", "0001/01", "9999/12", "0001/01/01", "9999/12/31"},
      {u"予算・実績対比グラフ", 25, "Current", "9999/12", "9999/12", "9999/12/25", "9999/12/31"},
      {u"予算・実績対比", 25, "Next", "0001/01", "9999/12", "0001/01/01", "9999/12/24"},
      {u"ＡＢＣ分析", 1, "Current", "2024/04/01", "2024/04/30", "2024/04/01", "2024/04/30"},
  };
  for (const Case& k : cases) {
    // Replaces the values from SetUp, so this must come before PrnReportDates is called.
    StartDayOfMonth = k.startDay;
    MonthOfStartDay = QString::fromLatin1(k.monthOfStartDay);
    nk::PrnChoices c;
    c.name = QString::fromUtf16(k.name);
    c.date1 = k.d1;
    c.date2 = k.d2;
    QString r1, r2;
    nk::PrnReportDates(c, r1, r2);
    EXPECT_EQ(r1, k.want1) << c.name.toStdString();
    EXPECT_EQ(r2, k.want2) << c.name.toStdString();
  }
}

TEST_F(PrnMenuRulesTest, PeriodFromTheView) {
  // The money viewer on a month of days (duMonthly): April 2024, 30 columns.
  nk::PrnViewerState days;
  days.present = true;
  days.unit = duMonthly;
  // Thirty columns need 31 dates, since each period ends the day before the next entry. The last
  // entry, 2024/05/01, is what makes 2024/04/30 the final day.
  for (int i = 0; i <= 30; ++i) days.dateL.push_back(nk::EncodeDate(2024, 4, 1) + i);
  days.selectedCol = 5;
  const TDateTime today = nk::EncodeDate(2024, 4, 10);
  // The report takes the whole month in view, not the single day column that is selected.
  nk::PrnPeriod p = nk::PrnPeriodFor("カテゴリー(分類)の合計　報告書", false, days, ftViewer, vtBase, today, today);
  EXPECT_EQ(p.date1, "2024/04/01");
  EXPECT_EQ(p.date2, "2024/04/30");
  // A trend graph opened from the same month of days widens the period to the fiscal year.
  p = nk::PrnPeriodFor("カテゴリー(分類)推移グラフ", true, days, ftViewer, vtBase, today, today);
  EXPECT_EQ(p.date1, "2024/04/01");
  EXPECT_EQ(p.date2, "2025/03/31");

  // The money viewer on a year of months (duYearly) with the June column selected.
  nk::PrnViewerState months;
  months.present = true;
  months.unit = duYearly;
  // Thirteen month starts: m = 0 gives 2024/04/01, m = 9 gives 2025/01/01, and m = 12 gives
  // 2025/04/01, which closes the March column.
  for (int m = 0; m <= 12; ++m) months.dateL.push_back(nk::EncodeDate(2024 + (3 + m) / 12, (3 + m) % 12 + 1, 1));
  // Periods are numbered one below the grid column: column 4 is the third period, from dateL[2] =
  // 2024/06/01 up to but not including dateL[3] = 2024/07/01.
  months.selectedCol = 4;
  // In the comparison table the selected month fills the second pair of dates, and the month
  // before it fills the first.
  p = nk::PrnPeriodFor("期間比較表", false, months, ftViewer, vtBase, today, today);
  EXPECT_EQ(p.sdate1, "2024/06/01");
  EXPECT_EQ(p.sdate2, "2024/06/30");
  EXPECT_EQ(p.date1, "2024/05/01");
  EXPECT_EQ(p.date2, "2024/05/31");
  // The budget comparison works in months, so the dates have no day part and both name the
  // selected month.
  p = nk::PrnPeriodFor("予算・実績対比", false, months, ftViewer, vtBase, today, today);
  EXPECT_EQ(p.date1, "2024/06");
  EXPECT_EQ(p.date2, "2024/06");
  // The year-on-year graph takes a single year and leaves the end empty.
  p = nk::PrnPeriodFor("月別前年比グラフ", true, months, ftViewer, vtBase, today, today);
  EXPECT_EQ(p.date1, "2024");
  EXPECT_TRUE(p.date2.isEmpty());
  p = nk::PrnPeriodFor("アカウント(口座)構成比グラフ", true, months, ftViewer, vtBase, today, today);
  EXPECT_EQ(p.date1, "2024/06/30");  // today lies outside the June column: its last day
  EXPECT_EQ(p.date2, "2025/03/31");  // the hidden end field: the end of the graph's period, the year

  // No viewer: the fiscal year holding today; today's status: the year of its date.
  p = nk::PrnPeriodFor("ＡＢＣ分析", false, {}, ftNone, vtBase, today, 0);
  EXPECT_EQ(p.date1, "2024/04/01");
  EXPECT_EQ(p.date2, "2025/03/31");
  // The status date gives a calendar year, not a fiscal one: 2023/08/01 would otherwise open on
  // 2023/04/01 to 2024/03/31.
  p = nk::PrnPeriodFor("銘柄別運用取引明細　報告書", false, {}, ftViewer, vtInfo, today, nk::EncodeDate(2023, 8, 1));
  EXPECT_EQ(p.date1, "2023/01/01");
  EXPECT_EQ(p.date2, "2023/12/31");
}

TEST_F(PrnMenuRulesTest, GroupSelection) {
  // A key is the row's text after its first two characters, up to the tab. The row for "no group"
  // therefore gives 000000.
  const QStringList rows = {"-1000000\tグループ", ".2000001\t旅行", ".2000002\t車", ".1000000\t-グループなし-"};
  QStringList keys;
  QString summary;
  // With everything checked there is nothing to restrict, which is expressed by an empty key list
  // and an empty summary.
  nk::PrnGroupSelection(rows, {1, 2, 2, 2}, keys, summary);
  EXPECT_TRUE(keys.isEmpty());
  EXPECT_TRUE(summary.isEmpty());
  // Once the choice is partial, the keys and names follow the order of the rows, and the unchecked
  // group is missing from both.
  nk::PrnGroupSelection(rows, {3, 1, 0, 1}, keys, summary);
  EXPECT_EQ(keys, QStringList({"000001", "000000"}));
  EXPECT_EQ(summary, "グループ指定 [旅行，-グループなし-]");

  // Names beyond 80 characters give "，．．．" once; a later short name that fits still follows.
  QStringList many = {"-1000000\tグループ"};
  std::vector<uint8_t> states = {3};
  const char16_t marks[] = u"あいうえおか";
  // Five names of 20 characters and a sixth of 2. The heading takes 8, so three names with their
  // separators reach 70. A fourth would make 91, so it is replaced by the mark; the fifth adds no
  // second mark, and the sixth still fits.
  for (int i = 1; i <= 6; ++i) {
    many << QStringLiteral(".2%1\t%2").arg(i, 6, 10, QChar(u'0')).arg(QString(i == 6 ? 2 : 20, QChar(marks[i - 1])));
    states.push_back(1);
  }
  many << ".1000000\t-グループなし-";
  states.push_back(0);
  nk::PrnGroupSelection(many, states, keys, summary);
  // All six keys are present although two names were cut from the summary: the limit applies to
  // the text only. The two keys of the previous call are gone, so the list is refilled and not
  // appended to.
  EXPECT_EQ(keys.size(), 6);
  EXPECT_EQ(summary, QStringLiteral("グループ指定 [") + QString(20, QChar(u'あ')) + "，" + QString(20, QChar(u'い')) + "，" +
                         QString(20, QChar(u'う')) + "，．．．，" + QString(2, QChar(u'か')) + "]");
  // The closing bracket is left out of the count; the text before it is 77 characters long here.
  EXPECT_LE(summary.size() - 1, 80);

  // The room for the first name counts its separator as well: 71 characters fit, 72 do not; a
  // short name after one that did not fit still follows.
  const struct {
    // Heading 8, separator 1 and name 71 make exactly 80; a name of 72 makes 81. The mark itself
    // is not held to the limit: after the 71-character name it brings the text to 83.
    int length;
    QString expected;
  } firsts[] = {
      {71, QStringLiteral("グループ指定 [") + QString(71, QChar(u'あ')) + "，．．．]"},
      {72, QStringLiteral("グループ指定 [，．．．，かか]")},
  };
  for (const auto& c : firsts) {
    const QStringList two = {".2000001\t" + QString(c.length, QChar(u'あ')), ".2000002\tかか", ".1000000\t-グループなし-"};
    nk::PrnGroupSelection(two, {1, 1, 0}, keys, summary);
    EXPECT_EQ(summary, c.expected) << c.length;
  }
}

TEST_F(PrnMenuRulesTest, KeyListRows) {
  // A partly checked parent in the category totals: its own key, with the members of its
  // checked descendants only.
  nk::PrnChoices c;
  c.name = "カテゴリー(分類)の合計　報告書";
  // A row starts with "-" for a parent or "." for a leaf, then a digit for its depth, then the
  // eight-character code. The depth tells which rows lie below a parent: 6A000001 at depth 3
  // belongs to 6F000001 at depth 2.
  c.catRows = {"-16H900000\t収　入", "-26F000001\t給与", ".36A000001\t基本給", ".26F800000\t利子・配当など",
               ".26A900000\t投資"};
  c.catStates = {3, 1, 2, 0, 1};
  const QList<QStringList> keys = nk::PrnKeyList(c);
  ASSERT_EQ(keys.size(), 4);
  EXPECT_EQ(keys[0][0], "6H900000");
  // The partly checked parent is not among its own members, and neither is the unchecked 6F800000.
  EXPECT_EQ(keys[0][2], "6F000001;6A000001;6A900000");
  // A fully checked parent does list itself, ahead of its checked descendants.
  EXPECT_EQ(keys[1], QStringList({"6F000001", "給与", "6F000001;6A000001"}));
  EXPECT_EQ(keys[2][2], "6A000001");
  EXPECT_EQ(keys[3][0], "6A900000");

  // The category detail skips parents.
  c.name = "カテゴリー(分類)の明細　報告書";
  // Only the leaves 6A000001 and 6A900000 remain.
  EXPECT_EQ(nk::PrnKeyList(c).size(), 2);

  // An account in dollars carries its currency; a graph its symbol.
  c = {};
  c.name = "アカウント(口座)の明細　報告書";
  // No parent row is given, so the 銀行 in the expected name comes from the catalogue and not from
  // these rows.
  c.accRows = {".31A000001\t普通預金", ".31A000002\tドル預金"};
  c.accStates = {1, 2};
  QList<QStringList> acc = nk::PrnKeyList(c);
  ASSERT_EQ(acc.size(), 2);
  EXPECT_EQ(acc[0], QStringList({"1A000001", "銀行:普通預金", "1A000001"}));
  EXPECT_TRUE(acc[1][1].endsWith(" <米ドル>")) << acc[1][1].toStdString();
  c.name = "アカウント(口座)推移グラフ";
  acc = nk::PrnKeyList(c);
  EXPECT_TRUE(acc[1][1].endsWith(" <$>")) << acc[1][1].toStdString();

  // Brands by brand: a margin-traded stock gives sell, then buy.
  c = {};
  c.name = "銘柄別運用取引明細　報告書";
  // Makes the key list read the group rows, which hold brands for this report, instead of the
  // account rows.
  c.order1 = 1;
  // The same brand row can stand under several headings, and the heading above it decides how it
  // is traded. Toyota appears under both the cash and the margin heading and must give keys for
  // each.
  c.groupRows = {"-1\t投資銘柄(現物取引)", ".210001\t株式：トヨタ", ".220001\t投信：ファンド", "-1\t投資銘柄(信用取引)",
                 ".210001\t株式：トヨタ", "-1\t投資銘柄(金融商品)", ".240001\tその他：金"};
  c.groupStates = {3, 1, 0, 1, 2, 1, 2};
  const QList<QStringList> brands = nk::PrnKeyList(c);
  // The key is a trade digit followed by the brand code: 10001 becomes 110001 for cash, then
  // 510001 and 610001 for margin sell and buy. Financial products use 7 and 8 in the same way. The
  // kind before the full-width colon is dropped from the name, and the unchecked fund gives no
  // key.
  const QList<QStringList> want = {{"110001", "トヨタ", ""},
                                   {"510001", "トヨタ:信売", ""},
                                   {"610001", "トヨタ:信買", ""},
                                   {"740001", "金:金融売", ""},
                                   {"840001", "金:金融買", ""}};
  EXPECT_EQ(brands, want);
  // The diary has no key list.
  c.name = "日記　報告書";
  EXPECT_TRUE(nk::PrnKeyList(c).isEmpty());
}

// The menu's request file byte for byte: the keys in the order the libraries have always been
// given them, GROUPLIST and SELECTGROUP only for the reports that take a group choice.
TEST_F(PrnMenuRulesTest, RequestFileBytes) {
  // Must be set, and the Temp folder made, before the request is written further down.
  UserPath = nktest::MakeScratchSubdir("user") + "/";
  QDir().mkpath(UserPath + "Temp");
  MaintenanceMode = 0;
  // Taken from the same function with the same null argument as the request, so this test checks
  // where the line stands and not its value.
  const QString bounds = nk::ReportBounds(nullptr);
  // Valid does not touch the level or order fields, so the CATLEVEL and ORDER lines show what an
  // untouched choice writes.
  const struct {
    QString name;
    QString report;  // the [REPORT] lines after REPORTNAME and before Bounds
    QString tail;    // after Bounds
  } cases[] = {
      {"ＡＢＣ分析",
       "REPORTDATE1=2024/04/01\r\nREPORTDATE2=2025/03/31\r\nREPORTSDATE1=2025/04/01\r\nREPORTSDATE2=2026/03/31\r\n"
       "CATLEVEL=3\r\nORDER1=0\r\nORDER2=0\r\nORDER3=1\r\nSystemStartDate=2015/04/01\r\nOperationMode=0\r\n",
       "GROUPLIST=000001\r\nSELECTGROUP=グループ指定 [旅行]\r\n\r\n"
       "[KEYLIST]\r\nKEY1=6A000001,給与/基本給,6A000001\r\nCOUNT=1\r\n\r\n"},
      {"アカウント(口座)の合計　報告書",
       "REPORTDATE1=2024/04/01\r\nREPORTDATE2=2025/03/31\r\nREPORTSDATE1=2025/04/01\r\nREPORTSDATE2=2026/03/31\r\n"
       "CATLEVEL=3\r\nORDER1=0\r\nORDER2=0\r\nORDER3=1\r\nSystemStartDate=2015/04/01\r\nOperationMode=0\r\n",
       "\r\n[KEYLIST]\r\nKEY1=1A000001,銀行:普通預金,1A000001\r\nCOUNT=1\r\n\r\n"},
  };
  for (const auto& c : cases) {
    nk::PrnChoices choices = Valid(c.name);
    // Both entries get the same partial group choice, one of two groups. Only the first writes
    // GROUPLIST and SELECTGROUP, so the difference comes from the entry's name alone.
    choices.groupRows = {"-1000000\tグループ", ".2000001\t旅行", ".2000002\t車"};
    choices.groupStates = {3, 1, 0};
    const QString path = nk::ReportRequestPath();
    ASSERT_TRUE(nk::WriteReportFile(path, nk::PrnReportRequest(choices, nullptr)));
    const QString text = "[REPORT]\r\nREPORTNAME=" + c.name + "\r\n" + c.report + "Bounds=" + bounds + "\r\n" + c.tail;
    const QByteArray bytes = nktest::ReadAllBytes(path);
    // The file is UTF-16LE and starts with its byte order mark; the comparison below skips those
    // two bytes before decoding.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(nk::FromUtf16LE(bytes.constData() + 2, bytes.size() - 2), text) << c.name.toStdString();
  }
}

TEST_F(PrnMenuRulesTest, ValuationChoiceAndOrder3) {
  // The fixture holds dollar accounts: the valuation choice shows.
  EXPECT_TRUE(nk::ForeignOrBrandAccountsExist());
  EXPECT_TRUE(nk::PrnPageOf("アカウント(口座)の合計　報告書", true, true).o3);
  // Without foreign or brand accounts it stays hidden, and ORDER3 is 1 for every entry.
  AccountList->Assign(nktest::Rows({u"-11H900000|資産アカウント||1H", u".21A000001|普通預金||12|JP|2020/01/01|0"}));
  EXPECT_FALSE(nk::ForeignOrBrandAccountsExist());
  for (const QString& name : nk::PrnReportEntries() + nk::PrnGraphEntries()) {
    const nk::PrnPage page = nk::PrnPageOf(name, false, false);
    EXPECT_FALSE(page.o3) << name.toStdString();
    nk::PrnChoices c;
    // Carries the page's answer into the choices, as PrnOrder3 gets no page of its own to look at.
    c.o3Usable = page.o3;
    EXPECT_EQ(nk::PrnOrder3(c), 1);
  }
}

TEST_F(PrnMenuRulesTest, EntriesAndRefusals) {
  EXPECT_EQ(nk::PrnReportEntries().size(), 13);
  EXPECT_EQ(nk::PrnGraphEntries().size(), 10);
  // The entry offered follows the frame and view in use: the budget viewer and the budget data
  // each have their own report, and with no frame open there is none.
  EXPECT_EQ(nk::PrnViewEntry(ftViewer, vtBud, false), "予算ビュアー　報告書");
  EXPECT_EQ(nk::PrnViewEntry(ftActual, vtBase, true), "予算データ　報告書");
  EXPECT_TRUE(nk::PrnViewEntry(ftNone, vtBase, false).isEmpty());
  EXPECT_EQ(nk::PrnGraphImages("アカウント(口座)推移グラフ"), QStringList({"Image_Graph2.Bmp", "Image_Graph3.Bmp"}));
  // One ordinary bank account means no loan and no brand, which is what the refusals below depend
  // on.
  AccountList->Assign(nktest::Rows({u".21A000001|普通預金||12|JP|2020/01/01|0"}));
  EXPECT_EQ(nk::PrnRefusal("ローン支払推移グラフ", true), "ローンアカウントは作成されていません。");
  // The flag changes the wording for the same entry: true speaks of stocks, false of investment
  // brands in general.
  EXPECT_EQ(nk::PrnRefusal("銘柄別運用取引明細　報告書", true), "株式銘柄は作成されていません。");
  EXPECT_EQ(nk::PrnRefusal("銘柄別運用取引明細　報告書", false), "投資銘柄は作成されていません。");
  // The loan report needs a loan account just as the loan graph does, so it is greyed with this
  // list.
  EXPECT_TRUE(nk::PrnEntryGreyed("ローン明細　報告書"));
  // An entry that needs no special account is not refused, and an empty text says so.
  EXPECT_TRUE(nk::PrnRefusal("ＡＢＣ分析", true).isEmpty());
}

}  // namespace
