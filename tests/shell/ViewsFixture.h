#pragma once
// A main window over a data set with the guide's wallet and a securities account holding one
// stock, and the views a user meets on it: helpers bring the window into each view with the
// mouse and keys, open a menu and read what its opening decided, choose items through the menu
// bar, and close the windows that a command opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <map>
#include <memory>
#include <vector>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/LineRecords.h"
#include "entry/Account.h"
#include "entry/AccountHoldings.h"
#include "entry/Search.h"
#include "invest/InvView.h"
#include "platform/DrawGrid.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormMenus.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "tests/shell/FileMenuFixture.h"
#include "viewers/BaseView.h"
#include "viewers/BudView.h"

namespace nktest {

// The views, in the order of the per-view rule strings of the tests.
enum View { kNone, kBase, kBud, kInfo, kInv, kSearchRegister, kCellRegister, kViews };
inline const char* const kViewNames[kViews] = {"no data set", "money viewer", "budget viewer", "today's status",
                                               "investment analysis", "register from the search",
                                               "register from a cell"};

class ViewsTest : public FileMenuTest {
 protected:
  void SetUp() override {
    FileMenuTest::SetUp();
    // The digit size the start-up measures once; the analysis sizes its columns by it.
    savedDigit_ = {CharWidth10, CharHeight10};
    GetDigitSize(10, CharWidth10, CharHeight10);
    StubOutside();
  }
  // No browser and no update server: the Help items' calls are counted.
  void StubOutside() {
    nk::HelpServices().OpenUrl = [this](const QUrl& url) {
      opened << url;
      return true;
    };
    nk::MainFormServices().ExecuteVerUpdateMenu = [this](QString&) {
      ++updateChecks;
      return 0;
    };
  }
  // Ends the window of the views before a data set is opened in a new one.
  void CloseWindow() {
    form.reset();
    MainForm = nullptr;
    nk::LifecycleLinks().MainWindow = nullptr;
    nk::LifecycleLinks().FormShow = nullptr;
    // The calls the window filled reached its own frames: the next window fills them anew.
    nk::ResetMainFormCalls();
    StubOutside();
  }
  void TearDown() override {
    closer_.reset();
    CharWidth10 = savedDigit_.first;
    CharHeight10 = savedDigit_.second;
    nk::ResetHelpCalls();
    FileMenuTest::TearDown();
  }

  // The account wizard through the Edit menu's new account: the securities account "ネット証券"
  // opened on 2026/01/01 with the given starting holdings (rows of the holdings grid).
  void AddSecuritiesAccount(const std::vector<QStringList>& holdings) {
    WhenShown<TAccountForm>([holdings](TAccountForm* f) {
      UserClick(f->KindButtons["13"], QPoint(8, 12));
      UserClick(f->NextBtn);
      f->NameEdit->setText(QStringLiteral("ネット証券"));
      UserClick(f->NextBtn);
      f->DateEdit->setText(QStringLiteral("2026/01/01"));
      UserClick(f->NextBtn);
      TFileGrid* g = f->InvFrame->Grid;
      if (g->RowCount() < static_cast<int>(holdings.size()) + 1) g->SetRowCount(static_cast<int>(holdings.size()) + 1);
      for (std::size_t r = 0; r < holdings.size(); ++r)
        for (int c = 0; c < holdings[r].size(); ++c) g->SetCells(c, static_cast<int>(r) + 1, holdings[r][c]);
      UserClick(f->NextBtn);
      UserClick(f->NextBtn);
    });
    form->AccAddMenuClick();
  }

  // The open data set let go without saving, and the file at `path` opened in a new window.
  void OpenAgainInNewWindow(const QString& path) {
    DataForm->DBConfigClose(DataFileName);
    DataForm->NKDataClear();
    DataFileName.clear();
    CloseWindow();
    MakeWindow();
    form->resize(1000, 640);
    OpenInWindow(path);
  }

