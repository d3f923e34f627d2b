#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "controls/ControlColors.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/ShutGrid.h"
#include "platform/Color.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "tests/common/UserInput.h"

namespace {

using States = std::vector<uint8_t>;

// A category tree: a heading, a group with three members, a second group with one member.
QStringList Tree() {
  return {
      ".1H0001\t支出",   // 0
      "+2G0001\t食費",   // 1
      ".3L0001\t外食",   // 2
      ".3L0002\t食材",   // 3
      ".3L0003\t菓子",   // 4
      "-2G0002\t住居",   // 5
      ".3L0004\t家賃",   // 6
  };
}

States Apply(States s, int index) {
  s[static_cast<size_t>(index)] = nk::ToggledCheckState(s[static_cast<size_t>(index)]);
  nk::PropagateCheck(Tree(), s, index);
  return s;
}

TEST(ShutGridChecks, ToggleTable) {
  const std::pair<int, int> cases[] = {{0, 1}, {3, 1}, {1, 0}, {2, 0}, {7, 7}, {255, 255}};
  for (auto [from, to] : cases) EXPECT_EQ(nk::ToggledCheckState(static_cast<uint8_t>(from)), to) << from;
}

TEST(ShutGridChecks, PropagationUpAndDownTheTree) {
  struct Case {
    const char* what;
    States before;
    int clicked;
    States after;
  } cases[] = {
      {"checking a group checks its members through it", {0, 0, 0, 0, 0, 0, 0}, 1, {3, 1, 2, 2, 2, 0, 0}},
      {"clearing one member leaves the group partly checked", {3, 1, 2, 2, 2, 0, 0}, 3, {3, 3, 1, 0, 1, 0, 0}},
      {"the last unchecked member completes the group", {3, 3, 1, 0, 1, 0, 0}, 3, {3, 1, 2, 2, 2, 0, 0}},
      {"all groups complete check the heading", {3, 1, 2, 2, 2, 0, 0}, 6, {1, 2, 2, 2, 2, 2, 2}},
      {"clearing the heading clears everything", {1, 2, 2, 2, 2, 2, 2}, 0, {0, 0, 0, 0, 0, 0, 0}},
      {"clearing the only member of a group clears the group", {1, 2, 2, 2, 2, 2, 2}, 6, {3, 1, 2, 2, 2, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Apply(c.before, c.clicked), c.after) << c.what;
}

TEST(ShutGridChecks, PicturesByStateAndEnabling) {
  EXPECT_EQ(nk::CheckMarkPicture(0, u'.', true, false), 0);
  EXPECT_EQ(nk::CheckMarkPicture(0, u'.', true, true), 8);
  EXPECT_EQ(nk::CheckMarkPicture(0, u'.', false, true), 9);
  EXPECT_EQ(nk::CheckMarkPicture(1, u'.', false, false), 3);
  EXPECT_EQ(nk::CheckMarkPicture(2, u'.', true, false), 2);
  EXPECT_EQ(nk::CheckMarkPicture(3, u'+', true, false), 3) << "partly checked shows on a closed group";
  EXPECT_EQ(nk::CheckMarkPicture(3, u'-', true, true), 8) << "an open group shows its members instead";
  EXPECT_EQ(nk::CheckMarkPicture(9, u'.', true, false), -1);
}

TEST(ShutGridChecks, NotesGroupsNeedALeafSomewhereBelow) {
  const QStringList notes = {"-1N0001\tA", "-2N0002\tB", "+3N0003\tC", ".1N0004\tD", "-1N0005\tE", "+2N0006\tF",
                             ".3N0007\tG"};
  EXPECT_FALSE(nk::SubtreeHasLeaf(notes, 0)) << "only empty subgroups";
  EXPECT_FALSE(nk::SubtreeHasLeaf(notes, 2)) << "nothing at all";
  EXPECT_TRUE(nk::SubtreeHasLeaf(notes, 4)) << "a leaf two levels down";
}

struct ShutFixture : ::testing::Test {
  QWidget window;
  TShutGridFrame* frame = new TShutGridFrame(&window);
  QStringList lines = Tree();
  int cellChanges = 0;
  std::vector<std::pair<int, int>> moves;
  uint32_t ticks = 1000;

  void SetUp() override {
    TShutGridFrame::TickSource = [this] { return ticks; };
    frame->List = &lines;
    frame->SelectList.assign(static_cast<size_t>(lines.size()), 0);
    frame->TitleList = {"科目", "金額"};
    frame->Grid->SetColWidths(0, 200);
    frame->Grid->SetColWidths(1, 80);
    frame->OnCellChange = [this](QObject*) { ++cellChanges; };
    frame->OnPosChange = [this](QObject*, int a, int b) { moves.emplace_back(a, b); };
  }
  void TearDown() override { TShutGridFrame::TickSource = nullptr; }
  int RowOf(int index) const {
    for (size_t r = 0; r < frame->IndexList.size(); ++r)
      if (frame->IndexList[r] == index) return static_cast<int>(r);
    return -1;
  }
  int Mid(int row) const { return row * 20 + 10; }
  void Click(int x, int y) {
    frame->GridMouseDown(frame->Grid, mbLeft, ssLeft, x, y);
    frame->GridMouseUp(frame->Grid, mbLeft, 0, x, y);
  }
};

TEST_F(ShutFixture, InitFitsRowsToTheClientAndHidesClosedMembers) {
  frame->resize(300, 202);
  frame->FrameInit(0);
  EXPECT_EQ(frame->height(), 10 * 20 + 2);
  EXPECT_EQ(frame->width(), 200 + 80 + 16 + 2);
  EXPECT_EQ(frame->IndexList, (std::vector<int>{-1, 0, 1, 5, 6}));
  EXPECT_EQ(frame->Grid->RowCount(), 5);
}

// The check list and the edit grid stand in a sunken one-pixel edge (button shadow on top and
// left, white on bottom and right) that takes the two pixels the frame adds to its columns and
// rows: the cells fill what is inside it, with no strip of grid colour beside or below them.
TEST_F(ShutFixture, TheGridsStandInASunkenEdgeThatTheirCellsFill) {
  window.resize(400, 300);
  frame->resize(300, 202);
  frame->FrameInit(0);
  auto* edit = new TEditGridFrame(&window);
  edit->setGeometry(0, 220, 200, 62);
  edit->Grid->SetColCount(2);
  edit->Grid->SetRowCount(3);
  edit->FrameInit({etStr, etStr}, {1, 0}, {"", ""});
  window.show();
  QApplication::processEvents();
  struct Case {
    const char* what;
    QAbstractScrollArea* grid;
    QSize cells;  // the columns' widths and the rows' heights the frame was sized for
  } cases[] = {{"check list", frame->Grid, {280, 200}}, {"edit grid", edit->Grid, {0, 0}}};
  for (const Case& c : cases) {
    const QImage image = c.grid->grab().toImage();
    const int w = image.width(), h = image.height();
    EXPECT_EQ(QColor(image.pixel(w / 2, 0)), QColor(160, 160, 160)) << c.what << ": top";
    EXPECT_EQ(QColor(image.pixel(0, h / 2)), QColor(160, 160, 160)) << c.what << ": left";
    EXPECT_EQ(QColor(image.pixel(w / 2, h - 1)), QColor(Qt::white)) << c.what << ": bottom";
    EXPECT_EQ(QColor(image.pixel(w - 1, h / 2)), QColor(Qt::white)) << c.what << ": right";
    EXPECT_EQ(c.grid->viewport()->geometry(), QRect(1, 1, w - 2, h - 2)) << c.what;
    if (!c.cells.isEmpty()) EXPECT_EQ(c.grid->viewport()->size(), c.cells) << c.what;
  }
}

TEST_F(ShutFixture, VetoKeepsTheChangeToTheClickedBox) {
  frame->FrameInit(8);
  int changed = 0;
  frame->OnCheckMarkCheck = [](QObject*, int) { return 1; };
  frame->OnCheckMarkChanged = [&](QObject*, int) { ++changed; };
  frame->CheckMarkChange(1);
  EXPECT_EQ(frame->SelectList, (States{0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(changed, 0);
  frame->OnCheckMarkCheck = [](QObject*, int) { return 0; };
  frame->CheckMarkChange(6);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(frame->SelectList, (States{1, 2, 0, 0, 0, 2, 2})) << "the vetoed box now counts as checked";
}

TEST_F(ShutFixture, PressInTheCheckColumnChangesTheBox) {
  frame->Selectable = true;
  frame->FrameInit(8);
  EXPECT_EQ(frame->BtnCellLeft, 22);
  Click(5, Mid(RowOf(6)));
  EXPECT_EQ(frame->SelectList[5], 1) << "the group's only member completes it";
  EXPECT_EQ(frame->SelectList[6], 2);
  EXPECT_EQ(frame->SelectList[0], 3);
}

TEST_F(ShutFixture, DoubleClickOnAGroupTextOpensItSlowClicksOnlySelect) {
  frame->DblClickEnabled = true;
  frame->FrameInit(8);
  const int row = RowOf(1);
  Click(100, Mid(row));
  ticks += 600;
  Click(100, Mid(row));
  EXPECT_EQ(lines[1][0], u'+') << "600 ms apart";
  EXPECT_EQ(frame->SelectCell.Row(), row);
  ticks += 300;
  Click(100, Mid(row));
  EXPECT_EQ(lines[1][0], u'-') << "within 500 ms";
  EXPECT_EQ(frame->IndexList.size(), 8u);
}

// A second click on a group's text counts as a double click only while less than 500 ms have
// passed since the first.
TEST_F(ShutFixture, SecondClickOnAGroupTextOpensItOnlyBefore500Ms) {
  struct Case {
    const char* what;
    uint32_t gap;
    QChar state;
  };
  const Case cases[] = {
      {"499 ms later", 499, u'-'},
      {"500 ms later", 500, u'+'},
  };
  frame->DblClickEnabled = true;
  window.resize(400, 300);
  window.show();
  QApplication::processEvents();
  QWidget* cells = frame->Grid->viewport();
  for (const Case& c : cases) {
    lines = Tree();
    frame->FrameInit(8);
    const int row = RowOf(1);
    ticks += 5000;
    nktest::UserClick(cells, QPoint(100, Mid(row)));
    ticks += c.gap;
    nktest::UserClick(cells, QPoint(100, Mid(row)));
    EXPECT_EQ(lines[1][0], c.state) << c.what;
  }
}

TEST_F(ShutFixture, ClickOnTheTreeMarkTogglesAndSelectionFollowsItsLine) {
  frame->FrameInit(8);
  Click(100, Mid(RowOf(6)));
  ASSERT_EQ(frame->SelectCell.Row(), RowOf(6));
  Click(10, Mid(RowOf(1)));  // on the level-2 mark
  EXPECT_EQ(lines[1][0], u'-');
  EXPECT_EQ(frame->SelectCell.Row(), RowOf(6)) << "the selection moved down with its line";
  Click(10, Mid(RowOf(5)));
  EXPECT_EQ(lines[5][0], u'+');
  EXPECT_EQ(frame->SelectCell.Row(), RowOf(5)) << "its line was hidden: the group's row is selected";
}

TEST_F(ShutFixture, KeysMoveTheSelectionOthersAreSwallowed) {
  frame->FrameInit(8);
  Click(100, Mid(RowOf(0)));
  const auto key = [&](int k) {
    frame->GridKeyDown(frame->Grid, k, 0);
    return k;
  };
  EXPECT_EQ(key(Qt::Key_PageDown), 0);
  EXPECT_EQ(key(Qt::Key_Home), 0);
  EXPECT_EQ(frame->SelectCell.Row(), RowOf(0));
  key(Qt::Key_Down);
  EXPECT_EQ(frame->SelectCell.Row(), RowOf(1));
  key(Qt::Key_Right);
  EXPECT_EQ(lines[1][0], u'-') << "Right opens a closed group";
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(frame->SelectCell.Row(), 1) << "never into the title row";
  int altF4 = Qt::Key_F4;
  frame->GridKeyDown(frame->Grid, altF4, ssAlt);
  EXPECT_EQ(altF4, Qt::Key_F4) << "Alt+F4 still reaches the window";
}

// A check list reached by Tab selects its first shown line, with the focus drawn on it: Down
// and Space then work from the keyboard alone. Shift+Tab back keeps a line chosen already.
TEST_F(ShutFixture, TabIntoTheListSelectsItsFirstLineForTheKeys) {
  auto* before = new QLineEdit(&window);
  before->setGeometry(0, 0, 100, 20);
  frame->setGeometry(0, 30, 300, 182);
  frame->Selectable = true;
  frame->FrameInit(8);
  window.setTabOrder(before, frame->Grid);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
  before->setFocus();
  QApplication::processEvents();
  nktest::UserKey(before, Qt::Key_Tab);
  ASSERT_TRUE(frame->Grid->hasFocus());
  EXPECT_EQ(frame->SelectCell.Row(), RowOf(0)) << "the first line is chosen";
  EXPECT_EQ(cellChanges, 1);
  nktest::UserKey(frame->Grid, Qt::Key_Down);
  EXPECT_EQ(frame->SelectCell.Row(), RowOf(1));
  nktest::UserKey(frame->Grid, Qt::Key_Space);
  EXPECT_EQ(frame->SelectList[1], 1) << "Space checks the chosen line";
  nktest::UserKey(frame->Grid, Qt::Key_Backtab, Qt::ShiftModifier);
  nktest::UserKey(before, Qt::Key_Tab);
  EXPECT_EQ(frame->SelectCell.Row(), RowOf(1)) << "a chosen line stays chosen";
}

// A dialog that opens with the check list as its first control gives it the focus but chooses
// no line (Qt tells the list "Tab" as the dialog opens: that is no Tab of the user's). Reached
// by the user's Tab afterwards, the list chooses its first line.
TEST(ShutGridInADialog, OpeningOnTheListChoosesNoLineTheUsersTabDoes) {
  QStringList lines = Tree();
  QDialog dialog;
  dialog.resize(400, 260);
  auto* frame = new TShutGridFrame(&dialog);
  auto* after = new QLineEdit(&dialog);
  after->setGeometry(320, 10, 60, 20);
  int cellChanges = 0;
  frame->OnCellChange = [&](QObject*) { ++cellChanges; };
  frame->List = &lines;
  frame->SelectList.assign(static_cast<size_t>(lines.size()), 0);
  frame->TitleList = {"科目"};
  frame->Grid->SetColCount(1);
  frame->Grid->SetColWidths(0, 200);
  frame->Selectable = true;
  frame->FrameInit(8);
  frame->Grid->setFocus();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, nktest::kWindowWaitMs));
  QApplication::processEvents();
  ASSERT_TRUE(frame->Grid->hasFocus());
  EXPECT_EQ(frame->SelectCell.Grid(), nullptr) << "opening chooses no line";
  EXPECT_EQ(cellChanges, 0);
  nktest::UserKey(frame->Grid, Qt::Key_Tab);
  ASSERT_TRUE(after->hasFocus());
  nktest::UserKey(after, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(frame->Grid->hasFocus());
  EXPECT_NE(frame->SelectCell.Grid(), nullptr) << "the user's Shift+Tab chooses the first line";
  EXPECT_EQ(cellChanges, 1);
}

TEST_F(ShutFixture, DraggingAmongSiblings) {
  lines = {".2L0001\ta", ".2L0002\tb", ".2L0003\tc", ".2M0001\td"};
  frame->SelectList.assign(4, 0);
  frame->CellMovable = true;
  frame->MoveKeyLen = 1;
  frame->FrameInit(8);
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) GTEST_SKIP() << "no active application here";
  const auto drag = [&](int fromRow, int toY) {
    frame->GridMouseDown(frame->Grid, mbLeft, ssLeft, 100, Mid(fromRow));
    frame->GridMouseMove(frame->Grid, ssLeft, 100, Mid(fromRow) + 1);
    frame->GridMouseMove(frame->Grid, ssLeft, 100, toY);
    const int y = frame->DropLineY();
    frame->GridMouseUp(frame->Grid, mbLeft, 0, 100, toY);
    return y;
  };
  EXPECT_EQ(drag(1, Mid(2) + 5), 40) << "a sibling's top";
  EXPECT_TRUE(moves.empty()) << "the row just below the dragged line moves nothing";
  drag(1, Mid(3) + 2);
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
  moves.clear();
  EXPECT_EQ(drag(1, Mid(4) + 2), 80) << "below a sibling the row above decides";
  moves.clear();
  lines[3] = ".2M0001\td";
  lines.append(".2M0002\te");
  frame->SelectList.assign(5, 0);
  frame->FrameReshow();
  EXPECT_EQ(drag(1, Mid(5) + 2), -1) << "a line of another key shows no drop line";
  EXPECT_TRUE(moves.empty());
}

// The drop lines are olive combined with what lies beneath them (the pixels below ANDed with
// olive): over a white cell and over a grey level row alike the line shows, and never as a
// strip of the viewport's white.
TEST_F(ShutFixture, DropLinesShowOliveOverWhatLiesBeneath) {
  lines = {".1H0001\t支出", ".2L0001\t外食", ".2L0002\t食材", ".2L0003\t菓子", ".2L0004\t家賃"};
  frame->SelectList.assign(5, 0);
  frame->CellMovable = true;
  frame->MoveKeyLen = 1;
  frame->FrameInit(8);
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
  QWidget* viewport = frame->Grid->viewport();
  auto* across = viewport->findChild<QWidget*>(QStringLiteral("MovLine1"));
  auto* down = viewport->findChild<QWidget*>(QStringLiteral("MovLine2"));
  ASSERT_TRUE(across && down);
  nktest::UserPress(viewport, QPoint(100, Mid(2)));
  nktest::UserMove(viewport, QPoint(100, Mid(2) + 1));
  nktest::UserMove(viewport, QPoint(100, Mid(4) + 2));
  QApplication::processEvents();
  const int y = frame->DropLineY();
  ASSERT_GT(y, 0);
  ASSERT_TRUE(across->isVisible());
  const QImage during = viewport->grab().toImage();
  // The same moment without the lines, for what lies beneath them.
  across->hide();
  down->hide();
  const QImage beneath = viewport->grab().toImage();
  across->show();
  down->show();
  nktest::UserRelease(viewport, QPoint(100, Mid(4) + 2));
  const auto anded = [](QRgb below) { return qRgb(qRed(below) & 0x80, qGreen(below) & 0x80, 0); };
  // Along the horizontal line, and down the vertical one over the grey heading row and the cells.
  for (int x = 30; x < 260; x += 23) {
    const QPoint at(x, y + 1);
    EXPECT_EQ(during.pixel(at), anded(beneath.pixel(at))) << "horizontal line at x " << x;
  }
  const int lineX = down->x() + 1;
  for (int yy = 2; yy < Mid(5); yy += 7) {
    const QPoint at(lineX, yy);
    EXPECT_EQ(during.pixel(at), anded(beneath.pixel(at))) << "vertical line at y " << yy;
  }
  EXPECT_EQ(during.pixel(QPoint(150, y + 1)), qRgb(0x80, 0x80, 0)) << "olive over a white cell";
}

// A group line, open or closed, is dragged like any other line when pressed right of its indent.
TEST_F(ShutFixture, AGroupLineIsDraggedToo) {
  const QStringList groups[] = {
      {".2L0001\ta", ".2L0002\tb", "-2L0003\t外食グループ", ".3M0001\tg"},
      {".2L0001\ta", ".2L0002\tb", "+2L0003\t外食グループ", ".3M0001\tg"},
  };
  frame->CellMovable = true;
  frame->MoveKeyLen = 1;
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) GTEST_SKIP() << "no active application here";
  QWidget* cells = frame->Grid->viewport();
  for (const QStringList& group : groups) {
    lines = group;
    moves.clear();
    frame->SelectList.assign(4, 0);
    frame->FrameInit(8);
    nktest::UserPress(cells, QPoint(100, Mid(3)));
    nktest::UserMove(cells, QPoint(100, Mid(3) + 3));
    nktest::UserMove(cells, QPoint(100, Mid(2)));
    nktest::UserMove(cells, QPoint(100, Mid(1) - 4));
    nktest::UserRelease(cells, QPoint(100, Mid(1) - 4));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 0}})) << group[2].toStdString();
  }
}

