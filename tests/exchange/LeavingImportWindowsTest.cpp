// The import windows left without storing: Esc, the Cancel button and the close box all answer
// cancel (2), so the callers close the import register as they do after the Cancel button.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "exchange/ActImport.h"
#include "exchange/DownLoad.h"
#include "exchange/EdyLoad.h"
#include "exchange/ExchangeCalls.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "tests/common/UserInput.h"
#include "tests/data/JournalFixture.h"

namespace {

// Opens three import windows through their Execute calls, leaves each one in three ways and checks
// the answer that comes back. The fixture keeps the global ActualListType, which the statement
// case overwrites, and resets the exchange calls around each test.
class LeavingImportWindowsTest : public nktest::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    ProgramTitle = QStringLiteral("ノカル６");
    keptListType_ = ActualListType;
    nk::ResetExchangeCalls();
  }
  void TearDown() override {
    nk::ResetExchangeCalls();
    // The statement case leaves 4 in this global, which would otherwise stay set for later tests
    // in the same process.
    ActualListType = keptListType_;
    JournalTest::TearDown();
  }
  Integer keptListType_ = 0;
};

TEST_F(LeavingImportWindowsTest, EveryWayOutAnswersCancel) {
  struct Window {
    const char* name;
    std::function<int()> open;
  };
  const Window windows[] = {
      {"statement", [] {
         // ExecuteDownLoad takes no argument, so the list type has to be in the global before the
         // call.
         ActualListType = 4;
         return ExecuteDownLoad();
       }},
      {"text file", [] { return ExecuteActImport(amActual); }},
      {"Edy", [] { return ExecuteEdyLoad(); }},
  };
  struct Leave {
    const char* name;
    std::function<void(QWidget*)> step;
  };
  const Leave leaves[] = {
      {"Esc", [](QWidget* w) { nktest::UserKey(w, Qt::Key_Escape); }},
      {"Cancel button",
       [](QWidget* w) {
         // The step receives a plain QWidget, so the button is found by its caption; if none
         // matches, nothing is clicked.
         for (QPushButton* b : w->findChildren<QPushButton*>())
           if (b->text() == QStringLiteral("キャンセル")) nktest::UserClick(b);
       }},
      {"close box", [](QWidget* w) { w->close(); }},
  };
  // Three windows by three ways out make nine runs; EXPECT lets the rest go on after a failure.
  for (const Window& window : windows)
    for (const Leave& leave : leaves) {
      // Starts at -1, so a call that never returned cannot pass for mrCancel (2).
      int result = -1;
      EXPECT_TRUE(nktest::RunOnModal([&] { result = window.open(); }, {leave.step})) << window.name << " / " << leave.name;
      EXPECT_EQ(result, mrCancel) << window.name << " / " << leave.name;
    }
}

}  // namespace
