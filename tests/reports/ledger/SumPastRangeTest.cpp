// A report whose sums pass what an amount holds tells the user so once, over its window, with the
// viewers' message, when it is reached as a request reaches it (the dispatcher's data step, then
// the window): an account report, a budget comparison and a period comparison over two journal
// lines of 900,000,000,000,000 each. The same reports over the fixture's small lines tell nothing.
#include <QDialog>
#include <QtTest/QTest>

#include "common/UserInput.h"
#include "data/AmountRange.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLayout.h"
#include "reports/ledger/LedgerReports.h"
#include "shell/PrnMenuRules.h"
#include "controls/ProgBar.h"
#include "tests/reports/ledger/LedgerFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

struct Case {
  const char* what;
  const char* name;
  const char* layout;
  bool accounts;  // the key list of the accounts, else of the categories
  const char *date1, *date2, *sdate1, *sdate2;
  bool huge;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
const Case kCases[] = {
    {"AccountTotalsPast", "アカウント(口座)の合計　報告書", "REPORT01", true, "2024/03/01", "2024/03/31", "", "", true},
    {"AccountTotalsSmall", "アカウント(口座)の合計　報告書", "REPORT01", true, "2024/03/01", "2024/03/31", "", "", false},
    {"BudgetActualPast", "予算・実績対比", "REPORT07", false, "2024/03", "2024/03", "", "", true},
    {"BudgetActualSmall", "予算・実績対比", "REPORT07", false, "2024/03", "2024/03", "", "", false},
    {"PeriodComparePast", "期間比較表", "REPORT09", false, "2024/03/01", "2024/03/31", "2024/02/01", "2024/02/29", true},
    {"PeriodCompareSmall", "期間比較表", "REPORT09", false, "2024/03/01", "2024/03/31", "2024/02/01", "2024/02/29", false},
};

class LedgerSumPastRangeTest : public LedgerReportTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    StartReportLibrary();
    LedgerReportTest::SetUp();
    nk::SetProgBarWindowless(true);
    request_.CatLevel = 3;
    request_.SelectGroup.clear();
    ReportCharWidth = 7;
    BaseMTypeDecimals = 0;
    ResetReportUnits();
    RegisterDataModuleCalls();
    RegisterLedgerReports();
    host = new QDialog;
    host->setGeometry(0, 0, 1920, 1080);
    scope = std::make_unique<ViewPopScope>(host, request_, work_);
  }
  void TearDown() override {
    ResetReportUnits();
    scope.reset();
    delete host;
    LedgerReportTest::TearDown();
  }
  // The request as the report menu makes it: every account or category checked.
  void Request(const Case& c) {
    nk::PrnChoices p;
    p.name = QString::fromUtf8(c.name);
    p.date1 = QString::fromLatin1(c.date1);
    p.date2 = QString::fromLatin1(c.date2);
    p.sdate1 = QString::fromLatin1(c.sdate1);
    p.sdate2 = QString::fromLatin1(c.sdate2);
    QStringList& rows = c.accounts ? p.accRows : p.catRows;
    const TStringListEs* list = c.accounts ? AccountList : CategoryList;
    for (const QString& row : list->Lines())
      if (row.size() > 3 && row.at(1) != u'0' && row.at(3) != u'N') rows << row;
    (c.accounts ? p.accStates : p.catStates).assign(std::size_t(rows.size()), 1);
    (c.accounts ? p.accShown : p.catShown) = true;
    nk::PrnReportDates(p, request_.Date1, request_.Date2);
    request_.SDate1 = p.sdate1;
    request_.SDate2 = p.sdate2;
    work_.KeyList.clear();
    for (const QStringList& k : nk::PrnKeyList(p)) work_.KeyList << k.value(0) + u'\t' + k.value(1) + u'\t' + k.value(2);
    request_.SetTitle(p.name);
    ReportLayout.RequestTitle = request_.Title;
    ReportLayout.LayoutID = QString::fromLatin1(c.layout);
    SetLayoutDefaults();
    LoadLayout(true);
  }
  QDialog* host = nullptr;
  std::unique_ptr<ViewPopScope> scope;
};

int TimesTold(const ScopedMessageResponder& messages) {
  return int(messages.Texts().count(nk::SumBeyondRangeMessage()));
}

TEST_P(LedgerSumPastRangeTest, AStoppedSumIsToldOnceOverTheWindowAndNoneOtherwise) {
  const Case& c = GetParam();
  Book(QStringLiteral("2024/02/10"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 9000);
  const int64_t amount = c.huge ? 900'000'000'000'000 : 12000;
  Book(QStringLiteral("2024/03/01"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), amount);
  Book(QStringLiteral("2024/03/02"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), amount);
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  Request(c);
  const std::optional<nk::ReportKind> kind = nk::KindOfTitle(request_.Title);
  ASSERT_TRUE(kind);
  ScopedMessageResponder messages;
  bool toldOverWindow = false;
  const bool ran = RunOnModal([&] { RunReportWindow(*kind, request_, work_); }, {[&](QWidget* w) {
                                EXPECT_TRUE(w->isVisible());
                                if (c.huge) toldOverWindow = QTest::qWaitFor([&] { return TimesTold(messages) > 0; }, 10000);
                                UserKey(w, Qt::Key_Escape);
                              }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(toldOverWindow, c.huge);
  EXPECT_EQ(TimesTold(messages), c.huge ? 1 : 0) << messages.Texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports, LedgerSumPastRangeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace nktest
