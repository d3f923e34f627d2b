#pragma once
// Tree lines as the pick lists and the check-list frame show them: character 1 of a line is its
// group state ('+' closed group, '-' open group, anything else a line without children),
// character 2 its level ('0', '1' top, '2' .. '9', then 'A' ...); the lines of a group follow it
// with greater level characters. These walks are pure so that the windows and tests share them.
#include <QChar>
#include <QStringList>

#include <vector>

namespace nk {

inline QChar TreeState(const QString& line) { return line.isEmpty() ? QChar() : line[0]; }
inline QChar TreeLevel(const QString& line) { return line.size() < 2 ? QChar() : line[1]; }
inline bool IsTreeGroup(const QString& line) {
  const QChar s = TreeState(line);
  return s == u'+' || s == u'-';
}

// Index after the subtree of line `index` (the first later line not deeper than it).
int TreeSubtreeEnd(const QStringList& list, int index);

// Indexes of the lines shown, in order: every line not hidden inside a closed group.
std::vector<int> VisibleTreeRows(const QStringList& list);

// Opens ('+' -> '-') every group that encloses line `index`, so that the line is shown.
void OpenEnclosingGroups(QStringList& list, int index);

// Flips the group state of line `index` ('+' <-> '-'); other lines stay.
void ToggleTreeGroup(QStringList& list, int index);

// Lines of group `index` shown below it while it is open (closed subgroups hide their members);
// the row-slide effect moves the rows below once per such line, at most kMaxGroupSlides times.
int GroupShownLines(const QStringList& list, int index);
constexpr int kMaxGroupSlides = 5;

}  // namespace nk
