#pragma once
// TShutGridFrame: the check-list grid of accounts, categories, memos, groups, brands and report
// selections. A tree of indented lines (column 0) with optional further columns, a check box in
// front of every line whose state follows the tree, groups that open and close, a selected cell
// moved by keyboard and mouse, and lines that can be dragged to a new place among siblings
// sharing their key prefix. The frame keeps no data of its own: the window owns the lines
// (List) and sets the check states (SelectList); after changing lines it calls FrameReshow.
//
// Check states: 0 not checked, 1 checked, 2 checked through its group, 3 group partly checked
// (shown only on a closed group); other values draw no box.
#include <QFrame>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/CompoEsCell.h"
#include "controls/CompoEsControls.h"
#include "controls/RowScrollBar.h"
#include "platform/Color.h"
#include "platform/Events.h"

using TPosChangeEvent = std::function<void(QObject* Sender, int Index1, int Index2)>;
using TCheckMarkCheckEvent = std::function<int(QObject* Sender, int Index)>;
using TCheckMarkChangedEvent = std::function<void(QObject* Sender, int Index)>;

// The dragged line's cell, the grid colour of new frames, the tree-mark fill and the selected
// row's background of every check-list frame; set by the colour scheme.
void SetShutGridColor(TColor AMoveCellColor, TColor AGridColor, TColor ALevelMarkColor, TColor ASelectRowColor);

namespace nk {

constexpr int kShutIndentUnit = 7;      // pixels per level of indent
constexpr int kShutRowHeight = 20;
constexpr int kShutBarWidth = 16;
constexpr int kShutCheckColumn = 22;    // width of the check column inside column 0
constexpr int kShutDoubleClickMs = 500;
constexpr int kShutClickSlop = 4;       // a second release further away starts a new click

// Rows that fit into a client area that high, rows of rowHeight pixels.
constexpr int ShutGridFitRows(int clientHeight, int rowHeight = kShutRowHeight) { return (clientHeight - 2) / rowHeight; }

// A box's state after a click on it: 0 -> 1, 3 -> 1, 1 -> 0, 2 -> 0; other values stay.
uint8_t ToggledCheckState(uint8_t state);
// After line `index` took its new state: its members follow it (0, or 2 for a checked line)
// and every enclosing group is recomputed from its direct members.
void PropagateCheck(const QStringList& list, std::vector<uint8_t>& states, int index);

// A group of the "Notes" grid shows its box only when a line without children lies in its
// subtree.
bool SubtreeHasLeaf(const QStringList& list, int index);

// The picture of a check state (index into CHECKMARK0..9 by name), -1 for none.
int CheckMarkPicture(uint8_t state, QChar groupState, bool enabled, bool nonCheckShow);
// The 16 x 16 pictures CHECKMARK0 .. CHECKMARK9 (5 and 6 do not exist and are empty).
QImage CheckMarkImage(int which);

}  // namespace nk

class TShutGridFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TShutGridFrame(QWidget* AOwner = nullptr);
  ~TShutGridFrame() override;

  TGridEs* Grid = nullptr;
  TRowScrollBar* Bar = nullptr;

  uint32_t MouseUpTime = 0;       // tick of the last click on a group's text
  TPoint MouseUpPos{-1000, -1000};  // where the last button release was
  int BtnCellLeft = 0;            // width of the check column: 22 with boxes, else 0
  QString GridName;               // "Notes" changes how groups show their box
  QStringList* List = nullptr;    // the window's lines
  QStringList TitleList;          // column titles
  bool CellButton = false;        // Enter on a selected column-0 cell raises OnCellClick
  bool CellMovable = false;       // lines can be dragged
  int MoveKeyLen = 0;             // key characters that lines must share to be reordered
  bool DblClickEnabled = false;   // a double click on a group's text opens or closes it
  bool SelectShow = false;        // the check column shows
  bool Selectable = false;        // the boxes can be changed (implies SelectShow)
  bool NonCheckShow = false;      // unchecked boxes are dotted squares
  bool STypeShow = false;         // the type label shows at the right of column 0
  std::vector<uint8_t> SelectList;  // check state per line of List
  std::vector<int> IndexList;     // grid row -> line of List; -1 for the title row
  std::vector<int> FormatList;    // per column: 0 left, 1 centred, 2 right
  TKeyDownCell DownCell;          // pressed cell, start of a possible move
  TSelectCell SelectCell;         // selected cell

  TNotifyEvent OnCellClick;
  TNotifyEvent OnCellChange;
  TPosChangeEvent OnPosChange;
  TCheckMarkCheckEvent OnCheckMarkCheck;
  TCheckMarkChangedEvent OnCheckMarkChanged;

  // Milliseconds of a steady clock; tests replace it to time double clicks.
  static std::function<uint32_t()> TickSource;

  void FrameInit(int GridRows);
  void FrameReshow();
  void SetEnabled(bool PEnabled);
  void CheckMarkChange(int Index);
  // Opens or closes the group on grid row `row`.
  void ToggleGroup(int row);
  void ClearSelection();
  void RedrawCell(int ACol, int ARow);
  // Index in List of the line on a grid row, -1 for none.
  int LineOfRow(int row) const;
  // The drop line position of a running drag (-1 when hidden), for tests.
  int DropLineY() const { return FDropY; }

  void GridKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void GridKeyPress(QObject* Sender, QChar& Key);
  void GridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void GridMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseWheelDown(QObject* Sender, TShiftState Shift, int X, int Y, bool& Handled);
  void GridMouseWheelUp(QObject* Sender, TShiftState Shift, int X, int Y, bool& Handled);
  void GridTopLeftChanged(QObject* Sender);
  void BarChange();
  void FrameResize();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void DrawColumn0(TCanvas& c, int index, int row, const TRect& Rect);
  TColor RowBackground(int index, int row) const;
  void ResetRows();
  void SizeBar();
  void SelectAt(int col, int row);
  void FireCellChange();
  int RowOfLine(int index) const;
  QString KeyOf(int index) const;
  void ShowMoveLines(int y, int x);
  void HideMoveLines();
  void ResetMoveLine();

  std::vector<QImage> FPictures;   // CHECKMARK0 .. CHECKMARK9
  QWidget* MovLine1 = nullptr;     // horizontal drop line of a row move
  QWidget* MovLine2 = nullptr;     // vertical drop line
  int FDropY = -1;                 // y of the drop line while shown
  int FDropStartY = -1;            // top of the pressed line's row, where this drag started
  bool FPressOnMark = false;       // the press lay on the tree mark area
};
