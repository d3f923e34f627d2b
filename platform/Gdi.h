#pragma once
// A small GDI-like drawing surface over QPainter, for code written in the terms the program's
// windows are designed in:
//  - TRect is Left/Top/Right/Bottom with the right and bottom edges outside the rectangle
//    (a TRect (0, 0, 10, 10) covers 10 x 10 pixels); TRect(l, t, r, b) == QRect(l, t, r-l, b-t).
//  - LineTo leaves out the end point of a one-pixel line, so polylines meet without doubled pixels.
//  - Colours are TColor values ($00BBGGRR, the $02 palette byte ignored, system colours resolved).
//  - Hatched brushes paint their lines in the brush colour on white, as an opaque GDI background.
//  - Font sizes are points at 96 dpi (see platform/Fonts.h).
// Paint only inside paint events (or into an image); a TCanvas lives for one paint.
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Color.h"
#include "platform/Fonts.h"

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;   // first column outside
  int Bottom = 0;  // first row outside

  constexpr TRect() = default;
  constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  static TRect FromQRect(const QRect& r) { return TRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect(left, top, right, bottom); }
constexpr TRect Bounds(int left, int top, int width, int height) { return TRect(left, top, left + width, top + height); }

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// DrawText format bits.
enum : unsigned {
  DT_TOP = 0x0000,
  DT_LEFT = 0x0000,
  DT_CENTER = 0x0001,
  DT_RIGHT = 0x0002,
  DT_VCENTER = 0x0004,  // only together with DT_SINGLELINE
  DT_BOTTOM = 0x0008,   // only together with DT_SINGLELINE
  DT_WORDBREAK = 0x0010,
  DT_SINGLELINE = 0x0020,
  DT_EXPANDTABS = 0x0040,
  DT_NOCLIP = 0x0100,
  DT_CALCRECT = 0x0400,    // measure only: Right and Bottom of the rectangle are set
  DT_NOPREFIX = 0x0800,    // "&" shown as itself; otherwise "&x" underlines x and "&&" is "&"
  DT_END_ELLIPSIS = 0x8000,
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TFont {
  QString Name = QStringLiteral("ＭＳ Ｐゴシック");
  int Size = 9;  // points
  TFontStyles Style = 0;
  TColor Color = clBlack;
  // The font at a device resolution (96: the screen; a printer's for a printed page).
  QFont ToQFont(int dpi = nk::kScreenPixelsPerInch) const { return nk::MakeFont(Name, Size, Style, dpi); }
  void Assign(const QFont& f) {
    Name = f.family();
    Size = nk::PointSizeOf(f);
    Style = nk::StyleOf(f);
  }
};

class TCanvas {
 public:
  // Opens a painter on the device for the canvas's lifetime (a widget inside its paint event,
  // or an image).
  explicit TCanvas(QPaintDevice* device);
  // Draws through a painter owned by the caller.
  explicit TCanvas(QPainter* painter);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint PenPos;
  // Resolution the font sizes are taken at: 96 for the screen, the printer's for a page drawn
  // in printer pixels (as a printer canvas's font knows its device).
  int PixelsPerInch = nk::kScreenPixelsPerInch;

  QPainter& Painter() { return *painter_; }

  void MoveTo(int x, int y);
  // A line from PenPos to (x, y) in the pen; a one-pixel line leaves out (x, y) itself.
  void LineTo(int x, int y);
  void Polyline(const std::vector<TPoint>& points);
  void Pixel(int x, int y, TColor color);

  // Fills the rectangle with the brush (hatches on white).
  void FillRect(const TRect& r);
  // One-pixel frame in the brush colour just inside the rectangle.
  void FrameRect(const TRect& r);
  // Frame in the pen and interior in the brush, both inside (left, top)..(right, bottom).
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // Ellipse inside the bounding box, outlined with the pen and filled with the brush.
  void Ellipse(int left, int top, int right, int bottom);
  void Polygon(const std::vector<TPoint>& points);

  // Text with its top-left corner at (x, y); the background is filled with the brush colour
  // unless the brush style is bsClear.
  void TextOut(int x, int y, const QString& text);
  // TextOut clipped to the rectangle.
  void TextRect(const TRect& r, int x, int y, const QString& text);
  int TextWidth(const QString& text);
  int TextHeight(const QString& text);
  TSize TextExtent(const QString& text);
  // Text laid out in the rectangle by the DT_ flags; returns the height of the text drawn.
  // With DT_CALCRECT nothing is drawn and r's Right and Bottom receive the text's extent.
  int DrawText(const QString& text, TRect& r, unsigned flags);

  void Draw(int x, int y, const QImage& image);
  void Draw(int x, int y, const QPixmap& pixmap);
  void StretchDraw(const TRect& r, const QImage& image);
  // Copies the part src of the image into dest (scaled when the sizes differ).
  void CopyRect(const TRect& dest, const QImage& image, const TRect& src);

 private:
  QPen MakePen() const;
  void FillWithBrush(const QRect& r);
  void PreparePainter();
  std::unique_ptr<QPainter> owned_;
  QPainter* painter_ = nullptr;
};

namespace nk {

// The Qt alignment and text flags a DrawText format stands for.
int QtTextFlags(unsigned dtFlags);
// Text with GDI prefix handling applied: "&&" becomes "&", a single "&" is dropped.
QString StripPrefix(const QString& text);

}  // namespace nk
