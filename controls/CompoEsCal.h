#pragma once
// The pop-up calendars of the date fields: TCalEs picks a day from a month grid (Sundays and
// national holidays red, Saturdays blue), TMCalEs picks a month from the twelve months of a year.
// Both open beside the field, start from its date, run until the user confirms or leaves, and
// hand the choice to a callback after they have closed.
//
// The grid arithmetic (which date a cell stands for, where a date is drawn, how keys and the
// navigation buttons move the selection) is in DayGrid and the free functions below, apart from
// any window; DayCalForm and MonthCalForm draw it and turn input into those moves.
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

#include "controls/CompoEsPopup.h"
#include "platform/Color.h"
#include "platform/DateTime.h"

class QLineEdit;
class TEditEs;
class TCanvas;

// Choice callback: Sender is the date field, V the chosen date (the month calendar: the first
// day of the chosen month).
using TCalEvent = std::function<void(QObject* Sender, TDateTime V)>;

namespace nk {

// Dates the calendars can show.
TDateTime CalendarFirstDate();  // 1900-01-01
TDateTime CalendarLastDate();   // 2099-12-31

// The 6 x 7 day grid of one month.
class DayGrid {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kRows = 6;

  // month: any day of the month shown; firstDayOfWeek: weekday of column 0, 1 = Sunday.
  DayGrid(TDateTime month, int firstDayOfWeek);

  TDateTime Month() const { return FMonth; }  // its first day
  int Year() const { return FYear; }
  int MonthNumber() const { return FMonthNumber; }
  int DaysInMonth() const { return FDays; }
  // Cells of the previous month before day 1 in the first row.
  int LeadingDays() const { return FLeading; }

  // The date cell (col, row) stands for, leading and trailing cells included.
  TDateTime DateAt(int col, int row) const;
  // The cell a date is drawn in: its weekday column, and its row counted from the displayed
  // month (a date of an earlier month is in row 0; of a later month, after the month's days).
  void CellOf(TDateTime date, int& col, int& row) const;
  // Whether a date lies in an earlier (< 0), the same (0) or a later (> 0) month than the grid's.
  int CompareMonth(TDateTime date) const;
  // Trailing cells end at column 4 of the last row: columns 5 and 6 hold the today button.
  static bool IsTrailingCellShown(int col, int row) { return row < kRows - 1 || col <= 4; }

  // Weekday (1 = Sunday .. 7 = Saturday) of a column, and the columns of Sunday and Saturday.
  int WeekdayOfColumn(int col) const { return (col + FFirstDayOfWeek + 6) % 7 + 1; }
  int SundayColumn() const { return (8 - FFirstDayOfWeek) % 7; }
  int SaturdayColumn() const { return (7 - FFirstDayOfWeek) % 7; }

 private:
  TDateTime FMonth = 0;
  int FFirstDayOfWeek = 1;
  int FYear = 0;
  int FMonthNumber = 0;
  int FDays = 0;
  int FLeading = 0;
};

// A date clamped to the range the calendars show, and whether a date lies in it.
TDateTime ClampCalendarDate(TDateTime date);
bool InCalendarRange(TDateTime date);

// Result of a key or button move of the day calendar.
struct DayMove {
  TDateTime Date = 0;     // the new selected date
  bool NewMonth = false;  // the month of Date is to be drawn; otherwise only the selection moves
};

// Left/Right (days = -1/+1) and Up/Down (-7/+7) from `date` with `month` displayed.
DayMove MoveDayByKey(TDateTime date, TDateTime month, int days);
// The previous/next month and year buttons (months = -12, -1, +1, +12).
TDateTime MoveDayByButton(TDateTime date, TDateTime month, int months);

// Geometry of the day calendar for its cell size (CalColW, CalRowH).
struct DayCalLayout {
  int ColW = 24;
  int RowH = 18;

