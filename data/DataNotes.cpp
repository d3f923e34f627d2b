// Memos and groups: resolving numbers to texts, storing a text under its code, use counts, the
// editors' lists, and the maintenance passes (recount, reorder, rebuild). Layout in data/Notes.h.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QMetaObject>
#include <QSet>

#include <algorithm>
#include <optional>

#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/Notes.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {
namespace {

const QString kNoOrder = QStringLiteral("000000");

// ---- text -> number index of PutNotes ----

struct NotesTextIndex {
  QString file;          // data file the index describes
  // The opening of the table it was built in: a file replaced in place (a data set opened
  // anew, a restore) may keep its inode and record count, but is always opened again.
  uint64_t generation = 0;
  int records = -1;      // records of the file as the index last saw them
  // Per code: text -> the lowest number holding it (the entry a walk in number order meets first).
  QHash<QString, QHash<QString, QString>> codes;
};

NotesTextIndex& TextIndex() {
  static NotesTextIndex index;
  return index;
}

// Forgets the index unless it was built in this opening of the table, as the table is now.
void CheckTextIndex(TNotesTable& t) {
  NotesTextIndex& ix = TextIndex();
  const QString file = t.TableName() + QStringLiteral(".BTF");
  if (ix.file != file || ix.generation != t.OpenGeneration() || ix.records != t.RecordCount()) {
    ix.codes.clear();
    ix.file = file;
    ix.generation = t.OpenGeneration();
    ix.records = t.RecordCount();
  }
}

// The index of one code, built by one walk of its entries in number order (index 2).
QHash<QString, QString>& CodeTexts(TNotesTable& t, const QString& code) {
  auto& codes = TextIndex().codes;
  auto it = codes.find(code);
  if (it != codes.end()) return *it;
  QHash<QString, QString> texts;
  t.SetKeyIndex(2);
  for (t.Find(code); !t.Eof(); t.Next()) {
    const QString key = t.NKey();
    if (NotesKeyCode(key) != code) break;
    const QString text = t.NNotes();
    if (!texts.contains(text)) texts.insert(text, NotesKeyNumber(key));  // the lowest number of a text
  }
  return *codes.insert(code, texts);
}

}  // namespace

// Seeks past every value of the code (":" follows the digits), so that an entry at 999999 counts,
// and steps back.
int NotesLastOfCode(TNotesTable& t, int index, const QString& code) {
  t.SetKeyIndex(index);
  t.Find(code + u':');
  if (!t.Prior()) return 0;
  const QString key = t.NKey();
  if (NotesKeyCode(key) != code) return 0;
  return (index == 1 ? NotesKeyOrder(key) : NotesKeyNumber(key)).toInt();
}

bool FindNotesEntry(TNotesTable& t, const QString& code, const QString& number) {
  t.SetKeyIndex(2);
  const QString key = code + number;
  return t.Find(key) && !t.Eof() && t.NKey().mid(14, 14) == key;
}

QString NextNotesOrder(TNotesTable& t, const QString& code, const QString& moving) {
  const int last = NotesLastOfCode(t, 1, code);
  if (last < kNotesLastValue) return FormatNumber(last + 1, 6);
  QStringList keys;  // new keys, collected on index 1 and written through the numbers on index 2
  int count = 0;
  for (const NotesEntry& e : NotesOfCode(t, code)) {
    const QString number = NotesKeyNumber(e.key), order = NotesKeyOrder(e.key);
    if (number == moving || order == kNoOrder) continue;
    const QString key = NotesKey(code, FormatNumber(++count, 6), number);
    if (key != e.key) keys << key;
  }
  for (const QString& key : keys) {
    if (!FindNotesEntry(t, code, NotesKeyNumber(key))) continue;
    t.Edit();
    t.SetNKey(key);
    t.Post();
  }
  DataChanged = true;
  return FormatNumber(count + 1, 6);
}

std::vector<NotesEntry> NotesOfCode(TNotesTable& t, const QString& code) {
  std::vector<NotesEntry> out;
  t.SetKeyIndex(1);
  for (t.Find(code); !t.Eof(); t.Next()) {
    const QString key = t.NKey();
    if (NotesKeyCode(key) != code) break;
    out.push_back({key, t.NNotes(), t.NType(), t.NCount()});
  }
  return out;
}

