#pragma once
// Display names and type marks: the texts under which accounts, categories and journal lines
// appear in windows and reports. They only read the catalogue lists; text results come in a var
// parameter and, for the common ones, also as a return value.
#include <QChar>
#include <QFont>
#include <QString>

#include "platform/Currency.h"
#include "store/TypeDef.h"

// Long or short name of a type code (SType); Kind, a brand kind, chooses the stock ("1") or the
// other names of the position types "16" and "17". Empty for an unknown code.
void GetTypeName(const QString& SType, bool Short, const QString& Kind, QString& Name);
QString GetTypeName(const QString& SType, bool Short, const QString& Kind);

// Name of an account by Mode:
//   0 full path from level 2 ("folder:account"); a row below an investment account as that
//     account's path
//   1 the name alone; a row below an investment account as that account's name
//   2 the path with the name of a row below an investment account in "(" ")" after that account
//   3 the row's own name
//   4 a row below an investment account as "investment account(row)", without path
// Empty for a zero or absent code and for the root row.
void GetAccName(const QString& AccNo, int Mode, QString& Name);
QString GetAccName(const QString& AccNo, int Mode);
// Category name preceded by its ancestors from level 2, joined by Sep.
void GetCatName(const QString& CatNo, const QString& Sep, QString& Name);
QString GetCatName(const QString& CatNo, const QString& Sep);
// The category column of a journal line: the other side of a transfer or trade, or the
// category's path.
void GetActCatName(const QString& CatNo, const QString& ActType, const QString& Brand, QString& Text, TTRType TRType,
                   Currency Value);
// As GetActCatName, except that a system line's key cell (SYSLINE...) keeps CatNo, which then
// carries a display text.
void GetActCatText(const QString& KeyCell, const QString& CatNo, const QString& ActType, QString& Text, TTRType TRType,
                   const QString& Brand, Currency Value);
// Mark after an account name; SType empty means the row's own type.
void GetAccTypeMark(const QString& AccNo, const QString& SType, QString& Mark);
QString GetAccTypeMark(const QString& AccNo, const QString& SType);
// Mark after a category name.
void GetCatTypeMark(const QString& CatNo, QString& Mark);
QString GetCatTypeMark(const QString& CatNo);
// Memo text of a loan line ("[ﾛｰﾝ] ..."); KeyNo is the line's 12-character key.
void GetLoanLineText(const QString& KeyNo, const QString& AccNo, const QString& CatNo, QString& Text,
                     QString Notes, const QString& ActType);
// Memo text of a trade line.
void GetTradeLineText(const QString& KeyNo, const QString& Brand, TTRType TRType, QString& Text, const QString& Notes);
// Text shortened with "~" so that it fits Width pixels in Font, keeping its first and last part
// (parts cut at Sep) as far as possible.
void FitTextWidth(const QString& Text, int Width, const QFont& Font, QString& Result, QChar Sep);

namespace nk {

// The register frame tells GetActCatName what it shows: the hook returns the Code of its
// ActObjRec (state, level, code). Without a hook the register shows nothing.
using RegisterObjectCodeHook = QString (*)();
void SetRegisterObjectCodeHook(RegisterObjectCodeHook hook);
// The data module answers GetTradeLineText's question for the date of the position a trade
// closes (its GetTradeCreditDate of the trade's 12-character key); empty when unknown. Without a
// hook the date is unknown.
using TradeCreditDateHook = QString (*)(const QString& KeyNo);
void SetTradeCreditDateHook(TradeCreditDateHook hook);

}  // namespace nk
