#pragma once
// A graph's amounts gathered by period and series and worked in 128 bits: a period's sum or a
// running total that passes the end of the amount range on the way and comes back is exact, and
// only a figure that is itself past the range stops at its end, as it is read.
#include <cstddef>
#include <vector>

#include "platform/Currency.h"
#include "platform/WideSum.h"

namespace nkgrf {

class PeriodSums {
 public:
  PeriodSums(int Periods, int Series)
      : FSeries(static_cast<std::size_t>(Series)), FSums(static_cast<std::size_t>(Periods) * FSeries) {}

  void Add(int Period, int Series, Currency Amount) { At(Period, Series) += Amount; }
  void Sub(int Period, int Series, Currency Amount) { At(Period, Series) -= Amount; }
  // Each period of the series adds the total of the periods before it.
  void RunOn(int Series) {
    const auto s = static_cast<std::size_t>(Series);
    for (std::size_t p = 1; p * FSeries < FSums.size(); ++p) FSums[p * FSeries + s] += FSums[(p - 1) * FSeries + s];
  }
  // The figure as an amount, stopped at the range's end only when it lies past it.
  Currency Value(int Period, int Series) const {
    return FSums[static_cast<std::size_t>(Period) * FSeries + static_cast<std::size_t>(Series)].Within();
  }

 private:
  nk::WideSum& At(int Period, int Series) {
    return FSums[static_cast<std::size_t>(Period) * FSeries + static_cast<std::size_t>(Series)];
  }

  std::size_t FSeries;
  std::vector<nk::WideSum> FSums;
};

}  // namespace nkgrf
