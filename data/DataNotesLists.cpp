// The memo and group editors' lists and what the editors store back, and the memo pick list of
// every category.
//
// List rows are tree rows as the levelled pick list reads them: character 1 "+" (closed
// heading), "-" (open heading) or "." (entry), character 2 the level, then the code or number,
// TAB, the text. A memo row is "." + level + code (8) + number (6); a group row ".2" + number (6).
#include <QSet>

#include <algorithm>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Journal.h"
#include "data/Notes.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"

namespace {

using nk::kGroupCode;
using nk::kTradeNotesCode;

const QString kNoOrderNotesLists = QStringLiteral("000000");
const QString kTradeHeading = QStringLiteral("+1IH900000\t運用取引");

bool IsHeading(const QString& row) { return row.startsWith(u'+') || row.startsWith(u'-'); }
QChar RowLevelNotesLists(const QString& row) { return row.size() > 1 ? row.at(1) : QChar(u'0'); }
QString RowText(const QString& row) {
  const int tab = row.indexOf(u'\t');
  return tab < 0 ? QString() : row.mid(tab + 1);
}

// A category row of CategoryList that may hold memos: not a calculation row, not a new-row entry.
bool IsMemoCategory(const QString& row) { return row.size() >= 10 && row.at(2) != u'9' && row.at(3) != u'N'; }

// The heading of a category: a leaf closed ("+"), a folder open ("-").
QString CategoryHeading(const QString& row) {
  QString first = GetTabField(row, 1);
  first[0] = row.startsWith(u'.') ? u'+' : u'-';
  return first + u'\t' + GetTabField(row, 2);
}

// Appends the memo rows (shown and hidden entries) of the heading's code one level below it,
// newest first when the memo order setting is on.
void NotesAddRows(TNotesTable& t, QStringList& list, const QString& heading, int& count) {
  const QString code = heading.mid(2, 8);
  const QChar level(RowLevelNotesLists(heading).unicode() + 1);
  auto entries = nk::NotesOfCode(t, code);
  if (NotesOrder != 0) std::reverse(entries.begin(), entries.end());
  for (const auto& e : entries) {
    if (e.type != 0 && e.type != 1) continue;
    list << QStringLiteral(".") + level + code + nk::NotesKeyNumber(e.key) + u'\t' + e.text;
    ++count;
  }
}

// Drops headings at the end of the list (headings without entries below them) deeper than Level.
void DropTrailingHeadings(QStringList& list, QChar level) {
  while (!list.isEmpty() && IsHeading(list.last()) && RowLevelNotesLists(list.last()) > level) list.removeLast();
}

// One row of an editor list: the entry it names (code and number, either may be zero text for a
// row the editor added) and its text.
struct EditorRow {
  QString code, number, text;
};

std::vector<EditorRow> MemoRows(const QStringList& list, std::vector<int>* listIndex = nullptr) {
  std::vector<EditorRow> rows;
  for (int i = 0; i < list.size(); ++i) {
    const QString& row = list[i];
    if (!row.startsWith(u'.')) continue;
    const QString first = GetTabField(row, 1);
    rows.push_back({first.mid(2, 8), first.mid(10, 6), RowText(row)});
    if (listIndex) listIndex->push_back(i);
  }
  return rows;
}

std::vector<EditorRow> GroupRows(const QStringList& list, std::vector<int>* listIndex) {
  std::vector<EditorRow> rows;
  for (int i = 0; i < list.size(); ++i) {
    const QString& row = list[i];
    if (!row.startsWith(u'.')) continue;
    rows.push_back({kGroupCode, GetTabField(row, 1).mid(2, 6), RowText(row)});
    listIndex->push_back(i);
  }
  return rows;
}

// What the memo and group editors store back. Every entry of the edited kind is first given order
// "000000"; each listed row is then stored (moving it to the end of its code's order with its
// type), so whatever is still at "000000" afterwards was in no list and is deleted.
class EditorWrite {
 public:
  EditorWrite(TDataForm& form, bool groups) : f(form), t(*form.NotesTable), groups_(groups) {}

