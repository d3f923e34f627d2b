/*
 * Works out summary columns, layout widths and arrow-key tree moves from the program-wide settings
 * and the account and category lists, none of which it changes. The tree code reads each list row
 * as text whose characters 0 to 4 are state mark, level, class, kind and sub-kind, with levels
 * compared as digit characters. PosChangeCheck depends on tree order: a row's descendants follow
 * it directly with higher levels, so siblings and subtree ends are found by scanning neighbours.
 * It only reports the target level and index; carrying out the move is left to the caller.
 */
#include "viewers/ViewerRules.h"

#include <algorithm>

#include "controls/TStringListEs.h"
#include "data/CatalogueNames.h"
#include "platform/Fonts.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "viewers/ViewerMatrices.h"

namespace {

// Flag bit of summary kinds 0 to 4.
constexpr uint8_t kKindBits[] = {1, 2, 4, 8, 16};

bool KindCounts(TDispUnit Unit, uint8_t Flags, int kind) {
  // Bit 2 counts in the weekly unit alone, so in other units a set bit 2 must not use up a column
  // number.
  return (Flags & kKindBits[kind]) != 0 && (kind != 1 || Unit == duWeekly);
}

// A row too short for position i yields a null character, which matches no set in OneOf and
// compares below every digit; i must not be negative.
QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }
QChar LevelOf(const QString& row) { return At(row, 1); }
QChar ClassOf(const QString& row) { return At(row, 2); }
QChar KindOf(const QString& row) { return At(row, 3); }
QChar SubOf(const QString& row) { return At(row, 4); }

bool OneOf(QChar c, const char* set) {
  for (; *set; ++set)
    if (c == QLatin1Char(*set)) return true;
  return false;
}

QChar Plus(QChar c, int n) { return QChar(char16_t(c.unicode() + n)); }

// The previous row of the same level in the section, walking up past deeper rows; -1 when a row
// of another section or of a lower level comes first.
int PreviousSibling(const TStringListEs& list, int index, QChar cls, QChar level) {
  for (int j = index - 1; j >= 0; --j) {
    const QString& r = list[j];
    if (ClassOf(r) != cls || LevelOf(r) < level) return -1;
    if (LevelOf(r) == level) return j;
  }
  return -1;
}

// The deepest level of the rows of the section after index, down to the first row whose level
// is below level; rows of kind `skipKind` (when not null) left out. Starts at level.
QChar DeepestFollowing(const TStringListEs& list, int index, QChar cls, QChar level, QChar skipKind) {
  QChar deepest = level;
  for (int j = index + 1; j < list.Count(); ++j) {
    const QString& r = list[j];
    if (ClassOf(r) != cls || LevelOf(r) < level) break;
    // The skip comes after the break test, so a row of the skipped kind can still end the scan.
    if (!skipKind.isNull() && KindOf(r) == skipKind) continue;
    deepest = std::max(deepest, LevelOf(r));
  }
  return deepest;
}

}  // namespace

int GetTotalColKind(TDispUnit Unit, uint8_t Flags, int Col) {
  int counted = 0;
  // The counter advances only on kinds that count. With Flags 5, Col 0 gives kind 0, Col 1 gives
  // kind 2 and Col 2 falls through to kind 5.
  for (int kind = 0; kind <= 4; ++kind)
    if (KindCounts(Unit, Flags, kind) && counted++ == Col) return kind;
  return 5;
}

int SummaryColCount(TDispUnit Unit, uint8_t Flags, int Mode) {
  switch (ViewType) {
    case vtBase: {
      int n = 0;
      // Must agree with GetTotalColKind, where bit 32 is the column left over as kind 5. Flags 39
      // (1, 2, 4, 32) gives 4 columns in the weekly unit and 3 in others, there of kinds 0, 2 and
      // 5.
      for (uint8_t bit : {1, 4, 8, 16, 32})
        if (Flags & bit) ++n;
      if ((Flags & 2) && Unit == duWeekly) ++n;
      return n;
    }
    case vtBud:
      return Mode == 0 ? 1 : Mode >= 1 && Mode <= 3 ? 2 : 3;
    default:
      return 0;
  }
}

