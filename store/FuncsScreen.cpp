#include "store/FuncsScreen.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "platform/DrawGrid.h"
#include "platform/MessageDlg.h"

namespace {

// --- unit state -----------------------------------------------------------------------------

int g_monitor = 0;       // index chosen by SelectMonitor
QString g_caption;       // default caption of ShowInfoMessage

// The wait box: the window now on screen, the nesting depth, and per level 1..9 the text and
// the window that level disabled (a guarded pointer: a window may be freed while it waits).
class WaitBox;
QPointer<QWidget> g_waitBox;
int g_waitLevel = 0;
std::array<QString, nk::kWaitMaxLevel + 1> g_waitTexts;
std::array<QPointer<QWidget>, nk::kWaitMaxLevel + 1> g_waitForms;
// The control that had the keys in each level's form before it was disabled: Qt takes the focus
// from a control whose window is disabled, where Windows gives it back when the window is enabled
// again; without it the grid of a viewer loses its keys after every wait.
std::array<QPointer<QWidget>, nk::kWaitMaxLevel + 1> g_waitFocus;

// The scratch surface text is measured on; it exists once an application exists.
QImage* ScratchImage() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  static QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  return &image;
}

QScreen* SelectedScreen() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return nullptr;
  if (g_monitor >= 0 && g_monitor < screens.size()) return screens[g_monitor];
  return QGuiApplication::primaryScreen();
}

long long DistanceSquared(const QRect& r, const QPoint& p) {
  const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

void ProcessPending() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// The box a long operation shows: bold text centred on a light grey ground. It cannot show the
// screen beneath it lightened as a screen overlay could, so it is plain grey.
class WaitBox : public QWidget {
 public:
  explicit WaitBox(const QString& text)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
        text_(text) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(nk::kWaitBoxWidth, nk::kWaitBoxHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    TCanvas c(this);
    c.Brush.Color = RGBColor(208, 208, 208) | 0x02000000;
    c.FillRect(TRect(0, 0, width(), height()));
    c.Brush.Style = bsClear;
    c.Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    c.Font.Size = 12;
    c.Font.Style = fsBold;
    c.Font.Color = clBlack;
    TRect r(0, 0, width(), height());
    c.DrawText(text_, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

 private:
  QString text_;
};

void RemoveWaitBox();

// While a wait box is on screen, a modal window that opens (a question, a dialog the work opens
// on its way) takes it away: the box would stand over the window the user must answer. The wait
// level stays, so HideWaitMessage still enables the form it disabled.
class ModalWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && w->isModal() && w != g_waitBox.data()) RemoveWaitBox();
    }
    return false;
  }
};

ModalWatch& TheModalWatch() {
  static ModalWatch watch;
  return watch;
}

void RemoveWaitBox() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(&TheModalWatch());
  if (g_waitBox) {
    g_waitBox->hide();
    delete g_waitBox.data();
  }
  g_waitBox = nullptr;
}

QPoint CentreOnScreen(QWidget* w) {
  return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace

// --- Monitors and geometry -------------------------------------------------------------------

void SelectMonitor(int X, int Y) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) {
    g_monitor = 0;
    return;
  }
  if (X < -9998) {
    const int i = static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen()));
    g_monitor = i < 0 ? 0 : i;
    return;
  }
  const QPoint p(X, Y);
  long long best = LLONG_MAX;
  for (int i = 0; i < screens.size(); ++i) {
    const long long d = DistanceSquared(screens[i]->geometry(), p);
    if (d < best) {
      best = d;
      g_monitor = i;
    }
  }
}

void GetWorkArea(TRect& Rect) {
  QScreen* s = SelectedScreen();
  Rect = s ? TRect::FromQRect(s->availableGeometry()) : TRect();
}

int WorkAreaWidth() {
  TRect r;
  GetWorkArea(r);
  return r.Width();
}

int WorkAreaHeight() {
  TRect r;
  GetWorkArea(r);
  return r.Height();
}

void ClientRectToScreen(QWidget* Control, const TRect& Rect, TRect& ScreenRect) {
  if (!Control) {
    ScreenRect = Rect;
    return;
  }
  const QPoint a = Control->mapToGlobal(QPoint(Rect.Left, Rect.Top));
  const QPoint b = Control->mapToGlobal(QPoint(Rect.Right, Rect.Bottom));
  ScreenRect = TRect(a.x(), a.y(), b.x(), b.y());
}

// --- Text measurement ------------------------------------------------------------------------

void MeasureText(const QString& FontName, int Size, TFontStyles Style, int& Width, int& Height,
                 const QString& Text) {
  QImage* scratch = ScratchImage();
  if (!scratch) return;
  const QFontMetrics fm(nk::MakeFont(FontName, Size, Style), scratch);
  Width = fm.horizontalAdvance(Text);
  Height = fm.height();
}

