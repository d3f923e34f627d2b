#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <QLineEdit>

#include "common/UserInput.h"
#include "controls/CompoEsCombo.h"
#include "platform/Color.h"

namespace {

struct ComboFixture : ::testing::Test {
  QWidget window;
  TComboEs* combo = new TComboEs(&window);
  std::vector<int> selected;
  void SetUp() override {
    window.resize(400, 300);
    combo->setGeometry(100, 100, 200, 18);
    combo->SetMenuItems({"日別", "月別", "年別"});
    combo->OnSelected = [this](QObject* sender, int index) {
      EXPECT_EQ(sender, combo);
      selected.push_back(index);
    };
    window.show();
  }
  TRect BoxRect() const { return TRect::FromQRect(QRect(combo->mapToGlobal(QPoint(0, 0)), combo->size())); }
  // Runs the steps one after another while the list is open; a last Escape makes sure the list
  // closes even when a step left it open.
  void WhileOpen(std::vector<std::function<void(QWidget*)>> steps, std::function<void()> open) {
    steps.push_back([](QWidget* popup) {
      if (popup) QTest::keyClick(popup, Qt::Key_Escape);
    });
    struct State {
      size_t next = 0;
      bool finished = false;
    };
    auto state = std::make_shared<State>();
    std::function<void()> step;
    auto run = std::make_shared<std::function<void()>>();
    *run = [this, steps, state, weak = std::weak_ptr<std::function<void()>>(run)] {
      if (state->finished || state->next >= steps.size()) return;
      steps[state->next++](combo->PopupWidget());
      if (auto again = weak.lock()) QTimer::singleShot(0, [again] { (*again)(); });
    };
    QTimer::singleShot(0, [run] { (*run)(); });
    open();
    // Steps left when the list closed run now, against the closed list.
    state->finished = true;
    while (state->next < steps.size()) steps[state->next++](combo->PopupWidget());
  }
  void WhileOpen(std::vector<std::function<void(QWidget*)>> steps) {
    WhileOpen(std::move(steps), [this] { combo->Popup(BoxRect()); });
  }
  static std::function<void(QWidget*)> Key(Qt::Key key) {
    return [key](QWidget* popup) {
      if (popup) QTest::keyClick(popup, key);
    };
  }
};

TEST_F(ComboFixture, ItemIndexWrites) {
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Caption(), "月別");
  combo->SetItemIndex(5);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Caption(), "月別");
  combo->SetItemIndex(-1);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Caption(), "");
}

TEST_F(ComboFixture, GeometryOfBoxAndList) {
  EXPECT_EQ(nk::ComboButtonWidth(18), 14);  // 13.5 rounds to even
  EXPECT_EQ(nk::ComboButtonWidth(22), 16);  // 16.5 rounds to even
  EXPECT_EQ(nk::ComboButtonWidth(20), 15);
  const TRect box(100, 100, 300, 118);
  EXPECT_EQ(nk::ComboPopupRect(box, 200, 60, toUnder), TRect(100, 118, 300, 178));
  EXPECT_EQ(nk::ComboPopupRect(box, 200, 60, toOver), TRect(100, 40, 300, 100)) << "ends at the box's top";
  EXPECT_EQ(nk::ComboPopupRect(box, 50, 60, toRight), TRect(300, 79, 350, 139));
  EXPECT_EQ(nk::ComboPopupRect(box, 50, 60, toLeft), TRect(50, 79, 100, 139));
  // Pointer rows: the top bevel is row 0, the bottom bevel none.
  EXPECT_EQ(nk::ComboRowAt(0, 16, 2, 3), 0);
  EXPECT_EQ(nk::ComboRowAt(18, 16, 2, 3), 0);
  EXPECT_EQ(nk::ComboRowAt(19, 16, 2, 3), 1);
  EXPECT_EQ(nk::ComboRowAt(51, 16, 2, 3), -1);
  // Middle-outward reveal of a 40-pixel list in 10-pixel strips.
  EXPECT_EQ(nk::ComboRevealSteps(40, 10, toUnder),
            (std::vector<std::vector<int>>{{20, 20}, {30, 10}, {40, 0}, {30, 0}}));

  QRect shown;
  WhileOpen({[&](QWidget* popup) { shown = popup->geometry(); }});
  EXPECT_EQ(shown, QRect(combo->mapToGlobal(QPoint(0, 18)), QSize(200, shown.height())))
      << "narrow items: as wide as the box, right under it";
}

