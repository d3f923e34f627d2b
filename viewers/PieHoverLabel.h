#pragma once
// The hover label of today's status pie: two lines of black text (the category, and its amount
// with its share) laid over the screen at the pointer's upper right, as the original laid a
// white-masked bitmap onto the screen. A hint window of its own (TScreenHint): a pointer near the
// pie's top keeps the category's name, and the screen shows between the letters.
#include <QString>

#include "controls/ScreenHint.h"

namespace nk {

class PieHoverLabel : public TScreenHint {
 public:
  static constexpr int kWidth = 400;  // the label bitmap of the original
  static constexpr int kHeight = 26;
  static constexpr int kLineHeight = 13;

  explicit PieHoverLabel(QWidget* owner);
  // Shows the two lines with the label's bottom-left corner 2 pixels above and right of Pointer
  // (global coordinates): its top-left at (x + 2, y - kHeight - 2).
  void ShowAt(const QPoint& Pointer, const QString& Name, const QString& Amount);
  QString Name() const { return name_; }
  QString Amount() const { return amount_; }

 private:
  QString name_, amount_;
};

}  // namespace nk