void SetAllObjRec(TObjRec& ObjRec) {
  ObjRec.Code = QStringLiteral(".000000000");
  ObjRec.Date1 = SystemStartDate;
  ObjRec.Date2 = nk::EncodeDate(2100, 1, 1);
  ObjRec.KeyNoStr = QStringLiteral("00000000");
  ObjRec.DispUnit = duAllYear;
}

int GetAutoBaseNameSize() {
  const auto width = [](const QString& row, const QString& text) {
    const QChar level = LevelOf(row);
    const TFontStyles style = level.unicode() <= u'1' ? TFontStyles(fsBold) : TFontStyles(0);
    return LevelIndent(level, CharWidth, 0) + TextWidthIn(text, GridFontName, FontSize, style) + 4;
  };
  int largest = 0;
  if (AccountList != nullptr)
    for (const QString& row : AccountList->Lines()) {
      QString text = GetTabField(row, 2);
      if (At(row, 0) == u'.' && OneOf(KindOf(row), "FI")) text = u'(' + text + u')';
      // ValueColWidth is added to each candidate and taken off again in the final formula, so both
      // places must change together.
      int w = width(row, text) + ValueColWidth;
      if (!GetAccTypeMark(row.mid(2, 8), GetTabField(row, 4)).isEmpty()) w += 8 * CharWidth;
      largest = std::max(largest, w);
    }
  if (CategoryList != nullptr)
    for (const QString& row : CategoryList->Lines()) {
      int w = width(row, GetTabField(row, 2));
      if (!GetCatTypeMark(row.mid(2, 8)).isEmpty()) w += 12 * CharWidth;
      largest = std::max(largest, w);
    }
  // Keeps the division below from a zero divisor.
  if (CharWidth <= 0) return 4;
  // Converts pixels to name size at two CharWidth per unit, less 5. With CharWidth 8 and 320
  // pixels left after ValueColWidth, 320 / 16 - 5 gives 15.
  return std::clamp((largest - ValueColWidth) / (2 * CharWidth) - 5, 4, 30);
}

int ShownNameWidth(int GridW, int NameW, int PeriodW, int FloorW) {
  // The inner min keeps the lower bound from exceeding NameW, which std::clamp requires. With
  // NameW 160, PeriodW 200 and FloorW 64, a GridW of 300 gives 100 and one of 220 gives 64.
  return std::clamp(GridW - PeriodW, std::min(FloorW, NameW), NameW);
}

int GetAutoFldLength(int ColCount) {
  // The text of an amount grows with its size and a minus sign, never otherwise: the longest
  // text is that of the largest or of the most negative amount.
  Currency most, least;
  const auto look = [&](Currency v) {
    most = std::max(most, v);
    least = std::min(least, v);
  };
  for (int r = 0; r < AccViewRows(); ++r)
    for (int c = 0; c <= ColCount + 2; ++c) look(GetAccViewValue(r, c));
  for (int r = 0; r < CatViewRows(); ++r)
    for (int c = 1; c <= ColCount + 2; ++c) look(GetCatViewValue(r, c));
  const auto length = [](Currency v) {
    const auto d = uint8_t(std::clamp(BaseMTypeDecimals, 0, 4));
    return int(FormatValue(d, d, QStringLiteral("n"), v.ToExtended(), QString()).size());
  };
  // Only two amounts are formatted, however many cells were scanned. Lengths 9 and 10 give 11; the
  // 5 sets the minimum result of 6.
  return std::max({5, length(most), length(least)}) + 1;
}

