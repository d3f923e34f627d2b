/*
 * Formats a parsed list entry into cell texts and colours and writes it as two rows of delimited
 * text, HTML or SYLK, as ReportFileType says. List41FileCells does the formatting for all the
 * formats, so the writers differ in layout and style classes alone. The heading has to be written
 * before the entries, since it also starts the HTML table or sets the SYLK column widths. The
 * Unicode test builds the same cells, so it judges the texts that would be written.
 */
#include "reports/views/Report41File.h"

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "platform/Gdi.h"
#include "print/ExportWriter.h"
#include "reports/frame/ReportLayout.h"
#include "reports/views/Report41Rows.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

// Twelve columns: margin, mark, number, date, category, account, in currency, in amount, out
// currency, out amount, balance, margin. The HTML rows and the SYLK column numbers below follow
// this order, so a change here has to be made there too.
const QList<int> kWidths = {1, 2, 3, 9, 18, 14, 2, 9, 2, 9, 10, 1};
const QString kBlank = QStringLiteral("　");

QString CurrencySymbol(const QString& MType, const QString& Text) {
  // An empty amount gets no symbol, so a currency never stands beside a blank cell.
  if (Text.isEmpty() || IsBaseMType(MType) || MTypeList == nullptr) return QString();
  return MTypeList->FieldOfKey(MType, 3);
}

// Style class of an amount by the colour its value-text routine chose.
QString AmountClass(TColor Color) {
  // The colour is the one sign of the amount's kind that reaches the writers; black and other
  // colours fall through to the ordinary class.
  if (Color == clMaroon) return QStringLiteral("M31");
  if (Color == clGray) return QStringLiteral("M34");
  return QStringLiteral("M28");
}

QString MarkClass(QChar Mark) {
  // The class numbers do not run in step with the marks, so they cannot be computed from them.
  switch (Mark.unicode()) {
    case u'1': return QStringLiteral("M20");
    case u'2': return QStringLiteral("M22");
    case u'3': return QStringLiteral("M23");
    case u'4': return QStringLiteral("M24");
    case u'5': return QStringLiteral("M19");
    default: return QStringLiteral("M7");
  }
}

bool Checked(QChar Mark) { return Mark >= u'1' && Mark <= u'5'; }

// A grey amount is written in parentheses in the text files.
QString TextAmount(const QString& Text, TColor Color) {
  // Text files carry no colour. A grey 1,200 becomes (1,200); a text that already opens with a
  // parenthesis is not wrapped twice, and an empty one stays empty.
  if (Color == clGray && !Text.isEmpty() && !Text.startsWith(u'(')) return QStringLiteral("(") + Text + QStringLiteral(")");
  return Text;
}

}  // namespace

TList41Cells List41FileCells(const QString& ObjRecCode, const TListEntry& E) {
  TList41Cells c;
  const QString code = ObjRecCode.mid(2, 8);
  c.Mark = ListCheckMark(E);
  c.System = IsSystemEntry(E);
  c.Opening = IsOpeningEntry(E);
  c.No = ListNumberText(E);
  c.JDate = E.Data.JDate;
  c.Cat = ListCategoryText(E);
  c.Acc = GetAccName(E.Data.AccNo, 0);
  // The third character of the type decides whether the source is named. A shorter type gives a
  // null character, which matches none of the three and leaves Src empty.
  const QChar source = E.Data.ActType.size() > 2 ? E.Data.ActType[2] : QChar();
  if (source == u'2' || source == u'3' || source == u'4') c.Src = ListSourceName(E);
  // Memo holds either text, so the writers look at Opening to choose its style and indent.
  c.Memo = c.Opening ? ListOpeningText(E.Data.AccNo, E) : ListMemoText(E);
  c.Grp = E.Data.Group;
  // Takes the place of a canvas font: GetInOutText leaves the amount's colour in it, which is
  // copied out after each call.
  TFont font;
  QString mtype;
  font.Color = clBlack;
  GetInOutText(0, code, E, mtype, &font, c.In);
  c.InColor = font.Color;
  c.InCur = CurrencySymbol(mtype, c.In);
  // Colour and currency start afresh, so nothing of the in amount carries over to the out amount.
  font.Color = clBlack;
  mtype.clear();
  GetInOutText(1, code, E, mtype, &font, c.Out);
  c.OutColor = font.Color;
  c.OutCur = CurrencySymbol(mtype, c.Out);
  c.Bal = ListBalanceText(ObjRecCode, E.Data.AccNo, E);
  return c;
}

