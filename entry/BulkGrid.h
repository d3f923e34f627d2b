#pragma once
// TBulkGrid: the read-only preview grid of the bulk dialogs (periodic entry, periodic budget
// entry, automatic budget, budget copy). One fixed title row and no fixed column; every cell is
// painted here: the title row in (51, 102, 153) with white text one point smaller and centred,
// the other rows in (192, 220, 192), each cell on one line, vertically centred, framed by one
// pixel (fill colour top and left, white bottom and right), the current cell with a focus
// rectangle while the grid has the focus. It takes no typed key (Enter moves the focus on);
// the wheel scrolls up while rows are hidden above and down only while rows fill the grid.
#include <functional>
#include <vector>

#include "controls/FileGrid.h"
#include "platform/Color.h"

namespace nk {

constexpr TColor kBulkTitleColor = RGBColor(51, 102, 153);
constexpr TColor kBulkRowColor = RGBColor(192, 220, 192);

// How a column of a preview grid draws its text.
enum class BulkAlign { Left, Centre, Right };

}  // namespace nk

class TBulkGrid : public TFileGrid {
  Q_OBJECT

 public:
  explicit TBulkGrid(QWidget* parent = nullptr);

  // Per column: alignment (left 2 pixels in, right 4 pixels in) and whether the text is drawn
  // in GridFontName (the amounts).
  std::vector<nk::BulkAlign> Align;
  std::vector<bool> AmountFont;
  // The text a data cell shows (default: the cell's own text); the title row shows its cells.
  std::function<QString(int ACol, int ARow, const QString& Cell)> CellText;

  // Column ACol takes the client width that the other columns leave (at least 20 pixels).
  void FillRestWidth(int ACol);
  // Column widths, title texts and the title row alone.
  void SetColumns(const std::vector<int>& widths, const QStringList& titles);

 protected:
  void DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) override;
  void KeyPress(QChar& Key) override;
  bool DoMouseWheelDown(TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelUp(TShiftState Shift, int X, int Y) override;
};
