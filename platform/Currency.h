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
  // Nearest ten-thousandth, halves away from zero.
  static Currency FromDouble(long double v) {
    long double scaled = v * kScale;
    return FromRaw(static_cast<int64_t>(scaled < 0 ? std::ceil(scaled - 0.5L) : std::floor(scaled + 0.5L)));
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
