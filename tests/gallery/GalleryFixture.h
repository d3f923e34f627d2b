#pragma once
// The gallery's fixture: the household's data set in the main window, the pictures' folder and
// font size of the run, the catcher of the windows that open, and the walks that take the views,
// their pop-ups and the windows of their menus.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "entry/Actual.h"
#include "platform/Fonts.h"
#include "shell/Calc.h"
#include "store/PassWordForm.h"
#include "tests/gallery/Shots.h"
#include "tests/tour/HouseholdFixture.h"
#include "viewers/InfoView.h"
#include "viewers/InfoViewRules.h"
#include "viewers/PieHoverLabel.h"
#include "viewers/ViewPop.h"

namespace nktest {

inline const char* const kTopMenus[] = {"FileMenu", "EditMenu", "ViewerMenu", "ReportMenu0", "BudgetMenu",
                                        "MTypeMenu", "TradeMenu", "DiaryMenu", "OptionMenu", "HelpMenu"};

// Items the walk does not choose: they end the program or the data set, open another data set,
// change what the views show (their pictures are taken on purpose), or change lines of the data.
inline bool NotChosen(const QString& item) {
  static const QStringList kept = {"CloseMenu", "DBCloseMenu", "ReopenMenu", "UndoMenu", "CutMenu", "CopyMenu",
                                   "PasteMenu", "TodayCopyMenu", "AccDelMenu", "CatDelMenu", "BaseViewMenu",
                                   "BudViewMenu", "InfoMenu", "InveMenu", "BudgetViewMenu", "AccGraphDispMenu",
                                   "ColWidthResetMenu"};
  static const QStringList prefixes = {"DataFileMenu", "Line", "AllLine", "Check", "AccPos", "CatPos", "AccLevel",
                                       "CatLevel"};
  if (kept.contains(item)) return true;
  for (const QString& p : prefixes)
    if (item.startsWith(p)) return true;
  return false;
}

using nkgallery::GalleryFolder;
using nkgallery::GalleryFont;

class Gallery : public HouseholdTest {
 protected:
  void SetUp() override {
    HouseholdTest::SetUp();
    nk::InstallFontSubstitutions();  // as the program does at its start
    hostUser_ = qgetenv("NK_USER_PATH");
    shots_ = std::make_unique<nkgallery::Shots>(GalleryFolder() + QStringLiteral("/font%1").arg(GalleryFont()));
  }
  void TearDown() override {
    catcher_.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != form.get() && w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) w->close();
    QApplication::processEvents();
    nk::ResetCalcState();
    delete ViewPopForm;
    ViewPopForm = nullptr;
    qputenv("NK_NO_MODAL", "1");
    qputenv("NK_USER_PATH", hostUser_);
    qunsetenv("NK_ROOT_PATH");
    nk::SetPassWordFormResponder({});
    HouseholdTest::TearDown();
  }

  // The window at a size a user's screen gives it, the font size item of the run chosen.
  void Prepare() {
    GraphColors = nk::DefaultGraphColors();  // the series colours the program's start-up sets
    form->resize(1280, 900);
    QApplication::processEvents();
    if (FrameType != ftNone && GalleryFont() != FontSize) Choose("ViewerMenu", {"FontMenu", QStringLiteral("Font%1Menu").arg(GalleryFont())});
    catcher_ = std::make_unique<nkgallery::WindowCatcher>(*shots_, form.get(), form->menuBar());
    // The cell pop-up list the program makes at its start, over the main window.
    if (ViewPopForm == nullptr) ViewPopForm = new TViewPopForm(form.get());
    // The libraries come from the program folder of the build and find the data set's work
    // folder where this window keeps it.
    qputenv("NK_USER_PATH", UserPath.toLocal8Bit());
    qputenv("NK_ROOT_PATH", QByteArrayLiteral(NK_PROGRAM_DIR));
    // The windows show as in the program (the catcher closes them); message boxes stay answered.
    qunsetenv("NK_NO_MODAL");
  }

  void Take(const QString& name) { shots_->Take(form.get(), name); }

  // Waits until the catcher has nothing left open.
  void Settle() {
    (void)QTest::qWaitFor(
        [] {
          return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
        },
        5000);
    QTest::qWait(100);
  }

