#include "controls/DropLine.h"

#include <QPainter>

TDropLine::TDropLine(QWidget* parent, TColor color) : QWidget(parent), FColor(nk::ToQColor(color)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAutoFillBackground(false);
  hide();
}

void TDropLine::SetFrameEdge(int edge) {
  FFrameEdge = edge;
  update();
}

void TDropLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The parent's pixels are already in place beneath a widget without a background of its own.
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  if (FFrameEdge <= 0) {
    p.fillRect(rect(), FColor);
    return;
  }
  const int e = FFrameEdge;
  p.fillRect(0, 0, width(), e, FColor);
  p.fillRect(0, height() - e, width(), e, FColor);
  p.fillRect(0, e, e, height() - 2 * e, FColor);
  p.fillRect(width() - e, e, e, height() - 2 * e, FColor);
}
