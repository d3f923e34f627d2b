#include "viewers/TreeGridRows.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "platform/DrawGrid.h"
#include "viewers/BaseViewCells.h"

namespace nk {

namespace {

// The grids' top-left events and the bar's change signal are detached while the rows are being
// placed, so that neither scrolls the other half-way.
class Detached {
 public:
  Detached(TDrawGrid* Grid, TDrawGrid* GridS, QScrollBar* Bar) : blocker_(Bar) {
    for (TDrawGrid* g : {Grid, GridS}) {
      saved_.emplace_back(g, std::move(g->OnTopLeftChanged));
      g->OnTopLeftChanged = nullptr;
    }
  }
  ~Detached() {
    for (auto& [grid, event] : saved_) grid->OnTopLeftChanged = std::move(event);
  }
  Detached(const Detached&) = delete;
  Detached& operator=(const Detached&) = delete;

 private:
  QSignalBlocker blocker_;
  std::vector<std::pair<TDrawGrid*, TNotifyEvent>> saved_;
};

QChar LevelOf(const QString& Line) { return Line.size() > 1 ? Line[1] : QChar(u'9'); }

}  // namespace

// A click in the bar's trough moves it by one row less than a page, so that the row that was
// last on screen is first after the step (QScrollBar's page step is also its slider's length).
static void SetLargeChange(QScrollBar* Bar, int Large) {
  static const char* const kLargeChange = "nkLargeChange";
  if (!Bar->property(kLargeChange).isValid())
    QObject::connect(Bar, &QAbstractSlider::actionTriggered, Bar, [Bar](int Action) {
      const int large = Bar->property(kLargeChange).toInt();
      if (Action == QAbstractSlider::SliderPageStepAdd) Bar->setSliderPosition(Bar->value() + large);
      else if (Action == QAbstractSlider::SliderPageStepSub) Bar->setSliderPosition(Bar->value() - large);
    });
  Bar->setProperty(kLargeChange, Large);
}

// Positions as the bar shows them and as the placing counts them: the placing's position p puts
// the first row after heading 0 (grid row RowOffset + 1 + 1) at the top when p is RowOffset + 1,
// and a top row T of section i stands for p = T - i - 1.
static int Shift(const TTreeGridRows& T) { return T.BarMinimum - (T.RowOffset + 1); }

int TTreeGridRows::ListIndex(int Row) const {
  const int k = Row - RowOffset;
  if (IndexList == nullptr || k < 0 || k >= Shown || k >= int(IndexList->size())) return -1;
  return (*IndexList)[std::size_t(k)];
}

int TTreeGridRows::SetIndexList(const QStringList& List, int Count, int& PageSize) {
  Count = std::max(1, Count);
  std::vector<Integer>& heads = *HeadRows;
  std::vector<Integer> shown;
  const int v = BuildVisibleRows(List, Count, shown, heads);
  for (int j = 0; j < Count; ++j)
    if (heads[std::size_t(j)] != 999999) heads[std::size_t(j)] += RowOffset;
  // Readers of the index list may rely on it being as long as the list: keep that.
  std::vector<Integer>& index = *IndexList;
  if (index.size() < shown.size() || index.size() < std::size_t(List.size()))
    index.resize(std::max(shown.size(), std::size_t(List.size())), 0);
  std::copy(shown.begin(), shown.end(), index.begin());
  Shown = v;

  PageSize = 1;
  {
    Detached detached(Grid, GridS, Bar);
    const int left = Grid->LeftCol();
    const int rows = std::max(v + RowOffset, 3);
    for (TDrawGrid* g : {Grid, GridS}) {
      if (g->FixedRows() >= rows) g->SetFixedRows(2);
      g->SetRowCount(rows);
    }
    Grid->SetLeftCol(left);

    // Rows per page below the rows that never scroll (those above the tree, its title and the
    // headings).
    int above = 0;
    for (int r = 0; r < RowOffset; ++r) above += Grid->RowHeights(r) + Grid->GridLineWidth();
    const int P = std::max(0, (Grid->ClientHeight() - above - Level0RowHeight - Count * Level1RowHeight) /
                                  std::max(RowHeight, 1));
    const int lastRow = v + RowOffset - 1;
    int maximum = lastRow == heads[std::size_t(Count - 1)] ? lastRow + 1 - Count : lastRow - Count;
    int page = 0;
    const int barH = Bar->height();
    const int barW = Bar->width();
    if (v - Count > 0 && barW <= double(P) / double(v - Count) * double(barH - 2 * barW)) {
      maximum += P - 1;
      page = P;
      PageSize = P;
    }
    // QScrollBar's maximum leaves the page out; the maximum above counts it.
    Bar->setMinimum(BarMinimum);
    Bar->setPageStep(std::max(page, 1));
    Bar->setMaximum(std::max(BarMinimum, maximum + Shift(*this) - std::max(page, 1) + 1));
    Bar->setSingleStep(1);
    SetLargeChange(Bar, P > 1 ? P - 1 : 1);
  }
  SetRowHeights(List);
  BarChange(List, Count);
  return v;
}

// Title lines Level0RowHeight, headings Level1RowHeight, other lines 0 while they lie inside the
// fixed rows (a section scrolled past), else RowHeight. The rows above the tree keep theirs.
void TTreeGridRows::SetRowHeights(const QStringList& List) const {
  for (int r = RowOffset; r < Grid->RowCount(); ++r) {
    int h = RowHeight;
    const int i = ListIndex(r);
    if (i >= 0 && i < List.size()) {
      const QChar level = LevelOf(List[i]);
      if (level == u'0') h = Level0RowHeight;
      else if (level == u'1') h = Level1RowHeight;
      else if (r < Grid->FixedRows()) h = 0;
    }
    Grid->SetRowHeights(r, h);
    GridS->SetRowHeights(r, h);
  }
}

void TTreeGridRows::BarChange(const QStringList& List, int Count) const {
  Count = std::max(1, Count);
  const std::vector<Integer>& heads = *HeadRows;
  if (int(heads.size()) <= Count) return;
  const int position = Bar->value() - Shift(*this);
  {
    Detached detached(Grid, GridS, Bar);
    // The top row: the position counts the rows that are not headings.
    int T = 0;
    for (int i = 0; i < Count; ++i)
      if (position < heads[std::size_t(i) + 1] - (i + 1)) {
        T = position + (i + 1);
        break;
      }
    const int left = Grid->LeftCol();
    const auto place = [&](int fixed, int top) {
      for (TDrawGrid* g : {Grid, GridS}) {
        g->SetFixedRows(std::clamp(fixed, 1, g->RowCount() - 1));
        g->SetTopRow(std::clamp(top, g->FixedRows(), g->RowCount() - 1));
      }
      Grid->SetLeftCol(left);
    };
    const auto setBoth = [&](int r, int h) {
      Grid->SetRowHeights(r, h);
      GridS->SetRowHeights(r, h);
    };
    for (int i = 0; i < Count; ++i) {
      if (T >= heads[std::size_t(i) + 1]) continue;
      // Section i holds the top row: the rows down to its heading are fixed.
      int R = heads[std::size_t(i)] + 1;
      const int fixed = Grid->FixedRows();
      if (R < fixed) {
        // Scrolled back up: the rows of the sections below R show again.
        place(R, T);
        for (int r = R; r < Grid->RowCount(); ++r)
          if (Grid->RowHeights(r) == 0) setBoth(r, RowHeight);
      } else if (R > fixed) {
        const bool inside = R < Grid->RowCount();
        if (inside || i == Count - 1) {
          if (!inside) {
            T -= 1;
            R = heads[std::size_t(i)];
          }
          place(R, T);
          // The rows of the sections above disappear; their headings stay.
          for (int r = heads[0] + 1; r <= heads[std::size_t(i)] - 1; ++r) {
            if (Grid->RowHeights(r) != RowHeight) continue;
            const int li = ListIndex(r);
            if (li >= 0 && li < List.size() && LevelOf(List[li]) == u'1') continue;
            setBoth(r, 0);
          }
        } else {
          place(fixed, T - 1);
        }
      } else {
        place(fixed, T);
      }
      break;
    }
  }
  Grid->InvalidateGrid();
  GridS->InvalidateGrid();
}

int TTreeGridRows::BarPosition(int Top, int Count) const {
  const int p = GetBarPosition(Top, std::span<const Integer>(*HeadRows), std::max(1, Count));
  return p <= 0 ? BarMinimum : std::max(BarMinimum, p + Shift(*this));
}

void TTreeGridRows::ShowRow(int Row, int Count) const {
  if (ListIndex(Row) < 0) return;
  const bool fixed = Row < Grid->FixedRows();
  if (fixed && Grid->RowHeights(Row) > 0) return;  // a title or heading on top
  const int top = Grid->TopRow();
  if (fixed || Row < top) {
    Bar->setValue(BarPosition(Row, Count));
    return;
  }
  const int visible = std::max(1, Grid->VisibleRowCount());
  if (Row >= top + visible) Bar->setValue(std::min(Bar->maximum(), BarPosition(Row - visible + 1, Count)));
}

}  // namespace nk
