// The Edy command of the main window, chosen from the option menu as a user does: from the money
// viewer the register opens as an empty Edy list under the Edy window; cancelled, it closes again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "entry/Actual.h"
#include "exchange/EdyLoad.h"
#include "tests/common/UserInput.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class MainFormEdy : public nktest::MainWindowTest {};

TEST_F(MainFormEdy, EdyCommandOpensTheWindowOverAnEdyList) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  auto* frame = qobject_cast<TActualFrame*>(f.ActualFrame);
  QMenu* menu = f.findChild<QMenu*>("OptionMenu");
  ASSERT_NE(menu, nullptr);
  QMenuBar* bar = f.menuBar();
  bool enabled = false, windowSeen = false;
  int listType = -1;
  TFrameType frameWhileOpen = ftNone;
  QString title;
  QEventLoop loop;
  QTimer::singleShot(0, [&] { nktest::UserClick(bar, bar->actionGeometry(menu->menuAction()).center()); });
  QTimer::singleShot(100, [&] {
    QAction* item = f.findChild<QAction*>(QStringLiteral("EdyMenu"));
    enabled = item && item->isEnabled();
    if (item) nktest::UserClick(menu, menu->actionGeometry(item).center());
    if (menu->isVisible()) menu->close();
  });
  QTimer::singleShot(250, [&] {
    auto* edy = qobject_cast<TEdyLoadForm*>(QApplication::activeModalWidget());
    windowSeen = edy != nullptr;
    listType = ActualListType;
    frameWhileOpen = FrameType;
    title = frame->ActualTypeLabel->text();
    if (edy) nktest::UserClick(edy->CancelBtn);
  });
  QTimer::singleShot(400, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(windowSeen);
  EXPECT_EQ(listType, 6);
  EXPECT_EQ(frameWhileOpen, ftActual);
  EXPECT_EQ(title, QStringLiteral("電子マネー：Edyからのデータ取り込み"));
  EXPECT_EQ(FrameType, ftViewer) << "cancelled: the register closed again";
}

}  // namespace
