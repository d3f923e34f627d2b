// The budget and loan builders of the graph data module.
#include <QHash>
#include <QMultiMap>
#include <QSet>

#include <algorithm>
#include <functional>

#include <vector>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nkgrf {

void TDataForm::ForEachBudgetLine(const std::function<void(const TBudData& Line)>& Take) {
  const QString first = GetMonthName(ParseDate(FRequest.Date1));
  const QString until = PeriodEndMonthText(ParseDate(FRequest.Date2) + 1);
  nk::OpenedTable budget(*BudgetTable, 1);
  TBudData line;
  for (BudgetTable->Find(first); !BudgetTable->Eof(); BudgetTable->Next()) {
    BudDataGet(line);
    if (line.BDate >= until) break;
    // A line without a category would be held by every key (members hold codes as substrings).
    if (line.Value.IsZero() || line.CatNo.isEmpty()) continue;
    Take(line);
  }
}

bool TDataForm::MakeBudgetRows(QChar Flag) {
  // Category code -> the key lines whose members hold it (a member holds it as a substring).
  struct Key {
    QString code, members;
  };
  std::vector<Key> keys;
  keys.reserve(static_cast<size_t>(Work.KeyList.size()));
  for (const QString& line : Work.KeyList) keys.push_back({GetTabField(line, 1), GetTabField(line, 3)});
  QHash<QString, std::vector<int>> byCategory;
  ForEachBudgetLine([&](const TBudData& line) {
    auto it = byCategory.find(line.CatNo);
    if (it == byCategory.end()) {
      std::vector<int> hits;
      for (int k = 0; k < static_cast<int>(keys.size()); ++k)
        if (keys[k].members.contains(line.CatNo)) hits.push_back(k);
      it = byCategory.insert(line.CatNo, hits);
    }
    for (int k : *it) AddReportRow(Flag, keys[k].code, line.Value, line.BDate);
  });
  return true;
}

// At all levels the request lists the leaf categories only, so a budget set on a parent (the
// level people budget at) would reach no key line and the graph would show none of the budgets
// the budget-against-actual report shows for the same request. Such a parent gets a line of its
// own, as the report's subtotal line: its own code and the members of the key lines of its
// subtree, so its actual and its budget are the sums over the same categories.
void TDataForm::AddBudgetParentKeys() {
  if (CategoryList == nullptr || Work.KeyList.isEmpty()) return;
  const QStringList keys = Work.KeyList;
  auto held = [&keys](const QString& code) {
    for (const QString& line : keys)
      if (GetTabField(line, 3).contains(code)) return true;
    return false;
  };
  QSet<QString> budgeted;
  ForEachBudgetLine([&budgeted](const TBudData& line) { budgeted.insert(line.CatNo); });
  QHash<QString, int> keyOfCode;  // code of a key line -> its index
  for (int k = 0; k < keys.size(); ++k) keyOfCode.insert(GetTabField(keys[k], 1), k);

  const TStringListEs& list = *CategoryList;
  std::vector<int> parents;  // rows of the parents to add, in list order
  QSet<QString> added;
  for (int i = 0; i < list.Count(); ++i) {
    const QChar state = nk::RowState(list[i]);
    const QString code = nk::RowCode(list[i]);
    if ((state != u'+' && state != u'-') || !budgeted.contains(code) || keyOfCode.contains(code) || held(code)) continue;
    parents.push_back(i);
    added.insert(code);
  }
  QMultiMap<int, QString> before;  // index of a key line -> the parent lines that go before it
  for (int i : parents) {
    const QString code = nk::RowCode(list[i]);
    const QChar level = nk::RowLevel(list[i]);
    QStringList members{code};
    int first = -1;
    for (int j = i + 1; j < list.Count() && nk::RowLevel(list[j]) > level; ++j) {
      const QString sub = nk::RowCode(list[j]);
      if (added.contains(sub)) members << sub;
      const int k = keyOfCode.value(sub, -1);
      if (k < 0) continue;
      members << GetTabField(keys[k], 3).split(u';', Qt::SkipEmptyParts);
      if (first < 0 || k < first) first = k;
    }
    // A parent none of whose categories was chosen stays out, as it does from the report.
    if (first < 0) continue;
    members.removeDuplicates();
    before.insert(first, JoinTabFields(code, GetCatName(code, QStringLiteral("/")), members.join(u';')));
  }
  if (before.isEmpty()) return;
  QStringList out;
  for (int k = 0; k < keys.size(); ++k) {
    // QMultiMap::values gives the most recently inserted first: the list order is the reverse.
    QStringList lines = before.values(k);
    std::reverse(lines.begin(), lines.end());
    out << lines << keys[k];
  }
  Work.KeyList = out;
}

bool TDataForm::MakeLoanRows(QChar Flag) {
  nk::OpenedTable actual(*ActualTable, 2);
  TActualTable& a = *ActualTable;
  for (const QString& keyLine : Work.KeyList) {
    const QString code = GetTabField(keyLine, 1);
    const QString number = GetTabField(GetAccInfo(code), 3);
    // Without its number the loan has no lines of its own: an empty one would match them all.
    if (number.size() != 8 || IsZeroText(number)) continue;
    // The loan account as the movements of the graph's key see it.
    TObjRec loan;
    loan.Code = QStringLiteral(".2") + code;
    loan.KeyNoStr = GetTabField(keyLine, 3);
    loan.DispUnit = duDaily;
    TActData line;
    for (a.Find(number); !a.Eof(); a.Next()) {
      const QString key = a.JKey();
      if (nk::KeyMainNo(key) != number) break;
      ActDataGet(line, false);
      if (line.JDate < FRequest.Date1 || line.JDate > FRequest.Date2) continue;
      if (line.ActType.startsWith(u'3')) {
        AddReportRow(Flag, code, line.AValue, line.JDate);
      } else if (line.ActType.startsWith(u'2')) {
        // A repayment's principal below zero, which the loan's movements alone cannot tell from a
        // borrowing: a row of its own, so that the principal repaid counts it.
        Currency moved;
        if (TActData l = line; GetObjRecValue(loan, true, l, moved) && moved < Currency())
          AddReportRow(kNegativePrincipalFlag, code, moved, line.JDate);
      }
    }
  }
  return true;
}

}  // namespace nkgrf
