#pragma once
// The working state of one graph call: the key lines as the request gives them and as the data
// step then rewrites them, and the series table the data step fills beside them (row i for line
// i). PrepareGraphRequest (graphs/GrfExec.h) makes the key lines; the data module
// (graphs/GrfData.h) owns the value while it builds, and the graph window, its printed pages,
// its preview, the headless run and nkbench read it by reference. Nothing of it is global.
#include <QString>
#include <QStringList>

#include <vector>

#include "graphs/SeriesTable.h"
#include "platform/Currency.h"

namespace nkgrf {

struct GraphWork {
  // Key lines "code TAB caption TAB members", then what the data step adds (graphs/GrfData.h).
  QStringList KeyList;
  // The amounts, names, levels and groups of the key lines, row i for line i.
  TSeriesTable Series;

  // The amount of a key line in the first column: a pie line's total, a header's group total,
  // the "W" line's rest.
  Currency LineValue(int Index) const { return Series.Amount(Index); }
  // The same figure exact: a header's group total and the "W" line's rest may pass what an
  // amount holds, where LineValue stops at the range's end.
  nk::WideSum LineSum(int Index) const { return Series.Sum(Index); }

  // A key list made line by line (the hand-made lists of tests and benchmarks): ClearKeyLines
  // empties the lines and gives the table Columns columns; AddKeyLine appends a line ("key TAB
  // name TAB members") with its amounts, its row described as graph Graph shows it.
  void ClearKeyLines(int Columns);
  void AddKeyLine(const GraphKind& Graph, const QString& Line, const std::vector<Currency>& Amounts);
};

}  // namespace nkgrf
