#pragma once
// Jobs that run side by side, each on a thread of its own, while the poster goes on with its own
// work: the open rebuilds the indexes of each unpacked table while the tables after it are still
// being inflated, and the indexes of two tables at once.
#include <functional>
#include <thread>
#include <vector>

namespace nk {

class JobGroup {
 public:
  JobGroup() = default;
  JobGroup(const JobGroup&) = delete;
  JobGroup& operator=(const JobGroup&) = delete;
  // Waits for every posted job.
  ~JobGroup() { Wait(); }

  // Starts a job on a new thread; where no thread can be started, runs it at once on the caller's.
  // A job must not throw.
  void Post(std::function<void()> job);
  // Returns when every job posted so far has ended.
  void Wait();

 private:
  std::vector<std::thread> threads_;
};

}  // namespace nk
