// The main window's commands for the environment settings, the data rebuild and the calculator.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include "controls/CompoEsControls.h"

#include "shell/Calc.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/TypeDef.h"

namespace {

// Frame and view type are program-wide globals that the enabling test overwrites, and the
// calculator's state and the call table also outlive a window. Both ends of a test therefore reset
// what the next one would inherit.
struct MainFormTools : ::testing::Test {
  void SetUp() override {
    nk::ResetMainFormCalls();
    nk::ResetCalcState();
  }
  void TearDown() override {
    nk::ResetCalcState();
    FrameType = ftNone;
    ViewType = vtBase;
  }
};

TEST_F(MainFormTools, SettingsAndRebuildAreEnabledInTheMoneyViewerOnly) {
  TMainForm form;
  auto* init = form.FileMenu->findChild<QAction*>(QStringLiteral("InitMenu"));
  auto* mente = form.FileMenu->findChild<QAction*>(QStringLiteral("MenteMenu"));
  ASSERT_NE(init, nullptr);
  ASSERT_NE(mente, nullptr);
  EXPECT_EQ(init->text(), "環境設定(&K)．．．");
  EXPECT_EQ(mente->text(), "データの再構築--保守--(&M)．．．");
  // Both conditions have to hold: the viewer frame with the base view enables the items, while the
  // same view under ftNone or ftActual, or another view inside the viewer, does not.
  const struct {
    TFrameType frame;
    TViewType view;
    bool enabled;
  } cases[] = {{ftNone, vtBase, false}, {ftViewer, vtBase, true}, {ftViewer, vtBud, false}, {ftViewer, vtInfo, false},
               {ftActual, vtBase, false}};
  for (const auto& c : cases) {
    FrameType = c.frame;
    ViewType = c.view;
    // Opening the menu after the globals are set gives the window its chance to refresh the items,
    // so the menu is opened anew for each row and hidden again.
    form.FileMenu->popup(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_EQ(init->isEnabled(), c.enabled) << int(c.frame) << "/" << int(c.view);
    EXPECT_EQ(mente->isEnabled(), c.enabled) << int(c.frame) << "/" << int(c.view);
    form.FileMenu->hide();
  }
}

TEST_F(MainFormTools, ViewMenuOpensTheCalculatorBelowTheCalculatorButton) {
  TaxRate = 10;
  TaxMode = 2;
  TMainForm form;
  form.resize(800, 600);
  const QWidget* button = form.CalcuratorBtn;
  auto* item = form.ViewerMenu->findChild<QAction*>(QStringLiteral("CalcuratorMenu"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "電卓を表示する(&C)");
  form.ViewerMenu->popup(QPoint(10, 10));
  QApplication::processEvents();
  // Clicking the item's rectangle goes through the menu's own mouse handling; actionGeometry is in
  // menu coordinates, which mouseClick expects.
  QTest::mouseClick(form.ViewerMenu, Qt::LeftButton, {}, form.ViewerMenu->actionGeometry(item).center());
  QApplication::processEvents();
  TCalcForm* calc = nk::CalcWindow();
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->Key(nk::ckPercent)->text(), "+税");
  // The expected position comes from the button's rectangle in screen coordinates, because a
  // top-level window's pos() is on the screen too.
  EXPECT_EQ(calc->pos(), nk::CalcPlaceBelow(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  calc->close();
}

TEST_F(MainFormTools, CalculatorButtonOfTheSpeedBarOpensTheCalculator) {
  TMainForm form;
  MainForm = &form;  // the program's one main window, as the program body makes it
  form.resize(800, 600);
  form.show();
  // A disabled button swallows clicks, so this separates a disabled button from a command that
  // opens nothing.
  ASSERT_TRUE(form.CalcuratorBtn->isEnabled());
  QTest::mouseClick(form.CalcuratorBtn, Qt::LeftButton);
  QApplication::processEvents();
  TCalcForm* calc = nk::CalcWindow();
  ASSERT_NE(calc, nullptr);
  EXPECT_TRUE(calc->isVisible());
  EXPECT_EQ(calc->pos(), nk::CalcPlaceBelow(QRect(form.CalcuratorBtn->mapToGlobal(QPoint(0, 0)), form.CalcuratorBtn->size())));
  calc->close();
}

}  // namespace