// An open group dragged down past its own members moves, whether the pointer passes over the
// members on its way or reaches the target in one motion (the group's own row shows no drop
// line, so the first line shown is not where the drag started).
TEST_F(ShutFixture, AGroupLineMovesDownPastItsMembers) {
  struct Case {
    const char* what;
    std::vector<int> path;  // pointer y of each move after the press on the group's row
    std::vector<std::pair<int, int>> moves;
  };
  const Case cases[] = {
      {"straight onto the fourth line", {Mid(1) + 3, Mid(4) + 2}, {{0, 3}}},
      {"over its members onto the fourth line", {Mid(1) + 3, Mid(2), Mid(3), Mid(4) + 2}, {{0, 3}}},
      {"straight below the last line", {Mid(1) + 3, 6 * 20 + 4}, {{0, 5}}},
      {"out and back onto its own row", {Mid(1) + 3, Mid(4) + 2, Mid(1) + 5}, {}},
  };
  frame->CellMovable = true;
  frame->MoveKeyLen = 1;
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) GTEST_SKIP() << "no active application here";
  QWidget* cells = frame->Grid->viewport();
  for (const Case& c : cases) {
    lines = {"-2L0001\t食費", ".3L0002\t外食", ".3L0003\t食料品", ".2L0004\t日用品", ".2L0005\t交通費"};
    moves.clear();
    frame->SelectList.assign(5, 0);
    frame->FrameInit(8);
    nktest::UserPress(cells, QPoint(100, Mid(1)));
    for (int y : c.path) nktest::UserMove(cells, QPoint(100, y));
    nktest::UserRelease(cells, QPoint(100, c.path.back()));
    EXPECT_EQ(moves, c.moves) << c.what;
  }
}

