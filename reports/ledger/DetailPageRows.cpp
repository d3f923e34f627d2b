#include "reports/ledger/DetailPageRows.h"

#include <algorithm>

#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

namespace nk::repo {
namespace {

// A page never holds more rows than the window's row records.
constexpr int kMaxPageRows = 100;

const QString kHeadingPageRows = QStringLiteral("SYSLINE0");
const QString kTotalPageRows = QStringLiteral("TOTLINE0");
const QString kTotalSecond = QStringLiteral("TOTLINE1");

bool OnKey(TReportTable2& t, const QString& code) { return !t.Eof() && t.Key().startsWith(code); }

TDetailRow RowUnderCursor(TReportTable2& t, const QString& code) {
  TDetailRow row;
  row.KeyNo = code;
  row.Key = t.Key();
  row.ActNo = t.ActNo();
  row.PName = t.PName();
  row.PValue = t.PValue();
  row.Carry = t.Carry();
  return row;
}

// Moves past the row under the cursor; a "TOTLINE1" right behind it is read into Row (when
// given) and passed as well, when Merge.
void StepPast(TReportTable2& t, const QString& code, bool merge, TDetailRow* row) {
  t.Next();
  if (!merge || !OnKey(t, code) || t.ActNo() != kTotalSecond) return;
  if (row != nullptr) {
    row->Merged = true;
    row->MergedPValue = t.PValue();
    row->MergedCarry = t.Carry();
  }
  t.Next();
}

}  // namespace

std::vector<TDetailRow> ReadDetailPage(TReportTable2& Table, const QStringList& Keys, const QString& Entry,
                                       const TDetailPageRule& Rule, QChar& KeyType) {
  std::vector<TDetailRow> rows;
  int i = ParseInt(GetSemicolonField(Entry, 1));
  int skip = ParseInt(GetSemicolonField(Entry, 2));
  KeyType = QChar();
  if (i < 0 || i >= Keys.size()) return rows;
  const QString first = GetTabField(Keys[i], 1);
  KeyType = first.isEmpty() ? QChar() : first[0];
  const size_t limit = static_cast<size_t>(std::clamp(Rule.LinePerPage, 0, kMaxPageRows));
  while (rows.size() < limit && i < Keys.size()) {
    const QString code = GetTabField(Keys[i], 1);
    if (Rule.ClassBreak && (code.isEmpty() || code[0] != KeyType)) break;
    // An empty code would match every row.
    if (code.isEmpty()) {
      ++i;
      skip = 0;
      continue;
    }
    Table.Find(code);
    const size_t placedBefore = rows.size();
    const bool skipping = skip > 0;
    while (skip > 0 && OnKey(Table, code)) {
      const bool heading = Table.ActNo() == kHeadingPageRows;
      StepPast(Table, code, Rule.MergeTotal && !heading, nullptr);
      if (Rule.PageBreak && heading) continue;
      --skip;
    }
    int k = 0;
    while (rows.size() < limit && OnKey(Table, code)) {
      const QString actNo = Table.ActNo();
      if ((Rule.PageBreak && actNo == kHeadingPageRows) || (Rule.MergeTotal && actNo == kTotalSecond)) {
        Table.Next();
        continue;
      }
      TDetailRow row = RowUnderCursor(Table, code);
      row.Cnt = k;
      row.KeyIndex = i;
      StepPast(Table, code, Rule.MergeTotal && actNo == kTotalPageRows, &row);
      rows.push_back(row);
      if (actNo != kHeadingPageRows) ++k;
    }
    if (Rule.PageBreak) break;
    // The separator closes a key whose last rows stood on this page, unless it is the last key
    // line: where MakePageList counted it. (Asking whether the table holds rows after this key
    // instead would drop it after the key with the greatest code, which need not be the last of
    // the request, and every later page would then repeat a row.) A key whose rows filled the
    // previous page puts it first on this one: its entry skips all of its rows.
    const bool keyDone = !OnKey(Table, code);
    if (keyDone && i + 1 < Keys.size() && rows.size() < limit && (rows.size() > placedBefore || skipping)) {
      TDetailRow separator;
      separator.Separator = true;
      separator.KeyIndex = i;
      rows.push_back(separator);
    }
    if (!keyDone) break;
    skip = 0;
    ++i;
  }
  return rows;
}

std::vector<TDetailRow> ReadKeyRows(TReportTable2& Table, const QString& Code, bool MergeTotal) {
  std::vector<TDetailRow> rows;
  if (Code.isEmpty()) return rows;
  Table.Find(Code);
  while (OnKey(Table, Code)) {
    const QString actNo = Table.ActNo();
    if (actNo == kHeadingPageRows || (MergeTotal && actNo == kTotalSecond)) {
      Table.Next();
      continue;
    }
    TDetailRow row = RowUnderCursor(Table, Code);
    StepPast(Table, Code, MergeTotal && actNo == kTotalPageRows, &row);
    rows.push_back(row);
  }
  return rows;
}

bool HasKeyRows(TReportTable2& Table, const QString& Code) {
  if (Code.isEmpty()) return false;
  Table.Find(Code);
  return OnKey(Table, Code);
}

}  // namespace nk::repo
