#pragma once
// TActExportForm: the line export dialog. The user moves the items (columns) to write from
// "ノカルの項目" to "書き出す項目", orders them, chooses whether the first row holds their
// names, then the file kind and name in the save dialog; ExecuteActExport hands all of it to
// TDataForm.ActualFileOut, which writes the file and reports the outcome.
#include <QDialog>
#include <QStringList>

#include "store/TypeDef.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TFileGrid;
class TShortHelpBtn;

namespace nk {
constexpr int kActExportWidth = 520;
constexpr int kActExportHeight = 360;
// The items of the mode in their starting order.
QStringList ActExportItems(TActualMode Mode);
// The extension ".TXT", ".CSV", ".SLK" or ".HTM" of a filter index 1 .. 4.
QString ActExportExtension(int FilterIndex);
}  // namespace nk

class TActExportForm : public QDialog {
  Q_OBJECT

 public:
  TActExportForm(QWidget* AOwner, TActualMode Mode);

  QWidget* HeaderPanel = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* ListBox1 = nullptr;
  TShortHelpBtn* ShortHelpBtn1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QLabel* Label1 = nullptr;
  QListWidget* ListBox2 = nullptr;
  TShortHelpBtn* ShortHelpBtn2 = nullptr;
  QCheckBox* TitleOut = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* OKBtn = nullptr;

  TActualMode ActMode = amActual;
  QString FileName;
  int FilterIndex = 1;

  void BitBtn1Click();
  void BitBtn2Click();
  void OKBtnClick();
  void HelpBtnClick();
  // The chosen items in their order.
  QStringList ChosenItems() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MoveItem(QListWidget* From, QListWidget* To);
  void EnableButtons();
};

// Shows the dialog for the lines of Grid (null: every line of the journal or budget table) and
// writes the file on OK; the modal result.
int ExecuteActExport(TFileGrid* Grid, TActualMode Mode);