// A line dragged with the mouse stays the selected and current line wherever it lands (a
// neighbour selected in its place would be the one a following delete removes).
TEST_F(ShutFixture, ADraggedLineStaysSelectedAndCurrent) {
  struct Case {
    const char* what;
    int fromRow;
    int toRow;  // the row whose upper half the line is dropped on (5: below the last line)
    QStringList order;
  };
  const Case cases[] = {
      {"down, before c", 1, 3, {"b", "a", "c", "d"}},
      {"down, below the last line", 2, 5, {"a", "c", "d", "b"}},
      {"up, before a", 4, 1, {"d", "a", "b", "c"}},
  };
  frame->CellMovable = true;
  frame->MoveKeyLen = 1;
  frame->OnPosChange = [this](QObject*, int from, int before) {
    lines.move(from, before > from ? before - 1 : before);
  };
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) GTEST_SKIP() << "no active application here";
  QWidget* cells = frame->Grid->viewport();
  for (const Case& c : cases) {
    lines = {".2L0001\ta", ".2L0002\tb", ".2L0003\tc", ".2L0004\td"};
    frame->SelectList.assign(4, 0);
    frame->FrameInit(8);
    const QString moved = lines[c.fromRow - 1].section('\t', 1);
    nktest::UserPress(cells, QPoint(100, Mid(c.fromRow)));
    nktest::UserMove(cells, QPoint(100, Mid(c.fromRow) + 3));
    nktest::UserMove(cells, QPoint(100, c.toRow * 20 + 4));
    nktest::UserRelease(cells, QPoint(100, c.toRow * 20 + 4));
    QStringList order;
    for (const QString& line : lines) order << line.section('\t', 1);
    EXPECT_EQ(order, c.order) << c.what;
    const int line = frame->LineOfRow(frame->SelectCell.Row());
    ASSERT_GE(line, 0) << c.what;
    EXPECT_EQ(lines[line].section('\t', 1), moved) << c.what << ": the selected line";
    EXPECT_EQ(frame->Grid->Row(), frame->SelectCell.Row()) << c.what << ": the current row";
  }
}

