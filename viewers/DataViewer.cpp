// The viewer table ("Viewer.BTF"): per-day and per-fiscal-month sums of the journal for every
// account and category code, and the balance carried into each fiscal month for asset and
// liability codes. It is derived data: every change of a journal line, an opening balance or a
// rate posts its difference here, and ViewerMake can always rebuild it from the journal.
//
// Record: VKey, 19 characters (kind, date, code), and VValue.
//   offset  size  meaning
//   0       1     "0" day entry, "1" period entry (fiscal month), "A" carry into a fiscal month
//   1       10    "yyyy/mm/dd": the line's date, or the fiscal month's first day
//   11      8     account, brand-holding, category or system code
// Invariants:
//   - no entry holds 0 (AddViewerValue removes an entry whose sum reaches 0);
//   - day and period entries exist only for dates before ViewerLimitDate, and each period entry
//     is the sum of its month's day entries;
//   - carry entries exist only for balance codes (class "1" or "2") and only up to CurMonthStart;
//     a carry is the opening balance plus every period entry of the months before it.
//
// Fiscal months are stepped with GetPeriodDate(duMonthly, 1, d), never by calendar month: with
// a start day of 29, 30 or 31 February's fiscal month can begin on March 1, and the month after
// it begins on March 29, 30 or 31 of the same calendar month.
#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/AccountFacts.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/AsciiField.h"
#include "store/NKTable.h"
#include "store/BTree2Run.h"
#include "store/PackedCode.h"
#include "store/TypeDef.h"
#include "viewers/AccCarries.h"
#include "viewers/ViewerEntries.h"

namespace {

QString DateKey(TDateTime d) { return nk::KeyDateText(d); }

bool IsBalanceKey(const QString& code) { return code.startsWith(u'1') || code.startsWith(u'2'); }

TDateTime MonthStart(TDateTime d) { return GetPeriodDate(duMonthly, 0, d); }
TDateTime NextMonthStart(TDateTime d) { return GetPeriodDate(duMonthly, 1, d); }

// The opening balance of an account row, as stored: field 7 rounded to four decimals.
Currency OpeningAmount(const QString& row) { return Currency::FromDouble(ParseFloat(GetTabField(row, 7))); }

// The day and period entries an amount of KeyNo on Date0 posts to (Date1 the first day of its
// fiscal month): fn(key, amount) for each.
template <typename Fn>
void ForEachPosting(const QString& KeyNo, TDateTime Date0, TDateTime Date1, Currency Value, Fn&& fn) {
  if (Value.IsZero()) return;
  if (Date0 < ViewerLimitDate) fn(u'0' + DateKey(Date0) + KeyNo, Value);
  if (Date1 < ViewerLimitDate) fn(u'1' + DateKey(Date1) + KeyNo, Value);
}

// The same for the opening balance of an account row (nothing without a start date).
template <typename Fn>
void ForEachOpeningPosting(const QString& row, Fn&& fn) {
  const TDateTime date0 = ParseDate(GetTabField(row, 6));
  if (date0 == 0) return;
  ForEachPosting(nk::RowCode(row), date0, MonthStart(date0), OpeningAmount(row), fn);
}

// Every side of a line that posts somewhere. The rebuild and the incremental posting both go
// through this, so they cannot disagree on which sides count.
template <typename Fn>
void ForEachSide(const TActData& line, Fn&& fn) {
  QString code;
  Currency amount;
  for (int side = 1; side <= 5; ++side)
    if (GetActSideValue(side, line, code, amount) && !amount.IsZero()) fn(code, amount);
}

// Closes a table on every way out of a scope.
struct ClosingTable {
  TBTree* table;
  ~ClosingTable() {
    try {
      if (table->Active()) table->Close();
    } catch (...) {
    }
  }
};

void RemoveTableFiles(const QString& name) {
  QFile::remove(name + QStringLiteral(".BTF"));
  QFile::remove(name + QStringLiteral(".BT1"));
}

using nk::viewer::BuildEntries;
using nk::viewer::EntryKey;
using nk::viewer::JoinKey;
using nk::viewer::KeyLess;
using nk::viewer::ToEntryKey;

// While ViewerMake runs, the entries it does not write as it goes (period sums, which the carries
// read back, and the carries) are summed here and written, in key order, to the fresh table after
// the day entries: every entry then costs one append instead of a search and a rewrite per
// posting. The posting routines below go through the same AddViewerValue either way.
BuildEntries* gBuildEntries = nullptr;
// During a rebuild, the fiscal month of the journal's first line (0: none read yet).
TDateTime gFirstLineMonth = 0;

// The note of a sum stopped at the end of the range (see nk::viewer::gSumSaturated), once in a session (one
// line posts to many entries).
void TellSaturatedSums() {
  if (!nk::viewer::gSumSaturated) return;
  nk::viewer::gSumSaturated = false;
  nk::TellSumBeyondRange();
}

// Adds Value to the viewer table's entry Key (made when missing, deleted when it becomes 0).
void WriteViewerValue(TViewerTable& v, const QString& Key, nk::WideSum Value) {
  if (Value.raw == 0) return;
  if (v.Find(Key)) {
    // An entry holds one amount, as the table stores it: one at the range's end stands for a sum
    // beyond it whose true value the file cannot hold, and stays there (never a figure off by the
    // lost part) until the table is rebuilt; the viewers read it true from the journal meanwhile
    // (viewers/TrueEntries.h), since the lines posted here may be only part of the journal's.
    if (nk::AtRangeEnd(v.VValue())) {
      nk::viewer::gSumSaturated = true;
      return;
    }
    const Currency sum = (Value + v.VValue()).Within(nk::viewer::gSumSaturated);
    if (sum.IsZero()) {
      v.Delete();
    } else {
      v.Edit();
      v.SetVValue(sum);
      v.Post();
    }
  } else {
    v.Append();
    v.SetVKey(Key);
    v.SetVValue(Value.Within(nk::viewer::gSumSaturated));
    v.Post();
  }
  DataChanged = true;
}

// The additions a ViewerBatch gathers, by key (ordered, so the write-out walks the table's order).
// Summed exactly, each stopped at the range's end once, as written.
std::map<QString, nk::WideSum>* gPendingViewer = nullptr;

}  // namespace

