#pragma once
// Column layouts of the three list analyses of the investment view (holdings, forecast, realised):
// titles, widths in characters and their defaults, kept in [INVEST] "FieldLength1".."FieldLength3"
// of the data set's settings file as comma texts. A key equal to the default text is deleted.
#include <QString>

// TFieldInfo and the global InvFieldInfo (indexed by TInvType itHolder, itExpect, itReally)
// live with the program-wide state in store/TypeDef.h.
#include "store/TypeDef.h"

namespace nk {
class MemIniFile;
}

namespace nk::inv {

// The default widths of analysis t as comma text.
QString DefaultFieldText(int t);
// Key of analysis t: "FieldLength" + (t + 1).
QString FieldLengthKey(int t);
// Pixel width of a column: CharWidth10 x length + 6; 4 when the length is 0 but the default is
// not; 0 (hidden) when both are 0.
int ColumnPixelWidth(int length, int defaultLength);
// Length in characters of a column PixelWidth wide: round((PixelWidth - 6) / CharWidth10), >= 0.
int ColumnLength(int PixelWidth);
// Widths of analysis t parsed from comma text (missing numbers give 0).
void ParseLengths(const QString& Text, int Count, int* Lengths);

// [INVEST] values the settings file did not take (its last write failed) for the data set open
// now: while so, readings keep the program's values rather than the file's older ones, so a
// failed write loses nothing; the next successful write stores them.
// Widths: the column lengths; Choices: the view's analysis, kind, grouping and period.
enum class InvestSettings { Widths, Choices };
bool InvestSettingsUnwritten(InvestSettings Which);
// Records the outcome of a write of those values; reports a failure with the settings-file
// message. Returns Written.
bool NoteInvestSettingsWrite(InvestSettings Which, bool Written);

}  // namespace nk::inv

// Titles and counts set, then the widths read from the settings (missing or empty: default);
// widths a failed write left in the program are kept instead.
void LoadInvFieldInfo();
// Writes each analysis' widths, or deletes its key when they equal the default; sets DataChanged.
// A settings file that cannot be written is reported; the widths stay in InvFieldInfo and go
// with the next write. False then.
bool SaveInvFieldInfo();
// The widths' keys as SaveInvFieldInfo sets them, into an open settings file.
void PutInvFieldInfo(nk::MemIniFile& ini);
