#pragma once
// Amount texts written straight onto a longer text (a list row of many amounts), the same
// characters nk::CurrencyText gives (data/RegisterRows.h) without a text of its own per amount.
#include <QString>

#include "platform/Currency.h"

namespace nk {

// Appends CurrencyText(Value) to Out.
void AppendCurrencyText(QString& Out, Currency Value);

}  // namespace nk
