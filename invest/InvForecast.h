#pragma once
// The forecast of the investment analysis: the user plays through a sale by typing a sell
// quantity, a sell price and a fee into the list (columns 12, 13 and 15). One editor lies over
// the current editable cell; each accepted entry goes into the view's list row (fields 13, 14
// and 16, "." as decimal point like the rest of the list) and the forecast profits are
// recomputed. Entries are never stored in the data set.
//
// The rules are pure functions here; the frame's editor (invest/InvForecast.cpp) applies them.
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/DateTime.h"
#include "platform/Color.h"
#include "store/TypeDef.h"

class TStringListEs;

namespace nk::inv {

// Column of the forecast's editable cells and the list field each one edits.
inline constexpr int kSellCountCol = 12;  // field 13, limited by field 12
inline constexpr int kSellPriceCol = 13;  // field 14
inline constexpr int kSellFeeCol = 15;    // field 16
// Background of the editable cells and of the editor.
inline constexpr TColor kForecastEditColor = RGBColor(255, 224, 255);
// 13, 14 or 16 for the three editable columns, 0 for any other.
int ForecastField(int ACol);

// True only in the forecast, below the title row, in columns 12, 13 and 15, on a holding row of
// a spot holding (position kind "1".."4") or on a trade row that opened a margin or
// financial-product position (ttPossSell, ttPossBuy, ttCreSell, ttCreBuy).
bool IsEditCell(TInvType Type, int ACol, int ARow, const QString& Row);

// Fewest and most decimals the editor of column ACol shows for the row.
struct ForecastDecimals {
  int Decimal = 0;
  int LargeDecimal = 0;
};
ForecastDecimals ForecastEditDecimals(int ACol, const QString& Row, TInvKind Kind, bool AsBase);

// The cell's stored value as the editor shows it: quantity 0..6 decimals, price Decimal..6,
// fee Decimal; zero is an empty text.
QString ForecastEditText(int ACol, const QString& Row, int Decimal);

// Why an entry of Value in column ACol is refused (empty: accepted). Limit is field 12 of the row.
QString ForecastEntryError(int ACol, long double Value, const QString& Row);

// The figure of the editor's text as it shows once left (Shown, thousands grouped), read whole,
// into Value. False when the row could not keep it: beyond what an amount holds, longer than a
// figure's reading takes, or with more digits than the stored text keeps (stored, it would read
// back as another figure). Format gives the editor's decimals.
bool ForecastFigure(const QString& Shown, uint8_t Decimal, uint8_t LargeDecimal, long double& Value);

// Why the entry of Value in column ACol of the row is refused (empty: accepted), the figure
// read and its sign and limit checked: a sale amount (sell quantity x sell price / the brand's
// unit) beyond what an amount holds.
QString ForecastSaleError(int ACol, long double Value, const QString& Row);

// The next (forward) or previous editable cell from (Col, Row), wrapping around the rows of
// 1..RowCount-1. Forward: 12 -> 13 -> 15 -> 12 of the next row with an editable column 12;
// backward: 15 -> 13 -> 12 -> 15 of the previous row with an editable column 15. False when no
// such cell exists.
bool NextForecastCell(bool Forward, int Col, int Row, int RowCount, const std::function<bool(int, int)>& Editable,
                      int& NewCol, int& NewRow);

// Brings the user's entries (fields 13, 14, 16) of the forecast rows Old into the rebuilt rows of
// List after the base-currency box changed to NowBase: quantities are copied; price and fee are
// converted between the row's currency and the base currency at the currency's rate on Date
// (fee rounded half away from zero at the target currency's decimals; rate 0 clears both).
void CarryForecastEntries(const QStringList& Old, TStringListEs& List, bool NowBase, TInvKind Kind, TDateTime Date);

}  // namespace nk::inv
