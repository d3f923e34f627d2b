#include "data/MoneyText.h"

#include <cmath>
#include <initializer_list>

#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/MoneyConvert.h"
#include "platform/Gdi.h"
#include "store/Funcs.h"

namespace {

enum class Col { In, Out, None };

Col ColumnOf(uint8_t Column) { return Column == 0 ? Col::In : Column == 1 ? Col::Out : Col::None; }

bool In(TTRType t, std::initializer_list<TTRType> set) {
  for (TTRType s : set)
    if (s == t) return true;
  return false;
}

QChar FirstMoneyText(const QString& Code) { return Code.isEmpty() ? QChar() : Code[0]; }

// Positive in the in column, negative in the out column.
bool SignFits(Col c, Currency v) { return c == Col::In ? v.raw > 0 : v.raw < 0; }

// What a cell shows, worked out before it is turned into text.
struct CellText {
  QString& Text;
  TFont* Font;
  QString& MType;

  void Amount(Currency Value, const QString& Cur) {
    const int d = GetMTypeDecimals(Cur);
    Text = FormatValue(uint8_t(d), uint8_t(d), QStringLiteral("n"), Value.ToExtended(), QString());
    MType = Cur;
  }
  void Bracketed(const QString& Inner) {
    Text = u'(' + Inner + u')';
    if (Font) Font->Color = clGray;
  }
  void Quantity(double Count) { Bracketed(FormatValue(0, 6, QStringLiteral("n"), std::fabs(Count), QString())); }
};

// The condition of the first rule of the account register: the line's own amount belongs to
// the column.
bool AmountRule(Col c, const TActData& L) {
  const bool brand = IsBrandCode(L.CatNo);
  const bool in = c == Col::In;
  if (FirstMoneyText(L.CatNo) == (in ? u'6' : u'7')) return true;
  if (IsAccNo(L.CatNo) && SignFits(c, L.AValue)) return true;
  if (brand && (in ? In(L.TRType, {ttSell, ttRepay}) : In(L.TRType, {ttBuy, ttReDis, ttReinv}))) return true;
  return brand && In(L.TRType, {ttBuyBack, ttSellBack}) && SignFits(c, L.AValue);
}

// The amount the first rule shows: the line's own amount, except that a reinvested distribution
// shows what was reinvested (in the account currency) in the out column.
Currency AmountRuleValue(Col c, const TActData& L, const QString& AccMType) {
  if (c == Col::In) return L.AValue;
  if (L.TRType == ttReDis) {
    if (FirstMoneyText(L.CatNo) == u'7') return L.CValue;
    if (IsBrandCode(L.CatNo)) {
      QString brandMType;
      GetBrandMType(L.Brand, brandMType);
      return brandMType == AccMType ? L.BValue : ConvertMTypeValue(brandMType, AccMType, L.JDate, L.BValue);
    }
  }
  return -L.AValue;
}

void Begin(QString& Text, QString& MType) {
  Text.clear();
  MType = BaseMTypeKey;
}

}  // namespace

Currency GetBudColumnValue(uint8_t Column, const TActData& Line) {
  const Col c = ColumnOf(Column);
  if (c == Col::None) return {};
  const QChar want = c == Col::In ? u'6' : u'7';
  const QChar c0 = FirstMoneyText(Line.CatNo);
  const QChar c2 = Line.CatNo.size() > 2 ? Line.CatNo[2] : QChar();
  if (c0 == want || (c0 == u'9' && c2 == want)) return c == Col::In ? Line.AValue : -Line.AValue;
  return {};
}

void GetBudValueText(uint8_t Column, const TActData& Line, QString& Text) {
  Text = FormatValue(uint8_t(BaseMTypeDecimals), 0, QStringLiteral("n"), GetBudColumnValue(Column, Line).ToExtended(),
                     QString());
}

MoneyCell ActValueCell(uint8_t Column, const TActData& Line) {
  MoneyCell cell;
  const Col c = ColumnOf(Column);
  if (c == Col::None) return cell;
  const bool in = c == Col::In;
  const bool brand = IsBrandCode(Line.CatNo);
  const QString accMType = GetAccMType(Line.AccNo);
  const TTRType t = Line.TRType;
  if (AmountRule(c, Line)) {
    cell = {MoneyCell::Amount, AmountRuleValue(c, Line, accMType), 0, accMType};
  } else if (brand && t == (in ? ttCreSell : ttCreBuy)) {
    cell = {MoneyCell::Position, Line.IValue, 0, accMType};
  } else if (IsAccNo(Line.CatNo) && !Line.CValue.IsZero() && SignFits(in ? Col::Out : Col::In, Line.AValue)) {
    // The other account's amount of a transfer, in that account's currency.
    cell = {MoneyCell::Counter, in ? Line.CValue : -Line.CValue, 0, GetAccMType(Line.CatNo)};
  } else if (brand && (in ? In(t, {ttBuy, ttSplit, ttReDis, ttReinv, ttInc, ttBuyBack, ttCreBuy})
                          : In(t, {ttSell, ttRepay, ttDec, ttCreSell, ttSellBack}))) {
    cell = {MoneyCell::Quantity, {}, Line.BCount, {}};
  } else if (brand && In(t, {ttBuyBack, ttSellBack}) && SignFits(in ? Col::Out : Col::In, Line.AValue)) {
    cell = {MoneyCell::Quantity, {}, Line.BCount, {}};
  } else if (brand && t == ttMove && SignFits(c, Line.AValue)) {
    cell = {MoneyCell::Quantity, {}, Line.BCount, {}};
  }
  return cell;
}

