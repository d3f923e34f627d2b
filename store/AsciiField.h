#pragma once
// Plain-ASCII text fields of a table record read without decoding them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nk {

// The length of a NUL-ended text field of Width bytes (Width when it has no NUL), read eight
// bytes at a time; Ascii is false when a byte before the end is not plain ASCII. Passes over a
// table read codes and dates this way without decoding them.
inline size_t AsciiFieldLength(const char* field, size_t width, bool& Ascii) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  uint64_t high = 0;
  size_t n = 0;
  for (; n + 8 <= width; n += 8) {
    uint64_t w;
    std::memcpy(&w, field + n, sizeof w);
    // The lowest flagged byte is the first NUL (flags above it may be false).
    const uint64_t nul = (w - kOnes) & ~w & kHighs;
    if (nul != 0) {
      const int at = std::countr_zero(nul) / 8;
      high |= at == 0 ? 0 : w & (~uint64_t(0) >> (64 - 8 * at));
      Ascii = (high & kHighs) == 0;
      return n + size_t(at);
    }
    high |= w;
  }
  for (; n < width && field[n] != '\0'; ++n) high |= static_cast<unsigned char>(field[n]);
  Ascii = (high & kHighs) == 0;
  return n;
}

}  // namespace nk
