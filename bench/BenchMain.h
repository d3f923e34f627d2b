#pragma once
// The start of a benchmark program: a scratch user folder, the offscreen platform, no modal
// message boxes (a message box must never stop a measurement), the application object, then the
// benchmark cases given on the command line.
#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

#include "controls/ProgBar.h"
#include "store/TypeDef.h"

namespace nkbench {

struct BenchRun {
  bool windowlessProgress = true;            // progress windows count without showing
  std::function<void()> setUp = nullptr;     // after the application and UserPath are made
  std::function<void()> tearDown = nullptr;  // after the cases, before the application goes
};

// Runs the cases with folder set to the scratch folder (UserPath is that folder + "/").
inline int RunBenchmarks(int argc, char** argv, QString& folder, const BenchRun& run = {}) {
  QTemporaryDir scratch;
  folder = scratch.path();
  setenv("NK_USER_PATH", scratch.path().toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("NK_NO_MODAL", "1", 1);
  QApplication app(argc, argv);
  UserPath = folder + "/";
  if (run.windowlessProgress) nk::SetProgBarWindowless(true);
  if (run.setUp) run.setUp();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (run.tearDown) run.tearDown();
  return 0;
}

}  // namespace nkbench
