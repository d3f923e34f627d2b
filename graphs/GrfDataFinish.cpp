// The finishing of the key lines after the rows are built: sums per key by graph, removal of keys
// without amounts, ordering of the pie groups, group headers and the pies' other-lines. The sums
// go into the series table (SeriesTable.h) as they are worked out, and as text into the lines.
#include <QHash>
#include <QStringList>

#include <array>
#include <cstdio>
#include <vector>

#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "graphs/GCommon.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/SeriesTable.h"
#include "graphs/ShareTrendKeys.h"
#include "platform/WideSum.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nkgrf {

namespace {

constexpr int kCodeLength = 8;
constexpr double kOtherThreshold = 2;  // per cent of a pie group below which keys join the other-line

bool IsHeaderLine(const QString& line) { return line.size() > 1 && line[1] == u'H'; }

// The series table of the key list after its group headers went in: the rows of Kept (the
// amounts of the lines before) in their order, a row of zeros for every header.
void FillAfterHeaders(GraphWork& Work, int Columns, const std::vector<std::vector<Currency>>& Kept) {
  Work.Series.Reset(Columns);
  std::size_t k = 0;
  for (const QString& line : Work.KeyList) Work.Series.Append(IsHeaderLine(line) || k >= Kept.size() ? std::vector<Currency>{} : Kept[k++]);
}

}  // namespace

Currency TDataForm::KeySum(const QString& Code, const std::function<bool(const WorkTable::Row&)>& take, bool negate) {
  // Exact: rows of both signs that pass the range's end and come back give their true sum.
  nk::WideSum sum;
  const QString code = Code.left(kCodeLength);
  if (code.isEmpty()) return Currency();
  for (const WorkTable::Row& row : FRows.OfCode(code, kCodeLength)) {
    if (!take(row)) continue;
    if (negate) sum -= row.Value;
    else sum += row.Value;
  }
  return sum.Within();
}

void TDataForm::FinishPairs() {
  // The lines kept are gathered in one pass (the list may be long).
  QStringList kept;
  kept.reserve(Work.KeyList.size());
  std::vector<std::vector<Currency>> amounts;
  for (qsizetype i = 0; i < Work.KeyList.size(); ++i) {
    const QString code = GetTabField(Work.KeyList[i], 1);
    const bool negate = IsExpenseKey(code);
    const auto flag = [](QChar f) {
      return [f](const WorkTable::Row& row) { return row.KeyAt(kCodeLength) == f; };
    };
    const Currency first = KeySum(code, flag(u'0'), negate);
    const Currency second = KeySum(code, flag(u'1'), negate);
    if (first.IsZero() && second.IsZero()) continue;
    kept.append(JoinTabFields(Work.KeyList[i], ValueText(first), ValueText(second)));
    amounts.push_back({first, second});
  }
  Work.KeyList = kept;
  InsertGroupHeaders(FRequest.Kind, Work.KeyList);
  FillAfterHeaders(Work, 2, amounts);
}

void TDataForm::FinishYearOverYear() {
  const TDateTime m0 = GetPeriodDate(duMonthly, 0, ParseDate(FRequest.Date1));
  const int base = nk::YearOf(m0) * 12 + nk::MonthOf(m0);
  QStringList kept;
  kept.reserve(Work.KeyList.size());
  std::vector<std::vector<Currency>> amounts;
  for (qsizetype i = 0; i < Work.KeyList.size(); ++i) {
    const QString code = GetTabField(Work.KeyList[i], 1);
    const bool negate = IsExpenseKey(code);
    std::array<nk::WideSum, 24> sums{};
    KeySum(
        code,
        [&](const WorkTable::Row& row) {
          const QString key = row.Key();
          const TDateTime m = GetPeriodDate(duMonthly, 0, ParseDate(key.mid(kCodeLength, 10)));
          const int k = nk::YearOf(m) * 12 + nk::MonthOf(m) - base;
          if (k < 0 || k >= 24) return false;  // outside the two fiscal years: not counted
          // 0..11 the earlier year, 12..23 the later
          if (negate) sums[k] -= row.Value;
          else sums[k] += row.Value;
          return false;
        },
        false);
    bool any = false;
    QStringList values;
    std::vector<Currency> months;
    for (int month = 0; month < 12; ++month) {
      const Currency earlier = sums[month].Within(), later = sums[month + 12].Within();
      any = any || !earlier.IsZero() || !later.IsZero();
      values << ValueText(earlier) << ValueText(later);
      months.push_back(earlier);
      months.push_back(later);
    }
    if (!any) continue;
    kept.append(JoinTabFields(Work.KeyList[i], values.join(u';')));
    amounts.push_back(std::move(months));
  }
  Work.KeyList = kept;
  InsertGroupHeaders(FRequest.Kind, Work.KeyList);
  FillAfterHeaders(Work, 24, amounts);
}

