#pragma once
// TMovingForm: the transfer dialog ("資金移動"). A transfer is one journal line whose category
// column holds a second account. The dialog works on a source/destination pair; two adapters
// turn the line shapes of their callers into that pair and back: ExecuteMovingForLine (a
// register, periodic-entry or Edy line: account, category column, signed amounts) and
// ExecuteMovingForImport (an imported statement line: account, category column, deposit and
// withdrawal). The dialog stores nothing; the caller writes the returned line.
//
// Caller tags: "Actual" and "EdyAct" may delete (result 7), "Fixation" may not; the import
// tags "ActImport", "DownLoad" and "EdyLoad" show the amounts read-only and compute the one
// that cannot be typed from the other at the line's date. "EdyAct" and "EdyLoad" require one
// side to be the Edy account.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/Currency.h"

class QLabel;
class QFrame;
class QPushButton;
class QToolButton;
class TEditEs;
class TShortHelpBtn;

namespace nk {

constexpr int kMovingFormWidth = 470;
constexpr int kMovingHeightOne = 238;  // one currency (or an account missing)
constexpr int kMovingHeightTwo = 358;  // two currencies: source and destination amounts

// The pair a dialog opens with: source and destination ("" = not chosen), the amounts it shows
// (Value2 only between currencies) and which side the caller's line account is (1 source,
// 2 destination).
struct MovingPair {
  QString accNo1;
  QString accNo2;
  Currency value1;
  Currency value2;
  int moveType = 1;
};

// The pair of a journal line: AccNo its account, CatNo its category column, AValue its signed
// amount (positive = into the account), CValue the same movement seen from the other account.
MovingPair MovingPairForLine(const QString& AccNo, const QString& CatNo, Currency AValue, Currency CValue);
// The pair of a statement line: the deposit when it is not 0, else the negated withdrawal.
MovingPair MovingPairForImport(const QString& AccNo, const QString& CatNo, Currency InValue, Currency OutValue);
// After OK: the returned pair (source, destination, source amount, destination amount) in the
// line's shape: AccNo1 the line's account side X, Value1 seen from it, Value2 seen from AccNo2.
void MovingPairToLine(const QString& X, const QString& Y, QString& AccNo1, QString& AccNo2, Currency& Value1,
                      Currency& Value2);
// The flag text written back: padded to 7 with "0", character 5 '2' between currencies, else '1'.
QString MovingActType(const QString& ActType, bool TwoCurrencies);
bool IsMovingImportTag(const QString& CalledForm);

}  // namespace nk

class TMovingForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMovingForm(QWidget* AOwner = nullptr);

  QString CalledForm;
  QString SAccNo;
  QString AccNo1, AccNo2;
  QString MType1, MType2;
  QString EdyAccNo;
  int MoveType = 1;
  QString MDate;
  QStringList AccList;  // the pick list's rows while it is open

  QFrame* HeaderPanel = nullptr;
  TEditEs* AccEdit1 = nullptr;
  TEditEs* AccEdit2 = nullptr;
  QToolButton* AccBtn1 = nullptr;
  QToolButton* AccBtn2 = nullptr;
  QLabel* ValueTitleLabel = nullptr;
  TEditEs* ValueEdit = nullptr;
  QToolButton* ValueBtn = nullptr;
  QLabel* ValueLabel = nullptr;
  QFrame* Bevel0 = nullptr;
  QLabel* Image4 = nullptr;
  QLabel* ExchangeLabel = nullptr;
  QLabel* ValueTitle1 = nullptr;
  QLabel* ValueTitle2 = nullptr;
  TEditEs* ValueEdit1 = nullptr;
  TEditEs* ValueEdit2 = nullptr;
  QToolButton* ValueBtn1 = nullptr;
  QToolButton* ValueBtn2 = nullptr;
  QLabel* SymbolLabel1 = nullptr;
  QLabel* SymbolLabel2 = nullptr;
  TShortHelpBtn* ShortHelpBtn1 = nullptr;
  TShortHelpBtn* ShortHelpBtn2 = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  bool TwoCurrencies() const;
  void SetValueMode(bool Initial);
  void ShowSource();
  void ShowDestination();
  void EditChange();
  void OKBtnClick();
  void AccBtnClick(int Side);
  void LPopupSelected(int Side, int Index);
  void ValueEditExit(TEditEs* Edit);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  TEditEs* AddValueEdit(int x, int y, QToolButton** btn);
  void CalcBtnClick(TEditEs* Edit);
  void ApplySAccNoRule();
  void SetDecimals(TEditEs* Edit, const QString& MType);
  bool ImportTag() const { return nk::IsMovingImportTag(CalledForm); }
  bool TwoLayout = false;  // the two-currency layout is showing
  bool Shown = false;
};

// Shows the dialog on a pair; 1 OK (the pair, amounts and flag text written back), 2 cancel
// (also OK with an incomplete transfer), 7 delete.
int ExecuteMoving(const QString& CalledForm, QString& AccNo1, QString& AccNo2, Currency& Value1, Currency& Value2,
                  QString& ActType, const QString& EdyAccNo, int MoveType, const QString& MDate);
int ExecuteMovingForLine(const QString& CalledForm, const QString& AccNo, const QString& CatNo, Currency AValue,
                         Currency CValue, QString& ActType, QString& AccNo1, QString& AccNo2, Currency& Value1,
                         Currency& Value2);
int ExecuteMovingForImport(const QString& CalledForm, const QString& MDate, const QString& AccNo, const QString& CatNo,
                           Currency InValue, Currency OutValue, QString& AccNo1, QString& AccNo2, Currency& Value1,
                           Currency& Value2);
