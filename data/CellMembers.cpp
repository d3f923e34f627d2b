#include "data/CellMembers.h"

#include "data/LineRecords.h"

namespace nk {

CellMembers::CellMembers(const TObjRec& Cell) : codes_(Cell.KeyNoStr), cellCode_(Cell.Code) {}

bool CellMembers::Has(const QString& Code) const {
  uint64_t packed = 0;
  if (!PackCode(Code, packed)) return codes_.contains(Code);
  return known_.Find(packed, [&] { return codes_.contains(Code); });
}

const QString& CellMembers::CellMType() const {
  if (!cellMType_) cellMType_ = CachedAccMType(cellCode_.mid(2, 8));
  return *cellMType_;
}

}  // namespace nk
