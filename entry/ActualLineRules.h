#pragma once
// Rules of the register's whole-line commands, as pure functions of the grid and the lists:
// which line items the Edit menu and the register's pop-up menu offer, how a copied line is
// made fit for the register it is pasted into, and the line clipboard's text.
#include <QString>

#include "platform/Currency.h"

class TFileGrid;

namespace nk {

struct RegisterLineEnabling {
  bool cut = false, copy = false, paste = false;
  bool up = false, down = false, move = false;
  bool checkOn = false, checkOff = false;
  bool allCheckOn = false, allCheckOff = false;
  bool allCatRep = false, checkCatRep = false;
  bool allCut = false, checkCut = false;
  bool todayCopy = false;
};
// The items for the line holding grid row Row of a register (Budget: budget lines; Modified:
// the register holds an unstored edit). The clipboard is read through GetLineClip.
RegisterLineEnabling RegisterLineItemsFor(TFileGrid& Grid, int Row, bool Budget, bool Modified);

// A copied line made fit: codes no longer in the lists become "00000000", a loan or trade line
// keeps neither code, no category means no amounts, and the flag text is empty except for a
// transfer with both codes ("0000200" between currencies, else "0000100").
struct CopiedLine {
  QString accNo;
  QString catNo;
  Currency aValue;
  Currency cValue;
  QString actType;
};
CopiedLine CleanCopiedLine(const QString& AccNo, const QString& CatNo, Currency AValue, Currency CValue,
                           const QString& ActType);
// A category picked for a line: the new AValue and ActType. A transfer (the line's flag text
// says so) loses its flag and keeps the size of its amount, positive for an income category and
// negative otherwise; another line changes its sign when income replaces an expense code or
// the other way round. CValue always becomes 0.
struct CategoryChange {
  Currency aValue;
  QString actType;
};
CategoryChange ApplyCategoryChange(const QString& OldCatNo, const QString& NewCatNo, const QString& ActType,
                                   Currency AValue);
// The clipboard's date has the register's shape: "yyyy/mm/dd" for journal lines, "yyyy/mm" for
// budget lines (the clipboard does not say which register it came from).
bool ClipDateFits(const QString& Date, bool Budget);
// The 14 cells of the line at Top joined by TAB: row 1 in the column order 0, 1, 3, 2, 4, 5, 6,
// then row 2 columns 0 to 6.
QString LineClipText(TFileGrid& Grid, int Top);

}  // namespace nk
