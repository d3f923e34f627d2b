#include "data/LineRecords.h"

#include "controls/TStringListEs.h"
#include "store/Funcs.h"

void ActDataClear(TActData& Line) {
  Line = TActData{};
  Line.ActType = QStringLiteral("0000000");
}

void BudDataClear(TBudData& Line) { Line = TBudData{}; }

void TradeDataClear(TTradeData& Trade) { Trade = TTradeData{}; }

void MRateCacheClear() { MRateCache.assign(MTypeList ? static_cast<size_t>(MTypeList->Count()) : 0, TMRatePeriod{}); }

void BRateCacheClear() { BRateCache.assign(BrandList ? static_cast<size_t>(BrandList->Count()) : 0, TBRatePeriod{}); }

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
