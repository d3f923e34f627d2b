/*
 * Draws the pieces from which a detail report's cell is built up, on the screen or on a printed
 * page depending on Control. The ground comes first, because it fills the whole cell and resets
 * the font; rules and texts go on top of it. The text routines change the font of the shared
 * canvas and do not put it back, so each cell should start from its ground again.
 */
#include "reports/ledger/DetailDrawing.h"

#include <QPainter>

#include "platform/DrawGrid.h"
#include "print/Printer.h"
#include "store/TypeDef.h"

namespace nk::repo {
namespace {

constexpr unsigned kLineDrawing = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

void DetailCellGround(TDrawGrid* Grid, TCanvas& Canvas, const TRect& PRect, bool Shaded, const QWidget* Control) {
  Canvas.Font.Assign(Grid->font());
  Canvas.Font.Color = clBlack;
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Shaded ? kDetailShadeColor : Grid->Color();
  Canvas.FillRect(PageRect(PRect, Control));
  // A clear brush keeps later text from painting a box over the shading.
  Canvas.Brush.Style = bsClear;
}

void DetailRule(TCanvas& Canvas, const TRect& PRect, int Y, TColor Color, const QWidget* Control) {
  PageLine(Canvas, Color, 1, PRect.Left, Y, PRect.Right, Y, Control);
}

void HeadingRowRules(TCanvas& Canvas, const TRect& PRect, int ARow, const QWidget* Control) {
  // Row 0 has no row above it on the page to be parted from.
  if (ARow > 0) {
    DetailRule(Canvas, PRect, PRect.Top, clBlack, Control);
    DetailRule(Canvas, PRect, PRect.Top + 1, clBlack, Control);
  }
  // The bottom edge lies just outside the cell, so a cell from 40 to 60 has its rule at 59.
  DetailRule(Canvas, PRect, PRect.Bottom - 1, kDetailRuleColor, Control);
}

void TotalRowRules(TCanvas& Canvas, const TRect& PRect, bool PageBreak, const QWidget* Control) {
  DetailRule(Canvas, PRect, PRect.Top, clBlack, Control);
  if (PageBreak) DetailRule(Canvas, PRect, PRect.Top + 1, clBlack, Control);
}

void LineRowRule(TCanvas& Canvas, const TRect& PRect, const QWidget* Control) {
  DetailRule(Canvas, PRect, PRect.Bottom - 1, kDetailRuleColor, Control);
}

void DrawSpanText(TDrawGrid* Grid, TCanvas& Canvas, int ACol, const TRect& PRect, int FirstCol, int LastCol,
                  const QString& Text, unsigned Format, const QWidget* Control, int LeftInset) {
  if (ACol < FirstCol || ACol > LastCol || Text.isEmpty()) return;
  if (Control != nullptr && ACol != LastCol) return;
  TRect span = PRect;
  // Every cell arrives at the same span, so the clipped parts join up. With columns 1 to 3 of
  // widths 50, 60 and 70, cell 2 at 100 to 160 gives 50 to 230.
  for (int c = FirstCol; c < ACol; ++c) span.Left -= Grid->ColWidths(c);
  for (int c = ACol + 1; c <= LastCol; ++c) span.Right += Grid->ColWidths(c);
  span.Left += LeftInset;
  if (Control != nullptr) {
    PageDrawText(Canvas, Text, span, Format, Control);
    return;
  }
  QPainter& p = Canvas.Painter();
  p.save();
  // Intersecting keeps a clip already set on the painter, and the save and restore around it
  // confine the narrower one to this text.
  p.setClipRect(QRect(PRect.Left, PRect.Top, PRect.Right - PRect.Left, PRect.Bottom - PRect.Top), Qt::IntersectClip);
  PageDrawText(Canvas, Text, span, Format, Control);
  p.restore();
}

void DrawSpanCaption(TDrawGrid* Grid, TCanvas& Canvas, int ACol, const TRect& PRect, int FirstCol, int LastCol,
                     const QString& Text, int Size, const QWidget* Control) {
  Canvas.Font.Color = kDetailCaptionColor;
  Canvas.Font.Size = Size;
  Canvas.Font.Style = fsBold;
  DrawSpanText(Grid, Canvas, ACol, PRect, FirstCol, LastCol, Text, kLineDrawing, Control, kDetailTextInset);
}

void DrawAmountText(TCanvas& Canvas, const TRect& PRect, const QString& Text, TColor Color, const QWidget* Control) {
  if (Text.isEmpty()) return;
  // Only font name and colour are set here; size and style stay as the caller left them, bold
  // after a caption for instance.
  Canvas.Font.Name = GridFontName.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : GridFontName;
  Canvas.Font.Color = Color;
  TRect r = PRect;
  r.Right -= kDetailAmountInset;
  PageDrawAmount(Canvas, Text, r, DT_RIGHT | kLineDrawing, Control);
}

void DrawCellText(TCanvas& Canvas, const TRect& PRect, const QString& Text, bool Centred, const QWidget* Control,
                  int Inset) {
  if (Text.isEmpty()) return;
  TRect r = PRect;
  // The inset applies to left-aligned text only, since moving one edge would push centred text off
  // the middle.
  if (!Centred) r.Left += Inset;
  PageDrawText(Canvas, Text, r, (Centred ? DT_CENTER : DT_LEFT) | kLineDrawing, Control);
}

}  // namespace nk::repo