  QSize FormSize() const { return QSize(7 * ColW + 2, 9 * RowH + 2); }
  QRect PrevYearButton() const { return QRect(1, 1, RowH + 2, RowH + 1); }
  QRect PrevMonthButton() const { return QRect(RowH + 3, 1, RowH + 2, RowH + 1); }
  QRect NextMonthButton() const { return QRect(FormSize().width() - 2 * RowH - 4, 1, RowH + 2, RowH + 1); }
  QRect NextYearButton() const { return QRect(FormSize().width() - RowH - 2, 1, RowH + 2, RowH + 1); }
  QRect TitleRect() const;
  QRect TodayButton() const { return QRect(5 * ColW + 8, 7 * RowH + 1, 2 * ColW - 8, RowH - 1); }
  QRect EnterButton() const { return QRect(2, 8 * RowH, 7 * ColW - 2, RowH); }
  QRect GridRect() const { return QRect(2, 2 * RowH + 2, 7 * ColW, 6 * RowH); }
  // Cell of a grid position, false outside the grid.
  bool CellAt(const QPoint& pos, int& col, int& row) const;
  // A day cell as its selection is drawn (the grid lines between cells left out).
  QRect CellRect(int col, int row) const {
    return QRect(col * ColW + 2, (row + 2) * RowH + 2, ColW - 1, RowH - 1);
  }
};

// Geometry of the month calendar.
struct MonthCalLayout {
  int ColW = 48;
  int RowH = 32;

  QSize FormSize() const { return QSize(3 * ColW + 2, 4 * RowH + 50); }
  QRect PrevYearButton() const { return QRect(1, 1, 26, 25); }
  QRect NextYearButton() const { return QRect(FormSize().width() - 26, 1, 26, 25); }
  QRect TitleRect() const { return QRect(29, 1, FormSize().width() - 58, 23); }
  QRect EnterButton() const { return QRect(2, 4 * RowH + 24, 2 * ColW + 6, 24); }
  QRect ThisMonthButton() const { return QRect(2 * ColW + 8, 4 * RowH + 24, ColW - 8, 24); }
  QRect GridRect() const { return QRect(2, 26, 3 * ColW, 4 * RowH); }
  // Month number (1 .. 12) at a grid position, 0 outside the grid.
  int MonthAt(const QPoint& pos) const;
  QRect CellRect(int month) const {
    return QRect((month - 1) % 3 * ColW + 2, (month - 1) / 3 * RowH + 26, ColW - 1, RowH - 1);
  }
};

// A month moved by `months`, clamped to 1900-01 .. 2099-12 (first days).
TDateTime MoveMonth(TDateTime month, int months);
TDateTime ClampCalendarMonth(TDateTime month);

// A push button drawn by the calendars themselves.
struct CalButton {
  QRect Rect;
  QString Caption;
  int Glyph = 0;       // 0 none, -2/-1/+1/+2: double/single triangle pointing left/right
  bool Teal = false;   // caption in teal
};

// The day calendar window.
class DayCalForm : public PopupForm {
  Q_OBJECT
 public:
  // Buttons in hit-test order.
  enum Button { PrevYear, PrevMonth, NextMonth, NextYear, Today, Enter, ButtonCount };

  DayCalForm(TDateTime date, int firstDayOfWeek, const QString& titleFormat, int fontSize, const DayCalLayout& layout,
             QWidget* parent = nullptr);

  TDateTime Date() const { return FDate; }
  const DayGrid& Grid() const { return FGrid; }
  const DayCalLayout& Layout() const { return FLayout; }
  QRect ButtonRect(int button) const { return FButtons[button].Rect; }
  // False for a button drawn greyed, which a click leaves alone.
  bool ButtonEnabled(int button) const;
  // "*" for a holiday, a blank otherwise, one per cell (row x 7 + column).
  const QString& HolidayTable() const { return FHTable; }
  // Colour of a cell's day number: silver outside the month, red on Sundays and holidays, blue
  // on Saturdays, black otherwise.
  TColor CellTextColor(int col, int row) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void PopupMouseDown(const QPoint& pos) override;
  void PopupMouseUp(const QPoint& pos) override;

