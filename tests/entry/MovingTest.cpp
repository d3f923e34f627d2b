// The transfer dialog: the pair a register or statement line opens with, what OK returns, the
// refusals, the negative amount and the caller tags' delete button, each through the running
// dialog with real clicks and keys.
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "data/LineRecords.h"
#include "controls/LPopList.h"
#include "data/AmountRange.h"
#include "platform/MessageDlg.h"
#include "entry/ActualCalls.h"
#include "entry/Moving.h"
#include "store/DataLifecycle.h"
#include "tests/common/UserInput.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

const QString kYen = QStringLiteral("1A000001");     // 普通預金, yen
const QString kDollar = QStringLiteral("1A000002");  // ドル預金, dollars
const QString kCard = QStringLiteral("2A000007");    // カード, base currency

Currency Yen(int64_t v) { return Currency::FromInt(v); }

class MovingTest : public JournalTest {
 protected:
  // Runs `act` on the dialog once it is shown and active (inside its own modal loop): keys typed
  // before the window system activated it would go nowhere.
  static void OnDialog(std::function<void(TMovingForm*)> act) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
      if (auto* f = qobject_cast<TMovingForm*>(QApplication::activeModalWidget()); f != nullptr && f->isVisible() && f->isActiveWindow()) {
        act(f);
        return;
      }
      QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(10, *poll);
  }
  static void ClickOk(TMovingForm* f) { UserClick(f->OKBtn); }
};

