#pragma once
// Rules the review grids of the imports share (the text-file import and the statement import):
// the checks before storing, where appended lines go in the register, moving an amount to the
// side of its category, and giving one choice to every row with the same outside text.
//
// A review grid holds one row per outside line (row 0 the titles) with a date column, an
// income/deposit column followed by the expense/withdrawal column, a category column and, for
// actual lines, an account column; a row is left out when its CheckList entry is 1.
#include <QString>

#include <functional>
#include <vector>

#include "platform/Currency.h"
#include "platform/WideSum.h"

class TFileGrid;

namespace nk {

struct ImportGridColumns {
  int date = 0;          // column of the date
  int dateLength = 10;   // rows whose date has another length are not stored
  int category = 2;      // category code (an account code for a transfer)
  int account = 4;       // account code; -1 for budget lines
};

// The checks before storing, over the included rows with a date: an account everywhere, no
// transfer within one account, the missing-category question, the currency notice and the
// start-date warnings. On a refusal Focus(column, row) puts the cursor on the cell; false.
bool CheckImportGridRows(TFileGrid& Grid, const std::vector<int>& CheckList, const ImportGridColumns& Cols,
                         const std::function<void(int col, int row)>& Focus);

// Where lines appended to the register go: P the row (after its lines, over an empty new line),
// Balance the running balance and LineNo the line number they continue.
void RegisterAppendPoint(TFileGrid& Register, int& P, WideSum& Balance, int& LineNo);

// After Code was chosen for Row: an income category (or a transfer with Value > 0) takes the
// amount into column InCol when that is zero, an expense category (or Value < 0) into InCol + 1.
void MoveAmountToKind(TFileGrid& Grid, int Row, int InCol, const QString& Code, Currency Value);

// Code, chosen for row Row, goes to every other row with the same text in TextCol (and, when
// ByDirection, the same side of the amount) that has no code in CodeCol: Assign(row) is called
// for each. A row holding another code stops the walk and asks Question (Yes: all such rows).
void AssignSameText(TFileGrid& Grid, int Row, int TextCol, int CodeCol, int InCol, bool ByDirection,
                    const QString& Code, const QString& Question, const std::function<void(int row)>& Assign);

// What an import says when the user stopped its storing with Cancel: the lines stored up to then
// stay stored (each went into the journal whole), so it says how many and up to which date.
QString ImportCancelledNote(int Stored, const QString& LastDate);

// What became of an import line handed to the data module.
enum class ImportWrite {
  Stored,   // in the journal (or the budget table)
  Refused,  // its checks refused it; it said why where it has a word for it
  Failed,   // a table error: told to the user; the import stops there as Cancel would stop it
};

// Stores the register line at Row through the data module (TDataForm.BudGridWrite for a budget
// line, else TDataForm.ActGridWrite without the start-date question), the progress window shown.
ImportWrite WriteImportLine(TFileGrid& Register, int Row, bool Budget);

// Counts a written line's outcome for the closing note: true when it was stored. A line that was
// not stored takes back its cut and stripped marks and counts as refused, or sets Failed.
bool CountImportWrite(ImportWrite Written, bool Cut, bool Stripped, int& CutLines, int& StrippedLines, int& Refused,
                      bool& Failed);

}  // namespace nk
