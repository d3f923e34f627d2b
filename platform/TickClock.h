#pragma once
// The program's millisecond clock and its short waits on the window thread, in one place so that
// a test can run code that paces itself on a clock of the test's own instead of real time.
#include <QtGlobal>

#include <functional>

namespace nk {

struct TickClock {
  std::function<qint64()> Now;    // milliseconds from a fixed start; never goes back
  std::function<void(int)> Wait;  // lets the given milliseconds pass; pending events run meanwhile
};

// The clock in use: the system's monotonic clock and a timer-driven wait, until replaced.
TickClock& Ticks();
// Puts the system's clock back.
void ResetTicks();
// A clock that moves only when waited on: a Wait adds its milliseconds at once, after letting
// pending events run. For test processes, which must not spend real time on paced windows.
void UseInstantTicks();

}  // namespace nk
