// The investment work tables: InvestTableMake reads the trades up to an evaluation date, computes
// the running state of every holding after each trade (quantity, books and moving averages in the
// brand's, the account's and the base currency, open quantities of positions) and writes one
// record per trade into InvestATable (grouped by posting row) and InvestBTable (grouped by
// position kind and brand across accounts). Key layout in invest/DataInvest.h.
//
// The records are collected and computed in memory and written once, in key order: the running
// passes see exactly the table order (InvestBTable keeps equal keys in the order of adding, which
// a stable sort reproduces) and the tables get one write per record instead of one per pass.
#include "invest/DataInvest.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "data/TradeAccIndex.h"
#include "data/TradeRecord.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::invest {

Currency RV(int Dec, long double X) {
  const auto d = static_cast<uint8_t>(std::clamp(Dec, 0, 4));
  return Currency::FromDouble(RoundValue(d, d, X));
}

double R6(long double X) { return static_cast<double>(RoundHalfUp(6, X)); }

long double SafeDiv(long double A, long double B) { return B == 0 ? 0 : A / B; }

bool IsPositionType(TTRType T) {
  return T == ttPossSell || T == ttPossBuy || T == ttCreSell || T == ttBuyBack || T == ttCreBuy || T == ttSellBack;
}
bool IsOpeningType(TTRType T) { return T == ttPossSell || T == ttPossBuy || T == ttCreSell || T == ttCreBuy; }
bool IsNegativeCountType(TTRType T) {
  switch (T) {
    case ttPossSell: case ttSell: case ttDiv: case ttInt: case ttDis: case ttRepay: case ttDec: case ttCreSell:
    case ttSellBack: case ttIncome: case ttMoveDec:
      return true;
    default:
      return false;
  }
}
bool IsRealisedType(TTRType T) {
  switch (T) {
    case ttSell: case ttDiv: case ttInt: case ttDis: case ttRepay: case ttBuyBack: case ttSellBack: case ttIncome:
      return true;
    default:
      return false;
  }
}

}  // namespace nk::invest

using namespace nk::invest;

