/*
 * Moves an investment account's holdings between the tab-separated info text, the grid rows and
 * the account's sub rows in AccountList. LoadHoldingsRows fills the rows and names the settled
 * positions, the cell helpers decide what may be edited and recompute amounts, CheckHoldingsFrom
 * refuses what cannot be stored, and WriteInvestInfo stores the text and rebuilds the sub rows
 * from it. The check has to run before the write, which does not repeat it. Brand, currency and
 * account lists are shared globals, and trades go through DataForm when it is not null.
 */
#include "entry/AccountHoldings.h"

#include <algorithm>
#include <cmath>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "entry/AccountStore.h"
#include "platform/WideSum.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/IndexRepair.h"

namespace nk {

namespace {

QString Cell(const QStringList& row, int col) { return row.value(col); }

// A number cell as plain text (no grouping), up to 6 decimals; "0" for an empty cell.
QString PlainNumber(const QString& text, uint8_t maxDec = 6) {
  return FormatValueZero(QStringLiteral("0"), 0, maxDec, ParseFloat(text), QStringLiteral("f"), QString());
}

QString Amount4(const QString& text) { return CurrencyText(Currency::FromDouble(ParseFloat(text))); }

// A row counts as a holding only with a brand and a non-zero quantity. The check's cash sum and
// HoldingsInfoLine both use this test, so what is summed is what is stored.
bool RowStored(const QStringList& row) { return !NoBrand(Cell(row, kHoldBrand)) && ParseShownAmount(Cell(row, kHoldQty)) != 0; }

uint8_t Decimals(const QString& mtype) { return static_cast<uint8_t>(std::clamp(GetMTypeDecimals(mtype), 0, 6)); }

// field counts from 1, as in GetTabField. A row too short is padded first: setting field 7 of a
// five-field row adds two empty fields and then writes index 6.
void SetField(QString& row, int field, const QString& value) {
  QStringList f = row.split(u'\t');
  while (f.size() < field) f << QString();
  f[field - 1] = value;
  row = f.join(u'\t');
}

}  // namespace

const std::array<HoldingsColumn, kHoldingsCols>& HoldingsColumns() {
  static const std::array<HoldingsColumn, kHoldingsCols> cols = {{
      {"No.", 3, etNone},
      {"銘柄", 17, etStr},
      {"取得日", 10, etDate},
      {"取引", 4, etStr},
      {"数量", 9, etNum},
      {"単価", 13, etNum},
      {"取引金額", 13, etNum},
      {"手数料等", 10, etNum},
  }};
  return cols;
}

// Indexed by the current column: entry 2 is 4, so the date leads past the trade cell to the
// quantity, and entry 5 becomes 7 when the amount cannot be edited.
std::vector<int> HoldingsNextCols(bool amountEditable) {
  // 7 -> 1 wraps to column 1 of the next row (a column not greater than the current one).
  return {1, 2, 4, 4, 5, amountEditable ? 6 : 7, 7, 1};
}

QChar BrandKindOf(const QString& brand) { return brand.isEmpty() ? QChar() : brand.at(0); }

bool BrandHasTrade(const QString& brand) {
  const QChar k = BrandKindOf(brand);
  return k == u'1' || k == u'4';
}

QString StartTradeName(TTRType type, QChar brandKind, bool longName) {
  const bool stock = brandKind == u'1';
  switch (type) {
    case ttPossSell:
      if (longName) return stock ? QStringLiteral("当初保有：信用売") : QStringLiteral("当初保有：金融売");
      return stock ? QStringLiteral("信売") : QStringLiteral("金売");
    case ttPossBuy:
      if (longName) return stock ? QStringLiteral("当初保有：信用買") : QStringLiteral("当初保有：金融買");
      return stock ? QStringLiteral("信買") : QStringLiteral("金買");
    default: return longName ? QStringLiteral("当初保有：買い") : QStringLiteral("買い");
  }
}

QString BrandMTypeOf(const QString& brand) {
  QString m;
  GetBrandMType(brand, m);
  return m;
}

QString BrandNameOf(const QString& brand) { return GetTabField(RowOfCode(*BrandList, brand), 2); }

bool NoBrand(const QString& brand) { return brand.isEmpty() || IsZeroText(brand); }

// Field 0 of info is the count, and holding i begins at field 1 + i * kAccInfoHoldingFields. A
// holding without brand or quantity still yields an empty row, and so does one past the end of the
// text, because QStringList::value returns an empty string there.
HoldingsLoad LoadHoldingsRows(const QString& sAccNo, const QString& info) {
  HoldingsLoad load;
  QChar backKind;
  const QStringList f = info.split(u'\t');
  const int n = info.isEmpty() ? 0 : std::max(0, static_cast<int>(ParseInt(f.value(0))));
  for (int i = 0; i < n; ++i) {
    QStringList row(kHoldingsCols, QString());
    const int base = 1 + i * kAccInfoHoldingFields;
    const QString brand = f.value(base + 1);
    const long double qty = ParseFloat(f.value(base + 4));
    if (!NoBrand(brand) && qty != 0) {
      row[kHoldNo] = f.value(base);
      row[kHoldBrand] = brand;
      row[kHoldDate] = f.value(base + 2);
      row[kHoldTrade] = TRTypeToCode(CodeToTRType(f.value(base + 3)));
      row[kHoldQty] = f.value(base + 4);
      row[kHoldPrice] = f.value(base + 5);
      row[kHoldAmount] = Amount4(f.value(base + 6));
      row[kHoldFees] = Amount4(f.value(base + 7));
      const TTRType type = CodeToTRType(row[kHoldTrade]);
      const int number = static_cast<int>(ParseInt(row[kHoldNo]));
      QStringList closing;
      // Only a numbered sell or buy position can be settled. ExistTradeBack looks it up under the
      // account number followed by the holding number and hands back the closing lines for the
      // help text.
      if ((type == ttPossSell || type == ttPossBuy) && number > 0 && DataForm != nullptr &&
          DataForm->ExistTradeBack(sAccNo + FormatNumber(number, 4), brand, type, &closing)) {
        load.backIndexStr += (load.backIndexStr.isEmpty() ? QString() : QStringLiteral(";")) + FormatNumber(number, 4);
        load.helpLines << row[kHoldDate] + u' ' + BrandNameOf(brand) +
                              (type == ttPossSell ? QStringLiteral(" 信用売り") : QStringLiteral(" 信用買い"));
        for (const QString& line : closing) load.helpLines << QStringLiteral("  ") + line;
        // Kind 1 wins whatever the order: the first settled brand sets backKind and a later one of
        // kind 1 replaces it, so a mixed account gets the 信用取引 note.
        if (BrandKindOf(brand) == u'1' || backKind.isNull()) backKind = BrandKindOf(brand);
      }
    }
    load.rows.push_back(row);
  }
  if (!load.backIndexStr.isEmpty())
    load.note = backKind == u'1' ? QStringLiteral("（精算済みの信用取引データは変更できません）")
                                 : QStringLiteral("（精算済みの金融商品データは変更できません）");
  return load;
}

// Compares whole list entries in the number format LoadHoldingsRows wrote, so 1 cannot match
// inside 11. A new row has no number yet and therefore does not count as settled.
bool IsSettledRow(const QStringList& row, const QString& backIndexStr) {
  const QString no = Cell(row, kHoldNo);
  if (no.isEmpty() || backIndexStr.isEmpty()) return false;
  return backIndexStr.split(u';').contains(FormatNumber(ParseInt(no), 4));
}

bool HoldingsAmountEditable(const QStringList& row, const QString& accMType) {
  const QString brand = Cell(row, kHoldBrand);
  return !NoBrand(brand) && BrandMTypeOf(brand) == accMType;
}

TEditType HoldingsEditType(int col, const QStringList& row, const QString& accMType, const QString& backIndexStr) {
  if (col < 0 || col >= kHoldingsCols) return etNone;
  if (IsSettledRow(row, backIndexStr)) return etNone;
  if (col == kHoldTrade && !BrandHasTrade(Cell(row, kHoldBrand))) return etNone;
  if (col == kHoldAmount && !HoldingsAmountEditable(row, accMType)) return etNone;
  return HoldingsColumns()[static_cast<size_t>(col)].type;
}

// Returns false with the row untouched when either currency has no rate at the start date.
// Otherwise the value is rounded in the brand's currency first and then converted: 1000 units at
// 250 with a brand unit of 100 give 2500 before conversion.
bool ConvertHoldingAmount(QStringList& row, const QString& accMType, const QString& startDate) {
  const QString brand = Cell(row, kHoldBrand);
  const QString brandMType = BrandMTypeOf(brand);
  if (!MTypeRateRegistered(brandMType, startDate) || !MTypeRateRegistered(accMType, startDate)) return false;
  double unit = GetBrandUnit(brand);
  if (unit == 0) unit = 1;
  const long double value = RoundValue(0, Decimals(brandMType),
                                       ParseShownAmount(Cell(row, kHoldQty)) * ParseShownAmount(Cell(row, kHoldPrice)) / unit);
  const Currency converted = ConvertMTypeValue(brandMType, accMType, startDate, Currency::FromDouble(value));
  row[kHoldAmount] = FormatValue(0, Decimals(accMType), QStringLiteral("f"), converted.ToExtended(), QString());
  return true;
}

// Runs after an edit of column col. In the account's own currency the amount is recomputed on each
// brand, quantity or price change, replacing a typed one; typing an amount returns before the
// recalculation, so it stays until the next such change.
void HoldingsCellChanged(int col, QStringList& row, const QString& accMType, const QString& startDate) {
  while (row.size() < kHoldingsCols) row << QString();
  // A starting holding has no negative quantity, price, amount or fees: a minus typed into any
  // of these columns is dropped, not only one typed into the trade or quantity column.
  if (col >= kHoldTrade && col <= kHoldFees) {
    const auto positive = [&row](int c, uint8_t maxDec) {
      if (ParseFloat(row[c]) < 0) row[c] = FormatValue(0, maxDec, QStringLiteral("f"), -ParseFloat(row[c]), QString());
    };
    positive(kHoldQty, 6);
    positive(kHoldPrice, 6);
    positive(kHoldAmount, static_cast<uint8_t>(Decimals(accMType)));
    positive(kHoldFees, static_cast<uint8_t>(Decimals(accMType)));
  }
  if (col != kHoldBrand && col != kHoldQty && col != kHoldPrice) return;
  const QString brand = row[kHoldBrand];
  if (NoBrand(brand)) return;
  const QString brandMType = BrandMTypeOf(brand);
  if (brandMType == accMType) {
    double unit = GetBrandUnit(brand);
    if (unit == 0) unit = 1;
    const long double value =
        RoundValue(0, Decimals(brandMType), ParseFloat(row[kHoldQty]) * ParseFloat(row[kHoldPrice]) / unit);
    row[kHoldAmount] = FormatValue(0, Decimals(accMType), QStringLiteral("f"), value, QString());
    return;
  }
  // Another currency: an amount once filled is kept; an empty one is converted when both
  // currencies have a rate at the start date (the base currency always has one).
  if (ParseFloat(row[kHoldAmount]) != 0) return;
  ConvertHoldingAmount(row, accMType, startDate);
}

// Each cell can fit by itself while quantity times price does not, so the product is tested as
// well as the two money cells. Without a brand the unit is 1 and no lookup is made.
bool HoldingsRowFits(const QStringList& row) {
  const QString brand = Cell(row, kHoldBrand);
  double unit = NoBrand(brand) ? 1 : GetBrandUnit(brand);
  if (unit == 0) unit = 1;
  return AmountFits(ParseShownAmount(Cell(row, kHoldQty)) * ParseShownAmount(Cell(row, kHoldPrice)) / unit) &&
         AmountTextFits(Cell(row, kHoldAmount)) && AmountTextFits(Cell(row, kHoldFees));
}

// Gives the refusal text, or an empty string for an accepted date. The lower bound itself is
// allowed, the upper one is not. A date of 0 passes, so an empty cell has to be caught earlier, as
// CheckHoldingsFrom does.
QString AcquisitionDateRefusal(const QString& dateText) {
  const TDateTime date = ParseDate(dateText);
  if (date == 0) return {};
  if (date < FirstHeldDay()) return QStringLiteral("1980年より前の日付は設定できません。");
  if (date >= NoHeldDay()) return QStringLiteral("2100年以降の日付は設定できません。");
  return {};
}

// Returns the first problem found: its code, row index, message and, for a missing price, a flag
// that sets it apart as a question. A later from continues past rows already dealt with, while the
// cash sum at the end still runs over all rows.
HoldingsCheck CheckHoldingsFrom(const std::vector<QStringList>& rows, const QString& accMType, int from) {
  const QString head = QStringLiteral("保有銘柄｢");
  for (int i = std::max(0, from); i < static_cast<int>(rows.size()); ++i) {
    const QStringList& row = rows[static_cast<size_t>(i)];
    const QString brand = Cell(row, kHoldBrand);
    if (brand.isEmpty()) continue;
    const QString name = BrandNameOf(brand);
    if (!HoldingsRowFits(row)) return {5, i, AmountBeyondRangeMessage()};
    if (Cell(row, kHoldDate).isEmpty()) return {1, i, head + name + QStringLiteral("｣の取得日を設定してください。")};
    if (const QString refusal = AcquisitionDateRefusal(Cell(row, kHoldDate)); !refusal.isEmpty())
      return {1, i, head + name + QStringLiteral("｣の取得日：\r\r") + refusal};
    if (ParseShownAmount(Cell(row, kHoldQty)) == 0) return {2, i, head + name + QStringLiteral("｣の数量を設定してください。")};
    // A price of zero returns ahead of the amount test, so a free acquisition is not asked for an
    // amount if the caller goes on with the next row.
    const bool priced = ParseShownAmount(Cell(row, kHoldPrice)) != 0;
    if (!priced)
      return {3, i,
              head + name + QStringLiteral("｣の単価が入力されていません。") + QStringLiteral("\r\r") +
                  QStringLiteral("無償取引としてデータを登録してもいいですか？"),
              true};
    if (ParseShownAmount(Cell(row, kHoldAmount)) == 0)
      return {4, i,
              head + name + QStringLiteral("｣の金額(") + GetTabField(RowOfCode(*MTypeList, accMType), 2) +
                  QStringLiteral(")を入力してください。")};
  }
  // The positions' amounts make one opening value, the unsettled cash: sells add theirs and buys
  // take theirs off, as storing does. Each amount fits, but their sum may not; it is refused here
  // rather than stored stopped at the range's end.
  WideSum unsettled;
  int last = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const QStringList& row = rows[static_cast<size_t>(i)];
    if (!RowStored(row)) continue;
    const TTRType type = CodeToTRType(Cell(row, kHoldTrade));
    if (type != ttPossSell && type != ttPossBuy) continue;
    const Currency amount = Currency::FromDouble(ParseFloat(Cell(row, kHoldAmount)));
    if (type == ttPossSell) unsettled += amount;
    else unsettled -= amount;
    last = i;
  }
  if (unsettled.Beyond()) return {6, last, QStringLiteral("保有銘柄の未決済金：\r\r") + AmountBeyondRangeMessage()};
  return {};
}

