// The data module's own members: its tables, their creation and their naming. The operation
// families live in the source files named in Data.h.
#include "store/Data.h"

#include "store/NKTable.h"
#include "store/TypeDef.h"

TDataForm* DataForm = nullptr;

TDataForm::TDataForm(QObject* AOwner) : QObject(AOwner) { DataModuleCreate(this); }

TDataForm::~TDataForm() = default;

void TDataForm::DataModuleCreate(QObject* /*Sender*/) {
  ActualTable = new TActualTable(this, TempDBPath);
  BudgetTable = new TBudgetTable(this, TempDBPath);
  NotesTable = new TNotesTable(this, TempDBPath);
  LoanTable = new TLoanTable(this, TempDBPath);
  TradeTable = new TTradeTable(this, TempDBPath);
  MRateTable = new TMRateTable(this, TempDBPath);
  BRateTable = new TBRateTable(this, TempDBPath);
  DiaryTable = new TDiaryTable(this, TempDBPath);
  ViewerTable = new TViewerTable(this, TempDBPath);

  const QString workPath = UserPath + QStringLiteral("Temp/");
  LCalcTable = new TLCalcTable(this, workPath);
  InvestATable = new TInvestTable(this, workPath, 'A');
  InvestBTable = new TInvestTable(this, workPath, 'B');
  SRateTable = new TSRateTable(this, workPath);

  CheckImageList.assign(ActCheckBmp.begin(), ActCheckBmp.end());
}

void TDataForm::SetTableName(const QString& Path) {
  // The bare table words, so that an empty Path leaves empty names rather than bare words.
  const auto name = [&Path](const char* word) { return Path.isEmpty() ? QString() : Path + QLatin1String(word); };
  ActualTable->SetTableName(name("Actual"));
  BudgetTable->SetTableName(name("Budget"));
  NotesTable->SetTableName(name("Notes"));
  LoanTable->SetTableName(name("Loan"));
  TradeTable->SetTableName(name("Trade"));
  MRateTable->SetTableName(name("MRate"));
  BRateTable->SetTableName(name("BRate"));
  DiaryTable->SetTableName(name("Diary"));
  ViewerTable->SetTableName(name("Viewer"));
}
