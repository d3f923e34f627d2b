// The budget viewer over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts --accounts 150 --categories 150      (100,000 lines over ten years)
//   bench_budview set.bts [RUNS]
//
// Per display unit (months, quarters, half-years, years): opening the viewer as the money
// viewer's budget command does (FrameInit with its matrix fill), a change of the budget-and-
// actual mode (mode 5 to 1 and back, each timed), and a full repaint of both grids and the
// period titles. Prints the fastest, median and slowest of RUNS (default 15) in milliseconds.
// A small timed program.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "controls/CompoEsControls.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/TypeDef.h"
#include "viewers/BudView.h"

namespace {

void Report(const char* unit, const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-8s %-12s %7.2f / %7.2f / %7.2f ms (fastest / median / slowest)\n", unit, what, ms.front(),
              ms[ms.size() / 2], ms.back());
}

std::vector<double> Time(int runs, const std::function<void()>& step) {
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    step();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_budview FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_budview", argv[1])) return 1;
  std::printf("%d category rows, %d runs\n", CategoryList->Count(), runs);

  TBudViewFrame frame;
  frame.resize(1280, 760);
  frame.show();
  FrameType = ftViewer;
  ViewType = vtBud;
  BudActMode = 5;
  const struct {
    TDispUnit unit;
    const char* name;
  } units[] = {{duYearly, "month"}, {duQuarter, "quarter"}, {duHalfYear, "half"}, {duAllYear, "year"}};
  for (const auto& u : units) {
    Report(u.name, "open", Time(runs, [&] {
             frame.SetDispUnit(u.unit);
             frame.FrameInit();
           }));
    int mode = 5;
    Report(u.name, "mode change", Time(runs, [&] {
             mode = mode == 5 ? 1 : 5;
             frame.BudActModePopMenuClick(mode);
           }));
    // A full paint of both grids and the titles into a pixmap (an offscreen window that was
    // never exposed would skip a repaint).
    Report(u.name, "repaint", Time(runs, [&] {
             (void)frame.BudGrid->viewport()->grab();
             (void)frame.BudGridS->viewport()->grab();
             (void)frame.DatePaintBox->grab();
           }));
  }
  return 0;
}
