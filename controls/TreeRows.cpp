#include "controls/TreeRows.h"

#include <algorithm>

#include "store/Funcs.h"

namespace nk {

int TreeSubtreeEnd(const QStringList& list, int index) {
  if (index < 0 || index >= list.size()) return static_cast<int>(list.size());
  return FindLevelEnd(list, TreeLevel(list.at(index)), index + 1);
}

std::vector<int> VisibleTreeRows(const QStringList& list) {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(list.size()));
  int i = 0;
  while (i < list.size()) {
    rows.push_back(i);
    i = TreeState(list.at(i)) == u'+' ? TreeSubtreeEnd(list, i) : i + 1;
  }
  return rows;
}

void OpenEnclosingGroups(QStringList& list, int index) {
  if (index < 0 || index >= list.size()) return;
  QChar lowest = TreeLevel(list.at(index));
  for (int i = index - 1; i >= 0; --i) {
    const QChar level = TreeLevel(list.at(i));
    if (level >= lowest) continue;
    lowest = level;
    if (TreeState(list.at(i)) == u'+') list[i][0] = u'-';
  }
}

void ToggleTreeGroup(QStringList& list, int index) {
  if (index < 0 || index >= list.size()) return;
  QString& line = list[index];
  if (line.isEmpty()) return;
  if (line[0] == u'+') line[0] = u'-';
  else if (line[0] == u'-') line[0] = u'+';
}

int GroupShownLines(const QStringList& list, int index) {
  const int end = TreeSubtreeEnd(list, index);
  int shown = 0;
  int i = index + 1;
  while (i < end) {
    ++shown;
    i = TreeState(list.at(i)) == u'+' ? std::min(end, TreeSubtreeEnd(list, i)) : i + 1;
  }
  return shown;
}

}  // namespace nk
