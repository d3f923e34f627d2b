// The amount type's own arithmetic: exact within the range, and a sum, difference, product or
// negation that would leave it stops at the end on the side it left (never wrapping round to the
// other sign), noted into the open stop record; still usable in constant expressions.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Currency.h"
#include "platform/SumStops.h"

namespace nktest {
namespace {

constexpr Currency kTop = Currency::FromRaw(INT64_MAX), kBottom = Currency::FromRaw(INT64_MIN);
constexpr Currency k900T = Currency::FromInt(900'000'000'000'000);

static_assert((k900T + k900T).raw == INT64_MAX);
static_assert((-k900T - k900T).raw == INT64_MIN);
static_assert((-kBottom).raw == INT64_MAX);
static_assert((k900T * 2).raw == INT64_MAX);
static_assert(Currency::FromInt(INT64_MAX / 1000).raw == INT64_MAX);
static_assert((Currency::FromInt(2) + Currency::FromInt(3)).raw == 50000);

TEST(CurrencyArithmetic, StopsAtTheRangesEndOnTheSideItLeft) {
  const Currency one = Currency::FromRaw(1);
  const struct {
    const char* what;
    std::function<Currency()> op;
    int64_t raw;
    bool stops;
  } cases[] = {
      {"two 900T lines", [] { return k900T + k900T; }, INT64_MAX, true},
      {"two -900T lines", [] { return -k900T + -k900T; }, INT64_MIN, true},
      {"900T less -900T", [] { return k900T - -k900T; }, INT64_MAX, true},
      {"-900T less 900T", [] { return -k900T - k900T; }, INT64_MIN, true},
      {"running total +=", [] { Currency s = k900T; s += k900T; s += k900T; return s; }, INT64_MAX, true},
      {"running total -=", [] { Currency s = -k900T; s -= k900T; return s; }, INT64_MIN, true},
      {"negated bottom", [] { return -kBottom; }, INT64_MAX, true},
      {"times a count", [] { return k900T * 12; }, INT64_MAX, true},
      {"negative times a count", [] { return -k900T * 12; }, INT64_MIN, true},
      {"times a negative count", [] { return k900T * -12; }, INT64_MIN, true},
      {"negative times a negative count", [] { return -k900T * -12; }, INT64_MAX, true},
      {"whole units past the range", [] { return Currency::FromInt(-INT64_MAX / 1000); }, INT64_MIN, true},
      {"to the top exactly", [one] { return kTop - one + one; }, INT64_MAX, false},
      {"to the bottom exactly", [one] { return kBottom + one - one; }, INT64_MIN, false},
      {"negated top", [] { return -kTop; }, -INT64_MAX, false},
      {"ordinary sum", [] { return Currency::FromInt(12000) + Currency::FromRaw(5) - Currency::FromInt(2000); }, 100000005, false},
      {"ordinary product", [] { return Currency::FromRaw(-12345) * 3; }, -37035, false},
      {"times zero", [] { return kBottom * 0; }, 0, false},
  };
  for (const auto& c : cases) {
    nk::SumStopRecord record;
    EXPECT_EQ(c.op().raw, c.raw) << c.what;
    EXPECT_EQ(record.Stopped(), c.stops) << c.what;
  }
}

}  // namespace
}  // namespace nktest
