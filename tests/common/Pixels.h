#pragma once
// Reading a window's picture: where text ("ink", dark or coloured pixels on a light ground) lies,
// and whether a known picture is drawn at a place. Grabs are made at one device pixel per pixel.
#include <QColor>
#include <QImage>
#include <QRect>

#include <utility>
#include <vector>

namespace nktest {

// A pixel of text drawn in black or grey on a light ground.
inline bool IsInk(QRgb p) { return qGray(p) < 160; }
// A pixel of red text (holidays, Sundays).
inline bool IsRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }

// The rows of `area` that hold ink, merged into bands [first, last] (row numbers of the image).
template <typename Pred = bool (*)(QRgb)>
std::vector<std::pair<int, int>> InkBands(const QImage& image, QRect area, Pred ink = IsInk) {
  area &= image.rect();
  std::vector<std::pair<int, int>> bands;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool any = false;
    for (int x = area.left(); x <= area.right() && !any; ++x) any = ink(image.pixel(x, y));
    if (!any) continue;
    if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
    else bands.push_back({y, y});
  }
  return bands;
}

// The columns of `area` that hold ink, merged into runs [first, last] (column numbers).
template <typename Pred = bool (*)(QRgb)>
std::vector<std::pair<int, int>> InkColumns(const QImage& image, QRect area, Pred ink = IsInk) {
  area &= image.rect();
  std::vector<std::pair<int, int>> runs;
  for (int x = area.left(); x <= area.right(); ++x) {
    bool any = false;
    for (int y = area.top(); y <= area.bottom() && !any; ++y) any = ink(image.pixel(x, y));
    if (!any) continue;
    if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
    else runs.push_back({x, x});
  }
  return runs;
}

// The number of ink pixels in `area`.
template <typename Pred = bool (*)(QRgb)>
int InkCount(const QImage& image, QRect area, Pred ink = IsInk) {
  area &= image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += ink(image.pixel(x, y)) ? 1 : 0;
  return n;
}

// The rightmost column of `area` that holds ink, or area.left() - 1.
inline int InkRight(const QImage& image, QRect area) {
  area &= image.rect();
  for (int x = area.right(); x >= area.left(); --x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (IsInk(image.pixel(x, y))) return x;
  return area.left() - 1;
}

// The pixels of `area` whose colour differs from the one at its top left (a line drawn over a
// plain background: a separator on a button bar).
inline int MarksOnPlain(const QImage& image, QRect area) {
  area &= image.rect();
  if (area.isEmpty()) return 0;
  const QRgb plain = image.pixel(area.topLeft()) & 0xFFFFFF;
  return InkCount(image, area, [plain](QRgb p) { return (p & 0xFFFFFF) != plain; });
}

// True when every opaque pixel of `picture` is found at `at` of `image`.
inline bool ShowsPicture(const QImage& image, QPoint at, const QImage& picture) {
  const QImage pic = picture.convertToFormat(QImage::Format_ARGB32);
  if (!image.rect().contains(QRect(at, pic.size()))) return false;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      const QRgb p = pic.pixel(x, y);
      if (qAlpha(p) < 255) continue;
      if ((image.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (p & 0xFFFFFF)) return false;
    }
  return true;
}

}  // namespace nktest
