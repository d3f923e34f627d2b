#pragma once
// The data step of the ledger reports that sum or list the journal, the budget or the loan
// schedule over a period (MakeReportTable): the rows of the report's work tables and the report
// lines left in the call's KeyList (reports/frame/ReportWork.h), by report kind.
#include <QStringList>

#include "reports/frame/ReportEntryRules.h"

namespace nk::repo {

class TDataForm;
class ReportRowWriter;

// The rows of Request for the key lines of Work, which it rewrites into the report's lines: true
// when the report window is to be shown; false after "対象データはありませんでした。" or a
// cancelled progress window. ReportTable2 is left filled and closed for the detail reports.
bool MakeReportTable(TDataForm& Form, const ReportCall& Request, ReportWork& Work);
// The loan detail's rows from the loan schedule over the request's period, one block per loan
// account of Keys.
bool MakeLoanRows(TDataForm& Form, const ReportCall& Request, ReportRowWriter& Writer, const QStringList& Keys);
// Budget totals of the budget against actual over the request's period: rtRepo2 the budget of
// each key's members, rtRepo3 the budget booked on its own code.
bool MakeBudgetRows(TDataForm& Form, const ReportCall& Request, ReportRowWriter& Writer, TReadType ReadType,
                    const QStringList& Keys);

}  // namespace nk::repo
