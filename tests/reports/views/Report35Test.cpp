// The investment analysis' tables: which cells each table leaves blank, what the number columns
// show, the currency column with and without conversion, pages over foldable groups, the window
// from a request as the analysis writes it (paging, closing a group on the last page, PDF text),
// an empty table, and the file of a Unicode name.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QtTest/QTest>

#include <algorithm>
#include <set>

#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "data/CatalogueCodes.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/DrawGrid.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report35.h"
#include "reports/views/Report35File.h"
#include "reports/views/Report35Rows.h"
#include "store/DataLifecycle.h"
#include "store/CommonIni.h"
#include "tests/reports/views/StatusFixture.h"
#include "tests/viewers/InfoFixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

QString Code(TTRType t) { return QString::fromLatin1(TRTypeCodeText(t)); }

// A line: key (state, level, account index, position kind, brand index), name, trade code and
// the numbers of fields 4 .. 18.
QString Line(const char* key, const QString& name, const QString& trade = QString(),
             std::vector<const char*> numbers = {}) {
  QStringList f = {QString::fromLatin1(key), name, trade};
  for (int i = 0; i < 15; ++i) f << (i < static_cast<int>(numbers.size()) ? QString::fromLatin1(numbers[i]) : "0");
  return f.join(u'\t');
}

// Fields 4 .. 18 of a holding: quantity, price, amount, fees, held, invested, total, average,
// (12), sold, market price, value or sale, fees, gain, ratio.
const std::vector<const char*> kHolding = {"100", "2500.5", "250050", "1200", "100", "251250", "251250", "2512.5",
                                           "0", "0", "3000", "300000", "0", "48750", "0.194"};

class Report35Test : public StatusLibraryTest {
 protected:
  void SetUp() override {
    StatusLibraryTest::SetUp();
    BaseMTypeKey = QStringLiteral("JP");
    BaseMTypeSymbol = QStringLiteral("￥");
    BaseMTypeDecimals = 0;
    MinusColor = clRed;
    infotest::MakeList(MTypeList, 1, 2, {"JP|円|￥|0|JPY", "US|ドル|$|2|USD"});
    infotest::MakeList(BrandList, 1, 5, {"10001|トヨタ|7203|0|JP|1|0|0", "20002|米国株ファンド|0000|0|US|2|0|0"});
    infotest::MakeList(AccountList, 3, 8,
                       {"-11H900000|資産アカウント||1H", "-21A000004|証券||13|JP|2024/01/01|0",
                        ".31A500004|トヨタ|10001|15||2024/01/01|100"});
  }
  // The request as the analysis writes it.
  void WriteInvestRequest(int invType, int invKind, int asBase, const QStringList& rows) {
    nk::ReportRequest r;
    r.reportName = QStringLiteral("投資の分析　報告書");
    r.keys = {{"InvestDate", "2024/06/28"}, {"InvType", QString::number(invType)}, {"InvKind", QString::number(invKind)},
              {"AsBaseMType", QString::number(asBase)}};
    ASSERT_TRUE(nk::WriteReportFile(nk::ReportRequestPath(), r));
    ASSERT_TRUE(WriteIniList(nk::ReportRequestPath(), QStringLiteral("INVEST"), rows, 0));
    request_.File = std::make_shared<const nk::MemIniFile>(nk::ReportRequestPath());  // the file as the library reads it
    request_.InvType = static_cast<uint8_t>(invType);
    static const char* const kLayouts[] = {"REPORT35", "REPORT36", "REPORT37"};
    UseLayout(QStringLiteral("投資の分析　報告書"), kLayouts[invType]);
  }
  // An account with its brands and trades, NAccounts times: a page's worth and more.
  static QStringList Rows(int accounts) {
    QStringList rows;
    for (int a = 0; a < accounts; ++a) {
      rows << Line("-10000010000", QStringLiteral("証券口座%1").arg(a + 1), QString(), kHolding);
      rows << Line("-20000011000", QStringLiteral("トヨタ"), QString(), kHolding);
      rows << Line(".30000011000", QStringLiteral("2024/04/01"), Code(ttBuy), kHolding);
      rows << Line(".30000011000", QStringLiteral("2024/05/10"), Code(ttDiv), kHolding);
      rows << Line(".20000011001", QStringLiteral("米国株ファンド"), QString(), kHolding);
      rows << Line(".00000000000", QString());
    }
    rows << Line(".10000000000", QStringLiteral("合計"), QString(), kHolding);
    return rows;
  }
};

std::set<int> Blanks(InvestTable t, const QString& line) {
  std::set<int> out;
  for (int c = 5; c <= InvestColumnCount(t); ++c)
    if (InvestCellBlank(t, SplitInvestLine(line), c)) out.insert(c);
  return out;
}

