#pragma once
// One call of the graph library, from the caller's window id to the closed graph window, and the
// table that leads from the request's name to its graph window.
//
// The call catches everything: nothing the library raises reaches the host. A failure is shown
// as a message, every table is closed and the data module freed; the result is always 0 (the
// graph library writes no setting back into the data set).
#include <QString>

#include <cstdint>

#include "data/ReportKind.h"
#include "graphs/GraphRequest.h"
#include "graphs/GraphWork.h"

namespace nkgrf {

// A graph window's show procedure: makes the window on the request and the call's work, shows it
// modally and frees it.
using ShowGraphProc = void (*)(const GraphRequest& request, const GraphWork& work);

struct GraphEntry {
  nk::ReportKind kind;  // the graph
  ShowGraphProc show;   // null while the window is not built
};

// The ten graphs in menu order; the graph windows set their show procedures (RegisterGraphWindows).
GraphEntry* FindGraph(nk::ReportKind kind);
void SetShowGraph(nk::ReportKind kind, ShowGraphProc show);
// The entry of the graph the request names; null for another title.
GraphEntry* GraphOf(const GraphRequest& request);

// The message for a graph whose window is not built yet.
QString GraphNotReadyText(const QString& name);

// The settings, lists and request read into request, the key lines of work made for the data
// module; false (a message shown) when the request cannot be read or its period is refused.
bool PrepareGraphRequest(GraphRequest& request, GraphWork& work);

// GraphExec's work: the request of UserPath + "Temp/Report.BTF" read, the data built, the graph
// window shown. Always 0.
int RunGraphExec(intptr_t handle);

}  // namespace nkgrf
