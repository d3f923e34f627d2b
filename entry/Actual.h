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
#include <vector>

#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "entry/ActualLayout.h"
#include "platform/Currency.h"
#include "store/TypeDef.h"

class QLabel;
class QScrollBar;
class QToolButton;

class TActualFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TActualFrame(QWidget* AOwner = nullptr);
  ~TActualFrame() override;

  void FrameShow(const TObjRec& ObjRec, const QString& Title, const QString& SelectKey);
  bool Closed();
  void FrameReshow();
  void GetColWidth();
  void PutColWidth(int PType, int Index);
  void ColWidthReset();
  void GridTopRowSet(int PCol, int PRow);
  void RepaintGridRow(int Row);
  void EditGet(int ACol, int ARow);
  void GridCarryCalc(int PRow);
  void GridNextCell(int Key);
  bool SelectLine(int R, bool F);
  void RemoveEmptyLine(int R);
  void CloseBtnClick();
  // The title bar's file buttons: the import for a text-file list (type 7), the export of the
  // lines shown. Both store the current line first and do nothing when that fails.
  void ImportBtnClick();
  void ExportBtnClick();
  // After an import filled the grid: totals, layout and the last line in view.
  void ImportDone();
  // Writes column 6 of every line whose total moved since it was last written.
  void FlushCarry();

  // Kind of entry of a cell of the grid (column, grid row).
  TEditType CellEditType(int ACol, int ARow);

  TFileGrid* Grid = nullptr;
  TEditEs* Edit = nullptr;
  QFrame* Panel = nullptr;
  QToolButton* Btn = nullptr;
  QFrame* TitlePanel = nullptr;
  QLabel* ActualTypeLabel = nullptr;
  QToolButton* CloseBtn = nullptr;
  QToolButton* ImportBtn = nullptr;
  QToolButton* ExportBtn = nullptr;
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
  bool ColWidthChanged = false;
  int BarPageSize = 1;
  QString S_Title;
  bool ActLineModified = false;
  TObjRec ActObjRec;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Budget() const { return BudgetMode == amBudget; }
  bool Active() const { return FrameType == ftActual; }
  int LineCount() const;
  void FrameResize();
  void BuildTitle();
  void SetFileButtons();
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void PlaceEditor();
  void HideEditor();
  void EditExit();
  void EditKeyDown(int& Key, TShiftState Shift);
  void GridKeyDown(int& Key, TShiftState Shift);
  void GridClick();
  void GridExit();
  void BarChange(int value);
  void GridTopLeftChanged();
  bool StoreLine(int Row);
  Currency LineValue(int Row);
  QString OldEditText(int ACol, int ARow);
  int AccountDecimals(int Row);
  void PaintCheckBox(QWidget* box);

  QStringList Titles;
  int CachedRow = -1;   // first row of the line in CachedLine; -1 none (one read per line per paint)
  TActData CachedLine;
  std::vector<Currency> CarryValue;  // per line (index = (row - 1) / 2): its value for the register
  std::vector<Currency> CarryTotal;  // per line: running total up to and including it
  std::vector<int> CarryWritten;     // per line: 1 when column 6 holds CarryValue;CarryTotal
  bool EditorQueued = false;         // a placement of the editor waits for the event loop
  bool Storing = false;              // a line is being stored (the editor's exit stays quiet)
  bool BarLock = false;              // scroll bar and top row being moved together
};

