// The jump-to-date calendar: the key moves across month ends, the clamped date range, the diary
// marks with their titles, opening a day's diary from its mark, and the result handed back.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "DiaryFixture.h"
#include "common/DateText.h"
#include "common/Pixels.h"
#include "common/UserInput.h"
#include "controls/EditEs.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "store/FuncsDate.h"
#include "viewers/Calendar.h"
#include "viewers/DiaryGlyphs.h"

namespace {

using nktest::DiaryWindowTest;
using nktest::ParsedDate;

TEST(CalendarRules, KeyMovesAcrossMonthEnds) {
  struct Case {
    const char* from;
    int key;
    const char* to;
  };
  for (const Case& c : std::vector<Case>{{"2024/05/31", Qt::Key_Right, "2024/06/01"},
                                         {"2024/05/01", Qt::Key_Left, "2024/04/30"},
                                         {"2024/05/15", Qt::Key_Left, "2024/05/14"},
                                         {"2024/05/03", Qt::Key_Up, "2024/05/01"},
                                         {"2024/05/01", Qt::Key_Up, "2024/04/24"},
                                         {"2024/05/20", Qt::Key_Up, "2024/05/13"},
                                         {"2024/05/26", Qt::Key_Down, "2024/05/31"},
                                         {"2024/05/25", Qt::Key_Down, "2024/05/31"},
                                         {"2024/05/31", Qt::Key_Down, "2024/06/07"},
                                         {"2024/05/24", Qt::Key_Down, "2024/05/31"}}) {
    SCOPED_TRACE(std::string(c.from) + " key " + std::to_string(c.key));
    EXPECT_EQ(nk::DateToText(nk::CalendarKeyTarget(ParsedDate(c.from), c.key)), QString::fromLatin1(c.to));
  }
  EXPECT_EQ(nk::CalendarKeyTarget(ParsedDate("2024/05/31"), Qt::Key_A), 0);
  EXPECT_EQ(nk::JumpCalendarDate(ParsedDate("1975/05/05")), ParsedDate("1980/01/01"));
  EXPECT_EQ(nk::JumpCalendarDate(ParsedDate("2100/01/01")), ParsedDate("2099/12/31"));
}

class CalendarTest : public DiaryWindowTest {
 protected:
  // Runs ExecuteCalendar on Date; Act works on the calendar while its loop runs.
  int Run(TDateTime& date, const std::function<void(TCalendarForm*)>& act) {
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TCalendarForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form, nktest::kWindowWaitMs));
      act(form);
      if (form->isVisible()) QTest::mouseClick(form->CancelBtn, Qt::LeftButton);
    });
    return ExecuteCalendar(date);
  }
  static QPoint CellCentre(TCalendarForm* f, int col, int row) { return f->CalGrid->CellRect(col, row).ToQRect().center(); }
  static QPoint MarkPoint(TCalendarForm* f, int col, int row) {
    return nk::DiaryMarkHotRect(f->CalGrid->CellRect(col, row)).ToQRect().center();
  }
};

TEST_F(CalendarTest, KeysAndTypedDatesShowTheirMonth) {
  TDateTime date = ParsedDate("2024/05/31");
  QStringList seen;
  const int result = Run(date, [&](TCalendarForm* f) {
    QWidget* grid = f->CalGrid;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    seen << f->CalLabel->text() + " " + f->DateEdit->text();
    QTest::keyClick(grid, Qt::Key_Left);
    seen << f->CalLabel->text() + " " + f->DateEdit->text();
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Down);
    seen << f->DateEdit->text();
    for (const char* typed : {"1975/05/05", "2100/01/01"}) {
      f->DateEdit->setFocus();
      f->DateEdit->selectAll();
      QTest::keyClicks(f->DateEdit, typed);
      QTest::keyClick(f->DateEdit, Qt::Key_Tab);
      seen << f->CalLabel->text() + " " + f->DateEdit->text();
    }
    seen << QString::number(f->DayOfCell(f->CalGrid->Col(), f->CalGrid->Row()));
  });
  EXPECT_EQ(seen, QStringList({"2024年6月 2024/06/01", "2024年5月 2024/05/31", "2024/05/31", "1980年1月 1980/01/01",
                               "2099年12月 2099/12/31", "31"}));
  EXPECT_EQ(result, 2);  // cancelled: the date field's value comes back all the same
  EXPECT_EQ(date, ParsedDate("2099/12/31"));
}

