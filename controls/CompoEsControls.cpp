#include "controls/CompoEsControls.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>

#include "platform/Fonts.h"
#include "store/FuncsScreen.h"

namespace {

constexpr int kWheelNotch = 120;
constexpr int kCaptionMargin = 4;  // caption inset of left and right alignment
const TColor kFrameLight = RGBColor(255, 255, 255);
const TColor kFrameDark = RGBColor(128, 128, 128);

// A typed Enter: Ctrl+Enter types a line feed and Alt+Enter types nothing, so neither counts.
bool IsEnter(const QKeyEvent* e) {
  return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

unsigned AlignFlags(TAlignment a) {
  switch (a) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

// One-pixel 3-D frame just inside r: light on top and left, dark on bottom and right.
void Frame3D(TCanvas& c, const TRect& r, TColor light, TColor dark) {
  c.Pen.Width = 1;
  c.Pen.Color = light;
  c.MoveTo(r.Left, r.Bottom - 1);
  c.LineTo(r.Left, r.Top);
  c.LineTo(r.Right - 1, r.Top);
  c.Pen.Color = dark;
  c.LineTo(r.Right - 1, r.Bottom - 1);
  c.LineTo(r.Left - 1, r.Bottom - 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Enter and leave

TPanelEs::TPanelEs(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
}

void TPanelEs::SetColor(TColor value) {
  FColor = value;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, nk::ToQColor(value));
  setPalette(pal);
}

void TPanelEs::enterEvent(QEnterEvent* event) {
  QFrame::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TPanelEs::leaveEvent(QEvent* event) {
  QFrame::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TPanelEs::wheelEvent(QWheelEvent* event) {
  FWheelPending += event->angleDelta().y();
  const TShiftState shift = nk::ShiftStateOf(event->modifiers(), event->buttons());
  const QPoint p = event->position().toPoint();
  bool any = false;
  while (FWheelPending <= -kWheelNotch || FWheelPending >= kWheelNotch) {
    const bool down = FWheelPending < 0;
    FWheelPending += down ? kWheelNotch : -kWheelNotch;
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, down ? -kWheelNotch : kWheelNotch, p.x(), p.y(), handled);
    if (!handled) {
      if (down && OnMouseWheelDown) OnMouseWheelDown(this, shift, p.x(), p.y(), handled);
      if (!down && OnMouseWheelUp) OnMouseWheelUp(this, shift, p.x(), p.y(), handled);
    }
    any = any || handled;
  }
  if (any) event->accept();
  else event->ignore();
}

TGridEs::TGridEs(QWidget* parent) : TDrawGrid(parent) { SetDrawingStyle(gdsGradient); }

void TGridEs::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TGridEs::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TPaintBoxEs::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TPaintBoxEs::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

// ---------------------------------------------------------------------------------------------
// TSpeedButtonEs

TSpeedButtonEs::TSpeedButtonEs(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick(this);
  });
}

void TSpeedButtonEs::SetSCaption(const QString& value) {
  if (value == FSCaption) return;
  FSCaption = value;
  update();
}

void TSpeedButtonEs::paintEvent(QPaintEvent* event) {
  setText(QString());
  QToolButton::paintEvent(event);
  if (!isVisible() || FSCaption.isEmpty()) return;
  TCanvas c(this);
  c.Font.Assign(font());
  // The caption takes the button's own text colour (black unless its window gives another).
  c.Font.Color = isEnabled() ? nk::FromQColor(palette().color(QPalette::Active, QPalette::ButtonText)) : clGrayText;
  c.Brush.Style = bsClear;
  TRect r(1, 1, width(), height());
  c.DrawText(FSCaption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------
// TBtnLabelEs

namespace nk {

TRect BtnLabelAutoBounds(const TRect& bounds, int textWidth, int textHeight, TAlignment alignment) {
  const int w = textWidth + 4;
  const int h = textHeight + 4;
  int left = bounds.Left;
  if (alignment == taRightJustify) left = bounds.Right - w;
  if (alignment == taCenter) left = (bounds.Left + bounds.Right - w) / 2;  // C++ division truncates toward zero
  return Bounds(left, bounds.Top, w, h);
}

}  // namespace nk

TBtnLabelEs::TBtnLabelEs(QWidget* parent) : TPaintBox(parent) { resize(64, 18); }

void TBtnLabelEs::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (FAutoSize) AdjustBounds();
  update();
}

void TBtnLabelEs::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  if (FAutoSize) AdjustBounds();
  update();
}

void TBtnLabelEs::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  update();
}

TSize TBtnLabelEs::CaptionExtent() const {
  TSize size;
  MeasureText(font().family(), nk::PointSizeOf(font()), nk::StyleOf(font()), size.cx, size.cy, FCaption);
  return size;
}

void TBtnLabelEs::AdjustBounds() {
  const TSize size = CaptionExtent();
  const TRect r = nk::BtnLabelAutoBounds(TRect::FromQRect(geometry()), size.cx, size.cy, FAlignment);
  setGeometry(r.ToQRect());
}

void TBtnLabelEs::DrawCaption(TCanvas& c) {
  c.FillRect(TRect(0, 0, width(), height()));
  c.Brush.Style = bsClear;
  c.Font.Color = FontColor;
  TRect r(0, 0, width(), height());
  if (FAlignment == taLeftJustify) r.Left += kCaptionMargin;
  if (FAlignment == taRightJustify) r.Right -= kCaptionMargin;
  c.DrawText(FCaption, r, AlignFlags(FAlignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  c.Brush.Style = bsSolid;
}

// The hover look: the parent's colour shifted toward green, framed raised, or sunken while a
// button is held. Without it the label is the parent's colour and no frame shows.
void TBtnLabelEs::Paint() {
  TCanvas& c = *Canvas();
  const TColor parent = nk::BackgroundColorOf(parentWidget());
  c.Brush.Color = FHover ? ShiftColor(parent, -16, 0, -16) : parent;
  DrawCaption(c);
  if (FHover) {
    const TRect all(0, 0, width(), height());
    if (FBtnOn) Frame3D(c, all, kFrameDark, kFrameLight);
    else Frame3D(c, all, kFrameLight, kFrameDark);
  }
  TPaintBox::Paint();
}

void TBtnLabelEs::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FBtnOn = true;
  FHover = true;
  update();
  TPaintBox::MouseDown(Button, Shift, X, Y);
}

void TBtnLabelEs::MouseMove(TShiftState Shift, int X, int Y) {
  const bool inside = X >= 0 && Y >= 0 && X < width() && Y < height();
  if (inside != FHover) {
    FHover = inside;
    update();
  }
  TPaintBox::MouseMove(Shift, X, Y);
}

// Released: drawn without frame at once, though the pointer may still be over it; the next
// move draws the hover look again.
void TBtnLabelEs::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FBtnOn = false;
  FHover = false;
  update();
  TPaintBox::MouseUp(Button, Shift, X, Y);
}

void TBtnLabelEs::MouseLeave() {
  FHover = false;
  update();
}

// ---------------------------------------------------------------------------------------------
// Check boxes, radio buttons and radio groups

void TCheckBoxEs::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event) && EnterKeyNextFocus) {
    focusNextChild();
    event->accept();
    return;
  }
  QCheckBox::keyPressEvent(event);
}