TEST_F(Report35Test, EachTableLeavesItsCellsBlank) {
  struct Case {
    const char* what;
    QString line;
    std::set<int> holder, expect, really;
  };
  const Case cases[] = {
      {"top line", Line(".10000000000", "x"), {5, 6, 10}, {5, 6, 8, 9, 10, 13}, {5, 6, 7, 9, 10, 11, 13}},
      {"margin brand", Line(".20000015000", "x"), {}, {5, 6, 8, 9, 10, 13}, {5, 6, 9, 13}},
      {"brand", Line(".20000011000", "x"), {}, {6}, {5, 6}},
      {"buy", Line(".30000011000", "x", Code(ttBuy)), {10, 11, 12}, {9, 10, 11, 12, 13}, {10, 12, 13}},
      {"decrease", Line(".30000011000", "x", Code(ttDec)), {10, 11, 12}, {9, 10, 11, 12, 13}, {10, 12, 13}},
      {"sell", Line(".30000011000", "x", Code(ttSell)), {10, 11, 12}, {9, 10, 11, 12, 13}, {8}},
      {"dividend", Line(".30000011000", "x", Code(ttDiv)), {10, 11, 12}, {9, 10, 11, 12, 13}, {8, 10}},
      {"margin buy", Line(".30000011000", "x", Code(ttCreBuy)), {10, 11, 12}, {8, 13}, {9, 10, 12, 13}},
      {"buy back", Line(".30000011000", "x", Code(ttBuyBack)), {10, 11, 12}, {8, 9, 10, 11, 12, 13}, {8, 9, 13}},
      {"unknown trade", Line(".30000011000", "x", "99"), {}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Blanks(InvestTable::Holder, c.line), c.holder) << c.what;
    EXPECT_EQ(Blanks(InvestTable::Expect, c.line), c.expect) << c.what;
    EXPECT_EQ(Blanks(InvestTable::Really, c.line), c.really) << c.what;
  }
}

// The forecast's account and total lines carry no fee (field 16 empty): their fee cell is empty
// as in the analysis window, where a brand line's fee shows, 0 included.
TEST_F(Report35Test, TheForecastFeeIsEmptyOnLinesWithoutOne) {
  const auto withFee = [](const char* key, const char* fee) {
    QStringList f = Line(key, "x", QString(), kHolding).split(u'\t');
    f[15] = QString::fromLatin1(fee);  // field 16
    return SplitInvestLine(f.join(u'\t'));
  };
  struct Case {
    const char* what;
    InvestLine line;
    bool shown;
    long double value;
  };
  const Case cases[] = {
      {"account line", withFee("-10000010000", ""), false, 0},
      {"total line", withFee(".10000000000", ""), false, 0},
      {"brand with a fee", withFee(".20000011000", "1200"), true, 1200},
      {"brand without a fee", withFee(".20000011000", "0"), true, 0},
  };
  for (const Case& c : cases) {
    long double v = -1;
    EXPECT_EQ(InvestCellValue(InvestTable::Expect, c.line, 11, v), c.shown) << c.what;
    if (c.shown) {
      EXPECT_EQ(v, c.value) << c.what;
    }
  }
}

