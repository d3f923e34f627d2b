#pragma once
// Steps of a GUI test run one after another inside a running event loop, and the choice of a
// combo's item the way a user makes it.
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <vector>

#include "common/UserInput.h"
#include "controls/CompoEsCombo.h"

namespace nktest {

// Runs the steps one after another inside a running event loop, each from its own timer event.
inline void RunSteps(std::vector<std::function<void()>> steps) {
  QEventLoop loop;
  auto next = std::make_shared<std::function<void(size_t)>>();
  *next = [&, next](size_t i) {
    if (i >= steps.size()) {
      loop.quit();
      return;
    }
    steps[i]();
    QTimer::singleShot(0, [next, i] { (*next)(i + 1); });
  };
  QTimer::singleShot(0, [next] { (*next)(0); });
  loop.exec();
}

// A step choosing item `index` of a combo: a click opens its list, keys pick the row.
inline std::function<void()> ChooseComboItem(TComboEs* combo, int index) {
  return [combo, index] {
    AnswerPopup([combo] { return combo->PopupWidget(); },
                [index](QWidget* popup) {
                  for (int i = 0; i <= index; ++i) QTest::keyClick(popup, Qt::Key_Down);
                  QTest::keyClick(popup, Qt::Key_Return);
                },
                [combo] { QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, combo->height() / 2)); });
  };
}

// The user picks item `index` of a combo: a press of `button` on the box opens its list, Down
// once per row from the list's start and Enter choose the row, all delivered through the
// windows. Returns once the list has closed.
inline void UserChooseComboItem(TComboEs* combo, int index, Qt::MouseButton button = Qt::LeftButton) {
  AnswerPopup([combo] { return combo->PopupWidget(); },
              [index](QWidget* popup) {
                for (int i = 0; i <= index; ++i) UserKey(popup, Qt::Key_Down);
                UserKey(popup, Qt::Key_Return);
              },
              [combo, button] { UserClick(combo, QPoint(10, combo->height() / 2), button); });
}

// What a user may do to a combo: `wheel` notches over the box, or else a press and release of
// `button` on it and `keys` pressed in the list that opens (an Escape closes a list the keys
// left open). Returns whether the list opened, and where (screen coordinates) in `listAt`.
inline bool UserWorkCombo(TComboEs* combo, int wheel, Qt::MouseButton button, const std::vector<Qt::Key>& keys,
                          QRect* listAt = nullptr) {
  const QPoint at(20, combo->height() / 2);
  if (wheel != 0) {
    UserWheel(combo, wheel, at);
    return false;
  }
  bool opened = false;
  AnswerPopup([combo] { return combo->PopupWidget(); },
              [&](QWidget* popup) {
                opened = true;
                if (listAt) *listAt = popup->geometry();
                for (Qt::Key k : keys) UserKey(popup, k);
                if (combo->PopupWidget()) UserKey(combo->PopupWidget(), Qt::Key_Escape);
              },
              [&] {
                UserPress(combo, at, button);
                UserRelease(combo, at, button);
              });
  return opened;
}

}  // namespace nktest
