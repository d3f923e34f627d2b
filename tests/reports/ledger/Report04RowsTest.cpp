// The category detail: the texts and colours of its amounts, the files' sign rule, the rows of
// every page for many page heights, the journal rows against the booked lines, and its files.
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/MoneyConvert.h"
#include "reports/frame/PagePlacement.h"
#include "reports/ledger/DetailPageRows.h"
#include "reports/ledger/Report04File.h"
#include "reports/ledger/Report04Rows.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

const QString kCategoryDetail = QStringLiteral("カテゴリー(分類)の明細　報告書");

TEST(Report04Texts, AmountsAreSignedAndColouredByTheClassOfThePage) {
  BaseMTypeDecimals = 0;
  struct Case {
    char16_t page;
    const char* key;
    int64_t value;
    const char* text;
    TColor color;
  } cases[] = {
      {u'7', "7A000001", -1000, "1,000", clBlack},  // an expense
      {u'7', "7A000001", 300, "+300", clBlue},      // a refund
      {u'6', "6A000001", -500, "-500", clRed},      // a negative income
      {u'6', "6A000001", 300000, "300,000", clBlack},
      {u'9', "9A700003", 300, "+300", clBlue},  // calculated, expense kind
      {u'9', "9A700003", -300, "300", clBlack},
      {u'9', "9A600002", -300, "-300", clRed},  // calculated, income kind
      {u'7', "7A000001", 0, "", clBlack},
  };
  for (const Case& c : cases) {
    QString text;
    TColor color = clNone;
    CategoryAmountText(QChar(c.page), QString::fromLatin1(c.key), Currency::FromInt(c.value), text, color);
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.key << " " << c.value;
    EXPECT_EQ(color, c.color) << c.key << " " << c.value;
  }
  EXPECT_EQ(ParenthesisedAmount(Currency::FromInt(-2500)), "(2,500)");
  EXPECT_EQ(ParenthesisedAmount(Currency()), "");
}

TEST(Report04Texts, FilesTurnTheExpenseSideAndMarkARefund) {
  BaseMTypeDecimals = 0;
  struct Case {
    const char* code;
    int64_t amount;
    const char* style;
    const char* cell;
    const char* text;
  } cases[] = {
      {"7A000001", -12345, "M28", "12,345", "12,345"},
      {"7A000001", 200, "M30", "200", "-200"},
      {"9A700003", 200, "M30", "200", "-200"},
      {"9A600002", 200, "M28", "200", "200"},
      {"6A000001", 300000, "M28", "300,000", "300,000"},
      {"6A000001", -500, "M28", "-500", "-500"},
      {"7A000001", 0, "M28", "0", "0"},
  };
  for (const Case& c : cases) {
    QString style, cell;
    nk::repo::report04::ExportAmountCell(QString::fromLatin1(c.code), Currency::FromInt(c.amount), style, cell);
    EXPECT_EQ(style, QString::fromLatin1(c.style)) << c.code << " " << c.amount;
    EXPECT_EQ(cell, QString::fromLatin1(c.cell)) << c.code << " " << c.amount;
    EXPECT_EQ(nk::repo::report04::ExportAmountText(QString::fromLatin1(c.code), Currency::FromInt(c.amount)), QString::fromLatin1(c.text))
        << c.code << " " << c.amount;
  }
  EXPECT_EQ(GroupCaption("6A000001"), "収　入");
  EXPECT_EQ(GroupCaption("7A000001"), "支　出");
  EXPECT_EQ(GroupCaption("9A600001"), "計算カテゴリー");
  EXPECT_EQ(GroupCaption("1A000001"), "");
}

TEST(Report04Texts, TransfersTurnToTheMemberAccountEarlierInTheList) {
  FillCatalogue();
  struct Case {
    const char* members;
    const char* acc;
    const char* cat;
    TTRType type;
    const char* wantAcc;
  } cases[] = {
      {"1A000002", "1A000002", "1A000001", ttNone, "1A000001"},          // only the account side is a member
      {"1A000001", "1A000002", "1A000001", ttNone, "1A000002"},          // the category side is: kept
      {"1A000001;1A000002", "1A000002", "1A000001", ttNone, "1A000001"},  // both: the earlier in the list
      {"1A000001;1A000002", "1A000001", "1A000002", ttNone, "1A000001"},
      {"1A500004", "1A500004", "1A500007", ttMove, "1A500007"},  // a move between brand holdings
      {"1A500004", "1A500004", "1A500007", ttBuy, "1A500004"},   // a trade is no transfer
      {"7A000001", "1A000001", "7A000001", ttNone, "1A000001"},  // a category line
  };
  for (const Case& c : cases) {
    TActData d;
    ActDataClear(d);
    d.AccNo = QString::fromLatin1(c.acc);
    d.CatNo = QString::fromLatin1(c.cat);
    d.TRType = c.type;
    d.AValue = Currency::FromInt(-100);
    OrientTransfer(QString::fromLatin1(c.members), d);
    EXPECT_EQ(d.AccNo, QString::fromLatin1(c.wantAcc)) << c.members << " " << c.acc << " " << c.cat;
  }
}

