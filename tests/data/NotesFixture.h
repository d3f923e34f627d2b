#pragma once
// A data module over empty tables (journal fixture plus the loan table) with helpers that store
// memo texts and read the NOTES entries back.
#include "data/Notes.h"
#include "tests/data/JournalFixture.h"

namespace nktest {

class NotesTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    form_->LoanTable->CreateTable();
    NotesOrder = 0;
    ClassOrder = 0;
    DataChanged = false;
  }
  QString Put(const QString& code, const QString& text, int type = -1, const QString& prior = QString()) {
    nk::OpenedTable open(*form_->NotesTable, 2);
    return form_->PutNotes(code, text, prior, type);
  }
  struct Entry {
    QString key, text;
    int type, count;
  };
  // Every entry in index-1 order (code, order).
  std::vector<Entry> Entries() {
    std::vector<Entry> out;
    TNotesTable& t = *form_->NotesTable;
    nk::OpenedTable open(t, 1);
    for (t.First(); !t.Eof(); t.Next()) out.push_back({t.NKey(), t.NNotes(), t.NType(), t.NCount()});
    return out;
  }
  Entry EntryOf(const QString& code, const QString& number) {
    for (const Entry& e : Entries())
      if (e.key.mid(14) == code + number) return e;
    return {};
  }
  void AddBudgetLine(const QString& month, const QString& cat, const QString& notNo) {
    TBudgetTable& b = *form_->BudgetTable;
    nk::OpenedTable open(b, 1);
    static int n = 0;
    b.Append();
    b.SetBKey(month + "0001" + nk::FormatNumber(++n, 8));
    b.SetBCatNo(cat);
    b.SetBNotNo(notNo);
    b.SetBValue(Currency::FromInt(-1000));
    b.Post();
  }
  void AddLoanLine(const QString& key, const QString& notNo, const QString& grpNo) {
    TLoanTable& l = *form_->LoanTable;
    nk::OpenedTable open(l, 1);
    l.Append();
    l.SetLKey(key);
    l.SetLNotNo(notNo);
    l.SetLGrpNo(grpNo);
    l.Post();
  }
  // Writes an entry with the given order and number directly (a code filled near its end).
  void PlaceEntry(const QString& code, const QString& order, const QString& number, const QString& text) {
    TNotesTable& t = *form_->NotesTable;
    nk::OpenedTable open(t, 2);
    t.Append();
    t.SetNKey(nk::NotesKey(code, order, number));
    t.SetNNotes(text);
    t.SetNType(0);
    t.SetNCount(1);
    t.Post();
  }
  // Sets the use count of every entry (a count gone wrong).
  void SetAllCounts(int count) {
    TNotesTable& t = *form_->NotesTable;
    nk::OpenedTable open(t, 2);
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      t.SetNCount(count);
      t.Post();
    }
  }
};

}  // namespace nktest
