#pragma once
// The account composition pie graph: the ABC-analysis pie's window (Graph06.h) with accounts,
// a pie of each group's balances on one date, the accounts under 2 % gathered into one sector.
// Its legend greys every group but the one shown.
#include "graphs/Graph06.h"

namespace nkgrf {

class TGraph10Form : public TGraph06Form {
  Q_OBJECT
 public:
  explicit TGraph10Form(QWidget* parent = nullptr);

 protected:
  QChar LegendGroup(int Row) const override;
  bool HeaderInColour(int Row) const override;
};

// The window while it is open.
extern TGraph10Form* Graph10Form;

}  // namespace nkgrf
