#pragma once
// Where a window whose place and size were stored (a settings file, a report request) opens:
// the one rule every such window follows, so that a value written on another set of screens, a
// damaged value or one no screen can hold never leaves a window unreachable, too small to use or
// too large to make.
#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace nk {

// One screen: its whole area and the part windows may take (without task bars and panels).
struct ScreenArea {
  QRect Screen;
  QRect Work;
};

// The screens of the running program, the primary one first; empty without any.
std::vector<ScreenArea> CurrentScreenAreas();

// A window smaller than this shows none of its controls.
constexpr QSize kUsableWindowMinimum(200, 120);

// `stored` brought onto `screens`. A width or height not above zero, or above what the largest
// screen holds, is no value: `fallback` is placed instead. The size shrinks to the work area it
// lands on and grows to `minimum`; the rectangle moves, the least it must, onto the work area it
// overlaps most (the nearest one when it overlaps none), so that the whole window with its
// `frame` (title bar, borders) lies on that area. Without screens `stored` is kept when it has a
// size, else `fallback`.
QRect PlaceOnScreens(const QRect& stored, const QRect& fallback, const std::vector<ScreenArea>& screens,
                     QSize minimum = kUsableWindowMinimum, const QMargins& frame = QMargins());

// The same, on the running program's screens. Without a `frame`, the frame the window manager
// gives the program's windows counts, as a window already shown has it (none before the first).
QRect PlaceOnCurrentScreens(const QRect& stored, const QRect& fallback, QSize minimum = kUsableWindowMinimum,
                            const QMargins& frame = QMargins());

// The frame (title bar, borders) of a decorated window of the program that is shown; none while
// no such window is shown or the platform draws none.
QMargins ShownWindowFrame();

// Brings `window` with its frame onto the work area it lies on once the window manager has given
// it its frame as it first shows (the frame of the program's first window is known only then);
// once only, and not for a window shown maximised, minimised or full-screen: a later move or
// restore is the user's.
void KeepFrameOnScreen(QWidget* window);

// Puts `window` back at `stored`, a normal place a window of the program had earlier in the
// session, by the same rule: the screens may have changed since. Its size is the user's: kept
// however small, and shrunk onto the screens (at its place, not a default size) when larger than
// they hold. A shown window counts its own frame; one not shown yet the frame of the program's
// shown windows, and it is kept with its frame on the screen as it first shows.
void RestorePlace(QWidget* window, const QRect& stored);

}  // namespace nk
