#pragma once
// The balance records of the accounts a register, a drill-down list or a report line stands
// for: one TAccData per member account, carried into the period, valued day by day and kept up
// to date line by line. NK6's journal read and the report library's readers share these rules,
// so a register, a drill-down list and a report cell value a balance the same way.
//
// Reading modes (the same numbers every reader uses):
//   0  amounts in the base currency: brand holdings at their price, foreign balances at the rate
//   1  quantities of a brand holding (Value holds the quantity x 10000, never valued)
//   2  amounts in the line's own currency: brand holdings valued into that currency
#include <QHash>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/WideSum.h"
#include "store/TypeDef.h"

class TDataForm;

namespace nk {

class AccBalances {
 public:
  void Clear();
  // Appends a record. Lines post to the first record of a code. Opening: the opening balance the
  // record's account brings on its start day inside the period, not yet in Value (see Open).
  void Add(const TAccData& Record, Currency Opening = Currency());
  // The same with the record's balance exactly (Record.Value is it narrowed), also past the range.
  void Add(const TAccData& Record, Currency Opening, WideSum Balance);
  bool Empty() const { return records_.empty(); }
  const std::vector<TAccData>& Records() const { return records_; }
  // The first record of Code, -1 when there is none.
  int IndexOf(const QString& Code) const;
  // Posts a journal line's sides (account, counter side, unsettled cash) to the records of
  // their codes: Value grows by the side's amount, BCount by the line's quantity. A line that
  // touches no record is passed over before any side is worked out.
  void Post(const TActData& Line);
  // Record Index's balance exactly, also past the range, where its Value stopped.
  WideSum Balance(size_t Index) const { return balances_[Index]; }
  // The opening balance record Index still brings on its start day (0 once it was added).
  Currency Opening(size_t Index) const { return openings_[Index]; }
  // Adds record Index's opening balance to its balance, on its start day; gives the amount added.
  Currency Open(size_t Index);
  // Whether record Index took amounts before its opening balance was added: a balance carried in
  // with the opening still to come, or a line posted while it was.
  bool HeldBeforeOpening(size_t Index) const { return heldEarly_[Index] != 0; }

 private:
  // A register stands for a handful of accounts, which a look along the list finds faster than
  // hashing; a report line over hundreds of accounts is looked up by hash.
  static constexpr size_t kLinearLookup = 16;
  std::vector<TAccData> records_;
  std::vector<WideSum> balances_;  // each record's balance, exact: Value is it as an amount
  std::vector<Currency> openings_;  // each record's opening balance still to come (Add)
  std::vector<char> heldEarly_;      // see HeldBeforeOpening
  // The first record of a code.
  struct FirstOf {
    QString code;         // the code
    uint64_t packed = 0;  // the code packed (PackCode), when it packs
    bool packs = false;   // whether it packs
    int index = 0;        // its first record
  };
  std::vector<FirstOf> firstOf_;  // the first record of each code, in order made
  QHash<QString, int> byCode_;                     // the same, once the list is long
};

// A balance record of an account-list row: start date (field 6), currency, brand, Value and
// BCount as given.
TAccData MakeAccBalance(const QString& AccNo, const QString& Row, Currency Value, double BCount);

// The quantity of brand holding AccNo from its trades before the period (Date1Text to Date2Text);
// its opening holding dated inside the period goes to Opening when given and the holding
// starts inside the period, else into the result.
double BrandCarryCount(TDataForm& Form, const QString& AccNo, const QString& Date1Text, const QString& Date2Text,
                       double* Opening);
// Adds to Records the balance record of every account row of AccountList whose code is in
// Obj.KeyNoStr, valued with its balance carried into Obj.Date1 (Form's ActualTable on index 1 and
// ViewerTable open) and BCount as given.
void AddMemberCarries(TDataForm& Form, const TObjRec& Obj, double BCount, AccBalances& Records);
// Adds the balance record of the account row Row (code AccNo): Value the lines dated before Date1,
// those before its start date too; an account starting on or after Date1 and before Date2 brings
// its opening balance apart, to be added on its start day (AccBalances::Open), so that the lines
// before the start count from their own dates and the opening once, on the start date.
void AddMemberCarry(TDataForm& Form, const QString& AccNo, const QString& Row, TDateTime Date1, TDateTime Date2,
                    double BCount, AccBalances& Records);

// A record's value on Day ("yyyy/mm/dd") in a reading mode, LineMType the line's currency in
// mode 2. *Brand tells whether it was a brand holding; *Valued whether a price or rate was
// applied (false: Value as it stands).
Currency AccBalanceValue(const TAccData& Record, int Mode, const QString& LineMType, const QString& Day,
                         bool* Brand = nullptr, bool* Valued = nullptr);
// The same kept whole: a value past the amount range (a brand's quantity times its price, a
// foreign balance converted) stays exact, for a reader that sums it and narrows once.
WideSum AccBalanceValueWide(const TAccData& Record, int Mode, const QString& LineMType, const QString& Day,
                            bool* Brand = nullptr, bool* Valued = nullptr);
// The same for record Index of Records from its exact balance: a balance past the amount range
// (its Value stopped) is valued whole, and the value kept exact, for a reader that sums it.
WideSum AccBalanceValueExact(const AccBalances& Records, size_t Index, int Mode, const QString& LineMType,
                             const QString& Day, bool* Brand = nullptr, bool* Valued = nullptr);
// Whether a record's value moves from day to day in a reading mode (a foreign balance or a
// brand holding valued in money).
bool AccBalanceRevalued(const TAccData& Record, int Mode);

}  // namespace nk
