/*
 * Runs a report kind's data step and then its window or its file writer, both found in one shared
 * table of calls. Each run first checks that the presenting call and the step's own calls are set,
 * so no data is built that could not be presented. Tables that the presenter needs are opened
 * after the step succeeds and closed when the presenter returns. A file run reports failure
 * through its result and error text, a window run by messages on screen.
 */
#include "reports/frame/ReportDispatch.h"

#include <QStringList>

#include "platform/SumStops.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

const QString kNoData = QStringLiteral("対象データはありませんでした。");

bool StepAvailable(DataStep step) {
  const ReportUnitCalls& calls = ReportUnits();
  switch (step) {
    case DataStep::None: return true;
    case DataStep::ReportTable: return static_cast<bool>(calls.MakeReportTable);
    // Both calls are required, as the second table is opened after the step has built its data.
    case DataStep::ReportTable2: return calls.MakeReportTable && calls.ReportTable2;
    case DataStep::DiaryKeys: return calls.MakeDiaryKeyList && calls.DiaryTable;
    case DataStep::InvestList: return static_cast<bool>(calls.MakeInvestList);
    case DataStep::Graph: return false;
  }
  return false;
}

// Opens a table for the time the window is shown and closes it however the window ends.
class OpenTable {
 public:
  // Keeps its own copy of the function, so the closing call does not depend on the shared table.
  // An empty function makes the object do nothing.
  explicit OpenTable(const std::function<void(bool)>& table) : table_(table) {
    if (table_) table_(true);
  }
  ~OpenTable() {
    if (table_) table_(false);
  }
  // A copy would close the same table a second time.
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;

 private:
  std::function<void(bool)> table_;
};

// The window unit's calls for the kind; an empty set when the unit has not joined.
ReportWindowCalls WindowCalls(ReportKind kind, int invType) {
  const auto& windows = ReportUnits().windows;
  const auto found = windows.find(WindowOf(kind, invType));
  return found != windows.end() ? found->second : ReportWindowCalls();
}

}  // namespace

QString LayoutIdOf(ReportKind kind, int order3, int invType) {
  if (kind == ReportKind::AccountTotals && order3 == 1) return QStringLiteral("REPORT01B");
  // Type 2 gives REPORT37; type 5 is out of range and gives an empty id.
  if (kind == ReportKind::Invest)
    return invType >= 0 && invType <= 4 ? QStringLiteral("REPORT%1").arg(35 + invType) : QString();
  return QString::fromLatin1(InfoOf(kind).layout);
}

ReportWindow WindowOf(ReportKind kind, int invType) {
  if (kind != ReportKind::Invest) return InfoOf(kind).window;
  if (invType == 3) return ReportWindow::Report38;
  if (invType == 4) return ReportWindow::Report39;
  return InfoOf(kind).window;
}

ReportUnitCalls& ReportUnits() {
  // Created on first use, so calls can be registered during static initialization in whatever
  // order the units start.
  static ReportUnitCalls calls;
  return calls;
}

// Assigns in place: references obtained earlier stay valid but see the emptied set.
void ResetReportUnits() { ReportUnits() = ReportUnitCalls(); }

bool RunReportFile(ReportKind kind, const ReportCall& request, ReportWork& work, const QString& outPath,
                   QString& error) {
  const ReportUnitCalls& calls = ReportUnits();
  const DataStep step = InfoOf(kind).step;
  const auto write = WindowCalls(kind, request.InvType).writeFile;
  if (!write || !StepAvailable(step)) {
    error = QStringLiteral("no file writer for ") + TitleOf(kind);
    return false;
  }
  if (step == DataStep::InvestList) {
    // An empty key list ends the run before the step is called.
    if (work.KeyList.isEmpty() || !calls.MakeInvestList(request, work)) {
      error = kNoData;
      return false;
    }
    return write(request, work, outPath, error);
  }
  if (step == DataStep::DiaryKeys) {
    // Unlike the other steps, this one runs with an empty key list too.
    if (!calls.MakeDiaryKeyList(request, work)) {
      error = kNoData;
      return false;
    }
    OpenTable diary(calls.DiaryTable);
    return write(request, work, outPath, error);
  }
  if (step != DataStep::None) {
    if (work.KeyList.isEmpty() || !calls.MakeReportTable(request, work)) {
      error = kNoData;
      return false;
    }
  }
  // Steps without a second table pass an empty function, which opens nothing.
  OpenTable second(step == DataStep::ReportTable2 ? calls.ReportTable2 : std::function<void(bool)>());
  return write(request, work, outPath, error);
}

void RunReportWindow(ReportKind kind, const ReportCall& request, ReportWork& work) {
  // Sums of the data step and the window that stop at the range's end, told by the window's run.
  SumStopRecord stops;
  const ReportUnitCalls& calls = ReportUnits();
  const DataStep step = InfoOf(kind).step;
  const auto window = WindowCalls(kind, request.InvType).show;
  if (!window || !StepAvailable(step)) {
    ShowInfoMessage(QStringLiteral("「%1」はまだ利用できません。").arg(TitleOf(kind)));
    return;
  }
  if (step == DataStep::DiaryKeys) {
    if (!calls.MakeDiaryKeyList(request, work)) return;
    OpenTable diary(calls.DiaryTable);
    window(request, work);
    return;
  }
  if (step == DataStep::None) {
    window(request, work);
    return;
  }
  if (work.KeyList.isEmpty()) {
    ShowInfoMessage(kNoData);
    return;
  }
  if (step == DataStep::InvestList) {
    // A step that returns false ends the run with no message from here.
    if (calls.MakeInvestList(request, work)) window(request, work);
    return;
  }
  if (!calls.MakeReportTable(request, work)) return;
  OpenTable second(step == DataStep::ReportTable2 ? calls.ReportTable2 : std::function<void(bool)>());
  window(request, work);
}

}  // namespace nk::repo
