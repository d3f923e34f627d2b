// The money-viewer report's table: the total columns a request names, the rows file read whole
// or refused, the texts of carry, difference, ratio and share cells against figures computed
// here from the fixture's amounts, the rows and columns of pages, and the period labels.
#include <QProcess>

#include <cmath>

#include "data/CatalogueFixture.h"
#include "reports/views/Report30Data.h"
#include "reports/views/Report30Table.h"
#include "reports/views/ViewReportForm.h"
#include "store/DataLifecycle.h"
#include "tests/reports/views/Report30Fixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

// Whole yen with thousands separators ("-1,234"), as the report writes amounts.
QString Yen(int64_t v) {
  QString digits = QString::number(v < 0 ? -v : v);
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
  return v < 0 ? u'-' + digits : digits;
}
int64_t Whole(Currency c) { return c.raw / 10000; }

TEST(Report30KindsTest, TotalColumnsFollowTheNamedWordsThenShares) {
  const QString all = QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％");
  struct Case {
    QString mode;
    int unit;
    int count;
    std::vector<TTotalType> kinds;
  } cases[] = {
      {all, 2, 6, {ttActTotal, ttMonthTotal, ttBudTotal, ttBalance, ttBudRatio, ttActRatio}},
      {all, 1, 5, {ttActTotal, ttBudTotal, ttBalance, ttBudRatio, ttActRatio}},  // the month view ignores 月計
      {QStringLiteral("構成比;実績額;予算額"), 2, 4, {ttActTotal, ttBudTotal, ttActRatio, ttActRatio}},  // no 月計
      {QStringLiteral("構成比;実績額"), 3, 4, {ttActTotal, ttActRatio, ttActRatio, ttActRatio}},  // surplus: shares
      {QStringLiteral("構成比"), 6, 1, {ttActRatio}},
      {QStringLiteral("予算％;実績額"), 1, 3, {ttActTotal, ttBudRatio, ttActRatio}},  // kind order, not word order
  };
  for (const Case& c : cases) {
    const TTotalSet set = ViewTotalSetOf(c.mode);
    for (int n = 0; n < c.count; ++n)
      EXPECT_EQ(TotalColumnKind(set, c.unit, n), c.kinds[n]) << c.mode.toStdString() << " unit " << c.unit << " #" << n;
  }
}

