// The money viewer worked with the mouse and the keys while its loop runs: a second click on a
// cell opens the register on the cell's lines, a right click the pop-up list, the keys step the
// period and skip rows that cannot be selected, a row dragged by its name lands in the stored
// list (one dropped inside its own subtree stays), the amount width follows a dragged column,
// and the total arrows switch the columns.
#include "BaseViewFixture.h"

#include "common/DateText.h"
#include "common/Steps.h"
#include "common/UserInput.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"

#include "viewers/BaseViewCalls.h"
#include "store/FuncsScreen.h"
#include "viewers/BaseViewRules.h"
#include "viewers/ViewerRules.h"

namespace {

using nktest::ParsedDate;

class BaseViewInputTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    nk::ResetBaseViewCalls();
    nk::BaseViewCalls& c = nk::BaseViewServices();
    c.OpenRegister = [this](const TObjRec& rec, const QString&, const QString& key) {
      opened.push_back(rec);
      openedBudget.push_back(BudgetMode == amBudget);
      selectKeys << key;
    };
    c.ViewPopShow = [this](const TObjRec& rec, bool budget, const QRect& rect, int) {
      popped.push_back(rec);
      poppedBudget.push_back(budget);
      popRect = rect;
    };
    frame->FrameInit();
    QApplication::setActiveWindow(frame);
  }
  void TearDown() override {
    nk::ResetBaseViewCalls();
    BaseViewFrameTest::TearDown();
  }

  QPoint CellCentre(TDrawGrid* g, int col, int row) const {
    const TRect r = g->CellRect(col, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Click(TDrawGrid* g, int col, int row, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(g->viewport(), b, {}, CellCentre(g, col, row));
  }
  void Key(TDrawGrid* g, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(g, k, m); }
  // Mouse events the way a drag delivers them to the grid's viewport.
  void Mouse(TDrawGrid* g, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), g->viewport()->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &e);
  }

  std::vector<TObjRec> opened, popped;
  std::vector<bool> openedBudget, poppedBudget;
  QStringList selectKeys;
  QRect popRect;
};

TEST_F(BaseViewInputTest, SecondClickOpensTheRegisterAndRightClickThePopUp) {
  const int cash = GridRowOf("1A000001", false);
  const int food = GridRowOf("7A000001", true);
  ASSERT_GT(cash, 0);
  ASSERT_GT(food, 0);
  const int col = frame->AccGrid->LeftCol() + 1;  // a visible day column
  const TDateTime day = ColDates[std::size_t(col - 2)];
  Run([&] { Click(frame->AccGrid, col, cash); });
  EXPECT_EQ(frame->SelectCell.Grid, frame->AccGrid);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(ViewDate, day);
  Run([&] { Click(frame->AccGrid, col, cash); });
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].Code, QStringLiteral(".21A000001"));
  EXPECT_EQ(opened[0].Date1, day);
  EXPECT_EQ(opened[0].Date2, day + 1);
  EXPECT_EQ(opened[0].DispUnit, duDaily);
  EXPECT_FALSE(openedBudget[0]);

  // A right click on a category cell selects it and opens the pop-up list beside it.
  Run([&] { Click(frame->CatGrid, col, food, Qt::RightButton); });
  ASSERT_EQ(popped.size(), 1u);
  EXPECT_EQ(popped[0].Code.mid(2, 8), QStringLiteral("7A000001"));
  EXPECT_EQ(frame->ActiveGrid, btCat);
  const QPoint cellTopLeft = frame->CatGrid->viewport()->mapToGlobal(QPoint(frame->CatGrid->CellRect(col, food).Left,
                                                                            frame->CatGrid->CellRect(col, food).Top));
  EXPECT_EQ(popRect.topLeft(), cellTopLeft);
  // Space on the selected cell is a right click on it: the pop-up list again, and the last
  // cell edit can no longer be undone.
  SetUndoInfo(QStringLiteral("ActGridEditChange"), QStringLiteral("1,200"), 3, 2);
  Run([&] { nktest::UserKey(frame->CatGrid, Qt::Key_Space); });
  ASSERT_EQ(popped.size(), 2u);
  EXPECT_EQ(popped[1].Code.mid(2, 8), QStringLiteral("7A000001"));
  EXPECT_TRUE(UndoInfo.Name.isEmpty());

  // Enter on the budget column of a category: budget lines; on a transfer row: nothing.
  int budgetCol = -1;
  for (int c = 0; c < frame->CatGridS->ColCount(); ++c)
    if (GetTotalColKind(TDispUnit(DispUnit), TotalMode, c) == 2) budgetCol = c;
  ASSERT_GE(budgetCol, 0);
  Run([&] {
    Click(frame->CatGridS, budgetCol, food);
    Key(frame->CatGridS, Qt::Key_Return);
  });
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(openedBudget[1]);
  EXPECT_EQ(opened[1].Date1, ParsedDate("2024/01/01"));
  const int transfer = GridRowOf("MS911000", true);
  ASSERT_GT(transfer, 0);
  Run([&] {
    Click(frame->CatGridS, budgetCol, transfer);
    Click(frame->CatGridS, budgetCol, transfer);
  });
  EXPECT_EQ(opened.size(), 2u);
}

