#include "store/ZlibBuffer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>

namespace nk {

namespace {

constexpr int kLevel = 6;  // zlib's default level, which the file format names

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;
using Decompressor = std::unique_ptr<libdeflate_decompressor, DecompressorDeleter>;

// The two bytes that open every packed file: deflate, 32 KiB window, default level.
constexpr uint8_t kZlibHeader[2] = {0x78, 0x9C};

void Append(ByteVector& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

void AppendAdler(ByteVector& out, uint32_t adler) {
  const uint8_t b[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
  Append(out, b, 4);
}

// A stored block that is not the last, holding the 8 bytes of head.
void AppendStoredHead(ByteVector& out, std::string_view head) {
  const uint8_t block[5] = {0x00, 0x08, 0x00, 0xF7, 0xFF};  // header bits 000, LEN 8, NLEN ~8
  Append(out, block, 5);
  Append(out, head.data(), head.size());
}

bool RawDeflate(libdeflate_compressor* c, std::string_view data, ByteVector& out) {
  out.resize(libdeflate_deflate_compress_bound(c, data.size()));
  const size_t n = libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size());
  out.resize(n);
  return n != 0;
}

uint32_t Adler(uint32_t adler, std::string_view data) { return libdeflate_adler32(adler, data.data(), data.size()); }

// ---- walking the blocks of a raw deflate stream ----------------------------------------------

// Bits from the low end of each byte up, as deflate packs them. Past the end of the data it
// reads zeros; Overrun tells when those were consumed.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // At least 56 bits in the buffer.
  void Refill() {
    if (pos_ + 8 <= size_) {
      uint64_t w;
      std::memcpy(&w, data_ + pos_, 8);
      buf_ |= w << count_;
      pos_ += size_t(63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      buf_ |= uint64_t(pos_ < size_ ? data_[pos_] : 0) << count_;
      ++pos_;
      count_ += 8;
    }
  }
  uint32_t Peek(int n) const { return uint32_t(buf_ & ((uint64_t(1) << n) - 1)); }
  void Drop(int n) {
    buf_ >>= n;
    count_ -= n;
  }
  uint32_t Take(int n) {
    const uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  uint64_t BitPos() const { return uint64_t(pos_) * 8 - uint64_t(count_); }
  void SeekToByte(uint64_t byte) {
    pos_ = size_t(std::min<uint64_t>(byte, uint64_t(size_) + 1));
    buf_ = 0;
    count_ = 0;
  }
  bool Overrun() const { return BitPos() > uint64_t(size_) * 8; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  uint64_t buf_ = 0;
  int count_ = 0;
};

// A canonical Huffman code as a table indexed by the next `bits` input bits: symbol << 4 | length,
// 0 where no code matches.
struct HuffTable {
  std::vector<uint16_t> entries;
  int bits = 1;

  bool Build(const uint8_t* lengths, int count) {
    std::array<int, 16> perLength{};
    int maxLength = 0;
    for (int s = 0; s < count; ++s) {
      ++perLength[lengths[s]];
      maxLength = std::max<int>(maxLength, lengths[s]);
    }
    bits = std::max(maxLength, 1);
    entries.assign(size_t(1) << bits, 0);
    if (maxLength == 0) return true;
    perLength[0] = 0;
    std::array<uint32_t, 16> next{};
    uint32_t code = 0;
    for (int len = 1; len <= 15; ++len) {
      code = (code + uint32_t(perLength[len - 1])) << 1;
      next[len] = code;
      if (code + uint32_t(perLength[len]) > (1u << len)) return false;  // over-subscribed
    }
    for (int s = 0; s < count; ++s) {
      const int len = lengths[s];
      if (len == 0) continue;
      uint32_t c = next[len]++, reversed = 0;
      for (int i = 0; i < len; ++i, c >>= 1) reversed = reversed << 1 | (c & 1);
      for (uint32_t at = reversed; at < entries.size(); at += 1u << len) entries[at] = uint16_t(s << 4 | len);
    }
    return true;
  }
  // The next symbol, or -1 where no code matches. The reader holds at least 15 bits.
  int Decode(BitReader& in) const {
    const uint16_t e = entries[in.Peek(bits)];
    if ((e & 15) == 0) return -1;
    in.Drop(e & 15);
    return e >> 4;
  }
};

constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

bool ReadDynamicCodes(BitReader& in, HuffTable& literals, HuffTable& distances) {
  in.Refill();
  const int hlit = int(in.Take(5)) + 257, hdist = int(in.Take(5)) + 1, hclen = int(in.Take(4)) + 4;
  if (hlit > 286 || hdist > 30) return false;
  uint8_t codeLengths[19] = {};
  for (int i = 0; i < hclen; ++i) {
    in.Refill();
    codeLengths[kCodeLengthOrder[i]] = uint8_t(in.Take(3));
  }
  HuffTable lengthCode;
  if (!lengthCode.Build(codeLengths, 19)) return false;
  uint8_t lengths[286 + 30] = {};
  for (int i = 0; i < hlit + hdist;) {
    in.Refill();
    const int sym = lengthCode.Decode(in);
    int repeat = 1;
    uint8_t value = 0;
    if (sym < 0) return false;
    if (sym < 16) {
      value = uint8_t(sym);
    } else if (sym == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + int(in.Take(2));
    } else {
      repeat = sym == 17 ? 3 + int(in.Take(3)) : 11 + int(in.Take(7));
    }
    if (i + repeat > hlit + hdist) return false;
    std::fill(lengths + i, lengths + i + repeat, value);
    i += repeat;
  }
  if (lengths[256] == 0) return false;
  return literals.Build(lengths, hlit) && distances.Build(lengths + hlit, hdist);
}

void FixedCodes(HuffTable& literals, HuffTable& distances) {
  uint8_t lengths[288];
  std::fill(lengths, lengths + 144, 8);
  std::fill(lengths + 144, lengths + 256, 9);
  std::fill(lengths + 256, lengths + 280, 7);
  std::fill(lengths + 280, lengths + 288, 8);
  literals.Build(lengths, 288);
  uint8_t distanceLengths[30];
  std::fill(distanceLengths, distanceLengths + 30, 5);
  distances.Build(distanceLengths, 30);
}

// Reads the symbols of one Huffman-coded block up to its end-of-block code.
bool SkipCodedBlock(BitReader& in, const HuffTable& literals, const HuffTable& distances, size_t size) {
  const uint64_t endBit = uint64_t(size) * 8;
  for (;;) {
    // Zeros past the end could decode for ever; the stream has ended by then.
    if (in.BitPos() > endBit) return false;
    in.Refill();
    const int sym = literals.Decode(in);
    if (sym < 256) {
      if (sym < 0) return false;
      continue;
    }
    if (sym == 256) return true;
    if (sym > 285) return false;
    in.Drop(kLengthExtra[sym - 257]);
    const int d = distances.Decode(in);
    if (d < 0 || d > 29) return false;
    in.Drop(kDistanceExtra[d]);
  }
}

}  // namespace

bool FindLastDeflateBlock(const uint8_t* data, size_t size, uint64_t& lastHeaderBit, uint64_t& endBit) {
  BitReader in(data, size);
  HuffTable literals, distances, fixedLiterals, fixedDistances;
  bool fixedBuilt = false;
  for (;;) {
    in.Refill();
    const uint64_t header = in.BitPos();
    const bool last = in.Take(1) != 0;
    const uint32_t type = in.Take(2);
    if (type == 0) {
      const uint64_t aligned = (in.BitPos() + 7) / 8;
      in.SeekToByte(aligned);
      in.Refill();
      const uint32_t len = in.Take(16), nlen = in.Take(16);
      if (len != (~nlen & 0xFFFF)) return false;
      in.SeekToByte(aligned + 4 + len);
    } else if (type == 1) {
      if (!fixedBuilt) FixedCodes(fixedLiterals, fixedDistances);
      fixedBuilt = true;
      if (!SkipCodedBlock(in, fixedLiterals, fixedDistances, size)) return false;
    } else if (type == 2) {
      if (!ReadDynamicCodes(in, literals, distances) || !SkipCodedBlock(in, literals, distances, size)) return false;
    } else {
      return false;
    }
    if (in.Overrun()) return false;
    if (last) {
      lastHeaderBit = header;
      endBit = in.BitPos();
      return true;
    }
  }
}

bool ZlibCompress(std::string_view data, ByteVector& out) {
  const Compressor c(libdeflate_alloc_compressor(kLevel));
  if (!c) return false;
  try {
    out.resize(libdeflate_zlib_compress_bound(c.get(), data.size()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const size_t n = libdeflate_zlib_compress(c.get(), data.data(), data.size(), out.data(), out.size());
  out.resize(n);
  return n != 0;
}

bool ZlibCompressShared(std::string_view headA, std::string_view headB, std::string_view run,
                        std::string_view tail, ByteVector& first, ByteVector& second) {
  if (headA.size() != 8 || headB.size() != 8 || run.empty() || tail.empty()) return false;
  const Compressor c(libdeflate_alloc_compressor(kLevel));
  if (!c) return false;
  try {
    ByteVector runBlocks, tailBlocks;
    if (!RawDeflate(c.get(), run, runBlocks) || !RawDeflate(c.get(), tail, tailBlocks)) return false;
    uint64_t lastHeader = 0, end = 0;
    if (!FindLastDeflateBlock(runBlocks.data(), runBlocks.size(), lastHeader, end)) return false;
    if ((end + 7) / 8 != runBlocks.size()) return false;
    const uint32_t runAdler = Adler(1, run);

    second.clear();
    second.reserve(2 + 13 + runBlocks.size() + 4);
    Append(second, kZlibHeader, 2);
    AppendStoredHead(second, headB);
    Append(second, runBlocks.data(), runBlocks.size());
    AppendAdler(second, uint32_t(adler32_combine(Adler(1, headB), runAdler, z_off_t(run.size()))));

    // The run's last block is not the last of the first file; the bits after its end-of-block
    // code start an empty stored block, which ends on a byte boundary.
    runBlocks[size_t(lastHeader / 8)] &= uint8_t(~(1u << (lastHeader % 8)));
    const int used = int(end % 8);
    if (used) runBlocks.back() &= uint8_t((1u << used) - 1);
    const int spare = used ? 8 - used : 0;
    first.clear();
    first.reserve(2 + 13 + runBlocks.size() + 5 + tailBlocks.size() + 4);
    Append(first, kZlibHeader, 2);
    AppendStoredHead(first, headA);
    Append(first, runBlocks.data(), runBlocks.size());
    if (spare < 3) first.push_back(0x00);  // the rest of the empty block's header bits
    const uint8_t emptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    Append(first, emptyStored, 4);
    Append(first, tailBlocks.data(), tailBlocks.size());
    uint32_t adler = uint32_t(adler32_combine(Adler(1, headA), runAdler, z_off_t(run.size())));
    AppendAdler(first, Adler(adler, tail));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

InflateOutcome ZlibInflate(const uint8_t* data, size_t size, size_t guess, size_t bound, Inflated& out) {
  const Decompressor d(libdeflate_alloc_decompressor());
  if (!d) return InflateOutcome::Damaged;
  size_t room = std::clamp<size_t>(guess, 1, std::max<size_t>(bound, 1));
  for (;;) {
    try {
      out.bytes = std::make_unique_for_overwrite<uint8_t[]>(room);
    } catch (const std::bad_alloc&) {
      return InflateOutcome::TooLarge;
    }
    size_t used = 0, produced = 0;
    const libdeflate_result rc =
        libdeflate_zlib_decompress_ex(d.get(), data, size, out.bytes.get(), room, &used, &produced);
    if (rc == LIBDEFLATE_SUCCESS) {
      out.size = produced;
      // Nothing may follow the stream.
      return used == size ? InflateOutcome::Done : InflateOutcome::Damaged;
    }
    if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) return InflateOutcome::Damaged;
    if (room >= bound) return InflateOutcome::TooLarge;
    room = room > bound / 2 ? bound : room * 2;
  }
}

size_t ZlibPeek(const uint8_t* data, size_t size, uint8_t* out, size_t want) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return 0;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = uInt(std::min<size_t>(size, UINT_MAX));
  z.next_out = out;
  z.avail_out = uInt(want);
  while (z.avail_out > 0) {
    const int rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK) break;
  }
  const size_t got = want - z.avail_out;
  inflateEnd(&z);
  return got;
}

}  // namespace nk