TEST_F(Report35Test, NumberColumnsShowTheirFieldsInTheirFormats) {
  const InvestLine brand = SplitInvestLine(Line(".20000011000", "b", QString(), kHolding));
  std::vector<const char*> unsoldFields = kHolding;
  unsoldFields[11] = "0";
  const InvestLine unsold = SplitInvestLine(Line(".20000011000", "b", QString(), unsoldFields));
  // Proceeds past what a 32-bit whole number holds are a sale all the same.
  std::vector<const char*> bigSaleFields = kHolding;
  bigSaleFields[11] = "3000000000";
  const InvestLine bigSale = SplitInvestLine(Line(".20000011000", "b", QString(), bigSaleFields));
  struct Case {
    InvestTable table;
    const InvestLine* line;
    int col;
    int decimals;
    bool page;
    const char* text;
  };
  const Case cases[] = {
      {InvestTable::Holder, &brand, 5, 0, true, "100"},        // quantity, no trailing zeros
      {InvestTable::Holder, &brand, 6, 0, true, "2,500.5"},    // price: at least the decimals, up to 6
      {InvestTable::Holder, &brand, 6, 2, true, "2,500.50"},
      {InvestTable::Holder, &brand, 7, 0, true, "250,050"},    // amount: exactly the decimals
      {InvestTable::Holder, &brand, 9, 0, true, "251,250"},    // field 10
      {InvestTable::Expect, &brand, 13, 0, true, "19.40%"},    // ratio times 100
      {InvestTable::Expect, &brand, 13, 0, false, "19.40"},    // no "%" in files
      {InvestTable::Really, &brand, 10, 0, true, "300,000"},   // the sale
      {InvestTable::Really, &brand, 12, 0, true, "48,750"},
      {InvestTable::Really, &unsold, 12, 0, true, "---"},      // no sale: "---" on the page
      {InvestTable::Really, &unsold, 12, 0, false, "48,750"},  // the file writes the number
      {InvestTable::Really, &bigSale, 12, 0, true, "48,750"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InvestCellText(c.table, *c.line, c.col, c.decimals, c.page), c.text) << c.col;
  // Column 10 of the actual performance is field 15; its value is what "---" hides, so a sale
  // shows: negated on short positions and buy-backs.
  std::vector<const char*> sold = kHolding;
  sold[11] = "5000";  // field 15
  EXPECT_EQ(InvestCellText(InvestTable::Really, SplitInvestLine(Line(".20000015000", "b", {}, sold)), 10, 0, true), "-5,000");
  EXPECT_EQ(InvestCellText(InvestTable::Really, SplitInvestLine(Line(".20000016000", "b", {}, sold)), 10, 0, true), "5,000");
  EXPECT_EQ(InvestCellText(InvestTable::Really, SplitInvestLine(Line(".30000011000", "t", Code(ttBuyBack), sold)), 10, 0, true),
            "-5,000");
  EXPECT_EQ(InvestCellText(InvestTable::Really, SplitInvestLine(Line(".30000011000", "t", Code(ttDiv), sold)), 10, 0, true), "");
  // Margin trades show field 9 in the invested-total column.
  std::vector<const char*> margin = kHolding;
  margin[5] = "777";
  EXPECT_EQ(InvestCellText(InvestTable::Holder, SplitInvestLine(Line(".30000011000", "t", Code(ttCreBuy), margin)), 9, 0, true),
            "777");
}

// A holding valued past what an amount holds is written with all its digits; its amount cells show
// "#" marks, as the analysis window does, for it and for a figure stopped at the range's end, on the
// page and in the file; a figure just inside the range shows its digits.
TEST_F(Report35Test, AmountsPastTheRangeShowMarks) {
  std::vector<const char*> fields = kHolding;
  fields[11] = "12345678901234567890123.5";  // field 15, the market value, past the range
  fields[13] = "-922337203685477.5808";      // field 17, the profit, stopped at the range's end
  fields[2] = "922337203685477.5806";        // field 6, just inside
  const InvestLine line = SplitInvestLine(Line(".20000011000", "b", QString(), fields));
  const QString marks(17, u'#');
  for (bool page : {true, false}) {
    EXPECT_EQ(InvestCellText(InvestTable::Holder, line, 11, 0, page), marks) << page;
    EXPECT_EQ(InvestCellText(InvestTable::Holder, line, 12, 0, page), marks) << page;
    EXPECT_EQ(InvestCellText(InvestTable::Expect, line, 12, 0, page), marks) << page;
    EXPECT_EQ(InvestCellText(InvestTable::Really, line, 10, 0, page), marks) << page;
    EXPECT_EQ(InvestCellText(InvestTable::Holder, line, 7, 0, page), "922,337,203,685,478") << page;
  }
}

TEST_F(Report35Test, CurrencyColumnAndRowCurrency) {
  const InvestLine dollar = SplitInvestLine(Line(".20000011001", "f"));
  const InvestLine yen = SplitInvestLine(Line(".20000011000", "t"));
  int decimals = -1;
  EXPECT_EQ(InvestRowCurrency(dollar, true, false, decimals), "US");
  EXPECT_EQ(decimals, 2);
  EXPECT_EQ(InvestCurrencyText(dollar, true, false), "$");
  // Converted: "円換算" with the base currency's decimals (the numbers stay teal: not base).
  EXPECT_EQ(InvestRowCurrency(dollar, true, true, decimals), "US");
  EXPECT_EQ(decimals, 0);
  EXPECT_EQ(InvestCurrencyText(dollar, true, true), "円換算");
  EXPECT_EQ(InvestCurrencyText(yen, true, true), "￥");
  EXPECT_EQ(InvestCurrencyText(SplitInvestLine(Line(".30000011001", "t", Code(ttBuy))), true, true), "");
  EXPECT_EQ(InvestKindText(InvestBrandKey(dollar)), "投信");
  EXPECT_EQ(InvestTypeCaption(InvestTable::Holder, true), "保有銘柄のリスト：銘柄別");
  EXPECT_EQ(InvestTypeCaption(InvestTable::Really, false), "パフォーマンス（実績）：アカウント別");
  EXPECT_EQ(InvestColumnCount(InvestTable::Holder), 12);
  EXPECT_EQ(InvestColumnCount(InvestTable::Really), 13);
}

TEST_F(Report35Test, PagesSkipClosedGroups) {
  QStringList rows = Rows(2);  // 13 lines
  EXPECT_EQ(BuildInvestPages(rows, 100), QStringList({"0", "5", "10"}));
  rows[1][0] = u'+';  // close the first brand: its two trades are hidden
  EXPECT_EQ(BuildInvestPages(rows, 100), QStringList({"0", "7", "12"}));
  EXPECT_EQ(InvestPageRows(rows, 0, 100), std::vector<int>({0, 1, 4, 5, 6}));
  EXPECT_TRUE(BuildInvestPages(QStringList(), 100).isEmpty());
}

TEST_F(Report35Test, WindowPagesPrintsAndClosesAGroupOnTheLastPage) {
  WriteInvestRequest(0, 0, 1, Rows(8));
  TReport35Form* form = nullptr;
  int pages = 0;
  const bool ran = RunOnModal(
      [this] { Report35::ShowReport(request_); },
      {[&](QWidget* w) {
         form = dynamic_cast<TReport35Form*>(w);
         ASSERT_NE(form, nullptr);
         EXPECT_EQ(form->TypeLabel->text(), "保有銘柄のリスト：アカウント別");
         EXPECT_EQ(form->InvestDateLabel->text(), "評価日:2024/06/28");
         EXPECT_EQ(form->DetailGrid->ColCount(), 12);
         pages = form->PageCount;
         EXPECT_GE(pages, 2);
         Grab(form->ReportPagePanel, QStringLiteral("invest_page1.png"));
         UserClick(form->PrintBtn);
       },
       [&](QWidget*) { UserClick(form->SpeedButton7); },
       [&](QWidget*) {
         ASSERT_EQ(form->PageIndex, pages - 1);
         // The first group line on the last page: a click on its mark closes it.
         int row = -1;
         for (size_t r = 0; r < form->ValueList.size() && row < 0; ++r)
           if (SplitInvestLine(form->Work.KeyList[form->ValueList[r]]).State() == u'-') row = static_cast<int>(r);
         ASSERT_GE(row, 0);
         const int line = form->ValueList[static_cast<size_t>(row)];
         const TRect cell = form->DetailGrid->CellRect(0, row);
         Grab(form->ReportPagePanel, QStringLiteral("invest_last.png"));
         UserClick(form->DetailGrid->viewport(), QPoint(cell.Left + 8, (cell.Top + cell.Bottom) / 2));
         EXPECT_EQ(form->Work.KeyList[line][0], u'+');
         EXPECT_EQ(form->PageIndex, pages - 1) << "the page shown stays";
         EXPECT_EQ(form->ValueList[static_cast<size_t>(row)], line);
         EXPECT_EQ(form->ValueList[static_cast<size_t>(row) + 1], NextShownInvestLine(form->Work.KeyList, line));
         // A click right of the mark does not open it again.
         UserClick(form->DetailGrid->viewport(), QPoint(cell.Left + 80, (cell.Top + cell.Bottom) / 2));
         EXPECT_EQ(form->Work.KeyList[line][0], u'+');
       },
       [&](QWidget*) { UserClick(form->CloseBtn); }});
  EXPECT_TRUE(ran);
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("評価日:2024/06/28"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("証券口座1")));
  EXPECT_TRUE(text.contains(QStringLiteral("250,050")));
  EXPECT_TRUE(text.contains(QStringLiteral("円換算")));
}

