// TDataForm::BaseViewDisp: fills the viewer matrices for the shown rows and period columns.
//
// Amounts dated before ViewerLimitDate come from the viewer table (day entries "0", fiscal-month
// entries "1", carries "A"; an entry stored at the range's end is summed again from the journal,
// see TrueEntries), those dated on or after it from the journal and the accounts' opening
// balances. Account balances are summed per leaf account in its own currency (a brand
// holding in units), turned into running balances, converted per column and only then added up
// into folders and calculation rows. Category flows are already in the base currency and go to
// all their target rows as they are read. Budgets come from the budget table.
//
// Matrix columns (ColSize period columns; column c covers DateL[c - 1] .. DateL[c] - 1):
//   AccViewValues  0 carried into DateL[0]; 1..ColSize balance at the column's end; ColSize + 1
//                  the same as ColSize; weekly: ColSize + 2 carried into the next fiscal month,
//                  ColSize + 3 carried into the week's fiscal month (own currency, leaf rows)
//   CatViewValues  1..ColSize flows of the column; ColSize + 1 their sum; weekly: ColSize + 2
//                  the flows of the week's fiscal month
//   BudViewValues  1..ColSize budgets of the months in the column; ColSize + 1 their sum
//   AccGraphValues row 0 the total, rows 1.. the graph's codes; point 0 carried into DateL[0],
//                  point i the balance at the end of day (or fiscal month) i
#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "data/AmountRange.h"
#include "platform/CurrencyChecked.h"
#include "viewers/TargetRows.h"
#include "viewers/TrueEntries.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"

namespace {

bool IsBalanceCode(const char* code) { return code[0] == '1' || code[0] == '2'; }
// Codes whose amounts the category rows show: income, expense, calculation and transfer.
bool IsViewFlowCode(const char* code) { return code[0] == '6' || code[0] == '7' || code[0] == '9' || code[0] == 'M'; }

QByteArray Latin(const QString& s) { return s.toLatin1(); }

// How the amounts of one leaf account row are converted into the base currency.
struct Converter {
  QString brand;  // a brand holding counts units of this brand
  QString mtype;  // else the account's currency (an empty code: the base currency)

  // The sum converted, kept whole: a holding's quantity at its price, any other balance from the
  // account's currency, also where that value passes the range (a sum that fits converts to the
  // very amount the amount conversion gives); one beyond it stays as it is in the base currency and
  // is valued whole otherwise (its folders may come back inside the range); only a sum whose true
  // value is lost stays stopped at the range's end.
  TViewSum operator()(const TViewSum& running, const QString& date) const {
    if (running.Lost) return TViewSum::Stopped(running.Negative());
    if (running.Sum.IsZero()) return {};
    const bool beyond = running.Sum.Beyond();
    TViewSum value;
    if (!brand.isEmpty()) {
      value.Sum = GetBrandBaseValueWide(brand, date, beyond ? running.Sum.ToDouble() : running.Shown().ToDouble());
    } else if (beyond && IsBaseMType(mtype)) {
      return running;
    } else {
      value.Sum = ToBaseValueWide(mtype, date, running.Sum);
    }
    return value;
  }
};

Converter ConverterOf(const QString& row) {
  Converter c;
  // A deposit row names no currency of its own: GetAccMType takes its investment account's.
  if (IsBrandRow(row)) GetAccBrand(nk::RowCode(row), row, c.brand);
  else c.mtype = GetAccMType(nk::RowCode(row));
  return c;
}

// The start date of an account row; for a brand-holding or deposit row that of its investment
// account.
TDateTime RowStartDate(const QString& row) {
  const QString code = nk::RowCode(row);
  const QChar sub = nk::CodeSubKind(code);
  const QChar cls = nk::CodeClass(code);
  if ((cls == u'1' || cls == u'2') && (sub == u'4' || sub == u'5')) {
    QString inv;
    GetInvestAccNo(code, inv);
    if (AccountList != nullptr) return ParseDate(AccountList->FieldOfKey(inv, 6));
  }
  return ParseDate(GetTabField(row, 6));
}

// Rows whose opening balance is no value of their own: the title, new-row entries, empty
// folders and clean-up rows, the calculation heading.
bool HasNoStartValue(const QString& row) {
  const QString code = nk::RowCode(row);
  const QChar kind = nk::CodeKind(code);
  if (nk::CodeClass(code) == u'0' || kind == u'N') return true;
  if (nk::RowState(row) == u'.' && (kind == u'F' || kind == u'I')) return true;
  return nk::CodeClass(code) == u'4' && kind == u'H';
}

class ViewFill {
 public:
  ViewFill(TDataForm& form, const TStringListEs& accList, const TStringListEs& catList, TDispUnit unit, int colSize,
           std::span<const TDateTime> dateL, bool graph)
      : form_(form),
        accList_(accList),
        catList_(catList),
        unit_(unit),
        cs_(colSize),
        graphOn_(graph),
        cols_(unit, colSize, dateL, graph ? nk::ViewerServices().AccGraphSize() : 0),
        acc_(accList),
        cat_(catList),
        true_(form) {
    from_ = cols_.Date(0);
    to_ = cols_.Date(cs_);
    monthStart0_ = GetPeriodDate(duMonthly, 0, from_);
    monthStart1_ = GetPeriodDate(duMonthly, 1, from_);
    dayUnit_ = unit == duMonthly || unit == duWeekly || unit == duYearly;
    weekly_ = unit == duWeekly;
  }

