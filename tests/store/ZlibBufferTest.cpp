// Whole-buffer zlib streams: the shared compression of a data set and its backup must give two
// streams that zlib itself inflates to exactly the bytes each file holds, whatever kind of
// deflate blocks (stored, fixed, dynamic, one or many) the shared run ends in; the inflater
// grows its buffer up to its bound and refuses what lies beyond.
#include "store/ZlibBuffer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>

#include <string>

#include "tests/store/InflateAll.h"

namespace {

using nktest::InflateAll;
using nktest::InflateRaw;

QByteArray Bytes(const nk::ByteVector& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }

// Journal-like text: long repeats with a changing number, which deflate codes with dynamic blocks.
std::string Text(size_t size, unsigned seed) {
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

TEST(ZlibBufferShared, BothStreamsInflateToTheirOwnBytes) {
  struct Case {
    const char* what;
    std::string run, tail;
  } cases[] = {
      {"tiny run and tail (fixed blocks)", "ab", "c"},
      {"text", Text(50000, 3), Text(3000, 5)},
      {"text over many blocks", Text(3000000, 7), Text(700000, 11)},
      {"noise (stored blocks)", Noise(200000, 1), Noise(1000, 2)},
      {"text then noise", Text(100000, 3) + Noise(70000, 9), Text(20, 1)},
      {"noise then text", Noise(70000, 4) + Text(100000, 5), Noise(10, 3)},
  };
  const std::string headA("\x11\x22\x33\x44\x0A\x00\x00\x00", 8), headB("\x55\x66\x77\x08\x09\x00\x00\x00", 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nk::ByteVector first, second;
    ASSERT_TRUE(nk::ZlibCompressShared(headA, headB, c.run, c.tail, first, second));
    const QByteArray a = Bytes(first), b = Bytes(second);
    EXPECT_EQ(InflateAll(a).toStdString(), headA + c.run + c.tail);
    EXPECT_EQ(InflateAll(b).toStdString(), headB + c.run);
    EXPECT_EQ(InflateRaw(a).toStdString(), headA + c.run + c.tail);
    // The run's compression is in both files: the second is about as long as the run's share.
    EXPECT_LT(b.size(), a.size() + 16);
  }
}

TEST(ZlibBufferShared, PythonsZlibReadsBothStreams) {
  const std::string headA(8, '\x01'), headB(8, '\x02'), run = Text(400000, 13), tail = Text(5000, 17);
  nk::ByteVector first, second;
  ASSERT_TRUE(nk::ZlibCompressShared(headA, headB, run, tail, first, second));
  for (const auto& [stream, expected] : {std::pair{Bytes(first), headA + run + tail}, std::pair{Bytes(second), headB + run}}) {
    QProcess py;
    py.start("python3", {"-c", "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))"});
    ASSERT_TRUE(py.waitForStarted());
    py.write(stream);
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(py.readAllStandardOutput().toStdString(), expected);
  }
}

TEST(ZlibBufferBlocks, DamagedDeflateIsRefusedWithoutReadingPastIt) {
  nk::ByteVector whole;
  ASSERT_TRUE(nk::ZlibCompress(Text(20000, 3), whole));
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
    bad[(x = x * 1664525u + 1013904223u) % bad.size()] ^= uint8_t(1u << (x >> 29));
    nk::FindLastDeflateBlock(bad.data(), bad.size(), header, end);  // any answer, no fault
    const std::string noise = Noise(64 + i, x);
    nk::FindLastDeflateBlock(reinterpret_cast<const uint8_t*>(noise.data()), noise.size(), header, end);
  }
}

TEST(ZlibBufferInflate, GrowsToFitButNotBeyondItsBound) {
  const std::string text = Text(1000000, 19);
  nk::ByteVector packed;
  ASSERT_TRUE(nk::ZlibCompress(text, packed));
  nk::Inflated out;
  ASSERT_EQ(nk::ZlibInflate(packed.data(), packed.size(), 100, 1 << 30, out), nk::InflateOutcome::Done);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes.get()), out.size), text);
  EXPECT_EQ(nk::ZlibInflate(packed.data(), packed.size(), 100, text.size() - 1, out), nk::InflateOutcome::TooLarge);
  EXPECT_EQ(nk::ZlibInflate(packed.data(), packed.size(), 1 << 22, text.size(), out), nk::InflateOutcome::Done);
  EXPECT_EQ(out.size, text.size());
  nk::ByteVector trailing = packed;
  trailing.push_back(0);
  EXPECT_EQ(nk::ZlibInflate(trailing.data(), trailing.size(), 1 << 22, 1 << 30, out), nk::InflateOutcome::Damaged);
  EXPECT_EQ(nk::ZlibInflate(packed.data(), packed.size() - 1, 1 << 22, 1 << 30, out), nk::InflateOutcome::Damaged);
  uint8_t head[8];
  EXPECT_EQ(nk::ZlibPeek(packed.data(), packed.size(), head, 8), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(head), 8), text.substr(0, 8));
}

}  // namespace
