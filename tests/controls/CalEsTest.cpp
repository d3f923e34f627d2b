#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "store/TypeDef.h"

namespace {

using nk::DayCalForm;
using nk::DayGrid;
using nk::EncodeDate;
using nk::MonthCalForm;

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

std::string Text(TDateTime date) { return nk::DateToText(date).toStdString(); }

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
    DayGrid g(D(k.year, k.month, 15), k.first);
    EXPECT_EQ(g.Month(), D(k.year, k.month, 1));
    EXPECT_EQ(g.LeadingDays(), k.leading) << k.year << "/" << k.month << " first " << k.first;
    EXPECT_EQ(g.SundayColumn(), k.sundayCol);
    EXPECT_EQ(g.SaturdayColumn(), k.saturdayCol);
    EXPECT_EQ(g.WeekdayOfColumn(0), k.first);
    EXPECT_EQ(nk::DayOfWeek(g.DateAt(g.SundayColumn(), 2)), 1);
  }
}

TEST(DayGridTest, EveryCellMapsBackToItself) {
  for (int first = 1; first <= 7; ++first) {
    for (TDateTime month : {D(2021, 2, 1), D(2021, 12, 1), D(2022, 1, 1), D(2020, 2, 1), D(2015, 2, 1)}) {
      DayGrid g(month, first);
      for (int row = 0; row < DayGrid::kRows; ++row) {
        for (int col = 0; col < DayGrid::kColumns; ++col) {
          const TDateTime date = g.DateAt(col, row);
          int c = -1, r = -1;
          g.CellOf(date, c, r);
          EXPECT_EQ(c, col) << Text(date) << " first " << first;
          EXPECT_EQ(r, row) << Text(date) << " first " << first;
        }
      }
    }
  }
}

TEST(DayGridTest, TrailingJanuaryDayOfADecemberPageIsInTheLastRows) {
  DayGrid g(D(2021, 12, 1), 1);
  int col, row;
  g.CellOf(D(2022, 1, 1), col, row);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 6);
  g.CellOf(D(2022, 1, 8), col, row);
  EXPECT_EQ(row, 5);
}

TEST(DayMoveTest, Keys) {
  struct Case {
    const char* name;
    TDateTime from, month;
    int days;
    TDateTime to;
    bool newMonth;
  } cases[] = {
      {"right within the month", D(2021, 5, 10), D(2021, 5, 1), 1, D(2021, 5, 11), false},
      {"down from the 28th stops at the 31st", D(2021, 5, 28), D(2021, 5, 1), 7, D(2021, 5, 31), false},
      {"down again turns the page", D(2021, 5, 31), D(2021, 5, 1), 7, D(2021, 6, 7), true},
      {"up from the 5th stops at the 1st", D(2021, 5, 5), D(2021, 5, 1), -7, D(2021, 5, 1), false},
      {"up from the 1st turns the page", D(2021, 5, 1), D(2021, 5, 1), -7, D(2021, 4, 24), true},
      {"up among trailing days stays", D(2021, 6, 10), D(2021, 5, 1), -7, D(2021, 6, 3), false},
      {"up from a trailing day into the month", D(2021, 6, 3), D(2021, 5, 1), -7, D(2021, 5, 27), false},
      {"down from a leading day into the month", D(2021, 4, 30), D(2021, 5, 1), 7, D(2021, 5, 7), false},
      {"left from the 1st turns the page", D(2021, 5, 1), D(2021, 5, 1), -1, D(2021, 4, 30), true},
      {"right from the last day turns the page", D(2021, 12, 31), D(2021, 12, 1), 1, D(2022, 1, 1), true},
  };
  for (const Case& k : cases) {
    const nk::DayMove m = nk::MoveDayByKey(k.from, k.month, k.days);
    EXPECT_EQ(Text(m.Date), Text(k.to)) << k.name;
    EXPECT_EQ(m.NewMonth, k.newMonth) << k.name;
  }
}

