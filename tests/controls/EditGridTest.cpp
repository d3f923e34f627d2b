#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <vector>

#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "tests/common/TestSupport.h"
#include "tests/common/UserInput.h"
#include "tests/common/XServer.h"

namespace {

struct EditGridFixture : ::testing::Test {
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  TEditGridFrame* frame = new TEditGridFrame(&window);
  QLineEdit* after = new QLineEdit(&window);
  QPushButton* save = new QPushButton(&window);
  TFileGrid* grid = frame->Grid;
  std::vector<std::pair<int, int>> rowChanges;
  std::vector<int> currentAtRowChange;  // CurrentRow as the handler sees it

  void SetUp() override {
    window.resize(600, 400);
    before->setGeometry(0, 0, 100, 20);
    frame->setGeometry(0, 30, 474, 302);
    after->setGeometry(0, 340, 100, 20);
    grid->SetColCount(4);
    grid->SetRowCount(2);
    for (int c = 0; c < 3; ++c) grid->SetColWidths(c, 100);
    grid->SetColWidths(3, 0);  // the hidden change mark
    grid->SetCells(0, 0, "日付");
    grid->SetCells(1, 0, "金額");
    grid->SetCells(2, 0, "摘要");
    frame->ModCol = 3;
    frame->Btn1 = save;
    save->setEnabled(false);
    frame->FrameInit({etStr, etNum, etStr, etNone}, {1, 2, 0, 0}, {"", "0", "", ""});
    frame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType type) {
      frame->F_ShowGridEdit(rect, type, grid->Cells(c, r), 20, 0, "", 0, imClose);
    };
    frame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) {
      frame->F_ShowGridCell(r, grid->Cells(c, r), rect, 0, frame->clCellColor);
    };
    frame->OnRowChanged = [this](QObject*, int o, int n) {
      rowChanges.emplace_back(o, n);
      currentAtRowChange.push_back(frame->CurrentRow);
    };
    frame->FrameShow();
  }
  // The window goes after the recorders: its focus leaving the grid must not reach them.
  void TearDown() override { frame->OnRowChanged = nullptr; }
  void Fill(int rows) {
    grid->SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
      grid->SetCells(0, r, QString::number(r));
      grid->SetCells(1, r, "100");
      grid->SetCells(2, r, QStringLiteral("row %1").arg(r));
    }
  }
  void At(int c, int r) { grid->MoveTo(c, r); }
  std::pair<int, int> Cell() const { return {grid->Col(), grid->Row()}; }
  // Shows the window with the grid focused and lets the editor be placed.
  void Focus() {
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    QApplication::processEvents();
    frame->PlaceEditor();
  }
};

TEST_F(EditGridFixture, EnterWalksNextColAndGrowsOnlyPastAFilledKeyCell) {
  Fill(1);
  grid->SetCells(0, 1, "");
  At(0, 1);
  frame->GridNextCell(Qt::Key_Return, true);
  EXPECT_EQ(Cell(), std::make_pair(1, 1));
  frame->GridNextCell(Qt::Key_Return, true);
  EXPECT_EQ(Cell(), std::make_pair(2, 1));
  frame->GridNextCell(Qt::Key_Return, true);
  EXPECT_EQ(Cell(), std::make_pair(2, 1)) << "empty key cell: the focus leaves instead";
  EXPECT_EQ(grid->RowCount(), 2);
  grid->SetCells(0, 1, "2026/12/01");
  frame->GridNextCell(Qt::Key_Return, false);
  EXPECT_EQ(grid->RowCount(), 2) << "not editable: no new row";
  frame->GridNextCell(Qt::Key_Return, true);
  EXPECT_EQ(Cell(), std::make_pair(0, 2));
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Cells(1, 2), "0") << "the new row holds the clear texts";
}

TEST_F(EditGridFixture, ArrowsStopAtTheTitleRowAndWrapRows) {
  Fill(2);
  At(0, 1);
  frame->GridNextCell(Qt::Key_Left, true);
  EXPECT_EQ(Cell(), std::make_pair(0, 1)) << "first data row, first column: the focus leaves";
  frame->GridNextCell(Qt::Key_Up, true);
  EXPECT_EQ(Cell(), std::make_pair(0, 1));
  At(2, 1);
  frame->GridNextCell(Qt::Key_Right, true);
  EXPECT_EQ(Cell(), std::make_pair(0, 2)) << "the hidden column does not count";
  frame->GridNextCell(Qt::Key_Left, true);
  EXPECT_EQ(Cell(), std::make_pair(2, 1));
  At(1, 2);
  frame->GridNextCell(Qt::Key_Down, true);
  EXPECT_EQ(Cell(), std::make_pair(1, 3));
  EXPECT_EQ(grid->RowCount(), 4);
}

