#pragma once
// The loan detail report as a file (SYLK, text, CSV or HTML by ReportFileType): a heading, then
// per loan with rows its caption and column titles, its carry or borrowing row, its payments
// and its totals. The window's file output runs these inside its frame; WriteReport10File
// writes the whole report into one file without a window.
#include <QString>

#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"
#include "store/TypeDef.h"

namespace nk::repo {

class TDataForm;

namespace report10 {

// The Unicode pre-scan: the title (resetting the flag), then per loan with rows its name, its
// currency's name, the seven titles and its name again for the total; true at the first text
// CP932 cannot hold. ReportTable2 open on index 1.
bool ScanUnicodeTexts(const ReportWork& Work, TDataForm& Form, const QString& Title);
void WriteHeadingRows(const ReportCall& Request, const QString& Title);
void WriteKeyHeadRows(const QString& Code);
void WriteLineRow(const QString& Code, const QString& ActNo, Currency Balance, Currency Interest, Currency Principal,
                  double Rate, Integer Count, Integer LoanType, const QString& Date);
void WriteTotalRow(const QString& Code, Currency Principal, Currency Interest, Currency Balance);
// The rows of one KeyList line when ReportTable2 holds any; the loan table is opened here.
void WriteKeyRows(TDataForm& Form, const QString& KeyLine);

}  // namespace report10

// The whole report into FileName in ReportFileType, without dialogs or progress (ReportTable2
// open on index 1). False, with the work file discarded, when writing failed.
bool WriteReport10WorkFile(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& FileName,
                           const QString& Title);

// The file of the report at its defaults (the layout's title) into
// OutPath, its format by the extension (nkbench --report); false with Error set when it was not
// written. Needs the report's data module with ReportTable2 open.
bool WriteReport10File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
