/*
 * Decides what the rows and cells of the three investment tables show, from TAB-separated lines
 * and the shared brand, account and currency lists. A cell's text passes from InvestCellText
 * through InvestCellValue to CellField, which consults InvestCellBlank and the column tables, so
 * the blank rules apply before a number is read. InvestRowCurrency supplies the decimals that
 * callers hand to InvestCellText. Paging walks the lines with NextShownInvestLine, which skips the
 * members of closed groups. Nothing here changes the lines.
 */
#include "reports/views/Report35Rows.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "store/Funcs.h"
#include "store/OutsideAmountText.h"

namespace nk::repo {
namespace {

// Chooses the two decimals arguments given to FormatValueZero: Q takes 0 and 6, P the row
// currency's and 6, A the row currency's twice, and R 2 and 2 after multiplying by 100.
enum class Fmt { Q, P, A, R };
struct Column {
  int field;
  Fmt fmt;
};
// Columns 5 .. 13 of each table.
constexpr Column kHolder[] = {{4, Fmt::Q}, {5, Fmt::P}, {6, Fmt::A}, {7, Fmt::A}, {10, Fmt::A},
                              {14, Fmt::P}, {15, Fmt::A}, {17, Fmt::A}};
constexpr Column kExpect[] = {{4, Fmt::Q}, {5, Fmt::P}, {10, Fmt::A}, {11, Fmt::P}, {13, Fmt::Q},
                              {14, Fmt::P}, {16, Fmt::A}, {17, Fmt::A}, {18, Fmt::R}};
// Not in field order: column 10 reads field 15 and column 11 goes back to field 7. An entry's
// place alone sets its column, so inserting one shifts the column numbers used in InvestCellBlank
// and InvestCellValue.
constexpr Column kReally[] = {{4, Fmt::Q}, {5, Fmt::P}, {8, Fmt::Q}, {9, Fmt::A}, {11, Fmt::P},
                              {15, Fmt::A}, {7, Fmt::A}, {17, Fmt::A}, {18, Fmt::R}};

const Column* ColumnOf(InvestTable t, int col) {
  if (col < 5 || col > InvestColumnCount(t)) return nullptr;
  const Column* table = t == InvestTable::Holder ? kHolder : t == InvestTable::Expect ? kExpect : kReally;
  // Column 5 is entry 0; column 12 of the holdings list is entry 7, field 17. InvestColumnCount
  // must agree with the arrays' lengths, 8 and 9, or this reads past them.
  return &table[col - 5];
}

bool In(TTRType t, std::initializer_list<TTRType> set) { return std::find(set.begin(), set.end(), t) != set.end(); }
bool In(int c, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), c) != set.end(); }

// The trade groups of the blank-cell table.
int TradeGroup(InvestTable t, TTRType type) {
  // The group of these two types depends on the table, which matters only for the actual
  // performance: there group 1 blanks columns 10, 12 and 13, group 2 just column 8. In the other
  // tables both groups blank the same columns.
  if (In(type, {ttDec, ttMoveDec})) return t == InvestTable::Really ? 1 : 2;
  if (In(type, {ttPoss, ttBuy, ttSplit, ttReDis, ttReinv, ttMove, ttInc, ttExpend})) return 1;
  if (In(type, {ttSell, ttDiv, ttInt, ttDis, ttRepay, ttIncome})) return 2;
  if (In(type, {ttPossSell, ttPossBuy, ttCreSell, ttCreBuy})) return 3;
  if (In(type, {ttBuyBack, ttSellBack})) return 4;
  return 0;
}

// Past the end it gives a null character, so an empty or cut-off first field matches no state,
// level or kind.
QChar CharAt(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }

bool MarginPosition(const InvestLine& l) {
  const QChar k = l.PositionKind();
  return k >= u'5' && k <= u'8';
}

}  // namespace

InvestTable InvestTableOf(int InvType) {
  return InvType == 1 ? InvestTable::Expect : InvType == 2 ? InvestTable::Really : InvestTable::Holder;
}
int InvestColumnCount(InvestTable Table) { return Table == InvestTable::Holder ? 12 : 13; }