namespace {

// One work-table record while it is computed.
struct WorkRec {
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
  double pCount = 0;      // IPCount
  // Constant for the call: rates at the trade date, the brand's unit, decimals.
  long double rateA = 0, rateB = 0, unit = 1;
  int dB = 0, dA = 0;
};

struct Prices {
  long double b = 0, a = 0, x = 0;
  bool operator==(const Prices&) const = default;
};

struct OpenPosition {
  double open = 0;  // quantity still open
  Prices price;     // opening prices
};

enum class PassMode { Collecting, Move, Plain };

// What the move runs share: the receiving accounts and the move-out prices by main number.
struct MoveMemory {
  QSet<QString> accounts;
  QHash<QString, Prices> prices;
  bool anyMoveIn = false;
};

QString TradeNo(const WorkRec& r) { return r.key.mid(25, 12); }

// One running pass over the records in table order; true when a move run changed a remembered
// move-out price.
bool RunPass(const std::vector<WorkRec*>& order, int groupPos, int groupLen, PassMode mode, MoveMemory& moves) {
  const int dX = BaseMTypeDecimals;
  QHash<QString, OpenPosition> open;
  std::vector<WorkRec*> opened;
  bool changed = false;
  QStringView group;
  bool first = true;
  double Q = 0;
  Currency bB, bA, bX;
  for (WorkRec* rp : order) {
    WorkRec& r = *rp;
    if (mode == PassMode::Move && !moves.accounts.contains(r.accNo)) continue;
    const QStringView g = QStringView(r.key).mid(groupPos, groupLen);
    if (first || g != group) {
      Q = 0;
      bB = bA = bX = Currency();
      group = g;
      first = false;
    }
    const long double n = r.bCount, unit = r.unit;
    const auto average = [&](Currency book, long double q) { return q == 0 ? 0.0L : book.ToExtended() / q * unit; };
    const Prices current{average(bB, Q), average(bA, Q), average(bX, Q)};
    const auto booksAt = [&](const Prices& p, long double q) {
      bB = RV(r.dB, p.b * q / unit);
      bA = RV(r.dA, p.a * q / unit);
      bX = RV(dX, p.x * q / unit);
    };
    const auto addBooks = [&](const Prices& p, long double q) {
      bB += RV(r.dB, p.b * q / unit);
      bA += RV(r.dA, p.a * q / unit);
      bX += RV(dX, p.x * q / unit);
    };
    const Currency xValue = RV(dX, r.bValue.ToExtended() * r.rateB);
    const Currency xCost = RV(dX, r.iCost.ToExtended() * r.rateA);
    double q2 = Q;
    Prices p;
    bool toAverage = false;
    switch (r.type) {
      case ttPoss: case ttBuy: case ttReDis: case ttReinv: case ttPossBuy: case ttCreBuy:
        q2 = R6(Q + n);
        bB += r.bValue + r.bCost;
        bA += r.iValue + r.iCost;
        bX += xValue + xCost;
        if (r.type == ttPossBuy || r.type == ttCreBuy) {
          if (n != 0)
            p = {(r.bValue + r.bCost).ToExtended() / n * unit, (r.iValue + r.iCost).ToExtended() / n * unit,
                 (xValue + xCost).ToExtended() / n * unit};
          open.insert(r.rActNo, {r.bCount, p});
          opened.push_back(&r);
        } else {
          toAverage = true;
        }
        break;
      case ttSell: case ttRepay:
        q2 = R6(Q - n);
        p = current;
        booksAt(p, q2);
        break;
      case ttSplit: case ttInc: case ttDec:
        q2 = R6(r.type == ttDec ? Q - n : Q + n);
        bB += r.bCost;
        bA += r.iCost;
        bX += xCost;
        toAverage = true;
        break;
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
      case ttBuyBack: case ttSellBack: {
        q2 = R6(r.type == ttBuyBack ? Q + n : Q - n);
        auto it = open.find(r.rActNo);
        if (it != open.end()) {
          p = it->price;
          it->open = R6(it->open - n);
          r.pCount = it->open;
        }
        if (r.type == ttBuyBack) {
          addBooks(p, n);
        } else {
          bB -= RV(r.dB, p.b * n / unit);
          bA -= RV(r.dA, p.a * n / unit);
          bX -= RV(dX, p.x * n / unit);
        }
        break;
      }
      case ttMoveDec: {
        q2 = R6(Q - n);
        p = current;
        booksAt(p, q2);
        r.bBRate = static_cast<double>(p.b);
        r.bValue = RV(r.dB, p.b * n / unit);
        const QString mainNo = TradeNo(r).left(8);
        if (mode == PassMode::Collecting) {
          moves.prices.insert(mainNo, p);
        } else if (mode == PassMode::Move) {
          auto it = moves.prices.find(mainNo);
          if (it == moves.prices.end() || !(*it == p)) {
            moves.prices.insert(mainNo, p);
            changed = true;
          }
        }
        break;
      }
      case ttMove:
        q2 = R6(Q + n);
        if (mode == PassMode::Move) {
          p = moves.prices.value(TradeNo(r).left(8));
          r.bBRate = static_cast<double>(p.b);
          r.bValue = RV(r.dB, p.b * n / unit);
          addBooks(p, n);
          toAverage = true;
        } else {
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
        p = current;
        break;
    }
    if (toAverage) p = {average(bB, q2), average(bA, q2), average(bX, q2)};
    Q = q2;
    r.sCount = Q;
    r.sValue = bB;
    r.sValueA = bA;
    r.sValueB = bX;
    r.sBRate = static_cast<double>(p.b);
    r.sBRateA = static_cast<double>(p.a);
    r.sBRateB = static_cast<double>(p.x);
    if (Q == 0 && !IsPositionType(r.type)) bB = bA = bX = Currency();
  }
  if (!open.isEmpty())
    for (WorkRec* r : opened) r->pCount = open.value(r->rActNo).open;
  return changed;
}

// n (not negative) as width decimal digits with leading zeros.
QString Digits(int n, int width) {
  QString out(width, u'0');
  for (int i = width - 1; i >= 0 && n > 0; --i, n /= 10) out[i] = QChar(u'0' + n % 10);
  return out;
}

// Copies an ASCII text into a NUL-terminated record field (keys, codes and dates are ASCII).
template <size_t N>
void PutAscii(char (&field)[N], const QString& text) {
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
  t.CreateIndex();
}

// Progress window for the full rebuild; closed on every way out.
class Progress {
 public:
  Progress(bool show, int total) : shown_(show) {
    if (shown_)
      ProgBarOpen(nullptr, QStringLiteral("データを分析しています。　　しばらくお待ちください。"), std::max(total, 1), 1,
                  false);
  }
  ~Progress() {
    if (shown_) ProgBarClose();
  }
  // The bar moves (and the program's events are served) once per run of records: stepping for
  // every record of a long trade table cost more than reading it.
  void Step() {
    if (!shown_ || ++pending_ < kStepRun) return;
    ProgBarStep(QString(), pending_, false);
    pending_ = 0;
  }

 private:
  static constexpr int kStepRun = 64;
  bool shown_;
  int pending_ = 0;  // records read since the bar last moved
};

}  // namespace

void TDataForm::InvestTableMake(TDateTime InvestDate, const QString& BrandKey, bool IsProgBar) {
  TradeMoveDecCheck();
  InvestATable->CreateTable();
  InvestBTable->CreateTable();
  const QString dateText = FormatDateText(InvestDate);
  std::vector<WorkRec> recs;
  QHash<QString, std::pair<QString, int>> accCache;  // trade account -> currency, decimals
  struct PostingRow {
    QString invAcc, postRow;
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
  nk::OpenedRateTables rates(*MRateTable, *BRateTable);
  {
    nk::OpenedTable trade(*TradeTable, 1);
    nk::OpenedTable actual(*ActualTable, 2);
    TTradeTable& t = *TradeTable;
    TActualTable& a = *ActualTable;
    const bool all = BrandKey.isEmpty();
    Progress progress(all && IsProgBar, all ? t.RecordCount() : 0);
    if (all) t.First();
    else t.Find(BrandKey);
    recs.reserve(t.RecordCount());
    for (; !t.Eof(); t.Next()) {
      const QString rkey = t.RKey();
      if (!all && !rkey.startsWith(BrandKey)) break;
      progress.Step();
      const QString tradeNo = rkey.mid(16, 12);
      const QString brand = rkey.mid(1, 5);
      auto brandIt = brandCache.find(brand);
      if (brandIt == brandCache.end()) {
        BrandInfo b;
        b.index = BrandList->IndexOfKey(brand);
        GetBrandMType(brand, b.mtype);
        b.rawUnit = GetBrandUnit(brand);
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
      if (d.RDate > dateText) continue;
      QString order = QStringLiteral("0000");
      if (tradeNo.size() > 1 && tradeNo[1] != u'A' && a.Find(tradeNo) && !a.Eof() &&
          nk::KeyActNo(a.JKey()) == tradeNo)
        order = nk::KeyOrder(a.JKey());
      // The posting row depends on the account, the brand and the side of the position only.
      const QChar posKind = GetPositionKind(d.Brand, d.TRType);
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
      if (accIndex < 0 || brandIndex < 0) continue;
      if (accIndex > kMaxPostingIndex || brandIndex > kMaxBrandIndex) {
        // The key has room for six and four digits; a wider index would wrap into another
        // holding's key.
        refused = true;
        continue;
      }
      WorkRec r;
      r.key = Digits(accIndex, 6) + posKind + Digits(brandIndex, 4) + d.RDate + order +
              tradeNo;
      r.accNo = invAcc;
      r.bAccNo = postRow;
      r.brand = d.Brand;
      r.type = d.TRType;
      if (IsOpeningType(d.TRType)) r.rActNo = tradeNo;
      else if (d.TRType == ttBuyBack || d.TRType == ttSellBack) r.rActNo = d.RActNo;
      r.bCount = d.BCount;
      r.bBRate = d.BBRate;
      r.iValue = d.IValue;
      r.bValue = d.BValue;
      r.iCost = d.ICost1 + d.ICost2 + d.ICost3;
      const QString& brandMType = brandIt->mtype;
      r.bCost = r.iCost.IsZero() ? Currency() : ConvertMTypeValue(acc->first, brandMType, d.RDate, r.iCost);
      r.rateA = GetMRate(acc->first, d.RDate);
      r.rateB = GetMRate(brandMType, d.RDate);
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
  std::vector<WorkRec*> orderA, orderB;
  for (auto& r : recs) orderA.push_back(&r);
  for (auto& r : recsB) orderB.push_back(&r);
  std::stable_sort(orderA.begin(), orderA.end(), [](const WorkRec* x, const WorkRec* y) { return x->key < y->key; });
  std::stable_sort(orderB.begin(), orderB.end(),
                   [](const WorkRec* x, const WorkRec* y) { return QStringView(x->key).mid(6) < QStringView(y->key).mid(6); });

  MoveMemory moves;
  RunPass(orderA, 0, 6, PassMode::Collecting, moves);
  if (moves.anyMoveIn)
    for (int run = 0; run < 10; ++run)
      if (!RunPass(orderA, 0, 6, PassMode::Move, moves)) break;
  RunPass(orderB, 6, 5, PassMode::Plain, moves);

  WriteRecords(*InvestATable, orderA);
  WriteRecords(*InvestBTable, orderB);
}

namespace {

// Index prefix of the posting row of Brand in AccNo for trades of type T; empty when none.
QString PostingPrefix(const QString& AccNo, const QString& Brand, TTRType T) {
  QString row;
  GetTradeAccNo(AccNo, Brand, T, row);
  const int i = row.isEmpty() ? -1 : AccountList->IndexOfKey(row);
  return i < 0 || i > kMaxPostingIndex ? QString() : Digits(i, 6);
}

}  // namespace

double TDataForm::GetInvestCount(const QString& AccNo, const QString& Brand, const QString& IActNo) {
  const QString prefix = PostingPrefix(AccNo, Brand, ttNone);
  if (prefix.isEmpty()) return 0;
  TInvestTable& t = *InvestATable;
  nk::OpenedTable open(t, 1);
  double sum = 0;
  for (t.Find(prefix); !t.Eof(); t.Next()) {
    const QString key = t.IKey();
    if (!key.startsWith(prefix)) break;
    const TTRType type = CodeToTRType(t.ITrade());
    if (key.mid(25, 12) == IActNo || IsPositionType(type)) continue;
    const long double n = t.IBCount();
    sum = R6(IsNegativeCountType(type) ? sum - n : sum + n);
  }
  return sum;
}

double TDataForm::GetInvestChargeCount(TDateTime TradeDate, const QString& AccNo, const QString& Brand,
                                       TTRType PTRType, const QString& IActNo, QStringList& ChargeList) {
  ChargeList.clear();
  const QString prefix = PostingPrefix(AccNo, Brand, PTRType);
  if (prefix.isEmpty()) return 0;
  const bool shortSide = PTRType == ttBuyBack;
  struct Line {
    QString date, no, code;
    double count = 0, price = 0, closed = 0;
    Currency value;
    TTRType type = ttNone;
  };
  std::vector<Line> lines;
  QHash<QString, size_t> byNo;
  {
    TInvestTable& t = *InvestATable;
    nk::OpenedTable open(t, 1);
    for (t.Find(prefix); !t.Eof(); t.Next()) {
      const QString key = t.IKey();
      if (!key.startsWith(prefix)) break;
      const QString no = key.mid(25, 12);
      if (no == IActNo) continue;
      const TTRType type = CodeToTRType(t.ITrade());
      const bool opening = shortSide ? (type == ttPossSell || type == ttCreSell) : (type == ttPossBuy || type == ttCreBuy);
      const bool closing = type == (shortSide ? ttBuyBack : ttSellBack);
      if (opening) {
        byNo.insert(no, lines.size());
        lines.push_back({key.mid(11, 10), no, t.ITrade(), t.IBCount(), t.IBBRate(), 0,
                         shortSide ? -t.IIValue() : t.IIValue(), type});
      } else if (closing) {
        auto it = byNo.find(t.IRActNo());
        if (it != byNo.end()) lines[*it].closed = R6(lines[*it].closed + static_cast<long double>(t.IBCount()));
      }
    }
  }
  const QString dateText = FormatDateText(TradeDate);
  std::vector<Line> kept;
  for (const Line& l : lines)
    if (l.date <= dateText && R6(static_cast<long double>(l.count) - l.closed) != 0) kept.push_back(l);
  QString brandMType;
  GetBrandMType(Brand, brandMType);
  const auto dec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(brandMType), 0, 6));
  qsizetype w1 = 0, w2 = 0;
  for (const Line& l : kept) {
    w1 = std::max(w1, FormatValue(0, 6, QStringLiteral("n"), R6(static_cast<long double>(l.count) - l.closed), QString()).size());
    w2 = std::max(w2, FormatValue(dec, 6, QStringLiteral("n"), l.price, QString()).size());
  }
  const bool stock = Brand.startsWith(u'1');
  double total = 0;
  for (const Line& l : kept) {
    const double openCount = R6(static_cast<long double>(l.count) - l.closed);
    total = R6(static_cast<long double>(total) + openCount);
    const QString lead = l.type == ttPossSell || l.type == ttPossBuy ? QStringLiteral(" 当初保有 :") : l.date + u':';
    QString text = lead + FormatValue(0, 6, QStringLiteral("n"), openCount, QString()).rightJustified(w1 + 2);
    const QString price = FormatValue(dec, 6, QStringLiteral("n"), l.price, QString()).rightJustified(w2);
    if (stock) text += QStringLiteral("株(単価:") + price + QStringLiteral(") ") + (shortSide ? "信用売り" : "信用買い");
    else text += QStringLiteral("(単価:") + price + QStringLiteral(") ") + (shortSide ? "金融売り" : "金融買い");
    ChargeList << QStringList{text, l.no, l.code, nk::QuantityText(l.count), nk::QuantityText(l.price),
                              nk::CurrencyText(l.value), nk::QuantityText(l.closed)}
                      .join(u'\t');
  }
  return total;
}
