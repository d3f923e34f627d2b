// The fill of the viewer matrices (TDataForm::BaseViewDisp) for each of the six display units,
// with the balance graph on, over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts --accounts 150 --categories 150      (100,000 lines over ten years)
//   bench_viewdisp set.bts [RUNS]
//
// The data set is opened as nkbench opens it. Each unit is shown at the last fiscal month,
// week or year of the journal (the long units always show all data); the graph shows the
// balance of every asset account. Prints, per unit, the column count and the fastest, median
// and slowest of RUNS fills (default 15) in milliseconds; first the same for the reading of the
// last data date. A small timed program.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "controls/TStringListEs.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerPeriods.h"

namespace {

TDateTime LastLineDate() {
  TActualTable& a = *DataForm->ActualTable;
  a.Open(1);
  TDateTime last = SystemStartDate;
  if (a.Last()) last = ParseDate(a.JKey().left(10));
  a.Close();
  return last;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_viewdisp FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_viewdisp", argv[1])) return 1;

  int graphSize = 0;
  AccGraphList = QStringList{QStringLiteral("資産\t1H900000")};
  nk::ViewerCalls& calls = nk::ViewerServices();
  calls.AccGraphMode = [] { return true; };
  calls.AccGraphIndex = [] { return 0; };
  calls.AccGraphSize = [&] { return graphSize; };

  // The last data date, which the long units' column count and the viewers' date buttons read.
  {
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      (void)DataForm->GetActualLastDate();
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("last data date: %.3f / %.3f / %.3f ms (fastest / median / slowest)\n", ms.front(), ms[ms.size() / 2],
                ms.back());
  }
  const TDateTime view = LastLineDate();
  std::printf("lines to %s, %d account rows, %d category rows, %d runs\n", qPrintable(FormatDateText(view)),
              AccountList->Count(), CategoryList->Count(), runs);
  const struct {
    TDispUnit unit;
    const char* name;
  } units[] = {{duMonthly, "day"},      {duWeekly, "week"},     {duYearly, "month"},
               {duQuarter, "quarter"}, {duHalfYear, "half"}, {duAllYear, "year"}};
  for (const auto& u : units) {
    const int cs = std::max(1, GetColSize(u.unit, view));
    FillColDates(u.unit, view, cs, ColDates);
    graphSize = GraphPointCount(u.unit, cs, ColDates);
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      DataForm->BaseViewDisp(*AccountList, *CategoryList, u.unit, cs, ColDates);
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-8s %4d columns %5d graph points: %7.2f / %7.2f / %7.2f ms (fastest / median / slowest)\n", u.name,
                cs, graphSize, ms.front(), ms[ms.size() / 2], ms.back());
  }
  return 0;
}
