#pragma once
// The budget-against-actual graph: for every category of the key list one row with two
// horizontal bars, the budget (series 0, the upper bar) and the actual amount (series 1) of the
// report period, against a value axis along the bottom that runs both ways from zero. The rows
// are shown a page at a time: on the screen one row for every 40 pixels of the paint box beyond
// the first 32, on paper 14; categories of different groups never share a page.
//
// The window is the graph window (GraphForm.h) without its options: the legend grid lists
// the categories, the legend labels above the plot name the two series, and the hover tip shows
// the category's budget, actual amount and their difference.
//
// The period comparison graph is this window with the amounts of two periods in place of budget
// and actual: series 0 the first period (REPORTDATE1 .. REPORTDATE2), series 1 the second
// (REPORTSDATE1 .. REPORTSDATE2); the legend and the tip name the periods, and the header shows
// the request's group filter instead of the period. The month-by-month year-over-year graph
// (Graph08.h) stands the bars upright.
#include <QApplication>
#include <QLabel>

#include "graphs/GraphForm.h"
#include "graphs/GrfGlobals.h"

namespace nkgrf {

// Category rows of a screen page for a paint box this high: one for every 40 pixels beyond the
// first 32, at least one.
int BarRowsPerPage(int PaintBoxHeight);
// Category rows of a printed page.
constexpr int kPrintBarRows = 14;

// Width of the legend grid (one column of category names).
constexpr int kBarLegendGridWidth = 208;

// The printed legend of a bar graph: the widths of the two series' names, the second swatch's
// and name's x, and whether the group filter stands in the period's place.
struct BarPrintLegend {
  int NameWidth1 = 40, Swatch2X = 104, Name2X = 144, NameWidth2 = 40;
  bool GroupFilter = false;
};

class TGraph05Form : public TGraphForm {
  Q_OBJECT
 public:
  // The two amounts of a category (or a month slot): element i is series i.
  using TValueArray = std::array<Currency, 2>;

  explicit TGraph05Form(const GraphRequest& ARequest, QWidget* parent = nullptr);

  void GraphDisp() override;
  PlotKind Plot() const override { return PlotKind::Bars; }
  // The printed legend's places.
  virtual BarPrintLegend PrintLegend() const;
  // Loads the page's amounts and lays the plot out inside GraphArea's size.
  virtual void MakePageData(const QWidget* GraphArea);
  // Draws the page onto PCanvas; Control null for the screen, else the print layout's paint box
  // through which everything maps onto the page.
  virtual void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control);

  // Category rows of a screen page for a paint box this high; of a printed page (0: the printed
  // pages are the screen's).
  virtual int ScreenRows(int PaintBoxHeight) const { return BarRowsPerPage(PaintBoxHeight); }
  virtual int PrintRows() const { return kPrintBarRows; }
  // The pages of PrintRows categories each (the preview's pages); the print range counts them.
  int PrintPageCount() const override;

  // The page as the user sees it (tests, the print layout).
  const std::vector<TValueArray>& Values() const { return ValueList; }
  int CatTitleSize = 0;
  // x of an amount; Reduce narrows the plot (on paper, room for the value labels).
  int ValueX(Currency v, int Reduce = 0) const;
  // y of the top of category row p of the page.
  int RowY(int p) const;
  // Bar of category Index (within the page) and series; a negative amount gives Right < Left.
  virtual TRect BarRect(int Index, int Series, int Reduce = 0) const;
  // Category (or slot) and series under a point of the paint box; Index -1 for none.
  virtual void HitTest(int X, int Y, int& Index, int& Series) const;
  // The hover tip's heading and its three lines (caption, value text), as drawn.
  virtual QString TipHeading() const;
  virtual QString TipLine(int Line) const;
  // The group caption of the page as the type label and the printed page show it.
  virtual QString PageTypeText() const;
  // Legend texts of the two series (the printed legend takes them).
  QString SeriesName(int Series) const { return (Series == 0 ? NameLabel1 : NameLabel2)->text(); }

  QLabel* ColorLabel1 = nullptr;  // swatch of series 0
  QLabel* NameLabel1 = nullptr;
  QLabel* ColorLabel2 = nullptr;  // swatch of series 1
  QLabel* NameLabel2 = nullptr;

 protected:
  void FormShow() override;
  void FormResize() override;
  // The legend grid and the paint box placed for the window's size.
  virtual void PlaceGraphArea();
  // The KeyList field (4 or 5) that holds the amount of a series: the budget graph's actual
  // amount (series 1) is field 4, its budget field 5; the comparison's first period field 4.
  int FieldOfSeries(int Series) const { return (Series == 0) == FPeriodCompare ? 4 : 5; }
  // The captions of the tip's three lines and the text its caption column is sized by.
  virtual QString TipCaption(int Line) const;
  virtual QString TipKeySample() const {
    return FPeriodCompare ? QStringLiteral("   yyyy/mm/dd ～ yyyy/mm/dd") : QStringLiteral("   予算");
  }
  // The shape kind of the bars (the year-over-year graph stands them upright; upright bars print
  // no amounts beside them).
  virtual int BarShape() const { return gsHorizontalBar; }
  // Whether the tip widens for a long category name; whether it drops below the pointer near the
  // top of the paint box.
  virtual bool TipFitsNames() const { return true; }
  virtual bool TipDropsBelow() const { return true; }
  // A horizontal hover line across the plot at the pointer.
  void DrawHoverLine(TCanvas& Canvas) override;
  // The group filter label in the period label's place (the comparison and year-over-year graphs).
  void UseGroupLabel();

  void PrepareTip() override;
  void DrawTip(TCanvas& Canvas, int X, int Y) override;
  // The swatch of tip line Line at top t (false: none) and its colour.
  virtual bool TipSwatch(int Line, int t, TRect& R, TColor& Colour) const;
  virtual void DrawGraphBar(int Index, int Series, const QWidget* Control, TCanvas& Canvas, bool Lighten);
  // The options panel above the legend grid, the grid below it and the paint box beside them.
  void PlaceBelowOptions();
  void LegendDrawCell(TCanvas& Canvas, int ARow, const TRect& Rect);
  // The swatch and name of a legend label pair at x (swatch) in the graph panel.
  void PlaceLegend(int SwatchX1, int NameX1, int NameWidth1, int SwatchX2, int NameX2, int NameWidth2);
  // Amount of a KeyList field in currency units as Currency.
  static Currency FieldAmount(const QString& Text);

  std::vector<TValueArray> ValueList;
  int FLegendX[6] = {16, 56, 40, 104, 144, 40};  // swatch, name, name width of the two series
  bool FPeriodCompare = false;  // the period comparison graph
};

// The window while it is open.
extern TGraph05Form* Graph05Form;

}  // namespace nkgrf
