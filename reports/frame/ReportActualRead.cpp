// The drill-down list's readers: the journal lines behind a report line (ActualRead), with the
// balance carried in, openings, the daily valuation and the total lines, and the budget lines
// behind it (BudgetRead). They apply the entry rules of the report tables (ReportEntryRules.h),
// so the lines listed add up to the amount clicked.
#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "controls/FileGrid.h"
#include "controls/FileGridUpdate.h"
#include "controls/TStringListEs.h"
#include "data/AccBalances.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/RateDays.h"
#include "data/RegisterRows.h"
#include "data/RequestChecks.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

using nk::CurrencyPairText;
using nk::CurrencyText;
using nk::QuantityText;

// The calling window is disabled while a reader runs and enabled again however it ends.
struct DisabledForm {
  QWidget* form;
  explicit DisabledForm(QWidget* f) : form(f) {
    if (form) form->setEnabled(false);
  }
  ~DisabledForm() {
    if (form) form->setEnabled(true);
  }
};

struct PopReader {
  TFileGrid* grid;
  const TObjRec& obj;
  LedgerGrouping kind;
  QString code8;
  int mode = 0;
  QString mtype;
  bool quantities = false;
  AccBalances records;
  nk::WideSum balance;  // exact; a balance shown past the range stops at its end
  double runQty = 0;
  double openingCount = 0;  // the opening holding of a holding starting in the period, still to come
  TEntrySplit sums;  // the quantities; the money goes into the exact sums beside
  nk::WideSum in, out, gain, loss, valGain, valLoss;  // exact, narrowed once in the totals band
  TDateTime cursor = 0;
  int row = 1;

  const ReportCall& request;
  TDataForm& form;

  PopReader(TFileGrid* g, const TObjRec& o, const ReportCall& q, TDataForm& f)
      : grid(g), obj(o), kind(LedgerGroupingOf(q.Kind)), request(q), form(f) {}

  bool Listed(const QString& key) const {
    if (kind != LedgerGrouping::AccountTotals) return true;
    return DrillColumnKind == 3 || (DrillColumnKind == 2 && key != u"SYSLINE1" && key != u"SYSLINE2");
  }
  // v exact (a valuation change is a difference of two values): the balance takes it whole.
  void ValueLine(nk::WideSum v, const QString& code, const QString& label, const QString& date, const QString& key) {
    if (!Listed(key)) return;
    balance += v;
    ActGridSetRow(grid, row++, key, date, label, code, {}, CurrencyPairText(v.Within(), balance.Within()), {});
  }
  void CountLine(double q, const QString& code, const QString& label, const QString& date, const QString& key) {
    runQty += q;
    ActGridSetRow(grid, row++, key, date, label, code, {}, JoinSemicolonFields(QuantityText(q), QuantityText(runQty)),
                  {});
  }

  // Openings, and the valuation of the days up to UpTo. Only a rate or price change or a
  // member's start writes a line, so only those days are visited (every day when the rate or
  // price table is damaged), as the report tables do: a period to the year 9999 costs what its
  // data costs.
  void Days(TDateTime UpTo) {
    if (cursor > UpTo) return;
    if (records.Empty()) {
      cursor = UpTo + 1;
      return;
    }
    if (!eventDaysRead) ReadEventDays();
    if (everyDay) {
      for (; cursor <= UpTo; cursor += 1) Day(cursor);
      return;
    }
    for (auto it = std::lower_bound(eventDays.begin(), eventDays.end(), cursor); it != eventDays.end() && *it <= UpTo;
         ++it)
      Day(*it);
    cursor = UpTo + 1;
  }

 private:
  std::vector<TDateTime> eventDays;  // the rate and price days and the members' start days, ascending
  bool eventDaysRead = false;
  bool everyDay = false;  // a damaged rate or price table: every day is valued

