// The budget viewer as a user works it: open on a year of months, switch modes through the
// title row's pop-up menu and units through the combo, select cells with the mouse, open the
// register with a second click, the pop-up list with a right click, collapse the summary
// columns and leave with Esc. Screenshots of modes 1 and 5 in the year and quarter units go to
// /tmp/budview_*.png.
#include "BudViewFixture.h"

#include <stdexcept>

#include "common/DrawnTexts.h"
#include "common/Steps.h"
#include "platform/SumStops.h"
#include "store/ViewerPictures.h"
#include "viewers/BudViewRules.h"

namespace {

TEST_F(BudViewFrameTest, OpensOnMonthsWithTheModesColumns) {
  Open(duYearly);
  EXPECT_EQ(frame->BudGrid->ColCount(), 12 * 3 + 2);
  EXPECT_EQ(frame->BudGridS->ColCount(), 3);
  EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
  EXPECT_EQ(frame->DateL[12], D("2025/04/01"));
  EXPECT_GE(fills, 1);
  // The tree: no transfer, cash-flow or new-row lines, the root renamed.
  EXPECT_EQ(frame->GetRowData(1).section(u'\t', 1, 1), QStringLiteral("予算データ"));
  EXPECT_EQ(RowOf("6N900000"), -1);
  EXPECT_EQ(RowOf("9S600001"), -1);
  EXPECT_EQ(RowOf("MS911000"), -1);
  EXPECT_GT(RowOf("9A600001"), 0);
  Shot("year_mode5");
}

// The period grid takes all the room left of the summary columns at every window width: the
// period right of the last whole one shows as far as it fits (no empty band before the summary
// columns), its title above it, and the next button stands just right of the titles. Collapsed
// summary columns leave their room to the periods the same way.
TEST_F(BudViewFrameTest, PeriodGridFillsTheRoomLeftOfTheSummaryAtEveryWidth) {
  Open(duYearly);
  const int bar = nk::kBudBarWidth;
  const struct {
    int width;
    bool collapsed;
  } cases[] = {{1100, false}, {951, false}, {820, false}, {1100, true}, {700, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.collapsed ? " collapsed" : ""));
    if (c.collapsed != (frame->GridSOpened == 1))
      Run([&] { nktest::UserClick(frame->OpenBtn); });
    ASSERT_EQ(frame->GridSOpened == 1, c.collapsed);
    frame->resize(c.width, 520);
    Run([] {});
    ASSERT_EQ(frame->width(), c.width);
    const int group = nk::BudGroupWidth(BudActMode);
    const int s = c.collapsed ? nk::kBudCollapsedWidth : group;
    TGridEs* g = frame->BudGrid;
    EXPECT_EQ(g->geometry(), QRect(0, 0, c.width - s - bar, frame->GridPanel->height()));
    EXPECT_EQ(frame->BudGridS->geometry(), QRect(c.width - s - bar, 0, s, frame->GridPanel->height()));
    EXPECT_EQ(frame->BudGridS->ColCount(), c.collapsed ? 1 : 3);
    EXPECT_EQ(frame->DatePaintBox->geometry(),
              QRect(NameColWidth, 0, c.width - s - NameColWidth - bar + 1, frame->TitlePanel->height()));
    EXPECT_EQ(frame->NextDateBtn->x(), c.width - s - bar + 4);
    EXPECT_GE(frame->OpenBtn->x(), frame->NextDateBtn->geometry().right() + 1);
    // The whole groups that fit, then the next period's columns up to the grid's edge.
    const int fit = (c.width - NameColWidth - s - bar) / group;
    EXPECT_EQ(frame->LeftColMax, (12 - fit) * 3 + 2);
    const int left = g->LeftCol();
    ASSERT_EQ((left - 2) % 3, 0);
    ASSERT_LT(left + fit * 3, g->ColCount());
    EXPECT_EQ(g->CellRect(left, 1).Left, NameColWidth);
    const int next = left + fit * 3;  // first column of the period that is cut
    EXPECT_EQ(g->CellRect(next, 1).Left, NameColWidth + fit * group);
    EXPECT_LT(g->CellRect(next, 1).Left, g->ClientWidth());
    int shown = next;
    while (shown + 1 < g->ColCount() && g->CellRect(shown + 1, 1).Right > 0) ++shown;  // drawn columns
    EXPECT_GE(g->CellRect(shown, 1).Right, g->ClientWidth());
    // The column the grid's edge cuts shows nothing: only the first digits of its amounts would.
    if (g->CellRect(shown, 1).Left < g->ClientWidth() && g->CellRect(shown, 1).Right > g->ClientWidth()) {
      const auto darkFrom = [](const QImage& image, int left) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
          for (int x = std::max(left, 0); x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 128;
        return dark;
      };
      EXPECT_EQ(darkFrom(g->viewport()->grab().toImage(), g->CellRect(shown, 1).Left), 0);
      EXPECT_EQ(darkFrom(frame->DatePaintBox->grab().toImage(), g->CellRect(shown, 1).Left - NameColWidth), 0);
      // Nor does the title colour reach over it, above the grid or in its title row.
      const auto titleFrom = [](const QImage& image, int left, int bottom) {
        const QRgb title = nk::ToQColor(SchemeColors.SchemeColor1).rgb();
        int n = 0;
        for (int y = 0; y < std::min(bottom, image.height()); ++y)
          for (int x = std::max(left, 0); x < image.width(); ++x) n += image.pixel(x, y) == title;
        return n;
      };
      const int cutLeft = g->CellRect(shown, 1).Left;
      EXPECT_EQ(titleFrom(frame->DatePaintBox->grab().toImage(), cutLeft - NameColWidth, frame->DatePaintBox->height()), 0);
      EXPECT_EQ(titleFrom(g->viewport()->grab().toImage(), cutLeft, g->CellRect(shown, 0).Bottom), 0);
      EXPECT_GT(titleFrom(frame->DatePaintBox->grab().toImage(), 0, frame->DatePaintBox->height()), 0);
    }
  }
  Shot("year_mode5_700_collapsed");
}

