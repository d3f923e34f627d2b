/*
 * Computes how the register is laid out and which of its cells take entry, holding no state of its
 * own. Column widths are kept as character counts: stored text is parsed into lengths, these
 * become pixels and are shrunk to the room at hand, and a dragged width goes back to characters
 * and text. Amount cells get their text from a value-text routine chosen by register and line,
 * while totals and the opening line's note are formatted here.
 */
#include "entry/ActualLayout.h"
#include "platform/AmountFit.h"

#include <algorithm>

#include "data/CatalogueCodes.h"
#include "data/MoneyText.h"
#include "platform/CurrencyChecked.h"
#include "platform/Gdi.h"
#include "store/Funcs.h"

namespace nk {

namespace {
constexpr int kMinShrinkChars = 12;  // category and account columns shrink to no less
constexpr int kLongestColChars = 1000;
}

int AmountColLength(int fldLength) { return fldLength > 12 ? fldLength : 12; }

ColLengths DefaultColLengths(bool budget, int fldLength) {
  const int a = AmountColLength(fldLength);
  return {6, budget ? 7 : 10, 40, budget ? 0 : 20, a, a, a};
}

ColLengths ParseColLengths(const QString& stored, bool budget, int fldLength) {
  ColLengths lengths = DefaultColLengths(budget, fldLength);
  if (stored.isEmpty()) return lengths;
  const QStringList fields = stored.split(u';');
  // No drag on a screen gives a column of a thousand characters or one below nothing: such a
  // length is a damaged one (it once put the amounts past any window or closed the columns), and
  // the column keeps its default.
  for (int i = 0; i < 7 && i < fields.size(); ++i) {
    const int length = ParseInt(fields[i]);
    // A length of 0 is accepted and closes the column. "6;10;50" sets column 2 to 50 and leaves
    // columns 3 to 6 at their defaults.
    if (length >= 0 && length < kLongestColChars) lengths[i] = length;
  }
  return lengths;
}

QString ColLengthsText(const ColLengths& lengths) {
  QStringList parts;
  for (int v : lengths) parts << QString::number(v);
  return parts.join(u';');
}

int ColPixelWidth(int col, int chars, int charWidth) {
  int w = charWidth * chars;
  if (col == 1) w += 22;
  if (col >= 4) w += 6;
  return w;
}

// Reverses ColPixelWidth, rounding to the nearest character. With charWidth 8, twelve characters
// in an amount column are 102 pixels; less 6 that is 96, and (96 + 4) / 8 gives 12 again. Columns
// 0 and 1 have fixed lengths, so the 22 extra pixels of column 1 need no removal.
int ColCharsFromPixels(int col, int pixels, int charWidth, bool budget) {
  if (charWidth <= 0) return 0;
  const auto rounded = [charWidth](int px) { return (std::max(0, px) + charWidth / 2) / charWidth; };
  switch (col) {
    case 0: return 6;
    case 1: return budget ? 7 : 10;
    case 2: return rounded(pixels);
    case 3: return budget ? 0 : rounded(pixels);
    default: return rounded(pixels - 6);
  }
}

// With charWidth 8 the floor is 96 pixels. Widths 48, 102, 320, 160 and three times 102 make 936;
// for a room of 700 the excess is 236, so column 2 gives 224 and column 3 the last 12.
std::array<int, 7> FitColumns(std::array<int, 7> widths, int room, int charWidth) {
  int total = 0;
  for (int w : widths) total += w;
  int excess = total - room;
  const int floor = kMinShrinkChars * charWidth;
  for (int col : {2, 3}) {
    if (excess <= 0) break;
    // The break above keeps excess positive, so clamp's bounds stay in order. A column already
    // under the floor gives 0 and is not widened.
    const int give = std::clamp(widths[col] - floor, 0, excess);
    widths[col] -= give;
    excess -= give;
  }
  return widths;
}

int RegisterGridHeight(int frameHeight, int titleHeight, int registerRowHeight, int rowHeight) {
  if (rowHeight <= 0) return registerRowHeight + 1;
  // The division drops a partly visible line: a frame of 500 with title 20, register row 24 and
  // rows of 20 leaves 455, and 455 / 40 gives 11 lines, a height of 465.
  const int lines = std::max(0, (frameHeight - titleHeight - registerRowHeight - 1) / (2 * rowHeight));
  return lines * 2 * rowHeight + registerRowHeight + 1;
}

QStringList RegisterColumnTitles(bool budget, const QString& accountCode) {
  QStringList t = {u"No."_qs, u"日 付"_qs, u"カテゴリー"_qs, u"アカウント"_qs, u"入金額"_qs, u"出金額"_qs, u"合 計"_qs};
  if (budget) {
    t[1] = u"年 月"_qs;
    t[4] = u"収入金額"_qs;
    t[5] = u"支出金額"_qs;
    return t;
  }
  const QChar c1 = nk::CharAtIndex(accountCode, 0), c2 = nk::CharAtIndex(accountCode, 1), c3 = nk::CharAtIndex(accountCode, 2);
  if (c1 == u'1') {
    t[6] = c3 != u'4' ? u"残 高"_qs : (c2 == u'A' ? u"預り金残高"_qs : u"未済残高"_qs);
  } else if (c1 == u'2') {
    t[4] = u"返済額"_qs;
    t[5] = u"利用額"_qs;
    t[6] = u"負債残高"_qs;
  }
  // Comes after the class titles because it replaces the total's title they set; a brand of class
  // '2' still keeps that class's amount titles.
  if ((c1 == u'1' || c1 == u'2') && IsBrandCode(accountCode)) t[6] = u"保有数量"_qs;  // totals quantities
  return t;
}

bool RegisterTotalNegated(const QString& code) {
  const QChar cls = nk::CharAtIndex(code, 0), third = nk::CharAtIndex(code, 2);
  return cls == u'2' || cls == u'7' || (cls == u'4' && third == u'2') || (cls == u'9' && third == u'7');
}

QString RegisterTotalText(const QString& code, Currency value, Currency total, int decimals) {
  if (value.IsZero()) return QStringLiteral("--- ");
  // A total standing at the range's end is one that passed it: its true figure is not known here.
  if (nk::AtRangeEnd(total)) return nk::AmountOverflowText();
  // A total at the range's end has already returned, so it is never negated.
  if (RegisterTotalNegated(code)) total = -total;
  const auto dec = static_cast<uint8_t>(decimals);
  return FormatValueZero(QStringLiteral("0"), dec, dec, total.ToExtended(), QStringLiteral("n"), QStringLiteral("-"));
}

QString OpeningLineNote(Currency start, Currency valuation, Currency total, const QString& catText, int decimals) {
  const auto dec = static_cast<uint8_t>(decimals);
  const auto text = [dec](Currency v) {
    return FormatValueZero(QStringLiteral("0"), dec, dec, v.ToExtended(), QStringLiteral("n"), QStringLiteral("-"));
  };
  if (!start.IsZero() && !valuation.IsZero())
    return u"(開始残高:"_qs + text(start) + u" , 損益:"_qs + text(valuation) + u" を含む)"_qs;
  // A start balance of 1000 in a total of 1000 gives no note unless the text marks it as carried;
  // in a total of 1500 it does.
  if (!start.IsZero() && (start != total || catText.startsWith(u"<繰越")))
    return u"(開始残高:"_qs + text(start) + u" を含む)"_qs;
  if (!valuation.IsZero()) return u"(変動損益:"_qs + text(valuation) + u" を含む)"_qs;
  return QString();
}

QString FitRegisterAmount(const QString& text, int colLength) {
  return text.size() > colLength ? nk::AmountOverflowText() : text;
}

QString DecimalsOf(const QString& text) {
  const qsizetype dot = text.indexOf(u'.');
  return dot < 0 ? QString() : text.mid(dot + 1);
}

int DecimalsBandWidth(const QString& text, int charWidth) {
  // A parenthesised amount gets no band: in "(12.50)" the closing bracket would count as a third
  // decimal. "1,234.56" at charWidth 8 gives 2 * 8 + 6 = 22.
  if (!text.contains(u'.') || text.contains(u'(')) return 0;
  return static_cast<int>(DecimalsOf(text).size()) * charWidth + 6;
}

bool AmountSideAllowed(const QString& catNo, Currency aValue, const QString& direction, QChar side) {
  if (IsAccNo(catNo)) {
    // For a counterpart account the amount's sign decides, then the direction if the amount is
    // zero; with neither, both sides are open.
    int sign = aValue.raw > 0 ? 1 : aValue.raw < 0 ? -1 : 0;
    if (sign == 0) sign = direction == u"6" ? 1 : direction == u"7" ? -1 : 0;
    if (sign == 0) return true;
    return (sign > 0) == (side == u'6');
  }
  if (IsBrandCode(catNo)) return false;
  return !catNo.isEmpty() && catNo[0] == side;
}

TEditType CellEditType(const RegisterLineCells& line, int col, bool row2, bool budget) {
  if (line.key.startsWith(u"SYSLINE")) return etNone;
  // A loan's or a trade's lines belong to their own dialogs: any flag but '0' locks every cell.
  if (IsLoanAct(line.actType) || IsTradeAct(line.actType, false)) return etNone;
  if (row2) {
    if (col == 2) return etStr;
    if (col == 3) return budget ? etNone : etStr;
    return etNone;
  }
  const bool transfer = nk::CharAtIndex(line.actType, 4) == u'1' || nk::CharAtIndex(line.actType, 4) == u'2';
  switch (col) {
    case 1: return etDate;
    case 2: return etStr;
    case 3: return budget || transfer ? etNone : etStr;
    case 4:
    case 5: {
      const QChar side = col == 4 ? u'6' : u'7';
      if (AmountSideAllowed(line.catNo, line.aValue, line.direction, side)) return etNum;
      // A budget line on a class '9' category takes its side from the third character: '7' there
      // opens column 5 alone.
      if (budget && nk::CharAtIndex(line.catNo, 0) == u'9' && nk::CharAtIndex(line.catNo, 2) == side) return etNum;
      return etNone;
    }
    default: return etNone;
  }
}

void RegisterAmountText(uint8_t Column, const QString& ObjCode, const QString& Key, const TActData& Line, QString& Text,
                        TFont* Font, QString& MType) {
  Text.clear();
  MType = BaseMTypeKey;
  if (Key == u"SYSLINE1") return;
  const QStringView kind = QStringView(ObjCode).mid(3, 2);  // characters 2 and 3 of the code
  if (IsBrandRow(ObjCode) && IsBrandCode(Line.CatNo)) {
    GetBrandValueText(Column, Key, Line, Text, Font, MType);
    return;
  }
  if (kind == u"S4") {
    GetCreditValueText(Column, Key, Line, Text, Font, MType);
    return;
  }
  GetActValueText(Column, Key, Line, Text, Font, MType);
  // Runs after the text is made, as it wraps it; an empty text stays empty instead of becoming
  // "()".
  if (Column == 1 && kind == u"A4" && IsBrandCode(Line.CatNo) && Line.TRType == ttReDis && !Text.isEmpty()) {
    Text = u'(' + Text + u')';
    if (Font != nullptr) Font->Color = clGray;
  }
}

}  // namespace nk
