// The budget viewer in the main window: the speed bar's budget button brings the real frame to
// the front on the fiscal year's months, its close button and Esc return to the money viewer.
#include <QStackedWidget>
#include <QTest>

#include "MainWindowFixture.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "platform/Color.h"
#include "store/Common.h"
#include "store/FuncsDate.h"
#include "viewers/BudView.h"
#include "viewers/ViewerCalls.h"

namespace {

class BudViewInMainWindow : public nktest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = ParseDate(QStringLiteral("2023/04/01"));
    ViewDate = ParseDate(QStringLiteral("2024/06/10"));
    FldLength = 10;
    BaseNameSize = 12;
    BudActMode = 5;
    if (CategoryList == nullptr) CategoryList = new TStringListEs;
    CategoryList->KeyPos = 3;
    CategoryList->KeyLen = 8;
    CategoryList->Assign({QStringLiteral("-05H900000\tアクチュアルデータ\t\t5H"), QStringLiteral("-16H900000\t収　入\t\t6H"),
                          QStringLiteral(".26A000001\t給与\t\t6A"), QStringLiteral("-17H900000\t支　出\t\t7H"),
                          QStringLiteral(".27A000001\t食費\t\t7A")});
    nk::ViewerServices().LastDataDate = [] { return ParseDate(QStringLiteral("2024/12/31")); };
    nk::ResetBudViewCalls();
    nk::BudViewServices().BaseViewDisp = [this](const TStringListEs&, TDispUnit, int, std::span<const TDateTime>) {
      ++fills;
    };
  }
  void TearDown() override {
    MainForm = nullptr;
    nk::ResetBudViewCalls();
    nk::ResetViewerCalls();
    MainWindowTest::TearDown();
  }
  int fills = 0;
};

TEST_F(BudViewInMainWindow, BudgetButtonOpensTheFrameAndCloseReturns) {
  QStringList calls;
  nk::MainFormServices().BaseViewFrameInit = [&] { calls << QStringLiteral("BaseInit"); };
  nk::MainFormServices().BaseViewDisp = [&] { calls << QStringLiteral("BaseDisp"); };
  TMainForm& f = MakeForm();
  MainForm = &f;
  DispUnit = duMonthly;
  f.FrameTypeChange(ftViewer, vtBase);
  ASSERT_TRUE(f.BudViewBtn->isEnabled());
  RunWindow([&] { QTest::mouseClick(f.BudViewBtn, Qt::LeftButton, {}, QPoint(15, 15)); });
  EXPECT_EQ(ViewType, vtBud);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.BudViewFrame);
  ASSERT_NE(f.BudView, nullptr);
  EXPECT_TRUE(f.BudView->isVisible());
  EXPECT_EQ(f.BudView->DispUnit, duYearly);  // a month by day opens on the year's months
  EXPECT_EQ(f.BudView->BudGrid->ColCount(), 12 * 3 + 2);
  EXPECT_EQ(f.BudView->DateL[0], ParseDate(QStringLiteral("2024/04/01")));
  EXPECT_GE(fills, 1);

  RunWindow([&] { QTest::mouseClick(f.BudView->CloseBtn, Qt::LeftButton); });
  EXPECT_EQ(ViewType, vtBase);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.BaseViewFrame);
  EXPECT_EQ(calls, QStringList({QStringLiteral("BaseInit"), QStringLiteral("BaseDisp")}));

  // Esc with no grid focused goes through the main window's key routing.
  DispUnit = duQuarter;
  RunWindow([&] { QTest::mouseClick(f.BudViewBtn, Qt::LeftButton, {}, QPoint(15, 15)); });
  EXPECT_EQ(f.BudView->DispUnit, duQuarter);
  EXPECT_EQ(ViewType, vtBud);
  RunWindow([&] {
    f.BtnPanel->setFocus();
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  EXPECT_EQ(ViewType, vtBase);
}

// The frame is made before a data set's colour scheme is known: the scheme set afterwards
// (opening a data set, the settings dialog) reaches its title panel and background, which take
// the light panel colour; the buttons on the panel stand on it.
TEST_F(BudViewInMainWindow, AColourSchemeSetLaterReachesTheTitlePanel) {
  const TSchemeColors saved = SchemeColors;
  SchemeColors = {};
  TMainForm& f = MakeForm();
  MainForm = &f;
  ASSERT_NE(f.BudView, nullptr);
  SetColorScheme(2, 0);
  const QColor light = nk::ToQColor(SchemeColors.ButtonFaceLight);
  EXPECT_NE(SchemeColors.ButtonFaceLight, TColor(0));
  for (QWidget* w : {static_cast<QWidget*>(f.BudView), static_cast<QWidget*>(f.BudView->TitlePanel)}) {
    EXPECT_TRUE(w->autoFillBackground()) << w->objectName().toStdString();
    EXPECT_EQ(w->palette().color(QPalette::Window), light) << w->objectName().toStdString();
  }
  SchemeColors = saved;
}

}  // namespace
