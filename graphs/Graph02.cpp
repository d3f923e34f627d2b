// The composition-ratio trend plot: balances per period from the work table, the percentage
// grid, the stacked 100 % bars and the tip of the hovered period.
#include "graphs/Graph02.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

#include "controls/CompoEsCombo.h"
#include "data/Periods.h"
#include "graphs/GrfGlobals.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph02Form* Graph02Form = nullptr;

namespace {

uint8_t BaseDecimals() { return static_cast<uint8_t>(std::clamp<int>(BaseMTypeDecimals, 0, 6)); }

QString Percent(double v, uint8_t decimals) {
  return FormatValueZero(QString(), decimals, decimals, v, QStringLiteral("n"), QString());
}

// The period index of work-table rows read in date order: the date read straight from the key's
// bytes, the period looked up only when a date leaves the period of the row before.
class PeriodOfRows {
 public:
  using IndexOf = std::function<int(TDateTime)>;
  PeriodOfRows(int PeriodType, IndexOf Index) : type_(PeriodType), index_(std::move(Index)) {}

  int operator()(const QString& Key) {
    char bytes[10] = {};
    for (int i = 0; i < 10 && 8 + i < Key.size(); ++i) bytes[i] = static_cast<char>(Key[8 + i].unicode() & 0x7F);
    TDateTime d = 0;
    if (!nk::ReadKeyDate(bytes, d)) d = ParseDate(Key.mid(8, 10));
    if (!(known_ && d >= start_ && d < next_)) {
      start_ = Start(d, 0);
      next_ = Start(d, 1);
      period_ = index_(start_);
      known_ = true;
    }
    return period_;
  }

 private:
  TDateTime Start(TDateTime d, int n) const {
    switch (type_) {
      case ptMonth: return GetPeriodDate(duMonthly, n, d);
      case ptYear: return GetPeriodDate(duYearly, n, d);
      default: return d + n;
    }
  }
  int type_;
  IndexOf index_;
  bool known_ = false;
  TDateTime start_ = 0, next_ = 0;
  int period_ = 0;
};

}  // namespace

TGraph02Form::TGraph02Form(const GraphRequest& ARequest, QWidget* parent) : TGraphForm(ARequest, parent) {
  for (QWidget* w : {static_cast<QWidget*>(GraphTypeGroup), static_cast<QWidget*>(CountTypeLabel),
                     static_cast<QWidget*>(CountTypeCombo)})
    w->hide();
  PeriodTypeGroup->setGeometry(10, 0, 169, kShareParamHeight - 2);
  if (GraphIs({Kind::CategoryShareTrendGraph})) {
    FCategoryOptions = true;
    AddTotalCheckBox(QRect(12, 9, 56, 20));
    PeriodTypeGroup->setGeometry(72, 0, 169, kShareParamHeight - 2);
    AddGroupFilterLabel(QStringLiteral("ＭＳ ゴシック"), 18);
  }
}

bool TGraph02Form::Negated(const QString& Key) const {
  if (FCategoryOptions) return Key.startsWith(u'7') || (Key.startsWith(u'9') && Key.mid(2, 1) == u"7");
  return Key.startsWith(u'2') || (Key.startsWith(u'4') && Key.mid(2, 1) == u"2");
}

void TGraph02Form::MakePageData(const QWidget* GraphArea) {
  StartDate = PeriodStartOf(Request().Date1);
  LastDate = PeriodStartOf(Request().Date2);
  StartDateIndex = PeriodIndexOf(StartDate);
  PeriodSize = std::max(PeriodIndexOf(LastDate) - StartDateIndex + 1, 1);
  ValueList.assign(PeriodSize, TValueArray(static_cast<size_t>(GraphCount) + 1));
  QStringList codes;
  std::vector<bool> negate;
  for (int i = 0; i < GraphCount && !KeyList.isEmpty(); ++i) {
    codes << RowKey(StartIndex + i).left(8);
    negate.push_back(Negated(codes.back()));
  }
  PeriodOfRows periodOf(PeriodType(), [this](TDateTime d) { return PeriodIndexOf(d); });
  ReadKeyRows(codes, [&](int i, const QString& key, Currency v) {
    const int p = periodOf(key) - StartDateIndex;
    // The data module writes no row outside the range; one that came would be left out.
    if (p >= 0 && p < PeriodSize) ValueList[p][i] += negate[i] ? -v : v;
  });
  MaxValue = Currency::FromInt(10000);
  MinValue = Currency();
  for (int i = 0; i < GraphCount; ++i)
    for (int j = 0; j < PeriodSize; ++j) {
      if (j > 0 && RunningTotals()) ValueList[j][i] += ValueList[j - 1][i];
      MaxValue = std::max(MaxValue, ValueList[j][i]);
      MinValue = std::min(MinValue, ValueList[j][i]);
    }
  for (TValueArray& period : ValueList) {
    Currency total;
    for (int i = 0; i < GraphCount; ++i)
      if (period[i] > Currency()) total += period[i];
    period[GraphCount] = total;
  }
  ValueTitleSize = TextWidthIn(Percent(100, BaseDecimals()) + u'%', kPlotFont, kPlotLabelPoints, 0) + 6;
  GraphRect = TRect(ValueTitleSize, 16, GraphArea->width() - 24, GraphArea->height() - 16);
  GraphWidth = GraphRect.Width();
  GraphHeight = GraphRect.Height();
}