namespace {

int LastOfCode(TNotesTable& t, int index, const QString& code) { return NotesLastOfCode(t, index, code); }
bool FindEntry(TNotesTable& t, const QString& code, const QString& number) { return FindNotesEntry(t, code, number); }

// Tells a refused new text once per opening of the table and code: a statement import of many
// lines would otherwise stop at every one of them. Never from inside the write: the box's event
// loop could let a window read the tables the write has open; it follows once the event in which
// the line was stored has been handled.
void TellNotesFull(TNotesTable& t, const QString& code, const QString& text, bool forLine) {
  static uint64_t generation = 0;
  static QSet<QString> told;
  if (generation != t.OpenGeneration()) {
    generation = t.OpenGeneration();
    told.clear();
  }
  if (told.contains(code)) return;
  told.insert(code);
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [message = NotesFullMessage(code, text, forLine)] { ShowInfoMessage(message); },
                              Qt::QueuedConnection);
}

bool OrderSettingOn(const QString& code) { return (code == kGroupCode ? ClassOrder : NotesOrder) != 0; }

// Index selection of the maintenance passes: 0 all, 1 memos, 2 groups, anything else none.
bool Selected(Integer index, const QString& code) {
  if (index == 0) return true;
  if (index == 1) return code != kGroupCode;
  if (index == 2) return code == kGroupCode;
  return false;
}

// The wait box over the main window for one maintenance pass, removed on every way out.
class WaitBox {
 public:
  WaitBox() { ShowWaitMessage(QStringLiteral("Wait a moment.."), LifecycleLinks().MainWindow); }
  ~WaitBox() { HideWaitMessage(); }
  WaitBox(const WaitBox&) = delete;
  WaitBox& operator=(const WaitBox&) = delete;
};

const bool kJournalWired = [] {
  Journal().GetNotes = [](const QString& c, const QString& n) { return DataForm ? DataForm->GetNotes(c, n) : QString(); };
  Journal().PutNotes = [](const QString& c, const QString& text, const QString& n, int type) {
    return DataForm ? DataForm->PutNotes(c, text, n, type) : n;
  };
  return true;
}();

}  // namespace

QString NotesFullMessage(const QString& code, const QString& text, bool forLine) {
  const bool group = code == kGroupCode;
  const QString kind = group ? QStringLiteral("グループ") : QStringLiteral("メモ");
  return QStringLiteral("新しい") + kind + QStringLiteral("「") + text + QStringLiteral("」は登録できませんでした。\r") +
         (group ? QString() : QStringLiteral("1つのカテゴリーに")) + QStringLiteral("登録できる") + kind +
         QStringLiteral("の番号は999,999までで、すべて使われています。\r") +
         (forLine ? QStringLiteral("明細は") + kind + QStringLiteral("なしで保存されます。") : QString()) +
         QStringLiteral("すでに登録されている") + kind + QStringLiteral("から選んでください。");
}

void NotesIndexReset() { TextIndex().codes.clear(); TextIndex().records = -1; }

QString NoteTextToFile(const QString& code, const QString& text, int limit) {
  if (text.size() <= limit) return text;
  if (DataForm != nullptr && DataForm->NotesTable != nullptr && code.size() == 8 && text.size() <= kNotesTextLength) {
    TNotesTable& t = *DataForm->NotesTable;
    OpenedTable open(t, 2);
    CheckTextIndex(t);
    if (CodeTexts(t, code).contains(text)) return text;
  }
  return LeftWhole(text, limit);
}

}  // namespace nk

using nk::kGroupCode;

QString TDataForm::GetNotes(const QString& NCatNo, const QString& NNotNo) {
  if (NCatNo.size() != 8) return QString();
  TNotesTable& t = *NotesTable;
  const QString key = NCatNo + NNotNo;
  if (!t.Find(key) || t.Eof() || t.NKey().mid(14, 14) != key) return QString();
  return t.NNotes();
}

bool TDataForm::IsNotesShow(const QString& NCatNo, const QString& NNotNo) {
  TNotesTable& t = *NotesTable;
  const QString key = NCatNo + NNotNo;
  return t.Find(key) && !t.Eof() && t.NKey().mid(14, 14) == key && t.NType() == 0;
}