// While another view is shown the hidden budget viewer is not laid out: with no data set open
// the last date it would ask for does not exist. Back in the budget viewer it follows the size.
TEST_F(BudViewFrameTest, AHiddenViewerIsNotLaidOut) {
  Open(duYearly);
  int asked = 0;
  nk::ViewerServices().LastDataDate = [&asked]() -> TDateTime {
    ++asked;
    throw std::runtime_error("no data set");
  };
  ViewType = vtBase;
  const QRect grid = frame->BudGrid->geometry();
  EXPECT_NO_THROW({
    frame->resize(900, 500);
    Run([] {});
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(frame->BudGrid->geometry(), grid);
  nk::ViewerServices().LastDataDate = [&asked] {
    ++asked;
    return D("2024/12/31");
  };
  ViewType = vtBud;
  frame->resize(950, 500);
  Run([] {});
  EXPECT_GT(asked, 0);
  EXPECT_EQ(frame->BudGrid->width(), 950 - nk::BudGroupWidth(BudActMode) - nk::kBudBarWidth);
}

// Both grids take the grid font size in the same pixels as the grid metrics and the money
// viewer (sizes whose pixels are not whole, 11 and 14 points, round as everywhere else).
TEST_F(BudViewFrameTest, GridsTakeTheFontSizeInTheProgramsPixels) {
  for (int size : {10, 11, 14}) {
    SCOPED_TRACE(size);
    FontSize = size;
    Open(duYearly);
    const int pixels = nk::MakeFont(GridFontName, size).pixelSize();
    EXPECT_EQ(frame->BudGrid->font().pixelSize(), pixels);
    EXPECT_EQ(frame->BudGridS->font().pixelSize(), pixels);
  }
  Shot("year_mode5_font14");
}

TEST_F(BudViewFrameTest, ModeMenuAndUnitComboSwitchTheColumns) {
  Open(duYearly);
  Run([&] {
    // The mode pop-up on a period column's title: the second item, "予算と実績を表示する".
    nktest::UserClick(frame->BudGrid->viewport(), Cell(frame->BudGrid, frame->BudGrid->LeftCol(), 0), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    (void)QTest::qWaitFor([] { return BudActMode == 1; }, 5000);
  });
  EXPECT_EQ(BudActMode, 1);
  EXPECT_EQ(IniReadInteger(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"),
                           QStringLiteral("BudActMode"), -1),
            1);
  EXPECT_EQ(frame->BudGrid->ColCount(), 12 * 2 + 2);
  EXPECT_EQ(frame->BudGridS->ColCount(), 2);
  Shot("year_mode1");

  // The combo: quarters from the fiscal year of SystemStartDate; previous is disabled there.
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 1); });
  EXPECT_EQ(frame->DispUnit, duQuarter);
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
  EXPECT_EQ(frame->DateL[1], D("2023/07/01"));
  EXPECT_EQ(frame->BudGrid->ColCount(), frame->FColSize * 2 + 2);
  // The previous button scrolls back a quarter at a time and stops at the first one (without
  // the slides, which take their time).
  nk::GridSlides().On = false;
  int clicks = 0;
  Run([&] {
    while (frame->PrevDateBtn->isEnabled() && clicks < 20) {
      QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton);
      ++clicks;
    }
  });
  EXPECT_GT(clicks, 0);
  EXPECT_EQ(frame->BudGrid->LeftCol(), 2);
  EXPECT_FALSE(frame->PrevDateBtn->isEnabled());
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
  Shot("quarter_mode1");
  frame->BudActModePopMenuClick(5);
  Shot("quarter_mode5");
  EXPECT_EQ(frame->BudGrid->ColCount(), frame->FColSize * 3 + 2);
}

