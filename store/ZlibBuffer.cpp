#include "store/ZlibBuffer.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace nk {

namespace {

constexpr int kLevel = 6;  // zlib's default level, which the file format names

void Append(ByteVector& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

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

void AppendZlibHeader(ByteVector& out) {
  const uint8_t header[2] = {0x78, 0x9C};
  Append(out, header, 2);
}

void AppendStored(std::string_view data, ByteVector& out) {
  const auto len = uint16_t(data.size());
  const uint8_t block[5] = {0x00, uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)};
  Append(out, block, 5);
  Append(out, data.data(), data.size());
}

void AppendZlibEnd(uint32_t adler, ByteVector& out) {
  const uint8_t end[9] = {0x01, 0x00, 0x00, 0xFF, 0xFF,
                          uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
  Append(out, end, 9);
}

uint32_t Adler32(uint32_t adler, std::string_view data) {
  return data.empty() ? adler : libdeflate_adler32(adler, data.data(), data.size());
}

TDeflater::TDeflater() : c_(libdeflate_alloc_compressor(kLevel)) {}

TDeflater::~TDeflater() {
  if (c_) libdeflate_free_compressor(c_);
}

bool TDeflater::Compress(std::string_view data, ByteVector& piece) {
  piece.clear();
  if (data.empty()) return true;
  if (!c_) return false;
  try {
    // Compressed into the deflater's own room, used again for every run, then copied: a piece
    // takes only the bytes its run compressed to, and no room is cleared before it is written.
    const size_t bound = libdeflate_deflate_compress_bound(c_, data.size());
    if (roomSize_ < bound) {
      room_.reset();
      room_ = std::make_unique_for_overwrite<uint8_t[]>(bound);
      roomSize_ = bound;
    }
    const size_t n = libdeflate_deflate_compress(c_, data.data(), data.size(), room_.get(), bound);
    uint64_t lastHeader = 0, end = 0;
    if (n == 0 || !FindLastDeflateBlock(room_.get(), n, lastHeader, end) || (end + 7) / 8 != n) {
      // Never expected; stored blocks hold any bytes.
      for (size_t at = 0; at < data.size(); at += 65535) AppendStored(data.substr(at, 65535), piece);
      return true;
    }
    piece.reserve(n + 5);
    piece.assign(room_.get(), room_.get() + n);
    // The last block is not the last of the stream; the bits after its end-of-block code start
    // an empty stored block, which ends on a byte boundary.
    piece[size_t(lastHeader / 8)] &= uint8_t(~(1u << (lastHeader % 8)));
    const int used = int(end % 8);
    if (used) piece.back() &= uint8_t((1u << used) - 1);
    if (used == 0 || 8 - used < 3) piece.push_back(0x00);  // the empty block's header bits
    const uint8_t emptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    Append(piece, emptyStored, 4);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

TPieceDeflater::TPieceDeflater(unsigned workers) {
  for (unsigned i = 0; i < std::max(workers, 1u); ++i) deflaters_.push_back(new TDeflater);
}

TPieceDeflater::~TPieceDeflater() {
  for (TDeflater* d : deflaters_) delete d;
}

bool TPieceDeflater::Ok() const {
  return std::all_of(deflaters_.begin(), deflaters_.end(), [](const TDeflater* d) { return d->Ok(); });
}

bool TPieceDeflater::Compress(std::string_view data, std::vector<ByteVector>& pieces) {
  const size_t count = (data.size() + kRunPiece - 1) / kRunPiece;
  try {
    pieces.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto work = [&](TDeflater* d) {
    for (size_t i; ok && (i = next++) < count;)
      if (!d->Compress(data.substr(i * kRunPiece, kRunPiece), pieces[i])) ok = false;
  };
  std::vector<std::thread> helpers;
  for (size_t w = 1; w < deflaters_.size() && w < count; ++w) {
    try {
      helpers.emplace_back(work, deflaters_[w]);
    } catch (const std::system_error&) {
      break;  // no more threads: the ones there are do the work
    }
  }
  work(deflaters_[0]);
  for (std::thread& t : helpers) t.join();
  return ok;
}

}  // namespace nk
