#pragma once
// Money amounts: a signed 64-bit count of ten-thousandths, as every record and list stores them.
// Arithmetic is exact within the range; a sum, difference, product or negation that would leave
// it stops at the end of the range on the side it left, never wrapping round to the other sign
// (two stored lines of 900,000,000,000,000 make a total past the range), and the stop is noted
// into the thread's open stop record (platform/SumStops.h), whose owner tells the user. The only
// rounding is the conversion from floating values (half away from zero at the fourth decimal).
// Display rounding by the data set's mode lives with the number helpers, not here.
#include <cmath>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace nk {
void NoteSumStopped();  // platform/SumStops.h
}

struct Currency {
  int64_t raw = 0;  // amount x 10000

  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t r) { Currency c; c.raw = r; return c; }
  static constexpr Currency FromInt(int64_t whole) { return FromRaw(whole) * kScale; }
  // Nearest ten-thousandth, halves away from zero, into out; false, and out left as it was, when v
  // is not a number or lies beyond what a Currency holds. Every amount taken from what a user
  // typed, pasted or multiplied goes through this one, so that such an amount is refused.
  static bool FromDoubleChecked(long double v, Currency& out) {
    // 2^63: the first value past the largest raw amount (exact in a long double).
    constexpr long double kBeyond = 9223372036854775808.0L;
    const long double scaled = v * kScale;
    const long double whole = scaled < 0 ? std::ceil(scaled - 0.5L) : std::floor(scaled + 0.5L);
    if (!(whole < kBeyond && whole >= -kBeyond)) return false;  // NaN fails both
    out = FromRaw(static_cast<int64_t>(whole));
    return true;
  }
  // Nearest ten-thousandth, halves away from zero. A value beyond what a Currency holds stops at
  // its end, never wrapping round to the other sign; not a number gives 0.
  static Currency FromDouble(long double v) {
    Currency c;
    if (FromDoubleChecked(v, c)) return c;
    return v > 0 ? FromRaw(INT64_MAX) : v < 0 ? FromRaw(INT64_MIN) : Currency();
  }

  constexpr long double ToExtended() const { return static_cast<long double>(raw) / kScale; }
  constexpr double ToDouble() const { return static_cast<double>(raw) / kScale; }
  constexpr bool IsZero() const { return raw == 0; }

  constexpr Currency operator-() const {
    if (raw != INT64_MIN) [[likely]] return FromRaw(-raw);
    return Stopped(true);
  }
  constexpr Currency operator+(Currency o) const {
    int64_t r = 0;
    if (!__builtin_add_overflow(raw, o.raw, &r)) [[likely]] return FromRaw(r);
    return Stopped(o.raw > 0);
  }
  constexpr Currency operator-(Currency o) const {
    int64_t r = 0;
    if (!__builtin_sub_overflow(raw, o.raw, &r)) [[likely]] return FromRaw(r);
    return Stopped(o.raw < 0);
  }
  constexpr Currency& operator+=(Currency o) { return *this = *this + o; }
  constexpr Currency& operator-=(Currency o) { return *this = *this - o; }
  constexpr Currency operator*(int64_t n) const {
    int64_t r = 0;
    if (!__builtin_mul_overflow(raw, n, &r)) [[likely]] return FromRaw(r);
    return Stopped((raw < 0) == (n < 0));
  }
  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;

 private:
  // The end of the range on the positive side or the negative one, noted as a stopped sum.
  static constexpr Currency Stopped(bool Positive) {
    if (!std::is_constant_evaluated()) nk::NoteSumStopped();
    return FromRaw(Positive ? INT64_MAX : INT64_MIN);
  }
};
