// TDataForm's computations for today's status: balances of the asset and liability accounts at a
// date, income and expense, cash flow and budgets of a period, each posted into a tree list that
// the frame holds (account status tree of MakeAccTreeList, category lists of MakeCatClassList).
//
// Posting: an amount posted to a code goes to the row with that key and to each of its ancestors
// up to level 1; each gets its flag field set and the amount added to its amount field (the
// money amount's plain decimal text, a total past the range written whole; a damaged field
// counts 0). A code not in the list is ignored.
#include <QByteArray>

#include <cstring>

#include "controls/TStringListEs.h"
#include "platform/CurrencyChecked.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/AccCarries.h"
#include "viewers/InfoViewRules.h"
#include "viewers/TrueEntries.h"
#include "viewers/ViewSumText.h"

namespace {

// Read digit by digit: a figure stopped at the range's end stays there (through a floating-point
// number it would come back a little inside and be taken for a true one); a total past the range
// comes back whole.
TViewSum FieldValue(const QString& row, int field) { return nk::ViewSumOfText(GetTabField(row, field)); }

// The row's balance taken whole, converted into the base currency at date d: a brand holding's
// quantity at the brand's value, any other balance from the account's currency, kept whole past
// the amount range too. Only a balance stopped at the range's end has lost its true value: it
// stays at the end (the mark), as the money viewer keeps it.
TViewSum BaseValueOf(const QString& row, const nk::WideSum& balance, TDateTime d) {
  if (balance.IsZero()) return {};
  if (!balance.Beyond() && nk::AtRangeEnd(balance.Within())) return TViewSum(balance.Within());
  const QString code = nk::RowCode(row);
  const QString date = nk::KeyDateText(d);
  TViewSum value;
  if (IsBrandRow(row)) {
    QString brand;
    GetAccBrand(code, row, brand);
    value.Sum = GetBrandBaseValueWide(brand, date, balance.Beyond() ? balance.ToDouble() : balance.Within().ToDouble());
  } else {
    value.Sum = ToBaseValueWide(GetAccMType(code), date, balance);
  }
  return value;
}

}  // namespace

namespace nk {

void PostInfoValue(TStringListEs& List, const QString& Code, int FlagField, int ValueField, Currency Value,
                   const QString& Flag) {
  InfoPostings(List, FlagField, ValueField).Post(Code, Value, Flag == QLatin1String("2"));
}

InfoPostings::InfoPostings(TStringListEs& List, int FlagField, int ValueField)
    : list_(List), flagField_(FlagField), valueField_(ValueField) {}

InfoPostings::~InfoPostings() { Flush(); }

const std::vector<int>& InfoPostings::RowsOf(const QString& Code) {
  auto it = rows_.find(Code);
  if (it != rows_.end()) return *it;
  std::vector<int> rows;
  int i = list_.IndexOfKey(Code);
  if (i >= 0) {
    rows.push_back(i);
    while (GetParentIndex(list_, QChar(u'1'), i)) rows.push_back(i);
  }
  return *rows_.insert(Code, std::move(rows));
}

void InfoPostings::Post(const QString& Code, Currency Value, bool Amount) { Add(Code, TViewSum(Value), Amount); }

void InfoPostings::Post(const QString& Code, const TViewSum& Value) { Add(Code, Value, false); }

void InfoPostings::Post(const QString& Code, const TViewSum& Value, bool Amount) { Add(Code, Value, Amount); }

void InfoPostings::Add(const QString& Code, const TViewSum& Value, bool Amount) {
  const std::vector<int>& rows = RowsOf(Code);
  if (rows.empty()) return;
  if (sums_.size() < static_cast<size_t>(list_.Count())) {
    sums_.resize(static_cast<size_t>(list_.Count()));
    flags_.resize(static_cast<size_t>(list_.Count()), 0);
  }
  const uint8_t flag = Amount ? 2 : 1;
  for (int n : rows) {
    sums_[static_cast<size_t>(n)] += Value;
    flags_[static_cast<size_t>(n)] = std::max(flags_[static_cast<size_t>(n)], flag);
  }
}

void InfoPostings::Flush() {
  for (size_t n = 0; n < flags_.size(); ++n) {
    if (flags_[n] == 0) continue;
    QString row = list_[static_cast<int>(n)];
    // A flag "2" (an amount) is not turned back into "1" by a zero posted later.
    const bool amount = flags_[n] == 2 || GetTabField(row, flagField_) == QLatin1String("2");
    row = SetTabField(row, flagField_, amount ? QStringLiteral("2") : QStringLiteral("1"));
    const TViewSum total = FieldValue(row, valueField_) + sums_[n];
    // Kept whole (or at the range's end when lost); the window tells of it where it shows the marks.
    row = SetTabField(row, valueField_, ViewSumText(total));
    list_.Put(static_cast<int>(n), row);
    flags_[n] = 0;
    sums_[n] = TViewSum();
  }
}

}  // namespace nk

