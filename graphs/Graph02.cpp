// The composition-ratio trend window: balances per period from the series table for its plot, and
// the tip of the hovered period.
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
#include "graphs/GCommon.h"
#include "graphs/GrfGlobals.h"
#include "graphs/PeriodSums.h"
#include "graphs/SeriesTable.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph02Form* Graph02Form = nullptr;

namespace {

// The period index of dated amounts read in date order: the period looked up only when a date
// leaves the period of the amount before.
class PeriodOfRows {
 public:
  using IndexOf = std::function<int(TDateTime)>;
  PeriodOfRows(int PeriodType, IndexOf Index) : type_(PeriodType), index_(std::move(Index)) {}

  int operator()(TDateTime d) {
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

TGraph02Form::TGraph02Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent) : TGraphForm(ARequest, AWork, parent) {
  for (QWidget* w : {static_cast<QWidget*>(GraphTypeGroup), static_cast<QWidget*>(CountTypeLabel),
                     static_cast<QWidget*>(CountTypeCombo)})
    w->hide();
  PeriodTypeGroup->setGeometry(10, 2, 169, 29);
  if (Request().Is({Kind::CategoryShareTrendGraph})) {
    FCategoryOptions = true;
    // 51 wide where the layout gives 49: this platform's check indicator takes 2 px more beside "累積".
    AddTotalCheckBox(QRect(12, 13, 51, 17));
    PeriodTypeGroup->setGeometry(72, 2, 169, 29);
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
  std::vector<TValueArray>& values = FShare.Values;
  values.assign(PeriodSize, TValueArray(static_cast<size_t>(GraphCount)));
  PeriodOfRows periodOf(PeriodType(), [this](TDateTime d) { return PeriodIndexOf(d); });
  PeriodSums sums(PeriodSize, GraphCount);
  for (int i = 0; i < GraphCount; ++i) {
    const bool negate = Negated(RowKey(Work().KeyList, StartIndex + i).left(8));
    for (const TDatedAmount& a : Work().Series.Dated(StartIndex + i)) {
      const int p = periodOf(a.Date) - StartDateIndex;
      // The data module writes no amount outside the range; one that came would be left out.
      if (p < 0 || p >= PeriodSize) continue;
      if (negate) sums.Sub(p, i, a.Amount);
      else sums.Add(p, i, a.Amount);
    }
    if (RunningTotals()) sums.RunOn(i);
    for (int p = 0; p < PeriodSize; ++p) values[p][i] = sums.Value(p, i);
  }
  FShare.Series = GraphCount;
  FShare.PeriodType = PeriodType();
  FShare.StartDate = StartDate;
  FShare.NoShareText = NoShareText();
  FShare.LayOut(GraphArea->width(), GraphArea->height());
  TakeAxes(FShare.Rect, FShare.Max, FShare.Min, ValueInterval, FShare.ValueTitleSize);
}

void TGraph02Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  FShare.Draw(C, PaintBox, Control);
}

void TGraph02Form::PrepareTip() {
  const QFontMetrics fm(TipFont());
  GraphKeyWidth = 0;
  for (int i = 0; i < GraphCount; ++i)
    GraphKeyWidth = std::max(GraphKeyWidth,
                             fm.horizontalAdvance(QStringLiteral("   ") + Work().Series.Name(StartIndex + i)));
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
  return {FShare.Periods(), [this](int i) { return FShare.Values[GraphIndex1][i]; },
          [this](int i) { return TipShareText(GraphIndex1, i); }};
}

}  // namespace nkgrf
