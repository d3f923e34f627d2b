#include "common/FieldPopupsOnX.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/UserInput.h"
#include "controls/CompoEsCombo.h"
#include "common/XServer.h"

namespace nktest {

const FieldPopupCase kFieldPopupOpenings[5] = {
    {"a click", PopupOpen::Click, false},
    {"Down", PopupOpen::Down, false},
    {"a click with a list open", PopupOpen::Click, true},
    {"a tap with a list open", PopupOpen::Tap, true},
    {"a 60 ms press with a list open", PopupOpen::Held60ms, true},
};

namespace {

// The last pointer move a window of the program saw.
class MoveSeen : public QObject {
 public:
  MoveSeen() { qApp->installEventFilter(this); }
  ~MoveSeen() override { qApp->removeEventFilter(this); }
  QPoint Last{-1, -1};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && event->spontaneous() && watched->isWindowType())
      Last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    return false;
  }
};

QStringList At(QPoint g) { return {QString::number(g.x()), QString::number(g.y())}; }

}  // namespace

void PointerTo(QPoint at) {
  MoveSeen seen;
  // A move to where the pointer stands already sends nothing: go one pixel aside first. Under
  // heavy load a pair of moves is now and then never read (caught once in 70 runs: the server's
  // pointer stood on the point, no client held a grab of the pointer or the keyboard nor froze
  // it, the program had no pop-up, no mouse grabber and no button down, and read no move at all
  // for 10 s; so neither a window manager's nor a pop-up's grab keeps them): they are made again
  // until one is read.
  QElapsedTimer waited;
  waited.start();
  do {
    XDoTool(QStringList{"mousemove", "--sync"} + At(at + QPoint(1, 0)));
    XDoTool(QStringList{"mousemove", "--sync"} + At(at));
  } while (!QTest::qWaitFor([&] { return seen.Last == at; }, 2000) && waited.elapsed() < kWindowWaitMs);
  ASSERT_EQ(seen.Last, at) << "the pointer's move was not read (a pop-up open: "
                           << (QApplication::activePopupWidget() != nullptr) << ")";
}

void DriveFieldPopup(const FieldPopupPlace& place, const FieldPopupCase& c, PopupAnswer answer,
                     const QStringList& chooseKeys) {
  const QPoint onButton = place.button->mapToGlobal(place.button->rect().center());
  PointerTo(place.rest);
  if (c.listFirst) {
    place.openList();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWindowWaitMs))
        << "no pick list opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(QApplication::activePopupWidget(), kWindowWaitMs));
  }
  if (c.open == PopupOpen::Tap) PointerTo(onButton);  // resting on the button, the list open
  QProcess tool;
  bool answered = false;
  QTimer watch;
  watch.setInterval(20);
  QElapsedTimer sinceOpening;
  sinceOpening.start();
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // A pop-up the answer did not close would hold this loop for good: it fails and is closed.
    if (place.popup() && sinceOpening.elapsed() > 2 * kWindowWaitMs) {
      ADD_FAILURE() << (answered ? "the answer left the pop-up open" : "the pop-up was never seen open");
      place.popup()->close();
      return;
    }
    if (answered || !place.popup() || tool.state() != QProcess::NotRunning) return;
    answered = true;
    // Every event of the opening is read before the answer.
    PointerTo(place.popup()->mapToGlobal(QPoint(3, 3)));
    if (place.whileOpen) place.whileOpen();
    if (!place.popup()) return;  // closed by the opening's own input: the caller's checks tell
    switch (answer) {
      case PopupAnswer::Choose:
        XDoTool(QStringList{"key"} + chooseKeys);
        break;
      case PopupAnswer::Esc:
        XDoTool({"key", "Escape"});
        break;
      case PopupAnswer::ClickOutside:
        XDoTool(QStringList{"mousemove", "--sync"} + At(place.outside) + QStringList{"click", "1"});
        break;
    }
  });
  watch.start();
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  switch (c.open) {
    case PopupOpen::Down:
      tool.start(xdotool, {"key", "Down"});
      break;
    case PopupOpen::Tap:
      tool.start(xdotool, {"click", "1"});
      break;
    case PopupOpen::Click:
      tool.start(xdotool, QStringList{"mousemove", "--sync"} + At(onButton) + QStringList{"click", "1"});
      break;
    case PopupOpen::Held60ms:
      tool.start(xdotool, QStringList{"mousemove", "--sync"} + At(onButton) +
                              QStringList{"mousedown", "1", "sleep", "0.06", "mouseup", "1"});
      break;
  }
  ASSERT_TRUE(tool.waitForStarted(kWindowWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered && !place.popup() && tool.state() == QProcess::NotRunning; },
                              kWindowWaitMs))
      << (answered ? "the pop-up did not close" : "the pop-up did not open");
  watch.stop();
  // Every event of the answer read.
  PointerTo(place.rest);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a pop-up is left open";
}

void ExpectChoiceBoxOpensAndTakesOneChoice(TComboEs* box, const FieldPopupCase& c, QPoint rest,
                                           const std::function<void()>& openList, const int& chosen) {
  const int before = chosen;
  const QPoint at = box->mapToGlobal(QPoint(box->width() / 2, box->height() / 2));
  PointerTo(rest);
  if (c.listFirst) {
    openList();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWindowWaitMs))
        << "no pick list opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(QApplication::activePopupWidget(), kWindowWaitMs));
  }
  if (c.open == PopupOpen::Tap) PointerTo(at);  // resting on the box, the list open
  QProcess tool;
  bool looked = false, stayedOpen = false;
  QTimer look;
  look.setInterval(20);
  // The box's list runs a loop of its own: it is looked at, and an item chosen, from a timer.
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* list = box->PopupWidget();
    if (looked || !list || !list->isVisible() || tool.state() != QProcess::NotRunning) return;
    looked = true;
    PointerTo(at + QPoint(0, -1));  // every event of the opening has been read
    QCoreApplication::sendPostedEvents();
    stayedOpen = box->PopupWidget() == list && list->isVisible();
    if (!stayedOpen) return;
    // The second item, with the mouse.
    const int rows = box->MenuItems().size();
    const int rowHeight = (list->height() - 2 * box->BevelWidth) / rows;
    const QPoint item = list->mapToGlobal(QPoint(list->width() / 2, box->BevelWidth + rowHeight + rowHeight / 2));
    XDoTool(QStringList{"mousemove", "--sync"} + At(item) + QStringList{"click", "1"});
  });
  look.start();
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  switch (c.open) {
    case PopupOpen::Tap:
      tool.start(xdotool, {"click", "1"});
      break;
    case PopupOpen::Held60ms:
      tool.start(xdotool, QStringList{"mousemove", "--sync"} + At(at) + QStringList{"mousedown", "1", "sleep", "0.06", "mouseup", "1"});
      break;
    default:
      tool.start(xdotool, QStringList{"mousemove", "--sync"} + At(at) + QStringList{"click", "1"});
      break;
  }
  ASSERT_TRUE(tool.waitForStarted(kWindowWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning && looked && box->PopupWidget() == nullptr; },
                              kWindowWaitMs))
      << (looked ? "the list did not close" : "the list did not open");
  look.stop();
  EXPECT_TRUE(stayedOpen) << "the box's list closed by itself after the click that opened it";
  PointerTo(rest);  // every event of the choice read
  if (stayedOpen) EXPECT_EQ(chosen - before, 1) << "the choice made with the mouse";
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a pop-up is left open";
}

}  // namespace nktest
