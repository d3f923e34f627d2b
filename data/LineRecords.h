#pragma once
// Helpers over the line records: clearing them, emptying the rate caches, and the matchers of
// budget lines, memo texts and viewer cells that need no side of a journal line.
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/Currency.h"
#include "store/TypeDef.h"

class TFileGrid;

// Every field empty or 0; ActType "0000000" and TRType ttNone.
void ActDataClear(TActData& Line);
void BudDataClear(TBudData& Line);
void TradeDataClear(TTradeData& Trade);
// The caches sized to MTypeList (BrandList) with every entry empty.
void MRateCacheClear();
void BRateCacheClear();

// The register line whose first grid row is Row (rows Row and Row + 1) into Line; every field is
// set. Codes that are empty or all zeros read as "00000000". The memo and group cells hold
// "number;text": all of the text after the first ";" is the text (a memo may hold ";" itself),
// cut to 120 (memo) and 40 (group) UTF-16 units, never inside a character.
void ActGridToActData(TActData& Line, TFileGrid& Grid, Integer Row);

namespace nk {
// The text of a "number;text" memo or group cell: everything after the first ";", whole
// (a memo may itself contain ";").
QString TextAfterNumber(const QString& Cell);
// GetAccMType for loops that ask for the same few accounts line after line: a plain account's
// answer is kept with its account-list row and reused while the list holds that very row.
QString CachedAccMType(const QString& AccNo);
}  // namespace nk

// The amount of a journal line that falls on a viewer cell or register (Cell.Code: state,
// level and code of the catalogue row; Cell.KeyNoStr: every code it covers), in the base
// currency unless InOwnCurrency; true when a side of the line is among the cell's codes. May swap
// the sides of Line so that the cell's side comes first; callers use the swapped line.
bool GetObjRecValue(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, Currency& Value);
namespace nk {
class CellMembers;
}
// The same during a pass over the journal, with the cell's member test and facts made for it.
bool GetObjRecValue(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, Currency& Value,
                    const nk::CellMembers& Members);
// Both kept whole: a line whose own brand or foreign value lies past the amount range (a trade of
// two trillion shares at 1,000 yen) keeps its true value for the sums it goes into; the two above
// are these narrowed, for a reader that shows the single figure.
bool GetObjRecValueWide(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, nk::WideSum& Value);
bool GetObjRecValueWide(const TObjRec& Cell, bool InOwnCurrency, TActData& Line, nk::WideSum& Value,
                        const nk::CellMembers& Members);
// Value := Amount and true when Amount is not 0 and Code occurs in the cell's key list.
bool GetObjRecKeyValue(const TObjRec& Cell, const QString& Code, Currency& Value, Currency Amount);
// True when no memo word is given, or some trimmed, non-empty line contains one of them.
bool IsNotesMatch(const QStringList& Lines, const TSearchInfo& Conditions);
// Amount range by the category's class, categories and memo words of a budget-line search.
bool IsBudSearchMatch(const TBudData& Line, const TSearchInfo& Conditions);
// Amount range by the counter side's class, accounts and categories (turning the line to the side
// the searcher asked for), group, memo words and check mark of a journal-line search; the dates
// are left to the caller.
bool IsActSearchMatch(TActData& Line, const TSearchInfo& Conditions);

namespace nk {

// The account and category conditions of a search (AccStr, CatStr: ";"-joined codes, empty for
// no condition, "NODATA" for one nothing meets) parsed once, so that a search over many lines
// tests each code by a set lookup instead of a scan of the whole text.
class SearchCodeSets {
 public:
  explicit SearchCodeSets(const TSearchInfo& Conditions);
  bool AccSet() const { return accSet_; }
  bool CatSet() const { return catSet_; }
  bool InAcc(const QString& Code) const { return !Code.isEmpty() && acc_.contains(Code); }
  bool InCat(const QString& Code) const { return !Code.isEmpty() && cat_.contains(Code); }

 private:
  bool accSet_ = false;  // AccStr is a condition
  bool catSet_ = false;  // CatStr is a condition
  QSet<QString> acc_;    // the codes of AccStr
  QSet<QString> cat_;    // the codes of CatStr
};

}  // namespace nk

// As above, with the code conditions parsed by the caller once per search.
bool IsActSearchMatch(TActData& Line, const TSearchInfo& Conditions, const nk::SearchCodeSets& Codes);

// The trade line of Trade (data/LineRecordsTrade.cpp): sides and amounts by trade type, the
// brand-holding rows it posts to added to the account list when missing. SettleValue is what
// a buy-back or sell-back settles of the position it closes.
void TradeToActData(TActData& Line, const TTradeData& Trade, Currency SettleValue);
// Turns the trade line just filled into the trade's cost line of CatNo for Cost.
void TradeCostToActData(TActData& Line, const TTradeData& Trade, const QString& CatNo, Currency Cost);
