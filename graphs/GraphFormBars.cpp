// The graph window's parts the bar windows (the budget-against-actual, period comparison,
// year-over-year and loan windows) take: the one-column legend of names, the series legend above
// the plot, paging by rows, the group filter in the period's place and the three-line hover tip.
#include <QFontMetrics>

#include <algorithm>

#include "graphs/BarPlot.h"
#include "graphs/GraphForm.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/SeriesTable.h"
#include "print/EditLabel.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nkgrf {

void TGraphForm::UseGroupLabel() {
  PeriodLabel->hide();
  AddGroupFilterLabel(QStringLiteral("ＭＳ Ｐゴシック"), 2);
}

void TGraphForm::UseNameLegend() {
  FLegendWidth = kBarLegendGridWidth;
  LegendGrid->SetColCount(1);
  LegendGrid->setFixedWidth(kBarLegendGridWidth);
  LegendGrid->SetColWidths(0, kBarLegendGridWidth);
  LegendGrid->OnDrawCell = [this](QObject*, int, int r, const TRect& rect, TGridDrawState) {
    if (LegendGrid->Canvas() != nullptr) NameLegendDrawCell(*LegendGrid->Canvas(), r, rect);
  };
}

// A bar window has to call this before it prints: TGraphPage::PlaceBarLegend reads SeriesLegend
// without a null check, and DrawTipBox keeps tips below its labels.
void TGraphForm::AddSeriesLegend(const QString& Name1, const QString& Name2) {
  SeriesLegend = std::make_unique<TSeriesLegend>(GraphPanel, Name1, Name2);
}

void TGraphForm::StartRowPages(int Rows) {
  FormBtn->setToolTip(QStringLiteral("レイアウト編集"));
  PreviewBtn->setToolTip(QStringLiteral("印刷プレビュー"));
  GraphSize = Rows;
  // Counted from GraphSize, so the new row count must already be set.
  PageCount = GroupPageCount(Request().Kind, Work().KeyList, GraphSize);
  FromPage = 1;
  ToPage = PrintPageCount();
  PageIndex = 0;
}

void TGraphForm::TakeBarAxes(const TBarPlot& Bars) { TakeAxes(Bars.Rect, Bars.Max, Bars.Min, Bars.Step, Bars.ValueTitleSize); }

void TGraphForm::NameLegendDrawCell(TCanvas& Canvas, int ARow, const TRect& Rect) {
  if (ARow < 0 || ARow >= Work().KeyList.size()) return;
  BlankLegendCell(Canvas, Rect);
  const QString& name = Work().Series.Name(ARow);
  // Assigned afresh for each cell, so a header's bold, larger font does not carry over to the next
  // row.
  Canvas.Font.Assign(LegendGrid->font());
  TRect r(Rect.Left + 4, Rect.Top, LegendRight(Rect), Rect.Bottom);
  if (Work().Series.IsHeader(ARow)) {
    Canvas.Font.Style = fsBold;
    Canvas.Font.Size += 2;
    // Maroon marks the group that the page's first row belongs to.
    Canvas.Font.Color = Work().Series.Group(ARow) == Work().Series.Group(StartIndex) ? clMaroon : clGray;
    // A header may run the grid's full width; other names stop at LegendRight.
    r.Right = Rect.Left + kBarLegendGridWidth;
  } else {
    Canvas.Font.Color = ARow >= StartIndex && ARow < StartIndex + GraphCount ? clBlack : clSilver;
  }
  Canvas.DrawText(name, r, kLegendNameFlags);
}

namespace {
// Heading down to 23, three lines of 15 and a margin of 8: 23 + 45 + 8 = 76.
constexpr int kSeriesTipHeight = 76;
}  // namespace

// Must run before DrawSeriesTip, which lays its columns out from these widths, and after TakeAxes
// has set MaxValue and MinValue.
void TGraphForm::PrepareSeriesTip(const QString& KeySample, bool FitNames) {
  const QFontMetrics fm(TipFont());
  GraphKeyWidth = fm.horizontalAdvance(KeySample);
  GraphValueChars = static_cast<int>(std::max(ValueText(MaxValue).size(), ValueText(MinValue).size())) + 1;
  GraphValueWidth = fm.horizontalAdvance(QString(GraphValueChars, u'9'));
  if (FitNames)
    for (int i = 0; i < GraphCount; ++i) {
      const int name = fm.horizontalAdvance(Work().Series.Name(StartIndex + i));
      // The heading spans both columns and the gap of 8. With key 60, value 80 and a name of 200,
      // 148 is too narrow, so the key becomes 112.
      if (GraphKeyWidth + GraphValueWidth + 8 < name) GraphKeyWidth = name - GraphValueWidth - 8;
    }
  FTipWidth = GraphKeyWidth + GraphValueWidth + 24;
  FTipHeight = kSeriesTipHeight;
}

void TGraphForm::DrawSeriesTip(TCanvas& Canvas, int X, int Y, const QString& Heading, const std::array<QString, 3>& Lines,
                               bool DropsBelow, const SeriesTipSwatch& Swatch) {
  // GraphPaintBoxPaint passes the pointer's height less FTipHeight + 2, so this lands 10 below the
  // pointer: at 30 with height 76, -48 becomes 40.
  if (DropsBelow && Y < 0) Y += FTipHeight + 12;
  // DrawTipBox may narrow the widths while this runs, so the rectangles are worked out inside it.
  DrawTipBox(Canvas, X, Y, [&](TCanvas& c) {
    DrawTipName(c, Heading, TRect(8, 8, FTipWidth - 8, 23));
    for (int i = 0; i < 3; ++i) {
      const int t = 23 + 15 * i;
      const QString& line = Lines[i];
      DrawTipName(c, line.section(u'\t', 0, 0), TRect(8, t, GraphKeyWidth + 8, t + 15));
      DrawTipFigure(c, line.section(u'\t', 1), TRect(GraphKeyWidth + 16, t, FTipWidth - 8, t + 15));
      TRect swatch;
      TColor colour = clBlack;
      if (!Swatch(i, t, swatch, colour)) continue;
      c.Brush.Color = colour;
      c.Brush.Style = bsSolid;
      c.FillRect(swatch);
      // Back to clear, or the next line's text would be drawn on a filled background.
      c.Brush.Style = bsClear;
    }
  });
}

bool TGraphForm::SeriesSwatch(int Line, int t, TRect& R, TColor& Colour) {
  if (Line > 1) return false;
  R = TRect(10, t + 4, 20, t + 8);
  Colour = GraphColors[Line == 0 ? 1 : 0];
  return true;
}

}  // namespace nkgrf
