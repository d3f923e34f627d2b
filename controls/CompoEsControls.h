#pragma once
// The small controls the windows are built from besides the typed edit field: panels, grids and
// paint boxes that report the mouse entering and leaving, a speed button with a centred text of
// its own, a clickable label drawn like a flat button, check boxes, radio buttons and radio
// groups on which Enter moves to the next control, the question-mark button that pops up a few
// lines of help, and TCrystalBmp, an overlay image laid over a surface and taken away again.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QStringList>
#include <QToolButton>

#include <vector>

#include "platform/DrawGrid.h"
#include "platform/Events.h"
#include "platform/Gdi.h"
#include "platform/PaintBox.h"

// ---------------------------------------------------------------------------------------------
// Controls that report the mouse entering and leaving (after their own handling).

class TPanelEs : public QFrame {
  Q_OBJECT
 public:
  explicit TPanelEs(QWidget* parent = nullptr);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  // OnMouseWheel receives the wheel steps (positive up); Handled stops the up/down events.
  std::function<void(QObject* Sender, TShiftState Shift, int WheelDelta, int X, int Y, bool& Handled)> OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TColor FColor = clBtnFace;
  int FWheelPending = 0;
};

class TGridEs : public TDrawGrid {
  Q_OBJECT
 public:
  explicit TGridEs(QWidget* parent = nullptr);
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void MouseEnter() override;
  void MouseLeave() override;
};

class TPaintBoxEs : public TPaintBox {
  Q_OBJECT
 public:
  using TPaintBox::TPaintBox;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void MouseEnter() override;
  void MouseLeave() override;
};

// ---------------------------------------------------------------------------------------------

// A flat tool button that draws SCaption centred over its frame and glyph (icon).
class TSpeedButtonEs : public QToolButton {
  Q_OBJECT
 public:
  explicit TSpeedButtonEs(QWidget* parent = nullptr);
  const QString& SCaption() const { return FSCaption; }
  void SetSCaption(const QString& value);
  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString FSCaption;
};

// A flat label that behaves like a button: raised frame while hovered, sunken while pressed.
class TBtnLabelEs : public TPaintBox {
  Q_OBJECT
 public:
  explicit TBtnLabelEs(QWidget* parent = nullptr);

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // The look being shown: with the hover frame, and pressed.
  bool HoverShown() const { return FHover; }
  bool ButtonHeld() const { return FBtnOn; }
  // Colour of the caption.
  TColor FontColor = clBlack;

 protected:
  // Extent of the caption in the label's font, which auto-size adds 4 pixels each way to.
  virtual TSize CaptionExtent() const;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;

 private:
  void AdjustBounds();
  void DrawCaption(TCanvas& canvas);

  bool FAutoSize = false;
  QString FCaption;
  TAlignment FAlignment = taLeftJustify;
  bool FBtnOn = false;  // a button is held down
  bool FHover = false;  // drawn with the hover frame
};

class TCheckBoxEs : public QCheckBox {
  Q_OBJECT
 public:
  explicit TCheckBoxEs(QWidget* parent = nullptr) : QCheckBox(parent) {}
  bool EnterKeyNextFocus = true;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TRadioButtonEs : public QRadioButton {
  Q_OBJECT
 public:
  explicit TRadioButtonEs(QWidget* parent = nullptr) : QRadioButton(parent) {}
  bool EnterKeyNextFocus = true;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A framed group of radio buttons, one per line of Items, in Columns columns.
class TRadioGroupEs : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroupEs(QWidget* parent = nullptr);

  const QStringList& Items() const { return FItems; }
  void SetItems(const QStringList& value);
  int Columns() const { return FColumns; }
  void SetColumns(int value);
  // A caption of one blank shows an unbroken frame (no title gap).
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);

  int ItemIndex() const;
  // A negative value checks the first button unless DeleteKeyNoIndex is set; then it clears
  // every button and raises OnClick.
  void SetItemIndex(int value);
  QRadioButton* Buttons(int index) const;

  TColor ActiveColor = 0;    // kept for the windows; the group does not use them
  TColor DeactiveColor = 0;
  bool EnterKeyNextFocus = true;
  bool DeleteKeyNoIndex = false;
  TNotifyEvent OnClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rebuild();

  QStringList FItems;
  int FColumns = 1;
  int FIndexAtPress = -2;  // the chosen item when a button was last pressed, -2 when none is
  QString FCaption;
  std::vector<QRadioButton*> FButtons;
};

// The 16 x 16 question-mark button; a click shows its HelpItems lines in a small pop-up below
// it until the next key or mouse press.
class TShortHelpBtn : public QToolButton {
  Q_OBJECT
 public:
  explicit TShortHelpBtn(QWidget* parent = nullptr);
  const QStringList& HelpItems() const { return FHelpItems; }
  void SetHelpItems(const QStringList& value) { FHelpItems = value; }
  TNotifyEvent OnClick;
  // The pop-up while it is shown (tests close it through this).
  QWidget* PopupWidget() const { return FPopup; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowHelp();

  QStringList FHelpItems;
  QWidget* FPopup = nullptr;
};

namespace nk {

// Bounds of an auto-sized TBtnLabelEs for a caption extent: 4 pixels added each way; the top
// stays, and the left edge, right edge or centre stays by alignment.
TRect BtnLabelAutoBounds(const TRect& bounds, int textWidth, int textHeight, TAlignment alignment);

// Screen rectangle of the help pop-up: W + 16 wide, lines * (H + 4) + 4 high, centred below the
// button, then kept inside the work area (left and top first, then right and bottom).
TRect HelpPopupRect(const TRect& buttonScreen, int textWidth, int textHeight, int lines, const TRect& workArea);

// The tiled edge of the check-list and edit grids: one sunken pixel around the cells (button
// shadow on top and left, white on bottom and right), taken from the grid's own area, so that
// the frames' sizes (the columns' widths or the rows' heights plus 2) hold the cells exactly.
void SetTileEdge(QFrame* grid);

}  // namespace nk

// ---------------------------------------------------------------------------------------------
// TCrystalBmp

// Raster operations of the overlay.
constexpr int SRCCOPY = 0x00CC0020;
constexpr int SRCAND = 0x008800C6;

// An overlay image: the caller draws into Image(), lays it over a surface with SaveDraw and later
// takes it away with Restore, which puts back exactly the pixels that were beneath. The surface
// is an image (a window's off-screen picture); this platform gives no access to the screen's own
// pixels, so a null surface draws nothing.
class TCrystalBmp {
 public:
  TCrystalBmp();

  QImage& Image() { return FImage; }
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  void SetSize(int width, int height);

  // Stores the mask colour and raster operation, sizes the work images and forgets the surface.
  void Init(TColor MaskColor, int CopyMode);
  void SaveDraw(int x, int y, QImage* Back);
  void Redraw();
  void Restore();
  void Clear() { SaveCanvas = nullptr; }

  // The composed image over a background (what Redraw lays down).
  QImage Compose(const QImage& background) const;

  int SaveX = 0;
  int SaveY = 0;

 private:
  QImage FImage;                 // the caller's image
  TColor FMaskColor = clWhite;   // SRCAND: lightening of the background; else: box colour
  int FCopyMode = SRCAND;        // SRCAND, or any other value for the framed box
  QImage Make_Bitmap;            // the composed image
  QImage Back_Bitmap;            // what lay beneath
  QImage* SaveCanvas = nullptr;  // the surface drawn on, null when nothing is shown
};
