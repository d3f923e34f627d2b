#pragma once
// Rate and price export: gathers the key, the period, the title row, the file name and the
// format, remembers the output folder, and has the data module's writer (RateFileOut) write
// the stored values between the two dates into a text, CSV, SYLK or HTML file.
#include <QDialog>
#include <QString>

#include "store/TypeDef.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TEditEs;

namespace nk {
constexpr int kRateExportFormWidth = 430;
constexpr int kRateExportFormHeight = 280;
}  // namespace nk

class TRateExportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRateExportForm(QWidget* AOwner = nullptr);

  QString CalledForm;            // caller tag
  TRateType RateType = rtMType;  // currency rates or brand prices
  QString S_Key;                 // currency code or brand key
  QString FileName;              // the file written, with its extension

  QLabel* HeaderPanel = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* KeyLabel = nullptr;
  TEditEs* KeyEdit = nullptr;
  QToolButton* KeyBtn = nullptr;
  QLabel* KeyText = nullptr;
  QLabel* Label1 = nullptr;
  TEditEs* DateEdit1 = nullptr;
  QToolButton* DateBtn1 = nullptr;
  QLabel* DateLabel1 = nullptr;
  TEditEs* DateEdit2 = nullptr;
  QToolButton* DateBtn2 = nullptr;
  QCheckBox* TitleOut = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void FormShow();
  void OKBtnClick();
  void KeyBtnClick();
  void PopupSelected(QObject* Sender, int Index);
  void DateBtnClick(TEditEs* edit);
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ExportBtnCheck();
  TEditEs* MakeDateEdit(int x, int y);
  bool FShown = false;
};

// Shows the export of currency rates (rtMType) or brand prices (rtBrand) for Key (empty: the
// user chooses). mrOk after a file was written (or its failure reported), else mrCancel.
int ExecuteRateExport(const QString& CalledForm, TRateType RateType, const QString& Key);
