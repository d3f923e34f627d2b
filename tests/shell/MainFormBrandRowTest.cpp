// The commands on a brand-holding row of the money viewer, through the Edit menu and the viewer's
// account menu: which items show, read how and are enabled for each kind of row, the brand dialog
// on the row's brand, the removal of the brand from its investment account (with and without
// journal lines), and the move of the row under the account's clean-up row "銘柄整理".
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "data/CatalogueTree.h"
#include "invest/Brand.h"
#include "invest/Rate.h"
#include "platform/MessageDlg.h"
#include "shell/MainFormAccount.h"
#include "shell/MainFormEditMenu.h"
#include "tests/data/CatalogueFixture.h"
#include "tests/shell/ViewsFixture.h"

namespace nktest {
namespace {

TEST(BrandCleanUpTargetTest, CreatesTheCleanUpRowOnceAndReusesIt) {
  FillCatalogue();
  TStringListEs& list = *AccountList;
  // The stock of the dollar account: no clean-up row below the account yet (the one of the
  // catalogue stands beside it). The new one closes the account's subtree, after its
  // unsettled-cash row.
  QChar level;
  bool inserted = false;
  const int end = FindKeyLevelEnd(list, QStringLiteral("1A000003"));
  int target = nk::BrandCleanUpTarget(list, list.IndexOfKey(QStringLiteral("1A500004")), level, inserted);
  EXPECT_TRUE(inserted);
  EXPECT_EQ(target, end + 1);
  EXPECT_EQ(level, u'4');
  EXPECT_EQ(list[end], QStringLiteral("-31I000002\t銘柄整理\t\t1I"));
  // The fund finds it and goes after what it already holds.
  list.Insert(end + 1, QStringLiteral(".41A500004\tトヨタ\t10001\t15"));
  target = nk::BrandCleanUpTarget(list, list.IndexOfKey(QStringLiteral("1A500007")), level, inserted);
  EXPECT_FALSE(inserted);
  EXPECT_EQ(target, end + 2);
  EXPECT_EQ(level, u'4');
  int cleanUps = 0;
  for (const QString& row : list.Lines()) cleanUps += GetTabField(row, 2) == QStringLiteral("銘柄整理");
  EXPECT_EQ(cleanUps, 1);
  // A row without an account above it has no clean-up row.
  EXPECT_EQ(nk::BrandCleanUpTarget(list, 0, level, inserted), -1);
  EXPECT_FALSE(inserted);
}

TEST(BrandCleanUpTargetTest, QuestionsBeforeTheRemoval) {
  EXPECT_EQ(nk::BrandDeleteQuestion(QStringLiteral("トヨタ"), true),
            QStringLiteral("銘柄：トヨタのアクチュアルデータが存在します。\r削除してもいいですか？"));
  EXPECT_EQ(nk::BrandDeleteQuestion(QStringLiteral("トヨタ"), false), QStringLiteral("銘柄：トヨタを削除してもいいですか？"));
}

// A data set with the guide's wallet and a securities account "ネット証券" holding a stock and a
// fund from its start.
class MainFormBrandRowTest : public ViewsTest {
 protected:
  void OpenBrandDataSet() {
    const QString file = DataSet(QStringLiteral("brands.bts"));
    MakeWindow();
    form->resize(1000, 640);
    OpenInWindow(file);
    BrandList->Add(QStringLiteral("10001\tトヨタ自動車\t7203\t0\t") + BaseMTypeKey + QStringLiteral("\t1\t0\t0"));
    BrandList->Add(QStringLiteral("20001\t日本株ファンド\t\t-1\t") + BaseMTypeKey + QStringLiteral("\t1\t4\t0"));
    DataForm->BaseBrandWrite();
    ScopedMessageResponder quiet(mrOk);
    AddSecuritiesAccount({{"", "10001", "2025/12/01", "00", "100", "2500", "250000", "0"},
                          {"", "20001", "2025/12/01", "00", "100000", "12000", "120000", "0"}});
    ASSERT_FALSE(Code(u"13").isEmpty()) << quiet.Texts().join(" | ").toStdString();
    ASSERT_FALSE(Brand("10001").isEmpty());
    ASSERT_FALSE(Brand("20001").isEmpty());
    form->BaseView->GridSelLeave();
  }

  // Code of the first account row of type sType; of the holding row of brand.
  static QString Code(const char16_t* sType) {
    for (const QString& row : AccountList->Lines())
      if (GetTabField(row, 4) == QStringView(sType)) return nk::RowCode(row);
    return QString();
  }
  static QString Brand(const char* brand) {
    for (const QString& row : AccountList->Lines())
      if (nk::CodeSubKind(nk::RowCode(row)) == u'5' && GetTabField(row, 3) == QLatin1String(brand)) return nk::RowCode(row);
    return QString();
  }

