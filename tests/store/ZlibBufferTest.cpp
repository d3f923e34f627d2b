// zlib streams written piece by piece: pieces compressed once and written into two streams (a
// data set and its backup) must give streams that zlib itself inflates to exactly the bytes each
// holds, whatever kind of deflate blocks (stored, fixed, dynamic, one or many) a piece ends in.
#include "store/ZlibBuffer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>

#include <string>
#include <vector>

#include <zlib.h>

#include "tests/store/InflateAll.h"

namespace {

using nktest::InflateAll;

QByteArray ByteArrayOf(const nk::ByteVector& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }

// Journal-like text: long repeats with a changing number, which deflate codes with dynamic blocks.
std::string RandomText(size_t size, unsigned seed) {
  std::string s;
  for (unsigned i = 0; s.size() < size; ++i)
    s += "2024/01/" + std::to_string(10 + (i * seed) % 20) + "\t1A10000" + std::to_string(i % 7) + "\tlunch " +
         std::to_string(i * 37 % 1000) + ";";
  s.resize(size);
  return s;
}

// Bytes deflate cannot shrink, which it keeps in stored blocks.
std::string Noise(size_t size, unsigned seed) {
  std::string s(size, '\0');
  for (char& c : s) c = char((seed = seed * 1664525u + 1013904223u) >> 24);
  return s;
}

// A zlib stream of head (a stored block) and the given compressed pieces, with the checksum of
// head + raw.
QByteArray Stream(const std::string& head, const std::vector<const nk::ByteVector*>& pieces, const std::string& raw) {
  nk::ByteVector out;
  nk::AppendZlibHeader(out);
  nk::AppendStored(head, out);
  for (const nk::ByteVector* p : pieces) out.insert(out.end(), p->begin(), p->end());
  nk::AppendZlibEnd(nk::Adler32(nk::Adler32(1, head), raw), out);
  return ByteArrayOf(out);
}

TEST(ZlibBufferPieces, StreamsOfSharedPiecesInflateToTheirOwnBytes) {
  struct Case {
    const char* what;
    std::string run, tail;
  } cases[] = {
      {"tiny run and tail (fixed blocks)", "ab", "c"},
      {"text", RandomText(50000, 3), RandomText(3000, 5)},
      {"text over many blocks", RandomText(3000000, 7), RandomText(700000, 11)},
      {"noise (stored blocks)", Noise(200000, 1), Noise(1000, 2)},
      {"text then noise", RandomText(100000, 3) + Noise(70000, 9), RandomText(20, 1)},
      {"noise then text", Noise(70000, 4) + RandomText(100000, 5), Noise(10, 3)},
      {"empty tail", RandomText(5000, 3), ""},
  };
  const std::string headA("\x11\x22\x33\x44\x0A\x00\x00\x00", 8), headB("\x55\x66\x77\x08\x09\x00\x00\x00", 8);
  nk::TDeflater deflater;
  ASSERT_TRUE(deflater.Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nk::ByteVector run, tail;
    ASSERT_TRUE(deflater.Compress(c.run, run));
    ASSERT_TRUE(deflater.Compress(c.tail, tail));
    const QByteArray a = Stream(headA, {&run, &tail}, c.run + c.tail), b = Stream(headB, {&run}, c.run);
    EXPECT_EQ(InflateAll(a).toStdString(), headA + c.run + c.tail);
    EXPECT_EQ(InflateAll(b).toStdString(), headB + c.run);
    EXPECT_EQ(nktest::InflateRaw(a).toStdString(), headA + c.run + c.tail);
    // The pieces are compressed: text takes far less room than it holds.
    if (c.run.size() > 1000000) {
      EXPECT_LT(run.size(), c.run.size() / 4);
    }
  }
}

TEST(ZlibBufferPieces, ARunCompressedOnSeveralThreadsInflatesToItsBytes) {
  const std::string head(8, '\x03');
  const size_t piece = nk::TPieceDeflater::kRunPiece;
  for (const std::string& run : {RandomText(piece * 3 + piece / 2, 7), RandomText(piece, 5), Noise(piece + 1, 2), std::string("x")}) {
    SCOPED_TRACE(run.size());
    nk::TPieceDeflater deflater(3);
    ASSERT_TRUE(deflater.Ok());
    std::vector<nk::ByteVector> pieces;
    ASSERT_TRUE(deflater.Compress(run, pieces));
    EXPECT_EQ(pieces.size(), (run.size() + piece - 1) / piece);
    std::vector<const nk::ByteVector*> all;
    for (const nk::ByteVector& p : pieces) all.push_back(&p);
    EXPECT_EQ(InflateAll(Stream(head, all, run)).toStdString(), head + run);
  }
}

TEST(ZlibBufferPieces, PythonsZlibReadsTheStream) {
  const std::string head(8, '\x01'), run = RandomText(400000, 13), tail = RandomText(5000, 17);
  nk::TDeflater deflater;
  nk::ByteVector a, b;
  ASSERT_TRUE(deflater.Compress(run, a));
  ASSERT_TRUE(deflater.Compress(tail, b));
  QProcess py;
  py.start("python3", {"-c", "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))"});
  ASSERT_TRUE(py.waitForStarted());
  py.write(Stream(head, {&a, &b}, run + tail));
  py.closeWriteChannel();
  ASSERT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  EXPECT_EQ(py.readAllStandardOutput().toStdString(), head + run + tail);
}

TEST(ZlibBufferBlocks, DamagedDeflateIsRefusedWithoutReadingPastIt) {
  const std::string text = RandomText(20000, 3);
  nk::ByteVector whole(compressBound(uLong(text.size())));
  uLongf length = uLongf(whole.size());
  ASSERT_EQ(compress2(whole.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6), Z_OK);
  whole.resize(length);
  const nk::ByteVector raw(whole.begin() + 2, whole.end() - 4);
  uint64_t header = 0, end = 0;
  ASSERT_TRUE(nk::FindLastDeflateBlock(raw.data(), raw.size(), header, end));
  EXPECT_EQ((end + 7) / 8, raw.size());
  EXPECT_NE(raw[header / 8] & (1u << (header % 8)), 0u);  // the final bit
  for (size_t n = 0; n < raw.size(); ++n)
    EXPECT_FALSE(nk::FindLastDeflateBlock(raw.data(), n, header, end)) << "cut at " << n;
  unsigned x = 5;
  for (int i = 0; i < 300; ++i) {
    nk::ByteVector bad = raw;
    const unsigned bit = x >> 29;  // the bit from the previous draw, the place from the next
    x = x * 1664525u + 1013904223u;
    bad[x % bad.size()] ^= uint8_t(1u << bit);
    nk::FindLastDeflateBlock(bad.data(), bad.size(), header, end);  // any answer, no fault
    const std::string noise = Noise(64 + i, x);
    nk::FindLastDeflateBlock(reinterpret_cast<const uint8_t*>(noise.data()), noise.size(), header, end);
  }
}

}  // namespace
