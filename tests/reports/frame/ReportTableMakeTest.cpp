// The data step of the ledger reports against an independent sum of the fixture's journal: the
// opening, increase, decrease and closing of each account, the totals of each category, the
// budget and the cash flow as the report lines carry them; the drill-down lists behind the
// amounts add up to them; and the data set's files are the same bytes afterwards.
#include <QMap>

#include <algorithm>
#include <map>

#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueTrees.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/reports/frame/RDataFixture.h"

namespace nktest {
namespace {

using nk::repo::rtPop;

// One journal line as the test stores it: the oracle sums these, not what the report reads.
struct Booked {
  const char* date;
  const char* acc;
  const char* cat;
  int64_t amount;  // in the account's currency
};

// Yen lines around March 2024 (the fixture adds its own food line of 2024/03/05, -1200).
const std::vector<Booked> kBooked = {
    {"2024/02/20", "1A000001", "6A000001", 100000},  // carried into March
    {"2024/03/01", "1A000001", "6A000001", 300000},  // first day of the period
    {"2024/03/10", "1A000001", "7A000001", -5000},
    {"2024/03/31", "1A000001", "7A000001", -700},    // last day of the period
    {"2024/04/01", "1A000001", "7A000001", -800},    // the day after: outside
    {"2024/03/12", "1A000001", "7A000001", 200},     // a refund: an increase on the account
};

class ReportTableMakeTest : public RepoDataTest {
 protected:
  void TearDown() override {
    module_.reset();
    RepoDataTest::TearDown();
  }
  void SetUp() override {
    RepoDataTest::SetUp();
    module_ = std::make_unique<nk::repo::TDataForm>();
    booked_ = kBooked;
    booked_.push_back({"2024/03/05", "1A000001", "7A000001", -1200});  // the fixture's own line
    for (const Booked& b : kBooked)
      Store(Line(QString::fromLatin1(b.date), QString::fromLatin1(b.acc), QString::fromLatin1(b.cat), b.amount));
    form_->ViewerMake(false);
    request_.Date1 = QStringLiteral("2024/03/01");
    request_.Date2 = QStringLiteral("2024/03/31");
    request_.Order1 = request_.Order2 = request_.Order3 = 0;
    request_.PeriodEndValuation = false;
    request_.GroupList.clear();
    work_.KeyListCopy.clear();
    DrillColumnKind = 3;
    DrillIsMLine = false;
  }

  // The oracle: sums of the booked lines by account or category over [from, to]; sign +1 the
  // lines of income categories, -1 those of expense categories.
  nk::WideSum Sum(const QString& code, const QString& from, const QString& to, int sign = 0) const {
    nk::WideSum s;
    for (const Booked& b : booked_) {
      const QString d = QString::fromLatin1(b.date);
      if (d < from || d > to) continue;
      if (code != QLatin1String(b.acc) && code != QLatin1String(b.cat)) continue;
      // An account's increase is what its income categories bring, its decrease what its expense
      // categories take (a refund on an expense category lessens the decrease).
      if (sign > 0 && b.cat[0] != '6') continue;
      if (sign < 0 && b.cat[0] != '7') continue;
      s += Currency::FromInt(b.amount);
    }
    return s;
  }
  static QString Key(const QString& code, const QString& name) { return code + u'\t' + name + u'\t' + code; }
  // The report line whose code is Code (after the report-line prefix when Prefixed).
  QString LineOf(const QString& code, bool prefixed) const {
    for (const QString& line : work_.KeyList)
      if ((prefixed ? line.mid(2, 8) : line.left(8)) == code) return line;
    return {};
  }
  static Currency Amount(const QString& line, int field) {
    return Currency::FromDouble(double(ParseFloat(GetTabField(line, field))));
  }
  bool Make(const QString& report) {
    request_.SetTitle(report);
    ScopedMessageResponder ok;
    return nk::repo::MakeReportTable(*module_, request_, work_);
  }
  // The drill-down list of a line: the sum of its entry amounts and of all listed amounts.
  int Drill(const QString& code, const QString& members, Currency& entries, Currency& all, bool budget = false) {
    TFileGrid grid;
    grid.SetRowCount(1);
    const TObjRec obj{code, ParseDate(request_.Date1), ParseDate(request_.Date2) + 1, members, duDaily};
    const int rows = budget ? module_->BudgetRead(nullptr, rtPop, &grid, obj, 0)
                            : module_->ActualRead(nullptr, request_, work_, rtPop, &grid, obj, 0);
    nk::WideSum entrySum, allSum;
    for (int r = 1; r <= rows; ++r) {
      const QString key = grid.Cells(0, r);
      if (key.startsWith(u"TOTLINE")) continue;
      const Currency v = Currency::FromDouble(double(ParseFloat(GetSemicolonField(grid.Cells(5, r), 1))));
      allSum += v;
      if (!key.startsWith(u"SYSLINE")) entrySum += v;
    }
    entries = entrySum.Within();
    all = allSum.Within();
    return rows;
  }

  // The rows of Code in ReportTable2, in key order.
  struct Row {
    QString actNo, date;
    Currency value, carry;
  };
  std::vector<Row> RowsOf(const QString& code) {
    std::vector<Row> rows;
    TReportTable2& t = *module_->ReportTable2;
    t.Open(1);
    for (t.Find(code); !t.Eof() && t.Key().startsWith(code); t.Next())
      rows.push_back({t.ActNo(), t.Key().mid(8, 10), t.PValue(), t.Carry()});
    t.Close();
    return rows;
  }
  static QString Kinds(const std::vector<Row>& rows) {
    QStringList out;
    for (const Row& r : rows) out << r.actNo.left(8);
    return out.join(u' ');
  }
  // Moves an account's start day (field 6 of its catalogue row).
  void StartAccountOn(const QString& code, const QString& day) {
    const int i = AccountList->IndexOfKey(code);
    ASSERT_GE(i, 0);
    AccountList->Put(i, SetTabField(AccountList->Strings(i), 6, day));
    form_->ViewerMake(false);
    MRateCacheClear();
  }

