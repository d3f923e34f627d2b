// A value the owner refuses, met again and again from a dialog that owns the grid: every press
// of the user's (a click, Enter, Tab, a mnemonic) that meets it shows the message once, however
// many ways the press reaches the grid (the focus leaving the editor, then the button's own
// handler committing it); wheel turns, which press nothing, show it once for all of them. The
// real boxes are shown and answered by the user's keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "tests/common/UserInput.h"
#include "tests/common/XServer.h"
#include <QScrollBar>

namespace {

constexpr char kRefusal[] = "金額は0以上で入力してください。";

// Counts the message boxes that open.
class BoxCount : public QObject {
 public:
  BoxCount() { qApp->installEventFilter(this); }
  ~BoxCount() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) ++shown;
    return false;
  }
  int shown = 0;
};

// An owner as the program's windows build it: a field before the grid, the grid, a pick button
// that takes no focus, and "次へ" and OK, which commit the editor before they go on.
struct Owner {
  QDialog dialog;
  QLineEdit* before = new QLineEdit(&dialog);
  TEditGridFrame* frame = new TEditGridFrame(&dialog);
  QToolButton* pick = new QToolButton(&dialog);
  QPushButton* next = new QPushButton(QStringLiteral("次へ(&N)"), &dialog);
  QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  TFileGrid* grid = frame->Grid;
  int nexts = 0;

  Owner() {
    dialog.setWindowTitle(QStringLiteral("通貨レート"));
    dialog.resize(600, 420);
    before->setGeometry(10, 10, 120, 22);
    frame->setGeometry(10, 40, 474, 302);
    pick->setGeometry(500, 40, 24, 22);
    pick->setFocusPolicy(Qt::NoFocus);
    next->setGeometry(380, 380, 96, 28);
    ok->setGeometry(490, 380, 96, 28);
    grid->SetColCount(3);
    grid->SetRowCount(61);
    grid->SetColWidths(0, 120);
    grid->SetColWidths(1, 120);
    grid->SetColWidths(2, 0);
    grid->SetCells(0, 0, QStringLiteral("日付"));
    grid->SetCells(1, 0, QStringLiteral("レート"));
    for (int r = 1; r <= 60; ++r) {
      grid->SetCells(0, r, QStringLiteral("2026/%1/01").arg((r - 1) % 12 + 1, 2, 10, QLatin1Char('0')));
      grid->SetCells(1, r, QStringLiteral("150.25"));
    }
    frame->ModCol = 2;
    frame->FrameInit({etStr, etStr, etNone}, {1, 0, 0}, {"", "", ""});
    frame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType type) {
      frame->F_ShowGridEdit(rect, type, grid->Cells(c, r), 12, 0, "", 0, imClose);
    };
    frame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) {
      frame->F_ShowGridCell(r, grid->Cells(c, r), rect, c == 1 ? 2 : 0, frame->clCellColor);
    };
    frame->OnCheckGridCell = [this](QObject*, int c, int r, QString& msg) {
      if (!grid->Cells(c, r).startsWith(u'-')) return false;
      msg = QString::fromUtf8(kRefusal);
      return true;
    };
    frame->FrameShow();
    frame->SetBarSize();
    QObject::connect(pick, &QToolButton::clicked, [this] { frame->CommitEditor(); });
    QObject::connect(next, &QPushButton::clicked, [this] {
      if (frame->CommitEditor()) ++nexts;
    });
    QObject::connect(ok, &QPushButton::clicked, [this] {
      if (frame->CommitEditor()) dialog.accept();
    });
  }

  // The rate of the first row, typed over and refused by the first press that commits it.
  void TypeRefusedRate() {
    grid->MoveTo(1, 1);
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->EditorShown(); }, nktest::kWindowWaitMs));
    frame->Edit->selectAll();
    for (int key : {Qt::Key_Minus, Qt::Key_5}) nktest::UserKey(frame->Edit, key);
    ASSERT_EQ(frame->Edit->text(), "-5");
  }
  // The editor is still on its cell with what was typed, and the cell kept its accepted value.
  void ExpectRefusedRateKept() {
    EXPECT_TRUE(frame->EditorShown());
    EXPECT_EQ(std::make_pair(frame->EditCol(), frame->EditRow()), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(1, 1));
    EXPECT_EQ(frame->Edit->text(), "-5");
    EXPECT_EQ(grid->Cells(1, 1), "150.25");
    EXPECT_EQ(grid->TopRow(), 1);
  }
};

