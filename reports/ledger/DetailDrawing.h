#pragma once
// Drawing pieces the row-paged detail reports share (category detail, loan detail): the cell
// ground with its shading, the rules of heading, journal and total rows, and a text spread over
// several columns. Every routine draws through the print engine's page routines, so one call
// serves the screen (Control null) and a printed page (Control the print layout's grid).
#include <QString>

#include "platform/Color.h"
#include "platform/Gdi.h"

class QWidget;
class TDrawGrid;

namespace nk::repo {

constexpr TColor kDetailShadeColor = 0x02E0E0E0;  // RGB 224: every other row of a key
constexpr TColor kDetailRuleColor = 0x02C0C0C0;   // RGB 192: the silver rules
constexpr TColor kDetailCaptionColor = 0x02000080; // RGB 128, 0, 0: heading and total labels
constexpr TColor kDetailZeroColor = 0x02808080;   // RGB 128: an amount shown for information
constexpr int kDetailRowHeight = 20;
constexpr int kDetailAmountInset = 4;  // amounts end this far left of their cell's right edge
constexpr int kDetailTextInset = 2;    // texts start this far right of their cell's left edge

// Fills the cell in the grid's colour, or light grey when Shaded, and leaves the canvas with a
// clear brush, the grid's font and black text.
void DetailCellGround(TDrawGrid* Grid, TCanvas& Canvas, const TRect& PRect, bool Shaded, const QWidget* Control);
// A horizontal rule across the cell at Y.
void DetailRule(TCanvas& Canvas, const TRect& PRect, int Y, TColor Color, const QWidget* Control);
// The rules of a heading row (two black at its top unless it opens the page, a silver one at
// its bottom), of a total row (two black at its top with a page per key, else one) and of a line
// row without a page per key (silver at its bottom).
void HeadingRowRules(TCanvas& Canvas, const TRect& PRect, int ARow, const QWidget* Control);
void TotalRowRules(TCanvas& Canvas, const TRect& PRect, bool PageBreak, const QWidget* Control);
void LineRowRule(TCanvas& Canvas, const TRect& PRect, const QWidget* Control);

// Text over columns FirstCol..LastCol of the row, drawn for cell ACol (one of them): on the
// screen clipped to the cell, so every part is drawn whichever cells are repainted; on a page
// once, with the last column, after the cells under it were filled. LeftInset moves the span's
// left edge right.
void DrawSpanText(TDrawGrid* Grid, TCanvas& Canvas, int ACol, const TRect& PRect, int FirstCol, int LastCol,
                  const QString& Text, unsigned Format, const QWidget* Control, int LeftInset = 0);
// A label over columns FirstCol..LastCol from 2 pixels in: maroon, bold, Size points.
void DrawSpanCaption(TDrawGrid* Grid, TCanvas& Canvas, int ACol, const TRect& PRect, int FirstCol, int LastCol,
                     const QString& Text, int Size, const QWidget* Control);
// An amount right-aligned in the grid font (GridFontName), 4 pixels in from the right.
void DrawAmountText(TCanvas& Canvas, const TRect& PRect, const QString& Text, TColor Color, const QWidget* Control);
// A text in the cell: left-aligned Inset pixels in, or centred.
void DrawCellText(TCanvas& Canvas, const TRect& PRect, const QString& Text, bool Centred, const QWidget* Control,
                  int Inset = kDetailTextInset);

}  // namespace nk::repo
