#pragma once
// Amounts at the ends of what an amount holds: an entered amount beyond them is refused with a
// message where it is entered; a sum beyond them (a viewer's total, a register's running total)
// stops at the end and the user is told once.
#include <QString>

#include <functional>

#include "platform/Currency.h"
#include "platform/SumStops.h"

namespace nk {

// The message of an entered amount (typed, pasted, a calculator's result or a product) beyond
// what an amount holds.
QString AmountBeyondRangeMessage();
// The message of a sum that stopped at the end of the range.
QString SumBeyondRangeMessage();
// The message of a running balance past the range (a register's, shown as the marks).
QString RunningTotalBeyondRangeMessage();
// Shows that message for the viewer's sums, once in a session.
void TellSumBeyondRange();
// Shows the running balance's for a register's running totals, once in a session: a register's balance is another
// figure than the viewer's sums, and the viewer having told of its own does not tell the user
// that the balance a register shows stopped at the range's end.
void TellRunningTotalBeyondRange();
// The next stopped sum and running total are told again (a test's fresh start).
void ResetSumBeyondRangeTold();

// Shows the message of a stopped sum when a sum stopped under the thread's open SumStopRecord
// (platform/SumStops.h: a report or graph being made and shown), once for that record; nothing
// when none stopped or no record is open (a file written without a window).
void TellStoppedSums();
// While it lives (a report's or graph's window running), a sum stopped under the open record is
// told once the event loop has handled the event it stopped in (a page drawn, a file written); a
// sum that stopped before it is told as soon as the loop runs, over the window.
class StoppedSumsToldLater {
 public:
  StoppedSumsToldLater();
  ~StoppedSumsToldLater();
  StoppedSumsToldLater(const StoppedSumsToldLater&) = delete;
  StoppedSumsToldLater& operator=(const StoppedSumsToldLater&) = delete;

 private:
  SumStopRecord* record_;
  std::function<void()> previous_;
};

// Value as an amount into Out. False, after the message, when it lies beyond what an amount
// holds; Out is then left as it was.
bool EnteredAmount(long double Value, Currency& Out);

// The amount of an amount field's text as EnteredAmount takes it; an empty text is 0.
bool EnteredAmountText(const QString& Text, Currency& Out);

// True when Value lies within what an amount holds (no message).
bool AmountFits(long double Value);
// True when the amount a field or grid cell shows, read whole (ParseShownAmount), lies within it.
bool AmountTextFits(const QString& Text);

}  // namespace nk
