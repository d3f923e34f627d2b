// The budget-viewer report's rows file: the input is "Temp/RepoData.BTF" (its first byte also
// picks the period count of the request), read against a request of a small category tree as
// the budget viewer writes it, then every cell of the report computed. Beyond surviving any
// bytes: a file is either refused with a message or read whole (the dates and both amount lines
// of every row present), and a refused file leaves no amounts behind.
#include <QFile>

#include "FuzzSupport.h"
#include "UserFolders.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "reports/views/Report31Cells.h"
#include "reports/views/Report31Columns.h"
#include "reports/views/Report31Data.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

constexpr int kRows = 4;

void WriteRequest(int colSize) {
  QFile::remove(nk::ReportRequestPath());
  CreateUnicodeFile(nk::ReportRequestPath());
  IniWriteString(nk::ReportRequestPath(), "REPORT", "ColSize", QString::number(colSize));
  TStringListEs rows;
  rows.Assign({"-05H900000\t予算データ", "-16H900000\t収入", ".26A000001\t給与", "+17H900000\t支出"});
  WriteIniList(nk::ReportRequestPath(), "BUDGET", rows, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitUserFolders();
  CreateUnicodeFile(nk::WorkSettingsFile());
  SystemStartDate = 45000;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int lastColSize = -1;
  const int colSize = size > 0 ? data[0] % 16 : 0;
  if (colSize != lastColSize) {
    WriteRequest(colSize);
    lastColSize = colSize;
  }
  const size_t skip = size > 0 ? 1 : 0;
  if (!nkfuzz::WriteFile(nk::RepoDataPath(), reinterpret_cast<const char*>(data) + skip, size - skip))
    nkfuzz::Fail("cannot write input");
  nk::repo::TBudReportData budget;
  QString error;
  const bool read = nk::repo::ReadBudReportData(nk::MemIniFile(nk::ReportRequestPath()), nk::WorkSettingsFile(), nk::RepoDataPath(),
                                                budget, error);
  nkfuzz::Say(read ? QStringLiteral("read") : error);
  NKFUZZ_CHECK(budget.Rows() == kRows);
  NKFUZZ_CHECK(budget.ColSize == colSize);
  if (!read) {
    NKFUZZ_CHECK(!error.isEmpty());
    NKFUZZ_CHECK(budget.CatValue.empty() || budget.DateL.size() == size_t(colSize) + 1);
    return 0;
  }
  NKFUZZ_CHECK(budget.DateL.size() == size_t(colSize) + 1);
  NKFUZZ_CHECK(budget.CatValue.size() == size_t(kRows) * size_t(colSize + 3));
  NKFUZZ_CHECK(budget.BudValue.size() == size_t(kRows) * size_t(colSize + 2));
  // Every cell of every mode, over all periods, the totals open.
  for (int mode = 0; mode <= 5; ++mode) {
    const nk::repo::TBudColumns cols = nk::repo::MakeBudColumns(mode, 0, 0, colSize - 1);
    for (int row = 0; row < kRows; ++row)
      for (int a = 1; a < cols.Count(); ++a) {
        const nk::repo::TBudCell cell = nk::repo::BudCellValue(budget, cols, row, a, SystemStartDate, 45500);
        (void)nk::repo::BudFitText(cell.Text, cols.Kind(a), 14, 6);
      }
  }
  return 0;
}
