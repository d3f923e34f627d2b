#pragma once
// The journal's shared pieces: the slices of a line key, and the services the journal operations
// need of neighbouring families of the data module (memos, budget) and of the
// register frame.
//
// Line key of ACTUAL (26 characters, index 1 on characters 1-14, index 2 on 15-26):
//   1-10  date "yyyy/mm/dd"
//   11-14 order among the lines of the date, "0000".."9999"
//   15-22 main number of the entry that made the line
//   23-26 sub-number ("0000" plain or main line, "0001".. trade costs and loan payments)
// ActNo is characters 15-26; it stays with the line for its lifetime.
//
// The services are filled by the families that own them when they are linked in. A member left
// empty means that family is not there yet; the journal then does the least it can without
// guessing: no memo text, memo numbers kept, budget lines not found.
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TActualTable;
class TDataForm;

#include <initializer_list>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/BTree2.h"
#include "store/TypeDef.h"

namespace nk {

inline QString KeyDate(const QString& Key) { return Key.mid(0, 10); }
inline QString KeyOrder(const QString& Key) { return Key.mid(10, 4); }
inline QString KeyActNo(const QString& Key) { return Key.mid(14, 12); }
inline QString KeyMainNo(const QString& Key) { return Key.mid(14, 8); }

// TDataForm::ActualDataGet from a journal record's bytes (sizeof(TActRec) of them), such as a
// pass over the journal reads in runs (nk::TableRun) ahead of the table's cursor; nullptr reads
// the journal's current record.
void ActualRecordGet(TDataForm& Form, TActData& Line, const char* Record, bool IsTradeSet, bool IsNotesSet);

// Tables kept open for one scope across many operations (a bulk import stores thousands of lines,
// and opening the journal, notes, trade and viewer files for every line would cost far more than
// the lines themselves). The tables are opened here and closed, posting their headers, when the
// scope ends; meanwhile an OpenedTable on one of them works on it as it is (see below).
class HeldTables {
 public:
  explicit HeldTables(std::initializer_list<TBTree*> tables);
  ~HeldTables();
  HeldTables(const HeldTables&) = delete;
  HeldTables& operator=(const HeldTables&) = delete;
  // True while table is held open by a HeldTables scope.
  static bool Holds(const TBTree* table);

 private:
  std::vector<TBTree*> tables_;  // the tables this scope opened
};

// Opens a record table on an index for one scope and closes it on every way out (a pending edit
// is posted on a normal exit and cancelled while an exception unwinds). A table held open by a
// HeldTables scope is not opened or closed again: it is ordered by the index asked for and moved
// to its first record, as an opening would, and a pending edit is posted (or cancelled) on exit.
class OpenedTable {
 public:
  template <typename Table>
  OpenedTable(Table& table, int index) : table_(&table) {
    if (HeldTables::Holds(&table) && table.Active()) {
      held_ = true;
      if (index >= 0 && table.KeyIndex() != index) table.SetKeyIndex(index);
      table.First();
      return;
    }
    table.Open(index);
  }
  ~OpenedTable();
  OpenedTable(const OpenedTable&) = delete;
  OpenedTable& operator=(const OpenedTable&) = delete;

 private:
  TBTree* table_;
  bool held_ = false;  // the table belongs to a HeldTables scope
};

// Keeps the currency-rate and brand-price tables open for one scope, so that many rate look-ups
// do not open and close them each time; a table already open is left as it is.
class OpenedRateTables {
 public:
  template <typename MTable, typename BTable>
  OpenedRateTables(MTable& m, BTable& b) {
    if (!m.TableName().isEmpty() && !m.Active()) m_.emplace(m, 1);
    if (!b.TableName().isEmpty() && !b.Active()) b_.emplace(b, 1);
  }

 private:
  std::optional<OpenedTable> m_, b_;
};

// A register read in progress: the calling window is disabled and RegisterReading set for one
// scope; both are given back on every way out.
class RegisterReadingScope {
 public:
  explicit RegisterReadingScope(QWidget* CalledForm);
  ~RegisterReadingScope();
  RegisterReadingScope(const RegisterReadingScope&) = delete;
  RegisterReadingScope& operator=(const RegisterReadingScope&) = delete;

 private:
  QWidget* form_;
};

// While one lives, the memo and group texts ActualDataGet looks up are kept by category and
// number: a long read meets the same few on many lines, and nothing stores a memo meanwhile.
// Scopes nest; the outermost one owns the texts.
class NotesLookupMemo {
 public:
  NotesLookupMemo();
  ~NotesLookupMemo();
  NotesLookupMemo(const NotesLookupMemo&) = delete;
  NotesLookupMemo& operator=(const NotesLookupMemo&) = delete;

 private:
  bool owner_ = false;
};

// A memo or group text (TDataForm.GetNotes through the journal's services), kept while a
// NotesLookupMemo lives.
QString LookUpNotes(const QString& CatNo, const QString& NotNo);

// Puts a line's fields and the key into the journal's current record (appended or in edit).
void StoreActFields(TActualTable& a, const QString& Key, const TActData& L);

// n as decimal digits, zero-padded to width.
QString FormatNumber(qint64 n, int width);

struct JournalServices {
  // TDataForm.GetNotes(CatNo, NotNo): memo text (NOTES open on index 2 by the caller).
  std::function<QString(const QString& CatNo, const QString& NotNo)> GetNotes;
  // TDataForm.PutNotes(CatNo, Notes, NotNo, Count): the memo number to store.
  std::function<QString(const QString& CatNo, const QString& Notes, const QString& NotNo, int Count)> PutNotes;
  // TDataForm.BudgetExist(key): the budget line exists (BUDGET open on index 2).
  std::function<bool(const QString& Key)> BudgetExist;
  // The register's "line changed and not stored" flag (TActualFrame.ActLineModified).
  std::function<bool&()> ActLineModified;
};
JournalServices& Journal();

// The register's ActLineModified flag: the register frame's when it registered one, else a flag
// of the journal's own (headless callers: importers, tests).
bool& ActLineModifiedFlag();


// Trade types whose quantity leaves the holding (their BCount is read negated).
bool IsDecreasingTrade(TTRType TRType);

// While one lives, the viewer table's additions (TDataForm::AddViewerValue) are gathered per key
// and written once each when it ends, instead of one find and write per line and month: a store
// of many lines opens one around its loop, inside the HeldTables scope that keeps the viewer table
// open. Reads through TDataForm::GetViewerValue see the gathered amounts; a rebuild of the viewer
// table meanwhile drops them (it counts the lines already written). Nested scopes join the outer.
// A table error while writing them out is passed on as any write error is, unless the scope is
// already being left by an exception (which is then the one reported; the table can be rebuilt).
// Defined with the viewer table's routines (viewers/DataViewer.cpp).
class ViewerBatch {
 public:
  ViewerBatch();
  ~ViewerBatch() noexcept(false);
  ViewerBatch(const ViewerBatch&) = delete;
  ViewerBatch& operator=(const ViewerBatch&) = delete;

 private:
  bool outer_ = false;
  int exceptions_ = 0;  // exceptions in flight when the scope began
};

}  // namespace nk
