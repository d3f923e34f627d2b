// The wizard's investment and loan pages as a user drives them: holdings typed into the grid
// by keys (a brand from its pick list, a dollar fund whose amount needs a rate that is asked
// for), the loan pages with their pickers and groups, the loan window (a stand-in) whose
// payments are stored as it returns them, and a loan renamed through "変更". Pictures of each
// page for a look (NK_SHOT_DIR).
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsPopup.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "entry/Account.h"
#include "entry/AccountCalls.h"
#include "entry/AccountHoldings.h"
#include "entry/ActualCalls.h"
#include "store/Funcs.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/GridPopupsOnX.h"
#include "tests/common/UserInput.h"
#include "tests/common/XServer.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

void InvestLoanShot(QWidget& w, const QString& name) {
  const QString dir = qEnvironmentVariable("NK_SHOT_DIR");
  if (!dir.isEmpty()) w.grab().save(dir + "/" + name + ".png");
}

// Japanese text through the input method, ASCII as keys.
void TypeInvestLoanText(QWidget* w, const QString& text) {
  if (!w->hasFocus()) w->setFocus();
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(w, QString(ch));
    } else {
      QInputMethodEvent ev;
      ev.setCommitString(QString(ch));
      QCoreApplication::sendEvent(w, &ev);
    }
  }
}

// Types into a field after selecting what it holds.
void Retype(TEditEs* e, const QString& text) {
  e->setFocus();
  e->selectAll();
  TypeInvestLoanText(e, text);
}

// Chooses the line of the open pick list whose second field is `key`, by keys.
void ChooseInPopList(const QString& key) {
  TPopListForm* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TPopListForm*>(w); p != nullptr && p->isVisible()) list = p;
  ASSERT_NE(list, nullptr) << "a pick list is open";
  int row = -1;
  for (int r = 0; r < list->BaseList.size(); ++r)
    if (GetTabField(list->BaseList[r], 2) == key) row = r;
  ASSERT_GE(row, 0) << key.toStdString();
  for (int guard = 0; list->CurrentRow < row && guard < 60; ++guard) QTest::keyClick(list->Grid, Qt::Key_Down);
  for (int guard = 0; list->CurrentRow > row && guard < 60; ++guard) QTest::keyClick(list->Grid, Qt::Key_Up);
  QTest::keyClick(list->Grid, Qt::Key_Return);
  QCoreApplication::processEvents();
}

// Opens the levelled list of a loan field by its Down key and chooses the line of code.
void ChooseInLPopList(TEditEs* field, const QString& code) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Down);
  QCoreApplication::processEvents();
  TLPopListForm* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TLPopListForm*>(w); f && f->isVisible()) list = f;
  ASSERT_NE(list, nullptr) << "the pick list opened";
  int row = -1;
  for (int r = 0; r < list->RowCount(); ++r)
    if (list->BaseList->at(list->IndexList[static_cast<size_t>(r)]).mid(2, 8) == code) row = r;
  ASSERT_GE(row, 0) << code.toStdString();
  for (int guard = 0; list->CurrentRow < row && guard < 200; ++guard) UserKey(list, Qt::Key_Down);
  for (int guard = 0; list->CurrentRow > row && guard < 200; ++guard) UserKey(list, Qt::Key_Up);
  UserKey(list, Qt::Key_Return);
  QCoreApplication::processEvents();
}

// A key into the holdings grid's editor (or the grid when no editor is shown).
void GridKey(TEditGridFrame* frame, int key) {
  QCoreApplication::processEvents();
  QWidget* target = frame->EditorShown() ? static_cast<QWidget*>(frame->Edit) : frame->Grid;
  QTest::keyClick(target, static_cast<Qt::Key>(key));
  QTest::qWait(30);  // the editor is placed once the events of the moment are handled
}

void GridType(TEditGridFrame* frame, const QString& text) {
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame->EditorShown()) << "an editor on " << frame->Grid->Col() << "," << frame->Grid->Row();
  frame->Edit->selectAll();
  QTest::keyClicks(frame->Edit, text);
  // The first Enter stores the edited cell, the next one moves on.
  const int col = frame->Grid->Col(), row = frame->Grid->Row();
  GridKey(frame, Qt::Key_Return);
  if (frame->Grid->Col() == col && frame->Grid->Row() == row) GridKey(frame, Qt::Key_Return);
}

// The wizard's steps to the holdings page of a new investment account ("ネット証券", opened on
// 2024/01/04), the brand list opened on its first row; then `then`.
std::vector<std::function<void()>> ToHoldingsBrandList(TAccountForm& f, std::vector<std::function<void()>> then) {
  std::vector<std::function<void()>> steps{[&f] {
                                             UserClick(f.KindButtons["13"], QPoint(8, 12));
                                             UserClick(f.NextBtn);
                                           },
                                           [&f] {
                                             TypeInvestLoanText(f.NameEdit, "ネット証券");
                                             UserClick(f.NextBtn);
                                           },
                                           [&f] {
                                             Retype(f.DateEdit, "2024/01/04");
                                             UserClick(f.NextBtn);
                                           },
                                           [&f] {
                                             ASSERT_EQ(f.Page(), nk::AccPage::Inve);
                                             GridKey(f.InvFrame, Qt::Key_Down);
                                           }};
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

class AccountInvestLoanFormTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    form_->LoanTable->CreateTable();
    nk::ResetAccountCalls();
    nk::InvalidateAccInfoCache();
    form_->AccountWrite();
    form_->ViewerMake(false);
    savedLoan_ = nk::ActualServices().ExecuteLoan;
    savedRelease_ = nk::ActualServices().ReleaseLoan;
  }
  void TearDown() override {
    nk::ActualServices().ExecuteLoan = savedLoan_;
    nk::ActualServices().ReleaseLoan = savedRelease_;
    nk::ResetAccountCalls();
    JournalTest::TearDown();
  }
  decltype(nk::ActualCalls::ExecuteLoan) savedLoan_;
  decltype(nk::ActualCalls::ReleaseLoan) savedRelease_;
};

