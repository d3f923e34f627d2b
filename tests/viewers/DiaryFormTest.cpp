// The diary window: one window per day, where further windows open, the first window's size,
// mirroring between two windows of one day, saving on a day change and on close, and a save
// that fails keeping the window open.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

#include "DiaryFixture.h"
#include "common/DateText.h"
#include "common/Pixels.h"
#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/CompoEsCal.h"
#include "controls/EditEs.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/FuncsDate.h"

namespace {

using nktest::DiaryWindowTest;
using nktest::ParsedDate;

TEST(DiaryBounds, FirstWindowAndKeepingItReachable) {
  const QRect wa(0, 0, 1920, 1040);
  EXPECT_EQ(nk::FirstDiaryBounds(wa, 0, 0), QRect(480, 346, 960, 520));
  EXPECT_EQ(nk::FirstDiaryBounds(wa, 600, 400), QRect(660, 426, 600, 400));
  EXPECT_EQ(nk::FirstDiaryBounds(QRect(0, 0, 800, 600), -1, 0).width(), 520);  // at least 520 wide
  struct Case {
    QRect in, out;
  };
  for (const Case& c : std::vector<Case>{{{100, 100, 500, 300}, {100, 100, 500, 300}},
                                         {{-450, 100, 500, 300}, {-380, 100, 500, 300}},
                                         {{1850, 100, 500, 300}, {1800, 100, 500, 300}},
                                         {{100, -290, 500, 300}, {100, -220, 500, 300}},
                                         {{100, 1000, 500, 300}, {100, 960, 500, 300}}})
    EXPECT_EQ(nk::ReachableDiaryBounds(c.in, wa), c.out);
}

TEST_F(DiaryWindowTest, OpenDayIsRaisedAndFurtherWindowsStepDownRight) {
  InLoop([&] {
    ExecuteDiary(nullptr, ParsedDate("2024/05/05"));
    ExecuteDiary(nullptr, ParsedDate("2024/05/06"));
    ExecuteDiary(nullptr, ParsedDate("2024/05/05"));
  });
  const QList<TDiaryForm*> windows = TDiaryForm::Windows();
  ASSERT_EQ(windows.size(), 2);
  const QRect a = windows[0]->geometry(), b = windows[1]->geometry();
  EXPECT_EQ(b.topLeft() - a.topLeft(), QPoint(40, 32));
  EXPECT_EQ(b.size(), a.size());
  EXPECT_EQ(windows[0]->DateEdit->text(), "2024/05/05");
  EXPECT_TRUE(windows[0]->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Seven days opened one after another: each window stands 40 right and 32 down of the one
// before, though the later ones reach past the work area; only a window that would leave less
// than 120 x 80 pixels on the work area is moved back to keep that much there.
TEST_F(DiaryWindowTest, FurtherWindowsCascadeUntilTheyWouldLeaveTheWorkArea) {
  const QRect wa = QGuiApplication::primaryScreen()->availableGeometry();
  for (int day = 1; day <= 7; ++day)
    InLoop([&] { ExecuteDiary(nullptr, nk::EncodeDate(2024, 5, day)); });
  const QList<TDiaryForm*> windows = TDiaryForm::Windows();
  ASSERT_EQ(windows.size(), 7);
  for (int i = 1; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(windows[i]->geometry().topLeft() - windows[i - 1]->geometry().topLeft(), QPoint(40, 32));
    EXPECT_EQ(windows[i]->size(), windows[0]->size());
  }
  ASSERT_GT(windows[6]->geometry().bottom(), wa.bottom());  // the cascade went past the area's foot

  // The right-most window near the area's lower right corner: the next one keeps 120 x 80 on it.
  InLoop([&] { windows[6]->move(wa.right() + 1 - 130, wa.bottom() + 1 - 90); });
  InLoop([&] { ExecuteDiary(nullptr, nk::EncodeDate(2024, 5, 8)); });
  ASSERT_EQ(TDiaryForm::Windows().size(), 8);
  EXPECT_EQ(TDiaryForm::Windows().last()->geometry().topLeft(), QPoint(wa.right() + 1 - 120, wa.bottom() + 1 - 80));
}

TEST_F(DiaryWindowTest, StoredSizeIsUsedAndClosingStoresIt) {
  {
    nk::MemIniFile ini(UserPath + "Nokaru6.ini");
    ini.WriteString("FORM", "DiaryBounds", "5,5,600,400");
    ASSERT_TRUE(ini.UpdateFile());
  }
  InLoop([&] { ExecuteDiary(nullptr, ParsedDate("2024/05/05")); });
  ASSERT_EQ(TDiaryForm::Windows().size(), 1);
  TDiaryForm* w = TDiaryForm::Windows().first();
  EXPECT_EQ(w->size(), QSize(600, 400));
  InLoop([&] {
    w->resize(640, 420);
    QTest::keyClick(w->DiaryMemo, Qt::Key_Escape);
  });
  EXPECT_TRUE(TDiaryForm::Windows().isEmpty());
  nk::MemIniFile ini(UserPath + "Nokaru6.ini");
  EXPECT_TRUE(ini.ReadString("FORM", "DiaryBounds", "").endsWith(",640,420"));
  EXPECT_EQ(ini.ReadString("FORM", "DiaryState", ""), "Normal");
}

// On an X server with a window manager: the diary opened and closed five times keeps the size it
// stored, also one as large as the work area (brought once within it with its frame); a diary
// shown maximised and restored comes back at its size.
TEST_F(DiaryWindowTest, OnTheXServerTheStoredSizeStaysOpenAfterOpen) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("DiaryWindowTest.OnTheXServerTheStoredSizeStaysOpenAfterOpen"));
    return;
  }
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    QString bounds;
    const char* state;
  } cases[] = {{QStringLiteral("5,5,600,400"), "Normal"},
               {QStringLiteral("0,0,%1,%2").arg(work.width()).arg(work.height()), "Normal"},
               {QStringLiteral("5,5,600,400"), "Max"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bounds.toStdString() << " " << c.state);
    {
      nk::MemIniFile ini(UserPath + "Nokaru6.ini");
      ini.WriteString("FORM", "DiaryBounds", c.bounds);
      ASSERT_TRUE(ini.UpdateFile());
    }
    QString first;
    for (int round = 0; round < 5; ++round) {
      {
        nk::MemIniFile ini(UserPath + "Nokaru6.ini");
        ini.WriteString("FORM", "DiaryState", QString::fromLatin1(c.state));  // a restored one closes normal
        ASSERT_TRUE(ini.UpdateFile());
      }
      InLoop([&] { ExecuteDiary(nullptr, ParsedDate("2024/05/05")); });
      ASSERT_EQ(TDiaryForm::Windows().size(), 1);
      TDiaryForm* w = TDiaryForm::Windows().first();
      ASSERT_TRUE(QTest::qWaitFor([&] { return w->frameGeometry() != w->geometry() && (QByteArray(c.state) != "Max" || w->isMaximized()); },
                                  nktest::kWindowWaitMs));
      if (QByteArray(c.state) == "Max") {
        w->setWindowState(Qt::WindowNoState);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized() && w->size() == QSize(600, 400); }, nktest::kWindowWaitMs))
            << w->width() << "x" << w->height();
      }
      nktest::XDoTool({QStringLiteral("getwindowgeometry"), QString::number(w->winId())});
      // Esc is the window's shortcut, which only an active window takes: the window manager's
      // activation may come after the window is framed.
      ASSERT_TRUE(nktest::WaitForActiveOnServer(w));
      InLoop([&] { QTest::keyClick(w->DiaryMemo, Qt::Key_Escape); });
      // The window goes once the event loop has deleted it: on a busy machine after this returns.
      ASSERT_TRUE(QTest::qWaitFor([] { return TDiaryForm::Windows().isEmpty(); }, nktest::kWindowWaitMs));
      nk::MemIniFile ini(UserPath + "Nokaru6.ini");
      const QStringList stored = ini.ReadString("FORM", "DiaryBounds", "").split(u',');
      const QString size = stored.value(2) + u'x' + stored.value(3);
      if (round == 0) first = size;
      else EXPECT_EQ(size.toStdString(), first.toStdString()) << round;
      if (round == 0 && c.bounds.startsWith(QStringLiteral("5,5"))) EXPECT_EQ(size, QStringLiteral("600x400"));
    }
  }
}