  bool Edited(const QString& code) const { return groups_ ? code == kGroupCode : code != kGroupCode; }

  void ResetOrders() {
    QStringList entries;
    for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next())
      if (Edited(nk::NotesKeyCode(t.NKey()))) entries << t.NKey().mid(14, 14);
    for (const QString& e : entries) {
      if (!nk::FindNotesEntry(t, e.left(8), e.mid(8)) || nk::NotesKeyOrder(t.NKey()) == kNoOrderNotesLists) continue;
      t.Edit();
      t.SetNKey(nk::NotesKey(e.left(8), kNoOrderNotesLists, e.mid(8)));
      t.Post();
    }
  }

  void Rename(const EditorRow& r) {
    if ((!groups_ && IsZeroText(r.code)) || IsZeroText(r.number) || TrimSpaces(r.text).isEmpty()) return;
    if (!nk::FindNotesEntry(t, r.code, r.number) || t.NNotes() == r.text) return;
    t.Edit();
    t.SetNNotes(r.text);
    t.Post();
    DataChanged = true;
  }

  // A row naming a stored entry keeps that entry, even when a rename gave it the text of another
  // one: storing by text would keep only one of the two and the lines of the other would lose
  // their memo. A row the editor added is stored by its text.
  void Store(const EditorRow& r, int type) {
    if (TrimSpaces(r.text).isEmpty() || r.code.size() != 8) return;
    if (IsZeroText(r.number) || !nk::FindNotesEntry(t, r.code, r.number)) {
      f.PutNotes(r.code, r.text, QString(), type);
      return;
    }
    const QString next = nk::NextNotesOrder(t, r.code, r.number);
    nk::FindNotesEntry(t, r.code, r.number);
    t.Edit();
    if (nk::NotesKeyOrder(t.NKey()) != next) t.SetNKey(nk::NotesKey(r.code, next, r.number));
    t.SetNType(type);
    t.Post();
    DataChanged = true;
  }

  void DeleteUnlisted() {
    QStringList doomed;
    for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next())
      if (Edited(nk::NotesKeyCode(t.NKey())) && nk::NotesKeyOrder(t.NKey()) == kNoOrderNotesLists) doomed << t.NKey().mid(14, 14);
    for (const QString& e : doomed) {
      if (!nk::FindNotesEntry(t, e.left(8), e.mid(8))) continue;
      t.Delete();
    }
    DataChanged = true;
  }

  // The whole run: rows in list order (reversed when the order setting lists newest first),
  // stored shown (select byte 1 or 2) or hidden, then the delete list with type 2.
  void Run(const std::vector<EditorRow>& rows, const std::vector<int>& listIndex,
           const std::vector<uint8_t>& select, const std::vector<EditorRow>& deleted, bool reversed,
           const QString& caption, int total) {
    nk::NotesIndexReset();
    nk::OpenedTable open(t, 2);
    ProgBarOpen(nk::LifecycleLinks().MainWindow, caption, total, 1, false);
    struct Close {
      ~Close() {
        ProgBarClose();
        nk::NotesIndexReset();
      }
    } close;
    ResetOrders();
    for (const EditorRow& r : rows) Rename(r);
    nk::NotesIndexReset();
    const int n = static_cast<int>(rows.size());
    for (int k = 0; k < n; ++k) {
      const int i = reversed ? n - 1 - k : k;
      const size_t at = static_cast<size_t>(listIndex[static_cast<size_t>(i)]);
      const uint8_t mark = at < select.size() ? select[at] : 0;
      Store(rows[static_cast<size_t>(i)], mark == 1 || mark == 2 ? 0 : 1);
      ProgBarStep(QString(), 1, false);
    }
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) Store(*it, 2);
    DeleteUnlisted();
  }

 private:
  TDataForm& f;
  TNotesTable& t;
  bool groups_;
};

}  // namespace