TEST_F(EditGridFixture, RowDeletionShiftsRowsAndKeepsOneBlankRow) {
  Fill(3);
  frame->GridRowDel(0);  // the title row is not a data row
  frame->GridRowDel(9);
  EXPECT_EQ(grid->RowCount(), 4);
  frame->GridRowDel(2);
  ASSERT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Cells(2, 2), "row 3");
  EXPECT_TRUE(save->isEnabled());
  frame->GridRowDel(1);
  frame->GridRowDel(1);
  ASSERT_EQ(grid->RowCount(), 2) << "the last data row is cleared, not removed";
  EXPECT_EQ(grid->Cells(0, 1), "");
  EXPECT_EQ(grid->Cells(1, 1), "0");
  EXPECT_EQ(grid->Cells(0, 0), "日付");
}

TEST_F(EditGridFixture, LoanRowsAreNumbered) {
  Fill(12);
  frame->GridName = "Loan";
  frame->GridRowAdd();
  EXPECT_EQ(grid->Cells(0, 13), "13");
  EXPECT_EQ(Cell(), std::make_pair(0, 13));
  frame->GridName = "Rate";
  grid->SetCells(0, 13, "x");
  frame->GridRowAdd();
  EXPECT_EQ(grid->Cells(0, 14), "");
  frame->GridRowAdd();
  EXPECT_EQ(grid->RowCount(), 15) << "an empty key cell in the last row: no second new row";
}

TEST_F(EditGridFixture, ExchangeMarksBothRows) {
  Fill(3);
  frame->GridRowExchange(1, 3);
  EXPECT_EQ(grid->Cells(2, 1), "row 3");
  EXPECT_EQ(grid->Cells(2, 3), "row 1");
  EXPECT_EQ(grid->Cells(3, 1), "T");
  EXPECT_EQ(grid->Cells(3, 3), "T");
  EXPECT_EQ(grid->Cells(3, 2), "");
  EXPECT_EQ(grid->Row(), 3);
}

// The owner stores a code for the name typed (as the category columns do): typing the name of
// the code already in the cell is no change.
TEST_F(EditGridFixture, TypingTheCellsOwnValueChangesNothing) {
  Fill(1);
  grid->SetCells(2, 1, "C001");
  frame->OnGetGridEditText = [this](QObject*, int, int) {
    return frame->Edit->text() == "食費" ? QStringLiteral("C001") : QStringLiteral("C002");
  };
  At(2, 1);
  Focus();
  ASSERT_TRUE(frame->EditorShown());
  frame->Edit->setText("食費");
  EXPECT_FALSE(frame->EditModified);
  EXPECT_EQ(grid->Cells(3, 1), "");
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(frame->SameKeyNameChange) << "asked while typing";
  frame->Edit->setText("住居");
  EXPECT_TRUE(frame->EditModified);
  EXPECT_EQ(grid->Cells(3, 1), "T");
  EXPECT_TRUE(save->isEnabled());
  EXPECT_EQ(grid->Cells(2, 1), "C001") << "stored only when the editor is left";
}

