/*
 * Writes the rows of a two-amount comparison in whichever format ReportFileType selects: SYLK,
 * HTML or plain text fields. The run opens the progress window and the work file, calls the
 * heading once, then hands each selected key line to the caller's function, which can use the row
 * writers here. Those writers send their output to the report file already open, so they belong
 * between its opening and closing. Each works out its texts and styles once, before the format is
 * chosen, so that the formats share the same figures.
 */
#include "reports/ledger/CompareFile.h"


#include "controls/ProgBar.h"
#include "platform/CurrencyChecked.h"
#include "print/ExportWriter.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/CategoryTree.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {

// The outer two columns are margins: SYLK cells are therefore numbered 2 to 6, and HTML rows begin
// and end with an empty cell.
const QList<int> kCompareColumnWidths = {2, 38, 10, 10, 10, 9, 2};

namespace {

// Every file type up to and including rfSylk counts as SYLK, so the order of those constants
// matters. A type that is neither this nor HTML falls through to the text branch.
bool SylkCompareFile() { return ReportFileType <= rfSylk; }
bool HtmlCompareFile() { return ReportFileType == rfHtml; }
QString CreatedCompareFile() { return QStringLiteral("作成日：") + FormatDateText(QStringLiteral("yyyy/mm/dd"), nk::Today()); }

}  // namespace

void WriteCompareHeading(const QString& Title, const QString& Left, const QString& TextLine) {
  TFileTitleBlock block;
  block.Title = Title;
  block.Left = Left;
  block.Made = CreatedCompareFile();
  if (!TextLine.isEmpty()) block.TextLines << TextLine;
  block.SylkWidths = kCompareColumnWidths;
  block.HtmlWidths = kCompareColumnWidths;
  block.SylkTitleCol = 3;
  block.HtmlLeftSpan = 3;
  WriteTitleBlock(block);
}

void WriteCompareLineRow(const QString& Code, const QString& Name, const TCompareValues& V) {
  const bool total = LineChar(Code, 0) == u'T', open = LineChar(Code, 0) == u'-';
  // A total line carries its marking in both formats, as a prefix of the SYLK style and as a
  // suffix of the HTML one.
  const QString p = total ? QStringLiteral("SB") : QStringLiteral("S");
  const QString h = total ? QStringLiteral("_B1") : QString();
  // Only level 2 names get a style of their own: a code starting "-29" takes M27, "-26" takes M17,
  // and "-36" takes M7.
  const QString n = LineChar(Code, 1) != u'2' ? QStringLiteral("M7") : LineChar(Code, 2) == u'9' ? QStringLiteral("M27") : QStringLiteral("M17");
  const QString name = IndentedCatName(Code, Name);
  const nk::WideSum d = V.Later - V.Earlier;
  QString style1, text1, style2, text2, ownStyle, ownText;
  ExportAmountCell(Code, V.Earlier, style1, text1);
  ExportAmountCell(Code, V.Later, style2, text2);
  ExportAmountCell(Code, V.Own, ownStyle, ownText);
  const QString diff = ExportAmountText(Code, d);
  // An open category shows at most its own budget, in the first amount column; a zero there counts
  // as none.
  const bool own = open && V.Own.raw != 0;
  if (SylkCompareFile()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, name, p + n);
    if (own) {
      // SYLK cells name their column, so an open category without an own budget can simply leave
      // the others out.
      SylkNumberCell(3, ownText, p + QStringLiteral("M34"));
    } else if (!open) {
      SylkNumberCell(3, text1, p + style1);
      SylkNumberCell(4, text2, p + style2);
      SylkNumberCell(5, diff, p + QStringLiteral("M28"));
      SylkPlainNumberCell(6, V.Percent, p + QStringLiteral("M28"));
    }
  } else if (HtmlCompareFile()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(name, n + h, haLeft);
    // HTML cells go by position, so each case must fill this column exactly once and the next
    // three after it, or the closing margin cell would shift.
    if (own) HtmlNumberCell(ownText, QStringLiteral("M34") + h, haRight);
    else if (open) HtmlEmptyCell(QStringLiteral("M7") + h);
    else HtmlNumberCell(text1, style1 + h, haRight);
    if (open) {
      for (int i = 0; i < 3; ++i) HtmlEmptyCell(QStringLiteral("M7") + h);
    } else {
      HtmlNumberCell(text2, style2 + h, haRight);
      HtmlNumberCell(diff, QStringLiteral("M28") + h, haRight);
      HtmlNumberCell(V.Percent, QStringLiteral("M28") + h, haRight);
    }
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (open) {
    // In text an open category is its name alone, even when it has an own budget.
    WriteFieldsLine({name});
  } else {
    WriteFieldsLine({name, ExportAmountText(Code, V.Earlier), ExportAmountText(Code, V.Later), diff, V.Percent});
  }
}

