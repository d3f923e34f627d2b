// The account detail report's pages and cells over a month of lines: every row on exactly one
// page in either paging, the blank row between accounts (also when an account ends at the bottom
// of a page), the cells a user reads (one date per day, "--- " for an amount of 0, the balance
// brought forward, liability signs and titles, a transfer from the reported side), the totals
// against an independent sum of the booked lines, and the row index's seek against a plain walk.
#include <QSet>

#include "data/CatalogueCodes.h"
#include "reports/frame/PagePlacement.h"
#include "tests/reports/ledger/Report02Fixture.h"

namespace nktest::report02rows_test {
namespace {

using nk::repo::MakeReport02Page;
using nk::repo::TReport02Row;

struct Page {
  QChar kind;
  std::vector<TReport02Row> rows;
};

class Report02RowsTest : public Report02Test {
 protected:
  std::vector<Page> AllPages(int linePerPage, bool pageBreak) {
    QStringList list;
    nk::repo::MakePageList(work_.KeyList, list, linePerPage, pageBreak);
    std::vector<Page> pages;
    for (const QString& entry : list) {
      Page p;
      p.rows = MakeReport02Page(*module_, index_, work_.KeyList, entry, linePerPage, pageBreak, p.kind);
      pages.push_back(std::move(p));
    }
    return pages;
  }
  // Every row of the table as a page shows it: without "TOTLINE1" (merged), and without the
  // headings with a page per account; "code/ActNo" each.
  QStringList TableRows(bool pageBreak) {
    QStringList out;
    TReportTable2& t = *module_->ReportTable2;
    for (const QString& line : work_.KeyList) {
      const QString code = GetTabField(line, 1);
      for (t.Find(code); !t.Eof() && t.Key().startsWith(code); t.Next()) {
        if (t.ActNo() == u"TOTLINE1" || (pageBreak && t.ActNo() == u"SYSLINE0")) continue;
        out << code + u'/' + t.ActNo();
      }
    }
    return out;
  }
  static QStringList Shown(const std::vector<Page>& pages) {
    QStringList out;
    for (const Page& p : pages)
      for (const TReport02Row& r : p.rows)
        if (!r.ActNo.isEmpty()) out << r.KeyNo + u'/' + r.ActNo;
    return out;
  }
  // The row of the page list's pages whose ActNo is ActNo in account Code.
  const TReport02Row* Find(const std::vector<Page>& pages, const QString& code, const QString& actNo) {
    for (const Page& p : pages)
      for (const TReport02Row& r : p.rows)
        if (r.KeyNo == code && r.ActNo == actNo) return &r;
    return nullptr;
  }
};

// Over page heights from one row to roomy, in either paging and with the accounts listed in code
// order or not (the cash, greatest code of its class, above the bank): every row on exactly one
// page in order, one class a page, and a blank row only after an account's rows (first on a page
// when the account's total ended the page before), never alone on a page.
TEST_F(Report02RowsTest, EveryRowIsShownOnceInEitherPaging) {
  const QStringList orders[] = {
      {Key(kBank, "普通預金"), Key(kCash, "現金"), Key(kCard, "カード")},
      {Key(kCash, "現金"), Key(kBank, "普通預金"), Key(kCard, "カード")},
      {Key(kCash, "現金"), Key(kBank, "普通預金")},
  };
  for (const QStringList& keys : orders) {
    Make(keys);
    for (const bool pageBreak : {true, false}) {
      for (int lines = 1; lines <= 40; ++lines) {
        SCOPED_TRACE(testing::Message() << "rows " << lines << " page break " << pageBreak << " first "
                                        << GetTabField(keys.at(0), 1).toStdString());
        const std::vector<Page> pages = AllPages(lines, pageBreak);
        EXPECT_EQ(Shown(pages), TableRows(pageBreak));
        for (size_t n = 0; n < pages.size(); ++n) {
          const Page& p = pages[n];
          ASSERT_FALSE(p.rows.empty());
          EXPECT_LE(int(p.rows.size()), lines);
          if (p.rows.front().ActNo.isEmpty()) {
            EXPECT_GT(p.rows.size(), 1u) << "a page never holds only a blank row";
            ASSERT_GT(n, 0u);
            EXPECT_EQ(pages[n - 1].rows.back().ActNo, "TOTLINE0") << "the account's total ended the page before";
          }
          QSet<QChar> kinds;
          QSet<QString> accounts;
          for (size_t r = 0; r < p.rows.size(); ++r) {
            const TReport02Row& row = p.rows[r];
            if (row.ActNo.isEmpty()) {
              EXPECT_FALSE(pageBreak);
              if (r > 0) EXPECT_EQ(p.rows[r - 1].ActNo, "TOTLINE0") << "a blank row follows an account's total";
              continue;
            }
            kinds.insert(row.KeyNo.at(0));
            accounts.insert(row.KeyNo);
            if (pageBreak) EXPECT_NE(row.ActNo, "SYSLINE0");
          }
          EXPECT_LE(kinds.size(), 1) << "a page never mixes classes";
          if (pageBreak) EXPECT_LE(accounts.size(), 1) << "a page per account";
        }
      }
    }
    module_->ReportTable2->Close();
  }
}

TEST_F(Report02RowsTest, AccountsFollowEachOtherWithABlankRowAlsoAcrossAPageBottom) {
  Make();
  // Bank and cash are assets: without a page per account they share pages, the blank row between.
  const int bankRows = GetTabField(work_.KeyList.at(0), 4).toInt();
  ASSERT_GT(bankRows, 3);
  {
    const std::vector<Page> pages = AllPages(40, false);
    ASSERT_EQ(pages.size(), 2u) << "assets, then the liability on its own page";
    const std::vector<TReport02Row>& rows = pages[0].rows;
    // Each asset is followed by a blank row, the last one too: the liability comes next.
    ASSERT_EQ(int(rows.size()), bankRows + 1 + GetTabField(work_.KeyList.at(1), 4).toInt() + 1);
    EXPECT_EQ(rows[size_t(bankRows)].ActNo, "") << "the blank row after the bank";
    EXPECT_EQ(rows.back().ActNo, "");
    EXPECT_EQ(rows[size_t(bankRows + 1)].ActNo, "SYSLINE0");
    EXPECT_EQ(rows[size_t(bankRows + 1)].KeyNo, kCash);
    EXPECT_EQ(rows[0].Cnt, 0);
    EXPECT_EQ(rows[2].Cnt, 1) << "stripes count the account's rows after its heading";
  }
  // The bank's rows fill page 1 exactly: page 2 begins with the blank row, then the cash.
  const std::vector<Page> pages = AllPages(bankRows, false);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0].rows.back().ActNo, "TOTLINE0");
  ASSERT_GE(pages[1].rows.size(), 3u);
  EXPECT_EQ(pages[1].rows[0].ActNo, "");
  EXPECT_EQ(pages[1].rows[1].ActNo, "SYSLINE0");
  EXPECT_EQ(pages[1].rows[1].KeyNo, kCash);
  EXPECT_EQ(Shown(pages), TableRows(false));
}

