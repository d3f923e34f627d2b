#pragma once
// Fonts as the program names them. Windows and forms ask for the Windows Japanese faces
// ("ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝"); the IPA fonts keep their metrics
// and stand in for them through Qt's family substitution, installed once at start-up.
// Layout arithmetic assumes 96 dpi, so point sizes become pixel sizes here and nowhere else.
#include <QFont>
#include <QString>

// Font styles as a bit set (the program's `TFontStyles`).
enum TFontStyle : unsigned {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

namespace nk {

// Maps the Windows Japanese face names to the IPA fonts. Call once before the first window is
// made; calling it again does no harm.
void InstallFontSubstitutions();

// Screen pixels per inch: the layout arithmetic of every window assumes it.
constexpr int kScreenPixelsPerInch = 96;

// Pixels of a point size at dpi (96: the screen), rounded as Windows rounds font heights
// (MulDiv).
int PointsToPixels(int points, int dpi = kScreenPixelsPerInch);
// Point size of a pixel height at 96 dpi (the inverse, rounded).
int PixelsToPoints(int pixels);

// A font of that face, point size (as pixels at dpi; at least one pixel) and style. A printed
// page is drawn in printer pixels, so its fonts are made with the printer's resolution.
QFont MakeFont(const QString& name, int points, TFontStyles style = 0, int dpi = kScreenPixelsPerInch);

// A font of that face at a size in pixels (the windows of the report and graph libraries give
// theirs so), bold or not.
QFont PixelFont(const QString& name, int pixels, bool bold = false);

// The style bits of a font, and a font with those bits applied.
TFontStyles StyleOf(const QFont& font);
void ApplyStyle(QFont& font, TFontStyles style);

// Point size of a font made by MakeFont or given a pixel or point size elsewhere.
int PointSizeOf(const QFont& font);

}  // namespace nk
