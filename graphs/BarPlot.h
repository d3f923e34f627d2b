#pragma once
// The two-series bar plot of the budget-against-actual, period comparison and year-over-year
// graphs: for every slot a pair of bars (series 0, then series 1) against one value axis that
// runs both ways from zero. Two layouts:
//   Rows   one category a row down the plot, the bars lying across it, the value axis along the
//          bottom, the category names at the left; on paper the plot narrows for the amounts
//          printed beside each bar's end (Reduce);
//   Slots  the slots (the twelve fiscal months) from left to right, the bars standing upright,
//          the value axis at the left, the slots' texts below.
//
// The plot is a value: the window fills its amounts and labels, lays it out inside a paint box
// (LayOut), and draws it on any canvas, the screen's image or a printed page (Draw, Control
// being the print layout's paint box through which everything maps onto the page).
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "platform/Currency.h"
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

class TBarPlot {
 public:
  enum class TLayout { Rows, Slots };
  // The two amounts of a slot: element i is series i.
  using TValueArray = std::array<Currency, 2>;

  TLayout Layout = TLayout::Rows;
  // The slots' amounts and labels (category names, month texts), one each a slot.
  std::vector<TValueArray> Values;
  std::vector<QString> Labels;
  // Slots the plot is divided into: the rows a page holds (a page's last rows may be empty) or
  // the month slots.
  int Slots = 1;
  // How an amount reads on the axis and beside a printed bar.
  std::function<QString(Currency)> ValueText;

  // The layout LayOut chose.
  TRect Rect;              // the plot inside the paint box
  Currency Max, Min, Step;  // the value axis: its ends and the step of its grid lines
  int ValueTitleSize = 0;  // width of a value label
  int CatTitleSize = 0;    // Rows: width of the category names' column

  // Scales the value axis to the amounts and lays the plot out inside a paint box this big.
  void LayOut(int Width, int Height);

  int Count() const { return static_cast<int>(Values.size()); }
  int Width() const { return Rect.Width(); }
  int Height() const { return Rect.Height(); }
  // x (Rows: Reduce narrows the plot) and y (Slots) of an amount.
  int ValueX(Currency v, int Reduce = 0) const;
  // Rows: 1 when every grid line of the value axis has room for its label, else how many grid
  // lines one label spans (labels then stand on every so many lines, from the zero line).
  int ValueLabelStride(const QWidget* Control) const;
  int ValueY(Currency v) const;
  // y of the top of row p; x of the left edge of slot q.
  int RowY(int p) const;
  int SlotX(int q) const;
  // The bar of slot Index and series; a negative amount gives Right < Left (Rows) or
  // Bottom < Top (Slots).
  TRect BarRect(int Index, int Series, int Reduce = 0) const;
  // Slot and series under a point of the paint box; Index -1 for none, Series -1 for none.
  void HitTest(int X, int Y, int& Index, int& Series) const;

  // Draws the plot into PaintBox's area of C; Control null for the screen.
  void Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control) const;
  // One bar: on the screen lightened when hovered; on paper Rows print its amount beside it.
  void DrawBar(TCanvas& C, int Index, int Series, const QWidget* Control, bool Lighten) const;
  // The hover line over the page image at the pointer (X, Y): across the plot (Rows) or upright.
  void DrawHoverLine(TCanvas& C, const QImage& Page, int X, int Y) const;

 private:
  void DrawRows(TCanvas& C, const QWidget* Control) const;
  void DrawSlots(TCanvas& C, const QWidget* Control) const;
  int Reduction(const QWidget* Control) const { return Control != nullptr ? ValueTitleSize + 16 : 0; }
};

}  // namespace nkgrf
