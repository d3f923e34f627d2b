/*
 * Keeps one replaceable pair of functions, a clock and a wait, and swaps the whole pair between
 * real time and a counter that moves only when waited on.
 */
#include "platform/TickClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace nk {

namespace {

qint64 SystemNow() {
  static const QElapsedTimer start = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return start.elapsed();
}

// A wait on the window thread runs its events (painting, the user's Escape) instead of sleeping.
void SystemWait(int ms) {
  if (ms <= 0) return;
  if (!QCoreApplication::instance()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  QEventLoop loop;
  // The loop is the timer's context as well as its target, so no quit arrives after the loop is
  // gone.
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

TickClock SystemClock() { return {SystemNow, SystemWait}; }

}  // namespace

TickClock& Ticks() {
  static TickClock clock = SystemClock();
  return clock;
}

void ResetTicks() { Ticks() = SystemClock(); }

void UseInstantTicks() {
  // Static, so a second call goes on from the count reached and the time never runs backwards.
  static qint64 now = 0;
  Ticks() = {[] { return now; },
             [](int ms) {
               if (QCoreApplication::instance()) QCoreApplication::processEvents();
               if (ms > 0) now += ms;
             }};
}

}  // namespace nk