// Cells the frame leaves undrawn (no lines handed over yet, an empty list, lines taken away after
// showing) show the grid's own colour, never what lay on the screen before.
TEST_F(ShutFixture, UndrawnCellsShowTheGridColour) {
  QStringList empty;
  const struct {
    const char* what;
    QStringList* list;
    bool emptied;
  } cases[] = {{"no lines handed over yet", nullptr, false},
               {"an empty list", &empty, false},
               {"every line taken away after showing", &lines, true}};
  window.resize(400, 300);
  window.show();
  for (const auto& c : cases) {
    TShutGridFrame grid(&window);
    grid.resize(300, 202);
    grid.show();
    if (c.list != nullptr) {
      grid.List = c.list;
      grid.SelectList.assign(static_cast<size_t>(c.list->size()), 0);
      grid.FrameInit(0);
    }
    QApplication::processEvents();
    if (c.emptied) {
      c.list->clear();
      grid.SelectList.clear();
      grid.FrameReshow();
    }
    QImage image(grid.Grid->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    grid.Grid->viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QColor back = nk::ToQColor(grid.Grid->Color());
    int stale = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) stale += image.pixelColor(x, y) != back;
    EXPECT_GT(image.height(), 100) << c.what;
    EXPECT_EQ(stale, 0) << c.what;
  }
}