Currency TDataForm::GetViewerValue(const QString& Key) {
  if (gBuildEntries) {
    return Currency::FromRaw(gBuildEntries->Get(ToEntryKey(Key)));
  }
  TViewerTable& v = *ViewerTable;
  Currency value = v.Find(Key) ? v.VValue() : Currency{};
  // An entry at the range's end stays there under the batch's additions, as they are written.
  if (gPendingViewer && !nk::AtRangeEnd(value)) {
    const auto it = gPendingViewer->find(Key);
    if (it != gPendingViewer->end()) value = (it->second + value).Within(nk::viewer::gSumSaturated);
  }
  return value;
}

void TDataForm::AddViewerValue(const QString& Key, Currency Value) {
  if (Value.IsZero()) return;
  if (gBuildEntries) {
    gBuildEntries->Add(ToEntryKey(Key), Value.raw);
    DataChanged = true;
    return;
  }
  if (gPendingViewer) {
    (*gPendingViewer)[Key] += Value;
    DataChanged = true;
    return;
  }
  WriteViewerValue(*ViewerTable, Key, Value);
  TellSaturatedSums();
}

void TDataForm::PutViewerAccValue(const QString& KeyNo, TDateTime Date0, TDateTime Date1, Currency Value) {
  ForEachPosting(KeyNo, Date0, Date1, Value, [this](const QString& key, Currency amount) { AddViewerValue(key, amount); });
}

void TDataForm::PutViewerAccCarry(const QString& KeyNo, TDateTime Date1, Currency Value) {
  if (Value.IsZero()) return;
  for (TDateTime d = Date1; d != 0 && d < CurMonthStart;) {
    d = NextMonthStart(d);
    if (d == 0) break;
    AddViewerValue(u'A' + DateKey(d) + KeyNo, Value);
  }
}

void TDataForm::PutViewerAccValue(TEditMode EditMode, const QString& AData) {
  ForEachOpeningPosting(AData, [&](const QString& key, Currency amount) { AddViewerValue(key, EditMode == emDel ? -amount : amount); });
}

void TDataForm::PutViewerAccCarry(TEditMode EditMode, const QString& AData) {
  const TDateTime date0 = ParseDate(GetTabField(AData, 6));
  if (date0 == 0) return;
  const Currency value = EditMode == emDel ? -OpeningAmount(AData) : OpeningAmount(AData);
  PutViewerAccCarry(nk::RowCode(AData), MonthStart(date0), value);
}

void TDataForm::ActualViewerUpdate(TEditMode EditMode, const TActData& Line) {
  // Every side with an amount posts, also on a line whose account and counter amounts are both
  // 0 (a margin trade's unsettled cash): the rebuild counts those sides as well.
  const TDateTime date0 = ParseDate(Line.JDate);
  if (date0 == 0) return;
  const TDateTime date1 = MonthStart(date0);
  ForEachSide(Line, [&](const QString& key, Currency amount) {
    if (EditMode == emDel) amount = -amount;
    PutViewerAccValue(key, date0, date1, amount);
    if (IsBalanceKey(key)) PutViewerAccCarry(key, date1, amount);
  });
}

