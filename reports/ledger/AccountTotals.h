#pragma once
// The lines of the account totals report: which lines of KeyList are rows, how they fall onto
// pages (an account and its own-currency 'M' line always together, every class on a new page, the
// net-asset block after the last class), the rows of one page, and the texts of the type column.
//
// A line is "code TAB caption TAB members TAB currency TAB five flags TAB opening TAB increase TAB
// decrease TAB valuation TAB closing". Its code: character 1 the kind ('-' open, '+' closed, '.'
// a leaf, 'M' the own-currency line of the account above, 'T' a class total, 'N' a blank line),
// character 2 the level ('0' net-asset lines, '1' class lines), characters 3 to 10 the account
// code, whose first character (the line's class) is '1' assets, '2' liabilities, '4' calculated
// accounts, '9' the net-asset and blank lines.
#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "platform/Currency.h"

namespace nk::repo {

constexpr int kAccRowHeight = 20;

// A class line ('+' or '-' at level '1'): the page's caption, never a row on screen.
bool IsAccClassLine(const QString& Line);
// The total of the calculated accounts ("T1" of class '4'): never a row on screen.
bool IsAccGrandTotal(const QString& Line);
// Whether line Index is a row (AmountsOnly: lines whose five flags are all "0" hidden).
bool AccLineShown(const QStringList& List, int Index, bool AmountsOnly);
// The next line to judge after the shown line Index (a closed branch skips what it holds).
int AccNextLine(const QStringList& List, int Index);

// Pages of DetailHeight pixels: one entry per page, the index of its first row's line.
QStringList BuildAccPageList(const QStringList& List, bool AmountsOnly, int DetailHeight);

// One row of a page.
struct TAccRow {
  QString Code;      // field 1
  QString AName;     // field 2
  QString MType;     // field 4: the currency of the amounts
  QString KeyNoStr;  // field 3
  std::array<bool, 5> ActExist{};   // field 5, one flag per amount
  std::array<Currency, 5> Value{};  // fields 6 to 10
  int Index = -1;    // the line's index in the list
};
std::vector<TAccRow> MakeAccPageRows(const QStringList& List, int First, bool AmountsOnly, int DetailHeight);

// "資　産", "負　債", "計算アカウント" by a line's class, else empty.
QString AccGroupCaption(const QString& Code);
// The type column's text of a line (Regrouped: accounts listed by type, ORDER1 = 1).
QString AccTypeText(const QString& Code, bool Regrouped);
// Whether an 'M' line shows its valuation amount.
bool ShowOwnValuation(const QString& Code, Currency Valuation);

// The amount of grid column Col of a row (ValuationShown: REPORT01, else REPORT01B where column 5
// is the closing balance), its presence flag, and the drill-down column kind (0 increase,
// 1 decrease, 2 valuation, 3 closing balance; -1 for a column that cannot be opened).
int AccAmountSlot(int Col, bool ValuationShown);
int AccDrillColumnKind(int Col, bool ValuationShown);

}  // namespace nk::repo
