// A real click elsewhere while a pick list is open, on an X server with a window manager: the
// list closes without a choice and the click works where it landed, once, with nothing left
// pressed or repeating. Off screen a press and its release arrive one by one; on the X server
// they come back to back, the press to the list (which holds the mouse) and the release wherever
// the server sends it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <map>
#include <vector>

#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/RowScrollBar.h"
#include "platform/DrawGrid.h"

namespace {

// Presses and releases that reach a widget, and the pointer moves its window sees.
class InputCounter : public QObject {
 public:
  std::map<QObject*, int> Presses, Releases, DoubleClicks;
  QPoint LastMove;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++Presses[watched];
    if (event->type() == QEvent::MouseButtonRelease) ++Releases[watched];
    if (event->type() == QEvent::MouseButtonDblClick) ++DoubleClicks[watched];
    if (event->type() == QEvent::MouseMove && event->spontaneous() && watched->isWindowType())
      LastMove = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    return false;
  }
};

// Shown, framed by the window manager and active.
void ShowActive(QWidget* w) {
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, nktest::kWindowWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([w] { return !w->windowHandle()->frameMargins().isNull(); }, nktest::kWindowWaitMs));
  // Active as the server has it: the window manager's focus, coming later, would close a list just opened.
  ASSERT_TRUE(nktest::WaitForActiveOnServer(w));
}

// The pointer moved to At on the server, and its move seen by the program.
void MovePointerTo(const InputCounter& Counter, QPoint At) {
  nktest::XDoTool({"mousemove", "--sync", QString::number(At.x()), QString::number(At.y())});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Counter.LastMove == At; }, nktest::kWindowWaitMs));
}

// A pick list opened on Edit, drawn on the screen; a choice from it is a fault.
void OpenPickListOn(TEditEs* Edit) {
  ExecutePopList(Edit, {"円", "ドル", "ユーロ"}, 0, [](QObject*, int) { ADD_FAILURE() << "a choice"; }, nullptr, false);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QApplication::activePopupWidget(), nktest::kWindowWaitMs));
}

