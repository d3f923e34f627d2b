// The loan window's summary page: totals of the schedule and the state of the loan at a date.
#include <QLabel>
#include <QPushButton>

#include "controls/AmountFit.h"
#include "controls/CompoEsCal.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "invest/Loan.h"
#include "platform/WideSum.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

// Lays out the summary page and fills it from the schedule grid, which it reads without changing.
// BuildSummaryPage creates the labels and the date field, so it has to run before ShowLoanSummary,
// which writes to them. ShowLoanSummary first totals the whole schedule, then works out the loan's
// state for the date in TodayEdit; leaving that field, pressing Enter or picking from the calendar
// runs it again. Sums are kept exact and clipped to the range just for display.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w = 110) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 18);
  return l;
}

// A figure wider than its box shows "#" marks (nk::TAmountLabel).
QLabel* Value(QWidget* parent, int x, int y, int w = 130) {
  auto* l = new nk::TAmountLabel(parent);
  l->setGeometry(x, y, w, 18);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  // Without this a label does not paint its background, and the white set in the palette would not
  // show.
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, Qt::white);
  l->setPalette(p);
  return l;
}

}  // namespace

// The controls are made with the tab page as parent, so Qt deletes them along with it.
void TLoanForm::BuildSummaryPage() {
  QWidget* p = TabSheet2;
  LoanTypeLabel = new QLabel(p);
  LoanTypeLabel->setGeometry(16, 8, 200, 18);
  LoanTypeLabel->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 10, 1));
  Caption(p, QStringLiteral("借入日"), 16, 32);
  LoanDateText = Value(p, 110, 32, 90);
  Caption(p, QStringLiteral("借入額"), 210, 32, 60);
  LoanTotalText = Value(p, 260, 32);
  Caption(p, QStringLiteral("最終返済日"), 16, 54);
  LastDateText = Value(p, 110, 54, 90);
  Caption(p, QStringLiteral("元金"), 150, 80, 60)->setAlignment(Qt::AlignRight);
  Caption(p, QStringLiteral("利子"), 280, 80, 60)->setAlignment(Qt::AlignRight);
  Caption(p, QStringLiteral("毎月返済分"), 16, 100);
  MonthTotalText = Value(p, 110, 100);
  MonthInterestText = Value(p, 250, 100, 110);
  Caption(p, QStringLiteral("ボーナス返済分"), 16, 122);
  BonusTotalText = Value(p, 110, 122);
  BonusInterestText = Value(p, 250, 122, 110);
  Caption(p, QStringLiteral("返済総額"), 16, 150);
  PayTotalText = Value(p, 110, 150);

  Caption(p, QStringLiteral("基準日"), 420, 8, 60);
  TodayEdit = new TEditEs(p);
  TodayEdit->SetEditType(etDate);
  TodayEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  TodayEdit->setGeometry(480, 6, 90, 20);
  TodayBtn = new QPushButton(p);
  TodayBtn->setGeometry(572, 6, 20, 20);
  TodayBtn->setIcon(QIcon(QPixmap::fromImage(nk::LoanMark(30))));
  // The button does not take the focus, so clicking it leaves the date field active and does not
  // set off its OnExit.
  TodayBtn->setFocusPolicy(Qt::NoFocus);
  connect(TodayBtn, &QPushButton::clicked, this, [this] {
    Cal->Execute(this, TodayEdit, [this](QObject*, TDateTime v) {
      TodayEdit->SetAsDateTime(v);
      // Picking a date moves no focus, so the page is refreshed here instead of through OnExit.
      ShowLoanSummary();
    });
  });
  TodayEdit->OnExit = [this](QObject*) { ShowLoanSummary(); };
  TodayEdit->OnKeyDown = [this](QObject*, int& key, TShiftState) {
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) ShowLoanSummary();
  };
  TodayText = new QLabel(p);
  TodayText->setGeometry(420, 30, 240, 18);
  TodayText->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 10, 1));
  Caption(p, QStringLiteral("次回返済日"), 420, 52);
  NextDateText = Value(p, 530, 52, 120);
  Caption(p, QStringLiteral("利率(%)"), 420, 72);
  RateText = Value(p, 530, 72, 120);
  Caption(p, QStringLiteral("次回返済額"), 420, 92);
  NextPayValueText = Value(p, 530, 92, 120);
  Caption(p, QStringLiteral("返済済元金"), 420, 112);
  TodayPaidValueText = Value(p, 530, 112, 120);
  Caption(p, QStringLiteral("支払済利子"), 420, 132);
  TodayPaidInterestText = Value(p, 530, 132, 120);
  Caption(p, QStringLiteral("残高"), 420, 152);
  TodayCarryText = Value(p, 530, 152, 120);
}

