#include "controls/CompoEsCombo.h"

#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "platform/Fonts.h"
#include "store/FuncsScreen.h"

namespace {

const TColor kBoxGrey = RGBColor(172, 172, 172) | 0x02000000;  // palette-relative grey
const QString kItemFont = QStringLiteral("ＭＳ ゴシック");

bool Unchoosable(const QString& item) { return item.startsWith(QLatin1Char(' ')); }

// One-pixel frame inside r: light on top and left, dark on bottom and right.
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

unsigned AlignFlags(TAlignment a) {
  switch (a) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

namespace nk {

int ComboButtonWidth(int height) { return static_cast<int>(std::nearbyint(height * 3 / 4.0)); }

TRect ComboPopupRect(const TRect& box, int width, int height, TDirection direction) {
  int left = (box.Left + box.Right - width) / 2;
  int top = box.Bottom;
  switch (direction) {
    case toUnder: break;
    case toOver: top = box.Top - height; break;
    case toRight:
      left = box.Right;
      top = (box.Top + box.Bottom - height) / 2;
      break;
    case toLeft:
      left = box.Left - width;
      top = (box.Top + box.Bottom - height) / 2;
      break;
  }
  return Bounds(left, top, width, height);
}

int ComboRowAt(int y, int rowHeight, int bevelWidth, int count) {
  int top = bevelWidth;
  for (int i = 0; i < count; ++i) {
    if (top + rowHeight >= y) return i;
    top += rowHeight;
  }
  return -1;
}

std::vector<std::vector<int>> ComboRevealSteps(int width, int stroke, TDirection direction) {
  std::vector<std::vector<int>> steps;
  if (stroke <= 0) return {{0}};
  if (direction == toUnder || direction == toOver) {
    const int n = (width / stroke) / 2;  // from the middle outward
    for (int k = 0; k <= n; ++k) steps.push_back({width / 2 + k * stroke, width / 2 - k * stroke});
    steps.push_back({width - stroke, 0});
  } else if (direction == toRight) {
    for (int k = 0; k <= width / stroke; ++k) steps.push_back({k * stroke});
    steps.push_back({width - stroke});
  } else {
    for (int k = 0; k <= width / stroke; ++k) steps.push_back({width - k * stroke});
    steps.push_back({0});
  }
  return steps;
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------
// The list window: a Qt pop-up (all mouse and keyboard input goes to it while it is open) run by
// a local event loop. It shows the screen that lay beneath, reveals the list strip by strip and
// then follows the pointer and the keys.

class ComboPopupForm : public QWidget {
 public:
  ComboPopupForm(TComboEs* owner, const TRect& prect)
      : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), FOwner(owner), FPRect(prect) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

  void Run() {
    FSteps = nk::ComboRevealSteps(width(), FOwner->Stroke, FOwner->Direction);
    FRevealed.assign(static_cast<size_t>(std::max(0, width())), FOwner->FScreenBmp.isNull());
    show();
    setFocus();
    QTimer timer;
    const bool pairs = FOwner->Direction == toUnder || FOwner->Direction == toOver;
    timer.setInterval(static_cast<int>(FOwner->Interval * (pairs ? 2 : 1)));
    QObject::connect(&timer, &QTimer::timeout, this, [&] {
      RevealStep();
      if (FStep >= FSteps.size()) timer.stop();
    });
    if (!FOwner->FScreenBmp.isNull()) {
      RevealStep();
      timer.start();
    }
    QEventLoop loop;
    FLoop = &loop;
    if (!FDone) loop.exec();
    FLoop = nullptr;
    hide();
  }

  void Close() {
    FDone = true;
    if (FLoop) FLoop->quit();
  }

  void RepaintRow(int row) {
    if (row >= 0) update(0, FOwner->BevelWidth + row * FOwner->FRowHeight, width(), FOwner->FRowHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!FOwner->FScreenBmp.isNull()) p.drawPixmap(0, 0, FOwner->FScreenBmp);
    // Revealed columns of the normal look.
    int x = 0;
    while (x < width()) {
      if (!FRevealed[static_cast<size_t>(x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < width() && FRevealed[static_cast<size_t>(end)]) ++end;
      p.drawImage(QRect(x, 0, end - x, height()), FOwner->FPopupBmp1, QRect(x, 0, end - x, height()));
      x = end;
    }
    const int row = FOwner->ItemIdx;
    if (row >= 0) {
      const int b = FOwner->BevelWidth;
      const QRect r(b, b + row * FOwner->FRowHeight, width() - 2 * b, FOwner->FRowHeight);
      p.drawImage(r, FOwner->FPopupBmp2, r);
    }
  }

  void keyPressEvent(QKeyEvent* event) override {
    const int count = static_cast<int>(FOwner->FMenuItems.size());
    const int row = FOwner->ItemIdx;
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (row < 0) Close();
        else if (!Unchoosable(FOwner->FMenuItems[row])) Choose(row);
        break;
      case Qt::Key_Escape: Close(); break;
      case Qt::Key_Up:
        if (row > 0) FOwner->Highlight(row - 1);
        break;
      case Qt::Key_Down:
        if (row < count - 1) FOwner->Highlight(row + 1);
        break;
      default: break;
    }
    event->accept();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    FOwner->FLastPointer = event->globalPosition().toPoint();
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) return;
    const int row = nk::ComboRowAt(p.y(), FOwner->FRowHeight, FOwner->BevelWidth,
                                   static_cast<int>(FOwner->FMenuItems.size()));
    if (row != FOwner->ItemIdx) FOwner->Highlight(row);
  }

  void mousePressEvent(QMouseEvent* event) override {
    FOwner->FLastPointer = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton && !rect().contains(event->position().toPoint())) Close();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    FOwner->FLastPointer = event->globalPosition().toPoint();
    if (event->button() != Qt::LeftButton) return;
    ++FReleases;
    const QPoint p = event->position().toPoint();
    const int row = FOwner->ItemIdx;
    if (rect().contains(p) && row >= 0) {
      if (!Unchoosable(FOwner->FMenuItems[row])) Choose(row);
      return;
    }
    // The release of the click that opened the list keeps it open.
    const QPoint screen = mapToGlobal(p);
    if (FReleases == 1 && FPRect.Contains(screen.x(), screen.y())) return;
    Close();
  }

  void hideEvent(QHideEvent* event) override {
    // Qt hides a pop-up itself on a press outside it or when the program loses the focus.
    QWidget::hideEvent(event);
    Close();
  }

 private:
  void Choose(int row) {
    FOwner->FChosen = row;
    Close();
  }

  void RevealStep() {
    if (FStep >= FSteps.size()) return;
    for (int x : FSteps[FStep]) {
      for (int i = std::max(0, x); i < std::min(width(), x + FOwner->Stroke); ++i) FRevealed[static_cast<size_t>(i)] = true;
    }
    ++FStep;
    if (FStep >= FSteps.size()) std::fill(FRevealed.begin(), FRevealed.end(), true);
    update();
  }

  TComboEs* FOwner;
  TRect FPRect;
  QEventLoop* FLoop = nullptr;
  bool FDone = false;
  int FReleases = 0;
  std::vector<std::vector<int>> FSteps;
  size_t FStep = 0;
  std::vector<bool> FRevealed;
};

// ---------------------------------------------------------------------------------------------

TComboEs::TComboEs(QWidget* parent) : TPaintBox(parent) {
  resize(64, 18);
  SetColor(clWindow);
}

TComboEs::~TComboEs() = default;

void TComboEs::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  repaint();
}

void TComboEs::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  update();
}

