// The account wizard's rules as pure functions: the kind buttons by caller tag, the page
// sequence by kind, when the currency may change, the currency a tag brings, the cash-flow list
// and the day list of the card page.
#include <gtest/gtest.h>

#include "entry/AccountInfo.h"
#include "entry/AccountKinds.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {
namespace {

// The expected lists are compared as whole QStringLists, so the order of the codes counts as well
// as their presence. The flag invest decides only whether "1I" is offered to "Viewer" while
// adding: with false, nine of the ten kinds remain. "Actual" gets no "1I" even with the flag true,
// and under emRep the flag false still leaves all ten enabled.
TEST(AccountRulesTest, KindButtonsFollowTheCallerTag) {
  struct Case {
    const char* tag;
    TEditMode mode;
    bool invest;
    QStringList enabled;
    QString checked;
    bool skip;
  };
  const QStringList all = {"11", "12", "13", "19", "1F", "1I", "21", "22", "29", "2F"};
  const Case cases[] = {
      {"Viewer", emAdd, true, all, "", false},
      {"Viewer", emAdd, false, {"11", "12", "13", "19", "1F", "21", "22", "29", "2F"}, "", false},
      {"Actual", emAdd, true, {"11", "12", "13", "19", "21", "29"}, "", false},
      {"Moving-DownLoad:US", emAdd, true, {"11", "12", "13", "19", "21", "29"}, "", false},
      {"Trading", emAdd, true, {"13"}, "13", false},
      {"EdyLoad", emAdd, true, {"19"}, "19", true},
      {"Viewer", emRep, false, all, "", false},
  };
  for (const Case& c : cases) {
    // A single enabled kind comes back already checked, but that alone does not skip the menu:
    // "Trading" checks "13" and still shows it, while "EdyLoad" checks "19" and skips it.
    const nk::KindButtonState s = nk::KindButtonsFor(QString::fromLatin1(c.tag), c.mode, c.invest);
    EXPECT_EQ(s.enabled, c.enabled) << c.tag;
    EXPECT_EQ(s.checked, c.checked) << c.tag;
    EXPECT_EQ(s.skipMenu, c.skip) << c.tag;
  }
}

// Next from the name page to the confirmation page, and Back all the way to the menu.
TEST(AccountRulesTest, PagesFollowTheKind) {
  struct Case {
    const char* kind;
    std::vector<nk::AccPage> forward;  // from Base1 to the confirmation page
  };
  const Case cases[] = {
      {"11", {nk::AccPage::Base1, nk::AccPage::Base2, nk::AccPage::Disp}},
      {"19", {nk::AccPage::Base1, nk::AccPage::Base2, nk::AccPage::Disp}},
      {"29", {nk::AccPage::Base1, nk::AccPage::Base2, nk::AccPage::Disp}},
      {"12", {nk::AccPage::Base1, nk::AccPage::Base2, nk::AccPage::Bank, nk::AccPage::DispBank}},
      {"13", {nk::AccPage::Base1, nk::AccPage::Base2, nk::AccPage::Inve, nk::AccPage::DispInve}},
      {"21", {nk::AccPage::Base1, nk::AccPage::Base2, nk::AccPage::Card, nk::AccPage::DispCard}},
      {"22", {nk::AccPage::Base1, nk::AccPage::Base2, nk::AccPage::Loan1, nk::AccPage::Loan2, nk::AccPage::Loan3, nk::AccPage::Loan4,
              nk::AccPage::DispLoan}},
      {"1F", {nk::AccPage::Base1, nk::AccPage::Disp}},
      {"1I", {nk::AccPage::Base1, nk::AccPage::Disp}},
      {"2F", {nk::AccPage::Base1, nk::AccPage::Disp}},
  };
  for (const Case& c : cases) {
    const QString kind = QString::fromLatin1(c.kind);
    // The walk is seeded with Base1 and asks for the next page until a confirmation page is
    // reached. For "1F" one step gives Base1, Disp. A page sequence that never reaches a
    // confirmation page would keep this loop running instead of failing an expectation.
    std::vector<nk::AccPage> forward{c.forward.front()};
    while (!nk::IsConfirmPage(forward.back())) forward.push_back(nk::NextAccPage(kind, forward.back()));
    EXPECT_EQ(forward, c.forward) << c.kind;
    EXPECT_EQ(nk::ConfirmPageOf(kind), c.forward.back()) << c.kind;
    // The way back starts at the confirmation page and must end at Menu, which is the loop's only
    // exit.
    std::vector<nk::AccPage> back{c.forward.back()};
    while (back.back() != nk::AccPage::Menu) back.push_back(nk::PrevAccPage(kind, back.back()));
    // Menu is dropped because the forward lists begin at Base1. For "1F" the walk Disp, Base1,
    // Menu becomes Disp, Base1, which read in reverse equals the forward list.
    back.pop_back();
    EXPECT_EQ(std::vector<nk::AccPage>(back.rbegin(), back.rend()), c.forward) << c.kind;
  }
}

TEST(AccountRulesTest, TermsEditableRules) {
  struct Case {
    const char* kind;
    TEditMode mode;
    // Zero stands for an account without lines. The 45000 in the table is just some nonzero date.
    TDateTime firstLine;
    // The count matters for kind "11" only: with a count of 1 and no lines, "11" is locked under
    // emRep while "12" stays editable.
    int cashAccounts;
    bool editable;
  };
  const Case cases[] = {
      {"11", emAdd, 0, 1, true},     // adding: always
      {"11", emRep, 0, 1, false},    // the only cash account keeps its currency
      {"11", emRep, 0, 2, true},     // two cash accounts without lines: may change
      {"11", emRep, 45000, 2, false},  // lines lock it
      {"12", emRep, 0, 1, true},
      {"12", emRep, 45000, 1, false},
      {"22", emAdd, 0, 1, true},     // a loan only while adding
      {"22", emRep, 0, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::IsTermsEditable(QString::fromLatin1(c.kind), c.mode, c.firstLine, c.cashAccounts), c.editable)
        << c.kind << " mode " << int(c.mode) << " lines " << c.firstLine << " cash " << c.cashAccounts;
}

// The currency is whatever follows the colon. The second argument is the fallback, used when there
// is no colon or nothing after it, so "Moving-DownLoad:" gives "JP".
TEST(AccountRulesTest, ImportTagsBringTheirCurrency) {
  EXPECT_EQ(nk::CurrencyForTag("Moving-DownLoad:US", "JP"), "US");
  EXPECT_EQ(nk::CurrencyForTag("Moving-ActImport:EU", "JP"), "EU");
  EXPECT_EQ(nk::CurrencyForTag("Moving-EdyLoad:JP", "JP"), "JP");
  EXPECT_EQ(nk::CurrencyForTag("Moving-DownLoad:", "JP"), "JP");
  EXPECT_EQ(nk::CurrencyForTag("Moving-Actual", "JP"), "JP");
  EXPECT_EQ(nk::CurrencyForTag("Viewer", "JP"), "JP");
}

// Removing an entry takes exactly one semicolon with it, wherever the entry stands, so no leading,
// trailing or doubled separator is left behind. A code that is not listed leaves the text
// unchanged.
TEST(AccountRulesTest, CashFlowListKeepsOneSeparator) {
  struct Case {
    const char* list;
    const char* code;
    const char* removed;
  };
  const Case cases[] = {
      {"1A000001", "1A000001", ""},                                   // the only entry
      {"1A000001;1A000003", "1A000001", "1A000003"},                 // the first of two
      {"1A000001;1A000003", "1A000003", "1A000001"},                 // the last of two
      {"1A000001;1A000003;1A000009", "1A000003", "1A000001;1A000009"},
      {"1A000001;1A000003", "1A000002", "1A000001;1A000003"},        // not listed
  };
  for (const Case& c : cases) EXPECT_EQ(nk::RemoveCashAcc(c.list, c.code), QString::fromLatin1(c.removed)) << c.list;
  EXPECT_EQ(nk::AddCashAcc("", "1A000001"), "1A000001");
  EXPECT_EQ(nk::AddCashAcc("1A000001", "1A000004"), "1A000001;1A000004");
  // Adding a code that is already listed must not duplicate it.
  EXPECT_EQ(nk::AddCashAcc("1A000001;1A000004", "1A000004"), "1A000001;1A000004");
}

// The list's texts use full-width digits, and the month-end entry is held as the number 31. Zero
// means no day chosen and maps to the empty text in both directions.
TEST(AccountRulesTest, DayListNumbers) {
  EXPECT_EQ(nk::DayListNumber("１日"), 1);
  EXPECT_EQ(nk::DayListNumber("２５日"), 25);
  EXPECT_EQ(nk::DayListNumber("末 日"), 31);
  EXPECT_EQ(nk::DayListNumber(""), 0);
  EXPECT_EQ(nk::DayListText(31), "末 日");
  EXPECT_EQ(nk::DayListText(10), "１０日");
  EXPECT_EQ(nk::DayListText(0), "");
  // A number past 31 gives an empty text, just like 0.
  EXPECT_EQ(nk::DayListText(32), "");
}

TEST(AccountRulesTest, DetailRowsReadDamagedFieldsAsEmpty) {
  // The row is split at tabs: 45 lands in the closing day and is out of range, x lands in the pay
  // day and is no number. Both read as 0, and the holiday type after them still reads 2, so a
  // damaged field does not disturb its neighbours.
  const nk::CardInfo card = nk::CardInfoFromRow("発行元\t\t1,000\t45\tx\t2");
  EXPECT_EQ(card.closingDay, 0);
  EXPECT_EQ(card.payDay, 0);
  EXPECT_EQ(card.holidayType, 2);
  // An empty row, as for an account without stored details, yields zero and empty fields.
  const nk::DepositInfo bank = nk::DepositInfoFromRow("");
  EXPECT_EQ(bank.accountType, 0);
  EXPECT_EQ(bank.bankName, "");
}

}  // namespace
}  // namespace nktest
