// The work tables and lists as the program first computed them: every field read from the table
// as text, rows kept as texts, each trade record read and converted field by field. Kept as the
// oracle the faster routines of invest/DataInvest.cpp and invest/DataInvestList.cpp are compared
// with (tests/invest/InvestOracleTest.cpp): for one data set both must give the same tables and
// the same lists, to the last bit of every number.
#include "tests/invest/InvestSlowPath.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "controls/TStringListEs.h"
#include "data/AmountText.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "data/TradeAccIndex.h"
#include "data/TradeRecord.h"
#include "invest/DataInvest.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

using namespace nk::invest;

namespace nktest::slow {

namespace {

// One work-table record while it is computed.
struct WorkRec {
  // Sorting by this text puts the records of one posting row together, then by position kind,
  // brand, date, journal order and trade number. RunPass and the list code cut it at fixed
  // offsets, so no part may change its width.
  QString key;            // IKey, 37 characters
  QString accNo;          // IAccNo: the investment account
  QString bAccNo;         // IBAccNo: the posting row
  QString brand;          // IBrand
  TTRType type = ttNone;  // ITrade as a type
  QString rActNo;         // IRActNo
  double bCount = 0;      // IBCount
  double bBRate = 0;      // IBBRate
  Currency iValue;        // IIValue
  Currency bValue;        // IBValue
  Currency iCost;         // IICost
  Currency bCost;         // IBCost
  double sCount = 0;      // ISCount
  Currency sValue;        // ISValue
  Currency sValueA;       // ISValueA
  Currency sValueB;       // ISValueB
  double sBRate = 0;      // ISBRate
  double sBRateA = 0;     // ISBRateA
  double sBRateB = 0;     // ISBRateB
  // On a closing record this is what was left open just after it. On an opening record it is what
  // is left after the last record of the pass, so it is filled in once the loop has ended.
  double pCount = 0;      // IPCount
  // Constant for the call: rates at the trade date, the brand's unit, decimals.
  long double rateA = 0, rateB = 0, unit = 1;
  // dB rounds amounts in the brand's currency, dA those in the account's currency.
  int dB = 0, dA = 0;
};

// Prices per brand unit in three currencies: b in the brand's, a in the account's, x in the base
// currency. The exact comparison is what tells the move runs that a price has settled.
struct Prices {
  long double b = 0, a = 0, x = 0;
  bool operator==(const Prices&) const = default;
};

// A margin position found by the number of the trade that opened it, so that a closing trade is
// booked at that trade's price and not at the average of the holding.
struct OpenPosition {
  double open = 0;  // quantity still open
  Prices price;     // opening prices
};

// Collecting is the first pass and notes move-out prices and receiving accounts. Move repeats the
// receiving accounts with those prices. Plain serves the table in brand order, where a move in is
// booked at the running average and nothing is remembered.
enum class PassMode { Collecting, Move, Plain };

// What the move runs share: the receiving accounts and the move-out prices by main number.
struct MoveMemory {
  // Move runs recompute just these accounts. The others hold no move-in, so their results from the
  // collecting pass stay valid.
  QSet<QString> accounts;
  QHash<QString, Prices> prices;
  bool anyMoveIn = false;
};

// The trade number follows 6 + 1 + 4 characters of row, kind and brand, 10 of the date and 4 of
// the journal order, hence offset 25.
QString TradeNo(const WorkRec& r) { return r.key.mid(25, 12); }

// One running pass over the records in table order; true when a move run changed a remembered
// move-out price.
bool RunPass(const std::vector<WorkRec*>& order, int groupPos, int groupLen, PassMode mode, MoveMemory& moves) {
  const int dX = BaseMTypeDecimals;
  // Not cleared at a group change: the opening trade number alone tells positions apart. A second
  // opening with the same number would replace the first.
  QHash<QString, OpenPosition> open;
  std::vector<WorkRec*> opened;
  bool changed = false;
  // A view into the key of an earlier record, so the records must stay in place and their keys
  // unchanged while the pass runs.
  QStringView group;
  bool first = true;
  double Q = 0;
  nk::WideSum bB, bA, bX;  // exact, as the analysis keeps them
  for (WorkRec* rp : order) {
    WorkRec& r = *rp;
    if (mode == PassMode::Move && !moves.accounts.contains(r.accNo)) continue;
    // The caller picks the group: characters 0-5, the posting row, for the account table;
    // characters 6-10, kind and brand, for the brand table, which runs one holding across
    // accounts.
    const QStringView g = QStringView(r.key).mid(groupPos, groupLen);
    if (first || g != group) {
      Q = 0;
      bB = bA = bX = nk::WideSum();
      group = g;
      first = false;
    }
    const long double n = r.bCount, unit = r.unit;
    // An empty holding has average 0, which also avoids the division. For a price quoted per 10000
    // pieces, a book of 36000 over 30000 pieces gives 36000 / 30000 * 10000 = 12000.
    const auto average = [&](const nk::WideSum& book, long double q) { return q == 0 ? 0.0L : book.ToExtended() / q * unit; };
    // Taken before the record touches the books: sales, moves out and income are priced at the
    // average that held until then.
    const Prices current{average(bB, Q), average(bA, Q), average(bX, Q)};
    // Replaces the books by price times quantity, rounded to the decimals of each currency, where
    // addBooks adds to them. Replacing keeps books and average in step after a sale, with no
    // rounding carried over from earlier steps.
    const auto booksAt = [&](const Prices& p, long double q) {
      bB = WideRV(r.dB, p.b * q / unit);
      bA = WideRV(r.dA, p.a * q / unit);
      bX = WideRV(dX, p.x * q / unit);
    };
    const auto addBooks = [&](const Prices& p, long double q) {
      bB += WideRV(r.dB, p.b * q / unit);
      bA += WideRV(r.dA, p.a * q / unit);
      bX += WideRV(dX, p.x * q / unit);
    };
    // The value is in the brand's currency and the cost in the account's, so each goes to the base
    // currency with its own rate.
    const Currency xValue = RV(dX, r.bValue.ToExtended() * r.rateB);
    const Currency xCost = RV(dX, r.iCost.ToExtended() * r.rateA);
    // Stays as it is for the types that leave the quantity alone.
    double q2 = Q;
    Prices p;
    bool toAverage = false;
    switch (r.type) {
      // Purchases add value and cost to the books. An ordinary purchase then shows the new average
      // of the holding, a margin purchase its own price.
      case ttPoss: case ttBuy: case ttReDis: case ttReinv: case ttPossBuy: case ttCreBuy:
        q2 = R6(Q + n);
        bB += r.bValue + r.bCost;
        bA += r.iValue + r.iCost;
        bX += xValue + xCost;
        if (r.type == ttPossBuy || r.type == ttCreBuy) {
          // With no quantity the price stays 0 instead of dividing by zero.
          if (n != 0)
            p = {(r.bValue + r.bCost).ToExtended() / n * unit, (r.iValue + r.iCost).ToExtended() / n * unit,
                 (xValue + xCost).ToExtended() / n * unit};
          open.insert(r.rActNo, {r.bCount, p});
          opened.push_back(&r);
        } else {
          toAverage = true;
        }
        break;
      // A sale leaves the average alone and scales the books. With 10000 booked for 100 pieces,
      // selling 30 leaves 70 at 100, a book of 7000. Selling more than is held makes quantity and
      // books negative at the same average; selling from nothing leaves the books at 0, since the
      // average was 0.
      case ttSell: case ttRepay:
        q2 = R6(Q - n);
        p = current;
        booksAt(p, q2);
        break;
      // The quantity changes while the books take up no more than the cost, so the average moves.
      // 100 pieces booked at 150000 and increased by 100 without cost go from 1500 to 750.
      case ttSplit: case ttInc: case ttDec:
        q2 = R6(r.type == ttDec ? Q - n : Q + n);
        bB += r.bCost;
        bA += r.iCost;
        bX += xCost;
        toAverage = true;
        break;
      // A short opening makes quantity and books negative. Selling 1000 for 1500000 with a cost of
      // 10000 books -1490000 and gives the position the price 1490, which is positive because
      // value less cost is divided by the positive trade quantity.
      case ttPossSell: case ttCreSell:
        q2 = R6(Q - n);
        bB += r.bCost - r.bValue;
        bA += r.iCost - r.iValue;
        bX += xCost - xValue;
        if (n != 0)
          p = {(r.bValue - r.bCost).ToExtended() / n * unit, (r.iValue - r.iCost).ToExtended() / n * unit,
               (xValue - xCost).ToExtended() / n * unit};
        open.insert(r.rActNo, {r.bCount, p});
        opened.push_back(&r);
        break;
      // A closing trade takes its quantity out of the books at the opening price of its position.
      // Buying back 300 of a short opened at 1490 brings a book of -1490000 to -1043000, whatever
      // was paid; the difference is profit and is worked out in the list.
      case ttBuyBack: case ttSellBack: {
        q2 = R6(r.type == ttBuyBack ? Q + n : Q - n);
        auto it = open.find(r.rActNo);
        // Without a known position the price stays 0: the quantity still moves, the books do not,
        // and the open quantity stays 0.
        if (it != open.end()) {
          p = it->price;
          // Not held at zero: closing more than is open leaves a negative open quantity.
          it->open = R6(it->open - n);
          r.pCount = it->open;
        }
        if (r.type == ttBuyBack) {
          addBooks(p, n);
        } else {
          bB -= WideRV(r.dB, p.b * n / unit);
          bA -= WideRV(r.dA, p.a * n / unit);
          bX -= WideRV(dX, p.x * n / unit);
        }
        break;
      }
      // Booked like a sale, but value and price of the record are overwritten with the average
      // cost, since a move between accounts realises nothing.
      case ttMoveDec: {
        q2 = R6(Q - n);
        p = current;
        booksAt(p, q2);
        r.bBRate = static_cast<double>(p.b);
        r.bValue = RV(r.dB, p.b * n / unit);
        // The first eight characters of the trade number are shared by both halves of a move and
        // link the move-in to the price of its move-out.
        const QString mainNo = TradeNo(r).left(8);
        if (mode == PassMode::Collecting) {
          moves.prices.insert(mainNo, p);
        } else if (mode == PassMode::Move) {
          auto it = moves.prices.find(mainNo);
          // Even the smallest difference counts as a change and asks for another run, because the
          // receiving account may already have been computed with the older price.
          if (it == moves.prices.end() || !(*it == p)) {
            moves.prices.insert(mainNo, p);
            changed = true;
          }
        }
        break;
      }
      case ttMove:
        q2 = R6(Q + n);
        // The receiving account takes over the cost price of the sending one, and its own average
        // is then formed anew. A move-in with no remembered price would be booked at 0.
        if (mode == PassMode::Move) {
          p = moves.prices.value(TradeNo(r).left(8));
          r.bBRate = static_cast<double>(p.b);
          r.bValue = RV(r.dB, p.b * n / unit);
          addBooks(p, n);
          toAverage = true;
        } else {
          // Here the move-in is booked at the receiver's own average, which therefore does not
          // shift. In the collecting pass this is provisional, as the sending account may come
          // later in the order; the move runs replace it.
          p = current;
          booksAt(p, q2);
          r.bBRate = static_cast<double>(p.b);
          r.bValue = RV(r.dB, p.b * n / unit);
          if (mode == PassMode::Collecting) {
            moves.accounts.insert(r.accNo);
            moves.anyMoveIn = true;
          }
        }
        break;
      default:  // ttDiv, ttInt, ttDis, ttIncome, ttExpend
        // Income and expense records change neither quantity nor books; they show the state as it
        // stands.
        p = current;
        break;
    }
    // The new average needs both the changed books and the new quantity, so it is formed after the
    // switch.
    if (toAverage) p = {average(bB, q2), average(bA, q2), average(bX, q2)};
    Q = q2;
    r.sCount = Q;
    r.sValue = bB.Within();
    r.sValueA = bA.Within();
    r.sValueB = bX.Within();
    r.sBRate = static_cast<double>(p.b);
    r.sBRateA = static_cast<double>(p.a);
    r.sBRateB = static_cast<double>(p.x);
    // Done after the results are stored: the record itself still shows what was left in the books,
    // but the next purchase starts from nothing. Position types are exempt, as their books can be
    // non-zero while long and short quantities cancel out.
    if (Q == 0 && !IsPositionType(r.type)) bB = bA = bX = nk::WideSum();
  }
  // The opening records now get what the later closings left of them. The list relies on this to
  // leave out positions that were closed in full.
  if (!open.isEmpty())
    for (WorkRec* r : opened) r->pCount = open.value(r->rActNo).open;
  return changed;
}

// n (not negative) as width decimal digits with leading zeros.
QString Digits(int n, int width) {
  // 42 in six digits gives 000042. A number wider than the field would lose its leading digits, so
  // the caller checks the range first.
  QString out(width, u'0');
  for (int i = width - 1; i >= 0 && n > 0; --i, n /= 10) out[i] = QChar(u'0' + n % 10);
  return out;
}

// Copies an ASCII text into a NUL-terminated record field (keys, codes and dates are ASCII).
template <size_t N>
void PutAscii(char (&field)[N], const QString& text) {
  // A longer text is cut so that the terminating NUL still fits.
  const qsizetype n = std::min<qsizetype>(text.size(), static_cast<qsizetype>(N) - 1);
  for (qsizetype i = 0; i < n; ++i) field[i] = static_cast<char>(text[i].unicode());
  field[n] = '\0';
}

// Writes the records in key order into the freshly created table: appended without an index,
// which is then built in one pass over the sorted keys (equal keys keep their slot order).
void WriteRecords(TInvestTable& t, const std::vector<WorkRec*>& order) {
  t.SetRecordSize(static_cast<int>(sizeof(TInvRec)));
  static_cast<TBTree&>(t).CreateTable({0});
  {
    nk::OpenedTable open(t, 0);
    for (const WorkRec* r : order) {
      t.Append();
      TInvRec& rec = *t.pRec;
      // Clears the whole record first, so that nothing of a former buffer content stays behind the
      // shorter texts.
      rec = TInvRec{};
      PutAscii(rec.IKey, r->key);
      PutAscii(rec.IAccNo, r->accNo);
      PutAscii(rec.IBAccNo, r->bAccNo);
      PutAscii(rec.IBrand, r->brand);
      PutAscii(rec.ITrade, TRTypeToCode(r->type));
      PutAscii(rec.IRActNo, r->rActNo);
      rec.IBCount = r->bCount;
      rec.IBBRate = r->bBRate;
      rec.IIValue = r->iValue;
      rec.IBValue = r->bValue;
      rec.IICost = r->iCost;
      rec.IBCost = r->bCost;
      rec.ISCount = r->sCount;
      rec.ISValue = r->sValue;
      rec.ISValueA = r->sValueA;
      rec.ISValueB = r->sValueB;
      rec.ISBRate = r->sBRate;
      rec.ISBRateA = r->sBRateA;
      rec.ISBRateB = r->sBRateB;
      rec.IPCount = r->pCount;
      t.Post();
    }
  }
  // Comes after the block above so that the table opened for appending has been released.
  t.CreateIndex();
}

}  // namespace

// Gathers the trades up to the date as work records, sorts one copy by account and one by brand,
// runs the passes over them and writes both tables. An empty BrandKey takes all trades, otherwise
// it is the beginning of the trade key: position kind and brand, such as 510001.
void InvestTableMake(TDataForm& form, TDateTime InvestDate, const QString& BrandKey) {
  form.TradeMoveDecCheck();
  form.InvestATable->CreateTable();
  form.InvestBTable->CreateTable();
  const QString dateText = FormatDateText(InvestDate);
  std::vector<WorkRec> recs;
  QHash<QString, std::pair<QString, int>> accCache;  // trade account -> currency, decimals
  struct PostingRow {
    QString invAcc, postRow;
    // -1 marks a holding without a posting row. It is cached like a hit, so the search is not
    // repeated for its other trades.
    int accIndex = -1;
  };
  struct BrandInfo {
    int index = -1;
    QString mtype;
    long double unit = 1;
    double rawUnit = 0;  // GetBrandUnit as it is (0: none given)
    int dec = 0;
  };
  QHash<QString, PostingRow> rowCache;
  nk::TradeAccIndex tradeRows;  // trade account | brand + position kind
  QHash<QString, BrandInfo> brandCache;
  bool refused = false;
  // Kept open for the whole function, since rates are asked for with each trade that is taken.
  nk::OpenedRateTables rates(*form.MRateTable, *form.BRateTable);
  {
    nk::OpenedTable trade(*form.TradeTable, 1);
    nk::OpenedTable actual(*form.ActualTable, 2);
    TTradeTable& t = *form.TradeTable;
    TActualTable& a = *form.ActualTable;
    const bool all = BrandKey.isEmpty();
    // With a key the scan starts at the first trade that matches and ends at the first that no
    // longer does, which needs the table in the order of that key.
    if (all) t.First();
    else t.Find(BrandKey);
    recs.reserve(t.RecordCount());
    for (; !t.Eof(); t.Next()) {
      const QString rkey = t.RKey();
      if (!all && !rkey.startsWith(BrandKey)) break;
      const QString tradeNo = rkey.mid(16, 12);
      const QString brand = rkey.mid(1, 5);
      auto brandIt = brandCache.find(brand);
      if (brandIt == brandCache.end()) {
        BrandInfo b;
        b.index = BrandList->IndexOfKey(brand);
        GetBrandMType(brand, b.mtype);
        b.rawUnit = GetBrandUnit(brand);
        // A unit of 0 would break the divisions by the unit, so it counts as 1 here; the raw value
        // is still what the record reader is given.
        b.unit = b.rawUnit == 0 ? 1 : b.rawUnit;
        b.dec = GetMTypeDecimals(b.mtype);
        brandIt = brandCache.insert(brand, b);
      }
      const QString accNo = t.RAccNo();
      auto acc = accCache.find(accNo);
      if (acc == accCache.end()) {
        const QString m = GetAccMType(accNo);
        acc = accCache.insert(accNo, {m, GetMTypeDecimals(m)});
      }
      // What TradeDataGet reads, with the brand's and the account's facts looked up once.
      TTradeData d;
      nk::TradeRecordRead(t, {brandIt->mtype, acc->first, brandIt->rawUnit}, d);
      // Skips instead of ending the loop, because the trade key starts with kind and brand: after
      // a late trade of one brand come earlier trades of the next. The dates are zero-padded, year
      // first, so comparing texts compares days.
      if (d.RDate > dateText) continue;
      // Trades without a journal row, such as starting holdings with an A in second place, keep
      // 0000 and so sort before the other trades of their day. The number found is compared again
      // because the search may stop at a neighbouring key.
      QString order = QStringLiteral("0000");
      if (tradeNo.size() > 1 && tradeNo[1] != u'A' && a.Find(tradeNo) && !a.Eof() &&
          nk::KeyActNo(a.JKey()) == tradeNo)
        order = nk::KeyOrder(a.JKey());
      // The posting row depends on the account, the brand and the side of the position only.
      const QChar posKind = GetPositionKind(d.Brand, d.TRType);
      // The position kind belongs in the cache key: spot and margin trades of one brand in one
      // account can have different posting rows.
      const QString rowKey = d.AccNo + u'|' + d.Brand + posKind;
      auto row = rowCache.find(rowKey);
      if (row == rowCache.end()) {
        PostingRow p;
        GetInvestAccNo(d.AccNo, p.invAcc);
        p.postRow = tradeRows.Find(p.invAcc, d.Brand, d.TRType);
        p.accIndex = p.postRow.isEmpty() ? -1 : AccountList->IndexOfKey(p.postRow);
        row = rowCache.insert(rowKey, p);
      }
      const QString& invAcc = row->invAcc;
      const QString& postRow = row->postRow;
      const int accIndex = row->accIndex;
      const int brandIndex = brandIt->index;
      // A trade whose holding or brand is not in the lists cannot be given a key and is left out
      // without a message.
      if (accIndex < 0 || brandIndex < 0) continue;
      if (accIndex > kMaxPostingIndex || brandIndex > kMaxBrandIndex) {
        // The key has room for six and four digits; a wider index would wrap into another
        // holding's key.
        refused = true;
        // The remaining trades are still analysed; the user is told once, after the loop.
        continue;
      }
      WorkRec r;
      // Account index 42, kind 1 and brand index 7 give 000042, 1 and 0007, so the key starts with
      // 00004210007, followed by date, order and trade number.
      r.key = Digits(accIndex, 6) + posKind + Digits(brandIndex, 4) + d.RDate + order +
              tradeNo;
      r.accNo = invAcc;
      r.bAccNo = postRow;
      r.brand = d.Brand;
      r.type = d.TRType;
      // An opening trade names itself and a closing trade the position it closes, so both meet
      // under one number in RunPass. Other types leave it empty, which the list uses to tell them
      // from closings.
      if (IsOpeningType(d.TRType)) r.rActNo = tradeNo;
      else if (d.TRType == ttBuyBack || d.TRType == ttSellBack) r.rActNo = d.RActNo;
      r.bCount = d.BCount;
      r.bBRate = d.BBRate;
      r.iValue = d.IValue;
      r.bValue = d.BValue;
      // The three costs are added in the wide type and brought back to a currency amount once, at
      // the end.
      r.iCost = (d.ICost1 + d.ICost2 + d.ICost3).Within();
      const QString& brandMType = brandIt->mtype;
      r.bCost = r.iCost.IsZero() ? Currency() : ::ConvertMTypeValue(acc->first, brandMType, d.RDate, r.iCost);
      // The account's rate serves the costs and the brand's rate the values; both are those of the
      // trade date, not of the evaluation date.
      r.rateA = form.GetMRate(acc->first, d.RDate);
      r.rateB = form.GetMRate(brandMType, d.RDate);
      r.unit = brandIt->unit;
      r.dA = acc->second;
      r.dB = brandIt->dec;
      recs.push_back(std::move(r));
    }
  }
  if (refused)
    MessageDlg(QStringLiteral("アカウントまたは銘柄が多すぎるため、分析できない取引がありました。"), mtWarning, mbOK);

  // InvestATable: records in key order; InvestBTable gets copies as they were before the passes.
  std::vector<WorkRec> recsB = recs;
  // Pointers into recs and recsB: neither vector may grow from here on.
  std::vector<WorkRec*> orderA, orderB;
  for (auto& r : recs) orderA.push_back(&r);
  for (auto& r : recsB) orderB.push_back(&r);
  // The account order uses the whole key; the brand order drops the first six characters, so
  // trades of one brand from several accounts interleave by date. Stable sorting keeps records
  // with equal keys in the order they were read.
  std::stable_sort(orderA.begin(), orderA.end(), [](const WorkRec* x, const WorkRec* y) { return x->key < y->key; });
  std::stable_sort(orderB.begin(), orderB.end(),
                   [](const WorkRec* x, const WorkRec* y) { return QStringView(x->key).mid(6) < QStringView(y->key).mid(6); });

  MoveMemory moves;
  RunPass(orderA, 0, 6, PassMode::Collecting, moves);
  // A move-out price depends on the sender's average, which may itself depend on a move-in. With
  // moves from A to B and from B to C, C may be computed before B has its final price, and another
  // run settles it. The limit of ten ends chains whose prices keep changing.
  if (moves.anyMoveIn)
    for (int run = 0; run < 10; ++run)
      if (!RunPass(orderA, 0, 6, PassMode::Move, moves)) break;
  RunPass(orderB, 6, 5, PassMode::Plain, moves);

  WriteRecords(*form.InvestATable, orderA);
  WriteRecords(*form.InvestBTable, orderB);
}


namespace {

// A row while the list is built: numbers stay numbers until the list is written out.
struct LRow {
  QString key, name, code, ract;  // fields 1, 2, 3 and 31
  Currency c[32];     // amount fields by field number
  double d[32] = {};  // quantity, price and ratio fields by field number
  // A field whose bit is not set is written as an empty text, which differs from a field set to 0.
  uint32_t set = 0;   // bit f: field f holds a number
  int count = 0;      // fields of the row
  // Texts by field index from 0 (0, 1, 2 and 30).
  QString& operator[](int i) { return i == 0 ? key : i == 1 ? name : i == 2 ? code : ract; }
  const QString& operator[](int i) const { return i == 0 ? key : i == 1 ? name : i == 2 ? code : ract; }
};
// Tells ToText which array to read, so it must agree with the setter used. A field stored by
// SetCur but not listed here would be written from the other array, as 0.
bool IsAmountField(int f) {
  switch (f) {
    case 6: case 7: case 9: case 10: case 15: case 16: case 17: case 19: case 20: case 21: case 23: case 24:
    case 25: case 26: case 27: case 29: case 30:
      return true;
    default:
      return false;
  }
}
Currency Cur(const LRow& r, int f) { return r.c[f]; }
long double Dbl(const LRow& r, int f) { return r.d[f]; }
void SetCur(LRow& r, int f, Currency v) {
  r.c[f] = v;
  r.set |= 1u << f;
}
void SetCur(LRow& r, int f, const nk::WideSum& v) { SetCur(r, f, v.Within()); }
void SetDbl(LRow& r, int f, long double v) {
  // Narrowed to double at this point, so later steps compute with the stored value and not with
  // extra digits that the list would not show.
  r.d[f] = static_cast<double>(v);
  r.set |= 1u << f;
}
void Unset(LRow& r, int f) { r.set &= ~(1u << f); }
// The general float text with 15 significant digits (as the quantity texts elsewhere), written
// at out (room for kNumberRoom units); returns the end. A list has tens of thousands of rows of
// twenty numbers each.
constexpr int kNumberRoom = 32;
char16_t* WriteDouble(char16_t* out, double v) {
  // Also catches negative zero, which would otherwise be written with a sign.
  if (v == 0) {
    *out++ = u'0';
    return out;
  }
  // Whole numbers below 10^15 (counts, most prices) are their digits in that format.
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
    char16_t buf[20];
    char16_t* p = buf + 20;
    const auto whole = static_cast<int64_t>(v);
    uint64_t mag = whole < 0 ? uint64_t(0) - uint64_t(whole) : uint64_t(whole);
    do {
      *--p = char16_t(u'0' + mag % 10);
      mag /= 10;
    } while (mag != 0);
    if (whole < 0) *--p = u'-';
    return std::copy(p, buf + 20, out);
  }
  char buf[kNumberRoom];
  // Fifteen digits hide the binary remainder: 0.1 + 0.2 is written as 0.3.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  for (const char* c = buf; c < res.ptr; ++c) *out++ = static_cast<char16_t>(*c);
  return out;
}

// The row as its TAB text, written into one text of the room it can need.
QString ToText(const LRow& r) {
  qsizetype room = r.count;  // the TABs
  for (int f : {0, 1, 2, 30}) room += r[f].size();
  // An upper bound that grants the largest number text to each field; the result is cut to its
  // real length at the end.
  room += static_cast<qsizetype>(r.count) * std::max(kNumberRoom, nk::kCurrencyTextRoom);
  QString out(room, Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
  char16_t* p = begin;
  const auto text = [&p](const QString& s) { p = std::copy(s.utf16(), s.utf16() + s.size(), p); };
  for (int f = 1; f <= r.count; ++f) {
    // The TAB is written before the field is looked at, so an empty field still keeps its column.
    if (f > 1) *p++ = u'\t';
    if (f <= 3) text(r[f - 1]);
    else if (f == 31) text(r.ract);
    else if (!(r.set & (1u << f))) continue;
    else if (IsAmountField(f)) p = nk::WriteCurrencyText(p, r.c[f]);
    else p = WriteDouble(p, r.d[f]);
  }
  out.truncate(p - begin);
  return out;
}

// Amount invested by a trade (field 9 and its account and base twins).
nk::WideSum Invested(TTRType T, Currency amount, Currency cost) {
  // For an amount of 1000 and a cost of 10, a purchase invests 1010 and a short opening -990. A
  // split or move invests just its cost, and sales, closings and income nothing.
  switch (T) {
    case ttPoss: case ttPossBuy: case ttBuy: case ttReDis: case ttReinv: case ttCreBuy: case ttExpend:
      return amount + cost;
    case ttPossSell: case ttCreSell:
      return cost - amount;
    case ttSplit: case ttMove: case ttInc: case ttDec:
      return cost;
    default:
      return Currency();
  }
}

bool IsShortOpening(TTRType T) { return T == ttPossSell || T == ttCreSell; }

// What a row key says: posting row, brand and their currencies.
struct KeyInfo {
  QString postRow, brand, accMType, brandMType;
  long double unit = 1;
};

KeyInfo InfoOfKey(const QString& Key) {
  KeyInfo k;
  // The row key has two characters of level in front of the record key: in .300004210007 the
  // account index is 000042, the kind 1 and the brand index 0007. The indexes hold only while both
  // lists keep the order they had when the tables were made.
  const int accIndex = Key.mid(2, 6).toInt();
  const int brandIndex = Key.mid(9, 4).toInt();
  k.postRow = AccountList->Key(accIndex);
  k.brand = BrandList->Key(brandIndex);
  QString inv;
  GetInvestAccNo(k.postRow, inv);
  k.accMType = GetAccMType(inv);
  GetBrandMType(k.brand, k.brandMType);
  k.unit = GetBrandUnit(k.brand);
  if (k.unit == 0) k.unit = 1;
  return k;
}

}  // namespace

namespace {

// InvestValueCalc for a key whose facts are known.
void ValueCalc(const KeyInfo& k, const QString& SDate, bool AsBase, int& ValueDec, int& AccDec, double Count,
               double& Price, Currency& MV, Currency& MVAcc, Currency& MVBase, Currency Cost, Currency& CostAcc,
               Currency& CostBase) {
  const long double rateA = DataForm->GetMRate(k.accMType, SDate);
  const long double rateB = DataForm->GetMRate(k.brandMType, SDate);
  const bool brandIsBase = IsBaseMType(k.brandMType);
  // A negative price asks for the stored price of the day and is replaced by it for the caller.
  // With AsBase the price of a foreign brand is converted first, so that price and value share a
  // currency.
  if (Price < 0) {
    long double g = DataForm->GetBRate(k.brand, SDate);
    if (AsBase && !brandIsBase) g *= rateB;
    Price = static_cast<double>(g);
  }
  const int dX = BaseMTypeDecimals;
  ValueDec = AsBase ? dX : GetMTypeDecimals(k.brandMType);
  AccDec = GetMTypeDecimals(k.accMType);
  const long double units = static_cast<long double>(Count) / k.unit;
  MV = RV(ValueDec, units * Price);
  const bool inBrandCurrency = !AsBase || brandIsBase;
  // The price in base currency, from which both other values follow. 10 units at 50 with a brand
  // rate of 160 and an account rate of 100 are worth 500, in base currency 80000 and in the
  // account's 800.
  const long double pb = inBrandCurrency ? Price * rateB : Price;
  MVBase = RV(dX, units * pb);
  MVAcc = RV(AccDec, SafeDiv(units * pb, rateA));
  // The cost comes in the currency of the value: in a foreign brand's own currency it still needs
  // the brand's rate, otherwise it is a base amount already.
  if (inBrandCurrency && !brandIsBase) {
    CostBase = RV(dX, Cost.ToExtended() * rateB);
    CostAcc = RV(AccDec, SafeDiv(Cost.ToExtended() * rateB, rateA));
  } else {
    CostBase = Cost;
    CostAcc = RV(AccDec, SafeDiv(Cost.ToExtended(), rateA));
  }
}

}  // namespace

namespace {

// Latest state of a position holding (imHolder), by list key.
struct PositionState {
  // Kept apart from the rows because rows of closed positions are dropped: the last row still
  // listed may be older than the last trade, and its totals would be out of date.
  double count = 0;
  Currency book, bookAcc, bookBase;
  double avg = 0, avgAcc = 0, avgBase = 0;
};

struct ListMaker {
  TInvKind kind = ikAccount;
  TInvMode mode = imHolder;
  bool asBase = false;
  QString dateText;
  int keyPos = 3, keyLen = 6;
  std::deque<LRow> pool;     // every row made, at a fixed address
  std::vector<LRow*> rows;   // the list in order
  // Rows erased from the list stay in the pool until the maker is gone, so references to them
  // remain valid.
  LRow& Make(int fields) {
    pool.emplace_back();
    pool.back().count = fields;
    return pool.back();
  }
  QHash<QString, PositionState> states;
  // Facts looked up once per call: brand currency, unit and decimals; account currency and
  // decimals; what a row key names.
  struct BrandFacts {
    QString mtype;
    long double unit = 1;
    int dec = 0;
  };
  QHash<QString, BrandFacts> brands;
  QHash<QString, std::pair<QString, int>> accounts;
  QHash<QString, KeyInfo> keys;
  // The result refers into the hash and may not survive the insertion of another brand, so it
  // should not be held across a further call.
  const BrandFacts& Brand(const QString& b) {
    auto it = brands.find(b);
    if (it == brands.end()) {
      BrandFacts f;
      GetBrandMType(b, f.mtype);
      f.unit = GetBrandUnit(b);
      if (f.unit == 0) f.unit = 1;
      f.dec = GetMTypeDecimals(f.mtype);
      it = brands.insert(b, f);
    }
    return *it;
  }
  const std::pair<QString, int>& Account(const QString& a) {
    auto it = accounts.find(a);
    if (it == accounts.end()) {
      const QString m = GetAccMType(a);
      it = accounts.insert(a, {m, GetMTypeDecimals(m)});
    }
    return *it;
  }
  const KeyInfo& Info(const QString& rowKey) {
    // Without the level prefix, a detail row and the heading of its holding share one entry.
    const QString k = rowKey.mid(2, 11);
    auto it = keys.find(k);
    if (it == keys.end()) it = keys.insert(k, InfoOfKey(rowKey));
    return *it;
  }

