// Catalogue accessors on a household-sized catalogue (600 accounts in folders, 20 investment
// accounts with brand rows): the per-line questions of registers and viewers, and the [ACCINFO]
// entry through the kept copy against parsing the settings file on every call.
#include <benchmark/benchmark.h>

#include <QDir>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "platform/IniFile.h"
#include "store/TypeDef.h"

namespace {

QStringList gCodes;  // codes of own accounts, deposit and brand rows

void MakeCatalogue() {
  static bool made = false;
  if (made) return;
  made = true;
  for (TStringListEs** list : {&AccountList, &BrandList, &MTypeList}) *list = new TStringListEs;
  AccountList->KeyPos = 3;
  AccountList->KeyLen = 8;
  BrandList->KeyPos = 1;
  BrandList->KeyLen = 5;
  MTypeList->KeyPos = 1;
  MTypeList->KeyLen = 2;
  BaseMTypeKey = QStringLiteral("JP");
  AccountList->Add(QStringLiteral("-00H900000\troot\t\t0H"));
  AccountList->Add(QStringLiteral("-11H900000\tassets\t\t1H"));
  int serial = 0;
  for (int f = 0; f < 30; ++f) {
    AccountList->Add(QStringLiteral("-21F%1\tfolder %2\t\t1F").arg(f + 1, 5, 10, QChar(u'0')).arg(f));
    for (int a = 0; a < 20; ++a) {
      const QString s = QStringLiteral("%1").arg(++serial, 5, 10, QChar(u'0'));
      AccountList->Add(QStringLiteral(".31A0%1\taccount %1\t\t12\tUS\t2020/01/01\t0").arg(s));
      gCodes << QStringLiteral("1A0") + s;
    }
  }
  for (int i = 0; i < 20; ++i) {
    const QString s = QStringLiteral("%1").arg(++serial, 5, 10, QChar(u'0'));
    AccountList->Add(QStringLiteral("-21A0%1\tbroker %1\t\t13\tUS\t2020/01/01\t0").arg(s));
    AccountList->Add(QStringLiteral(".31A4%1\t預り金\t\t14\t\t2020/01/01\t0").arg(s));
    gCodes << QStringLiteral("1A4") + s;
    for (int b = 0; b < 10; ++b) {
      const QString bs = QStringLiteral("%1").arg(++serial, 5, 10, QChar(u'0'));
      AccountList->Add(QStringLiteral(".31A5%1\tbrand\t10001\t15\t\t2020/01/01\t0").arg(bs));
      gCodes << QStringLiteral("1A5") + bs;
    }
  }
}

void BM_GetAccMType(benchmark::State& state) {
  MakeCatalogue();
  int i = 0;
  QString m;
  for (auto _ : state) {
    GetAccMType(gCodes[(i++ * 7919) % gCodes.size()], m);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_GetAccMType);

void BM_GetAccNamePath(benchmark::State& state) {
  MakeCatalogue();
  int i = 0;
  QString n;
  for (auto _ : state) {
    GetAccName(gCodes[(i++ * 7919) % gCodes.size()], 0, n);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_GetAccNamePath);

void WriteAccInfoFile() {
  TempDBPath = QDir::tempPath() + QStringLiteral("/nk_bench_catalogue/");
  QDir().mkpath(TempDBPath);
  nk::MemIniFile ini(TempDBPath + QStringLiteral("Nokaru.BTF"));
  for (int i = 0; i < 200; ++i) ini.WriteString(QStringLiteral("SYSTEM"), QStringLiteral("Key%1").arg(i), QStringLiteral("value"));
  for (int i = 0; i < 300; ++i)
    ini.WriteString(QStringLiteral("ACCINFO"), QStringLiteral("1A0%1").arg(i, 5, 10, QChar(u'0')),
                    QStringLiteral("bank,branch,0,1234567,03-0000-0000,0.01"));
  ini.UpdateFile();
}

void BM_GetAccInfoKept(benchmark::State& state) {
  WriteAccInfoFile();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GetAccInfo(QStringLiteral("1A0%1").arg(i++ % 300, 5, 10, QChar(u'0'))));
}
BENCHMARK(BM_GetAccInfoKept);

// What every call cost when the file was read again each time.
void BM_GetAccInfoReparsed(benchmark::State& state) {
  WriteAccInfoFile();
  int i = 0;
  for (auto _ : state) {
    nk::InvalidateAccInfoCache();
    benchmark::DoNotOptimize(GetAccInfo(QStringLiteral("1A0%1").arg(i++ % 300, 5, 10, QChar(u'0'))));
  }
}
BENCHMARK(BM_GetAccInfoReparsed);

}  // namespace

BENCHMARK_MAIN();