TEST_F(AccountInvestLoanFormTest, HoldingsTypedByKeysAndADollarFundsRate) {
  QStringList rateCalls;
  int rateAnswer = mrCancel;
  nk::AccountServices().ExecuteRate = [&](const QString& tag, TRateType, const QString& key, TDateTime date) {
    rateCalls << tag + ":" + key + ":" + nk::DateToText(date);
    if (rateAnswer == mrOk) form_->PutMRate(key, nk::DateToText(date), 150);
    MRateCacheClear();
    return rateAnswer;
  };
  ScopedMessageResponder answers(mrOk);
  BrandList->Add("20002\t米国株ファンド\tF02\t0\tUS\t0\t0\t0");
  TAccountForm f;
  f.CalledForm = "Viewer";
  TEditGridFrame* grid = f.InvFrame;
  const int result = RunModal(
      &f, {[&] {
             UserClick(f.KindButtons["13"], QPoint(8, 12));
             UserClick(f.NextBtn);
           },
           [&] {
             TypeInvestLoanText(f.NameEdit, "ネット証券");
             UserClick(f.NextBtn);
           },
           [&] {
             Retype(f.DateEdit, "2024/01/04");
             Retype(f.CarryEdit, "300000");
             UserClick(f.NextBtn);
           },
           [&] {
             ASSERT_EQ(f.Page(), nk::AccPage::Inve);
             EXPECT_EQ(grid->Grid->Col(), nk::kHoldBrand);
             EXPECT_EQ(grid->Grid->Row(), 1);
             GridKey(grid, Qt::Key_Down);  // the brand list
           },
           [&] { ChooseInPopList("10001"); },
           [&] {
             EXPECT_EQ(grid->Grid->Cells(nk::kHoldBrand, 1), "10001");
             EXPECT_EQ(grid->Grid->Cells(nk::kHoldTrade, 1), "00");
             GridKey(grid, Qt::Key_Return);  // to the date
             GridType(grid, "2023/12/01");   // to the quantity (the trade column is skipped)
             EXPECT_EQ(grid->Grid->Col(), nk::kHoldQty);
             GridType(grid, "100");
             GridType(grid, "2000");          // the amount follows, and is editable for a yen brand
             EXPECT_EQ(grid->Grid->Col(), nk::kHoldAmount);
             EXPECT_EQ(grid->Grid->Cells(nk::kHoldAmount, 1), "200000");
             GridKey(grid, Qt::Key_Return);
             GridType(grid, "1100");          // fees, then the next row's brand
             EXPECT_EQ(grid->Grid->Row(), 2);
             EXPECT_EQ(grid->Grid->Col(), nk::kHoldBrand);
             GridKey(grid, Qt::Key_Down);
           },
           [&] { ChooseInPopList("20002"); },
           [&] {
             // A fund: no trade cell; a dollar price skips the locked amount.
             EXPECT_EQ(grid->Grid->Cells(nk::kHoldTrade, 2), "");
             GridKey(grid, Qt::Key_Return);
             GridType(grid, "2023/11/01");
             GridType(grid, "10");
             GridType(grid, "12.5");
             EXPECT_EQ(grid->Grid->Col(), nk::kHoldFees);
             EXPECT_EQ(grid->Grid->Cells(nk::kHoldAmount, 2), "");  // no dollar rate yet
             InvestLoanShot(f, "account_invest_grid");
             UserClick(f.NextBtn);
           },
           [&] {
             ASSERT_EQ(f.Page(), nk::AccPage::DispInve);
             EXPECT_EQ(f.InvFrameI->Grid->Cells(nk::kHoldBrand, 2), "20002");
             EXPECT_FALSE(f.InvFrameI->isEnabled());
             InvestLoanShot(f, "account_invest_confirm");
             UserClick(f.NextBtn);  // the rate window opens and is cancelled: the page stays
           },
           [&] {
             EXPECT_EQ(rateCalls, QStringList{"Account:US:2024/01/04"});
             EXPECT_EQ(f.Page(), nk::AccPage::Inve);
             EXPECT_TRUE(f.isVisible());
             rateAnswer = mrOk;
             UserClick(f.NextBtn);
           },
           [&] { UserClick(f.NextBtn); }});
  ASSERT_EQ(result, mrOk);
  const QString code = nk::RowCode(f.AccData);
  EXPECT_EQ(GetAccInfo(code),
            "2\t1\t10001\t2023/12/01\t00\t100\t2000\t200000\t1100\t2\t20002\t2023/11/01\t00\t10\t12.5\t18750\t0");
  EXPECT_TRUE(answers.Texts().join("|").contains("米ドルの2024/01/04の通貨レートは未登録です。"));
}

// The quantity's calculator, opened by the cell's button or by Down: the editor stays on its cell
// while it is open, the result is stored in the cell as a typed quantity is, and the amount
// follows from it and the price typed next.
TEST_F(AccountInvestLoanFormTest, AHoldingsCalculatorResultIsStoredAsATypedOne) {
  TCalcEs calc;
  TCalcEs* const saved = CalcPopup;
  CalcPopup = &calc;
  for (bool byDown : {false, true}) {
    SCOPED_TRACE(byDown ? "opened by Down" : "opened by the button");
    ScopedMessageResponder answers(mrOk);
    TAccountForm f;
    f.CalledForm = "Viewer";
    TEditGridFrame* grid = f.InvFrame;
    bool stood = false;
    QString quantity, amount;
    RunModal(&f, ToHoldingsBrandList(f, {[&] { ChooseInPopList("10001"); },
                                         [&] {
                                           GridKey(grid, Qt::Key_Return);  // to the date
                                           GridType(grid, "2023/12/01");   // to the quantity
                                           ASSERT_EQ(grid->Grid->Col(), nk::kHoldQty);
                                           ASSERT_TRUE(grid->EditorShown());
                                           AnswerPopup([&calc] { return static_cast<QWidget*>(calc.Form()); },
                                                       [&](QWidget* form) {
                                                         stood = grid->EditorShown() && grid->EditCol() == nk::kHoldQty;
                                                         for (int key : {Qt::Key_1, Qt::Key_0, Qt::Key_0, Qt::Key_Return})
                                                           UserKey(form, key);
                                                       },
                                                       [&] {
                                                         if (byDown) UserKey(grid->Edit, Qt::Key_Down);
                                                         else UserClick(grid->Btn);
                                                       });
                                           QCoreApplication::processEvents();
                                           quantity = grid->Grid->Cells(nk::kHoldQty, 1);
                                           GridKey(grid, Qt::Key_Return);  // to the price
                                           GridType(grid, "2000");
                                           amount = grid->Grid->Cells(nk::kHoldAmount, 1);
                                           UserClick(f.CancelBtn);
                                         }}));
    EXPECT_TRUE(stood);
    EXPECT_EQ(quantity, "100");
    EXPECT_EQ(amount, "200000");
  }
  CalcPopup = saved;
}

// On the X server, the holdings grid's acquisition-date calendar and quantity calculator, each
// opened by the cell's button and by Down: the editor stays on its cell while the pop-up is open,
// a choice shows in the cell and is in the account stored through 次へ, and after Esc or a click
// on another cell the next key goes to the cell's editor.

// The first holding's date (calendar) or quantity (calculator) cell of `grid` in `f`; a click
// while its pop-up is open goes to the price cell beside it.
GridCellPopup HoldingsCell(TEditGridFrame* grid, const QWidget& f, const GridPopupCase& c) {
  GridCellPopup cell;
  cell.frame = grid;
  cell.col = c.calendar ? nk::kHoldDate : nk::kHoldQty;
  cell.row = 1;
  cell.otherCol = nk::kHoldPrice;
  cell.otherRow = 1;
  cell.rest = f.mapToGlobal(QPoint(f.width() - 20, 10));
  cell.popup = [calendar = c.calendar]() -> QWidget* {
    QWidget* form = calendar ? static_cast<QWidget*>(CalendarPopup->Form()) : static_cast<QWidget*>(CalcPopup->Form());
    return form && form->isVisible() ? form : nullptr;
  };
  return cell;
}

TEST_F(AccountInvestLoanFormTest, TheHoldingsCellsCalendarAndCalculatorOnAWindowSystem) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("AccountInvestLoanFormTest.TheHoldingsCellsCalendarAndCalculatorOnAWindowSystem"));
    return;
  }
  nk::CreateSharedPopups();
  for (const GridPopupCase& c : GridPopupCases()) {
    SCOPED_TRACE(c.Name());
    ScopedMessageResponder answers(mrOk);
    TAccountForm f;
    f.CalledForm = "Viewer";
    TEditGridFrame* grid = f.InvFrame;
    const bool chosen = c.answer == PopupAnswer::Choose;
    const QString choice = c.calendar ? QStringLiteral("2023/12/02") : QStringLiteral("5");
    const auto onPage = [&f](nk::AccPage page) {
      return QTest::qWaitFor([&f, page] { return f.Page() == page; }, kWindowWaitMs);
    };
    QTimer::singleShot(0, &f, [&] {
      [&] {
        UserClick(f.KindButtons["13"], QPoint(8, 12));
        UserClick(f.NextBtn);
        ASSERT_TRUE(onPage(nk::AccPage::Base1));
        TypeInvestLoanText(f.NameEdit, "ネット証券");
        UserClick(f.NextBtn);
        ASSERT_TRUE(onPage(nk::AccPage::Base2));
        Retype(f.DateEdit, "2024/01/04");
        UserClick(f.NextBtn);
        ASSERT_TRUE(onPage(nk::AccPage::Inve));
        // A holding of 100 shares at 2,000 on the first row, an empty row after it.
        const QStringList cells = {"", "10001", "2023/12/01", "00", "100", "2000", "200000", "0"};
        grid->Grid->SetRowCount(3);
        for (int i = 0; i < nk::kHoldingsCols; ++i) grid->Grid->SetCells(i, 1, cells[i]);
        ASSERT_TRUE(ActivateOnServer(&f)) << "the window did not become active on the X server";
        const GridCellPopup cell = HoldingsCell(grid, f, c);
        DriveGridCellPopup(cell, c, c.calendar ? QStringLiteral("2023/12/01") : QStringLiteral("100"), choice);
        if (!chosen) return;
        // 次へ with the pointer, then on through the confirmation page, which stores.
        const QPoint next = f.NextBtn->mapToGlobal(f.NextBtn->rect().center());
        XDoTool({"mousemove", "--sync", QString::number(next.x()), QString::number(next.y()), "click", "1"});
        ASSERT_TRUE(onPage(nk::AccPage::DispInve)) << "the holdings page was not left";
        UserClick(f.NextBtn);
        EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.isVisible(); }, kWindowWaitMs)) << "the account was not stored";
      }();
      // Closed whatever happened above, so that a failure ends the case.
      if (f.isVisible()) {
        grid->DiscardEditor();
        f.reject();
      }
    });
    const int result = f.exec();
    EXPECT_EQ(result == mrOk, chosen) << result;
    if (!chosen || result != mrOk) continue;
    // One holding: its number, brand, date, trade, quantity, price, amount and fees.
    const QStringList info = GetAccInfo(nk::RowCode(f.AccData)).split(u'\t');
    ASSERT_EQ(info.size(), 9) << info.join(u'|').toStdString();
    EXPECT_EQ(info[3], c.calendar ? choice : QStringLiteral("2023/12/01"));
    EXPECT_EQ(info[5], c.calendar ? QStringLiteral("100") : choice);
  }
}