TEST_F(DiaryWindowTest, TypingInOneWindowOfADayShowsInTheOther) {
  form->DiaryWrite("2024/05/05", "朝は晴れ");
  InLoop([&] { ExecuteDiary(nullptr, ParsedDate("2024/05/05")); });
  TDiaryForm* first = TDiaryForm::Windows().first();
  // A second window of the same day: the first is moved to another day, the second opened, the
  // first brought back.
  InLoop([&] {
    first->DiaryMemo->moveCursor(QTextCursor::End);
    ExecuteDiary(nullptr, ParsedDate("2024/05/06"));
  });
  TDiaryForm* second = TDiaryForm::Windows().last();
  InLoop([&] { second->ChangeDay(ParsedDate("2024/05/05")); });
  ASSERT_EQ(second->DiaryMemo->toPlainText(), "朝は晴れ");
  InLoop([&] {
    first->activateWindow();
    first->DiaryMemo->setFocus();
    first->DiaryMemo->moveCursor(QTextCursor::End);
    QTest::keyClick(first->DiaryMemo, Qt::Key_Return);
    QTest::keyClicks(first->DiaryMemo, "walk");
  });
  EXPECT_EQ(second->DiaryMemo->toPlainText(), "朝は晴れ\nwalk");
  InLoop([&] { QTest::keyClick(first->DiaryMemo, Qt::Key_Backspace); });
  EXPECT_EQ(second->DiaryMemo->toPlainText(), "朝は晴れ\nwal");
}

