#pragma once
// What the money viewer hands the report library for its report: the [REPORT] keys of
// "Temp/Report.BTF" and the amounts of "Temp/RepoData.BTF".
//
// Keys of [REPORT] (besides REPORTNAME, REPORTDATE1/2 and Bounds, read by the library's entry):
//   DispUnit   the viewer's period unit (TDispUnit: 1 month view, days .. 6 all-years view)
//   ColSize    number of periods in the rows file
//   ColSizeS   number of total columns
//   TotalMode  ";"-joined words naming the total columns ("実績額", "月計", "予算額", "予算差",
//              "予算％"); any other word adds nothing
//
// Rows file, comma text per line (A rows in the account list, C rows in the category list, the
// lists' "make a new one" rows included):
//   line          items          meaning
//   0             ColSize + 1    the period boundaries: period k runs from date k up to date k + 1
//   1             A              each account's opening balance (its balance on its start date)
//   2 .. 1 + A    ColSize + 4    per account row: [0] the balance carried into the first period,
//                                [1 .. ColSize] the periods, [ColSize + 1] the view's total,
//                                [ColSize + 2] the month's total (week view), [ColSize + 3] unused
//   2 + A ..      ColSize + 4    per category row: [0] unused, [1 .. ColSize] the periods,
//                                [ColSize + 1], [ColSize + 2] the totals as for accounts, then the
//                                budget
// Amounts are written as nk::CurrencyText and read back exactly; an empty item is 0. A file with
// fewer lines or items than the lists and ColSize need is refused as a whole: zeros would pass
// for real amounts.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

namespace nk {
class MemIniFile;
}

namespace nk::repo {

// Kinds of the total columns.
enum TTotalType : uint8_t { ttActTotal, ttMonthTotal, ttBudTotal, ttBalance, ttBudRatio, ttActRatio };
// A set of TTotalType, bit (1 << kind).
using TTotalSet = uint8_t;

constexpr int kViewMaxColSize = 4000;   // more periods than any view has: the request is damaged
constexpr int kViewMaxColSizeS = 64;

struct TViewRequest {
  int DispUnit = 1;
  int ColSize = 0;
  int ColSizeS = 0;
  QString TotalMode = QStringLiteral("実績額;月計;予算額;予算差;予算％");
};

// The keys of [REPORT] of a loaded request file.
TViewRequest ReadViewRequest(const nk::MemIniFile& Request);
// The request's counts are usable (DispUnit 1..6, ColSize and ColSizeS within their limits).
bool ViewRequestValid(const TViewRequest& Request);

// The kinds named in TotalMode, with the share always.
TTotalSet ViewTotalSetOf(const QString& TotalMode);
// Kind of total column N (0-based): the named kinds in kind order (the month total only in the
// week view, DispUnit 2), then shares.
TTotalType TotalColumnKind(TTotalSet Set, int DispUnit, int N);

// The amounts of the rows file.
struct TViewAmounts {
  int ColSize = 0;
  std::vector<TDateTime> DateL;     // ColSize + 1 boundaries
  std::vector<Currency> AccCarry;   // per account row
  std::vector<Currency> AccValue;   // account rows x (ColSize + 4), row-major
  std::vector<Currency> CatValue;   // category rows x (ColSize + 3), row-major
  std::vector<Currency> BudValue;   // per category row

  // Item Index of an account or category row; 0 outside the arrays.
  Currency Acc(int Row, int Index) const;
  Currency Cat(int Row, int Index) const;
  Currency Bud(int Row) const;
  TDateTime Date(int Index) const;
};

// An amount item: CurrencyText's form exactly, else as nk::OutsideAmountText reads it (the true
// figure to the ends of the range; an empty item is 0).
Currency ReadAmountItem(const QString& Item);

// Reads the rows file's lines for AccountRows and CategoryRows list rows and ColSize periods.
// False with Error (a message for the user) when a line or an item is missing; Out is then
// untouched.
bool ReadViewAmounts(const QList<QStringList>& Lines, int AccountRows, int CategoryRows, int ColSize,
                     TViewAmounts& Out, QString& Error);

}  // namespace nk::repo
