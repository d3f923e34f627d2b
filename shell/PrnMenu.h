#pragma once
// TPrnMenuForm: the report and graph menu. The list page offers the ledger reports, the report of
// the view shown and the graphs on two tabs; Next opens the option page of the chosen entry
// (period, accounts, categories, memo groups or brands, options), whose Next checks the choices
// and hands the request to the report or graph library. The dialog stays open for further
// requests until Cancel. The rules it follows are in shell/PrnMenuRules.h.
#include <QDialog>
#include <QImage>
#include <QStringList>

#include <vector>

#include "controls/TStringListEs.h"
#include "shell/PrnMenuRules.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabBar;
class QToolButton;
class TEditEs;
class TRadioGroupEs;
class TShutGridFrame;

namespace nk {

// Geometry of the dialog.
constexpr int kPrnMenuWidth = 600;
constexpr int kPrnMenuHeight = 470;
constexpr int kPrnPageHeight = 420;      // both pages, above the buttons
constexpr int kPrnItemHeight = 26;       // rows of the entry list
constexpr int kPrnMenuLabelWidth = 221;  // the description label
constexpr int kPrnListWidth = 270;       // the check lists of the option page
constexpr int kPrnButtonTop = 432;       // the row of buttons

// The graph tab is chosen (the request goes to the graph library).
bool PrnGraphMode();

}  // namespace nk

class TPrnMenuForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrnMenuForm(QWidget* AOwner);
  ~TPrnMenuForm() override;
  // Esc ends the dialog as its Cancel button does (mrCancel).
  void reject() override;

  // List page.
  QTabBar* ReportTypeTab = nullptr;
  QWidget* Panel0 = nullptr;
  QListWidget* MenuListBox = nullptr;
  QWidget* MenuPanel = nullptr;
  QLabel* MenuLabel = nullptr;
  QLabel* MenuImage1 = nullptr;
  QLabel* MenuImage2 = nullptr;
  // Option page.
  QWidget* Panel1 = nullptr;
  QWidget* PaintBox1 = nullptr;
  QLabel* HeaderLabel = nullptr;
  QLabel* DateTitleLabel = nullptr;
  TEditEs* DateEdit1 = nullptr;
  QToolButton* DateBtn1 = nullptr;
  QLabel* DateLabel1 = nullptr;
  TEditEs* DateEdit2 = nullptr;
  QToolButton* DateBtn2 = nullptr;
  QLabel* DateLabel2 = nullptr;
  TEditEs* SDateEdit1 = nullptr;
  QToolButton* SDateBtn1 = nullptr;
  QLabel* SDateLabel1 = nullptr;
  TEditEs* SDateEdit2 = nullptr;
  QToolButton* SDateBtn2 = nullptr;
  QLabel* SDateLabel2 = nullptr;
  QLabel* AccTitleLabel = nullptr;
  TShutGridFrame* AccFrame = nullptr;
  QLabel* CatTitleLabel = nullptr;
  TRadioGroupEs* CatLevelGroup = nullptr;
  TShutGridFrame* CatFrame = nullptr;
  QLabel* GroupTitleLabel = nullptr;
  TShutGridFrame* GroupFrame = nullptr;
  QLabel* Order1TitleLabel = nullptr;
  TRadioGroupEs* Order1Group = nullptr;
  QLabel* Order2TitleLabel = nullptr;
  TRadioGroupEs* Order2Group = nullptr;
  QLabel* Order3TitleLabel = nullptr;
  TRadioGroupEs* Order3Group = nullptr;
  QLabel* Order3Label1 = nullptr;
  QLabel* Order3Label2 = nullptr;
  QLabel* MsgLabel = nullptr;
  QLabel* ArrowImage = nullptr;
  // Buttons.
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;

  // The rows of the three check lists (the frames show and change them).
  TStringListEs AccList;
  TStringListEs CatList;
  QStringList AccRows;
  QStringList CatRows;
  QStringList GroupList;

  bool OptionPageShown() const;

  void ReportTypeTabChange();
  void MenuListBoxClick();
  void NextBtnClick();
  void PrevBtnClick();
  void DateBtnClick(TEditEs* edit);
  void Order1GroupClick();
  void CatLevelGroupClick();
  void CheckMarkChanged();
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildListPage();
  void BuildOptionPage();
  void BuildButtons();
  void FillList();
  void ShowListPage();
  void ShowOptionPage();
  void ResetOptionPage();
  void SetPeriodPage(const QString& title);
  void SetAccountList();
  void SetCategoryList();
  void SetGroupList();
  void SetOptions();
  void LayOutOptionPage();
  void CheckCodes(TShutGridFrame* frame, const QStringList& codes);
  void InitFrame(TShutGridFrame* frame, QStringList* rows, const QString& name, bool typeColumn);
  bool CheckOptions(QWidget*& FocusControl);
  void RunReport();
  nk::PrnChoices Choices() const;
  QString Entry(int row) const;
  void PaintOptionBackground(QWidget* box);

  QImage Bitmap1;            // icon of report entries
  QImage Bitmap2;            // icon of graph entries
  bool FShowing = false;     // showEvent ran (the list reacts as on a shown dialog)
  nk::PrnPage FPage;         // the page of the entry on the option page
};

// The dialog opened on ReportName (empty: on the list). 0 refused before it opened, 2 cancelled,
// 4 the user chose the report of the view shown.
int ExecutePrnMenu();