  std::vector<Booked> booked_;
  std::unique_ptr<nk::repo::TDataForm> module_;
};

TEST_F(ReportTableMakeTest, AccountTotalsEqualTheJournalSums) {
  work_.KeyList = QStringList{Key("1A000001", "普通預金")};
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の合計　報告書")));
  const QString line = LineOf("1A000001", true);
  ASSERT_FALSE(line.isEmpty()) << work_.KeyList.join(" / ").toStdString();
  const nk::WideSum opening = Currency::FromInt(1000) + Sum("1A000001", "2000/01/01", "2024/02/29");
  const nk::WideSum up = Sum("1A000001", "2024/03/01", "2024/03/31", +1);
  const nk::WideSum down = -Sum("1A000001", "2024/03/01", "2024/03/31", -1);
  EXPECT_EQ(GetTabField(line, 4), "00");
  EXPECT_EQ(Amount(line, 6), opening);
  EXPECT_EQ(Amount(line, 7), up);
  EXPECT_EQ(Amount(line, 8), down);
  EXPECT_EQ(Amount(line, 9), Currency());
  EXPECT_EQ(Amount(line, 10), opening + up - down);
}

// A calculated account shows its members' figures with the signs of its side: one over a single
// asset account (the dollar account, revalued in the period) shows that account's five figures, one
// of the liability side over the card shows the card's (what is owed), and the net assets over the
// bank and the card show the bank's balances less what the card owes.
TEST_F(ReportTableMakeTest, CalculatedAccountTotalsKeepTheSignsOfTheirSide) {
  form_->PutMRate("US", "2024/03/10", 160);
  Store(Line("2024/03/10", "1A000002", "7A000001", -10));
  Store(Line("2024/02/10", "2A000007", "7A000001", -3000));
  Store(Line("2024/03/20", "2A000007", "7A000001", -400));
  form_->ViewerMake(false);
  MRateCacheClear();
  work_.KeyList = QStringList{Key("1A000001", "普通預金"),
                              Key("1A000002", "ドル預金"),
                              Key("2A000007", "カード"),
                              QStringLiteral("4A100002\t資産計\t1A000002"),
                              QStringLiteral("4A200003\t負債計\t2A000007"),
                              QStringLiteral("4A100001\t純資産\t1A000001;2A000007")};
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の合計　報告書")));
  const auto base = [&](const char* code) {
    for (const QString& l : work_.KeyList)
      if (l.mid(2, 8) == QLatin1String(code) && GetTabField(l, 4) == u"00") return l;
    return QString();
  };
  for (const auto& [calc, member] : {std::pair{"4A100002", "1A000002"}, {"4A200003", "2A000007"}}) {
    SCOPED_TRACE(calc);
    const QString c = base(calc), m = base(member);
    ASSERT_FALSE(c.isEmpty() || m.isEmpty()) << work_.KeyList.join(" / ").toStdString();
    for (int field = 6; field <= 10; ++field) EXPECT_EQ(Amount(c, field), Amount(m, field)) << "field " << field;
  }
  EXPECT_NE(Amount(base("4A100002"), 9), Currency()) << "the dollar account is revalued";
  EXPECT_GT(Amount(base("4A200003"), 10), Currency()) << "what the card owes";
  const QString net = base("4A100001"), bank = base("1A000001"), card = base("2A000007");
  for (int field : {6, 10}) EXPECT_EQ(Amount(net, field), Amount(bank, field) - Amount(card, field)) << "field " << field;
}

// Net assets over members of both signs whose carried balance passes what an amount holds and
// comes back with a member that starts in the period: the bank and the cash hold 900 trillion each
// before the period, the card starts on 2024/03/15 owing 900 trillion. The opening of the net
// assets is the true sum, about 900 trillion, the bank's and the cash's less what the card owes,
// never a carry stopped at the range's end and taken down from there (about 22 trillion).
TEST_F(ReportTableMakeTest, ACalculatedAccountsOpeningPastTheRangeAndBackIsTrue) {
  constexpr int64_t kHuge = 900'000'000'000'000;
  Store(Line("2024/02/10", "1A000001", "6A000001", kHuge));
  Store(Line("2024/02/10", "1A000009", "6A000001", kHuge));
  const int card = AccountList->IndexOfKey("2A000007");
  ASSERT_GE(card, 0);
  AccountList->Put(card, SetTabField(SetTabField(AccountList->Strings(card), 6, "2024/03/15"), 7, "-900000000000000"));
  StartAccountOn("2A000007", "2024/03/15");
  work_.KeyList = QStringList{Key("1A000001", "普通預金"), Key("1A000009", "現金"), Key("2A000007", "カード"),
                              QStringLiteral("4A100001\t純資産\t1A000001;1A000009;2A000007")};
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の合計　報告書")));
  const QString net = LineOf("4A100001", true), bank = LineOf("1A000001", true), cash = LineOf("1A000009", true),
                owed = LineOf("2A000007", true);
  ASSERT_FALSE(net.isEmpty() || bank.isEmpty() || cash.isEmpty() || owed.isEmpty()) << work_.KeyList.join(" / ").toStdString();
  ASSERT_EQ(Amount(owed, 6), Currency::FromInt(kHuge)) << owed.toStdString();
  EXPECT_EQ(Amount(net, 6), Amount(bank, 6) + Amount(cash, 6) - Amount(owed, 6)) << net.toStdString();
  EXPECT_EQ(Amount(net, 10), Amount(bank, 10) + Amount(cash, 10) - Amount(owed, 10)) << net.toStdString();
}

TEST_F(ReportTableMakeTest, CategoryTotalsEqualTheJournalSums) {
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  ASSERT_TRUE(Make(QStringLiteral("カテゴリー(分類)の合計　報告書")));
  for (const char* code : {"6A000001", "7A000001"}) {
    SCOPED_TRACE(code);
    const QString line = LineOf(QString::fromLatin1(code), true);
    ASSERT_FALSE(line.isEmpty()) << work_.KeyList.join(" / ").toStdString();
    EXPECT_EQ(GetTabField(line, 4), "1");
    EXPECT_EQ(Amount(line, 5), Sum(QString::fromLatin1(code), "2024/03/01", "2024/03/31"));
  }
}

TEST_F(ReportTableMakeTest, AccountDetailRowsRunFromCarryToClosing) {
  work_.KeyList = QStringList{Key("1A000001", "普通預金")};
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
  TReportTable2& t = *module_->ReportTable2;
  t.Open(1);
  QStringList kinds;
  nk::WideSum running;
  Currency closing, up, down;
  for (t.First(); !t.Eof(); t.Next()) {
    kinds << t.ActNo().left(8);
    if (t.ActNo() == u"TOTLINE0") closing = t.Carry();
    else if (t.ActNo() == u"TOTLINE1") up = t.PValue(), down = t.Carry();
    else if (t.ActNo() != u"SYSLINE0") {
      running += t.PValue();
      EXPECT_EQ(t.Carry(), running) << t.Key().toStdString();
    }
  }
  t.Close();
  const nk::WideSum opening = Currency::FromInt(1000) + Sum("1A000001", "2000/01/01", "2024/02/29");
  EXPECT_EQ(kinds.first(), "SYSLINE0");
  EXPECT_EQ(kinds.at(1), "SYSLINE1");
  int lines = 0;
  for (const Booked& b : booked_)
    if (QLatin1String(b.acc) == u"1A000001" && QLatin1String(b.date) >= u"2024/03/01" && QLatin1String(b.date) <= u"2024/03/31")
      ++lines;
  EXPECT_EQ(kinds.size(), 1 + 1 + lines + 2) << kinds.join(' ').toStdString();
  EXPECT_EQ(closing, opening + Sum("1A000001", "2024/03/01", "2024/03/31"));
  EXPECT_EQ(up, Sum("1A000001", "2024/03/01", "2024/03/31", +1));
  EXPECT_EQ(down, Sum("1A000001", "2024/03/01", "2024/03/31", -1));
  EXPECT_EQ(GetTabField(work_.KeyList.first(), 4), QString::number(kinds.size() - 1)) << "every row but its TOTLINE1";
}

TEST_F(ReportTableMakeTest, BudgetAgainstActualTakesMembersBudgetAndLeavesOutTheEndMonth) {
  work_.KeyList = QStringList{Key("7A000001", "食費")};
  request_.Date2 = QStringLiteral("2024/03/31");
  ASSERT_TRUE(Make(QStringLiteral("予算・実績対比")));
  const QString line = LineOf("7A000001", true);
  EXPECT_EQ(GetTabField(line, 4), "110") << "a leaf category collects no budget of its own";
  EXPECT_EQ(Amount(line, 5), Sum("7A000001", "2024/03/01", "2024/03/31"));
  EXPECT_EQ(Amount(line, 6), Currency::FromInt(-1500));

  // A period ending inside March leaves March's budget out (the month of the day after is
  // excluded).
  work_.KeyList = QStringList{Key("7A000001", "食費")};
  request_.Date1 = QStringLiteral("2024/02/01");
  request_.Date2 = QStringLiteral("2024/03/30");
  ASSERT_TRUE(Make(QStringLiteral("予算・実績対比")));
  EXPECT_EQ(GetTabField(LineOf("7A000001", true), 4), "100");
}

// The level-1 total of each branch of the category-tree reports is the sum of the branch's
// categories, also when the income branch ends with a category under a folder of its own
// (副収入 with 謝礼): the total line is the branch's, not its last category's. The key list is
// the menu's at its defaults: every income and expense row with its members.
TEST_F(ReportTableMakeTest, CategoryTreeBranchTotalsAreTheSumsOfTheirCategories) {
  const int newRow = CategoryList->IndexOfKey(QStringLiteral("6N900000"));
  ASSERT_GT(newRow, 0);
  CategoryList->Insert(newRow, QStringLiteral("-26F000002\t副収入\t\t68"));
  CategoryList->Insert(newRow + 1, QStringLiteral(".36A000002\t謝礼\t\t6A"));
  const std::vector<Booked> more = {{"2024/02/15", "1A000001", "6A000002", 12000},
                                    {"2024/03/15", "1A000001", "6A000002", 281000},
                                    {"2024/03/20", "1A000001", "6A000002", 9000}};
  for (const Booked& b : more) {
    booked_.push_back(b);
    Store(Line(QString::fromLatin1(b.date), QString::fromLatin1(b.acc), QString::fromLatin1(b.cat), b.amount));
  }
  for (const auto& [cat, yen] : {std::pair{"6A000001", 250000}, std::pair{"6A000002", 100000}}) {
    TBudData budget;
    budget.BDate = QStringLiteral("2024/03");
    budget.CatNo = QString::fromLatin1(cat);
    budget.Value = Currency::FromInt(yen);
    QString key = QStringLiteral("00000000");
    bool orderChanged = false, changed = false;
    form_->BudDataWrite(key, budget, orderChanged, changed);
  }
  form_->ViewerMake(false);
  request_.SDate1 = QStringLiteral("2024/02/01");
  request_.SDate2 = QStringLiteral("2024/02/29");
  QStringList keys;
  for (const QString& row : CategoryList->Lines()) {
    const QString code = row.mid(2, 8);
    if (row.at(1) < u'1' || (code.at(0) != u'6' && code.at(0) != u'7') || code.at(1) == u'N') continue;
    keys << code + u'\t' + GetTabField(row, 2) + u'\t' + GetCalcMembers(*CategoryList, code);
  }
  struct Kind {
    const char* name;
    std::vector<int> fields;  // the amounts a total line carries: actual; budget; second period
  } kinds[] = {{"カテゴリー(分類)の合計　報告書", {5}}, {"予算・実績対比", {5, 6}}, {"期間比較表", {5, 6}}};
  // The level-1 total line of a branch.
  const auto totalOf = [this](const QString& code) {
    for (const QString& line : work_.KeyList)
      if (line.startsWith(QStringLiteral("T1")) && line.mid(2, 8) == code) return line;
    return QString();
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    work_.KeyList = keys;
    ASSERT_TRUE(Make(QString::fromUtf8(kind.name)));
    for (const char* branch : {"6H900000", "7H900000"}) {
      SCOPED_TRACE(branch);
      const QString total = totalOf(QString::fromLatin1(branch));
      ASSERT_FALSE(total.isEmpty()) << work_.KeyList.join(" / ").toStdString();
      for (const int field : kind.fields) {
        nk::WideSum members;
        for (const QString& line : work_.KeyList)
          if (line.startsWith(u'.') && line.at(2) == QLatin1Char(branch[0])) members += Amount(line, field);
        EXPECT_EQ(Amount(total, field), members) << "field " << field << ": " << total.toStdString();
      }
    }
    // The figures themselves: the income of March, all of it.
    EXPECT_EQ(Amount(totalOf(QStringLiteral("6H900000")), 5), Sum("6A000001", "2024/03/01", "2024/03/31") + Sum("6A000002", "2024/03/01", "2024/03/31"));
  }
}

TEST_F(ReportTableMakeTest, CashFlowSplitsIncomeAndExpenseByTheSavedKeys) {
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  ASSERT_TRUE(Make(QStringLiteral("キャッシュフロー　報告書")));
  QMap<QString, Currency> byLine;
  for (const QString& line : work_.KeyList) byLine.insert(GetTabField(line, 1), Amount(line, 4));
  const nk::WideSum in = Sum("6A000001", "2024/03/01", "2024/03/31");
  const nk::WideSum out = -Sum("7A000001", "2024/03/01", "2024/03/31");
  EXPECT_EQ(byLine.value("T29S600001"), in) << work_.KeyList.join(" / ").toStdString();
  EXPECT_EQ(byLine.value(".39S6000016A000001"), in);
  EXPECT_EQ(byLine.value("T29S700001"), out);
  // The block totals add up their codes (the fixture's trades may add investment flows).
  const nk::WideSum inflow = byLine.value("T29S600001") + byLine.value("T29S600002") + byLine.value("T29S600003");
  const nk::WideSum outflow = byLine.value("T29S700001") + byLine.value("T29S700002") + byLine.value("T29S700003");
  EXPECT_EQ(byLine.value("T19S600000"), inflow);
  EXPECT_EQ(byLine.value("T19S700000"), outflow);
  EXPECT_EQ(byLine.value("-19S600000"), inflow);
  EXPECT_EQ(byLine.value("T09H700000"), inflow - outflow);
  EXPECT_FALSE(byLine.contains(".39S6000017A000001")) << "a detail line without amounts goes";
}

TEST_F(ReportTableMakeTest, DrillDownListsAddUpToTheCells) {
  // Category total.
  Currency entries, all;
  ASSERT_GT(Drill(".27A000001", "7A000001", entries, all), 0);
  EXPECT_EQ(entries, Sum("7A000001", "2024/03/01", "2024/03/31"));
  // Account detail: carry + lines = closing, and the entry lines alone = the movement.
  request_.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  ASSERT_GT(Drill(".31A000001", "1A000001", entries, all), 0);
  const nk::WideSum opening = Currency::FromInt(1000) + Sum("1A000001", "2000/01/01", "2024/02/29");
  EXPECT_EQ(entries, Sum("1A000001", "2024/03/01", "2024/03/31"));
  EXPECT_EQ(all, opening + entries);
  // Account totals by column kind: 0 increase, 1 decrease, 3 everything.
  request_.SetTitle(QStringLiteral("アカウント(口座)の合計　報告書"));
  struct Case {
    int kind;
    nk::WideSum expected;
  };
  for (const Case& c : {Case{0, Sum("1A000001", "2024/03/01", "2024/03/31", +1)},
                        Case{1, -Sum("1A000001", "2024/03/01", "2024/03/31", -1)},
                        Case{2, Currency()}, Case{3, opening + Sum("1A000001", "2024/03/01", "2024/03/31")}}) {
    SCOPED_TRACE(c.kind);
    DrillColumnKind = c.kind;
    Drill(".31A000001", "1A000001", entries, all);
    EXPECT_EQ(all, c.expected);
  }
  // Budget.
  DrillColumnKind = 3;
  request_.SetTitle(QStringLiteral("予算・実績対比"));
  ASSERT_EQ(Drill(".27A000001", "7A000001", entries, all, true), 1);
  EXPECT_EQ(entries, Currency::FromInt(-1500));
}

// A period to 9999/12/31, the last day a date can name: the budget column and the drill-down
// lists take the period's lines and budgets as they do for an earlier end.
TEST_F(ReportTableMakeTest, DrillDownToTheLastDayListsThePeriodsLines) {
  Currency entries, all;
  request_.Date2 = QStringLiteral("9998/12/31");
  work_.KeyList = QStringList{Key("7A000001", "食費")};
  ASSERT_TRUE(Make(QStringLiteral("予算・実績対比")));
  const Currency budgetColumn = Amount(LineOf("7A000001", true), 6);
  const int budgetRows = Drill(".27A000001", "7A000001", entries, all, true);
  const Currency budgets = entries;
  ASSERT_GT(budgetRows, 0);
  ASSERT_EQ(budgetColumn, budgets);

  request_.Date2 = QStringLiteral("9999/12/31");
  work_.KeyList = QStringList{Key("7A000001", "食費")};
  ASSERT_TRUE(Make(QStringLiteral("予算・実績対比")));
  EXPECT_EQ(Amount(LineOf("7A000001", true), 6), budgetColumn);
  EXPECT_EQ(Drill(".27A000001", "7A000001", entries, all, true), budgetRows);
  EXPECT_EQ(entries, budgets);
  request_.SetTitle(QStringLiteral("カテゴリー(分類)の合計　報告書"));
  ASSERT_GT(Drill(".27A000001", "7A000001", entries, all), 0);
  EXPECT_EQ(entries, Sum("7A000001", "2024/03/01", "9999/12/31"));
  request_.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  ASSERT_GT(Drill(".31A000001", "1A000001", entries, all), 0);
  const nk::WideSum opening = Currency::FromInt(1000) + Sum("1A000001", "2000/01/01", "2024/02/29");
  EXPECT_EQ(entries, Sum("1A000001", "2024/03/01", "9999/12/31"));
  EXPECT_EQ(all, opening + entries);
}

// The dollar account (50.25 dollars since 2020) with a rate change on 2024/03/10 and a line of
// that day: the day's revaluation works on the balance of the day before; valued at the period
// end there is no revaluation and every amount is at request_.Date2.
TEST_F(ReportTableMakeTest, ForeignBalanceRevaluesOnThePreviousDaysBalance) {
  form_->PutMRate("US", "2024/03/10", 160);
  Store(Line("2024/03/10", "1A000002", "7A000001", -10));
  form_->ViewerMake(false);
  MRateCacheClear();
  const Currency held = Currency::FromDouble(50.25);
  const Currency line = Currency::FromInt(-10);
  struct Case {
    bool periodEnd;
    nk::WideSum opening, valuation, closing;
  };
  const Currency at0229 = ToBaseValue("US", "2024/02/29", held), at0310 = ToBaseValue("US", "2024/03/10", held);
  const Currency atEnd = ToBaseValue("US", "2024/03/31", held), lineAtEnd = ToBaseValue("US", "2024/03/31", line);
  const Currency lineAt0310 = ToBaseValue("US", "2024/03/10", line);
  for (const Case& c : {Case{false, at0229, at0310 - at0229, at0310 + lineAt0310},
                        Case{true, atEnd, Currency(), atEnd + lineAtEnd}}) {
    SCOPED_TRACE(c.periodEnd);
    request_.PeriodEndValuation = c.periodEnd;
    work_.KeyList = QStringList{Key("1A000002", "ドル預金")};
    ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の合計　報告書")));
    QString base, own;
    for (const QString& l : work_.KeyList)
      if (l.mid(2, 8) == u"1A000002") (GetTabField(l, 4) == u"00" ? base : own) = l;
    ASSERT_FALSE(base.isEmpty()) << work_.KeyList.join(" / ").toStdString();
    EXPECT_EQ(Amount(base, 6), c.opening);
    EXPECT_EQ(Amount(base, 9), c.valuation);
    EXPECT_EQ(Amount(base, 10), c.closing);
    ASSERT_FALSE(own.isEmpty()) << "the own-currency line follows";
    EXPECT_EQ(GetTabField(own, 4), "US");
    EXPECT_EQ(Amount(own, 6), held);
    EXPECT_EQ(Amount(own, 9), Currency());
    EXPECT_EQ(Amount(own, 10), held + line);

    // The account detail in the base currency lists no revaluation row at the period end.
    request_.Order1 = 1;
    work_.KeyList = QStringList{Key("1A000002", "ドル預金")};
    ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
    request_.Order1 = 0;
    TReportTable2& t = *module_->ReportTable2;
    t.Open(1);
    int revaluations = 0;
    for (t.First(); !t.Eof(); t.Next())
      if (t.ActNo() == u"SYSLINE3") {
        ++revaluations;
        EXPECT_EQ(t.Key().mid(8, 10), "2024/03/10");
      }
    t.Close();
    EXPECT_EQ(revaluations, c.periodEnd ? 0 : 1);
  }
}

// A period running on to 9999/12/31 gives the rows of one that ends with the data (the rate
// change of 2024/03/10 and of 2025/01/06 among them), and the walk passes over the days between.
TEST_F(ReportTableMakeTest, APeriodToTheYear9999GivesTheRowsOfTheDaysThatHoldData) {
  form_->PutMRate("US", "2024/03/10", 160);
  form_->PutMRate("US", "2025/01/06", 150);
  Store(Line("2024/03/10", "1A000002", "7A000001", -10));
  form_->ViewerMake(false);
  const auto rows = [this](const char* end) {
    MRateCacheClear();
    request_.Date2 = QString::fromLatin1(end);
    work_.KeyList = QStringList{Key("1A000002", "ドル預金")};
    QStringList out;
    // In the base currency, so that the rate changes give revaluation rows.
    request_.Order1 = 1;
    const bool made = Make(QStringLiteral("アカウント(口座)の明細　報告書"));
    request_.Order1 = 0;
    if (!made) return out;
    TReportTable2& t = *module_->ReportTable2;
    t.Open(1);
    // The closing rows carry the period's end; the rest must match.
    for (t.First(); !t.Eof(); t.Next())
      if (!t.ActNo().startsWith(u"TOTLINE")) out << t.Key() + u'|' + t.ActNo() + u'|' + QString::number(t.PValue().raw);
    t.Close();
    return out;
  };
  const QStringList toDataEnd = rows("2025/12/31"), to9999 = rows("9999/12/31");
  ASSERT_FALSE(toDataEnd.isEmpty());
  EXPECT_EQ(to9999, toDataEnd);
  EXPECT_EQ(toDataEnd.filter(QStringLiteral("SYSLINE3")).size(), 2) << toDataEnd.join(u'\n').toStdString();
}

// In the account detail an account whose carried balance is 0 and that has no line in the period
// leaves no rows at all; a line in the period keeps its carry row of 0.
TEST_F(ReportTableMakeTest, AccountDetailDropsAZeroCarryWithoutLines) {
  struct Case {
    const char* name;
    bool line;  // a card line inside the period
  };
  for (const Case& c : {Case{"no line", false}, Case{"one line", true}}) {
    SCOPED_TRACE(c.name);
    if (c.line) Store(Line("2024/03/20", "2A000007", "7A000001", -3000));
    form_->ViewerMake(false);
    work_.KeyList = QStringList{Key("1A000001", "普通預金"), Key("2A000007", "カード")};
    ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
    const std::vector<Row> rows = RowsOf("2A000007");
    const QString card = LineOf("2A000007", false);
    ASSERT_FALSE(card.isEmpty()) << work_.KeyList.join(" / ").toStdString();
    EXPECT_EQ(GetTabField(card, 4), QString::number(c.line ? int(rows.size()) - 1 : 0));
    if (!c.line) {
      EXPECT_TRUE(rows.empty()) << Kinds(rows).toStdString();
      EXPECT_FALSE(RowsOf("1A000001").empty()) << "the other account keeps its rows";
      Currency entries, all;
      EXPECT_EQ(Drill(".32A000007", "2A000007", entries, all), 1) << "its drill-down lists its total line alone, no carry";
      // Alone, the account leaves an empty table: no data.
      work_.KeyList = QStringList{Key("2A000007", "カード")};
      EXPECT_FALSE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
      continue;
    }
    ASSERT_EQ(rows.size(), 5u) << Kinds(rows).toStdString();
    EXPECT_EQ(rows[1].actNo, "SYSLINE1");
    EXPECT_EQ(rows[1].carry, Currency());
    EXPECT_EQ(rows[2].value, Currency::FromInt(-3000));
    const auto closing = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.actNo == u"TOTLINE0"; });
    ASSERT_NE(closing, rows.end());
    EXPECT_EQ(closing->carry, Currency::FromInt(-3000));
  }
}

