#pragma once
// Memo and group entries of the NOTES table.
//
// NKey (28 characters): code (8) + order (6) + code (8) + number (6); index 1 runs over the first
// 14 (code, order), index 2 over the last 14 (code, number). Memos are filed under the category
// code their lines total under, groups under "00000000". An entry's number never changes; the
// order only ranks the entries of one code for the pick lists.
//
// NType: 0 shown, 1 hidden, 2 marked for deletion. NCount: how many lines use the entry.
#include <QString>

#include <vector>

#include "store/NKTable.h"

namespace nk {

inline const QString kGroupCode = QStringLiteral("00000000");
inline const QString kLoanNotesCode = QStringLiteral("MS912000");
// Characters a memo or group entry holds.
constexpr int kNotesTextLength = 120;
// Characters a journal line's group field holds (a stored group may be longer).
constexpr int kLineGroupLength = 40;
inline const QString kTradeNotesCode = QStringLiteral("IH900000");

inline QString NotesKey(const QString& code, const QString& order, const QString& number) {
  return code + order + code + number;
}
inline QString NotesKeyCode(const QString& key) { return key.left(8); }
inline QString NotesKeyOrder(const QString& key) { return key.mid(8, 6); }
inline QString NotesKeyNumber(const QString& key) { return key.mid(22, 6); }

// PutNotes finds an equal text through a text -> number index per code instead of walking every
// entry of the code. The index belongs to one NOTES data file; it notices a different file (a
// data set opened again) or records it did not see written, and is then built again. Operations
// that rewrite or delete entries in other ways forget it through this call.
void NotesIndexReset();

// The text a line files under `code` from a field that holds `limit` characters: the text of a
// stored entry stays whole (a name chosen from the list may be longer than the field, and its cut
// would file the line under a new entry), any other text is cut to `limit` on a whole character.
QString NoteTextToFile(const QString& code, const QString& text, int limit);

// The message shown when a code's last number (999999) is taken and a new text is refused: numbers
// are never handed out again, so a new text would otherwise take the number of a deleted entry
// that old lines still hold. ForLine: the text was typed into a line, which is stored without it.
QString NotesFullMessage(const QString& code, const QString& text, bool forLine);

// Helpers over the open NOTES table shared by the memo operations (data/DataNotes.cpp).
// The largest order (index 1) or number (index 2) of a code, 0 when it has none.
int NotesLastOfCode(TNotesTable& t, int index, const QString& code);
// The last order or number six digits hold.
constexpr int kNotesLastValue = 999999;
// The order that puts an entry of the code last (the largest order + 1). When the last order is
// taken, the code's entries except the entry `moving` (a number; empty for a new entry) are first
// ordered again from "000001" in their present order, as a journal day is; entries at "000000",
// which an editor's store or the rebuild is about to place, stay there. The cursor moves.
QString NextNotesOrder(TNotesTable& t, const QString& code, const QString& moving);
// True when the cursor (index 2) stands on code + number.
bool FindNotesEntry(TNotesTable& t, const QString& code, const QString& number);

struct NotesEntry {
  QString key;
  QString text;
  int type = 0;
  int count = 0;
};
// The entries of one code in order (index 1), ascending.
std::vector<NotesEntry> NotesOfCode(TNotesTable& t, const QString& code);

}  // namespace nk
