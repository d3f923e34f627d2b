// The account totals report: its line rules (rows, pages with an account and its own-currency
// line together, the type texts) as tables of cases, then the window over the data step's lines:
// the yen account's amounts against the journal's sums, and a real click on every amount that
// can be opened (increase, decrease, valuation, closing; the dollar account's own-currency line
// too) opening a drill-down list that adds up to it; a buy-back whose share of the increase column
// passes the amount range, its list's running total exact; positions closed in the dollar and
// the yen investment account moving their unsettled cash once, at the day's rate.
#include <map>
#include <optional>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>

#include "common/Pixels.h"
#include "common/TextFit.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "platform/AmountFit.h"
#include "platform/Cp932.h"
#include "platform/DrawGrid.h"
#include "print/ExportWriter.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/ledger/AccountTotals.h"
#include "reports/ledger/Report01.h"
#include "reports/ledger/Report01File.h"
#include <QFile>
#include "tests/reports/ledger/LedgerFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest::report01_test {
namespace {

QString L(const char* code, const char* flags = "11111") {
  return QString::fromLatin1(code) + QStringLiteral("\tname\tmembers\t00\t") + QString::fromLatin1(flags) +
         QStringLiteral("\t1\t2\t3\t4\t5");
}

TEST(AccountTotalsRules, RowsAndPages) {
  const QStringList list = {
      L("-11H900000"),  L(".21A000001"), L(".21A000002"), L("M21A000002"), L(".21A000003", "00000"),
      L("T11H900000"),  L("-12H900000"), L(".22A000007"), L("T12H900000"), L("-14H900000"),
      L(".24A100001"),  L("T14H900000"), L("N09S900000", "00000"), L("T09H920000"),
  };
  // Class lines and the calculated accounts' grand total are never rows; the net-asset block
  // follows the last class on its page.
  EXPECT_EQ(BuildAccPageList(list, true, 400), QStringList({"1", "7", "10"}));
  const auto rows = [&](int first, bool amountsOnly, int height) {
    QStringList codes;
    for (const TAccRow& r : MakeAccPageRows(list, first, amountsOnly, height)) codes << r.Code.left(2);
    return codes.join(u' ');
  };
  EXPECT_EQ(rows(10, true, 400), QStringLiteral(".2 T0"));
  EXPECT_EQ(rows(10, false, 400), QStringLiteral(".2 N0 T0"));
  EXPECT_EQ(rows(1, false, 400), QStringLiteral(".2 .2 M2 .2 T1"));
  // Two rows a page: an account is never parted from its 'M' line.
  EXPECT_EQ(BuildAccPageList(list, true, 40), QStringList({"1", "2", "5", "7", "10"}));
  EXPECT_EQ(rows(2, true, 40), QStringLiteral(".2 M2"));
}

// Every shown line is on exactly one page, whatever the page height: hidden accounts (a dollar
// account with no amount and its own-currency line among them) may fall at any page's end.
TEST(AccountTotalsRules, EveryShownLineOnOnePage) {
  const QStringList layouts[] = {
      {L("-11H900000"), L(".21A000001"), L(".21A000002", "00000"), L("M21A000002", "00000"), L(".21A000003"),
       L(".21A000004"), L("M21A000004"), L(".21A000005", "00000"), L(".21A000006"), L(".21A000007", "00000"),
       L("M21A000007", "00000"), L(".21A000008"), L("M21A000008"), L("T11H900000"), L("-12H900000"),
       L(".22A000009", "00000"), L("M22A000009", "00000"), L(".22A000010"), L("T12H900000"),
       L("N09S900000", "00000"), L("T09H920000")},
      {L("-11H900000"), L(".21A000001", "00000"), L("M21A000001", "00000"), L(".21A000002", "00000"),
       L("M21A000002", "00000"), L(".21A000003"), L("M21A000003"), L(".21A000004"), L("T11H900000")},
  };
  for (const QStringList& list : layouts) {
    for (const bool amountsOnly : {true, false}) {
      QList<int> shown;
      for (int i = 0; i < list.size(); i = AccNextLine(list, i))
        if (AccLineShown(list, i, amountsOnly)) shown << i;
      for (int height = 40; height <= 260; height += 7) {
        QList<int> placed;
        for (const QString& first : BuildAccPageList(list, amountsOnly, height))
          for (const TAccRow& r : MakeAccPageRows(list, first.toInt(), amountsOnly, height)) placed << r.Index;
        EXPECT_EQ(placed, shown) << "height " << height << " amounts only " << amountsOnly << " lines " << list.size();
      }
    }
  }
}

TEST(AccountTotalsRules, AmountColumnsAndDrillKinds) {
  const struct {
    int col;
    bool valuation;
    int slot, kind;
  } cases[] = {{2, true, 0, -1}, {3, true, 1, 0}, {4, true, 2, 1}, {5, true, 3, 2}, {6, true, 4, 3},
               {2, false, 0, -1}, {3, false, 1, 0}, {4, false, 2, 1}, {5, false, 4, 3}, {6, false, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(AccAmountSlot(c.col, c.valuation), c.slot) << c.col << " " << c.valuation;
    EXPECT_EQ(AccDrillColumnKind(c.col, c.valuation), c.kind) << c.col << " " << c.valuation;
  }
  EXPECT_EQ(AccGroupCaption(QStringLiteral("-12H900000")), QStringLiteral("負　債"));
  EXPECT_EQ(AccGroupCaption(QStringLiteral("-14H900000")), QStringLiteral("計算アカウント"));
}

class Report01Test : public LedgerReportTest {
 protected:
  void SetUp() override {
    LedgerReportTest::SetUp();
    request_.SetTitle(QStringLiteral("アカウント(口座)の合計　報告書"));
    ReportLayout.RequestTitle = request_.Title;
    request_.Order1 = request_.Order2 = request_.Order3 = 0;
    ReportCharWidth = 7;
    Book(QStringLiteral("2024/02/20"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 100000);
    Book(QStringLiteral("2024/03/01"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 300000, QStringLiteral("給与"));
    Book(QStringLiteral("2024/03/10"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -5000, QStringLiteral("八百屋"));
    Book(QStringLiteral("2024/03/12"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), 200, QStringLiteral("返品"));
    Book(QStringLiteral("2024/03/20"), QStringLiteral("2A000007"), QStringLiteral("7A000001"), -3300, QStringLiteral("外食"));
    Book(QStringLiteral("2024/03/21"), QStringLiteral("1A000002"), QStringLiteral("7A000001"), -20, QStringLiteral("ドル払い"));
    Rebuild();
    RequestKeys();
    ReportLayout.LayoutID = QStringLiteral("REPORT01");
    SetLayoutDefaults();
    LoadLayout(true);
    ScopedMessageResponder ok;
    ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
    host = new QDialog;
    scope = std::make_unique<ViewPopScope>(host, request_, work_);
  }
  void TearDown() override {
    scope.reset();
    delete host;
    LedgerReportTest::TearDown();
  }
  // The request's key list: every account with the codes under it, as the menu writes it.
  void RequestKeys() {
    work_.KeyList.clear();
    const int n = AccountList->Count();
    for (int i = 0; i < n; ++i) {
      const QString row = (*AccountList)[i];
      const QString code = row.mid(2, 8);
      if (row.at(1) == u'0' || code.at(1) == u'N') continue;
      QStringList members{code};
      for (int j = i + 1; j < n && (*AccountList)[j].at(1) > row.at(1); ++j) members << (*AccountList)[j].mid(2, 8);
      work_.KeyList << code + u'\t' + GetTabField(row, 2) + u'\t' + members.join(u';');
    }
  }
  void OnWindow(const std::vector<std::function<void(TReport01Form*)>>& steps) {
    std::vector<std::function<void(QWidget*)>> wrapped;
    for (const auto& s : steps) wrapped.push_back([s](QWidget* w) { s(static_cast<TReport01Form*>(w)); });
    ASSERT_TRUE(RunOnModal([this] { ShowReport<TReport01Form>(request_, work_, nullptr); }, wrapped));
  }
  static Currency ListedSum() {
    nk::WideSum s;
    TFileGrid* g = nk::repo::ViewPopForm->Grid;
    for (int r = 1; r < g->RowCount(); ++r)
      if (!g->Cells(0, r).startsWith(u"TOTLINE"))
        s += Currency::FromDouble(double(ParseFloat(GetSemicolonField(g->Cells(5, r), 1))));
    return s.Within();
  }
  // The sum of the booked lines of an account whose category begins with Prefix in the period.
  Currency Booked(const QString& acc, QChar prefix) const {
    nk::WideSum s;
    for (const auto& b : booked)
      if (b.acc == acc && b.cat.startsWith(prefix) && b.date >= request_.Date1 && b.date <= request_.Date2)
        s += Currency::FromInt(b.amount);
    return s.Within();
  }
  QDialog* host = nullptr;
  std::unique_ptr<ViewPopScope> scope;
};

TEST_F(Report01Test, AmountsEqualTheJournalAndEveryClickOpensAListThatAddsUpToIt) {
  int clicked = 0, ownClicked = 0;
  std::vector<std::function<void(TReport01Form*)>> steps;
  steps.push_back([&](TReport01Form* f) {
    ASSERT_GE(f->PageCount, 2);
    EXPECT_EQ(f->TypeLabel->text(), QStringLiteral("資　産"));
    for (const TAccRow& r : f->ValueList) {
      if (r.Code.mid(2, 8) != u"1A000001" || r.Code.startsWith(u'M')) continue;
      EXPECT_EQ(r.Value[1], Booked(QStringLiteral("1A000001"), u'6'));
      EXPECT_EQ(r.Value[2], -Booked(QStringLiteral("1A000001"), u'7'));
      EXPECT_EQ(r.Value[4] - r.Value[0], r.Value[1] - r.Value[2] + r.Value[3]);
    }
  });
  for (int page = 0; page < 3; ++page) {
    steps.push_back([page](TReport01Form* f) {
      if (page >= f->PageCount) return;
      f->PageIndex = page;
      f->ReportDisp();
      f->grab().save(QStringLiteral("/tmp/nk_report01_page%1.png").arg(page + 1));
    });
    for (int row = 0; row < 14; ++row)
      for (int col = 3; col <= 6; ++col) {
        steps.push_back([&, page, row, col](TReport01Form* f) {
          if (page >= f->PageCount || f->PageIndex != page || !f->CanOpen(col, row)) return;
          const TAccRow& r = f->ValueList[std::size_t(row)];
          const TRect cell = f->DetailGrid->CellRect(col, row);
          const TRect name = f->DetailGrid->CellRect(0, row);
          const QPoint at(cell.Right - 8, r.Code.startsWith(u'M') ? cell.Top + 6 : (cell.Top + cell.Bottom) / 2);
          UserMove(f->DetailGrid->viewport(), QPoint(name.Left + 30, (name.Top + name.Bottom) / 2));
          UserMove(f->DetailGrid->viewport(), at);
          EXPECT_EQ(f->GridCol, col);
          EXPECT_EQ(f->GridRow, row);
          UserClick(f->DetailGrid->viewport(), at);
          const Currency cellValue = r.Value[std::size_t(AccAmountSlot(col, true))];
          if (!nk::repo::ViewPopForm->isVisible()) {
            // A list is shown only when it has lines; an amount with lines is never zero-listed.
            EXPECT_TRUE(cellValue.IsZero()) << r.Code.toStdString() << " col " << col;
            return;
          }
          EXPECT_EQ(DrillColumnKind, AccDrillColumnKind(col, true));
          EXPECT_EQ(DrillIsMLine, r.Code.startsWith(u'M'));
          // A liability's balance is shown as what is owed (the list shows its balance negated too).
          const bool owed = r.Code.at(2) == u'2' && col == 6;
          EXPECT_EQ(owed ? -ListedSum() : ListedSum(), cellValue) << r.Code.toStdString() << " col " << col;
          if (r.Code.startsWith(u'M')) {
            ++ownClicked;
            EXPECT_TRUE(nk::repo::ViewPopForm->Grid->Cells(4, 0).contains(u'$'));
          }
          if (r.Code.mid(2, 8) == u"1A000001" && col == 6)
            nk::repo::ViewPopForm->grab().save(QStringLiteral("/tmp/nk_report01_drill.png"));
          ++clicked;
        });
        steps.push_back([](TReport01Form*) {
          if (nk::repo::ViewPopForm->isVisible()) UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
        });
      }
  }
  OnWindow(steps);
  EXPECT_GE(clicked, 6);
  EXPECT_GE(ownClicked, 1);
}

// A margin sell of 400 billion shares of the yen brand in 証券２, bought back in March with a
// profit: the buy-back line puts the position's value (at 1,800 a share, 720 trillion) and the
// settled cash (320 trillion) on the increase side of 証券２, whose position and unsettled cash are
// members: more than an amount holds, together. A later negative income of 400 trillion on its
// deposit brings the column back inside the range. The increase cell's list, opened by a click,
// shows the buy-back's share past the range and runs its total exactly: it ends on the cell's
// true figure, never on one worked from a share stopped at the range's end.
TEST_F(Report01Test, ABuyBackPastTheRangeOnOneSideListsItsTrueRunningTotal) {
  ::TDataForm* const report = ::DataForm;
  ::DataForm = form_.get();
  WriteSteps({{"2024/02/05", ttCreSell, "10001", 400'000'000'000.0, 2000, 800'000'000'000'000, 0, 0, true, 301},
              {"2024/03/15", ttBuyBack, "10001", 400'000'000'000.0, 1000, 400'000'000'000'000, 0, 1, true, 302}});
  ::DataForm = report;
  Book(QStringLiteral("2024/03/25"), kDeposit2, QStringLiteral("6A000001"), -400'000'000'000'000, QStringLiteral("戻し"));
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  RequestKeys();
  {
    ScopedMessageResponder ok;
    ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
  }
  // The fixture's sale of 38,000 in March, the buy-back's 1,040 trillion, less 400 trillion.
  const QString trueIncrease = QStringLiteral("640000000038000");
  Currency cellValue;
  QStringList shares, running, drawnShares, drawnRunning;
  bool opened = false;
  std::vector<std::function<void(TReport01Form*)>> steps;
  for (int page = 0; page < 3; ++page)
    steps.push_back([&](TReport01Form* f) {
      if (opened) return;
      for (int row = 0; row < int(f->ValueList.size()); ++row) {
        const TAccRow& r = f->ValueList[std::size_t(row)];
        if (r.Code.mid(2, 8) != u"1A000010" || r.Code.startsWith(u'M') || !f->CanOpen(3, row)) continue;
        const TRect cell = f->DetailGrid->CellRect(3, row);
        const QPoint at(cell.Right - 8, (cell.Top + cell.Bottom) / 2);
        UserMove(f->DetailGrid->viewport(), at);
        UserClick(f->DetailGrid->viewport(), at);
        cellValue = r.Value[std::size_t(AccAmountSlot(3, true))];
        opened = nk::repo::ViewPopForm->isVisible();
        if (!opened) return;
        EXPECT_EQ(DrillColumnKind, 0);
        TFileGrid* g = nk::repo::ViewPopForm->Grid;
        for (int i = 1; i < g->RowCount(); ++i) {
          if (g->Cells(0, i).startsWith(u"TOTLINE")) continue;
          shares << GetSemicolonField(g->Cells(5, i), 1);
          running << GetSemicolonField(g->Cells(5, i), 2);
          drawnShares << nk::repo::ViewPopForm->CellText(4, i);
          drawnRunning << nk::repo::ViewPopForm->CellText(5, i);
        }
        const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
        if (!dir.isEmpty()) nk::repo::ViewPopForm->grab().save(dir + QStringLiteral("/report01_drill_past_range.png"));
        UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
        return;
      }
      UserKey(f, Qt::Key_PageDown);
    });
  OnWindow(steps);
  ASSERT_TRUE(opened);
  EXPECT_EQ(nk::CurrencyText(cellValue), trueIncrease);
  // The sale, the buy-back (its share past the range kept whole, drawn as the marks), the
  // negative income.
  EXPECT_EQ(shares, QStringList({"38000", "1040000000000000", "-400000000000000"}));
  ASSERT_EQ(drawnShares.size(), 3);
  EXPECT_EQ(drawnShares[1], nk::AmountOverflowText());
  ASSERT_EQ(running.size(), 3);
  EXPECT_EQ(running[1], QStringLiteral("922337203685477.5807"));
  EXPECT_EQ(running[2], trueIncrease);
  // The running total past the range is drawn as the marks, the true one after it as its figure.
  ASSERT_EQ(drawnRunning.size(), 3);
  EXPECT_EQ(drawnRunning[1], nk::AmountOverflowText());
  EXPECT_EQ(drawnRunning[2], QStringLiteral("640,000,000,038,000"));
}

// A dollar balance past the amount range, at a rate below one (2 × 900 trillion dollars before
// the period at 0.5 yen, 0.6 from March 20): the account totals value the whole balance, not its
// figure stopped at the range's end (which read 461,168,601,842,739 yen as the opening and
// 92,233,720,368,548 as the valuation). Fields of the work lines: 6 opening, 9 valuation.
TEST_F(Report01Test, AForeignBalancePastTheRangeIsValuedWhole) {
  form_->PutMRate("US", "2015/01/01", 0.5);
  form_->PutMRate("US", "2024/03/20", 0.6);
  Book(QStringLiteral("2024/02/10"), QStringLiteral("1A000002"), QStringLiteral("6A000001"), 900'000'000'000'000);
  Book(QStringLiteral("2024/02/11"), QStringLiteral("1A000002"), QStringLiteral("6A000001"), 900'000'000'000'000);
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  RequestKeys();
  {
    ScopedMessageResponder ok;
    ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
  }
  const auto field = [&](const QString& code, int n) {
    for (const QString& l : work_.KeyList)
      if (GetTabField(l, 1) == code) return GetTabField(l, n);
    return QStringLiteral("no line ") + code;
  };
  // (1,800 trillion + 50.25 dollars) at 0.5; its change to 0.6 on March 20.
  EXPECT_EQ(field(QStringLiteral(".31A000002"), 6), QStringLiteral("900000000000025"));
  EXPECT_EQ(field(QStringLiteral(".31A000002"), 9), QStringLiteral("180000000000005"));
  // With the other assets' openings (101,000 + 54,000 - 54,000) and less the loan's 30 million.
  EXPECT_EQ(field(QStringLiteral("T11H900000"), 6), QStringLiteral("900000000101025"));
  EXPECT_EQ(field(QStringLiteral("T09H920000"), 10), QStringLiteral("899999970101025"));
  // The valuation cell's list, opened by a click, shows the same change.
  QStringList listed;
  ASSERT_TRUE(RunOnModal([this] { ShowReport<TReport01Form>(request_, work_, nullptr); },
                         {[&](QWidget* w) {
                           auto* f = static_cast<TReport01Form*>(w);
                           for (int row = 0; row < int(f->ValueList.size()); ++row) {
                             const TAccRow& r = f->ValueList[std::size_t(row)];
                             if (r.Code != u".31A000002" || !f->CanOpen(5, row)) continue;
                             const TRect cell = f->DetailGrid->CellRect(5, row);
                             const QPoint at(cell.Right - 8, (cell.Top + cell.Bottom) / 2);
                             UserMove(f->DetailGrid->viewport(), at);
                             UserClick(f->DetailGrid->viewport(), at);
                             if (!nk::repo::ViewPopForm->isVisible()) return;
                             TFileGrid* g = nk::repo::ViewPopForm->Grid;
                             for (int i = 1; i < g->RowCount(); ++i) listed << g->Cells(0, i) + u'|' + g->Cells(5, i);
                             UserKey(g, Qt::Key_Escape);
                             break;
                           }
                           UserKey(f, Qt::Key_Escape);
                         }}));
  EXPECT_EQ(listed, QStringList({"SYSLINE3|180000000000005;180000000000005"}));
}

// A holding whose value is past the amount range: 2 trillion shares of the yen brand bought at
// 1 yen in 証券２ on March 20 (its price that day), priced 1,000 yen from March 25 (2,000
// trillion), beside card debts of 1,800 trillion. The holding is valued whole, so the closing net
// assets, back inside the range, are their true figure in the work table and in the window (on
// main the holding's value stopped at the range's end first and the net assets read a figure
// worked from it). The figures are compared with the same report of the price changes alone.
TEST_F(Report01Test, AHoldingValuedPastTheRangeCountsWholeInTheNetAssets) {
  constexpr int64_t T = 1000000000000LL;
  form_->PutBRate("10001", "2024/03/20", 1);
  form_->PutBRate("10001", "2024/03/25", 1000);
  const auto netAssets = [&](Currency& shown) {
    RequestKeys();
    {
      ScopedMessageResponder ok;
      EXPECT_TRUE(MakeReportTable(*module_, request_, work_));
    }
    QString closing;
    for (const QString& l : work_.KeyList) {
      if (GetTabField(l, 1) == u"T09H930000") closing = GetTabField(l, 10);
    }
    bool found = false;
    std::vector<std::function<void(TReport01Form*)>> steps;
    for (int page = 0; page < 4; ++page)
      steps.push_back([&](TReport01Form* f) {
        if (found) return;
        for (const TAccRow& r : f->ValueList)
          if (r.Code == u"T09H930000") {
            shown = r.Value[4];
            found = true;
          }
        if (!found) UserKey(f, Qt::Key_PageDown);
      });
    steps.push_back([](TReport01Form* f) { UserKey(f, Qt::Key_Escape); });
    ScopedMessageResponder ok;
    OnWindow(steps);
    EXPECT_TRUE(found);
    return closing;
  };
  Currency before, after;
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  const QString ordinary = netAssets(before);
  ASSERT_FALSE(ordinary.isEmpty());
  ::TDataForm* const report = ::DataForm;
  ::DataForm = form_.get();
  WriteSteps({{"2024/03/20", ttBuy, "10001", 2'000'000'000'000.0, 1, 2 * T, 0, 0, true, 301}});
  ::DataForm = report;
  Book(QStringLiteral("2024/03/26"), QStringLiteral("2A000007"), QStringLiteral("7A000001"), -900 * T, QStringLiteral("大物"));
  Book(QStringLiteral("2024/03/27"), QStringLiteral("2A000007"), QStringLiteral("7A000001"), -900 * T, QStringLiteral("大物"));
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  // The shares at 1,000 yen, less the 2 trillion paid for them and the debts.
  const Currency expected = (before + Currency::FromInt(2000 * T - 2 * T - 1800 * T)).Within();
  EXPECT_EQ(netAssets(after), nk::CurrencyText(expected));
  EXPECT_EQ(after, expected);
}

// The work file's text.
QString WorkFileText() {
  QFile f(ReportWorkFile());
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xFF\xFE"))
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  return nk::FromAnsi(bytes.constData(), bytes.size());
}
QString TextLineOf(const QString& text, const QString& start) {
  for (const QString& l : text.split(QStringLiteral("\r\n")))
    if (l.contains(start)) return l;
  return {};
}

TEST_F(Report01Test, EdgesOnScreen) {
  OnWindow({[&](TReport01Form* f) {
              ASSERT_TRUE(f->ValuationShown());
              EXPECT_EQ(f->DetailGrid->ColCount(), 7);
              // A negative asset balance is red: an investment deposit's closing balance.
              int row = -1;
              for (std::size_t r = 0; r < f->ValueList.size(); ++r)
                if (f->ValueList[r].Code.startsWith(u'.') && f->ValueList[r].Value[4].raw < 0) row = int(r);
              ASSERT_GE(row, 0);
              ASSERT_LT(f->ValueList[std::size_t(row)].Value[4].raw, 0);
              const TRect cell = f->DetailGrid->CellRect(6, row);
              const QImage image = f->DetailGrid->viewport()->grab().toImage();
              EXPECT_GT(InkCount(image, QRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top), IsRed), 10);
              // The dollar cash account's own-currency line shows no "(0)" valuation.
              for (const TAccRow& r : f->ValueList)
                if (r.Code.startsWith(u'M') && r.Code.mid(2, 8) == u"1A000002") EXPECT_FALSE(ShowOwnValuation(r.Code, r.Value[3]));
              f->LastPage();
            },
            [&](TReport01Form* f) {
              // A liability page titles its increase and decrease columns as repayment and borrowing.
              f->PageIndex = 1;
              f->ReportDisp();
              ASSERT_EQ(f->PageKeyType, u'2');
              EXPECT_EQ(f->GetTitleText(4), QStringLiteral("返済額"));
              EXPECT_EQ(f->GetTitleText(5), QStringLiteral("借入額"));
              f->grab().save(QStringLiteral("/tmp/nk_report01_liabilities.png"));
            }});
}

// The dollar account's own-currency line shows its mark as "($)": the vertical stroke of the "$"
// runs through the "S" (ink in the middle column of the glyph, between its curves), so it does
// not read as "(S)".
TEST_F(Report01Test, TheDollarMarkReadsAsADollarOnScreen) {
  int marks = 0;
  OnWindow({[&](TReport01Form* f) {
    const QImage image = f->DetailGrid->viewport()->grab().toImage();
    for (std::size_t r = 0; r < f->ValueList.size(); ++r) {
      if (!f->ValueList[r].Code.startsWith(u'M')) continue;
      ++marks;
      const TRect cell = f->DetailGrid->CellRect(1, int(r));
      const QRect area(cell.Left, cell.Top, cell.Right - cell.Left, 12);
      if (marks == 1 && !qEnvironmentVariableIsEmpty("NK_SCREENSHOT_DIR"))
        image.copy(area).scaled(area.width() * 8, area.height() * 8)
            .save(qEnvironmentVariable("NK_SCREENSHOT_DIR") + QStringLiteral("/report01_dollar.png"));
      // The glyph's columns: the middle one of the ink between the parentheses.
      const auto inked = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 200; };
      std::vector<int> columns;
      for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
          if (inked(x, y)) {
            columns.push_back(x);
            break;
          }
      ASSERT_GE(columns.size(), 5u);
      // Leave out the parentheses: the first and the last inked runs.
      int first = columns.front(), last = columns.back();
      while (!columns.empty() && columns.front() <= first + 1) columns.erase(columns.begin());
      while (!columns.empty() && columns.back() >= last - 1) columns.pop_back();
      ASSERT_FALSE(columns.empty());
      const int middle = (columns.front() + columns.back()) / 2;
      int ink = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) ink += inked(middle, y);
      // An "S" crosses its middle column three times (one or two pixels each); "$" inks it down
      // its height.
      EXPECT_GE(ink, 8) << "row " << r;
    }
  }});
  EXPECT_GE(marks, 1);
}

TEST_F(Report01Test, FilesWithAndWithoutTheValuationColumn) {
  ReportFileType = rfText;
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, true);
  QString txt = WorkFileText();
  EXPECT_EQ(TextLineOf(txt, QStringLiteral("普通預金\t")).split(u'\t').size(), 7);
  const QString own = TextLineOf(txt, QStringLiteral("\t($)"));
  ASSERT_FALSE(own.isEmpty()) << txt.toStdString();
  EXPECT_EQ(own.split(u'\t').value(5), QString());  // the cash account's valuation stays empty
  EXPECT_FALSE(txt.contains(QStringLiteral("計算アカウントの合計")));
  EXPECT_TRUE(txt.contains(QStringLiteral("\t返済額\t借入額\t")));

  // REPORT01B: one amount fewer in every format.
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, false);
  txt = WorkFileText();
  EXPECT_EQ(TextLineOf(txt, QStringLiteral("普通預金\t")).split(u'\t').size(), 6);
  ReportFileType = rfSylk;
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, false);
  const QString sylk = WorkFileText();
  EXPECT_FALSE(sylk.contains(QStringLiteral(";X9"))) << "no ninth column";
  ReportFileType = rfHtml;
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, true);
  const QString html = WorkFileText();
  EXPECT_TRUE(html.contains(QStringLiteral("m7_t1")));  // the calculated accounts' ruled empty row
  ReportFileType = rfCsv;
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, true);
  EXPECT_TRUE(WorkFileText().contains(QStringLiteral("普通預金")));
}

// An own-currency line: its amounts are bracketed in the text columns only; HTML writes them as
// plain numbers, as SYLK does.
TEST_F(Report01Test, OwnCurrencyAmountsAreBracketedOnlyInTheTextFormats) {
  ReportFileType = rfText;
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, true);
  const QStringList own = TextLineOf(WorkFileText(), QStringLiteral("\t($)")).split(u'\t');
  ASSERT_GE(own.size(), 3);
  EXPECT_TRUE(own.value(2).startsWith(u'(') && own.value(2).endsWith(u')')) << own.join(u'|').toStdString();
  ReportFileType = rfHtml;
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, true);
  const QString html = WorkFileText();
  const qsizetype at = html.indexOf(QStringLiteral("($)"));
  ASSERT_GE(at, 0) << html.toStdString();
  const qsizetype end = html.indexOf(QStringLiteral("</TR>"), at, Qt::CaseInsensitive);
  const QString row = html.mid(at + 3, end - at - 3);
  EXPECT_FALSE(row.contains(QRegularExpression(QStringLiteral(">\\s*\\([-0-9]")))) << row.toStdString();
  EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral(">\\s*-?[0-9]")))) << row.toStdString();
}