TEST(Report30ReadTest, AmountsAreReadExactlyAndAShortFileIsRefusedWhole) {
  const QStringList dates{QStringLiteral("2024/03/01"), QStringLiteral("2024/03/02")};
  const QStringList acc{QStringLiteral("9999999999999.9999"), QStringLiteral("-0.0001"), QString(),
                        QStringLiteral("1234567890123.4567"), QStringLiteral("5")};
  const QStringList cat{QStringLiteral("0"), QStringLiteral("-12.5"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("70000")};
  const QList<QStringList> good{dates, {QStringLiteral("100")}, acc, cat};
  TViewAmounts a;
  QString error;
  ASSERT_TRUE(ReadViewAmounts(good, 1, 1, 1, a, error)) << error.toStdString();
  EXPECT_EQ(a.Acc(0, 0).raw, 99999999999999999LL);
  EXPECT_EQ(a.Acc(0, 1).raw, -1);
  EXPECT_EQ(a.Acc(0, 2).raw, 0) << "an empty item is 0";
  EXPECT_EQ(a.Acc(0, 3).raw, 12345678901234567LL);
  EXPECT_EQ(a.Cat(0, 1).raw, -125000);
  EXPECT_EQ(a.Bud(0).raw, 700000000);
  EXPECT_EQ(a.AccCarry[0].raw, 1000000);
  EXPECT_EQ(a.Date(1), EncodeDate(2024, 3, 2));
  EXPECT_EQ(a.Acc(0, 99).raw, 0) << "outside the row reads 0";

  struct Short {
    const char* what;
    QList<QStringList> lines;
  } shorts[] = {
      {"no category line", {dates, {QStringLiteral("100")}, acc}},
      {"a date missing", {{dates[0]}, {QStringLiteral("100")}, acc, cat}},
      {"no opening balance", {dates, {}, acc, cat}},
      {"an account item missing", {dates, {QStringLiteral("100")}, acc.mid(0, 4), cat}},
      {"the budget missing", {dates, {QStringLiteral("100")}, acc, cat.mid(0, 4)}},
      {"nothing", {}},
  };
  for (const Short& s : shorts) {
    TViewAmounts kept;
    kept.ColSize = 77;
    QString e;
    EXPECT_FALSE(ReadViewAmounts(s.lines, 1, 1, 1, kept, e)) << s.what;
    EXPECT_TRUE(e.contains(QStringLiteral("不完全"))) << s.what;
    EXPECT_EQ(kept.ColSize, 77) << s.what << ": the output stays untouched";
  }
  EXPECT_FALSE(ReadViewAmounts(good, 1, 1, kViewMaxColSize + 1, a, error)) << "a damaged count";
}

// Figures of 19 digits as the viewer writes them come back whole, to the ends of the range.
TEST(Report30ReadTest, FiguresToTheEndsOfTheRangeReadTrue) {
  const struct {
    const char* text;
    int64_t raw;
  } cases[] = {
      {"910000000000000", 9100000000000000000LL},
      {"922337203685477", 9223372036854770000LL},
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
      {"-910000000000000.0001", -9100000000000000001LL},
      {"922,337,203,685,477", 9223372036854770000LL},
      {"1e30", INT64_MAX},
      {"abc", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAmountItem(QString::fromLatin1(c.text)).raw, c.raw) << c.text;
}

TEST(Report30FitTest, LongTextsShowHashes) {
  struct Case {
    const char* text;
    int chars;
    bool ratio;
    const char* shown;
  } cases[] = {
      {"1,234", 5, false, "1,234"},
      {"12,345", 5, false, "#################"},
      {"123.45", 5, true, "123.4"},
      {"123456.78", 5, true, "##########"},
      {"", 0, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitValueText(QString::fromUtf8(c.text), c.chars, c.ratio), QString::fromUtf8(c.shown)) << c.text;
  EXPECT_EQ(QString("#################").size(), 17);
  EXPECT_EQ(QString("##########").size(), 10);
}

TEST(Report30PagesTest, ColumnsArePackedGreedilySoTheNameStandsOnlyOnTheFirstPage) {
  EXPECT_EQ(MakeColumnPages({300, 80, 80, 80, 80}, 500), (QStringList{"0;3", "3;5"}));
  EXPECT_EQ(MakeColumnPages({600, 80}, 500), (QStringList{"0;1", "1;2"})) << "a column wider than the room stands alone";
  EXPECT_EQ(MakeColumnPages({}, 500), QStringList{});
  int f = -1, e = -1;
  ColumnPageRange(QStringLiteral("3;5"), f, e);
  EXPECT_EQ(std::make_pair(f, e), std::make_pair(3, 5));
  ColumnPageRange(QStringLiteral("x;5"), f, e);
  EXPECT_EQ(std::make_pair(f, e), std::make_pair(0, 0));
  // Splitter widths: halves to even.
  EXPECT_EQ(ViewColumnChars(6 * 12 + 6, 6, 6), 12);
  EXPECT_EQ(ViewColumnChars(6 * 12 + 3 + 6, 6, 6), 12) << "12.5 rounds to 12";
  EXPECT_EQ(ViewColumnChars(6 * 13 + 3 + 6, 6, 6), 14) << "13.5 rounds to 14";
  EXPECT_EQ(ViewColumnChars(2, 6, 6), 0);
  EXPECT_EQ(ViewFontSizeOfItem(QStringLiteral("120 %")), 12);
  EXPECT_EQ(ViewFontSizeOfItem(QStringLiteral("130 %")), 0);
  EXPECT_EQ(ViewFontSizeIndex(9), 3);
  EXPECT_EQ(ViewFontSizeIndex(13), 6) << "no 130 %: the nearer smaller item";
  EXPECT_EQ(ViewFontSizeIndex(16), 7);
}

// A drag on a page whose one column is wider than the room (it stands alone and reaches past
// the start of the blank after the table): the boundaries never jump to their bounds.
TEST(ViewSplitterDrag, AColumnPastTheBlanksStartStaysWhereItIs) {
  // left margin, blank end, column end past the blank's start, blank's start, right margin
  const std::vector<int> p{38, 44, 900, 800, 1085};
  struct Case {
    int index, delta;
    std::vector<int> boundaries;
  };
  const Case cases[] = {
      {2, 0, {38, 44, 900, 800, 1085}},    // pressed and not moved
      {2, 30, {38, 44, 900, 800, 1085}},   // no further right
      {2, -30, {38, 44, 870, 800, 1085}},  // back towards its neighbour
      {1, 10, {38, 54, 900, 800, 1085}},   // the table shifts, the wide column stays put
      {0, -100, {20, 26, 882, 800, 1085}}, // the printer's edge at 20
  };
  for (const Case& c : cases) {
    std::vector<int> lefts;
    for (int b : c.boundaries) lefts.push_back(b - 3);
    EXPECT_EQ(ViewSplitterLefts(p, c.index, c.delta, 20, 1100), lefts) << c.index << " " << c.delta;
  }
}

class Report30CellsTest : public Report30Test {
 protected:
  void SetUp() override {
    Report30Test::SetUp();
    WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％"));
  }
  static constexpr int n = 31;  // ColSize
};

TEST_F(Report30CellsTest, DifferenceRatioAndShareFollowTheFixtureFigures) {
  const TMoneyViewTable t = Load();
  ASSERT_EQ(t.ColSizeG(), 31);
  const int first = t.ColSizeG() + 2;  // kinds 0, 2, 3, 4, 5
  EXPECT_EQ(t.KindOfColumn(first + 2), ttBalance);
  const int food = CatRow("7A000001");
  const int64_t total = Whole(ViewAmount(true, food, n + 1));
  const int64_t budget = Whole(ViewBudget(food));
  ASSERT_NE(budget, 0);
  // An expense shows its figures negated.
  EXPECT_EQ(t.ValueText(true, food, first, false), Yen(-total));
  EXPECT_EQ(t.ValueText(true, food, first + 1, false), Yen(-budget));
  EXPECT_EQ(t.ValueText(true, food, first + 2, false), Yen(-(total - budget)));
  const double ratio = std::round(double(total) / double(budget) * 100.0 * 10000.0) / 10000.0;
  EXPECT_EQ(t.ValueText(true, food, first + 3, false), QString::number(ratio, 'f', 2));
  const int top = CatRow("7H900000");
  const double share = double(total) / double(Whole(ViewAmount(true, top, n + 1))) * 100.0;
  EXPECT_EQ(t.ValueText(true, food, first + 4, false), QString::number(share, 'f', 2));
  // An account's share of its top row (a level-1 row's own is 100).
  const int cash = AccRow("1A000001");
  const double accShare = double(Whole(ViewAmount(false, cash, n + 1))) /
                          double(Whole(ViewAmount(false, AccRow("1H900000"), n + 1))) * 100.0;
  EXPECT_EQ(t.ValueText(false, cash, first + 4, false), QString::number(accShare, 'f', 2));
  EXPECT_EQ(t.ValueText(false, AccRow("1H900000"), first + 4, false), QStringLiteral("100.00"));
  // Accounts show nothing in the budget kinds.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.ValueText(false, cash, first + k, false), "") << k;
}

TEST_F(Report30CellsTest, ABudgetOfZeroLeavesDifferenceAndPercentBlank) {
  const TMoneyViewTable t = Load();
  const int first = t.ColSizeG() + 2;
  const int salary = CatRow("6A000001");
  ASSERT_TRUE(ViewBudget(salary).IsZero());
  EXPECT_EQ(t.ValueText(true, salary, first + 2, false), "");
  EXPECT_EQ(t.ValueText(true, salary, first + 3, false), "");
  EXPECT_FALSE(t.ValueText(true, salary, first, false).isEmpty()) << "its total still shows";
}

TEST_F(Report30CellsTest, TheCarryDependsOnWhenTheAccountStarts) {
  const int cash = AccRow("1A000001");
  const QString row = (*AccountList)[cash];
  struct Case {
    const char* start;
    QString shown;
  } cases[] = {
      {"2020/01/01", Yen(Whole(ViewAmount(false, cash, 0)))},               // before: the carried balance
      {"2024/03/10", u'(' + Yen(Whole(ViewCarry(cash))) + u')'},             // inside: the opening balance
      {"2024/05/01", QString()},                                             // after the last period: nothing
  };
  for (const Case& c : cases) {
    QStringList f = row.split(u'\t');
    f[5] = QString::fromLatin1(c.start);
    AccountList->Put(cash, f.join(u'\t'));
    const TMoneyViewTable t = Load();
    bool bracketed = false;
    EXPECT_EQ(t.ValueText(false, cash, 1, false, &bracketed), c.shown) << c.start;
    // Periods up to the start lie before it and show nothing.
    EXPECT_EQ(t.CellShowsValue(false, cash, 2), QString::fromLatin1(c.start) < "2024/03/01") << c.start;
  }
  // A zero opening balance inside the range shows " -- ".
  const int deposit = AccRow("1A000002");
  QStringList f = (*AccountList)[deposit].split(u'\t');
  f[5] = QStringLiteral("2024/03/10");
  AccountList->Put(deposit, f.join(u'\t'));
  ASSERT_EQ(deposit % 4, 0);
  EXPECT_EQ(Load().ValueText(false, deposit, 1, false), QStringLiteral(" -- "));
}

// A row keeps its sign from the carry column through its periods and totals: a liability's
// stored balance of -905,303 reads 905,303 everywhere, on the screen and in the file, the
// carried balance and the bracketed opening balance included.
TEST_F(Report30CellsTest, ACarryReadsWithTheSignOfItsRowsPeriods) {
  const Currency stored = Currency::FromInt(-905303);
  struct Case {
    const char* code;
    const char* start;  // field 6 of the row (the carry's kind depends on it)
    QString carry;      // the carry cell
    QString period;     // every period cell
  } cases[] = {
      {"2A000007", "2020/01/01", QStringLiteral("905,303"), QStringLiteral("905,303")},    // a card
      {"2H900000", "", QStringLiteral("905,303"), QStringLiteral("905,303")},              // the liabilities
      {"1A000001", "2020/01/01", QStringLiteral("-905,303"), QStringLiteral("-905,303")},  // an overdrawn asset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const int row = AccRow(c.code);
    ASSERT_GE(row, 0);
    QStringList f = (*AccountList)[row].split(u'\t');
    while (f.size() < 6) f << QString();
    f[5] = QString::fromLatin1(c.start);
    AccountList->Put(row, f.join(u'\t'));
    WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％"), 0, 0,
                     [&](QList<QStringList>& rows) {
                       rows[1][row] = nk::CurrencyText(stored);
                       for (QString& item : rows[2 + row]) item = nk::CurrencyText(stored);
                     });
    const TMoneyViewTable t = Load();
    for (const bool file : {false, true}) {
      EXPECT_EQ(t.ValueText(false, row, 1, file), c.carry) << file;
      for (int u = 2; u <= n + 1; ++u) EXPECT_EQ(t.ValueText(false, row, u, file), c.period) << u << " " << file;
      EXPECT_EQ(t.ValueText(false, row, t.ColSizeG() + 2, file), c.period) << "the total, file " << file;
    }
  }
  // An account that starts inside the range shows its opening balance in brackets, signed alike.
  const int card = AccRow("2A000007");
  QStringList f = (*AccountList)[card].split(u'\t');
  f[5] = QStringLiteral("2024/03/10");
  AccountList->Put(card, f.join(u'\t'));
  WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額"), 0, 0, [&](QList<QStringList>& rows) {
    rows[1][card] = nk::CurrencyText(stored);
    for (QString& item : rows[2 + card]) item = nk::CurrencyText(stored);
  });
  const TMoneyViewTable t = Load();
  bool bracketed = false;
  EXPECT_EQ(t.ValueText(false, card, 1, false, &bracketed), QStringLiteral("(905,303)"));
  EXPECT_TRUE(bracketed);
  EXPECT_EQ(t.ValueText(false, card, n + 1, false), QStringLiteral("905,303")) << "the last period, after the start";
}

