#pragma once
// Comma-separated cells that a spreadsheet would run. A spreadsheet opening a CSV file takes a
// cell that begins with "=", "+", "-", "@", a TAB or a CR for a formula: a memo "=1+2" would show
// 3, and a memo taken in from a statement could hold any formula. Such a text is written with a
// leading apostrophe, the usual mark of a text cell, and the program's text import takes the
// mark off again.
//
// A number as the program writes amounts ("-1200", "-1,234", "+3.5", "-12.5%") is no formula:
// it stays as it is, so amount cells remain numbers; so does a run of dashes ("--- ", the reports'
// mark of no figure), which a spreadsheet shows as text. A text that itself begins with apostrophes
// in front of such a text gets one more, so the import's one mark off gives back exactly the
// text written: MarkedCsvCell and UnmarkedCsvCell are inverse.
#include <QString>
#include <QStringView>

namespace nk {

// True when a spreadsheet would take Text, written as a CSV cell, for a formula, or when Text is
// apostrophes in front of such a text.
bool CsvCellNeedsMark(QStringView Text);
// The text of a CSV cell as written: Text, with an apostrophe in front when it needs the mark.
QString MarkedCsvCell(const QString& Text);
// The text a CSV cell read back stands for: one leading apostrophe off when the rest needs the
// mark (MarkedCsvCell put it there), else the cell as it is.
QString UnmarkedCsvCell(const QString& Cell);

}  // namespace nk
