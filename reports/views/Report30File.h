#pragma once
// The money-viewer report as one sheet (SYLK, tab text, CSV or HTML by ReportFileType): every
// column and every shown row in one table, into the open work file of the report writer.
//
// Sheet columns: 1 tree mark, 2 name, 3 the accounts' type mark, 4 the accounts' carry (the
// categories' type mark), then the shown periods, then the total columns.
#include <QString>

#include "reports/frame/ReportCall.h"

namespace nk::repo {

class TMoneyViewTable;

// The progress window's total: the rows of both lists the file output visits (not 'N' rows, not
// inside a closed group), whether the settings show them or not.
int Report30FileRowCount(const TMoneyViewTable& Table);
// Feeds CheckUnicodeText the names of the shown rows; true once one needs Unicode.
bool Report30ScanTexts(const TMoneyViewTable& Table);
// The title and the heading lines of the periods.
void WriteReport30Heading(const TMoneyViewTable& Table, const QString& Title, int RokuyoMode);
// The shown rows; one progress step per row visited; false when the user cancelled.
bool WriteReport30Rows(const TMoneyViewTable& Table);

// The report at its defaults (every period, every row) written to OutPath, its format by the
// extension; for the library's file requests without a window.
bool WriteReport30File(const ReportCall& Request, const QString& OutPath, QString& Error);

}  // namespace nk::repo