TEST_F(Report30CellsTest, ZeroCategoryCellsAreBlankOnScreenButWrittenToTheFile) {
  const TMoneyViewTable t = Load();
  // Find a category period cell whose amount is zero.
  const int food = CatRow("7A000001");
  int u = -1;
  for (int k = 1; k <= n && u < 0; ++k)
    if (ViewAmount(true, food, k).IsZero()) u = k + 1;
  ASSERT_GE(u, 2);
  EXPECT_EQ(t.ValueText(true, food, u, false), "");
  EXPECT_EQ(t.ValueText(true, food, u, true), "0");
}

// A category whose total is 0 leaves its total cell blank in the file as on screen (only its
// period cells write "0"); an account's zero total reads "0" in both.
TEST_F(Report30CellsTest, AZeroCategoryTotalIsBlankInTheFileToo) {
  const int food = CatRow("7A000001"), cash = AccRow("1A000001");
  const int accounts = AccountList->Count();
  WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％"), 0, 0,
                   [&](QList<QStringList>& rows) {
                     rows[2 + accounts + food][n + 1] = QStringLiteral("0");
                     rows[2 + cash][n + 1] = QStringLiteral("0");
                   });
  const TMoneyViewTable t = Load();
  const int total = t.ColSizeG() + 2;
  ASSERT_EQ(t.KindOfColumn(total), ttActTotal);
  for (const bool file : {false, true}) {
    EXPECT_EQ(t.ValueText(true, food, total, file), "") << file;
    EXPECT_EQ(t.ValueText(false, cash, total, file), "0") << file;
  }
}

