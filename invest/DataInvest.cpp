// The investment work tables: InvestTableMake reads the trades up to an evaluation date, computes
// the running state of every holding after each trade (quantity, books and moving averages in the
// brand's, the account's and the base currency, open quantities of positions) and writes one
// record per trade into InvestATable (grouped by posting row) and InvestBTable (grouped by
// position kind and brand across accounts). Key layout in invest/DataInvest.h.
//
// The records are collected and computed in memory and written once, in key order: the running
// passes see exactly the table order (InvestBTable keeps equal keys in the order of adding, which
// a stable sort reproduces) and the tables are written in runs of records, not once per pass.
// One set of records serves both tables: InvestATable's passes run and it is written, then the
// fields those passes changed are set back as they were read and InvestBTable's pass runs.
// Trade and journal records are read in place, as bytes (their keys, codes and dates are
// ASCII), and every look-up by account, brand or date is made once per call.
#include "invest/DataInvest.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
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
#include "platform/Cp932.h"
#include "platform/MessageDlg.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::invest {

Currency RV(int Dec, long double X) {
  const auto d = static_cast<uint8_t>(std::clamp(Dec, 0, 4));
  return Currency::FromDouble(RoundValue(d, d, X));
}

nk::WideSum WideRV(int Dec, long double X) {
  const auto d = static_cast<uint8_t>(std::clamp(Dec, 0, 4));
  const long double scaled = RoundValue(d, d, X) * Currency::kScale;
  // Far past any sum of amounts, and inside 128 bits; not a number stops as RV does.
  constexpr long double kFar = 1e30L;
  if (!(scaled < kFar && scaled > -kFar)) return RV(Dec, X);
  const long double whole = scaled < 0 ? std::ceil(scaled - 0.5L) : std::floor(scaled + 0.5L);
  nk::WideSum w;
  w.raw = static_cast<__int128>(whole);
  return w;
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
namespace {

// "yyyy/mm/dd" as the number yyyymmdd; 0 for any other text.
uint32_t DateNumber(std::string_view d) {
  if (d.size() != 10 || d[4] != '/' || d[7] != '/') return 0;
  uint32_t v = 0;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (d[i] < '0' || d[i] > '9') return 0;
    v = v * 10 + uint32_t(d[i] - '0');
  }
  return v;
}

}  // namespace

long double RateMemo::Get(const QString& MType, std::string_view Date) {
  // A data set has a handful of currencies: found by a short search, the last one first.
  if (last_ >= series_.size() || series_[last_].mtype != MType) {
    last_ = 0;
    while (last_ < series_.size() && series_[last_].mtype != MType) ++last_;
    if (last_ == series_.size()) series_.push_back({MType, {}, {}});
  }
  Series& s = series_[last_];
  const auto rate = [&] { return form_.GetMRate(MType, QString::fromLatin1(Date.data(), qsizetype(Date.size()))); };
  if (const uint32_t n = DateNumber(Date)) {
    auto it = s.byNumber.find(n);
    if (it == s.byNumber.end()) it = s.byNumber.emplace(n, rate()).first;
    return it->second;
  }
  std::string date(Date);
  auto it = s.byText.find(date);
  if (it == s.byText.end()) it = s.byText.emplace(std::move(date), rate()).first;
  return it->second;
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

// A text field of a record as bytes, up to its NUL.
std::string_view Field(const char* p, size_t width) { return {p, ::strnlen(p, width)}; }
// Characters pos.. (at most n) of a field, as QString::mid gives them.
std::string_view Mid(std::string_view s, size_t pos, size_t n) { return pos >= s.size() ? std::string_view() : s.substr(pos, n); }

// Copies a text into a NUL-terminated record field, cut to the field.
template <size_t N>
void PutField(char (&field)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}
template <size_t N>
void PutField(char (&field)[N], const QString& text) {
  // Codes, keys and numbers are ASCII.
  const qsizetype n = std::min<qsizetype>(text.size(), static_cast<qsizetype>(N) - 1);
  for (qsizetype i = 0; i < n; ++i) field[i] = static_cast<char>(text[i].unicode());
  field[n] = '\0';
}

// One work-table record while it is computed: the record as it is written, and what the running
// passes need of it.
struct WorkRec {
  TInvRec rec{};          // key, codes and numbers as they are written
  TTRType type = ttNone;  // ITrade as a type
  uint64_t accId = 0;     // IAccNo (the investment account) as a number, for the move accounts
  // Constant for the call: rates at the trade date, the brand's unit, decimals.
  long double rateA = 0, rateB = 0, unit = 1;
  int dB = 0, dA = 0;
};

// The first eight bytes of a text field (zero after its NUL) as one number.
uint64_t Packed8(const char* p, size_t width) {
  uint64_t v = 0;
  std::memcpy(&v, p, ::strnlen(p, std::min<size_t>(width, 8)));
  return v;
}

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
  std::unordered_set<uint64_t> accounts;
  std::unordered_map<uint64_t, Prices> prices;
  bool anyMoveIn = false;
};