bool List41EntryNeedsUnicode(const QString& ObjRecCode, const TListEntry& E) {
  if (IsOpeningEntry(E)) return false;
  const TList41Cells c = List41FileCells(ObjRecCode, E);
  // Number, date, amounts, balance and source name are not tested. A new cell with free text has
  // to be added to this list.
  for (const QString* t : {&c.Cat, &c.Acc, &c.InCur, &c.OutCur, &c.Memo, &c.Grp})
    if (CheckUnicodeText(*t)) return true;
  return false;
}

void WriteListTitleRows(const QString& Title, const QString& Date, const QString& Type, const QList<int>& Widths,
                        int SylkTitleCol) {
  // The date, title and type cells each cover the full width in HTML; in SYLK the same number is
  // the last column, where the date goes.
  const int span = static_cast<int>(Widths.size());
  switch (ReportFileType) {
    case rfText:
    case rfCsv:
      WriteFieldsLine({Title});
      WriteFieldsLine({Date});
      WriteFieldsLine({QString()});
      WriteFieldsLine({Type});
      return;
    case rfHtml:
      HtmlTableStart(Widths);
      HtmlNewRow(18);
      HtmlSpanCell(span, Date, QStringLiteral("M7"), haRight);
      // A row started with no cell before the next one serves as a spacer.
      HtmlNewRow(18);
      HtmlNewRow(23);
      HtmlSpanCell(span, Title, QStringLiteral("M21"), haCenter);
      HtmlNewRow(18);
      HtmlNewRow(18);
      HtmlSpanCell(span, Type, QStringLiteral("M25"), haLeft);
      // Left open on purpose: WriteList41Heading starts no row of its own and puts the column
      // titles into this one.
      HtmlNewRow(18);
      return;
    default:
      SylkColumnWidths(Widths);
      SylkNewRow(QStringLiteral("M270"));
      SylkTextCell(span, Date, QStringLiteral("FG0R"), QStringLiteral("SM7"));
      SylkNewRow(QStringLiteral("M270"));
      SylkNewRow(QStringLiteral("M350"));
      SylkTextCell(SylkTitleCol, Title, QStringLiteral("SM21"));
      SylkNewRow(QStringLiteral("M270"));
      SylkNewRow(QStringLiteral("M270"));
      SylkTextCell(1, Type, QStringLiteral("SM25"));
      // The row for the column titles, again filled by the caller.
      SylkNewRow(QStringLiteral("M270"));
      return;
  }
}

void WriteList41Heading(const TListHeading& H) {
  // Title numbers count from 1; a number beyond the list gives an empty text.
  const auto t = [&H](int n) { return H.Titles.value(n - 1); };
  WriteListTitleRows(H.Title, H.Date, H.Type, kWidths, 4);
  switch (ReportFileType) {
    case rfText:
    case rfCsv:
      // Ten fields, as in the first line of an entry, with an empty one over the mark and over
      // each currency.
      WriteFieldsLine({QString(), t(2), t(3), t(4), t(5), QString(), t(6), QString(), t(7), t(8)});
      return;
    case rfHtml: {
      const QString b = QStringLiteral("M17_B5");
      HtmlEmptyCell(b);
      HtmlEmptyCell(b);
      for (int n = 2; n <= 5; ++n) HtmlCell(t(n), b, haCenter);
      HtmlEmptyCell(b);
      HtmlCell(t(6), b, haRight);
      HtmlEmptyCell(b);
      HtmlCell(t(7), b, haRight);
      HtmlCell(t(8), b, haRight);
      HtmlEmptyCell(b);
      return;
    }
    default: {
      const QString sb = QStringLiteral("SB"), title = QStringLiteral("SBM17");
      // Columns without a title are formatted as well, so that the bottom border runs unbroken
      // across all twelve.
      SylkFormatCell(1, sb);
      SylkFormatCell(2, sb);
      // The margin and mark columns shift the titles by one: title 2 goes to column 3, title 5 to
      // column 6.
      for (int n = 2; n <= 5; ++n) SylkTextCell(n + 1, t(n), QStringLiteral("FG0C"), title);
      SylkFormatCell(7, sb);
      SylkTextCell(8, t(6), QStringLiteral("FG0R"), title);
      SylkFormatCell(9, sb);
      SylkTextCell(10, t(7), QStringLiteral("FG0R"), title);
      SylkTextCell(11, t(8), QStringLiteral("FG0R"), title);
      SylkFormatCell(12, sb);
      return;
    }
  }
}