// Offsets count from 0 here: ".300001250045" is a single trade line of account 12, position kind
// '5' and brand 45.
QChar InvestLine::State() const { return CharAt(Fields.value(0), 0); }
QChar InvestLine::Level() const { return CharAt(Fields.value(0), 1); }
QChar InvestLine::PositionKind() const { return CharAt(Fields.value(0), 8); }
int InvestLine::AccountIndex() const {
  bool ok = false;
  const int i = Fields.value(0).mid(2, 6).toInt(&ok);
  return ok ? i : -1;
}
int InvestLine::BrandIndex() const {
  bool ok = false;
  const int i = Fields.value(0).mid(9, 4).toInt(&ok);
  return ok ? i : -1;
}
QString InvestLine::Field(int F) const { return Fields.value(F - 1); }

// Empty parts are kept, so an empty field does not move the later ones to lower numbers.
InvestLine SplitInvestLine(const QString& Line) { return InvestLine{Line.split(u'\t')}; }

TTRType InvestTradeType(const InvestLine& Line) {
  if (Line.Level() != u'3') return ttNone;
  return CodeToTRType(Line.Field(3));
}

bool InvestCellBlank(InvestTable Table, const InvestLine& Line, int Col) {
  const QChar level = Line.Level();
  const bool holder = Table == InvestTable::Holder, expect = Table == InvestTable::Expect;
  if (level == u'1') {
    if (holder) return In(Col, {5, 6, 10});
    if (expect) return In(Col, {5, 6, 8, 9, 10, 13});
    return In(Col, {5, 6, 7, 9, 10, 11, 13});
  }
  if (level == u'2') {
    if (holder) return false;
    if (MarginPosition(Line)) return expect ? In(Col, {5, 6, 8, 9, 10, 13}) : In(Col, {5, 6, 9, 13});
    return expect ? Col == 6 : In(Col, {5, 6});
  }
  if (level != u'3') return false;
  const TTRType type = InvestTradeType(Line);
  // (**) The sale amount of the actual performance is empty on income trades.
  if (Table == InvestTable::Really && Col == 10 && In(type, {ttDiv, ttInt, ttDis, ttIncome})) return true;
  // The income types are in group 2, which blanks only column 8 of the actual performance; that is
  // why column 10 had to be settled above.
  switch (TradeGroup(Table, type)) {
    case 0:
      return false;
    case 1:
      return holder ? In(Col, {10, 11, 12}) : expect ? In(Col, {9, 10, 11, 12, 13}) : In(Col, {10, 12, 13});
    case 2:
      return holder ? In(Col, {10, 11, 12}) : expect ? In(Col, {9, 10, 11, 12, 13}) : Col == 8;
    case 3:
      return holder ? In(Col, {10, 11, 12}) : expect ? In(Col, {8, 13}) : In(Col, {9, 10, 12, 13});
    default:
      return holder ? In(Col, {10, 11, 12}) : expect ? In(Col, {8, 9, 10, 11, 12, 13}) : In(Col, {8, 9, 13});
  }
}

namespace {

// The field a cell shows (0: none).
int CellField(InvestTable Table, const InvestLine& Line, int Col) {
  const Column* c = ColumnOf(Table, Col);
  if (c == nullptr || InvestCellBlank(Table, Line, Col)) return 0;
  // An account or total line holds no fee: empty, as in the analysis window, not a fee of 0
  // beside a profit that counts the fees of the lines above.
  if (Table == InvestTable::Expect && c->field == 16 && Line.Level() == u'1' && Line.Field(16).isEmpty()) return 0;
  // (*) Margin trades show their own amount in the invested-total column.
  if (c->field == 10 && In(InvestTradeType(Line), {ttPossSell, ttPossBuy, ttCreSell, ttCreBuy})) return 9;
  return c->field;
}

// An amount field past what an amount holds (the list writes a holding valued past it with all its
// digits) or stopped at the range's end: its true value is not what it would read.
bool AmountLost(const QString& Text) {
  const nk::WideSum whole = nk::OutsideWideText(Text);
  return whole.Beyond() || nk::AtRangeEnd(whole.Within());
}

}  // namespace