void GetDigitSize(int Size, int& Width, int& Height) {
  MeasureText(QStringLiteral("ＭＳ ゴシック"), Size, 0, Width, Height, QStringLiteral("9"));
}

int TextWidthIn(const QString& Text, const QString& FontName, int Size, TFontStyles Style) {
  int w = 0, h = 0;
  MeasureText(FontName, Size, Style, w, h, Text);
  return w;
}

int TextWidthOfFont(const QString& Text, const QFont& Font) {
  QImage* scratch = ScratchImage();
  if (!scratch) return 0;
  return QFontMetrics(Font, scratch).horizontalAdvance(Text);
}

int LevelIndent(QChar LevelChar, int CharWidth, int Mode) {
  const int code = LevelChar.unicode();
  if (LevelChar == QLatin1Char('1')) return Mode == 1 ? 2 : 3 * CharWidth;
  if (code >= '2' && code <= '9') return (2 * code - 97) * CharWidth;
  if (code >= 'A') return (2 * code - 111) * CharWidth;
  return 0;  // not a level character
}

// --- Drawing ---------------------------------------------------------------------------------

void DrawLine(TCanvas& Canvas, TColor Color, int Width, int X1, int Y1, int X2, int Y2) {
  Canvas.Pen.Color = Color;
  Canvas.Pen.Width = Width;
  Canvas.Pen.Style = psSolid;
  Canvas.MoveTo(X1, Y1);
  Canvas.LineTo(X2, Y2);
}

void DrawDottedHLine(TCanvas& Canvas, TColor Color, int Width, int X1, int X2, int Y) {
  const int w = std::max(1, Width);
  const QColor c = nk::ToQColor(Color);
  for (int x = std::min(X1, X2); x <= std::max(X1, X2); x += 2)
    Canvas.Painter().fillRect(x, Y - (w - 1) / 2, 1, w, c);
}

void DrawDottedVLine(TCanvas& Canvas, TColor Color, int Width, int X, int Y1, int Y2) {
  const int w = std::max(1, Width);
  const QColor c = nk::ToQColor(Color);
  for (int y = std::min(Y1, Y2); y <= std::max(Y1, Y2); y += 2)
    Canvas.Painter().fillRect(X - (w - 1) / 2, y, w, 1, c);
}

TColor ShiftColor(TColor Color, int8_t dR, int8_t dG, int8_t dB) {
  const TColor rgb = nk::ColorToRGB(Color);
  auto shift = [](int v, int d) { return std::clamp(v + d, 0, 255); };
  return RGBColor(shift(GetRValue(rgb), dR), shift(GetGValue(rgb), dG), shift(GetBValue(rgb), dB)) | 0x02000000;
}

void DrawGraphFrame(TCanvas& Canvas, TRect& Rect, TColor Color, int BandHeight) {
  if (BandHeight > 0) {
    const TBrush keep = Canvas.Brush;
    Canvas.Brush.Color = Color;
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(TRect(Rect.Left - 2, Rect.Top - BandHeight, Rect.Right, Rect.Top));
    Canvas.Brush = keep;
    Rect.Top -= BandHeight;
  }
  // Lines end one pixel past the last point drawn (LineTo leaves the end point out).
  DrawLine(Canvas, clSilver, 1, Rect.Left - 2, Rect.Top, Rect.Left - 2, Rect.Bottom + 1);
  DrawLine(Canvas, clBlack, 1, Rect.Right, Rect.Top, Rect.Right, Rect.Bottom + 1);
  DrawLine(Canvas, clBlack, 1, Rect.Left - 2, Rect.Bottom, Rect.Right + 1, Rect.Bottom);
  DrawLine(Canvas, clSilver, 1, Rect.Right + 1, Rect.Top, Rect.Right + 1, Rect.Bottom + 2);
  DrawLine(Canvas, clSilver, 1, Rect.Left - 2, Rect.Bottom + 1, Rect.Right + 2, Rect.Bottom + 1);
}