void TRadioButtonEs::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event) && EnterKeyNextFocus) {
    focusNextChild();
    event->accept();
    return;
  }
  QRadioButton::keyPressEvent(event);
}

namespace {
// Inner margins of a radio group's frame (pixels): beside the buttons, and above and below them
// (below the title when the group has one).
constexpr int kRadioGroupSideMargin = 8;
constexpr int kRadioGroupEdgeMargin = 2;
}  // namespace

TRadioGroupEs::TRadioGroupEs(QWidget* parent) : QGroupBox(parent) {
  // The buttons share the height inside the frame evenly, as the windows' fixed heights expect:
  // the style's roomy layout margins would cut them off in a group one row high.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(kRadioGroupSideMargin, kRadioGroupEdgeMargin, kRadioGroupSideMargin, kRadioGroupEdgeMargin);
  grid->setSpacing(0);
}

void TRadioGroupEs::SetItems(const QStringList& value) {
  FItems = value;
  Rebuild();
}

void TRadioGroupEs::SetColumns(int value) {
  FColumns = std::max(1, value);
  Rebuild();
}

void TRadioGroupEs::SetCaption(const QString& value) {
  FCaption = value;
  // A lone blank would leave a gap in the top line; the group shows a closed frame instead.
  setTitle(value == QLatin1String(" ") ? QString() : value);
}

