// The journal as the data module sees it: reading the current line, finding lines, numbering new
// ones, moving a line within its date, and the first and last dates in use. The key layout is in
// data/Journal.h.
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <vector>
#include <optional>

#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTrees.h"
#include "data/DayRoom.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/MoneyConvert.h"
#include "platform/Cp932.h"
#include "store/AsciiField.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/PackedCode.h"

namespace nk {

JournalServices& Journal() {
  static JournalServices services;
  return services;
}

bool& ActLineModifiedFlag() {
  static bool own = false;
  return Journal().ActLineModified ? Journal().ActLineModified() : own;
}

namespace {
std::vector<const TBTree*>& HeldList() {
  static std::vector<const TBTree*> held;
  return held;
}
}  // namespace

HeldTables::HeldTables(std::initializer_list<TBTree*> tables) {
  try {
    for (TBTree* t : tables) {
      if (t == nullptr || t->Active() || Holds(t)) continue;
      t->Open(-1);
      tables_.push_back(t);
      HeldList().push_back(t);
    }
  } catch (...) {
    for (TBTree* t : tables_) {
      std::erase(HeldList(), t);
      if (t->Active()) t->Close();
    }
    throw;
  }
}

HeldTables::~HeldTables() {
  for (TBTree* t : tables_) {
    std::erase(HeldList(), t);
    try {
      if (t->Active()) t->Close();
    } catch (...) {
      // Closing during unwinding must not end the program.
    }
  }
}

bool HeldTables::Holds(const TBTree* table) {
  const std::vector<const TBTree*>& held = HeldList();
  return std::find(held.begin(), held.end(), table) != held.end();
}

OpenedTable::~OpenedTable() {
  try {
    if (held_) {
      const TDataState state = table_->DataState();
      if (state == dsEdit || state == dsAppend) {
        if (std::uncaught_exceptions() > 0) table_->Cancel();
        else table_->Post();
      }
      return;
    }
    if (table_->Active()) table_->Close();
  } catch (...) {
    // Closing during unwinding must not end the program; the first error is the one reported.
  }
}

namespace {

QString Digits(qint64 n, int width) { return QString::number(n).rightJustified(width, u'0'); }

// The texts kept while a NotesLookupMemo lives, by category, then number; and the last two asked
// for (a line asks for its memo and its group), which a run of lines without memo or group (or
// with the same ones) asks for again and again. Categories are found by their packed code, and
// the empty number (a line without memo) is kept beside each category's table.
struct NotesMemo {
  // An answer asked for lately, found again by the packed codes when both pack (by the texts
  // otherwise).
  struct Recent {
    uint64_t cat = 0, no = 0;  // the category and the number packed
    bool packed = false;       // whether both pack (the texts are then not kept)
    QString catText, noText;   // the category and the number, when they do not pack
    QString text;              // the answer
    bool used = false;
  };
  struct OfCategory {
    bool emptyKnown = false;
    QString emptyText;  // the text of the empty number, once known
    QHash<QString, QString> texts;
  };
  nk::PackedCodeTable<OfCategory> packed;
  QHash<QString, OfCategory> others;  // codes that do not pack
  Recent recent[2];
  int older = 0;  // the recent entry to replace next
};
thread_local NotesMemo* gNotesMemo = nullptr;

// The catalogue trees ask the journal for a category's first line through their services.
const bool kCatalogueWired = [] {
  CatalogueServices().ActualCatFirstDate = [](const QString& CatNo) {
    return DataForm ? DataForm->GetActualCatFirstDate(CatNo) : TDateTime(0);
  };
  return true;
}();

}  // namespace

QString FormatNumber(qint64 n, int width) { return Digits(n, width); }

RegisterReadingScope::RegisterReadingScope(QWidget* CalledForm) : form_(CalledForm) {
  if (form_) form_->setEnabled(false);
  RegisterReading = true;
}

RegisterReadingScope::~RegisterReadingScope() {
  RegisterReading = false;
  if (form_) form_->setEnabled(true);
}

NotesLookupMemo::NotesLookupMemo() {
  if (gNotesMemo) return;
  gNotesMemo = new NotesMemo;
  owner_ = true;
}

NotesLookupMemo::~NotesLookupMemo() {
  if (!owner_) return;
  delete gNotesMemo;
  gNotesMemo = nullptr;
}

// A memo or group text through the journal's services, kept while a NotesLookupMemo lives.
QString LookUpNotes(const QString& CatNo, const QString& NotNo) {
  const auto& getNotes = Journal().GetNotes;
  if (!gNotesMemo) return getNotes(CatNo, NotNo);
  NotesMemo& memo = *gNotesMemo;
  uint64_t catCode = 0, noCode = 0;
  const bool catPacks = nk::PackCode(CatNo, catCode);
  const bool packed = catPacks && nk::PackCode(NotNo, noCode);
  for (const NotesMemo::Recent& r : memo.recent) {
    if (!r.used || r.packed != packed) continue;  // a text that packs never equals one that does not
    if (packed ? r.cat == catCode && r.no == noCode : r.noText == NotNo && r.catText == CatNo) return r.text;
  }
  NotesMemo::OfCategory& cat =
      catPacks ? memo.packed.Find(catCode, [] { return NotesMemo::OfCategory{}; }) : memo.others[CatNo];
  QString text;
  if (NotNo.isEmpty()) {
    if (!cat.emptyKnown) {
      cat.emptyText = getNotes(CatNo, NotNo);
      cat.emptyKnown = true;
    }
    text = cat.emptyText;
  } else {
    auto it = cat.texts.constFind(NotNo);
    if (it == cat.texts.constEnd()) it = cat.texts.insert(NotNo, getNotes(CatNo, NotNo));
    text = *it;
  }
  NotesMemo::Recent& r = memo.recent[memo.older];
  memo.older ^= 1;
  r = packed ? NotesMemo::Recent{catCode, noCode, true, {}, {}, text, true}
             : NotesMemo::Recent{0, 0, false, CatNo, NotNo, text, true};
  return r.text;
}

bool IsDecreasingTrade(TTRType t) {
  switch (t) {
    case ttPossSell: case ttSell: case ttDiv: case ttInt: case ttDis: case ttRepay: case ttDec:
    case ttCreSell: case ttSellBack: case ttIncome: case ttMoveDec:
      return true;
    default:
      return false;
  }
}

}  // namespace nk

