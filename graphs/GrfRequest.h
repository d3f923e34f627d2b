#pragma once
// One graph request as the host program hands it over: the data set's settings and master lists
// from the work folder's "Nokaru.BTF", and the request "Temp/Report.BTF" (UTF-16 LE with its
// mark, CR LF lines) that the host writes before each call:
//
//   [REPORT]   REPORTNAME, REPORTDATE1/2, REPORTSDATE1/2, CATLEVEL, ORDER1..3, SystemStartDate,
//              OperationMode, Bounds, and for the graphs that filter by memo group GROUPLIST
//              (comma text of group codes) and SELECTGROUP
//   [KEYLIST]  KEY1..KEYn (comma text: code, caption, ";"-joined member codes), COUNT=n
//
// The file is read into one nk::ReportRequest (data/ReportRequest.h), whose [KEYLIST] entries
// keep their places by number whatever order the file has; its fields make the call's
// GraphRequest (graphs/GraphRequest.h), its key lines the call's key lines (graphs/GraphWork.h).
#include <QRect>
#include <QString>
#include <QStringList>

#include "graphs/GraphRequest.h"

namespace nk {
struct ReportRequest;
}

namespace nkgrf {

// [SYSTEM] of TempDBPath + "Nokaru.BTF": StartMonthOfYear, StartDayOfMonth, StartDayOfWeek,
// MonthOfStartDay, CashAccStr, PrinterType, FontSize, FldLength, DecimalMode; then the rounding
// mode, CurMonthStart and ViewerLimitDate. A missing file gives the defaults.
void ReadGraphSettings();
// The currency, brand, account and category lists of the same file; the rate caches emptied.
void ReadGraphLists();
// The request file into read, and [REPORT] into graph (its scope, nk::RequestScopeOf, its title
// and kind; SystemStartDate, which is program-wide, too); false when the file cannot be read.
bool ReadGraphRequest(const QString& requestFile, nk::ReportRequest& read, GraphRequest& graph);
// "left,top,width,height"; a missing or unreadable part takes 0, 0, 640, 480 respectively;
// each part held to the range of screen coordinates (nk::ReadRequestBounds).
QRect ParseReportBounds(const QString& text);
// For the month-by-month year-over-year graph: Year from the period's start, and the period
// widened to the fiscal year before Year's and Year's own (24 fiscal months).
void SetYearOverYearDates(GraphRequest& graph);
// Keys := the request's KEYn lines (1 <= n <= COUNT) in the order of n, a missing n leaving
// no line.
void ScanKeyList(const nk::ReportRequest& read, QStringList& Keys);
// Key lines without a code are taken out: an empty code would stand for every line; and so is
// a line whose code an earlier line has: a key counts once.
void DropEmptyKeyLines(QStringList& Keys);
// Empty when the request's period is sound, else why it is refused: a date text that is no day,
// a period that ends before it starts (nk::RequestPeriodFault).
QString GraphPeriodFault(const GraphRequest& graph);
// The account trends with ORDER3 1 value every foreign amount at the rates of the period's end.
void SetEndRateMode(GraphRequest& graph);
// The account graphs and the loan graph leave out accounts that open after the period.
void PruneKeyList(const GraphRequest& graph, QStringList& Keys);

// The request's lines as the host wrote them (UTF-16 LE with mark, UTF-8 with mark, or CP932).
QStringList ReadRequestLines(const QString& requestFile, bool& ok);

}  // namespace nkgrf