  // keyPos counts from 1, as the list's own KeyPos does. Positions 3-8 are the account index,
  // positions 9-13 kind and brand.
  QString ListKey(const QString& rowKey) const { return rowKey.mid(keyPos - 1, keyLen); }

  void AddRecord(TInvestTable& t);
  void InsertHoldingRows();
  void InsertGroupRows();
  void InsertTotalRows();
  void ReturnPass();
};

void ListMaker::AddRecord(TInvestTable& t) {
  const QString key = t.IKey();
  const TTRType T = CodeToTRType(t.ITrade());
  // Across accounts the two halves of a move cancel out, so the brand view leaves both away.
  if (kind == ikBrand && (T == ttMove || T == ttMoveDec)) return;
  // Income and expenses do not change what is held and would only clutter a list of holdings.
  if (mode == imHolder && (T == ttDiv || T == ttInt || T == ttDis || T == ttIncome || T == ttExpend)) return;
  const QString rowKey = QStringLiteral(".3") + key.left(11);
  const QString listKey = ListKey(rowKey);
  const QString date = key.mid(11, 10);
  const int dX = BaseMTypeDecimals;
  const QString brandKey = t.IBrand();
  const BrandFacts& bf = Brand(brandKey);
  const QString& brandMType = bf.mtype;
  const auto& af = Account(t.IAccNo());
  const QString& accMType = af.first;
  const long double rateA = DataForm->GetMRate(accMType, date);
  const long double rateB = DataForm->GetMRate(brandMType, date);
  // Only a foreign brand needs its amounts swapped for the base ones; for a base-currency brand
  // they are the same already.
  const bool valueIsBase = asBase && !IsBaseMType(brandMType);
  const int valueDec = asBase ? dX : bf.dec;
  const int accDec = af.second;
  const long double unit = bf.unit;
  const Currency bookBase = t.ISValueB();
  const double avgBase = t.ISBRateB();
  const Currency book = valueIsBase ? bookBase : t.ISValue();
  const double avg = valueIsBase ? avgBase : t.ISBRate();
  // The book in the account's currency is derived from the base book at the rate of the trade
  // date, not taken from the account book of the table.
  const Currency bookAcc = RV(accDec, SafeDiv(bookBase.ToExtended(), rateA));
  const double avgAcc = static_cast<double>(SafeDiv(avgBase, rateA));

  const bool position = IsOpeningType(T) || T == ttBuyBack || T == ttSellBack;
  // Must come before the returns below: the closing of a position may leave no row, but its state
  // still counts. A later record overwrites an earlier one.
  if (mode == imHolder && position) states.insert(listKey, {t.ISCount(), book, bookAcc, bookBase, avg, avgAcc, avgBase});
  // A position trade is judged by what is still open of its own position, other trades by the
  // quantity of the whole holding.
  const double M = position ? t.IPCount() : t.ISCount();
  // A holding list shows nothing that is gone. An opening closed later is not listed at all; a
  // closing removes the earlier rows with its opening number; any other trade that brings the
  // holding to zero removes the rows of the holding so far.
  if (mode != imRealDec && M == 0) {
    if (IsOpeningType(T)) return;
    const QString closes = t.IRActNo();
    // Going backwards keeps the indexes still to be visited valid while rows are erased. Stopping
    // at the first other key is enough, as the rows of one holding are adjacent.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0 && ListKey((*rows[i])[0]) == listKey; --i)
      if ((T != ttBuyBack && T != ttSellBack) || (*rows[i])[30] == closes) rows.erase(rows.begin() + i);
    return;
  }

  LRow& r = Make(31);
  r[0] = rowKey;
  r[1] = date;
  r[2] = t.ITrade();
  const Currency amountBase = RV(dX, t.IBValue().ToExtended() * rateB);
  const Currency costBase = RV(dX, t.IICost().ToExtended() * rateA);
  const Currency amount = valueIsBase ? amountBase : t.IBValue();
  const Currency cost = valueIsBase ? costBase : t.IBCost();
  const Currency amountAcc = RV(accDec, SafeDiv(t.IBValue().ToExtended() * rateB, rateA));
  SetDbl(r, 4, t.IBCount());
  SetDbl(r, 5, valueIsBase ? t.IBBRate() * rateB : t.IBBRate());
  SetCur(r, 6, amount);
  SetCur(r, 7, cost);
  SetDbl(r, 8, t.ISCount());
  SetCur(r, 9, Invested(T, amount, cost));
  SetCur(r, 10, book);
  SetDbl(r, 11, avg);
  SetDbl(r, 12, M);
  // Set to 0 so that these columns are filled even where the record has no valuation or realised
  // result; the branches below overwrite them where it has.
  for (int f : {13, 14}) SetDbl(r, f, 0);
  for (int f : {15, 16, 17, 23, 24, 29, 30}) SetCur(r, f, Currency());
  SetCur(r, 19, t.IICost());
  SetCur(r, 20, Invested(T, amountAcc, t.IICost()));
  SetCur(r, 21, bookAcc);
  SetDbl(r, 22, avgAcc);
  SetCur(r, 25, costBase);
  SetCur(r, 26, Invested(T, amountBase, costBase));
  SetCur(r, 27, bookBase);
  SetDbl(r, 28, avgBase);
  r[30] = t.IRActNo();

  if (mode == imRealDec && IsRealisedType(T)) {
    const double n = t.IBCount();
    const Currency price15 = amount;
    const bool buyBack = T == ttBuyBack;
    // A sale earns its value less cost less the booked price: 30 pieces sold for 3600 with a cost
    // of 100 and an average of 100 give 500. For a buy-back the sign is turned later: 300 bought
    // back for 420000 plus 2800 against 1490 each give -24200, shown as a profit of 24200.
    const auto profit = [&](Currency value, Currency c, int dec, long double average) {
      const nk::WideSum held = WideRV(dec, n * average / unit);
      return buyBack ? value + c - held : value - c - held;
    };
    nk::WideSum f17 = profit(price15, cost, valueDec, avg);
    nk::WideSum f24 = profit(amountAcc, t.IICost(), accDec, avgAcc);
    nk::WideSum f30 = profit(amountBase, costBase, dX, avgBase);
    SetDbl(r, 13, n);
    SetDbl(r, 14, Dbl(r, 5));
    SetCur(r, 15, buyBack ? -price15 : price15);
    SetCur(r, 16, cost);
    SetCur(r, 17, buyBack ? -f17 : f17);
    SetCur(r, 23, buyBack ? -amountAcc : amountAcc);
    SetCur(r, 24, buyBack ? -f24 : f24);
    SetCur(r, 29, buyBack ? -amountBase : amountBase);
    SetCur(r, 30, buyBack ? -f30 : f30);
  } else if (mode == imHolder && IsOpeningType(T)) {
    int vDec = 0, aDec = 0;
    // Asks ValueCalc to look up the price of the evaluation date.
    double price = -1;
    Currency mv, mvAcc, mvBase, costAcc, costBaseV;
    ValueCalc(Info(rowKey), dateText, asBase, vDec, aDec, M, price, mv, mvAcc, mvBase, Currency(), costAcc, costBaseV);
    nk::WideSum f17 = mv - WideRV(valueDec, M * avg / unit);
    nk::WideSum f24 = mvAcc - WideRV(accDec, M * avgAcc / unit);
    nk::WideSum f30 = mvBase - WideRV(dX, M * avgBase / unit);
    if (IsShortOpening(T)) {
      // A short position is a debt, so its value is shown negative and its profit turns round: 700
      // open at 1490 with a market price of 1450 give 1015000 - 1043000 = -28000, shown as 28000.
      mv = -mv, f17 = -f17, mvAcc = -mvAcc, f24 = -f24, mvBase = -mvBase, f30 = -f30;
    }
    SetDbl(r, 13, M);
    SetDbl(r, 14, price);
    SetCur(r, 15, mv);
    SetCur(r, 17, f17);
    SetCur(r, 23, mvAcc);
    SetCur(r, 24, f24);
    SetCur(r, 29, mvBase);
    SetCur(r, 30, f30);
  }
  rows.push_back(&r);
}

// Puts a heading row before each run of rows with the same list key, with sums from its details
// and quantity and books from the latest state. It needs the rows still in key order.
void ListMaker::InsertHoldingRows() {
  const int dX = BaseMTypeDecimals;
  std::vector<LRow*> out;
  out.reserve(rows.size() + rows.size() / 2 + 8);
  size_t i = 0;
  while (i < rows.size()) {
    const QString listKey = ListKey((*rows[i])[0]);
    size_t end = i;
    while (end < rows.size() && ListKey((*rows[end])[0]) == listKey) ++end;
    const LRow& firstRow = *rows[i];
    const LRow& last = *rows[end - 1];
    LRow& h = Make(30);
    h[0] = QStringLiteral("+2") + firstRow[0].mid(2);
    const KeyInfo k = Info(h[0]);
    const QChar posKind = h[0].at(8);
    const bool positionKind = posKind >= u'5' && posKind <= u'8';
    if (kind == ikAccount) h[1] = GetTabField(AccountList->Strings(h[0].mid(2, 6).toInt()), 2);
    else h[1] = GetTabField(BrandList->Strings(h[0].mid(9, 4).toInt()), 2);

    nk::WideSum sums[31];
    long double signedCount = 0;
    for (size_t j = i; j < end; ++j) {
      const LRow& d = *rows[j];
      for (int f : {7, 9, 15, 16, 17, 19, 20, 23, 24, 25, 26, 29, 30}) sums[f] += Cur(d, f);
      const long double n = Dbl(d, 13);
      // Types that count as negative are subtracted, so long and short quantities in one holding
      // offset each other.
      signedCount = R6(IsNegativeCountType(CodeToTRType(d[2])) ? signedCount - n : signedCount + n);
    }
    // Quantity and books are running figures, so the last row already holds the result; adding
    // them up would count them again with each trade.
    double S = static_cast<double>(Dbl(last, 8));
    Currency book = Cur(last, 10), bookAcc = Cur(last, 21), bookBase = Cur(last, 27);
    long double avg = Dbl(last, 11), avgAcc = Dbl(last, 22), avgBase = Dbl(last, 28);
    // The last row left may precede trades whose rows were dropped, so the remembered state takes
    // its place.
    if (mode == imHolder && IsPositionType(CodeToTRType(last[2]))) {
      const PositionState st = states.value(listKey);
      S = st.count;
      book = st.book, bookAcc = st.bookAcc, bookBase = st.bookBase;
      avg = st.avg, avgAcc = st.avgAcc, avgBase = st.avgBase;
    }
    for (int f : {7, 9, 15, 16, 17, 19, 20, 23, 24, 25, 26, 29, 30}) SetCur(h, f, sums[f]);
    SetDbl(h, 4, S);
    SetDbl(h, 8, S);
    SetCur(h, 10, book);
    SetCur(h, 21, bookAcc);
    SetCur(h, 27, bookBase);
    SetDbl(h, 22, avgAcc);
    SetDbl(h, 28, avgBase);
    SetDbl(h, 13, signedCount);
    SetDbl(h, 12, 0);
    // The average of a position row is the price of that one position, so a heading that may cover
    // several of them divides the book by the quantity instead.
    const long double bookAvg = S != 0 ? book.ToExtended() / S * k.unit : 0;
    const bool spotHolder = mode == imHolder && !positionKind;
    SetDbl(h, 5, spotHolder ? avg : bookAvg);
    SetDbl(h, 11, spotHolder ? avg : bookAvg);
    // For a holding the amount invested is what is still in the books, not the sum of past
    // purchases.
    if (mode == imHolder) {
      SetCur(h, 9, book);
      SetCur(h, 16, Currency());
      SetCur(h, 20, bookAcc);
      SetCur(h, 26, bookBase);
    }
    // Spot holdings are valued as a whole on the heading, since their detail rows carry no
    // valuation. Margin positions were valued row by row and come in through the sums.
    if (spotHolder) {
      int valueDec = 0, accDec = 0;
      double price = -1;
      Currency mv, mvAcc, mvBase, costAcc, costBase;
      ValueCalc(k, dateText, asBase, valueDec, accDec, S, price, mv, mvAcc, mvBase, Currency(), costAcc, costBase);
      SetDbl(h, 12, S);
      SetDbl(h, 13, S);
      SetDbl(h, 14, price);
      SetCur(h, 15, mv);
      SetCur(h, 23, mvAcc);
      SetCur(h, 29, mvBase);
      SetCur(h, 17, mv - WideRV(valueDec, S * avg / k.unit));
      SetCur(h, 24, mvAcc - WideRV(accDec, S * avgAcc / k.unit));
      SetCur(h, 30, mvBase - WideRV(dX, S * avgBase / k.unit));
    } else {
      // The average price of what was realised or is open: the summed value over the signed
      // quantity. It is 0 if the quantities cancel out.
      SetDbl(h, 14, signedCount != 0 ? sums[15].ToExtended() / signedCount * k.unit : 0);
    }
    // The book less the costs, so fields 6 and 7 add up to field 10 on this row.
    SetCur(h, 6, book - Cur(h, 7));
    Unset(h, 18);
    out.push_back(&h);
    for (size_t j = i; j < end; ++j) out.push_back(rows[j]);
    i = end;
  }
  rows = std::move(out);
}

void ListMaker::InsertGroupRows() {
  // A brand group mixes accounts of different currencies, so it can only be summed in the base
  // currency. An account group has one currency of its own, unless base amounts are wanted.
  const bool inBase = kind == ikBrand || asBase;
  std::vector<LRow*> out;
  out.reserve(rows.size() + 16);
  QHash<int, QString> invOfRow;  // posting-row index -> its investment account
  // Account rows are grouped by the investment account behind the posting row, brand rows by
  // position kind. Only neighbours are joined, so the grouping follows the row order.
  const auto groupOf = [&](const LRow& r) {
    if (kind == ikBrand) return QString(r[0].at(8));
    const int index = QStringView(r[0]).mid(2, 6).toInt();
    auto it = invOfRow.find(index);
    if (it == invOfRow.end()) {
      QString inv;
      GetInvestAccNo(AccountList->Key(index), inv);
      it = invOfRow.insert(index, inv);
    }
    return *it;
  };
  size_t i = 0;
  while (i < rows.size()) {
    const QString g = groupOf(*rows[i]);
    size_t end = i;
    while (end < rows.size() && groupOf(*rows[end]) == g) ++end;
    LRow& grp = Make(30);
    grp[0] = QStringLiteral("-1") + (*rows[i])[0].mid(2);
    if (kind == ikAccount) {
      grp[1] = GetAccName(g, 3);
    } else {
      static const QHash<QString, QString> names{{"1", "株式"}, {"2", "投信"}, {"3", "債券"}, {"4", "その他"},
                                                 {"5", "信用取引:売り"}, {"6", "信用取引:買い"},
                                                 {"7", "金融取引:売り"}, {"8", "金融取引:買い"}};
      grp[1] = names.value(g);
    }
    nk::WideSum s[31];
    for (size_t j = i; j < end; ++j) {
      // Just the heading rows are added: their details are contained in them and would be counted
      // twice.
      if (!(*rows[j])[0].startsWith(u'+') || (*rows[j])[0].at(1) != u'2') continue;
      for (int f : {19, 20, 21, 23, 24, 25, 26, 27, 29, 30}) s[f] += Cur(*rows[j], f);
    }
    // Three parallel lists: each shown field has a base and an account twin. Field 17, for
    // instance, is filled from field 30 or from field 24.
    const int src[5] = {7, 9, 10, 15, 17};
    const int base[5] = {25, 26, 27, 29, 30};
    const int acc[5] = {19, 20, 21, 23, 24};
    for (int x = 0; x < 5; ++x) SetCur(grp, src[x], inBase ? s[base[x]] : s[acc[x]]);
    SetCur(grp, 6, Cur(grp, 10) - Cur(grp, 7));
    // Written in any case, as InsertTotalRows reads the base amounts from the group rows.
    for (int f : base) SetCur(grp, f, s[f]);
    out.push_back(&grp);
    for (size_t j = i; j < end; ++j) out.push_back(rows[j]);
    i = end;
  }
  rows = std::move(out);
}

void ListMaker::InsertTotalRows() {
  // The account view has one total. The brand view has one for each kind of margin position and a
  // single one for the spot kinds together.
  const auto totalOf = [&](const LRow& r) -> QString {
    if (kind == ikAccount) return QStringLiteral("TOTAL");
    switch (r[0].at(8).unicode()) {
      case u'5': return QStringLiteral("TOTAL(信用売り)");
      case u'6': return QStringLiteral("TOTAL(信用買い)");
      case u'7': return QStringLiteral("TOTAL(金融売り)");
      case u'8': return QStringLiteral("TOTAL(金融買い)");
      default: return QStringLiteral("TOTAL(現物取引)");
    }
  };
  std::vector<LRow*> out;
  out.reserve(rows.size() + 8);
  size_t i = 0;
  while (i < rows.size()) {
    const QString name = totalOf(*rows[i]);
    size_t end = i;
    while (end < rows.size() && totalOf(*rows[end]) == name) ++end;
    nk::WideSum s[31];
    for (size_t j = i; j < end; ++j) {
      // Sums the group rows, so the groups must have been inserted before; without them the totals
      // would be 0.
      if ((*rows[j])[0].at(1) != u'1') continue;
      for (int f : {25, 26, 27, 29, 30}) s[f] += Cur(*rows[j], f);
    }
    LRow& tot = Make(18);
    // Takes the key of the last row it covers, since the total stands after its rows, unlike the
    // headings.
    tot[0] = QStringLiteral(".1") + (*rows[end - 1])[0].mid(2);
    tot[1] = name;
    // Totals span accounts, so they show base amounts whichever currency the list is in.
    SetCur(tot, 7, s[25]);
    SetCur(tot, 9, s[26]);
    SetCur(tot, 10, s[27]);
    SetCur(tot, 15, s[29]);
    SetCur(tot, 17, s[30]);
    SetCur(tot, 6, s[27] - s[25]);
    for (size_t j = i; j < end; ++j) out.push_back(rows[j]);
    out.push_back(&tot);
    i = end;
  }
  rows = std::move(out);
}

bool ReturnDetailType(TTRType T) {
  switch (T) {
    case ttSell: case ttDiv: case ttInt: case ttDis: case ttRepay: case ttDec: case ttIncome: case ttMoveDec:
      return true;
    default:
      return false;
  }
}

void ListMaker::ReturnPass() {
  // Carries the invested amount from a heading to the details behind it, which makes the row order
  // essential. A profit of 500 on 10000 invested gives 0.05 on the heading, and each detail is
  // measured against the same 10000.
  Currency invested;
  for (LRow* row : rows) {
    LRow& r = *row;
    const QStringView head = QStringView(r[0]).left(2);
    if (head == u"+2") {
      invested = Cur(r, 9);
      SetDbl(r, 18, SafeDiv(Cur(r, 17).ToExtended(), invested.ToExtended()));
    } else if (head == u".3" && ReturnDetailType(CodeToTRType(r[2]))) {
      SetDbl(r, 18, SafeDiv(Cur(r, 17).ToExtended(), invested.ToExtended()));
    }
  }
}

}  // namespace

// Turns the tables left by InvestTableMake into list lines, so that routine has to run first for
// the same date. The rows pass through holdings, groups, totals and return ratios before being
// written as text.
void InvestListMake(TDataForm& form, TInvKind InvKind, TInvMode InvMode, TDateTime InvestDate, TStringListEs& InvestList,
                               bool BaseMTypeChecked, QChar ListLevel) {
  ListMaker m;
  m.kind = InvKind;
  m.mode = InvMode;
  m.asBase = BaseMTypeChecked;
  m.dateText = FormatDateText(InvestDate);
  if (InvKind == ikBrand) m.keyPos = 9, m.keyLen = 5;
  InvestList.KeyPos = m.keyPos;
  InvestList.KeyLen = m.keyLen;
  // Cleared early, so that a data set without rows leaves an empty list and not the former one.
  InvestList.Clear();
  // The brand view needs the table computed across accounts; its averages differ from those of the
  // account table.
  TInvestTable& t = InvKind == ikAccount ? *form.InvestATable : *form.InvestBTable;
  nk::OpenedRateTables rates(*DataForm->MRateTable, *DataForm->BRateTable);
  {
    nk::OpenedTable open(t, 1);
    m.rows.reserve(static_cast<size_t>(t.RecordCount()));
    for (t.First(); !t.Eof(); t.Next()) m.AddRecord(t);
  }
  if (m.rows.empty()) return;
  m.InsertHoldingRows();
  // Level 0 adds groups and totals in this order, as the totals are made from the group rows.
  // Other levels keep holdings and their details.
  if (ListLevel == u'0') {
    m.InsertGroupRows();
    m.InsertTotalRows();
  }
  m.ReturnPass();
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(m.rows.size()));
  for (const LRow* r : m.rows) lines << ToText(*r);
  InvestList.Assign(lines);
}


}  // namespace nktest::slow
