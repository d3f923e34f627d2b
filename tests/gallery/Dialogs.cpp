// The gallery's dialogs with data: each master-data and entry dialog opened on a row of the
// household's data as a user opens it (long brand names, amounts in the millions, a memo of 40
// characters), the account wizard's and the loan window's pages filled, the schedule with
// entries due, and the menus of the viewers' title rows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "entry/Account.h"
#include "entry/Moving.h"
#include "entry/NameSet.h"
#include "entry/Schedule.h"
#include "invest/Brand.h"
#include "invest/InvView.h"
#include "invest/Loan.h"
#include "invest/MType.h"
#include "invest/Rate.h"
#include "invest/Trading.h"
#include "store/Common.h"
#include "store/FuncsScreen.h"
#include "tests/gallery/GalleryFixture.h"
#include "viewers/BudView.h"

namespace nktest {
namespace {

const QString kLongBrand = QStringLiteral("グローバル・ハイテク株式ファンド（為替ヘッジなし）");
const QString kMemo40 = QStringLiteral("住宅の頭金に充てるため定期預金を解約して普通預金へ移した分、残りは来月に移す予定");

class DialogGallery : public Gallery {
 protected:
  // Runs `open`, which shows a modal window and returns once it is closed; while it is up,
  // `look` takes its pictures, then Esc closes it (its close when Esc did nothing).
  void WhileOpen(const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
    catcher_->Pause(true);
    QPointer<QWidget> seen;
    QPointer<QWidget> looked;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(40);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      if (modal == looked) {
        if (++ticks >= 3) modal->close();
        return;
      }
      if (looked != nullptr) return;  // a window the dialog opened on its way out
      if (modal != seen) {
        seen = modal;  // one tick to lay out and paint
        return;
      }
      timer.stop();
      look(modal);
      looked = modal;
      timer.start();
      UserKey(modal, Qt::Key_Escape);
    });
    timer.start();
    open();
    timer.stop();
    QApplication::processEvents();
    catcher_->Pause(false);
  }

  // The window's picture and one of each tab page.
  void TakeAll(QWidget* w, const QString& name) {
    shots_->Take(w, name);
    shots_->TakeTabs(w, name);
  }

  // A cell of a grid clicked with the right button, its menu taken by the catcher.
  void RightClickAt(QWidget* target, QPoint at, const QString& name) {
    catcher_->SetPrefix(name);
    UserClick(target, at, Qt::RightButton);
    Settle();
    catcher_->SetPrefix(QString());
  }

  // The code of a currency with this ISO code, added when the data set has none.
  static QString CurrencyCode(const QString& iso, const QString& row) {
    for (const QString& r : MTypeList->Lines())
      if (GetTabField(r, 5) == iso) return GetTabField(r, 1);
    MTypeList->Add(row);
    return GetTabField(row, 1);
  }

  // A fund with a long name and a buy of it worth millions, with a memo of 40 characters.
  QString StoreFundBuy() {
    BrandList->Add(QStringLiteral("20009\t") + kLongBrand + QStringLiteral("\tF09\t0\t") + BaseMTypeKey +
                   QStringLiteral("\t2\t4\t0"));
    DataForm->BaseBrandWrite();
    TTradeData buy;
    TradeDataClear(buy);
    buy.RDate = Day(0, 10);
    buy.AccNo = deposit_;
    buy.CatNo = QStringLiteral("00000000");
    buy.Brand = QStringLiteral("20009");
    buy.TRType = ttBuy;
    buy.BCount = 1250000;
    buy.BBRate = 18765;
    buy.IValue = Currency::FromInt(2345625);
    buy.ICost1 = Currency::FromInt(25800);
    buy.Notes = kMemo40;
    bool changed = false;
    const QString number = DataForm->GetNewMActNo(false) + QStringLiteral("0000");
    DataForm->TradeWrite(number, buy, changed);
    return number;
  }

  QString LoanRow() const {
    return AccountList->Strings(AccountList->IndexOfKey(loan_));
  }
};

