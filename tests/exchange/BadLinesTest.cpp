// One table of bad lines, written in each import's own file form (Shift_JIS, and UTF-8 with its
// mark where the form is a user's text) and read through each import window with real clicks: a
// long text and one of a million characters (a line of 2 to 3 MB), dates and amounts the readers
// would read only in part, days and months no calendar has, years outside 1980 to 2099, amounts
// past the range, a negative zero, a blank line, a missing and an extra field, a quoted line
// break, a stray quote, a NUL, other control characters inside a text and blanks after a closing
// quote; the last line of a form without an end mark written without its line end.
// Every window shows the good lines and only them, each as the file has it, and tells each line
// it left out with its reason; none stops the read.
#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "exchange/DownLoad.h"
#include "exchange/EdyLoad.h"
#include "invest/RateImport.h"
#include "platform/Cp932.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/EdyFixture.h"
#include "tests/exchange/WindowGrab.h"

namespace {

using nktest::RunModal;
using nktest::UserClick;

// The rows a grid shows from row First on: "date|amount" of each row with a date.
QStringList Rows(TFileGrid* g, int First, int DateCol, int AmountCol) {
  QStringList rows;
  for (int r = First; r < g->RowCount(); ++r)
    if (!g->Cells(DateCol, r).isEmpty()) rows << g->Cells(DateCol, r) + u'|' + g->Cells(AmountCol, r);
  return rows;
}

// BeforeStart: kept, but before its account's start date (普通預金 starts on 2020/01/01).
// NoDay: a date whose day its month lacks ("02/30"), never moved to another day.
// NoMonth: a month no calendar has ("13/01"). Late: from 2100 on. TooLarge: past what an amount
// holds. Zero: an amount that reads as none ("-0"). Cut: the line lacks its last field. Quote: a
// quote that never closes, read line by line and told.
// Gone: a quote that opens a cell and closes inside another leaves no cell sure; the line is left
// out and told.
enum class Reason { Kept, Early, LooseDate, LooseAmount, BeforeStart, NoDay, NoMonth, Late, TooLarge, Zero, Cut, Quote, Gone };

// How the line is written besides its values: a blank line before it, its last field left off,
// a field more, its text quoted over a line break, a quote that never closes, a NUL in its text,
// its text quoted and followed by blanks, a field more whose quote closes before the field ends,
// control characters (ESC, SOH) inside its text. A file form without quotes or without a text
// writes the line plain.
enum class Shape { Plain, BlankBefore, NoLastField, ExtraField, QuotedBreak, OpenQuote, Nul, QuotedBlanks, StrayAfter, Control };

struct BadLine {
  const char* date;    // "yyyy/mm/dd" as the file writes it
  const char* amount;  // an expense
  QString text;        // memo or description
  Reason reason;       // what the imports that can write the line make of it
  Shape shape = Shape::Plain;
};

const QString kLong = QString(600, u'あ');
const QString kHuge = QString(1 << 20, u'い');

const BadLine kLines[] = {
    {"2025/03/10", "1200", QStringLiteral("昼食"), Reason::Kept},
    {"2025/03/11", "800", kLong, Reason::Kept},  // cut to what its cell and the memo hold
    {"0099/12/31", "100", QStringLiteral("百年"), Reason::Early},  // not 1999
    {"1979/12/31", "100", QStringLiteral("古い"), Reason::Early},
    {"2025/03/11x", "100", QStringLiteral("日付の後ろ"), Reason::LooseDate},
    {"2025/03/12", "10x", QStringLiteral("後ろの文字"), Reason::LooseAmount},
    {"2025/03/13", "1.5e2", QStringLiteral("指数"), Reason::Kept},  // 150: an exponent is the number's own
    {"2025/03/14", "1E3", QStringLiteral("指数大文字"), Reason::Kept},
    {"2025/03/15", "25e-1", QStringLiteral("負の指数"), Reason::Kept},
    {"2025/02/30", "100", QStringLiteral("ない日"), Reason::NoDay},
    {"2025/03/12", "5-", QStringLiteral("後ろの符号"), Reason::LooseAmount},
    {"2025/03/12", "1,2,3", QStringLiteral("区切り"), Reason::LooseAmount},
    {"2025/03/12", "1.2.3", QStringLiteral("小数点二つ"), Reason::LooseAmount},
    {"2025/03/12", "１２００", QStringLiteral("全角"), Reason::LooseAmount},
    {"2019/12/31", "500", QStringLiteral("開始日前"), Reason::BeforeStart},
    {"1899/12/29", "100", QStringLiteral("明治"), Reason::Early},  // a day before the date value 0
    {"2025/03/12", "－１２００", QStringLiteral("全角の符号"), Reason::LooseAmount},
    {"2025/03/12", "１，２００", QStringLiteral("全角の区切り"), Reason::LooseAmount},
    {"2023/02/30", "100", QStringLiteral("二月三十日"), Reason::NoDay},
    {"2023/13/01", "100", QStringLiteral("十三月"), Reason::NoMonth},
    {"2100/01/01", "100", QStringLiteral("未来"), Reason::Late},
    {"2099/12/31", "100", QStringLiteral("最後の日"), Reason::Kept},
    {"2025/03/16", "900000000000000", QStringLiteral("最大の金額"), Reason::Kept},  // the largest an amount holds
    {"2025/03/16", "1e20", QStringLiteral("指数で大きすぎる"), Reason::TooLarge},
    {"2025/03/16", "99999999999999999999", QStringLiteral("大きすぎる"), Reason::TooLarge},
    {"2025/03/17", "-0", QStringLiteral("負のゼロ"), Reason::Zero},
    {"2025/03/18", "900", kHuge, Reason::Kept},  // a line of a million characters
    {"2025/03/19", "300", QStringLiteral("空行の後"), Reason::Kept, Shape::BlankBefore},
    {"2025/03/20", "400", QStringLiteral("欄が一つ多い"), Reason::Kept, Shape::ExtraField},
    {"2025/03/21", "500", QStringLiteral("改行を囲む"), Reason::Kept, Shape::QuotedBreak},
    {"2025/03/22", "600", QStringLiteral("空文字を含む"), Reason::Kept, Shape::Nul},
    {"2025/03/23", "700", QStringLiteral("最後の欄がない"), Reason::Cut, Shape::NoLastField},
    {"2025/03/24", "800", QStringLiteral("閉じない引用符"), Reason::Quote, Shape::OpenQuote},
    {"2025/03/25", "900", QStringLiteral("引用符の後"), Reason::Kept},
    {"2025/03/26", "1000", QStringLiteral("引用符の後の空白"), Reason::Kept, Shape::QuotedBlanks},
    // A stray quote after every field the import reads moves none of them.
    {"2025/03/27", "1100", QStringLiteral("後ろの欄の引用符"), Reason::Kept, Shape::StrayAfter},
    // Taken out of the text and told; the fields after them keep their columns.
    {"2025/03/28", "1200", QStringLiteral("制御文字を含む"), Reason::Kept, Shape::Control},
};

// The line's fields in its file form joined by Sep, with its shape; Text the index of its text
// field (-1: the form has none), Quotes whether the form quotes a field. A quote that never closes
// opens field Open: the text, or the first field of a form without one, unless given.
QStringList Shaped(const BadLine& l, QStringList fields, int Text, QChar Sep, bool Quotes = true, int Open = -1) {
  const bool quoting = Quotes && Text >= 0;
  switch (l.shape) {
    case Shape::Plain: break;
    case Shape::BlankBefore: return {QString(), fields.join(Sep)};
    case Shape::NoLastField: fields.removeLast(); break;
    case Shape::ExtraField: fields << QStringLiteral("余分"); break;
    case Shape::StrayAfter: fields << (Quotes ? QStringLiteral("\"余分\"後") : QStringLiteral("余分")); break;
    case Shape::QuotedBreak:
      if (quoting) fields[Text] = u'"' + fields[Text] + QStringLiteral("\n続き\"");
      break;
    case Shape::QuotedBlanks:
      if (quoting) fields[Text] = u'"' + fields[Text] + QStringLiteral("\"  ");
      break;
    case Shape::OpenQuote:
      if (Quotes) fields[Open >= 0 ? Open : std::max(Text, 0)].prepend(u'"');
      break;
    case Shape::Nul:  // in the text, or inside the value of a form without one ("6\000")
      if (Text >= 0) fields[Text] += QChar(u'\0') + QStringLiteral("後");
      else fields.last().insert(fields.last().indexOf(u'6') + 1, QChar(u'\0'));
      break;
    case Shape::Control:  // inside the text, or inside the value of a form without one
      if (Text >= 0) fields[Text].insert(2, QStringLiteral("\x1b\x01"));
      else fields.last().insert(fields.last().indexOf(u'2') + 1, QChar(u'\x01'));
      break;
  }
  return {fields.join(Sep)};
}

QString Date(const BadLine& l) { return QString::fromUtf8(l.date); }
QString Amount(const BadLine& l) { return QString::fromUtf8(l.amount); }
// The amount a kept line shows: the number the file writes.
QString Shown(const BadLine& l) {
  static const std::map<QByteArray, const char*> kRead{{"1.5e2", "150"}, {"1E3", "1000"}, {"25e-1", "2.5"}, {"1,2,3", "123"}};
  const auto read = kRead.find(QByteArray(l.amount));
  return read == kRead.end() ? Amount(l) : QString::fromUtf8(read->second);
}

// The encodings a text file of the imports comes in: the system's Shift_JIS (an OFX statement: the
// UTF-8 its header names), or UTF-8 with its mark.
enum class Encoding { ShiftJis, Utf8Bom };

QByteArray CrLf(const QStringList& lines, Encoding e) {
  const QString text = lines.join(QStringLiteral("\r\n")) + "\r\n";
  return e == Encoding::ShiftJis ? nk::ToAnsi(text) : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// One import window: how it writes the table into a file (or reader script), how it is opened and
// read, the dates and amounts of the rows it then shows, and the words it tells each reason with.
struct ImportKind {
  const char* name;
  std::function<QByteArray(const std::vector<BadLine>&, Encoding)> file;  // the file's bytes
  const char* fileName;
  std::function<QStringList()> read;  // opens the window, reads the file; the rows shown ("date|amount")
  std::map<Reason, const char*> words;  // per Reason (none for Kept, nor BeforeStart where the line has no account)
  // What this import makes of a line (its file form cannot write some: a year, a text).
  std::function<Reason(const BadLine&)> verdict = [](const BadLine& l) { return l.reason; };
};

// What a form makes of the shapes it cannot tell from its text: a line without its last field is
// kept where that field is the text (a line without a memo), a quote is a character of the text
// where the form quotes nothing.
Reason TextLast(Reason r) { return r == Reason::Cut ? Reason::Kept : r; }
Reason Unquoted(Reason r) { return r == Reason::Quote ? Reason::Kept : r; }

// The statement window's read: open the file, the rows' dates and withdrawals.
std::function<QStringList()> Statement(int ListType) {
  return [ListType] {
    ActualListType = ListType;
    TDownLoadForm form(nullptr);
    QStringList rows;
    RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                     [&] {
                       rows = Rows(form.Grid(), 1, 0, 5);
                       nktest::GrabWindow(&form, QStringLiteral("bad_lines_statement_%1").arg(ListType));
                     }});
    return rows;
  };
}

