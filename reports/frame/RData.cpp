// The report library's data module: its tables and the operations it shares with the program's
// data module, each the engine's own on the module's engine instance.
#include "reports/frame/RData.h"

#include <initializer_list>

#include "controls/FileGrid.h"
#include "invest/DataInvest.h"
#include "reports/frame/DiaryKeys.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/TypeDef.h"
#include "store/Data.h"

namespace nk::repo {

TDataForm* DataForm = nullptr;

// Everything is built in DataModuleCreate, so a constructed module is complete and its Engine
// already stands in ::DataForm.
TDataForm::TDataForm(QObject* AOwner) : QObject(AOwner) { DataModuleCreate(this); }

TDataForm::~TDataForm() {
  // The tables close with their objects; the previous engine module comes back.
  delete ReportTable2;
  delete ReportTable1;
  // The other table pointers are borrowed from Engine, so they get no delete of their own and must
  // not be used after this.
  delete Engine;
  ::DataForm = FHostDataForm;
}

// Runs once, from the constructor: a second run would replace Engine without freeing it and save
// the module's own engine as the one to put back.
void TDataForm::DataModuleCreate(QObject* /*Sender*/) {
  // The leading :: picks the engine's class; inside nk::repo the plain name means this one.
  Engine = new ::TDataForm(nullptr);
  // The two investment tables are left out of this list because InvestTableMake has to write them.
  for (TBTree* table : std::initializer_list<TBTree*>{Engine->ActualTable, Engine->BudgetTable, Engine->NotesTable,
                                                       Engine->LoanTable, Engine->TradeTable, Engine->MRateTable,
                                                       Engine->BRateTable, Engine->DiaryTable, Engine->ViewerTable})
    table->SetReadOnly(true);
  // These are second pointers to Engine's own table objects, so opening or moving a table through
  // either one shows in both.
  ActualTable = Engine->ActualTable;
  BudgetTable = Engine->BudgetTable;
  NotesTable = Engine->NotesTable;
  LoanTable = Engine->LoanTable;
  TradeTable = Engine->TradeTable;
  MRateTable = Engine->MRateTable;
  BRateTable = Engine->BRateTable;
  DiaryTable = Engine->DiaryTable;
  ViewerTable = Engine->ViewerTable;

  const QString workPath = UserPath + QStringLiteral("Temp/");
  InvestATable = Engine->InvestATable;
  InvestBTable = Engine->InvestBTable;
  // Renames Engine's own table objects while they are still closed. InvestTableMake passes on only
  // *Engine, so this is what steers its rebuild to the library's files.
  InvestATable->SetTableName(workPath + kRepoInvestA);
  InvestBTable->SetTableName(workPath + kRepoInvestB);
  ReportTable1 = new TReportTable1(nullptr, workPath);
  ReportTable2 = new TReportTable2(nullptr, workPath);

  // Saved before the swap so the destructor can restore it. Modules that overlap must therefore go
  // in reverse order of making, or a freed engine would be put back.
  FHostDataForm = ::DataForm;
  ::DataForm = Engine;
}

void TDataForm::ActDataGet(TActData& ActData, bool IsTradeSet, bool IsNotesSet) {
  Engine->ActualDataGet(ActData, IsTradeSet, IsNotesSet);
}

void TDataForm::BudgetDataGet(TBudData& BudData, bool IsNotesSet) { Engine->BudDataGet(BudData, IsNotesSet); }

void TDataForm::TradeDataGet(TTradeData& TradeData, bool IsNotesSet) { Engine->TradeDataGet(TradeData, IsNotesSet); }

QString TDataForm::GetNotes(const QString& NCatNo, const QString& NNotNo) { return Engine->GetNotes(NCatNo, NNotNo); }

QString TDataForm::GetTradeCreditDate(const QString& IActNo) { return Engine->GetTradeCreditDate(IActNo); }

bool TDataForm::MRateExist(const QString& MType) { return Engine->MRateExist(MType); }

bool TDataForm::BRateExist(const QString& Brand) { return Engine->BRateExist(Brand); }

double TDataForm::GetMRate(const QString& MType, const QString& SDate) { return Engine->GetMRate(MType, SDate); }

double TDataForm::GetBRate(const QString& Brand, const QString& SDate) { return Engine->GetBRate(Brand, SDate); }

double TDataForm::GetBrandCarryCount(const QString& Code, const QString& DateFrom, const QString& DateTo) {
  return Engine->GetBrandCarryCount(Code, DateFrom, DateTo);
}

Currency TDataForm::GetAccCarry(const QString& Code, TDateTime& StartDate, TDateTime Date1, TDateTime Date2,
                                QString& Label, const QString& Row) {
  return Engine->GetAccCarry(Code, StartDate, Date1, Date2, Label, Row);
}

Currency TDataForm::GetViewerValue(const QString& Key) { return Engine->GetViewerValue(Key); }

QString TDataForm::DiaryRead(const QString& DDate, QStringList* DList, uint8_t OpenType) {
  return Engine->DiaryRead(DDate, DList, OpenType);
}

void TDataForm::InvestTableMake(TDateTime InvestDate, const QString& BrandKey, bool IsProgBar) {
  nk::invest::InvestTableBuild(*Engine, InvestDate, BrandKey, IsProgBar);
}

// Only one guard may live at a time: a second would overwrite DataForm, and the first module could
// no longer be freed.
DataModuleScope::DataModuleScope() { DataForm = new TDataForm(nullptr); }

DataModuleScope::~DataModuleScope() {
  delete DataForm;
  // The registered calls test this pointer, so clearing it turns them into no-ops or false once
  // the report has ended.
  DataForm = nullptr;
}

// The lambdas capture nothing and look up DataForm when called, so one registration serves
// successive modules and may come before the first.
void RegisterDataModuleCalls() {
  ReportUnitCalls& units = ReportUnits();
  units.ReportTable2 = [](bool open) {
    if (DataForm == nullptr) return;
    if (open) DataForm->ReportTable2->Open(1);
    else DataForm->ReportTable2->Close();
  };
  units.MakeReportTable = [](const ReportCall& request, ReportWork& work) {
    // Without a module the && stops early and returns false, the same answer as for nothing to
    // show.
    return DataForm != nullptr && DataForm->MakeReportTable(request, work);
  };
  units.MakeInvestList = [](const ReportCall& request, ReportWork& work) {
    return DataForm != nullptr && DataForm->MakeInvestList(request, work);
  };
  units.MakeDiaryKeyList = [](const ReportCall& request, ReportWork& work) {
    return DataForm != nullptr && MakeDiaryKeyList(request, work.KeyList);
  };
  // Whoever opens the table with true has to call again with false, as nothing here closes it in
  // between.
  units.DiaryTable = [](bool open) {
    if (DataForm == nullptr) return;
    if (open) DataForm->DiaryTable->Open(1);
    else DataForm->DiaryTable->Close();
  };
}

TFileGrid* CreateReportGrid(QWidget* Parent) {
  auto* grid = new TFileGrid(Parent);
  // Set before the grid is handed out, so the row limit holds from the first row written.
  grid->SetRecordSize(kReportGridRecordSize);
  return grid;
}

}  // namespace nk::repo