// The title strip on the screen and on the printed page: a light grey band over the columns,
// the number columns' titles in black, a white rule at every column's left (doubled before the
// first number column) and a silver frame; the text columns' titles show in white while the
// splitters do.
TEST_F(Report35Test, TitleStripIsAGreyBandWithWhiteRulesOnScreenAndPaper) {
  WriteInvestRequest(0, 0, 0, Rows(2));
  const QColor grey(224, 224, 224), silver(192, 192, 192), white(Qt::white);
  TReport35Form* form = nullptr;
  std::vector<int> at;  // the column boundaries on the page
  int stripMiddle = 0;  // the strip's middle row on the page
  const bool ran = RunOnModal(
      [this] { Report35::ShowReport(request_); },
      {[&](QWidget* w) {
         form = dynamic_cast<TReport35Form*>(w);
         ASSERT_NE(form, nullptr);
         EXPECT_EQ(form->TypeLabel->pos(), QPoint(8, 58));
         UserMove(form->DetailGrid);  // the strip as it prints
       },
       [&](QWidget*) {
         ASSERT_FALSE(form->Splitter[0]->isVisible());
         at = form->SplitPosition;
         ASSERT_EQ(at.size(), 15u);
         stripMiddle = form->TitlePanel->y() + form->TitlePanel->height() / 2;
         const QImage strip = form->TitlePaintBox->grab().toImage();
         const int mid = strip.height() / 2;
         const auto px = [&](int x, int y) { return strip.pixelColor(x, y); };
         EXPECT_EQ(px(at[1] - 3, mid), white) << "left of the columns";
         EXPECT_EQ(px((at[2] + at[3]) / 2, mid), grey) << "over a text column";
         EXPECT_EQ(px((at[9] + at[10]) / 2, 4), grey) << "over a number column";
         for (int i = 2; i <= 12; ++i) {
           EXPECT_EQ(px(at[i] - 1, mid), white) << "rule left of column " << i;
           EXPECT_EQ(px(at[i] - 2, mid), grey) << "column " << i - 1;
         }
         EXPECT_EQ(px(at[5] - 3, mid), white) << "the second rule before the number columns";
         EXPECT_EQ(px(at[1], mid), silver);
         EXPECT_EQ(px(at[13] - 1, mid), silver);
         EXPECT_EQ(px((at[2] + at[3]) / 2, 0), silver) << "along the top";
         EXPECT_EQ(px(at[13] + 2, mid), white) << "right of the columns";
         const auto colourOf = [&](const QString& text) {
           for (const DrawnText& t : TextsDrawnBy(form->TitlePaintBox))
             if (t.text == text) return t.color;
           return QColor();
         };
         EXPECT_EQ(colourOf(QStringLiteral("取引数量")), QColor(Qt::black));
         EXPECT_FALSE(colourOf(QStringLiteral("銘柄")).isValid()) << "no title over the text columns";
         UserMove(form->TitlePaintBox, QPoint(5, 5));  // the splitters show
       },
       [&](QWidget*) {
         ASSERT_TRUE(form->Splitter[0]->isVisible());
         for (const DrawnText& t : TextsDrawnBy(form->TitlePaintBox))
           if (t.text == QStringLiteral("銘柄") || t.text == QStringLiteral("運用"))
             EXPECT_EQ(t.color, white) << t.text.toStdString();
         UserMove(form->DetailGrid);
         UserClick(form->PrintBtn);
       },
       [&](QWidget*) { UserClick(form->CloseBtn); }});
  ASSERT_TRUE(ran);
  // The printed page, at screen scale: the same band under the same boundaries.
  const QString png = UserPath + QStringLiteral("strip");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf_, png});
  ASSERT_TRUE(p.waitForStarted(10000)) << "pdftoppm (poppler-utils) is needed";
  p.waitForFinished(30000);
  const QImage page(png + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixelColor((at[2] + at[3]) / 2, stripMiddle), grey) << "over a text column";
  EXPECT_EQ(page.pixelColor((at[10] + at[11]) / 2, stripMiddle - 6), grey) << "over a number column";
  EXPECT_EQ(page.pixelColor(at[13] + 4, stripMiddle), white) << "right of the columns";
  EXPECT_EQ(page.pixelColor(at[1] - 4, stripMiddle), white) << "left of the columns";
}

