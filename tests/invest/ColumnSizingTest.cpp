// Column sizing in the investment windows, driven by the mouse on each grid's title row: the
// day's rates (its widths start again with the next day shown), the loan schedule and the
// investment analysis (whose widths go by whole characters and are stored).
#include <gtest/gtest.h>

#include <QToolButton>

#include <functional>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "invest/Loan.h"
#include "invest/RateUpdate.h"
#include "tests/common/ColumnDrag.h"
#include "tests/common/UserInput.h"
#include "tests/invest/InvViewFixture.h"
#include "tests/invest/LoanFixture.h"

namespace nktest {
namespace {

class InvestColumnSizingTest : public InvViewTest {
 protected:
  void SetUp() override {
    InvViewTest::SetUp();
    form_->LoanTable->CreateTable();
    form_->LCalcTable->CreateTable();
  }
  void TearDown() override {
    ReleaseLoan();
    InvViewTest::TearDown();
  }
};

TEST_F(InvestColumnSizingTest, TheRatesLoanAndAnalysisGridsSizeTheirColumns) {
  ScopedMessageResponder answers;
  QString accData = QStringLiteral(".22A000008\t住宅ローン\t住宅購入\t22\t\t2015/04/01\t0");
  QString loanData = LoanRow().Text();
  const int cw = CharWidth10;
  using Step = std::function<void(QWidget*)>;
  struct Case {
    const char* window;
    std::function<void(const Step&)> run;  // opens the window with its rows and runs the step on it
    std::function<TDrawGrid*(QWidget*)> grid;
    int col;
    int dx;
    int after;     // the width after a drag of dx
    int squeezed;  // the width after a drag onto the column's left edge
    // The window's own next step, and the column's width after it (-1: none).
    std::function<void(QWidget*)> next;
    int widthNext;
  };
  const auto modal = [](std::function<void()> call) {
    return [call](const Step& step) { EXPECT_TRUE(RunOnModal(call, {step})); };
  };
  const Case cases[] = {
      {"day's rates", modal([] { ExecuteRateUpdate(QStringLiteral("Viewer"), rtMType); }),
       [](QWidget* w) -> TDrawGrid* { return static_cast<TRateUpdateForm*>(w)->RateFrame->Grid; }, 1, 40, 120, 8,
       [](QWidget* w) { UserClick(static_cast<TRateUpdateForm*>(w)->NextDayBtn); }, 80},
      {"loan schedule", modal([&] {
         TFileGrid* grid = nullptr;
         ExecuteLoan(QStringLiteral("Account"), emAdd, accData, grid, loanData, Currency(), 0);
       }),
       [](QWidget* w) -> TDrawGrid* { return static_cast<TLoanForm*>(w)->Grid(); }, 3, 40, 13 * cw + 6 + 40, 8, nullptr,
       -1},
      // Whole characters: three more give 16; squeezed below 6 pixels it keeps 4 (stored length 0).
      {"investment analysis",
       [&](const Step& step) {
         frame_->FrameInit();
         Run({[&] { step(window_.get()); }});
       },
       [&](QWidget*) -> TDrawGrid* { return frame_->InvestGrid; }, 4, 3 * cw, 16 * cw + 6, 4, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ColumnDrag drag;
    int next = -1;
    c.run([&](QWidget* w) {
      drag = DragColumnEdge(c.grid(w), c.col, c.dx);
      if (c.next) {
        c.next(w);
        next = c.grid(w)->ColWidths(c.col);
      }
    });
    EXPECT_EQ(drag.after, c.after) << "from " << drag.before;
    EXPECT_EQ(drag.squeezed, c.squeezed);
    EXPECT_EQ(drag.overEdge, Qt::SplitHCursor);
    EXPECT_EQ(drag.duringDrag, Qt::SplitHCursor);
    EXPECT_EQ(drag.overCell, Qt::ArrowCursor);
    EXPECT_EQ(next, c.widthNext);
  }
  EXPECT_EQ(Setting("FieldLength1"), "22,4,6,5,0,13,13,13,0,0,13,0,13,13,13");
}

}  // namespace
}  // namespace nktest