TEST(MovingPairTest, EachLineShapeOpensAsItsSourceAndDestination) {
  FillCatalogue();
  struct Case {
    const char* name;
    QString cat;
    int64_t b, a;
    QString acc1, acc2;
    int64_t v1, v2;
    int moveType;
  } cases[] = {
      {"out of X into account Y", kCard, -5000, 0, kYen, kCard, 5000, 0, 1},
      {"into X from account Y", kCard, 5000, 0, kCard, kYen, 5000, 0, 2},
      {"out of X between currencies", kDollar, -10000, 100, kYen, kDollar, 10000, 100, 1},
      {"into X between currencies", kDollar, 10000, -100, kDollar, kYen, 100, 10000, 2},
      {"no category, money in", "00000000", 300, 0, QString(), kYen, 300, 0, 2},
      {"no category, money out", QString(), -300, 0, kYen, QString(), 300, 0, 1},
      {"income category", "6A000001", 700, 0, QString(), kYen, 700, 0, 2},
      {"expense category", "7A000001", -700, 0, kYen, QString(), 700, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nk::MovingPair p = nk::MovingPairForLine(kYen, c.cat, Yen(c.b), Yen(c.a));
    EXPECT_EQ(p.accNo1, c.acc1);
    EXPECT_EQ(p.accNo2, c.acc2);
    EXPECT_EQ(p.value1.raw, Yen(c.v1).raw);
    EXPECT_EQ(p.value2.raw, Yen(c.v2).raw);
    EXPECT_EQ(p.moveType, c.moveType);
  }
}

TEST_F(MovingTest, OkReturnsTheLineSeenFromItsAccount) {
  struct Case {
    const char* name;
    QString cat;
    int64_t b, a;
    int height;
    int64_t v1, v2;
    QChar flag;
  } cases[] = {
      {"5,000 out of X into Y", kCard, -5000, 0, nk::kMovingHeightOne, -5000, 0, u'1'},
      {"5,000 into X from Y", kCard, 5000, 0, nk::kMovingHeightOne, 5000, 0, u'1'},
      {"-10,000 yen for 100 dollars", kDollar, -10000, 100, nk::kMovingHeightTwo, -10000, 100, u'2'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int shownHeight = 0;
    OnDialog([&](TMovingForm* f) {
      shownHeight = f->height();
      if (shownHeight == nk::kMovingHeightTwo) f->grab().save(QStringLiteral("/tmp/i43_moving2.png"));
      ClickOk(f);
    });
    QString type = QStringLiteral("0000000"), acc1, acc2;
    Currency v1, v2;
    const int r = ExecuteMovingForLine(QStringLiteral("Actual"), kYen, c.cat, Yen(c.b), Yen(c.a), type, acc1, acc2, v1, v2);
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(shownHeight, c.height);
    EXPECT_EQ(acc1, kYen);
    EXPECT_EQ(acc2, c.cat);
    EXPECT_EQ(v1.raw, Yen(c.v1).raw);
    EXPECT_EQ(v2.raw, Yen(c.v2).raw);
    EXPECT_EQ(type.at(4), c.flag);
  }
}

TEST_F(MovingTest, ExpenseLineBecomesATransferWhenADestinationIsChosen) {
  OnDialog([&](TMovingForm* f) {
    EXPECT_EQ(f->AccNo1, kYen);
    EXPECT_TRUE(f->AccNo2.isEmpty());
    EXPECT_FALSE(f->OKBtn->isEnabled());
    UserClick(f->AccBtn2);
    QTimer::singleShot(50, [f] {
      // The pick list offers the accounts; the card is chosen by its row.
      const int row = f->AccList.indexOf(f->AccList.filter(kCard).value(0));
      f->LPopupSelected(2, row);
      if (QWidget* pop = QApplication::activePopupWidget()) pop->close();
      QTimer::singleShot(20, [f] { ClickOk(f); });
    });
  });
  QString type = QStringLiteral("0000000"), acc1, acc2;
  Currency v1, v2;
  const int r = ExecuteMovingForLine(QStringLiteral("Actual"), kYen, QStringLiteral("7A000001"), Yen(-800), Currency(), type,
                                     acc1, acc2, v1, v2);
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(acc1, kYen);
  EXPECT_EQ(acc2, kCard);
  EXPECT_EQ(v1.raw, Yen(-800).raw);
  EXPECT_EQ(type, u"0000100");
}

// Choosing a source while the destination is empty brings in the account the dialog was opened
// with; a line with no account yet (a periodic entry before its account is chosen) brings in
// none: OK stays disabled until both fields show a name, and the dialog ends as cancelled, so the
// caller keeps its line as it was.
TEST_F(MovingTest, ASourceChosenBringsInTheOpeningAccountOnlyWhenThereIsOne) {
  struct Case {
    const char* name;
    QString tag, account;
    QString destination;  // after the card is chosen as the source
    bool okEnabled;
    int result;
  } cases[] = {
      {"a register line of the yen account", "Actual", kYen, kYen, true, mrOk},
      {"a periodic entry with no account", "Fixation", "00000000", QString(), false, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString destination, destinationName;
    bool okEnabled = !c.okEnabled;
    OnDialog([&](TMovingForm* f) {
      UserClick(f->AccBtn1);
      QTimer::singleShot(50, [&, f] {
        // The pick list offers the accounts; the card is chosen by its row.
        f->LPopupSelected(1, f->AccList.indexOf(f->AccList.filter(kCard).value(0)));
        if (QWidget* pop = QApplication::activePopupWidget()) pop->close();
        destination = f->AccNo2;
        destinationName = f->AccEdit2->text();
        f->ValueEdit->setFocus();
        f->ValueEdit->selectAll();
        for (int key : {Qt::Key_8, Qt::Key_0, Qt::Key_0}) UserKey(f->ValueEdit, key);
        QTimer::singleShot(20, [&, f] {
          okEnabled = f->OKBtn->isEnabled();
          ClickOk(f);
          // The dialog is gone once OK has taken the transfer.
          QTimer::singleShot(20, [open = QPointer<TMovingForm>(f)] {
            if (open && open->isVisible()) UserClick(open->CancelBtn);
          });
        });
      });
    });
    QString type = QStringLiteral("0000000"), acc1, acc2;
    Currency v1, v2;
    const int r = ExecuteMovingForLine(c.tag, c.account, QStringLiteral("7A000001"), Yen(-500), Currency(), type, acc1, acc2,
                                       v1, v2);
    EXPECT_EQ(destination, c.destination);
    EXPECT_EQ(destinationName.isEmpty(), c.destination.isEmpty());
    EXPECT_EQ(okEnabled, c.okEnabled);
    EXPECT_EQ(r, c.result);
    if (r == mrOk) EXPECT_EQ(acc2, kCard);
    else EXPECT_TRUE(acc1.isEmpty() && acc2.isEmpty()) << "nothing is written back";
  }
}

// The account fields are filled from the pick list only: typed letters leave them as they are,
// and OK stays disabled until both accounts are picked (it once closed the dialog as if
// cancelled, storing nothing).
TEST_F(MovingTest, TypedAccountNamesAreIgnoredAndOkNeedsPickedAccounts) {
  QString shown;
  bool okEnabled = true;
  OnDialog([&](TMovingForm* f) {
    f->AccEdit2->setFocus();
    for (int key : {int(Qt::Key_A), int(Qt::Key_B), int(Qt::Key_C)}) UserKey(f->AccEdit2, key);
    QTimer::singleShot(20, [&, f] {
      shown = f->AccEdit2->text();
      okEnabled = f->OKBtn->isEnabled();
      ClickOk(f);
      QTimer::singleShot(20, [f] {
        if (f->isVisible()) UserClick(f->CancelBtn);
      });
    });
  });
  QString type = QStringLiteral("0000000"), acc1, acc2;
  Currency v1, v2;
  const int r = ExecuteMovingForLine(QStringLiteral("Actual"), kYen, QStringLiteral("7A000001"), Yen(-800), Currency(), type,
                                     acc1, acc2, v1, v2);
  EXPECT_EQ(shown, QString());
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(r, mrCancel);
}

TEST_F(MovingTest, NegativeAmountSwapsTheAccounts) {
  ScopedMessageResponder boxes;
  OnDialog([&](TMovingForm* f) {
    f->ValueEdit->setFocus();
    f->ValueEdit->selectAll();
    QTest::keyClicks(f->ValueEdit, QStringLiteral("-300"));
    UserKey(f->ValueEdit, Qt::Key_Tab);
    QTimer::singleShot(20, [f] {
      EXPECT_EQ(f->AccNo1, kCard);
      EXPECT_EQ(f->AccNo2, kYen);
      EXPECT_EQ(f->ValueEdit->AsFloat(), 300);
      ClickOk(f);
    });
  });
  QString type, acc1, acc2;
  Currency v1, v2;
  ExecuteMovingForLine(QStringLiteral("Actual"), kYen, kCard, Yen(-5000), Currency(), type, acc1, acc2, v1, v2);
  EXPECT_TRUE(boxes.Texts().contains(
      u"移動金額が負数の場合は、移動元と移動先のアカウントを逆にして、正数に変更されます。"_qs));
  EXPECT_EQ(acc1, kYen);
  EXPECT_EQ(v1.raw, Yen(300).raw);  // now into the line's account
}

// The amount's calculator, opened by Down or by its button: the result goes into the field, the
// field keeps the keys (Esc included), and leaving it still runs its rule (a negative amount swaps
// the accounts) before OK stores the line.
TEST_F(MovingTest, TheAmountsCalculatorFillsTheFieldAndLeavingItStillRunsItsRule) {
  TCalcEs calc;
  TCalcEs* const saved = CalcPopup;
  CalcPopup = &calc;
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "by Down" : "by the button");
    ScopedMessageResponder boxes;
    QString afterEsc, chosen;
    bool keysBackAfterEsc = false, keysBackAfterChoice = false;
    OnDialog([&](TMovingForm* f) {
      f->ValueEdit->setFocus();
      const auto open = [&] {
        if (byKey) UserKey(f->ValueEdit, Qt::Key_Down);
        else UserClick(f->ValueBtn);
      };
      // Esc: nothing chosen, and the next key lands in the field.
      QTimer::singleShot(100, [&calc] {
        if (calc.Form()) QTest::keyClick(calc.Form()->windowHandle(), Qt::Key_Escape);
      });
      open();
      keysBackAfterEsc = QApplication::focusWidget() == f->ValueEdit;
      if (QApplication::focusWidget() != nullptr) UserKey(QApplication::focusWidget(), Qt::Key_7);
      afterEsc = f->ValueEdit->text();
      // A result below zero chosen with Enter.
      QTimer::singleShot(100, [&calc] {
        if (!calc.Form()) return;
        for (char ch : std::string("-9000")) QTest::keyClick(calc.Form()->windowHandle(), ch);
        QTest::keyClick(calc.Form()->windowHandle(), Qt::Key_Return);
      });
      QTimer::singleShot(5000, [&calc] {
        if (calc.Form()) calc.Form()->Finish(false);
      });
      open();
      chosen = f->ValueEdit->text();
      keysBackAfterChoice = QApplication::focusWidget() == f->ValueEdit;
      UserKey(f->ValueEdit, Qt::Key_Tab);
      QTimer::singleShot(20, [f] { ClickOk(f); });
    });
    QString type, acc1, acc2;
    Currency v1, v2;
    ExecuteMovingForLine(QStringLiteral("Actual"), kYen, kCard, Yen(-5000), Currency(), type, acc1, acc2, v1, v2);
    EXPECT_TRUE(keysBackAfterEsc);
    EXPECT_TRUE(afterEsc.contains(u'7')) << afterEsc.toStdString();
    EXPECT_EQ(chosen, QStringLiteral("-8,993")) << "7 less 9000";
    EXPECT_TRUE(keysBackAfterChoice);
    EXPECT_TRUE(boxes.Texts().contains(
        u"移動金額が負数の場合は、移動元と移動先のアカウントを逆にして、正数に変更されます。"_qs));
    EXPECT_EQ(acc1, kYen);
    EXPECT_EQ(v1.raw, Yen(8993).raw);
  }
  CalcPopup = saved;
}

// Texts pasted (Ctrl+V) or typed into the amount: what the field shows, and what OK does with it.
// A text the field takes no figure from is refused as it is pasted and the field keeps its
// amount; a figure past the range shows as it went in and OK refuses it; no text shows
// separators among letters or becomes another figure on the way.
TEST_F(MovingTest, PastedAndTypedAmountsShowAsFiguresAndOkTakesOnlyThose) {
  ScopedMessageResponder boxes;
  const QString notNumber = nk::PasteNotNumberMessage(), beyond = nk::AmountBeyondRangeMessage();
  struct Case {
    const char16_t* input;
    bool pasted;
    const char16_t* shown;  // before the field is left
    const QString told;     // the message, as pasted or at OK
    int64_t value;          // what OK returns; 0: OK refused, the dialog stays open
  } cases[] = {
      {u"1e20", true, u"1e20", beyond, 0},
      {u"1e5", true, u"1e5", QString(), 100000},
      {u"1,234,567", true, u"1,234,567", QString(), 1234567},
      {u"2,345円\r\n", true, u"2,345", QString(), 2345},
      {u"１２３", true, u"5,000", notNumber, 5000},
      {u"12-3", true, u"5,000", notNumber, 5000},
      {u" 1 2 ", true, u"5,000", notNumber, 5000},
      {u"--5", true, u"5,000", notNumber, 5000},
      {u"12,34", true, u"5,000", notNumber, 5000},
      {u"1e2e3", true, u"5,000", notNumber, 5000},
      {u"abc", true, u"5,000", notNumber, 5000},
      {u"1 234", false, u"1,234", QString(), 1234},
      {u"1e20", false, u"120", QString(), 120},
      {u"12-3", false, u"123", QString(), 123},
  };
  for (const Case& c : cases) {
    const QString input = QString::fromUtf16(c.input);
    SCOPED_TRACE((c.pasted ? "pasted " : "typed ") + input.toStdString());
    nk::ClearShownMessages();
    QString shown;
    bool openAfterOk = false;
    OnDialog([&](TMovingForm* f) {
      f->ValueEdit->setFocus();
      f->ValueEdit->selectAll();
      if (c.pasted) {
        QApplication::clipboard()->setText(input);
        UserKey(f->ValueEdit, Qt::Key_V, Qt::ControlModifier);
      } else {
        for (const QChar ch : input) UserKey(f->ValueEdit, ch.toUpper().unicode());
      }
      shown = f->ValueEdit->text();
      ClickOk(f);
      openAfterOk = f->isVisible();
      if (openAfterOk) UserClick(f->CancelBtn);
    });
    QString type, acc1, acc2;
    Currency v1, v2;
    const int r = ExecuteMovingForLine(QStringLiteral("Actual"), kYen, kCard, Yen(-5000), Currency(), type, acc1, acc2, v1, v2);
    EXPECT_EQ(shown, QString::fromUtf16(c.shown));
    EXPECT_EQ(boxes.Texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    EXPECT_EQ(openAfterOk, c.value == 0);
    if (c.value != 0) {
      EXPECT_EQ(r, mrOk);
      EXPECT_EQ(v1.raw, Yen(-c.value).raw);
    }
  }
}

// Enter in the amount field moves on to OK (the field's own rule); Enter on the focused OK, and on
// the focused Cancel, presses that button.
TEST_F(MovingTest, EnterPressesTheFocusedButton) {
  struct Case {
    const char* name;
    bool toCancel;  // Tab on from OK to Cancel before Enter
    int result;
  } cases[] = {{"OK", false, mrOk}, {"Cancel", true, mrCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString focusedAfterField;
    OnDialog([&](TMovingForm* f) {
      f->ValueEdit->setFocus();
      f->ValueEdit->selectAll();
      QTest::keyClicks(f->ValueEdit, QStringLiteral("1200"));
      UserKey(f->ValueEdit, Qt::Key_Return);
      QTimer::singleShot(20, [&, f] {
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget())) focusedAfterField = b->text();
        if (c.toCancel) UserKey(f->OKBtn, Qt::Key_Tab);
        QTimer::singleShot(20, [f] { UserKey(f, Qt::Key_Return); });
      });
    });
    QString type = QStringLiteral("0000000"), acc1, acc2;
    Currency v1, v2;
    const int r = ExecuteMovingForLine(QStringLiteral("Actual"), kYen, kCard, Yen(-5000), Currency(), type, acc1, acc2, v1, v2);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(focusedAfterField, QStringLiteral("OK"));
    if (c.result == mrOk) EXPECT_EQ(v1.raw, Yen(-1200).raw);
  }
}

TEST_F(MovingTest, SameAccountAndEdyRulesKeepTheDialogOpen) {
  struct Case {
    const char* name;
    QString acc1, acc2, edy, message;
  } cases[] = {
      {"same account", kYen, kYen, QString(), u"同一アカウント(口座)間の資金移動はできません。"_qs},
      {"no Edy side", kYen, kCard, QStringLiteral("1A000009"),
       u"移動元または移動先のアカウント(口座)をEdyアカウントにしてください。"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder boxes;
    bool stillOpen = false;
    OnDialog([&](TMovingForm* f) {
      ClickOk(f);
      QTimer::singleShot(20, [&, f] {
        stillOpen = f->isVisible();
        UserClick(f->CancelBtn);
      });
    });
    QString a1 = c.acc1, a2 = c.acc2, type;
    Currency v1 = Yen(100), v2;
    const int r = ExecuteMoving(QStringLiteral("EdyAct"), a1, a2, v1, v2, type, c.edy, 1, QString());
    EXPECT_EQ(r, mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes.Texts(), QStringList{c.message});
  }
}

TEST_F(MovingTest, DeleteOnlyForTheRegisterAndEdyLines) {
  for (const char* tag : {"Actual", "EdyAct", "Fixation", "ActImport", "DownLoad", "EdyLoad"}) {
    SCOPED_TRACE(tag);
    const bool may = QString(tag) == u"Actual" || QString(tag) == u"EdyAct";
    bool enabled = !may;
    OnDialog([&](TMovingForm* f) {
      enabled = f->DeleteBtn->isEnabled();
      if (enabled) UserClick(f->DeleteBtn);
      else UserClick(f->CancelBtn);
    });
    QString a1 = kYen, a2 = kCard, type;
    Currency v1 = Yen(100), v2;
    const int r = ExecuteMoving(QString::fromLatin1(tag), a1, a2, v1, v2, type, QString(), 1, QString());
    EXPECT_EQ(enabled, may);
    EXPECT_EQ(r, may ? mrNo : mrCancel);
    EXPECT_EQ(a1, kYen);  // nothing written back
  }
}

// A dollar statement line paid in from the yen account: the statement amount stays on the dollar
// side and the yen side is computed from it at the line's date (both ended 0 before).
TEST_F(MovingTest, DollarStatementLineKeepsItsAmountAndConvertsTheOther) {
  form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/01/04"), 150);
  MRateCacheClear();
  QString shown1, shown2;
  bool readOnly = false;
  OnDialog([&](TMovingForm* f) {
    shown1 = f->ValueEdit1->text();
    shown2 = f->ValueEdit2->text();
    readOnly = f->ValueEdit1->isReadOnly() && f->ValueEdit2->isReadOnly();
    ClickOk(f);
  });
  QString acc1, acc2;
  Currency v1, v2;
  const int r = ExecuteMovingForImport(QStringLiteral("DownLoad"), QStringLiteral("2024/05/10"), kDollar, kYen, Yen(100),
                                       Currency(), acc1, acc2, v1, v2);
  EXPECT_EQ(r, mrOk);
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(shown1, u"15,000");
  EXPECT_EQ(shown2, u"100.00");
  EXPECT_EQ(acc1, kDollar);
  EXPECT_EQ(acc2, kYen);
  EXPECT_EQ(v1.raw, Yen(100).raw);
  EXPECT_EQ(v2.raw, Yen(-15000).raw);
}

// A new account made from the destination's pick list: the focus moves on from its field to the
// next control in the tab order, also for an import, whose amounts cannot be typed.
TEST_F(MovingTest, NewDestinationAccountMovesTheFocusOnInTabOrder) {
  form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/05/10"), 150);
  MRateCacheClear();
  struct Case {
    const char* name;
    QString newCode, newMType;
  } cases[] = {
      {"a yen account: the read-only amount", QStringLiteral("1A000041"), QStringLiteral("JP")},
      {"a dollar account: past the read-only pair to OK", QStringLiteral("1A000042"), QStringLiteral("US")},
  };
  const auto savedAdd = nk::ActualServices().ExecuteAccountAdd;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList tags;
    nk::ActualServices().ExecuteAccountAdd = [&](const QString& tag, QString& row) {
      tags << tag;
      row = QStringLiteral(".2%1\t新しい口座\t\t12\t%2\t2024/01/01\t0").arg(c.newCode, c.newMType);
      AccountList->Insert(AccountList->IndexOfKey(QStringLiteral("2H900000")), row);
      return static_cast<int>(mrOk);
    };
    QString focused, expected;
    OnDialog([&](TMovingForm* f) {
      f->AccEdit2->setFocus();
      UserKey(f->AccEdit2, Qt::Key_Down);  // the pick list
      QTimer::singleShot(50, [&, f] {
        TLPopListForm* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* l = qobject_cast<TLPopListForm*>(w); l != nullptr && l->isVisible()) list = l;
        if (list == nullptr) {
          ADD_FAILURE() << "no pick list";
          f->reject();
          return;
        }
        int row = -1;
        for (int r = 0; r < list->RowCount(); ++r)
          if (list->BaseList->at(list->IndexList[static_cast<size_t>(r)]).mid(2, 8) == u"0N900000") row = r;
        for (int guard = 0; list->CurrentRow < row && guard < 200; ++guard) UserKey(list, Qt::Key_Down);
        UserKey(list, Qt::Key_Return);
        QTimer::singleShot(50, [&, f] {
          // The focused control, and the one the tab order gives, by what they are.
          const auto name = [f](QWidget* w) {
            return w == nullptr ? QStringLiteral("none")
                   : w == f->ValueEdit ? QStringLiteral("ValueEdit")
                   : w == f->OKBtn ? QStringLiteral("OKBtn")
                   : w == f->AccEdit1 ? QStringLiteral("AccEdit1")
                   : w == f->AccEdit2 ? QStringLiteral("AccEdit2")
                                      : QString::fromLatin1(w->metaObject()->className());
          };
          focused = name(QApplication::focusWidget());
          expected = name(f->TwoCurrencies() ? static_cast<QWidget*>(f->OKBtn) : f->ValueEdit);
          f->reject();
        });
      });
    });
    QString acc1, acc2;
    Currency v1, v2;
    ExecuteMovingForImport(QStringLiteral("DownLoad"), QStringLiteral("2024/05/10"), kYen, QString(), Currency(), Yen(500),
                           acc1, acc2, v1, v2);
    EXPECT_EQ(tags, QStringList{"Moving-DownLoad:JP"});
    EXPECT_EQ(focused, expected);
  }
  nk::ActualServices().ExecuteAccountAdd = savedAdd;
}

// The dialog stands centred on the main window, also when an import window elsewhere opens it.
TEST_F(MovingTest, StandsCentredOnTheMainWindow) {
  QWidget mainWindow;
  mainWindow.setGeometry(100, 100, 800, 600);
  mainWindow.show();
  nk::LifecycleLinks().MainWindow = &mainWindow;
  QDialog importWindow;
  importWindow.setGeometry(860, 520, 300, 200);
  QPoint centre;
  RunModal(&importWindow, {[&] {
             OnDialog([&](TMovingForm* f) {
               centre = f->geometry().center();
               f->reject();
             });
             QString acc1, acc2;
             Currency v1, v2;
             ExecuteMovingForImport(QStringLiteral("DownLoad"), QStringLiteral("2024/05/10"), kYen, kCard, Currency(),
                                    Yen(500), acc1, acc2, v1, v2);
             importWindow.reject();
           }});
  nk::LifecycleLinks().MainWindow = nullptr;
  const QPoint expected = mainWindow.frameGeometry().center();
  EXPECT_LE(std::abs(centre.x() - expected.x()), 1) << centre.x();
  EXPECT_LE(std::abs(centre.y() - expected.y()), 1) << centre.y();
}

}  // namespace
}  // namespace nktest