TEST_F(BudViewFrameTest, ClicksSelectOpenTheRegisterAndThePopup) {
  Open(duYearly);
  const int food = RowOf("7A000001");
  ASSERT_GT(food, 0);
  frame->BudBar->setValue(frame->BudBar->minimum() + 1);  // scrolled a row: 支出 stays in sight
  TGridEs* g = frame->BudGrid;
  const int col = g->LeftCol() + 1;  // an actual column of the first shown month
  Run([&] {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, col, food));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, col, food));
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, Cell(g, col - 1, food));
  });
  const int month = (col - 2) / 3;
  const QString from = nk::DateToText(frame->DateL[std::size_t(month)]);
  const QString to = nk::DateToText(frame->DateL[std::size_t(month + 1)]);
  ASSERT_EQ(log.size(), 2) << log.join(u'|').toStdString();
  EXPECT_EQ(log[0], QStringLiteral("register 7A000001 actual %1 %2").arg(from, to));
  EXPECT_EQ(log[1], QStringLiteral("popup 7A000001 budget"));
  // The list goes beside the cell: its rectangle on the screen, in the grid's font size.
  const QRect cell = g->CellRect(col - 1, food).ToQRect();
  EXPECT_EQ(popRect.topLeft(), g->viewport()->mapToGlobal(cell.topLeft()));
  EXPECT_EQ(popRect.width(), cell.width());
  EXPECT_EQ(popFontSize, FontSize);
  // Space on a value cell from column 3 on opens it too.
  Run([&] { QTest::keyClick(g, Qt::Key_Space); });
  ASSERT_EQ(log.size(), 3);
  EXPECT_EQ(log[2], QStringLiteral("popup 7A000001 budget"));
  log.removeLast();
  // A difference or rate column is not selectable: no register, the selection stays.
  Run([&] {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, col + 1, food));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, col + 1, food));
  });
  EXPECT_EQ(log.size(), 2);
  EXPECT_EQ(frame->SelectCell.Col(), col - 1);
}

// The register opened from a period cell shows that period in the unit of one column (the months
// of a year, the year of a column of years); from a summary cell the whole shown span.
TEST_F(BudViewFrameTest, TheRegisterOfACellShowsItsPeriodInTheUnitOfOneColumn) {
  struct Case {
    int unit;
    bool summary;
    int registerUnit;
  };
  const Case cases[] = {
      {duYearly, false, duMonthly},   {duQuarter, false, duQuarter}, {duHalfYear, false, duHalfYear},
      {duAllYear, false, duYearly},   {duYearly, true, duYearly},    {duQuarter, true, duAllYear},
      {duHalfYear, true, duAllYear},  {duAllYear, true, duAllYear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << (c.summary ? " summary" : " period"));
    Open(c.unit);
    TGridEs* g = c.summary ? frame->BudGridS : frame->BudGrid;
    const int col = c.summary ? 0 : frame->BudGrid->LeftCol();
    const int pay = RowOf("6A000001");
    ASSERT_GT(pay, 0);
    log.clear();
    registerUnit = -1;
    Run([&] {
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, col, pay));
      QTest::keyClick(g, Qt::Key_Return);
    });
    ASSERT_EQ(log.size(), 1) << log.join(u'|').toStdString();
    EXPECT_EQ(registerUnit, c.registerUnit);
  }
}

// The main window's mode menu lays the columns anew: a selected budget cell would otherwise stand
// on whatever the same column holds now (here a difference column), and Enter would open it.
TEST_F(BudViewFrameTest, ANewModeFromTheMainWindowDropsTheSelection) {
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  const int pay = RowOf("6A000001");
  ASSERT_GT(pay, 0);
  int col = -1;  // a budget column that is a difference column two to a period
  for (int c = g->LeftCol(); c < g->LeftCol() + g->VisibleColCount(); ++c)
    if ((c - 2) % 3 == 0 && (c - 2) % 2 == 1) col = c;
  ASSERT_GT(col, 0);
  Run([&] { nktest::UserClick(g->viewport(), Cell(g, col, pay)); });
  ASSERT_EQ(frame->SelectCell.Col(), col);
  BudActMode = 2;  // "予算と実績差を表示する", as the View menu sets it
  frame->DispUnitChange();
  Run([&] { nktest::UserKey(g, Qt::Key_Return); });
  EXPECT_EQ(frame->SelectCell.Grid(), nullptr);
  EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
}

// Another unit lays the columns out and refills them under the wait box, with the main window
// disabled; both end with the change.
TEST_F(BudViewFrameTest, AnotherUnitIsLaidOutUnderTheWaitBox) {
  Open(duYearly);
  bool boxed = false, disabled = false;
  nk::BudViewServices().BaseViewDisp = [&](const TStringListEs& list, TDispUnit unit, int colSize,
                                           std::span<const TDateTime> dates) {
    Fill(list, unit, colSize, dates);
    boxed = nk::WaitBoxWidget() != nullptr && nk::WaitBoxWidget()->isVisible();
    disabled = !frame->isEnabled();
  };
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 2); });
  EXPECT_EQ(frame->DispUnit, duHalfYear);
  EXPECT_TRUE(boxed);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(nk::WaitBoxWidget(), nullptr);
  EXPECT_EQ(nk::WaitLevel(), 0);
  EXPECT_TRUE(frame->isEnabled());
}

