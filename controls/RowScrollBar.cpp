#include "controls/RowScrollBar.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/HeldButtons.h"

TRowScrollBar::TRowScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  setFocusPolicy(Qt::NoFocus);
  setMinimum(1);
  // QScrollBar's page step is the thumb's length too; the track moves by the large change.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    const bool step = action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub ||
                      action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub;
    if (step && FPressing && !FPressStep && !(nk::HeldMouseButtons() & Qt::LeftButton)) {
      // A press on an arrow or the track repeating its step with the button up: its release went
      // to another window (a message box the first step brought up took it, or no window of ours
      // read it), and the bar would page on by itself for good. The press ends here, where it
      // stands. The window system is asked: the program's own record of the buttons follows only
      // the releases that reached it. The press's own step is never one: a quick click's release
      // may be on its way already.
      setSliderPosition(value());
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), mapToGlobal(QPointF(-1, -1)), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(this, &release);
      return;
    }
    if (action == QAbstractSlider::SliderPageStepAdd)
      setSliderPosition(std::min(value() + FLargeChange, maximum()));
    else if (action == QAbstractSlider::SliderPageStepSub)
      setSliderPosition(std::max(value() - FLargeChange, minimum()));
  });
}

void TRowScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FPressing = true;
  FPressStep = true;
  QScrollBar::mousePressEvent(event);
  FPressStep = false;
}

void TRowScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FPressing = false;
  QScrollBar::mouseReleaseEvent(event);
}

void TRowScrollBar::SetRows(int dataRows, int visible, bool enabled) {
  const QSignalBlocker block(this);
  FLargeChange = 1;
  setPageStep(1);
  if (visible < dataRows) {
    setEnabled(enabled);
    const int page = std::max(1, visible);
    if (visible > 1) FLargeChange = visible - 1;
    // The last position is the top row that shows the last row.
    setMaximum(std::max(minimum(), dataRows - page + 1));
    setPageStep(page);
  } else {
    setEnabled(false);
    setMaximum(minimum());
  }
}
