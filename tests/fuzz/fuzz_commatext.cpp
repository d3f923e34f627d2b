// Splitting comma text (both blank rules) and joining it again. The oracle: the items a split
// gives, joined and split once more, are the same items.
#include "FuzzSupport.h"
#include "store/CommonIni.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = nkfuzz::Utf16Text(data, size);
  for (bool blankSeparates : {true, false}) {
    const QStringList items = nk::SplitCommaText(text, blankSeparates);
    NKFUZZ_CHECK(items.size() <= text.size() + 1);
    // A quote that closes inside its item names an item the split did make, with one after it.
    const int moved = nk::CommaQuoteMovesFrom(text, blankSeparates);
    NKFUZZ_CHECK(moved < 0 || moved + 1 < items.size());
    NKFUZZ_CHECK((moved < 0) == nk::CommaQuotesEndItems(text, blankSeparates));
    const QString joined = nk::JoinCommaText(items);
    // What the writer quotes, the quote check never refuses.
    NKFUZZ_CHECK(nk::CommaQuotesEndItems(joined, true) && nk::CommaQuotesEndItems(joined, false));
    NKFUZZ_CHECK(nk::SplitCommaText(joined, true) == items);
    NKFUZZ_CHECK(nk::SplitCommaText(joined, false) == items);
  }
  CommaToTabText(text);
  TabToCommaText(text);
  return 0;
}
