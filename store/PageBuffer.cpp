#include "store/PageBuffer.h"

#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace nk {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;

size_t RoundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }
}  // namespace

PageBuffer::PageBuffer(size_t bytes) {
  const bool huge = bytes >= kSmall;
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  size_ = RoundUp(bytes == 0 ? 1 : bytes, huge ? kHugePage : page);
  // A huge page must start on its own boundary: the mapping has one spare to align within.
  mapped_ = huge ? size_ + kHugePage : size_;
  void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  map_ = p;
  const auto at = reinterpret_cast<uintptr_t>(p);
  data_ = reinterpret_cast<uint8_t*>(huge ? RoundUp(at, kHugePage) : at);
  if (huge) ::madvise(data_, size_, MADV_HUGEPAGE);  // a hint: without it the memory still works
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
  PageBuffer old(std::move(*this));
  Swap(other);
  return *this;
}

PageBuffer::~PageBuffer() {
  if (map_) ::munmap(map_, mapped_);
}

void PageBuffer::Swap(PageBuffer& other) noexcept {
  std::swap(map_, other.map_);
  std::swap(mapped_, other.mapped_);
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
}

}  // namespace nk
