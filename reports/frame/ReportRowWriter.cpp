/*
 * Turns ledger lines into report table rows, the grouping kind deciding which table and key they
 * get. Detail kinds append one row per line to the second table, under a key that sorts by key,
 * date, sequence and row code. The totals kinds keep selected lines and append them to the first
 * table, where rows sharing a key add up.
 */
#include "reports/frame/ReportRowWriter.h"

#include "controls/TStringListEs.h"
#include "platform/CurrencyChecked.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

namespace nk::repo {

// Last character of a detail key: among rows equal in key, date and sequence, carry lines sort
// ahead of ordinary ones, which get 8.
QChar RowSortCode(const QString& ActNo) {
  if (ActNo == u"SYSLINE0" || ActNo == u"SYSLINE1" || ActNo == u"TOTLINE0") return u'0';
  if (ActNo == u"TOTLINE1") return u'1';
  if (ActNo == u"SYSLINE2") return u'2';
  if (ActNo == u"SYSLINE3") return u'3';
  if (ActNo == u"SYSLINE4") return u'4';
  return u'8';
}

ReportRowWriter::ReportRowWriter(LedgerGrouping Kind, TReportTable1* Table1, TReportTable2* Table2)
    : kind_(Kind), table1_(Table1), table2_(Table2) {}

// A zero SYSLINE1 row is dropped when dated on or before the account's start date; an empty start
// date keeps it. Zero amounts are dropped for AccountDetail only, zero quantities for any kind
// that reaches here.
bool ReportRowWriter::SkipsZeroCarry(const QString& Key, const QString& ActNo, const QString& Date, bool Zero,
                                     bool Quantity) const {
  if (ActNo != u"SYSLINE1" || !Zero) return false;
  if (!Quantity && kind_ != LedgerGrouping::AccountDetail) return false;
  const QString start = AccountList->FieldOfKey(Key, 6);
  return !start.isEmpty() && Date <= start;
}

void ReportRowWriter::WriteValueRow(TReadType ReadType, const QString& Key, const QString& Seq, const QString& ActNo,
                                    const QString& Date, const QString& KeyNo, const QString& PName, nk::WideSum Amount,
                                    nk::WideSum Balance) {
  if (IsDetailKind(kind_)) {
    if (SkipsZeroCarry(Key, ActNo, Date, Amount.IsZero(), false)) return;
    TReportTable2& t = *table2_;
    t.Append();
    t.SetKey(Key + Date + Seq + RowSortCode(ActNo));
    t.SetActNo(ActNo);
    t.SetKeyNo(KeyNo);
    t.SetPName(PName);
    // A detail row is shown as it is stored: narrowed here, once.
    t.SetPValue(Amount.Within());
    t.SetCarry(Balance.Within());
    t.Post();
    return;
  }
  // The flag sits before the figure's digit, so totals written with DrillIsMLine set never add to
  // those written without it.
  const QString f = DrillIsMLine ? QStringLiteral("1") : QStringLiteral("0");
  switch (kind_) {
    case LedgerGrouping::AccountTotals:
      // Both lines share digit 1, so their amounts are summed into one figure.
      if (ActNo == u"SYSLINE1" || ActNo == u"SYSLINE2") WriteTotal(Key + f + u'1', Amount);
      else if (ActNo == u"TOTLINE1") {
        WriteTotal(Key + f + u'2', Amount);
        WriteTotal(Key + f + u'3', Balance);
      } else if (ActNo == u"TOTLINE3") WriteTotal(Key + f + u'4', Balance + Amount);
      else if (ActNo == u"TOTLINE0") WriteTotal(Key + f + u'5', Balance);
      return;
    case LedgerGrouping::CategoryTotals:
    case LedgerGrouping::Abc:
      if (ActNo == u"TOTLINE0") WriteTotal(Key, Balance);
      return;
    case LedgerGrouping::CashFlow:
      // An ordinary line is totalled under its counterpart KeyNo plus the third character of Key:
      // KeyNo "X" with Key "ab1" gives "X1".
      if (ActNo == u"TOTLINE0") WriteTotal(Key, Balance);
      else if (!ActNo.startsWith(u"SYSLINE") && !ActNo.startsWith(u"TOTLINE"))
        WriteTotal(KeyNo + Key.mid(2, 1), Amount);
      return;
    case LedgerGrouping::BudgetActual:
      if (ActNo == u"TOTLINE0")
        WriteTotal(Key + (ReadType == rtRepo1 ? u'0' : ReadType == rtRepo2 ? u'1' : u'2'), Balance);
      return;
    case LedgerGrouping::PeriodCompare:
      if (ActNo == u"TOTLINE0") WriteTotal(Key + (ReadType == rtRepo1 ? u'0' : u'1'), Balance);
      return;
    default:
      return;
  }
}

void ReportRowWriter::WriteCountRow(TReadType, const QString& Key, const QString& Seq, const QString& ActNo,
                                    const QString& Date, const QString& KeyNo, const QString& PName, double Quantity,
                                    double Count) {
  if (!IsDetailKind(kind_)) return;
  if (SkipsZeroCarry(Key, ActNo, Date, Quantity == 0, true)) return;
  TReportTable2& t = *table2_;
  t.Append();
  t.SetKey(Key + Date + Seq + RowSortCode(ActNo));
  t.SetActNo(ActNo);
  t.SetKeyNo(KeyNo);
  t.SetPName(PName);
  t.SetBCount(Quantity);
  t.SetSCount(Count);
  t.Post();
}

void ReportRowWriter::WriteTotal(const QString& Key, nk::WideSum Value) {
  TReportTable1& t = *table1_;
  // A figure past the range goes in rows of the range's end on its side and the rest: a row of
  // an existing key adds to it, as the reader sums every row of a key.
  do {
    // With a raw value of INT64_MAX + 5, the first pass writes INT64_MAX and the second 5. Zero
    // still writes one row, as the test comes last.
    const Currency part = Value.Beyond() ? Currency::FromRaw(Value.raw > 0 ? INT64_MAX : INT64_MIN) : Value.Within();
    t.Append();
    t.SetKey(Key);
    t.SetPValue(part);
    t.Post();
    Value -= part;
  } while (!Value.IsZero());
}

void ReportRowWriter::DeleteRowsOf(const QString& Code) {
  TReportTable2& t = *table2_;
  // Find is true on a whole key only: a code positions on its first row without it.
  for (t.Find(Code); !t.Eof() && t.Key().startsWith(Code); t.Find(Code)) t.Delete();
}

}  // namespace nk::repo
