#pragma once
// The report library's drill-down list: the list of the journal entries (or budget lines) behind
// one amount of a report line, opened beside the clicked cell. It is the program's list
// (viewers/ViewPop.h) in its report mode: it reads through the library's readers
// (DataForm->ActualRead / BudgetRead, with the carry, opening, valuation and total lines), knows
// the account totals' amount columns, and has no line moving and no jump to a register: closing
// it only hides it and repaints the report window.
//
// ReportExec makes the one instance (ViewPopForm, through ViewPopScope) before the report window
// and frees it after.
#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/Events.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"
#include "store/TypeDef.h"
#include "viewers/ViewPop.h"

class QWidget;
class TDrawGrid;

namespace nk::repo {

// Titles of the list's columns for a line Code read in Journal mode (else budget lines). Brand:
// the line is a brand holding counted in quantities; AccSymbol: the currency symbol of an account
// in another currency (else empty). In the account totals report (AccountTotals) the clicked
// column (ColumnKind 0 increase, 1 decrease, 2 valuation, 3 closing balance) and whether the line
// is an account's own-currency line (MLine) decide the amount titles further; BrandSymbol is the
// symbol of a brand holding's currency when that is not the base currency.
QStringList RepoPopTitles(const QString& Code, bool Journal, bool Brand, const QString& AccSymbol, bool AccountTotals,
                          bool MLine, int ColumnKind, const QString& BrandSymbol);

// The library's parts of the list for the lines of Request: its readers, its grid, the rules and
// titles of a report line. The readers read Work (the call's key lists, as the data step leaves
// them) when they run: Work outlives the calls.
TViewPopReportCalls ReportPopCalls(const ReportCall& Request, const ReportWork& Work);

// The library's one list while a report runs (null otherwise).
extern TViewPopForm* ViewPopForm;

// A report window's click on amount cell (Col, Row) of its Grid: the list of ObjRec in Mode,
// opened along the cell's lower edge (a rectangle of zero height in screen coordinates), font
// size 10; then the list is repainted. Nothing without a list.
void ViewPopShowAtCell(QWidget* Form, TDrawGrid* Grid, int Col, int Row, TActualMode Mode, const TObjRec& ObjRec);

// Makes ViewPopForm for the lines of Request and Work (a child of Parent, the caller's window,
// when given) for the guard's life; Work outlives the guard.
class ViewPopScope {
 public:
  ViewPopScope(QWidget* Parent, const ReportCall& Request, const ReportWork& Work);
  ~ViewPopScope();
  ViewPopScope(const ViewPopScope&) = delete;
  ViewPopScope& operator=(const ViewPopScope&) = delete;
};

}  // namespace nk::repo
