#pragma once
// The codes a viewer cell or a register stands for (TObjRec::KeyNoStr), asked during one pass
// over the journal whether a line's codes are among them. The text test (the codes run together,
// a code belongs when it occurs in them) costs a search of the whole text per code and line; a
// pass meets the same few dozen codes on every line, so each code's answer is worked out once
// and then read from a small table keyed by the packed code. The cell's own currency, which the
// pass asks for on every line, is looked up once as well. Made for one pass: the account list
// must not change while it lives.
#include <QString>

#include <optional>

#include "store/PackedCode.h"
#include "store/TypeDef.h"

namespace nk {

class CellMembers {
 public:
  explicit CellMembers(const TObjRec& Cell);

  // Cell.KeyNoStr.contains(Code), the empty code included (an empty text occurs in any text).
  bool Has(const QString& Code) const;
  // CachedAccMType of the cell's own code (characters 3-10 of Cell.Code).
  const QString& CellMType() const;

 private:
  QString codes_;                            // Cell.KeyNoStr
  QString cellCode_;                         // Cell.Code
  mutable PackedCodeTable<bool> known_;      // each code's answer, once asked
  mutable std::optional<QString> cellMType_;  // once asked
};

}  // namespace nk
