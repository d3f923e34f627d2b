#pragma once
// TActImportForm: the two-page wizard that brings lines of a tab- or comma-separated file into
// the register the main window shows. The file page chooses the file, browses its rows and
// assigns a role to each column (the mapping grid "ImportParm"); the grid page reviews the
// converted rows, assigns categories and accounts, excludes rows and stores them through the
// register (TDataForm.ActGridWrite / BudGridWrite), then records the texts and codes in the
// conversion tables.
//
// Sources: ActImport.cpp (form, file page, conversion), ActImportGrid.cpp (grid page: painting,
// pick lists, same-text assignment, check column), ActImportStore.cpp (checks and storing).
#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

#include "controls/EditEs.h"
#include "exchange/ActImportRows.h"
#include "exchange/ConvertName.h"
#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/DrawGrid.h"
#include "store/TypeDef.h"

class QLabel;
class QPushButton;
class TEditGridFrame;
class TFileGrid;
class TPaintBox;
class TShortHelpBtn;
class TStringListEs;

namespace nk {
// Sizes of the client area of the two pages.
constexpr int kActImportFileWidth = 698;
constexpr int kActImportFileHeight = 401;
constexpr int kActImportGridWidth = 840;
constexpr int kActImportGridHeight = 556;
constexpr int kActImportCheckWidth = 25;
constexpr TColor kImportHeadColor = RGBColor(51, 102, 153);
constexpr TColor kImportGreyColor = RGBColor(240, 240, 240);
constexpr TColor kImportExcludedColor = RGBColor(255, 202, 202);
}  // namespace nk

class TActImportForm : public QDialog {
  Q_OBJECT

 public:
  TActImportForm(QWidget* AOwner, TActualMode Mode);
  ~TActImportForm() override;

  // Controls.
  QWidget* HeaderPanel = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* OpenLabel = nullptr;
  TShortHelpBtn* ShortHelpBtn1 = nullptr;
  QPushButton* OpenBtn = nullptr;
  QLabel* FileTitleLabel = nullptr;
  QLabel* FileNameLabel = nullptr;
  QWidget* ParmPanel = nullptr;
  TEditGridFrame* ParmFrame = nullptr;
  QPushButton* PrevDataBtn = nullptr;
  QPushButton* NextDataBtn = nullptr;
  QWidget* GridPanel = nullptr;
  TPaintBox* CheckPaintBox = nullptr;
  TEditGridFrame* ImportFrame = nullptr;
  QLabel* LegendReady = nullptr;
  QLabel* LegendExcluded = nullptr;
  QLabel* GridMsgLabel = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* AccessBtn = nullptr;
  QPushButton* NextBtn = nullptr;

  // State.
  TActualMode ActMode = amActual;
  bool AccListChanged = true;
  bool CatListChanged = true;
  std::unique_ptr<TStringListEs> AccList;
  std::unique_ptr<TStringListEs> CatList;
  TConvertList ConvertAccList;
  TConvertList ConvertCatList;
  QString CurKeyNo;
  int ImportColCount = 0;
  QString FileName;
  int DataIndex = 0;
  std::vector<int> CheckList;
  std::vector<bool> CutAtConversion;  // per import row: its memo or group was cut to fit
  std::vector<bool> StrippedAtConversion;  // per import row: its memo or group lost control characters
  QStringList RawLines;  // the non-blank lines of the file (held here, not in a grid record)

  // Handlers.
  void OpenBtnClick();
  // The rest of OpenBtnClick once a file was chosen (also the tests' way in).
  bool LoadFile(const QString& Path);  // false: refused, the user told why
  void PrevDataBtnClick();
  void NextDataBtnClick();
  void NextBtnClick();
  void PrevBtnClick();
  void HelpBtnClick();
  void AccessBtnClick();
  bool CheckImportRows();
  // Roles of the mapping grid's rows 1 ..
  QStringList Roles() const;
  // The import grid (ImportFrame's).
  TFileGrid* ImportGrid() const;
  bool GridPageShown() const;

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
  // File page.
  void BuildControls();
  void SetupParmGrid();
  void ClearFileData();
  void LoadRawRows();
  void ShowDataRow();
  void ParmShowGridCell(int ACol, int ARow, const TRect& Rect);
  void ParmShowGridEdit(int ACol, int ARow, const TRect& Rect);
  void ParmShowSubForms(int ACol, int ARow);
  void PopupSelected(int Index);
  void ShowPage(bool GridPage);
  void ResizeClient(int Width, int Height, bool Fixed);
  void LayoutControls();
  void SetGridMsgText();  // the grid page's hint for the mode, in one line where it fits

  // Grid page (ActImportGrid.cpp).
  void SetupImportGrid();
  void ImportShowGridCell(int ACol, int ARow, const TRect& Rect);
  void ImportShowGridEdit(int ACol, int ARow, const TRect& Rect);
  void ImportShowSubForms(int ACol, int ARow);
  QString ImportGetGridEditText(int ACol, int ARow);
  void LPopupSelected(int Index);
  void TransferChosen();
  void MoveAmountToKind(int Row, const QString& Code, Currency Value);
  void AssignSameText(int ACol, int ARow);
  QString CodeName(int ACol, int ARow, const QString& Code);
  Currency RowAmount(int Col, int Row);
  Currency SignedAmount(int Row);
  void CheckPaintBoxPaint();
  void CheckPaintBoxMouseDown(int X, int Y);
  void CheckPaintBoxMouseUp(int Button, int X, int Y);
  void EnterToNext();
  int IncomeCol() const;

  // Storing (ActImportStore.cpp).
  QString ImportCategory(QChar Cls);
  void StoreRows();

  std::vector<TEditType> EditTypesOf() const;
  QStringList PopupLines;    // lines handed to the open pick list
  QString FoundImportCat[2];  // import categories, income / expense, once known
  bool Converting = false;
};

// Shows the wizard modally for actual (amActual) or budget (amBudget) lines; mrOk when lines
// were stored into the register.
int ExecuteActImport(TActualMode Mode);
