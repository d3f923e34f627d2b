#pragma once
// TSearchForm: the search of journal lines by up to seven criteria (dates, accounts,
// categories, amounts, groups, memo words, check marks). The found lines fill the grid of the
// register shown by the main window (its search-result list). The dialog is kept between two
// searches, so the register's next search opens on the criteria as they were left; it is freed
// when the register closes or the first search is abandoned (ReleaseSearch).
#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "controls/TStringListEs.h"
#include "store/TypeDef.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QToolButton;
class TEditEs;
class TRadioGroupEs;
class TShutGridFrame;

namespace nk {

// The account or category codes ";"-joined "NODATA" when the criterion is on but nothing is
// checked: no line matches it.
inline const QString kSearchNoData = QStringLiteral("NODATA");

// The criteria with nothing restricted: 1980/01/01 .. 2100/01/01, -99,999,999,999,999 ..
// +99,999,999,999,999, no codes, groups or memo words, check mark -1.
TSearchInfo DefaultSearchInfo();
// The codes of the dialog's rows (list) the user checked directly (mark 1), each expanded by
// GetCalcMembers against the program's account or category list (the code, every code below it,
// the members of a calculation row), ";"-joined; "NODATA" when no row is checked.
QString SearchCodesOf(const TStringListEs& list, const std::vector<uint8_t>& marks, const TStringListEs& catalogue);
// TAB + name for every checked group row (checked directly or through the heading), the name
// of "-グループなし-" empty, then a final TAB; a lone TAB when none is checked.
QString SearchGroupsOf(const QStringList& rows, const std::vector<uint8_t>& marks);
// ActCheck of the check-mark criterion: "チェック無し" 0; "チェック有り" the combo's item 1 to 5,
// or 99 for item 0 "すべてのチェックマーク".
int SearchActCheck(bool withMark, int comboIndex);
// Text trimmed of half-width and full-width blanks at both ends.
QString TrimSearchWord(const QString& text);
// The first complaint about the date and amount ranges, in the order the dialog checks them;
// empty when the ranges are sound.
QString SearchRangeMessage(bool dateOn, bool datesEmpty, bool valueOn, bool valuesEmpty, const TSearchInfo& info);

}  // namespace nk

// Paints item index of the check-mark combo into rect: on the combo's colour (white text on the
// highlight when selected); items 1 to 5 with that check mark at the left and their text 25
// pixels in, item 0 its text 10 pixels in.
void CheckMarkComboBoxDrawItem(QPainter& painter, const QRect& rect, int index, const QString& text, bool selected,
                               bool enabled);

class TSearchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSearchForm(QWidget* AOwner = nullptr);
  ~TSearchForm() override;

  QCheckBox* CheckBox1 = nullptr;  // 日付
  QCheckBox* CheckBox2 = nullptr;  // アカウント
  QCheckBox* CheckBox3 = nullptr;  // カテゴリー
  QCheckBox* CheckBox4 = nullptr;  // 金額
  QCheckBox* CheckBox5 = nullptr;  // グループ
  QCheckBox* CheckBox6 = nullptr;  // メ　モ
  QCheckBox* CheckBox7 = nullptr;  // チェック
  TEditEs* DateEdit1 = nullptr;
  TEditEs* DateEdit2 = nullptr;
  QToolButton* DateBtn1 = nullptr;
  QToolButton* DateBtn2 = nullptr;
  TShutGridFrame* AccFrame = nullptr;
  TRadioGroupEs* AccCheckGroup = nullptr;
  TShutGridFrame* CatFrame = nullptr;
  TRadioGroupEs* CatCheckGroup = nullptr;
  TEditEs* ValueEdit1 = nullptr;
  TEditEs* ValueEdit2 = nullptr;
  QToolButton* ValueBtn1 = nullptr;
  QToolButton* ValueBtn2 = nullptr;
  TShutGridFrame* GroupFrame = nullptr;
  TRadioGroupEs* GrpCheckGroup = nullptr;
  TEditEs* NotesEdit1 = nullptr;
  TEditEs* NotesEdit2 = nullptr;
  TEditEs* NotesEdit3 = nullptr;
  QToolButton* NotesBtn1 = nullptr;
  QToolButton* NotesBtn2 = nullptr;
  QToolButton* NotesBtn3 = nullptr;
  TRadioGroupEs* ActCheckGroup = nullptr;
  QComboBox* CheckMarkComboBox = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  TSearchInfo SearchInfo;
  TStringListEs AccList;
  TStringListEs CatList;
  QStringList NotesList;
  QStringList GroupList;
  // Set for a form just made: its next showing starts on fresh criteria.
  bool Fresh = true;

  void FormShow();
  void SearchBtnClick();
  // Checking or unchecking one of the seven criterion boxes.
  void CheckBoxClick(QCheckBox* box);
  // "全てチェック" (0) or "全てクリア" (1) over the top rows of a list frame.
  void ListCheckGroupClick(TShutGridFrame* frame, TRadioGroupEs* group);
  // The user changed marks in a frame: its radio group follows.
  void ListCheckChanged(TShutGridFrame* frame, TRadioGroupEs* group);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ResetCriteria();
  void SetControlsEnabled(QCheckBox* box);
  void UpdateSearchBtn();
  void UpdateMarkCombo();
  void DateBtnClick(TEditEs* edit);
  void ValueBtnClick(TEditEs* edit);
  void NotesBtnClick(TEditEs* edit);
  void AttachPicker(TEditEs* edit, QToolButton* button, void (TSearchForm::*open)(TEditEs*));

  QStringList AccRows;    // the lines AccFrame shows
  QStringList CatRows;    // the lines CatFrame shows
  QStringList PickRows;   // the lines of an open memo pick list
};

// Makes the kept form the first time (fresh), shows it modally; mrOk when lines were found and
// written into the register's grid, else mrCancel.
int ExecuteSearch();
// Frees the kept form when there is one.
void ReleaseSearch();
// The kept form, for tests; null when none.
TSearchForm* SearchFormInstance();
