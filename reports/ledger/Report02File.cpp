/*
 * Writes the account detail report as SYLK, HTML or delimited text, chosen by ReportFileType.
 * WriteReport02File calls WriteReport02WorkFile, which scans the texts, opens the work file,
 * writes the title block and then one account per key line. WalkKey is the one reader of
 * ReportTable2: both the scan and the writing pass it their callbacks, so they see the same rows
 * in the same order. The row writers take their cell texts from the functions the window uses and
 * need the report file to be open.
 */
#include "reports/ledger/Report02File.h"

#include <QList>

#include "controls/ProgBar.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "platform/Exception.h"
#include "print/ExportWriter.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report02Rows.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {

namespace {

// These ActNo values mark the table rows that are not entries: an account's heading, its total,
// and a second total row that holds further amounts of the first.
const QString kHeading02File = QStringLiteral("SYSLINE0");
const QString kClosing02File = QStringLiteral("TOTLINE0");
const QString kTotals02File = QStringLiteral("TOTLINE1");

QString Created02File() { return QStringLiteral("作成日：") + FormatDateText(QStringLiteral("yyyy/mm/dd"), nk::Today()); }
QString Period02File(const ReportCall& Request) { return nk::PeriodText(Request.Date1, Request.Date2); }

// Column widths (characters) by the layout's date format.
struct DateWidths {
  const char* format;  // nullptr: any other (with or without "(aaa)")
  bool weekday;
  QList<int> sylk, html;
};
// The first match wins, so a nullptr row has to stay behind the named rows with the same weekday
// flag; a format such as "yy/mm/dd(aaa)" falls to the fourth row. SYLK lists have ten widths and
// HTML lists nine, because SYLK gives the date two columns. Each list adds up to 81: what the date
// columns gain, the memo column loses, as in 9 + 3 + 10 and 4 + 3 + 15.
const DateWidths kWidths02File[] = {
    {"yyyy/mm/dd(aaa)", true, {1, 9, 3, 20, 10, 7, 10, 10, 10, 1}, {1, 11, 20, 11, 7, 10, 10, 10, 1}},
    {"gee/mm/dd(aaa)", true, {1, 8, 3, 20, 11, 7, 10, 10, 10, 1}, {1, 10, 20, 12, 7, 10, 10, 10, 1}},
    {"mm/dd(aaa)", true, {1, 4, 3, 20, 15, 7, 10, 10, 10, 1}, {1, 7, 20, 15, 7, 10, 10, 10, 1}},
    {nullptr, true, {1, 7, 3, 20, 12, 7, 10, 10, 10, 1}, {1, 10, 20, 12, 7, 10, 10, 10, 1}},
    {"yyyy/mm/dd", false, {1, 9, 0, 20, 13, 7, 10, 10, 10, 1}, {1, 8, 20, 14, 7, 10, 10, 10, 1}},
    {"gee/mm/dd", false, {1, 8, 0, 20, 14, 7, 10, 10, 10, 1}, {1, 7, 20, 15, 7, 10, 10, 10, 1}},
    {nullptr, false, {1, 7, 0, 20, 15, 7, 10, 10, 10, 1}, {1, 7, 20, 15, 7, 10, 10, 10, 1}},
};
const DateWidths& WidthsOf(const QString& format) {
  const bool weekday = format.contains(QStringLiteral("(aaa)"));
  for (const DateWidths& w : kWidths02File)
    if (w.weekday == weekday && (w.format == nullptr || format == QLatin1String(w.format))) return w;
  return kWidths02File[std::size(kWidths02File) - 1];
}

// Style class of an in or out cell by the colour the value rule left.
QString ColorStyle(TColor color) {
  // The names returned are the HTML ones; the SYLK writer puts an S in front, so maroon becomes
  // "M31" in HTML and "SM31" in SYLK.
  if (color == clMaroon) return QStringLiteral("M31");
  if (color == clGray) return QStringLiteral("M34");
  return QStringLiteral("M28");
}

bool Sylk02File() { return ReportFileType == rfSylk; }
bool Html02File() { return ReportFileType == rfHtml; }

// Walks the rows of one key line that has rows: Head(code) once, then Line(row, previous date)
// and Total(row) per row; a false from any of them ends the walk and is returned.
template <typename Head, typename Line, typename Total>
bool WalkKey(TDataForm& Form, const QString& keyLine, Head head, Line line, Total total) {
  const QString code = GetTabField(keyLine, 1);
  const QString keys = GetTabField(keyLine, 3);
  // A key line without a code is passed over and the report goes on. An empty code must not reach
  // the loop below, since every key starts with an empty string.
  if (code.isEmpty()) return true;
  TReportTable2& t = *Form.ReportTable2;
  t.Find(code);
  // An account without rows gets no heading either, and true tells the caller to carry on.
  if (t.Eof() || !t.Key().startsWith(code)) return true;
  // These stay in scope for the whole walk, through every ReadReport02Row call, and are made only
  // once the account is known to have rows.
  nk::OpenedTable actual(*Form.ActualTable, 2);
  nk::OpenedTable notes(*Form.NotesTable, 2);
  nk::OpenedTable trades(*Form.TradeTable, 2);
  if (!head(code)) return false;
  QString previousDate;
  // The walk ends at the first key that no longer starts with the code, so the rows of an account
  // must lie next to each other in the table.
  while (!t.Eof() && t.Key().startsWith(code)) {
    // Read before the table moves on; after Next the table stands on a different row.
    const QString actNo = t.ActNo();
    // The caption and titles have been dealt with by the head callback, so the table's own heading
    // row is skipped.
    if (actNo == kHeading02File) {
      t.Next();
      continue;
    }
    TReport02Row row;
    ReadReport02Row(Form, t, code, keys, row);
    t.Next();
    if (actNo == kClosing02File) {
      // The table already stands behind the total row here, so this looks at the row that follows.
      // If it is the second total row of the same account, its amounts and counts are added to the
      // row in hand and it is stepped over; otherwise the loop would pass it to the line callback
      // as an entry.
      if (!t.Eof() && t.Key().startsWith(code) && t.ActNo() == kTotals02File) {
        row.Value1 = t.PValue();
        row.Value2 = t.Carry();
        row.BCount1 = t.BCount();
        row.BCount2 = t.SCount();
        t.Next();
      }
      if (!total(row)) return false;
    } else {
      if (!line(row, previousDate)) return false;
      // Only entries change the previous date, and only after the callback has used the old one;
      // the first entry of an account is given an empty one.
      previousDate = row.ActData.JDate;
    }
  }
  return true;
}

}  // namespace

