#pragma once
// A user sizing a grid column by its edge in the title row, through real events on the grid's
// viewport: the pointer rests on the edge, drags it with the left button (leaving the title row
// on the way), drags it again onto the column's left edge, then rests on a data cell. What the
// grid shows on the way is handed back.
#include <Qt>

class TDrawGrid;

namespace nktest {

struct ColumnDrag {
  int before = 0;    // the column's width before
  int after = 0;     // after its edge was dragged Dx pixels
  int squeezed = 0;  // after its edge was dragged onto the column's left edge
  Qt::CursorShape overEdge = Qt::ArrowCursor;    // the pointer resting on the edge
  Qt::CursorShape duringDrag = Qt::ArrowCursor;  // while the edge is dragged, below the title row
  Qt::CursorShape overCell = Qt::ArrowCursor;    // the pointer on a data cell after the drags
};

ColumnDrag DragColumnEdge(TDrawGrid* Grid, int Col, int Dx);

// The pointer's shape over the grid's cells.
Qt::CursorShape GridCursor(TDrawGrid* Grid);

}  // namespace nktest
