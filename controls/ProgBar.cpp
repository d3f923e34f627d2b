#include "controls/ProgBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Color.h"
#include "store/FuncsDate.h"

namespace {

// Designed geometry of the window (client pixels at 96 dpi). Both opens drop the cancel row,
// which makes the window this much lower than designed.
constexpr int kClientWidth = 376;
constexpr int kClientHeight = 142;
constexpr int kCancelRowHeight = 48;
constexpr int kBarSteps = 100;
// The window stays up at least this long from its open.
constexpr qint64 kMinShowMs = 500;
// While the window waits out its minimum showing time, the bar moves this often.
constexpr int kCloseTickMs = 20;
// Steps closer together than this update the window's texts and bar without painting them; the
// next step after the interval (or the close) paints the latest state. A fast loop steps far
// more often than anyone can read the date.
constexpr qint64 kStepPaintMs = 100;
// Steps handle pending events (the cancel button, repaints) at most this often: handling them on
// every step of a long loop cost more than the loop's own work.
constexpr qint64 kStepEventsMs = 10;

struct ProgBarUnit {
  QPointer<TProgBarForm> form;    // the open window
  QPointer<TProgBarForm> closing; // a closed window waiting out its minimum showing time
  QPointer<QWidget> callingForm;  // brought to the front when the window hides or closes
  QPointer<QWidget> activeBefore; // the active window at the open
  QElapsedTimer openTime;
  QElapsedTimer lastPaint;        // since the last step that painted; invalid before the first
  QElapsedTimer lastEvents;       // since a step last handled pending events
  bool shown = false;             // the last open made a window
  bool cancelled = false;
  bool cancelable = false;        // the window offers its Cancel button (nk::ProgBarOfferCancel)
  bool windowless = false;        // a process without a screen: opens make no window
  bool paintPending = false;      // a held-back step waits for its timer to be painted
  nk::ProgBarCounter counter;
};

ProgBarUnit& Unit() {
  static ProgBarUnit unit;
  return unit;
}

// 16 x 16 picture beside the message: two upright yellow bars with grey shadows.
QPixmap ProgBarPicture() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  for (int x : {3, 9}) {
    p.fillRect(x + 1, 3, 4, 12, nk::ToQColor(clGray));
    p.fillRect(x, 2, 4, 12, nk::ToQColor(clYellow));
    p.setPen(nk::ToQColor(clOlive));
    p.drawRect(x, 2, 3, 11);
  }
  return pm;
}

void BringToFront(QWidget* w) {
  if (!w) return;
  QWidget* top = w->window();
  top->raise();
  top->activateWindow();
}


// Shows `text` and moves the bar to `position`.
void ShowProgress(int position, const QString& text) {
  ProgBarUnit& u = Unit();
  u.counter.BarPosition = position;
  if (!u.form) return;
  u.form->MsgLabel->setText(text);
  u.form->MsgLabel->repaint();
  u.form->ProgressBar1->setValue(std::min(position, kBarSteps));
}

// A window opened while this one was the active window took it as its parent. Deleting this
// one would delete that window with it, open or not: it stays, hidden, until they have gone.
bool HoldsOtherWindows(const TProgBarForm* form) {
  for (const QObject* child : form->children())
    if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow()) return true;
  return false;
}

void DeleteWhenAlone(TProgBarForm* form, bool now) {
  if (!HoldsOtherWindows(form)) {
    if (now)
      delete form;
    else
      form->deleteLater();
    return;
  }
  for (QObject* child : form->children())
    if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
      QObject::connect(child, &QObject::destroyed, form, [form] {
        QMetaObject::invokeMethod(form, [form] { if (!HoldsOtherWindows(form)) form->deleteLater(); }, Qt::QueuedConnection);
      });
}

void Discard(TProgBarForm* form) {
  form->EndHourGlass();
  form->hide();
  QCoreApplication::removePostedEvents(form);
  DeleteWhenAlone(form, false);
}

void DestroyWindow() {
  ProgBarUnit& u = Unit();
  if (u.closing) Discard(u.closing);
  u.closing = nullptr;
  if (!u.form) return;
  TProgBarForm* form = u.form;
  u.form = nullptr;
  form->EndHourGlass();
  form->hide();
  QCoreApplication::removePostedEvents(form);
  DeleteWhenAlone(form, true);
}

