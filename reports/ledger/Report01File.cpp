/*
 * Writes the account totals as a SYLK, HTML or text file. Report01FileLines chooses the lines,
 * ScanReport01Texts checks their texts beforehand, and WriteReport01Line sends each line by its
 * code to the writer for its kind of row. Those writers branch on the global ReportFileType and
 * share one column plan, so a change to the columns has to be made in all three formats and in the
 * heading's widths. The window calls the same heading and line functions one key at a time, while
 * WriteReport01File runs the whole sequence without a window.
 */
#include "reports/ledger/Report01File.h"


#include <cmath>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "print/ExportWriter.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/AccountTotals.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {

namespace {

QString Created01File() { return QStringLiteral("作成日：") + FormatDateText(QStringLiteral("yyyy/mm/dd"), nk::Today()); }
QString Period01File(const ReportCall& Request) { return nk::PeriodText(Request.Date1, Request.Date2); }
// The comparison takes in every file type ordered up to rfSylk. A type that is neither here nor
// rfHtml falls to the text branch of the writers.
bool Sylk01File() { return ReportFileType <= rfSylk; }
bool Html01File() { return ReportFileType == rfHtml; }
Currency Amount01File(const QString& Line, int Field) {
  return ReportLineAmount(Line, Field);
}
// Empty when the currency list is not loaded or the key is unknown; an own-currency line then
// shows "()".
QString CurrencyName(const QString& MType) {
  if (MTypeList == nullptr) return {};
  const int i = MTypeList->IndexOfKey(MType);
  return i < 0 ? QString() : GetTabField((*MTypeList)[i], 3);
}
// An empty key and "00" count as the base currency, like the base key itself, and need no lookup.
int DecimalsOf(const QString& MType) {
  return MType.isEmpty() || MType == u"00" || MType == BaseMTypeKey ? BaseMTypeDecimals : GetMTypeDecimals(MType);
}
QString Number01File(Currency v, int dec) {
  // Limited to 0 to 4 before the cast, where a negative count would wrap to a large one.
  const uint8_t d = uint8_t(std::clamp(dec, 0, 4));
  return FormatValueZero(QString(), d, d, v.ToExtended(), QStringLiteral("n"), QString());
}
// The amounts of a line as written: five, or four without the valuation.
std::vector<Currency> Amounts(const QString& Line, bool Valuation) {
  // The amounts are fields 6 to 10 of the line, with the valuation in field 9 (k = 3). Without it
  // the closing amount moves up to index 3, which is why the callers test Valuation together with
  // k == 3.
  std::vector<Currency> out;
  for (int k = 0; k < 5; ++k)
    if (Valuation || k != 3) out.push_back(Amount01File(Line, 6 + k));
  return out;
}
QString IndentedCaption(const QString& Code, const QString& Name) {
  // Indents by one full-width space per level beyond 2: level 4 gets two. A character that is no
  // digit has the value -1 and gives no indent.
  const int level = LineChar(Code, 1).digitValue();
  return level > 2 ? QString(level - 2, QChar(0x3000)) + Name : Name;
}

// A class opens with a blank row, its caption and the column titles. In SYLK the titles start at
// column 4, after the margin, name and type columns; with the valuation they fill 4 to 8 and the
// right margin is 9. Text files have no margins, so there two empty fields stand before the
// titles.
void WriteClassRows(const QString& Code, bool Valuation) {
  const QString caption = AccGroupCaption(Code);
  const int last = Valuation ? 7 : 6;
  QStringList titles;
  for (int i = 3; i <= last; ++i) titles << GetFieldName(i, LineChar(Code, 2));
  if (Sylk01File()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, caption, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    for (int c = 1; c <= 3; ++c) SylkFormatCell(c, QStringLiteral("SB"));
    for (int i = 0; i < titles.size(); ++i) SylkTextCell(4 + i, titles[i], QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(4 + int(titles.size()), QStringLiteral("SB"));
  } else if (Html01File()) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(Valuation ? 9 : 8, caption, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    for (int c = 0; c < 3; ++c) HtmlEmptyCell(QStringLiteral("M17_B5"));
    for (const QString& t : titles) HtmlCell(t, QStringLiteral("M17_B5"), haRight);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({caption});
    WriteFieldsLine(QStringList{QString(), QString()} + titles);
  }
}

// Line '1' is a heading with a rule below and no amount, line '4' the closing row with a rule
// above, and the others are plain.
void WriteNetAssetRow(const QString& Code, const QString& Name, Currency Value, bool Valuation) {
  const QChar line = LineChar(Code, 5);
  // The empties are the columns between the name in 2 and the amount: 3 to 7 make 5 with the
  // valuation, 3 to 6 make 4 without it.
  const int amountCol = Valuation ? 8 : 7, empties = Valuation ? 5 : 4;
  const QString text = Number01File(Value, BaseMTypeDecimals);
  if (Sylk01File()) {
    SylkNewRow(QStringLiteral("M270"));
    if (line == u'1') {
      SylkTextCell(2, Name, QStringLiteral("SBM26"));
      for (int c = 3; c <= amountCol; ++c) SylkFormatCell(c, QStringLiteral("SB"));
    } else if (line == u'4') {
      SylkTextCell(2, Name, QStringLiteral("STM26"));
      for (int c = 3; c < amountCol; ++c) SylkFormatCell(c, QStringLiteral("ST"));
      SylkNumberCell(amountCol, text, QStringLiteral("STM28"));
    } else {
      SylkTextCell(2, Name, QStringLiteral("SM17"));
      SylkNumberCell(amountCol, text, QStringLiteral("SM28"));
    }
  } else if (Html01File()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    if (line == u'1') {
      HtmlCell(Name, QStringLiteral("M26_B1"), haLeft);
      // Runs to empties inclusive, one cell more than the other lines, because the amount column
      // is empty here too and needs the rule.
      for (int c = 0; c <= empties; ++c) HtmlEmptyCell(QStringLiteral("M7_B1"));
    } else {
      const QString suffix = line == u'4' ? QStringLiteral("_T1") : QString();
      HtmlCell(Name, line == u'4' ? QStringLiteral("M26_T1") : QStringLiteral("M17"), haLeft);
      for (int c = 0; c < empties; ++c) HtmlEmptyCell(QStringLiteral("M7") + suffix);
      HtmlNumberCell(text, QStringLiteral("M28") + suffix, haRight);
    }
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (line == u'1') {
    WriteFieldsLine({Name});
  } else {
    QStringList f{Name};
    // Placeholders for the type and the earlier amounts, so that the figure lands in the field of
    // the closing balance.
    for (int c = 0; c < empties; ++c) f << QString();
    WriteFieldsLine(f << text);
  }
}

void WriteGroupTotalRow01File(const QString& Line, bool Valuation) {
  const QString code = GetTabField(Line, 1);
  const bool calculated = LineChar(code, 2) == u'4';
  const std::vector<Currency> amounts = Amounts(Line, Valuation);
  const int lastCol = Valuation ? 8 : 7;
  if (Sylk01File()) {
    SylkNewRow(QStringLiteral("M270"));
    // Class '4' gets no totals: SYLK and HTML close it with a rule alone, and the text file has no
    // row for it.
    if (calculated) {
      for (int c = 2; c <= lastCol; ++c) SylkFormatCell(c, QStringLiteral("ST"));
      return;
    }
    SylkTextCell(2, GetTabField(Line, 2), QStringLiteral("STM26"));
    SylkFormatCell(3, QStringLiteral("ST"));
    for (std::size_t k = 0; k < amounts.size(); ++k)
      SylkNumberCell(4 + int(k), Number01File(amounts[k], BaseMTypeDecimals), QStringLiteral("STM28"));
  } else if (Html01File()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    if (calculated) {
      for (int c = 2; c <= lastCol; ++c) HtmlEmptyCell(QStringLiteral("M7_T1"));
    } else {
      // The caption covers the name and type columns, so the amounts that follow start in the
      // fourth column as on the account rows.
      HtmlSpanCell(2, GetTabField(Line, 2), QStringLiteral("M26_T1"), haLeft);
      for (Currency a : amounts) HtmlNumberCell(Number01File(a, BaseMTypeDecimals), QStringLiteral("M28_T1"), haRight);
    }
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (!calculated) {
    QStringList f{GetTabField(Line, 2), QString()};
    for (Currency a : amounts) f << Number01File(a, BaseMTypeDecimals);
    WriteFieldsLine(f);
  }
}

// Handles an account's row in the base currency and its 'M' row in its own currency. An 'M' row
// has no name and shows the currency in the type column.
void WriteLineRow01File(const ReportCall& Request, const QString& Line, bool Valuation) {
  const QString code = GetTabField(Line, 1);
  const bool own = code.startsWith(u'M'), level2 = LineChar(code, 1) == u'2';
  const QString mtype = GetTabField(Line, 4);
  const int dec = DecimalsOf(mtype);
  const std::vector<Currency> amounts = Amounts(Line, Valuation);
  // The valuation is withheld on own-currency rows alone, where ShowOwnValuation decides; the
  // amounts keep their positions.
  const bool showValuation = !own || ShowOwnValuation(code, Amount01File(Line, 9));
  // The text of amount k: empty for a withheld valuation, in brackets on an own-currency row.
  const auto text = [&](std::size_t k) {
    if (Valuation && k == 3 && !showValuation) return QString();
    const QString t = Number01File(amounts[k], dec);
    return own ? u'(' + t + u')' : t;
  };
  if (Sylk01File()) {
    SylkNewRow(QStringLiteral("M270"));
    if (own) {
      SylkTextCell(3, u'(' + CurrencyName(mtype) + u')', QStringLiteral("FG0C"), QStringLiteral("SM12"));
      // A withheld valuation gets no cell, so column 7 stays empty while the closing amount still
      // goes to column 8.
      for (std::size_t k = 0; k < amounts.size(); ++k)
        if (!(Valuation && k == 3 && !showValuation))
          SylkNumberCell(4 + int(k), Number01File(amounts[k], dec), QStringLiteral("SM32"));
      return;
    }
    SylkTextCell(2, IndentedCaption(code, GetTabField(Line, 2)), level2 ? QStringLiteral("SM17") : QStringLiteral("SM7"));
    SylkTextCell(3, AccTypeText(code, Request.Order1 == 1), QStringLiteral("FG0C"),
                 level2 ? QStringLiteral("SM18") : QStringLiteral("SM8"));
    // Own-currency rows have already returned, so text(k) carries no brackets and can go into a
    // number cell.
    for (std::size_t k = 0; k < amounts.size(); ++k) SylkNumberCell(4 + int(k), text(k), QStringLiteral("SM28"));
  } else if (Html01File()) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    if (own) {
      HtmlEmptyCell(QStringLiteral("M7"));
      HtmlCell(u'(' + CurrencyName(mtype) + u')', QStringLiteral("M12"), haCenter);
      for (std::size_t k = 0; k < amounts.size(); ++k) {
        // Plain figures, as SYLK writes them: only the text columns bracket an own-currency amount.
        if (Valuation && k == 3 && !showValuation) HtmlEmptyCell(QStringLiteral("M7"));
        else HtmlNumberCell(Number01File(amounts[k], dec), QStringLiteral("M32"), haRight);
      }
    } else {
      HtmlCell(IndentedCaption(code, GetTabField(Line, 2)), level2 ? QStringLiteral("M17") : QStringLiteral("M7"), haLeft);
      HtmlCell(AccTypeText(code, Request.Order1 == 1), level2 ? QStringLiteral("M18") : QStringLiteral("M8"), haCenter);
      for (std::size_t k = 0; k < amounts.size(); ++k) HtmlNumberCell(text(k), QStringLiteral("M28"), haRight);
    }
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    QStringList f;
    if (own) f << QString() << u'(' + CurrencyName(mtype) + u')';
    else f << IndentedCaption(code, GetTabField(Line, 2)) << AccTypeText(code, Request.Order1 == 1);
    for (std::size_t k = 0; k < amounts.size(); ++k) f << text(k);
    WriteFieldsLine(f);
  }
}

}  // namespace

// Returns ascending indexes into List. Class lines and grand totals are taken whatever the filter
// says; other lines must pass AccLineShown.
std::vector<int> Report01FileLines(const QStringList& List, bool AmountsOnly) {
  std::vector<int> out;
  for (int i = 0; i < List.size();) {
    const QString& line = List[i];
    if (IsAccClassLine(line) || IsAccGrandTotal(line) || AccLineShown(List, i, AmountsOnly)) {
      out.push_back(i);
      // A line that was taken leaves the step to AccNextLine. One that was left out moves on by a
      // single line, so those after it are still tested themselves.
      i = AccNextLine(List, i);
    } else {
      ++i;
    }
  }
  return out;
}

void WriteReport01Heading(const ReportCall& Request, const QString& Title, bool Valuation) {
  TFileTitleBlock block;
  block.Title = Title;
  block.Left = Period01File(Request);
  block.Made = Created01File();
  block.TextLines << QStringLiteral("期間：") + block.Left;
  // One width per column the row writers address: margin, name, type, the amounts, margin. That
  // makes nine with the valuation and eight without it, and the counts must stay in step with
  // those writers.
  block.SylkWidths = Valuation ? QList<int>{1, 24, 5, 10, 10, 10, 10, 10, 1} : QList<int>{6, 24, 5, 10, 10, 10, 10, 6};
  block.HtmlWidths = Valuation ? QList<int>{1, 24, 5, 10, 10, 10, 10, 10, 1} : QList<int>{1, 24, 5, 10, 10, 10, 10, 1};
  block.SylkTitleCol = 3;
  block.HtmlLeftSpan = 4;
  WriteTitleBlock(block);
}

// The tests run in order and the first match wins: a line starting with "T1" or 'N' is taken
// before character 1 is compared with '0'. What is left over is an account or own-currency row.
void WriteReport01Line(const ReportCall& Request, const QString& Line, bool Valuation) {
  const QString code = GetTabField(Line, 1);
  if (IsAccClassLine(Line)) WriteClassRows(code, Valuation);
  else if (code.startsWith(QLatin1String("T1"))) WriteGroupTotalRow01File(Line, Valuation);
  else if (code.startsWith(u'N')) {
    // An 'N' line becomes an empty row in SYLK and HTML and leaves no trace in a text file.
    if (Sylk01File()) SylkNewRow(QStringLiteral("M270"));
    else if (Html01File()) HtmlNewRow(18);
  } else if (LineChar(code, 1) == u'0') WriteNetAssetRow(code, GetTabField(Line, 2), Amount01File(Line, 10), Valuation);
  else WriteLineRow01File(Request, Line, Valuation);
}

// Returns true at the first text that CheckUnicodeText reports, and leaves the remaining ones
// unchecked.
bool ScanReport01Texts(const ReportCall& Request, const QString& Title, const QStringList& List, bool AmountsOnly) {
  if (CheckUnicodeText(Title, true)) return true;
  // Uses the same selection as the writer, so the filter passed here must be the one the file is
  // written with.
  for (int i : Report01FileLines(List, AmountsOnly)) {
    const QString& line = List[i];
    const QString code = GetTabField(line, 1);
    if (IsAccClassLine(line)) {
      // Checks titles 3 to 7 in either layout, although a file without the valuation column writes
      // only 3 to 6.
      for (int c = 3; c <= 7; ++c)
        if (CheckUnicodeText(GetFieldName(c, LineChar(code, 2)))) return true;
      continue;
    }
    // The type text and the currency name of every line, not of the totals alone: account and
    // own-currency lines write them, and a text left out of the scan would lose characters.
    if (CheckUnicodeText(GetTabField(line, 2)) || CheckUnicodeText(AccTypeText(code, Request.Order1 == 1)) ||
        CheckUnicodeText(CurrencyName(GetTabField(line, 4))))
      return true;
  }
  return false;
}

void WriteReport01WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title, bool AmountsOnly,
                           bool Valuation) {
  // Chosen before anything is written, because the progress bar needs the number of lines as its
  // total.
  const std::vector<int> lines = Report01FileLines(Work.KeyList, AmountsOnly);
  ProgBarOpen(nullptr, QStringLiteral("ファイルを作成しています。　　しばらくお待ちください。"), int(lines.size()), 1, false);
  struct CloseProgress {
    // The destructor closes the progress bar on every way out, including an exception from the
    // scan or from opening the file.
    ~CloseProgress() { ProgBarClose(); }
  } closeProgress;
  // The result is not used; what matters is that the texts have been checked before the file is
  // opened.
  ScanReport01Texts(Request, Title, Work.KeyList, AmountsOnly);
  OpenReportFile(ReportWorkFile());
  try {
    WriteReport01Heading(Request, Title, Valuation);
    for (int i : lines) {
      ProgBarStep(GetTabField(Work.KeyList[i], 2), 1, false);
      WriteReport01Line(Request, Work.KeyList[i], Valuation);
    }
  } catch (...) {
    // Closes the half-written file before the exception travels on to the caller. Opening stands
    // outside the try, so a failure there does not lead to this close.
    CloseReportFile();
    throw;
  }
  CloseReportFile();
}

// With no window to ask, the filter comes from Request.Order2, the value that also sets the
// window's check box at the start. The heading takes the layout's title, while the request's title
// goes to WriteThrowingReportFile.
bool WriteReport01File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteThrowingReportFile(OutPath, Request.Title, Error, [&] {
    WriteReport01WorkFile(Request, Work, ReportLayout.ReportTitle, Request.Order2 == 0,
                          ReportLayout.LayoutID != u"REPORT01B");
  });
}

}  // namespace nk::repo
