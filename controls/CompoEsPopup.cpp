#include "controls/CompoEsPopup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCursor>
#include <QWindow>

#include <algorithm>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/HeldKey.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

// Keeps the arrow cursor up while a pop-up runs, and takes it down on every way out.
class ArrowCursor {
 public:
  ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
  ArrowCursor(const ArrowCursor&) = delete;
  ArrowCursor& operator=(const ArrowCursor&) = delete;
};

}  // namespace

void CreateSharedPopups() {
  if (!CalcPopup) CalcPopup = new TCalcEs(qApp);
  if (!CalendarPopup) CalendarPopup = new TCalEs(qApp);
  if (!MonthPopup) MonthPopup = new TMCalEs(qApp);
}

// The limits are the work area's own edges, not its size counted from the screen origin, so a
// pop-up beside a field on a second monitor stays on that monitor.
QPoint PlacePopup(const QRect& field, const QSize& size, const QRect& workArea) {
  const int fieldBottom = field.y() + field.height();
  const int areaRight = workArea.x() + workArea.width();
  const int areaBottom = workArea.y() + workArea.height();
  int x = field.x() + (field.width() - size.width()) / 2;
  if (x < workArea.x()) x = workArea.x();
  if (field.x() + (field.width() + size.width()) / 2 > areaRight) x = areaRight - size.width();
  const int y = fieldBottom + size.height() < areaBottom ? fieldBottom + 2 : field.y() - size.height();
  return QPoint(x, y);
}

QRect WorkAreaNear(const QRect& field) {
  const QPoint centre = field.center();
  SelectMonitor(centre.x(), centre.y());
  TRect area;
  GetWorkArea(area);
  return area.ToQRect();
}

QRect ScreenRectOf(const QWidget* widget) {
  if (!widget) return QRect(QCursor::pos(), QSize(0, 0));
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

PopupForm::PopupForm(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::StrongFocus);
}

PopupForm::~PopupForm() = default;

bool PopupForm::Run(const QPoint& topLeft, QWidget* calledForm) {
  move(topLeft);
  show();
  if (calledForm) calledForm->repaint();
  // Given as a pop-up's focus, as a pick list gets it: the field it was opened from is not left
  // (a grid's cell editor stays on its cell to take the choice, and the keys after it).
  setFocus(Qt::PopupFocusReason);
  ArrowCursor cursor;
  if (!FFinished) {
    QEventLoop loop;
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
  }
  hide();
  // Posted, so they reach whichever field has the keys once the caller has applied the choice.
  QWindow* const target = calledForm != nullptr ? calledForm->window()->windowHandle() : nullptr;
  for (std::unique_ptr<QKeyEvent>& key : FLateKeys)
    if (target != nullptr) QCoreApplication::postEvent(target, key.release());
  FLateKeys.clear();
  return FChosen;
}

// A fast typist's next keys come in the same batch as the Enter that chose: they reach this
// window until its loop has returned. They are held, not read as more input to the pop-up (an
// arrow would move the chosen date, a figure would change the result), and passed on by Run.
bool PopupForm::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (FFinished && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A release whose press came before the choice (the Enter's own) stays here.
    const bool pressedLate = std::any_of(FLateKeys.begin(), FLateKeys.end(), [key](const std::unique_ptr<QKeyEvent>& k) {
      return k->type() == QEvent::KeyPress && k->key() == key->key();
    });
    if (type == QEvent::KeyPress || pressedLate) FLateKeys.push_back(std::unique_ptr<QKeyEvent>(key->clone()));
    return true;
  }
  // Esc closes every pop-up: held down, its repeats must not reach the field's window.
  if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) DropRepeatsOf(Qt::Key_Escape);
  return QWidget::event(event);
}

void PopupForm::Finish(bool chosen) {
  if (FFinished) return;
  FFinished = true;
  FChosen = chosen;
  if (FLoop) FLoop->quit();
}

// Frame of a raised (or, when down, sunken) button face. A button that stays down (latched) is
// filled with the lighter dither of a pressed speed button.
void DrawButtonFace(TCanvas& c, const TRect& r, bool down, bool latched) {
  c.Brush.Color = clBtnFace;
  c.Brush.Style = bsSolid;
  c.FillRect(r);
  if (latched) c.Painter().fillRect(r.ToQRect(), QBrush(ToQColor(clBtnHighlight), Qt::Dense4Pattern));
  const TColor outerLight = down ? cl3DDkShadow : clBtnHighlight;
  const TColor outerDark = down ? clBtnHighlight : cl3DDkShadow;
  const TColor innerDark = clBtnShadow;
  c.Pen.Color = outerLight;
  c.MoveTo(r.Left, r.Bottom - 1);
  c.LineTo(r.Left, r.Top);
  c.LineTo(r.Right - 1, r.Top);
  c.Pen.Color = outerDark;
  c.MoveTo(r.Right - 1, r.Top);
  c.LineTo(r.Right - 1, r.Bottom - 1);
  c.LineTo(r.Left - 1, r.Bottom - 1);
  c.Pen.Color = innerDark;
  if (down) {
    c.MoveTo(r.Left + 1, r.Bottom - 2);
    c.LineTo(r.Left + 1, r.Top + 1);
    c.LineTo(r.Right - 1, r.Top + 1);
  } else {
    c.MoveTo(r.Right - 2, r.Top + 1);
    c.LineTo(r.Right - 2, r.Bottom - 2);
    c.LineTo(r.Left, r.Bottom - 2);
  }
}

qint64 PopupForm::TickCount() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

void PopupForm::mousePressEvent(QMouseEvent* event) {
  // Not handed to QWidget: a Qt pop-up would close itself on a press outside; this one closes on
  // the release, as its users expect.
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  if (rect().contains(pos)) PopupMouseDown(pos);
}

void PopupForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  if (!rect().contains(pos)) {
    Finish(false);
    return;
  }
  PopupMouseUp(pos);
}

void PopupForm::closeEvent(QCloseEvent* event) {
  Finish(false);
  QWidget::closeEvent(event);
}

void PopupForm::hideEvent(QHideEvent* event) {
  // Qt hides pop-ups itself when the application loses the focus; that ends it without a choice.
  Finish(false);
  QWidget::hideEvent(event);
}

}  // namespace nk
