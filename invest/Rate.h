#pragma once
// Rate and price entry: one dialog keeps the dated history of one currency's rates or one brand's
// prices in an editable two-column grid (date, value) and, on OK, replaces the key's stored
// history with the grid. Afterwards the money viewer and, when shown, the investment analysis
// are redrawn. Also the notice the register shows after foreign-currency lines were stored.
#include <QDialog>
#include <QString>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TEditEs;
class TEditGridFrame;

namespace nk {

constexpr int kRateFormWidth = 360;
constexpr int kRateFormHeight = 440;

// The date the empty last row of the grid offers: the caller's date when nothing is stored or
// when the last stored date sorts before it; empty when a stored date is on or after it.
QString OfferedRateDate(const QString& lastStoredDate, TDateTime sDate);
// Title of the value column.
QString RateValueTitle(TRateType type, const QString& mtype);
// Fills PopupItems with the keys the rate dialogs offer: the shown brands ("name" TAB key), or
// every currency but the base currency ("name(symbol)" TAB code).
void MakeRateKeyPickList(TRateType type);
// The name of a currency code or brand key (field 2 of its list row); empty for none.
QString RateKeyName(TRateType type, const QString& key);

}  // namespace nk

class TRateForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRateForm(QWidget* AOwner = nullptr);

  QString CalledForm;             // caller tag
  TRateType RateType = rtMType;   // currency rates or brand prices
  TDateTime S_Date = 0;           // date offered for a new entry
  QString S_Key;                  // currency code or brand key; empty or all "0" = none chosen
  QString S_MType;                // brand mode: currency of the brand
  int S_Decimal = 0;              // fewest decimals shown for values
  bool RateModified = false;      // a grid cell was edited since the grid was read

  QLabel* HeaderPanel = nullptr;
  QLabel* KeyLabel = nullptr;
  TEditEs* KeyEdit = nullptr;
  QToolButton* KeyBtn = nullptr;
  QLabel* Label1 = nullptr;
  TEditGridFrame* RateFrame = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void FormShow();
  void OKBtnClick();
  void CancelBtnClick();
  void KeyBtnClick();
  void PopupSelected(QObject* Sender, int Index);
  void HelpBtnClick();
  // Every way of closing ends here with its modal result (the form's close handling).
  void done(int r) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ReadKeyGrid();
  void StoreGrid();
  void SetValueTitle();
  // Takes a pending edit into its cell; false when it was refused and the editor stays on it.
  bool CommitEdit();
  void ShowSubForms(int ACol, int ARow);
  bool FShown = false;
  bool FClosing = false;
  bool FCancelled = false;  // the Cancel button or Esc: the editor's pending text is dropped
};

// Shows the rate (rtMType) or price (rtBrand) entry for Key (empty: the user chooses) offering
// SDate (<= 0: today) for a new entry. mrOk when values were stored, mrCancel otherwise; 2
// without a dialog when prices are asked with no key while no brand is shown.
int ExecuteRate(const QString& CalledForm, TRateType RateType, const QString& Key, TDateTime SDate);

class TRateMsgForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRateMsgForm(QWidget* AOwner = nullptr);
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* OkBtn = nullptr;
};

// The notice after foreign-currency lines were stored; true when "do not show again" was ticked.
bool ExecuteRateMsg();
