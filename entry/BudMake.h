#pragma once
// TBudMakeForm: the automatic budget. It fills the budget of one fiscal year for every income
// and expense category at once, either with the budget lines of the year before, month by month,
// or with the average of the actual lines of the three fiscal years before, rounded as the user
// chooses. The preview shows the lines; OK replaces the whole budget of that year with them
// (after asking when the year holds budget lines), storing directly through the data module.
//
// Settings, "Nokaru.BTF" [SYSTEM]: "BudMakeMode1" the rounding unit (0..3, default 2) and
// "BudMakeMode2" the direction (0..2, default 0); written only by an OK of the averaging method.
#include <QString>
#include <QStringList>

#include <vector>

#include "controls/TStringListEs.h"
#include "entry/BulkForm.h"
#include "platform/Currency.h"

class TComboEs;
class TRadioGroupEs;
class QLabel;

namespace nk {

// The budget preview of the automatic budget and the budget copy: six columns ("No.", "年 月",
// "カテゴリー", "収入金額", "支出金額", "メ　モ"); the cells hold the month, the category code,
// the signed amount and "memo number;memo text", and the grid shows names and amounts from them.
// In the averaging method the category column is wider and the memo column hidden.
void SetBudgetPreviewColumns(TBulkGrid* grid, bool averaging);

// The rows of the averaging method from the averaged values (12 a row of catList, from
// TDataForm.BudgetDataMake): one row per leaf category and month whose rounded value is not 0.
// firstMonth is the first day of the target year's first month.
int AverageRows(TBulkGrid* grid, const TStringListEs& catList, const std::vector<Currency>& values,
                TDateTime firstMonth, int mode1, int mode2);

}  // namespace nk

class TBudMakeForm : public TBulkForm {
  Q_OBJECT

 public:
  explicit TBudMakeForm(QWidget* AOwner = nullptr);

  TEditEs* BudYearEdit = nullptr;
  TRadioGroupEs* BudMakeTypeGroup = nullptr;
  QLabel* Mode1Label = nullptr;
  TComboEs* Mode1Group = nullptr;
  QLabel* Mode2Label = nullptr;
  TComboEs* Mode2Group = nullptr;

  void FormShow();
  void BudMakeTypeGroupClick();
  int AverageGridMake(const QString& CatSelStr);

 protected:
  void NextBtnClick() override;
  void OKBtnClick() override;
  QWidget* FirstField() const override;
  void showEvent(QShowEvent* event) override;

 private:
  QString CatSelStr() const;

  TStringListEs CatList;
  bool Shown = false;
};

int ExecuteBudMake();
