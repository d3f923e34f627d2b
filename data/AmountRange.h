#pragma once
// Amounts at the ends of what an amount holds: an entered amount beyond them is refused with a
// message where it is entered; a sum beyond them (a viewer's total, a register's running total)
// stops at the end and the user is told once.
#include <QString>

#include "platform/Currency.h"

namespace nk {

// The message of an entered amount (typed, pasted, a calculator's result or a product) beyond
// what an amount holds.
QString AmountBeyondRangeMessage();
// The message of a sum that stopped at the end of the range.
QString SumBeyondRangeMessage();
// Shows that message for the viewer's sums, once in a session.
void TellSumBeyondRange();
// Shows it for a register's running totals, once in a session: a register's balance is another
// figure than the viewer's sums, and the viewer having told of its own does not tell the user
// that the balance a register shows stopped at the range's end.
void TellRunningTotalBeyondRange();
// The next stopped sum and running total are told again (a test's fresh start).
void ResetSumBeyondRangeTold();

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