// A press on a folder's tree mark draws the mark pushed in until the release; released over
// the name, the folder stays as it was and the mark looks as before.
TEST_F(BaseViewInputTest, APressOnTheTreeMarkDrawsItPushedIn) {
  TDrawGrid* g = frame->CatGrid;
  const int row = GridRowOf("7F000001", true);
  ASSERT_GT(row, 0);
  const QString text = (*CategoryList)[CatIndexList[std::size_t(row)]];
  ASSERT_EQ(text.left(1), QStringLiteral("-"));
  const TRect r = g->CellRect(0, row);
  const int x0 = r.Left + LevelIndent(text[1], CharWidth, 0);
  const int y = (r.Top + r.Bottom) / 2;
  const QRect box(x0 - 17, y - 7, 14, 14);
  const auto look = [&] { return g->viewport()->grab().toImage().copy(box); };
  const QImage up = look();
  Run([&] { nktest::UserPress(g->viewport(), QPoint(x0 - 10, y)); });
  const QImage down = look();
  Run([&] { nktest::UserRelease(g->viewport(), QPoint(x0 + 20, y)); });
  EXPECT_NE(up, down);
  EXPECT_EQ(look(), up);
  EXPECT_EQ((*CategoryList)[CatIndexList[std::size_t(row)]].left(1), QStringLiteral("-"));
}