// The day label: the date with its weekday, then at once the day's rokuyo name, also after a
// move to the next day.
TEST_F(DiaryWindowTest, TheDayLabelJoinsTheRokuyoNameToTheDate) {
  InLoop([&] { ExecuteDiary(nullptr, ParsedDate("2026/12/07")); });
  TDiaryForm* w = TDiaryForm::Windows().first();
  EXPECT_EQ(w->DateLabel->text(), "2026/12/07(月)友引");
  InLoop([&] { QTest::mouseClick(w->NextDayBtn, Qt::LeftButton); });
  EXPECT_EQ(w->DateLabel->text(), "2026/12/08(火)先負");
  if (const QString shots = qEnvironmentVariable("NK_SCREENSHOT"); !shots.isEmpty()) w->grab().save(shots + "/diary_day_label.png");
}

TEST_F(DiaryWindowTest, DayChangesSaveOnlyWhatChanged) {
  form->DiaryWrite("2024/05/05", "こどもの日");
  form->DiaryWrite("2024/05/20", "次の日記");
  DataChanged = false;
  InLoop([&] { ExecuteDiary(nullptr, ParsedDate("2024/05/05")); });
  TDiaryForm* w = TDiaryForm::Windows().first();
  EXPECT_EQ(w->DiaryMemo->toPlainText(), "こどもの日");
  EXPECT_EQ(w->DateLabel->text().left(13), "2024/05/05(日)");
  EXPECT_EQ(w->HolidayLabel->text(), "こどもの日");

  // Next day without an edit: nothing written, DataChanged as it was.
  InLoop([&] { QTest::mouseClick(w->NextDayBtn, Qt::LeftButton); });
  EXPECT_EQ(w->DateEdit->text(), "2024/05/06");
  EXPECT_FALSE(DataChanged);
  EXPECT_EQ(w->DiaryMemo->toPlainText(), "");

  // Typed text with trailing blank lines, then the next diary day: saved without them.
  InLoop([&] {
    TypeText(w->DiaryMemo, "振替休日");
    QTest::keyClick(w->DiaryMemo, Qt::Key_Return);
    QTest::keyClicks(w->DiaryMemo, "  ");
    QTest::keyClick(w->DiaryMemo, Qt::Key_Return);
    QTest::mouseClick(w->NextDiaryBtn, Qt::LeftButton);
  });
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(Lines("2024/05/06"), QStringList({"振替休日"}));
  EXPECT_EQ(w->DateEdit->text(), "2024/05/20");

  // A typed date; then the whole text removed: the day is deleted.
  InLoop([&] {
    w->DateEdit->setFocus();
    w->DateEdit->selectAll();
    QTest::keyClicks(w->DateEdit, "2024/05/06");
    QTest::keyClick(w->DateEdit, Qt::Key_Tab);
  });
  EXPECT_EQ(w->DiaryMemo->toPlainText(), "振替休日");
  InLoop([&] {
    w->DiaryMemo->setFocus();
    w->DiaryMemo->selectAll();
    QTest::keyClick(w->DiaryMemo, Qt::Key_Delete);
    QTest::mouseClick(w->PrevDiaryBtn, Qt::LeftButton);
  });
  EXPECT_EQ(w->DateEdit->text(), "2024/05/05");
  EXPECT_TRUE(Lines("2024/05/06").isEmpty());
}