// A budgeted expense with no actual amount (its total 0, the expense side's not): its budget
// ratio and its share round to 0, and so does the share of an account with a closing balance of
// 0 under a top row that has one. All three are blank on screen and paper; the file writes the
// screen's text, but a category's zero share as "0.00".
TEST_F(Report30CellsTest, ZeroRatiosAreBlankOnScreenAndOnlyACategorysShareIsWrittenToTheFile) {
  const int food = CatRow("7A000001"), cash = AccRow("1A000001");
  const int accounts = AccountList->Count();
  WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％"), 0, 0,
                   [&](QList<QStringList>& rows) {
                     rows[2 + accounts + food][n + 1] = QStringLiteral("0");
                     rows[2 + cash][n + 1] = QStringLiteral("0");
                   });
  const TMoneyViewTable t = Load();
  ASSERT_FALSE(ViewBudget(food).IsZero());
  ASSERT_FALSE(ViewAmount(true, CatRow("7H900000"), n + 1).IsZero());
  ASSERT_FALSE(ViewAmount(false, AccRow("1H900000"), n + 1).IsZero());
  const int first = t.ColSizeG() + 2;  // kinds 0, 2, 3, 4, 5
  ASSERT_EQ(t.KindOfColumn(first + 3), ttBudRatio);
  ASSERT_EQ(t.KindOfColumn(first + 4), ttActRatio);
  const struct {
    const char* what;
    bool category;
    int row, column;
    const char* file;
  } cases[] = {
      {"a category's budget ratio", true, food, first + 3, ""},
      {"a category's share", true, food, first + 4, "0.00"},
      {"an account's share", false, cash, first + 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(t.ValueText(c.category, c.row, c.column, false), "");
    EXPECT_EQ(t.ValueText(c.category, c.row, c.column, true), c.file);
  }
}

