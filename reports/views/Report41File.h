#pragma once
// The actual-data list report as a file (SYLK, tab text, CSV or HTML by ReportFileType): the
// date and title, the register's type and column titles, then two rows per entry (the entry's
// line with its check mark, number, date, category, account, amounts with their currencies and
// balance; then its data source, memo and group, or the opening text of the opening line).
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Color.h"

namespace nk::repo {

struct TListEntry;

// The texts above the entries of a register list (this one and the budget-data list).
struct TListHeading {
  QString Title;      // the report title
  QString Date;       // "作成日：" and today
  QString Type;       // the register's type title
  QStringList Titles; // the column titles from title 1 on (index 0 = title 1)
};

// The cells of one entry as the file holds them.
struct TList41Cells {
  QChar Mark;          // check mark "0" .. "5"
  QString No, JDate, Cat, Acc, Src, Memo, Grp;
  QString InCur, In, OutCur, Out, Bal;
  TColor InColor = clBlack;   // colour the value-text routine chose for the in amount
  TColor OutColor = clBlack;  // ... for the out amount
  bool System = false;        // a system line ("SYSLINE..")
  bool Opening = false;       // the opening line ("SYSLINE1")
};

// The file cells of an entry of the register ObjRecCode: as the page shows it, with the
// balance and opening texts in the decimals of the entry's own account.
TList41Cells List41FileCells(const QString& ObjRecCode, const TListEntry& E);
// Whether some text of the entry that the file writes needs Unicode (CheckUnicodeText).
bool List41EntryNeedsUnicode(const QString& ObjRecCode, const TListEntry& E);

// The rows above a register list's column titles in the current file type: the title, date
// and register lines (text, CSV), or the date at the right, the title and the register over
// Widths (HTML spans them all; SYLK puts the title in SylkTitleCol). The column-title row is
// begun and left to the caller.
void WriteListTitleRows(const QString& Title, const QString& Date, const QString& Type, const QList<int>& Widths,
                        int SylkTitleCol);
// Column titles 1 .. 8.
void WriteList41Heading(const TListHeading& H);
void WriteList41Entry(const TList41Cells& C);

}  // namespace nk::repo
