// The investment analysis' report button on the analysis' own fixture reaches the tables report
// through the library's request body (request files, layout by InvType, dispatch), for the
// holdings list, the forecast and the actual performance.
#include <gtest/gtest.h>

#include <QLabel>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "data/ReportRequest.h"
#include "platform/DrawGrid.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report35.h"
#include "reports/views/ViewReports.h"
#include "store/DataLifecycle.h"
#include "tests/invest/InvViewFixture.h"

namespace nktest {
namespace {

// One analysis per test: in this process the library's request body reads the master lists
// into the same globals the analysis computes from (the loaded library has its own).
struct MenuCase {
  int type;
  const char* layout;
  const char* caption;
  int columns;
  int rows;  // lines shown: accounts, brands (closed as the view holds them), total
};

class Report35MenuTest : public InvViewTest {
 protected:
  void SetUp() override {
    // The library's start-up finds its folders once; the fixture's data set comes after it.
    nk::repo::StartReportLibrary();
    InvViewTest::SetUp();
    nk::repo::ResetReportUnits();
    nk::repo::RegisterViewReports();
    ASSERT_TRUE(CreateUnicodeFile(TempDBPath + "Nokaru.BTF"));
    QDir().mkpath(UserPath + "Temp");
    SystemStartDate = nk::EncodeDate(2015, 1, 1);
  }
  void TearDown() override {
    nk::ResetReportLibraryCalls();
    nk::repo::ResetReportUnits();
    ReportName.clear();
    InvViewTest::TearDown();
  }
  // Shows analysis c.type, clicks its report button; the library's request body runs in-process
  // and opens the report window, whose page is read and closed.
  void Check(const MenuCase& c) {
    frame_->FrameInit();
    frame_->HDateEdit->SetAsDateTime(nk::EncodeDate(2024, 6, 30));
    frame_->DateEditExit();
    if (c.type != frame_->InvType) Run({Choose(frame_->InvTypeCombo, c.type)});
    ASSERT_EQ(frame_->InvType, c.type);
    QString caption, layout, date;
    int columns = 0, rows = 0;
    nk::ReportLibraryServices().Call = [&](nk::ReportLibrary, intptr_t window, QString&) {
      RunOnModal([window] { nk::repo::ExecuteReportRequest(window); },
                 {[&](QWidget* w) {
                   auto* form = dynamic_cast<nk::repo::TReport35Form*>(w);
                   ASSERT_NE(form, nullptr);
                   caption = form->TypeLabel->text();
                   layout = ReportLayout.LayoutID;
                   date = form->InvestDateLabel->text();
                   columns = form->DetailGrid->ColCount();
                   rows = static_cast<int>(form->ValueList.size());
                   UserClick(form->CloseBtn);
                 }});
      return 0;
    };
    Run({[&] { QTest::mouseClick(frame_->ReportBtn, Qt::LeftButton); }});
    EXPECT_EQ(layout, c.layout);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(date, "評価日:2024/06/30");
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
  }
};

TEST_F(Report35MenuTest, HoldingsButtonOpensTheHoldingsTable) {
  Check({0, "REPORT35", "保有銘柄のリスト：アカウント別", 12, 7});
}
TEST_F(Report35MenuTest, ForecastButtonOpensTheForecastTable) {
  Check({1, "REPORT36", "パフォーマンス（予測）：アカウント別", 13, 9});
}
TEST_F(Report35MenuTest, ActualButtonOpensTheActualPerformanceTable) {
  Check({2, "REPORT37", "パフォーマンス（実績）：アカウント別", 13, 7});
}

}  // namespace
}  // namespace nktest
