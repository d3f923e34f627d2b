#include "graphs/WorkTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Cp932.h"

namespace nkgrf {

namespace {

// A row's key bytes as three big-endian words: in word order they compare as the bytes do.
std::uint64_t KeyWord(const char* Bytes, int Word) {
  std::uint64_t w;
  std::memcpy(&w, Bytes + 8 * Word, sizeof w);
  return __builtin_bswap64(w);
}

// The store's order of two keys whose bytes are zero from the first NUL on.
bool KeyBefore(const char* a, const char* b) {
  for (int w = 0; w < 3; ++w) {
    const std::uint64_t x = KeyWord(a, w), y = KeyWord(b, w);
    if (x != y) return x < y;
  }
  return false;
}

// Copies Bytes, cut to the key's length, into Key up to the first NUL; the rest stays zero.
void SetKeyBytes(char (&Key)[24], const QByteArray& Bytes) {
  const qsizetype length = std::min<qsizetype>(Bytes.size(), WorkTable::kKeyBytes);
  for (qsizetype i = 0; i < length && Bytes[i] != '\0'; ++i) Key[i] = Bytes[i];
}

}  // namespace

QString WorkTable::Row::Key() const { return nk::FromAnsiZ(Bytes, kKeyBytes); }

QChar WorkTable::Row::KeyAt(qsizetype Index) const {
  for (qsizetype i = 0; i <= Index && i < kKeyBytes; ++i) {
    const auto b = static_cast<unsigned char>(Bytes[i]);
    if (b == 0) return QChar();
    if (b >= 0x80) {
      const QString key = Key();
      return Index < key.size() ? key[Index] : QChar();
    }
  }
  return Index < kKeyBytes ? QChar(static_cast<char16_t>(static_cast<unsigned char>(Bytes[Index]))) : QChar();
}

void WorkTable::Append(const QString& Key, Currency Value) {
  Row row;
  // Keys are codes and dates: ASCII without NUL is its own bytes (most keys).
  const qsizetype length = std::min<qsizetype>(Key.size(), kKeyBytes);
  qsizetype i = 0;
  for (; i < length && Key[i].unicode() != 0 && Key[i].unicode() < 0x80; ++i) row.Bytes[i] = static_cast<char>(Key[i].unicode());
  if (i < length) {
    std::memset(row.Bytes, 0, sizeof row.Bytes);
    SetKeyBytes(row.Bytes, Key.toLatin1());
  }
  row.Value = Value;
  // A key at or after the last one keeps the rows in order (equal keys in append order).
  if (FOrdered && !FRows.empty() && KeyBefore(row.Bytes, FRows.back().Bytes)) FOrdered = false;
  FRows.push_back(row);
}

void WorkTable::Clear() {
  FRows.clear();
  FOrdered = true;
}

void WorkTable::Order() const {
  if (FOrdered) return;
  std::stable_sort(FRows.begin(), FRows.end(), [](const Row& a, const Row& b) { return KeyBefore(a.Bytes, b.Bytes); });
  FOrdered = true;
}

std::span<const WorkTable::Row> WorkTable::Ordered() const {
  Order();
  return FRows;
}

std::vector<WorkTable::Row>::const_iterator WorkTable::From(const Row& Prefix) const {
  Order();
  return std::lower_bound(FRows.cbegin(), FRows.cend(), Prefix,
                          [](const Row& r, const Row& p) { return KeyBefore(r.Bytes, p.Bytes); });
}

std::span<const WorkTable::Row> WorkTable::WithPrefix(const QString& Prefix) const {
  Row prefix;
  SetKeyBytes(prefix.Bytes, nk::ToAnsi(Prefix));
  const std::size_t length = std::strlen(prefix.Bytes);
  // Keys that begin with the prefix follow one another from the first key at or after it.
  const auto first = From(prefix);
  auto last = first;
  while (last != FRows.cend() && std::memcmp(last->Bytes, prefix.Bytes, length) == 0) ++last;
  return std::span<const Row>(first, last);
}

std::span<const WorkTable::Row> WorkTable::OfCode(const QString& Code, qsizetype Length) const {
  // An ASCII code of the full length: the keys whose text begins with it are those that begin
  // with its bytes.
  const bool plain = Code.size() == Length && std::all_of(Code.begin(), Code.end(), [](QChar c) {
                       return c.unicode() != 0 && c.unicode() < 0x80;
                     });
  if (plain) return WithPrefix(Code);
  Row code;
  SetKeyBytes(code.Bytes, nk::ToAnsi(Code));
  const auto first = From(code);
  auto last = first;
  while (last != FRows.cend() && last->Key().left(Length) == Code) ++last;
  return std::span<const Row>(first, last);
}

}  // namespace nkgrf