class Report04Test : public DetailReportTest {
 protected:
  void SetUp() override {
    DetailReportTest::SetUp();
    transferNo_ = Store(Line("2024/03/20", "1A000001", "1A000002", -3000));
    form_->ViewerMake(false);
    WriteLoan("2A000008", "住宅ローン", "", "2015/04/01", "2015/04/01", "30000000", "00000900", "1A000001",
              {{"0001", "2024/02/27", "1.5", "50000", "12000"}, {"0002", "2024/03/27", "2.125", "51000", "11000"}});
    work_.KeyList =
        QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費"), Key("7A800000", "その他"),
                    Key("9A700003", "支出計", "7A000001"), Key("9A600001", "収支", "6A000001;7A000001;1A000002")};
    ReportLayout.DateFmt = QStringLiteral("mm/dd(aaa)");
  }
  // Adds a row of the journal line ActNo with Amount to Code's rows (as the data step writes
  // one) and counts it in Code's key line.
  void AddRow(const QString& code, const QString& date, const QString& actNo, int64_t amount) {
    TReportTable2& t = *module_->ReportTable2;
    t.Append();
    t.SetKey(code + date + QStringLiteral("09998"));
    t.SetActNo(actNo);
    t.SetKeyNo(code);
    t.SetPValue(Currency::FromInt(amount));
    t.Post();
    for (QString& line : work_.KeyList)
      if (GetTabField(line, 1) == code) line = SetTabField(line, 4, QString::number(ParseInt(GetTabField(line, 4)) + 1));
  }
  // The number of the first journal line of March that a trade made besides its own (a fee, a
  // gain).
  QString TradeLineNo() {
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    for (a.First(); !a.Eof(); a.Next())
      if (IsTradeAct(a.JActType(), false) && a.JKey().startsWith(u"2024/03") && !nk::KeyActNo(a.JKey()).endsWith(u"0000"))
        return nk::KeyActNo(a.JKey());
    return {};
  }
  std::vector<std::vector<TReport04Row>> Pages(int linePerPage, bool pageBreak, std::vector<QChar>* types = nullptr) {
    QStringList list;
    MakePageList(work_.KeyList, list, linePerPage, pageBreak);
    std::vector<std::vector<TReport04Row>> pages;
    for (const QString& entry : list) {
      QChar type;
      pages.push_back(ReadReport04Page(*module_, work_.KeyList, entry, linePerPage, pageBreak, type));
      if (types) types->push_back(type);
    }
    return pages;
  }
  // Every row of the table in work_.KeyList order, as "code actNo", without headings when asked.
  QStringList TableRows(bool headings) {
    QStringList out;
    TReportTable2& t = *module_->ReportTable2;
    for (const QString& line : work_.KeyList) {
      const QString code = GetTabField(line, 1);
      for (t.Find(code); !t.Eof() && t.Key().startsWith(code); t.Next())
        if (headings || t.ActNo() != u"SYSLINE0") out << code + u' ' + t.ActNo();
    }
    return out;
  }
  QString transferNo_;
};