bool InvestCellValue(InvestTable Table, const InvestLine& Line, int Col, long double& Value) {
  const int field = CellField(Table, Line, Col);
  if (field == 0) return false;
  const TTRType type = InvestTradeType(Line);
  Value = ParseFloat(Line.Field(field));
  if (Table == InvestTable::Really && Col == 10) {
    // Column 10 shows field 15 with its sign turned for brand lines of kinds '5' and '7' and for
    // ttBuyBack trades: 1200 becomes -1200. The first test needs level 2 and the second level 3,
    // so the sign is never turned twice.
    const bool negBrand = Line.Level() == u'2' && (Line.PositionKind() == u'5' || Line.PositionKind() == u'7');
    if (negBrand || type == ttBuyBack) Value = -Value;
  }
  return true;
}

QString InvestCellText(InvestTable Table, const InvestLine& Line, int Col, int Decimals, bool Page) {
  long double v = 0;
  if (!InvestCellValue(Table, Line, Col, v)) return QString();
  const QChar level = Line.Level();
  // Nothing sold: proceeds that read as no whole unit (read as a number, not a 32-bit whole one, which
  // would take proceeds of three billion or past the range for none).
  if (Page && Table == InvestTable::Really && (Col == 12 || Col == 13) && (level == u'1' || level == u'2') &&
      std::fabs(ParseFloat(Line.Field(15))) < 1)
    return QStringLiteral("---");
  // The lower limit keeps a negative count from wrapping in the unsigned type; the upper one keeps
  // the first decimals argument of Fmt::P from exceeding its second, 6.
  const auto dec = static_cast<uint8_t>(std::clamp(Decimals, 0, 6));
  const QString n = QStringLiteral("n");
  // ColumnOf cannot be null here, because InvestCellValue has already returned false for a column
  // outside the table.
  switch (ColumnOf(Table, Col)->fmt) {
    case Fmt::Q:
      return FormatValueZero(QString(), 0, 6, v, n, QString());
    case Fmt::P:
      return FormatValueZero(QString(), dec, 6, v, n, QString());
    case Fmt::A:
      // Tests the text of the field CellField chose, field 9 on margin trades, and not v, which
      // may already be rounded as a floating-point number.
      if (AmountLost(Line.Field(CellField(Table, Line, Col)))) return nk::AmountOverflowText();
      return FormatValueZero(QString(), dec, dec, v, n, QString());
    case Fmt::R:
      return FormatValueZero(QString(), 2, 2, v * 100, n, QString()) + (Page ? QStringLiteral("%") : QString());
  }
  return QString();
}

bool InvestTradeEmphasised(TTRType Type) {
  return In(Type, {ttSell, ttDiv, ttInt, ttDis, ttRepay, ttBuyBack, ttSellBack, ttIncome});
}

int InvestNameIndent(QChar Level) {
  if (Level == u'1') return 18;
  if (Level == u'2') return 34;
  if (Level == u'3') return 46;
  if (Level == u'4') return 61;
  return 0;
}

QString InvestKindText(const QString& BrandKey) {
  switch (CharAt(BrandKey, 0).unicode()) {
    case u'1': return QStringLiteral("株式");
    case u'2': return QStringLiteral("投信");
    case u'3': return QStringLiteral("債券");
    case u'4': return QStringLiteral("他");
    default: break;
  }
  return QString();
}

QString InvestTypeCaption(InvestTable Table, bool ByBrand) {
  const QString type = Table == InvestTable::Holder   ? QStringLiteral("保有銘柄のリスト")
                       : Table == InvestTable::Expect ? QStringLiteral("パフォーマンス（予測）")
                                                      : QStringLiteral("パフォーマンス（実績）");
  return type + (ByBrand ? QStringLiteral("：銘柄別") : QStringLiteral("：アカウント別"));
}