// Ends a closed window's wait when another window appears: a message box that follows the
// operation must not stand under the stay-on-top window.
class OtherWindowShown : public QObject {
 public:
  explicit OtherWindowShown(TProgBarForm* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || watched == form_ || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) return false;
    if (Unit().closing == form_) {
      Unit().closing = nullptr;
      Discard(form_);
    }
    return false;
  }

 private:
  TProgBarForm* form_;
};

// A closed window stays up until kMinShowMs after its open, its label blank and its bar running
// full, driven by a timer: the operation's caller goes on at once and the user's input is not
// held back meanwhile.
void WaitOutMinimum(TProgBarForm* form, qint64 left) {
  ProgBarUnit& u = Unit();
  u.form = nullptr;
  u.closing = form;
  form->EndHourGlass();
  form->MsgLabel->clear();
  new OtherWindowShown(form);
  auto* timer = new QTimer(form);
  QElapsedTimer* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::destroyed, [clock] { delete clock; });
  QObject::connect(timer, &QTimer::timeout, form, [form, left, clock] {
    ProgBarUnit& unit = Unit();
    const qint64 remaining = left - clock->elapsed();
    if (remaining <= 0 && form->ProgressBar1->value() < kBarSteps) {
      // A tick come late on a busy machine: the bar is shown full for a tick before the window goes.
      form->ProgressBar1->setValue(kBarSteps);
      form->ProgressBar1->repaint();
      return;
    }
    if (remaining <= 0) {
      if (unit.closing == form) unit.closing = nullptr;
      Discard(form);
      return;
    }
    const int ticks = static_cast<int>(std::max<qint64>(1, remaining / kCloseTickMs));
    const int position = form->ProgressBar1->value();
    const int toFull = kBarSteps - position;
    const int step = toFull > 0 ? (toFull + ticks - 1) / ticks : 0;
    form->MsgLabel->clear();
    form->ProgressBar1->setValue(std::min(position + step, kBarSteps));
  });
  timer->start(kCloseTickMs);
}

void OpenWindow(const QString& caption, int formType) {
  ProgBarUnit& u = Unit();
  auto* form = new TProgBarForm();
  u.form = form;
  u.counter.FormType = formType;
  form->CancelBtn->hide();
  form->setFixedSize(kClientWidth, kClientHeight - kCancelRowHeight);

  form->setWindowTitle(caption);
  form->MsgLabel->clear();
  u.counter.BarPosition = 0;
  form->DummyBtn->move(-100, form->DummyBtn->y());
  form->ProgressBar1->setRange(0, kBarSteps);
  form->ProgressBar1->setValue(0);
  form->ProgressBar1->setGeometry(15, 54, form->width() - 30, 15);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), form->size());
    frame.moveCenter(screen->geometry().center());
    form->move(frame.topLeft());
  }
  form->show();
  form->DummyBtn->setFocus();
}

// The state every open starts from.
void ResetUnit(QWidget* form, bool shown) {
  ProgBarUnit& u = Unit();
  // Progress windows do not nest; a caller that never closed its window must not leave it (and
  // its hourglass) behind, whether or not this open makes a window of its own.
  DestroyWindow();
  QCoreApplication::processEvents();
  u.openTime.start();
  u.activeBefore = QApplication::activeWindow();
  u.lastPaint.invalidate();
  u.lastEvents.invalidate();
  u.paintPending = false;
  u.callingForm = form;
  u.counter = nk::ProgBarCounter();
  u.shown = shown && !u.windowless;
  u.cancelled = false;
  u.cancelable = false;
}

}  // namespace

