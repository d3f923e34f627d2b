#pragma once
// A graph's hint over the screen: the picture the graph composes (black text on white, as the
// original's white-masked overlay bitmap) shown in a window of its own at a point of the screen,
// shaped to the picture's non-white pixels. It is not cut at the graph's box, the screen shows
// between its letters, the pointer passes through it, and hiding it gives back what it covered.
// It never takes the focus, shows only while its window is the one in front, and goes when that
// window is no longer the active one (another program or window brought to the front) or its owner
// is hidden: left up, it would stand over that window or over a view no longer there.
#include <QImage>
#include <QWidget>

class TScreenHint : public QWidget {
 public:
  // SeeThrough: the picture's white lets the screen show (a hint of letters only); otherwise the
  // whole picture shows as a box.
  explicit TScreenHint(QWidget* owner, bool SeeThrough = true);
  // Shows Picture with its top-left at TopLeft (global coordinates). While the owner's window is
  // not the one in front (nk::IsFrontWindow) nothing shows: a pointer moving over a window behind
  // another brings no hint up over that other one.
  void ShowImage(const QPoint& TopLeft, const QImage& Picture);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QImage picture_;
  bool seeThrough_ = true;
  QWidget* watched_ = nullptr;  // the window whose deactivation takes the hint down
};
