#pragma once
// The viewers' slide animations. Opening or closing a tree branch slides the rows below it by
// one row for each line that appears or goes (ScrollGridRows), and the period buttons slide the
// period columns sideways before the next column shows (ScrollGridCols). The money viewer and
// the budget viewer both use these routines.
//
// The grids are owner-drawn from the matrices of a moment, and Qt paints only inside paint
// events: a slide therefore moves a picture of each grid's client area (a TSlideCover laid over
// it, store/FuncsScreen.h) and pauses between its steps with the window thread's events running,
// user input excepted (it waits until the slide has ended). When the cover goes, the grid's next
// paint shows its real contents.
#include <functional>

class TDrawGrid;

namespace nk {

// Switches for the slides. On false skips them: the rows and columns change at once (tests and
// benchmarks that time other things). OnStep, when set, runs after each step is on screen, before
// the pause (a test looks at a frame of the slide).
struct GridSlideSettings {
  bool On = true;
  std::function<void()> OnStep;
};
GridSlideSettings& GridSlides();

// Pauses between the steps (milliseconds).
inline constexpr int kRowSlidePause = 10;
inline constexpr int kColSlidePause = 30;

// Keeps the slides of the grids Grid and Grid2 (either may be null) on one picture from its
// making to its end: several ScrollGridRows in a row add up, as the lines of a branch slide one
// after the other. The grids' OnDrawCell is detached meanwhile (the lists behind the grids change
// before their rows are rebuilt); both come back when the hold ends.
class TGridSlideHold {
 public:
  TGridSlideHold(TDrawGrid* Grid, TDrawGrid* Grid2);
  ~TGridSlideHold();
  TGridSlideHold(const TGridSlideHold&) = delete;
  TGridSlideHold& operator=(const TGridSlideHold&) = delete;

 private:
  struct Held;
  Held* held_;
};

}  // namespace nk

// Slides what Grid and GridS show below row ARow by one row (RowHeight div Steps pixels a step,
// kRowSlidePause apart): Down when a branch opens, the strip it leaves filled light grey
// (240,240,240); up when it closes, the strip at the bottom in the panel colour (221,215,197).
// Nothing happens when row ARow is not shown in Grid.
void ScrollGridRows(TDrawGrid* Grid, TDrawGrid* GridS, int ARow, bool Down, int Steps);

// Slides the columns of Grid and Grid2 (may be null) from the left edge of Grid's left column to
// the right edge by Distance pixels, Distance div Steps a step, PauseMs apart; ToLeft
// moves them left. The strip left behind keeps its pixels until the grid shows its new columns.
// Nothing happens when the left column is not shown or its left edge plus Distance reaches the
// grid's width.
void ScrollGridCols(TDrawGrid* Grid, TDrawGrid* Grid2, int Steps, bool ToLeft, int Distance,
                    int PauseMs = nk::kColSlidePause);