namespace {

// A text field of the journal's current record. Codes, dates and numbers are plain ASCII, which
// reads the same in the code page without going through its tables; anything else is decoded.
QString AnsiText(const char* field, size_t width) {
  const auto n = static_cast<qsizetype>(strnlen(field, width));
  for (qsizetype i = 0; i < n; ++i)
    if (static_cast<unsigned char>(field[i]) >= 0x80) return nk::FromAnsiZ(field, n);
  return QString::fromLatin1(field, n);
}

// Sets Text to a plain-ASCII field's text, keeping Text (and its buffer) when it holds that text
// already: a pass over the journal meets the same dates, codes and types line after line. A text
// of the same length held by Text alone is written over in place. False (Text untouched) when
// the field is not plain ASCII.
bool SetAsciiField(QString& Text, const char* field, size_t width) {
  bool ascii = true;
  const size_t n = nk::AsciiFieldLength(field, width, ascii);
  if (!ascii) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(field);
  if (static_cast<size_t>(Text.size()) == n) {
    const char16_t* held = reinterpret_cast<const char16_t*>(Text.constData());
    size_t i = 0;
    while (i < n && held[i] == bytes[i]) ++i;
    if (i == n) return true;
    if (Text.isDetached()) {
      // The units from the first that differs on; a date or a code differs in its last few.
      char16_t* out = reinterpret_cast<char16_t*>(Text.data());
      for (; i < n && bytes[i] != 0; ++i) out[i] = bytes[i];
      return true;
    }
  }
  Text = QLatin1StringView(field, static_cast<qsizetype>(n));
  return true;
}

// The text fields of a journal record: the bytes given, else the journal's current record read
// straight from the record when the table may be read (otherwise through the accessors, which
// report the state).
struct ActRecordText {
  const TActualTable& table;
  const char* rec = nullptr;
  ActRecordText(const TActualTable& t, const char* record) : table(t), rec(record) {
    if (rec) return;
    const TDataState state = t.DataState();
    if ((state == dsBrowse || state == dsEdit) && nk::CanReadField(t, 0, sizeof(TActRec))) rec = t.RecordPointer();
  }
  QString operator()(size_t offset, size_t width) const {
    return rec ? AnsiText(rec + offset, width) : nk::GetAnsiField(table, offset, width);
  }
  // A text field kept in Text when it reads the same (see SetAsciiField).
  void Set(QString& Text, size_t offset, size_t width) const {
    if (!rec || !SetAsciiField(Text, rec + offset, width)) Text = (*this)(offset, width);
  }
  Currency Amount(size_t offset) const {
    if (!rec) return offset == offsetof(TActRec, JAValue) ? table.JAValue() : table.JCValue();
    Currency v;
    std::memcpy(&v, rec + offset, sizeof v);
    return v;
  }
};

}  // namespace

