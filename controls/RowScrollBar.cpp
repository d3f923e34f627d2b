#include "controls/RowScrollBar.h"

#include <QSignalBlocker>

#include <algorithm>

TRowScrollBar::TRowScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  setFocusPolicy(Qt::NoFocus);
  setMinimum(1);
  // QScrollBar's page step is the thumb's length too; the track moves by the large change.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (action == QAbstractSlider::SliderPageStepAdd)
      setSliderPosition(std::min(value() + FLargeChange, maximum()));
    else if (action == QAbstractSlider::SliderPageStepSub)
      setSliderPosition(std::max(value() - FLargeChange, minimum()));
  });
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