  // The grid row of AccGrid that shows code; -1 while it is hidden.
  int GridRow(const QString& code) const {
    TBaseViewFrame* view = form->BaseView;
    for (int r = 1; r < view->AccGrid->RowCount(); ++r) {
      QString text;
      int index = -1;
      if (view->GetRowData(r, 0, text, index) && nk::RowCode(text) == code) return r;
    }
    return -1;
  }
  QRect NameCell(int row) const {
    const TRect c = form->BaseView->AccGrid->CellRect(0, row);
    return QRect(QPoint(c.Left, c.Top), QPoint(c.Right - 1, c.Bottom - 1));
  }

  // Scrolls the account tree with the wheel until grid row Row is in sight.
  void WheelTo(int row) {
    TDrawGrid* grid = form->BaseView->AccGrid;
    for (int i = 0; i < 100 && row >= grid->FixedRows() && row < grid->TopRow(); ++i)
      UserWheel(grid->viewport(), 1);
    for (int i = 0; i < 100 && row >= grid->TopRow() + grid->VisibleRowCount(); ++i)
      UserWheel(grid->viewport(), -1);
  }

  // Selects the name cell of code with a click, opening its closed parents on their tree marks.
  void SelectName(const QString& code) {
    QWidget* viewport = form->BaseView->AccGrid->viewport();
    for (int i = 0; i < 4 && GridRow(code) < 0; ++i) {
      int parent = AccountList->IndexOfKey(code);
      while (GetParentIndex(*AccountList, u'1', parent) && GridRow(nk::RowCode((*AccountList)[parent])) < 0) {
      }
      const int parentRow = GridRow(nk::RowCode((*AccountList)[parent]));
      WheelTo(parentRow);
      const QRect cell = NameCell(parentRow);
      UserClick(viewport, QPoint(cell.left() + 4, cell.center().y()));
      QTest::qWait(20);
    }
    const int row = GridRow(code);
    WheelTo(row);
    ASSERT_GT(row, 0) << code.toStdString();
    const TViewCell& sel = form->BaseView->SelectCell;
    // A second click on the selected row would open its change.
    if (sel.Grid == form->BaseView->AccGrid && sel.Col == 0 && sel.Row == row) return;
    // Away from the last click, so that it is not taken for a second click on the same row.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    UserClick(viewport, QPoint(NameCell(row).right() - 10, NameCell(row).center().y()));
    QTest::qWait(20);
    ASSERT_EQ(form->BaseView->SelectCell.Grid, form->BaseView->AccGrid);
    ASSERT_EQ(form->BaseView->SelectCell.Row, row);
    ASSERT_EQ(form->BaseView->SelectCell.Col, 0);
  }

  // Opens the viewer's account menu with a right click on the selected name cell of code.
  QMenu* OpenAccountMenu(const QString& code) {
    TBaseViewFrame* view = form->BaseView;
    WheelTo(GridRow(code));
    const QRect cell = NameCell(GridRow(code));
    UserClick(view->AccGrid->viewport(), QPoint(cell.right() - 10, cell.center().y()), Qt::RightButton);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->AccountPopMenu->isVisible(); }, 2000));
    return view->AccountPopMenu;
  }
  // Closes the open menu as the user does, with Esc.
  static void CloseMenu(QMenu* menu) {
    UserKey(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
  }
  static QAction* PopItem(QMenu* menu, const char* name) {
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
  }

  // Parent code and level of code in AccountList.
  static QString ParentOf(const QString& code) {
    int i = AccountList->IndexOfKey(code);
    return GetParentIndex(*AccountList, u'1', i) ? nk::RowCode((*AccountList)[i]) : QString();
  }
  static QChar LevelOf(const QString& code) { return nk::RowLevel(AccountList->DataOfKey(code)); }

  void Shot(QWidget* w, const QString& name) {
    if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) w->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + u'/' + name);
  }
};

