#pragma once
// The main window's account commands (Edit menu, speed bar): which account items the selected
// money-viewer row enables, as a pure function, and the wiring of the account wizard's calls.
#include <QString>

class TStringListEs;

namespace nk {

struct MainFormCalls;

// What the change and delete items do for the selected account row.
struct AccountItemState {
  bool change = false;    // AccRepMenu enabled
  bool remove = false;    // AccDelMenu enabled
  bool brandRow = false;  // a brand-holding row: the brand items' captions, AccMovMenu shown
  bool move = false;      // AccMovMenu enabled
};
// For a row of the account list (empty: no selection in the name column). Ordinary accounts
// (sub-kinds 0..2) and folder and clean-up rows open the wizard; the last cash account cannot be
// deleted; a folder or clean-up row only while it has no sub rows. A brand-holding row opens the
// brand dialog and may be removed; it may move under its account's clean-up row while it still
// hangs right under an ordinary account. Rows whose windows are not part of the program yet
// (calculation accounts, kinds the wizard has no pages for) stay off.
AccountItemState AccountItemsFor(const QString& row, const TStringListEs& list);

// The question before a brand-holding row is removed: a warning when the brand has journal lines.
QString BrandDeleteQuestion(const QString& name, bool hasLines);

// Where the brand-holding row at brandIndex goes when it moves under its account's clean-up
// row: the index after that row's subtree, the clean-up row being the first row one level below
// the account (the brand row's parent) with kind "I". When the account has none, a clean-up row
// "銘柄整理" (new key "1I0" + serial) is inserted after the account's subtree first, and inserted
// says so. Level gets the level the brand row takes (one below the clean-up row). -1 when the row
// has no account above it.
int BrandCleanUpTarget(TStringListEs& list, int brandIndex, QChar& level, bool& inserted);

// The index and row a new account is placed after, from the selected row: the index after its
// subtree (one less for a new-row placeholder) and the row; -1 and empty without a usable row.
void NewAccountPlace(const QString& row, const TStringListEs& list, int& index, QString& placeRow);

// Fills the speed bar's new-account member and the wizard's own calls (rate window, viewer).
void WireAccountCalls(MainFormCalls& calls);

}  // namespace nk
