// The journal builder of the graph data module: member balances of the account keys, their
// opening rows and revaluation rows, and one row per journal amount that falls on a key.
//
// The lines of the period are read once, in date order, for all keys together. A line is
// valued only for the keys one of whose member codes it names (a hash from member code to
// keys); keys that a line can reach through a derived code (cash-flow and transfer keys) are
// valued for every line. A key's revaluation rows are written when a line reaches it, up to that
// line's date, and at the end up to the period's last day: the member balances of a key change
// only through lines that reach it, so the rows are those of a day-by-day walk.
#include <QHash>

#include <algorithm>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "data/RateDays.h"
#include "data/RequestChecks.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "graphs/GCommon.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nkgrf {

namespace {

constexpr int kCodeLength = 8;

bool IsAccountClassKey(const QString& code) {
  const QChar c = code.isEmpty() ? QChar() : code[0];
  return c == u'0' || c == u'1' || c == u'2' || c == u'4';
}

// A key a line may reach through a code the line does not name itself: cash-flow rows ("9S")
// and transfer categories ("M"), or members that are not plain 8-character codes.
bool ReachedByDerivedCodes(const QString& code, const QString& members) {
  if (code.startsWith(QLatin1String("9S")) || code.startsWith(u'M')) return true;
  for (QStringView piece : QStringView(members).split(u';'))
    if (!piece.isEmpty() && piece.size() != kCodeLength) return true;
  return false;
}

QString Text(TDateTime date) { return nk::KeyDateText(date); }

}  // namespace

nk::WideSum TDataForm::MemberValue(const MemberBalance& Entry, const QString& Date) const {
  // A balance past the range (Data's stopped) is valued whole.
  const bool whole = Entry.Exact.Beyond();
  // A holding whose quantity times its price, or a foreign balance whose value in the base
  // currency, is past the range is kept whole too.
  if (Entry.Brand)
    return GetBrandBaseValueWide(Entry.Data.Brand, Date, whole ? Entry.Exact.ToDouble() : Entry.Data.Value.ToDouble());
  if (Entry.Foreign) return ToBaseValueWide(Entry.Data.MType, Date, whole ? Entry.Exact : nk::WideSum(Entry.Data.Value));
  return Entry.Exact;
}

nk::WideSum TDataForm::GetOpeningBalance(const QString& Code, const QString& Row, TDateTime Start, TDateTime End) {
  const TDateTime s = ParseDate(GetTabField(Row, 6));
  const Currency opening = Currency::FromDouble(ParseFloat(GetTabField(Row, 7)));
  // As the register's carried balance: the carry into m holds the lines before it (those before
  // the start date too) and, once m is after the start, the opening balance.
  TDateTime m = GetPeriodDate(duMonthly, 0, Start);
  if (m > CurMonthStart) m = CurMonthStart;
  Currency carry = GetViewerValue(QStringLiteral("A") + Text(m) + Code);
  bool fromFirstLine = false;
  if (nk::AtRangeEnd(carry)) {
    // A carry at the range's end stands for a sum beyond it whose true value the viewer table
    // cannot hold: the lines are summed from the journal's first line instead, as the carries are.
    carry = Currency();
    fromFirstLine = true;
  }
  nk::WideSum balance(carry);
  // A start date in the period brings the opening balance on that day (BuildKeys), not before.
  if (Start > s && (fromFirstLine || !(m > s))) balance += opening;
  if (Start <= m && !fromFirstLine) return balance;
  const QString from = fromFirstLine ? QString() : Text(m), until = Text(Start);
  const bool deposit = nk::CharAt(Code, 2) == u'S' && nk::CharAt(Code, 3) == u'4';
  const QString investAcc = QStringLiteral("1A4") + Code.mid(3, 5);
  TActualTable& a = *ActualTable;
  TActData line;
  // Worked wide; the caller keeps it exact and narrows it where it shows it.
  for (a.Find(from); !a.Eof(); a.Next()) {
    ActDataGet(line, deposit);
    if (line.JDate >= until) break;
    if (deposit) {
      if (!IsTradeAct(line.ActType, true) || line.AccNo != investAcc) continue;
      switch (line.TRType) {
        case ttPossBuy: case ttBuyBack: case ttCreBuy: balance -= line.AValue; balance -= line.IValue; break;
        case ttPossSell: case ttCreSell: case ttSellBack: balance -= line.AValue; balance += line.IValue; break;
        default: break;
      }
      continue;
    }
    if (line.AccNo == Code) balance += line.AValue;
    if (line.CatNo == Code) {
      if (IsAccNo(Code)) {
        if (line.CValue.IsZero()) balance -= line.AValue;
        else balance += line.CValue;
      } else if (IsBrandCode(Code)) {
        balance += line.CValue;
      }
    }
  }
  return balance;
}

