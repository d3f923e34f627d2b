#pragma once
// Counts the user's presses as they reach the program: a mouse button pressed, a key pressed (a
// mnemonic among them). One press counts once however many widgets it passes through on its way
// (its window, then the widget under it or with the keys, then that widget's parents), and it is
// counted before any widget acts on it: a window takes the focus on a press before the press
// reaches it, so a handler run from that focus change sees the count of the press that caused it.
// A request to close a window (its close box, or close() in the program) counts as a press too. Wheel
// turns, moves and a held key's repeats are no presses: a burst of them counts nothing.
#include <QtGlobal>

namespace nk {

// Starts counting (once per program; later calls do nothing).
void WatchUserPresses();
// The presses counted since counting started.
quint64 UserPresses();

}  // namespace nk
