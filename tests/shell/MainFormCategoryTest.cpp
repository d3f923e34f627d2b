// The category commands of the money viewer, through the Edit menu and the viewer's category
// menu: which items each kind of selected row enables (the same in both), and where a new
// category goes: after the selected category's subtree at its level, or below it as its child.
#include <QInputMethodEvent>
#include <QLineEdit>

#include "data/Catalogue.h"
#include "entry/Category.h"
#include "shell/MainFormCategory.h"
#include "shell/MainFormEditMenu.h"
#include "tests/shell/ViewsFixture.h"

namespace nktest {
namespace {

TEST(CategoryItemsTest, RowsEnableTheirItems) {
  const auto unused = [](const QString&) { return false; };
  const auto used = [](const QString&) { return true; };
  struct Case {
    const char* what;
    const char* row;
    const char* next;
    bool inUse;
    nk::CategoryItemState expected;  // same level, child, change, delete
  };
  const Case cases[] = {
      {"an unused expense leaf", ".27A000003\t交通費\t\t7A", ".27A000004\t通信費\t\t7A", false, {true, true, true, true}},
      {"a used leaf cannot become a parent", ".27A000003\t交通費\t\t7A", "", true, {true, false, true, true}},
      {"a heading with its children shown", "-26A000001\t給与\t\t6A", ".36A000002\t賞与\t\t6A", true, {false, true, true, false}},
      {"a closed heading", "+26A000001\t給与\t\t6A", ".26A000005\t雑収入\t\t6A", true, {true, true, true, false}},
      {"a leaf at the deepest level", ".97A000009\t深い\t\t7A", "", false, {true, false, true, true}},
      {"a folder", "-27F000001\t生活費\t\t7F", ".37A000001\t食費\t\t7A", false, {false, false, true, false}},
      {"an investment category", ".37A910000\t手数料\t\t79", "", false, {false, false, false, false}},
      {"the new-row placeholder", ".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N", "", false, {false, false, false, false}},
      {"a calculation category", ".29A600001\t収入合計\t\t96", "", false, {false, false, true, true}},
      {"no selection", "", "", false, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    const nk::CategoryItemState s =
        nk::CategoryItemsFor(QString::fromUtf8(c.row), QString::fromUtf8(c.next), c.inUse ? std::function(used) : std::function(unused));
    EXPECT_EQ(s.sameLevel, c.expected.sameLevel) << c.what;
    EXPECT_EQ(s.child, c.expected.child) << c.what;
    EXPECT_EQ(s.change, c.expected.change) << c.what;
    EXPECT_EQ(s.remove, c.expected.remove) << c.what;
  }
}

// The data set of the menu walk (wallet, securities account, a lunch paid today).
class MainFormCategoryTest : public ViewsTest {
 protected:
  // The nth leaf category whose code starts with prefix.
  static QString Category(const char* prefix, int nth) {
    for (const QString& row : CategoryList->Lines())
      if (nk::RowState(row) == u'.' && nk::RowCode(row).startsWith(QLatin1String(prefix)) && nth-- == 0) return nk::RowCode(row);
    return QString();
  }
  int GridRow(const QString& code) const {
    TBaseViewFrame* view = form->BaseView;
    for (int r = 1; r < view->CatGrid->RowCount(); ++r) {
      QString text;
      int index = -1;
      if (view->GetRowData(r, 1, text, index) && nk::RowCode(text) == code) return r;
    }
    return -1;
  }
  QRect NameCell(int row) const {
    const TRect c = form->BaseView->CatGrid->CellRect(0, row);
    return QRect(QPoint(c.Left, c.Top), QPoint(c.Right - 1, c.Bottom - 1));
  }
  void WheelTo(int row) {
    TDrawGrid* grid = form->BaseView->CatGrid;
    for (int i = 0; i < 100 && row >= grid->FixedRows() && row < grid->TopRow(); ++i) UserWheel(grid->viewport(), 1);
    for (int i = 0; i < 100 && row >= grid->TopRow() + grid->VisibleRowCount(); ++i) UserWheel(grid->viewport(), -1);
  }
  // Selects the name cell of code with one click right of its tree mark.
  void SelectName(const QString& code) {
    const int row = GridRow(code);
    ASSERT_GT(row, 0) << code.toStdString();
    WheelTo(row);
    const TViewCell& sel = form->BaseView->SelectCell;
    if (sel.Grid == form->BaseView->CatGrid && sel.Col == 0 && sel.Row == row) return;
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    UserClick(form->BaseView->CatGrid->viewport(), QPoint(NameCell(row).right() - 10, NameCell(row).center().y()));
    QTest::qWait(20);
    ASSERT_EQ(sel.Grid, form->BaseView->CatGrid);
    ASSERT_EQ(sel.Row, row);
  }
  // The viewer's category menu, opened with a right press on the selected name cell.
  QMenu* OpenCategoryMenu(const QString& code) {
    TBaseViewFrame* view = form->BaseView;
    const QRect cell = NameCell(GridRow(code));
    UserClick(view->CatGrid->viewport(), QPoint(cell.right() - 10, cell.center().y()), Qt::RightButton);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->CategoryPopMenu->isVisible(); }, 2000));
    return view->CategoryPopMenu;
  }
  static QAction* PopItem(QMenu* menu, const char* name) {
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
  }
  // The new row is selected in the name column when the grid shows it.
  void ExpectSelectedWhenInSight(const QString& code) {
    TDrawGrid* grid = form->BaseView->CatGrid;
    const int row = GridRow(code);
    const bool inSight = row >= grid->TopRow() && row < grid->TopRow() + grid->VisibleRowCount();
    const TViewCell& sel = form->BaseView->SelectCell;
    EXPECT_EQ(sel.Grid == grid && sel.Row == row && sel.Col == 0, inSight) << code.toStdString();
  }
  // Names the new category in the category dialog and confirms it; notes the dialog's row.
  void NameNewCategory(const QString& name) {
    WhenShown<TCategoryForm>([name](TCategoryForm* f) {
      f->NameEdit->setFocus();
      QInputMethodEvent typed;
      typed.setCommitString(name);
      QCoreApplication::sendEvent(f->NameEdit, &typed);
      UserClick(f->OKBtn);
    });
  }
};

