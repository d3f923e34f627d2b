// The budget against actual and the period comparison reports: their difference and percentage
// rules as tables of cases, then each window over the data step of a request built by the report
// menu's rules, its amounts against the journal's and the budget's own sums, a real click on every
// amount opening a list that adds up to it, the titles by page kind and the two-line period
// titles (also while the columns are adjusted), and their files.
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "platform/Cp932.h"
#include "platform/DrawGrid.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/ledger/CategoryCompare.h"
#include "reports/ledger/Report07.h"
#include "reports/ledger/Report07File.h"
#include "reports/ledger/Report09.h"
#include "reports/ledger/Report09File.h"
#include "controls/ProgBar.h"
#include "reports/frame/ReportPrint.h"
#include "shell/PrnMenuRules.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/reports/ledger/GroupLabelSteps.h"
#include "tests/reports/ledger/LedgerFixture.h"
#include "tests/reports/ledger/OfficeCsv.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// --- Rules ------------------------------------------------------------------------------------

TEST(CompareRules, BudgetDifferenceAndPercentage) {
  // With no decimals amounts read as "-2,000", while percentages keep their two places. The
  // setting is global, so the test sets it itself.
  BaseMTypeDecimals = 0;
  const struct {
    char page;
    const char* code;
    int64_t budget, actual;
    const char* diff;
    TColor diffColor;
    const char* percent;
    TColor percentColor;
  } cases[] = {
      {'7', ".27A000001", -10000, -8000, "-2,000", clRed, "20.00", clBlack},    // under budget: a saving
      {'7', ".27A000001", -10000, -12000, "2,000", clBlack, "-20.00", clRed},   // over budget
      {'6', ".26A000001", 10000, 12000, "2,000", clBlack, "120.00", clBlack},   // income above budget
      {'6', ".26A000001", 0, 12000, "12,000", clBlack, "---", clBlack},         // no budget
      {'6', ".26A000001", 10000, 0, "-10,000", clRed, "0.00", clBlack},
      {'9', ".29A700003", -1000, -1500, "500", clBlack, "150.00", clBlack},    // calculated, expense kind
      {'9', ".29A600001", 1000, -500, "-1,500", clRed, "-50.00", clRed},       // calculated, income kind
  };
  for (const auto& c : cases) {
    const QString code = QString::fromLatin1(c.code);
    // The difference is actual less budget, with the sign turned on expense lines: -8000 less
    // -10000 is 2000 and shows as -2,000. On the calculated page '9' the line's code decides:
    // .29A700003 turns -500 into 500, while .29A600001 keeps -1,500.
    const TCatAmount d = DifferenceCell(
        CompareDifference(QChar(c.page), code, Currency::FromInt(c.budget), Currency::FromInt(c.actual)));
    EXPECT_EQ(d.Text, QString::fromUtf8(c.diff)) << c.code << " " << c.budget << " " << c.actual;
    EXPECT_EQ(d.Color, c.diffColor) << c.code << " " << c.budget << " " << c.actual;
    // Page '7' shows the share saved: 8000 spent of 10000 gives 20.00, and 12000 gives -20.00. The
    // other pages show actual over budget, so 12000 over 10000 gives 120.00. The code isn't
    // passed, so a calculated expense line shows 150.00 and not a saving.
    const TCatAmount p = BudgetPercentCell(QChar(c.page), Currency::FromInt(c.budget), Currency::FromInt(c.actual));
    EXPECT_EQ(p.Text, QString::fromUtf8(c.percent)) << c.code << " " << c.budget << " " << c.actual;
    // A negative percentage is red, while 0.00 and the "---" of a zero budget stay black.
    EXPECT_EQ(p.Color, c.percentColor) << c.code << " " << c.budget << " " << c.actual;
  }
}

TEST(CompareRules, PeriodDifferenceAndPercentage) {
  BaseMTypeDecimals = 0;
  // The first period takes the place of the budget, and the difference comes from the same
  // CompareDifference as in the budget test.
  const struct {
    char page;
    const char* code;
    int64_t first, second;
    const char* diff;
    TColor diffColor;
    const char* percent;
  } cases[] = {
      {'7', ".27A000001", -10000, -12000, "2,000", clBlack, "120.00"},
      {'6', ".26A000001", 10000, 12000, "2,000", clBlack, "120.00"},
      {'6', ".26A000001", 0, 3000, "3,000", clBlack, "---"},          // nothing in the first period
      {'6', ".26A000001", 5000, -1000, "-6,000", clRed, "-20.00"},    // a percentage is never red
      {'7', ".27A000001", -3000, 0, "-3,000", clRed, "0.00"},
      {'6', ".26A000001", 3, 1234567, "1,234,564", clBlack, "41,152,233.33"},
  };
  for (const auto& c : cases) {
    const QString code = QString::fromLatin1(c.code);
    const TCatAmount d = DifferenceCell(
        CompareDifference(QChar(c.page), code, Currency::FromInt(c.first), Currency::FromInt(c.second)));
    EXPECT_EQ(d.Text, QString::fromUtf8(c.diff)) << c.code << " " << c.first << " " << c.second;
    EXPECT_EQ(d.Color, c.diffColor) << c.code << " " << c.first << " " << c.second;
    // No page kind is passed, so the figure is the second period over the first on expense pages
    // too: -12000 over -10000 gives 120.00, where the budget report would show -20.00. The last
    // case is 1234567 / 3 * 100, or 41,152,233.33.
    const TCatAmount p = PeriodPercentCell(Currency::FromInt(c.first), Currency::FromInt(c.second));
    EXPECT_EQ(p.Text, QString::fromUtf8(c.percent)) << c.first << " " << c.second;
    // The table has no colour column for the percentage because black is expected in each case,
    // even for -20.00.
    EXPECT_EQ(p.Color, clBlack);
  }
}