struct RefusedValueInADialog : ::testing::Test {
  BoxCount boxes;
  QByteArray modal = qgetenv("NK_NO_MODAL");
  void SetUp() override { qputenv("NK_NO_MODAL", "0"); }  // the real box, as the user gets it
  void TearDown() override { qputenv("NK_NO_MODAL", modal); }
};

// Each path is taken twice; the box that opens is answered with Enter.
TEST_F(RefusedValueInADialog, EachPressShowsTheMessageOnce) {
  using Act = std::function<void(Owner&)>;
  const auto trough = [](Owner& o) { return QPoint(o.frame->Bar->width() / 2, o.frame->Bar->height() - 24); };
  struct Path {
    const char* name;
    Act act;
    int messages;  // for the two times
  } paths[] = {
      {"a click on OK", [](Owner& o) { nktest::UserClick(o.ok); }, 2},
      {"a click on 次へ", [](Owner& o) { nktest::UserClick(o.next); }, 2},
      {"Enter in the editor", [](Owner& o) { nktest::UserKey(o.frame->Edit, Qt::Key_Return); }, 2},
      {"an arrow key leaving the cell", [](Owner& o) { nktest::UserKey(o.frame->Edit, Qt::Key_Up); }, 2},
      {"Tab", [](Owner& o) { nktest::UserKey(o.frame->Edit, Qt::Key_Tab); }, 2},
      {"Shift+Tab", [](Owner& o) { nktest::UserKey(o.frame->Edit, Qt::Key_Backtab, Qt::ShiftModifier); }, 2},
      {"次へ's mnemonic",
       [](Owner& o) {
         nktest::UserKey(o.frame->Edit, Qt::Key_N, Qt::AltModifier);
         // The button clicks a moment after its mnemonic, once it has shown itself pressed.
         EXPECT_TRUE(QTest::qWaitFor([&] { return !o.next->isDown(); }, nktest::kWindowWaitMs))
             << "次へ stayed drawn pressed after its mnemonic";
       },
       2},
      {"a click on another cell",
       [](Owner& o) { nktest::UserClick(o.grid->viewport(), o.grid->CellRect(0, 3).ToQRect().center()); }, 2},
      {"a click on another field", [](Owner& o) { nktest::UserClick(o.before); }, 2},
      {"a click on a button that takes no focus", [](Owner& o) { nktest::UserClick(o.pick); }, 2},
      {"a held press in the scroll bar's trough",
       [&](Owner& o) {
         nktest::UserPress(o.frame->Bar, trough(o));
         nktest::UserRelease(o.frame->Bar, trough(o));
       },
       2},
      {"a wheel turn of three notches",
       [](Owner& o) {
         for (int notch = 0; notch < 3; ++notch) nktest::UserWheel(o.grid->viewport(), -1);
       },
       1},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    Owner o;
    const auto answer = [](QWidget* box) { nktest::UserKey(box, Qt::Key_Return); };
    const auto take = [&] {
      nktest::RunOnModal([&] { p.act(o); }, {answer});
      // Once the box has closed, the window manager gives the keys back to the dialog.
      if (QApplication::activeWindow() != &o.dialog) o.dialog.activateWindow();
    };
    int shown = -1;
    const int result = nktest::RunModal(&o.dialog, {
                                                       [&] { o.TypeRefusedRate(); },
                                                       [&] { boxes.shown = 0; },
                                                       take,
                                                       take,
                                                       [&] {
                                                         shown = boxes.shown;
                                                         o.ExpectRefusedRateKept();
                                                         // A value the owner takes goes in, and OK closes.
                                                         o.frame->Edit->selectAll();
                                                         for (int key : {Qt::Key_1, Qt::Key_4, Qt::Key_9})
                                                           nktest::UserKey(o.frame->Edit, key);
                                                       },
                                                       [&] { nktest::UserClick(o.ok); },
                                                   });
    EXPECT_EQ(shown, p.messages);
    EXPECT_EQ(o.nexts, 0);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(o.grid->Cells(1, 1), "149");
  }
}

