#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "common/TestSupport.h"

namespace {

// Every code of the table Python's cp932 codec produced (an independent oracle) decodes to the
// same character, and the character encodes to a code that decodes back to it. Where a character
// has two codes, the encoder must pick the one Windows picks (Python's encoder differs there).
TEST(Cp932, MatchesIndependentCodecForEveryCode) {
  QFile f(nktest::FixturePath("cp932/decode.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QTextStream in(&f);
  int checked = 0;
  while (!in.atEnd()) {
    QString line = in.readLine();
    if (line.startsWith('#') || line.isEmpty()) continue;
    QStringList parts = line.split(' ');
    QByteArray code = QByteArray::fromHex(parts[0].toLatin1());
    char16_t expected = static_cast<char16_t>(parts[1].toUInt(nullptr, 16));
    QString decoded = nk::FromAnsi(code);
    ASSERT_EQ(decoded.size(), 1) << line.toStdString();
    EXPECT_EQ(decoded[0].unicode(), expected) << line.toStdString();
    QByteArray back = nk::ToAnsi(decoded);
    EXPECT_EQ(nk::FromAnsi(back), decoded) << line.toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 7000);
  struct Pref { char16_t c; const char* code; };
  const Pref prefs[] = {{0x2170, "FA40"}, {0x7E8A, "FA5C"}, {0x2252, "81E0"}, {0x2160, "8754"}, {0xFFE2, "81CA"}};
  for (const Pref& p : prefs) EXPECT_EQ(nk::ToAnsi(QString(QChar(p.c))).toHex().toUpper(), QByteArray(p.code));
}

TEST(Cp932, BestFitAndUnmappableCharacters) {
  struct Case { QString text; QByteArray bytes; };
  const Case cases[] = {
      {QString(QChar(0x00A5)), "\x5C"},            // yen sign -> backslash code
      {QString(QChar(0x301C)), "\x81\x60"},        // wave dash
      {QString(QChar(0x2212)), "\x81\x7C"},        // minus sign
      {QString(QChar(0x2016)), "\x81\x61"},        // double vertical line
      {QString(QChar(0x00AC)), "\x81\xCA"},        // not sign
      {QStringLiteral("a\u00E9b"), "a?b"},         // no CP932 code
      {QString::fromUcs4(U"\U0001F600"), "?"},     // outside the BMP: one '?', not two
  };
  for (const Case& c : cases) EXPECT_EQ(nk::ToAnsi(c.text).toHex(), c.bytes.toHex()) << c.text.toStdString();
  EXPECT_TRUE(nk::IsAnsiSafe(QStringLiteral("家計簿ｱｲｳ abc")));
  EXPECT_FALSE(nk::IsAnsiSafe(QStringLiteral("caf\u00E9")));
  EXPECT_FALSE(nk::IsAnsiSafe(QString(QChar(0x00A5))));  // maps, but does not come back the same
}

TEST(Cp932, LimitedEncodingNeverSplitsADoubleByteCharacter) {
  EXPECT_EQ(nk::ToAnsiLimited(u"ABCDEFGHIJ", 8), QByteArray("ABCDEFGH"));
  EXPECT_EQ(nk::ToAnsiLimited(u"ABCDEFG家", 8), QByteArray("ABCDEFG"));  // kanji would straddle
  EXPECT_EQ(nk::ToAnsiLimited(u"ABCDEF家", 8).size(), 8);
  EXPECT_EQ(nk::ToAnsiLimited(u"家計", 3).size(), 2);
  EXPECT_EQ(nk::ToAnsiLimited(u"ｱｲｳ", 2), QByteArray("\xB1\xB2"));  // half-width kana are single bytes
  EXPECT_EQ(nk::ToAnsiLimited(u"abc", 0), QByteArray());
}

TEST(Cp932, DecodingStopsAtNulAndToleratesBrokenBytes) {
  const char field[] = {'A', '\x89', '\xC6', '\0', 'Z', 'Z'};
  EXPECT_EQ(nk::FromAnsiZ(field, sizeof field), QStringLiteral("A家"));
  EXPECT_EQ(nk::FromAnsiZ("ABC", 2), QStringLiteral("AB"));
  // A lone lead byte at the end and an invalid trail do not swallow the following character.
  EXPECT_EQ(nk::FromAnsi(QByteArray("A\x89")), QStringLiteral("A?"));
  EXPECT_EQ(nk::FromAnsi(QByteArray("\x89" "1")), QStringLiteral("?1"));
}

TEST(Utf16LE, RoundTripAndZeroTerminatedRead) {
  QString text = QStringLiteral("メモ\U0001F600x");
  QByteArray bytes = nk::ToUtf16LE(text);
  EXPECT_EQ(bytes.size(), text.size() * 2);
  EXPECT_EQ(nk::FromUtf16LE(bytes.constData(), bytes.size()), text);
  QByteArray field = nk::ToUtf16LE(u"ab") + QByteArray(2, '\0') + nk::ToUtf16LE(u"zz");
  EXPECT_EQ(nk::FromUtf16LEZ(field.constData(), 4), QStringLiteral("ab"));
  EXPECT_EQ(nk::FromUtf16LEZ(field.constData(), 1), QStringLiteral("a"));
}

}  // namespace