// The record's own fields, each kept in Line when it reads the same as before (see SetAsciiField);
// false when a field is not plain ASCII, Line then half set.
bool GetPlainFields(const char* rec, TActData& Line) {
  // The date is the key's first ten characters; a shorter key gives its whole text.
  const char* key = rec + offsetof(TActRec, JKey);
  bool ascii = true;
  nk::AsciiFieldLength(key, sizeof(TActRec::JKey), ascii);
  if (!ascii) return false;
  if (!SetAsciiField(Line.JDate, key, std::min<size_t>(10, sizeof(TActRec::JKey)))) return false;
  if (!SetAsciiField(Line.AccNo, rec + offsetof(TActRec, JAccNo), sizeof(TActRec::JAccNo))) return false;
  if (!SetAsciiField(Line.CatNo, rec + offsetof(TActRec, JCatNo), sizeof(TActRec::JCatNo))) return false;
  if (!SetAsciiField(Line.PayDate, rec + offsetof(TActRec, JPayDate), sizeof(TActRec::JPayDate))) return false;
  // Most stored types are seven characters already; any other goes through FixActType.
  const char* type = rec + offsetof(TActRec, JActType);
  bool ascii7 = true;
  if (nk::AsciiFieldLength(type, sizeof(TActRec::JActType), ascii7) != 7) return false;
  return SetAsciiField(Line.ActType, type, sizeof(TActRec::JActType));
}

void TDataForm::ActualDataGet(TActData& ActData, bool IsTradeSet, bool IsNotesSet) {
  nk::ActualRecordGet(*this, ActData, nullptr, IsTradeSet, IsNotesSet);
}

void nk::ActualRecordGet(TDataForm& Form, TActData& ActData, const char* Record, bool IsTradeSet, bool IsNotesSet) {
  const ActRecordText text(*Form.ActualTable, Record);
  // The fields read below are set in place; the others start empty.
  ActData.Brand.clear();
  ActData.TRType = ttNone;
  ActData.NotNo.clear();
  ActData.Notes.clear();
  ActData.GrpNo.clear();
  ActData.Group.clear();
  ActData.IValue = ActData.BValue = Currency{};
  ActData.BCount = 0;
  // The whole key only when the record's fields are not plain or a trade needs its number.
  QString key;
  if (!(text.rec && GetPlainFields(text.rec, ActData))) {
    key = text(offsetof(TActRec, JKey), sizeof(TActRec::JKey));
    ActData.JDate = nk::KeyDate(key);
    ActData.AccNo = text(offsetof(TActRec, JAccNo), sizeof(TActRec::JAccNo));
    ActData.CatNo = text(offsetof(TActRec, JCatNo), sizeof(TActRec::JCatNo));
    FixActType(text(offsetof(TActRec, JActType), sizeof(TActRec::JActType)), ActData.ActType);
    ActData.PayDate = text(offsetof(TActRec, JPayDate), sizeof(TActRec::JPayDate));
  }
  ActData.AValue = text.Amount(offsetof(TActRec, JAValue));
  ActData.CValue = text.Amount(offsetof(TActRec, JCValue));

  if (IsTradeSet && ActData.ActType.at(3) != u'0') {
    if (key.isNull()) key = text(offsetof(TActRec, JKey), sizeof(TActRec::JKey));
    const QString tradeNo = nk::KeyMainNo(key) + QStringLiteral("0000");
    TTradeTable& t = *Form.TradeTable;
    if (!IsZeroText(tradeNo) && t.Find(tradeNo) && !t.Eof() && t.RKey().mid(16, 12) == tradeNo) {
      const QString rkey = t.RKey();
      ActData.Brand = rkey.mid(1, 5);
      ActData.TRType = CodeToTRType(t.RTrade());
      if (ActData.ActType.at(3) == u'1') {
        const TTRType tr = ActData.TRType;
        QString brandMType;
        GetBrandMType(ActData.Brand, brandMType);
        const bool sameMType = GetAccMType(t.RAccNo()) == brandMType;
        switch (tr) {
          case ttSplit: case ttMove: case ttInc: case ttDec: case ttMoveDec:
            break;
          case ttDiv: case ttInt: case ttDis: case ttIncome: case ttExpend:
            ActData.IValue = t.RIValue();
            ActData.BValue = sameMType ? ActData.IValue : t.RBValue();
            break;
          default: {
            double unit = GetBrandUnit(ActData.Brand);
            if (unit == 0) unit = 1.0;
            const long double v = RoundValue(static_cast<uint8_t>(GetMTypeDecimals(brandMType)), 0,
                                             static_cast<long double>(t.RBCount()) * (t.RBBRate() / unit));
            ActData.BValue = Currency::FromDouble(v);
            ActData.IValue = sameMType ? ActData.BValue : t.RIValue();
          }
        }
        ActData.BCount = nk::IsDecreasingTrade(tr) ? -t.RBCount() : t.RBCount();
      }
    }
  }

  if (IsNotesSet) {
    text.Set(ActData.NotNo, offsetof(TActRec, JNotNo), sizeof(TActRec::JNotNo));
    text.Set(ActData.GrpNo, offsetof(TActRec, JGrpNo), sizeof(TActRec::JGrpNo));
    if (nk::Journal().GetNotes) {
      QString catNo;
      GetActCatNo(ActData, catNo);
      ActData.Notes = nk::LookUpNotes(catNo, ActData.NotNo);
      ActData.Group = nk::LookUpNotes(QStringLiteral("00000000"), ActData.GrpNo);
    }
  }
}

