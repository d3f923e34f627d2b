#pragma once
// TAccountForm: the account wizard, through which an account row of the account list is created,
// changed or deleted. Its pages are panels of one form shown one at a time between the header
// and the button panel: the kind menu, the name page, the date-and-balance page, the deposit,
// holdings (entry/AccountInvest.cpp), card and four loan pages (entry/AccountLoanPages.cpp) and a
// confirmation page per kind family. In change and delete mode it opens on the
// confirmation page, locked until "変更" is pressed. The flow rules are entry/AccountKinds.h,
// the storing and checks entry/AccountStore.h.
#include <QDialog>
#include <QString>

#include <array>
#include <map>

#include "entry/AccountKinds.h"
#include "entry/AccountLoan.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Events.h"
#include "platform/Gdi.h"
#include "controls/EditEs.h"

#include <vector>
#include "store/TypeDef.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TEditEs;
class TEditGridFrame;
class TFileGrid;
class TRadioGroupEs;
class TShortHelpBtn;
class TStringListEs;

namespace nk {

// Sizes of the form (pixels at 96 dpi).
constexpr int kAccountFormWidth = 500;
constexpr int kAccountFormHeight = 460;
constexpr int kAccountHeaderHeight = 52;
constexpr int kAccountButtonPanelHeight = 48;

// The fields shown on a confirmation page (the entry values, locked until "変更").
struct AccountDispFields {
  QLabel* STypeText = nullptr;
  QLabel* NameLabel = nullptr;
  TEditEs* NameEdit = nullptr;
  QLabel* CommentLabel = nullptr;
  TEditEs* CommentEdit = nullptr;
  QLabel* MTypeLabel = nullptr;
  TEditEs* MTypeEdit = nullptr;
  QToolButton* MTypeBtn = nullptr;
  QLabel* DateLabel = nullptr;
  TEditEs* DateEdit = nullptr;
  QToolButton* DateBtn = nullptr;
  QLabel* CarryLabel = nullptr;
  TEditEs* CarryEdit = nullptr;
  QToolButton* CarryBtn = nullptr;
  QCheckBox* CashCheckBox = nullptr;
  QLabel* CashStatic = nullptr;  // the box's static twin while it is locked
};

// The deposit fields (entry page and its confirmation twin).
struct AccountBankFields {
  TEditEs* BankName1Edit = nullptr;
  TEditEs* BankName2Edit = nullptr;
  TRadioGroupEs* BankAccTypeGroup = nullptr;
  QLabel* BankAccTypeStatic = nullptr;
  TEditEs* BankAccCodeEdit = nullptr;
  TEditEs* BankTelephonEdit = nullptr;
  TEditEs* BankRateEdit = nullptr;
};

// The card fields (entry page and its confirmation twin).
struct AccountCardFields {
  TEditEs* CardNameEdit = nullptr;
  TEditEs* CardTelephonEdit = nullptr;
  TEditEs* CardLimitEdit = nullptr;
  QToolButton* CardLimitBtn = nullptr;
  TEditEs* CardTotalDayEdit = nullptr;
  QToolButton* CardTotalDayBtn = nullptr;
  TEditEs* CardPayDayEdit = nullptr;
  QToolButton* CardPayDayBtn = nullptr;
  TRadioGroupEs* CardHolidayTypeGroup = nullptr;
  QLabel* CardHolidayTypeStatic = nullptr;
};

// The loan pages' controls (entry/AccountLoanPages.cpp).
struct AccountLoanFields {
  // Panel_Loan1
  QRadioButton* ValueTypeRadioBtn1 = nullptr;
  QRadioButton* ValueTypeRadioBtn2 = nullptr;
  QRadioButton* ValueTypeRadioBtn3 = nullptr;
  TEditEs* ValueAccNoEdit = nullptr;
  QToolButton* ValueAccNoBtn = nullptr;
  TEditEs* ValueCatNoEdit = nullptr;
  QToolButton* ValueCatNoBtn = nullptr;
  TEditEs* LoanPayAccNoEdit = nullptr;
  QToolButton* LoanPayAccNoBtn = nullptr;
  TEditEs* LoanPayCatNoEdit = nullptr;
  QToolButton* LoanPayCatNoBtn = nullptr;
  // Panel_Loan2
  TRadioGroupEs* BonusTypeGroup = nullptr;
  QLabel* BonusTotalLabel = nullptr;
  TEditEs* BonusTotalEdit = nullptr;
  QToolButton* BonusTotalBtn = nullptr;
  TRadioGroupEs* BonusMonthGroup = nullptr;
  // Panel_Loan3
  TRadioGroupEs* LoanTypeGroup = nullptr;
  TRadioGroupEs* RateTypeGroup = nullptr;
  TEditEs* PayCountEdit = nullptr;
  TEditEs* PayRateEdit = nullptr;
  QLabel* IntervalText = nullptr;
  TEditEs* PayDayEdit = nullptr;
  QToolButton* PayDayBtn = nullptr;
  TRadioGroupEs* FirstTypeGroup = nullptr;
  TEditEs* MonthPayValueEdit = nullptr;
  QToolButton* MonthPayValueBtn = nullptr;
  QLabel* BonusPayValueLabel = nullptr;
  TEditEs* BonusPayValueEdit = nullptr;
  QToolButton* BonusPayValueBtn = nullptr;
  TRadioGroupEs* UnitTypeGroup = nullptr;
  // Panel_Loan4
  TRadioGroupEs* RestTypeGroup = nullptr;
  TRadioGroupEs* DateTypeGroup = nullptr;
  TRadioGroupEs* OddTypeGroup = nullptr;
  // Panel_DispLoan: the summary texts by name ("kind", "mtype", "date", "carry", ...).
  std::map<QString, QLabel*> Disp;
};

}  // namespace nk

class TAccountForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAccountForm(QWidget* AOwner = nullptr);
  ~TAccountForm() override;

  // Shows one page of the wizard (the others hidden), with its header and buttons.
  void ShowPage(nk::AccPage page);

  QString CalledForm;
  TEditMode EditMode = emAdd;
  QString SAccNo = QStringLiteral("00000000");
  int AccIndex = -1;
  QString AccData;
  QChar AccType = u'1';
  TDateTime ActFirstDate = 0;
  QString SType;
  QString AccMType;

  // Header and buttons.
  QLabel* HeaderPanel = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;

  // Pages.
  QWidget* Panel_Menu = nullptr;
  QWidget* Panel_Base1 = nullptr;
  QWidget* Panel_Base2 = nullptr;
  QWidget* Panel_Bank = nullptr;
  QWidget* Panel_Card = nullptr;
  QWidget* Panel_Disp = nullptr;
  QWidget* Panel_DispBank = nullptr;
  QWidget* Panel_DispCard = nullptr;
  QWidget* Panel_Inve = nullptr;
  QWidget* Panel_DispInve = nullptr;
  QWidget* Panel_Loan1 = nullptr;
  QWidget* Panel_Loan2 = nullptr;
  QWidget* Panel_Loan3 = nullptr;
  QWidget* Panel_Loan4 = nullptr;
  QWidget* Panel_DispLoan = nullptr;

  // Menu page: the kind buttons by code ("11" .. "2F").
  std::map<QString, QRadioButton*> KindButtons;
  // Name page.
  QLabel* NameLabel = nullptr;
  TEditEs* NameEdit = nullptr;
  TEditEs* CommentEdit = nullptr;
  QCheckBox* CashCheckBox = nullptr;
  // Date-and-balance page.
  TEditEs* MTypeEdit = nullptr;
  QToolButton* MTypeBtn = nullptr;
  QLabel* DateLabel = nullptr;
  TEditEs* DateEdit = nullptr;
  QToolButton* DateBtn = nullptr;
  QLabel* CarryLabel = nullptr;
  TEditEs* CarryEdit = nullptr;
  QToolButton* CarryBtn = nullptr;
  // Detail pages and the confirmation pages.
  nk::AccountBankFields Bank;
  nk::AccountCardFields Card;
  nk::AccountDispFields Disp, DispBank, DispCard;
  nk::AccountBankFields BankD;
  nk::AccountCardFields CardD;
  nk::AccountDispFields DispInve;
  // The investment pages: the holdings grid and its confirmation copy, the settled-position notes.
  TEditGridFrame* InvFrame = nullptr;
  TEditGridFrame* InvFrameI = nullptr;
  QLabel* CreBackLabel = nullptr;
  QLabel* CreBackLabelI = nullptr;
  TShortHelpBtn* CreBackHelpBtn = nullptr;
  TShortHelpBtn* CreBackHelpBtnI = nullptr;
  QString BackBIndexStr;
  QString StartBrand;
  TTRType StartTRType = ttPoss;
  // The loan pages and the loan set-up state.
  nk::AccountLoanFields Loan;
  TEditEs* NameEditL = nullptr;
  TEditEs* CommentEditL = nullptr;
  QLabel* DateTextL = nullptr;
  QLabel* CarryTextL = nullptr;
  QString LoanActNo, ValueAccNo, ValueCatNo, LoanPayAccNo, LoanPayCatNo, New_LoanPayAccNo;
  int New_PayCount = 0;
  double New_PayRate = 0;
  Currency New_MonthPayValue, New_BonusPayValue;
  TFileGrid* LoanGrid = nullptr;  // the loan window's schedule grid (not owned)

  // The page shown.
  nk::AccPage Page() const { return FPage; }
  QWidget* PagePanel(nk::AccPage page) const;

  void FormShow();
  void NextBtnClick();
  void PrevBtnClick();
  void KeysBackToNext();
  void LoadPages();
  void FillConfirmPages();
  void ReadConfirmPages();
  void LoadBankPage();
  void LoadCardPage();
  QString BankInfoRow() const;
  QString CardInfoRow() const;
  void SetCashCheckVisible();
  bool IsTermsEditable() const;
  // Investment pages (entry/AccountInvest.cpp).
  void LoadHoldings();
  std::vector<QStringList> HoldingsRows(TEditGridFrame* frame) const;
  TEditType GetEditType(TEditGridFrame* frame, int ACol, int ARow) const;
  void ShowSubForms(TEditGridFrame* frame, int ACol, int ARow);
  void ShowGridEdit(TEditGridFrame* frame, int ACol, int ARow, const TRect& Rect);
  void ShowGridCell(TEditGridFrame* frame, int ACol, int ARow, const TRect& Rect);
  QString GetGridEditText(TEditGridFrame* frame, int ACol, int ARow) const;
  void CheckGridCell(TEditGridFrame* frame, int ACol, int ARow);
  void InvFrameEditKeyDown(TEditGridFrame* frame, int& Key, TShiftState Shift);
  void BrandSelected(TEditGridFrame* frame, const QString& key);
  // True when the holdings checks stopped the storing.
  bool CheckHoldings();
  // Loan pages (entry/AccountLoanPages.cpp).
  void LoadLoanPages();
  void ClearLoanPages();
  nk::LoanPageValues LoanPageValues() const;
  QString MakeLoanData() const;
  void LoadLoanData(const QString& data);
  void CalcPayValues();
  void SetUnitTypeItems(int decimals);
  void SetFirstPayCaptions();
  // 1 store, 2 cancel the wizard, 5 only name and comment changed, 0 stay.
  int ExecuteLoanWindow();
  // True when the loan checks stopped (message, page and field shown).
  bool CheckLoanInput();
  void ValueTypeRadioBtnClick();
  void BonusTypeGroupClick();
  void LoanTypeGroupClick();
  void LoanEditExit(TEditEs* edit);
  void LoanPopupBtnClick(TEditEs* edit, QToolButton* btn);
  void LoanMTypeChanged();
  void FillLoanConfirmPage();
  // Result 5 of the loan window: the name and comment alone; mrCancel in every case.
  void StoreLoanNameOnly();
  // Store the confirmed entry: 1 stored (the form closes), 0 stays.
  int StoreAccount();
  // True when the user must correct something (message, page and field shown).
  bool CheckInput();
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenuPage();
  void BuildBase1Page();
  void BuildBase2Page();
  void BuildBankPage(QWidget* page, nk::AccountBankFields& f, int top);
  void BuildCardPage(QWidget* page, nk::AccountCardFields& f, int top);
  void BuildDispPage(QWidget* page, nk::AccountDispFields& f);
  void BuildInvePages();
  void SetupInvFrame(TEditGridFrame* frame);
  void BuildLoanPages();
  void BuildDispLoanPage();
  QWidget* NewPage();
  void SetKindTexts();
  void SetConfirmLocked(bool locked);
  void SetMType(const QString& code);
  void PopupBtnClick(TEditEs* edit, QToolButton* btn);
  void CalcBtnClick(TEditEs* edit, QToolButton* btn);
  void CalBtnClick(TEditEs* edit, QToolButton* btn);
  void WireFieldButton(TEditEs* edit, QToolButton* btn, int kind);
  nk::AccountDispFields& DispOf(nk::AccPage page);
  bool FShown = false;
  bool FLocked = false;  // change mode: the confirmation page is locked until "変更"
  nk::AccPage FPage = nk::AccPage::Menu;
  bool FCalcSuspended = false;  // LoadLoanData keeps the loaded payments
  TStringListEs* AccList = nullptr;
  TStringListEs* CatList = nullptr;
  QStringList FLPopItems;       // the lines the levelled picker shows
};

// Creates, changes (emRep) or deletes (emDel) an account. AccIndex and AccData are the caller's
// index and row in and the stored row and its index out. mrOk when the account was stored,
// changed or deleted; mrCancel otherwise.
int ExecuteAccount(const QString& CalledForm, TEditMode EditMode, int& AccIndex, QString& AccData);
