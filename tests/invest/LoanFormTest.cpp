// The loan window driven like a user: it runs its own loop under ExecuteLoan while the steps
// click its buttons, its check column and its pages; the results are what the caller gets back.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "data/AmountRange.h"
#include "data/LineOrders.h"
#include "invest/Loan.h"
#include "invest/LoanCalc.h"
#include "platform/AmountFit.h"
#include "platform/Fonts.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/Pixels.h"
#include "tests/common/TestSupport.h"
#include "tests/common/DayLines.h"
#include "tests/common/UserInput.h"
#include "tests/common/XServer.h"
#include "tests/common/GridPopupsOnX.h"
#include "tests/invest/LoanFixture.h"

namespace nktest {
namespace {

const QString kAccData = QStringLiteral(".22A000008\t住宅ローン\t住宅購入\t22\t\t2015/04/01\t0");

class LoanFormTest : public LoanFixture {
 protected:
  void SetUp() override {
    LoanFixture::SetUp();
    nk::InstallFontSubstitutions();
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
  }
  void TearDown() override {
    ReleaseLoan();
    LoanFixture::TearDown();
  }

  // Runs ExecuteLoan; Steps act on the running window and must close it.
  int Run(TEditMode mode, const QString& loanData, const std::function<void(TLoanForm&)>& steps,
          const QString& caller = QStringLiteral("Account")) {
    accData = kAccData;
    this->loanData = loanData;
    QTimer::singleShot(0, [&] {
      TLoanForm* f = LoanFormInstance();
      ASSERT_NE(f, nullptr);
      steps(*f);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (TLoanForm* f = LoanFormInstance(); f && f->isVisible()) f->done(mrAbort);
    });
    guard.start(20000);
    TFileGrid* grid = nullptr;
    const int result = ExecuteLoan(caller, mode, accData, grid, this->loanData, Currency(), 0);
    EXPECT_EQ(grid, LoanFormInstance()->Grid());
    return result;
  }

  // The point of the check column beside grid row Row.
  static QPoint CheckPoint(TLoanForm& f, int Row) {
    const TRect r = f.Grid()->CellRect(1, Row);
    return f.CheckPaintBox->mapFrom(&f, f.Grid()->viewport()->mapTo(&f, QPoint(0, r.Top + r.Height() / 2))) +
           QPoint(10, 0);
  }
  static void ClickCheck(TLoanForm& f, int Row) {
    QTest::mouseClick(f.CheckPaintBox, Qt::LeftButton, Qt::NoModifier, CheckPoint(f, Row));
  }
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  // 1,800,000 borrowed 2019/12/27 in 9 payments of 200,000 on the 27th, at 0 %; the repayment
  // account 1A000001 starts 2020/01/01.
  static LoanRow EqualPrincipal() {
    LoanRow l;
    l.date = "2019/12/27";
    l.total = "1800000";
    l.method = "1";
    l.count = "9";
    l.rate = "0";
    l.payDay = "27";
    l.firstType = "1";
    l.unit = "0";
    l.monthPay = "200000";
    l.rest = "2";
    return l;
  }

  QString accData, loanData;
};

TEST_F(LoanFormTest, NewLoanIsComputedAndOkReturnsItWithTheCurrentTerms) {
  ScopedMessageResponder responder(mrYes);
  const int result = Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) {
    EXPECT_EQ(f.Grid()->RowCount(), 11);
    EXPECT_EQ(f.Grid()->Cells(1, 2), "2020/01/27");
    EXPECT_EQ(f.Grid()->Cells(6, 10), "0");
    EXPECT_TRUE(f.PrevBtn->isVisible());
    Click(f.OKBtn);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(responder.Texts(), QStringList{"ローンデータを登録しますか？"});
  EXPECT_EQ(GetTabField(accData, 6), "2019/12/27");
  EXPECT_EQ(GetTabField(accData, 7), "0");
  EXPECT_EQ(GetTabField(loanData, 23), "1A000001");
  EXPECT_EQ(GetTabField(loanData, 24), "9");
  EXPECT_EQ(GetTabField(loanData, 26), "200000");
}

TEST_F(LoanFormTest, OkOnAnUnchangedScheduleIsIgnoredAndCancelAndBackAnswerAsTheyAre) {
  ScopedMessageResponder responder(mrYes);
  EXPECT_EQ(Run(emRep, EqualPrincipal().Text(), [](TLoanForm& f) { Click(f.OKBtn); }), mrIgnore);
  EXPECT_TRUE(responder.Texts().isEmpty());
  EXPECT_EQ(Run(emRep, EqualPrincipal().Text(), [](TLoanForm& f) { Click(f.PrevBtn); }), mrRetry);
  EXPECT_EQ(Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) { Click(f.CancelBtn); }), mrCancel);
  EXPECT_EQ(Run(emDel, EqualPrincipal().Text(), [](TLoanForm& f) { Click(f.OKBtn); }), mrOk);
}

// The close box and Esc on a changed schedule ask before closing: Yes stores, No drops, Cancel
// keeps the window open (then キャンセル drops without asking again). Esc in a cell's editor asks
// too: it must not close the window on the schedule unasked.
TEST_F(LoanFormTest, CloseBoxAndEscAskAboutAChangedSchedule) {
  const auto closeBox = [](TLoanForm& f) {
    QCloseEvent ev;  // as the window system delivers the close box
    QCoreApplication::sendEvent(f.windowHandle(), &ev);
  };
  const auto esc = [](TLoanForm& f) { UserKey(f.Grid(), Qt::Key_Escape); };
  const auto escInEditor = [](TLoanForm& f) {
    f.Grid()->setFocus();
    f.Grid()->MoveTo(8, 3);
    QApplication::processEvents();
    f.LoanFrame->PlaceEditor();
    ASSERT_TRUE(f.LoanFrame->EditorShown());
    QTest::keyClicks(f.LoanFrame->Edit, "abc");
    UserKey(f.LoanFrame->Edit, Qt::Key_Escape);
  };
  struct Case {
    const char* name;
    std::function<void(TLoanForm&)> close;
    int answer, result;  // result -1: the window stays open
  };
  const Case cases[] = {
      {"close box, yes", closeBox, mrYes, mrOk},     {"close box, no", closeBox, mrNo, mrCancel},
      {"close box, cancel", closeBox, mrCancel, -1}, {"esc, yes", esc, mrYes, mrOk},
      {"esc, no", esc, mrNo, mrCancel},             {"esc, cancel", esc, mrCancel, -1},
      {"esc in an editor, cancel", escInEditor, mrCancel, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder responder(c.answer);
    bool stayed = false;
    const int result = Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
      c.close(f);
      QCoreApplication::processEvents();
      stayed = f.isVisible();
      if (stayed) Click(f.CancelBtn);
    });
    EXPECT_EQ(responder.Texts(), QStringList{"ローンデータを登録しますか？"});
    EXPECT_EQ(stayed, c.result == -1);
    EXPECT_EQ(result, c.result == -1 ? mrCancel : c.result);
    if (c.result == mrOk) {
      EXPECT_EQ(GetTabField(loanData, 24), "9");
    }
    ReleaseLoan();
  }
  // A stored loan changed through the check column asks whether to update.
  ScopedMessageResponder responder(mrYes);
  ASSERT_EQ(Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) { Click(f.OKBtn); }), mrOk);
  bool changed = false;
  form_->LoanWrite(LoanFormInstance()->Grid(), accData, loanData, changed);
  ReleaseLoan();
  int lastCheckRow = 0;
  const int result = Run(emRep, loanData, [&](TLoanForm& f) {
    ClickCheck(f, 4);
    closeBox(f);
    lastCheckRow = f.LastCheckRow;
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(lastCheckRow, 4);
  EXPECT_EQ(responder.Texts().last(), "内容が変更されています。\r\r更新しますか？");
}

// A day takes 9,999 lines: a schedule whose repayment falls on a full day is refused at OK and at
// the close box's Yes, in words naming the date, with the window open on that row and the schedule
// as typed; a row left out of the registration (the check column) writes no line and passes. A
// day whose last order is taken but which holds fewer lines takes the repayment.
TEST_F(LoanFormTest, ARepaymentOnAFullDayIsRefusedWithTheWindowOpenOnItsRow) {
  {
    const QString other = Store(Line("2020/03/27", "1A000001", "7A000001", -7));
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    ASSERT_TRUE(form_->ActualExist(other));
    a.Edit();
    a.SetJKey("2020/03/27" "9999" + other);
    a.Post();
  }
  QStringList keys = Keys();
  const auto closeBox = [](TLoanForm& f) {
    QCloseEvent ev;  // as the window system delivers the close box
    QCoreApplication::sendEvent(f.windowHandle(), &ev);
  };
  const auto ok = [](TLoanForm& f) { Click(f.OKBtn); };
  const struct {
    const char* name;
    std::function<void(TLoanForm&)> close;
    bool excluded;  // the rows up to 2020/03/27 left out of the registration
    bool full;      // the day holds 9,999 lines, else only the one of its last order
  } cases[] = {{"OK, the last order taken by the day's one line", ok, false, false},
               {"OK", ok, false, true},
               {"close box, yes", closeBox, false, true},
               {"OK, the day's row left out", ok, true, true}};
  bool filled = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.full && !filled) {
      PlaceDayLines(*form_, "2020/03/27", 1, 9998);
      keys = Keys();
      filled = true;
    }
    ScopedMessageResponder responder(mrYes);
    bool stayed = false;
    int row = -1, col = -1;
    bool onGrid = false;
    QString principal;
    const int result = Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f, nktest::kWindowWaitMs));
      if (c.excluded) ClickCheck(f, 4);
      f.Grid()->MoveTo(3, 9);
      f.OKBtn->setFocus();  // where a click on OK leaves the keys
      c.close(f);
      QCoreApplication::processEvents();
      stayed = f.isVisible();
      // The keys go to the schedule, where the date is to be changed.
      const QWidget* focus = QApplication::focusWidget();
      onGrid = focus != nullptr && (focus == f.Grid() || f.Grid()->isAncestorOf(focus));
      row = f.Grid()->Row();
      col = f.Grid()->Col();
      principal = f.Grid()->Cells(3, 4);
      if (stayed) Click(f.CancelBtn);
    });
    if (!c.full) {
      EXPECT_EQ(result, mrOk);
      EXPECT_EQ(responder.Texts(), QStringList{"ローンデータを登録しますか？"});
    } else if (c.excluded) {
      EXPECT_EQ(result, mrOk);
      EXPECT_EQ(responder.Texts(), QStringList{"ローンデータを登録しますか？"});
      EXPECT_EQ(GetTabField(accData, 6), "2020/03/28");
    } else {
      EXPECT_TRUE(stayed);
      EXPECT_EQ(result, mrCancel);
      EXPECT_EQ(responder.Texts(), (QStringList{"ローンデータを登録しますか？", nk::DayFullMessage("2020/03/27")}));
      EXPECT_EQ(row, 4);
      EXPECT_EQ(col, 1);
      EXPECT_TRUE(onGrid) << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
      EXPECT_EQ(principal, "200000");
    }
    EXPECT_EQ(Keys(), keys);
    ReleaseLoan();
  }
}

