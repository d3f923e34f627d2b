#include "data/RequestSettings.h"

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueTree.h"
#include "data/LineRecords.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/TypeDef.h"

namespace nk {

void ReadRequestSettings(const MemIniFile& Settings) {
  const QString system = QStringLiteral("SYSTEM");
  const auto num = [&](const char* key, int def) { return Settings.ReadInteger(system, QLatin1String(key), def); };
  StartMonthOfYear = num("StartMonthOfYear", 4);
  StartDayOfMonth = num("StartDayOfMonth", 1);
  StartDayOfWeek = num("StartDayOfWeek", 2);
  MonthOfStartDay = Settings.ReadString(system, QStringLiteral("MonthOfStartDay"), QStringLiteral("Current"));
  CashAccStr = Settings.ReadString(system, QStringLiteral("CashAccStr"), QString());
  FontSize = num("FontSize", 10);
  FldLength = num("FldLength", 10);
}

void ReadRequestMasterLists(const MemIniFile& Settings) {
  ReadIniList(Settings, QStringLiteral("MTYPE"), *MTypeList, 0);
  MRateCacheClear();
  ReadIniList(Settings, QStringLiteral("BRAND"), *BrandList, 0);
  BRateCacheClear();
  ReadIniList(Settings, QStringLiteral("ACCOUNT"), *AccountList, 0);
  ReadIniList(Settings, QStringLiteral("CATEGORY"), *CategoryList, 0);
  InvalidateAccInfoCache();
}

}  // namespace nk
