#pragma once
// The loan plot of the loan payment trend graph: for every fiscal month or year of the period a
// bar of the principal repaid with the interest stacked on it, against the value axis at the
// left, and the loan's balance as a black line through the slots' middles against a second axis
// at the right; the two axes share their grid lines (LoanAxisScale). The plot also keeps the
// loan's date and amount and the account's start and opening balance, which the window and the
// printed page show above it.
//
// The plot is a value: the window fills its amounts and the loan's facts, lays it out inside a
// paint box (LayOut), and draws it on any canvas, the screen's image or a printed page (Control
// being the print layout's paint box through which everything maps onto the page).
#include <QString>

#include <array>
#include <vector>

#include "graphs/GCommon.h"
#include "graphs/PeriodAxis.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

// The right axis rounded so that its grid lines fall on the left axis's: with B = the smallest
// whole number at least Max2 / Max1, the right axis's ends and step become B times the left's.
// B is kept as Ratio; the right ends stop at the amount range's end when B times the left's lie
// past it. A balance below B times the left axis's lower end (an account in credit, a loan paid
// off past its amount) lowers the left axis until B times it holds LowestBalance too, so that the
// balance line never leaves the plot.
struct LoanAxes {
  Currency Max1, Min1, Step1, Max2, Min2, Step2;
  int64_t Ratio = 1;
};
LoanAxes LoanAxisScale(Currency Max1, Currency Min1, Currency Max2, Currency LowestBalance = Currency());

// The name of the balance line beside its swatch above the plot.
inline const QString kLoanBalanceName = QStringLiteral("残　高");

class TLoanPlot : public TPeriodAxis {
 public:
  TLoanPlot() { PeriodType = ptMonth; }

  // Interest, principal repaid, balance of one period.
  using TLoanValues = std::array<Currency, 3>;

  // The periods' amounts (one element a period), by month (ptMonth, the default) or year
  // (ptYear) on the period axis.
  std::vector<TLoanValues> Values;
  // The loan account's start and opening balance, the loan's date and amount (0 and zero for a
  // loan without its entry), and the decimals of the account's currency.
  TDateTime AccDate = 0, LoanDate = 0;
  Currency AccCarry, LoanCarry;
  int Decimals = 0;

  // The value axes LayOut chose (beside the period axis): both axes and their labels' widths.
  Currency Max1 = Currency::FromInt(10000), Min1, Step1, Max2 = Currency::FromInt(10000), Min2, Step2;
  int64_t Ratio = 1;  // the right axis's figures are the left's times this
  int ValueTitleSize1 = 0;
  int ValueTitleSize2 = 0;

  // Scales both axes to the amounts and lays the plot out inside a paint box this big.
  void LayOut(int Width, int Height);

  int Periods() const { return static_cast<int>(Values.size()); }
  int ValueY1(Currency v) const;
  int ValueY2(Currency v) const;
  int SlotX(int i) const;
  // The bar (0 interest, 1 principal) of a period; the balance's point in the slot's middle.
  TRect BarRect(int Period, int Bar) const;
  TPoint BalancePoint(int Period) const;
  // The period and bar under a point of the paint box; Period -1 for none, Bar -1 for none.
  void HitTest(int X, int Y, int& Period, int& Bar) const;
  // An amount with the loan's decimals.
  QString ValueText(Currency v) const;
  // The loan's date and amount labels: true when the loan's date is not before the account's
  // start (then only labels 4 and 5 show).
  bool LabelsPlain() const { return LoanDate >= AccDate; }
  QString Label(int Which) const;  // 4, 5: the bold labels; 40, 50: the bracketed ones

  // Draws the plot into PaintBox's area of C; Control null for the screen. Series false draws
  // the axes alone (a window not yet shown).
  void Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control, bool Series) const;
  // One bar; on the screen lightened when hovered.
  void DrawBar(TCanvas& C, int Period, int Bar, const QWidget* Control, bool Lighten) const;
  void DrawBalanceLine(TCanvas& C, const QWidget* Control) const;
};

}  // namespace nkgrf
