#pragma once
// The hover label of today's status pie: two lines of black text (the category and its amount
// with its share) over whatever lies on the screen at the pointer's upper right, as the original
// laid a white-masked bitmap onto the screen. A window of its own, shaped to the text's pixels:
// it is not cut at the pie's box (a pointer near the pie's top keeps the category's name), the
// screen shows through between the letters, the pointer passes through it, and hiding it gives
// back what was under it.
#include <QString>
#include <QWidget>

namespace nk {

class PieHoverLabel : public QWidget {
 public:
  static constexpr int kWidth = 400;   // the label bitmap of the original
  static constexpr int kHeight = 26;
  static constexpr int kLineHeight = 13;

  explicit PieHoverLabel(QWidget* owner);
  // Shows the two lines with the label's bottom-left corner 2 pixels above and right of Pointer
  // (global coordinates): its top-left at (x + 2, y - kHeight - 2).
  void ShowAt(const QPoint& Pointer, const QString& Name, const QString& Amount);
  QString Name() const { return name_; }
  QString Amount() const { return amount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont LabelFont() const;
  void DrawLines(class QPainter& p) const;
  QString name_, amount_;
};

}  // namespace nk
