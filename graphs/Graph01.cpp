// The trend plot: the values of a page from the work table, the value and period axes, lines and
// bars, and the hover tip.
#include "graphs/Graph01.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "data/Periods.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph01Form* Graph01Form = nullptr;

TGraph01Form::TGraph01Form(const GraphRequest& ARequest, QWidget* parent) : TGraphForm(ARequest, parent) {}

void TGraph01Form::MakePageData(const QWidget* GraphArea) {
  StartDate = PeriodStartOf(Request().Date1);
  LastDate = PeriodStartOf(Request().Date2);
  StartDateIndex = PeriodIndexOf(StartDate);
  PeriodSize = std::max(PeriodIndexOf(LastDate) - StartDateIndex + 1, GraphType() == gtLine ? 2 : 1);
  ValueList.assign(PeriodSize, TValueArray{});
  QStringList codes;
  for (int i = 0; i < GraphCount && !KeyList.isEmpty(); ++i) codes << RowKey(StartIndex + i).left(8);
  // The rows carry the sign the journal gives: a debt's balance and an expense are already
  // negative, so they lie below zero as they are. (Negating liability and expense keys, as
  // the budget and comparison graphs do to compare sizes, would turn them upward.)
  ReadKeyRows(codes, [&](int i, const QString& key, Currency v) {
    const int p = PeriodIndexOf(PeriodStartOf(key.mid(8, 10))) - StartDateIndex;
    // Rows outside the graph's periods are left out.
    if (p >= 0 && p < PeriodSize) ValueList[p][i] += v;
  });
  if (RunningTotals())
    for (int j = 1; j < PeriodSize; ++j)
      for (int i = 0; i < GraphCount; ++i) ValueList[j][i] += ValueList[j - 1][i];
  MaxValue = Currency::FromInt(10000);
  MinValue = Currency();
  for (const TValueArray& period : ValueList)
    for (int i = 0; i < GraphCount; ++i) {
      MaxValue = std::max(MaxValue, period[i]);
      MinValue = std::min(MinValue, period[i]);
    }
  ValueInterval = ValueAxisStep(MaxValue, MinValue);
  ValueTitleSize = std::max(PlotLabelWidth(ValueText(MaxValue)), PlotLabelWidth(ValueText(MinValue))) + 6;
  const QString sample = PeriodType() == ptDay     ? QStringLiteral("99/99/99")
                         : PeriodType() == ptMonth ? QStringLiteral("99/99")
                                                   : QStringLiteral("9999");
  PeriodTitleSize = PlotLabelWidth(sample) + 6;
  GraphRect = TRect(ValueTitleSize, 16, GraphArea->width() - 24, GraphArea->height() - 16);
  GraphWidth = GraphRect.Width();
  GraphHeight = GraphRect.Height();
  PeriodInterval = PeriodTickStep(GraphType(), PeriodType(), PeriodSize,
                                  nk::YearOf(StartDate) * 12 + nk::MonthOf(StartDate), ParseDate(Request().Date2),
                                  PeriodTitleSize, GraphWidth, DDGroup, MMGroup);
}

TPoint TGraph01Form::LinePoint(int Period, int Graph) const {
  const int x = GraphRect.Left + RoundPixel(static_cast<double>(GraphWidth) / std::max(1, PeriodSize - 1) * Period);
  return TPoint{x, ValueY(ValueList[Period][Graph])};
}

