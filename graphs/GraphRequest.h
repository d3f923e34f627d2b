#pragma once
// The request of one graph call as the library works on it: made once from the request file
// (PrepareGraphRequest of graphs/GrfExec.h, through the readers of graphs/GrfRequest.h), then
// handed to the data module, to the graph window (which keeps a copy its plot and print layout
// read) and to its preview. The graph's name stays the program-wide ReportName
// (data/ReportRequest.h), the key lines the call's KeyList (graphs/GrfGlobals.h), which the data
// module rewrites.
#include <QRect>
#include <QString>
#include <QStringList>

namespace nkgrf {

// Where a graph window and its preview open when the request gives no bounds.
inline constexpr QRect kDefaultGraphBounds(0, 0, 640, 480);

struct GraphRequest {
  // Period "yyyy/mm/dd" (REPORTDATE1, REPORTDATE2); the month-by-month year-over-year graph
  // widens it to the fiscal year before Year's and Year's own.
  QString Date1;
  QString Date2;
  QString SDate1;                      // second period (period comparison)
  QString SDate2;
  int Order1 = 0;                      // ORDER1, ORDER3: the graph's options as the host's menu set them
  int Order3 = 0;
  QRect Bounds = kDefaultGraphBounds;  // left, top, width, height of the graph window
  QString SelectGroup;                 // the memo-group summary shown by the windows
  QStringList GroupList;               // memo-group codes of GROUPLIST; empty: every group
  int Year = 0;                        // year of REPORTDATE1 (month-by-month year-over-year graph only)
  bool EndRateMode = false;            // value every foreign amount at the rates of Date2
};

}  // namespace nkgrf
