/*
 * Turns the lines of an investment table into the open report file as HTML, as text or CSV, or, in
 * the remaining branch, as SYLK. WriteInvestFile drives it: header, column titles, then
 * WriteFileRow for the lines no closed group hides. Output leaves in call order through the shared
 * export writer, and each step reads ReportFileType again, so it must not change midway. Cell
 * contents come from the Report35Rows functions. CheckExportTexts walks the same lines but only
 * tests their texts.
 */
#include "reports/views/Report35File.h"

#include "print/ExportWriter.h"
#include "reports/frame/ReportLayout.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/OutsideAmountText.h"

namespace nk::repo {
namespace {

constexpr TColor kLevel1Ground = 0x02E0E0E0;
constexpr TColor kLevel2Ground = 0x02F0F0F0;

// Serves the HTML table as well as SYLK: a margin, the name, three narrow text columns, the number
// columns and a closing margin. The holdings list has 1+1+3+8+1 = 14 entries, the other tables 15,
// so a column added to InvestColumnCount needs a width here too.
QList<int> SylkWidths(InvestTable t) {
  if (t == InvestTable::Holder) return {1, 21, 4, 4, 4, 11, 11, 11, 11, 11, 11, 11, 11, 1};
  return {1, 21, 4, 4, 4, 10, 10, 10, 10, 10, 10, 10, 10, 8, 1};
}

// A line as the file writes it: its amounts (fields 6, 7, 9, 10, 15, 16 and 17) read to the
// ten-thousandth before they are formatted, exactly (a figure near or past the range's end keeps
// every digit the page shows; a floating-point number would move its last ones).
InvestLine FileLine(const QString& Line) {
  InvestLine l = SplitInvestLine(Line);
  for (int f : {6, 7, 9, 10, 15, 16, 17}) {
    // A line may carry fewer fields than this list names; a missing one is skipped, since indexing
    // past the end of the list is not allowed.
    if (f > l.Fields.size()) continue;
    l.Fields[f - 1] = nk::WideFigureText(nk::OutsideWideText(l.Fields[f - 1]));
  }
  return l;
}

// A date of 0 means none: the label is then written with nothing after it.
QString DateOf(TDateTime d) { return d == 0 ? QString() : FormatDateText(d); }
QString Evaluated(const InvestFileContext& c) { return QStringLiteral("評価日：") + DateOf(c.InvestDate); }
QString Made() { return QStringLiteral("作成日：") + FormatDateText(nk::Today()); }

}  // namespace

bool CheckExportTexts(const InvestFileContext& C, const QStringList& Lines) {
  if (CheckUnicodeText(C.Title, true)) return true;
  if (CheckUnicodeText(C.TypeCaption)) return true;
  const int n = InvestColumnCount(C.Table);
  for (int k = 5; k <= n; ++k)
    if (CheckUnicodeText(GetFieldName(k, u'0'))) return true;
  // Steps exactly as WriteInvestFile does, so a name inside a closed group, which is not written,
  // does not decide the answer.
  for (int i = 0; i < Lines.size(); i = NextShownInvestLine(Lines, i)) {
    const InvestLine l = SplitInvestLine(Lines[i]);
    if (CheckUnicodeText(l.Field(2))) return true;
    // Under conversion the currency column holds only the base symbol or the fixed 円換算, so a
    // foreign symbol can appear only without it.
    if (l.Level() < u'3' && !C.AsBase && CheckUnicodeText(InvestCurrencyText(l, C.ByBrand, false))) return true;
  }
  return false;
}

void WriteFileHeader(const InvestFileContext& C) {
  const bool holder = C.Table == InvestTable::Holder;
  if (ReportFileType == rfHtml) {
    HtmlTableStart(SylkWidths(C.Table));
    HtmlNewRow(18);
    HtmlSpanCell(6, Evaluated(C), QStringLiteral("M17"), haLeft);
    HtmlSpanCell(7, Made(), QStringLiteral("M7"), haRight);
    HtmlNewRow(18);
    HtmlNewRow(23);
    HtmlSpanCell(holder ? 14 : 15, C.Title, QStringLiteral("M21"), haCenter);
  } else if (ReportFileType == rfText || ReportFileType == rfCsv) {
    WriteFieldsLine({C.Title});
    WriteFieldsLine({Made()});
    WriteFieldsLine({Evaluated(C)});
  } else {
    SylkColumnWidths(SylkWidths(C.Table));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, Evaluated(C), QStringLiteral("SM17"));
    SylkTextCell(holder ? 14 : 15, Made(), QStringLiteral("FG0R"), QStringLiteral("SM7"));
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M350"));
    SylkTextCell(8, C.Title, QStringLiteral("SM21"));
  }
}

