#include "graphs/WorkTable.h"

#include <algorithm>
#include <utility>

#include "platform/Cp932.h"

namespace nkgrf {

WorkTable::KeyWords WorkTable::WordsOf(const QByteArray& Bytes) {
  // The store compares at most 19 bytes and stops at the first NUL; with every byte from the
  // first NUL on zero, comparing the words in order gives the same order.
  KeyWords words{};
  const qsizetype length = std::min<qsizetype>(Bytes.size(), kKeyBytes);
  for (qsizetype i = 0; i < length && Bytes[i] != '\0'; ++i)
    words[static_cast<std::size_t>(i / 8)] |= std::uint64_t(static_cast<unsigned char>(Bytes[i])) << (56 - 8 * (i % 8));
  return words;
}

void WorkTable::Append(const QString& Key, Currency Value) {
  // Keys are codes and dates: ASCII without NUL is its own bytes and its own text (most keys).
  const qsizetype length = std::min<qsizetype>(Key.size(), kKeyBytes);
  KeyWords words{};
  QString text;
  qsizetype i = 0;
  for (; i < length && Key[i].unicode() != 0 && Key[i].unicode() < 0x80; ++i)
    words[static_cast<std::size_t>(i / 8)] |= std::uint64_t(Key[i].unicode()) << (56 - 8 * (i % 8));
  if (i == length) {
    text = length == Key.size() ? Key : Key.left(length);
  } else {
    const QByteArray bytes = Key.toLatin1().left(kKeyBytes);
    words = WordsOf(bytes);
    text = nk::FromAnsiZ(bytes.constData(), bytes.size());
  }
  // A key at or after the last one keeps the rows in order (equal keys in append order).
  if (FOrdered && !FKeys.empty() && words < FKeys.back()) FOrdered = false;
  FRows.push_back({std::move(text), Value});
  FKeys.push_back(words);
}

void WorkTable::Clear() {
  FRows.clear();
  FKeys.clear();
  FOrdered = true;
}

void WorkTable::Order() const {
  if (FOrdered) return;
  // By key, then by place of append: the order of a stable sort.
  struct Place {
    KeyWords Key;
    std::uint32_t Index;
    bool operator<(const Place& o) const { return Key != o.Key ? Key < o.Key : Index < o.Index; }
  };
  std::vector<Place> order;
  order.reserve(FRows.size());
  for (std::uint32_t i = 0; i < FRows.size(); ++i) order.push_back({FKeys[i], i});
  std::sort(order.begin(), order.end());
  std::vector<Row> rows;
  std::vector<KeyWords> keys;
  rows.reserve(FRows.size());
  keys.reserve(FKeys.size());
  for (const Place& p : order) {
    rows.push_back(std::move(FRows[p.Index]));
    keys.push_back(p.Key);
  }
  FRows = std::move(rows);
  FKeys = std::move(keys);
  FOrdered = true;
}

std::span<const WorkTable::Row> WorkTable::Ordered() const {
  Order();
  return FRows;
}

std::span<const WorkTable::Row> WorkTable::WithPrefix(const QString& Prefix) const {
  Order();
  const QByteArray bytes = nk::ToAnsi(Prefix).left(kKeyBytes);
  const KeyWords prefix = WordsOf(bytes);
  // The prefix's bytes up to its first NUL: a key begins with it when those bytes are equal.
  KeyWords mask{};
  for (qsizetype i = 0; i < bytes.size() && bytes[i] != '\0'; ++i)
    mask[static_cast<std::size_t>(i / 8)] |= std::uint64_t(0xFF) << (56 - 8 * (i % 8));
  const auto begins = [&](const KeyWords& key) {
    for (std::size_t w = 0; w < key.size(); ++w)
      if ((key[w] & mask[w]) != prefix[w]) return false;
    return true;
  };
  // Keys that begin with the prefix follow one another from the first key at or after it.
  const auto first = static_cast<std::size_t>(std::lower_bound(FKeys.begin(), FKeys.end(), prefix) - FKeys.begin());
  std::size_t last = first;
  while (last < FKeys.size() && begins(FKeys[last])) ++last;
  return std::span<const Row>(FRows).subspan(first, last - first);
}

}  // namespace nkgrf
