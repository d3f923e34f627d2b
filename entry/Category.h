#pragma once
// TCategoryForm: creates, renames or deletes one income or expense category of CategoryList.
// Deleting also deletes the journal lines (after a question), budget lines and memos of the
// category; a category a loan uses (interest category, or the category its borrowed amount is
// spent on) is not deleted.
//
// CatData is a list row: state, level and code, TAB name, TAB (empty), TAB SType. For emAdd the
// caller passes a template whose second character is the level and third the section ('6'
// income, '7' expense), e.g. ".26A000000"; the new code is section + "A0" + five digits, one
// above the highest serial of that prefix.
#include <QDialog>

#include "store/TypeDef.h"

class QFrame;
class QLabel;
class QPushButton;
class TEditEs;

namespace nk {

// The refusal text when a loan account uses category code (its interest category, or the
// category its borrowed amount is spent on); empty when no loan does.
QString CategoryLoanUse(const QString& code);

}  // namespace nk

class TCategoryForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCategoryForm(QWidget* AOwner = nullptr);

  QLabel* HeaderPanel = nullptr;
  QLabel* CNameLabel = nullptr;
  TEditEs* NameEdit = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  QString CalledForm;
  TEditMode EditMode = emAdd;
  int CatIndex = -1;
  QString CatData;
  QChar CatType;  // '6' or '7'; null after "CType Error"

  // Sets texts and focus from the fields; false (after "CType Error") when CatData names no
  // section: the dialog is then not to be shown.
  bool FormShow();
  void OKBtnClick();

 private:
  int DeleteCategory(int at);
};

// 1 after a stored change (CatIndex and CatData then describe the row), 2 when cancelled or refused.
int ExecuteCategory(const QString& CalledForm, TEditMode EditMode, int& CatIndex, QString& CatData);