// The same on the confirmation page's holdings grid of an account opened for a change (変更
// unlocks it): a choice shows in the cell and is in the account stored by OK, and after Esc or a
// click on another cell the next key goes to the cell's editor.
TEST_F(AccountInvestLoanFormTest, TheChangedHoldingsCellsCalendarAndCalculatorOnAWindowSystem) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("AccountInvestLoanFormTest.TheChangedHoldingsCellsCalendarAndCalculatorOnAWindowSystem"));
    return;
  }
  nk::CreateSharedPopups();
  AccountList->Insert(AccountList->IndexOfKey("2H900000"), "-21A000020\tネット証券\t\t13\tJP\t2024/01/04\t0");
  for (const GridPopupCase& c : GridPopupCases()) {
    SCOPED_TRACE(c.Name());
    ScopedMessageResponder answers(mrOk);
    // A holding of 100 shares at 2,000, as each case finds it.
    ASSERT_TRUE(nk::WriteAccInfo("1A000020", "1\t1\t10001\t2023/12/01\t00\t100\t2000\t200000\t0"));
    TAccountForm f;
    f.CalledForm = "Viewer";
    f.EditMode = emRep;
    f.AccData = (*AccountList)[nk::IndexOfCode(*AccountList, "1A000020")];
    f.SAccNo = "1A000020";
    TEditGridFrame* grid = f.InvFrameI;
    const bool chosen = c.answer == PopupAnswer::Choose;
    const QString choice = c.calendar ? QStringLiteral("2023/12/02") : QStringLiteral("5");
    QTimer::singleShot(0, &f, [&] {
      [&] {
        ASSERT_EQ(f.Page(), nk::AccPage::DispInve);
        ASSERT_TRUE(ActivateOnServer(&f)) << "the window did not become active on the X server";
        UserClick(f.PrevBtn);  // 変更
        ASSERT_TRUE(grid->isEnabled()) << "変更 left the holdings locked";
        const GridCellPopup cell = HoldingsCell(grid, f, c);
        DriveGridCellPopup(cell, c, c.calendar ? QStringLiteral("2023/12/01") : QStringLiteral("100"), choice);
        if (!chosen) return;
        // OK with the pointer stores the change.
        const QPoint ok = f.NextBtn->mapToGlobal(f.NextBtn->rect().center());
        XDoTool({"mousemove", "--sync", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
        EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.isVisible(); }, kWindowWaitMs)) << "the change was not stored";
      }();
      // Closed whatever happened above, so that a failure ends the case.
      if (f.isVisible()) {
        grid->DiscardEditor();
        f.reject();
      }
    });
    const int result = f.exec();
    EXPECT_EQ(result == mrOk, chosen) << result;
    if (!chosen || result != mrOk) continue;
    const QStringList info = GetAccInfo("1A000020").split(u'\t');
    ASSERT_EQ(info.size(), 9) << info.join(u'|').toStdString();
    EXPECT_EQ(info[3], c.calendar ? choice : QStringLiteral("2023/12/01"));
    EXPECT_EQ(info[5], c.calendar ? QStringLiteral("100") : choice);
  }
}

// The acquisition date takes held days only: the starting trade is stored on it. A day outside,
// typed into the cell, is refused with the date message and the editor stays on it.
TEST_F(AccountInvestLoanFormTest, AnAcquisitionDateOutsideTheDaysHeldIsRefused) {
  struct Case {
    const char* date;
    const char* refusal;
  };
  const Case cases[] = {
      {"2100/01/01", "2100年以降の日付は設定できません。"},
      {"1979/12/31", "1980年より前の日付は設定できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    ScopedMessageResponder answers(mrOk);
    TAccountForm f;
    f.CalledForm = "Viewer";
    TEditGridFrame* grid = f.InvFrame;
    const int result = RunModal(&f, ToHoldingsBrandList(f, {
        [&] { ChooseInPopList("10001"); },
        [&] {
          GridKey(grid, Qt::Key_Return);  // to the date
          ASSERT_EQ(grid->Grid->Col(), nk::kHoldDate);
          grid->Edit->selectAll();
          QTest::keyClicks(grid->Edit, c.date);
          GridKey(grid, Qt::Key_Return);
          EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(c.refusal)});
          EXPECT_EQ(grid->Grid->Col(), nk::kHoldDate);
          EXPECT_TRUE(grid->EditorShown());
          GridType(grid, "2023/12/01");
          GridType(grid, "100");
          GridType(grid, "2000");
          UserClick(f.NextBtn);
        },
        [&] { UserClick(f.NextBtn); },
        [&] { UserClick(f.NextBtn); }}));
    ASSERT_EQ(result, mrOk);
    const QString info = GetAccInfo(nk::RowCode(f.AccData));
    EXPECT_TRUE(info.contains("\t2023/12/01\t")) << info.toStdString();
    EXPECT_FALSE(info.contains(QString::fromLatin1(c.date))) << info.toStdString();
  }
}

// The editor shows its whole text: QLineEdit keeps 2 pixels free on each side.
bool EditShowsAll(TEditEs* edit) {
  return edit->fontMetrics().horizontalAdvance(edit->text()) + 4 <= edit->contentsRect().width();
}

// Tab in a holdings editor stores what was typed and leaves the grid for the next control; the
// grid's own keys (Enter and the arrows) walk its cells, the trade column (off the Enter path)
// by the arrows.
TEST_F(AccountInvestLoanFormTest, TabStoresWhatWasTypedAndLeavesTheGrid) {
  ScopedMessageResponder answers(mrOk);
  TAccountForm f;
  f.CalledForm = "Viewer";
  TEditGridFrame* grid = f.InvFrame;
  RunModal(&f, ToHoldingsBrandList(f, {
                [&] { ChooseInPopList("10001"); },
                [&] {
                  GridKey(grid, Qt::Key_Return);
                  ASSERT_EQ(grid->Grid->Col(), nk::kHoldDate);
                  ASSERT_TRUE(grid->EditorShown());
                  grid->Edit->selectAll();
                  QTest::keyClicks(grid->Edit, "2023/12/01");
                  EXPECT_TRUE(EditShowsAll(grid->Edit)) << grid->Edit->contentsRect().width();
                  InvestLoanShot(f, "account_invest_date_editor");
                  UserKey(grid->Edit, Qt::Key_Tab);
                  QTest::qWait(30);
                  EXPECT_EQ(grid->Grid->Cells(nk::kHoldDate, 1), "2023/12/01");
                  EXPECT_FALSE(grid->EditorShown());
                  QWidget* focus = QApplication::focusWidget();
                  EXPECT_TRUE(focus && focus != grid->Grid && !grid->isAncestorOf(focus));
                  // Back in the grid: Right walks on to the trade and the quantity cells.
                  grid->Grid->setFocus();
                  QTest::qWait(30);
                  // (A Right inside an editor's text first moves its caret to the end.)
                  for (int i = 0; i < 4 && grid->Grid->Col() != nk::kHoldTrade; ++i) GridKey(grid, Qt::Key_Right);
                  EXPECT_EQ(grid->Grid->Col(), nk::kHoldTrade);
                  for (int i = 0; i < 4 && grid->Grid->Col() != nk::kHoldQty; ++i) GridKey(grid, Qt::Key_Right);
                  ASSERT_EQ(grid->Grid->Col(), nk::kHoldQty);
                  GridType(grid, "100");
                  EXPECT_EQ(grid->Grid->Cells(nk::kHoldQty, 1), "100");
                  ASSERT_EQ(grid->Grid->Col(), nk::kHoldPrice);
                  GridType(grid, "2000");
                  EXPECT_EQ(ParseFloat(grid->Grid->Cells(nk::kHoldPrice, 1)), 2000);
                  EXPECT_EQ(grid->Grid->Cells(nk::kHoldAmount, 1), "200000");
                  InvestLoanShot(f, "account_invest_tab");
                }}));
  EXPECT_EQ(grid->Grid->Row(), 1);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" | ").toStdString();
}

