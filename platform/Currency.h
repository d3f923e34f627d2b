#pragma once
// Money amounts: a signed 64-bit count of ten-thousandths, as every record and list stores them.
// Arithmetic is exact; the only rounding is the conversion from floating values (half away from
// zero at the fourth decimal). Display rounding by the data set's mode lives with the number
// helpers, not here.
#include <cmath>
#include <compare>
#include <cstdint>

struct Currency {
  int64_t raw = 0;  // amount x 10000

  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t r) { Currency c; c.raw = r; return c; }
  static constexpr Currency FromInt(int64_t whole) { return FromRaw(whole * kScale); }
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

  constexpr Currency operator-() const { return FromRaw(-raw); }
  constexpr Currency operator+(Currency o) const { return FromRaw(raw + o.raw); }
  constexpr Currency operator-(Currency o) const { return FromRaw(raw - o.raw); }
  constexpr Currency& operator+=(Currency o) { raw += o.raw; return *this; }
  constexpr Currency& operator-=(Currency o) { raw -= o.raw; return *this; }
  constexpr Currency operator*(int64_t n) const { return FromRaw(raw * n); }
  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;
};
