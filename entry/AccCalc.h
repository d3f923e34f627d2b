#pragma once
// TAccCalcForm: creates, changes and deletes a calculation account, a display-only row of the
// account list standing for the total of the accounts checked in it (assets added, liabilities
// subtracted). TCatCalcForm (entry/CatCalc.h) is the same dialog for categories; both are made
// from TCalcRowForm here.
//
// Stored row: "." + "2" + code, name as typed, comment (categories: empty), "4A" ("9A"), the
// member codes joined by ";". The code is "4A1" + five digits when a member is an asset ("9A6"
// with an income member), else "4A2" ("9A7"); the digits come from TStringListEs::NewKey.
#include <QDialog>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "store/TypeDef.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TShutGridFrame;

namespace nk {

// The three-character prefix of a calculation row with these members.
QString CalcCodePrefix(bool accounts, const QStringList& members);
// The row to store: the stored first field is kept while its prefix still fits the members.
QString CalcRow(bool accounts, const TStringListEs& list, const QString& storedFirst, const QString& name,
                const QString& comment, const QStringList& members);

}  // namespace nk

class TCalcRowForm : public QDialog {
  Q_OBJECT

 public:
  TCalcRowForm(QWidget* AOwner, bool Accounts);
  ~TCalcRowForm() override;
  // Esc ends the dialog as its Cancel button does (mrCancel).
  void reject() override;

  QLabel* HeaderPanel = nullptr;
  QLabel* NameLabel = nullptr;
  QLabel* MemberLabel = nullptr;
  QLabel* CommentLabel = nullptr;
  QLineEdit* NameEdit = nullptr;
  QLineEdit* CommentEdit = nullptr;   // accounts only
  TShutGridFrame* ListFrame = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  QString CalledForm;
  TEditMode EditMode = emAdd;
  int RowIndex = -1;     // AccIndex / CatIndex
  QString RowData;       // AccData / CatData
  TStringListEs CheckList;  // AccList / CatList
  QStringList Rows;         // what the frame shows

  void FormShow();
  void OKBtnClick();
  void HelpBtnClick();

 private:
  bool accounts_;
};

class TAccCalcForm : public TCalcRowForm {
  Q_OBJECT

 public:
  explicit TAccCalcForm(QWidget* AOwner = nullptr) : TCalcRowForm(AOwner, true) {}
};

// mrOk after a stored change (AccIndex and AccData then describe the row), mrCancel otherwise.
int ExecuteAccCalc(const QString& CalledForm, TEditMode EditMode, int& AccIndex, QString& AccData);
