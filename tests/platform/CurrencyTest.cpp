// The amount type's own arithmetic: the sum, difference and whole multiple of amounts is exact and
// wide, whatever it passes on the way; it becomes an amount again only through Within, which stops
// it at the end on the side it left (never wrapping round to the other sign), once, and notes the
// stop into the open stop record. A negation that leaves the range stops the same way. Still
// usable in constant expressions.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Currency.h"
#include "platform/SumStops.h"

namespace nktest {
namespace {

constexpr Currency kTop = Currency::FromRaw(INT64_MAX), kBottom = Currency::FromRaw(INT64_MIN);
constexpr Currency k900T = Currency::FromInt(900'000'000'000'000);
constexpr __int128 kRaw900T = 9'000'000'000'000'000'000;

static_assert((k900T + k900T).raw == 2 * kRaw900T);
static_assert((k900T + k900T).Within().raw == INT64_MAX);
static_assert((k900T + k900T - k900T).Within() == k900T);
static_assert((-k900T - k900T).Within().raw == INT64_MIN);
static_assert((-kBottom).raw == INT64_MAX);
static_assert((k900T * 2).raw == 2 * kRaw900T);
static_assert(Currency::FromInt(INT64_MAX / 1000).raw == INT64_MAX);
static_assert((Currency::FromInt(2) + Currency::FromInt(3)).Within().raw == 50000);
// A running total is a wide sum: an amount has no += or -=, which would stop in the middle of a sum.
template <class T>
concept RunningSum = requires(T a, T b) { a += b; } || requires(T a, T b) { a -= b; };
static_assert(!RunningSum<Currency> && RunningSum<nk::WideSum>);
// An amount compares with a sum as a sum of one term.
static_assert(k900T + k900T > kTop && -k900T - k900T < kBottom && k900T + Currency() == k900T);

TEST(CurrencyArithmetic, SumsAreExactAndStopOnceWhereNarrowedOnTheSideTheyLeft) {
  const Currency one = Currency::FromRaw(1);
  const struct {
    const char* what;
    std::function<nk::WideSum()> op;
    __int128 wide;  // the exact sum
    int64_t raw;    // as an amount
    bool stops;     // narrowing stops at the end of the range
  } cases[] = {
      {"two 900T lines", [] { return k900T + k900T; }, 2 * kRaw900T, INT64_MAX, true},
      {"two -900T lines", [] { return -k900T + -k900T; }, -2 * kRaw900T, INT64_MIN, true},
      {"900T less -900T", [] { return k900T - -k900T; }, 2 * kRaw900T, INT64_MAX, true},
      {"-900T less 900T", [] { return -k900T - k900T; }, -2 * kRaw900T, INT64_MIN, true},
      {"+900T +900T -900T: past the end and back", [] { return k900T + k900T - k900T; }, kRaw900T, kRaw900T, false},
      {"-900T -900T +900T: past the bottom and back", [] { return -k900T - k900T + k900T; }, -kRaw900T, -kRaw900T, false},
      {"running total, three lines up",
       [] { nk::WideSum s = k900T; s += k900T; s += k900T; return s; }, 3 * kRaw900T, INT64_MAX, true},
      {"running total, down", [] { nk::WideSum s = -k900T; s -= k900T; return s; }, -2 * kRaw900T, INT64_MIN, true},
      {"running total past the end and back",
       [] { nk::WideSum s; for (Currency v : {k900T, k900T, -k900T}) s += v; return s; }, kRaw900T, kRaw900T, false},
      {"negated bottom", [] { return nk::WideSum(-kBottom); }, INT64_MAX, INT64_MAX, true},
      {"negated wide bottom", [] { return -nk::WideSum(kBottom); }, -static_cast<__int128>(INT64_MIN), INT64_MAX, true},
      {"times a count", [] { return k900T * 12; }, 12 * kRaw900T, INT64_MAX, true},
      {"negative times a count", [] { return -k900T * 12; }, -12 * kRaw900T, INT64_MIN, true},
      {"times a negative count", [] { return k900T * -12; }, -12 * kRaw900T, INT64_MIN, true},
      {"negative times a negative count", [] { return -k900T * -12; }, 12 * kRaw900T, INT64_MAX, true},
      {"a product taken back by a difference", [] { return k900T * 3 - k900T * 2; }, kRaw900T, kRaw900T, false},
      {"whole units past the range", [] { return nk::WideSum(Currency::FromInt(-INT64_MAX / 1000)); }, INT64_MIN,
       INT64_MIN, true},
      {"to the top exactly", [one] { return kTop - one + one; }, INT64_MAX, INT64_MAX, false},
      {"to the bottom exactly", [one] { return kBottom + one - one; }, INT64_MIN, INT64_MIN, false},
      {"one past the top", [one] { return kTop + one; }, static_cast<__int128>(INT64_MAX) + 1, INT64_MAX, true},
      {"one past the bottom", [one] { return kBottom - one; }, static_cast<__int128>(INT64_MIN) - 1, INT64_MIN, true},
      {"negated top", [] { return nk::WideSum(-kTop); }, -INT64_MAX, -INT64_MAX, false},
      {"ordinary sum", [] { return Currency::FromInt(12000) + Currency::FromRaw(5) - Currency::FromInt(2000); },
       100000005, 100000005, false},
      {"ordinary product", [] { return Currency::FromRaw(-12345) * 3; }, -37035, -37035, false},
      {"times zero", [] { return kBottom * 0; }, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nk::SumStopRecord record;
    const nk::WideSum sum = c.op();
    EXPECT_TRUE(sum.raw == c.wide);
    // A negation past the range stops as it is taken; a sum stops only where it is narrowed.
    const bool stoppedBefore = record.Stopped();
    bool stopped = false;
    EXPECT_EQ(sum.Within(stopped).raw, c.raw);
    EXPECT_EQ(stopped, c.stops && !stoppedBefore);
    EXPECT_EQ(record.Stopped(), c.stops);
    EXPECT_EQ(record.TakeUntold(), c.stops);
  }
}

}  // namespace
}  // namespace nktest
