#pragma once
// Field rows, text trimming and lenient numbers shared by every part of the program.
//
// A row is a text of fields separated by TAB (sub-fields inside a field by ";"), numbered from 1,
// possibly empty, without quoting and without a trailing TAB. An empty field is an empty text.
//
// Numbers shown or converted are rounded by one program-wide mode (SetRoundMode) after a first
// rounding to six decimals that removes binary representation noise. Nothing here depends on
// the process locale: "." is the decimal point and "," the thousands separator.
//
// The date routines of this unit are in FuncsDate.h, the screen routines in FuncsScreen.h.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <type_traits>

class TStringListEs;
struct TGridRect;

namespace nk {

inline constexpr QChar kTab = u'\t';

// Count characters of s starting at the 1-based index (an index below 1 counts from 1); empty
// when count < 1 or the index lies past the end. The slicing rule of every fixed-position code.
QString CopyText(const QString& s, int index, int count);

// Joins the fields with sep, every field taken as it is (no field ends the row).
QString JoinFields(std::initializer_list<QString> fields, QChar sep);
QString JoinFields(const QStringList& fields, QChar sep);

// The first Units UTF-16 units of Text, one fewer when the cut would part a surrogate pair: a
// text cut to fit a stored field never ends in half a character.
QString LeftWhole(const QString& Text, qsizetype Units);

}  // namespace nk

// --- rows and text ---

// Field := text before the first Sep, Text := the rest after it; without Sep (or with an empty
// Sep) Field := Text and Text := empty.
void CutField(QString& Text, const QString& Sep, QString& Field);
void CutSemicolonField(QString& Text, QString& Field);
// Line := the text before the first CR LF when that CR LF starts within the first MaxLen
// characters (Text continues after it); otherwise the first MaxLen characters.
void CutLine(QString& Text, int MaxLen, QString& Line);
QString JoinStrings(const QStringList& Values, const QString& Sep);

// S1 TAB S2 TAB S3 ...: every argument is a field. Unlike the old "[NULL]"-terminated form, a
// field whose text happens to be "[NULL]" is a field like any other; pass only the fields the
// row has.
template <typename... Rest>
QString JoinTabFields(const QString& S1, const QString& S2, const Rest&... rest) {
  static_assert((!std::is_arithmetic_v<Rest> && ...), "fields are texts: format numbers first");
  return nk::JoinFields({S1, S2, QString(rest)...}, nk::kTab);
}
inline QString JoinTabFields(const QStringList& Fields) { return nk::JoinFields(Fields, nk::kTab); }
// Two fields, the commonest join, without the list the general form builds.
inline QString JoinSemicolonFields(const QString& S1, const QString& S2) {
  QString out;
  out.reserve(S1.size() + 1 + S2.size());
  out.append(S1).append(u';').append(S2);
  return out;
}
template <typename... Rest>
QString JoinSemicolonFields(const QString& S1, const QString& S2, const Rest&... rest) {
  static_assert((!std::is_arithmetic_v<Rest> && ...), "fields are texts: format numbers first");
  return nk::JoinFields({S1, S2, QString(rest)...}, u';');
}
inline QString JoinSemicolonFields(const QStringList& Fields) { return nk::JoinFields(Fields, u';'); }

// The N-th field (from 1); empty when the row has fewer fields or N < 1.
QString GetTabField(const QString& Text, int N);
// The same field as a view into Text, for scans that copy nothing.
QStringView TabFieldView(QStringView Text, int N);
QString GetSemicolonField(const QString& Text, int N);
// Text with its N-th TAB field replaced by Value; missing fields before it become empty fields.
QString SetTabField(const QString& Text, int N, const QString& Value);

// Trims characters up to U+0020 at both ends, then half- and full-width (U+3000) blanks.
QString TrimSpaces(const QString& Text);
QString TrimRightSpaces(const QString& Text);
// While longer than MinLen and holding a ".", drops a trailing "0"; then drops a trailing ".".
void TrimDecimalZeros(QString& Text, int MinLen);
// True for an empty text or one made only of "0" characters (an unset code).
bool IsZeroText(const QString& Text);
QChar DigitChar(uint8_t N);
// The items of one comma-text line, each followed by CR LF. Unlike comma text elsewhere, a blank
// does not separate items here: an unquoted item runs to the next comma or TAB.
QString CommaTextToLines(const QString& Text);

// Tree rows: character 2 of a row is its level ("1" top, then "2" .. "9", "A" ...).
// First index from Start whose level character is not higher than Level; Count when none.
int FindLevelEnd(const QStringList& List, QChar Level, int Start);
int FindLevelEnd(const TStringListEs& List, QChar Level, int Start);
// Index after the subtree of the row with Key; -1 when Key is not in the list.
int FindKeyLevelEnd(const TStringListEs& List, const QString& Key);

// Rect := the single cell (ACol, ARow), as a grid selection.
void MakeCellRect(int ACol, int ARow, TGridRect& Rect);

// --- numbers ---

// Lenient integer of the first 20 characters of the trimmed text: digits collected, a sign only
// first, blanks and "," skipped, anything else ends it; 0 when nothing usable or out of range.
int32_t ParseInt(const QString& Text);
// Lenient number: as ParseInt plus one ".", an exponent after "E"/"e", double quotes skipped and a
// leading "\" (the yen mark) skipped; 0 when nothing usable.
long double ParseFloat(const QString& Text);
// ParseFloat of a shown amount: its thousands separators are taken out first, so that the 20
// characters read are digits and a long amount ("100,000,000,000,000,000,000") is read whole
// (or at least as an amount past the range), never as its first 20 characters.
long double ParseShownAmount(const QString& Text);

// Mode 1 = round down (toward zero), 2 = round up (away from zero), else half away from zero.
void SetRoundMode(int Mode);
// X rounded at max(MinDec, MaxDec) decimals by the current mode.
long double RoundValue(uint8_t MinDec, uint8_t MaxDec, long double X);
// X rounded at Digits decimals; negative Digits round to tens, hundreds, ...
long double RoundHalfUp(int Digits, long double X);
long double RoundDown(int Digits, long double X);
long double RoundUp(int Digits, long double X);

// X rounded by RoundValue and written with MaxDec decimals, trailing zeros dropped down to
// MinDec; FmtChar "n" adds thousands separators, "f" does not. The first "-" becomes MinusText
// when that is not empty. Empty when the value rounds to 0.
QString FormatValue(uint8_t MinDec, uint8_t MaxDec, const QString& FmtChar, long double X, const QString& MinusText);
// As FormatValue, but 0 gives ZeroText, or "0." and MinDec zeros, or "0".
QString FormatValueZero(const QString& ZeroText, uint8_t MinDec, uint8_t MaxDec, long double X, const QString& FmtChar,
                        const QString& MinusText);

// --- files ---

// Creates or overwrites FileName with the UTF-16 LE mark FF FE and nothing else, so that an INI
// file written into it afterwards stays UTF-16. Returns false when it could not be written.
bool CreateUnicodeFile(const QString& FileName);
