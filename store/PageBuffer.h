#pragma once
// A work buffer asked of the system in huge pages (2 MiB) where it gives them. The first touch
// of fresh memory costs a page fault per page, and on virtual machines one fault per 4 KiB page
// of a buffer of a few megabytes costs more than the work done in it; a huge page costs one.
// Buffers below kSmall bytes take ordinary pages (a huge page costs more than their faults).
// Contents undefined.
#include <cstddef>
#include <cstdint>

namespace nk {

class PageBuffer {
 public:
  static constexpr size_t kSmall = size_t(256) << 10;

  PageBuffer() = default;
  // Room for at least `bytes` bytes. Raises std::bad_alloc when the system has none.
  explicit PageBuffer(size_t bytes);
  PageBuffer(PageBuffer&& other) noexcept { Swap(other); }
  PageBuffer& operator=(PageBuffer&& other) noexcept;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  ~PageBuffer();

  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  void Swap(PageBuffer& other) noexcept;
  void* map_ = nullptr;
  size_t mapped_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace nk
