#pragma once
// TDiaryForm: the diary window of one day. Not modal: any number stay open beside the main
// window, one per day, each on top; a window saves its text whenever it leaves its day and when
// it closes, and two windows of the same day mirror each other's text while it is typed. Diary
// text is read and written only through the data module's diary operations.
//
// Settings: the data set's "Nokaru.BTF" [SYSTEM] DiaryWordWrap (0/1) and DiaryFontSize (points,
// 6..18); the per-user "Nokaru6.ini" [FORM] DiaryBounds (left,top,width,height of the last
// closed normal window; only width and height are used) and DiaryState ("Normal", "Min", "Max").
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "platform/DateTime.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TComboEs;
class TEditEs;

namespace nk {

constexpr int kDiaryPanelHeight = 52;
constexpr int kDiaryMinFirstWidth = 520;   // a first window without stored size is at least this wide
constexpr int kDiaryNextOffsetX = 40;      // a further window opens this far right of the right-most
constexpr int kDiaryNextOffsetY = 32;      // ... and this far down
constexpr int kDiaryReachX = 120;          // this much of a window stays on the work area
constexpr int kDiaryReachY = 80;

// Bounds of the first diary window from the stored width and height (0 or less: not stored).
QRect FirstDiaryBounds(const QRect& workArea, int storedWidth, int storedHeight);
// Moves Bounds so that at least 120 x 80 pixels of it lie on the work area.
QRect ReachableDiaryBounds(QRect Bounds, const QRect& workArea);

// What a save refreshes outside the diary windows and their callers.
struct DiaryViewLinks {
  // The money viewer re-reads the title of the day when one of its day columns shows it
  // (filled by the money viewer; empty does nothing).
  std::function<void(TDateTime Day)> ViewerDayTitleChanged;
};
DiaryViewLinks& DiaryLinks();

// A window that opens diary windows and shows diary titles (the calendar, the diary list):
// told after a diary window it opened has saved a day.
class TDiaryTitleView {
 public:
  virtual ~TDiaryTitleView() = default;
  // FirstLine: the first non-blank line of the saved text, trimmed.
  virtual void DiaryTitleChanged(TDateTime Day, const QString& FirstLine) = 0;
};

}  // namespace nk

class TDiaryForm : public QWidget {
  Q_OBJECT

 public:
  TDiaryForm(QWidget* parent, QWidget* CalledControl, TDateTime DDate);
  ~TDiaryForm() override;

  QPointer<QWidget> CalledControl;  // the window or frame that opened it; told after a save
  TDateTime DDate = 0;              // the day shown
  QString DDiary;                   // the text as loaded (lines joined by CR LF)

  QWidget* DiaryPanel = nullptr;
  QLabel* DateLabel = nullptr;
  QLabel* HolidayLabel = nullptr;
  QLabel* FontSizeLabel = nullptr;
  TComboEs* DiaryFontSizeCombo = nullptr;
  QCheckBox* WordWrapCheckBox = nullptr;
  QWidget* BtnPanel = nullptr;
  QToolButton* PrevDiaryBtn = nullptr;
  QToolButton* PrevDayBtn = nullptr;
  TEditEs* DateEdit = nullptr;
  QToolButton* DateBtn = nullptr;
  QToolButton* NextDayBtn = nullptr;
  QToolButton* NextDiaryBtn = nullptr;
  QPlainTextEdit* DiaryMemo = nullptr;

  // Loads DDate into the memo (from an open window of the same day when there is one).
  void ShowDiary();
  // Writes the memo when it changed. False when the text could not be written: the window then
  // keeps its day and text, and the user has been told.
  bool SaveDiary();
  // Saves, then shows Day. False (the day unchanged) when the save failed.
  bool ChangeDay(TDateTime Day);
  // The memo's text, lines joined by CR LF.
  QString MemoText() const;
  QStringList MemoLines() const;

  // The open diary windows, oldest first.
  static QList<TDiaryForm*> Windows();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void RefreshLabels();
  void ApplyWordWrap(bool on);
  void ApplyFontSize(int points);
  void WordWrapCheckBoxClick();
  void DiaryFontSizeComboSelected(int index);
  void DiaryMemoChange();
  void MirrorFrom(const TDiaryForm& source);
  void DateEditExit();
  void OpenDateCalendar();
  void RefreshTitleViews();
  void WritePlacement();

  bool FChangeAttached = false;  // the memo's change event is attached
};

// Opens the diary window of DDate, or brings forward the open window of that day; returns 0.
// CalledControl is told of saves when it is a nk::TDiaryTitleView.
int ExecuteDiary(QWidget* CalledControl, TDateTime DDate);

namespace nk {

// Closes every diary window (each saves). False when one stayed open because its text could
// not be saved: closing the program or the data set stops there.
bool CloseDiaryWindows();
// A modal window that opened diary windows hands them to the main window before it goes, so
// they outlive it.
void AdoptDiaryWindows(QWidget* from);

}  // namespace nk
