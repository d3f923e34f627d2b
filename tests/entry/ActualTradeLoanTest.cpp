// Generated lines in the register: deleting a margin purchase through its trade takes its
// closing lines out of the grid and the journal too; a changed loan's lines are written anew
// and stand at the end of the grid; no cell of a loan's or a trade's line takes an entry, and
// their memo cells say what generated them.
#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "data/LineOrders.h"
#include "entry/AccountStore.h"
#include "data/LineRecords.h"
#include "store/Funcs.h"
#include "tests/common/DayLines.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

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
  // A loan repaid from 1A000001 on 2024/05/05 (main number 00000100) and a dividend with its tax
  // line in 1A400003 on 2024/05/15 (main number 00000020).
  void WriteLoanAndDividend() {
    const QString accData = u".22A000008\t住宅ローン\t住宅購入\t22\t\t2015/04/01\t-30000000"_qs;
    const QString loanData = u"2015/04/01\t30000000\t00000100\t2\t1A000001\t1A000001\t7A000001"_qs;
    TFileGrid schedule;
    schedule.SetColCount(10);
    schedule.SetRowCount(3);
    const QStringList cells{u"0001"_qs, u"2024/05/05"_qs, u"1.5"_qs, u"71599"_qs, u"40000"_qs,
                            QString(), QString(), u"1A000001"_qs, u";"_qs, u";"_qs};
    for (int c = 0; c < cells.size(); ++c) schedule.SetCells(c, 2, cells[c]);
    bool changed = false;
    form_->LoanWrite(&schedule, accData, loanData, changed);
    ASSERT_TRUE(nk::WriteAccInfo(u"2A000008"_qs, loanData));
    TTradeData dividend = TradeOf("2024/05/15", ttDiv, 0, 0);
    dividend.IValue = Currency::FromInt(1000);
    dividend.ICost1 = Currency::FromInt(203);  // the tax line
    form_->TradeWrite(u"000000200000"_qs, dividend, changed);
  }
  // Every journal line as "key account category amount type".
  QStringList StoredLines() {
    QStringList out;
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    for (a.First(); !a.Eof(); a.Next()) {
      TActData l;
      form_->ActualDataGet(l, false, false);
      out << a.JKey() + u' ' + l.AccNo + u' ' + l.CatNo + u' ' + nk::CurrencyText(l.AValue) + u' ' + l.ActType;
    }
    return out;
  }
  void ClickCell(int col, int row) {
    const TRect r = frame_->Grid->CellRect(col, row);
    UserClick(frame_->Grid->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
};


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

// A line moved away from its date's lines (Ctrl+Down past a later date) still leaves the register
// with its trade: deleting the dividend from its other line takes both lines out of the grid.
TEST_F(ActualTradeLoanTest, DeletingATradeRemovesItsLinesWhereverTheyWereMoved) {
  bool changed = false;
  TTradeData dividend = TradeOf("2024/05/15", ttDiv, 0, 0);
  dividend.IValue = Currency::FromInt(1000);
  dividend.ICost1 = Currency::FromInt(203);  // the tax line
  form_->TradeWrite(u"000000200000"_qs, dividend, changed);
  form_->TradeWrite(u"000000030000"_qs, TradeOf("2024/05/20", ttBuy, 10, 1400), changed);  // stays
  nk::ActualServices().ExecuteTrading = [](const QString&, TTradeData&) { return static_cast<int>(mrNo); };
  ScopedMessageResponder boxes;
  OpenAccount(u"1A400003"_qs);
  const int first = RowOfMain(u"00000020"_qs);
  ASSERT_GE(first, 1) << GridMains().join(u',').toStdString();
  ASSERT_EQ(GridMains().count(u"00000020"_qs), 2) << GridMains().join(u',').toStdString();
  ASSERT_EQ(frame_->Grid->Cells(0, first + 2).left(8), u"00000020");
  Run({
      [&] { ClickCell(0, first + 2); },
      [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier); },
  });
  const QStringList moved = GridMains();
  ASSERT_LT(moved.indexOf(u"00000003"_qs), moved.lastIndexOf(u"00000020"_qs)) << moved.join(u',').toStdString();
  Run({
      [&] { ClickCell(0, RowOfMain(u"00000020"_qs)); },
      [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier); },
  });
  EXPECT_FALSE(GridMains().contains(u"00000020"_qs)) << GridMains().join(u',').toStdString();
  EXPECT_TRUE(GridMains().contains(u"00000003"_qs));
  EXPECT_TRUE(JournalOf(u"00000020"_qs).isEmpty());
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

