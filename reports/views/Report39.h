#pragma once
// The portfolio report of the investment analysis ("ポートフォリオ"): the holdings grouped by
// brand, brand kind or risk class as a pie with a legend of each group's share and amount, by
// the amount invested or by the valuation. One page, no file output.
//
// The request's [REPORT] keys: InvestDate, PFolioType (0 by brand, 1 by brand kind, 2 by risk),
// PFolioOrder (0 by the amount invested, else by the valuation); section [PFOLIO]: the groups in
// ascending order, TAB fields (1-based): 2 name, 4 amount invested, 5 valuation. Sector i,
// legend row i and printed legend line i show row count - 1 - i, so the largest comes first, at
// twelve o'clock and at the top of the legend. Only the total, the shares and the pie are
// computed here; the data set's tables are not read.
#include <QStringList>

#include <memory>
#include <vector>

#include "invest/PieWedges.h"
#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "reports/views/GraphReportForm.h"
#include "store/TypeDef.h"

class QLabel;
class TGridEs;
class TPaintBox;

namespace nk::repo {

// The amount of a [PFOLIO] row: its valuation when Order is not 0, else its amount invested.
nk::WideSum PFolioAmount(const QString& Row, int Order);
// The share and amount text of a legend line: "12.34 %" and the amount right-aligned in 16
// characters; "-- %" when there is no total or the amount is not positive.
QString PFolioShareText(nk::WideSum Amount, nk::WideSum Total);

// The boundary points and drawn flags of the pie (MakePieData), relative to the centre with y
// upwards, on an ellipse of RadiusX by RadiusY: PositionList[0] straight up, PositionList[i + 1]
// the end of sector i.
struct PieData {
  nk::PieWedges Wedges;                // values, total, angles
  std::vector<TPoint> PositionList;    // count + 1 points
  std::vector<bool> PieGraph;          // sector i is drawn (a share of 0.1 % or more)
};
PieData MakePieData(const QStringList& PFolioList, int Order, int RadiusX = nk::kPieRadiusX,
                    int RadiusY = nk::kPieRadiusY);

// One line of the printed legend.
struct PFolioLegendLine {
  bool Swatch = false;    // the colour swatch is drawn
  bool Overflow = false;  // the line stands for this row and all after it ("    他N件")
  QString Name;
  QString Value;          // share and amount
};
// The printed legend for a graph band BandHeight high: lines Step apart, the swatch ColorTop
// and the name NameTop below a line's top. It ends after the last row or after the first line
// that no longer fits, which then sums up the rows left.
std::vector<PFolioLegendLine> PFolioLegendLines(const QStringList& PFolioList, int Order, nk::WideSum Total,
                                                int BandHeight, int Step, int ColorTop, int NameTop);

// The brush of sector (legend line) i on a monochrome page: grey, light grey for the ninth and
// silver for the tenth of every ten, in HatchStyles[i mod 10].
TBrush MonochromeBrush(int i);

// Geometry of the window (screen pixels).
constexpr int kPFolioLegendLeft = 8;
constexpr int kPFolioLegendTop = 14;
constexpr int kPFolioLegendWidth = 256;
constexpr int kPFolioLegendRowHeight = 36;
constexpr int kPFolioNoteLeft = 15;

class TReport39Form : public TGraphReportForm {
  Q_OBJECT
 public:
  explicit TReport39Form(const ReportCall& Request, QWidget* parent = nullptr);
  ~TReport39Form() override;

  // The pie into PaintBox's area: on the screen (Control null) or on the page.
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control);
  std::unique_ptr<TReportPrintLayout> MakePrintLayout() override;

  TPFolioType PFolioType = pfBrand;
  int PFolioOrder = 0;
  QStringList PFolioList;  // rows of [PFOLIO]
  nk::WideSum TotalValue;  // sum of the positive amounts, exact: a share is a ratio of it
  TRect GraphRect;         // the pie's ellipse box in GraphPaintBox
  TPoint GraphCenter;
  PieData Pie;

  TGridEs* LegendGrid = nullptr;
  TPaintBox* GraphPaintBox = nullptr;
  QLabel* PFolioLabel = nullptr;

 protected:
  void SetGraphLayout() override;
  void MakeGraphData() override;
  void PanelPaintBoxPaint(TCanvas& Canvas) override;

 private:
  void ReadRequest();
  void MakePieData();
  void DrawPieSector(int Index, TCanvas& Canvas, const QWidget* Control);
  void LegendGridDrawCell(int ACol, int ARow, const TRect& Rect);
};

}  // namespace nk::repo