void TDataForm::ViewerAccCarryMake(const QString& AData) {
  const QString code = nk::RowCode(AData);
  const TDateTime start = ParseDate(GetTabField(AData, 6));
  if (start == 0) return;
  nk::WideSum total;  // exact: a carry stops at the range's end only as it is stored
  // One key, kind + month + code, rewritten in place: a month's date serves its period sum and
  // then the carry into the month after it.
  // From the journal's first month when that lies before the start: a line before the start date
  // counts in every later carry, as its own posting puts it there.
  TDateTime d = MonthStart(start);
  if (gFirstLineMonth != 0 && gFirstLineMonth < d) d = gFirstLineMonth;
  QString key = u'1' + DateKey(d) + code;
  const qsizetype dateLength = key.size() - 1 - code.size();
  const auto setDate = [&](TDateTime month) {
    const QString text = DateKey(month);
    if (text.size() == dateLength) std::copy(text.begin(), text.end(), key.begin() + 1);
    else key = key.at(0) + text + code;
  };
  while (d != 0 && d < CurMonthStart) {
    key[0] = u'1';
    // During a rebuild the month's exact sum, also where its entry stopped at the range's end.
    if (gBuildEntries) total += gBuildEntries->GetExact(ToEntryKey(key));
    else total += GetViewerValue(key);
    d = NextMonthStart(d);
    if (d == 0) break;
    setDate(d);
    key[0] = u'A';
    // An entry holds one amount: a carry beyond the range is stored at its end, its true value lost.
    AddViewerValue(key, total.Within(nk::viewer::gSumSaturated));
  }
}

namespace {

// The places (in code order) of the rows touched since a list's last write-out. A row comes twice
// when its sum went back to 0 in between.
class TouchedRows {
 public:
  [[gnu::always_inline]] void Push(int rank) {
    if (size_ == ranks_.size()) ranks_.resize(ranks_.size() * 2 + 64);
    ranks_[size_++] = rank;
  }
  int* begin() { return ranks_.data(); }
  int* end() { return ranks_.data() + size_; }
  void Clear() { size_ = 0; }

 private:
  std::vector<int> ranks_;
  std::size_t size_ = 0;
};

// Day and month sums of one list's rows during the rebuild: slots by row index, with the rows
// touched since the last write-out remembered so a write-out visits only those.
struct RowSums {
  const TStringListEs* list = nullptr;
  std::vector<QString> codes;     // each row's code, taken once
  std::vector<EntryKey> codeKeys;  // and as the tail of a key
  std::vector<int> rank;           // each row's place in the order of the codes as keys compare them
  std::vector<int> rowOfRank;      // and the row at each place
  std::vector<nk::WideSum> day, month;  // exact; stopped at the range's end once, as written
  TouchedRows dayTouched, monthTouched;
  nk::PackedCodeTable<int> positions;  // see IndexOf

  explicit RowSums(const TStringListEs* l) : list(l) {
    const size_t n = l ? static_cast<size_t>(l->Count()) : 0;
    codes.reserve(n);
    for (size_t i = 0; i < n; ++i) codes.push_back(nk::RowCode(l->Strings(static_cast<int>(i))));
    codeKeys.reserve(n);
    for (const QString& code : codes) codeKeys.push_back(ToEntryKey(code));
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return KeyLess(codeKeys[size_t(a)], codeKeys[size_t(b)]); });
    rank.resize(n);
    for (size_t r = 0; r < n; ++r) rank[size_t(order[r])] = int(r);
    rowOfRank = std::move(order);
    day.resize(n);
    month.resize(n);
  }
  // list->IndexOfKey(code), kept per code: the lines name the same few hundred codes over and
  // over. A code of up to eight characters from U+0001..U+00FF packs into a number of its own.
  int IndexOf(const QString& code) {
    if (!list) return -1;
    uint64_t packed = 0;
    if (!nk::PackCode(code, packed)) return list->IndexOfKey(code);
    return positions.Find(packed, [&] { return list->IndexOfKey(code); });
  }
  // IndexOf for a code already packed (eight plain characters).
  int IndexOfPacked(uint64_t packed) {
    if (!list) return -1;
    return positions.Find(packed, [&] { return list->IndexOfKey(UnpackedCode(packed)); });
  }
  static QString UnpackedCode(uint64_t packed) {
    char text[sizeof packed];
    std::memcpy(text, &packed, sizeof packed);
    return QString::fromLatin1(text, qsizetype(strnlen(text, sizeof text)));
  }
  [[gnu::always_inline]] void Add(int i, Currency amount) {
    if (day[i].raw == 0) dayTouched.Push(rank[i]);
    day[i] += amount;
    if (month[i].raw == 0) monthTouched.Push(rank[i]);
    month[i] += amount;
  }
};

// The fields of a journal record that the viewer's sums read, straight from the record's bytes,
// for a record in the plain form: account and counter codes of eight ASCII characters, a type
// of seven, no trade. Such a record reads through ActualDataGet as these bytes, with no trade
// amounts; any other goes through ActualDataGet.
struct PlainRecord {
  uint64_t acc = 0, cat = 0;  // the codes, packed (character i in byte i)
  bool move = false;          // IsMoveAct(ActType, false)
  Currency aValue, cValue;