bool TDataForm::ActualExist(const QString& JActNo) {
  TActualTable& a = *ActualTable;
  a.Find(JActNo);
  return !a.Eof() && nk::KeyActNo(a.JKey()) == JActNo;
}

bool TDataForm::ActGridExist(TFileGrid* ActGrid, Integer PType) {
  const bool budget = BudgetMode == amBudget;
  std::optional<nk::OpenedTable> open;
  if (budget) open.emplace(*BudgetTable, 2);
  else open.emplace(*ActualTable, 2);
  for (int row = 1; row < ActGrid->RowCount(); row += 2) {
    const QString key = ActGrid->Cells(0, row);
    if (IsSysLine(key, 0)) {
      if (PType == 1) return true;
      continue;
    }
    if (IsZeroText(key)) continue;
    if (budget) {
      const auto& exist = nk::Journal().BudgetExist;
      if (exist && exist(key)) return true;
    } else if (ActualExist(key)) {
      return true;
    }
  }
  return false;
}

QString TDataForm::GetNewMActNo(bool Opened) {
  std::optional<nk::OpenedTable> open;
  if (!Opened) open.emplace(*ActualTable, 2);
  TActualTable& a = *ActualTable;
  int last = 0;
  if (a.Last()) last = a.JKey().mid(14, 8).toInt();
  return nk::FormatNumber(qint64(last) + 1, 8);
}

namespace {

// The order of the last line of date Date, leaving out the lines of main number Leaving (index 1).
int LastJOrder(TActualTable& a, const QString& Date, const QString& Leaving) {
  // The date's last line stands just before the first key past every order of the date (":"
  // follows the digits), or last of all when no key follows: one search instead of a walk over
  // the date's lines, which a bulk import into a long journal would repeat for every line.
  a.Find(Date + u':');
  for (bool more = a.Prior(); more; more = a.Prior()) {
    const QString key = a.JKey();
    if (nk::KeyDate(key) != Date) break;
    if (!Leaving.isEmpty() && nk::KeyMainNo(key) == Leaving) continue;
    return nk::KeyOrder(key).toInt();
  }
  return 0;
}

// The keys of the lines of date Date in their order, leaving out those of main number Leaving
// (index 1).
QStringList DayKeys(TActualTable& a, const QString& Date, const QString& Leaving) {
  QStringList keys;
  for (a.Find(Date); !a.Eof(); a.Next()) {
    const QString key = a.JKey();
    if (nk::KeyDate(key) != Date) break;
    if (Leaving.isEmpty() || nk::KeyMainNo(key) != Leaving) keys << key;
  }
  return keys;
}

}  // namespace

QString TDataForm::GetNewJOrder(const QString& PDate) {
  TActualTable& a = *ActualTable;
  const int last = LastJOrder(a, PDate, QString());
  // Below 9998 the day holds fewer than 9,999 lines even when the reorder numbered it from "0000".
  if (last < nk::kLinesPerOrderSpan - 1) return nk::FormatNumber(qint64(last) + 1, 4);
  const QStringList keys = DayKeys(a, PDate, QString());
  if (keys.size() >= nk::kLinesPerOrderSpan) return nk::FormatNumber(qint64(keys.size()) + 1, 4);
  if (last < nk::kLinesPerOrderSpan) return nk::FormatNumber(qint64(last) + 1, 4);
  // The end of the day is taken (data/DayRoom.h). Numbered again from "0001" (not "0000" as the
  // reorder does) the orders count the lines.
  // Collected on index 1, rewritten through the numbers on index 2: rewriting keys of the index
  // being walked would move the cursor.
  a.SetKeyIndex(2);
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString key = PDate + nk::FormatNumber(qint64(i) + 1, 4) + nk::KeyActNo(keys[i]);
    if (key == keys[i] || !ActualExist(nk::KeyActNo(keys[i]))) continue;
    a.Edit();
    a.SetJKey(key);
    a.Post();
    DataChanged = true;
  }
  a.SetKeyIndex(1);
  return nk::FormatNumber(qint64(keys.size()) + 1, 4);
}