void TDataForm::FinishShares() {
  const bool accounts = FRequest.Is({Kind::AccountShareGraph});
  // 1. Totals, and a sort key: group number, then 10^15 - total so that larger totals come first.
  QChar previous = u'0';
  int group = 0;
  QStringList kept;
  kept.reserve(Work.KeyList.size());
  QHash<QString, Currency> totals;  // by key code
  for (qsizetype i = 0; i < Work.KeyList.size(); ++i) {
    const QString code = GetTabField(Work.KeyList[i], 1);
    const QChar g = KeyGroup(FRequest.Kind, code);
    if (g != previous) ++group;
    previous = g;
    const bool negate = accounts ? (code.startsWith(u'2') || (code.startsWith(u'4') && code.mid(2, 1) == u"2"))
                                 : IsExpenseKey(code);
    const Currency total = KeySum(code, [](const WorkTable::Row&) { return true; }, negate);
    if (total.IsZero()) continue;
    totals.insert(code, total);
    // 10^15 - total to the whole number, halves up, worked out exactly in ten-thousandths. (From
    // 10^14, 15 places wide, a total above 10^14 would give a negative key, and "-" sorts after
    // the blanks of every other key: the largest totals would rank last. From 10^15 every total
    // an amount holds gives a positive key of at most 16 places.) Worked wider than an amount:
    // a total stopped at the negative end would otherwise wrap round and rank first.
    const __int128 below = static_cast<__int128>(total.raw) - Currency::kScale / 2;
    const __int128 ceiling = below / Currency::kScale + (below % Currency::kScale > 0 ? 1 : 0);
    char order[64];
    std::snprintf(order, sizeof order, "%16lld", static_cast<long long>(1000000000000000LL - ceiling));
    kept.append(QString::number(group) + QLatin1String(order) + u'\t' + Work.KeyList[i] + u'\t' + ValueText(total));
  }
  Work.KeyList = kept;
  // 2. Groups in order, keys by descending total; equal whole totals by the key line's text.
  Work.KeyList.sort(Qt::CaseInsensitive);
  for (QString& line : Work.KeyList) line = line.mid(line.indexOf(u'\t') + 1);
  // 3.
  InsertGroupHeaders(FRequest.Kind, Work.KeyList);
  // The amounts beside the lines: a key's total, a header's filled in below.
  std::vector<Currency> amounts;
  amounts.reserve(Work.KeyList.size());
  for (const QString& line : Work.KeyList) amounts.push_back(IsHeaderLine(line) ? Currency() : totals.value(GetTabField(line, 1)));
  // The header's and the other-line's figures exact beside them: the graph's shares are ratios
  // of these, true also past what an amount holds.
  std::vector<nk::WideSum> sums(amounts.begin(), amounts.end());
  // 4. Each header carries its group's total of positive amounts as field 4.
  nk::WideSum sum;  // exact; the text narrowed once into the header (a stop is told over the graph)
  for (qsizetype i = Work.KeyList.size() - 1; i >= 0; --i) {
    if (IsHeaderLine(Work.KeyList[i])) {
      sums[i] = sum;
      amounts[i] = sum.Within();
      Work.KeyList[i] = JoinTabFields(Work.KeyList[i], QString(), ValueText(amounts[i]));
      sum = nk::WideSum{};
    } else if (const Currency v = amounts[i]; v.raw > 0) {
      sum += v;
    }
  }
  // 5. The other-line: where the keys under the threshold of a group begin. The keys stay;
  // the graph draws the other-line in their place.
  nk::WideSum groupTotal;
  nk::WideSum rest;  // what the group's keys from here on hold; exact, as keys of both signs come off
  bool otherAllowed = false;
  for (qsizetype i = 0; i < Work.KeyList.size(); ++i) {
    const QString line = Work.KeyList[i];
    const Currency v = amounts[i];
    if (IsHeaderLine(line)) {
      groupTotal = sums[i];
      rest = sums[i];
      otherAllowed = true;
      continue;
    }
    if (groupTotal.raw != 0 && rest.raw > 0 && otherAllowed &&
        v.ToExtended() / groupTotal.ToExtended() * 100 < kOtherThreshold) {
      QStringList members;
      for (qsizetype j = i; j < Work.KeyList.size() && !IsHeaderLine(Work.KeyList[j]); ++j) members << GetTabField(Work.KeyList[j], 3);
      const QString code = GetTabField(line, 1);
      const QString otherCode = code.left(1) + u'W' + KeyGroup(FRequest.Kind, code) + QStringLiteral("00000");
      const QString caption = QStringLiteral("その他(占有率") + QString::number(kOtherThreshold) +
                              (accounts ? QStringLiteral("％未満のｱｶｳﾝﾄ)") : QStringLiteral("％未満のｶﾃｺﾞﾘｰ)"));
      const Currency others = rest.Within();
      Work.KeyList.insert(i, JoinTabFields(otherCode, caption, members.join(u';'), ValueText(others)));
      amounts.insert(amounts.begin() + i, others);
      sums.insert(sums.begin() + i, rest);
      ++i;
      otherAllowed = false;
    }
    rest -= v;
  }
  Work.Series.Reset(1);
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    Work.Series.Append({amounts[i]});
    if (sums[i].Beyond()) Work.Series.SetSum(static_cast<int>(i), sums[i]);
  }
}

