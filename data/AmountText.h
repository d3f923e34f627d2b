#pragma once
// Amount texts written straight into a longer text (a list row of many amounts): the same
// characters nk::CurrencyText gives (data/RegisterRows.h) without a text of its own per amount.
#include <QString>

#include "platform/Currency.h"

namespace nk {

// Room one amount text needs at most.
constexpr int kCurrencyTextRoom = 24;

// Writes CurrencyText(Value) at Out (room for kCurrencyTextRoom units) and returns the end.
char16_t* WriteCurrencyText(char16_t* Out, Currency Value);

// Reads back an amount text of the form CurrencyText writes ("-1500.25": an optional "-", digits,
// an optional point with one to four decimals, at most 17 digits once counted in
// ten-thousandths, so up to 9,999,999,999,999.9999) into Value, exactly as
// the general number parser would. False for any other text (Value untouched): the caller then
// takes the general parser.
bool ReadCurrencyText(QStringView Text, Currency& Value);

}  // namespace nk
