#pragma once
// TCatCalcForm: the calculation-category dialog (the calculation-account dialog of
// entry/AccCalc.h over the category list).
#include "entry/AccCalc.h"

class TCatCalcForm : public TCalcRowForm {
  Q_OBJECT

 public:
  explicit TCatCalcForm(QWidget* AOwner = nullptr) : TCalcRowForm(AOwner, false) {}
};

int ExecuteCatCalc(const QString& CalledForm, TEditMode EditMode, int& CatIndex, QString& CatData);
