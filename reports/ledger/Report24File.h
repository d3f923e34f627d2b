#pragma once
// The brand reports as a file (SYLK, text, CSV or HTML by ReportFileType): a heading with the
// period's start, the creation date, the title and the moving-average comment, then per group
// with rows its caption and the eight number titles, its carried-in row, its trades and its gain
// total. In text and CSV a trade that is no sale writes its numbers in parentheses and no gain.
// The window's file output runs these inside its frame; WriteReport24File writes the whole
// report into one file without a window.
#include <QString>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"
#include "reports/ledger/Report24Rows.h"

namespace nk::repo {

namespace report24 {

// The Unicode pre-scan of the texts the file will hold; true at the first CP932 cannot hold.
bool ScanUnicodeTexts(const ReportWork& Work, const QString& Title, const TReport24Options& Options);
void WriteHeadingRows(const QString& Title, const TReport24Options& Options);
// The rows of KeyList line KeyIndex (nothing for a group without rows).
void WriteKeyRows(const ReportWork& Work, int KeyIndex, const TReport24Options& Options);

}  // namespace report24

// The whole report into FileName in ReportFileType, without dialogs or progress; false, with
// the work file closed, when writing failed.
bool WriteReport24WorkFile(const ReportWork& Work, const QString& FileName, const QString& Title,
                           const TReport24Options& Options);

// The file of the report at its window's defaults (page per brand, all trades) into OutPath,
// its format by the extension (nkbench --report); false with Error set when nothing was written.
bool WriteReport24File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
