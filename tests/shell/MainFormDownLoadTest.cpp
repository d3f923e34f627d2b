// The statement and handheld import commands of the main window, chosen as a user does: from the
// money viewer they open the register as an empty import list of their type (closed again when
// nothing was imported); while that register is shown the command and the register's import
// button run the import again.
#include <gtest/gtest.h>

#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>

#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "tests/common/UserInput.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class MainFormDownLoad : public nktest::MainWindowTest {
 protected:
  void TearDown() override {
    nk::ActualServices().ExecuteDownLoad = nullptr;
    MainWindowTest::TearDown();
  }
  // Opens the Option menu and clicks its item `name` inside the window's running loop; false
  // when the item was disabled.
  bool ChooseOption(const char* name) {
    QMenu* menu = form->findChild<QMenu*>("OptionMenu");
    QMenuBar* bar = form->menuBar();
    bool enabled = false;
    QEventLoop loop;
    QTimer::singleShot(0, [&] { nktest::UserClick(bar, bar->actionGeometry(menu->menuAction()).center()); });
    QTimer::singleShot(100, [&] {
      QAction* item = form->findChild<QAction*>(QLatin1String(name));
      enabled = item && item->isEnabled();
      if (enabled) nktest::UserClick(menu, menu->actionGeometry(item).center());
      if (menu->isVisible()) menu->close();
    });
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    return enabled;
  }
};

TEST_F(MainFormDownLoad, CommandsOpenTheRegisterOfTheirType) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  auto* frame = qobject_cast<TActualFrame*>(f.ActualFrame);
  struct Seen {
    TFrameType frame;
    int listType;
    QString title;
    QString hint;
  };
  std::vector<Seen> seen;
  int answer = mrCancel;
  nk::ActualServices().ExecuteDownLoad = [&] {
    seen.push_back({FrameType, ActualListType, frame->ActualTypeLabel->text(), frame->ImportBtn->toolTip()});
    return answer;
  };
  struct Case {
    const char* item;
    int listType;
    const char* title;
    const char* hint;
  } cases[] = {
      {"NetBankMenu", 4, "電子明細データの取り込み", "電子明細データファイルを取り込みます"},
      {"AgurippaMenu", 5, "Agurippa電子明細データの取り込み", "Agurippa電子明細データファイルを取り込みます"},
      {"PalmMenu", 3, "パームからのデータ取り込み", "パームのデータを取り込みます"},
  };
  for (const Case& c : cases) {
    seen.clear();
    answer = mrCancel;
    ASSERT_TRUE(ChooseOption(c.item)) << c.item;
    ASSERT_EQ(seen.size(), 1u) << c.item;
    EXPECT_EQ(seen[0].frame, ftActual) << c.item;
    EXPECT_EQ(seen[0].listType, c.listType) << c.item;
    EXPECT_EQ(seen[0].title, QString::fromUtf8(c.title)) << c.item;
    EXPECT_EQ(seen[0].hint, QString::fromUtf8(c.hint)) << c.item;
    EXPECT_EQ(FrameType, ftViewer) << c.item << ": nothing imported, the register closed again";
  }

  // An import that stored lines keeps the register; its import button and the same command run
  // the import again; another import's command is disabled there.
  answer = mrOk;
  seen.clear();
  ASSERT_TRUE(ChooseOption("NetBankMenu"));
  EXPECT_EQ(FrameType, ftActual);
  nktest::UserClick(frame->ImportBtn);
  EXPECT_TRUE(ChooseOption("NetBankMenu"));
  EXPECT_FALSE(ChooseOption("PalmMenu"));
  EXPECT_FALSE(ChooseOption("EdyMenu"));
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) EXPECT_EQ(s.listType, 4);
}

}  // namespace