// A minus typed into the price, the amount or the fees of a holding is dropped when the cell is
// left: a starting holding never has a negative price, cost or fee.
TEST_F(AccountInvestLoanFormTest, NegativeHoldingValuesBecomePositive) {
  struct Case {
    int col;
    const char* typed;
    double price, amount, fees;
  };
  const Case cases[] = {
      {nk::kHoldPrice, "-2000", 2000, 200000, 0},
      {nk::kHoldAmount, "-150000", 2000, 150000, 0},
      {nk::kHoldFees, "-500", 2000, 200000, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    ScopedMessageResponder answers(mrOk);
    TAccountForm f;
    f.CalledForm = "Viewer";
    TEditGridFrame* grid = f.InvFrame;
    RunModal(&f, ToHoldingsBrandList(f, {
                  [&] { ChooseInPopList("10001"); },
                  [&] {
                    GridKey(grid, Qt::Key_Return);
                    GridType(grid, "2023/12/01");
                    GridType(grid, "100");
                    GridType(grid, "2000");
                    const TRect cell = grid->Grid->CellRect(c.col, 1);
                    UserClick(grid->Grid->viewport(), QPoint(cell.Left + 30, (cell.Top + cell.Bottom) / 2));
                    QTest::qWait(30);
                    ASSERT_EQ(grid->Grid->Col(), c.col);
                    ASSERT_TRUE(grid->EditorShown());
                    grid->Edit->selectAll();
                    QTest::keyClicks(grid->Edit, c.typed);
                    UserKey(grid->Edit, Qt::Key_Tab);
                    QTest::qWait(30);
                    f.reject();
                  }}));
    EXPECT_EQ(ParseFloat(grid->Grid->Cells(nk::kHoldQty, 1)), 100);
    EXPECT_EQ(ParseFloat(grid->Grid->Cells(nk::kHoldPrice, 1)), c.price);
    EXPECT_EQ(ParseFloat(grid->Grid->Cells(nk::kHoldAmount, 1)), c.amount);
    EXPECT_EQ(ParseFloat(grid->Grid->Cells(nk::kHoldFees, 1)), c.fees);
  }
}

// A quantity past the amount range: the wheel over the holdings and 次へ leave the editor on its
// cell with one message, the page stays, and the cell keeps no refused figure.
TEST_F(AccountInvestLoanFormTest, AHoldingPastTheRangeKeepsThePageOnItsCell) {
  ScopedMessageResponder answers(mrOk);
  TAccountForm f;
  f.CalledForm = "Viewer";
  TEditGridFrame* grid = f.InvFrame;
  nk::AccPage page = nk::AccPage::Menu;
  bool shown = false;
  QString cell;
  RunModal(&f, ToHoldingsBrandList(f, {
                [&] { ChooseInPopList("10001"); },
                [&] {
                  GridKey(grid, Qt::Key_Return);
                  GridType(grid, "2023/12/01");
                  GridType(grid, "100");
                  ASSERT_EQ(grid->Grid->Col(), nk::kHoldPrice);
                  ASSERT_TRUE(grid->EditorShown());
                  QGuiApplication::clipboard()->setText("1e20");
                  grid->Edit->selectAll();
                  UserKey(grid->Edit, Qt::Key_V, Qt::ControlModifier);
                  UserWheel(grid->Grid->viewport(), -1);
                  QTest::qWait(30);
                  UserClick(f.NextBtn);
                  QTest::qWait(30);
                  page = f.Page();
                  shown = grid->EditorShown() && grid->EditCol() == nk::kHoldPrice && grid->EditRow() == 1;
                  cell = grid->Grid->Cells(nk::kHoldPrice, 1);
                  grid->DiscardEditor();
                  f.reject();
                }}));
  EXPECT_EQ(page, nk::AccPage::Inve);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(cell.contains(u"e20") || cell.size() > 15) << cell.toStdString();
  EXPECT_EQ(answers.Texts(), QStringList{nk::AmountBeyondRangeMessage()});
}

// A dollar price too wide for its cell shows "#" marks that start after the "$" box at the cell's
// left: none drawn under the box, none cut at the cell's edge.
TEST_F(AccountInvestLoanFormTest, AHoldingsPriceTooWideShowsWholeMarksBesideItsSymbol) {
  ScopedMessageResponder answers(mrOk);
  BrandList->Add("20002\t米国株ファンド\tF02\t0\tUS\t0\t0\t0");
  TAccountForm f;
  f.CalledForm = "Viewer";
  TEditGridFrame* grid = f.InvFrame;
  std::vector<DrawnText> texts;
  QRect cell;
  int boxRight = 0;
  RunModal(&f, ToHoldingsBrandList(f, {[&] { ChooseInPopList("20002"); },
                                       [&] {
                                         GridKey(grid, Qt::Key_Return);
                                         GridType(grid, "2023/11/01");
                                         GridType(grid, "10");
                                         ASSERT_EQ(grid->Grid->Col(), nk::kHoldPrice);
                                         GridType(grid, "12345678901234");
                                         ASSERT_NE(grid->Grid->Col(), nk::kHoldPrice);
                                         cell = grid->Grid->CellRect(nk::kHoldPrice, 1).ToQRect();
                                         boxRight = cell.left() + 1 + QFontMetrics(grid->Grid->font()).horizontalAdvance(u"$"_qs) + 4;
                                         texts = TextsDrawnBy(grid->Grid->viewport());
                                         grid->DiscardEditor();
                                         f.reject();
                                       }}));
  ASSERT_FALSE(cell.isEmpty());
  int marks = 0;
  for (const DrawnText& t : texts) {
    if (t.at.y() < cell.top() || t.at.y() > cell.bottom() || t.at.x() >= cell.right()) continue;
    if (t.text.isEmpty() || t.text.count(u'#') != t.text.size()) continue;
    ++marks;
    EXPECT_GE(t.at.x(), boxRight) << t.text.toStdString();
  }
  EXPECT_EQ(marks, 1) << "the price shows the marks";
}

// Two margin sells whose amounts fit one by one but not as the unsettled cash they make: OK on
// the confirmation page refuses them with the range message, back on the holdings page at the
// last position, and stores nothing.
TEST_F(AccountInvestLoanFormTest, UnsettledCashPastTheRangeIsRefusedAtOK) {
  ScopedMessageResponder answers(mrOk);
  const int accounts = AccountList->Count();
  TAccountForm f;
  f.CalledForm = "Viewer";
  TFileGrid* grid = f.InvFrame->Grid;
  nk::AccPage refusedOn = nk::AccPage::Menu;
  int refusedRow = 0;
  const int result = RunModal(&f, ToHoldingsBrandList(f, {
                [&] { ChooseInPopList("10001"); },
                [&] {
                  grid->SetRowCount(4);
                  for (int r = 1; r <= 2; ++r) {
                    const QStringList cells = {"", "10001", "2023/12/10", "01", "1", "900000000000000", "900000000000000", "0"};
                    for (int c = 0; c < nk::kHoldingsCols; ++c) grid->SetCells(c, r, cells[c]);
                  }
                  UserClick(f.NextBtn);
                },
                [&] {
                  ASSERT_EQ(f.Page(), nk::AccPage::DispInve);
                  UserClick(f.NextBtn);
                },
                [&] {
                  refusedOn = f.Page();
                  refusedRow = grid->Row();
                  f.reject();
                }}));
  EXPECT_NE(result, mrOk);
  EXPECT_EQ(refusedOn, nk::AccPage::Inve);
  EXPECT_EQ(refusedRow, 2);
  EXPECT_EQ(answers.Texts(), QStringList{"保有銘柄の未決済金：\r\r" + nk::AmountBeyondRangeMessage()});
  EXPECT_EQ(AccountList->Count(), accounts);
  EXPECT_TRUE(AccountList->Text().indexOf("ネット証券") < 0);
}

// The brand and trade editors show their whole text (a brand's name from its start), and
// Shift+Tab from an editor leaves the grid for the previous control.
TEST_F(AccountInvestLoanFormTest, HoldingsEditorsShowTheirTextAndShiftTabLeavesTheGrid) {
  ScopedMessageResponder answers(mrOk);
  BrandList->Add("10003\tミライ電機\t6999\t0\tJP\t1\t0\t0");
  TAccountForm f;
  f.CalledForm = "Viewer";
  TEditGridFrame* grid = f.InvFrame;
  RunModal(&f, ToHoldingsBrandList(f, {
                [&] { ChooseInPopList("10003"); },
                [&] {
                  QTest::qWait(30);
                  ASSERT_EQ(grid->Grid->Col(), nk::kHoldBrand);
                  ASSERT_TRUE(grid->EditorShown());
                  EXPECT_EQ(grid->Edit->text(), "ミライ電機");
                  EXPECT_TRUE(EditShowsAll(grid->Edit)) << grid->Edit->contentsRect().width();
                  EXPECT_EQ(grid->Edit->cursorPosition(), 0);
                  InvestLoanShot(f, "account_invest_brand_editor");
                  const TRect cell = grid->Grid->CellRect(nk::kHoldTrade, 1);
                  UserClick(grid->Grid->viewport(), QPoint(cell.Left + 6, (cell.Top + cell.Bottom) / 2));
                },
                [&] {
                  QTest::qWait(30);
                  ASSERT_EQ(grid->Grid->Col(), nk::kHoldTrade);
                  ASSERT_TRUE(grid->EditorShown());
                  EXPECT_EQ(grid->Edit->text(), "買い");
                  EXPECT_TRUE(EditShowsAll(grid->Edit)) << grid->Edit->contentsRect().width();
                  InvestLoanShot(f, "account_invest_trade_editor");
                  UserKey(grid->Edit, Qt::Key_Backtab, Qt::ShiftModifier);
                  QTest::qWait(30);
                  EXPECT_FALSE(grid->EditorShown());
                  QWidget* focus = QApplication::focusWidget();
                  EXPECT_TRUE(focus && focus != grid->Grid && !grid->isAncestorOf(focus));
                  EXPECT_EQ(grid->Grid->Col(), nk::kHoldTrade);
                }}));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" | ").toStdString();
}

