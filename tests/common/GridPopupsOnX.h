#pragma once
// A grid cell's calculator and calendar on the real X server (see XServer.h), in a window that
// owns an edit grid: the cell clicked into with the pointer, its pop-up opened by the cell's
// button or by Down and answered by a choice, by Esc or by a click on another cell. Every grid
// built on the edit grid delivers the choice in its own way; the checks here are the ones they
// share: the editor stays on its cell while the pop-up is open, the choice shows in the cell,
// no button is left held, and after Esc or the click the next key goes to the cell's editor.
// What is stored is the caller's check (the window's OK and its data read back).
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "common/FieldPopupsOnX.h"

class QWidget;
class TEditGridFrame;

namespace nktest {

struct GridPopupCase {
  bool calendar;  // else the calculator
  PopupOpen open;  // a click on the cell's button, or Down
  PopupAnswer answer;  // a choice, Esc, or a click on another cell (ClickOutside)
  std::string Name() const;
};

// The calculator and the calendar, each opened by the button and by Down, each answered by a
// choice, Esc and a click on another cell.
std::vector<GridPopupCase> GridPopupCases();

// Where the pop-up of one cell is driven.
struct GridCellPopup {
  TEditGridFrame* frame = nullptr;
  int col = 0, row = 0;        // the cell whose pop-up opens
  int otherCol = 0, otherRow = 0;  // the cell clicked while it is open, on the same row (the
                                   // pop-up opens below or above it, where a click would hit it)
  QPoint rest;                 // an empty place of the window, on the screen
  std::function<QWidget*()> popup;  // the calculator or calendar while it is open, else null
};

// Drives `c` on `cell` and checks what every grid shares (see above). The cell holds `before`;
// a choice is the day after it in the calendar (Right, Return) and 5 in the calculator (5, "=",
// Return), `chosen` as the cell shows it. After a choice the editor is left as it is, for the
// caller's OK; after Esc or the click a 7 is typed and must reach the cell's editor.
void DriveGridCellPopup(const GridCellPopup& cell, const GridPopupCase& c, const QString& before, const QString& chosen);

// The text the cell shows: its editor's while the editor stands on it, else the grid's.
QString ShownInCell(TEditGridFrame* frame, int col, int row);

// A real click with the pointer on the middle of a grid cell, every event of it read.
void ClickGridCell(TEditGridFrame* frame, int col, int row);

}  // namespace nktest
