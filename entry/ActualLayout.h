#pragma once
// The register's geometry and cell rules as pure functions: column widths in characters and
// pixels, the shrinking of a too-wide grid, the grid height that shows whole lines, the column
// titles, and which cell of a line takes which kind of entry.
#include <QString>
#include <QStringList>

#include <array>

#include "controls/EditEs.h"
#include "platform/Currency.h"
#include "store/TypeDef.h"

struct TFont;

namespace nk {

// Character i of s (counting from 0), or NUL past its end. Not CharAt: the catalogue's CharAt
// counts from 1, and two inline functions of one name would be one function to the linker.
inline QChar CharAtIndex(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }

using ColLengths = std::array<int, 7>;  // column widths in characters, columns 0..6

// Width of the amount columns: FldLength, but at least 12 characters.
int AmountColLength(int fldLength);
// Defaults: 6, 10 (budget 7), 40, 20 (budget 0), then three amount columns.
ColLengths DefaultColLengths(bool budget, int fldLength);
// The stored "6;10;40;20;12;12;12": each of the first seven fields read leniently (a non-number
// reads as 0, a missing field keeps the default). An empty text gives the defaults.
ColLengths ParseColLengths(const QString& stored, bool budget, int fldLength);
QString ColLengthsText(const ColLengths& lengths);
// Pixel width of column i: charWidth x characters, + 22 for column 1, + 6 for columns 4 to 6.
int ColPixelWidth(int col, int chars, int charWidth);
// Characters back from a dragged pixel width.
int ColCharsFromPixels(int col, int pixels, int charWidth, bool budget);
// Fits the seven pixel widths into room: column 2 shrinks first, then column 3, neither below
// 12 characters; the result may stay wider than room.
std::array<int, 7> FitColumns(std::array<int, 7> widths, int room, int charWidth);
// Grid height holding only whole two-row lines below the title row.
int RegisterGridHeight(int frameHeight, int titleHeight, int registerRowHeight, int rowHeight);
// Row 0 titles; total is the title of column 6.
QStringList RegisterColumnTitles(bool budget, const QString& accountCode);

// The running total shows negated in the register of a debt or an expense: classes '2' and '7',
// a calculation account ('4') over debts (third character '2') and a calculation category ('9')
// over expenses (third character '7'). code is the register's 8-character code.
bool RegisterTotalNegated(const QString& code);
// Column 6 of a line: "--- " when the line's value is 0, else the running total with exactly
// decimals places (the register's account's), negated where RegisterTotalNegated says so.
QString RegisterTotalText(const QString& code, Currency value, Currency total, int decimals);

// The opening line's explanation on its second row, from its start balance, its valuation change,
// its total and its category text, the amounts with decimals places: both amounts, the start
// balance alone when it differs from the total or the balance is carried ("<繰越"), the valuation
// change alone; else empty.
QString OpeningLineNote(Currency start, Currency valuation, Currency total, const QString& catText, int decimals);

// An amount or total as its column shows it: a text with more characters than the column's width
// in characters (ActColLength) becomes seventeen "#".
QString FitRegisterAmount(const QString& text, int colLength);
// Width in pixels of the accent band under an amount's decimals: the rightmost (decimal digits)
// x charWidth + 6 pixels of the cell, for a text with "." and without "("; 0 for any other text.
int DecimalsBandWidth(const QString& text, int charWidth);
// The digits after the first "." of an amount text (empty without a ".").
QString DecimalsOf(const QString& text);

// Which side an amount may stand on: side '6' in, '7' out.
bool AmountSideAllowed(const QString& catNo, Currency aValue, const QString& direction, QChar side);
// Kind of entry a cell takes. row2 is true on a line's second row. The line fields: key, category,
// ActType (7 flags), AValue and the direction character.
struct RegisterLineCells {
  QString key;        // row 1 column 0
  QString catNo;      // row 1 column 2
  QString actType;    // first field of row 2 column 0
  Currency aValue;    // first field of row 1 column 4
  QString direction;  // row 2 column 5
};
TEditType CellEditType(const RegisterLineCells& line, int col, bool row2, bool budget);

// The amount cell (column 0 in, 1 out) of a journal line with key Key in the register of ObjCode
// (state, level and the 8-character code, as TObjRec::Code): a brand line in a brand-holding
// register shows its trade (GetBrandValueText), an unsettled-cash register ("S4" after the class
// character) its settlements (GetCreditValueText), any other the ordinary amounts
// (GetActValueText); a reinvested distribution in the out column of an investment account's cash
// register ("A4") stands in parentheses in grey. The opening line "SYSLINE1" shows none. Font and
// MType as the value-text routines (MType starts as the base currency).
void RegisterAmountText(uint8_t Column, const QString& ObjCode, const QString& Key, const TActData& Line, QString& Text,
                        TFont* Font, QString& MType);

}  // namespace nk
