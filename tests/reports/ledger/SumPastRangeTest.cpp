// A report whose sums pass what an amount holds tells the user so once, over its window, with the
// viewers' message, when it is reached as a request reaches it (the dispatcher's data step, then
// the window): an account report, a budget comparison and a period comparison over two journal
// lines of 900,000,000,000,000 each. The same reports over the fixture's small lines tell nothing.
// The total stopped at the range's end reads back from the work table as that end: the report's
// text file shows it with its own sign, never wrapped round to the most negative amount.
#include <algorithm>
#include <utility>
#include <vector>

#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "data/AmountRange.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "platform/Cp932.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportForm.h"
#include "reports/frame/ReportLayout.h"
#include "reports/ledger/CategoryTree.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/ledger/Report01File.h"
#include "reports/ledger/Report07File.h"
#include "reports/ledger/Report09File.h"
#include "shell/PrnMenuRules.h"
#include "controls/ProgBar.h"
#include "tests/reports/ledger/LedgerFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

struct Case {
  const char* what;
  const char* name;
  const char* layout;
  bool accounts;  // the key list of the accounts, else of the categories
  const char *date1, *date2, *sdate1, *sdate2;
  bool huge;
  bool (*write)(const ReportCall&, const ReportWork&, const QString&, QString&);  // its text file
  const char* total;  // the caption of the file's line that carries the stopped total
  int field;          // and its field of that total
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
const Case kCases[] = {
    {"AccountTotalsPast", "アカウント(口座)の合計　報告書", "REPORT01", true, "2024/03/01", "2024/03/31", "", "", true, WriteReport01File, "資 産 の 合 計", 4},
    {"AccountTotalsSmall", "アカウント(口座)の合計　報告書", "REPORT01", true, "2024/03/01", "2024/03/31", "", "", false, WriteReport01File, "資 産 の 合 計", 4},
    {"BudgetActualPast", "予算・実績対比", "REPORT07", false, "2024/03", "2024/03", "", "", true, WriteReport07File, "収 入 の 合 計", 3},
    {"BudgetActualSmall", "予算・実績対比", "REPORT07", false, "2024/03", "2024/03", "", "", false, WriteReport07File, "収 入 の 合 計", 3},
    {"PeriodComparePast", "期間比較表", "REPORT09", false, "2024/03/01", "2024/03/31", "2024/02/01", "2024/02/29", true, WriteReport09File, "収 入 の 合 計", 2},
    {"PeriodCompareSmall", "期間比較表", "REPORT09", false, "2024/03/01", "2024/03/31", "2024/02/01", "2024/02/29", false, WriteReport09File, "収 入 の 合 計", 2},
};

class LedgerSumPastRangeTest : public LedgerReportTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    StartReportLibrary();
    LedgerReportTest::SetUp();
    nk::SetProgBarWindowless(true);
    request_.CatLevel = 3;
    request_.SelectGroup.clear();
    ReportCharWidth = 7;
    BaseMTypeDecimals = 0;
    ResetReportUnits();
    RegisterDataModuleCalls();
    RegisterLedgerReports();
    host = new QDialog;
    host->setGeometry(0, 0, 1920, 1080);
    scope = std::make_unique<ViewPopScope>(host, request_, work_);
  }
  void TearDown() override {
    ResetReportUnits();
    scope.reset();
    delete host;
    LedgerReportTest::TearDown();
  }
  // The request as the report menu makes it: every account or category checked.
  void Request(const Case& c) {
    nk::PrnChoices p;
    p.name = QString::fromUtf8(c.name);
    p.date1 = QString::fromLatin1(c.date1);
    p.date2 = QString::fromLatin1(c.date2);
    p.sdate1 = QString::fromLatin1(c.sdate1);
    p.sdate2 = QString::fromLatin1(c.sdate2);
    QStringList& rows = c.accounts ? p.accRows : p.catRows;
    const TStringListEs* list = c.accounts ? AccountList : CategoryList;
    for (const QString& row : list->Lines())
      if (row.size() > 3 && row.at(1) != u'0' && row.at(3) != u'N') rows << row;
    (c.accounts ? p.accStates : p.catStates).assign(std::size_t(rows.size()), 1);
    (c.accounts ? p.accShown : p.catShown) = true;
    nk::PrnReportDates(p, request_.Date1, request_.Date2);
    request_.SDate1 = p.sdate1;
    request_.SDate2 = p.sdate2;
    work_.KeyList.clear();
    for (const QStringList& k : nk::PrnKeyList(p)) work_.KeyList << k.value(0) + u'\t' + k.value(1) + u'\t' + k.value(2);
    request_.SetTitle(p.name);
    ReportLayout.RequestTitle = request_.Title;
    ReportLayout.LayoutID = QString::fromLatin1(c.layout);
    SetLayoutDefaults();
    LoadLayout(true);
  }
  // The report of C run through its window (closed with Esc), then its text file's lines.
  // Drawn, when given, gets every text the window's pages draw.
  QStringList FileLines(const Case& c, QStringList* drawn = nullptr) {
    Request(c);
    const std::optional<nk::ReportKind> kind = nk::KindOfTitle(request_.Title);
    if (!kind) return {};
    ScopedMessageResponder messages;
    const auto look = [&](QWidget* w) {
      auto* form = qobject_cast<TReportForm*>(w);
      const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
      if (drawn != nullptr && form != nullptr)
        for (int page = 0; page < form->PageCount; ++page) {
          for (const DrawnText& t : TextsDrawnBy(form->DetailGrid)) *drawn << t.text;
          if (!dir.isEmpty())
            form->grab().save(dir + QStringLiteral("/past_%1_%2.png").arg(ReportLayout.LayoutID).arg(page + 1));
          UserKey(w, Qt::Key_PageDown);
        }
      UserKey(w, Qt::Key_Escape);
    };
    if (!RunOnModal([&] { RunReportWindow(*kind, request_, work_); }, {look})) return {};
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    QString error;
    if (!c.write(request_, work_, path, error)) return {error};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    const QString text = bytes.startsWith("\xFF\xFE")
                             ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                             : nk::FromAnsi(bytes.constData(), bytes.size());
    return text.split(u'\n');
  }
  QDialog* host = nullptr;
  std::unique_ptr<ViewPopScope> scope;
};

