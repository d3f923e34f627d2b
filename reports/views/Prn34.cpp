/*
 * Prints the body of the status page from the window's own widgets. PrintStatusBody hides the
 * colour swatches, copies the band's controls, shows the swatches again, then draws a box for each
 * row that is not white, and the pie. PrinterType decides in DrawLegendBox between solid colour
 * and hatching.
 */
#include "reports/views/Prn34.h"

#include "print/Hatching.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report34.h"

namespace nk::repo {

void DrawLegendBox(TCanvas& Canvas, const QRect& Bounds, int Index, TColor Color, const QWidget* Control) {
  if (PrinterType != 0) {
    Canvas.Brush.Color = Color;
    Canvas.Brush.Style = bsSolid;
    Canvas.Pen.Color = Color;
  } else {
    Canvas.Brush.Color = 0x808080;
    // The remainder keeps the index inside the table: with 10 patterns, index 12 takes pattern 2.
    Canvas.Brush.Style = HatchStyles[static_cast<size_t>(Index % kHatchStyleCount)];
    Canvas.Pen.Color = clBlack;
  }
  Canvas.Pen.Style = psSolid;
  Canvas.Pen.Width = 1;
  Canvas.Rectangle(PageRect(TRect::FromQRect(Bounds), Control));
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsClear;
}

void PrintStatusBody(TReport34Form& Window, TCanvas& Canvas, const QWidget* Control) {
  // The band's controls are mapped through the window's band; the shift puts them where the
  // page control lies instead.
  QWidget* band = Window.DetailPanel;
  // With the page control at (40, 120) in its window and the band at (8, 100), the shift is (32,
  // 20).
  const QPoint shift = Control->mapTo(Control->window(), QPoint()) - band->mapTo(band->window(), QPoint());
  // The swatches print as legend boxes, not as labels.
  for (TLabel* swatch : Window.ColorLabels) swatch->setHidden(true);
  DrawBandControls(Canvas, band, shift.x(), shift.y());
  for (TLabel* swatch : Window.ColorLabels) swatch->setHidden(false);
  for (int k = 0; k < 6; ++k) {
    const TColor colour = Window.Page().Expense[static_cast<size_t>(k)].Color;
    // The mask drops the top byte, so white is recognised whatever that byte holds.
    if ((colour & 0xFFFFFF) == 0xFFFFFF) continue;
    DrawLegendBox(Canvas, Window.ColorLabels[static_cast<size_t>(k)]->geometry(), k, colour, Control);
  }
  Window.GrawInfoGraph(Canvas, TRect::FromQRect(kStatusPieBox), Control);
}

}  // namespace nk::repo