// The brand price window opens on the brand of the holding row selected in the viewer; on any
// other row, or a brand no longer dealt in, on the first brand still dealt in.
TEST_F(MainFormBrandRowTest, PriceWindowOpensOnTheSelectedHoldingsBrand) {
  OpenBrandDataSet();
  struct Case {
    const char* what;
    QString code;
    bool fundRetired;
    const char* key;
  };
  const Case cases[] = {
      {"the fund's holding row", Brand("20001"), false, "20001"},
      {"the cash account", Code(u"11"), false, "10001"},
      {"the stock's holding row", Brand("10001"), false, "10001"},
      {"the fund's row, the fund no longer dealt in", Brand("20001"), true, "10001"},
  };
  const int fundIndex = BrandList->IndexOfKey(QStringLiteral("20001"));
  const QString fund = (*BrandList)[fundIndex];
  for (const Case& c : cases) {
    BrandList->Put(fundIndex, c.fundRetired ? SetTabField(fund, 8, QStringLiteral("1")) : fund);
    SelectName(c.code);
    QString key;
    WhenShown<TRateForm>([&key](TRateForm* f) {
      key = f->S_Key;
      f->reject();
    });
    ASSERT_TRUE(Choose("TradeMenu", {"BRateMenu"})) << c.what;
    EXPECT_EQ(key, QLatin1String(c.key)) << c.what;
  }
}

// The Edit menu's account items, as the menu opens on each kind of row.
TEST_F(MainFormBrandRowTest, EditMenuFollowsTheSelectedRow) {
  OpenBrandDataSet();
  const QString wallet = Code(u"11"), inv = Code(u"13"), stock = Brand("10001");
  struct Case {
    const char* what;
    QString code;
    const char* rep;  // enabled state of AccRepMenu, AccDelMenu; AccMovMenu: "-" hidden
    const char* del;
    const char* mov;
    bool brandCaptions;
  };
  const Case cases[] = {
      {"the only cash account", wallet, "1", "0", "-", false},
      {"an investment account", inv, "1", "1", "-", false},
      {"a brand-holding row under its account", stock, "1", "1", "1", true},
  };
  for (const Case& c : cases) {
    SelectName(c.code);
    const std::map<QString, QChar> seen = Read(Top("EditMenu"));
    const auto state = [&seen](const char* item) {
      const auto it = seen.find(QLatin1String(item));
      return it == seen.end() ? QStringLiteral("-") : QString(it->second);
    };
    EXPECT_EQ(state("AccRepMenu"), QLatin1String(c.rep)) << c.what;
    EXPECT_EQ(state("AccDelMenu"), QLatin1String(c.del)) << c.what;
    EXPECT_EQ(state("AccMovMenu"), QLatin1String(c.mov)) << c.what;
    const TEditMenuItems& m = *form->EditItems;
    EXPECT_EQ(m.AccRepMenu->text(), c.brandCaptions ? QStringLiteral("銘柄の変更(&R)．．．") : QStringLiteral("アカウント（口座）の変更(&R)．．．"))
        << c.what;
    EXPECT_EQ(m.AccDelMenu->text(), c.brandCaptions ? QStringLiteral("取引銘柄の削除(&D)．．．") : QStringLiteral("アカウント（口座）の削除(&D)．．．"))
        << c.what;
    EXPECT_EQ(m.AccPosMenu->title(), c.brandCaptions ? QStringLiteral("取引銘柄の位置変更(&I)") : QStringLiteral("アカウント（口座）の位置変更(&I)"))
        << c.what;
  }
  // The menu open on the brand row, for a look.
  SelectName(stock);
  QMenuBar* bar = form->menuBar();
  QMenu* edit = Top("EditMenu");
  UserClick(bar, bar->actionGeometry(edit->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 2000));
  Shot(edit, QStringLiteral("edit_menu_brand_row.png"));
  edit->hide();

  // Once under the clean-up row, the brand row keeps its commands but cannot move there again.
  ASSERT_TRUE(Choose("EditMenu", {"AccMovMenu"}));
  const std::map<QString, QChar> moved = Read(Top("EditMenu"));
  EXPECT_EQ(moved.at(QStringLiteral("AccMovMenu")), u'0');
  EXPECT_EQ(moved.at(QStringLiteral("AccRepMenu")), u'1');
  EXPECT_EQ(moved.at(QStringLiteral("AccDelMenu")), u'1');
}