void WriteList41Entry(const TList41Cells& C) {
  const QString inCls = AmountClass(C.InColor), outCls = AmountClass(C.OutColor);
  switch (ReportFileType) {
    case rfText:
    case rfCsv:
      // A checked entry shows its mark's number before the star, such as "2*", since the text has
      // no colour to tell the marks apart.
      WriteFieldsLine({Checked(C.Mark) ? QString(C.Mark) + u'*' : QString(), C.No, C.JDate, C.Cat, C.Acc, C.InCur,
                       TextAmount(C.In, C.InColor), C.OutCur, TextAmount(C.Out, C.OutColor), C.Bal});
      // The empty fields place the source below the number, the memo below the category and the
      // group below the account.
      WriteFieldsLine({QString(), C.Src, QString(), C.Memo, C.Grp});
      return;
    case rfHtml: {
      const QString m7 = QStringLiteral("M7");
      // The same value as kLineFill in the window; change both together to keep file and screen
      // alike.
      const QString bg = HtmlColor(0x02E0E0E0);
      HtmlNewRow(18);
      HtmlEmptyCell(m7);
      if (C.Mark != u'0' && !C.Mark.isNull())
        HtmlCell(QStringLiteral("*"), MarkClass(C.Mark), haCenter);
      else
        HtmlEmptyCell(m7);
      HtmlCell(C.No, QStringLiteral("M28"), haCenter, bg);
      HtmlCell(C.JDate, m7, haCenter, bg);
      if (C.System)
        HtmlCell(C.Cat, QStringLiteral("M11"), haCenter, bg);
      else
        HtmlCell(C.Cat, m7, haLeft, bg);
      HtmlCell(C.Acc, m7, haLeft, bg);
      HtmlCell(C.InCur, inCls, haLeft, bg);
      HtmlNumberCell(C.In, inCls, haRight, bg);
      HtmlCell(C.OutCur, outCls, haLeft, bg);
      HtmlNumberCell(C.Out, outCls, haRight, bg);
      HtmlNumberCell(C.Bal, QStringLiteral("M28"), haRight, bg);
      HtmlEmptyCell(m7);
      HtmlNewRow(18);
      HtmlEmptyCell(m7);
      HtmlEmptyCell(m7);
      HtmlCell(C.Src, QStringLiteral("M13"), haCenter);
      HtmlEmptyCell(m7);
      // The opening text starts at the cell's edge in a class of its own and has no group; other
      // memos and groups are indented by a full-width blank, as in the window.
      if (C.Opening) {
        HtmlCell(C.Memo, QStringLiteral("M13"), haLeft);
        HtmlEmptyCell(m7);
      } else {
        HtmlCell(kBlank + C.Memo, m7, haLeft);
        HtmlCell(kBlank + C.Grp, m7, haLeft);
      }
      // Six cells are written so far; these six bring the row to twelve like the first.
      for (int col = 7; col <= 12; ++col) HtmlEmptyCell(m7);
      return;
    }
    default: {
      SylkNewRow(QStringLiteral("M270"));
      if (C.Mark != u'0' && !C.Mark.isNull())
        SylkTextCell(2, QStringLiteral("*"), QStringLiteral("FG0C"), QStringLiteral("S") + MarkClass(C.Mark));
      // In SYLK the leading S of the style shades the cell, the counterpart of the HTML
      // background.
      SylkTextCell(3, C.No, QStringLiteral("FG0C"), QStringLiteral("SSM28"));
      // Uses the date format that FileOutHeading has put into the layout, so the heading must come
      // first.
      SylkDateCell(4, 0, C.JDate, ReportLayout.DateFmt, QStringLiteral("SSM7"));
      if (C.System)
        SylkTextCell(5, C.Cat, QStringLiteral("FG0C"), QStringLiteral("SSM11"));
      else
        SylkTextCell(5, C.Cat, QStringLiteral("SSM7"));
      SylkTextCell(6, C.Acc, QStringLiteral("SSM7"));
      SylkTextCell(7, C.InCur, QStringLiteral("SS") + inCls);
      SylkNumberCell(8, C.In, QStringLiteral("SS") + inCls);
      SylkTextCell(9, C.OutCur, QStringLiteral("SS") + outCls);
      SylkNumberCell(10, C.Out, QStringLiteral("SS") + outCls);
      SylkNumberCell(11, C.Bal, QStringLiteral("SSM28"));
      SylkNewRow(QStringLiteral("M270"));
      // SYLK cells are placed by column number, so the blank ones of this row are simply not
      // written.
      SylkTextCell(3, C.Src, QStringLiteral("FG0C"), QStringLiteral("SM13"));
      if (C.Opening) {
        SylkTextCell(5, C.Memo, QStringLiteral("SM13"));
      } else {
        SylkTextCell(5, kBlank + C.Memo, QStringLiteral("SM7"));
        SylkTextCell(6, kBlank + C.Grp, QStringLiteral("SM7"));
      }
      return;
    }
  }
}

}  // namespace nk::repo
