#pragma once
// The check column beside an import grid: a paint box left of the grid showing, level with each
// row, whether the row is ready to be stored, left out or already stored.
#include <functional>

#include "platform/Color.h"

class QWidget;
class TFileGrid;
class TPaintBox;

namespace nk {

enum class CheckRowMark { None, Ready, Excluded, Stored };

// Paints box (a child of form, as grid is): the face, the heading band in headColor with its
// mark, the mark markOf gives each shown row whose first cell is not empty, and the border.
void PaintCheckColumn(TPaintBox* box, TFileGrid* grid, QWidget* form, TColor headColor,
                      const std::function<CheckRowMark(int row)>& markOf);
// The grid row at height Y of the box; -1 above the first data row or below the last.
int CheckColumnRowAt(TFileGrid* grid, QWidget* box, QWidget* form, int Y);

// The exclusion mark (1) of a row whose stored line changed when the lines were looked up again:
// a line found sets it; a line lost takes back the mark the program set for it, but never a mark
// the user set by hand, nor that of a row before its account's start date.
inline int MarkAfterStoredLineChange(int Mark, bool ExcludedByHand, bool LineFound, bool BeforeStart) {
  if (LineFound) return 1;
  if (Mark == 0 || ExcludedByHand) return Mark;
  return BeforeStart ? 1 : 0;
}

}  // namespace nk
