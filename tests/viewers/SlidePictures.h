#pragma once
// Pictures of a grid's client area for the slide tests: what the user sees of it now (the slide's
// cover included while one is up), and whether two pictures show the same pixels.
#include <QImage>

#include "platform/DrawGrid.h"

namespace {

inline QImage Picture(TDrawGrid* g) { return g->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

}  // namespace
