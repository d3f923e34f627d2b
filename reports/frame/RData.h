#pragma once
// The report library's data module: the tables of the data set's work copy, read only, the
// library's work tables, and the data operations the report windows and the drill-down list
// call. ReportExec makes one for each report (DataForm below) and frees it when the report
// window has closed.
//
// The data set is never written through the library. The module holds one engine data module
// (store/Data.h) on the work folder TempDBPath and marks its nine data-set tables read-only, so
// an Append, Edit or Delete raises instead of writing; the operations it shares with the program
// are the engine's own, called on that instance. Engine routines that reach the tables through
// the global ::DataForm (rates, brand values, investment lists) reach this instance: the module
// puts it there for its life and puts the previous one back when it goes.
//
// Work tables, all under UserPath + "Temp/": ReportTable1 and ReportTable2 (reports/frame/
// ReportTables.h), and the two investment tables under names of the library's own
// ("RepoInvestA", "RepoInvestB"): the program's investment view reads its "InvestA"/"InvestB"
// again without rebuilding them, so a report never touches those.
//
// No table is open between operations: each opens what it needs and closes it before it returns,
// except where an operation's comment says the caller keeps a table open.
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/ReportWork.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

class TDataForm;  // the engine's data module, store/Data.h
class TFileGrid;  // controls/FileGrid.h
class TStringListEs;  // controls/TStringListEs.h
class QWidget;

namespace nk::repo {

enum TReadType : uint8_t;  // reports/frame/ReportEntryRules.h

class TDataForm : public QObject {
 public:
  // Runs DataModuleCreate: every table object exists from here on, none is open, no file is
  // touched.
  explicit TDataForm(QObject* AOwner = nullptr);
  ~TDataForm() override;
  TDataForm(const TDataForm&) = delete;
  TDataForm& operator=(const TDataForm&) = delete;

  // ---- the module itself (reports/frame/RData.cpp) ----
  // Makes the engine's module on TempDBPath with its data-set tables read-only, names the
  // investment tables, makes the two report tables; opens and reads nothing.
  void DataModuleCreate(QObject* Sender);

  // The engine's data module; the tables below are its (but the report tables).
  ::TDataForm* Engine = nullptr;
  // Tables of the data set's work copy (TempDBPath), read-only.
  TActualTable* ActualTable = nullptr;  // journal lines
  TBudgetTable* BudgetTable = nullptr;  // budget lines
  TNotesTable* NotesTable = nullptr;    // memo and group texts
  TLoanTable* LoanTable = nullptr;      // loan repayment lines
  TTradeTable* TradeTable = nullptr;    // securities trades
  TMRateTable* MRateTable = nullptr;    // currency rates
  TBRateTable* BRateTable = nullptr;    // brand prices
  TDiaryTable* DiaryTable = nullptr;    // diary lines
  TViewerTable* ViewerTable = nullptr;  // viewer totals and carried balances
  // Work tables of the library (UserPath + "Temp/").
  TInvestTable* InvestATable = nullptr;   // "RepoInvestA", kind 'A'
  TInvestTable* InvestBTable = nullptr;   // "RepoInvestB", kind 'B'
  TReportTable1* ReportTable1 = nullptr;  // "ReportTable1"
  TReportTable2* ReportTable2 = nullptr;  // "ReportTable2"

