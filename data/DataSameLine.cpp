// The equal-line search of the statement imports: does the journal already hold the imported line?
//
// Only the lines of exactly the imported date are candidates. A candidate already matched to
// another row of the import grid is "claimed" and skipped, so two equal statement lines find two
// equal stored lines instead of both finding the first. The claimed numbers are collected from
// the grid once (a set), not by a grid scan per candidate: a grid cell read is a file read.
#include <algorithm>
#include <functional>
#include <optional>

#include "data/SameLine.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

// The pay-date test of card statements: a line downloaded from the web with another settlement
// date is another transaction.
bool PayDateHolds(const QString& PAccNo, const QString& PPayDate, const QString& ActType, const QString& JPayDate) {
  if (PPayDate.isEmpty()) return true;
  if (AccountList == nullptr || AccountList->FieldOfKey(PAccNo, 4) != QStringLiteral("21")) return true;
  QString source;
  GetActSourceName(ActType, source);
  if (source != QStringLiteral("Web")) return true;
  return IsZeroText(JPayDate) || JPayDate == PPayDate;
}

}  // namespace

namespace nk {

ClaimedActNos::ClaimedActNos(TFileGrid& Grid, Integer ActCol) {
  for (int r = 1; r < Grid.RowCount(); ++r) {
    const QString n = Grid.Cells(ActCol, r);
    if (!n.isEmpty()) Claim(r, n);
  }
}

void ClaimedActNos::Claim(Integer Row, const QString& ActNo) {
  Release(Row);
  if (ActNo.isEmpty()) return;
  rowOf_.insert(Row, ActNo);
  rows_[ActNo].insert(Row);
}

void ClaimedActNos::Release(Integer Row) {
  const auto it = rowOf_.find(Row);
  if (it == rowOf_.end()) return;
  auto r = rows_.find(it.value());
  if (r != rows_.end()) {
    r->remove(Row);
    if (r->isEmpty()) rows_.erase(r);
  }
  rowOf_.erase(it);
}

bool ClaimedActNos::IsClaimedByOther(const QString& ActNo, Integer Row) const {
  const auto r = rows_.find(ActNo);
  if (r == rows_.end()) return false;
  return r->size() > 1 || !r->contains(Row);
}

}  // namespace nk

namespace {

// A line the statement or e-money import stored (its data source Web or Edy). Such a line is
// the import's own: taken in again, it is the same transaction whatever category it went under.
bool TakenInFromStatement(const QString& ActType) {
  QString source;
  GetActSourceName(ActType, source);
  return source == QStringLiteral("Web") || source == QStringLiteral("Edy");
}

// The first stored line of PDate equal to the imported one that IsClaimed does not refuse; with
// AnyCategory, when none is, the first line taken in from a statement with the same account side
// and amount under any category (it may have been given another category in the register since).
// An import asks with AnyCategory only after every row of its statement had its exact search, so a
// row never takes a line another row of the same statement matches exactly. A row without a
// category matches nothing.
QString FindSameActNo(TActualTable& a, const QString& PDate, const QString& PAccNo, const QString& PCatNo,
                      Currency PValue, const QString& PPayDate, bool AnyCategory,
                      const std::function<bool(const QString&)>& IsClaimed) {
  if (IsZeroText(PDate) || IsZeroText(PAccNo) || IsZeroText(PCatNo) || PValue.IsZero()) return QString();
  nk::OpenedTable open(a, 1);
  const bool transfer = IsAccNo(PCatNo);
  QString takenIn;  // the first unclaimed statement line of the same account and amount
  for (a.Find(PDate); !a.Eof(); a.Next()) {
    const QString key = a.JKey();
    if (nk::KeyDate(key) != PDate) break;
    QString acc = a.JAccNo();
    QString cat = a.JCatNo();
    Currency v = a.JAValue();
    Currency w = a.JCValue();
    const bool otherSide = IsAccNo(cat);
    bool match = acc == PAccNo && cat == PCatNo && v == PValue;
    if (!match && transfer && otherSide) {
      QString acc2 = acc, cat2 = cat;
      Currency v2 = v, w2 = w;
      SwapAccCatValue(acc2, cat2, v2, w2);
      match = acc2 == PAccNo && cat2 == PCatNo && v2 == PValue;
    }
    if (!PayDateHolds(PAccNo, PPayDate, a.JActType(), a.JPayDate())) continue;
    const QString actNo = nk::KeyActNo(key);
    if (match) {
      if (!IsClaimed(actNo)) return actNo;
      continue;
    }
    if (!AnyCategory || !takenIn.isEmpty() || !TakenInFromStatement(a.JActType())) continue;
    bool sameSide = acc == PAccNo && v == PValue;
    if (!sameSide && otherSide) {
      SwapAccCatValue(acc, cat, v, w);
      sameSide = acc == PAccNo && v == PValue;
    }
    if (sameSide && !IsClaimed(actNo)) takenIn = actNo;
  }
  return takenIn;
}

}  // namespace

QString TDataForm::GetSameActNo(TFileGrid* Grid, Integer Row, Integer ActCol, const QString& PDate,
                                const QString& PAccNo, const QString& PCatNo, Currency PValue,
                                const QString& PPayDate) {
  // Built at the first matching candidate only: most imported lines have none.
  std::optional<nk::ClaimedActNos> claims;
  return FindSameActNo(*ActualTable, PDate, PAccNo, PCatNo, PValue, PPayDate, true, [&](const QString& ActNo) {
    if (Grid == nullptr) return false;
    if (!claims) claims.emplace(*Grid, ActCol);
    return claims->IsClaimedByOther(ActNo, Row);
  });
}

QString nk::GetSameActNo(TDataForm& Form, const ClaimedActNos& Claims, Integer Row, const QString& PDate,
                         const QString& PAccNo, const QString& PCatNo, Currency PValue, const QString& PPayDate,
                         SameLineSearch Search) {
  return FindSameActNo(*Form.ActualTable, PDate, PAccNo, PCatNo, PValue, PPayDate, Search == SameLineSearch::AnyCategory,
                       [&](const QString& ActNo) { return Claims.IsClaimedByOther(ActNo, Row); });
}

std::vector<QString> nk::MatchStoredLines(TDataForm& Form, Integer First, Integer Last,
                                          const std::function<SameLineRow(Integer)>& RowAt) {
  std::vector<QString> lines(static_cast<size_t>(std::max(Last + 1, 0)));
  // The journal stays open over all the rows' searches: opened for each search instead, a choice
  // in a statement of thousands of rows took most of a second.
  HeldTables held({Form.ActualTable});
  std::vector<SameLineRow> rows;
  for (Integer r = First; r <= Last; ++r) rows.push_back(RowAt(r));
  ClaimedActNos claims;
  for (const SameLineSearch search : {SameLineSearch::Exact, SameLineSearch::AnyCategory})
    for (Integer r = First; r <= Last; ++r) {
      QString& line = lines[static_cast<size_t>(r)];
      if (!line.isEmpty()) continue;
      const SameLineRow& row = rows[static_cast<size_t>(r - First)];
      line = GetSameActNo(Form, claims, r, row.date, row.accNo, row.catNo, row.value, row.payDate, search);
      if (!line.isEmpty()) claims.Claim(r, line);
    }
  return lines;
}
