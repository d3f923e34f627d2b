// The two-series bar plot: its scale and layout, the bars' geometry and hit test, and its drawing
// on the screen and on paper.
#include "graphs/BarPlot.h"

#include <algorithm>
#include <cmath>

#include "controls/CompoEsControls.h"
#include "graphs/GCommon.h"
#include "print/Printer.h"

namespace nkgrf {

void TBarPlot::LayOut(int AreaWidth, int AreaHeight) {
  Max = Currency::FromInt(10000);
  Min = Currency();
  for (int s = 0; s < 2; ++s)
    for (const TValueArray& v : Values) {
      Max = std::max(Max, v[s]);
      Min = std::min(Min, v[s]);
    }
  Step = ValueAxisStep(Max, Min);
  ValueTitleSize = std::max(PlotLabelWidth(ValueText(Max)), PlotLabelWidth(ValueText(Min))) + 6;
  if (Layout == TLayout::Slots) {
    Rect = TRect(ValueTitleSize, 36, AreaWidth - 24, AreaHeight - 16);
    return;
  }
  CatTitleSize = 0;
  for (const QString& label : Labels) CatTitleSize = std::max(CatTitleSize, PlotLabelWidth(label));
  // The names' room takes at most half the box, so a long name leaves the plot its room; a
  // longer name is shortened in it (DrawRows).
  CatTitleSize = std::min(CatTitleSize + 6, std::max(AreaWidth / 2, 6));
  // The value labels stand centred under their grid lines: the plot keeps half a label's width
  // of room beside each end of the axis, so the first and the last label are not cut by the
  // paint box's edges.
  const int halfLabel = ValueTitleSize / 2 + 1;
  Rect = TRect(std::max(CatTitleSize, halfLabel), 36, AreaWidth - std::max(24, halfLabel), AreaHeight - 16);
}

int TBarPlot::ValueX(Currency v, int Reduce) const {
  const double span = AxisOffset(Max, Min);
  if (span <= 0) return Rect.Left;
  return Rect.Left + RoundPixel((Width() - Reduce) / span * AxisOffset(v, Min));
}

int TBarPlot::ValueLabelStride(const QWidget* Control) const {
  const int reduce = Reduction(Control);
  // The width of one step on the axis, taken from the step itself (Min + Step may lie past the range).
  const double span = AxisOffset(Max, Min);
  const int step = span <= 0 ? 0 : RoundPixel((Width() - reduce) / span * AxisOffset(Step, Currency()));
  if (step <= 0) return 1;
  // A gap of two pixels at least between neighbouring labels.
  return std::max(1, (ValueTitleSize + 2 + step - 1) / step);
}

int TBarPlot::ValueY(Currency v) const {
  const double span = AxisOffset(Max, Min);
  if (span <= 0) return Rect.Bottom;
  return Rect.Bottom - RoundPixel(Height() / span * AxisOffset(v, Min));
}

int TBarPlot::RowY(int p) const { return Rect.Top + RoundPixel(static_cast<double>(Height()) / std::max(1, Slots) * p); }

int TBarPlot::SlotX(int q) const { return Rect.Left + RoundPixel(static_cast<double>(Width()) / Slots * q); }

TRect TBarPlot::BarRect(int Index, int Series, int Reduce) const {
  const Currency v = Index >= 0 && Index < Count() ? Values[Index][Series] : Currency();
  int thickness = 0, margin = 0, gap = 0;
  if (Layout == TLayout::Slots) {
    BarLayout(Width(), Slots, 2, thickness, margin, gap);
    const int left = SlotX(Index) + margin + Series * (thickness + gap);
    return TRect(left, ValueY(Currency()), left + thickness, ValueY(v));
  }
  BarLayout(Height(), std::max(1, Slots), 2, thickness, margin, gap);
  const int top = RowY(Index) + margin + Series * (thickness + gap);
  return TRect(ValueX(Currency(), Reduce), top, ValueX(v, Reduce), top + thickness);
}

void TBarPlot::HitTest(int X, int Y, int& Index, int& Series) const {
  Index = -1;
  Series = -1;
  const TRect& g = Rect;
  if (Layout == TLayout::Slots) {
    if (Width() <= 0 || X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
    Index = std::min(Slots - 1, static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / Width() * Slots)));
    for (int s = 0; s < 2; ++s) {
      const TRect r = BarRect(Index, s);
      if (r.Left <= X && X <= r.Right) {
        Series = s;
        return;
      }
    }
    return;
  }
  if (Height() <= 0 || X < g.Left || X >= g.Right || Y < g.Top || Y >= g.Bottom) return;
  const int i = static_cast<int>(std::trunc(static_cast<double>(Y - g.Top) / Height() * Slots));
  if (i >= Count()) return;
  Index = i;
  for (int s = 0; s < 2; ++s) {
    const TRect r = BarRect(i, s, 0);
    if (r.Top <= Y && Y <= r.Bottom) {
      Series = s;
      return;
    }
  }
}

void TBarPlot::Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control) const {
  ClearPlot(C, PaintBox, Control);
  if (Min >= Max) return;
  if (Layout == TLayout::Slots)
    DrawSlots(C, Control);
  else
    DrawRows(C, Control);
  for (int s = 0; s < 2; ++s)
    for (int p = 0; p < Count(); ++p) DrawBar(C, p, s, Control, false);
}

