#include "reports/frame/ReportActualRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/AccBalances.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/RateDays.h"
#include "data/RequestChecks.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportKeyIndex.h"
#include "reports/frame/ReportRowWriter.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {

namespace {

const QString kSys0 = QStringLiteral("SYSLINE0");
const QString kSys1 = QStringLiteral("SYSLINE1");
const QString kSys2 = QStringLiteral("SYSLINE2");
const QString kSys3 = QStringLiteral("SYSLINE3");
const QString kSys4 = QStringLiteral("SYSLINE4");
const QString kTot0 = QStringLiteral("TOTLINE0");
const QString kTot1 = QStringLiteral("TOTLINE1");
const QString kTot3 = QStringLiteral("TOTLINE3");
const QString kSeq0 = QStringLiteral("0000");

QString DayText(TDateTime Day) { return nk::DateToText(Day); }

struct KeyState {
  QString code;     // 8-character code
  QString members;  // field 3
  bool several = false;  // the members hold other codes than the key's own
  TObjRec obj;      // what a line is tested against
  int mode = 0;
  QString mtype;
  bool mline = false;  // an own-currency copy of the account totals
  bool quantities = false;  // a brand holding in quantity mode
  double carryCount = 0;     // quantity held before the period (quantity mode)
  double openingCount = 0;   // the opening holding of a holding starting in the period, still to come
  int group = -1;
  int lines = 0;
  // The running balance, exact: lines of both signs that take it past the range's end and back
  // leave it true; a balance written past the range stops at its end.
  nk::WideSum balance;
  double qty = 0;
  TEntrySplit sums;  // the quantities; the money goes into the exact sums below
  nk::WideSum in, out, innerIn, innerOut;
  // The account totals' opening: the carry and the start balances of members that start in the
  // period, summed exact and written as one figure at the close (a carry past the range's end
  // that a member's start brings back is true).
  nk::WideSum opening;
  bool openingRows = false;
};

struct Group {
  int key = 0;
  AccBalances records;
  nk::WideSum gain, loss;  // exact, narrowed where a key's totals are written
};

class Pass {
 public:
  Pass(TDataForm& Form, const ReportCall& Request, const ReportWork& Work, ReportRowWriter& Writer, TReadType ReadType,
       const QStringList& Keys)
      : form_(Form),
        request_(Request),
        writer_(Writer),
        readType_(ReadType),
        keysText_(Keys),
        requestedKeys_(Work.KeyList.size()),
        rules_(Request, Work),
        index_(Keys) {}

  bool Run();

 private:
  void Setup();
  void Openings();
  void AdvanceTo(TDateTime LastDay);
  void ReadEventDays();
  void ValueDay(Group& g, KeyState& k, const QString& prev, const QString& today);
  void CountDay(Group& g, KeyState& k, const QString& today);
  void Line(const TActData& Line, const QString& JKey);
  void Post(const TActData& Line);
  void Closing();

  nk::WideSum MemberValue(const KeyState& k, const TAccData& e, const QString& day) const;
  void AddValueLine(KeyState& k, nk::WideSum v, const QString& name, const QString& actNo, const QString& keyNo,
                    const QString& date);
  void AddCountLine(KeyState& k, double q, const QString& name, const QString& actNo, const QString& keyNo,
                    const QString& date);
  void SetMLine(const KeyState& k) { DrillIsMLine = k.mline; }

