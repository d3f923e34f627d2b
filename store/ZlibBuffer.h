#pragma once
// Whole-buffer zlib streams (RFC 1950) for the packed data-set file, compressed and inflated by
// libdeflate in one call each.
//
// Two packed files that hold the same run of bytes after different 8-byte heads, the first with
// more bytes after the run (a data set and its backup), share one compression of the run:
//
//   file        zlib stream
//   second      78 9C | stored block (not last): headB | D(run)                  | Adler-32
//   first       78 9C | stored block (not last): headA | D(run)' | empty stored | D(tail) | Adler-32
//
// D(x) is the raw deflate of x, whose last block carries the final bit. D(run)' is the same bytes
// with that bit cleared and the bits after its end-of-block code zeroed; the empty stored block
// (header bits 000, then 00 00 FF FF on the next byte boundary) lets D(tail) start on a byte
// again. Each file is therefore one ordinary zlib stream that any zlib reader inflates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace nk {

using ByteVector = std::vector<uint8_t>;

// The zlib stream of data at zlib's default level (6). False only when memory ran out.
bool ZlibCompress(std::string_view data, ByteVector& out);

// The zlib streams of headA + run + tail (first) and headB + run (second), with run compressed
// once (layout above). Both heads are 8 bytes; run and tail are not empty. False only when
// memory ran out or the compressed run could not be walked (then nothing was shared).
bool ZlibCompressShared(std::string_view headA, std::string_view headB, std::string_view run,
                        std::string_view tail, ByteVector& first, ByteVector& second);

// Inflates a buffer that must be exactly one complete zlib stream (checksum included, nothing
// after it). The output buffer starts at `guess` bytes and is doubled while it is too small,
// but never beyond `bound` bytes: a stream that inflates to more is refused.
enum class InflateOutcome { Done, Damaged, TooLarge };
struct Inflated {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};
InflateOutcome ZlibInflate(const uint8_t* data, size_t size, size_t guess, size_t bound, Inflated& out);

// The first `want` inflated bytes of a zlib stream (a peek at its head); fewer when the stream
// holds fewer or is damaged there.
size_t ZlibPeek(const uint8_t* data, size_t size, uint8_t* out, size_t want);

// The blocks of a raw deflate stream: the bit offset of the last block's header and the bit just
// after its end-of-block code. False when the stream is not well-formed deflate.
bool FindLastDeflateBlock(const uint8_t* data, size_t size, uint64_t& lastHeaderBit, uint64_t& endBit);

}  // namespace nk