  // Every enabled item of every menu chosen once in view v; each window it opens taken.
  void WalkMenus(View v, const QString& prefix) {
    ScopedMessageResponder answers(mrCancel);
    for (const char* top : kTopMenus) {
      if (v != kNone) {
        // The menu's own picture, opened with the mouse.
        QMenu* menu = Top(top);
        QMenuBar* bar = form->menuBar();
        UserClick(bar, bar->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) continue;
        shots_->Take(menu, prefix + QStringLiteral("_menu_") + QLatin1String(top));
        menu->hide();
      }
      const std::map<QString, QChar> items = Read(Top(top));
      for (const auto& [item, state] : items) {
        if (state != u'1' || NotChosen(item)) continue;
        QAction* action = form->MenuItem(item.toLatin1().constData());
        if (action == nullptr || action->menu() != nullptr || action->isCheckable()) continue;
        if (!InView(v)) {
          Leave();
          Enter(v);
          if (!InView(v)) return;
        }
        catcher_->SetPrefix(prefix + u'_' + item);
        const qsizetype before = catcher_->Taken().size();
        std::fprintf(stderr, "gallery: %s %s\n", qPrintable(prefix), qPrintable(item));
        Choose(top, PathTo(Top(top), item));
        Settle();
        Note(QStringLiteral("walk.txt"), QStringLiteral("%1\t%2\t%3").arg(prefix, item, catcher_->Taken().mid(before).join(u' ')));
      }
    }
    catcher_->SetPrefix(QString());
    for (const QString& t : answers.Texts()) Note(QStringLiteral("messages.txt"), prefix + QStringLiteral(": ") + t);
  }

  void Note(const QString& file, const QString& line) {
    QFile f(shots_->Folder() + u'/' + file);
    if (f.open(QIODevice::Append | QIODevice::Text)) QTextStream(&f) << line << '\n';
  }

  // The grid row of the money viewer whose name is `name`, or -1.
  int BaseRow(TDrawGrid* grid, int side, const QString& name) {
    for (int r = 1; r < grid->RowCount(); ++r) {
      QString text;
      int index = -1;
      if (form->BaseView->GetRowData(r, side, text, index) && GetTabField(text, 2) == name) return r;
    }
    return -1;
  }

  // A right click on a cell: its context menu, taken by the catcher.
  void RightClick(TDrawGrid* grid, int col, int row, const QString& name) {
    catcher_->SetPrefix(name);
    const TRect cell = grid->CellRect(col, row);
    const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    UserClick(grid->viewport(), at, Qt::RightButton);
    Settle();
    catcher_->SetPrefix(QString());
  }

