/*
 * Measures the time from the start of the process to the first paint of the money viewer, prints
 * it and ends the program. When the environment gives a start time, an event filter on the whole
 * application waits for that paint; a zero timer then works out the figure and leaves the event
 * loop.
 */
#include "shell/StartToPaint.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

#include "viewers/BaseView.h"

namespace nk {
namespace {

constexpr const char* kVariable = "NK_START_TO_PAINT";

// True for the money viewer and every widget inside it.
bool InMoneyViewer(QObject* object) {
  for (auto* w = qobject_cast<QWidget*>(object); w != nullptr; w = w->parentWidget())
    if (qobject_cast<TBaseViewFrame*>(w) != nullptr) return true;
  return false;
}

class StartToPaintProbe : public QObject {
 public:
  StartToPaintProbe(QApplication& app, QByteArray start) : QObject(&app), start_(std::move(start)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // False lets the event go on to its widget, so the viewer does paint; seen_ keeps later paints
    // from starting a second timer.
    if (event->type() != QEvent::Paint || seen_ || !InMoneyViewer(watched)) return false;
    seen_ = true;
    // Measured when this paint, and the rest of the window's painting it belongs to, is done.
    QTimer::singleShot(0, this, [this] {
      std::fprintf(stderr, "start-to-paint %.1f ms\n", MsSinceStart(start_));
      std::fflush(stderr);
      QCoreApplication::exit(0);
    });
    return false;
  }

 private:
  QByteArray start_;
  bool seen_ = false;
};

}  // namespace

double MsSinceStart(const QByteArray& startNs) {
  bool ok = false;
  const qint64 start = startNs.trimmed().toLongLong(&ok);
  // Zero and negative numbers count as no time, just like text that is not a number.
  if (!ok || start <= 0) return -1;
  const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  return double(now - start) / 1e6;
}

void InstallStartToPaintProbe(QApplication& app) {
  const QByteArray start = qgetenv(kVariable);
  if (start.isEmpty()) return;
  app.installEventFilter(new StartToPaintProbe(app, start));
}

}  // namespace nk
