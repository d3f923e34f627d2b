// Opening today's status (TInfoViewFrame::FrameReshow: balances at two dates, income, expense,
// cash flow and budgets of two periods, rankings and pie chart) over a data set made by
// nkbench_gen, e.g.
//
//   nkbench_gen set.bts --accounts 150 --categories 150      (100,000 lines over ten years)
//   bench_status set.bts [RUNS]
//
// Cases: the last line's date, a year after it, and the last line's date with a yearly period.
// Prints the fastest, median and slowest of RUNS reshows (default 15) in milliseconds.
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "controls/TStringListEs.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/InfoView.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_status FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_status", argv[1])) return 1;
  TActualTable& a = *DataForm->ActualTable;
  a.Open(1);
  TDateTime last = SystemStartDate;
  if (a.Last()) last = ParseDate(a.JKey().left(10));
  a.Close();
  std::printf("lines to %s, %d account rows, %d category rows, %d runs\n", qPrintable(FormatDateText(last)),
              AccountList->Count(), CategoryList->Count(), runs);

  TInfoViewFrame frame;
  frame.resize(900, 700);
  const struct {
    const char* name;
    TDateTime date;
    int catMode;
  } cases[] = {{"last date", last, 0}, {"year ahead", last + 365, 0}, {"yearly", last, 3}};
  for (const auto& c : cases) {
    frame.InfoCurDate = c.date;
    frame.CatMode = c.catMode;
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      frame.FrameReshow();
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-10s %7.2f / %7.2f / %7.2f ms (fastest / median / slowest)\n", c.name, ms.front(), ms[ms.size() / 2],
                ms.back());
  }
  return 0;
}