namespace nk {

void ProgBarCounter::AddCount(int count, bool isAbsolute) {
  if (!isAbsolute)
    DoneCount += count;
  else if (count > DoneCount)
    DoneCount = count;
}

void ProgBarCounter::ReachDate(TDateTime date) {
  DoneCount = ProgBarDays(StartDate, date);
}

int ProgBarCounter::TargetPosition() const {
  if (!(DoneCount > BarPosition * StepSize)) return BarPosition;
  if (!(StepSize > 0)) return std::max(BarPosition, kBarSteps);
  // Jump straight to the answer of the step-by-step loop (a huge count must not spin), then
  // settle the last step with the loop's own floating comparison.
  const double estimate = std::ceil(static_cast<double>(DoneCount) / StepSize);
  const double cap = std::numeric_limits<int>::max();
  int64_t p = static_cast<int64_t>(std::min(std::max(estimate, static_cast<double>(BarPosition)), cap));
  while (p > BarPosition && !(DoneCount > (p - 1) * StepSize)) --p;
  while (p < cap && DoneCount > p * StepSize) ++p;
  return static_cast<int>(p);
}

int64_t ProgBarDays(TDateTime startDate, TDateTime endDate) {
  const double days = std::nearbyint(endDate - startDate + 1);
  if (!std::isfinite(days)) return 0;
  return static_cast<int64_t>(std::clamp(days, -1e15, 1e15));
}

TProgBarForm* ProgBarWindow() { return Unit().form; }

void SetProgBarWindowless(bool windowless) { Unit().windowless = windowless; }

const ProgBarCounter& ProgBarProgress() { return Unit().counter; }

// The imports of a user's file of any size offer what the other operations do not: a file of
// hundreds of megabytes holds the program for minutes, and the user must have a way out.
void ProgBarOfferCancel() {
  ProgBarUnit& u = Unit();
  if (!u.shown || !u.form) return;
  u.cancelable = true;
  TProgBarForm* form = u.form;
  form->setFixedSize(kClientWidth, kClientHeight);
  form->CancelBtn->show();
  form->CancelBtn->setEnabled(true);
  QObject::connect(form->CancelBtn, &QPushButton::clicked, form, [form] { form->close(); });
  // The window has no parent: under the modal import window its button would take no click.
  form->hide();
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  form->DummyBtn->setFocus();
}

bool ProgBarCancelOffered() { return Unit().cancelable; }

}  // namespace nk

TProgBarForm::TProgBarForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName("ProgBarForm");
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("Nokaru");
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, nk::ToQColor(clBtnFace));
  setPalette(pal);
  QFont f("ＭＳ Ｐゴシック");
  f.setPixelSize(12);
  setFont(f);

  MsgLabel = new QLabel(this);
  MsgLabel->setGeometry(32, 20, 337, 16);
  QFont lf("MS UI Gothic");
  lf.setPixelSize(12);
  MsgLabel->setFont(lf);

  Image1 = new QLabel(this);
  Image1->setGeometry(16, 20, 16, 16);
  Image1->setPixmap(ProgBarPicture());

  DummyBtn = new QPushButton("DummyBtn", this);
  DummyBtn->setGeometry(8, 112, 65, 25);

  CancelBtn = new QPushButton("キャンセル", this);
  CancelBtn->setGeometry(155, 110, 65, 20);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(16, 64, 329, 17);
  ProgressBar1->setTextVisible(false);
}

TProgBarForm::~TProgBarForm() { EndHourGlass(); }

void TProgBarForm::EndHourGlass() {
  if (FHourGlass) QApplication::restoreOverrideCursor();
  FHourGlass = false;
}

void TProgBarForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FHourGlass) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FHourGlass = true;
  }
}

// The window has no close box and offers no cancelling: neither the window manager's close nor
// Escape may take it away from under the running operation.
// Where the window offers cancelling (nk::ProgBarOfferCancel), both ask the operation to stop: it
// stops at its next step and closes the window itself.
void TProgBarForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  reject();
}

void TProgBarForm::reject() {
  ProgBarUnit& u = Unit();
  if (u.form != this || !u.cancelable || u.cancelled) return;
  u.cancelled = true;
  CancelBtn->setEnabled(false);
}

void ProgBarOpen(QWidget* Form, const QString& Caption, int Total, int MinTotal, bool Cancelable) {
  ResetUnit(Form, Total >= MinTotal);
  ProgBarUnit& u = Unit();
  if (!u.shown) return;
  OpenWindow(Caption, 0);
  u.counter.StepSize = static_cast<double>(Total) / kBarSteps;
}

