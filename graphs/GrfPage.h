#pragma once
// The graph pages' own primitives beside the print engine's (print/Printer.h: PrinterEx,
// PageRect, PageRectOf, PageLine, PageDrawText), which the graphs use as they stand. A graph page
// rectangle is only ever moved down, never sideways, and a band's labels are drawn into their
// own rectangles as they stand (a report page widens a label whose text runs a little over; a
// graph page draws the caption whatever its width, never cut).
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

// A rectangle in Control's client coordinates, moved down by DY screen pixels, on the page in
// printer pixels (its origin the printable area's corner).
TRect PrinterRectOf(int Left, int Top, int Right, int Bottom, const QWidget* Control, int DY);
TRect PrinterRect(const TRect& R, const QWidget* Control, int DY);

// The visible shapes of Band (their brush only, no pen), then its visible labels (background
// unless transparent, caption in the label's font and alignment, vertically centred, on one
// line), onto a page canvas in printer pixels, moved down by DY screen pixels.
void DrawBandControls(TCanvas& Canvas, QWidget* Band, int DY);

}  // namespace nkgrf