QString InvestBrandKey(const InvestLine& Line) {
  const int i = Line.BrandIndex();
  // A missing list, an index of -1 or one past the end all give an empty key, for which
  // InvestKindText returns an empty text.
  if (BrandList == nullptr || i < 0 || i >= BrandList->Count()) return QString();
  return BrandList->Strings(i).left(5);
}

QString InvestRowCurrency(const InvestLine& Line, bool ByBrand, bool AsBase, int& Decimals) {
  QString code = BaseMTypeKey;
  const QChar level = Line.Level();
  if (level == u'2' || level == u'3') {
    GetBrandMType(InvestBrandKey(Line), code);
  } else if (Line.IsGroup() && !ByBrand && AccountList != nullptr && Line.AccountIndex() >= 0 &&
             Line.AccountIndex() < AccountList->Count()) {
    QString invest;
    GetInvestAccNo(AccountList->Strings(Line.AccountIndex()).mid(2, 8), invest);
    code = GetAccMType(invest);
  }
  if (code.isEmpty()) code = BaseMTypeKey;
  // Conversion changes only the decimals. The code stays the row's own, because InvestCurrencyText
  // needs it to tell a converted foreign row from one in the base currency.
  Decimals = AsBase ? BaseMTypeDecimals : GetMTypeDecimals(code);
  return code;
}

QString InvestCurrencyText(const InvestLine& Line, bool ByBrand, bool AsBase) {
  if (Line.Level() != u'1' && Line.Level() != u'2') return QString();
  int decimals = 0;
  const QString code = InvestRowCurrency(Line, ByBrand, AsBase, decimals);
  // Tested before AsBase, so a row already in the base currency keeps its symbol and is not marked
  // as converted.
  if (IsBaseMType(code)) return BaseMTypeSymbol;
  if (AsBase) return QStringLiteral("円換算");
  return MTypeList != nullptr ? MTypeList->FieldOfKey(code, 3) : QString();
}

QString InvestTradeText(const InvestLine& Line) {
  if (Line.Level() != u'3') return QString();
  const TTRType type = InvestTradeType(Line);
  if (type == ttNone) return QString();
  return GetTRTypeName(type, InvestBrandKey(Line).left(1), true);
}

int NextShownInvestLine(const QStringList& Lines, int I) {
  if (I < 0 || I >= Lines.size()) return static_cast<int>(Lines.size());
  const QString& l = Lines[I];
  // Moves at least one line forward whatever FindLevelEnd returns, or the walking loops might
  // never end. A closed group at 3 with members 4 to 6 leads to 7, an open one to 4.
  if (l.startsWith(u'+') && l.size() > 1) return std::max(I + 1, FindLevelEnd(Lines, l[1], I + 1));
  return I + 1;
}

QStringList BuildInvestPages(const QStringList& Lines, int PanelHeight) {
  QStringList pages;
  const int perPage = std::max(1, PanelHeight / kInvestRowHeight);
  // Starting full makes the first line open a page, while an empty list yields no pages. At 50
  // pixels two rows fit, so five single lines start pages at 0, 2 and 4. Hidden lines take no row
  // but still count in these indexes.
  int used = perPage;
  for (int i = 0; i < Lines.size(); i = NextShownInvestLine(Lines, i)) {
    if (used == perPage) {
      pages << QString::number(i);
      used = 0;
    }
    ++used;
  }
  return pages;
}

std::vector<int> InvestPageRows(const QStringList& Lines, int Start, int PanelHeight) {
  std::vector<int> rows;
  // Must be worked out as in BuildInvestPages, or rows would be repeated or lost between pages; a
  // panel lower than one row still holds one.
  const size_t perPage = static_cast<size_t>(std::max(1, PanelHeight / kInvestRowHeight));
  for (int i = Start; i >= 0 && i < Lines.size() && rows.size() < perPage; i = NextShownInvestLine(Lines, i))
    rows.push_back(i);
  return rows;
}

}  // namespace nk::repo