  void ReadEventDays() {
    eventDaysRead = true;
    everyDay = !nk::ReadRateDays(*form.MRateTable, *form.BRateTable, eventDays);
    for (const TAccData& e : records.Records())
      if (nk::IsRequestDateText(e.ADate)) eventDays.push_back(ParseDate(e.ADate));
    std::sort(eventDays.begin(), eventDays.end());
    eventDays.erase(std::unique(eventDays.begin(), eventDays.end()), eventDays.end());
  }

  // The openings and the valuation of one day.
  void Day(TDateTime day) {
    const QString today = nk::DateToText(day), prev = nk::DateToText(day - 1);
    if (quantities) {
      // The opening holding alone: the holding's trades before its start count on their own dates.
      for (const TAccData& e : records.Records())
        if (e.ADate == today && openingCount != 0)
          CountLine(std::exchange(openingCount, 0.0), e.AccNo, QStringLiteral("<開始数量>"), today, QStringLiteral("SYSLINE2"));
      return;
    }
    if (!request.PeriodEndValuation) {
      for (size_t i = 0; i < records.Records().size(); ++i) {
        const TAccData& e = records.Records()[i];
        // From the day after the start, and before it while the account holds amounts of lines dated
        // before its start: left at their own days' rates they would keep the balance off its value.
        if (!(e.ADate < today) && e.Value.IsZero()) continue;
        bool brand = false;
        const nk::WideSum change = ReportBalanceChange(kind, records, i, mode, mtype, prev, today, brand);
        if (change.IsZero()) continue;
        const bool up = change.raw > 0;
        if (brand)
          ValueLine(change, e.AccNo, up ? QStringLiteral("【銘柄評価益】") : QStringLiteral("【銘柄評価損】"), today,
                    QStringLiteral("SYSLINE4"));
        else
          ValueLine(change, e.AccNo, up ? QStringLiteral("【為替評価益】") : QStringLiteral("【為替評価損】"), today,
                    QStringLiteral("SYSLINE3"));
        (up ? valGain : valLoss) += change;
      }
    }
    const QString valueDate = request.PeriodEndValuation ? request.Date2 : today;
    for (size_t i = 0; i < records.Records().size(); ++i) {
      const TAccData& e = records.Records()[i];
      if (e.ADate != today) continue;
      // The opening balance alone: the member's lines before its start are in its balance already.
      TAccData opening = e;
      opening.Value = records.Open(i);
      const nk::WideSum v = ReportBalanceWide(kind, opening, mode, mtype, valueDate);
      if (!v.IsZero()) ValueLine(v, e.AccNo, QStringLiteral("<開始残高>"), today, QStringLiteral("SYSLINE2"));
    }
  }
};

bool BalanceSide(const TObjRec& o) {
  const QChar c = o.Code.size() > 2 ? o.Code.at(2) : QChar();
  return c == u'0' || c == u'1' || c == u'2' || c == u'4';
}

}  // namespace