TEST_F(BudViewFrameTest, CollapsedSummaryAndEsc) {
  Open(duAllYear);
  TGridEs* s = frame->BudGridS;
  const int pay = RowOf("6A000001");
  Run([&] { QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, Cell(s, 0, pay)); });
  EXPECT_EQ(frame->SelectCell.Grid(), s);
  Run([&] { QTest::mouseClick(frame->OpenBtn, Qt::LeftButton); });
  EXPECT_EQ(frame->GridSOpened, 1);
  EXPECT_EQ(s->ColCount(), 1);
  EXPECT_EQ(s->ColWidths(0), nk::kBudCollapsedWidth);
  EXPECT_EQ(frame->OpenBtn->toolTip(), QStringLiteral("合計列を開く"));
  Shot("allyear_collapsed");
  // A click on the empty column drops the selection.
  TGridEs* g = frame->BudGrid;
  Run([&] {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, 2, pay));
    QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, Cell(s, 0, pay));
  });
  EXPECT_EQ(frame->SelectCell.Grid(), nullptr);
  // Esc with a pressed cell cancels the press; the second Esc leaves.
  Run([&] {
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, Cell(g, 3, pay));
    QTest::keyClick(g, Qt::Key_Escape);
    log << QStringLiteral("first");
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, Cell(g, 3, pay));
    QTest::keyClick(g, Qt::Key_Escape);
  });
  EXPECT_EQ(log, QStringList({QStringLiteral("first"), QStringLiteral("return")}));
}

TEST_F(BudViewFrameTest, KeysMoveOverValueColumnsAndHomeGoesToTheFirstPeriod) {
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  TGridEs* s = frame->BudGridS;
  const int pay = RowOf("6A000001");
  const int bonus = RowOf("6A000002");
  Run([&] {
    QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, Cell(s, 1, pay));
    QTest::keyClick(s, Qt::Key_Down);
  });
  EXPECT_EQ(frame->SelectCell.Row(), bonus);
  Run([&] { QTest::keyClick(s, Qt::Key_Right); });  // over the rate column: nowhere to go
  EXPECT_EQ(frame->SelectCell.Col(), 1);
  Run([&] { QTest::keyClick(s, Qt::Key_Home); });
  EXPECT_EQ(frame->SelectCell.Grid(), g);
  EXPECT_EQ(frame->SelectCell.Col(), 2);
  Run([&] {
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Right);
  });
  EXPECT_EQ(frame->SelectCell.Col(), 5);  // the rate column 4 skipped
  Run([&] { QTest::keyClick(g, Qt::Key_End); });
  EXPECT_EQ(frame->SelectCell.Col(), 12 * 3);  // the last actual column
}

// A clicked period or summary title moves along the title row: Right and Left by one column over
// difference and rate columns, End to the last budget or actual column of the year without
// scrolling back, and Down from there into the same column.
TEST_F(BudViewFrameTest, KeysFromAClickedTitleMoveAlongTheTitles) {
  const struct Case {
    int mode;
    int end;    // the column End takes in the period grid (12 months)
    int right;  // how far Right moves from a budget column
  } cases[] = {
      {5, 36, 1},  // budget, actual, rate: the rate column skipped
      {4, 36, 1},  // budget, actual, difference
      {3, 24, 2},  // budget, rate
      {0, 13, 1},  // budget only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BudActMode = c.mode;
    Open(duYearly);
    TGridEs* g = frame->BudGrid;
    TGridEs* s = frame->BudGridS;
    const int left = g->LeftCol();
    ASSERT_EQ(nk::BudColKind(c.mode, left, true), nk::bkBudget);
    Run([&] {
      nktest::UserClick(g->viewport(), Cell(g, left, 0));
      nktest::UserKey(g, Qt::Key_Right);
    });
    EXPECT_EQ(frame->SelectCell.Col(), left + c.right);
    EXPECT_EQ(frame->SelectCell.Row(), 0);
    Run([&] { nktest::UserKey(g, Qt::Key_Left); });
    EXPECT_EQ(frame->SelectCell.Col(), left);
    Run([&] { nktest::UserKey(g, Qt::Key_End); });
    EXPECT_EQ(frame->SelectCell.Grid(), g);
    EXPECT_EQ(frame->SelectCell.Col(), c.end);
    EXPECT_EQ(frame->SelectCell.Row(), 0);
    EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
    EXPECT_EQ(ViewDate, D("2025/03/01"));
    EXPECT_LT(c.end, g->LeftCol() + g->VisibleColCount()) << "the last month is in sight";
    Run([&] { nktest::UserKey(g, Qt::Key_Down); });
    EXPECT_EQ(frame->SelectCell.Col(), c.end);
    EXPECT_EQ(frame->SelectCell.Row(), RowOf("6H900000"));

    // The summary titles the same way, within their own grid.
    const int lastSum = s->ColCount() - 1 - (nk::BudColKind(c.mode, s->ColCount() - 1, false) >= nk::bkDifference ? 1 : 0);
    Run([&] {
      nktest::UserClick(s->viewport(), Cell(s, 0, 0));
      nktest::UserKey(s, Qt::Key_End);
    });
    EXPECT_EQ(frame->SelectCell.Grid(), s);
    EXPECT_EQ(frame->SelectCell.Col(), lastSum);
    EXPECT_EQ(frame->SelectCell.Row(), 0);
    Run([&] { nktest::UserKey(s, Qt::Key_Left); });
    EXPECT_EQ(frame->SelectCell.Col(), 0);
  }
}

