#pragma once
// The graph data step's work table, held in memory for the call: rows of a key (at most 19
// bytes, the key line's code followed by what the graph adds, graphs/GrfData.h) and an amount.
// Rows are only appended; one key may occur many times. They are read back in key order, keys
// compared as the record store compares its keys (unsigned bytes up to the first NUL), and within
// one key in the order they were appended; a reader asks for the rows of a key prefix.
//
// The rows are put in that order when they are first read after an append. Each key is kept
// beside its row as three big-endian words of its bytes, zero from its first NUL on, so that the
// words compare as the store compares the key; the rows are sorted by key, then by when they were
// appended.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Currency.h"

namespace nkgrf {

class WorkTable {
 public:
  static constexpr int kKeyBytes = 19;  // longest key; a longer key is cut to its first 19 bytes

  struct Row {
    QString Key;     // the key as text (its bytes read in the ANSI code page)
    Currency Value;  // the amount
  };

  // Appends a row; Key's characters are taken as single bytes (Latin-1), cut to 19.
  void Append(const QString& Key, Currency Value);
  void Clear();
  int Count() const { return static_cast<int>(FRows.size()); }

  // Every row, in key order.
  std::span<const Row> Ordered() const;
  // The rows whose key begins with Prefix (its bytes in the ANSI code page, cut to 19), in key
  // order.
  std::span<const Row> WithPrefix(const QString& Prefix) const;

 private:
  using KeyWords = std::array<std::uint64_t, 3>;  // the key's 19 bytes and zeros, big-endian
  static KeyWords WordsOf(const QByteArray& Bytes);
  void Order() const;

  // Ordering on read changes only the order of the rows, never what they are: hence mutable.
  mutable std::vector<Row> FRows;
  mutable std::vector<KeyWords> FKeys;  // FKeys[i] the key of FRows[i]
  mutable bool FOrdered = true;         // FRows in key order
};

}  // namespace nkgrf
