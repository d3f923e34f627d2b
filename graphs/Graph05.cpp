// The budget-against-actual window: its layout and paging, the page's amounts from the key list
// into its bar plot, the hover tip.
#include "graphs/Graph05.h"

#include <QLabel>

#include <algorithm>

#include "graphs/GrfData.h"
#include "graphs/SeriesTable.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph05Form* Graph05Form = nullptr;

namespace {

// Rows of a screen page: the paint box's first 32 pixels, then 40 a row.
constexpr int kRowsTop = 32;
constexpr int kRowPitch = 40;

// The two periods of the period comparison graph.
QString FirstPeriod(const GraphRequest& R) { return QStringLiteral("%1 ～ %2").arg(R.Date1, R.Date2); }
QString SecondPeriod(const GraphRequest& R) { return QStringLiteral("%1 ～ %2").arg(R.SDate1, R.SDate2); }

}  // namespace

int BarRowsPerPage(int PaintBoxHeight) {
  const int rows = (PaintBoxHeight - kRowsTop) / kRowPitch;
  return rows > 0 ? rows : 1;
}

TGraph05Form::TGraph05Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent) : TGraphForm(ARequest, AWork, parent) {
  ParamPanel->hide();
  UseNameLegend();
  AddSeriesLegend(QStringLiteral("予算"), QStringLiteral("実績"));
  FBars.Layout = TBarPlot::TLayout::Rows;
  FBars.ValueText = [this](Currency v) { return ValueText(v); };
  if (Request().Is({Kind::PeriodCompareGraph})) {
    FPeriodCompare = true;
    UseGroupLabel();
    SeriesLegend->SetName(0, FirstPeriod(Request()));
    SeriesLegend->SetName(1, SecondPeriod(Request()));
    // The names are as wide as "yyyy/mm/dd ～ yyyy/mm/dd"; the second pair stands further right.
    SeriesLegend->Place(16, 56, 161, 248, 288, 161);
    SeriesLegend->Print = {161, 248, 288, 161, true};
  }
}

// ---- paging and layout ------------------------------------------------------------------

void TGraph05Form::PlotAreaResized() {
  if (FShown) {
    const int rows = ScreenRows(GraphPaintBox->height());
    if (rows != GraphSize) {
      GraphSize = rows;
      PageCount = GroupPageCount(Request().Kind, Work().KeyList, GraphSize);
      FromPage = 1;
      ToPage = PrintPageCount();
    }
  }
  // A page past the last one would show the key list's first row, another group's: the last page
  // is shown instead.
  PageIndex = std::clamp(PageIndex, 0, std::max(0, PageCount - 1));
}

// ---- the page's amounts and the plot --------------------------------------------------------

void TGraph05Form::MakePageData(const QWidget* GraphArea) {
  FBars.Values.assign(GraphCount, TValueArray{});
  FBars.Labels.assign(GraphCount, QString());
  for (int i = 0; i < GraphCount; ++i) {
    for (int s = 0; s < 2; ++s) FBars.Values[i][s] = Work().Series.Amount(StartIndex + i, ColumnOfSeries(s));
    FBars.Labels[i] = Work().Series.Name(StartIndex + i);
  }
  FBars.Slots = GraphSize;
  FBars.LayOut(GraphArea->width(), GraphArea->height());
  TakeBarAxes(FBars);
}

void TGraph05Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  FBars.Draw(C, PaintBox, Control);
}

void TGraph05Form::DrawGraphBar(int Index, int Series, const QWidget* Control, TCanvas& C, bool Lighten) {
  if (FDispEnabled) FBars.DrawBar(C, Index, Series, Control, Lighten);
}

// ---- the hover tip ---------------------------------------------------------------------------

QString TGraph05Form::TipCaption(int Line) const {
  if (FPeriodCompare) {
    switch (Line) {
      case 0: return QStringLiteral("   ") + FirstPeriod(Request());
      case 1: return QStringLiteral("   ") + SecondPeriod(Request());
      default: return QString(14, u' ') + u'差';
    }
  }
  static const QString kCaptions[3] = {QStringLiteral("   予算"), QStringLiteral("   実績"), QStringLiteral("    差")};
  return kCaptions[std::clamp(Line, 0, 2)];
}

QString TGraph05Form::TipHeading() const {
  if (GraphIndex1 < 0) return {};
  return Work().Series.Name(StartIndex + GraphIndex1);
}

QString TGraph05Form::TipLine(int Line) const {
  if (GraphIndex1 < 0 || GraphIndex1 >= FBars.Count()) return {};
  const TValueArray& v = FBars.Values[GraphIndex1];
  const nk::WideSum amount = Line == 0 ? v[0] : Line == 1 ? v[1] : v[1] - v[0];
  return TipCaption(Line) + u'\t' + ValueText(amount).rightJustified(GraphValueChars, u' ');
}

void TGraph05Form::PrepareTip() {
  PrepareSeriesTip(FPeriodCompare ? QStringLiteral("   yyyy/mm/dd ～ yyyy/mm/dd") : QStringLiteral("   予算"), true);
}

void TGraph05Form::DrawTip(TCanvas& Canvas, int X, int Y) {
  if (GraphIndex1 < 0 || GraphIndex1 >= FBars.Count()) return;
  DrawSeriesTip(Canvas, X, Y, TipHeading(), {TipLine(0), TipLine(1), TipLine(2)}, true, &SeriesSwatch);
}

}  // namespace nkgrf