// An account that starts inside the period: its own detail shows a start row on its start day; a
// calculated account holding it shows none (the member is no calculated account) but its running
// balance takes the start balance all the same.
TEST_F(ReportTableMakeTest, CalculatedAccountDetailShowsNoStartRowsOfPlainMembers) {
  StartAccountOn("1A000002", "2024/03/15");
  request_.Order1 = 1;  // everything in the base currency
  const Currency held = Currency::FromDouble(50.25);
  const nk::WideSum yenClosing = Currency::FromInt(1000) + Sum("1A000001", "2000/01/01", "2024/03/31");
  struct Case {
    const char* code;
    const char* members;
    int startRows;
    nk::WideSum closing;
  };
  for (const Case& c : {Case{"1A000002", "1A000002", 1, ToBaseValue("US", "2024/03/31", held)},
                        Case{"4A100002", "1A000001;1A000002", 0, yenClosing + ToBaseValue("US", "2024/03/31", held)}}) {
    SCOPED_TRACE(c.code);
    work_.KeyList =
        QStringList{QString::fromLatin1(c.code) + QStringLiteral("\t口座\t") + QString::fromLatin1(c.members)};
    ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
    const std::vector<Row> rows = RowsOf(QString::fromLatin1(c.code));
    int starts = 0;
    Currency closing;
    for (const Row& r : rows) {
      if (r.actNo == u"TOTLINE0") closing = r.carry;
      if (r.actNo != u"SYSLINE2") continue;
      ++starts;
      EXPECT_EQ(r.date, "2024/03/15");
      EXPECT_EQ(r.value, ToBaseValue("US", "2024/03/15", held));
    }
    EXPECT_EQ(starts, c.startRows) << Kinds(rows).toStdString();
    EXPECT_EQ(closing, c.closing) << Kinds(rows).toStdString();
  }
}

