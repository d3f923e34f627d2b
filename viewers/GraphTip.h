#pragma once
// The balance graph's tip: a white 176 x 16 box with the date under the mouse and the balance of
// that point, centred. It stands over the screen at the pointer, in a window of its own (a hint
// over the screen, TScreenHint): not cut at the viewer's edge, and turned to the pointer's other
// side to stay whole on the screen. It follows the pointer at once (a tool tip would wait for the
// pointer to rest), lets the mouse through to the graph under it, and shows only over the window
// in front.
#include <QFont>
#include <QRect>
#include <QString>

#include "controls/ScreenHint.h"

namespace nk {

class GraphTipBox : public TScreenHint {
 public:
  static constexpr int kWidth = 176;
  static constexpr int kHeight = 16;
  static constexpr int kFontPoints = 11;

  explicit GraphTipBox(QWidget* owner);
  // The font the box writes in.
  static QFont Font();
  // Shows Text with the box's top-left at the pointer, Pointer (global coordinates), kept on the
  // screen that holds it.
  void ShowAt(const QPoint& Pointer, const QString& Text);
  QString Text() const { return text_; }

 private:
  QString text_;
};

// Where the tip's top-left stands for the pointer at Pointer: just right of and below the pointer,
// or left of it or above it where the screen has no room for the whole box after it; never over
// the pointer itself and never past Screen's left or top edge.
QPoint GraphTipPlace(const QPoint& Pointer, const QRect& Screen);

}  // namespace nk
