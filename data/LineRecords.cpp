#include "data/LineRecords.h"

#include <QHash>

#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/AccountFacts.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CellMembers.h"
#include "data/MoneyConvert.h"
#include "data/Notes.h"
#include "store/Funcs.h"

void ActDataClear(TActData& Line) {
  Line = TActData{};
  Line.ActType = QStringLiteral("0000000");
}

void BudDataClear(TBudData& Line) { Line = TBudData{}; }

void TradeDataClear(TTradeData& Trade) { Trade = TTradeData{}; }

void MRateCacheClear() { MRateCache.assign(MTypeList ? static_cast<size_t>(MTypeList->Count()) : 0, TMRatePeriod{}); }

void BRateCacheClear() { BRateCache.assign(BrandList ? static_cast<size_t>(BrandList->Count()) : 0, TBRatePeriod{}); }

namespace {

const QString kNoCode = QStringLiteral("00000000");

}  // namespace

QString nk::TextAfterNumber(const QString& Cell) {
  const qsizetype i = Cell.indexOf(u';');
  return i < 0 ? QString() : Cell.mid(i + 1);
}

void ActGridToActData(TActData& Line, TFileGrid& Grid, Integer Row) {
  const QString amounts = Grid.Cells(4, Row), invAmounts = Grid.Cells(5, Row);
  const auto amount = [](const QString& cell, int field) {
    return Currency::FromDouble(ParseFloat(GetSemicolonField(cell, field)));
  };
  const auto codeOrZero = [](const QString& code) { return IsZeroText(code) ? kNoCode : code; };
  Line.JDate = Grid.Cells(1, Row);
  Line.AccNo = codeOrZero(Grid.Cells(3, Row));
  Line.CatNo = codeOrZero(Grid.Cells(2, Row));
  Line.AValue = amount(amounts, 1);
  Line.CValue = amount(amounts, 2);
  Line.IValue = amount(invAmounts, 1);
  Line.BValue = amount(invAmounts, 2);
  const QString type = Grid.Cells(0, Row + 1);
  FixActType(GetSemicolonField(type, 1), Line.ActType);
  Line.PayDate = GetSemicolonField(type, 2);
  const QString brand = Grid.Cells(1, Row + 1);
  Line.Brand = GetSemicolonField(brand, 1);
  Line.TRType = CodeToTRType(GetSemicolonField(brand, 2));
  Line.BCount = static_cast<double>(ParseFloat(GetSemicolonField(brand, 3)));
  const QString notes = Grid.Cells(2, Row + 1), group = Grid.Cells(3, Row + 1);
  Line.NotNo = GetSemicolonField(notes, 1);
  Line.Notes = nk::LeftWhole(nk::TextAfterNumber(notes), 120);
  Line.GrpNo = GetSemicolonField(group, 1);
  Line.Group = nk::NoteTextToFile(nk::kGroupCode, nk::TextAfterNumber(group), nk::kLineGroupLength);
}

// The currency of an account. A plain account's currency is a field of its row in the account
// list, and reading a field means encoding the whole row; a register read asks for the same few
// accounts on every line, so each answer is kept with the row it was read from and reused while
// the list still holds that very row (and the base currency is the same).
QString nk::CachedAccMType(const QString& AccNo) {
  if (nk::InAccountFactsPass()) return nk::PassAccMType(AccNo);
  const QChar cls = nk::CodeClass(AccNo);
  if (!AccountList || (cls != u'1' && cls != u'2') || nk::CodeKind(AccNo) != u'A' || nk::CodeSubKind(AccNo) != u'0')
    return GetAccMType(AccNo);
  struct Known {
    QString row, base, mtype;
  };
  thread_local QHash<QString, Known> memo;
  const QString row = nk::RowOfCode(*AccountList, AccNo);
  if (row.isEmpty()) return GetAccMType(AccNo);
  const auto it = memo.constFind(AccNo);
  if (it != memo.constEnd() && it->row == row && it->base == BaseMTypeKey) return it->mtype;
  const QString mtype = GetAccMType(AccNo);
  memo.insert(AccNo, Known{row, BaseMTypeKey, mtype});
  return mtype;
}

