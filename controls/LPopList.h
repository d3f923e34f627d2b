#pragma once
// The levelled pick list: the account and category tree as indented lines beside an edit field.
// Groups open and close (from the tree mark, the keyboard, or a click on groups that cannot be
// chosen), the list scrolls by arrow strips above and below it, the wheel or the keyboard, and a
// chosen line's index in the caller's list arrives through OnLPopupSelected after the window
// has hidden. Opening and closing groups writes the state back into the caller's list, so the
// tree opens the same way next time. Command lines (new account, transfer, trade) are drawn with
// small pictures and chosen like any line.
#include <QImage>
#include <QStringList>
#include <QTimer>

#include <vector>

#include "controls/PopList.h"
#include "platform/DrawGrid.h"

class TPaintBoxEs;

using TLPopupSelectEvent = std::function<void(QObject* Sener, int Index)>;

// Colours of every levelled pick list: the fill of the tree marks and the text of groups that
// cannot be chosen. Set by the colour scheme through SetLPopListColor.
extern TColor MarkColor;
extern TColor GroupTextColor;
void SetLPopListColor(TColor AMarkColor, TColor AGroupTextColor);

namespace nk {

constexpr int kLPopIndentUnit = 7;    // pixels per level of indent
constexpr int kLPopStripHeight = 25;  // designed height of a scroll strip, used to count rows
constexpr int kLPopAccountExtra = 60; // room kept right of the widest account name
constexpr int kLPopScrollInterval = 20;  // milliseconds between rows while a strip is held

// Rows of the levelled pick list that fit into a work area that high (strips at their
// designed height).
constexpr int LPopListFitRows(int workAreaHeight) {
  return (workAreaHeight - 2 * kLPopStripHeight - 4) / kPickRowHeight;
}

// The command lines and how they show.
enum class LPopCommand { None, NewAccount, NewOther, Transfer, Trade };
LPopCommand LPopCommandOf(const QString& text);
// The level a line is drawn and measured at: the two new-account commands at level '1' count
// as level '2'.
QChar LPopDrawLevel(const QString& line);
// A command text split into its left part and the right-aligned rest (empty for other lines).
void SplitLPopText(const QString& text, QString& left, QString& right);

// The 16 x 16 pictures of the commands: 1 transfer, 2 trade, 9 new (white is transparent).
QImage PopupMark(int which);

}  // namespace nk

class TLPopListForm : public nk::PickListWindow {
  Q_OBJECT

 public:
  explicit TLPopListForm(QWidget* parent = nullptr);
  ~TLPopListForm() override;

  TDrawGrid* Grid = nullptr;
  TPaintBoxEs* PaintBox1 = nullptr;  // upper scroll strip
  TPaintBoxEs* PaintBox2 = nullptr;  // lower scroll strip

  TPoint CurrentPos;             // pointer position at the last enter or leave of a strip
  int CurrentRow = -1;           // highlighted row; -1 on the upper strip, row count on the lower
  int MouseDownRow = -1;         // row whose tree mark is pressed
  std::vector<int> IndexList;    // grid row -> line of BaseList
  QStringList* BaseList = nullptr;  // the caller's lines; group states are written back
  QChar NotSelectLevel = u'9';   // groups up to this level are folders only
  TLPopupSelectEvent OnLPopupSelected;
  QImage Bitmap1, Bitmap2, Bitmap9;

  // Lays the list out (the show handler; public for tests).
  void FormShow();
  // Rebuilds IndexList and the grid's rows from the group states.
  void ResetRows();
  // Opens or closes the group on grid row `row`, with the row-slide effect.
  void ToggleRow(int row);
  int RowCount() const { return static_cast<int>(IndexList.size()); }

  void GridKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void GridKeyPress(QObject* Sender, QChar& Key);
  void GridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void GridMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseWheelDown(QObject* Sender, TShiftState Shift, int X, int Y, bool& Handled);
  void GridMouseWheelUp(QObject* Sender, TShiftState Shift, int X, int Y, bool& Handled);
  void GridTopLeftChanged(QObject* Sender);
  // Strip handlers; Sender is PaintBox1 or PaintBox2.
  void PaintBoxMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseEnter(QObject* Sender);
  void PaintBoxMouseLeave(QObject* Sender);
  // One step of a held strip; false when the list cannot scroll further that way.
  bool StripScrollStep();

 private:
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void PaintBoxPaint(QObject* Sender);
  void Choose(int row);
  void MoveHighlight(int row);
  void RepaintStrips();
  bool StripsShown() const;
  bool CanScrollUp() const;
  bool CanScrollDown() const;
  QString LineOfRow(int row) const;

  QTimer FScrollTimer;     // runs while a strip is held
  bool FToggling = false;  // a group's rows are sliding: input waits
  int FScrollDir = 0;      // -1 up, 1 down while a strip is held
};

// Opens the levelled pick list beside PopupEdit (or RBControl) for the lines of *BaseList,
// which must outlive the list; CurrentRow is the index of the line to highlight (its groups are
// opened). Returns 2 at once in every case; an empty list shows nothing.
int ExecuteLPopList(TEditEs* PopupEdit, QStringList* BaseList, int CurrentRow, TLPopupSelectEvent OnLPopupSelected,
                    QWidget* RBControl, QChar NotSelectLevel);
