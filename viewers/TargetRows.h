#pragma once
// The rows of a viewer list that receive an amount posted for a code: the code's own row, its
// ancestors down to level 1 (not the level-0 title row), then, in list order, every calculation
// row (class "4" or "9") whose member field (tab field 5) names a row already collected.
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TStringListEs;

// GetTargetRows: the positions in List; empty when Code is not in List.
std::vector<int> GetTargetRows(const TStringListEs& List, const QString& Code);

namespace nk {

// An 8-character code as one number (its bytes), for lookups by the bytes of a record.
uint64_t CodeNumber(const char* Code8);
uint64_t CodeNumber(const QString& Code);

// The rows of one list by code for one fill of the matrices: the first row of each code, and
// the target rows of a code worked out once and kept.
class TListRows {
 public:
  explicit TListRows(const TStringListEs& List);
  // First row of the code; -1 when it is not in the list.
  int RowOf(uint64_t Code) const;
  const std::vector<int>& TargetsOf(uint64_t Code);

 private:
  const TStringListEs& list_;
  std::unordered_map<uint64_t, int> rows_;
  std::unordered_map<uint64_t, std::vector<int>> targets_;
};

}  // namespace nk
