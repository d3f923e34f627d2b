#pragma once
// The data module: the one object through which the main program reaches the open data set.
//
// It owns one record-table object per table of the data set, living in the work folder
// (TempDBPath), and the four scratch tables of the current user under UserPath + "Temp/". The
// names of the nine data-set tables are non-empty exactly while a data set is open; the scratch
// tables keep theirs for the module's whole life. No table is open between operations: each
// operation opens the tables it needs and closes them before it returns.
//
// The module is engine, not window: it holds no widget. Where an operation asks the user
// something or needs a file dialog, it goes through the platform's message and dialog functions
// at the time of the call, so the module works headless in tests and in the report and graph
// libraries.
//
// Its operations come in families, each written in its own source file (named in the section
// markers below). The class keeps a single declaration; add a family's members to its section.
#include <QImage>
#include <QObject>
#include <QString>

#include <vector>

#include "store/NKTable.h"

enum TEditMode : uint8_t;  // store/TypeDef.h

class TDataForm : public QObject {
 public:
  // Runs DataModuleCreate: every table object exists from here on, none of them is open.
  explicit TDataForm(QObject* AOwner = nullptr);
  ~TDataForm() override;  // the table objects go with the module (they are its children)

  TDataForm(const TDataForm&) = delete;
  TDataForm& operator=(const TDataForm&) = delete;

  // ---- the module itself (store/Data.cpp) ----
  // Creates the nine data-set tables in TempDBPath and the four scratch tables in
  // UserPath + "Temp/", and fills CheckImageList. Opens no table.
  void DataModuleCreate(QObject* Sender);
  // Points the nine data-set tables at Path (a folder ending in "/"), or empties their names
  // when Path is empty (no data set open). The scratch tables are left alone.
  void SetTableName(const QString& Path);

  // Tables of the data set (work folder); owned by the module.
  TActualTable* ActualTable = nullptr;  // "Actual": journal lines
  TBudgetTable* BudgetTable = nullptr;  // "Budget": budget lines
  TNotesTable* NotesTable = nullptr;    // "Notes": memo texts
  TLoanTable* LoanTable = nullptr;      // "Loan": loan repayment lines
  TTradeTable* TradeTable = nullptr;    // "Trade": securities trades
  TMRateTable* MRateTable = nullptr;    // "MRate": currency rates
  TBRateTable* BRateTable = nullptr;    // "BRate": brand prices
  TDiaryTable* DiaryTable = nullptr;    // "Diary": diary lines
  TViewerTable* ViewerTable = nullptr;  // "Viewer": viewer totals
  // Scratch tables of the current user (UserPath + "Temp/"), never packed into a data set.
  TLCalcTable* LCalcTable = nullptr;     // "Calc": loan calculation
  TInvestTable* InvestATable = nullptr;  // "InvestA": investment analysis, kind 'A'
  TInvestTable* InvestBTable = nullptr;  // "InvestB": investment analysis, kind 'B'
  TSRateTable* SRateTable = nullptr;     // "SRate": rates

  // The line check marks, indexes 0..5: marks 1 to 5, then the mark of a line without check.
  std::vector<QImage> CheckImageList;

  // ---- data-set lifecycle: opening (store/DataOpen.cpp) ----

  // ---- lifecycle: saving, backups, closing (store/DataSave.cpp) ----

  // ---- in-use lock (store/DataConfig.cpp) ----

  // ---- settings of the data set (store/DataSettings.cpp) ----

  // ---- master lists (data/DataMasterLists.cpp) ----
  // Each pair reads or writes one catalogue list as its section of TempDBPath + "Nokaru.BTF".
  // A read fills the list and redoes what depends on it; a write stores the list, reads it back
  // and sets DataChanged. A write that fails is reported, keeps the list as it is in memory
  // (still marked changed, so the edit is not lost) and returns false.
  void AccountRead();
  bool AccountWrite();
  void CategoryRead();
  bool CategoryWrite();
  void BaseMTypeRead();
  bool BaseMTypeWrite();
  void BaseBrandRead();
  bool BaseBrandWrite();
  void BaseAccGraphRead();
  bool BaseAccGraphWrite();
  // Moves the start date of the line's account (and of the counter-account of a transfer) back
  // to JDate when JDate lies before it, and SystemStartDate back to the first budget month.
  bool AccDateChanged(const QString& JDate, const QString& JAccNo, const QString& JCatNo, bool& Changed);
  // Moves SystemStartDate back to the accounting month BDate ("yyyy/mm") when it lies before.
  bool BudDateChanged(const QString& BDate, bool& Changed);
  // Takes out (emDel) or posts (emAdd) the opening values of account row Index in the viewer
  // table; for an investment account those of every leaf row below it.
  void UpdateViewerAccount(int Index, TEditMode EditMode);

  // ---- journal (data/DataJournal.cpp) ----

  // ---- special reads: loan, trade, search, Edy and schedule lines (data/DataSpecialRead.cpp) ----

  // ---- budget (data/DataBudget.cpp) ----

  // ---- memos and groups (data/DataNotes.cpp) ----

  // ---- loans (data/DataLoan.cpp) ----

  // ---- equal lines (data/DataSameLine.cpp) ----

  // ---- trades (data/DataTrade.cpp) ----

  // ---- rates and prices (data/DataRate.cpp) ----

  // ---- export (data/DataExport.cpp) ----

  // ---- diary, viewer table, status and investment computations (viewers/DataViewer.cpp,
  //      viewers/DataDiary.cpp, invest/DataInvest.cpp) ----
};

// The program's one data module, made by the program body before the main window.
extern TDataForm* DataForm;
