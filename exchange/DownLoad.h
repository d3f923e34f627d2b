#pragma once
// TDownLoadForm: brings the lines of a handheld-edition data file (register type 3), an OFX or
// AnserWeb statement (4) or an Agurippa statement file (5) into the register the main window
// shows. The chosen file's parser writes DLFile.TXT; the window reads it into a review grid,
// preassigns accounts and categories from the conversion tables, marks statement lines already
// in the journal, lets the user assign, exclude and check, and stores the chosen lines through
// the register (TDataForm.ActGridWrite); then the conversion tables learn the assignments.
//
// Review grid ("DownLoad"), one row per accepted line:
//   0 date "yyyy/mm/dd"   1 description (handheld: its category text)   2 handheld: memo;
//   statements: number of the equal stored line   3 account name from the file   4 deposit
//   5 withdrawal (plain decimal texts)   6 category code (or a transfer's other account)
//   7 account code   8 pay date (Agurippa card lines)
//
// Sources: DownLoad.cpp (form, layout, reading a file), DownLoadGrid.cpp (grid display, pick
// lists, check column), DownLoadStore.cpp (checks, storing, handheld staging).
#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

#include "controls/EditEs.h"
#include "exchange/ConvertName.h"
#include "exchange/DLFile.h"
#include "exchange/OfxFile.h"
#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/DrawGrid.h"
#include "store/FileDef.h"
#include "store/TextFileLines.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TEditGridFrame;
class TFileGrid;
class TPaintBox;
class TStringListEs;

namespace nk {
class ClaimedActNos;
// Client size of the window and the fixed distances of its layout.
constexpr int kDownLoadWidth = 800;
constexpr int kDownLoadHeight = 560;
constexpr int kDownLoadCheckWidth = 25;
constexpr int kDownLoadGridTop = 100;
constexpr int kDownLoadGridLess = 191;  // the grid frame's height is the client height less this
constexpr TColor kDownLoadNameColor = RGBColor(160, 160, 160);
}  // namespace nk

class TDownLoadForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDownLoadForm(QWidget* AOwner);
  ~TDownLoadForm() override;

  // Controls.
  QWidget* HeaderPanel = nullptr;
  QLabel* HeaderLabel = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* FileTitleLabel = nullptr;
  QPushButton* OpenBtn = nullptr;
  QLabel* FileNameLabel = nullptr;
  QLabel* NameTitleLabel1 = nullptr;
  QLabel* NameLabel1 = nullptr;
  QLabel* NameTitleLabel2 = nullptr;
  QLabel* NameLabel2 = nullptr;
  QLabel* AgurippaLabel = nullptr;
  QPushButton* AgurippaBtn = nullptr;
  QCheckBox* AccCheckBox = nullptr;
  TEditGridFrame* DownLoadFrame = nullptr;
  TPaintBox* CheckPaintBox = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Image3 = nullptr;
  QLabel* Image4 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QWidget* Bevel = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* AccessBtn = nullptr;

  // State.
  int Source = 4;  // ActualListType at creation: 3 handheld, 4 OFX/AnserWeb, else Agurippa
  bool AccListChanged = true;
  bool CatListChanged = true;
  std::unique_ptr<TStringListEs> AccList;
  std::unique_ptr<TStringListEs> CatList;
  TConvertList ConvertAccList;
  TConvertList ConvertCatList;
  QStringList ANameList;
  QString CurKeyNo;
  QString FileName;
  bool DataReading = false;
  std::vector<int> CheckList;
  std::vector<char> ExcludedByHand;  // per row: 1 while its mark is the one the user's click set

  TFileGrid* Grid() const;
  bool Handheld() const { return Source == 3; }

  // Handlers.
  void OpenBtnClick();
  // Reads Path as OpenBtnClick does once the dialog gave it (also the tests' way in).
  void LoadFile(const QString& Path);
  void AccessBtnClick();
  void AgurippaBtnClick();
  void HelpBtnClick();
  bool CheckImportRows();

  // The close box ends the window as its Cancel button does (2).
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int WheelPending = 0;  // wheel turn not yet a whole step
  void BuildControls();
  void SetupByType();
  void LayoutControls();
  void ClearFileData();
  bool RunParser(const QString& Path, QString& Version, QString& User);
  void LoadIntermediateFile(const QString& Version, const QString& User);
  void RememberFolder(const QString& Path, const QString& StartFolder);

  // Grid (DownLoadGrid.cpp).
  void SetupGrid();
  void ShowGridCell(int ACol, int ARow, const TRect& Rect);
  void ShowGridEdit(int ACol, int ARow, const TRect& Rect);
  void ShowSubForms(int ACol, int ARow);
  QString GetGridEditText(int ACol, int ARow);
  void LPopupSelected(int Index);
  void TransferChosen();
  void AfterChoice(int Row, const QString& Code, bool Category);
  void LookUpStoredLines();
  // The stored line each row of the grid is (an empty text for none), by nk::MatchStoredLines.
  std::vector<QString> StoredLinesOfRows();
  bool BeforeAccountStart(int Row);
  QString CodeName(int ACol, int ARow, const QString& Code);
  Currency RowAmount(int Col, int Row);
  Currency SignedAmount(int Row);
  // The category a row is searched for among the stored lines: its own, or for a row without one
  // the category it would be stored under ("Web入金" or "Web出金"), empty while that does not exist.
  QString SameLineCategory(int Row);
  bool Excluded(int Row) const;
  void CheckPaintBoxPaint();
  void CheckPaintBoxMouseDown(int X, int Y);
  void CheckPaintBoxMouseUp(int Button, int X, int Y);
  void EnterToNext();

  // Storing (DownLoadStore.cpp).
  bool StoreRows();  // false when Cancel stopped it or the data module refused a line
  void StageHandheldFile();

  QStringList PopupLines;
  nk::DLLeftOut ParserLeftOut{};  // transactions the last parser run left out, by their fault
  nk::TUnendedLastLine ParserUnended;  // the statement's last line, read without its line end
  nk::BankListFaults BankFaults;       // the bank list's lines that gave no name (an OFX statement)
  TTextEncodingUsed OfxReading;   // how the last OFX statement read was decoded
  QString StartFolder;  // the folder the open dialog started in
};

// Shows the window for the register type ActualListType (3, 4 or 5); mrOk when lines were
// appended to the register.
int ExecuteDownLoad();
