#pragma once
// The report lines a data step leaves in KeyList, by report kind: each key line
// ("code TAB name TAB members") gets its amounts appended as TAB fields, amounts as decimal
// text (the Currency value divided by 10000), exact also past the amount range: each reader
// narrows a figure once where it shows it. The totals come from the keyed rows of the report's
// first work table, handed in as look-ups so the formats stand apart from the table.
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/Currency.h"

namespace nk::repo {

// Exact sum of every row stored under exactly Key; false when there is none.
using KeyTotal = std::function<bool(const QString& Key, nk::WideSum& Sum)>;
// Exact sum of every row whose key begins with Prefix; false when there is none.
using PrefixTotal = std::function<bool(const QString& Prefix, nk::WideSum& Sum)>;

// An amount as the report lines carry it, exactly.
QString LineAmountText(nk::WideSum Value);

// The currency code the account totals show a code in: its brand's for a brand holding, else
// the account's; empty for a code in the base currency.
QString OwnCurrencyOf(const QString& Code);

// Account totals: every line gets field 4 "00" and, for an asset or liability in another
// currency, an own-currency copy right behind it (field 4 its currency code); then fields 5 to
// 10: five presence flags, opening, increase, decrease, valuation and closing balance, summed
// from the rows code + f + n (f "0" base, "1" own currency) with the signs of the line's class.
void FinishAccountTotalLines(QStringList& Lines, const KeyTotal& Total);
// Category totals: "1" and the total, or "0" and "0".
void FinishCategoryTotalLines(QStringList& Lines, const KeyTotal& Total);
// Budget against actual (code + "0", "1", "2") and period comparison (code + "0", "1"):
// presence flags then the amounts.
void FinishComparisonLines(QStringList& Lines, const KeyTotal& Total, int Columns);
// ABC analysis: group number, signed total and "0"; lines without a total go.
void FinishAbcLines(QStringList& Lines, const KeyTotal& Total);
// The cash-flow report's fixed lines, detail lines of each code from the saved key lines, and
// their amounts; detail lines without amounts go.
void FinishCashFlowLines(QStringList& Lines, const QStringList& SavedKeys, const PrefixTotal& Total);

}  // namespace nk::repo
