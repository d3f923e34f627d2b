#pragma once
// Routines every graph window and print layout shares: paging the key list into pages of one
// group, the texts of a period, the value-axis scale, the spacing of period labels, the geometry
// of a slot of bars, the gradient painter of bars and pie sectors, and a legend line on a printed
// page. None keeps state: they read the key lines and the graph kind given, the drawing tables and the base
// currency's decimals, and return values or draw on the canvas given.
//
// Key rows (the key lines of the call, graphs/GraphWork.h): field 1 the key, field 2 the name. Key character 1 is the group ('1' asset
// account, '2' liability, '4' calculated account, '6' income, '7' expense, '9' calculated
// category), character 2 the row kind ('H' a group header row, 'W' the pie graphs' row of small
// shares), character 3 the side of a calculated key or header. A page shows rows of one group
// only; a header row belongs to no page of its own.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "graphs/GraphRequest.h"
#include "platform/Currency.h"
#include "platform/CurrencyChecked.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"

class QWidget;
class TLabel;

namespace nkgrf {

// Period types (the period radio group's items) and graph types (the graph radio group's).
enum { ptDay = 0, ptMonth = 1, ptYear = 2 };
enum { gtLine = 0, gtBar = 1 };

// The plots' texts: labels in "ＭＳ ゴシック" at 9 points, and a label's width in pixels.
inline const QString kPlotFont = QStringLiteral("ＭＳ ゴシック");
constexpr int kPlotLabelPoints = 9;
int PlotLabelWidth(const QString& Text);
// A pie legend's share followed by its amount right-justified to 13 characters, with a blank
// between them where the amount fills the 13 and the share ends in a figure or "%", so that a
// share never runs into a long amount's digits.
QString PieLegendShareAndAmount(const QString& Share, const QString& Amount);
// The plots' colours: the band below zero, the hover line, the hover tip's see-through mask.
constexpr TColor kNegativeBand = 0xF8F8F8;
constexpr TColor kHoverLine = 0x02C0C0C0;
constexpr TColor kTipMask = 0x02D8D8D8;
// A name in a legend grid's cell: one line, left-aligned, vertically centred; a name longer than
// its cell ends in "…" there, where clipped at the cell's edge it would be cut through a character.
constexpr unsigned kLegendNameFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS;
// A pixel coordinate from a computed one: the nearest whole pixel, halves to even.
int RoundPixel(double V);
// Shapes of the gradient painter.
enum { gsVerticalBar = 0, gsHorizontalBar = 1, gsPie = 2 };
// The plot kinds of the graph windows: values of keys over periods as lines or bars, the
// keys' shares of 100 % over periods, two series of bars a key (or a month, or the loan's
// payments), the keys' shares as a pie. The printed page lays out its legend by the kind.
enum class PlotKind { Trend, Share, Bars, Pie };
// Dark grey of the pie legends' lines outside the pie.
constexpr TColor kDarkGrey = 0x02404040;

// GraphsPerPage that puts a whole group on one page (the pie graphs).
constexpr int kAllOnOnePage = 999999;

// Tick sets: bit d for day d (1..31), bit m for month m (1..12).
using DayTickSet = uint32_t;
using MonthTickSet = uint16_t;
constexpr DayTickSet DayTicks(std::initializer_list<int> days) {
  DayTickSet s = 0;
  for (int d : days) s |= DayTickSet(1) << d;
  return s;
}
constexpr MonthTickSet MonthTicks(std::initializer_list<int> months) {
  MonthTickSet s = 0;
  for (int m : months) s |= static_cast<MonthTickSet>(1u << m);
  return s;
}
constexpr DayTickSet kAllDays = 0xFFFFFFFEu;  // 1 .. 31
constexpr MonthTickSet kAllMonths = 0x1FFE;    // 1 .. 12

// Light grey of the monochrome rules and the legend's rows of other pages.
constexpr TColor kLightGrey = 0x02E0E0E0;

// Inside a catch block: shows Lead with the failure's own message on the next line (Lead alone
// when it has none).
void ShowGraphError(const QString& Lead);

// The key of row Index of Keys (its first field).
QString RowKey(const QStringList& Keys, int Index);
// Points a legend's group heading is set above the grid's font: 2, and 3 for the calculated
// group (third key character '3' or '8'), whose longer name stands out as the sum of the others.
int LegendHeaderGrowth(const QString& Key);
// Number of pages of Keys in graph Graph at GraphsPerPage graphs a page (0 for an empty list).
int GroupPageCount(const GraphKind& Graph, const QStringList& Keys, int GraphsPerPage);
// Page (from 0) that shows row Index; a header row gives its group's first page.
int PageOfKey(const GraphKind& Graph, const QStringList& Keys, int Index, int GraphsPerPage);
// Index of the first row of Page of Keys (0 when there are fewer pages); Count receives the
// number of its rows (at least 1).
int PageKeyRange(const GraphKind& Graph, const QStringList& Keys, int Page, int& Count, int GraphsPerPage);

// Period N after StartDate: N days, N calendar months or N years (a day past a short month's end
// falls on its last day). The tip gives "2025年5月"; the axis label "25/05".
void PeriodTipText(int PeriodType, int N, QString& Text, TDateTime StartDate);
void PeriodLabelText(int PeriodType, int N, QString& Text, TDateTime StartDate);

// Rounds the ends of the value axis outward (an end of 0 stays 0) and returns the step between
// grid lines. MaxValue is not negative. An end rounded past the amount range stops at its end.
Currency ValueAxisStep(Currency& MaxValue, Currency& MinValue);
// The values of the grid lines from Min up to Max: the multiples of Step between them (none for a
// step that is not positive), counted without leaving the amount range.
std::vector<Currency> AxisGridValues(Currency Min, Currency Max, Currency Step);
// Value - From as a double, for placing a value on an axis whose span may exceed the range.
double AxisOffset(Currency Value, Currency From);

// The label interval of the period axis (at least 1) and, by day, the days and months that get
// a label. StartMonth is year * 12 + month of the first period's start, PeriodEnd the request's
// period end; LabelWidth one label's width, AreaWidth the plot's.
int PeriodTickStep(int GraphType, int PeriodType, int Count, int StartMonth, TDateTime PeriodEnd, int LabelWidth,
                   int AreaWidth, DayTickSet& Days, MonthTickSet& Months);

// Bars of one period slot: width (1 .. 48), the room left of the first bar, the gap between bars.
void BarLayout(int Width, int PeriodCount, int BarsPerPeriod, int& BarWidth, int& Margin, int& Gap);

// Number of nested shapes a bar of that width is painted in.
int GradientSteps(int Kind, const TRect& ShapeRect);
// One bar or pie sector filled with a gradient of its series colour, lighter when Lighten, or on
// a monochrome printed page grey and hatched by series. A bar's ShapeRect is the bar; a sector's
// PieRect the circle's square and ShapeRect its two radius end points (Left, Top and Right,
// Bottom). Control null draws on the screen; else rectangles map onto the page through it.
void DrawGradientShape(TCanvas& Canvas, int Kind, const TRect& PieRect, const TRect& ShapeRect, int Series,
                       bool Lighten, const QWidget* Control);

// The series whose colour sector Sector of a pie of Count sectors takes: its own, except that a
// last sector that would take the first sector's colour right beside it (nine sectors, seventeen,
// ...) takes series 2. Monochrome pages keep the sector's own series (their ten fills differ).
int PieSectorSeries(int Sector, int Count, bool Monochrome);

// The fill of series Series on a printed page (colour, or on a monochrome printer grey and hatch
// by series: light grey for 8, silver for 9), drawn as a rectangle at PageRect with a black pen.
void FillPrintedSwatch(TCanvas& Canvas, const TRect& PageRect, int Series);

// A dotted line on the screen; on a page (Control given) a thin solid one.
void DottedPageLine(TCanvas& Canvas, TColor Colour, int X1, int Y1, int X2, int Y2, const QWidget* Control);
// The period slots under a bar plot of Periods slots across Plot (Width wide): a dotted line at
// each slot's right edge and the period's label centred below it (DrawSlotLabels).
void DrawPeriodSlots(TCanvas& Canvas, const TRect& Plot, int Width, int Periods, int PeriodType,
                     TDateTime StartDate, const QWidget* Control);
// The labels under a plot's Slots slots (slot q from SlotLeft(q) to SlotLeft(q + 1)), each whole:
// centred in its slot where it fits; a wider one centred on its slot's middle where it has room
// beside the label before it, so that labels stand on every so many slots; none past the plot's
// left edge or the paint box's right edge.
void DrawSlotLabels(TCanvas& Canvas, const TRect& Plot, int Slots, const std::function<int(int)>& SlotLeft,
                    const std::function<QString(int)>& Label, const QWidget* Control);
// The start of a plot's page: ClearPlot fills the paint box white; StartPlot shades Band (the
// plot below zero) when Negative, then sets the labels' font, black on a clear brush.
void ClearPlot(TCanvas& Canvas, const QWidget* PaintBox, const QWidget* Control);
void StartPlot(TCanvas& Canvas, bool Negative, const TRect& Band, const QWidget* Control);

// The hover title of a running total up to period N: the first period's start written as the
// period type writes it, "～", then the period ("2024年4月～2024年6月"); and the widest such title
// ("yyyy年mm月～yyyy年mm月") for sizing.
QString RangeTipText(int PeriodType, int N, TDateTime StartDate);
QString RangeTipSample(int PeriodType);

// One legend line of a printed page: the swatch control's rectangle in the series' fill (black
// for a negative series), then Text in TextLabel's font and place. Either control may be null.
void DrawLegendSwatch(TCanvas& Canvas, const QWidget* Swatch, const TLabel* TextLabel, int Series, const QString& Text,
                      const QWidget* Band);
// A heading "caption：figure" or "(caption：figure)" in its parts: the caption up to its last "：",
// the figure (an amount or a date) and the closing ")"; a text with no "：" is all caption.
struct THeadingParts {
  QString Head, Figure, Tail;
};
THeadingParts SplitHeading(const QString& Text);
// A printed legend heading ("総額：…", "借入額：…") in TextLabel's font and place: whole where the
// window would show it whole in the label, else its caption with the "#" marks that fit, never a
// cut figure (PageDrawCaptionedAmount).
void DrawLegendHeading(TCanvas& Canvas, const TLabel* TextLabel, const QString& Text, const QWidget* Band);

}  // namespace nkgrf
