#pragma once
// Shared part of the statement parsers' targets: the set-up (user and resource folders, the
// input file) and the checks of DLFile.TXT after a parser ran, read back as the statement import
// reads it.
#include <QDir>
#include <QStringList>

#include "FuzzSupport.h"
#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "platform/DateTime.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nkfuzz {

inline void InitStatements() {
  Init();
  UserPath = Scratch() + "/user/";
  ResourcePath = QStringLiteral(NK_SOURCE_DIR "/resources/Resource/");
  QDir().mkpath(UserPath + "Temp");
}

// Writes the input as the file Name of the scratch folder; its path.
inline QString StatementInput(const char* name, const uint8_t* data, size_t size) {
  const QString path = Scratch() + "/" + QLatin1String(name);
  if (!WriteFile(path, reinterpret_cast<const char*>(data), size)) Fail("cannot write input");
  return path;
}

inline bool InYears(TDateTime date) { return date >= nk::EncodeDate(1980, 1, 1) && date < nk::EncodeDate(2100, 1, 1); }

// Result is the parser's count; a line has MinFields to MaxFields fields. Each line is then
// taken as the import takes it (Handheld: dates as typed, memo; PayDates: card pay dates).
inline void CheckDLFile(int result, int minFields, int maxFields, bool handheld, bool payDates) {
  const QStringList lines = nk::ReadDLFileLines();
  NKFUZZ_CHECK(result >= -1);
  NKFUZZ_CHECK(lines.size() == std::max(result, 0));
  for (const QString& line : lines) {
    const QStringList f = line.split(u'\t');
    NKFUZZ_CHECK(f.size() >= minFields && f.size() <= maxFields);
    // Amounts are plain decimal texts that read back as themselves; one beyond the range of an
    // amount (a card block's sum, say) or one not read whole ("1e5") is written as it is and the
    // import refuses its line.
    const nk::DLLine in = nk::ReadDLLine(line, handheld, payDates);
    for (int i : {3, 4}) {
      if (nk::ImportAmountFits(f[i]) && nk::ImportAmountReadWhole(f[i]))
        NKFUZZ_CHECK(nk::DLAmountText(nk::ImportAmount(f[i])) == f[i]);
      else NKFUZZ_CHECK(in.fault != nk::DLLineFault::None);
    }
    if (in.fault != nk::DLLineFault::None) continue;
    NKFUZZ_CHECK(InYears(ParseDate(in.date)) && FormatDateText(ParseDate(in.date)) == in.date);
    NKFUZZ_CHECK(in.deposit.IsZero() != in.withdrawal.IsZero());
    NKFUZZ_CHECK(in.payDate.isEmpty() || (InYears(ParseDate(in.payDate)) && in.payDate.size() == 10));
  }
  ForgetMessages();
}

}  // namespace nkfuzz