QStringList HoldingsCurrencies(const std::vector<QStringList>& rows) {
  QStringList out;
  for (const QStringList& row : rows) {
    const QString brand = Cell(row, kHoldBrand);
    if (NoBrand(brand)) continue;
    const QString m = BrandMTypeOf(brand);
    if (!IsBaseMType(m) && !out.contains(m)) out << m;
  }
  return out;
}

// Builds the text LoadHoldingsRows reads back. The first pass finds the highest number in use so
// that new rows get fresh ones: numbers 1 and 4 and one blank become 1, 4 and 5. Existing numbers
// must not shift, because a position's trades are looked up by account number plus holding number.
QString HoldingsInfoLine(const std::vector<QStringList>& rows) {
  int highest = 0;
  for (const QStringList& row : rows)
    if (RowStored(row)) highest = std::max(highest, static_cast<int>(ParseInt(Cell(row, kHoldNo))));
  QStringList fields;
  int count = 0;
  for (const QStringList& row : rows) {
    if (!RowStored(row)) continue;
    ++count;
    int number = static_cast<int>(ParseInt(Cell(row, kHoldNo)));
    if (number <= 0) number = ++highest;
    const QString code = Cell(row, kHoldTrade).isEmpty() ? TRTypeToCode(ttPoss) : Cell(row, kHoldTrade);
    fields << QString::number(number) << Cell(row, kHoldBrand) << Cell(row, kHoldDate) << code
           << PlainNumber(Cell(row, kHoldQty)) << PlainNumber(Cell(row, kHoldPrice)) << Amount4(Cell(row, kHoldAmount))
           << Amount4(Cell(row, kHoldFees));
  }
  fields.prepend(QString::number(count));
  return fields.join(u'\t');
}

