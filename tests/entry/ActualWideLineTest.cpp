// A register line worth more in the register's currency than an amount holds: a dollar line of
// ten trillion at 150 yen (1,500 trillion yen) in the yen register of a calculated account. The
// line's value is carried
// whole into the running balance, so the balance after a line that brings it back reads its true
// figure — after the read, after the register's own recount from its cells, and after an amount
// typed in the window moves the balances.
#include "tests/entry/ActualFixture.h"

#include "data/AmountRange.h"
#include "data/RegisterRows.h"
#include "tests/common/DrawnTexts.h"
#include "store/Common.h"
#include "store/OutsideAmountText.h"

namespace nktest {
namespace {

constexpr int64_t kT = 1000000000000;  // one trillion

class ActualWideLineTest : public ActualFrameTest {
 protected:
  // The register of 資産計 (普通預金 and ドル預金) for May 2024.
  void OpenTotal() {
    frame_->FrameShow(TObjRec{u".24A100002"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1),
                              u"1A000001;1A000002"_qs},
                      QString(), QString());
  }
  int RowOf(const QString& date) {
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r) == date && !IsSysLine(frame_->Grid->Cells(0, r), 0)) return r;
    return -1;
  }
  // The balance column 6 holds for the line at Row (its second figure), read whole.
  nk::WideSum BalanceAt(int Row) {
    frame_->FlushCarry();
    return nk::OutsideWideText(frame_->Grid->Cells(6, Row).section(u';', 1, 1));
  }
  // The balances of the lines of Dates less the balance of the line of Before, in yen.
  std::vector<int64_t> MovedSince(const QString& Before, const std::vector<QString>& Dates) {
    const int before = RowOf(Before);
    EXPECT_GT(before, 0) << Before.toStdString();
    std::vector<int64_t> moved;
    for (const QString& d : Dates) {
      const int row = RowOf(d);
      EXPECT_GT(row, 0) << d.toStdString();
      moved.push_back(int64_t((BalanceAt(row) - BalanceAt(before)).raw / Currency::kScale));
    }
    return moved;
  }
};

TEST_F(ActualWideLineTest, ADollarLinePastTheRangeInYenLeavesTheBalanceAfterItTrue) {
  ScopedMessageResponder boxes;
  nk::ResetSumBeyondRangeTold();
  form_->PutMRate(u"US"_qs, u"2015/01/01"_qs, 150);
  MRateCacheClear();
  Store(Line(u"2024/05/20"_qs, u"1A000002"_qs, u"6A000001"_qs, 10 * kT));
  Store(Line(u"2024/05/21"_qs, u"1A000002"_qs, u"7A000001"_qs, -(10 * kT - 1000000)));
  form_->ViewerMake(false);
  OpenTotal();
  Run({[] {}});  // any message follows the read
  // $1,000,000 left, 150,000,000 yen; the salary of 05/24 and the food of 05/25 after it.
  const std::vector<QString> after = {u"2024/05/21"_qs, u"2024/05/24"_qs, u"2024/05/25"_qs};
  const std::vector<int64_t> expected = {150000000, 150250000, 150247900};
  EXPECT_EQ(MovedSince(u"2024/05/18"_qs, after), expected);
  // The line itself takes the balance past the range: the cell keeps it at the range's end, and it is told.
  EXPECT_EQ(BalanceAt(RowOf(u"2024/05/20"_qs)), nk::WideSum(Currency::FromRaw(INT64_MAX)));
  EXPECT_TRUE(boxes.Texts().contains(nk::RunningTotalBeyondRangeMessage())) << boxes.Texts().join(u'\n').toStdString();
  // The window draws that balance as the marks, never as the range's end; the next one as its figure.
  // The rightmost text drawn on a line's first row: its total (right-aligned, so a text wider than
  // the cell starts left of it).
  const auto drawnBalance = [this](int Row) {
    const QRect cell = frame_->Grid->CellRect(6, Row).ToQRect();
    EXPECT_FALSE(cell.isEmpty()) << Row;
    QString text;
    qreal at = -1;
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(frame_->Grid->viewport()))
      if (t.at.y() >= cell.top() && t.at.y() <= cell.bottom() && t.at.x() < cell.right() && t.at.x() > at) {
        at = t.at.x();
        text = t.text;
      }
    return text;
  };
  const QString marks = drawnBalance(RowOf(u"2024/05/20"_qs));
  EXPECT_TRUE(!marks.isEmpty() && marks.count(u'#') == marks.size()) << marks.toStdString();
  const QString next = drawnBalance(RowOf(u"2024/05/21"_qs));
  EXPECT_FALSE(next.isEmpty() || next.contains(u'#')) << next.toStdString();

  // The register's own recount from its cells gives the same balances.
  frame_->GridCarryCalc(-1);
  EXPECT_EQ(MovedSince(u"2024/05/18"_qs, after), expected);

  // 3000 typed over the 3450 of 05/11 in the payment column: every later balance moves by 450.
  const int row = RowOf(u"2024/05/11"_qs);
  ASSERT_GT(row, 0);
  const nk::WideSum before = BalanceAt(RowOf(u"2024/05/25"_qs));
  RetypeAmount(5, row, u"3000"_qs);
  EXPECT_EQ(BalanceAt(RowOf(u"2024/05/25"_qs)) - before, nk::WideSum(Currency::FromInt(450)));
  EXPECT_EQ(MovedSince(u"2024/05/18"_qs, after), expected);
}

