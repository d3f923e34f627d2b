// The schedule shown when a data set is opened after some days: accounts whose balance goes
// below zero within the schedule period, card payments due in it whose account is overdrawn,
// and the journal lines from the day after the last access to the end of the period.
//
// Three sections of two-row lines, each followed (when it has lines) by an empty separator line
// except the last; the caller learns where each section starts to put its heading there.
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/RegisterRows.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

using nk::CurrencyText;

const QString kPayCode = QStringLiteral("70000000");

// A balance rounded to the decimals of the account row's currency.
Currency RoundToAccount(const QString& Row, Currency Value) {
  const int decimals = GetMTypeDecimals(GetTabField(Row, 5));
  return Currency::FromDouble(double(RoundValue(uint8_t(std::max(decimals, 0)), 0, Value.ToDouble())));
}

void WriteNotice(TFileGrid* Grid, int Row, const QString& Title, TDateTime Date, const QString& AccNo, Currency Balance) {
  const QString e;
  SchGridSetLine(Grid, Row, Title, nk::DateToText(Date), kPayCode, AccNo, CurrencyText(Balance), e, e, e, e, e, e,
                 QStringLiteral("7"));
}

void WriteSeparator(TFileGrid* Grid, int Row) {
  const QString e;
  ActGridSetRow(Grid, Row, e, e, e, e, e, e, e);
  ActGridSetRow(Grid, Row + 1, e, e, e, e, e, e, e);
}

}  // namespace

Integer TDataForm::ActualScheduleRead(TFileGrid* SchGrid, TDateTime SDate, Integer SchedulePeriod, Integer& p1,
                                      Integer& p2, Integer& p3) {
  const TDateTime session = nk::DateOf(SessionDate);
  const TDateTime today = nk::Today();
  const QString endText = nk::DateToText(session + SchedulePeriod);
  SchGrid->SetRowCount(3);
  SchGrid->SetFixedRows(1);
  int row = 1;
  p1 = p2 = p3 = -1;
  {
    nk::OpenedTable viewer(*ViewerTable, 1);
    nk::OpenedTable actual(*ActualTable, 1);
    nk::OpenedTable notes(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);

    // Accounts going below zero: the day before the first negative balance.
    int count = 0;
    for (const QString& accRow : AccountList->Lines()) {
      const QString code = accRow.mid(2, 8);
      const QString type = GetTabField(accRow, 4);
      if (!(IsCashAcc(code) || type == u"11" || type == u"12" || type == u"14")) continue;
      for (int i = 1; i <= SchedulePeriod; ++i) {
        TDateTime start = 0;
        QString label;
        const Currency b = RoundToAccount(accRow, GetAccCarry(code, start, session + i, session + i + 1, label, accRow));
        if (b.raw >= 0) continue;
        WriteNotice(SchGrid, row, u'<' + GetTypeName(type, true, QStringLiteral("1")) + u'>', session + i - 1, code, b);
        row += 2;
        ++count;
        break;
      }
    }
    if (count > 0) {
      p2 = (row - 1) / 2 - count;
      WriteSeparator(SchGrid, row);
      row += 2;
    }

    // Card payments due within the period while the card account is overdrawn.
    int year = 0, month = 0, day = 0;
    nk::DecodeDate(today, year, month, day);
    count = 0;
    for (const QString& accRow : AccountList->Lines()) {
      if (GetTabField(accRow, 4) != u"21") continue;
      const QString code = accRow.mid(2, 8);
      const QString info = GetAccInfo(code);
      const int payDay = ParseInt(GetTabField(info, 5));
      const int holidayRule = ParseInt(GetTabField(info, 6));
      // This month's payment date, or last month's once this month's payment day has passed (a
      // payment fallen due since the last access, listed when it is not before SDate); moved by
      // the card's holiday rule.
      TDateTime pay =  // GetAccCarry may move it
          ShiftToBusinessDay(holidayRule, MonthDayDate(year, payDay < day ? month - 1 : month, payDay, false));
      if (pay == 0 || pay < SDate || pay > today + SchedulePeriod) continue;
      QString label;
      const Currency b = RoundToAccount(accRow, GetAccCarry(code, pay, pay, today + SchedulePeriod + 1, label, accRow));
      if (b.raw >= 0) continue;
      WriteNotice(SchGrid, row, QStringLiteral("<ｶｰﾄﾞ>"), pay, code, b);
      row += 2;
      ++count;
    }
    if (count > 0) {
      p1 = 0;
      WriteSeparator(SchGrid, row);
      row += 2;
    }

    // The journal lines of the period, both ends included.
    count = 0;
    TActualTable& a = *ActualTable;
    for (a.Find(nk::DateToText(SDate)); !a.Eof(); a.Next()) {
      const QString actNo = nk::KeyActNo(a.JKey());
      if (nk::KeyDate(a.JKey()) > endText) break;
      TActData line;
      ActualDataGet(line, true, true);
      QString memo = line.Notes;
      if (IsLoanAct(line.ActType)) GetLoanLineText(actNo, line.AccNo, line.CatNo, memo, line.Notes, line.ActType);
      else if (line.ActType.at(3) != u'0') GetTradeLineText(actNo, line.Brand, line.TRType, memo, line.Notes);
      ++count;
      SchGridSetLine(SchGrid, row, QString::number(count), line.JDate, line.CatNo, line.AccNo,
                     JoinSemicolonFields(CurrencyText(line.AValue), CurrencyText(line.CValue)),
                     JoinSemicolonFields(CurrencyText(line.IValue), CurrencyText(line.BValue)),
                     JoinSemicolonFields(line.ActType, line.PayDate),
                     JoinSemicolonFields(line.Brand, TRTypeToCode(line.TRType), nk::QuantityText(line.BCount)), memo,
                     line.Group, QString(), QString());
      row += 2;
    }
    if (count > 0) p3 = (row - 1) / 2 - count;
  }
  SchGrid->SetRowCount(row);
  return (row - 1) / 2;
}
