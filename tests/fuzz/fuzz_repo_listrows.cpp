// The register list reports' rows file: the input is "Temp/RepoData.BTF" as the register writes
// it for its report (CP932 comma text, one line per register line; a byte-order mark switches
// to UTF-16 LE or UTF-8), read and paged as the list reports read it. Beyond surviving any
// bytes: every line becomes one entry, the pages cover every entry and no page holds more than
// the entries a page may hold, and the texts drawn from an entry alone are consistent with it.
#include <QDir>
#include <QFile>

#include <algorithm>

#include "FuzzSupport.h"
#include "data/ReportRequest.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/views/Report41Rows.h"
#include "store/TypeDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  UserPath = nkfuzz::Scratch() + "/user/";
  QDir().mkpath(UserPath + "Temp");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nk::repo;
  const QString path = nk::RepoDataPath();
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");
  const std::optional<QStringList> lines = ReadRowsFileLines(path);
  NKFUZZ_CHECK(lines.has_value());
  const QStringList rows = ListRowsOfLines(*lines);
  NKFUZZ_CHECK(rows.size() == lines->size());
  const int count = int(rows.size());
  for (int band : {0, 31, 948, 5000}) {
    const int perPage = ListLinePerPage(band);
    NKFUZZ_CHECK(perPage >= 1 && perPage <= kListMaxLinesPerPage);
    const int pages = ListPageCount(count, perPage);
    NKFUZZ_CHECK(pages >= 1);
    NKFUZZ_CHECK(qint64(pages) * perPage >= count);
    NKFUZZ_CHECK(count == 0 || qint64(pages - 1) * perPage < count);
  }
  // Every page as the window slices it; each entry parsed once.
  const int perPage = ListLinePerPage(948);
  int seen = 0;
  for (int first = 0; first < count; first += perPage) {
    const std::vector<TListEntry> page = ParseListEntries(rows, first, perPage);
    NKFUZZ_CHECK(int(page.size()) == std::min(perPage, count - first));
    for (const TListEntry& e : page) {
      const QString number = ListNumberText(e);
      NKFUZZ_CHECK(!IsOpeningEntry(e) || number.isEmpty());
      NKFUZZ_CHECK(IsOpeningEntry(e) || !IsSystemEntry(e) || number == QLatin1String("--"));
      const Currency v = ListCategoryAmount(e);
      NKFUZZ_CHECK(v == e.Data.AValue || (e.Data.AValue.IsZero() && v.raw >= -10000 && v.raw <= 10000));
      const QChar mark = ListCheckMark(e);
      NKFUZZ_CHECK(mark.isNull() || e.Data.ActType.size() >= 2);
      NKFUZZ_CHECK(!BudgetTotalText(QStringLiteral(".37A000001"), e).isEmpty());
      ++seen;
    }
  }
  NKFUZZ_CHECK(seen == count);
  nkfuzz::ForgetMessages();
  return 0;
}
