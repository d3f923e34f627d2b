#include "controls/CompoEsCalc.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>

#include <cmath>
#include <cstdio>

#include "controls/AmountFit.h"
#include "controls/EditEs.h"
#include "platform/Color.h"
#include "platform/Gdi.h"
#include "store/Funcs.h"

namespace nk {

namespace {

// Window geometry (pixels at 96 dpi). The title bar of the plain calculator adds kTitleHeight
// to every top coordinate below it.
constexpr int kFormWidth = 121;
constexpr int kFormHeight = 185;
constexpr int kTitleHeight = 22;
constexpr int kKeySize = 25;
constexpr int kKeyPitch = 24;
constexpr int kKeyLeft = 12;
constexpr int kKeyTop = 32;
constexpr int kMenuLeft = 16;
constexpr int kMenuTop = 29;
constexpr int kMenuWidth = 89;
constexpr int kMenuHeight = 24;
constexpr int kCloseCode = -1;

const QString kMenuCaptions[3] = {"切り取り", "コピー", "貼り付け"};

// Removes trailing zeros after a point, then a point left last.
void TrimDecimal(QString& text) {
  if (!text.contains('.')) return;
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
}

// The value of a display or field text, read whole: its separators aside, as the number reading
// takes twenty characters and a long figure's separators would leave its end unread.
long double ValueOf(const QString& text) { return ParseShownAmount(text); }

// A TBevel-like etched frame.
void DrawEtchedFrame(TCanvas& c, const TRect& r) {
  c.Brush.Style = bsClear;
  c.Pen.Color = clBtnShadow;
  c.Rectangle(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
  c.Pen.Color = clBtnHighlight;
  c.Rectangle(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
}

// A sunken frame one pixel wide around r.
void DrawLoweredFrame(TCanvas& c, const TRect& r) {
  c.Pen.Color = clBtnShadow;
  c.MoveTo(r.Left, r.Bottom - 1);
  c.LineTo(r.Left, r.Top);
  c.LineTo(r.Right - 1, r.Top);
  c.Pen.Color = clBtnHighlight;
  c.MoveTo(r.Right - 1, r.Top);
  c.LineTo(r.Right - 1, r.Bottom - 1);
  c.LineTo(r.Left - 1, r.Bottom - 1);
}

}  // namespace

// ---- CalcEngine --------------------------------------------------------------------------

QString CalcEngine::FormatDisplay(long double x) {
  if (x == 0) return QString();
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.10Lf", x);
  QString text = QString::fromLatin1(buffer).trimmed();
  TrimDecimal(text);
  const int sign = text.startsWith('-') ? 1 : 0;
  int point = text.indexOf('.');
  if (point < 0) point = text.size();
  for (int p = point - 3; p > sign; p -= 3) text.insert(p, ',');
  return text;
}

int CalcEngine::KeyOfChar(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  switch (u) {
    case '.': return ckPoint;
    case '+': return ckPlus;
    case '-': return ckMinus;
    case '*': return ckTimes;
    case '/': return ckDivide;
    case '%': return ckPercent;
    case '=': return ckEquals;
    case '\b':
    case 'b': return ckBackSpace;
    case 'c': return ckClear;
    case 'e': return ckClearEntry;
    default: return -1;
  }
}

long double CalcEngine::PastedValue(const QString& clip) {
  // Pasting a text the field would refuse is not offered: it shows no figure for sure.
  const nk::PasteRule rule = nk::PastedEditText(etNum, clip);
  return rule.Accepted ? ValueOf(rule.Text) : 0;
}

long double CalcEngine::DisplayValue() const { return ValueOf(FDisplay); }

void CalcEngine::Start(const QString& fieldText) {
  FCalcMode = false;
  FCalcOper = 0;
  FCalcNum0 = 0;
  FDisplay = FormatDisplay(ValueOf(fieldText));
}

void CalcEngine::Press(int code) {
  // A display that reads as 0 without a point is empty as far as typing goes, so "0" followed
  // by "5" gives "5".
  QString typed = FDisplay;
  if (DisplayValue() == 0 && !typed.contains('.')) typed.clear();

  if (code >= 0 && code <= ckPoint) {
    if (!FCalcMode) {
      typed = code == ckPoint ? QStringLiteral("0.") : QString(QChar('0' + code));
      FCalcMode = true;
    } else if (typed.size() < kCalcDisplayMax) {
      if (code == ckPoint) {
        if (!typed.contains('.')) typed = typed.isEmpty() ? QStringLiteral("0.") : typed + '.';
      } else {
        typed += QChar('0' + code);
        // Separators follow the typing of the whole part.
        if (!typed.contains('.')) typed = FormatDisplay(ValueOf(typed));
      }
    }
  } else if (code == ckClear) {
    FCalcOper = 0;
    FCalcNum0 = 0;
    typed.clear();
    FCalcMode = false;
  } else if (code == ckClearEntry) {
    typed.clear();
  } else if (code == ckBackSpace) {
    const bool hadPoint = typed.contains('.');
    typed.chop(1);
    if (!hadPoint) typed = FormatDisplay(ValueOf(typed));
  } else if (code >= ckPercent && code <= ckEquals) {
    Operate(code, typed);
    return;
  } else {
    return;
  }
  // Typing keeps a figure to the display's 13 characters by itself. A longer display holds the
  // field's value or a paste: cut to 13 characters it would read as another figure, so it stays
  // whole (and is drawn as "#" marks while it does not fit).
  FDisplay = typed;
  if (FDisplay.isEmpty()) FDisplay = QStringLiteral("0");
}

void CalcEngine::Operate(int code, const QString& typed) {
  const long double b0 = ValueOf(typed);
  if (FCalcMode || code == ckPercent || code == ckEquals) {
    long double b = b0;
    if (code == ckPercent && FTaxRate == 0) {
      if (FCalcOper == ckPlus || FCalcOper == ckMinus)
        b = b * FCalcNum0 / 100;
      else if (FCalcOper == ckTimes || FCalcOper == ckDivide)
        b = b / 100;
    }
    switch (FCalcOper) {
      case ckPlus: FCalcNum0 = b + FCalcNum0; break;
      case ckMinus: FCalcNum0 = FCalcNum0 - b; break;
      case ckTimes: FCalcNum0 = b * FCalcNum0; break;
      case ckDivide:
        // Dividing by (nearly) zero leaves the accumulator as it was.
        if (std::fabs(b) > 1e-12L) FCalcNum0 = FCalcNum0 / b;
        break;
      default: FCalcNum0 = b; break;
    }
    if (code == ckPercent && FTaxRate > 0) {
      long double tax = FTaxRate * FCalcNum0 / 100;
      switch (FTaxMode) {
        case 1: tax = RoundHalfUp(0, tax); break;
        case 2: tax = RoundDown(0, tax); break;
        case 3: tax = RoundUp(0, tax); break;
        default: break;
      }
      FCalcNum0 = FCalcNum0 + tax;
    }
  } else {
    // An operator right after another operator or equals: the new one replaces the old one.
    FCalcNum0 = b0;
  }

  QString text;
  if (!std::isfinite(FCalcNum0) || FCalcNum0 >= 1e10L || FCalcNum0 <= -1e9L) {
    text = QString::fromUtf16(kCalcOverflow);
  } else {
    text = FormatDisplay(FCalcNum0).left(kCalcDisplayMax);
    if (text.size() == kCalcDisplayMax) TrimDecimal(text);
  }
  FCalcMode = false;
  FCalcOper = (code >= ckPlus && code <= ckDivide) ? code : 0;
  FDisplay = text.left(kCalcDisplayMax);
  if (FDisplay.isEmpty()) FDisplay = QStringLiteral("0");
}

// ---- CalcForm ----------------------------------------------------------------------------

CalcForm::CalcForm(int taxRate, int taxMode, bool titled, QWidget* parent)
    : PopupForm(parent), FEngine(taxRate, taxMode), FTitled(titled), FTitleHeight(titled ? kTitleHeight : 0) {
  setObjectName("CalcForm");
  setFixedSize(kFormWidth, FTitleHeight + kFormHeight);
  setFont(MakeFont("ＭＳ Ｐゴシック", 10));
  BuildKeys();
}

void CalcForm::BuildKeys() {
  const int T = FTitleHeight;
  auto at = [T](int col, int row, int cols = 1) {
    return QRect(kKeyLeft + col * kKeyPitch, T + kKeyTop + row * kKeyPitch, kKeySize + (cols - 1) * kKeyPitch,
                 kKeySize);
  };
  // Hit-test order: digits, the four operators, point, percent, back space, clear, clear entry,
  // equals, close.
  FKeys.push_back({0, at(0, 4, 2), "０", 2});
  for (int d = 1; d <= 9; ++d) FKeys.push_back({d, at((d - 1) % 3, 3 - (d - 1) / 3), QString(QChar(0xFF10 + d)), 2});
  FKeys.push_back({ckPlus, at(3, 4), "＋", 1});
  FKeys.push_back({ckMinus, at(3, 3), "－", 1});
  FKeys.push_back({ckTimes, at(3, 2), "×", 1});
  FKeys.push_back({ckDivide, at(3, 1), "÷", 1});
  FKeys.push_back({ckPoint, at(2, 4), "．", 2});
  FKeys.push_back({ckPercent, at(3, 0), FEngine.TaxKey() ? "+税" : "％", 2});
  FKeys.push_back({ckBackSpace, at(2, 0), "&BS", 2});
  FKeys.push_back({ckClear, at(0, 0), "Ｃ", 2});
  FKeys.push_back({ckClearEntry, at(1, 0), "C&E", 2});
  FKeys.push_back({ckEquals, at(0, 5, 4), "＝", 2});
  if (FTitled) FKeys.push_back({kCloseCode, QRect(101, 5, 16, 16), QString(), 2});
}

QRect CalcForm::KeyRect(int code) const {
  for (const CalcKey& k : FKeys)
    if (k.Code == code) return k.Rect;
  return QRect();
}

QRect CalcForm::DisplayRect() const { return QRect(6, FTitleHeight + 9, 107, 18); }

QRect CalcForm::MenuRect(int item) const {
  return QRect(kMenuLeft, FTitleHeight + kMenuTop + item * kKeyPitch, kMenuWidth, kMenuHeight);
}

int CalcForm::KeyAt(const QPoint& pos) const {
  for (size_t i = 0; i < FKeys.size(); ++i)
    if (FKeys[i].Rect.contains(pos)) return static_cast<int>(i);
  return -1;
}

void CalcForm::PressKey(int code) {
  FEngine.Press(code);
  update();
}

void CalcForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Escape:
      Finish(false);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PressKey(ckEquals);
      if (!FTitled && !FEngine.IsOverflow()) Finish(true);
      return;
    case Qt::Key_Backspace:
      PressKey(ckBackSpace);
      return;
    default:
      break;
  }
  const QString text = event->text();
  if (text.size() != 1) return;
  const int code = CalcEngine::KeyOfChar(text[0]);
  if (code >= 0) PressKey(code);
}

void CalcForm::PopupMouseDown(const QPoint& pos) {
  const int index = KeyAt(pos);
  if (index >= 0 && FKeys[index].Group == 2) {
    FHeldKey = index;
    update();
  }
}

void CalcForm::ToggleMenu() {
  if (FMenuShown) {
    FMenuShown = false;
    update();
    return;
  }
  const bool hasValue = FEngine.DisplayValue() != 0;
  const QString clip = QGuiApplication::clipboard()->text();
  FMenuEnabled[0] = hasValue;
  FMenuEnabled[1] = hasValue;
  FMenuEnabled[2] = !clip.isEmpty() && CalcEngine::PastedValue(clip) != 0;
  FMenuShown = FMenuEnabled[0] || FMenuEnabled[1] || FMenuEnabled[2];
  update();
}

bool CalcForm::MenuCommand(const QPoint& pos) {
  FMenuShown = false;
  update();
  for (int item = 0; item < 3; ++item) {
    if (!MenuRect(item).contains(pos) || !FMenuEnabled[item]) continue;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (item == 0) {
      clipboard->setText(FEngine.Display());
      FEngine.SetDisplay(QStringLiteral("0"));
    } else if (item == 1) {
      clipboard->setText(FEngine.Display());
    } else {
      FEngine.SetDisplay(CalcEngine::FormatDisplay(CalcEngine::PastedValue(clipboard->text())));
    }
    return true;
  }
  return false;
}

void CalcForm::PopupMouseUp(const QPoint& pos) {
  if (FHeldKey >= 0) {
    FHeldKey = -1;
    update();
  }
  if (DisplayRect().contains(pos)) {
    ToggleMenu();
    return;
  }
  if (FMenuShown && MenuCommand(pos)) return;
  const int index = KeyAt(pos);
  if (index < 0) return;
  const int code = FKeys[index].Code;
  if (code == kCloseCode) {
    Finish(false);
    return;
  }
  PressKey(code);
  if (code == ckEquals && !FTitled && !FEngine.IsOverflow()) Finish(true);
}

void CalcForm::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  const int T = FTitleHeight;
  c.Brush.Color = clBtnFace;
  c.FillRect(TRect(0, 0, width(), height()));
  DrawEtchedFrame(c, Bounds(1, T + 1, 119, std::min(kFormHeight - 2, height() - T - 1)));

