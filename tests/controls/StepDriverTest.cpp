// The steps that drive a dialog in the GUI tests: a step that opens a pick list and answers it
// itself must have answered before the next step looks, however slow the step was to open it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QThread>

#include "common/Steps.h"
#include "common/UserInput.h"
#include "controls/CompoEsCombo.h"

namespace {

TEST(StepDriver, TheNextStepSeesTheChoiceOfAComboListOpenedLate) {
  // A step that takes longer than the steps' pace before its list opens (a loaded machine): the
  // next step's time has come by the time the list's loop runs.
  for (const int delayMs : {0, 80}) {
    QDialog dialog;
    dialog.setGeometry(200, 200, 300, 120);
    auto* combo = new TComboEs(&dialog);
    combo->setGeometry(20, 20, 160, 20);
    combo->SetMenuItems({"予算のみ", "予算・実績", "予算・達成率"});
    combo->SetItemIndex(2);
    QString shown;
    nktest::RunModal(&dialog, {[&] {
                                 QThread::msleep(delayMs);
                                 nktest::ChooseComboItem(combo, 1)();
                               },
                               [&] { shown = combo->Caption(); }});
    EXPECT_EQ(shown, "予算・実績") << delayMs << " ms";
  }
}

}  // namespace
