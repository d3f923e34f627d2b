// The graph windows registered in the library's tables before any test runs, as the library's
// entry and nkbench register them.
#include <gtest/gtest.h>

#include "graphs/GraphWindows.h"

namespace {

class GraphWindowsRegistered : public ::testing::Environment {
 public:
  void SetUp() override { nkgrf::RegisterGraphWindows(); }
};

const ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new GraphWindowsRegistered);

}  // namespace
