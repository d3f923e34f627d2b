// The account detail report of an account with lines dated before its start date: the bank starts
// on 2024/03/05 with 1,000, and its February and 2024/03/01 lines lie before that. Over periods
// starting before, on and after the start, every line stands on its own date, the opening balance
// once on the start date, and every row's balance is the bank's balance that day as the money
// viewer counts it (the lines up to the day, the opening from the start date on).
#include <QFile>

#include "controls/FileGrid.h"
#include "data/CatalogueCodes.h"
#include "data/RegisterRows.h"
#include "platform/Cp932.h"
#include "print/ExportWriter.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/ledger/Report02File.h"
#include "store/FuncsDate.h"
#include "tests/reports/ledger/Report02Fixture.h"

namespace nktest::report02beforestart_test {
namespace {

using nk::repo::MakeReport02Page;
using nk::repo::TReport02Row;

constexpr int64_t kOpening = 1000;
const QString kStart = QStringLiteral("2024/03/05");

class BalanceBeforeStartReportTest : public Report02Test {
 protected:
  void BookMore() override {
    const int bank = AccountList->IndexOfKey(kBank);
    QString row = AccountList->Strings(bank);
    AccountList->Put(bank, row.replace(QStringLiteral("2020/01/01"), kStart));
  }
  // The bank's rows on one page of the report over From to To, headings and totals left out.
  std::vector<TReport02Row> BankRows(const char* From, const char* To) {
    request_.Date1 = QString::fromLatin1(From);
    request_.Date2 = QString::fromLatin1(To);
    if (module_->ReportTable2->Active()) module_->ReportTable2->Close();
    Make({Key(kBank, "普通預金")});
    QStringList pages;
    nk::repo::MakePageList(work_.KeyList, pages, 200, true);
    std::vector<TReport02Row> out;
    for (const QString& page : pages) {
      QChar kind;
      for (TReport02Row& r : MakeReport02Page(*module_, index_, work_.KeyList, page, 200, true, kind))
        if (r.KeyNo == kBank && !r.ActNo.isEmpty() && r.ActNo != u"SYSLINE0" && !r.ActNo.startsWith(u"TOTLINE"))
          out.push_back(std::move(r));
    }
    return out;
  }
  // The bank's balance at the end of Day: its booked lines up to the day, the opening from the
  // start date on.
  Currency BalanceAt(const QString& day) const {
    nk::WideSum b = Sum(kBank, QStringLiteral("0000/00/00"), day);
    if (!(day < kStart)) b += Currency::FromInt(kOpening);
    return b.Within();
  }
};

TEST_F(BalanceBeforeStartReportTest, EveryLineStandsOnItsDateAndTheOpeningOnceOnTheStartDate) {
  struct Case {
    const char* from;
    const char* to;
    int64_t carried;  // the balance brought forward (0: no such row)
  } cases[] = {
      {"2024/02/01", "2024/03/31", 0},
      {"2024/03/01", "2024/03/31", 100000},
      {"2024/03/02", "2024/03/31", 100000 + 300000 - 5000 - 800},
      {"2024/03/05", "2024/03/31", 100000 + 300000 - 5000 - 800},
      {"2024/03/06", "2024/03/31", 100000 + 300000 - 5000 - 800 + kOpening - 1200},
      {"2024/02/01", "2024/03/04", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "-" << c.to);
    const std::vector<TReport02Row> rows = BankRows(c.from, c.to);
    ASSERT_FALSE(rows.empty());
    // Nothing carried: no brought-forward row.
    if (c.carried != 0) {
      EXPECT_EQ(rows.front().ActNo, u"SYSLINE1");
      EXPECT_EQ(rows.front().Carry, Currency::FromInt(c.carried));
    } else {
      EXPECT_NE(rows.front().ActNo, u"SYSLINE1");
    }
    int openings = 0, lines = 0;
    QString last;
    for (size_t i = 0; i < rows.size(); ++i) {
      const TReport02Row& r = rows[i];
      const QString date = r.ActData.JDate;
      EXPECT_GE(date, last) << "rows in date order, " << r.ActNo.toStdString();
      last = date;
      if (r.ActNo == u"SYSLINE2") {
        ++openings;
        EXPECT_EQ(date, kStart);
        EXPECT_EQ(r.Value1, Currency::FromInt(kOpening));
      } else if (!r.ActNo.startsWith(u"SYSLINE")) {
        ++lines;
      }
      // The last row of a day holds the day's balance.
      if (i + 1 == rows.size() || rows[i + 1].ActData.JDate != date) {
        if (r.ActNo != u"SYSLINE1") EXPECT_EQ(r.Carry, BalanceAt(date)) << date.toStdString() << " " << r.ActNo.toStdString();
      }
    }
    const bool startsInside = !(kStart < QString::fromLatin1(c.from)) && !(QString::fromLatin1(c.to) < kStart);
    EXPECT_EQ(openings, startsInside ? 1 : 0);
    int booked = 0;
    for (const Booked02& b : booked_)
      if (QString::fromLatin1(b.acc) == kBank && !(QString::fromLatin1(b.date) < QString::fromLatin1(c.from)) &&
          !(QString::fromLatin1(c.to) < QString::fromLatin1(b.date)))
        ++booked;
    EXPECT_EQ(lines, booked);
  }
}

// The list behind a report cell of the bank (the report window's drill-down): the report's rows
// with their balances, each day ending on the bank's balance that day.
TEST_F(BalanceBeforeStartReportTest, TheReportsDrillDownListAgrees) {
  for (const auto& [from, to] : {std::pair{"2024/02/01", "2024/03/31"}, std::pair{"2024/03/01", "2024/03/31"},
                                 std::pair{"2024/03/05", "2024/03/31"}}) {
    SCOPED_TRACE(testing::Message() << from << "-" << to);
    const std::vector<TReport02Row> report = BankRows(from, to);
    TFileGrid grid;
    grid.SetRowCount(1);
    const TObjRec obj{".31A000001", ParseDate(request_.Date1), ParseDate(request_.Date2) + 1, kBank, duDaily};
    const int rows = module_->ActualRead(nullptr, request_, work_, nk::repo::rtPop, &grid, obj, 1);
    QStringList listed, reported;
    int openings = 0;
    for (int r = 1; r <= rows; ++r) {
      const QString key = grid.Cells(0, r), date = grid.Cells(1, r);
      if (key.startsWith(u"TOTLINE")) continue;
      const Currency balance = Currency::FromDouble(ParseFloat(GetSemicolonField(grid.Cells(5, r), 2)));
      listed << key + u' ' + date + u' ' + nk::CurrencyText(balance);
      if (key == u"SYSLINE2") {
        ++openings;
        EXPECT_EQ(date, kStart);
      }
      if (key != u"SYSLINE1" && (r == rows || grid.Cells(1, r + 1) != date))
        EXPECT_EQ(balance, BalanceAt(date)) << date.toStdString();
    }
    EXPECT_EQ(openings, 1);
    for (const TReport02Row& r : report) reported << r.ActNo + u' ' + r.ActData.JDate + u' ' + nk::CurrencyText(r.Carry);
    EXPECT_EQ(listed.join(u" | ").toStdString(), reported.join(u" | ").toStdString());
  }
}

// The report's files: the opening balance once, on the start date, and the lines before it on
// their own dates, in each of the four formats.
TEST_F(BalanceBeforeStartReportTest, TheFilesShowTheOpeningOnceOnTheStartDate) {
  BankRows("2024/02/01", "2024/03/31");
  for (const int type : {int(nk::rfSylk), int(nk::rfText), int(nk::rfCsv), int(nk::rfHtml)}) {
    SCOPED_TRACE(type);
    nk::ReportFileType = type;
    ASSERT_TRUE(nk::repo::WriteReport02WorkFile(request_, work_, *module_, QStringLiteral("口座の明細"), true));
    QFile f(nk::ReportWorkFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = nk::FromAnsi(bytes);
    EXPECT_EQ(text.count(QStringLiteral("開始残高")), 1);
    // The balances after the last line before the start, the opening, the start day's line and
    // the period's end, as amounts with or without separators.
    const QString plain = QString(text).remove(u',');
    for (const char* balance : {"394200", "395200", "394000", "373300"})
      EXPECT_TRUE(plain.contains(QLatin1String(balance))) << balance;
    if (type == int(nk::rfText) || type == int(nk::rfCsv))
      for (const QString& line : text.split(u'\n'))
        if (line.contains(QStringLiteral("<開始残高>"))) EXPECT_TRUE(line.startsWith(QStringLiteral("03/05"))) << line.toStdString();
  }
}

// A calculation account over the bank and the dollar account, whose line of 2024/03/02 lies before
// its start on 2024/03/05 (50.25 dollars) while the rate moves from 100 to 120 on 03/03: the report
// and its drill-down list value the dollar line from its own date on, so the account ends March on
// the two accounts' yen value.
class ForeignBeforeStartReportTest : public Report02Test {
 protected:
  void BookMore() override {
    form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/01/01"), 100);
    form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/03/03"), 120);
    MRateCacheClear();
    TActData early = Line(QStringLiteral("2024/03/02"), kDollars, QStringLiteral("7A000001"), -10);
    Store(early);
    const int row = AccountList->IndexOfKey(kDollars);
    AccountList->Put(row, SetTabField(AccountList->Strings(row), 6, QStringLiteral("2024/03/05")));
  }
  const QString kDollars = QStringLiteral("1A000002");
  const QString kAssets = QStringLiteral("4A100002");
};

TEST_F(ForeignBeforeStartReportTest, TheDollarLinesBeforeTheStartFollowTheRate) {
  // The bank with its opening, and 40.25 dollars at 120.
  const Currency end = (Sum(kBank, QStringLiteral("0000/00/00"), QStringLiteral("2024/03/31")) + Currency::FromInt(1000) +
                        Currency::FromInt(4830)).Within();
  Make({kAssets + QStringLiteral("\t資産計\t1A000001;1A000002")});
  QStringList pages;
  nk::repo::MakePageList(work_.KeyList, pages, 200, true);
  Currency last;
  int losses = 0;
  for (const QString& page : pages) {
    QChar kind;
    for (const TReport02Row& r : MakeReport02Page(*module_, index_, work_.KeyList, page, 200, true, kind)) {
      if (r.KeyNo.isEmpty() || r.ActNo == u"SYSLINE0" || r.ActNo.startsWith(u"TOTLINE")) continue;
      last = r.Carry;
      if (r.ActNo == u"SYSLINE3") {
        ++losses;
        EXPECT_EQ(r.ActData.JDate, QStringLiteral("2024/03/03"));
        EXPECT_EQ(r.Value1, Currency::FromInt(-200));
      }
    }
  }
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(last, end);

  TFileGrid grid;
  grid.SetRowCount(1);
  const TObjRec obj{".24A100002", ParseDate(request_.Date1), ParseDate(request_.Date2) + 1, "1A000001;1A000002", duDaily};
  const int rows = module_->ActualRead(nullptr, request_, work_, nk::repo::rtPop, &grid, obj, 1);
  Currency listed;
  for (int r = 1; r <= rows; ++r)
    if (!grid.Cells(0, r).startsWith(u"TOTLINE"))
      listed = Currency::FromDouble(ParseFloat(GetSemicolonField(grid.Cells(5, r), 2)));
  EXPECT_EQ(listed, end);
}

}  // namespace
}  // namespace nktest::report02beforestart_test
