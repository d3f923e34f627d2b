#pragma once
// What the rate and price import and export dialogs do with files, apart from their windows:
// reading the lines of a user's rate file, reading one line's date and value, the file name an
// export writes, and the folders the two dialogs remember in [SYSTEM] of the data set's
// settings file ("ImportPath", "OutputPath"; absent while the folder is the default one).
//
// A rate file holds one dated value a line: ".TXT" date TAB value (further fields ignored; no
// TAB: a date without a value), ".CSV" comma text (quotes group, a doubled quote is one quote,
// blanks and control characters but the TAB belong to the field), date first, value second. The
// text is UTF-8 or UTF-16 after a byte-order mark, else CP932, and lines end at CR LF, LF or CR.
#include <QString>
#include <QStringList>

#include "platform/DateTime.h"

namespace nk {

// Why a line is left out without a question (the window counts them by reason). A date or value
// that is none, refused or read only in part is asked about line by line instead.
enum class RateLineLeftOut {
  None,
  BadQuote,   // a comma text line whose quoted cell closes before the cell ends, so its date or
              // value would be read from another cell
  CutLine,    // the file's last line, stopping inside a character (a file cut off)
};
constexpr int kRateLineLeftOutKinds = 3;

// One line of a rate file as the import reads it.
struct RateFileLine {
  bool blank = false;  // empty or only blanks: skipped without a question
  RateLineLeftOut leftOut = RateLineLeftOut::None;  // set: the line is left out and counted
  TDateTime date = 0;  // 0 when there is no valid date (none, no such day, read in part, before
                       // 1980/01/01, or on or after 2100/01/01): the import asks the date question
  double value = 0;    // rounded half away from zero at 6 decimals; 0 when it is no rate (read in
                       // part, not above 0, not finite, or not below kRateValueLimit)
  QString text;        // the value as plain decimal text, which the import stores as it is
                       // shown; empty when value is 0
};

// Rates and prices have at most 13 whole digits, as the rate window takes them: the plain text
// of such a value with its 6 decimals reads back whole (numbers are read from 20 characters).
constexpr double kRateValueLimit = 1e13;

// Reads every line of the file (a lone LF inside a quoted cell of a CR LF file stays in its line;
// comma quotes for a .CSV file); raises (platform/Exception.h) when it cannot be read.
QStringList ReadRateFileLines(const QString& path);
// The date and value of one line; csv selects the comma-separated form. Dates and values are
// read by the imports' rules (store/ImportRules.h): whole, and dates from 1980 on.
RateFileLine ReadRateFileLine(const QString& line, bool csv);
// The message of the lines left out (counts indexed by RateLineLeftOut); Value names the value
// ("通貨レート" or "相場価格"); empty when none was.
QString RateLeftOutMessage(const int (&Counts)[kRateLineLeftOutKinds], const QString& Value);

// The export formats: 1 tab-separated text, 2 comma-separated, 3 SYLK, 4 HTML.
QString RateExportFilter();
QString RateImportFilter();
// Extension of a format without the dot ("TXT", "CSV", "SLK", "HTM"); "TXT" for another index.
QString RateExportExtension(int filterIndex);
// The name a save dialog's answer is written to: a name without extension gets the format's.
QString RateExportFileName(const QString& chosen, int filterIndex);

// UserPath + "Output/": the default folder of exports and, after them, of imports.
QString DefaultOutputFolder();
// [SYSTEM] "OutputPath", or the default folder.
QString OutputFolder();
// [SYSTEM] "ImportPath", else OutputFolder().
QString ImportFolder();
// The folder of path with a final "/".
QString FolderOf(const QString& path);
// When folder differs from initial (compared in upper case), stores it as [SYSTEM] key, or
// deletes the key when folder is the default folder; true when it differed. A settings file that
// cannot be written is reported (the folder is then offered again next time).
bool RememberFolder(const QString& key, const QString& folder, const QString& initial);

}  // namespace nk