// Two loans with repayment rows before, inside and after the period: the loan detail's
// principal and interest per loan and its closing balance against the rows' own sums.
TEST_F(ReportTableMakeTest, LoanRowsEqualTheRepaymentSums) {
  AccountList->Insert(AccountList->IndexOfKey("2A000008") + 1,
                      QStringLiteral(".22A000011\t車ローン\t\t22\t\t2023/06/01\t-2000000"));
  struct Repayment {
    const char* key;  // loan code + row number
    const char* date;
    int64_t principal, interest;
  };
  const std::vector<Repayment> repayments = {
      {"2A0000080001", "2024/01/27", 50000, 12000}, {"2A0000080002", "2024/02/27", 50500, 11500},
      {"2A0000080003", "2024/03/27", 51000, 11000}, {"2A0000080004", "2024/04/27", 51500, 10500},
      {"2A0000110001", "2024/02/10", 30000, 2000},  {"2A0000110002", "2024/03/10", 30100, 1900},
      {"2A0000110003", "2024/03/31", 5000, 0},      {"2A0000110004", "2024/04/10", 30200, 1800},
  };
  {
    TLoanTable& l = *form_->LoanTable;
    nk::OpenedTable open(l, 1);
    for (const Repayment& r : repayments) {
      l.Append();
      l.SetLKey(QString::fromLatin1(r.key));
      l.SetLDate(QString::fromLatin1(r.date));
      l.SetLAccNo(QStringLiteral("1A000001"));
      l.SetLType(6);
      l.SetLCount(1);
      l.SetPayValue(Currency::FromInt(r.principal));
      l.SetInterest(Currency::FromInt(r.interest));
      l.Post();
    }
  }
  struct Loan {
    const char* code;
    const char* date;
    int64_t borrowed;
  };
  const Loan loans[] = {{"2A000008", "2015/04/01", 30000000}, {"2A000011", "2023/06/01", 2000000}};
  for (const Loan& loan : loans)
    ASSERT_TRUE(nk::WriteAccInfo(QString::fromLatin1(loan.code),
                                 QString::fromLatin1(loan.date) + u'\t' + QString::number(loan.borrowed) + QStringLiteral("\t00000100")));
  request_.Date1 = QStringLiteral("2024/02/15");
  request_.Date2 = QStringLiteral("2024/03/31");
  work_.KeyList = QStringList{Key("2A000008", "住宅ローン"), Key("2A000011", "車ローン")};
  ASSERT_TRUE(Make(QStringLiteral("ローン明細　報告書")));
  for (const Loan& loan : loans) {
    SCOPED_TRACE(loan.code);
    const QString code = QString::fromLatin1(loan.code);
    nk::WideSum principal, interest, before, after;
    int inPeriod = 0;
    for (const Repayment& r : repayments) {
      if (!QLatin1String(r.key).startsWith(QLatin1String(loan.code))) continue;
      const QString d = QString::fromLatin1(r.date);
      if (d > request_.Date2) continue;
      after += Currency::FromInt(r.principal);
      if (d < request_.Date1) {
        before += Currency::FromInt(r.principal);
        continue;
      }
      principal += Currency::FromInt(r.principal);
      interest += Currency::FromInt(r.interest);
      ++inPeriod;
    }
    const Currency borrowed = Currency::FromInt(loan.borrowed);
    const std::vector<Row> rows = RowsOf(code);
    QMap<QString, Row> byKind;
    int payments = 0;
    for (const Row& r : rows) {
      if (r.actNo.startsWith(u"SYSLINE") || r.actNo.startsWith(u"TOTLINE")) byKind.insert(r.actNo, r);
      else ++payments;
    }
    EXPECT_EQ(payments, inPeriod) << Kinds(rows).toStdString();
    ASSERT_TRUE(byKind.contains("SYSLINE1")) << Kinds(rows).toStdString();
    EXPECT_EQ(byKind["SYSLINE1"].carry, borrowed - before) << "carried balance";
    EXPECT_EQ(byKind["SYSLINE1"].date, request_.Date1);
    EXPECT_EQ(byKind["TOTLINE1"].value, principal);
    EXPECT_EQ(byKind["TOTLINE1"].carry, interest);
    EXPECT_EQ(byKind["TOTLINE0"].carry, borrowed - after);
    EXPECT_EQ(GetTabField(LineOf(code, false), 4), QString::number(int(rows.size()) - 1));
  }
}

