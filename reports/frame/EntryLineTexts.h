#pragma once
// The texts of one journal line in a report row: the category column, the deposit (side 0) and
// withdrawal (side 1) cells of ordinary, system, brand-holding and margin lines, an account's
// decimals, and the amount with which a line counts for a report key.
//
// They are the program's register routines (data/CatalogueNames.h, data/MoneyText.h,
// data/LineRecords.h) with the report modes on top:
//   - the account detail report with ORDER1 = 1 shows every amount in the base currency (at
//     the request's period end when it values there, else at the line's date), and leaves empty the cell
//     of a margin or financial-product position that a line opens;
//   - the account totals show brand rows in the brand's own currency.
// A zero amount gives an empty text, a negative one keeps its "-". Font may be null (no colour
// is set then). MType receives the currency of the text shown (BaseMTypeKey unless a rule says
// otherwise). The Key argument of the cell routines is not read.
#include <QString>

#include <cstdint>

#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "store/TypeDef.h"

struct TFont;

namespace nk::repo {

// The category column: a trade's "【投資】brand：kind" or "【銘柄移動】brand：account から/へ", a
// category's path from level 2 joined by "/", a transfer's "【資金移動】- account から -/ -/へ -".
QString GetActCatName(const QString& CatNo, const QString& ActType, const QString& Brand, TTRType TRType,
                      Currency Amount);
// As GetActCatName, but a system line ("SYSLINE...") shows CatNo, which carries its text.
QString GetActCatText(const QString& ActNo, const QString& CatNo, const QString& ActType, TTRType TRType,
                      const QString& Brand, Currency Amount);
// Decimals of an account's amounts (a brand holding: 0 and 6 for its quantity) and its currency;
// the base currency's decimals in the account detail report with ORDER1 = 1.
void GetAccDecimal(const ReportCall& Request, const QString& Code, int& AmountDec, int& CountDec, QString& MType);
// Cell of a system line: Amount (side 0) or -Amount (side 1) when above 0, in the decimals of
// Code. "SYSLINE1" turns the font maroon, also when the cell stays empty.
void GetSysLineValueText(const ReportCall& Request, uint8_t Side, const QString& Code, const QString& ActNo,
                         QString& Text, TFont* Font, QString& MType, Currency Amount);
// Amount in MType as base-currency text (at Request.Date2 when Request.PeriodEndValuation, else at
// Date).
void BaseValueText(const ReportCall& Request, const QString& Date, const QString& MType, QString& Text,
                   Currency Amount);
// Cell of an ordinary journal line (the register's rules, with the report modes).
void GetActValueText(const ReportCall& Request, uint8_t Side, const QString& Key, const TActData& ActData,
                     QString& Text, TFont* Font, QString& MType);
// Cell of a brand-holding row's line: the quantity moved in or out (in the base currency with
// ORDER1 = 1); empty for a line whose CatNo is no brand holding.
void GetBrandReportValueText(const ReportCall& Request, uint8_t Side, const QString& Key, const TActData& ActData,
                             QString& Text, TFont* Font, QString& MType);
// Cell of an unsettled-cash row's line (margin and financial-product trades).
void GetCreditValueText(const ReportCall& Request, uint8_t Side, const QString& Key, const TActData& ActData,
                        QString& Text, TFont* Font, QString& MType);
// Value of Quantity units of Brand at Date ("yyyy/mm/dd") in the brand's own currency.
Currency GetBrandOwnValue(const QString& Brand, const QString& Date, double Quantity);
// The same kept whole, past the amount range too, for a reader that sums it and narrows once.
nk::WideSum GetBrandOwnValueWide(const QString& Brand, const QString& Date, double Quantity);
// The amount with which a journal line counts for the codes of ObjRec (the program's rule; Mode
// 0 converts account amounts into the base currency); in the account totals a brand row with
// Mode 1 or higher counts in its brand's own currency.
bool GetObjRecValue(const ReportCall& Request, const TObjRec& ObjRec, int Mode, TActData& ActData, Currency& Value);
// The same kept whole: a line whose value lies past the amount range keeps it for the sums and the
// work tables, which narrow it where it is shown.
bool GetObjRecValueWide(const ReportCall& Request, const TObjRec& ObjRec, int Mode, TActData& ActData,
                        nk::WideSum& Value);

}  // namespace nk::repo
