/*
 * Writes the category totals report as SYLK, HTML or plain text fields, chosen by ReportFileType.
 * WriteReport03File prepares a copy of the report's lines and hands it to WriteReport03WorkFile,
 * which scans the texts, opens the work file, writes the heading and then passes each selected
 * line to WriteReport03Line. That function picks one of three row writers by the line's code. The
 * window's file output uses the same heading, line and scan functions, so a change to them affects
 * both ways.
 */
#include "reports/ledger/Report03File.h"


#include <cmath>

#include "controls/ProgBar.h"
#include "print/ExportWriter.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/CategoryTree.h"
#include "reports/ledger/DetailFileParts.h"
#include "store/Funcs.h"

namespace nk::repo {

namespace {

// Names go into column 2 and amounts into column 3; columns 1 and 4 stay empty beside them, except
// that a group caption starts in column 1.
const QList<int> kColumnWidths = {10, 48, 13, 10};

nk::WideSum ValueOf03File(const QString& Line) { return CatFieldValue(Line, 5); }
// The comparison takes rfSylk and any lower value as SYLK; what is neither this nor HTML is
// written as text fields.
bool Sylk03File() { return ReportFileType <= rfSylk; }
bool Html03File() { return ReportFileType == rfHtml; }

void WriteGroupRows03File(const QString& Code) {
  const QString caption = CatGroupCaption(Code);
  if (Sylk03File()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, caption, QStringLiteral("SBM25"));
    for (int c = 2; c <= 4; ++c) SylkFormatCell(c, QStringLiteral("SB"));
  } else if (Html03File()) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(4, caption, QStringLiteral("M25_B5"), haLeft);
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({caption});
  }
}

// A group whose code has '9' as third character, such as "T19", gets no name and no amount: SYLK
// and HTML still write the row with its styled cells, the text formats write nothing.
void WriteGroupTotalRow03File(const QString& Code, const QString& Name, nk::WideSum Amount) {
  const bool calculated = LineChar(Code, 2) == u'9';
  QString style, text;
  ExportAmountCell(Code, Amount, style, text);
  if (Sylk03File()) {
    SylkNewRow(QStringLiteral("M270"));
    if (calculated) {
      SylkFormatCell(2, QStringLiteral("ST"));
      SylkFormatCell(3, QStringLiteral("ST"));
    } else {
      SylkTextCell(2, Name, QStringLiteral("STM26"));
      SylkNumberCell(3, text, QStringLiteral("ST") + style);
    }
  } else if (Html03File()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    if (calculated) {
      HtmlEmptyCell(QStringLiteral("M7_T1"));
      HtmlEmptyCell(QStringLiteral("M7_T1"));
    } else {
      HtmlCell(Name, QStringLiteral("M26_T1"), haLeft);
      HtmlNumberCell(text, style + QStringLiteral("_T1"), haRight);
    }
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (!calculated) {
    WriteFieldsLine({Name, ExportAmountText(Code, Amount)});
  }
}

// The first character of the code sets the row's form: 'T' is a total with the "SB" or "_B1"
// styles, '-' an open parent without an amount. The next two pick the name style, so "T29" gives
// "SBM27" in SYLK and "M27_B1" in HTML, while "-21" gives "SM17" and "M17".
void WriteLineRow03File(const QString& Code, const QString& Name, nk::WideSum Amount) {
  const bool total = LineChar(Code, 0) == u'T', open = LineChar(Code, 0) == u'-';
  const QString p = total ? QStringLiteral("SB") : QStringLiteral("S");
  const QString h = total ? QStringLiteral("_B1") : QString();
  const QString n = LineChar(Code, 1) != u'2' ? QStringLiteral("M7") : LineChar(Code, 2) == u'9' ? QStringLiteral("M27") : QStringLiteral("M17");
  const QString name = IndentedCatName(Code, Name);
  QString style, text;
  ExportAmountCell(Code, Amount, style, text);
  if (Sylk03File()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, name, p + n);
    if (!open) SylkNumberCell(3, text, p + style);
  } else if (Html03File()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(name, n + h, haLeft);
    if (open) HtmlEmptyCell(QStringLiteral("M7") + h);
    else HtmlNumberCell(text, style + h, haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (open) {
    WriteFieldsLine({name});
  } else {
    WriteFieldsLine({name, ExportAmountText(Code, Amount)});
  }
}

}  // namespace

std::vector<int> Report03FileLines(const QStringList& List, bool AmountsOnly) { return CatFileLines(List, AmountsOnly); }

void WriteReport03Heading(const ReportCall& Request, const QString& Title, const QString& GroupText) {
  WritePeriodTitleBlock(Request, Title, GroupText, kColumnWidths, kColumnWidths, 2, 2);
}

// The group test comes first, then 'T' followed by '1' selects the group's total; a total further
// down, such as "T2", is an ordinary line row.
void WriteReport03Line(const QString& Line) {
  const QString code = GetTabField(Line, 1);
  if (IsCatGroupLine(Line)) WriteGroupRows03File(code);
  else if (LineChar(code, 0) == u'T' && LineChar(code, 1) == u'1') WriteGroupTotalRow03File(code, GetTabField(Line, 2), ValueOf03File(Line));
  else WriteLineRow03File(code, GetTabField(Line, 2), ValueOf03File(Line));
}

// Checks the texts in the form they are written, caption for a group line and name for the others,
// and just for the lines that go into the file. It stops at the first hit.
bool ScanReport03Texts(const QString& Title, const QString& GroupText, const QStringList& List, bool AmountsOnly) {
  if (CheckUnicodeText(Title, true)) return true;
  if (CheckUnicodeText(GroupText)) return true;
  for (int i : Report03FileLines(List, AmountsOnly)) {
    const QString& line = List[i];
    if (CheckUnicodeText(IsCatGroupLine(line) ? CatGroupCaption(GetTabField(line, 1)) : GetTabField(line, 2))) return true;
  }
  return false;
}

void WriteReport03WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title,
                           const QString& GroupText, bool AmountsOnly) {
  const std::vector<int> lines = Report03FileLines(Work.KeyList, AmountsOnly);
  ProgBarOpen(nullptr, QStringLiteral("ファイルを作成しています。　　しばらくお待ちください。"), int(lines.size()), 1, false);
  // Declared right after the progress window opens, so that it closes on each way out, including
  // an exception from OpenReportFile. When a row fails, the catch block closes the report file
  // first and the window follows as the exception leaves.
  struct CloseProgress {
    ~CloseProgress() { ProgBarClose(); }
  } closeProgress;
  // The result is not used here; the call counts for what CheckUnicodeText does, and comes before
  // the file is opened.
  ScanReport03Texts(Title, GroupText, Work.KeyList, AmountsOnly);
  OpenReportFile(ReportWorkFile());
  try {
    WriteReport03Heading(Request, Title, GroupText);
    for (int i : lines) {
      ProgBarStep(GetTabField(Work.KeyList[i], 2), 1, false);
      WriteReport03Line(Work.KeyList[i]);
    }
  } catch (...) {
    CloseReportFile();
    throw;
  }
  CloseReportFile();
}

bool WriteReport03File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteThrowingReportFile(OutPath, Request.Title, Error, [&] {
    // The lines open to the request's depth, on the file writer's own copy.
    ReportWork shown = Work;
    // Has to come before the writing, because both the choice of lines and the form of each row
    // are read from KeyList.
    ApplyCategoryLevel(shown.KeyList, Request.CatLevel);
    WriteReport03WorkFile(Request, shown, ReportLayout.ReportTitle, Request.SelectGroup, Request.Order1 == 0);
  });
}

}  // namespace nk::repo
