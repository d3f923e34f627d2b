// The loan plot: both axes' scale and layout, the bars and the balance line, the hit test, the
// loan's labels, and its drawing on the screen and on paper.
#include "graphs/LoanPlot.h"

#include <algorithm>
#include <cmath>

#include "data/AxisScale.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nkgrf {

namespace {

// The smallest whole number B with B * Den >= Num, for magnitudes (Den > 0).
__int128 CeilRatio(__int128 Num, __int128 Den) { return std::max<__int128>(1, (Num + Den - 1) / Den); }
__int128 Magnitude(int64_t v) { return v < 0 ? -static_cast<__int128>(v) : v; }

// Where a period's interest bar stands: on the principal bar, or on the zero line when the
// principal repaid is below zero (its bar then hangs from the zero line, drawn rather than left
// out, so that the graph shows the principal the loan's schedule holds).
Currency InterestBase(const TLoanPlot::TLoanValues& v) { return std::max(v[1], Currency()); }
// The top of the interest bar; past the amount range it stands at the axis's end, where the axis
// (laid out from the same tops) stops too.
Currency InterestTop(const TLoanPlot::TLoanValues& v) { return (InterestBase(v) + v[0]).Within(); }

}  // namespace

LoanAxes LoanAxisScale(Currency Max1, Currency Min1, Currency Max2, Currency LowestBalance) {
  LoanAxes a;
  a.Max1 = Max1;
  a.Min1 = Min1;
  a.Step1 = ValueAxisStep(a.Max1, a.Min1);
  a.Max2 = Max2;
  a.Min2 = std::min(Min1, LowestBalance);
  ValueAxisStep(a.Max2, a.Min2);
  __int128 b = a.Max1.raw > 0 ? CeilRatio(a.Max2.raw, a.Max1.raw) : 1;
  // The right axis's lower end is B times the left's: a balance below it would be drawn through
  // the period labels and, on paper, into the margin. The left axis then reaches down far enough
  // (its ends rounded again with its step) and B grows until it holds both ends.
  const __int128 low = std::min<int64_t>(LowestBalance.raw, 0);
  if (low < static_cast<__int128>(a.Min1.raw) * b) {
    a.Min1 = std::min(a.Min1, nk::AmountWithinRange(-CeilRatio(-low, b)));
    a.Step1 = ValueAxisStep(a.Max1, a.Min1);
    if (a.Max1.raw > 0) b = CeilRatio(a.Max2.raw, a.Max1.raw);
    if (a.Min1.raw < 0) b = std::max(b, CeilRatio(-low, Magnitude(a.Min1.raw)));
  }
  a.Ratio = static_cast<int64_t>(std::min<__int128>(b, INT64_MAX));
  // A right end past the amount range stops at its end, as the left one does (ValueAxisStep).
  a.Max2 = nk::AmountWithinRange(a.Max1.raw * b);
  a.Min2 = nk::AmountWithinRange(a.Min1.raw * b);
  a.Step2 = nk::AmountWithinRange(a.Step1.raw * b);
  return a;
}

void TLoanPlot::LayOut(int AreaWidth, int AreaHeight) {
  Currency max1 = Currency::FromInt(10000), min1, max2 = Currency::FromInt(10000), lowest;
  for (const TLoanValues& v : Values) {
    const Currency top = InterestTop(v);
    max1 = std::max({max1, top, v[1]});
    min1 = std::min({min1, top, v[1]});
    max2 = std::max(max2, v[2]);
    lowest = std::min(lowest, v[2]);
  }
  const LoanAxes axes = LoanAxisScale(max1, min1, max2, lowest);
  Max1 = axes.Max1;
  Min1 = axes.Min1;
  Step1 = axes.Step1;
  Max2 = axes.Max2;
  Min2 = axes.Min2;
  Step2 = axes.Step2;
  Ratio = axes.Ratio;
  ValueTitleSize1 = std::max(PlotLabelWidth(ValueText(Max1)), PlotLabelWidth(ValueText(Min1))) + 6;
  ValueTitleSize2 = std::max(PlotLabelWidth(ValueText(Max2)), PlotLabelWidth(ValueText(Min2))) + 6;
  PeriodTitleSize = PlotLabelWidth(PeriodType == ptYear ? QStringLiteral("9999") : QStringLiteral("99/99")) + 6;
  Rect = TRect(ValueTitleSize1, 36, AreaWidth - ValueTitleSize2 - 24, AreaHeight - 16);
  PeriodInterval = PeriodTickStep(0, PeriodType, Periods(), nk::YearOf(StartDate) * 12 + nk::MonthOf(StartDate),
                                  PeriodEnd, PeriodTitleSize, Width(), DDGroup, MMGroup);
}

