#include "graphs/GCommon.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/AxisScale.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "platform/GdiPie.h"
#include "print/Hatching.h"
#include "print/PageDrawFailure.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

namespace nkgrf {

QString PieLegendShareAndAmount(const QString& Share, const QString& Amount) {
  const bool runsIn = Amount.size() >= 13 && !Share.isEmpty() && !Share.back().isSpace();
  return Share + (runsIn ? u' ' + Amount : Amount.rightJustified(13));
}

int PlotLabelWidth(const QString& Text) { return TextWidthIn(Text, kPlotFont, kPlotLabelPoints, 0); }

int RoundPixel(double V) { return static_cast<int>(std::lrint(V)); }

namespace {

QChar GroupOf(const GraphKind& Graph, const QStringList& Keys, int index) {
  return KeyGroup(Graph, RowKey(Keys, index));
}
bool IsHeader(const QStringList& Keys, int index) {
  const QString k = RowKey(Keys, index);
  return k.size() > 1 && k[1] == u'H';
}

// Walks the key lines as the page count does; calls pageStart(index, page) where a page starts.
template <typename F>
void WalkPages(const GraphKind& Graph, const QStringList& Keys, int GraphsPerPage, F pageStart) {
  QChar current = u'0';
  int n = 0;
  int pages = 0;
  for (int i = 0; i < Keys.size(); ++i) {
    const QChar g = GroupOf(Graph, Keys, i);
    if (g != current) {
      current = g;
      n = 0;
      if (IsHeader(Keys, i)) continue;
    }
    if (n == 0 || n >= GraphsPerPage) {
      if (!pageStart(i, pages)) return;
      ++pages;
      n = 0;
    }
    ++n;
  }
}

int Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Labels needed per period: ceil(LabelWidth / AreaWidth * k).
int PeriodsPerLabel(int LabelWidth, int AreaWidth, int k) {
  if (k <= 0) return 1;
  if (AreaWidth <= 0) return k;
  return static_cast<int>(std::ceil(static_cast<double>(LabelWidth) / AreaWidth * k));
}

QString Two(int v) { return QString::number(v % 100).rightJustified(2, u'0'); }

TDateTime PeriodDate(int PeriodType, int N, TDateTime StartDate) {
  switch (PeriodType) {
    case ptDay: return StartDate + N;
    case ptMonth: return nk::IncMonth(StartDate, N);
    case ptYear: return nk::IncMonth(StartDate, 12 * N);
    default: return 0;
  }
}

}  // namespace

void ShowGraphError(const QString& Lead) {
  const QString reason = nk::CurrentFailureText();
  ShowInfoMessage(reason.isEmpty() ? Lead : Lead + u'\r' + reason);
}

int LegendHeaderGrowth(const QString& Key) {
  const QStringView third = QStringView(Key).mid(2, 1);
  return third == u"3" || third == u"8" ? 3 : 2;
}

QString RowKey(const QStringList& Keys, int Index) {
  if (Index < 0 || Index >= Keys.size()) return QString();
  const QString& row = Keys[Index];
  const qsizetype tab = row.indexOf(u'\t');
  return tab < 0 ? row : row.left(tab);
}

int GroupPageCount(const GraphKind& Graph, const QStringList& Keys, int GraphsPerPage) {
  int count = 0;
  WalkPages(Graph, Keys, GraphsPerPage, [&](int, int page) {
    count = page + 1;
    return true;
  });
  return count;
}

int PageOfKey(const GraphKind& Graph, const QStringList& Keys, int Index, int GraphsPerPage) {
  QChar current = u'0';
  int page = -1;
  int n = 0;
  const int last = std::min<int>(Index, Keys.size() - 1);
  for (int i = 0; i <= last; ++i) {
    const QChar g = GroupOf(Graph, Keys, i);
    if (g != current) {
      current = g;
      ++page;
      n = 0;
      continue;
    }
    if (n >= GraphsPerPage) {
      ++page;
      n = 0;
    }
    ++n;
  }
  return page;
}

int PageKeyRange(const GraphKind& Graph, const QStringList& Keys, int Page, int& Count, int GraphsPerPage) {
  int first = 0;
  WalkPages(Graph, Keys, GraphsPerPage, [&](int index, int page) {
    if (page != Page) return true;
    first = index;
    return false;
  });
  if (GraphIs(Graph, {Kind::YearOverYearGraph, Kind::LoanGraph})) {
    Count = GraphsPerPage;
  } else {
    const bool stopAtW = GraphIs(Graph, {Kind::AccountShareGraph, Kind::AbcGraph}) && GraphsPerPage == kAllOnOnePage;
    const QChar group = GroupOf(Graph, Keys, first);
    Count = 0;
    for (int i = first; i < Keys.size() && Count < GraphsPerPage && GroupOf(Graph, Keys, i) == group; ++i) {
      ++Count;
      const QString k = RowKey(Keys, i);
      if (stopAtW && k.size() > 1 && k[1] == u'W') break;
    }
  }
  if (Count < 1) Count = 1;
  return first;
}

void PeriodTipText(int PeriodType, int N, QString& Text, TDateTime StartDate) {
  Text.clear();
  if (PeriodType < ptDay || PeriodType > ptYear) return;
  const TDateTime d = PeriodDate(PeriodType, N, StartDate);
  Text = QString::number(nk::YearOf(d)) + u'年';
  if (PeriodType == ptYear) return;
  Text += QString::number(nk::MonthOf(d)) + u'月';
  if (PeriodType == ptDay) Text += QString::number(nk::DayOf(d)) + u'日';
}

void PeriodLabelText(int PeriodType, int N, QString& Text, TDateTime StartDate) {
  Text.clear();
  if (PeriodType < ptDay || PeriodType > ptYear) return;
  const TDateTime d = PeriodDate(PeriodType, N, StartDate);
  if (PeriodType == ptYear) {
    Text = QString::number(nk::YearOf(d)).rightJustified(4, u'0');
    return;
  }
  Text = Two(nk::YearOf(d)) + u'/' + Two(nk::MonthOf(d));
  if (PeriodType == ptDay) Text += u'/' + Two(nk::DayOf(d));
}

Currency ValueAxisStep(Currency& MaxValue, Currency& MinValue) {
  // Magnitudes in 128 bits: the lowest amount has no positive counterpart in 64.
  const __int128 maxAbs = MaxValue.raw < 0 ? -static_cast<__int128>(MaxValue.raw) : MaxValue.raw;
  const __int128 minAbs = MinValue.raw < 0 ? -static_cast<__int128>(MinValue.raw) : MinValue.raw;
  const nk::AxisRounding r = nk::RoundAxisEnd(std::max(maxAbs, minAbs), BaseMTypeDecimals);
  const __int128 s = r.Step;
  // An end rounded past the largest amount stops at the range's end (AmountWithinRange): it still
  // holds every value, and the grid keeps its step below it.
  if (MaxValue.raw >= minAbs) {
    MaxValue = nk::AmountWithinRange(Sign(MaxValue.raw) * r.End);
    MinValue = nk::AmountWithinRange(Sign(MinValue.raw) * ((minAbs + s - 1) / s * s));
  } else {
    MinValue = nk::AmountWithinRange(Sign(MinValue.raw) * r.End);
    MaxValue = nk::AmountWithinRange(Sign(MaxValue.raw) * ((maxAbs + s - 1) / s * s));
  }
  return Currency::FromRaw(r.Step);
}

std::vector<Currency> AxisGridValues(Currency Min, Currency Max, Currency Step) {
  std::vector<Currency> values;
  if (Step <= Currency()) return values;
  // The lines stand on the multiples of the step. Min is one, except where ValueAxisStep held an
  // end at the amount range's end: counted from there, every label would read an odd figure and
  // the zero line would carry none.
  __int128 first = static_cast<__int128>(Min.raw) / Step.raw * Step.raw;
  if (first < Min.raw) first += Step.raw;
  for (__int128 v = first; v <= Max.raw; v += Step.raw) values.push_back(Currency::FromRaw(static_cast<int64_t>(v)));
  return values;
}

double AxisOffset(Currency Value, Currency From) {
  return static_cast<double>(static_cast<__int128>(Value.raw) - From.raw);
}

int PeriodTickStep(int GraphType, int PeriodType, int Count, int StartMonth, TDateTime PeriodEnd, int LabelWidth,
                   int AreaWidth, DayTickSet& Days, MonthTickSet& Months) {
  Days = kAllDays;
  Months = kAllMonths;
  const bool line = GraphType == gtLine;
  int g = PeriodsPerLabel(LabelWidth, AreaWidth, line ? Count - 1 : Count);
  switch (PeriodType) {
    case ptDay: {
      if (g <= 5) {
        Days = DayTicks({1, 6, 11, 16, 21, 26});
      } else if (g <= 10) {
        Days = DayTicks({1, 11, 21});
      } else if (g <= 15) {
        Days = DayTicks({1, 16});
      } else {
        Days = DayTicks({1});
        const TDateTime last = GetPeriodDate(duMonthly, 0, PeriodEnd);
        const int l = nk::YearOf(last) * 12 + nk::MonthOf(last) - StartMonth + 1;
        const int gm = PeriodsPerLabel(LabelWidth, AreaWidth, line ? l - 1 : l);
        Months = gm <= 1   ? kAllMonths
                 : gm <= 2 ? MonthTicks({1, 3, 5, 7, 9, 11})
                 : gm <= 3 ? MonthTicks({1, 4, 7, 10})
                 : gm <= 4 ? MonthTicks({1, 5, 9})
                 : gm <= 6 ? MonthTicks({1, 7})
                           : MonthTicks({1});
      }
      break;
    }
    case ptMonth:
      if (g == 5 || g == 6) g = 6;
      else if (g > 6) g = (g + 11) / 12 * 12;
      break;
    case ptYear:
      if (g > 5) g = (g + 9) / 10 * 10;
      break;
    default: break;
  }
  return std::max(g, 1);
}

void BarLayout(int Width, int PeriodCount, int BarsPerPeriod, int& BarWidth, int& Margin, int& Gap) {
  BarWidth = 48;
  Margin = 3;
  Gap = 3;
  if (PeriodCount <= 0 || BarsPerPeriod <= 0) return;
  const double x = static_cast<double>(Width) / PeriodCount;
  BarWidth = std::min(48L, std::lrint((x - 3) / BarsPerPeriod) - 3);
  // A slot too narrow for its bars still shows each bar one pixel wide.
  BarWidth = std::max(BarWidth, 1);
  Margin = static_cast<int>(std::lrint(x - BarWidth * BarsPerPeriod - Gap * (BarsPerPeriod - 1))) / 2;
}

int GradientSteps(int Kind, const TRect& ShapeRect) {
  if (Kind == gsPie) return 16;
  const int w = std::abs(ShapeRect.Right - ShapeRect.Left);
  return w < 12 ? 4 : w < 40 ? 8 : 16;
}

namespace {

TRect NormalisedBar(int Kind, TRect r) {
  if (Kind == gsVerticalBar && r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  if (Kind == gsHorizontalBar && r.Right < r.Left) std::swap(r.Left, r.Right);
  return r;
}

// Shape i: a bar less i pixels at its top and right; a sector of the circle shrunk by i.
void DrawShapeStep(TCanvas& Canvas, int Kind, const TRect& PieRect, const TRect& Bar, const TRect& Rays, int i,
                   const QWidget* Control) {
  if (Kind == gsPie) {
    const TRect box(PieRect.Left + i, PieRect.Top + i, PieRect.Right - i, PieRect.Bottom - i);
    if (box.IsEmpty()) return;
    const TRect page = PageRect(box, Control);
    const TRect ends = PageRect(Rays, Control);
    nk::Pie(Canvas, page, TPoint{ends.Left, ends.Top}, TPoint{ends.Right, ends.Bottom});
    return;
  }
  const TRect r(Bar.Left, Bar.Top + i, Bar.Right - i, Bar.Bottom);
  if (r.IsEmpty()) return;
  Canvas.Rectangle(PageRect(r, Control));
}

TColor MonochromeFill(int series) {
  return series == 8 ? kLightGrey : series == 9 ? clSilver : clGray;
}

}  // namespace

void DrawGradientShape(TCanvas& Canvas, int Kind, const TRect& PieRect, const TRect& ShapeRect, int Series,
                       bool Lighten, const QWidget* Control) {
  const TRect bar = NormalisedBar(Kind, ShapeRect);
  const int c = GradientSteps(Kind, bar);
  const int e = 48 / c;
  const int series = ((Series % 10) + 10) % 10;
  if (Control != nullptr && nk::PrinterType == 0) {
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = MonochromeFill(series);
    Canvas.Brush.Style = nk::HatchStyles[series];
    DrawShapeStep(Canvas, Kind, PieRect, bar, ShapeRect, 0, Control);
    return;
  }
  const TColor base = GraphColors[((Series % 8) + 8) % 8];
  for (int i = 0; i <= c; ++i) {
    const auto d = static_cast<int8_t>(Lighten ? i * e : i * e - 48);
    const TColor colour = ShiftColor(base, d, d, d);
    Canvas.Pen.Color = colour;
    Canvas.Brush.Color = colour;
    Canvas.Brush.Style = bsSolid;
    DrawShapeStep(Canvas, Kind, PieRect, bar, ShapeRect, i, Control);
  }
  Canvas.Pen.Color = Lighten ? base : ShiftColor(base, -48, -48, -48);
  Canvas.Brush.Style = bsClear;
  DrawShapeStep(Canvas, Kind, PieRect, bar, ShapeRect, 0, Control);
  DrawShapeStep(Canvas, Kind, PieRect, bar, ShapeRect, 1, Control);
  Canvas.Brush.Style = bsSolid;
}

int PieSectorSeries(int Sector, int Count, bool Monochrome) {
  // Colours by sector mod 8 alone would draw the small last sector ("その他") in the first one's
  // colour beside it, the two read as one; the series 2 colour differs from both neighbours.
  if (!Monochrome && Count > 2 && Sector == Count - 1 && Sector % 8 == 0) return 2;
  return Sector;
}

void FillPrintedSwatch(TCanvas& Canvas, const TRect& PageRect, int Series) {
  Canvas.Pen.Color = clBlack;
  Canvas.Pen.Style = psSolid;
  if (Series < 0) {
    Canvas.Brush.Color = clBlack;
    Canvas.Brush.Style = bsSolid;
  } else if (nk::PrinterType == 0) {
    Canvas.Brush.Color = MonochromeFill(Series % 10);
    Canvas.Brush.Style = nk::HatchStyles[Series % 10];
  } else {
    Canvas.Brush.Color = GraphColors[Series % 8];
    Canvas.Brush.Style = bsSolid;
  }
  Canvas.Rectangle(PageRect);
}

namespace {

// The canvas set for a legend label's text: its font and colour on a clear brush; the label's
// alignment as DT_ flags.
unsigned TakeLegendLabel(TCanvas& Canvas, const TLabel& TextLabel) {
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsClear;
  Canvas.Font.Assign(TextLabel.font());
  Canvas.Font.Color = TextLabel.FontColor;
  return TextLabel.Alignment == taRightJustify ? DT_RIGHT : TextLabel.Alignment == taCenter ? DT_CENTER : DT_LEFT;
}

}  // namespace

void DrawLegendSwatch(TCanvas& Canvas, const QWidget* Swatch, const TLabel* TextLabel, int Series, const QString& Text,
                      const QWidget* Band) {
  if (Swatch != nullptr) FillPrintedSwatch(Canvas, PrinterRect(TRect::FromQRect(Swatch->geometry()), Band, 0, 0), Series);
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsClear;
  if (TextLabel == nullptr) return;
  const unsigned align = TakeLegendLabel(Canvas, *TextLabel);
  PageDrawText(Canvas, Text, TRect::FromQRect(TextLabel->geometry()), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align,
               Band);
}

THeadingParts SplitHeading(const QString& Text) {
  const int colon = Text.lastIndexOf(u'：');
  if (colon < 0) return {Text, QString(), QString()};
  const QString tail = Text.startsWith(u'(') && Text.endsWith(u')') ? QStringLiteral(")") : QString();
  return {Text.left(colon + 1), Text.mid(colon + 1, Text.size() - colon - 1 - tail.size()), tail};
}

void DrawLegendHeading(TCanvas& Canvas, const TLabel* TextLabel, const QString& Text, const QWidget* Band) {
  if (TextLabel == nullptr) return;
  const unsigned align = TakeLegendLabel(Canvas, *TextLabel);
  const THeadingParts parts = SplitHeading(Text);
  PageDrawCaptionedAmount(Canvas, parts.Head, parts.Figure, parts.Tail, TRect::FromQRect(TextLabel->geometry()),
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align, Band);
}

void ClearPlot(TCanvas& C, const QWidget* PaintBox, const QWidget* Control) {
  C.Brush.Color = clWhite;
  C.Brush.Style = bsSolid;
  C.FillRect(PageRectOf(0, 0, PaintBox->width(), PaintBox->height(), Control));
}

void StartPlot(TCanvas& C, bool Negative, const TRect& Band, const QWidget* Control) {
  if (Negative) {
    C.Brush.Color = kNegativeBand;
    C.FillRect(PageRectOf(Band.Left, Band.Top, Band.Right, Band.Bottom, Control));
    C.Brush.Color = clWhite;
  }
  C.Font.Name = kPlotFont;
  C.Font.Size = kPlotLabelPoints;
  C.Font.Style = 0;
  C.Font.Color = clBlack;
  C.Brush.Style = bsClear;
}

void DrawPeriodSlots(TCanvas& Canvas, const TRect& Plot, int Width, int Periods, int PeriodType,
                     TDateTime StartDate, const QWidget* Control) {
  const auto x = [&](int i) { return Plot.Left + RoundPixel(static_cast<double>(Width) / Periods * i); };
  QString text;
  int drawnLine = std::numeric_limits<int>::min();
  for (int p = 0; p < Periods; ++p) {
    const int right = x(p + 1);
    // Over a long period many slots share a pixel: their edge lines fall on one line already
    // drawn, and a label clipped to a slot of no width shows nothing. Only what shows is drawn
    // (thousands of slots otherwise took seconds a paint); wider slots draw as they always did.
    if (right != drawnLine) {
      DottedPageLine(Canvas, clGray, right, Plot.Bottom, right, Plot.Top, Control);
      drawnLine = right;
    }
  }
  DrawSlotLabels(Canvas, Plot, Periods, x, [&](int p) {
    PeriodLabelText(PeriodType, p, text, StartDate);
    return text;
  }, Control);
}

void DrawSlotLabels(TCanvas& Canvas, const TRect& Plot, int Slots, const std::function<int(int)>& SlotLeft,
                    const std::function<QString(int)>& Label, const QWidget* Control) {
  // Where the period is longer than its slot, clipped to the slot its label would lose its last
  // characters ("24/0", "10" for "10月") and run into the next one's: such a label stands whole on
  // its slot's middle, across the halves of the slots beside it, where it keeps clear of the label
  // before it and of the box's edges; those slots then go without one. A label that fits its slot
  // stands in it, as it always did.
  constexpr int kRoomRight = 16;  // of the 24 pixels the plot leaves right of it in the paint box
  int taken = std::numeric_limits<int>::min();
  for (int q = 0; q < Slots; ++q) {
    const int left = SlotLeft(q), right = SlotLeft(q + 1);
    // (A label's room never starts right of its slot's left edge.)
    if (right <= left || left < taken) continue;
    const QString text = Label(q);
    const int width = PlotLabelWidth(text);
    TRect room(left, Plot.Bottom + 2, right, Plot.Bottom + 15);
    const bool wider = width > right - left;
    if (wider) {
      // Beside the plot's ends the label moves inward (as far as its slot) to stay in the box.
      const int end = Plot.Right + kRoomRight;
      room.Left = std::clamp((left + right - width) / 2 - 1, std::min(left, Plot.Left), std::max(left, end - width - 2));
      room.Right = room.Left + width + 2;
      if (room.Left < Plot.Left || room.Right > end || room.Left < taken) continue;
    }
    taken = room.Right + (wider ? 2 : 0);
    PageDrawText(Canvas, text, room, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
}

void DottedPageLine(TCanvas& Canvas, TColor Colour, int X1, int Y1, int X2, int Y2, const QWidget* Control) {
  if (Control != nullptr) {
    PageLine(Canvas, Colour, 1, X1, Y1, X2, Y2, Control);
  } else if (Y1 == Y2) {
    DrawDottedHLine(Canvas, Colour, 1, X1, X2, Y1);
  } else {
    DrawDottedVLine(Canvas, Colour, 1, X1, std::min(Y1, Y2), std::max(Y1, Y2));
  }
}

QString RangeTipText(int PeriodType, int N, TDateTime StartDate) {
  QString first, last;
  PeriodTipText(PeriodType, 0, first, StartDate);
  PeriodTipText(PeriodType, N, last, StartDate);
  return first + u'～' + last;
}

QString RangeTipSample(int PeriodType) {
  return PeriodType == ptDay     ? QStringLiteral("yyyy年mm月dd日～yyyy年mm月dd日")
         : PeriodType == ptMonth ? QStringLiteral("yyyy年mm月～yyyy年mm月")
                                 : QStringLiteral("yyyy年～yyyy年");
}

}  // namespace nkgrf
