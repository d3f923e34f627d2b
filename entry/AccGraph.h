#pragma once
// TAccGraphForm: one balance-trend graph of the money viewer (a title and the accounts whose
// balances it adds up, liabilities counting negative), added, changed or shown for deletion by
// the graph list (entry/AccGraphSet.h). AccGraphData is the title, a TAB and the member codes
// joined by ";".
#include <QDialog>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "store/TypeDef.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TShutGridFrame;

class TAccGraphForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAccGraphForm(QWidget* AOwner = nullptr);
  ~TAccGraphForm() override;
  // Esc ends the dialog as its Cancel button does (mrCancel).
  void reject() override;

  QLabel* HeaderPanel = nullptr;
  QLabel* NameLabel = nullptr;
  QLabel* MemberLabel = nullptr;
  QLineEdit* NameEdit = nullptr;
  TShutGridFrame* ListFrame = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  QString AccGraphData;
  TEditMode EditMode = emAdd;
  bool GraphMode = false;
  TStringListEs AccList;
  QStringList Rows;

  void FormShow();
  void OkBtnClick();
};

// On mrOk only, GraphMode and AccGraphData take the dialog's; an unchanged graph gives mrCancel.
int ExecuteAccGraph(TEditMode EditMode, bool& GraphMode, QString& AccGraphData);
