#pragma once
// The entries of the register list reports (actual lines and budget lines) and the texts each
// cell of an entry shows, on the page and in the exported file.
//
// The main program hands the register's lines over in "Temp/RepoData.BTF" (reports/frame/
// RepoDataFile.h): one comma-text line per stored or system line, the 7 cells of the line's
// first grid row, then the 7 of its second (data/RegisterRows.h). As fields 1 to 14:
//   1 key ("SYSLINE1" the opening line, "SYSLINE.." other system lines)   8 ActType;PayDate
//   2 date                                                               9 Brand;trade;BCount
//   3 CatNo (a system line's own text)                                   10 NotNo;memo
//   4 AccNo                                                              11 GrpNo;group
//   5 AValue;CValue                                                      12 (not read)
//   6 IValue;BValue                                                      13 "6"/"7": direction
//   7 x;y: the balance column, shown when x is not zero, y the balance      of a zero amount
//                                                                        14 the line's number
// A missing field reads as empty. The report keeps every line in memory as tab text (read once
// when the window opens) and parses only the entries of the page it draws or writes.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "platform/Currency.h"
#include "store/TypeDef.h"

struct TFont;

namespace nk::repo {

// A list page holds at most this many entries.
constexpr int kListMaxLinesPerPage = 100;
// Height of one entry: two grid rows of 16 pixels.
constexpr int kListEntryHeight = 32;

// One entry of the list, parsed.
struct TListEntry {
  QString Key;        // field 1
  TActData Data;      // fields 2 to 6 and 8 to 11, memo and group texts looked up
  QString Balance;    // field 7, "x;y"
  QString Direction;  // field 13
  QString Number;     // field 14
};

// Entries per page of a detail band Height pixels high: at least 1 (a band lower than one
// entry still pages), at most kListMaxLinesPerPage.
int ListLinePerPage(int BandHeight);
// Pages for DataCount lines; an empty list has one page.
int ListPageCount(int DataCount, int LinePerPage);
// The tab text of each comma-text line of the rows file.
QStringList ListRowsOfLines(const QStringList& Lines);

// Entry of one tab-text row, memo and group texts from the report's data module (none without
// one).
TListEntry ParseListEntry(const QString& Row);
// Entries Rows[First .. First + Count - 1] (as far as there are rows), the data module's memo
// table opened once for all of them.
std::vector<TListEntry> ParseListEntries(const QStringList& Rows, int First, int Count);

// "SYSLINE1"; any system line ("SYSLINE..").
bool IsOpeningEntry(const TListEntry& E);
bool IsSystemEntry(const TListEntry& E);

// The "No." text: empty for the opening line, "--" for another system line, else field 14.
QString ListNumberText(const TListEntry& E);
// The amount by which the category text is chosen: AValue, or for a zero amount +1 / -1 by
// field 13 "6" / "7" (else 0).
Currency ListCategoryAmount(const TListEntry& E);
// The category column: a system line's own text, else the entry's category text.
QString ListCategoryText(const TListEntry& E);
// The memo line of an entry: a loan or trade line's text, else the memo.
QString ListMemoText(const TListEntry& E);
// Data source name ("Web", "Palm", "Edy" or empty).
QString ListSourceName(const TListEntry& E);
// Second character of ActType: the check mark "0" .. "5".
QChar ListCheckMark(const TListEntry& E);

// In (Kind 0) or out (Kind 1) amount of an entry of the register of Code (characters 3 to 10
// of the register's object code). MType receives the amount's currency, Font (may be null) its
// colour. The opening line shows no amount.
void GetInOutText(int Kind, const QString& Code, const TListEntry& E, QString& MType, TFont* Font, QString& Text);

// The balance column of the register whose object code is ObjRecCode, in the decimals of
// DecimalsCode's account: "--- " when x is zero; a brand-holding register's quantity with up to
// 6 decimals; else the amount, negated for liability, expense and the like registers.
QString ListBalanceText(const QString& ObjRecCode, const QString& DecimalsCode, const TListEntry& E);
// The second line of the opening line: the opening balance and profit it includes, in the
// decimals of DecimalsCode's account; empty when there is nothing to tell.
QString ListOpeningText(const QString& DecimalsCode, const TListEntry& E);

// Budget lines: the income (Column 0) or expense (1) amount, and the running total, negated for
// an expense register.
QString BudgetValueText(int Column, const TListEntry& E);
QString BudgetTotalText(const QString& ObjRecCode, const TListEntry& E);
// The category column of a budget line (a system line's own text too, never coloured).
QString BudgetCategoryText(const TListEntry& E);

}  // namespace nk::repo
