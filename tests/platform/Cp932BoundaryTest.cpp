#include <gtest/gtest.h>

#include "platform/Cp932.h"

namespace {

// Character boundaries are found scanning from the start: a trail byte can have the value of a
// lead byte ("＝" is 81 81), so a backward look at the byte before n would misjudge.
TEST(Cp932, CharacterBoundaries) {
  const QByteArray equals("\x81\x81\x81\x81");  // "＝＝"
  const QByteArray mixed("A\x89\xC6" "B\x95\x5C");  // "A家B表": 表 ends in the backslash code
  struct Case { const QByteArray* bytes; qsizetype n; qsizetype expected; };
  const Case cases[] = {
      {&equals, 0, 0}, {&equals, 1, 0}, {&equals, 2, 2}, {&equals, 3, 2}, {&equals, 4, 4}, {&equals, 9, 4},
      {&mixed, 1, 1},  {&mixed, 2, 1},  {&mixed, 3, 3},  {&mixed, 4, 4},  {&mixed, 5, 4},  {&mixed, 6, 6},
      {&mixed, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::AnsiCharBoundary(c.bytes->constData(), c.bytes->size(), c.n), c.expected)
        << c.bytes->toHex().toStdString() << " n=" << c.n;
  EXPECT_EQ(nk::AnsiLength(u"A家B表ｱ"), 7);
  EXPECT_TRUE(nk::IsAnsiLeadByte(0x81));
  EXPECT_TRUE(nk::IsAnsiLeadByte(0xFC));
  EXPECT_FALSE(nk::IsAnsiLeadByte(0xA0));  // half-width kana range starts above it
  EXPECT_FALSE(nk::IsAnsiLeadByte(0xB1));
}

}  // namespace
