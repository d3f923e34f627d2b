#pragma once
// TBudSearchForm: the search of budget lines by month range, categories, amount range and memo
// words. The found lines fill the grid of the budget register shown by the main window (its
// search-result list). Like the journal search the dialog is kept between two searches and
// freed when the register closes or the first search is abandoned (ReleaseBudSearch).
#include <QDialog>
#include <QString>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "store/TypeDef.h"

class QCheckBox;
class QPushButton;
class QToolButton;
class TEditEs;
class TRadioGroupEs;
class TShutGridFrame;

class TBudSearchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBudSearchForm(QWidget* AOwner = nullptr);
  ~TBudSearchForm() override;

  QCheckBox* CheckBox1 = nullptr;  // 年 月
  QCheckBox* CheckBox3 = nullptr;  // カテゴリー
  QCheckBox* CheckBox4 = nullptr;  // 金 額
  QCheckBox* CheckBox6 = nullptr;  // メ モ
  TEditEs* DateEdit1 = nullptr;
  TEditEs* DateEdit2 = nullptr;
  QToolButton* DateBtn1 = nullptr;
  QToolButton* DateBtn2 = nullptr;
  TShutGridFrame* CatFrame = nullptr;
  TRadioGroupEs* CatCheckGroup = nullptr;
  TEditEs* ValueEdit1 = nullptr;
  TEditEs* ValueEdit2 = nullptr;
  QToolButton* ValueBtn1 = nullptr;
  QToolButton* ValueBtn2 = nullptr;
  TEditEs* NotesEdit1 = nullptr;
  TEditEs* NotesEdit2 = nullptr;
  TEditEs* NotesEdit3 = nullptr;
  QToolButton* NotesBtn1 = nullptr;
  QToolButton* NotesBtn2 = nullptr;
  QToolButton* NotesBtn3 = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  TSearchInfo SearchInfo;
  TStringListEs CatList;
  QStringList NotesList;
  // Set for a form just made: its next showing starts on fresh criteria.
  bool Fresh = true;

  void SearchBtnClick();
  // Checking or unchecking one of the four criterion boxes.
  void CheckBoxClick(QCheckBox* box);
  // "全てチェック" (0) or "全てクリア" (1) over the category list's top rows.
  void CatCheckGroupClick();
  // The user changed marks in the category list: the radio group follows.
  void CheckMarkChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ResetCriteria();
  void SetControlsEnabled(QCheckBox* box);
  void UpdateSearchBtn();
  void DateBtnClick(TEditEs* edit);
  void ValueBtnClick(TEditEs* edit);
  void NotesBtnClick(TEditEs* edit);
  // The field's button, and the Down key in the field, open its picker; so does a double click on
  // it when onDoubleClick is set.
  void AttachPicker(TEditEs* edit, QToolButton* button, void (TBudSearchForm::*open)(TEditEs*), bool onDoubleClick);

  QStringList CatRows;   // the lines CatFrame shows
  QStringList PickRows;  // the lines of an open memo pick list
};

// Makes the kept form the first time (fresh), shows it modally; mrOk when lines were found and
// written into the budget register's grid, else mrCancel.
int ExecuteBudSearch();
// Frees the kept form when there is one.
void ReleaseBudSearch();
// The kept form, for tests; null when none.
TBudSearchForm* BudSearchFormInstance();
