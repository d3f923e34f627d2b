// The loan detail: loans written through the program's loan store, their rows page by page
// against the schedule the program reads back (its own loan unit is the oracle), the texts of
// their cells, and the report's files.
#include "data/CatalogueNames.h"
#include "reports/frame/PagePlacement.h"
#include "reports/ledger/Report10.h"
#include "reports/ledger/Report10File.h"
#include "reports/ledger/Report10Rows.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

const QString kLoanDetail = QStringLiteral("ローン明細　報告書");

struct Loan {
  const char* code;
  const char* name;
  const char* mtype;
  const char* start;  // the account's start and the loan date
  const char* amount;
  const char* number;
  const char* payer;
  std::vector<DetailReportTest::Payment> rows;
};

const std::vector<Loan>& Loans() {
  static const std::vector<Loan> loans = {
      {"2A000008", "住宅ローン", "", "2015/04/01", "30000000", "00000900", "1A000001",
       {{"0001", "2024/02/27", "1.5", "50000", "12000"},
        {"0002", "2024/03/27", "2.125", "51000", "11000"},
        {"B000", "2024/03/27", "1.5", "100000", "0"},
        {"0003", "2024/04/27", "2.125", "51500", "10500"}}},
      {"2A000012", "車ローン", "", "2024/03/05", "2000000", "00000901", "1A000001",
       {{"0001", "2024/03/25", "1.5", "30000", "2000"}}},
      {"2A000013", "ドルローン", "US", "2020/01/01", "10000", "00000902", "1A000002",
       {{"0001", "2024/03/15", "2", "100.25", "16.5"}, {"0002", "2024/03/30", "2", "100", "0"}}},
  };
  return loans;
}

// What the program's own loan store gives back for a loan: its schedule rows.
struct ScheduleRow {
  QString count, date;
  double rate;
  Currency principal, interest;
};

class Report10Test : public DetailReportTest {
 protected:
  void SetUp() override {
    DetailReportTest::SetUp();
    for (const Loan& l : Loans())
      WriteLoan(l.code, QString::fromUtf8(l.name), l.mtype, l.start, l.start, l.amount, l.number, l.payer, l.rows);
    work_.KeyList.clear();
    for (const Loan& l : Loans()) work_.KeyList << Key(l.code, QString::fromUtf8(l.name));
  }
  std::vector<ScheduleRow> Schedule(const QString& code) {
    TFileGrid g;
    g.SetColCount(10);
    form_->LoanRead(&g, code);
    std::vector<ScheduleRow> out;
    for (int r = 2; r < g.RowCount(); ++r)
      out.push_back({g.Cells(0, r), g.Cells(1, r), static_cast<double>(ParseFloat(g.Cells(2, r))),
                     Currency::FromDouble(ParseFloat(g.Cells(3, r))), Currency::FromDouble(ParseFloat(g.Cells(4, r)))});
    return out;
  }
  std::vector<std::vector<TReport10Row>> Pages(int linePerPage, bool pageBreak) {
    QStringList list;
    MakePageList(work_.KeyList, list, linePerPage, pageBreak);
    std::vector<std::vector<TReport10Row>> pages;
    for (const QString& entry : list)
      pages.push_back(ReadReport10Page(*module_, work_.KeyList, entry, linePerPage, pageBreak));
    return pages;
  }
  static QString Cell(const TReport10Row& row, int col) {
    bool centred = false;
    return LoanCellText(row, col, ReportLayout.DateFmt, centred);
  }
};

