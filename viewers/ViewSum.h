#pragma once
// A viewer matrix cell's sum as it was worked: exact in 128 bits (WideSum), so that a cell whose
// terms pass the end of the amount range on the way and come back inside reads its true value.
// Lost marks a sum one of whose terms was itself a sum stopped at the range's end whose true value
// could not be worked again (viewers/TrueEntries.h): its true value is no longer known.
#include <cstdint>

#include "platform/Currency.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"

struct TViewSum {
  nk::WideSum Sum;
  bool Lost = false;

  TViewSum() = default;
  TViewSum(Currency a) : Sum(a), Lost(nk::AtRangeEnd(a)) {}  // NOLINT: an amount is a sum of one term
  // A value worked whole (a single line worth more than an amount holds): known, never lost.
  explicit TViewSum(const nk::WideSum& a) : Sum(a) {}
  // A sum stopped at the range's end on the side Negative says, whose true value is not known.
  static TViewSum Stopped(bool Negative) {
    TViewSum s(Currency::FromRaw(Negative ? INT64_MIN : INT64_MAX));
    s.Lost = true;
    return s;
  }

  TViewSum& operator+=(const TViewSum& b) {
    Sum += b.Sum;
    Lost = Lost || b.Lost;
    return *this;
  }
  TViewSum& operator-=(const TViewSum& b) {
    Sum -= b.Sum;
    Lost = Lost || b.Lost;
    return *this;
  }
  friend TViewSum operator+(TViewSum a, const TViewSum& b) { return a += b; }
  friend TViewSum operator-(TViewSum a, const TViewSum& b) { return a -= b; }
  TViewSum operator-() const {
    TViewSum s = *this;
    s.Sum = -Sum;
    return s;
  }

  // Beyond what an amount holds, or not known: a figure of it shows the mark of one that cannot
  // be shown.
  bool Beyond() const { return Lost || Sum.Beyond(); }
  bool Negative() const { return Sum.raw < 0; }
  // As an amount: the sum itself when it fits, else the end of the range on its side.
  Currency Shown() const {
    if (Lost) return Currency::FromRaw(Negative() ? INT64_MIN : INT64_MAX);
    bool stopped = false;
    return Sum.Within(stopped);
  }
};
