#pragma once
// Code tables of the catalogue: trade-type names and trade categories, the category under which
// a journal line is totalled, the readers of a line's ActType flags, and the yes/no tests on
// codes and rows. Pure functions of their arguments (none reads a list); text results come in a
// var parameter as everywhere in the data layer, and also as a return value.
//
// ActType, the 7-character flag text of a journal line:
//   1 loan flag ("0" none, "1".."3" loan line kinds)   2 check mark "1".."5", "0" none
//   3 source ("2" Web, "3" handheld, "4" Edy)          4 trade ("0" none, "1" / "2")
//   5 transfer ("0" none, "1" one currency, "2" between currencies)   6, 7 not read here
// A flag counts as set when it is present and not "0".
#include <QChar>
#include <QString>

#include <span>

#include "platform/Currency.h"
#include "store/TypeDef.h"

// --- trade types ---

// Short or long name of a trade type; Kind is the brand kind (first character of a brand key):
// stock brands ("1") and the others name credit and financial-product trades differently.
void GetTRTypeName(TTRType TRType, const QString& Kind, bool Short, QString& Name);
QString GetTRTypeName(TTRType TRType, const QString& Kind, bool Short);
// Position kind of a brand in a trade: "5"/"7" sell positions, "6"/"8" buy positions (stock /
// other), else the brand's kind digit, "0" for an empty brand.
QChar GetPositionKind(const QString& Brand, TTRType TRType);
// GetPositionKind followed by the brand key ("00000" for a key that is not 5 characters).
void GetTradeBrandKey(const QString& Brand, TTRType TRType, QString& Key);
// "IS9" + trade code + "000"; the opening and decreasing variants share their base type's code.
void GetTradeCatNo(TTRType TRType, QString& CatNo);
QString GetTradeCatNo(TTRType TRType);

// --- categories of journal lines ---

// Transfer category of Value moving between two accounts: "MS9" + paying class + receiving class
// + "000" (Value >= 0 pays from CatNo to AccNo); "00000000" unless both classes are "1" or "2".
void GetMoveCatNo(const QString& AccNo, const QString& CatNo, QString& Result, Currency Value);
// The category under which a line is totalled.
void GetActCatNo(const TActData& Act, QString& Result);
void GetLineCatNo(const QString& AccNo, const QString& CatNo, QString& Result, Currency Value);
// Cash-flow row ("9S6000nn" in, "9S7000nn" out) a line counts in; "00000000" when none.
void GetCashFlowCatNo(const QString& AccNo, const QString& CatNo, TTRType TRType, QString& Result, Currency Value);
// The same row as a number from the codes' characters (CodeSubKind of AccNo, CodeClass and
// CodeSubKind of CatNo): 0 none, 1..3 the in rows 9S60000n, 4..6 the out rows 9S70000(n-3).
int CashFlowRow(QChar AccSubKind, QChar CatClass, QChar CatSubKind, TTRType TRType, Currency Value);
// The code of such a row number; "00000000" for 0.
const QString& CashFlowRowCode(int Row);
// The paying and receiving classes of GetMoveCatNo from the two codes' classes; false (the zero
// code) unless both are "1" or "2".
bool MoveClasses(QChar AccClass, QChar CatClass, Currency Value, QChar& From, QChar& To);
void CodeOrZero(const QString& Code, QString& Result);
// In/out class ("6"/"7") of a line's counter side (its category, the line's amount), null when
// it has none; the text is the program's own and lives as long as the program.
const QString* ActDirectionOf(const QString& CatNo, Currency Value);
// The same into Dir, Default when it has none.
void GetActDirection(const QString& Default, const QString& CatNo, QString& Dir, Currency Value);

// --- ActType readers ---

// The first 7 characters of Text, padded with "0".
void FixActType(const QString& Text, QString& ActType);
bool IsLoanAct(const QString& ActType);
// Strict asks for trade flag "1"; otherwise any set trade flag counts.
bool IsTradeAct(const QString& ActType, bool Strict);
// Strict asks for transfer flag "2"; otherwise any set transfer flag counts.
bool IsMoveAct(const QString& ActType, bool Strict);
int GetActCheckNo(const QString& ActType);
void GetActSourceName(const QString& ActType, QString& Name);

// --- tests on codes and rows ---

// Asset or liability account that is not a brand holding.
bool IsAccNo(const QString& Code);
bool IsBrandCode(const QString& Code);
bool IsBrandAcc(const QString& Code);
bool IsBrandMove(const QString& Code1, const QString& Code2);
bool IsIncExpCat(const QString& Code);
bool IsCashFlowCat(const QString& Code);
// Leaf own account: state ".", class "1"/"2", kind "A".
bool IsNormalAccRow(const QString& Row);
// Leaf asset or liability row: state ".", class "1"/"2", kind "A" or "S".
bool IsLeafAccRow(const QString& Row);
bool IsBrandRow(const QString& Row);
// Mode 0: a "SYSLINE" text, 1: a "TOTLINE" text, other: either.
bool IsSysLine(const QString& Text, int Mode);
bool IsSysLine(QStringView Text, int Mode);

// First index 0..High whose value is Key; -1 when none. High past the end of Values is taken
// as the last index.
int IndexOfInt(std::span<const Integer> Values, int Key, int High);
