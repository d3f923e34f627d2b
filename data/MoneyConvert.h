#pragma once
// Conversions between currencies, brand values, opening values of account rows, and the code
// and amount that each side of a journal line posts to. Money stays Currency (value x 10000);
// rates, prices and quantities are floating. Every converted amount is rounded by RoundValue,
// so by the data set's DecimalMode, to the target currency's decimals.
#include <QString>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

// Value in the base currency at the rate of MType in force on SDate ("yyyy/mm/dd").
Currency ToBaseValue(const QString& MType, const QString& SDate, Currency Value);
// The same for a value that may lie past the amount range (a balance summed exactly), or whose
// value in the base currency does, valued whole and kept exact: for a reader that narrows it once,
// where it shows it.
nk::WideSum ToBaseValueWide(const QString& MType, const QString& SDate, nk::WideSum Value);
// Value from one currency into another at SDate; 0 when the target's rate is 0. Rounded to the
// target's decimals even when the two currencies are the same.
Currency ConvertMTypeValue(const QString& FromMType, const QString& ToMType, const QString& SDate, Currency Value);
// The same taken whole: a value, or its conversion, past the amount range is kept exact.
nk::WideSum ConvertMTypeValueWide(const QString& FromMType, const QString& ToMType, const QString& SDate,
                                  nk::WideSum Value);
// Price unit of a brand: 1, 100, 1000 or 10000. An empty BUnit takes the brand row's unit for an
// investment fund (key "2...") and 1 for any other brand.
double GetBrandUnit(const QString& Brand, const QString& BUnit = QString());
// Value of Count units of a brand at SDate, in the base currency or in MType.
Currency GetBrandBaseValue(const QString& Brand, const QString& SDate, double Count);
Currency GetBrandMTypeValue(const QString& MType, const QString& Brand, const QString& SDate, double Count);
// The same valued whole: a holding whose quantity times its price (or its conversion) lies past the
// amount range is kept exact, for a reader that sums it with other holdings and narrows once, where
// it shows the figure. The two above are these narrowed.
nk::WideSum GetBrandBaseValueWide(const QString& Brand, const QString& SDate, double Count);
nk::WideSum GetBrandMTypeValueWide(const QString& MType, const QString& Brand, const QString& SDate, double Count);
// A floating figure as a whole ten-thousandth count, halves away from zero as Currency::FromDouble
// takes them, with nothing lost past the amount range; not a number, or past what 128 bits hold, 0.
nk::WideSum WideOfFloat(long double X);

// Opening value of an account-list row in the base currency; for a calculation, folder or
// header row the sum of its leaf members that start before Date.
Currency GetAccStartValue(const QString& Row, TDateTime Date);
// Base-currency value of the starting holdings ([ACCINFO]) that belong to Row.
Currency GetAccInfoStartValue(const QString& Row);

// Side 1 account, 2 category or counter-account, 3 unsettled cash of a margin trade, 4 transfer
// category, 5 cash-flow category. True when the line posts to that side; Code is then the code
// ("00000000" otherwise) and Value its amount (category sides in the base currency).
bool GetActSideValue(int Side, const TActData& Line, QString& Code, Currency& Value);
// The same kept whole: a side valued in the base currency past the amount range (a foreign line
// whose value there does not fit an amount) keeps its true value for the sums it goes into.
bool GetActSideValueWide(int Side, const TActData& Line, QString& Code, nk::WideSum& Value);

// What a line moves on its account in the drill-down and ledger totals, in the account's currency
// or (Mode 0) in the base currency: its amount; but a redistribution into a brand (the category a
// brand code other than a "7" one), outside the totals of an "A4" key (A4Key), moves the brand's
// value, -BValue, converted from the brand's into the account's currency.
Currency AccountSideAmount(const TActData& Line, int Mode, bool A4Key);
// The same kept whole: a brand's quantity at its price, or a foreign amount in the base currency,
// past the amount range stays exact for the sums it goes into.
nk::WideSum AccountSideAmountWide(const TActData& Line, int Mode, bool A4Key);

namespace nk {

// What the sides of a line ask of its account or counter code: its class, kind and sub-kind
// characters, and (each worked out when first asked, then kept) its currency and whether it
// counts in the cash flow. The code text must outlive the facts. A pass over the journal keeps
// one of these per code, so its lines ask nothing twice.
class SideCodeFacts {
 public:
  explicit SideCodeFacts(const QString& Code);
  const QString& Code() const { return *code_; }
  QChar Class() const { return class_; }
  QChar SubKind() const { return sub_; }
  // CachedAccMType(Code), and whether it is the base currency.
  const QString& MType() const {
    if (base_ < 0) LookUpMType();
    return mtype_;
  }
  bool BaseMType() const {
    if (base_ < 0) LookUpMType();
    return base_ == 1;
  }
  // PassIsCashAcc(Code).
  bool Cash() const {
    if (cash_ < 0) LookUpCash();
    return cash_ == 1;
  }

 private:
  void LookUpMType() const;
  void LookUpCash() const;

  const QString* code_;
  QChar class_, sub_;
  mutable QString mtype_;
  mutable int8_t base_ = -1, cash_ = -1;  // -1 until asked
};

// A line as its sides see it.
struct SideLine {
  const SideCodeFacts* acc = nullptr;  // AccNo
  const SideCodeFacts* cat = nullptr;  // CatNo
  bool marginFlag = false;             // IsTradeAct(ActType, true)
  bool moveFlag = false;               // IsMoveAct(ActType, false)
  TTRType trType = ttNone;
  Currency aValue, cValue, iValue;
  const QString* date = nullptr;  // JDate, for rates
};

// The code a side posts to, as a rule over the line's codes.
struct SideCode {
  enum Kind : uint8_t {
    kAcc,       // AccNo
    kCat,       // CatNo
    kMargin,    // AccNo with "S" as its second character
    kMove,      // "MS9" + from class + to class + "000"; the zero code when from is null
    kCashFlow,  // CashFlowRowCode(cashFlow)
  };
  Kind kind = kAcc;
  QChar from, to;
  int cashFlow = 0;  // see CashFlowRow
};

// GetActSideValue over the line's facts: false when the side has no code; otherwise its code's
// rule and Value its amount. The code may still turn out to be the zero code (no posting).
bool SideRule(int Side, const SideLine& Line, SideCode& Code, Currency& Value);
// The same kept whole (see GetActSideValueWide).
bool SideRuleWide(int Side, const SideLine& Line, SideCode& Code, WideSum& Value);
// SideRule of sides 1 to 5 at once, into Codes[side - 1] and Values[side - 1]; bit side - 1 of
// the result is set for each side that has a code.
unsigned SideRules(const SideLine& Line, SideCode (&Codes)[5], Currency (&Values)[5]);

}  // namespace nk

// Puts the account side of a transfer or brand move first.
void SwapAccCat(QString& AccNo, QString& CatNo, Currency& AValue, double& BCount, Currency& CValue);
void SwapAccCatValue(QString& AccNo, QString& CatNo, Currency& AValue, Currency& CValue);
void SwapActData(TActData& Line);
