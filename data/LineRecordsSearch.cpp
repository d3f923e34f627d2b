// The line search's matcher: whether a journal line meets the conditions of the search window.
//
// The dates are applied by the callers (they walk the journal by date); everything else is tested
// here, in the order amount, codes, group, memo words, check mark, and the first failing test
// decides. While testing the codes the line is turned to the side the searcher asked for, so that
// a transfer found through its second account is listed from that account.
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "store/Funcs.h"

namespace {

// The account standing later in the account list than the other.
bool StandsLater(const QString& AccNo, const QString& CatNo) {
  return AccountList->IndexOfKey(AccNo) > AccountList->IndexOfKey(CatNo);
}

bool AmountMatches(const TActData& Line, const TSearchInfo& C) {
  const QChar c = Line.CatNo.isEmpty() ? QChar() : Line.CatNo.at(0);
  const bool account = c == u'1' || c == u'2';
  // Income and money coming into an account are found by the amount itself, expenses and money
  // going out by its size; a refund booked to an expense (a positive amount) is not an expense.
  if ((account && Line.AValue.raw >= 0) || c == u'6') return C.Value1 <= Line.AValue && Line.AValue <= C.Value2;
  if ((account && Line.AValue.raw < 0) || c == u'7') return C.Value1 <= -Line.AValue && -Line.AValue <= C.Value2;
  return true;
}

bool CodesMatch(TActData& Line, const nk::SearchCodeSets& C) {
  if (!C.AccSet() && !C.CatSet()) return true;
  bool accFound = false, catFound = false;
  for (int side = 1; side <= 5; ++side) {
    QString code;
    Currency amount;
    if (!GetActSideValue(side, Line, code, amount)) continue;
    accFound = accFound || C.InAcc(code);
    catFound = catFound || C.InCat(code);
  }
  if (C.AccSet() && !accFound) return false;
  if (C.CatSet() && !catFound) return false;

  const bool twoSided = IsAccNo(Line.CatNo) || (IsBrandCode(Line.CatNo) && Line.TRType == ttMove);
  if (C.InAcc(Line.CatNo) && twoSided) {
    if (!C.InAcc(Line.AccNo) || StandsLater(Line.AccNo, Line.CatNo)) SwapActData(Line);
  }
  if (IsAccNo(Line.CatNo)) {
    QString moveCat;
    GetMoveCatNo(Line.AccNo, Line.CatNo, moveCat, Line.AValue);
    if (C.InCat(moveCat) && StandsLater(Line.AccNo, Line.CatNo)) SwapActData(Line);
  }
  return true;
}

bool MemoMatches(const TActData& Line, const TSearchInfo& C) {
  bool given = false, found = false;
  for (const QString* word : {&C.Notes1, &C.Notes2, &C.Notes3}) {
    if (word->isEmpty()) continue;
    given = true;
    found = found || Line.Notes.contains(*word);
  }
  if (!given) return true;
  return !TrimSpaces(Line.Notes).isEmpty() && found;
}

bool CheckMatches(const TActData& Line, const TSearchInfo& C) {
  if (C.ActCheck < 0) return true;
  const int mark = GetActCheckNo(Line.ActType);
  return C.ActCheck <= 8 ? mark == C.ActCheck : mark != 0;
}

}  // namespace

namespace nk {

SearchCodeSets::SearchCodeSets(const TSearchInfo& Conditions)
    : accSet_(!Conditions.AccStr.isEmpty()), catSet_(!Conditions.CatStr.isEmpty()) {
  for (const QString& code : Conditions.AccStr.split(u';', Qt::SkipEmptyParts)) acc_.insert(code);
  for (const QString& code : Conditions.CatStr.split(u';', Qt::SkipEmptyParts)) cat_.insert(code);
}

}  // namespace nk

bool IsActSearchMatch(TActData& Line, const TSearchInfo& Conditions) {
  return IsActSearchMatch(Line, Conditions, nk::SearchCodeSets(Conditions));
}

bool IsActSearchMatch(TActData& Line, const TSearchInfo& Conditions, const nk::SearchCodeSets& Codes) {
  if (!AmountMatches(Line, Conditions)) return false;
  if (!CodesMatch(Line, Codes)) return false;
  if (!Conditions.GroupStr.isEmpty() &&
      !Conditions.GroupStr.contains(u'\t' + TrimSpaces(Line.Group) + u'\t'))
    return false;
  return MemoMatches(Line, Conditions) && CheckMatches(Line, Conditions);
}