  TDataForm& form_;
  const ReportCall& request_;
  ReportRowWriter& writer_;
  TReadType readType_;
  const QStringList& keysText_;
  qsizetype requestedKeys_;  // keys before the account totals' own-currency copies
  ReportEntryRules rules_;
  ReportKeyIndex index_;
  LedgerGrouping kind_ = LedgerGroupingOf(request_.Kind);
  std::vector<KeyState> keys_;
  std::vector<Group> groups_;
  QHash<QString, std::vector<int>> groupsOf_;  // member code -> groups holding its record
  std::vector<unsigned> postedStamp_;
  unsigned stamp_ = 0;
  TDateTime start_ = 0, end_ = 0;
  QString startText_, endNextText_;
  TDateTime nextDay_ = 0;  // the next day every group values
  // The days a rate or price takes effect or a member opens, ascending (nk::ReadRateDays), read
  // when the walk first needs them; everyDay_ when a rate's date is no day and every day is walked.
  std::vector<TDateTime> eventDays_;
  bool eventDaysRead_ = false;
  bool everyDay_ = false;
};

nk::WideSum Pass::MemberValue(const KeyState& k, const TAccData& e, const QString& day) const {
  return ReportBalanceWide(kind_, e, k.mode, k.mtype, day);
}

void Pass::AddValueLine(KeyState& k, nk::WideSum v, const QString& name, const QString& actNo, const QString& keyNo,
                        const QString& date) {
  k.balance += v;
  if (kind_ == LedgerGrouping::AccountTotals && (actNo == kSys1 || actNo == kSys2)) {
    k.opening += v;
    k.openingRows = true;
    ++k.lines;
    return;
  }
  SetMLine(k);
  writer_.WriteValueRow(readType_, k.code, kSeq0, actNo, date, keyNo, name, v, k.balance);
  ++k.lines;
}

void Pass::AddCountLine(KeyState& k, double q, const QString& name, const QString& actNo, const QString& keyNo,
                        const QString& date) {
  k.qty += q;
  SetMLine(k);
  writer_.WriteCountRow(readType_, k.code, kSeq0, actNo, date, keyNo, name, q, k.qty);
  ++k.lines;
}

void Pass::Setup() {
  const bool second = readType_ == rtRepo2 && kind_ == LedgerGrouping::PeriodCompare;
  start_ = ParseDate(second ? request_.SDate1 : request_.Date1);
  end_ = ParseDate(second ? request_.SDate2 : request_.Date2);
  startText_ = DayText(start_);
  endNextText_ = nk::PeriodEndText(end_ + 1);
  nextDay_ = start_;
  keys_.resize(size_t(keysText_.size()));
  for (int j = 0; j < keysText_.size(); ++j) {
    KeyState& k = keys_[size_t(j)];
    const QString& line = keysText_.at(j);
    k.code = GetTabField(line, 1);
    k.members = GetTabField(line, 3);
    for (QStringView member : QStringView(k.members).split(u';'))
      if (!member.isEmpty() && member != k.code) k.several = true;
    k.mline = kind_ == LedgerGrouping::AccountTotals && j >= requestedKeys_;
    QString code = QStringLiteral(".2") + k.code;
    if (kind_ == LedgerGrouping::AccountTotals) {
      const QChar second = k.code.size() > 1 ? k.code.at(1) : QChar();
      const QString row = AccountList->Lines().value(AccountList->IndexOfKey(k.code));
      code = second == u'F' || second == u'H' || second == u'I' || row.isEmpty() ? QStringLiteral("+2") + k.code
                                                                                  : GetTabField(row, 1);
    }
    k.obj = TObjRec{code, start_, end_ + 1, k.members, duDaily};
    DrillIsMLine = k.mline;
    k.mode = GetCurrencyMode(request_, k.code, k.mtype);
    k.quantities = k.mode == 1 && IsBrandCode(k.code);
    const QChar cls = k.code.isEmpty() ? QChar() : k.code.at(0);
    if (!(cls == u'0' || cls == u'1' || cls == u'2' || cls == u'4')) continue;
    bool any = false;
    for (const QString& row : AccountList->Lines())
      if (row.startsWith(u'.') && k.members.contains(row.mid(2, 8))) {
        any = true;
        break;
      }
    if (!any) continue;
    // The quantity held before the period reads the trades by position, before the pass opens
    // the trade table on its line order.
    if (k.quantities) k.carryCount = nk::BrandCarryCount(*form_.Engine, k.code, startText_, endNextText_, &k.openingCount);
    k.group = int(groups_.size());
    groups_.push_back(Group{j, {}, {}, {}});
  }
  postedStamp_.assign(groups_.size(), 0);
}

void Pass::Openings() {
  for (Group& g : groups_) {
    KeyState& k = keys_[size_t(g.key)];
    const double carryCount = k.carryCount;
    for (const QString& row : AccountList->Lines()) {
      if (!row.startsWith(u'.')) continue;
      const QString acc = row.mid(2, 8);
      if (!k.members.contains(acc)) continue;
      nk::AddMemberCarry(*form_.Engine, acc, row, start_, end_ + 1, carryCount, g.records);
      groupsOf_[acc].push_back(int(&g - groups_.data()));
    }
    if (k.quantities) {
      // Also a holding starting later: its trades before the period (before its start) would
      // otherwise be lost from every quantity of the period.
      double q = 0;
      for (const TAccData& e : g.records.Records()) q += e.BCount;
      if (q != 0 || kind_ == LedgerGrouping::AccountDetail)
        AddCountLine(k, q, QStringLiteral("<繰越数量>"), kSys1, k.code, startText_);
      continue;
    }
    const QString valueDate = request_.PeriodEndValuation ? request_.Date2 : DayText(start_ - 1);
    // Every member, also one starting later: its lines dated before the period (before its start)
    // would otherwise be lost from every balance of the period.
    nk::WideSum carried;  // exact over members of both signs
    for (size_t i = 0; i < g.records.Records().size(); ++i)
      carried += ReportBalanceExact(kind_, g.records, i, k.mode, k.mtype, valueDate);
    if (!carried.IsZero() || kind_ == LedgerGrouping::AccountDetail)
      AddValueLine(k, carried, QStringLiteral("<繰越残高>"), kSys1, k.code, startText_);
  }
}

void Pass::ValueDay(Group& g, KeyState& k, const QString& prev, const QString& today) {
  if (!request_.PeriodEndValuation) {
    for (size_t i = 0; i < g.records.Records().size(); ++i) {
      const TAccData& e = g.records.Records()[i];
      // From the day after the start, and before it while the account holds amounts of lines dated
      // before its start: left at their own days' rates they would keep the balance off its value.
      if (!(e.ADate < today) && e.Value.IsZero()) continue;
      bool brand = false;
      const nk::WideSum change = ReportBalanceChange(kind_, g.records, i, k.mode, k.mtype, prev, today, brand);
      if (change.IsZero()) continue;
      const bool gain = change.raw > 0;
      if (brand)
        AddValueLine(k, change, gain ? QStringLiteral("【銘柄評価益】") : QStringLiteral("【銘柄評価損】"), kSys4, e.AccNo, today);
      else
        AddValueLine(k, change, gain ? QStringLiteral("【為替評価益】") : QStringLiteral("【為替評価損】"), kSys3, e.AccNo, today);
      (gain ? g.gain : g.loss) += change;
    }
  }
  const QString valueDate = request_.PeriodEndValuation ? request_.Date2 : today;
  for (size_t i = 0; i < g.records.Records().size(); ++i) {
    const TAccData& e = g.records.Records()[i];
    if (e.ADate != today) continue;
    // The opening balance alone: the member's lines before its start are in its balance already.
    TAccData opening = e;
    opening.Value = g.records.Open(i);
    const nk::WideSum v = MemberValue(k, opening, valueDate);
    if (v.IsZero() && kind_ != LedgerGrouping::AccountDetail) continue;
    if (kind_ == LedgerGrouping::AccountDetail && k.code.startsWith(u'4') && !e.AccNo.startsWith(u'4')) {
      // A calculated account shows the openings of calculated members only; the others still
      // enter its balance.
      k.balance += v;
      continue;
    }
    AddValueLine(k, v, QStringLiteral("<開始残高>"), kSys2, e.AccNo, today);
  }
}

void Pass::CountDay(Group& g, KeyState& k, const QString& today) {
  // The opening holding alone: the holding's trades before its start count on their own dates.
  for (const TAccData& e : g.records.Records())
    if (e.ADate == today && k.openingCount != 0)
      AddCountLine(k, std::exchange(k.openingCount, 0.0), QStringLiteral("<開始数量>"), kSys2, e.AccNo, today);
}

void Pass::ReadEventDays() {
  eventDaysRead_ = true;
  everyDay_ = !nk::ReadRateDays(*form_.MRateTable, *form_.BRateTable, eventDays_);
  for (const Group& g : groups_)
    for (const TAccData& e : g.records.Records())
      if (nk::IsRequestDateText(e.ADate)) eventDays_.push_back(ParseDate(e.ADate));
  std::sort(eventDays_.begin(), eventDays_.end());
  eventDays_.erase(std::unique(eventDays_.begin(), eventDays_.end()), eventDays_.end());
}

void Pass::AdvanceTo(TDateTime LastDay) {
  if (groups_.empty() || nextDay_ > LastDay) {
    if (nextDay_ <= LastDay) nextDay_ = LastDay + 1;
    return;
  }
  if (!eventDaysRead_) ReadEventDays();
  const auto valueDay = [this](TDateTime day) {
    const QString prev = DayText(day - 1), today = DayText(day);
    for (Group& g : groups_) {
      KeyState& k = keys_[size_t(g.key)];
      if (k.quantities) CountDay(g, k, today);
      else ValueDay(g, k, prev, today);
    }
  };
  if (everyDay_) {
    for (; nextDay_ <= LastDay; nextDay_ += 1) valueDay(nextDay_);
    return;
  }
  // Only a rate or price change or a member's start writes a line: the other days are passed
  // over, so a period to the year 9999 costs what its data costs.
  for (auto it = std::lower_bound(eventDays_.begin(), eventDays_.end(), nextDay_);
       it != eventDays_.end() && *it <= LastDay; ++it)
    valueDay(*it);
  nextDay_ = LastDay + 1;
}

void Pass::Post(const TActData& L) {
  if (groups_.empty()) return;
  if (++stamp_ == 0) {
    std::fill(postedStamp_.begin(), postedStamp_.end(), 0u);
    stamp_ = 1;
  }
  QString cash = L.AccNo;
  if (cash.size() > 1) cash[1] = u'S';
  for (const QString* code : std::initializer_list<const QString*>{&L.AccNo, &L.CatNo, &cash}) {
    const auto it = groupsOf_.constFind(*code);
    if (it == groupsOf_.cend()) continue;
    for (int gi : *it) {
      if (postedStamp_[size_t(gi)] == stamp_) continue;
      postedStamp_[size_t(gi)] = stamp_;
      groups_[size_t(gi)].records.Post(L);
    }
  }
}

void Pass::Line(const TActData& Original, const QString& JKey) {
  const TDateTime date = ParseDate(Original.JDate);
  AdvanceTo(date);
  TActData valued = Original;
  if (request_.PeriodEndValuation) valued.JDate = request_.Date2;
  const QString seq = nk::KeyOrder(JKey), actNo = nk::KeyActNo(JKey);
  static thread_local std::vector<int> candidates;
  index_.Candidates(Original.AccNo, Original.CatNo, candidates);
  for (int j : candidates) {
    KeyState& k = keys_[size_t(j)];
    DrillIsMLine = k.mline;
    TActData line = valued;
    nk::WideSum amount;  // whole: a single trade may be worth more than an amount holds
    if (!GetObjRecValueWide(request_, k.obj, k.mode, line, amount)) continue;
    QString subKey;
    if (!rules_.Check(readType_, line, k.code, k.members, Original.GrpNo, subKey)) continue;
    const TEntrySplit s = SplitEntry(kind_, k.obj.Code, k.members, line, k.mode, amount);
    if (kind_ == LedgerGrouping::AccountDetail && k.several && !k.quantities) {
      // Deviation: the rows of a key holding several accounts show what each line moved it by
      // (Report02Rows); the totals sum those columns, not each member's side of a line (a sale
      // inside an investment account gave 245,000 in and 270,000 out over rows of 29,000 and 54,000).
      (amount.raw >= 0 ? k.in : k.out) += amount;
    } else {
      k.in += s.In;
      k.out += s.Out;
      // In and Out may already hold the line's amount (a closing's cash takes it whole, a sale's
      // deposit and holding their sides): adding the whole amount again as an inner movement left an
      // investment account's totals 140 dollars (19,600 yen) off its closing balance.
      (s.InnerRest.raw >= 0 ? k.innerIn : k.innerOut) += s.InnerRest;
    }
    k.sums.CountIn += s.CountIn;
    k.sums.CountOut += s.CountOut;
    if (k.quantities) {
      k.qty += line.BCount;
      writer_.WriteCountRow(readType_, k.code, seq, actNo, Original.JDate, subKey, {}, line.BCount, k.qty);
    } else {
      k.balance += amount;
      writer_.WriteValueRow(readType_, k.code, seq, actNo, Original.JDate, subKey, {}, amount, k.balance);
    }
    ++k.lines;
  }
  Post(valued);
}

void Pass::Closing() {
  const QString endDate = QStringLiteral("9999/99/99");
  for (KeyState& k : keys_) {
    if (k.lines <= 0) continue;
    SetMLine(k);
    // Exact: the work table keeps each figure whole, and its reader narrows it where shown.
    const auto value = [&](const QString& actNo, nk::WideSum amount, nk::WideSum balance, const QString& date) {
      writer_.WriteValueRow(readType_, k.code, kSeq0, actNo, date, {}, {}, amount, balance);
    };
    const Group* g = k.group >= 0 ? &groups_[size_t(k.group)] : nullptr;
    switch (kind_) {
      case LedgerGrouping::AccountTotals:
        if (k.openingRows) value(kSys1, k.opening, {}, startText_);
        value(kTot0, {}, k.balance, endDate);
        // What increase and decrease do not hold of a line with two of its sides in the key (a
        // closing's profit paid into a deposit whose unsettled cash is a member too) goes with
        // them: left out, the row did not add up from opening to closing.
        value(kTot1, k.in + k.innerIn, k.out + k.innerOut, endDate);
        // The valuation row holds gain and loss together.
        if (g) value(kTot3, g->gain + g->loss, {}, endDate);
        break;
      case LedgerGrouping::AccountDetail:
        if (k.quantities) {
          if (k.lines == 1 && k.qty == 0) {
            writer_.DeleteRowsOf(k.code);
            break;
          }
          writer_.WriteCountRow(readType_, k.code, kSeq0, kTot0, endDate, {}, {}, 0, k.qty);
          writer_.WriteCountRow(readType_, k.code, kSeq0, kTot1, endDate, {}, {}, k.sums.CountIn, k.sums.CountOut);
          writer_.WriteCountRow(readType_, k.code, kSeq0, kSys0, QStringLiteral("0000/00/00"), {}, {}, 0, 0);
        } else {
          if (k.lines == 1 && k.balance.raw == 0) {
            writer_.DeleteRowsOf(k.code);
            break;
          }
          value(kTot0, {}, k.balance, endDate);
          nk::WideSum up = k.in + k.innerIn, down = k.out + k.innerOut;
          if (g) {
            up += g->gain;
            down += g->loss;
          }
          value(kTot1, up, down, endDate);
          value(kSys0, {}, {}, QStringLiteral("0000/00/00"));
        }
        break;
      case LedgerGrouping::CategoryDetail:
        value(kTot0, {}, k.balance, endDate);
        value(kSys0, {}, {}, QStringLiteral("0000/00/00"));
        break;
      default:
        value(kTot0, {}, k.balance, endDate);
        break;
    }
  }
}

bool Pass::Run() {
  Setup();
  const bool detail = kind_ == LedgerGrouping::AccountDetail || kind_ == LedgerGrouping::CategoryDetail;
  bool cancelled = false;
  {
    nk::NotesLookupMemo notesMemo;
    nk::OpenedTable viewer(*form_.ViewerTable, 1);
    nk::OpenedTable actual(*form_.ActualTable, 1);
    std::optional<nk::OpenedTable> notes;
    if (detail) notes.emplace(*form_.NotesTable, 2);
    nk::OpenedTable trade(*form_.TradeTable, 2);
    Openings();

    ProgBarOpenDate(nullptr, QStringLiteral("該当するデータを抽出しています。　　しばらくお待ちください。"), 1, start_,
                    end_ + 1, true);
    struct Close {
      ~Close() { ProgBarClose(); }
    } closeProgress;
    QElapsedTimer clock;
    clock.start();
    TActualTable& a = *form_.ActualTable;
    TActData line;
    for (a.Find(startText_); !a.Eof(); a.Next()) {
      const QString jkey = a.JKey();
      if (!(nk::KeyDate(jkey) < endNextText_)) break;
      // The progress window and the events run every few milliseconds, not per line.
      if (clock.elapsed() >= 50) {
        clock.restart();
        ProgBarStep(nk::KeyDate(jkey), 1, false);
        if (ProgBarCancelled()) break;
      }
      form_.ActDataGet(line, true, detail);
      if (!(line.JDate < endNextText_)) break;
      Line(line, jkey);
    }
    cancelled = ProgBarCancelled();
  }
  if (cancelled) return false;
  AdvanceTo(end_);
  Closing();
  return true;
}

}  // namespace

bool MakeActualRows(TDataForm& Form, const ReportCall& Request, const ReportWork& Work, ReportRowWriter& Writer,
                    TReadType ReadType, const QStringList& Keys) {
  return Pass(Form, Request, Work, Writer, ReadType, Keys).Run();
}

}  // namespace nk::repo
