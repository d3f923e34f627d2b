// Reading the journal into a register or a drill-down list: the lines of what a register stands
// for within its period, with the balance carried in, the opening balances of accounts that start
// inside the period, the daily valuation of foreign-currency accounts and brand holdings, and
// the total lines of the drill-down list.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/FileGrid.h"
#include "controls/FileGridUpdate.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/AccBalances.h"
#include "data/AccountFacts.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/AmountText.h"
#include "data/CatalogueTrees.h"
#include "data/CellMembers.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "platform/Cp932.h"
#include "platform/WideSum.h"
#include "store/AsciiField.h"
#include "store/BTree2Run.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

using nk::CurrencyPairText;
using nk::CurrencyText;
using nk::QuantityText;

// The most journal lines a read makes room for ahead (a longer journal grows as it is read).
constexpr int kMostReservedLines = 1 << 21;

bool IsBalanceClass(QChar c) { return c == u'0' || c == u'1' || c == u'2' || c == u'4'; }

// 1 brand holding (quantities), 2 own account in a foreign currency (its own currency), 0 the
// base currency.
int GetReadMode(const QString& Code) {
  if (Code.mid(2, 1) == u"5") return 1;
  if ((Code.startsWith(u'1') || Code.startsWith(u'2')) && !IsBaseMType(GetAccMType(Code))) return 2;
  return 0;
}

bool IsTradeMain(const TActData& L) { return L.ActType.at(3) == u'1'; }

// The date of a line's "yyyy/mm/dd" text, read from its characters when they are in the key
// layout: the general date parser (which also looks at today's date for short forms) would cost
// more than the rest of the line. Anything else goes to the parser.
TDateTime LineDate(const QString& Text) {
  if (Text.size() == 10) {
    char bytes[10];
    bool plain = true;
    for (int i = 0; i < 10; ++i) {
      const char16_t c = Text.at(i).unicode();
      plain = plain && c < 0x80;
      bytes[i] = char(c);
    }
    TDateTime date = 0;
    if (plain && nk::ReadKeyDate(bytes, date)) return date;
  }
  return ParseDate(Text);
}

// The day of the lines read, worked out again only when a line's date text differs from the
// line before's (a day holds a dozen lines or so).
class LineDays {
 public:
  TDateTime Of(const QString& Text) {
    if (Text.size() == FLen && std::equal(Text.utf16(), Text.utf16() + FLen, FText)) return FDay;
    FDay = LineDate(Text);
    FLen = Text.size() <= kRoom ? Text.size() : -1;  // a longer text is never kept
    if (FLen > 0) std::copy_n(Text.utf16(), FLen, FText);
    return FDay;
  }

 private:
  static constexpr qsizetype kRoom = 10;  // "yyyy/mm/dd"
  char16_t FText[kRoom] = {};
  qsizetype FLen = -1;  // units of FText in use; -1 none kept
  TDateTime FDay = 0;
};

// Steps the date progress window. A step repaints the window's label and lets events through,
// which done for each of thousands of dates would cost more than the read itself; the label shows
// a date when the bar moves on by it, or when the last step is a moment old.
class DateProgress {
 public:
  void Step(const QString& DateText, TDateTime Date) {
    // No window (a short period, or no screen): there is nothing to show, and the read lets
    // events through on its own.
    if (!nk::ProgBarWindow()) return;
    if (DateText == FLast) return;
    FLast = DateText;
    const nk::ProgBarCounter& c = nk::ProgBarProgress();
    const double done = std::round(Date - c.StartDate + 1);
    if (FClock.isValid() && FClock.elapsed() < kMaxQuietMs && !(done > c.BarPosition * c.StepSize)) return;
    ProgBarStep(DateText, 1, false);
    FClock.start();
  }

 private:
  static constexpr qint64 kMaxQuietMs = 100;
  QString FLast;
  QElapsedTimer FClock;
};

// "yyyy/mm/dd" of a day, as DateToText gives it.
QString DayText(TDateTime Day) { return Day != 0 ? nk::KeyDateText(Day) : nk::DateToText(Day); }

// A journal line that no side of the register can take, judged on the record's bytes before
// anything is decoded: neither its account, nor its category, nor its account's unsettled cash
// appears among the register's codes. Registers whose sides come from other codes (cash flow,
// transfers) never pass lines over. Anything not plain ASCII goes the ordinary way.
class LineFilter {
 public:
  LineFilter(const TObjRec& ObjRec, const QString& Date2Text) {
    const QChar cls = ObjRec.Code.size() > 2 ? ObjRec.Code.at(2) : QChar();
    const QChar kind = ObjRec.Code.size() > 3 ? ObjRec.Code.at(3) : QChar();
    FOn = cls == u'1' || cls == u'2' || cls == u'4' || cls == u'6' || cls == u'7' || (cls == u'9' && kind != u'S');
    for (const QString& text : {ObjRec.KeyNoStr, Date2Text})
      for (QChar c : text)
        if (c.unicode() >= 0x80) FOn = false;
    FCodes = ObjRec.KeyNoStr.toStdString();
    FDate2 = Date2Text.toStdString();
    // Every stretch of eight characters of the codes, as a number: a code of eight characters
    // (every account and category code) is among them when it occurs in the codes at all.
    for (size_t i = 0; i + 8 <= FCodes.size(); ++i) FEights.push_back(Eight(FCodes.data() + i));
    std::sort(FEights.begin(), FEights.end());
    FEights.erase(std::unique(FEights.begin(), FEights.end()), FEights.end());
  }

