// Loan schedules: rows stored from the loan grid with their journal lines, read back, deleted
// through the loan number of [ACCINFO], and the loan calculation's rows put into the grid.
#include "tests/data/JournalFixture.h"

#include <algorithm>

#include "tests/common/DayLines.h"

#include "data/AccInfo.h"
#include "data/LineOrders.h"
#include "data/Notes.h"
#include "platform/Exception.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nktest {
namespace {

const QString kLoanAcc = "2A000008";
const QString kAccData = ".22A000008\t住宅ローン\t住宅購入\t22\t\t2015/04/01\t-30000000";

class LoanTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    form_->LoanTable->CreateTable();
    form_->LCalcTable->CreateTable();
  }
  static QString LoanData(const char* valueType) {
    return QString("2015/04/01\t30000000\t00000100\t%1\t1A000001\t1A000002\t7A000001").arg(valueType);
  }
  // The schedule rows of the grid, from grid row 2.
  void FillGrid(TFileGrid& g, std::initializer_list<QStringList> rows) {
    g.SetColCount(10);
    g.SetRowCount(static_cast<int>(rows.size()) + 2);
    int r = 2;
    for (const QStringList& cells : rows) {
      for (int c = 0; c < cells.size(); ++c) g.SetCells(c, r, cells[c]);
      ++r;
    }
  }
  // "ActNo AccNo CatNo ActType AValue" of every journal line in number order.
  QStringList Lines() {
    QStringList out;
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    for (a.First(); !a.Eof(); a.Next())
      out << QStringList{nk::KeyActNo(a.JKey()), a.JAccNo(), a.JCatNo(), a.JActType(),
                         nk::CurrencyText(a.JAValue())}.join(' ');
    return out;
  }
};

TEST_F(LoanTest, WriteStoresRowsAndTheirLinesAndReadShowsThem) {
  TFileGrid g;
  FillGrid(g, {{"0001", "2015/03/31", "1.5", "1000", "50", "", "", "1A000001", ";early", ";"},
               {"0002", "2015/04/01", "1.5", "1000", "40", "", "", "1A000001", ";first;second", ";home;car"},
               {"0003", "2015/05/01", "1.5", "1000", "30", "", "", "払込済", ";", ";"},
               {"B000", "2015/06/01", "1.5", "5000", "0", "", "", "払込済", ";", ";"},
               {"", "not a date", "", "9", "9", "", "", "1A000001", ";", ";"}});
  bool changed = false;
  form_->LoanWrite(&g, kAccData, LoanData("0"), changed);
  EXPECT_EQ(Lines(), QStringList({
                         "000001000000 2A000008 1A000001 1000100 -30000000",  // borrowing, same currency
                         "000001000001 1A000001 2A000008 2000100 -1000",
                         "000001000002 1A000001 7A000001 3000000 -40",
                         "000001000003 1A000002 2A000008 2000200 -1000",  // paid: default account
                         "000001000004 1A000002 7A000001 3000000 -30",
                         "000001000005 1A000002 2A000008 2000200 -5000",
                     }));

  TFileGrid back;
  back.SetColCount(10);
  form_->LoanRead(&back, kLoanAcc);
  ASSERT_EQ(back.RowCount(), 6);
  EXPECT_EQ(back.Cells(1, 1), "");
  struct Row {
    int row;
    const char *type, *account, *memo;
  } rows[] = {{2, "0001", "1A000001", "000001;early"},
              {3, "0002", "1A000001", "000002;first;second"},  // ";" inside a memo kept
              {4, "0003", "払込済", ";"},
              {5, "B000", "払込済", ";"}};
  for (const Row& r : rows) {
    EXPECT_EQ(back.Cells(0, r.row), QString::fromUtf8(r.type)) << r.row;
    EXPECT_EQ(back.Cells(7, r.row), QString::fromUtf8(r.account)) << r.row;
    EXPECT_EQ(back.Cells(8, r.row), QString::fromUtf8(r.memo)) << r.row;
    EXPECT_EQ(back.Cells(3, r.row), r.row == 5 ? "5000" : "1000") << r.row;
  }
  EXPECT_EQ(back.Cells(9, 3), "000001;home;car");
  // Types as stored: paid ordinary 6, paid bonus 7.
  TLoanTable& l = *form_->LoanTable;
  nk::OpenedTable open(l, 1);
  ASSERT_TRUE(l.Find(kLoanAcc + "0003"));
  EXPECT_EQ(l.LType(), 6);
  EXPECT_EQ(l.LAccNo(), "1A000002");
  ASSERT_TRUE(l.Find(kLoanAcc + "0004"));
  EXPECT_EQ(l.LType(), 7);
}

TEST_F(LoanTest, ValueTypeTwoWritesNoBorrowingLine) {
  TFileGrid g;
  FillGrid(g, {{"0001", "2016/01/01", "1", "100", "0", "", "", "1A000001", ";", ";"}});
  bool changed = false;
  form_->LoanWrite(&g, kAccData, LoanData("2"), changed);
  EXPECT_EQ(Lines(), QStringList({"000001000001 1A000001 2A000008 2000100 -100"}));
}

