#pragma once
// The graph library's own state: the titles it answers to, the data module and the calling window
// of the running call (the printer type and hatches of printed pages are the print layer's,
// print/Hatching.h). The request of a call is a value handed down (graphs/GraphRequest.h), and so is its
// work: the key lines and series table (graphs/GraphWork.h). The folders, master lists and data-set settings are
// the program-wide state of store/TypeDef.h: the library links its own copy of it (the module is
// linked so that none of its globals binds to the host program's).
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>

#include "data/ReportKind.h"
#include "graphs/GraphRequest.h"
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

// The graphs' titles as a request names them (REPORTNAME), for the callers that write requests.
inline const QString kAccTrend = nk::TitleOf(Kind::AccountTrendGraph);
inline const QString kAccShareTrend = nk::TitleOf(Kind::AccountShareTrendGraph);
inline const QString kAccShare = nk::TitleOf(Kind::AccountShareGraph);
inline const QString kCatTrend = nk::TitleOf(Kind::CategoryTrendGraph);
inline const QString kCatShareTrend = nk::TitleOf(Kind::CategoryShareTrendGraph);
inline const QString kBudget = nk::TitleOf(Kind::BudgetActualGraph);
inline const QString kAbc = nk::TitleOf(Kind::AbcGraph);
inline const QString kCompare = nk::TitleOf(Kind::PeriodCompareGraph);
inline const QString kYearOverYear = nk::TitleOf(Kind::YearOverYearGraph);
inline const QString kLoan = nk::TitleOf(Kind::LoanGraph);

// The graph data module of the running call (a window's printer set-up button works only while
// one runs); null outside one.
class TDataForm;
extern TDataForm* GraphDataForm;

// The window that called GraphExec (parent of every window of the call); null when unknown.
extern QWidget* CallerWindow;

}  // namespace nkgrf
