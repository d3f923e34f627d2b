/*
 * Paints each cell of the preview itself and lets the user scroll but not type. SetColumns comes
 * first, as it cuts the grid down to the title row; Align, AmountFont and CellText are then read
 * by DrawCell at every paint. FillRestWidth belongs after the rows and the other column widths are
 * set, since it measures both.
 */
#include "entry/BulkGrid.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "controls/AmountFit.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

TBulkGrid::TBulkGrid(QWidget* parent) : TFileGrid(parent) {
  SetDefaultDrawing(false);
  SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
  SetGridLineWidth(0);
  SetScrollBars(ssBoth);
}

void TBulkGrid::SetColumns(const std::vector<int>& widths, const QStringList& titles) {
  SetColCount(static_cast<int>(widths.size()));
  SetRowCount(1);
  for (int c = 0; c < ColCount(); ++c) {
    SetColWidths(c, widths[static_cast<size_t>(c)]);
    SetCells(c, 0, c < titles.size() ? titles[c] : QString());
  }
  // resize keeps the entries that are already there: only columns added beyond the old count start
  // as Left and without the amount font.
  Align.resize(widths.size(), nk::BulkAlign::Left);
  AmountFont.resize(widths.size(), false);
}

void TBulkGrid::FillRestWidth(int ACol) {
  int others = 0;
  for (int c = 0; c < ColCount(); ++c)
    if (c != ACol) others += ColWidths(c);
  // The client width is the room left beside the vertical scroll bar that the rows will need:
  // the grid is still hidden behind the parameter page, where its bars are not laid out yet.
  int room = contentsRect().width();
  int rows = 0;
  for (int r = 0; r < RowCount(); ++r) rows += RowHeights(r) + GridLineWidth();
  if (rows > contentsRect().height() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
    room -= verticalScrollBar()->sizeHint().width();
  // With 500 pixels of room and 380 taken by the other columns this one gets 119; with 490 taken,
  // the floor of 20 applies.
  SetColWidths(ACol, std::max(20, room - others - 1));
}

void TBulkGrid::DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
  TCanvas* c = Canvas();
  if (c == nullptr) return;
  const bool title = ARow < FixedRows() || ARow == 0;
  const TColor fill = title ? nk::kBulkTitleColor : nk::kBulkRowColor;
  c->Brush.Color = fill;
  c->Brush.Style = bsSolid;
  c->FillRect(Rect);

  QString text = Cells(ACol, ARow);
  const size_t col = static_cast<size_t>(ACol);
  const nk::BulkAlign align = title ? nk::BulkAlign::Centre : col < Align.size() ? Align[col] : nk::BulkAlign::Left;
  if (!title && CellText) text = CellText(ACol, ARow, text);
  c->Font.Assign(font());
  if (title) {
    c->Font.Size = std::max(6, c->Font.Size - 1);
    c->Font.Color = clWhite;
  } else {
    c->Font.Color = clBlack;
    if (col < AmountFont.size() && AmountFont[col] && !GridFontName.isEmpty()) c->Font.Name = GridFontName;
  }
  // The inset copy serves the text alone, while Rect stays whole for the frame. An amount is
  // measured against the reduced width: a right-aligned cell 80 wide leaves it 76.
  TRect r = Rect;
  unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  switch (align) {
    case nk::BulkAlign::Left:
      r.Left += 2;
      break;
    case nk::BulkAlign::Centre:
      flags |= DT_CENTER;
      break;
    case nk::BulkAlign::Right:
      r.Right -= 4;
      flags |= DT_RIGHT;
      break;
  }
  // An amount wider than its column shows "#" marks, never a figure cut at its left.
  if (!title && col < AmountFont.size() && AmountFont[col]) text = nk::AmountTextInWidth(text, *c, r.Width());
  c->Brush.Style = bsClear;
  c->DrawText(text, r, flags);

  // One-pixel frame: the fill colour at top and left, white at bottom and right.
  c->Pen.Color = fill;
  c->Pen.Width = 1;
  c->Pen.Style = psSolid;
  c->MoveTo(Rect.Left, Rect.Bottom - 1);
  c->LineTo(Rect.Left, Rect.Top);
  c->LineTo(Rect.Right, Rect.Top);
  // White is drawn second and so takes the corners it shares with the fill-coloured lines.
  c->Pen.Color = clWhite;
  c->MoveTo(Rect.Right - 1, Rect.Top);
  c->LineTo(Rect.Right - 1, Rect.Bottom - 1);
  c->LineTo(Rect.Left - 1, Rect.Bottom - 1);
  if ((State & gdFocused) != 0 && hasFocus()) {
    QPainter& p = c->Painter();
    p.save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the given width, so a cell 20 wide
    // gets its dots from 1 to 18, inside the frame at 0 and 19.
    p.drawRect(QRect(Rect.Left + 1, Rect.Top + 1, Rect.Width() - 3, Rect.Height() - 3));
    p.restore();
  }
}

void TBulkGrid::KeyPress(QChar& Key) {
  if (Key == QChar(13)) focusNextChild();
  Key = QChar();
}

bool TBulkGrid::DoMouseWheelDown(TShiftState, int, int) {
  // Stops once the last row is in view: with top row 1 and 10 visible rows, a grid of 12 rows
  // moves on and one of 11 stays.
  if (TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1);
  return true;
}

bool TBulkGrid::DoMouseWheelUp(TShiftState, int, int) {
  if (TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
  return true;
}