void TGraph01Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  ClearPlot(C, PaintBox, Control);
  if (MinValue >= MaxValue || ValueList.empty()) return;
  const TRect& g = GraphRect;
  StartPlot(C, MinValue < Currency(), TRect(g.Left, ValueY(Currency()), g.Right, g.Bottom), Control);
  const bool line = GraphType() == gtLine;
  if (ValueInterval > Currency()) {
    for (Currency v = MinValue; v <= MaxValue; v += ValueInterval) {
      const int y = ValueY(v);
      const TRect label = line && v == MinValue ? TRect(0, y - 10, g.Left - 2, y + 4) : TRect(0, y - 6, g.Left - 2, y + 8);
      PageDrawText(C, ValueText(v), label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
      DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  QString text;
  if (!line) {
    PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
    const auto x = [&](int i) { return g.Left + RoundPixel(static_cast<double>(GraphWidth) / PeriodSize * i); };
    for (int i = 0; i < PeriodSize; ++i) {
      DottedPageLine(C, clGray, x(i + 1), g.Bottom, x(i + 1), g.Top, Control);
      PeriodLabelText(PeriodType(), i, text, StartDate);
      PageDrawText(C, text, TRect(x(i), g.Bottom + 2, x(i + 1), g.Bottom + 15),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
    }
    for (int p = 0; p < PeriodSize; ++p)
      for (int i = 0; i < GraphCount; ++i) DrawGraphBar(p, i, Control, C, false);
    return;
  }
  int lastX = -1000000;
  for (int i = 0; i < PeriodSize; ++i) {
    const int x = LinePoint(i, 0).X;
    bool labelled = i == 0 || i == PeriodSize - 1;
    if (!labelled && x >= lastX + PeriodTitleSize && x < g.Right - PeriodTitleSize) {
      switch (PeriodType()) {
        case ptDay: {
          const TDateTime d = StartDate + i;
          labelled = (DDGroup >> nk::DayOf(d) & 1u) && (MMGroup >> nk::MonthOf(d) & 1u);
          break;
        }
        case ptMonth: labelled = (i + nk::MonthOf(StartDate) - 1) % PeriodInterval == 0; break;
        default: labelled = (i + nk::YearOf(StartDate) - 1) % PeriodInterval == 0; break;
      }
    }
    if (!labelled) continue;
    lastX = x;
    if (i == 0) PageLine(C, clGray, 1, x, g.Bottom, x, g.Top, Control);
    else DottedPageLine(C, clGray, x, g.Bottom, x, g.Top, Control);
    PeriodLabelText(PeriodType(), i, text, StartDate);
    PageDrawText(C, text, TRect(x - PeriodTitleSize / 2, g.Bottom + 2, x + PeriodTitleSize / 2, g.Bottom + 15),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  for (int i = 0; i < GraphCount; ++i) DrawGraphLine(i, C, Control);
}

void TGraph01Form::DrawGraphLine(int Graph, TCanvas& C, const QWidget* Control) {
  TColor colour = GraphColors[Graph % 8];
  int width = 2;
  if (Control != nullptr && PrinterType == 0) {
    static constexpr TColor kColours[8] = {clBlack, clSilver, clBlack, clSilver, clGray, clGray, clGray, clGray};
    static constexpr int kWidths[8] = {2, 2, 4, 4, 4, 4, 4, 4};
    colour = kColours[Graph % 8];
    width = kWidths[Graph % 8];
  }
  for (int p = 1; p < PeriodSize; ++p) {
    const TPoint a = LinePoint(p - 1, Graph), b = LinePoint(p, Graph);
    PageLine(C, colour, width, a.X, a.Y, b.X, b.Y, Control);
  }
}

void TGraph01Form::DrawGraphBar(int Period, int Graph, const QWidget* Control, TCanvas& C, bool Lighten) {
  if (GraphType() == gtLine || Graph < 0 || Period < 0 || Period >= PeriodSize) return;
  C.Pen.Style = psSolid;
  C.Pen.Width = Control != nullptr ? ScreenToPrinterX(1) : 1;
  DrawGradientShape(C, gsVerticalBar, GraphRect, BarRect(Period, Graph), Graph, Control == nullptr && Lighten, Control);
}

void TGraph01Form::HitTest(int X, int Y, int& Period, int& Graph) const {
  Period = -1;
  Graph = -1;
  const TRect& g = GraphRect;
  if (GraphWidth <= 0 || ValueList.empty()) return;
  if (GraphType() == gtBar) {
    if (X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
    Period = static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / GraphWidth * PeriodSize));
  } else {
    if (X < g.Left - 16 || X >= g.Right + 16 || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
    Period = RoundPixel(static_cast<double>(X - g.Left) / GraphWidth * (PeriodSize - 1));
  }
  if (Period < 0) {
    Period = -1;
    return;
  }
  Period = std::min(Period, PeriodSize - 1);
  if (GraphType() != gtBar) return;
  for (int i = 0; i < GraphCount; ++i) {
    const TRect r = BarRect(Period, i);
    if (r.Left <= X && X <= r.Right) {
      Graph = i;
      return;
    }
  }
}

void TGraph01Form::PrepareTip() {
  const QFontMetrics fm(TipFont());
  GraphKeyWidth = 0;
  for (int i = 0; i < GraphCount; ++i)
    GraphKeyWidth =
        std::max(GraphKeyWidth, fm.horizontalAdvance(QStringLiteral("   ") + KeyList.value(StartIndex + i).section(u'\t', 1, 1)));
  GraphValueChars = static_cast<int>(std::max(ValueText(MaxValue).size(), ValueText(MinValue).size())) + 1;
  GraphValueWidth = fm.horizontalAdvance(QString(GraphValueChars, u'9'));
  const int title = TipTitleWidth();
  if (title > 0 && GraphKeyWidth + GraphValueWidth + 8 < title) GraphKeyWidth = title - GraphValueWidth - 8;
  FTipWidth = GraphKeyWidth + GraphValueWidth + 24;
  FTipHeight = GraphCount * 15 + 31;
}

TGraphForm::PeriodTipColumns TGraph01Form::TipColumns() const {
  return {static_cast<int>(ValueList.size()), [this](int i) { return ValueList[GraphIndex1][i]; }, FTipWidth - 8, {}};
}

}  // namespace nkgrf
