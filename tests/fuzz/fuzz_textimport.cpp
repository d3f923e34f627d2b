// A text or CSV file for the line import, as the import window reads it: the file's lines, the
// number of columns (at most the window's limit), the default roles, then every line split into
// that many cells and converted into an import row, in register or budget mode. The first input
// byte picks CSV (bit 0) and budget mode (bit 1); the rest is the file.
#include <algorithm>

#include "FuzzSupport.h"
#include "exchange/ActImportRows.h"
#include "platform/DateTime.h"
#include "platform/Exception.h"
#include "store/CommonIni.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool csv = data[0] & 1;
  const TActualMode mode = data[0] & 2 ? amBudget : amActual;
  const QString path = nkfuzz::Scratch() + (csv ? "/lines.csv" : "/lines.txt");
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data + 1), size - 1)) nkfuzz::Fail("cannot write input");
  QStringList lines;
  try {
    lines = nk::ReadImportLines(path);
  } catch (const Exception&) {
    nkfuzz::Fail("a readable file raised");
  }
  int count = 0;
  for (const QString& line : lines) {
    NKFUZZ_CHECK(!line.contains(QChar(u'\0')) && !nk::IsBlankImportLine(line));
    count = std::max(count, nk::CountImportCells(line, csv));
    // The count by which a last line without its line end is judged is the split's.
    if (csv) NKFUZZ_CHECK(nk::CommaItemCount(line, false) == nk::SplitCommaText(line, false).size());
    if (csv) NKFUZZ_CHECK(nk::CommaItemCount(line, false, 3) == std::min<qsizetype>(3, nk::SplitCommaText(line, false).size()));
  }
  count = std::min(count, nk::kImportMaxCols);
  const nk::ImportColumns cols = nk::ImportColumnsOf(nk::ImportRoleNames(mode).mid(0, count), mode);
  nkfuzz::Say(QStringLiteral("textimport: %1 lines, %2 columns").arg(lines.size()).arg(count));
  if (count == 0 || !nk::MissingRolesMessage(cols, mode).isEmpty()) return 0;
  nk::TImportLookup lookup(nullptr, nullptr);
  int n = 0;
  for (const QString& line : lines) {
    const QStringList cells = nk::SplitImportLine(line, csv, count);
    NKFUZZ_CHECK(cells.size() == count);
    for (const QString& cell : cells) NKFUZZ_CHECK(!cell.contains(QChar(u'\0')) && cell.size() <= line.size());
    QStringList row;
    const QString message = nk::ConvertImportRow(cells, ++n, cols, mode, lookup, row);
    if (!message.isEmpty()) {
      NKFUZZ_CHECK(row.isEmpty() && message.contains(QStringLiteral("(No.:%1)").arg(n)));
      continue;
    }
    const Currency income = nk::ImportAmount(row[mode == amBudget ? 3 : 5]);
    const Currency expense = nk::ImportAmount(row[mode == amBudget ? 4 : 6]);
    NKFUZZ_CHECK(income.IsZero() != expense.IsZero());
    if (mode == amBudget) {
      NKFUZZ_CHECK(row.size() == 6 && row[0].size() == 7 && ParseDate(row[0] + "/01") < nk::EncodeDate(2100, 1, 1));
      NKFUZZ_CHECK(row[5].size() <= 120);
    } else {
      const TDateTime date = ParseDate(row[0]);
      NKFUZZ_CHECK(row.size() == 9 && row[0].size() == 10);
      NKFUZZ_CHECK(date >= nk::EncodeDate(1980, 1, 1) && date < nk::EncodeDate(2100, 1, 1));
      NKFUZZ_CHECK(row[7].size() <= 120 && row[8].size() <= 40);
    }
  }
  nkfuzz::ForgetMessages();
  return 0;
}