namespace {

// Whether a code is among a cell's codes: through the pass's table when there is one.
bool InCell(const TObjRec& Cell, const nk::CellMembers* Members, const QString& Code) {
  return Members ? Members->Has(Code) : Cell.KeyNoStr.contains(Code);
}

// One side of a line on a viewer cell: false unless the side's code is among the cell's codes;
// otherwise its amount, valued for the cell, is added to Value. An account cell keeps an
// account's own currency; a folder of accounts or holdings values a brand quantity in the
// holding account's currency; every other cell counts in the base currency.
bool AddObjRecSide(const TObjRec& Cell, const nk::CellMembers* Members, int Side, const TActData& Line,
                   nk::WideSum& Value) {
  // Sides whose code is known before their amount is worked out are passed over early: the
  // account side's code is the line's account, the counter side's is its category (or none), and
  // only a trade line has an unsettled-cash side.
  if (Side == 1 && !InCell(Cell, Members, Line.AccNo)) return false;
  if (Side == 2 && !InCell(Cell, Members, Line.CatNo)) return false;
  if (Side == 3 && !IsTradeAct(Line.ActType, true)) return false;
  QString code;
  nk::WideSum amount;
  if (!GetActSideValueWide(Side, Line, code, amount)) return false;
  if (Side != 1 && Side != 2 && !InCell(Cell, Members, code)) return false;
  if ((code.startsWith(u'1') || code.startsWith(u'2')) && !IsLeafAccRow(Cell.Code)) {
    const QChar kind = nk::CharAt(Cell.Code, 4);
    const bool folder = (Cell.Code.startsWith(u'+') || Cell.Code.startsWith(u'-')) && (kind == u'A' || kind == u'I');
    if (folder) {
      if (IsBrandAcc(code))
        amount = GetBrandMTypeValueWide(nk::CachedAccMType(code), Line.Brand, Line.JDate, amount.ToDouble());
    } else if (IsBrandAcc(code)) {
      amount = GetBrandBaseValueWide(Line.Brand, Line.JDate, amount.ToDouble());
    } else {
      amount = ToBaseValueWide(nk::CachedAccMType(code), Line.JDate, amount);
    }
  }
  Value += amount;
  return true;
}

int AccountPosition(const QString& Code) { return AccountList ? AccountList->IndexOfKey(Code) : -1; }

bool ObjRecValue(const TObjRec& Cell, const nk::CellMembers* Members, bool InOwnCurrency, TActData& Line,
                 nk::WideSum& Value) {
  nk::WideSum sides;  // the line's sides in the cell, whole
  const QChar cls = nk::CharAt(Cell.Code, 3), kind = nk::CharAt(Cell.Code, 4);
  const auto add = [&](int side) { return AddObjRecSide(Cell, Members, side, Line, sides); };
  bool matched = false;
  if (cls == u'1' || cls == u'2' || cls == u'4') {
    const bool own = add(1);
    const bool counter = add(2);
    // A transfer or brand move with both sides in the cell keeps the side that stands earlier in
    // the account list first; with only the counter side in it, that side comes first.
    if (counter && (IsAccNo(Line.CatNo) || (IsBrandCode(Line.CatNo) && Line.TRType == ttMove)) &&
        (!own || AccountPosition(Line.AccNo) > AccountPosition(Line.CatNo)))
      SwapActData(Line);
    const bool unsettled = add(3);
    matched = own || counter || unsettled;
  } else if (cls == u'6' || cls == u'7') {
    matched = add(2);
  } else if (cls == u'9' && kind == u'S') {
    matched = add(5);
    if (IsAccNo(Line.CatNo) && !IsCashAcc(Line.AccNo)) SwapActData(Line);
  } else if (cls == u'9') {
    matched = add(2);
  } else if (cls == u'M') {
    matched = add(4);
    if (IsAccNo(Line.CatNo) && AccountPosition(Line.AccNo) > AccountPosition(Line.CatNo)) SwapActData(Line);
  } else {
    Value = {};
    return false;
  }
  Value = sides;
  if ((cls == u'1' || cls == u'2') && !InOwnCurrency) {
    if (Cell.Code.startsWith(u'.')) {
      Value = IsBrandRow(Cell.Code) ? GetBrandBaseValueWide(Line.Brand, Line.JDate, Value.ToDouble())
                                    : ToBaseValueWide(Members ? Members->CellMType() : nk::CachedAccMType(Cell.Code.mid(2, 8)),
                                                      Line.JDate, Value);
    } else if (kind == u'A' || kind == u'I') {
      Value = ToBaseValueWide(nk::CachedAccMType(Line.AccNo), Line.JDate, Value);
    }
  }
  return matched;
}

}  // namespace