void TRadioGroupEs::Rebuild() {
  // The buttons are kept and take the new captions in place: the items may change while one of
  // them is in the middle of its own event (a click whose focus change makes a window refill the
  // group), and a button deleted there would be used after its death. Surplus buttons go only
  // after the event.
  const int old = ItemIndex();
  auto* grid = static_cast<QGridLayout*>(layout());
  const int n = static_cast<int>(FItems.size());
  while (static_cast<int>(FButtons.size()) > n) {
    QRadioButton* b = FButtons.back();
    FButtons.pop_back();
    grid->removeWidget(b);
    disconnect(b, nullptr, this, nullptr);
    b->removeEventFilter(this);
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->hide();
    b->deleteLater();
  }
  for (QRadioButton* b : FButtons) grid->removeWidget(b);
  const int perColumn = (n + FColumns - 1) / FColumns;
  for (int i = 0; i < n; ++i) {
    if (i == static_cast<int>(FButtons.size())) {
      auto* b = new QRadioButton(this);
      b->installEventFilter(this);
      connect(b, &QRadioButton::clicked, this, [this] {
        // A click on the item already chosen changes nothing and tells nobody.
        const bool same = FIndexAtPress >= 0 && FIndexAtPress == ItemIndex();
        FIndexAtPress = -2;
        if (!same && OnClick) OnClick(this);
      });
      FButtons.push_back(b);
    }
    QRadioButton* b = FButtons[static_cast<size_t>(i)];
    b->setText(FItems[i]);
    grid->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
  }
  // The buttons take the group's place in tab order, whenever the items are set: after the
  // nearest control before the group that takes the focus.
  QWidget* prev = previousInFocusChain();
  while (prev && prev != this && !(prev->focusPolicy() & Qt::TabFocus)) prev = prev->previousInFocusChain();
  if (prev && prev != this && !isAncestorOf(prev)) {
    for (QRadioButton* b : FButtons) {
      QWidget::setTabOrder(prev, b);
      prev = b;
    }
  }
  if (old >= 0 && old < n) FButtons[static_cast<size_t>(old)]->setChecked(true);
}

QRadioButton* TRadioGroupEs::Buttons(int index) const {
  return index >= 0 && index < static_cast<int>(FButtons.size()) ? FButtons[static_cast<size_t>(index)] : nullptr;
}

int TRadioGroupEs::ItemIndex() const {
  for (size_t i = 0; i < FButtons.size(); ++i) {
    if (FButtons[i]->isChecked()) return static_cast<int>(i);
  }
  return -1;
}

void TRadioGroupEs::SetItemIndex(int value) {
  if (FButtons.empty()) return;
  if (value < 0 && DeleteKeyNoIndex) {
    // Exclusive buttons cannot all be off; the exclusivity is lifted while they are cleared.
    for (QRadioButton* b : FButtons) {
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    }
    if (OnClick) OnClick(this);
    return;
  }
  value = std::clamp(value, 0, static_cast<int>(FButtons.size()) - 1);
  if (value == ItemIndex()) return;
  FButtons[static_cast<size_t>(value)]->setChecked(true);
  if (OnClick) OnClick(this);
}