void TDataForm::BuildKeys(QChar Flag, TDateTime Start, TDateTime End) {
  FKeys.clear();
  FBalances.clear();
  const QString startText = Text(Start);
  // An account's balance at the period start is worked out once, however many keys hold it.
  QHash<QString, nk::WideSum> openings;
  for (int i = 0; i < Work.KeyList.size(); ++i) {
    KeyBuild k;
    k.Line = i;
    k.Code = GetTabField(Work.KeyList[i], 1);
    k.Members = GetTabField(Work.KeyList[i], 3);
    k.Cell.Code = QStringLiteral(".2") + k.Code;
    k.Cell.Date1 = Start;
    k.Cell.Date2 = End;
    k.Cell.KeyNoStr = k.Members;
    k.Cell.DispUnit = duDaily;
    k.First = static_cast<int>(FBalances.size());
    k.Tracked = Start;
    if (IsAccountClassKey(k.Code) && !k.Members.isEmpty()) {
      for (const QString& row : *AccountList) {
        if (!row.startsWith(u'.')) continue;
        const QString code = row.mid(2, kCodeLength);
        if (code.size() != kCodeLength || !k.Members.contains(code)) continue;
        MemberBalance e;
        e.Data.AccNo = code;
        e.Data.ADate = GetTabField(row, 6);
        e.Start = ParseDate(e.Data.ADate);
        const auto known = openings.constFind(code);
        // Exact, also past the range: a key sums it with its other members' before it is shown.
        e.Exact = known != openings.constEnd() ? *known : GetOpeningBalance(code, row, Start, End);
        if (known == openings.constEnd()) openings.insert(code, e.Exact);
        e.Data.Value = e.Exact.Within();
        if (Start <= e.Start && e.Start < End) e.Opening = Currency::FromDouble(ParseFloat(GetTabField(row, 7)));
        e.Brand = IsBrandRow(row);
        if (e.Brand) {
          e.Data.Brand = GetTabField(row, 3);
          GetBrandMType(e.Data.Brand, e.Data.MType);
        } else {
          e.Data.MType = GetAccMType(code);
          // A loan's balance stays in the loan's currency, as its interest lines, its amount and
          // the figures of its window are: valued in yen it would be stacked and drawn beside them.
          e.Foreign = !IsBaseMType(e.Data.MType) && !FRequest.Is({Kind::LoanGraph});
        }
        k.Revalued = k.Revalued || e.Brand || e.Foreign;
        FBalances.push_back(e);
      }
    }
    k.Count = static_cast<int>(FBalances.size()) - k.First;
    if (k.Count > 0) {
      // The balances carried into the period, valued the day before it starts (or at its end).
      const QString at = FRequest.EndRateMode ? FRequest.Date2 : Text(Start - 1);
      nk::WideSum carried;  // exact over members of both signs
      // A member starting later in the period brings the lines dated before its start.
      for (int j = k.First; j < k.First + k.Count; ++j) carried += MemberValue(FBalances[j], at);
      if (const Currency sum = carried.Within(); !sum.IsZero()) AddReportRow(Flag, k.Code, sum, startText);
    }
    FKeys.push_back(k);
  }
}