TEST_F(AccountInvestLoanFormTest, NewBrandFromTheBrandList) {
  QStringList tags;
  nk::AccountServices().ExecuteBrandAdd = [&](const QString& tag, QString& key) {
    tags << tag;
    BrandList->Add("10002\t任天堂\t7974\t0\tJP\t1\t0\t0");
    key = "10002";
    return static_cast<int>(mrOk);
  };
  ScopedMessageResponder answers(mrOk);
  TAccountForm f;
  f.CalledForm = "Viewer";
  TEditGridFrame* grid = f.InvFrame;
  RunModal(&f, {[&] {
                  UserClick(f.KindButtons["13"], QPoint(8, 12));
                  UserClick(f.NextBtn);
                },
                [&] {
                  TypeInvestLoanText(f.NameEdit, "ネット証券");
                  UserClick(f.NextBtn);
                },
                [&] { UserClick(f.NextBtn); },
                [&] {
                  ASSERT_EQ(f.Page(), nk::AccPage::Inve);
                  GridKey(grid, Qt::Key_Down);
                },
                [&] { ChooseInPopList("N"); },
                [&] {
                  EXPECT_EQ(tags, QStringList{"Account"});
                  EXPECT_EQ(grid->Grid->Cells(nk::kHoldBrand, 1), "10002");
                  EXPECT_EQ(grid->Grid->Cells(nk::kHoldTrade, 1), "00");
                  EXPECT_EQ(grid->Edit->text(), "任天堂");
                }});
}

// After "変更" the currency field of every kind's confirmation page opens the currency list, and
// the chosen currency becomes the account's.
TEST_F(AccountInvestLoanFormTest, CurrencyChosenOnTheConfirmationPageOfEachKind) {
  struct Case {
    const char* kind;
    const char* code;
    nk::AccPage page;
  };
  const Case cases[] = {{"19", "1A000031", nk::AccPage::Disp},
                        {"12", "1A000032", nk::AccPage::DispBank},
                        {"13", "1A000033", nk::AccPage::DispInve},
                        {"21", "2A000034", nk::AccPage::DispCard}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScopedMessageResponder answers(mrOk);
    AccountList->Insert(AccountList->IndexOfKey("2H900000"),
                        QStringLiteral(".2%1\t口座%2\t\t%2\tJP\t2024/01/04\t0").arg(c.code, c.kind));
    TAccountForm f;
    f.CalledForm = "Viewer";
    f.EditMode = emRep;
    f.AccData = (*AccountList)[nk::IndexOfCode(*AccountList, c.code)];
    f.SAccNo = c.code;
    nk::AccountDispFields& d = c.page == nk::AccPage::Disp       ? f.Disp
                               : c.page == nk::AccPage::DispBank ? f.DispBank
                               : c.page == nk::AccPage::DispInve ? f.DispInve
                                                                 : f.DispCard;
    RunModal(&f, {[&] {
                    ASSERT_EQ(f.Page(), c.page);
                    UserClick(f.PrevBtn);  // 変更
                  },
                  [&] {
                    ASSERT_TRUE(d.MTypeBtn->isEnabled());
                    UserClick(d.MTypeBtn);
                  },
                  [&] { ChooseInPopList("US"); },
                  [&] {
                    EXPECT_EQ(f.AccMType, "US");
                    EXPECT_EQ(d.MTypeEdit->text(), "米ドル($)");
                    InvestLoanShot(f, QStringLiteral("account_confirm_currency_") + c.kind);
                    f.reject();
                  }});
  }
}

TEST_F(AccountInvestLoanFormTest, SettledPositionShownLockedInChangeMode) {
  ScopedMessageResponder answers(mrOk);
  // An account with a margin sell position bought back later.
  AccountList->Insert(AccountList->IndexOfKey("2H900000") - 0, "-21A000020\tネット証券\t\t13\tJP\t2024/01/04\t0");
  ASSERT_TRUE(nk::WriteAccInfo("1A000020", "1\t1\t10001\t2023/12/10\t01\t100\t5000\t500000\t0"));
  QString posKey;
  GetTradeBrandKey("10001", ttPossSell, posKey);
  {
    TTradeTable& t = *form_->TradeTable;
    nk::OpenedTable open(t, 1);
    t.Append();
    t.SetRKey(posKey + "2024/02/01" + "000000420000");
    t.SetRActNo("1A0000200001");
    t.SetRTrade(TRTypeToCode(ttBuyBack));
    t.SetRBCount(100);
    t.Post();
  }
  TAccountForm f;
  f.CalledForm = "Viewer";
  f.EditMode = emRep;
  f.AccData = (*AccountList)[nk::IndexOfCode(*AccountList, "1A000020")];
  f.SAccNo = "1A000020";
  RunModal(&f, {[&] {
                  ASSERT_EQ(f.Page(), nk::AccPage::DispInve);
                  EXPECT_FALSE(f.CreBackLabelI->isVisible());
                  UserClick(f.PrevBtn);  // 変更
                },
                [&] {
                  EXPECT_TRUE(f.InvFrameI->isEnabled());
                  EXPECT_TRUE(f.CreBackLabelI->isVisible());
                  EXPECT_EQ(f.CreBackLabelI->text(), "（精算済みの信用取引データは変更できません）");
                  EXPECT_EQ(f.GetEditType(f.InvFrameI, nk::kHoldQty, 1), etNone);
                  InvestLoanShot(f, "account_invest_settled");
                }});
}