// The month and year buttons, clicked: forward they walk to 2099年12月 and grey there, back to
// 1980年1月 and grey there; the month shown never leaves the days held, and a greyed button
// moves nothing.
TEST_F(CalendarTest, StepButtonsStopGreyedAtTheFirstAndLastMonthHeld) {
  struct Case {
    const char* from;
    bool forward;
    bool byYear;
    const char* stop;  // the label where the button greys
  };
  const Case cases[] = {
      {"2098/03/31", true, false, "2099年12月"},  {"2097/07/15", true, true, "2099年12月"},
      {"1981/02/28", false, false, "1980年1月"},  {"1982/06/30", false, true, "1980年1月"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.forward ? " forward" : " back") + (c.byYear ? " by year" : " by month"));
    TDateTime date = ParsedDate(c.from);
    QStringList labels;
    bool greyed = false, sameAfter = false, otherGreyed = true;
    Run(date, [&](TCalendarForm* f) {
      QToolButton* b = c.forward ? (c.byYear ? f->NextYearBtn : f->NextMonthBtn) : (c.byYear ? f->PrevYearBtn : f->PrevMonthBtn);
      for (int presses = 0; b->isEnabled() && presses < 40; ++presses) {
        QTest::mouseClick(b, Qt::LeftButton);
        labels << f->CalLabel->text();
      }
      greyed = !b->isEnabled();
      const QString before = f->DateEdit->text();
      QTest::mouseClick(b, Qt::LeftButton);
      sameAfter = f->DateEdit->text() == before;
      // The buttons of the other way stay enabled.
      QToolButton* back1 = c.forward ? f->PrevMonthBtn : f->NextMonthBtn;
      QToolButton* back2 = c.forward ? f->PrevYearBtn : f->NextYearBtn;
      otherGreyed = !back1->isEnabled() || !back2->isEnabled();
    });
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.last(), QString::fromUtf8(c.stop));
    EXPECT_EQ(labels.count(QString::fromUtf8(c.stop)), 1) << labels.join(u' ').toStdString();
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(sameAfter);
    EXPECT_FALSE(otherGreyed);
  }
}

TEST_F(CalendarTest, MonthStartingOnSaturdayUsesSixRowsAndEnterJumps) {
  TDateTime date = ParsedDate("2022/10/10");
  int lastDay = 0, cellsBeforeFirst = 0;
  const int result = Run(date, [&](TCalendarForm* f) {
    lastDay = f->DayOfCell(1, 6);
    for (int c = 0; c < 6; ++c) cellsBeforeFirst += f->DayOfCell(c, 1) == 0;
    f->CalGrid->setFocus();
    QTest::keyClick(f->CalGrid, Qt::Key_Down);
    QTest::keyClick(f->CalGrid, Qt::Key_Return);
  });
  EXPECT_EQ(lastDay, 31);
  EXPECT_EQ(cellsBeforeFirst, 6);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(date, ParsedDate("2022/10/17"));
}

