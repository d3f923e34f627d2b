#include "store/PageBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

TEST(PageBuffer, HoldsWhatIsWrittenOverItsWholeSize) {
  const size_t sizes[] = {0, 1, 4095, 4097, nk::PageBuffer::kSmall - 1, nk::PageBuffer::kSmall, (size_t(3) << 20) + 1};
  for (size_t bytes : sizes) {
    SCOPED_TRACE(bytes);
    nk::PageBuffer b(bytes);
    ASSERT_NE(b.Data(), nullptr);
    ASSERT_GE(b.Size(), bytes);
    if (bytes >= nk::PageBuffer::kSmall) EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Data()) % (size_t(2) << 20), 0u);
    for (size_t i = 0; i < b.Size(); ++i) b.Data()[i] = uint8_t(i * 7 + 3);
    size_t wrong = 0;
    for (size_t i = 0; i < b.Size(); ++i) wrong += b.Data()[i] != uint8_t(i * 7 + 3);
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(PageBuffer, AMoveHandsTheMemoryOverAndLeavesTheSourceEmpty) {
  nk::PageBuffer a(nk::PageBuffer::kSmall);
  std::memset(a.Data(), 0x5A, a.Size());
  uint8_t* const data = a.Data();
  nk::PageBuffer b(std::move(a));
  EXPECT_EQ(b.Data(), data);
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.Size(), 0u);
  nk::PageBuffer c(100);
  c = std::move(b);
  EXPECT_EQ(c.Data(), data);
  EXPECT_EQ(c.Data()[c.Size() - 1], 0x5A);
  c = nk::PageBuffer();
  EXPECT_EQ(c.Data(), nullptr);
}

}  // namespace