// A day takes 9,999 lines. A changed or new loan schedule whose repayment falls on a full day is
// refused in words naming the date before anything goes, in every caller that stores a schedule:
// the register's loan button (which deletes the old lines first) and the account dialog's change
// and addition; the journal, the schedule rows and the account list stay as they were.
TEST_F(ActualTradeLoanTest, AScheduleOnAFullDayLosesNothingInAnyCaller) {
  const QString loanData = u"2015/04/01\t30000000\t00000100\t2\t1A000001\t1A000001\t7A000001"_qs;
  WriteLoanAndDividend();  // the old schedule: one repayment on 2024/05/05
  {
    const QString other = Store(Line(u"2024/05/20"_qs, u"1A000001"_qs, u"7A000001"_qs, -7));
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    ASSERT_TRUE(form_->ActualExist(other));
    a.Edit();
    a.SetJKey(u"2024/05/20"_qs + u"9999"_qs + other);
    a.Post();
  }
  // The day holds 9,999 lines: lines of another account fill the orders before.
  PlaceDayLines(*form_, u"2024/05/20"_qs, 1, 9998, u"00000090"_qs, u"1A000009"_qs);
  // The new schedule: the same repayment, then one on the full day.
  TFileGrid changed;
  changed.SetColCount(10);
  changed.SetRowCount(4);
  const QStringList rows[] = {{u"0001"_qs, u"2024/05/05"_qs, u"1.5"_qs, u"71599"_qs, u"40000"_qs, QString(), QString(),
                               u"1A000001"_qs, u";"_qs, u";"_qs},
                              {u"0002"_qs, u"2024/05/20"_qs, u"1.5"_qs, u"1000"_qs, u"0"_qs, QString(), QString(),
                               u"1A000001"_qs, u";"_qs, u";"_qs}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < rows[r].size(); ++c) changed.SetCells(c, r + 2, rows[r][c]);
  const auto scheduleRows = [&] {
    TFileGrid g;
    g.SetColCount(10);
    form_->LoanRead(&g, u"2A000008"_qs);
    QStringList out;
    for (int r = 2; r < g.RowCount(); ++r) out << g.Cells(1, r) + u' ' + g.Cells(3, r);
    return out;
  };
  const QStringList lines = StoredLines(), schedule = scheduleRows(), accounts = AccountList->Text().split(u'\n');
  ASSERT_EQ(schedule, QStringList{u"2024/05/05 71599"_qs});

  const int loanIndex = nk::IndexOfCode(*AccountList, u"2A000008"_qs);
  ASSERT_GE(loanIndex, 0);
  const auto storeEntry = [&](TEditMode mode) {
    const QString row = (*AccountList)[loanIndex];
    nk::AccountEntry e;
    e.editMode = mode;
    e.accIndex = loanIndex;
    e.accData = row;
    e.sType = u"22"_qs;
    e.accMType = GetTabField(row, 5);
    e.name = mode == emAdd ? u"車のローン"_qs : GetTabField(row, 2);
    e.comment = GetTabField(row, 3);
    e.dateText = GetTabField(row, 6);
    e.carry = -Currency::FromDouble(ParseFloat(GetTabField(row, 7)));
    e.loanData = mode == emAdd ? SetTabField(loanData, 3, u"00000300"_qs) : loanData;
    e.loanGrid = &changed;
    EXPECT_EQ(nk::StoreAccountEntry(e, nullptr), 0);
  };
  const struct {
    const char* caller;
    std::function<void()> store;
  } callers[] = {
      {"the register's loan button",
       [&] {
         nk::ActualServices().ExecuteLoan = [&](const QString&, TEditMode, QString&, TFileGrid*& grid, QString&,
                                                Currency, TDateTime) {
           grid = &changed;
           return static_cast<int>(mrOk);
         };
         Open();
         const int loanRow = RowOfMain(u"00000100"_qs);
         ASSERT_GE(loanRow, 1) << GridMains().join(u',').toStdString();
         Run({
             [&] { ClickCell(0, loanRow); },
             [&] { ClickCell(6, loanRow + 1); },  // "ﾛｰﾝ 明細"
         });
         EXPECT_GE(RowOfMain(u"00000100"_qs), 1) << "the register still shows the loan's line";
       }},
      {"the account dialog's change", [&] { storeEntry(emRep); }},
      {"the account dialog's addition", [&] { storeEntry(emAdd); }},
  };
  for (const auto& c : callers) {
    SCOPED_TRACE(c.caller);
    ScopedMessageResponder boxes;
    c.store();
    EXPECT_EQ(boxes.Texts(), QStringList{nk::DayFullMessage(u"2024/05/20"_qs)});
    EXPECT_EQ(StoredLines(), lines);
    EXPECT_EQ(scheduleRows(), schedule);
    EXPECT_EQ(AccountList->Text().split(u'\n'), accounts);
  }
}