void TDataForm::InfoViewDisp(TDateTime PDate, TStringListEs& AccList, int Index1, int Index2) {
  if (AccountList == nullptr) return;
  nk::OpenedTable openViewer(*ViewerTable, 1), openActual(*ActualTable, 1), openTrade(*TradeTable, 2),
      openMRate(*MRateTable, 1), openBRate(*BRateTable, 1);
  nk::InfoPostings postings(AccList, Index1, Index2);
  // Every balance in one walk; an account that starts on PDate brings its opening balance.
  const QHash<QString, nk::WideSum> carries = nk::AccCarriesWideAt(*this, PDate);
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString& row = (*AccountList)[i];
    if (!IsLeafAccRow(row)) continue;
    const QString code = nk::RowCode(row);
    const int n = AccList.IndexOfKey(code);
    if (n < 0 || !GetTabField(AccList[n], 4).isEmpty()) continue;
    const TViewSum value = BaseValueOf(row, carries.value(code), PDate);
    if (value.Sum.IsZero() && ParseDate(GetTabField(row, 6)) > PDate) continue;
    postings.Post(code, value);
  }
}

void TDataForm::InfoViewCatDisp(TDateTime PDate1, TDateTime PDate2, TDispUnit DispUnit, TStringListEs& CatList,
                                int Index1, int Index2) {
  nk::InfoPostings postings(CatList, Index1, Index2);
  nk::viewer::TrueEntries entries(*this);
  TViewerTable& v = *ViewerTable;
  if (!v.TableName().isEmpty()) {
    nk::OpenedTable open(v, 1);
    const QByteArray toKey = (QStringLiteral("1") + nk::KeyDateText(PDate2)).toLatin1();
    if (v.Active() && v.RecordCount() > 0) {
      for (bool more = v.Find(u'1' + nk::KeyDateText(PDate1)) || !v.Eof(); more; more = v.Next()) {
        const char* rec = v.RecordPointer();
        if (std::memcmp(rec, toKey.constData(), 11) > 0) break;
        if (rec[11] != '6' && rec[11] != '7') continue;
        Currency value;
        std::memcpy(&value.raw, rec + offsetof(TViewRec, VValue), sizeof value.raw);
        const QString code = QString::fromLatin1(rec + 11, qstrnlen(rec + 11, 8));
        if (!nk::AtRangeEnd(value)) {
          postings.Post(code, value);
          continue;
        }
        // A month stored at the range's end: its true sum, from the journal alone.
        postings.Post(code, entries.Of('1', ParseDate(QString::fromLatin1(rec + 1, 10)), code, value));
      }
    }
  }
  // A month reaching past the viewer table's limit: the rest from the journal.
  if (DispUnit != duMonthly || PDate2 + 1 < ViewerLimitDate) return;
  TActualTable& a = *ActualTable;
  if (a.TableName().isEmpty()) return;
  nk::OpenedTable openActual(a, 1), openTrade(*TradeTable, 2), openMRate(*MRateTable, 1), openBRate(*BRateTable, 1);
  if (!a.Active() || a.RecordCount() == 0) return;
  const QString toKey = nk::KeyDateText(PDate2);
  TActData line;
  QString code;
  nk::WideSum amount;  // whole: a single line may be worth more than an amount holds in the base currency
  for (bool more = a.Find(nk::KeyDateText(std::max(PDate1, ViewerLimitDate))) || !a.Eof(); more; more = a.Next()) {
    if (a.JKey().left(10) > toKey) break;
    ActualDataGet(line, true, false);
    if (!GetActSideValueWide(2, line, code, amount) || amount.IsZero() || !IsIncExpCat(code)) continue;
    postings.Post(code, TViewSum(amount));
  }
}

