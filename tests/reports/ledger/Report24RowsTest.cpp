// The brand reports' rows from hand-made summaries and trade lines: the page list and the rows
// of every page with and without a page per brand and with sales only, the blank row between
// groups, a half unit carried in, the cell texts and the margin titles, and the text and HTML
// files (non-sales in parentheses, a negative gain red).
#include "reports/frame/ReportCall.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTree.h"
#include "platform/Cp932.h"
#include "print/ExportWriter.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report24.h"
#include "reports/ledger/Report24File.h"
#include "reports/ledger/Report24Rows.h"
#include "store/Funcs.h"
#include "tests/common/TestSupport.h"
#include "tests/data/CatalogueFixture.h"

#include <gtest/gtest.h>

using namespace nk;
using namespace nk::repo;

namespace nktest::report24rows_test {
namespace {

const QString kBuy = TRTypeToCode(ttBuy), kSell = TRTypeToCode(ttSell);

// A trade line of brand position Kind + BrandIndex in the account of AccountIndex (31 fields).
QString Trade(const char* kindBrand, const char* date, const QString& code, const char* count, const char* price,
              const char* amount, const char* gain = "0", int accountIndex = 7) {
  QStringList f(31, QStringLiteral("0"));
  f[0] = QStringLiteral(".3%1").arg(accountIndex, 6, 10, QChar(u'0')) + QString::fromLatin1(kindBrand);
  f[1] = QString::fromLatin1(date);
  f[2] = code;
  f[3] = QString::fromLatin1(count);
  f[4] = QString::fromLatin1(price);
  f[5] = QString::fromLatin1(amount);
  f[7] = QString::fromLatin1(count);
  f[9] = QString::fromLatin1(amount);
  f[10] = QString::fromLatin1(price);
  f[16] = QString::fromLatin1(gain);
  f[17].clear();
  return f.join(u'\t');
}
QString Group(const char* kindBrand, const char* name) {
  return QStringLiteral("+2000007") + QString::fromLatin1(kindBrand) + u'\t' + QString::fromUtf8(name);
}
// A summary line: key, name, carried quantity, book, average, gain sum, trades, sales.
QString Summary(const char* key, const char* carry, const char* gain, int trades, int sales) {
  return QStringList{QString::fromLatin1(key), QStringLiteral("名前"), QString::fromLatin1(carry), QStringLiteral("150000"),
                     QStringLiteral("1500"), QString::fromLatin1(gain), QString::number(trades), QString::number(sales)}
      .join(u'\t');
}

class Report24RowsTest : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
  nk::repo::ReportWork work_;     // its key lists, handed to the window and the file writer
 protected:
  void SetUp() override {
    FillCatalogue();
    request_.Order1 = 1;
    request_.Date1 = QStringLiteral("2024/03/01");
    MakeScratchSubdir(QStringLiteral("rows"));
    ReportLayout.LayoutID = QStringLiteral("REPORT24");
    SetLayoutDefaults();
    LoadLayout(false);
    list_.KeyPos = 9;
    list_.KeyLen = 5;
    // トヨタ (brand index 0): carried 100, three trades in the period, one a sale;
    // ファンド (index 1): nothing carried, two purchases; 債券Ｘ (index 2): half a unit carried.
    list_.Assign({Group("10000", "トヨタ"), Trade("10000", "2024/01/10", kBuy, "100", "1500", "150000"),
                  Trade("10000", "2024/03/02", kBuy, "50", "1600", "80000"),
                  Trade("10000", "2024/03/05", kSell, "30", "1700", "51000", "-4200.75"),
                  Trade("10000", "2024/03/09", kBuy, "10", "1650", "16500"), Group("20001", "ファンド"),
                  Trade("20001", "2024/03/03", kBuy, "3", "12000.25", "36000.75"),
                  Trade("20001", "2024/03/04", kBuy, "2", "12100", "24200"), Group("30002", "債券Ｘ"),
                  Trade("30002", "2024/02/01", kBuy, "0.5", "1200", "600")});
    keys_ = {Summary("110001", "100", "-4200.75", 3, 1), Summary("220001", "0", "0", 2, 0),
             Summary("330001", "0.5", "0", 0, 0)};
  }
  TReport24Options Options(bool pageBreak, bool salesOnly, int lpp = 30) const {
    TReport24Options o;
    o.PageBreak = pageBreak;
    o.SalesOnly = salesOnly;
    o.LinePerPage = lpp;
    o.Order = 1;
    o.Date1 = request_.Date1;
    return o;
  }
  // "kind date-or-key" of every row of every page, pages joined by "|".
  QStringList Pages(const TReport24Options& o) const {
    QStringList out;
    for (const QString& entry : MakeGroupPageList(keys_, list_, o)) {
      QStringList rows;
      for (const TReport24Row& r : MakeReport24Page(keys_, list_, entry, o)) {
        if (r.Kind == kBrandTradeRow) rows << GetTabField(r.Line, 2).right(5);
        else if (r.Kind.isEmpty()) rows << QStringLiteral("-");
        else rows << r.Kind.left(3) + r.Kind.right(1) + u':' + r.Key;
      }
      out << entry + u'=' + rows.join(u' ');
    }
    return out;
  }