TEST_F(Report30CellsTest, ShownRowsSkipClosedGroupsNewRowsAndUnchosenCodes) {
  TMoneyViewTable t = Load();
  const auto codes = [&](bool cat) {
    QStringList out;
    for (int i : t.ShownRows(cat)) out << (cat ? *CategoryList : *AccountList)[i].mid(2, 8);
    return out;
  };
  const QStringList acc = codes(false);
  EXPECT_TRUE(acc.contains("1I000001")) << "a closed row itself shows";
  EXPECT_FALSE(acc.contains("1A500006")) << "its members do not";
  EXPECT_FALSE(acc.contains("4A100001")) << "inside the closed calculation group";
  EXPECT_FALSE(acc.contains("4N900000"));
  EXPECT_FALSE(codes(true).contains("6N900000")) << "a make-a-new-one row";
  t.ViewKeyNoStr.remove(QStringLiteral("7A000001"));
  EXPECT_FALSE(codes(true).contains("7A000001")) << "an unchosen code";
  // Pages: a blank row between the accounts and the categories; every shown row once.
  const int fld = 18;
  const QStringList pages = t.MakeRowPages(10 * fld, fld);
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages.front().startsWith("ACC;"));
  int rows = 0, separators = 0;
  for (const QString& p : pages)
    for (const TViewRowRef& r : t.PageRows(p, 10 * fld, fld)) (r.ListIndex < 0 ? separators : rows)++;
  EXPECT_EQ(rows, static_cast<int>(t.ShownRows(false).size() + t.ShownRows(true).size()));
  EXPECT_EQ(separators, 1);
}