// A stored loan whose old repayment line stands in the middle of a full day: the changed schedule
// writes its line there again once the old one has gone, so OK takes it and says nothing of a
// full day.
TEST_F(LoanFormTest, AChangedLoanWhoseOldLineStandsInsideAFullDayIsTaken) {
  const QString day = "2020/03/27";
  ScopedMessageResponder responder(mrYes);
  ASSERT_EQ(Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) { Click(f.OKBtn); }), mrOk);
  bool changed = false;
  form_->LoanWrite(LoanFormInstance()->Grid(), accData, loanData, changed);
  ReleaseLoan();
  const QStringList own = DayNumbers(*form_, day);
  ASSERT_EQ(own.size(), 1);
  ASSERT_TRUE(own.first().startsWith("00000100"));
  PlaceLineAt(*form_, own.first(), 5000);
  PlaceDayLines(*form_, day, 1, 4999, "00000090");
  PlaceDayLines(*form_, day, 5001, 9999, "00000091");
  ASSERT_EQ(DayNumbers(*form_, day).size(), nk::kLinesPerOrderSpan);
  const QStringList keys = Keys();
  const int result = Run(emRep, loanData, [&](TLoanForm& f) {
    ClickCheck(f, 2);
    Click(f.OKBtn);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_FALSE(responder.Texts().contains(nk::DayFullMessage(day))) << responder.Texts().join(" | ").toStdString();
  EXPECT_EQ(Keys(), keys) << "the window itself stores nothing";
  ReleaseLoan();
}

TEST_F(LoanFormTest, NoRegisteredBorrowingGivesMinusTheAmountAsOpeningBalance) {
  ScopedMessageResponder responder(mrYes);
  LoanRow l = EqualPrincipal();
  l.valueType = "2";
  EXPECT_EQ(Run(emAdd, l.Text(), [](TLoanForm& f) { Click(f.OKBtn); }), mrOk);
  EXPECT_EQ(GetTabField(accData, 7), "-1800000");
}

TEST_F(LoanFormTest, CheckColumnMovesTheBoundaryAndExcludedRowsSetStartAndOpeningBalance) {
  ScopedMessageResponder responder(mrYes);
  const int result = Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) {
    ASSERT_TRUE(f.CheckPaintBox->isVisible()) << "borrowed before the account starts";
    EXPECT_EQ(f.LastCheckRow, -1);
    ClickCheck(f, 4);
    EXPECT_EQ(f.LastCheckRow, 4) << "rows 2 to 4 excluded";
    ClickCheck(f, 3);
    EXPECT_EQ(f.LastCheckRow, 2) << "back to the row above";
    ClickCheck(f, 2);
    EXPECT_EQ(f.LastCheckRow, -1);
    ClickCheck(f, 6);  // 2020/05/27, balance 800,000 after it
    EXPECT_EQ(f.LastCheckRow, 6);
    EXPECT_EQ(f.Grid()->Cells(1, 6), "2020/05/27");
    Click(f.OKBtn);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(GetTabField(accData, 6), "2020/05/28");
  EXPECT_EQ(GetTabField(accData, 7), "-800000");
}

TEST_F(LoanFormTest, DatesAreCheckedInOrderAndTheWindowStaysOnTheOffendingCell) {
  struct Case {
    int row, col;
    const char* value;
    const char* message;
    int badCol;
  } cases[] = {
      {3, 1, "", "日付を入力してください。", 1},
      {3, 1, "1979/12/31", "返済日は1980年より前の日付は登録できません。", 1},
      {3, 1, "2100/01/01", "返済日は2100年以降の日付は登録できません。", 1},
      {3, 1, "9999/12/31", "返済日は2100年以降の日付は登録できません。", 1},
      {3, 1, "2026/02/30", "日付を入力してください。", 1},
      {3, 1, "2019/12/01", "返済日はローン借入日： 2019/12/27 より前の日付は登録できません。", 1},
      {3, 1, "2020/04/01", "返済日は前後の返済日を超えることはできません。", 1},
      {3, 7, "", "返済口座を指定してください。", 7},
      {2, 7, "1A000002",
       "返済日は返済口座の開始日： 2020/02/01 "
       "より前の日付は登録できません。\r先に返済口座の開始日付を変更してください。",
       7},
  };
  for (const Case& c : cases) {
    ReleaseLoan();
    QStringList shown;
    bool asked = false;
    ScopedMessageResponder responder([&](const nk::MessageRecord& m) {
      shown << m.text;
      if (m.type == mtConfirmation) {
        // The first time: store; then the window is still open on the cell: cancel it.
        if (asked) return static_cast<int>(mrNo);
        asked = true;
        return static_cast<int>(mrYes);
      }
      return static_cast<int>(mrOk);
    });
    int col = -1, row = -1;
    bool onGrid = false;
    const int result = Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f, nktest::kWindowWaitMs));
      f.Grid()->SetCells(c.col, c.row, QString::fromUtf8(c.value));
      f.OKBtn->setFocus();  // where a click on OK leaves the keys
      Click(f.OKBtn);
      col = f.Grid()->Col();
      row = f.Grid()->Row();
      // The keys go to the cell the message is about.
      const QWidget* focus = QApplication::focusWidget();
      onGrid = focus != nullptr && (focus == f.Grid() || f.Grid()->isAncestorOf(focus));
      EXPECT_TRUE(f.isVisible()) << c.message;
      Click(f.CancelBtn);
    });
    EXPECT_EQ(result, mrCancel);
    ASSERT_GE(shown.size(), 2) << c.message;
    EXPECT_EQ(shown[1], QString::fromUtf8(c.message));
    EXPECT_EQ(col, c.badCol) << c.message;
    EXPECT_EQ(row, c.row) << c.message;
    EXPECT_TRUE(onGrid) << c.message;
  }
}