bool TDataForm::NotesAllRead(QStringList& NotesList, TActualMode ActMode) {
  NotesList.clear();
  TNotesTable& t = *NotesTable;
  nk::OpenedTable open(t, 1);
  int count = 0;
  if (ActMode == amActual) {
    NotesList << kTradeHeading;
    NotesAddRows(t, NotesList, kTradeHeading, count);
    DropTrailingHeadings(NotesList, u'0');
  }
  // Empty headings go as far as the next row of the whole list is shallower: a new-row entry or a
  // calculation row counts there too, though it gets no heading of its own.
  const QStringList& rows = CategoryList->Lines();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString& row = rows[i];
    if (!IsMemoCategory(row) || row.at(1) <= u'0' || (row.at(2) == u'M' && ActMode != amActual)) continue;
    const QString heading = CategoryHeading(row);
    NotesList << heading;
    if (RowLevelNotesLists(heading) >= u'2') NotesAddRows(t, NotesList, heading, count);
    DropTrailingHeadings(NotesList, i + 1 < rows.size() ? RowLevelNotesLists(rows[i + 1]) : QChar(u'0'));
  }
  if (count > 100) return false;
  // At most 100 memo rows: the list becomes their plain texts in list order, each text once.
  QStringList plain;
  QSet<QString> seen;
  for (const QString& row : NotesList) {
    if (!row.startsWith(u'.')) continue;
    const QString text = RowText(row);
    if (seen.contains(text)) continue;
    seen.insert(text);
    plain << text;
  }
  NotesList = plain;
  return true;
}

void TDataForm::NotesSetRead(QStringList& NotesList) {
  NotesList.clear();
  TNotesTable& t = *NotesTable;
  nk::OpenedTable open(t, 1);
  int count = 0;
  NotesList << kTradeHeading;
  NotesAddRows(t, NotesList, kTradeHeading, count);
  for (const QString& row : CategoryList->Lines()) {
    if (!IsMemoCategory(row) || row.at(1) < u'1') continue;
    const QString heading = CategoryHeading(row);
    NotesList << heading;
    if (RowLevelNotesLists(heading) >= u'2') NotesAddRows(t, NotesList, heading, count);
  }
  if (count > 500) return;
  for (QString& row : NotesList)
    if (row.startsWith(u'+')) row[0] = u'-';
}

void TDataForm::NotesDelRead(QStringList& DeleteList) {
  DeleteList.clear();
  TNotesTable& t = *NotesTable;
  nk::OpenedTable open(t, 1);
  auto addMarked = [&](const QString& code, QChar level) {
    auto entries = nk::NotesOfCode(t, code);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->type == 2) DeleteList << QStringLiteral(".") + level + code + nk::NotesKeyNumber(it->key) + u'\t' + it->text;
  };
  addMarked(kTradeNotesCode, u'2');
  for (const QString& row : CategoryList->Lines())
    if (IsMemoCategory(row) && row.at(1) >= u'2') addMarked(row.mid(2, 8), QChar(row.at(1).unicode() + 1));
}

void TDataForm::NotesWrite(const QStringList& NotesList, const std::vector<uint8_t>& SelectList,
                           const QStringList& DeleteList) {
  std::vector<int> listIndex;
  const std::vector<EditorRow> rows = MemoRows(NotesList, &listIndex);
  EditorWrite(*this, false)
      .Run(rows, listIndex, SelectList, MemoRows(DeleteList), NotesOrder != 0, QStringLiteral("メモデータを登録しています。"),
           static_cast<int>(NotesList.size()));
}

void TDataForm::GroupWrite(const QStringList& GroupList, const std::vector<uint8_t>& SelectList) {
  std::vector<int> listIndex;
  const std::vector<EditorRow> rows = GroupRows(GroupList, &listIndex);
  // The editor with no groups hands over its one empty row (or nothing): that leaves the groups
  // alone rather than deleting them all.
  if (GroupList.isEmpty() || (GroupList.size() == 1 && (rows.empty() || IsZeroText(rows[0].number)))) return;
  EditorWrite(*this, true)
      .Run(rows, listIndex, SelectList, {}, ClassOrder != 0, QStringLiteral("グループデータを登録しています。"),
           static_cast<int>(GroupList.size()));
}

void TDataForm::GroupDeleteAll() {
  EditorWrite(*this, true).Run({}, {}, {}, {}, false, QStringLiteral("グループデータを登録しています。"), 0);
}