// A day takes 9,999 lines. A loan whose own old lines stand inside a full day, other lines after
// them, is changed without a rebuild in every caller that stores a changed schedule: its old lines
// leave their room, the day is numbered again in its order and the changed lines follow the
// others; every other line keeps its number, its contents and its place.
TEST_F(ActualTradeLoanTest, AChangedLoanWhoseLinesStandInsideAFullDayIsStoredInEveryCaller) {
  const QString accData = u".22A000008\t住宅ローン\t住宅購入\t22\t\t2015/04/01\t-30000000"_qs;
  const QString loanData = u"2015/04/01\t30000000\t00000100\t2\t1A000001\t1A000001\t7A000001"_qs;
  const QString day = u"2024/05/05"_qs;
  const auto schedule = [&](TFileGrid& g, const QString& payment) {
    g.SetColCount(10);
    g.SetRowCount(3);
    const QStringList cells{u"0001"_qs, day, u"1.5"_qs, payment, u"40"_qs, QString(), QString(),
                            u"1A000001"_qs, u";"_qs, u";"_qs};
    for (int c = 0; c < cells.size(); ++c) g.SetCells(c, 2, cells[c]);
  };
  {
    TFileGrid first;
    schedule(first, u"1000"_qs);
    bool changed = false;
    form_->LoanWrite(&first, accData, loanData, changed);
    ASSERT_TRUE(nk::WriteAccInfo(u"2A000008"_qs, loanData));
  }
  const QString principal = u"000001000001"_qs, interest = u"000001000002"_qs;
  // The loan's two lines at the orders 5000 and 5001 of a day of 9,999 lines.
  const auto crowd = [&] {
    {
      const QStringList numbers = DayNumbers(*form_, day);
      TActualTable& a = *form_->ActualTable;
      nk::OpenedTable open(a, 2);
      for (const QString& n : numbers)
        if (!n.startsWith(u"00000100"_qs) && form_->ActualExist(n)) a.Delete();
    }
    PlaceLineAt(*form_, principal, 5000);
    PlaceLineAt(*form_, interest, 5001);
    PlaceDayLines(*form_, day, 1, 4999, u"00000090"_qs, u"1A000009"_qs);
    PlaceDayLines(*form_, day, 5002, 9999, u"00000091"_qs, u"1A000009"_qs);
  };
  // Every line but the loan's, without its order.
  const auto others = [&] {
    QStringList out;
    for (const QString& l : StoredLines())
      if (!l.mid(14, 8).startsWith(u"00000100"_qs)) out << l.left(10) + l.mid(14);
    return out;
  };
  const auto scheduleRows = [&] {
    TFileGrid g;
    g.SetColCount(10);
    form_->LoanRead(&g, u"2A000008"_qs);
    QStringList out;
    for (int r = 2; r < g.RowCount(); ++r) out << g.Cells(1, r) + u' ' + g.Cells(3, r);
    return out;
  };
  TFileGrid changed;
  const struct {
    const char* caller;
    const char* payment;
    std::function<void()> store;
  } callers[] = {
      {"the register's loan button", "1200",
       [&] {
         nk::ActualServices().ExecuteLoan = [&](const QString&, TEditMode, QString&, TFileGrid*& grid, QString&,
                                                Currency, TDateTime) {
           grid = &changed;
           return static_cast<int>(mrOk);
         };
         Open();
         const int loanRow = RowOfMain(u"00000100"_qs);
         ASSERT_GE(loanRow, 1) << GridMains().join(u',').toStdString();
         Run({
             [&] { ClickCell(0, loanRow); },
             [&] { ClickCell(6, loanRow + 1); },  // "ﾛｰﾝ 明細"
         });
         bool shown = false;
         for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
           if (frame_->Grid->Cells(0, r).startsWith(u"00000100"_qs) && frame_->Grid->Cells(4, r).startsWith(u"-1200"))
             shown = true;
         EXPECT_TRUE(shown) << "the changed payment shows";
       }},
      {"the account dialog's change", "1300",
       [&] {
         const int index = nk::IndexOfCode(*AccountList, u"2A000008"_qs);
         ASSERT_GE(index, 0);
         const QString row = (*AccountList)[index];
         nk::AccountEntry e;
         e.editMode = emRep;
         e.accIndex = index;
         e.accData = row;
         e.sType = u"22"_qs;
         e.accMType = GetTabField(row, 5);
         e.name = GetTabField(row, 2);
         e.comment = GetTabField(row, 3);
         e.dateText = GetTabField(row, 6);
         e.carry = -Currency::FromDouble(ParseFloat(GetTabField(row, 7)));
         e.loanData = loanData;
         e.loanGrid = &changed;
         EXPECT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
       }},
  };
  for (const auto& c : callers) {
    SCOPED_TRACE(c.caller);
    crowd();
    schedule(changed, QString::fromLatin1(c.payment));
    QStringList dayOthers;
    for (const QString& n : DayNumbers(*form_, day))
      if (!n.startsWith(u"00000100"_qs)) dayOthers << n;
    ASSERT_EQ(dayOthers.size() + 2, nk::kLinesPerOrderSpan);
    const QStringList before = others();
    ScopedMessageResponder boxes;
    c.store();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_EQ(others(), before);
    EXPECT_EQ(DayNumbers(*form_, day), (dayOthers + QStringList{principal, interest}));
    const std::vector<int> orders = DayOrders(*form_, day);
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.front(), 1);
    EXPECT_EQ(orders.back(), nk::kLinesPerOrderSpan);
    EXPECT_EQ(scheduleRows(), (QStringList{day + u' ' + QString::fromLatin1(c.payment)}));
  }
}

