#pragma once
// The reading loop every import of a user's text file shares: the file's lines one at a time,
// never the whole file in memory, with a call for a progress bar and a way to stop.
#include <QString>

#include <functional>

#include "store/FileDef.h"

namespace nk {

// What a reader found of a file's last line that has no line end. A text file has no end mark:
// a file cut off between two characters ends so ("5" of "544"), and so does many a good file.
// The line is handed over as any other (the import's own checks take or leave it) and the import
// that took it says it may be cut. Its cells (TAB, and for comma text the comma outside quotes,
// as the imports split them) are counted against the file's other non-blank lines: fewer than the
// fewest of them is said too, yet is no proof of a cut, as a spreadsheet or a bank leaves a line's
// trailing empty cells off. A file whose only line it is has nothing to judge it by: handed over
// without a word.
struct TUnendedLastLine {
  int line = 0;          // its number, counted from 1 over every line of the file; 0: nothing to say
  bool shorter = false;  // it has fewer cells than every other non-blank line
};

// What an import says of such a line it took (Last.line > 0).
QString UnendedLastLineNote(const TUnendedLastLine& Last);

// Reads FileName in stream mode (the encoding of its mark or of its bytes; lines end at CR LF,
// LF or a lone CR) and hands each line to Visit, which may take it over (move from it). Every
// 256 KiB or so of the file Progress gets the bytes read so far. Either returning false stops the
// reading; the result is then false. Raises what OpenReadText and ReadTextLine raise; the file
// is closed on every way out.
// A last line that stops inside a character (a file cut off while it was written) is never
// handed to Visit: it would read as another text or number than was written ("12" of a UTF-16
// file cut inside its "2" reads "1"). LastLineCut (when given) is set when that happened, so the
// import can tell the line it left out. Unended (when given): a last line without its line end,
// its cells split at every TAB (TUnendedLastLine).
bool ForEachTextLine(const QString& FileName, const std::function<bool(QString&)>& Visit,
                     const std::function<bool(qint64)>& Progress = {}, bool* LastLineCut = nullptr,
                     TUnendedLastLine* Unended = nullptr);

// How the cells of a user's comma or tab text are quoted. A double quote that starts a cell opens
// a text that runs to its closing quote (two quotes inside stand for one). A spreadsheet keeps a
// cell's line break inside the quotes as a lone LF, in a file whose lines end with CR LF.
enum class TRecordQuotes {
  Comma,  // a cell starts the line, or follows a comma, a TAB or a closing quote
  Tab,    // a cell starts the line or follows a TAB
};

// What an import says of a comma line whose quoted cell does not close on its line, Line counted
// from 1 over every line of the file, blank ones too: that cell runs to the line's end, the
// cells after it with it, and the next line is a record of its own.
QString UnclosedQuoteNote(int Line);

// As ForEachTextLine, but hands Visit whole records. A record ends at every CR LF and, in a file
// whose records end with CR LF, at a lone LF or CR outside quotes; in a file of other line ends
// at every line end. Only a lone LF inside a quoted cell (Quotes) of a CR LF file stays in its
// record: the lines are joined, each LF kept, when the quote closes at its cell's end on a line
// that ends the record, within 64 Ki characters. A quote that does not close so ends with its own
// line, and the lines after it are read from the start of a record again: no line is left out or
// joined otherwise. UnclosedLine (when given) is set to the first comma line whose quote stayed
// open at its end (its cells after the quote read as one), 0 when none; a tab cell keeps its
// quotes as text, so an open one changes nothing and is not named. Unended (when given): a last
// record without its line end, its cells as Quotes splits them (TUnendedLastLine; its line is the
// record's first).
bool ForEachTextRecord(const QString& FileName, TRecordQuotes Quotes, const std::function<bool(QString&)>& Visit,
                       const std::function<bool(qint64)>& Progress = {}, bool* LastLineCut = nullptr,
                       int* UnclosedLine = nullptr, TUnendedLastLine* Unended = nullptr);

// What an import says after reading a user's file without a byte-order mark that reads as
// more than one code page, or as none without a replacement character (Reading: as
// ReadTextEncoding gave it): which reading was taken, so the user can judge the texts. For a
// file whose mark names its encoding but which holds bytes that encoding cannot read (damaged
// set), that its characters were read as U+FFFD: the lines are kept as read, never changed
// unseen. Empty when the reading was certain and clean.
QString ReadingGuessNote(const TTextEncodingUsed& Reading);

// What an import says when a file's lines took more memory than there was: the file is
// refused whole, and the user is told to split it.
QString OutOfMemoryReadMessage();

// What an import says when the user stopped the reading of a file with Cancel: the window keeps
// nothing of the file.
QString ReadCancelledMessage();

}  // namespace nk