// A loan of 900,000,000,000,000 whose stored schedule holds principals of both signs (typed so):
// the balance, or the principal paid, passes the amount range's end on the way and comes back.
// Each balance and total is the true figure; only a balance itself past the range stops at its end.
TEST_F(ReportTableMakeTest, LoanRowsStayTrueWhenTheirSumsPassTheRangeAndComeBack) {
  constexpr int64_t kT = 1'000'000'000'000;
  struct Case {
    const char* what;
    std::vector<int64_t> principals;  // in trillions, one a date from 2024/02/20 on
    std::vector<Currency> balances;   // of the payment rows
  };
  const Currency end = Currency::FromRaw(INT64_MAX);
  const Case cases[] = {
      {"the balance passes", {-30, 230, 700}, {end, Currency::FromInt(700 * kT), Currency()}},
      {"the principal paid passes",
       {900, 900, -900, -500, 500},
       {Currency(), Currency::FromInt(-900 * kT), Currency(), Currency::FromInt(500 * kT), Currency()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TLoanTable& l = *form_->LoanTable;
      nk::OpenedTable open(l, 1);
      for (l.First(); !l.Eof();) l.Delete();
      for (size_t i = 0; i < c.principals.size(); ++i) {
        l.Append();
        l.SetLKey(QStringLiteral("2A000008%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        l.SetLDate(QStringLiteral("2024/02/%1").arg(20 + i));
        l.SetLAccNo(QStringLiteral("1A000001"));
        l.SetLType(6);
        l.SetLCount(1);
        l.SetPayValue(Currency::FromInt(c.principals[i] * kT));
        l.SetInterest(Currency());
        l.Post();
      }
    }
    ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), QStringLiteral("2015/04/01\t900000000000000\t00000100")));
    request_.Date1 = QStringLiteral("2024/02/15");
    request_.Date2 = QStringLiteral("2024/03/31");
    work_.KeyList = QStringList{Key("2A000008", "住宅ローン")};
    ASSERT_TRUE(Make(QStringLiteral("ローン明細　報告書")));
    std::vector<Currency> balances;
    QMap<QString, Row> byKind;
    for (const Row& r : RowsOf(QStringLiteral("2A000008"))) {
      if (r.actNo.startsWith(u"SYSLINE") || r.actNo.startsWith(u"TOTLINE")) byKind.insert(r.actNo, r);
      else balances.push_back(r.carry);
    }
    EXPECT_EQ(balances, c.balances);
    EXPECT_EQ(byKind["TOTLINE1"].value, Currency::FromInt(900 * kT)) << "the principal paid";
    EXPECT_EQ(byKind["TOTLINE0"].carry, Currency()) << "the closing balance";
  }
}