// The trade's main number: key characters 26-33.
uint64_t MainNo(const WorkRec& r) { return Packed8(r.rec.IKey + 25, 8); }

// One running pass over the records in table order; true when a move run changed a remembered
// move-out price.
bool RunPass(const std::vector<WorkRec*>& order, int groupPos, int groupLen, PassMode mode, MoveMemory& moves) {
  const int dX = BaseMTypeDecimals;
  std::unordered_map<std::string_view, OpenPosition> open;
  std::vector<WorkRec*> opened;
  bool changed = false;
  const char* group = nullptr;
  double Q = 0;
  // A holding's book values, exact: trades of both signs that take one past the range's end and
  // back leave it true; a book stored past the range stops at its end.
  nk::WideSum bB, bA, bX;
  for (WorkRec* rp : order) {
    WorkRec& r = *rp;
    TInvRec& x = r.rec;
    if (mode == PassMode::Move && !moves.accounts.contains(r.accId)) continue;
    // Keys are NUL-padded, so comparing the group's bytes compares the texts.
    const char* g = x.IKey + groupPos;
    if (!group || std::memcmp(g, group, static_cast<size_t>(groupLen)) != 0) {
      Q = 0;
      bB = bA = bX = Currency();
      group = g;
    }
    const long double n = x.IBCount, unit = r.unit;
    const auto average = [&](const nk::WideSum& book, long double q) { return q == 0 ? 0.0L : book.ToExtended() / q * unit; };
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
    const auto closes = [&x] { return Field(x.IRActNo, sizeof x.IRActNo); };
    const Currency xValue = RV(dX, x.IBValue.ToExtended() * r.rateB);
    const Currency xCost = RV(dX, x.IICost.ToExtended() * r.rateA);
    double q2 = Q;
    Prices p;
    bool toAverage = false;
    switch (r.type) {
      case ttPoss: case ttBuy: case ttReDis: case ttReinv: case ttPossBuy: case ttCreBuy:
        q2 = R6(Q + n);
        bB += x.IBValue, bB += x.IBCost;
        bA += x.IIValue, bA += x.IICost;
        bX += xValue, bX += xCost;
        if (r.type == ttPossBuy || r.type == ttCreBuy) {
          if (n != 0)
            p = {(nk::WideSum(x.IBValue) + x.IBCost).ToExtended() / n * unit,
                 (nk::WideSum(x.IIValue) + x.IICost).ToExtended() / n * unit,
                 (nk::WideSum(xValue) + xCost).ToExtended() / n * unit};
          open.insert_or_assign(closes(), OpenPosition{x.IBCount, p});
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
        bB += x.IBCost;
        bA += x.IICost;
        bX += xCost;
        toAverage = true;
        break;
      case ttPossSell: case ttCreSell:
        q2 = R6(Q - n);
        bB += x.IBCost, bB -= x.IBValue;
        bA += x.IICost, bA -= x.IIValue;
        bX += xCost, bX -= xValue;
        if (n != 0)
          p = {(nk::WideSum(x.IBValue) - x.IBCost).ToExtended() / n * unit,
               (nk::WideSum(x.IIValue) - x.IICost).ToExtended() / n * unit,
               (nk::WideSum(xValue) - xCost).ToExtended() / n * unit};
        open.insert_or_assign(closes(), OpenPosition{x.IBCount, p});
        opened.push_back(&r);
        break;
      case ttBuyBack: case ttSellBack: {
        q2 = R6(r.type == ttBuyBack ? Q + n : Q - n);
        auto it = open.find(closes());
        if (it != open.end()) {
          p = it->second.price;
          it->second.open = R6(it->second.open - n);
          x.IPCount = it->second.open;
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
        x.IBBRate = static_cast<double>(p.b);
        x.IBValue = RV(r.dB, p.b * n / unit);
        if (mode == PassMode::Collecting) {
          moves.prices.insert_or_assign(MainNo(r), p);
        } else if (mode == PassMode::Move) {
          auto it = moves.prices.find(MainNo(r));
          if (it == moves.prices.end() || !(it->second == p)) {
            moves.prices.insert_or_assign(MainNo(r), p);
            changed = true;
          }
        }
        break;
      }
      case ttMove:
        q2 = R6(Q + n);
        if (mode == PassMode::Move) {
          auto it = moves.prices.find(MainNo(r));
          if (it != moves.prices.end()) p = it->second;
          x.IBBRate = static_cast<double>(p.b);
          x.IBValue = RV(r.dB, p.b * n / unit);
          addBooks(p, n);
          toAverage = true;
        } else {
          p = current;
          booksAt(p, q2);
          x.IBBRate = static_cast<double>(p.b);
          x.IBValue = RV(r.dB, p.b * n / unit);
          if (mode == PassMode::Collecting) {
            moves.accounts.insert(r.accId);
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
    x.ISCount = Q;
    x.ISValue = bB.Within();
    x.ISValueA = bA.Within();
    x.ISValueB = bX.Within();
    x.ISBRate = static_cast<double>(p.b);
    x.ISBRateA = static_cast<double>(p.a);
    x.ISBRateB = static_cast<double>(p.x);
    if (Q == 0 && !IsPositionType(r.type)) bB = bA = bX = Currency();
  }
  if (!open.empty())
    for (WorkRec* r : opened) {
      auto it = open.find(Field(r->rec.IRActNo, sizeof r->rec.IRActNo));
      r->rec.IPCount = it == open.end() ? 0 : it->second.open;
    }
  return changed;
}

// n (not negative) as width decimal digits with leading zeros, at out.
char* Digits(char* out, int n, int width) {
  for (int i = width - 1; i >= 0; --i, n /= 10) out[i] = static_cast<char>('0' + n % 10);
  return out + width;
}

// Writes the records in key order into the freshly created table: appended in runs without an
// index, which is then built in one pass over the sorted keys (equal keys keep their slot order).
void WriteRecords(TInvestTable& t, const std::vector<WorkRec*>& order) {
  t.SetRecordSize(static_cast<int>(sizeof(TInvRec)));
  static_cast<TBTree&>(t).CreateTable({0});
  {
    nk::OpenedTable open(t, 0);
    constexpr size_t kRun = 4096;
    std::vector<TInvRec> run;
    run.reserve(std::min(kRun, order.size()));
    for (size_t i = 0; i < order.size(); i += kRun) {
      run.clear();
      for (size_t j = i; j < std::min(order.size(), i + kRun); ++j) run.push_back(order[j]->rec);
      t.AppendRecords(reinterpret_cast<const char*>(run.data()), static_cast<int>(run.size()));
    }
  }
  // The file holds no deleted slot: the indexes are built without packing it first.
  static_cast<TBTree&>(t).CreateIndex(t.ClassKeyLayout(), false);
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

// The facts of one brand, one trade account and one posting row, looked up once per call.
struct BrandInfo {
  QString key;
  int index = -1;      // in BrandList
  QString mtype;       // the brand's currency
  long double unit = 1;
  double rawUnit = 0;  // GetBrandUnit as it is (0: none given)
  int dec = 0;
};
struct AccountInfo {
  QString accNo;  // the trade account
  QString mtype;  // its currency
  int dec = 0;
};
struct PostingRow {
  QByteArray invAcc, postRow;  // the investment account and the posting row
  uint64_t invId = 0;          // invAcc as a number
  int accIndex = -1;           // the posting row in AccountList
};

}  // namespace

void TDataForm::InvestTableMake(TDateTime InvestDate, const QString& BrandKey, bool IsProgBar) {
  TradeMoveDecCheck();
  nk::invest::InvestTableBuild(*this, InvestDate, BrandKey, IsProgBar);
}

void nk::invest::InvestTableBuild(TDataForm& Form, TDateTime InvestDate, const QString& BrandKey, bool IsProgBar) {
  Form.InvestATable->CreateTable();
  Form.InvestBTable->CreateTable();
  const QByteArray dateText = FormatDateText(InvestDate).toLatin1();
  const QByteArray brandKey = nk::ToAnsi(BrandKey);
  std::vector<WorkRec> recs;
  std::unordered_map<uint64_t, BrandInfo> brands;
  std::unordered_map<uint64_t, AccountInfo> accounts;
  // Posting rows by trade account, brand and position kind.
  std::map<std::tuple<const AccountInfo*, const BrandInfo*, char16_t>, PostingRow> rows;
  nk::TradeAccIndex tradeRows;  // trade account | brand + position kind
  nk::invest::RateMemo rates(Form);
  bool refused = false;
  nk::OpenedRateTables rateTables(*Form.MRateTable, *Form.BRateTable);
  {
    nk::OpenedTable trade(*Form.TradeTable, 1);
    nk::OpenedTable actual(*Form.ActualTable, 2);
    TTradeTable& t = *Form.TradeTable;
    TActualTable& a = *Form.ActualTable;
    const bool all = BrandKey.isEmpty();
    Progress progress(all && IsProgBar, all ? t.RecordCount() : 0);
    if (all) t.First();
    else t.Find(brandKey);
    recs.reserve(static_cast<size_t>(t.RecordCount()));
    for (; !t.Eof(); t.Next()) {
      // The record's bytes, read in place: keys, codes and dates are ASCII.
      const TTradeRec& tr = *reinterpret_cast<const TTradeRec*>(t.RecordPointer());
      const std::string_view rkey = Field(tr.RKey, sizeof tr.RKey);
      if (!all && !rkey.starts_with(std::string_view(brandKey.constData(), size_t(brandKey.size())))) break;
      progress.Step();
      const std::string_view tradeNo = Mid(rkey, 16, 12);
      const std::string_view date = Mid(rkey, 6, 10);
      // The date compared as text: "yyyy/mm/dd" (a shorter text compares as its prefix).
      if (date > std::string_view(dateText.constData(), size_t(dateText.size()))) continue;
      const std::string_view brandText = Mid(rkey, 1, 5);
      uint64_t brandId = 0;
      std::memcpy(&brandId, brandText.data(), brandText.size());
      auto brandIt = brands.find(brandId);
      if (brandIt == brands.end()) {
        BrandInfo b;
        b.key = nk::FromAnsi(brandText.data(), qsizetype(brandText.size()));
        b.index = BrandList->IndexOfKey(b.key);
        GetBrandMType(b.key, b.mtype);
        b.rawUnit = GetBrandUnit(b.key);
        b.unit = b.rawUnit == 0 ? 1 : b.rawUnit;
        b.dec = GetMTypeDecimals(b.mtype);
        brandIt = brands.emplace(brandId, b).first;
      }
      const BrandInfo& brand = brandIt->second;
      const uint64_t accId = Packed8(tr.RAccNo, sizeof tr.RAccNo);
      auto accIt = accounts.find(accId);
      if (accIt == accounts.end()) {
        AccountInfo info;
        info.accNo = nk::FromAnsiZ(tr.RAccNo, sizeof tr.RAccNo);
        info.mtype = GetAccMType(info.accNo);
        info.dec = GetMTypeDecimals(info.mtype);
        accIt = accounts.emplace(accId, info).first;
      }
      const AccountInfo& acc = accIt->second;
      const TTRType type = CodeToTRType(tr.RTrade, sizeof tr.RTrade);
      const nk::TradeNumbers d = nk::TradeRecordNumbers(tr, type, {brand.mtype, acc.mtype, brand.rawUnit, brand.dec});
      std::string_view order = "0000";
      if (tradeNo.size() > 1 && tradeNo[1] != 'A' && a.Find(QByteArray(tradeNo.data(), qsizetype(tradeNo.size()))) &&
          !a.Eof()) {
        const auto& line = *reinterpret_cast<const TActRec*>(a.RecordPointer());
        const std::string_view jkey = Field(line.JKey, sizeof line.JKey);
        if (Mid(jkey, 14, 12) == tradeNo) order = Mid(jkey, 10, 4);
      }
      // The posting row depends on the account, the brand and the side of the position only.
      const QChar posKind = GetPositionKind(brand.key, type);
      auto row = rows.find({&acc, &brand, posKind.unicode()});
      if (row == rows.end()) {
        PostingRow p;
        QString invAcc;
        GetInvestAccNo(acc.accNo, invAcc);
        const QString postRow = tradeRows.Find(invAcc, brand.key, type);
        p.accIndex = postRow.isEmpty() ? -1 : AccountList->IndexOfKey(postRow);
        p.invAcc = nk::ToAnsi(invAcc);
        p.postRow = nk::ToAnsi(postRow);
        p.invId = Packed8(p.invAcc.constData(), size_t(p.invAcc.size()));
        row = rows.emplace(std::tuple{&acc, &brand, posKind.unicode()}, p).first;
      }
      const PostingRow& post = row->second;
      if (post.accIndex < 0 || brand.index < 0) continue;
      if (post.accIndex > kMaxPostingIndex || brand.index > kMaxBrandIndex) {
        // The key has room for six and four digits; a wider index would wrap into another
        // holding's key.
        refused = true;
        continue;
      }
      WorkRec& r = recs.emplace_back();
      TInvRec& x = r.rec;
      char* k = Digits(x.IKey, post.accIndex, 6);
      *k++ = static_cast<char>(posKind.unicode());
      k = Digits(k, brand.index, 4);
      for (std::string_view part : {date, order, tradeNo}) {
        const size_t n = std::min(part.size(), size_t(x.IKey + sizeof x.IKey - 1 - k));
        std::memcpy(k, part.data(), n);
        k += n;
      }
      PutField(x.IAccNo, std::string_view(post.invAcc.constData(), size_t(post.invAcc.size())));
      PutField(x.IBAccNo, std::string_view(post.postRow.constData(), size_t(post.postRow.size())));
      PutField(x.IBrand, brandText);
      PutField(x.ITrade, std::string_view(TRTypeCodeText(type)));
      if (IsOpeningType(type)) PutField(x.IRActNo, tradeNo);
      else if (type == ttBuyBack || type == ttSellBack) PutField(x.IRActNo, Field(tr.RActNo, sizeof tr.RActNo));
      x.IBCount = d.BCount;
      x.IBBRate = d.BBRate;
      x.IIValue = d.IValue;
      x.IBValue = d.BValue;
      x.IICost = (nk::WideSum(d.ICost1) + d.ICost2 + d.ICost3).Within();
      const QString dateQ = QString::fromLatin1(date.data(), qsizetype(date.size()));
      x.IBCost = x.IICost.IsZero() ? Currency() : ConvertMTypeValue(acc.mtype, brand.mtype, dateQ, x.IICost);
      r.type = type;
      r.accId = post.invId;
      r.rateA = rates.Get(acc.mtype, date);
      r.rateB = rates.Get(brand.mtype, date);
      r.unit = brand.unit;
      r.dA = acc.dec;
      r.dB = brand.dec;
    }
  }
  if (refused)
    MessageDlg(QStringLiteral("アカウントまたは銘柄が多すぎるため、分析できない取引がありました。"), mtWarning, mbOK);

  // InvestATable: records in key order, through its passes, written; then the same records,
  // their move prices and open quantities as they were read, in InvestBTable's order.
  std::vector<WorkRec*> order;
  order.reserve(recs.size());
  for (auto& r : recs) order.push_back(&r);
  // Keys are NUL-padded text, so their bytes compare as the texts.
  std::stable_sort(order.begin(), order.end(),
                   [](const WorkRec* x, const WorkRec* y) { return std::memcmp(x->rec.IKey, y->rec.IKey, 37) < 0; });
  struct AsRead {
    double bBRate;
    Currency bValue;
  };
  std::vector<AsRead> asRead;
  asRead.reserve(recs.size());
  for (const WorkRec& r : recs) asRead.push_back({r.rec.IBBRate, r.rec.IBValue});
  MoveMemory moves;
  RunPass(order, 0, 6, PassMode::Collecting, moves);
  if (moves.anyMoveIn)
    for (int run = 0; run < 10; ++run)
      if (!RunPass(order, 0, 6, PassMode::Move, moves)) break;
  WriteRecords(*Form.InvestATable, order);

  for (size_t i = 0; i < recs.size(); ++i) {
    recs[i].rec.IBBRate = asRead[i].bBRate;
    recs[i].rec.IBValue = asRead[i].bValue;
    recs[i].rec.IPCount = 0;
  }
  // Records of equal key stay in the order they were read.
  order.clear();
  for (auto& r : recs) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [](const WorkRec* x, const WorkRec* y) {
    return std::memcmp(x->rec.IKey + 6, y->rec.IKey + 6, 31) < 0;
  });
  RunPass(order, 6, 5, PassMode::Plain, moves);
  WriteRecords(*Form.InvestBTable, order);
}

namespace {

// Index prefix of the posting row of Brand in AccNo for trades of type T; empty when none.
QString PostingPrefix(const QString& AccNo, const QString& Brand, TTRType T) {
  QString row;
  GetTradeAccNo(AccNo, Brand, T, row);
  const int i = row.isEmpty() ? -1 : AccountList->IndexOfKey(row);
  if (i < 0 || i > kMaxPostingIndex) return QString();
  char digits[6];
  Digits(digits, i, 6);
  return QString::fromLatin1(digits, 6);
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
