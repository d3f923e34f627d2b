// The search commands of the main window: from the money viewer (journal lines) or the budget
// viewer (budget lines) each opens an empty search-result register and its search dialog; Cancel
// closes the register again and frees the dialog.
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "entry/Actual.h"
#include "entry/BudSearch.h"
#include "entry/Search.h"
#include "shell/MainFormCalls.h"
#include "tests/common/UserInput.h"
#include "viewers/ViewerRules.h"

namespace {

class MainFormSearch : public nktest::MainWindowTest {
 protected:
  void TearDown() override {
    ReleaseSearch();
    ReleaseBudSearch();
    nktest::MainWindowTest::TearDown();
  }
  // Clicks the Option menu's title and then the search item, as the user does; `whileOpen` runs
  // once the dialog the item opens is the active modal window.
  void ChooseSearch(TMainForm& f, const std::function<void(QWidget*)>& whileOpen, bool budget = false) {
    RunWindow([&] {
      QMenu* top = budget ? f.BudgetMenu : f.OptionMenu;
      QMenuBar* bar = form->menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
      ASSERT_TRUE(QTest::qWaitFor([top] { return top->isVisible(); }, 2000));
      (void)QTest::qWaitForWindowExposed(top, nktest::kWindowWaitMs);
      QAction* item = form->MenuItem(budget ? "BudSearchMenu" : "SearchMenu");
      ASSERT_NE(item, nullptr);
      enabled = item->isEnabled();
      if (!enabled) {
        top->close();
        return;
      }
      QTimer::singleShot(100, [&] { whileOpen(QApplication::activeModalWidget()); });
      QTest::mouseMove(top, top->actionGeometry(item).center());
      QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(item).center());
    });
  }
  bool enabled = false;
};

TEST_F(MainFormSearch, CancelledFirstSearchClosesItsRegisterAndFreesTheDialog) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  bool dialogShown = false;
  TFrameType frameWhileOpen = ftNone;
  int listTypeWhileOpen = -1;
  ChooseSearch(f, [&](QWidget* modal) {
    auto* dialog = qobject_cast<TSearchForm*>(modal);
    dialogShown = dialog != nullptr;
    frameWhileOpen = FrameType;
    listTypeWhileOpen = ActualListType;
    if (dialog) nktest::UserClick(dialog->CancelBtn);
  });
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(frameWhileOpen, ftActual);
  EXPECT_EQ(listTypeWhileOpen, 1);
  EXPECT_EQ(BudgetMode, amActual);
  EXPECT_EQ(FrameType, ftViewer) << "Cancel closes the register opened for the search";
  EXPECT_EQ(ViewType, vtBase);
  EXPECT_EQ(SearchFormInstance(), nullptr);
}

TEST_F(MainFormSearch, CancelledFirstBudgetSearchClosesItsRegisterAndFreesTheDialog) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBud);
  bool dialogShown = false;
  TFrameType frameWhileOpen = ftNone;
  TActualMode modeWhileOpen = amActual;
  ChooseSearch(
      f,
      [&](QWidget* modal) {
        auto* dialog = qobject_cast<TBudSearchForm*>(modal);
        dialogShown = dialog != nullptr;
        frameWhileOpen = FrameType;
        modeWhileOpen = BudgetMode;
        if (dialog) nktest::UserClick(dialog->CancelBtn);
      },
      true);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(frameWhileOpen, ftActual);
  EXPECT_EQ(modeWhileOpen, amBudget);
  EXPECT_EQ(FrameType, ftViewer) << "Cancel closes the register opened for the search";
  EXPECT_EQ(ViewType, vtBud);
  EXPECT_EQ(BudSearchFormInstance(), nullptr);
}

// A search-result register's own search button opens the dialog again; Cancel keeps the list.
TEST_F(MainFormSearch, TheSearchResultRegistersButtonSearchesAgain) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  BudgetMode = amActual;
  ActualListType = 1;
  TObjRec rec;
  SetAllObjRec(rec);
  ASSERT_TRUE(nk::MainFormServices().OpenRegister);
  nk::MainFormServices().OpenRegister(rec, QStringLiteral("検索・書き出し"), QString());
  auto* frame = qobject_cast<TActualFrame*>(f.ActualFrame);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->SearchBtn->isVisible());
  EXPECT_EQ(frame->SearchBtn->toolTip(), QStringLiteral("アクチュアルデータを検索します"));
  f.grab().save(QStringLiteral("/tmp/register_search.png"));
  bool dialogShown = false;
  RunWindow([&] {
    QTimer::singleShot(100, [&] {
      auto* dialog = qobject_cast<TSearchForm*>(QApplication::activeModalWidget());
      dialogShown = dialog != nullptr;
      if (dialog) nktest::UserClick(dialog->CancelBtn);
    });
    nktest::UserClick(frame->SearchBtn);
  });
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(FrameType, ftActual) << "a cancelled search again keeps the search result";
  // Another register has no search button.
  ActualListType = 0;
  frame->FrameReshow();
  EXPECT_FALSE(frame->SearchBtn->isVisible());
}

// The speed bar's "検索" label over a search-result list searches again as the button above it
// does: the journal search over journal lines, the budget search over budget lines.
TEST_F(MainFormSearch, TheLabelUnderTheSearchButtonSearchesAgainInEitherList) {
  struct Case {
    TActualMode mode;
    const char* title;
  };
  for (const Case& c : {Case{amActual, "検索・書き出し"}, Case{amBudget, "予算検索"}}) {
    SCOPED_TRACE(c.title);
    TMainForm& f = MakeForm();
    f.FrameTypeChange(ftViewer, c.mode == amBudget ? vtBud : vtBase);
    BudgetMode = c.mode;
    ActualListType = 1;
    TObjRec rec;
    SetAllObjRec(rec);
    nk::MainFormServices().OpenRegister(rec, QString::fromUtf8(c.title), QString());
    ASSERT_EQ(FrameType, ftActual);
    ASSERT_TRUE(f.SearchBtnLabel->isVisible());
    QString shown;
    RunWindow([&] {
      QTimer::singleShot(100, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        shown = modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
        if (auto* d = qobject_cast<TSearchForm*>(modal)) nktest::UserClick(d->CancelBtn);
        if (auto* d = qobject_cast<TBudSearchForm*>(modal)) nktest::UserClick(d->CancelBtn);
      });
      nktest::UserClick(f.SearchBtnLabel, QPoint(3, 5));
    });
    EXPECT_EQ(shown, c.mode == amBudget ? u"TBudSearchForm" : u"TSearchForm");
    EXPECT_EQ(FrameType, ftActual) << "a cancelled search again keeps the list";
    ReleaseSearch();
    ReleaseBudSearch();
    form.reset();
    nk::ResetMainFormCalls();  // the calls reached this window's register
  }
}

}  // namespace
