#include "platform/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace nk {
namespace {

// Tables built once from glibc's CP932 converter.
struct Cp932Tables {
  // decode2[(lead - 0x80) * 256 + trail]: character of a double-byte code, 0 when invalid.
  std::vector<char16_t> decode2;
  // encode[c]: CP932 code of character c (one byte < 0x100, else lead << 8 | trail), 0 = none.
  std::vector<uint16_t> encode;
  // single[b]: character of a single byte, 0 when the byte is not a character on its own.
  std::array<char16_t, 256> single{};
};

char16_t DecodeWithIconv(iconv_t cd, const char* in, size_t inLen) {
  char inBuf[4];
  std::memcpy(inBuf, in, inLen);
  char16_t out[4] = {0, 0, 0, 0};
  char* ip = inBuf;
  char* op = reinterpret_cast<char*>(out);
  size_t il = inLen, ol = sizeof(out);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return 0;
  if (sizeof(out) - ol != 2) return 0;  // not exactly one BMP character
  return out[0];
}

const Cp932Tables& Tables() {
  static Cp932Tables tables;
  static std::once_flag once;
  std::call_once(once, [] {
    tables.decode2.assign(128 * 256, 0);
    tables.encode.assign(65536, 0);
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    for (int b = 0; b < 0x80; ++b) tables.single[b] = static_cast<char16_t>(b);
    for (int b = 0xA1; b <= 0xDF; ++b) tables.single[b] = static_cast<char16_t>(0xFF61 + (b - 0xA1));
    // The bytes Windows decodes on their own although they start no character.
    tables.single[0x80] = 0x0080;
    tables.single[0xA0] = 0xF8F0;
    tables.single[0xFD] = 0xF8F1;
    tables.single[0xFE] = 0xF8F2;
    tables.single[0xFF] = 0xF8F3;
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsAnsiLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
          if (trail == 0x7F) continue;
          const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
          char16_t c = DecodeWithIconv(cd, in, 2);
          tables.decode2[(lead - 0x80) * 256 + trail] = c;
        }
      }
      iconv_close(cd);
    }
    // Encoding: the first code that decodes to a character wins, except where the converter's
    // own encoder prefers another (NEC row 13 and the IBM extensions appear twice).
    iconv_t ce = iconv_open("CP932", "UTF-16LE");
    for (int b = 0; b < 256; ++b)
      if (tables.single[b] && !tables.encode[tables.single[b]]) tables.encode[tables.single[b]] = static_cast<uint16_t>(b);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        char16_t c = tables.decode2[(lead - 0x80) * 256 + trail];
        if (!c || tables.encode[c]) continue;
        uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
        if (ce != reinterpret_cast<iconv_t>(-1)) {
          char16_t in[1] = {c};
          unsigned char out[4];
          char* ip = reinterpret_cast<char*>(in);
          char* op = reinterpret_cast<char*>(out);
          size_t il = 2, ol = sizeof(out);
          iconv(ce, nullptr, nullptr, nullptr, nullptr);
          if (iconv(ce, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && sizeof(out) - ol == 2)
            code = static_cast<uint16_t>(out[0] << 8 | out[1]);
        }
        tables.encode[c] = code;
      }
    }
    if (ce != reinterpret_cast<iconv_t>(-1)) iconv_close(ce);
    // Best-fit input mappings: characters Linux input methods produce for the CP932 ones.
    const std::pair<char16_t, uint16_t> bestFit[] = {
        {0x00A5, 0x5C},   {0x203E, 0x7E},   {0x301C, 0x8160}, {0x2016, 0x8161},
        {0x2212, 0x817C}, {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00AC, 0x81CA},
    };
    for (auto [c, code] : bestFit)
      if (!tables.encode[c]) tables.encode[c] = code;
  });
  return tables;
}

inline void AppendCode(QByteArray& out, uint16_t code) {
  if (code < 0x100) {
    out.append(static_cast<char>(code));
  } else {
    out.append(static_cast<char>(code >> 8));
    out.append(static_cast<char>(code & 0xFF));
  }
}

inline uint16_t EncodeChar(const Cp932Tables& t, char16_t c) {
  if (c == 0) return 0;
  uint16_t code = t.encode[c];
  return code ? code : static_cast<uint16_t>('?');
}

}  // namespace