// A difference that stopped at the negative end of the range, on an expense line, turns round to
// the positive end, never staying at the negative end; on an income line it keeps its sign.
TEST(CompareRules, StoppedDifferenceTurnsToThePositiveEnd) {
  // INT64_MIN has no positive counterpart in 64 bits, so plain negation can't turn it round; the
  // expense cases expect INT64_MAX instead. In the first case the difference is exactly the low
  // end, in the others it would pass below it and is held there.
  const Currency low = Currency::FromRaw(INT64_MIN), high = Currency::FromRaw(INT64_MAX);
  const struct {
    char page;
    const char* code;
    Currency earlier, later, expected;
  } cases[] = {
      {'7', ".27A000001", Currency(), low, high},
      {'7', ".27A000001", Currency::FromInt(1), low, high},
      {'6', ".26A000001", Currency::FromInt(1), low, low},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareDifference(QChar(c.page), QString::fromLatin1(c.code), c.earlier, c.later).raw, c.expected.raw)
        << c.code << " " << c.earlier.raw;
}

TEST(CompareRules, LinesWithoutAnyAmountAreHiddenByTheirOwnPresenceField) {
  // Each row holds tab-separated fields: line code, name, category, presence digits and then
  // amounts. The presence digits are text of their own, so a line can be judged without looking at
  // its amounts.
  const QStringList tree = {
      QStringLiteral("-16H900000\t収　入\t\t110\t0\t0\t0"),
      QStringLiteral(".26A000001\t給与\t6A000001\t110\t5000\t4000\t4000"),
      QStringLiteral(".26F800000\t賞与\t6F800000\t000\t0\t0\t0"),
      QStringLiteral(".26A000003\t雑収入\t6A000003\t010\t0\t300\t300"),
      QStringLiteral("T16H900000\t収 入 の 合 計\t\t110\t5000\t4300\t4300"),
  };
  QStringList names;
  // Only 賞与 has the presence 000 named in the call, so it is the line dropped by hiding. The
  // heading that starts with '-' is missing here and from the full list below.
  for (const TCatRow& r : MakeCatPageRows(tree, 1, true, 400, u"000")) names << r.CName;
  EXPECT_EQ(names.join(u','), QStringLiteral("給与,雑収入,収 入 の 合 計"));
  const std::vector<TCatRow> all = MakeCatPageRows(tree, 1, false, 400, u"000");
  // Four of the five tree rows remain without hiding, as the heading is no row of the page. An
  // ASSERT, because the checks below index up to 2.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].Value, Currency::FromInt(5000));
  EXPECT_EQ(all[0].Value6, Currency::FromInt(4000));
  // With 賞与 kept, index 2 is 雑収入. Its 010 says that the first column has nothing and the second
  // has something, and ActExist is expected false all the same.
  EXPECT_EQ(all[2].Presence, QStringLiteral("010"));
  EXPECT_FALSE(all[2].ActExist);
}

// --- The windows over the data step -------------------------------------------------------------

// Budgets as the budget window stores them.
struct Budget {
  // The month is written "2024/03", without a day, so that BudgetSum can compare it with the first
  // seven characters of a date.
  const char* month;
  const char* cat;
  // In whole yen with the journal's sign: income positive, expense negative.
  int64_t amount;
};

