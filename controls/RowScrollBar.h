#pragma once
// TRowScrollBar: the vertical bar beside a grid whose rows scroll one by one. Its positions run
// from 1 to the top position that shows the last row, so the thumb (a page long) reaches the end
// of the track exactly when the last row is in sight, and a click in the track moves one row less
// than a page, so that the last row of the page before stays in sight.
#include <QScrollBar>

class TRowScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TRowScrollBar(QWidget* parent = nullptr);

  // Sizes the bar for `dataRows` rows of which `visible` fit: enabled (when `enabled`) while not
  // all of them fit, else disabled with nothing to scroll. Emits no change.
  void SetRows(int dataRows, int visible, bool enabled);
  // Rows a click in the track moves.
  int LargeChange() const { return FLargeChange; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int FLargeChange = 1;
  bool FPressing = false;   // the left button was pressed on the bar and its release not seen
  bool FPressStep = false;  // the step comes from the press itself, not from its repeat
};
