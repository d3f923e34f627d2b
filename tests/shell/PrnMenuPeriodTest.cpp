// The period the report and graph menu opens on follows the period column selected in the
// budget viewer, as it does in the money viewer.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/PrnMenu.h"
#include "store/FuncsDate.h"
#include "tests/shell/ViewsFixture.h"

namespace {

class PrnMenuPeriod : public nktest::ViewsTest {};

TEST_F(PrnMenuPeriod, BudgetViewerSelectionGivesThePeriod) {
  OpenTwoAccountDataSet();
  Enter(nktest::kBud);
  ASSERT_TRUE(InView(nktest::kBud));
  TBudViewFrame* view = form->BudView;
  ASSERT_EQ(view->DispUnit, duYearly);
  // A budget column of the first category row, past the first period in view: one click
  // selects it.
  const int row = std::min(2, view->BudGrid->RowCount() - 1);
  int column = view->BudGrid->LeftCol() + view->FColSizeS;
  TRect cell = view->BudGrid->CellRect(column, row);
  ASSERT_GT(cell.Right, cell.Left) << "column " << column << " of " << view->BudGrid->ColCount() << ", left "
                                   << view->BudGrid->LeftCol() << ", row " << row;
  const int period = view->GetColIndex(column);
  ASSERT_GE(period, 2);
  nktest::UserClick(view->BudGrid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  QTest::qWait(20);
  ASSERT_EQ(view->SelectCell.Grid(), view->BudGrid);
  ASSERT_EQ(view->SelectCell.Col(), column);
  const TDateTime from = view->DateL[size_t(period - 1)], to = view->DateL[size_t(period)];
  const TDateTime today = nk::Today();
  const struct {
    const char* top;
    const char* item;
    QString date1, date2;
  } cases[] = {
      // The fiscal month of the column.
      {"ReportMenu", "ReportMenu03", nk::DateToText(from), nk::DateToText(to - 1)},
      // One evaluation date: today within the column's period, else its last day.
      {"GraphMenu", "GraphMenu10", nk::DateToText(today >= from && today < to ? today : to - 1), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    QString date1, date2;
    WhenShown<TPrnMenuForm>([&](TPrnMenuForm* f) {
      QTest::qWait(20);
      date1 = f->DateEdit1->text();
      date2 = f->DateEdit2->isHidden() ? QString() : f->DateEdit2->text();
      f->reject();
    });
    EXPECT_TRUE(Choose("ReportMenu0", {c.top, c.item}));
    QTest::qWait(100);
    EXPECT_EQ(date1, c.date1);
    EXPECT_EQ(date2, c.date2);
  }
}

}  // namespace
