#pragma once
// Today's status as the report shows it: the 66 lines the main program writes into
// "Temp/RepoData.BTF" (one value per line, in this order) turned into the page's texts and
// colours, and the pie's sectors. Window-free, so the page, the printed page, the file writers
// and the tests share one reading.
//
//   line     value                                        read as
//   1        status date                                  date "yyyy/mm/dd"
//   2        comparison base 0..4                         integer
//   3        period kind 0..4 (0..2 month, 3..4 year)     integer
//   4        (not used)
//   5, 6     period start, end                            dates
//   7..15    nine balances (cash, deposit, securities,    texts
//            other assets, asset total, card, loan,
//            other liabilities, liability total)
//   16       change of net worth                          number
//   17..22   income, previous, expense, previous,         texts
//            balance, previous
//   23..28   cash-flow deposits, previous, withdrawals,   texts
//            previous, total, previous
//   29..48   five budget-over rows: code, budget,         texts
//            actual, rate
//   49..66   six expense rows: swatch colour (decimal     integer, texts
//            TColor), code, amount
//
// Amounts that do not parse count as 0 (ParseFloat skips the "," of the grouping); a text in
// brackets is coloured by the number inside. A figure past the range comes as its whole digits
// (the net worth and the pie are worked from it) and is shown, on the page and in the files, as
// the marks.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "platform/Currency.h"
#include "platform/Gdi.h"

namespace nk::repo {

constexpr int kStatusLineCount = 66;

struct StatusBudgetRow {
  QString Code;    // category code; a zero text leaves the row empty
  QString Budget;  // texts as written
  QString Actual;
  QString Rate;
  bool Set() const;
};

struct StatusExpenseRow {
  TColor Color = clWhite;  // the swatch
  QString Code;            // category code (row 6: the rest, "その他")
  QString Amount;          // text as shown (the marks for a figure past the range)
  nk::WideSum Value;       // the amount as a number, whole
  QString Share;           // "12.50", empty without an amount or a total
  bool Set() const;
};

struct StatusPage {
  QString InfoDate;    // "yyyy/mm/dd", empty when the date does not parse
  QString AccMode;     // "前月末日と比べて" ...
  QString TermDate;    // "月間（2024年5月1日～2024年5月31日）"
  QString LastTerm;    // "(前 月)" ... (also the cash-flow box's caption)
  std::array<QString, 9> Carry;  // balances 11, 12, 13, 19, 10, 21, 22, 29, 20
  QString NetWorth;    // asset total - liability total
  Currency Balance;    // change of net worth
  QString Change;      // "118,500 ↑UP", "増減なし", "5,000 ↓DOWN"; the marks past the range
  bool ChangePast = false;  // the change is past what an amount holds (Balance 0, Change the marks)
  TColor ChangeColor = clBlack;
  std::array<QString, 6> Payment;  // income, previous, expense, previous, balance, previous
  std::array<QString, 6> Cash;     // deposits, previous, withdrawals, previous, total, previous
  std::array<StatusBudgetRow, 5> Budget;
  std::array<StatusExpenseRow, 6> Expense;
  nk::WideSum TotalGValue;  // sum of the six expense amounts, whole
};

// The page of the lines; none when fewer than 66 lines were handed over.
std::optional<StatusPage> ReadStatusPage(const QStringList& Lines);

// The net worth and the change as the page writes them ("n" format, the base currency's
// decimals, "0" for zero); Change without its sign.
QString StatusAmountText(Currency Value);

// Colour of an amount: the window text's, or MinusColor for a negative one while that is red.
TColor AmountColor(const nk::WideSum& Value);
// The same for an amount's text, one leading "(" dropped.
TColor AmountTextColor(const QString& Text);

// One sector boundary of the pie, relative to its centre with y upwards; Drawn: row k's sector
// (from boundary k-1 clockwise to boundary k) is drawn.
struct StatusPiePoint {
  TPoint P;
  bool Drawn = false;
};
// Radii of the pie's ellipse (screen pixels).
constexpr int kStatusPieRX = 102;
constexpr int kStatusPieRY = 96;
// Boundaries P0..Pn of the leading non-zero rows (P0 the top). A row of 0.1 % or less is not
// drawn but advances the angle; a row that is not positive keeps the previous boundary, so the
// next sector starts where the last one ended; the last positive row closes one pixel left of
// twelve o'clock. With a zero total nothing is drawn.
std::vector<StatusPiePoint> StatusPiePoints(const std::array<nk::WideSum, 6>& Values);

}  // namespace nk::repo