// A holding where the account's or the brand's currency is foreign shows the currency before
// each of its sums: the brand's at the price, the account's at the amount and the fees.
TEST_F(AccountInvestLoanFormTest, ForeignHoldingShowsTheCurrencyOfEachSum) {
  struct Case {
    const char* account;  // the account's currency
    const char* brand;
    const char* price;    // the symbols drawn in the price, amount and fees cells
    const char* amount;
    const char* fees;
  };
  const Case cases[] = {
      {"JP", "20001", "$", "円", "円"},  // a dollar fund in a yen account
      {"US", "10001", "円", "$", "$"},   // a yen stock in a dollar account
      {"US", "20001", "$", "$", "$"},
      {"JP", "10001", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.brand);
    ScopedMessageResponder answers(mrOk);
    const int at = nk::IndexOfCode(*AccountList, "1A000021");
    if (at >= 0) AccountList->Delete(at);
    AccountList->Insert(AccountList->IndexOfKey("2H900000"),
                        QStringLiteral("-21A000021\t外貨証券\t\t13\t%1\t2024/01/04\t0").arg(c.account));
    ASSERT_TRUE(nk::WriteAccInfo("1A000021", QStringLiteral("1\t1\t%1\t2023/12/10\t00\t10\t12.5\t18750\t300")
                                                 .arg(c.brand)));
    TAccountForm f;
    f.CalledForm = "Viewer";
    f.EditMode = emRep;
    f.AccData = (*AccountList)[nk::IndexOfCode(*AccountList, "1A000021")];
    f.SAccNo = "1A000021";
    RunModal(&f, {[&] {
                    ASSERT_EQ(f.Page(), nk::AccPage::DispInve);
                    TFileGrid* g = f.InvFrameI->Grid;
                    const std::vector<DrawnText> texts = TextsDrawnBy(g->viewport());
                    const auto drawn = [&](int col) { return TextsIn(texts, g->CellRect(col, 1).ToQRect()); };
                    const auto symbolOf = [&](int col, const char* symbol) {
                      const QString cell = drawn(col);
                      return QString(symbol).isEmpty() ? !cell.contains("$") && !cell.contains("円")
                                                       : cell.split('|').contains(QString(symbol));
                    };
                    EXPECT_TRUE(symbolOf(nk::kHoldPrice, c.price)) << drawn(nk::kHoldPrice).toStdString();
                    EXPECT_TRUE(symbolOf(nk::kHoldAmount, c.amount)) << drawn(nk::kHoldAmount).toStdString();
                    EXPECT_TRUE(symbolOf(nk::kHoldFees, c.fees)) << drawn(nk::kHoldFees).toStdString();
                    InvestLoanShot(f, QStringLiteral("account_invest_symbols_%1_%2").arg(c.account, c.brand));
                    f.reject();
                  }});
  }
}

TEST_F(AccountInvestLoanFormTest, LoanPagesThroughTheLoanWindow) {
  ScopedMessageResponder answers(mrOk);
  nk::AccountServices().CalcPayValue = [](int count, int, int, Currency value, double, int) {
    return Currency::FromInt(static_cast<int64_t>(value.ToDouble()) / count);
  };
  QString seenRow, seenData;
  nk::ActualServices().ExecuteLoan = [&](const QString& tag, TEditMode mode, QString& row, TFileGrid*& grid, QString& data,
                                         Currency, TDateTime) {
    EXPECT_EQ(tag, "Account");
    EXPECT_EQ(mode, emAdd);
    seenRow = row;
    seenData = data;
    grid = nullptr;
    // The window's schedule starts on the borrowing date; the user typed over the payment.
    QStringList r = row.split('\t');
    r[5] = "2024/05/27";
    r[6] = "-3000000";
    row = r.join('\t');
    QStringList d = data.split('\t');
    d[17] = "27000";
    d[25] = "27000";
    data = d.join('\t');
    return static_cast<int>(mrOk);
  };
  TAccountForm f;
  f.CalledForm = "Viewer";
  nk::AccountLoanFields& l = f.Loan;
  const int result = RunModal(
      &f, {[&] {
             UserClick(f.KindButtons["22"], QPoint(8, 12));
             UserClick(f.NextBtn);
           },
           [&] {
             TypeInvestLoanText(f.NameEdit, "住宅ローン２");
             UserClick(f.NextBtn);
           },
           [&] {
             EXPECT_EQ(f.DateLabel->text(), "ローン借入日 :");
             Retype(f.DateEdit, "2024/05/27");
             Retype(f.CarryEdit, "3000000");
             UserClick(f.NextBtn);
           },
           [&] {
             ASSERT_EQ(f.Page(), nk::AccPage::Loan1);
             EXPECT_TRUE(l.ValueTypeRadioBtn1->isChecked());
             EXPECT_EQ(l.LoanPayCatNoEdit->text(), "その他");  // the default interest category
             ChooseInLPopList(l.ValueAccNoEdit, "1A000001");
           },
           [&] { ChooseInLPopList(l.LoanPayAccNoEdit, "1A000001"); },
           [&] {
             EXPECT_EQ(l.ValueAccNoEdit->text(), "銀行:普通預金");
             InvestLoanShot(f, "account_loan1");
             UserClick(f.NextBtn);
           },
           [&] {
             ASSERT_EQ(f.Page(), nk::AccPage::Loan2);
             UserClick(l.BonusTypeGroup->Buttons(1), QPoint(8, 8));
             EXPECT_TRUE(l.BonusTotalEdit->isEnabled());
             EXPECT_EQ(l.BonusMonthGroup->ItemIndex(), 0);
             InvestLoanShot(f, "account_loan2");
             UserClick(l.BonusTypeGroup->Buttons(0), QPoint(8, 8));
             EXPECT_FALSE(l.BonusTotalEdit->isEnabled());
             UserClick(f.NextBtn);
           },
           [&] {
             ASSERT_EQ(f.Page(), nk::AccPage::Loan3);
             Retype(l.PayCountEdit, "120");
             Retype(l.PayRateEdit, "1.5");
             l.PayDayEdit->setFocus();
             QTest::keyClick(l.PayDayEdit, Qt::Key_Down);
           },
           [&] {
             TPopListForm* list = nullptr;
             for (QWidget* w : QApplication::topLevelWidgets())
               if (auto* p = qobject_cast<TPopListForm*>(w); p != nullptr && p->isVisible()) list = p;
             ASSERT_NE(list, nullptr);
             for (int guard = 0; list->CurrentRow < 26 && guard < 40; ++guard) QTest::keyClick(list->Grid, Qt::Key_Down);
             QTest::keyClick(list->Grid, Qt::Key_Return);
           },
           [&] {
             EXPECT_EQ(l.PayDayEdit->text(), "２７日");
             // Borrowed on the payment day: the first payment falls in the next month.
             EXPECT_EQ(l.FirstTypeGroup->Items(), (QStringList{"2024/05/27", "2024/06/27"}));
             EXPECT_FALSE(l.FirstTypeGroup->Buttons(0)->isEnabled());
             EXPECT_EQ(l.FirstTypeGroup->ItemIndex(), 1);
             EXPECT_EQ(l.MonthPayValueEdit->text(), "25,000");
             // Equal principal offers the unit and both timings; equal payments force them.
             EXPECT_FALSE(l.UnitTypeGroup->isVisible());
             UserClick(l.LoanTypeGroup->Buttons(1), QPoint(8, 8));
             EXPECT_EQ(l.LoanTypeGroup->ItemIndex(), 1) << l.LoanTypeGroup->Buttons(1)->geometry().width();
             EXPECT_TRUE(l.UnitTypeGroup->isVisible());
             EXPECT_EQ(l.UnitTypeGroup->Items(), (QStringList{"10000", "1000", "100", "10", "1"}));
             EXPECT_TRUE(l.RateTypeGroup->Buttons(1)->isEnabled());
             InvestLoanShot(f, "account_loan3");
             UserClick(l.LoanTypeGroup->Buttons(0), QPoint(8, 8));
             EXPECT_FALSE(l.RateTypeGroup->Buttons(1)->isEnabled());
             EXPECT_EQ(l.RateTypeGroup->ItemIndex(), 0);
             EXPECT_EQ(l.OddTypeGroup->ItemIndex(), 1);
             UserClick(f.NextBtn);
           },
           [&] {
             ASSERT_EQ(f.Page(), nk::AccPage::Loan4);
             InvestLoanShot(f, "account_loan4");
             UserClick(f.NextBtn);
           },
           [&] {
             ASSERT_EQ(f.Page(), nk::AccPage::DispLoan);
             EXPECT_EQ(f.NextBtn->text(), "次へ");
             EXPECT_EQ(l.Disp["value"]->text(), "銀行:普通預金に入金");
             EXPECT_EQ(l.Disp["first"]->text(), "2024/06/27");
             InvestLoanShot(f, "account_loan_confirm");
             UserClick(f.NextBtn);
           }});
  ASSERT_EQ(result, mrOk);
  EXPECT_TRUE(seenRow.startsWith(".22A099999\t住宅ローン２\t\t22\tJP\t\t")) << seenRow.toStdString();
  EXPECT_EQ(seenData.split('\t').value(17), "25000");
  EXPECT_EQ(f.AccData, ".22A000009\t住宅ローン２\t\t22\tJP\t2024/05/27\t-3000000");
  // The payments the loan window returned are stored, not recomputed.
  const QStringList stored = GetAccInfo("2A000009").split('\t');
  ASSERT_EQ(stored.size(), 27) << stored.join("|").toStdString();
  EXPECT_EQ(stored.value(17), "27000");
  EXPECT_EQ(stored.value(25), "27000");
  EXPECT_EQ(stored.value(12), "120");
  EXPECT_EQ(stored.value(14), "27");
  EXPECT_EQ(stored.value(15), "1");

  // Renamed through "変更": the loan window ends with "OK without a change".
  nk::ActualServices().ExecuteLoan = [&](const QString&, TEditMode mode, QString&, TFileGrid*&, QString& data, Currency,
                                         TDateTime) {
    EXPECT_EQ(mode, emRep);
    seenData = data;
    return static_cast<int>(mrIgnore);
  };
  TAccountForm g;
  g.CalledForm = "Viewer";
  g.EditMode = emRep;
  g.AccData = f.AccData;
  g.SAccNo = "2A000009";
  RunModal(&g, {[&] {
                  ASSERT_EQ(g.Page(), nk::AccPage::DispLoan);
                  EXPECT_EQ(g.Loan.MonthPayValueEdit->text(), "27,000");
                  EXPECT_TRUE(g.NameEditL->isReadOnly());
                  UserClick(g.PrevBtn);
                },
                [&] {
                  Retype(g.NameEditL, "住宅ローン３");
                  InvestLoanShot(g, "account_loan_change");
                  UserClick(g.NextBtn);
                }});
  EXPECT_EQ(GetTabField((*AccountList)[nk::IndexOfCode(*AccountList, "2A000009")], 2), "住宅ローン３");
  EXPECT_EQ(seenData.split('\t').value(17), "27000");
  // Deleted: the loan window confirms, the row and its terms go.
  nk::ActualServices().ExecuteLoan = [&](const QString&, TEditMode mode, QString&, TFileGrid*&, QString&, Currency,
                                         TDateTime) {
    EXPECT_EQ(mode, emDel);
    return static_cast<int>(mrOk);
  };
  TAccountForm d;
  d.CalledForm = "Viewer";
  d.EditMode = emDel;
  d.AccData = (*AccountList)[nk::IndexOfCode(*AccountList, "2A000009")];
  d.SAccNo = "2A000009";
  const int deleted = RunModal(&d, {[&] {
                                      ASSERT_EQ(d.Page(), nk::AccPage::DispLoan);
                                      UserClick(d.NextBtn);
                                    }});
  EXPECT_EQ(deleted, mrOk);
  EXPECT_LT(nk::IndexOfCode(*AccountList, "2A000009"), 0);
  EXPECT_TRUE(GetAccInfo("2A000009").isEmpty());
}


