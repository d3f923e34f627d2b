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
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

#include "store/DataLock.h"
#include "store/NKTable.h"

enum TEditMode : uint8_t;  // store/TypeDef.h
enum TDispUnit : uint8_t;  // store/TypeDef.h
class QWidget;
class TFileGrid;  // controls/FileGrid.h
class TStringListEs;  // controls/TStringListEs.h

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
  // The open dialog: empty (nothing to open), the path to open, or "__OPENERROR" (the open data
  // set was given up for a conversion that produced no file).
  QString GetOpenFileName(const QString& PName, const QString& PPath, int PIndex);
  // Opens SDataFile and lets the main window show it (or show none when the open failed).
  void DBLoad(QString& SDataFile);
  // Unpacks SDataFile into the work folder, asking for its password and registering it as in
  // use, and upgrades an older version. False, SDataFile empty and no table named on failure.
  bool NKDataLoad(QString& SDataFile);
  // After the lists are read: reports old structures, creates missing tables and indexes, and
  // rebuilds a missing viewer table. False when that failed: the open is then undone as a
  // refused one (message shown, work folder removed, DataFileName empty, in-use file as before).
  bool DBTableExistCheck();
  // Rewrites the date part of the keys of journal, budget, trade and diary in normal form.
  void DBFormatCheck();
  bool ReadConvertedFileName(const QString& FileName, QString& Path);
  // Checks the header of an unpacked table file against its class (store/TableCheck.h), then
  // rebuilds its indexes. Damage raises EStructureError; a damaged viewer table (derived data)
  // is removed instead, for the table check to rebuild.
  void RebuildUnpackedIndex(const QString& Name);
  // The in-place upgrades 6.0 -> 6.1 and 6.1 -> 6.2 of the work folder; false when a file of
  // the work folder could not be rewritten.
  bool ConvertData61();
  bool ConvertData62();

  // ---- lifecycle: saving, backups, closing (store/DataSave.cpp) ----
  // Overwrite save and save under a new name; false when cancelled or failed.
  bool DBRestore(QString& SDataFile);
  bool DBStore(QString& SDataFile);
  bool DBSave(const QString& SDataFile);
  // A user backup to SDataFile (".btk"); the data set stays marked as changed.
  bool DBBackupSave(const QString& SDataFile);
  // The save dialogs; empty when cancelled or refused.
  QString GetSaveFileName(const QString& PName);
  QString GetBackupSaveFileName(const QString& PName);
  // Before closing or replacing the data set: 0 nothing to do, 6 saved, 7 discarded, 2 cancelled
  // or the save failed.
  int DBConfirmSave(QString& SDataFile);
  bool PrepareOverwriteSave(QString& SDataFile);  // true = cancel
  // Packs the work folder: BkType 1 data set (with the automatic backup), 2 user backup,
  // 3 template; any other value does nothing and returns true.
  bool NKDataSave(uint8_t BkType, const QString& SDataFile);
  void NKDataMonthSave(TDateTime BackupMonth, const QString& SDataFile);
  // Forgets the tables and removes UserPath + "Temp/" (kept in maintenance mode).
  void NKDataClear();
  void WriteBackHandheldFiles();

  // ---- in-use lock (store/DataConfig.cpp) ----
  // The in-use file beside the data set for this computer and user (store/DataLock.h).
  bool DBConfigOpen(const QString& F);
  void DBConfigClose(const QString& PName);
  void DBConfigUpdate(const QString& F);
  bool CheckConcurrentUpdate(const QString& F);
  bool CheckTargetInUse(const QString& F);

  // ---- settings of the data set (store/DataSettings.cpp) ----
  // [SYSTEM] of the work folder's settings file into the program-wide settings.
  void InitRead();
  // Writes the settings held in memory into the work folder's settings file and marks the data
  // set changed; false when the file could not be written.
  bool InitWrite(bool IsNewData);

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
  // Lines and their numbering (data/DataJournal.cpp). "Open on index n": the caller has opened
  // ActualTable on that index; the others open and close what they use.
  void ActualDataGet(TActData& ActData, bool IsTradeSet, bool IsNotesSet);
  bool ActualExist(const QString& JActNo);  // index 2; stands on the line when true
  bool ActGridExist(TFileGrid* ActGrid, Integer PType);
  QString GetNewMActNo(bool Opened);
  QString GetNewJOrder(const QString& PDate);  // index 1
  void JOrderChange(const QString& SDate, const QString& ActNo1, const QString& ActNo2);
  TDateTime GetActualAccFirstDate(const QString& AccNo);
  TDateTime GetActualCatFirstDate(const QString& CatNo);
  TDateTime GetActualLastDate();
  // Reading a register (data/DataJournalRead.cpp).
  Integer ActualRead(QWidget* CalledForm, TReadType ReadType, TFileGrid* Grid, const TObjRec& ObjRec, Integer NotesMode);
  double GetBrandCarryCount(const QString& AccNo, const QString& Date1Text, const QString& Date2Text);
  // Writing register lines (data/DataJournalWrite.cpp).
  bool ActGridWrite(TFileGrid* ActGrid, Integer Row, Integer& PCol, Integer& PRow, bool ProgBarShowing, bool DateCheck);
  bool ActGridWrite(TFileGrid* ActGrid, Integer Row, bool ProgBarShowing, bool DateCheck);
  void ActualWrite(QString& ActNo, TActData& ActData, bool& AccDateChanged, bool& OrderRenewed);
  void ActualDelete(const QString& PKeyNo);
  // Maintenance (data/DataJournalRebuild.cpp): numbers the lines of every date "0000", "0001", ...
  // in their present order; a line that cannot be found again is logged and reported.
  void ActualReorder();
  // The journal step of the data rebuild: removes loan and trade lines whose loan or trade is
  // gone, numbers each loan's lines again, writes the lines of every loan and trade again from
  // their tables, sets each line's transfer flag from its accounts' currencies and writes every
  // key date in normal form (an unreadable one as 1980/01/01). The lines of a loan or a trade
  // whose day has no room for them stay as they are; a note at the end names the days.
  void ActualRemake();
  // Its steps; the days without room are added to FullDays ("yyyy/mm/dd（what）").
  void ActualRemakeSteps(QStringList& FullDays);

  // ---- special reads: loan, trade, search, Edy and schedule lines (data/DataSpecialRead.cpp) ----
  // Register lines written with "RECALC" as their value: the register computes value and balance.
  // The lines of loan LActNo (8-digit main number) appended to a register (over its empty last
  // line), then a new empty line.
  void ActualLoanRead(TFileGrid* ActGrid, const TObjRec& ObjRec, const QString& LActNo);
  // The lines of trade IActNo (main number + "0000") put in place in a register: a shown line
  // is rewritten, a new one inserted after the trade's last line (or the last stored line), a
  // shown line no longer stored removed. Returns the first row of the trade's last line; -1 for
  // a zero number.
  Integer ActualTradeRead(const TObjRec& ObjRec, TFileGrid* ActGrid, const QString& IActNo);
  // The lines from SearchInfo.Date1 to Date2 (both included) that IsActSearchMatch accepts, with
  // a running total in the base currency; returns their number.
  Integer ActualSearchRead(TFileGrid* ActGrid, const TSearchInfo& SearchInfo);
  // The Edy grid (ten columns, one row per line; row 1 the carried balance) of AccNo from the
  // accounting month of the fifth-last line before EdyFirstDate ("yyyy/mm/dd", empty = today).
  // ADate and ACarry receive the carry date and balance; returns the last row written.
  Integer ActualEdyRead(TFileGrid* ActGrid, const QString& AccNo, const QString& EdyFirstDate, TDateTime& ADate,
                        Currency& ACarry);
  // The schedule (data/DataScheduleRead.cpp): accounts going below zero within SchedulePeriod
  // days after SessionDate, card payments due whose account is overdrawn, and the lines from
  // SDate to SessionDate + SchedulePeriod. Returns the number of grid lines; p2, p1 and p3 tell
  // where the three sections start (-1 when empty).
  Integer ActualScheduleRead(TFileGrid* SchGrid, TDateTime SDate, Integer SchedulePeriod, Integer& p1, Integer& p2,
                             Integer& p3);

  // ---- budget (data/DataBudget.cpp) ----
  // Budget lines: BKey = month "yyyy/mm" + order (4) + budget number (8); index 1 month and
  // order, index 2 number. "Open on index n": the caller has opened BudgetTable on it.
  void BudDataGet(TBudData& Line, bool WithNotes);  // the current record (NOTES open on index 2 for the memo)
  // Stores Line under Key ("00000000" = new): a missing month or category or a zero amount
  // deletes a stored line (Key becomes "00000000"). Opens and closes BUDGET and NOTES.
  void BudDataWrite(QString& Key, TBudData& Line, bool& OrderChanged, bool& Changed);
  bool BudGridWrite(TFileGrid* ActGrid, Integer Row, Integer& PCol, Integer& PRow, bool ProgBarShowing);
  bool BudGridWrite(TFileGrid* ActGrid, Integer Row, bool ProgBarShowing);
  void BudgetDelete(const QString& CatNo);  // the category and every category below it
  void BudgetDelete(const QString& BDate1, const QString& BDate2);  // months BDate1 <= m < BDate2
  bool BudgetExist(const QString& BActNo);  // index 2; stands on the line when true
  bool BudgetExist(const QString& BDate1, const QString& BDate2);
  QString GetNewBActNo();                     // index 2
  QString GetNewBOrder(const QString& PDate);  // index 1
  void BOrderChange(const QString& SDate, const QString& ActNo1, const QString& ActNo2);
  QString GetBudgetCatFirstMonth(const QString& CatNo);
  // 12 values per row of CatList (fiscal months); the result is the number of journal lines counted.
  Integer BudgetDataMake(const TStringListEs& CatList, TDateTime BDate, const QString& CatSelStr,
                         std::vector<Currency>& BudMakeValue);
  void BudgetReorder();
  // Reading budget lines (data/DataBudgetRead.cpp). BudgetRead fills a register (rtAct, two rows
  // a line) or a drill-down list (rtPop, one row) with the lines of ObjRec's months that fall on
  // it; NotesMode <= 0 reads the memo texts. The result is the last row written.
  Integer BudgetRead(QWidget* CalledForm, TReadType ReadType, TFileGrid* Grid, const TObjRec& ObjRec, Integer NotesMode);
  // The lines of the months of SearchInfo's Date1 .. Date2 (both included) that meet it, as
  // register lines; the result is the number of lines.
  Integer BudgetSearchRead(TFileGrid* ActGrid, const TSearchInfo& SearchInfo);
  // Budget-making and budget-copy grids: row 0 the title; columns 0 row number, 1 month,
  // 2 category, 3 amount, 4 empty, 5 memo number;memo text. BudgetGridWrite stores row Row as a
  // new line; BudgetDataCopy lists the lines of Count months from BDate1 re-dated to the months
  // from BDate2 (categories in CatSelStr only) and stores nothing; its result is the row count.
  // BudgetGridWrite stores any month the key can hold (BudgetMonthFits: "yyyy/mm", month 01..12)
  // and refuses any other text (false, nothing stored).
  bool BudgetGridWrite(TFileGrid* BudGrid, Integer Row);
  static bool BudgetMonthFits(const QString& Month);
  Integer BudgetDataCopy(TFileGrid* BudGrid, const QString& BDate1, const QString& BDate2, Integer Count,
                         const QString& CatSelStr);

  // ---- memos and groups (data/DataNotes.cpp; lists and editors in data/DataNotesLists.cpp) ----
  // Memo and group texts. Entries live under code + number; memos under their category's code,
  // groups under "00000000". GetNotes, PutNotes and IsNotesShow work in the caller's open NOTES
  // table (index 2 for the readers); the others open and close what they use.
  QString GetNotes(const QString& NCatNo, const QString& NNotNo);
  // Stores NNotes under NCatNo and returns its number (an equal text reuses its entry); empty for
  // a blank text or a code that is not 8 characters. NType -1: for a line; 0..2: by an editor.
  QString PutNotes(const QString& NCatNo, const QString& NNotes, QString PNotNo, Integer NType);
  bool IsNotesShow(const QString& NCatNo, const QString& NNotNo);
  void NotesRead(QStringList& NotesList, const QString& NCatNo);
  bool NotesAllRead(QStringList& NotesList, TActualMode ActMode);
  void NotesSetRead(QStringList& NotesList);
  void NotesDelRead(QStringList& DeleteList);
  void GroupSetRead(QStringList& GroupList);
  void NotesWrite(const QStringList& NotesList, const std::vector<uint8_t>& SelectList, const QStringList& DeleteList);
  void GroupWrite(const QStringList& GroupList, const std::vector<uint8_t>& SelectList);
  // Removes every group (the editor's OK after its last group was deleted).
  void GroupDeleteAll();
  void NotesDelete(const QString& NCatNo);
  bool NotesExist(const QString& NCatNo, const QString& NNotNo);
  bool GroupExist(const QString& NGrpNo);
  // Index: 0 every entry, 1 memos, 2 groups.
  void NotesClear(Integer Index);
  void NotesReorder(Integer Index);
  void NotesRemake(Integer Index);
  void NotesDeleteUnused(Integer Index);

  // ---- loans (data/DataLoan.cpp) ----
  // A loan account's repayment schedule (LOAN: account code + row number) and the journal lines
  // made from it, numbered loan number + "0000" (borrowing), "0001".. (repayments).
  void LoanRead(TFileGrid* LoanGrid, const QString& SAccNo);
  // The first date on which the schedule of LoanGrid writes more lines than the day has room for
  // once the loan's own lines are gone; empty when every day takes them. LoanWrite refuses such a
  // schedule; a caller that deletes the old lines first asks before it deletes.
  QString LoanFullDay(TFileGrid* LoanGrid, const QString& AccData, const QString& LoanData);
  void LoanWrite(TFileGrid* LoanGrid, const QString& AccData, const QString& LoanData, bool& AccChanged);
  void LoanDelete(const QString& SAccNo, bool IsDel, Integer Index);
  // One generated line under Number (ACTUAL open on index 2 by the caller).
  void LoanActualWrite(const QString& Number, const TActData& Line);
  // The data rebuild: writes the loan's lines again from its schedule Rows (TAB fields: date,
  // repayment account, memo text, group text, memo number, group number, principal, interest);
  // AccData is the account's row, LoanData its [ACCINFO] entry. ACTUAL on index 2 and NOTES on
  // index 2 are open; lines of the loan number not written again are deleted.
  // The loan's journal lines written again from its schedule rows; a day without room for them
  // leaves them as they are and is returned ("" when written).
  QString LoanActualRemake(const QStringList& Rows, const QString& AccData, const QString& LoanData);
  void LCalcRead(TFileGrid* LoanGrid, Integer Index, const QString& PayAccNo);
  void LCalcWrite(TDateTime LDate, Integer LType, double PayRate, Currency PayValue, Currency Interest);  // LCALC open

  // ---- equal lines (data/DataSameLine.cpp) ----
  // The number of a stored line of date PDate equal to the imported line and not matched to
  // another row of the import grid (column ActCol), else of a line taken in from a statement with
  // the same account side and amount under another category; empty when none, and for a row
  // without a category (data/SameLine.h).
  QString GetSameActNo(TFileGrid* Grid, Integer Row, Integer ActCol, const QString& PDate, const QString& PAccNo,
                       const QString& PCatNo, Currency PValue, const QString& PPayDate);

  // ---- trades (data/DataTrade.cpp) ----
  // TRADE: RKey = position key (6) + date (10) + line number (12); index 1 position and date,
  // index 2 line number. TradeDataGet reads the current record (NOTES open on index 2 for texts).
  void TradeDataGet(TTradeData& TradeData, bool IsNotesSet);
  void TradeRead(const QString& IActNo, TTradeData& TradeData);
  // The part of position RActNo's amount that closing trade IActNo of BCount settles; the last
  // closing trade takes what makes the shares add up to the whole (TRADE open on index 2).
  Currency GetSettleValue(const QString& IActNo, const QString& RActNo, TTRType TRType, double BCount,
                          const QString& Brand);
  // Rescales the stored prices of Brand after its price-unit code changed.
  void BRateUintChange(const QString& Brand, const QString& OldBUnit, const QString& NewBUnit);
  // Stores trade IActNo (main number + "0000") with a move's companion record, its trade and
  // cost lines and their viewer totals; a cost of 0 deletes its line, data without a date,
  // account, brand or type deletes the trade. AccChanged: the account list was written.
  void TradeWrite(const QString& IActNo, const TTradeData& TradeData, bool& AccChanged);
  // Deletes the lines of IActNo's main number (and their viewer totals) and its TRADE records.
  void TradeDelete(const QString& IActNo);
  // One line of a trade under IActNo (ACTUAL, NOTES and TRADE open on index 2); a check mark
  // stays. The trade line ("0000") stores its memo and group and leaves their numbers in NotNo
  // and GrpNo for the cost lines.
  void TradeLineWrite(const QString& IActNo, TActData& Line, QString& GrpNo, QString& NotNo);
  // The data rebuild: the lines of trade IActNo again from its record, without viewer totals
  // (ACTUAL, NOTES and TRADE open on index 2). A day without room for them leaves them as they
  // are and is returned ("" when written).
  QString TradeLinesRemake(const QString& IActNo);
  // Date of the position trade IActNo closes; empty when either record is missing. Leaves TRADE
  // open or closed as it was.
  QString GetTradeCreditDate(const QString& IActNo);
  // True when a buy-back or sell-back closes position IActNo; BackList (when given) gets one
  // line per closing trade: date, kind, quantity and unit price.
  bool ExistTradeBack(const QString& IActNo, const QString& PBrand, TTRType PTRType, QStringList* BackList);
  // Deletes the closing trades of position IActNo and tells the user; IActNoStr gets their
  // numbers, each after a ";".
  void TradeCreditDelete(const QString& IActNo, const QString& PBrand, TTRType PTRType, QString& IActNoStr);
  // Re-creates the starting holdings of investment account AAccNo from its [ACCINFO] entry.
  void TradeBrandWrite(const QString& AAccNo, const QString& BrandData);
  // Removes the brand row BAccNo (SType "15" holding, "16" sell, "17" buy position; Index its
  // row in AccountList) with its lines, trades and starting holdings.
  void TradeBrandDelete(const QString& BAccNo, const QString& Brand, const QString& SType, Integer Index);
  // The data rebuild of TRADE: starting holdings from [ACCINFO], amounts by type, companions.
  void TradeRemake();
  // Adds the missing ttMoveDec companion of every move.
  void TradeMoveDecCheck();

  // ---- rates and prices (data/DataRate.cpp) ----
  // The rate (price) in force on SDate: the latest stored on or before it, else the earliest;
  // 1.0 for the base currency, 0 when none is stored or the table cannot be opened. Leaves an
  // open table open; fills the entry of MRateCache (BRateCache).
  double GetMRate(const QString& MType, const QString& SDate);
  double GetBRate(const QString& Brand, const QString& SDate);
  // Stores one value (0 deletes the value of that date) and re-posts the viewer totals it moves.
  void PutMRate(const QString& MType, const QString& SDate, double MRate);
  void PutBRate(const QString& Brand, const QString& SDate, double BRate);
  bool MRateExist(const QString& MType);
  bool BRateExist(const QString& Brand);
  // Copies the stored series into SRateTable (empties it first).
  void MRateRead(const QString& MType, QWidget* Form);
  void BRateRead(const QString& Brand, QWidget* Form);
  // The stored series into Grid from its first non-fixed row: date in column 0, value in
  // column 1, then one empty row for a new entry (SRateTable holds the series afterwards).
  void MRateGridRead(const QString& MType, TFileGrid* Grid, QWidget* Form);
  void BRateGridRead(const QString& Brand, TFileGrid* Grid, QWidget* Form);
  // Stores the grid's rows as the whole series through SRateTable and MRateWrite (BRateWrite).
  // A row without a date or with a value not above 0 is left out, so its date is deleted; of
  // rows with the same date the last one counts.
  void MRateGridWrite(const QString& MType, TFileGrid* Grid);
  void BRateGridWrite(const QString& Brand, TFileGrid* Grid);
  // Replaces the stored series by SRateTable's and re-posts the viewer totals from the first
  // changed date on.
  void MRateWrite(const QString& MType);
  void BRateWrite(const QString& Brand);
  void MRateDelete(const QString& MType, QWidget* Form);
  void BRateDelete(const QString& Brand, QWidget* Form);
  // One value into SRateTable: changes, deletes (SRate 0) or appends.
  void RateSWrite(TDateTime PDate, double SRate);
  // Takes out of the viewer table what depends on the currency (brand) between two dates and
  // lists it ("ACCLIST:" + row index, or a line number); RateViewerUpdate2 posts it again.
  void MRateViewerUpdate1(const QString& MType, const QString& SDate1, const QString& SDate2, QStringList& KeyList);
  void BRateViewerUpdate1(const QString& Brand, const QString& SDate1, const QString& SDate2, QStringList& KeyList);
  void RateViewerUpdate2(const QStringList& KeyList);

  // ---- export (data/DataExport.cpp) ----
  // Journal (budget) lines with the columns of ItemList, or the stored values of one currency
  // (brand) from SDate1 to SDate2, into FileName as FilterIndex 1 TXT, 2 CSV, 3 SYLK, 4 HTML;
  // both tell the user the outcome (data/ExportWriters.h).
  void ActualFileOut(TFileGrid* ActGrid, TActualMode ActMode, const QString& FileName, Integer FilterIndex,
                     const QStringList& ItemList, bool TitleOut);
  void RateFileOut(TRateType RateType, const QString& FileName, Integer FilterIndex, bool TitleOut,
                   const QString& Key, const QString& SDate1, const QString& SDate2);

  // ---- diary, viewer table, status and investment computations (viewers/DataViewer.cpp,
  //      viewers/DataDiary.cpp, invest/DataInvest.cpp) ----
  // The diary (viewers/DataDiary.cpp). DDate is "yyyy/mm/dd". DiaryRead fills DList (when
  // given) with the day's lines and returns its title, the first line not blank after trimming;
  // OpenType 0 opens and closes the table, 1 positions in the caller's open table, 2 continues
  // from the caller's position on the day's first record (1 and 2 leave the table on the next
  // day's first record).
  QString DiaryRead(const QString& DDate, QStringList* DList, uint8_t OpenType);
  // Replaces the day's text (lines separated by CR LF; empty deletes the day). False, with a
  // message and the stored text untouched, when the text needs more line numbers than the key
  // has; a table error propagates and leaves the old or the new text whole.
  bool DiaryWrite(const QString& DDate, const QString& DText);
  // The next (previous) day with a diary; PDate itself when there is none.
  TDateTime NextDiaryDate(TDateTime PDate);
  TDateTime PrevDiaryDate(TDateTime PDate);
  // Fills List with the rows of the diary days between SearchInfo's dates whose text holds a
  // memo word; IsPress refines: only the days already in List are read. Returns the row count.
  int DiarySearchRead(QStringList& List, const TSearchInfo& SearchInfo, bool IsPress);

  // Rebuilds the viewer table from the journal and the account list (progress window or wait box).
  void ViewerMake(bool ShowProgBar);
  // The table check of the last open rebuilt the viewer table (it was missing): a rebuild right
  // after the open would make the same table again.
  bool ViewerMadeByOpen = false;
  // The viewer table as the caller opened it (index 1); a missing key reads 0.
  Currency GetViewerValue(const QString& Key);
  // Adds Value to the entry Key (created, summed, removed at 0); sets DataChanged unless Value is 0.
  void AddViewerValue(const QString& Key, Currency Value);
  // Day entry of Date0 and period entry of Date1 (the fiscal month start of Date0).
  void PutViewerAccValue(const QString& KeyNo, TDateTime Date0, TDateTime Date1, Currency Value);
  // Carry entries of every fiscal month start after Date1 up to CurMonthStart.
  void PutViewerAccCarry(const QString& KeyNo, TDateTime Date1, Currency Value);
  // The opening balance of an account row (negated for emDel).
  void PutViewerAccValue(TEditMode EditMode, const QString& AData);
  void PutViewerAccCarry(TEditMode EditMode, const QString& AData);
  // Posts one journal line (negated for emDel).
  void ActualViewerUpdate(TEditMode EditMode, const TActData& Line);
  // Writes the carry chain of one account row into an empty chain.
  void ViewerAccCarryMake(const QString& AData);
  // Rebuilds the cash-flow entries ("9S" codes) from the journal.
  void ViewerCashUpdate();
  // The balance of KeyNo carried into ToDate (journal open on index 1, viewer on index 1, trade
  // on index 2 by the caller); StartDate and LabelText describe the register's opening line.
  Currency GetAccCarry(const QString& KeyNo, TDateTime& StartDate, TDateTime ToDate, TDateTime EndDate,
                       QString& LabelText, const QString& AData);
  // The same exactly, also past the amount range (nothing told): for a reader that works totals
  // from it and narrows them where it shows them.
  nk::WideSum GetAccCarryExact(const QString& KeyNo, TDateTime& StartDate, TDateTime ToDate, TDateTime EndDate,
                               QString& LabelText, const QString& AData);
  // Fills the viewer matrices (viewers/ViewerMatrices.h) for the rows of AccList and CatList,
  // the display unit DispUnit and the columns DateL[0 .. ColSize] (viewers/DataViewDisp.cpp),
  // then refreshes the active viewer. Opens and closes the tables it reads.
  void BaseViewDisp(const TStringListEs& AccList, const TStringListEs& CatList, TDispUnit DispUnit, Integer ColSize,
                    std::span<const TDateTime> DateL);

  // Today's status (viewers/DataInfoView.cpp); each opens and closes the tables it reads and
  // posts into the frame's tree lists (flag field Index1, amount field Index2).
  // Balances at the start of PDate of the leaf accounts of AccList not excluded (field 4).
  void InfoViewDisp(TDateTime PDate, TStringListEs& AccList, int Index1, int Index2);
  // Income and expense of the categories from PDate1 through PDate2.
  void InfoViewCatDisp(TDateTime PDate1, TDateTime PDate2, TDispUnit DispUnit, TStringListEs& CatList, int Index1,
                       int Index2);
  // Cash in (IncCatList) and out (ExpCatList) of the period, transfers and trades included.
  void InfoViewCashDisp(TDateTime PDate1, TDateTime PDate2, TStringListEs& IncCatList, TStringListEs& ExpCatList,
                        int Index1, int Index2);
  // Budgets of the accounting months of the period.
  void InfoViewBudDisp(TDateTime PDate1, TDateTime PDate2, TStringListEs& BudList, int Index1, int Index2);
  // Per account: carried into PDate1 (fields 5/6), at the end of PDate2 (7/8), opening
  // balances of accounts that start in the term (9/10).
  void InfoViewAccDisp(TDateTime PDate1, TDateTime PDate2, TStringListEs& AccList);

  // ---- investment work tables and lists (invest/DataInvest.cpp, invest/DataInvestList.cpp) ----
  // Rebuilds InvestATable and InvestBTable from the trades dated up to InvestDate: one record per
  // trade in each, with the holding's running quantity, books and moving averages after it.
  // BrandKey (position kind + brand key) limits them to that position; IsProgBar shows the
  // progress window while the trades are read (not with a BrandKey).
  void InvestTableMake(TDateTime InvestDate, const QString& BrandKey, bool IsProgBar);
  // Quantity of Brand in the spot row of investment account AccNo, without trade IActNo.
  double GetInvestCount(const QString& AccNo, const QString& Brand, const QString& IActNo);
  // Open quantity that a ttBuyBack or ttSellBack of Brand in AccNo on TradeDate can close;
  // ChargeList gets one display line per open position.
  double GetInvestChargeCount(TDateTime TradeDate, const QString& AccNo, const QString& Brand, TTRType PTRType,
                              const QString& IActNo, QStringList& ChargeList);
  // The holdings (imHolder) or realised (imRealDec) list by account or by brand from the work
  // tables; ListLevel '0' adds group and total rows, '2' leaves them out. DropIncome leaves the
  // income trades (dividends, interest, distributions, other income and expenses) out of a
  // realised list as the holdings list always does (the capital-gains report shows none).
  void InvestListMake(TInvKind InvKind, TInvMode InvMode, TDateTime InvestDate, TStringListEs& InvestList,
                      bool BaseMTypeChecked, QChar ListLevel, bool DropIncome = false);
  // Recomputes market values and profits of an edited holdings list (the forecast).
  void InvestProfitCalc(TInvKind InvKind, bool BaseMTypeChecked, TDateTime InvestDate, TStringListEs& InvestList);

 private:
  // The open itself; NKDataLoad turns whatever it raises into a refused open.
  bool LoadDataSet(QString& SDataFile);
  // Undoes an open that is refused: tables unnamed, the in-use file put back as it was before
  // the open, the work folder removed, DataChanged cleared.
  void AbandonOpen();
  // Shows the damaged-data message for file with detail (an engine message), then AbandonOpen.
  void RefuseOpen(const QString& file, const QString& detail);

  // The in-use file of the data set being opened as it was before the open wrote its entry;
  // kept until the table check has passed, so that a refused open leaves it as it found it.
  std::optional<nk::LockFileSnapshot> FOpenLock;
  // The data-set file as this program opened or last saved it (DataFileTime's companion): the
  // overwrite save asks when the file on the disk is another.
  nk::DataFileIdentity FDataFileIdentity;
  bool FOldMemoFormat = false;  // a 6.0 or 6.1 data set is unpacked: memo and diary in the old format
};

// The program's one data module, made by the program body before the main window.
extern TDataForm* DataForm;
