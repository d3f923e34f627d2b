#pragma once
// Screen and message helpers of the Funcs unit: which monitor a window or box is centred on,
// text measurement in a given font, small drawing primitives for paint boxes and grids, the
// information box with the program's caption, and the nested wait box "Wait a moment..".
// Window thread only.
//
// Painting in Qt happens inside paint events, so the drawing helpers take the TCanvas of the
// paint (platform/Gdi.h) where the program's design hands them a paint box or a canvas.
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "platform/Color.h"
#include "platform/Fonts.h"
#include "platform/Gdi.h"

class QFont;
class TDrawGrid;

// --- Monitors and geometry ---------------------------------------------------------------

// X below -9998 selects the primary monitor; otherwise the monitor nearest to (X, Y).
void SelectMonitor(int X, int Y);
// Work area (screen less task bars and panels) of the selected monitor.
void GetWorkArea(TRect& Rect);
int WorkAreaWidth();
int WorkAreaHeight();
// Rect in the control's client coordinates converted to screen coordinates (both corners).
void ClientRectToScreen(QWidget* Control, const TRect& Rect, TRect& ScreenRect);

// --- Text measurement (0 when no application exists to measure with) ------------------------

// Size is in points; the extent is in pixels at 96 dpi.
void MeasureText(const QString& FontName, int Size, TFontStyles Style, int& Width, int& Height,
                 const QString& Text);
// Extent of the digit "9" in regular "ＭＳ ゴシック" of that size.
void GetDigitSize(int Size, int& Width, int& Height);
int TextWidthIn(const QString& Text, const QString& FontName, int Size, TFontStyles Style);
int TextWidthOfFont(const QString& Text, const QFont& Font);
// X offset of a tree row's text for its level character ("1" .. "9", then "A" ...).
int LevelIndent(QChar LevelChar, int CharWidth, int Mode);

// --- Drawing ------------------------------------------------------------------------------

void DrawLine(TCanvas& Canvas, TColor Color, int Width, int X1, int Y1, int X2, int Y2);
// Every other pixel from the smaller to the larger coordinate, both ends included when reached.
void DrawDottedHLine(TCanvas& Canvas, TColor Color, int Width, int X1, int X2, int Y);
void DrawDottedVLine(TCanvas& Canvas, TColor Color, int Width, int X, int Y1, int Y2);
// The colour's red, green and blue moved by the deltas and held within 0..255; the result is a
// palette-relative RGB colour (top byte 2). System colours are resolved first.
TColor ShiftColor(TColor Color, int8_t dR, int8_t dG, int8_t dB);
// Frame of a graph area; with BandHeight > 0 a band in Color is filled above Rect first and Rect
// grows upward by it.
void DrawGraphFrame(TCanvas& Canvas, TRect& Rect, TColor Color, int BandHeight);
// 10 x 10 tree mark ("*", "+", "-", "/", ".", "N") left of X (15 pixels, not below 0), top 5
// pixels above Y. The brush colour is left as it was.
void DrawTreeMark(TCanvas& Canvas, int X, int Y, QChar Mark, TColor FillColor, TColor FrameColor);
// Box (0, 0)..(Width, Height) with its corners cut at 45 degrees (three pixels).
void DrawRoundFrame(TCanvas& Canvas, TColor CornerColor, TColor HighlightColor, TColor ShadowColor, int Width,
                    int Height);
// Gives the widget rounded corners of radius R (a mask; it follows later resizes only when
// called again).
void MakeRoundPanel(QWidget* Panel, int R);
// A picture of Surface laid over it (a child covering its whole area) while a slide animation
// moves parts of what it shows: Surface's own painting stays hidden until the cover is deleted,
// and its next paint then shows its real contents. Mouse input passes through to Surface.
class TSlideCover : public QWidget {
 public:
  // Takes the picture of Surface as it is painted now and shows it.
  explicit TSlideCover(QWidget* Surface);
  QImage& Image() { return image_; }
  // Moves what Area shows by (Dx, Dy) inside Area, like a copy on the screen: the strip that the
  // move leaves keeps its old pixels.
  void Scroll(const QRect& Area, int Dx, int Dy);
  void Fill(const TRect& Rect, TColor Color);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage image_;
};

// Slides what the surface shows below RowRect.Top by one row height (RowRect.Height()) in Steps
// steps, 10 ms apart, processing pending events between steps. Down slides toward the bottom.
// The strip uncovered is filled with GridColor, or silver / window colour split at SplitX when
// SplitX > 0. An empty RowRect (row not visible) does nothing. The surface is the grid's
// drawing area (the viewport of a scroll area); the slide is shown on an overlay that is
// removed afterwards, so the grid's next paint shows its real contents.
void AnimateRowScroll(QWidget* Grid, const TRect& RowRect, int Steps, bool Down, int SplitX, TColor GridColor);
// The same for a row of the program's grid: its rectangle and height come from the grid (nothing
// happens when the row is not shown), the slide runs on its viewport in the grid's colour.
void AnimateRowScroll(TDrawGrid* Grid, int Row, int Steps, bool Down, int SplitX);

// --- Messages -----------------------------------------------------------------------------

void SetMessageCaption(const QString& Caption);
// Information box with an OK button; an empty caption uses the one set by SetMessageCaption.
int ShowInfoMessage(const QString& Text, const QString& Caption = QString());
// All radio buttons of the group in regular font, the checked one in bold.
void BoldCheckedRadio(QWidget* RadioGroup);
// Nested wait box: each call raises the wait level (at most 9 levels are remembered), disables
// Form (may be null) and shows a 300 x 100 box with Text, centred on Form's monitor. Only the
// innermost box is ever shown. HideWaitMessage removes the box and enables the level's form
// unless an outer level holds the same form.
void ShowWaitMessage(const QString& Text, QWidget* Form);
void HideWaitMessage();

namespace nk {

// Index of the selected monitor in QGuiApplication::screens().
int SelectedMonitor();
// Nesting depth of the wait box, and the box now on screen (null when none), for callers that
// need to know and for tests.
int WaitLevel();
QWidget* WaitBoxWidget();
// Puts the innermost wait box back on screen after a question took it away (the work goes on
// under it once answered); nothing when it shows or no wait level is up.
void RestoreWaitBox();
// Size of the wait box.
constexpr int kWaitBoxWidth = 300;
constexpr int kWaitBoxHeight = 100;
constexpr int kWaitMaxLevel = 9;

}  // namespace nk
