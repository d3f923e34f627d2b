// A rate or price file for the rate import, as the import window reads it: every line's date and
// value, and the text a taken line shows in the window's grid. The first input byte picks the
// comma-separated form (bit 0); the rest is the file.
#include <cmath>

#include "FuzzSupport.h"
#include "invest/RateFiles.h"
#include "platform/DateTime.h"
#include "platform/Exception.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool csv = data[0] & 1;
  const QString path = nkfuzz::Scratch() + (csv ? "/rates.csv" : "/rates.txt");
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data + 1), size - 1)) nkfuzz::Fail("cannot write input");
  QStringList lines;
  try {
    lines = nk::ReadRateFileLines(path);
  } catch (const Exception&) {
    nkfuzz::Fail("a readable file raised");
  }
  int taken = 0;
  for (const QString& text : lines) {
    const nk::RateFileLine line = nk::ReadRateFileLine(text, csv);
    if (line.blank) {
      NKFUZZ_CHECK(line.date == 0);
      continue;
    }
    if (line.leftOut != nk::RateLineLeftOut::None) {
      NKFUZZ_CHECK(line.date == 0 && line.value == 0);
      continue;
    }
    if (line.date == 0 || !(line.value > 0)) continue;
    // A taken line has a date the rate window takes (1980 up to 2100) and a real number, both
    // shown in the grid as texts that read back as themselves.
    NKFUZZ_CHECK(line.date >= nk::EncodeDate(1980, 1, 1) && line.date < nk::EncodeDate(2100, 1, 1) &&
                 ParseDate(FormatDateText(line.date)) == line.date);
    NKFUZZ_CHECK(std::isfinite(line.value));
    NKFUZZ_CHECK(!FormatValue(0, 6, QStringLiteral("f"), line.value, QString()).isEmpty());
    ++taken;
  }
  nkfuzz::Say(QStringLiteral("ratefile: %1 lines, %2 taken").arg(lines.size()).arg(taken));
  nkfuzz::ForgetMessages();
  return 0;
}
