#pragma once
// The main window's account commands (Edit menu, speed bar): which account items the selected
// money-viewer row enables, as a pure function, and the wiring of the account wizard's calls.
#include <QString>

class TStringListEs;

namespace nk {

struct MainFormCalls;

// What the change and delete items do for the selected account row.
struct AccountItemState {
  bool change = false;  // AccRepMenu enabled
  bool remove = false;  // AccDelMenu enabled
};
// For a row of the account list (empty: no selection in the name column). Ordinary accounts
// (sub-kinds 0..2) and folder and clean-up rows open the wizard; the last cash account cannot be
// deleted; a folder or clean-up row only while it has no sub rows. Rows whose windows are not part
// of the program yet (calculation accounts, brand rows, investment and loan accounts) stay off.
AccountItemState AccountItemsFor(const QString& row, const TStringListEs& list);

// The index and row a new account is placed after, from the selected row: the index after its
// subtree (one less for a new-row placeholder) and the row; -1 and empty without a usable row.
void NewAccountPlace(const QString& row, const TStringListEs& list, int& index, QString& placeRow);

// Fills the speed bar's new-account member and the wizard's own calls (rate window, viewer).
void WireAccountCalls(MainFormCalls& calls);

}  // namespace nk