  // 1 the line is passed over, 2 it is passed over and ends the period, 0 it is read. Rec: the
  // line's record, sizeof(TActRec) bytes.
  int Judge(const char* rec) const {
    if (!FOn) return 0;
    const char* acc = rec + offsetof(TActRec, JAccNo);
    const char* cat = rec + offsetof(TActRec, JCatNo);
    bool accPlain = false, catPlain = false;
    const size_t accLen = nk::AsciiFieldLength(acc, sizeof(TActRec::JAccNo), accPlain);
    const size_t catLen = nk::AsciiFieldLength(cat, sizeof(TActRec::JCatNo), catPlain);
    if (!accPlain || !catPlain || accLen == 0 || catLen == 0) return 0;
    if (Listed(acc, accLen) || Listed(cat, catLen)) return 0;
    if (accLen > 1) {
      char cash[sizeof(TActRec::JAccNo)];
      std::memcpy(cash, acc, accLen);
      cash[1] = 'S';
      if (Listed(cash, accLen)) return 0;
    }
    // The line's date: the key's first ten characters, compared as the read compares them.
    const char* date = rec + offsetof(TActRec, JKey);
    bool datePlain = false;
    if (nk::AsciiFieldLength(date, 10, datePlain) != 10 || !datePlain) return 0;
    return std::string_view(date, 10) < std::string_view(FDate2) ? 1 : 2;
  }

 private:
  static uint64_t Eight(const char* code) {
    uint64_t w;
    std::memcpy(&w, code, sizeof w);
    return w;
  }
  bool Listed(const char* code, size_t len) const {
    if (len == 8) return std::binary_search(FEights.begin(), FEights.end(), Eight(code));
    return std::string_view(FCodes).find(std::string_view(code, len)) != std::string_view::npos;
  }

  std::vector<uint64_t> FEights;  // see the constructor
  std::string FCodes;  // the register's codes, plain ASCII
  std::string FDate2;
  bool FOn = false;
};

// The line number of a journal record's key (what KeyActNo gives of the key's text), read from
// the record's bytes when they are plain ASCII; valid until the next call.
class KeyNumberJournalRead {
 public:
  QStringView Of(const char* rec) {
    const char* key = rec + offsetof(TActRec, JKey);
    bool ascii = true;
    const size_t n = nk::AsciiFieldLength(key, sizeof(TActRec::JKey), ascii);
    if (!ascii) {
      FOther = nk::KeyActNo(nk::FromAnsiZ(key, sizeof(TActRec::JKey)));
      return FOther;
    }
    const size_t len = n > 14 ? std::min<size_t>(n - 14, 12) : 0;
    for (size_t i = 0; i < len; ++i) FUnits[i] = char16_t(static_cast<unsigned char>(key[14 + i]));
    return QStringView(FUnits, qsizetype(len));
  }

 private:
  char16_t FUnits[12];
  QString FOther;
};

// The cells of one register row composed in one buffer kept from row to row, each cell a
// stretch of it followed by a NUL (as the grid keeps a row, which then takes the row in one
// piece): a long read makes no text of its own per cell or per amount.
class RowComposer {
 public:
  void Start() {
    FLen = 0;
    FCells = 0;
  }
  // A cell of the fields joined by ";".
  void Cell(std::initializer_list<QStringView> Fields) {
    size_t units = Fields.size() + 1;  // the separators and the NUL
    for (QStringView f : Fields) units += size_t(f.size());
    char16_t* p = Open(units);
    bool first = true;
    for (QStringView f : Fields) {
      if (!first) *p++ = u';';
      first = false;
      p = Copy(p, f);
    }
    Close(p);
  }
  // A cell of one text.
  void Cell(QStringView Text) { Close(Copy(Open(size_t(Text.size()) + 1), Text)); }
  // A cell of two amounts, as CurrencyPairText writes them.
  void Amounts(Currency First, Currency Second) {
    char16_t* p = Open(2 * nk::kCurrencyTextRoom + 2);
    p = nk::WriteCurrencyText(p, First);
    *p++ = u';';
    Close(nk::WriteCurrencyText(p, Second));
  }
  // A cell of a whole number, as QString::number writes it.
  void Number(int N) {
    char16_t room[12];
    char16_t* p = room + 12;
    unsigned mag = N < 0 ? 0u - unsigned(N) : unsigned(N);
    do {
      *--p = char16_t(u'0' + mag % 10);
      mag /= 10;
    } while (mag != 0);
    if (N < 0) *--p = u'-';
    Cell(QStringView(p, room + 12 - p));
  }
  std::array<QStringView, 7> Views() const {
    std::array<QStringView, 7> views;
    for (int i = 0; i < FCells; ++i) views[size_t(i)] = QStringView(FBuf.data() + FStart[size_t(i)], FEnd[size_t(i)] - FStart[size_t(i)]);
    return views;
  }

 private:
  // Starts a cell of at most Units units (its NUL included); where its text goes.
  char16_t* Open(size_t Units) {
    if (FLen + Units > FBuf.size()) FBuf.resize(std::max(2 * FBuf.size(), FLen + Units));
    FStart[size_t(FCells)] = FLen;
    return FBuf.data() + FLen;
  }
  // Ends the cell whose text ends at End.
  void Close(char16_t* End) {
    *End = u'\0';
    FLen = size_t(End - FBuf.data());
    FEnd[size_t(FCells++)] = FLen++;
  }
  static char16_t* Copy(char16_t* Out, QStringView Text) {
    const char16_t* in = Text.utf16();
    const qsizetype n = Text.size();
    if (n > 16) {
      std::memcpy(Out, in, size_t(n) * sizeof(char16_t));
      return Out + n;
    }
    for (qsizetype i = 0; i < n; ++i) Out[i] = in[i];
    return Out + n;
  }
  std::vector<char16_t> FBuf = std::vector<char16_t>(1024);  // the row's cells, one after another
  size_t FLen = 0;                                          // units of FBuf in use
  std::array<size_t, 7> FStart{}, FEnd{};  // where each cell's text begins and ends in FBuf
  int FCells = 0;                          // cells composed so far
};

