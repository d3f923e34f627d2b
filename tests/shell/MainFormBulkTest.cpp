// The bulk-entry commands of the main window: from the money viewer the periodic entry opens an
// empty register of the periodic-entry kind and its dialog; Cancel closes the register again.
// In the budget viewer the three budget commands are enabled.
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "entry/Actual.h"
#include "entry/BudFixa.h"
#include "entry/Fixation.h"
#include "tests/common/UserInput.h"

namespace {

class MainFormBulk : public nktest::MainWindowTest {
 protected:
  // Clicks the menu bar title of top and then its item, as the user does; `whileOpen` runs once
  // the dialog the item opens is the active modal window.
  void Choose(QMenu* top, const char* name, const std::function<void(QWidget*)>& whileOpen) {
    RunWindow([&] {
      QMenuBar* bar = form->menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
      ASSERT_TRUE(QTest::qWaitFor([top] { return top->isVisible(); }, 2000));
      (void)QTest::qWaitForWindowExposed(top, nktest::kWindowWaitMs);
      QAction* item = form->MenuItem(name);
      ASSERT_NE(item, nullptr);
      enabled = item->isEnabled();
      if (!enabled) {
        top->close();
        return;
      }
      QTimer::singleShot(100, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        whileOpen(modal);
      });
      QTest::mouseMove(top, top->actionGeometry(item).center());
      QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(item).center());
    });
  }
  bool enabled = false;
};

TEST_F(MainFormBulk, PeriodicEntryFromTheMoneyViewerOpensAndClosesItsRegister) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  bool dialogShown = false;
  TFrameType frameWhileOpen = ftNone;
  int listTypeWhileOpen = -1;
  Choose(f.OptionMenu, "FixationMenu", [&](QWidget* modal) {
    auto* dialog = qobject_cast<TFixationForm*>(modal);
    dialogShown = dialog != nullptr;
    frameWhileOpen = FrameType;
    listTypeWhileOpen = ActualListType;
    if (dialog) nktest::UserClick(dialog->CancelBtn);
  });
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(frameWhileOpen, ftActual);
  EXPECT_EQ(listTypeWhileOpen, 2);
  EXPECT_EQ(BudgetMode, amActual);
  EXPECT_EQ(FrameType, ftViewer) << "Cancel closes the register opened for the dialog";
  EXPECT_EQ(ViewType, vtBase);
}

// Ctrl+G works in the money viewer from the start, no menu having been opened before.
TEST_F(MainFormBulk, CtrlGInTheMoneyViewerOpensThePeriodicEntryWithNoMenuOpenedBefore) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  bool opened = false, dialogShown = false;
  RunWindow([&] {
    opened = nktest::RunOnModal([&] { nktest::UserKey(&f, Qt::Key_G, Qt::ControlModifier); },
                                {[&](QWidget* modal) {
                                  auto* dialog = qobject_cast<TFixationForm*>(modal);
                                  dialogShown = dialog != nullptr;
                                  if (dialog) nktest::UserClick(dialog->CancelBtn);
                                }});
  });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(FrameType, ftViewer);
}

TEST_F(MainFormBulk, BudgetCommandsNeedTheBudgetViewer) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  Choose(f.BudgetMenu, "BudFixaMenu", [](QWidget*) {});
  EXPECT_FALSE(enabled);
  f.FrameTypeChange(ftViewer, vtBud);
  bool dialogShown = false;
  Choose(f.BudgetMenu, "BudFixaMenu", [&](QWidget* modal) {
    auto* dialog = qobject_cast<TBudFixaForm*>(modal);
    dialogShown = dialog != nullptr;
    EXPECT_EQ(BudgetMode, amBudget);
    if (dialog) nktest::UserClick(dialog->CancelBtn);
  });
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(dialogShown);
  EXPECT_TRUE(f.MenuItem("BudMakeMenu")->isEnabled());
  EXPECT_TRUE(f.MenuItem("BudCopyMenu")->isEnabled());
  EXPECT_EQ(ViewType, vtBud);
}

}  // namespace
