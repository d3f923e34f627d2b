// The register on an X server with a window manager: a calendar or calculator opened from a cell
// with the editor's button and closed without a choice, by Esc or because another program's
// window took the focus. Back in the register, typed keys reach the cell's editor without a click.
// A double click or right click on another line while a cell's pick list is open works there as
// with no list open.
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include "controls/CompoEsPopup.h"
#include "tests/common/XServer.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

class ActualPopupOnXTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    nk::CreateSharedPopups();
  }
  // A real click at `pos` of `w`, through the X server.
  static void XClick(QWidget* w, QPoint pos) {
    const QPoint at = w->mapToGlobal(pos);
    XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  }
};

TEST_F(ActualPopupOnXTest, ACellKeepsTheKeysAfterItsPopUpClosedWithoutAChoice) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("ActualPopupOnXTest.*"));
    return;
  }
  ScopedMessageResponder boxes;
  Open();
  int top = -1;
  for (int r = 1; r < frame_->Grid->RowCount(); r += 2)
    if (frame_->Grid->Cells(1, r) == u"2024/05/07") top = r;
  ASSERT_GT(top, 0);
  struct Case {
    const char* what;
    int col;             // the cell whose editor's button opens the pop-up
    bool otherProgram;   // closed by another program taking the focus, else by Esc
    const char* key;     // typed once back in the register
    QString typed;       // what the editor then holds
  } cases[] = {
      {"calculator of the out column, another program", 5, true, "7", u"7"_qs},
      {"calendar of the date, another program", 1, true, "2", u"2"_qs},
      {"calculator of the out column, Esc", 5, false, "7", u"7"_qs},
      {"calendar of the date, Esc", 1, false, "2", u"2"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WaitForActiveOnServer(host_.get())) << "the register did not become active on the X server";
    const QPoint cell = frame_->Grid->CellRect(c.col, top).ToQRect().center();
    XClick(frame_->Grid->viewport(), cell);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame_->Panel->isVisible() && frame_->EditCol == c.col && frame_->Edit->hasFocus(); },
        kWindowWaitMs));
    const QString shown = frame_->Edit->text();
    // While the pop-up runs, another program maps a window, and the window manager gives it the
    // focus; or the user presses Esc. The pop-up closes without a choice.
    QProcess program;
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (opened || OpenPopup() == nullptr) return;
      opened = true;
      if (c.otherProgram) StartOtherProgram(program);
      else XDoTool({"key", "Escape"});
    });
    watch.start(10);
    XClick(frame_->Btn, frame_->Btn->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened && OpenPopup() == nullptr; }, kWindowWaitMs)) << "the pop-up opened";
    watch.stop();
    if (c.otherProgram) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::applicationState() != Qt::ApplicationActive; },
                                  kWindowWaitMs))
          << program.readAllStandardError().toStdString();
      // The user comes back through the window manager.
      XDoTool({"windowactivate", "--sync", QString::number(host_->winId())});
    }
    ASSERT_TRUE(WaitForActiveOnServer(host_.get())) << "the register did not become active on the X server";
    frame_->Edit->selectAll();
    XDoTool({"key", c.key});
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame_->Edit->text() == c.typed; }, kWindowWaitMs))
        << "the keys reached "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
    if (c.otherProgram) {
      program.closeWriteChannel();
      if (!program.waitForFinished(10000)) program.kill();
    }
    frame_->Edit->setText(shown);  // the line stays as it was when the next cell is clicked
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The pointer's moves as the register's windows see them: once a later move has come through,
// every event before it has been read.
class PointerMoves : public QObject {
 public:
  QPoint Last;
  QMap<QObject*, int> DoubleClicks;  // double clicks each widget got

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && event->spontaneous() && watched->isWindowType())
      Last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonDblClick && !watched->isWindowType()) ++DoubleClicks[watched];
    return false;
  }
};

