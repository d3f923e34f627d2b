// The layout and window unit each report kind selects, by the request's options.
#include "reports/frame/ReportDispatch.h"

#include <gtest/gtest.h>

namespace {

using nk::ReportKind;
using nk::ReportWindow;
using nk::repo::LayoutIdOf;
using nk::repo::WindowOf;

// Layout and window do not pair off one to one: the two cash-flow reports share window Report05
// and the two brand reports share Report24, with different layouts. The graphs have neither layout
// nor window. The investment report is absent because its answer depends on InvType, which the
// next test covers.
TEST(ReportDispatch, EveryReportHasItsLayoutAndWindow) {
  const struct {
    ReportKind kind;
    const char* layout;
    ReportWindow window;
  } cases[] = {
      {ReportKind::AccountTotals, "REPORT01", ReportWindow::Report01},
      {ReportKind::AccountDetail, "REPORT02", ReportWindow::Report02},
      {ReportKind::CategoryTotals, "REPORT03", ReportWindow::Report03},
      {ReportKind::CategoryDetail, "REPORT04", ReportWindow::Report04},
      {ReportKind::CashFlow, "REPORT05", ReportWindow::Report05},
      {ReportKind::CashFlowDetail, "REPORT06", ReportWindow::Report05},
      {ReportKind::BudgetActual, "REPORT07", ReportWindow::Report07},
      {ReportKind::Abc, "REPORT08", ReportWindow::Report08},
      {ReportKind::PeriodCompare, "REPORT09", ReportWindow::Report09},
      {ReportKind::LoanDetail, "REPORT10", ReportWindow::Report10},
      {ReportKind::Diary, "REPORT11", ReportWindow::Report11},
      {ReportKind::BrandTrades, "REPORT25", ReportWindow::Report24},
      {ReportKind::BrandGains, "REPORT24", ReportWindow::Report24},
      {ReportKind::MoneyViewer, "REPORT30", ReportWindow::Report30},
      {ReportKind::BudgetViewer, "REPORT31", ReportWindow::Report31},
      {ReportKind::TodayStatus, "REPORT34", ReportWindow::Report34},
      {ReportKind::ActualData, "REPORT41", ReportWindow::Report41},
      {ReportKind::BudgetData, "REPORT42", ReportWindow::Report42},
      {ReportKind::AccountTrendGraph, "", ReportWindow::None},
      {ReportKind::LoanGraph, "", ReportWindow::None},
  };
  for (const auto& c : cases) {
    const std::string title = nk::TitleOf(c.kind).toStdString();
    // Both options are 0 here, the plain form of a report. An empty layout compares equal whether
    // the returned string is null or merely empty.
    EXPECT_EQ(LayoutIdOf(c.kind, 0, 0), QString::fromLatin1(c.layout)) << title;
    EXPECT_EQ(WindowOf(c.kind, 0), c.window) << title;
  }
}

TEST(ReportDispatch, OptionsChooseTheLayoutAndWindow) {
  // ORDER3 = 1 values the account totals at the period end in a layout of its own.
  EXPECT_EQ(LayoutIdOf(ReportKind::AccountTotals, 1, 0), QStringLiteral("REPORT01B"));
  // The same option value leaves the account detail on its usual layout, so the B form must not be
  // derived from ORDER3 alone.
  EXPECT_EQ(LayoutIdOf(ReportKind::AccountDetail, 1, 0), QStringLiteral("REPORT02"));
  // The investment report by InvType: a layout each, the price history and portfolio graphs a
  // window each, none for an InvType out of range.
  const struct {
    int invType;
    const char* layout;
    ReportWindow window;
  } cases[] = {
      {0, "REPORT35", ReportWindow::Report35}, {1, "REPORT36", ReportWindow::Report35},
      {2, "REPORT37", ReportWindow::Report35}, {3, "REPORT38", ReportWindow::Report38},
      {4, "REPORT39", ReportWindow::Report39}, {5, "", ReportWindow::Report35},
      {-1, "", ReportWindow::Report35},
  };
  // The values 5 and -1 lie just outside the range 0 to 4. They give an empty layout but still
  // window Report35, the one that types 0 to 2 share, so an unknown type can be told by its layout
  // and not by its window.
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutIdOf(ReportKind::Invest, 0, c.invType), QString::fromLatin1(c.layout)) << c.invType;
    EXPECT_EQ(WindowOf(ReportKind::Invest, c.invType), c.window) << c.invType;
  }
}

}  // namespace
