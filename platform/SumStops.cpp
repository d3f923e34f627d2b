#include "platform/SumStops.h"

#include <utility>

namespace nk {

namespace {
thread_local SumStopRecord* tOpenRecord = nullptr;
thread_local uint64_t tLastSerial = 0;
}  // namespace

SumStopRecord::SumStopRecord() : outer_(tOpenRecord), serial_(++tLastSerial) { tOpenRecord = this; }

SumStopRecord::~SumStopRecord() { tOpenRecord = outer_; }

SumStopRecord* SumStopRecord::Open() { return tOpenRecord; }

bool SumStopRecord::TakeUntold() {
  waiting_ = false;
  if (!stopped_ || told_) return false;
  told_ = true;
  return true;
}

void SumStopRecord::SetOnStop(std::function<void()> OnStop) {
  onStop_ = std::move(OnStop);
  if (stopped_) CallOnStop();
}

void SumStopRecord::Note() {
  stopped_ = true;
  CallOnStop();
}

void SumStopRecord::CallOnStop() {
  if (told_ || waiting_ || !onStop_) return;
  waiting_ = true;
  onStop_();
}

SumStopsAside::SumStopsAside() : outer_(tOpenRecord) { tOpenRecord = nullptr; }

SumStopsAside::~SumStopsAside() { tOpenRecord = outer_; }

void NoteSumStopped() {
  if (tOpenRecord != nullptr) tOpenRecord->Note();
}

}  // namespace nk
