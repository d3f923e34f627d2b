// ParseInt and ParseFloat on any text, and on the decimal form of an int32 taken from the
// input, which must read back as that number (INT32_MIN included).
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "store/Funcs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = nkfuzz::Utf16Text(data, size);
  ParseInt(text);
  NKFUZZ_CHECK(!std::isnan(ParseFloat(text)));
  if (size >= 4) {
    int32_t v;
    std::memcpy(&v, data, 4);
    const QString decimal = QString::number(v);
    NKFUZZ_CHECK(ParseInt(decimal) == v);
    NKFUZZ_CHECK(ParseFloat(decimal) == static_cast<long double>(v));
  }
  return 0;
}
