#pragma once
// While one lives, no widget of the program is painted: the paint events the window system
// would deliver are dropped on the way. For tests that walk thousands of views through their
// buttons and judge what the buttons do, not what is drawn (the frames set their own updates
// on and off, so turning updates off would not hold).
#include <QApplication>
#include <QEvent>
#include <QObject>

namespace nktest {

class PaintsLeftOut : public QObject {
 public:
  PaintsLeftOut() { qApp->installEventFilter(this); }
  ~PaintsLeftOut() override { qApp->removeEventFilter(this); }
  PaintsLeftOut(const PaintsLeftOut&) = delete;
  PaintsLeftOut& operator=(const PaintsLeftOut&) = delete;

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
};

}  // namespace nktest
