#pragma once
// The category tree of the category totals report (and of the reports built on it): which lines
// of KeyList are rows, how they fall onto pages, the rows of one page, and the sign and colour
// rules of category amounts on the screen and in files.
//
// A line is "code TAB name TAB members TAB presence TAB amounts...". Its code: character 1 the kind
// ('-' an open category with sub-categories, '+' the same closed, '.' a leaf, 'T' the total that
// closes a branch), character 2 the level ('1' the group lines of income, expense and calculated
// categories), characters 3 to 10 the category code, whose first character (the line's group) is
// '6' income, '7' expense, '9' calculated, and whose third (character 5 of the line code) is '7'
// for a calculated category of the expense kind. The presence field holds one "0"/"1" per kind of
// amount the report shows (the category totals one, the period comparison two, the budget against
// actual three); a line whose presence field is all "0" (Absent) has no amount to show.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

#include "platform/Color.h"
#include "platform/Currency.h"

namespace nk::repo {

constexpr int kCatRowHeight = 20;  // one row of the category reports, on the screen and on paper

// A group line ('+' or '-' at level '1'): shown as the page's type caption, never as a row.
bool IsCatGroupLine(const QString& Line);
// The total of the calculated categories ('T' at level '1' of group '9'): never a row.
bool IsCatGrandTotal(const QString& Line);
// Whether line Index is a row of the screen and paper (AmountsOnly: lines without entries hidden).
bool CatLineShown(const QStringList& List, int Index, bool AmountsOnly, QStringView Absent = u"0");
// The next line to judge after the shown line Index (a closed branch skips what it holds).
int CatNextLine(const QStringList& List, int Index);

// Pages of DetailHeight pixels: one entry per page, the index of its first row's line. Every
// group begins a page.
QStringList BuildCatPageList(const QStringList& List, bool AmountsOnly, int DetailHeight, QStringView Absent = u"0");
// The lines a file writes, in order: the rows, and the group lines and the calculated
// categories' total besides.
std::vector<int> CatFileLines(const QStringList& List, bool AmountsOnly, QStringView Absent = u"0");

// One row of a page.
struct TCatRow {
  QString Code;      // field 1
  QString CName;     // field 2
  QString KeyNoStr;  // field 3: the members handed to the drill-down
  QString Presence;  // field 4
  bool ActExist = false;  // first presence character "1": the category has entries (in the first period)
  // Exact as the lines carry them: a figure is narrowed where it is shown.
  nk::WideSum Value;   // field 5
  nk::WideSum Value6;  // field 6 (budget / second period)
  nk::WideSum Value7;  // field 7 (budget on the category's own code)
  int Index = -1;    // the line's index in the list
};
// The rows of the page beginning at line First.
std::vector<TCatRow> MakeCatPageRows(const QStringList& List, int First, bool AmountsOnly, int DetailHeight,
                                     QStringView Absent = u"0");

// Page caption of a line's group: "収　入", "支　出", "計算カテゴリー", else empty.
QString CatGroupCaption(const QString& Code);

// Whether a line's amount follows the expense rule (group '7', or group '9' with character 5 '7').
bool CatExpenseLine(const QString& Code);
// The same on the screen, by the page's group: expense pages, and calculated categories of the
// expense kind on the calculated page.
bool CatExpenseOnPage(QChar PageKeyType, const QString& Code);
// How the screen and paper show an amount of a line on a page of group PageKeyType: the text
// without sign ("0" for zero), with "-" in red for an income shortfall, "+" in blue for an
// expense surplus (a refund), black without sign otherwise.
struct TCatAmount {
  QString Text;
  TColor Color = clBlack;
};
TCatAmount CatAmountText(QChar PageKeyType, const QString& Code, nk::WideSum Value, int Decimals);
// A line amount as the lines carry it (decimal text), exactly.
nk::WideSum CatFieldValue(const QString& Line, int Field);

// File amounts: a cell ("M28", or "M30" for an expense surplus, which keeps its sign; other
// expense amounts negated) and a text field (expense amounts always negated).
void ExportAmountCell(const QString& Code, nk::WideSum Amount, QString& Style, QString& Text);
QString ExportAmountText(const QString& Code, nk::WideSum Amount);
// A line's name indented by (level - 2) ideographic spaces.
QString IndentedCatName(const QString& Code, const QString& Name);

}  // namespace nk::repo
