#pragma once
// The category trend graph: the account trend graph's window with categories in place of
// accounts. Expenses (and calculated categories of the expense side) lie below zero, each period
// shows its own total unless "累積" sums them from the first period on, the window opens as a bar
// graph, and the header shows the request's group filter below the period.
#include "graphs/Graph01.h"

class TCheckBoxEs;

namespace nkgrf {

class TGraph03Form : public TGraph01Form {
  Q_OBJECT
 public:
  explicit TGraph03Form(QWidget* parent = nullptr);

  TCheckBoxEs* TotalCheckBox = nullptr;
  TEditLabelEs* SelectGroupLabel = nullptr;
  const TEditLabelEs* GroupFilterLabel() const override { return SelectGroupLabel; }

 protected:
  bool RunningTotals() const override;
  QString TipTitle(int N) const override;
  int TipTitleWidth() const override;
  int FirstGraphType() const override { return gtBar; }
  void LayoutExtras() override;
};

// The window while it is open.
extern TGraph03Form* Graph03Form;

}  // namespace nkgrf
