#pragma once
// The graph data step's work table, held in memory for the call: rows of a key (at most 19
// bytes, the key line's code followed by what the graph adds, graphs/GrfData.h) and an amount.
// Rows are only appended; one key may occur many times. They are read back in key order, keys
// compared as the record store compares its keys (unsigned bytes up to the first NUL), and within
// one key in the order they were appended; a reader asks for the rows of a key prefix.
//
// The rows are put in that order when they are first read after an append: a stable sort by the
// key's bytes, zero from the first NUL on, which orders them as the store orders its keys. A row
// is its key's bytes and its amount, as the store's record; its text is read when asked.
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
    char Bytes[24] = {};  // the key's bytes (at most 19), zero from the first NUL on
    Currency Value;       // the amount

    // The key as text: its bytes read in the ANSI code page.
    QString Key() const;
    // Character Index of Key() (a null character past its end), without making the text when
    // the key is ASCII that far.
    QChar KeyAt(qsizetype Index) const;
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
  // The rows from the first key at or after Code, in key order, as long as the first Length
  // characters of their text are Code: a walk of the store's table from a Find(Code).
  std::span<const Row> OfCode(const QString& Code, qsizetype Length) const;

 private:
  void Order() const;
  // The first row whose key is at or after Prefix's.
  std::vector<Row>::const_iterator From(const Row& Prefix) const;

  // Ordering on read changes only the order of the rows, never what they are: hence mutable.
  mutable std::vector<Row> FRows;
  mutable bool FOrdered = true;  // FRows in key order
};

}  // namespace nkgrf