TEST_F(Report02RowsTest, CellsShowOneDatePerDayAndPlaceholdersForNoAmount) {
  Make();
  const std::vector<Page> pages = AllPages(40, true);
  const std::vector<TReport02Row>& rows = pages.at(0).rows;
  ASSERT_EQ(rows.at(0).KeyNo, kBank);
  QStringList dates, balances, ins, outs;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].ActNo == u"TOTLINE0") continue;
    const nk::repo::TReport02Cells c =
        nk::repo::Report02EntryCells(request_, rows[i], i > 0 ? rows[i - 1].ActData.JDate : QString());
    dates << c.date;
    balances << c.balance;
    ins << c.in;
    outs << c.out;
  }
  // The carried balance (1,000 opening + 100,000 of February), then March day by day.
  const QStringList expectedDates = {"03/01(金)", "", "", "", "03/05(火)", "03/10(日)", "03/31(日)"};
  EXPECT_EQ(dates, expectedDates);
  EXPECT_EQ(balances.at(0), "101,000") << "the balance brought forward";
  EXPECT_EQ(ins.at(0), "");
  EXPECT_EQ(outs.at(0), "");
  EXPECT_EQ(ins.at(1), "300,000");
  EXPECT_EQ(balances.at(1), "401,000");
  EXPECT_EQ(outs.at(2), "5,000");
  EXPECT_EQ(outs.at(5), "20,000") << "the card payment";
  // The balance cell of rows without an amount: "--- ", but the brought-forward rows show theirs.
  struct Case {
    const char* actNo;
    int64_t amount;
    const char* balance;
  };
  for (const Case c : {Case{"000000010000", 0, "--- "}, Case{"SYSLINE1", 0, "5,000"}, Case{"SYSLINE2", 0, "5,000"},
                       Case{"SYSLINE3", 0, "--- "}, Case{"000000010000", 10, "5,000"}}) {
    TReport02Row r;
    r.KeyNo = kBank;
    r.ActNo = QString::fromLatin1(c.actNo);
    r.ActData.JDate = QStringLiteral("2024/03/02");
    r.Value1 = Currency::FromInt(c.amount);
    r.Carry = Currency::FromInt(5000);
    EXPECT_EQ(nk::repo::Report02EntryCells(request_, r, QString()).balance, QString::fromLatin1(c.balance)) << c.actNo;
    r.KeyNo = kCard;
    if (QString::fromLatin1(c.balance) != u"--- ")
      EXPECT_EQ(nk::repo::Report02EntryCells(request_, r, QString()).balance, u'-' + QString::fromLatin1(c.balance))
          << "a liability turned, " << c.actNo;
  }
}

