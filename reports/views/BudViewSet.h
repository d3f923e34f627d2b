#pragma once
// TBudViewSetForm: the settings of the budget-viewer report: the periods to print, the columns
// the report shows beside the budget, and the categories, chosen from the report window's own
// category tree.
#include <QStringList>

#include "reports/views/ViewSetForm.h"

class TComboEs;

namespace nk::repo {

// Client height of the dialog, top and height of its check list.
constexpr int kBudViewSetHeight = 419;
constexpr int kBudViewListTop = 133;
constexpr int kBudViewListHeight = 202;
constexpr int kBudActModeTop = 82;
constexpr int kBudActModeWidth = 122;
constexpr int kBudActModeHeight = 20;

// The column choices, BudActMode 0 to 5.
QStringList BudActModeItems();

class TBudViewSetForm : public TViewSetForm {
  Q_OBJECT

 public:
  explicit TBudViewSetForm(QWidget* parent = nullptr);

  TComboEs* BudActModeCombo = nullptr;
  int BudActMode = 0;  // the chosen column choice

  void SetBudActMode(int Mode);
  void BudActModeComboSelected(QObject* Sender, int Index);
};

// Carries the open states of the dialog's lines back into BaseBudList, line by line of the same
// code; Changed is set when a state differed.
void CopyBudViewOpenStates(const QStringList& lines, TStringListEs& BaseBudList, bool& Changed);

// As ExecuteBaseViewSet, over the report window's category lines BaseBudList (all of them), and
// with the column choice BudActMode in and out like the periods. The open states go back into
// BaseBudList on OK only.
int ExecuteBudViewSet(const QStringList& PeriodList, int& PeriodIndex1, int& PeriodIndex2, int& BudActMode,
                      TStringListEs& BaseBudList, QString& ViewKeyStr, QString& ViewKeyNoStr);

}  // namespace nk::repo