QString TLoanForm::MoneyText(Currency Value) const {
  // Passing the same count twice fixes the decimals at the loan's own S_Decimal.
  const auto d = static_cast<uint8_t>(S_Decimal);
  return FormatValueZero(QStringLiteral("0"), d, d, Value.ToExtended(), QStringLiteral("n"), QString());
}

QString TLoanForm::RateTextOf(double Rate) const {
  return FormatValueZero(QStringLiteral("0.00"), 2, 6, Rate, QStringLiteral("f"), QString());
}

void TLoanForm::ShowLoanSummary() {
  TFileGrid* g = Grid();
  LoanTypeLabel->setText((S_LoanType == 0 ? QStringLiteral("元利均等") : QStringLiteral("元金均等")) +
                         (S_RateType == 0 ? QStringLiteral(" 後利") : QStringLiteral(" 先利")));
  LoanDateText->setText(nk::DateToText(S_LoanDate));
  LoanTotalText->setText(MoneyText(S_LoanTotal));
  // The sums are exact over principals of both signs (a row may be typed negative).
  nk::WideSum month, bonus, monthInterest, bonusInterest;
  TDateTime last = 0;
  for (int row = 2; row < g->RowCount(); ++row) {
    // A row not marked B000 counts towards the monthly figures.
    if (IsBonusRow(row)) {
      bonus += Amount(3, row);
      bonusInterest += Amount(4, row);
    } else {
      month += Amount(3, row);
      monthInterest += Amount(4, row);
    }
    // Taking the maximum makes the result independent of row order, and undated rows do not lower
    // it.
    last = std::max(last, RowDate(row));
  }
  LastDateText->setText(last > 0 ? nk::DateToText(last) : QString());
  MonthTotalText->setText(MoneyText(month.Within()));
  BonusTotalText->setText(MoneyText(bonus.Within()));
  MonthInterestText->setText(MoneyText(monthInterest.Within()));
  BonusInterestText->setText(MoneyText(bonusInterest.Within()));
  // The four exact sums are added before clipping; adding the clipped figures would give a wrong
  // total once one of them had passed the range.
  PayTotalText->setText(MoneyText((month + bonus + monthInterest + bonusInterest).Within()));

  const TDateTime today = TodayEdit->AsDateTime();
  nk::WideSum paid, paidInterest, carry;
  Currency nextPay;
  QString nextDate, rate;
  // For a date before the borrowing or after the last repayment the figures keep their empty
  // starting values.
  if (today > 0 && today >= S_LoanDate && last > 0 && today <= last) {
    int row = 2;
    for (; row < g->RowCount(); ++row) {
      // Stops at the first row after the chosen date. An undated row does not stop the walk, and
      // its amounts are counted in.
      if (HasDate(row) && RowDate(row) > today) break;
      paid += Amount(3, row);
      paidInterest += Amount(4, row);
    }
    // On the last repayment date itself no later row is left, so the next date stays blank and
    // paid holds the whole schedule.
    if (row < g->RowCount()) {
      const TDateTime next = RowDate(row);
      nextDate = nk::DateToText(next);
      rate = RateTextOf(static_cast<double>(ParseFloat(g->Cells(2, row))));
      nextPay = Amount(5, row);
      // The state shown is that of the next repayment date with its installments paid, so the rows
      // sharing that date are added too. With 1,000,000 borrowed, 100,000 repaid so far and rows
      // of 20,000 and 50,000 on that date, paid becomes 170,000 and carry 830,000.
      for (; row < g->RowCount() && RowDate(row) == next; ++row) {
        paid += Amount(3, row);
        paidInterest += Amount(4, row);
      }
      carry = nk::WideSum(S_LoanTotal) - paid;
    }
  }
  TodayText->setText(QStringLiteral("【") + nextDate + QStringLiteral("の状況】"));
  NextDateText->setText(nextDate);
  RateText->setText(rate);
  NextPayValueText->setText(MoneyText(nextPay));
  TodayPaidValueText->setText(MoneyText(paid.Within()));
  TodayPaidInterestText->setText(MoneyText(paidInterest.Within()));
  TodayCarryText->setText(MoneyText(carry.Within()));
}
