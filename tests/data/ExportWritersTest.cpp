// The export formats against golden files: three journal rows whose texts carry the characters
// each format must escape. The golden files are the bytes an export writes (CP932, CR LF) and were
// checked with LibreOffice (SYLK, CSV) and Python's csv module (CSV) before they were fixed.
// Set NK_WRITE_GOLDEN=1 to rewrite them after a deliberate change.
#include <gtest/gtest.h>

#include "data/ExportWriters.h"
#include "store/FileDef.h"
#include "tests/common/TestSupport.h"

namespace nktest {
namespace {

using nk::CellKind;
using nk::ExportCell;
using nk::ExportFormat;
using nk::ExportItem;
using nk::ExportWriter;

// The cells FixtureRows builds follow this order, one per item, so an item added or moved here
// needs the same change there and new golden files.
const QStringList kWriterItems = {QStringLiteral("日　付"),   QStringLiteral("アカウント名"), QStringLiteral("カテゴリー名"),
                            QStringLiteral("入金額"),   QStringLiteral("出金額"),       QStringLiteral("グループ"),
                            QStringLiteral("メ　モ"),   QStringLiteral("備考")};

QList<QList<ExportCell>> FixtureRows() {
  // Amounts arrive as finished text, an empty string standing for no amount. The eighth cell is an
  // empty Plain one in each row, so a trailing column without content is covered too.
  const auto row = [](const QString& date, const QString& acc, const QString& cat, const QString& in,
                      const QString& out, const QString& grp, const QString& memo) {
    return QList<ExportCell>{{date, CellKind::Date},  {acc, CellKind::Text},  {cat, CellKind::Text},
                             {in, CellKind::Number},  {out, CellKind::Number}, {grp, CellKind::Text},
                             {memo, CellKind::Text},  {QString(), CellKind::Plain}};
  };
  // The first memo holds quotes and a comma for CSV, a semicolon for SYLK, and angle brackets and
  // an ampersand for HTML; the third row puts a semicolon in an account name. Each row fills just
  // one of the two amounts, which leaves the other as an empty Number cell.
  return {row(QStringLiteral("2024/04/01"), QStringLiteral("普通預金"), QStringLiteral("食費/外食"), QString(),
              QStringLiteral("1200"), QString(), QStringLiteral("Tom's \"A;B\" <x> & y, z")),
          row(QStringLiteral("2024/04/15"), QStringLiteral("普通預金"), QStringLiteral("給与"),
              QStringLiteral("250000.5"), QString(), QStringLiteral("会社"), QString()),
          row(QStringLiteral("2024/04/30"), QStringLiteral("カード;家族"), QStringLiteral("日用品"), QString(),
              QStringLiteral("0.1235"), QString(), QStringLiteral("a b"))};
}

// Writes the fixture through the writer and the text-file writer (as the export does).
QByteArray WriteFixture(ExportFormat format, bool title) {
  const QString path = ScratchDir() + QStringLiteral("/out.txt");
  // WriteTextLine takes no file, so it writes to the one opened here. The file must be open before
  // the writer emits its first line and closed before the bytes are read back.
  OpenWriteText(path, false);
  ExportWriter w(format, [](const QString& line) { WriteTextLine(line); });
  QList<ExportItem> items;
  QStringList titles;
  for (const QString& i : kWriterItems) {
    items << nk::ExportItemOf(i);
    titles << nk::ExportTitleOf(i);
  }
  // The header comes first, then the optional titles, the rows and the footer, because the writer
  // passes lines on as it is called.
  w.LinesHeader(items, amActual);
  if (title) w.TitleRow(titles);
  for (const auto& r : FixtureRows()) w.DataRow(r);
  w.Footer();
  CloseWriteText();
  // The title row counts as a row while header and footer do not: three data rows give 3, or 4
  // with titles.
  EXPECT_EQ(w.Rows(), title ? 4 : 3);
  return ReadAllBytes(path);
}

TEST(ExportWriters, GoldenFilesOfEveryFormat) {
  const struct {
    ExportFormat format;
    const char* file;
  } cases[] = {{ExportFormat::Text, "lines.txt"},
               {ExportFormat::Comma, "lines.csv"},
               {ExportFormat::Sylk, "lines.slk"},
               {ExportFormat::Html, "lines.htm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray got = WriteFixture(c.format, true);
    const QString golden = FixturePath(QStringLiteral("exports/") + QLatin1String(c.file));
    // The golden file is replaced before the comparison, which then reads back the same bytes.
    // Only a run without the variable tests the formats.
    if (qEnvironmentVariableIntValue("NK_WRITE_GOLDEN") == 1) WriteAllBytes(golden, got);
    EXPECT_EQ(got, ReadAllBytes(golden));
  }
}

// Names match exactly: "日付" without the wide blank is Other. Only "アカウント名" changes its title here,
// losing its last character; unknown and empty names pass through as they are.
TEST(ExportWriters, ItemsAndTitles) {
  const struct {
    const char* item;
    ExportItem kind;
    const char* title;
  } cases[] = {{"日　付", ExportItem::Date, "日　付"},
               {"年　月", ExportItem::Month, "年　月"},
               {"アカウント名", ExportItem::Account, "アカウント"},
               {"カテゴリー", ExportItem::Category, "カテゴリー"},
               {"収入金額", ExportItem::In, "収入金額"},
               {"支出金額", ExportItem::Out, "支出金額"},
               {"グループ", ExportItem::Group, "グループ"},
               {"メ　モ", ExportItem::Memo, "メ　モ"},
               {"日付", ExportItem::Other, "日付"},
               {"", ExportItem::Other, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(nk::ExportItemOf(QString::fromUtf8(c.item)), c.kind);
    EXPECT_EQ(nk::ExportTitleOf(QString::fromUtf8(c.item)), QString::fromUtf8(c.title));
  }
}

TEST(ExportWriters, SylkRecordsStayOneLineAndSemicolonsAreDoubled) {
  // A CR LF pair becomes one blank, as does a lone CR or LF.
  EXPECT_EQ(nk::SylkText(QStringLiteral("a;b\r\nc\nd\re")), QStringLiteral("\"a;;b c d e\""));
  QStringList lines;
  // The sink keeps a reference to lines, so lines is declared before the writer and outlives it.
  ExportWriter w(ExportFormat::Sylk, [&](const QString& l) { lines << l; });
  w.DataRow({{QStringLiteral("x\r\ny;z"), CellKind::Text}, {QString(), CellKind::Text}});
  // Each cell gets a format record with its column, but an empty one gets no C record: column 2
  // ends at "F;FG0G;X2".
  EXPECT_EQ(lines, (QStringList{"F;Y1", "F;FG0G;X1", "C;K\"x y;;z\"", "F;FG0G;X2"}));
}

TEST(ExportWriters, SylkDatesAreDayNumbers) {
  EXPECT_EQ(nk::SylkDayNumber(QStringLiteral("2024/04/01")), QStringLiteral("45383"));
  // Day 1 is 1899/12/31, not 1900/01/01, which agrees with the usual spreadsheet numbering from
  // 1900/03/01 on.
  EXPECT_EQ(nk::SylkDayNumber(QStringLiteral("1899/12/31")), QStringLiteral("1"));
}

TEST(ExportWriters, HtmlEscapesWithFullEntitiesOnce) {
  EXPECT_EQ(nk::HtmlText(QStringLiteral("A<B")), QStringLiteral("A&lt;B"));
  // An entity already in the text is escaped as plain characters, so "&lt;" shows as typed. The
  // ampersands the escaping itself adds must not be escaped again, as "A&lt;B" above shows.
  EXPECT_EQ(nk::HtmlText(QStringLiteral("&lt;\">")), QStringLiteral("&amp;lt;&quot;&gt;"));
}

TEST(ExportWriters, HtmlAlignsOnlyFilledDatesAndAmounts) {
  QStringList lines;
  ExportWriter w(ExportFormat::Html, [&](const QString& l) { lines << l; });
  w.DataRow({{QStringLiteral("2024/05"), CellKind::Month},
             {QString(), CellKind::Date},
             {QStringLiteral("1,000"), CellKind::Number},
             {QString(), CellKind::Number},
             {QStringLiteral("x"), CellKind::Text}});
  // Months are centred as dates are, and the amount keeps its thousands comma.
  EXPECT_EQ(lines, (QStringList{"<TR>", "<TD ALIGN=\"center\">2024/05</TD>", "<TD></TD>",
                                "<TD ALIGN=\"right\">1,000</TD>", "<TD></TD>", "<TD>x</TD>", "</TR>"}));
}

TEST(ExportWriters, BudgetHeaderFormatsMonthsAsText) {
  QStringList lines;
  ExportWriter w(ExportFormat::Sylk, [&](const QString& l) { lines << l; });
  w.LinesHeader({ExportItem::Month, ExportItem::Category, ExportItem::Other, ExportItem::Out}, amBudget);
  // The first four header lines are skipped. The Other item in column 3 gets no width or format
  // record but still holds its place, so the amount's records name column 4.
  EXPECT_EQ(lines.mid(4), (QStringList{"F;W1 1 10", "F;W2 2 30", "F;W4 4 11", "F;FG0C;C1", "F;P2;F$0G;C4"}));
}

TEST(ExportWriters, CommaTextOfAnEmptySingleCellIsTwoQuotes) {
  QStringList lines;
  ExportWriter w(ExportFormat::Comma, [&](const QString& l) { lines << l; });
  // Written bare, this row would be a blank line, which a CSV reader may skip; the quotes keep it
  // a row.
  w.DataRow({{QString(), CellKind::Text}});
  w.DataRow({{QStringLiteral("a b"), CellKind::Text}, {QStringLiteral("x"), CellKind::Text}});
  EXPECT_EQ(lines, (QStringList{"\"\"", "\"a b\",x"}));
}

}  // namespace
}  // namespace nktest
