#pragma once
// The report window of the investment analysis' graphs (the price history and the portfolio):
// one page whose body is a drawing, not rows. It is the common report window without the
// column-title row, the page label and the grid: the header band shows the valuation date
// (InvestDateLabel) and the graph's caption (TypeLabel), the body band GraphPanel holds the
// graph report's legend and paint boxes over PanelPaintBox, which draws their frames. The file
// button stays disabled (these reports write no file) and the page is printed through the
// report's own print layout (MakePrintLayout).
//
// Layout runs at every ReportDisp (first showing, resizes, the layout dialog, the return from
// the preview): the body band takes the place of the grid band, then SetGraphLayout places the
// report's controls in it and MakeGraphData recomputes what they draw for their sizes.
#include <functional>

#include "platform/DateTime.h"
#include "platform/DrawGrid.h"
#include "reports/frame/ReportForm.h"

class QLabel;
class TGridEs;
class TPaintBox;
class TReportBand;

namespace nk::repo {

// Header geometry of the graph reports (screen pixels).
constexpr int kGraphHeaderHeight = 64;
constexpr int kGraphInvestDateLeft = 8;
constexpr int kGraphInvestDateTop = 4;
constexpr int kGraphInvestDateWidth = 129;
// The caption sits clear of the header band's bottom rule (a 15-pixel font needs 18 rows).
constexpr int kGraphTypeTop = 42;
// Colour of the frames PanelPaintBox draws around the legend and the graphs.
constexpr TColor kGraphFrameColor = 0xFF0000;  // blue (TColor is BGR)
constexpr int kGraphFrameBand = 8;

class TGraphReportForm : public TReportForm {
  Q_OBJECT
 public:
  explicit TGraphReportForm(const ReportCall& Request, QWidget* parent = nullptr);

  // The graph's caption (TypeLabel), fixed for the window.
  QString GetTypeCaption() override { return FTypeCaption; }
  // One page of no rows: places the body band and the graph, recomputes the graph.
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid*, TCanvas&, int, int, const TRect&, const QWidget*) override {}
  void BuildPageList() override;

  TDateTime InvestDate = 0;  // the valuation date
  TReportBand* GraphPanel = nullptr;
  TPaintBox* PanelPaintBox = nullptr;
  QLabel* InvestDateLabel = nullptr;

 protected:
  // Places the report's controls in GraphPanel (its size is set).
  virtual void SetGraphLayout() = 0;
  // Recomputes what the graph draws for the controls' current sizes.
  virtual void MakeGraphData() = 0;
  // Fills PanelPaintBox and frames the report's areas (PanelPaintBoxPaint).
  virtual void PanelPaintBoxPaint(TCanvas& Canvas) = 0;
  void SetTypeCaption(const QString& Caption) { FTypeCaption = Caption; }
  // "評価日:" and the valuation date.
  static QString InvestDateText(TDateTime Date);
  // A white paint box in GraphPanel; a click on it ends a title's editing.
  TPaintBox* NewGraphPaintBox();
  // A legend grid in GraphPanel: two columns, no fixed rows or columns and no grid lines,
  // white, "ＭＳ Ｐゴシック" 9 points, rows DefaultRowHeight high, its cells drawn by DrawCell
  // (column, row, rectangle) alone.
  TGridEs* NewLegendGrid(TScrollStyle ScrollBars, int DefaultRowHeight,
                         std::function<void(int, int, const TRect&)> DrawCell);
  // The canvas of a legend grid with the cell (ACol, ARow) at Rect filled white and the grid's
  // font set in black; null when the grid has no canvas or the cell lies outside it.
  static TCanvas* ClearLegendCell(TGridEs* Grid, int ACol, int ARow, const TRect& Rect);

 private:
  QString FTypeCaption;
};

// A frame in kGraphFrameColor around a control's bounds, with a band of BandHeight above it.
void DrawControlFrame(TCanvas& Canvas, const QWidget* Control, int BandHeight);

}  // namespace nk::repo
