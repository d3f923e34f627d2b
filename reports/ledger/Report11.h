#pragma once
// The diary report window: one block per day (the day's date, then its text wrapped to the width
// of the text column), paged continuously so that a long day runs on to the next page without
// its date. With "表題のみ" (titles only) each day is one line with its title, and a click on a
// title shows the whole day in a small pop-up at the mouse.
//
// Columns: 1 the date, 2 a blank, 3 the text; all three fixed (no editable titles). The text
// width W is the width of the text column on the screen (Splitter[4] - Splitter[3] - 2): pages,
// rows, the file and the pop-up all wrap at it.
//
// Page list entry "i;j": the page starts with line j (0-based) of day i (KeyList line i).
#include <QStringList>

#include "reports/frame/ReportForm.h"

class TCheckBoxEs;

namespace nk::repo {

// The header band of the diary (lower than the common one: no type caption) and its parts.
constexpr int kDiaryHeaderHeight = 83;
constexpr int kDiaryTitleTop = 30;
constexpr int kDiaryRowHeight = 20;
constexpr TColor kDiaryRuleColor = 0x02C0C0C0;  // silver rule above each day
constexpr TColor kDiaryHotColor = 0x02F0FFF0;   // RGB 240, 255, 240: the title under the mouse

// The page list of days whose report lines count Lines[i] each, LinePerPage rows a page: a day
// that does not fit on the current page starts on it with the lines that fit and continues on
// the next ones.
QStringList DiaryPageList(const QList<int>& Lines, int LinePerPage);

class TReport11Form : public TReportForm {
  Q_OBJECT
  // The report lines of the page shown (for a caller that holds the window only as a widget).
  Q_PROPERTY(QStringList PageRows READ PageRows)

 public:
  explicit TReport11Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  void DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  void BuildPageList() override;
  int SplitterCharacters(int Left, int PriorLeft) const override;
  void ColumnsChanged() override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutUsesFont() const override;

  // The titles-only option changed: pages rebuilt, back to page 1.
  void TitleCheckBoxClick();
  // The text column's width in screen pixels (W).
  int DiaryWidth() const;
  bool TitlesOnly() const;
  QStringList PageRows() const { return ValueList; }

  TCheckBoxEs* TitleCheckBox = nullptr;
  QStringList DiaryList;   // the report lines of the day read last
  QStringList ValueList;   // the report lines shown in the page's rows

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildDiaryPages();
  void ShowDiaryPopup(const QString& DDate);
  TRect TitleRectOf(int Index, const QString& Text) const;
  void DetailGridMouseMove(int X, int Y);
  void DetailGridMouseLeave();
  void DetailGridMouseDown(TMouseButton Button, int X, int Y);
  void DetailGridMouseUp(TMouseButton Button);
};

void ShowReport11(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
