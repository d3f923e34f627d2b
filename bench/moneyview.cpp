// The money viewer on screen (offscreen platform, 1920 x 1080) over a data set made by
// nkbench_gen, e.g.
//
//   nkbench_gen set.bts --accounts 150 --categories 150      (100,000 lines over ten years)
//   QT_QPA_PLATFORM=offscreen bench_moneyview set.bts [RUNS]
//
// Measures, each RUNS times (default 15), fastest / median / slowest in milliseconds:
// a view change (display unit through the combo's routine, and a period step) up to the end of
// the first paint of the frame; a full repaint of the frame; a scroll step of the category bar
// with its repaint; the pop-up list of a cell with 20,000 lines (a journal made in the user
// folder). A small timed program.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "data/Journal.h"
#include "bench/BenchJournalSet.h"
#include "bench/nkbench/BenchSession.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"
#include "viewers/GridSlide.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewPop.h"

namespace {

void Report(const char* name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-28s %7.2f / %7.2f / %7.2f ms (fastest / median / slowest)\n", name, ms.front(), ms[ms.size() / 2],
              ms.back());
}

std::vector<double> Time(int runs, const std::function<void(int)>& step) {
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    step(r);
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_moneyview FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_moneyview", argv[1])) return 1;
  if (FontSize < 6) FontSize = 10;
  CalcGridMetrics();

  FrameType = ftViewer;
  ViewType = vtBase;
  TBaseViewFrame frame;
  nk::ViewerCalls& calls = nk::ViewerServices();
  calls.AccGraphMode = [&] { return frame.AccGraphMode; };
  calls.AccGraphIndex = [&] { return frame.AccGraphIndex; };
  calls.AccGraphSize = [&] { return frame.AccGraphSize; };
  calls.SetAccGraphCarryMax = [&](Currency v) { frame.AccGraphCarryMax = v; };
  calls.RefreshActiveViewer = [&] { frame.RefreshAfterFill(); };
  const TDateTime last = DataForm->GetActualLastDate();
  calls.LastDataDate = [last] { return last; };
  ViewDate = std::min(last, nk::Today());
  frame.resize(1920, 1080 - 120);
  frame.show();
  DispUnit = 1;
  frame.FrameInit();
  frame.repaint();
  std::printf("%d account rows, %d category rows, %d runs\n", AccountList->Count(), CategoryList->Count(), runs);

  for (int unit = 1; unit <= 6; ++unit) {
    char name[64];
    std::snprintf(name, sizeof name, "unit change to %d", unit);
    Report(name, Time(runs, [&](int r) {
             frame.DispUnitComboSelected(false, (r % 2 == 0 ? unit : (unit % 6) + 1) - 1);
             frame.repaint();
           }));
  }
  DispUnit = 1;
  frame.DispUnitChange();
  // The step is timed without the column slide, whose two pauses of 30 ms are the point of it.
  nk::GridSlides().On = false;
  Report("period step (day unit)", Time(runs, [&](int r) {
           if (r % 2 == 0) frame.PrevDateClick();
           else frame.NextDateClick();
           frame.repaint();
         }));
  Report("full repaint", Time(runs, [&](int) { frame.repaint(); }));
  Report("scroll step (categories)", Time(runs, [&](int r) {
           QScrollBar* bar = frame.CatBar;
           bar->setValue(r % 2 == 0 ? bar->value() + 1 : bar->value() - 1);
           frame.repaint();
         }));

  // The pop-up list of a cell with 20,000 lines (the bank account over ten years of a journal of
  // 25,000 lines): the drill-down read alone, then the list filled, measured, placed and shown.
  {
    nkbench::MakeCatalogue();
    auto journal = nkbench::MakeJournal(session.UserFolder() + QStringLiteral("/popup"), 25000, 5);
    const TObjRec cell{".21A000001", nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2025, 1, 1), "1A000001", duAllYear};
    const int popRuns = std::max(3, runs / 3);
    Report("drill-down read 20,000", Time(popRuns, [&](int) {
             TFileGrid grid;
             grid.SetFixedRows(0);
             grid.SetRowCount(1);
             journal->ActualRead(nullptr, rtPop, &grid, cell, 1);
           }));
    TViewPopForm pop(&frame);
    Report("pop-up of 20,000 lines", Time(popRuns, [&](int) {
             pop.ViewPopShow(&frame, amActual, cell, QRect(400, 300, 80, 20), FontSize);
             pop.repaint();
             pop.hide();
           }));
    std::printf("pop-up rows: %d\n", pop.Grid->RowCount());
    DataForm = nullptr;
  }
  return 0;
}