TEST_F(EditGridFixture, EnterStoresTheEditAndARefusedValueKeepsTheEditorOpen) {
  Fill(1);
  int checks = 0;
  frame->OnCheckGridCell = [&](QObject*, int c, int r, QString& msg) {
    ++checks;
    if (grid->Cells(c, r) != "bad") return false;
    msg = "摘要が正しくありません。";
    return true;
  };
  At(2, 1);
  Focus();
  ASSERT_TRUE(frame->EditorShown());
  nktest::ScopedMessageResponder responder;
  frame->Edit->setText("bad");
  int key = Qt::Key_Return;
  frame->EditKeyDown(frame->Edit, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(responder.Texts(), QStringList{"摘要が正しくありません。"});
  EXPECT_TRUE(frame->EditorShown());
  EXPECT_EQ(frame->EditRow(), 1);
  EXPECT_EQ(frame->Edit->text(), "bad");
  EXPECT_TRUE(frame->EditModified);
  EXPECT_EQ(grid->Cells(3, 1), "T");

  frame->Edit->setText("good");
  key = Qt::Key_Return;
  frame->EditKeyDown(frame->Edit, key, 0);
  EXPECT_EQ(grid->Cells(2, 1), "good");
  EXPECT_FALSE(frame->EditorShown());
  EXPECT_EQ(Cell(), std::make_pair(2, 1)) << "a stored change does not move the cursor";
  EXPECT_EQ(checks, 2);
}

// A date the editor cannot read is refused with a word and stays in the editor as typed, whether
// left by Enter or by a click elsewhere; leaving it would otherwise rewrite it as no date at all
// and the cell would lose it without a word. An emptied date is no refusal.
TEST_F(EditGridFixture, AnUnreadableDateIsRefusedNotEmptied) {
  Fill(1);
  frame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType type) {
    frame->F_ShowGridEdit(rect, c == 0 ? etDate : type, grid->Cells(c, r), 10, 0, "yyyy/mm/dd", 0, imClose);
  };
  grid->SetCells(0, 1, "2024/05/01");
  struct Case {
    const char* typed;
    bool byEnter;
    QString told;  // empty: taken
    QString cell;
  } cases[] = {
      {"142", true, "「142」は正しい日付ではありません。", "2024/05/01"},
      {"2026/13/01", true, "「2026/13/01」は正しい日付ではありません。", "2024/05/01"},
      {"2026/12/32", false, "「2026/12/32」は正しい日付ではありません。", "2024/05/01"},
      {"2026/12/31", true, QString(), "2026/12/31"},
      {"", true, QString(), ""},
  };
  window.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    nktest::ScopedMessageResponder responder;
    At(0, 1);
    Focus();
    ASSERT_TRUE(frame->EditorShown());
    frame->Edit->selectAll();
    nktest::UserKey(frame->Edit, Qt::Key_Backspace);
    for (const char ch : std::string(c.typed)) nktest::UserKey(frame->Edit, ch == '/' ? Qt::Key_Slash : Qt::Key_0 + (ch - '0'));
    if (c.byEnter) nktest::UserKey(frame->Edit, Qt::Key_Return);
    else nktest::UserClick(after);
    EXPECT_EQ(responder.Texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    EXPECT_EQ(grid->Cells(0, 1), c.cell);
    if (!c.told.isEmpty()) {
      EXPECT_TRUE(frame->EditorShown());
      EXPECT_EQ(frame->Edit->text(), QString::fromLatin1(c.typed));
    }
    frame->DiscardEditor();
    grid->SetCells(0, 1, "2024/05/01");
  }
}

// A click on the editor's button opens the owner's sub-window with the editor keeping the keys and
// what was typed still unchecked in it: the button takes no focus, so the editor is not left and
// no refusal of a half-typed value comes before the sub-window.
TEST_F(EditGridFixture, TheEditorsButtonOpensTheSubWindowWithTheEditorKeepingTheKeys) {
  Fill(1);
  frame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType type) {
    frame->F_ShowGridEdit(rect, type, grid->Cells(c, r), 20, 0, "", 1, imClose);
  };
  frame->OnCheckGridCell = [&](QObject*, int c, int r, QString& msg) {
    if (grid->Cells(c, r) != "bad") return false;
    msg = "摘要が正しくありません。";
    return true;
  };
  int subWindows = 0;
  bool editorHadKeys = false;
  frame->OnShowSubForms = [&](QObject*, int, int) {
    ++subWindows;
    editorHadKeys = frame->Edit->hasFocus();
  };
  At(2, 1);
  Focus();
  ASSERT_TRUE(frame->EditorShown());
  ASSERT_TRUE(frame->Btn->isVisible());
  nktest::ScopedMessageResponder responder;
  frame->Edit->selectAll();
  QTest::keyClicks(frame->Edit, "bad");
  nktest::UserClick(frame->Btn);
  EXPECT_EQ(subWindows, 1);
  EXPECT_TRUE(editorHadKeys);
  EXPECT_TRUE(frame->Edit->hasFocus());
  EXPECT_TRUE(responder.Texts().isEmpty()) << responder.Texts().join(u'|').toStdString();
  EXPECT_EQ(frame->Edit->text(), "bad");
}