int TimesTold(const ScopedMessageResponder& messages) {
  return int(messages.Texts().count(nk::SumBeyondRangeMessage()));
}

TEST_P(LedgerSumPastRangeTest, AStoppedSumIsToldOnceOverTheWindowAndNoneOtherwise) {
  const Case& c = GetParam();
  Book(QStringLiteral("2024/02/10"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 9000);
  const int64_t amount = c.huge ? 900'000'000'000'000 : 12000;
  Book(QStringLiteral("2024/03/01"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), amount);
  Book(QStringLiteral("2024/03/02"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), amount);
  {
    ScopedMessageResponder ok;
    Rebuild();
  }
  Request(c);
  const std::optional<nk::ReportKind> kind = nk::KindOfTitle(request_.Title);
  ASSERT_TRUE(kind);
  ScopedMessageResponder messages;
  bool toldOverWindow = false;
  const bool ran = RunOnModal([&] { RunReportWindow(*kind, request_, work_); }, {[&](QWidget* w) {
                                EXPECT_TRUE(w->isVisible());
                                if (c.huge) toldOverWindow = QTest::qWaitFor([&] { return TimesTold(messages) > 0; }, 10000);
                                UserKey(w, Qt::Key_Escape);
                              }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(toldOverWindow, c.huge);
  EXPECT_EQ(TimesTold(messages), c.huge ? 1 : 0) << messages.Texts().join(u'\n').toStdString();
  // The text file, from the lines the data step and the window left.
  const QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.txt"));
  QString error;
  ASSERT_TRUE(c.write(request_, work_, path, error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QString text = bytes.startsWith("\xFF\xFE")
                           ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                           : nk::FromAnsi(bytes.constData(), bytes.size());
  const QString caption = QString::fromUtf8(c.total) + u'\t';
  const QStringList lines = text.split(u'\n');
  const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(caption); });
  ASSERT_NE(line, lines.end()) << text.toStdString();
  // Two lines of 900,000,000,000,000 (or the small ones): the total at the range's end, positive.
  EXPECT_EQ(line->split(u'\t').value(c.field - 1) == QStringLiteral("922,337,203,685,478"), c.huge) << line->toStdString();
}

// Lines of both signs whose running balance or total passes the range's end and comes back:
// 900,000,000,000,000 twice and then taken off once. The report's total is the true one, about
// 900 trillion, not a sum stopped at the range's end and taken down from there (about 22
// trillion). The same for revaluations: a dollar balance of 10 trillion whose rate goes 1, 91, 1,
// 91 in the period is revalued by about +900, -900 and +900 trillion.
TEST_F(LedgerSumPastRangeTest, ATotalThatPassesTheRangeAndComesBackIsTrue) {
  struct Lines {
    const Case* report;
    const char* cat;  // the category of the line that takes the amount off; none: the rates
    int field;        // the file's field of the figure
  };
  const Lines cases[] = {
      {&kCases[0], "7A000001", 7},  // spent from the account: the assets' closing balance
      {&kCases[2], "6A000001", 3},  // an income taken back: the income's sum
      {&kCases[0], nullptr, 6},     // the rate up, down and up again: the assets' valuation
  };
  for (const Lines& l : cases) {
    const Case& c = *l.report;
    SCOPED_TRACE(std::string(c.what) + (l.cat ? "" : " revalued"));
    TearDown();
    SetUp();
    if (l.cat) {
      Book(QStringLiteral("2024/03/01"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 900'000'000'000'000);
      Book(QStringLiteral("2024/03/02"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 900'000'000'000'000);
      Book(QStringLiteral("2024/03/03"), QStringLiteral("1A000001"), QString::fromLatin1(l.cat), -900'000'000'000'000);
    } else {
      Book(QStringLiteral("2024/02/20"), QStringLiteral("1A000002"), QStringLiteral("6A000001"), 10'000'000'000'000);
      ::TDataForm* const report = ::DataForm;
      ::DataForm = form_.get();
      for (const auto& [date, rate] : {std::pair{"2024/02/29", 1}, {"2024/03/11", 91}, {"2024/03/12", 1}, {"2024/03/13", 91}})
        form_->PutMRate("US", date, rate);
      ::DataForm = report;
      MRateCacheClear();
    }
    {
      ScopedMessageResponder ok;
      Rebuild();
    }
    const QStringList lines = FileLines(c);
    const QString caption = QString::fromUtf8(c.total) + u'\t';
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& t) { return t.startsWith(caption); });
    ASSERT_NE(line, lines.end()) << lines.join(u'\n').toStdString();
    // 900 trillion and the fixture's own small amounts.
    EXPECT_TRUE(line->split(u'\t').value(l.field - 1).startsWith(QStringLiteral("900,000,"))) << line->toStdString();
  }
}

// Net assets whose class totals pass the range: the net-asset block is worked from the exact
// class totals, never from the figures stopped at the range's end. Each row books lines before
// the period and expects the block's figure to move by exactly `delta` from the same report
// without them.
// - Both ends past the range (900 trillion in the bank and a card 900 trillion in credit): the
//   period's change is the same as without those lines, not the difference of two stopped figures.
// - The assets past the range (900 trillion in each of two accounts) and a loan of 900 trillion:
//   the net assets are 900 trillion more, not about 22 trillion (the stopped assets less the loan).
TEST_F(LedgerSumPastRangeTest, TheNetAssetsAreTrueWhenTheClassTotalsArePastTheRange) {
  struct Booking {
    const char* acc;
    int64_t amount;
  };
  const struct {
    const char* what;
    std::vector<Booking> lines;
    const char* caption;
    int64_t delta;
  } cases[] = {
      {"both ends past", {{"1A000001", 900'000'000'000'000}, {"2A000007", 900'000'000'000'000}}, "当期の純資産増減", 0},
      {"assets past, loan", {{"1A000001", 900'000'000'000'000}, {"1A000009", 900'000'000'000'000}, {"2A000008", -900'000'000'000'000}},
       "期末の純資産額", 900'000'000'000'000},
      {"assets past, loan", {{"1A000001", 900'000'000'000'000}, {"1A000009", 900'000'000'000'000}, {"2A000008", -900'000'000'000'000}},
       "期首の純資産額", 900'000'000'000'000},
  };
  // The figure on the file's line captioned Caption, with the lines Extra booked before the period.
  const auto figure = [&](const QString& caption, const std::vector<Booking>& extra) {
    TearDown();
    SetUp();
    Book(QStringLiteral("2024/03/02"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 12000);
    for (const Booking& b : extra)
      Book(QStringLiteral("2024/02/10"), QString::fromLatin1(b.acc), QStringLiteral("6A000001"), b.amount);
    {
      ScopedMessageResponder ok;
      Rebuild();
    }
    const QStringList lines = FileLines(kCases[0]);
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& t) { return t.startsWith(caption + u'\t'); });
    if (line == lines.end()) return lines.join(u'\n');
    QStringList fields = line->split(u'\t');
    fields.removeAll(QString());
    return fields.last().trimmed();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.caption);
    const QString caption = QString::fromUtf8(c.caption);
    const QString plain = figure(caption, {});
    bool ok = false;
    const qint64 plainValue = QString(plain).remove(u',').toLongLong(&ok);
    ASSERT_TRUE(ok) << plain.toStdString();
    const QString past = figure(caption, c.lines);
    EXPECT_EQ(past, QLocale(QLocale::English).toString(plainValue + c.delta)) << past.toStdString();
  }
}

// Figures worked from totals past the range that come back inside it: the true figure in the
// window and its text file, never one worked from a total stopped at the range's end. Each row
// books lines and expects the figure on the file's line Caption (field Field, 0 the
// last one) to move by exactly `delta` from the same report without them, and the window to draw
// it (or the marks, where its column cannot hold a figure that wide); `marks` rows expect the
// range's end in the file (the figure truly past it) and it or the marks in the window.
// - 1,000 trillion into one asset account and the same onto one loan, in the period or carried in
//   from before it: the net assets are as without them (the stopped totals read them as 0); with
//   900 trillion on the loan, 100 trillion more (the stopped account read about 22 trillion more).
// - Income of 1,000 trillion in both compared periods: the difference is as without them (the
//   stopped totals made it 0).
TEST_F(LedgerSumPastRangeTest, FiguresWorkedFromATotalPastTheRangeAreTrue) {
  struct Booking {
    const char *date, *acc, *cat;
    int64_t amount;
  };
  constexpr int64_t k500 = 500'000'000'000'000, k900 = 900'000'000'000'000;
  const std::vector<Booking> bothSides = {{"2024/03/10", "1A000001", "6A000001", k500},
                                          {"2024/03/11", "1A000001", "6A000001", k500},
                                          {"2024/03/12", "2A000008", "6A000001", -k500},
                                          {"2024/03/13", "2A000008", "6A000001", -k500}};
  const std::vector<Booking> lessLoan = {{"2024/03/10", "1A000001", "6A000001", k500},
                                         {"2024/03/11", "1A000001", "6A000001", k500},
                                         {"2024/03/12", "2A000008", "6A000001", -k900}};
  // The same booked before the period: carried in as each account's own balance.
  const auto before = [](std::vector<Booking> lines) {
    for (Booking& b : lines) b.date = "2024/02/20";
    return lines;
  };
  const std::vector<Booking> bothSidesCarried = before(bothSides), lessLoanCarried = before(lessLoan);
  const std::vector<Booking> twoMonths = {{"2024/02/10", "1A000001", "6A000001", k500},
                                          {"2024/02/11", "1A000001", "6A000001", k500},
                                          {"2024/03/10", "1A000001", "6A000001", k500},
                                          {"2024/03/11", "1A000001", "6A000001", k500}};
  const struct {
    const char* what;
    const Case* report;
    const std::vector<Booking>* lines;
    const char* caption;
    int field;
    int64_t delta;
    bool marks;
  } cases[] = {
      {"both classes past", &kCases[0], &bothSides, "期末の純資産額", 0, 0, false},
      {"both classes past", &kCases[0], &bothSides, "当期の純資産増減", 0, 0, false},
      {"an account past less a loan", &kCases[0], &lessLoan, "期末の純資産額", 0, 100'000'000'000'000, false},
      {"an account past less a loan", &kCases[0], &lessLoan, "当期の純資産増減", 0, 100'000'000'000'000, false},
      {"an account past less a loan", &kCases[0], &lessLoan, "資 産 の 合 計", 0, 0, true},
      {"both classes carried in past", &kCases[0], &bothSidesCarried, "期首の純資産額", 0, 0, false},
      {"both classes carried in past", &kCases[0], &bothSidesCarried, "期末の純資産額", 0, 0, false},
      {"an account carried in past less a loan", &kCases[0], &lessLoanCarried, "期首の純資産額", 0, 100'000'000'000'000, false},
      {"an account carried in past less a loan", &kCases[0], &lessLoanCarried, "資 産 の 合 計", 0, 0, true},
      {"both periods past", &kCases[4], &twoMonths, "収 入 の 合 計", 4, 0, false},
      {"both periods past", &kCases[4], &twoMonths, "基本給", 4, 0, false},
      {"both periods past", &kCases[4], &twoMonths, "収 入 の 合 計", 3, 0, true},
  };
  // The figure on the file's line and every text the window drew, with Extra booked.
  const auto figure = [&](const Case& report, const QString& caption, int field, const std::vector<Booking>& extra,
                          QStringList& drawn) {
    TearDown();
    SetUp();
    Book(QStringLiteral("2024/02/02"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 34000);
    Book(QStringLiteral("2024/03/02"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 12000);
    for (const Booking& b : extra)
      Book(QString::fromLatin1(b.date), QString::fromLatin1(b.acc), QString::fromLatin1(b.cat), b.amount);
    {
      ScopedMessageResponder ok;
      Rebuild();
    }
    drawn.clear();
    const QStringList lines = FileLines(report, &drawn);
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& t) {
      return t.section(u'\t', 0, 0).trimmed() == caption;
    });
    if (line == lines.end()) return lines.join(u'\n');
    QStringList fields = line->split(u'\t');
    if (field > 0) return fields.value(field - 1).trimmed();
    fields.removeAll(QString());
    return fields.last().trimmed();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.caption);
    const QString caption = QString::fromUtf8(c.caption);
    QStringList drawn;
    const QString past = figure(*c.report, caption, c.field, *c.lines, drawn);
    if (c.marks) {
      EXPECT_EQ(past, QStringLiteral("922,337,203,685,478")) << drawn.join(u'|').toStdString();
      // The window draws the range's end or the marks.
      const bool shown = std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) {
        return t == past || (!t.isEmpty() && t.count(u'#') == t.size());
      });
      EXPECT_TRUE(shown) << drawn.join(u'|').toStdString();
      continue;
    }
    QStringList drawnPlain;
    const QString plain = figure(*c.report, caption, c.field, {}, drawnPlain);
    bool ok = false;
    const qint64 plainValue = QString(plain).remove(u',').toLongLong(&ok);
    ASSERT_TRUE(ok) << plain.toStdString();
    const QString expected = QLocale(QLocale::English).toString(plainValue + c.delta);
    EXPECT_EQ(past, expected);
    const QString marks(17, u'#');
    EXPECT_TRUE(drawn.contains(expected) || (c.delta != 0 && drawn.contains(marks))) << drawn.join(u'|').toStdString();
  }
}

