// The cash-flow report: its kinds' amounts against the booked lines, the plain report's summary
// lines, the pages of both reports with headers collapsed, the amount cells that open, and its
// files' title blocks in the four formats.
#include <QMap>

#include "print/ExportWriter.h"
#include "reports/ledger/Report05File.h"
#include "reports/ledger/Report05Rows.h"
#include "store/Funcs.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest::report05_test {
namespace {

const QString kPlain = QStringLiteral("キャッシュフロー　報告書");
const QString kDetailed = QStringLiteral("キャッシュフロー　詳細　報告書");

// Builds one line in the form GetTabField reads: code, caption, kind codes and amount, numbered
// from 1 and parted by tabs. An empty argument still keeps its tab, so the fields after it do not
// shift.
QString Line(const char* key, const char* caption, const char* codes, const char* amount) {
  return QString::fromUtf8(key) + u'\t' + QString::fromUtf8(caption) + u'\t' + QString::fromUtf8(codes) + u'\t' +
         QString::fromUtf8(amount);
}

// The lines of a detailed report as the data step leaves them: income and transfers in, food
// and a transfer out, a net outflow.
QStringList DetailedLines() {
  // Tests address these 17 lines by position: 0 and 9 are the side headers, 1 and 10 the first
  // kind header of each side, 16 the net. The amounts add up, 600 + 400 = 1000 in, 1200 + 300 =
  // 1500 out, net -500, so a changed amount must be carried through its totals. The first
  // character is the mark: "-" an expanded header, "+" a collapsed one, "." a line that does not
  // collapse, "T" a total and "N" a blank line.
  return {Line("-19S600000", "入金", "", "1000"),
          Line("-29S600001", "収入による入金", "9S600001", "600"),
          Line(".39S6000016A000001", "給与", "9S600001;DETAIL;6A000001", "600"),
          Line("T29S600001", "収入による入金の合計", "9S600001", "600"),
          Line("-29S600002", "資金移動による入金", "9S600002", "400"),
          Line(".39S6000021A000002", "普通預金", "9S600002;DETAIL;1A000002", "400"),
          Line("T29S600002", "資金移動による入金の合計", "9S600002", "400"),
          Line("T19S600000", "入金の合計", "", "1000"),
          Line("N09S600000", "", "", ""),
          Line("-19S700000", "出金", "", "1500"),
          Line("-29S700001", "支出による出金", "9S700001", "1500"),
          Line(".39S7000017A000001", "食費", "9S700001;DETAIL;7A000001", "1200"),
          Line(".39S7000017A000002", "外食", "9S700001;DETAIL;7A000002", "300"),
          Line("T29S700001", "支出による出金の合計", "9S700001", "1500"),
          Line("T19S700000", "出金の合計", "", "1500"),
          Line("N09S700000", "", "", ""),
          Line("T09H700000", "入金の合計－出金の合計", "", "-500")};
}

QStringList Codes(const std::vector<TReport05Row>& rows) {
  QStringList out;
  for (const TReport05Row& r : rows) out << r.Code;
  return out;
}

TEST(Report05Lines, PlainSummaryTakesTheKindTotalsAndLeavesAbsentKindsOut) {
  const QStringList s = BuildSummaryLines(DetailedLines());
  QStringList keys;
  for (const QString& l : s) keys << GetTabField(l, 1);
  // The kinds change from "-29..." to ".29..." because they cannot be collapsed in the plain
  // report; only the sides keep a "-". The blank N09S600000 comes twice, at the top and after the
  // inflows, so a code does not identify a line by itself.
  EXPECT_EQ(keys, QStringList({"N09S600000", "-19S600000", ".29S600001", ".29S600002", "T19S600000", "N09S600000",
                               "-19S700000", ".29S700001", "T19S700000", "N09S700000", "T09H700000"}))
      << "no line for the kinds without amounts";
  EXPECT_EQ(GetTabField(s[1], 2), "入　金");
  // The side's header lists its three kinds even though the third has no amount and so no line
  // here. In the detailed lines the same field is empty.
  EXPECT_EQ(GetTabField(s[1], 3), "9S600001;9S600002;9S600003");
  EXPECT_EQ(GetTabField(s[2], 2), "収入による入金");
  EXPECT_EQ(GetTabField(s[2], 3), "9S600001");
  EXPECT_EQ(CashFlowLineValue(s[2]), Currency::FromInt(600)) << "the kind's header amount";
  EXPECT_EQ(CashFlowLineValue(s[10]), Currency::FromInt(-500));
}

TEST(Report05Lines, PlainPageCollapsingTheInflowsHidesItsKindsAndTotal) {
  QStringList s = BuildSummaryLines(DetailedLines());
  // A page entry is the index of the page's first line, as text. At 20 pixels a row a height of 40
  // would hold two rows, yet the plain report puts its 11 lines on one page.
  EXPECT_EQ(BuildCashFlowPages(s, false, 40), QStringList{"0"}) << "one page whatever its height";
  QChar mode;
  EXPECT_EQ(ReadReport05Page(s, false, 0, 40, mode).size(), static_cast<size_t>(s.size()));
  // The collapsed state lives in the line list itself, as the first character of the header.
  // Changing that character is enough: the same page, read again from index 0, drops the two kinds
  // and the side's total, leaving 8 of 11 lines.
  s[1][0] = u'+';
  const QStringList shown = Codes(ReadReport05Page(s, false, 0, 40, mode));
  EXPECT_EQ(shown, QStringList({"N09S600000", "+19S600000", "N09S600000", "-19S700000", ".29S700001", "T19S700000",
                                "N09S700000", "T09H700000"}));
  s[1][0] = u'-';
  EXPECT_EQ(ReadReport05Page(s, false, 0, 40, mode).size(), static_cast<size_t>(s.size())) << "expanded again";
}

TEST(Report05Lines, DetailedPagesKeepTheSidesApartAndTheNetLast) {
  QStringList lines = DetailedLines();
  struct Case {
    int height;
    QStringList pages;
  } cases[] = {
      {1000, {"1", "10"}},             // one page per side, the side headers not shown
      {100, {"1", "6", "10", "15"}},   // five rows a page
      {60, {"1", "4", "7", "10", "13", "16"}},
  };
  for (const Case& c : cases) {
    const QStringList pages = BuildCashFlowPages(lines, true, c.height);
    EXPECT_EQ(pages, c.pages) << c.height;
    QStringList all;
    for (const QString& p : pages) {
      QChar mode;
      // mode comes back as the side's digit of the page, the same character that every code on the
      // page has at position 4.
      const auto rows = ReadReport05Page(lines, true, p.toInt(), c.height, mode);
      EXPECT_LE(rows.size() * 20, static_cast<size_t>(c.height));
      for (const TReport05Row& r : rows) {
        EXPECT_EQ(r.Code[4], mode) << "one side per page";
        all << r.Code;
      }
    }
    // 17 lines less the two side headers leaves 15. The count would also rise if a line were
    // repeated on two pages.
    EXPECT_EQ(all.size(), lines.size() - 2) << "every line but the two side headers, once";
    EXPECT_EQ(all.last(), "T09H700000");
  }
  // A collapsed kind shows as its header alone.
  lines[10][0] = u'+';
  QChar mode;
  const auto rows = ReadReport05Page(lines, true, 10, 1000, mode);
  EXPECT_EQ(Codes(rows), QStringList({"+29S700001", "T19S700000", "N09S700000", "T09H700000"}));
  EXPECT_EQ(mode, u'7');
  EXPECT_EQ(CashFlowTypeCaption(lines[9]), "出　金");
  EXPECT_EQ(CashFlowTypeCaption(lines[1]), "入　金");
}

// The mark alone does not decide. "T19S600000" opens but the net "T09H700000" does not, and a kind
// header opens while a side header does not, although both can carry "+" or "-".
TEST(Report05Lines, OnlyKindDetailAndTotalAmountsOpen) {
  struct Case {
    const char* code;
    bool opens;
  } cases[] = {{".29S600001", true}, {".39S7000017A000001", true}, {"T19S600000", true}, {"+29S700001", true},
               {"-19S600000", false}, {"T09H700000", false}, {"N09S600000", false}};
  for (const Case& c : cases) EXPECT_EQ(CashFlowRowOpens(QString::fromLatin1(c.code)), c.opens) << c.code;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Report05Test : public DetailReportTest {};

TEST_F(Report05Test, KindsEqualTheBookedLines) {
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  ASSERT_TRUE(MakeLines(kPlain, "REPORT05"));
  const QStringList s = BuildSummaryLines(work_.KeyList);
  // The repeated blank line's code overwrites its earlier entry here, which does no harm as no
  // check looks it up.
  QMap<QString, Currency> by;
  for (const QString& l : s) by.insert(GetTabField(l, 1), CashFlowLineValue(l));
  EXPECT_EQ(by.value(".29S600001"), SumOf("6A000001"));
  // Expenses are booked as negative amounts, while the report shows an outflow as a positive one,
  // hence the minus.
  EXPECT_EQ(by.value(".29S700001"), -SumOf("7A000001"));
  // The six kinds add up to their sides, the sides to the net.
  nk::WideSum in, out;
  // A kind without a line is not in the map. value() then gives a default Currency, which adds
  // nothing, so the loop can name all three kinds.
  for (const char* k : {".29S600001", ".29S600002", ".29S600003"}) in += by.value(QString::fromLatin1(k));
  for (const char* k : {".29S700001", ".29S700002", ".29S700003"}) out += by.value(QString::fromLatin1(k));
  EXPECT_EQ(by.value("T19S600000"), in);
  EXPECT_EQ(by.value("-19S600000"), in);
  EXPECT_EQ(by.value("T19S700000"), out);
  EXPECT_EQ(by.value("T09H700000"), in - out);
}

TEST_F(Report05Test, FileWithoutWindowByItsExtension) {
  // A global setting that the amount texts depend on; it is set before anything is formatted so
  // that they come out without decimals.
  BaseMTypeDecimals = 0;
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  ASSERT_TRUE(MakeLines(kPlain, "REPORT05"));
  const QString out = UserPath + QStringLiteral("cash.csv");
  QString error;
  ASSERT_TRUE(WriteReport05File(request_, work_, out, error)) << error.toStdString();
  // The file is in the ANSI code page and must be decoded before it can be compared with Japanese
  // text.
  const QString text = nk::FromAnsi(ReadAllBytes(out));
  const QString in = CashFlowAmountText(SumOf("6A000001"));
  // The amount is expected in quotes because its thousands separator is also the CSV separator. A
  // smaller amount such as 600 is written bare, as the test of the title blocks shows.
  EXPECT_TRUE(text.contains(QStringLiteral("　収入による入金,\"") + in + u'"')) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("期間：2024/03/01 ～ 2024/03/31")));
  // The format is chosen by the extension, so an unknown one must return false and fill error with
  // a message.
  EXPECT_FALSE(WriteReport05File(request_, work_, UserPath + QStringLiteral("cash.doc"), error))
      << "an unknown extension";
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(Report05Test, FilesHaveOneTitleBlockPlainAndOnePerSideDetailed) {
  BaseMTypeDecimals = 0;
  const QStringList detailed = DetailedLines();
  const QStringList plain = BuildSummaryLines(detailed);
  auto write = [this](const QStringList& lines, bool det) {
    // The inner function copies the lines and the flag because it outlives this call, whose
    // parameters end on return. FileLines then calls it with the path to write to.
    return [this, lines, det](const QString& path) {
      return report05::WriteReport05WorkFile(request_, lines, det, path, QStringLiteral("キャッシュフロー"),
                                             QStringLiteral("家族"));
    };
  };
  // HTML: the side title blocks.
  const QString plainHtml = FileLines(rfHtml, write(plain, false)).join('\n');
  const QString detHtml = FileLines(rfHtml, write(detailed, true)).join('\n');
  // This class marks a title block, so counting it counts the blocks: one for the whole plain
  // file, one for each side of the detailed file.
  EXPECT_EQ(plainHtml.count(QStringLiteral("class=\"m25_b5\"")), 1);
  EXPECT_EQ(detHtml.count(QStringLiteral("class=\"m25_b5\"")), 2);
  // Text: the detailed file names each side once, in a block of its own after an empty line.
  const QStringList detText = FileLines(rfText, write(detailed, true));
  for (const char* side : {"入　金", "出　金"}) {
    const qsizetype at = detText.indexOf(QString::fromUtf8(side));
    // Besides finding the line, this keeps the index at - 1 valid: indexOf gives -1 for a missing
    // line and 0 would have no line before it.
    ASSERT_GT(at, 0) << side;
    EXPECT_EQ(detText[at - 1], "");
    EXPECT_EQ(detText.count(QString::fromUtf8(side)), 1);
  }
  EXPECT_TRUE(detText.contains("　給与\t600")) << detText.join('|').toStdString();
  EXPECT_TRUE(detText.contains("入金の合計－出金の合計\t-500"));
  // The list's contains compares whole lines, so this matches only a header that has no tab and no
  // amount after it. The 1,500 stands in the kind's total line instead.
  EXPECT_TRUE(detText.contains("支出による出金")) << "an expanded kind's header without its amount";
  EXPECT_TRUE(detText.contains("支出による出金の合計\t1,500"));
  const QStringList plainText = FileLines(rfCsv, write(plain, false));
  EXPECT_EQ(plainText.first(), "キャッシュフロー");
  EXPECT_TRUE(plainText.contains("グループ：家族"));
  EXPECT_EQ(plainText.count("入　金"), 1) << "the header line, no side block";
  EXPECT_TRUE(plainText.contains("　収入による入金,600")) << plainText.join('|').toStdString();
  // Either way of quoting the caption is accepted; the amount must be quoted because of its comma.
  EXPECT_TRUE(plainText.contains("\"入 金 の 合 計\",\"1,000\"") || plainText.contains("入 金 の 合 計,\"1,000\""))
      << plainText.join('|').toStdString();
  // A collapsed header leaves its lines out of the file.
  QStringList collapsed = plain;
  // collapsed is a copy, so plain stays expanded for the SYLK check below.
  collapsed[1][0] = u'+';
  const QStringList cText = FileLines(rfText, write(collapsed, false));
  EXPECT_FALSE(cText.contains("　収入による入金\t600"));
  EXPECT_FALSE(cText.contains("入 金 の 合 計\t1,000"));
  EXPECT_TRUE(cText.contains("出 金 の 合 計\t1,500"));
  // SYLK: the kinds' amounts are number cells in the amount column.
  const QString slk = FileLines(rfSylk, write(plain, false)).join('\n');
  // Number cells hold the bare value, with the sign and without thousands separators, unlike the
  // texts of the other formats.
  EXPECT_TRUE(slk.contains(QStringLiteral("K600"))) << slk.toStdString();
  EXPECT_TRUE(slk.contains(QStringLiteral("K-500")));
}

}  // namespace
}  // namespace nktest::report05_test