// The figures of one read.
struct TReader {
  TDataForm& Form;
  TReadType ReadType;
  TFileGrid* Grid;
  const TObjRec& ObjRec;
  QString Code;          // characters 3-10 of the register's code
  int Mode = 0;
  QString RegMType;      // register currency
  bool BrandRegister = false;
  nk::AccBalances Entries;  // the balance records of the register's accounts
  // The running balance, worked wide: lines that take it past the range's end and back leave every
  // later balance exact; a balance beyond the range shows at its end.
  nk::WideSum Running;
  Currency Balance() const {
    bool stopped = false;
    return Running.Within(stopped);
  }
  double RunQty = 0;
  // The totals of the drill-down list and the openings and valuations folded into the first line,
  // worked wide as the balance is.
  nk::WideSum In, Out, Gain, Loss, StartTotal, ValGain, ValLoss;
  double Increase = 0, Decrease = 0, StartQty = 0;
  double OpeningQty = 0;  // the opening holding of a brand holding starting in the period, still to come
  TDateTime FirstStart = 0;
  TDateTime Cursor = 0;
  int LineCount = 0;
  int Row = 1;
  int InitialRows = 1;  // the grid's row count before the read
  bool CarryLine = false;  // the balance carried into the period has a row
  nk::RegisterCarries* Carries = nullptr;  // what column 6 of each line holds, when asked for

  // Notes what the register line at Row holds in column 6 (see RegisterCarries).
  void Carry(int AtRow, Currency Value, Currency Total, int Number) {
    if (!Carries || ReadType != rtAct) return;
    const auto i = size_t((AtRow - 1) / 2);
    if (Carries->Values.size() == i) {  // the next line, as a read writes them
      Carries->Values.push_back(Value);
      Carries->Totals.push_back(Total);
      Carries->Numbers.push_back(Number);
    } else {
      if (Carries->Values.size() < i) {
        Carries->Values.resize(i + 1);
        Carries->Totals.resize(i + 1);
        Carries->Numbers.resize(i + 1);
      }
      Carries->Values[i] = Value;
      Carries->Totals[i] = Total;
      Carries->Numbers[i] = Number;
    }
    // The register reads a value back exactly when its text has at most 17 digits.
    constexpr int64_t kExact = 100000000000000000;
    if (Value.raw >= kExact || Value.raw <= -kExact) Carries->Valid = false;
  }

  TReader(TDataForm& f, TReadType t, TFileGrid* g, const TObjRec& o) : Form(f), ReadType(t), Grid(g), ObjRec(o) {}

  void AddSysLine(const QString& Key, const QString& DateText, const QString& Label, const QString& AccCode,
                  const QString& ValueText, const QString& RunText) {
    const QString item = JoinSemicolonFields(ValueText, RunText);
    if (ReadType == rtAct) {
      ActGridSetLine(Grid, Row, Key, DateText, Label, AccCode, {}, {}, item, {}, {}, {}, {}, {}, {}, {});
      Row += 2;
    } else {
      ActGridSetRow(Grid, Row, Key, DateText, Label, AccCode, {}, item, {});
      Row += 1;
    }
  }
  // V exact: the running balance takes it whole, the line shows it narrowed.
  void AddSysAmount(const QString& Key, const QString& DateText, const QString& Label, const QString& AccCode,
                    nk::WideSum V) {
    Running += V;
    const Currency shown = V.Within();
    Carry(Row, shown, Balance(), 0);
    AddSysLine(Key, DateText, Label, AccCode, CurrencyText(shown), CurrencyText(Balance()));
  }
  void AddSysQty(const QString& Key, const QString& DateText, const QString& Label, const QString& AccCode, double V) {
    RunQty += V;
    AddSysLine(Key, DateText, Label, AccCode, QuantityText(V), QuantityText(RunQty));
  }

  // An entry's value on a day, in the register currency; Brand says whether it is a brand value.
  nk::WideSum EntryValue(const TAccData& E, const QString& Day, bool* Brand = nullptr, bool* Valued = nullptr) const {
    return nk::AccBalanceValueWide(E, Mode, RegMType, Day, Brand, Valued);
  }
  // The same for record Index exactly: a balance that is not valued is the record's whole
  // balance, also past the range, where its Value stopped.
  nk::WideSum EntryExact(size_t Index, const QString& Day, bool* Brand = nullptr, bool* Valued = nullptr) const {
    return nk::AccBalanceValueExact(Entries, Index, Mode, RegMType, Day, Brand, Valued);
  }

  void NoteStart() { FirstStart = FirstStart == 0 ? Cursor : ObjRec.Date1 - 1; }

  // Rows dated before the day being passed stand in the grid already: an opening folded into the
  // first row would count in their balances, so it gets a row of its own on its start date.
  bool EarlierRowsWritten() const { return Cursor != ObjRec.Date1 && (CarryLine || LineCount != 0); }