// Amounts as the data step writes them into a report line, read back narrowed: the ends of the
// range and beyond stay on their own side (the number reader's precision aside: the negative end comes
// back within a ten-thousandth of a yen of its exact value); what is no number reads as 0.
TEST(ReportLineAmounts, ReadBackWithinTheRangeOnTheirOwnSide) {
  const struct {
    const char* text;
    int64_t raw, within;
  } cases[] = {
      {"922337203685477.5807", INT64_MAX, 0},
      {"-922337203685477.5808", INT64_MIN, 10},
      {"99999999999999999999", INT64_MAX, 0},
      {"-99999999999999999999", INT64_MIN, 0},
      {"12000", 120000000, 0},
      {"-0.5", -5000, 0},
      {"1234.5678", 12345678, 0},
      {"", 0, 0},
      {"abc", 0, 0},
  };
  for (const auto& c : cases) {
    const QString line = QStringLiteral(".36A000001\t基本給\t6A000001\t1\t") + QString::fromLatin1(c.text);
    EXPECT_LE(static_cast<__int128>(ReportLineAmount(line, 5).raw) - c.raw, c.within) << c.text;
    EXPECT_GE(static_cast<__int128>(ReportLineAmount(line, 5).raw) - c.raw, -c.within) << c.text;
    EXPECT_LE(static_cast<__int128>(CatFieldValue(line, 5).Within().raw) - c.raw, c.within) << c.text;
    EXPECT_GE(static_cast<__int128>(CatFieldValue(line, 5).Within().raw) - c.raw, -c.within) << c.text;
  }
}

