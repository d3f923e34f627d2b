#pragma once
// TCalendarForm: the modal month view from which the user picks the date the active viewer
// jumps to ("ジャンプ"). Each day cell shows the day, its rokuyo and holiday names and a diary mark;
// hovering over a filled mark shows the day's diary title, a click on the mark of the selected
// day opens that day's diary window. Dates run from 1980/01/01 to 2099/12/31.
#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "platform/DateTime.h"
#include "platform/Gdi.h"
#include "viewers/Diary.h"

class QLabel;
class QPushButton;
class QToolButton;
class TDrawGrid;
class TEditEs;

namespace nk {

constexpr int kCalColWidth = 73;
constexpr int kCalTitleRowHeight = 28;
constexpr int kCalWeekRowHeight = 47;
constexpr int kCalDoubleClickMs = 500;
constexpr int kCalClickSlop = 4;

// CalDate held within 1980/01/01 .. 2099/12/31.
TDateTime JumpCalendarDate(TDateTime date);
// The grid cell of a day of the month: column (weekday - 1, Sunday 0), row 1..6.
void CalendarCellOfDay(TDateTime date, int& col, int& row);
// The day a key moves the selection to (Left, Right, Up, Down), by the month-end rules: Up from
// a day after the 1st stops at the 1st, Down into the next month's 1st to 7th... stops at the
// month's last day. 0 for any other key.
TDateTime CalendarKeyTarget(TDateTime date, int key);
// The hot area of a cell's diary mark.
TRect DiaryMarkHotRect(const TRect& cell);

}  // namespace nk

class TCalendarForm : public QDialog, public nk::TDiaryTitleView {
  Q_OBJECT

 public:
  explicit TCalendarForm(QWidget* parent = nullptr);
  ~TCalendarForm() override;

  TDateTime CalDate = 0;                  // the selected day
  uint32_t MouseUpTime = 0;               // tick of the last left release in the grid
  QPoint MouseUpPos{-1000, -1000};        // where it was
  std::array<QString, 32> DiaryTitle;     // per day of the shown month (index = day)

  QLabel* HeaderPanel = nullptr;
  QPushButton* TodayBtn = nullptr;
  TEditEs* DateEdit = nullptr;
  QToolButton* PrevYearBtn = nullptr;
  QToolButton* PrevMonthBtn = nullptr;
  QToolButton* NextMonthBtn = nullptr;
  QToolButton* NextYearBtn = nullptr;
  QLabel* CalLabel = nullptr;
  TDrawGrid* CalGrid = nullptr;
  QLabel* DiaryTitlePanel = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* OKBtn = nullptr;

  void ShowMonth();
  void SelectCellDate();
  // The day shown in a cell, 0 for an empty cell or the title row.
  int DayOfCell(int col, int row) const;

  void DiaryTitleChanged(TDateTime Day, const QString& FirstLine) override;

  // Milliseconds of a steady clock; tests replace it to time double clicks.
  static std::function<uint32_t()> TickSource;

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc answers as the cancel (close) button does.
  void reject() override { done(2); }

 private:
  void CalGridDrawCell(int col, int row, const TRect& rect, unsigned state);
  void CalGridKeyDown(int& key);
  void CalGridMouseMove(int x, int y, bool leftDown);
  void CalGridMouseUp(int x, int y);
  void DateEditExit();
  void MoveMonths(int months);
  void Jump();

  int FHotCol = -1, FHotRow = -1;  // cell whose mark has the hover frame
  bool FHotPressed = false;
  int FMouseCol = -1, FMouseRow = -1;  // cell under the mouse
};

// Opens the calendar on CalDate; afterwards CalDate is the date field's value. 1 = "ジャンプ",
// 2 = cancelled.
int ExecuteCalendar(TDateTime& CalDate);
