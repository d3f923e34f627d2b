// The gallery: every window, dialog and pop-up of the program rendered off screen with a
// household's data and with a large generated data set, for a reader to look at. Not a test: it
// asserts nothing about the pictures (scripts/gallery.sh runs it; the steps are GoogleTest cases
// only to reuse the main-window fixtures).
//
//   NK_GALLERY_DIR   folder of the pictures (default /tmp/gallery); index.txt lists them with
//                    their class, size and caption, faults.txt the texts that do not fit and the
//                    windows that reach past the screen, messages.txt the message boxes met.
//   NK_GALLERY_FONT  the font size item chosen in the views (10, the default, to 18).
//   NK_GALLERY_BIG   a data-set file (nkbench_gen) for the large set's views; none: not shown.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "controls/CompoEsCal.h"

#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/PassWord.h"
#include "store/PassWordForm.h"
#include "tests/gallery/GalleryFixture.h"
#include "viewers/Diary.h"

namespace nktest {
namespace {

TEST_F(Gallery, NoDataSet) {
  MakeWindow();
  Prepare();
  SetColorScheme(1, 0);  // the scheme the program's start-up sets before any data set opens
  Take(QStringLiteral("nodata_main_window"));
  WalkMenus(kNone, QStringLiteral("nodata"));
}

TEST_F(Gallery, Household) {
  OpenHousehold();
  Prepare();
  TakeMoneyViewer(QStringLiteral("household"));
  TakeBudgetViewer(QStringLiteral("household"));
  TakeStatus(QStringLiteral("household"));
  TakeRegisters(QStringLiteral("household"), QStringLiteral("財布"));
  Enter(kInv);
  if (InView(kInv)) Take(QStringLiteral("household_investment_analysis"));
  Leave();
  for (View v : {kBase, kBud, kInfo, kInv, kCellRegister}) {
    Leave();
    Enter(v);
    if (!InView(v)) continue;
    WalkMenus(v, QStringLiteral("household_%1").arg(QString::fromLatin1(kViewNames[v]).replace(u' ', u'_')));
  }
}

// The password windows: setting one, changing it, and the question when the data set is opened.
TEST_F(Gallery, Password) {
  OpenHousehold();
  Prepare();
  int shown = 0;
  nk::SetPassWordFormResponder([&](TPassWordForm& f) {
    f.show();
    QApplication::processEvents();
    shots_->Take(&f, QStringLiteral("password_%1").arg(++shown));
    f.PassWordEdit->setText(QStringLiteral("kakeibo26"));
    f.hide();
    return mrOk;
  });
  ScopedMessageResponder answers(mrOk);
  Choose("FileMenu", {"PassWordMenu"});
  Choose("FileMenu", {"PassWordMenu"});
  const QString stored = IniReadString(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("PassWord"), QString());
  CheckPassWord(ProgramTitle, stored, 640, 450);
  for (const QString& t : answers.Texts()) Note(QStringLiteral("messages.txt"), QStringLiteral("password: ") + t);
}

// The windows of their own: the calculator with a sum typed, the diary of a day with an entry.
TEST_F(Gallery, WindowsOfTheirOwn) {
  OpenHousehold();
  Prepare();
  catcher_->Pause(true);
  const auto shown = [](const char* cls) -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits(cls)) return w;
    return nullptr;
  };
  Choose("ViewerMenu", {"CalcuratorMenu"});
  if (QTest::qWaitFor([&] { return shown("TCalcForm") != nullptr; }, 3000)) {
    QWidget* calc = shown("TCalcForm");
    shots_->Take(calc, QStringLiteral("household_calculator"));
    for (QChar c : QStringLiteral("12800*1.1="))
      UserKey(calc, c == u'*' ? Qt::Key_Asterisk : c == u'.' ? Qt::Key_Period : c == u'=' ? Qt::Key_Equal : Qt::Key_0 + c.digitValue());
    QTest::qWait(50);
    shots_->Take(calc, QStringLiteral("household_calculator_with_a_sum"));
    calc->close();
  }
  for (const auto& [day, name] : {std::pair{Day(0, 8), QStringLiteral("household_diary_with_an_entry")},
                                  std::pair{Day(0, 9), QStringLiteral("household_diary_empty")}}) {
    ExecuteDiary(form.get(), ParseDate(day));
    if (QTest::qWaitFor([&] { return shown("TDiaryForm") != nullptr; }, 3000)) {
      QWidget* diary = shown("TDiaryForm");
      shots_->Take(diary, name);
      diary->close();
      QTest::qWait(50);
    }
  }
  catcher_->Pause(false);
}

