#pragma once
// The intermediate statement file "Temp/DLFile.TXT" under UserPath. Every statement parser (and
// the outside Edy reader) writes it; the statement and Edy import windows read it back.
//
// Layout: UTF-16 little-endian after the mark FF FE; every line ends with CR LF; one line per
// statement line, its fields separated by TAB:
//
//   field  meaning
//   1      date "yyyy/mm/dd" (handheld data: the file's own text, trimmed)
//   2      description, matched against categories
//   3      account name, matched against accounts
//   4      deposit, plain decimal text ("0" when none)
//   5      withdrawal, plain decimal text ("0" when none)
//   6      memo (handheld data), otherwise empty; absent in AnserWeb lines
//   7      account type "12" bank, "21" card (OFX, Agurippa)
//   8      pay date "yyyy/mm/dd" or empty (Agurippa card lines)
//
// The Edy variant (written by the reader library): line 1 holds the 16-digit card number alone,
// every further line date, description, deposit, withdrawal (fields 1 to 4).
//
// Invariant kept by the writer: a field never holds TAB, CR or LF (each is written as a blank),
// so every line has exactly the fields it was given, nor NUL (dropped: the review grid's cells
// would end at it). Amounts: the value in ten-thousandths as plain decimal text, "." as
// separator, no grouping, no trailing zeros, "0" for zero.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "platform/Currency.h"

namespace nk {

// What a statement parser returns when its Progress call asked it to stop: the window then
// keeps nothing of the file (DLFile.TXT holds only the lines before the stop).
constexpr int kDLReadStopped = -2;

// UserPath + "Temp/DLFile.TXT".
QString DLFilePath();
// Deletes the file (before a parser or reader runs, so a stale history is never read); true when
// no file is left.
bool DeleteDLFile();

// Amount text of the file: 1234.5, 0, 0.0001.
QString DLAmountText(Currency Value);
// The amount field of a parser's line from the input's text: DLAmountText of its amount; a number
// beyond the range of an amount, or one not read whole ("10x", "5-"), keeps its own text, so the
// import refuses the line with its reason instead of storing another amount or none.
QString DLAmountField(const QString& Text);
// False for a field whose amount is zero; a number beyond the range or not read whole counts as
// an amount (the import refuses it).
bool DLAmountGiven(const QString& Text);

// Writes the whole file: Open, one Line per statement line, Close. A writer that is destroyed
// without Close leaves the old file as it was (the output goes to a temporary file first).
// Raises the errors of the store's text files (EFCreateError, EInOutError).
class TDLFileWriter {
 public:
  TDLFileWriter();  // opens DLFilePath() for writing (creating Temp/ when missing)
  ~TDLFileWriter();
  TDLFileWriter(const TDLFileWriter&) = delete;
  TDLFileWriter& operator=(const TDLFileWriter&) = delete;

  // Writes one line of Fields; TAB, CR and LF inside a field become a blank, a NUL is dropped.
  void Line(const QStringList& Fields);
  int Lines() const { return lines_; }
  // Completes the file; raises EInOutError when it could not be written.
  void Close();

