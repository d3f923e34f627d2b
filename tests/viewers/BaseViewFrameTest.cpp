// The money viewer frame on a small household data set (現金, 普通預金, クレジットカード; 給与,
// 食費 ...): its figures in every display unit chosen in the unit combo, the scroll bar
// and a tree toggle, and screenshots of the day, month and year units with the balance graph.
#include "BaseViewFixture.h"
#include "common/UserInput.h"
#include "common/DateText.h"
#include "common/Steps.h"

#include <QImage>

namespace {

using nktest::ParsedDate;

TEST_F(BaseViewFrameTest, TheUnitComboDrivesTheSixUnitsWithTheirFigures) {
  frame->FrameInit();
  struct Step {
    int unit, colSize;
    const char* first;
  };
  // 2023 to one year past 2024: three fiscal years.
  const Step steps[] = {{1, 31, "2024/01/01"}, {2, 7, "2024/01/07"}, {3, 12, "2024/01/01"},
                        {4, 12, "2023/01/01"}, {5, 6, "2023/01/01"}, {6, 3, "2023/01/01"}};
  std::vector<std::pair<int, TDateTime>> seen;
  std::vector<Currency> salary;
  Run([&] {
    for (int i = 0; i < 6; ++i) {
      if (i > 0) nktest::UserChooseComboItem(frame->DispUnitCombo, i);
      seen.push_back({ColSize, ColDates[0]});
      const int row = CategoryList->IndexOfKey(QStringLiteral("6A000001"));
      salary.push_back(GetCatViewValue(row, ColSize + 1));
    }
  });
  ASSERT_EQ(seen.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(seen[std::size_t(i)].first, steps[i].colSize) << "unit " << steps[i].unit;
    EXPECT_EQ(seen[std::size_t(i)].second, ParsedDate(steps[i].first)) << "unit " << steps[i].unit;
  }
  // The salary of the shown periods: one month, none in the week, 2 months of 2024, all four.
  EXPECT_EQ(salary[0], Currency::FromInt(280000));
  EXPECT_EQ(salary[1], Currency());
  EXPECT_EQ(salary[2], Currency::FromInt(560000));
  EXPECT_EQ(salary[5], Currency::FromInt(4 * 280000));
  EXPECT_EQ(DispUnit, 6);
}

TEST_F(BaseViewFrameTest, MonthViewShowsBalancesAndTheScrollBarMovesTheCategoryRows) {
  frame->resize(1100, 360);
  frame->FrameInit();
  const int cash = AccountList->IndexOfKey(QStringLiteral("1A000001"));
  // Opening 30,000, three months of 3,200 and 1,980 before January: 14,460; January 10 has
  // seen the 5th only.
  EXPECT_EQ(GetAccViewValue(cash, 0), Currency::FromInt(30000 - 2 * (3200 + 1980)));
  EXPECT_EQ(GetAccViewValue(cash, 10), Currency::FromInt(30000 - 2 * (3200 + 1980) - 3200));
  const int before = frame->CatGrid->TopRow();
  Run([&] {
    for (int i = 0; i < 3; ++i) QTest::keyClick(frame->CatBar, Qt::Key_PageDown);
  });
  EXPECT_GT(frame->CatBar->value(), 1);
  EXPECT_GT(frame->CatGrid->TopRow(), before);
  EXPECT_EQ(frame->CatGridS->TopRow(), frame->CatGrid->TopRow());
  // Back to the top: the hidden rows come back.
  Run([&] { QTest::keyClick(frame->CatBar, Qt::Key_Home); });
  EXPECT_EQ(frame->CatBar->value(), frame->CatBar->minimum());
  for (int r = 1; r < frame->CatGrid->RowCount(); ++r) EXPECT_GT(frame->CatGrid->RowHeights(r), 0) << r;
}

// In the day view a day column that the summary columns cut off shows nothing, neither in the
// grids nor in the date heading: no first digits of its balances beside the totals, no part of a
// column without its day.
TEST_F(BaseViewFrameTest, ADayColumnCutOffBeforeTheSummaryColumnsShowsNothing) {
  frame->FrameInit();
  const int vw = ValueColWidth;
  ASSERT_GT(vw, 0);
  // A width that leaves two thirds of a day column before the summary columns.
  int room = 0;
  for (int w = 1000; w < 1000 + 2 * vw; ++w) {
    frame->resize(w, 620);
    Run([] {});
    room = frame->AccGrid->viewport()->width() - NameColWidth;
    if (room % vw >= vw * 3 / 5 && room % vw <= vw * 4 / 5) break;
  }
  ASSERT_GE(room % vw, vw * 3 / 5);
  // Scrolled back to the first day: later days lie beyond the summary columns.
  Run([&] { frame->AccGrid->SetLeftCol(2); });
  ASSERT_LT(room / vw + 2, ColSize);
  const int cut = NameColWidth + room / vw * vw;
  const auto darkIn = [](const QImage& image, int left, int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
  };
  const QImage grid = frame->AccGrid->viewport()->grab().toImage();
  const QImage heading = frame->DatePaintBox->grab().toImage();
  frame->grab().save(QStringLiteral("/tmp/nk_moneyview_cut_day.png"));
  // The whole columns before it show their balances.
  EXPECT_GT(darkIn(grid.copy(0, 0, cut, grid.height()), NameColWidth, 0, grid.height()), 50);
  EXPECT_EQ(darkIn(grid, cut, 0, grid.height()), 0);
  EXPECT_EQ(darkIn(heading, cut - NameColWidth, 0, heading.height()), 0);
}

TEST_F(BaseViewFrameTest, ClosingAFolderHidesItsRowsAndKeepsTheSelectionOnTheFolder) {
  frame->FrameInit();
  const int food = GridRowOf("7A000001", true);
  const int folder = GridRowOf("7F000001", true);
  ASSERT_GT(food, folder);
  frame->SelectCell = {frame->CatGrid, 3, food};
  const int rows = frame->CatGrid->RowCount();
  frame->SBtnChange(true, folder, CategoryList->IndexOfKey(QStringLiteral("7F000001")));
  EXPECT_EQ(frame->CatGrid->RowCount(), rows - 2);
  EXPECT_EQ(GridRowOf("7A000001", true), -1);
  EXPECT_EQ(frame->SelectCell.Row, folder);
  frame->SBtnChange(true, folder, CategoryList->IndexOfKey(QStringLiteral("7F000001")));
  EXPECT_EQ(frame->CatGrid->RowCount(), rows);
}

TEST_F(BaseViewFrameTest, NextButtonStepsThePeriodOnceTheColumnsEnd) {
  frame->resize(1600, 500);
  frame->FrameInit();
  DispUnit = 2;
  frame->DispUnitChange();
  const TDateTime first = ColDates[0];
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton); });
  EXPECT_EQ(ColDates[0], first + 7);
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton); });
  EXPECT_EQ(ColDates[0], first);
}