  // Today's lunch, 850 yen from the wallet for food, written and shown with no row selected.
  void WriteTodaysLunch() {
    QString wallet, food;
    for (const QString& row : AccountList->Lines())
      if (GetTabField(row, 2) == QStringLiteral("財布")) wallet = row.mid(2, 8);
    for (const QString& row : CategoryList->Lines())
      if (food.isEmpty() && row.mid(2, 2) == QStringLiteral("7A")) food = row.mid(2, 8);
    ASSERT_FALSE(wallet.isEmpty());
    ASSERT_FALSE(food.isEmpty());
    TActData lunch;
    ActDataClear(lunch);
    lunch.JDate = nk::DateToText(nk::Today());
    lunch.AccNo = wallet;
    lunch.CatNo = food;
    lunch.AValue = Currency::FromInt(-850);
    lunch.ActType = QStringLiteral("0000000");
    QString actNo = QStringLiteral("000000000000");
    bool moved = false, renewed = false;
    DataForm->ActualWrite(actNo, lunch, moved, renewed);
    DataForm->ViewerMake(false);
    nk::MainFormServices().FrameReshow();
    form->BaseView->GridSelLeave();
  }

  // The data set: the guide's wallet, and a securities account holding 100 shares of a stock.
  // Its messages are answered OK; a test's own answers are set up after it.
  void OpenTwoAccountDataSet() {
    const QString file = DataSet(QStringLiteral("two.bts"));
    MakeWindow();
    form->resize(1000, 640);
    OpenInWindow(file);
    BrandList->Add(QStringLiteral("10001\tトヨタ自動車\t7203\t0\t") + BaseMTypeKey + QStringLiteral("\t1\t0\t0"));
    DataForm->BaseBrandWrite();
    ScopedMessageResponder quiet(mrOk);
    AddSecuritiesAccount({{"", "10001", "2025/12/01", "00", "100", "2500", "250000", "0"}});
    ASSERT_TRUE(ExistBrandAcc()) << quiet.Texts().join(" | ").toStdString();
    WriteTodaysLunch();
    ASSERT_EQ(DispUnit, duMonthly);
    ASSERT_TRUE(AccGraphList.isEmpty());
  }

  // Brings the window to view v from the money viewer, as a user does.
  void Enter(View v) {
    switch (v) {
      case kNone:
      case kBase: break;
      case kBud: EXPECT_TRUE(Choose("ViewerMenu", {"BudViewMenu"})); break;
      case kInfo: EXPECT_TRUE(Choose("ViewerMenu", {"InfoMenu"})); break;
      case kInv: EXPECT_TRUE(Choose("ViewerMenu", {"InveMenu"})); break;
      case kSearchRegister:
        WhenShown<TSearchForm>([](TSearchForm* f) {
          // The dates of this month, then the search, once the window is up.
          QPointer<TSearchForm> open(f);
          QTimer::singleShot(60, [open] {
            if (open) UserClick(open->CheckBox1, QPoint(8, open->CheckBox1->height() / 2));
          });
          QTimer::singleShot(160, [open] {
            if (open) UserClick(open->SearchBtn);
          });
          // A search that found nothing keeps its window: the test goes on without a register.
          QTimer::singleShot(3000, [open] {
            if (open && open->isVisible()) open->reject();
          });
        });
        EXPECT_TRUE(Choose("OptionMenu", {"SearchMenu"}));
        break;
      case kCellRegister: {
        // A period cell of the wallet's row: the first click selects it, the second opens it.
        TBaseViewFrame* view = form->BaseView;
        int row = -1;
        for (int r = 1; r < view->AccGrid->RowCount() && row < 0; ++r) {
          QString text;
          int index = -1;
          if (view->GetRowData(r, 0, text, index) && GetTabField(text, 2) == QStringLiteral("財布")) row = r;
        }
        ASSERT_GT(row, 0);
        const TRect cell = view->AccGrid->CellRect(view->AccGrid->LeftCol(), row);
        const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        UserClick(view->AccGrid->viewport(), at);
        QTest::qWait(20);
        UserClick(view->AccGrid->viewport(), at);
        QTest::qWait(20);
        break;
      }
      case kViews: break;
    }
  }

  bool InView(View v) const {
    switch (v) {
      case kNone: return FrameType == ftNone;
      case kBase: return FrameType == ftViewer && ViewType == vtBase;
      case kBud: return FrameType == ftViewer && ViewType == vtBud;
      case kInfo: return FrameType == ftViewer && ViewType == vtInfo;
      case kInv: return FrameType == ftViewer && ViewType == vtInv;
      case kSearchRegister: return FrameType == ftActual && ViewType == vtBase && ActualListType == 1;
      case kCellRegister: return FrameType == ftActual && ViewType == vtBase && ActualListType == 0;
      case kViews: break;
    }
    return false;
  }