bool TRadioGroupEs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) FIndexAtPress = ItemIndex();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) FIndexAtPress = ItemIndex();
    if (IsEnter(key) && EnterKeyNextFocus) {
      focusNextChild();
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      if (DeleteKeyNoIndex) SetItemIndex(-1);
      return true;  // swallowed in every case
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TShortHelpBtn

namespace nk {

TRect HelpPopupRect(const TRect& button, int textWidth, int textHeight, int lines, const TRect& area) {
  const int w = textWidth + 16;
  const int h = lines * (textHeight + 4) + 4;
  int x = button.Left + (button.Width() - w) / 2;
  int y = button.Top + button.Height();
  if (x + w > area.Right) x = area.Right - w;
  if (y + h > area.Bottom) y = area.Bottom - h;
  // Its top-left corner stays inside the work area even when the balloon is larger than it.
  x = std::max(x, area.Left);
  y = std::max(y, area.Top);
  return Bounds(x, y, w, h);
}

}  // namespace nk

namespace {

// The help lines, shown until the next key or mouse press anywhere (which it consumes).
class HelpPopup : public QWidget {
 public:
  HelpPopup(QWidget* owner, const QStringList& lines, const QFont& font, int lineHeight)
      : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), FLines(lines), FFont(font), FLineHeight(lineHeight) {
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  void Run() {
    show();
    QEventLoop loop;
    FLoop = &loop;
    if (isVisible()) loop.exec();
    FLoop = nullptr;
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    TCanvas c(this);
    c.Pen.Color = clBlack;
    c.Brush.Color = clBtnHighlight;
    c.Rectangle(0, 0, width(), height());
    c.Font.Assign(FFont);
    c.Font.Color = clBlack;
    c.Brush.Style = bsClear;
    for (int i = 0; i < FLines.size(); ++i) {
      TRect r(8, i * (FLineHeight + 4) + 2, width() - 8, (i + 1) * (FLineHeight + 4) + 2);
      c.DrawText(FLines[i], r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) close();
  }
  void keyPressEvent(QKeyEvent*) override { close(); }
  void hideEvent(QHideEvent* e) override {
    QWidget::hideEvent(e);
    if (FLoop) FLoop->quit();
  }

 private:
  QStringList FLines;
  QFont FFont;
  int FLineHeight;
  QEventLoop* FLoop = nullptr;
};

}  // namespace

TShortHelpBtn::TShortHelpBtn(QWidget* parent) : QToolButton(parent) {
  resize(16, 16);
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 10));
  connect(this, &QToolButton::clicked, this, [this] {
    ShowHelp();
    if (OnClick) OnClick(this);
  });
}

