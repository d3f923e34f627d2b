#pragma once
// TNameSetForm: the small dialog that enters, changes or confirms the deletion of one memo or
// group text for the memo and group editors.
#include <QDialog>
#include <QString>

#include "store/TypeDef.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nk {

// Caption and prompt of the dialog for a kind ("Notes" or "Group") and mode.
struct NameSetTexts {
  QString caption;
  QString prompt;
};
NameSetTexts NameSetTextsFor(const QString& nameType, TEditMode mode);
constexpr int kNameMaxLength = 120;

}  // namespace nk

class TNameSetForm : public QDialog {
  Q_OBJECT

 public:
  explicit TNameSetForm(QWidget* AOwner = nullptr);
  ~TNameSetForm() override;

  QLabel* HeaderPanel = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* NameEdit = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QString NameType;
  TEditMode EditMode = emAdd;

  void FormShow();
  void OkBtnClick();
};

// The dialog on Name; Name receives the field's text. In emRep an unchanged text gives mrCancel.
int ExecuteNameSet(const QString& NameType, TEditMode EditMode, QString& Name);
