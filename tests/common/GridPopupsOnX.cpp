/*
 * Builds the table of pop-up cases for an edit grid's cell and runs one of them with real pointer
 * and key input. A run clicks the cell, waits for its editor, describes the cell as a
 * FieldPopupPlace and leaves the opening and the answer to DriveFieldPopup. The checks afterwards
 * read the frame's editor, grid and button.
 */
#include "common/GridPopupsOnX.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"

namespace nktest {

namespace {

QPoint CellOnScreen(TEditGridFrame* frame, int col, int row) {
  const TRect r = frame->Grid->CellRect(col, row);
  return frame->Grid->viewport()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

bool EditorOn(TEditGridFrame* frame, int col, int row) {
  return frame->EditorShown() && frame->EditCol() == col && frame->EditRow() == row;
}

}  // namespace

std::string GridPopupCase::Name() const {
  std::string name = calendar ? "the calendar" : "the calculator";
  name += open == PopupOpen::Down ? " opened by Down" : " opened by the cell's button";
  switch (answer) {
    case PopupAnswer::Choose: return name + ", a choice";
    case PopupAnswer::Esc: return name + ", Esc";
    case PopupAnswer::ClickOutside: return name + ", a click on another cell";
  }
  return name;
}

// Gives 2 x 2 x 3 = 12 cases, the calculator's six before the calendar's; within each, the three
// answers to a click come before the three to Down.
std::vector<GridPopupCase> GridPopupCases() {
  std::vector<GridPopupCase> cases;
  for (const bool calendar : {false, true})
    for (const PopupOpen open : {PopupOpen::Click, PopupOpen::Down})
      for (const PopupAnswer answer : {PopupAnswer::Choose, PopupAnswer::Esc, PopupAnswer::ClickOutside})
        cases.push_back({calendar, open, answer});
  return cases;
}

// While the editor stands on the cell its text is read in place of the grid's, so the check works
// whether or not a choice has ended the editing.
QString ShownInCell(TEditGridFrame* frame, int col, int row) {
  return EditorOn(frame, col, row) ? frame->Edit->text() : frame->Grid->Cells(col, row);
}

// The position is in screen coordinates, as xdotool needs. Events arrive in order, so once
// PointerTo's later move has been read, the click has been too.
void ClickGridCell(TEditGridFrame* frame, int col, int row) {
  const QPoint at = CellOnScreen(frame, col, row);
  XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  PointerTo(at);  // every event of the click read
}

void DriveGridCellPopup(const GridCellPopup& cell, const GridPopupCase& c, const QString& before, const QString& chosen) {
  TEditGridFrame* const frame = cell.frame;
  ClickGridCell(frame, cell.col, cell.row);
  ASSERT_TRUE(QTest::qWaitFor([&] { return EditorOn(frame, cell.col, cell.row) && frame->Edit->hasFocus(); }, kWindowWaitMs))
      << "no editor on the clicked cell";
  ASSERT_EQ(frame->Edit->text(), before) << "the cell's editor before its pop-up";
  // Set by whileOpen, which runs only once the pop-up is seen; if it never opens this stays true
  // and DriveFieldPopup reports the failure.
  bool stood = true;
  FieldPopupPlace place;
  place.button = frame->Btn;
  place.outside = CellOnScreen(frame, cell.otherCol, cell.otherRow);
  place.rest = cell.rest;
  place.popup = cell.popup;
  place.whileOpen = [&] { stood = EditorOn(frame, cell.col, cell.row); };
  // With listFirst false, DriveFieldPopup never calls openList, so place leaves it unset.
  const FieldPopupCase opening{c.open == PopupOpen::Down ? "Down" : "a click", c.open, false};
  DriveFieldPopup(place, opening, c.answer,
                  c.calendar ? QStringList{"Right", "Return"} : QStringList{"5", "equal", "Return"});
  EXPECT_TRUE(stood) << "the editor left its cell while the pop-up was open";
  EXPECT_EQ(ShownInCell(frame, cell.col, cell.row), c.answer == PopupAnswer::Choose ? chosen : before);
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
  EXPECT_FALSE(frame->Btn->isDown()) << "the cell's button is left drawn pressed";
  // A choice ends here because a typed key would change the value the caller is about to store and
  // check.
  if (c.answer == PopupAnswer::Choose) return;
  // The pop-up takes the click that closes it: the editor stays on its cell and takes the keys.
  XDoTool({"key", "7"});
  // The key comes from another process, so its effect is waited for; the editor must be visible,
  // focused and showing the 7 at the same moment.
  const bool typed =
      QTest::qWaitFor([&] { return frame->Edit->isVisible() && frame->Edit->hasFocus() && frame->Edit->text().contains(u'7'); },
                      kWindowWaitMs);
  EXPECT_TRUE(typed) << "the key after the pop-up went to "
                     << (frame->EditorShown() ? "the editor, now " + frame->Edit->text().toStdString()
                                              : std::string("no editor"));
  EXPECT_TRUE(EditorOn(frame, cell.col, cell.row)) << "the editor stands on " << frame->EditCol() << "," << frame->EditRow();
}

}  // namespace nktest
