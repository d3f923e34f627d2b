/*
 * Sizes one column twice with simulated mouse input, sampling the column's width and the
 * viewport's cursor between the steps. All points are in viewport coordinates, computed from the
 * grid's own cell rectangles.
 */
#include "ColumnDrag.h"

#include <QCursor>

#include "common/UserInput.h"
#include "platform/DrawGrid.h"

namespace nktest {
namespace {

// The right edge of column Col in the middle of the title row.
QPoint EdgeOf(TDrawGrid* Grid, int Col) {
  const TRect r = Grid->CellRect(Col, 0);
  return QPoint(r.Right, (r.Top + r.Bottom) / 2);
}

}  // namespace

Qt::CursorShape GridCursor(TDrawGrid* Grid) { return Grid->viewport()->cursor().shape(); }

ColumnDrag DragColumnEdge(TDrawGrid* Grid, int Col, int Dx) {
  QWidget* view = Grid->viewport();
  ColumnDrag d;
  d.before = Grid->ColWidths(Col);
  QPoint edge = EdgeOf(Grid, Col);
  UserMove(view, edge - QPoint(12, 0));
  UserMove(view, edge + QPoint(1, 0));
  d.overEdge = GridCursor(Grid);
  UserPress(view, edge + QPoint(1, 0));
  // The extra 1 matches the press point, so the pointer travels exactly Dx sideways: with Dx 30 it
  // goes from edge + 1 to edge + 31.
  const QPoint to = edge + QPoint(Dx + 1, Grid->RowHeights(0) + 8);
  UserMove(view, (edge + to) / 2);
  UserMove(view, to);
  d.duringDrag = GridCursor(Grid);
  UserRelease(view, to);
  d.after = Grid->ColWidths(Col);

  // The first drag can move the edge, so the second grip is measured afresh.
  edge = EdgeOf(Grid, Col);
  const QPoint left(Grid->CellRect(Col, 0).Left, edge.y());
  UserMove(view, edge);
  UserPress(view, edge);
  UserMove(view, left);
  UserRelease(view, left);
  d.squeezed = Grid->ColWidths(Col);

  const TRect cell = Grid->CellRect(Col, Grid->TopRow());
  UserMove(view, QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  d.overCell = GridCursor(Grid);
  return d;
}

}  // namespace nktest