// Accounts grouped by type: the type folders ("<現金口座>", "<預金口座>", ...) are no accounts and
// have no type of their own: their type column stays empty, on the screen and in the file, where
// an empty pair of brackets stood.
TEST_F(Report01Test, ByTypeTheFoldersShowNoEmptyBrackets) {
  request_.Order1 = 1;
  RequestKeys();
  RegroupAccountsByType(work_.KeyList);
  {
    ScopedMessageResponder ok;
    ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
  }
  int folders = 0;
  for (const QString& line : work_.KeyList) {
    const QString code = GetTabField(line, 1);
    if (code.mid(3, 1) != u"F") continue;
    ++folders;
    EXPECT_EQ(AccTypeText(code, true), QString()) << line.toStdString();
  }
  EXPECT_GE(folders, 2);
  ReportFileType = rfText;
  WriteReport01WorkFile(request_, work_, QStringLiteral("アカウントの合計"), true, true);
  const QString txt = WorkFileText();
  EXPECT_TRUE(txt.contains(QStringLiteral("口座>"))) << txt.toStdString();
  EXPECT_FALSE(txt.contains(QStringLiteral("[]"))) << txt.toStdString();
  OnWindow({[&](TReport01Form* f) {
    f->grab().save(QStringLiteral("/tmp/nk_report01_bytype.png"));
    EXPECT_EQ(nktest::TextFitFaults(f).join(u'\n').toStdString(), "");
    for (std::size_t r = 0; r < f->ValueList.size(); ++r) {
      if (f->ValueList[r].Code.mid(3, 1) != u"F") continue;
      const TRect cell = f->DetailGrid->CellRect(1, int(r));
      const QImage image = f->DetailGrid->viewport()->grab().toImage();
      EXPECT_EQ(InkCount(image, QRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top)), 0)
          << f->ValueList[r].AName.toStdString();
    }
  }});
}

