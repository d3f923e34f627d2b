#pragma once
// AnserWeb statements (".API") as the statement import reads them.
//
// A TAB-separated text file (CP932 unless a byte-order mark says otherwise; lines end at CR LF,
// LF or CR). Only lines whose field 1 is exactly "明細" count; fields used (from 1):
//   7, 8, 9   bank, branch, account number (blank: the account of the line before)
//   13        kind of entry: holds "入金" (deposit), "出金" (withdrawal) or "支払" (payment)
//   16, 17    month and day; 18, 19 a second month and day that win when both are not zero
//   20        amount            22  description
#include <QString>

#include <functional>

#include "exchange/DLFile.h"
#include "platform/DateTime.h"
#include "store/TextFileLines.h"

// Writes the statement lines into DLFile.TXT (date, description, account name, deposit,
// withdrawal); a line's year is this year, or last year when its month lies after the current
// month. Returns the lines written, or -1 when the file does not exist. Progress, when given,
// gets the bytes read now and then; when it returns false the reading stops and the result is
// nk::kDLReadStopped. Unended (when given) is set when the file's last line, without its line
// end, was written as a statement line (store/TextFileLines.h UnendedLastLineNote), and left
// empty otherwise.
int ReadAnserWebFile(const QString& FileName, nk::DLLeftOut* LeftOut = nullptr,
                     const std::function<bool(qint64)>& Progress = {}, nk::TUnendedLastLine* Unended = nullptr);

namespace nk {
// The same with the given day as today.
int ReadAnserWebFileAt(const QString& FileName, TDateTime Today, DLLeftOut* LeftOut = nullptr,
                       const std::function<bool(qint64)>& Progress = {}, TUnendedLastLine* Unended = nullptr);
}  // namespace nk
