// A report chosen in the report menu by a user reaches the library, which reads the keys the
// menu wrote: the program's hand-off and the library's reading agree.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "data/CatalogueFixture.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "shell/MainFormCalls.h"
#include "shell/PrnMenu.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"

namespace {

// Runs both sides in one process: simulated clicks drive the real menu form, the replaced library
// call runs the real request reader, and a stubbed report window records the keys it is handed.
// Those keys are then compared with the ones left in the request file.
TEST(ReportMenuRequest, MenuChoicesReachTheLibrary) {
  nktest::ScopedMessageResponder answer;
  nk::repo::StartReportLibrary();
  nktest::FillCatalogue();
  QDir().mkpath(TempDBPath);
  QFile::remove(nk::WorkSettingsFile());
  ASSERT_TRUE(CreateUnicodeFile(nk::WorkSettingsFile()));
  nk::ResetMainFormCalls();
  nk::MainFormServices().ViewerPeriodState = nullptr;
  FrameType = ftNone;
  StartMonthOfYear = 4;
  StartDayOfMonth = 1;
  MonthOfStartDay = QStringLiteral("Current");
  SystemStartDate = nk::EncodeDate(2015, 4, 1);
  ReportName.clear();  // the menu opens on no report chosen before

  QStringList seen;
  QString layout;
  nk::repo::ResetReportUnits();
  // Reporting success without building a table lets the request go on to the window stub with its
  // keys.
  nk::repo::ReportUnits().MakeReportTable = [](const nk::repo::ReportCall&, nk::repo::ReportWork&) { return true; };
  // The stub writes to this test's locals by reference, so it must be removed before they go out
  // of scope.
  nk::repo::ReportUnits().windows[nk::ReportWindow::Report08].show = [&](const nk::repo::ReportCall&,
                                                                         const nk::repo::ReportWork& work) {
    seen = work.KeyList;
    layout = ReportLayout.LayoutID;
  };
  nk::ReportLibraryServices().Call = [](nk::ReportLibrary, intptr_t window, QString&) {
    return nk::repo::ExecuteReportRequest(window);
  };

  TPrnMenuForm form(nullptr);
  {
    // A tab bar signals only a real change of index, so the signal is blocked and the handler
    // called once by hand, whichever tab was current.
    const QSignalBlocker block(form.ReportTypeTab);
    form.ReportTypeTab->setCurrentIndex(0);
  }
  form.ReportTypeTabChange();
  nktest::RunModal(&form, {[&] {
                             const auto items = form.MenuListBox->findItems(QStringLiteral("ＡＢＣ分析"), Qt::MatchExactly);
                             // A failed assertion leaves only this step; the later clicks still
                             // run, and Cancel still closes the form.
                             ASSERT_EQ(items.size(), 1);
                             nktest::UserClick(form.MenuListBox->viewport(),
                                               form.MenuListBox->visualItemRect(items[0]).center());
                           },
                           [&] { nktest::UserClick(form.NextBtn); },
                           [&] { nktest::UserClick(form.NextBtn); },
                           [&] { nktest::UserClick(form.CancelBtn); }});
  // The hooks are reset ahead of the checks because a failed ASSERT returns at once and would
  // leave them in place for later tests.
  nk::ResetReportLibraryCalls();
  nk::repo::ResetReportUnits();
  nk::ResetMainFormCalls();

  EXPECT_TRUE(answer.Texts().isEmpty()) << answer.Texts().join(u'/').toStdString();
  EXPECT_EQ(layout, QStringLiteral("REPORT08"));
  const nk::MemIniFile request(nk::ReportRequestPath());
  const int count = request.ReadInteger(QStringLiteral("KEYLIST"), QStringLiteral("COUNT"), 0);
  // Without this, two empty lists would compare equal below.
  ASSERT_GT(count, 0);
  QStringList written;
  // Keys are numbered from 1: a COUNT of 2 reads KEY1 and KEY2.
  for (int n = 1; n <= count; ++n) {
    const QStringList f = nk::SplitCommaText(request.ReadString(QStringLiteral("KEYLIST"), QStringLiteral("KEY%1").arg(n), QString()));
    written << f.value(0) + u'\t' + f.value(1) + u'\t' + f.value(2);
  }
  EXPECT_EQ(seen, written);
  // A fixed code also catches both lists being wrong in the same way.
  EXPECT_EQ(GetTabField(seen.value(0), 1), QStringLiteral("6A000001"));
}

}  // namespace
