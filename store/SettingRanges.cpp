#include "store/SettingRanges.h"

#include "platform/IniFile.h"

namespace nk {

int ReadSystemSetting(const MemIniFile& ini, const SettingRange& r) {
  const int value = ini.ReadInteger(QStringLiteral("SYSTEM"), QLatin1String(r.Key), r.Default);
  return value < r.Lowest || value > r.Highest ? r.Default : value;
}

}  // namespace nk