  if (FTitled) {
    c.Brush.Style = bsSolid;
    c.Brush.Color = clActiveCaption;
    c.FillRect(Bounds(3, 3, 115, 19));
    c.Font = TFont{"ＭＳ Ｐゴシック", 11, 0, clCaptionText};
    c.Brush.Style = bsClear;
    // A label's text: from its top-left corner.
    TRect title = Bounds(3, 3, 115, 19);
    c.DrawText("電卓", title, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // Close button: a black diagonal cross on silver.
    const QRect r = KeyRect(kCloseCode);
    DrawButtonFace(c, TRect::FromQRect(r), FHeldKey >= 0 && FKeys[FHeldKey].Code == kCloseCode);
    c.Pen.Color = clBlack;
    c.Pen.Width = 2;
    c.MoveTo(r.x() + 4, r.y() + 4);
    c.LineTo(r.x() + 11, r.y() + 11);
    c.MoveTo(r.x() + 11, r.y() + 4);
    c.LineTo(r.x() + 4, r.y() + 11);
    c.Pen.Width = 1;
  }

  // Display.
  c.Brush.Style = bsSolid;
  DrawLoweredFrame(c, Bounds(5, T + 8, 109, 20));
  const QRect d = DisplayRect();
  c.Brush.Color = clWindow;
  c.FillRect(TRect::FromQRect(d));
  c.Font = TFont{"ＭＳ ゴシック", 12, 0, clBlack};
  c.Brush.Style = bsClear;
  TRect textRect = TRect::FromQRect(d);
  textRect.Right -= 1;
  // A figure wider than the display shows "#" marks, never its right end alone.
  c.DrawText(AmountTextInWidth(FEngine.Display(), c, textRect.Width()), textRect,
             DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  // Keys.
  for (size_t i = 0; i < FKeys.size(); ++i) {
    const CalcKey& k = FKeys[i];
    if (k.Code == kCloseCode) continue;
    const bool latched = k.Group == 1 && FEngine.PendingOperator() == k.Code;
    const bool down = latched || static_cast<int>(i) == FHeldKey;
    TRect r = TRect::FromQRect(k.Rect);
    DrawButtonFace(c, r, down, latched);
    const bool small = k.Code == ckPercent && FEngine.TaxKey();
    c.Font = TFont{"ＭＳ Ｐゴシック", small ? 9 : 10, 0, clBtnText};
    c.Brush.Style = bsClear;
    if (down) {
      r.Left += 1;
      r.Top += 1;
      r.Right += 1;
      r.Bottom += 1;
    }
    c.DrawText(k.Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  // Edit menu over the keys.
  if (FMenuShown) {
    for (int item = 0; item < 3; ++item) {
      TRect r = TRect::FromQRect(MenuRect(item));
      DrawButtonFace(c, r, false);
      c.Font = TFont{"ＭＳ Ｐゴシック", 10, 0, FMenuEnabled[item] ? clBtnText : clGrayText};
      c.Brush.Style = bsClear;
      c.DrawText(kMenuCaptions[item], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
}

}  // namespace nk

// ---- TCalcEs -----------------------------------------------------------------------------

TCalcEs::TCalcEs(QObject* owner) : QObject(owner) {}

void TCalcEs::SetTaxRate(int value) {
  if (value >= 0) FTaxRate = value;
}

void TCalcEs::SetTaxMode(int value) {
  if (value >= 0 && value <= 3) FTaxMode = value;
}

void TCalcEs::Execute(QWidget* CalledForm, QLineEdit* PEdit, TCalcEvent Calcurated) {
  if (FCalcForm) return;
  const QPointer<QLineEdit> edit = PEdit;
  nk::CalcForm form(FTaxRate, FTaxMode, !Calcurated);
  form.Engine().Start(PEdit ? PEdit->text() : QString());
  const QRect field = nk::ScreenRectOf(PEdit);
  const QPoint place = nk::PlacePopup(field, form.size(), nk::WorkAreaNear(field));
  FCalcForm = &form;
  const bool chosen = form.Run(place, CalledForm);
  FCalcForm = nullptr;
  const long double value = form.Engine().DisplayValue();
  // A field that went away while the calculator was open gets nothing.
  if (chosen && Calcurated && edit) Calcurated(edit, value);
}
