// An account's balance when lines of it lie before its start date (as a loan's borrowing and
// repayments can): the bank starts on 2023/12/10 with 850,000, and its November salary and rent
// (280,000 and -85,000) lie before that. Every view, the register's carried balance and today's
// status read one balance for one day, the lines before the start counted, after a rebuild of
// the viewer table as after the lines' own postings.
#include "BaseViewFixture.h"

#include "common/TestSupport.h"
#include "data/CatalogueCodes.h"
#include "viewers/AccCarries.h"
#include "viewers/TrueEntries.h"
#include "viewers/ViewerEntries.h"
#include "viewers/ViewerMatrices.h"

namespace {

using nktest::ParsedDate;

constexpr int64_t kOpening = 850000, kMonth = 280000 - 85000;

class BalanceBeforeStartTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    const int bank = AccountList->IndexOfKey(QStringLiteral("1A000002"));
    QString row = AccountList->Strings(bank);
    AccountList->Put(bank, row.replace(QStringLiteral("2023/04/01"), QStringLiteral("2023/12/10")));
  }
  // The bank's balance at the end of Day as the money viewer shows it in Unit.
  Currency ViewBalance(TDispUnit Unit, const char* Day) {
    DispUnit = Unit;
    ViewDate = ParsedDate(Day);
    frame->FrameInit();
    const TDateTime day = ParsedDate(Day);
    int col = 1;
    while (col < ColSize && !(day < ColDates[std::size_t(col)])) ++col;
    return GetAccViewValue(AccountList->IndexOfKey(QStringLiteral("1A000002")), col);
  }
  // The balance carried into Day, as the register and the account reports read it.
  Currency Carried(const char* Day, const char* PeriodEnd) {
    TDateTime start = 0;
    QString label;
    form->ActualTable->Open(1);
    form->ViewerTable->Open(1);
    const Currency c = form->GetAccCarry(QStringLiteral("1A000002"), start, ParsedDate(Day), ParsedDate(PeriodEnd), label, QString());
    form->ViewerTable->Close();
    form->ActualTable->Close();
    return c;
  }
  Currency Status(const char* Day) {
    form->ActualTable->Open(1);
    form->ViewerTable->Open(1);
    const Currency c = nk::AccCarriesAt(*form, ParsedDate(Day)).value(QStringLiteral("1A000002"));
    form->ViewerTable->Close();
    form->ActualTable->Close();
    return c;
  }
  // The carry into Month worked again from the table's month entries, as a balance whose stored
  // carry lies at the range's end is read.
  Currency CarryReadTrue(const char* Month) {
    form->ActualTable->Open(1);
    form->ViewerTable->Open(1);
    const TViewSum c = nk::viewer::TrueEntries(*form).Of('A', ParsedDate(Month), QStringLiteral("1A000002"), Currency::FromRaw(INT64_MAX));
    form->ViewerTable->Close();
    form->ActualTable->Close();
    return c.Lost ? Currency::FromRaw(INT64_MAX) : c.Sum.Within(nk::viewer::gSumSaturated);
  }
  void ExpectOneBalance(const char* how) {
    struct Case {
      const char* where;
      std::function<Currency()> read;
      int64_t expected;
    } cases[] = {
        // Before the start: the November lines alone.
        {"month view, 2023/11/30", [&] { return ViewBalance(duMonthly, "2023/11/30"); }, kMonth},
        {"status, into 2023/12/01", [&] { return Status("2023/12/01"); }, kMonth},
        // Between the first of the month and the start, and on the start.
        {"month view, 2023/12/09", [&] { return ViewBalance(duMonthly, "2023/12/09"); }, kMonth},
        {"month view, 2023/12/10", [&] { return ViewBalance(duMonthly, "2023/12/10"); }, kMonth + kOpening},
        {"register, into 2023/12/15", [&] { return Carried("2023/12/15", "2023/12/16"); }, kMonth + kOpening},
        {"status, into 2023/12/15", [&] { return Status("2023/12/15"); }, kMonth + kOpening},
        // The end of December in every unit that shows it, and carried into January.
        {"month view, 2023/12/31", [&] { return ViewBalance(duMonthly, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"week view, 2023/12/31", [&] { return ViewBalance(duWeekly, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"months of the year, 2023/12", [&] { return ViewBalance(duYearly, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"quarters, 2023/10-12", [&] { return ViewBalance(duQuarter, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"half years, 2023/07-12", [&] { return ViewBalance(duHalfYear, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"register, into 2024/01/01", [&] { return Carried("2024/01/01", "2024/02/01"); }, 2 * kMonth + kOpening},
        {"status, into 2024/01/01", [&] { return Status("2024/01/01"); }, 2 * kMonth + kOpening},
        {"carry read true, into 2023/12/01", [&] { return CarryReadTrue("2023/12/01"); }, kMonth},
        {"carry read true, into 2024/01/01", [&] { return CarryReadTrue("2024/01/01"); }, 2 * kMonth + kOpening},
        {"register, into 2024/01/20", [&] { return Carried("2024/01/20", "2024/02/01"); }, 2 * kMonth + kOpening},
        {"month view, 2024/01/31", [&] { return ViewBalance(duMonthly, "2024/01/31"); }, 3 * kMonth + kOpening},
        {"register, into 2024/02/01", [&] { return Carried("2024/02/01", "2024/03/01"); }, 3 * kMonth + kOpening},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(), Currency::FromInt(c.expected)) << how << ": " << c.where;
  }
};

TEST_F(BalanceBeforeStartTest, EveryViewReadsOneBalanceAfterARebuild) {
  nktest::ScopedMessageResponder answers(mrOk);
  form->ViewerMake(false);
  ExpectOneBalance("rebuilt");
}

// The same lines posted one by one after the start date was set, as a store posts them.
TEST_F(BalanceBeforeStartTest, EveryViewReadsOneBalanceAfterTheLinesWerePosted) {
  nktest::ScopedMessageResponder answers(mrOk);
  TActualTable& a = *form->ActualTable;
  form->ViewerTable->CreateTable();
  form->ViewerTable->Open(1);
  for (int i = 0; i < AccountList->Count(); ++i)
    if (IsLeafAccRow(AccountList->Strings(i))) {
      form->PutViewerAccValue(emAdd, AccountList->Strings(i));
      form->PutViewerAccCarry(emAdd, AccountList->Strings(i));
    }
  a.Open(1);
  for (bool more = a.First(); more; more = a.Next()) {
    TActData line;
    form->ActualDataGet(line, true, false);
    form->ActualViewerUpdate(emAdd, line);
  }
  a.Close();
  form->ViewerTable->Close();
  ExpectOneBalance("posted");
}

}  // namespace
