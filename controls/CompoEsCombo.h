#pragma once
// TComboEs: the flat choice box of the toolbars and viewers. It shows the current choice with a
// small drop button and opens its list as a pop-up of its own: drawn off-screen, revealed strip by
// strip, and run with all input of the program until a choice is made or the list is dismissed.
// The choice is reported through OnSelected. Items whose text begins with a blank are shown greyed
// and cannot be chosen (the windows use them as headings).
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/PaintBox.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TDirection { toUnder, toOver, toRight, toLeft };

using TComboEsSelectEvent = std::function<void(QObject* Sender, int Index)>;

namespace nk {

// Geometry of the box and its pop-up, as pure functions.
// Width of the drop button: three quarters of the height, halves rounded to even.
int ComboButtonWidth(int height);
// The pop-up's screen rectangle for the box's screen rectangle (no clamping to the screen).
TRect ComboPopupRect(const TRect& box, int width, int height, TDirection direction);
// Row under a pointer `y` pixels below the pop-up's top: the first row whose bottom edge is not
// above it (the top bevel counts as row 0); -1 below the last row.
int ComboRowAt(int y, int rowHeight, int bevelWidth, int count);
// Strip positions revealed at each animation step (the last step completes the list).
std::vector<std::vector<int>> ComboRevealSteps(int width, int stroke, TDirection direction);

}  // namespace nk

class ComboPopupForm;

class TComboEs : public TPaintBox {
  Q_OBJECT

 public:
  explicit TComboEs(QWidget* parent = nullptr);
  ~TComboEs() override;

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TBevelCut BevelOuter = bvRaised;
  int BevelWidth = 2;
  int BorderWidth = 1;             // extra room counted twice in the pop-up's width
  TAlignment PopAlignment = taCenter;  // kept with the control; the pop-up aligns by Alignment
  int FontSize = 10;               // point size of the pop-up items
  int ItemSpace = 2;               // pixels added to the text height to make a row
  int Stroke = 10;                 // width of one animation strip
  unsigned Interval = 10;          // milliseconds between animation steps
  TDirection Direction = toUnder;

  const QStringList& MenuItems() const { return FMenuItems; }
  void SetMenuItems(const QStringList& value) { FMenuItems = value; }
  int ItemIndex() const { return FItemIndex; }
  // 0 .. count - 1 chooses that item (and its caption), -1 empties the caption; other values
  // are ignored.
  void SetItemIndex(int value);

  TComboEsSelectEvent OnSelected;

  void BtnOn();
  void BtnOff();
  bool ButtonPressed() const { return FBtnOn; }
  // Opens the list for the screen rectangle PRect and returns when it has closed.
  void Popup(const TRect& PRect);
  // The list while it is open (tests drive it through this).
  QWidget* PopupWidget() const;
  // Row highlighted in the open list, -1 none.
  int HighlightedItem() const { return ItemIdx; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // The right press opens the list like any other; the context menu that follows the press on
  // this platform is the box's, and nothing behind it shows one.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  friend class ComboPopupForm;
  void BuildPopup(ComboPopupForm& form, const TRect& PRect);
  void Highlight(int row);

  QString FCaption;
  TAlignment FAlignment = taLeftJustify;
  bool FBtnOn = false;
  // The hover frames are drawn once, by the paint that follows the pointer's entry; every later
  // paint (the press, the closing list, a new caption) draws the plain box.
  bool FHoverLook = false;
  bool FMouseIn = false;  // the pointer is over the box
  QPoint FLastPointer;    // the pointer's last screen position seen while the list ran
  QStringList FMenuItems;
  int FItemIndex = 0;
  ComboPopupForm* FPopupForm = nullptr;  // the list while it is open
  QPixmap FScreenBmp;                    // the screen under the list (empty when unavailable)
  QImage FPopupBmp1;                     // the list in its normal look
  QImage FPopupBmp2;                     // the list with every row highlighted
  int ItemIdx = -1;                      // highlighted row, -1 none
  int FRowHeight = 0;
  int FChosen = -1;                      // item chosen in the list being run
};
