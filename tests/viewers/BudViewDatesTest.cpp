// The budget viewer's period buttons as a user drives them: the right-click menus ("前月",
// "前年" / "翌月", "翌年"), picked with the keys, and a click with Ctrl held; the date a change of
// the unit keeps.
#include <QMenu>

#include <optional>

#include "BudViewFixture.h"
#include "PaintsLeftOut.h"
#include "YearMonthSettings.h"
#include "common/Steps.h"
#include "platform/DateTime.h"

namespace {

class BudViewDatesTest : public BudViewFrameTest {
 protected:
  // Right-clicks Button, reads which items the menu enables, picks the Downs-th item with Enter.
  QList<bool> PickFromMenu(QWidget* button, int downs) {
    QList<bool> enabled;
    Run([&] {
      QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
      ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions()) enabled << a->isEnabled();
      for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
      (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
    });
    return enabled;
  }
  // The left column at which the last whole period group shown holds 2099/12/31.
  int LeftHoldingTheLastDay() const {
    const int group = std::max(frame->FColSizeS, 1), max = std::max(frame->LeftColMax, 2);
    const int shown = frame->FColSize - (max - 2) / group;
    int k = 0;
    while (k < frame->FColSize && !(D("2099/12/31") < frame->DateL[std::size_t(k + 1)])) ++k;
    return std::clamp(2 + (k + 1 - shown) * group, 2, max);
  }
};

TEST_F(BudViewDatesTest, YearViewMenusMoveByMonthOrFiscalYear) {
  nk::GridSlides().On = false;
  Open(duYearly);
  ASSERT_EQ(frame->DateL[0], D("2024/04/01"));
  // "翌年": the next fiscal year (data ends 2024/12/31, so the button can reach it).
  EXPECT_EQ(PickFromMenu(frame->NextDateBtn, 2), (QList<bool>{true, true}));
  EXPECT_EQ(frame->DateL[0], D("2025/04/01"));
  // The mode menu of the title panel did not come up with it.
  EXPECT_EQ(BudActMode, 5);
  // Ctrl+click on the previous button: back a whole fiscal year.
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
  // "前月" acts as the button: one month to the left within the year.
  const int left = frame->BudGrid->LeftCol();
  ASSERT_GT(left, 2);
  EXPECT_EQ(PickFromMenu(frame->PrevDateBtn, 1), (QList<bool>{true, true}));
  EXPECT_EQ(frame->BudGrid->LeftCol(), left - frame->FColSizeS);
  EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
  // "前年" to the first fiscal year, and once more goes nowhere.
  PickFromMenu(frame->PrevDateBtn, 2);
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
  PickFromMenu(frame->PrevDateBtn, 2);
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
}

// In the year view "翌年" (and Ctrl with the next button) moves a whole fiscal year whenever the
// button can be used, also past the year after the data's last line, to plan budgets ahead; a
// disabled button opens no menu.
TEST_F(BudViewDatesTest, TheNextYearItemGoesAheadWhileTheButtonIsEnabled) {
  nk::GridSlides().On = false;
  ViewDate = D("2025/08/15");  // the data end in 2024/12: the fiscal year 2025 is the last one reached
  Open(duYearly);
  ASSERT_EQ(frame->DateL[0], D("2025/04/01"));
  ASSERT_LT(frame->BudGrid->LeftCol(), frame->LeftColMax);
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_EQ(frame->DateL[0], D("2026/04/01"));
  PickFromMenu(frame->NextDateBtn, 2);
  EXPECT_EQ(frame->DateL[0], D("2027/04/01"));
  // To the right end of that year: the button has nothing more to do and opens no menu.
  int clicks = 0;
  Run([&] {
    while (frame->NextDateBtn->isEnabled() && clicks < 20) {
      QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, {}, QPoint(5, 5));
      ++clicks;
    }
  });
  ASSERT_FALSE(frame->NextDateBtn->isEnabled());
  EXPECT_EQ(frame->DateL[0], D("2027/04/01"));
  Run([&] {
    QTest::mouseClick(frame->NextDateBtn, Qt::RightButton, {}, QPoint(5, 5));
    (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 300);
  });
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  EXPECT_EQ(frame->DateL[0], D("2027/04/01"));
}