  void Run() {
    MatrixColSize = cs_;
    InitAccViewValues(cs_ + 4, accList_.Count());
    InitCatViewValues(cs_ + 3, catList_.Count());
    InitBudViewValues(cs_ + 2, catList_.Count());
    if (AccStartValues.size() < std::size_t(accList_.Count())) AccStartValues.resize(std::size_t(accList_.Count()));
    std::fill(AccStartValues.begin(), AccStartValues.end(), Currency{});
    if (graphOn_) PrepareGraph();
    OpeningBalancesInRange();
    ViewerTablePass();
    JournalPass();
    BudgetPass();
    CurrencyPass();
    FolderSums();
    if (graphOn_) GraphBalances();
    if (ViewSumsBeyond()) nk::TellSumBeyondRange();
  }

 private:
  // ---- posting helpers: every addition skips 0, rows outside the list and position 0 ----
  int AccRow(const char* code) const {
    const int row = acc_.RowOf(nk::CodeNumber(code));
    return row > 0 ? row : -1;
  }
  int GraphRow(const char* code) const {
    if (!graphOn_) return -1;
    const auto it = graphRows_.find(nk::CodeNumber(code));
    return it == graphRows_.end() ? -1 : it->second;
  }
  void AddBalance(const char* code, int col, const TViewSum& v) {
    if (const int row = AccRow(code); row > 0) AddAccViewSum(row, col, v);
  }
  void AddGraph(const char* code, int col, const TViewSum& v) {
    if (const int row = GraphRow(code); row > 0) AddAccGraphSum(row, col, v);
  }
  void AddFlow(const char* code, int col, bool withTotal, const TViewSum& v) {
    if ((v.Sum.raw == 0 && !v.Lost) || !IsViewFlowCode(code)) return;
    for (int r : cat_.TargetsOf(nk::CodeNumber(code))) {
      AddCatViewSum(r, col, v);
      if (withTotal) AddCatViewSum(r, cs_ + 1, v);
    }
  }

