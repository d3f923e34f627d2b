// Codes packed into numbers, the table keyed by them, and plain-ASCII field lengths read eight
// bytes at a time: each against the plain reading it stands in for.
#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <string>

#include "store/AsciiField.h"
#include "store/Funcs.h"
#include "store/PackedCode.h"

namespace {

TEST(PackedCodeTest, CodesPackCharacterByCharacterAndOddOnesDoNot) {
  struct Case {
    QString code;
    bool packs;
  };
  const Case cases[] = {
      {QStringLiteral("1A000001"), true},  {QStringLiteral("7A000012"), true}, {QStringLiteral("1A00"), true},
      {QString(), true},                   {QStringLiteral("1A0000012"), false},
      {QStringLiteral("1A00\u00FF001"), true},  // the top of the range still packs
      {QStringLiteral("1A00\u0100001"), false}, {QStringLiteral("1A00\u3042001"), false},
      {QString::fromUtf16(u"1A00\0\x30\x30\x31", 8), false},
  };
  for (const Case& c : cases) {
    uint64_t packed = 0;
    EXPECT_EQ(nk::PackCode(c.code, packed), c.packs) << c.code.toStdString();
    if (!c.packs) continue;
    uint64_t expected = 0;
    for (qsizetype i = 0; i < c.code.size(); ++i) expected |= uint64_t(c.code[i].unicode()) << (8 * i);
    EXPECT_EQ(packed, expected) << c.code.toStdString();
  }
}

TEST(PackedCodeTest, TableKeepsEachCodesValueThroughGrowth) {
  nk::PackedCodeTable<int> table;
  int made = 0;
  // Codes that differ only in their last characters, as account codes do.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 500; ++i) {
      uint64_t packed = 0;
      ASSERT_TRUE(nk::PackCode(QStringLiteral("1A%1").arg(i, 6, 10, QLatin1Char('0')), packed));
      EXPECT_EQ(table.Find(packed, [&] { ++made; return i * 7; }), i * 7);
    }
  }
  EXPECT_EQ(made, 500);  // each made once, found again after the table grew
}

TEST(PackedCodeTest, AsciiFieldLengthMatchesAByteByByteReading) {
  // Fields of several widths, the NUL at each place (or none), a byte above ASCII before or after it.
  for (size_t width : {1u, 7u, 8u, 9u, 11u, 16u, 30u}) {
    for (size_t nul = 0; nul <= width; ++nul) {
      for (int high : {-1, 0, 3, 8, 12}) {
        std::string field(width + 8, 'x');  // room past the field, which must not count
        for (size_t i = 0; i < width; ++i) field[i] = char('0' + i % 10);
        if (nul < width) field[nul] = '\0';
        if (high >= 0 && size_t(high) < width) field[size_t(high)] = char(0xE3);
        size_t length = 0;
        bool plain = true;
        for (; length < width && field[length] != '\0'; ++length)
          if (static_cast<unsigned char>(field[length]) >= 0x80) plain = false;
        bool ascii = false;
        EXPECT_EQ(nk::AsciiFieldLength(field.data(), width, ascii), length) << width << ' ' << nul << ' ' << high;
        EXPECT_EQ(ascii, plain) << width << ' ' << nul << ' ' << high;
      }
    }
  }
}

TEST(PackedCodeTest, ZeroTextIsEveryCharacterZero) {
  for (const auto& [text, zero] : {std::pair{QStringLiteral("00000000"), true}, {QStringLiteral("00000001"), false},
                                   {QStringLiteral("10000000"), false}, {QStringLiteral("0000"), true},
                                   {QString(), true}, {QStringLiteral("000000000"), true},
                                   {QStringLiteral("0000000\u3000"), false}})
    EXPECT_EQ(IsZeroText(text), zero) << text.toStdString();
}

}  // namespace
