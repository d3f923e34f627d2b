#pragma once
// The graph data step's work table, held in memory for the call: rows of a key (at most 19
// bytes, the key line's code followed by what the graph adds, graphs/GrfData.h) and an amount.
// Rows are only appended; one key may occur many times. They are read back in key order, keys
// compared as the record store compares its keys (unsigned bytes up to the first NUL), and within
// one key in the order they were appended; a reader asks for the rows of a key prefix.
//
// The rows are put in that order when they are first read after an append: a stable sort, so
// equal keys keep their append order and an append after a read is ordered with the rest.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <span>
#include <vector>

#include "platform/Currency.h"

namespace nkgrf {

class WorkTable {
 public:
  static constexpr int kKeyBytes = 19;  // longest key; a longer key is cut to its first 19 bytes

  struct Row {
    char Bytes[kKeyBytes + 1] = {};  // the key's bytes, NUL-padded
    QString Key;                     // the key as text (the bytes read in the ANSI code page)
    Currency Value;                  // the amount
  };

  // Appends a row; Key's characters are taken as single bytes (Latin-1).
  void Append(const QString& Key, Currency Value);
  void Clear();
  int Count() const { return static_cast<int>(FRows.size()); }

  // Every row, in key order.
  std::span<const Row> Ordered() const;
  // The rows whose key begins with Prefix (its bytes in the ANSI code page), in key order.
  std::span<const Row> WithPrefix(const QString& Prefix) const;

 private:
  void Order() const;

  // Ordering on read changes only the order of the rows, never what they are: hence mutable.
  mutable std::vector<Row> FRows;
  mutable bool FOrdered = true;  // FRows in key order
};

}  // namespace nkgrf
