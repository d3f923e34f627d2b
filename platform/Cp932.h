#pragma once
// CP932, the program's "ANSI code page", and UTF-16LE byte helpers.
//
// Conversions never go through the process locale. Decoding maps every valid single- and
// double-byte code to its Unicode character; an invalid byte becomes '?'. Encoding maps each
// character to its CP932 code, with best-fit mappings for characters that ordinary Linux
// input produces where Windows input would give a CP932 character (U+00A5 YEN SIGN -> 0x5C,
// U+301C WAVE DASH -> 0x8160, ...); anything else unmappable becomes '?'.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace nk {

// True for the first byte of a double-byte CP932 character (0x81..0x9F, 0xE0..0xFC).
bool IsAnsiLeadByte(unsigned char c);
// True when the byte is a character on its own (ASCII, half-width katakana).
bool IsAnsiSingleByte(unsigned char c);
// True when lead and trail form a double-byte character (FromAnsi gives '?' for any other).
bool IsAnsiDoubleByte(unsigned char lead, unsigned char trail);

QByteArray ToAnsi(QStringView text);
QString FromAnsi(const char* bytes, qsizetype length);
inline QString FromAnsi(const QByteArray& bytes) { return FromAnsi(bytes.constData(), bytes.size()); }
// Decodes up to the first NUL, reading at most maxLength bytes.
QString FromAnsiZ(const char* bytes, qsizetype maxLength);

// Encodes text into at most maxBytes bytes, never cutting a double-byte character in two.
QByteArray ToAnsiLimited(QStringView text, qsizetype maxBytes);

// Number of bytes text takes in CP932.
qsizetype AnsiLength(QStringView text);

// True when every character of text survives a CP932 round trip unchanged.
bool IsAnsiSafe(QStringView text);
// True when every character of text has a CP932 code (a best-fit one counts), so that ToAnsi
// writes no '?' in place of a character.
bool IsAnsiEncodable(QStringView text);

// Largest n' <= n such that bytes[0, n') ends on a character boundary.
qsizetype AnsiCharBoundary(const char* bytes, qsizetype length, qsizetype n);

// UTF-16 little-endian bytes, no byte-order mark.
QByteArray ToUtf16LE(QStringView text);
QString FromUtf16LE(const char* bytes, qsizetype length);
// Decodes UTF-16LE up to the first zero code unit, reading at most maxUnits code units.
QString FromUtf16LEZ(const char* bytes, qsizetype maxUnits);

}  // namespace nk