TEST(PickListsOnX, AClickElsewhereClosesTheListAndWorksThereOnce) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.AClickElsewhereClosesTheListAndWorksThereOnce"));
    return;
  }
  // A register's corner: the field with its list, the export button, the check box, the lines
  // and their scroll bar; beside it the calculator window.
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(10, 10, 120, 22);
  auto* exportButton = new QPushButton(QStringLiteral("書き出し"), &window);
  exportButton->setGeometry(10, 60, 100, 28);
  auto* check = new QCheckBox(QStringLiteral("決済済み"), &window);
  check->setGeometry(10, 110, 100, 24);
  auto* bar = new QScrollBar(Qt::Vertical, &window);
  bar->setGeometry(600, 10, 16, 380);
  bar->setRange(0, 306);
  bar->setValue(276);
  auto* rowBar = new TRowScrollBar(&window);
  rowBar->setGeometry(570, 10, 16, 180);
  rowBar->SetRows(40, 10, true);
  auto* grid = new TDrawGrid(&window);
  grid->setGeometry(150, 220, 400, 180);
  grid->SetColCount(3);
  grid->SetRowCount(8);
  grid->SetFixedRows(1);
  grid->SetDefaultRowHeight(20);
  grid->SetDefaultColWidth(120);
  QWidget calculator;
  calculator.setWindowTitle(QStringLiteral("電卓"));
  calculator.setGeometry(820, 100, 200, 160);
  auto* seven = new QPushButton(QStringLiteral("7"), &calculator);
  seven->setGeometry(20, 20, 40, 40);
  int exports = 0, sevens = 0;
  QObject::connect(exportButton, &QPushButton::clicked, [&] { ++exports; });
  QObject::connect(seven, &QPushButton::clicked, [&] { ++sevens; });
  ShowActive(&calculator);
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);

  QStringList levelled = {".1A0001\t現金", ".1A0002\t普通預金", ".1A0003\t定期預金"};
  const auto chosen = [](QObject*, int) { ADD_FAILURE() << "a choice was made"; };
  struct Target {
    const char* what;
    QWidget* widget;  // gets the press and the release
    QPoint at;        // where it is clicked
    std::function<bool()> worked;  // the click did its work, once
  };
  const Target targets[] = {
      {"export button", exportButton, exportButton->rect().center(),
       [&] { return exports == 1 && !exportButton->isDown(); }},
      {"scroll bar's up arrow", bar, QPoint(8, 8), [&] { return bar->value() == 275; }},
      {"grid bar's down arrow", rowBar, QPoint(8, 180 - 8), [&] { return rowBar->value() == 6; }},
      {"check box", check, QPoint(8, check->height() / 2), [&] { return check->isChecked(); }},
      {"another line's cell", grid->viewport(), QPoint(130, 5 * 20 + 10), [&] { return grid->Row() == 5; }},
      {"calculator's 7", seven, seven->rect().center(),
       [&] { return sevens == 1 && !seven->isDown() && calculator.isActiveWindow(); }},
  };
  // How the click comes: moved there and clicked in one go; the pointer resting on the target
  // first and the press and release then arriving together, as a touchpad's tap sends them; a
  // press released after 60 ms.
  enum class Click { Moving, Tap, Slow };
  for (const bool levelledList : {false, true}) {
    for (const Click click : {Click::Moving, Click::Tap, Click::Slow}) {
      for (const Target& t : targets) {
        SCOPED_TRACE(std::string(t.what) + (levelledList ? ", levelled list" : ", pick list") +
                     (click == Click::Slow ? ", released after 60 ms" : click == Click::Tap ? ", a tap" : ", one click"));
        exports = sevens = 0;
        check->setChecked(false);
        bar->setValue(276);
        rowBar->setValue(5);
        grid->SetRow(1);
        ShowActive(&window);
        counter.Presses.clear();
        counter.Releases.clear();
        if (levelledList) ExecuteLPopList(edit, &levelled, 0, chosen, nullptr, u'0');
        else ExecutePopList(edit, {"円", "ドル", "ユーロ"}, 0, chosen, nullptr, false);
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list, nktest::kWindowWaitMs));
        const QPoint at = t.widget->mapToGlobal(t.at);
        ASSERT_FALSE(list->geometry().contains(at));
        const QString x = QString::number(at.x()), y = QString::number(at.y());
        if (click == Click::Slow) {
          nktest::XDoTool({"mousemove", "--sync", x, y, "mousedown", "1", "sleep", "0.06", "mouseup", "1"});
        } else if (click == Click::Tap) {
          nktest::XDoTool({"mousemove", "--sync", x, y});
          ASSERT_TRUE(QTest::qWaitFor([&] { return counter.LastMove == at; }, nktest::kWindowWaitMs));
          nktest::XDoTool({"click", "1"});
        } else {
          nktest::XDoTool({"mousemove", "--sync", x, y, "click", "1"});
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, nktest::kWindowWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Releases[t.widget] >= 1 && t.worked(); }, nktest::kWindowWaitMs));
        // Every event of the click has been read once a later pointer move has come through.
        const QPoint mark = t.widget->window()->mapToGlobal(QPoint(t.widget->window()->width() - 30, 5));
        MovePointerTo(counter, mark);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(counter.Presses[t.widget], 1);
        EXPECT_EQ(counter.Releases[t.widget], 1) << "nothing stays pressed";
        EXPECT_TRUE(t.worked());
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
  qApp->removeEventFilter(&counter);
}