TEST_F(LoanTest, DeleteFindsTheLinesThroughTheLoanNumberAlone) {
  TFileGrid g;
  FillGrid(g, {{"0001", "2016/01/01", "1", "100", "5", "", "", "1A000001", ";", ";"}});
  bool changed = false;
  form_->LoanWrite(&g, kAccData, LoanData("0"), changed);
  Store(Line("2016/01/02", "1A000001", "7A000001", -7));  // another entry's line stays
  ASSERT_TRUE(nk::WriteAccInfo(kLoanAcc, "a\tb\t00000100"));
  form_->LoanDelete(kLoanAcc, true, 0);
  form_->LoanDelete(kLoanAcc, false, 0);  // schedule already gone: nothing left to find
  EXPECT_EQ(Lines(), QStringList({"000001010000 1A000001 7A000001 0000000 -7"}));
  TFileGrid back;
  back.SetColCount(10);
  form_->LoanRead(&back, kLoanAcc);
  EXPECT_EQ(back.RowCount(), 2);
}

TEST_F(LoanTest, RepaymentFromAnotherCurrencyRaisesTheRateNotice) {
  struct Case {
    const char* account;
    bool pending;
  } cases[] = {{"1A000001", false}, {"1A000002", true}};
  const bool saved = RateMsg;
  RateMsg = true;
  for (const Case& c : cases) {
    SetUp();
    RateMsgPending = false;
    TFileGrid g;
    FillGrid(g, {{"0001", "2016/01/01", "1", "100", "5", "", "", c.account, ";", ";"}});
    bool changed = false;
    form_->LoanWrite(&g, kAccData, LoanData("2"), changed);
    EXPECT_EQ(RateMsgPending, c.pending) << c.account;
  }
  RateMsg = saved;
  RateMsgPending = false;
}

// A day takes 9,999 lines. A schedule whose lines a day has no room for is named by that date and
// refused by LoanWrite before anything is written; the loan's own lines on the day, which go
// before the schedule is written again, leave their room to it, wherever they stand: a day whose
// last order is taken but which holds fewer lines is numbered again, in its order, and the
// schedule's lines follow. Stored as the callers store a changed loan: the old lines deleted, the
// schedule written.
TEST_F(LoanTest, AScheduleADayHasNoRoomForIsRefusedBeforeAnythingIsWritten) {
  const QString day = "2016/01/01";
  const QString loanNo = "00000100";
  const struct {
    const char* what;
    int below;           // other lines at the orders 1..below
    int own;             // the order of the loan's own old line on the day, 0: none
    int from, to;        // other lines at the orders from..to (0: none)
    const char* interest;  // 0: the repayment writes one line on the day, else two
    bool refused;
  } cases[] = {
      {"the day is full", 9999, 0, 0, 0, "0", true},
      {"one place left, two lines", 9998, 0, 0, 0, "5", true},
      {"one place left, one line", 9998, 0, 0, 0, "0", false},
      {"the loan's own line stands last", 0, 9999, 9997, 9997, "5", false},
      {"the last order taken, one other line", 0, 0, 9999, 9999, "5", false},
      {"the loan's own line in the middle of a full day", 4999, 5000, 5001, 9999, "0", false},
      {"the loan's own line in the middle, two lines", 4999, 5000, 5001, 9999, "5", true},
  };
  for (const auto& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(nk::WriteAccInfo(kLoanAcc, LoanData("2")));
    if (c.own != 0) {
      TFileGrid old;
      FillGrid(old, {{"0001", "2016/01/01", "1", "100", "0", "", "", "1A000001", ";", ";"}});
      bool changed = false;
      form_->LoanWrite(&old, kAccData, LoanData("2"), changed);
      PlaceLineAt(*form_, loanNo + "0001", c.own);
    }
    if (c.below > 0) PlaceDayLines(*form_, day, 1, c.below);
    if (c.from > 0) PlaceDayLines(*form_, day, c.from, c.to, "00000091");
    TFileGrid g;
    FillGrid(g, {{"0001", "2015/12/01", "1", "100", "5", "", "", "1A000001", ";", ";"},
                 {"0002", "2016/01/01", "1", "100", c.interest, "", "", "1A000001", ";", ";"}});
    EXPECT_EQ(form_->LoanFullDay(&g, kAccData, LoanData("2")), c.refused ? day : "");
    TFileGrid back;
    back.SetColCount(10);
    form_->LoanRead(&back, kLoanAcc);
    const QStringList lines = Lines(), keys = Keys();
    bool changed = false;
    if (c.refused) {
      try {
        form_->LoanWrite(&g, kAccData, LoanData("2"), changed);
        ADD_FAILURE() << "the schedule was stored";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), nk::DayFullMessage(day));
      }
      EXPECT_EQ(Lines(), lines);
      EXPECT_EQ(Keys(), keys);
      TFileGrid after;
      after.SetColCount(10);
      form_->LoanRead(&after, kLoanAcc);
      EXPECT_EQ(after.RowCount(), back.RowCount()) << "no schedule row written";
      continue;
    }
    const auto others = [&](const QStringList& list) {
      QStringList out;
      for (const QString& l : list)
        if (!l.startsWith(loanNo)) out << l;
      return out;
    };
    QStringList dayOthers = others(DayNumbers(*form_, day));
    form_->LoanDelete(kLoanAcc, false, 0);
    try {
      form_->LoanWrite(&g, kAccData, LoanData("2"), changed);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message().toStdString();
      continue;
    }
    // Every other line stays as it was, in its order; the schedule's lines follow them.
    EXPECT_EQ(others(Lines()), others(lines));
    const QStringList after = DayNumbers(*form_, day);
    const QStringList loanLines = c.interest == QString("0") ? QStringList{loanNo + "0003"}
                                                               : QStringList{loanNo + "0003", loanNo + "0004"};
    EXPECT_EQ(after, dayOthers + loanLines);
    const std::vector<int> orders = DayOrders(*form_, day);
    ASSERT_FALSE(orders.empty());
    EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()) &&
                std::adjacent_find(orders.begin(), orders.end()) == orders.end());
    EXPECT_LE(orders.back(), nk::kLinesPerOrderSpan);
  }
}

