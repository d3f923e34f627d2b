// The import and export commands of the main window, chosen from the menus as a user does: from
// a viewer the import opens the register as an empty import list (closed again when nothing was
// imported), the export goes out for every line; the register's own file buttons follow.
#include <gtest/gtest.h>

#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>

#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "tests/common/TestSupport.h"
#include "tests/common/UserInput.h"
#include "tests/shell/MainWindowFixture.h"
#include "viewers/ViewerRules.h"

namespace {

class MainFormExchange : public nktest::MainWindowTest {
 protected:
  void TearDown() override {
    nk::ActualServices().ExecuteActImport = nullptr;
    nk::ActualServices().ExecuteActExport = nullptr;
    MainWindowTest::TearDown();
  }
  // Opens the menu of the bar and clicks its item `name`, inside the window's running loop.
  void ChooseMenuItem(QMenu* menu, const char* name) {
    QMenuBar* bar = form->menuBar();
    QEventLoop loop;
    QTimer::singleShot(0, [&] { nktest::UserClick(bar, bar->actionGeometry(menu->menuAction()).center()); });
    QTimer::singleShot(100, [&] {
      QAction* item = form->findChild<QAction*>(QLatin1String(name));
      EXPECT_TRUE(item && item->isEnabled()) << name;
      if (item) nktest::UserClick(menu, menu->actionGeometry(item).center());
      if (menu->isVisible()) menu->close();
    });
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

TEST_F(MainFormExchange, ImportFromAViewerOpensAndClosesTheRegister) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  struct Seen {
    TActualMode mode;
    TFrameType frame;
    int listType;
    bool importButton;
  };
  std::vector<Seen> seen;
  int answer = mrCancel;
  auto* frame = qobject_cast<TActualFrame*>(f.ActualFrame);
  nk::ActualServices().ExecuteActImport = [&](TActualMode mode) {
    seen.push_back({mode, FrameType, ActualListType, !frame->ImportBtn->isHidden() && frame->ImportBtn->isEnabled()});
    return answer;
  };
  ChooseMenuItem(f.findChild<QMenu*>("FileMenu"), "ActImportMenu");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].mode, amActual);
  EXPECT_EQ(seen[0].frame, ftActual);
  EXPECT_EQ(seen[0].listType, 7);
  EXPECT_TRUE(seen[0].importButton);
  EXPECT_EQ(FrameType, ftViewer) << "nothing imported: the register closed again";

  // The budget import belongs to the budget viewer.
  answer = mrOk;
  f.FrameTypeChange(ftViewer, vtBud);
  ChooseMenuItem(f.findChild<QMenu*>("BudgetMenu"), "BudImportMenu");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].mode, amBudget);
  EXPECT_EQ(FrameType, ftActual) << "the import list stays in front";
  EXPECT_EQ(frame->ActualTypeLabel->text(), QStringLiteral("外部のファイルを取り込む"));

  // While the register shows the import list, the register's button runs the import again.
  nktest::UserClick(frame->ImportBtn);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].mode, amBudget);
}

TEST_F(MainFormExchange, ExportFromAViewerWritesEveryLine) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  std::vector<std::pair<TFileGrid*, TActualMode>> seen;
  nk::ActualServices().ExecuteActExport = [&](TFileGrid* grid, TActualMode mode) {
    seen.push_back({grid, mode});
    return static_cast<int>(mrCancel);
  };
  ChooseMenuItem(f.findChild<QMenu*>("FileMenu"), "ActExportMenu");
  f.FrameTypeChange(ftViewer, vtBud);
  ChooseMenuItem(f.findChild<QMenu*>("BudgetMenu"), "BudExportMenu");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(static_cast<TFileGrid*>(nullptr), amActual));
  EXPECT_EQ(seen[1], std::make_pair(static_cast<TFileGrid*>(nullptr), amBudget));
}

// While the register is shown the export commands are its export button, when it shows one: the
// budget copy's result has none, and the budget export there does nothing.
TEST_F(MainFormExchange, ExportFromTheRegisterOnlyThroughItsShownButton) {
  struct Case {
    TActualMode mode;
    int listType;
    const char *menu, *item;
    bool button;  // the register shows an export button
  } cases[] = {
      {amBudget, 8, "BudgetMenu", "BudExportMenu", false},
      {amBudget, 1, "BudgetMenu", "BudExportMenu", true},
      {amActual, 1, "FileMenu", "ActExportMenu", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listType);
    nktest::ScopedMessageResponder boxes;
    TMainForm& f = MakeForm();
    f.FrameTypeChange(ftViewer, c.mode == amBudget ? vtBud : vtBase);
    int exports = 0;
    nk::ActualServices().ExecuteActExport = [&](TFileGrid*, TActualMode) { return ++exports, static_cast<int>(mrCancel); };
    BudgetMode = c.mode;
    ActualListType = c.listType;
    TObjRec rec;
    SetAllObjRec(rec);
    nk::MainFormServices().OpenRegister(rec, QStringLiteral("一覧"), QString());
    ASSERT_EQ(FrameType, ftActual);
    auto* frame = qobject_cast<TActualFrame*>(f.ActualFrame);
    ASSERT_EQ(!frame->ExportBtn->isHidden(), c.button);
    ChooseMenuItem(f.findChild<QMenu*>(c.menu), c.item);
    // An empty list has nothing to export: the shown button says so; no button, no word.
    EXPECT_EQ(exports, 0);
    EXPECT_EQ(boxes.Texts().size(), c.button ? 1 : 0) << boxes.Texts().join(u'|').toStdString();
    form.reset();
    nk::ResetMainFormCalls();  // the calls reached this window's register
  }
}

}  // namespace