void TDataForm::FillDatedAmounts() {
  Work.Series.Reset(0);
  for (int i = 0; i < Work.KeyList.size(); ++i) {
    Work.Series.Append({});
    const QString code = GetTabField(Work.KeyList[i], 1).left(kCodeLength);
    if (code.isEmpty()) continue;
    std::vector<TDatedAmount> amounts;
    for (const WorkTable::Row& row : FRows.OfCode(code, kCodeLength)) {
      // The key's date straight from its characters; a text that is no key date read as a date text.
      char bytes[10] = {};
      for (int b = 0; b < 10; ++b) bytes[b] = static_cast<char>(row.KeyAt(kCodeLength + b).unicode() & 0x7F);
      TDateTime date = 0;
      if (!nk::ReadKeyDate(bytes, date)) date = ParseDate(row.Key().mid(kCodeLength, 10));
      amounts.push_back({date, row.KeyAt(kCodeLength + 10), row.Value});
    }
    Work.Series.SetDated(i, std::move(amounts));
  }
}

bool TDataForm::FinishKeyList() {
  Work.Series.Reset(0);
  if (FRequest.Is({Kind::LoanGraph})) {
    FillDatedAmounts();
    Work.Series.Describe(Work.KeyList, FRequest.Kind);
    return !Work.KeyList.isEmpty();
  }
  if (FRequest.Is({Kind::BudgetActualGraph, Kind::PeriodCompareGraph})) FinishPairs();
  else if (FRequest.Is({Kind::YearOverYearGraph})) FinishYearOverYear();
  else if (FRequest.Is({Kind::AccountShareGraph, Kind::AbcGraph})) FinishShares();
  else {
    if (FRequest.Is({Kind::AccountShareTrendGraph, Kind::CategoryShareTrendGraph}))
      KeepShareTrendKeyLimit(FRequest.Kind, Work.KeyList);
    InsertGroupHeaders(FRequest.Kind, Work.KeyList);
    FillDatedAmounts();
  }
  Work.Series.Describe(Work.KeyList, FRequest.Kind);
  return !Work.KeyList.isEmpty();
}

}  // namespace nkgrf