// A period button shows one arrow while it scrolls the columns and two where it moves to
// another fiscal year.
TEST_F(BudViewDatesTest, ButtonsShowTwoArrowsWhereTheyChangeTheYear) {
  nk::GridSlides().On = false;
  Open(duYearly);
  const auto dark = [](QWidget* b) {
    const QImage image = b->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
  };
  ASSERT_GT(frame->BudGrid->LeftCol(), 2);
  ASSERT_LT(frame->BudGrid->LeftCol(), frame->LeftColMax);
  const int prevScroll = dark(frame->PrevDateBtn), nextScroll = dark(frame->NextDateBtn);
  EXPECT_GT(prevScroll, 0);
  for (QWidget* b : {static_cast<QWidget*>(frame->PrevDateBtn), static_cast<QWidget*>(frame->NextDateBtn)}) {
    const bool next = b == frame->NextDateBtn;
    int clicks = 0;
    Run([&] {
      while ((next ? frame->BudGrid->LeftCol() < frame->LeftColMax : frame->BudGrid->LeftCol() > 2) && clicks < 20) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        ++clicks;
      }
    });
    SCOPED_TRACE(next ? "next" : "previous");
    EXPECT_EQ(frame->DateL[0], D("2024/04/01"));  // still the same year: only scrolled
    EXPECT_GT(dark(b) * 2, (next ? nextScroll : prevScroll) * 3);
  }
  Shot("period_buttons");
}

TEST_F(BudViewDatesTest, OtherUnitsTakeOnlyTheYearItemAsTheButton) {
  nk::GridSlides().On = false;
  Open(duQuarter);
  const int left = frame->BudGrid->LeftCol();
  ASSERT_LT(left, frame->LeftColMax);
  // "翌月" is disabled; the first Down lands on "翌年", which scrolls one group as the button.
  EXPECT_EQ(PickFromMenu(frame->NextDateBtn, 1), (QList<bool>{false, true}));
  EXPECT_GT(frame->BudGrid->LeftCol(), left);
  const int scrolled = frame->BudGrid->LeftCol();
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_LT(frame->BudGrid->LeftCol(), scrolled);
}

// Another unit moves the date to today only from a selected name cell: with no cell selected the
// date the user moved to stays (the year shown holds today in both cases).
TEST_F(BudViewDatesTest, AnotherUnitTakesTodayOnlyFromANameCell) {
  nk::GridSlides().On = false;
  const TDateTime today = nk::Today();
  nk::ViewerServices().LastDataDate = [today] { return today; };
  // Another day of today's fiscal year.
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(today, y, m, d);
  const TDateTime yearStart = nk::EncodeDate(m >= StartMonthOfYear ? y : y - 1, StartMonthOfYear, 1);
  const TDateTime moved = today > yearStart ? yearStart : today + 1;
  ViewDate = moved;
  Open(duYearly);
  ASSERT_TRUE(frame->DateL[0] <= today && today < frame->DateL[std::size_t(frame->FColSize)]);
  ASSERT_EQ(frame->SelectCell.Grid(), nullptr);
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 1); });
  EXPECT_EQ(frame->DispUnit, duQuarter);
  EXPECT_EQ(ViewDate, moved);
  // From a name cell the unit change goes to today.
  const int food = RowOf("7A000001");
  ASSERT_GT(food, 0);
  Run([&] { nktest::UserClick(frame->BudGrid->viewport(), Cell(frame->BudGrid, 0, food)); });
  ASSERT_EQ(frame->SelectCell.Grid(), frame->BudGrid);
  ASSERT_TRUE(frame->DateL[0] <= today && today < frame->DateL[std::size_t(frame->FColSize)]);
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 0); });
  EXPECT_EQ(frame->DispUnit, duYearly);
  EXPECT_EQ(ViewDate, today);
}

}  // namespace

namespace {

// The year view stops at the fiscal year that holds 2099/12, whichever way the user moves: the
// next button at the right end, "翌年", Ctrl with the next button and Ctrl+Right; the months of
// that year from 2100/01 on (no line may carry them) open no register on a double click.
TEST_F(BudViewDatesTest, TheYearViewStopsAtTheYearThatHolds2099December) {
  nk::GridSlides().On = false;
  nk::ViewerServices().LastDataDate = [] { return D("2099/12/31"); };
  ViewDate = D("2098/08/15");
  Open(duYearly);
  PickFromMenu(frame->NextDateBtn, 2);
  ASSERT_EQ(frame->DateL[0], D("2099/04/01"));
  const auto stays = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(frame->DateL[0], D("2099/04/01"));
    EXPECT_LT(ViewDate, D("2100/01/01"));
  };
  PickFromMenu(frame->NextDateBtn, 2);
  stays("翌年");
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  stays("Ctrl with the next button");
  TGridEs* g = frame->BudGrid;
  const int pay = RowOf("6A000001");
  const int first = g->LeftCol();
  ASSERT_LT(frame->DateL[std::size_t(frame->GetColIndex(first) - 1)], D("2100/01/01"));
  Run([&] {
    nktest::UserClick(g->viewport(), Cell(g, first, pay));
    nktest::UserKey(g, Qt::Key_Right, Qt::ControlModifier);
  });
  ASSERT_EQ(frame->SelectCell.Col(), first);
  stays("Ctrl+Right");
  int clicks = 0;
  Run([&] {
    while (frame->NextDateBtn->isEnabled() && clicks++ < 20) QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, {}, QPoint(5, 5));
  });
  EXPECT_FALSE(frame->NextDateBtn->isEnabled());
  stays("the next button");
  // The view stops where it holds 2099/12 as its last month: the months of 2100 that fill out
  // the fiscal year are never scrolled to on their own.
  EXPECT_EQ(g->LeftCol(), LeftHoldingTheLastDay());
  EXPECT_LT(g->LeftCol(), frame->LeftColMax);
  // Shown all the same (a window wide enough shows them), they open no register.
  g->SetLeftCol(frame->LeftColMax);
  const int late = g->LeftCol();  // a month of 2100 (the fiscal year ends in 2100/03)
  ASSERT_GE(frame->DateL[std::size_t(frame->GetColIndex(late) - 1)], D("2100/01/01"));
  Run([&] { QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, Cell(g, late, pay)); });
  EXPECT_EQ(frame->SelectCell.Col(), first);
  EXPECT_TRUE(log.filter(QStringLiteral("register")).isEmpty()) << log.join(u'\n').toStdString();
}

}  // namespace