// Month starts of the periods fixture (a model written apart from the program) by start day.
std::map<int, std::vector<TDateTime>> FrameMonthStarts() {
  std::map<int, std::vector<TDateTime>> s;
  QFile f(nktest::FixturePath(QStringLiteral("periods/month_starts.txt")));
  if (!f.open(QIODevice::ReadOnly)) return s;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList l = in.readLine().trimmed().split(u' ');
    if (l.size() == 2) s[l[0].toInt()].push_back(ParseDate(l[1]));
  }
  return s;
}

TEST_F(BaseViewFrameTest, ColumnDatesAreConsecutiveFiscalMonthsForEveryStartDay) {
  const auto starts = FrameMonthStarts();
  ASSERT_EQ(starts.size(), 31u);
  const auto next = [](const std::vector<TDateTime>& s, TDateTime d, int months) {
    const auto it = std::find(s.begin(), s.end(), d);
    if (it == s.end() || it + months >= s.end()) return TDateTime(-1);
    return *(it + months);
  };
  for (int day = 1; day <= 31; ++day)
    for (int firstMonth : {1, 2, 4}) {
      StartDayOfMonth = day;
      StartMonthOfYear = firstMonth;
      const std::vector<TDateTime>& s = starts.at(day);
      for (int unit = 1; unit <= 6; ++unit) {
        DispUnit = unit;
        ViewDate = ParsedDate("2024/02/15");
        frame->DateChange();
        const std::string where = "day " + std::to_string(day) + " from month " + std::to_string(firstMonth) +
                                  " unit " + std::to_string(unit);
        if (unit == duWeekly) {
          EXPECT_EQ(ColDates[7] - ColDates[0], 7) << where;
          continue;
        }
        if (unit == duMonthly) {
          EXPECT_EQ(next(s, ColDates[0], 1), ColDates[std::size_t(ColSize)]) << where;
          EXPECT_LE(ColDates[0], ViewDate) << where;
          EXPECT_GT(ColDates[std::size_t(ColSize)], ViewDate) << where;
          continue;
        }
        const int step = unit == duYearly ? 1 : unit == duQuarter ? 3 : unit == duHalfYear ? 6 : 12;
        for (int k = 0; k < std::min(ColSize, 12); ++k)
          EXPECT_EQ(next(s, ColDates[std::size_t(k)], step), ColDates[std::size_t(k) + 1]) << where << " column " << k;
        if (unit == duYearly) {
          EXPECT_LE(ColDates[0], ViewDate) << where;
          EXPECT_GT(ColDates[12], ViewDate) << where;
        }
      }
    }
}