void WriteHeadingRows(const ReportCall& Request, const QString& Title) {
  TFileTitleBlock block;
  block.Title = Title;
  block.Left = Period02File(Request);
  block.Made = Created02File();
  block.TextLines << QStringLiteral("期間：") + block.Left;
  // Widths are chosen by the same date format WriteLineRow hands to the SYLK date cell, so the
  // columns suit the dates written into them.
  block.SylkWidths = WidthsOf(ReportLayout.DateFmt).sylk;
  block.HtmlWidths = WidthsOf(ReportLayout.DateFmt).html;
  block.SylkTitleCol = 5;
  block.HtmlLeftSpan = 4;
  WriteTitleBlock(block);
}

void WriteKeyHeadRows(const ReportCall& Request, const QString& Code, bool PageBreak) {
  const QString name = Report02AccountCaption(Code);
  QStringList titles;
  // Titles 3 to 7 become positions 0 to 4: memo, group, in, out, balance. From position 2 on they
  // are amounts and are right-aligned below.
  for (int i = 3; i <= 7; ++i) titles << Report02TitleText(Request, i, Code, PageBreak);
  if (Sylk02File()) {
    SylkNewRow(QStringLiteral("M270"));
    // The row before this one stays empty and separates the account from what is above it.
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, name, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    // The columns without a title get a format cell, so that together with columns 5 to 9 the
    // whole width of ten is styled.
    for (int col : {1, 2, 3, 4, 10}) SylkFormatCell(col, QStringLiteral("SB"));
    for (int i = 0; i < 5; ++i)
      SylkTextCell(5 + i, titles[i], QStringLiteral("SBM17"), i >= 2 ? QStringLiteral("FG0R") : QString());
  } else if (Html02File()) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(9, name, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    // Three empty cells, five titles and one closing cell fill the nine HTML columns; the span of
    // 9 above covers the same width.
    for (int i = 0; i < 3; ++i) HtmlEmptyCell(QStringLiteral("M17_B5"));
    for (int i = 0; i < 5; ++i) HtmlCell(titles[i], QStringLiteral("M17_B5"), i >= 2 ? haRight : haLeft);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteFieldsLine({QStringLiteral("[NULL]")});
    WriteFieldsLine({name});
    // The two empty fields stand for date and category, which puts the memo title in the third
    // field, where WriteLineRow writes the memo.
    WriteFieldsLine(QStringList{QString(), QString()} + titles);
  }
}

