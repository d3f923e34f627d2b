// ParseInt and ParseFloat on any text, and on the decimal form of an int32 taken from the
// input, which must read back as that number (INT32_MIN included); the checked sum of two
// amounts taken from the input refuses exactly the sums that leave the range.
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/CurrencyChecked.h"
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
  if (size >= 16) {
    int64_t a, b;
    std::memcpy(&a, data, 8);
    std::memcpy(&b, data + 8, 8);
    const __int128 exact = static_cast<__int128>(a) + b;
    const bool fits = exact >= INT64_MIN && exact <= INT64_MAX;
    Currency sum = Currency::FromRaw(7);
    NKFUZZ_CHECK(nk::CheckedAdd(Currency::FromRaw(a), Currency::FromRaw(b), sum) == fits);
    NKFUZZ_CHECK(sum.raw == (fits ? static_cast<int64_t>(exact) : 7));
  }
  return 0;
}
