#pragma once
// The cash-flow report as a file (SYLK, text, CSV or HTML by ReportFileType): the heading, then
// the lines in order, a collapsed group's lines left out. The plain report has one title block
// before its lines, the detailed one a title block per side (at its level-1 header). The
// window's file output runs these inside its frame; WriteReport05File writes the whole report
// without a window.
#include <QString>
#include <QStringList>

#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo::report05 {

// The Unicode pre-scan: the title (resetting the flag), the group caption, then every caption
// the file will hold; true at the first that CP932 cannot hold.
bool ScanUnicodeTexts(const QStringList& Lines, bool Detailed, const QString& Title, const QString& GroupCaption);
void WriteHeadingRows(const ReportCall& Request, const QString& Title, const QString& GroupCaption);
// A side's title block (the side caption of Key; an empty key an empty block).
void WriteGroupRows(const QString& Key);
void WriteDetailRow(const QString& Key, const QString& Caption, Currency Value);
void WriteSummaryRow(const QString& Key, const QString& Caption, Currency Value);
void WriteTotalRow(const QString& Caption, Currency Value);
// The rows of line I of Lines (whether it is shown is the caller's walk).
void WriteLineRows(const QStringList& Lines, int I, bool Detailed);
// The whole report into FileName (heading, block, lines); false when writing failed.
bool WriteReport05WorkFile(const ReportCall& Request, const QStringList& Lines, bool Detailed, const QString& FileName,
                           const QString& Title, const QString& GroupCaption);

}  // namespace nk::repo::report05

namespace nk::repo {
// The file of the report at its defaults (the request's kind, the layout's title, the request's
// group) into OutPath, its format by the extension (nkbench --report).
bool WriteReport05File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);
}  // namespace nk::repo