TEST_F(Report30CellsTest, EveryPeriodCellIsTheAmountOfTheRowsFileReadIndependently) {
  const TMoneyViewTable t = Load();
  // Python's csv over the UTF-16 file: "line item value" for every period item.
  QProcess py;
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"), QStringLiteral("import csv,sys\n"
                                                 "rows=list(csv.reader(open(sys.argv[1],encoding='utf-16')))\n"
                                                 "for i,r in enumerate(rows[2:]):\n"
                                                 "  for k in range(1,32): print(i,k,r[k])\n"),
            nk::RepoDataPath()});
  ASSERT_TRUE(py.waitForFinished(30000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  const int accounts = AccountList->Count();
  int checked = 0;
  for (const QString& l : out) {
    const QStringList p = l.split(u' ');
    const int line = p[0].toInt(), k = p[1].toInt();
    const bool cat = line >= accounts;
    const int row = cat ? line - accounts : line;
    const int u = k + 1;
    if (!t.CellShowsValue(cat, row, u)) continue;
    int64_t v = p[2].toLongLong();
    if (TMoneyViewTable::Negated(TMoneyViewTable::Rows(cat)[row])) v = -v;
    const QString expected = v == 0 ? (cat ? QString() : QStringLiteral("0")) : Yen(v);
    EXPECT_EQ(t.ValueText(cat, row, u, false), expected) << line << " " << k;
    ++checked;
  }
  EXPECT_GT(checked, 400);
}

TEST_F(Report30CellsTest, PeriodLabelsFollowTheView) {
  const TMoneyViewTable days = Load();
  EXPECT_EQ(days.PeriodCaptions().front(), QStringLiteral("24/03/01"));
  EXPECT_EQ(PeriodHeadingTexts(1, EncodeDate(2024, 3, 1), true),
            (QStringList{"2024/3", "1日", WeekDayName(EncodeDate(2024, 3, 1)), GetRokuyo(EncodeDate(2024, 3, 1))}));
  EXPECT_EQ(PeriodHeadingTexts(1, EncodeDate(2024, 3, 2), false).value(0), "") << "no year within the month";
  WriteViewHandOff(3, FiscalMonths(), 2, QStringLiteral("実績額"));
  const TMoneyViewTable months = Load();
  EXPECT_EQ(months.PeriodCaptions().value(0), QStringLiteral("24/04"));
  EXPECT_EQ(months.PeriodCaptions().value(9), QStringLiteral("25/01"));
  EXPECT_EQ(PeriodHeadingTexts(3, EncodeDate(2025, 1, 1), false).mid(0, 2), (QStringList{"2025年", "1月"}));
  EXPECT_EQ(PeriodHeadingTexts(3, EncodeDate(2024, 5, 1), false).mid(0, 2), (QStringList{"", "5月"}));
}

TEST_F(Report30CellsTest, AShortOrMissingRowsFileOpensNoWindow) {
  struct Case {
    int dropLines;
    int dropItems;
  } cases[] = {{1, 0}, {0, 1}};
  for (const Case& c : cases) {
    WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("実績額"), c.dropLines, c.dropItems);
    QStringList messages;
    ScopedMessageResponder answer([&](const nk::MessageRecord& m) {
      messages << m.text;
      return int(mrOk);
    });
    ReadRequestFile();
    EXPECT_EQ(ShowReport30(request_), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("不完全")));
  }
  QFile::remove(nk::RepoDataPath());
  QStringList messages;
  ScopedMessageResponder answer([&](const nk::MessageRecord& m) {
    messages << m.text;
    return int(mrOk);
  });
  EXPECT_EQ(ShowReport30(request_), 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("ありません")));
}

}  // namespace
}  // namespace nktest