int TLoanPlot::ValueY1(Currency v) const {
  const double span = AxisOffset(Max1, Min1);
  if (span <= 0) return Rect.Bottom;
  return Rect.Bottom - RoundPixel(Height() / span * AxisOffset(v, Min1));
}

int TLoanPlot::ValueY2(Currency v) const {
  // The right axis is the left one times Ratio, also where its end stopped at the range's end.
  const double span = AxisOffset(Max1, Min1) * static_cast<double>(Ratio);
  if (span <= 0) return Rect.Bottom;
  return Rect.Bottom - RoundPixel(Height() / span *
                                  (static_cast<double>(v.raw) - static_cast<double>(Min1.raw) * static_cast<double>(Ratio)));
}

int TLoanPlot::SlotX(int i) const {
  return Rect.Left + RoundPixel(static_cast<double>(Width()) / std::max(1, Periods()) * i);
}

TRect TLoanPlot::BarRect(int Period, int Bar) const {
  int width = 0, margin = 0, gap = 0;
  BarLayout(Width(), std::max(1, Periods()), 1, width, margin, gap);
  const int left = SlotX(Period) + margin;
  const TLoanValues v = Period >= 0 && Period < Periods() ? Values[Period] : TLoanValues{};
  const Currency from = Bar == 1 ? Currency() : InterestBase(v), to = Bar == 1 ? v[1] : InterestTop(v);
  const int y1 = ValueY1(from), y2 = ValueY1(to);
  return TRect(left, std::min(y1, y2), left + width, std::max(y1, y2));
}

TPoint TLoanPlot::BalancePoint(int Period) const {
  const int x = Rect.Left + RoundPixel(static_cast<double>(Width()) / std::max(1, Periods()) * (Period + 0.5));
  return TPoint{x, ValueY2(Values[Period][2])};
}

void TLoanPlot::HitTest(int X, int Y, int& Period, int& Bar) const {
  Period = -1;
  Bar = -1;
  const TRect& g = Rect;
  if (Width() <= 0 || X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
  Period = std::min(Periods() - 1, static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / Width() * Periods())));
  for (int b = 0; b < 2; ++b) {
    const TRect r = BarRect(Period, b);
    if (std::min(r.Top, r.Bottom) <= Y && Y <= std::max(r.Top, r.Bottom)) {
      Bar = b;
      return;
    }
  }
}

QString TLoanPlot::ValueText(Currency v) const {
  const auto d = static_cast<uint8_t>(std::clamp(Decimals, 0, 6));
  return FormatValueZero(QString(), d, 0, v.ToExtended(), QStringLiteral("n"), QString());
}

QString TLoanPlot::Label(int Which) const {
  const QString loanDate = nk::FormatDateTime(u"yyyy/mm/dd", LoanDate);
  if (LabelsPlain()) {
    if (Which == 4) return QStringLiteral("借入日：") + loanDate;
    if (Which == 5) return QStringLiteral("借入額：") + ValueText(LoanCarry);
    return {};
  }
  switch (Which) {
    case 4: return QStringLiteral("開始日：") + nk::FormatDateTime(u"yyyy/mm/dd", AccDate);
    case 5: return QStringLiteral("開始残高：") + ValueText(AccCarry);
    case 40: return QStringLiteral("(借入日：") + loanDate + u')';
    case 50: return QStringLiteral("(借入額：") + ValueText(LoanCarry) + u')';
    default: return {};
  }
}

