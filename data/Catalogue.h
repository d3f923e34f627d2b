#pragma once
// Catalogue rows and codes: the line formats of the account, category, currency, brand and
// balance-graph lists, and the character positions of account and category codes.
//
// Tree rows (AccountList, CategoryList), TAB-separated, fields from 1:
//   field 1  10 characters: state ("-" open parent, "+" closed parent, "." leaf), level ("0" the
//            root, "1" headers, "2".. user rows), then the 8-character code at characters 3..10
//   field 2  name
//   field 3  account rows: comment, or the brand key of a brand-holding row ("00000" / "99999"
//            for deposit / unsettled-cash rows made by the account dialog); category rows: empty
//   field 4  SType, the two-character type code
//   field 5  account rows: currency key, or the ";"-joined member codes of a calculation row;
//            category rows: member codes of a calculation category
//   field 6  account rows: start date "yyyy/mm/dd"
//   field 7  account rows: opening balance as money text (liabilities sign-turned); for a
//            brand-holding row the starting quantity
//
// Codes, 8 characters: class (1), kind (2), sub-kind (3), serial (4..8).
//   accounts   class "0" root, "1" asset, "2" liability, "4" calculation; kind "H" header,
//              "F" folder, "A" account, "S" system row, "I" brand clean-up row, "N" new-row entry;
//              sub-kind of "A" rows "0" own, "4" deposit, "5" brand holding (calculation: "1"
//              asset-type, "2" liability-type)
//   categories class "5" root, "6" income, "7" expense, "M" transfer, "9" calculation, "I" trade
// An empty or all-"0" code means "no code".
//
// Currency row: key (2), name, symbol, decimals, initials.
// Brand row: key (5: kind digit "1" stock, "2" fund, "3" bond, "4" other, then 4 digits), name,
//            securities code, market index, currency key, risk index, price unit, retired "1".
// Balance-graph row: title TAB the ";"-joined account codes.
#include <QChar>
#include <QString>
#include <QStringList>

class TStringListEs;

namespace nk {

// The code that means "no code".
inline const QString kZeroCode = QStringLiteral("00000000");
// Length of an account or category code, and of field 1 of a tree row.
constexpr int kCodeLen = 8;
constexpr int kTreeKeyLen = 10;

// Character n (from 1) of a text; a null QChar past its end. Every code and row test reads its
// characters through this, so a short or empty code never matches a test by accident.
inline QChar CharAt(const QString& text, int n) { return n >= 1 && n <= text.size() ? text[n - 1] : QChar(); }

// Parts of an 8-character code.
inline QChar CodeClass(const QString& code) { return CharAt(code, 1); }
inline QChar CodeKind(const QString& code) { return CharAt(code, 2); }
inline QChar CodeSubKind(const QString& code) { return CharAt(code, 3); }

// Parts of a tree row (field 1 is state, level, code).
inline QChar RowState(const QString& row) { return CharAt(row, 1); }
inline QChar RowLevel(const QString& row) { return CharAt(row, 2); }
// Characters 3..10 of the row's first field; empty when that field is shorter than 10.
QString RowCode(const QString& row);

// Index of the code's row in a keyed list; -1 when Code does not have the list's key length
// (an empty or short code never matches a row whose first field is short).
int IndexOfCode(const TStringListEs& list, const QString& code);
// The code's row; empty when absent.
QString RowOfCode(const TStringListEs& list, const QString& code);

// True when Code is one of the items of a ";"-joined code list. An empty code is in no list.
bool CodeInList(const QString& code, const QString& codeList);

// A new code for the list: prefix followed by one more than the largest serial in use under it,
// the serial as wide as the rest of the list's key ("1A5" -> "1A5" + 5 digits on the account
// list, "1" -> "1" + 4 digits on the brand list).
QString NewCode(const TStringListEs& list, const QString& prefix);

}  // namespace nk

// Kind prefix of a brand's name in its list text: "株式　:　" (kind "1"), "投信　:　" ("2"),
// "債券　:　" ("3"), "その他 : " ("4", one character longer), "　　　:　" for any other kind.
QString BrandKindCaption(QChar kind);
// The brand list window's line of a brand row (field 8, the retired flag, is dropped).
QString BrandToListText(const QString& Row);
// The brand row of such a line, with Retired as field 8.
QString ListTextToBrand(const QString& Text, const QString& Retired);
