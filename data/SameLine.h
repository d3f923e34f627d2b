#pragma once
// The equal-line search of the statement imports (TDataForm::GetSameActNo) and the set of actual
// numbers already matched to rows of an import grid.
//
// TDataForm::GetSameActNo reads the claimed numbers from the grid itself, once per call. An
// import that matches many rows builds a ClaimedActNos once, records each match with Claim, and
// asks through nk::GetSameActNo, so the grid is read once per import.
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

#include "platform/Currency.h"
#include "store/TypeDef.h"

class TDataForm;
class TFileGrid;

namespace nk {

class ClaimedActNos {
 public:
  ClaimedActNos() = default;
  // The numbers in column ActCol of the grid's rows 1 .. RowCount - 1.
  ClaimedActNos(TFileGrid& Grid, Integer ActCol);
  // Row now holds ActNo (an empty ActNo releases the row).
  void Claim(Integer Row, const QString& ActNo);
  void Release(Integer Row);
  // Some row other than Row holds ActNo.
  bool IsClaimedByOther(const QString& ActNo, Integer Row) const;

 private:
  QHash<Integer, QString> rowOf_;       // row -> the number it holds
  QHash<QString, QSet<Integer>> rows_;  // number -> the rows holding it
};

// Which stored lines a search takes: only lines of the row's own category, or (after every row
// of the import had its exact search) also a line taken in from a statement under another one.
enum class SameLineSearch { Exact, AnyCategory };

// GetSameActNo with the claimed numbers kept by the caller. An import that matches all its rows
// at once asks Exact for every row first and AnyCategory for the rows left without a line after,
// so that no row takes a line another row of the same statement matches exactly.
QString GetSameActNo(TDataForm& Form, const ClaimedActNos& Claims, Integer Row, const QString& PDate,
                     const QString& PAccNo, const QString& PCatNo, Currency PValue, const QString& PPayDate,
                     SameLineSearch Search);

// One row of an import as the equal-line search reads it.
struct SameLineRow {
  QString date, accNo, catNo;
  Currency value;
  QString payDate;
};

// The stored line each of the rows First .. Last is, or an empty text: every row's exact search
// first, then the rows left without a line under any category, each stored line taken by one row
// only. Run again whenever a row changes, so that a row never keeps a line another row now
// matches exactly.
std::vector<QString> MatchStoredLines(TDataForm& Form, Integer First, Integer Last,
                                      const std::function<SameLineRow(Integer)>& RowAt);

}  // namespace nk