// A double click elsewhere while a pop-up is open: the pop-up closes without a choice and the
// double click reaches its target as the double click it is with no pop-up open: a word of a
// field selected, a list's row opened, a grid's line made current and opened, once. Pressed and
// released with no pause (a touchpad's double tap) or as a hand clicks.
TEST(PickListsOnX, ADoubleClickElsewhereClosesThePopUpAndIsADoubleClickThere) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.ADoubleClickElsewhere*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);  // the field whose pop-up is open, the pop-up below it
  edit->setGeometry(520, 10, 110, 22);
  auto* words = new TEditEs(&window);
  words->setGeometry(10, 60, 300, 24);
  auto* plain = new QLineEdit(&window);
  plain->setGeometry(10, 100, 300, 24);
  auto* list = new QListWidget(&window);
  list->setGeometry(330, 60, 170, 120);
  list->addItems({QStringLiteral("現金"), QStringLiteral("普通預金"), QStringLiteral("定期預金")});
  auto* grid = new TDrawGrid(&window);
  grid->setGeometry(10, 200, 500, 200);
  grid->SetColCount(3);
  grid->SetRowCount(8);
  grid->SetFixedRows(1);
  grid->SetDefaultRowHeight(20);
  grid->SetDefaultColWidth(120);
  int opened = 0, openedRow = -1, gridOpened = 0, gridOpenedRow = -1;
  QObject::connect(list, &QListWidget::itemDoubleClicked, [&](QListWidgetItem* item) {
    ++opened;
    openedRow = list->row(item);
  });
  grid->OnDblClick = [&](QObject*) {
    ++gridOpened;
    gridOpenedRow = grid->Row();
  };
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);

  QStringList levelled = {".1A0001\t現金", ".1A0002\t普通預金", ".1A0003\t定期預金"};
  struct PopUp {
    const char* what;
    std::function<void()> open;  // returns once the pop-up is shown
  };
  const PopUp popUps[] = {
      {"no pop-up", nullptr},
      {"pick list", [&] {
         ExecutePopList(edit, {"円", "ドル", "ユーロ"}, 0, [](QObject*, int) { ADD_FAILURE() << "a choice"; }, nullptr,
                        false);
       }},
      {"levelled list",
       [&] { ExecuteLPopList(edit, &levelled, 0, [](QObject*, int) { ADD_FAILURE() << "a choice"; }, nullptr, u'0'); }},
  };
  struct Target {
    const char* what;
    QWidget* widget;  // gets the double click
    QPoint at;
    std::function<bool()> worked;  // the double click did its work, once
  };
  const Target targets[] = {
      {"field's word", words, QPoint(20, 12), [&] { return words->selectedText() == QStringLiteral("alpha"); }},
      {"plain field's word", plain, QPoint(20, 12), [&] { return plain->selectedText() == QStringLiteral("alpha"); }},
      {"list's row", list->viewport(), list->visualItemRect(list->item(2)).center(),
       [&] { return opened == 1 && openedRow == 2; }},
      {"grid's line", grid->viewport(), QPoint(130, 5 * 20 + 10),
       [&] { return gridOpened == 1 && gridOpenedRow == 5 && grid->Row() == 5; }},
  };
  enum class Click { Tap, Hand };
  const QPoint off = window.mapToGlobal(QPoint(400, 5));
  nktest::XDoTool({"mousemove", "--sync", QString::number(off.x()), QString::number(off.y())});
  for (const PopUp& p : popUps) {
    for (const Click click : {Click::Tap, Click::Hand}) {
      for (const Target& t : targets) {
        SCOPED_TRACE(std::string(t.what) + ", " + p.what + 
                     (click == Click::Tap ? ", a double tap" : ", by hand"));
        words->setText(QStringLiteral("alpha beta gamma"));
        words->deselect();
        plain->setText(QStringLiteral("alpha beta gamma"));
        plain->deselect();
        list->setCurrentRow(0);
        opened = gridOpened = 0;
        openedRow = gridOpenedRow = -1;
        grid->SetRow(1);
        ShowActive(&window);
        edit->setFocus();
        // The pointer rests on the target before the double click (it comes from off the targets).
        const QPoint at = t.widget->mapToGlobal(t.at);
        MovePointerTo(counter, at);
        counter.Presses.clear();
        counter.Releases.clear();
        counter.DoubleClicks.clear();
        if (p.open) p.open();
        QWidget* popUp = QApplication::activePopupWidget();
        if (p.open) {
          ASSERT_NE(popUp, nullptr);
          ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp, nktest::kWindowWaitMs));
          ASSERT_FALSE(popUp->geometry().contains(at));
        }
        if (click == Click::Tap) {
          nktest::XDoTool({"click", "--repeat", "2", "--delay", "60", "1"});
        } else {
          nktest::XDoTool({"mousedown", "1", "sleep", "0.05", "mouseup", "1", "sleep", "0.08", "mousedown", "1", "sleep",
                           "0.05", "mouseup", "1"});
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, nktest::kWindowWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Releases[t.widget] >= 1 && t.worked(); }, nktest::kWindowWaitMs));
        // Every event of the double click has been read once a later pointer move has come through.
        MovePointerTo(counter, off);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(t.worked());
        EXPECT_EQ(counter.DoubleClicks[t.widget], 1)
            << counter.Presses[t.widget] << " presses, " << counter.Releases[t.widget] << " releases";
        // (Qt hands the second press on as the double click alone.)
        EXPECT_EQ(counter.Presses[t.widget], 1) << "the first press";
        EXPECT_EQ(counter.Releases[t.widget], 2) << "nothing stays pressed";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
  qApp->removeEventFilter(&counter);
}

}  // namespace