namespace {

// One-pixel 3-D frame around r: light on top and left, dark on bottom and right.
void Frame3D(TCanvas& c, const TRect& r, TColor light, TColor dark) {
  DrawLine(c, light, 1, r.Left, r.Bottom - 1, r.Left, r.Top);
  DrawLine(c, light, 1, r.Left, r.Top, r.Right - 1, r.Top);
  DrawLine(c, dark, 1, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
  DrawLine(c, dark, 1, r.Right - 1, r.Bottom - 1, r.Left - 1, r.Bottom - 1);
}

void PlusSign(TCanvas& c, int l, int t, TColor color, bool vertical) {
  DrawLine(c, color, 1, l + 2, t + 4, l + 7, t + 4);
  if (vertical) DrawLine(c, color, 1, l + 4, t + 2, l + 4, t + 7);
}

}  // namespace

// The mark is 10 x 10 pixels in all with its 3-D frame on its own edge, on every screen alike
// (the printed mark of a report page, DrawMarker, puts its frame outside a 10 x 10 box instead).
void DrawTreeMark(TCanvas& Canvas, int X, int Y, QChar Mark, TColor FillColor, TColor FrameColor) {
  const TBrush keep = Canvas.Brush;
  const int l = std::max(0, X - 15);
  const int t = Y - 5;
  const TRect box(l, t, l + 10, t + 10);
  const char m = static_cast<char>(Mark.unicode() < 128 ? Mark.unicode() : 0);
  switch (m) {
    case '*':
    case '+':
    case '-':
    case '/': {
      Canvas.Brush.Color = FillColor;
      Canvas.Brush.Style = bsSolid;
      Canvas.FillRect(box);
      const bool sunken = (m == '*' || m == '/');
      PlusSign(Canvas, l, t, sunken ? FrameColor : clWhite, m == '*' || m == '+');
      if (sunken) Frame3D(Canvas, box, FrameColor, clWhite);
      else Frame3D(Canvas, box, clWhite, FrameColor);
      break;
    }
    case '.':
      Canvas.Brush.Color = RGBColor(70, 70, 70) | 0x02000000;
      Canvas.Brush.Style = bsSolid;
      Canvas.FillRect(TRect(l + 2, t + 2, l + 8, t + 8));
      break;
    case 'N':
      PlusSign(Canvas, l, t, clMaroon, true);
      break;
    default:
      break;
  }
  Canvas.Brush = keep;
}

void DrawRoundFrame(TCanvas& Canvas, TColor CornerColor, TColor HighlightColor, TColor ShadowColor, int Width,
                    int Height) {
  const int r = Width - 1, b = Height - 1;  // last column and row of the box
  if (r < 6 || b < 6) return;
  // Corner triangles outside the cut: distance from the corner (x + y) below 3.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; i + j < 3; ++j) {
      Canvas.Pixel(i, j, CornerColor);
      Canvas.Pixel(r - i, j, CornerColor);
      Canvas.Pixel(i, b - j, CornerColor);
      Canvas.Pixel(r - i, b - j, CornerColor);
    }
  // Edges between the cuts, and the cuts themselves (x + y == 3 from each corner).
  DrawLine(Canvas, HighlightColor, 1, 3, 0, r - 3, 0);
  DrawLine(Canvas, HighlightColor, 1, 0, 3, 0, b - 3);
  DrawLine(Canvas, ShadowColor, 1, 3, b, r - 3, b);
  DrawLine(Canvas, ShadowColor, 1, r, 3, r, b - 3);
  for (int i = 0; i <= 3; ++i) {
    Canvas.Pixel(i, 3 - i, HighlightColor);
    Canvas.Pixel(r - i, 3 - i, ShadowColor);
    Canvas.Pixel(i, b - 3 + i, ShadowColor);
    Canvas.Pixel(r - i, b - 3 + i, ShadowColor);
  }
}

void MakeRoundPanel(QWidget* Panel, int R) {
  if (!Panel) return;
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, Panel->width(), Panel->height()), R, R);
  Panel->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

namespace {

void WaitMs(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

TSlideCover::TSlideCover(QWidget* Surface) : QWidget(Surface) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, Surface->width(), Surface->height());
  image_ = Surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image_.size() != Surface->size()) image_ = image_.scaled(Surface->size());
  show();
}

void TSlideCover::Scroll(const QRect& Area, int Dx, int Dy) {
  const QRect area = Area.intersected(image_.rect());
  const QRect target = area.translated(Dx, Dy).intersected(area);
  if (target.isEmpty()) return;
  const QImage part = image_.copy(target.translated(-Dx, -Dy));
  QPainter p(&image_);
  p.drawImage(target.topLeft(), part);
}

void TSlideCover::Fill(const TRect& Rect, TColor Color) {
  QPainter p(&image_);
  TCanvas c(&p);
  c.Brush.Style = bsSolid;
  c.Brush.Color = Color;
  c.FillRect(Rect);
}

