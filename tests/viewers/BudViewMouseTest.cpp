// The budget viewer's mouse as a user works it, with real presses, moves and releases through
// the window: what a press does (only marks the cell, or opens the mode menu on a period or
// summary title), what the release does (selects, opens the register or the list, opens or
// closes a branch on its mark, drops the selection outside the cells), the keys on a clicked name
// or title, and where the hover follows the pointer.
#include <QActionGroup>

#include "BudViewFixture.h"
#include "common/TextPrinters.h"
#include "common/XServer.h"
#include "platform/Application.h"
#include <stdexcept>

namespace {

// Where the pointer is: a cell of one of the grids (or a point outside the cells).
enum class Spot {
  Start,        // 住居費, the budget column of the first shown month: selected before each case
  Value,        // 食材, the actual column of the first shown month
  Rate,         // 食材, the rate column of the first shown month
  LeafName,     // the name of 食材, right of its indent
  BranchName,   // the first characters of the branch name 食費
  BranchMark,   // the tree mark of 食費
  PeriodTitle,  // the title of the first shown budget column
  NameTitle,    // the title of the name column
  SumTitle,     // the title of the first summary column
  Outside,      // above the period grid, over the titles of the panel
  None,         // no cell
};

class BudViewMouseTest : public BudViewFrameTest {
 protected:
  struct Place {
    TGridEs* grid = nullptr;
    int col = -1;
    int row = -1;
    QPoint at;
  };
  int NameX(const char* code, int beyondIndent) const {
    const QString line = frame->GetRowData(RowOf(code));
    return frame->BudGrid->CellRect(0, RowOf(code)).Left + LevelIndent(line.at(1), CharWidth, 0) + beyondIndent;
  }
  Place At(Spot s) const {
    TGridEs* g = frame->BudGrid;
    TGridEs* gs = frame->BudGridS;
    const int left = g->LeftCol();
    const auto cell = [&](TGridEs* grid, int col, int row) { return Place{grid, col, row, Cell(grid, col, row)}; };
    const auto name = [&](const char* code, int dx) {
      const int row = RowOf(code);
      return Place{g, 0, row, QPoint(NameX(code, dx), Cell(g, 0, row).y())};
    };
    switch (s) {
      case Spot::Start: return cell(g, left, RowOf("7A000003"));
      case Spot::Value: return cell(g, left + 1, RowOf("7A000001"));
      case Spot::Rate: return cell(g, left + 2, RowOf("7A000001"));
      case Spot::LeafName: return name("7A000001", 20);
      case Spot::BranchName: return name("7F000001", 3);
      case Spot::BranchMark: return name("7F000001", -10);
      case Spot::PeriodTitle: return cell(g, left, 0);
      case Spot::NameTitle: return cell(g, 0, 0);
      case Spot::SumTitle: return cell(gs, 0, 0);
      case Spot::Outside: return Place{g, -1, -1, QPoint(Cell(g, left, 1).x(), -6)};
      case Spot::None: break;
    }
    return {};
  }
  bool BranchOpen() const { return RowOf("7A000001") > 0; }
  // The selection as grid, column and row, and the line it names.
  QString Selection() const {
    const TSelectCell& s = frame->SelectCell;
    if (s.Grid() == nullptr) return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3 %4").arg(s.Grid()->objectName()).arg(s.Col()).arg(s.Row()).arg(s.Code());
  }
  QString SelectionOf(Spot s) const {
    if (s == Spot::None) return QStringLiteral("none");
    const Place p = At(s);
    return QStringLiteral("%1 %2 %3 %4").arg(p.grid->objectName()).arg(p.col).arg(p.row).arg(frame->GetRowData(p.row).mid(2, 8));
  }
  void Reset() {
    if (!BranchOpen()) frame->SBtnChange(RowOf("7F000001"), frame->BaseBudList.IndexOfKey(QStringLiteral("7F000001")));
    const Place start = At(Spot::Start);
    Run([&] { nktest::UserClick(start.grid->viewport(), start.at); });
    log.clear();
  }
};

// Press at one spot, release at another: the press changes nothing a user sees but the pressed
// look; the release selects, opens or toggles.
TEST_F(BudViewMouseTest, TheReleaseSelectsOpensAndTogglesThePressOnlyMarks) {
  Open(duYearly);
  struct Case {
    const char* name;
    Spot press, release;
    Qt::MouseButton button;
    Spot selected;        // the cell selected after the release
    const char* opened;   // what the release opened ("" nothing)
    bool branchOpen;      // 食費 still open after the release
  };
  const Case cases[] = {
      {"a value cell is selected", Spot::Value, Spot::Value, Qt::LeftButton, Spot::Value, "", true},
      {"a second click opens the register", Spot::Start, Spot::Start, Qt::LeftButton, Spot::Start,
       "register 7A000003 budget", true},
      {"a right click selects and opens the list", Spot::Value, Spot::Value, Qt::RightButton, Spot::Value,
       "popup 7A000001 actual", true},
      {"a right click on the selected cell opens the list", Spot::Start, Spot::Start, Qt::RightButton, Spot::Start,
       "popup 7A000003 budget", true},
      {"a rate cell is not selectable", Spot::Rate, Spot::Rate, Qt::LeftButton, Spot::Start, "", true},
      {"a name right of its mark is selected", Spot::LeafName, Spot::LeafName, Qt::LeftButton, Spot::LeafName, "", true},
      {"a branch name's first characters select it", Spot::BranchName, Spot::BranchName, Qt::LeftButton,
       Spot::BranchName, "", true},
      {"the tree mark closes the branch", Spot::BranchMark, Spot::BranchMark, Qt::LeftButton, Spot::Start, "", false},
      {"pressed on the mark, released on the name", Spot::BranchMark, Spot::BranchName, Qt::LeftButton,
       Spot::BranchName, "", true},
      {"a period title is selected", Spot::PeriodTitle, Spot::PeriodTitle, Qt::LeftButton, Spot::PeriodTitle, "", true},
      {"the name column's title is selected", Spot::NameTitle, Spot::NameTitle, Qt::LeftButton, Spot::NameTitle, "",
       true},
      {"a summary title is selected", Spot::SumTitle, Spot::SumTitle, Qt::LeftButton, Spot::SumTitle, "", true},
      {"a release outside the cells drops the selection", Spot::Value, Spot::Outside, Qt::LeftButton, Spot::None, "",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const QString before = Selection();
    const Place press = At(c.press);
    Run([&] { nktest::UserPress(press.grid->viewport(), press.at, c.button); });
    EXPECT_EQ(Selection(), before) << "the press selects nothing";
    EXPECT_TRUE(log.isEmpty()) << "the press opens nothing: " << log.join(u'|').toStdString();
    EXPECT_TRUE(BranchOpen()) << "the press toggles nothing";
    const Place release = At(c.release);
    Run([&] { nktest::UserRelease(release.grid->viewport(), release.at, c.button); });
    EXPECT_EQ(Selection(), SelectionOf(c.selected));
    EXPECT_EQ(log.join(u'|').section(u' ', 0, 2), QString::fromUtf8(c.opened));
    EXPECT_EQ(BranchOpen(), c.branchOpen);
    EXPECT_EQ(frame->DownCell.Grid(), nullptr) << "the release ends the press";
  }
}

// The lines behind a cell cannot be read: the right click that asks for them gets an error box
// that names the failure, the list stays closed, and the viewer goes on working.
TEST_F(BudViewMouseTest, AReadErrorBehindACellIsReported) {
  Open(duYearly);
  Reset();
  nktest::ScopedMessageResponder answers;
  nk::BudViewServices().ViewPopShow = [](const TObjRec&, bool, const QRect&, int) {
    throw std::runtime_error("Actual.BTF cannot be read");
  };
  const Place value = At(Spot::Value);
  Run([&] { nktest::UserClick(value.grid->viewport(), value.at, Qt::RightButton); });
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].type, mtError);
  EXPECT_TRUE(answers.Texts()[0].contains(QStringLiteral("Actual.BTF"))) << answers.Texts()[0].toStdString();
  EXPECT_EQ(nk::TakeDispatchErrors(), 0);  // told where it happened, not by the program's last resort
  const Place start = At(Spot::Start);
  Run([&] { nktest::UserClick(start.grid->viewport(), start.at); });
  EXPECT_EQ(Selection(), SelectionOf(Spot::Start));
}