Integer TDataForm::ActualRead(QWidget* CalledForm, const ReportCall& Request, const ReportWork& Work,
                              TReadType ReadType, TFileGrid* Grid, const TObjRec& ObjRec, Integer NotesMode) {
  DisabledForm disabled(CalledForm);
  if (ReadType != rtPop) return 0;
  nk::FileGridUpdate update(Grid);
  PopReader r(Grid, ObjRec, Request, *this);
  r.code8 = ObjRec.Code.mid(2, 8);
  r.mode = GetCurrencyMode(Request, r.code8, r.mtype);
  r.quantities = IsBrandRow(ObjRec.Code) && r.mode == 1;
  r.cursor = ObjRec.Date1;
  const QString dayBefore = nk::DateToText(ObjRec.Date1 - 1);
  const QString dateFrom = nk::DateToText(ObjRec.Date1);
  // The first day after the period: past 9999/12/31 a text after every date.
  const QString dateTo = nk::PeriodEndText(ObjRec.Date2);
  const double carryCount = r.quantities ? nk::BrandCarryCount(*Engine, r.code8, dateFrom, dateTo, &r.openingCount) : 0;
  const ReportEntryRules rules(Request, Work);
  const bool balanceSide = BalanceSide(ObjRec);
  {
    nk::NotesLookupMemo notesMemo;
    nk::OpenedTable viewer(*ViewerTable, 1);
    nk::OpenedTable actual(*ActualTable, 1);
    std::optional<nk::OpenedTable> notes;
    if (NotesMode <= 0) notes.emplace(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);

    if (balanceSide) {
      nk::AddMemberCarries(*Engine, ObjRec, carryCount, r.records);
      if (r.quantities) {
        // Also a holding starting later: its trades before the period (before its start) would
        // otherwise be lost from every quantity of the period.
        double q = 0;
        for (const TAccData& e : r.records.Records()) q += e.BCount;
        if (q != 0) r.CountLine(q, r.code8, QStringLiteral("<繰越数量>"), dateFrom, QStringLiteral("SYSLINE1"));
      } else {
        const QString valueDate = Request.PeriodEndValuation ? Request.Date2 : dayBefore;
        // Every member, also one starting later: its lines dated before the period (before its start)
        // would otherwise be lost from every balance of the period.
        nk::WideSum carried;  // exact over members of both signs
        for (size_t i = 0; i < r.records.Records().size(); ++i)
          carried += ReportBalanceExact(r.kind, r.records, i, r.mode, r.mtype, valueDate);
        if (!carried.IsZero()) r.ValueLine(carried, r.code8, QStringLiteral("<繰越残高>"), dateFrom, QStringLiteral("SYSLINE1"));
      }
    }

    const bool wait = ObjRec.Date2 - ObjRec.Date1 > 380;
    if (wait) ShowWaitMessage(QStringLiteral("Wait a moment.."), CalledForm);
    struct Unwait {
      bool on;
      ~Unwait() {
        if (on) HideWaitMessage();
      }
    } unwait{wait};

    TActualTable& a = *ActualTable;
    TActData line;
    unsigned polled = 0;
    for (a.Find(dateFrom); !a.Eof(); a.Next()) {
      const QString actNo = nk::KeyActNo(a.JKey());
      ActDataGet(line, true, NotesMode <= 0);
      if (!(line.JDate < dateTo)) break;
      r.Days(ParseDate(line.JDate));
      const QString shownDate = line.JDate;
      TActData valued = line;
      if (Request.PeriodEndValuation) valued.JDate = Request.Date2;
      TActData counted = valued;
      nk::WideSum amount;  // whole: a single trade may be worth more than an amount holds
      QString subKey;
      if (GetObjRecValueWide(Request, ObjRec, r.mode, counted, amount) &&
          rules.Check(ReadType, counted, r.code8, ObjRec.KeyNoStr, line.GrpNo, subKey)) {
        const TEntrySplit s = SplitEntry(r.kind, ObjRec.Code, ObjRec.KeyNoStr, counted, r.mode, amount);
        bool keep = true;
        // The line's share of the column, exact: the running total takes it whole and each is
        // narrowed where it is shown.
        nk::WideSum share(amount);
        // The line's increase and decrease with what they do not hold of a line with two of its
        // sides in the key, as the report's rows take them.
        nk::WideSum in = s.In, out = s.Out;
        (s.InnerRest.raw >= 0 ? in : out) += s.InnerRest;
        if (r.kind == LedgerGrouping::AccountTotals) {
          switch (DrillColumnKind) {
            case 0: keep = !in.IsZero(), share = in; break;
            case 1: keep = !out.IsZero(), share = -out; break;
            case 2: keep = false; break;
            default: break;
          }
        }
        if (keep) {
          r.in += in;
          r.out += out;
          r.gain += s.InnerIn;
          r.loss += s.InnerOut;
          r.sums.CountIn += s.CountIn;
          r.sums.CountOut += s.CountOut;
          QString amountCell;
          if (r.quantities) {
            r.runQty += counted.BCount;
            amountCell = JoinSemicolonFields(QuantityText(counted.BCount), QuantityText(r.runQty));
          } else {
            r.balance += share;
            amountCell = nk::LinePairText(share, r.balance.Within());
          }
          const Currency inAmount = counted.AValue.raw != 0 ? counted.AValue : nk::SaturatedNeg(counted.CValue);
          ActGridSetRow(Grid, r.row++, actNo, shownDate,
                        JoinSemicolonFields(counted.CatNo, counted.ActType, counted.Brand, TRTypeToCode(counted.TRType)),
                        counted.AccNo, CurrencyText(inAmount), amountCell, NotesMode <= 0 ? line.Notes : QString());
        }
      }
      r.records.Post(valued);
      if ((++polled & 0xFF) == 0) QCoreApplication::processEvents();
    }
    r.Days(ObjRec.Date2 - 1);
  }

  if (r.kind != LedgerGrouping::AccountTotals || DrillColumnKind == 3) {
    if (balanceSide) {
      if (r.code8.size() > 2 && r.code8.at(2) == u'5')
        ActGridSetRow(Grid, r.row++, QStringLiteral("TOTLINE1"), {}, QStringLiteral("増加の合計"),
                      QStringLiteral("減少の合計"), QuantityText(r.sums.CountIn), QuantityText(-r.sums.CountOut), {});
      else
        ActGridSetRow(Grid, r.row++, QStringLiteral("TOTLINE1"), {}, QStringLiteral("入金の合計"),
                      QStringLiteral("出金の合計"), CurrencyText(r.in.Within()), CurrencyText((-r.out).Within()), {});
    }
    if (!r.gain.IsZero() || !r.loss.IsZero())
      ActGridSetRow(Grid, r.row++, QStringLiteral("TOTLINE2"), {}, QStringLiteral("取引益の合計"),
                    QStringLiteral("取引損の合計"), CurrencyText(r.gain.Within()), CurrencyText((-r.loss).Within()), {});
    if (!r.valGain.IsZero() || !r.valLoss.IsZero())
      ActGridSetRow(Grid, r.row++, QStringLiteral("TOTLINE3"), {}, QStringLiteral("評価益の合計"),
                    QStringLiteral("評価損の合計"), CurrencyText(r.valGain.Within()), CurrencyText((-r.valLoss).Within()), {});
  }
  if (Grid->RowCount() > 1) Grid->SetFixedRows(1);
  update.End();
  QCoreApplication::processEvents();
  return r.row - 1;
}