void TSlideCover::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void AnimateRowScroll(QWidget* Grid, const TRect& RowRect, int Steps, bool Down, int SplitX, TColor GridColor) {
  if (!Grid || Steps <= 0 || RowRect.IsEmpty()) return;
  const int step = RowRect.Height() / Steps;
  const int top = RowRect.Top;
  // Both ways the area ends at the viewport's height: the grid's outer height, the end upward slides
  // once had, would put the filled bottom strip under the grid's frame and scroll bar.
  const int end = Grid->height();
  if (step <= 0 || top + step > end) return;

  // The wait between the steps lets any event run, even one that frees the grid (and the
  // cover with it): the guard notices that.
  QPointer<TSlideCover> cover = new TSlideCover(Grid);
  const int width = Grid->width();
  for (int i = 0; i < Steps; ++i) {
    cover->Scroll(QRect(0, top, width, end - top), 0, Down ? step : -step);
    const int stripTop = Down ? top : end - step;
    if (SplitX <= 0) {
      cover->Fill(TRect(0, stripTop, width, stripTop + step), GridColor);
    } else {
      cover->Fill(TRect(0, stripTop, SplitX - 4, stripTop + step), clSilver);
      cover->Fill(TRect(SplitX - 3, stripTop, SplitX - 2, stripTop + step), clSilver);
      cover->Fill(TRect(SplitX, stripTop, width, stripTop + step), clWindow);
    }
    cover->repaint();
    WaitMs(10);
    if (!cover) return;
  }
  delete cover.data();
}

void AnimateRowScroll(TDrawGrid* Grid, int Row, int Steps, bool Down, int SplitX) {
  if (!Grid || Row < 0 || Row >= Grid->RowCount()) return;
  const TRect cell = Grid->CellRect(Grid->FixedCols() > 0 ? 0 : Grid->LeftCol(), Row);
  if (cell.IsEmpty()) return;
  const TRect row(0, cell.Top, Grid->viewport()->width(), cell.Top + Grid->RowHeights(Row));
  AnimateRowScroll(Grid->viewport(), row, Steps, Down, SplitX, Grid->Color());
}

// --- Messages --------------------------------------------------------------------------------

void SetMessageCaption(const QString& Caption) { g_caption = Caption; }

int ShowInfoMessage(const QString& Text, const QString& Caption) {
  return MessageBoxCaption(Text, Caption.isEmpty() ? g_caption : Caption, mtInformation, mbOK);
}

void BoldCheckedRadio(QWidget* RadioGroup) {
  if (!RadioGroup) return;
  for (QRadioButton* b : RadioGroup->findChildren<QRadioButton*>()) {
    QFont f = b->font();
    f.setBold(b->isChecked());
    b->setFont(f);
  }
}

namespace {

// The box on screen, centred in the work area of the selected monitor.
void PutWaitBox(const QString& Text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  auto* box = new WaitBox(Text);
  TRect area;
  GetWorkArea(area);
  box->move(area.Left + (area.Width() - nk::kWaitBoxWidth) / 2, area.Top + (area.Height() - nk::kWaitBoxHeight) / 2);
  box->show();
  box->repaint();
  g_waitBox = box;
  QCoreApplication::instance()->installEventFilter(&TheModalWatch());
}

}  // namespace

void ShowWaitMessage(const QString& Text, QWidget* Form) {
  RemoveWaitBox();
  ++g_waitLevel;
  if (g_waitLevel > nk::kWaitMaxLevel) return;
  g_waitFocus[g_waitLevel] = Form ? Form->window()->focusWidget() : nullptr;
  if (Form) Form->setEnabled(false);
  ProcessPending();

  if (Form) {
    const QPoint c = CentreOnScreen(Form);
    SelectMonitor(c.x(), c.y());
  }
  PutWaitBox(Text);
  g_waitTexts[g_waitLevel] = Text;
  g_waitForms[g_waitLevel] = Form;
}

void HideWaitMessage() {
  RemoveWaitBox();
  if (g_waitLevel >= 1 && g_waitLevel <= nk::kWaitMaxLevel) {
    QWidget* form = g_waitForms[g_waitLevel];
    if (form && !form->isEnabled()) {
      bool heldBelow = false;
      for (int i = 1; i < g_waitLevel; ++i)
        if (g_waitForms[i] == form) heldBelow = true;
      if (!heldBelow) {
        ProcessPending();
        if (form) form->setEnabled(true);  // processing may have freed it
        // The keys back to the control that had them, unless another has taken them meanwhile.
        QWidget* focus = g_waitFocus[g_waitLevel];
        if (form && focus && focus->isVisible() && focus->isEnabled() && form->window()->focusWidget() == nullptr &&
            form->window()->isAncestorOf(focus))
          focus->setFocus(Qt::OtherFocusReason);
      }
    }
    g_waitForms[g_waitLevel] = nullptr;
    g_waitFocus[g_waitLevel] = nullptr;
    g_waitTexts[g_waitLevel].clear();
  }
  if (g_waitLevel > 0) --g_waitLevel;
}

namespace nk {

int SelectedMonitor() { return g_monitor; }

void RestoreWaitBox() {
  if (g_waitBox || g_waitLevel < 1 || g_waitLevel > kWaitMaxLevel) return;
  PutWaitBox(g_waitTexts[g_waitLevel]);
}

int WaitLevel() { return g_waitLevel; }
QWidget* WaitBoxWidget() { return g_waitBox.data(); }

}  // namespace nk