bool nk::JournalDayTakes(TDataForm& Data, const QString& Date, int Count, const QString& LeavingMainNo) {
  if (Count <= 0) return true;
  TActualTable& a = *Data.ActualTable;
  // A day the reorder numbered from "0000" holds one line more than its last order says.
  if (LastJOrder(a, Date, LeavingMainNo) + Count < kLinesPerOrderSpan) return true;
  return DayKeys(a, Date, LeavingMainNo).size() + Count <= kLinesPerOrderSpan;
}

void TDataForm::JOrderChange(const QString& SDate, const QString& ActNo1, const QString& ActNo2) {
  if (ActNo1.isEmpty() || ActNo2.isEmpty()) return;
  TActualTable& a = *ActualTable;
  QString o1, o2;
  WorkList.clear();
  {
    nk::OpenedTable open(a, 1);
    for (a.Find(SDate); !a.Eof(); a.Next()) {
      const QString key = a.JKey();
      if (nk::KeyDate(key) != SDate) break;
      if (nk::KeyActNo(key) == ActNo1) o1 = nk::KeyOrder(key);
      if (nk::KeyActNo(key) == ActNo2) o2 = nk::KeyOrder(key);
    }
    if (o1.isEmpty() || o2.isEmpty()) return;
    const QString& lo = std::min(o1, o2);
    const QString& hi = std::max(o1, o2);
    for (a.Find(SDate); !a.Eof(); a.Next()) {
      const QString key = a.JKey();
      if (nk::KeyDate(key) != SDate) break;
      const QString o = nk::KeyOrder(key);
      if (lo <= o && o <= hi) WorkList << key.mid(10, 16);
    }
  }
  if (o1 == o2) {
    // A line moved onto its own place is written back as it was: the data set counts as changed.
    if (!WorkList.isEmpty()) DataChanged = true;
    WorkList.clear();
    return;
  }
  nk::OpenedTable open(a, 2);
  for (const QString& entry : WorkList) {
    const QString o = entry.left(4);
    const QString n = entry.mid(4, 12);
    if (!ActualExist(n)) continue;
    QString order;
    if (n == ActNo1) order = o2;
    else order = nk::FormatNumber(ParseInt(o) + (o1 < o2 ? -1 : 1), 4);
    a.Edit();
    a.SetJKey(SDate + order + n);
    a.Post();
    DataChanged = true;
  }
  WorkList.clear();
}

namespace {

// Date of the first line (index 1 order) one of whose codes occurs in Codes.
TDateTime FirstLineDate(TActualTable& a, const QString& Codes, bool TestAccount) {
  nk::OpenedTable open(a, 1);
  for (a.First(); !a.Eof(); a.Next()) {
    const QString cat = a.JCatNo();
    const QString acc = TestAccount ? a.JAccNo() : QString();
    if ((!cat.isEmpty() && Codes.contains(cat)) || (!acc.isEmpty() && Codes.contains(acc)))
      return ParseDate(nk::KeyDate(a.JKey()));
  }
  return 0;
}

}  // namespace

TDateTime TDataForm::GetActualAccFirstDate(const QString& AccNo) {
  if (IsZeroText(AccNo)) return 0;
  return FirstLineDate(*ActualTable, GetCalcMembers(*AccountList, AccNo), true);
}

TDateTime TDataForm::GetActualCatFirstDate(const QString& CatNo) {
  if (IsZeroText(CatNo)) return 0;
  return FirstLineDate(*ActualTable, GetCalcMembers(*CategoryList, CatNo), false);
}

TDateTime TDataForm::GetActualLastDate() {
  TDateTime result = std::max(SystemStartDate, nk::Today());
  {
    nk::OpenedTable open(*ActualTable, 1);
    if (ActualTable->Last())
      result = std::max(result, ParseDate(nk::KeyDate(ActualTable->JKey())));
  }
  {
    nk::OpenedTable open(*BudgetTable, 1);
    if (BudgetTable->Last())
      result = std::max(result, ParseDate(BudgetTable->BKey().left(7) + QStringLiteral("/01")));
  }
  for (const QString& row : AccountList->Lines()) {
    const QString kind = row.mid(2, 2);
    if (kind == u"1A" || kind == u"2A") result = std::max(result, ParseDate(GetTabField(row, 6)));
  }
  return result;
}