void ProgBarOpenDate(QWidget* Form, const QString& Caption, int MinDays, TDateTime StartDate,
                     TDateTime EndDate, bool Cancelable) {
  const int64_t days = nk::ProgBarDays(StartDate, EndDate);
  ResetUnit(Form, days >= static_cast<int64_t>(MinDays));
  ProgBarUnit& u = Unit();
  u.counter.StartDate = StartDate;
  u.counter.EndDate = EndDate;
  u.counter.FormType = 1;
  if (!u.shown) return;
  OpenWindow(Caption, 1);
  u.counter.StepSize = static_cast<double>(days) / kBarSteps;
}

namespace {

// Lets the window paint again (painting whatever changed while it was held back).
void ResumePainting() {
  ProgBarUnit& u = Unit();
  if (u.form && !u.form->updatesEnabled()) u.form->setUpdatesEnabled(true);
}

// A held-back step is painted once the interval since the last paint has run out, by a timer
// that fires when the loop next handles events: after a burst of steps and a pause the window
// shows the last step, not the one before the burst.
void PaintHeldBackLater() {
  ProgBarUnit& u = Unit();
  if (u.paintPending || !u.form) return;
  u.paintPending = true;
  const qint64 left = std::max<qint64>(0, kStepPaintMs - (u.lastPaint.isValid() ? u.lastPaint.elapsed() : 0));
  QTimer::singleShot(static_cast<int>(left), u.form, [] {
    ProgBarUnit& unit = Unit();
    if (!unit.paintPending) return;
    unit.paintPending = false;
    if (!unit.form || unit.form->updatesEnabled()) return;
    ResumePainting();
    unit.lastPaint.start();
  });
}

bool Step(const QString& Text, int Count, bool IsAbsolute, bool ForcePaint) {
  ProgBarUnit& u = Unit();
  bool painted = false;
  if (u.shown) {
    if (u.counter.FormType == 1)
      u.counter.ReachDate(ParseDate(Text));
    else
      u.counter.AddCount(Count, IsAbsolute);
    const bool paint = ForcePaint || !u.lastPaint.isValid() || u.lastPaint.elapsed() >= kStepPaintMs;
    if (paint) {
      ResumePainting();
      u.lastPaint.start();
      u.paintPending = false;
      painted = true;
    } else {
      if (u.form && u.form->updatesEnabled()) u.form->setUpdatesEnabled(false);
      PaintHeldBackLater();
    }
    // One label repaint however many steps the bar moves.
    ShowProgress(u.counter.TargetPosition(), Text);
  }
  if (painted || !u.lastEvents.isValid() || u.lastEvents.elapsed() >= kStepEventsMs) {
    QCoreApplication::processEvents();
    u.lastEvents.start();
  }
  return u.cancelled;
}

}  // namespace

bool ProgBarStep(const QString& Text, int Count, bool IsAbsolute) { return Step(Text, Count, IsAbsolute, false); }

bool ProgBarCancelled() { return Unit().cancelled; }

void ProgBarClose() {
  ProgBarUnit& u = Unit();
  if (u.shown && u.form) {
    if (u.counter.FormType == 1) Step(FormatDateText("yyyy/mm/dd", u.counter.EndDate), 1, false, true);
    ResumePainting();
    // Clicks and keys aimed at the window while it ran are dropped, not delivered to whatever
    // lies beneath it once it is gone.
    QCoreApplication::removePostedEvents(u.form);
    const qint64 left = kMinShowMs - u.openTime.elapsed();
    // A window that offered Cancel is modal: left standing, it would hold back the user's input.
    if (left > 0 && !u.cancelable) WaitOutMinimum(u.form, left);
  }
  // The window that was active before a window without a calling form took the keyboard gets it
  // back while the closed window waits out its time.
  QWidget* front = u.callingForm;
  if (!front && u.closing) front = u.activeBefore;
  BringToFront(front);
  if (u.shown) {
    if (u.form) {
      TProgBarForm* form = u.form;
      u.form = nullptr;
      form->EndHourGlass();
      form->hide();
      DeleteWhenAlone(form, true);
    }
    QCoreApplication::processEvents();
  }
}

void ProgBarHide() {
  ProgBarUnit& u = Unit();
  if (!u.shown || !u.form) return;
  BringToFront(u.callingForm);
  u.form->hide();
}

void ProgBarShow() {
  ProgBarUnit& u = Unit();
  if (!u.shown || !u.form) return;
  ResumePainting();
  u.form->show();
  u.form->raise();
}