// The black rule under the header spans the whole header band, margin to margin, on screen and
// on paper: over the layout's outer gaps beside the table too, as every other report draws it.
TEST_F(Report35Test, RuleUnderTheHeaderSpansTheHeaderBand) {
  WriteInvestRequest(0, 0, 0, Rows(2));
  const QColor white(Qt::white), black(Qt::black);
  TReport35Form* form = nullptr;
  std::vector<int> at;  // the column boundaries on the page
  int rule = 0;         // a row of the rule on the page
  QImage screen;
  const bool ran = RunOnModal([this] { Report35::ShowReport(request_); },
                              {[&](QWidget* w) {
                                 form = dynamic_cast<TReport35Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 UserMove(form->DetailGrid);
                               },
                               [&](QWidget*) {
                                 at = form->SplitPosition;
                                 ASSERT_EQ(at.size(), 15u);
                                 ASSERT_GT(at[1], at[0] + 4) << "a gap left of the table";
                                 ASSERT_GT(at[14], at[13] + 4) << "a gap right of the table";
                                 rule = form->HeaderPanel->y() + form->HeaderPanel->height() - 2;
                                 screen = form->ReportPagePanel->grab().toImage();
                                 UserClick(form->PrintBtn);
                               },
                               [&](QWidget*) { UserClick(form->CloseBtn); }});
  ASSERT_TRUE(ran);
  const QString png = UserPath + QStringLiteral("rule");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf_, png});
  ASSERT_TRUE(p.waitForStarted(10000)) << "pdftoppm (poppler-utils) is needed";
  p.waitForFinished(30000);
  const QImage paper(png + QStringLiteral(".png"));
  ASSERT_FALSE(paper.isNull());
  for (const auto& [image, where] : {std::pair{screen, "screen"}, std::pair{paper, "paper"}}) {
    SCOPED_TRACE(where);
    EXPECT_EQ(image.pixelColor(at[0], rule), black) << "at the left margin";
    EXPECT_EQ(image.pixelColor(at[1] - 2, rule), black) << "left of the table";
    EXPECT_EQ(image.pixelColor(at[1], rule), black) << "at the table's left edge";
    EXPECT_EQ(image.pixelColor(at[13] + 1, rule), black) << "right of the table";
    EXPECT_EQ(image.pixelColor(at[14] - 1, rule), black) << "at the right margin";
    EXPECT_EQ(image.pixelColor(at[0] - 2, rule), white) << "in the left margin";
    EXPECT_EQ(image.pixelColor(at[14] + 1, rule), white) << "in the right margin";
  }
}

