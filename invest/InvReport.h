#pragma once
// The investment analysis' report: the analysis on screen goes to the report library as one
// request "Temp/Report.BTF" (data/ReportRequest.h writes it, UTF-16 LE, and calls the library).
//
// [REPORT], in this order:
//   REPORTNAME     "投資の分析　報告書"
//   SystemStartDate, OperationMode
//   InvestDate     the evaluation date, "yyyy/mm/dd"
//   InvType        0..4
//   InvKind, AsBaseMType                                   lists (InvType 0..2)
//   BRateIndex, BRateBrand, BRateMType, BRateDateType,
//   BrandName, MTypeName                                   price history (3)
//   PFolioType, PFolioOrder                                portfolio (4)
//   Bounds         the report window inside the main window's monitor
// Then one row section: [INVEST] the list rows as the view holds them (forecast entries and the
// open or closed state included), [BRATE] the held brands' price-history rows, or [PFOLIO] the
// portfolio rows; COUNT and the keys 1..COUNT, each row's TAB fields as one comma text.
// No rows file goes with it (an old Temp/RepoData.BTF is removed).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "data/ReportRequest.h"
#include "store/TypeDef.h"

class TInvViewFrame;

namespace nk::inv {

// What the price-history and portfolio panels give a request.
struct InvReportPanelState {
  int BRateIndex = -1;     // chosen entry of the brand pick list; -1 none
  QString BRateBrand;      // key of the chosen brand (5 characters); empty none
  QString BRateMType;      // code of the reference currency
  QString BrandName;       // the brand and currency fields' texts
  QString MTypeName;
  int PFolioOrder = 0;     // 0 by investment, 1 by market value
  QStringList BRateRows;   // the held brands' rows of the price history
  QStringList PFolioRows;  // the portfolio rows, sorting key removed
};
// Read from the frame's price-history and portfolio panels (invest/InvReportPanels.cpp).
InvReportPanelState InvReportPanels(const TInvViewFrame& Frame);

// The [REPORT] keys between OperationMode and Bounds, in writing order.
QList<QPair<QString, QString>> InvReportKeys(const TInvViewFrame& Frame, const InvReportPanelState& Panels);
// "INVEST", "BRATE" or "PFOLIO" by analysis.
QString InvReportSection(TInvType Type);
// The rows of that section (TAB rows).
QStringList InvReportRows(const TInvViewFrame& Frame, const InvReportPanelState& Panels);

// The whole request for the analysis the frame shows.
nk::ReportRequest MakeInvReportRequest(TInvViewFrame& Frame);

}  // namespace nk::inv