// The change opens the brand dialog on the row's brand; the new name shows in the viewer.
TEST_F(MainFormBrandRowTest, ChangeOpensTheBrandDialog) {
  OpenBrandDataSet();
  const QString stock = Brand("10001");
  SelectName(stock);
  QString header, called;
  WhenShown<TBrandForm>([&](TBrandForm* f) {
    header = f->HeaderPanel->text();
    called = f->CalledForm;
    f->NameEdit->setFocus();
    f->NameEdit->selectAll();
    // Committed by the input method, as Japanese text arrives.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("トヨタ"));
    QCoreApplication::sendEvent(f->NameEdit, &typed);
    UserClick(f->OKBtn);
  });
  DataChanged = false;
  ASSERT_TRUE(Choose("EditMenu", {"AccRepMenu"}));
  EXPECT_EQ(header, QStringLiteral("銘柄情報を変更する"));
  EXPECT_EQ(called, QStringLiteral("Viewer"));
  EXPECT_EQ(GetTabField(BrandList->DataOfKey(QStringLiteral("10001")), 2), QStringLiteral("トヨタ"));
  EXPECT_EQ(GetTabField(BrandList->DataOfKey(QStringLiteral("10001")), 8), QStringLiteral("0"));  // still shown
  EXPECT_TRUE(DataChanged);
  // The viewer's row reads the new name, and the row stays selected.
  QString text;
  int index = -1;
  ASSERT_TRUE(form->BaseView->GetRowData(GridRow(stock), 0, text, index));
  EXPECT_EQ(GetTabField(text, 2), QStringLiteral("トヨタ"));
  EXPECT_EQ(form->BaseView->SelectCell.Row, GridRow(stock));

  // Cancelled: nothing changes.
  WhenShown<TBrandForm>([](TBrandForm* f) { UserClick(f->CancelBtn); });
  const QString brands = BrandList->Text();
  ASSERT_TRUE(Choose("EditMenu", {"AccRepMenu"}));
  EXPECT_EQ(BrandList->Text(), brands);
}

// The removal asks first (a warning when the brand has journal lines) and takes the row, its
// holding and its lines away; the viewer shows the account without it.
TEST_F(MainFormBrandRowTest, DeleteRemovesTheBrandFromItsAccount) {
  OpenBrandDataSet();
  const QString inv = Code(u"13"), deposit = Code(u"14"), stock = Brand("10001"), fund = Brand("20001");
  // The fund is bought once more: it has journal lines.
  TTradeData buy;
  buy.RDate = QStringLiteral("2026/01/10");
  buy.AccNo = deposit;
  buy.CatNo = QStringLiteral("00000000");
  buy.Brand = QStringLiteral("20001");
  buy.TRType = ttBuy;
  buy.BCount = 50000;
  buy.BBRate = 12000;
  bool accChanged = false;
  DataForm->TradeWrite(QStringLiteral("000000010000"), buy, accChanged);
  ASSERT_GT(DataForm->GetActualAccFirstDate(fund), 0);
  nk::MainFormServices().FrameReshow();

  struct Case {
    const char* what;
    QString code;
    int answer;
    QString question;
    TMsgDlgType type;
    bool removed;
  };
  const Case cases[] = {
      {"stock, declined", stock, mrCancel, QStringLiteral("銘柄：トヨタ自動車を削除してもいいですか？"), mtConfirmation, false},
      {"stock", stock, mrOk, QStringLiteral("銘柄：トヨタ自動車を削除してもいいですか？"), mtConfirmation, true},
      {"fund with lines", fund, mrOk,
       QStringLiteral("銘柄：日本株ファンドのアクチュアルデータが存在します。\r削除してもいいですか？"), mtWarning, true},
  };
  for (const Case& c : cases) {
    SelectName(c.code);
    const int before = AccountList->Count();
    ScopedMessageResponder answers(c.answer);
    ASSERT_TRUE(Choose("EditMenu", {"AccDelMenu"})) << c.what;
    ASSERT_EQ(answers.Shown().size(), 1u) << c.what;
    EXPECT_EQ(answers.Shown()[0].text, c.question) << c.what;
    EXPECT_EQ(answers.Shown()[0].type, c.type) << c.what;
    EXPECT_EQ(answers.Shown()[0].buttons, mbOKCancel) << c.what;
    EXPECT_EQ(AccountList->IndexOfKey(c.code) < 0, c.removed) << c.what;
    EXPECT_EQ(AccountList->Count(), before - (c.removed ? 1 : 0)) << c.what;
    EXPECT_EQ(GridRow(c.code) < 0, c.removed) << c.what;
    if (c.removed) EXPECT_EQ(form->BaseView->SelectCell.Grid, nullptr) << c.what;
  }
  // The holdings and the fund's lines are gone; the account and its deposit stay.
  EXPECT_EQ(GetAccInfo(inv).split(u'\t').value(0), QStringLiteral("0"));
  EXPECT_EQ(DataForm->GetActualAccFirstDate(fund), 0);
  EXPECT_GT(GridRow(inv), 0);
  EXPECT_GE(AccountList->IndexOfKey(deposit), 0);
}

