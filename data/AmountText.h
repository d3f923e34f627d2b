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

}  // namespace nk
