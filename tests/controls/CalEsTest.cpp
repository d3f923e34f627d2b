/*
 * Checks the day and month calendars from the date arithmetic up to the pop-ups that edit fields
 * open. Grid and move tests compare computed cells and dates with known calendar facts. Form tests
 * build a calendar widget without showing it, send it key and mouse events, and read back its
 * date, its colours and its finished and chosen flags. The pop-up tests go through TCalEs and
 * TMCalEs, whose execute call blocks until the pop-up closes, so their input has to be queued
 * beforehand through WithOpenPopup. Expected dates are mostly compared as text, which keeps a
 * failure readable.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "store/TypeDef.h"

namespace {

TDateTime CalDate(int y, int m, int d) { return nk::EncodeDate(y, m, d); }

// Gives gtest a std::string to print, so a mismatch shows as "2021/05/31" and not as a bare day
// number.
std::string CalText(TDateTime date) { return nk::DateToText(date).toStdString(); }

// Weekdays count from 1 for Sunday to 7 for Saturday, and the leading days are the distance from
// the week's first day to the weekday of the 1st, modulo 7. May 2021 begins on a Saturday: with
// weeks from Monday that is 7 - 2 = 5, with weeks from Saturday 0.
TEST(DayGridTest, LeadingDaysByFirstDayOfWeek) {
  struct Case {
    int year, month, first;
    int leading, sundayCol, saturdayCol;
  } cases[] = {
      {2021, 8, 1, 0, 0, 6},  // 1st on a Sunday: no leading days
      {2021, 5, 1, 6, 0, 6},  // 1st on a Saturday: six
      {2021, 8, 2, 6, 6, 5},  // weeks from Monday
      {2021, 5, 2, 5, 6, 5},
      {2021, 5, 7, 0, 1, 0},  // weeks from Saturday
      {1900, 1, 1, 1, 0, 6},  // 1900-01-01 was a Monday
  };
  for (const Case& k : cases) {
    // The 15th is passed on purpose: the grid has to reduce any day of a month to its 1st, which
    // the next check confirms.
    nk::DayGrid g(CalDate(k.year, k.month, 15), k.first);
    EXPECT_EQ(g.Month(), CalDate(k.year, k.month, 1));
    EXPECT_EQ(g.LeadingDays(), k.leading) << k.year << "/" << k.month << " first " << k.first;
    EXPECT_EQ(g.SundayColumn(), k.sundayCol);
    EXPECT_EQ(g.SaturdayColumn(), k.saturdayCol);
    EXPECT_EQ(g.WeekdayOfColumn(0), k.first);
    // Row 2 holds days of the month itself whatever the number of leading days: its first cell is
    // the 15th with none and the 9th with six.
    EXPECT_EQ(nk::DayOfWeek(g.DateAt(g.SundayColumn(), 2)), 1);
  }
}

// DateAt and CellOf have to stay inverse to one another, since painting goes from cell to date
// while selecting goes from date to cell. Leading and trailing cells are included.
TEST(DayGridTest, EveryCellMapsBackToItself) {
  for (int first = 1; first <= 7; ++first) {
    // The months cover the edges: year changes on either side (December and January), a leap
    // February, and February 2015, whose 28 days from a Sunday fill exactly four rows when weeks
    // start on Sunday, leaving the rest of the page to March.
    for (TDateTime month : {CalDate(2021, 2, 1), CalDate(2021, 12, 1), CalDate(2022, 1, 1), CalDate(2020, 2, 1), CalDate(2015, 2, 1)}) {
      nk::DayGrid g(month, first);
      for (int row = 0; row < nk::DayGrid::kRows; ++row) {
        for (int col = 0; col < nk::DayGrid::kColumns; ++col) {
          const TDateTime date = g.DateAt(col, row);
          // Starting from -1, which is no valid cell, makes a CellOf that leaves its outputs
          // untouched fail here.
          int c = -1, r = -1;
          g.CellOf(date, c, r);
          EXPECT_EQ(c, col) << CalText(date) << " first " << first;
          EXPECT_EQ(r, row) << CalText(date) << " first " << first;
        }
      }
    }
  }
}

// December 2021 starts on a Wednesday, so it has 3 leading days and January 1 is cell 3 + 31 = 34:
// row 4, column 6. January 8 is cell 41, one row further down. The row has to come from the
// distance in days, as the month number drops from 12 to 1 here.
TEST(DayGridTest, TrailingJanuaryDayOfADecemberPageIsInTheLastRows) {
  nk::DayGrid g(CalDate(2021, 12, 1), 1);
  int col, row;
  g.CellOf(CalDate(2022, 1, 1), col, row);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 6);
  g.CellOf(CalDate(2022, 1, 8), col, row);
  EXPECT_EQ(row, 5);
}

// A key move that would leave the shown month first stops at that month's edge, and turns the page
// only when it starts from the edge. Down from May 28 would reach June 4, so it stops at the 31st;
// the next Down gives 31 + 7 days = June 7 on a new page. Silver days of the neighbouring months
// can be walked through without turning the page.
TEST(DayMoveTest, Keys) {
  struct Case {
    const char* name;
    // `month` is the page shown and is separate from `from`, because the selected day may be a
    // silver one of the month before or after.
    TDateTime from, month;
    int days;
    TDateTime to;
    bool newMonth;
  } cases[] = {
      {"right within the month", CalDate(2021, 5, 10), CalDate(2021, 5, 1), 1, CalDate(2021, 5, 11), false},
      {"down from the 28th stops at the 31st", CalDate(2021, 5, 28), CalDate(2021, 5, 1), 7, CalDate(2021, 5, 31), false},
      {"down again turns the page", CalDate(2021, 5, 31), CalDate(2021, 5, 1), 7, CalDate(2021, 6, 7), true},
      {"up from the 5th stops at the 1st", CalDate(2021, 5, 5), CalDate(2021, 5, 1), -7, CalDate(2021, 5, 1), false},
      {"up from the 1st turns the page", CalDate(2021, 5, 1), CalDate(2021, 5, 1), -7, CalDate(2021, 4, 24), true},
      {"up among trailing days stays", CalDate(2021, 6, 10), CalDate(2021, 5, 1), -7, CalDate(2021, 6, 3), false},
      {"up from a trailing day into the month", CalDate(2021, 6, 3), CalDate(2021, 5, 1), -7, CalDate(2021, 5, 27), false},
      {"down from a leading day into the month", CalDate(2021, 4, 30), CalDate(2021, 5, 1), 7, CalDate(2021, 5, 7), false},
      {"left from the 1st turns the page", CalDate(2021, 5, 1), CalDate(2021, 5, 1), -1, CalDate(2021, 4, 30), true},
      {"right from the last day turns the page", CalDate(2021, 12, 31), CalDate(2021, 12, 1), 1, CalDate(2022, 1, 1), true},
  };
  for (const Case& k : cases) {
    const nk::DayMove m = nk::MoveDayByKey(k.from, k.month, k.days);
    EXPECT_EQ(CalText(m.Date), CalText(k.to)) << k.name;
    EXPECT_EQ(m.NewMonth, k.newMonth) << k.name;
  }
}

// The target month is counted from the page shown, not from the selected day: January 5 selected
// on December's page, one month on, gives a day in January and not in February. A day of the page
// keeps its number, cut to the target's length (March 31 to April 30). A leading day goes to the
// 1st, while a trailing one lands near the target's end.
TEST(DayMoveTest, NavigationButtons) {
  struct Case {
    const char* name;
    TDateTime from, month;
    // The year buttons are the same move with 12 months, so February 29, 2020 less 12 months is
    // cut to February 28, 2019.
    int months;
    TDateTime to;
  } cases[] = {
      {"next month keeps the day, clipped", CalDate(2021, 3, 31), CalDate(2021, 3, 1), 1, CalDate(2021, 4, 30)},
      {"previous year from Feb 29", CalDate(2020, 2, 29), CalDate(2020, 2, 1), -12, CalDate(2019, 2, 28)},
      {"from a trailing January day of December", CalDate(2022, 1, 5), CalDate(2021, 12, 1), 1, CalDate(2022, 1, 30)},
      {"from a later month to a short month", CalDate(2021, 4, 2), CalDate(2021, 3, 1), -1, CalDate(2021, 2, 28)},
      {"from a leading day: the 1st of the target", CalDate(2021, 4, 30), CalDate(2021, 5, 1), 1, CalDate(2021, 6, 1)},
      {"from a leading day, a year back", CalDate(2021, 4, 30), CalDate(2021, 5, 1), -12, CalDate(2020, 5, 1)},
  };
  for (const Case& k : cases) EXPECT_EQ(CalText(nk::MoveDayByButton(k.from, k.month, k.months)), CalText(k.to)) << k.name;
}

// The form is built directly in the caller's variable by C++17's guaranteed elision. A QWidget can
// be neither copied nor moved, so putting it in a local variable first and returning that would
// not compile. The quoted characters in the pattern are literal text of the title.
nk::DayCalForm MakeDayForm(TDateTime date, int first = 1) {
  return nk::DayCalForm(date, first, R"(yyyy"年"m"月")", 10, nk::DayCalLayout{});
}

// The numbers fit together: with the first cell at (2, 38) and a step of 24 by 18, cell (6, 5)
// starts at 2 + 6 * 24 = 146 and 38 + 5 * 18 = 128. Cells are one pixel smaller than the step. The
// today button reaches over part of that last cell, so a change to either rectangle affects the
// other.
TEST(DayCalFormTest, LayoutOfTheDefaultCalendar) {
  nk::DayCalLayout l;
  EXPECT_EQ(l.FormSize(), QSize(170, 164));
  EXPECT_EQ(l.NextMonthButton(), QRect(130, 1, 20, 19));
  EXPECT_EQ(l.NextYearButton(), QRect(150, 1, 20, 19));
  EXPECT_EQ(l.TodayButton(), QRect(128, 127, 40, 17));
  EXPECT_EQ(l.EnterButton(), QRect(2, 144, 166, 18));
  EXPECT_EQ(l.CellRect(6, 5), QRect(146, 128, 23, 17));
  int col = -1, row = -1;
  EXPECT_TRUE(l.CellAt(QPoint(2, 38), col, row));
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  // One pixel above the first row is no cell.
  EXPECT_FALSE(l.CellAt(QPoint(2, 37), col, row));
}

// The height of the dark ink inside r of a rendered form (the button's own frame left out).
int InkHeight(QWidget& form, const QRect& r) {
  // grab() renders the widget without showing it. The loops use widget coordinates as image
  // coordinates, which holds at a device pixel ratio of 1.
  const QImage image = form.grab().toImage();
  int top = -1, bottom = -1;
  // QRect::bottom() is the last row inside the rectangle, so this leaves out two rows at either
  // end: a button at y 144 with height 18 is read from 146 to 159.
  for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
    for (int x = r.left() + 2; x < r.right() - 1; ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        if (top < 0) top = y;
        bottom = y;
      }
  // The height runs from the first dark row to the last, gaps included, and is 0 when nothing dark
  // was found.
  return top < 0 ? 0 : bottom - top + 1;
}

// The calendars' "Enter" (and "本日", "今月") are written at the window's FontSize: a larger
// size gives a larger caption.
TEST(DayCalFormTest, ButtonCaptionsTakeTheWindowsFontSize) {
  const TDateTime date = CalDate(2024, 5, 20);
  // Both sizes are drawn with the same layout, so a difference in ink can come only from the font
  // size.
  const auto dayInk = [&](int size) {
    nk::DayCalForm f(date, 1, R"(yyyy"年"m"月")", size, nk::DayCalLayout{24, 30});
    return InkHeight(f, f.ButtonRect(nk::DayCalForm::Enter));
  };
  const auto monthInk = [&](int size) {
    nk::MonthCalForm f(date, R"(yyyy"年")", size, nk::MonthCalLayout{48, 32});
    return InkHeight(f, f.ButtonRect(nk::MonthCalForm::Enter));
  };
  // Asking for more than two pixels of growth keeps a rounding difference in the glyphs from
  // passing as a larger caption.
  EXPECT_GT(dayInk(16), dayInk(8) + 2) << "day calendar";
  EXPECT_GT(monthInk(16), monthInk(8) + 2) << "month calendar";
}

TEST(DayCalFormTest, DatesAreClampedToTheCalendarRange) {
  EXPECT_EQ(CalText(MakeDayForm(CalDate(2100, 3, 1)).Date()), "2099/12/31");
  // Date 0 lies before 1900 and is raised to the first day.
  EXPECT_EQ(CalText(MakeDayForm(0).Date()), "1900/01/01");
  nk::DayCalForm f = MakeDayForm(CalDate(2099, 12, 31));
  // Right on the last day of a month would turn the page, here to January 2100, so the day has to
  // stay.
  QTest::keyClick(&f, Qt::Key_Right);
  EXPECT_EQ(CalText(f.Date()), "2099/12/31");
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(nk::DayCalForm::NextYear).center());
  EXPECT_EQ(CalText(f.Date()), "2099/12/31");
  nk::DayCalForm g = MakeDayForm(CalDate(1900, 1, 3));
  // The first Up stops at January 1, as 3 - 7 passes the month's start; the second would turn the
  // page to December 1899 and is held at the 1st.
  QTest::keyClick(&g, Qt::Key_Up);
  QTest::keyClick(&g, Qt::Key_Up);
  EXPECT_EQ(CalText(g.Date()), "1900/01/01");
}

// Whether a button of a rendered calendar shows its glyph in blue (enabled) rather than greyed.
bool GlyphIsBlue(QWidget& form, const QRect& r) {
  // The match is exact, so a single pixel of pure blue is enough and any other shade does not
  // count.
  const QImage image = form.grab().toImage();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 255)) return true;
  return false;
}

// The month and year buttons clicked in the first and last month the calendar shows (and the
// month calendar's in the first and last year): greyed, a click leaves the month and the day
// alone, and the buttons of the other way still move. A silver day of 1899 or 2100 beside those
// months is not chosen, clicked once or twice.
TEST(DayCalFormTest, StepButtonsStopGreyedAtTheCalendarsEnds) {
  using B = nk::DayCalForm;
  struct Case {
    const char* name;
    TDateTime from;
    int button;
    const char* after;  // the day selected after the click
    bool greyed;
  } cases[] = {
      {"next month in the last month", CalDate(2099, 12, 15), B::NextMonth, "2099/12/15", true},
      {"next year in the last month", CalDate(2099, 12, 15), B::NextYear, "2099/12/15", true},
      {"previous month in the last month", CalDate(2099, 12, 15), B::PrevMonth, "2099/11/15", false},
      {"next year in the last year's May", CalDate(2099, 5, 15), B::NextYear, "2099/12/31", false},
      {"previous month in the first month", CalDate(1900, 1, 15), B::PrevMonth, "1900/01/15", true},
      {"previous year in the first month", CalDate(1900, 1, 15), B::PrevYear, "1900/01/15", true},
      {"next month in the first month", CalDate(1900, 1, 15), B::NextMonth, "1900/02/15", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    nk::DayCalForm f = MakeDayForm(k.from);
    // The glyph is looked at before the click, since the click may change the page and with it
    // which buttons are greyed.
    EXPECT_EQ(GlyphIsBlue(f, f.ButtonRect(k.button)), !k.greyed);
    QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(k.button).center());
    EXPECT_EQ(CalText(f.Date()), k.after);
    EXPECT_FALSE(f.IsFinished());
  }
  // The silver days outside the calendar: 2100/01/01 … beside December 2099, 1899/12/31 before
  // January 1900.
  for (TDateTime outside : {CalDate(2100, 1, 1), CalDate(2100, 1, 7), CalDate(1899, 12, 31)}) {
    SCOPED_TRACE(CalText(outside));
    // The page is chosen so that the outside day stands on it as a silver cell: January 1900
    // starts on a Monday and shows December 31, 1899 in its first cell, while December 2099 ends
    // with days of 2100.
    nk::DayCalForm f = MakeDayForm(outside < CalDate(1900, 1, 1) ? CalDate(1900, 1, 15) : CalDate(2099, 12, 15));
    int col, row;
    f.Grid().CellOf(outside, col, row);
    // Without this check a wrong cell would make the clicks below hit some other day, and the test
    // would pass without trying the outside one.
    ASSERT_EQ(f.Grid().DateAt(col, row), outside);
    const QPoint cell = f.Layout().CellRect(col, row).center();
    QTest::mouseClick(&f, Qt::LeftButton, {}, cell);
    // A second click on a selected day would deliver it and close the form, so one click alone
    // would not show that the day is refused.
    QTest::mouseClick(&f, Qt::LeftButton, {}, cell);
    EXPECT_FALSE(f.IsFinished());
    EXPECT_NE(CalText(f.Date()), CalText(outside));
  }

  struct MonthCase {
    const char* name;
    TDateTime from;
    int button;
    const char* after;
    bool greyed;
  } months[] = {
      {"next year in the last year", CalDate(2099, 5, 1), nk::MonthCalForm::NextYear, "2099/05/01", true},
      {"previous year in the last year", CalDate(2099, 5, 1), nk::MonthCalForm::PrevYear, "2098/05/01", false},
      {"previous year in the first year", CalDate(1900, 5, 1), nk::MonthCalForm::PrevYear, "1900/05/01", true},
      {"next year in the first year", CalDate(1900, 5, 1), nk::MonthCalForm::NextYear, "1901/05/01", false},
  };
  for (const MonthCase& k : months) {
    SCOPED_TRACE(k.name);
    nk::MonthCalForm f(k.from, R"(yyyy"年")", 12, nk::MonthCalLayout{});
    EXPECT_EQ(GlyphIsBlue(f, f.ButtonRect(k.button)), !k.greyed);
    QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(k.button).center());
    EXPECT_EQ(CalText(f.Month()), k.after);
  }
}

TEST(DayCalFormTest, HolidaysAreRed) {
  // May 2019: 3rd (Fri) and 4th (Sat) and 5th (Sun) are holidays, the 6th is the substitute.
  nk::DayCalForm f = MakeDayForm(CalDate(2019, 5, 20));
  const nk::DayGrid& g = f.Grid();
  auto colour = [&](TDateTime date) {
    int col, row;
    g.CellOf(date, col, row);
    return f.CellTextColor(col, row);
  };
  auto mark = [&](TDateTime date) {
    int col, row;
    g.CellOf(date, col, row);
    // The table is flat, one character per cell, row by row with seven to a row. May 2019 has 3
    // leading days, so the 3rd is entry 5 and the substitute on the 6th is entry 8.
    return f.HolidayTable()[row * 7 + col];
  };
  // The 4th is a Saturday, so it also shows that the holiday's red goes before Saturday's blue.
  for (int day : {3, 4, 5, 6}) {
    EXPECT_EQ(mark(CalDate(2019, 5, day)), '*') << day;
    EXPECT_EQ(colour(CalDate(2019, 5, day)), clRed) << day;
  }
  EXPECT_EQ(mark(CalDate(2019, 5, 7)), ' ');
  EXPECT_EQ(colour(CalDate(2019, 5, 7)), clBlack);
  EXPECT_EQ(colour(CalDate(2019, 5, 11)), clBlue);
  EXPECT_EQ(colour(CalDate(2019, 5, 12)), clRed);
  // Days outside the month are silver whatever their weekday: June 1 is a Saturday and still not
  // blue.
  EXPECT_EQ(colour(CalDate(2019, 4, 30)), clSilver);
  EXPECT_EQ(colour(CalDate(2019, 6, 1)), clSilver);
}

TEST(DayCalFormTest, TrailingDayClickSelectsThenDelivers) {
  nk::DayCalForm f = MakeDayForm(CalDate(2021, 12, 15));
  int col, row;
  f.Grid().CellOf(CalDate(2022, 1, 5), col, row);
  const QPoint cell = f.Layout().CellRect(col, row).center();
  QTest::mouseClick(&f, Qt::LeftButton, {}, cell);
  EXPECT_EQ(CalText(f.Date()), "2022/01/05");
  EXPECT_EQ(f.Grid().Month(), CalDate(2021, 12, 1));  // the page stays
  EXPECT_FALSE(f.IsFinished());

  // The step starts from December's page although a January day is selected, so it shows January,
  // not February.
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(nk::DayCalForm::NextMonth).center());
  EXPECT_EQ(CalText(f.Date()), "2022/01/30");
  EXPECT_EQ(f.Grid().Month(), CalDate(2022, 1, 1));

  // The cell is worked out anew because the page has changed: the same date has another row and
  // column on January's own page.
  f.Grid().CellOf(CalDate(2022, 1, 12), col, row);
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(col, row).center());
  // The first click selected the 12th; a click on the day already selected delivers it.
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(col, row).center());
  EXPECT_TRUE(f.IsFinished());
  EXPECT_TRUE(f.Chosen());
  EXPECT_EQ(CalText(f.Date()), "2022/01/12");
}

TEST(DayCalFormTest, KeysButtonsAndLeaving) {
  nk::DayCalForm f = MakeDayForm(CalDate(2021, 5, 28));
  QTest::keyClick(&f, Qt::Key_Down);
  EXPECT_EQ(CalText(f.Date()), "2021/05/31");
  QTest::keyClick(&f, Qt::Key_Down);
  EXPECT_EQ(CalText(f.Date()), "2021/06/07");
  EXPECT_EQ(f.Grid().Month(), CalDate(2021, 6, 1));
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(nk::DayCalForm::Today).center());
  EXPECT_EQ(f.Date(), nk::Today());
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(nk::DayCalForm::Enter).center());
  EXPECT_TRUE(f.Chosen());

  nk::DayCalForm g = MakeDayForm(CalDate(2021, 5, 28));
  QTest::keyClick(&g, Qt::Key_Escape);
  EXPECT_TRUE(g.IsFinished());
  EXPECT_FALSE(g.Chosen());

  nk::DayCalForm h = MakeDayForm(CalDate(2021, 5, 28));
  // The default form is 170 wide, so x = 200 is outside it. The event is sent straight to the
  // form, as an open pop-up would receive a click made elsewhere.
  QTest::mouseClick(&h, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_TRUE(h.IsFinished());
  EXPECT_FALSE(h.Chosen());
}

nk::MonthCalForm MakeMonthForm(TDateTime month) { return nk::MonthCalForm(month, R"(yyyy"年")", 12, nk::MonthCalLayout{}); }

// Left and Right step one month, Up and Down three, and both carry over the year: February 2021
// less 3 is November 2020. At the ends the result is held in range, so Up from February 1900 gives
// January 1900 and not November 1899.
TEST(MonthCalFormTest, KeysAndButtons) {
  struct Case {
    TDateTime from;
    Qt::Key key;
    const char* to;
  } cases[] = {
      {CalDate(2021, 12, 1), Qt::Key_Right, "2022/01/01"},  // next year, January selected
      {CalDate(2021, 1, 1), Qt::Key_Left, "2020/12/01"},
      {CalDate(2021, 2, 1), Qt::Key_Up, "2020/11/01"},
      {CalDate(2021, 11, 1), Qt::Key_Down, "2022/02/01"},
      {CalDate(2099, 12, 1), Qt::Key_Right, "2099/12/01"},
      {CalDate(1900, 2, 1), Qt::Key_Up, "1900/01/01"},
  };
  for (const Case& k : cases) {
    nk::MonthCalForm f = MakeMonthForm(k.from);
    QTest::keyClick(&f, k.key);
    EXPECT_EQ(CalText(f.Month()), k.to) << CalText(k.from);
  }

  nk::MonthCalForm f = MakeMonthForm(CalDate(2021, 5, 1));
  EXPECT_EQ(f.size(), QSize(146, 178));
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(nk::MonthCalForm::PrevYear).center());
  EXPECT_EQ(CalText(f.Month()), "2020/05/01");
  // CellRect takes the month's number counted from 1, so 9 is September of the year shown, which
  // the click before made 2020.
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(9).center());
  EXPECT_EQ(CalText(f.Month()), "2020/09/01");
  EXPECT_FALSE(f.IsFinished());
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(9).center());
  EXPECT_TRUE(f.Chosen());

  nk::MonthCalForm g = MakeMonthForm(CalDate(2021, 5, 1));
  QTest::mouseClick(&g, Qt::LeftButton, {}, g.ButtonRect(nk::MonthCalForm::ThisMonth).center());
  EXPECT_EQ(g.Month(), nk::StartOfTheMonth(nk::Today()));
}

// Runs `execute` with `act` performed on the open pop-up `form()`.
template <typename Form>
void WithOpenPopup(std::function<Form*()> form, std::function<void(Form&)> act, std::function<void()> execute) {
  // This has to be queued before `execute`, which blocks in the pop-up's own event loop; the timer
  // fires once that loop turns, when the form exists. The ASSERT leaves only this lambda, not the
  // test.
  QTimer::singleShot(0, [form, act] {
    ASSERT_NE(form(), nullptr);
    act(*form());
  });
  // The safety timer goes with this call, so it never fires into a later test.
  QTimer guard;
  guard.setSingleShot(true);
  // Closing as not chosen lets `execute` return, so a pop-up that `act` failed to close ends in
  // failed expectations after five seconds instead of a hang. The pop-up may be gone already,
  // hence the check.
  QObject::connect(&guard, &QTimer::timeout, [form] {
    if (form()) form()->Finish(false);
  });
  guard.start(5000);
  execute();
}

// Return is pressed at once, so the delivered value is the date the calendar opened on: today for
// an empty field, the first day of the range for a text that is no date, otherwise the field's own
// date.
TEST(CalEsTest, OpensOnTheFieldsDate) {
  TCalEs cal;
  struct Case {
    QString text;
    TDateTime expected;
  } cases[] = {{"", nk::Today()}, {"abc", CalDate(1900, 1, 1)}, {"2021/5/3", CalDate(2021, 5, 3)}};
  for (const Case& k : cases) {
    QLineEdit edit(k.text);
    QObject* sender = nullptr;
    // -1 is none of the expected dates, so a callback that is not called shows up as a mismatch.
    TDateTime value = -1;
    // The form type has to be written out, as a template argument cannot be deduced from a lambda
    // passed for a std::function.
    WithOpenPopup<nk::DayCalForm>([&] { return cal.Form(); }, [](nk::DayCalForm& f) { QTest::keyClick(&f, Qt::Key_Return); },
                              [&] {
                                cal.ExecuteFor(nullptr, &edit, "yyyy/mm/dd", [&](QObject* s, TDateTime v) {
                                  sender = s;
                                  value = v;
                                });
                              });
    EXPECT_EQ(sender, &edit) << k.text.toStdString();
    EXPECT_EQ(CalText(value), CalText(k.expected)) << k.text.toStdString();
    // A cursor override left behind would stay on the whole application after the pop-up has
    // closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST(CalEsTest, EscapeDeliversNothingButKeepsTheDate) {
  TCalEs cal;
  cal.SetFirstDayOfWeek(0);
  // Both 0 and 8 lie outside the weekdays 1 to 7 and are ignored, which leaves the initial 1.
  cal.SetFirstDayOfWeek(8);
  EXPECT_EQ(cal.FirstDayOfWeek(), 1);
  QLineEdit edit("2021/05/03");
  bool called = false;
  WithOpenPopup<nk::DayCalForm>([&] { return cal.Form(); },
                            [](nk::DayCalForm& f) {
                              QTest::keyClick(&f, Qt::Key_Right);
                              QTest::keyClick(&f, Qt::Key_Escape);
                            },
                            [&] { cal.ExecuteFor(nullptr, &edit, "yyyy/mm/dd", [&](QObject*, TDateTime) { called = true; }); });
  EXPECT_FALSE(called);
  // Right moved the selection from the 3rd to the 4th before Escape. The component keeps that date
  // even though the callback was not called.
  EXPECT_EQ(CalText(cal.Date()), "2021/05/04");
  EXPECT_EQ(cal.Form(), nullptr);
}

TEST(MCalEsTest, EmptyFieldKeepsTheLastMonth) {
  TMCalEs cal;
  EXPECT_EQ(cal.Month(), nk::StartOfTheMonth(nk::Today()));
  QLineEdit edit("2021/05");
  TDateTime value = -1;
  auto enter = [](nk::MonthCalForm& f) { QTest::keyClick(&f, Qt::Key_Return); };
  // It captures by reference, so both runs below share the component, the field and `value`, and
  // the second sees the field as cleared.
  auto run = [&] { cal.ExecuteFor(nullptr, &edit, "yyyy/mm", [&](QObject*, TDateTime v) { value = v; }); };
  WithOpenPopup<nk::MonthCalForm>([&] { return cal.Form(); }, enter, run);
  EXPECT_EQ(CalText(value), "2021/05/01");

  edit.clear();
  // The empty field opens on May 2021 from the run before, not on the current month. Right then
  // moves to June, so the value left over from the first run cannot satisfy the last check.
  WithOpenPopup<nk::MonthCalForm>([&] { return cal.Form(); },
                              [](nk::MonthCalForm& f) {
                                QTest::keyClick(&f, Qt::Key_Right);
                                QTest::keyClick(&f, Qt::Key_Return);
                              },
                              run);
  EXPECT_EQ(CalText(value), "2021/06/01");
}

}  // namespace

namespace {

TEST(SharedPopupsTest, MadeOnceAndOwnedByTheApplication) {
  // An earlier call in the same process does no harm, as a repeated call keeps the existing
  // objects.
  nk::CreateSharedPopups();
  ASSERT_NE(CalcPopup, nullptr);
  ASSERT_NE(CalendarPopup, nullptr);
  ASSERT_NE(MonthPopup, nullptr);
  // A QObject is deleted by its parent, so the pop-ups live as long as the application object and
  // must not be deleted by their users.
  EXPECT_EQ(CalcPopup->parent(), qApp);
  TCalcEs* calc = CalcPopup;
  nk::CreateSharedPopups();
  // The same address after the second call shows that pointers taken earlier stay valid.
  EXPECT_EQ(CalcPopup, calc);
}

}  // namespace
