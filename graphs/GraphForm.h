#pragma once
// The graph window every graph of the library is built on: a button bar (page buttons, preview,
// print, printer set-up, close), a header with the period and the title edited in place, a
// legend grid of every key row, the options (period type, graph type, graphs per page) and the
// graph's paint box, a page at a time, with a hover tip of the values under the pointer. Each
// graph window (the trend, composition trend, bar, pie, year-over-year and loan windows) is one
// class below it that makes and draws its plot; the bar windows (the budget-against-actual and
// period comparison, year-over-year and loan windows) take the parts they share from here
// (GraphFormBars.cpp): a legend grid of names, the series legend above the plot, the three-line
// tip.
//
// One drawing routine serves the screen and the printed page: MakePageData fills the window's plot
// (a plot object: TrendPlot.h, SharePlot.h, BarPlot.h, PiePlot.h, LoanPlot.h) and lays it out
// inside a paint box (the window's or a print layout's); DrawPaintBox draws it on a canvas,
// mapping through Control onto a page when one is given. The window keeps the laid-out plot's
// area and value axis for its tip and hover line.
//
// On the screen the page is drawn once into an image (GraphDisp and every resize); a paint
// shows that image and draws the hover line, the tip and the lightened bar over it, so moving
// the pointer repaints nothing but those.
//
// The category graphs take the category options: expenses (and calculated categories of the
// expense side) lie below zero, each period shows its own total unless "累積" sums them from the
// first period on, the window opens as a bar graph, and the header shows the request's group
// filter below the period.
#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "controls/CompoEsControls.h"
#include "graphs/GCommon.h"
#include "graphs/GraphRequest.h"
#include "graphs/GraphWork.h"
#include "graphs/SeriesLegend.h"
#include "graphs/TrendPlot.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"
#include "print/Printer.h"

class QAbstractButton;
class QFrame;
class QLabel;
class TCheckBoxEs;
class TComboEs;
class TEditEs;
class TEditLabelEs;

namespace nkgrf {

class TBarPlot;
class TLoanPlot;
struct TPeriodAxis;
class TPiePlot;

// Values of one period, element i for graph i of the page.
using TValueArray = TTrendPlot::TValueArray;

// Which period types a graph type allows over D1 .. D2, and the type a choice then becomes.
struct PeriodTypeChoice {
  std::array<bool, 3> Enabled{true, true, true};  // 日別, 月別, 年別
  int PeriodType = ptDay;
};
PeriodTypeChoice UpdatePeriodTypeRules(int GraphType, int PeriodType, TDateTime D1, TDateTime D2);
// The period type a window opens with: by month when the period reaches a second fiscal month.
int FirstPeriodType(TDateTime D1, TDateTime D2);

// Sizes fixed by the window's design.
constexpr int kBtnPanelHeight = 33;
constexpr int kHeaderPanelHeight = 64;
constexpr int kStatusHeight = 21;
constexpr int kPagePanelWidth = 126;
constexpr int kLegendWidth = 248;
constexpr int kLegendNameWidth = 208;
constexpr int kLegendRowHeight = 18;
constexpr int kParamPanelHeight = 100;
constexpr int kSysLabelWidth = 110;
// Width of the legend grid of the bar windows (one column of names).
constexpr int kBarLegendGridWidth = 208;

class TGraphForm : public QDialog {
  Q_OBJECT
 public:
  // A window on the request of the call, which it keeps, and on the call's work (its key lines
  // and series table), which it reads while it is open.
  TGraphForm(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent = nullptr);
  ~TGraphForm() override;

  const GraphRequest& Request() const { return FRequest; }
  const GraphWork& Work() const { return FWork; }

  // Shows the current page (PageIndex).
  virtual void GraphDisp();
  // Fills the plot for the current page and lays it out inside GraphArea's size.
  virtual void MakePageData(const QWidget* GraphArea) = 0;
  // Draws the page prepared by MakePageData into PaintBox's area of PCanvas; Control null for
  // the screen, else the control through which everything maps onto a printed page.
  virtual void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) = 0;

  // Graphs per page (1, 3 or 5), graphs on this page, pages, print range, page shown, the
  // key line of the page's first graph.
  int GraphSize = 1;
  int GraphCount = 1;
  int PageCount = 0;
  int FromPage = 1;
  int ToPage = 0;
  // The paper the graph prints on: landscape A4 until the printer set-up chooses another. The
  // set-up offers paper and orientation beside the page range, so a choice made there is kept.
  TPaperSetup PrintPaper{kPaperA4, poLandscape};
  int PageIndex = 0;
  int StartIndex = 0;

