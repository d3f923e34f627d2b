#pragma once
// The balance graph's tip: a white 176 x 16 box with the date under the mouse and the balance of
// that point, centred. It follows the pointer at once (a tool tip would wait for the pointer to
// rest) and lets the mouse through to the graph under it.
#include <QString>
#include <QWidget>

namespace nk {

class GraphTipBox : public QWidget {
 public:
  static constexpr int kWidth = 176;
  static constexpr int kHeight = 16;
  static constexpr int kFontPoints = 11;

  explicit GraphTipBox(QWidget* parent);
  // Shows Text with the box's top-left at At (parent coordinates), kept inside the parent.
  void ShowAt(const QPoint& At, const QString& Text);
  QString Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace nk
