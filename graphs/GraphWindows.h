#pragma once
// The ten graph windows as the library opens them: a show procedure for each (the window made,
// registered as the open window of its kind, shown modally with the shared print flow behind
// its print and preview buttons, freed), and each graph's drawing without its window (nkbench,
// tests) registered for the headless run as the program starts.
namespace nkgrf {

namespace Graph01 {
void ShowGraph();
}  // namespace Graph01
namespace Graph02 {
void ShowGraph();
}  // namespace Graph02
namespace Graph03 {
void ShowGraph();
}  // namespace Graph03
namespace Graph04 {
void ShowGraph();
}  // namespace Graph04
namespace Graph05 {
void ShowGraph();
}  // namespace Graph05
namespace Graph06 {
void ShowGraph();
}  // namespace Graph06
namespace Graph07 {
void ShowGraph();
}  // namespace Graph07
namespace Graph08 {
void ShowGraph();
}  // namespace Graph08
namespace Graph09 {
void ShowGraph();
}  // namespace Graph09
namespace Graph10 {
void ShowGraph();
}  // namespace Graph10

}  // namespace nkgrf