  // Rows of a printed page where the paper pages the key list otherwise than the screen (0: the
  // printed pages are the screen's).
  virtual int PrintRows() const { return 0; }
  // Pages of the printed graph, which the print range (FromPage, ToPage) counts: the screen's
  // pages, unless the paper holds another number of rows a page than the window.
  int PrintPageCount() const;
  // The group caption of the page as the type label and the printed page show it.
  virtual QString PageTypeText() const;
  // Turns the window to printed page Page: StartIndex and GraphCount (and a window's own paging)
  // of that page, by the window's plot kind.
  virtual void TurnToPrintedPage(int Page);
  // The pie and the loan plot whose labels the printed page draws beside them (null in the
  // windows of other plots).
  virtual const TPiePlot* PagePie() const { return nullptr; }
  virtual const TLoanPlot* PageLoan() const { return nullptr; }
  // The bar windows' legend of their two series above the plot (null in the other windows).
  std::unique_ptr<TSeriesLegend> SeriesLegend;

  // The window's plot kind (its printed page's layout) and its label of the request's group
  // filter (null when it has none).
  virtual PlotKind Plot() const = 0;
  const TEditLabelEs* GroupFilterLabel() const { return SelectGroupLabel; }

  // Prepares the window as its first showing and activation do, without showing it (drawing a
  // graph without a screen).
  void PrepareOffScreen();

  // The page as the user sees it (tests, screenshots, the print layout).
  int PeriodType() const;
  int GraphType() const;
  int PeriodSizeOf() const { return PeriodSize; }
  const TRect& PlotRect() const { return GraphRect; }
  Currency AxisMax() const { return MaxValue; }
  Currency AxisMin() const { return MinValue; }
  Currency AxisStep() const { return ValueInterval; }
  TDateTime FirstPeriodStart() const { return StartDate; }
  int PeriodInterval_() const { return PeriodInterval; }
  // Period and (bar graph) graph under a point of the paint box; period -1 for none.
  virtual void HitTest(int X, int Y, int& Period, int& Graph) const { Period = Graph = -1; }
  int HoverPeriod() const { return GraphIndex1; }
  int HoverGraph() const { return GraphIndex2; }
  bool TipShown() const { return GraphIndex1 >= 0 && FTipEnabled; }
  // Whether the pointer's tip follows it yet (a moment after the window's first activation).
  bool HoverReady() const { return FTipEnabled; }
  QRect TipRect() const { return FTipRect; }
  QString TipTitleText() const { return GraphIndex1 >= 0 ? TipTitle(GraphIndex1) : QString(); }
  // The period tip's lines as drawn (the trend and composition trend windows): its title, then
  // for each key of the page its name, value and share, TAB-separated; empty when none shows.
  virtual QStringList TipText() const { return {}; }

  // Controls, named as the design names them.
  TPanelEs* BtnPanel = nullptr;
  TSpeedButtonEs* SpeedButton4 = nullptr;  // first page
  TSpeedButtonEs* SpeedButton5 = nullptr;  // previous page
  TSpeedButtonEs* SpeedButton6 = nullptr;  // next page
  TSpeedButtonEs* SpeedButton7 = nullptr;  // last page
  TSpeedButtonEs* FormBtn = nullptr;       // always disabled
  TSpeedButtonEs* PreviewBtn = nullptr;
  TSpeedButtonEs* PrintBtn = nullptr;
  TPanelEs* SBtnPanel = nullptr;
  QPushButton* PrinterBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  TPanelEs* HeaderPanel = nullptr;
  TEditLabelEs* PeriodLabel = nullptr;
  TEditLabelEs* ReportTitleLabel = nullptr;
  QLabel* TypeLabel = nullptr;
  QLabel* SysDateLabel = nullptr;
  QLabel* SysPageLabel = nullptr;
  TPanelEs* GraphPanel = nullptr;
  TPaintBox* PanelPaintBox = nullptr;
  TPaintBoxEs* GraphPaintBox = nullptr;
  TGridEs* LegendGrid = nullptr;
  TPanelEs* ParamPanel = nullptr;
  TRadioGroupEs* PeriodTypeGroup = nullptr;
  TRadioGroupEs* GraphTypeGroup = nullptr;
  QLabel* CountTypeLabel = nullptr;
  TComboEs* CountTypeCombo = nullptr;
  TPanelEs* Panel2 = nullptr;
  QLabel* PagePanel = nullptr;
  TEditEs* LabelEdit = nullptr;
  // "累積" in the options (running totals by choice: the category graphs, the year-over-year and
  // loan graphs) and the request's group filter in the header; null where the window has none.
  TCheckBoxEs* TotalCheckBox = nullptr;
  TEditLabelEs* SelectGroupLabel = nullptr;

