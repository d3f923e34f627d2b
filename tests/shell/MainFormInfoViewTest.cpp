// Today's status in the main window with the program's own calls: the speed bar's button opens
// the real frame on the household data set, its close button returns to the money viewer.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QtTest/QTest>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "platform/DrawGrid.h"
#include "store/Common.h"
#include "viewers/BaseView.h"
#include "data/ReportRequest.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/viewers/InfoFixture.h"
#include "viewers/InfoView.h"

namespace nktest {
namespace {

using InfoViewWindow = MainWindowTest;

TEST_F(InfoViewWindow, InfoButtonOpensTodaysStatusAndCloseReturnsToTheViewer) {
  infotest::InfoDataSet data;
  TMainForm& f = MakeForm();
  MainForm = &f;  // as the program body sets it; the calls reach the window through it
  f.FrameTypeChange(ftViewer, vtBase);
  ASSERT_NE(f.InfoView, nullptr);
  ASSERT_TRUE(f.InfoBtn->isEnabled());
  RunWindow([&] { QTest::mouseClick(f.InfoBtn, Qt::LeftButton, {}, QPoint(15, 15)); });
  EXPECT_EQ(ViewType, vtInfo);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.InfoViewFrame);
  EXPECT_EQ(f.InfoView->InfoCurDate, nk::Today());
  EXPECT_FALSE(f.InfoView->TermDateLabel->text().isEmpty());
  EXPECT_TRUE(f.InfoView->ReportBtn->isEnabled());

  // A date inside the data set.
  f.InfoView->InfoCurDate = infotest::D("2024/05/20");
  f.InfoView->FrameReshow();
  EXPECT_EQ(f.InfoView->CarryLabels[0]->text(), QStringLiteral("41,800"));

  // The report menu's item hands the page shown to the report library.
  UserPath = MakeScratchSubdir("user") + "/";
  QDir().mkpath(UserPath + "Temp");
  QStringList rows;
  nk::ReportLibraryServices().Call = [&](nk::ReportLibrary, intptr_t, QString&) {
    const QByteArray bytes = ReadAllBytes(nk::RepoDataPath());
    rows = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
               .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return 0;
  };
  QAction* item = f.MenuItem("InfoViewReportMenu");
  auto* menu = qobject_cast<QMenu*>(item->parent());
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  ASSERT_TRUE(item->isEnabled());
  RunWindow([&] { item->trigger(); });
  nk::ResetReportLibraryCalls();
  ASSERT_GE(rows.size(), 7);
  EXPECT_EQ(rows[0], QStringLiteral("2024/05/20"));
  EXPECT_EQ(rows[6], QStringLiteral("41,800"));

  RunWindow([&] { QTest::mouseClick(f.InfoView->CloseBtn, Qt::LeftButton, {}, QPoint(5, 5)); });
  EXPECT_EQ(ViewType, vtBase);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.BaseViewFrame);
  // The keys go to the viewer's grid at once: the active side's tree grid without a selection.
  QApplication::processEvents();
  EXPECT_EQ(f.focusWidget(), f.BaseView->AccGrid);

  // With a selected cell, its grid: a cell of the category summary columns of the May view.
  ViewDate = infotest::D("2024/05/20");
  DispUnit = duMonthly;
  f.resize(1100, 640);
  CalcGridMetrics();
  f.BaseView->FrameInit();
  TDrawGrid* sums = f.BaseView->CatGridS;
  for (int row = 1; row < sums->RowCount() && f.BaseView->SelectCell.Grid != sums; ++row) {
    const TRect r = sums->CellRect(0, row);
    if (!r.IsEmpty()) RunWindow([&] { nktest::UserClick(sums->viewport(), r.ToQRect().center()); });
  }
  ASSERT_EQ(f.BaseView->SelectCell.Grid, sums);
  RunWindow([&] { QTest::mouseClick(f.InfoBtn, Qt::LeftButton, {}, QPoint(15, 15)); });
  ASSERT_EQ(ViewType, vtInfo);
  RunWindow([&] { nktest::UserClick(f.InfoView->CloseBtn, QPoint(5, 5)); });
  QApplication::processEvents();
  EXPECT_EQ(f.focusWidget(), sums);
}

}  // namespace
}  // namespace nktest
