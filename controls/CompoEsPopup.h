#pragma once
// What the pop-up calculator and the pop-up calendars share: a borderless pop-up window that
// takes all mouse and keyboard input while it is open, run by a local event loop so that the
// caller's Execute returns only once it has closed, and the rule that places it beside its field.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/Gdi.h"

class QEventLoop;
class QKeyEvent;

namespace nk {

// Where a pop-up of `size` goes for a field whose screen rectangle is `field`, on a monitor whose
// work area is `workArea`: centred horizontally on the field and kept inside the work area's
// left and right edges; 2 pixels below the field when it fits above the work area's bottom,
// otherwise with its bottom on the field's top.
QPoint PlacePopup(const QRect& field, const QSize& size, const QRect& workArea);

// The work area of the monitor nearest the centre of `field` (screen coordinates).
QRect WorkAreaNear(const QRect& field);

// Screen rectangle of a widget (empty at the cursor when there is none).
QRect ScreenRectOf(const QWidget* widget);

// A push button's face: raised, or sunken when down; a button that stays down (latched) gets the
// lighter dither of a pressed speed button.
void DrawButtonFace(TCanvas& c, const TRect& r, bool down, bool latched = false);

// Makes the program's one calculator, day calendar and month calendar (CalcPopup, CalendarPopup,
// MonthPopup of the program-wide state), owned by the application; the start-up runs it through
// SetStartupPopupCreator. Pop-ups that exist already are kept.
void CreateSharedPopups();

// A pop-up window: Qt::Popup, so input goes to it alone while it is shown. Run() shows it and
// returns when Finish() was called or the window was closed some other way (then without a
// choice). Subclasses paint themselves and call Finish from their input handlers; a button
// release outside the window finishes without a choice.
class PopupForm : public QWidget {
  Q_OBJECT
 public:
  explicit PopupForm(QWidget* parent = nullptr);
  ~PopupForm() override;

  // Shows the window at `topLeft`, repaints `calledForm` once (when given) and waits until it
  // closes. True when it closed with a choice. Keys typed after the choice, before the window
  // has closed, are passed on to `calledForm`'s window once it has (they follow the choice).
  bool Run(const QPoint& topLeft, QWidget* calledForm);
  // Ends the pop-up; `chosen` tells whether the caller receives a result.
  void Finish(bool chosen);
  bool IsFinished() const { return FFinished; }
  bool Chosen() const { return FChosen; }

  // Milliseconds on a steady clock, for the pop-ups' own double-click timing.
  static qint64 TickCount();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

  // Input inside the window, in window coordinates (left button only).
  virtual void PopupMouseDown(const QPoint& pos) {}
  virtual void PopupMouseUp(const QPoint& pos) {}

 private:
  QEventLoop* FLoop = nullptr;
  bool FFinished = false;
  bool FChosen = false;
  std::vector<std::unique_ptr<QKeyEvent>> FLateKeys;  // typed after Finish, for the caller's window
};

}  // namespace nk