 private:
  void DrawMonth(TDateTime date);
  void Select(TDateTime date);
  int ButtonAt(const QPoint& pos) const;

  TDateTime FDate;
  DayGrid FGrid;
  int FFirstDayOfWeek;
  QString FTitleFormat;
  int FFontSize;
  DayCalLayout FLayout;
  CalButton FButtons[ButtonCount];
  QString FHTable;
  int FHeld = -1;               // button drawn pressed while the mouse holds it
  qint64 FLastClick;            // tick count of the last click on a day cell
};

// The month calendar window.
class MonthCalForm : public PopupForm {
  Q_OBJECT
 public:
  enum Button { PrevYear, NextYear, ThisMonth, Enter, ButtonCount };

  MonthCalForm(TDateTime month, const QString& titleFormat, int fontSize, const MonthCalLayout& layout,
               QWidget* parent = nullptr);

  TDateTime Month() const { return FMonth; }
  const MonthCalLayout& Layout() const { return FLayout; }
  QRect ButtonRect(int button) const { return FButtons[button].Rect; }
  // False for a button drawn greyed, which a click leaves alone.
  bool ButtonEnabled(int button) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void PopupMouseDown(const QPoint& pos) override;
  void PopupMouseUp(const QPoint& pos) override;

 private:
  void SetMonth(TDateTime month);
  int ButtonAt(const QPoint& pos) const;

  TDateTime FMonth;
  QString FTitleFormat;
  int FFontSize;
  MonthCalLayout FLayout;
  CalButton FButtons[ButtonCount];
  int FHeld = -1;
  qint64 FLastClick;
};

}  // namespace nk

// The day calendar component.
class TCalEs : public QObject {
  Q_OBJECT
 public:
  explicit TCalEs(QObject* owner = nullptr);

  int FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(int value);  // 1 = Sunday .. 7 = Saturday; others are ignored
  QString TitleFormat;                // date pattern of the title
  int FontSize = 10;
  int CalColW = 24;
  int CalRowH = 18;

  // Opens the calendar for PEdit on the field's date (today when the field is empty) and returns
  // when it has closed; a confirmed choice calls CalSelected(PEdit, date) after that. CalledForm
  // (may be null) is repainted once after the calendar shows. Does nothing while already open.
  void Execute(QWidget* CalledForm, TEditEs* PEdit, TCalEvent CalSelected);
  // The same for a plain line edit whose text is read with `displayFormat`.
  void ExecuteFor(QWidget* CalledForm, QLineEdit* PEdit, const QString& displayFormat, TCalEvent CalSelected);

  // The selected date; it stays after closing.
  TDateTime Date() const { return FDate; }
  nk::DayCalForm* Form() const { return FCalForm; }

 private:
  int FFirstDayOfWeek = 1;
  TDateTime FDate;
  nk::DayCalForm* FCalForm = nullptr;
};

// The month calendar component.
class TMCalEs : public QObject {
  Q_OBJECT
 public:
  explicit TMCalEs(QObject* owner = nullptr);

  QString TitleFormat;
  int FontSize = 12;
  int CalColW = 48;
  int CalRowH = 32;

  // As TCalEs::Execute; an empty field opens on the month chosen last (the current month at
  // first), and the choice is the first day of the month.
  void Execute(QWidget* CalledForm, TEditEs* PEdit, TCalEvent CalSelected);
  void ExecuteFor(QWidget* CalledForm, QLineEdit* PEdit, const QString& displayFormat, TCalEvent CalSelected);

  TDateTime Month() const { return FMonth; }
  nk::MonthCalForm* Form() const { return FCalForm; }

 private:
  TDateTime FMonth;
  nk::MonthCalForm* FCalForm = nullptr;
};
