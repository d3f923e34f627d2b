#pragma once
// TLoanForm: the repayment schedule of one loan account. It computes a new loan's schedule from
// the loan row LoanData or reads a stored one, lets the user correct rows, mark the leading rows
// that are not to be registered (the check column), read a summary, recalculate the rest of the
// loan with four tools (prepayment, rate change, payment change, account change) and look at a
// balance graph. Opened by the account wizard ("Account") and by the register ("Actual") through
// ExecuteLoan; the window lives until ReleaseLoan.
//
// Grid: row 0 headers, row 1 the borrowing (painted from the window's fields), schedule rows
// from row 2. Columns: 0 "0001".. / "B000" bonus / "E000" other; 1 date; 2 rate; 3 principal;
// 4 interest; 5 total; 6 balance; 7 account code or "払込済"; 8 memo no;text; 9 group no;text.
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <utility>
#include <vector>

#include "controls/EditEs.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TEditEs;
class TEditGridFrame;
class TFileGrid;
class TCalEs;
class TCalcEs;
class TPaintBoxEs;
class TPanelEs;
class TRadioGroupEs;
class TStringListEs;

namespace nk {
// Graph scale of the balance graph: top of the value axis and distance of the value lines.
void LoanGraphScale(Currency Largest, Integer Decimal, Currency& MaxValue, Currency& ValueInterval);
// Months between two month labels for a label width and a month distance in pixels.
int LoanGraphPeriodInterval(int PeriodTitleSize, int MonthWidth);
}  // namespace nk

class TLoanForm : public QDialog {
 public:
  explicit TLoanForm(QWidget* parent = nullptr);
  ~TLoanForm() override;

  // ---- state (see the header comment) ----
  QString CalledForm;  // "Account" or "Actual"
  TEditMode EditMode = emAdd;
  TDateTime LoanCurDate = 0;  // date of the register line the window was opened for
  Currency LoanCurValue;      // its amount
  QString SLoanData;          // LoanData as passed in
  QString WLoanData;          // LoanData the grid was last computed from
  QString S_AccNo;            // loan account code
  TDateTime S_ADate = 0;      // start date of the loan account
  QString S_MType;            // currency code
  Integer S_Decimal = 0;      // its decimals
  TDateTime S_LoanDate = 0;   // borrow date
  Currency S_LoanTotal, S_BonusTotal;
  nk::WideSum S_MonthTotal;  // the borrowing less its bonus part, exact
  Integer S_BonusMonth = 0, S_LoanType = 0, S_RateType = 0, S_PayDay = 0, S_UnitType = 0, S_DateType = 0;
  QString New_LoanPayAccNo;  // current terms, written to LoanData fields 23..27
  Integer New_PayCount = 0;
  double New_PayRate = 0;
  Currency New_MonthPayValue, New_BonusPayValue;
  bool GridEditError = false;
  TStringListEs* AccList = nullptr;  // repayment-account pick list
  QStringList NotesList;             // memo or group texts offered for a cell
  QStringList AccPickLines;          // the lines an open account pick list shows
  bool LoanModified = false;
  bool LoanReaded = false;
  QString NewPayAccNo, GridPayAccNo;
  int LastCheckRow = -1;  // last row of the leading block not registered (< 2: none)
  QImage CheckBmp0, CheckBmp3, CheckBmp9;

  // ---- graph state ----
  TDateTime GStartDate = 0;
  Integer GStartIndex = 0, PeriodSize = 2, PeriodTitleSize = 0, PeriodInterval = 1;
  std::vector<Currency> ValueList1, ValueList2, ValueList3;
  Currency MaxValue, ValueInterval;
  TRect GraphRect;
  int TipX = -1, TipY = -1, TipPeriod = -1;  // the value tip shown (-1: none)

