// The master-data dialogs from the main window: the Option menu's group, memo and cash-flow items
// and the View menu's balance-graph item are enabled in the money viewer and open their dialogs
// when clicked; the calculation-account item opens the calculation dialog.
#include <QMenuBar>
#include <QTest>

#include <memory>

#include "entry/AccCalc.h"
#include "entry/AccGraphSet.h"
#include "entry/CashSet.h"
#include "entry/GroupSet.h"
#include "entry/NotesSet.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "tests/shell/MainWindowFixture.h"

namespace nktest {
namespace {

class MainFormMasterData : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    FillCatalogue();
    data_ = std::make_unique<TDataForm>();
    DataForm = data_.get();
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             data_->ActualTable, data_->BudgetTable, data_->NotesTable, data_->LoanTable, data_->ViewerTable})
      t->CreateTable();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    DataForm = nullptr;
    data_.reset();
  }
  // Opens top from the menu bar and clicks the item as the user does; the dialog that opens is
  // told apart by its object name and closed with Esc. Returns that name.
  QString OpenFromMenu(QMenu* top, const char* itemName) {
    // The closing steps run from timers that may outlive this call: they own what they write,
    // and stop once the call has returned (a later call's dialog is not theirs to close).
    auto shown = std::make_shared<QString>();
    auto over = std::make_shared<bool>(false);
    RunWindow([&] {
      QMenuBar* bar = form->menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
      ASSERT_TRUE(QTest::qWaitFor([top] { return top->isVisible(); }, 2000));
      QMenu* menu = top;
      QAction* item = form->MenuItem(itemName);
      if (item->parent() != top)
        for (QAction* a : top->actions())
          if (a->menu() != nullptr && a->menu()->actions().contains(item)) {
            QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(a).center());
            menu = a->menu();
            ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
          }
      EXPECT_TRUE(item->isEnabled()) << itemName;
      // Esc to every dialog in front, the first one's name noted.
      auto closer = std::make_shared<std::function<void(int)>>();
      *closer = [shown, over, closer](int left) {
        QWidget* w = QApplication::activeModalWidget();
        if (*over || w == nullptr || left == 0) return;
        if (shown->isEmpty()) *shown = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
        QTimer::singleShot(100, [closer, left] { (*closer)(left - 1); });
      };
      QTimer::singleShot(200, [closer] { (*closer)(3); });
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      for (int i = 0; i < 3 && QApplication::activePopupWidget() != nullptr; ++i) QApplication::activePopupWidget()->close();
    });
    *over = true;
    return *shown;
  }
  std::unique_ptr<TDataForm> data_;
};

TEST_F(MainFormMasterData, OptionAndViewItemsOpenTheirDialogsInTheMoneyViewer) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  ScopedMessageResponder answers;
  EXPECT_EQ(OpenFromMenu(f.OptionMenu, "GroupSetMenu"), "GroupSetForm");
  EXPECT_EQ(OpenFromMenu(f.OptionMenu, "NotesSetMenu"), "NotesSetForm");
  EXPECT_EQ(OpenFromMenu(f.OptionMenu, "CashSetMenu"), "CashSetForm");
  EXPECT_EQ(OpenFromMenu(f.EditMenu, "AccAdd3Menu"), "AccCalcForm");
  EXPECT_EQ(OpenFromMenu(f.EditMenu, "CatAdd3Menu"), "CatCalcForm");
  EXPECT_EQ(OpenFromMenu(f.EditMenu, "CatAdd1Menu"), "CategoryForm");
  EXPECT_EQ(OpenFromMenu(f.EditMenu, "CatAdd2Menu"), "CategoryForm");
  // The graph list opens the add dialog at once when there is no graph; Esc closes that first.
  EXPECT_EQ(OpenFromMenu(f.ViewerMenu, "AccGraphMenu"), "AccGraphForm");

  f.FrameTypeChange(ftViewer, vtBud);
  f.MasterDataMenuEnabling();
  EXPECT_FALSE(f.MenuItem("GroupSetMenu")->isEnabled());
  EXPECT_FALSE(f.MenuItem("AccGraphMenu")->isEnabled());
  EXPECT_TRUE(f.MenuItem("CashSetMenu")->isEnabled());
}

}  // namespace
}  // namespace nktest