namespace {

// Runs xdotool to its end without turning this program's loop: its input waits unread, as it
// does while the program is busy.
void XDoToolWhileBusy(const QStringList& args) {
  QProcess p;
  p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
  ASSERT_TRUE(p.waitForFinished(nktest::kWindowWaitMs));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// A click, double or triple click elsewhere while a pick list is open and the program busy: every
// event waits unread behind the press that closes the list (all of them went to the list's window
// while it held the pointer). The click still works once, the double click as a double click and
// the triple click as a triple click.
TEST(PickListsOnX, AClickDoubleOrTripleClickElsewhereWhileBusyWorksThereAsGiven) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.AClickDoubleOrTripleClickElsewhereWhileBusy*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(520, 10, 110, 22);
  auto* words = new TEditEs(&window);
  words->setGeometry(10, 60, 300, 24);
  auto* button = new QPushButton(QStringLiteral("書き出し"), &window);
  button->setGeometry(10, 100, 100, 28);
  auto* grid = new TDrawGrid(&window);
  grid->setGeometry(10, 200, 500, 200);
  grid->SetColCount(3);
  grid->SetRowCount(8);
  grid->SetFixedRows(1);
  grid->SetDefaultRowHeight(20);
  grid->SetDefaultColWidth(120);
  int clicks = 0, gridOpened = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  grid->OnDblClick = [&](QObject*) { ++gridOpened; };
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);
  struct Case {
    const char* what;
    QWidget* widget;
    QPoint at;
    int count;       // 1: a click, 2: a double click, 3: a triple click
    int doubleClicks;  // reaching the widget
    std::function<bool()> worked;
  };
  const Case cases[] = {
      {"a click on a button", button, button->rect().center(), 1, 0,
       [&] { return clicks == 1 && !button->isDown(); }},
      {"a double click on a field's word", words, QPoint(20, 12), 2, 1,
       [&] { return words->selectedText() == QStringLiteral("alpha"); }},
      {"a double click on a grid's line", grid->viewport(), QPoint(130, 5 * 20 + 10), 2, 1,
       [&] { return gridOpened == 1 && grid->Row() == 5; }},
      {"a triple click on a field's text", words, QPoint(20, 12), 3, 1,
       [&] { return words->selectedText() == QStringLiteral("alpha beta gamma"); }},
  };
  const QPoint off = window.mapToGlobal(QPoint(400, 5));
  nktest::XDoTool({"mousemove", "--sync", QString::number(off.x()), QString::number(off.y())});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    words->setText(QStringLiteral("alpha beta gamma"));
    words->deselect();
    clicks = gridOpened = 0;
    grid->SetRow(1);
    ShowActive(&window);
    edit->setFocus();
    const QPoint at = c.widget->mapToGlobal(c.at);
    MovePointerTo(counter, at);
    counter.Presses.clear();
    counter.Releases.clear();
    counter.DoubleClicks.clear();
    OpenPickListOn(edit);
    XDoToolWhileBusy({"click", "--repeat", QString::number(c.count), "--delay", "60", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, nktest::kWindowWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Releases[c.widget] >= c.count && c.worked(); },
                                nktest::kWindowWaitMs));
    MovePointerTo(counter, off);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(c.worked());
    EXPECT_EQ(counter.DoubleClicks[c.widget], c.doubleClicks);
    EXPECT_EQ(counter.Releases[c.widget], c.count) << "nothing stays pressed";
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  qApp->removeEventFilter(&counter);
}

}  // namespace