// After the margins changed (as the layout dialog leaves them) every shown line is on exactly one
// page.
TEST_F(Report35Test, ChangedMarginsCutThePagesAgain) {
  WriteInvestRequest(1, 0, 0, Rows(8));
  TReport35Form* form = nullptr;
  std::vector<int> seen;
  const auto collect = [&] { seen.insert(seen.end(), form->ValueList.begin(), form->ValueList.end()); };
  std::vector<std::function<void(QWidget*)>> steps = {[&](QWidget* w) {
    form = dynamic_cast<TReport35Form*>(w);
    ASSERT_NE(form, nullptr);
    UserClick(form->SpeedButton6);  // page 2
  }};
  steps.push_back([&](QWidget*) {
    ReportLayout.TopMargin += 40;
    form->ApplyLayout();
    form->FormResize();
    UserClick(form->SpeedButton4);
  });
  for (int p = 0; p < 5; ++p)
    steps.push_back([&](QWidget*) {
      collect();
      UserClick(form->SpeedButton6);
    });
  QStringList lines;  // the window's lines as it closes
  steps.push_back([&](QWidget*) {
    lines = form->Work.KeyList;
    UserClick(form->CloseBtn);
  });
  ASSERT_TRUE(RunOnModal([this] { Report35::ShowReport(request_); }, steps));
  std::vector<int> shown;
  for (int i = 0; i < lines.size(); i = NextShownInvestLine(lines, i)) shown.push_back(i);
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, shown);
}

// The request the investment analysis writes for its actual performance on its own fixture
// (its golden copy), read by the window.
TEST_F(Report35Test, ActualPerformanceOfTheAnalysisRequest) {
  QString text = QString::fromUtf8(ReadAllBytes(FixturePath(QStringLiteral("invest/InvReport2.BTF"))));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  text.replace(QStringLiteral("{BOUNDS}"), QStringLiteral("0,0,800,600"));
  ASSERT_TRUE(WriteAllBytes(nk::ReportRequestPath(), QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(text)));
  request_.File = std::make_shared<const nk::MemIniFile>(nk::ReportRequestPath());  // the file as the library reads it
  request_.InvType = 2;
  UseLayout(QStringLiteral("投資の分析　報告書"), "REPORT37");
  TReport35Form* form = nullptr;
  QStringList lines;  // the window's lines
  const bool ran = RunOnModal([&] { Report35::ShowReport(request_); }, {[&](QWidget* w) {
                                form = dynamic_cast<TReport35Form*>(w);
                                ASSERT_NE(form, nullptr);
                                lines = form->Work.KeyList;
                                Grab(form->ReportPagePanel, QStringLiteral("invest_really.png"));
                                EXPECT_EQ(form->TypeLabel->text(), "パフォーマンス（実績）：アカウント別");
                                EXPECT_EQ(form->InvestDateLabel->text(), "評価日:2024/06/30");
                                EXPECT_EQ(form->DetailGrid->ColCount(), 13);
                                // The brands arrive closed: accounts, brands and the total show.
                                EXPECT_EQ(form->ValueList, std::vector<int>({0, 1, 5, 8, 9, 11, 13}));
                                UserClick(form->CloseBtn);
                              }});
  EXPECT_TRUE(ran);
  ASSERT_EQ(lines.size(), 14);
  const auto cell = [&lines](int line, int col) {
    return InvestCellText(InvestTable::Really, SplitInvestLine(lines[line]), col, 0, true);
  };
  EXPECT_EQ(cell(8, 12), "---") << "an account without sales";
  EXPECT_EQ(cell(8, 13), "") << "its ROI cell is blank";
  EXPECT_EQ(cell(9, 12), "---") << "a brand without sales";
  EXPECT_EQ(cell(9, 13), "---");
  EXPECT_EQ(cell(1, 10), "255,000");
  EXPECT_EQ(cell(1, 13), "3.95%");
  EXPECT_EQ(cell(5, 10), "420,000") << "a short position's sale negated";
  EXPECT_EQ(cell(13, 12), "47,150");
  EXPECT_EQ(InvestTradeText(SplitInvestLine(lines[4])), GetTRTypeName(CodeToTRType(QStringLiteral("10")), "1", true));
}

