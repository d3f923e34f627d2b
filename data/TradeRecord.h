#pragma once
// Reading the trade record the TRADE table stands on, for callers that read thousands of them
// (the investment work tables) and know the brand's and the account's facts already.
// TDataForm::TradeDataGet reads the same fields the same way, looking the facts up itself.
#include <QString>

#include "store/TypeDef.h"

class TTradeTable;

namespace nk {

// What TradeDataGet looks up per record.
struct TradeFacts {
  QString brandMType;  // the brand's currency (GetBrandMType)
  QString accMType;    // the trade account's currency (GetAccMType)
  double unit = 1;     // the brand's unit (GetBrandUnit; 0 read as 1)
};

// Fills TradeData from the current record of t as TradeDataGet(TradeData, false) does, with the
// facts given instead of looked up: every field but the memo and group texts and numbers.
void TradeRecordRead(TTradeTable& t, const TradeFacts& Facts, TTradeData& TradeData);

}  // namespace nk