// The same dates typed into the schedule's date cell with the keys and left with Enter or Tab,
// then OK clicked: each is refused in the program's words, the window open on the date cell; a
// day held typed after it is taken and stored.
TEST_F(LoanFormTest, DatesTypedWithTheKeysAreRefusedAtOkOnTheirCell) {
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"", "日付を入力してください。"},
      {"1979/12/31", "返済日は1980年より前の日付は登録できません。"},
      {"2100/01/01", "返済日は2100年以降の日付は登録できません。"},
      {"9999/12/31", "返済日は2100年以降の日付は登録できません。"},
      {"2026/02/30", "「2026/02/30」は正しい日付ではありません。"},
      {"2019/12/01", "返済日はローン借入日： 2019/12/27 より前の日付は登録できません。"},
      {"2020/04/01", "返済日は前後の返済日を超えることはできません。"},
  };
  for (const Case& c : cases)
    for (int leave : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
      SCOPED_TRACE(std::string("\"") + c.typed + (leave == Qt::Key_Tab ? "\", Tab" : "\", Enter"));
      ReleaseLoan();
      QStringList shown;
      ScopedMessageResponder responder([&](const nk::MessageRecord& m) {
        shown << m.text;
        return static_cast<int>(m.type == mtConfirmation ? mrYes : mrOk);
      });
      int col = -1, row = -1;
      bool open = false, onGrid = false;
      QString stored;
      const int result = Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f, nktest::kWindowWaitMs));
        TFileGrid* g = f.Grid();
        // The date typed over the cell's text, where the keys go: the first time into the
        // cell placed for it, then where the refusal left the keys.
        const auto typeDate = [&](const QString& text, bool place) {
          if (place) {
            g->setFocus();
            g->MoveTo(1, 3);
            QApplication::processEvents();
            f.LoanFrame->PlaceEditor();
            ASSERT_TRUE(f.LoanFrame->EditorShown());
          }
          UserKey(&f, Qt::Key_Home);
          UserKey(&f, Qt::Key_End, Qt::ShiftModifier);
          UserKey(&f, Qt::Key_Delete);
          for (QChar ch : text) UserKeyText(&f, QString(ch));
          UserKey(&f, leave);
          QApplication::processEvents();
        };
        typeDate(QString::fromUtf8(c.typed), true);
        UserClick(f.OKBtn);
        QApplication::processEvents();
        open = f.isVisible();
        if (!open) return;
        col = g->Col();
        row = g->Row();
        const QWidget* focus = QApplication::focusWidget();
        onGrid = focus != nullptr && (focus == g || g->isAncestorOf(focus));
        // Mended with a day held, the schedule is taken.
        typeDate(QStringLiteral("2020/02/27"), false);
        stored = g->Cells(1, 3);
        UserClick(f.OKBtn);
        QApplication::processEvents();
        if (f.isVisible()) Click(f.CancelBtn);
      });
      EXPECT_TRUE(open);
      EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.join(" | ").toStdString();
      EXPECT_EQ(col, 1);
      EXPECT_EQ(row, 3);
      EXPECT_TRUE(onGrid);
      EXPECT_EQ(stored, "2020/02/27");
      EXPECT_EQ(result, mrOk) << shown.join(" | ").toStdString();
    }
}

TEST_F(LoanFormTest, UnbalancedScheduleIsRefusedAtOk) {
  ScopedMessageResponder responder(mrYes);
  const int result = Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) {
    f.Grid()->SetCells(3, 2, "100000");
    Click(f.OKBtn);
    EXPECT_TRUE(f.isVisible());
    Click(f.CancelBtn);
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(responder.Texts().value(0),
            "最終残高が０になっていません。\r最終残高が０になるように返済額を変更してから登録してください。");
}

TEST_F(LoanFormTest, RegisterLineSelectsItsRowAndSummaryShowsTheStateAtADate) {
  ScopedMessageResponder responder(mrYes);
  accData = kAccData;
  loanData = EqualPrincipal().Text();
  TFileGrid* grid = nullptr;
  // Store the schedule first, as the wizard would.
  QTimer::singleShot(0, [] { Click(LoanFormInstance()->OKBtn); });
  ASSERT_EQ(ExecuteLoan("Account", emAdd, accData, grid, loanData, Currency(), 0), mrOk);
  bool changed = false;
  form_->LoanWrite(grid, accData, loanData, changed);
  ReleaseLoan();

  QTimer::singleShot(0, [] {
    TLoanForm& f = *LoanFormInstance();
    EXPECT_EQ(f.Grid()->Row(), 4) << "2020/03/27, the line's date";
    EXPECT_FALSE(f.PrevBtn->isVisible());
    f.LoanPage->setCurrentIndex(1);
    f.TodayEdit->SetAsString("2020/03/27");
    f.ShowLoanSummary();
    EXPECT_EQ(f.LoanTypeLabel->text(), "元金均等 後利");
    EXPECT_EQ(f.TodayText->text(), "【2020/04/27の状況】");
    EXPECT_EQ(f.NextPayValueText->text(), "200,000");
    EXPECT_EQ(f.TodayPaidValueText->text(), "800,000");
    EXPECT_EQ(f.TodayCarryText->text(), "1,000,000");
    EXPECT_EQ(f.PayTotalText->text(), "1,800,000");
    Click(f.OKBtn);
  });
  EXPECT_EQ(
      ExecuteLoan("Actual", emRep, accData, grid, loanData, Currency::FromInt(200000), nk::EncodeDate(2020, 3, 27)),
      mrIgnore);
}

TEST_F(LoanFormTest, AccountChangeToolRewritesTheRowsFromTheDate) {
  ScopedMessageResponder responder(mrYes);
  const int result = Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) {
    f.LoanPage->setCurrentIndex(5);
    f.NewPayAccNo = "1A000003";
    f.NewPayAccEdit->SetAsString("証券");
    f.PayAccDateEdit->SetAsString("2020/08/27");
    ASSERT_TRUE(f.LoanCalcBtn4->isEnabled());
    Click(f.LoanCalcBtn4);
    EXPECT_FALSE(f.LoanCalcBtn4->isEnabled());
    EXPECT_EQ(f.Grid()->Cells(7, 8), "1A000001");
    EXPECT_EQ(f.Grid()->Cells(7, 9), "1A000003") << "dated on the day";
    EXPECT_EQ(f.Grid()->Cells(7, 10), "1A000003");
    EXPECT_EQ(f.New_LoanPayAccNo, "1A000003");
    Click(f.OKBtn);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(GetTabField(loanData, 23), "1A000003");
}

// The first step is 1000 units of the loan currency's smallest digit; up to the range's end the
// axis top holds the largest figure.
TEST(LoanGraphTest, ScaleFollowsTheCurrencysDecimalsUpToTheRangesEnd) {
  struct Case {
    int64_t largest;  // ten-thousandths
    int decimals;
    int64_t max, interval;  // ten-thousandths; 0: only at least the largest
  } cases[] = {{80'000'000, 2, 80'000'000, 10'000'000},  // 8,000.00: 8,000 / 1,000
               {500'000, 2, 1'000'000, 100'000},         // 50.00: 100 / 10
               {80'000'000, 0, 100'000'000, 10'000'000},  // 8,000: 10,000 / 1,000
               {9'000'000'002'858'200'000, 0, 0, 0},
               {9'000'000'002'858'200'000, 2, 0, 0},
               {INT64_MAX, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.largest) + " decimals " + std::to_string(c.decimals));
    Currency max, interval;
    nk::LoanGraphScale(Currency::FromRaw(c.largest), c.decimals, max, interval);
    EXPECT_GE(max.raw, c.largest);
    EXPECT_GT(interval.raw, 0);
    if (c.max == 0) continue;
    EXPECT_EQ(max.raw, c.max);
    EXPECT_EQ(interval.raw, c.interval);
  }
}

