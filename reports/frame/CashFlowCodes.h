#pragma once
// The six fixed codes of the cash-flow reports and the sub-keys under which a journal line's
// amount is kept inside them (a detail line of the detailed report).
//
//   "9S600001" 収入による入金      sub-key: the first saved key line holding the line's category
//   "9S600002" 資金移動による入金  sub-key: the transfer's other side
//   "9S600003" 運用取引による入金  sub-key: brand key + two-digit trade code
//   "9S700001" 支出による出金, "9S700002" 資金移動による出金, "9S700003" 運用取引による出金 alike
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

#include "store/TypeDef.h"

namespace nk::repo {

struct TCashFlowCode {
  const char16_t* code;
  const char16_t* name;
  const char16_t* total;  // caption of its total line
};
extern const std::array<TCashFlowCode, 6> kCashFlowCodes;

bool IsCashFlowCode(const QString& Code);

// The saved key lines (KeyListCopy) of a cash-flow report, looked up by category: the first
// saved line whose members (field 3) contain a category, as a hash look-up built once.
class CashFlowCategoryKeys {
 public:
  explicit CashFlowCategoryKeys(const QStringList& SavedKeys);
  // Field 1 of the first saved key line holding CatNo; empty when none does.
  QString KeyOf(const QString& CatNo) const;

 private:
  QStringList saved_;
  QHash<QString, int> first_;  // category -> first saved line holding it as a member code
  bool plain_ = true;          // every member list was a run of eight-character codes
};

// The sub-key of a journal line under a cash-flow code; false when the line counts under no
// detail line ("...01"/"...01": its category is in no saved key line).
bool CashFlowSubKey(const QString& Code, const TActData& Line, const CashFlowCategoryKeys& Saved, QString& SubKey);

// Appends the detail lines of one cash-flow code to List (".3" + code + sub-key, name,
// code + ";DETAIL;" + sub-key): the saved category lines, the transfer accounts, or every brand
// with every trade type.
void AddCashFlowDetails(const QString& Code, const QStringList& SavedKeys, QStringList& List);

}  // namespace nk::repo