// A key held down on a refused value: the window system repeats its press (each repeat after a
// release of its own, both marked as repeats) to whatever window has the keys, the box among
// them. Held Enter closes the box with its first repeat and goes on into the editor; held Down
// does nothing in the box, which Enter answers once the key is up. One box for the hold.
TEST_F(RefusedValueInADialog, AHeldKeyShowsTheMessageOnce) {
  struct Hold {
    const char* name;
    Qt::Key key;
  } holds[] = {{"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down}};
  constexpr int kRepeats = 6;
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.name);
    Owner o;
    const QString text = nktest::X11KeyText(h.key);
    const auto keys = [] {
      QWidget* w = QApplication::activeModalWidget();
      return w ? w->windowHandle() : nullptr;
    };
    int shown = -1;
    const int result = nktest::RunModal(
        &o.dialog, {
                       [&] { o.TypeRefusedRate(); },
                       [&] { boxes.shown = 0; },
                       [&] {
                         int sent = 0;
                         bool up = false;
                         // The key comes up after the last repeat, and a box still open is answered.
                         const auto release = [&] {
                           QTest::simulateEvent(keys(), false, h.key, Qt::NoModifier, text, false);
                           up = true;
                           if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             nktest::UserKey(box, Qt::Key_Return);
                         };
                         // Each repeat is sent from a turn of the loop of its own, the next one
                         // planned first: a box that a repeat opens runs its loop inside that turn.
                         std::function<void()> repeat = [&] {
                           if (++sent < kRepeats) QTimer::singleShot(10, repeat);
                           else QTimer::singleShot(10, release);
                           QTest::simulateEvent(keys(), false, h.key, Qt::NoModifier, text, true);
                           QTest::simulateEvent(keys(), true, h.key, Qt::NoModifier, text, true);
                         };
                         QTimer::singleShot(10, repeat);
                         QTest::simulateEvent(keys(), true, h.key, Qt::NoModifier, text, false);
                         EXPECT_TRUE(QTest::qWaitFor([&] { return up; }, nktest::kWindowWaitMs));
                         if (QApplication::activeWindow() != &o.dialog) o.dialog.activateWindow();
                       },
                       [&] {
                         shown = boxes.shown;
                         o.ExpectRefusedRateKept();
                         o.frame->Edit->selectAll();
                         for (int key : {Qt::Key_1, Qt::Key_4, Qt::Key_9}) nktest::UserKey(o.frame->Edit, key);
                       },
                       [&] { nktest::UserClick(o.ok); },
                   });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(o.grid->Cells(1, 1), "149");
  }
}