// Collapsing the summary columns keeps a selection there: Enter opens its register, and it shows
// in its column again when they open.
TEST_F(BudViewFrameTest, CollapsingTheSummaryColumnsKeepsTheirSelection) {
  Open(duYearly);
  TGridEs* s = frame->BudGridS;
  const int pay = RowOf("6A000001");
  Run([&] {
    nktest::UserClick(s->viewport(), Cell(s, 1, pay));
    nktest::UserClick(frame->OpenBtn);
  });
  ASSERT_EQ(frame->GridSOpened, 1);
  Run([&] { nktest::UserKey(s, Qt::Key_Return); });
  EXPECT_EQ(log, QStringList({QStringLiteral("register 6A000001 actual 2024/04/01 2025/04/01")}));
  Run([&] { nktest::UserClick(frame->OpenBtn); });
  ASSERT_EQ(frame->GridSOpened, 0);
  EXPECT_EQ(frame->SelectCell.Grid(), s);
  EXPECT_EQ(frame->SelectCell.Col(), 1);
  EXPECT_EQ(frame->SelectCell.Row(), pay);
}

// Which way an arrow picture points: the side of its base, the column with the most ink, lies
// opposite its tip. -1 left, 1 right, 0 neither.
int ArrowDirection(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const auto ink = [&](int x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
  };
  int first = 0, last = image.width() - 1;
  while (first < last && ink(first) == 0) ++first;
  while (last > first && ink(last) == 0) --last;
  return ink(first) > ink(last) ? 1 : ink(first) < ink(last) ? -1 : 0;
}

// The summary columns stand at the right edge: while they are collapsed the button's arrow points
// left, the way they open out, and while they show it points right, the way they fold away. The
// installation's files, where it ships them, show as their names say: "Arrow_TotalOpen.Bmp"
// while collapsed, "Arrow_TotalClose.Bmp" while shown.
TEST_F(BudViewFrameTest, TheSummaryButtonsArrowPointsTheWayTheColumnsGo) {
  Open(duYearly);
  const QString savedPath = ResourcePath;
  const auto savedTotal = TotalArrowBmp;
  ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("pictures")) + u'/';
  const auto ship = [&](const char* name, QRgb colour) {
    QImage image(8, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(3, 4, colour);
    EXPECT_TRUE(image.save(ResourcePath + QLatin1String(name), "BMP"));
    return nk::LoadResourceBmp(QLatin1String(name));
  };
  for (const bool shipped : {false, true}) {
    TotalArrowBmp = shipped ? decltype(TotalArrowBmp){ship("Arrow_TotalOpen.Bmp", qRgb(200, 0, 0)), ship("Arrow_TotalClose.Bmp", qRgb(0, 0, 200))}
                            : decltype(TotalArrowBmp){};
    Run([&] { frame->FrameInit(); });
    for (const bool collapsed : {true, false, true}) {
      SCOPED_TRACE(std::string(shipped ? "shipped, " : "drawn, ") + (collapsed ? "collapsed" : "shown"));
      if ((frame->GridSOpened == 1) != collapsed) Run([&] { nktest::UserClick(frame->OpenBtn); });
      ASSERT_EQ(frame->GridSOpened == 1, collapsed);
      const QSize size = frame->OpenBtn->iconSize();
      const QImage shown = frame->OpenBtn->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
      if (shipped) {
        EXPECT_EQ(shown, TotalArrowBmp[collapsed ? 0 : 1].convertToFormat(QImage::Format_ARGB32));
      } else {
        EXPECT_EQ(ArrowDirection(shown), collapsed ? -1 : 1);
      }
      EXPECT_EQ(frame->OpenBtn->toolTip(), collapsed ? QStringLiteral("合計列を開く") : QStringLiteral("合計列を閉じる"));
      EXPECT_TRUE(frame->OpenBtn->SCaption().isEmpty());
    }
  }
  ResourcePath = savedPath;
  TotalArrowBmp = savedTotal;
}

TEST_F(BudViewFrameTest, ShiftArrowsCrossTheFiscalYearAtTheEdges) {
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  TGridEs* s = frame->BudGridS;
  const int pay = RowOf("6A000001");
  Run([&] {
    QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, Cell(s, 1, pay));
    QTest::keyClick(s, Qt::Key_Home);
  });
  ASSERT_EQ(frame->SelectCell.Col(), 2);
  EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
  // Shift+Left at the first period: the previous fiscal year, its last value column selected.
  Run([&] { QTest::keyClick(g, Qt::Key_Left, Qt::ShiftModifier); });
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
  EXPECT_EQ(frame->SelectCell.Grid(), g);
  EXPECT_EQ(frame->SelectCell.Col(), 12 * 3);
  EXPECT_EQ(frame->SelectCell.Row(), pay);
  // The start year has no previous one: nothing moves.
  Run([&] {
    QTest::keyClick(g, Qt::Key_Home);
    QTest::keyClick(g, Qt::Key_Left, Qt::ShiftModifier);
  });
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
  EXPECT_EQ(frame->SelectCell.Col(), 2);
  // Shift+Right at the last value column: the next fiscal year from column 2.
  Run([&] {
    QTest::keyClick(g, Qt::Key_End);
    QTest::keyClick(g, Qt::Key_Right, Qt::ShiftModifier);
  });
  EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
  EXPECT_EQ(frame->SelectCell.Col(), 2);
  // Shift with another arrow does nothing.
  Run([&] { QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier); });
  EXPECT_EQ(frame->SelectCell.Row(), pay);
}