TEST(DayMoveTest, NavigationButtons) {
  struct Case {
    const char* name;
    TDateTime from, month;
    int months;
    TDateTime to;
  } cases[] = {
      {"next month keeps the day, clipped", D(2021, 3, 31), D(2021, 3, 1), 1, D(2021, 4, 30)},
      {"previous year from Feb 29", D(2020, 2, 29), D(2020, 2, 1), -12, D(2019, 2, 28)},
      {"from a trailing January day of December", D(2022, 1, 5), D(2021, 12, 1), 1, D(2022, 1, 30)},
      {"from a later month to a short month", D(2021, 4, 2), D(2021, 3, 1), -1, D(2021, 2, 28)},
      {"from a leading day: the 1st of the target", D(2021, 4, 30), D(2021, 5, 1), 1, D(2021, 6, 1)},
      {"from a leading day, a year back", D(2021, 4, 30), D(2021, 5, 1), -12, D(2020, 5, 1)},
  };
  for (const Case& k : cases) EXPECT_EQ(Text(nk::MoveDayByButton(k.from, k.month, k.months)), Text(k.to)) << k.name;
}

DayCalForm MakeDayForm(TDateTime date, int first = 1) {
  return DayCalForm(date, first, R"(yyyy"年"m"月")", 10, nk::DayCalLayout{});
}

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
  EXPECT_FALSE(l.CellAt(QPoint(2, 37), col, row));
}

TEST(DayCalFormTest, DatesAreClampedToTheCalendarRange) {
  EXPECT_EQ(Text(MakeDayForm(D(2100, 3, 1)).Date()), "2099/12/31");
  EXPECT_EQ(Text(MakeDayForm(0).Date()), "1900/01/01");
  DayCalForm f = MakeDayForm(D(2099, 12, 31));
  QTest::keyClick(&f, Qt::Key_Right);
  EXPECT_EQ(Text(f.Date()), "2099/12/31");
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(DayCalForm::NextYear).center());
  EXPECT_EQ(Text(f.Date()), "2099/12/31");
  DayCalForm g = MakeDayForm(D(1900, 1, 3));
  QTest::keyClick(&g, Qt::Key_Up);
  QTest::keyClick(&g, Qt::Key_Up);
  EXPECT_EQ(Text(g.Date()), "1900/01/01");
}

TEST(DayCalFormTest, HolidaysAreRed) {
  // May 2019: 3rd (Fri) and 4th (Sat) and 5th (Sun) are holidays, the 6th is the substitute.
  DayCalForm f = MakeDayForm(D(2019, 5, 20));
  const DayGrid& g = f.Grid();
  auto colour = [&](TDateTime date) {
    int col, row;
    g.CellOf(date, col, row);
    return f.CellTextColor(col, row);
  };
  auto mark = [&](TDateTime date) {
    int col, row;
    g.CellOf(date, col, row);
    return f.HolidayTable()[row * 7 + col];
  };
  for (int day : {3, 4, 5, 6}) {
    EXPECT_EQ(mark(D(2019, 5, day)), '*') << day;
    EXPECT_EQ(colour(D(2019, 5, day)), clRed) << day;
  }
  EXPECT_EQ(mark(D(2019, 5, 7)), ' ');
  EXPECT_EQ(colour(D(2019, 5, 7)), clBlack);
  EXPECT_EQ(colour(D(2019, 5, 11)), clBlue);
  EXPECT_EQ(colour(D(2019, 5, 12)), clRed);
  EXPECT_EQ(colour(D(2019, 4, 30)), clSilver);
  EXPECT_EQ(colour(D(2019, 6, 1)), clSilver);
}