namespace {
// Label itself when it is at most Room pixels wide; else its first whole characters and "…".
QString RowLabel(const QString& Label, int Room) {
  if (PlotLabelWidth(Label) <= Room) return Label;
  QString head = Label;
  while (!head.isEmpty()) {
    head.chop(head.size() >= 2 && head.back().isLowSurrogate() ? 2 : 1);
    if (PlotLabelWidth(head + QChar(0x2026)) <= Room) return head + QChar(0x2026);
  }
  return QString();
}
}  // namespace

void TBarPlot::DrawRows(TCanvas& C, const QWidget* Control) const {
  const TRect& g = Rect;
  const int reduce = Reduction(Control);
  const auto x = [&](Currency v) { return ValueX(v, reduce); };
  StartPlot(C, Min < Currency(), TRect(g.Left, g.Top, x(Currency()), g.Bottom), Control);
  PageLine(C, clGray, 1, g.Left, g.Top, g.Right, g.Top, Control);
  for (int p = 0; p < Count(); ++p) {
    const int y0 = RowY(p), y1 = RowY(p + 1);
    DottedPageLine(C, clGray, g.Left, y1, g.Right, y1, Control);
    PageDrawText(C, RowLabel(Labels[p], g.Left - 6), TRect(0, y0, g.Left - 2, y1),
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  {
    const std::vector<Currency> grid = AxisGridValues(Min, Max, Step);
    const int every = ValueLabelStride(Control);
    const int zero = static_cast<int>(std::find(grid.begin(), grid.end(), Currency()) - grid.begin());
    for (int i = 0; i < static_cast<int>(grid.size()); ++i) {
      const int xv = x(grid[i]);
      // Labels wider than the grid's step would run into each other: only every so many grid lines,
      // counted from the zero line, carry one, so that each label stays readable.
      if ((i - zero) % every == 0)
        PageDrawAmount(C, ValueText(grid[i]), TRect(xv - ValueTitleSize / 2, g.Bottom + 2, xv + ValueTitleSize / 2, g.Bottom + 15),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
      DottedPageLine(C, clSilver, xv, g.Top, xv, g.Bottom, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Right, g.Top, g.Right, g.Bottom, Control);
}

void TBarPlot::DrawSlots(TCanvas& C, const QWidget* Control) const {
  const TRect& g = Rect;
  StartPlot(C, Min < Currency(), TRect(g.Left, ValueY(Currency()), g.Right, g.Bottom), Control);
  {
    for (const Currency v : AxisGridValues(Min, Max, Step)) {
      const int y = ValueY(v);
      PageDrawAmount(C, ValueText(v), TRect(0, y - 6, g.Left - 2, y + 8), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                     Control);
      DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
  for (int q = 0; q < Slots; ++q) DottedPageLine(C, clGray, SlotX(q + 1), g.Top, SlotX(q + 1), g.Bottom, Control);
  DrawSlotLabels(C, g, std::min(Slots, static_cast<int>(Labels.size())), [this](int q) { return SlotX(q); },
                 [this](int q) { return Labels[q]; }, Control);
}

void TBarPlot::DrawBar(TCanvas& C, int Index, int Series, const QWidget* Control, bool Lighten) const {
  if (Series < 0 || Index < 0 || Index >= Count()) return;
  const int shape = Layout == TLayout::Rows ? gsHorizontalBar : gsVerticalBar;
  const int colour = Series == 0 ? 1 : 0;
  C.Pen.Style = psSolid;
  if (Control == nullptr) {
    C.Pen.Width = 1;
    DrawGradientShape(C, shape, Rect, BarRect(Index, Series, 0), colour, Lighten, nullptr);
    return;
  }
  const TRect r = BarRect(Index, Series, Reduction(Control));
  C.Pen.Width = ScreenToPrinterX(1);
  DrawGradientShape(C, shape, Rect, r, colour, false, Control);
  if (shape != gsHorizontalBar) return;
  // The amount beside the bar's end; a negative bar's stands right of the zero line.
  const int e = r.Right >= r.Left ? r.Right : r.Left;
  C.Brush.Color = clWhite;
  C.Brush.Style = bsSolid;
  C.Font.Name = kPlotFont;
  C.Font.Size = kPlotLabelPoints;
  C.Font.Style = 0;
  C.Font.Color = clBlack;
  PageDrawAmount(C, ValueText(Values[Index][Series]), TRect(e + 8, r.Top + 1, e + 8 + ValueTitleSize, r.Bottom),
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  C.Brush.Style = bsClear;
}

void TBarPlot::DrawHoverLine(TCanvas& C, const QImage& Page, int X, int Y) const {
  TCrystalBmp line;
  if (Layout == TLayout::Rows) {
    line.SetSize(std::max(1, Width()), 1);
    line.Image().fill(nk::ToQColor(kHoverLine));
    line.Init(clWhite, SRCAND);
    C.Draw(Rect.Left, Y, line.Compose(Page.copy(Rect.Left, Y, line.Width(), 1)));
    return;
  }
  line.SetSize(1, std::max(1, Height()));
  line.Image().fill(nk::ToQColor(kHoverLine));
  line.Init(clWhite, SRCAND);
  C.Draw(X, Rect.Top, line.Compose(Page.copy(X, Rect.Top, 1, line.Height())));
}

}  // namespace nkgrf