TEST_F(ComboFixture, KeysChooseOrDismiss) {
  combo->SetItemIndex(0);
  WhileOpen({Key(Qt::Key_Return)});
  EXPECT_TRUE(selected.empty()) << "Enter with no row highlighted chooses nothing";
  EXPECT_EQ(combo->PopupWidget(), nullptr);

  WhileOpen({Key(Qt::Key_Down), Key(Qt::Key_Down), Key(Qt::Key_Return)});
  EXPECT_EQ(selected, std::vector<int>{1});
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Caption(), "月別");

  WhileOpen({Key(Qt::Key_Down), Key(Qt::Key_Up), Key(Qt::Key_Up), Key(Qt::Key_Escape)});
  EXPECT_EQ(selected.size(), 1u) << "Escape chooses nothing";
}

TEST_F(ComboFixture, ItemsBeginningWithABlankCannotBeChosen) {
  combo->SetMenuItems({" 見出し", "月別"});
  bool openAfterEnter = false;
  bool openAfterClick = false;
  WhileOpen({Key(Qt::Key_Down), Key(Qt::Key_Return),
             [&](QWidget* popup) { openAfterEnter = popup != nullptr; },
             [](QWidget* popup) {
               const QPoint row0(20, 4);
               QTest::mouseMove(popup, row0);
               QTest::mouseRelease(popup, Qt::LeftButton, {}, row0);
             },
             [&](QWidget* popup) { openAfterClick = popup != nullptr; }});
  EXPECT_TRUE(openAfterEnter);
  EXPECT_TRUE(openAfterClick);
  EXPECT_TRUE(selected.empty());
}

TEST_F(ComboFixture, TheOpeningClicksReleaseKeepsTheListOpen) {
  bool openAfterFirst = false;
  bool openAfterSecond = true;
  auto releaseOverBox = [this](QWidget* popup) {
    QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->mapFromGlobal(combo->mapToGlobal(QPoint(50, 9))));
  };
  WhileOpen({releaseOverBox, [&](QWidget* popup) { openAfterFirst = popup != nullptr; }, releaseOverBox,
             [&](QWidget* popup) { openAfterSecond = popup != nullptr; }},
            [this] { QTest::mousePress(combo, Qt::LeftButton, {}, QPoint(50, 9)); });
  EXPECT_TRUE(openAfterFirst);
  EXPECT_FALSE(openAfterSecond);
  EXPECT_TRUE(selected.empty());
  EXPECT_FALSE(combo->ButtonPressed());
}

TEST_F(ComboFixture, ClickOnARowChoosesIt) {
  WhileOpen({[](QWidget* popup) {
    const QPoint lastRow(20, popup->height() - 6);
    QTest::mouseMove(popup, lastRow);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, lastRow);
  }});
  EXPECT_EQ(selected, std::vector<int>{2});
  EXPECT_EQ(combo->Caption(), "年別");
}

