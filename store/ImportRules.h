#pragma once
// The rules every import reads a file's dates, amounts and texts by, so that a line is taken
// whole, or left out and told, the same way in every import window.
//
// Dates: what ParseDate reads, and only when it reads the whole text (an era letter, up to three
// runs of digits apart by date separators or blanks, a time of day after a full date); a year
// written with three or four digits is that year, never one of a two-digit century; the program
// holds 1980/01/01 up to, not including, 2100/01/01.
// Amounts: what ParseFloat reads, and only when it reads the whole text (a yen mark, a sign,
// digits grouped by commas in threes, one point, an exponent, a final "円"); four decimals,
// halves to even, inside the range of an amount. A number with an exponent is taken from its
// decimal digits, exactly ("1.5e2" is 150, "2.5E-1" is 0.25).
// Texts (memos, groups): no control character, as the edit field keeps none, then cut at a
// character boundary to what the stored field holds.
#include <QString>

#include <utility>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

namespace nk {

// What a stored memo and group hold (UTF-16 units).
constexpr int kImportMemoUnits = 120;
constexpr int kImportGroupUnits = 40;

// What a NUL of an imported file stands as (the grid's cells and the intermediate file cannot
// hold a NUL): DEL, a control character like the others, but no blank, which would split a
// comma line's field in two.
inline constexpr QChar kNulStandIn{u'\x7f'};

// Text as a stored field of Units takes it: control characters (TAB, CR, LF and the others)
// removed, then cut at a character boundary (LeftWhole). Cut is set when anything was cut,
// Stripped (when given) when a control character was removed.
QString ImportFieldText(const QString& Text, int Units, bool& Cut, bool* Stripped = nullptr);

// The amount of a cell: ParseFloat, then four decimals with halves to even; 0 when it lies
// beyond the range of an amount.
Currency ImportAmount(const QString& Text);
// False when the cell reads as an amount beyond the range (ImportAmount gives 0 for it).
bool ImportAmountFits(const QString& Text);
// False when an amount cell holds more than the reader takes from it: characters after the
// number ("5-", "10x", "1e"), commas out of their places ("1,2,3"), digits it never reads
// (full-width ones among them). An exponent is part of the number ("1E3" passes). A cell
// without any digit reads as no amount and passes.
bool ImportAmountReadWhole(const QString& Text);
// False when a date cell (a month cell with Month) holds characters the date reader stops at;
// a time of day after the date is allowed. YearBelow100: the year is written with three or four
// digits and is below 100 (the reader would take it for a year of this or the last century).
bool ImportDateReadWhole(const QString& Text, bool Month, bool& YearBelow100);

// A date cell by the rules above: its fault, the first that applies in this order, and the date
// when there is none.
enum class ImportDateFault {
  None,
  NoDate,   // nothing but blanks
  BadDate,  // no date at all ("xx/yy", "2025/02/29")
  Loose,    // a date followed by what the reader stops at ("2025/03/11x")
  Early,    // before 1980/01/01, or a year below 100 ("0099/12/31")
  Late,     // on or after 2100/01/01
};
ImportDateFault ReadImportDate(const QString& Text, TDateTime& Date);
// The first and the first-not-held day of the years the program holds.
TDateTime ImportFirstDay();
TDateTime ImportNoDay();

// The message of the lines a file read left out, one line per reason that occurred (Kinds: the
// reason's text with its count); empty when none was.
QString LeftOutLinesMessage(const std::vector<std::pair<QString, int>>& Kinds);
// The note for rows that start with their check mark cleared because they lie before their
// account's start date; empty for none.
QString StartDateNote(int Rows);

}  // namespace nk