QString TDataForm::PutNotes(const QString& NCatNo, const QString& NNotes, QString PNotNo, Integer NType) {
  if (TrimSpaces(NNotes).isEmpty() || NCatNo.size() != 8) return QString();
  TNotesTable& t = *NotesTable;
  nk::CheckTextIndex(t);
  auto& texts = nk::CodeTexts(t, NCatNo);

  QString number = texts.value(NNotes);
  if (!number.isEmpty() && !(nk::FindEntry(t, NCatNo, number) && t.NNotes() == NNotes)) {
    // The index lost sight of the file (should not happen): build it again from the entries.
    nk::NotesIndexReset();
    nk::CheckTextIndex(t);
    number = nk::CodeTexts(t, NCatNo).value(NNotes);
    if (!number.isEmpty() && !nk::FindEntry(t, NCatNo, number)) number.clear();
  }

  if (!number.isEmpty()) {
    // A line that uses an entry marked for deletion brings it back as a shown entry.
    if (NType == -1 && t.NType() == 2) NType = 0;
    const bool moves = NType >= 0 || (NCatNo == kGroupCode ? ClassOrder != 0 : NotesOrder != 0);
    const QString nextOrder = moves ? nk::NextNotesOrder(t, NCatNo, number) : QString();
    if (moves) nk::FindEntry(t, NCatNo, number);
    const QString key = t.NKey();
    t.Edit();
    if (moves && nk::NotesKeyOrder(key) != nextOrder) t.SetNKey(nk::NotesKey(NCatNo, nextOrder, number));
    if (NType == -1) {
      if (number != PNotNo) t.SetNType(0);
      t.SetNCount(t.NCount() + 1);
    } else {
      t.SetNType(NType);
    }
    t.Post();
  } else {
    const int last = nk::LastOfCode(t, 2, NCatNo);
    if (last >= nk::kNotesLastValue) {
      nk::TellNotesFull(t, NCatNo, NNotes, NType == -1);
      return QString();
    }
    number = nk::FormatNumber(last + 1, 6);
    const QString nextOrder = nk::NextNotesOrder(t, NCatNo, QString());
    t.Append();
    t.SetNKey(nk::NotesKey(NCatNo, nextOrder, number));
    t.SetNNotes(NNotes);
    t.SetNType(NType == -1 ? 0 : NType);
    t.SetNCount(NType == -1 ? 1 : 0);
    t.Post();
    texts.insert(NNotes, number);
    nk::TextIndex().records = t.RecordCount();
  }
  DataChanged = true;
  return number;
}


void TDataForm::NotesRead(QStringList& NotesList, const QString& NCatNo) {
  NotesList.clear();
  if (NCatNo.size() != 8) return;
  nk::OpenedTable open(*NotesTable, 1);
  auto entries = nk::NotesOfCode(*NotesTable, NCatNo);
  if (nk::OrderSettingOn(NCatNo)) std::reverse(entries.begin(), entries.end());
  for (const auto& e : entries)
    if (e.type == 0) NotesList << e.text;
}

void TDataForm::GroupSetRead(QStringList& GroupList) {
  GroupList.clear();
  nk::OpenedTable open(*NotesTable, 1);
  auto entries = nk::NotesOfCode(*NotesTable, kGroupCode);
  if (ClassOrder != 0) std::reverse(entries.begin(), entries.end());
  for (const auto& e : entries) GroupList << QStringLiteral(".2") + nk::NotesKeyNumber(e.key) + u'\t' + e.text;
}

void TDataForm::NotesDelete(const QString& NCatNo) {
  if (IsZeroText(NCatNo)) return;
  TNotesTable& t = *NotesTable;
  nk::OpenedTable open(t, 1);
  for (;;) {
    t.Find(NCatNo);
    if (t.Eof() || nk::NotesKeyCode(t.NKey()) != NCatNo) break;
    t.Delete();
    DataChanged = true;
  }
  nk::NotesIndexReset();
}