// The box among other controls of a window, worked by the user: the wheel over it chooses
// nothing, any button opens the list, keys in the list count from its own start, and the control
// that had the keyboard keeps it (the box never takes it); the context menu that follows a right
// press on this platform reaches nothing behind the box.
TEST_F(ComboFixture, TheUsersInputOverTheBox) {
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(100, 20, 200, 22);
  edit->show();
  window.setContextMenuPolicy(Qt::CustomContextMenu);
  int windowMenus = 0;
  QObject::connect(&window, &QWidget::customContextMenuRequested, [&] { ++windowMenus; });
  QApplication::setActiveWindow(&window);
  struct Case {
    const char* name;
    int wheel;                  // wheel notches over the box (no click) when not 0
    Qt::MouseButton button;     // the button pressed on the box otherwise
    std::vector<Qt::Key> keys;  // keys while the list is open
    std::vector<int> chosen;
  };
  const Case cases[] = {
      {"one notch down", -1, Qt::NoButton, {}, {}},
      {"three notches up", 3, Qt::NoButton, {}, {}},
      {"left click, Down, Down, Enter", 0, Qt::LeftButton, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, {1}},
      {"right press, Down, Enter", 0, Qt::RightButton, {Qt::Key_Down, Qt::Key_Return}, {0}},
      {"middle press, Escape", 0, Qt::MiddleButton, {Qt::Key_Escape}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    combo->SetItemIndex(2);
    selected.clear();
    windowMenus = 0;
    edit->setFocus();
    bool opened = false;
    QObject context;
    if (c.wheel != 0) {
      nktest::UserWheel(combo, c.wheel, QPoint(20, 9));
    } else {
      QTimer::singleShot(0, &context, [&] {
        QWidget* popup = combo->PopupWidget();
        opened = popup != nullptr;
        if (!popup) return;
        for (Qt::Key k : c.keys) nktest::UserKey(popup, k);
        if (combo->PopupWidget()) nktest::UserKey(combo->PopupWidget(), Qt::Key_Escape);
      });
      nktest::UserPress(combo, QPoint(20, 9), c.button);
      nktest::UserRelease(combo, QPoint(20, 9), c.button);
    }
    QApplication::processEvents();
    EXPECT_EQ(opened, c.wheel == 0);
    EXPECT_EQ(combo->PopupWidget(), nullptr);
    EXPECT_EQ(selected, c.chosen);
    EXPECT_EQ(combo->ItemIndex(), c.chosen.empty() ? 2 : c.chosen.front());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(windowMenus, 0);
  }
}

// The look on the screen (what the window last drew, not a fresh paint): the pointer's entry
// draws the sunken frame inside the box's edge once; the press that opens the list, and the
// release of the button when it closes, redraw the plain box although the pointer never left.
TEST_F(ComboFixture, HoverFrameUntilTheBoxIsRedrawn) {
  const QRgb shadow = nk::ToQColor(clBtnShadow).rgb();
  const auto onScreen = [this] {
    QApplication::processEvents();
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    return shot.pixel(combo->mapTo(&window, QPoint(1, 1))) & 0xFFFFFF;
  };
  // The pointer stands where it moves: Qt looks for it there when the list has gone.
  const auto moveTo = [](QWidget* w, QPoint at) {
    QCursor::setPos(w->mapToGlobal(at));
    nktest::UserMove(w, at);
  };
  moveTo(&window, QPoint(20, 20));
  moveTo(combo, QPoint(20, 9));
  EXPECT_EQ(onScreen(), shadow & 0xFFFFFF) << "entered: sunken frame";
  QRgb whileOpen = 0;
  WhileOpen({[this](QWidget*) { nktest::UserRelease(combo, QPoint(20, 9)); },
             [&](QWidget*) { whileOpen = onScreen(); }},
            [this] { nktest::UserPress(combo, QPoint(20, 9)); });
  const QRgb plain = nk::ToQColor(clWindow).rgb() & 0xFFFFFF;
  EXPECT_EQ(whileOpen, plain) << "pressed: the plain box with the button down";
  EXPECT_EQ(onScreen(), plain) << "list closed, pointer still over the box";
  moveTo(&window, QPoint(20, 20));
  moveTo(combo, QPoint(30, 9));
  EXPECT_EQ(onScreen(), shadow & 0xFFFFFF) << "entered again";
}

}  // namespace