// Margin positions closed in the dollar investment account 証券 and in the yen one 証券２: sold
// short on 2024/02/05 and bought back on 2024/03/15; bought on 2024/04/02 and sold back on
// 2024/04/20; a dollar is 150 yen, 140 from 2024/03/10, 160 from 2024/04/10. Each closing moves
// its unsettled cash once, at the day's rate: the row of 未決済金 and the account's own row add up
// from opening to closing, and the list behind the moved cell, opened by a click, adds up to it.
// (The buy-back's cash was converted into yen a second time: a decrease of 3,920,000 for 28,000.)
TEST_F(Report01Test, AClosedPositionMovesItsUnsettledCashOnceAtTheDaysRate) {
  form_->PutMRate("US", "2024/03/10", 140);
  form_->PutMRate("US", "2024/04/10", 160);
  ::TDataForm* const report = ::DataForm;
  ::DataForm = form_.get();
  WriteSteps({{"2024/02/05", ttCreSell, "10001", 10, 2000, 200, 0, 0, false, 401},
              {"2024/03/15", ttBuyBack, "10001", 10, 1500, 150, 0, 1, false, 402},
              {"2024/02/05", ttCreSell, "10001", 10, 2000, 20000, 0, 0, true, 403},
              {"2024/03/15", ttBuyBack, "10001", 10, 1500, 15000, 0, 3, true, 404},
              {"2024/04/02", ttCreBuy, "10001", 10, 2000, 200, 0, 0, false, 405},
              {"2024/04/20", ttSellBack, "10001", 10, 2500, 250, 0, 5, false, 406},
              {"2024/04/02", ttCreBuy, "10001", 10, 2000, 20000, 0, 0, true, 407},
              {"2024/04/20", ttSellBack, "10001", 10, 2500, 25000, 0, 7, true, 408}});
  ::DataForm = report;
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  struct Case {
    const char* what;
    const char* date1;
    const char* date2;
    const char* account;  // the investment account's own row
    const char* cash;     // its unsettled cash
    int64_t increase, decrease;
    int column;  // the moved cell clicked: 3 increase, 4 decrease
  } cases[] = {
      // $200 of cash settled by the buy-back at 140 yen.
      {"dollar buy-back", "2024/03/01", "2024/03/31", "-21A000003", ".31S400003", 0, 28000, 4},
      {"yen buy-back", "2024/03/01", "2024/03/31", "-21A000010", ".31S400010", 0, 20000, 4},
      // $200 owed by the buy at 140 yen, paid out by the sell-back at 160.
      {"dollar sell-back", "2024/04/01", "2024/04/30", "-21A000003", ".31S400003", 32000, 28000, 3},
      {"yen sell-back", "2024/04/01", "2024/04/30", "-21A000010", ".31S400010", 20000, 20000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    request_.Date1 = QLatin1String(c.date1);
    request_.Date2 = QLatin1String(c.date2);
    RequestKeys();
    {
      ScopedMessageResponder ok;
      ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
    }
    // A drill-down list for this report, as the menu makes one for each.
    scope.reset();
    scope = std::make_unique<ViewPopScope>(host, request_, work_);
    std::map<QString, TAccRow> rows;
    Currency listed;
    bool opened = false;
    std::vector<std::function<void(TReport01Form*)>> steps;
    for (int page = 0; page < 3; ++page)
      steps.push_back([&](TReport01Form* f) {
        for (int row = 0; row < int(f->ValueList.size()); ++row) {
          const TAccRow& r = f->ValueList[std::size_t(row)];
          if (r.Code != QLatin1String(c.account) && r.Code != QLatin1String(c.cash)) continue;
          rows[r.Code] = r;
          if (r.Code != QLatin1String(c.cash) || opened || !f->CanOpen(c.column, row)) continue;
          const TRect cell = f->DetailGrid->CellRect(c.column, row);
          const QPoint at(cell.Right - 8, (cell.Top + cell.Bottom) / 2);
          UserMove(f->DetailGrid->viewport(), at);
          UserClick(f->DetailGrid->viewport(), at);
          opened = nk::repo::ViewPopForm->isVisible();
          if (!opened) continue;
          listed = ListedSum();
          UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
        }
        UserKey(f, Qt::Key_PageDown);
      });
    OnWindow(steps);
    ASSERT_EQ(rows.count(QLatin1String(c.cash)), 1u);
    ASSERT_EQ(rows.count(QLatin1String(c.account)), 1u);
    const TAccRow& cash = rows[QLatin1String(c.cash)];
    EXPECT_EQ(nk::CurrencyText(cash.Value[1]), QString::number(c.increase));
    EXPECT_EQ(nk::CurrencyText(cash.Value[2]), QString::number(c.decrease));
    // Opening + increase - decrease + valuation = closing, the balance the register holds.
    for (const auto& [code, r] : rows)
      EXPECT_EQ(nk::CurrencyText((r.Value[0] + r.Value[1] - r.Value[2] + r.Value[3]).Within()), nk::CurrencyText(r.Value[4]))
          << code.toStdString();
    ASSERT_TRUE(opened);
    EXPECT_EQ(nk::CurrencyText(listed), QString::number(c.column == 3 ? c.increase : c.decrease));
  }
}

// A calculated account holding the yen investment account's deposit and unsettled cash but not
// its position: the buy-back's profit, paid into the deposit, was counted there and again in the
// cash the closing moved (increase 5,000, decrease 20,000 for a line of -15,000), so the row did
// not add up from opening to closing; the lists behind its increase and decrease cells, opened by
// a click, add up to them.
TEST_F(Report01Test, ACalculatedAccountOfDepositAndCashAddsUpThroughAClosing) {
  ::TDataForm* const report = ::DataForm;
  ::DataForm = form_.get();
  WriteSteps({{"2024/02/05", ttCreSell, "10001", 10, 2000, 20000, 0, 0, true, 403},
              {"2024/03/15", ttBuyBack, "10001", 10, 1500, 15000, 0, 1, true, 404},
              {"2024/03/20", ttCreBuy, "10001", 10, 2000, 20000, 0, 0, true, 405},
              {"2024/03/28", ttSellBack, "10001", 10, 2200, 22000, 0, 3, true, 406}});
  ::DataForm = report;
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  RequestKeys();
  for (QString& key : work_.KeyList)
    if (key.startsWith(u"4A100001")) key = QStringLiteral("4A100001\t純資産\t1A400010;1S400010");
  {
    ScopedMessageResponder ok;
    ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
  }
  scope.reset();
  scope = std::make_unique<ViewPopScope>(host, request_, work_);
  std::optional<TAccRow> net;
  std::map<int, Currency> listed;
  std::vector<std::function<void(TReport01Form*)>> steps;
  for (int page = 0; page < 3; ++page)
    steps.push_back([&](TReport01Form* f) {
      for (int row = 0; row < int(f->ValueList.size()); ++row) {
        const TAccRow& r = f->ValueList[std::size_t(row)];
        if (r.Code != u".24A100001") continue;
        net = r;
        for (const int col : {3, 4}) {
          if (!f->CanOpen(col, row)) continue;
          const TRect cell = f->DetailGrid->CellRect(col, row);
          const QPoint at(cell.Right - 8, (cell.Top + cell.Bottom) / 2);
          UserMove(f->DetailGrid->viewport(), at);
          UserClick(f->DetailGrid->viewport(), at);
          if (!nk::repo::ViewPopForm->isVisible()) continue;
          listed[col] = ListedSum();
          UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
        }
      }
      UserKey(f, Qt::Key_PageDown);
    });
  OnWindow(steps);
  ASSERT_TRUE(net.has_value());
  const TAccRow& r = *net;
  EXPECT_EQ(nk::CurrencyText((r.Value[0] + r.Value[1] - r.Value[2] + r.Value[3]).Within()), nk::CurrencyText(r.Value[4]))
      << nk::CurrencyText(r.Value[0]).toStdString() << " + " << nk::CurrencyText(r.Value[1]).toStdString() << " - "
      << nk::CurrencyText(r.Value[2]).toStdString();
  for (const auto& [col, sum] : listed)
    EXPECT_EQ(nk::CurrencyText(sum), nk::CurrencyText(r.Value[std::size_t(col - 2)])) << "column " << col;
  EXPECT_EQ(listed.size(), 2u);
}

}  // namespace
}  // namespace nktest::report01_test
