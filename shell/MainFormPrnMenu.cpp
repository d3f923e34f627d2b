// The main window's side of the report and graph menu: its report items and the speed bar's
// report button open the menu, and the menu learns from here what the money or budget viewer
// shows.
#include "data/ReportRequest.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/PrnMenu.h"
#include "viewers/BaseView.h"
#include "viewers/BudView.h"
#include "viewers/InfoView.h"

namespace nk {

namespace {

PrnViewerState MoneyViewerState(const TBaseViewFrame& view) {
  PrnViewerState s;
  s.present = true;
  s.unit = static_cast<TDispUnit>(DispUnit);
  for (int k = 0; k <= ColSize && k < static_cast<int>(ColDates.size()); ++k) s.dateL.push_back(ColDates[size_t(k)]);
  const TViewCell& cell = view.SelectCell;
  s.otherGrid = cell.Grid != nullptr && cell.Grid != view.AccGrid && cell.Grid != view.CatGrid;
  s.selectedCol = cell.Grid != nullptr && !s.otherGrid ? cell.Col : -1;
  return s;
}

PrnViewerState BudgetViewerState(const TBudViewFrame& view) {
  PrnViewerState s;
  s.present = true;
  s.budgetViewer = true;
  s.unit = view.DispUnit;
  for (int k = 0; k <= view.FColSize && k < static_cast<int>(view.DateL.size()); ++k) s.dateL.push_back(view.DateL[size_t(k)]);
  // The budget grid's period columns come in groups (budget, actual, difference): a selected
  // period is handed on as the money viewer's column of the same period.
  const TSelectCell& cell = view.SelectCell;
  s.otherGrid = cell.Grid() != nullptr && cell.Grid() != view.BudGrid;
  if (cell.Grid() != nullptr && !s.otherGrid) s.selectedCol = cell.Col() < 2 ? cell.Col() : view.GetColIndex(cell.Col()) + 1;
  return s;
}

}  // namespace

void FillPrnMenuCalls(MainFormCalls& calls) {
  calls.ExecutePrnMenu = [](QString& reportName) {
    ReportName = reportName;
    const int result = ::ExecutePrnMenu();
    reportName = ReportName;
    return result;
  };
  calls.ReportBtnClick = [] {
    if (MainForm != nullptr) MainForm->ReportMenuClick(QString());
  };
  calls.BaseViewReportOut = [] {
    if (MainForm != nullptr && MainForm->BaseView != nullptr) MainForm->BaseView->ReportOut();
  };
  calls.BudViewReportOut = [] {
    if (MainForm != nullptr && MainForm->BudView != nullptr) MainForm->BudView->ReportOut();
  };
  calls.InfoViewReportOut = [] {
    if (MainForm != nullptr && MainForm->InfoView != nullptr) MainForm->InfoView->ReportBtnClick();
  };
  calls.ViewerPeriodState = [] {
    if (MainForm == nullptr || FrameType != ftViewer) return PrnViewerState{};
    if (ViewType == vtBase && MainForm->BaseView != nullptr) return MoneyViewerState(*MainForm->BaseView);
    if (ViewType == vtBud && MainForm->BudView != nullptr) return BudgetViewerState(*MainForm->BudView);
    return PrnViewerState{};
  };
}

}  // namespace nk