// The line past the range cut from the line menu right after the read: the balances after it
// lose its whole value (here they pass the range on the negative side and stop there), never
// the range's end standing for it.
TEST_F(ActualWideLineTest, CuttingTheLinePastTheRangeTakesItsWholeValueOut) {
  ScopedMessageResponder boxes;
  nk::ResetSumBeyondRangeTold();
  form_->PutMRate(u"US"_qs, u"2015/01/01"_qs, 150);
  MRateCacheClear();
  Store(Line(u"2024/05/20"_qs, u"1A000002"_qs, u"6A000001"_qs, 10 * kT));
  Store(Line(u"2024/05/21"_qs, u"1A000002"_qs, u"7A000001"_qs, -(10 * kT - 1000000)));
  form_->ViewerMake(false);
  OpenTotal();
  Run({[] {}});
  const int row = RowOf(u"2024/05/20"_qs);
  ASSERT_GT(row, 0);
  const QPoint at = frame_->Grid->CellRect(0, row).ToQRect().center();
  Run({[&] { UserClick(frame_->Grid->viewport(), at, Qt::RightButton); }, [] { ChooseMenu("LineCutPopMenu"); }});
  ASSERT_LT(RowOf(u"2024/05/20"_qs), 0) << "the line is cut";
  // 2,028 yen less 1,499,999,850 million yen: past the range's negative end.
  for (const QString& d : {u"2024/05/21"_qs, u"2024/05/24"_qs, u"2024/05/25"_qs})
    EXPECT_EQ(BalanceAt(RowOf(d)), nk::WideSum(Currency::FromRaw(INT64_MIN))) << d.toStdString();
}

// A dollar register whose amounts are too wide for their columns: every cell that shows the
// marks draws whole "#" inside the cell, and none under the bold "$" at the cell's left, at the
// default and the largest font size.
TEST_F(ActualWideLineTest, MarksStayWholeInTheirCellAndClearOfTheCurrencySymbol) {
  ScopedMessageResponder boxes;
  form_->PutMRate(u"US"_qs, u"2015/01/01"_qs, 150);
  MRateCacheClear();
  Store(Line(u"2024/05/20"_qs, u"1A000002"_qs, u"6A000001"_qs, 10 * kT));
  Store(Line(u"2024/05/21"_qs, u"1A000002"_qs, u"7A000001"_qs, -(10 * kT - 1000000)));
  form_->ViewerMake(false);
  for (const int size : {10, 18}) {
    SCOPED_TRACE(size);
    FontSize = size;
    CalcGridMetrics();
    frame_->FrameShow(TObjRec{u".31A000002"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A000002"_qs},
                      QString(), QString());
    Run({[] {}});
    QFont bold = frame_->Grid->font();
    bold.setBold(true);
    const std::vector<DrawnText> texts = TextsDrawnBy(frame_->Grid->viewport());
    int marked = 0, besideSymbol = 0;
    for (const QString& date : {u"2024/05/20"_qs, u"2024/05/21"_qs}) {
      const int row = RowOf(date);
      ASSERT_GT(row, 0) << date.toStdString();
      for (int col = 4; col <= 6; ++col) {
        const QRect cell = frame_->Grid->CellRect(col, row).ToQRect();
        const DrawnText* symbol = nullptr;
        std::vector<const DrawnText*> marks;
        for (const DrawnText& t : texts) {
          if (t.at.y() < cell.top() || t.at.y() > cell.bottom() || t.at.x() >= cell.right()) continue;
          if (t.text == u"$" && t.bold && std::abs(t.at.x() - cell.left()) < 4) symbol = &t;
          if (!t.text.isEmpty() && t.text.count(u'#') == t.text.size()) marks.push_back(&t);
        }
        for (const DrawnText* m : marks) {
          if (m->at.x() + QFontMetrics(frame_->Grid->font()).horizontalAdvance(m->text) < cell.left()) continue;
          ++marked;
          SCOPED_TRACE(QStringLiteral("%1 column %2: %3").arg(date).arg(col).arg(m->text).toStdString());
          EXPECT_GE(m->at.x(), cell.left()) << "the first mark is whole inside the cell";
          if (symbol != nullptr) {
            ++besideSymbol;
            EXPECT_GE(m->at.x(), symbol->at.x() + QFontMetrics(bold).horizontalAdvance(u"$"_qs))
                << "the marks start after the symbol";
          }
        }
      }
    }
    EXPECT_GE(marked, 3) << "the amounts and the balance of 05/20 show marks";
    EXPECT_GE(besideSymbol, 2) << "the income of 05/20 and the payment of 05/21 carry the symbol";
  }
}

}  // namespace
}  // namespace nktest
