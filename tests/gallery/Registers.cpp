// The gallery's registers in their less common states: a brand holding's register in the month
// its holding starts (the opening quantity line, then the month's trades), and the wallet's
// register refusing a new memo of a category whose memo numbers are used up and a line moved to
// a day that holds the most lines a day takes (the message box, then the register as it is left).
#include <gtest/gtest.h>

#include <QClipboard>

#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/Notes.h"
#include "entry/Account.h"
#include "entry/Actual.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "tests/common/DayLines.h"
#include "tests/gallery/GalleryFixture.h"
#include "viewers/BaseView.h"

namespace nktest {
namespace {

class RegisterGallery : public Gallery {
 protected:
  // The register of the money viewer's row `name` (accounts' side) over the month `month`
  // ("yyyy/mm/"), the viewer shown by months, opened as a user does: a click selects a month's
  // cell of the row, the second opens it; a register of another month is closed again, and the
  // viewer's previous-period button shows earlier months.
  TActualFrame* OpenFromViewer(const QString& name, const QString& month) {
    if (DispUnit != duYearly) Choose("ViewerMenu", {"DispUnitMenu", "DispUnit2Menu"});
    for (int back = 0; back < 16; ++back) {
      TBaseViewFrame* view = form->BaseView;
      const int row = BaseRow(view->AccGrid, 0, name);
      if (row <= 0) return nullptr;
      // A row below those in sight: the grid turned down to it with the mouse wheel.
      for (int guard = 0; guard < 20 && view->AccGrid->CellRect(view->AccGrid->LeftCol(), row).Bottom <= 0; ++guard) {
        UserWheel(view->AccGrid->viewport(), row > view->AccGrid->TopRow() ? -1 : 1);
        QTest::qWait(30);
      }
      for (int c = view->AccGrid->LeftCol(); c < view->AccGrid->ColCount(); ++c) {
        const TRect cell = view->AccGrid->CellRect(c, row);
        if (cell.Right <= cell.Left) continue;
        const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        UserClick(view->AccGrid->viewport(), at);
        QTest::qWait(20);
        UserClick(view->AccGrid->viewport(), at);
        (void)QTest::qWaitFor([] { return FrameType == ftActual && QApplication::activeModalWidget() == nullptr; }, 3000);
        auto* reg = FrameType == ftActual ? form->findChild<TActualFrame*>() : nullptr;
        if (reg == nullptr) continue;
        if (reg->Grid->Cells(1, 1).left(8) == month) return reg;
        Leave();
        if (!InView(kBase)) return nullptr;
        view = form->BaseView;
      }
      UserClick(form->BaseView->PrevDateBtn);
      QTest::qWait(100);
    }
    return nullptr;
  }

  // A click on the cell until the register's editor stands on it (the first click may only make
  // its line the current one).
  bool EditCell(TActualFrame* reg, int col, int row) {
    for (int click = 0; click < 3; ++click) {
      ClickCell(reg, col, row);
      if (QTest::qWaitFor(
              [&] {
                if (QApplication::activeWindow() == nullptr) form->activateWindow();
                return reg->Panel->isVisible() && reg->Edit->hasFocus() && reg->EditCol == col && reg->EditRow == row;
              },
              2000))
        return true;
    }
    return false;
  }

