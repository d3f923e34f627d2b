#pragma once
// TViewPopForm: the list behind one viewer cell. A borderless stay-on-top list beside the cell
// with every journal line (or budget line) that makes up the cell's value, led by carry and
// opening lines and closed by the total lines. From it the user jumps to the register on a line,
// swaps two lines of one day, and switches the memo column. One instance lives with the program
// (ViewPopForm), hidden between uses.
//
// The report library shows the same list behind a report amount, in its report mode
// (TViewPopReportCalls): the library reads the lines, makes the grid and gives the rules and
// titles of a report line; the list then moves no line and jumps nowhere (Enter and a click do
// nothing), and the highlight stops on the second-last row.
//
// Grid rows as the data module's drill-down read fills them (row 0 the title): column 0 the row
// key (line number or SYSLINE1..4 / TOTLINE1..3), 1 the date, 2 "category;flags;brand;trade
// type" (a marker row's text; a total row's first caption), 3 the account (a total row's second
// caption), 4 the amount (first total), 5 "value;running balance" (second total), 6 the memo.
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "controls/CompoEsCell.h"
#include "controls/RowScrollBar.h"
#include "platform/Currency.h"
#include "platform/Events.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

class QMenu;
class QAction;
class QScrollBar;
class TFileGrid;

// --- Rules of the list, as pure functions ------------------------------------------------------

// Narrows the widest of the category (2), account (3) and memo (6) columns of Widths by Excess
// pixels (ties: account, category, memo); when the widest would fall below the second widest,
// both share their former sum less the excess equally.
void FitPopColumns(std::array<int, 7>& Widths, int Excess);

struct TPopPlacement {
  QRect Window;           // the list's frame in screen coordinates
  int GridHeight = 0;     // the grid's height
  int VisibleRows = 0;    // whole data rows shown
  bool Bar = false;       // the scroll bar is needed
  std::array<int, 7> Widths{};  // column widths after FitToWorkArea
};
// Size and place of the list for the cell Cell (screen coordinates) within the work area Work:
// beside the cell's right edge, opening left when it does not fit, narrowed first when neither
// side has room; as tall as its rows, or the whole work area with a scroll bar.
TPopPlacement PlacePopList(const QRect& Cell, const QRect& Work, std::array<int, 7> Widths, int RowHeight, int RowCount,
                           int BarWidth);

// The running balances from row From on: each row's "value;balance" gets the balance of the row
// above (0 above the first data row) plus its value. Money adds exactly; Quantity rows add as
// floating-point numbers.
void RecalcPopBalances(std::vector<QString>& Col5, int From, bool Quantity);

// The title of the balance column, and of the amount column, for a cell code (state, level, code).
QString PopBalanceTitle(const QString& Code);

// The title row of the list: journal lines of a cell Code (a brand-holding cell counts
// quantities; ForeignSymbol: the currency symbol of an account in another currency, else
// empty), or budget lines.
QStringList PopTitles(const QString& Code, bool Journal, bool BrandCell, const QString& ForeignSymbol);

// The category text of a line in the list of a cell whose code is CellCode.
QString GetCatText(const QString& CellCode, const QString& AccNo, const QString& CatNo, Currency Value, const QString& ActType,
                   const QString& Brand, const QString& TradeType);

// How the list shows the rows of one line's entries: the clicked line and the reading mode.
struct TPopCellRules {
  QString Code;             // the clicked line's code (state, level, 8-character code)
  bool Journal = true;      // journal lines (false: budget lines)
  bool WholeDates = false;  // dates as "yyyy/mm/dd" (false: "mm/dd")
  bool Quantities = false;  // the amounts are quantities of a brand holding
  int MinDec = 0;           // decimals of amounts
  int MaxDec = 0;
  int AccNameMode = 4;      // GetAccName's mode for the account column
  bool OwnUnsigned = false; // a line's own amount in parentheses (when its value is zero) without its sign
};

// The text of cell (ACol, ARow) as the list shows it, and its colour.
QString PopCellText(TFileGrid& Grid, const TPopCellRules& R, int ACol, int ARow, TColor* Color = nullptr);
// Paints one cell of the list's grid: the title row, a total row across the whole row, or a line
// cell (its row highlighted when it is CurrentRow).
void DrawPopCell(TFileGrid& Grid, const TPopCellRules& R, int ACol, int ARow, const TRect& Rect, int CurrentRow,
                 int FontSize);

