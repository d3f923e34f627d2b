#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <functional>
#include <vector>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/ShutGrid.h"
#include "tests/common/UserInput.h"

namespace {

// Where the bar draws one of its parts.
QRect PartOf(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.orientation = bar->orientation();
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = bar->sliderPosition();
  opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  opt.subControls = QStyle::SC_All;
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

}  // namespace

// A click in the track pages by one row less than the rows in sight, so the last row of a page
// is the first of the next; once the last row is in sight (by clicks or by the wheel) the thumb
// stands at the end of the track.
TEST(RowScrollBars, TheTrackPagesToTheLastRowAndTheThumbMeetsTheTrackEnd) {
  constexpr int kRows = 40;
  QStringList lines;
  for (int i = 1; i <= kRows; ++i) lines << QStringLiteral(".2L%1\t口座%1").arg(i, 4, 10, QChar('0'));
  // A frame made in `window`: its grid, its bar, and what its owner does once it shows.
  struct Made {
    TDrawGrid* grid;
    QScrollBar* bar;
    std::function<void()> shown;
  };
  struct Case {
    const char* what;
    std::function<Made(QWidget*)> make;
  };
  const Case cases[] = {
      {"check list",
       [&](QWidget* window) {
         auto* frame = new TShutGridFrame(window);
         frame->List = &lines;
         frame->SelectList.assign(kRows, 0);
         frame->TitleList = {"口座", "残高"};
         frame->Grid->SetColWidths(0, 200);
         frame->Grid->SetColWidths(1, 80);
         frame->FrameInit(10);
         return Made{frame->Grid, frame->Bar, [] {}};
       }},
      {"edit grid",
       [&](QWidget* window) {
         auto* frame = new TEditGridFrame(window);
         frame->setGeometry(0, 0, 474, 302);
         TFileGrid* grid = frame->Grid;
         grid->SetColCount(2);
         grid->SetColWidths(0, 100);
         grid->SetColWidths(1, 100);
         grid->SetRowCount(kRows + 1);
         for (int r = 1; r <= kRows; ++r) grid->SetCells(0, r, QString::number(r));
         frame->FrameInit({etStr, etStr}, {1, 0}, {"", ""});
         frame->FrameShow();
         return Made{grid, frame->Bar, [frame] { frame->SetBarSize(); }};
       }},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.resize(600, 400);
    const Made made = c.make(&window);
    TDrawGrid* grid = made.grid;
    QScrollBar* bar = made.bar;
    window.show();
    QApplication::processEvents();
    made.shown();
    const int visible = (grid->ClientHeight() - grid->RowHeights(0)) / grid->DefaultRowHeight();
    ASSERT_GT(visible, 2) << c.what;
    ASSERT_LT(visible, kRows) << c.what;
    const int lastTop = kRows - visible + 1;  // the top row that shows the last row
    ASSERT_EQ(grid->TopRow(), 1) << c.what;

    std::vector<int> tops;
    std::vector<int> expected;
    for (int top = 1 + (visible - 1); top < lastTop; top += visible - 1) expected.push_back(top);
    expected.push_back(lastTop);
    for (size_t i = 0; i < expected.size() + 1; ++i) {
      nktest::UserClick(bar, QPoint(bar->width() / 2, bar->height() - 24));
      QApplication::processEvents();
      tops.push_back(grid->TopRow());
    }
    expected.push_back(lastTop);  // a further click stays
    EXPECT_EQ(tops, expected) << c.what;

    // Back to the top with the wheel, then down notch by notch until the last row is in sight.
    QWidget* cells = grid->viewport();
    for (int i = 0; i < kRows; ++i) nktest::UserWheel(cells, 1);
    QApplication::processEvents();
    ASSERT_EQ(grid->TopRow(), 1) << c.what;
    for (int i = 0; i < kRows; ++i) nktest::UserWheel(cells, -1);
    QApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), lastTop) << c.what;
    EXPECT_EQ(PartOf(bar, QStyle::SC_ScrollBarSlider).bottom(), PartOf(bar, QStyle::SC_ScrollBarGroove).bottom())
        << c.what << ": the thumb at the end of the track";

    nktest::UserClick(bar, QPoint(bar->width() / 2, 24));
    QApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), lastTop - (visible - 1)) << c.what;
  }
}
