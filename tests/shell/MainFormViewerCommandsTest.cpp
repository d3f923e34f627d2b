// Commands of the main window that act on the view in front and its selection: the rate items
// open on the selected account's currency, a save gives the focus back to the selected grid, the
// calendar moves the investment analysis to the chosen date, and a changed account leaves no
// selection behind.
#include <gtest/gtest.h>

#include <QApplication>

#include "entry/Account.h"
#include "invest/InvView.h"
#include "invest/Rate.h"
#include "data/CatalogueAccess.h"
#include "store/CommonIni.h"
#include "store/FuncsDate.h"
#include "tests/shell/ViewsFixture.h"
#include "viewers/Calendar.h"

namespace nktest {
namespace {

class MainFormViewerCommands : public ViewsTest {
 protected:
  // The grid row of AccGrid showing the account named name.
  int AccountRow(const QString& name) const {
    TBaseViewFrame* view = form->BaseView;
    for (int r = 1; r < view->AccGrid->RowCount(); ++r) {
      QString text;
      int index = -1;
      if (view->GetRowData(r, 0, text, index) && GetTabField(text, 2) == name) return r;
    }
    return -1;
  }
  void ClickCell(TDrawGrid* grid, int col, int row) {
    const TRect c = grid->CellRect(col, row);
    UserClick(grid->viewport(), QPoint(col == 0 ? c.Right - 10 : (c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2));
    QTest::qWait(20);
  }
};

TEST_F(MainFormViewerCommands, RateItemOpensOnTheSelectedAccountsCurrency) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  MTypeList->Add(QStringLiteral("US\t米ドル\t$\t2"));
  MTypeList->Add(QStringLiteral("EU\tユーロ\t€\t2"));
  // The wallet keeps euros.
  for (int i = 0; i < AccountList->Count(); ++i)
    if (GetTabField(AccountList->Strings(i), 2) == QStringLiteral("財布"))
      AccountList->Put(i, SetTabField(AccountList->Strings(i), 5, QStringLiteral("EU")));
  QString firstForeign;
  for (int i = 0; i < MTypeList->Count() && firstForeign.isEmpty(); ++i)
    if (!IsBaseMType(MTypeList->Strings(i).left(2))) firstForeign = MTypeList->Strings(i).left(2);
  ASSERT_NE(firstForeign, QStringLiteral("EU"));
  struct Case {
    const char* what;
    bool selectWallet;
    QString key;
  };
  const Case cases[] = {{"nothing selected: the first foreign currency", false, firstForeign},
                        {"the wallet's cell selected: its currency", true, QStringLiteral("EU")}};
  for (const Case& c : cases) {
    form->BaseView->GridSelLeave();
    if (c.selectWallet) {
      const int row = AccountRow(QStringLiteral("財布"));
      ASSERT_GT(row, 0);
      ClickCell(form->BaseView->AccGrid, form->BaseView->AccGrid->LeftCol(), row);
    }
    QString key;
    WhenShown<TRateForm>([&key](TRateForm* f) {
      key = f->S_Key;
      f->reject();
    });
    ASSERT_TRUE(Choose("MTypeMenu", {"MRateMenu"})) << c.what;
    EXPECT_EQ(key, c.key) << c.what;
  }
}

// The balance graph a data set keeps (its graphs, the one shown, whether the panel is shown and
// its height) is what the viewer shows once the lists of the data set are read.
TEST_F(MainFormViewerCommands, DataSetsBalanceGraphReachesTheViewer) {
  const QString path = DataSet(QStringLiteral("graph.bts"));
  MakeWindow();
  form->resize(1000, 640);
  OpenInWindow(path);
  QString wallet;
  for (const QString& row : AccountList->Lines())
    if (GetTabField(row, 2) == QStringLiteral("財布")) wallet = row.mid(2, 8);
  ASSERT_FALSE(wallet.isEmpty());
  const QString file = nk::WorkSettingsFile();
  const QString section = QStringLiteral("ACCGRAPH");
  ASSERT_TRUE(WriteIniList(file, section,
                           QStringList{QStringLiteral("現金の推移\t") + wallet, QStringLiteral("財布の推移\t") + wallet}, 0));
  IniWriteInteger(file, section, QStringLiteral("AccGraphIndex"), 1);
  IniWriteInteger(file, section, QStringLiteral("AccGraphMode"), 1);
  IniWriteInteger(file, section, QStringLiteral("AccGraphHeight"), 90);

  // As the main window does after opening a data set: the lists, then the viewer.
  DataForm->BaseAccGraphRead();
  nk::MainFormServices().BaseViewFrameInit();
  QApplication::processEvents();
  TBaseViewFrame* view = form->BaseView;
  EXPECT_EQ(view->AccGraphIndex, 1);
  EXPECT_TRUE(view->AccGraphMode);
  EXPECT_EQ(view->AccGraphHeight, 90);
  EXPECT_TRUE(view->AccGraphPanel->isVisible());
  EXPECT_EQ(view->AccGraphPanel->height(), 90);
  EXPECT_EQ(view->AccGraphCombo->MenuItems(),
            QStringList({QStringLiteral("現金の推移"), QStringLiteral("財布の推移"), QStringLiteral("推移グラフの設定．．．")}));
  EXPECT_EQ(view->AccGraphCombo->ItemIndex(), 1);

  // Switched off in the viewer, the next write of the list stores it so.
  view->AccGraphMode = false;
  ASSERT_TRUE(DataForm->BaseAccGraphWrite());
  EXPECT_EQ(IniReadInteger(file, section, QStringLiteral("AccGraphMode"), -1), 0);
}

TEST_F(MainFormViewerCommands, SaveGivesTheFocusBackToTheSelectedGrid) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  TBaseViewFrame* view = form->BaseView;
  const int row = AccountRow(QStringLiteral("財布"));
  ASSERT_GT(row, 0);
  ClickCell(view->AccGrid, view->AccGrid->LeftCol(), row);
  ASSERT_EQ(view->SelectCell.Grid, view->AccGrid);
  view->CatGrid->setFocus();
  DataChanged = true;
  ASSERT_TRUE(Choose("FileMenu", {"RestoreMenu"}));
  EXPECT_FALSE(DataChanged);
  EXPECT_EQ(QApplication::focusWidget(), view->AccGrid);
}

TEST_F(MainFormViewerCommands, CalendarMovesTheInvestmentAnalysisToTheDate) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  Enter(kInv);
  ASSERT_TRUE(InView(kInv));
  auto* inv = qobject_cast<TInvViewFrame*>(form->InvViewFrame);
  ASSERT_NE(inv, nullptr);
  const TDateTime chosen = nk::EncodeDate(2026, 1, 15);
  WhenShown<TCalendarForm>([](TCalendarForm* c) {
    c->DateEdit->setFocus();
    c->DateEdit->selectAll();
    QTest::keyClicks(c->DateEdit, "2026/01/15");
    UserKey(c->DateEdit, Qt::Key_Tab);
    UserClick(c->OKBtn);
  });
  ASSERT_TRUE(Choose("ViewerMenu", {"CalendarMenu"}));
  EXPECT_EQ(ViewDate, chosen);
  EXPECT_EQ(inv->InvestDate, chosen);
  EXPECT_EQ(inv->HDateEdit->text(), QStringLiteral("2026/01/15"));
}

TEST_F(MainFormViewerCommands, ChangedAccountLeavesNoSelection) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  TBaseViewFrame* view = form->BaseView;
  const int row = AccountRow(QStringLiteral("財布"));
  ASSERT_GT(row, 0);
  ClickCell(view->AccGrid, 0, row);
  ASSERT_EQ(view->SelectCell.Grid, view->AccGrid);
  bool shown = false;
  WhenShown<TAccountForm>([&shown](TAccountForm* f) {
    shown = true;
    UserClick(f->NextBtn);  // "OK" on the confirmation page
    if (f->isVisible()) f->accept();
  });
  ASSERT_TRUE(Choose("EditMenu", {"AccRepMenu"}));
  EXPECT_TRUE(shown);
  EXPECT_EQ(view->SelectCell.Grid, nullptr);
}

}  // namespace
}  // namespace nktest