TEST_F(BaseViewFrameTest, GraphPositionsAndTipsUseTheColumnMonths) {
  StartDayOfMonth = 31;
  StartMonthOfYear = 1;
  frame->AccGraphMode = true;
  frame->AccGraphIndex = 0;
  frame->FrameInit();
  DispUnit = 4;
  frame->DispUnitChange();
  frame->AccGrid->SetLeftCol(2);
  const int w = ValueColWidth;
  // Quarter columns: the first column's months at its left, second and third thirds.
  EXPECT_EQ(frame->GraphPosToDate(0), ColDates[0]);
  EXPECT_EQ(frame->GraphPosToDate(w / 3 + 1), FiscalMonthAfter(ColDates[0], 1));
  EXPECT_EQ(frame->GraphPosToDate(w + 1), ColDates[1]);
  // The tip of a day in a month that starts on the 30th counts that month, not the one before.
  const TDateTime april30 = FiscalMonthAfter(ColDates[0], 4);
  EXPECT_TRUE(frame->GraphTipText(april30).startsWith(QStringLiteral("%1月").arg(QString::fromLatin1(
      nk::FormatDateTime(u"m", april30).toLatin1()))));
  EXPECT_EQ(FiscalMonthsBetween(ColDates[0], april30) + 1, 5);
}

// The account pane shows whole rows at every size the tool bar offers (60 % to 180 %), as the
// stored height leaves it and after the border to the categories was dragged.
TEST_F(BaseViewFrameTest, TheAccountPaneShowsWholeRowsAtEverySize) {
  const int stored = AccGridHeight;
  frame->FrameInit();
  // The fixed rows (title and heading) and the rows from the top row that the pane shows whole;
  // true when they fill it to the pixel or all of them are shown.
  const auto wholeRows = [&] {
    TDrawGrid* g = frame->AccGrid;
    const int h = g->ClientHeight();
    int y = 0;
    for (int r = 0; r < g->FixedRows(); ++r) y += g->RowHeights(r);
    int r = std::max(g->TopRow(), g->FixedRows());
    while (r < g->RowCount() && y + g->RowHeights(r) <= h) y += g->RowHeights(r++);
    return y == h || r == g->RowCount();
  };
  for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 18}) {
    SCOPED_TRACE("font size " + std::to_string(size));
    FontSize = size;
    AccGridHeight = 136;
    CalcGridMetrics();
    frame->FrameReshow();
    EXPECT_TRUE(wholeRows()) << "pane " << frame->AccGrid->height() << " pixels";
    EXPECT_EQ(frame->CatGrid->y(), frame->AccGrid->height());
    // The border dragged down by a row and a half.
    TDrawGrid* cat = frame->CatGrid;
    const QPoint from(cat->width() / 2, cat->RowHeights(0) / 2);
    const QPoint to = from + QPoint(0, RowHeight * 3 / 2);
    Run([&] {
      nktest::UserPress(cat->viewport(), from);
      QMouseEvent move(QEvent::MouseMove, QPointF(to), cat->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(cat->viewport(), &move);
      nktest::UserRelease(cat->viewport(), to);
    });
    EXPECT_TRUE(wholeRows()) << "dragged: pane " << frame->AccGrid->height() << " pixels";
    if (const QString shots = qEnvironmentVariable("NK_SCREENSHOT"); !shots.isEmpty())
      frame->grab().save(shots + QStringLiteral("/moneyview_account_pane_font%1.png").arg(size));
    EXPECT_EQ(frame->CatGrid->y(), frame->AccGrid->height());
  }
  FontSize = 10;
  AccGridHeight = stored;
  CalcGridMetrics();
}

TEST_F(BaseViewFrameTest, Screenshots) {
  frame->AccGraphMode = true;
  frame->AccGraphIndex = 0;
  frame->FrameInit();
  Run([] {});
  frame->grab().save(QStringLiteral("/tmp/i36/moneyview-day.png"));
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 2); });
  frame->grab().save(QStringLiteral("/tmp/i36/moneyview-month.png"));
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 5); });
  frame->grab().save(QStringLiteral("/tmp/i36/moneyview-year.png"));
  EXPECT_GT(AccGraphCarryMax(Currency::FromInt(1)), Currency());
}

}  // namespace