TEST(LoanGraphTest, ScaleStepsAndLabelIntervals) {
  struct Case {
    int64_t largest, max, interval;
  } cases[] = {{3000000, 3000000, 500000}, {8000, 10000, 1000},     {30000000, 30000000, 5000000},
               {999999, 1000000, 100000},  {150000, 200000, 20000}, {60000001, 70000000, 10000000}};
  for (const Case& c : cases) {
    Currency max, interval;
    nk::LoanGraphScale(Currency::FromInt(c.largest), 0, max, interval);
    EXPECT_EQ(max, Currency::FromInt(c.max)) << c.largest;
    EXPECT_EQ(interval, Currency::FromInt(c.interval)) << c.largest;
  }
  const int expected[][2] = {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 6}, {60, 6}, {70, 12}, {130, 24}};
  for (const auto& e : expected) EXPECT_EQ(nk::LoanGraphPeriodInterval(e[0], 10), e[1]) << e[0];
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// A 35-year home loan with bonus payments, every page shown and grabbed; the pictures go to
// NK_SHOT_DIR when it is set (to look at them), else into the scratch folder.
TEST_F(LoanFormTest, EveryPageOfARealisticLoanPaints) {
  ScopedMessageResponder responder(mrNo);
  LoanRow l;
  l.date = "2024/01/15";
  l.total = "30000000";
  l.bonusUsed = "1";
  l.bonus = "6000000";
  l.bonusMonth = "0";
  l.count = "420";
  l.rate = "1.2";
  l.payDay = "27";
  l.firstType = "1";
  l.rest = "0";
  const TDateTime first = GetFirstPayDate(27, 1, nk::EncodeDate(2024, 1, 15));
  l.monthPay = nk::CurrencyText(CalcPayValue(420, 0, 0, Currency::FromInt(24000000), 1.2, 0));
  l.bonusPay =
      nk::CurrencyText(CalcPayValue(GetBonusCount(420, 27, 0, first), 0, 0, Currency::FromInt(6000000), 7.2, 0));
  const QString dir =
      qEnvironmentVariableIsSet("NK_SHOT_DIR") ? qEnvironmentVariable("NK_SHOT_DIR") : MakeScratchSubdir("shots");
  Run(emAdd, l.Text(), [&](TLoanForm& f) {
    EXPECT_EQ(f.Grid()->RowCount(), 2 + 420 + 70);
    EXPECT_EQ(f.Grid()->Cells(6, f.Grid()->RowCount() - 1), "0");
    for (int page = 0; page < 7; ++page) {
      f.LoanPage->setCurrentIndex(page);
      if (page == 2) {
        f.ExtraDateEdit->SetAsString("2030/06/27");
        f.ExtraValueEdit->SetAsString("1,000,000");
      }
      if (page == 6) {
        QApplication::processEvents();
        QTest::mouseMove(f.GraphPaintBox, QPoint(f.GraphRect.Left + 200, f.GraphRect.Top + 100));
        EXPECT_GE(f.TipPeriod, 0);
        EXPECT_EQ(f.MaxValue, Currency::FromInt(30000000));
        EXPECT_EQ(f.ValueInterval, Currency::FromInt(5000000));
      }
      QApplication::processEvents();
      EXPECT_TRUE(f.grab().save(QStringLiteral("%1/loan_page%2.png").arg(dir).arg(page)));
    }
    // A prepayment of 1,000,000 in June 2030 keeping the count: smaller installments after it.
    f.LoanPage->setCurrentIndex(2);
    f.ExtraGroup->SetItemIndex(1);
    Click(f.LoanCalcBtn1);
    EXPECT_TRUE(responder.Texts().isEmpty()) << responder.Texts().join('|').toStdString();
    TFileGrid* g = f.Grid();
    EXPECT_EQ(g->Cells(6, g->RowCount() - 1), "0");
    EXPECT_EQ(g->Cells(1, g->RowCount() - 1), "2059/01/27");
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(QStringLiteral("%1/loan_prepaid.png").arg(dir)));
    Click(f.CancelBtn);
  });
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// The balance graph's value tip: the month and three lines of 13 pixels fill its 52 pixels on
// white, each line's text whole inside its own line, with no frame around them.
TEST_F(LoanFormTest, BalanceTipShowsTheMonthAndThreeWholeLines) {
  ScopedMessageResponder responder(mrNo);
  Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
    f.LoanPage->setCurrentIndex(6);
    QApplication::processEvents();
    const QPoint at(f.GraphRect.Left + 40, f.GraphRect.Top + 100);
    QTest::mouseMove(f.GraphPaintBox, at);
    QApplication::processEvents();
    ASSERT_GE(f.TipPeriod, 0);
    const QImage image = f.GraphPaintBox->grab().toImage();
    const int tx = at.x() + 10, ty = at.y() - 54;
    const QRect labels(tx + 1, ty, 40, 52);
    const auto bands = InkBands(image, labels);
    ASSERT_EQ(bands.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(bands[k].first, ty + 13 * k) << k;
      EXPECT_LE(bands[k].second, ty + 13 * k + 12) << k;
    }
    EXPECT_EQ(InkCount(image, QRect(tx, ty, 1, 52)), 0);       // no left edge
    EXPECT_EQ(InkCount(image, QRect(tx, ty + 51, 40, 1)), 0);  // no bottom edge
    Click(f.CancelBtn);
  });
}

// Figures too wide for the schedule's columns show "#" marks, never a figure cut at its left; the
// summary's boxes the same. A table of principals, interests and balances up to the range's end.
TEST_F(LoanFormTest, FiguresTooWideForTheScheduleShowMarks) {
  ScopedMessageResponder responder(mrNo);
  Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
    TFileGrid* g = f.Grid();
    const struct {
      int col, row;
      const char* amount;
    } cases[] = {{3, 3, "99999999999999"}, {4, 4, "900000000000000"}, {6, 5, "900000000000000"}, {5, 6, "922337203685477"}};
    for (const auto& c : cases) g->SetCells(c.col, c.row, QString::fromLatin1(c.amount));
    g->InvalidateGrid();
    QApplication::processEvents();
    const std::vector<DrawnText> texts = TextsDrawnBy(g->viewport());
    int marked = 0;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.amount);
      const QRect cell = g->CellRect(c.col, c.row).ToQRect();
      QString drawn;
      for (const DrawnText& t : texts)
        if (cell.contains(t.at.toPoint() + QPoint(1, -2))) drawn += t.text;
      ASSERT_FALSE(drawn.isEmpty());
      const QString whole = QLocale(QLocale::English).toString(QString::fromLatin1(c.amount).toLongLong());
      if (drawn == QString(drawn.size(), u'#')) ++marked;
      else EXPECT_EQ(drawn, whole);
    }
    EXPECT_GE(marked, 2);
    // Pictures to look at: the schedule, and the balance graph with its tip over the huge month.
    const QString dir =
        qEnvironmentVariableIsSet("NK_SHOT_DIR") ? qEnvironmentVariable("NK_SHOT_DIR") : MakeScratchSubdir("shots");
    EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/loan_huge_schedule.png")));
    f.LoanPage->setCurrentIndex(6);
    QApplication::processEvents();
    QTest::mouseMove(f.GraphPaintBox, QPoint(f.GraphRect.Left + 60, f.GraphRect.Top + 100));
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/loan_huge_graph.png")));
    Click(f.CancelBtn);
  });
}

// The rate-change page shows the current rate with its decimals, and keeps them when the user
// has been in the field and moves on (to the new rate's field, or the update button).
TEST_F(LoanFormTest, CurrentRateKeepsItsDecimalsAfterTheFieldIsLeft) {
  ScopedMessageResponder responder(mrNo);
  LoanRow l = EqualPrincipal();
  l.rate = "1.5";
  Run(emAdd, l.Text(), [&](TLoanForm& f) {
    f.LoanPage->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_EQ(f.CurPayRateEdit->text(), "1.50");
    UserClick(f.CurPayRateEdit);
    UserClick(f.PayRateEdit);
    QApplication::processEvents();
    EXPECT_EQ(f.CurPayRateEdit->text(), "1.50");
    Click(f.CancelBtn);
  });
}