// A refused value keeps the editor on its cell whatever would hide it: a wheel turn over the
// grid, a click in the scroll bar, on another cell or on another control. Each click shows the
// message once; wheel turns, which press nothing, show it once for all of them. The grid stays
// where the editor stands, and the cell keeps its last accepted value, so that nothing reading
// the grid (an owner's OK) takes the refused one.
TEST_F(EditGridFixture, ARefusedValueStaysInItsEditorWhateverWouldHideIt) {
  struct Case {
    const char* name;
    std::function<void(EditGridFixture&)> act;
    int messages;  // for the two times
  } cases[] = {
      {"wheel over the grid", [](EditGridFixture& f) { nktest::UserWheel(f.grid->viewport(), -1); }, 1},
      {"click in the bar's trough",
       [](EditGridFixture& f) { nktest::UserClick(f.frame->Bar, QPoint(f.frame->Bar->width() / 2, f.frame->Bar->height() - 24)); },
       2},
      {"click on another cell",
       [](EditGridFixture& f) { nktest::UserClick(f.grid->viewport(), f.grid->CellRect(1, 3).ToQRect().center()); }, 2},
      {"click on another control", [](EditGridFixture& f) { nktest::UserClick(f.after); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(60);
    frame->SetBarSize();
    frame->OnCheckGridCell = [this](QObject*, int col, int row, QString& msg) {
      if (grid->Cells(col, row) != "bad") return false;
      msg = "摘要が正しくありません。";
      return true;
    };
    At(2, 1);
    Focus();
    ASSERT_TRUE(frame->EditorShown());
    nktest::ScopedMessageResponder responder;
    for (int key : {Qt::Key_B, Qt::Key_A, Qt::Key_D}) nktest::UserKey(frame->Edit, key);
    ASSERT_EQ(frame->Edit->text(), "bad");
    for (int time = 0; time < 2; ++time) {
      c.act(*this);
      QApplication::processEvents();
    }
    EXPECT_EQ(responder.Texts(), QStringList(c.messages, "摘要が正しくありません。"));
    EXPECT_TRUE(frame->EditorShown());
    EXPECT_EQ(std::make_pair(frame->EditCol(), frame->EditRow()), std::make_pair(2, 1));
    EXPECT_EQ(Cell(), std::make_pair(2, 1));
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(frame->Bar->value(), 1);
    EXPECT_TRUE(frame->Edit->hasFocus());
    EXPECT_EQ(frame->Edit->text(), "bad");
    EXPECT_TRUE(frame->EditModified);
    EXPECT_EQ(grid->Cells(2, 1), "row 1");
    // A commit run by the program, with no press of the user's since, refuses without a word.
    EXPECT_FALSE(frame->CommitEditor());
    EXPECT_EQ(grid->Cells(2, 1), "row 1");
    // Enter asks again; a value the owner takes then goes into the cell.
    nktest::UserKey(frame->Edit, Qt::Key_Return);
    EXPECT_EQ(responder.Texts().size(), c.messages + 1);
    frame->Edit->selectAll();
    for (int key : {Qt::Key_O, Qt::Key_K}) nktest::UserKey(frame->Edit, key);
    EXPECT_TRUE(frame->CommitEditor());
    EXPECT_EQ(grid->Cells(2, 1), "ok");
    frame->FrameShow();
    grid->setFocus();
  }
}

// On a real window system: a press on a button of the window, or in the scroll bar's trough,
// while the editor holds a value the owner refuses. The message box opens from that press (the
// focus change, or the scroll) and takes the release; once it is answered the editor is still on
// its cell, there was one box, the button is not left drawn pressed (nor clicked) and the bar
// does not go on paging. Off the X server the test runs itself there (Xvfb, openbox, xdotool).
TEST_F(EditGridFixture, ARefusedValueAndAPressOnAButtonOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("EditGridFixture.ARefusedValueAndAPressOnAButtonOnAWindowSystem"));
    return;
  }
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is not installed; it is listed in scripts/packages.txt";
  // The real box, as the user gets it (tests answer boxes without showing them).
  qputenv("NK_NO_MODAL", "0");
  auto* ok = new QPushButton(QStringLiteral("OK"), &window);
  ok->setGeometry(200, 345, 90, 26);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
  frame->OnCheckGridCell = [this](QObject*, int col, int row, QString& msg) {
    if (grid->Cells(col, row) != "bad") return false;
    msg = "摘要が正しくありません。";
    return true;
  };
  struct Target {
    const char* name;
    std::function<QPoint()> at;
  } targets[] = {
      {"a button", [&] { return ok->mapToGlobal(ok->rect().center()); }},
      {"the bar's trough",
       [&] { return frame->Bar->mapToGlobal(QPoint(frame->Bar->width() / 2, frame->Bar->height() - 24)); }},
  };
  window.show();
  window.activateWindow();
  // Active as the server has it: the window manager's focus, coming later, would land amid the input.
  ASSERT_TRUE(nktest::WaitForActiveOnServer(&window)) << "the window did not become active on the X server";
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    clicks = 0;
    Fill(60);
    frame->SetBarSize();
    At(2, 1);
    grid->setFocus();
    QApplication::processEvents();
    frame->PlaceEditor();
    ASSERT_TRUE(frame->EditorShown());
    QTest::keyClicks(frame->Edit, "bad");
    ASSERT_EQ(frame->Edit->text(), "bad");
    // Each box that opens is answered with Enter by the window system's keyboard.
    int boxes = 0;
    QPointer<QWidget> answered;
    QProcess key;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == answered || !box->isActiveWindow() || key.state() != QProcess::NotRunning) return;
      answered = box;
      ++boxes;
      key.start(xdotool, {QStringLiteral("key"), QStringLiteral("Return")});
    });
    watch.start(50);
    const QPoint at = t.at();
    // The click runs beside the loop: the box it opens turns a loop of its own until answered.
    QProcess click;
    click.start(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                          QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return click.state() == QProcess::NotRunning && key.state() == QProcess::NotRunning && boxes > 0 &&
                     QApplication::activeModalWidget() == nullptr; },
        nktest::kWindowWaitMs));
    // Every event of the click and the key has been read once a later pointer move has come through.
    const QPoint mark = window.mapToGlobal(QPoint(window.width() - 30, 5));
    nktest::XDoTool({"mousemove", "--sync", QString::number(mark.x()), QString::number(mark.y())});
    QTest::qWait(300);
    watch.stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(frame->EditorShown());
    EXPECT_EQ(std::make_pair(frame->EditCol(), frame->EditRow()), std::make_pair(2, 1));
    EXPECT_EQ(frame->Edit->text(), "bad");
    EXPECT_EQ(grid->Cells(2, 1), "row 1");
    EXPECT_FALSE(ok->isDown()) << "the button is left drawn pressed";
    EXPECT_EQ(clicks, 0);
    // The bar does not go on paging once the box is answered.
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(frame->Bar->value(), 1);
    frame->DiscardEditor();
    frame->FrameShow();
  }
  qputenv("NK_NO_MODAL", "1");
}