// The keys act on the name or title just clicked, not on the cell selected before it: "-" and "+"
// close and open the clicked branch; Enter opens no register from a name or a title.
TEST_F(BudViewMouseTest, KeysActOnTheClickedNameOrTitle) {
  Open(duYearly);
  Reset();
  TGridEs* g = frame->BudGrid;
  const Place branch = At(Spot::BranchName);
  Run([&] {
    nktest::UserClick(g->viewport(), branch.at);
    nktest::UserKey(g, Qt::Key_Minus);
  });
  EXPECT_FALSE(BranchOpen());
  Run([&] { nktest::UserKey(g, Qt::Key_Plus); });
  EXPECT_TRUE(BranchOpen());
  Run([&] { nktest::UserKey(g, Qt::Key_Return); });
  const Place title = At(Spot::PeriodTitle);
  Run([&] {
    nktest::UserClick(g->viewport(), title.at);
    nktest::UserKey(g, Qt::Key_Return);
    nktest::UserKey(g, Qt::Key_Space);
  });
  EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
}

// While the press on the tree mark lasts, the mark is drawn pushed in.
TEST_F(BudViewMouseTest, APressOnTheTreeMarkDrawsItPushedIn) {
  Open(duYearly);
  const Place mark = At(Spot::BranchMark);
  const int x = NameX("7F000001", -10);
  const QRect box(x - 7, Cell(frame->BudGrid, 0, mark.row).y() - 7, 14, 14);
  const auto look = [&] { return frame->BudGrid->viewport()->grab().toImage().copy(box); };
  const QImage up = look();
  Run([&] { nktest::UserPress(mark.grid->viewport(), mark.at); });
  const QImage down = look();
  Shot("mark_pressed");
  Run([&] { nktest::UserRelease(mark.grid->viewport(), At(Spot::BranchName).at); });
  EXPECT_NE(up, down);
  EXPECT_EQ(look(), up) << "released over the name: drawn as before, still open";
  EXPECT_TRUE(BranchOpen());
}

