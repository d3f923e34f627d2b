#pragma once
// Money amounts: a signed 64-bit count of ten-thousandths, as every record and list stores them.
// The sum, difference and whole multiple of amounts is a nk::WideSum, worked in 128 bits: a sum
// that passes the end of the range on the way and comes back inside is exact. A wide value becomes
// an amount again only where it is shown, stored, compared with a limit or handed on, through
// WideSum::Within, which stops it at the end of the range on the side it left (never wrapping
// round to the other sign) and notes the stop into the thread's open stop record
// (platform/SumStops.h), whose owner tells the user. An amount has no += or -=: a running total is
// a WideSum. The only rounding is the conversion from floating values (half away from zero at the
// fourth decimal). Display rounding by the data set's mode lives with the number helpers.
#include <cmath>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace nk {
void NoteSumStopped();  // platform/SumStops.h
struct WideSum;
}

struct Currency {
  int64_t raw = 0;  // amount x 10000

  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t r) { Currency c; c.raw = r; return c; }
  // A whole number of units; beyond the range it stops at the end on its side.
  static constexpr Currency FromInt(int64_t whole) {
    int64_t r = 0;
    if (!__builtin_mul_overflow(whole, kScale, &r)) [[likely]] return FromRaw(r);
    return Stopped(whole > 0);
  }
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

  // Only the negative end of the range has no opposite inside it: it stops at the positive end.
  constexpr Currency operator-() const {
    if (raw != INT64_MIN) [[likely]] return FromRaw(-raw);
    return Stopped(true);
  }
  constexpr nk::WideSum operator+(Currency o) const;
  constexpr nk::WideSum operator-(Currency o) const;
  constexpr nk::WideSum operator*(int64_t n) const;
  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;

 private:
  // The end of the range on the positive side or the negative one, noted as a stopped sum.
  static constexpr Currency Stopped(bool Positive) {
    if (!std::is_constant_evaluated()) nk::NoteSumStopped();
    return FromRaw(Positive ? INT64_MAX : INT64_MIN);
  }
};

namespace nk {

// A sum, difference or whole multiple of amounts, exact in 128 bits, stopped at the end of the
// amount range only once, when it is narrowed (Within).
struct WideSum {
  __int128 raw = 0;

  constexpr WideSum() = default;
  constexpr WideSum(Currency a) : raw(a.raw) {}  // NOLINT: an amount is a sum of one term
  static constexpr WideSum FromRaw(__int128 r) { WideSum s; s.raw = r; return s; }

  constexpr WideSum& operator+=(const WideSum& s) { raw += s.raw; return *this; }
  constexpr WideSum& operator-=(const WideSum& s) { raw -= s.raw; return *this; }
  friend constexpr WideSum operator+(WideSum a, const WideSum& b) { return a += b; }
  friend constexpr WideSum operator-(WideSum a, const WideSum& b) { return a -= b; }
  constexpr WideSum operator-() const { return FromRaw(-raw); }
  // A whole multiple; a product past what 128 bits hold stops at their end on its side, far
  // beyond the amount range, so it still narrows to the right end.
  friend constexpr WideSum operator*(const WideSum& a, int64_t n) {
    __int128 r = 0;
    if (!__builtin_mul_overflow(a.raw, static_cast<__int128>(n), &r)) [[likely]] return FromRaw(r);
    const __int128 end = static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1);
    return FromRaw((a.raw < 0) == (n < 0) ? end : -end);
  }
  friend constexpr bool operator==(const WideSum& a, const WideSum& b) { return a.raw == b.raw; }
  friend constexpr auto operator<=>(const WideSum& a, const WideSum& b) { return a.raw <=> b.raw; }

  constexpr bool IsZero() const { return raw == 0; }
  constexpr bool Beyond() const { return raw > INT64_MAX || raw < INT64_MIN; }
  // The sum in whole units, for ratios of sums (a percentage of a total) and for drawing.
  constexpr long double ToExtended() const { return static_cast<long double>(raw) / Currency::kScale; }
  constexpr double ToDouble() const { return static_cast<double>(ToExtended()); }
  // The sum as an amount, stopped at the end of the range on its side; Stopped is set when it
  // was (and the stop noted into the thread's open SumStopRecord), and otherwise left as it was.
  constexpr Currency Within(bool& Stopped) const {
    if (!Beyond()) [[likely]] return Currency::FromRaw(static_cast<int64_t>(raw));
    Stopped = true;
    if (!std::is_constant_evaluated()) NoteSumStopped();
    return Currency::FromRaw(raw > 0 ? INT64_MAX : INT64_MIN);
  }
  constexpr Currency Within() const {
    bool stopped = false;
    return Within(stopped);
  }
};

}  // namespace nk

constexpr nk::WideSum Currency::operator+(Currency o) const { return nk::WideSum(*this) += o; }
constexpr nk::WideSum Currency::operator-(Currency o) const { return nk::WideSum(*this) -= o; }
constexpr nk::WideSum Currency::operator*(int64_t n) const { return nk::WideSum(*this) * n; }
