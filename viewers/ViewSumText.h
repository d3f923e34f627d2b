#pragma once
// A viewer sum kept in a list as text (today's status lists): a sum past the range whose true
// value is known is written whole and read back whole, so a figure worked from it later (a net
// worth, a balance of the period) is exact; one whose true value is lost stays at the range's end,
// where TViewSum takes it as lost. A figure is narrowed only where it is shown.
#include <QString>

#include "store/OutsideAmountText.h"
#include "viewers/ViewSum.h"

namespace nk {

inline TViewSum ViewSumOfText(const QString& Text) {
  const WideSum whole = OutsideWideText(Text);
  if (!whole.Beyond()) return TViewSum(Currency::FromRaw(static_cast<int64_t>(whole.raw)));
  TViewSum s;
  s.Sum = whole;
  return s;
}

inline QString ViewSumText(const TViewSum& Sum) {
  return WideFigureText(Sum.Lost ? WideSum(Sum.Shown()) : Sum.Sum);
}

}  // namespace nk