// A page per loan: the first row brings the balance in ("繰越") or borrows ("借入"), every
// repayment of the period follows with its number or "ﾎﾞｰﾅｽ", its rate, principal and interest as
// the program's loan store holds them, and one total row closes the loan with the sums of the
// period and the balance left.
TEST_F(Report10Test, RowsFollowTheSchedule) {
  ASSERT_TRUE(Make(kLoanDetail, "REPORT10"));
  const auto pages = Pages(40, true);
  ASSERT_EQ(pages.size(), Loans().size());
  for (size_t p = 0; p < pages.size(); ++p) {
    const Loan& loan = Loans()[p];
    const QString code = QString::fromLatin1(loan.code);
    SCOPED_TRACE(code.toStdString());
    const auto& rows = pages[p];
    const Currency borrowed = Currency::FromDouble(ParseFloat(QString::fromLatin1(loan.amount)));
    nk::WideSum before, principal, interest;
    std::vector<ScheduleRow> inPeriod;
    for (const ScheduleRow& s : Schedule(code)) {
      if (s.date > request_.Date2) continue;
      if (s.date < request_.Date1) {
        before += s.principal;
        continue;
      }
      inPeriod.push_back(s);
      principal += s.principal;
      interest += s.interest;
    }
    ASSERT_EQ(rows.size(), inPeriod.size() + 2);
    const bool borrowedInside = QLatin1String(loan.start) >= request_.Date1;
    EXPECT_EQ(Cell(rows.front(), 0), borrowedInside ? "借入" : "繰越");
    EXPECT_EQ(rows.front().LDate, borrowedInside ? QString::fromLatin1(loan.start) : request_.Date1);
    EXPECT_EQ(rows.front().Carry, borrowed - before);
    nk::WideSum balance = borrowed - before;
    for (size_t i = 0; i < inPeriod.size(); ++i) {
      const TReport10Row& row = rows[i + 1];
      const ScheduleRow& s = inPeriod[i];
      balance -= s.principal;
      EXPECT_EQ(row.LDate, s.date);
      EXPECT_EQ(Cell(row, 0), s.count.startsWith(u'B') ? QStringLiteral("ﾎﾞｰﾅｽ") : QString::number(s.count.toInt()));
      EXPECT_DOUBLE_EQ(row.LRate, s.rate);
      EXPECT_EQ(row.PayValue, s.principal);
      EXPECT_EQ(row.Interest, s.interest);
      EXPECT_EQ(row.Carry, balance);
      EXPECT_EQ(row.Cnt, static_cast<int>(i + 1));
    }
    const TReport10Row& total = rows.back();
    EXPECT_EQ(total.ActNo, "TOTLINE0");
    EXPECT_EQ(total.PayValue, principal);
    EXPECT_EQ(total.Interest, interest);
    EXPECT_EQ(total.Carry, balance);
  }
  // Texts: rates with two to six decimals, the dollar loan in two decimals, its caption.
  EXPECT_EQ(Cell(pages[0][1], 2), "2.125");
  EXPECT_EQ(Cell(pages[0][2], 2), "1.50");
  EXPECT_EQ(Cell(pages[0][2], 0), "ﾎﾞｰﾅｽ");
  EXPECT_EQ(Cell(pages[0][1], 5), "62,000");
  EXPECT_EQ(Cell(pages[0].back(), 3), "151,000");
  EXPECT_EQ(Cell(pages[0].back(), 0), "");
  EXPECT_EQ(Cell(pages[2][1], 3), "100.25");
  EXPECT_EQ(Cell(pages[2][1], 4), "16.50");
  EXPECT_EQ(Cell(pages[2][1], 5), "116.75");
  EXPECT_EQ(Cell(pages[2][2], 4), "0.00");
  EXPECT_EQ(Cell(pages[2].front(), 6), "10,000.00");
  EXPECT_EQ(Cell(pages[2].front(), 2), "") << "a carry row has no rate";
  EXPECT_EQ(LoanCaption("2A000013"), GetAccName("2A000013", 0) + " <米ドル>");
  EXPECT_EQ(LoanCaption("2A000008"), GetAccName("2A000008", 0)) << "the base currency is not named";
}