namespace {

// A press on a button while a pick list is open, released off the program's windows: the release
// reaches no window of ours, and the button takes it where it was let go, as with no list open:
// no click.
TEST(PickListsOnX, APressReleasedOffTheProgramClicksNothing) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.APressReleasedOffTheProgram*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(520, 10, 110, 22);
  auto* button = new QPushButton(QStringLiteral("書き出し"), &window);
  button->setGeometry(10, 100, 100, 28);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);
  const QPoint at = button->mapToGlobal(button->rect().center());
  const QPoint away = window.mapToGlobal(QPoint(window.width() + 200, window.height() + 200));  // the bare screen
  const QPoint off = window.mapToGlobal(QPoint(400, 5));
  for (const bool listOpen : {false, true}) {
    SCOPED_TRACE(listOpen ? "a pick list open" : "no list");
    clicks = 0;
    ShowActive(&window);
    edit->setFocus();
    if (counter.LastMove != off) {
      MovePointerTo(counter, off);
    }
    counter.Releases.clear();
    if (listOpen) {
      OpenPickListOn(edit);
    }
    nktest::XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "mousedown", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isDown(); }, nktest::kWindowWaitMs));
    nktest::XDoTool({"mousemove", "--sync", QString::number(away.x()), QString::number(away.y()), "mouseup", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isDown() && counter.Releases[button] == 1; }, nktest::kWindowWaitMs));
    MovePointerTo(counter, off);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(counter.Releases[button], 1);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  qApp->removeEventFilter(&counter);
}

}  // namespace

namespace {

// A triple click on a field while a pick list is open selects the whole text, as with none open.
TEST(PickListsOnX, ATripleClickElsewhereSelectsTheWholeText) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.ATripleClickElsewhere*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(520, 10, 110, 22);
  auto* words = new TEditEs(&window);
  words->setGeometry(10, 60, 300, 24);
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);
  const QPoint at = words->mapToGlobal(QPoint(20, 12));
  const QPoint off = window.mapToGlobal(QPoint(400, 5));
  for (const bool listOpen : {false, true}) {
    SCOPED_TRACE(listOpen ? "a pick list open" : "no list");
    words->setText(QStringLiteral("alpha beta gamma"));
    words->deselect();
    ShowActive(&window);
    edit->setFocus();
    MovePointerTo(counter, at);
    if (listOpen) {
      OpenPickListOn(edit);
    }
    nktest::XDoTool({"click", "--repeat", "3", "--delay", "60", "1"});
    MovePointerTo(counter, off);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(words->selectedText(), QStringLiteral("alpha beta gamma"));
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  qApp->removeEventFilter(&counter);
}

}  // namespace

namespace {

// A line whose right press opens its menu, as the register's lines do.
class MenuLine : public QWidget {
 public:
  using QWidget::QWidget;
  int Opened = 0, Chosen = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::RightButton) return;
    ++Opened;
    QMenu menu(this);
    menu.addAction(QStringLiteral("行の切り取り"), [this] { ++Chosen; });
    menu.addAction(QStringLiteral("行のコピー"), [this] { ++Chosen; });
    menu.exec(event->globalPosition().toPoint());
  }
};

// Counts the menus shown.
class MenuCounter : public QObject {
 public:
  int Shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched)) ++Shown;
    return false;
  }
};