TEST_F(Report02RowsTest, TheCardShowsLiabilitySignsTitlesAndThePaymentFromItsSide) {
  Make();
  using nk::repo::Report02TitleText;
  EXPECT_EQ(Report02TitleText(request_, 5, kCard, true), "減少額");
  EXPECT_EQ(Report02TitleText(request_, 7, kCard, false), "負債残高");
  EXPECT_EQ(Report02TitleText(request_, 5, kBank, true), "入金額");
  EXPECT_EQ(nk::repo::Report02TypeCaption(false, kCard), "負　債");
  EXPECT_EQ(nk::repo::Report02TypeCaption(true, kCard), "カード");

  const std::vector<Page> pages = AllPages(40, true);
  const Page* card = nullptr;
  for (const Page& p : pages)
    if (!p.rows.empty() && p.rows[0].KeyNo == kCard) card = &p;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->kind, u'2');
  const TReport02Row* payment = nullptr;
  for (const TReport02Row& r : card->rows)
    if (r.ActData.Notes == u"カード引落") payment = &r;
  ASSERT_NE(payment, nullptr);
  EXPECT_EQ(payment->ActData.AccNo, kCard) << "turned to the card's side";
  EXPECT_EQ(payment->ActData.CatNo, kBank);
  const nk::repo::TReport02Cells c = nk::repo::Report02EntryCells(request_, *payment, QString());
  EXPECT_TRUE(c.category.contains(QStringLiteral("普通預金"))) << c.category.toStdString();
  // The payment comes first in March and leaves the card 20,000 in credit: shown negative.
  EXPECT_EQ(c.balance, "-20,000");
  const TReport02Row& total = card->rows.back();
  ASSERT_EQ(total.ActNo, "TOTLINE0");
  const nk::repo::TReport02Cells t = nk::repo::Report02TotalCells(request_, total);
  EXPECT_EQ(t.balance, "-9,500");
}

TEST_F(Report02RowsTest, TotalsEqualTheBookedLines) {
  Make();
  const std::vector<Page> pages = AllPages(40, true);
  for (const QString& code : {kBank, kCash, kCard}) {
    SCOPED_TRACE(code.toStdString());
    const TReport02Row* total = Find(pages, code, QStringLiteral("TOTLINE0"));
    ASSERT_NE(total, nullptr);
    const nk::WideSum opening = Sum(code, "2000/01/01", "2024/02/29") +
                                (code == kBank ? Currency::FromInt(1000) : Currency());
    EXPECT_EQ(total->Carry, opening + Sum(code, "2024/03/01", "2024/03/31"));
    EXPECT_EQ(total->Value1, Sum(code, "2024/03/01", "2024/03/31", +1));
    EXPECT_EQ(total->Value2, Sum(code, "2024/03/01", "2024/03/31", -1));
    const nk::repo::TReport02Cells cells = nk::repo::Report02TotalCells(request_, *total);
    EXPECT_EQ(cells.out, FormatValueZero(QString(), 0, 0, (-total->Value2).ToExtended(), "n", QString()))
        << "the total out shown positive";
    // Every line of the month is a row of the account.
    int entries = 0;
    for (const Page& p : pages)
      for (const TReport02Row& r : p.rows)
        if (r.KeyNo == code && !r.ActNo.startsWith(u"SYSLINE") && !r.ActNo.startsWith(u"TOTLINE") && !r.ActNo.isEmpty())
          ++entries;
    EXPECT_EQ(entries, LinesOf(code));
  }
}

// A long account with many lines a day: a page seeks through the index to the same row a walk
// from the account's first row reaches.
TEST_F(Report02RowsTest, TheIndexSeeksWhereAWalkArrives) {
  for (int i = 0; i < 300; ++i)
    Store(Line(QStringLiteral("2024/03/%1").arg(1 + i % 3, 2, 10, QLatin1Char('0')), kCash, QStringLiteral("7A000001"),
               -(i + 1)));
  form_->ViewerMake(false);
  Make();
  TReportTable2& t = *module_->ReportTable2;
  QStringList walk;
  for (t.Find(kCash); !t.Eof() && t.Key().startsWith(kCash); t.Next()) walk << t.ActNo();
  ASSERT_EQ(index_.RowCount(kCash), walk.size());
  ASSERT_GT(walk.size(), 3 * nk::repo::Report02RowIndex::kStep);
  for (int p = 0; p < walk.size(); p += 7) {
    index_.Seek(t, kCash, p);
    ASSERT_FALSE(t.Eof());
    EXPECT_EQ(t.ActNo(), walk[p]) << p;
  }
  index_.Seek(t, kCash, int(walk.size()));
  ASSERT_FALSE(t.Eof());
  EXPECT_TRUE(t.Key().startsWith(kCard)) << "past the cash account: the next account's first row";
  EXPECT_EQ(Shown(AllPages(37, false)), TableRows(false));
}

}  // namespace
}  // namespace nktest::report02rows_test