  static bool ReadCode(const char* field, uint64_t& packed) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    uint64_t w;
    std::memcpy(&w, field, sizeof w);
    if (((w - kOnes) & ~w & kHighs) != 0 || (w & kHighs) != 0 || field[8] != 0) return false;  // a NUL, not ASCII, too long
    packed = w;
    return true;
  }
  bool Read(const char* rec) {
    static_assert(sizeof(TActRec::JAccNo) == 9 && sizeof(TActRec::JCatNo) == 9 && sizeof(TActRec::JActType) == 8);
    if (!ReadCode(rec + offsetof(TActRec, JAccNo), acc) || !ReadCode(rec + offsetof(TActRec, JCatNo), cat)) return false;
    const char* type = rec + offsetof(TActRec, JActType);
    bool ascii = true;
    if (nk::AsciiFieldLength(type, sizeof(TActRec::JActType), ascii) != 7 || !ascii || type[3] != '0') return false;
    move = type[4] != '0';
    std::memcpy(&aValue, rec + offsetof(TActRec, JAValue), sizeof aValue);
    std::memcpy(&cValue, rec + offsetof(TActRec, JCValue), sizeof cValue);
    return true;
  }
};

// The codes the sweep has met, each with its facts, looked up by packed code. The texts stay
// where they are made (the facts point at them).
class SweptCodes {
 public:
  struct Code {
    explicit Code(QString t) : text(std::move(t)), facts(text) {}
    QString text;
    nk::SideCodeFacts facts;
  };
  [[gnu::always_inline]] const Code& Of(uint64_t packed) {
    return *index_.Find(packed, [&] { return Make(packed); });
  }

 private:
  [[gnu::noinline]] const Code* Make(uint64_t packed) { return &codes_.emplace_back(RowSums::UnpackedCode(packed)); }

 public:

 private:
  std::deque<Code> codes_;
  nk::PackedCodeTable<const Code*> index_;
};

// The packed code of a side's rule on a plain record; the packed zero code when it has none.
class SideCodePacker {
 public:
  SideCodePacker() {
    for (int row = 0; row < 7; ++row) nk::PackCode(CashFlowRowCode(row), cashFlow_[row]);
    nk::PackCode(nk::kZeroCode, zero_);
  }
  uint64_t Zero() const { return zero_; }
  uint64_t Of(const nk::SideCode& rule, const PlainRecord& r) const {
    switch (rule.kind) {
      case nk::SideCode::kAcc: return r.acc;
      case nk::SideCode::kCat: return r.cat;
      case nk::SideCode::kMargin: return (r.acc & ~uint64_t(0xFF00)) | uint64_t('S') << 8;
      case nk::SideCode::kMove: {
        if (rule.from.isNull()) return zero_;
        const char code[8] = {'M', 'S', '9', char(rule.from.unicode()), char(rule.to.unicode()), '0', '0', '0'};
        uint64_t packed;
        std::memcpy(&packed, code, sizeof packed);
        return packed;
      }
      case nk::SideCode::kCashFlow: return cashFlow_[rule.cashFlow >= 1 && rule.cashFlow <= 6 ? rule.cashFlow : 0];
    }
    return zero_;
  }

 private:
  uint64_t cashFlow_[7] = {};
  uint64_t zero_ = 0;
};

// Puts the freshly built table files in place of the table's (when it has them): the names are
// swapped, then the old files removed. A rename over an existing file would first have the file
// system write the new file out (ext4 does so to keep a replaced file's contents after a crash),
// where a rebuilt table is the work copy's own derived data, rebuilt when found inconsistent.
// False when the files cannot be put in place.
bool PutTableFileInPlace(const QString& built, const QString& final) {
  const QByteArray from = QFile::encodeName(built), to = QFile::encodeName(final);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
    ::unlink(from.constData());  // the old file; a failure only leaves a scratch file the next rebuild removes
    return true;
  }
  // No file to swap with, or a file system that cannot swap.
  return ::rename(from.constData(), to.constData()) == 0;
}

void LogLine(const TActData& l, const QString& text) {
  const QString pad = QStringLiteral("           : ");
  WriteCheckLog(QStringLiteral("ViewerMake : ") + text);
  WriteCheckLog(pad + QStringLiteral("JDate: ") + l.JDate);
  WriteCheckLog(pad + QStringLiteral("AccNo: ") + l.AccNo);
  WriteCheckLog(pad + QStringLiteral("CatNo: ") + l.CatNo);
  WriteCheckLog(pad + QStringLiteral("AValue: ") + QString::number(static_cast<double>(l.AValue.ToExtended()), 'f', 4));
  WriteCheckLog(pad + QStringLiteral("CValue: ") + QString::number(static_cast<double>(l.CValue.ToExtended()), 'f', 4));
  WriteCheckLog(pad + QStringLiteral("IValue: ") + QString::number(static_cast<double>(l.IValue.ToExtended()), 'f', 4));
  WriteCheckLog(pad + QStringLiteral("BValue: ") + QString::number(static_cast<double>(l.BValue.ToExtended()), 'f', 4));
  WriteCheckLog(pad + QStringLiteral("ActType: ") + l.ActType);
  WriteCheckLog(pad + QStringLiteral("PayDate: ") + l.PayDate);
  WriteCheckLog(pad + QStringLiteral("Brand: ") + l.Brand);
  WriteCheckLog(pad + QStringLiteral("TRType: ") + TRTypeToCode(l.TRType));
  WriteCheckLog(pad + QStringLiteral("Notes: ") + l.Notes);
  WriteCheckLog(pad + QStringLiteral("Group: ") + l.Group);
}

}  // namespace