// A cell without a day becomes the current cell when clicked, but Enter and a double click there
// jump nowhere: the calendar stays open, and the day chosen before stays the date.
TEST_F(CalendarTest, AnEmptyCellBecomesCurrentAndJumpsNowhere) {
  struct Case {
    const char* name;
    int clicks;
    bool enter;
  } cases[] = {
      {"a click, then Enter", 1, true},
      {"a double click", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDateTime date = ParsedDate("2022/10/10");
    int col = -1, row = -1;
    bool open = false, framed = false;
    QString field;
    const int result = Run(date, [&](TCalendarForm* f) {
      ASSERT_EQ(f->DayOfCell(2, 1), 0);  // the month begins on a Saturday
      for (int i = 0; i < c.clicks; ++i) nktest::UserClick(f->CalGrid->viewport(), CellCentre(f, 2, 1));
      if (c.enter) nktest::UserKey(f->CalGrid, Qt::Key_Return);
      if (const QString shots = qEnvironmentVariable("NK_SCREENSHOT"); !shots.isEmpty() && c.enter)
        f->grab().save(shots + "/calendar_empty_cell.png");
      col = f->CalGrid->Col();
      row = f->CalGrid->Row();
      open = f->isVisible();
      // Drawn as the selected cell: the raised frame's grey right edge.
      const QImage shown = f->CalGrid->viewport()->grab().toImage();
      const QRect cell = f->CalGrid->CellRect(2, 1).ToQRect();
      framed = shown.pixelColor(cell.right() - 1, cell.center().y()) == QColor(128, 128, 128);
      field = f->DateEdit->text();
    });
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(open);
    EXPECT_TRUE(framed);
    EXPECT_EQ(field, "2022/10/10");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(date, ParsedDate("2022/10/10"));
  }
}

// Esc answers as "キャンセル" does: 2, with the date field's value handed back.
TEST_F(CalendarTest, EscCancelsWithTheDateFieldsValue) {
  for (const bool inField : {false, true}) {
    SCOPED_TRACE(inField ? "date field" : "grid");
    TDateTime date = ParsedDate("2024/05/15");
    bool closed = false;
    const int result = Run(date, [&](TCalendarForm* f) {
      f->CalGrid->setFocus();
      nktest::UserKey(f->CalGrid, Qt::Key_Right);
      if (inField) f->DateEdit->setFocus();
      nktest::UserKey(f->CalGrid, Qt::Key_Escape);
      closed = !f->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(date, ParsedDate("2024/05/16"));
  }
}

TEST_F(CalendarTest, DiaryMarkShowsTheTitleAndOpensTheDay) {
  form->DiaryWrite("2024/05/05", "\r\nこどもの日の日記");
  TDateTime date = ParsedDate("2024/05/05");
  QString hoverTitle, titleAfterSave;
  bool emptyHoverShows = true;
  Run(date, [&](TCalendarForm* f) {
    int col = 0, row = 0;
    nk::CalendarCellOfDay(ParsedDate("2024/05/05"), col, row);
    EXPECT_EQ(f->DiaryTitle[5], QStringLiteral("こどもの日の日記"));
    QWidget* vp = f->CalGrid->viewport();
    QTest::mouseMove(vp, MarkPoint(f, col, row));
    hoverTitle = f->DiaryTitlePanel->isVisible() ? f->DiaryTitlePanel->text() : QString();
    QTest::mouseMove(vp, MarkPoint(f, col + 1, row));  // 05/06 has no diary
    emptyHoverShows = f->DiaryTitlePanel->isVisible();
    // A click on the mark of the selected day opens its diary window; saving it renews the title.
    QTest::mouseClick(vp, Qt::LeftButton, {}, MarkPoint(f, col, row));
    ASSERT_EQ(TDiaryForm::Windows().size(), 1);
    TDiaryForm* w = TDiaryForm::Windows().first();
    w->DiaryMemo->setFocus();
    w->DiaryMemo->selectAll();
    TypeText(w->DiaryMemo, "晴れ");
    QTest::keyClick(w->DiaryMemo, Qt::Key_Escape);
    titleAfterSave = f->DiaryTitle[5];
  });
  EXPECT_EQ(hoverTitle, QStringLiteral("こどもの日の日記"));
  EXPECT_FALSE(emptyHoverShows);
  EXPECT_EQ(titleAfterSave, QStringLiteral("晴れ"));
  EXPECT_EQ(Lines("2024/05/05"), QStringList({"晴れ"}));
}

TEST_F(CalendarTest, DiaryWindowOutlivesTheCalendar) {
  TDateTime date = ParsedDate("2024/05/05");
  Run(date, [&](TCalendarForm* f) {
    int col = 0, row = 0;
    nk::CalendarCellOfDay(date, col, row);
    QTest::mouseClick(f->CalGrid->viewport(), Qt::LeftButton, {}, MarkPoint(f, col, row));
  });
  ASSERT_EQ(TDiaryForm::Windows().size(), 1);
  EXPECT_TRUE(TDiaryForm::Windows().first()->isVisible());
  EXPECT_EQ(TDiaryForm::Windows().first()->CalledControl, nullptr);
}

// A holiday's name is written as the rokuyo name above it: black in the selected day, grey in the
// others, never red (the red of the day number already tells the holiday).
TEST_F(CalendarTest, HolidayNamesAreBlackWhenSelectedAndGreyOtherwise) {
  nk::InstallFontSubstitutions();
  TDateTime date = ParsedDate("2024/05/03");
  QImage shot;
  TRect selected, other;
  Run(date, [&](TCalendarForm* f) {
    int col = 0, row = 0;
    nk::CalendarCellOfDay(ParsedDate("2024/05/03"), col, row);
    selected = f->CalGrid->CellRect(col, row);
    nk::CalendarCellOfDay(ParsedDate("2024/05/06"), col, row);  // 振替休日, a Monday
    other = f->CalGrid->CellRect(col, row);
    shot = f->CalGrid->viewport()->grab().toImage();
  });
  ASSERT_FALSE(shot.isNull());
  shot.save(QStringLiteral("/tmp/calendar_holidays.png"));
  const auto black = [](QRgb p) { return qGray(p) < 60; };
  const auto grey = [](QRgb p) { return qGray(p) < 200 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); };
  const struct {
    const TRect* cell;
    bool black;
  } cases[] = {{&selected, true}, {&other, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.black ? "selected" : "not selected");
    const QRect name(c.cell->Left + 2, c.cell->Top + 32, c.cell->Right - c.cell->Left - 4, 14);
    EXPECT_EQ(nktest::InkCount(shot, name, nktest::IsRed), 0);
    EXPECT_GT(nktest::InkCount(shot, name, grey), 10);
    if (c.black) EXPECT_GT(nktest::InkCount(shot, name, black), 10);
    else EXPECT_EQ(nktest::InkCount(shot, name, black), 0);
  }
}

// The month as drawn: a day with a diary shows the written-diary mark, a day without one the empty
// mark; the mark under the pointer stands raised; Sunday's number is red, a weekday's is not.
// NK_SCREENSHOT keeps the picture.
TEST_F(CalendarTest, DaysShowTheirDiaryMarksAndTheHoveredMarkRaised) {
  nk::InstallFontSubstitutions();
  form->DiaryWrite("2024/05/03", "憲法記念日、家でのんびり");
  form->DiaryWrite("2024/05/05", "こどもの日");
  form->DiaryWrite("2024/05/20", "健康診断");
  TDateTime date = ParsedDate("2024/05/05");
  QImage shot;
  TRect written, empty, sunday, tuesday;
  Run(date, [&](TCalendarForm* f) {
    const auto cell = [f](const char* day) {
      int col = 0, row = 0;
      nk::CalendarCellOfDay(ParsedDate(day), col, row);
      return f->CalGrid->CellRect(col, row);
    };
    written = cell("2024/05/03");
    empty = cell("2024/05/06");
    sunday = cell("2024/05/12");
    tuesday = cell("2024/05/07");
    QTest::mouseMove(f->CalGrid->viewport(), nk::DiaryMarkHotRect(written).ToQRect().center());
    shot = f->CalGrid->viewport()->grab().toImage();
    if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) f->grab().save(ShotPath("calendar.png"));
  });
  ASSERT_FALSE(shot.isNull());
  const auto markAt = [](const TRect& r) { return QPoint(r.Right - 21, r.Top + 6); };
  const QImage full = nk::DiaryGlyph(QStringLiteral("Btn_DiaryFull.Bmp")).toImage();
  const QImage none = nk::DiaryGlyph(QStringLiteral("Btn_DiaryEmpty.Bmp")).toImage();
  ASSERT_NE(full, none);
  EXPECT_TRUE(nktest::ShowsPicture(shot, markAt(written), full));
  EXPECT_FALSE(nktest::ShowsPicture(shot, markAt(written), none));
  EXPECT_TRUE(nktest::ShowsPicture(shot, markAt(empty), none));

  // The raised frame: grey along the bottom of the hovered mark only.
  const auto bottomGrey = [&](const TRect& r) {
    const QRect hot = nk::DiaryMarkHotRect(r).ToQRect().adjusted(0, 0, -1, -1);
    return QColor(shot.pixel(hot.center().x(), hot.bottom())) == QColor(128, 128, 128);
  };
  EXPECT_TRUE(bottomGrey(written));
  EXPECT_FALSE(bottomGrey(empty));

  const auto number = [](const TRect& r) { return QRect(r.Left + 2, r.Top + 2, 20, 16); };
  EXPECT_GT(nktest::InkCount(shot, number(sunday), nktest::IsRed), 5);
  EXPECT_EQ(nktest::InkCount(shot, number(tuesday), nktest::IsRed), 0);
  EXPECT_GT(nktest::InkCount(shot, number(tuesday)), 5);
}

}  // namespace