// The Edit menu and the viewer's menu agree on each kind of row.
TEST_F(MainFormCategoryTest, EditMenuAndViewerMenuFollowTheSelectedRow) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  ASSERT_TRUE(Choose("ViewerMenu", {"ViewLevelMenu", "ViewLevel9Menu"}));  // every row in sight
  QString food;  // the lunch's
  for (const QString& row : CategoryList->Lines())
    if (food.isEmpty() && row.mid(2, 2) == QStringLiteral("7A")) food = nk::RowCode(row);
  const QString other = Category("7A0", 1), income = Category("6A0", 0);
  ASSERT_FALSE(other.isEmpty());
  ASSERT_FALSE(income.isEmpty());
  ASSERT_NE(other, food);
  ASSERT_GT(DataForm->GetActualCatFirstDate(food), 0);
  struct Case {
    const char* what;
    QString code;
    const char* items;  // CatAdd1Menu CatAdd10Menu CatAdd11Menu CatAdd12Menu CatAdd2Menu CatAdd20Menu CatAdd21Menu
                        // CatAdd22Menu CatRepMenu CatDelMenu: '1' enabled, '0' disabled, '-' not shown
    const char* add;    // the viewer menu's new item: its main-window item
  };
  const Case cases[] = {
      {"the lunch's category", food, "1---" "-110" "11", "CatAdd21Menu"},
      {"an unused expense category", other, "1---" "-111" "11", "CatAdd21Menu"},
      {"an income category", income, "-111" "1---" "11", "CatAdd11Menu"},
      {"the new-expense row", QStringLiteral("7N900000"), "1---" "1---" "00", "CatAdd2Menu"},
  };
  const char* const items[] = {"CatAdd1Menu", "CatAdd10Menu", "CatAdd11Menu", "CatAdd12Menu", "CatAdd2Menu",
                               "CatAdd20Menu", "CatAdd21Menu", "CatAdd22Menu", "CatRepMenu", "CatDelMenu"};
  for (const Case& c : cases) {
    SelectName(c.code);
    const std::map<QString, QChar> seen = Read(Top("EditMenu"));
    QString states;
    for (const char* item : items) {
      const auto it = seen.find(QLatin1String(item));
      states += it == seen.end() ? QChar(u'-') : it->second;
    }
    EXPECT_EQ(states, QLatin1String(c.items)) << c.what;

    QMenu* menu = OpenCategoryMenu(c.code);
    QAction* add = PopItem(menu, "CatAddPopMenu");
    EXPECT_EQ(add->property("command").toString(), QLatin1String(c.add)) << c.what;
    EXPECT_TRUE(add->isEnabled()) << c.what;
    EXPECT_EQ(PopItem(menu, "CatRepPopMenu")->isEnabled(), c.items[8] == '1') << c.what;
    EXPECT_EQ(PopItem(menu, "CatDelPopMenu")->isEnabled(), c.items[9] == '1') << c.what;
    if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) menu->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/category_menu.png");
    UserKey(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
  }
}

// The viewer menu's new item adds after the selected category; the Edit menu's child item adds
// below it, the category turning into an open heading; the new row is selected.
TEST_F(MainFormCategoryTest, NewCategoryGoesAfterOrBelowTheSelectedOne) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  ASSERT_TRUE(Choose("ViewerMenu", {"ViewLevelMenu", "ViewLevel9Menu"}));  // every row in sight
  const QString food = Category("7A0", 0), other = Category("7A0", 1);
  const auto newRowAfter = [](const QString& code) { return (*CategoryList)[CategoryList->IndexOfKey(code) + 1]; };

  SelectName(food);
  const QChar foodLevel = nk::RowLevel(CategoryList->DataOfKey(food));
  const int count = CategoryList->Count();
  NameNewCategory(QStringLiteral("外食"));
  QMenu* menu = OpenCategoryMenu(food);
  const QRect at = menu->actionGeometry(PopItem(menu, "CatAddPopMenu"));
  UserMove(menu, at.center());
  UserClick(menu, at.center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return CategoryList->Count() == count + 1; }, 3000));
  QString added = newRowAfter(food);
  EXPECT_EQ(GetTabField(added, 2), QStringLiteral("外食"));
  EXPECT_EQ(nk::RowLevel(added), foodLevel);
  ExpectSelectedWhenInSight(nk::RowCode(added));

  SelectName(other);
  NameNewCategory(QStringLiteral("電車"));
  ASSERT_TRUE(Choose("EditMenu", {"CatAddMenu", "CatAdd20Menu", "CatAdd22Menu"}));
  added = newRowAfter(other);
  EXPECT_EQ(GetTabField(added, 2), QStringLiteral("電車"));
  EXPECT_EQ(nk::RowLevel(added), QChar(nk::RowLevel(CategoryList->DataOfKey(other)).unicode() + 1));
  EXPECT_EQ(nk::RowState(CategoryList->DataOfKey(other)), u'-');
  EXPECT_GT(GridRow(nk::RowCode(added)), 0);  // its parent opened
  ExpectSelectedWhenInSight(nk::RowCode(added));
  if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) form->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/category_child.png");
}

}  // namespace
}  // namespace nktest
