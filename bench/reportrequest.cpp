// A report request from the report menu on a household-sized catalogue: 300 accounts and 300
// categories in 30 folders each, every folder partly checked (half its rows chosen). One
// iteration is what Next on the option page costs before the library runs: the [KEYLIST] rows of
// both lists with their member codes, the flush of both lists into the settings file, and the
// request file written.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "ReportCatalogue.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "shell/PrnMenuRules.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

void BM_ReportMenuRequest(benchmark::State& state) {
  static QTemporaryDir dir;
  UserPath = dir.path() + QStringLiteral("/");
  QDir().mkpath(UserPath + QStringLiteral("Temp/TempDB"));
  TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
  CreateUnicodeFile(TempDBPath + QStringLiteral("Nokaru.BTF"));
  BaseMTypeKey = QStringLiteral("JP");
  MTypeList = new TStringListEs;
  MTypeList->KeyLen = 2;
  MTypeList->Add(QStringLiteral("JP\t日本円\t円\t0\tJPY"));
  AccountList = new TStringListEs;
  AccountList->KeyPos = 3;
  AccountList->KeyLen = 8;
  CategoryList = new TStringListEs;
  CategoryList->KeyPos = 3;
  CategoryList->KeyLen = 8;
  const auto accounts = nkbench::MakeCatalogue(*AccountList, u'1', QStringLiteral("12"), false);
  const auto categories = nkbench::MakeCatalogue(*CategoryList, u'7', QString(), false);
  size_t keys = 0;
  for (auto _ : state) {
    nk::PrnChoices acc;
    acc.name = QStringLiteral("アカウント(口座)の合計　報告書");
    acc.accRows = accounts.rows;
    acc.accStates = accounts.states;
    nk::PrnChoices cat;
    cat.name = QStringLiteral("カテゴリー(分類)の合計　報告書");
    cat.catRows = categories.rows;
    cat.catStates = categories.states;
    nk::ReportRequest r;
    r.reportName = acc.name;
    r.keyList = nk::PrnKeyList(acc);
    r.keyList += nk::PrnKeyList(cat);
    keys = static_cast<size_t>(r.keyList.size());
    if (!nk::FlushReportLists() || !nk::WriteReportFile(nk::ReportRequestPath(), r)) state.SkipWithError("write failed");
  }
  state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_ReportMenuRequest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
