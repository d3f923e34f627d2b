#include "viewers/GridSlide.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <vector>

#include "platform/DrawGrid.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr TColor kOpenStrip = RGBColor(240, 240, 240);
constexpr TColor kCloseStrip = RGBColor(221, 215, 197);

bool g_sliding = false;  // a slide is running: one started from its pauses does not slide

// Waits Ms milliseconds with the thread's events running, user input excepted.
void Pause(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

TSlideCover* HeldCover(TDrawGrid* Grid) {
  if (Grid == nullptr) return nullptr;
  for (QObject* child : Grid->viewport()->children())
    if (auto* cover = dynamic_cast<TSlideCover*>(child)) return cover;
  return nullptr;
}

bool Showing(TDrawGrid* Grid) { return Grid != nullptr && Grid->isVisible() && Grid->viewport()->width() > 0; }

// The covers one slide draws on: those of a hold, else its own for the slide's length.
class SlideCovers {
 public:
  SlideCovers(TDrawGrid* Grid, TDrawGrid* Grid2) {
    for (TDrawGrid* g : {Grid, Grid2}) {
      if (!Showing(g)) continue;
      TSlideCover* cover = HeldCover(g);
      if (cover == nullptr) {
        cover = new TSlideCover(g->viewport());
        owned_.push_back(cover);
      }
      covers_.push_back(cover);
    }
    g_sliding = true;
  }
  ~SlideCovers() {
    g_sliding = false;
    for (const QPointer<TSlideCover>& c : owned_) delete c.data();
  }
  const std::vector<QPointer<TSlideCover>>& Covers() const { return covers_; }
  // Shows the step and pauses; false when a cover went meanwhile (its grid was freed).
  bool Step(int PauseMs) {
    for (const QPointer<TSlideCover>& c : covers_)
      if (c) c->repaint();
    if (nk::GridSlides().OnStep) nk::GridSlides().OnStep();
    Pause(PauseMs);
    for (const QPointer<TSlideCover>& c : covers_)
      if (!c) return false;
    return true;
  }

 private:
  std::vector<QPointer<TSlideCover>> covers_;
  std::vector<QPointer<TSlideCover>> owned_;
};

// The left edge of Grid's left column (right of its fixed columns); -1 when it is not shown.
int LeftColEdge(const TDrawGrid* Grid) {
  int x = 0;
  for (int c = 0; c < Grid->FixedCols(); ++c) x += Grid->ColWidths(c) + Grid->GridLineWidth();
  return x < Grid->ClientWidth() ? x : -1;
}

}  // namespace

namespace nk {

GridSlideSettings& GridSlides() {
  static GridSlideSettings settings;
  return settings;
}

struct TGridSlideHold::Held {
  std::vector<QPointer<TSlideCover>> covers;
  std::vector<std::pair<QPointer<TDrawGrid>, TDrawCellEvent>> draws;
};

TGridSlideHold::TGridSlideHold(TDrawGrid* Grid, TDrawGrid* Grid2) : held_(new Held) {
  if (!GridSlides().On || g_sliding) return;
  for (TDrawGrid* g : {Grid, Grid2}) {
    if (!Showing(g) || HeldCover(g) != nullptr) continue;
    // The picture first: the grid still draws its cells for it.
    held_->covers.push_back(new TSlideCover(g->viewport()));
    held_->draws.emplace_back(g, std::move(g->OnDrawCell));
    g->OnDrawCell = nullptr;
  }
}

TGridSlideHold::~TGridSlideHold() {
  for (auto& [grid, draw] : held_->draws)
    if (grid) grid->OnDrawCell = std::move(draw);
  for (const QPointer<TSlideCover>& c : held_->covers) delete c.data();
  delete held_;
}

}  // namespace nk

void ScrollGridRows(TDrawGrid* Grid, TDrawGrid* GridS, int ARow, bool Down, int Steps) {
  if (!nk::GridSlides().On || g_sliding || !Showing(Grid) || Steps <= 0) return;
  const int step = RowHeight / Steps;
  const TRect row = Grid->CellRect(Grid->FixedCols() > 0 ? 0 : Grid->LeftCol(), ARow);
  if (step <= 0 || row.IsEmpty()) return;
  const int top = row.Bottom + Grid->GridLineWidth();
  SlideCovers slide(Grid, GridS);
  for (int i = 0; i < Steps; ++i) {
    for (const QPointer<TSlideCover>& c : slide.Covers()) {
      const int end = c->height();
      if (top + step > end) continue;
      c->Scroll(QRect(0, top, c->width(), end - top), 0, Down ? step : -step);
      const int strip = Down ? top : end - step;
      c->Fill(TRect(0, strip, c->width(), strip + step), Down ? kOpenStrip : kCloseStrip);
    }
    if (!slide.Step(nk::kRowSlidePause)) return;
  }
}

void ScrollGridCols(TDrawGrid* Grid, TDrawGrid* Grid2, int Steps, bool ToLeft, int Distance, int PauseMs) {
  if (!nk::GridSlides().On || g_sliding || !Showing(Grid) || Steps <= 0) return;
  const int step = Distance / Steps;
  const int left = LeftColEdge(Grid);
  if (step <= 0 || left < 0 || left + Distance >= Grid->ClientWidth()) return;
  SlideCovers slide(Grid, Grid2);
  for (int i = 0; i < Steps; ++i) {
    for (const QPointer<TSlideCover>& c : slide.Covers())
      c->Scroll(QRect(left, 0, c->width() - left, c->height()), ToLeft ? -step : step, 0);
    if (!slide.Step(PauseMs)) return;
  }
}