  // The print procedure the print and preview buttons call with the window (Preview true for
  // the preview).
  using PrintProc = void (*)(TGraphForm* Form, bool Preview);
  PrintProc PrintGraph = nullptr;

 protected:
  // Whether values become running totals from the first period on: always for accounts, by
  // "累積" for categories.
  bool RunningTotals() const;
  // The hover tip's title for period N: the period, or the range of a running total.
  QString TipTitle(int N) const;
  // Width the tip's title needs beyond the names and values (0: the names decide).
  int TipTitleWidth() const;
  // The graph type the window opens with.
  virtual int FirstGraphType() const { return FCategoryOptions ? gtBar : gtLine; }
  // Header labels the print layout copies and edits in place; the form lays out the others.
  virtual void LayoutExtras() {}
  // Graphs a page opens with, the most a page holds, and the options panel's height.
  virtual int FirstGraphSize() const { return 5; }
  virtual int MaxGraphCount() const { return static_cast<int>(TValueArray().size()); }
  virtual int ParamPanelHeight() const { return kParamPanelHeight; }

  // The request's group filter in the header at Top, in FontName (bold, 12 pixels); "累積" in
  // the options panel at Place, a click redrawing the page.
  void AddGroupFilterLabel(const QString& FontName, int Top);
  void AddTotalCheckBox(const QRect& Place);
  // The group filter label in the period label's place (the period comparison, year-over-year
  // and loan graphs).
  void UseGroupLabel();

  // The bar windows' parts: the legend grid as one column of names (kBarLegendGridWidth wide,
  // the page's rows black, the others silver, the headers bold), the series legend above the
  // plot, and paging one screen page of Rows rows from the first page on.
  void UseNameLegend();
  void AddSeriesLegend(const QString& Name1, const QString& Name2);
  void StartRowPages(int Rows);
  void NameLegendDrawCell(TCanvas& Canvas, int ARow, const TRect& Rect);
  // A legend cell cleared to white, its brush left clear for the text.
  static void BlankLegendCell(TCanvas& Canvas, const TRect& Rect);
  // The plot's value axis and area as a laid-out plot gives them (a bar plot's own).
  void TakeAxes(const TRect& Rect, Currency Max, Currency Min, Currency Step, int ValueTitle);
  // The period labels' width and rule of a laid-out dated plot.
  void TakePeriodAxis(const TPeriodAxis& Axis);
  void TakeBarAxes(const TBarPlot& Bars);
  // Whether a click on the graph ends an edit of a header label, as a click on the panels does.
  virtual bool GraphClickEndsLabelEdit() const { return true; }
  // After the window's areas are laid out for a new size, before the page is drawn again.
  virtual void PlotAreaResized() {}
  // The bar windows' hover tip: a heading and three lines ("caption\tvalue"), a swatch before
  // each line that Swatch gives (its rectangle for a line at top t and its colour; false: none).
  // Near the top of the paint box the tip drops below the pointer (DropsBelow) or stops at the
  // box's top edge. PrepareSeriesTip sizes it: the caption column as wide as KeySample (or as a key's
  // name of the page, FitNames), the values as the axis ends.
  using SeriesTipSwatch = std::function<bool(int Line, int t, TRect& R, TColor& Colour)>;
  void PrepareSeriesTip(const QString& KeySample, bool FitNames);
  void DrawSeriesTip(TCanvas& Canvas, int X, int Y, const QString& Heading, const std::array<QString, 3>& Lines,
                     bool DropsBelow, const SeriesTipSwatch& Swatch);
  // The series' swatches of the first two lines (series 0 in the second graph colour).
  static bool SeriesSwatch(int Line, int t, TRect& R, TColor& Colour);

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

