#pragma once
// A graph request written as the host program writes it, for the headless graph runs of nkbench
// and the graph benchmarks: the key list of a master list's accounts or categories, and the
// request file with its period.
#include <QList>
#include <QString>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "store/Funcs.h"

namespace nkbench {

// Key lines (code, caption, members) of the list's leaf rows: assets and liabilities (codes
// starting "1" or "2") of the account list, or income and expenses ("6", "7") of the category
// list; at most `limit` of them (all with a negative limit).
inline QList<QStringList> GraphKeys(const TStringListEs& list, bool categories, int limit) {
  QList<QStringList> keys;
  for (const QString& row : list) {
    if (!row.startsWith(u'.')) continue;
    const QString code = row.mid(2, 8);
    const QChar c = code.at(0);
    if (categories ? (c != u'6' && c != u'7') : (c != u'1' && c != u'2')) continue;
    keys.append({code, GetTabField(row, 2), code});
    if (keys.size() == limit) break;
  }
  return keys;
}

// Writes UserPath "Temp/Report.BTF" for the graph `name` over from .. to ("yyyy/mm/dd"; the
// period comparison's second range sfrom .. sto, written as the menu writes it).
inline bool WriteGraphRequest(const QString& name, const QString& from, const QString& to,
                              const QList<QStringList>& keys, const QString& sfrom = {}, const QString& sto = {}) {
  nk::ReportRequest r;
  r.library = nk::ReportLibrary::Graph;
  r.reportName = name;
  r.keys = {{nk::kReportDate1Key, from},
            {nk::kReportDate2Key, to},
            {nk::kReportSDate1Key, sfrom},
            {nk::kReportSDate2Key, sto},
            {nk::kOrder1Key, QStringLiteral("1")},
            {nk::kOrder3Key, QStringLiteral("0")}};
  r.keyList = keys;
  return nk::WriteReportFile(nk::ReportRequestPath(), r);
}

}  // namespace nkbench
