#pragma once
// The pick list: a frameless pop-up window beside an edit field that lists the first TAB field
// of each of the caller's lines, follows the mouse and the arrow keys and reports the chosen
// line's index through OnPopupSelected. It runs no loop of its own: ExecutePopList shows it and
// returns at once; the choice arrives later, after the window has hidden. It closes (and frees
// itself) on a choice, Escape, a mouse press outside it (another list's button among them), or
// when the application loses activation.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "platform/Color.h"
#include "platform/DrawGrid.h"
#include "platform/Events.h"
#include "platform/Gdi.h"

class QScrollBar;
class TEditEs;
class TFileGrid;

// Sener is the edit field the list was opened for; Index the chosen line of the caller's list.
using TPopupSelectEvent = std::function<void(QObject* Sener, int Index)>;

namespace nk {

// Geometry shared by both pick lists.
constexpr int kPickRowHeight = 18;     // one line
constexpr int kPickBarWidth = 16;      // the scroll bar
constexpr int kPickColumnPad = 24;     // added to the widest text
constexpr int kPickRightMargin = 4;    // kept free at the work area's right edge
constexpr int kPickTopMargin = 4;      // least screen top of a centred list
constexpr int kPickTextIndent = 10;    // text start inside a row
constexpr int kPickGridLeft = 2;
constexpr int kPickGridTop = 10;
constexpr int kPickFrameHeight = 20;   // client height besides the rows of an unscrolled list
constexpr TColor kPickBackColor = 0x02D0D0D0;
constexpr TColor kPickHeaderColor = 0x02A0A0A0;

// Rows of the plain pick list that fit into a work area that high.
constexpr int PopListFitRows(int workAreaHeight) { return (workAreaHeight - kPickFrameHeight) / kPickRowHeight; }

// Top of a list `height` high centred on `middleY`, not above the work area's top and, where the
// work area reaches it, at least kPickTopMargin; moved up so that it does not pass the work
// area's bottom.
int PickListCentredTop(int middleY, int height, const TRect& workArea);

// Where a list `width` wide opens for a field whose top-left screen corner is `lt`, opening at
// `rb` (right edge, vertical middle): its left edge, and how many pixels it must be narrowed by.
// A list that passes the work area's right edge less the margin is narrowed when it would not
// fit left of the field either; with `leftAdjust` it then moves left of the field when it still
// passes the edge. Without it the list keeps its place when there is room left of the field.
struct PickListX {
  int Left = 0;
  int Shrink = 0;
};
PickListX PickListPlaceX(int width, const TPoint& lt, const TPoint& rb, const TRect& workArea, bool leftAdjust);

// Screen points of a pick list's field: its top-left corner, and the right edge at the vertical
// middle of `rbControl` (or of the field when none).
TPoint PickListLTPoint(QWidget* field);
TPoint PickListRBPoint(QWidget* field, QWidget* rbControl);

// Whether a cell text is one of the import window's header lines, drawn bold on grey.
bool IsPopListHeader(const QString& text);

}  // namespace nk

namespace nk {

// What both pick lists share: a frameless Qt::Popup window in the pick-list grey with a
// one-pixel raised frame, that closes (and frees itself later) on a press outside it or when the
// application loses activation, and that hides before it hands its choice to the caller.
// A pop-up takes the mouse and the keys while it is open, also inside a dialog's modal loop; its
// parent is the field it belongs to, so it lies in the chain of the window that opened it and
// goes with that window. Only one pop-up is open at a time: a press on another list's button
// closes this one first, and the press then reaches the button.
class PickListWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PickListWindow(QWidget* parent = nullptr);

  QPointer<TEditEs> PopupEdit;  // the field the list belongs to, passed back as the sender
  TPoint LTPoint;               // screen position of the field's top-left corner
  TPoint RBPoint;               // where the list opens: right edge, vertical middle

  void FormDeactivate();
  void ApplicationOnDeactivate();
  // Hides the window and frees it later (unless `keep`: the caller frees it); a choice has been
  // delivered by then.
  void FormClose(bool keep = false);
  bool IsClosing() const { return FClosing; }

 protected:
  // Hides the window, runs `fire` (the caller's event) and closes.
  void Deliver(const std::function<void()>& fire);
  // Escape: the focus goes back to the field when it is enabled, and the list closes.
  void CancelToField();
  void paintEvent(QPaintEvent* event) override;
  // Qt closes a pop-up itself on a press outside it: that closes the list without a choice.
  void hideEvent(QHideEvent* event) override;
  // A press outside closes the list and reaches the control under the pointer.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool FClosing = false;
};

// Takes LTPoint and RBPoint for the field and selects the monitor of the field's corner.
void PlacePickList(PickListWindow* form, TEditEs* field, QWidget* rbControl);
// Shows a laid-out pick list and gives the focus inside it to `focus`.
void ShowPickList(PickListWindow* form, QWidget* focus);

}  // namespace nk

class TPopListForm : public nk::PickListWindow {
  Q_OBJECT

 public:
  explicit TPopListForm(QWidget* parent = nullptr);
  ~TPopListForm() override;

  TFileGrid* Grid = nullptr;
  QScrollBar* Bar = nullptr;

  int CurrentRow = -1;   // highlighted row, -1 while the pointer is off the rows
  QStringList BaseList;  // the caller's lines; grid row i is line i
  bool IsLeftAdjust = false;
  TPopupSelectEvent OnPopupSelected;

  // Lays the list out for BaseList, LTPoint and RBPoint (the show handler; public for tests).
  void FormShow();
  // The handlers, public so that tests drive them without a window system.
  void GridKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void GridKeyPress(QObject* Sender, QChar& Key);
  void GridMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void GridMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseWheelDown(QObject* Sender, TShiftState Shift, int X, int Y, bool& Handled);
  void GridMouseWheelUp(QObject* Sender, TShiftState Shift, int X, int Y, bool& Handled);
  void GridTopLeftChanged(QObject* Sender);
  void BarChange();

 private:
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void Choose(int row);
  void SetCurrentRow(int row);
};

// Opens the pick list beside PopupEdit (or beside RBControl, the control right of it) with the
// first TAB field of each line of BaseList, CurrentRow highlighted. Returns 2 (cancel) at once
// in every case; an empty list shows nothing.
int ExecutePopList(TEditEs* PopupEdit, const QStringList& BaseList, int CurrentRow,
                   TPopupSelectEvent OnPopupSelected, QWidget* RBControl, bool IsLeftAdjust);
