// The account commands of the main window: which rows enable change and delete, where a new
// account goes after the selected row, a new account made from the Edit menu of an open data set
// through the wizard, shown in the money viewer's list afterwards, and the wizard opened from the
// trade dialog's account pick list.
#include <QRadioButton>

#include "controls/LPopList.h"
#include "controls/TStringListEs.h"
#include "entry/Account.h"
#include "invest/Trading.h"
#include "shell/MainFormAccount.h"
#include "shell/MainFormEditMenu.h"
#include "store/Funcs.h"
#include "tests/data/CatalogueFixture.h"
#include "tests/common/UserInput.h"
#include "tests/shell/FileMenuFixture.h"

namespace nktest {
namespace {

TEST(MainFormAccountRulesTest, SelectedRowEnablesChangeAndDelete) {
  FillCatalogue();
  struct Case {
    const char* code;
    bool change;
    bool remove;
    bool brandRow = false;
    bool move = false;
  };
  const Case cases[] = {
      {"1A000001", true, true},               // deposit
      {"1A000009", true, false},              // the only cash account
      {"1F000001", true, false},              // a folder with sub rows
      {"1I000001", true, false},              // a clean-up row with sub rows ("+")
      {"1A400003", false, false},             // an investment account's deposit row
      {"1A500004", true, true, true, true},   // a brand row under its account: may move
      {"1A500005", true, true, true, true},   // a sell position's row
      {"1A500006", true, true, true, false},  // a brand row under a clean-up row
      {"1A000003", true, true},               // investment account
      {"2A000008", true, true},               // loan
      {"2A000007", true, true},               // card
      {"4A100001", false, false},             // calculation account
      {"1H900000", false, false},             // section heading
  };
  for (const Case& c : cases) {
    const nk::AccountItemState s = nk::AccountItemsFor(AccountList->DataOfKey(c.code), *AccountList);
    EXPECT_EQ(s.change, c.change) << c.code;
    EXPECT_EQ(s.remove, c.remove) << c.code;
    EXPECT_EQ(s.brandRow, c.brandRow) << c.code;
    EXPECT_EQ(s.move, c.move) << c.code;
  }
  EXPECT_FALSE(nk::AccountItemsFor(QString(), *AccountList).change);
  // With a second cash account either may go.
  AccountList->Insert(14, ".21A000011\t財布\t\t11\tJP\t2021/01/01\t0");
  EXPECT_TRUE(nk::AccountItemsFor(AccountList->DataOfKey("1A000009"), *AccountList).remove);
}

TEST(MainFormAccountRulesTest, NewAccountGoesAfterTheSelectedSubtree) {
  FillCatalogue();
  int index = 0;
  QString row;
  nk::NewAccountPlace(AccountList->DataOfKey("1A000003"), *AccountList, index, row);
  EXPECT_EQ(index, AccountList->IndexOfKey("1I000001"));
  EXPECT_EQ(row, AccountList->DataOfKey("1A000003"));
  // A placeholder row: before it.
  nk::NewAccountPlace(AccountList->DataOfKey("4N900000"), *AccountList, index, row);
  EXPECT_EQ(index, -1);  // calculation rows belong to the calculation dialog
  AccountList->Insert(15, ".22N000000\t新しい負債アカウントを作る．．．\t\t2N");
  nk::NewAccountPlace(AccountList->DataOfKey("2N000000"), *AccountList, index, row);
  EXPECT_EQ(index, 15);
  nk::NewAccountPlace(AccountList->DataOfKey("1H900000"), *AccountList, index, row);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(row, "");
}

class MainFormAccountTest : public FileMenuTest {
 protected:
  void ClickEditItem(QMenu* sub, QAction* item) {
    form->EditMenu->popup(QPoint(10, 10));
    QApplication::processEvents();
    sub->popup(QPoint(200, 40));
    QApplication::processEvents();
    const QRect at = sub->actionGeometry(item);
    ASSERT_TRUE(at.isValid());
    QTest::mouseClick(sub, Qt::LeftButton, {}, at.center());
    QApplication::processEvents();
    form->EditMenu->hide();
  }
};

TEST_F(MainFormAccountTest, NewAccountFromTheEditMenu) {
  const QString file = DataSet(QStringLiteral("acc.bts"));
  MakeWindow();
  OpenInWindow(file);
  form->EditMenuClick();
  ASSERT_TRUE(form->EditItems->AccAdd1Menu->isEnabled());
  EXPECT_FALSE(form->EditItems->AccRepMenu->isEnabled());  // nothing selected
  const int before = AccountList->Count();
  WhenShown<TAccountForm>([](TAccountForm* f) {
    QTest::mouseClick(f->NextBtn, Qt::LeftButton);
    f->NameEdit->setText(QStringLiteral("普通預金"));
    QTest::mouseClick(f->NextBtn, Qt::LeftButton);
    f->CarryEdit->setText(QStringLiteral("5,000"));
    QTest::mouseClick(f->NextBtn, Qt::LeftButton);
    QTest::mouseClick(f->NextBtn, Qt::LeftButton);
  });
  ScopedMessageResponder quiet;
  ClickEditItem(form->EditItems->AccAddMenu, form->EditItems->AccAdd1Menu);
  ASSERT_EQ(AccountList->Count(), before + 1);
  bool found = false;
  for (const QString& r : AccountList->Lines()) found = found || GetTabField(r, 2) == u"普通預金";
  EXPECT_TRUE(found);
  EXPECT_TRUE(DataChanged);
}

// The trade dialog's "新しいアカウントを作る．．．" line opens the account wizard with only the
// investment account kind offered and chosen.
TEST_F(MainFormAccountTest, TheTradeDialogsNewAccountLineOpensTheWizard) {
  const QString file = DataSet(QStringLiteral("trade.bts"));
  MakeWindow();
  OpenInWindow(file);
  ScopedMessageResponder quiet;
  bool wizard = false;
  QStringList enabledKinds;
  bool investChosen = false;
  WhenShown<TTradingForm>([&](TTradingForm* t) {
    WhenShown<TAccountForm>([&](TAccountForm* a) {
      wizard = true;
      for (const auto& [code, button] : a->KindButtons)
        if (button->isEnabled()) enabledKinds << code;
      investChosen = a->KindButtons.count(QStringLiteral("13")) && a->KindButtons.at(QStringLiteral("13"))->isChecked();
      QTest::mouseClick(a->CancelBtn, Qt::LeftButton);
    });
    t->AccEdit->setFocus();
    QTest::keyClick(t->AccEdit, Qt::Key_Down);
    TLPopListForm* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<TLPopListForm*>(w); l && l->isVisible()) list = l;
    if (list != nullptr) {
      int row = -1;
      for (int r = 0; r < list->RowCount(); ++r)
        if (GetTabField(list->BaseList->at(list->IndexList[static_cast<size_t>(r)]), 2) == u"新しいアカウントを作る．．．")
          row = r;
      for (int guard = 0; list->CurrentRow < row && guard < 200; ++guard) UserKey(list, Qt::Key_Down);
      UserKey(list, Qt::Key_Return);
      QApplication::processEvents();
    }
    QTest::mouseClick(t->CancelBtn, Qt::LeftButton);
  });
  TTradeData d;
  d.RDate = QStringLiteral("2024/05/10");
  d.TRType = ttBuy;
  EXPECT_EQ(ExecuteTrading(QStringLiteral("000000000000"), d), mrCancel);
  EXPECT_TRUE(wizard) << "the account wizard opened";
  EXPECT_EQ(enabledKinds, QStringList{QStringLiteral("13")});
  EXPECT_TRUE(investChosen);
}

}  // namespace
}  // namespace nktest
