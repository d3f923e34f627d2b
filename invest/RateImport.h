#pragma once
// Rate and price import: reads a user's file of dated values (invest/RateFiles.h), shows the
// lines it will take in a read-only grid, lets the user choose the currency or brand they belong
// to and merges them into that key's stored history: an imported date replaces the stored value
// of that date, other stored dates stay.
#include <QDialog>
#include <QString>

#include "platform/Gdi.h"
#include "store/TypeDef.h"

class QLabel;
class QPushButton;
class QToolButton;
class TEditEs;
class TEditGridFrame;

namespace nk {
constexpr int kRateImportFormWidth = 400;
constexpr int kRateImportFormHeight = 480;
}  // namespace nk

class TRateImportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRateImportForm(QWidget* AOwner = nullptr);

  QString CalledForm;            // caller tag
  TRateType RateType = rtMType;  // currency rates or brand prices
  QString S_Key;                 // currency code or brand key chosen for the import

  QLabel* HeaderPanel = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* OpenBtn = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* FileNameLabel = nullptr;
  TEditGridFrame* RateFrame = nullptr;
  QLabel* Label1 = nullptr;
  TEditEs* KeyEdit = nullptr;
  QToolButton* KeyBtn = nullptr;
  QPushButton* AccessBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void FormShow();
  void OpenBtnClick();
  // Reads path into the grid (the part of OpenBtnClick after the file was chosen).
  void ReadFile(const QString& path, const QString& initialFolder);
  void AccessBtnClick();
  void KeyBtnClick();
  void PopupSelected(QObject* Sender, int Index);
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ImportGridClear();
  void AppendRow(const QString& date, const QString& value);
  void EnableImport(bool on);
  int FRows = 0;  // data rows in the grid
  bool FShown = false;
};

// Shows the import of currency rates (rtMType) or brand prices (rtBrand). Key: on entry the
// preselected currency code or brand key (empty: none), on return the key chosen. mrOk when an
// import was stored, else mrCancel.
int ExecuteRateImport(const QString& CalledForm, TRateType RateType, QString& Key);