TRect TGraph02Form::BarRect(int Period, int Series) const {
  int width = 0, margin = 0, gap = 0;
  BarLayout(GraphWidth, PeriodSize, 1, width, margin, gap);
  TRect r;
  r.Left = RoundPixel(static_cast<double>(GraphWidth) / PeriodSize * Period) + GraphRect.Left + margin;
  r.Right = r.Left + width;
  r.Top = r.Bottom = GraphRect.Bottom;
  const TValueArray& v = ValueList[Period];
  const Currency total = v[GraphCount];
  if (total.IsZero()) return r;
  Currency above = total;
  for (int i = 0; i < Series; ++i)
    if (v[i] > Currency()) above -= v[i];
  const Currency below = v[Series] > Currency() ? above - v[Series] : above;
  const double scale = static_cast<double>(GraphHeight) / static_cast<double>(total.raw);
  r.Top = GraphRect.Bottom - RoundPixel(scale * static_cast<double>(above.raw));
  r.Bottom = GraphRect.Bottom - RoundPixel(scale * static_cast<double>(below.raw));
  return r;
}

void TGraph02Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  ClearPlot(C, PaintBox, Control);
  if (ValueList.empty()) return;
  const TRect& g = GraphRect;
  C.Font.Assign(PaintBox->font());
  StartPlot(C, false, TRect(), Control);
  for (int v = 0; v <= 100; v += 10) {
    const int y = g.Bottom - RoundPixel(GraphHeight / 100.0 * v);
    QString label = Percent(v, BaseDecimals());
    if (v == 100) label += u'%';
    PageDrawText(C, label, TRect(0, y - 6, g.Left - 2, y + 8), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                 Control);
    DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Left, g.Top, Control);
  const auto x = [&](int i) { return g.Left + RoundPixel(static_cast<double>(GraphWidth) / PeriodSize * i); };
  QString text;
  for (int p = 0; p < PeriodSize; ++p) {
    DottedPageLine(C, clGray, x(p + 1), g.Bottom, x(p + 1), g.Top, Control);
    PeriodLabelText(PeriodType(), p, text, StartDate);
    PageDrawText(C, text, TRect(x(p), g.Bottom + 2, x(p + 1), g.Bottom + 15),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  for (int p = 0; p < PeriodSize; ++p)
    for (int i = 0; i < GraphCount; ++i) DrawGraphBar(p, i, Control, C, false);
}

void TGraph02Form::DrawGraphBar(int Period, int Series, const QWidget* Control, TCanvas& C, bool Lighten) {
  if (Series < 0 || Period < 0 || Period >= PeriodSize || Series >= GraphCount) return;
  C.Pen.Style = psSolid;
  C.Pen.Width = Control != nullptr ? ScreenToPrinterX(1) : 1;
  const TRect r = BarRect(Period, Series);
  // A segment of no height draws nothing (its outline would mark the axis).
  if (r.Top == r.Bottom) return;
  DrawGradientShape(C, gsVerticalBar, GraphRect, r, Series, Control == nullptr && Lighten, Control);
}

void TGraph02Form::HitTest(int X, int Y, int& Period, int& Series) const {
  Period = -1;
  Series = -1;
  const TRect& g = GraphRect;
  if (GraphWidth <= 0 || ValueList.empty()) return;
  if (X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
  Period = std::min(static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / GraphWidth * PeriodSize)),
                    PeriodSize - 1);
  for (int i = 0; i < GraphCount; ++i) {
    const TRect r = BarRect(Period, i);
    if (r.Top <= Y && Y <= r.Bottom) {
      Series = i;
      return;
    }
  }
}

QString TGraph02Form::TipShareText(int Period, int Series) const {
  const Currency v = ValueList[Period][Series];
  const Currency t = ValueList[Period][GraphCount];
  if (t.IsZero() || v < Currency()) return NoShareText();
  return (Percent(v.ToExtended() / t.ToExtended() * 100, 1) + u'%').rightJustified(6);
}

void TGraph02Form::PrepareTip() {
  const QFontMetrics fm(TipFont());
  GraphKeyWidth = 0;
  for (int i = 0; i < GraphCount; ++i)
    GraphKeyWidth = std::max(GraphKeyWidth,
                             fm.horizontalAdvance(QStringLiteral("   ") + KeyList.value(StartIndex + i).section(u'\t', 1, 1)));
  GraphValueChars = static_cast<int>(std::max(ValueText(MaxValue).size(), ValueText(MinValue).size())) + 1;
  GraphValueWidth = fm.horizontalAdvance(QString(GraphValueChars, u'9'));
  GraphRateWidth = fm.horizontalAdvance(QString(6, u'9'));
  // A running total's title names a range: the names' column widens to fit it.
  const int title = TipTitleWidth();
  if (title > 0 && GraphKeyWidth + GraphValueWidth + GraphRateWidth + 16 < title)
    GraphKeyWidth = title - GraphValueWidth - GraphRateWidth - 16;
  FTipWidth = GraphKeyWidth + GraphValueWidth + GraphRateWidth + 32;
  FTipHeight = GraphCount * 15 + 31;
}

TGraphForm::PeriodTipColumns TGraph02Form::TipColumns() const {
  return {static_cast<int>(ValueList.size()), [this](int i) { return ValueList[GraphIndex1][i]; },
          GraphKeyWidth + GraphValueWidth + 16, [this](int i) { return TipShareText(GraphIndex1, i); }};
}

}  // namespace nkgrf
