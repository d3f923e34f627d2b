#pragma once
// TBudCopyForm: the budget copy. The budget lines of the checked categories in a source period
// (a start month and a number of months or years) are copied to as many months from a
// destination month on: the preview shows the copies (taken before anything is written, so
// overlapping periods copy each line once), and OK appends them to the budget register shown
// by the main window and stores each as a new budget line beside the lines already there.
#include <QString>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "entry/BulkForm.h"
#include "platform/DateTime.h"

class QRadioButton;
class QLabel;
class TShortHelpBtn;
class TShutGridFrame;

// Appends the preview rows of BudGrid to the register grid as budget lines from Row on, the
// running total and line numbers continued from the line above Row; returns their number.
int ActGridAddCopyLines(TFileGrid* Grid, int Row, TFileGrid* BudGrid);

class TBudCopyForm : public TBulkForm {
  Q_OBJECT

 public:
  explicit TBudCopyForm(QWidget* AOwner = nullptr);

  TEditEs* DateEdit1 = nullptr;
  QToolButton* DateBtn1 = nullptr;
  QRadioButton* IntervalBtn11 = nullptr;
  TEditEs* CountEdit11 = nullptr;
  QRadioButton* IntervalBtn12 = nullptr;
  TEditEs* CountEdit12 = nullptr;
  TEditEs* DateEdit2 = nullptr;
  QToolButton* DateBtn2 = nullptr;
  QLabel* Label4 = nullptr;
  TShortHelpBtn* ShortHelpBtn1 = nullptr;
  TShutGridFrame* CatFrame = nullptr;

  void FormShow();
  bool ParmCheck();
  void IntervalBtnClick();
  // The codes of the checked categories (directly or through a checked folder), joined by ";".
  QString CatSelStr() const;

 protected:
  void NextBtnClick() override;
  void OKBtnClick() override;
  QWidget* FirstField() const override;
  void showEvent(QShowEvent* event) override;

 private:
  void EditExit(QObject* Sender);
  void CalBtnClick(TEditEs* Edit);
  int PeriodLength() const;

  TStringListEs CatList;
  QStringList CatRows;  // the lines CatFrame shows
  TDateTime SDate1 = 0;
  int SCount11 = 1;
  int SCount12 = 1;
  TDateTime SDate2 = 0;
  bool Shown = false;
};

int ExecuteBudCopy();