void TDataForm::ViewerMake(bool ShowProgBar) {
  if (ViewerTable->TableName().isEmpty()) return;
  // Built under a scratch name and put in place only when complete: a failure leaves the old
  // table (or none), never a half-filled one that a later open would trust.
  const QString finalName = ViewerTable->TableName();
  const QString buildName = finalName + QStringLiteral("New");
  RowSums acc(AccountList), cat(CategoryList);
  bool built = false;

  if (ShowProgBar) {
    const int total = (AccountList ? AccountList->Count() : 0) + [this] {
      ClosingTable c{ActualTable};
      ActualTable->Open(1);
      return ActualTable->RecordCount();
    }();
    ProgBarOpen(nk::LifecycleLinks().MainWindow, QStringLiteral("ビュアーデータファイルを再構築しています。"), std::max(total, 1), 1, false);
  } else {
    ShowWaitMessage(QStringLiteral("Wait a moment.."), nk::LifecycleLinks().MainWindow);
  }
  try {
    RemoveTableFiles(buildName);
    ViewerTable->SetTableName(buildName);
    ViewerTable->CreateTable();
    ClosingTable closeViewer{ViewerTable}, closeActual{ActualTable}, closeTrade{TradeTable}, closeMRate{MRateTable},
        closeBRate{BRateTable};
    ActualTable->Open(1);
    // The lists stay as they are during the rebuild: each account's facts are looked up once.
    nk::AccountFactsPass facts;
    // The day entries go to the file as the sweep gives them, the opening balances' among them.
    nk::viewer::TableFileWriter out(buildName);
    {
      std::vector<nk::viewer::Entry> openingDays;
      for (int i = 0; AccountList && i < AccountList->Count(); ++i) {
        const QString row = AccountList->Strings(i);
        if (!IsLeafAccRow(row)) continue;
        ForEachOpeningPosting(row, [&](const QString& key, Currency amount) {
          if (!key.startsWith(u'0')) return;
          openingDays.emplace_back(ToEntryKey(key), amount.raw);
          DataChanged = true;
        });
      }
      out.MergeAhead(std::move(openingDays));
    }
    BuildEntries entries;
    gBuildEntries = &entries;
    gFirstLineMonth = 0;
    if (gPendingViewer) gPendingViewer->clear();  // the rebuild counts the lines already written
    TradeTable->Open(2);

    // The kind and date part of a date's keys (empty past the viewer's range, where nothing
    // is written), put together once for both lists.
    struct KeyHead {
      EntryKey key;
      qsizetype length = 0;
      bool write = false;
    };
    const auto headOf = [](QChar kind, TDateTime d) {
      KeyHead h;
      h.write = d < ViewerLimitDate;
      const QString prefix = h.write ? kind + DateKey(d) : QString();
      h.key = ToEntryKey(prefix);
      h.length = prefix.size();
      return h;
    };
    // The code part once per row: the keys are put together in place and handed over in key
    // order (the rows in the order of their codes).
    const auto writeOut = [this](RowSums& sums, std::vector<nk::WideSum>& sumsOf, TouchedRows& touched, const KeyHead& head,
                                 auto&& put, auto&& note) {
      std::sort(touched.begin(), touched.end());
      for (const int r : touched) {
        const int i = sums.rowOfRank[size_t(r)];
        if (i > 0 && sumsOf[i].raw != 0 && head.write) {
          const EntryKey key = JoinKey(head.key, head.length, sums.codeKeys[size_t(i)], sums.codes[size_t(i)].size());
          if (sumsOf[i].Beyond()) note(key, sumsOf[i]);
          put(key, sumsOf[i].Within(nk::viewer::gSumSaturated).raw);
          DataChanged = true;
        }
        sumsOf[i] = {};
      }
      touched.Clear();
    };
    const auto toFile = [&out](const EntryKey& key, int64_t value) { out.Add(key, value); };
    const auto toEntries = [&entries](const EntryKey& key, int64_t value) { entries.AddSwept(key, value); };
    // A month's sum beyond the range is noted exactly for the carries made from it.
    const auto noteBeyond = [&entries](const EntryKey& key, const nk::WideSum& exact) { entries.NoteBeyond(key, exact); };
    const auto writeDays = [&](TDateTime d) {
      const KeyHead head = headOf(u'0', d);
      const auto none = [](const EntryKey&, const nk::WideSum&) {};
      writeOut(acc, acc.day, acc.dayTouched, head, toFile, none);
      writeOut(cat, cat.day, cat.dayTouched, head, toFile, none);
    };
    const auto writeMonths = [&](TDateTime m) {
      const KeyHead head = headOf(u'1', m);
      writeOut(acc, acc.month, acc.monthTouched, head, toEntries, noteBeyond);
      writeOut(cat, cat.month, cat.monthTouched, head, toEntries, noteBeyond);
    };

    // The day and month being summed; none before the first line (whose date may lie before
    // the date of value 0, the last days of 1899).
    TDateTime curDay = 0, curMonth = 0;
    bool anyDay = false;
    const auto stepDate = [&](TDateTime date) {
      if (anyDay && date <= curDay) return;
      if (anyDay) writeDays(curDay);
      const TDateTime month = MonthStart(date);
      if (!anyDay) gFirstLineMonth = month;
      if (!anyDay || month > curMonth) {
        if (anyDay) writeMonths(curMonth);
        curMonth = month;
      }
      curDay = date;
      anyDay = true;
    };
    const auto reportUnknown = [&](const TActData& line, const QString& key, bool balance) {
      const QString text = (balance ? QStringLiteral("アカウントエラー： ") : QStringLiteral("カテゴリーエラー： ")) + key;
      if (ShowProgBar) ProgBarHide();
      LogLine(line, text);
      ShowInfoMessage(text);
      if (ShowProgBar) ProgBarShow();
    };
    nk::KeyDateReader dates;
    TActData line;
    // The plain records' dates as text (for rates and the progress window), made once per date.
    QString dateText;
    char dateBytes[10] = {};
    SweptCodes swept;
    const SideCodePacker packer;
    // The journal is read in runs ahead of the table's cursor (an open journal's records are
    // never shorter than TActRec).
    for (nk::TableRun lines(*ActualTable, sizeof(TActRec)); const char* rec = lines.Record(); lines.Next()) {
      PlainRecord plain;
      TDateTime date = 0;
      if (plain.Read(rec) && dates.Read(rec, date)) {
        if (dateText.isNull() || std::memcmp(dateBytes, rec, sizeof dateBytes) != 0) {
          std::memcpy(dateBytes, rec, sizeof dateBytes);
          dateText = QString::fromLatin1(dateBytes, sizeof dateBytes);
        }
        if (ShowProgBar) ProgBarStep(dateText, 1, false);
        if (date == 0) continue;
        stepDate(date);
        nk::SideLine l;
        l.acc = &swept.Of(plain.acc).facts;
        l.cat = &swept.Of(plain.cat).facts;
        l.moveFlag = plain.move;
        l.aValue = plain.aValue;
        l.cValue = plain.cValue;
        l.date = &dateText;
        nk::SideCode rules[5];
        Currency amounts[5];
        const unsigned posting = nk::SideRules(l, rules, amounts);
        for (int side = 0; side < 5; ++side) {
          const Currency amount = amounts[side];
          if ((posting & (1u << side)) == 0 || amount.IsZero()) continue;
          const uint64_t code = packer.Of(rules[side], plain);
          if (code == packer.Zero()) continue;
          const char first = char(code & 0xFF);
          const bool balance = first == '1' || first == '2';
          RowSums& sums = balance ? acc : cat;
          const int i = sums.IndexOfPacked(code);
          if (i > 0) {
            sums.Add(i, amount);
            continue;
          }
          nk::ActualRecordGet(*this, line, rec, true, false);
          reportUnknown(line, RowSums::UnpackedCode(code), balance);
        }
        continue;
      }
      nk::ActualRecordGet(*this, line, rec, true, false);
      if (ShowProgBar) ProgBarStep(line.JDate, 1, false);
      if (!dates.Read(rec, date)) date = ParseDate(line.JDate);
      if (date == 0) continue;
      stepDate(date);
      ForEachSide(line, [&](const QString& key, Currency amount) {
        const bool balance = IsBalanceKey(key);
        RowSums& sums = balance ? acc : cat;
        const int i = sums.IndexOf(key);
        if (i > 0) sums.Add(i, amount);
        else reportUnknown(line, key, balance);
      });
    }
    if (anyDay) {
      writeDays(curDay);
      writeMonths(curMonth);
    }

    // The opening balances' period entries, then the carries, which read them back.
    for (int i = 0; AccountList && i < AccountList->Count(); ++i) {
      if (ShowProgBar) ProgBarStep(QString(), 1, false);
      const QString row = AccountList->Strings(i);
      if (!IsLeafAccRow(row)) continue;
      ForEachOpeningPosting(row, [this](const QString& key, Currency amount) {
        if (!key.startsWith(u'0')) AddViewerValue(key, amount);
      });
      ViewerAccCarryMake(row);
    }
    gBuildEntries = nullptr;
    gFirstLineMonth = 0;
    entries.ForEachInOrder([&out](const nk::viewer::Entry& e) { out.Add(e.first, e.second); });
    out.Finish();
    // The file holds only live slots, in key order: the index is built from it without packing.
    ViewerTable->TBTree::CreateIndex(ViewerTable->ClassKeyLayout(), false);
    built = true;
  } catch (...) {
    gBuildEntries = nullptr;
    gFirstLineMonth = 0;
    try {
      if (ViewerTable->Active()) ViewerTable->Close();
    } catch (...) {
    }
    ViewerTable->SetTableName(finalName);
    RemoveTableFiles(buildName);
    if (ShowProgBar) ProgBarClose();
    else HideWaitMessage();
    throw;
  }
  ViewerTable->SetTableName(finalName);
  if (ShowProgBar) ProgBarClose();
  else HideWaitMessage();
  TellSaturatedSums();
  if (built) {
    // The index first: should the program stop between the two, the data file left is the old
    // one with a new index, which the opening check finds inconsistent and rebuilds.
    if (!PutTableFileInPlace(buildName + QStringLiteral(".BT1"), finalName + QStringLiteral(".BT1")) ||
        !PutTableFileInPlace(buildName + QStringLiteral(".BTF"), finalName + QStringLiteral(".BTF")))
      throw EOpenError(finalName + QStringLiteral(" Not Replaced"));
  }
}

