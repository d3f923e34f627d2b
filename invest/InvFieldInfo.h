#pragma once
// Column layouts of the three list analyses of the investment view (holdings, forecast, realised):
// titles, widths in characters and their defaults, kept in [INVEST] "FieldLength1".."FieldLength3"
// of the data set's settings file as comma texts. A key equal to the default text is deleted.
#include <QString>

// TFieldInfo and the global InvFieldInfo (indexed by TInvType itHolder, itExpect, itReally)
// live with the program-wide state in store/TypeDef.h.
#include "store/TypeDef.h"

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

}  // namespace nk::inv

// Titles and counts set, then the widths read from the settings (missing or empty: default).
void LoadInvFieldInfo();
// Writes each analysis' widths, or deletes its key when they equal the default; sets DataChanged.
void SaveInvFieldInfo();
