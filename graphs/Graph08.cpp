/*
 * Shows one key-list line a page as twelve months of paired bars, the year before the request's
 * beside the request's own. MakePageData moves the amounts from the series table through
 * PeriodSums into FBars, and the drawing and tip methods then read FBars, so it must have run for
 * the page first. The total check box affects both the sums and the tip's heading.
 */
#include "graphs/Graph08.h"

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "data/Periods.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/PeriodSums.h"
#include "graphs/SeriesTable.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph08Form* Graph08Form = nullptr;

namespace {

constexpr int kMonths = 12;

QString FiscalYear(int year) { return QString::number(year) + QStringLiteral("年度"); }

}  // namespace

TGraph08Form::TGraph08Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent) : TGraphForm(ARequest, AWork, parent) {
  UseNameLegend();
  AddSeriesLegend(FiscalYear(Request().Year - 1), FiscalYear(Request().Year));
  UseGroupLabel();
  ParamPanel->show();
  // The period is fixed at twelve months below, so the choices of period, graph and count type are
  // hidden.
  for (QWidget* w : {static_cast<QWidget*>(PeriodTypeGroup), static_cast<QWidget*>(GraphTypeGroup),
                     static_cast<QWidget*>(CountTypeLabel), static_cast<QWidget*>(CountTypeCombo)})
    w->hide();
  AddTotalCheckBox(QRect(10, 13, 60, 20));
  SeriesLegend->Place(16, 56, 57, 128, 168, 57);
  SeriesLegend->Print = {57, 128, 168, 57, true};
  PeriodSize = kMonths;
  FBars.Layout = TBarPlot::TLayout::Slots;
  FBars.Slots = kMonths;
  FBars.ValueText = [this](Currency v) { return ValueText(v); };
}

QString TGraph08Form::PageTypeText() const {
  return TGraphForm::PageTypeText() + u'：' + Work().Series.Name(StartIndex);
}

// Counts from StartDate, which must be set first: from April, q = 9 gives January, "1月".
QString TGraph08Form::MonthText(int q) const { return nk::FormatDateTime(u"m\"月\"", nk::IncMonth(StartDate, q)); }

void TGraph08Form::MakePageData(const QWidget* GraphArea) {
  // Comes before the loop because the labels made there count from this date.
  StartDate = GetPeriodDate(duMonthly, 0, ParseDate(Request().Date1));
  PeriodSize = kMonths;
  FBars.Values.assign(kMonths, TValueArray{});
  FBars.Labels.assign(kMonths, QString());
  PeriodSums sums(kMonths, 2);
  for (int m = 0; m < kMonths; ++m) {
    // The table keeps the two years side by side for each month: month 3 reads column 6 for the
    // earlier year and column 7 for the later.
    for (int s = 0; s < 2; ++s) sums.Add(m, s, Work().Series.Amount(StartIndex, 2 * m + s));
    FBars.Labels[m] = MonthText(m);
  }
  for (int s = 0; s < 2; ++s) {
    // Runs after every month has been added and before the values are read: 100, 50, 30 become
    // 100, 150, 180.
    if (TotalCheckBox->isChecked()) sums.RunOn(s);
    for (int m = 0; m < kMonths; ++m) FBars.Values[m][s] = sums.Value(m, s);
  }
  FBars.LayOut(GraphArea->width(), GraphArea->height());
  TakeBarAxes(FBars);
}

void TGraph08Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  FBars.Draw(C, PaintBox, Control);
}

void TGraph08Form::DrawGraphBar(int Index, int Series, const QWidget* Control, TCanvas& C, bool Lighten) {
  if (FDispEnabled) FBars.DrawBar(C, Index, Series, Control, Lighten);
}

QString TGraph08Form::TipHeading() const {
  if (GraphIndex1 < 0) return {};
  const QString month = MonthText(GraphIndex1);
  // Running totals cover a span, so hovering the third month from April reads "4月～6月" instead of
  // "6月".
  return TotalCheckBox->isChecked() ? MonthText(0) + u'～' + month : month;
}

QString TGraph08Form::TipCaption(int Line) const {
  switch (Line) {
    case 0: return QStringLiteral("   ") + FiscalYear(Request().Year - 1);
    case 1: return QStringLiteral("   ") + FiscalYear(Request().Year);
    default: return QString(6, u' ') + u'差';
  }
}

QString TGraph08Form::TipLine(int Line) const {
  if (GraphIndex1 < 0 || GraphIndex1 >= FBars.Count()) return {};
  const TValueArray& v = FBars.Values[GraphIndex1];
  // The third line is the later year less the earlier: 300 and 360 give 60, and a fall comes out
  // negative.
  const nk::WideSum amount = Line == 0 ? v[0] : Line == 1 ? v[1] : v[1] - v[0];
  return TipCaption(Line) + u'\t' + ValueText(amount).rightJustified(GraphValueChars, u' ');
}

void TGraph08Form::DrawTip(TCanvas& Canvas, int X, int Y) {
  // Stops before anything is drawn when no bar is hovered or the index lies past the bars, cases
  // where TipLine would return empty text.
  if (GraphIndex1 < 0 || GraphIndex1 >= FBars.Count()) return;
  DrawSeriesTip(Canvas, X, Y, TipHeading(), {TipLine(0), TipLine(1), TipLine(2)}, false, &SeriesSwatch);
}

}  // namespace nkgrf