TEST(DayCalFormTest, TrailingDayClickSelectsThenDelivers) {
  DayCalForm f = MakeDayForm(D(2021, 12, 15));
  int col, row;
  f.Grid().CellOf(D(2022, 1, 5), col, row);
  const QPoint cell = f.Layout().CellRect(col, row).center();
  QTest::mouseClick(&f, Qt::LeftButton, {}, cell);
  EXPECT_EQ(Text(f.Date()), "2022/01/05");
  EXPECT_EQ(f.Grid().Month(), D(2021, 12, 1));  // the page stays
  EXPECT_FALSE(f.IsFinished());

  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(DayCalForm::NextMonth).center());
  EXPECT_EQ(Text(f.Date()), "2022/01/30");
  EXPECT_EQ(f.Grid().Month(), D(2022, 1, 1));

  f.Grid().CellOf(D(2022, 1, 12), col, row);
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(col, row).center());
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(col, row).center());
  EXPECT_TRUE(f.IsFinished());
  EXPECT_TRUE(f.Chosen());
  EXPECT_EQ(Text(f.Date()), "2022/01/12");
}

TEST(DayCalFormTest, KeysButtonsAndLeaving) {
  DayCalForm f = MakeDayForm(D(2021, 5, 28));
  QTest::keyClick(&f, Qt::Key_Down);
  EXPECT_EQ(Text(f.Date()), "2021/05/31");
  QTest::keyClick(&f, Qt::Key_Down);
  EXPECT_EQ(Text(f.Date()), "2021/06/07");
  EXPECT_EQ(f.Grid().Month(), D(2021, 6, 1));
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(DayCalForm::Today).center());
  EXPECT_EQ(f.Date(), nk::Today());
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(DayCalForm::Enter).center());
  EXPECT_TRUE(f.Chosen());

  DayCalForm g = MakeDayForm(D(2021, 5, 28));
  QTest::keyClick(&g, Qt::Key_Escape);
  EXPECT_TRUE(g.IsFinished());
  EXPECT_FALSE(g.Chosen());

  DayCalForm h = MakeDayForm(D(2021, 5, 28));
  QTest::mouseClick(&h, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_TRUE(h.IsFinished());
  EXPECT_FALSE(h.Chosen());
}

MonthCalForm MakeMonthForm(TDateTime month) { return MonthCalForm(month, R"(yyyy"年")", 12, nk::MonthCalLayout{}); }

TEST(MonthCalFormTest, KeysAndButtons) {
  struct Case {
    TDateTime from;
    Qt::Key key;
    const char* to;
  } cases[] = {
      {D(2021, 12, 1), Qt::Key_Right, "2022/01/01"},  // next year, January selected
      {D(2021, 1, 1), Qt::Key_Left, "2020/12/01"},
      {D(2021, 2, 1), Qt::Key_Up, "2020/11/01"},
      {D(2021, 11, 1), Qt::Key_Down, "2022/02/01"},
      {D(2099, 12, 1), Qt::Key_Right, "2099/12/01"},
      {D(1900, 2, 1), Qt::Key_Up, "1900/01/01"},
  };
  for (const Case& k : cases) {
    MonthCalForm f = MakeMonthForm(k.from);
    QTest::keyClick(&f, k.key);
    EXPECT_EQ(Text(f.Month()), k.to) << Text(k.from);
  }

  MonthCalForm f = MakeMonthForm(D(2021, 5, 1));
  EXPECT_EQ(f.size(), QSize(146, 178));
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.ButtonRect(MonthCalForm::PrevYear).center());
  EXPECT_EQ(Text(f.Month()), "2020/05/01");
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(9).center());
  EXPECT_EQ(Text(f.Month()), "2020/09/01");
  EXPECT_FALSE(f.IsFinished());
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.Layout().CellRect(9).center());
  EXPECT_TRUE(f.Chosen());

  MonthCalForm g = MakeMonthForm(D(2021, 5, 1));
  QTest::mouseClick(&g, Qt::LeftButton, {}, g.ButtonRect(MonthCalForm::ThisMonth).center());
  EXPECT_EQ(g.Month(), nk::StartOfTheMonth(nk::Today()));
}