  void AdvanceDays(TDateTime Target, bool Quantities) {
    // Only the entries look at the days passed; the day before is the previous pass's day.
    if (Cursor > Target) return;
    if (Entries.Empty()) {
      while (Cursor <= Target) Cursor += 1;
      return;
    }
    QString p = DayText(Cursor - 1);
    while (Cursor <= Target) {
      const QString d = DayText(Cursor);
      if (!Quantities) {
        for (size_t i = 0; i < Entries.Records().size(); ++i) {
          const TAccData& e = Entries.Records()[i];
          // From the day after the start, and before it while the account holds amounts of lines dated
          // before its start: left at their own days' rates they would keep the balance off its value.
          if (!(e.ADate < d) && e.Value.IsZero()) continue;
          bool brand = false, valued = false;
          // From the whole balance: one past the range stopped in Value.
          const nk::WideSum today = EntryExact(i, d, &brand, &valued);
          if (!valued) continue;
          const nk::WideSum change = today - EntryExact(i, p);
          if (change.IsZero()) continue;
          if (ReadType == rtPop) {
            const bool gain = change.raw >= 0;
            AddSysAmount(brand ? QStringLiteral("SYSLINE4") : QStringLiteral("SYSLINE3"), d,
                         brand ? (gain ? QStringLiteral("【銘柄評価益】") : QStringLiteral("【銘柄評価損】"))
                               : (gain ? QStringLiteral("【為替評価益】") : QStringLiteral("【為替評価損】")),
                         e.AccNo, change.Within());
          }
          if (change.raw >= 0) ValGain += change;
          else ValLoss += change;
        }
        for (size_t i = 0; i < Entries.Records().size(); ++i) {
          const TAccData& e = Entries.Records()[i];
          if (e.ADate != d) continue;
          // The opening balance alone: the account's lines before its start are in its balance
          // already, each from its own date.
          TAccData opening = e;
          opening.Value = Entries.Open(i);
          const nk::WideSum v = EntryValue(opening, d);
          if (v.IsZero()) continue;
          if (ReadType == rtPop) {
            AddSysAmount(QStringLiteral("SYSLINE2"), d, QStringLiteral("<開始残高>"), e.AccNo, v);
          } else if (Entries.HeldBeforeOpening(i) && EarlierRowsWritten()) {
            // Only for the account's own amounts before its start: another account's rows before
            // the start take the fold as ever.
            Room(Row + 2);
            AddSysAmount(QStringLiteral("SYSLINE2"), d, QStringLiteral("<開始残高>"), e.AccNo, v);
            Ahead.Broken = true;
          } else {
            NoteStart();
            StartTotal += v;
          }
        }
      } else {
        for (const TAccData& e : Entries.Records()) {
          // The opening holding alone: the holding's trades before its start count on their own dates.
          if (e.ADate != d || OpeningQty == 0) continue;
          const double q = std::exchange(OpeningQty, 0.0);
          if (ReadType == rtPop) {
            AddSysQty(QStringLiteral("SYSLINE2"), d, QStringLiteral("<開始数量>"), e.AccNo, q);
          } else if (EarlierRowsWritten()) {
            Room(Row + 2);
            AddSysQty(QStringLiteral("SYSLINE2"), d, QStringLiteral("<開始数量>"), e.AccNo, q);
            Ahead.Broken = true;
          } else {
            NoteStart();
            StartQty += q;
          }
        }
      }
      p = d;
      Cursor += 1;
    }
  }

  bool Contained(const QString& code) const { return !code.isEmpty() && ObjRec.KeyNoStr.contains(code); }

  static void BySign(const nk::WideSum& a, nk::WideSum& in, nk::WideSum& out) { (a.raw >= 0 ? in : out) += a; }
  static void BySign(double q, double& inc, double& dec) { (q >= 0 ? inc : dec) += q; }

  // This line's share of the totals of the drill-down list.
  void AddLineTotals(const TActData& L, const nk::WideSum& v, bool Balance) {
    if (Balance) {
      const nk::WideSum inBefore = In, outBefore = Out;
      int sides = 0;  // of the account, counter side and unsettled cash, those in the key
      if (Contained(L.AccNo)) {
        if (Contained(L.CatNo) && IsTradeMain(L) && (L.TRType == ttBuyBack || L.TRType == ttSellBack)) {
          const double t = (-L.CValue).ToDouble();
          const nk::WideSum a = Mode == 0 ? GetBrandBaseValueWide(L.Brand, L.JDate, t)
                                          : GetBrandMTypeValueWide(nk::CachedAccMType(L.AccNo), L.Brand, L.JDate, t);
          BySign(a, In, Out);
          // The quantity goes where it goes in every neighbouring case: by its sign.
          BySign(L.BCount, Increase, Decrease);
        } else {
          const nk::WideSum a = AccountSideAmountWide(L, Mode, Code.mid(1, 2) == u"A4");
          if (L.CatNo.startsWith(u'6')) In += a;
          else if (L.CatNo.startsWith(u'7')) Out += a;
          else BySign(a, In, Out);
          if (L.CatNo.startsWith(u'6')) Increase += L.BCount;
          else if (L.CatNo.startsWith(u'7')) Decrease += L.BCount;
          else BySign(L.BCount, Increase, Decrease);
        }
      }
      if (Contained(L.CatNo)) {
        if (L.ActType.at(4) != u'0') {
          nk::WideSum a = L.CValue.raw != 0 ? L.CValue : -L.AValue;
          if (Mode == 0) a = ToBaseValueWide(nk::CachedAccMType(L.CatNo), L.JDate, a);
          BySign(a, In, Out);
        } else if (L.CValue.raw != 0) {
          nk::WideSum a = L.CValue;
          if (Mode == 0) a = GetBrandBaseValueWide(L.Brand, L.JDate, L.CValue.ToDouble());
          else if (!BrandRegister) a = GetBrandMTypeValueWide(nk::CachedAccMType(L.AccNo), L.Brand, L.JDate, L.CValue.ToDouble());
          BySign(a, In, Out);
          BySign(L.BCount, Increase, Decrease);
        }
      }
      const TTRType t = L.TRType;
      if (IsTradeMain(L) && (t == ttPossSell || t == ttPossBuy || t == ttCreSell || t == ttBuyBack || t == ttCreBuy ||
                             t == ttSellBack)) {
        QString cash = L.AccNo;
        if (cash.size() > 1) cash[1] = u'S';
        if (Contained(cash)) {
          ++sides;
          const bool closing = t == ttBuyBack || t == ttSellBack;
          const Currency own = (t == ttPossSell || t == ttCreSell) ? L.IValue : -L.IValue;
          nk::WideSum a = closing ? v : nk::WideSum(own);
          // v is already in the base currency in mode 0: converting it again multiplied a dollar
          // account's buy-back cash by the rate twice (28,000 yen shown as 3,920,000).
          if (Mode == 0 && !closing) a = ToBaseValueWide(nk::CachedAccMType(L.AccNo), L.JDate, own);
          BySign(a, In, Out);
          BySign(L.BCount, Increase, Decrease);
        }
      }
      sides += int(Contained(L.AccNo)) + int(Contained(L.CatNo));
      // Deviation: with two of the line's sides in the key, the sides' shares above may hold the
      // line's amount more than once (a buy-back's profit in the deposit and again in the cash the
      // closing moves: in 7,000, out 21,000 for a line of -21,000); the totals take only the rest.
      if (sides >= 2) BySign(nk::WideSum(v) - (In - inBefore) - (Out - outBefore), In, Out);
    }
    if (Contained(L.AccNo) && Contained(L.CatNo)) BySign(v, Gain, Loss);
  }