// Figures past the range as the data step now writes them into a report line read back exactly,
// and each ordinary figure in CurrencyText's form as before.
TEST(ReportLineAmounts, FiguresPastTheRangeReadBackExactly) {
  constexpr __int128 kEnd = INT64_MAX;
  const __int128 cases[] = {
      0, 120000000, -5000, 12345678, kEnd, -kEnd - 1, kEnd + 1, -kEnd - 2,
      static_cast<__int128>(10'000'000'000'000'000'000ULL) + 5,  // 1,000 trillion and five ten-thousandths
      -static_cast<__int128>(10'000'000'000'000'000'000ULL) * 7,
  };
  for (const __int128 raw : cases) {
    const nk::WideSum v = nk::WideSum::FromRaw(raw);
    const QString text = ReportLineText(v);
    if (!v.Beyond()) EXPECT_EQ(text, nk::CurrencyText(v.Within()));
    const QString line = QStringLiteral(".36A000001\t基本給\t6A000001\t1\t") + text;
    EXPECT_TRUE(ReportLineWide(line, 5) == v) << text.toStdString();
    EXPECT_TRUE(CatFieldValue(line, 5) == v) << text.toStdString();
  }
  EXPECT_EQ(ReportLineText(nk::WideSum::FromRaw(static_cast<__int128>(10'000'000'000'000'000'000ULL) + 5)),
            QStringLiteral("1000000000000000.0005"));
}

INSTANTIATE_TEST_SUITE_P(Reports, LedgerSumPastRangeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace nktest