  virtual void FormShow();
  void FormActivate();
  virtual void FormResize();
  void UpdatePageButtons();
  void UpdatePeriodTypes();
  // The hover tip's sizes for the page, the lightened bar and the tip over the page image (none
  // for a window that paints its own hover).
  virtual void PrepareTip() {}
  void RenderPage();
  void EndLabelEdit();
  void EditLabelMouseUp(TEditLabelEs* Sender, int X, int Y);
  void LabelEditExit();
  // Shows page `page` (again when Always, the first and last page commands).
  void GotoPage(int page, bool Always);
  // The command of a page button (SpeedButton4 .. SpeedButton7), which the keys run too.
  void PageButtonClick(const QAbstractButton* Button);
  void CountTypeComboSelected(int index);
  virtual void LegendGridDrawCell(TCanvas& Canvas, int ACol, int ARow, const TRect& Rect);
  void LegendGridMouseUp(int X, int Y);
  // The page a click on the legend's row Row shows: the page that holds the row (a group's
  // heading: the group's first page).
  virtual int PageOfLegendRow(int Row) const;
  virtual void GraphPaintBoxPaint();
  // Draws the hover line at the pointer onto the screen canvas over the page image: the plot's
  // pixels under it darkened through silver (upright at the pointer's x unless a window lays it
  // otherwise).
  virtual void DrawHoverLine(TCanvas& Canvas);
  virtual void GraphPaintBoxMouseMove(int X, int Y);
  virtual void GraphPaintBoxMouseLeave();
  void PanelPaintBoxPaint();
  virtual void DrawGraphBar(int Period, int Graph, const QWidget* Control, TCanvas& Canvas, bool Lighten) {}
  virtual void DrawTip(TCanvas& Canvas, int X, int Y) {}
  QString ValueText(Currency v) const;
  // A sum or difference of amounts: "#" marks where it lies past what an amount holds.
  QString ValueText(const nk::WideSum& v) const;
  // The right edge of a legend name in Cell: the cell's, inside the grid's client area.
  int LegendRight(const TRect& Cell) const;
  // The hover tip's font: the legend grid's in "ＭＳ ゴシック", bold.
  QFont TipFont() const;
  // The hover tip, FTipWidth by FTipHeight, at (X, Y): Lines draws its text on the white box
  // (the tip's font, a clear brush); the box turns to the left of the pointer where the paint box
  // ends, stays inside the box's left and top edges (below the series legend), and shows through
  // its mask colour.
  void DrawTipBox(TCanvas& Canvas, int X, int Y, const std::function<void(TCanvas& c)>& Lines);
  // A tip's name (or title) in R, ending in "…" where it is longer; a figure in R, as "#" marks
  // where it is wider.
  static void DrawTipName(TCanvas& c, const QString& Text, TRect R);
  static void DrawTipFigure(TCanvas& c, const QString& Text, TRect R);
  // The tip of the period under the pointer (none beyond the window's Periods): its title, then
  // each key i of the page with its swatch, name and Value(i), and Rate(i) after it when Rate is
  // given.
  struct PeriodTipColumns {
    int Periods = 0;
    std::function<Currency(int)> Value;
    std::function<QString(int)> Rate;
  };
  void DrawPeriodTip(TCanvas& Canvas, int X, int Y, const PeriodTipColumns& Columns);
  // The texts DrawPeriodTip draws: the title, then "name TAB value [TAB rate]" for each key.
  QStringList PeriodTipLines(const PeriodTipColumns& Columns) const;
  // The start of the period (of the window's period type) that holds a day, given as a date text
  // or as a date.
  TDateTime PeriodStartOf(const QString& Text) const;
  TDateTime PeriodStartOf(TDateTime Day) const;
  int PeriodIndexOf(TDateTime Date) const;

  // Hover state.
  int GraphIndex1 = -1;  // period under the pointer
  int GraphIndex2 = -1;  // bar graph: graph whose bar is under the pointer
  int FHoverX = 0;
  int FHoverY = 0;
  bool FTipEnabled = false;  // mouse moves are handled (300 ms after the first activation)
  QRect FTipRect;
  QImage FPageImage;         // the page as last drawn on the screen

  // The plot.
  int StartDateIndex = 0;
  TRect GraphRect;
  int GraphWidth = 0;
  int GraphHeight = 0;
  TDateTime StartDate = 0;
  TDateTime LastDate = 0;
  int PeriodTitleSize = 0;
  int PeriodInterval = 1;
  int PeriodSize = 2;
  DayTickSet DDGroup = kAllDays;
  MonthTickSet MMGroup = kAllMonths;
  int ValueTitleSize = 0;
  Currency ValueInterval;
  Currency MaxValue;
  Currency MinValue;
  int GraphKeyWidth = 0;
  int GraphValueWidth = 0;
  int GraphValueChars = 0;  // the tip's values are padded to this many characters
  int FTipWidth = 0;
  int FTipHeight = 0;
  bool FShown = false;      // FormShow has run
  bool FDispEnabled = false;
  bool FFirstActivate = true;
  bool FSuspendPeriodClick = false;
  TEditLabelEs* EditingLabel = nullptr;
  // The category trends' options: running totals by "累積" and the group filter.
  bool FCategoryOptions = false;
  int FLegendWidth = kLegendWidth;  // the legend grid's (and the options panel's) width

 private:
  GraphRequest FRequest;
  const GraphWork& FWork;  // the data module's, which outlives the window
};

}  // namespace nkgrf