TEST_F(BudViewFrameTest, WheelMovesTheRowsOfTheMainGridOnly) {
  frame->resize(1100, 260);  // fewer rows than the tree
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  const int top = frame->BudBar->minimum();
  ASSERT_GT(frame->BudBar->maximum(), top);
  frame->BudBar->setValue(top);
  const int left = g->LeftCol();
  const auto wheel = [](QWidget* w, int delta) {
    QWheelEvent e(QPointF(40, 40), w->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  };
  Run([&] { wheel(g->viewport(), -120); });
  EXPECT_EQ(frame->BudBar->value(), top + 1);
  EXPECT_EQ(g->TopRow(), frame->BudGridS->TopRow());
  EXPECT_EQ(g->LeftCol(), left);
  Run([&] { wheel(frame->BudGridS->viewport(), -120); });
  EXPECT_EQ(frame->BudBar->value(), top + 1);
  Run([&] {
    wheel(g->viewport(), 120);
    wheel(g->viewport(), 120);
  });
  EXPECT_EQ(frame->BudBar->value(), top);
}

TEST_F(BudViewFrameTest, HoverMarksThePeriodColumnUnderTheTitles) {
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  const int pay = RowOf("6A000001");
  const int col = g->LeftCol() + 1;
  Run([&] { nktest::UserMove(g->viewport(), Cell(g, col, pay)); });
  ASSERT_TRUE(frame->CurCell.IsEqual(g, col, pay));
  QApplication::processEvents();
  const QImage title = frame->DatePaintBox->grab().toImage();
  const int x = g->ColWidths(g->LeftCol()) + g->ColWidths(col) / 2;
  const QColor hover(255, 255, 184);
  EXPECT_EQ(title.pixelColor(x, title.height() - 2), hover);
  EXPECT_NE(title.pixelColor(2, title.height() - 2), hover);  // the column left of it is not marked
  Shot("hover");
  // Leaving the grid removes the mark.
  Run([&] { nktest::UserMove(frame->BudGridS->viewport(), Cell(frame->BudGridS, 0, pay)); });
  QApplication::processEvents();
  EXPECT_NE(frame->DatePaintBox->grab().toImage().pixelColor(x, title.height() - 2), hover);
}

TEST_F(BudViewFrameTest, TreeMarkClosesAndOpensABranchAndTheSelectionFollows) {
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  const int folder = RowOf("7F000001");
  const int rent = RowOf("7A000003");
  ASSERT_GT(RowOf("7A000001"), 0);
  const QRect name = g->CellRect(0, folder).ToQRect();
  const QPoint mark(name.left() + LevelIndent(QLatin1Char('2'), CharWidth, 0) - 10, name.center().y());
  Run([&] {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Cell(g, g->LeftCol(), rent));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, mark);
  });
  EXPECT_EQ(RowOf("7A000001"), -1);  // the members are hidden
  EXPECT_EQ(RowOf("7A000003"), folder + 1);
  EXPECT_EQ(frame->SelectCell.Row(), folder + 1);  // still on 住居費
  EXPECT_EQ(frame->SelectCell.Code(), QStringLiteral("7A000003"));
  Run([&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, mark); });
  EXPECT_EQ(RowOf("7A000001"), folder + 1);
  EXPECT_EQ(frame->SelectCell.Row(), rent);
}

// Every category line shows the mark of its state left of its name: a leaf its small dark
// square as in the money viewer, a branch its box.
TEST_F(BudViewFrameTest, LeafLinesShowTheirTreeMark) {
  Open(duYearly);
  Run([] {});
  const QImage image = frame->BudGrid->viewport()->grab().toImage();
  for (const char* code : {"7A000001", "7A000003", "6A000001"}) {
    const int row = RowOf(code);
    ASSERT_GT(row, 0) << code;
    const QString line = frame->GetRowData(row);
    ASSERT_EQ(line.left(1), QStringLiteral(".")) << code;
    const QRect r = frame->BudGrid->CellRect(0, row).ToQRect();
    const int L = r.left() + LevelIndent(line[1], CharWidth, 0);
    EXPECT_EQ(image.pixelColor(L - 10, r.top() + r.height() / 2), QColor(70, 70, 70)) << code;
  }
}