// On a real window system the press on OK moves the focus out of the editor, and the box that
// this opens takes the release: one box for each click, and the dialog stays open. Off the X
// server the test runs itself there (Xvfb, openbox, xdotool).
TEST_F(RefusedValueInADialog, ClicksOnOKOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("RefusedValueInADialog.ClicksOnOKOnAWindowSystem"));
    return;
  }
  Owner o;
  const auto click = [&o] {
    // The click runs beside the loop; each box it opens is answered with Enter from the keyboard.
    const QPoint at = o.ok->mapToGlobal(o.ok->rect().center());
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    nktest::RunOnModal(
        [&] {
          EXPECT_TRUE(QTest::qWaitFor(
              [&] {
                return xdotool.state() == QProcess::NotRunning &&
                       !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
              },
              nktest::kWindowWaitMs))
              << "the click on OK did not finish, or its box stayed open";
          // Every event of the click has been read once a later pointer move has come through.
          const QPoint mark = o.dialog.mapToGlobal(QPoint(o.dialog.width() - 30, 5));
          nktest::XDoTool({"mousemove", "--sync", QString::number(mark.x()), QString::number(mark.y())});
        },
        {[](QWidget*) { nktest::XDoTool({"key", "Return"}); }});
  };
  int shown = -1;
  bool okDown = true;
  const int result = nktest::RunModal(&o.dialog, {
                                                   [&] {
                                                     o.dialog.activateWindow();
                                                     // Active as the server has it: the window manager's
                                                     // focus, coming later, would land amid the clicks.
                                                     ASSERT_TRUE(nktest::WaitForActiveOnServer(&o.dialog))
                                                         << "the dialog did not become active on the X server";
                                                   },
                                                   [&] { o.TypeRefusedRate(); },
                                                   [&] { boxes.shown = 0; },
                                                   click,
                                                   click,
                                                   [&] {
                                                     shown = boxes.shown;
                                                     okDown = o.ok->isDown();
                                                     o.ExpectRefusedRateKept();
                                                     o.frame->Edit->selectAll();
                                                     nktest::XDoTool({"type", "149"});
                                                   },
                                                   click,
                                               });
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(okDown) << "OK is left drawn pressed";
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(o.grid->Cells(1, 1), "149");
}

// On a real window system, a press held in the scroll bar's trough on a refused value: the box
// opens from the first page step and takes the release. One box for the hold; once it is
// answered the bar does not go on paging by itself (the grid running away from the cell as soon
// as a value the owner takes is typed). Off the X server the test runs itself there.
TEST_F(RefusedValueInADialog, APressHeldInTheTroughOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("RefusedValueInADialog.APressHeldInTheTroughOnAWindowSystem"));
    return;
  }
  Owner o;
  QStringList texts;
  int steps = -1;
  const int result = nktest::RunModal(
      &o.dialog, {
                     [&] {
                       o.dialog.activateWindow();
                       // Active as the server has it: the window manager's focus, coming later,
                       // would land amid the press.
                       ASSERT_TRUE(nktest::WaitForActiveOnServer(&o.dialog))
                           << "the dialog did not become active on the X server";
                     },
                     [&] { o.TypeRefusedRate(); },
                     [&] {
                       const QPoint at =
                           o.frame->Bar->mapToGlobal(QPoint(o.frame->Bar->width() / 2, o.frame->Bar->height() - 24));
                       nktest::XDoToolAnsweringBoxes({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                                                      "mousedown", "1", "sleep", "1", "mouseup", "1"},
                                                     texts);
                       o.ExpectRefusedRateKept();
                       // A value the owner takes; the bar, had it gone on paging, would take the
                       // grid away with the next step it repeats.
                       steps = 0;
                       QObject::connect(o.frame->Bar, &QScrollBar::valueChanged, &o.dialog, [&] { ++steps; });
                       o.frame->Edit->selectAll();
                       for (int key : {Qt::Key_1, Qt::Key_4, Qt::Key_9}) nktest::UserKey(o.frame->Edit, key);
                       QTest::qWait(800);  // past the bar's delay before it repeats a step
                       EXPECT_EQ(o.grid->TopRow(), 1);
                       EXPECT_TRUE(o.frame->EditorShown());
                     },
                     [&] { nktest::UserClick(o.ok); },
                 });
  EXPECT_EQ(texts, QStringList{QString::fromUtf8(kRefusal)});
  EXPECT_EQ(steps, 0) << "the bar went on paging";
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(o.grid->Cells(1, 1), "149");
}

}  // namespace
