/*
 * Turns rows of cell texts into the lines of four export formats and passes each line to the sink
 * as soon as it is built. A caller writes a header, the title row, the data rows and then Footer,
 * since the HTML header opens tags that Footer closes and the SYLK header defines formats that
 * later records refer to. TitleRow and DataRow share one row counter, which SYLK records use as
 * their position. Escaping is done per cell by the small text functions, so the row methods only
 * choose the function that fits the format.
 */
#include "data/ExportWriters.h"

#include "store/CommonIni.h"
#include "store/CsvCells.h"
#include "store/FuncsDate.h"

namespace nk {

namespace {

const QString kDateItem = QStringLiteral("日　付");
const QString kMonthItem = QStringLiteral("年　月");
const QString kAccountItem = QStringLiteral("アカウント");
const QString kCategoryItem = QStringLiteral("カテゴリー");

// Gives the end of a SYLK width record, with its leading blank, because LinesHeader appends it
// straight after the column number. An empty result means that no width record is written.
QString WidthText(ExportItem Item) {
  switch (Item) {
    case ExportItem::Date:
    case ExportItem::Month:
      return QStringLiteral(" 10");
    case ExportItem::Account:
    case ExportItem::Group:
      return QStringLiteral(" 12");
    case ExportItem::Category:
    case ExportItem::Memo:
      return QStringLiteral(" 30");
    case ExportItem::In:
    case ExportItem::Out:
      return QStringLiteral(" 11");
    case ExportItem::Other:
      break;
  }
  return QString();
}

bool IsAmountItem(ExportItem Item) { return Item == ExportItem::In || Item == ExportItem::Out; }
bool IsDateItem(ExportItem Item) { return Item == ExportItem::Date || Item == ExportItem::Month; }

// An empty cell gets a bare TD whatever its kind, since there is nothing to align.
QString HtmlCell(const ExportCell& Cell) {
  const QString text = HtmlText(Cell.text);
  if (!Cell.text.isEmpty()) {
    if (Cell.kind == CellKind::Date || Cell.kind == CellKind::Month)
      return QStringLiteral("<TD ALIGN=\"center\">") + text + QStringLiteral("</TD>");
    if (Cell.kind == CellKind::Number) return QStringLiteral("<TD ALIGN=\"right\">") + text + QStringLiteral("</TD>");
  }
  return QStringLiteral("<TD>") + text + QStringLiteral("</TD>");
}

QString SylkValue(const ExportCell& Cell) {
  switch (Cell.kind) {
    case CellKind::Text:
      return SylkText(Cell.text);
    case CellKind::Date:
      return SylkDayNumber(Cell.text);
    // SylkText puts exactly one quote at each end, so cutting one character from both sides leaves
    // the bare escaped value: 1200 goes out as 1200, not as a quoted text.
    default:
      // Numbers and months carry no ";" or line break; anything else is made safe all the same.
      return SylkText(Cell.text).mid(1).chopped(1);
  }
}

// A CSV cell: texts a spreadsheet would run are marked; numbers, dates and months stay values.
QString CommaCell(const ExportCell& Cell) {
  const bool value = Cell.kind == CellKind::Number || Cell.kind == CellKind::Date || Cell.kind == CellKind::Month;
  return value ? Cell.text : MarkedCsvCell(Cell.text);
}

}  // namespace

ExportItem ExportItemOf(const QString& Item) {
  if (Item == kDateItem) return ExportItem::Date;
  if (Item == kMonthItem) return ExportItem::Month;
  // The prefix is five characters long, the same as both constants, so numbered items such as
  // "アカウント1" match too. A constant of another length would need another count here.
  if (Item.left(5) == kAccountItem) return ExportItem::Account;
  if (Item.left(5) == kCategoryItem) return ExportItem::Category;
  if (Item == QStringLiteral("入金額") || Item == QStringLiteral("収入金額")) return ExportItem::In;
  if (Item == QStringLiteral("出金額") || Item == QStringLiteral("支出金額")) return ExportItem::Out;
  if (Item == QStringLiteral("グループ")) return ExportItem::Group;
  if (Item == QStringLiteral("メ　モ")) return ExportItem::Memo;
  return ExportItem::Other;
}

QString ExportTitleOf(const QString& Item) {
  if (Item.startsWith(kAccountItem)) return kAccountItem;
  if (Item.startsWith(kCategoryItem)) return kCategoryItem;
  return Item;
}

// Works in one pass: "A;B", CR LF, "C" becomes "A;;B C" within quotes. The CR of a CR LF pair is
// skipped and its LF gives the blank; a lone CR, even as the last character, gives its own.
QString SylkText(const QString& Text) {
  QString out = QStringLiteral("\"");
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') continue;  // CR LF: one blank
    if (c == u'\r' || c == u'\n') {
      out += u' ';
    } else if (c == u';') {
      out += QStringLiteral(";;");
    } else {
      out += c;
    }
  }
  return out + u'"';
}

