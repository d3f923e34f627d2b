#pragma once
// The layout dialog of the open report: its title, the four page margins, each column's title
// and width in characters, the alternative titles of some columns and the date format of the
// date column. OK stores the edited values in ReportLayout and saves them in the data set's
// settings file; "既定値に戻す" erases the stored layout and shows the built-in defaults.
//
// Rows of columns: the blank before the first column on the top row, then column 1 to 8 below
// it; columns 9 to 14 in a second set of rows 240 pixels to the right. The row after the last
// column shows the characters left over on the paper (red when the columns are too wide).
#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TCalcEs;
class TEditEs;

namespace nk::repo {

// Set when the dialog opens cleared; set by the restore button and by an OK that changed the top
// or bottom margin: the report window then rebuilds its layout and pages.
extern bool LayoutReset;

constexpr int kLayoutFormWidth = 569;
constexpr int kLayoutFormHeight = 435;
constexpr int kLayoutRows = 14;       // column rows
constexpr int kLayoutSubRows = 4;     // rows of an alternative title set
constexpr int kDateFormats = 10;

// The ten date formats of the date column: pattern, stored format and column width.
struct LayoutDateFormat {
  const char* pattern;
  const char* stored;
  int width;
};
extern const std::array<LayoutDateFormat, kDateFormats> kLayoutDateFormats;

class TLayoutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLayoutForm(QWidget* AOwner);

  QWidget* HeaderPanel;
  QLabel* HeaderCaption;
  TEditEs* ReportTitleEdit;
  TEditEs* LeftMarginEdit;
  TEditEs* RightMarginEdit;
  TEditEs* TopMarginEdit;
  TEditEs* BottomMarginEdit;
  // 1-based: index 0 is unused.
  std::array<QLabel*, kLayoutRows + 1> TitleLabel{};
  std::array<QLabel*, kLayoutRows + 1> NoTitleLabel{};
  std::array<TEditEs*, kLayoutRows + 1> TitleEdit{};
  std::array<TEditEs*, kLayoutRows + 1> LengthEdit{};
  QLabel* LeftTitleLabel;
  QLabel* LeftTitleEdit;
  TEditEs* LeftLengthEdit;
  QLabel* RightTitleLabel;
  QLabel* RightTitleEdit;
  TEditEs* RightLengthEdit;
  QLabel* HeaderLabel;
  QLabel* HeaderLabel2;
  QLabel* LengthHeaderLabel;
  QLabel* LengthHeaderLabel2;
  std::array<QLabel*, kLayoutSubRows + 1> STitleLabel1{};
  std::array<TEditEs*, kLayoutSubRows + 1> STitleEdit1{};
  std::array<QLabel*, kLayoutSubRows + 1> STitleLabel2{};
  std::array<TEditEs*, kLayoutSubRows + 1> STitleEdit2{};
  QLabel* STypeLabel1;
  QLabel* STypeLabel2;
  QLabel* SHeaderLabel1;
  QLabel* SHeaderLabel2;
  QGroupBox* DateFormatGroup;
  std::array<QRadioButton*, kDateFormats + 1> DateFormatBtn{};
  QPushButton* InitBtn;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  // Some value was edited since the dialog was filled.
  bool LayoutModified = false;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void FillControls();
  bool StoreControls();
  void LayoutEditChange();
  void LengthEditExit(QObject* Sender);
  void DateFormatBtnClick(int Index);
  void InitBtnClick();
  void OKBtnClick();
  void CalcEditDblClick(TEditEs* Edit);
  void HelpBtnClick();
  void PlaceRow(int Row, QLabel* Label, QWidget* Title, TEditEs* Length);
  void PlaceRow(int Row, bool Second, QLabel* Label, QWidget* Title, TEditEs* Length);
  int RowTop(int Row) const { return RowTop(Row, Row > 8); }
  int RowTop(int Row, bool Second) const;
  int CheckedDateFormat() const;

  TCalcEs* CalcPopup;
  bool filling_ = false;  // the controls are being filled: their changes are no edits
  int shownDateFormat_ = 0;  // the date format whose button is checked (0: none)
};

// Makes the dialog, shows it modally and returns 1 after OK, 2 after cancel.
int ShowLayoutForm();

}  // namespace nk::repo
