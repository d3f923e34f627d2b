/*
 * Loads one settings file into program-wide variables and lists, replacing what an earlier request
 * left in them. Values derived from the lists are cached elsewhere, so the caches are emptied as
 * part of the same reload.
 */
#include "data/RequestSettings.h"

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueTree.h"
#include "data/LineRecords.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/SettingRanges.h"
#include "store/TypeDef.h"

namespace nk {

void ReadRequestSettings(const MemIniFile& Settings) {
  const QString system = QStringLiteral("SYSTEM");
  StartMonthOfYear = ReadSystemSetting(Settings, kStartMonthOfYearSetting);
  StartDayOfMonth = ReadSystemSetting(Settings, kStartDayOfMonthSetting);
  StartDayOfWeek = ReadSystemSetting(Settings, kStartDayOfWeekSetting);
  // A missing key reads as "Current", and missing cash accounts below as an empty text.
  MonthOfStartDay = Settings.ReadString(system, QStringLiteral("MonthOfStartDay"), QStringLiteral("Current"));
  CashAccStr = Settings.ReadString(system, QStringLiteral("CashAccStr"), QString());
  FontSize = ReadSystemSetting(Settings, kFontSizeSetting);
  FldLength = ReadSystemSetting(Settings, kFldLengthSetting);
}

void ReadRequestMasterLists(const MemIniFile& Settings) {
  ReadIniList(Settings, QStringLiteral("MTYPE"), *MTypeList, 0);
  // Emptied after the reload, so that rates cached under the previous list are not used with the
  // new one.
  MRateCacheClear();
  ReadIniList(Settings, QStringLiteral("BRAND"), *BrandList, 0);
  BRateCacheClear();
  ReadIniList(Settings, QStringLiteral("ACCOUNT"), *AccountList, 0);
  ReadIniList(Settings, QStringLiteral("CATEGORY"), *CategoryList, 0);
  InvalidateAccInfoCache();
}

}  // namespace nk