// The ABC analysis: one line per category with lines in the period, an expense shown as a
// positive amount; a category without lines goes.
TEST_F(ReportTableMakeTest, AbcAnalysisEqualsTheJournalSums) {
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費"), Key("7A800000", "その他")};
  ASSERT_TRUE(Make(QStringLiteral("ＡＢＣ分析")));
  EXPECT_EQ(Amount(LineOf("6A000001", false), 5), Sum("6A000001", "2024/03/01", "2024/03/31"));
  EXPECT_EQ(Amount(LineOf("7A000001", false), 5), -Sum("7A000001", "2024/03/01", "2024/03/31"));
  EXPECT_TRUE(LineOf("7A800000", false).isEmpty()) << work_.KeyList.join(" / ").toStdString();
}

// The period comparison: the first amount over the period, the second over the compared one; a
// category without lines in the compared period has its flag off and a zero amount.
TEST_F(ReportTableMakeTest, PeriodComparisonEqualsTheJournalSumsOfBothPeriods) {
  request_.SDate1 = QStringLiteral("2024/02/01");
  request_.SDate2 = QStringLiteral("2024/02/29");
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  ASSERT_TRUE(Make(QStringLiteral("期間比較表")));
  struct Case {
    const char* code;
    const char* flags;
  };
  for (const Case& c : {Case{"6A000001", "11"}, Case{"7A000001", "10"}}) {
    SCOPED_TRACE(c.code);
    const QString code = QString::fromLatin1(c.code);
    const QString line = LineOf(code, true);
    ASSERT_FALSE(line.isEmpty()) << work_.KeyList.join(" / ").toStdString();
    EXPECT_EQ(GetTabField(line, 4), c.flags);
    EXPECT_EQ(Amount(line, 5), Sum(code, "2024/03/01", "2024/03/31"));
    EXPECT_EQ(Amount(line, 6), Sum(code, "2024/02/01", "2024/02/29"));
  }
}

TEST_F(ReportTableMakeTest, DataSetFilesStayByteIdentical) {
  const auto before = FolderDigest(TempDBPath);
  for (const char* report : {"アカウント(口座)の合計　報告書", "アカウント(口座)の明細　報告書",
                             "カテゴリー(分類)の合計　報告書", "カテゴリー(分類)の明細　報告書",
                             "キャッシュフロー　報告書", "予算・実績対比", "ＡＢＣ分析", "期間比較表"}) {
    SCOPED_TRACE(report);
    work_.KeyList = QStringList{Key("1A000001", "普通預金"), Key("7A000001", "食費")};
    request_.SDate1 = QStringLiteral("2024/02/01");
    request_.SDate2 = QStringLiteral("2024/02/29");
    Make(QString::fromUtf8(report));
    Currency entries, all;
    Drill(".27A000001", "7A000001", entries, all);
    Drill(".31A000001", "1A000001", entries, all);
    EXPECT_EQ(FolderDigest(TempDBPath), before);
  }
}

// A brand holding's account detail counts quantities: the quantity carried in (the fixture's
// buy of 100 in the yen account; its move of 30 is unsettled and leaves the holding), the sale of
// 20 with the running quantity, the closing quantity and the quantity in and out. A holding with
// nothing carried and no line leaves no rows at all, and the request has no data.
TEST_F(ReportTableMakeTest, BrandHoldingDetailCountsQuantities) {
  struct Expected {
    const char* code;
    std::vector<std::tuple<const char*, double, double>> rows;  // ActNo prefix, quantity, running
  };
  const Expected cases[] = {
      {"1A500008",
       {{"SYSLINE0", 0, 0}, {"SYSLINE1", 100, 100}, {"0000", -20, 80}, {"TOTLINE0", 0, 80}, {"TOTLINE1", 0, -20}}},
      {"1A500006", {}},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.code);
    work_.KeyList = QStringList{Key(QString::fromLatin1(c.code), QStringLiteral("銘柄"))};
    EXPECT_EQ(Make(QStringLiteral("アカウント(口座)の明細　報告書")), !c.rows.empty());
    TReportTable2& t = *module_->ReportTable2;
    t.Open(1);
    std::vector<std::tuple<QString, double, double>> rows;
    for (t.First(); !t.Eof(); t.Next()) rows.emplace_back(t.ActNo(), t.BCount(), t.SCount());
    t.Close();
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_TRUE(std::get<0>(rows[i]).startsWith(QLatin1String(std::get<0>(c.rows[i])))) << i;
      EXPECT_EQ(std::get<1>(rows[i]), std::get<1>(c.rows[i])) << i;
      EXPECT_EQ(std::get<2>(rows[i]), std::get<2>(c.rows[i])) << i;
    }
  }
}

