#pragma once
// Amount and quantity texts written straight into a longer text (a list row of many numbers):
// the same characters nk::CurrencyText and nk::QuantityText give (data/RegisterRows.h) without a
// text of its own per number.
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

// Room one quantity text needs at most.
constexpr int kQuantityTextRoom = 32;

// Writes Value as the general float text of 15 significant digits ("." as the point, no group
// separators: printf's "%.15g", which is QuantityText's but for an exact tie in the sixteenth
// digit, rounded to even here) at Out (room for kQuantityTextRoom units) and returns the end.
char16_t* WriteQuantityText(char16_t* Out, double Value);

}  // namespace nk