// A column sized while the editor is open: the typed text is stored in its cell, the editor is
// away during the drag and stands over its cell again, moved with it, after the release.
TEST_F(EditGridFixture, TheEditorFollowsAColumnSizedByTheUser) {
  Fill(1);
  grid->SetOptions(grid->Options() | goColSizing);
  At(2, 1);
  Focus();
  ASSERT_TRUE(frame->EditorShown());
  frame->Edit->setText("changed");
  QWidget* view = grid->viewport();
  const TRect title = grid->CellRect(1, 0);
  const QPoint edge(title.Right, title.Top + 10);
  nktest::UserPress(view, edge);
  nktest::UserMove(view, edge + QPoint(30, 0));
  const bool shownDuringDrag = frame->EditorShown();
  nktest::UserRelease(view, edge + QPoint(30, 0));
  QApplication::processEvents();
  EXPECT_FALSE(shownDuringDrag);
  EXPECT_EQ(grid->ColWidths(1), 130);
  EXPECT_EQ(grid->Cells(2, 1), "changed");
  ASSERT_TRUE(frame->EditorShown());
  EXPECT_EQ(frame->Panel->x(), grid->CellRect(2, 1).Left + 1);
  EXPECT_EQ(Cell(), std::make_pair(2, 1));
}

// The editor fills its panel less 2 pixels and less the button, so that a figure stays where
// the cell drew it when the editor opens over it.
TEST_F(EditGridFixture, TheEditorFillsItsPanelLessTwoPixelsAndTheButton) {
  Fill(1);
  struct Case {
    int col, btnType, button;
  } cases[] = {{0, 0, 0}, {1, 1, 17}, {2, 2, 17}};
  for (const Case& c : cases) {
    frame->OnShowGridEdit = [this, c](QObject*, int col, int r, const TRect& rect, TEditType type) {
      frame->F_ShowGridEdit(rect, type, grid->Cells(col, r), 20, 0, "", c.btnType, imClose);
    };
    At(c.col, 1);
    Focus();
    ASSERT_TRUE(frame->EditorShown()) << c.col;
    EXPECT_EQ(frame->Edit->x(), 2) << c.col;
    EXPECT_EQ(frame->Edit->width(), frame->Panel->width() - 2 - c.button) << c.col;
  }
}