  // Back to the money viewer: the view's close button by Esc.
  void Leave() {
    for (int i = 0; i < 5 && !InView(kBase); ++i) {
      UserKey(form.get(), Qt::Key_Escape);
      QTest::qWait(20);
    }
  }

  QMenu* Top(const char* name) const { return form->findChild<QMenu*>(QLatin1String(name)); }

  // Opens the top menu with a click on its title and reads what its opening decided: each shown
  // item as '1' or '0', descending into enabled submenus.
  std::map<QString, QChar> Read(QMenu* top) {
    std::map<QString, QChar> seen;
    QMenuBar* bar = form->menuBar();
    UserClick(bar, bar->actionGeometry(top->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitFor([top] { return top->isVisible(); }, 2000)) << top->objectName().toStdString();
    const auto walk = [&seen](QMenu* menu, auto& self) -> void {
      for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (!a->objectName().isEmpty()) seen[a->objectName()] = a->isEnabled() ? QChar(u'1') : QChar(u'0');
        if (a->menu() != nullptr && a->isEnabled()) self(a->menu(), self);
      }
    };
    walk(top, walk);
    // With NK_SHOT_DIR set, the opened menu's picture goes there for a look.
    if (qEnvironmentVariableIsSet("NK_SHOT_DIR"))
      top->grab().save(QStringLiteral("%1/menu_%2_%3%4.png")
                           .arg(qEnvironmentVariable("NK_SHOT_DIR"), top->objectName())
                           .arg(int(FrameType))
                           .arg(int(ViewType)));
    top->hide();
    return seen;
  }

  // Clicks through the menu bar to the item at the end of path, as the user does; false (and
  // nothing chosen) when an item on the way is not shown or not enabled when its menu opens.
  bool Choose(const char* top, const QStringList& path) {
    QMenu* menu = Top(top);
    EXPECT_NE(menu, nullptr) << top;
    if (menu == nullptr) return false;
    QMenuBar* bar = form->menuBar();
    UserClick(bar, bar->actionGeometry(menu->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << top;
    bool chosen = true;
    for (const QString& name : path) {
      QAction* item = nullptr;
      for (QAction* a : menu->actions())
        if (a->objectName() == name) item = a;
      if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
        chosen = false;
        break;
      }
      const QRect at = menu->actionGeometry(item);
      UserMove(menu, at.center());
      UserClick(menu, at.center());
      if (item->menu() != nullptr) {
        menu = item->menu();
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << name.toStdString();
      }
    }
    QTest::qWait(10);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    return chosen;
  }

  // While it lives, any modal window that opens is closed: Esc first, its close if Esc did not.
  void CloseWindowsAsTheyOpen() {
    closer_ = std::make_unique<QTimer>();
    closer_->setInterval(40);
    QObject::connect(closer_.get(), &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        escaped_ = nullptr;
        // A window of its own (a diary, the calculator) is closed too.
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && w != form.get() && qobject_cast<QMenu*>(w) == nullptr && w->isWindow() &&
              !(w->windowFlags() & Qt::ToolTip) && w->windowType() != Qt::Popup) {
            opened_ << w->metaObject()->className();
            w->close();
          }
        return;
      }
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
      }
      opened_ << modal->metaObject()->className();
      if (escaped_ != modal) {
        escaped_ = modal;
        UserKey(modal, Qt::Key_Escape);
      } else {
        modal->close();
      }
    });
    closer_->start();
  }

  // The path through the menus to the item.
  static QStringList PathTo(QMenu* top, const QString& item) {
    QStringList path;
    const auto find = [&](QMenu* menu, auto& self) -> bool {
      for (QAction* a : menu->actions()) {
        if (a->objectName() == item) {
          path.prepend(item);
          return true;
        }
        if (a->menu() != nullptr && self(a->menu(), self)) {
          path.prepend(a->objectName());
          return true;
        }
      }
      return false;
    };
    find(top, find);
    return path;
  }

  QList<QUrl> opened;
  int updateChecks = 0;
  std::unique_ptr<QTimer> closer_;
  std::pair<int, int> savedDigit_;
  QPointer<QWidget> escaped_;
  QStringList opened_;
};

}  // namespace nktest