void TLoanPlot::Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control, bool Series) const {
  ClearPlot(C, PaintBox, Control);
  if (Min1 >= Max1) return;
  const TRect& g = Rect;
  StartPlot(C, Min1 < Currency(), TRect(g.Left, ValueY1(Currency()), g.Right, g.Bottom), Control);
  {
    for (const Currency u1 : AxisGridValues(Min1, Max1, Step1)) {
      const int y = ValueY1(u1);
      PageDrawAmount(C, ValueText(u1), TRect(0, y - 6, g.Left - 2, y + 8), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                     Control);
      // The right axis's figure of this line; one past the amount range has no true text and is left out.
      const __int128 u2 = static_cast<__int128>(u1.raw) * Ratio;
      if (u2 >= INT64_MIN && u2 <= INT64_MAX)
        PageDrawAmount(C, ValueText(Currency::FromRaw(static_cast<int64_t>(u2))), TRect(g.Right + 6, y - 6, g.Right + ValueTitleSize2 + 6, y + 8),
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
      DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
  const int periods = Periods();
  const int title = PeriodTitleSize;
  // A label's box is centred on its slot, but kept between the plot's edges: centred on a slot
  // narrower than half a label (a long period), the first and the last would run under the
  // value axes' figures of the bottom line.
  const auto labelCentre = [&](int i) {
    const int c = (SlotX(i) + SlotX(i + 1)) / 2;
    if (g.Width() < title) return c;
    return std::clamp(c, g.Left + title / 2, g.Right - title / 2);
  };
  // The first and the last period are always labelled; the last stands alone only where it would
  // lie over the first (a plot narrower than two labels), and a label between them gives way to
  // it where their boxes would meet.
  const int lastLabelCentre = labelCentre(periods - 1);
  int lastCentre = g.Left;
  QString text;
  for (int i = 0; i < periods; ++i) {
    // Slots narrower than a pixel: the edge falls on the line drawn for the slot before.
    if (i == 0 || SlotX(i + 1) != SlotX(i))
      DottedPageLine(C, clGray, SlotX(i + 1), g.Bottom, SlotX(i + 1), g.Top, Control);
    const int c = labelCentre(i);
    const int first = PeriodType == ptYear ? nk::YearOf(StartDate) : nk::MonthOf(StartDate);
    const bool labelled = i == 0 || (i == periods - 1 && c >= lastCentre + title) ||
                          (i < periods - 1 && c >= lastCentre + title && c < g.Right - title &&
                           c + title <= lastLabelCentre && (i + first - 1) % std::max(1, PeriodInterval) == 0);
    if (!labelled) continue;
    lastCentre = c;
    PeriodLabelText(PeriodType, i, text, StartDate);
    PageDrawAmount(C, text, TRect(c - title / 2, g.Bottom + 2, c + title / 2, g.Bottom + 15),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  if (!Series) return;
  for (int p = 0; p < periods; ++p) {
    DrawBar(C, p, 1, Control, false);
    DrawBar(C, p, 0, Control, false);
  }
  DrawBalanceLine(C, Control);
}

void TLoanPlot::DrawBar(TCanvas& C, int Period, int Bar, const QWidget* Control, bool Lighten) const {
  if (Bar < 0 || Period < 0 || Period >= Periods()) return;
  C.Pen.Style = psSolid;
  C.Pen.Width = Control != nullptr ? ScreenToPrinterX(1) : 1;
  DrawGradientShape(C, gsVerticalBar, Rect, BarRect(Period, Bar), Bar == 0 ? 1 : 0, Control == nullptr && Lighten, Control);
}

void TLoanPlot::DrawBalanceLine(TCanvas& C, const QWidget* Control) const {
  for (int a = 1; a < Periods(); ++a) {
    const TPoint p = BalancePoint(a - 1), q = BalancePoint(a);
    PageLine(C, clBlack, 2, p.X, p.Y, q.X, q.Y, Control);
  }
}

}  // namespace nkgrf