// Enter moves the editor on a turn of the event loop later: figures typed at once, in the same
// batch as the Enter, go into the next cell's editor, replacing its value as they do when the
// user waits for it.
TEST_F(EditGridFixture, FiguresTypedRightAfterEnterReachTheNextCell) {
  Fill(1);
  At(0, 1);
  Focus();
  ASSERT_TRUE(frame->EditorShown());
  std::pair<int, int> edited;
  QString text;
  nktest::RunSteps(&window, {
                                [this] {
                                  nktest::UserKeysInOneBatch(&window, {Qt::Key_Return, Qt::Key_2, Qt::Key_5, Qt::Key_0});
                                },
                                [&] {
                                  edited = {frame->EditCol(), frame->EditRow()};
                                  text = frame->Edit->text();
                                },
                            });
  EXPECT_EQ(edited, std::make_pair(1, 1));
  EXPECT_EQ(text, "250");
}

// Tab and Shift+Tab in the editor store what was typed and move the focus to the window's next
// and previous controls; the frame's own keys are the arrows and Enter.
TEST_F(EditGridFixture, TabLeavesTheGridForTheNextControl) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool forward;
  } cases[] = {{Qt::Key_Tab, Qt::NoModifier, true}, {Qt::Key_Backtab, Qt::ShiftModifier, false}};
  Fill(1);
  for (const Case& c : cases) {
    At(1, 1);
    Focus();
    ASSERT_TRUE(frame->EditorShown());
    frame->Edit->setText("250");
    rowChanges.clear();
    nktest::UserKey(frame->Edit, c.key, c.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c.forward ? after : before) << c.key;
    EXPECT_EQ(grid->Cells(1, 1), "250") << c.key;
    EXPECT_FALSE(frame->EditorShown()) << c.key;
    EXPECT_EQ(Cell(), std::make_pair(1, 1)) << c.key;
    EXPECT_EQ(rowChanges, (std::vector<std::pair<int, int>>{{1, -1}})) << c.key;
    grid->SetCells(1, 1, "100");
  }
}

// A column edge dragged in the title row of a grid that has no focus sizes the column and does
// nothing else: the focus stays where it was and no editor comes up.
TEST_F(EditGridFixture, ATitleRowDragOfAnUnfocusedGridOnlySizesTheColumn) {
  Fill(2);
  grid->SetOptions(grid->Options() | goColSizing);
  At(0, 2);
  window.show();
  QApplication::setActiveWindow(&window);
  before->setFocus();
  QApplication::processEvents();
  rowChanges.clear();
  const int current = frame->CurrentRow;
  QWidget* view = grid->viewport();
  const TRect title = grid->CellRect(0, 0);
  const QPoint edge(title.Right, title.Top + 10);
  nktest::UserMove(view, edge);
  nktest::UserPress(view, edge);
  nktest::UserMove(view, edge + QPoint(20, 30));
  nktest::UserRelease(view, edge + QPoint(20, 30));
  QApplication::processEvents();
  EXPECT_EQ(grid->ColWidths(0), 120);
  EXPECT_EQ(QApplication::focusWidget(), before);
  EXPECT_FALSE(frame->EditorShown());
  EXPECT_EQ(frame->CurrentRow, current);
  EXPECT_TRUE(rowChanges.empty());
  EXPECT_EQ(Cell(), std::make_pair(0, 2));
}

