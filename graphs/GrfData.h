#pragma once
// The graph library's data module: turns the request's key lines into the rows of its work table
// and the finished key lines and series table of the call's work (GraphWork.h), which it owns
// and the graph windows draw.
//
// It works on the host's work folder (TempDBPath) through the engine's own data module, whose
// tables it opens read-only: a graph never changes the data set, and the data step writes no file.
// The work table (WorkTable.h) is held in memory by the module for the call, made afresh by every
// MakeReportTable and read back only by the module itself while it finishes the key lines.
//
// Work table rows (Key at most 19 characters, the amount), by graph; code = the key line's
// 8-character code, date = "yyyy/mm/dd", flag = "0" or "1":
//   account and category trend, account and category composition-ratio trend,
//   month-by-month year-over-year          code + date         one row per amount on that date
//   account composition-ratio pie, ABC     code                one row per amount
//   budget against actual                  code + flag         0 actual, 1 budget
//   period comparison                      code + flag         0 first period, 1 second period
//   loan payment trend                     code + date + flag  0 loan account moves, 1 interest
// Rows are only appended; reading by key walks equal keys in the order they were appended.
//
// The key lines (Work.KeyList) after MakeReportTable, by graph:
//   the four trend graphs          the key lines, group header lines inserted
//   loan payment trend             the key lines
//   budget, period comparison      key line TAB sum of flag 0 TAB sum of flag 1; lines whose
//                                  sums are both zero removed; group headers inserted
//   year-over-year                 key line TAB 24 values ";"-joined (each fiscal month: the
//                                  earlier year's, then the later year's); all-zero lines
//                                  removed; group headers inserted
//   composition-ratio pie, ABC     key line TAB total, zero totals removed, each group by
//                                  descending total; headers carry "" and the group total as
//                                  fields 3 and 4; an other-line before the keys under 2 %
// Amounts in the key lines are decimal texts in currency units (up to 15 significant digits); the
// series table (SeriesTable.h) holds them as Currency beside the lines, and the trend and loan
// graphs' rows of the work table as each line's dated amounts, so that no window reads the text
// or the work table back.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "graphs/GraphRequest.h"
#include "graphs/GraphWork.h"
#include "graphs/WorkTable.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/WideSum.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

class TDataForm;

namespace nkgrf {

// One member account of an account key while the journal is walked.
struct MemberBalance {
  TAccData Data;          // code, start date text, balance (a brand holding: its quantity), currency, brand
  nk::WideSum Exact;      // the balance as the lines move it, exact; Data's is this stopped at the range's end
  TDateTime Start = 0;    // start date
  Currency Opening;       // the opening balance when the start date lies in the period: added on it
  bool Brand = false;     // a brand holding
  bool Foreign = false;   // a balance in a currency other than the base currency
};

// One key line while its rows are built.
struct KeyBuild {
  int Line = 0;           // index in the key lines
  QString Code;           // key code
  QString Members;        // member codes, ";"-joined
  TObjRec Cell;           // the viewer cell its lines are valued for
  int First = 0;          // its member balances: Balances[First .. First + Count - 1]
  int Count = 0;
  TDateTime Tracked = 0;  // the next day whose revaluation rows are still to be written
  bool Revalued = false;  // some member changes value with rates or prices
};

class TDataForm : public QObject {
 public:
  // Creates the table objects (DataModuleCreate) for the request and the call's work (its key
  // lines as the request gives them), which it keeps; opens nothing.
  TDataForm(const GraphRequest& ARequest, GraphWork AWork, QObject* AOwner = nullptr);
  ~TDataForm() override;
  TDataForm(const TDataForm&) = delete;
  TDataForm& operator=(const TDataForm&) = delete;

  void DataModuleCreate();

  const GraphRequest& Request() const { return FRequest; }

  // The call's key lines and series table: as the request gives them, then as the data step
  // finishes them.
  GraphWork Work;

  // The engine's data module on the work folder, its tables read-only; the tables below are its.
  ::TDataForm* Engine = nullptr;
  TActualTable* ActualTable = nullptr;
  TBudgetTable* BudgetTable = nullptr;
  TTradeTable* TradeTable = nullptr;
  TMRateTable* MRateTable = nullptr;
  TBRateTable* BRateTable = nullptr;
  TViewerTable* ViewerTable = nullptr;