// A right press opens the mode menu over a period or summary title only; the right click
// selects the title cell it lands on as a left click does.
TEST_F(BudViewMouseTest, TheModeMenuOpensOverPeriodAndSummaryTitlesOnly) {
  BudActMode = 4;
  Open(duYearly);
  struct Case {
    const char* name;
    Spot spot;
    bool menu;
    Spot selected;
  };
  const Case cases[] = {
      {"a period title", Spot::PeriodTitle, true, Spot::PeriodTitle},
      {"a summary title", Spot::SumTitle, true, Spot::SumTitle},
      {"the name column's title", Spot::NameTitle, false, Spot::NameTitle},
      {"a value cell", Spot::Value, false, Spot::Value},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const Place p = At(c.spot);
    QWidget* opened = nullptr;
    Run([&] {
      nktest::UserPress(p.grid->viewport(), p.at, Qt::RightButton);
      opened = QApplication::activePopupWidget();
      nktest::UserRelease(p.grid->viewport(), p.at, Qt::RightButton);
      while (QWidget* w = QApplication::activePopupWidget()) w->close();
    });
    EXPECT_EQ(opened == frame->BudActModePopMenu, c.menu);
    EXPECT_EQ(Selection(), SelectionOf(c.selected));
    if (c.menu) EXPECT_TRUE(frame->ModeItems[4]->isChecked()) << "the current mode is marked";
    // Six radio items: one exclusive group, so the menu draws radio marks, not check boxes.
    for (QAction* a : frame->ModeItems)
      if (c.menu) EXPECT_TRUE(a->actionGroup() != nullptr && a->actionGroup()->isExclusive()) << a->text().toStdString();
  }
  // The title panel above the grids has no menu.
  Run([&] {
    nktest::UserClick(frame->DatePaintBox, QPoint(40, 5), Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  });
}

// Under a window manager the menu that a right press opens takes the release: the period title
// is selected all the same, and Esc closes the menu with the title still selected.
TEST_F(BudViewMouseTest, ARightClickOnATitleSelectsItOnTheXServer) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("BudViewMouseTest.ARightClickOnATitleSelectsItOnTheXServer"));
    return;
  }
  Open(duYearly);
  Reset();
  frame->window()->activateWindow();
  // Active as the server has it: the window manager's focus, coming later, would close the menu.
  ASSERT_TRUE(nktest::WaitForActiveOnServer(frame->window())) << "the window did not become active on the X server";
  const Place p = At(Spot::PeriodTitle);
  const QPoint at = p.grid->viewport()->mapToGlobal(p.at);
  nktest::XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y())});
  nktest::XDoTool({"click", "3"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == frame->BudActModePopMenu; }, nktest::kWindowWaitMs));
  EXPECT_EQ(Selection(), SelectionOf(Spot::PeriodTitle));
  nktest::XDoTool({"key", "Escape"});
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, nktest::kWindowWaitMs));
  EXPECT_EQ(Selection(), SelectionOf(Spot::PeriodTitle));
}