namespace {

// Every line that points at a memo or group, as code + number, with the number of lines.
QHash<QString, int> CountUses(TDataForm& f, Integer Index) {
  QHash<QString, int> uses;
  const bool memos = Index == 0 || Index == 1, groups = Index == 0 || Index == 2;
  {
    TActualTable& a = *f.ActualTable;
    nk::OpenedTable open(a, 1);
    for (bool ok = a.First(); ok && !a.Eof(); ok = a.Next()) {
      const QString notNo = a.JNotNo(), grpNo = a.JGrpNo();
      if (memos && !IsZeroText(notNo)) {
        TActData line;
        f.ActualDataGet(line, false, false);
        QString code;
        GetActCatNo(line, code);
        ++uses[code + notNo];
      }
      if (groups && !IsZeroText(grpNo)) ++uses[kGroupCode + grpNo];
    }
  }
  if (memos) {
    TBudgetTable& b = *f.BudgetTable;
    nk::OpenedTable open(b, 1);
    for (bool ok = b.First(); ok && !b.Eof(); ok = b.Next()) {
      const QString notNo = b.BNotNo();
      if (IsZeroText(notNo)) continue;
      QString code;
      CodeOrZero(b.BCatNo(), code);
      ++uses[code + notNo];
    }
  }
  TLoanTable& l = *f.LoanTable;
  nk::OpenedTable open(l, 1);
  for (bool ok = l.First(); ok && !l.Eof(); ok = l.Next()) {
    if (memos && !IsZeroText(l.LNotNo())) ++uses[nk::kLoanNotesCode + l.LNotNo()];
    if (groups && !IsZeroText(l.LGrpNo())) ++uses[kGroupCode + l.LGrpNo()];
  }
  return uses;
}

}  // namespace

void TDataForm::NotesClear(Integer Index) {
  nk::WaitBox wait;
  const QHash<QString, int> uses = CountUses(*this, Index);
  {
    TNotesTable& t = *NotesTable;
    nk::OpenedTable open(t, 2);
    for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next()) {
      const QString key = t.NKey();
      if (!nk::Selected(Index, nk::NotesKeyCode(key))) continue;
      const int count = uses.value(key.mid(14, 14));
      if (t.NCount() == count && !(count > 0 && t.NType() == 2)) continue;
      t.Edit();
      t.SetNCount(count);
      if (count > 0 && t.NType() == 2) t.SetNType(1);  // in use again: kept, though hidden
      t.Post();
    }
  }
  NotesDeleteUnused(Index);
  DataChanged = true;
}

void TDataForm::NotesDeleteUnused(Integer Index) {
  TNotesTable& t = *NotesTable;
  nk::OpenedTable open(t, 2);
  QStringList unused;
  for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next())
    if (nk::Selected(Index, nk::NotesKeyCode(t.NKey())) && t.NCount() == 0) unused << t.NKey().mid(14, 14);
  for (const QString& key : unused) {
    if (!nk::FindEntry(t, key.left(8), key.mid(8))) continue;
    t.Delete();
    DataChanged = true;
  }
  nk::NotesIndexReset();
}

void TDataForm::NotesReorder(Integer Index) {
  nk::WaitBox wait;
  TNotesTable& t = *NotesTable;
  nk::OpenedTable open(t, 1);
  QStringList work;  // new keys
  QString code;
  int count = 0;
  for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next()) {
    const QString key = t.NKey();
    if (!nk::Selected(Index, nk::NotesKeyCode(key))) continue;
    if (nk::NotesKeyCode(key) != code) {
      code = nk::NotesKeyCode(key);
      count = 0;
    }
    const QString order = nk::FormatNumber(++count, 6);
    if (nk::NotesKeyOrder(key) != order) work << nk::NotesKey(code, order, nk::NotesKeyNumber(key));
  }
  for (const QString& key : work) {
    if (!nk::FindEntry(t, nk::NotesKeyCode(key), nk::NotesKeyNumber(key))) {
      WriteCheckLog(QStringLiteral("Order Reset : CatNo,NotNo Error : ") + key);
      ShowInfoMessage(QStringLiteral("Order Reset : CatNo,NotNo Error"));
      continue;
    }
    t.Edit();
    t.SetNKey(key);
    t.Post();
    DataChanged = true;
  }
}

bool TDataForm::NotesExist(const QString& NCatNo, const QString& NNotNo) {
  if (IsZeroText(NCatNo) || IsZeroText(NNotNo)) return false;
  nk::WaitBox wait;
  {
    TActualTable& a = *ActualTable;
    nk::OpenedTable open(a, 1);
    for (bool ok = a.First(); ok && !a.Eof(); ok = a.Next()) {
      if (a.JNotNo() != NNotNo) continue;
      TActData line;
      ActualDataGet(line, false, false);
      QString code;
      GetActCatNo(line, code);
      if (code == NCatNo) return true;
    }
  }
  {
    TBudgetTable& b = *BudgetTable;
    nk::OpenedTable open(b, 1);
    for (bool ok = b.First(); ok && !b.Eof(); ok = b.Next()) {
      if (b.BNotNo() != NNotNo) continue;
      QString code;
      CodeOrZero(b.BCatNo(), code);
      if (code == NCatNo) return true;
    }
  }
  if (NCatNo != nk::kLoanNotesCode) return false;
  TLoanTable& l = *LoanTable;
  nk::OpenedTable open(l, 1);
  for (bool ok = l.First(); ok && !l.Eof(); ok = l.Next())
    if (l.LNotNo() == NNotNo) return true;
  return false;
}