// A selected name cell shows its frame inside the cell from the name's indent: raised, two
// pixels on a row the arrow keys stop on, one thin grey pixel on a heading.
TEST_F(BaseViewInputTest, ASelectedNameCellShowsItsFrame) {
  struct Case {
    const char* code;
    int width;
    QColor light, dark;
  } cases[] = {
      {"1A000001", 2, QColor(255, 255, 255), QColor(128, 128, 128)},
      {"1H900000", 1, QColor(192, 192, 192), QColor(160, 160, 160)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const int row = GridRowOf(c.code, false);
    ASSERT_GT(row, 0);
    TDrawGrid* g = frame->AccGrid;
    Run([&] { nktest::UserClick(g->viewport(), CellCentre(g, 0, row)); });
    ASSERT_EQ(frame->SelectCell.Grid, g);
    ASSERT_EQ(frame->SelectCell.Col, 0);
    ASSERT_EQ(frame->SelectCell.Row, row);
    // Away from the cell, so that only the selection marks it.
    Run([&] { nktest::UserMove(g->viewport(), CellCentre(g, 2, row + 2)); });
    const QImage image = g->viewport()->grab().toImage();
    const TRect r = g->CellRect(0, row);
    const int mid = (r.Top + r.Bottom) / 2, x = r.Right - 20;
    for (int k = 0; k < c.width; ++k) {
      EXPECT_EQ(image.pixelColor(x, r.Top + k), c.light) << k;
      EXPECT_EQ(image.pixelColor(r.Right - 1 - k, mid), c.dark) << k;
      EXPECT_EQ(image.pixelColor(x, r.Bottom - 1 - k), c.dark) << k;
    }
    EXPECT_NE(image.pixelColor(x, r.Top + c.width), c.light) << "the frame is " << c.width << " wide";
    image.save(QStringLiteral("/tmp/nk_baseview_name_selected_%1.png").arg(QLatin1String(c.code)));
  }
}

TEST_F(BaseViewInputTest, KeysStepPeriodsAndSkipRows) {
  const int cash = GridRowOf("1A000001", false);
  Run([&] { Click(frame->AccGrid, frame->AccGrid->LeftCol() + 1, cash); });
  const TDateTime jan = ColDates[0];
  Run([&] { Key(frame->AccGrid, Qt::Key_PageDown); });
  EXPECT_EQ(ColDates[0], ParsedDate("2023/12/01"));
  Run([&] { Key(frame->AccGrid, Qt::Key_PageUp); });
  EXPECT_EQ(ColDates[0], jan);
  // Shift+Left in the first period column presses the previous button: December, last column.
  Run([&] {
    Key(frame->AccGrid, Qt::Key_Home);
    Key(frame->AccGrid, Qt::Key_Left, Qt::ShiftModifier);
  });
  EXPECT_EQ(ColDates[0], ParsedDate("2023/12/01"));
  EXPECT_EQ(frame->SelectCell.Col, ColSize + 1);
  // Down from 普通預金 skips the liability heading onto the card.
  const int bank = GridRowOf("1A000002", false);
  Run([&] {
    Click(frame->AccGrid, 0, bank);
    Key(frame->AccGrid, Qt::Key_Down);
  });
  EXPECT_EQ(frame->SelectCell.Row, GridRowOf("2A000007", false));
  // Up and Down in the category names skip headings and cash-flow rows.
  const int balance = GridRowOf("9A600001", true);
  Run([&] {
    Click(frame->CatGrid, 0, balance);
    Key(frame->CatGrid, Qt::Key_Down);
  });
  EXPECT_EQ(frame->SelectCell.Row, balance);
  Run([&] { Key(frame->CatGrid, Qt::Key_Up); });
  EXPECT_EQ(frame->SelectCell.Row, GridRowOf("7A000003", true));

  // In the month unit Page Up and Page Down step a fiscal year; never before the first data.
  Run([&] { frame->DispUnitComboSelected(true, 2); });
  EXPECT_EQ(ColDates[0], ParsedDate("2023/01/01"));
  Run([&] {
    Click(frame->CatGrid, frame->CatGrid->LeftCol(), GridRowOf("7A000001", true));
    Key(frame->CatGrid, Qt::Key_PageDown);
  });
  EXPECT_EQ(ColDates[0], ParsedDate("2023/01/01"));  // 2023 holds the first data
  Run([&] { Key(frame->CatGrid, Qt::Key_PageUp); });
  EXPECT_EQ(ColDates[0], ParsedDate("2024/01/01"));
  Run([&] { Key(frame->CatGrid, Qt::Key_PageDown); });
  EXPECT_EQ(ColDates[0], ParsedDate("2023/01/01"));
  // In the quarter unit Page Down does nothing.
  Run([&] { frame->DispUnitComboSelected(true, 3); });
  const TDateTime first = ColDates[0];
  const int food = GridRowOf("7A000001", true);
  Run([&] {
    Click(frame->CatGrid, frame->CatGrid->LeftCol(), food);
    Key(frame->CatGrid, Qt::Key_PageDown);
  });
  EXPECT_EQ(ColDates[0], first);
  EXPECT_EQ(DispUnit, int(duQuarter));
}

// A click on a title row selects that cell, after the total arrows have acted; on the category
// title row a press starts the border drag, and its release does nothing more. The carry
// column's cells are selected by a click too.
TEST_F(BaseViewInputTest, ClicksOnTheTitleRowsAndTheCarryColumnSelectTheCell) {
  TDrawGrid* acc = frame->AccGrid;
  TDrawGrid* sum = frame->AccGridS;
  const int left = acc->LeftCol();
  const QRect close0 = TotalArrowRect(sum->CellRect(0, 0), false);
  const TRect between = sum->CellRect(1, 0);
  // The account tree high enough to show its last heading, whose carry cell takes no value.
  AccGridHeight = frame->GridPanel->height() / 2;
  frame->FrameResize();
  const int calcHeading = GridRowOf("4H900000", false);
  ASSERT_GT(calcHeading, 0);
  ASSERT_FALSE(acc->CellRect(1, calcHeading).IsEmpty());
  ASSERT_FALSE(IsCellSelectableFor((*AccountList)[AccIndexList[std::size_t(calcHeading)]], true, {TViewCellPlace::pCarry}, SystemStartDate));
  struct Case {
    const char* name;
    TDrawGrid* grid;
    QPoint at;
    Qt::MouseButton button;
    TDrawGrid* selGrid;  // the selected cell after the click (null: none)
    int selCol, selRow;
    int totalMode;
    bool sizeMenu;
  } cases[] = {
      {"a period column's title", acc, CellCentre(acc, left + 1, 0), Qt::LeftButton, acc, left + 1, 0, 61, false},
      {"the name column's title", acc, CellCentre(acc, 0, 0), Qt::LeftButton, acc, 0, 0, 61, false},
      {"the carry column's title", acc, CellCentre(acc, 1, 0), Qt::LeftButton, acc, 1, 0, 61, false},
      {"a summary title between its arrows", sum, QPoint(between.Left + 18, (between.Top + between.Bottom) / 2), Qt::LeftButton,
       sum, 1, 0, 61, false},
      {"a close arrow: the column goes, its title cell is selected", sum, close0.center(), Qt::LeftButton, sum, 0, 0, 60, false},
      {"the carry cell of the calculation heading", acc, CellCentre(acc, 1, calcHeading), Qt::LeftButton, acc, 1, calcHeading,
       60, false},
      {"a right click on a period title: the size menu", acc, CellCentre(acc, left + 2, 0), Qt::RightButton, acc, left + 2, 0,
       60, true},
      {"the category title row: the border, no selection", frame->CatGrid, CellCentre(frame->CatGrid, left + 1, 0),
       Qt::LeftButton, nullptr, -1, -1, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->MouseUpTime = 0;  // clicks far apart: no second release of a double click
    Run([&] { nktest::UserClick(c.grid->viewport(), c.at, c.button); });
    EXPECT_EQ(frame->SelectCell.Grid, c.selGrid);
    if (c.selGrid != nullptr) {
      EXPECT_EQ(frame->SelectCell.Col, c.selCol);
      EXPECT_EQ(frame->SelectCell.Row, c.selRow);
    }
    EXPECT_EQ(TotalMode, c.totalMode);
    EXPECT_EQ(frame->SizePopMenu->isVisible(), c.sizeMenu);
    // The widths of its two submenus are radio items (exclusive groups): drawn with radio marks.
    if (c.sizeMenu)
      for (QMenu* sub : frame->SizePopMenu->findChildren<QMenu*>())
        for (QAction* a : sub->actions())
          EXPECT_TRUE(a->actionGroup() != nullptr && a->actionGroup()->isExclusive()) << a->text().toStdString();
    frame->SizePopMenu->hide();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(popped.empty());
  }
}

// 日用品 dragged by its name above 食費: the stored category list has it there.
TEST_F(BaseViewInputTest, DraggingARowMovesItInTheList) {
  const int food = GridRowOf("7A000001", true);
  const int goods = GridRowOf("7A000002", true);
  ASSERT_EQ(goods, food + 1);
  const TRect from = frame->CatGrid->CellRect(0, goods);
  const TRect to = frame->CatGrid->CellRect(0, food);
  const int x = LevelIndent(u'3', CharWidth, 0) + 3 * CharWidth;
  bool lineShown = false;
  Run([&] {
    Mouse(frame->CatGrid, QEvent::MouseButtonPress, QPoint(x, from.Top + 5), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseMove, QPoint(x, from.Top + 3), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseMove, QPoint(x, to.Top + 4), Qt::LeftButton);
    lineShown = frame->DropLineShown();
    frame->grab().save(QStringLiteral("/tmp/nk_baseview_drag.png"));
    Mouse(frame->CatGrid, QEvent::MouseButtonRelease, QPoint(x, to.Top + 4), Qt::NoButton);
  });
  EXPECT_TRUE(lineShown);
  const int goodsIndex = CategoryList->IndexOfKey(QStringLiteral("7A000002"));
  const int foodIndex = CategoryList->IndexOfKey(QStringLiteral("7A000001"));
  EXPECT_EQ(goodsIndex + 1, foodIndex);
  EXPECT_EQ((*CategoryList)[goodsIndex][1], QChar(u'3'));
  EXPECT_EQ(frame->SelectCell.Row, GridRowOf("7A000002", true));
  EXPECT_EQ(frame->SelectCell.Col, 0);
}

// 食費, the first child of 生活費, dragged onto the line just below itself one level deeper would
// land inside its own subtree: the drop leaves the tree, stored and shown, as it was.
TEST_F(BaseViewInputTest, ARowDroppedDeeperJustBelowItselfStaysWhereItWas) {
  const QStringList before = CategoryList->Lines();
  const int food = GridRowOf("7A000001", true);
  const int goods = GridRowOf("7A000002", true);
  ASSERT_EQ(goods, food + 1);
  ASSERT_EQ((*CategoryList)[CategoryList->IndexOfKey(QStringLiteral("7A000001"))][1], QChar(u'3'));
  const TRect from = frame->CatGrid->CellRect(0, food);
  const TRect to = frame->CatGrid->CellRect(0, goods);
  const int x = LevelIndent(u'3', CharWidth, 0) + 3 * CharWidth;
  const int deeper = x + 2 * CharWidth;  // one level to the right
  DataChanged = false;
  bool lineShown = false;
  Run([&] {
    Mouse(frame->CatGrid, QEvent::MouseButtonPress, QPoint(x, from.Top + 5), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseMove, QPoint(x, from.Top + 3), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseMove, QPoint(deeper, to.Top + 4), Qt::LeftButton);
    lineShown = frame->DropLineShown();
    Mouse(frame->CatGrid, QEvent::MouseButtonRelease, QPoint(deeper, to.Top + 4), Qt::NoButton);
  });
  EXPECT_TRUE(lineShown);
  EXPECT_EQ(CategoryList->Lines(), before);
  EXPECT_FALSE(DataChanged);
  // Nothing was written into the data set's lists.
  EXPECT_FALSE(nk::MemIniFile(nk::WorkSettingsFile()).SectionExists(QStringLiteral("CATEGORY")));
  EXPECT_EQ(GridRowOf("7A000001", true), food);
  EXPECT_EQ(GridRowOf("7A000002", true), goods);
}

TEST_F(BaseViewInputTest, DraggedColumnWidthGivesTheAmountWidth) {
  const int y = frame->AccGrid->RowHeights(0) / 2;
  const auto drag = [&](int chars) {
    const TRect r = frame->AccGrid->CellRect(frame->AccGrid->LeftCol() + 1, 0);
    Mouse(frame->AccGrid, QEvent::MouseButtonPress, QPoint(r.Right, y), Qt::LeftButton);
    Mouse(frame->AccGrid, QEvent::MouseMove, QPoint(r.Left + chars * CharWidth, y), Qt::LeftButton);
    Mouse(frame->AccGrid, QEvent::MouseButtonRelease, QPoint(r.Left + chars * CharWidth, y), Qt::NoButton);
  };
  Run([&] { drag(3); });
  EXPECT_EQ(FldLength, 5);
  EXPECT_TRUE(DataChanged);
  Run([&] { drag(20); });
  EXPECT_EQ(FldLength, 15);
  // A double click on a column edge of the title row: the width that fits every amount.
  const TRect e = frame->AccGrid->CellRect(frame->AccGrid->LeftCol() + 2, 0);
  Run([&] {
    QTest::mouseClick(frame->AccGrid->viewport(), Qt::LeftButton, {}, QPoint(e.Left + 2, y));
    QTest::mouseClick(frame->AccGrid->viewport(), Qt::LeftButton, {}, QPoint(e.Left + 2, y));
  });
  EXPECT_EQ(FldLength, GetAutoFldLength(ColSize));
}

// A click on a column edge of the title row before the view is set up afresh and one after it
// are two clicks, not a double click: the amount width stays.
TEST_F(BaseViewInputTest, AClickBeforeTheViewIsSetUpAfreshIsNotHalfOfADoubleClick) {
  FldLength = 12;
  DataChanged = false;
  const int y = frame->AccGrid->RowHeights(0) / 2;
  const auto edgeClick = [&] {
    const TRect e = frame->AccGrid->CellRect(frame->AccGrid->LeftCol() + 2, 0);
    QTest::mouseClick(frame->AccGrid->viewport(), Qt::LeftButton, {}, QPoint(e.Left + 2, y));
  };
  ASSERT_NE(GetAutoFldLength(ColSize), 12);
  Run([&] {
    edgeClick();
    frame->FrameInit();
    edgeClick();
  });
  EXPECT_EQ(FldLength, 12);
  EXPECT_FALSE(DataChanged);
}

// The arrows act on the release of either button: the close arrow of the first column (kind 0)
// switches the total off, the open arrow of the new first column (budget, kind 2) switches it on
// again. The right button's release then opens the title row's menu as well.
TEST_F(BaseViewInputTest, TotalArrowsSwitchTheColumns) {
  ASSERT_EQ(TotalMode, 1 | 4 | 8 | 16 | 32);
  struct Case {
    const char* name;
    bool openArrow;
    Qt::MouseButton button;
    int totalBit;
    int columns;
  } cases[] = {
      {"left click on the close arrow", false, Qt::LeftButton, 0, 4},
      {"left click on the open arrow", true, Qt::LeftButton, 1, 5},
      {"right click on the close arrow", false, Qt::RightButton, 0, 4},
      {"right click on the open arrow", true, Qt::RightButton, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect arrow = TotalArrowRect(frame->AccGridS->CellRect(0, 0), c.openArrow);
    frame->MouseUpTime = 0;
    Run([&] { nktest::UserClick(frame->AccGridS->viewport(), arrow.center(), c.button); });
    EXPECT_EQ(TotalMode & 1, c.totalBit);
    EXPECT_EQ(frame->AccGridS->ColCount(), c.columns);
    EXPECT_EQ(frame->TotalModePopMenu->isVisible(), c.button == Qt::RightButton);
    frame->TotalModePopMenu->hide();
  }
}

TEST_F(BaseViewInputTest, TitleMenusFollowTheSettings) {
  BaseNameSize = 13;
  FldLength = 12;
  frame->SizePopMenuPopup();
  QStringList checked;
  for (QAction* a : frame->SizePopMenu->findChildren<QAction*>())
    if (a->isCheckable() && a->isChecked()) checked << a->objectName();
  for (QMenu* m : frame->SizePopMenu->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->isChecked() && !checked.contains(a->objectName())) checked << a->objectName();
  checked.sort();
  EXPECT_EQ(checked, QStringList({QStringLiteral("AccLen14PopMenu"), QStringLiteral("FldLen13PopMenu")}));
  // "14 文字" sets the width like its neighbours.
  int tag = -1;
  nk::BaseViewServices().AccLenMenuClick = [&](int t) { tag = t; };
  for (QMenu* m : frame->SizePopMenu->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->objectName() == QLatin1String("AccLen14PopMenu")) a->trigger();
  EXPECT_EQ(tag, 14);
  // Without the main window's account commands the account menu is disabled, the position
  // items follow the tree rules.
  Run([&] { Click(frame->AccGrid, 0, GridRowOf("1A000002", false)); });
  frame->AccountPopMenuPopup();
  QStringList enabled;
  for (QAction* a : frame->AccountPopMenu->findChildren<QAction*>())
    if (a->isEnabled() && !a->objectName().isEmpty()) enabled << a->objectName();
  for (QMenu* m : frame->AccountPopMenu->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->isEnabled() && !enabled.contains(a->objectName())) enabled << a->objectName();
  enabled.sort();
  EXPECT_EQ(enabled, QStringList({QStringLiteral("AccPosPopMenu"), QStringLiteral("AccPosUpPopMenu")}));
}

}  // namespace

namespace {

// The date header's diary buttons, the rokuyo switch, the Ctrl steps of the date buttons, the
// border between the trees and the balance-graph choice.
TEST_F(BaseViewInputTest, HeaderButtonsBorderAndGraph) {
  std::vector<TDateTime> diaries;
  nk::BaseViewServices().OpenDiary = [&](TDateTime day) { diaries.push_back(day); };
  // The diary button of the 8th (which has a diary entry): its title shows, a click opens it.
  int k = -1;
  for (int i = 0; i < ColSize; ++i)
    if (ColDates[std::size_t(i)] == ParsedDate("2024/01/08")) k = i;
  ASSERT_GE(k, 0);
  const int visible = k - (frame->AccGrid->LeftCol() - 2);
  ASSERT_GE(visible, 0);
  const QPoint button(ValueColWidth * (visible + 1) - 14, 14);
  Run([&] {
    QTest::mouseMove(frame->DatePaintBox, button);
    QMouseEvent move(QEvent::MouseMove, QPointF(button), frame->DatePaintBox->mapToGlobal(QPointF(button)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame->DatePaintBox, &move);
  });
  EXPECT_TRUE(frame->DiaryTitlePanel->isVisible());
  EXPECT_EQ(frame->DiaryTitlePanel->text(), QStringLiteral("成人の日の買い物"));
  Run([&] { QTest::mouseClick(frame->DatePaintBox, Qt::LeftButton, {}, button); });
  EXPECT_EQ(diaries, std::vector<TDateTime>{ParsedDate("2024/01/08")});

  // The button under the release opens its day, wherever the press was; a release beside the
  // buttons opens nothing, even after a press on one.
  const QPoint beside(ValueColWidth * visible + 2, 14);
  struct PressRelease {
    QPoint press, release;
    bool opens;
  };
  for (const PressRelease& c : {PressRelease{beside, button, true}, PressRelease{button, beside, false}}) {
    diaries.clear();
    Run([&] {
      nktest::UserPress(frame->DatePaintBox, c.press);
      nktest::UserRelease(frame->DatePaintBox, c.release);
    });
    EXPECT_EQ(diaries.size(), c.opens ? 1u : 0u) << c.press.x() << " -> " << c.release.x();
    if (c.opens && !diaries.empty()) EXPECT_EQ(diaries[0], ParsedDate("2024/01/08"));
  }

  // A double click on the title panel switches the rokuyo line and stores it.
  const int before = RokuyoMode;
  const int titleH = frame->TitlePanel->height();
  Run([&] {
    const QPoint bare = frame->mapFromGlobal(frame->TitlePanel->mapToGlobal(QPoint(6, 2)));
    QTest::mouseDClick(frame->windowHandle(), Qt::LeftButton, {}, bare);
  });
  EXPECT_EQ(RokuyoMode, 1 - before);
  EXPECT_NE(frame->TitlePanel->height(), titleH);
  EXPECT_EQ(IniReadInteger(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("RokuyoMode"), -1),
            RokuyoMode);

  // Ctrl with the previous button: a month back in the day unit.
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_EQ(ColDates[0], ParsedDate("2023/12/01"));
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_EQ(ColDates[0], ParsedDate("2024/01/01"));

  // The border between the trees follows a drag on the category title row, shown at the
  // nearest row's edge.
  const int stored = AccGridHeight, height = frame->CatGrid->y();
  Run([&] {
    Mouse(frame->CatGrid, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseMove, QPoint(20, 35), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseButtonRelease, QPoint(20, 35), Qt::NoButton);
  });
  EXPECT_EQ(AccGridHeight, height + 30);
  EXPECT_LE(std::abs(frame->AccGrid->height() - AccGridHeight), Level1RowHeight / 2);
  EXPECT_EQ(frame->CatGrid->y(), frame->AccGrid->height());
  // Released on the category title row the border drag just ends and the selection stays;
  // dragged past the panel's foot and released below the category rows, the selection goes.
  Run([&] { Click(frame->CatGrid, frame->CatGrid->LeftCol() + 1, GridRowOf("7A000001", true)); });
  ASSERT_EQ(frame->SelectCell.Grid, frame->CatGrid);
  Run([&] {
    Mouse(frame->CatGrid, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseMove, QPoint(20, 15), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseButtonRelease, QPoint(20, 5), Qt::NoButton);
  });
  EXPECT_EQ(frame->SelectCell.Grid, frame->CatGrid);
  Run([&] {
    Mouse(frame->CatGrid, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    Mouse(frame->CatGrid, QEvent::MouseMove, QPoint(20, 2000), Qt::LeftButton);
  });
  ASSERT_EQ(frame->CatGrid->height(), Level0RowHeight);
  Run([&] { Mouse(frame->CatGrid, QEvent::MouseButtonRelease, QPoint(20, frame->CatGrid->height() + 40), Qt::NoButton); });
  EXPECT_EQ(frame->SelectCell.Grid, nullptr);
  EXPECT_FALSE(frame->CatGridMoved);
  AccGridHeight = stored;
  frame->FrameResize();

  // The graph combo: a graph is chosen and shown; its setting is stored.
  DataChanged = false;
  Run([&] { frame->AccGraphComboSelected(0); });
  EXPECT_TRUE(frame->AccGraphMode);
  EXPECT_TRUE(frame->AccGraphPanel->isVisible());
  // Its close button stands 24 pixels left of the panel's right edge.
  EXPECT_EQ(frame->AccGraphCloseBtn->x(), frame->AccGraphPanel->width() - 24);
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(IniReadInteger(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphMode"), 0), 1);
  frame->grab().save(QStringLiteral("/tmp/nk_baseview_graph.png"));
  Run([&] { frame->AccGraphComboSelected(-1); });
  EXPECT_FALSE(frame->AccGraphMode);
  EXPECT_FALSE(frame->AccGraphPanel->isVisible());
}

}  // namespace

// The previous and next buttons: another month of the day unit is filled under the wait box
// (the window disabled meanwhile); a column sliding into view and another week show none.
TEST_F(BaseViewInputTest, AnotherMonthIsFilledUnderTheWaitBox) {
  struct WaitBoxes : QObject {
    QWidget* window = nullptr;
    int shown = 0;
    bool windowEnabled = false;
    bool eventFilter(QObject* o, QEvent* e) override {
      auto* w = qobject_cast<QWidget*>(o);
      if (e->type() == QEvent::Show && w != nullptr && w->isWindow() && w->size() == QSize(nk::kWaitBoxWidth, nk::kWaitBoxHeight)) {
        ++shown;
        windowEnabled = window->isEnabled();
      }
      return false;
    }
  } boxes;
  boxes.window = frame;
  qApp->installEventFilter(&boxes);
  const struct {
    const char* what;
    int unitItem;
    bool next;
    int boxes;
  } cases[] = {{"previous month", 0, false, 1}, {"next month", 0, true, 1}, {"previous week", 1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, c.unitItem); });
    ASSERT_EQ(DispUnit, c.unitItem + 1);
    QToolButton* button = c.next ? frame->NextDateBtn : frame->PrevDateBtn;
    const TDateTime first = ColDates[0];
    boxes.shown = 0;
    for (int i = 0; i < 60 && ColDates[0] == first; ++i) {
      ASSERT_EQ(boxes.shown, 0) << "no box while a column slides";
      Run([&] { nktest::UserClick(button, QPoint(5, 5)); });
    }
    ASSERT_NE(ColDates[0], first);
    EXPECT_EQ(boxes.shown, c.boxes);
    if (c.boxes > 0) EXPECT_FALSE(boxes.windowEnabled);
    EXPECT_TRUE(frame->isEnabled());
  }
  qApp->removeEventFilter(&boxes);
}

TEST_F(BaseViewInputTest, NewRowOpensItsParentsAndIsSelected) {
  // A new category under the folder 生活費, which is closed.
  const int folder = CategoryList->IndexOfKey(QStringLiteral("7F000001"));
  QString closed = (*CategoryList)[folder];
  closed[0] = u'+';
  CategoryList->Put(folder, closed);
  CategoryList->Insert(CategoryList->IndexOfKey(QStringLiteral("7A000003")), QStringLiteral(".37A000004\t雑費\t\t7A"));
  frame->SetIndexList(true);
  ASSERT_EQ(GridRowOf("7A000004", true), -1);  // out of sight in the closed folder
  frame->ShowNewRow(true, QStringLiteral("7A000004"));
  EXPECT_EQ((*CategoryList)[CategoryList->IndexOfKey(QStringLiteral("7F000001"))][0], QChar(u'-'));
  const int row = GridRowOf("7A000004", true);
  ASSERT_GE(row, 0);
  EXPECT_EQ(frame->SelectCell.Grid, frame->CatGrid);
  EXPECT_EQ(frame->SelectCell.Row, row);
  EXPECT_EQ(frame->SelectCell.Col, 0);
}

namespace {

// The money viewer's period moves stop at 2099/12, the last month a line may carry: a month on
// with Ctrl and the next button, from December 2099, stays there.
TEST_F(BaseViewInputTest, PeriodMovesStopAt2099December) {
  nk::ViewerServices().LastDataDate = [] { return ParsedDate("2099/12/31"); };
  ViewDate = ParsedDate("2099/12/10");
  Run([&] {
    frame->FrameInit();
    frame->DateChange();
  });
  ASSERT_EQ(ColDates[0], ParsedDate("2099/12/01"));
  ASSERT_TRUE(frame->NextDateBtn->isEnabled());
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_EQ(ColDates[0], ParsedDate("2099/12/01"));
  EXPECT_LT(ViewDate, ParsedDate("2100/01/01"));
}

}  // namespace

namespace {

// The keys stay with the selected cell's grid after the next button moved to another month under
// the wait box: Page Down steps back to the month before, as the window gets the key.
TEST_F(BaseViewInputTest, TheGridKeepsTheKeysAfterAPeriodStepUnderTheWaitBox) {
  TDrawGrid* g = frame->AccGrid;
  const int cash = GridRowOf("1A000001", false);
  Run([&] { nktest::UserClick(g->viewport(), CellCentre(g, g->LeftCol() + 1, cash)); });
  ASSERT_EQ(frame->SelectCell.Grid, g);
  const TDateTime month = ColDates[0];
  Run([&] {
    for (int i = 0; i < 40 && ColDates[0] == month && frame->NextDateBtn->isEnabled(); ++i)
      QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton, {}, QPoint(5, 5));
  });
  ASSERT_GT(ColDates[0], month);
  Run([&] { nktest::UserKey(frame, Qt::Key_PageDown); });
  EXPECT_EQ(ColDates[0], month);
}

}  // namespace

namespace {

// The week that holds 2099/12/31 runs into 2100, whose days no line may carry: a day cell of
// 2100 opens neither the register nor the pop-up list, by a second click, Enter, Space or a
// right click, while the day before it does.
TEST_F(BaseViewInputTest, NoRegisterOpensOnADayOf2100) {
  nk::ViewerServices().LastDataDate = [] { return ParsedDate("2099/12/31"); };
  ViewDate = ParsedDate("2099/12/31");
  Run([&] {
    frame->FrameInit();
    nktest::UserChooseComboItem(frame->DispUnitCombo, 1);  // the week
  });
  ASSERT_EQ(DispUnit, int(duWeekly));
  TDrawGrid* g = frame->CatGrid;
  const int food = GridRowOf("7A000001", true);
  ASSERT_GT(food, 0);
  const auto columnOf = [&](const char* day) {
    for (int c = 2; c < g->ColCount(); ++c)
      if (ColDates[std::size_t(c - 2)] == ParsedDate(day)) return c;
    return -1;
  };
  enum How { secondClick, enter, space, rightClick };
  const struct {
    const char* what;
    const char* day;
    How how;
    bool opens;
  } cases[] = {
      {"second click on 2099/12/31", "2099/12/31", secondClick, true},
      {"second click on 2100/01/01", "2100/01/01", secondClick, false},
      {"Enter on 2100/01/01", "2100/01/01", enter, false},
      {"Space on 2100/01/01", "2100/01/01", space, false},
      {"right click on 2100/01/01", "2100/01/01", rightClick, false},
      {"right click on 2099/12/31", "2099/12/31", rightClick, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int col = columnOf(c.day);
    ASSERT_GE(col, 2);
    ASSERT_LE(g->CellRect(col, food).Right, g->ClientWidth());  // in sight
    opened.clear();
    popped.clear();
    frame->GridSelLeave();
    const QPoint at = CellCentre(g, col, food);
    Run([&] { nktest::UserClick(g->viewport(), at); });
    switch (c.how) {
      case secondClick: Run([&] { nktest::UserClick(g->viewport(), at); }); break;
      case enter: Run([&] { nktest::UserKey(g, Qt::Key_Return); }); break;
      case space: Run([&] { nktest::UserKey(g, Qt::Key_Space); }); break;
      case rightClick: Run([&] { nktest::UserClick(g->viewport(), at, Qt::RightButton); }); break;
    }
    const bool list = c.how == space || c.how == rightClick;
    EXPECT_EQ((list ? popped.size() : opened.size()) == 1, c.opens);
    EXPECT_TRUE((list ? opened : popped).empty());
  }
}

}  // namespace