// The holding starts on 2024/03/15 with 50 shares, after its buy of 100 (2024/01/10) and its sale
// of 20 (2024/03/10): the account detail and the drill-down list count each trade on its date and
// the opening holding once on the start date, ending at what the holding holds.
TEST_F(ReportTableMakeTest, BrandHoldingStartingInThePeriodCountsItsOpeningOnce) {
  WriteSteps({{"2024/03/15", ttPoss, "10001", 50, 1900, 0, 0, 0, true, 104}});
  StartAccountOn(QStringLiteral("1A500008"), QStringLiteral("2024/03/15"));
  struct Case {
    const char* from;
    const char* to;
    QStringList rows;  // kind, quantity;running of the rows before the totals
  };
  const Case cases[] = {
      {"2024/03/01", "2024/03/31", {"SYSLINE1 100;100", "line -20;80", "SYSLINE2 50;130"}},
      {"2024/03/12", "2024/03/31", {"SYSLINE1 80;80", "SYSLINE2 50;130"}},
      {"2024/04/01", "2024/04/30", {"SYSLINE1 130;130"}},
  };
  const auto kind = [](const QString& actNo) { return actNo.startsWith(u"SYSLINE") ? actNo.left(8) : QStringLiteral("line"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    request_.Date1 = QString::fromLatin1(c.from);
    request_.Date2 = QString::fromLatin1(c.to);
    work_.KeyList = QStringList{Key(QStringLiteral("1A500008"), QStringLiteral("銘柄"))};
    ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
    QStringList rows;
    TReportTable2& t = *module_->ReportTable2;
    t.Open(1);
    for (t.First(); !t.Eof(); t.Next())
      if (!t.ActNo().startsWith(u"TOTLINE") && t.ActNo() != u"SYSLINE0")
        rows << kind(t.ActNo()) + u' ' + QString::number(t.BCount()) + u';' + QString::number(t.SCount());
    t.Close();
    EXPECT_EQ(rows.join(" | ").toStdString(), c.rows.join(" | ").toStdString()) << "account detail";

    TFileGrid grid;
    grid.SetRowCount(1);
    const TObjRec obj{".31A500008", ParseDate(request_.Date1), ParseDate(request_.Date2) + 1, "1A500008", duDaily};
    const int count = module_->ActualRead(nullptr, request_, work_, rtPop, &grid, obj, 0);
    rows.clear();
    for (int r = 1; r <= count; ++r)
      if (!grid.Cells(0, r).startsWith(u"TOTLINE")) rows << kind(grid.Cells(0, r)) + u' ' + grid.Cells(5, r);
    EXPECT_EQ(rows.join(" | ").toStdString(), c.rows.join(" | ").toStdString()) << "drill-down list";
  }
}

// The drill-down list's texts of a line in the investment account's deposit: the account column
// names the investment account alone, and a line whose own value is zero shows its in-amount in
// parentheses without its sign.
TEST_F(ReportTableMakeTest, DrillDownTextsOfADepositLine) {
  request_.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  const TObjRec obj{QStringLiteral(".31A400010"), ParseDate(request_.Date1), ParseDate(request_.Date2) + 1,
                    QStringLiteral("1A400010"), duDaily};
  const TPopCellRules rules = nk::repo::ReportPopCalls(request_, work_).Rules(obj, amActual);
  TFileGrid grid;
  grid.SetColCount(7);
  grid.SetRowCount(3);
  const struct {
    const char* in;    // cell 4: the entry's in-amount
    const char* pair;  // cell 5: value;balance
    const char* amount;
  } rows[] = {{"-1000", "0;5000", "(1,000)"}, {"2500", "0;5000", "(2,500)"}};
  for (int r = 0; r < 2; ++r) {
    grid.SetCells(0, r + 1, QStringLiteral("00000001"));
    grid.SetCells(1, r + 1, QStringLiteral("2024/03/05"));
    grid.SetCells(3, r + 1, QStringLiteral("1A400010"));
    grid.SetCells(4, r + 1, QString::fromLatin1(rows[r].in) + QStringLiteral(";0"));
    grid.SetCells(5, r + 1, QString::fromLatin1(rows[r].pair));
  }
  for (int r = 0; r < 2; ++r) {
    TColor color = clBlack;
    EXPECT_EQ(PopCellText(grid, rules, 4, r + 1, &color), QString::fromLatin1(rows[r].amount)) << r;
    EXPECT_EQ(color, clGray);
    EXPECT_EQ(PopCellText(grid, rules, 3, r + 1), QStringLiteral("証券２"));
  }
}

// Two income lines of 900,000,000,000,000 on the account: every total, running balance and
// drill-down balance over them stops at the end of what an amount holds (shown as "####" where it
// does not fit), never wrapping round to a large negative figure.
TEST_F(ReportTableMakeTest, SumsBeyondTheRangeStopAtItsEnd) {
  constexpr int64_t kHuge = 900'000'000'000'000;
  for (const char* date : {"2024/03/02", "2024/03/03"})
    Store(Line(QString::fromLatin1(date), QStringLiteral("1A000001"), QStringLiteral("6A000001"), kHuge));
  form_->ViewerMake(false);
  // A figure at least one huge amount: a wrapped sum of two is negative.
  const auto stopped = [](const QString& text) {
    return !text.trimmed().startsWith(u'-') && ParseFloat(text) >= static_cast<long double>(kHuge);
  };
  struct Case {
    const char* report;
    const char* code;
    std::vector<int> fields;  // of the code's report line, from ReportTable1
  };
  for (const Case& c : {Case{"アカウント(口座)の合計　報告書", "1A000001", {7, 10}},
                        Case{"カテゴリー(分類)の合計　報告書", "6A000001", {5}},
                        Case{"予算・実績対比", "6A000001", {5}}}) {
    SCOPED_TRACE(c.report);
    work_.KeyList = QStringList{Key(QString::fromLatin1(c.code), QStringLiteral("名前"))};
    ASSERT_TRUE(Make(QString::fromUtf8(c.report)));
    const QString line = LineOf(QString::fromLatin1(c.code), true);
    ASSERT_FALSE(line.isEmpty()) << work_.KeyList.join(" / ").toStdString();
    for (int f : c.fields) EXPECT_TRUE(stopped(GetTabField(line, f))) << f << ": " << line.toStdString();
  }
  // The cash flow's income block and its total line.
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  ASSERT_TRUE(Make(QStringLiteral("キャッシュフロー　報告書")));
  for (const QString& line : work_.KeyList)
    if (GetTabField(line, 1) == u"T29S600001" || GetTabField(line, 1) == u"T19S600000")
      EXPECT_TRUE(stopped(GetTabField(line, 4))) << line.toStdString();
  // The account detail's running balance and closing row.
  work_.KeyList = QStringList{Key("1A000001", "普通預金")};
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
  bool past = false;
  for (const Row& r : RowsOf("1A000001")) {
    if (r.date >= u"2024/03/03" || r.actNo == u"TOTLINE0") past = true;
    if (past && r.actNo != u"TOTLINE1") EXPECT_TRUE(stopped(nk::CurrencyText(r.carry))) << r.actNo.toStdString();
  }
  EXPECT_TRUE(past);
  // The drill-down list's balance column.
  TFileGrid grid;
  grid.SetRowCount(1);
  const TObjRec obj{".31A000001", ParseDate(request_.Date1), ParseDate(request_.Date2) + 1, "1A000001", duDaily};
  const int rows = module_->ActualRead(nullptr, request_, work_, rtPop, &grid, obj, 0);
  ASSERT_GT(rows, 0);
  QString last;  // the balance of the last line listed
  for (int r = 1; r <= rows; ++r)
    if (!grid.Cells(0, r).startsWith(u"TOTLINE")) last = GetSemicolonField(grid.Cells(5, r), 2);
  EXPECT_TRUE(stopped(last)) << last.toStdString();
}


// Lines of +900T, +900T, -900T and -900T: the running balance passes the range's end and comes
// back. The account detail's rows and the drill-down list show each balance inside the range
// true, the one past it at the range's end.
TEST_F(ReportTableMakeTest, RunningBalancesThatPassTheRangeAndComeBackAreTrue) {
  constexpr int64_t kHuge = 900'000'000'000'000;
  const char* dates[] = {"2024/03/21", "2024/03/22", "2024/03/23", "2024/03/24"};
  const int64_t amounts[] = {kHuge, kHuge, -kHuge, -kHuge};
  for (int i = 0; i < 4; ++i)
    Store(Line(QString::fromLatin1(dates[i]), QStringLiteral("1A000001"),
               QString::fromLatin1(amounts[i] > 0 ? "6A000001" : "7A000001"), amounts[i]));
  form_->ViewerMake(false);
  // Before the four lines the account holds its opening 1,000 + 100,000 + 300,000 - 1,200 -
  // 5,000 + 200.
  const Currency before = Currency::FromInt(395000), huge = Currency::FromInt(kHuge);
  const std::vector<Currency> expected = {(before + huge).Within(), Currency::FromRaw(INT64_MAX), (before + huge).Within(),
                                          before};
  work_.KeyList = QStringList{Key("1A000001", "普通預金")};
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の明細　報告書")));
  std::vector<Currency> detail;
  for (const Row& r : RowsOf("1A000001"))
    if (r.date.left(10) >= u"2024/03/21" && r.date.left(10) <= u"2024/03/24") detail.push_back(r.carry);
  EXPECT_EQ(detail, expected);
  TFileGrid grid;
  grid.SetRowCount(1);
  const TObjRec obj{".31A000001", ParseDate(request_.Date1), ParseDate(request_.Date2) + 1, "1A000001", duDaily};
  const int rows = module_->ActualRead(nullptr, request_, work_, rtPop, &grid, obj, 0);
  QStringList listed, texts;
  for (int r = 1; r <= rows; ++r)
    if (grid.Cells(1, r) >= u"2024/03/21" && grid.Cells(1, r) <= u"2024/03/24") listed << GetSemicolonField(grid.Cells(5, r), 2);
  for (const Currency& c : expected) texts << nk::CurrencyText(c);
  EXPECT_EQ(listed, texts);
}

// Dollar lines of +900T, +900T, -900T and -900T on one day (at 1 yen to the dollar, so that each
// fits in yen) leave ドル預金 at what it held: the account detail's revaluation rows and balances
// are those of the account without the lines.
TEST_F(ReportTableMakeTest, AForeignBalanceThatPassesTheRangeAndComesBackIsRevaluedAsItStands) {
  constexpr int64_t kHuge = 900'000'000'000'000;
  form_->PutMRate("US", "2024/03/05", 1);
  form_->PutMRate("US", "2024/03/10", 160);
  MRateCacheClear();
  const auto detail = [this] {
    form_->ViewerMake(false);
    work_.KeyList = QStringList{Key("1A000002", "ドル預金")};
    QStringList rows;
    request_.Order1 = 1;  // in the base currency
    const bool made = Make(QStringLiteral("アカウント(口座)の明細　報告書"));
    request_.Order1 = 0;
    if (!made) return QStringList{QStringLiteral("(no report)")};
    for (const Row& r : RowsOf("1A000002"))
      if (r.actNo.startsWith(u"SYS") || r.actNo.startsWith(u"TOT") || r.date.left(10) > u"2024/03/05")
        rows << r.actNo + u' ' + r.date + u' ' + nk::CurrencyText(r.value) + u' ' + nk::CurrencyText(r.carry);
    return rows;
  };
  const QStringList plain = detail();
  for (const int64_t amount : {kHuge, kHuge, -kHuge, -kHuge})
    Store(Line(QStringLiteral("2024/03/05"), QStringLiteral("1A000002"), QString::fromLatin1(amount > 0 ? "6A000001" : "7A000001"),
               amount));
  const QStringList withLines = detail();
  EXPECT_TRUE(plain.join(u'|').contains(u"SYSLINE3")) << plain.join(u'\n').toStdString();
  // The totals of the period hold the four lines themselves; the rows before them agree.
  const auto valued = [](const QStringList& rows) {
    QStringList out;
    for (const QString& r : rows)
      if (!r.startsWith(u"TOT")) out << r;
    return out;
  };
  EXPECT_EQ(valued(withLines).join(u'\n').toStdString(), valued(plain).join(u'\n').toStdString());
}

// A dollar balance of 10,000,000,000,050.25 whose rate goes 1 → 91 → 1 → 91 in the period: its
// revaluations are +900 trillion, -900 trillion, +900 trillion (each value within the range).
// The account totals' valuation figure is their true sum, about 900 trillion, never a gain
// stopped at the range's end and taken down from there (about 22 trillion).
TEST_F(ReportTableMakeTest, ValuationsThatPassTheRangeAndComeBackAreTrue) {
  constexpr int64_t kDollars = 10'000'000'000'000;
  Store(Line(QStringLiteral("2024/02/20"), QStringLiteral("1A000002"), QStringLiteral("6A000001"), kDollars));
  form_->PutMRate("US", "2024/02/29", 1);
  form_->PutMRate("US", "2024/03/11", 91);
  form_->PutMRate("US", "2024/03/12", 1);
  form_->PutMRate("US", "2024/03/13", 91);
  form_->ViewerMake(false);
  MRateCacheClear();
  const Currency held = (Currency::FromDouble(50.25) + Currency::FromInt(kDollars)).Within();
  const Currency opening = ToBaseValue("US", "2024/02/29", held), closing = ToBaseValue("US", "2024/03/31", held);
  const nk::WideSum valuation = closing - opening;
  ASSERT_GT(valuation, Currency::FromInt(900'000'000'000'000)) << "each revaluation is past 900 trillion";
  work_.KeyList = QStringList{Key("1A000002", "ドル預金")};
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の合計　報告書")));
  QString line;
  for (const QString& l : work_.KeyList)
    if (l.mid(2, 8) == u"1A000002" && GetTabField(l, 4) == u"00") line = l;
  ASSERT_FALSE(line.isEmpty()) << work_.KeyList.join(" / ").toStdString();
  EXPECT_EQ(Amount(line, 6), opening) << line.toStdString();
  EXPECT_EQ(Amount(line, 9), valuation) << line.toStdString();
  EXPECT_EQ(Amount(line, 10), closing) << line.toStdString();
}

// Two expense lines of 900,000,000,000,000 out of the account: the outgoing totals stop at the
// negative end, and a report that shows them with the sign turned round shows the positive end,
// never the negative end left unturned.
TEST_F(ReportTableMakeTest, StoppedNegativeTotalsTurnToThePositiveEnd) {
  constexpr int64_t kHuge = 900'000'000'000'000;
  for (const char* date : {"2024/03/02", "2024/03/03"})
    Store(Line(QString::fromLatin1(date), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -kHuge));
  form_->ViewerMake(false);
  const auto positiveEnd = [](const QString& text) {
    return !text.trimmed().startsWith(u'-') && ParseFloat(text) >= static_cast<long double>(kHuge);
  };
  struct Case {
    const char* report;
    const char* key;    // the report's key line
    const char* code;   // field 1 of the line checked
    int field;          // its amount field
  };
  for (const Case& c : {Case{"アカウント(口座)の合計　報告書", "1A000001", "1A000001", 8},
                        Case{"キャッシュフロー　報告書", "7A000001", "T29S700001", 4},
                        Case{"キャッシュフロー　報告書", "7A000001", "T19S700000", 4}}) {
    SCOPED_TRACE(std::string(c.report) + " " + c.code);
    work_.KeyList = QStringList{Key(QString::fromLatin1(c.key), QStringLiteral("名前"))};
    ASSERT_TRUE(Make(QString::fromUtf8(c.report)));
    QString line;
    for (const QString& l : work_.KeyList)
      if (GetTabField(l, 1).endsWith(QLatin1String(c.code))) line = l;
    ASSERT_FALSE(line.isEmpty()) << work_.KeyList.join(" / ").toStdString();
    EXPECT_TRUE(positiveEnd(GetTabField(line, c.field))) << c.field << ": " << line.toStdString();
  }
}
}  // namespace
}  // namespace nktest
