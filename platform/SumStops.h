#pragma once
// A record of the sums that stopped at the end of the amount range while a report or a graph is
// made and shown: the saturating sums of CurrencyChecked.h and WideSum note each stop into the
// record open on their thread (none open: nothing is noted), and whoever opened it tells the user.
#include <cstdint>
#include <functional>

namespace nk {

class SumStopRecord {
 public:
  // Opens the record; it is the thread's open record until it closes, and the one open before it
  // is again after.
  SumStopRecord();
  ~SumStopRecord();
  SumStopRecord(const SumStopRecord&) = delete;
  SumStopRecord& operator=(const SumStopRecord&) = delete;

  // The record open on this thread; null when none is.
  static SumStopRecord* Open();
  // Tells this record from any other opened on the thread before or after it.
  uint64_t Serial() const { return serial_; }

  bool Stopped() const { return stopped_; }
  // True once: the first time it is asked after a sum stopped.
  bool TakeUntold();

  // OnStop is called at a stop noted while the record has not told and no earlier call waits to
  // tell (a call waits from OnStop until the next TakeUntold), and at once when a sum has stopped
  // untold already; an empty OnStop calls nothing.
  void SetOnStop(std::function<void()> OnStop);
  const std::function<void()>& OnStop() const { return onStop_; }

  void Note();

 private:
  void CallOnStop();

  SumStopRecord* outer_;
  uint64_t serial_;
  bool stopped_ = false;
  bool told_ = false;
  bool waiting_ = false;
  std::function<void()> onStop_;
};

// While it lives, no record is open on the thread: a window that tells of its own stopped sums
// (a viewer painting behind a report's or graph's window) notes them into no other's record,
// which would tell the user over that window that its sums had stopped. The record open before
// it is open again after.
class SumStopsAside {
 public:
  SumStopsAside();
  ~SumStopsAside();
  SumStopsAside(const SumStopsAside&) = delete;
  SumStopsAside& operator=(const SumStopsAside&) = delete;

 private:
  SumStopRecord* outer_;
};

// Notes a stopped sum into the thread's open record.
void NoteSumStopped();

}  // namespace nk
