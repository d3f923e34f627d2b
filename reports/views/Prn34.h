#pragma once
// What the today's-status page adds when it is printed: its legend boxes (coloured, or grey and
// hatched by row on a black-and-white printer) and its page body copied onto the page.
#include <QRect>

#include "platform/Gdi.h"

class QWidget;

namespace nk::repo {

class TReport34Form;

// The legend box of row Index at Bounds (band pixels; Control the page control at the band's
// origin): Color solid, or with PrinterType 0 grey in HatchStyles[Index mod 10]; outlined.
void DrawLegendBox(TCanvas& Canvas, const QRect& Bounds, int Index, TColor Color, const QWidget* Control);

// The window's page body onto a page: its shapes and labels, the legend boxes of the rows whose
// colour is not white, then the pie. Control is the print layout's control at the band's origin.
void PrintStatusBody(TReport34Form& Window, TCanvas& Canvas, const QWidget* Control);

}  // namespace nk::repo