  // The viewer-table entries of kind K dated from x to before y, in key order:
  // fn(code bytes, date, value), each entry at its true value (TrueEntries).
  template <typename Fn>
  void Range(char kind, TDateTime x, TDateTime y, Fn&& fn) {
    if (!(x < y)) return;
    TViewerTable& v = *form_.ViewerTable;
    const QByteArray fromKey = kind + Latin(nk::KeyDateText(x));
    const QByteArray toKey = kind + Latin(nk::KeyDateText(y));
    nk::KeyDateReader dates;
    // Entries stored at the range's end, summed again once the walk is over (a carry's sum moves
    // the table's cursor).
    struct AtEnd {
      std::array<char, 9> code;
      TDateTime date;
      Currency stored;
    };
    std::vector<AtEnd> atEnd;
    for (bool more = v.Find(fromKey) || !v.Eof(); more; more = v.Next()) {
      const char* rec = v.RecordPointer();
      if (std::memcmp(rec, toKey.constData(), 11) >= 0) break;
      TDateTime d = 0;
      if (!dates.Read(rec + 1, d)) d = ParseDate(QString::fromLatin1(rec + 1, 10));
      Currency value;
      std::memcpy(&value.raw, rec + offsetof(TViewRec, VValue), sizeof value.raw);
      char code[9] = {};
      std::memcpy(code, rec + 11, 8);
      if (nk::AtRangeEnd(value)) {
        AtEnd& e = atEnd.emplace_back();
        std::memcpy(e.code.data(), code, sizeof code);
        e.date = d;
        e.stored = value;
        continue;
      }
      fn(code, d, TViewSum(value));
    }
    for (const AtEnd& e : atEnd) fn(e.code.data(), e.date, true_.Of(kind, e.date, QString::fromLatin1(e.code.data()), e.stored));
  }
  // The carries dated d.
  template <typename Fn>
  void Carries(TDateTime d, Fn&& fn) { Range('A', d, d + 1, fn); }

  // The balance carried into `at` as the viewer table holds it, added to column `col` (and to
  // graph point 0 when toGraph): the carries of the month start `base` plus the entries of
  // kind `kind` from `base` to `at`.
  void CarriedBalance(TDateTime base, char kind, TDateTime at, int col, bool toGraph) {
    const auto add = [&](const char* code, TDateTime, const TViewSum& v) {
      if (!IsBalanceCode(code)) return;
      AddBalance(code, col, v);
      if (toGraph) AddGraph(code, 0, v);
    };
    Carries(base, add);
    Range(kind, base, at, add);
  }

  void PrepareGraph() {
    const int index = nk::ViewerServices().AccGraphIndex();
    QStringList codes;
    for (const QString& code : GetTabField(AccGraphList.value(index), 2).split(u';', Qt::SkipEmptyParts))
      codes << GetCalcMembers(accList_, code).split(u';', Qt::SkipEmptyParts);
    graphCodes_ = codes;
    for (int r = 0; r < codes.size(); ++r) graphRows_.emplace(nk::CodeNumber(codes[r]), r + 1);
    graphSize_ = nk::ViewerServices().AccGraphSize();
    AccGraphMatrixSize = graphSize_;
    InitAccGraphValues(graphSize_ + 1, int(codes.size()) + 1);
  }

  // Step 4: the opening balance of accounts that start inside the shown range.
  void OpeningBalancesInRange() {
    for (int i = 0; i < accList_.Count(); ++i) {
      const QString& row = accList_[i];
      if (HasNoStartValue(row)) continue;
      const TDateTime start = RowStartDate(row);
      if (start >= from_ && start < to_) AccStartValues[std::size_t(i)] = GetAccStartValue(row, to_);
    }
  }

  // Step 5: the sums of the viewer table.
  void ViewerTablePass() {
    TViewerTable& v = *form_.ViewerTable;
    if (v.TableName().isEmpty()) return;
    nk::OpenedTable open(v, 1);
    if (!v.Active() || v.RecordCount() == 0) return;
    // Column 0: the balance carried into DateL[0].
    switch (unit_) {
      case duMonthly:
        if (from_ > CurMonthStart) CarriedBalance(CurMonthStart, '1', from_, 0, graphOn_);
        else CarriedBalance(from_, '1', from_, 0, graphOn_);
        break;
      case duWeekly:
        if (from_ > CurMonthStart) CarriedBalance(CurMonthStart, '0', from_, 0, graphOn_);
        else CarriedBalance(monthStart0_, '0', from_, 0, graphOn_);
        break;
      case duYearly:
        if (from_ > CurYearStart) CarriedBalance(CurYearStart, '1', from_, 0, graphOn_);
        else CarriedBalance(from_, '1', from_, 0, graphOn_);
        break;
      default:
        break;  // the long units begin with the data's first fiscal year
    }
    // Period columns.
    const char kind = unit_ == duMonthly || unit_ == duWeekly ? '0' : '1';
    Range(kind, from_, to_, [&](const char* code, TDateTime d, const TViewSum& value) {
      if (IsBalanceCode(code)) AddBalance(code, cols_.ColOfDate(d), value);
      else AddFlow(code, cols_.ColOfDate(d), true, value);
    });
    // Graph points.
    if (graphOn_) {
      Range(dayUnit_ ? '0' : '1', from_, to_, [&](const char* code, TDateTime d, const TViewSum& value) {
        AddGraph(code, cols_.GraphColOfDate(d), value);
      });
    }
    // The weekly view's month columns.
    if (weekly_) {
      for (const auto& [at, col] : {std::pair{monthStart0_, cs_ + 3}, std::pair{monthStart1_, cs_ + 2}}) {
        if (at > CurMonthStart) CarriedBalance(CurMonthStart, '1', at, col, false);
        else CarriedBalance(at, '1', at, col, false);
      }
      Range('1', monthStart0_, monthStart1_, [&](const char* code, TDateTime, const TViewSum& value) {
        if (!IsBalanceCode(code)) AddFlow(code, cs_ + 2, false, value);
      });
    }
  }

