#include "platform/ScreenPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace nk {
namespace {

bool HoldsSize(const QRect& r, const std::vector<ScreenArea>& screens) {
  if (r.width() <= 0 || r.height() <= 0) return false;
  for (const ScreenArea& s : screens)
    if (r.width() <= s.Screen.width() && r.height() <= s.Screen.height()) return true;
  return screens.empty();
}

long long Overlap(const QRect& a, const QRect& b) {
  const QRect i = a.intersected(b);
  return i.isEmpty() ? 0 : static_cast<long long>(i.width()) * i.height();
}

long long DistanceSquared(const QRect& r, const QPoint& p) {
  const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

const QRect& Landing(const QRect& r, const std::vector<ScreenArea>& screens) {
  const ScreenArea* best = &screens.front();
  long long bestOverlap = -1;
  for (const ScreenArea& s : screens) {
    const long long o = Overlap(r, s.Work);
    if (o > bestOverlap) best = &s, bestOverlap = o;
  }
  if (bestOverlap > 0) return best->Work;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (const ScreenArea& s : screens) {
    const long long d = DistanceSquared(s.Work, r.center());
    if (d < bestDistance) best = &s, bestDistance = d;
  }
  return best->Work;
}

// Along one axis: a window of `size` starting at `start`, kept within [lo, lo + span).
int Fit(int start, int size, int lo, int span) { return std::clamp(start, lo, lo + std::max(0, span - size)); }

}  // namespace

std::vector<ScreenArea> CurrentScreenAreas() {
  std::vector<ScreenArea> areas;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) areas.push_back({primary->geometry(), primary->availableGeometry()});
  for (QScreen* s : QGuiApplication::screens())
    if (s != primary) areas.push_back({s->geometry(), s->availableGeometry()});
  return areas;
}

QRect PlaceOnScreens(const QRect& stored, const QRect& fallback, const std::vector<ScreenArea>& screens, QSize minimum,
                     const QMargins& frame) {
  QRect r = HoldsSize(stored, screens) ? stored : fallback;
  if (screens.empty()) return r;
  if (!HoldsSize(r, screens)) {
    // Neither value fits: two thirds of the primary work area, centred.
    const QRect& wa = screens.front().Work;
    r = QRect(wa.left() + wa.width() / 6, wa.top() + wa.height() / 6, wa.width() * 2 / 3, wa.height() * 2 / 3);
  }
  const QRect& wa = Landing(r, screens);
  // The room a client area has on the work area once its frame is counted.
  const QRect room = wa.marginsRemoved(frame);
  const int w = std::clamp(r.width(), std::min(minimum.width(), room.width()), std::max(1, room.width()));
  const int h = std::clamp(r.height(), std::min(minimum.height(), room.height()), std::max(1, room.height()));
  return QRect(Fit(r.left(), w, room.left(), room.width()), Fit(r.top(), h, room.top(), room.height()), w, h);
}

QRect PlaceOnCurrentScreens(const QRect& stored, const QRect& fallback, QSize minimum, const QMargins& frame) {
  return PlaceOnScreens(stored, fallback, CurrentScreenAreas(), minimum, frame.isNull() ? ShownWindowFrame() : frame);
}

QMargins ShownWindowFrame() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QMargins();
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->isVisible() || w->flags().testFlag(Qt::FramelessWindowHint)) continue;
    const Qt::WindowType type = w->type();
    if (type != Qt::Window && type != Qt::Dialog) continue;
    const QMargins m = w->frameMargins();
    if (m.top() > 0) return m;
  }
  return QMargins();
}

namespace {

// Waits for the window's frame and moves the window once, as KeepFrameOnScreen says.
class FrameKeeper : public QObject {
 public:
  static constexpr const char* kName = "nkFrameKeeper";
  explicit FrameKeeper(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kName));
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        // The frame comes with the window manager's answer to the mapping, which the native
        // window hears (an exposure) and the widget may not (no move when the client stays put).
        if (watched == window_ && window_->windowHandle() != nullptr && handle_ == nullptr) {
          handle_ = window_->windowHandle();
          handle_->installEventFilter(this);
        }
        Check(false);
        break;
      case QEvent::Expose:
        Check(watched == handle_.data());
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        Check(false);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Exposed: the window is on the screen, framed if the window manager frames it at all.
  void Check(bool exposed) {
    if (done_) return;
    const QWindow* handle = window_->windowHandle();
    if (handle == nullptr || !window_->isVisible()) return;
    // A window shown maximised or minimised is left to the window manager: at its restore the
    // geometry still read is the maximised one, and moving by it would replace the user's place.
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return Finish();
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) {
      // Not framed yet; exposed without a frame, it gets none, and a later move is the user's.
      if (exposed) Finish();
      return;
    }
    const QRect now = window_->geometry();
    const QRect placed = PlaceOnScreens(now, now, CurrentScreenAreas(), window_->minimumSize(), frame);
    Finish();
    if (placed != now) window_->setGeometry(placed);
  }

  void Finish() {
    done_ = true;
    window_->removeEventFilter(this);
    if (handle_ != nullptr) handle_->removeEventFilter(this);
    deleteLater();
  }

  QWidget* window_;
  QPointer<QWindow> handle_;
  bool done_ = false;
};

}  // namespace

void KeepFrameOnScreen(QWidget* window) {
  if (window == nullptr ||
      window->findChild<QObject*>(QLatin1String(FrameKeeper::kName), Qt::FindDirectChildrenOnly) != nullptr)
    return;  // one already waits
  new FrameKeeper(window);
}

void RestorePlace(QWidget* window, const QRect& stored) {
  const QWindow* handle = window->windowHandle();
  const bool shown = window->isVisible() && handle != nullptr;
  // A place held in this session is a size the user had: it is kept however small (only the
  // window's own minimum holds), and one larger than the screens now hold is shrunk onto them
  // rather than taken for no value.
  const QSize minimum = window->minimumSize();
  QRect fallback = stored;
  if (const std::vector<ScreenArea> screens = CurrentScreenAreas(); !screens.empty())
    fallback.setSize(stored.size().boundedTo(screens.front().Work.size()));
  window->setGeometry(PlaceOnCurrentScreens(stored, fallback, minimum, shown ? handle->frameMargins() : QMargins()));
  if (!shown) KeepFrameOnScreen(window);
}

}  // namespace nk
