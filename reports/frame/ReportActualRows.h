#pragma once
// One pass over the journal for a period that builds the report rows of every key line at once
// (MakeActualRows): which lines fall on each key, their sums, the balances of each key's member
// accounts valued day by day, and one row per counted line, opening and revaluation event and
// total through the row writers.
//
// Keys are "code TAB name TAB members". A key whose code begins with "0", "1", "2" or "4" and
// that has at least one member account forms a balance group: its members' balance records
// (data/AccBalances.h), carried into the period, revalued day by day up to each line's date, and
// posted line by line. A line is tested only against the keys that may hold it (ReportKeyIndex).
#include <QStringList>

#include "reports/frame/ReportEntryRules.h"

namespace nk::repo {

class TDataForm;
class ReportRowWriter;

// True unless the progress window reported a cancel. The tables the pass reads are opened and
// closed by it; the row writer's tables stay as the caller left them. Work is the call's key
// lists (the cash flow's saved lines; for the account totals, Keys beyond Work's KeyList are the
// own-currency copies).
bool MakeActualRows(TDataForm& Form, const ReportCall& Request, const ReportWork& Work, ReportRowWriter& Writer,
                    TReadType ReadType, const QStringList& Keys);

}  // namespace nk::repo
