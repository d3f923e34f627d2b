#pragma once
// The account detail report as a file (SYLK, tab text, CSV or HTML by ReportFileType): the
// heading rows, then per key line with rows the account heading with its column titles, its
// rows, and its total row (the closing row merged with the totals of the period). The texts are
// the window's cell texts, but dates repeat on every row of a day only where the window's page
// would: within an account, a date is written once per day.
#include <QString>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

class TDataForm;
class Report02RowIndex;
struct TReport02Row;

// The rows of the file, written through the export writer into the open report file.
void WriteHeadingRows(const ReportCall& Request, const QString& Title);
void WriteKeyHeadRows(const ReportCall& Request, const QString& Code, bool PageBreak);
void WriteLineRow(const ReportCall& Request, const TReport02Row& Row, const QString& PreviousDate);
void WriteTotalRow(const ReportCall& Request, const TReport02Row& Row);
// The rows of KeyList line KeyIndex: its heading, rows and total row (nothing for a line
// without rows). ReportTable2 open on index 1.
void WriteReport02Key(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, int KeyIndex, bool PageBreak);
// Whether some text of the file needs Unicode (after CheckUnicodeText of the title).
bool ScanUnicodeTexts(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& Title,
                      bool PageBreak);

// Writes the whole report into the work file "Temp/Report.TMP" under a progress window. False
// when the user cancelled; a write failure raises EInOutError after the work file and the
// progress window were closed. ReportTable2 stays open as the caller had it.
bool WriteReport02WorkFile(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& Title,
                           bool PageBreak);

// The file of the report at all its defaults (a page per account, the layout's title) into
// OutPath, its format by the name's extension; false with Error set when it was not written.
bool WriteReport02File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