TEST_F(Report35Test, EmptyTableShowsAnEmptyPageWithTheButtonsOff) {
  WriteInvestRequest(2, 1, 0, {});
  TReport35Form* form = nullptr;
  const bool ran = RunOnModal([this] { Report35::ShowReport(request_); },
                              {[&](QWidget* w) {
                                 form = dynamic_cast<TReport35Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_EQ(form->PageCount, 0);
                                 EXPECT_TRUE(form->ValueList.empty());
                                 EXPECT_FALSE(form->PrintBtn->isEnabled());
                                 EXPECT_FALSE(form->FileOutBtn->isEnabled());
                                 EXPECT_FALSE(form->SpeedButton7->isEnabled());
                                 // The header still names the table.
                                 EXPECT_TRUE(form->TypeLabel->text().startsWith(QStringLiteral("パフォーマンス（実績）：")))
                                     << form->TypeLabel->text().toStdString();
                                 // Paging keys do nothing with no page.
                                 QTest::keyClick(form, Qt::Key_End);
                                 QTest::keyClick(form, Qt::Key_PageDown);
                               },
                               [&](QWidget*) {
                                 EXPECT_EQ(form->PageIndex, 0);
                                 EXPECT_FALSE(form->TypeLabel->text().isEmpty());
                                 UserClick(form->CloseBtn);
                               }});
  EXPECT_TRUE(ran);
}

TEST_F(Report35Test, FilesWriteShownLinesAndUnicodeNamesAsUtf16) {
  QStringList rows = Rows(1);
  rows[1] = Line("+20000011000", QStringLiteral("トヨタ🚗"), QString(), kHolding);  // closed, not CP932
  WriteInvestRequest(2, 0, 0, rows);
  const QString out = UserPath + QStringLiteral("invest.txt");
  QString error;
  ASSERT_TRUE(Report35::WriteReportFile(request_, out, error)) << error.toStdString();
  const QByteArray bytes = ReadAllBytes(out);
  ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
  const QStringList lines =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
          .split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.value(3), "");
  EXPECT_EQ(lines.value(4), "パフォーマンス（実績）：アカウント別");
  EXPECT_TRUE(lines.value(5).startsWith("\t\t\t\t取引数量\t約定単価\t保有数量")) << lines.value(5).toStdString();
  // Top line: its blank cells empty; the closed brand's trades are not written; no "---".
  EXPECT_EQ(lines.value(6), "証券口座1\t\t￥\t\t\t\t\t251,250\t\t\t\t48,750\t");
  EXPECT_TRUE(lines.value(7).startsWith("　トヨタ🚗\t株式\t￥\t\t"));
  EXPECT_TRUE(lines.value(7).contains("48,750\t19.40"));
  EXPECT_TRUE(lines.value(8).startsWith("　米国株ファンド\t投信\t$\t"));
  EXPECT_TRUE(lines.value(9).startsWith("合計\t")) << "the spacer line writes nothing";
}

