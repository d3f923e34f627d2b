#pragma once
// The budget-data list report as a file (SYLK, tab text, CSV or HTML by ReportFileType): the
// date and title, the register's type and column titles, then per budget line its number,
// date, category, income, expense and running total, and a row with its memo.
#include <QString>
#include <QStringList>

#include "reports/views/Report41File.h"

namespace nk::repo {

struct TListEntry;

// The cells of one budget line as the file holds them.
struct TList42Cells {
  QString No, JDate, Cat, Inc, Exp, Total, Memo;
};

// The file cells of a line of the budget register ObjRecCode, as the page shows them.
TList42Cells List42FileCells(const QString& ObjRecCode, const TListEntry& E);

// Column titles 1 .. 6.
void WriteList42Heading(const TListHeading& H);
void WriteList42Entry(const TList42Cells& C);

}  // namespace nk::repo