  // Grows the grid ahead of the lines in large steps: every change of the row count updates the
  // grid's scroll bars, which, once per line, would be the dearest part of the read. ExactRows
  // then sets the count that writing the lines one by one gives.
  void Room(int Rows) {
    if (Grid->RowCount() < Rows) Grid->SetRowCount(std::max(Rows, Grid->RowCount() * 2));
  }
  void ExactRows() const { Grid->SetRowCount(std::max(InitialRows, Row)); }

  // The opening amounts of the accounts that start inside the period, as far as they are known
  // before a line is read: each such entry's amount as it stands now. The forecast is exact when
  // no line reaches an entry before its start day and (for amounts) no entry is revalued; the
  // lines are then written with their final balances and only the opening line is left to fill.
  struct Forecast {
    bool Known = false;
    nk::WideSum Start;
    double Qty = 0;
    bool Room = false;  // rows 1-2 are kept free for the opening line
    bool Broken = false;  // an opening got a row of its own after rows written with it
    bool Applied() const { return Known && (Start.raw != 0 || Qty != 0); }
  } Ahead;

  void ForecastOpening(const QString& FirstDay, const QString& LastDay, bool Quantities, bool OpeningWritten) {
    for (const TAccData& e : Entries.Records()) {
      if (!Quantities && nk::AccBalanceRevalued(e, Mode)) return;
    }
    for (size_t i = 0; i < Entries.Records().size(); ++i) {
      const TAccData& e = Entries.Records()[i];
      // The day pass meets an entry's start only when its text is a date the pass writes.
      if (e.ADate < FirstDay || e.ADate > LastDay || nk::DateToText(LineDate(e.ADate)) != e.ADate) continue;
      if (Quantities) Ahead.Qty += OpeningQty;
      else Ahead.Start += Entries.Opening(i);
    }
    Ahead.Known = true;
    Running += Ahead.Start;
    RunQty += Ahead.Qty;
    if (!OpeningWritten && Ahead.Applied()) {
      Ahead.Room = true;
      Row += 2;
    }
  }

  // Whether the forecast came true: the balances written during the read are then final.
  bool ForecastHeld(bool Quantities) const {
    if (!Ahead.Known || Ahead.Broken) return false;
    return Quantities ? Ahead.Qty == StartQty : Ahead.Start.raw == StartTotal.raw && (ValGain + ValLoss).raw == 0;
  }

  // Gives back the rows kept for an opening line that is not needed after all: the rows below
  // move up two, and the two rows left over at the end are emptied.
  void RemoveOpeningRoom() {
    if (Carries) Carries->Valid = false;
    const int last = Row - 1;
    for (int r = 3; r <= last; ++r)
      for (int c = 0; c < 7; ++c) Grid->SetCells(c, r - 2, Grid->Cells(c, r));
    for (int r = std::max(last - 1, 1); r <= last; ++r)
      for (int c = 0; c < 7; ++c) Grid->SetCells(c, r, QString());
    Row -= 2;
    Ahead.Room = false;
    Grid->SetRowCount(std::max(InitialRows, Row));
  }

  // Makes room for an opening line at rows 1-2 when the read wrote none. The rows are read
  // first and written back two rows down in ascending order: the grid then writes them as one
  // run instead of a file read and write per cell.
  void InsertOpeningRoom() {
    if (Carries) Carries->Valid = false;
    const int needed = Row + 2;
    if (Grid->RowCount() < needed) Grid->SetRowCount(needed);
    Row += 2;
    const int last = Grid->RowCount() - 1;
    std::vector<std::array<QString, 7>> rows;
    rows.reserve(size_t(std::max(last - 2, 0)));
    for (int r = 1; r + 2 <= last; ++r) {
      std::array<QString, 7>& cells = rows.emplace_back();
      for (int c = 0; c < 7; ++c) cells[size_t(c)] = Grid->Cells(c, r);
    }
    for (int r = 3; r <= last; ++r)
      for (int c = 0; c < 7; ++c) Grid->SetCells(c, r, rows[size_t(r - 3)][size_t(c)]);
  }
};

}  // namespace