// Lines a loan or a trade generated belong to their dialogs: no cell of them opens the editor,
// whichever flag character marks them, and the journal keeps them as they were.
TEST_F(ActualTradeLoanTest, GeneratedLinesTakeNoEntry) {
  WriteLoanAndDividend();
  const QStringList before = StoredLines();
  ScopedMessageResponder boxes;
  struct Case {
    const char* account;
    const char* main;
  } cases[] = {
      {"1A000001", "00000100"},  // the bank side: principal and interest
      {"2A000008", "00000100"},  // the loan's own register
      {"1A400003", "00000020"},  // the dividend and its tax
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    OpenAccount(QString::fromLatin1(c.account));
    std::vector<int> tops;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(0, r).startsWith(QString::fromLatin1(c.main))) tops.push_back(r);
    ASSERT_FALSE(tops.empty()) << GridMains().join(u',').toStdString();
    std::vector<std::function<void()>> steps;
    for (int top : tops)
      for (int row : {top, top + 1})
        for (int col = 1; col <= 5; ++col)
          steps.push_back([&, top, row, col] {
            ClickCell(col, row);
            QApplication::processEvents();
            EXPECT_FALSE(frame_->Panel->isVisible())
                << frame_->Grid->Cells(0, top).toStdString() << " " << frame_->Grid->Cells(0, top + 1).toStdString()
                << " column " << col << (row == top ? " row 1" : " row 2");
          });
    Run(steps);
  }
  EXPECT_EQ(StoredLines(), before);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The memo of a loan's line or a trade's cost line says what generated it, though the line has