TEST_F(DiaryWindowTest, FailedSaveKeepsTheWindowAndItsText) {
  nktest::ScopedMessageResponder answers;
  InLoop([&] { ExecuteDiary(nullptr, ParsedDate("2024/05/05")); });
  TDiaryForm* w = TDiaryForm::Windows().first();
  InLoop([&] { QTest::keyClicks(w->DiaryMemo, "lost?"); });
  nk::DiaryWriteStepHook = [](const char* step) {
    if (QByteArray(step) == "Post") throw std::runtime_error("disk full");
  };
  bool closedAll = true;
  InLoop([&] {
    QTest::mouseClick(w->NextDayBtn, Qt::LeftButton);
    closedAll = nk::CloseDiaryWindows();
  });
  EXPECT_FALSE(closedAll);
  ASSERT_EQ(TDiaryForm::Windows().size(), 1);
  EXPECT_EQ(w->DateEdit->text(), "2024/05/05");
  EXPECT_EQ(w->DiaryMemo->toPlainText(), "lost?");
  EXPECT_EQ(answers.Texts().size(), 2);
  EXPECT_TRUE(answers.Texts().value(0).contains("disk full"));
  nk::DiaryWriteStepHook = nullptr;
  InLoop([&] { closedAll = nk::CloseDiaryWindows(); });
  EXPECT_TRUE(closedAll);
  EXPECT_TRUE(TDiaryForm::Windows().isEmpty());
  EXPECT_EQ(Lines("2024/05/05"), QStringList({"lost?"}));
}

TEST_F(DiaryWindowTest, WordWrapAndFontSizeAreDataSetSettings) {
  InLoop([&] {
    ExecuteDiary(nullptr, ParsedDate("2024/05/05"));
    ExecuteDiary(nullptr, ParsedDate("2024/05/06"));
  });
  TDiaryForm* a = TDiaryForm::Windows().first();
  TDiaryForm* b = TDiaryForm::Windows().last();
  // The memo of an empty day shows both scroll bars without word wrap, the vertical one only
  // with it.
  EXPECT_TRUE(b->DiaryMemo->verticalScrollBar()->isVisible());
  EXPECT_TRUE(b->DiaryMemo->horizontalScrollBar()->isVisible());
  InLoop([&] { QTest::mouseClick(a->WordWrapCheckBox, Qt::LeftButton); });
  EXPECT_TRUE(b->WordWrapCheckBox->isChecked());
  EXPECT_EQ(b->DiaryMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_TRUE(b->DiaryMemo->verticalScrollBar()->isVisible());
  EXPECT_FALSE(b->DiaryMemo->horizontalScrollBar()->isVisible());
  EXPECT_EQ(IniReadInteger(nk::WorkSettingsFile(), "SYSTEM", "DiaryWordWrap", 0), 1);
  EXPECT_TRUE(DataChanged);
}

// The window as drawn: the day's lines stand in the memo one under the other, the blank line as
// a gap, none cut at the right edge. NK_SCREENSHOT keeps the picture.
TEST_F(DiaryWindowTest, MemoShowsTheDaysLinesWhole) {
  nk::InstallFontSubstitutions();
  form->DiaryWrite("2024/05/05", "こどもの日。\r\n\r\n朝から晴れて、家族で公園へ出かけた。\r\n昼は弁当、夜は柏餅。");
  InLoop([&] { ExecuteDiary(nullptr, ParsedDate("2024/05/05")); });
  TDiaryForm* w = TDiaryForm::Windows().first();
  w->resize(640, 300);
  const QImage shot = w->grab().toImage();
  if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) shot.save(ShotPath("diary.png"));

  QWidget* page = w->DiaryMemo->viewport();
  const QRect area(page->mapTo(w, QPoint(0, 0)), page->size());
  const auto bands = nktest::InkBands(shot, area);
  ASSERT_EQ(bands.size(), 3u);  // three written lines; the empty one draws nothing
  const int lineStep = bands[2].first - bands[1].first;
  EXPECT_GT(lineStep, 8);
  EXPECT_GE(bands[1].first - bands[0].first, 2 * lineStep - 1);  // the blank line keeps its place
  EXPECT_LT(nktest::InkRight(shot, area), area.right() - 4);      // the longest line is not cut
  EXPECT_EQ(w->DateEdit->text(), QStringLiteral("2024/05/05"));
}

}  // namespace