// Widths of the texts of the category, account and memo columns over rows 1 on, in the list's
// font (start values 120, 80 and 80; the memo 0 when memos are hidden).
struct TPopTextWidths {
  int Category = 120;
  int Account = 80;
  int Memo = 0;
  int Date = 0;  // the widest date text (the installed fonts' digits may be wider than the digit unit)
};
TPopTextWidths MeasurePopTexts(TFileGrid& Grid, const TPopCellRules& R, bool Memos, int FontSize);

// Column widths of the list for digit width DigitW: key hidden, date, category, account (when
// AccountColumn), two amounts (FieldLength digits, at least 12), memo (at most 306 pixels).
constexpr int kPopMemoMaxWidth = 306;
constexpr int kPopMemoMinWidth = 80;  // the memo column while memos are shown, before its 6 pixels
std::array<int, 7> PopColumnWidths(const TPopCellRules& R, const TPopTextWidths& Texts, int DigitW, bool AccountColumn,
                                   int FieldLength);

// --- The window --------------------------------------------------------------------------------

// What the report library puts in place of the program's parts in the list's report mode.
struct TViewPopReportCalls {
  // A grid of the library's row width, owned by Parent.
  std::function<TFileGrid*(QWidget* Parent)> MakeGrid;
  // Reads the lines of ObjRec into Grid (rows from 1; the title row is the list's); the count of
  // lines read. Caller is the report window.
  std::function<Integer(QWidget* Caller, TActualMode Mode, TFileGrid* Grid, const TObjRec& ObjRec, int NotesMode)> Read;
  // The rules the cell texts follow, and the titles of the columns, for the line shown.
  std::function<TPopCellRules(const TObjRec& ObjRec, TActualMode Mode)> Rules;
  std::function<QStringList(const TObjRec& ObjRec, TActualMode Mode)> Titles;
  // The memo setting was changed by the user (stored or not).
  std::function<void()> SettingChanged;
};

class TViewPopForm : public QWidget {
  Q_OBJECT
 public:
  // The program's list.
  explicit TViewPopForm(QWidget* parent = nullptr);
  // The report library's list (no line moving, no jump).
  TViewPopForm(QWidget* parent, TViewPopReportCalls Calls);
  ~TViewPopForm() override;

  // Fills and shows the list (nothing is shown when the cell has no line).
  void ViewPopShow(QWidget* PForm, TActualMode PMode, const TObjRec& ObjRec, const QRect& FRect, int PFontSize);

  TFileGrid* Grid = nullptr;
  TRowScrollBar* Bar = nullptr;
  QMenu* ViewPopupMenu = nullptr;
  QMenu* LineMoveMenu = nullptr;
  QAction* LineUpMenu = nullptr;
  QAction* LineDownMenu = nullptr;
  QAction* NotesModeMenu1 = nullptr;
  QAction* NotesModeMenu2 = nullptr;

  QWidget* CalledForm = nullptr;
  TActualMode ActMode = amActual;
  TObjRec PopObjRec;
  QRect PopRect;
  int PopFontSize = 10;
  int NotesMode = 1;
  int RowMax = 0;
  int CurrentRow = -1;
  int PopupRow = -1;
  bool Closed = false;

  void ViewPopupMenuPopup();
  void MoveLine(int From, int To);
  // Stores Tag as the memo setting of the data set and shows the list again with it. In the
  // report mode a failed write is told, and the list keeps the chosen setting for this report.
  void NotesModeMenuClick(int Tag);
  // The jump to the register on Row (the selection key "row;line key"); none in the report mode.
  void JumpToRegister(int Row);
  // The cell texts the painter shows (also measured for the widths).
  QString CellText(int ACol, int ARow, TColor* Color = nullptr);
  // The rules the cell texts follow for the line shown.
  TPopCellRules CellRules() const;
  bool ReportMode() const { return static_cast<bool>(report_.Read); }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void GridDrawCell(int ACol, int ARow, const TRect& Rect);
  void GridKeyDown(int& Key, TShiftState Shift);
  void GridMouseDown(TMouseButton Button, int X, int Y);
  void GridMouseMove(TShiftState Shift, int X, int Y);
  void GridMouseUp(TMouseButton Button, int X, int Y);
  void SetBarPos(int Position);
  void SetCurrentRow(int Row);
  void RecalcBalance(int From);
  void FormClose();
  void Build();
  bool BrandCell() const;
  int Decimals() const;
  QStringList Titles() const;

  TViewPopReportCalls report_;
  bool fitting_ = false;
  QPoint dragStart_;
  bool draggingTitle_ = false;
  int unsavedNotesMode_ = -1;  // the memo setting chosen in the report mode but not stored
};

// The program's one list (made by the program body after the main window).
extern TViewPopForm* ViewPopForm;
