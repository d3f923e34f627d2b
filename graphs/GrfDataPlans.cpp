// The budget and loan builders of the graph data module.
#include <QHash>

#include <vector>

#include "data/AccInfo.h"
#include "data/Journal.h"
#include "data/Periods.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nkgrf {

bool TDataForm::MakeBudgetRows(QChar Flag) {
  const QString first = GetMonthName(ParseDate(FRequest.Date1));
  const QString until = GetMonthName(ParseDate(FRequest.Date2) + 1);
  // Category code -> the key lines whose members hold it (a member holds it as a substring).
  struct Key {
    QString code, members;
  };
  std::vector<Key> keys;
  keys.reserve(static_cast<size_t>(Work.KeyList.size()));
  for (const QString& line : Work.KeyList) keys.push_back({GetTabField(line, 1), GetTabField(line, 3)});
  QHash<QString, std::vector<int>> byCategory;
  nk::OpenedTable budget(*BudgetTable, 1);
  TBudData line;
  for (BudgetTable->Find(first); !BudgetTable->Eof(); BudgetTable->Next()) {
    BudDataGet(line);
    if (line.BDate >= until) break;
    // A line without a category would be held by every key (members hold codes as substrings).
    if (line.Value.IsZero() || line.CatNo.isEmpty()) continue;
    auto it = byCategory.find(line.CatNo);
    if (it == byCategory.end()) {
      std::vector<int> hits;
      for (int k = 0; k < static_cast<int>(keys.size()); ++k)
        if (keys[k].members.contains(line.CatNo)) hits.push_back(k);
      it = byCategory.insert(line.CatNo, hits);
    }
    for (int k : *it) AddReportRow(Flag, keys[k].code, line.Value, line.BDate);
  }
  return true;
}

bool TDataForm::MakeLoanRows(QChar Flag) {
  nk::OpenedTable actual(*ActualTable, 2);
  TActualTable& a = *ActualTable;
  for (const QString& keyLine : Work.KeyList) {
    const QString code = GetTabField(keyLine, 1);
    const QString number = GetTabField(GetAccInfo(code), 3);
    // Without its number the loan has no lines of its own: an empty one would match them all.
    if (number.size() != 8 || IsZeroText(number)) continue;
    TActData line;
    for (a.Find(number); !a.Eof(); a.Next()) {
      const QString key = a.JKey();
      if (nk::KeyMainNo(key) != number) break;
      ActDataGet(line, false);
      if (!line.ActType.startsWith(u'3') || line.JDate < FRequest.Date1 || line.JDate > FRequest.Date2) continue;
      AddReportRow(Flag, code, line.AValue, line.JDate);
    }
  }
  return true;
}

}  // namespace nkgrf
