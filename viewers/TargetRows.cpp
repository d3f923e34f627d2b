/*
 * Finds the rows that an amount posted to a code must reach, and remembers the answer per code.
 * TListRows indexes the list once, then calls GetTargetRows the first time a code is asked for. It
 * holds a reference and row numbers, so the list must outlive it and keep its rows in place.
 */
#include "viewers/TargetRows.h"

#include <cstring>

#include "controls/TStringListEs.h"
#include "data/CatalogueTree.h"
#include "store/Funcs.h"

namespace {

QString CodeOfRow(const QString& row) { return row.mid(2, 8); }

bool IsCalcRow(const QString& row) { return row.size() > 2 && (row[2] == u'4' || row[2] == u'9'); }

}  // namespace

std::vector<int> GetTargetRows(const TStringListEs& List, const QString& Code) {
  std::vector<int> rows;
  const int own = List.IndexOfKey(Code);
  if (own < 0) return rows;
  rows.push_back(own);
  // The loop has no step of its own: GetParentIndex moves p up to the parent until it returns
  // false.
  for (int p = own; GetParentIndex(List, QChar(u'1'), p);) rows.push_back(p);
  QStringList collected;
  for (int r : rows) collected << CodeOfRow(List[r]);
  for (int j = 0; j < List.Count(); ++j) {
    const QString& row = List[j];
    if (!IsCalcRow(row) || std::find(rows.begin(), rows.end(), j) != rows.end()) continue;
    const QString members = GetTabField(row, 5);
    if (members.isEmpty()) continue;
    for (const QString& c : collected)
      if (members.contains(c)) {
        rows.push_back(j);
        // Later calculation rows can now match through this one; a row already passed is not
        // looked at again.
        collected << CodeOfRow(row);
        // The break is required: appending to collected invalidates the iterators of the loop over
        // it.
        break;
      }
  }
  return rows;
}

namespace nk {

uint64_t CodeNumber(const char* Code8) {
  uint64_t n = 0;
  std::memcpy(&n, Code8, sizeof n);
  return n;
}

uint64_t CodeNumber(const QString& Code) {
  char bytes[8] = {};
  // Shorter codes are padded with zero bytes, and only the low byte of a character is kept.
  for (int i = 0; i < 8 && i < Code.size(); ++i) bytes[i] = char(Code[i].unicode());
  return CodeNumber(bytes);
}

TListRows::TListRows(const TStringListEs& List) : list_(List) {
  rows_.reserve(std::size_t(List.Count()) * 2);
  // emplace ignores a code already present, so the first row wins.
  for (int i = 0; i < List.Count(); ++i) rows_.emplace(CodeNumber(CodeOfRow(List[i])), i);
}

int TListRows::RowOf(uint64_t Code) const {
  const auto it = rows_.find(Code);
  return it == rows_.end() ? -1 : it->second;
}

const std::vector<int>& TListRows::TargetsOf(uint64_t Code) {
  auto it = targets_.find(Code);
  if (it != targets_.end()) return it->second;
  std::vector<int> rows;
  const int own = RowOf(Code);
  if (own >= 0) rows = GetTargetRows(list_, CodeOfRow(list_[own]));
  // An unknown code is stored too, as an empty result. References handed out earlier survive the
  // insertion, since unordered_map does not move its elements.
  return targets_.emplace(Code, std::move(rows)).first->second;
}

}  // namespace nk