// A right click elsewhere while a pick list is open: the list closes without a choice and the
// click does there what it does with no list open: the place's menu opens once, at the pointer,
// and nothing is chosen from it by the click's own release; once the menu is closed no button is
// held.
TEST(PickListsOnX, ARightClickElsewhereClosesTheListAndOpensThatPlacesMenuOnce) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.ARightClickElsewhere*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(520, 10, 110, 22);
  auto* words = new TEditEs(&window);
  words->setGeometry(10, 60, 300, 24);
  auto* line = new MenuLine(&window);
  line->setGeometry(10, 200, 300, 40);
  auto* button = new QPushButton(QStringLiteral("書き出し"), &window);
  button->setGeometry(10, 300, 100, 28);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);
  MenuCounter menus;
  qApp->installEventFilter(&menus);
  QStringList levelled = {".1A0001\t現金", ".1A0002\t普通預金", ".1A0003\t定期預金"};
  struct Target {
    const char* what;
    QWidget* widget;
    QPoint at;
    int menus;  // menus the right click opens there
  };
  const Target targets[] = {
      {"field", words, QPoint(20, 12), 1},
      {"register's line", line, QPoint(50, 20), 1},
      {"button", button, button->rect().center(), 0},
  };
  const QPoint off = window.mapToGlobal(QPoint(400, 5));
  enum class Click { Moving, Tap, Slow };
  for (const int list : {0, 1, 2}) {
    for (const Click click : {Click::Moving, Click::Tap, Click::Slow}) {
      for (const Target& t : targets) {
        SCOPED_TRACE(std::string(t.what) + (list == 0 ? ", no list" : list == 1 ? ", pick list" : ", levelled list") +
                     (click == Click::Slow ? ", released after 60 ms" : click == Click::Tap ? ", a tap" : ", one click"));
        words->setText(QStringLiteral("alpha beta gamma"));
        line->Opened = line->Chosen = 0;
        clicks = 0;
        menus.Shown = 0;
        ShowActive(&window);
        edit->setFocus();
        if (counter.LastMove != off) MovePointerTo(counter, off);
        const QPoint at = t.widget->mapToGlobal(t.at);
        if (click == Click::Tap) MovePointerTo(counter, at);
        counter.Presses.clear();
        counter.Releases.clear();
        if (list == 1) OpenPickListOn(edit);
        if (list == 2) {
          ExecuteLPopList(edit, &levelled, 0, [](QObject*, int) { ADD_FAILURE() << "a choice"; }, nullptr, u'0');
          ASSERT_TRUE(QTest::qWaitForWindowExposed(QApplication::activePopupWidget(), nktest::kWindowWaitMs));
        }
        // A menu runs a loop of its own, inside the click's handling: it is looked at and closed
        // from a timer, once every event of the click has been read (a later pointer move has
        // come through).
        QProcess tool;
        bool stayedOpen = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (!menu || !menu->isVisible() || tool.state() != QProcess::NotRunning || stayedOpen) return;
          stayedOpen = true;
          MovePointerTo(counter, at + QPoint(0, -1));
          QCoreApplication::sendPostedEvents();
          stayedOpen = QApplication::activePopupWidget() == menu;
          nktest::XDoTool({"key", "Escape"});
        });
        look.start();
        const QString x = QString::number(at.x()), y = QString::number(at.y());
        const QStringList args = click == Click::Tap    ? QStringList{"click", "3"}
                                 : click == Click::Slow ? QStringList{"mousemove", "--sync", x, y, "mousedown", "3", "sleep", "0.06", "mouseup", "3"}
                                                        : QStringList{"mousemove", "--sync", x, y, "click", "3"};
        tool.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
        ASSERT_TRUE(tool.waitForStarted(nktest::kWindowWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning && QApplication::activePopupWidget() == nullptr &&
                                                 (t.menus == 0 || stayedOpen); }, nktest::kWindowWaitMs));
        look.stop();
        EXPECT_EQ(stayedOpen, t.menus > 0) << "the menu stays open after the click";
        MovePointerTo(counter, off);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(menus.Shown, t.menus);
        EXPECT_EQ(line->Chosen, 0);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(counter.Presses[t.widget], 1);
        EXPECT_EQ(counter.Releases[t.widget], t.menus > 0 ? 0 : 1) << "the menu takes the release";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
  qApp->removeEventFilter(&menus);
  qApp->removeEventFilter(&counter);
}

}  // namespace