// The text import's read: open the file, go on to the import page, the rows' dates and amounts.
std::function<QStringList()> TextImport(TActualMode Mode) {
  return [Mode] {
    TActImportForm form(nullptr, Mode);
    QStringList rows;
    RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.NextBtn); },
                     [&] {
                       rows = Rows(form.ImportGrid(), 1, 0, Mode == amBudget ? 4 : 6);
                       nktest::GrabWindow(&form, QStringLiteral("bad_lines_text_%1").arg(int(Mode)));
                     }});
    return rows;
  };
}

// The rate window's import: open the file, the rows' dates and values.
std::function<QStringList()> RateImport(TRateType Type) {
  return [Type] {
    TRateImportForm form(nullptr);
    form.RateType = Type;
    QStringList rows;
    RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { rows = Rows(form.RateFrame->Grid, 1, 0, 1); }});
    return rows;
  };
}

// The Edy window's read of the card's history: the rows' dates and payments.
QStringList EdyRead() {
  TEdyLoadForm form(nullptr);
  QStringList rows;
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { rows = Rows(form.EdyGrid(), 0, 1, 4); }});
  return rows;
}

using BadLinesTest = nktest::ChosenFileTest;

TEST_F(BadLinesTest, EveryImportShowsTheGoodLinesAndTellsTheRest) {
  const auto ofxDate = [](const BadLine& l) { return Date(l).remove(u'/'); };  // "20250311x"
  // The words of the text import's questions, one per line left out. A tab cell keeps a quote
  // that does not close as text: its line is read as it stands, and so is every line after it.
  const std::map<Reason, const char*> textImportWords{
      {Reason::Early, "1980年より前の日付"}, {Reason::LooseDate, "日付の書き方が正しくない"},
      {Reason::LooseAmount, "金額の書き方が正しくない"}, {Reason::NoDay, "日付が登録されていない"},
      {Reason::NoMonth, "日付が登録されていない"}, {Reason::Late, "2100年以降の日付"},
      {Reason::TooLarge, "金額が大きすぎる"}, {Reason::Zero, "金額が登録されていない"}};
  // An OFX statement in its SGML form (OFX 1) or its XML form (OFX 2, every element closed).
  const auto ofxFile = [ofxDate](bool Xml) {
    return [ofxDate, Xml](const std::vector<BadLine>& ls, Encoding e) {
      QString out = Xml ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\r\n"
                        : "OFXHEADER:100\r\nENCODING:UTF-8\r\n\r\n";
      out += Xml ? "<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001</BANKID>\r\n<ACCTID>555</ACCTID>\r\n</BANKACCTFROM>\r\n"
                 : "<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n</BANKACCTFROM>\r\n";
      const auto closed = [Xml](const QString& tag, const QString& value) {
        return u'<' + tag + u'>' + value + (Xml ? "</" + tag + u'>' : QString());
      };
      for (const BadLine& l : ls) {
        const QString amount = Amount(l).startsWith(u'-') ? Amount(l) : "-" + Amount(l);
        QStringList tags = Shaped(l, {"<STMTTRN>", closed("DTPOSTED", ofxDate(l)), closed("TRNAMT", amount), closed("NAME", l.text)},
                                  3, u'\n', false);
        if (l.shape != Shape::NoLastField) tags.last() += "\r\n</STMTTRN>";
        out += tags.join("\r\n") + "\r\n";
      }
      // The statement names its encoding (UTF-8) in its header; a saved copy may carry the mark too.
      return (e == Encoding::Utf8Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + (out + "</OFX>\r\n").toUtf8();
    };
  };
  const auto ofxKind = [ofxFile](const char* Name, bool Xml) {
    return ImportKind{
        Name, ofxFile(Xml), "bank.OFX", Statement(4),
        {{Reason::Early, "1980年より前の日付：3件"}, {Reason::LooseDate, "日付の書き方が正しくない：1件"},
         {Reason::LooseAmount, "金額の書き方が正しくない：6件"}, {Reason::NoDay, "日付が登録されていない：3件"},
         {Reason::NoMonth, "日付が登録されていない：3件"}, {Reason::Late, "2100年以降の日付：1件"},
         {Reason::TooLarge, "金額が大きすぎる：2件"}, {Reason::Zero, "金額が登録されていない：1件"},
         {Reason::Cut, "明細の終わり（</STMTTRN>）がない：1件"}},
        // A comma groups digits in OFX wherever it stands ("123,45" is 12345, as other readers take it).
        [](const BadLine& l) { return QByteArray(l.amount) == "1,2,3" ? Reason::Kept : Unquoted(l.reason); }};
  };
  const ImportKind kinds[] = {
      {"text import, journal",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out;
         for (const BadLine& l : ls) out << Shaped(l, {Date(l), "食費", "普通預金", "", Amount(l), l.text}, 5, u'\t');
         return CrLf(out, e);
       },
       "lines.txt", TextImport(amActual), textImportWords, [](const BadLine& l) { return Unquoted(TextLast(l.reason)); }},
      // A spreadsheet's comma text quotes an amount with a comma; a quote opened in the category
      // and closed by the amount's quote leaves the line's cells in doubt.
      {"text import, journal, comma text",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out;
         for (const BadLine& l : ls)
           out << Shaped(l, {Date(l), "食費", "普通預金", "", "\"" + Amount(l) + "\"", l.text}, 5, u',', true, 1);
         return CrLf(out, e);
       },
       "lines.csv", TextImport(amActual),
       {{Reason::Early, "1980年より前の日付"}, {Reason::LooseDate, "日付の書き方が正しくない"},
        {Reason::LooseAmount, "金額の書き方が正しくない"}, {Reason::NoDay, "日付が登録されていない"},
        {Reason::NoMonth, "日付が登録されていない"}, {Reason::Late, "2100年以降の日付"},
        {Reason::TooLarge, "金額が大きすぎる"}, {Reason::Zero, "金額が登録されていない"},
        {Reason::Gone, "引用符が正しく閉じられていないデータがあります。(No.:"}},
       // A field more stands in the group's column, which its stray quote leaves in doubt.
       [](const BadLine& l) {
         return TextLast(l.reason) == Reason::Quote || l.shape == Shape::StrayAfter ? Reason::Gone : TextLast(l.reason);
       }},
      {"text import, budget",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out;
         for (const BadLine& l : ls) out << Shaped(l, {Date(l).left(7), "食費", "", Amount(l), l.text}, 4, u'\t');
         return CrLf(out, e);
       },
       "budget.txt", TextImport(amBudget),
       // A month before 1980 (of a year below 100 too) is refused as the line import refuses it.
       {{Reason::Early, "1980年より前の日付"}, {Reason::NoMonth, "年月が登録されていない"},
        {Reason::LooseAmount, "金額の書き方が正しくない"}, {Reason::Late, "2100年以降の日付"},
        {Reason::TooLarge, "金額が大きすぎる"}, {Reason::Zero, "金額が登録されていない"}},
       [](const BadLine& l) {
         if (l.reason == Reason::NoDay) return Reason::Kept;  // written as "2025/02": a whole month
         if (QByteArray(l.date).endsWith("x")) return Reason::Kept;  // written as "2025/03": a whole month
         return Unquoted(TextLast(l.reason));
       }},
      // The handheld file quotes nothing: a quoted line break ends the line, whose first half opens
      // a quote it never closes and is told so; its rest is a line without an amount, told with the
      // zero amount.
      {"handheld data",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out{"DATAVERSION=VER.4.0", "USERNAME=佐藤", "<ACTUAL START>"};
         for (const BadLine& l : ls) out << Shaped(l, {Date(l), "食費", "普通預金", "0", Amount(l), l.text}, 5, u'\t');
         out << "<ACTUAL END>";
         return CrLf(out, e);
       },
       "palm.BTP", Statement(3),
       {{Reason::Early, "1980年より前の日付：3件"}, {Reason::LooseDate, "日付の書き方が正しくない：1件"},
        {Reason::LooseAmount, "金額の書き方が正しくない：7件"},
        {Reason::BeforeStart, "アカウントの開始日より前の日付のデータがあります：1件\rこれらのデータはチェックを外してあるため"},
        {Reason::NoDay, "日付が登録されていない：3件"}, {Reason::NoMonth, "日付が登録されていない：3件"},
        {Reason::Late, "2100年以降の日付：1件"}, {Reason::TooLarge, "金額が大きすぎる：2件"},
        {Reason::Zero, "金額が登録されていない：2件"}, {Reason::Gone, "引用符が正しく閉じられていない：2件"}},
       [](const BadLine& l) {
         if (l.shape == Shape::QuotedBreak || l.reason == Reason::Quote) return Reason::Gone;
         return TextLast(l.reason);
       }},
      ofxKind("OFX statement", false),
      ofxKind("OFX statement, XML form", true),
      // AnserWeb quotes nothing either; a text that opens a quote and never closes it is the first
      // half of a line a spreadsheet broke inside quotes, whose rest is no statement line: the
      // line is left out and told, never read cut.
      {"AnserWeb statement",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out;
         for (const BadLine& l : ls) {
           QStringList f(22);
           f[0] = "明細", f[6] = "銀行", f[12] = "出金";
           const QStringList ymd = Date(l).split(u'/');
           f[15] = ymd.value(1), f[16] = ymd.value(2), f[17] = "0", f[18] = "0";
           f[19] = Amount(l), f[21] = l.text;
           out << Shaped(l, f, 21, u'\t');
         }
         return CrLf(out, e);
       },
       "bank.API", Statement(4),
       // A day the month lacks is told with the dates written wrongly, as month 13 is.
       {{Reason::LooseDate, "日付の書き方が正しくない：4件"}, {Reason::LooseAmount, "金額の書き方が正しくない：7件"},
        {Reason::NoDay, "日付の書き方が正しくない：4件"}, {Reason::NoMonth, "日付の書き方が正しくない：4件"},
        {Reason::TooLarge, "金額が大きすぎる：2件"}, {Reason::Zero, "金額が登録されていない：1件"},
        {Reason::Gone, "引用符が正しく閉じられていない：2件"}},
       // The statement writes month and day only: no year to be early or late.
       [](const BadLine& l) {
         if (l.shape == Shape::QuotedBreak || l.reason == Reason::Quote) return Reason::Gone;
         return l.reason == Reason::Early || l.reason == Reason::Late ? Reason::Kept : TextLast(l.reason);
       }},
      {"Agurippa statement",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out{"あぐりっぱ,1.0", "<START_CP_BANK_ORD>", "みずほ銀行,渋谷支店,1234567"};
         for (const BadLine& l : ls) out << Shaped(l, {Date(l), l.text, "0", "", "\"" + Amount(l) + "\""}, 1, u',');
         out << "<END_CP>";
         return CrLf(out, e);
       },
       "bank.AGR", Statement(5),
       {{Reason::Early, "1980年より前の日付：3件"}, {Reason::LooseDate, "日付の書き方が正しくない：1件"},
        {Reason::LooseAmount, "金額の書き方が正しくない：7件"}, {Reason::NoDay, "日付が登録されていない：3件"},
        {Reason::NoMonth, "日付が登録されていない：3件"}, {Reason::Late, "2100年以降の日付：1件"},
        {Reason::TooLarge, "金額が大きすぎる：2件"}, {Reason::Zero, "金額が登録されていない：2件"},
        {Reason::Cut, "金額が登録されていない：2件"}, {Reason::Gone, "引用符が正しく閉じられていない：1件"}},
       // The quote opened in the text closes at the amount's first quote.
       [](const BadLine& l) { return l.reason == Reason::Quote ? Reason::Gone : l.reason; }},
      {"Edy history", nullptr, nullptr, EdyRead,
       {{Reason::Early, "1980年より前の日付：3件"}, {Reason::LooseDate, "日付の書き方が正しくない：1件"},
        {Reason::LooseAmount, "金額の書き方が正しくない：7件"}, {Reason::NoDay, "日付が登録されていない：3件"},
        {Reason::NoMonth, "日付が登録されていない：3件"}, {Reason::Late, "2100年以降の日付：1件"},
        {Reason::TooLarge, "金額が大きすぎる：2件"}, {Reason::Zero, "金額が登録されていない：2件"},
        {Reason::Cut, "金額が登録されていない：2件"}},
       [](const BadLine& l) { return Unquoted(l.reason); }},
      {"currency rate import",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out;
         for (const BadLine& l : ls) out << Shaped(l, {Date(l), Amount(l)}, -1, u'\t');
         return CrLf(out, e);
       },
       "rates.txt", RateImport(rtMType),
       // Every date the window cannot take (before 1980, read in part, a day or month no calendar
       // has, from 2100 on) is asked about in its turn, as a line without a date is; a value read
       // in part as a line without a value is. A tab cell keeps a quote as text.
       {{Reason::Early, "日付が登録されていないデータがあります"}, {Reason::LooseDate, "日付が登録されていないデータがあります"},
        {Reason::LooseAmount, "通貨レートが登録されていないデータがあります"},
        {Reason::NoDay, "日付が登録されていないデータがあります"}, {Reason::NoMonth, "日付が登録されていないデータがあります"},
        {Reason::Late, "日付が登録されていないデータがあります"},
        {Reason::TooLarge, "通貨レートが登録されていないデータがあります"},
        {Reason::Zero, "通貨レートが登録されていないデータがあります"},
        {Reason::Cut, "通貨レートが登録されていないデータがあります"}},
       // A NUL inside the value ("6\000") is no value written whole; the largest amount is past
       // what a rate holds.
       [](const BadLine& l) {
         if (QByteArray(l.amount) == "900000000000000") return Reason::TooLarge;
         return l.shape == Shape::Nul || l.shape == Shape::Control ? Reason::LooseAmount : Unquoted(l.reason);
       }},
      {"brand price import",
       [](const std::vector<BadLine>& ls, Encoding e) {
         QStringList out;
         for (const BadLine& l : ls) out << Shaped(l, {Date(l), "\"" + Amount(l) + "\""}, -1, u',');
         return CrLf(out, e);
       },
       "prices.csv", RateImport(rtBrand),
       {{Reason::Early, "日付が登録されていないデータがあります"}, {Reason::LooseDate, "日付が登録されていないデータがあります"},
        {Reason::LooseAmount, "相場価格が登録されていないデータがあります"},
        {Reason::NoDay, "日付が登録されていないデータがあります"}, {Reason::NoMonth, "日付が登録されていないデータがあります"},
        {Reason::Late, "日付が登録されていないデータがあります"},
        {Reason::TooLarge, "相場価格が登録されていないデータがあります"},
        {Reason::Zero, "相場価格が登録されていないデータがあります"},
        {Reason::Cut, "相場価格が登録されていないデータがあります"}, {Reason::Gone, "引用符が正しく閉じられていない：1件"}},
       // The quote opened before the date closes at the price's first quote.
       [](const BadLine& l) {
         if (QByteArray(l.amount) == "900000000000000") return Reason::TooLarge;
         if (l.shape == Shape::Nul || l.shape == Shape::Control) return Reason::LooseAmount;
         return l.reason == Reason::Quote ? Reason::Gone : l.reason;
       }},
  };
  const std::vector<BadLine> lines(std::begin(kLines), std::end(kLines));
  int n = 0;
  for (const ImportKind& k : kinds)
    for (const Encoding e : {Encoding::ShiftJis, Encoding::Utf8Bom}) {
      // The Edy history comes in the reader's own encoding.
      if (e == Encoding::Utf8Bom && !k.file) continue;
      SCOPED_TRACE(std::string(k.name) + (e == Encoding::Utf8Bom ? ", UTF-8 with its mark" : ", unmarked"));
      ++n;
      if (k.file) {
        chosen_ = nktest::MakeScratchSubdir(QStringLiteral("bad-lines-%1").arg(n)) + "/" + k.fileName;
        ASSERT_TRUE(nktest::WriteAllBytes(chosen_, k.file(lines, e)));
      } else {
        QStringList history;
        for (const BadLine& l : lines) history << Shaped(l, {Date(l), l.text, "0", Amount(l)}, 1, u'\t', false);
        Script({"1 0 1 " + History(QStringLiteral("bad-lines-%1").arg(n), history)});
      }
      QStringList told;
      nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
        told << m.text;
        return m.type == mtConfirmation ? mrYes : mrOk;
      });
      const QStringList shown = k.read();
      const QString all = told.join(u'\n');

      QStringList kept;
      for (const BadLine& l : lines) {
        const Reason r = k.verdict(l);
        if (r == Reason::Kept || r == Reason::BeforeStart || r == Reason::Quote) kept << Date(l) + u'|' + Shown(l);
        if (r == Reason::Kept) continue;
        // Every line left out or read otherwise is told; only one before its account's start is
        // kept unticked without a word where the form names no account.
        const auto w = k.words.find(r);
        if (w == k.words.end()) {
          EXPECT_EQ(r, Reason::BeforeStart) << Date(l).toStdString() << " " << Amount(l).toStdString() << " told nothing";
          continue;
        }
        const QString words = QString::fromUtf8(w->second);
        EXPECT_TRUE(all.contains(words)) << Date(l).toStdString() << " " << Amount(l).toStdString() << ": "
                                         << words.toStdString() << " not in " << all.toStdString();
      }
      // The budget import shows months; AnserWeb writes this or last year's dates. Each kept line
      // shows its own amount, in the amount's own column.
      QStringList shownDays;
      for (const QString& row : shown) {
        const QString d = row.section(u'|', 0, 0);
        shownDays << d.right(d.size() == 7 ? 2 : 5) + u'|' + row.section(u'|', 1);
      }
      QStringList keptDays;
      for (const QString& row : kept) {
        const QString d = row.section(u'|', 0, 0);
        keptDays << (QByteArray(k.name).contains("budget") ? d.mid(5, 2) : d.right(5)) + u'|' + row.section(u'|', 1);
      }
      EXPECT_EQ(shownDays, keptDays) << all.toStdString();
    }
}