  TStringListEs list_;
  QStringList keys_;
};

TEST_F(Report24RowsTest, PagesAndRowsByOption) {
  struct Case {
    const char* name;
    bool pageBreak, salesOnly;
    int lpp;
    QStringList pages;
  } cases[] = {
      {"a page per brand: carried row, trades of the period, total; half a unit carried counts as none",
       true, false, 30,
       {"0;0;5=SYS1:110001 03/02 03/05 03/09 TOT0:110001", "1;0;3=03/03 03/04 TOT0:220001"}},
      {"a long group continues with its carried row only on its first page", true, false, 3,
       {"0;0;5=SYS1:110001 03/02 03/05", "0;3;2=03/09 TOT0:110001", "1;0;3=03/03 03/04 TOT0:220001"}},
      {"groups follow each other with a heading and a blank row between them", false, false, 30,
       {"0;0;7=SYS0:110001 SYS1:110001 03/02 03/05 03/09 TOT0:110001 - SYS0:220001 03/03 03/04 TOT0:220001"}},
      {"a group that does not fit begins where the page breaks", false, false, 8,
       {"0;0;7=SYS0:110001 SYS1:110001 03/02 03/05 03/09 TOT0:110001 - SYS0:220001",
        "1;1;3=03/03 03/04 TOT0:220001"}},
      {"a group ending at a page's bottom puts its blank row first on the next page", false, false, 6,
       {"0;0;7=SYS0:110001 SYS1:110001 03/02 03/05 03/09 TOT0:110001", "0;6;1=- SYS0:220001 03/03 03/04 TOT0:220001"}},
      {"sales only: no carried rows, only sales, groups without a sale have no page", true, true, 30,
       {"0;0;2=03/05 TOT0:110001"}},
      {"sales only without a page per brand: no blank row after the last group shown", false, true, 30,
       {"0;0;3=SYS0:110001 03/05 TOT0:110001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pages(Options(c.pageBreak, c.salesOnly, c.lpp)), c.pages);
  }
}

// Groups following each other over page heights from one row to roomy, with and without sales
// only: every row once in order, and a blank row only after a group's total (first on a page when
// that total ended the page before), never alone on a page.
TEST_F(Report24RowsTest, EveryRowOnceAndNoPageHoldsOnlyABlankRow) {
  for (const bool salesOnly : {false, true}) {
    const TReport24Options roomy = Options(false, salesOnly, 100);
    QStringList want;
    for (const TReport24Row& r : MakeReport24Page(keys_, list_, MakeGroupPageList(keys_, list_, roomy).value(0), roomy))
      if (!r.Kind.isEmpty()) want << r.Kind + r.Key + r.Line;
    for (int lpp = 1; lpp <= 14; ++lpp) {
      SCOPED_TRACE(testing::Message() << "rows " << lpp << " sales only " << salesOnly);
      const TReport24Options o = Options(false, salesOnly, lpp);
      QStringList got;
      QString lastKind;
      for (const QString& entry : MakeGroupPageList(keys_, list_, o)) {
        const std::vector<TReport24Row> page = MakeReport24Page(keys_, list_, entry, o);
        ASSERT_FALSE(page.empty()) << entry.toStdString();
        EXPECT_LE(static_cast<int>(page.size()), lpp);
        if (page.front().Kind.isEmpty()) EXPECT_GT(page.size(), 1u) << "a page holds only a blank row";
        for (size_t r = 0; r < page.size(); ++r) {
          if (page[r].Kind.isEmpty()) {
            EXPECT_EQ(r > 0 ? page[r - 1].Kind : lastKind, kBrandTotalRow);
            continue;
          }
          got << page[r].Kind + page[r].Key + page[r].Line;
        }
        lastKind = page.back().Kind;
      }
      EXPECT_EQ(got, want);
    }
  }
}

TEST_F(Report24RowsTest, CellsShowTheTradeAndTheSaleGainInTheBrandsDecimals) {
  const TReport24Options o = Options(true, false);
  const std::vector<TReport24Row> rows = MakeReport24Page(keys_, list_, QStringLiteral("0;0;5"), o);
  ASSERT_EQ(rows.size(), 5u);
  const auto texts = [&](size_t r) {
    QStringList out;
    for (int c = 0; c < 11; ++c)
      out << Report24Cell(rows[r], r > 0 ? &rows[r - 1] : nullptr, c, 1, request_.Date1).Text;
    return out;
  };
  const QStringList carry = texts(0);
  EXPECT_EQ(carry[0], "2024/03/01");
  EXPECT_EQ(carry[2], "繰越");
  EXPECT_EQ(carry.mid(7, 3), QStringList({"100", "150,000", "1,500"}));
  const QStringList buy = texts(1);
  EXPECT_EQ(buy[1], GetAccName(AccountList->Key(7), 0)) << "the trade's account";
  EXPECT_EQ(buy.mid(3, 5), QStringList({"50", "1,600", "80,000", "0", "50"}));
  EXPECT_EQ(buy[10], "") << "no gain for a purchase";
  const QStringList sale = texts(2);
  EXPECT_EQ(sale[1], "") << "the same account as the trade above";
  EXPECT_EQ(sale[10], "-4,201") << "yen amounts have no decimals";
  EXPECT_TRUE(Report24Cell(rows[2], &rows[1], 10, 1, request_.Date1).Negative);
  EXPECT_EQ(Report24Cell(rows[4], &rows[3], 10, 1, request_.Date1).Text, "-4,201") << "the total's gain sum";
  // A dollar fund: prices with two to six decimals, amounts with two.
  const std::vector<TReport24Row> fund = MakeReport24Page(keys_, list_, QStringLiteral("1;0;3"), o);
  EXPECT_EQ(Report24Cell(fund[0], nullptr, 4, 1, request_.Date1).Text, "12,000.25");
  EXPECT_EQ(Report24Cell(fund[1], &fund[0], 4, 1, request_.Date1).Text, "12,100.00");
  EXPECT_EQ(Report24Cell(fund[0], nullptr, 5, 1, request_.Date1).Text, "36,000.75");
  EXPECT_EQ(Report24Cell(fund[0], nullptr, 6, 1, request_.Date1).Text, "0.00");
  EXPECT_EQ(BrandPriceText(1234.5678912, 0), "1,234.567891") << "average prices show at most six decimals";
}

TEST_F(Report24RowsTest, MarginGroupsTitleTheirAmountAndPriceColumns) {
  struct Case {
    QChar kind;
    bool pageBreak;
    const char* amount;
    const char* price;
  } cases[] = {{u'5', true, "信売金額", "信売単価"},   {u'6', true, "信買金額", "信買単価"},
               {u'7', true, "金融売金額", "金融売単価"}, {u'8', true, "金融買金額", "金融買単価"},
               {u'5', false, "総投資額", "移動平均単価"}, {u'1', true, "総投資額", "移動平均単価"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Report24TitleText(9, c.kind, c.pageBreak), c.amount);
    EXPECT_EQ(Report24TitleText(10, c.kind, c.pageBreak), c.price);
    EXPECT_EQ(Report24TitleText(11, c.kind, c.pageBreak), "譲渡損益");
  }
}

// By brand-holding account: the group is the account, its carried row names it and the trade
// right below in the same account does not repeat it; the caption leads with the investment
// account.
TEST_F(Report24RowsTest, ByAccountTheCarriedRowNamesTheAccountOnce) {
  request_.Order1 = 0;
  TStringListEs byAccount;
  byAccount.KeyPos = 3;
  byAccount.KeyLen = 6;
  byAccount.Assign({QStringLiteral("+2000007") + QStringLiteral("10000\tトヨタ"),
                    Trade("10000", "2024/01/10", kBuy, "100", "1500", "150000"),
                    Trade("10000", "2024/03/02", kBuy, "50", "1600", "80000")});
  const QString account = AccountList->Key(7);
  const QStringList keys = {account + QStringLiteral("\tトヨタ\t100\t150000\t1500\t0\t1\t0")};
  TReport24Options o = Options(true, false);
  o.Order = 0;
  const QStringList pages = MakeGroupPageList(keys, byAccount, o);
  ASSERT_EQ(pages, QStringList({"0;0;3"}));
  const std::vector<TReport24Row> rows = MakeReport24Page(keys, byAccount, pages[0], o);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Report24Cell(rows[0], nullptr, 1, 0, request_.Date1).Text, GetAccName(account, 0));
  EXPECT_EQ(Report24Cell(rows[1], &rows[0], 1, 0, request_.Date1).Text, "") << "named by the carried row above";
  EXPECT_EQ(Report24Cell(rows[1], &rows[0], 2, 0, request_.Date1).Text,
            GetTRTypeName(ttBuy, QStringLiteral("1"), true));
  QString inv;
  GetInvestAccNo(account, inv);
  EXPECT_EQ(BrandGroupCaption(account, request_.Order1), GetAccName(inv, 3) + QStringLiteral(":トヨタ"));
  request_.Order1 = 1;
}

class Report24FileTest : public Report24RowsTest {
 protected:
  void SetUp() override {
    Report24RowsTest::SetUp();
    MakeScratchSubdir(QStringLiteral("file"));
    work_.KeyList = keys_;
    work_.InvestList.KeyPos = 9;
    work_.InvestList.KeyLen = 5;
    work_.InvestList.Assign(list_.Lines());
  }
  void TearDown() override {
    work_.KeyList.clear();
    work_.InvestList.Clear();
  }
  QStringList Lines(TReportFileType type) {
    ReportFileType = type;
    const QString path = MakeScratchSubdir(QStringLiteral("out")) + QStringLiteral("/report.tmp");
    EXPECT_TRUE(WriteReport24WorkFile(work_, path, QStringLiteral("銘柄別譲渡損益明細　報告書"), Options(true, false)));
    const QByteArray bytes = ReadAllBytes(path);
    QString text = bytes.startsWith("\xFF\xFE") ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                                      (bytes.size() - 2) / 2)
                                                 : nk::FromAnsi(bytes.constData(), bytes.size());
    return text.split(QStringLiteral("\r\n"));
  }
};

TEST_F(Report24FileTest, TextWritesNonSalesInParenthesesAndSalesWithTheirGain) {
  const QStringList lines = Lines(rfText);
  EXPECT_EQ(lines.mid(0, 4).join(u'|').contains(QStringLiteral("期日：2024/03/01")), true);
  const QString buy = GetTRTypeName(ttBuy, QStringLiteral("1"), true);
  EXPECT_TRUE(lines.contains(QStringLiteral("2024/03/02\t") + GetAccName(AccountList->Key(7), 0) + u'\t' + buy +
                             QStringLiteral("\t(50)\t(1,600)\t(80,000)\t(0)\t(50)\t(80,000)\t(1,600)")))
      << lines.join(u'\n').toStdString();
  bool sale = false, carry = false, total = false;
  for (const QString& l : lines) {
    const QStringList f = l.split(u'\t');
    if (f.value(0) == u"2024/03/05") {
      sale = true;
      EXPECT_EQ(f.size(), 11);
      EXPECT_EQ(f.value(3), "30");
      EXPECT_EQ(f.value(10), "-4,201");
    }
    if (f.value(2) == u"繰越" && f.value(7) == u"100") carry = true;
    if (f.value(0) == u"トヨタの合計") {
      total = true;
      EXPECT_EQ(f.size(), 11);
      EXPECT_EQ(f.value(10), "-4,201");
    }
  }
  EXPECT_TRUE(sale && carry && total) << lines.join(u'\n').toStdString();
}

// A group with lines but neither a carried-in row (half a unit carried) nor a trade of the
// period has no rows on the pages, yet every file writes its heading, column titles and total.
TEST_F(Report24FileTest, AGroupWithoutRowsOfThePeriodIsStillWritten) {
  const QString key = QStringLiteral("330001");
  const QString caption = BrandGroupCaption(key, 1), total = BrandTotalCaption(key, 1);
  for (const TReportFileType type : {rfText, rfCsv, rfHtml, rfSylk}) {
    SCOPED_TRACE(static_cast<int>(type));
    const QStringList lines = Lines(type);
    const QString all = lines.join(u'\n');
    const qsizetype head = all.indexOf(caption), end = all.indexOf(total);
    ASSERT_GE(head, 0) << all.toStdString();
    ASSERT_GT(end, head) << all.toStdString();
    EXPECT_TRUE(all.mid(head, end - head).contains(GetFieldName(11, u'0'))) << "the column titles";
  }
  const QStringList text = Lines(rfText);
  const qsizetype at = text.indexOf(caption);
  ASSERT_GE(at, 1);
  EXPECT_EQ(text.value(at - 1), QString());
  EXPECT_TRUE(text.value(at + 1).startsWith(QStringLiteral("\t\t\t"))) << text.value(at + 1).toStdString();
  EXPECT_EQ(text.value(at + 2), total + QStringLiteral("\t\t\t\t\t\t\t\t\t\t0"));
}

// A brand bought twice for 900,000,000,000,000 before the period and sold whole for 2,000,000 in it: the
// realised list writes the invested total and the loss with all their digits, past what an amount
// holds. Their cells show "#" marks, as the analysis window shows such a figure, on the page and in
// every file; never the range's end nor digits past the range. A figure stopped at the range's end
// shows marks too; the quantity and the average price their figures, and the carried row is there
// although its quantity is past what a 32-bit whole number holds.
TEST_F(Report24FileTest, AmountsPastTheRangeShowMarksOnThePageAndInEveryFile) {
  const auto trade = [](const char* date, const QString& code, const char* count, const char* price,
                        const char* amount, const char* invested, const char* gain) {
    QStringList f = Trade("10000", date, code, count, price, amount, gain).split(u'\t');
    f[9] = QString::fromLatin1(invested);
    f[10] = QStringLiteral("900");  // the average price
    return f.join(u'\t');
  };
  list_.Assign({Group("10000", "トヨタ"),
                trade("2024/01/10", kBuy, "1000000000000", "900", "900000000000000", "900000000000000", "0"),
                trade("2024/02/13", kBuy, "1000000000000", "900", "900000000000000", "1800000000000000", "0"),
                trade("2024/03/05", kSell, "2000000000000", "0.000001", "2000000", "0", "-1799999999998000"),
                trade("2024/03/06", kBuy, "1", "1", "922337203685477.5807", "922337203685477.5807", "0")});
  keys_ = {QStringLiteral("110001\t名前\t2000000000000\t1800000000000000\t900\t-1799999999998000\t2\t1")};
  work_.KeyList = keys_;
  work_.InvestList.Assign(list_.Lines());
  const QString marks(17, u'#');

  const TReport24Options o = Options(true, false);
  const QStringList pages = MakeGroupPageList(keys_, list_, o);
  ASSERT_EQ(pages.size(), 1);
  const std::vector<TReport24Row> rows = MakeReport24Page(keys_, list_, pages[0], o);
  QStringList page;
  for (size_t r = 0; r < rows.size(); ++r) {
    QStringList cells;
    for (int c = 3; c < 11; ++c) cells << Report24Cell(rows[r], r > 0 ? &rows[r - 1] : nullptr, c, 1, request_.Date1).Text;
    page << cells.join(u'|');
  }
  ASSERT_GE(rows.size(), 4u) << page.join(u'\n').toStdString();
  EXPECT_EQ(page.value(0), "||||2,000,000,000,000|" + marks + "|900|") << "the carried row (a quantity past 2^31 too)";
  EXPECT_EQ(page.value(1), "2,000,000,000,000|0.000001|2,000,000|0|2,000,000,000,000|0|900|" + marks) << "the sale";
  EXPECT_EQ(page.value(2), "1|1|" + marks + "|0|1|" + marks + "|900|") << "an amount stopped at the range's end";
  EXPECT_TRUE(page.last().endsWith(u'|' + marks)) << "the total's gain: " << page.last().toStdString();

  for (const TReportFileType type : {rfText, rfCsv, rfHtml, rfSylk}) {
    SCOPED_TRACE(static_cast<int>(type));
    const QString all = Lines(type).join(u'\n');
    EXPECT_GE(all.count(marks), 5) << all.toStdString();
    for (const char* wrong : {"922,337", "922337", "1,800,000,000,000,000", "1800000000000000", "1,799,999", "1799999"})
      EXPECT_FALSE(all.contains(QLatin1String(wrong))) << wrong << "\n" << all.toStdString();
  }
}

TEST_F(Report24FileTest, HtmlMarksANegativeGainRed) {
  const QString html = Lines(rfHtml).join(u'\n');
  const qsizetype at = html.indexOf(QStringLiteral("-4,201"));
  ASSERT_GE(at, 0) << html.toStdString();
  const qsizetype cell = html.lastIndexOf(QStringLiteral("<td"), at);
  EXPECT_TRUE(html.mid(cell, at - cell).contains(HtmlRedClass(QStringLiteral("M28")), Qt::CaseInsensitive)) << html.mid(cell, at - cell + 8).toStdString();
}

}  // namespace
}  // namespace nktest::report24rows_test