// The date fields' pop-up calendars at the ends of their range and at the first month the
// program holds, as a field opens them: the day calendar (its step buttons greyed at 1900年1月 and
// 2099年12月) and the month calendar (its year buttons greyed in 1900 and 2099), at the run's font.
TEST_F(Gallery, PopUpCalendarsAtTheirEnds) {
  OpenHousehold();
  Prepare();
  catcher_->Pause(true);
  QLineEdit field;
  const auto take = [&](auto* cal, const QString& text, const QString& format, const QString& name) {
    field.setText(text);
    // Taken once it is shown and painted, then closed with Esc; closed unchosen if it never shows.
    QTimer shot;
    shot.setInterval(20);
    QObject::connect(&shot, &QTimer::timeout, [&, cal, name] {
      if (cal->Form() == nullptr || !cal->Form()->isVisible()) return;
      shot.stop();
      QApplication::processEvents();
      shots_->Take(cal->Form(), name);
      QTest::keyClick(cal->Form(), Qt::Key_Escape);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [cal] {
      if (cal->Form()) cal->Form()->Finish(false);
    });
    shot.start();
    guard.start(5000);
    cal->ExecuteFor(nullptr, &field, format, [](QObject*, TDateTime) {});
  };
  TCalEs day;
  for (const auto& [text, name] : {std::pair{QStringLiteral("1900/01/01"), QStringLiteral("popup_day_calendar_1900_01")},
                                   std::pair{QStringLiteral("1980/01/01"), QStringLiteral("popup_day_calendar_1980_01")},
                                   std::pair{QStringLiteral("2099/12/31"), QStringLiteral("popup_day_calendar_2099_12")}})
    take(&day, text, QStringLiteral("yyyy/mm/dd"), name);
  TMCalEs month;
  for (const auto& [text, name] : {std::pair{QStringLiteral("1900/01"), QStringLiteral("popup_month_calendar_1900")},
                                   std::pair{QStringLiteral("1980/01"), QStringLiteral("popup_month_calendar_1980")},
                                   std::pair{QStringLiteral("2099/12"), QStringLiteral("popup_month_calendar_2099")}})
    take(&month, text, QStringLiteral("yyyy/mm"), name);
  catcher_->Pause(false);
}

// Today's status in a month whose one expense holds nearly all of the total (a flat's down
// payment beside the month's food and bills, each thinner than a pixel of the pie).
TEST_F(Gallery, StatusOfOneLargeExpense) {
  OpenHousehold();
  Prepare();
  Store(Day(0, 5), bank_, expense_[1], -48000000, QStringLiteral("0000000"), QStringLiteral("マンション購入（頭金・諸費用）"));
  DataForm->ViewerMake(false);
  nk::MainFormServices().FrameReshow();
  TakeStatus(QStringLiteral("household_one_large_expense"));
}

// The views over a large generated data set, shown by year.
TEST_F(Gallery, LargeSet) {
  const QString big = qEnvironmentVariable("NK_GALLERY_BIG");
  if (big.isEmpty() || !QFileInfo::exists(big)) GTEST_SKIP() << "NK_GALLERY_BIG names no data set";
  const QString file = UserPath + QStringLiteral("Data/large.bts");
  QFile::remove(file);
  ASSERT_TRUE(QFile::copy(big, file));
  MakeWindow();
  OpenInWindow(file);
  Prepare();
  Choose("ViewerMenu", {"DispUnitMenu", "DispUnit5Menu"});
  TakeMoneyViewer(QStringLiteral("large"));
  TakeBudgetViewer(QStringLiteral("large"));
  TakeStatus(QStringLiteral("large"));
  TakeRegisters(QStringLiteral("large"), QStringLiteral("現金"));
}

}  // namespace
}  // namespace nktest