QString TabTextCell(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const char16_t c = Text[i].unicode();
    if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') continue;  // CR LF: one blank
    out += c < 0x20 || c == 0x7F ? QChar(u' ') : Text[i];
  }
  return out;
}

// The references end with ";": without it a memo "A<;B" would be written "A&lt;B" and read back
// as "A<B", and "A&ltB" is no valid reference in the page's HTML.
QString HtmlText(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  // Each source character is replaced once, so the "&" of an inserted reference is never escaped
  // again.
  for (QChar c : Text) {
    switch (c.unicode()) {
      case u'&': out += QStringLiteral("&amp;"); break;
      case u'<': out += QStringLiteral("&lt;"); break;
      case u'>': out += QStringLiteral("&gt;"); break;
      case u'"': out += QStringLiteral("&quot;"); break;
      default: out += c;
    }
  }
  return out;
}

QString ReplacedCharactersNotice(qsizetype Count) {
  return QStringLiteral("シフトJISで表せない文字が %1 文字あり、「?」に置き換えて書き出しました。\r"
                        "テキスト（タブ区切り）またはWebページの形式で書き出すと、これらの文字も保たれます。")
      .arg(Count);
}

QString SylkDayNumber(const QString& Date) {
  const TDateTime d = ParseDate(Date);
  // Format 'g' drops trailing zeros, so a whole day comes out as "45383" without a decimal point.
  return QString::number(static_cast<double>(d), 'g', 15);
}

// The sink is called without a check, so it must hold a callable, and whatever it captures by
// reference must outlive the writer.
ExportWriter::ExportWriter(ExportFormat Format, LineSink Sink) : format_(Format), sink_(std::move(Sink)) {}

