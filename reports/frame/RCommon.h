#pragma once
// Key lists and report lines of the report library.
//
// A key line as requested is "code TAB name TAB members" (ReportWork::KeyList). A report line is
// a key line (or a line derived from it) behind two characters, a mark and a level character:
//   "-" a group line with lines below it     "." a line without lines below it
//   "T" the total line closing a group        "M" an account line in a foreign currency
//   "N" a blank line ("N09S900000")           "+" a group line shown collapsed
// The level is "1" (top) to "9" as in the account and category rows. The two-character prefix
// keeps field numbering: the code is characters 3 to 10 of field 1.
//
// Account totals by type (ORDER1 = 1) regroup the accounts under pseudo folders:
//   "-21F100000" <現金口座> (type 11)        "-21F200000" <預金口座> (12)
//   "-21F300000" <投資口座：預り金> (14, 1S)  "-21F500000" <投資口座：銘柄> (13; 15-17 at level 4)
//   "-21F900000" <その他資産口座> (19)       "-22F100000" <カード口座> (21)
//   "-22F200000" <ローン口座> (22)           "-22F900000" <その他負債口座> (29)
#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/DateTime.h"
#include "reports/frame/ReportCall.h"
#include "store/TypeDef.h"

class TStringListEs;

// The character at Index of a report line or code, the null character outside it.
inline QChar LineChar(const QString& Line, int Index) {
  return Index >= 0 && Index < Line.size() ? Line[Index] : QChar();
}

// The amount in Field of a report line, exactly as the data step wrote it (decimal text, which
// holds a total past the amount range too): for a reader that works figures from it (a
// difference, a share, the net assets) before it shows one.
nk::WideSum ReportLineWide(const QString& Line, int Field);
// An amount as a report line carries it, exactly: nk::CurrencyText's form, also past the range.
QString ReportLineText(nk::WideSum Value);
// The same narrowed where it is shown: a total past the range stops at the range's end on its
// own side (noted as a stopped sum), never wrapping round to the other sign.
Currency ReportLineAmount(const QString& Line, int Field);

// Whether Request asks for the account totals by type (ORDER1 = 1).
bool AccountsByType(const nk::repo::ReportCall& Request);
// Level character of a key in a keyed list (its row's second character); for the account totals
// by type (ByType) the fixed levels of the regrouped list. A key that is in no row has no level
// (null).
QChar KeyLevel(const TStringListEs& List, const QString& Key, bool ByType);
// Removes header, folder and clean-up lines of accounts left without lines below them,
// innermost first (levels by KeyLevel).
void DropEmptyFolders(QStringList& List, bool ByType);
// Rebuilds the key lines Keys of the account totals by type.
void RegroupAccountsByType(QStringList& Keys);
// Inserts Line with its level character replaced by Level at the end of FolderCode's subtree
// in List; nothing when FolderCode is not there.
void InsertAfterFolder(TStringListEs& List, const QString& Line, const QString& FolderCode, QChar Level);
// Index after the lines of the group whose first line below it is Start; a total line of the
// same level that closes the group belongs to it; in the account totals (AccountTotals) a group
// line's own 'M' line right below it stays in the group.
int ReportGroupEnd(const QStringList& List, QChar Level, int Start, bool AccountTotals);
// The brand reports' keys are account codes with Order1 = 0 and "trade kind + brand code" with
// Order1 = 1 (by brand).
// Currency of the brand a brand-report key refers to.
QString KeyBrandMType(const QString& Key, int Order1);
// Trade kind of a brand-report key: "5" margin sale, "6" margin purchase, "7" financial product
// sale, "8" financial product purchase, "0" other.
QChar BrandTradeKind(const QString& Key, int Order1);
// Caption of a brand group: trade-kind prefix and brand name, and its currency's name when
// WithCurrency and the brand is not in the base currency.
QString BrandCaption(const QString& Key, bool WithCurrency, int Order1);
// The account totals' lines (fields 6..10: opening .. closing amount) as report lines with
// group totals and the net-asset block, captioned (by type when Order1 = 1).
void BuildAccountTotalLines(QStringList& List, int Order1);
// The category totals' lines as report lines with group totals, captioned.
void BuildCategoryTotalLines(QStringList& List);
// Head := the longest start of Text that fits Width pixels in "ＭＳ ゴシック" 9 points; Text :=
// the rest.
void SplitAtWidth(QString& Text, int Width, QString& Head);
// The same measured with Metrics (the metrics of SplitFont(), made once for many splits).
void SplitAtWidth(QString& Text, int Width, QString& Head, const QFontMetrics& Metrics);
// The number of characters of Text from From on that SplitAtWidth would cut as the head.
qsizetype HeadLengthAtWidth(const QString& Text, qsizetype From, int Width, const QFontMetrics& Metrics);
// The font SplitAtWidth measures in: the grid font's name (default "ＭＳ ゴシック"), 9 points.
QFont SplitFont();
// A row of "Temp/RepoData.BTF" (TAB fields, parts ";"-joined) into Data, memo and group texts
// looked up through Notes (category, number -> text; may be empty).
using NotesLookup = std::function<QString(const QString& CatNo, const QString& NotNo)>;
void LineToActData(TActData& Data, const QString& Row, const NotesLookup& Notes);
// The same with the texts of the report's data module (nk::repo::DataForm): its memo table is
// open on index 2 for the call and closed after, also on error. Without a data module the texts
// stay empty.
void LineToActData(TActData& Data, const QString& Row);
// Fmt beginning with one "g": the era's initial ("H", "S", "T", "M", "K"; "R" for 令和; else a
// blank) and the rest of Fmt. "ee" is the two-digit era year, "e" the era year, "gg" the era's
// name, "aaa" the short weekday; the rest as the general formatter reads it.
QString FormatDateEraInitial(const QString& Fmt, TDateTime Date);