  // A balance amount dated d from the journal or an opening balance on or after
  // ViewerLimitDate, to every column and graph point it belongs to.
  // Kept: column 0, the graph and the weekly month columns take every balance side, also a margin
  // trade's unsettled cash (side 3), as the viewer table's carries do, so those rows stay continuous.
  void PostLateBalance(const char* code, TDateTime d, const TViewSum& v) {
    if (v.Sum.IsZero() && !v.Lost) return;
    if (d >= from_ && d < to_) {
      AddBalance(code, cols_.ColOfDate(d), v);
      AddGraph(code, cols_.GraphColOfDate(d), v);
    } else if (dayUnit_ && d < from_) {
      AddBalance(code, 0, v);
      AddGraph(code, 0, v);
    }
    if (weekly_) {
      if (d < monthStart0_) AddBalance(code, cs_ + 3, v);
      if (d < monthStart1_) AddBalance(code, cs_ + 2, v);
    }
  }

  // Steps 6 and 7: what lies on or after ViewerLimitDate, from the journal and the accounts.
  void JournalPass() {
    TDateTime end = to_;
    if (weekly_) end = std::max(end, monthStart1_);
    if (end < ViewerLimitDate) return;
    for (int i = 1; i < accList_.Count(); ++i) {
      const QString& row = accList_[i];
      if (!IsLeafAccRow(row)) continue;
      const TDateTime start = ParseDate(GetTabField(row, 6));
      if (start < ViewerLimitDate || start >= end) continue;
      const QByteArray code = Latin(nk::RowCode(row));
      PostLateBalance(code.constData(), start, Currency::FromDouble(ParseFloat(GetTabField(row, 7))));
    }
    TActualTable& a = *form_.ActualTable;
    if (a.TableName().isEmpty()) return;
    nk::OpenedTable openActual(a, 1), openTrade(*form_.TradeTable, 2), openMRate(*form_.MRateTable, 1),
        openBRate(*form_.BRateTable, 1);
    if (!a.Active() || a.RecordCount() == 0) return;
    const TDateTime late = std::max(ViewerLimitDate, from_);
    const TDateTime weekFlows = std::max(monthStart0_, ViewerLimitDate);
    const QByteArray endKey = Latin(nk::KeyDateText(end));
    nk::KeyDateReader dates;
    TActData line;
    QString code;
    nk::WideSum whole;  // a single line may be worth more than an amount holds in the base currency
    for (bool more = a.Find(nk::KeyDateText(ViewerLimitDate)) || !a.Eof(); more; more = a.Next()) {
      const char* key = a.pRec->JKey;
      if (std::memcmp(key, endKey.constData(), 10) >= 0) break;
      TDateTime d = 0;
      if (!dates.Read(key, d)) d = ParseDate(nk::KeyDate(a.JKey()));
      if (d < ViewerLimitDate || d >= end) continue;
      form_.ActualDataGet(line, true, false);
      for (int side = 1; side <= 5; ++side) {
        if (!GetActSideValueWide(side, line, code, whole) || whole.IsZero()) continue;
        const TViewSum amount(whole);
        const QByteArray bytes = Latin(code.leftJustified(8, QChar(u'\0'), true));
        if (IsBalanceCode(bytes.constData())) {
          PostLateBalance(bytes.constData(), d, amount);
          continue;
        }
        if (d >= late && d < to_) AddFlow(bytes.constData(), cols_.ColOfDate(d), true, amount);
        if (weekly_ && d >= weekFlows && d < monthStart1_) AddFlow(bytes.constData(), cs_ + 2, false, amount);
      }
    }
  }