// For page heights from tiny to roomy, with and without a page per category: every row lands on
// exactly one page in order, separators stand only between categories (first on a page after a
// category that filled the page before, never alone on a page nor after the last of its class),
// classes never share a page, and the shading count runs per category on each page.
TEST_F(Report04Test, EveryRowLandsOnExactlyOnePage) {
  ASSERT_TRUE(Make(kCategoryDetail, "REPORT04"));
  bool categoryFilledAPage = false, separatorStartsAPage = false;
  for (bool pageBreak : {true, false}) {
    const QStringList want = TableRows(!pageBreak);
    for (int lines = 2; lines <= 30; ++lines) {
      SCOPED_TRACE(testing::Message() << "lines " << lines << " break " << pageBreak);
      std::vector<QChar> types;
      const auto pages = Pages(lines, pageBreak, &types);
      QStringList got;
      for (size_t p = 0; p < pages.size(); ++p) {
        const auto& rows = pages[p];
        ASSERT_FALSE(rows.empty()) << "page " << p;
        ASSERT_LE(static_cast<int>(rows.size()), lines);
        QString previousKey;
        int cnt = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
          const TReport04Row& row = rows[r];
          if (row.ActNo.isEmpty()) {
            EXPECT_FALSE(pageBreak);
            if (r == 0) {
              separatorStartsAPage = true;
              ASSERT_GT(p, 0u);
              EXPECT_EQ(pages[p - 1].back().ActNo, "TOTLINE0") << "the category's total ended the page before";
              EXPECT_GT(rows.size(), 1u) << "a page never holds only a separator";
              EXPECT_EQ(rows[1].KeyNo[0], types[p]) << "the next category of the class follows it";
            } else {
              EXPECT_EQ(rows[r - 1].ActNo, "TOTLINE0") << "a separator follows a category's total";
            }
            continue;
          }
          EXPECT_EQ(row.KeyNo[0], types[p]) << "one class a page";
          if (row.KeyNo != previousKey) cnt = 0;
          previousKey = row.KeyNo;
          EXPECT_EQ(row.Cnt, cnt) << row.ActNo.toStdString();
          if (row.ActNo != u"SYSLINE0") ++cnt;
          got << row.KeyNo + u' ' + row.ActNo;
        }
        if (pageBreak) {
          for (const TReport04Row& row : rows) EXPECT_EQ(row.KeyNo, rows.front().KeyNo) << "one category a page";
        } else if (static_cast<int>(rows.size()) == lines && rows.back().ActNo == u"TOTLINE0" && p + 1 < pages.size()) {
          categoryFilledAPage = true;
        }
      }
      EXPECT_EQ(got, want);
    }
  }
  EXPECT_TRUE(categoryFilledAPage) << "some page height ends a category exactly at the bottom";
  EXPECT_TRUE(separatorStartsAPage) << "and the separator after it begins the next page";
}

// One page per category: its journal rows carry the booked lines of the period in date order
// with their memos, the total their sum; a transfer shows the other account's name, a date
// shows on the first row of its day only, the amounts follow the class rule, and a row that
// counts 0 shows the line's own amount in grey parentheses.
TEST_F(Report04Test, JournalRowsCarryTheBookedLines) {
  ASSERT_TRUE(Make(kCategoryDetail, "REPORT04"));
  AddRow("7A000001", "2024/03/20", transferNo_, 0);
  const auto pages = Pages(40, true);
  ASSERT_EQ(pages.size(), 5u);
  for (const auto& page : pages) {
    const QString code = page.front().KeyNo;
    SCOPED_TRACE(code.toStdString());
    if (code.startsWith(u'9') || code == u"7A800000") continue;
    std::vector<Booked> booked = InPeriod(code);
    std::stable_sort(booked.begin(), booked.end(), [](const Booked& a, const Booked& b) { return strcmp(a.date, b.date) < 0; });
    std::vector<const TReport04Row*> lines;
    for (const TReport04Row& row : page)
      if (!row.ActNo.startsWith(u"SYSLINE") && !row.ActNo.startsWith(u"TOTLINE") && !row.Value.IsZero()) lines.push_back(&row);
    ASSERT_EQ(lines.size(), booked.size());
    for (size_t i = 0; i < booked.size(); ++i) {
      EXPECT_EQ(lines[i]->ActData.JDate, QString::fromLatin1(booked[i].date));
      EXPECT_EQ(lines[i]->Value, Currency::FromInt(booked[i].amount));
      EXPECT_EQ(lines[i]->ActData.Notes, QString::fromUtf8(booked[i].memo));
    }
    EXPECT_EQ(page.back().ActNo, "TOTLINE0");
    EXPECT_EQ(page.back().Value, SumOf(code));
  }
  // The expense page, cell by cell.
  const auto& food = pages[1];
  ASSERT_EQ(food.front().KeyNo, "7A000001");
  struct Cell {
    int row, col;
    const char* text;
    TColor color;
  } cells[] = {
      {0, 0, "03/05(火)", clBlack},      {0, 1, "銀行:普通預金", clBlack}, {0, 2, "スーパー", clBlack},
      {0, 3, "家族", clBlack},           {0, 4, "1,200", clBlack},        {1, 0, "03/10(日)", clBlack},
      {1, 4, "12,345", clBlack},         {2, 0, "", clBlack},             {2, 4, "800", clBlack},
      {3, 4, "+200", clBlue},            {4, 0, "03/20(水)", clBlack},     {4, 4, "(3,000)", clGray},
      {5, 0, "03/31(日)", clBlack},      {5, 4, "700", clBlack},
  };
  for (const Cell& c : cells) {
    QString text;
    TColor color = clNone;
    JournalCellText(food, c.row, c.col, u'7', text, color);
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.row << "," << c.col;
    EXPECT_EQ(color, c.color) << c.row << "," << c.col;
  }
  QString text;
  TColor color;
  JournalCellText(food, 4, 1, u'7', text, color);
  EXPECT_EQ(text, "【資金移動】" + GetAccName("1A000001", 0)) << "the transfer names its account";
  JournalCellText(pages[0], 1, 4, u'6', text, color);
  EXPECT_EQ(text, "-500");
  EXPECT_EQ(color, clRed);
  // The calculated category holding the receiving account keeps it on the category side and
  // names the account the money came from.
  int transfers = 0;
  for (const TReport04Row& row : pages[4])
    if (row.ActNo == transferNo_) {
      ++transfers;
      EXPECT_EQ(row.ActData.CatNo, "1A000002");
      EXPECT_EQ(CategoryAccountText(row.ActData), "【資金移動】" + GetAccName("1A000001", 0));
    }
  EXPECT_EQ(transfers, 1);
}