// With line A's category list open, a double click on a cell of another line closes the list
// without a choice and does there what the same double click does with no list open: on the
// category or memo cell the editor moves there and the word under the pointer is selected; on the
// amount cell the editor moves there too (its second click is the editor's); on an expense's income
// cell, which takes no entry, no editor stays and the grid has the keys. No list opens and no button
// stays held. Pressed and released with no pause (a touchpad's double tap) or as a hand clicks.
TEST_F(ActualPopupOnXTest, ADoubleClickOnAnotherLinesCellWithAListOpenWorksAsWithNone) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("ActualPopupOnXTest.ADoubleClickOnAnotherLinesCell*"));
    return;
  }
  ScopedMessageResponder boxes;
  TActData shop = Line(u"2024/05/15"_qs, u"1A000001"_qs, u"7A000001"_qs, -1980);
  shop.Notes = u"特売 まとめ買い"_qs;
  Store(shop);
  Open();
  int a = -1, b = -1, last = -1;
  for (int r = 1; r < frame_->Grid->RowCount(); r += 2) {
    if (frame_->Grid->Cells(1, r) == u"2024/05/07") a = r;
    if (frame_->Grid->Cells(1, r) == u"2024/05/15") b = r;
    if (frame_->Grid->Cells(1, r) == u"2024/05/25") last = r;
  }
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_GT(last, 0);
  PointerMoves moves;
  qApp->installEventFilter(&moves);
  const auto moveTo = [&](QPoint at) {
    XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.Last == at; }, kWindowWaitMs));
  };
  const auto cellAt = [&](int col, int row) {
    return frame_->Grid->viewport()->mapToGlobal(frame_->Grid->CellRect(col, row).ToQRect().center());
  };
  const QPoint off = host_->mapToGlobal(QPoint(host_->width() - 40, 8));  // the field above the register
  moveTo(off + QPoint(0, 4));
  // The cells clicked lie outside the open list: a click on the list is the list's (the category
  // list, right of its cell, stands over the account and income columns of the lines near it).
  struct Cell {
    const char* what;
    int col, row;
    QPoint from;  // where in the cell, from its centre
    bool editor;  // the cell's editor ends up with the keys, else the grid has them
  };
  const Cell cells[] = {
      {"category cell", 2, b, QPoint(-20, 0), true},
      {"memo cell", 2, b + 1, QPoint(-20, 0), true},
      {"amount cell", 5, b, QPoint(0, 0), true},
      {"empty income cell of an expense", 4, last, QPoint(0, 0), false},
  };
  struct Outcome {
    int col = -1, row = -1;  // the editor's cell, or -1 with no editor shown
    QString selected;
    bool focus = false;      // the editor has the keys
    bool gridKeys = false;   // the grid has the keys
  };
  Outcome withNone[std::size(cells)][2];  // per cell and kind of click, with no list open
  for (const int list : {0, 1, 2}) {
    const bool listOpen = list > 0;
    for (const bool tap : {true, false}) {
      for (size_t i = 0; i < std::size(cells); ++i) {
        const Cell& cell = cells[i];
        SCOPED_TRACE(std::string(cell.what) + (list == 2 ? ", memo list" : listOpen ? ", category list" : ", no list") +
                     (tap ? ", a double tap" : ", by hand"));
        ASSERT_TRUE(WaitForActiveOnServer(host_.get())) << "the register did not become active on the X server";
        // The editor on line A's category cell, its list opened with the cell's button.
        const int from = list == 2 ? a + 1 : a;
        moveTo(cellAt(2, from));
        XDoTool({"click", "1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->Panel->isVisible() && frame_->EditCol == 2 && frame_->EditRow == from; },
                                    kWindowWaitMs));
        if (list == 2) {  // the memo cell has no button: Down opens its list
          XDoTool({"key", "Down"});
          ASSERT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr && OpenPopup()->isVisible(); }, kWindowWaitMs))
              << "the list opened";
        } else if (listOpen) {
          moveTo(frame_->Btn->mapToGlobal(frame_->Btn->rect().center()));
          XDoTool({"click", "1"});
          ASSERT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr && OpenPopup()->isVisible(); }, kWindowWaitMs))
              << "the list opened";
        }
        const QPoint at = cellAt(cell.col, cell.row) + cell.from;
        if (listOpen) ASSERT_FALSE(OpenPopup()->geometry().contains(at)) << "the cell lies under the list";
        moveTo(at);
        frame_->Edit->ClearTickCount();  // the clicks above count toward no double click here
        moves.DoubleClicks.clear();
        if (tap) {
          XDoTool({"click", "--repeat", "2", "--delay", "60", "1"});
        } else {
          XDoTool({"mousedown", "1", "sleep", "0.05", "mouseup", "1", "sleep", "0.08", "mousedown", "1", "sleep", "0.05",
                   "mouseup", "1"});
        }
        // Every event of the double click has been read once a later pointer move has come through.
        moveTo(off);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(OpenPopup(), nullptr) << "no list is open";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        const bool shown = frame_->Panel->isVisible();
        const Outcome got{shown ? frame_->EditCol : -1, shown ? frame_->EditRow : -1, shown ? frame_->Edit->selectedText() : QString(),
                          frame_->Edit->hasFocus(), frame_->Grid->hasFocus()};
        EXPECT_EQ(got.col, cell.editor ? cell.col : -1);
        EXPECT_EQ(got.row, cell.editor ? cell.row : -1);
        EXPECT_EQ(got.focus, cell.editor);
        EXPECT_EQ(got.gridKeys, !cell.editor);
        // The double click went to the cell's editor when it stood there by the second press, else to
        // the grid (a program kept busy paints the cell, and places its editor, only after both
        // clicks), with no list open as with one: the word under the pointer, or the whole text the
        // editor starts with.
        const int toEditor = moves.DoubleClicks.value(frame_->Edit), toGrid = moves.DoubleClicks.value(frame_->Grid->viewport());
        EXPECT_EQ(toEditor + toGrid, 1) << "one double click reached the register";
        if (cell.editor && toEditor == 1) {
          EXPECT_FALSE(got.selected.isEmpty()) << "a word is selected";
          EXPECT_TRUE(frame_->Edit->text().contains(got.selected)) << "a word is selected";
          EXPECT_FALSE(got.selected.contains(u' ') || got.selected.contains(u',')) << "one word is selected";
        } else if (cell.editor) {
          EXPECT_EQ(got.selected, frame_->Edit->text());
        }
        Outcome& none = withNone[i][tap ? 1 : 0];
        if (!listOpen) {
          none = got;
        } else {
          EXPECT_EQ(got.col, none.col) << "as with no list open";
          EXPECT_EQ(got.row, none.row) << "as with no list open";
          EXPECT_EQ(got.focus, none.focus) << "as with no list open";
          EXPECT_EQ(got.gridKeys, none.gridKeys) << "as with no list open";
        }
        frame_->Edit->deselect();
      }
    }
  }
  qApp->removeEventFilter(&moves);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// With line A's category list open, a right click on line B's first column closes the list without
