// Figures of the data module over accounts and lines of 900,000,000,000,000 each, whose sums pass
// what an amount holds: a calculation account's opening value, its register and drill-down list,
// an account's drill-down totals, and the automatic budget's yearly average. Each figure has its
// true sign: a sum past the range stops at its end, and an average that fits is exact.
#include "tests/data/JournalReadHelpers.h"

#include <functional>

#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

constexpr int64_t k900T = 900'000'000'000'000;

class SumPastRangeTest : public ReadingTest<JournalTest> {
 public:
  using JournalTest::form_;
  using JournalTest::Line;
  using JournalTest::Store;
  using ReadingTest<JournalTest>::Read;

 protected:
  void SetUp() override {
    ReadingTest<JournalTest>::SetUp();
    StartMonthOfYear = 1;
  }
  // Opening value of the account-list row of Code, as the account dialog stores it.

 public:
  static void SetOpening(const QString& Code, const QString& Value) {
    const int i = AccountList->IndexOfKey(Code);
    ASSERT_GE(i, 0) << Code.toStdString();
    QStringList fields = AccountList->Strings(i).split(u'\t');
    while (fields.size() < 7) fields << QString();
    fields[6] = Value;
    AccountList->Put(i, fields.join(u'\t'));
  }
  // Start date of the account-list row of Code.
  static void SetStart(const QString& Code, const QString& Date) {
    const int i = AccountList->IndexOfKey(Code);
    ASSERT_GE(i, 0) << Code.toStdString();
    QStringList fields = AccountList->Strings(i).split(u'\t');
    while (fields.size() < 7) fields << QString();
    fields[5] = Date;
    AccountList->Put(i, fields.join(u'\t'));
  }
  // Lines of +900T on 2020/02/11 and 12, -900T on 13 and 14 in 普通預金, which carries 1,000.
  void PastTheEndAndBack() {
    Store(Line("2020/02/11", "1A000001", "6A000001", k900T));
    Store(Line("2020/02/12", "1A000001", "6A000001", k900T));
    Store(Line("2020/02/13", "1A000001", "7A000001", -k900T));
    Store(Line("2020/02/14", "1A000001", "7A000001", -k900T));
    form_->ViewerMake(false);
  }
  // Cell Col of the row of the line dated Date.
  QString BalancesOn(const char* Date, int Col) {
    for (int r = 0; r < grid_.RowCount(); ++r)
      if (grid_.Cells(1, r) == QLatin1String(Date)) return grid_.Cells(Col, r);
    return QStringLiteral("(no line on %1)").arg(QLatin1String(Date));
  }
  // The row of the grid whose first cell is Mark, its cells joined by "|".
  QString RowOf(const QString& Mark) {
    for (int r = 0; r < grid_.RowCount(); ++r)
      if (grid_.Cells(0, r) == Mark) return RowCells(r).join(u'|');
    return QStringLiteral("(no %1 row)").arg(Mark);
  }
};

const QString kMax = nk::CurrencyText(Currency::FromRaw(INT64_MAX));
const QString kMin = nk::CurrencyText(Currency::FromRaw(INT64_MIN));

struct Case {
  const char* what;
  std::function<QString(SumPastRangeTest&)> figure;  // the figure as the window gets it
  std::function<QString()> expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// 純資産 (普通預金 and カード) over two opening values of 900T: its opening value, the carried
// balance of its register and of its drill-down list.
const TDateTime kFeb = nk::EncodeDate(2020, 2, 1), kMar = nk::EncodeDate(2020, 3, 1);
void TwoOpenings() {
  SumPastRangeTest::SetOpening(QStringLiteral("1A000001"), QStringLiteral("900000000000000"));
  SumPastRangeTest::SetOpening(QStringLiteral("2A000007"), QStringLiteral("900000000000000"));
}

// 純資産 over three members opening at +900T, +900T and -900T (普通預金, カード, 住宅ローン):
// the sum passes the range's end and comes back to 900T. Start is their start date.
const QString kThreeMembers = QStringLiteral("1A000001;2A000007;2A000008");
void MembersOfBothSigns(const char* Start) {
  SumPastRangeTest::SetOpening(QStringLiteral("1A000001"), QStringLiteral("900000000000000"));
  SumPastRangeTest::SetOpening(QStringLiteral("2A000007"), QStringLiteral("900000000000000"));
  SumPastRangeTest::SetOpening(QStringLiteral("2A000008"), QStringLiteral("-900000000000000"));
  for (const char* code : {"1A000001", "2A000007", "2A000008"})
    SumPastRangeTest::SetStart(QLatin1String(code), QLatin1String(Start));
}

const Case kCases[] = {
    {"MembersOfBothSignsRegisterCarry",
     [](SumPastRangeTest& t) {
       MembersOfBothSigns("2020/01/01");
       t.form_->ViewerMake(false);
       t.Read(rtAct, ".24A100001", kThreeMembers, kFeb, kMar);
       return t.RowOf(QStringLiteral("SYSLINE1")).section(u'|', 6, 6);
     },
     [] { return QStringLiteral("900000000000000;900000000000000"); }},
    {"MembersOfBothSignsDrillDownCarry",
     [](SumPastRangeTest& t) {
       MembersOfBothSigns("2020/01/01");
       t.form_->ViewerMake(false);
       t.Read(rtPop, ".24A100001", kThreeMembers, kFeb, kMar);
       return t.RowOf(QStringLiteral("SYSLINE1")).section(u'|', 5, 5);
     },
     [] { return QStringLiteral("900000000000000;900000000000000"); }},
    // The members open inside the month: the register's opening line holds their sum.
    {"MembersOfBothSignsOpeningInTheMonth",
     [](SumPastRangeTest& t) {
       MembersOfBothSigns("2020/02/05");
       t.form_->ViewerMake(false);
       t.Read(rtAct, ".24A100001", kThreeMembers, kFeb, kMar);
       const QString row = t.RowOf(QStringLiteral("SYSLINE1"));
       return row.section(u'|', 4, 4) + u'|' + row.section(u'|', 6, 6);
     },
     [] { return QStringLiteral("900000000000000;0|900000000000000;900000000000000"); }},
    // Income lines of +900T, +900T and -900T: 入金の合計 is their sum; a card's refund the same
    // on 出金の合計.
    {"DrillDownTotalsBackInsideTheRange",
     [](SumPastRangeTest& t) {
       for (const char* day : {"2020/02/10", "2020/02/11"})
         t.Store(SumPastRangeTest::Line(QLatin1String(day), "1A000001", "6A000001", k900T));
       t.Store(SumPastRangeTest::Line("2020/02/12", "1A000001", "6A000001", -k900T));
       t.form_->ViewerMake(false);
       t.Read(rtPop, ".31A000001", "1A000001", kFeb, kMar);
       return t.RowOf(QStringLiteral("TOTLINE1")).section(u'|', 4, 5);
     },
     [] { return QStringLiteral("900000000000000|0"); }},
    {"CardDrillDownTotalsBackInsideTheRange",
     [](SumPastRangeTest& t) {
       for (const char* day : {"2020/02/10", "2020/02/11"})
         t.Store(SumPastRangeTest::Line(QLatin1String(day), "2A000007", "7A000001", -k900T));
       t.Store(SumPastRangeTest::Line("2020/02/12", "2A000007", "7A000001", k900T));
       t.form_->ViewerMake(false);
       t.Read(rtPop, ".32A000007", "2A000007", kFeb, kMar);
       return t.RowOf(QStringLiteral("TOTLINE1")).section(u'|', 4, 5);
     },
     [] { return QStringLiteral("0|900000000000000"); }},
    {"CalcAccountOpeningValue",
     [](SumPastRangeTest&) {
       TwoOpenings();
       const QString row = AccountList->Strings(AccountList->IndexOfKey(QStringLiteral("4A100001")));
       return nk::CurrencyText(GetAccStartValue(row, nk::EncodeDate(2024, 1, 1)));
     },
     [] { return kMax; }},
    {"CalcAccountRegisterCarry",
     [](SumPastRangeTest& t) {
       TwoOpenings();
       t.form_->ViewerMake(false);
       t.Read(rtAct, ".24A100001", "1A000001;2A000007", kFeb, kMar);
       return t.RowOf(QStringLiteral("SYSLINE1")).section(u'|', 6, 6);
     },
     [] { return kMax + u';' + kMax; }},
    {"CalcAccountDrillDownCarry",
     [](SumPastRangeTest& t) {
       TwoOpenings();
       t.form_->ViewerMake(false);
       t.Read(rtPop, ".24A100001", "1A000001;2A000007", kFeb, kMar);
       return t.RowOf(QStringLiteral("SYSLINE1")).section(u'|', 5, 5);
     },
     [] { return kMax + u';' + kMax; }},
    {"AccountDrillDownTotals",
     [](SumPastRangeTest& t) {
       t.Store(SumPastRangeTest::Line("2020/02/10", "1A000001", "6A000001", k900T));
       t.Store(SumPastRangeTest::Line("2020/02/11", "1A000001", "6A000001", k900T));
       t.Store(SumPastRangeTest::Line("2020/02/12", "1A000001", "7A000001", -k900T));
       t.Store(SumPastRangeTest::Line("2020/02/13", "1A000001", "7A000001", -k900T));
       t.form_->ViewerMake(false);
       t.Read(rtPop, ".31A000001", "1A000001", kFeb, kMar);
       return t.RowOf(QStringLiteral("TOTLINE1")).section(u'|', 4, 5);
     },
     [] { return kMax + u'|' + kMax; }},
    // +900T twice, then -900T twice: the balance passes the range's end and comes back; each
    // balance inside the range is exact (the carried 1,000 at the end), in the register as read
    // and in the drill-down list.
    {"RegisterBalanceBackInsideTheRange",
     [](SumPastRangeTest& t) {
       t.PastTheEndAndBack();
       t.Read(rtAct, ".31A000001", "1A000001", kFeb, kMar);
       return t.BalancesOn("2020/02/12", 6) + u'|' + t.BalancesOn("2020/02/13", 6);
     },
     [] { return QStringLiteral("900000000000000;") + kMax + QStringLiteral("|-900000000000000;900000000001000"); }},
    {"DrillDownBalanceBackInsideTheRange",
     [](SumPastRangeTest& t) {
       t.PastTheEndAndBack();
       t.Read(rtPop, ".31A000001", "1A000001", kFeb, kMar);
       return t.BalancesOn("2020/02/13", 5) + u'|' + t.BalancesOn("2020/02/14", 5);
     },
     [] { return QStringLiteral("-900000000000000;900000000001000|-900000000000000;1000"); }},
    // Three Januaries hold -900T twice: the sum passes the range, the yearly average -600T fits.
    {"BudgetProposalAverage",
     [](SumPastRangeTest& t) {
       t.Store(SumPastRangeTest::Line("2022/01/10", "1A000001", "7A000001", -k900T));
       t.Store(SumPastRangeTest::Line("2023/01/10", "1A000001", "7A000001", -k900T));
       SystemStartDate = nk::EncodeDate(2015, 1, 1);
       TStringListEs cats;
       cats.KeyPos = 3;
       cats.KeyLen = 8;
       cats.Assign(Rows({u"-17H900000|支出", u".27A000001|食費"}));
       std::vector<Currency> v;
       t.form_->BudgetDataMake(cats, nk::EncodeDate(2024, 5, 1), "7A000001", v);
       return v.size() == 24 ? nk::CurrencyText(v[12 + 0]) : QStringLiteral("(no proposal)");
     },
     [] { return QStringLiteral("-600000000000000"); }},
    // Three Januaries of -900T, four lines each: the average itself lies beyond the range.
    {"BudgetProposalBeyond",
     [](SumPastRangeTest& t) {
       for (const char* year : {"2021", "2022", "2023"})
         for (int i = 0; i < 4; ++i)
           t.Store(SumPastRangeTest::Line(QString::fromLatin1(year) + QStringLiteral("/01/1") + QString::number(i), "1A000001", "7A000001",
                                          -k900T));
       SystemStartDate = nk::EncodeDate(2015, 1, 1);
       TStringListEs cats;
       cats.KeyPos = 3;
       cats.KeyLen = 8;
       cats.Assign(Rows({u"-17H900000|支出", u".27A000001|食費"}));
       std::vector<Currency> v;
       t.form_->BudgetDataMake(cats, nk::EncodeDate(2024, 5, 1), "7A000001", v);
       return v.size() == 24 ? nk::CurrencyText(v[12 + 0]) : QStringLiteral("(no proposal)");
     },
     [] { return kMin; }},
};

// ドル預金 in 資産計, valued at 1 yen to the dollar and at 0.5 from 2020/02/20: dollar lines of
// +900T, +900T, -900T and -900T on one day leave the member at its opening 50.25 dollars, so the
// register and its drill-down list show the valuation of 50.25 dollars only, and the same
// balances as without those lines.
TEST_F(SumPastRangeTest, ForeignMemberBackInsideTheRangeIsValuedAsItStands) {
  StoreRate(QStringLiteral("US2020/01/01"), 1);
  StoreRate(QStringLiteral("US2020/02/20"), 0.5);
  form_->ViewerMake(false);
  const auto read = [this](TReadType type) {
    Read(type, ".24A100002", "1A000001;1A000002", kFeb, kMar);
    QStringList figures;
    for (const QString& row : Dump())
      if (row.startsWith(u"SYSLINE")) figures << row.section(u'|', 0, 2) + u'|' + row.section(u'|', 5, 6);
    figures << BalancesOn("2020/02/29", type == rtAct ? 6 : 5);
    return figures;
  };
  Store(Line("2020/02/29", "1A000001", "6A000001", 1));
  const QStringList plainAct = read(rtAct), plainPop = read(rtPop);
  for (int64_t amount : {k900T, k900T, -k900T, -k900T}) {
    TActData l = Line("2020/02/10", "1A000002", amount > 0 ? "6A000001" : "7A000001", amount);
    Store(l);
  }
  form_->ViewerMake(false);
  EXPECT_EQ(read(rtAct), plainAct);
  EXPECT_EQ(read(rtPop), plainPop);
  EXPECT_TRUE(plainPop.join(u'\n').contains(u"【為替評価損】")) << plainPop.join(u'\n').toStdString();
}

class SumPastRangeTable : public SumPastRangeTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SumPastRangeTable, TheFigureHasItsTrueSign) {
  const Case& c = GetParam();
  EXPECT_EQ(c.figure(*this), c.expected()) << Dump().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(DataModule, SumPastRangeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace nktest