bool IsAnsiLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsAnsiSingleByte(unsigned char c) { return c < 0x80 || Tables().single[c] != 0; }

bool IsAnsiDoubleByte(unsigned char lead, unsigned char trail) {
  return IsAnsiLeadByte(lead) && Tables().decode2[(lead - 0x80) * 256 + trail] != 0;
}

QByteArray ToAnsi(QStringView text) {
  const Cp932Tables& t = Tables();
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      out.append('?');  // outside the BMP: no CP932 code
      ++i;
      continue;
    }
    if (c == 0) {
      out.append('\0');
      continue;
    }
    AppendCode(out, EncodeChar(t, c));
  }
  return out;
}

QByteArray ToAnsiLimited(QStringView text, qsizetype maxBytes) {
  QByteArray all = ToAnsi(text);
  if (all.size() <= maxBytes) return all;
  if (maxBytes <= 0) return {};
  return all.left(AnsiCharBoundary(all.constData(), all.size(), maxBytes));
}

qsizetype AnsiLength(QStringView text) { return ToAnsi(text).size(); }

bool IsAnsiSafe(QStringView text) {
  const Cp932Tables& t = Tables();
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    if (c == 0) continue;
    uint16_t code = t.encode[c];
    if (!code) return false;
    char16_t back = code < 0x100 ? t.single[code] : t.decode2[((code >> 8) - 0x80) * 256 + (code & 0xFF)];
    if (back != c) return false;
  }
  return true;
}

bool IsAnsiEncodable(QStringView text) {
  const Cp932Tables& t = Tables();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c != 0 && !t.encode[c]) return false;
  }
  return true;
}

QString FromAnsi(const char* bytes, qsizetype length) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  // Codes, dates and amounts are plain ASCII: those bytes are their own characters.
  qsizetype ascii = 0;
  while (ascii < length && p[ascii] < 0x80) ++ascii;
  if (ascii >= length) return QString::fromLatin1(bytes, std::max<qsizetype>(length, 0));

  const Cp932Tables& t = Tables();
  QString out(length, Qt::Uninitialized);  // never more characters than bytes
  char16_t* o = reinterpret_cast<char16_t*>(out.data());
  qsizetype n = 0;
  for (; n < ascii; ++n) o[n] = p[n];
  for (qsizetype i = ascii; i < length; ++i) {
    unsigned char b = p[i];
    if (b < 0x80) {
      o[n++] = b;
    } else if (IsAnsiLeadByte(b) && i + 1 < length) {
      char16_t c = t.decode2[(b - 0x80) * 256 + p[i + 1]];
      if (c) {
        o[n++] = c;
        ++i;
      } else {
        o[n++] = u'?';
        // An invalid trail that is itself a plain character is kept as such.
        if (p[i + 1] < 0x40) continue;
        ++i;
      }
    } else if (t.single[b]) {
      o[n++] = t.single[b];
    } else {
      o[n++] = u'?';
    }
  }
  out.truncate(n);
  return out;
}

QString FromAnsiZ(const char* bytes, qsizetype maxLength) {
  qsizetype n = 0;
  while (n < maxLength && bytes[n] != '\0') ++n;
  return FromAnsi(bytes, n);
}

qsizetype AnsiCharBoundary(const char* bytes, qsizetype length, qsizetype n) {
  if (n >= length) return length;
  if (n <= 0) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  qsizetype i = 0;
  while (i < n) {
    qsizetype step = (IsAnsiLeadByte(p[i]) && i + 1 < length) ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  return i;
}

QByteArray ToUtf16LE(QStringView text) {
  QByteArray out;
  out.resize(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    out[2 * i] = static_cast<char>(c & 0xFF);
    out[2 * i + 1] = static_cast<char>(c >> 8);
  }
  return out;
}

QString FromUtf16LE(const char* bytes, qsizetype length) {
  QString out;
  out.resize(length / 2);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  for (qsizetype i = 0; i < length / 2; ++i) out[i] = QChar(static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8));
  return out;
}

QString FromUtf16LEZ(const char* bytes, qsizetype maxUnits) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  qsizetype n = 0;
  while (n < maxUnits && (p[2 * n] | p[2 * n + 1]) != 0) ++n;
  return FromUtf16LE(bytes, n * 2);
}

}  // namespace nk