  // ---- controls ----
  QLabel* Panel1 = nullptr;
  QTabWidget* LoanPage = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr, *TabSheet5 = nullptr,
          *TabSheet6 = nullptr, *TabSheet7 = nullptr;
  TPanelEs* GridPanel = nullptr;
  TPaintBoxEs* CheckPaintBox = nullptr;
  TEditGridFrame* LoanFrame = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *PrevBtn = nullptr, *HelpBtn = nullptr;
  // summary page
  QLabel *LoanTypeLabel = nullptr, *LoanDateText = nullptr, *LoanTotalText = nullptr, *LastDateText = nullptr,
         *MonthTotalText = nullptr, *BonusTotalText = nullptr, *MonthInterestText = nullptr,
         *BonusInterestText = nullptr, *PayTotalText = nullptr, *TodayText = nullptr, *NextDateText = nullptr,
         *RateText = nullptr, *NextPayValueText = nullptr, *TodayPaidValueText = nullptr,
         *TodayPaidInterestText = nullptr, *TodayCarryText = nullptr;
  TEditEs* TodayEdit = nullptr;
  QPushButton* TodayBtn = nullptr;
  // tool pages
  TEditEs *ExtraDateEdit = nullptr, *ExtraValueEdit = nullptr, *ExtraValueBEdit = nullptr;
  QLabel* ExtraValueBLabel = nullptr;
  TRadioGroupEs* ExtraGroup = nullptr;
  TEditEs *PayRateEdit = nullptr, *CurPayRateEdit = nullptr, *PayRateDateEdit = nullptr;
  TRadioGroupEs* PayRateGroup = nullptr;
  TEditEs *MonthPayValueEdit = nullptr, *BonusPayValueEdit = nullptr, *CurMonthPayValueEdit = nullptr,
          *CurBonusPayValueEdit = nullptr, *PayValueDateEdit = nullptr;
  QLabel *BonusPayValueLabel = nullptr, *CurBonusPayValueLabel = nullptr;
  // The payment-change page's fields below its bonus row, each with its top beside that row.
  std::vector<std::pair<QWidget*, int>> PayChangeLower;
  TRadioGroupEs* PayValueGroup = nullptr;
  TEditEs *CurPayAccEdit = nullptr, *NewPayAccEdit = nullptr, *PayAccDateEdit = nullptr;
  QPushButton *LoanCalcBtn1 = nullptr, *LoanCalcBtn2 = nullptr, *LoanCalcBtn3 = nullptr, *LoanCalcBtn4 = nullptr;
  TPaintBoxEs* GraphPaintBox = nullptr;
  TCalEs* Cal = nullptr;    // calendar pop-up of the date fields
  TCalcEs* Calc = nullptr;  // calculator pop-up of the amount fields

  TFileGrid* Grid() const;

  // ---- schedule (LoanGrid.cpp) ----
  void MakeNewSchedule(const QString& LoanData);
  Integer RecalcBalance(bool Cut);
  // False when the installment of Row (principal and interest) lies past what an amount holds.
  bool InstallmentFits(int Row);
  int FindLastCheckRow(TDateTime X);
  // True when a row failed; the offending cell is selected.
  bool CheckScheduleDates();
  // True when a day has no room for the lines the schedule writes; the first row of that date is
  // selected and the date named.
  bool CheckScheduleDayRoom();
  // The loan account's start and opening balance the rows left out of the registration give.
  void RegisteredStart(TDateTime& Start, Currency& Opening);
  bool IsBonusRow(int Row);
  bool IsPaidRow(int Row);
  bool HasDate(int Row);
  TDateTime RowDate(int Row);
  Currency Amount(int Col, int Row);
  void SetAmount(int Col, int Row, Currency Value);
  int LastScheduleRow();
  TDateTime AccStartDate(const QString& AccNo);
  // The rule of the check column for a release of the left button on Row.
  void CheckRowClicked(int Row);
  // Boundary of the check column after a click on Row (the rule, without messages).
  int CheckBoundaryAfterClick(int Row) const;
  int CheckRowAt(int Y);
  void ShowGridCell(int ACol, int ARow, const TRect& Rect);
  void ShowGridEdit(int ACol, int ARow, const TRect& Rect, TEditType EditType);
  void CheckPaintBoxPaint();
  void SetupGrid();
  void SelectCurrentRow();
  // Scrolls the grid by Rows rows, not above the first row after the header nor past the last.
  void ScrollGridRows(int Rows);