// The files: text and CSV turn the expense side, SYLK keeps a refund positive with "M30", a row
// that counts 0 is written in parentheses ("M34"), a loan and a trade line carry their own
// texts in the memo column, and the transfer its other account's name.
TEST_F(Report04Test, FilesWriteTheExpenseSideAndTheLineTexts) {
  work_.KeyList = QStringList{Key("7A000001", "食費"), Key("7A800000", "その他")};
  ASSERT_TRUE(Make(kCategoryDetail, "REPORT04"));
  AddRow("7A000001", "2024/03/20", transferNo_, 0);
  WriteSteps({{"2024/03/15", ttBuy, "10001", 10, 1850, 18500, 300, 0, true, 104}});  // with a fee
  const QString trade = TradeLineNo();
  ASSERT_FALSE(trade.isEmpty());
  AddRow("7A800000", "2024/03/10", trade, -100);
  const QString title = QStringLiteral("カテゴリー明細");
  request_.SelectGroup = QStringLiteral("家族");
  auto write = [&](const QString& path) {
    return WriteReport04WorkFile(request_, work_, *module_, path, title, request_.SelectGroup);
  };

  const QStringList txt = FileLines(rfText, write);
  ASSERT_GE(txt.size(), 5);
  EXPECT_EQ(txt[0], title);
  EXPECT_TRUE(txt[1].startsWith("作成日："));
  EXPECT_EQ(txt[2], "期間：2024/03/01 ～ 2024/03/31");
  EXPECT_EQ(txt[3], "グループ：家族");
  const QString transferName = "【資金移動】" + GetAccName("1A000001", 0);
  for (const char* want : {"\t\tメ　モ\tグループ\t出金額", "03/10(日)\t銀行:普通預金\t八百屋\t\t12,345",
                           "03/12(火)\t銀行:普通預金\t返品\t\t-200", "食費の合計\t\t\t\t14,845"})
    EXPECT_TRUE(txt.contains(QString::fromUtf8(want))) << want << "\n" << txt.join("\n").toStdString();
  bool transferSeen = false, loanSeen = false, tradeSeen = false;
  for (const QString& line : txt) {
    if (line.contains(transferName)) {
      transferSeen = true;
      EXPECT_TRUE(line.endsWith("\t(3,000)")) << line.toStdString();
    }
    if (line.startsWith("03/27(水)")) {
      loanSeen = true;
      EXPECT_TRUE(GetTabField(line, 3).startsWith("[ﾛｰﾝ:住宅ローン]")) << line.toStdString();
      EXPECT_EQ(GetTabField(line, 5), "11,000");
    }
    if (line.startsWith("03/15(金)") && line.endsWith("\t100")) {
      tradeSeen = true;
      EXPECT_TRUE(GetTabField(line, 3).startsWith("[投資]")) << line.toStdString();
    }
  }
  EXPECT_TRUE(transferSeen && loanSeen && tradeSeen) << txt.join("\n").toStdString();

  const QStringList slk = FileLines(rfSylk, write);
  const auto refund = std::find(slk.begin(), slk.end(), QStringLiteral("F;FG0R;P6;SM30;X7"));
  ASSERT_NE(refund, slk.end()) << slk.join("\n").toStdString();
  EXPECT_EQ(*(refund + 1), "C;K200");
  const auto zero = std::find(slk.begin(), slk.end(), QStringLiteral("F;FG0R;P13;SM34;X7"));
  ASSERT_NE(zero, slk.end());
  EXPECT_EQ(*(zero + 1), "C;K3000");
  EXPECT_TRUE(slk.contains("C;K12345"));

  const QStringList csv = FileLines(rfCsv, write);
  EXPECT_TRUE(csv.contains("03/12(火),銀行:普通預金,返品,,-200")) << csv.join("\n").toStdString();
  const QString html = FileLines(rfHtml, write).join("\n");
  EXPECT_TRUE(html.contains("(3,000)")) << html.toStdString();
  EXPECT_TRUE(html.contains("m34") || html.contains("M34")) << html.toStdString();
}

}  // namespace
}  // namespace nktest
