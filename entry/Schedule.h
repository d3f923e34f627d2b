#pragma once
// TScheduleForm: the coming payments shown once a data set has been opened. Three sections of
// two-row items in one read-only grid: accounts whose balance goes below zero within the
// schedule period, card payments due on an overdrawn card, and the journal lines from the day
// after the last save to the end of the period. The data module fills the grid
// (TDataForm::ActualScheduleRead); this unit reads the settings, lays the grid out and draws it.
//
// Layout (pixels at 96 dpi, CW x CH the digit of the grid font at 10 points): header 40 high;
// the grid at x 2 below it, columns 6 CW, 10 CW + 6, 36 CW, 20 CW and twice the amount width;
// the dialog 4 wider than the grid. Item rows CH + 6 high, header rows CH + 4; the second row of
// a notice and every spacer row are closed (0), a spacer between sections is 8 high.
#include <QDialog>
#include <QStringList>

#include <vector>

#include "platform/DateTime.h"
#include "platform/DrawGrid.h"
#include "platform/Gdi.h"

class QLabel;
class QPushButton;
class TFileGrid;

namespace nk {

constexpr int kScheduleHeaderHeight = 40;
constexpr int kScheduleSpacerHeight = 8;

// The fill and shade colours of an item's first row by the text of its column 0.
struct ScheduleRowColors {
  TColor fill;
  TColor shade;
};
ScheduleRowColors ScheduleColorsFor(const QString& column0);

// The texts a notice shows in columns 0 and 2 for its column-0 cell ("<" type name ">" or
// "<ｶｰﾄﾞ>"): an investment account's deposit shows as "<投資>".
QString ScheduleColumn0Text(const QString& column0);
QString ScheduleNoticeText(const QString& column0);

// Row heights, column widths and header texts of the grid: a pure function of the column-0
// texts of the items (one per row pair, in order), the section heads p1..p3, the digit size and
// the amount width setting.
struct ScheduleLayout {
  std::vector<int> rowHeights;   // one per grid row (1 + 2 x pairs)
  std::vector<int> colWidths;    // six
  // Grid rows that carry titles, with their six texts.
  std::vector<std::pair<int, QStringList>> titles;
  int gridWidth = 0;             // sum of the column widths
};
ScheduleLayout ScheduleLayoutFor(const QStringList& firstCells, int p1, int p2, int p3, int cw, int ch,
                                 int fldLength);

// What kind of row a grid row is for drawing: 0 header, 1 an item's first row, 2 its second row.
int ScheduleRowKind(int row, int p1, int p2, int p3);

// The schedule window: From is the day after the last save, To today plus the period.
struct ScheduleWindow {
  int period = 0;        // "SchedulePeriod"
  TDateTime from = 0;    // 0: no dialog
  TDateTime to = 0;
};
// Read from [SYSTEM] of the data set's settings file; from stays 0 when the schedule is off or
// the data set was never saved.
ScheduleWindow ReadScheduleWindow();

}  // namespace nk

class TScheduleForm : public QDialog {
  Q_OBJECT

 public:
  explicit TScheduleForm(QWidget* AOwner = nullptr);
  ~TScheduleForm() override;

  QLabel* HeaderPanel = nullptr;
  QLabel* ActualTypeBmp = nullptr;
  TFileGrid* Grid = nullptr;
  QPushButton* OkBtn = nullptr;
  int p1 = -1;
  int p2 = -1;
  int p3 = -1;

  // OK is the dialog's only button and its cancel button as well: Esc closes it with mrOk.
  void reject() override;

  void FormShow();
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void GridMouseWheelDown(bool& Handled);
  void GridMouseWheelUp(bool& Handled);

 private:
  void DrawHeaderRow(TCanvas& c, int ACol, int ARow, const TRect& Rect);
  void DrawFirstRow(TCanvas& c, int ACol, int ARow, const TRect& Rect);
  void DrawSecondRow(TCanvas& c, int ACol, int ARow, const TRect& Rect);
};

// Shows the schedule when something is due; the dialog's modal result, or 0 when none was shown.
int ExecuteSchedule();