// The move under "銘柄整理": the row is made on the first move and reused by the next, which
// comes from the viewer's own account menu.
TEST_F(MainFormBrandRowTest, MoveUnderTheCleanUpRow) {
  OpenBrandDataSet();
  const QString inv = Code(u"13"), stock = Brand("10001"), fund = Brand("20001");
  SelectName(stock);
  DataChanged = false;
  ASSERT_TRUE(Choose("EditMenu", {"AccMovMenu"}));
  const QString cleanUp = ParentOf(stock);
  ASSERT_EQ(nk::CodeKind(cleanUp), u'I');
  const QString cleanUpRow = AccountList->DataOfKey(cleanUp);
  EXPECT_EQ(GetTabField(cleanUpRow, 2), QStringLiteral("銘柄整理"));
  EXPECT_EQ(GetTabField(cleanUpRow, 4), QStringLiteral("1I"));
  EXPECT_EQ(cleanUp.left(3), QStringLiteral("1I0"));
  EXPECT_EQ(ParentOf(cleanUp), inv);
  EXPECT_EQ(LevelOf(cleanUp), QChar(char16_t(LevelOf(inv).unicode() + 1)));
  EXPECT_EQ(LevelOf(stock), QChar(char16_t(LevelOf(inv).unicode() + 2)));
  EXPECT_TRUE(DataChanged);
  // The moved row is selected where the viewer shows it now.
  EXPECT_EQ(form->BaseView->SelectCell.Grid, form->BaseView->AccGrid);
  EXPECT_EQ(form->BaseView->SelectCell.Row, GridRow(stock));

  // The viewer's account menu on the fund: the brand captions and the move, which finds the
  // clean-up row made before.
  SelectName(fund);
  QMenu* menu = OpenAccountMenu(fund);
  QAction* rep = PopItem(menu, "AccRepPopMenu");
  QAction* del = PopItem(menu, "AccDelPopMenu");
  QAction* mov = PopItem(menu, "AccMovPopMenu");
  ASSERT_TRUE(rep && del && mov);
  EXPECT_EQ(rep->text(), QStringLiteral("銘柄の変更(&R)．．．"));
  EXPECT_EQ(del->text(), QStringLiteral("取引銘柄の削除(&D)．．．"));
  EXPECT_EQ(menu->findChild<QMenu*>()->menuAction()->text(), QStringLiteral("取引銘柄の位置変更(&I)"));
  EXPECT_TRUE(rep->isEnabled());
  EXPECT_TRUE(del->isEnabled());
  EXPECT_TRUE(mov->isVisible());
  EXPECT_TRUE(mov->isEnabled());
  EXPECT_FALSE(PopItem(menu, "AccAddPopMenu")->isEnabled());  // no new account on a brand row
  Shot(menu, QStringLiteral("account_menu_brand_row.png"));
  const QRect at = menu->actionGeometry(mov);
  UserMove(menu, at.center());
  UserClick(menu, at.center());
  QTest::qWait(20);
  EXPECT_EQ(ParentOf(fund), cleanUp);
  EXPECT_EQ(LevelOf(fund), LevelOf(stock));
  EXPECT_EQ(AccountList->IndexOfKey(fund), AccountList->IndexOfKey(stock) + 1);
  int cleanUps = 0;
  for (const QString& row : AccountList->Lines()) cleanUps += nk::CodeKind(nk::RowCode(row)) == u'I';
  EXPECT_EQ(cleanUps, 1);
  EXPECT_EQ(form->BaseView->SelectCell.Row, GridRow(fund));
  Shot(form->BaseView, QStringLiteral("viewer_after_move.png"));

  // On a brand row under the clean-up row the move shows disabled; on an ordinary account it is
  // not offered.
  menu = OpenAccountMenu(fund);
  EXPECT_TRUE(PopItem(menu, "AccMovPopMenu")->isVisible());
  EXPECT_FALSE(PopItem(menu, "AccMovPopMenu")->isEnabled());
  CloseMenu(menu);
  SelectName(Code(u"11"));
  menu = OpenAccountMenu(Code(u"11"));
  EXPECT_FALSE(PopItem(menu, "AccMovPopMenu")->isVisible());
  EXPECT_EQ(PopItem(menu, "AccRepPopMenu")->text(), QStringLiteral("アカウント（口座）の変更(&R)．．．"));
  CloseMenu(menu);

  // The tree is stored as moved: read back from the data set's settings, it stays.
  const QStringList rows = AccountList->Lines();
  DataForm->AccountRead();
  EXPECT_EQ(AccountList->Lines(), rows);
}

}  // namespace
}  // namespace nktest
