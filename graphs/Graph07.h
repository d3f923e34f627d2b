#pragma once
// The period comparison graph: the budget-against-actual window (Graph05.h) with the amounts of
// two periods in place of budget and actual. Series 0 is the first period (REPORTDATE1 ..
// REPORTDATE2), series 1 the second (REPORTSDATE1 .. REPORTSDATE2); the legend and the tip name
// the periods, and the header shows the request's group filter instead of the period.
#include "graphs/Graph05.h"

namespace nkgrf {

class TGraph07Form : public TGraph05Form {
  Q_OBJECT
 public:
  explicit TGraph07Form(QWidget* parent = nullptr);
  BarPrintLegend PrintLegend() const override { return {161, 248, 288, 161, true}; }

 protected:
  // The first period is field 4, the second field 5.
  int FieldOfSeries(int Series) const override { return Series == 0 ? 4 : 5; }
  QString TipCaption(int Line) const override;
  QString TipKeySample() const override { return QStringLiteral("   yyyy/mm/dd ～ yyyy/mm/dd"); }
};

// The window while it is open.
extern TGraph07Form* Graph07Form;

}  // namespace nkgrf