// The loan's confirmation page shows a two-level interest category (group/category, as the
// household template's) whole, not cut at the end of its field.
TEST_F(AccountInvestLoanFormTest, LoanConfirmationShowsALongInterestCategoryWhole) {
  ScopedMessageResponder answers(mrOk);
  const int food = nk::IndexOfCode(*CategoryList, "7A000001");
  CategoryList->Insert(food + 1, QString::fromUtf8("-27F000002\t利息・手数料など\t\t7F"));
  CategoryList->Insert(food + 2, QString::fromUtf8(".37A000003\t借入金利息\t\t7A"));
  // 3,000,000 borrowed into and repaid from the deposit account, the interest on the category.
  const QStringList terms = {"2015/04/01", "30000000", "000000000001", "0", "1A000001", "1A000001", "7A000003",
                             "0", "", "", "1", "0", "120", "1.2", "27", "1", "0", "25000", "0", "2", "0", "1", "",
                             "0", "0", "0", "0"};
  ASSERT_TRUE(nk::WriteAccInfo("2A000008", terms.join('\t')));
  TAccountForm g;
  g.CalledForm = "Viewer";
  g.EditMode = emRep;
  g.AccData = (*AccountList)[nk::IndexOfCode(*AccountList, "2A000008")];
  g.SAccNo = "2A000008";
  RunModal(&g, {[&] {
                  ASSERT_EQ(g.Page(), nk::AccPage::DispLoan);
                  EXPECT_EQ(g.Loan.LoanPayCatNoEdit->text(), "利息・手数料など/借入金利息");
                  EXPECT_EQ(g.Loan.Disp["paycat"]->text(), "利息・手数料など/借入金利息");
                  // Inside its rounded panel, clear of the panel below.
                  QWidget* value = g.Loan.Disp["paycat"];
                  QWidget* panel = value->parentWidget();
                  EXPECT_TRUE(panel->rect().contains(value->geometry())) << value->geometry().bottom();
                  const auto panels =
                      panel->parentWidget()->findChildren<QFrame*>(panel->objectName(), Qt::FindDirectChildrenOnly);
                  for (QWidget* other : panels)
                    if (other != panel) EXPECT_FALSE(other->geometry().intersects(panel->geometry()));
                  InvestLoanShot(g, "account_loan_long_category");
                  UserClick(g.CancelBtn);
                }});
}

// The confirmation page of a loan opened for a change shows its opening balance as a figure, a
// balance of 0 as "0" (the balance field shows 0 empty), as it does after the loan window.
TEST_F(AccountInvestLoanFormTest, TheLoanConfirmationShowsAnOpeningBalanceOfZero) {
  ScopedMessageResponder answers(mrOk);
  const QStringList terms = {"2015/04/01", "30000000", "000000000001", "0", "1A000001", "1A000001", "7A000001",
                             "0", "", "", "1", "0", "120", "1.2", "27", "1", "0", "25000", "0", "2", "0", "1", "",
                             "0", "0", "0", "0"};
  ASSERT_TRUE(nk::WriteAccInfo("2A000008", terms.join('\t')));
  const int at = nk::IndexOfCode(*AccountList, "2A000008");
  for (const char* stored : {"-30000000", "0"}) {
    SCOPED_TRACE(stored);
    AccountList->Put(at, SetTabField((*AccountList)[at], 7, QString::fromLatin1(stored)));
    TAccountForm g;
    g.CalledForm = "Viewer";
    g.EditMode = emRep;
    g.AccData = (*AccountList)[at];
    g.SAccNo = "2A000008";
    QString shown;
    RunModal(&g, {[&] {
                    ASSERT_EQ(g.Page(), nk::AccPage::DispLoan);
                    shown = g.CarryTextL->text();
                    InvestLoanShot(g, QStringLiteral("account_loan_balance_%1").arg(QString::fromLatin1(stored)));
                    UserClick(g.CancelBtn);
                  }});
    EXPECT_EQ(shown, QString::fromLatin1(stored) == "0" ? "0" : "30,000,000");
  }
}

// The opening balance the confirmation page shows grouped is handed to the loan window whole: a
// dollar balance with its cents runs past the twenty characters the plain reading takes.
TEST_F(AccountInvestLoanFormTest, TheLoanWindowGetsTheOpeningBalanceWhole) {
  ScopedMessageResponder answers(mrOk);
  const QStringList terms = {"2015/04/01", "30000000", "000000000001", "0", "1A000001", "1A000001", "7A000001",
                             "0", "", "", "1", "0", "120", "1.2", "27", "1", "0", "25000", "0", "2", "0", "1", "",
                             "0", "0", "0", "0"};
  ASSERT_TRUE(nk::WriteAccInfo("2A000008", terms.join('\t')));
  const int at = nk::IndexOfCode(*AccountList, "2A000008");
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"-30000000", "30,000,000.00"}, {"-12345678901234.25", "12,345,678,901,234.25"},
               {"-123456789012345.25", "123,456,789,012,345.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    QString row = SetTabField((*AccountList)[at], 7, QString::fromLatin1(c.stored));
    AccountList->Put(at, SetTabField(row, 5, QStringLiteral("US")));
    TAccountForm g;
    QString handed;
    nk::ActualServices().ExecuteLoan = [&](const QString&, TEditMode, QString& data, TFileGrid*&, QString&, Currency,
                                           TDateTime) {
      handed = GetTabField(data, 7);
      return static_cast<int>(mrRetry);
    };
    g.CalledForm = "Viewer";
    g.EditMode = emRep;
    g.AccData = (*AccountList)[at];
    g.SAccNo = "2A000008";
    QString shown;
    RunModal(&g, {[&] {
                    ASSERT_EQ(g.Page(), nk::AccPage::DispLoan);
                    shown = g.CarryTextL->text();
                    UserClick(g.NextBtn);
                  },
                  [&] { UserClick(g.CancelBtn); }});
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    EXPECT_EQ(handed, QString::fromLatin1(c.stored));
  }
}