// With horizontal lines on, a line below a deeper line gets a dotted line along its top across
// the whole name cell, the panel left of the tree mark included.
TEST_F(BudViewFrameTest, TheDottedRowLineCrossesTheWholeNameCell) {
  Open(duYearly);
  Run([] {});
  const int row = RowOf("7A000002");  // below 食材
  ASSERT_GT(row, 0);
  const QRect r = frame->BudGrid->CellRect(0, row).ToQRect();
  const int indent = LevelIndent(u'3', CharWidth, 0);
  const QImage image = frame->BudGrid->viewport()->grab().toImage();
  int dots = 0;
  for (int x = r.left(); x < r.left() + indent; ++x) dots += image.pixelColor(x, r.top()) == QColor(192, 192, 192);
  EXPECT_GE(dots, indent / 2 - 1);
}

// An open folder line shows every value in grey: no maroon budget, no red negative, no blue
// future amount; a leaf line below it keeps its colours.
TEST_F(BudViewFrameTest, AnOpenFolderLineShowsItsValuesInGrey) {
  Open(duYearly);
  const int folder = RowOf("7F000001"), leaf = RowOf("7A000003");
  ASSERT_GT(folder, 0);
  ASSERT_GT(leaf, 0);
  ASSERT_EQ(frame->GetRowData(folder).at(0), u'-');
  TGridEs* g = frame->BudGrid;
  const QImage image = g->viewport()->grab().toImage();
  // Pixels of a strong colour (red, maroon, blue) and of grey ink in the value cells of a row.
  const auto inks = [&](int row) {
    int coloured = 0, grey = 0;
    for (int c = g->LeftCol(); c < g->ColCount(); ++c) {
      const QRect r = g->CellRect(c, row).ToQRect().intersected(image.rect());
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
          const QColor p = image.pixelColor(x, y);
          if (p.hsvSaturation() > 120 && p.value() > 60) ++coloured;
          else if (p.hsvSaturation() < 30 && p.value() < 180) ++grey;
        }
    }
    return std::pair{coloured, grey};
  };
  const auto [folderColoured, folderGrey] = inks(folder);
  EXPECT_EQ(folderColoured, 0);
  EXPECT_GT(folderGrey, 0);
  EXPECT_GT(inks(leaf).first, 0) << "a leaf line keeps its colours";
}

}  // namespace

namespace {

// The salary's whole-range budget and actual each take +900 trillion twice and -900 trillion
// twice more (the budget's last 200,000 short, the actual's 1,000): the sums pass the end of the
// amount range and come back. The summary's difference and rate read what the true sums give.
TEST_F(BudViewFrameTest, DifferenceAndRateOfSumsThatPassTheRangeEndAreExact) {
  constexpr int64_t big = 900000000000000;
  Currency budget, actual;  // the true sums
  nk::BudViewServices().BaseViewDisp = [&](const TStringListEs& list, TDispUnit unit, int colSize, std::span<const TDateTime> dates) {
    Fill(list, unit, colSize, dates);
    const int r = list.IndexOfKey(QStringLiteral("6A000001"));
    budget = (GetBudViewValue(r, colSize + 1) + Currency::FromInt(200000)).Within();
    actual = (GetCatViewValue(r, colSize + 1) + Currency::FromInt(1000)).Within();
    for (int64_t v : {big, big, -big, -big}) {
      AddBudViewValue(r, colSize + 1, Currency::FromInt(v));
      AddCatViewValue(r, colSize + 1, Currency::FromInt(v));
    }
    AddBudViewValue(r, colSize + 1, Currency::FromInt(200000));
    AddCatViewValue(r, colSize + 1, Currency::FromInt(1000));
  };
  for (const int mode : {4, 5}) {  // budget, actual and difference; budget, actual and rate
    BudActMode = mode;
    Open(duYearly);
    const int row = RowOf("6A000001");
    ASSERT_GT(row, 0);
    const QString line = frame->GetRowData(row);
    const auto texts = nktest::TextsDrawnBy(frame->BudGridS->viewport());
    for (int col = 0; col < frame->BudGridS->ColCount(); ++col) {
      const nk::TBudColKind kind = nk::BudColKind(mode, col, false);
      const QString want = nk::BudCellLook(kind, line, budget, actual, false, false).text;
      EXPECT_FALSE(want.startsWith(u'#')) << mode << " " << col;
      EXPECT_EQ(nktest::TextsIn(texts, frame->BudGridS->CellRect(col, row).ToQRect()), want) << mode << " " << col;
    }
  }
}

// A budget total too wide for its cell shows the "#" mark; at the largest font the 17 marks are
// wider than the cell too, and the mark keeps the marks that fit whole instead of starting with
// half of one at the cell's left edge.
TEST_F(BudViewFrameTest, AMarkKeepsTheMarksThatFitItsCellWhole) {
  Open(duYearly);
  for (int size : {10, 18}) {
    SCOPED_TRACE(size);
    FontSize = size;
    Run([&] { frame->FrameReshow(); });
    const int row = RowOf("7A000001");
    ASSERT_GT(row, 0);
    const int index = frame->BudIndexList[std::size_t(row - 1)];
    const Currency wanted = Currency::FromInt(-900000000000000LL);
    const int col = frame->FColSize + 1;
    AddBudViewValue(index, col, Currency::FromRaw(wanted.raw - GetBudViewValue(index, col).raw));
    TGridEs* g = frame->BudGridS;
    const QRect cell = g->CellRect(0, row).ToQRect();
    ASSERT_FALSE(cell.isEmpty());
    int marks = 0;
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(g->viewport())) {
      if (t.at.y() < cell.top() || t.at.y() > cell.bottom() || t.at.x() >= cell.right()) continue;
      ++marks;
      EXPECT_EQ(t.text.count(u'#'), t.text.size()) << t.text.toStdString();
      EXPECT_GE(t.at.x(), cell.left()) << t.text.size() << " marks";
    }
    EXPECT_EQ(marks, 1);
  }
}

}  // namespace

