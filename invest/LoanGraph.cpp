// The loan window's balance graph: principal repaid, interest paid and the remaining balance
// month by month, with a value tip that follows the mouse. The tip and its cursor line are drawn
// in the paint pass from the pointer's position, so taking them away is a repaint.
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "controls/CompoEsControls.h"
#include "controls/FileGrid.h"
#include "data/AxisScale.h"
#include "invest/Loan.h"
#include "invest/LoanCalc.h"
#include "platform/WideSum.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

constexpr TColor kPlotColor = 0x02D0D0D0;    // RGB(208,208,208)
constexpr TColor kCursorColor = 0x02FF8080;  // RGB(128,128,255)
const TColor kLineColors[3] = {clLime, clFuchsia, clRed};
const char* const kLegend[3] = {"元金返済済額", "利子支払済額", "ローン残高"};
const char* const kTipLabels[3] = {"   元金返済済額", "   利子支払済額", "    ローン残高"};
// The value tip: the month and three lines, each 13 pixels high, on white without a frame.
constexpr int kTipLine = 13;
constexpr int kTipHeight = 4 * kTipLine;

QFont GraphFont() { return nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, 0); }

int MonthIndex(TDateTime d) { return nk::YearOf(d) * 12 + nk::MonthOf(d); }

}  // namespace

namespace nk {

void LoanGraphScale(Currency Largest, Integer Decimal, Currency& MaxValue, Currency& ValueInterval) {
  // The step starts at 1000 units of the loan currency's smallest digit; an axis rounded past the
  // amount range stops at its end (its lines keep their step).
  const nk::AxisRounding r = nk::RoundAxisEnd(Largest.raw < 0 ? 0 : Largest.raw, Decimal);
  MaxValue = nk::AmountWithinRange(r.End);
  ValueInterval = Currency::FromRaw(r.Step);
}

int LoanGraphPeriodInterval(int PeriodTitleSize, int MonthWidth) {
  if (MonthWidth <= 0) MonthWidth = 1;
  const int k = (PeriodTitleSize + MonthWidth - 1) / MonthWidth;
  if (k <= 4) return std::max(k, 1);
  if (k <= 6) return 6;
  return ((k - 1) / 12 + 1) * 12;
}

}  // namespace nk

void TLoanForm::PrepareGraph() {
  TFileGrid* g = Grid();
  int lastRow = -1;
  for (int row = 2; row < g->RowCount(); ++row)
    if (HasDate(row)) lastRow = row;
  if (lastRow < 0) {
    ValueList1.clear();
    GraphPaintBox->update();
    return;
  }
  GStartDate = nk::StartOfTheMonth(S_LoanDate);
  if (IsPaidRow(2) && HasDate(2)) GStartDate = nk::StartOfTheMonth(RowDate(2) + 1);
  GStartIndex = MonthIndex(GStartDate);
  PeriodSize = std::max(2, MonthIndex(RowDate(lastRow)) - GStartIndex + 1);
  ValueList1.assign(PeriodSize, Currency());
  ValueList2.assign(PeriodSize, Currency());
  ValueList3.assign(PeriodSize, Currency());
  // The running totals are exact: principals of both signs that take them past the range's end
  // and back leave them true; only a figure itself past the range stops at its end.
  std::vector<nk::WideSum> paid(static_cast<std::size_t>(PeriodSize)), interest(static_cast<std::size_t>(PeriodSize));
  for (int row = 2; row < g->RowCount(); ++row) {
    if (!HasDate(row)) continue;
    if (IsPaidRow(row)) {
      paid[0] += Amount(3, row);
      continue;
    }
    const auto k = static_cast<std::size_t>(std::clamp(MonthIndex(RowDate(row)) - GStartIndex, 0, PeriodSize - 1));
    paid[k] += Amount(3, row);
    interest[k] += Amount(4, row);
  }
  for (std::size_t k = 0; k < paid.size(); ++k) {
    if (k > 0) {
      paid[k] += paid[k - 1];
      interest[k] += interest[k - 1];
    }
    ValueList1[k] = paid[k].Within();
    ValueList2[k] = interest[k].Within();
    ValueList3[k] = (nk::WideSum(S_LoanTotal) - paid[k]).Within();
  }
  nk::LoanGraphScale(std::max({ValueList3[0], ValueList1.back(), ValueList2.back()}), S_Decimal, MaxValue,
                     ValueInterval);
  const QFontMetrics fm(GraphFont());
  PeriodTitleSize = fm.horizontalAdvance(QStringLiteral("99/99")) + 6;
  GraphRect = Rect(fm.horizontalAdvance(MoneyText(MaxValue)) + 6, 16, GraphPaintBox->width() - 24,
                   GraphPaintBox->height() - 16);
  PeriodInterval = nk::LoanGraphPeriodInterval(PeriodTitleSize, (GraphRect.Right - GraphRect.Left) / (PeriodSize - 1));
  TipPeriod = -1;
  GraphPaintBox->update();
}