// Runs `execute` with `act` performed on the open pop-up `form()`.
template <typename Form>
void WithOpenPopup(std::function<Form*()> form, std::function<void(Form&)> act, std::function<void()> execute) {
  QTimer::singleShot(0, [form, act] {
    ASSERT_NE(form(), nullptr);
    act(*form());
  });
  // The safety timer goes with this call, so it never fires into a later test.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [form] {
    if (form()) form()->Finish(false);
  });
  guard.start(5000);
  execute();
}

TEST(CalEsTest, OpensOnTheFieldsDate) {
  TCalEs cal;
  struct Case {
    QString text;
    TDateTime expected;
  } cases[] = {{"", nk::Today()}, {"abc", D(1900, 1, 1)}, {"2021/5/3", D(2021, 5, 3)}};
  for (const Case& k : cases) {
    QLineEdit edit(k.text);
    QObject* sender = nullptr;
    TDateTime value = -1;
    WithOpenPopup<DayCalForm>([&] { return cal.Form(); }, [](DayCalForm& f) { QTest::keyClick(&f, Qt::Key_Return); },
                              [&] {
                                cal.ExecuteFor(nullptr, &edit, "yyyy/mm/dd", [&](QObject* s, TDateTime v) {
                                  sender = s;
                                  value = v;
                                });
                              });
    EXPECT_EQ(sender, &edit) << k.text.toStdString();
    EXPECT_EQ(Text(value), Text(k.expected)) << k.text.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST(CalEsTest, EscapeDeliversNothingButKeepsTheDate) {
  TCalEs cal;
  cal.SetFirstDayOfWeek(0);
  cal.SetFirstDayOfWeek(8);
  EXPECT_EQ(cal.FirstDayOfWeek(), 1);
  QLineEdit edit("2021/05/03");
  bool called = false;
  WithOpenPopup<DayCalForm>([&] { return cal.Form(); },
                            [](DayCalForm& f) {
                              QTest::keyClick(&f, Qt::Key_Right);
                              QTest::keyClick(&f, Qt::Key_Escape);
                            },
                            [&] { cal.ExecuteFor(nullptr, &edit, "yyyy/mm/dd", [&](QObject*, TDateTime) { called = true; }); });
  EXPECT_FALSE(called);
  EXPECT_EQ(Text(cal.Date()), "2021/05/04");
  EXPECT_EQ(cal.Form(), nullptr);
}

TEST(MCalEsTest, EmptyFieldKeepsTheLastMonth) {
  TMCalEs cal;
  EXPECT_EQ(cal.Month(), nk::StartOfTheMonth(nk::Today()));
  QLineEdit edit("2021/05");
  TDateTime value = -1;
  auto enter = [](MonthCalForm& f) { QTest::keyClick(&f, Qt::Key_Return); };
  auto run = [&] { cal.ExecuteFor(nullptr, &edit, "yyyy/mm", [&](QObject*, TDateTime v) { value = v; }); };
  WithOpenPopup<MonthCalForm>([&] { return cal.Form(); }, enter, run);
  EXPECT_EQ(Text(value), "2021/05/01");

  edit.clear();
  WithOpenPopup<MonthCalForm>([&] { return cal.Form(); },
                              [](MonthCalForm& f) {
                                QTest::keyClick(&f, Qt::Key_Right);
                                QTest::keyClick(&f, Qt::Key_Return);
                              },
                              run);
  EXPECT_EQ(Text(value), "2021/06/01");
}

}  // namespace

namespace {

TEST(SharedPopupsTest, MadeOnceAndOwnedByTheApplication) {
  nk::CreateSharedPopups();
  ASSERT_NE(CalcPopup, nullptr);
  ASSERT_NE(CalendarPopup, nullptr);
  ASSERT_NE(MonthPopup, nullptr);
  EXPECT_EQ(CalcPopup->parent(), qApp);
  TCalcEs* calc = CalcPopup;
  nk::CreateSharedPopups();
  EXPECT_EQ(CalcPopup, calc);
}

}  // namespace