// The info text goes first, and a failure there returns false with trades and account list
// unchanged. The rest works from the text read back, so trades and sub rows follow what was
// stored. The account's own row must already be up to date, since its start date and opening value
// are copied from it.
bool WriteInvestInfo(const QString& sAccNo, const std::vector<QStringList>& rows, const QString& accMType) {
  TStringListEs& list = *AccountList;
  const QString line = HoldingsInfoLine(rows);
  if (!WriteAccInfo(sAccNo, line)) return false;
  const QString stored = GetAccInfo(sAccNo);
  const std::vector<AccInfoHolding> holdings = AccInfoHoldings(stored);
  if (DataForm != nullptr) {
    WithIndexRepair(DataForm->TradeTable, [&] { DataForm->TradeBrandWrite(sAccNo, stored); });
    for (const AccInfoHolding& h : holdings)
      if (ParseFloat(h.Price) > 0) DataForm->PutBRate(h.Brand, h.Date, static_cast<double>(ParseFloat(h.Price)));
  }
  int index = IndexOfCode(list, sAccNo);
  if (index < 0) return true;
  const QString account = list[index];
  const QChar level = RowLevel(account);
  const QChar subLevel(level.unicode() + 1);
  const QString startDate = GetTabField(account, 6);
  // The sub rows start again from nothing: their dates and opening values are set below.
  for (int i = index + 1; i < list.Count() && RowLevel(list[i]) > level; ++i) {
    QString row = list[i];
    if (GetTabField(row, 4).size() < 2) continue;
    if (row.count(u'\t') >= 5) {
      SetField(row, 6, QString());
      SetField(row, 7, QString());
      list.Put(i, row);
    }
  }
  // The deposit row.
  QString deposit;
  // The deposit row carries the account's own opening value; a missing one is inserted directly
  // below the account, ahead of the brand rows.
  GetTradeAccNo(sAccNo, QStringLiteral("00000"), ttNone, deposit);
  const int depositIndex = IndexOfCode(list, deposit);
  if (depositIndex < 0) {
    list.Insert(index + 1, QStringList{u'.' + QString(subLevel) + deposit, QStringLiteral("預り金"), QStringLiteral("00000"),
                                       QStringLiteral("14"), accMType, startDate, GetTabField(account, 7)}
                               .join(u'\t'));
  } else {
    QString row = list[depositIndex];
    SetField(row, 5, accMType);
    SetField(row, 6, startDate);
    SetField(row, 7, GetTabField(account, 7));
    list.Put(depositIndex, row);
  }
  // The brand and position rows. The unsettled cash is summed exactly, as the check summed it:
  // positions that pass the range's end on the way and come back store their true total.
  WideSum unsettled;
  bool positions = false;
  for (const AccInfoHolding& h : holdings) {
    const TTRType type = h.TRType == ttPossSell || h.TRType == ttPossBuy ? h.TRType : ttPoss;
    const bool position = type != ttPoss;
    const QString brandMType = BrandMTypeOf(h.Brand);
    QString name = BrandNameOf(h.Brand);
    long double q = h.Quantity;
    if (position) {
      positions = true;
      name += BrandKindOf(h.Brand) == u'1' ? QStringLiteral(":信用取引") : QStringLiteral(":金融商品");
      const Currency a = Currency::FromDouble(ParseFloat(h.Amount));
      // Money runs against the units: a buy of 300 and a sell of 500 leave 200 of unsettled cash,
      // while the sold units are entered as a negative quantity.
      if (type == ttPossBuy) unsettled -= a;
      else unsettled += a;
      if (type == ttPossSell) q = -q;
    }
    QString code;
    GetTradeAccNo(sAccNo, h.Brand, type, code);
    const int at = code.isEmpty() ? -1 : IndexOfCode(list, code);
    if (at >= 0) {
      QString row = list[at];
      SetField(row, 2, name);
      SetField(row, 5, brandMType);
      SetField(row, 6, startDate);
      // Holdings that resolve to the same row add up: 100 already there and 50 more make 150.
      SetField(row, 7, PlainNumber(QString::number(static_cast<double>(ParseFloat(GetTabField(row, 7)) + q), 'f', 6)));
      list.Put(at, row);
    } else {
      code = list.NewKey(QStringLiteral("1A5"), 0, 99999);
      const QString kind = type == ttPossSell ? QStringLiteral("16") : type == ttPossBuy ? QStringLiteral("17") : QStringLiteral("15");
      const int end = FindKeyLevelEnd(list, sAccNo);
      list.Insert(end, QStringList{u'.' + QString(subLevel) + code, name, h.Brand, kind, brandMType, startDate,
                                   PlainNumber(QString::number(static_cast<double>(q), 'f', 6))}
                           .join(u'\t'));
    }
  }
  // Without positions an existing 未決済金 row stays as the clearing loop left it, with no date and no
  // opening value.
  if (positions) {
    QString cash;
    GetTradeAccNo(sAccNo, QStringLiteral("99999"), ttNone, cash);
    const int at = IndexOfCode(list, cash);
    if (at < 0) {
      list.Insert(FindKeyLevelEnd(list, sAccNo), QStringList{u'.' + QString(subLevel) + cash, QStringLiteral("未決済金"),
                                                             QStringLiteral("99999"), QStringLiteral("1S"), accMType,
                                                             startDate, CurrencyText(unsettled.Within())}
                                                     .join(u'\t'));
    } else {
      QString row = list[at];
      SetField(row, 5, accMType);
      SetField(row, 6, startDate);
      SetField(row, 7, CurrencyText(unsettled.Within()));
      list.Put(at, row);
    }
  }
  return true;
}

