// The money viewer at the ends of the days the program holds: the next button walks forward to
// the view holding 2099/12/31 and stops there greyed, the previous button back to the one
// holding 1980/01/01 (the data set's first day here), for every unit and width, never moving the
// other way; and the date header's diary buttons open no day outside them.
#include <QMenu>

#include <cctype>

#include "BaseViewFixture.h"
#include "PaintsLeftOut.h"
#include "YearMonthSettings.h"
#include "common/UserInput.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/GridSlide.h"

namespace {

using nktest::ParsedDate;

// A unit of the viewer's columns and where its walks to the ends start.
struct EndsUnit {
  const char* name;
  int unit;           // 1 days of a month, 2 days of a week, 3 months, 4 quarters, 5 halves, 6 years
  const char* late;   // a date a few presses before the end
  const char* early;  // a date a few presses after the start
};
const EndsUnit kEndsUnits[] = {
    {"day columns", 1, "2099/11/10", "1980/02/10"},   {"week columns", 2, "2099/12/10", "1980/01/20"},
    {"month columns", 3, "2098/06/01", "1981/06/01"}, {"quarter columns", 4, "2099/06/01", "1980/06/01"},
    {"half-year columns", 5, "2099/06/01", "1980/06/01"}, {"year columns", 6, "2099/06/01", "1980/06/01"},
};

class BaseViewRangeEndsTest : public BaseViewFrameTest {
 protected:
  // The columns change at once: these tests walk many of them.
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    nk::GridSlides().On = false;
  }
  void TearDown() override {
    nk::GridSlides() = {};
    SystemStartDate = ParsedDate("2023/04/01");
    StartMonthOfYear = 1;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    nk::ResetBaseViewCalls();
    BaseViewFrameTest::TearDown();
  }
  // The frame in Unit at Width, showing the periods of Date, the data running from 1980/01/01
  // to 2099/12/31.
  void ShowAt(int Unit, int Width, const char* Date) {
    SystemStartDate = ParsedDate("1980/01/01");
    nk::ViewerServices().LastDataDate = [] { return ParsedDate("2099/12/31"); };
    frame->resize(Width, 500);
    frame->FrameInit();
    ViewDate = ParsedDate(Date);
    DispUnit = Unit;
    frame->DispUnitChange();
  }
  // The first day of the left-most period column shown.
  TDateTime FirstShown() const { return ColDates[std::size_t(frame->AccGrid->LeftCol() - 2)]; }
  void Press(QToolButton* button) {
    Run([&] { nktest::UserClick(button); });
  }
  void WalkToBothEnds(const EndsUnit& u, int width);
};

// With the settings in force, in U at Width: the next button walks forward until the view holds
// 2099/12/31 and stops there greyed, never showing a view of 2100 alone; the previous button
// walks back until the view holds 1980/01/01, never showing a view of 1979 alone.
void BaseViewRangeEndsTest::WalkToBothEnds(const EndsUnit& u, int width) {
  const TDateTime lastDay = ParsedDate("2099/12/31"), firstDay = ParsedDate("1980/01/01");
  // The period column (grid column) holding Day, or 0 when the columns do not reach it.
  const auto gridColHolding = [](TDateTime Day) {
    for (int k = 0; k < ColSize; ++k)
      if (ColDates[std::size_t(k)] <= Day && Day < ColDates[std::size_t(k + 1)]) return k + 2;
    return 0;
  };
  // The period columns the window shows whole.
  const auto shownCols = [&] { return frame->LeftColMax > 2 ? ColSize + 2 - frame->LeftColMax : ColSize; };
  ShowAt(u.unit, width, u.late);
  // The long units show every year from the first: start a few columns before the last.
  if (u.unit >= 4) {
    frame->AccGrid->SetLeftCol(std::max(2, frame->LeftColMax - 6));
    frame->CatGrid->SetLeftCol(frame->AccGrid->LeftCol());
    frame->UpdateDateButtons();
  }
  int presses = 0;
  for (; frame->NextDateBtn->isEnabled() && presses < 80; ++presses) {
    const TDateTime before = FirstShown();
    Press(frame->NextDateBtn);
    ASSERT_GT(FirstShown(), before) << "press " << presses + 1 << " from " << nk::DateToText(before).toStdString();
    ASSERT_LE(FirstShown(), lastDay) << "press " << presses + 1;
    ASSERT_LT(ViewDate, lastDay + 1) << "press " << presses + 1;
  }
  EXPECT_GT(presses, 0);
  EXPECT_FALSE(frame->NextDateBtn->isEnabled());
  // The view holds 2099/12/31 as its last whole column (or from the first column, when
  // the window shows more than the year's columns), and another press changes nothing.
  const int holding = gridColHolding(lastDay);
  ASSERT_GT(holding, 0);
  const int left = frame->AccGrid->LeftCol();
  EXPECT_EQ(left, std::clamp(holding - shownCols() + 1, 2, std::max(2, frame->LeftColMax)))
      << "left column shows " << nk::DateToText(FirstShown()).toStdString();
  EXPECT_LE(left, holding);
  const TDateTime end = FirstShown();
  Press(frame->NextDateBtn);
  EXPECT_EQ(FirstShown(), end);
  EXPECT_FALSE(frame->NextDateBtn->isEnabled());

  ShowAt(u.unit, width, u.early);
  presses = 0;
  for (; frame->PrevDateBtn->isEnabled() && presses < 80; ++presses) {
    const TDateTime before = FirstShown();
    Press(frame->PrevDateBtn);
    ASSERT_LT(FirstShown(), before) << "press " << presses + 1 << " from " << nk::DateToText(before).toStdString();
  }
  EXPECT_FALSE(frame->PrevDateBtn->isEnabled());
  EXPECT_LE(ColDates[0], SystemStartDate);
  // The view's left column holds 1980/01/01 (the first column, when it begins on it).
  const int first = gridColHolding(firstDay);
  ASSERT_GT(first, 0);
  EXPECT_EQ(frame->AccGrid->LeftCol(), std::min(first, std::max(2, frame->LeftColMax)))
      << "left column shows " << nk::DateToText(FirstShown()).toStdString();
  const TDateTime start = FirstShown();
  Press(frame->PrevDateBtn);
  EXPECT_EQ(FirstShown(), start);
}