// a choice and opens the line's menu there once, as with no list open; the click's release chooses
// nothing from it, and once it is closed with Esc no button is held.
TEST_F(ActualPopupOnXTest, ARightClickOnAnotherLineWithAListOpenOpensItsMenuOnce) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("ActualPopupOnXTest.ARightClickOnAnotherLine*"));
    return;
  }
  ScopedMessageResponder boxes;
  Open();
  int a = -1, b = -1;
  for (int r = 1; r < frame_->Grid->RowCount(); r += 2) {
    if (frame_->Grid->Cells(1, r) == u"2024/05/07") a = r;
    if (frame_->Grid->Cells(1, r) == u"2024/05/18") b = r;
  }
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  PointerMoves moves;
  qApp->installEventFilter(&moves);
  const auto moveTo = [&](QPoint at) {
    XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.Last == at; }, kWindowWaitMs));
  };
  const auto cellAt = [&](int col, int row) {
    return frame_->Grid->viewport()->mapToGlobal(frame_->Grid->CellRect(col, row).ToQRect().center());
  };
  const QPoint off = host_->mapToGlobal(QPoint(host_->width() - 40, 8));
  moveTo(off + QPoint(0, 4));
  int shown = 0;
  QTimer look;
  look.setInterval(20);
  QProcess tool;
  bool stayedOpen = false;
  const QPoint at = cellAt(0, b);
  // The menu runs a loop of its own inside the click's handling: it is looked at and closed from a
  // timer once every event of the click has been read.
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(OpenPopup());
    if (!menu || !menu->isVisible() || tool.state() != QProcess::NotRunning || stayedOpen) return;
    ++shown;
    stayedOpen = true;
    moveTo(at + QPoint(0, -1));
    QCoreApplication::sendPostedEvents();
    stayedOpen = OpenPopup() == menu;
    XDoTool({"key", "Escape"});
  });
  for (const bool listOpen : {false, true}) {
    for (const bool tap : {true, false}) {
      SCOPED_TRACE(std::string(listOpen ? "category list" : "no list") + (tap ? ", a tap" : ", released after 60 ms"));
      ASSERT_TRUE(WaitForActiveOnServer(host_.get())) << "the register did not become active on the X server";
      moveTo(cellAt(2, a));
      XDoTool({"click", "1"});
      ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->Panel->isVisible() && frame_->EditCol == 2 && frame_->EditRow == a; },
                                  kWindowWaitMs));
      if (listOpen) {
        moveTo(frame_->Btn->mapToGlobal(frame_->Btn->rect().center()));
        XDoTool({"click", "1"});
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr && OpenPopup()->isVisible(); }, kWindowWaitMs))
            << "the list opened";
      }
      moveTo(at);
      shown = 0;
      stayedOpen = false;
      look.start();
      tool.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                 tap ? QStringList{"click", "3"} : QStringList{"mousedown", "3", "sleep", "0.06", "mouseup", "3"});
      ASSERT_TRUE(tool.waitForStarted(kWindowWaitMs));
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return tool.state() == QProcess::NotRunning && stayedOpen && OpenPopup() == nullptr; }, kWindowWaitMs));
      look.stop();
      moveTo(off);
      QCoreApplication::sendPostedEvents();
      EXPECT_EQ(shown, 1) << "the line's menu opened once";
      EXPECT_TRUE(stayedOpen) << "the menu stays open after the click";
      EXPECT_EQ(OpenPopup(), nullptr);
      EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    }
  }
  qApp->removeEventFilter(&moves);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// With a cell's list open (line A's category list, its memo list; the budget register's category
