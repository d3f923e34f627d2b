#pragma once
// TEditGridFrame: a file-backed grid whose current cell is edited in place by a typed edit field
// laid over it, optionally with a button that opens the owner's sub-window. The frame moves the
// cell cursor by the arrow and Enter keys with per-column rules (NextCol), grows the grid by a
// blank row when the user moves past a filled last row, marks changed rows with "T" in ModCol,
// and leaves painting, editing rules and validation to the owner through its events; the owner
// paints cells with F_ShowGridCell and places the editor with F_ShowGridEdit.
//
// Column sizing is the grid's option (goColSizing), which owners turn on; the editor leaves while
// a column is sized and comes back over its cell on the release.
//
// The editor is placed outside painting: every change of the current cell, the focus or the
// scroll position asks for a placement that runs once the events of the moment are handled.
#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

#include "controls/EditEs.h"
#include "controls/RowScrollBar.h"
#include "platform/Color.h"
#include "platform/DrawGrid.h"
#include "platform/Events.h"

class QAbstractButton;
class QCheckBox;
class QToolButton;
class TFileGrid;
class TPanelEs;

// Input-method modes of an edit field. Linux input methods know only on and off: imDisable and
// imClose switch it off, every other mode leaves it available.
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata };

using TGetEditTypeEvent =
    std::function<TEditType(QObject* Sender, int ACol, int ARow, const std::vector<TEditType>& PEditTypes)>;
using TShowSubFormsEvent = std::function<void(QObject* Sender, int ACol, int ARow)>;
using TShowGridEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, const TRect& Rect, TEditType EditType)>;
using TShowGridCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, const TRect& Rect)>;
using TGetGridEditTextEvent = std::function<QString(QObject* Sender, int ACol, int ARow)>;
using TResetGridCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, const QString& S)>;
using TGridTLChangedEvent = std::function<void(QObject* Sender)>;
using TCheckGridCellEvent = std::function<bool(QObject* Sender, int ACol, int ARow, QString& ErrMsg)>;
using TRowChangedEvent = std::function<void(QObject* Sender, int OldRow, int NewRow)>;

// The second cell-colour pair of F_ShowGridCell, set by the colour scheme.
void SetEditGridColor(TColor ACellColor, TColor ASelCellColor);

namespace nk {
constexpr int kEditGridRowHeight = 20;
constexpr int kEditGridBarWidth = 16;
constexpr int kEditGridButtonWidth = 17;
constexpr TColor kEditGridSelColor = 0x02FFFFE0;
}  // namespace nk

class TEditGridFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TEditGridFrame(QWidget* AOwner = nullptr);
  ~TEditGridFrame() override;

  TFileGrid* Grid = nullptr;
  TPanelEs* Panel = nullptr;
  TEditEs* Edit = nullptr;
  QToolButton* Btn = nullptr;
  TRowScrollBar* Bar = nullptr;

  std::vector<TEditType> EditTypes;  // editor type per column; etNone = not editable
  std::vector<int> NextCol;          // column Enter moves to; not greater than the column wraps
  QStringList ClearText;             // text of each column in a new blank row
  int ColMaxCount = 0;               // columns up to the last one wider than 0
  int CurrentRow = -1;               // the row shown as current; -1 while the grid has no focus
  bool EditModified = false;         // the editor's text differs from its cell since it opened
  QString GridName;                  // "Loan" numbers new rows
  int KeyCol = 0;                    // the last row's cell that must be filled before a new row
  int ModCol = -1;                   // column that receives "T" when its row changed
  bool Addable = true;               // rows may be added from the keyboard
  QPointer<QCheckBox> EditMode;      // the owner's edit-mode box (cells edit only while checked)
  QPointer<QAbstractButton> Btn1;    // the owner's buttons enabled by the first change
  QPointer<QAbstractButton> Btn2;
  TColor FFixedFontColor = clBlack;
  bool FFixedRowIs3D = true;
  bool SameKeyNameChange = false;    // OnGetGridEditText is asked while typing
  TColor clCellColor = clWhite;
  TColor clSelColor = nk::kEditGridSelColor;

  TGetEditTypeEvent OnGetEditType;
  TShowSubFormsEvent OnShowSubForms;
  TShowGridEditEvent OnShowGridEdit;
  TShowGridCellEvent OnShowGridCell;
  TGetGridEditTextEvent OnGetGridEditText;
  TResetGridCellEvent OnResetGridCell;
  TGridTLChangedEvent OnGridTLChanged;
  TCheckGridCellEvent OnCheckGridCell;
  TRowChangedEvent OnRowChanged;

  void FrameInit(const std::vector<TEditType>& PEditTypes, const std::vector<int>& PNextCol,
                 const QStringList& PClearText);
  void FrameShow();
  void GridRowAdd();
  void GridRowDel(int Row);
  void GridRowExchange(int Row1, int Row2);
  void SetBarSize();
  void NextColSet(int Col, int NxCol);
  void GridNextCell(int Key, bool Editable);
  // Format 0 left (a long text ends in "…"), 1 centred, 2 a right-aligned figure ("#" marks when
  // it is wider than the cell).
  void F_ShowGridCell(int Row, const QString& Text, const TRect& Rect, int Format, TColor PColor);
  void F_ShowGridEdit(const TRect& Rect, TEditType EditType, const QString& Text, int MaxLen, int NumDec,
                      const QString& DisplayFormat, int BtnType, TImeMode ImeMode);

  // Handlers, also called by owners that forward their own events (EditExit before saving
  // stores a pending edit).
  void EditExit();
  // Takes a pending edit into its cell as leaving the editor does; false when the cell's check
  // refused it and the editor stays on the cell.
  bool CommitEditor();
  // Hides the editor and drops a pending change (the cell keeps its accepted value).
  void DiscardEditor();
  void EditKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void EditChange();
  void GridClick(QObject* Sender);
  void GridMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void GridKeyPress(QObject* Sender, QChar& Key);
  void GridEnter(QObject* Sender);
  void GridExit(QObject* Sender);
  void GridTopLeftChanged(QObject* Sender);
  void BarChange();
  void BtnClick();
  void FrameResize();

  // Places or hides the editor for the current cell now (normally run after a request).
  void PlaceEditor();
  // The cell the editor stands on (-1, -1 while it is hidden).
  int EditCol() const { return FEditCol; }
  int EditRow() const { return FEditRow; }
  bool EditorShown() const;
  // Keyboard paths: Addable and, with an edit-mode box, the box checked.
  bool Editable() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  TEditType CellEditType(int ACol, int ARow) const;
  void RequestPlacement();
  bool TypeIntoEditor(QKeyEvent* Key);
  // Hides the editor, storing a pending change first; false when the owner refused it and the
  // editor stays on its cell.
  bool HideEditor();
  void KeepRefusedEditor(int col, int row);
  bool RefuseUnreadableDate(int col, int row);
  void BlankRow(int Row);
  void MarkChanged(int Row);
  void RepaintRow(int Row);
  QString EditValue();
  bool StoreEdit();
  void LeaveEditor(int Key);

  int FEditCol = -1;           // cell of the open editor
  int FEditRow = -1;
  bool FSettingUp = false;     // the editor's text is being set: no change event
  bool FPlacementQueued = false;
  bool FLeaving = false;       // a key is moving the focus out of the editor
  bool FPlaceAfterSizing = false;  // a column sizing hid the editor
  bool FRefused = false;           // the owner refused the editor's text, not edited since
  quint64 FRefusedAt = 0;          // the user's presses counted when that refusal was answered
  bool FAsking = false;            // the refusal's message box is open
  int FEditTopRow = 0;             // the grid's top row and left column when the editor was placed
  int FEditLeftCol = 0;
  bool FScrollingBack = false;     // a refused value is moving the grid back under its editor
};
