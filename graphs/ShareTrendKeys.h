#pragma once
// The key limit of the composition trend graphs.
#include <QStringList>

#include "graphs/GraphRequest.h"

namespace nkgrf {

// The composition trend graphs draw at most this many keys of a group: the limit the key lists
// of their option page set. Keys of a group beyond it are left out of the key lines.
constexpr int kShareTrendKeysPerGroup = 10;
void KeepShareTrendKeyLimit(const GraphKind& Graph, QStringList& Keys);

}  // namespace nkgrf