bool PosChangeCheck(uint16_t Key, int Index, const QString& Row, QChar& Level, int& NewIndex) {
  const QChar s = At(Row, 0), l = LevelOf(Row), c = ClassOf(Row), k = KindOf(Row), u = SubOf(Row);
  if (k == u'N') return false;
  // From here on a refused move leaves the outputs at the row's own index and level; a row of kind
  // N returns before they are written.
  NewIndex = Index;
  Level = l;
  const bool accountSide = OneOf(c, "0124");
  const TStringListEs* list = accountSide ? AccountList : CategoryList;
  if (list == nullptr) return false;
  const int count = list->Count();
  switch (Key) {
    case kVkLeft: {
      if (!(l > u'2')) return false;
      const bool account = OneOf(c, "12") && OneOf(k, "AF") && OneOf(u, "05");
      const bool category = OneOf(c, "67") && k == u'A' && OneOf(u, "069");
      if (!account && !category) return false;
      if (OneOf(c, "12") && u == u'5') {
        int parent = Index - 1;
        while (parent >= 0 && !(LevelOf((*list)[parent]) < l)) --parent;
        if (parent < 0 || KindOf((*list)[parent]) != u'I') return false;
      }
      if (category && Row.mid(4, 2) == QLatin1String("99")) return false;
      // The row leaves its parent by going behind all that follows at its level or deeper. With
      // the row at index 5 on level 3, index 6 on level 3 and index 7 on level 2, NewIndex is 7
      // and Level 2. The index is counted with the row still in its old place.
      int j = Index + 1;
      while (j < count && ClassOf((*list)[j]) == c && !(LevelOf((*list)[j]) < l)) ++j;
      NewIndex = j;
      Level = Plus(l, -1);
      return true;
    }
    case kVkUp: {
      const int j = PreviousSibling(*list, Index, c, l);
      if (j < 0) return false;
      NewIndex = j;
      return true;
    }
    case kVkRight: {
      if (OneOf(c, "12")) {
        const bool plain = l < u'7' && k == u'A' && OneOf(u, "05");
        const bool folder = l < u'6' && OneOf(k, "FI") && OneOf(u, "069");
        if (!plain && !folder) return false;
        if (folder && !(DeepestFollowing(*list, Index, c, l, QChar(u'A')) < u'6')) return false;
        const int j = PreviousSibling(*list, Index, c, l);
        if (j < 0) return false;
        const QChar holder = u == u'0' ? QChar(u'F') : u == u'5' ? QChar(u'I') : QChar();
        if (holder.isNull() || KindOf((*list)[j]) != holder) return false;
      } else {
        if (!(l < u'9' && OneOf(c, "67") && k == u'A' && u == u'0')) return false;
        // Levels are single digits, so a level 9 row found in the scan blocks the move: one step
        // deeper would leave the digit range.
        if ((s == u'+' || s == u'-') && !(DeepestFollowing(*list, Index, c, l, QChar()) < u'9')) return false;
        const int j = PreviousSibling(*list, Index, c, l);
        if (j < 0) return false;
        const QString& prev = (*list)[j];
        if (!((KindOf(prev) == u'A' && SubOf(prev) == u'0') || KindOf(prev) == u'F')) return false;
      }
      // NewIndex stays at Index: the previous sibling's subtree ends just above this row, so the
      // deeper level alone makes it that sibling's last child.
      Level = Plus(l, 1);
      return true;
    }
    case kVkDown: {
      int j = Index + 1;
      for (; j < count; ++j) {
        const QString& r = (*list)[j];
        // A row of kind N met on the way to the next sibling, or as that sibling, blocks the move.
        if (ClassOf(r) != c || KindOf(r) == u'N' || LevelOf(r) < l) return false;
        if (LevelOf(r) == l) break;
      }
      if (j >= count) return false;
      // The target lies behind the next sibling's whole subtree, so that the row does not land
      // among its children. With the row at index 3, its sibling at 5 and that one's child at 6,
      // NewIndex is 7, again counted before the row is taken out.
      int after = j + 1;
      while (after < count && ClassOf((*list)[after]) == c && LevelOf((*list)[after]) > l) ++after;
      NewIndex = after;
      return true;
    }
    default:
      return false;
  }
}