namespace {

// The long units hold every fiscal year from the data set's first up to the one holding
// 2099/12/31, as the money viewer does: with years from April and data from 1980/01/01 that is
// fiscal 1979 to 2099; the next button greys on the view whose last whole period holds
// 2099/12/31, never showing the periods of 2100 alone.
TEST_F(BudViewDatesTest, TheLongUnitsReachThePeriodHoldingTheLastDayHeld) {
  nk::GridSlides().On = false;
  SystemStartDate = D("1980/01/01");
  nk::ViewerServices().LastDataDate = [] { return D("2099/12/31"); };
  ViewDate = D("2099/06/01");
  struct Case {
    const char* name;
    int unit;
    const char* lastStart;  // the period holding 2099/12/31
  };
  const Case cases[] = {
      {"quarters", duQuarter, "2099/10/01"},
      {"half-years", duHalfYear, "2099/10/01"},
      {"years", duAllYear, "2099/04/01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.unit);
    TGridEs* g = frame->BudGrid;
    g->SetLeftCol(std::max(frame->LeftColMax - 2 * frame->FColSizeS, 2));
    int clicks = 0;
    Run([&] {
      while (frame->NextDateBtn->isEnabled() && clicks++ < 20) QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, {}, QPoint(5, 5));
    });
    EXPECT_FALSE(frame->NextDateBtn->isEnabled());
    EXPECT_EQ(g->LeftCol(), LeftHoldingTheLastDay());
    bool shown = false;
    for (int col = g->LeftCol(); col < g->ColCount(); col += frame->FColSizeS)
      shown = shown || frame->DateL[std::size_t(frame->GetColIndex(col) - 1)] == D(c.lastStart);
    EXPECT_TRUE(shown) << "last column from " << nk::DateToText(frame->DateL[std::size_t(frame->FColSize - 1)]).toStdString();
  }
}

}  // namespace

namespace {

// Going back, the year view stops where its first whole period holds 1980/01/01 (data from that
// day, years from April): the months of 1979 that fill out the fiscal year are never scrolled to.
TEST_F(BudViewDatesTest, TheYearViewStopsGoingBackAtTheMonthHolding1980January) {
  nk::GridSlides().On = false;
  SystemStartDate = D("1980/01/01");
  ViewDate = D("1981/06/01");
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  int clicks = 0;
  Run([&] {
    while (frame->PrevDateBtn->isEnabled() && clicks++ < 40) QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton, {}, QPoint(5, 5));
  });
  EXPECT_FALSE(frame->PrevDateBtn->isEnabled());
  ASSERT_EQ(frame->DateL[0], D("1979/04/01"));
  const int group = std::max(frame->FColSizeS, 1);
  EXPECT_EQ(g->LeftCol(), std::min(2 + 9 * group, std::max(frame->LeftColMax, 2)));
  EXPECT_EQ(frame->DateL[std::size_t(frame->GetColIndex(g->LeftCol()) - 1)] <= D("1980/01/01"), true);
}

}  // namespace