void TDataForm::ViewerCashUpdate() {
  ClosingTable closeViewer{ViewerTable}, closeActual{ActualTable}, closeTrade{TradeTable};
  ViewerTable->Open(1);
  ActualTable->Open(1);
  TradeTable->Open(2);
  TViewerTable& v = *ViewerTable;
  for (bool more = v.RecordCount() > 0 && v.First(); more;) {
    if (v.VKey().mid(11, 2) == QLatin1String("9S")) {
      v.Delete();
      more = !v.Eof();
    } else {
      more = v.Next();
    }
  }
  TActData line;
  nk::AccountFactsPass facts;
  for (bool more = ActualTable->RecordCount() > 0 && !ActualTable->Eof(); more; more = ActualTable->Next()) {
    ActualDataGet(line, true, false);
    QString code;
    Currency amount;
    const TDateTime date = ParseDate(line.JDate);
    if (date != 0 && GetActSideValue(5, line, code, amount)) PutViewerAccValue(code, date, MonthStart(date), amount);
  }
}

namespace nk {

QHash<QString, Currency> AccCarriesAt(TDataForm& Form, TDateTime ToDate) {
  QHash<QString, Currency> carries;
  const QHash<QString, WideSum> whole = AccCarriesWideAt(Form, ToDate);
  for (auto it = whole.begin(); it != whole.end(); ++it) carries.insert(it.key(), it->Within(viewer::gSumSaturated));
  TellSaturatedSums();
  return carries;
}

QHash<QString, WideSum> AccCarriesWideAt(TDataForm& Form, TDateTime ToDate) {
  QHash<QString, WideSum> carries;
  if (AccountList == nullptr) return carries;
  TDateTime m = MonthStart(ToDate);
  if (m > CurMonthStart) m = CurMonthStart;
  // The lines from m up to the date, posted per code as GetAccCarry counts them; unsettled
  // trade amounts per investment account number (characters 4 to 8).
  // Each sum is worked wide, and handed on whole.
  QHash<QString, WideSum> walked, unsettled;
  if (ToDate > m) {
    const QString toKey = DateKey(ToDate);
    TActualTable& a = *Form.ActualTable;
    const auto walk = [&walked](const QString& code, WideSum amount) { walked[code] += amount; };
    for (bool more = a.Find(DateKey(m)) || !a.Eof(); more && a.JKey().left(10) < toKey; more = a.Next()) {
      const QString acc = a.JAccNo(), cat = a.JCatNo();
      walk(acc, a.JAValue());
      if (cat != acc) {
        if (IsAccNo(cat)) walk(cat, a.JCValue().IsZero() ? -WideSum(a.JAValue()) : WideSum(a.JCValue()));
        else if (IsBrandCode(cat)) walk(cat, a.JCValue());
      }
      if (acc.startsWith(QLatin1String("1A4")) && IsTradeAct(a.JActType(), false)) {
        TActData line;
        Form.ActualDataGet(line, true, false);
        WideSum& u = unsettled[acc.mid(3, 5)];
        switch (line.TRType) {
          case ttPossBuy: case ttBuyBack: case ttCreBuy: u -= line.AValue; u -= line.IValue; break;
          case ttPossSell: case ttCreSell: case ttSellBack: u -= line.AValue; u += line.IValue; break;
          default: break;
        }
      }
    }
  }
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString& row = (*AccountList)[i];
    if (!IsLeafAccRow(row)) continue;
    const QString code = RowCode(row);
    const TDateTime start = ParseDate(GetTabField(row, 6));
    // As GetAccCarry: the carry holds the lines before m (those before the start date too) and,
    // once m is after the start, the opening balance.
    const Currency carry = Form.GetViewerValue(u'A' + DateKey(m) + code);
    if (AtRangeEnd(carry)) {
      // A carry at the range's end stands for a sum beyond it whose true value is lost:
      // GetAccCarry sums the account from the journal's first line instead.
      TDateTime from = 0;
      QString label;
      carries.insert(code, Form.GetAccCarryWide(code, from, ToDate, ToDate + 1, label, row));
      continue;
    }
    WideSum amount(carry);
    if (ToDate + 1 > start && !(m > start)) amount += OpeningAmount(row);
    if (ToDate > m) amount += code.mid(1, 2) == QLatin1String("S4") ? unsettled.value(code.mid(3, 5)) : walked.value(code);
    carries.insert(code, amount);
  }
  return carries;
}

}  // namespace nk

