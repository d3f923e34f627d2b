// The trend window: the values of a page from the series table for its plot, and the hover tip.
#include "graphs/Graph01.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "data/Periods.h"
#include "graphs/GCommon.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/PeriodSums.h"
#include "graphs/SeriesTable.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph01Form* Graph01Form = nullptr;

TGraph01Form::TGraph01Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent) : TGraphForm(ARequest, AWork, parent) {}

void TGraph01Form::MakePageData(const QWidget* GraphArea) {
  StartDate = PeriodStartOf(Request().Date1);
  LastDate = PeriodStartOf(Request().Date2);
  StartDateIndex = PeriodIndexOf(StartDate);
  PeriodSize = std::max(PeriodIndexOf(LastDate) - StartDateIndex + 1, GraphType() == gtLine ? 2 : 1);
  std::vector<TValueArray>& values = FTrend.Values;
  values.assign(PeriodSize, TValueArray{});
  // The amounts carry the sign the journal gives: a debt's balance and an expense are already
  // negative, so they lie below zero as they are. (Negating liability and expense keys, as
  // the budget and comparison graphs do to compare sizes, would turn them upward.)
  PeriodSums sums(PeriodSize, GraphCount);
  for (int i = 0; i < GraphCount; ++i) {
    for (const TDatedAmount& a : Work().Series.Dated(StartIndex + i)) {
      const int p = PeriodIndexOf(PeriodStartOf(a.Date)) - StartDateIndex;
      // Amounts outside the graph's periods are left out.
      if (p >= 0 && p < PeriodSize) sums.Add(p, i, a.Amount);
    }
    if (RunningTotals()) sums.RunOn(i);
    for (int p = 0; p < PeriodSize; ++p) values[p][i] = sums.Value(p, i);
  }
  FTrend.Graphs = GraphCount;
  FTrend.GraphSize = GraphSize;
  FTrend.GraphType = GraphType();
  FTrend.PeriodType = PeriodType();
  FTrend.StartDate = StartDate;
  FTrend.PeriodEnd = ParseDate(Request().Date2);
  FTrend.ValueText = [this](Currency v) { return ValueText(v); };
  FTrend.LayOut(GraphArea->width(), GraphArea->height());
  TakeAxes(FTrend.Rect, FTrend.Max, FTrend.Min, FTrend.Step, FTrend.ValueTitleSize);
  TakePeriodAxis(FTrend);
}

void TGraph01Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  FTrend.Draw(C, PaintBox, Control);
}

void TGraph01Form::PrepareTip() {
  const QFontMetrics fm(TipFont());
  GraphKeyWidth = 0;
  for (int i = 0; i < GraphCount; ++i)
    GraphKeyWidth =
        std::max(GraphKeyWidth, fm.horizontalAdvance(QStringLiteral("   ") + Work().Series.Name(StartIndex + i)));
  GraphValueChars = static_cast<int>(std::max(ValueText(MaxValue).size(), ValueText(MinValue).size())) + 1;
  GraphValueWidth = fm.horizontalAdvance(QString(GraphValueChars, u'9'));
  const int title = TipTitleWidth();
  if (title > 0 && GraphKeyWidth + GraphValueWidth + 8 < title) GraphKeyWidth = title - GraphValueWidth - 8;
  FTipWidth = GraphKeyWidth + GraphValueWidth + 24;
  FTipHeight = GraphCount * 15 + 31;
}

TGraphForm::PeriodTipColumns TGraph01Form::TipColumns() const {
  return {FTrend.Periods(), [this](int i) { return FTrend.Values[GraphIndex1][i]; }, {}};
}

}  // namespace nkgrf
