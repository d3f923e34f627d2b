// An account's balance when lines of it lie before its start date (as a loan's borrowing and
// repayments can): the bank starts on 2023/12/10 with 850,000, and its November salary and rent
// (280,000 and -85,000) lie before that. Every view, the register's carried balance and today's
// status read one balance for one day, the lines before the start counted, after a rebuild of
// the viewer table as after the lines' own postings.
#include "BaseViewFixture.h"

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/FileGrid.h"
#include "data/CatalogueCodes.h"
#include "data/LineRecords.h"
#include "viewers/AccCarries.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/TrueEntries.h"
#include "viewers/ViewPop.h"
#include "viewers/ViewerEntries.h"
#include "viewers/ViewerMatrices.h"

namespace {

using nktest::ParsedDate;

constexpr int64_t kOpening = 850000, kMonth = 280000 - 85000;

class BalanceBeforeStartTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    const int bank = AccountList->IndexOfKey(QStringLiteral("1A000002"));
    QString row = AccountList->Strings(bank);
    AccountList->Put(bank, row.replace(QStringLiteral("2023/04/01"), QStringLiteral("2023/12/10")));
  }
  // The bank's balance at the end of Day as the money viewer shows it in Unit.
  Currency ViewBalance(TDispUnit Unit, const char* Day) {
    DispUnit = Unit;
    ViewDate = ParsedDate(Day);
    frame->FrameInit();
    const TDateTime day = ParsedDate(Day);
    int col = 1;
    while (col < ColSize && !(day < ColDates[std::size_t(col)])) ++col;
    return GetAccViewValue(AccountList->IndexOfKey(QStringLiteral("1A000002")), col);
  }
  // The balance carried into Day, as the register and the account reports read it.
  Currency Carried(const char* Day, const char* PeriodEnd) {
    TDateTime start = 0;
    QString label;
    form->ActualTable->Open(1);
    form->ViewerTable->Open(1);
    const Currency c = form->GetAccCarry(QStringLiteral("1A000002"), start, ParsedDate(Day), ParsedDate(PeriodEnd), label, QString());
    form->ViewerTable->Close();
    form->ActualTable->Close();
    return c;
  }
  Currency Status(const char* Day) {
    form->ActualTable->Open(1);
    form->ViewerTable->Open(1);
    const Currency c = nk::AccCarriesAt(*form, ParsedDate(Day)).value(QStringLiteral("1A000002"));
    form->ViewerTable->Close();
    form->ActualTable->Close();
    return c;
  }
  // The carry into Month worked again from the table's month entries, as a balance whose stored
  // carry lies at the range's end is read.
  Currency CarryReadTrue(const char* Month) {
    form->ActualTable->Open(1);
    form->ViewerTable->Open(1);
    const TViewSum c = nk::viewer::TrueEntries(*form).Of('A', ParsedDate(Month), QStringLiteral("1A000002"), Currency::FromRaw(INT64_MAX));
    form->ViewerTable->Close();
    form->ActualTable->Close();
    return c.Lost ? Currency::FromRaw(INT64_MAX) : c.Sum.Within(nk::viewer::gSumSaturated);
  }
  // The rows of the bank's register (rtAct) or drill-down list (rtPop) over From to To: each as
  // "date balance", a marker row as "date label balance"; the total rows left out.
  QStringList Register(TReadType Type, const char* From, const char* To) {
    TFileGrid grid;
    grid.SetFixedRows(0);
    grid.SetRowCount(1);
    form->ActualRead(nullptr, Type, &grid, TObjRec{QStringLiteral(".21A000002"), ParsedDate(From), ParsedDate(To) + 1, QStringLiteral("1A000002")}, 1);
    QStringList rows;
    const int step = Type == rtAct ? 2 : 1, total = Type == rtAct ? 6 : 5;
    for (int r = 1; r < grid.RowCount(); r += step) {
      const QString key = grid.Cells(0, r);
      if (key.isEmpty() || key.startsWith(u"TOTLINE")) continue;
      const QString cell = grid.Cells(total, r);
      const QString balance = cell.contains(u';') ? GetSemicolonField(cell, 2) : cell;
      const QString amount = QString::number(int64_t(ParseFloat(balance)));
      rows << (key.startsWith(u"SYSLINE") ? grid.Cells(1, r) + u' ' + grid.Cells(2, r) + u' ' + amount
                                          : grid.Cells(1, r) + u' ' + amount);
    }
    return rows;
  }
  void ExpectOneBalance(const char* how) {
    struct Case {
      const char* where;
      std::function<Currency()> read;
      int64_t expected;
    } cases[] = {
        // Before the start: the November lines alone.
        {"month view, 2023/11/30", [&] { return ViewBalance(duMonthly, "2023/11/30"); }, kMonth},
        {"status, into 2023/12/01", [&] { return Status("2023/12/01"); }, kMonth},
        // Between the first of the month and the start, and on the start.
        {"month view, 2023/12/09", [&] { return ViewBalance(duMonthly, "2023/12/09"); }, kMonth},
        {"month view, 2023/12/10", [&] { return ViewBalance(duMonthly, "2023/12/10"); }, kMonth + kOpening},
        {"register, into 2023/12/15", [&] { return Carried("2023/12/15", "2023/12/16"); }, kMonth + kOpening},
        {"status, into 2023/12/15", [&] { return Status("2023/12/15"); }, kMonth + kOpening},
        // The end of December in every unit that shows it, and carried into January.
        {"month view, 2023/12/31", [&] { return ViewBalance(duMonthly, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"week view, 2023/12/31", [&] { return ViewBalance(duWeekly, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"months of the year, 2023/12", [&] { return ViewBalance(duYearly, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"quarters, 2023/10-12", [&] { return ViewBalance(duQuarter, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"half years, 2023/07-12", [&] { return ViewBalance(duHalfYear, "2023/12/31"); }, 2 * kMonth + kOpening},
        {"register, into 2024/01/01", [&] { return Carried("2024/01/01", "2024/02/01"); }, 2 * kMonth + kOpening},
        {"status, into 2024/01/01", [&] { return Status("2024/01/01"); }, 2 * kMonth + kOpening},
        {"carry read true, into 2023/12/01", [&] { return CarryReadTrue("2023/12/01"); }, kMonth},
        {"carry read true, into 2024/01/01", [&] { return CarryReadTrue("2024/01/01"); }, 2 * kMonth + kOpening},
        {"register, into 2024/01/20", [&] { return Carried("2024/01/20", "2024/02/01"); }, 2 * kMonth + kOpening},
        {"month view, 2024/01/31", [&] { return ViewBalance(duMonthly, "2024/01/31"); }, 3 * kMonth + kOpening},
        {"register, into 2024/02/01", [&] { return Carried("2024/02/01", "2024/03/01"); }, 3 * kMonth + kOpening},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(), Currency::FromInt(c.expected)) << how << ": " << c.where;
  }
};

TEST_F(BalanceBeforeStartTest, EveryViewReadsOneBalanceAfterARebuild) {
  nktest::ScopedMessageResponder answers(mrOk);
  form->ViewerMake(false);
  ExpectOneBalance("rebuilt");
}

// The same lines posted one by one after the start date was set, as a store posts them.
TEST_F(BalanceBeforeStartTest, EveryViewReadsOneBalanceAfterTheLinesWerePosted) {
  nktest::ScopedMessageResponder answers(mrOk);
  TActualTable& a = *form->ActualTable;
  form->ViewerTable->CreateTable();
  form->ViewerTable->Open(1);
  for (int i = 0; i < AccountList->Count(); ++i)
    if (IsLeafAccRow(AccountList->Strings(i))) {
      form->PutViewerAccValue(emAdd, AccountList->Strings(i));
      form->PutViewerAccCarry(emAdd, AccountList->Strings(i));
    }
  a.Open(1);
  for (bool more = a.First(); more; more = a.Next()) {
    TActData line;
    form->ActualDataGet(line, true, false);
    form->ActualViewerUpdate(emAdd, line);
  }
  a.Close();
  form->ViewerTable->Close();
  ExpectOneBalance("posted");
}

// The register and the drill-down list over periods that start before, on and after the start
// date: every line on its own date, the opening balance once on the start date, and each day's
// last balance the one the day view shows.
TEST_F(BalanceBeforeStartTest, TheRegisterAndTheDrillDownListShowEveryLineOnItsDate) {
  nktest::ScopedMessageResponder answers(mrOk);
  form->ViewerMake(false);
  struct Case {
    const char* from;
    const char* to;
    QStringList register_, list;
  } cases[] = {
      {"2023/11/01", "2023/12/31",
       {"2023/11/25 280000", "2023/11/27 195000", "2023/12/10 <開始残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"},
       {"2023/11/25 280000", "2023/11/27 195000", "2023/12/10 <開始残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"}},
      {"2023/11/26", "2023/12/31",
       {"2023/11/26 <繰越残高> 280000", "2023/11/27 195000", "2023/12/10 <開始残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"},
       {"2023/11/26 <繰越残高> 280000", "2023/11/27 195000", "2023/12/10 <開始残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"}},
      // Starting on the start date: the carried lines and the opening make one opening line in
      // the register; the list shows them apart.
      {"2023/12/10", "2023/12/31",
       {"2023/12/10 <繰越残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"},
       {"2023/12/10 <繰越残高> 195000", "2023/12/10 <開始残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"}},
      {"2023/12/11", "2023/12/31",
       {"2023/12/11 <繰越残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"},
       {"2023/12/11 <繰越残高> 1045000", "2023/12/25 1325000", "2023/12/27 1240000"}},
      // Ending before the start: the lines before it carried, no opening.
      {"2023/12/01", "2023/12/09", {"2023/12/01 <繰越残高> 195000"}, {"2023/12/01 <繰越残高> 195000"}},
      {"2023/11/01", "2023/11/30", {"2023/11/25 280000", "2023/11/27 195000"}, {"2023/11/25 280000", "2023/11/27 195000"}},
  };
  for (const Case& c : cases) {
    const QString period = QStringLiteral("%1-%2").arg(QLatin1String(c.from), QLatin1String(c.to));
    const QStringList reg = Register(rtAct, c.from, c.to), list = Register(rtPop, c.from, c.to);
    EXPECT_EQ(reg.join(u" | ").toStdString(), c.register_.join(u" | ").toStdString()) << "register " << period.toStdString();
    EXPECT_EQ(list.join(u" | ").toStdString(), c.list.join(u" | ").toStdString()) << "drill-down list " << period.toStdString();
    // The last balance of each day as the day view shows it.
    for (int i = 0; i < list.size(); ++i) {
      const QStringList parts = list[i].split(u' ');
      if (i + 1 < list.size() && list[i + 1].startsWith(parts[0])) continue;
      const QByteArray day = parts[0].toLatin1();
      EXPECT_EQ(ViewBalance(duDaily, day.constData()), Currency::FromInt(parts.last().toLongLong()))
          << "day view against the list, " << period.toStdString() << ", " << day.constData();
    }
  }
}

// The quarter view's pop-up list of the bank, opened by a right click on its cell of the quarter
// in which it starts: the lines before the start on their dates, the opening once on the start
// date, each day ending on the day view's balance.
TEST_F(BalanceBeforeStartTest, TheQuarterCellsPopUpListShowsEveryLineOnItsDate) {
  nktest::ScopedMessageResponder answers(mrOk);
  form->ViewerMake(false);
  form->NotesTable->CreateTable();
  TViewPopForm pop(frame);
  TObjRec shown;
  nk::ResetBaseViewCalls();
  nk::BaseViewServices().ViewPopShow = [&](const TObjRec& rec, bool, const QRect& rect, int size) {
    shown = rec;
    pop.ViewPopShow(frame, amActual, rec, rect, size);
  };
  struct Reset {
    ~Reset() { nk::ResetBaseViewCalls(); }
  } reset;
  DispUnit = duQuarter;
  ViewDate = ParsedDate("2023/12/10");
  frame->FrameInit();
  TDrawGrid* g = frame->AccGrid;
  const int bank = GridRowOf("1A000002", false);
  ASSERT_GT(bank, 0);
  const TDateTime start = ParsedDate("2023/12/10");
  for (int col = g->LeftCol(); col < g->ColCount() && !(shown.Date1 <= start && start < shown.Date2); ++col) {
    const TRect r = g->CellRect(col, bank);
    if (pop.isVisible()) Run([&] { nktest::UserKey(pop.Grid, Qt::Key_Escape); });
    Run([&] { nktest::UserClick(g->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), Qt::RightButton); });
  }
  ASSERT_TRUE(pop.isVisible());
  ASSERT_EQ(shown.Date1, ParsedDate("2023/10/01"));
  QStringList rows;
  for (int r = 1; r < pop.Grid->RowCount(); ++r) {
    const QString key = pop.Grid->Cells(0, r);
    if (key.startsWith(u"TOTLINE")) continue;
    const QString amount = QString::number(int64_t(ParseFloat(GetSemicolonField(pop.Grid->Cells(5, r), 2))));
    rows << (key.startsWith(u"SYSLINE") ? pop.Grid->Cells(1, r) + u' ' + pop.Grid->Cells(2, r) + u' ' + amount
                                        : pop.Grid->Cells(1, r) + u' ' + amount);
  }
  Run([&] { nktest::UserKey(pop.Grid, Qt::Key_Escape); });
  EXPECT_EQ(rows.join(u" | ").toStdString(),
            "2023/11/25 280000 | 2023/11/27 195000 | 2023/12/10 <開始残高> 1045000 | 2023/12/25 1325000 | 2023/12/27 1240000");
  for (int i = 0; i < rows.size(); ++i) {
    const QStringList parts = rows[i].split(u' ');
    if (i + 1 < rows.size() && rows[i + 1].startsWith(parts[0])) continue;
    const QByteArray day = parts[0].toLatin1();
    EXPECT_EQ(ViewBalance(duDaily, day.constData()), Currency::FromInt(parts.last().toLongLong())) << day.constData();
  }
}

}  // namespace
