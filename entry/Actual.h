#pragma once
// TActualFrame: the register. It shows the journal lines of one account or category (or the
// budget lines of one category) in a period, in a file grid with two rows per line; one editor
// is laid over the current cell; a line is stored when the user leaves it or closes the register.
//
// Running total: column 6 of a line's first row holds "value;total". An edit changes one line's
// value, so the register keeps the values and totals of all lines in arrays beside the grid and
// shifts the later totals by the difference; column 6 of a later line is written when it is
// painted or before the whole grid is read (FlushCarry).
#include <QFrame>
#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "entry/ActualLayout.h"
#include "platform/Currency.h"
#include "platform/WideSum.h"
#include "store/TypeDef.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;
class QToolButton;
namespace nk {
struct RegisterCarries;  // data/RegisterRows.h
}

class TActualFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TActualFrame(QWidget* AOwner = nullptr);
  ~TActualFrame() override;

  void FrameShow(const TObjRec& ObjRec, const QString& Title, const QString& SelectKey);
  bool Closed();
  void FrameReshow();
  // Applies the colour scheme (the title bar and the background below the grid); a new scheme
  // reaches the register at once.
  void FrameSetColor();
  // A new font size: the cell edit ended, the grid focused, the column widths stored and laid out
  // again in the new character width, then FrameReshow.
  void FontSizeChange();
  // A running cell edit ended (its text stored in the grid), its panel hidden, the grid focused.
  void EndCellEdit();
  void GetColWidth();
  void PutColWidth(int PType, int Index);
  void ColWidthReset();
  void GridTopRowSet(int PCol, int PRow);
  void RepaintGridRow(int Row);
  void EditGet(int ACol, int ARow);
  void GridCarryCalc(int PRow);
  void GridNextCell(int Key);
  bool SelectLine(int R, bool F);
  // SelectLine for the line of row R, not forced; R then follows its line, which moves up two
  // rows when the line left above it was deleted by the store and taken out of the grid.
  bool SelectLineOf(int& R);
  // The forced line change before the line of row Top moves; Top follows the line. False when
  // the line cannot be stored, or when the store deleted it (its amounts cleared): it then leaves
  // the grid instead of moving.
  bool StoreMovingLine(int& Top);
  // Deleted: the store has just deleted the line (its amounts were cleared), whatever amount its
  // cells still hold for the other side (a transfer between currencies keeps its second amount).
  void RemoveEmptyLine(int R, bool Deleted = false);
  // The line at row Top is one the journal (or budget) holds: its number is neither empty nor
  // the opening line's.
  bool IsStoredLine(int Top) const;
  void CloseBtnClick();
  // The title bar's file buttons: the import for a text-file list (type 7), the export of the
  // lines shown. Both store the current line first and do nothing when that fails.
  void ImportBtnClick();
  // A search-result register searches again (the budget search for budget lines).
  void SearchBtnClick();
  // After a search dialog refilled the grid: the values and running totals beside it are worked
  // out afresh from the lines it holds now.
  void SearchFilled();
  void ExportBtnClick();
  // The report of the lines shown (entry/ActualReport.cpp); the opening line alone counts.
  void ReportBtnClick();
  // After an import filled the grid: totals, layout and the last line in view.
  void ImportDone();
  // Writes column 6 of every line whose total moved since it was last written.
  void FlushCarry();

  // Kind of entry of a cell of the grid (column, grid row).
  TEditType CellEditType(int ACol, int ARow);

  // Whole lines (entry/ActualLines.cpp). PRow is the first row of a line.
  void GridLineCopy(int PRow);
  void GridLineCut(int PRow);
  void GridLinePaste(int PRow);
  void LineCutPopMenuClick();
  void LineCopyPopMenuClick();
  void LinePastePopMenuClick();
  void LineUpPopMenuClick();
  void LineDownPopMenuClick();
  void CheckOnPopMenuClick(int Tag);
  void CheckOffPopMenuClick();
  void AllLineCheckOnPopMenuClick(int Tag);
  void AllLineCheckOffPopMenuClick(int Tag);
  // Every line whose mark number Changes accepts gets Mark, under a progress window.
  void SetAllLineMarks(const QString& Caption, QChar Mark, const std::function<bool(int mark)>& Changes);
  void AllLineCatRepPopMenuClick();
  void CheckLineCatRepPopMenuClick(int Tag);
  void AllLineCutPopMenuClick();
  void CheckLineCutPopMenuClick(int Tag);
  void TodayCopyPopMenuClick();
  void ActLenPopMenuClick();
  // The category chosen for a bulk replacement (index into CatList; CatRepEdit's text says
  // what to replace).
  void CatRepSelected(int Index);
  // Undo of the last cell edit ("ActGridEditChange"): the cell (column, row) gets Text back.
  void UndoGridEdit(const QString& Text, int ACol, int ARow);
  // The check-mark column: press and release (x, y in the column's coordinates).
  void CheckPaintBoxMouseDown(TMouseButton Button, int X, int Y);
  void CheckPaintBoxMouseUp(TMouseButton Button, int X, int Y);
  // Shows the line pop-up menu at a global position (the grid's right click).
  void ActPopupMenuPopup(const QPoint& GlobalPos);

  // The editor's pickers (entry/ActualPicks.cpp): the pick list, calendar or calculator of the
  // editor's cell, and the choices they deliver.
  void BtnClick();
  void CalSelected(TDateTime V);
  void Calcurated(long double V);
  void PopupSelected(int Index);   // memo or group (index into NotesList)
  void LPopupSelected(int Index);  // category (CatList) or account (AccList) by the editor's column
  // Page Up / Page Down: the bar moves by its large change, the editor as many lines.
  void PageMove(int Key);
  QStringList AccList;            // rows of the account pick list
  QStringList NotesList;          // memos or groups of the plain pick list
  bool AccListChanged = true;     // AccList is rebuilt before its next use
  bool CatListChanged = true;     // CatList is rebuilt before its next use

  // Line buttons, transfers, trades and loans (entry/ActualButtons.cpp).
  enum TBtnKind { bkNone, bkLoan, bkTrad, bkAdd, bkRep, bkDel, bkElse };
  TBtnKind BtnKind = bkNone;
  void OpenMovingOfLine();
  void OpenTradeOfLine();
  void OpenLoanOfLine();
  void NewTradeOfLine();
  // Ctrl+A / Ctrl+B on an ordinary line: the transfer dialog or a new trade, from its category cell.
  void ChooseMoveOrTrade(bool Move);
  // The button a press at X (grid coordinates) in the button cell of the current line means.
  TBtnKind ButtonKindAt(int X);

  int CurCheckNo = 1;     // the mark a click in the check-mark column sets
  int CheckRow = -1;      // first row of the line pressed in the check-mark column; -1 none
  int DownCol = -1, DownRow = -1;  // the cell a left press went down on; -1 none
  enum TDragState { vmNone, vmHide, vmShow };
  TDragState DragState = vmNone;
  int DragRow = -1;       // first row of the slot the drop frame marks; -1 none
  QTimer* DragTimer = nullptr;  // scrolls while the pointer rests over the title or the bottom
  int DragScroll = 0;     // -1 up, 1 down while the timer runs
  QMenu* ActPopupMenu = nullptr;
  TEditEs* CatRepEdit = nullptr;  // anchors the category list of the bulk replacement
  QStringList CatList;    // rows of the category pick list (of the editor or the bulk replacement)

  TFileGrid* Grid = nullptr;
  TEditEs* Edit = nullptr;
  QFrame* Panel = nullptr;
  QToolButton* Btn = nullptr;
  QFrame* TitlePanel = nullptr;
  QLabel* ActualTypeBmp = nullptr;  // the register-kind picture
  QLabel* ActualTypeLabel = nullptr;
  QToolButton* CloseBtn = nullptr;
  QToolButton* SearchBtn = nullptr;
  QToolButton* ImportBtn = nullptr;
  QToolButton* ExportBtn = nullptr;
  QToolButton* ReportBtn = nullptr;
  QScrollBar* Bar = nullptr;
  QWidget* CheckPaintBox = nullptr;

  int CurrentRow = -1;           // first grid row of the current line; -1 none
  int EditCol = -1, EditRow = -1;  // the cell the editor stands on; -1 none
  // First row of a line changed and left unstored while no line was current (the focus went
  // elsewhere); it is stored at the next line change or the close.
  int PendingRow = -1;
  int CheckWidth = 25;
  nk::ColLengths ActColLength{};
  std::array<int, 7> ActColWidth{};
  std::array<int, 7> AppliedWidths{};  // the widths ColWidthReset gave the grid (after fitting)
  // After a mouse release: a column border the user dragged takes its new width (whole
  // characters), which is stored when the register closes. True when one did.
  bool ColumnsResized();
  int SizingCol = -1;          // the column whose border is being dragged; -1 none
  int SizingStartX = 0;        // where that drag began (grid coordinates)
  int SizingStartWidth = 0;    // the column's width then
  bool ColWidthChanged = false;
  int BarPageSize = 1;
  QString S_Title;
  bool ActLineModified = false;
  TObjRec ActObjRec;
  bool BrandRegister = false;  // the register of a brand holding: column 6 totals quantities

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  int ColBorderAt(int X, int Y) const;
  bool ColumnSizingEvent(QEvent* event);

 private:
  bool Budget() const { return BudgetMode == amBudget; }
  bool Active() const { return FrameType == ftActual; }
  int LineCount() const;
  void FrameResize();
  void BuildTitle();
  void SetFileButtons();
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void PlaceEditor();
  bool TypeIntoEditor(QKeyEvent* Key);
  void HideEditor();
  void EditExit();
  void EditKeyDown(int& Key, TShiftState Shift);
  void GridKeyDown(int& Key, TShiftState Shift);
  void GridKeyPress(QChar& Key);
  void GridClick();
  void GridEnter();
  void GridExit();
  // After a bulk command disabled the frame (which took the focus off the grid): the line that
  // was current (Was) is current again; returns the line the command must leave unstored.
  int KeepCurrentLine(int Was);
  void BarChange(int value);
  void GridTopLeftChanged();
  bool StoreLine(int Row);
  // A line's value for the register's running total, whole (a trade worth more than an amount holds).
  nk::WideSum LineValue(int Row);
  // The quantity a line adds in a brand-holding register (0 outside its period).
  double LineQuantity(int Row);
  void BrandCarryCalc();
  // Known: the totals a register read handed over for the lines it wrote (nullptr: none), taken
  // over (moved) by the arrays; only the lines after them are read back from the grid.
  void FullCarryCalc(nk::RegisterCarries* Known = nullptr);
  // Writes the changed column 6 cells a pass collected (row, text), as one bulk update.
  void WriteCarryCells(const std::vector<std::pair<int, QString>>& Writes);
  QString OldEditText(int ACol, int ARow);
  int AccountDecimals(int Row);
  QString RegisterAccCode() const;  // the 8-character code of the register's account or category
  int RegisterDecimals() const;
  TColor TitleColor() const;  // the scheme's title colour, its darker variant for budget lines
  void PaintCheckBox(QWidget* box);
  void GridMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseMove(TShiftState Shift, int X, int Y);
  void GridMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MoveGridLine(int F, int T);
  void DragLineBegin();
  void DragLineShow(int Row);
  void DragLineHide();
  void DragLineEnd();
  void DragTimerTick();
  // Goes to the empty last line (appending one when the last line holds data).
  void GoToEmptyLastLine();
  // Stores a line that is not the current one; the current line keeps its pending change.
  bool StoreOtherLine(int Row, bool ProgBarShowing);
  void SetLineMark(int Top, QChar Mark);
  void BuildPopupMenu();
  void RebuildCatList();
  void RebuildAccList();
  // A picked category or account written into the line at Top (undo, signs, direction, totals).
  void SetLineCategory(int Top, const QString& Code);
  void SetLineAccount(int Top, const QString& Code);
  void RunCatReplace(int Mark, bool All);
  void RunBulkDelete(int Mark, bool All);
  void PaintButtonCell(TCanvas* cv, int Top, const TRect& Rect);
  void PaintSecondRowText(TCanvas* cv, int ACol, int top, const TRect& Rect, bool current, bool sys);
  void DrawCellEdges(TCanvas* cv, int ACol, int ARow, const TRect& Rect, bool current, bool row2);
  bool TradeDeleteSafe(const QString& IActNo);
  // Takes the line at Top out of the grid: later lines move up as blocks, their totals and
  // numbers follow from the kept arrays and are written when painted.
  void DropLine(int Top);
  // Takes out every line of the grid whose key's main number is in Numbers.
  void RemoveLinesOf(const QStringList& Numbers);
  // True when the line at Top may be left: false when it is a new line the user gave a category,
  // an account, a memo or a group, with no amount, and the user, asked, chose to give the amount
  // (its cell is selected).
  bool AmountlessLineLeft(int Top);
  // Writes the total and the number of line i when they moved since they were written.
  void WriteCarry(int i);
  // Adds Value to the exact running Total and gives it as shown: stopped at the end of the range
  // (CarryStopped set) only when the total itself lies beyond it, as the viewer's sums stop.
  Currency CarryAdd(nk::WideSum& Total, const nk::WideSum& Value);
  // A total from line From on stands at the range's end, or would leave the range moved by Delta.
  bool CarriesLeaveRange(int From, Currency Delta) const;
  // Tells the user, once while the register shows, that a running total stopped.
  void TellCarryStopped();

  QStringList Titles;
  int CachedRow = -1;   // first row of the line in CachedLine; -1 none (one read per line per paint)
  TActData CachedLine;
  std::vector<nk::WideSum> CarryValue;  // per line (index = (row - 1) / 2): its value for the register, whole
  std::vector<Currency> CarryTotal;  // per line: running total up to and including it
  std::vector<int> CarryWritten;     // per line: 1 when column 6 holds CarryValue;CarryTotal (and
                                     // the second row's column 6 its number)
  std::vector<int> CarryNumber;      // per line: its number, 0 for a system line
  bool CarryStopped = false;         // a running total stopped at the end of the range
  bool CarryStopTold = false;        // and the user was told so
  bool LineEntered = false;          // the user picked a category or account, or wrote a memo or
                                     // group, on the current line (not only the program's defaults)
  bool EditorQueued = false;         // a placement of the editor waits for the event loop
  bool Storing = false;              // a line is being stored (the editor's exit stays quiet)
  bool BarLock = false;              // scroll bar and top row being moved together
};