// index must be the place of the first sub row and level that of the account. Deletion repeats at
// the same index because the rows behind move up, and it stops at the first row not deeper than
// level, so an index on the account's own row would delete nothing.
void DeleteInvestExtras(const QString& sAccNo, const QString& backIndexStr, int index, QChar level) {
  if (DataForm != nullptr && !backIndexStr.isEmpty()) {
    const QStringList settled = backIndexStr.split(u';');
    // The holdings are read now because DeleteAccInfo below removes the text they come from. Only
    // positions named in backIndexStr have their credit trades deleted, under the same
    // account-plus-number key that LoadHoldingsRows used.
    for (const AccInfoHolding& h : AccInfoHoldings(GetAccInfo(sAccNo))) {
      const QString number = FormatNumber(ParseInt(h.No), 4);
      if (!settled.contains(number)) continue;
      QString removed;
      WithIndexRepair(DataForm->TradeTable,
                      [&] { DataForm->TradeCreditDelete(sAccNo + number, h.Brand, h.TRType, removed); });
    }
  }
  DeleteAccInfo(sAccNo);
  TStringListEs& list = *AccountList;
  while (index >= 0 && index < list.Count() && RowLevel(list[index]) > level) list.Delete(index);
  if (DataForm != nullptr) WithIndexRepair(DataForm->TradeTable, [&] { DataForm->TradeBrandWrite(sAccNo, QString()); });
}

}  // namespace nk
