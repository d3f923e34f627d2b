#pragma once
// TEdyLoadForm: brings the history of an Edy prepaid card into the journal. The card is read
// through the outside reader (exchange/EdyReader.h) into the history file; the lower grid (the
// Edy grid) shows the history lines, the upper grid (the account grid) the recent journal lines
// of the asset account that stands for the card, with the balance carried into them. The user
// assigns categories, may correct or add account lines, sees the difference between the
// account's balance after the import and the card's balance, may add a balancing line, and
// stores both grids into the register the main window shows, in date order.
//
// Grids (W = CharWidth10; both lay out columns 0..6 alike so that they stand one above the other):
//   account grid "Actual", row 0 titles, row 1 the carry row (never edited or stored), rows 2..
//     the account's lines and lines added here:
//     0 key (12 characters, "000000000000" new)  1 date  2 category or counter account
//     3 deposit  4 withdrawal  5 running balance  6 NotNo;Notes  7 GrpNo;Group
//     8 counter amount of a transfer between currencies  9 ActType
//   Edy grid "Edy", no title row, row 0 the first history line:
//     0 number of the equal stored line (empty when none)  1 date  2 category or counter account
//     3 deposit  4 withdrawal  5 the card's running balance  6 the history line's text
//
// Unlike a plain rewrite of every account line, storing writes only the account lines added or
// changed in this window, and a changed stored line keeps what the grid does not show (pay
// date, brand and trade figures): the rest of the line is read back from the journal.
//
// Sources: EdyLoad.cpp (form, reading the card, the account, the balance difference),
// EdyLoadGrid.cpp (both grids: painting, editors, pick lists, the check column),
// EdyLoadStore.cpp (checks, storing, conversion tables).
#include <QDialog>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

#include "exchange/ConvertName.h"
#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/DrawGrid.h"
#include "platform/WideSum.h"
#include "store/TypeDef.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TCalEs;
class TCalcEs;
class TEditEs;
class TEditGridFrame;
class TFileGrid;
class TPaintBox;
class TStringListEs;

namespace nk {
// Client area, and the places the layout keeps (pixels from the top or the bottom).
constexpr int kEdyLoadWidth = 800;
constexpr int kEdyLoadHeight = 580;
constexpr int kEdyCheckWidth = 25;
constexpr int kEdyAccountTop = 117;
constexpr int kEdyGridBottomGap = 98;  // the Edy grid ends this far above the bottom
constexpr int kEdyGridsGap = 8;        // between the account grid and the Edy grid
constexpr int kEdyAccountMinHeight = 102;  // the account grid keeps its title and four rows
// The account field's row: the field (at most kEdyAccEditWidth wide) with its pick button, then
// the two buttons at the right edge; the field gives way so that its button keeps
// kEdyAccButtonGap clear of them, never narrower than kEdyAccEditMinWidth.
constexpr int kEdyAccEditLeft = 272;
constexpr int kEdyAccEditWidth = 200;
constexpr int kEdyAccEditMinWidth = 120;
constexpr int kEdyAccBtnWidth = 18;
constexpr int kEdyAccButtonGap = 6;
constexpr int kEdyRowButtonWidth = 150;  // ActAddBtn, BalanceBtn
// The narrowest window that keeps that row apart.
constexpr int kEdyLoadMinWidth =
    kEdyAccEditLeft + kEdyAccEditMinWidth + kEdyAccBtnWidth + kEdyAccButtonGap + 2 * kEdyRowButtonWidth + 6 + 8;
constexpr TColor kEdyCarryColor = RGBColor(224, 224, 224);
}  // namespace nk

class TEdyLoadForm : public QDialog {
  Q_OBJECT

 public:
  explicit TEdyLoadForm(QWidget* AOwner);
  ~TEdyLoadForm() override;

  // Controls.
  QWidget* HeaderPanel = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* FileTitleLabel = nullptr;
  QPushButton* OpenBtn = nullptr;
  QLabel* FileNameLabel = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* BalanceLabel = nullptr;
  QLabel* Image5 = nullptr;
  QLabel* Label5 = nullptr;
  TEditEs* AccEdit = nullptr;
  QToolButton* AccBtn = nullptr;
  QPushButton* ActAddBtn = nullptr;
  QPushButton* BalanceBtn = nullptr;
  TEditGridFrame* ActFrame = nullptr;
  TEditGridFrame* EdyFrame = nullptr;
  TPaintBox* CheckPaintBox = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Image3 = nullptr;
  QLabel* Image4 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label1 = nullptr;
  QFrame* Bevel1 = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* AccessBtn = nullptr;

