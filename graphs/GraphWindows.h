#pragma once
// The graph windows as the library opens them: a show procedure for each window (the window
// made for the graph the request names, registered as the open window of its class, shown
// modally with the shared print flow behind its print and preview buttons, freed), and each
// graph's drawing without its window (nkbench, tests) for the headless run; the library's entry
// and nkbench register them in the tables of the lower units (RegisterGraphWindows). The trend
// window serves the account and category trends, the composition trend window both composition
// trends, the bar window the budget and period comparison graphs, the pie window both pies.
#include "graphs/GraphRequest.h"
#include "graphs/GraphWork.h"

namespace nkgrf {

namespace Graph01 {
void ShowGraph(const GraphRequest& Request, const GraphWork& Work);
}  // namespace Graph01
namespace Graph02 {
void ShowGraph(const GraphRequest& Request, const GraphWork& Work);
}  // namespace Graph02
namespace Graph05 {
void ShowGraph(const GraphRequest& Request, const GraphWork& Work);
}  // namespace Graph05
namespace Graph06 {
void ShowGraph(const GraphRequest& Request, const GraphWork& Work);
}  // namespace Graph06
namespace Graph08 {
void ShowGraph(const GraphRequest& Request, const GraphWork& Work);
}  // namespace Graph08
namespace Graph09 {
void ShowGraph(const GraphRequest& Request, const GraphWork& Work);
}  // namespace Graph09

// Fills the graph table's show procedures and the headless table with every graph window's.
void RegisterGraphWindows();

}  // namespace nkgrf