  // Step 8: budgets of the months from the first column's to the last boundary's.
  void BudgetPass() {
    TBudgetTable& b = *form_.BudgetTable;
    if (b.TableName().isEmpty()) return;
    const QString fromLabel = GetMonthName(weekly_ ? monthStart0_ : from_);
    const QString toLabel = GetMonthName(weekly_ ? monthStart1_ : to_);
    if (!(fromLabel < toLabel)) return;
    nk::OpenedTable open(b, 1);
    if (!b.Active() || b.RecordCount() == 0) return;
    for (bool more = b.Find(fromLabel) || !b.Eof(); more; more = b.Next()) {
      const QString label = b.BKey().left(7);
      if (!(label < toLabel)) break;
      const Currency value = b.BValue();
      if (value.IsZero()) continue;
      const QByteArray code = Latin(b.BCatNo().leftJustified(8, QChar(u'\0'), true));
      const int col = cols_.ColOfMonth(label);
      for (int r : cat_.TargetsOf(nk::CodeNumber(code.constData()))) {
        AddBudViewValue(r, col, value);
        AddBudViewValue(r, cs_ + 1, value);
      }
    }
  }

  // A running balance that took a term whose true value is lost (a term at the range's end that
  // could not be summed again) reads true again at a fiscal month's start up to today's month:
  // the carry there, read true, is the balance before that day. Else Running.
  TViewSum CarryAnchor(const QString& row, TDateTime at, const TViewSum& running) {
    if (at > CurMonthStart || at >= ViewerLimitDate || GetPeriodDate(duMonthly, 0, at) != at) return running;
    TViewerTable& v = *form_.ViewerTable;
    if (v.TableName().isEmpty()) return running;
    nk::OpenedTable open(v, 1);
    if (!v.Active() || !v.Find(u'A' + nk::KeyDateText(at) + nk::RowCode(row))) return running;
    const TViewSum carry = true_.Of('A', at, nk::RowCode(row), v.VValue());
    return carry.Lost ? running : carry;
  }

  // Step 9: running balances of the leaf accounts, converted at each column's last day.
  void CurrencyPass() {
    nk::OpenedTable openMRate(*form_.MRateTable, 1), openBRate(*form_.BRateTable, 1);
    std::vector<QString> dayBefore(std::size_t(cs_) + 1);
    for (int c = 0; c <= cs_; ++c) dayBefore[std::size_t(c)] = nk::KeyDateText(cols_.Date(c) - 1);
    const QString nextMonth = nk::KeyDateText(monthStart1_);
    for (int i = 1; i < accList_.Count(); ++i) {
      const QString& row = accList_[i];
      if (!IsLeafAccRow(row)) continue;
      const Converter convert = ConverterOf(row);
      TViewSum running;  // exact: each balance stopped at the range's end only as it is shown
      for (int c = 0; c <= cs_; ++c) {
        running += GetAccViewSum(i, c);
        if (running.Lost) running = CarryAnchor(row, cols_.Date(c), running);
        SetAccViewSum(i, c, convert(running, dayBefore[std::size_t(c)]));
      }
      SetAccViewSum(i, cs_ + 1, GetAccViewSum(i, cs_));
      if (weekly_) SetAccViewSum(i, cs_ + 2, convert(GetAccViewSum(i, cs_ + 2), nextMonth));
    }
  }