  // ---- operations shared with the program's data module (reports/frame/RData.cpp) ----
  // The current ActualTable record as a journal line; with IsTradeSet the trade of a trade line
  // (TradeTable open on index 2), with IsNotesSet the memo and group texts (NotesTable open on
  // index 2).
  void ActDataGet(TActData& ActData, bool IsTradeSet, bool IsNotesSet);
  // The current BudgetTable record (NotesTable open on index 2 for the memo).
  void BudgetDataGet(TBudData& BudData, bool IsNotesSet);
  // The current TradeTable record (NotesTable open on index 2 for the texts).
  void TradeDataGet(TTradeData& TradeData, bool IsNotesSet);
  // The memo text of an 8-character memo category and a memo number (NotesTable open on
  // index 2); empty when there is none.
  QString GetNotes(const QString& NCatNo, const QString& NNotNo);
  // The date of the position trade that the trade of IActNo closes; empty when either is
  // missing. Leaves TradeTable open when it was.
  QString GetTradeCreditDate(const QString& IActNo);
  bool MRateExist(const QString& MType);
  bool BRateExist(const QString& Brand);
  // The rate (price) in force on SDate "yyyy/mm/dd": 1.0 for the base currency and for a
  // currency not in MTypeList, 0 for a brand not in BrandList (neither touches the caches).
  // Leaves the rate table open when it was.
  double GetMRate(const QString& MType, const QString& SDate);
  double GetBRate(const QString& Brand, const QString& SDate);
  // Quantity of brand-holding row Code held before DateFrom (dates "yyyy/mm/dd").
  double GetBrandCarryCount(const QString& Code, const QString& DateFrom, const QString& DateTo);
  // Balance of account Code carried into Date1 with its label (ActualTable on index 1 and
  // ViewerTable open; TradeTable on index 2 for an unsettled-cash row).
  Currency GetAccCarry(const QString& Code, TDateTime& StartDate, TDateTime Date1, TDateTime Date2, QString& Label,
                       const QString& Row);
  // The viewer entry of Key, 0 when none (ViewerTable open).
  Currency GetViewerValue(const QString& Key);
  // The diary of DDate: its lines into DList (when given), its title as the result; OpenType 0
  // opens and closes DiaryTable, 1 and 2 use the caller's open table.
  QString DiaryRead(const QString& DDate, QStringList* DList, uint8_t OpenType);
  // Rebuilds the library's investment tables from the trades dated up to InvestDate (of
  // position BrandKey only when given). Unlike the program's, it runs no repair of brand moves:
  // it analyses the trades as they are stored (the program settles them before a brand report).
  void InvestTableMake(TDateTime InvestDate, const QString& BrandKey, bool IsProgBar);

  // ---- the report tables and the drill-down readers (reports/frame/ReportTableMake.h,
  // reports/frame/ReportActualRead.cpp) ----
  // The data step of the ledger reports over the request's period, rewriting Work's key lists;
  // false when nothing is to be shown.
  bool MakeReportTable(const ReportCall& Request, ReportWork& Work);
  // The data step of the brand reports into Work's InvestList and KeyList (reports/frame/
  // InvestListStep.h); false when nothing is to be shown.
  bool MakeInvestList(const ReportCall& Request, ReportWork& Work);
  // The journal lines (budget lines) behind a report line of the request (Work: the call's key
  // lists after its data step) into Grid from row 1 on; the number of rows written, 0 for nothing
  // to show. CalledForm is disabled meanwhile.
  Integer ActualRead(QWidget* CalledForm, const ReportCall& Request, const ReportWork& Work, TReadType ReadType,
                     TFileGrid* Grid, const TObjRec& ObjRec, Integer NotesMode);
  Integer BudgetRead(QWidget* CalledForm, TReadType ReadType, TFileGrid* Grid, const TObjRec& ObjRec,
                     Integer NotesMode);

 private:
  ::TDataForm* FHostDataForm = nullptr;  // ::DataForm before this module took its place
};

// The module of the running report (null between reports).
extern TDataForm* DataForm;

// Makes the report's data module in DataForm for the life of the guard and frees it after,
// however the report ends.
class DataModuleScope {
 public:
  DataModuleScope();
  ~DataModuleScope();
  DataModuleScope(const DataModuleScope&) = delete;
  DataModuleScope& operator=(const DataModuleScope&) = delete;
};

// Registers with the dispatcher (reports/frame/ReportDispatch.h) the opening and closing of
// DataForm's ReportTable2 (index 1) and DiaryTable (index 1) around the report windows.
void RegisterDataModuleCalls();

// The library's file-backed grids hold at most this many UTF-16 units per row (all its cells
// with their separators); a longer row is refused with the grid's overflow error.
constexpr int kReportGridRecordSize = 255;
// A file-backed grid with the library's row width, owned by Parent.
TFileGrid* CreateReportGrid(QWidget* Parent);

// Table names of the library's investment tables (in UserPath + "Temp/").
inline const QString kRepoInvestA = QStringLiteral("RepoInvestA");
inline const QString kRepoInvestB = QStringLiteral("RepoInvestB");

}  // namespace nk::repo
