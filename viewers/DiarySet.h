#pragma once
// TDiarySetForm: the diary list. One row per diary day of a period ("yyyy/mm/dd(aaa) : title"),
// from the data set's first date to the end of the current month, or the result of a diary
// search; it searches again (anew or refining the listed days), previews an entry in a pop-up
// while stepping through the rows, and opens a day's diary window.
#include <QDialog>
#include <QStringList>

#include "platform/DateTime.h"
#include "store/TypeDef.h"
#include "viewers/Diary.h"

class QLabel;
class QPushButton;
class QToolButton;
class TShutGridFrame;

namespace nk {
// The row listed when no diary day is.
QString DiaryPlaceholderRow();
// The rows of the diary report: one "yyyy/mm/dd" per listed day (viewers/DiarySetReport.cpp).
QList<QStringList> DiaryReportRows(const QStringList& diaryList);
// "（yyyy/mm/dd ～ yyyy/mm/dd）", a date 0 written empty.
QString DiaryPeriodText(TDateTime Date1, TDateTime Date2);
}  // namespace nk

class TDiarySetForm : public QDialog, public nk::TDiaryTitleView {
  Q_OBJECT

 public:
  explicit TDiarySetForm(QWidget* parent = nullptr);
  ~TDiarySetForm() override;

  bool IsSearch = false;
  TDateTime DiaryDate1 = 0;  // the listed period
  TDateTime DiaryDate2 = 0;
  QStringList DList;         // working copy handed to the search dialog
  TSearchInfo SearchInfo;    // the last search conditions
  QStringList DiaryList;     // the rows shown (the placeholder row when none)

  QLabel* HeaderPanel = nullptr;
  QToolButton* ReportBtn = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* PeriodLabel = nullptr;
  TShutGridFrame* DiaryFrame = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  // Opens the diary window of the selected row's day.
  void RepMenuClick();
  void SearchBtnClick();
  // The listed days as the diary report "日記　報告書" of the report library.
  void ReportBtnClick();
  // The preview of the row at the grid point (viewport coordinates), stepping on with the keys.
  void PopupMenu1Popup(const QPoint& At);
  // Grid row of a row of DiaryList, and back.
  int RowOfIndex(int index) const;

  void DiaryTitleChanged(TDateTime Day, const QString& FirstLine) override;
  // The listed days (the placeholder row when none); the report button follows.
  void SetList(const QStringList& rows);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  // Esc answers as the cancel (close) button does.
  void reject() override { done(2); }

 private:
  void InitFrame();
  void SelectRow(int row);
  int DataRowAt(const QPoint& global) const;
};

// Shows the diary list modally (IsSearch: starting with a search whose cancel shows no list and
// returns 0); returns the list's modal result.
int ExecuteDiarySet(bool IsSearch);