  // ---- summary (LoanSummary.cpp) ----
  void ShowLoanSummary();
  QString MoneyText(Currency Value) const;
  QString RateTextOf(double Rate) const;

  // ---- tools (LoanTools.cpp) ----
  struct ToolState {
    double Rate = 0;
    int StartRow = -1;
    int Count = -1;
    Currency MonthPay, BonusPay;
    // Summed exactly over the schedule (principals of both signs can be typed); narrowed only
    // where shown or stored.
    nk::WideSum MonthPaid, BonusPaid;
    nk::WideSum MonthRest() const { return MonthTotal - MonthPaid; }
    nk::WideSum BonusRest() const { return BonusTotal - BonusPaid; }
    nk::WideSum MonthTotal;
    Currency BonusTotal;
  };
  ToolState Tool;
  void LoanCalcBtn1Click();
  void LoanCalcBtn2Click();
  void LoanCalcBtn3Click();
  void LoanCalcBtn4Click();
  bool CheckToolInput(int Kind);
  bool PrepareExtraPay(TDateTime D, Currency A, Currency B);
  bool PrepareRateChange(double NewRate, TDateTime Date);
  bool PreparePayChange(TDateTime D, Currency M, Currency N);
  QString MakeRecalcLoanData();
  void RecalcInterest(int StartRow);
  QStringList ToolDates(bool RateChange);
  void EnableToolButtons();
  void ToolCommonEnd(int StartRow, const QString& Message, int CursorRow);
  bool NewCountAndPay(int Item);
  bool RestsWithinRange();
  void ReadCalcInto(int Row);
  void InsertRowBelow(int Row);
  void ClearToolFields();
  // The repayment-account pick list of the account-change page.
  void AccountPickList(TEditEs* Field);

  // ---- graph (LoanGraph.cpp) ----
  void PrepareGraph();
  void GraphPaintBoxPaint();
  void GraphPaintBoxMouseMove(int X, int Y);
  void GraphPaintBoxMouseLeave();

  // ---- window ----
  void FormShow();
  void LoanPageChange();
  void OKBtnClick();
  void CancelBtnClick();
  void PrevBtnClick();
  // The close questions; false keeps the window open.
  bool FormCloseQuery(int& Result);
  void finishWith(int result);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void reject() override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void BuildSummaryPage();
  void BuildToolPages();
  void PlaceGridPanel();
  bool FShown = false;
};

// Opens the loan window (made on first use) and returns the modal result: mrOk to store (in
// emDel: to delete), mrCancel, mrIgnore (OK without changes) or mrRetry ("戻る"). AccData field
// 6 and 7 and LoanData fields 23..27 are updated; LoanGrid is the window's grid, valid until
// ReleaseLoan.
int ExecuteLoan(const QString& CalledForm, TEditMode EditMode, QString& AccData, TFileGrid*& LoanGrid,
                QString& LoanData, Currency LoanCurValue, TDateTime LoanCurDate);
// Frees the kept window.
void ReleaseLoan();
// The kept window, or nullptr (tests).
TLoanForm* LoanFormInstance();

namespace nk {
// Marks of the loan window: 0 "Mark_SCheck", 3 "Mark_QCheck", 9 "Mark_NCheck", 11..13
// "Mark_Number1".."3", 20 "Mark_LoanNext", 30 "Btn_EditCal", 31 "Btn_Popup", 32 "Btn_EditCalc"; the resource file
// when present, else drawn here.
QImage LoanMark(int Which);
}  // namespace nk