// Without a page per loan, for many page heights: every row lands on one page once, a total
// with its second half merged into one row, loans separated by an empty row, which begins a page
// when the loan before filled the page before.
TEST_F(Report10Test, EveryRowLandsOnExactlyOnePage) {
  ASSERT_TRUE(Make(kLoanDetail, "REPORT10"));
  QStringList want;
  TReportTable2& t = *module_->ReportTable2;
  for (const QString& line : work_.KeyList) {
    const QString code = GetTabField(line, 1);
    for (t.Find(code); !t.Eof() && t.Key().startsWith(code); t.Next())
      if (t.ActNo() != u"TOTLINE1") want << code + u' ' + t.ActNo();
  }
  bool separatorStartsAPage = false;
  for (int lines = 2; lines <= 16; ++lines) {
    SCOPED_TRACE(lines);
    QStringList got;
    const auto pages = Pages(lines, false);
    for (size_t p = 0; p < pages.size(); ++p) {
      const auto& page = pages[p];
      ASSERT_FALSE(page.empty());
      if (page.front().ActNo.isEmpty()) {
        separatorStartsAPage = true;
        EXPECT_GT(page.size(), 1u) << "a page never holds only a separator";
        ASSERT_GT(p, 0u);
        EXPECT_EQ(pages[p - 1].back().ActNo, "TOTLINE0") << "the loan's total ended the page before";
      }
      for (const TReport10Row& row : page) {
        if (row.ActNo.isEmpty()) continue;
        got << row.KeyNo + u' ' + row.ActNo;
        if (row.ActNo == u"TOTLINE0") EXPECT_FALSE(row.PayValue.IsZero()) << "its totals merged";
      }
    }
    EXPECT_EQ(got, want);
  }
  EXPECT_TRUE(separatorStartsAPage) << "some page height ends a loan exactly at a page's bottom";
}

// The text file: the loan's caption and titles, the start row with its balance only, each
// repayment with number, date, rate and amounts, and the totals row.
TEST_F(Report10Test, TextFileHoldsTheRowsAsShown) {
  ASSERT_TRUE(Make(kLoanDetail, "REPORT10"));
  const QStringList txt = FileLines(rfText, [&](const QString& path) {
    return WriteReport10WorkFile(request_, work_, *module_, path, "ローン明細");
  });
  const QString car = GetAccName("2A000012", 0);
  for (const QString& want :
       {QStringLiteral("回 数\t返済日\t利率(%)\t元金返済額\t利息支払額\t元金+利息\t残 高"),
        QStringLiteral("繰越\t2024/03/01\t\t\t\t\t29,950,000"), QStringLiteral("2\t2024/03/27\t2.125\t51,000\t11,000\t62,000\t29,899,000"),
        QStringLiteral("ﾎﾞｰﾅｽ\t2024/03/27\t1.50\t100,000\t0\t100,000\t29,799,000"),
        QStringLiteral("借入\t2024/03/05\t\t\t\t\t2,000,000"), car + QStringLiteral("の合計\t\t\t30,000\t2,000\t32,000\t1,970,000"),
        QStringLiteral("1\t2024/03/15\t2.00\t100.25\t16.50\t116.75\t9,899.75"), LoanCaption("2A000013")})
    EXPECT_TRUE(txt.contains(want)) << want.toStdString() << "\n" << txt.join("\n").toStdString();
  const QStringList slk = FileLines(rfSylk, [&](const QString& path) {
    return WriteReport10WorkFile(request_, work_, *module_, path, "ローン明細");
  });
  EXPECT_TRUE(slk.contains("C;K2.125")) << slk.join("\n").toStdString();
  EXPECT_TRUE(slk.contains("C;K116.75"));
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// The reports' files without a window, as nkbench --report writes them: the format by the
// extension, the layout's title; a name of no known format writes nothing.
TEST_F(Report10Test, HeadlessFilesTakeTheirFormatFromTheName) {
  ASSERT_TRUE(Make(kLoanDetail, "REPORT10"));
  nk::repo::DataForm = module_.get();
  struct Case {
    const char* name;
    const char* firstLine;
  } cases[] = {{"loans.txt", "ローン明細　報告書"}, {"loans.csv", "ローン明細　報告書"}, {"loans.slk", "ID;PWXL;N;E"}};
  for (const Case& c : cases) {
    const QString out = UserPath + QString::fromLatin1(c.name);
    QString error;
    ASSERT_TRUE(WriteReport10File(request_, work_, out, error)) << error.toStdString();
    const QString text = nk::FromAnsi(ReadAllBytes(out));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.firstLine))) << c.name << "\n" << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ﾎﾞｰﾅｽ"))) << c.name;
  }
  QString error;
  EXPECT_FALSE(WriteReport10File(request_, work_, UserPath + QStringLiteral("loans.pdf"), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(UserPath + QStringLiteral("loans.pdf")));
  nk::repo::DataForm = nullptr;
}

}  // namespace
}  // namespace nktest