void TComboEs::SetItemIndex(int value) {
  if (value >= 0 && value < FMenuItems.size()) {
    FItemIndex = value;
    SetCaption(FMenuItems[value]);
  } else if (value == -1) {
    FItemIndex = -1;
    SetCaption(QString());
  }
}

void TComboEs::BtnOn() {
  FBtnOn = true;
  repaint();
}

void TComboEs::BtnOff() {
  FBtnOn = false;
  repaint();
}

QWidget* TComboEs::PopupWidget() const { return FPopupForm; }

void TComboEs::Paint() {
  TCanvas& c = *Canvas();
  const int w = width();
  const int h = height();
  const int b = nk::ComboButtonWidth(h);
  c.Brush.Color = Color();
  c.FillRect(TRect(0, 0, w, h));
  c.Brush.Color = kBoxGrey;
  c.FrameRect(TRect(0, 0, w, h));

  c.Font.Assign(font());
  c.Font.Color = isEnabled() ? clBlack : clGrayText;
  c.Brush.Style = bsClear;
  TRect text(0, 0, w - b - 1, h);
  if (FAlignment == taLeftJustify) text.Left += 4;
  if (FAlignment == taRightJustify) text.Right -= 4;
  c.DrawText(FCaption, text, AlignFlags(FAlignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  c.Brush.Style = bsSolid;

  const TRect button(w - b - 1, 1, w - 1, h - 1);
  c.Brush.Color = kBoxGrey;
  c.FillRect(button);
  const bool hover = FHoverLook && isEnabled();
  FHoverLook = false;
  if (hover) {
    Frame3D(c, TRect(1, 1, w - 1, h - 1), clBtnShadow, clBtnHighlight);
    if (FBtnOn) Frame3D(c, button, clBtnShadow, clBtnHighlight);
    else Frame3D(c, button, clBtnHighlight, clBtnShadow);
  } else {
    Frame3D(c, button, FBtnOn ? clBtnShadow : clBtnHighlight, clBtnHighlight);
  }

  const TColor mark = isEnabled() ? clWhite : clGrayText;
  c.Pen.Color = mark;
  c.Brush.Color = mark;
  const int cx = w - 2 - b / 2;
  const int cy = h / 2 - 2;
  c.Polygon({{cx - 3, cy}, {cx + 3, cy}, {cx, h / 2 + 1}});
  TPaintBox::Paint();
}

void TComboEs::MouseEnter() {
  if (FMouseIn) return;
  FMouseIn = true;
  FHoverLook = isEnabled();
  update();
}

void TComboEs::MouseLeave() {
  // Qt takes the pointer from the box while the list runs and gives it back after; only a real
  // move away counts (see MouseDown).
  if (FPopupForm) return;
  FMouseIn = false;
  FHoverLook = false;
  update();
}

void TComboEs::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TPaintBox::MouseDown(Button, Shift, X, Y);
  BtnOn();
  FLastPointer = mapToGlobal(QPoint(X, Y));
  Popup(TRect::FromQRect(QRect(mapToGlobal(QPoint(0, 0)), size())));
  // Where the pointer stands when the list has gone: over the box, the entry Qt repeats then is
  // no new one; elsewhere, the next entry draws the hover frames again.
  FMouseIn = rect().contains(mapFromGlobal(FLastPointer));
  FHoverLook = false;
  BtnOff();
}

void TComboEs::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void TComboEs::BuildPopup(ComboPopupForm& form, const TRect& PRect) {
  // The widest item gives the text extent; of equal widths the first counts.
  int tw = 0;
  int th = 0;
  for (const QString& item : FMenuItems) {
    int w = 0;
    int h = 0;
    MeasureText(kItemFont, FontSize, 0, w, h, item);
    if (w > tw || th == 0) {
      tw = w;
      th = h;
    }
  }
  if (th <= 0) MeasureText(kItemFont, FontSize, 0, tw, th, QStringLiteral("0"));
  FRowHeight = th + ItemSpace;
  const int count = static_cast<int>(FMenuItems.size());
  const int pw = std::max(width(), 2 * BevelWidth + 2 * BorderWidth + tw);
  const int ph = count * FRowHeight + 2 * BevelWidth;
  const TRect r = nk::ComboPopupRect(PRect, pw, ph, Direction);
  form.setGeometry(r.ToQRect());

  FScreenBmp = QPixmap();
  if (QScreen* screen = QGuiApplication::screenAt(QPoint(r.Left, r.Top))) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
      FScreenBmp = screen->grabWindow(0, r.Left, r.Top, pw, ph);
    }
  }

  FPopupBmp1 = QImage(pw, ph, QImage::Format_RGB32);
  FPopupBmp2 = QImage(pw, ph, QImage::Format_RGB32);
  const QFont itemFont = nk::MakeFont(kItemFont, FontSize);
  for (int look = 0; look < 2; ++look) {
    QImage& img = look == 0 ? FPopupBmp1 : FPopupBmp2;
    TCanvas c(&img);
    c.Brush.Color = look == 0 ? clBtnFace : clHighlight;
    c.FillRect(TRect(0, 0, pw, ph));
    for (int k = 0; k < BevelWidth; ++k) {
      const TRect edge(k, k, pw - k, ph - k);
      switch (BevelOuter) {
        case bvLowered: Frame3D(c, edge, clBtnShadow, clBtnHighlight); break;
        case bvRaised: Frame3D(c, edge, clBtnHighlight, clBtnShadow); break;
        default: Frame3D(c, edge, clBlack, clBlack); break;
      }
    }
    c.Font.Assign(itemFont);
    c.Brush.Style = bsClear;
    for (int i = 0; i < count; ++i) {
      const QString& item = FMenuItems[i];
      if (Unchoosable(item)) c.Font.Color = look == 0 ? clBtnHighlight : clGrayText;
      else c.Font.Color = look == 0 ? clBtnText : clHighlightText;
      TRect row(BevelWidth, BevelWidth + i * FRowHeight, pw - BevelWidth, BevelWidth + (i + 1) * FRowHeight);
      if (FAlignment == taLeftJustify) row.Left += 4;
      if (FAlignment == taRightJustify) row.Right -= 4;
      c.DrawText(item, row, AlignFlags(FAlignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
}

void TComboEs::Highlight(int row) {
  const int old = ItemIdx;
  ItemIdx = row;
  if (FPopupForm) {
    FPopupForm->RepaintRow(old);
    FPopupForm->RepaintRow(row);
  }
}

void TComboEs::Popup(const TRect& PRect) {
  if (FMenuItems.isEmpty() || FPopupForm) return;
  ComboPopupForm form(this, PRect);
  BuildPopup(form, PRect);
  ItemIdx = -1;
  FChosen = -1;
  FPopupForm = &form;
  form.Run();
  FPopupForm = nullptr;
  ItemIdx = -1;
  const int chosen = FChosen;
  if (chosen < 0) return;
  SetCaption(FMenuItems[chosen]);
  FItemIndex = chosen;
  if (OnSelected) OnSelected(this, chosen);
}
