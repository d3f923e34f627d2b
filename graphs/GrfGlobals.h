#pragma once
// The graph library's own state: the request of the current call, the key list the data module
// and the graph windows work on, and the drawing tables. The folders, master lists and data-set
// settings are the program-wide state of store/TypeDef.h: the library links its own copy of it
// (the module is linked so that none of its globals binds to the host program's).
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

// The ten graphs, by the name the request gives (REPORTNAME).
inline const QString kAccTrend = QStringLiteral("アカウント(口座)推移グラフ");
inline const QString kAccShareTrend = QStringLiteral("アカウント(口座)構成比推移グラフ");
inline const QString kAccShare = QStringLiteral("アカウント(口座)構成比グラフ");
inline const QString kCatTrend = QStringLiteral("カテゴリー(分類)推移グラフ");
inline const QString kCatShareTrend = QStringLiteral("カテゴリー(分類)構成比推移グラフ");
inline const QString kBudget = QStringLiteral("予算・実績対比グラフ");
inline const QString kAbc = QStringLiteral("ＡＢＣ分析グラフ");
inline const QString kCompare = QStringLiteral("期間比較グラフ");
inline const QString kYearOverYear = QStringLiteral("月別前年比グラフ");
inline const QString kLoan = QStringLiteral("ローン支払推移グラフ");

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
