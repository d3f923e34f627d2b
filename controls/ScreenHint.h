#pragma once
// A graph's hint over the screen: the picture the graph composes (black text on white, as the
// original's white-masked overlay bitmap) shown in a window of its own at a point of the screen,
// shaped to the picture's non-white pixels. It is not cut at the graph's box, the screen shows
// between its letters, the pointer passes through it, and hiding it gives back what it covered.
// It never takes the focus, and it goes when its window is no longer the active one (another
// program or window brought to the front): left up, it would stand over that window.
#include <QImage>
#include <QWidget>

class TScreenHint : public QWidget {
 public:
  explicit TScreenHint(QWidget* owner);
  // Shows Picture with its top-left at TopLeft (global coordinates); its white is see-through.
  void ShowImage(const QPoint& TopLeft, const QImage& Picture);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QImage picture_;
  QWidget* watched_ = nullptr;  // the window whose deactivation takes the hint down
};
