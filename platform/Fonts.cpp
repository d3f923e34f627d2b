#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>

namespace nk {

void InstallFontSubstitutions() {
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
}

int PointsToPixels(int points, int dpi) {
  // MulDiv(points, dpi, 72): rounded half away from zero.
  const long long n = static_cast<long long>(points) * dpi;
  return static_cast<int>(n >= 0 ? (n + 36) / 72 : -((-n + 36) / 72));
}

int PixelsToPoints(int pixels) {
  const long long n = static_cast<long long>(pixels) * 72;
  return static_cast<int>(n >= 0 ? (n + 48) / 96 : -((-n + 48) / 96));
}

QFont PixelFont(const QString& name, int pixels, bool bold) {
  QFont f(name);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

TFontStyles StyleOf(const QFont& font) {
  TFontStyles s = 0;
  if (font.bold()) s |= fsBold;
  if (font.italic()) s |= fsItalic;
  if (font.underline()) s |= fsUnderline;
  if (font.strikeOut()) s |= fsStrikeOut;
  return s;
}

void ApplyStyle(QFont& font, TFontStyles style) {
  font.setBold(style & fsBold);
  font.setItalic(style & fsItalic);
  font.setUnderline(style & fsUnderline);
  font.setStrikeOut(style & fsStrikeOut);
}

QFont MakeFont(const QString& name, int points, TFontStyles style, int dpi) {
  QFont f(name);
  f.setPixelSize(std::max(1, PointsToPixels(points, dpi)));
  ApplyStyle(f, style);
  return f;
}

int PointSizeOf(const QFont& font) {
  if (font.pixelSize() > 0) return PixelsToPoints(font.pixelSize());
  return static_cast<int>(std::lround(font.pointSizeF()));
}

}  // namespace nk