// Every unit and width, years from January, April and October, months from the 1st and 25th.
TEST_F(BaseViewRangeEndsTest, NextStopsAtThePeriodHoldingTheLastDayAndPreviousAtTheFirst) {
  for (const EndsUnit& u : kEndsUnits)
    for (int width : {420, 1100, 1600})
      for (int startMonth : {1, 4, 10})
        for (int startDay : {1, 25}) {
          SCOPED_TRACE(std::string(u.name) + ", " + std::to_string(width) + " pixels, years from month " +
                       std::to_string(startMonth) + ", months from day " + std::to_string(startDay));
          StartMonthOfYear = startMonth;
          StartDayOfMonth = startDay;
          WalkToBothEnds(u, width);
        }
}

// Every setting of the year and month the start form offers, narrow or wide, one unit of
// columns a test (so the units run side by side). The buttons are pressed with the mouse as
// above, but the frame is not painted: painting took most of a walk's time and decides nothing
// the buttons do, and the test above walks every unit painted.
class BaseViewEveryYearAndMonthSetting : public BaseViewRangeEndsTest,
                                         public ::testing::WithParamInterface<EndsUnit> {};

TEST_P(BaseViewEveryYearAndMonthSetting, StopsAtTheEnds) {
  const EndsUnit& u = GetParam();
  const nktest::PaintsLeftOut unpainted;
  for (const nktest::YearMonthSetting& set : nktest::YearMonthSettings()) {
    StartMonthOfYear = set.startMonth;
    StartDayOfMonth = set.startDay;
    MonthOfStartDay = set.namedNext ? QStringLiteral("Next") : QStringLiteral("Current");
    const int width = (set.startMonth + set.startDay) % 2 ? 420 : 1600;
    SCOPED_TRACE(std::string(u.name) + ", " + std::to_string(width) + " pixels, " + set.Name());
    WalkToBothEnds(u, width);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Units, BaseViewEveryYearAndMonthSetting, ::testing::ValuesIn(kEndsUnits),
                         [](const ::testing::TestParamInfo<EndsUnit>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// The menu of the next button: at the last period its items are greyed, and 翌年 with the
// columns still sliding moves nothing backwards.
TEST_F(BaseViewRangeEndsTest, TheNextMenuMovesNoFurtherThanTheLastPeriod) {
  ShowAt(3, 700, "2099/03/01");
  ASSERT_LT(frame->AccGrid->LeftCol(), frame->LeftColMax);
  const TDateTime first = ColDates[0];
  const auto chooseNextYear = [&]() -> bool {
    Run([&] {
      nktest::UserClick(frame->NextDateBtn, QPoint(4, 4), Qt::RightButton);
    });
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* nextYear = menu ? menu->actions().value(3) : nullptr;
    if (nextYear == nullptr) {
      ADD_FAILURE() << "the next button's menu did not open";
      return false;
    }
    EXPECT_EQ(nextYear->text(), u"翌年"_qs);
    if (!nextYear->isEnabled()) {
      Run([&] { nktest::UserKey(menu, Qt::Key_Escape); });
      return false;
    }
    Run([&] { nktest::UserClick(menu, menu->actionGeometry(nextYear).center()); });
    return true;
  };
  EXPECT_FALSE(chooseNextYear());  // nothing after 2099: the item is greyed
  EXPECT_EQ(ColDates[0], first);
  ShowAt(3, 700, "2098/03/01");
  EXPECT_TRUE(chooseNextYear());
  EXPECT_EQ(ColDates[0], first);  // 2099
}

// In the week unit the header shows the days round 1980/01/01 and 2099/12/31; only the days
// held have a diary button.
TEST_F(BaseViewRangeEndsTest, TheHeadersDiaryButtonsOpenOnlyDaysHeld) {
  QList<TDateTime> opened;
  nk::BaseViewServices().OpenDiary = [&](TDateTime day) { opened << day; };
  for (const char* date : {"2099/12/31", "1980/01/01"}) {
    SCOPED_TRACE(date);
    opened.clear();
    ShowAt(2, 1600, date);
    ASSERT_EQ(frame->AccGrid->LeftCol(), 2);
    ASSERT_EQ(ColSize, 7);
    if (const QString shots = qEnvironmentVariable("NK_SCREENSHOT"); !shots.isEmpty())
      frame->grab().save(shots + QStringLiteral("/moneyview_week_%1.png").arg(QString::fromLatin1(date).remove(u'/')));
    for (int i = 0; i < 7; ++i) {
      const QPoint button(ValueColWidth * (i + 1) - 14, 16);
      Run([&] { nktest::UserClick(frame->DatePaintBox, button); });
    }
    QStringList days;
    for (TDateTime d : opened) days << nk::DateToText(d);
    QStringList held;
    for (int i = 0; i < 7; ++i)
      if (ColDates[std::size_t(i)] >= ParsedDate("1980/01/01") && ColDates[std::size_t(i)] < ParsedDate("2100/01/01")) held << nk::DateToText(ColDates[std::size_t(i)]);
    EXPECT_EQ(days, held);
    EXPECT_LT(held.size(), 7);
  }
}

}  // namespace
