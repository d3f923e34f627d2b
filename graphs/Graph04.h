#pragma once
// The category composition-ratio trend graph: the account composition trend's window with
// categories in place of accounts. Expenses (and calculated categories of the expense side)
// count as positive amounts; each period divides its own amounts unless "累積" sums them from
// the first period on; the header shows the request's group filter below the period.
#include "graphs/Graph02.h"

class TCheckBoxEs;

namespace nkgrf {

class TGraph04Form : public TGraph02Form {
  Q_OBJECT
 public:
  explicit TGraph04Form(QWidget* parent = nullptr);

  TCheckBoxEs* TotalCheckBox = nullptr;
  TEditLabelEs* SelectGroupLabel = nullptr;
  const TEditLabelEs* GroupFilterLabel() const override { return SelectGroupLabel; }

 protected:
  bool Negated(const QString& Key) const override;
  QString NoShareText() const override { return QStringLiteral("   ---"); }
  bool RunningTotals() const override;
  QString TipTitle(int N) const override;
  int TipTitleWidth() const override;
};

// The window while it is open.
extern TGraph04Form* Graph04Form;

}  // namespace nkgrf
