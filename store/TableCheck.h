#pragma once
// The check of a table file's header against the record-table class that is going to read it,
// made when a data set opens, before anything rebuilds or reads the table.
//
// What is damage (the table cannot be read as its class, and the open is refused):
//   - the file is shorter than the 228-byte header;
//   - RecordSize differs from the class's record size: every field of every record would be
//     read from the wrong bytes (a shorter record also runs the accessors past the buffer);
//   - RecordCount is negative or larger than the whole slots in the file: records were cut off
//     the end;
//   - the slots do not hold the records the header counts: a flag other than 0 (live) or 255
//     (deleted), a number of live slots other than RecordCount (a page of 0xFF bytes over the
//     slots reads as deleted records), or a live slot whose first key is empty (a page of zeros
//     reads as live records of nothing). The engine writes the count with every change, so a
//     table the program closed never disagrees with it;
//   - a live record whose first key has not the form of the class's keys (the file of another
//     table with records of the same size put in this one's place);
//   - two live records with the same identifying key (a journal line number, a budget number, a
//     memo's code and number, a rate's day): a copied slot would show one line twice.
//
// What is repaired: the index descriptors (IndexCount, KeyPos, KeyLen) are derived data. When
// they differ from the class's layout (a count of 10, a negative or too long key, a key past
// the record) the rebuild writes the class's layout over them; the records stay as they are.
// The check reports the stored layout so that the repair is written to the check log.
#include <QString>

namespace nk {

class TRecordTableBase;

struct TableHeaderCheck {
  QString damage;      // why the records cannot be read as the class's; empty when they can
  QString layoutNote;  // the stored index layout when it is not the class's; empty when it is
};

// Reads the header of table's data file ("<TableName>.BTF", which must exist) and compares it
// with the class. Raises the platform's input/output exception when the file cannot be read.
TableHeaderCheck CheckTableHeader(const TRecordTableBase& table);

// CheckTableHeader, then the rebuild of the table's indexes (CreateIndex). Damage raises
// EStructureError with TableName + " Data File Structure Error" and the reason, before anything
// is written; a rewritten index layout goes to the check log "Output\DBCheck.txt" first.
void CheckAndRebuildTable(TRecordTableBase& table);

// The check of the data set's settings file (a text file: its lists of accounts, categories,
// brands...): a NUL character, which no text the program writes holds, is damage (a block of
// zeros over the file would otherwise read as lists cut short). Returns why, or empty.
QString CheckSettingsText(const QString& file);

}  // namespace nk