void TDataForm::InfoViewCashDisp(TDateTime PDate1, TDateTime PDate2, TStringListEs& IncCatList,
                                 TStringListEs& ExpCatList, int Index1, int Index2) {
  TActualTable& a = *ActualTable;
  if (a.TableName().isEmpty()) return;
  nk::OpenedTable openActual(a, 1), openTrade(*TradeTable, 2), openMRate(*MRateTable, 1), openBRate(*BRateTable, 1);
  if (!a.Active() || a.RecordCount() == 0) return;
  const QString toKey = nk::KeyDateText(PDate2);
  nk::InfoPostings incomes(IncCatList, Index1, Index2), expenses(ExpCatList, Index1, Index2);
  TActData line;
  QString cashCode;
  nk::WideSum amount;  // whole, as above
  for (bool more = a.Find(nk::KeyDateText(PDate1)) || !a.Eof(); more; more = a.Next()) {
    if (a.JKey().left(10) > toKey) break;
    ActualDataGet(line, true, false);
    if (!GetActSideValueWide(5, line, cashCode, amount) || amount.IsZero()) continue;
    QString key = line.CatNo;
    // A brand holding is of an account's class too: it is asked first, so a trade is filed
    // under its trade category and never taken for a transfer.
    if (IsBrandCode(key)) {
      key = GetTradeCatNo(line.TRType);
    } else if (IsAccNo(key)) {
      // A transfer: filed under the account outside the cash flow.
      if (!IsCashAcc(line.AccNo)) key = line.AccNo;
      if (key.size() >= 3 && key[2] == u'4') key[2] = u'0';  // a deposit counts as its investment account
    }
    (cashCode.size() >= 3 && cashCode[2] == u'6' ? incomes : expenses).Post(key, TViewSum(amount));
  }
}

void TDataForm::InfoViewBudDisp(TDateTime PDate1, TDateTime PDate2, TStringListEs& BudList, int Index1, int Index2) {
  TBudgetTable& b = *BudgetTable;
  if (b.TableName().isEmpty()) return;
  nk::OpenedTable open(b, 1);
  if (!b.Active() || b.RecordCount() == 0) return;
  const QString fromLabel = GetMonthName(PDate1);
  const QString toLabel = GetMonthName(PDate2);
  nk::InfoPostings postings(BudList, Index1, Index2);
  for (bool more = b.Find(fromLabel) || !b.Eof(); more; more = b.Next()) {
    if (b.BKey().left(7) > toLabel) break;
    const Currency value = b.BValue();
    if (!value.IsZero()) postings.Post(b.BCatNo(), value);
  }
}

void TDataForm::InfoViewAccDisp(TDateTime PDate1, TDateTime PDate2, TStringListEs& AccList) {
  if (AccountList == nullptr) return;
  nk::OpenedTable openViewer(*ViewerTable, 1), openActual(*ActualTable, 1), openTrade(*TradeTable, 2),
      openMRate(*MRateTable, 1), openBRate(*BRateTable, 1);
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString& row = (*AccountList)[i];
    if (!IsLeafAccRow(row)) continue;
    const QString code = nk::RowCode(row);
    if (AccList.IndexOfKey(code) < 0) continue;
    const TDateTime accStart = ParseDate(GetTabField(row, 6));
    TDateTime start = 0;
    QString label;
    // Balances taken whole and valued whole: a holding or a foreign balance whose value is past
    // the range keeps its true figure for the sums made from it.
    const nk::WideSum carried = GetAccCarryWide(code, start, PDate1, PDate2 + 1, label, row);
    TViewSum carry, opening;
    if (label == QLatin1String("<開始残高>")) opening = BaseValueOf(row, carried, accStart);
    else carry = BaseValueOf(row, carried, PDate1 - 1);
    const TViewSum end = BaseValueOf(row, GetAccCarryWide(code, start, PDate2 + 1, PDate2 + 2, label, row), PDate2);
    const auto post = [&](int FlagField, const TViewSum& v) {
      nk::InfoPostings(AccList, FlagField, FlagField + 1).Post(code, v, !v.Sum.IsZero());
    };
    if (!carry.Sum.IsZero() || accStart <= PDate1) post(5, carry);
    if (!end.Sum.IsZero() || accStart <= PDate2) post(7, end);
    if (!opening.Sum.IsZero() || (accStart >= PDate1 && accStart <= PDate2)) post(9, opening);
  }
}