// The last line of a file without an end mark (the text import, AnserWeb, the rate and price
// import), written with its line end, without it, cut inside its amount ("5" of "544"), cut inside
// its quoted text, and without its last field. Every import reads such a last line as it reads
// any other, with its own checks, and says of one it read that it had no line end and may be cut:
// a good last line may lack a trailing field (a spreadsheet leaves empty cells off), so having
// fewer fields leaves none out; a file that ends with its line end gets no word of it.
TEST_F(BadLinesTest, EveryImportTellsALastLineWithoutItsLineEnd) {
  struct Form {
    const char* name;
    const char* fileName;
    std::function<QStringList(const BadLine&)> fields;  // the line's fields, the amount plain
    QChar sep;
    int text;    // the field of the text, -1 none
    int amount;  // the field of the amount
    std::function<QStringList()> read;
    const char* valueWords;    // how its own checks name a line without its value
    const char* quoteWords;    // a form that quotes nothing and leaves out a text opening a quote it never closes
  };
  const char* noRate = "通貨レートが登録されていないデータがあります。";
  const char* noPrice = "相場価格が登録されていないデータがあります。";
  const Form forms[] = {
      {"text import, journal", "lines.txt",
       [](const BadLine& l) { return QStringList{Date(l), "食費", "普通預金", "", Amount(l), l.text}; }, u'\t', 5, 4,
       TextImport(amActual), nullptr, nullptr},
      {"text import, journal, comma text", "lines.csv",
       [](const BadLine& l) { return QStringList{Date(l), "食費", "普通預金", "", Amount(l), l.text}; }, u',', 5, 4,
       TextImport(amActual), nullptr, nullptr},
      {"text import, budget", "budget.txt",
       [](const BadLine& l) { return QStringList{Date(l).left(7), "食費", "", Amount(l), l.text}; }, u'\t', 4, 3,
       TextImport(amBudget), nullptr, nullptr},
      {"AnserWeb statement", "bank.API",
       [](const BadLine& l) {
         QStringList f(22);
         f[0] = "明細", f[6] = "銀行", f[12] = "出金";
         const QStringList ymd = Date(l).split(u'/');
         f[15] = ymd.value(1), f[16] = ymd.value(2), f[17] = "0", f[18] = "0";
         f[19] = Amount(l), f[21] = l.text;
         return f;
       },
       u'\t', 21, 19, Statement(4), nullptr, "引用符が正しく閉じられていない：1件"},
      {"currency rate import", "rates.txt", [](const BadLine& l) { return QStringList{Date(l), Amount(l)}; }, u'\t', -1, 1,
       RateImport(rtMType), noRate, nullptr},
      {"brand price import", "prices.csv", [](const BadLine& l) { return QStringList{Date(l), Amount(l)}; }, u',', -1, 1,
       RateImport(rtBrand), noPrice, nullptr},
  };
  enum class End { Ended, Unended, CutAmount, CutQuoted, FewerFields };
  const BadLine lines[] = {{"2025/03/10", "1200", QStringLiteral("昼食"), Reason::Kept},
                           {"2025/03/11", "800", QStringLiteral("夕食"), Reason::Kept},
                           {"2025/03/12", "544", QStringLiteral("買い物"), Reason::Kept}};
  const QString mayBeCut = QStringLiteral("ファイルの最後の行（3 行目）が改行で終わって");
  const QString read = QStringLiteral("この行は読み込みました。");
  int n = 0;
  for (const Form& f : forms)
    for (const End end : {End::Ended, End::Unended, End::CutAmount, End::CutQuoted, End::FewerFields}) {
      if (end == End::CutQuoted && f.text < 0) continue;
      SCOPED_TRACE(std::string(f.name) + ", ending " + std::to_string(int(end)));
      QStringList out;
      for (const BadLine& l : lines) out << f.fields(l).join(f.sep);
      QStringList last = f.fields(lines[2]);
      // What the last line keeps, and whether the import reads it.
      bool kept = true;
      QString amount = "544";
      switch (end) {
        case End::Ended:
        case End::Unended: break;
        case End::CutAmount:
          last = last.mid(0, f.amount + 1);
          last.last() = amount = "5";
          break;
        case End::CutQuoted:
          last[f.text] = QStringLiteral("\"買い");
          kept = f.quoteWords == nullptr;
          break;
        case End::FewerFields:
          last.removeLast();
          kept = f.text >= 0;  // without its text; a rate line without its value
          break;
      }
      out.last() = last.join(f.sep);
      QString text = out.join(QStringLiteral("\r\n"));
      if (end == End::Ended) text += "\r\n";
      chosen_ = nktest::MakeScratchSubdir(QStringLiteral("unended-%1").arg(++n)) + "/" + f.fileName;
      ASSERT_TRUE(nktest::WriteAllBytes(chosen_, nk::ToAnsi(text)));
      QStringList told;
      nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
        told << m.text;
        return m.type == mtConfirmation ? mrYes : mrOk;
      });
      const QStringList shown = f.read();
      const QString all = told.join(u'\n');

      QStringList expected{"03/10|1200", "03/11|800"};
      if (kept) expected << "03/12|" + amount;
      QStringList days;
      for (const QString& row : shown) {
        const QString d = row.section(u'|', 0, 0);
        // The budget import shows months: each row's month and amount.
        days << (d.size() == 7 ? "03/" + QString::number(10 + days.size()) : d.right(5)) + u'|' + row.section(u'|', 1);
      }
      EXPECT_EQ(days, expected) << all.toStdString();
      if (end == End::Ended) {
        EXPECT_FALSE(all.contains(QStringLiteral("改行で終わって")))
            << all.toStdString();
        continue;
      }
      const QString words = kept                    ? mayBeCut
                            : end == End::CutQuoted ? QString::fromUtf8(f.quoteWords)
                                                    : QString::fromUtf8(f.valueWords);
      EXPECT_TRUE(all.contains(words)) << words.toStdString() << " not in " << all.toStdString();
      if (kept) EXPECT_TRUE(all.contains(read)) << all.toStdString();
      // A line not read is never said to be read.
      if (!kept) EXPECT_FALSE(all.contains(mayBeCut) || all.contains(read)) << all.toStdString();
    }
}

