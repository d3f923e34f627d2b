/*
 * Turns one TAB-separated list row into what the grid paints for it: texts, blanks, currency,
 * decimals and colour. Decisions start from KindOfRow, which reads the row's second character;
 * trade rows are split further by the type in field 3. NumberCellText asks IsBlankCell first and
 * only then picks a list field, whose number often differs from the column's and can depend on the
 * analysis. The caller fetches the decimals from GetRowMType beforehand and passes them in. The
 * row itself is not changed, but brand, account and currency come from shared lists, so the
 * answers follow their present content.
 */
#include "invest/InvGridCells.h"

#include <cmath>
#include <initializer_list>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "store/Funcs.h"
#include "store/OutsideAmountText.h"

namespace nk::inv {

namespace {

bool In(TTRType t, std::initializer_list<TTRType> set) {
  for (TTRType s : set)
    if (s == t) return true;
  return false;
}
bool InCols(int c, std::initializer_list<int> set) {
  for (int s : set)
    if (s == c) return true;
  return false;
}
bool Between(int c, int lo, int hi) { return c >= lo && c <= hi; }

// The four groups share no type, so the order in which IsBlankCell tests them does not matter. At
// namespace scope the arrays behind these lists live as long as the lists, so passing them by
// value to In is sound.
const std::initializer_list<TTRType> kBuys = {ttPoss, ttBuy, ttSplit, ttReDis, ttReinv, ttMove, ttInc, ttExpend};
const std::initializer_list<TTRType> kSells = {ttSell, ttDiv, ttInt, ttDis, ttRepay, ttDec, ttIncome, ttMoveDec};
const std::initializer_list<TTRType> kOpenings = {ttPossSell, ttPossBuy, ttCreSell, ttCreBuy};
const std::initializer_list<TTRType> kClosings = {ttBuyBack, ttSellBack};

TTRType TypeOf(const QString& Row) { return CodeToTRType(GetTabField(Row, 3)); }
// The length test guards the direct read of character 8; a shorter row counts as no such position.
bool PositionKind(const QString& Row) { return Row.size() > 8 && Row[8] >= u'5' && Row[8] <= u'8'; }
// Characters 9 to 12, counted from 0, are a number passed to BrandList, not the brand's key
// itself: "0012" asks for key 12. Text that is no number turns into 0.
QString BrandOf(const QString& Row) { return BrandList->Key(Row.mid(9, 4).toInt()); }

// The three formats differ in their fewest and most decimals: Q has 0 to 6, P has d to 6, A has
// exactly d.
QString Q(long double v) { return FormatValueZero(QString(), 0, 6, v, QStringLiteral("n"), QString()); }
QString P(long double v, int d) { return FormatValueZero(QString(), static_cast<uint8_t>(d), 6, v, QStringLiteral("n"), QString()); }
QString A(long double v, int d) {
  return FormatValueZero(QString(), static_cast<uint8_t>(d), static_cast<uint8_t>(d), v, QStringLiteral("n"), QString());
}

}  // namespace

RowKind KindOfRow(const QString& Row) {
  if (Row.size() < 2) return RowKind::Placeholder;
  switch (Row[1].unicode()) {
    // Groups and totals share level "1"; only the leading "." tells them apart, as a total has no
    // open or closed mark.
    case u'1': return Row[0] == u'.' ? RowKind::Total : RowKind::Group;
    case u'2': return RowKind::Holding;
    case u'0': return RowKind::Placeholder;
    default: return RowKind::Trade;
  }
}

void GetRowMType(const QString& Row, TInvKind Kind, bool AsBase, QString& MType, int& Decimals) {
  const RowKind k = KindOfRow(Row);
  // Totals, placeholders and groups by brand kind keep this base currency; the branches below
  // replace it for the rest.
  MType = BaseMTypeKey;
  if (k == RowKind::Holding || k == RowKind::Trade) {
    GetBrandMType(BrandOf(Row), MType);
  } else if (k == RowKind::Group && Kind == ikAccount) {
    QString inv;
    GetInvestAccNo(AccountList->Key(Row.mid(2, 6).toInt()), inv);
    MType = GetAccMType(inv);
  }
  // AsBase changes the decimals only. MType keeps the row's own currency, which CurrencyCellText
  // needs to tell a converted row from one that was in the base currency all along.
  Decimals = AsBase ? BaseMTypeDecimals : GetMTypeDecimals(MType);
}

bool IsBlankCell(TInvType Type, const QString& Row, int c) {
  const RowKind k = KindOfRow(Row);
  const TTRType t = TypeOf(Row);
  const bool groupOrTotal = k == RowKind::Group || k == RowKind::Total;
  // Standing before the switch, this makes a trade row without a type hide nothing in any
  // analysis.
  if (k == RowKind::Trade && t == ttNone) return false;
  switch (Type) {
    case itHolder:
      if (groupOrTotal) return InCols(c, {4, 5, 8, 11, 12});
      if (k != RowKind::Trade) return false;
      if (In(t, kBuys)) return InCols(c, {12, 13, 14});
      if (In(t, kSells)) return InCols(c, {9, 12, 13, 14});
      if (In(t, kOpenings)) return InCols(c, {11, 12, 13, 14});
      if (In(t, kClosings)) return InCols(c, {9, 11, 12, 13, 14});
      return false;
    case itExpect:
      if (groupOrTotal) return InCols(c, {4, 5, 8, 11, 12, 13, 17});
      if (k == RowKind::Holding) return PositionKind(Row) ? InCols(c, {4, 5, 11, 12, 13, 17}) : c == 5;
      if (k != RowKind::Trade) return false;
      if (In(t, kBuys)) return Between(c, 12, 17);
      if (In(t, kSells)) return c == 9 || Between(c, 12, 17);
      // IsEditCell accepts entries in columns 12, 13 and 15 of these rows, so blanking one of them
      // here would hide what the user types.
      if (In(t, kOpenings)) return InCols(c, {11, 17});
      if (In(t, kClosings)) return c == 9 || Between(c, 11, 17);
      return false;
    case itReally:
      if (groupOrTotal) return InCols(c, {4, 5, 8, 17}) || Between(c, 11, 15);
      if (k == RowKind::Holding) return PositionKind(Row) ? InCols(c, {4, 5, 11, 12, 13, 17}) : InCols(c, {4, 5, 12, 13});
      if (k != RowKind::Trade) return false;
      // This analysis groups the types differently: ttDec and ttMoveDec belong to kSells elsewhere
      // but go with the buying types here, so they lose columns 12 to 14, 16 and 17 instead of 9
      // and 10.
      if (In(t, {ttPoss, ttBuy, ttSplit, ttReDis, ttReinv, ttMove, ttInc, ttDec, ttExpend, ttMoveDec}))
        return InCols(c, {12, 13, 14, 16, 17});
      if (In(t, {ttSell, ttDiv, ttInt, ttDis, ttRepay, ttIncome})) return InCols(c, {9, 10});
      if (In(t, kOpenings)) return Between(c, 11, 14) || InCols(c, {16, 17});
      if (In(t, kClosings)) return InCols(c, {9, 10, 11, 17});
      return false;
    default:
      return true;
  }
}

// From column 12 on, the field is normally one higher than the column: 12 reads field 13 and 17
// reads field 18. The holdings list instead takes fields 14, 15 and 17 for its columns 12, 13 and
// 14. The decimals must belong to the same row, or its amounts are shown with another currency's.
QString NumberCellText(TInvType Type, const QString& Row, int c, int d) {
  if (c < 4 || c > 17 || IsBlankCell(Type, Row, c)) return QString();
  const auto f = [&](int n) { return ParseFloat(GetTabField(Row, n)); };
  // An amount field as shown: "#" marks for a figure past what an amount holds (the list writes it
  // whole) or stopped at its end, whose value is not what it would read.
  const auto a = [&](int n, bool negated = false) {
    const nk::WideSum whole = nk::OutsideWideText(GetTabField(Row, n));
    return whole.Beyond() || nk::AtRangeEnd(whole.Within()) ? nk::AmountOverflowText()
                                                           : A((negated ? -whole : whole).ToExtended(), d);
  };
  const RowKind k = KindOfRow(Row);
  const TTRType t = TypeOf(Row);
  switch (c) {
    case 4: return Q(f(4));
    case 5: return P(f(5), d);
    case 6: return a(6);
    case 7: return a(7);
    case 8: return Q(f(8));
    case 9: return a(9);
    // Opening trades have their figure for this column in field 9, so columns 9 and 10 show the
    // same amount.
    case 10: return a(k == RowKind::Trade && In(t, kOpenings) ? 9 : 10);
    case 11: return P(f(11), d);
    default: break;
  }
  if (Type == itHolder) {
    if (c == 12) return P(f(14), d);
    if (c == 13) return a(15);
    if (c == 14) return a(17);
    return QString();
  }
  // Nothing sold: proceeds that read as no whole unit (read as a number, not a 32-bit whole one, which
  // would take proceeds of three billion or past the range for none).
  const bool dashes = Type == itReally && k != RowKind::Trade && std::fabs(ParseFloat(GetTabField(Row, 15))) < 1;
  switch (c) {
    case 12: return Q(f(13));
    case 13: return P(f(14), d);
    case 14:
      if (Type == itReally) {
        // IsBlankCell leaves column 14 open for these four types in this analysis, so it is
        // emptied here.
        if (k == RowKind::Trade && In(t, {ttDiv, ttInt, ttDis, ttIncome})) return QString();
        const bool shortHolding = k == RowKind::Holding && (Row[8] == u'5' || Row[8] == u'7');
        // Only the display turns the sign: a stored 1200 shows as minus 1200, while the field
        // stays as it is.
        if (shortHolding || (k == RowKind::Trade && t == ttBuyBack)) return a(15, true);
      }
      return a(15);
    case 15:
      // Group and total rows hold no fee: an empty field shows empty, not as a fee of 0 beside a
      // profit that counts the fees of the rows above.
      if (Type == itExpect && (k == RowKind::Group || k == RowKind::Total) && GetTabField(Row, 16).isEmpty())
        return QString();
      // Column 15 repeats column 7's field in the actual analysis; in the forecast it shows field
      // 16, where a typed fee is kept.
      return a(Type == itReally ? 7 : 16);
    case 16: return dashes ? QStringLiteral("---") : a(17);
    case 17:
      // Field 18 holds a ratio: 0.0525 is shown as 5.25 with the percent sign appended.
      return dashes ? QStringLiteral("---")
                    : FormatValueZero(QString(), 2, 2, f(18) * 100, QStringLiteral("n"), QString()) + u'%';
    default: return QString();
  }
}

QString KindCellText(const QString& Row) {
  if (KindOfRow(Row) != RowKind::Holding) return QString();
  const QString brand = BrandOf(Row);
  // The first character of the brand's key gives the kind. An empty key becomes 0, so no character
  // is read from it and the cell stays empty.
  switch (brand.isEmpty() ? 0 : brand[0].unicode()) {
    case u'1': return QStringLiteral("株式");
    case u'2': return QStringLiteral("投信");
    case u'3': return QStringLiteral("債券");
    case u'4': return QStringLiteral("他");
    default: return QString();
  }
}

QString CurrencyCellText(const QString& Row, TInvKind Kind, bool AsBase, bool& Converted) {
  Converted = false;
  const RowKind k = KindOfRow(Row);
  if (k == RowKind::Trade || k == RowKind::Placeholder) return QString();
  QString m;
  int d = 0;
  GetRowMType(Row, Kind, AsBase, m, d);
  // Tested before AsBase, so a row already in the base currency shows its symbol and leaves
  // Converted false even when conversion is on.
  if (IsBaseMType(m)) return BaseMTypeSymbol;
  if (AsBase) {
    Converted = true;
    return QStringLiteral("円換算");
  }
  return GetTabField(nk::RowOfCode(*MTypeList, m), 3);
}

QString TradeCellText(const QString& Row, bool& Realised) {
  Realised = false;
  if (KindOfRow(Row) != RowKind::Trade) return QString();
  const TTRType t = TypeOf(Row);
  // Both closing types count as realised, while ttDec and ttMoveDec do not although they are in
  // kSells. The grid draws these names bold and blue.
  Realised = In(t, {ttSell, ttDiv, ttInt, ttDis, ttRepay, ttBuyBack, ttSellBack, ttIncome});
  return GetTRTypeName(t, BrandOf(Row).left(1), true);
}

bool IsRedCell(TInvType Type, const QString& Row, int Col) {
  if (MinusColor != clRed) return false;
  // Column 14 of the holdings list and column 16 of the other lists both show field 17, so one
  // test of that field serves them all.
  if (!((Type == itHolder && Col == 14) || Col == 16)) return false;
  return ParseFloat(GetTabField(Row, 17)) < 0;
}

// The indent also bounds the clickable tree mark: GridMouseUp toggles a group only left of it, so
// at level "1" an offset of 17 toggles and 18 does not. A change here moves text and click area
// together.
int LevelIndent(QChar Level) {
  switch (Level.unicode()) {
    case u'1': return 18;
    case u'2': return 34;
    case u'3': return 46;
    case u'4': return 61;
    default: return 2;
  }
}

}  // namespace nk::inv
