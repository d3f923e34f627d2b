#pragma once
// The reading loop every import of a user's text file shares: the file's lines one at a time,
// never the whole file in memory, with a call for a progress bar and a way to stop.
#include <QString>

#include <functional>

#include "store/FileDef.h"

namespace nk {

// Reads FileName in stream mode (the encoding of its mark or of its bytes; lines end at CR LF,
// LF or a lone CR) and hands each line to Visit, which may take it over (move from it). Every
// 256 KiB or so of the file Progress gets the bytes read so far. Either returning false stops the
// reading; the result is then false. Raises what OpenReadText and ReadTextLine raise; the file
// is closed on every way out.
// A last line that stops inside a character (a file cut off while it was written) is never
// handed to Visit: it would read as another text or number than was written ("12" of a UTF-16
// file cut inside its "2" reads "1"). LastLineCut (when given) is set when that happened, so the
// import can tell the line it left out.
bool ForEachTextLine(const QString& FileName, const std::function<bool(QString&)>& Visit,
                     const std::function<bool(qint64)>& Progress = {}, bool* LastLineCut = nullptr);

// How the cells of a user's comma or tab text are quoted. A double quote that starts a cell opens
// a text that runs to its closing quote (two quotes inside stand for one), line breaks included:
// a spreadsheet keeps a cell's line break (a lone LF in a CR LF file) inside the quotes.
enum class TRecordQuotes {
  Comma,  // a cell starts the line, or follows a comma, a character U+0001 to U+001F or a closing quote
  Tab,    // a cell starts the line or follows a TAB
};

// What an import says of a quoted text that did not close as a cell's end, opened on Line
// (counted from 1 over every line of the file, blank ones too). From that line on the records are
// the file's lines one by one, as a file without such quotes reads.
QString UnclosedQuoteNote(int Line);

// As ForEachTextLine, but hands Visit whole records: a line that ends inside a quoted text (Quotes)
// is joined with the lines after it, each break kept as the file has it, until the quote closes.
// A quote that held a break must close at its cell's end (a separator or the line's end), within
// 64 Ki characters. When one never closes, closes inside its cell (the next quoted cell closing a
// quote left open) or runs too long, no line is lost or joined unseen: the lines from the one that
// opened it to the file's end are handed over one by one and UnclosedLine (when given) is set to
// its number; 0 when every quote closed.
bool ForEachTextRecord(const QString& FileName, TRecordQuotes Quotes, const std::function<bool(QString&)>& Visit,
                       const std::function<bool(qint64)>& Progress = {}, bool* LastLineCut = nullptr,
                       int* UnclosedLine = nullptr);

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