Integer TDataForm::ActualRead(QWidget* CalledForm, TReadType ReadType, TFileGrid* Grid, const TObjRec& ObjRec,
                              Integer NotesMode) {
  nk::RegisterReadingScope reading(CalledForm);
  nk::RegisterCarries* const Carries = nk::TakeRegisterCarries();
  if (Carries) *Carries = nk::RegisterCarries{ReadType == rtAct, {}, {}, {}};

  nk::FileGridUpdate update(Grid);
  nk::NotesLookupMemo notesMemo;
  nk::AccountFactsPass facts;
  TReader r(*this, ReadType, Grid, ObjRec);
  r.Carries = Carries;
  r.InitialRows = Grid->RowCount();
  r.Code = ObjRec.Code.mid(2, 8);
  r.Mode = GetReadMode(r.Code);
  r.RegMType = r.Mode == 2 ? GetAccMType(r.Code) : BaseMTypeKey;
  r.BrandRegister = r.Mode == 1 && IsBrandRow(ObjRec.Code);
  const bool balance = IsBalanceClass(ObjRec.Code.size() > 2 ? ObjRec.Code.at(2) : QChar());
  const QString date1Text = nk::DateToText(ObjRec.Date1);
  const QString date2Text = nk::DateToText(ObjRec.Date2);
  const QString prevText = nk::DateToText(ObjRec.Date1 - 1);
  r.Cursor = ObjRec.Date1;
  const double carryQty = r.BrandRegister ? nk::BrandCarryCount(*this, r.Code, date1Text, date2Text, &r.OpeningQty) : 0;
  int rowAfterOpening = 1;
  bool waitShown = false;
  {
    nk::OpenedTable viewer(*ViewerTable, 1);
    nk::OpenedTable actual(*ActualTable, 1);
    std::optional<nk::OpenedTable> notes;
    if (NotesMode <= 0) notes.emplace(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);

    if (balance) {
      nk::AddMemberCarries(*this, ObjRec, r.Mode == 1 ? carryQty : 0, r.Entries);
      if (r.BrandRegister) {
        // Also a holding starting later: its trades before the period (before its start) would
        // otherwise be lost from every quantity of the period.
        double qty = 0;
        for (const TAccData& e : r.Entries.Records()) qty += e.BCount;
        if (qty != 0) r.AddSysQty(QStringLiteral("SYSLINE1"), date1Text, QStringLiteral("<繰越数量>"), r.Code, qty);
      } else {
        // Every member, also one starting later: its lines dated before the period (before its start)
        // would otherwise be lost from every balance of the period.
        nk::WideSum amount;
        for (size_t i = 0; i < r.Entries.Records().size(); ++i) amount += r.EntryExact(i, prevText);
        if (amount.raw != 0)
          r.AddSysAmount(QStringLiteral("SYSLINE1"), date1Text, QStringLiteral("<繰越残高>"), r.Code, amount);
      }
      rowAfterOpening = r.Row;
      r.CarryLine = r.Row != 1;
      if (ReadType == rtAct)
        r.ForecastOpening(date1Text, nk::DateToText(ObjRec.Date2 - 1), r.BrandRegister, rowAfterOpening != 1);
    }

    if (ReadType == rtAct) {
      ProgBarOpenDate(CalledForm, QStringLiteral("該当するデータを抽出しています。　　しばらくお待ちください。"), 360,
                      ObjRec.Date1, ObjRec.Date2, false);
    } else if (ObjRec.Date2 - ObjRec.Date1 > 380) {
      ShowWaitMessage(QStringLiteral("Wait a moment.."), CalledForm);
      waitShown = true;
    }
    struct EndProgress {
      TReadType type;
      bool wait;
      ~EndProgress() {
        if (type == rtAct) ProgBarClose();
        else if (wait) HideWaitMessage();
      }
    } endProgress{ReadType, waitShown};

    TActualTable& a = *ActualTable;
    // Room for every line of the journal in the grid's row table and the carried totals, taken
    // once: grown by doubling they would leave the copies they outgrew behind in the heap.
    const size_t most = size_t(std::clamp(a.RecordCount(), 0, kMostReservedLines));
    Grid->ReserveRows(int(size_t(r.Row) + (ReadType == rtAct ? 2 : 1) * (most + 2)));
    if (Carries && ReadType == rtAct) {
      Carries->Values.reserve(most + 2);
      Carries->Totals.reserve(most + 2);
      Carries->Numbers.reserve(most + 2);
    }
    const bool quantities = r.BrandRegister;
    unsigned polled = 0;
    DateProgress progress;
    struct ExactRowsAtEnd {
      const TReader& reader;
      ~ExactRowsAtEnd() { reader.ExactRows(); }
    } exactRows{r};
    const LineFilter filter(ObjRec, date2Text);
    RowComposer cells;
    TActData line;  // kept from line to line: its texts are reused where they read the same
    KeyNumberJournalRead keyNumber;
    LineDays days;
    const nk::CellMembers members(ObjRec);
    a.Find(date1Text);
    // The lines are read in runs ahead of the table's cursor (the events let through below may
    // not move it: the register's window is disabled while it reads).
    for (nk::TableRun lines(a, sizeof(TActRec)); const char* rec = lines.Record(); lines.Next()) {
      if (const int passed = filter.Judge(rec)) {
        if (passed == 2) break;
        if ((++polled & 0xFF) == 0) {
          if (ReadType == rtAct) {
            const QString day = nk::KeyDate(nk::FromAnsiZ(rec + offsetof(TActRec, JKey), sizeof(TActRec::JKey)));
            progress.Step(day, LineDate(day));
          }
          QCoreApplication::processEvents();
        }
        continue;
      }
      const QStringView actNo = keyNumber.Of(rec);
      nk::ActualRecordGet(*this, line, rec, true, NotesMode <= 0);
      if (!(line.JDate < date2Text)) break;
      const TDateTime lineDate = days.Of(line.JDate);
      if (ReadType == rtAct) progress.Step(line.JDate, lineDate);
      r.AdvanceDays(lineDate, quantities);
      nk::WideSum whole;  // the line's value, past the range too (a trade of trillions of shares)
      if (GetObjRecValueWide(ObjRec, r.Mode != 0, line, whole, members)) {
        // The cells hold the value whole; the register reads it back as written.
        const Currency value = nk::LineValueShown(whole);
        r.Room(r.Row + 2);
        if (ReadType == rtPop) r.AddLineTotals(line, whole, balance);  // only the list shows totals
        QString quantityItem;  // the quantity and its running sum of a brand holding
        if (quantities) {
          r.RunQty += line.BCount;
          quantityItem = JoinSemicolonFields(QuantityText(line.BCount), QuantityText(r.RunQty));
        } else {
          r.Running += whole;
        }
        ++r.LineCount;
        const QString tradeCode = TRTypeToCode(line.TRType);
        if (ReadType == rtAct) {
          // The two rows of the line as the register's line writer makes them (ActGridSetRow with
          // the same texts); the direction comes from the amount itself rather than from its text
          // read back.
          const QString* dir = ActDirectionOf(line.CatNo, line.AValue);
          cells.Start();
          cells.Cell(actNo);
          cells.Cell(line.JDate);
          cells.Cell(line.CatNo);
          cells.Cell(line.AccNo);
          cells.Amounts(line.AValue, line.CValue);
          cells.Amounts(line.IValue, line.BValue);
          if (quantities) cells.Cell(quantityItem);
          else if (whole.Beyond()) cells.Cell(nk::LinePairText(whole, r.Balance()));
          else cells.Amounts(value, r.Balance());
          r.Carry(r.Row, value, r.Balance(), r.LineCount);
          ActGridSetRowViews(Grid, r.Row, cells.Views());
          const bool plainZero = line.BCount == 0 && !std::signbit(line.BCount);
          cells.Start();
          cells.Cell({line.ActType, line.PayDate});
          cells.Cell({line.Brand, tradeCode, plainZero ? QStringView(u"0") : QStringView(QuantityText(line.BCount))});
          cells.Cell({line.NotNo, line.Notes});
          cells.Cell({line.GrpNo, line.Group});
          cells.Cell(QStringView());
          cells.Cell(dir ? QStringView(*dir) : QStringView());
          cells.Number(r.LineCount);
          ActGridSetRowViews(Grid, r.Row + 1, cells.Views());
          r.Row += 2;
        } else {
          const Currency amount = line.AValue.raw != 0 ? line.AValue : -line.CValue;
          QString memo = line.Notes;
          const QString actNoText = actNo.toString();
          if (NotesMode <= 0) {
            if (IsLoanAct(line.ActType)) GetLoanLineText(actNoText, line.AccNo, line.CatNo, memo, line.Notes, line.ActType);
            else if (line.ActType.at(3) != u'0') GetTradeLineText(actNoText, line.Brand, line.TRType, memo, line.Notes);
          }
          ActGridSetRow(Grid, r.Row, actNoText, line.JDate,
                        JoinSemicolonFields(line.CatNo, line.ActType, line.Brand, tradeCode), line.AccNo,
                        CurrencyText(amount), quantities ? quantityItem : nk::LinePairText(whole, r.Balance()), memo);
          r.Row += 1;
        }
      }
      r.Entries.Post(line);
      // The window stays responsive; a pass of the event loop per line would cost more than the read.
      if ((++polled & 0xFF) == 0) QCoreApplication::processEvents();
    }
    r.AdvanceDays(ObjRec.Date2 - 1, quantities);
  }

  if (ReadType == rtAct) {
    const int first = std::max(Grid->FixedRows(), 1);
    const bool quantities = r.BrandRegister;
    const nk::WideSum valuation = r.ValGain + r.ValLoss;
    const bool fold = quantities ? r.StartQty != 0 : (r.StartTotal.raw != 0 || valuation.raw != 0);
    const bool held = r.ForecastHeld(quantities);
    if (!fold && r.Ahead.Room) r.RemoveOpeningRoom();
    if (fold) {
      if (rowAfterOpening == 1) {
        if (!r.Ahead.Room) r.InsertOpeningRoom();
        const QChar cls = ObjRec.Code.at(2), kind = ObjRec.Code.size() > 3 ? ObjRec.Code.at(3) : QChar();
        const bool starts = quantities ? r.FirstStart >= ObjRec.Date1
                                       : (cls == u'1' || cls == u'2') && (kind == u'A' || kind == u'I') &&
                                             r.FirstStart >= ObjRec.Date1 && r.StartTotal.raw != 0 && valuation.raw == 0;
        const QString label = quantities ? (starts ? QStringLiteral("<開始数量>") : QStringLiteral("<繰越数量>"))
                                         : (starts ? QStringLiteral("<開始残高>") : QStringLiteral("<繰越残高>"));
        ActGridSetLine(Grid, 1, QStringLiteral("SYSLINE1"), starts ? nk::DateToText(r.FirstStart) : date1Text, label,
                       r.Code, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
      }
      const double carried = double(ParseFloat(GetSemicolonField(Grid->Cells(6, 1), 1)));
      if (quantities) {
        const double opening = carried + r.StartQty;
        Grid->SetCells(6, 1, held ? JoinSemicolonFields(QuantityText(opening), QuantityText(opening)) : QuantityText(opening));
        Grid->SetCells(4, 1, CurrencyText(Currency::FromDouble(r.StartQty)) + QStringLiteral(";0"));
      } else {
        const Currency opening = (nk::WideSum(Currency::FromDouble(carried)) + r.StartTotal + valuation).Within();
        Grid->SetCells(6, 1, held ? CurrencyPairText(opening, opening) : CurrencyText(opening));
        Grid->SetCells(4, 1, CurrencyPairText(r.StartTotal.Within(), valuation.Within()));
        r.Carry(1, opening, opening, 0);
      }
    }
    // The running balances again from each line's own amount, when the opening amount folded in
    // differs from the one the lines were written with.
    const bool recount = fold ? !held : r.Ahead.Applied();
    if (Carries && (recount || quantities || Carries->Values.size() != size_t((r.Row - 1) / 2))) Carries->Valid = false;
    if (recount) {
      if (quantities) {
        double run = 0;
        for (int row = first; row < r.Row; row += 2) {
          const double v = double(ParseFloat(GetSemicolonField(Grid->Cells(6, row), 1)));
          run += v;
          Grid->SetCells(6, row, JoinSemicolonFields(QuantityText(v), QuantityText(run)));
        }
      } else {
        nk::WideSum run;
        for (int row = first; row < r.Row; row += 2) {
          // A line worth more than an amount holds keeps all its digits (nk::LinePairText).
          const nk::WideSum v = nk::ReadLineValue(GetSemicolonField(Grid->Cells(6, row), 1));
          run += v;
          Grid->SetCells(6, row, nk::LinePairText(v, run.Within()));
        }
      }
    }
  } else {
    if (r.BrandRegister) {
      double run = 0;
      for (int row = std::max(Grid->FixedRows(), 1); row < r.Row; ++row) {
        const double v = double(ParseFloat(GetSemicolonField(Grid->Cells(5, row), 1)));
        run += v;
        Grid->SetCells(5, row, JoinSemicolonFields(QuantityText(v), QuantityText(run)));
      }
    }
    if (balance) {
      if (r.BrandRegister)
        ActGridSetRow(Grid, r.Row++, QStringLiteral("TOTLINE1"), {}, QStringLiteral("増加の合計"),
                      QStringLiteral("減少の合計"), QuantityText(r.Increase), QuantityText(-r.Decrease), {});
      else
        ActGridSetRow(Grid, r.Row++, QStringLiteral("TOTLINE1"), {}, QStringLiteral("入金の合計"),
                      QStringLiteral("出金の合計"), CurrencyText(r.In.Within()), CurrencyText((-r.Out).Within()), {});
    }
    if (r.Gain.raw != 0 || r.Loss.raw != 0)
      ActGridSetRow(Grid, r.Row++, QStringLiteral("TOTLINE2"), {}, QStringLiteral("取引益の合計"),
                    QStringLiteral("取引損の合計"), CurrencyText(r.Gain.Within()), CurrencyText((-r.Loss).Within()), {});
    if (r.ValGain.raw != 0 || r.ValLoss.raw != 0)
      ActGridSetRow(Grid, r.Row++, QStringLiteral("TOTLINE3"), {}, QStringLiteral("評価益の合計"),
                    QStringLiteral("評価損の合計"), CurrencyText(r.ValGain.Within()), CurrencyText((-r.ValLoss).Within()), {});
  }

  if (Grid->RowCount() > 1 && Grid->FixedRows() < 1) Grid->SetFixedRows(1);
  update.End();
  QCoreApplication::processEvents();
  return r.Row - 1;
}

double TDataForm::GetBrandCarryCount(const QString& AccNo, const QString& Date1Text, const QString& Date2Text) {
  return nk::BrandCarryCount(*this, AccNo, Date1Text, Date2Text, nullptr);
}

double nk::BrandCarryCount(TDataForm& Form, const QString& AccNo, const QString& Date1Text, const QString& Date2Text,
                           double* Opening) {
  QString deposit;
  GetTradeAccNo(AccNo, QStringLiteral("00000"), ttNone, deposit);
  const QString brand = AccountList->FieldOfKey(AccNo, 3);
  const QString type = AccountList->FieldOfKey(AccNo, 4);
  QString position;
  GetTradeBrandKey(brand, type == u"16" ? ttPossSell : type == u"17" ? ttPossBuy : ttPoss, position);
  // The opening holding comes on the holding's start day only when that day lies in the period.
  const QString start = AccountList->FieldOfKey(AccNo, 6);
  if (start < Date1Text || !(start < Date2Text)) Opening = nullptr;
  double sum = 0;
  nk::OpenedTable open(*Form.TradeTable, 1);
  TTradeTable& t = *Form.TradeTable;
  for (t.Find(position); !t.Eof(); t.Next()) {
    const QString key = t.RKey();
    if (key.left(6) != position) break;
    const QString date = key.mid(6, 10);
    const TTRType tr = CodeToTRType(t.RTrade());
    if (date >= Date2Text) break;
    const bool opening = tr == ttPoss || tr == ttPossSell || tr == ttPossBuy;
    // Passed over, not stopped at: an opening holding dated later in the period still counts.
    if (!opening && date >= Date1Text) continue;
    if (t.RAccNo() != deposit) continue;
    const double q = nk::IsDecreasingTrade(tr) ? -t.RBCount() : t.RBCount();
    if (Opening && date >= Date1Text) *Opening += q;
    else sum += q;
  }
  return sum;
}
