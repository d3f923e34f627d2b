#pragma once
// The budget-data list report as a file (SYLK, tab text, CSV or HTML by ReportFileType): the
// date and title, the register's type and column titles, then per budget line its number,
// date, category, income, expense and running total, and a row with its memo.
#include <QString>
#include <QStringList>

namespace nk::repo {

struct TListEntry;

// The texts above the lines.
struct TList42Heading {
  QString Title;       // the report title
  QString Date;        // "作成日：" and today
  QString Type;        // the register's type title
  QStringList Titles;  // column titles 1 .. 6 (index 0 = title 1)
};

// The cells of one budget line as the file holds them.
struct TList42Cells {
  QString No, JDate, Cat, Inc, Exp, Total, Memo;
};

// The file cells of a line of the budget register ObjRecCode, as the page shows them.
TList42Cells List42FileCells(const QString& ObjRecCode, const TListEntry& E);

void WriteList42Heading(const TList42Heading& H);
void WriteList42Entry(const TList42Cells& C);

}  // namespace nk::repo
