// The portfolio report's reading of the request's [PFOLIO] rows: the input is "Temp/Report.BTF";
// its rows become the pie and the printed legend by the amount invested and by the valuation.
// Beyond surviving any bytes (amounts of any size, signs and spellings): one boundary per row
// and one more, sectors only for positive amounts, shares of at most 100 %, and a printed legend
// that ends with its summing-up line exactly when rows are left over.
#include <QStringList>


#include "FuzzSupport.h"
#include "UserFolders.h"
#include "reports/views/Report39.h"
#include "store/CommonIni.h"
#include "store/TypeDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitUserFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = nkfuzz::WriteRequestInput(data, size);
  QStringList rows;
  ReadIniList(path, QStringLiteral("PFOLIO"), rows, 0);
  const int count = static_cast<int>(rows.size());
  for (int order : {0, 1}) {
    const nk::repo::PieData pie = nk::repo::MakePieData(rows, order);
    NKFUZZ_CHECK(static_cast<int>(pie.PositionList.size()) == count + 1);
    NKFUZZ_CHECK(static_cast<int>(pie.PieGraph.size()) == count);
    double shares = 0;
    for (int i = 0; i < count; ++i) {
      NKFUZZ_CHECK(!pie.PieGraph[i] || pie.Wedges.Value[i].raw > 0);
      if (pie.Wedges.Value[i].raw > 0 && !pie.Wedges.TotalValue.IsZero())
        shares += pie.Wedges.Value[i].ToDouble() / pie.Wedges.TotalValue.ToDouble();
    }
    NKFUZZ_CHECK(shares <= 1.0 + 1e-9);
    const auto lines = nk::repo::PFolioLegendLines(rows, order, pie.Wedges.TotalValue, 654, 32, 14, 12);
    NKFUZZ_CHECK(static_cast<int>(lines.size()) == std::min(count, 21));
    NKFUZZ_CHECK(lines.empty() || lines.back().Overflow == (count > 21));
    for (const auto& line : lines) NKFUZZ_CHECK(line.Value.endsWith(u' ') == false);
  }
  nkfuzz::Say(QStringLiteral("%1 rows").arg(count));
  return 0;
}
