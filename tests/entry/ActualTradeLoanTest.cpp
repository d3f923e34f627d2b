// Generated lines in the register: deleting a margin purchase through its trade takes its
// closing lines out of the grid and the journal too; a changed loan's lines are written anew
// and stand at the end of the grid.
#include "data/AccInfo.h"
#include "data/LineRecords.h"
#include "store/Funcs.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

class ActualTradeLoanTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    for (const char* code : {"6A910000", "6A920000", "6A990000", "7A910000", "7A920000", "7A930000", "7A990000"}) {
      const QString c = QString::fromLatin1(code);
      CategoryList->Add(".2" + c + "\t" + c + "\t\t" + c.left(2));
    }
    form_->LoanTable->CreateTable();
    form_->LCalcTable->CreateTable();
  }
  void OpenAccount(const QString& code) {
    frame_->FrameShow(TObjRec{u".3"_qs + code, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), code}, QString(),
                      QString());
  }
  // Main numbers (first 8 key characters) of the grid's lines, top to bottom.
  QStringList GridMains() {
    QStringList out;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2) out << frame_->Grid->Cells(0, r).left(8);
    return out;
  }
  int RowOfMain(const QString& main) {
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(0, r).startsWith(main)) return r;
    return -1;
  }
  // Journal line keys of a main number.
  QStringList JournalOf(const QString& main) {
    QStringList out;
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    for (a.First(); !a.Eof(); a.Next())
      if (nk::KeyActNo(a.JKey()).startsWith(main)) out << nk::KeyActNo(a.JKey());
    return out;
  }
  void ClickCell(int col, int row) {
    const TRect r = frame_->Grid->CellRect(col, row);
    UserClick(frame_->Grid->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
};

TTradeData TradeOf(const char* date, TTRType type, double count, double price) {
  TTradeData d;
  TradeDataClear(d);
  d.RDate = QString::fromLatin1(date);
  d.AccNo = u"1A400003"_qs;
  d.CatNo = u"00000000"_qs;
  d.Brand = u"10001"_qs;
  d.TRType = type;
  d.BCount = count;
  d.BBRate = price;
  return d;
}

TEST_F(ActualTradeLoanTest, DeletingAMarginPurchaseRemovesItsClosingLines) {
  bool changed = false;
  form_->TradeWrite(u"000000010000"_qs, TradeOf("2024/05/02", ttCreBuy, 100, 1500), changed);
  TTradeData back = TradeOf("2024/05/20", ttSellBack, 100, 1600);
  back.RActNo = u"000000010000"_qs;
  form_->TradeWrite(u"000000020000"_qs, back, changed);
  form_->TradeWrite(u"000000030000"_qs, TradeOf("2024/05/12", ttBuy, 10, 1400), changed);  // stays
  ASSERT_FALSE(JournalOf(u"00000002"_qs).isEmpty());

  QString asked;
  nk::ActualServices().ExecuteTrading = [&](const QString& number, TTradeData&) {
    asked = number;
    return static_cast<int>(mrNo);  // the dialog's delete button
  };
  ScopedMessageResponder boxes;
  OpenAccount(u"1A400003"_qs);
  ASSERT_GE(RowOfMain(u"00000001"_qs), 1) << GridMains().join(u',').toStdString();
  ASSERT_GE(RowOfMain(u"00000002"_qs), 1);
  Run({
      [&] { ClickCell(0, RowOfMain(u"00000001"_qs)); },
      [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier); },
  });
  EXPECT_EQ(asked, u"000000010000");
  EXPECT_EQ(RowOfMain(u"00000001"_qs), -1);
  EXPECT_EQ(RowOfMain(u"00000002"_qs), -1) << GridMains().join(u',').toStdString();
  EXPECT_GE(RowOfMain(u"00000003"_qs), 1);
  EXPECT_TRUE(JournalOf(u"00000001"_qs).isEmpty());
  EXPECT_TRUE(JournalOf(u"00000002"_qs).isEmpty());
  EXPECT_FALSE(JournalOf(u"00000003"_qs).isEmpty());
}

TEST_F(ActualTradeLoanTest, ChangedLoanLinesMoveToTheEnd) {
  const QString accData = u".22A000008\t住宅ローン\t住宅購入\t22\t\t2015/04/01\t-30000000"_qs;
  const QString loanData = u"2015/04/01\t30000000\t00000100\t2\t1A000001\t1A000001\t7A000001"_qs;
  const auto schedule = [](TFileGrid& g, const char* payment) {
    g.SetColCount(10);
    g.SetRowCount(3);
    const QStringList cells{u"0001"_qs, u"2024/05/05"_qs, u"1.5"_qs, QString::fromLatin1(payment), u"40"_qs,
                            QString(), QString(), u"1A000001"_qs, u";"_qs, u";"_qs};
    for (int c = 0; c < cells.size(); ++c) g.SetCells(c, 2, cells[c]);
  };
  TFileGrid first;
  schedule(first, "1000");
  bool changed = false;
  form_->LoanWrite(&first, accData, loanData, changed);
  ASSERT_TRUE(nk::WriteAccInfo(u"2A000008"_qs, loanData));

  TFileGrid second;
  schedule(second, "1200");
  nk::ActualServices().ExecuteLoan = [&](const QString&, TEditMode, QString&, TFileGrid*& grid, QString&, Currency,
                                         TDateTime) {
    grid = &second;
    return static_cast<int>(mrOk);
  };
  ScopedMessageResponder boxes;
  Open();
  const int loanRow = RowOfMain(u"00000100"_qs);
  ASSERT_GE(loanRow, 1) << GridMains().join(u',').toStdString();
  ASSERT_LT(loanRow, frame_->Grid->RowCount() - 4);  // dated 05/05: among the month's lines
  Run({
      [&] { ClickCell(0, loanRow); },
      [&] { ClickCell(6, loanRow + 1); },  // "ﾛｰﾝ 明細"
  });
  QStringList mains = GridMains();
  if (!mains.isEmpty() && mains.last() == u"00000000") mains.removeLast();  // the entry line stays last
  ASSERT_GE(mains.size(), 3);
  // The regenerated lines stand after every other stored line.
  const int firstLoan = static_cast<int>(mains.indexOf(u"00000100"_qs));
  ASSERT_GE(firstLoan, 0) << mains.join(u',').toStdString();
  for (int i = firstLoan; i < mains.size(); ++i) EXPECT_EQ(mains[i], u"00000100") << mains.join(u',').toStdString();
  EXPECT_GT(firstLoan, loanRow / 2);
  bool found = false;
  for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
    if (frame_->Grid->Cells(0, r).startsWith(u"00000100") && frame_->Grid->Cells(4, r).startsWith(u"-1200"))
      found = true;
  EXPECT_TRUE(found) << "the changed payment shows";
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest
