#pragma once
// Account and category codes packed into one number, and a small table keyed by such numbers.
// Every account and category code is up to eight characters from U+0001..U+00FF, which give
// a number of their own (character i in byte i). A pass over the journal looks the same few
// dozen codes up on every line: packing and probing cost a few instructions, where hashing the
// text would cost a hundred.
#include <QString>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nk {

// Code as a number; false (Packed unspecified) for a code that does not pack: longer than eight
// characters, or a NUL or a character above U+00FF in it.
inline bool PackCode(const QString& Code, uint64_t& Packed) {
  const qsizetype n = Code.size();
  if (n > 8) return false;
  const char16_t* units = reinterpret_cast<const char16_t*>(Code.constData());
#if defined(__SSE2__)
  if (n == 8) {
    // All eight at once: none NUL, none with a high byte.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i zero = _mm_setzero_si128();
    const int nul = _mm_movemask_epi8(_mm_cmpeq_epi16(v, zero));
    const int high = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi16(int16_t(0xFF00))), zero));
    if (nul != 0 || high != 0xFFFF) return false;
    const __m128i bytes = _mm_packus_epi16(v, zero);
    std::memcpy(&Packed, &bytes, sizeof Packed);
    return true;
  }
#endif
  uint64_t packed = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned c = units[i];
    if (c == 0 || c > 0xFF) return false;
    packed |= uint64_t(c) << (8 * i);
  }
  Packed = packed;
  return true;
}

// Values by packed code: open addressing over a power-of-two table kept at most half full.
template <class T>
class PackedCodeTable {
 public:
  // The value of Packed, made by Make() when the table does not hold it yet. The reference
  // holds until the next call.
  template <class MakeFn>
  T& Find(uint64_t Packed, MakeFn&& Make) {
    for (size_t at = Home(Packed);; at = (at + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[at];
      if (s.used && s.packed == Packed) return s.value;
      if (!s.used) {
        T made = Make();
        if (2 * (count_ + 1) > slots_.size()) Grow();
        return Insert(Packed, std::move(made));
      }
    }
  }

 private:
  struct Slot {
    uint64_t packed = 0;
    bool used = false;
    T value{};
  };
  // The product's top bits, which every byte of the code reaches (Fibonacci hashing).
  size_t Home(uint64_t Packed) const { return size_t((Packed * 0x9E3779B97F4A7C15ull) >> shift_); }
  T& Insert(uint64_t Packed, T&& Value) {
    size_t at = Home(Packed);
    while (slots_[at].used) at = (at + 1) & (slots_.size() - 1);
    ++count_;
    slots_[at] = Slot{Packed, true, std::move(Value)};
    return slots_[at].value;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    --shift_;
    count_ = 0;
    for (Slot& s : old)
      if (s.used) Insert(s.packed, std::move(s.value));
  }
  std::vector<Slot> slots_ = std::vector<Slot>(64);
  int shift_ = 64 - 6;  // 64 less the bits of the slot count
  size_t count_ = 0;
};

}  // namespace nk