void TDataForm::AddRevaluationRows(KeyBuild& Key, QChar Flag, TDateTime UpTo) {
  if (Key.Tracked > UpTo) return;
  // A member's opening balance on its start day, valued then, after which its balance holds it.
  const auto opening = [&](MemberBalance& e, const QString& day) {
    MemberBalance only = e;
    only.Data.Value = e.Opening;
    only.Exact = e.Opening;
    const Currency v = MemberValue(only, FRequest.EndRateMode ? FRequest.Date2 : day).Within();
    e.Exact += e.Opening;
    e.Data.Value = e.Exact.Within();
    return v;
  };
  if (!Key.Revalued || FRequest.EndRateMode) {
    // Nothing changes value from day to day: only the members that open meanwhile give rows.
    for (int j = Key.First; j < Key.First + Key.Count; ++j) {
      MemberBalance& e = FBalances[j];
      if (e.Start < Key.Tracked || e.Start > UpTo) continue;
      const QString day = Text(e.Start);
      const Currency v = opening(e, day);
      if (!v.IsZero()) AddReportRow(Flag, Key.Code, v, day);
    }
    Key.Tracked = UpTo + 1;
    return;
  }
  for (const TDateTime d : RevaluationDays(Key, UpTo)) {
    const QString day = Text(d), before = Text(d - 1);
    for (int j = Key.First; j < Key.First + Key.Count; ++j) {
      const MemberBalance& e = FBalances[j];
      if (e.Start >= d || !(e.Brand || e.Foreign) || e.Data.Value.IsZero()) continue;
      // Narrowed once into the row; a change past the range is told over the graph.
      const Currency change = (MemberValue(e, day) - MemberValue(e, before)).Within();
      if (!change.IsZero()) AddReportRow(Flag, Key.Code, change, day);
    }
    for (int j = Key.First; j < Key.First + Key.Count; ++j) {
      MemberBalance& e = FBalances[j];
      if (e.Start != d) continue;
      const Currency v = opening(e, day);
      if (!v.IsZero()) AddReportRow(Flag, Key.Code, v, day);
    }
  }
  Key.Tracked = UpTo + 1;
}

void TDataForm::ReadRateDays() {
  FRateDaysRead = true;
  FRateDaysIrregular = !nk::ReadRateDays(*MRateTable, *BRateTable, FRateDays);
}

