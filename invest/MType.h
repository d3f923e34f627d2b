#pragma once
// The currency dialog: creates, changes or deletes one currency row of MTypeList (code, name,
// symbol, decimal places 0..4, kind code) on the row text and leaves the list to its caller. It
// refuses to delete a currency an account uses and keeps the base currency's decimal places and
// kind code fixed.
#include <QDialog>
#include <QString>

#include "store/TypeDef.h"

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TEditEs;

namespace nk {

constexpr int kMTypeFormWidth = 380;
constexpr int kMTypeFormHeight = 300;

// Decimal places as the field keeps them: below 0 becomes 0, above 4 becomes 4.
int ClampMTypeDecimals(int decimals);
// The code of the account (leaf row of an ordinary asset or liability account) that uses the
// currency; empty when none does.
QString AccountUsingMType(const QString& code);

}  // namespace nk

class TMTypeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMTypeForm(QWidget* AOwner = nullptr);

  TEditMode EditMode = emAdd;  // add, change or delete
  QString MData;               // the currency row; for an add the new code alone

  QLabel* HeaderPanel = nullptr;
  QWidget* Panel1 = nullptr;
  TEditEs* NameEdit = nullptr;
  TEditEs* SymbolEdit = nullptr;
  TEditEs* DecimalEdit = nullptr;
  TEditEs* InitialEdit = nullptr;
  QToolButton* InitialBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void FormShow();
  void DecimalEditExit();
  void PopupBtnClick();
  void PopupSelected(QObject* Sender, int Index);
  void OKBtnClick();
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FShown = false;
};

// Shows the currency dialog; mrOk when the row was added or changed (MData then holds it) or the
// deletion is allowed, mrCancel otherwise.
int ExecuteMType(TEditMode EditMode, QString& MData);