// The hover follows the pointer over whole value cells below the titles; it stays while a cell of
// the period grid is pressed, over a partly shown cell, over the titles and while the program is
// not in front, and goes over the names.
TEST_F(BudViewMouseTest, TheHoverFollowsOnlyOverWholeValueCells) {
  Open(duYearly);
  // A height that cuts the last shown row in half.
  TGridEs* g = frame->BudGrid;
  frame->resize(1100, 300);
  Run([] {});
  int cut = -1;
  for (int r = g->TopRow(); r < g->RowCount(); ++r) {
    const TRect rect = g->CellRect(g->LeftCol(), r);
    if (rect.Bottom > g->ClientHeight()) {
      if (rect.Top < g->ClientHeight() - 4) cut = r;
      break;
    }
  }
  if (cut < 0) {
    frame->resize(1100, 300 + RowHeight / 2);
    Run([] {});
    for (int r = g->TopRow(); r < g->RowCount(); ++r)
      if (g->CellRect(g->LeftCol(), r).Bottom > g->ClientHeight()) {
        cut = r;
        break;
      }
  }
  ASSERT_GT(cut, 0);
  // Another program in front: none of this program's windows is the active one.
  const auto setInactive = [this](bool inactive) { QApplication::setActiveWindow(inactive ? nullptr : frame); };
  const int left = g->LeftCol();
  const int pay = RowOf("6A000001");
  const QPoint a = Cell(g, left, pay);
  const QPoint b = Cell(g, left + 1, pay);
  const QRect cutRect = g->CellRect(left, cut).ToQRect();
  struct Case {
    const char* name;
    std::function<void()> act;  // from the hover on cell A
    bool onB;                   // the hover is on cell B (else on A, or on none when `gone`)
    bool gone;
  };
  const Case cases[] = {
      {"it follows over a whole value cell", [&] { nktest::UserMove(g->viewport(), b); }, true, false},
      {"it stays while a period cell is pressed",
       [&] {
         nktest::UserPress(g->viewport(), a);
         nktest::UserMove(g->viewport(), b);
         nktest::UserRelease(g->viewport(), b);
       },
       false, false},
      {"it stays over a partly shown cell",
       [&] { nktest::UserMove(g->viewport(), QPoint(cutRect.center().x(), cutRect.top() + 2)); }, false, false},
      {"it stays over the title row", [&] { nktest::UserMove(g->viewport(), Cell(g, left + 1, 0)); }, false, false},
      {"it stays while the program is not in front",
       [&] {
         setInactive(true);
         nktest::UserMove(g->viewport(), b);
         setInactive(false);
       },
       false, false},
      {"it goes over the names", [&] { nktest::UserMove(g->viewport(), Cell(g, 0, pay)); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run([&] { nktest::UserMove(g->viewport(), a); });
    ASSERT_TRUE(frame->CurCell.IsEqual(g, left, pay));
    Run(c.act);
    if (c.gone) EXPECT_EQ(frame->CurCell.Grid(), nullptr);
    else EXPECT_TRUE(frame->CurCell.IsEqual(g, c.onB ? left + 1 : left, pay));
  }
  Shot("hover_cut");
}

}  // namespace