bool GetObjRecValue(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, Currency& Value) {
  nk::WideSum whole;
  const bool matched = ObjRecValue(Cell, nullptr, InOwnCurrency, Line, whole);
  Value = whole.Within();
  return matched;
}

bool GetObjRecValue(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, Currency& Value,
                    const nk::CellMembers& Members) {
  nk::WideSum whole;
  const bool matched = ObjRecValue(Cell, &Members, InOwnCurrency, Line, whole);
  Value = whole.Within();
  return matched;
}

bool GetObjRecValueWide(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, nk::WideSum& Value) {
  return ObjRecValue(Cell, nullptr, InOwnCurrency, Line, Value);
}

bool GetObjRecValueWide(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, nk::WideSum& Value,
                        const nk::CellMembers& Members) {
  return ObjRecValue(Cell, &Members, InOwnCurrency, Line, Value);
}

bool GetObjRecKeyValue(const TObjRec& Cell, const QString& Code, Currency& Value, Currency Amount) {
  if (!Amount.IsZero() && !Cell.KeyNoStr.isEmpty() && !Code.isEmpty() && Cell.KeyNoStr.contains(Code)) {
    Value = Amount;
    return true;
  }
  Value = {};
  return false;
}

namespace {

// The memo words given, in the order of the conditions.
QStringList Words(const TSearchInfo& c, int count) {
  QStringList words;
  for (const QString* w : {&c.Notes1, &c.Notes2, &c.Notes3, &c.Notes4, &c.Notes5})
    if (count-- > 0 && !w->isEmpty()) words << *w;
  return words;
}

bool ContainsAny(const QString& text, const QStringList& words) {
  for (const QString& w : words)
    if (text.contains(w)) return true;
  return false;
}

}  // namespace

bool IsNotesMatch(const QStringList& Lines, const TSearchInfo& Conditions) {
  const QStringList words = Words(Conditions, 5);
  if (words.isEmpty()) return true;
  for (const QString& line : Lines) {
    const QString t = TrimSpaces(line);
    if (!t.isEmpty() && ContainsAny(t, words)) return true;
  }
  return false;
}

bool IsBudSearchMatch(const TBudData& Line, const TSearchInfo& Conditions) {
  const QChar c = Line.CatNo.isEmpty() ? QChar() : Line.CatNo[0];
  if (c == u'6' && !(Conditions.Value1 <= Line.Value && Line.Value <= Conditions.Value2)) return false;
  if (c == u'7' && !(Conditions.Value1 <= -Line.Value && -Line.Value <= Conditions.Value2)) return false;
  if (!Conditions.CatStr.isEmpty() && !Conditions.CatStr.contains(Line.CatNo)) return false;
  const QStringList words = Words(Conditions, 3);
  if (!words.isEmpty() && (TrimSpaces(Line.Notes).isEmpty() || !ContainsAny(Line.Notes, words))) return false;
  return true;
}