// The colour scheme reaches the shared controls: the level marks of the check lists and of the
// levelled pick lists take the check-button colour the settings chose, and the edit grids' second
// colour pair turns a cell of the scheme's light face into the lighter one on the current row.
TEST_F(ShutFixture, TheColourSchemeReachesTheSharedControls) {
  nk::AddColorSchemeHook(&nk::ApplySchemeToControls);
  auto* edit = new TEditGridFrame(&window);
  edit->setGeometry(0, 220, 200, 60);
  edit->Grid->SetColCount(1);
  edit->Grid->SetRowCount(2);
  edit->Grid->SetColWidths(0, 100);
  edit->FrameInit({etNone}, {0}, {""});
  edit->OnShowGridCell = [edit](QObject*, int, int r, const TRect& rect) {
    edit->F_ShowGridCell(r, QString(), rect, 0, SchemeColors.ButtonFaceLight);
  };
  edit->FrameShow();
  frame->FrameInit(8);
  window.resize(400, 300);
  window.show();
  QApplication::setActiveWindow(&window);
  edit->Grid->setFocus();
  QApplication::processEvents();
  struct Case {
    int button;
    QColor mark;
  } cases[] = {{1, QColor(0, 168, 203)}, {0, QColor(55, 255, 0)}};
  for (const Case& c : cases) {
    SetColorScheme(2, c.button);
    const QImage marks = frame->Grid->viewport()->grab().toImage();
    int painted = 0;
    for (int y = 0; y < marks.height(); ++y)
      for (int x = 0; x < 40; ++x) painted += marks.pixelColor(x, y) == c.mark;
    EXPECT_GT(painted, 0) << "check-list level marks, button colour " << c.button;
    EXPECT_EQ(MarkColor, SchemeColors.CheckButtonColor) << "levelled pick lists";
    EXPECT_EQ(GroupTextColor, clWhite);
  }
  const TRect cell = edit->Grid->CellRect(0, 1);
  const QImage cells = edit->Grid->viewport()->grab().toImage();
  EXPECT_EQ(cells.pixelColor((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2),
            nk::ToQColor(SchemeColors.ButtonFaceLighter));
  nk::RemoveColorSchemeHook(&nk::ApplySchemeToControls);
  SetShutGridColor(0x0280FFFF, 0x02C5D7DD, clSilver, 0x02FFFFE0);
  SetEditGridColor(clWhite, 0x02FFFFE0);
  SetLPopListColor(clSilver, clWhite);
}

// With the type column, a name longer than its room stops before the grey type mark: no black
// ink of the name lies in the mark's box.
TEST(ShutGridDrawing, LongNameStopsBeforeTheTypeMark) {
  QWidget window;
  auto* frame = new TShutGridFrame(&window);
  QStringList lines = {QStringLiteral("-11H900000\t資産アカウント\t\t1H"),
                       QStringLiteral(".21A000001\t三菱ＵＦＪ銀行　東京中央支店　普通預金口座（給与振込用）\t<預金>\t12")};
  frame->List = &lines;
  frame->SelectList.assign(static_cast<size_t>(lines.size()), 0);
  frame->Grid->SetColCount(1);
  frame->Grid->SetColWidths(0, 308);
  frame->STypeShow = true;
  frame->FrameInit(4);
  window.resize(400, 200);
  window.show();
  QApplication::processEvents();
  const QImage image = frame->Grid->viewport()->grab().toImage();
  const TRect cell = frame->Grid->CellRect(0, 2);
  ASSERT_GT(cell.Right, cell.Left);
  const int boxWidth = 48;  // the narrower of the two boxes: inside the mark at any font size
  int black = 0, grey = 0;
  for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
    for (int x = cell.Right - 2 - boxWidth; x < cell.Right - 2; ++x) {
      const QColor p = image.pixelColor(x, y);
      if (p.red() < 60 && p.green() < 60 && p.blue() < 60) ++black;
      else if (p.red() < 200 && std::abs(p.red() - p.blue()) < 20) ++grey;
    }
  EXPECT_EQ(black, 0) << "the name's ink inside the type mark's box";
  EXPECT_GT(grey, 0) << "the type mark is drawn";
}

}  // namespace