namespace {

// The pick list's own scroll bar, clicked and dragged on the X server: the list stays open, its
// lines scroll as the bar moves, nothing is chosen and no button stays held.
TEST(PickListsOnX, ItsOwnScrollBarScrollsTheListAndKeepsItOpen) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.ItsOwnScrollBar*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(10, 10, 120, 22);
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);
  QStringList memos;
  for (int i = 1; i <= 200; ++i) memos << QStringLiteral("メモ%1").arg(i);
  struct Case {
    const char* what;
    std::function<QStringList(QScrollBar*)> input;  // xdotool's arguments, the pointer resting off the bar
    std::function<bool(int)> scrolled;              // of the bar's value
  };
  const auto point = [](QScrollBar* bar, QPoint p) {
    const QPoint at = bar->mapToGlobal(p);
    return QStringList{QString::number(at.x()), QString::number(at.y())};
  };
  const Case cases[] = {
      {"down arrow", [&](QScrollBar* bar) { return QStringList{"mousemove", "--sync"} + point(bar, QPoint(8, bar->height() - 8)) + QStringList{"click", "1"}; },
       [](int v) { return v == 1; }},
      {"track below the thumb",
       [&](QScrollBar* bar) { return QStringList{"mousemove", "--sync"} + point(bar, QPoint(8, bar->height() / 2)) + QStringList{"click", "1"}; },
       [](int v) { return v > 1; }},
      {"thumb dragged down",
       [&](QScrollBar* bar) {
         return QStringList{"mousemove", "--sync"} + point(bar, QPoint(8, 24)) + QStringList{"mousedown", "1", "sleep", "0.06", "mousemove", "--sync"} +
                point(bar, QPoint(8, 24 + bar->height() / 3)) + QStringList{"sleep", "0.06", "mouseup", "1"};
       },
       [](int v) { return v > 1; }},
  };
  const QPoint off = window.mapToGlobal(QPoint(400, 300));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowActive(&window);
    edit->setFocus();
    if (counter.LastMove != off) MovePointerTo(counter, off);
    ExecutePopList(edit, memos, 0, [](QObject*, int) { ADD_FAILURE() << "a choice"; }, nullptr, false);
    auto* list = qobject_cast<TPopListForm*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list, nktest::kWindowWaitMs));
    ASSERT_TRUE(list->Bar->isVisible()) << "the list is longer than the screen";
    ASSERT_EQ(list->Bar->value(), 0);
    nktest::XDoTool(c.input(list->Bar));
    MovePointerTo(counter, list->mapToGlobal(QPoint(list->width() / 2, 4)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), list) << "the list stays open";
    EXPECT_TRUE(c.scrolled(list->Bar->value())) << list->Bar->value();
    EXPECT_EQ(list->Grid->TopRow(), list->Bar->value());
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    const int value = list->Bar->value();
    MovePointerTo(counter, off);  // the bar does not go on scrolling
    EXPECT_EQ(list->Bar->value(), value);
    nktest::XDoTool({"key", "Escape"});
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, nktest::kWindowWaitMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  qApp->removeEventFilter(&counter);
}

}  // namespace

