#pragma once
// Rules the money viewer, the budget viewer, the register and the main window's commands share:
// the summary columns of the total mode, the selection of all data, the automatic widths of the
// name and amount columns, and the arrow-key moves of a row of the account or category tree.
// Plain routines over the program-wide settings and lists.
#include <QChar>
#include <QString>

#include <algorithm>
#include <cstdint>

#include "store/TypeDef.h"

// Arrow keys as the tree-move rule takes them (Windows virtual-key numbers).
constexpr uint16_t kVkLeft = 0x25;
constexpr uint16_t kVkUp = 0x26;
constexpr uint16_t kVkRight = 0x27;
constexpr uint16_t kVkDown = 0x28;

// Kinds of summary column: 0 total of the shown period, 1 month total (weekly unit only),
// 2 budget, 3 budget difference, 4 budget percentage, 5 share in the section.
// GetTotalColKind: the kind of summary column Col (from 0) for the set bits of Flags (bit 1 ->
// kind 0, 2 -> 1, 4 -> 2, 8 -> 3, 16 -> 4); columns past the counted kinds are kind 5.
int GetTotalColKind(TDispUnit Unit, uint8_t Flags, int Col);

// Number of summary columns of the active view (ViewType): the money viewer counts the set
// bits 1, 4, 8, 16, 32 of Flags and bit 2 in the weekly unit; the budget viewer 1 for Mode 0,
// 2 for Modes 1 to 3, else 3; any other view 0.
int SummaryColCount(TDispUnit Unit, uint8_t Flags, int Mode);

// A selection that stands for all data: code ".000000000", SystemStartDate to 2100/01/01, key
// numbers "00000000", the whole-year unit.
void SetAllObjRec(TObjRec& ObjRec);

// Name-column width in characters that fits every account and category name, 4 to 30.
int GetAutoBaseNameSize();
// Amount-column width in characters that fits every amount of the viewer matrices for
// ColCount period columns: the longest amount text of the base currency + 1, at least 6.
int GetAutoFldLength(int ColCount);

// The name column as the money and budget viewers lay it out in a period grid GridW wide: NameW,
// narrowed as far as one whole period column (group) PeriodW needs beside it, not below FloorW
// (nor above NameW). Names then end at the narrower edge, but no date, figure or period group
// is shown cut by the summary columns, which a window too narrow for the font would else do.
int ShownNameWidth(int GridW, int NameW, int PeriodW, int FloorW);
// Characters of the name column kept when it gives way (CharWidth each): the tree mark and four
// full-width characters.
constexpr int kShownNameFloorChars = 8;
// Whether a name cell shows its type mark: the name, starting at NameLeft, keeps at least two
// full-width characters (4 CharW) before the mark's room at MarkLeft. In a name column narrowed
// for a period column the mark gives way to the name it describes.
inline bool TypeMarkFits(int NameLeft, int MarkLeft, int CharW) { return MarkLeft - NameLeft >= 4 * CharW; }
// The centre of the today mark (HalfWidth either side) over a period title whose column ends at
// ColumnRight: Centre, moved right so that the mark keeps clear of a year label ending at
// LabelRight (-1: none) as far as the column allows. Both stand at the title's top, and in a
// column as narrow as the year label the mark would cover its last character.
inline int TodayMarkCentre(int Centre, int HalfWidth, int LabelRight, int ColumnRight) {
  if (LabelRight < 0 || Centre - HalfWidth > LabelRight + 2) return Centre;
  return std::max(Centre, std::min(LabelRight + 3 + HalfWidth, ColumnRight - 2 - HalfWidth));
}

// Whether the tree row Row at list index Index may move by the arrow key Key, and to which
// level and list index.
bool PosChangeCheck(uint16_t Key, int Index, const QString& Row, QChar& Level, int& NewIndex);
