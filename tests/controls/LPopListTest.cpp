/*
 * Checks the pop-up account list in two layers: plain functions that pick the visible tree lines
 * and split command texts, then the form itself. The fixture wires a form to a field, a string
 * list and a choice callback, and the tests call the form's handlers directly. The string list is
 * shared: the form writes each group's open or closed mark into it, and the tests read the marks
 * back. Indexes into that list differ from grid rows; IndexList leads from a row to its index.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <vector>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/LPopList.h"
#include "controls/TreeRows.h"
#include "store/FuncsScreen.h"

namespace {

// A small account tree: two top headings, groups on levels 2 and 3, leaves below.
QStringList Tree() {
  return {
      ".11A000000\t資産\t\t0",          // 0
      "+21A100000\t現金\t\t0",          // 1 closed group
      ".31A100001\t財布\t\t1",          // 2
      "+31A110000\t小口\t\t0",          // 3 closed subgroup
      ".41A110001\t封筒\t\t1",          // 4
      ".21A200000\t普通預金\t\t1",      // 5
      ".12S000000\t支出\t\t0",          // 6
      "-22S100000\t食費\t\t0",          // 7 open group
      ".32S100001\t外食\t\t0",          // 8
  };
}

TEST(TreeRows, VisibleRowsSkipClosedGroupsAndTheirNestedMembers) {
  EXPECT_EQ(nk::VisibleTreeRows(Tree()), (std::vector<int>{0, 1, 5, 6, 7, 8}));
  QStringList t = Tree();
  t[1][0] = u'-';
  EXPECT_EQ(nk::VisibleTreeRows(t), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8})) << "the subgroup stays closed";
  EXPECT_EQ(nk::GroupShownLines(t, 1), 2) << "members of the closed subgroup do not count";
  EXPECT_EQ(nk::GroupShownLines(t, 7), 1);
}

TEST(TreeRows, OpeningTheGroupsAroundALine) {
  QStringList t = Tree();
  nk::OpenEnclosingGroups(t, 4);
  EXPECT_EQ(t[1][0], u'-');
  EXPECT_EQ(t[3][0], u'-');
  EXPECT_EQ(t[7][0], u'-') << "groups elsewhere keep their state";
  EXPECT_EQ(t[0], Tree()[0]);
}

TEST(LPopListText, CommandsLevelsAndSplitText) {
  // Both texts carry level 1, so the different results come from the command's wording.
  EXPECT_EQ(nk::LPopDrawLevel(".1xxxxxxxx\t新しいアカウントを作る．．．"), u'2');
  EXPECT_EQ(nk::LPopDrawLevel(".1xxxxxxxx\t新しい収入カテゴリーを作る．．．"), u'1');
  QString left, right;
  nk::SplitLPopText("口座間の資金移動．．．普通預金", left, right);
  EXPECT_EQ(left, "口座間の資金移動．．．");
  EXPECT_EQ(right, "普通預金");
  nk::SplitLPopText("銘柄の運用取引．．．", left, right);
  EXPECT_EQ(right, "") << "nothing follows the command";
  EXPECT_EQ(nk::LPopCommandOf("銘柄の運用取引．．．A社"), nk::LPopCommand::Trade);
  // By the height of a list with strips, 52 rows take 52 * 18 + 2 * 18 + 4 = 976, which stays
  // within 1000.
  EXPECT_EQ(nk::LPopListFitRows(1000), 52);
}

struct LPopFixture : ::testing::Test {
  TEditEs edit;
  QStringList lines = Tree();
  std::vector<int> chosen;
  TLPopListForm* form = new TLPopListForm(nullptr);
  TRect wa;

  void SetUp() override {
    SelectMonitor(0, 0);
    GetWorkArea(wa);
    form->PopupEdit = &edit;
    form->BaseList = &lines;
    form->OnLPopupSelected = [this](QObject* s, int i) {
      EXPECT_EQ(s, &edit);
      EXPECT_FALSE(form->isVisible());
      chosen.push_back(i);
    };
  }
  void TearDown() override {
    // A closing form is left to its deferred deletion, which the next line carries out; deleting
    // it here as well would free it twice.
    if (!form->IsClosing()) delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The current argument is an index into lines, or -1 for none; after FormShow, CurrentRow is a
  // grid row. Enter or a click on the name opens and closes groups on levels up to notSelect and
  // chooses deeper ones: '9' makes every group in Tree a folder, '1' leaves the level-2 groups
  // choosable.
  void Open(int current, QChar notSelect) {
    form->CurrentRow = current;
    form->NotSelectLevel = notSelect;
    form->RBPoint = TPoint{wa.Left + 200, wa.Top + wa.Height() / 2};
    form->LTPoint = TPoint{wa.Left + 100, wa.Top + wa.Height() / 2 - 10};
    form->FormShow();
  }
  // Gives -1 for a line inside a closed group, so a test must open the group before asking for a
  // member's row.
  int RowOf(int index) const {
    for (int r = 0; r < form->RowCount(); ++r)
      if (form->IndexList[static_cast<size_t>(r)] == index) return r;
    return -1;
  }
  void Key(int key) { form->GridKeyDown(form->Grid, key, 0); }
  void Char(QChar ch) { form->GridKeyPress(form->Grid, ch); }
  // A release in the middle of a row, or on its tree mark.
  void ClickText(int row) {
    // Rows are 18 pixels high and 9 is the middle. Scrolling is left out of the sum, so it holds
    // only while row 0 is at the top.
    form->GridMouseDown(form->Grid, mbLeft, 0, 150, row * 18 + 9);
    form->GridMouseUp(form->Grid, mbLeft, 0, 150, row * 18 + 9);
  }
  void ClickMark(int row, QChar level) {
    const int x = LevelIndent(level, 7, 0) - 5;
    form->GridMouseDown(form->Grid, mbLeft, 0, x, row * 18 + 9);
    form->GridMouseUp(form->Grid, mbLeft, 0, x, row * 18 + 9);
  }
};

TEST_F(LPopFixture, CurrentLineInsideTwoClosedGroupsIsShownAndKeptOpen) {
  Open(4, u'9');
  EXPECT_EQ(lines[1][0], u'-');
  EXPECT_EQ(lines[3][0], u'-');
  EXPECT_EQ(form->IndexList[static_cast<size_t>(form->CurrentRow)], 4);
}

TEST_F(LPopFixture, ShortListHasNoStripsAndIsCentred) {
  lines.clear();
  for (int i = 0; i < 30; ++i) lines << QStringLiteral(".2%1\tline").arg(i, 8, 10, QChar(u'0'));
  Open(0, u'9');
  // Open never calls show(), so isVisible would be false with or without strips; isVisibleTo asks
  // whether the strip would show along with the form.
  EXPECT_FALSE(form->PaintBox1->isVisibleTo(form));
  EXPECT_EQ(form->height(), 30 * 18 + 20);
  EXPECT_EQ(form->y(), nk::PickListCentredTop(form->RBPoint.Y, form->height(), wa));
}

TEST_F(LPopFixture, LongListShowsStripsFromTheTop) {
  lines.clear();
  const int fit = nk::LPopListFitRows(wa.Height());
  for (int i = 0; i < fit + 5; ++i) lines << QStringLiteral(".2%1\tline").arg(i, 8, 10, QChar(u'0'));
  Open(0, u'9');
  EXPECT_TRUE(form->PaintBox1->isVisibleTo(form));
  EXPECT_EQ(form->y(), wa.Top);
  EXPECT_EQ(form->height(), fit * 18 + 2 * 18 + 4);
  bool handled = false;
  form->GridMouseWheelDown(form->Grid, 0, 0, 0, handled);
  EXPECT_EQ(form->Grid->TopRow(), 1);
  form->PaintBoxMouseDown(form->PaintBox1, mbLeft, 0, 1, 1);
  EXPECT_EQ(form->Grid->TopRow(), 0) << "pressing the upper strip scrolls up at once";
  EXPECT_EQ(form->CurrentRow, -1);
  form->PaintBoxMouseUp(form->PaintBox1, mbLeft, 0, 1, 1);
}

// A list narrowed to fit between the field and the screen's edges keeps its scroll strips as wide
// as the grid was before the narrowing: the up arrow stands at that width's middle.
TEST_F(LPopFixture, NarrowedListKeepsItsStripsAtTheFullWidth) {
  lines.clear();
  const int fit = nk::LPopListFitRows(wa.Height());
  for (int i = 0; i < fit + 5; ++i)
    lines << QStringLiteral(".2%1\t%2").arg(i, 8, 10, QChar(u'0')).arg(QString(25, QChar(u'口')));
  Open(0, u'9');
  const int full = form->Grid->width();
  ASSERT_GT(full, 200);
  delete form;
  form = new TLPopListForm(nullptr);
  // Wires the new form to the field, the lines and the callback again; without this it would have
  // no list to show.
  SetUp();
  // The field near the right edge with little room on its left: the window is narrowed.
  form->CurrentRow = 0;
  form->NotSelectLevel = u'9';
  form->RBPoint = TPoint{wa.Right - 40, wa.Top + wa.Height() / 2};
  // The field has 40 pixels on its right and full / 2 on its left, so the full width fits on
  // neither side.
  form->LTPoint = TPoint{wa.Left + full / 2, wa.Top + wa.Height() / 2 - 10};
  form->FormShow();
  form->show();
  ASSERT_LT(form->Grid->width(), full) << "the list was narrowed";
  EXPECT_EQ(form->PaintBox1->width(), full);
  EXPECT_EQ(form->PaintBox2->width(), full);
  bool handled = false;
  form->GridMouseWheelDown(form->Grid, 0, 0, 0, handled);
  const QImage strip = form->PaintBox1->grab().toImage();
  EXPECT_EQ(strip.pixelColor(full / 2, 8), QColor(0, 0, 128)) << "the arrow at the full strip's middle";
}

TEST_F(LPopFixture, FolderGroupsToggleOnTheirNameChoosableGroupsOnlyOnTheirMark) {
  Open(-1, u'9');
  const int group = RowOf(7);
  ClickText(group);
  EXPECT_EQ(lines[7][0], u'+');
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(form->IsClosing());

  lines = Tree();
  Open(-1, u'1');
  ClickMark(RowOf(7), u'2');
  EXPECT_EQ(lines[7][0], u'+') << "the tree mark opens and closes";
  EXPECT_TRUE(chosen.empty());
  ClickText(RowOf(7));
  EXPECT_EQ(chosen, std::vector<int>{7}) << "the name of a level-2 group chooses it";
}

TEST_F(LPopFixture, KeyboardTable) {
  Open(-1, u'9');
  form->CurrentRow = RowOf(1);  // closed group, a folder
  Key(Qt::Key_Return);
  EXPECT_EQ(lines[1][0], u'-') << "Enter opens a folder group";
  Char(u'+');
  EXPECT_EQ(lines[1][0], u'-') << "'+' on an open group does nothing";
  Char(u'-');
  EXPECT_EQ(lines[1][0], u'+');
  Char(u' ');
  EXPECT_EQ(lines[1][0], u'-') << "Space toggles any group";
  form->CurrentRow = RowOf(2);  // leaf
  Char(u' ');
  Key(Qt::Key_Left);
  EXPECT_EQ(form->CurrentRow, RowOf(1)) << "Left on a leaf acts as Up";
  Key(Qt::Key_Left);
  EXPECT_EQ(lines[1][0], u'+') << "Left on an open group closes it";
  form->CurrentRow = RowOf(7);
  Key(Qt::Key_Right);
  EXPECT_EQ(form->CurrentRow, RowOf(8)) << "Right on an open group acts as Down";
  EXPECT_TRUE(chosen.empty());
  Key(Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<int>{8});
}

TEST_F(LPopFixture, EnterChoosesAGroupDeeperThanTheFolderLevel) {
  Open(-1, u'1');
  form->CurrentRow = RowOf(1);
  Key(Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(LPopFixture, EscapeClosesWithoutAChoice) {
  Open(0, u'9');
  Key(Qt::Key_Escape);
  EXPECT_TRUE(form->IsClosing());
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
