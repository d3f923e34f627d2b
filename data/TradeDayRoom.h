#pragma once
// Whether a trade's day has room for the lines the trade writes.
#include <QString>

class TDataForm;
struct TTradeData;

namespace nk {

// True when the day of TradeData takes the lines TDataForm::TradeWrite writes for trade IActNo
// (its line and one per fee; lines kept on their day need no room). TradeWrite refuses a trade
// its day has no room for; a window asks first, to keep what was typed.
bool TradeDayTakes(TDataForm& Data, const QString& IActNo, const TTradeData& TradeData);

}  // namespace nk