// Books journal lines and budgets, builds requests by the menu's rules and runs the windows on
// them. The lists booked and budgets serve as oracles: the tests add up expected amounts from them
// and compare these with what the report shows and lists.
class CompareReportTest : public LedgerReportTest {
 protected:
  void SetUp() override {
    LedgerReportTest::SetUp();
    request_.CatLevel = 3;
    request_.SelectGroup.clear();
    ReportCharWidth = 7;
    BaseMTypeDecimals = 0;
    ::StartDayOfMonth = 1;
    ::MonthOfStartDay = QStringLiteral("Current");
    // The fixture's data set holds a budget of -1,500 for 7A000001 in March and a food line of
    // -1,200 on 2024/03/05.
    budgets = {{"2024/03", "7A000001", -1500}};
    // The amounts are chosen for the edge cases: food is -10,000 in February and, with the
    // fixture's -1,200, -8,000 in March. 6F800000 and 7A800000 get lines in March only, which
    // leaves their first period empty.
    Book(QStringLiteral("2024/02/10"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 9000, QStringLiteral("二月分"));
    Book(QStringLiteral("2024/02/15"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -10000, QStringLiteral("市場"));
    Book(QStringLiteral("2024/03/01"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 12000, QStringLiteral("三月分の給与"));
    Book(QStringLiteral("2024/03/10"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -6800, QStringLiteral("八百屋"));
    Book(QStringLiteral("2024/03/15"), QStringLiteral("1A000001"), QStringLiteral("6F800000"), 5000, QStringLiteral("臨時収入"));
    Book(QStringLiteral("2024/03/20"), QStringLiteral("2A000007"), QStringLiteral("7A800000"), -12000, QStringLiteral("修理代"));
    Rebuild();
    AddBudget({"2024/03", "6A000001", 10000});
    AddBudget({"2024/03", "6F000001", 3000});   // on the salary folder's own code
    AddBudget({"2024/03", "7A000001", -8500});  // with the fixture's -1,500: -10,000
    AddBudget({"2024/03", "7A800000", -10000});
    AddBudget({"2024/04", "7A800000", -99999});  // outside the period
    host = new QDialog;
    host->setGeometry(0, 0, 1920, 1080);
    // The scope is built on host, so host has to exist first, and TearDown takes the two apart in
    // the opposite order.
    scope = std::make_unique<ViewPopScope>(host, request_, work_);
  }
  void TearDown() override {
    scope.reset();
    delete host;
    LedgerReportTest::TearDown();
  }
  void AddBudget(const Budget& b) {
    TBudData d;
    d.BDate = QString::fromLatin1(b.month);
    d.CatNo = QString::fromLatin1(b.cat);
    d.Value = Currency::FromInt(b.amount);
    QString key = QStringLiteral("00000000");
    bool order = false, changed = false;
    ::TDataForm* const report = ::DataForm;
    ::DataForm = form_.get();
    // The global DataForm points at form_ only while this budget is written and is put back
    // straight after, so the report goes on with the form it had.
    form_->BudDataWrite(key, d, order, changed);
    ::DataForm = report;
    // Whatever is stored is also recorded here. A budget written without this would be missing
    // from BudgetSum, and the comparisons would fail.
    budgets.push_back(b);
  }
  // The budget oracle: the months of the period on any of Codes.
  Currency BudgetSum(const QStringList& Codes) const {
    // Added up in a WideSum and brought back to a Currency by Within only at the end, so it is the
    // total that has to fit, not each step on the way.
    nk::WideSum s;
    // A date such as 2024/03/01 is cut to 2024/03, because budgets are kept by month. A month
    // touched by the period therefore counts in full, and the April budget of -99,999 stays out of
    // a March period.
    const QString first = request_.Date1.left(7), last = request_.Date2.left(7);
    for (const Budget& b : budgets)
      if (QLatin1String(b.month) >= first && QLatin1String(b.month) <= last && Codes.contains(QLatin1String(b.cat)))
        s += Currency::FromInt(b.amount);
    return s.Within();
  }
  // The request as the report menu makes it: every category checked, the dates of the page.
  void Request(const QString& name, const QString& layout, const QString& d1, const QString& d2,
               const QString& s1 = {}, const QString& s2 = {}) {
    // The choices are filled in as if made in the menu, and the Prn functions below turn them into
    // dates, groups and key lines.
    nk::PrnChoices c;
    c.name = name;
    c.date1 = d1;
    c.date2 = d2;
    c.sdate1 = s1;
    c.sdate2 = s2;
    c.catShown = true;
    // The rows the menu's category list shows: not the catalogue's root nor the "new category"
    // entries.
    for (const QString& row : CategoryList->Lines())
      if (row.size() > 3 && row.at(1) != u'0' && row.at(3) != u'N') c.catRows << row;
    // The states run parallel to catRows, one for each row, so they are sized only after the rows
    // have been collected.
    c.catStates.assign(std::size_t(c.catRows.size()), 1);
    c.groupRows = {QStringLiteral(".1000001\t家族"), QStringLiteral(".1000002\t仕事")};
    c.groupStates = {1, 1};
    // Turns the chosen dates into the request's period: the month 2024/03 given for both ends
    // becomes 2024/03/01 to 2024/03/31, as the budget test checks.
    nk::PrnReportDates(c, request_.Date1, request_.Date2);
    // The second period goes into the request unchanged. It stays empty for the budget report,
    // which passes no such dates.
    request_.SDate1 = s1;
    request_.SDate2 = s2;
    QStringList groups;
    // Writes SelectGroup, so a test that wants another group text has to set it after calling
    // Request.
    nk::PrnGroupSelection(c.groupRows, c.groupStates, groups, request_.SelectGroup);
    request_.GroupList = groups;
    // Emptied first, so that the list holds this request's lines and none from an earlier one.
    work_.KeyList.clear();
    for (const QStringList& k : nk::PrnKeyList(c))
      work_.KeyList << k.value(0) + u'\t' + k.value(1) + u'\t' + k.value(2);
    request_.SetTitle(name);
    ReportLayout.RequestTitle = request_.Title;
    // The layout id has to be set before the two calls below, as neither of them takes it as an
    // argument.
    ReportLayout.LayoutID = layout;
    SetLayoutDefaults();
    LoadLayout(true);
    ScopedMessageResponder ok;
    // gtest's ASSERT macros need a function that returns void, which is why this helper hands back
    // no result.
    ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
  }
  template <class Form>
  void OnWindow(const std::vector<std::function<void(Form*)>>& steps) {
    // RunOnModal takes steps on a plain QWidget, so each typed step is wrapped in one that casts.
    // The cast holds because the window being run is the one ShowReport<Form> opens. The step is
    // captured by value, as the loop variable is a reference.
    std::vector<std::function<void(QWidget*)>> wrapped;
    for (const auto& s : steps) wrapped.push_back([s](QWidget* w) { s(static_cast<Form*>(w)); });
    ASSERT_TRUE(RunOnModal([this] { ShowReport<Form>(request_, work_, nullptr); }, wrapped));
  }
  static QPoint CellPoint(TCatTreeForm* f, int col, int row) {
    // The point lies ten pixels inside the cell's right edge and halfway down, so the column must
    // be wider than that for the click to land in it.
    const TRect r = f->DetailGrid->CellRect(col, row);
    return QPoint(r.Right - 10, (r.Top + r.Bottom) / 2);
  }
  // The sum of the open list's lines (its total lines left out).
  static Currency ListedSum() {
    nk::WideSum s;
    TFileGrid* g = nk::repo::ViewPopForm->Grid;
    // Starts at 1 to pass over the heading row. Total lines are left out because they would count
    // the same entries twice. The amount is one of the semicolon-separated fields in column 5.
    for (int r = 1; r < g->RowCount(); ++r)
      if (!g->Cells(0, r).startsWith(u"TOTLINE"))
        s += Currency::FromDouble(double(ParseFloat(GetSemicolonField(g->Cells(5, r), 1))));
    return s.Within();
  }
  static int RowOf(TCatTreeForm* f, const QString& code) {
    // Two leading characters are cut off, so ".26F000001" is found as 6F000001. A folder's total
    // line, T26F000001, holds the same eight characters and is passed over to find the folder's
    // own line.
    for (std::size_t r = 0; r < f->ValueList.size(); ++r)
      if (f->ValueList[r].Code.mid(2, 8) == code && !f->ValueList[r].Code.startsWith(u'T')) return int(r);
    return -1;
  }
  // Shows the page holding code; false when no page does.
  static bool ShowPageOf(TCatTreeForm* f, const QString& code) {
    for (int p = 0; p < f->PageCount; ++p) {
      // ValueList holds the rows of the page on display, so each page has to be shown before it
      // can be searched. The window is left on the page that was found, and row numbers from RowOf
      // hold only until the page changes.
      f->PageIndex = p;
      f->ReportDisp();
      if (RowOf(f, code) >= 0) return true;
    }
    return false;
  }
  // Hovers and clicks cell (col, row) and returns the listed sum; the list is closed again.
  static bool ClickOpens(TCatTreeForm* f, int col, int row, Currency& listed) {
    const TRect name = f->DetailGrid->CellRect(0, row);
    // The pointer enters over the name column and then moves to the amount, as a hand would, so
    // the window gets its hover events before the click.
    UserMove(f->DetailGrid->viewport(), QPoint(name.Left + 30, (name.Top + name.Bottom) / 2));
    UserMove(f->DetailGrid->viewport(), CellPoint(f, col, row));
    // The window keeps the cell under the pointer in GridCol and GridRow. If that isn't the wanted
    // cell, no click is made and listed stays as it was.
    if (f->GridCol != col || f->GridRow != row) return false;
    UserClick(f->DetailGrid->viewport(), CellPoint(f, col, row));
    if (!nk::repo::ViewPopForm->isVisible()) return false;
    listed = ListedSum();
    // The list is still open on return, so that callers can take a picture of it. They close it
    // with CloseList.
    return true;
  }
  static void CloseList() {
    // The check on visibility lets callers use this after a click that opened nothing, too.
    if (nk::repo::ViewPopForm->isVisible()) UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
  }
  static QString ReadWorkFile() {
    QFile f(ReportWorkFile());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A file that begins with the bytes FF FE is read as UTF-16: the two bytes are skipped and the
    // rest is halved to count characters. Anything else is read in the ANSI code page.
    if (bytes.startsWith("\xFF\xFE"))
      return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return nk::FromAnsi(bytes.constData(), bytes.size());
  }

  // The screen's amount cells of every page in order (rows without any left out), and the same
  // cells of the SYLK file as LibreOffice reads it: columns 3 to 6 of its rows that hold any.
  // A row of amounts: some cell is a number or "---" (titles and dates are not).
  static bool AmountRow(const QStringList& cells) {
    for (const QString& c : cells) {
      bool number = false;
      // Only the flag matters here, not the value. An empty cell or a date isn't a number, so
      // title rows fall through to false.
      c.toDouble(&number);
      if (number || c == u"---") return true;
    }
    return false;
  }
  template <class Form>
  static QList<QStringList> ScreenCells(Form* f) {
    QList<QStringList> out;
    // Going through the pages leaves the window on its last one, so code that needs a certain page
    // afterwards has to show it again.
    for (int p = 0; p < f->PageCount; ++p) {
      f->PageIndex = p;
      f->ReportDisp();
      for (const TCatRow& r : f->ValueList) {
        QStringList cells;
        // Column 0 is the name, and the four amount columns follow. They match columns 2 to 5 in
        // OfficeCells, which are also counted from 0.
        for (int c = 1; c <= 4; ++c) cells << ComparableCell(f->CellText(c, r).Text);
        if (AmountRow(cells)) out << cells;
      }
    }
    return out;
  }
  static QList<QStringList> OfficeCells(const QString& Dir) {
    QList<QStringList> out;
    for (const QStringList& row : OfficeCsvRows(ReportWorkFile(), Dir)) {
      QStringList cells;
      // value() gives an empty cell for rows that are too short, so title and blank lines don't
      // fail here and are then dropped by AmountRow.
      for (int c = 2; c <= 5; ++c) cells << ComparableCell(row.value(c));
      if (AmountRow(cells)) out << cells;
    }
    return out;
  }

  // Holds the fixture's own budget as well as those from AddBudget, as BudgetSum is compared with
  // everything stored.
  std::vector<Budget> budgets;
  QDialog* host = nullptr;
  std::unique_ptr<ViewPopScope> scope;
};

const QString kBudgetReport = QStringLiteral("予算・実績対比");
const QString kCompareReport = QStringLiteral("期間比較表");

TEST_F(CompareReportTest, BudgetAgainstActualAgreesWithTheJournalAndTheBudgetsAndEveryClickAddsUp) {
  Request(kBudgetReport, QStringLiteral("REPORT07"), QStringLiteral("2024/03"), QStringLiteral("2024/03"));
  EXPECT_EQ(request_.Date1, u"2024/03/01");
  EXPECT_EQ(request_.Date2, u"2024/03/31");
  // The cells of the edge cases: category, column, text, colour.
  const struct {
    // Traced for food: the budget is -8,500 plus the fixture's -1,500, shown as 10,000. The actual
    // is -6,800 plus -1,200, shown as 8,000. The difference is -2,000 in red, and 20.00 per cent
    // was saved. The folder 6F000001 shows its own budget of 3,000 but no actual or percentage.
    const char* code;
    int col;
    const char* text;
    TColor color;
  } cells[] = {
      {"7A000001", 1, "10,000", clBlack}, {"7A000001", 2, "8,000", clBlack}, {"7A000001", 3, "-2,000", clRed},
      {"7A000001", 4, "20.00", clBlack},  {"7A800000", 3, "2,000", clBlack}, {"7A800000", 4, "-20.00", clRed},
      {"6A000001", 3, "2,000", clBlack},  {"6A000001", 4, "120.00", clBlack}, {"6F800000", 1, "0", clBlack},
      {"6F800000", 4, "---", clBlack},    {"6F000001", 1, "3,000", TColor(0x02808080)},
      {"6F000001", 2, "", clBlack},       {"6F000001", 4, "", clBlack},
  };
  int clicked = 0;
  OnWindow<TReport07Form>({[&](TReport07Form* f) {
    ASSERT_GE(f->PageCount, 2);
    const QString titles[] = {QStringLiteral("達成率(%)"), QStringLiteral("削減率(%)"), QStringLiteral("比率(%)")};
    for (int p = 0; p < f->PageCount; ++p) {
      f->PageIndex = p;
      f->ReportDisp();
      // The index follows the order of titles: income pages, then expense pages, then everything
      // else.
      const int kind = f->PageKeyType == u'6' ? 0 : f->PageKeyType == u'7' ? 1 : 2;
      // Title columns are numbered one above the cells: title 5 belongs to the percentage, which
      // CellText gives for column 4.
      EXPECT_EQ(f->GetTitleText(5), titles[kind]) << "page " << p;
      f->grab().save(QStringLiteral("/tmp/nk_report07_page%1.png").arg(p + 1));
    }
    for (const auto& c : cells) {
      const QString code = QString::fromLatin1(c.code);
      // The page has to be shown before RowOf is asked, because ValueList covers only the current
      // page.
      ASSERT_TRUE(ShowPageOf(f, code)) << c.code;
      const TCatRow& row = f->ValueList[std::size_t(RowOf(f, code))];
      const TCatAmount shown = f->CellText(c.col, row);
      EXPECT_EQ(shown.Text, QString::fromUtf8(c.text)) << c.code << " column " << c.col;
      // An empty cell draws nothing, so its colour in the table is only a filler and isn't
      // compared.
      if (!shown.Text.isEmpty()) EXPECT_EQ(shown.Color, c.color) << c.code << " column " << c.col;
    }
    // Against the oracles: every leaf's actual and budget, and the real clicks on them.
    for (const char* leaf : {"6A000001", "6F800000", "7A000001", "7A800000"}) {
      const QString code = QString::fromLatin1(leaf);
      ASSERT_TRUE(ShowPageOf(f, code));
      const int r = RowOf(f, code);
      // A copy and not a reference, so the expected amounts stay put whatever the clicks below do
      // to the window's list.
      const TCatRow row = f->ValueList[std::size_t(r)];
      EXPECT_EQ(row.Value, Sum({code})) << leaf;
      EXPECT_EQ(row.Value6, BudgetSum({code})) << leaf;
      Currency listed;
      // Column 2 is the actual, whose list comes from the journal. Column 1, further down, is the
      // budget, whose list comes from the budget lines.
      ASSERT_TRUE(ClickOpens(f, 2, r, listed)) << leaf << " actual";
      EXPECT_EQ(listed, row.Value) << leaf << " actual";
      if (code == u"7A000001") nk::repo::ViewPopForm->grab().save(QStringLiteral("/tmp/nk_report07_drill_actual.png"));
      CloseList();
      ++clicked;
      // This is the case of 6F800000, which has 5,000 booked but no budget. Its budget cell shows
      // 0, and a click must open nothing.
      if (row.Value6.raw == 0) {
        EXPECT_FALSE(ClickOpens(f, 1, r, listed)) << leaf << ": no budget, nothing to open";
        CloseList();
        continue;
      }
      ASSERT_TRUE(ClickOpens(f, 1, r, listed)) << leaf << " budget";
      EXPECT_EQ(listed, row.Value6) << leaf << " budget lines";
      if (code == u"7A000001") nk::repo::ViewPopForm->grab().save(QStringLiteral("/tmp/nk_report07_drill_budget.png"));
      CloseList();
      ++clicked;
    }
    // The open salary folder: its own budget opens the budget lines of its branch; its total line
    // carries the branch.
    ASSERT_TRUE(ShowPageOf(f, QStringLiteral("6F000001")));
    const int folder = RowOf(f, QStringLiteral("6F000001"));
    // The leading '-' marks the line of an open folder, as against the '.' of a leaf and the 'T'
    // of a total.
    ASSERT_TRUE(f->ValueList[std::size_t(folder)].Code.startsWith(u'-'));
    const QStringList members = f->ValueList[std::size_t(folder)].KeyNoStr.split(u';');
    ASSERT_TRUE(members.contains(QStringLiteral("6A000001")));
    Currency listed;
    ASSERT_TRUE(ClickOpens(f, 1, folder, listed));
    // The cell shows only the folder's own 3,000, but the list covers all members of the branch,
    // so it also takes in the 10,000 budgeted for 6A000001.
    EXPECT_EQ(listed, BudgetSum(members));
    CloseList();
    int totals = 0;
    for (const TCatRow& r : f->ValueList)
      if (r.Code.startsWith(QStringLiteral("T26F000001"))) {
        EXPECT_EQ(r.Value6, BudgetSum(members));
        EXPECT_EQ(r.Value, Sum(members));
        ++totals;
      }
    // Counted because the checks in the loop would pass unnoticed if the page had no total line
    // for this folder.
    EXPECT_EQ(totals, 1);
    // The SYLK file as LibreOffice opens it holds the cells of the screen, row by row.
    QTemporaryDir dir;
    // The format is a global that the writer reads, so it has to be set before the file is
    // written.
    ReportFileType = rfSylk;
    // Written from the window's own Work, title and amounts setting, so that file and screen start
    // from the same data and can be compared cell by cell.
    WriteReport07WorkFile(request_, f->Work, f->ReportTitleLabel->Caption(), f->AmountsOnly());
    const QList<QStringList> office = OfficeCells(dir.path());
    const QList<QStringList> screen = ScreenCells(f);
    // Without a lower bound, two empty lists would also count as equal.
    EXPECT_GE(screen.size(), 6);
    EXPECT_EQ(office, screen);
  }});
  // Seven is the four actuals plus the budgets of 6A000001, 7A000001 and 7A800000. 6F800000 has no
  // budget to click.
  EXPECT_GE(clicked, 7);
}

TEST_F(CompareReportTest, BudgetFilesCarryTheTitlesOfEachKindAndTheSameCells) {
  Request(kBudgetReport, QStringLiteral("REPORT07"), QStringLiteral("2024/03"), QStringLiteral("2024/03"));
  // No window is opened in this test, so the level is applied to the key list by hand. The 3 is
  // the same as the CatLevel set in SetUp.
  ApplyCategoryLevel(work_.KeyList, 3);
  const QString title = QStringLiteral("予算と実績");
  ReportFileType = rfText;
  WriteReport07WorkFile(request_, work_, title, true);
  const QString txt = ReadWorkFile();
  EXPECT_TRUE(txt.contains(QStringLiteral("期間：2024/03/01 ～ 2024/03/31")));
  EXPECT_TRUE(txt.contains(QStringLiteral("\t予 算\t実 績\t差 異\t達成率(%)")));
  EXPECT_TRUE(txt.contains(QStringLiteral("\t予 算\t実 績\t差 異\t削減率(%)")));
  EXPECT_TRUE(txt.contains(QStringLiteral("食費\t10,000\t8,000\t-2,000\t20.00"))) << txt.toStdString();
  // This is 7A800000: 12,000 spent against a budget of 10,000, so the difference is positive and
  // the saving negative.
  EXPECT_TRUE(txt.contains(QStringLiteral("\t10,000\t12,000\t2,000\t-20.00"))) << txt.toStdString();
  // This is 6F800000, where a zero budget leaves no base for a percentage.
  EXPECT_TRUE(txt.contains(QStringLiteral("\t0\t5,000\t5,000\t---"))) << txt.toStdString();
  ReportFileType = rfSylk;
  WriteReport07WorkFile(request_, work_, title, true);
  const QString sylk = ReadWorkFile();
  EXPECT_TRUE(sylk.contains(QStringLiteral("M34"))) << "the own budget of the open folder";
  ReportFileType = rfHtml;
  WriteReport07WorkFile(request_, work_, title, true);
  EXPECT_TRUE(ReadWorkFile().contains(QStringLiteral("比率(%)")));
}

TEST_F(CompareReportTest, PeriodComparisonAgreesWithBothPeriodsAndEachClickListsItsPeriod) {
  Request(kCompareReport, QStringLiteral("REPORT09"), QStringLiteral("2024/02/01"), QStringLiteral("2024/02/29"),
          QStringLiteral("2024/03/01"), QStringLiteral("2024/03/31"));
  // Adds up the booked lines of one category between two dates, both included. The dates compare
  // correctly as text because they are written year first.
  const auto sumIn = [&](const QString& d1, const QString& d2, const QString& code) {
    nk::WideSum s;
    for (const Booked& b : booked)
      if (b.date >= d1 && b.date <= d2 && b.cat == code) s += Currency::FromInt(b.amount);
    return s.Within();
  };
  int clicked = 0;
  OnWindow<TReport09Form>({[&](TReport09Form* f) {
                             EXPECT_TRUE(f->PeriodLabel->isHidden());
                             EXPECT_EQ(f->TitlePanel->height(), kReport09TitleHeight);
                             for (const char* leaf : {"6A000001", "6F800000", "7A000001", "7A800000"}) {
                               const QString code = QString::fromLatin1(leaf);
                               ASSERT_TRUE(ShowPageOf(f, code));
                               const int r = RowOf(f, code);
                               const TCatRow row = f->ValueList[std::size_t(r)];
                               EXPECT_EQ(row.Value, sumIn(QStringLiteral("2024/02/01"), QStringLiteral("2024/02/29"), code)) << leaf;
                               EXPECT_EQ(row.Value6, sumIn(QStringLiteral("2024/03/01"), QStringLiteral("2024/03/31"), code)) << leaf;
                               // Column 1 is the first period and column 2 the second, each with
                               // its own list of entries.
                               for (int col : {1, 2}) {
                                 const Currency want = (col == 1 ? row.Value : row.Value6).Within();
                                 Currency listed;
                                 const bool opened = ClickOpens(f, col, r, listed);
                                 // Closed before the checks, so that a failing one doesn't leave
                                 // the list open over the window.
                                 CloseList();
                                 // The digit at col - 1 tells whether that period has entries, and
                                 // this decides if a click opens something. 6F800000 and 7A800000
                                 // have no lines in February, so their first column must stay
                                 // shut.
                                 if (row.Presence.at(col - 1) != u'1') {
                                   EXPECT_FALSE(opened) << leaf << " column " << col << " has no entries";
                                   continue;
                                 }
                                 ASSERT_TRUE(opened) << leaf << " column " << col;
                                 EXPECT_EQ(listed, want) << leaf << " column " << col;
                                 ++clicked;
                               }
                             }
                             // 6F800000 (interest) has nothing in February: "---"; food -10,000 then -8,000.
                             ASSERT_TRUE(ShowPageOf(f, QStringLiteral("6F800000")));
                             EXPECT_EQ(f->CellText(4, f->ValueList[std::size_t(RowOf(f, QStringLiteral("6F800000")))]).Text,
                                       QStringLiteral("---"));
                             ASSERT_TRUE(ShowPageOf(f, QStringLiteral("7A000001")));
                             const TCatRow food = f->ValueList[std::size_t(RowOf(f, QStringLiteral("7A000001")))];
                             // Spending fell from 10,000 to 8,000: -8000 less -10000 is 2000, and
                             // the expense sign turns it into -2,000. The percentage is 8000 over
                             // 10000, so 80.00 and not the 20.00 of a saving.
                             EXPECT_EQ(f->CellText(3, food).Text, QStringLiteral("-2,000"));
                             EXPECT_EQ(f->CellText(4, food).Text, QStringLiteral("80.00"));
                             QTemporaryDir dir;
                             ReportFileType = rfSylk;
                             WriteReport09WorkFile(request_, f->Work, f->ReportTitleLabel->Caption(),
                                                   f->SelectGroupLabel->Caption(), f->AmountsOnly());
                             const QList<QStringList> office = OfficeCells(dir.path());
                             const QList<QStringList> screen = ScreenCells(f);
                             EXPECT_GE(screen.size(), 6);
                             EXPECT_EQ(office, screen);
                             // ScreenCells has left the window on its last page, so the first is
                             // shown again before the picture is taken.
                             f->PageIndex = 0;
                             f->ReportDisp();
                             f->grab().save(QStringLiteral("/tmp/nk_report09_page1.png"));
                             // Into the title row: the adjustment mode.
                             UserMove(f->TitlePaintBox, QPoint(f->TitlePaintBox->width() / 2, 10));
                           },
                           [&](TReport09Form* f) {
                             f->grab().save(QStringLiteral("/tmp/nk_report09_adjusting.png"));
                             // Both halves of each period title hold text, while adjusting too.
                             const QImage title = f->TitlePaintBox->grab().toImage();
                             // Title columns 2 and 3 stand over cell columns 1 and 2, the two
                             // periods.
                             for (int col : {2, 3}) {
                               const TRect r = f->GetTitleRect(f->TitlePaintBox, col, false, QStringLiteral("9999/99/99  "));
                               // The start date is expected above this line and the end date below
                               // it, so each half is searched separately.
                               const int middle = (r.Top + r.Bottom) / 2;
                               const auto dark = [&](int top, int bottom) {
                                 // A single pixel darker than 100 on the 0 to 255 scale counts as
                                 // text, so the check doesn't depend on the font or on the exact
                                 // place of the letters.
                                 for (int y = top; y < bottom; ++y)
                                   for (int x = r.Left; x < r.Right; ++x)
                                     if (qGray(title.pixel(x, y)) < 100) return true;
                                 return false;
                               };
                               EXPECT_TRUE(dark(r.Top, middle)) << "start date of column " << col;
                               EXPECT_TRUE(dark(middle, r.Bottom)) << "end date of column " << col;
                             }
                           }});
  // The booked lines give two clicks each for 6A000001 and 7A000001 and one each for 6F800000 and
  // 7A800000. The bound makes sure that the loop didn't skip its way to a pass.
  EXPECT_GE(clicked, 5);
}

TEST_F(CompareReportTest, PeriodFilesShowBothPeriodsInEachGroupBlock) {
  Request(kCompareReport, QStringLiteral("REPORT09"), QStringLiteral("2024/02/01"), QStringLiteral("2024/02/29"),
          QStringLiteral("2024/03/01"), QStringLiteral("2024/03/31"));
  ApplyCategoryLevel(work_.KeyList, 3);
  ReportFileType = rfText;
  // The group text is handed in here as an argument, while the window test above takes it from the
  // label on the window.
  WriteReport09WorkFile(request_, work_, QStringLiteral("期間の比較"), QStringLiteral("家族"), true);
  const QString txt = ReadWorkFile();
  EXPECT_TRUE(txt.contains(QStringLiteral("グループ：家族")));
  // The period titles take two lines: the start dates on the first, the end dates with ～ on the
  // second. The titles of the difference and the percentage stand only on the second.
  EXPECT_TRUE(txt.contains(QStringLiteral("\t2024/02/01\t2024/03/01\r\n\t～2024/02/29\t～2024/03/31\t差 異\t割合(%)")))
      << txt.toStdString();
  EXPECT_TRUE(txt.contains(QStringLiteral("食費\t10,000\t8,000\t-2,000\t80.00"))) << txt.toStdString();
  EXPECT_TRUE(txt.contains(QStringLiteral("\t0\t5,000\t5,000\t---"))) << txt.toStdString();
}

// The group text edited in place holds while the window is open: back from the preview it still
// shows as edited.
TEST_F(CompareReportTest, AnEditedGroupHoldsBackFromThePreview) {
  Request(kCompareReport, QStringLiteral("REPORT09"), QStringLiteral("2024/02/01"), QStringLiteral("2024/02/29"),
          QStringLiteral("2024/03/01"), QStringLiteral("2024/03/31"));
  // Set after Request, which fills in a group text of its own from the groups checked.
  request_.SelectGroup = QStringLiteral("家族");
  ScopedPdfPrinter printer(600, QMarginsF(4, 4, 4, 4));
  nk::SetProgBarWindowless(true);
  RegisterReportPrinting();
  ScopedMessageResponder ok(mrOk);
  // Kept outside the steps, because the comparison is made after the window has closed.
  QString edited, back;
  OnWindow<TReport09Form>({[&](TReport09Form* f) {
                             ASSERT_TRUE(f->SelectGroupLabel->isVisible());
                             EditLabelInPlace(f, f->SelectGroupLabel, QStringLiteral("kazoku"));
                             // Read before the preview opens, so that an edit that didn't take can
                             // be told from one that was lost on the way back.
                             edited = f->SelectGroupLabel->Caption();
                             // The last action of this step: the next one runs on the window again
                             // and reads the label afresh.
                             PreviewAndBack(f);
                           },
                           [&](TReport09Form* f) {
                             back = f->SelectGroupLabel->Caption();
                             // Escape closes the window, which ends the modal loop and lets
                             // OnWindow return.
                             UserKey(f, Qt::Key_Escape);
                           }});
  // The print calls are global, so the registration is undone here for the tests that follow.
  ReportPrint() = ReportPrintCalls();
  EXPECT_EQ(edited, QStringLiteral("kazoku"));
  EXPECT_EQ(back, QStringLiteral("kazoku"));
}

}  // namespace
}  // namespace nktest
