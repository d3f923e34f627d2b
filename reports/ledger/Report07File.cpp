/*
 * Writes the budget against actual report line by line in the format that ReportFileType selects.
 * WriteReport07File copies the work, cuts the copy to the requested level and passes it to
 * WriteReport07WorkFile, which scans the texts and then writes the heading and the chosen lines.
 * WriteReport07Line sends each line to a group block, a group total row or an ordinary row. The
 * scan walks the same line selection as the writer, so a text added to one belongs in the other
 * too.
 */
#include "reports/ledger/Report07File.h"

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

const QString kAbsent07File = QStringLiteral("000");

QString Period07File(const ReportCall& Request) { return nk::PeriodText(Request.Date1, Request.Date2); }
// The comparison takes in each file type ordered up to rfSylk, so the order of the enum values
// decides which branch writes the file.
bool Sylk07File() { return ReportFileType <= rfSylk; }
bool Html07File() { return ReportFileType == rfHtml; }

// The kind is the third character of the group code (position 2), and it selects the titles of
// columns 2 to 5. The result holds four titles, which the SYLK branch indexes as 0 to 3.
QStringList TitlesOf(const QString& Code) {
  QStringList titles;
  for (int i = 2; i <= 5; ++i) titles << GetFieldName(i, LineChar(Code, 2));
  return titles;
}

void WriteGroupRows07File(const QString& Code) {
  const QString name = GetCatName(Code.mid(2, 8), QStringLiteral("/"));
  const QStringList titles = TitlesOf(Code);
  if (Sylk07File()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, name, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    SylkFormatCell(1, QStringLiteral("SB"));
    SylkFormatCell(2, QStringLiteral("SB"));
    // The titles land in columns 3 to 6; columns 1, 2 and 7 get a format without text.
    for (int i = 0; i < 4; ++i) SylkTextCell(3 + i, titles[i], QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(7, QStringLiteral("SB"));
  } else if (Html07File()) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(7, name, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
    HtmlEmptyCell(QStringLiteral("M17_B5"));
    for (const QString& t : titles) HtmlCell(t, QStringLiteral("M17_B5"), haRight);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({name});
    // The empty first field stands above the name, so the four titles start at the second field.
    WriteFieldsLine(QStringList{QString()} + titles);
  }
}

TCompareValues ValuesOf07File(const QString& Line) {
  TCompareValues v;
  v.Later = CatFieldValue(Line, 5);    // actual
  v.Earlier = CatFieldValue(Line, 6);  // budget of the category with its sub-categories
  v.Own = CatFieldValue(Line, 7);      // budget on its own code
  // Later and Earlier must be filled before this line, which passes the budget first and the
  // actual second. Just the text of the percentage is kept, not its colour.
  v.Percent = BudgetPercentCell(LineChar(Line, 2), v.Earlier, v.Later).Text;
  return v;
}

}  // namespace

std::vector<int> Report07FileLines(const QStringList& List, bool AmountsOnly) {
  return CatFileLines(List, AmountsOnly, kAbsent07File);
}

void WriteReport07Heading(const ReportCall& Request, const QString& Title) {
  WriteCompareHeading(Title, Period07File(Request), QStringLiteral("期間：") + Period07File(Request));
}

void WriteReport07Line(const QString& Line) {
  const QString code = GetTabField(Line, 1);
  // The group test comes first; of the remaining lines, a code beginning with "T1" gets the group
  // total row and the others an ordinary row.
  if (IsCatGroupLine(Line)) WriteGroupRows07File(code);
  else if (LineChar(code, 0) == u'T' && LineChar(code, 1) == u'1') WriteCompareGroupTotalRow(code, GetTabField(Line, 2), ValuesOf07File(Line));
  else WriteCompareLineRow(code, GetTabField(Line, 2), ValuesOf07File(Line));
}

bool ScanReport07Texts(const QString& Title, const QStringList& List, bool AmountsOnly) {
  if (CheckUnicodeText(Title, true)) return true;
  for (int i : Report07FileLines(List, AmountsOnly)) {
    const QString& line = List[i];
    const QString code = GetTabField(line, 1);
    // A group line is checked for its name and four titles, the texts its block writes. The name
    // in field 2 of a grand total is left out of the check.
    if (IsCatGroupLine(line)) {
      if (CheckUnicodeText(GetCatName(code.mid(2, 8), QStringLiteral("/")))) return true;
      for (const QString& t : TitlesOf(code))
        if (CheckUnicodeText(t)) return true;
    } else if (!IsCatGrandTotal(line) && CheckUnicodeText(GetTabField(line, 2))) {
      return true;
    }
  }
  return false;
}

void WriteReport07WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title, bool AmountsOnly) {
  ScanReport07Texts(Title, Work.KeyList, AmountsOnly);
  WriteCompareWorkFile(
      Work, Report07FileLines(Work.KeyList, AmountsOnly), [&] { WriteReport07Heading(Request, Title); },
      WriteReport07Line);
}

bool WriteReport07File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteThrowingReportFile(OutPath, Request.Title, Error, [&] {
    // The lines open to the request's depth, on the file writer's own copy.
    ReportWork shown = Work;
    // The level must be applied before the call below, because the indexes of the lines to write
    // are taken from this KeyList.
    ApplyCategoryLevel(shown.KeyList, Request.CatLevel);
    // An Order1 of 0 switches AmountsOnly on for both the scan and the line selection.
    WriteReport07WorkFile(Request, shown, ReportLayout.ReportTitle, Request.Order1 == 0);
  });
}

}  // namespace nk::repo
