// The viewer reports' rows file ("Temp/RepoData.BTF" as the money viewer writes it: period
// boundaries, opening balances, then one line of amounts per list row), decoded by its mark and
// read against list sizes and a period count taken from the input's first three bytes. Beyond
// surviving any bytes: a file is either read whole, every array sized exactly to the counts, or
// refused with a message and the output left as it was; an item outside the arrays reads 0.
#include "FuzzSupport.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/views/Report30Data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int accounts = data[0] % 8;
  const int categories = data[1] % 8;
  const int colSize = data[2] % 40;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));
  const QList<QStringList> lines = nk::repo::SplitRowsFields(nk::repo::SplitRowsLines(nk::repo::DecodeRowsText(bytes)));
  nk::repo::TViewAmounts out;
  out.ColSize = -7;
  QString error;
  if (nk::repo::ReadViewAmounts(lines, accounts, categories, colSize, out, error)) {
    NKFUZZ_CHECK(out.ColSize == colSize);
    NKFUZZ_CHECK(out.DateL.size() == size_t(colSize) + 1);
    NKFUZZ_CHECK(out.AccCarry.size() == size_t(accounts));
    NKFUZZ_CHECK(out.AccValue.size() == size_t(accounts) * size_t(colSize + 4));
    NKFUZZ_CHECK(out.CatValue.size() == size_t(categories) * size_t(colSize + 3));
    NKFUZZ_CHECK(out.BudValue.size() == size_t(categories));
    NKFUZZ_CHECK(out.Acc(accounts, 0).IsZero() && out.Cat(categories, 0).IsZero() && out.Bud(categories).IsZero());
    NKFUZZ_CHECK(out.Acc(0, colSize + 4).IsZero() && out.Cat(0, -1).IsZero() && out.Date(colSize + 1) == 0);
  } else {
    NKFUZZ_CHECK(!error.isEmpty());
    NKFUZZ_CHECK(out.ColSize == -7 && out.DateL.empty());
  }
  return 0;
}