Integer TDataForm::BudgetRead(QWidget* CalledForm, TReadType ReadType, TFileGrid* Grid, const TObjRec& ObjRec,
                              Integer NotesMode) {
  DisabledForm disabled(CalledForm);
  const QString month1 = GetMonthName(ObjRec.Date1);
  const QString month2 = PeriodEndMonthText(ObjRec.Date2);
  Grid->SetFixedRows(0);
  Grid->SetRowCount(1);
  int row = 1;
  nk::WideSum total;  // exact over budget lines of both signs
  {
    nk::OpenedTable budget(*BudgetTable, 1);
    std::optional<nk::OpenedTable> notes;
    if (NotesMode <= 0) notes.emplace(*NotesTable, 2);
    TBudgetTable& t = *BudgetTable;
    TBudData line;
    for (t.Find(month1); !t.Eof(); t.Next()) {
      const QString key = t.BKey();
      BudgetDataGet(line, NotesMode <= 0);
      if (!(line.BDate < month2)) break;
      Currency amount;
      if (!GetObjRecKeyValue(ObjRec, line.CatNo, amount, line.Value)) continue;
      total += amount;
      if (ReadType == rtPop)
        ActGridSetRow(Grid, row++, key.mid(11, 8), line.BDate, line.CatNo, {}, CurrencyText(line.Value),
                      CurrencyPairText(amount, total.Within()), NotesMode <= 0 ? line.Notes : QString());
    }
  }
  if (Grid->RowCount() > 1) Grid->SetFixedRows(1);
  QCoreApplication::processEvents();
  return row - 1;
}

bool TDataForm::MakeReportTable(const ReportCall& Request, ReportWork& Work) {
  return nk::repo::MakeReportTable(*this, Request, Work);
}

}  // namespace nk::repo
