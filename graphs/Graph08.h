#pragma once
// The month-by-month year-over-year graph: one key a page, twelve fiscal month slots from left
// to right, each with two upright bars, the month's amount in the previous fiscal year (series 0)
// and in the fiscal year of the request (series 1), against a value axis at the left. "累積"
// shows running totals from the first month of the fiscal year, so the last slot holds the
// year's totals. It is the budget-against-actual window (Graph05.h) turned by a quarter.
#include "graphs/Graph05.h"

class TCheckBoxEs;

namespace nkgrf {

class TGraph08Form : public TGraph05Form {
  Q_OBJECT
 public:
  explicit TGraph08Form(const GraphRequest& ARequest, QWidget* parent = nullptr);
  BarPrintLegend PrintLegend() const override { return {57, 128, 168, 57, true}; }

  void MakePageData(const QWidget* GraphArea) override;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  TRect BarRect(int Index, int Series, int Reduce = 0) const override;
  void HitTest(int X, int Y, int& Index, int& Series) const override;
  QString TipHeading() const override;
  QString PageTypeText() const override;
  int ScreenRows(int) const override { return 1; }
  int PrintRows() const override { return 0; }

  // y of an amount; x of the left edge of month slot q.
  int ValueY(Currency v) const;
  int SlotX(int q) const;
  // "4月": the calendar month of slot q's first day.
  QString MonthText(int q) const;


 protected:
  void PlaceGraphArea() override;
  QString TipCaption(int Line) const override;
  QString TipKeySample() const override { return QStringLiteral("   9999年度"); }
  bool TipFitsNames() const override { return false; }
  // Near the top the tip is cut at the paint box's edge rather than dropped below the pointer.
  bool TipDropsBelow() const override { return false; }
  int BarShape() const override { return gsVerticalBar; }
  void DrawHoverLine(TCanvas& Canvas) override;
};

// The window while it is open.
extern TGraph08Form* Graph08Form;

}  // namespace nkgrf