Currency TDataForm::GetAccCarry(const QString& KeyNo, TDateTime& StartDate, TDateTime ToDate, TDateTime EndDate,
                                QString& LabelText, const QString& AData) {
  const Currency amount =
      GetAccCarryWide(KeyNo, StartDate, ToDate, EndDate, LabelText, AData).Within(nk::viewer::gSumSaturated);
  TellSaturatedSums();
  return amount;
}

nk::WideSum TDataForm::GetAccCarryWide(const QString& KeyNo, TDateTime& StartDate, TDateTime ToDate,
                                       TDateTime EndDate, QString& LabelText, const QString& AData) {
  const QString row = AData.isEmpty() && AccountList ? AccountList->DataOfKey(KeyNo) : AData;
  const TDateTime start = ParseDate(GetTabField(row, 6));
  StartDate = start;
  LabelText = ToDate <= start ? QStringLiteral("<開始残高>") : QStringLiteral("<繰越残高>");
  // The opening balance counts from the start date on, or on the opening line of a period the
  // start lies in; lines dated before the start count as every view counts them.
  const bool opening = ToDate > start || EndDate > start;
  if (!opening) StartDate = EndDate;
  TDateTime m = MonthStart(ToDate);
  if (m > CurMonthStart) m = CurMonthStart;
  // The carry into m holds the lines before it, and the opening balance once m is after the start.
  Currency amount = GetViewerValue(u'A' + DateKey(m) + KeyNo);
  bool fromFirstLine = false;
  if (nk::AtRangeEnd(amount)) {
    // A carry at the range's end stands for a sum beyond it whose true value is lost: the lines
    // are summed from the journal's first line instead, as the carries are.
    amount = Currency();
    fromFirstLine = true;
  }
  // Worked wide; the caller narrows it once, where it is shown.
  nk::WideSum sum(amount);
  if (opening && (fromFirstLine || !(m > start))) sum += OpeningAmount(row);
  if (ToDate > m || fromFirstLine) {
    const QString toKey = DateKey(ToDate);
    const bool unsettled = KeyNo.mid(1, 2) == QLatin1String("S4");
    const QString tradeAcc = QStringLiteral("1A4") + KeyNo.mid(3, 5);
    TActualTable& a = *ActualTable;
    bool more = fromFirstLine ? a.First() : a.Find(DateKey(m)) || !a.Eof();
    for (; more && a.JKey().left(10) < toKey; more = a.Next()) {
      if (unsettled) {
        if (!IsTradeAct(a.JActType(), false) || a.JAccNo() != tradeAcc) continue;
        TActData line;
        ActualDataGet(line, true, false);
        switch (line.TRType) {
          case ttPossBuy: case ttBuyBack: case ttCreBuy: sum -= line.AValue; sum -= line.IValue; break;
          case ttPossSell: case ttCreSell: case ttSellBack: sum -= line.AValue; sum += line.IValue; break;
          default: break;
        }
      } else if (a.JAccNo() == KeyNo) {
        sum += a.JAValue();
      } else if (a.JCatNo() == KeyNo) {
        if (IsAccNo(KeyNo)) {
          if (a.JCValue().IsZero()) sum -= a.JAValue();
          else sum += a.JCValue();
        } else if (IsBrandCode(KeyNo)) {
          sum += a.JCValue();
        }
      }
    }
  }
  if (ToDate > start) StartDate = ToDate;
  return sum;
}

namespace nk {

ViewerBatch::ViewerBatch() : exceptions_(std::uncaught_exceptions()) {
  if (gPendingViewer) return;  // joins the outer scope
  outer_ = true;
  gPendingViewer = new std::map<QString, nk::WideSum>;
}

ViewerBatch::~ViewerBatch() noexcept(false) {
  if (!outer_) return;
  std::unique_ptr<std::map<QString, nk::WideSum>> pending(gPendingViewer);
  gPendingViewer = nullptr;
  if (DataForm == nullptr || pending->empty()) return;
  const auto writeOut = [&] {
    OpenedTable open(*DataForm->ViewerTable, 1);
    for (const auto& [key, value] : *pending) WriteViewerValue(*DataForm->ViewerTable, key, value);
  };
  if (std::uncaught_exceptions() == exceptions_) {
    writeOut();
    TellSaturatedSums();
    return;
  }
  try {
    writeOut();
  } catch (...) {  // the exception already leaving the scope is the one to report
  }
}

}  // namespace nk
