// A report request from the report menu on a household-sized catalogue: 300 accounts and 300
// categories in 30 folders each, every folder partly checked (half its rows chosen). One
// iteration is what Next on the option page costs before the library runs: the [KEYLIST] rows of
// both lists with their member codes, the flush of both lists into the settings file, and the
// request file written.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "shell/PrnMenuRules.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

struct Choice {
  QStringList rows;
  std::vector<uint8_t> states;
};

// Fills list with root, a section header, 30 folders of 10 rows; returns the rows as the menu's
// check list holds them, folders partly checked and every other row checked.
Choice MakeTree(TStringListEs*& list, QChar cls, const QString& kindOfRow) {
  list = new TStringListEs;
  list->KeyPos = 3;
  list->KeyLen = 8;
  Choice c;
  const auto add = [&](const QString& row, uint8_t state) {
    list->Add(row);
    c.rows << row;
    c.states.push_back(state);
  };
  add(QStringLiteral("-0%1H900000\troot\t\t%1H").arg(cls), 3);
  add(QStringLiteral("-1%1H900000\tsection\t\t%1H").arg(cls), 3);
  int serial = 0;
  for (int f = 0; f < 30; ++f) {
    add(QStringLiteral("-2%1F%2\tfolder %3\t\t%1F").arg(cls).arg(f + 1, 6, 10, QChar(u'0')).arg(f), 3);
    for (int a = 0; a < 10; ++a) {
      const QString code = QStringLiteral("%1A%2").arg(cls).arg(++serial, 6, 10, QChar(u'0'));
      add(QStringLiteral(".3%1\t名前 %2\t\t%3\tJP\t2020/01/01\t0").arg(code).arg(serial).arg(kindOfRow), a % 2 ? 1 : 0);
    }
  }
  return c;
}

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
  const Choice accounts = MakeTree(AccountList, u'1', QStringLiteral("12"));
  const Choice categories = MakeTree(CategoryList, u'7', QString());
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