void WriteCompareGroupTotalRow(const QString& Code, const QString& Name, const TCompareValues& V) {
  // The calculated group gets no figures at this level: SYLK and HTML write only empty styled
  // cells across the five inner columns, and text writes nothing.
  const bool calculated = LineChar(Code, 2) == u'9';
  const nk::WideSum d = V.Later - V.Earlier;
  QString style1, text1, style2, text2;
  ExportAmountCell(Code, V.Earlier, style1, text1);
  ExportAmountCell(Code, V.Later, style2, text2);
  const QString diff = ExportAmountText(Code, d);
  if (SylkCompareFile()) {
    SylkNewRow(QStringLiteral("M270"));
    if (calculated) {
      for (int c = 2; c <= 6; ++c) SylkFormatCell(c, QStringLiteral("ST"));
    } else {
      SylkTextCell(2, Name, QStringLiteral("STM26"));
      SylkNumberCell(3, text1, QStringLiteral("ST") + style1);
      SylkNumberCell(4, text2, QStringLiteral("ST") + style2);
      SylkNumberCell(5, diff, QStringLiteral("STM28"));
      SylkPlainNumberCell(6, V.Percent, QStringLiteral("STM28"));
    }
  } else if (HtmlCompareFile()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    if (calculated) {
      for (int c = 0; c < 5; ++c) HtmlEmptyCell(QStringLiteral("M7_T1"));
    } else {
      HtmlCell(Name, QStringLiteral("M26_T1"), haLeft);
      HtmlNumberCell(text1, style1 + QStringLiteral("_T1"), haRight);
      HtmlNumberCell(text2, style2 + QStringLiteral("_T1"), haRight);
      HtmlNumberCell(diff, QStringLiteral("M28_T1"), haRight);
      HtmlNumberCell(V.Percent, QStringLiteral("M28_T1"), haRight);
    }
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (!calculated) {
    WriteFieldsLine({Name, ExportAmountText(Code, V.Earlier), ExportAmountText(Code, V.Later), diff, V.Percent});
  }
}

void WriteCompareWorkFile(const ReportWork& Work, const std::vector<int>& Lines, const std::function<void()>& Heading,
                          const std::function<void(const QString&)>& Line) {
  // The total is the number of selected lines and each takes one step, so hidden lines do not
  // count here.
  ProgBarOpen(nullptr, QStringLiteral("ファイルを作成しています。　　しばらくお待ちください。"), int(Lines.size()), 1, false);
  // Declared before the file is opened, so the progress window closes on every way out, including
  // a failure of OpenReportFile itself.
  struct CloseProgress {
    ~CloseProgress() { ProgBarClose(); }
  } closeProgress;
  OpenReportFile(ReportWorkFile());
  try {
    Heading();
    for (int i : Lines) {
      // The entries of Lines are used unchecked and must be valid indices of this same KeyList.
      ProgBarStep(GetTabField(Work.KeyList[i], 2), 1, false);
      Line(Work.KeyList[i]);
    }
  } catch (...) {
    // The file is closed before the exception travels on; the progress window follows when the
    // stack unwinds.
    CloseReportFile();
    throw;
  }
  CloseReportFile();
}

}  // namespace nk::repo