namespace {

// A report or graph window runs with a record of its own stopped sums open, and the viewer
// behind it repaints meanwhile: a budget sum of the viewer beyond the range (told by the viewer
// when it was summed) is drawn without entering that record, which would tell the user over the
// report that the report's sums had stopped.
TEST_F(BudViewFrameTest, ABudgetBeyondTheRangePaintedBehindAReportIsNotTheReportsStop) {
  constexpr int64_t big = 900000000000000;
  nk::BudViewServices().BaseViewDisp = [&](const TStringListEs& list, TDispUnit unit, int colSize, std::span<const TDateTime> dates) {
    Fill(list, unit, colSize, dates);
    const int r = list.IndexOfKey(QStringLiteral("6A000001"));
    for (int c = 0; c <= colSize + 1; ++c)
      for (int64_t v : {big, big}) AddBudViewValue(r, c, Currency::FromInt(v));
  };
  Open(duYearly);
  ASSERT_TRUE(GetBudViewSum(frame->BudIndexList[std::size_t(RowOf("6A000001") - 1)], frame->FColSize + 1).Beyond());
  nk::SumStopRecord report;
  nktest::TextsDrawnBy(frame->BudGrid->viewport());
  nktest::TextsDrawnBy(frame->BudGridS->viewport());
  EXPECT_FALSE(report.Stopped());
}

}  // namespace

namespace {

// A branch closed in the budget viewer lasts until the tree is made again: a new unit, a new
// mode or a reopen shows it as the category list has it (open here).
TEST_F(BudViewFrameTest, ABranchClosedHereTakesTheCategoryListsStateWhenTheTreeIsMadeAgain) {
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"a new unit", [this] { nktest::UserChooseComboItem(frame->DispUnitCombo, 1); }},
      {"a new mode",
       [this] {
         nktest::UserClick(frame->BudGridS->viewport(), Cell(frame->BudGridS, 0, 0), Qt::RightButton);
         ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
         QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);  // "予算のみを表示する"
         QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
         (void)QTest::qWaitFor([] { return BudActMode == 0; }, 5000);
       }},
      {"a reopen", [this] { Open(duYearly); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(duYearly);
    TGridEs* g = frame->BudGrid;
    const int folder = RowOf("7F000001");
    const QRect name = g->CellRect(0, folder).ToQRect();
    Run([&] {
      nktest::UserClick(g->viewport(), QPoint(name.left() + LevelIndent(QLatin1Char('2'), CharWidth, 0) - 10, name.center().y()));
    });
    ASSERT_EQ(RowOf("7A000001"), -1);  // closed
    Run(c.act);
    EXPECT_EQ(RowOf("7A000001"), RowOf("7F000001") + 1);
  }
}

// Home goes to the first period's budget column from either grid, also where that period ends
// before the data set's start; a branch toggled while a summary cell is selected puts the
// selection into the period grid in the same column.
TEST_F(BudViewFrameTest, HomeAndAToggledBranchKeepTheirColumnRules) {
  SystemStartDate = D("2023/08/01");  // the first quarter (2023/04 to 06) lies before the start
  Open(duQuarter);
  TGridEs* g = frame->BudGrid;
  TGridEs* s = frame->BudGridS;
  const int pay = RowOf("6A000001");
  Run([&] {
    nktest::UserClick(s->viewport(), Cell(s, 0, pay));
    nktest::UserKey(s, Qt::Key_Home);
  });
  EXPECT_EQ(frame->SelectCell.Grid(), g);
  EXPECT_EQ(frame->SelectCell.Col(), 2);
  EXPECT_EQ(frame->SelectCell.Row(), pay);

  const int rent = RowOf("7A000003");
  const int folder = RowOf("7F000001");
  const QRect name = g->CellRect(0, folder).ToQRect();
  Run([&] {
    nktest::UserClick(s->viewport(), Cell(s, 1, rent));
    nktest::UserClick(g->viewport(), QPoint(name.left() + LevelIndent(QLatin1Char('2'), CharWidth, 0) - 10, name.center().y()));
  });
  ASSERT_EQ(RowOf("7A000001"), -1);
  EXPECT_EQ(frame->SelectCell.Grid(), g);
  EXPECT_EQ(frame->SelectCell.Col(), 1);
  EXPECT_EQ(frame->SelectCell.Row(), RowOf("7A000003"));
}

}  // namespace
