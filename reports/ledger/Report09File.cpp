/*
 * Writes the period comparison in SYLK, HTML or delimited text, chosen by ReportFileType.
 * WriteReport09File opens the lines to the requested depth and hands them to
 * WriteReport09WorkFile, which scans the texts, writes the heading and sends each selected line to
 * WriteReport09Line. That function picks a group block, a group total or an ordinary row. The scan
 * and the output both take their lines from Report09FileLines, so they cover the same selection.
 */
#include "reports/ledger/Report09File.h"

#include "data/CatalogueNames.h"
#include "print/ExportWriter.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/CategoryCompare.h"
#include "reports/ledger/CategoryTree.h"
#include "reports/ledger/CompareFile.h"
#include "store/Funcs.h"

namespace nk::repo {

namespace {

// The same text that the window passes to its base class; the two have to stay equal for file and
// window to agree.
const QString kAbsent09File = QStringLiteral("00");

// File types are ordered: each value up to and including rfSylk counts as SYLK.
bool Sylk09File() { return ReportFileType <= rfSylk; }
bool Html09File() { return ReportFileType == rfHtml; }
QString Until(const QString& Date) { return QStringLiteral("～") + Date; }

// The name is looked up by the eight characters that follow the first two of the code. The block
// has one blank row, then a row with the name and both start dates, then one with both end dates
// and the two titles.
void WriteGroupRows09File(const ReportCall& Request, const QString& Code) {
  const QString name = GetCatName(Code.mid(2, 8), QStringLiteral("/"));
  const QString title4 = GetFieldName(4, u'0'), title5 = GetFieldName(5, u'0');
  if (Sylk09File()) {
    SylkNewRow(QStringLiteral("M270"));
    // The row begun just before stays without cells and forms the gap above the block.
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, name, QStringLiteral("SM25"));
    SylkTextCell(3, Request.Date1, QStringLiteral("SM17"));
    SylkTextCell(4, Request.SDate1, QStringLiteral("SM17"));
    SylkNewRow(QStringLiteral("M270"));
    SylkFormatCell(1, QStringLiteral("SB"));
    SylkFormatCell(2, QStringLiteral("SB"));
    const QStringList second = {Until(Request.Date2), Until(Request.SDate2), title4, title5};
    // Columns 3 to 6 take the first period's end, the second period's end, the difference title
    // and the percentage title, under the start dates in 3 and 4.
    for (int i = 0; i < 4; ++i) SylkTextCell(3 + i, second[i], QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(7, QStringLiteral("SB"));
  } else if (Html09File()) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(2, name, QStringLiteral("M25"), haLeft);
    HtmlCell(Request.Date1, QStringLiteral("M17"), haLeft);
    HtmlCell(Request.SDate1, QStringLiteral("M17"), haLeft);
    // The cells have to add up to seven in both rows: 2 spanned + 2 dates + 3 empty here, 2 empty
    // + 4 texts + 1 empty below.
    for (int i = 0; i < 3; ++i) HtmlEmptyCell(QStringLiteral("M7"));
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
    HtmlEmptyCell(QStringLiteral("M17_B5"));
    for (const QString& t : {Until(Request.Date2), Until(Request.SDate2), title4, title5})
      HtmlCell(t, QStringLiteral("M17_B5"), haRight);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({name});
    // The empty first field keeps the dates out of the name's column and over their totals.
    WriteFieldsLine({QString(), Request.Date1, Request.SDate1});
    WriteFieldsLine({QString(), Until(Request.Date2), Until(Request.SDate2), title4, title5});
  }
}

TCompareValues ValuesOf09File(const QString& Line) {
  TCompareValues v;
  v.Earlier = CatFieldValue(Line, 5);  // first period
  v.Later = CatFieldValue(Line, 6);    // second period
  v.Percent = PeriodPercentCell(v.Earlier, v.Later).Text;
  return v;
}

}  // namespace

std::vector<int> Report09FileLines(const QStringList& List, bool AmountsOnly) {
  return CatFileLines(List, AmountsOnly, kAbsent09File);
}

void WriteReport09Heading(const QString& Title, const QString& GroupText) {
  WriteCompareHeading(Title, GroupText, GroupText.isEmpty() ? QString() : QStringLiteral("グループ：") + GroupText);
}

void WriteReport09Line(const ReportCall& Request, const QString& Line) {
  const QString code = GetTabField(Line, 1);
  // The group test comes first, so a group line is never taken for a total; of the rest, a code
  // starting with "T1" is a group total and anything else, the grand total included, is an
  // ordinary row.
  if (IsCatGroupLine(Line)) WriteGroupRows09File(Request, code);
  else if (LineChar(code, 0) == u'T' && LineChar(code, 1) == u'1') WriteCompareGroupTotalRow(code, GetTabField(Line, 2), ValuesOf09File(Line));
  else WriteCompareLineRow(code, GetTabField(Line, 2), ValuesOf09File(Line));
}

// Returns true at the first text that CheckUnicodeText reports. Group lines are checked by the
// name and titles that their block prints, other lines by field 2, and the grand total's name is
// passed over.
bool ScanReport09Texts(const QString& Title, const QString& GroupText, const QStringList& List, bool AmountsOnly) {
  if (CheckUnicodeText(Title, true)) return true;
  if (CheckUnicodeText(GroupText)) return true;
  for (int i : Report09FileLines(List, AmountsOnly)) {
    const QString& line = List[i];
    if (IsCatGroupLine(line)) {
      for (const QString& t : {GetCatName(GetTabField(line, 1).mid(2, 8), QStringLiteral("/")), GetFieldName(4, u'0'),
                               GetFieldName(5, u'0')})
        if (CheckUnicodeText(t)) return true;
    } else if (!IsCatGrandTotal(line) && CheckUnicodeText(GetTabField(line, 2))) {
      return true;
    }
  }
  return false;
}

void WriteReport09WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title,
                           const QString& GroupText, bool AmountsOnly) {
  // The result is not used: a reported text does not stop the file from being written.
  ScanReport09Texts(Title, GroupText, Work.KeyList, AmountsOnly);
  WriteCompareWorkFile(
      Work, Report09FileLines(Work.KeyList, AmountsOnly), [&] { WriteReport09Heading(Title, GroupText); },
      [&Request](const QString& Line) { WriteReport09Line(Request, Line); });
}

bool WriteReport09File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteThrowingReportFile(OutPath, Request.Title, Error, [&] {
    // The lines open to the request's depth, on the file writer's own copy.
    ReportWork shown = Work;
    ApplyCategoryLevel(shown.KeyList, Request.CatLevel);
    // Without a window, the title comes from the layout and the group from the request; Order1
    // equal to 0 selects amounts only.
    WriteReport09WorkFile(Request, shown, ReportLayout.ReportTitle, Request.SelectGroup, Request.Order1 == 0);
  });
}

}  // namespace nk::repo
