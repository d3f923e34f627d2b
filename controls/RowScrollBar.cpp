#include "controls/RowScrollBar.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>

TRowScrollBar::TRowScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  setFocusPolicy(Qt::NoFocus);
  setMinimum(1);
  // QScrollBar's page step is the thumb's length too; the track moves by the large change.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    const bool step = action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub ||
                      action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub;
    if (step && FPressing && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
      // A press on an arrow or the track repeating its step with the button up: its release went
      // to another window (a message box the first step brought up took it), and the bar would
      // page on by itself for good. The press ends here, where it stands.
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
  QScrollBar::mousePressEvent(event);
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