 private:
  bool open_ = false;
  int lines_ = 0;
};

// The lines of the file (encoding by its byte-order mark; lines end at CR LF, LF or CR; blank
// lines kept but for those at the end); empty when the file is missing or unreadable. A last
// line that stops inside a character is left out; LastLineCut (when given) tells it.
QStringList ReadDLFileLines(const QString& path = DLFilePath(), bool* LastLineCut = nullptr);

// One line of the file as the statement import takes it: its fault (the first that applies, in
// this order), else its values.
enum class DLLineFault {
  None,
  NoDate,       // no date text
  BadDate,      // a date text that is no date ("2025/02/29", "xx/yy")
  LooseDate,    // a date followed by what the date reader stops at ("2025/03/11x"), or a month
                // or day that is none (month 13)
  Early,        // before 1980/01/01
  Late,         // on or after 2100/01/01
  BadPayDate,   // a card line's pay date that is no date or lies outside those years
  TooLarge,     // an amount beyond the range of an amount
  NoAmount,     // deposit and withdrawal both 0
  BothAmounts,  // deposit and withdrawal both not 0
  // Faults a parser finds in a transaction it leaves out:
  BadAmount,    // an amount text that is not read whole ("-５００", "10x", "5-", "1,2,3")
  Unclosed,     // a transaction whose block never ended before the next one began
  BadQuote,     // a comma text line whose quoted field closes before the field ends, moving the
                // fields after it (a stray quote in a description closed by an amount's quote);
                // in a tab file that quotes nothing, a line whose last field opens a quote it
                // never closes (the first half of a line broken inside quotes)
  CutLine,      // the file's last line, stopping inside a character (a file cut off)
  Unended,      // the file's last line, a line of a block whose end mark never came, without its
                // line end: a file cut off between two characters ("12" of "1200")
};
constexpr int kDLLineFaults = static_cast<int>(DLLineFault::Unended) + 1;
// Transactions a parser left out, counted by their fault (DLLineFault as index).
using DLLeftOut = std::array<int, kDLLineFaults>;
// The message of lines left out, one line per fault that occurred; empty when none was.
QString DLLeftOutMessage(const DLLeftOut& LeftOut);
// The last line of data a parser read, written once a further line shows it was not the file's
// last: the last line of a block that never ends, without its line end, is a file cut off between
// two characters ("12" of "1200"), which reads as a whole line.
class TDLHeldLine {
 public:
  TDLHeldLine(TDLFileWriter& Out, DLLeftOut& LeftOut) : out_(Out), leftOut_(LeftOut) {}
  // A further line was read (LineEnded: with its line end): the line held is written.
  void Next(bool LineEnded) {
    lastEnded_ = LineEnded;
    lastFault_ = -1;
    Release();
  }
  void Hold(QStringList Line) { held_ = std::move(Line); }
  // The line just read is left out for Fault; always true (a parser's visit goes on).
  bool LeaveOut(DLLineFault Fault) {
    lastFault_ = static_cast<int>(Fault);
    ++leftOut_[lastFault_];
    return true;
  }
  // At the file's end inside a block: a last line without its line end is told as cut, whatever
  // else it lacks (a line cut before its amount is no line without an amount in the file). True
  // when the line taken back was held, so the parser counts one line less.
  bool TakeBackCut() {
    if ((!held_ && lastFault_ < 0) || lastEnded_) return false;
    const bool wasHeld = held_.has_value();
    if (!wasHeld) --leftOut_[lastFault_];
    held_.reset();
    ++leftOut_[static_cast<int>(DLLineFault::Unended)];
    return wasHeld;
  }
  void Release() {
    if (held_) out_.Line(*held_);
    held_.reset();
  }

 private:
  TDLFileWriter& out_;
  DLLeftOut& leftOut_;
  std::optional<QStringList> held_;
  bool lastEnded_ = true;  // the last line read had its line end
  int lastFault_ = -1;     // the fault the last line read was left out for
};
struct DLLine {
  DLLineFault fault = DLLineFault::None;
  QString date;         // "yyyy/mm/dd"
  QString description;  // field 2
  QString account;      // field 3
  QString memo;         // field 6 of handheld lines
  Currency deposit, withdrawal;
  QString payDate;      // "yyyy/mm/dd" or empty
};
// Handheld: the date is the handheld file's own text (read by the import's date rules) and
// field 6 the memo; otherwise the date is "yyyy/mm/dd" as the parsers write it (a parser writes
// another text only for a date it could not read). Amounts are read whole or refused. PayDates: field 8 of a card line (field 7 "21") is its pay date.
DLLine ReadDLLine(const QString& Line, bool Handheld, bool PayDates);

}  // namespace nk