// no memo of its own.
TEST_F(ActualTradeLoanTest, GeneratedLinesShowTheirOwnMemo) {
  WriteLoanAndDividend();
  ScopedMessageResponder boxes;
  for (const char* account : {"1A000001", "1A400003"}) {
    SCOPED_TRACE(account);
    OpenAccount(QString::fromLatin1(account));
    QImage shot;
    Run({[&] {
      frame_->Grid->viewport()->repaint();
      shot = frame_->Grid->viewport()->grab().toImage();
    }});
    int lines = 0;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2) {
      const QString key = frame_->Grid->Cells(0, r);
      // The loan's lines, and the trade's cost line (a trade's own line keeps its memo).
      if (!key.startsWith(u"00000100") && !(key.startsWith(u"00000020") && !key.endsWith(u"0000"))) continue;
      ++lines;
      const QRect memo = frame_->Grid->CellRect(2, r + 1).ToQRect().adjusted(1, 2, -2, -2);
      int ink = 0;
      for (int y = memo.top(); y <= memo.bottom(); ++y)
        for (int x = memo.left(); x <= memo.right(); ++x) ink += qGray(shot.pixel(x, y)) < 110 ? 1 : 0;
      EXPECT_GT(ink, 10) << key.toStdString();
    }
    EXPECT_GE(lines, 1);
  }
}

// A new trade started from a stored line whose amount was just changed: the change is stored
// when the register moves on to the trade's lines, whether the keys came to the editor or to
// the grid.
TEST_F(ActualTradeLoanTest, NewTradeKeepsThePendingChangeOfTheLine) {
  ScopedMessageResponder boxes;
  int asked = 0;
  nk::ActualServices().ExecuteTrading = [&](const QString&, TTradeData& trade) {
    ++asked;
    trade = TradeOf("2024/05/10", ttBuy, 10, 1400);
    return static_cast<int>(mrOk);
  };
  struct Case {
    bool fromGrid;
    const char* date;
    const char* typed;
    const char* stored;
  } cases[] = {
      {false, "2024/05/07", "1500", "2024/05/07 -1500"},
      {true, "2024/05/11", "2000", "2024/05/11 -2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromGrid ? "grid" : "editor");
    OpenAccount(u"1A000001"_qs);
    int row = -1;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r) == QLatin1String(c.date)) row = r;
    ASSERT_GT(row, 0);
    const int before = asked;
    Run({
        [&] { ClickCell(5, row); },
        [&] { Type(QString::fromLatin1(c.typed)); },
        [&] {
          if (c.fromGrid) ClickCell(0, row);
        },
        [&] { UserKey(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier); },
        [&] { ClickCell(1, 1); },
    });
    EXPECT_EQ(asked, before + 1);
    EXPECT_TRUE(StoredAmounts().contains(QLatin1String(c.stored))) << StoredAmounts().join(u',').toStdString();
  }
}

}  // namespace
}  // namespace nktest