// The loan window left by its back button leaves the wizard on the loan's confirmation page with
// the keys on its OK button, as before the window opened (the wizard is disabled meanwhile).
TEST_F(AccountInvestLoanFormTest, TheLoanWindowsBackButtonLeavesTheKeysOnOK) {
  ScopedMessageResponder answers(mrOk);
  const QStringList terms = {"2015/04/01", "30000000", "000000000001", "0", "1A000001", "1A000001", "7A000001",
                             "0", "", "", "1", "0", "120", "1.2", "27", "1", "0", "25000", "0", "2", "0", "1", "",
                             "0", "0", "0", "0"};
  ASSERT_TRUE(nk::WriteAccInfo("2A000008", terms.join('\t')));
  int windows = 0;
  bool disabledMeanwhile = false;
  TAccountForm g;
  nk::ActualServices().ExecuteLoan = [&](const QString&, TEditMode, QString&, TFileGrid*&, QString&, Currency, TDateTime) {
    ++windows;
    disabledMeanwhile = !g.isEnabled();
    return static_cast<int>(mrRetry);
  };
  g.CalledForm = "Viewer";
  g.EditMode = emRep;
  g.AccData = (*AccountList)[nk::IndexOfCode(*AccountList, "2A000008")];
  g.SAccNo = "2A000008";
  QWidget* before = nullptr;
  QWidget* after = nullptr;
  RunModal(&g, {[&] {
                  ASSERT_EQ(g.Page(), nk::AccPage::DispLoan);
                  // The window takes the keys once the window system has made it active.
                  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, kWindowWaitMs));
                  before = QApplication::focusWidget();
                  UserKey(QApplication::focusWidget(), Qt::Key_Space);
                },
                [&] {},
                [&] {
                  after = QApplication::focusWidget();
                  UserClick(g.CancelBtn);
                }});
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_EQ(before, g.NextBtn);
  EXPECT_EQ(after, g.NextBtn) << (after ? after->objectName().toStdString() : std::string("nothing"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// An amount beyond what an amount holds, typed as a quantity times a price, pasted into a loan's
// amount or computed as its payment, is refused where it is entered with the message, and the
// window stays on it: the holdings editor stays on the price with no amount computed, a loan
// field keeps the focus, and no payment is shown.
TEST_F(AccountInvestLoanFormTest, AnAmountPastTheRangeIsRefusedWhereItIsEntered) {
  struct Case {
    const char* name;
    std::function<bool()> run;  // true when the window stayed on the refused value
  };
  const auto paste = [](TEditEs* field, const char* text) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
    field->setFocus();
    field->selectAll();
    UserKey(field, Qt::Key_V, Qt::ControlModifier);
  };
  // A new loan's pages up to Page, the borrowed amount given as Carry (pasted); then Then.
  const auto loanPages = [](TAccountForm& f, const char* carry, std::vector<std::function<void()>> then) {
    std::vector<std::function<void()>> steps{[&f] {
                                               UserClick(f.KindButtons["22"], QPoint(8, 12));
                                               UserClick(f.NextBtn);
                                             },
                                             [&f] {
                                               TypeInvestLoanText(f.NameEdit, "住宅ローン３");
                                               UserClick(f.NextBtn);
                                             },
                                             [&f, carry] {
                                               Retype(f.DateEdit, "2024/05/27");
                                               QGuiApplication::clipboard()->setText(QString::fromLatin1(carry));
                                               f.CarryEdit->setFocus();
                                               f.CarryEdit->selectAll();
                                               UserKey(f.CarryEdit, Qt::Key_V, Qt::ControlModifier);
                                             }};
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
  };
  const auto toPage = [](TAccountForm& f, nk::AccPage page) {
    for (int guard = 0; f.Page() != page && guard < 5; ++guard) UserClick(f.NextBtn);
  };
  const Case cases[] = {
      {"loan amount pasted, left by Tab",
       [&] {
         TAccountForm f;
         f.CalledForm = "Viewer";
         bool stayed = false;
         RunModal(&f, loanPages(f, "999999999999999999", {[&] {
                                  UserKey(f.CarryEdit, Qt::Key_Tab);
                                  stayed = f.CarryEdit->hasFocus() && f.Page() == nk::AccPage::Base2;
                                  f.reject();
                                }}));
         return stayed;
       }},
      {"bonus total pasted, left by Tab",
       [&] {
         TAccountForm f;
         f.CalledForm = "Viewer";
         nk::AccountLoanFields& l = f.Loan;
         bool stayed = false;
         RunModal(&f, loanPages(f, "3000000", {[&] { toPage(f, nk::AccPage::Loan2); },
                                               [&] {
                                                 UserClick(l.BonusTypeGroup->Buttons(1), QPoint(8, 8));
                                                 paste(l.BonusTotalEdit, "999999999999999");
                                                 UserKey(l.BonusTotalEdit, Qt::Key_Tab);
                                                 stayed = l.BonusTotalEdit->hasFocus();
                                                 f.reject();
                                               }}));
         return stayed;
       }},
      // The payment the loan routines compute for 900 trillion in one payment at 99 % stops at
      // the range's end.
      {"payment computed past the range",
       [&] {
         nk::AccountServices().CalcPayValue = [](int, int, int, Currency, double, int) { return Currency::FromRaw(INT64_MAX); };
         TAccountForm f;
         f.CalledForm = "Viewer";
         nk::AccountLoanFields& l = f.Loan;
         bool shown = true;
         RunModal(&f, loanPages(f, "900000000000000", {[&] { toPage(f, nk::AccPage::Loan3); },
                                                       [&] {
                                                         Retype(l.PayCountEdit, "1");
                                                         Retype(l.PayRateEdit, "99");
                                                         UserKey(l.PayRateEdit, Qt::Key_Tab);
                                                         InvestLoanShot(f, "account_loan3_payment_refused");
                                                         shown = !l.MonthPayValueEdit->text().isEmpty() ||
                                                                 f.Page() != nk::AccPage::Loan3;
                                                         f.reject();
                                                       }}));
         return !shown;
       }},

      {"holdings, quantity x price typed",
       [&] {
         TAccountForm f;
         f.CalledForm = "Viewer";
         TEditGridFrame* grid = f.InvFrame;
         bool stayed = false;
         RunModal(&f, ToHoldingsBrandList(f, {[&] { ChooseInPopList("10001"); },
                                              [&] {
                                                GridKey(grid, Qt::Key_Return);
                                                GridType(grid, "2023/12/01");
                                                GridType(grid, "999999999");
                                                ASSERT_EQ(grid->Grid->Col(), nk::kHoldPrice);
                                                grid->Edit->selectAll();
                                                QTest::keyClicks(grid->Edit, "99999999");
                                                GridKey(grid, Qt::Key_Return);
                                                stayed = grid->Grid->Col() == nk::kHoldPrice && grid->EditorShown() &&
                                                         grid->Grid->Cells(nk::kHoldAmount, 1).isEmpty();
                                                f.reject();
                                              }}));
         return stayed;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder answers(mrOk);
    EXPECT_TRUE(c.run());
    // Told at least once; leaving the window from the refused field may tell again.
    EXPECT_FALSE(answers.Texts().isEmpty());
    for (const QString& text : answers.Texts()) EXPECT_EQ(text, nk::AmountBeyondRangeMessage());
  }
}

}  // namespace
}  // namespace nktest
