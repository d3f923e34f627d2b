#pragma once
// The text-file import apart from its window: reading a tab- or comma-separated file into raw
// rows, the column roles, and the conversion of one raw row into an import row with its checks.
//
// Files: the encoding comes from the byte-order mark (UTF-8, UTF-16 LE/BE), else CP932; a line
// ends at CR LF, LF or CR outside quotes (a file written on another system ends its lines with LF
// alone: ended at CR LF only, the whole file would be one row; a spreadsheet's break inside a
// quoted cell stays in its line); a line that is empty after trimming U+0000..U+0020 is blank and is
// neither a row nor counted. The rows are held in memory, so a line of any length is kept.
//
// Import rows (cells):
//   actual  0 date "yyyy/mm/dd"  1 category text  2 category code  3 account text  4 account code
//           5 income  6 expense  7 memo (120 units)  8 group (40 units), cut never inside a character
//   budget  0 month "yyyy/mm"    1 category text  2 category code  3 income  4 expense
//           5 memo (120)
// Amounts are plain decimal texts ("0" for zero).
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/Currency.h"
#include "store/ImportRules.h"
#include "store/TypeDef.h"

class TConvertList;

namespace nk {

struct TUnendedLastLine;

constexpr int kImportMaxCols = 30;

// The roles of the mapping grid in their default order, and the role of an unused column.
QStringList ImportRoleNames(TActualMode Mode);
extern const QString kImportUnusedRole;  // "------"

// Blank in the sense of the import: nothing but characters U+0000 .. U+0020.
bool IsBlankImportLine(const QString& Line);
// Number of cells of a line (TAB rules, or comma text for a CSV file).
int CountImportCells(const QString& Line, bool Csv);
// Exactly Count cells of a line; missing cells are empty, surplus ones dropped. A CSV cell the
// export marked as text (store/CsvCells.h) comes back without its mark.
QStringList SplitImportLine(const QString& Line, bool Csv, int Count);
// A comma-separated file is one whose name ends in ".CSV" (any case).
bool IsCsvImportFile(const QString& FileName);

// The non-blank lines of a file, in order, without NUL characters; a lone LF inside a quoted cell
// of a CR LF file stays inside its line (store/TextFileLines.h ForEachTextRecord, comma quotes for
// a .CSV file, tab quotes for any other). Raises the store's file
// errors when it cannot be read. Progress (when given) is told the bytes read so far, now and
// then; when it returns false the reading stops and the lines read so far are returned.
// LastLineCut (when given): the file's last line stopped inside a character and was left out.
// UnclosedLine (when given): the first comma line whose quote did not close on it, 0 when none
// (UnclosedQuoteNote). Unended (when given) says what was found of a last line without its line
// end (TUnendedLastLine, UnendedLastLineNote); the line is read as any other.
QStringList ReadImportLines(const QString& FileName, const std::function<bool(qint64)>& Progress = {},
                            bool* LastLineCut = nullptr, int* UnclosedLine = nullptr,
                            TUnendedLastLine* Unended = nullptr);
// What the window says of such a last line.
QString CutLastLineNote();

// The note shown after storing, one line per kind of change, empty when nothing was changed:
// lines left out because the running balance would leave the range of an amount, and lines
// whose memo (or group, with Groups) was cut to what the stored line holds.
// Stripped: lines whose memo (or group) lost control characters (TAB, line breaks).
// Refused: lines the data module did not store (some of its refusals, as a transfer between
// currencies without a rate, come without a word of their own).
QString ImportClosingNote(int BeyondRange, int Cut, bool Groups, int Stripped = 0, int Refused = 0);

// The OK/Cancel warning of the imports for a line dated before an account's start date (Start
// "yyyy/mm/dd", Name the account's own name); Transfer for the other account of a transfer.
QString ImportStartDateText(bool Transfer, const QString& Start, const QString& Name);

// File column (0-based) of each role, from the roles of mapping rows 1 .. ColCount; -1 absent.
struct ImportColumns {
  int date = -1, category = -1, account = -1, income = -1, expense = -1, memo = -1, group = -1;
};
ImportColumns ImportColumnsOf(const QStringList& Roles, TActualMode Mode);
// The required-roles message, empty when the roles suffice.
QString MissingRolesMessage(const ImportColumns& Cols, TActualMode Mode);
// The row message of a CSV line whose quoted cell closes before the cell ends (a stray quote
// closed by the next quoted cell's): its cells after it would stand in other columns, so the
// line is refused as the row checks refuse one. Empty for every other line, and for one whose
// stray quote stands after every column Cols reads.
QString ImportQuoteMessage(const QString& Line, bool Csv, const ImportColumns& Cols, int LineNo);

// Looks texts up in the conversion tables (and the catalogue behind them), remembering the
// answers for the rest of one conversion: a file repeats its texts on many lines.
class TImportLookup {
 public:
  // Folders: categories are matched among folder categories too (budget lines may stand on them).
  TImportLookup(const TConvertList* AccList, const TConvertList* CatList, bool Folders = false)
      : accList_(AccList), catList_(CatList), folders_(Folders) {}
  QString AccNo(const QString& Name);
  QString CatNo(const QString& Text, QChar Kind);

 private:
  const TConvertList* accList_;
  const TConvertList* catList_;
  bool folders_;
  QHash<QString, QString> acc_;
  QHash<QString, QString> cat_;  // kind + text -> code
};

// Converts raw row cells (LineNo counted over the non-blank lines) into an import row. Returns
// the row message ("...(No.:" + n + ")" and the question) when the row is refused, else empty.
// Cut (when given) tells whether the row's memo or group was cut to what it can hold, Stripped
// (when given) whether it lost control characters (a quoted TAB or line break, or another control
// character of the file).
QString ConvertImportRow(const QStringList& Cells, int LineNo, const ImportColumns& Cols, TActualMode Mode,
                         TImportLookup& Lookup, QStringList& Row, bool* Cut = nullptr, bool* Stripped = nullptr);

}  // namespace nk
