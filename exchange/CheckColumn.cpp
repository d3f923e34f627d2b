/*
 * Draws a strip of row marks beside a grid and turns a height in that strip back into a grid row.
 * Both functions shift the grid's row rectangles into the box's coordinates, start at the first
 * shown data row and stop at a row without height, so a click finds the row whose mark was painted
 * there. The painter asks a callback for each mark and keeps nothing between calls but its images.
 */
#include "exchange/CheckColumn.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "controls/FileGrid.h"
#include "exchange/ExchangeMarks.h"
#include "platform/Gdi.h"
#include "platform/PaintBox.h"

namespace nk {

namespace {

// The rows' places are measured in a column in sight: column 0 has none once the grid is
// scrolled sideways past it (the marks went with it).
TRect RowRect(TFileGrid* grid, int row) {
  return grid->CellRect(grid->FixedCols() > 0 ? 0 : std::max(0, grid->LeftCol()), row);
}

}  // namespace

void PaintCheckColumn(TPaintBox* box, TFileGrid* grid, QWidget* form, TColor headColor,
                      const std::function<CheckRowMark(int row)>& markOf) {
  TCanvas* c = box->Canvas();
  if (!c) return;
  TFileGrid* g = grid;
  c->Brush.Color = clBtnFace;
  c->FillRect(Rect(0, 0, box->width(), box->height()));
  // The box and the grid's viewport are mapped by way of form, which must hold both; cell
  // rectangles count from the viewport, so origin.y() has to be added to each.
  const QPoint origin = box->mapFrom(form, g->viewport()->mapTo(form, QPoint(0, 0)));
  const TRect head = RowRect(g, 0);
  c->Brush.Color = headColor;
  c->FillRect(Rect(0, origin.y() + head.Top, box->width(), origin.y() + head.Bottom));
  static const QImage headMark = ExchangeMarkImage(ExchangeMark::CheckHeader);
  static const QImage ready = ExchangeMarkImage(ExchangeMark::ReadyRow);
  static const QImage excluded = ExchangeMarkImage(ExchangeMark::Excluded);
  static const QImage stored = ExchangeMarkImage(ExchangeMark::Stored);
  c->Painter().drawImage(QPoint(8, origin.y() + head.Top + 4), headMark);
  int painted = 0;
  // Row 0 is the heading, so data starts at 1. Rows skipped for an empty first cell count towards
  // the 1000 too.
  for (int row = std::max(1, g->TopRow()); row < g->RowCount() && painted < 1000; ++row, ++painted) {
    const TRect r = RowRect(g, row);
    if (r.Height() <= 0) break;
    if (g->Cells(0, row).isEmpty()) continue;
    const QPoint at(4, origin.y() + r.Top + 1);
    switch (markOf(row)) {
      case CheckRowMark::Ready: c->Painter().drawImage(at, ready); break;
      case CheckRowMark::Excluded: c->Painter().drawImage(at, excluded); break;
      case CheckRowMark::Stored: c->Painter().drawImage(at, stored); break;
      case CheckRowMark::None: break;
    }
  }
  const int w = box->width(), h = box->height();
  c->Painter().setPen(QColor(192, 192, 192));
  c->Painter().drawLine(0, 0, w - 1, 0);
  c->Painter().drawLine(0, 0, 0, h - 1);
  c->Painter().setPen(Qt::white);
  c->Painter().drawLine(0, h - 1, w - 1, h - 1);
}

int CheckColumnRowAt(TFileGrid* grid, QWidget* box, QWidget* form, int Y) {
  const QPoint origin = box->mapFrom(form, grid->viewport()->mapTo(form, QPoint(0, 0)));
  for (int row = std::max(1, grid->TopRow()); row < grid->RowCount(); ++row) {
    const TRect r = RowRect(grid, row);
    if (r.Height() <= 0) break;
    // The bottom edge belongs to the next row: with rows at 20 to 40 and 40 to 60, a height of 40
    // gives the second.
    if (Y >= origin.y() + r.Top && Y < origin.y() + r.Bottom) return row;
  }
  return -1;
}

}  // namespace nk
