#pragma once
// A drawn amount that does not fit its room shows a row of "#", as the money viewer's cells do,
// never a figure cut at one end (a cut figure reads as another number). For painters that draw
// into a fixed rectangle, and for labels of a fixed width.
#include <QLabel>
#include <QString>

class QFontMetrics;
class TCanvas;

namespace nk {

// Text itself when it is at most Width pixels wide in Metrics; else "#" marks, 17 at most (the
// viewers' mark) and as many as the room holds (at least one).
QString AmountTextInWidth(const QString& Text, const QFontMetrics& Metrics, int Width);
// The same in the canvas's font as it stands.
QString AmountTextInWidth(const QString& Text, TCanvas& Canvas, int Width);

// A label of a fixed size that shows an amount: text() keeps the whole figure (what a report or a
// copy takes), and the label draws the "#" marks of AmountTextInWidth when the figure is wider
// than the label.
class TAmountLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // What the label draws now.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace nk
