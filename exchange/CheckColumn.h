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

}  // namespace nk
