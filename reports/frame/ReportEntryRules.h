#pragma once
// The entry rules the report tables and the drill-down list share, so that a report cell and
// the entries listed behind it cannot disagree: which journal lines count for a report key and
// under which sub-key (ReportActCheck), in which currency a key sums (GetCurrencyMode), and how
// a counted line's amount splits into increase, decrease, movements inside the key and
// quantities (SplitEntry).
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "data/AccBalances.h"
#include "platform/Currency.h"
#include "reports/frame/CashFlowCodes.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/LedgerGrouping.h"
#include "reports/frame/ReportWork.h"
#include "store/TypeDef.h"

namespace nk::repo {

// Who reads: the drill-down list (rows of its grid) or the report tables (the report period,
// the second period or the members' budget, the line's own budget).
enum TReadType : uint8_t { rtPop, rtRepo1, rtRepo2, rtRepo3 };

// Currency mode of a key (Code8: its 8-character code) in the request: 0 base currency, 1
// quantities of a brand holding, 2 the account's own currency (MType set to it). MType starts
// as the base.
uint8_t GetCurrencyMode(const ReportCall& Request, const QString& Code8, QString& MType);

// The request's rules read once: the report kind, the saved key lines of the cash flow (Work's
// second key list) and the request's group list. A pass over many lines asks Check;
// ReportActCheck makes one per call.
class ReportEntryRules {
 public:
  ReportEntryRules(const ReportCall& Request, const ReportWork& Work);
  // Whether Line counts for the key Code8 whose text (members, or a cash-flow detail's
  // "...;DETAIL;sub-key") is KeyText, and its sub-key (cash-flow codes only).
  bool Check(TReadType ReadType, const TActData& Line, const QString& Code8, const QString& KeyText,
             const QString& GrpNo, QString& SubKey) const;
  LedgerGrouping Kind() const { return kind_; }

 private:
  LedgerGrouping kind_;
  CashFlowCategoryKeys saved_;
  QSet<QString> groups_;
  bool grouped_ = false;
};

bool ReportActCheck(const ReportCall& Request, const ReportWork& Work, TReadType ReadType, const TActData& ActData,
                    const QString& Code8, const QString& KeyText, const QString& GrpNo, QString& SubKey);

// A member balance record's value on Day in a key's currency mode (data/AccBalances.h), where,
// in a report of grouping Kind, the account totals' own-currency copies (Mode above 0) value a brand holding whose brand is in
// another currency in the brand's own currency; kept whole, a value past the amount range exact
// until it is shown.
nk::WideSum ReportBalanceWide(LedgerGrouping Kind, const TAccData& Record, int Mode, const QString& MType,
                              const QString& Day);
// The same for record Index of Records, exactly: a balance that is not valued is the record's
// whole balance, also past the range (its Value stopped), for the totals summed from it.
nk::WideSum ReportBalanceExact(LedgerGrouping Kind, const nk::AccBalances& Records, size_t Index, int Mode,
                               const QString& MType, const QString& Day);
// The change of record Index's value from Prev to Today on its current balance (whole, also past
// the range): a brand holding's price change (Brand true) or a foreign balance's rate change; 0
// for a record that does not move. Exact: the caller narrows it where it shows the line and sums
// it wide.
nk::WideSum ReportBalanceChange(LedgerGrouping Kind, const nk::AccBalances& Records, size_t Index, int Mode,
                                const QString& MType, const QString& Prev, const QString& Today, bool& Brand);

// A counted line's share of a key's sums. Money sums hold money only; quantities go to
// CountIn/CountOut by their sign. The money sums are exact (a line may add up to three amounts to
// one side); the key's running sums take them wide.
struct TEntrySplit {
  nk::WideSum In;         // increase
  nk::WideSum Out;        // decrease (negative amounts)
  nk::WideSum InnerIn;    // movement between two members of the key, 0 or more
  nk::WideSum InnerOut;   // the same, negative
  // Of a line with two of its sides (account, counter side, unsettled cash) inside the key: its
  // amount less what In and Out already hold of it, the part that the key's totals must add to
  // meet the running balance.
  nk::WideSum InnerRest;
  double CountIn = 0;  // quantity in
  double CountOut = 0;
};

// Splits Line (its date the valuation date) for the key KeyCode (list code with its two-character
// prefix, e.g. ".21A000001") and Members, in the key's currency mode, Amount being what
// GetObjRecValue gave, in a report of grouping Kind. Only keys of the account side (class "0", "1", "2", "4") get in, out
// and quantities; every key gets the inner movement.
TEntrySplit SplitEntry(LedgerGrouping Kind, const QString& KeyCode, const QString& Members, const TActData& Line, int Mode,
                       const nk::WideSum& Amount);

}  // namespace nk::repo
