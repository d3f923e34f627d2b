#include "store/JobGroup.h"

#include <system_error>
#include <utility>

namespace nk {

void JobGroup::Post(std::function<void()> job) {
  try {
    threads_.emplace_back(job);
  } catch (const std::system_error&) {
    job();  // no thread to be had
  }
}

void JobGroup::Wait() {
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

}  // namespace nk
