#pragma once
// The category detail report as a file (SYLK, text, CSV or HTML by ReportFileType): a heading,
// then per category with rows its name and column titles, its journal rows and its total. The
// window's file output runs these inside its frame (save dialog, progress, copy to the chosen
// name); WriteReport04File writes the whole report into one file without a window.
#include <QString>

#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"
#include "store/TypeDef.h"

namespace nk::repo {

class TDataForm;

namespace report04 {

// The Unicode pre-scan: the title (resetting the flag), the group caption, then every text of
// every category with rows in the order they will be written; true at the first that CP932
// cannot hold. ReportTable2 open on index 1.
bool ScanUnicodeTexts(const ReportWork& Work, TDataForm& Form, const QString& Title, const QString& GroupCaption);
void WriteHeadingRows(const ReportCall& Request, const QString& Title, const QString& GroupCaption);
void WriteKeyHeadRows(const QString& Code);
void WriteLineRow(const QString& Code, const QString& ActNo, const TActData& ActData, Currency Amount,
                  const QString& PName);
void WriteTotalRow(const QString& Code, Currency Total);
// The rows of one KeyList line (its heading, rows and total) when ReportTable2 holds any;
// ReportTable2 open on index 1, the journal tables are opened here.
void WriteKeyRows(TDataForm& Form, const QString& KeyLine);

}  // namespace report04

// The whole report into FileName in ReportFileType, without dialogs or progress (ReportTable2
// open on index 1). False, with the work file discarded, when writing failed.
bool WriteReport04WorkFile(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& FileName,
                           const QString& Title, const QString& GroupCaption);

// The file of the report at its defaults (the layout's title, the request's group) into
// OutPath, its format by the extension (nkbench --report); false with Error set when it was not
// written. Needs the report's data module with ReportTable2 open.
bool WriteReport04File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