TEST_F(EditGridFixture, RightMovesTheCaretUntilTheEndOfTheText) {
  Fill(1);
  At(0, 1);
  Focus();
  ASSERT_TRUE(frame->EditorShown());
  frame->Edit->setCursorPosition(0);
  int key = Qt::Key_Right;
  frame->EditKeyDown(frame->Edit, key, 0);
  EXPECT_EQ(key, Qt::Key_Right) << "left to the field";
  EXPECT_EQ(Cell(), std::make_pair(0, 1));
  frame->Edit->setCursorPosition(frame->Edit->text().size());
  frame->EditKeyDown(frame->Edit, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Cell(), std::make_pair(1, 1));
}

}  // namespace

namespace {

TEST_F(EditGridFixture, LeavingTheFrameStoresThePendingEditAndEndsTheRow) {
  Fill(2);
  At(2, 2);
  Focus();
  ASSERT_TRUE(frame->EditorShown());
  frame->Edit->setText("changed");
  rowChanges.clear();
  currentAtRowChange.clear();
  after->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(grid->Cells(2, 2), "changed");
  EXPECT_FALSE(frame->EditorShown());
  EXPECT_EQ(frame->CurrentRow, -1);
  EXPECT_EQ(rowChanges, (std::vector<std::pair<int, int>>{{2, -1}}));
  EXPECT_EQ(currentAtRowChange, std::vector<int>{2}) << "the handler still sees the row being left";
}

// A press chooses the cell under it; dragging on with the button held leaves the cell cursor there.
TEST_F(EditGridFixture, ADragAfterThePressDoesNotCarryTheCursor) {
  Fill(3);
  At(0, 1);
  Focus();
  QWidget* view = grid->viewport();
  const QPoint from = grid->CellRect(1, 2).ToQRect().center();
  const QPoint to = grid->CellRect(2, 3).ToQRect().center();
  nktest::UserMove(view, from);
  nktest::UserPress(view, from);
  QApplication::processEvents();
  nktest::UserMove(view, (from + to) / 2);
  nktest::UserMove(view, to);
  nktest::UserRelease(view, to);
  QApplication::processEvents();
  EXPECT_EQ(Cell(), std::make_pair(1, 2));
  EXPECT_EQ(frame->CurrentRow, 2);
}

// A click in the bar's trough pages by one row less than the rows in sight, both ways.
TEST_F(EditGridFixture, TroughClicksPageByOneRowLessThanAPage) {
  Fill(60);
  window.show();
  QApplication::processEvents();
  frame->SetBarSize();
  const int visible = (grid->ClientHeight() - grid->RowHeights(0)) / grid->DefaultRowHeight();
  ASSERT_GT(visible, 2);
  ASSERT_EQ(grid->TopRow(), 1);
  QScrollBar* bar = frame->Bar;
  const QPoint below(bar->width() / 2, bar->height() - 24);
  const QPoint above(bar->width() / 2, 24);
  nktest::UserClick(bar, below);
  QApplication::processEvents();
  EXPECT_EQ(grid->TopRow(), 1 + (visible - 1));
  nktest::UserClick(bar, below);
  QApplication::processEvents();
  EXPECT_EQ(grid->TopRow(), 1 + 2 * (visible - 1));
  nktest::UserClick(bar, above);
  QApplication::processEvents();
  EXPECT_EQ(grid->TopRow(), 1 + (visible - 1));
}

// Title cells: text on the fixed colour in a raised frame, black outside, and inside it a white
// and grey frame one pixel up and left of the inner rectangle.
TEST_F(EditGridFixture, TitleCellsDrawTheirRaisedFrame) {
  Fill(1);
  window.show();
  QApplication::processEvents();
  const QImage image = grid->viewport()->grab().toImage();
  const QRect cell = grid->CellRect(1, 0).ToQRect();
  const QColor fixed = nk::ToQColor(grid->FixedColor());
  const int midY = cell.top() + 3;
  const int midX = cell.left() + 5;
  struct Case {
    QPoint at;
    QColor colour;
    const char* what;
  } cases[] = {
      {{cell.right(), midY}, Qt::black, "outer right"},
      {{cell.right() - 1, midY}, fixed, "gap right"},
      {{cell.right() - 2, midY}, QColor(128, 128, 128), "inner right"},
      {{midX, cell.bottom()}, Qt::black, "outer bottom"},
      {{midX, cell.bottom() - 1}, fixed, "gap bottom"},
      {{midX, cell.bottom() - 2}, QColor(128, 128, 128), "inner bottom"},
      {{cell.left(), midY}, Qt::white, "inner left"},
      {{midX, cell.top()}, Qt::white, "inner top"},
  };
  for (const Case& c : cases) EXPECT_EQ(QColor(image.pixel(c.at)), c.colour) << c.what;
}

}  // namespace