// The rebuild's schedule rows: date, account, memo, group, memo number, group number, principal,
// interest.
TEST_F(LoanTest, RemakeWritesTheLinesAgainAndDropsWhatNoLongerBelongs) {
  TFileGrid g;
  FillGrid(g, {{"0001", "2015/03/31", "1.5", "1000", "50", "", "", "1A000001", ";early", ";"},
               {"0002", "2015/04/01", "1.5", "1000", "40", "", "", "1A000001", ";first;second", ";home;car"},
               {"0003", "2015/05/01", "1.5", "1000", "30", "", "", "払込済", ";", ";"}});
  bool changed = false;
  form_->LoanWrite(&g, kAccData, LoanData("0"), changed);
  const QStringList written = Lines();
  {
    // A check mark set on a line survives the rebuild.
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    ASSERT_TRUE(form_->ActualExist("000001000002"));
    a.Edit();
    a.SetJActType("3300000");
    a.Post();
  }
  const QStringList rows = {"2015/03/31\t1A000001\tearly\t\t000001\t\t1000\t50",
                            "2015/04/01\t1A000001\tfirst\thome\t000002\t000001\t1000\t40",
                            "2015/05/01\t1A000002\t\t\t\t\t1000\t30", "bad date\t1A000001\t\t\t\t\t9\t9"};
  auto remake = [&](const QStringList& schedule, const char* valueType) {
    nk::OpenedTable actual(*form_->ActualTable, 2);
    nk::OpenedTable notes(*form_->NotesTable, 2);
    form_->LoanActualRemake(schedule, kAccData, LoanData(valueType));
  };
  remake(rows, "0");
  QStringList expected = written;
  expected[2].replace(" 3000000 ", " 3300000 ");
  EXPECT_EQ(Lines(), expected);

  // A shorter schedule without a borrowing line leaves only the repayments written again.
  remake(rows.mid(0, 2), "2");
  EXPECT_EQ(Lines(), QStringList({"000001000001 1A000001 2A000008 2000100 -1000",
                                  "000001000002 1A000001 7A000001 3300000 -40"}));
  remake({}, "2");
  EXPECT_EQ(Lines(), QStringList());
}

TEST_F(LoanTest, CalculatedRowsContinueTheGridsNumbering) {
  TLCalcTable& c = *form_->LCalcTable;
  {
    nk::OpenedTable open(c, 1);
    form_->LCalcWrite(nk::EncodeDate(2016, 2, 1), 1, 1.25, Currency::FromInt(500), Currency::FromInt(7));
    form_->LCalcWrite(nk::EncodeDate(2016, 1, 1), 0, 1.25, Currency::FromInt(100), Currency::FromInt(9));
    form_->LCalcWrite(nk::EncodeDate(2016, 2, 1), 0, 1.25, Currency::FromInt(100), Currency::FromInt(8));
  }
  TFileGrid g;
  FillGrid(g, {{"0001"}, {"0002"}, {"0003"}, {"x"}, {"y"}, {"z"}});
  form_->LCalcRead(&g, 5, "1A000001");
  EXPECT_EQ(g.RowCount(), 8);
  QStringList got;
  for (int r = 5; r < 8; ++r) got << g.Cells(0, r) + " " + g.Cells(1, r) + " " + g.Cells(3, r);
  EXPECT_EQ(got, QStringList({"0004 2016/01/01 100", "0005 2016/02/01 100", "B000 2016/02/01 500"}));
  EXPECT_EQ(g.Cells(7, 5), "1A000001");
}

}  // namespace
}  // namespace nktest
