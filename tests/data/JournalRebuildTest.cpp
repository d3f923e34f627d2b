// Renumbering the orders of the journal's dates, and the journal step of the data rebuild.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <cstring>

#include "data/AccInfo.h"
#include "data/LineOrders.h"
#include "platform/Exception.h"
#include "store/DataLifecycle.h"
#include "tests/common/DayLines.h"
#include "tests/data/JournalFixture.h"
#include "tests/data/TradeFixture.h"

namespace nktest {
namespace {

const QString kBank = QStringLiteral("1A000001");
const QString kFood = QStringLiteral("7A000001");

class JournalRebuildTest : public JournalTest {
 protected:
  // Rewrites the order of one stored line, leaving a gap or a jump.
  void SetOrder(const QString& actNo, const QString& order) {
    nk::OpenedTable open(*form_->ActualTable, 2);
    ASSERT_TRUE(form_->ActualExist(actNo));
    const QString key = form_->ActualTable->JKey();
    form_->ActualTable->Edit();
    form_->ActualTable->SetJKey(nk::KeyDate(key) + order + actNo);
    form_->ActualTable->Post();
  }
};

TEST_F(JournalRebuildTest, OrdersOfEachDateBecomeGaplessInTheirFormerOrder) {
  const QString a = Store(Line("2024/04/01", kBank, kFood, -1));
  const QString b = Store(Line("2024/04/01", kBank, kFood, -2));
  const QString c = Store(Line("2024/04/01", kBank, kFood, -3));
  const QString d = Store(Line("2024/04/02", kBank, kFood, -4));
  const QString e = Store(Line("2024/04/02", kBank, kFood, -5));
  SetOrder(a, "0003");
  SetOrder(b, "0007");
  SetOrder(c, "0009");
  SetOrder(d, "0002");  // 2024/04/02: e "0001", d "0002"
  ScopedMessageResponder r;
  form_->ActualReorder();
  EXPECT_EQ(Keys(), (QStringList{"2024/04/010000" + a, "2024/04/010001" + b, "2024/04/010002" + c,
                                 "2024/04/020000" + e, "2024/04/020001" + d}));
  EXPECT_TRUE(r.Texts().isEmpty());
  EXPECT_FALSE(WorkList.isEmpty());

  form_->ActualReorder();  // already gapless: nothing to rewrite
  EXPECT_TRUE(WorkList.isEmpty());
}


// ---- the rebuild ----

const QString kLoanAcc = QStringLiteral("2A000008");
const QString kLoanData = QStringLiteral("2015/04/01\t30000000\t00000100\t0\t1A000001\t1A000002\t7A000001");
const QString kTradeNo = QStringLiteral("000000010000");

class JournalRemakeTest : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    form_->LoanTable->CreateTable();
  }
  // A journal as the program writes it: a loan with its schedule, a trade with a fee, a transfer
  // between currencies, an expense; one loan line carries a check mark.
  void BuildCleanJournal() {
    ASSERT_TRUE(nk::WriteAccInfo(kLoanAcc, kLoanData));
    TFileGrid g;
    g.SetColCount(10);
    g.SetRowCount(4);
    const QStringList rows[] = {{"0001", "2015/05/01", "1.5", "1000", "50", "", "", "1A000001", ";", ";"},
                                {"0002", "2015/06/01", "1.5", "1000", "40", "", "", "1A000001", ";", ";"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < rows[r].size(); ++c) g.SetCells(c, r + 2, rows[r][c]);
    bool changed = false;
    const QString accData = AccountList->DataOfKey(kLoanAcc);
    form_->LoanWrite(&g, accData, kLoanData, changed);
    TTradeData buy = Trade("2024/05/01", ttBuy, "10001", 100, 1500, 1000);
    buy.ICost1 = Currency::FromInt(10);
    Write(kTradeNo, buy);
    TActData move = Line("2024/05/03", "1A000002", "1A000001", -2, "0000200");
    move.CValue = Currency::FromInt(300);
    Store(move);
    Store(Line("2024/05/02", "1A000001", "7A000001", -300));
    SetField("000001000002", [](TActualTable& a) { a.SetJActType("3300000"); });
  }
  // Every record of the journal with all its fields, in number order.
  QStringList Journal() {
    QStringList out;
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    for (a.First(); !a.Eof(); a.Next())
      out << QStringList{a.JKey(), a.JAccNo(), a.JCatNo(), a.JActType(), a.JPayDate(), a.JNotNo(), a.JGrpNo(),
                         nk::CurrencyText(a.JAValue()), nk::CurrencyText(a.JCValue())}
                 .join(' ');
    return out;
  }
  template <typename Fn>
  void SetField(const QString& actNo, Fn fn) {
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    ASSERT_TRUE(form_->ActualExist(actNo)) << actNo.toStdString();
    a.Edit();
    fn(a);
    a.Post();
  }
  void Renumber(const QString& from, const QString& to) {
    SetField(from, [&](TActualTable& a) { a.SetJKey(a.JKey().left(14) + to); });
  }
  QString KeyOf(const QString& actNo) {
    nk::OpenedTable open(*form_->ActualTable, 2);
    return form_->ActualExist(actNo) ? form_->ActualTable->JKey() : QString();
  }
  // A stray line stored under a chosen number.
  void Put(const QString& date, const QString& actNo, const QString& type) {
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    a.Append();
    a.SetJKey(date + "0009" + actNo);
    a.SetJAccNo("1A000001");
    a.SetJCatNo("7A000001");
    a.SetJActType(type);
    a.SetJAValue(Currency::FromInt(-1));
    a.Post();
  }
};

TEST_F(JournalRemakeTest, CleanJournalStaysAsItIs) {
  BuildCleanJournal();
  const QStringList clean = Journal();
  ASSERT_EQ(clean.size(), 9);  // loan 0000-0004, trade 0000-0001, transfer, expense
  ScopedMessageResponder r;
  form_->ActualRemake();
  EXPECT_EQ(Journal(), clean);
  EXPECT_TRUE(r.Texts().isEmpty());
}

TEST_F(JournalRemakeTest, RepairedJournalEqualsTheCleanOne) {
  BuildCleanJournal();
  const QStringList clean = Journal();
  const QString transfer = nk::KeyActNo(clean[7].left(26));
  const QString expense = nk::KeyActNo(clean[8].left(26));
  ASSERT_EQ(clean[7].section(' ', 3, 3), "0000200");

  Put("2024/05/04", "000000770001", "2000000");  // a loan line of no loan
  Put("2024/05/04", "000000550000", "0001000");  // a trade line of no trade
  Put("2024/05/01", "000000010004", "0002000");  // a cost line number a trade never has
  // The loan's repayment lines renumbered with gaps, in the same order (highest first, so that
  // no two lines share a number on the way).
  Renumber("000001000004", "000001000009");
  Renumber("000001000003", "000001000008");
  Renumber("000001000002", "000001000007");
  Renumber("000001000001", "000001000003");
  SetField(transfer, [](TActualTable& a) { a.SetJActType("0000100"); });  // same currency: wrong
  SetField(expense, [](TActualTable& a) { a.SetJActType("0000200"); });   // no transfer at all
  SetField(expense, [](TActualTable& a) { a.SetJKey("2024-05-02" + a.JKey().mid(10)); });
  ASSERT_NE(Journal(), clean);

  ScopedMessageResponder r;
  form_->ActualRemake();
  EXPECT_EQ(Journal(), clean);
  EXPECT_TRUE(r.Texts().isEmpty());
}

// A trade's lines that no longer agree with the trade are written again from it; the lines that
// do are left as they are.
TEST_F(JournalRemakeTest, TradeLinesAreWrittenAgainFromTheirTrade) {
  BuildCleanJournal();
  const QStringList clean = Journal();
  SetField(kTradeNo, [](TActualTable& a) {
    a.SetJAValue(Currency::FromInt(-5));
    a.SetJCatNo("7A000001");
  });
  SetField("000000010001", [](TActualTable& a) { a.SetJKey("2024/06/01" + a.JKey().mid(10)); });  // the fee line
  ASSERT_NE(Journal(), clean);
  form_->ActualRemake();
  EXPECT_EQ(Journal(), clean);
}

// A loan's or a trade's lines the rebuild writes anew on a day without room for them: they stay
// as they are (written in part, a loan's line could take the number of another), the rest of the
// journal is still put right, no error stops the rebuild's later steps, and one note at the end
// names the day and what was left.
TEST_F(JournalRemakeTest, LinesADayHasNoRoomForStayAndTheRestIsRebuilt) {
  const struct {
    const char* what;
    const char* day;
    const char* lastOrder;  // of another entry's line on the day
    int moved;              // 0: the loan's repayment line is missing; 1: the trade's fee line
                            // left its day; 2: the trade's line and its fee line left it
    const char* named;      // what the note names beside the day; null: the day takes the lines
  } cases[] = {{"a loan's repayment line missing", "2015/06/01", "9999", 0, "ローン"},
               {"a trade's fee line moved off its day", "2024/05/01", "9999", 1, "売買"},
               {"a trade's two lines, one place left", "2024/05/01", "9998", 2, "売買"},
               {"a loan's line missing, the last order taken by one line", "2015/06/01", "9999", 0, nullptr},
               {"a trade's two lines, the last order taken by one line", "2024/05/01", "9999", 2, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    BuildCleanJournal();
    if (c.moved == 0) {
      TActualTable& a = *form_->ActualTable;
      nk::OpenedTable open(a, 2);
      ASSERT_TRUE(form_->ActualExist("000001000003"));
      a.Delete();
    } else {
      SetField("000000010001", [](TActualTable& a) { a.SetJKey("2024/06/01" + a.JKey().mid(10)); });
      if (c.moved == 2)
        SetField(kTradeNo, [](TActualTable& a) { a.SetJKey("2024/06/01" + a.JKey().mid(10)); });
    }
    const QString other = Store(Line(c.day, "1A000001", "7A000001", -9));
    SetField(other, [&](TActualTable& a) { a.SetJKey(QString(c.day) + c.lastOrder + other); });
    // A full day holds as many lines as its last order.
    if (c.named != nullptr) PlaceDayLines(*form_, c.day, 1, QString(c.lastOrder).toInt() - 1);
    // The transfer's flag spoilt: the rebuild's later step puts it right.
    const QString transfer = Journal().filter("1A000002 1A000001").value(0).left(26).mid(14);
    ASSERT_FALSE(transfer.isEmpty());
    SetField(transfer, [](TActualTable& a) { a.SetJActType("0000000"); });
    // Each line by its date, accounts and amounts: the rebuild may renumber a loan's lines.
    const auto contents = [&] {
      QStringList out;
      for (const QString& line : Journal()) {
        const QStringList f = line.split(' ');
        out << QStringList{f[0].left(10), f[1], f[2], f[7], f[8]}.join(' ');
      }
      out.sort();
      return out;
    };
    const QStringList before = contents();
    ScopedMessageResponder r;
    EXPECT_NO_THROW(form_->ActualRemake());
    if (c.named == nullptr) {
      EXPECT_TRUE(r.Texts().isEmpty()) << r.Texts().join('\n').toStdString();
      const QString back = c.moved == 0 ? "000001000003" : "000000010001";
      EXPECT_EQ(KeyOf(back).left(10), c.day) << "the line written again on its day";
      EXPECT_LT(KeyOf(other).mid(10, 4).toInt(), 9999) << "the day numbered again in its order";
      continue;
    }
    EXPECT_EQ(contents(), before) << "no line lost, moved or changed";
    EXPECT_EQ(KeyOf(transfer).isEmpty(), false);
    {
      TActualTable& a = *form_->ActualTable;
      nk::OpenedTable open(a, 2);
      ASSERT_TRUE(form_->ActualExist(transfer));
      EXPECT_EQ(a.JActType(), "0000200") << "the rest of the journal is put right";
    }
    ASSERT_EQ(r.Texts().size(), 1);
    EXPECT_TRUE(r.Texts()[0].contains(c.day)) << r.Texts()[0].toStdString();
    EXPECT_TRUE(r.Texts()[0].contains(QString::fromUtf8(c.named))) << r.Texts()[0].toStdString();
  }
}

// A journal without loans or trades: the stray lines of either go and the other lines are put
// right, all in the same pass.
TEST_F(JournalRemakeTest, WithoutLoansOrTradesStrayLinesGoAndTheRestArePutRight) {
  AccountList->Delete(AccountList->IndexOfKey(kLoanAcc));
  TActData move = Line("2024/05/03", "1A000002", "1A000001", -2, "0000200");
  move.CValue = Currency::FromInt(300);
  const QString transfer = Store(move);
  const QString expense = Store(Line("2024/05/02", "1A000001", "7A000001", -300));
  const QStringList clean = Journal();
  Put("2024/05/04", "000000770001", "2000000");  // a loan line
  Put("2024/05/04", "000000550000", "0001000");  // a trade line
  SetField(transfer, [](TActualTable& a) { a.SetJActType("0000100"); });
  SetField(expense, [](TActualTable& a) {
    a.SetJActType("0000200");
    a.SetJKey("2024/5/2  " + a.JKey().mid(10));
  });
  ASSERT_EQ(Journal().size(), clean.size() + 2);
  form_->ActualRemake();
  EXPECT_EQ(Journal(), clean);
}

// A code field filled to its last byte (no end mark) is read as the nine characters it holds:
// not the dollar account its first eight name, so no transfer between currencies.
TEST_F(JournalRemakeTest, CodeFieldWithoutEndIsReadWhole) {
  TActData move = Line("2024/05/01", "1A000001", "1A000002", -2, "0000200");  // names the dollar account first
  move.CValue = Currency::FromInt(300);
  Store(move);
  const QString actNo = Store(Line("2024/05/02", "1A000001", "7A000001", -300));
  SetField(actNo, [](TActualTable& a) {
    std::memcpy(a.pRec->JCatNo, "1A0000029", sizeof a.pRec->JCatNo);
    a.SetJActType("0000200");
  });
  form_->ActualRemake();
  nk::OpenedTable open(*form_->ActualTable, 2);
  ASSERT_TRUE(form_->ActualExist(actNo));
  EXPECT_EQ(form_->ActualTable->JCatNo(), "1A0000029");
  EXPECT_EQ(form_->ActualTable->JActType(), "0000100");
}

TEST_F(JournalRemakeTest, BorrowingAndRepaymentThatSwappedNumbersTakeThemBack) {
  BuildCleanJournal();
  const QStringList clean = Journal();
  Renumber("000001000000", "000001000099");
  Renumber("000001000001", "000001000000");  // a repayment under the borrowing's number
  Renumber("000001000099", "000001000001");
  form_->ActualRemake();
  EXPECT_EQ(Journal(), clean);
}

TEST_F(JournalRemakeTest, LinesOfALoanWithoutScheduleGo) {
  BuildCleanJournal();
  form_->LoanDelete(kLoanAcc, true, 0);  // the schedule and the lines
  Put("2015/05/01", "000001000001", "2000000");
  form_->ActualRemake();
  for (const QString& line : Journal()) EXPECT_FALSE(line.mid(14, 8) == "00000100") << line.toStdString();
}

// Opening a data set whose viewer table is gone runs the trade and journal rebuilds of the data
// module by default, before the viewer table is made again.
TEST_F(JournalRemakeTest, TableCheckWithoutViewerTableRunsTheRebuilds) {
  BuildCleanJournal();
  const QStringList clean = Journal();
  Put("2024/05/04", "000000770001", "2000000");  // a loan line of no loan
  nk::ResetLifecycleLinks();
  form_->ViewerTable->DeleteTable();
  ScopedMessageResponder r;
  form_->DBTableExistCheck();
  EXPECT_EQ(Journal(), clean);
  EXPECT_TRUE(QFileInfo::exists(TempDBPath + "Viewer.BTF"));
}

TEST_F(JournalRemakeTest, KeyDatesInNormalForm) {
  struct Case {
    const char* stored;
    const char* normal;
  } cases[] = {{"2020-01-05", "2020/01/05"}, {"2020/1/5  ", "2020/01/05"}, {"2020/01/05", "2020/01/05"},
               {"xxxx/yy/zz", "1980/01/01"}, {"2023/02/29", "1980/01/01"}, {"0020/01/05", "2020/01/05"},
               {"2020/01/5 ", "2020/01/05"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const QString actNo = Store(Line("2020/01/05", "1A000001", "7A000001", -1));
    SetField(actNo, [&](TActualTable& a) { a.SetJKey(QString(c.stored) + a.JKey().mid(10)); });
    form_->ActualRemake();
    EXPECT_EQ(KeyOf(actNo).left(10), c.normal);
  }
}

// A line type holding a character outside ASCII is read as text: its characters, not its bytes,
// are the flags.
TEST_F(JournalRemakeTest, LineTypeWithWideCharacterIsReadAsText) {
  BuildCleanJournal();
  const QStringList clean = Journal();
  const QString transfer = nk::KeyActNo(clean[7].left(26));
  const QString expense = nk::KeyActNo(clean[8].left(26));
  // Third character wide: its second byte stands where the trade flag's character would.
  SetField(expense, [](TActualTable& a) { a.SetJActType(QStringLiteral("00\uFF10000")); });
  // Fourth character a trade flag; the fourth byte is a '0'.
  SetField(transfer, [](TActualTable& a) { a.SetJActType(QStringLiteral("0\uFF100100")); });
  form_->ActualRemake();
  QStringList expected = clean;
  expected[8].replace(QStringLiteral(" 0000000 "), QStringLiteral(" 00\uFF10000 "));  // kept, a plain line
  expected.removeAt(7);  // a trade line of no trade
  EXPECT_EQ(Journal(), expected);
}

}  // namespace
}  // namespace nktest