void TShortHelpBtn::paintEvent(QPaintEvent* event) {
  setText(QString());
  QToolButton::paintEvent(event);
  TCanvas c(this);
  c.Font.Assign(font());
  // The question mark is grey, as every window's help buttons are made.
  c.Font.Color = isEnabled() ? clGray : clGrayText;
  c.Brush.Style = bsClear;
  TRect r(1, 1, width(), height());
  c.DrawText(QString::fromUtf16(u"？"), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TShortHelpBtn::ShowHelp() {
  if (FHelpItems.isEmpty() || FPopup) return;
  const QFont popupFont = nk::MakeFont(font().family(), 9, nk::StyleOf(font()));
  int textW = 0;
  int textH = 0;
  for (const QString& line : FHelpItems) {
    int w = 0;
    int h = 0;
    MeasureText(popupFont.family(), 9, nk::StyleOf(popupFont), w, h, line);
    if (w > textW) {  // of equal widths the first counts
      textW = w;
      textH = h;
    }
  }
  if (textH == 0) MeasureText(popupFont.family(), 9, nk::StyleOf(popupFont), textW, textH, FHelpItems.first());
  const TRect button = TRect::FromQRect(QRect(mapToGlobal(QPoint(0, 0)), size()));
  SelectMonitor((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  TRect area;
  GetWorkArea(area);
  const TRect r = nk::HelpPopupRect(button, textW, textH, static_cast<int>(FHelpItems.size()), area);
  HelpPopup popup(this, FHelpItems, popupFont, textH);
  popup.setGeometry(r.ToQRect());
  FPopup = &popup;
  popup.Run();
  FPopup = nullptr;
}

// ---------------------------------------------------------------------------------------------
// TCrystalBmp

TCrystalBmp::TCrystalBmp() = default;

void TCrystalBmp::SetSize(int width, int height) {
  FImage = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
  FImage.fill(Qt::white);
}

void TCrystalBmp::Init(TColor MaskColor, int CopyMode) {
  FMaskColor = MaskColor;
  FCopyMode = CopyMode;
  Make_Bitmap = QImage(FImage.size(), QImage::Format_RGB32);
  Back_Bitmap = QImage(FImage.size(), QImage::Format_RGB32);
  SaveCanvas = nullptr;
}

void TCrystalBmp::SaveDraw(int x, int y, QImage* Back) {
  if (!Back) return;
  Back_Bitmap = Back->copy(x, y, Width(), Height()).convertToFormat(QImage::Format_RGB32);
  SaveCanvas = Back;
  SaveX = x;
  SaveY = y;
  Redraw();
}

void TCrystalBmp::Redraw() {
  if (!SaveCanvas) return;
  Make_Bitmap = Compose(Back_Bitmap);
  QPainter p(SaveCanvas);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(SaveX, SaveY, Make_Bitmap);
}

void TCrystalBmp::Restore() {
  if (!SaveCanvas) return;
  {
    QPainter p(SaveCanvas);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(SaveX, SaveY, Back_Bitmap);
  }
  SaveCanvas = nullptr;
}

QImage TCrystalBmp::Compose(const QImage& background) const {
  QImage make(FImage.size(), QImage::Format_RGB32);
  const QColor mask = nk::ToQColor(FMaskColor);
  if (FCopyMode == SRCAND) {
    // White AND the background is the background; a mask other than white lightens it.
    make = background.convertToFormat(QImage::Format_RGB32).copy(0, 0, FImage.width(), FImage.height());
    if (nk::ColorToRGB(FMaskColor) != clWhite) {
      auto lighten = [](int p, int m) { return std::clamp(255 - ((255 - p) * m) / 255, 0, 255); };
      for (int y = 0; y < make.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(make.scanLine(y));
        for (int x = 0; x < make.width(); ++x) {
          const QRgb px = line[x];
          line[x] = qRgb(lighten(qRed(px), mask.red()), lighten(qGreen(px), mask.green()),
                         lighten(qBlue(px), mask.blue()));
        }
      }
    }
  } else {
    make.fill(mask);
    TCanvas c(&make);
    Frame3D(c, TRect(0, 0, make.width(), make.height()), clWhite, clBlack);
  }
  const QImage image = FImage.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < make.height(); ++y) {
    auto* dst = reinterpret_cast<QRgb*>(make.scanLine(y));
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < make.width(); ++x) dst[x] = (dst[x] & src[x]) | 0xFF000000u;
  }
  return make;
}

namespace nk {

// One sunken pixel a side, not the two etched pixels a tile edge has by default: the frames are
// sized for two pixels in all (columns + 2, rows x 20 + 2), so two a side would cut the last row
// and column and page the list a row early.
void SetTileEdge(QFrame* grid) {
  grid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  grid->setLineWidth(1);
  QPalette pal = grid->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(g, QPalette::Dark, ToQColor(clBtnShadow));
    pal.setColor(g, QPalette::Light, ToQColor(clBtnHighlight));
  }
  grid->setPalette(pal);
}

}  // namespace nk