// The brand, currency, trade, transfer, names and rate-note dialogs, each on data.
TEST_F(DialogGallery, MasterAndEntryDialogs) {
  OpenHousehold();
  Prepare();
  ScopedMessageResponder answers(mrCancel);
  const QString fundTrade = StoreFundBuy();
  const QString usd = CurrencyCode(QStringLiteral("USD"), QStringLiteral("01\t米ドル\t$\t2\tUSD"));
  const QString dollars =
      AddAccount(QStringLiteral("1A0"), QStringLiteral("1H900000"), QStringLiteral("米ドル普通預金（外貨預金）"),
                 QStringLiteral("12"), 12500, usd);

  // The brands as the money viewer's change command opens them: a held stock, a fund.
  for (const auto& [key, name] : {std::pair{QStringLiteral("10001"), QStringLiteral("dialogs_brand_held_stock")},
                                  std::pair{QStringLiteral("20009"), QStringLiteral("dialogs_brand_fund_long_name")}})
    WhileOpen([&] { ChangeBrandFromViewer(key); }, [&](QWidget* w) { TakeAll(w, name); });
  {
    QString text;
    WhileOpen([&] { ExecuteBrand(QStringLiteral("BrandSet"), emAdd, text); },
              [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_brand_new")); });
  }

  // The currencies as their list's change command opens them: the base one and the dollar.
  for (const QString& code : {BaseMTypeKey, usd}) {
    QString row = MTypeList->Strings(MTypeList->IndexOfKey(code));
    WhileOpen([&] { ExecuteMType(emRep, row); },
              [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_currency_") + GetTabField(row, 5)); });
  }

  // The trades as a register line's button opens them: the fund's buy, the stock's sale.
  {
    TTradeData trade;
    TradeDataClear(trade);
    DataForm->TradeRead(fundTrade, trade);
    WhileOpen([&] { ExecuteTrading(fundTrade, trade); },
              [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_trade_fund_buy")); });
    TTradeData fresh;
    TradeDataClear(fresh);
    fresh.RDate = Day(0, 12);
    fresh.AccNo = deposit_;
    WhileOpen([&] { ExecuteTrading(QStringLiteral("000000000000"), fresh); },
              [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_trade_new")); });
  }

  // Transfers as a register line's button opens them: within one currency, then to dollars.
  for (const auto& [to, name] : {std::pair{bank_, QStringLiteral("dialogs_transfer_yen")},
                                 std::pair{dollars, QStringLiteral("dialogs_transfer_two_currencies")}}) {
    QString type = QStringLiteral("0000100"), acc1, acc2;
    Currency v1, v2;
    WhileOpen([&] {
      ExecuteMovingForLine(QStringLiteral("Actual"), wallet_, to, Currency::FromInt(-1234567), Currency(), type, acc1,
                           acc2, v1, v2);
    },
              [&](QWidget* w) { TakeAll(w, name); });
  }

  // The names of the memo and group lists, as their lists' change command opens them.
  for (const auto& [kind, text] : {std::pair{QStringLiteral("Notes"), kMemo40},
                                   std::pair{QStringLiteral("Group"), QStringLiteral("実家のリフォーム費用（両親と折半）")}}) {
    QString name = text;
    WhileOpen([&] { ExecuteNameSet(kind, emRep, name); },
              [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_names_") + kind); });
  }

  // The note after foreign-currency lines were stored.
  WhileOpen([] { ExecuteRateMsg(); }, [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_rate_note")); });
  for (const QString& t : answers.Texts()) Note(QStringLiteral("messages.txt"), QStringLiteral("dialogs: ") + t);
}

// The account wizard on a securities account and on the loan, and the loan window's pages.
TEST_F(DialogGallery, AccountAndLoanPages) {
  OpenHousehold();
  Prepare();
  ScopedMessageResponder answers(mrCancel);
  for (const auto& [code, name] : {std::pair{securities_, QStringLiteral("dialogs_account_securities")},
                                   std::pair{loan_, QStringLiteral("dialogs_account_loan")},
                                   std::pair{card_, QStringLiteral("dialogs_account_card")},
                                   std::pair{bank_, QStringLiteral("dialogs_account_bank")}}) {
    int index = AccountList->IndexOfKey(code);
    QString row = AccountList->Strings(index);
    WhileOpen([&] { ExecuteAccount(QStringLiteral("Viewer"), emRep, index, row); },
              [&](QWidget* w) { TakeAll(w, name); });
  }
  {
    QString row = LoanRow();
    QString info = GetAccInfo(loan_);
    TFileGrid* grid = nullptr;
    WhileOpen([&] { ExecuteLoan(QStringLiteral("Actual"), emRep, row, grid, info, Currency(), 0); },
              [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_loan")); });
    ReleaseLoan();
  }
  for (const QString& t : answers.Texts()) Note(QStringLiteral("messages.txt"), QStringLiteral("account pages: ") + t);
}

// The settings of the household's data set, page by page, as its menu item opens them.
TEST_F(DialogGallery, Settings) {
  OpenHousehold();
  Prepare();
  ScopedMessageResponder answers(mrCancel);
  WhileOpen([&] { Choose("FileMenu", {"InitMenu"}); },
            [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_settings")); });
}

// The schedule of a data set last saved three weeks ago: an overdrawn account, a card due and
// the lines since, one of them a purchase of millions with a memo of 40 characters.
TEST_F(DialogGallery, Schedule) {
  OpenHousehold();
  Prepare();
  ScopedMessageResponder answers(mrCancel);
  const QString settings = TempDBPath + QStringLiteral("Nokaru.BTF");
  IniWriteString(settings, QStringLiteral("SYSTEM"), QStringLiteral("SchedulePeriod"), QStringLiteral("14"));
  IniWriteString(settings, QStringLiteral("SYSTEM"), QStringLiteral("AccessDate"),
                 nk::DateToText(nk::Today() - 21));
  Store(nk::DateToText(nk::Today() + 5), bank_, expense_[3], -9800000, QStringLiteral("0000000"), kMemo40);
  Store(nk::DateToText(nk::Today() + 3), card_, expense_[5], -128000, QStringLiteral("0000000"),
        QStringLiteral("結婚記念日の食事"));
  DataForm->ViewerMake(false);
  WhileOpen([] { ExecuteSchedule(); }, [&](QWidget* w) { TakeAll(w, QStringLiteral("dialogs_schedule")); });
  for (const QString& t : answers.Texts()) Note(QStringLiteral("messages.txt"), QStringLiteral("schedule: ") + t);
}

// The menus of the viewers' title rows and date buttons, opened with the right button.
TEST_F(DialogGallery, TitleRowMenus) {
  OpenHousehold();
  Prepare();
  TBaseViewFrame* view = form->BaseView;
  const auto titleCell = [](TDrawGrid* grid, int col) {
    const TRect cell = grid->CellRect(col, 0);
    return QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  };
  RightClickAt(view->AccGrid->viewport(), titleCell(view->AccGrid, view->AccGrid->LeftCol()),
               QStringLiteral("titles_money_viewer_accounts"));
  // The size menu's two submenus, opened by the pointer over their items.
  catcher_->Pause(true);
  for (const char* sub : {"AccLenPopMenu", "FldLenPopMenu"}) {
    UserClick(view->AccGrid->viewport(), titleCell(view->AccGrid, view->AccGrid->LeftCol()), Qt::RightButton);
    QMenu* size = view->SizePopMenu;
    if (!QTest::qWaitFor([size] { return size->isVisible(); }, 2000)) break;
    for (QAction* a : size->actions()) {
      if (a->objectName() != QLatin1String(sub) || a->menu() == nullptr) continue;
      QMenu* menu = a->menu();
      UserMove(size, size->actionGeometry(a).center());
      if (QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        shots_->Take(menu, QStringLiteral("titles_money_viewer_accounts_") + QLatin1String(sub));
    }
    while (QWidget* w = QApplication::activePopupWidget()) w->close();
  }
  catcher_->Pause(false);
  RightClickAt(view->AccGridS->viewport(), titleCell(view->AccGridS, 0), QStringLiteral("titles_money_viewer_sums"));
  RightClickAt(view->PrevDateBtn, view->PrevDateBtn->rect().center(), QStringLiteral("titles_money_viewer_previous"));
  RightClickAt(view->NextDateBtn, view->NextDateBtn->rect().center(), QStringLiteral("titles_money_viewer_next"));
  Take(QStringLiteral("titles_money_viewer_after_menus"));
  Enter(kBud);
  if (!InView(kBud)) return;
  TBudViewFrame* bud = form->BudView;
  RightClickAt(bud->BudGrid->viewport(), titleCell(bud->BudGrid, bud->BudGrid->LeftCol()),
               QStringLiteral("titles_budget_viewer_periods"));
  RightClickAt(bud->BudGridS->viewport(), titleCell(bud->BudGridS, 0), QStringLiteral("titles_budget_viewer_sums"));
  RightClickAt(bud->PrevDateBtn, bud->PrevDateBtn->rect().center(), QStringLiteral("titles_budget_viewer_previous"));
  RightClickAt(bud->NextDateBtn, bud->NextDateBtn->rect().center(), QStringLiteral("titles_budget_viewer_next"));
  Leave();
  Enter(kInv);
  if (!InView(kInv)) return;
  if (auto* inv = form->findChild<TInvViewFrame*>()) {
    const TRect cell = inv->InvestGrid->CellRect(0, 0);
    RightClickAt(inv->InvestGrid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2),
                 QStringLiteral("titles_investment_analysis"));
  }
  Leave();
}

// Another data set opened over the household's: each wait box on the way over the main window
// (do the household's figures stand behind the next set's box?). Off screen the window is drawn
// as it paints itself at that moment; on an X server the whole screen is taken.
TEST_F(DialogGallery, NextDataSetOpening) {
  const QString next = DataSet(QStringLiteral("next.bts"));
  OpenHousehold();
  Prepare();
  // On the X server's screen of 1280 x 1024 the window manager's frame goes round the window.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) form->resize(1240, 900);
  ScopedMessageResponder answers(mrNo);
  QStringList seen;
  bool busy = false;  // a picture being taken: the waits on the way run this timer again
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QPointer<QWidget> box = nk::WaitBoxWidget();
    if (box == nullptr || !box->isVisible()) return;
    const QString text = box->findChild<QLabel*>() != nullptr ? box->findChild<QLabel*>()->text() : QString();
    if (seen.contains(text) || busy) return;
    seen << text;
    busy = true;
    const struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{busy};
    QPixmap picture;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      // On an X server (scripts/gallery.sh runs this under Xvfb): the screen as it stands.
      // The box is mapped and framed by the window manager first.
      (void)QTest::qWaitForWindowExposed(box, 3000);
      if (box != nullptr) box->repaint();
      QTest::qWait(300);
      picture = form->screen()->grabWindow(0);
    } else {
      picture = form->grab();
      QPainter painter(&picture);
      painter.drawPixmap(box->mapToGlobal(QPoint(0, 0)) - form->mapToGlobal(QPoint(0, 0)), box->grab());
    }
    picture.save(shots_->Folder() + QStringLiteral("/opening_next_data_set_%1.png").arg(seen.size()));
    Note(QStringLiteral("index.txt"), QStringLiteral("opening_next_data_set_%1.png\tTMainForm+wait box\t\t%2").arg(seen.size()).arg(text));
  });
  watch.start();
  dialogAnswer = next;
  Choose("FileMenu", {"OpenMenu"});
  watch.stop();
  Take(QStringLiteral("opening_next_data_set_opened"));
  for (const QString& t : answers.Texts()) Note(QStringLiteral("messages.txt"), QStringLiteral("opening: ") + t);
}

}  // namespace
}  // namespace nktest