// A principal typed into the grid: the total and the balances follow and the loan is modified.
TEST_F(LoanFormTest, TypedPrincipalRecomputesTotalsAndBalances) {
  ScopedMessageResponder responder(mrNo);
  Run(emRep, EqualPrincipal().Text(), [](TLoanForm& f) {
    // A stored-looking schedule put in place of the empty one read.
    f.SLoanData = EqualPrincipal().Text();
    f.MakeNewSchedule(f.SLoanData);
    f.LoanModified = false;
    TFileGrid* g = f.Grid();
    g->setFocus();
    g->MoveTo(3, 3);
    QApplication::processEvents();
    f.LoanFrame->PlaceEditor();
    ASSERT_TRUE(f.LoanFrame->EditorShown());
    f.LoanFrame->Edit->selectAll();
    QTest::keyClicks(f.LoanFrame->Edit, "150000");
    QTest::keyClick(f.LoanFrame->Edit, Qt::Key_Return);
    EXPECT_EQ(g->Cells(3, 3), "150000");
    EXPECT_EQ(g->Cells(5, 3), "150000");
    EXPECT_EQ(g->Cells(6, 3), "1450000");
    EXPECT_EQ(g->Cells(6, 10), "50000");
    EXPECT_TRUE(f.LoanModified);
    Click(f.CancelBtn);
  });
}

// The principal's calculator, opened by the cell's button or by Down: the editor stays on its
// cell while it is open, the result goes into the cell, and Enter takes it as a typed principal.
TEST_F(LoanFormTest, ThePrincipalsCalculatorResultIsTakenAsATypedOne) {
  for (bool byDown : {false, true}) {
    SCOPED_TRACE(byDown ? "opened by Down" : "opened by the button");
    ScopedMessageResponder responder(mrNo);
    bool stood = false;
    QString edited;
    Run(emRep, EqualPrincipal().Text(), [&](TLoanForm& f) {
      f.SLoanData = EqualPrincipal().Text();
      f.MakeNewSchedule(f.SLoanData);
      f.LoanModified = false;
      TFileGrid* g = f.Grid();
      g->setFocus();
      g->MoveTo(3, 3);
      QApplication::processEvents();
      f.LoanFrame->PlaceEditor();
      ASSERT_TRUE(f.LoanFrame->EditorShown());
      AnswerPopup([&f] { return static_cast<QWidget*>(f.Calc->Form()); },
                  [&](QWidget* form) {
                    stood = f.LoanFrame->EditorShown() && f.LoanFrame->EditCol() == 3 && f.LoanFrame->EditRow() == 3;
                    for (int key : {Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_Return})
                      UserKey(form, key);
                  },
                  [&] {
                    if (byDown) UserKey(f.LoanFrame->Edit, Qt::Key_Down);
                    else UserClick(f.LoanFrame->Btn);
                  });
      QApplication::processEvents();
      edited = f.LoanFrame->Edit->text();
      UserKey(f.LoanFrame->Edit, Qt::Key_Return);
      EXPECT_EQ(g->Cells(3, 3), "150000");
      EXPECT_EQ(g->Cells(6, 3), "1450000");
      EXPECT_TRUE(f.LoanModified);
      Click(f.CancelBtn);
    });
    EXPECT_TRUE(stood);
    EXPECT_EQ(edited, "150,000");
  }
}

// A principal past the amount range: the wheel over the schedule keeps the editor on its cell
// with one message, the cell keeps its figure, and OK does not take the schedule but says why
// once more (the window does not just stay as it is).
TEST_F(LoanFormTest, APrincipalPastTheRangeIsNeitherScrolledAwayNorTakenByOk) {
  ScopedMessageResponder responder(mrNo);
  QString cell;
  QStringList texts;
  bool open = false;
  const int result = Run(emRep, EqualPrincipal().Text(), [&](TLoanForm& f) {
    f.SLoanData = EqualPrincipal().Text();
    f.MakeNewSchedule(f.SLoanData);
    f.LoanModified = false;
    TFileGrid* g = f.Grid();
    g->setFocus();
    g->MoveTo(3, 3);
    QApplication::processEvents();
    f.LoanFrame->PlaceEditor();
    ASSERT_TRUE(f.LoanFrame->EditorShown());
    const QString before = g->Cells(3, 3);
    // The field takes ten figures; an exponent pasted in goes past the range.
    QGuiApplication::clipboard()->setText("1e20");
    f.LoanFrame->Edit->selectAll();
    UserKey(f.LoanFrame->Edit, Qt::Key_V, Qt::ControlModifier);
    UserWheel(g->viewport(), -1);
    QApplication::processEvents();
    UserClick(f.OKBtn);
    QApplication::processEvents();
    open = f.isVisible();
    cell = g->Cells(3, 3) == before ? QStringLiteral("kept") : g->Cells(3, 3);
    texts = responder.Texts();
    EXPECT_TRUE(f.LoanFrame->EditorShown());
    EXPECT_EQ(f.LoanFrame->EditRow(), 3);
    f.LoanFrame->DiscardEditor();
    Click(f.CancelBtn);
  });
  EXPECT_TRUE(open) << "OK closed the window";
  EXPECT_EQ(cell, "kept");
  EXPECT_EQ(texts, QStringList({nk::AmountBeyondRangeMessage(), nk::AmountBeyondRangeMessage()}));
  EXPECT_EQ(result, mrCancel);
}

// A principal or interest typed into the schedule that would take the row's installment past what
// an amount holds (900 trillion of each) is refused with the range message, and the editor stays
// on the cell; the installment cell never shows a figure stopped at the range's end.
TEST_F(LoanFormTest, TypedFiguresTakingAnInstallmentOrTheBalancePastTheRangeAreRefused) {
  const struct Case {
    const char* name;
    int firstCol;
    const char* first;
    int secondCol, secondRow;
    const char* second;
  } cases[] = {
      {"the interest after the principal", 3, "9e14", 4, 3, "9e14"},
      {"the principal after the interest", 4, "-9e14", 3, 3, "-9e14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder responder(mrNo);
    QString installment, balance;
    bool stood = false;
    QStringList texts;
    Run(emRep, EqualPrincipal().Text(), [&](TLoanForm& f) {
      f.SLoanData = EqualPrincipal().Text();
      f.MakeNewSchedule(f.SLoanData);
      f.LoanModified = false;
      TFileGrid* g = f.Grid();
      const auto type = [&](int col, int row, const char* text) {
        if (f.LoanFrame->EditorShown()) f.LoanFrame->DiscardEditor();  // the figure before was taken
        g->setFocus();
        g->MoveTo(col, row);
        QApplication::processEvents();
        f.LoanFrame->PlaceEditor();
        ASSERT_TRUE(f.LoanFrame->EditorShown());
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        f.LoanFrame->Edit->selectAll();
        UserKey(f.LoanFrame->Edit, Qt::Key_V, Qt::ControlModifier);
        UserKey(f.LoanFrame->Edit, Qt::Key_Return);
        QApplication::processEvents();
      };
      type(c.firstCol, 3, c.first);
      EXPECT_TRUE(responder.Texts().isEmpty()) << "the first figure fits";
      type(c.secondCol, c.secondRow, c.second);
      texts = responder.Texts();
      stood = f.LoanFrame->EditorShown() && f.LoanFrame->EditCol() == c.secondCol && f.LoanFrame->EditRow() == c.secondRow;
      installment = g->Cells(5, c.secondRow);
      balance = g->Cells(6, c.secondRow);
      f.LoanFrame->DiscardEditor();
      Click(f.CancelBtn);
    });
    EXPECT_EQ(texts, QStringList{nk::AmountBeyondRangeMessage()});
    EXPECT_TRUE(stood);
    for (const QString& cell : {installment, balance})
      for (int64_t end : {INT64_MAX, INT64_MIN}) EXPECT_NE(cell, nk::CurrencyText(Currency::FromRaw(end)));
  }
}

// A schedule that holds such an installment already (read so from a data set), and a balance on
// its way past the range and back: they draw the marks of a figure that does not fit, never a
// figure, even in columns wide enough for one.
TEST_F(LoanFormTest, AStoredInstallmentOrBalancePastTheRangeDrawsMarks) {
  ScopedMessageResponder responder(mrNo);
  QStringList drawn;
  Run(emRep, EqualPrincipal().Text(), [&](TLoanForm& f) {
    f.SLoanData = EqualPrincipal().Text();
    f.MakeNewSchedule(f.SLoanData);
    TFileGrid* g = f.Grid();
    g->SetCells(3, 3, "900000000000000");
    g->SetCells(4, 3, "900000000000000");
    g->SetCells(3, 4, "-900000000000000");
    g->SetCells(3, 5, "-900000000000000");
    f.RecalcBalance(false);
    for (int col : {5, 6}) g->SetColWidths(col, 400);
    QApplication::processEvents();
    for (const DrawnText& t : TextsDrawnBy(g->viewport())) drawn << t.text;
    Click(f.CancelBtn);
  });
  EXPECT_EQ(drawn.filter(QStringLiteral("922,337,203,685,47")), QStringList());
  EXPECT_GE(drawn.filter(QRegularExpression(QStringLiteral("^#+$"))).size(), 2);
}

// On a real window system: each click on OK on a principal past the range shows one box and
// keeps the schedule open on the cell; the close box then says once more why the figure is not
// taken, and closes the unchanged schedule.
TEST_F(LoanFormTest, EachClickAndTheCloseOnARefusedPrincipalShowOneBoxOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("LoanFormTest.EachClickAndTheCloseOnARefusedPrincipalShowOneBoxOnAWindowSystem"));
    return;
  }
  const QByteArray modal = qgetenv("NK_NO_MODAL");
  qputenv("NK_NO_MODAL", "0");  // the real boxes, as the user gets them
  QStringList texts;
  bool open = true;
  const int result = Run(emRep, EqualPrincipal().Text(), [&](TLoanForm& f) {
    f.activateWindow();
    // Active as the server has it: the window manager's focus, coming later, would land amid the input.
    ASSERT_TRUE(nktest::WaitForActiveOnServer(&f)) << "the window did not become active on the X server";
    f.SLoanData = EqualPrincipal().Text();
    f.MakeNewSchedule(f.SLoanData);
    f.LoanModified = false;
    TFileGrid* g = f.Grid();
    g->setFocus();
    g->MoveTo(3, 3);
    QApplication::processEvents();
    f.LoanFrame->PlaceEditor();
    ASSERT_TRUE(f.LoanFrame->EditorShown());
    QGuiApplication::clipboard()->setText("1e20");
    f.LoanFrame->Edit->selectAll();
    nktest::XDoTool({"key", "ctrl+v"});
    const QPoint ok = f.OKBtn->mapToGlobal(f.OKBtn->rect().center());
    for (int click = 0; click < 2; ++click)
      nktest::XDoToolAnsweringBoxes({"mousemove", "--sync", QString::number(ok.x()), QString::number(ok.y()), "click", "1"},
                                    texts);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.LoanFrame->EditorShown() && f.LoanFrame->Edit->text().contains(u"e20"));
    // The close box on the window manager's title bar, the last button at its right end.
    const QRect frame = f.windowHandle()->frameGeometry();
    const QPoint close(frame.right() - 10, frame.top() + f.windowHandle()->frameMargins().top() / 2);
    nktest::XDoToolAnsweringBoxes({"mousemove", "--sync", QString::number(close.x()), QString::number(close.y()), "click", "1"},
                                  texts);
    open = f.isVisible();
  });
  qputenv("NK_NO_MODAL", modal);
  EXPECT_EQ(texts, QStringList(3, nk::AmountBeyondRangeMessage()));
  EXPECT_FALSE(open);
  EXPECT_EQ(result, mrCancel);
}