namespace nktest {
namespace {

// The day buttons stop at the first and the last day held, greyed there, and a typed day outside
// them is refused with the date message: no window shows, and no text is stored for, such a day.
TEST_F(DiaryWindowTest, TheDayButtonsAndTheDateFieldKeepToTheDaysHeld) {
  struct Case {
    const char* name;
    const char* day;      // the window's day
    bool next;            // the button pressed
    const char* typed;    // then typed into the date field
    const char* refusal;  // the message
  };
  const Case cases[] = {
      {"last day", "2099/12/31", true, "2100/01/01", "2100年以降の日付は登録できません。"},
      {"first day", "1980/01/01", false, "1979/12/31", "1980年より前の日付は登録できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder answers;
    InLoop([&] { ExecuteDiary(nullptr, ParsedDate(c.day)); });
    ASSERT_EQ(TDiaryForm::Windows().size(), 1);
    TDiaryForm* w = TDiaryForm::Windows().first();
    QToolButton* button = c.next ? w->NextDayBtn : w->PrevDayBtn;
    QToolButton* back = c.next ? w->PrevDayBtn : w->NextDayBtn;
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(back->isEnabled());
    w->grab().save(ShotPath(QStringLiteral("diary_%1.png").arg(QString::fromLatin1(c.day).remove(u'/'))));
    InLoop([&] {
      TypeText(w->DiaryMemo, u"年の境"_qs);
      UserClick(button);
    });
    EXPECT_EQ(w->DateEdit->text(), QString::fromLatin1(c.day));
    InLoop([&] {
      w->DateEdit->setFocus();
      w->DateEdit->selectAll();
      TypeText(w->DateEdit, QString::fromLatin1(c.typed));
      UserKey(w->DateEdit, Qt::Key_Tab);
    });
    EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(c.refusal)});
    EXPECT_EQ(w->DateEdit->text(), QString::fromLatin1(c.day));
    EXPECT_EQ(w->DiaryMemo->toPlainText(), u"年の境"_qs);
    // Stepping back in, the day's text is stored; none for the day outside.
    InLoop([&] { UserClick(back); });
    EXPECT_EQ(Lines(QString::fromLatin1(c.day)), QStringList{u"年の境"_qs});
    EXPECT_TRUE(Lines(QString::fromLatin1(c.typed)).isEmpty());
    EXPECT_TRUE(button->isEnabled());
    // No window opens for a day outside.
    InLoop([&] { ExecuteDiary(nullptr, ParsedDate(c.typed)); });
    EXPECT_EQ(TDiaryForm::Windows().size(), 1);
    for (TDiaryForm* d : TDiaryForm::Windows()) delete d;
  }
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// Dates typed into the diary's date field and left with Enter or Tab: a day held opens that day
// (the text typed before stored with its own day); a day before 1980 or from 2100 on (also
// 9999/12/31) is refused in the program's words; a day no calendar has, or none, brings back the
// day shown, as an emptied field does. Each time the window stays on its day with the text typed,
// and no text is stored for another day.
TEST_F(DiaryWindowTest, EveryDateTypedIsOpenedOrRefusedInTheProgramsWords) {
  struct Case {
    const char* typed;
    bool opens;           // the typed day opens
    const char* refusal;  // the message, if any
  };
  const Case cases[] = {
      {"2026/02/30", false, ""},
      {"", false, ""},
      {"1979/12/31", false, "1980年より前の日付は登録できません。"},
      {"2100/01/01", false, "2100年以降の日付は登録できません。"},
      {"9999/12/31", false, "2100年以降の日付は登録できません。"},
      {"1980/01/01", true, ""},
      {"2099/12/31", true, ""},
  };
  int n = 0;
  for (const Case& c : cases)
    for (int leave : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
      SCOPED_TRACE(std::string(c.typed) + (leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
      ScopedMessageResponder answers;
      const QString day = QStringLiteral("2026/03/%1").arg(++n, 2, 10, QChar(u'0'));
      InLoop([&] { ExecuteDiary(nullptr, ParsedDate(day.toLatin1().constData())); });
      ASSERT_EQ(TDiaryForm::Windows().size(), 1);
      TDiaryForm* w = TDiaryForm::Windows().first();
      const QString text = QStringLiteral("日記%1").arg(n);
      InLoop([&] {
        TypeText(w->DiaryMemo, text);
        w->DateEdit->setFocus();
        w->DateEdit->selectAll();
        UserKey(w->DateEdit, Qt::Key_Delete);
        TypeText(w->DateEdit, QString::fromLatin1(c.typed));
        UserKey(w->DateEdit, leave);
      });
      if (!c.opens) {
        EXPECT_EQ(answers.Texts(), *c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList());
        EXPECT_EQ(w->DateEdit->text(), day);
        EXPECT_EQ(w->DiaryMemo->toPlainText(), text);
        InLoop([&] { UserClick(w->NextDayBtn); });
      } else {
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
        EXPECT_EQ(w->DateEdit->text(), QString::fromLatin1(c.typed));
      }
      EXPECT_EQ(Lines(day), QStringList{text});
      if (*c.typed && !c.opens) EXPECT_TRUE(Lines(QString::fromLatin1(c.typed)).isEmpty());
      for (TDiaryForm* d : TDiaryForm::Windows()) delete d;
    }
}

// A day picked from the calendar of the date button loads as a typed one does, also while the
// memo has the focus (the button takes none): the memo's text stays with its own day, and a
// picked day outside the days held is refused with the date message.
TEST_F(DiaryWindowTest, ADayPickedFromTheCalendarButtonLoadsOrIsRefused) {
  TCalEs calendar;
  TCalEs* const saved = CalendarPopup;
  CalendarPopup = &calendar;
  struct Case {
    const char* name;
    int key;              // moves the calendar's day one way
    const char* shown;    // the window's day afterwards
    const char* refusal;  // the message, none when the day loads
  };
  const Case cases[] = {
      {"a day held", Qt::Key_Right, "1980/01/03", nullptr},
      {"the day before the first", Qt::Key_Left, "1980/01/02", "1980年より前の日付は登録できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder answers;
    InLoop([&] { ExecuteDiary(nullptr, ParsedDate("1980/01/02")); });
    ASSERT_EQ(TDiaryForm::Windows().size(), 1);
    TDiaryForm* w = TDiaryForm::Windows().first();
    InLoop([&] {
      w->DiaryMemo->setFocus();
      TypeText(w->DiaryMemo, u"二日の話"_qs);
    });
    RunSteps(w, {
                    [&] { UserClick(w->DateBtn); },
                    [&] {
                      ASSERT_NE(qobject_cast<nk::DayCalForm*>(OpenPopup()), nullptr);
                      UserKey(OpenPopup(), c.key);
                      if (c.key == Qt::Key_Left) UserKey(OpenPopup(), c.key);  // 1980/01/01, then 1979/12/31
                      UserKey(OpenPopup(), Qt::Key_Return);
                    },
                });
    EXPECT_EQ(w->DateEdit->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(answers.Texts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList{});
    EXPECT_TRUE(Lines(u"1979/12/31"_qs).isEmpty());
    if (!c.refusal) EXPECT_EQ(Lines(u"1980/01/02"_qs), QStringList{u"二日の話"_qs});
    for (TDiaryForm* d : TDiaryForm::Windows()) delete d;
  }
  CalendarPopup = saved;
}

}  // namespace
}  // namespace nktest
