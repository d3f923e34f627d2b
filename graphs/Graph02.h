#pragma once
// The account composition-ratio trend graph: for every period one bar that always reaches 100 %,
// stacked from the top with one segment per account of a group, each the account's share of the
// group's positive balances at the period's end. One page a group (assets, liabilities,
// calculated accounts); negative and zero balances get no segment and no part of the total.
//
// The window is the graph window (GraphForm.h) with a 100 % composition plot (SharePlot.h): no
// graph-type or graphs-a-page
// choice, the period type alone in the options, a tip listing every account of the page with
// its amount and share. The category composition-ratio trend is this window with categories:
// expenses (and calculated categories of the expense side) count as positive amounts, each
// period divides its own amounts unless "累積" sums them from the first period on, and the
// header shows the request's group filter below the period.
#include <vector>

#include "graphs/GraphForm.h"
#include "graphs/SharePlot.h"

namespace nkgrf {

class TGraph02Form : public TGraphForm {
  Q_OBJECT
 public:
  TGraph02Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent = nullptr);

  // Values of one period: the page's series (accounts in row order), then the period's total of
  // the positive ones, its 100 %.
  using TValueArray = TSharePlot::TValueArray;

  PlotKind Plot() const override { return PlotKind::Share; }
  void MakePageData(const QWidget* GraphArea) override;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  void HitTest(int X, int Y, int& Period, int& Series) const override { FShare.HitTest(X, Y, Period, Series); }

  // The page's plot as drawn; the segment of Series in Period (of no height for a value of 0 or
  // below, or a total of 0).
  const TSharePlot& SharePlot() const { return FShare; }
  TRect BarRect(int Period, int Series) const { return FShare.BarRect(Period, Series); }
  const std::vector<TValueArray>& Shares() const { return FShare.Values; }
  nk::WideSum PeriodTotal(int Period) const { return FShare.PeriodTotal(Period); }
  // The share column of the tip for Series in Period ("  60.0%", or the dashes).
  QString TipShareText(int Period, int Series) const { return FShare.ShareText(Period, Series); }
  int TipWidth() const { return FTipWidth; }
  QStringList TipText() const override { return PeriodTipLines(TipColumns()); }

 protected:
  // Whether a key's amounts are negated so that they count as positive (debts, expenses).
  bool Negated(const QString& Key) const;
  // The share column of a value that has none.
  QString NoShareText() const { return FCategoryOptions ? QStringLiteral("   ---") : QStringLiteral("  ---"); }

  int FirstGraphType() const override { return gtBar; }
  int FirstGraphSize() const override { return kAllOnOnePage; }
  int MaxGraphCount() const override { return kAllOnOnePage; }
  int ParamPanelHeight() const override { return kShareParamHeight; }
  // The account graph's edit of a header label stays open over a click on the graph; the category
  // graph's ends as on the panels.
  bool GraphClickEndsLabelEdit() const override { return FCategoryOptions; }
  void PrepareTip() override;
  // The tip's columns: each key's value and share in the period under the pointer.
  PeriodTipColumns TipColumns() const;
  void DrawTip(TCanvas& Canvas, int X, int Y) override { DrawPeriodTip(Canvas, X, Y, TipColumns()); }
  void DrawGraphBar(int Period, int Series, const QWidget* Control, TCanvas& Canvas, bool Lighten) override {
    FShare.DrawBar(Canvas, Period, Series, Control, Lighten);
  }

  static constexpr int kShareParamHeight = 35;

  TSharePlot FShare;
  int GraphRateWidth = 0;
};

// The window while it is open.
extern TGraph02Form* Graph02Form;

}  // namespace nkgrf
