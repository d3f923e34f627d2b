#pragma once
// TDropLine: one strip of the drop line (or drop frame) a row drag shows over a list. The strip
// is combined with what lies beneath it as the overlay of drag lines is: the pixels below are
// ANDed with olive, so the line reads olive over white and over the light and grey rows alike,
// while black text under it stays black. It never takes the mouse, and it paints nothing of its
// own background (a child of a grid's viewport would otherwise be filled with the viewport's
// white base colour).
#include <QWidget>

#include "platform/Color.h"

class TDropLine : public QWidget {
 public:
  explicit TDropLine(QWidget* parent, TColor color = clOlive);

  // Frame mode: only an edge of `edge` pixels around the strip's rectangle is drawn.
  void SetFrameEdge(int edge);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FColor;
  int FFrameEdge = 0;  // 0: the whole strip
};