// A dollar fund valued near the end of what an amount holds: every file (text, comma, HTML and
// sheet) writes the figures the page shows, to the cent, and "#" marks only where the page shows
// them (a figure past the range); none of them goes through a floating-point number's digits.
TEST_F(Report35Test, FilesWriteTheFiguresThePageShowsNearTheRangesEnd) {
  std::vector<const char*> fields = kHolding;
  fields[6] = "12345678901234567890123.5";  // field 10, the investment, past the range
  fields[11] = "400000000000000.45";        // field 15, the market value
  fields[13] = "922337203685477.5806";      // field 17, the profit, just inside the range
  const QString line = Line(".20000011001", QStringLiteral("米国株ファンド"), QString(), fields);
  WriteInvestRequest(0, 1, 0, {line});
  const InvestLine l = SplitInvestLine(line);
  EXPECT_EQ(InvestCellText(InvestTable::Holder, l, 9, 2, true), QString(17, u'#'));
  EXPECT_EQ(InvestCellText(InvestTable::Holder, l, 11, 2, true), "400,000,000,000,000.45");
  EXPECT_EQ(InvestCellText(InvestTable::Holder, l, 12, 2, true), "922,337,203,685,477.58");
  for (const char* ext : {"txt", "csv", "html", "slk"}) {
    SCOPED_TRACE(ext);
    const QString out = UserPath + QStringLiteral("near_the_end.") + QLatin1String(ext);
    QFile::remove(out);
    QString error;
    ASSERT_TRUE(Report35::WriteReportFile(request_, out, error)) << error.toStdString();
    const QByteArray bytes = ReadAllBytes(out);
    QString text = bytes.startsWith("\xFF\xFE") ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                                      (bytes.size() - 2) / 2)
                                                 : nk::FromAnsi(bytes.constData(), bytes.size());
    text.remove(u',');  // grouped on the page and in the text files, plain in the sheet
    EXPECT_TRUE(text.contains(QStringLiteral("400000000000000.45"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("922337203685477.58"))) << text.toStdString();
    EXPECT_EQ(text.count(QString(17, u'#')), 1) << text.toStdString();
  }
}

// Records every text the progress window's message line is painted with.
class ProgressTexts : public QObject {
 public:
  ProgressTexts() { qApp->installEventFilter(this); }
  ~ProgressTexts() override { qApp->removeEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (TProgBarForm* form = nk::ProgBarWindow(); form != nullptr && watched == form->MsgLabel)
        texts << form->MsgLabel->text();
    return false;
  }
};

// The window's file over a closed brand: the progress counts the shown lines and steps once for
// each of them, none for the closed brand's trades; its message line names no line.
TEST_F(Report35Test, TheFilesProgressStepsTheShownLines) {
  QStringList rows = Rows(1);
  rows[1] = Line("+20000011000", QStringLiteral("トヨタ"), QString(), kHolding);  // closed
  WriteInvestRequest(2, 0, 0, rows);
  const QString out = UserPath + QStringLiteral("進捗.txt");
  QFile::remove(out);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter != nullptr) *r.chosenFilter = nk::rfText;
    return out;
  };
  nk::SetProgBarWindowless(false);  // the progress keeps its count only with its window
  ProgressTexts painted;
  int lines = 0, shown = 0;
  const bool ran = RunOnModal([this] { Report35::ShowReport(request_); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport35Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 lines = int(form->Work.KeyList.size());
                                 for (int i = 0; i < lines; i = NextShownInvestLine(form->Work.KeyList, i)) ++shown;
                                 UserClick(form->FileOutBtn);
                               },
                               [&](QWidget* w) { UserClick(dynamic_cast<TReport35Form*>(w)->CloseBtn); }});
  nk::SetProgBarWindowless(true);
  nk::ResetLifecycleLinks();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(QFile::exists(out));
  ASSERT_LT(shown, lines) << "the closed brand hides its trades";
  EXPECT_DOUBLE_EQ(nk::ProgBarProgress().StepSize, shown / 100.0);
  EXPECT_EQ(nk::ProgBarProgress().DoneCount, shown);
  ASSERT_FALSE(painted.texts.isEmpty()) << "the progress window was painted";
  for (const QString& t : painted.texts) EXPECT_TRUE(t.isEmpty()) << t.toStdString();
}

// The file rounds the amounts to four decimals before it formats them; the page does not.
TEST_F(Report35Test, FileRoundsAmountsToFourDecimalsFirst) {
  std::vector<const char*> fields = kHolding;
  fields[2] = "250050.49996";  // field 6, the contract amount
  const QString line = Line(".20000011000", QStringLiteral("トヨタ"), QString(), fields);
  WriteInvestRequest(0, 1, 0, {line});
  EXPECT_EQ(InvestCellText(InvestTable::Holder, SplitInvestLine(line), 7, 0, true), "250,050");
  const QString out = UserPath + QStringLiteral("rounded.txt");
  QString error;
  ASSERT_TRUE(Report35::WriteReportFile(request_, out, error)) << error.toStdString();
  const QByteArray bytes = ReadAllBytes(out);
  const QStringList lines = nk::FromAnsi(bytes.constData(), bytes.size()).split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines.value(6).startsWith(QStringLiteral("　トヨタ\t株式\t￥\t\t100\t2,500.5\t250,051\t1,200\t")))
      << lines.value(6).toStdString();
}

}  // namespace
}  // namespace nktest
