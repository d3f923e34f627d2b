#pragma once
// The speed bar's geometry and its layout keys in the data set's settings file.
//
// [SYSTEM] of TempDBPath + "Nokaru.BTF":
//   IconCount         12 when the keys below are valid
//   IconIndex1..12    position of control k: 1..n its place on the bar, 101..100+m its place in
//                     the layout dialog's storage row (hidden). Default 1..10, 101, 102.
//   BtnCaption        1 (default): caption labels shown
//   BtnPanelVisible   0: the bar is 52 pixels high; other: 3 (written when the data set is saved)
//
// A set whose shown positions are not exactly 1..n (gaps, repeats, 0 or less, 13..99) counts as
// invalid: the default is used and written, so no control is ever placed twice or left in a
// hole. Any position of 100 or more hides its control.
#include <QString>

#include <array>

namespace nk {

class MemIniFile;

using IconIndexSet = std::array<int, 12>;
constexpr IconIndexSet kDefaultIconIndex = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101, 102};
constexpr int kIconHidden = 100;  // positions from here on hide the control

// Bar heights and control geometry, in pixels.
constexpr int kBtnPanelShownHeight = 52;
constexpr int kBtnPanelHiddenHeight = 3;
constexpr int kSpeedButtonSize = 30;
constexpr int kFontSizeComboWidth = 58;
constexpr int kFontSizeComboHeight = 20;
constexpr int kBtnLabelTop = 37;
constexpr int kBtnLabelHeight = 11;
constexpr int kFontSizeControl = 7;  // the font-size combo among the controls 1..12

// True when iconCount is 12 and the shown positions are 1..n without gaps or repeats.
bool ValidIconIndex(int iconCount, const IconIndexSet& index);
// The settings file's layout, or the default when it is invalid.
IconIndexSet EffectiveIconIndex(int iconCount, const IconIndexSet& index);
// [SYSTEM] IconIndex1..12 (missing keys 0) and IconCount of a settings file.
IconIndexSet ReadIconIndex(const MemIniFile& ini);
int ReadIconCount(const MemIniFile& ini);
// Writes IconCount 12 and the set; false when the file could not be read or written (a file
// that could not be read is never replaced by these few keys).
bool WriteIconIndex(const QString& fileName, const IconIndexSet& index);

// Where control k (1..12) stands on the bar: its left edge, or -1 while it is hidden.
struct SpeedBarPlacement {
  std::array<int, 12> left{};
};
// Placement of a valid set: from x 14, the combo 4 further and 72 wide, the net-bank and
// Agurippa buttons 2 further on both sides, the others 44 apart.
SpeedBarPlacement PlaceSpeedBar(const IconIndexSet& index);

// Top of the buttons (the combo is 6 lower): 5 with captions, 9 without.
int SpeedButtonTop(bool captions);

// Caption of the font-size combo for FontSize (in tenths): FontSize x 10 followed by " %".
QString FontSizeItemText(int fontSize);

}  // namespace nk
