#pragma once
// The small data set the report and graph request targets read their requests against: a
// settings file with a fiscal year from April, accounts (an investment account below a folder,
// accounts that open late so that pruning runs) and categories. Written once per target.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace nkfuzz {

// startDay: [SYSTEM] StartDayOfMonth; nextMonth adds MonthOfStartDay "Next"; liabilityRow: the
// account row below the liabilities' header.
inline void WriteRequestDataSet(const QString& startDay, bool nextMonth, const QString& liabilityRow) {
  QDir().mkpath(TempDBPath);
  const QString settings = nk::WorkSettingsFile();
  QFile::remove(settings);
  WriteFile(settings, "\xFF\xFE", 2);
  nk::MemIniFile ini(settings);
  ini.WriteString("SYSTEM", "DataVersion", "Ver. 6.2");
  ini.WriteString("SYSTEM", "StartMonthOfYear", "4");
  ini.WriteString("SYSTEM", "StartDayOfMonth", startDay);
  if (nextMonth) ini.WriteString("SYSTEM", "MonthOfStartDay", "Next");
  if (!ini.UpdateFile()) Fail("cannot write the settings");
  const QStringList accounts = {
      "-11H000000\t資産\t\t1H", "-21F000000\t口座\t\t1F", ".31A000001\t現金\t\t11\t\t2015/01/01",
      ".31A000002\t銀行\t\t12\t\t2030/01/01", "-31A000003\t証券\t\t13\t\t2020/01/01",
      ".41A400003\t預り金\t\t14\t\t2020/01/01", "-12H000000\t負債\t\t2H", liabilityRow};
  const QStringList categories = {"-16H000000\t収入\t\t6H", ".26A000001\t給与\t\t61", "-17H000000\t支出\t\t7H",
                                  ".27A000001\t食費\t\t71"};
  if (!WriteIniList(settings, "ACCOUNT", accounts, 0) || !WriteIniList(settings, "CATEGORY", categories, 0))
    Fail("cannot write the lists");
}

}  // namespace nkfuzz