void TLoanForm::GraphPaintBoxPaint() {
  TCanvas* cp = GraphPaintBox->Canvas();
  if (!cp) return;
  TCanvas& c = *cp;
  QPainter& p = c.Painter();
  const int w = GraphPaintBox->width(), h = GraphPaintBox->height();
  c.Brush.Color = clBtnFace;
  c.FillRect(Rect(0, 0, w, h));
  p.setFont(GraphFont());
  const QFontMetrics fm(p.font());
  for (int i = 1; i <= 3; ++i) {
    p.fillRect(QRect(124 * i - 52, 5, 24, 5), nk::ToQColor(kLineColors[i - 1]));
    p.setPen(Qt::black);
    p.drawText(QPoint(124 * i - 24, 2 + fm.ascent()), QString::fromUtf8(kLegend[i - 1]));
  }
  if (ValueList1.empty() || MaxValue <= Currency()) return;
  const TRect& r = GraphRect;
  p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), nk::ToQColor(kPlotColor));
  p.setPen(Qt::black);
  p.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
  auto yOf = [&](Currency v) {
    return r.Bottom - static_cast<int>(std::lround(static_cast<long double>(r.Bottom - r.Top) * v.raw / MaxValue.raw));
  };
  auto xOf = [&](int period) {
    return r.Left + static_cast<int>(std::lround(static_cast<double>(r.Right - r.Left) * period / (PeriodSize - 1)));
  };
  // Counted in 128 bits: an axis that stops at the range's end has no room for one more step.
  for (__int128 raw = ValueInterval.raw; raw <= MaxValue.raw && ValueInterval > Currency(); raw += ValueInterval.raw) {
    const Currency v = Currency::FromRaw(static_cast<int64_t>(raw));
    const int y = yOf(v);
    p.setPen(Qt::black);
    const QString text = MoneyText(v);
    p.drawText(QRect(0, y - fm.height() / 2, r.Left - 3, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
    if (v < MaxValue) {
      p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
      p.drawLine(r.Left + 1, y, r.Right - 2, y);
    }
  }
  const int startMonth = nk::MonthOf(GStartDate);
  int lastLabel = -100000;
  for (int k = 0; k < PeriodSize; ++k) {
    const int x = xOf(k);
    const bool edge = k == 0 || k == PeriodSize - 1;
    const bool inner = x >= lastLabel + PeriodTitleSize && x <= r.Right - PeriodTitleSize &&
                       (startMonth + k - 1) % PeriodInterval == 0;
    if (!edge && !inner) continue;
    if (!edge) {
      p.setPen(Qt::gray);
      p.drawLine(x, r.Bottom - 5, x, r.Bottom + 3);
    }
    const TDateTime month = nk::IncMonth(GStartDate, k);
    p.setPen(Qt::black);
    p.drawText(QRect(x - PeriodTitleSize / 2, r.Bottom + 1, PeriodTitleSize, 14), Qt::AlignCenter,
               nk::FormatDateTime(u"yy/mm", month));
    lastLabel = x;
  }
  const std::vector<Currency>* lists[3] = {&ValueList1, &ValueList2, &ValueList3};
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 3; ++i) {
    p.setPen(QPen(nk::ToQColor(kLineColors[i]), 2));
    QPolygon line;
    for (int k = 0; k < PeriodSize; ++k) line << QPoint(xOf(k), yOf((*lists[i])[k]));
    p.drawPolyline(line);
  }
  // The value tip of the month under the pointer.
  if (TipPeriod < 0 || TipPeriod >= PeriodSize) return;
  p.setPen(nk::ToQColor(kCursorColor));
  p.drawLine(TipX, r.Top, TipX, r.Bottom - 1);
  const QString valueWidthText = MoneyText(MaxValue);
  const int labelW = fm.horizontalAdvance(QString::fromUtf8(kTipLabels[0]));
  const int valueW = fm.horizontalAdvance(valueWidthText);
  // As wide as its texts, also past 200 pixels: a narrower tip would cut a large balance.
  const int tipW = labelW + valueW + 28;
  int tx = TipX + 10;
  const int ty = std::max(0, TipY - 54);  // near the top the tip stays whole inside the paint box
  if (tx + tipW > w) tx = TipX - tipW;
  p.fillRect(QRect(tx, ty, tipW, kTipHeight), Qt::white);
  p.setPen(Qt::black);
  p.drawText(QRect(tx + 4, ty, tipW - 4, kTipLine), Qt::AlignLeft | Qt::AlignVCenter,
             nk::FormatDateTime(u"yyyy/mm", nk::IncMonth(GStartDate, TipPeriod)));
  for (int i = 0; i < 3; ++i) {
    const int ly = ty + kTipLine * (i + 1);
    p.fillRect(QRect(tx + 4, ly + 4, 12, 5), nk::ToQColor(kLineColors[i]));
    p.setPen(Qt::black);
    p.drawText(QRect(tx + 4, ly, labelW, kTipLine), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kTipLabels[i]));
    p.drawText(QRect(tx + labelW + 8, ly, valueW + 8, kTipLine), Qt::AlignRight | Qt::AlignVCenter,
               MoneyText((*lists[i])[TipPeriod]));
  }
}

void TLoanForm::GraphPaintBoxMouseMove(int X, int Y) {
  const TRect& r = GraphRect;
  int period = -1;
  if (!ValueList1.empty() && X >= r.Left - 16 && X < r.Right + 16 && Y >= r.Top - 8 && Y < r.Bottom + 16 &&
      r.Right > r.Left) {
    const int k =
        static_cast<int>(std::lround(static_cast<double>(X - r.Left) / (r.Right - r.Left) * (PeriodSize - 1)));
    if (k >= 0 && k < PeriodSize) period = k;
  }
  if (period == TipPeriod && X == TipX && Y == TipY) return;
  TipPeriod = period;
  TipX = X;
  TipY = Y;
  GraphPaintBox->update();
}

void TLoanForm::GraphPaintBoxMouseLeave() {
  if (TipPeriod < 0) return;
  TipPeriod = -1;
  GraphPaintBox->update();
}
