#pragma once
// TBudFixaForm: the periodic budget entry. One budget line per month of a month series (start
// month, count, monthly, every other month or yearly) for one category with one amount and an
// optional memo; the preview lists the months, and OK appends the lines to the budget register
// shown by the main window and stores each of them. Lines are added to the months' budgets.
#include <QString>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "entry/BulkForm.h"
#include "platform/Events.h"

class QLabel;
class TRadioGroupEs;

class TBudFixaForm : public TBulkForm {
  Q_OBJECT

 public:
  explicit TBudFixaForm(QWidget* AOwner = nullptr);

  TEditEs* DateEdit = nullptr;
  QToolButton* DateBtn = nullptr;
  TRadioGroupEs* IntervalGroup = nullptr;
  TEditEs* CountEdit = nullptr;
  TEditEs* CatEdit = nullptr;
  QToolButton* CatBtn = nullptr;
  TEditEs* ValueEdit = nullptr;
  QToolButton* ValueBtn = nullptr;
  TEditEs* NotesEdit = nullptr;
  QToolButton* NotesBtn = nullptr;

  QString FixCatNo = QStringLiteral("00000000");  // the chosen category

  void FormShow();
  bool ParmCheck();
  void CatBtnClick();
  void NotesBtnClick();
  void CalBtnClick();
  void CalcBtnClick();

 protected:
  void NextBtnClick() override;
  void OKBtnClick() override;
  QWidget* FirstField() const override;
  void showEvent(QShowEvent* event) override;

 private:
  void EditKeyDown(QObject* Sender, int& Key, TShiftState Shift);

  TStringListEs CatList;
  QStringList PickRows;
  bool Shown = false;
};

int ExecuteBudFixa();
