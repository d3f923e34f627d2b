#pragma once
// Conversions between currencies, brand values, opening values of account rows, and the code
// and amount that each side of a journal line posts to. Money stays Currency (value x 10000);
// rates, prices and quantities are floating. Every converted amount is rounded by RoundValue,
// so by the data set's DecimalMode, to the target currency's decimals.
#include <QString>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

// Value in the base currency at the rate of MType in force on SDate ("yyyy/mm/dd").
Currency ToBaseValue(const QString& MType, const QString& SDate, Currency Value);
// Value from one currency into another at SDate; 0 when the target's rate is 0. Rounded to the
// target's decimals even when the two currencies are the same.
Currency ConvertMTypeValue(const QString& FromMType, const QString& ToMType, const QString& SDate, Currency Value);
// Price unit of a brand: 1, 100, 1000 or 10000. An empty BUnit takes the brand row's unit for an
// investment fund (key "2...") and 1 for any other brand.
double GetBrandUnit(const QString& Brand, const QString& BUnit = QString());
// Value of Count units of a brand at SDate, in the base currency or in MType.
Currency GetBrandBaseValue(const QString& Brand, const QString& SDate, double Count);
Currency GetBrandMTypeValue(const QString& MType, const QString& Brand, const QString& SDate, double Count);

// Opening value of an account-list row in the base currency; for a calculation, folder or
// header row the sum of its leaf members that start before Date.
Currency GetAccStartValue(const QString& Row, TDateTime Date);
// Base-currency value of the starting holdings ([ACCINFO]) that belong to Row.
Currency GetAccInfoStartValue(const QString& Row);

// Side 1 account, 2 category or counter-account, 3 unsettled cash of a margin trade, 4 transfer
// category, 5 cash-flow category. True when the line posts to that side; Code is then the code
// ("00000000" otherwise) and Value its amount (category sides in the base currency).
bool GetActSideValue(int Side, const TActData& Line, QString& Code, Currency& Value);

// Puts the account side of a transfer or brand move first.
void SwapAccCat(QString& AccNo, QString& CatNo, Currency& AValue, double& BCount, Currency& CValue);
void SwapAccCatValue(QString& AccNo, QString& CatNo, Currency& AValue, Currency& CValue);
void SwapActData(TActData& Line);