namespace {

// A unit of the budget viewer's columns and where its walks to the ends start.
struct BudEndsUnit {
  const char* name;
  int unit;
  const char* late;
  const char* early;
};
const BudEndsUnit kBudEndsUnits[] = {{"months", duYearly, "2098/06/01", "1981/06/01"},
                                     {"quarters", duQuarter, "2099/06/01", "1980/06/01"},
                                     {"halfyears", duHalfYear, "2099/06/01", "1980/06/01"},
                                     {"years", duAllYear, "2099/06/01", "1980/06/01"}};

// One unit a test, so the units run side by side.
class BudViewEveryYearAndMonthSetting : public BudViewDatesTest, public ::testing::WithParamInterface<BudEndsUnit> {};

// Every setting of the year and month the start form offers, narrow or wide: the next button walks to the view whose last whole period holds 2099/12/31
// and greys there, never on a view of 2100 alone; the previous button walks back to the view
// whose first period holds 1980/01/01, never a view of 1979 alone. The buttons are pressed with
// the mouse; the frame is painted through the first setting's walks only: painting took most of
// a walk's time and decides nothing the buttons do.
TEST_P(BudViewEveryYearAndMonthSetting, StopsAtTheEnds) {
  const BudEndsUnit& u = GetParam();
  nk::GridSlides().On = false;
  SystemStartDate = D("1980/01/01");
  nk::ViewerServices().LastDataDate = [] { return D("2099/12/31"); };
  const TDateTime lastDay = D("2099/12/31"), firstDay = D("1980/01/01");
  // The index of the period holding Day, or -1.
  const auto periodHolding = [&](TDateTime Day) {
    for (int k = 0; k < frame->FColSize; ++k)
      if (frame->DateL[std::size_t(k)] <= Day && Day < frame->DateL[std::size_t(k + 1)]) return k;
    return -1;
  };
  TGridEs* g = frame->BudGrid;
  const auto firstShown = [&] { return frame->DateL[std::size_t(frame->GetColIndex(g->LeftCol()) - 1)]; };
  const auto press = [&](QWidget* button) { Run([&] { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }); };
  const std::vector<nktest::YearMonthSetting> settings = nktest::YearMonthSettings();
  std::optional<nktest::PaintsLeftOut> unpainted;
  for (const nktest::YearMonthSetting& set : settings) {
    if (&set != &settings.front() && !unpainted) unpainted.emplace();
    StartMonthOfYear = set.startMonth;
    StartDayOfMonth = set.startDay;
    MonthOfStartDay = set.namedNext ? QStringLiteral("Next") : QStringLiteral("Current");
    const int width = (set.startMonth + set.startDay) % 2 ? 420 : 1600;
    {
      SCOPED_TRACE(std::string(u.name) + ", " + std::to_string(width) + " pixels, " + set.Name());
      frame->resize(width, 520);
      ViewDate = D(u.late);
      Open(u.unit);
      if (u.unit != duYearly) g->SetLeftCol(std::max(frame->LeftColMax - 4 * std::max(frame->FColSizeS, 1), 2));
      int presses = 0;
      for (; frame->NextDateBtn->isEnabled() && presses < 40; ++presses) {
        const TDateTime before = firstShown();
        press(frame->NextDateBtn);
        ASSERT_GT(firstShown(), before) << "press " << presses + 1;
        ASSERT_LE(firstShown(), lastDay) << "press " << presses + 1;
        ASSERT_LT(ViewDate, lastDay + 1) << "press " << presses + 1;
      }
      EXPECT_FALSE(frame->NextDateBtn->isEnabled());
      ASSERT_GE(periodHolding(lastDay), 0);
      EXPECT_EQ(g->LeftCol(), LeftHoldingTheLastDay()) << "left column shows " << nk::DateToText(firstShown()).toStdString();
      const TDateTime end = firstShown();
      press(frame->NextDateBtn);
      EXPECT_EQ(firstShown(), end);

      ViewDate = D(u.early);
      Open(u.unit);
      g->SetLeftCol(std::min(2 + 4 * std::max(frame->FColSizeS, 1), std::max(frame->LeftColMax, 2)));
      presses = 0;
      for (; frame->PrevDateBtn->isEnabled() && presses < 40; ++presses) {
        const TDateTime before = firstShown();
        press(frame->PrevDateBtn);
        ASSERT_LT(firstShown(), before) << "press " << presses + 1;
      }
      EXPECT_FALSE(frame->PrevDateBtn->isEnabled());
      const int first = periodHolding(firstDay);
      ASSERT_GE(first, 0);
      const int group = std::max(frame->FColSizeS, 1);
      EXPECT_EQ(g->LeftCol(), std::min(2 + first * group, std::max(frame->LeftColMax, 2)))
          << "left column shows " << nk::DateToText(firstShown()).toStdString();
      if (HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Units, BudViewEveryYearAndMonthSetting, ::testing::ValuesIn(kBudEndsUnits),
                         [](const ::testing::TestParamInfo<BudEndsUnit>& info) { return std::string(info.param.name); });

}  // namespace