// A file with no line in it: empty, a byte-order mark alone, or blank lines. Every import says
// so, shows no row and stays usable.
TEST_F(BadLinesTest, EveryImportTellsAFileWithoutLines) {
  struct Kind {
    const char* name;
    const char* fileName;  // none: the Edy reader's history file
    std::function<QStringList()> read;
  };
  const Kind kinds[] = {
      {"text import, journal", "lines.txt", TextImport(amActual)}, {"text import, budget", "budget.csv", TextImport(amBudget)},
      {"handheld data", "palm.BTP", Statement(3)},                  {"OFX statement", "bank.OFX", Statement(4)},
      {"AnserWeb statement", "bank.API", Statement(4)},             {"Agurippa statement", "bank.AGR", Statement(5)},
      {"Edy history", nullptr, EdyRead},                            {"currency rate import", "rates.txt", RateImport(rtMType)},
      {"brand price import", "prices.csv", RateImport(rtBrand)},
  };
  const QByteArray contents[] = {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE", 2), QByteArray("\r\n\r\n")};
  int n = 0;
  for (const Kind& k : kinds)
    for (const QByteArray& bytes : contents) {
      SCOPED_TRACE(std::string(k.name) + ", " + bytes.toHex().toStdString());
      const QString folder = nktest::MakeScratchSubdir(QStringLiteral("no-lines-%1").arg(++n));
      if (k.fileName) {
        chosen_ = folder + "/" + k.fileName;
        ASSERT_TRUE(nktest::WriteAllBytes(chosen_, bytes));
      } else {
        ASSERT_TRUE(nktest::WriteAllBytes(folder + "/DLFile.TXT", bytes));
        Script({"1 0 1 " + folder + "/DLFile.TXT"});
      }
      QStringList told;
      nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
        told << m.text;
        return m.type == mtConfirmation ? mrYes : mrOk;
      });
      EXPECT_EQ(k.read(), QStringList());
      EXPECT_FALSE(told.isEmpty());
    }
}

}  // namespace