  // Builds the work table's rows and finishes the work for the request's graph; false (after the
  // message "対象データはありませんでした。") when there is nothing to show. The rows stay with the
  // module until the next call.
  bool MakeReportTable();
  // Rate of a currency (price of a brand) in force at SDate: the engine's look-up and caches.
  double GetMRate(const QString& MType, const QString& SDate);
  double GetBRate(const QString& Brand, const QString& SDate);

  // ---- builders ----
  bool MakeActualRows(QChar Flag);
  bool MakeBudgetRows(QChar Flag);
  // Gives a parent category whose own budget no key line holds a key line of its own, placed
  // before the first key line of its subtree (the budget graph at all levels lists the leaves).
  void AddBudgetParentKeys();
  bool MakeLoanRows(QChar Flag);
  // Appends one row keyed for the graph; graphs without rows get none.
  // A value past the amount range goes in as several rows of its key, each inside the range: every
  // reader sums a key's rows whole.
  void AddReportRow(QChar Flag, const QString& Code, nk::WideSum Value, const QString& Date);
  // Balance of an account row at Start (see the journal builder), exactly, also past the range.
  nk::WideSum GetOpeningBalance(const QString& Code, const QString& Row, TDateTime Start, TDateTime End);
  Currency GetViewerValue(const QString& Key);
  void AddRevaluationRows(KeyBuild& Key, QChar Flag, TDateTime UpTo);
  void ApplyLineToBalances(KeyBuild& Key, const TActData& Line);
  bool InGroupList(const QString& GrpNo) const;
  // The current journal line (with its trade when WithTrade; TradeTable open on index 2).
  void ActDataGet(TActData& Line, bool WithTrade);
  void BudDataGet(TBudData& Line);

  // The work table's rows appended so far (tests and benchmarks).
  const WorkTable& Rows() const { return FRows; }

 private:
  // Calls Take for each budget line of the request's accounting months with an amount and a
  // category.
  void ForEachBudgetLine(const std::function<void(const TBudData& Line)>& Take);
  void BuildKeys(QChar Flag, TDateTime Start, TDateTime End);
  // A member's value on Date from its exact balance (valued whole past the range).
  nk::WideSum MemberValue(const MemberBalance& Entry, const QString& Date) const;
  // The days of Key's revaluation walk from Key.Tracked to UpTo on which a row can arise: the
  // days a rate or price row takes effect and the days its members open; every day of the span
  // when a rate or price row's date is no day.
  std::vector<TDateTime> RevaluationDays(const KeyBuild& Key, TDateTime UpTo);
  void ReadRateDays();
  // Whole: a single trade may be worth more than an amount holds.
  nk::WideSum LineAmount(const KeyBuild& Key, const TActData& Line, bool& Falls) const;
  // Finishing of the key lines by graph.
  bool FinishKeyList();
  // The sum of the work table's rows of a key line's code that take accepts, negated when asked.
  Currency KeySum(const QString& Code, const std::function<bool(const WorkTable::Row& row)>& take, bool negate);
  void FinishPairs();
  void FinishYearOverYear();
  void FinishShares();
  // The trend and loan graphs: each key line's rows of the work table as its dated amounts in the
  // series table.
  void FillDatedAmounts();

  GraphRequest FRequest;                 // the request of the call
  ::TDataForm* FHostDataForm = nullptr;  // ::DataForm before this module took its place
  WorkTable FRows;                       // the work table of the call
  std::vector<KeyBuild> FKeys;
  std::vector<MemberBalance> FBalances;
  // The days on which some currency rate or brand price takes effect, ascending, read once per
  // module when a revaluation first needs them; FRateDaysIrregular when a row's date is no day.
  std::vector<TDateTime> FRateDays;
  bool FRateDaysRead = false;
  bool FRateDaysIrregular = false;
};

// The group character of a key line's code, and the caption of its group (empty caption left
// as it is for a group without one).
QChar KeyGroup(const GraphKind& Graph, const QString& Key);
void KeyGroupCaption(const GraphKind& Graph, const QString& Key, QString& Caption);
// Puts a header line before the first key line of each group that has a header.
void InsertGroupHeaders(const GraphKind& Graph, QStringList& Keys);
// The expense rule: amounts of an expense key are negated in the budget, comparison,
// year-over-year and ABC graphs.
bool IsExpenseKey(const QString& Code);
// A Currency amount as a key line writes it.
QString ValueText(Currency Value);

}  // namespace nkgrf
