// The budget viewer's report button reaches the budget-viewer report: the viewer writes its
// request and rows with its own routine, the report library's request body (run in-process in
// place of the loaded library) opens the report window, and the window shows the viewer's tree
// with the amounts the viewer shows.
#include "common/UserInput.h"
#include "data/ReportRequest.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report31.h"
#include "reports/views/Report31Cells.h"
#include "reports/views/ViewReports.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/viewers/BudViewFixture.h"

namespace {

TEST_F(BudViewFrameTest, ReportButtonOpensTheBudgetViewerReport) {
  nk::repo::StartReportLibrary();
  nk::SetUserPaths();
  QDir().mkpath(TempDBPath);
  QFile::remove(nk::WorkSettingsFile());
  ASSERT_TRUE(CreateUnicodeFile(nk::WorkSettingsFile()));
  nktest::ScopedPdfPrinter printer(600);
  nk::repo::ResetReportUnits();
  nk::repo::RegisterViewReports();
  nk::ReportLibraryServices().Call = [](nk::ReportLibrary, intptr_t window, QString&) {
    return nk::repo::ExecuteReportRequest(window);
  };
  Open(duYearly);
  const TDateTime viewerStart = SystemStartDate;
  nk::repo::TReport31Form* form = nullptr;
  const bool ran = nktest::RunOnModal([&] { frame->ReportOut(); }, {[&](QWidget* w) {
    form = qobject_cast<nk::repo::TReport31Form*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ReportLayout.LayoutID, "REPORT31");
    EXPECT_EQ(SystemStartDate, viewerStart) << "the viewer hands over its data start";
    EXPECT_EQ(form->Data.BaseBudList.Lines(), frame->BaseBudList.Lines());
    EXPECT_EQ(form->BudActMode, 5);
    EXPECT_EQ(form->Data.DateL.front(), D("2024/04/01"));
    // Food in May as the viewer shows it: budget and actual of the month, negated for expenses.
    const int food = form->Data.BaseBudList.IndexOfKey("7F000001");
    ASSERT_GE(food, 0);
    const nk::repo::TBudColumns cols = nk::repo::MakeBudColumns(5, 0, 0, 11);
    EXPECT_EQ(nk::repo::BudCellValue(form->Data, cols, food, 4, SystemStartDate, D("2024/12/10")).Text, "63,000");
    EXPECT_EQ(nk::repo::BudCellValue(form->Data, cols, food, 5, SystemStartDate, D("2024/12/10")).Text, "63,630");
    nktest::UserClick(form->CloseBtn);
  }});
  EXPECT_TRUE(ran);
  nk::ResetReportLibraryCalls();
  nk::repo::ResetReportUnits();
}

}  // namespace
