#pragma once
// The rows of one page of the row-paged detail reports (category detail, loan detail): which
// ReportTable2 rows of which key lines a page shows, read with the page-list entry "K;S;R" that
// MakePageList made (reports/frame/PagePlacement.h), so that every row of the table lands on
// exactly one page and the separators fall where MakePageList counted them.
//
// A key's rows in ReportTable2 run "SYSLINE0" (its heading), its lines, "TOTLINE0" and, for the
// loan detail, "TOTLINE1" right behind it. The walk:
//   - with PageBreak a page shows one key line, without its heading row;
//   - without PageBreak keys follow each other, each but the last key line closed by an empty
//     separator row; a key whose rows end at a page's bottom has it first on the next page
//     (where MakePageList counted it there);
//   - with ClassBreak a page ends where the first character of the next key's code differs from
//     the page's (income, expense and calculated categories never share a page);
//   - with MergeTotal a "TOTLINE1" row is read together with the "TOTLINE0" row before it and
//     takes no row of its own.
#include <QChar>
#include <QString>

#include <vector>

#include "platform/Currency.h"
#include "reports/frame/ReportTables.h"

namespace nk::repo {

// One ReportTable2 row as the page shows it, or an empty separator row.
struct TDetailRow {
  bool Separator = false;  // an empty row between two keys
  int Cnt = 0;             // rows of the same key other than its heading placed before this one
  int KeyIndex = -1;       // index of its key line
  QString KeyNo;           // code of the key line
  QString Key;             // the row's key: code, date (characters 9 to 18), order
  QString ActNo;           // "SYSLINE0" .. "TOTLINE0", or the line's number
  QString PName;
  Currency PValue;
  Currency Carry;
  bool Merged = false;     // a "TOTLINE1" row followed and was read with this one
  Currency MergedPValue;   // that row's PValue
  Currency MergedCarry;    // that row's Carry
  QString Date() const { return Key.mid(8, 10); }
};

struct TDetailPageRule {
  int LinePerPage = 0;
  bool PageBreak = true;
  bool ClassBreak = false;
  bool MergeTotal = false;
};

// The rows of the page whose page-list entry is Entry over the report lines Keys; Table must be
// open on index 1. KeyType receives the first character of the page's first key code (null when
// the entry names no key line). At most Rule.LinePerPage rows.
std::vector<TDetailRow> ReadDetailPage(TReportTable2& Table, const QStringList& Keys, const QString& Entry,
                                       const TDetailPageRule& Rule, QChar& KeyType);

// Every row of Code in key order but its heading, a "TOTLINE1" read with its "TOTLINE0" when
// MergeTotal (the file output's walk). Table must be open on index 1.
std::vector<TDetailRow> ReadKeyRows(TReportTable2& Table, const QString& Code, bool MergeTotal);

// True when Table holds a row of Code (Table open on index 1).
bool HasKeyRows(TReportTable2& Table, const QString& Code);

}  // namespace nk::repo