  // State.
  bool AccListChanged = true;
  bool CatListChanged = true;
  std::unique_ptr<TStringListEs> AccList;
  std::unique_ptr<TStringListEs> CatList;
  QStringList NotesList;
  TConvertList ConvertAccList;
  TConvertList ConvertCatList;
  QString CurKeyNo;
  QString FileName;
  bool DataReading = false;
  QString EdyNo;
  QString EdyAccNo;
  Currency EdyCarry;
  Integer EdyOrder = 0;
  TDateTime AccDate = 0;
  Currency AccCarry;
  std::vector<int> CheckList;  // per Edy row: 1 = not to be stored
  std::vector<char> ExcludedByHand;  // per Edy row: 1 while its mark is the one the user's click set

  TFileGrid* ActGrid() const;
  TFileGrid* EdyGrid() const;

  // Handlers.
  void OpenBtnClick();
  void AccBtnClick();
  void ActAddBtnClick();
  void BalanceBtnClick();
  void AccessBtnClick();

  // Routines.
  void ClearEdyData();
  void ShowEdyAccount();
  Currency GetBalanceDifference();
  nk::WideSum WideBalanceDifference();  // exact, also beyond the range
  void ShowBalanceDifference();
  void RecalcBalances(int Row);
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
  // Form (EdyLoad.cpp).
  void BuildControls();
  void LayoutControls();
  // LastLineCut: the history's last line stopped inside a character and was left out.
  void LoadHistory(const QStringList& Lines, bool LastLineCut);
  void AccLPopupSelected(int Index);
  void PlaceEdyGrid();
  int EdyScrollBarHeight(int frameWidth) const;
  bool Excluded(int EdyRow) const;

  // Grids (EdyLoadGrid.cpp).
  void SetupActGrid();
  void SetupEdyGrid();
  void ActShowGridCell(int ACol, int ARow, const TRect& Rect);
  void EdyShowGridCell(int ACol, int ARow, const TRect& Rect);
  void ActShowGridEdit(int ACol, int ARow, const TRect& Rect);
  void EdyShowGridEdit(int ACol, int ARow, const TRect& Rect);
  void ActShowSubForms(int ACol, int ARow);
  void EdyShowSubForms(int ACol, int ARow);
  QString ActGetGridEditText(int ACol, int ARow);
  QString EdyGetGridEditText(int ACol, int ARow);
  void EnsureCatList();
  void OpenCategoryList(TEditGridFrame* Frame, QChar Section);
  void ActLPopupSelected(int Index);
  void EdyLPopupSelected(int Index);
  void ActTransferChosen();
  void EdyTransferChosen();
  void ActCategoryChosen(int Row);
  void EdyCategoryChosen(int Row, Currency Value);
  bool NewCategoryChosen(const QString& Code);
  void LookUpStoredLines();
  void CheckPaintBoxPaint();
  void CheckPaintBoxMouseDown(int X, int Y);
  void CheckPaintBoxMouseUp(int Button, int X, int Y);
  int CheckRowAt(int Y) const;
  Currency ActSignedAmount(int Row);
  uint8_t AccountDecimals() const;

  // Storing (EdyLoadStore.cpp).
  QString DefaultCategory(QChar Cls, bool Make);
  // The category an Edy row is searched for among the stored lines: its own, or for a row without
  // one the default category it would be stored under, empty while that does not exist.
  QString SameLineCategory(int Row);
  void StoreRows();
  void StoreAccountRow(int Row);
  void StoreEdyRow(int Row);
  // True when the data module refused a change of a stored line (the journal holds it as it was).
  bool WriteRegisterLine(const Currency& Value, bool Write);
  QString RefusedChangeItem(const QString& Key, const QString& Typed) const;
  void UpdateConvertTables();

  QStringList PopupLines;                   // lines handed to the open pick list
  QHash<QString, QStringList> ReadLines;    // stored account lines as read: key -> cells 1..9
  TCalEs* Cal = nullptr;
  TCalcEs* Calc = nullptr;
  int WheelPending = 0;  // wheel turn not yet a whole step
  // The store in progress: the register grid, its insertion row, running balance and number.
  // The balance is worked wide: lines that take it past the range's end and back are shown with
  // the true balances after them.
  TFileGrid* Reg = nullptr;
  int RegRow = 1;
  nk::WideSum RegBalance;
  int RegLineNo = 0;
  int RegRefused = 0;  // lines the data module did not store
  QStringList RegChangeRefused;  // dates of stored lines whose change the data module refused
  int RegStored = 0;   // lines written to the journal by this store
  QString RegLastDate;  // the date of the last of them
  bool RegFailed = false;  // a table error stopped the store
  QString DefaultCat[2];  // income / expense default categories, once known
  bool CatTableTrimmed = false;  // card entries left the category table at a read
};

// Shows the window modally over the register the main window shows; mrOk when lines were stored.
int ExecuteEdyLoad();