void ExportWriter::HtmlHead(const QString& Title) {
  sink_(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//DTD HTML3.2 Final//EN\">"));
  sink_(QStringLiteral("<HTML>"));
  sink_(QStringLiteral("<HEAD>"));
  sink_(QStringLiteral("<TITLE>") + Title + QStringLiteral("</TITLE>"));
  sink_(QStringLiteral("</HEAD>"));
  sink_(QStringLiteral("<BODY BGCOLOR=\"#ffffff\" TEXT=\"#000000\">"));
  sink_(QStringLiteral("<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\">"));
}

// Text and comma formats get no header. In SYLK the P records come first, because the F records
// name them by position from 0: P0 is General, P1 the date and P2 the amount format.
void ExportWriter::LinesHeader(const QList<ExportItem>& Items, TActualMode Mode) {
  if (format_ == ExportFormat::Html) {
    HtmlHead(Mode == amActual ? QStringLiteral("アクチュアルデータ") : QStringLiteral("予算データ"));
    return;
  }
  if (format_ != ExportFormat::Sylk) return;
  sink_(QStringLiteral("ID;PWXL;N;E"));
  sink_(QStringLiteral("P;PGeneral"));
  sink_(QStringLiteral("P;Pyyyy/mm/dd"));
  // The doubled ";" is the SYLK escape for one, so the format has two sections: 1234 shows as
  // 1,234 and -1234 in red with a minus sign.
  sink_(QStringLiteral("P;P#,##0;;[Red]\\-#,##0"));
  for (int i = 0; i < Items.size(); ++i) {
    const QString w = WidthText(Items[i]);
    if (w.isEmpty()) continue;
    const QString c = QString::number(i + 1);
    // A memo in the third column gives "F;W3 3 30": first column, last column, width.
    sink_(QStringLiteral("F;W") + c + u' ' + c + w);
  }
  for (int i = 0; i < Items.size(); ++i) {
    const QString c = QString::number(i + 1);
    // Only amActual ties date and month columns to the date format P1; otherwise they are just
    // centred.
    if (IsDateItem(Items[i]))
      sink_((Mode == amActual ? QStringLiteral("F;P1;FG0G;C") : QStringLiteral("F;FG0C;C")) + c);
    else if (IsAmountItem(Items[i]))
      sink_(QStringLiteral("F;P2;F$0G;C") + c);
  }
}

void ExportWriter::RateHeader(const QString& ValueTitle) {
  if (format_ == ExportFormat::Html) {
    HtmlHead(ValueTitle);
    return;
  }
  if (format_ != ExportFormat::Sylk) return;
  sink_(QStringLiteral("ID;PWXL;N;E"));
  sink_(QStringLiteral("P;PGeneral"));
  sink_(QStringLiteral("P;Pyyyy/mm/dd"));
  // Up to six decimals are shown, and only those present, unlike the whole amounts of LinesHeader.
  sink_(QStringLiteral("P;P#,##0.######;;[Red]\\-#,##0.######"));
  sink_(QStringLiteral("F;W1 1 10"));
  sink_(QStringLiteral("F;W2 2 12"));
  sink_(QStringLiteral("F;P1;FG0G;C1"));
  sink_(QStringLiteral("F;P2;F$0G;C2"));
}

void ExportWriter::TitleRow(const QStringList& Titles) {
  // Counted before writing, so the first row is 1, as SYLK numbers rows.
  ++rows_;
  switch (format_) {
    case ExportFormat::Text: {
      QStringList cells;
      for (const QString& t : Titles) cells << TabTextCell(t);
      sink_(cells.join(u'\t'));
      break;
    }
    case ExportFormat::Comma: {
      QStringList cells;
      for (const QString& t : Titles) cells << MarkedCsvCell(t);
      sink_(JoinCommaText(cells));
      break;
    }
    case ExportFormat::Sylk:
      sink_(QStringLiteral("F;Y") + QString::number(rows_));
      for (int i = 0; i < Titles.size(); ++i) {
        // The F records move the position, Y for the row and X for the column, and the C record
        // after them fills that cell. P0 keeps the title out of the column's date or number
        // format.
        sink_(QStringLiteral("F;P0;FG0C;X") + QString::number(i + 1));
        if (!Titles[i].isEmpty()) sink_(QStringLiteral("C;K") + SylkText(Titles[i]));
      }
      break;
    case ExportFormat::Html:
      sink_(QStringLiteral("<TR>"));
      for (const QString& t : Titles) sink_(QStringLiteral("<TH>") + HtmlText(t) + QStringLiteral("</TH>"));
      sink_(QStringLiteral("</TR>"));
      break;
  }
}

void ExportWriter::DataRow(const QList<ExportCell>& Cells) {
  ++rows_;
  QStringList texts;
  switch (format_) {
    case ExportFormat::Text:
      for (const ExportCell& c : Cells) texts << TabTextCell(c.text);
      sink_(texts.join(u'\t'));
      break;
    case ExportFormat::Comma:
      for (const ExportCell& c : Cells) texts << CommaCell(c);
      sink_(JoinCommaText(texts));
      break;
    case ExportFormat::Sylk:
      sink_(QStringLiteral("F;Y") + QString::number(rows_));
      for (int i = 0; i < Cells.size(); ++i) {
        sink_(QStringLiteral("F;FG0G;X") + QString::number(i + 1));
        // An empty cell gets its F record but no value, which also keeps empty dates away from
        // SylkDayNumber.
        if (!Cells[i].text.isEmpty()) sink_(QStringLiteral("C;K") + SylkValue(Cells[i]));
      }
      break;
    case ExportFormat::Html:
      sink_(QStringLiteral("<TR>"));
      for (const ExportCell& c : Cells) sink_(HtmlCell(c));
      sink_(QStringLiteral("</TR>"));
      break;
  }
}

// Must follow the last row: "E" ends the SYLK data, and the HTML tags close the table and body
// that HtmlHead opened.
void ExportWriter::Footer() {
  if (format_ == ExportFormat::Sylk) {
    sink_(QStringLiteral("E"));
  } else if (format_ == ExportFormat::Html) {
    sink_(QStringLiteral("</TABLE>"));
    sink_(QStringLiteral("</BODY>"));
  }
}

}  // namespace nk