bool TDataForm::GroupExist(const QString& NGrpNo) {
  if (IsZeroText(NGrpNo)) return false;
  nk::WaitBox wait;
  {
    TActualTable& a = *ActualTable;
    nk::OpenedTable open(a, 1);
    for (bool ok = a.First(); ok && !a.Eof(); ok = a.Next())
      if (a.JGrpNo() == NGrpNo) return true;
  }
  TLoanTable& l = *LoanTable;
  nk::OpenedTable open(l, 1);
  for (bool ok = l.First(); ok && !l.Eof(); ok = l.Next())
    if (l.LGrpNo() == NGrpNo) return true;
  return false;
}

namespace {

// One line's memo or group number pointed at the entry PutNotes gives its text (reused by text,
// moved to the end where the order setting asks, counted). Nothing when the line keeps its number
// (none, or the entry it names). A number whose entry is gone becomes empty: left in the line it
// would name whatever entry of the code is next given that number.
std::optional<QString> RemadeNumber(TDataForm& f, const QString& code, const QString& number) {
  if (IsZeroText(number)) return std::nullopt;
  const QString remade = f.PutNotes(code, f.GetNotes(code, number), number, -1);
  if (remade == number) return std::nullopt;
  return remade;
}

}  // namespace

void TDataForm::NotesRemake(Integer Index) {
  nk::WaitBox wait;
  nk::NotesIndexReset();
  const bool memos = Index == 0 || Index == 1, groups = Index == 0 || Index == 2;
  TNotesTable& t = *NotesTable;
  nk::OpenedTable openNotes(t, 2);
  {
    QStringList selected;  // code + number
    for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next())
      if (nk::Selected(Index, nk::NotesKeyCode(t.NKey()))) selected << t.NKey().mid(14, 14);
    for (const QString& entry : selected) {
      if (!nk::FindEntry(t, entry.left(8), entry.mid(8))) continue;
      t.Edit();
      t.SetNKey(nk::NotesKey(entry.left(8), nk::kNoOrder, entry.mid(8)));
      t.SetNCount(0);
      t.Post();
    }
  }
  if (!memos && !groups) return;

  TActualTable& a = *ActualTable;
  TBudgetTable& b = *BudgetTable;
  nk::OpenedTable openActual(a, 1);
  nk::OpenedTable openBudget(b, 1);
  // Budget lines go in month order among the journal lines, so that entries reach the end of their
  // order in the sequence the lines were made.
  bool budgetLeft = b.First() && !b.Eof();
  auto budgetUpTo = [&](const QString& month) {
    for (; budgetLeft && (month.isEmpty() || b.BKey().left(7) <= month); budgetLeft = b.Next() && !b.Eof()) {
      if (!memos) continue;
      QString code;
      CodeOrZero(b.BCatNo(), code);
      const std::optional<QString> number = RemadeNumber(*this, code, b.BNotNo());
      if (!number) continue;
      b.Edit();
      b.SetBNotNo(*number);
      b.Post();
      DataChanged = true;
    }
  };
  for (bool ok = a.First(); ok && !a.Eof(); ok = a.Next()) {
    TActData line;
    ActualDataGet(line, false, false);
    budgetUpTo(line.JDate.left(7));
    std::optional<QString> notNo, grpNo;
    if (memos) {
      QString code;
      GetActCatNo(line, code);
      notNo = RemadeNumber(*this, code, a.JNotNo());
    }
    if (groups) grpNo = RemadeNumber(*this, kGroupCode, a.JGrpNo());
    if (!notNo && !grpNo) continue;
    a.Edit();
    if (notNo) a.SetJNotNo(*notNo);
    if (grpNo) a.SetJGrpNo(*grpNo);
    a.Post();
    DataChanged = true;
  }
  budgetUpTo(QString());
}