namespace {

// The levelled list's lower strip held and let go on the X server: the list scrolls while it is
// held and stops when it is let go, stays open, chooses nothing and leaves no button held.
TEST(PickListsOnX, TheLevelledListsStripScrollsWhileHeldAndStops) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.TheLevelledListsStrip*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(10, 10, 120, 22);
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QStringLiteral(".1A%1\t口座%2").arg(i, 4, 10, QLatin1Char('0')).arg(i);
  const QPoint off = window.mapToGlobal(QPoint(400, 300));
  for (const bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "a tap" : "held for 150 ms");
    ShowActive(&window);
    edit->setFocus();
    if (counter.LastMove != off) MovePointerTo(counter, off);
    ExecuteLPopList(edit, &lines, 0, [](QObject*, int) { ADD_FAILURE() << "a choice"; }, nullptr, u'0');
    auto* list = qobject_cast<TLPopListForm*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list, nktest::kWindowWaitMs));
    ASSERT_TRUE(list->PaintBox2->isVisible()) << "the list is longer than the screen";
    const int top = list->Grid->TopRow();
    const QPoint strip = list->PaintBox2->mapToGlobal(list->PaintBox2->rect().center());
    const QString x = QString::number(strip.x()), y = QString::number(strip.y());
    if (tap) nktest::XDoTool({"mousemove", "--sync", x, y, "click", "1"});
    else nktest::XDoTool({"mousemove", "--sync", x, y, "mousedown", "1", "sleep", "0.15", "mouseup", "1"});
    MovePointerTo(counter, off);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), list) << "the list stays open";
    const int scrolled = list->Grid->TopRow();
    EXPECT_GT(scrolled, top);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    MovePointerTo(counter, off + QPoint(0, 10));  // a later turn: the list does not go on scrolling
    EXPECT_EQ(list->Grid->TopRow(), scrolled);
    nktest::XDoTool({"key", "Escape"});
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, nktest::kWindowWaitMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  qApp->removeEventFilter(&counter);
}

}  // namespace

namespace {

// A click on a toolbar's choice box while a pick list is open: the list closes without a choice
// and the box's own list opens and stays open, as with no list open (the click's release keeps it
// open; a second release would close it at once); nothing is chosen from it.
TEST(PickListsOnX, AClickOnAChoiceBoxElsewhereOpensItsListThatStaysOpen) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PickListsOnX.AClickOnAChoiceBoxElsewhere*"));
    return;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("現金"));
  window.setGeometry(100, 100, 640, 420);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(10, 10, 120, 22);
  auto* combo = new TComboEs(&window);
  combo->setGeometry(300, 200, 120, 20);
  combo->SetMenuItems({QStringLiteral("日別"), QStringLiteral("月別"), QStringLiteral("年別")});
  int chosen = 0;
  combo->OnSelected = [&](QObject*, int) { ++chosen; };
  ShowActive(&window);
  InputCounter counter;
  qApp->installEventFilter(&counter);
  const QPoint off = window.mapToGlobal(QPoint(600, 380));
  const QPoint at = combo->mapToGlobal(QPoint(40, 10));
  for (int round = 0; round < 6; ++round) {
    for (const bool list : {false, true}) {
      for (const bool tap : {true, false}) {
        SCOPED_TRACE(std::string(list ? "pick list" : "no list") + (tap ? ", a tap" : ", one click") + ", round " +
                     std::to_string(round));
        chosen = 0;
        ShowActive(&window);
        edit->setFocus();
        if (counter.LastMove != off) MovePointerTo(counter, off);
        if (tap) MovePointerTo(counter, at);
        if (list) OpenPickListOn(edit);
        QProcess tool;
        bool looked = false, stayedOpen = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
          QWidget* popup = combo->PopupWidget();
          if (!popup || !popup->isVisible() || tool.state() != QProcess::NotRunning || looked) return;
          looked = true;
          MovePointerTo(counter, at + QPoint(0, -1));  // every event of the click has been read
          QCoreApplication::sendPostedEvents();
          stayedOpen = combo->PopupWidget() == popup && popup->isVisible();
          if (stayedOpen) nktest::XDoTool({"key", "Escape"});
        });
        look.start();
        const QString x = QString::number(at.x()), y = QString::number(at.y());
        tool.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                   tap ? QStringList{"click", "1"} : QStringList{"mousemove", "--sync", x, y, "click", "1"});
        ASSERT_TRUE(tool.waitForStarted(nktest::kWindowWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning && looked && combo->PopupWidget() == nullptr; },
                                    nktest::kWindowWaitMs));
        look.stop();
        EXPECT_TRUE(stayedOpen) << "the box's list stays open after the click";
        EXPECT_EQ(chosen, 0);
        MovePointerTo(counter, off);
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
  qApp->removeEventFilter(&counter);
}

}  // namespace
