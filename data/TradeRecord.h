#pragma once
// Reading the trade record the TRADE table stands on, for callers that read thousands of them
// (the investment work tables) and know the brand's and the account's facts already.
// TDataForm::TradeDataGet reads the same fields the same way, looking the facts up itself.
#include <QString>

#include "platform/Currency.h"
#include "store/TypeDef.h"

class TTradeTable;
struct TTradeRec;

namespace nk {

// What TradeDataGet looks up per record.
struct TradeFacts {
  QString brandMType;  // the brand's currency (GetBrandMType)
  QString accMType;    // the trade account's currency (GetAccMType)
  double unit = 1;     // the brand's unit (GetBrandUnit; 0 read as 1)
  int brandDecimals = -1;  // decimals of brandMType; -1: looked up when needed
};

// The numbers of a trade as TradeDataGet gives them.
struct TradeNumbers {
  double BCount = 0;  // quantity (0 for income and expense trades)
  double BBRate = 0;  // unit price (priced trades only)
  Currency IValue;    // amount in the account's currency
  Currency BValue;    // amount in the brand's currency
  Currency ICost1, ICost2, ICost3;
};

// What TradeDataGet makes of the stored numbers of Rec, a trade of type TRType: the one rule of
// which numbers a trade type keeps and how a priced trade's brand-currency amount is rounded.
TradeNumbers TradeRecordNumbers(const TTradeRec& Rec, TTRType TRType, const TradeFacts& Facts);

// Fills TradeData from the current record of t as TradeDataGet(TradeData, false) does, with the
// facts given instead of looked up: every field but the memo and group texts and numbers.
void TradeRecordRead(TTradeTable& t, const TradeFacts& Facts, TTradeData& TradeData);

}  // namespace nk
