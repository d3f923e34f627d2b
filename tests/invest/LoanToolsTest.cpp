// The loan window's recalculation tools, driven through their pages: the fields are filled as
// their pick lists would fill them and the page's button is clicked while the window runs.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "controls/PopList.h"
#include "data/AmountRange.h"
#include "data/RegisterRows.h"
#include "invest/Loan.h"
#include "invest/LoanCalc.h"
#include "store/Funcs.h"
#include "tests/common/TestSupport.h"
#include "tests/common/UserInput.h"
#include "tests/invest/LoanFixture.h"

namespace nktest {
namespace {

const QString kAccData = QStringLiteral(".22A000008\t住宅ローン\t住宅購入\t22\t\t2015/04/01\t0");

class LoanToolsTest : public LoanFixture {
 protected:
  void SetUp() override {
    LoanFixture::SetUp();
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
  }
  void TearDown() override {
    ReleaseLoan();
    LoanFixture::TearDown();
  }
  // Opens a new loan and runs Steps in its window, then cancels it.
  void Run(const QString& loanData, const std::function<void(TLoanForm&)>& steps) {
    QString acc = kAccData, data = loanData;
    QTimer::singleShot(0, [&] {
      TLoanForm& f = *LoanFormInstance();
      steps(f);
      f.LoanModified = false;
      QTest::mouseClick(f.CancelBtn, Qt::LeftButton);
    });
    TFileGrid* grid = nullptr;
    ExecuteLoan("Account", emAdd, acc, grid, data, Currency(), 0);
  }
  // 1,800,000 (of which Bonus by bonus payments in June and December) borrowed 2019/12/27, 200,000
  // a month on the 27th at Rate, equal principal, interest in arrears.
  static QString EqualPrincipal(const char* rate = "3.65", const char* bonus = "0") {
    LoanRow l;
    l.date = "2019/12/27";
    l.total = QString::number(1800000 + QString::fromLatin1(bonus).toLongLong());
    l.bonusUsed = QString(bonus) == "0" ? "0" : "1";
    l.bonus = bonus;
    l.bonusMonth = "0";
    l.method = "1";
    l.count = "9";
    l.rate = rate;
    l.payDay = "27";
    l.unit = "0";
    l.monthPay = "200000";
    l.bonusPay = bonus;
    l.rest = "2";
    return l.Text();
  }
  // Column Col of grid rows 2.. as one text.
  static QString Column(TLoanForm& f, int col) {
    QStringList cells;
    for (int r = 2; r < f.Grid()->RowCount(); ++r) cells << f.Grid()->Cells(col, r);
    return cells.join(' ');
  }
  static void Prepay(TLoanForm& f, const QString& date, const QString& total, const QString& bonus, int item) {
    f.LoanPage->setCurrentIndex(2);
    f.ExtraDateEdit->SetAsString(date);
    f.ExtraValueEdit->SetAsString(total);
    f.ExtraValueBEdit->SetAsString(bonus);
    f.ExtraGroup->SetItemIndex(item);
    ASSERT_TRUE(f.LoanCalcBtn1->isEnabled());
    QTest::mouseClick(f.LoanCalcBtn1, Qt::LeftButton);
    EXPECT_FALSE(f.LoanCalcBtn1->isEnabled());
  }
};

// The installment left in force: kept by the first and third methods (equal principal keeps its
// installment there), worked out as 0 by the second, which keeps the count of nothing left.
TEST_F(LoanToolsTest, PrepaymentOfEverythingEndsTheSchedule) {
  ScopedMessageResponder responder;
  const struct {
    int item;
    int installment;
  } cases[] = {{0, 200000}, {1, 0}, {2, 200000}};
  for (const auto& c : cases) {
    Run(EqualPrincipal("0"), [&](TLoanForm& f) {
      Prepay(f, "2020/03/27", "1400000", "", c.item);
      EXPECT_EQ(Column(f, 1), "2020/01/27 2020/02/27 2020/03/27") << c.item;
      EXPECT_EQ(Column(f, 3), "200000 200000 1400000");
      EXPECT_EQ(Column(f, 6), "1600000 1400000 0");
      EXPECT_TRUE(f.LoanModified);
      EXPECT_EQ(f.New_MonthPayValue, Currency::FromInt(c.installment)) << c.item;
    });
  }
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST_F(LoanToolsTest, KeepingTheInstallmentOfEqualPrincipalChangesOnlyThePrepaymentRow) {
  ScopedMessageResponder responder;
  Run(EqualPrincipal("0"), [&](TLoanForm& f) {
    Prepay(f, "2020/03/27", "600000", "", 0);
    EXPECT_EQ(Column(f, 3), "200000 200000 600000 200000 200000 200000 200000");
    EXPECT_EQ(Column(f, 6).split(' ').last(), "0");
    EXPECT_EQ(f.New_PayCount, 7);
  });
}

TEST_F(LoanToolsTest, BonusPartOnADateWithoutBonusInsertsABonusRowAndMovesTheExcludedBlock) {
  ScopedMessageResponder responder;
  Run(EqualPrincipal("0", "200000"), [&](TLoanForm& f) {
    EXPECT_EQ(Column(f, 0), "0001 0002 0003 0004 0005 0006 B000 0007 0008 0009");
    f.LastCheckRow = 6;  // rows up to 2020/05/27 left out of the registration
    Prepay(f, "2020/03/27", "300000", "100000", 0);
    EXPECT_EQ(Column(f, 0), "0001 0002 0003 B000 0004 0005 0006 B000 0007 0008 0009");
    EXPECT_EQ(f.Grid()->Cells(1, 5), "2020/03/27");
    EXPECT_EQ(f.Grid()->Cells(3, 4), "200000");
    EXPECT_EQ(f.Grid()->Cells(3, 5), "100000");
    EXPECT_EQ(f.Grid()->Cells(3, 9), "100000") << "the June bonus row keeps only what is left";
    EXPECT_EQ(f.LastCheckRow, 7);
  });
}

TEST_F(LoanToolsTest, PrepaymentInputErrorsAreReportedInOrder) {
  struct Case {
    const char *total, *bonus, *message;
    const char* loanBonus = "200000";  // the loan's bonus part
  } cases[] = {
      {"100000", "200000",
       "ボーナス返済充当分が、臨時返済額を超えています。\r\r「臨時返済額＝月別返済充当分＋ボーナス返済充当分」となりま"
       "す。"},
      {"300000", "300000",
       "ボーナス返済充当分がボーナス分残高を超えています。\r2020/03/27現在のボーナス分残高は 200,000 です。"},
      {"5000000", "0", "臨時返済額が残高を超えています。"},
      {"1500000", "0",
       "毎回分の返済充当分が毎回分残高を超えています。ボーナス返済充当分を入力してください。\r2020/03/"
       "27現在のボーナス分残高は 200,000 です。"},
      // A bonus part whose sum with the one typed passes what an amount holds.
      {"500000000100000", "500000000100000",
       "ボーナス返済充当分がボーナス分残高を超えています。\r2020/03/27現在のボーナス分残高は 500,000,000,000,000 です。",
       "500000000000000"},
  };
  for (const Case& c : cases) {
    ScopedMessageResponder responder;
    Run(EqualPrincipal("0", c.loanBonus), [&](TLoanForm& f) {
      const QString before = Column(f, 3);
      Prepay(f, "2020/03/27", c.total, c.bonus, 0);
      EXPECT_EQ(Column(f, 3), before) << "nothing changed";
    });
    EXPECT_EQ(responder.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
  }
}

TEST_F(LoanToolsTest, RateChangeDatesAreTheDaysAfterUnpaidPaymentsAndEqualPrincipalKeepsItsPrincipals) {
  ScopedMessageResponder responder;
  Run(EqualPrincipal(), [&](TLoanForm& f) {
    EXPECT_EQ(f.ToolDates(true).join(' '),
              "2019/12/27 2020/01/28 2020/02/28 2020/03/28 2020/04/28 2020/05/28 2020/06/28 2020/07/28 2020/08/28");
    EXPECT_EQ(f.ToolDates(false).size(), 9);
    const QString principals = Column(f, 3);
    f.LoanPage->setCurrentIndex(3);
    f.PayRateEdit->SetAsString("7.3");
    f.PayRateDateEdit->SetAsString("2020/04/28");
    QTest::mouseClick(f.LoanCalcBtn2, Qt::LeftButton);
    EXPECT_EQ(Column(f, 3), principals);
    EXPECT_EQ(Column(f, 2), "3.65 3.65 3.65 3.65 7.3 7.3 7.3 7.3 7.3");
    // 2020/04/27 keeps 1,200,000 x 3.65 % x 31 days; 2020/05/27 is 1,000,000 x 7.3 % x 30 days.
    EXPECT_EQ(f.Grid()->Cells(4, 5), "3720");
    EXPECT_EQ(f.Grid()->Cells(4, 6), "6000");
    EXPECT_EQ(f.New_PayRate, 7.3);
  });
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST_F(LoanToolsTest, EqualPaymentRecalculations) {
  LoanRow l;
  l.date = "2024/01/10";
  l.total = "1000000";
  l.count = "12";
  l.rate = "12";
  l.payDay = "10";
  l.monthPay = "88848";
  l.rest = "2";
  {
    ScopedMessageResponder responder;
    Run(l.Text(), [&](TLoanForm& f) {
      f.LoanPage->setCurrentIndex(4);
      f.MonthPayValueEdit->SetAsString("5000");
      f.PayValueDateEdit->SetAsString("2024/05/10");
      f.PayValueGroup->SetItemIndex(0);
      QTest::mouseClick(f.LoanCalcBtn3, Qt::LeftButton);
    });
    EXPECT_EQ(
        responder.Texts(),
        QStringList{"利子支払額が毎月の返済額より大きくなるため計算できません。\r\r毎月の返済額を変更してください。"});
  }
  {
    // A rate change keeping the count: the rest is recomputed at 6 % and still ends at 0.
    ScopedMessageResponder responder;
    Run(l.Text(), [&](TLoanForm& f) {
      f.LoanPage->setCurrentIndex(3);
      f.PayRateEdit->SetAsString("6");
      f.PayRateDateEdit->SetAsString("2024/06/11");
      QTest::mouseClick(f.LoanCalcBtn2, Qt::LeftButton);
      EXPECT_EQ(f.Grid()->RowCount(), 14);
      EXPECT_EQ(f.Grid()->Cells(2, 6), "12") << "2024/06/10 ends the period at the old rate";
      EXPECT_EQ(f.Grid()->Cells(2, 7), "6");
      EXPECT_EQ(f.Grid()->Cells(6, 13), "0");
      EXPECT_EQ(f.New_PayCount, 12);
    });
    EXPECT_TRUE(responder.Texts().isEmpty()) << responder.Texts().join('|').toStdString();
  }
  {
    // From the borrow date there is no start row: the shortened loan row is refused.
    ScopedMessageResponder responder;
    Run(l.Text(), [&](TLoanForm& f) {
      EXPECT_EQ(f.ToolDates(true).value(0), "2024/01/10");
      const QString before = Column(f, 3);
      f.LoanPage->setCurrentIndex(3);
      f.PayRateEdit->SetAsString("6");
      f.PayRateDateEdit->SetAsString("2024/01/10");
      QTest::mouseClick(f.LoanCalcBtn2, Qt::LeftButton);
      EXPECT_EQ(Column(f, 3), before);
      EXPECT_EQ(f.New_PayRate, 12);
    });
    EXPECT_EQ(responder.Texts(), QStringList{"返済回数が不備です。"});
  }
  {
    // A payment change from the fifth payment on, keeping the count: the rest ends at 0.
    ScopedMessageResponder responder;
    Run(l.Text(), [&](TLoanForm& f) {
      f.LoanPage->setCurrentIndex(4);
      f.MonthPayValueEdit->SetAsString("150000");
      f.PayValueDateEdit->SetAsString("2024/06/10");
      f.PayValueGroup->SetItemIndex(0);
      QTest::mouseClick(f.LoanCalcBtn3, Qt::LeftButton);
      EXPECT_EQ(f.Grid()->Cells(5, 6), "150000");
      EXPECT_EQ(f.Grid()->Cells(6, f.Grid()->RowCount() - 1), "0");
      EXPECT_LT(f.Grid()->RowCount(), 14) << "larger installments: fewer payments";
      EXPECT_EQ(f.New_MonthPayValue, Currency::FromInt(150000));
    });
    EXPECT_TRUE(responder.Texts().isEmpty()) << responder.Texts().join('|').toStdString();
  }
}

// A new rate pasted far beyond any real one ("1e20" fits the rate field's eight characters)
// gives installments past what an amount holds: the tool refuses them with the message and the
// schedule stays as it was.
TEST_F(LoanToolsTest, AnInstallmentComputedPastTheRangeIsRefused) {
  LoanRow l;
  l.date = "2024/01/10";
  l.total = "1000000";
  l.count = "12";
  l.rate = "12";
  l.payDay = "10";
  l.monthPay = "88848";
  l.rest = "2";
  struct Case {
    const char* name;
    int item;  // the rate tool's choice
  } cases[] = {{"the count kept", 1}, {"the installment recomputed", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder responder;
    QString before, after;
    Run(l.Text(), [&](TLoanForm& f) {
      before = Column(f, 5);
      f.LoanPage->setCurrentIndex(3);
      QGuiApplication::clipboard()->setText("1e20");
      f.PayRateEdit->setFocus();
      f.PayRateEdit->selectAll();
      UserKey(f.PayRateEdit, Qt::Key_V, Qt::ControlModifier);
      f.PayRateDateEdit->SetAsString("2024/06/11");
      f.PayRateGroup->SetItemIndex(c.item);
      QTest::mouseClick(f.LoanCalcBtn2, Qt::LeftButton);
      after = Column(f, 5);
    });
    EXPECT_EQ(responder.Texts(), QStringList{nk::AmountBeyondRangeMessage()});
    EXPECT_EQ(after, before);
  }
}

// Without interest, keeping the installment spreads the rest over as many installments as it
// takes: 1,200,000 in 12 payments of 100,000 from 2024/02/10 at 0 %; and 900 trillion in 9
// payments of 100 trillion, whose whole rest and new installment together pass the range's end.
// A rest truly past what an amount holds (principals typed below zero before the date) is refused
// with the range message and the schedule is left as it was, whether the count or the installment
// is kept.
TEST_F(LoanToolsTest, KeepingTheInstallmentAtZeroRateRepaysTheRestInInstallments) {
  const auto installment = [](const QString& value, const QString& from, int item = 0) {
    return [value, from, item](TLoanForm& f) {
      f.LoanPage->setCurrentIndex(4);
      f.MonthPayValueEdit->SetAsString(value);
      f.PayValueDateEdit->SetAsString(from);
      f.PayValueGroup->SetItemIndex(item);
      QTest::mouseClick(f.LoanCalcBtn3, Qt::LeftButton);
    };
  };
  const QString t100 = "100000000000000", t200 = "200000000000000";
  const struct {
    const char* name;
    QString total, count, monthPay;
    std::function<void(TLoanForm&)> tool;
    QString principals;
    bool refused = false;
  } cases[] = {
      {"prepayment of 300,000 on 2024/06/10", "1200000", "12", "100000",
       [](TLoanForm& f) { Prepay(f, "2024/06/10", "300000", "0", 0); },
       "100000 100000 100000 100000 300000 100000 100000 100000 100000 100000"},
      {"installment of 200,000 from 2024/06/10", "1200000", "12", "100000", installment("200000", "2024/06/10"),
       "100000 100000 100000 100000 200000 200000 200000 200000"},
      {"installment of 200 trillion from the first payment", "900000000000000", "9", t100,
       installment(t200, "2024/02/10"), QStringList{t200, t200, t200, t200, t100}.join(' ')},
      // A stored schedule whose first principals (typed so) pass the range's end together and
      // come back: what was paid before the date is their true sum, so the same installment
      // repays the true rest in as many payments as before.
      {"installment kept after principals that pass the range and come back", "900000000000000", "9", t100,
       [&](TLoanForm& f) {
         const QStringList typed = {"-900000000000000", "-100000000000000", "900000000000000", "500000000000000"};
         for (int i = 0; i < typed.size(); ++i) f.Grid()->SetCells(3, 2 + i, typed[i]);
         f.RecalcBalance(false);
         installment(t100, "2024/07/10")(f);
       },
       QStringList{"-900000000000000", "-100000000000000", "900000000000000", "500000000000000", t100, t100, t100,
                   t100, t100}
           .join(' ')},
      {"installment kept after principals below zero that leave a rest of 1,900 trillion", "900000000000000", "9",
       t100,
       [&](TLoanForm& f) {
         f.Grid()->SetCells(3, 2, "-900000000000000");
         f.Grid()->SetCells(3, 3, "-100000000000000");
         f.RecalcBalance(false);
         installment(t100, "2024/04/10")(f);
       },
       QStringList{"-900000000000000", "-100000000000000", t100, t100, t100, t100, t100, t100, t100}.join(' '), true},
      // Three principals of 900 trillion typed before the date: what was paid is 2,700 trillion,
      // past the range, and the rest of -1,800 trillion is refused like the one above.
      {"installment kept after principals above the borrowing that leave a rest below the range", "900000000000000",
       "9", t100,
       [&](TLoanForm& f) {
         for (int row = 2; row < 5; ++row) f.Grid()->SetCells(3, row, "900000000000000");
         f.RecalcBalance(false);
         installment(t100, "2024/05/10")(f);
       },
       QStringList{"900000000000000", "900000000000000", "900000000000000", t100, t100, t100, t100, t100, t100}.join(' '),
       true},
      // The same rests with the count kept and the installment worked out: refused alike, never
      // worked from a rest stopped at the range's end.
      {"count kept after principals below zero that leave a rest of 1,900 trillion", "900000000000000", "9", t100,
       [&](TLoanForm& f) {
         f.Grid()->SetCells(3, 2, "-900000000000000");
         f.Grid()->SetCells(3, 3, "-100000000000000");
         f.RecalcBalance(false);
         installment(t100, "2024/04/10", 1)(f);
       },
       QStringList{"-900000000000000", "-100000000000000", t100, t100, t100, t100, t100, t100, t100}.join(' '), true},
      {"count kept after principals above the borrowing that leave a rest below the range", "900000000000000", "9",
       t100,
       [&](TLoanForm& f) {
         for (int row = 2; row < 5; ++row) f.Grid()->SetCells(3, row, "900000000000000");
         f.RecalcBalance(false);
         installment(t100, "2024/05/10", 1)(f);
       },
       QStringList{"900000000000000", "900000000000000", "900000000000000", t100, t100, t100, t100, t100, t100}.join(' '),
       true},
  };
  for (const auto& c : cases) {
    LoanRow l;
    l.total = c.total;
    l.count = c.count;
    l.rate = "0";
    l.monthPay = c.monthPay;
    ScopedMessageResponder responder;
    Run(l.Text(), [&](TLoanForm& f) {
      c.tool(f);
      EXPECT_EQ(Column(f, 3), c.principals) << c.name;
      if (!c.refused) EXPECT_EQ(f.Grid()->Cells(6, f.Grid()->RowCount() - 1), "0") << c.name;
    });
    if (c.refused) EXPECT_EQ(responder.Texts(), QStringList{nk::AmountBeyondRangeMessage()}) << c.name;
    else EXPECT_TRUE(responder.Texts().isEmpty()) << c.name << ": " << responder.Texts().join('|').toStdString();
  }
}

TEST_F(LoanToolsTest, AccountChangeAfterTheLastPaymentChangesNothing) {
  ScopedMessageResponder responder;
  Run(EqualPrincipal(), [&](TLoanForm& f) {
    f.LoanModified = false;
    f.LoanPage->setCurrentIndex(5);
    f.NewPayAccNo = "1A000003";
    f.PayAccDateEdit->SetAsString("2020/10/01");
    QTest::mouseClick(f.LoanCalcBtn4, Qt::LeftButton);
    EXPECT_FALSE(Column(f, 7).contains("1A000003"));
    EXPECT_FALSE(f.LoanModified);
    EXPECT_EQ(f.New_LoanPayAccNo, "1A000001");
  });
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// The date fields are filled from their pick lists only: Down opens the list, Return chooses.
TEST_F(LoanToolsTest, DownOpensTheDateListAndReturnChoosesFromIt) {
  ScopedMessageResponder responder;
  Run(EqualPrincipal(), [&](TLoanForm& f) {
    f.LoanPage->setCurrentIndex(2);
    f.ExtraDateEdit->setFocus();
    QTest::keyClick(f.ExtraDateEdit, Qt::Key_Left);
    QTest::keyClick(f.ExtraDateEdit, Qt::Key_Down);
    TPopListForm* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<TPopListForm*>(w); l && l->isVisible()) list = l;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->BaseList.size(), 9);
    QTest::keyClick(list->Grid, Qt::Key_Down);
    QTest::keyClick(list->Grid, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.ExtraDateEdit->text(), "2020/02/27");
    EXPECT_TRUE(f.LoanCalcBtn1->isEnabled()) << "a date and amounts that are not negative";
  });
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// Whatever the loan and the method, a prepayment leaves a schedule without negative amounts,
// with dates in order, that ends at a zero balance or says why not.
TEST_F(LoanToolsTest, PrepaymentsOfEveryKindLeaveAConsistentSchedule) {
  struct Case {
    const char *method, *rateType, *bonus, *rate, *odd;
  } loans[] = {{"1", "0", "0", "3.65", "1"},   {"1", "1", "0", "3.65", "0"}, {"1", "0", "300000", "2", "1"},
               {"1", "1", "300000", "2", "1"}, {"0", "0", "0", "12", "1"},   {"0", "0", "300000", "12", "1"}};
  for (const Case& c : loans) {
    for (int item : {0, 1, 2}) {
      for (const char* bonusPart : {"0", "100000"}) {
        if (QString(c.bonus) == "0" && QString(bonusPart) != "0") continue;
        LoanRow l;
        l.date = "2019/12/27";
        l.total = QString::number(1800000 + ParseInt(c.bonus));
        l.bonusUsed = QString(c.bonus) == "0" ? "0" : "1";
        l.bonus = c.bonus;
        l.bonusMonth = "0";
        l.method = c.method;
        l.rateType = c.rateType;
        l.count = "9";
        l.rate = c.rate;
        l.payDay = "27";
        l.unit = "0";
        l.odd = c.odd;
        const int method = ParseInt(c.method);
        l.monthPay = nk::CurrencyText(CalcPayValue(9, method, 0, Currency::FromInt(1800000), ParseFloat(c.rate), 0));
        l.bonusPay = nk::CurrencyText(
            CalcPayValue(1, method, 0, Currency::FromInt(ParseInt(c.bonus)), ParseFloat(c.rate) * 6, 0));
        const std::string label = QStringLiteral("%1/%2/%3 item %4 bonus part %5")
                                      .arg(c.method, c.rateType, c.bonus)
                                      .arg(item)
                                      .arg(bonusPart)
                                      .toStdString();
        ScopedMessageResponder responder;
        Run(l.Text(), [&](TLoanForm& f) {
          f.LoanModified = false;
          Prepay(f, "2020/03/27", "500000", bonusPart, item);
          TFileGrid* g = f.Grid();
          TDateTime last = 0;
          for (int r = 2; r < g->RowCount(); ++r) {
            EXPECT_GE(f.Amount(3, r), Currency()) << label << " row " << r;
            EXPECT_GE(f.Amount(4, r), Currency()) << label << " row " << r;
            EXPECT_GE(f.RowDate(r), last) << label << " row " << r;
            last = f.RowDate(r);
          }
          int start = 2;
          while (start < g->RowCount() && g->Cells(1, start) != "2020/03/27") ++start;
          EXPECT_EQ(f.Amount(3, start), Currency::FromInt(500000 - ParseInt(bonusPart))) << label;
          EXPECT_TRUE(f.LoanModified) << label;
          if (responder.Texts().isEmpty()) {
            EXPECT_EQ(g->Cells(6, g->RowCount() - 1), "0") << label;
          }
        });
      }
    }
  }
}

}  // namespace
}  // namespace nktest