// On the X server, a repayment row's date calendar and interest calculator, each opened by the
// cell's button and by Down: the editor stays on its cell while the pop-up is open, a choice
// shows in the cell and comes back from the store once OK has returned the schedule, and after
// Esc or a click on another cell the next key goes to the cell's editor.
TEST_F(LoanFormTest, TheCellsCalendarAndCalculatorOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("LoanFormTest.TheCellsCalendarAndCalculatorOnAWindowSystem"));
    return;
  }
  constexpr int kRow = 3;
  for (const GridPopupCase& c : GridPopupCases()) {
    SCOPED_TRACE(c.Name());
    ScopedMessageResponder responder(mrYes);  // "更新しますか？" at OK
    const int col = c.calendar ? 1 : 4;        // the date, the interest
    const bool chosen = c.answer == PopupAnswer::Choose;
    QString choice;
    const int result = Run(emRep, EqualPrincipal().Text(), [&](TLoanForm& f) {
      [&] {
        ASSERT_TRUE(ActivateOnServer(&f)) << "the window did not become active on the X server";
        f.SLoanData = EqualPrincipal().Text();
        f.MakeNewSchedule(f.SLoanData);
        f.LoanModified = false;
        const QString before = f.Grid()->Cells(col, kRow);
        choice = c.calendar ? nk::DateToText(nk::TextToDate(before) + 1) : QStringLiteral("5");
        GridCellPopup cell;
        cell.frame = f.LoanFrame;
        cell.col = col;
        cell.row = kRow;
        cell.otherCol = 3;  // the principal beside it: the pop-up opens below or above the row
        cell.otherRow = kRow;
        cell.rest = f.mapToGlobal(QPoint(f.width() - 20, 40));
        cell.popup = [&f, &c]() -> QWidget* {
          QWidget* form = c.calendar ? static_cast<QWidget*>(f.Cal->Form()) : static_cast<QWidget*>(f.Calc->Form());
          return form && form->isVisible() ? form : nullptr;
        };
        DriveGridCellPopup(cell, c, before, choice);
        if (!chosen) return;
        const QPoint ok = f.OKBtn->mapToGlobal(f.OKBtn->rect().center());
        XDoTool({"mousemove", "--sync", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
        QTest::qWaitFor([&f] { return !f.isVisible(); }, kWindowWaitMs);
      }();
      // Closed whatever happened above, so that a failure ends the case.
      if (f.isVisible()) {
        f.LoanFrame->DiscardEditor();
        Click(f.CancelBtn);
      }
    });
    EXPECT_EQ(result, chosen ? mrOk : mrCancel);
    if (chosen) {
      // Stored as the callers store the schedule OK returns, and read back.
      bool changed = false;
      form_->LoanWrite(LoanFormInstance()->Grid(), accData, loanData, changed);
      TFileGrid stored;
      stored.SetColCount(10);
      form_->LoanRead(&stored, QStringLiteral("2A000008"));
      EXPECT_EQ(stored.Cells(col, kRow), choice);
    }
    ReleaseLoan();  // a window of its own for each case
  }
}

// Deleting an equal-payment loan, its rate choice shows enabled with the second item chosen.
TEST_F(LoanFormTest, DeletingAnEqualPaymentLoanShowsTheRateChoiceEnabled) {
  ScopedMessageResponder responder(mrYes);
  bool enabled = false;
  int chosen = -1;
  Run(emDel, LoanRow().Text(), [&](TLoanForm& f) {
    enabled = f.PayRateGroup->isEnabled() && f.PayRateGroup->Buttons(0)->isEnabled();
    chosen = f.PayRateGroup->ItemIndex();
    EXPECT_FALSE(f.PayRateEdit->isEnabled());
    Click(f.OKBtn);
  });
  EXPECT_TRUE(enabled);
  EXPECT_EQ(chosen, 1);
}

// The calculator or list button standing right of a tool input, or none.
QPushButton* ButtonBeside(TEditEs* field) {
  for (auto* b : field->parentWidget()->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (b->x() == field->geometry().right() + 2 && b->y() == field->y()) return b;
  return nullptr;
}

// Deleting, no cell and no tool input can be edited: the calculator and list buttons beside the
// inputs are disabled with them (they would write a rate or a date into the disabled field);
// adding, they are usable.
TEST_F(LoanFormTest, DeletingShowsTheScheduleWithoutEditing) {
  ScopedMessageResponder responder(mrYes);
  QString title;
  const auto inputs = [](TLoanForm& f) {
    return std::vector<TEditEs*>{f.ExtraDateEdit,     f.ExtraValueEdit,   f.PayRateEdit,  f.PayRateDateEdit,
                                 f.MonthPayValueEdit, f.PayValueDateEdit, f.NewPayAccEdit, f.PayAccDateEdit};
  };
  const int result = Run(emDel, EqualPrincipal().Text(), [&](TLoanForm& f) {
    title = f.Panel1->text();
    for (TEditType t : f.LoanFrame->EditTypes) EXPECT_EQ(t, etNone);
    for (TEditEs* e : inputs(f)) {
      SCOPED_TRACE(std::to_string(e->x()) + "," + std::to_string(e->y()));
      EXPECT_FALSE(e->isEnabled());
      QPushButton* b = ButtonBeside(e);
      ASSERT_NE(b, nullptr);
      EXPECT_FALSE(b->isEnabled());
    }
    Click(f.OKBtn);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(title, "ローン明細 ： 住宅ローン の削除");
  ReleaseLoan();
  Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
    for (TEditEs* e : inputs(f)) {
      QPushButton* b = ButtonBeside(e);
      EXPECT_TRUE(e->isEnabled() && b != nullptr && b->isEnabled()) << e->x() << "," << e->y();
    }
    Click(f.CancelBtn);
  });
}

// The wizard shows the window again after "戻る": the user's changes stay while the loan row
// is the same, and a changed row computes the schedule afresh.
TEST_F(LoanFormTest, ShowingAgainKeepsChangesUntilTheLoanRowChanges) {
  ScopedMessageResponder responder(mrYes);
  EXPECT_EQ(Run(emAdd, EqualPrincipal().Text(),
                [](TLoanForm& f) {
                  f.Grid()->SetCells(8, 2, "000001;初回");
                  Click(f.PrevBtn);
                }),
            mrRetry);
  EXPECT_EQ(Run(emAdd, EqualPrincipal().Text(),
                [](TLoanForm& f) {
                  EXPECT_EQ(f.Grid()->Cells(8, 2), "000001;初回");
                  Click(f.PrevBtn);
                }),
            mrRetry);
  LoanRow changed = EqualPrincipal();
  changed.payDay = "10";
  EXPECT_EQ(Run(emAdd, changed.Text(),
                [](TLoanForm& f) {
                  EXPECT_EQ(f.Grid()->Cells(8, 2), "");
                  EXPECT_EQ(f.Grid()->Cells(1, 2), "2020/01/10");
                  Click(f.PrevBtn);
                }),
            mrRetry);
}

TEST_F(LoanFormTest, ARegisterLineOnADateWithTwoPaymentsSelectsTheOneOfItsAmount) {
  ScopedMessageResponder responder(mrYes);
  LoanRow l = EqualPrincipal();
  l.total = "2100000";
  l.bonusUsed = "1";
  l.bonus = "300000";
  l.bonusMonth = "0";
  l.bonusPay = "300000";
  accData = kAccData;
  loanData = l.Text();
  TFileGrid* grid = nullptr;
  QTimer::singleShot(0, [] { Click(LoanFormInstance()->OKBtn); });
  ASSERT_EQ(ExecuteLoan("Account", emAdd, accData, grid, loanData, Currency(), 0), mrOk);
  bool changed = false;
  form_->LoanWrite(grid, accData, loanData, changed);
  ReleaseLoan();
  for (auto [amount, row] : {std::pair{200000, 7}, std::pair{300000, 8}}) {
    int selected = -1;
    QTimer::singleShot(0, [&] {
      selected = LoanFormInstance()->Grid()->Row();
      Click(LoanFormInstance()->CancelBtn);
    });
    ExecuteLoan("Actual", emRep, accData, grid, loanData, Currency::FromInt(amount), nk::EncodeDate(2020, 6, 27));
    ReleaseLoan();
    EXPECT_EQ(selected, row) << amount;
  }
}

TEST_F(LoanFormTest, WheelScrollsTheGridByOneRowWithinItsRows) {
  ScopedMessageResponder responder(mrNo);
  Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) {
    TFileGrid* g = f.Grid();
    const int top = g->TopRow();
    const QPoint at(f.width() / 2, 20);
    QWheelEvent down(at, f.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(&f, &down);
    EXPECT_EQ(g->TopRow(), top + 1);
    QWheelEvent up(at, f.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(&f, &up);
    QApplication::sendEvent(&f, &up);
    EXPECT_EQ(g->TopRow(), 1) << "not above the first row after the header";
    const QPoint inGrid(40, 60);
    QWheelEvent overGrid(inGrid, g->viewport()->mapToGlobal(inGrid), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &overGrid);
    EXPECT_EQ(g->TopRow(), 2) << "over the grid too, one row";
    QTabBar* tabs = f.LoanPage->tabBar();
    UserWheel(tabs, -1, tabs->tabRect(0).center());
    EXPECT_EQ(g->TopRow(), 3) << "over the page tabs too, one row";
    EXPECT_EQ(f.LoanPage->currentIndex(), 0) << "the page stays";
    UserWheel(tabs, 1, tabs->tabRect(1).center());
    EXPECT_EQ(g->TopRow(), 2);
    EXPECT_EQ(f.LoanPage->currentIndex(), 0);
    Click(f.CancelBtn);
  });
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

void ClickTab(TLoanForm& f, int page) {
  QTabBar* bar = f.LoanPage->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
}

TEST_F(LoanFormTest, GraphStartsAfterPaidRowsAndSpansAtLeastTwoMonths) {
  ScopedMessageResponder responder(mrNo);
  Run(emAdd, EqualPrincipal().Text(), [](TLoanForm& f) {
    f.Grid()->SetCells(7, 2, "払込済");
    f.Grid()->SetCells(7, 3, "払込済");
    ClickTab(f, 6);
    EXPECT_EQ(f.LoanPage->currentIndex(), 6);
    EXPECT_FALSE(f.GridPanel->isVisible());
    EXPECT_EQ(nk::DateToText(f.GStartDate), "2020/01/01") << "the month after the first paid row's day";
    EXPECT_EQ(f.PeriodSize, 9);
    EXPECT_EQ(f.ValueList1[0], Currency::FromInt(400000)) << "both paid rows in the first month";
    EXPECT_EQ(f.ValueList3[0], Currency::FromInt(1400000));
    EXPECT_EQ(f.ValueList3.back(), Currency());
    EXPECT_EQ(f.MaxValue, Currency::FromInt(2000000)) << "two steps of 1,000,000";
    EXPECT_EQ(f.ValueInterval, Currency::FromInt(200000)) << "a fifth of a step";
    ClickTab(f, 0);
    EXPECT_TRUE(f.GridPanel->isVisible());
    Click(f.CancelBtn);
  });
  LoanRow single = EqualPrincipal();
  single.count = "1";
  single.total = "8000";
  single.monthPay = "8000";
  single.firstType = "0";
  single.date = "2020/01/05";
  Run(emAdd, single.Text(), [](TLoanForm& f) {
    ClickTab(f, 6);
    EXPECT_EQ(f.PeriodSize, 2) << "one month is drawn over two";
    EXPECT_EQ(f.MaxValue, Currency::FromInt(10000));
    EXPECT_EQ(f.ValueInterval, Currency::FromInt(1000));
    Click(f.CancelBtn);
  });
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// Rows left out when the loan was set up are left out again when the register opens it.
TEST_F(LoanFormTest, ExcludedRowsComeBackExcludedFromTheStoredLoan) {
  ScopedMessageResponder responder(mrYes);
  ASSERT_EQ(Run(emAdd, EqualPrincipal().Text(),
                [](TLoanForm& f) {
                  ClickCheck(f, 6);
                  Click(f.OKBtn);
                }),
            mrOk);
  TFileGrid* grid = LoanFormInstance()->Grid();
  bool changed = false;
  form_->LoanWrite(grid, accData, loanData, changed);
  ReleaseLoan();
  int lastCheckRow = 0;
  bool checkShown = false;
  QTimer::singleShot(0, [&] {
    TLoanForm& f = *LoanFormInstance();
    lastCheckRow = f.LastCheckRow;
    checkShown = f.CheckPaintBox->isVisible();
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteLoan("Actual", emRep, accData, grid, loanData, Currency(), 0), mrIgnore);
  EXPECT_EQ(lastCheckRow, 6);
  EXPECT_TRUE(checkShown);
  EXPECT_EQ(GetTabField(accData, 6), "2020/05/28");
  EXPECT_EQ(GetTabField(accData, 7), "-800000");
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// Terms the arithmetic refuses: the message, a grid with only its borrowing row, nothing to store.
TEST_F(LoanFormTest, RefusedTermsLeaveOnlyTheBorrowingRow) {
  ScopedMessageResponder responder(mrYes);
  LoanRow l;
  l.date = "2024/01/10";
  l.total = "1000000";
  l.count = "12";
  l.rate = "12";
  l.payDay = "10";
  l.monthPay = "9000";  // below one month's interest of 10,000
  int rows = 0;
  const int result = Run(emAdd, l.Text(), [&](TLoanForm& f) {
    rows = f.Grid()->RowCount();
    EXPECT_FALSE(f.LoanModified);
    Click(f.OKBtn);
  });
  EXPECT_EQ(result, mrIgnore);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(
      responder.Texts(),
      QStringList{"利子支払額が毎月の返済額より大きくなるため計算できません。\r\r毎月の返済額を変更してください。"});
}

// The check column keeps its marks while the schedule is scrolled sideways (a column widened by
// its edge, then the grid scrolled right with its scroll bar), and a click there still takes the
// row beside it.
TEST_F(LoanFormTest, CheckMarksStayWhenTheScheduleIsScrolledSideways) {
  ScopedMessageResponder responder(mrYes);
  int before = 0, after = 0, left = 0;
  Run(emAdd, EqualPrincipal().Text(), [&](TLoanForm& f) {
    const int below = CheckPoint(f, 2).y() - 10;  // the first payment row, before scrolling
    const QPoint sixth = CheckPoint(f, 6);
    const auto marks = [&f, below] {
      const QImage column = f.CheckPaintBox->grab().toImage();
      return InkCount(column, QRect(2, below, column.width() - 4, column.height() - below - 3),
                      [](QRgb p) { return qAbs(qRed(p) - qBlue(p)) > 60 || qGray(p) < 90; });
    };
    ClickCheck(f, 4);
    before = marks();
    TFileGrid* g = f.Grid();
    const TRect edge = g->CellRect(1, 0);
    const QPoint from(edge.Right - 1, edge.Top + edge.Height() / 2);
    UserPress(g->viewport(), from);
    UserMove(g->viewport(), from + QPoint(600, 0));
    UserRelease(g->viewport(), from + QPoint(600, 0));
    QScrollBar* bar = g->horizontalScrollBar();
    for (int i = 0; i < 3; ++i) UserClick(bar, QPoint(bar->width() - 6, bar->height() / 2));
    left = g->LeftCol();
    after = marks();
    QTest::mouseClick(f.CheckPaintBox, Qt::LeftButton, Qt::NoModifier, sixth);
    EXPECT_EQ(f.LastCheckRow, 6);
    Click(f.CancelBtn);
  });
  EXPECT_GT(before, 100) << "three marks";
  EXPECT_GT(left, 1) << "scrolled sideways";
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// A loan of 900,000,000,000,000 at 5 % over 35 years pays back past what an amount holds: the
// summary's total and the graph's running interest stop at the range's end, positive, and no
// figure of the schedule turns negative.
TEST_F(LoanFormTest, FiguresOfALoanPastTheAmountRangeKeepTheirSign) {
  ScopedMessageResponder responder(mrNo);
  LoanRow l = EqualPrincipal();
  l.total = "900000000000000";
  l.method = "0";
  l.count = "420";
  l.rate = "5";
  l.monthPay = "4600000000000";
  Run(emAdd, l.Text(), [&](TLoanForm& f) {
    ClickTab(f, 1);
    EXPECT_EQ(f.LoanPage->currentIndex(), 1);
    const QString total = f.PayTotalText->text();
    EXPECT_TRUE(total.startsWith(u"922,337,203,685,47") || total == QString(total.size(), u'#'))
        << total.toStdString() << ' ' << f.Grid()->RowCount() << ' ' << responder.Texts().join(u'/').toStdString();
    ClickTab(f, 6);
    ASSERT_FALSE(f.ValueList2.empty());
    EXPECT_EQ(f.ValueList2.back(), Currency::FromRaw(INT64_MAX)) << nk::CurrencyText(f.ValueList2.back()).toStdString();
    for (const Currency v : f.ValueList3) EXPECT_GE(v, Currency());
    TFileGrid* g = f.Grid();
    for (int row = 2; row < g->RowCount(); ++row)
      for (int col = 3; col <= 6; ++col) EXPECT_FALSE(g->Cells(col, row).startsWith(u'-')) << row << ' ' << col;
    ClickTab(f, 0);
    Click(f.CancelBtn);
  });
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// A principal typed into the schedule (pasted, as the field's figures do not reach such sums).
void EnterPrincipal(TLoanForm& f, int Row, const QString& Text) {
  TFileGrid* g = f.Grid();
  g->setFocus();
  g->MoveTo(3, Row);
  QApplication::processEvents();
  f.LoanFrame->PlaceEditor();
  ASSERT_TRUE(f.LoanFrame->EditorShown());
  QGuiApplication::clipboard()->setText(Text);
  f.LoanFrame->Edit->selectAll();
  UserKey(f.LoanFrame->Edit, Qt::Key_V, Qt::ControlModifier);
  UserKey(f.LoanFrame->Edit, Qt::Key_Return);
  QApplication::processEvents();
}

// Principals of both signs typed into a loan of 900,000,000,000,000 in nine payments: the
// balance, or the principal paid, passes the amount range's end on the way and comes back. The
// balances, the summary's totals and the graph's lines show the true figures, and OK takes the
// schedule, whose rows repay exactly what was borrowed.
TEST_F(LoanFormTest, PrincipalsThatPassTheRangeOnTheWayGiveTrueBalancesAndTotals) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, QString>> principals;  // grid row, pasted figure
    int row;                                          // a row whose balance is shown
    const char* balance;
  };
  const Case cases[] = {
      {"the balance passes", {{2, "-3e13"}, {3, "2.3e14"}}, 3, "700000000000000"},
      {"the principal paid passes", {{2, "9e14"}, {3, "9e14"}, {4, "-9e14"}, {5, "-5e14"}}, 5, "500000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoanRow l = EqualPrincipal();
    l.total = "900000000000000";
    l.monthPay = "100000000000000";
    ScopedMessageResponder responder(mrYes);
    QString monthTotal, payTotal;
    const int result = Run(emAdd, l.Text(), [&](TLoanForm& f) {
      for (const auto& [row, text] : c.principals) EnterPrincipal(f, row, text);
      TFileGrid* g = f.Grid();
      EXPECT_EQ(g->Cells(6, c.row), c.balance);
      EXPECT_EQ(g->Cells(6, g->RowCount() - 1), "0");
      ClickTab(f, 1);
      monthTotal = f.MonthTotalText->text();
      payTotal = f.PayTotalText->text();
      ClickTab(f, 6);
      EXPECT_EQ(f.ValueList1.back(), Currency::FromInt(900000000000000));
      EXPECT_EQ(f.ValueList3.back(), Currency());
      ClickTab(f, 0);
      UserClick(f.OKBtn);
      QApplication::processEvents();
      if (f.isVisible()) Click(f.CancelBtn);
    });
    EXPECT_EQ(monthTotal, "900,000,000,000,000");
    EXPECT_EQ(payTotal, "900,000,000,000,000");
    EXPECT_EQ(result, mrOk) << responder.Texts().join(u'/').toStdString();
  }
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// The payment-change page of a loan without a bonus part shows no bonus row and no gap in its
// place: the date (step 2) follows the monthly payment (step 1) and the choice (step 3) follows
// the date, each one row apart as on the page of a loan with a bonus part.
TEST_F(LoanFormTest, PaymentChangePageWithoutABonusPartHasNoEmptyRow) {
  struct Case {
    const char* what;
    bool bonus;
  };
  const Case cases[] = {{"with a bonus part", true}, {"without a bonus part", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedMessageResponder responder(mrNo);
    LoanRow l = EqualPrincipal();
    if (c.bonus) {
      l.total = "2100000";
      l.bonusUsed = "1";
      l.bonus = "300000";
      l.bonusMonth = "0";
      l.bonusPay = "300000";
    }
    int rowStep = 0, dateTop = 0, groupTop = 0, monthTop = 0;
    bool bonusShown = false;
    Run(emAdd, l.Text(), [&](TLoanForm& f) {
      QTabBar* bar = f.LoanPage->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(4).center());
      QApplication::processEvents();
      ASSERT_EQ(f.LoanPage->currentIndex(), 4);
      bonusShown = f.BonusPayValueEdit->isVisible();
      rowStep = f.BonusPayValueEdit->y() - f.MonthPayValueEdit->y();
      monthTop = f.MonthPayValueEdit->y();
      dateTop = f.PayValueDateEdit->y();
      groupTop = f.PayValueGroup->y();
      if (qEnvironmentVariableIsSet("NK_SHOT_DIR"))
        f.grab().save(qEnvironmentVariable("NK_SHOT_DIR") + QStringLiteral("/loan_paychange_%1.png").arg(c.bonus));
      Click(f.CancelBtn);
    });
    EXPECT_EQ(bonusShown, c.bonus);
    ASSERT_GT(rowStep, 0);
    EXPECT_EQ(dateTop, monthTop + (c.bonus ? 2 : 1) * rowStep + 2);
    EXPECT_EQ(groupTop, dateTop + 28);
  }
}

}  // namespace
}  // namespace nktest