  // The money viewer with its groups open, with a closed one, and its pop-ups.
  void TakeMoneyViewer(const QString& name) {
    TBaseViewFrame* view = form->BaseView;
    Take(name + QStringLiteral("_money_viewer"));
    // The first group line of the categories closed by its mark, then opened again.
    for (int r = 1; r < view->CatGrid->RowCount(); ++r) {
      QString text;
      int index = -1;
      if (!view->GetRowData(r, 1, text, index) || text.isEmpty() || text[0] != u'-' || text.mid(1, 1) == u'0') continue;
      const TRect cell = view->CatGrid->CellRect(0, r);
      const QPoint mark(cell.Left + LevelIndent(text[1], CharWidth, 0) - CharWidth / 2, (cell.Top + cell.Bottom) / 2);
      UserClick(view->CatGrid->viewport(), mark);
      QTest::qWait(50);
      Take(name + QStringLiteral("_money_viewer_closed_group"));
      UserClick(view->CatGrid->viewport(), mark);
      QTest::qWait(50);
      break;
    }
    const int wallet = BaseRow(view->AccGrid, 0, QStringLiteral("財布"));
    if (wallet > 0) {
      const int col = view->AccGrid->LeftCol();
      const TRect cell = view->AccGrid->CellRect(col, wallet);
      UserClick(view->AccGrid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
      QTest::qWait(50);
      Take(name + QStringLiteral("_money_viewer_selected_cell"));
      RightClick(view->AccGrid, col, wallet, name + QStringLiteral("_money_viewer_cell"));
      RightClick(view->AccGrid, 0, wallet, name + QStringLiteral("_money_viewer_name"));
    }
  }

  void TakeBudgetViewer(const QString& name) {
    Enter(kBud);
    if (!InView(kBud)) return;
    TBudViewFrame* bud = form->BudView;
    Take(name + QStringLiteral("_budget_viewer"));
    // A branch closed by its mark.
    for (int r = 1; r < bud->BudGrid->RowCount(); ++r) {
      const QString line = bud->GetRowData(r);
      if (line.size() < 2 || line[0] != u'-' || line[1] == u'0') continue;
      const TRect cell = bud->BudGrid->CellRect(0, r);
      const QPoint mark(cell.Left + LevelIndent(line[1], CharWidth, 0) - CharWidth / 2, (cell.Top + cell.Bottom) / 2);
      UserClick(bud->BudGrid->viewport(), mark);
      QTest::qWait(50);
      Take(name + QStringLiteral("_budget_viewer_closed_group"));
      UserClick(bud->BudGrid->viewport(), mark);
      QTest::qWait(50);
      break;
    }
    // A line with a budget (its name as the household's or the generated set's): its budget and
    // actual cells' pop-ups, then their lines in the budget register and the register.
    QStringList food;
    for (const QString& row : CategoryList->Lines())
      if (GetTabField(row, 2) == QStringLiteral("食費") || GetTabField(row, 2) == QStringLiteral("食料品")) food << row.mid(2, 8);
    for (int r = 1; r < bud->BudGrid->RowCount(); ++r) {
      if (!food.contains(bud->GetRowData(r).mid(2, 8))) continue;
      // The budget and the actual cell of the first period in sight.
      const int first = bud->BudGrid->LeftCol();
      for (int col = first; col < bud->BudGrid->ColCount() && col < first + 2; ++col) {
        const TRect cell = bud->BudGrid->CellRect(col, r);
        if (cell.Right <= cell.Left) continue;
        const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        UserClick(bud->BudGrid->viewport(), at);
        QTest::qWait(30);
        RightClick(bud->BudGrid, col, r, name + (col == first ? QStringLiteral("_budget_viewer_budget_cell") : QStringLiteral("_budget_viewer_actual_cell")));
        UserClick(bud->BudGrid->viewport(), at);
        QTest::qWait(30);
        catcher_->Pause(true);
        if (FrameType != ftActual) UserKey(bud->BudGrid, Qt::Key_Return);
        (void)QTest::qWaitFor([] { return FrameType == ftActual && QApplication::activeModalWidget() == nullptr; }, 4000);
        catcher_->Pause(false);
        if (FrameType == ftActual) {
          Take(name + (BudgetMode == amBudget ? QStringLiteral("_budget_register") : QStringLiteral("_register_from_budget_viewer")));
          Leave();
          Enter(kBud);
          if (!InView(kBud)) return;
        }
      }
      break;
    }
    Leave();
  }

  void TakeStatus(const QString& name) {
    Enter(kInfo);
    if (!InView(kInfo)) return;
    auto* info = form->findChild<TInfoViewFrame*>();
    Take(name + QStringLiteral("_status"));
    if (info != nullptr) {
      TPaintBoxEs* box = info->GraphPaintBox;
      const QPoint centre(nk::kPieCenterX, box->height() / 2);
      UserMove(box, centre + QPoint(30, -30));
      QTest::qWait(50);
      Take(name + QStringLiteral("_status_highlighted_slice"));
      // The hover label stands in a window of its own over the view, not in the view's picture.
      if (info->HoverLabel->isVisible()) shots_->Take(info->HoverLabel, name + QStringLiteral("_status_hover_label"));
      UserMove(box, centre + QPoint(-30, 30));
      QTest::qWait(50);
      Take(name + QStringLiteral("_status_highlighted_slice_2"));
    }
    Leave();
  }

  void TakeRegisters(const QString& name, const QString& account) {
    // The account's register from a cell of the money viewer.
    TBaseViewFrame* view = form->BaseView;
    const int row = BaseRow(view->AccGrid, 0, account);
    if (row > 0) {
      const TRect cell = view->AccGrid->CellRect(view->AccGrid->LeftCol(), row);
      const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
      UserClick(view->AccGrid->viewport(), at);
      QTest::qWait(20);
      UserClick(view->AccGrid->viewport(), at);
      QTest::qWait(100);
      if (FrameType == ftActual) {
        Take(name + QStringLiteral("_register"));
        if (auto* reg = form->findChild<TActualFrame*>()) {
          const int last = reg->Grid->RowCount() - 1;
          RightClick(reg->Grid, 1, std::max(1, last - 1), name + QStringLiteral("_register_line"));
        }
      }
      Leave();
    }
    // The search window is filled by the walk itself: the catcher leaves it alone.
    catcher_->Pause(true);
    Enter(kSearchRegister);
    (void)QTest::qWaitFor([this] { return InView(kSearchRegister) && QApplication::activeModalWidget() == nullptr; }, 5000);
    catcher_->Pause(false);
    if (InView(kSearchRegister)) {
      Take(name + QStringLiteral("_search_register"));
      if (auto* reg = form->findChild<TActualFrame*>()) {
        RightClick(reg->Grid, 1, std::max(1, reg->Grid->RowCount() - 2), name + QStringLiteral("_search_register_line"));
        // The button cell of each line from the last up (a loan line's button opens its
        // window with the loan's data), until a window opened.
        catcher_->SetPrefix(name + QStringLiteral("_search_register_button"));
        const qsizetype before = catcher_->Taken().size();
        for (int r = reg->Grid->RowCount() - 1; r > 1 && catcher_->Taken().size() == before && InView(kSearchRegister); --r) {
          const TRect cell = reg->Grid->CellRect(6, r);
          if (cell.Right <= cell.Left) continue;
          // The first click makes the line current, the second presses its button.
          for (int click = 0; click < 2 && catcher_->Taken().size() == before; ++click) {
            const TRect now = reg->Grid->CellRect(6, r);
            UserClick(reg->Grid->viewport(), QPoint((now.Left + now.Right) / 2, (now.Top + now.Bottom) / 2));
            Settle();
          }
        }
        catcher_->SetPrefix(QString());
      }
    }
    Leave();
  }

  QByteArray hostUser_;
  std::unique_ptr<nkgallery::Shots> shots_;
  std::unique_ptr<nkgallery::WindowCatcher> catcher_;
};

}  // namespace nktest
