#pragma once
// The loan payment trend graph: one loan account a page. For every fiscal month or year of the
// period a bar of the principal repaid with the interest stacked on it, against the value axis
// at the left, and the loan's balance as a black line through the slots' middles against a
// second axis at the right; the two axes share their grid lines. Above the graph the loan's
// date and amount (and the account's start and opening balance when it starts later).
//
// A bar window of the graph window (GraphForm.h) with a loan plot (LoanPlot.h): one column of
// names in the legend grid, the series legend above the plot (interest and principal), the
// three-line hover tip.
#include "graphs/GraphForm.h"
#include "graphs/LoanPlot.h"

class QLabel;

namespace nkgrf {

// Whether the period D1 .. D2 allows "月別": not when it reaches the fifth fiscal year after the
// one that holds D1.
bool LoanMonthsAllowed(TDateTime D1, TDateTime D2);

class TGraph09Form : public TGraphForm {
  Q_OBJECT
 public:
  // Interest, principal repaid, balance of one period.
  using TLoanValues = TLoanPlot::TLoanValues;

  TGraph09Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent = nullptr);

  PlotKind Plot() const override { return PlotKind::Bars; }
  void GraphDisp() override;
  void MakePageData(const QWidget* GraphArea) override;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  void HitTest(int X, int Y, int& Index, int& Series) const override { FLoan.HitTest(X, Y, Index, Series); }
  // The hover tip's heading and its three lines (caption, value text), as drawn.
  QString TipHeading() const;
  QString TipLine(int Line) const;
  QString PageTypeText() const override;

  // 1 by month, 2 by year.
  int LoanPeriodType() const;
  // The page's plot as drawn (tests, the print layout) and its parts.
  const TLoanPlot& Loan() const { return FLoan; }
  const TLoanPlot* PageLoan() const override { return &FLoan; }
  const std::vector<TLoanValues>& LoanValues() const { return FLoan.Values; }
  int Periods() const { return PeriodSize; }
  int ValueY1(Currency v) const { return FLoan.ValueY1(v); }
  int ValueY2(Currency v) const { return FLoan.ValueY2(v); }
  int SlotX(int i) const { return FLoan.SlotX(i); }
  // The bar (0 interest, 1 principal) of a period; the balance's point in the slot's middle.
  TRect LoanBarRect(int Period, int Bar) const { return FLoan.BarRect(Period, Bar); }
  TPoint BalancePoint(int Period) const { return FLoan.BalancePoint(Period); }
  // An amount with the loan's decimals.
  QString LoanText(Currency v) const { return FLoan.ValueText(v); }
  // The loan's date and amount labels as GraphDisp sets them: true when the loan's date is not
  // before the account's start (then only NameLabel4 and NameLabel5 show).
  bool LoanLabelsPlain() const { return FLoan.LabelsPlain(); }
  QString LoanLabel(int Which) const { return FLoan.Label(Which); }  // 4, 5: bold; 40, 50: bracketed

  QLabel* ColorLabel3 = nullptr;
  QLabel* NameLabel3 = nullptr;
  QLabel* NameLabel4 = nullptr;
  QLabel* NameLabel5 = nullptr;
  QLabel* NameLabel4S = nullptr;
  QLabel* NameLabel5S = nullptr;

 protected:
  void FormShow() override;
  void PlotAreaResized() override { PlaceLoanLabels(); }
  // The balance line's swatch and name and the loan's labels beside the series legend.
  void PlaceLoanLabels();
  void PrepareTip() override;
  // Near the top the tip is cut at the paint box's edge rather than dropped below the pointer.
  void DrawTip(TCanvas& Canvas, int X, int Y) override;
  static bool TipSwatch(int Line, int t, TRect& R, TColor& Colour);
  void DrawGraphBar(int Period, int Bar, const QWidget* Control, TCanvas& Canvas, bool Lighten) override;
  void DrawHoverLine(TCanvas& Canvas) override;
  void UpdatePeriodTypes();
  // A loan a page and no headings: the row is the page.
  int PageOfLegendRow(int Row) const override { return Row; }
  TDateTime PeriodStartOf(TDateTime Date) const;
  int PeriodIndexOf(TDateTime Date) const;

  TLoanPlot FLoan;
  bool FSuspendTypeClick = false;
};

// The window while it is open.
extern TGraph09Form* Graph09Form;

}  // namespace nkgrf
