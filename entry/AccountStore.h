#pragma once
// Storing what the account wizard confirmed: where a new row goes in the account tree and what
// it holds, the input and delete checks with their messages, the currency-rate check, and the
// steps of adding, changing and deleting an account with its [ACCINFO] details, the cash-flow
// list ([SYSTEM] CashAccStr) and the opening balances in the viewer table kept in step.
//
// The account row (TAB fields): 1 state, level and code; 2 name; 3 comment; 4 kind; 5 currency;
// 6 start date "yyyy/mm/dd"; 7 opening balance as plain decimal text, negative for liabilities.
// Folders and brand clean-up rows have fields 1 to 4 only.
#include <QString>
#include <QStringList>

#include <vector>

#include "entry/AccountKinds.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

class QWidget;
class TFileGrid;
class TStringListEs;

namespace nk {

// What the wizard's fields hold when it stores.
struct AccountEntry {
  QString calledForm;         // caller tag
  TEditMode editMode = emAdd;
  int accIndex = -1;          // in: the caller's index; out: index of the stored row
  QString accData;            // in: the selected row (adding) or the current row; out: the stored row
  QString sType;              // kind
  QString accMType;           // currency code
  QString name;               // NameEdit
  QString comment;            // CommentEdit
  QString dateText;           // DateEdit, "yyyy/mm/dd"
  Currency carry;             // CarryEdit as shown (a liability's balance positive)
  bool cashChecked = false;   // CashCheckBox
  QString accInfoRow;         // kinds 12 and 21: the [ACCINFO] TAB row of the detail page
  TDateTime actFirstDate = 0; // date of the account's first journal line; 0 none
  // Kind 13: the holdings grid's rows (8 cells each, entry/AccountHoldings.h) and the settled
  // positions of the account.
  std::vector<QStringList> holdings;
  QString backIndexStr;
  // Kind 22: the LoanData row and the schedule grid the loan window returned (not owned);
  // dateText and carry then hold the start date and opening balance the window returned.
  QString loanData;
  TFileGrid* loanGrid = nullptr;
};

// The code a new account of the kind gets: AccType + "F0" (folders), "I0" (clean-up rows) or
// "A0", followed by one more than the largest number in use under that prefix.
QString NewAccountCode(const TStringListEs& list, const QString& sType);
// Where a new row of the kind goes in AccountList and on which level; index is the caller's
// index in and the insertion index out; selectedRow is the row the caller passed.
void PlaceNewAccount(const QString& sType, const QString& selectedRow, int& index, QChar& level);
// The row of the entry with field 1 given.
QString AccountRowText(const QString& field1, const AccountEntry& e);

// The field a failed check shows.
enum class AccField { None, Name, MType, Date, Carry };
struct AccountCheck {
  int number = 0;          // the failed check (1 .. 7); 0 when every check passed
  QString message;
  AccPage page = AccPage::Base1;
  AccField field = AccField::None;
  bool question = false;   // a Yes/No question: Yes lets the entry pass
};
// The checks of adding and changing, in their order; the first that fails. nameLabel and
// dateLabel are the captions of the name and date labels of the kind.
AccountCheck CheckAccountEntry(const AccountEntry& e, const QString& nameLabel, const QString& dateLabel);
// Deleting an asset account a loan pays into or repays from is refused: the message naming
// the loan; empty when no loan uses the account.
QString LoanUseMessage(const QString& code);
// The question before deleting an account with journal lines; empty when none is asked.
QString DeleteQuestion(const AccountEntry& e);

// The rate of a foreign currency at the date must be registered: -1 when the user did not
// complete the rate window it opened, 1 when a rate was entered, 0 when nothing was missing.
int CheckRates(const QString& mtype, const QString& dateText, QWidget* form);
// The currency's rate at the date is registered (the base currency always has one).
bool MTypeRateRegistered(const QString& mtype, const QString& dateText);

// Stores the checked entry (add, change or delete). 1 when stored; 0 when a rate window was
// cancelled or the details could not be written (the account list then stays as it was).
int StoreAccountEntry(AccountEntry& e, QWidget* form);

}  // namespace nk