namespace {

// The calculator beside a cell on a window system, opened by the cell's button (the pointer
// resting on it, then a click) or by Down, and closed by a choice, by Esc or by a click on another
// cell: the editor stays on its cell all the while, a chosen figure goes into the cell as a typed
// one does, and the next key typed goes into the cell.
TEST_F(EditGridFixture, ACellsCalculatorOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("EditGridFixture.ACellsCalculatorOnAWindowSystem"));
    return;
  }
  TCalcEs calc;
  frame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType type) {
    frame->F_ShowGridEdit(rect, type, grid->Cells(c, r), 20, 0, "", 1, imClose);
  };
  // As the owners deliver a result: into the editor, stored through the frame, the editor focused.
  frame->OnShowSubForms = [&](QObject*, int, int) {
    TEditEs* edit = frame->Edit;
    calc.Execute(&window, edit, [this, edit](QObject*, long double v) {
      edit->SetAsFloat(v);
      frame->EditExit();
      if (edit->isVisible()) {
        edit->setFocus();
        edit->selectAll();
      }
    });
  };
  const auto at = [](QWidget* w, QPoint p) {
    const QPoint g = w->mapToGlobal(p);
    return QStringList{QString::number(g.x()), QString::number(g.y())};
  };
  struct Case {
    const char* name;
    bool byDown;
    std::function<void()> answer;
    QString cell;  // the cell's value after the pop-up
  } cases[] = {
      {"a figure chosen", false, [] { nktest::XDoTool({"key", "5", "Return"}); }, "5"},
      {"a figure chosen, opened by Down", true, [] { nktest::XDoTool({"key", "6", "Return"}); }, "6"},
      {"Esc", true, [] { nktest::XDoTool({"key", "Escape"}); }, "100"},
      {"a click on another cell", false,
       [&] {
         const TRect r = grid->CellRect(2, 2);
         nktest::XDoTool(QStringList{"mousemove", "--sync"} + at(grid->viewport(), QPoint(r.Left + 10, r.Top + 8)));
         nktest::XDoTool({"click", "1"});
       },
       "100"},
  };
  window.show();
  window.activateWindow();
  // Active as the server has it: the window manager's focus, coming later, would land amid the input.
  ASSERT_TRUE(nktest::WaitForActiveOnServer(&window)) << "the window did not become active on the X server";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(3);
    At(1, 1);
    grid->setFocus();
    QApplication::processEvents();
    frame->PlaceEditor();
    ASSERT_TRUE(frame->EditorShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Edit->hasFocus(); }, nktest::kWindowWaitMs));
    bool answered = false, stood = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (answered || calc.Form() == nullptr || !calc.Form()->isVisible()) return;
      answered = true;
      stood = frame->EditorShown() && frame->EditCol() == 1 && frame->EditRow() == 1;
      c.answer();
    });
    watch.start(20);
    if (c.byDown) {
      nktest::XDoTool({"key", "Down"});
    } else {
      nktest::XDoTool(QStringList{"mousemove", "--sync"} + at(frame->Btn, frame->Btn->rect().center()));
      nktest::XDoTool({"click", "1"});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered && calc.Form() == nullptr; }, nktest::kWindowWaitMs));
    watch.stop();
    EXPECT_TRUE(stood) << "the editor left its cell while the calculator was open";
    EXPECT_EQ(grid->Cells(1, 1), c.cell);
    nktest::XDoTool({"key", "7"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->Edit->text() == "7"; }, nktest::kWindowWaitMs))
        << "the key after the pop-up went to " << (frame->EditorShown() ? "the editor, now " : "no editor, ")
        << frame->Edit->text().toStdString();
    EXPECT_EQ(std::make_pair(frame->EditCol(), frame->EditRow()), std::make_pair(1, 1));
    frame->DiscardEditor();
    frame->FrameShow();
  }
}

}  // namespace
