#pragma once
// zlib streams (RFC 1950) for the packed data-set file, written piece by piece with libdeflate:
//
//   78 9C | piece | piece | ... | empty stored block, final | Adler-32 of all the bytes
//
// Each piece is deflate blocks that are not the last, ending on a byte boundary: a stored block
// for a few bytes (AppendStored), or the raw deflate of a longer run (TDeflater::Compress) with
// its last block's final bit cleared, the bits after that block's end-of-block code zeroed and an
// empty stored block (header bits 000, then 00 00 FF FF on the next byte boundary) after it.
// Pieces can be compressed once and written into several streams (a data set and its backup);
// every such stream is one ordinary zlib stream that any zlib reader inflates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace nk {

using ByteVector = std::vector<uint8_t>;

// The two bytes that open a stream: deflate, 32 KiB window, default level.
void AppendZlibHeader(ByteVector& out);
// A stored block that is not the last, holding data (at most 65,535 bytes).
void AppendStored(std::string_view data, ByteVector& out);
// The final (empty) block and the checksum of everything the stream holds.
void AppendZlibEnd(uint32_t adler, ByteVector& out);
// The Adler-32 of data after the bytes whose Adler-32 is adler (1 for none).
uint32_t Adler32(uint32_t adler, std::string_view data);

// Compresses runs at zlib's default level (6).
class TDeflater {
 public:
  TDeflater();
  ~TDeflater();
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;
  // False when memory ran out.
  bool Ok() const { return c_ != nullptr; }
  // Replaces piece with data as one piece of a stream (layout above). False only when memory ran
  // out.
  bool Compress(std::string_view data, ByteVector& piece);

 private:
  libdeflate_compressor* c_;
  std::unique_ptr<uint8_t[]> room_;  // the compressed bytes of the last run, before they go to its piece
  size_t roomSize_ = 0;
};

// Compresses a run as consecutive pieces of kRunPiece input bytes each (the last one shorter),
// several pieces at once on up to `workers` threads. The pieces of a run cost it about 0.1 % more
// room than one piece would.
class TPieceDeflater {
 public:
  static constexpr size_t kRunPiece = size_t(1) << 20;
  explicit TPieceDeflater(unsigned workers);
  ~TPieceDeflater();
  TPieceDeflater(const TPieceDeflater&) = delete;
  TPieceDeflater& operator=(const TPieceDeflater&) = delete;
  bool Ok() const;
  // pieces[i] gets the piece of data's bytes from i * kRunPiece on. False only when memory ran out.
  bool Compress(std::string_view data, std::vector<ByteVector>& pieces);

 private:
  std::vector<TDeflater*> deflaters_;
};

// The blocks of a raw deflate stream: the bit offset of the last block's header and the bit just
// after its end-of-block code. False when the stream is not well-formed deflate.
bool FindLastDeflateBlock(const uint8_t* data, size_t size, uint64_t& lastHeaderBit, uint64_t& endBit);

}  // namespace nk
