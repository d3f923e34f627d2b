#pragma once
// TFixationForm: the periodic bulk entry. The user describes one recurring income, expense or
// transfer (category, account, amount, memo, group) and a date series (start, count, interval
// rule, day of month, holiday rule); the preview lists the dated lines, and OK appends them to
// the register shown by the main window (a two-row line each) and stores each through the data
// module, as lines typed into the register. A refused line stays unstored in the register.
#include <QString>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "entry/BulkForm.h"
#include "entry/FixSeries.h"
#include "platform/Currency.h"
#include "platform/Events.h"

class QLabel;
class QRadioButton;
class TRadioGroupEs;

namespace nk {

// The title of the dialog's band (four leading blanks and half-width "･" as the program shows).
extern const char16_t* const kFixationTitle;

// The warning asked before lines dated before an account's start date are stored.
QString StartDateQuestion(const QString& startDate, const QString& accountName);

}  // namespace nk

class TFixationForm : public TBulkForm {
  Q_OBJECT

 public:
  explicit TFixationForm(QWidget* AOwner = nullptr);

  TEditEs* DateEdit = nullptr;
  QToolButton* DateBtn = nullptr;
  QRadioButton* IntervalBtn1 = nullptr;
  QRadioButton* IntervalBtn2 = nullptr;
  QRadioButton* IntervalBtn3 = nullptr;
  QRadioButton* IntervalBtn4 = nullptr;
  TEditEs* DaysEdit = nullptr;
  QLabel* DaysLabel = nullptr;
  TEditEs* DayEdit1 = nullptr;
  QToolButton* DayBtn1 = nullptr;
  TEditEs* DayEdit2 = nullptr;
  QToolButton* DayBtn2 = nullptr;
  QLabel* MMDDPanel = nullptr;
  QLabel* DaysEditText = nullptr;
  QLabel* DayEdit1Text = nullptr;
  QLabel* DayEdit2Text = nullptr;
  TEditEs* CountEdit = nullptr;
  TRadioGroupEs* RestTypeGroup = nullptr;
  TEditEs* CatEdit = nullptr;
  QToolButton* CatBtn = nullptr;
  TEditEs* AccEdit = nullptr;
  QToolButton* AccBtn = nullptr;
  TEditEs* AValueEdit = nullptr;
  QToolButton* AValueBtn = nullptr;
  TEditEs* NotesEdit = nullptr;
  QToolButton* NotesBtn = nullptr;
  TEditEs* GroupEdit = nullptr;
  QToolButton* GroupBtn = nullptr;
  QLabel* NotesGroupLabel = nullptr;

  void FormShow();
  // True when a check failed (its message shown, its field focused).
  bool ParmCheck();
  void IntervalBtnClick();
  void CatBtnClick();
  void AccBtnClick();
  void NotesBtnClick();
  void GroupBtnClick();
  void DayBtnClick(TEditEs* Edit);
  void CalBtnClick();
  void CalcBtnClick();
  void DaysLabelClick();
  // The transfer command row of the category list, also Ctrl+A in CatEdit.
  void TransferChosen();

 protected:
  void NextBtnClick() override;
  void OKBtnClick() override;
  QWidget* FirstField() const override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildParmPage();
  void EditExit(QObject* Sender);
  void EditKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void LPopupSelected(QObject* Sender, int Index);
  void DateLeft();
  void SetAmountDecimals(int Decimals);
  void AmountFromField();
  nk::FixInterval Interval() const;
  nk::FixSeriesParams Series() const;
  // The account start-date question for code; false when the user cancelled.
  bool StartDateConfirmed(const QString& code, TDateTime first);

  QString DaysText = QStringLiteral("1");  // interval days last left
  QString DayText;                         // the day-of-month item
  QString FixAccNo = QStringLiteral("00000000");
  QString FixCatNo = QStringLiteral("00000000");
  Currency FixAValue;  // signed on the account's side
  Currency FixCValue;  // received amount of a transfer between currencies
  TStringListEs AccList;
  TStringListEs CatList;
  QStringList PickRows;  // the rows shown by the open pick list
  bool Shown = false;
};

// Makes the dialog, shows it modally and returns its modal result (mrOk after lines were
// written).
int ExecuteFixation();
