// ParseDate with every format. A date it returns is a whole day in years 1..9999, and written
// back as "yyyy/mm/dd" (years from 100 on, where four digits cannot pass for two) it reads as
// the same day.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/DateTime.h"
#include "store/FuncsDate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kFormats[] = {"", "yyyy/mm/dd", "yyyy/mm", "yyyy", "eee/mm/dd", "eee/mm", "eee", "dd/mm"};
  const QString text = nkfuzz::Utf16Text(data, size);
  for (const char* fmt : kFormats) {
    const TDateTime d = ParseDate(text, QString::fromLatin1(fmt));
    if (d == 0) continue;
    NKFUZZ_CHECK(std::isfinite(double(d)) && d == std::floor(d));
    int y = 0, m = 0, day = 0;
    nk::DecodeDate(d, y, m, day);
    NKFUZZ_CHECK(y >= 1 && y <= 9999);
    if (y >= 100) NKFUZZ_CHECK(ParseDate(FormatDateText(QStringLiteral("yyyy/mm/dd"), d), QStringLiteral("yyyy/mm/dd")) == d);
  }
  return 0;
}
