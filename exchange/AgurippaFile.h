#pragma once
// Agurippa statement files (".AGR") as the statement import reads them.
//
// A text file (CP932 unless a byte-order mark says otherwise; lines end at CR LF, LF or CR) of
// comma-text lines (a quoted field may hold commas, blanks and doubled quotes). Lines before
// the signature line, whose field 1 is "あぐりっぱ", are ignored. Blocks:
//   <START_CP...BANK_ORD>      bank account     heading: bank, branch, account
//   <START_CP...CARD_PAY>      credit card      heading: card name, card number
//   <START_CP...SAVINGS_ORD>   postal savings   heading: account
//   <START_CP...PH_BILL>       telephone bill   (read over, no lines)
//   <END_CP...>                ends the block
// Entries (after the heading): 1 date (full, or "mm/dd"), 2 description, 3 deposit,
// 5 withdrawal; card entries add field 7 to the withdrawal and carry the pay date in field 9.
#include <QString>

#include <functional>

#include "exchange/DLFile.h"
#include "platform/DateTime.h"

// Writes the entries into DLFile.TXT (date, description, account name, deposit, withdrawal,
// empty, "12" bank / "21" card, card: pay date). A month-and-day date after today is taken as
// last year's; a month-and-day pay date as the first such day on or after the entry's date. A
// date that cannot be read, or a day its year does not have, is written as its text (the import
// refuses such lines with its message). The file's last entry, when it ends without its line end
// inside a block that never ends, is left out and counted (DLLineFault::Unended): the file was cut
// off, maybe between two characters of it. Returns the lines written, 0 without any, -1 for a
// missing file or one without the signature. Progress, when given, gets the bytes read now and
// then; when it returns false the reading stops and the result is nk::kDLReadStopped. A lone LF
// inside a quoted field of a CR LF file stays in its line (store/TextFileLines.h
// ForEachTextRecord); UnclosedLine (when given) is set to the first line whose quote did not close
// on it (0 when none; UnclosedQuoteNote).
int ReadAgurippaFile(const QString& FileName, nk::DLLeftOut* LeftOut = nullptr,
                     const std::function<bool(qint64)>& Progress = {}, int* UnclosedLine = nullptr);

namespace nk {
int ReadAgurippaFileAt(const QString& FileName, TDateTime Today, DLLeftOut* LeftOut = nullptr,
                       const std::function<bool(qint64)>& Progress = {}, int* UnclosedLine = nullptr);
}  // namespace nk
