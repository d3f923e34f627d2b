#pragma once
// What a user waits for at start-up, measured for the benchmark (bench/starttopaint.py): with
// the environment variable NK_START_TO_PAINT set to the time the process was started, in
// nanoseconds of the system clock (Python's time.time_ns(), `date +%s%N`), the program prints
// "start-to-paint <ms> ms" to standard error once the money viewer has been painted for the
// first time, and ends. Without the variable nothing is installed.
class QApplication;
class QByteArray;

namespace nk {

// Watches app's paint events for the first one of the money viewer when the variable asks.
void InstallStartToPaintProbe(QApplication& app);

// Milliseconds from a start in nanoseconds of the system clock (as the variable holds it) to now;
// negative when the text is not such a time.
double MsSinceStart(const QByteArray& startNs);

}  // namespace nk
