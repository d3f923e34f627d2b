#pragma once
// The [SYSTEM] values of a data set's settings file that size or place what the windows draw,
// each with its default and the range the program's own choices write. A value outside it (a
// damaged file, one edited by hand) is no value: it reads as the default, as a missing key does,
// so that no window opens with an unreadable font, columns wider than any screen or a fiscal
// year of a thirteenth month.
#include <QLatin1String>

namespace nk {

class MemIniFile;

struct SettingRange {
  const char* Key;
  int Default;
  int Lowest;
  int Highest;
};

inline constexpr SettingRange kFontSizeSetting{"FontSize", 10, 6, 18};            // the font size menu
inline constexpr SettingRange kDiaryFontSizeSetting{"DiaryFontSize", 10, 6, 18};  // the diary's size combo
// The amount width menu and a drag give 5 to 15; the automatic width is the widest amount's text
// and one more, at most 26 ("-922,337,203,685,477.5808").
inline constexpr SettingRange kFldLengthSetting{"FldLength", 10, 5, 26};
inline constexpr SettingRange kBaseNameSizeSetting{"BaseNameSize", 8, 4, 30};     // the name width menu and its automatic width
inline constexpr SettingRange kDispUnitSetting{"DispUnit", 1, 1, 6};              // daily .. yearly
inline constexpr SettingRange kStartMonthOfYearSetting{"StartMonthOfYear", 4, 1, 12};
inline constexpr SettingRange kStartDayOfMonthSetting{"StartDayOfMonth", 1, 1, 31};
inline constexpr SettingRange kStartDayOfWeekSetting{"StartDayOfWeek", 2, 1, 7};  // Sunday .. Saturday
inline constexpr SettingRange kBudActModeSetting{"BudActMode", 5, 0, 5};
inline constexpr SettingRange kViewLineModeSetting{"ViewLineMode", 2, 0, 3};
inline constexpr SettingRange kRokuyoModeSetting{"RokuyoMode", 0, 0, 1};

// The value of `r`'s key in [SYSTEM]: the default when the key is missing or outside the range.
int ReadSystemSetting(const MemIniFile& ini, const SettingRange& r);

}  // namespace nk