  // Step 10: converted balances of the leaf accounts into their folders and calculation rows.
  void FolderSums() {
    // Summed exactly and stopped at the range's end only as shown.
    const std::size_t width = std::size_t(cs_) + 3;
    std::vector<TViewSum> sums(width * std::size_t(accList_.Count()));
    std::vector<bool> touched(std::size_t(accList_.Count()));
    for (int i = 1; i < accList_.Count(); ++i) {
      const QString& row = accList_[i];
      if (!IsLeafAccRow(row)) continue;
      for (int r : acc_.TargetsOf(nk::CodeNumber(nk::RowCode(row)))) {
        if (r == i || r < 1 || r >= accList_.Count()) continue;
        touched[std::size_t(r)] = true;
        for (int c = 0; c <= cs_ + 2; ++c) sums[std::size_t(r) * width + std::size_t(c)] += GetAccViewSum(i, c);
      }
    }
    for (int r = 1; r < accList_.Count(); ++r) {
      if (!touched[std::size_t(r)]) continue;
      for (int c = 0; c <= cs_ + 2; ++c)
        SetAccViewSum(r, c, GetAccViewSum(r, c) + sums[std::size_t(r) * width + std::size_t(c)]);
    }
  }

  // Step 11: the graph's running balances, converted per point, their total and its scale.
  void GraphBalances() {
    nk::OpenedTable openMRate(*form_.MRateTable, 1), openBRate(*form_.BRateTable, 1);
    std::vector<QString> rateDates(std::size_t(graphSize_) + 1);
    for (int i = 0; i <= graphSize_; ++i) rateDates[std::size_t(i)] = nk::KeyDateText(cols_.GraphRateDate(i));
    for (int r = 1; r <= graphCodes_.size(); ++r) {
      const Converter convert = ConverterOf(accList_.DataOfKey(graphCodes_[r - 1]));
      TViewSum running;
      for (int i = 0; i <= graphSize_; ++i) {
        running += GetAccGraphSum(r, i);
        SetAccGraphSum(r, i, convert(running, rateDates[std::size_t(i)]));
      }
    }
    Currency largest;
    for (int i = 0; i <= graphSize_; ++i) {
      TViewSum total;
      for (int r = 1; r <= graphCodes_.size(); ++r) total += GetAccGraphSum(r, i);
      SetAccGraphSum(0, i, total);
      const Currency shown = total.Shown();
      largest = std::max(largest, shown.raw < 0 ? nk::SaturatedNeg(shown) : shown);
    }
    nk::ViewerServices().SetAccGraphCarryMax(AccGraphCarryMax(largest));
  }

  TDataForm& form_;
  const TStringListEs& accList_;
  const TStringListEs& catList_;
  TDispUnit unit_;
  int cs_;
  bool graphOn_;
  TViewColumns cols_;
  nk::TListRows acc_, cat_;
  TDateTime from_ = 0, to_ = 0, monthStart0_ = 0, monthStart1_ = 0;
  bool dayUnit_ = false, weekly_ = false;
  QStringList graphCodes_;
  std::unordered_map<uint64_t, int> graphRows_;  // code -> its first graph row
  int graphSize_ = 0;
  nk::viewer::TrueEntries true_;
};

}  // namespace

void TDataForm::BaseViewDisp(const TStringListEs& AccList, const TStringListEs& CatList, TDispUnit DispUnit,
                             Integer ColSize, std::span<const TDateTime> DateL) {
  // Step 12 runs on every way out, also after a failure of the store.
  struct Refresh {
    ~Refresh() {
      try {
        nk::ViewerServices().RefreshActiveViewer();
      } catch (...) {
      }
    }
  } refresh;
  const int colSize = std::clamp<int>(ColSize, 1, std::max<int>(int(DateL.size()) - 1, 1));
  if (DateL.size() < 2) return;
  nk::ViewerCalls& calls = nk::ViewerServices();
  // The graph only for the money viewer's own lists, with a graph chosen and points to fill.
  const bool graph = calls.AccGraphMode() && calls.AccGraphIndex() >= 0 && calls.AccGraphIndex() < AccGraphList.size() &&
                     calls.AccGraphSize() > 0 && &CatList == CategoryList;
  ViewFill(*this, AccList, CatList, DispUnit, colSize, DateL, graph).Run();
}
