#pragma once
// The starting holdings of an investment account (kind 13): the rules of the wizard's holdings
// grid as pure functions of its cells, the holdings checks, and what storing writes: the
// account's HoldingsInfo line in [ACCINFO], its starting trades, the brand prices of the
// acquisition dates and the sub rows (deposit "預り金", one row per brand and position, the
// unsettled cash "未決済金") under the account in the account list.
//
// A grid row is 8 cells: 0 position number, 1 brand key, 2 acquisition date, 3 trade code
// ("00", "01", "02"; empty for funds and bonds), 4 quantity, 5 unit price, 6 amount in the
// account's currency, 7 fees. Positions closed by later trades ("settled") are listed in
// BackBIndexStr as 4-digit numbers joined by ";" and stay locked.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "controls/EditEs.h"
#include "platform/Currency.h"
#include "store/TypeDef.h"

class QWidget;

namespace nk {

enum HoldingsCol { kHoldNo, kHoldBrand, kHoldDate, kHoldTrade, kHoldQty, kHoldPrice, kHoldAmount, kHoldFees };
constexpr int kHoldingsCols = 8;

struct HoldingsColumn {
  const char* title;  // grid title
  int width;          // in half-width characters of the grid font
  TEditType type;     // editor type
};
const std::array<HoldingsColumn, kHoldingsCols>& HoldingsColumns();
// The Enter table; the step from the price column goes to the amount while the brand's currency
// equals the account's (amountEditable), else to the fees.
std::vector<int> HoldingsNextCols(bool amountEditable);

// The brand kind (first key character: '1' stock, '2' fund, '3' bond, '4' other).
QChar BrandKindOf(const QString& brand);
// Only stocks and "other" brands have a trade column (positions on margin).
bool BrandHasTrade(const QString& brand);
// The names of a starting trade type for a brand kind: the pick list's long name or the cell's
// short one ("買い", "信売"/"金売", "信買"/"金買").
QString StartTradeName(TTRType type, QChar brandKind, bool longName);
// The brand's currency (the base currency when the brand names none).
QString BrandMTypeOf(const QString& brand);
QString BrandNameOf(const QString& brand);
// A brand cell that names no brand (empty or all zeros).
bool NoBrand(const QString& brand);

// What LoadHoldings puts into the grid of an account: the rows (position number .. fees), the
// settled positions, the help lines that list their closing trades and the note above the grid.
struct HoldingsLoad {
  std::vector<QStringList> rows;  // 8 cells each; empty cells for a dropped holding
  QString backIndexStr;           // settled positions, 4 digits each, joined by ";"
  QStringList helpLines;          // the settled positions and their closing trades
  QString note;                   // "（精算済みの…は変更できません）" or empty
};
HoldingsLoad LoadHoldingsRows(const QString& sAccNo, const QString& info);
// The row's position number is one of the settled positions.
bool IsSettledRow(const QStringList& row, const QString& backIndexStr);
// The editor type of a cell (etNone: not editable).
TEditType HoldingsEditType(int col, const QStringList& row, const QString& accMType, const QString& backIndexStr);
// The amount column is editable: a brand is set and its currency is the account's.
bool HoldingsAmountEditable(const QStringList& row, const QString& accMType);

// CheckGridCell after column col of row changed (cells are changed in place): a negative
// quantity or amount turns positive; the amount follows quantity x price / price unit while
// the currencies agree, and is converted at the start date while the other currency's amount
// cell is empty and both currencies have a rate there.
void HoldingsCellChanged(int col, QStringList& row, const QString& accMType, const QString& startDate);
// The converted amount of a foreign-currency row; false when a rate is missing at the date.
bool ConvertHoldingAmount(QStringList& row, const QString& accMType, const QString& startDate);

// The row's quantity x price / price unit, its amount and its fees each lie within what an
// amount holds.
bool HoldingsRowFits(const QStringList& row);

// The account window's words for an acquisition date it does not take (as for its start date:
// "1980年より前の日付は設定できません。" ...); empty for a held day or no date.
QString AcquisitionDateRefusal(const QString& dateText);

// The holdings checks (rows 0-based as the caller passes them; the grid's row is index + 1).
struct HoldingsCheck {
  int number = 0;     // 1 .. 6 (5: an amount beyond the range, 6: the positions' unsettled cash
                      // beyond it); 0 when every row passed
  int row = -1;       // index of the failing row (6: the last position)
  QString message;
  bool question = false;  // check 3: Yes lets the row pass
};
// Runs checks 1 .. 5 from row `from` on, then check 6 over every row; questions the user already
// answered Yes to are skipped by calling again with from = row + 1.
HoldingsCheck CheckHoldingsFrom(const std::vector<QStringList>& rows, const QString& accMType, int from);
// The currencies of the grid's brands that are not the base currency, each once.
QStringList HoldingsCurrencies(const std::vector<QStringList>& rows);

// The HoldingsInfo line (TAB fields) of the rows that have a brand and a quantity; a row without
// a position number gets the next number above the highest one.
QString HoldingsInfoLine(const std::vector<QStringList>& rows);
// Storing: the [ACCINFO] line, the starting trades, the brand prices and the sub rows under the
// account row at accIndex. False when the line could not be written (nothing else is done).
bool WriteInvestInfo(const QString& sAccNo, const std::vector<QStringList>& rows, const QString& accMType);
// Deleting: the closing trades of the settled positions, the [ACCINFO] line, the sub rows (from
// index on, deeper than level) and the starting trades.
void DeleteInvestExtras(const QString& sAccNo, const QString& backIndexStr, int index, QChar level);

}  // namespace nk