void WriteColumnTitles(const InvestFileContext& C) {
  const int n = InvestColumnCount(C.Table);
  if (ReportFileType == rfHtml) {
    const QString ground = HtmlColor(kLevel1Ground);
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(14, C.TypeCaption, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
    // Empty headings over name, kind, currency and trade keep the number titles above their own
    // columns.
    for (int i = 0; i < 4; ++i) HtmlEmptyCell(QStringLiteral("M17_B5"), ground);
    for (int k = 5; k <= n; ++k) HtmlCell(GetFieldName(k, u'0'), QStringLiteral("M17_B5"), haRight, ground);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else if (ReportFileType == rfText || ReportFileType == rfCsv) {
    WriteFieldsLine({QString()});
    WriteFieldsLine({C.TypeCaption});
    QStringList titles = {QString(), QString(), QString(), QString()};
    for (int k = 5; k <= n; ++k) titles << GetFieldName(k, u'0');
    WriteFieldsLine(titles);
  } else {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, C.TypeCaption, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    for (int c = 1; c <= 5; ++c) SylkFormatCell(c, QStringLiteral("SB"));
    // Table column 5 lands in sheet column 6, because sheet column 1 is the margin; the closing
    // margin is therefore n + 2, which is 14 for the holdings list.
    for (int k = 5; k <= n; ++k) SylkTextCell(k + 1, GetFieldName(k, u'0'), QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(n + 2, QStringLiteral("SB"));
  }
}

void WriteFileRow(const InvestFileContext& C, const QStringList& Lines, int I) {
  const InvestLine l = FileLine(Lines.value(I));
  const QChar level = l.Level();
  if (level != u'1' && level != u'2' && level != u'3') return;
  const TTRType type = InvestTradeType(l);
  // A trade line whose code gives no known type is dropped whole, before anything of its row has
  // been started.
  if (level == u'3' && (type == ttNone || type >= kTRTypeCount)) return;
  const int n = InvestColumnCount(C.Table);
  int decimals = 0;
  // Called for the decimals alone; InvestCurrencyText works out the currency code again for
  // itself.
  InvestRowCurrency(l, C.ByBrand, C.AsBase, decimals);
  // Depth is shown by leading full-width spaces: none, one or two for levels 1, 2 and 3.
  const QString name = (level == u'2' ? QStringLiteral("　") : level == u'3' ? QStringLiteral("　　") : QString()) + l.Field(2);
  const QString kind = level == u'2' ? InvestKindText(InvestBrandKey(l)) : QString();
  const QString currency = InvestCurrencyText(l, C.ByBrand, C.AsBase);
  const QString trade = InvestTradeText(l);
  const bool converted = currency == QStringLiteral("円換算");
  const bool blue = InvestTradeEmphasised(type);
  QStringList numbers;
  std::vector<bool> blank;
  // The two lists run in step, entry 0 being table column 5. With Page false a ratio of 0.0525 is
  // written as 5.25 without the percent sign, and gains without sales stay figures instead of
  // dashes.
  for (int k = 5; k <= n; ++k) {
    blank.push_back(InvestCellBlank(C.Table, l, k));
    numbers << (blank.back() ? QString() : InvestCellText(C.Table, l, k, decimals, false));
  }
  if (ReportFileType == rfHtml) {
    const QString ground = level == u'1' ? HtmlColor(kLevel1Ground) : level == u'2' ? HtmlColor(kLevel2Ground) : QString();
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(name, QStringLiteral("M7"), haLeft, ground);
    HtmlCell(kind, QStringLiteral("M7"), haCenter, ground);
    HtmlCell(currency, converted ? QStringLiteral("M8") : QStringLiteral("M7"), haCenter, ground);
    HtmlCell(trade, blue ? QStringLiteral("M39") : QStringLiteral("M7"), haCenter, ground);
    for (int k = 0; k < numbers.size(); ++k) {
      if (blank[static_cast<size_t>(k)]) HtmlEmptyCell(QStringLiteral("M28"), ground);
      else HtmlNumberCell(numbers[k], QStringLiteral("M28"), haRight, ground);
    }
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (ReportFileType == rfText || ReportFileType == rfCsv) {
    WriteFieldsLine(QStringList{name, kind, currency, trade} + numbers);
  } else {
    const QString s = QStringLiteral("S") + (level == u'1' ? QStringLiteral("S") : QString());
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, name, s + QStringLiteral("M7"));
    SylkTextCell(3, kind, QStringLiteral("FG0C"), s + QStringLiteral("M7"));
    SylkTextCell(4, currency, QStringLiteral("FG0C"), s + (converted ? QStringLiteral("M8") : QStringLiteral("M7")));
    SylkTextCell(5, trade, QStringLiteral("FG0C"), s + (blue ? QStringLiteral("M39") : QStringLiteral("M7")));
    for (int k = 0; k < numbers.size(); ++k) {
      // Entry 0 belongs in sheet column 6, after the margin and the four text columns. A blank
      // cell still gets its format, so the row's style has no gap.
      if (blank[static_cast<size_t>(k)]) SylkFormatCell(k + 6, s);
      else SylkNumberCell(k + 6, numbers[k], s + QStringLiteral("M28"));
    }
  }
}

void WriteInvestFile(const InvestFileContext& C, const QStringList& Lines) {
  WriteFileHeader(C);
  WriteColumnTitles(C);
  for (int i = 0; i < Lines.size(); i = NextShownInvestLine(Lines, i)) WriteFileRow(C, Lines, i);
}

}  // namespace nk::repo
