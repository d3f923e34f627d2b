/*
 * Runs one graph call from request file to closed window. The settings, lists and request are read
 * first, then the data module builds its table, and the show procedure found by the request's kind
 * receives the request and the module's work. Request and work are locals handed down by
 * reference, while the calling window and the data module are published as globals for the length
 * of the call. A graph needs its procedure set through SetShowGraph before the call, otherwise
 * only a message appears.
 */
#include "graphs/GrfExec.h"

#include <QFile>
#include <QWidget>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "data/AmountRange.h"
#include "data/ReportRequest.h"
#include "graphs/GCommon.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfRequest.h"
#include "graphs/GrfStart.h"
#include "platform/Exception.h"
#include "platform/SumStops.h"
#include "print/Printer.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

// Built on first use, so a show procedure can be set however early the registration runs.
std::array<GraphEntry, 10>& Graphs() {
  static std::array<GraphEntry, 10> graphs = {{
      {Kind::AccountTrendGraph, nullptr},
      {Kind::AccountShareTrendGraph, nullptr},
      {Kind::AccountShareGraph, nullptr},
      {Kind::CategoryTrendGraph, nullptr},
      {Kind::CategoryShareTrendGraph, nullptr},
      {Kind::BudgetActualGraph, nullptr},
      {Kind::AbcGraph, nullptr},
      {Kind::PeriodCompareGraph, nullptr},
      {Kind::YearOverYearGraph, nullptr},
      {Kind::LoanGraph, nullptr},
  }};
  return graphs;
}

}  // namespace

bool PrepareGraphRequest(GraphRequest& request, GraphWork& work) {
  // Every graph starts on A4 portrait; its print layout sets its own paper when it prints.
  CreatePrinterEx().SetPaperSize(kPaperA4, kOrientationPortrait);
  ReadGraphSettings();
  ReadGraphLists();
  const QString file = UserPath + QStringLiteral("Temp/Report.BTF");
  if (!QFile::exists(file)) {
    ShowInfoMessage(QStringLiteral("グラフの依頼ファイル「Report.BTF」がありません。\rグラフを作成できません。"));
    return false;
  }
  nk::ReportRequest read;
  if (!ReadGraphRequest(file, read, request)) {
    ShowInfoMessage(QStringLiteral("グラフの依頼ファイル「Report.BTF」を読み込めませんでした。"));
    return false;
  }
  if (const QString fault = GraphPeriodFault(request); !fault.isEmpty()) {
    ShowInfoMessage(fault + QStringLiteral("\rグラフを作成できません。"));
    return false;
  }
  SetYearOverYearDates(request);
  // The refusals above return before this point, so a false result leaves KeyList as the caller
  // passed it.
  ScanKeyList(read, work.KeyList);
  DropEmptyKeyLines(work.KeyList);
  SetEndRateMode(request);
  PruneKeyList(request, work.KeyList);
  return true;
}

namespace {

void RunRequest() {
  GraphRequest request;
  GraphWork work;
  if (!PrepareGraphRequest(request, work)) return;
  const GraphEntry* entry = GraphOf(request);
  // A known graph without a window stops before the data is built. A title that names no graph
  // passes here and ends silently after MakeReportTable.
  if (entry != nullptr && entry->show == nullptr) {
    ShowInfoMessage(GraphNotReadyText(request.Title));
    return;
  }
  // Sums of the data step and the window that stop at the range's end, told over the window.
  nk::SumStopRecord stops;
  auto form = std::make_unique<TDataForm>(request, std::move(work));
  if (!form->MakeReportTable() || entry == nullptr) return;
  // Declared after form and so destroyed before it: GraphDataForm is null again before the module
  // is freed, even when show throws.
  struct Current {
    explicit Current(TDataForm* f) { GraphDataForm = f; }
    ~Current() { GraphDataForm = nullptr; }
  } current(form.get());
  entry->show(request, form->Work);
  nk::TellStoppedSums();
}

}  // namespace

GraphEntry* FindGraph(nk::ReportKind kind) {
  for (GraphEntry& g : Graphs())
    if (g.kind == kind) return &g;
  return nullptr;
}

GraphEntry* GraphOf(const GraphRequest& request) { return request.Kind ? FindGraph(*request.Kind) : nullptr; }

void SetShowGraph(nk::ReportKind kind, ShowGraphProc show) {
  if (GraphEntry* g = FindGraph(kind)) g->show = show;
}

QString GraphNotReadyText(const QString& name) {
  return QStringLiteral("「%1」はまだ用意されていません。").arg(name);
}

int RunGraphExec(intptr_t handle) {
  try {
    StartGraphLibrary();
    CallerWindow = handle != 0 ? QWidget::find(static_cast<WId>(handle)) : nullptr;
    RunRequest();
  } catch (...) {
    ShowGraphError(QStringLiteral("グラフを作成できませんでした。"));
  }
  // Outside the try block, so it also runs after a failure, and CallerWindow is still set while
  // the error message is shown.
  CallerWindow = nullptr;
  return 0;
}

}  // namespace nkgrf
