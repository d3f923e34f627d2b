#pragma once
// The account kinds the account wizard offers and the rules of its flow, as pure functions of
// kind x mode x caller tag: which kind buttons are enabled, which page follows which, whether the
// currency (and a loan's terms) may still be chosen, and the cash-flow account list.
//
// Kinds (field 4 of an account row): 11 cash, 12 deposit, 13 investment, 19 other asset,
// 1F asset folder, 1I brand clean-up, 21 card, 22 loan, 29 other liability, 2F liability folder.
#include <QString>
#include <QStringList>

#include <array>

#include "store/TypeDef.h"

namespace nk {

// What the wizard shows for one kind.
struct AccountKindInfo {
  const char* code;          // SType
  const char* button;        // caption of the kind button on the menu page
  char accType;              // '1' asset, '2' liability
  const char* prefix;        // code prefix NewKey extends to 8 characters
  const char* header;        // header of the kind's pages
  const char* nameLabel;     // caption of NameLabel
  const char* dateLabel;     // caption of DateLabel ("" = no date)
  const char* carryLabel;    // caption of CarryLabel ("" = no balance)
  bool cashBox;              // the cash-flow check box is offered
  bool cashDefault;          // ... and starts checked when adding
};

// The ten kinds in the order of the menu page (11, 12, 13, 19, 1F, 1I, 21, 22, 29, 2F).
const std::array<AccountKindInfo, 10>& AccountKinds();
// The kind of a code; null when it is none of the ten.
const AccountKindInfo* FindAccountKind(const QString& sType);
// Kinds with a currency, a start date and an opening balance (all but the folders and 1I).
bool KindHasBalance(const QString& sType);

// The pages of the wizard.
enum class AccPage {
  Menu, Base1, Base2, Bank, Inve, Card, Loan1, Loan2, Loan3, Loan4,
  Disp, DispBank, DispInve, DispCard, DispLoan
};
bool IsConfirmPage(AccPage page);
// The confirmation page of a kind.
AccPage ConfirmPageOf(const QString& sType);
// The page Next leads to from an entry page (Base1 .. Loan4) while adding; the same page for a
// confirmation page (Next stores there).
AccPage NextAccPage(const QString& sType, AccPage page);
// The page Back (while not locked) leads to.
AccPage PrevAccPage(const QString& sType, AccPage page);

// The kind buttons for a caller tag and mode: which are enabled, which one is checked first
// (empty: the cash button), and whether the menu page is skipped at once.
struct KindButtonState {
  QStringList enabled;  // codes of the enabled kind buttons
  QString checked;      // code of the pre-checked button; empty for the default
  bool skipMenu = false;
};
KindButtonState KindButtonsFor(const QString& calledForm, TEditMode mode, bool investExists);
// The ten kinds of the menu page have their pages (false for any other code).
bool KindPagesBuilt(const QString& sType);

// May the currency (and for a loan its terms) be chosen: loans only while adding; other kinds
// while adding or while changing an account without journal lines; a cash account keeps its
// currency unless the list holds more than one cash account.
bool IsTermsEditable(const QString& sType, TEditMode mode, TDateTime actFirstDate, int cashAccountCount);

// The currency of a new account: the code after the colon of a "Moving-ActImport:",
// "Moving-DownLoad:" or "Moving-EdyLoad:" tag, else the base currency.
QString CurrencyForTag(const QString& calledForm, const QString& baseMType);

// The ";"-joined cash-flow list with code appended (unchanged when it is there already).
QString AddCashAcc(const QString& list, const QString& code);
// The list without code and one separator: the one behind it, or the one before it when the
// code is the last entry.
QString RemoveCashAcc(const QString& list, const QString& code);

// The day list of the card page ("１日" .. "３０日", "末 日"): the 1-based position of text,
// 0 for an empty or unknown text; and the text of a day number (empty outside 1 .. 31).
int DayListNumber(const QString& text);
QString DayListText(int day);

}  // namespace nk