void WriteLineRow(const ReportCall& Request, const TReport02Row& Row, const QString& PreviousDate) {
  const TReport02Cells c = Report02EntryCells(Request, Row, PreviousDate);
  // Blank when the entry has the same date as the one before it. The conditional yields a
  // temporary, which the const reference keeps alive to the end of the function.
  const QString& date = Row.ActData.JDate == PreviousDate ? QString() : Row.ActData.JDate;
  if (Sylk02File()) {
    SylkNewRow(QStringLiteral("M270"));
    // SYLK is given the stored date and the format, not the finished text, and spreads it over
    // columns 2 and 3. The category is therefore in column 4 here but in the third cell in HTML.
    SylkDateCell(2, 3, date, ReportLayout.DateFmt, QStringLiteral("SM7"));
    if (c.systemCategory)
      SylkTextCell(4, c.category, QStringLiteral("SM11"), c.centredCategory ? QStringLiteral("FG0C") : QString());
    else
      SylkTextCell(4, c.category, QStringLiteral("SM7"));
    SylkTextCell(5, c.memo, QStringLiteral("SM7"));
    SylkTextCell(6, c.group, QStringLiteral("SM7"));
    SylkNumberCell(7, c.in, u'S' + ColorStyle(c.inColor));
    SylkNumberCell(8, c.out, u'S' + ColorStyle(c.outColor));
    SylkNumberCell(9, c.balance, QStringLiteral("SM28"));
  } else if (Html02File()) {
    HtmlNewRow(18);
    // The empty first and last cells are the margin columns of width 1; with the seven cells
    // between them the row has nine.
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(c.date, QStringLiteral("M7"), haCenter);
    HtmlCell(c.category, c.systemCategory ? QStringLiteral("M11") : QStringLiteral("M7"),
             c.centredCategory ? haCenter : haLeft);
    HtmlCell(c.memo, QStringLiteral("M7"), haLeft);
    HtmlCell(c.group, QStringLiteral("M7"), haLeft);
    HtmlNumberCell(c.in, ColorStyle(c.inColor), haRight);
    HtmlNumberCell(c.out, ColorStyle(c.outColor), haRight);
    HtmlNumberCell(c.balance, QStringLiteral("M28"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    WriteFieldsLine({c.date, c.category, c.memo, c.group, c.in, c.out, c.balance});
  }
}

void WriteTotalRow(const ReportCall& Request, const TReport02Row& Row) {
  const TReport02Cells c = Report02TotalCells(Request, Row);
  const QString name = GetAccName(Row.KeyNo, 2) + QStringLiteral("の合計");
  if (Sylk02File()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, name, QStringLiteral("STM26"));
    // Carries the total row's style across the columns between the name and the amounts.
    for (int col = 3; col <= 6; ++col) SylkFormatCell(col, QStringLiteral("ST"));
    SylkNumberCell(7, c.in, QStringLiteral("STM28"));
    SylkNumberCell(8, c.out, QStringLiteral("STM28"));
    SylkNumberCell(9, c.balance, QStringLiteral("STM28"));
  } else if (Html02File()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    // The name spans date, category, memo and group: 1 + 4 + 3 + 1 gives the nine columns of an
    // entry row.
    HtmlSpanCell(4, name, QStringLiteral("M26_T1"), haLeft);
    HtmlNumberCell(c.in, QStringLiteral("M28_T1"), haRight);
    HtmlNumberCell(c.out, QStringLiteral("M28_T1"), haRight);
    HtmlNumberCell(c.balance, QStringLiteral("M28_T1"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    // Three empty fields after the name keep the amounts in fields 5 to 7, as in the entry rows.
    WriteFieldsLine({name, QString(), QString(), QString(), c.in, c.out, c.balance});
  }
}

bool ScanUnicodeTexts(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& Title,
                      bool PageBreak) {
  if (CheckUnicodeText(Title, true)) return true;
  bool found = false;
  // Returns the opposite of what it finds: false on a hit, which ends the walk. Nothing is checked
  // after a hit, so found keeps its true.
  const auto check = [&found](const QString& text) { return !(found = CheckUnicodeText(text, false)); };
  for (const QString& keyLine : Work.KeyList) {
    WalkKey(
        Form, keyLine,
        [&](const QString& code) {
          if (!check(Report02AccountCaption(code))) return false;
          for (int i = 3; i <= 7; ++i)
            if (!check(Report02TitleText(Request, i, code, PageBreak))) return false;
          return true;
        },
        [&](const TReport02Row& row, const QString& previous) {
          const TReport02Cells c = Report02EntryCells(Request, row, previous);
          // Only the text cells are checked, not the date or the amounts.
          return check(c.category) && check(c.memo) && check(c.group);
        },
        [&](const TReport02Row& row) { return check(GetAccName(row.KeyNo, 2)); });
    // Ends the loop over the accounts as well; the walk's own result is not needed, as found holds
    // the answer.
    if (found) break;
  }
  return found;
}

void WriteReport02Key(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, int KeyIndex,
                      bool PageBreak) {
  // An index outside the key list writes nothing.
  if (KeyIndex < 0 || KeyIndex >= Work.KeyList.size()) return;
  // The callbacks all return true, so an account once begun is written to its last row unless an
  // exception is raised.
  WalkKey(
      Form, Work.KeyList.at(KeyIndex),
      [&Request, PageBreak](const QString& code) {
        WriteKeyHeadRows(Request, code, PageBreak);
        return true;
      },
      [&Request](const TReport02Row& row, const QString& previous) {
        WriteLineRow(Request, row, previous);
        return true;
      },
      [&Request](const TReport02Row& row) {
        WriteTotalRow(Request, row);
        return true;
      });
}

bool WriteReport02WorkFile(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& Title,
                           bool PageBreak) {
  ProgBarOpen(nullptr, QStringLiteral("ファイルを作成しています。　　しばらくお待ちください。"),
              int(Work.KeyList.size()), 1, true);
  // Closes the progress bar on every way out, including an exception from the scan or from opening
  // the file, both of which lie outside the try block.
  struct CloseProgress {
    ~CloseProgress() { ProgBarClose(); }
  } closeProgress;
  // Has to run before the file is opened for writing. It moves ReportTable2, which does no harm to
  // the writing, since each walk finds its own first row again.
  ScanUnicodeTexts(Request, Work, Form, Title, PageBreak);
  OpenReportFile(ReportWorkFile());
  bool cancelled = false;
  try {
    WriteHeadingRows(Request, Title);
    for (int k = 0; k < Work.KeyList.size() && !cancelled; ++k) {
      ProgBarStep(GetTabField(Work.KeyList.at(k), 2), 1, false);
      // Asked between accounts, so a cancelled file ends after a complete account, not in the
      // middle of one.
      cancelled = ProgBarCancelled();
      if (!cancelled) WriteReport02Key(Request, Work, Form, k, PageBreak);
    }
  } catch (...) {
    // The file is closed before the exception goes on to the caller, which turns it into the error
    // text.
    CloseReportFile();
    throw;
  }
  CloseReportFile();
  // After a cancel the work file has been closed like any other but lacks the remaining accounts;
  // false tells the caller so.
  return !cancelled;
}

bool WriteReport02File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&](const QString&) {
    if (DataForm == nullptr) {
      Error = QStringLiteral("no report data");
      return false;
    }
    try {
      // There is no check box on this path, so a page per account is passed as a fixed choice,
      // equal to the window's default.
      if (!WriteReport02WorkFile(Request, Work, *DataForm, ReportLayout.ReportTitle, true)) {
        Error = QStringLiteral("cancelled");
        return false;
      }
    } catch (const std::exception& e) {
      Error = QString::fromUtf8(e.what());
      return false;
    }
    return true;
  });
}

}  // namespace nk::repo
