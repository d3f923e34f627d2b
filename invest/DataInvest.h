#pragma once
// Shared pieces of the investment computations: the valuation of a quantity of one brand at an
// evaluation date in three currencies, and the rounding rules both the work tables and the lists
// use.
//
// Work-table key (InvestATable orders by characters 1-37, InvestBTable by 7-37):
//   1-6    index of the posting row in AccountList, six digits
//   7      position kind ("1".."4" brand kind, "5"/"7" short, "6"/"8" long positions)
//   8-11   index of the brand in BrandList, four digits
//   12-21  trade date "yyyy/mm/dd"
//   22-25  order of the trade's journal line within its date ("0000" for starting holdings)
//   26-37  trade number (journal main number + "0000", or investment account + counter)
// List row key (field 1 of a list row): state, level, then characters 1-11 of a work-table key.
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/WideSum.h"
#include "store/TypeDef.h"

class TDataForm;

namespace nk::invest {

// RoundValue at Dec decimals (the data set's rounding mode) as an amount.
Currency RV(int Dec, long double X);
// The same as a wide value, for a term of a sum that may lie past the range while the sum does
// not (the book value of a position closed with its fees).
nk::WideSum WideRV(int Dec, long double X);
// RoundHalfUp at 6 decimals: every quantity after each change.
double R6(long double X);
// A / B, 0 when B is 0 (a missing rate or an empty holding never divides by zero).
long double SafeDiv(long double A, long double B);

// The six trade types that open or close a margin or financial-product position.
bool IsPositionType(TTRType T);
// The four that open one.
bool IsOpeningType(TTRType T);
// Types whose quantity counts negative in a holding's quantity sum.
bool IsNegativeCountType(TTRType T);
// Realised trades: sales, income and closings.
bool IsRealisedType(TTRType T);

// Currency rates (TDataForm::GetMRate) by currency and date text "yyyy/mm/dd", each looked up
// once: for one computation over many records, while the stored rates do not change.
class RateMemo {
 public:
  explicit RateMemo(TDataForm& Form) : form_(Form) {}
  long double Get(const QString& MType, std::string_view Date);

 private:
  struct Series {
    QString mtype;                                         // the currency
    std::unordered_map<uint32_t, long double> byNumber;    // date yyyymmdd -> rate
    std::unordered_map<std::string, long double> byText;   // any other date text -> rate
  };
  TDataForm& form_;
  std::vector<Series> series_;
  size_t last_ = 0;  // the series of the last look-up
};

// Rebuilds Form's InvestATable and InvestBTable from the trades dated up to InvestDate (of
// position BrandKey only when given), as TDataForm::InvestTableMake does but without settling
// brand moves first (TradeMoveDecCheck): it reads the trade table as stored and writes only the
// two work tables. The report library builds its tables with it.
void InvestTableBuild(TDataForm& Form, TDateTime InvestDate, const QString& BrandKey, bool IsProgBar);

// Largest indexes the work-table key can hold.
inline constexpr int kMaxPostingIndex = 999999;
inline constexpr int kMaxBrandIndex = 9999;

}  // namespace nk::invest

// Values Count units of the brand of row key Key (state, level, posting-row index, position
// kind, brand index) at SDate ("yyyy/mm/dd"). A negative Price becomes the stored price at SDate
// (in the base currency when AsBase and the brand is foreign). MV is in the value currency
// (ValueDec decimals), MVAcc in the account's (AccDec), MVBase in the base currency; Cost, in the
// value currency, is converted into CostAcc and CostBase.
void InvestValueCalc(const QString& Key, const QString& SDate, bool AsBase, int& ValueDec, int& AccDec, double Count,
                     double& Price, Currency& MV, Currency& MVAcc, Currency& MVBase, Currency Cost, Currency& CostAcc,
                     Currency& CostBase);