// list), a tap on the register's own buttons, the pointer resting there first and the press and
// release arriving together as a touchpad sends them: the list closes without a choice and the
// button works exactly once, as with no list open. The export button opens the export once; the
// line's 追加 button goes to the empty last line. No button stays drawn pressed, and the next
// press elsewhere fires nothing more.
TEST_F(ActualPopupOnXTest, ATapOnTheRegistersButtonsWithAListOpenWorksOnce) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("ActualPopupOnXTest.ATapOnTheRegistersButtons*"));
    return;
  }
  ScopedMessageResponder boxes;
  int exports = 0;
  // The export the main window hands the register (its dialog is the export window's own test).
  nk::ActualServices().ExecuteActExport = [&](TFileGrid*, TActualMode) {
    ++exports;
    return int(mrCancel);
  };
  TActData shop = Line(u"2024/05/15"_qs, u"1A000001"_qs, u"7A000001"_qs, -1980);
  shop.Notes = u"特売 まとめ買い"_qs;  // a memo of the category: its list has a line
  Store(shop);
  // The export ran, or (the budget register holding no line) the register said there is nothing to export.
  const QString nothing = u"外部のファイルへ書き出すデータがありません。"_qs;
  int told = 0;  // such words said before the case
  const auto fired = [&] { return exports + int(boxes.Texts().filter(nothing).size()) - told; };
  PointerMoves moves;
  qApp->installEventFilter(&moves);
  const auto moveTo = [&](QPoint at) {
    XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.Last == at; }, kWindowWaitMs));
  };
  const auto cellAt = [&](int col, int row) {
    return frame_->Grid->viewport()->mapToGlobal(frame_->Grid->CellRect(col, row).ToQRect().center());
  };
  struct Button {
    const char* what;
    bool addButton;  // the line's 追加 button, else the export button
  };
  const Button buttons[] = {{"export button", false}, {"追加 button", true}};
  enum class List { None, Category, Memo };
  for (const bool budget : {false, true}) {
    OpenRegister(budget);
    ASSERT_TRUE(frame_->ExportBtn->isVisible() && frame_->ExportBtn->isEnabled()) << "the export button is usable";
    // Line A: a stored line of the register; the budget register holds only its empty line.
    int a = budget ? frame_->Grid->RowCount() - 2 : -1;
    for (int r = 1; r < frame_->Grid->RowCount() && !budget; r += 2)
      if (frame_->Grid->Cells(1, r) == u"2024/05/07") a = r;
    ASSERT_GT(a, 0);
    const QPoint off = frame_->TitlePanel->mapToGlobal(QPoint(8, frame_->TitlePanel->height() / 2));  // no control there
    for (const List list : {List::None, List::Category, List::Memo}) {
      if (budget && list == List::Memo) continue;
      for (const Button& b : buttons) {
        if (budget && b.addButton) continue;  // an empty line has no 追加
        SCOPED_TRACE(std::string(b.what) + (budget ? ", budget register" : ", register") +
                     (list == List::Category ? ", category list" : list == List::Memo ? ", memo list" : ", no list"));
        ASSERT_TRUE(WaitForActiveOnServer(host_.get())) << "the register did not become active on the X server";
        exports = 0;
        told = int(boxes.Texts().filter(nothing).size());
        // The editor on line A's category (or memo) cell, its list opened with the cell's button (or Down).
        const int from = list == List::Memo ? a + 1 : a;
        moveTo(cellAt(2, from));
        XDoTool({"click", "1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->Panel->isVisible() && frame_->EditCol == 2 && frame_->EditRow == from; },
                                    kWindowWaitMs));
        if (list == List::Memo) {
          XDoTool({"key", "Down"});
          ASSERT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr && OpenPopup()->isVisible(); }, kWindowWaitMs));
        } else if (list == List::Category) {
          moveTo(frame_->Btn->mapToGlobal(frame_->Btn->rect().center()));
          XDoTool({"click", "1"});
          ASSERT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr && OpenPopup()->isVisible(); }, kWindowWaitMs));
        }
        const int lines = frame_->Grid->RowCount();
        const int current = frame_->CurrentRow;
        ASSERT_EQ(current, a);
        // The 追加 half of the line's button cell (its right half), or the export button.
        const TRect cell = frame_->Grid->CellRect(6, a + 1);
        const QPoint at = b.addButton ? frame_->Grid->viewport()->mapToGlobal(
                                            QPoint((cell.Left + 3 * cell.Right) / 4, (cell.Top + cell.Bottom) / 2))
                                      : frame_->ExportBtn->mapToGlobal(frame_->ExportBtn->rect().center());
        if (list != List::None) ASSERT_FALSE(OpenPopup()->geometry().contains(at)) << "the button lies under the list";
        moveTo(at);
        XDoTool({"click", "1"});
        // Every event of the tap has been read once a later pointer move has come through.
        moveTo(at + QPoint(0, -1));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(OpenPopup(), nullptr) << "no list is open";
        EXPECT_EQ(fired(), b.addButton ? 0 : 1);
        const int last = frame_->Grid->RowCount() - 2;
        if (b.addButton) {
          EXPECT_TRUE(IsZeroText(frame_->Grid->Cells(0, last))) << "the last line is the empty one";
          EXPECT_EQ(frame_->CurrentRow, last) << "the empty last line is current";
          EXPECT_EQ(frame_->Grid->RowCount(), lines) << "one empty last line, no more";
        }
        EXPECT_FALSE(frame_->ExportBtn->isDown()) << "the export button is not drawn pressed";
        EXPECT_EQ(frame_->DownCol, -1) << "the line's button is not drawn pressed";
        EXPECT_EQ(frame_->BtnKind, TActualFrame::bkNone) << "the line's button is not drawn pressed";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        // The next press elsewhere, on an empty part of the title band: nothing more fires.
        const int after = frame_->CurrentRow;
        moveTo(off);
        XDoTool({"click", "1"});
        moveTo(off + QPoint(1, 0));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(fired(), b.addButton ? 0 : 1) << "the next press fired the export again";
        EXPECT_EQ(frame_->CurrentRow, after);
        EXPECT_EQ(frame_->Grid->RowCount(), lines);
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        frame_->SelectLine(a, false);  // back on line A for the next case
      }
    }
  }
  qApp->removeEventFilter(&moves);
  EXPECT_EQ(boxes.Texts().filter(nothing).size(), boxes.Texts().size()) << boxes.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest
