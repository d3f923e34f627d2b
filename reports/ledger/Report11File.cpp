/*
 * Writes the diary as rows of a SYLK, HTML or plain field file, choosing the form in each row
 * function by ReportFileType. WriteReport11WorkFile shows the order of calls: the character scan,
 * opening the file, heading, rule, the days, closing. The heading sets the column widths that the
 * later rows rely on, so it comes before them. The scan and the day rows get their lines from the
 * same reader and need the same width and titles option.
 */
#include "reports/ledger/Report11File.h"

#include "print/ExportWriter.h"
#include "print/Printer.h"
#include "reports/frame/DiaryKeys.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailFileParts.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo::report11 {
namespace {

// Every type value up to rfSylk counts as SYLK, so the order of the type constants matters here.
bool IsSylk() { return ReportFileType <= rfSylk; }

// The date column as the window shows it; empty on a continuation line.
QString DateText(const QString& D) { return D.isEmpty() ? QString() : FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(D)); }

}  // namespace

// Opens the diary tables once for all days and stops at the first line that fails. It checks the
// text as DiaryRowText gives it, the same form WriteDiaryRow writes.
bool ScanUnicodeTexts(const ReportWork& Work, int Width, bool TitlesOnly) {
  const DiaryTableScope open;
  QStringList lines;
  for (const QString& day : Work.KeyList) {
    ReportDiaryRead(day, lines, Width, TitlesOnly);
    for (const QString& line : lines)
      if (CheckUnicodeText(DiaryRowText(line))) return true;
  }
  return false;
}

// The column widths depend on the date format, and the text column takes up what the date leaves:
// in HTML 11 + 62, 10 + 63 and 7 + 66 all make 73. SYLK keeps the weekday in a column of its own,
// with width 0 for formats without a weekday, so the text is in column 5 for every format.
void WriteDiaryHeadingRows(const ReportCall& Request, const QString& Title) {
  const QString made = MadeDateText();
  if (IsSylk()) {
    // Margin, date, weekday, gap, text, end.
    SylkColumnWidths(WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {2, 9, 3, 4, 61, 2}},
                                                                {"gee/mm/dd(aaa)", {2, 8, 3, 4, 62, 2}},
                                                                {"mm/dd(aaa)", {2, 4, 3, 4, 66, 2}},
                                                                {"(aaa)", {2, 7, 3, 4, 63, 2}},
                                                                {"yyyy/mm/dd", {2, 9, 0, 4, 64, 2}},
                                                                {"gee/mm/dd", {2, 8, 0, 4, 65, 2}},
                                                                {"", {2, 7, 0, 4, 66, 2}}}));
    SylkNewRow(QStringLiteral("M270"));
    // The period shares its row with the creation date, so without a start date only the cell is
    // left out; HTML and text files drop the whole row or line.
    if (!Request.Date1.isEmpty()) SylkTextCell(1, ReportPeriodText(Request), QStringLiteral("SM17"));
    SylkTextCell(6, made, QStringLiteral("FG0R"), QStringLiteral("SM7"));
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M350"));
    SylkTextCell(5, Title, QStringLiteral("SM21"));
  } else if (ReportFileType == rfHtml) {
    // Margin, date, gap, text, end.
    HtmlTableStart(WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {2, 11, 4, 62, 2}},
                                                              {"mm/dd(aaa)", {2, 7, 4, 66, 2}},
                                                              {"(aaa)", {2, 10, 4, 63, 2}},
                                                              {"yyyy/mm/dd", {2, 8, 4, 65, 2}},
                                                              {"", {2, 7, 4, 66, 2}}}));
    if (!Request.Date1.isEmpty()) {
      HtmlNewRow(18);
      HtmlSpanCell(5, ReportPeriodText(Request), QStringLiteral("M17"), haLeft);
    }
    HtmlNewRow(18);
    HtmlSpanCell(5, made, QStringLiteral("M7"), haRight);
    HtmlNewRow(18);
    HtmlNewRow(23);
    HtmlSpanCell(5, Title, QStringLiteral("M21"), haCenter);
  } else {
    // Plain files start with the title and put the period last, unlike the two table forms.
    WriteFieldsLine({Title});
    WriteFieldsLine({made});
    if (!Request.Date1.isEmpty()) WriteFieldsLine({QStringLiteral("期間：") + ReportPeriodText(Request)});
  }
}

void WriteRuleRow() {
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    // The six cells are the six columns whose widths the heading set, which makes the border run
    // unbroken across the sheet.
    for (int c = 1; c <= 6; ++c) SylkFormatCell(c, QStringLiteral("SB"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlSpanCell(6, QString(), QStringLiteral("M17_B5"), haLeft);
  } else {
    WriteReportLine(QString());
  }
}

void WriteDiaryRow(const QString& Line, bool IsLast) {
  const QString d = GetTabField(Line, 1);
  const QString t = DiaryRowText(Line);
  if (IsSylk()) {
    const QString style = IsLast ? QStringLiteral("SBM7") : QStringLiteral("SM7");
    SylkNewRow(QStringLiteral("M270"));
    // A continuation line has no date: its date and weekday cells carry the format alone.
    SylkDateCell(2, 3, d, ReportLayout.DateFmt, style);
    // The gap cell is written only for its border; without it the line under a day would break
    // between date and text.
    if (IsLast) SylkFormatCell(4, QStringLiteral("SB"));
    SylkTextCell(5, t, style);
  } else if (ReportFileType == rfHtml) {
    const QString cls = IsLast ? QStringLiteral("M7_B1") : QStringLiteral("M7");
    HtmlNewRow(18);
    // The margin cells keep the plain class even on a day's last line, so the border runs under
    // date, gap and text only.
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(DateText(d), cls, haCenter);
    HtmlEmptyCell(cls);
    HtmlCell(t, cls, haLeft);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    WriteFieldsLine({DateText(d), QString(), t});
  }
}

void WriteDayRows(const QString& Day, int Width, bool TitlesOnly) {
  QStringList lines;
  ReportDiaryRead(Day, lines, Width, TitlesOnly);
  // A day of a single line is first and last at once: it carries both the date and the border.
  for (qsizetype i = 0; i < lines.size(); ++i) WriteDiaryRow(lines[i], !TitlesOnly && i == lines.size() - 1);
}

bool WriteReport11WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& FileName,
                           const QString& Title, int Width, bool TitlesOnly) {
  try {
    const DiaryTableScope open;
    // One text that does not fit settles the matter, so the days are scanned only when the title
    // passed. This happens before the file is opened, ahead of the first row written.
    if (!CheckUnicodeText(Title, true)) ScanUnicodeTexts(Work, Width, TitlesOnly);
    OpenReportFile(FileName);
    WriteDiaryHeadingRows(Request, Title);
    WriteRuleRow();
    for (const QString& day : Work.KeyList) WriteDayRows(day, Width, TitlesOnly);
    CloseReportFile();
    return true;
  } catch (...) {
    // The file may have failed before or after it was opened, hence the test. A second failure
    // while closing is swallowed, so the caller still gets false and no exception.
    try {
      if (ReportFileOpen()) CloseReportFile();
    } catch (...) {
    }
    return false;
  }
}

int LayoutDiaryWidth(int PageWidth) {
  // The same measure as the window's DiaryWidth, taken from calculated positions: text column
  // bounds of 120 and 620 give 498. Too few columns give 0.
  const std::vector<int> p = CalcColumnPositions(PageWidth);
  return p.size() > 4 ? std::max(0, p[4] - p[3] - 2) : 0;
}

}  // namespace nk::repo::report11

namespace nk::repo {

bool WriteReport11File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&Request, &Work](const QString& work) {
    // The heading carries the layout's title, while Request.Title goes to the surrounding routine.
    // 210 millimetres is the width of A4 portrait, and false asks for the full text of each day.
    return report11::WriteReport11WorkFile(Request, Work, work, ReportLayout.ReportTitle,
                                           report11::LayoutDiaryWidth(MillimetersToScreen(210)), false);
  });
}

}  // namespace nk::repo