MoneyCell CreditValueCell(uint8_t Column, const TActData& Line) {
  MoneyCell cell;
  const Col c = ColumnOf(Column);
  if (c == Col::None) return cell;
  const bool in = c == Col::In;
  const QString accMType = GetAccMType(Line.AccNo);
  const TTRType t = Line.TRType;
  // The cash a closing trade settles: what the position cost against what closing it brings.
  const Currency settled =
      (In(t, {ttBuyBack, ttCreBuy}) ? -(Line.AValue + Line.IValue) : -(Line.AValue - Line.IValue)).Within();
  if (In(t, {ttBuyBack, ttSellBack}) && SignFits(c, settled)) {
    cell = {MoneyCell::Amount, in ? settled : -settled, 0, accMType};
  } else if (t == (in ? ttCreSell : ttCreBuy)) {
    cell = {MoneyCell::Position, Line.IValue, 0, accMType};
  } else if (in ? In(t, {ttBuyBack, ttCreBuy}) : In(t, {ttCreSell, ttSellBack})) {
    cell = {MoneyCell::Quantity, {}, Line.BCount, {}};
  }
  return cell;
}

void MoneyCellText(const MoneyCell& Cell, QString& Text, TFont* Font, QString& MType) {
  Begin(Text, MType);
  CellText cell{Text, Font, MType};
  switch (Cell.kind) {
    case MoneyCell::None: return;
    case MoneyCell::Amount:
    case MoneyCell::Position: cell.Amount(Cell.value, Cell.mtype); return;
    case MoneyCell::Counter: {
      const int d = GetMTypeDecimals(Cell.mtype);
      cell.Bracketed(FormatValue(uint8_t(d), uint8_t(d), QStringLiteral("n"), Cell.value.ToExtended(), QString()));
      MType = Cell.mtype;
      return;
    }
    case MoneyCell::Quantity: cell.Quantity(Cell.count); return;
  }
}

void GetActValueText(uint8_t Column, const QString& /*RowKey*/, const TActData& Line, QString& Text, TFont* Font,
                     QString& MType) {
  MoneyCellText(ActValueCell(Column, Line), Text, Font, MType);
}

void GetBrandValueText(uint8_t Column, const QString& /*RowKey*/, const TActData& Line, QString& Text, TFont* Font,
                       QString& MType) {
  Begin(Text, MType);
  const Col c = ColumnOf(Column);
  if (c == Col::None || !IsBrandCode(Line.CatNo)) return;
  const bool in = c == Col::In;
  const QString accMType = GetAccMType(Line.AccNo);
  CellText cell{Text, Font, MType};
  const TTRType t = Line.TRType;
  if (in ? In(t, {ttSell, ttRepay}) : In(t, {ttBuy, ttReDis, ttReinv})) {
    cell.Amount(AmountRuleValue(c, Line, accMType), accMType);
  } else if (in ? In(t, {ttCreSell, ttSellBack}) : In(t, {ttBuyBack, ttCreBuy})) {
    cell.Amount(Line.IValue, accMType);
  } else if (in ? In(t, {ttSplit, ttInc}) : t == ttDec) {
    cell.Quantity(Line.BCount);
  } else if (t == ttMove && SignFits(c, Line.AValue)) {
    cell.Quantity(Line.BCount);
  }
}

void GetCreditValueText(uint8_t Column, const QString& /*RowKey*/, const TActData& Line, QString& Text, TFont* Font,
                        QString& MType) {
  MoneyCellText(CreditValueCell(Column, Line), Text, Font, MType);
}

Currency GetActColumnValue(uint8_t Column, const TActData& Line, double& Count) {
  Count = 0;
  const Col c = ColumnOf(Column);
  if (c == Col::None) return {};
  const bool in = c == Col::In;
  if (AmountRule(c, Line)) return in ? Line.AValue : -Line.AValue;
  if (!IsBrandCode(Line.CatNo)) return {};
  const TTRType t = Line.TRType;
  if (t == ttMove && SignFits(c, Line.AValue)) {
    Count = Line.BCount;
    return in ? Line.AValue : -Line.AValue;
  }
  if (in ? In(t, {ttBuy, ttSplit, ttReDis, ttReinv, ttInc, ttCreSell, ttSellBack})
         : In(t, {ttSell, ttRepay, ttDec, ttBuyBack, ttCreBuy})) {
    Count = std::fabs(Line.BCount);
    return in ? Line.CValue : -Line.CValue;
  }
  return {};
}
