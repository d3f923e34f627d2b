#pragma once
// The graph library's own state: the request of the current call, the key list the data module
// and the graph windows work on, and the drawing tables. The folders, master lists and data-set
// settings are the program-wide state of store/TypeDef.h: the library links its own copy of it
// (the module is linked so that none of its globals binds to the host program's).
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>

#include "data/ReportKind.h"
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

// The ten graphs are told apart by their kind (data/ReportKind.h); GraphIs tells whether the
// current request (ReportName) names one of the kinds given.
using Kind = nk::ReportKind;
bool GraphIs(std::initializer_list<Kind> Kinds);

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

// Request of the current call ([REPORT] of UserPath + "Temp/Report.BTF"). ReportName is the
// one of data/ReportRequest.h; SystemStartDate the one of store/TypeDef.h.
extern QString ReportDate1;   // period start "yyyy/mm/dd"
extern QString ReportDate2;   // period end "yyyy/mm/dd"
extern QString ReportSDate1;  // second period (period comparison)
extern QString ReportSDate2;
extern int Order1;
extern int Order3;
extern QRect ReportBounds;    // left, top, width, height of the graph window
extern QString SelectGroup;   // the memo-group summary shown by the windows
extern int ReportYear;        // year of REPORTDATE1 (month-by-month year-over-year graph only)
extern bool EndRateMode;      // value every foreign amount at the rates of ReportDate2
extern int PrinterType;       // [SYSTEM] PrinterType: 0 monochrome printing

// Key lines: key code TAB caption TAB member codes (";"-joined), then what the data module adds.
extern QStringList KeyList;
// Memo-group codes of GROUPLIST; empty: every group.
extern QStringList GroupList;

// Brush styles of the series on monochrome printed pages, indexed by series mod 10.
extern const std::array<TBrushStyle, 10> HatchStyles;

// The graph data module of the running call (its work table feeds the windows); null outside one.
class TDataForm;
extern TDataForm* GraphDataForm;

// The window that called GraphExec (parent of every window of the call); null when unknown.
extern QWidget* CallerWindow;

}  // namespace nkgrf