  void ClickCell(TActualFrame* reg, int col, int row) {
    const TRect r = reg->Grid->CellRect(col, row);
    UserClick(reg->Grid->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  // The first row of the register's first line dated `date` with a memo `memo` (any when empty).
  static int RowOf(TActualFrame* reg, const QString& date, const QString& memo = QString()) {
    for (int r = 1; r + 1 < reg->Grid->RowCount(); r += 2)
      if (reg->Grid->Cells(1, r) == date && (memo.isEmpty() || reg->Grid->Cells(2, r + 1).endsWith(memo))) return r;
    return -1;
  }

  TTradeData Trade(const QString& date, TTRType type, int count, int price, int64_t fee, const QString& memo) {
    TTradeData t;
    TradeDataClear(t);
    t.RDate = date;
    t.AccNo = deposit_;
    t.CatNo = QStringLiteral("00000000");
    t.Brand = QStringLiteral("10002");
    t.TRType = type;
    t.BCount = count;
    t.BBRate = price;
    t.IValue = Currency::FromInt(int64_t(count) * price);
    t.ICost1 = Currency::FromInt(fee);
    t.Notes = memo;
    return t;
  }
};

// A second securities account opened early last month with a holding bought that day, and the
// holding's register for that month: the opening quantity line first, then the month's buys and
// a sale.
TEST_F(RegisterGallery, BrandHoldingFromItsStart) {
  OpenHousehold();
  Prepare();
  BrandList->Add(QStringLiteral("10002\t任天堂\t7974\t0\t") + BaseMTypeKey + QStringLiteral("\t1\t0\t0"));
  DataForm->BaseBrandWrite();
  const QString month = nk::DateToText(MonthStart(1)).left(8);
  {
    // The account wizard through the Edit menu's new account, as a user fills it.
    catcher_->Pause(true);
    ScopedMessageResponder quiet(mrOk);
    WhenShown<TAccountForm>([month](TAccountForm* f) {
      UserClick(f->KindButtons["13"], QPoint(8, 12));
      UserClick(f->NextBtn);
      f->NameEdit->setText(QStringLiteral("なごみ証券（特定口座）"));
      UserClick(f->NextBtn);
      f->DateEdit->setText(month + QStringLiteral("05"));
      UserClick(f->NextBtn);
      TFileGrid* g = f->InvFrame->Grid;
      const QStringList holding = {QString(), QStringLiteral("10002"), month + QStringLiteral("05"), QStringLiteral("00"),
                                   QStringLiteral("100"), QStringLiteral("6120"), QStringLiteral("612000"), QStringLiteral("0")};
      for (int c = 0; c < holding.size(); ++c) g->SetCells(c, 1, holding[c]);
      UserClick(f->NextBtn);
      UserClick(f->NextBtn);
    });
    form->AccAddMenuClick();
    catcher_->Pause(false);
  }
  // The new account's deposit row takes the trades' money.
  QString deposit;
  bool inAccount = false;
  for (const QString& row : AccountList->Lines()) {
    if (GetTabField(row, 2) == QStringLiteral("なごみ証券（特定口座）")) inAccount = true;
    else if (inAccount && GetTabField(row, 4) == QStringLiteral("14") && deposit.isEmpty()) deposit = row.mid(2, 8);
  }
  ASSERT_FALSE(deposit.isEmpty());
  const struct {
    int day;
    TTRType type;
    int count, price;
    int64_t fee;
    const char* memo;
  } trades[] = {{9, ttBuy, 100, 6080, 550, "NISA成長投資枠で買い増し"},
                {16, ttBuy, 200, 5950, 1100, "押し目買い（指値）"},
                {22, ttSell, 150, 6310, 880, "一部利益確定"},
                {28, ttBuy, 50, 6240, 275, ""}};
  for (const auto& t : trades) {
    TTradeData trade = Trade(month + QStringLiteral("%1").arg(t.day, 2, 10, QLatin1Char('0')), t.type, t.count, t.price,
                             t.fee, QString::fromUtf8(t.memo));
    trade.AccNo = deposit;
    bool changed = false;
    DataForm->TradeWrite(DataForm->GetNewMActNo(false) + QStringLiteral("0000"), trade, changed);
  }
  DataForm->ViewerMake(false);
  nk::MainFormServices().FrameReshow();
  // (The opening line is a system line: it offers no line menu to show.)
  if (OpenFromViewer(QStringLiteral("任天堂"), month) != nullptr) Take(QStringLiteral("household_brand_register"));
  Leave();
}

// The wallet's register: a new memo of a category whose memo numbers are used up, then a line
// moved to a day that holds 9,999 lines; each box as it shows, and the register after it.
TEST_F(RegisterGallery, WalletRefusals) {
  OpenHousehold();
  Prepare();
  // The food category's memo numbers are used up to the last.
  TActData food;
  ActDataClear(food);
  food.AccNo = wallet_;
  food.CatNo = expense_[0];
  food.AValue = Currency::FromInt(-1);
  QString code;
  GetActCatNo(food, code);
  {
    TNotesTable& t = *DataForm->NotesTable;
    nk::OpenedTable open(t, 2);
    t.Append();
    t.SetNKey(nk::NotesKey(code, QStringLiteral("000001"), QStringLiteral("999999")));
    t.SetNNotes(QStringLiteral("昼食"));
    t.Post();
  }
  nk::NotesIndexReset();
  // Last month, whole.
  const QString month = nk::DateToText(MonthStart(1)).left(8);
  TActualFrame* reg = OpenFromViewer(QStringLiteral("財布"), month);
  ASSERT_NE(reg, nullptr);
  const int shop = RowOf(reg, month + QStringLiteral("03"), QStringLiteral("スーパー"));
  ASSERT_GT(shop, 0);
  const int other = shop + 2 < reg->Grid->RowCount() - 1 ? shop + 2 : 1;

  catcher_->SetPrefix(QStringLiteral("household_register_memo_full"));
  ASSERT_TRUE(EditCell(reg, 2, shop + 1));
  reg->Edit->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("町内会の会費（四月〜九月分）"));
  UserKey(reg->Edit, Qt::Key_V, Qt::ControlModifier);
  UserKey(reg->Edit, Qt::Key_Return);
  QTest::qWait(50);
  ClickCell(reg, 1, other);
  Settle();
  QTest::qWait(100);
  Take(QStringLiteral("household_register_memo_full_after"));

  // The sixth of the month holds no line of the data set: 9,999 lines of the bank account fill it.
  const QString full = month + QStringLiteral("06");
  PlaceDayLines(*DataForm, full, 1, 9999, QStringLiteral("90000000"), bank_, expense_[0]);
  catcher_->SetPrefix(QStringLiteral("household_register_full_day"));
  ASSERT_TRUE(EditCell(reg, 1, shop));
  reg->Edit->selectAll();
  QTest::keyClicks(reg->Edit, full);
  UserKey(reg->Edit, Qt::Key_Return);
  QTest::qWait(50);
  ClickCell(reg, 1, other);
  Settle();
  QTest::qWait(100);
  Take(QStringLiteral("household_register_full_day_after"));
  // The refused memo still in its cell is told again when the line is stored (at the latest as
  // the register closes).
  catcher_->SetPrefix(QStringLiteral("household_register_memo_full_again"));
  // The line given back its own date, so that the register closes without another question.
  reg->Edit->selectAll();
  QTest::keyClicks(reg->Edit, month + QStringLiteral("03"));
  UserKey(reg->Edit, Qt::Key_Return);
  Settle();
  Leave();
  Settle();
  catcher_->SetPrefix(QString());
}

}  // namespace
}  // namespace nktest