std::vector<TDateTime> TDataForm::RevaluationDays(const KeyBuild& Key, TDateTime UpTo) {
  std::vector<TDateTime> days;
  if (Key.Tracked > UpTo) return days;
  if (!FRateDaysRead) ReadRateDays();
  if (FRateDaysIrregular) {
    for (TDateTime d = Key.Tracked; d <= UpTo; d += 1) days.push_back(d);
    return days;
  }
  // A member's value moves only where its rate or price does (a look-up gives the latest row on
  // or before the day, the first row before it), and a member opens on its start day: on any
  // other day the walk would write nothing.
  const auto first = std::lower_bound(FRateDays.begin(), FRateDays.end(), Key.Tracked);
  const auto last = std::upper_bound(first, FRateDays.end(), UpTo);
  days.assign(first, last);
  for (int j = Key.First; j < Key.First + Key.Count; ++j)
    if (const TDateTime s = FBalances[j].Start; s >= Key.Tracked && s <= UpTo) days.push_back(s);
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

void TDataForm::ApplyLineToBalances(KeyBuild& Key, const TActData& Line) {
  for (int side = 1; side <= 3; ++side) {
    QString code;
    Currency amount;
    if (!GetActSideValue(side, Line, code, amount)) continue;
    for (int j = Key.First; j < Key.First + Key.Count; ++j) {
      if (FBalances[j].Data.AccNo == code) {
        // Lines of both signs that take the balance past the range's end and back leave it true.
        FBalances[j].Exact += amount;
        FBalances[j].Data.Value = FBalances[j].Exact.Within();
        break;
      }
    }
  }
}

nk::WideSum TDataForm::LineAmount(const KeyBuild& Key, const TActData& Line, bool& Falls) const {
  TActData line = Line;
  if (FRequest.EndRateMode) line.JDate = FRequest.Date2;
  nk::WideSum value;
  // A loan's movements in its own currency (see BuildKeys).
  Falls = GetObjRecValueWide(Key.Cell, FRequest.Is({Kind::LoanGraph}), line, value);
  // A single account whose lines move brand quantities: each counted side in the base currency,
  // the brand side at its price, instead of a quantity added to money.
  const bool accountGraph = FRequest.Is({Kind::AccountTrendGraph, Kind::AccountShareTrendGraph});
  if (!Falls || !accountGraph || FRequest.Order1 != 0 || !IsLeafAccRow(Key.Cell.Code)) return value;
  nk::WideSum sum;
  bool brandSide = false;
  for (int side = 1; side <= 3; ++side) {
    QString code;
    Currency amount;
    if (!GetActSideValue(side, line, code, amount) || !Key.Members.contains(code)) continue;
    if (IsBrandCode(code)) {
      brandSide = true;
      sum += GetBrandBaseValueWide(line.Brand, line.JDate, amount.ToDouble());
    } else {
      sum += ToBaseValueWide(nk::CachedAccMType(code), line.JDate, amount);
    }
  }
  return brandSide ? sum : value;
}

bool TDataForm::MakeActualRows(QChar Flag) {
  TDateTime start = ParseDate(FRequest.Date1), end = ParseDate(FRequest.Date2) + 1;
  if (FRequest.Is({Kind::AccountShareGraph})) start = end = ParseDate(FRequest.Date1) + 1;
  if (Flag == u'1' && FRequest.Is({Kind::PeriodCompareGraph})) {
    start = ParseDate(FRequest.SDate1);
    end = ParseDate(FRequest.SDate2) + 1;
  }
  const QString startText = nk::PeriodEndText(start), endText = nk::PeriodEndText(end);
  nk::OpenedTable viewer(*ViewerTable, 1);
  nk::OpenedTable actual(*ActualTable, 1);
  nk::OpenedTable trade(*TradeTable, 2);
  BuildKeys(Flag, start, end);

  // Member code -> the keys that hold it; keys reached through derived codes see every line.
  QHash<QString, std::vector<int>> byCode;
  std::vector<int> everyLine;
  for (int i = 0; i < static_cast<int>(FKeys.size()); ++i) {
    const KeyBuild& k = FKeys[i];
    if (ReachedByDerivedCodes(k.Code, k.Members)) {
      everyLine.push_back(i);
      continue;
    }
    for (QStringView piece : QStringView(k.Members).split(u';')) {
      if (piece.isEmpty()) continue;
      std::vector<int>& keys = byCode[piece.toString()];
      if (keys.empty() || keys.back() != i) keys.push_back(i);
    }
  }
  const bool groupsUsed = !FRequest.GroupList.isEmpty();
  std::vector<int> seen(FKeys.size(), -1);
  std::vector<int> reached;
  int lineNo = 0;

  ProgBarOpenDate(nullptr, QStringLiteral("該当するデータを抽出しています。　　しばらくお待ちください。"), 360, start, end,
                  false);
  try {
    TActualTable& a = *ActualTable;
    TActData line;
    QString lastDay;
    TDateTime day = 0;
    for (a.Find(startText); !a.Eof(); a.Next(), ++lineNo) {
      ActDataGet(line, true);
      if (line.JDate >= endText) break;
      if (line.JDate != lastDay) {
        lastDay = line.JDate;
        day = ParseDate(line.JDate);
        ProgBarStep(line.JDate, 1, false);
      }
      reached.clear();
      const auto reach = [&](const QString& code) {
        const auto it = byCode.constFind(code);
        if (it == byCode.constEnd()) return;
        for (int k : *it)
          if (seen[k] != lineNo) {
            seen[k] = lineNo;
            reached.push_back(k);
          }
      };
      reach(line.AccNo);
      reach(line.CatNo);
      if (line.AccNo.size() >= 2) {
        QString cash = line.AccNo;
        cash[1] = u'S';
        reach(cash);
      }
      for (int k : everyLine) reached.push_back(k);
      if (reached.empty()) continue;
      std::sort(reached.begin(), reached.end());
      const QString grpNo = groupsUsed ? a.JGrpNo() : QString();
      for (int k : reached) {
        KeyBuild& key = FKeys[k];
        if (key.Count > 0) AddRevaluationRows(key, Flag, day);
        bool falls = false;
        const nk::WideSum amount = LineAmount(key, line, falls);
        if (falls && InGroupList(grpNo)) AddReportRow(Flag, key.Code, amount, line.JDate);
        if (key.Count > 0) ApplyLineToBalances(key, line);
      }
    }
  } catch (...) {
    ProgBarClose();
    throw;
  }
  ProgBarClose();
  for (KeyBuild& key : FKeys)
    if (key.Count > 0) AddRevaluationRows(key, Flag, end - 1);
  return true;
}

}  // namespace nkgrf
