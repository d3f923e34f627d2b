#include "graphs/WorkTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Cp932.h"
#include "store/BTree2.h"

namespace nkgrf {

namespace {

// The record store's order of two keys (negative, zero, positive).
int CompareRowKeys(const char* a, const char* b) {
  return nk::bt::CompareKeys(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b),
                             WorkTable::kKeyBytes);
}

}  // namespace

void WorkTable::Append(const QString& Key, Currency Value) {
  Row row;
  const QByteArray bytes = Key.toLatin1().left(kKeyBytes);
  std::memcpy(row.Bytes, bytes.constData(), static_cast<size_t>(bytes.size()));
  row.Key = nk::FromAnsiZ(row.Bytes, kKeyBytes + 1);
  row.Value = Value;
  // A key at or after the last one keeps the rows in order (equal keys in append order).
  if (FOrdered && !FRows.empty() && CompareRowKeys(FRows.back().Bytes, row.Bytes) > 0) FOrdered = false;
  FRows.push_back(std::move(row));
}

void WorkTable::Clear() {
  FRows.clear();
  FOrdered = true;
}

void WorkTable::Order() const {
  if (FOrdered) return;
  std::stable_sort(FRows.begin(), FRows.end(),
                   [](const Row& a, const Row& b) { return CompareRowKeys(a.Bytes, b.Bytes) < 0; });
  FOrdered = true;
}

std::span<const WorkTable::Row> WorkTable::Ordered() const {
  Order();
  return FRows;
}

std::span<const WorkTable::Row> WorkTable::WithPrefix(const QString& Prefix) const {
  Order();
  char prefix[kKeyBytes + 1] = {};
  const QByteArray bytes = nk::ToAnsi(Prefix).left(kKeyBytes);
  std::memcpy(prefix, bytes.constData(), static_cast<size_t>(bytes.size()));
  // The key compared as the store compares it ends at its first NUL.
  const auto length = static_cast<size_t>(std::strlen(prefix));
  // Keys that begin with the prefix follow one another from the first key at or after it.
  const auto first = std::lower_bound(FRows.begin(), FRows.end(), prefix,
                                      [](const Row& r, const char* p) { return CompareRowKeys(r.Bytes, p) < 0; });
  auto last = first;
  while (last != FRows.end() && std::memcmp(last->Bytes, prefix, length) == 0) ++last;
  return {first, last};
}

}  // namespace nkgrf
