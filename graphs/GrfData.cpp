// The graph data module itself: its tables, the work table's rows, the line readers, the rate
// look-ups and MakeReportTable.
#include "graphs/GrfData.h"

#include <utility>

#include "data/ReportRequest.h"
#include "graphs/GrfGlobals.h"
#include "store/Data.h"
#include "store/FuncsScreen.h"

namespace nkgrf {

namespace {

const QString kNoData = QStringLiteral("対象データはありませんでした。");

}  // namespace

TDataForm::TDataForm(const GraphRequest& ARequest, GraphWork AWork, QObject* AOwner)
    : QObject(AOwner), Work(std::move(AWork)), FRequest(ARequest) {
  DataModuleCreate();
}

// Modules whose lifetimes overlap must be destroyed in reverse order of creation, because each one
// puts back the global pointer it found when it was built.
TDataForm::~TDataForm() {
  // The tables close with their objects; the host's module comes back.
  delete Engine;
  ::DataForm = FHostDataForm;
}

void TDataForm::DataModuleCreate() {
  Engine = new ::TDataForm(nullptr);
  // Set before any builder opens a table, so every later open through the engine is already
  // read-only.
  for (TBTree* t : std::initializer_list<TBTree*>{Engine->ActualTable, Engine->BudgetTable, Engine->NotesTable,
                                                   Engine->LoanTable, Engine->TradeTable, Engine->MRateTable,
                                                   Engine->BRateTable, Engine->DiaryTable, Engine->ViewerTable})
    t->SetReadOnly(true);
  ActualTable = Engine->ActualTable;
  BudgetTable = Engine->BudgetTable;
  TradeTable = Engine->TradeTable;
  MRateTable = Engine->MRateTable;
  BRateTable = Engine->BRateTable;
  ViewerTable = Engine->ViewerTable;
  // The engine's conversions (rates, brand values) ask the program's data module.
  FHostDataForm = ::DataForm;
  ::DataForm = Engine;
}

double TDataForm::GetMRate(const QString& MType, const QString& SDate) { return Engine->GetMRate(MType, SDate); }
double TDataForm::GetBRate(const QString& Brand, const QString& SDate) { return Engine->GetBRate(Brand, SDate); }

// The order of the key's parts is fixed by the readers: FinishPairs takes the flag at position 8,
// right after the code, while FillDatedAmounts takes the date at 8 to 17 and the flag at 18.
void TDataForm::AddReportRow(QChar Flag, const QString& Code, nk::WideSum Value, const QString& Date) {
  QString key;
  if (FRequest.Is({Kind::AccountTrendGraph, Kind::AccountShareTrendGraph, Kind::CategoryTrendGraph,
               Kind::CategoryShareTrendGraph, Kind::YearOverYearGraph}))
    key = Code + Date;
  else if (FRequest.Is({Kind::AccountShareGraph, Kind::AbcGraph}))
    key = Code;
  else if (FRequest.Is({Kind::BudgetActualGraph, Kind::PeriodCompareGraph}))
    key = Code + Flag;
  else if (FRequest.Is({Kind::LoanGraph}))
    key = Code + Date + Flag;
  else
    return;
  // Each pass takes off a part of the value's own sign, so the rest shrinks towards zero and the
  // loop ends. A value of 2.5 times INT64_MAX becomes two full rows and one of half that size.
  while (Value.Beyond()) {
    const Currency part = Currency::FromRaw(Value.raw > 0 ? INT64_MAX : INT64_MIN);
    FRows.Append(key, part);
    Value -= part;
  }
  // The cast loses nothing, since the loop left the value inside the range. A zero is appended too
  // and counts as a row in MakeReportTable.
  FRows.Append(key, Currency::FromRaw(static_cast<int64_t>(Value.raw)));
}

void TDataForm::ActDataGet(TActData& Line, bool WithTrade) { Engine->ActualDataGet(Line, WithTrade, false); }

void TDataForm::BudDataGet(TBudData& Line) { Engine->BudDataGet(Line, false); }

Currency TDataForm::GetViewerValue(const QString& Key) { return Engine->GetViewerValue(Key); }

bool TDataForm::InGroupList(const QString& GrpNo) const {
  if (FRequest.GroupList.isEmpty()) return true;
  // The account, budget and loan graphs pass every line, whatever groups the request lists.
  if (!FRequest.Is({Kind::CategoryTrendGraph, Kind::CategoryShareTrendGraph, Kind::AbcGraph, Kind::PeriodCompareGraph,
                Kind::YearOverYearGraph}))
    return true;
  // An empty number or one of zeros only, such as "0000", means no group and is looked up as
  // "000000"; such lines pass only when the list holds that entry.
  const bool none = GrpNo.isEmpty() || GrpNo.count(u'0') == GrpNo.size();
  return FRequest.GroupList.contains(none ? QStringLiteral("000000") : GrpNo);
}

bool TDataForm::MakeReportTable() {
  FRows.Clear();
  // Has to come before the row builders: BuildKeys takes its keys from Work.KeyList, so a parent
  // line added later would get no actual amounts.
  if (FRequest.Is({Kind::BudgetActualGraph})) AddBudgetParentKeys();
  MakeActualRows(u'0');
  if (FRequest.Is({Kind::BudgetActualGraph})) MakeBudgetRows(u'1');
  else if (FRequest.Is({Kind::PeriodCompareGraph})) MakeActualRows(u'1');
  else if (FRequest.Is({Kind::LoanGraph})) MakeLoanRows(u'1');
  // Rows alone are not enough: if a comparison key's only rows are +500 and -500 under one flag,
  // its sums are zero, its line is dropped, and an empty list counts as no data.
  const bool shown = FRows.Count() > 0 && FinishKeyList();
  if (!shown) ShowInfoMessage(kNoData);
  return shown;
}

}  // namespace nkgrf
