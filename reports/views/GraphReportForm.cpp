/*
 * Turns the common report window into one that shows a drawing on a single page. The constructor
 * hides the row parts and builds the body band with a white paint box; MakePageData then sizes
 * both and calls the derived report's SetGraphLayout and MakeGraphData before asking for a
 * repaint. Painting comes back through OnPaint to PanelPaintBoxPaint, and the helpers give derived
 * reports legend grids, cleared cells and frames.
 */
#include "reports/views/GraphReportForm.h"

#include <QLabel>

#include "controls/CompoEsControls.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

TGraphReportForm::TGraphReportForm(const ReportCall& Request, QWidget* parent) : TReportForm(Request, parent) {
  // The common window's row parts stay out of sight: no title row, page label, period or grid.
  TitlePanel->hide();
  SysPageLabel->hide();
  PeriodLabel->hide();
  DetailPanel->hide();
  Bevel1->hide();  // no options, no separators
  // The window shows no rule under its header: the 3-pixel rule is drawn on the printed page
  // only, along the top of the graph band.
  HeaderBottomLabel->hide();
  FileOutBtn->setEnabled(false);
  HeaderPanel->resize(HeaderPanel->width(), kGraphHeaderHeight);
  TypeLabel->move(kGraphInvestDateLeft, kGraphTypeTop);

  InvestDateLabel = new QLabel(HeaderPanel);
  InvestDateLabel->setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold));
  InvestDateLabel->setGeometry(kGraphInvestDateLeft, kGraphInvestDateTop, kGraphInvestDateWidth, 14);

  GraphPanel = new TReportBand(ReportPagePanel);
  GraphPanel->BandType = btDetail;
  GraphPanel->Events.OnClick = [this] { EndLabelEdit(); };
  GraphPanel->setMouseTracking(true);
  GraphPanel->installEventFilter(this);
  PanelPaintBox = NewGraphPaintBox();
  PanelPaintBox->OnPaint = [this](QObject*) {
    // The derived painter takes the canvas by reference, so a null one has to be turned away here.
    if (PanelPaintBox->Canvas() != nullptr) PanelPaintBoxPaint(*PanelPaintBox->Canvas());
  };
}

TPaintBox* TGraphReportForm::NewGraphPaintBox() {
  auto* box = new TPaintBox(GraphPanel);
  box->SetParentColor(false);
  box->SetColor(clWhite);
  box->OnClick = [this](QObject*) { EndLabelEdit(); };
  return box;
}

TGridEs* TGraphReportForm::NewLegendGrid(TScrollStyle ScrollBars, int DefaultRowHeight,
                                         std::function<void(int, int, const TRect&)> DrawCell) {
  auto* grid = new TGridEs(GraphPanel);
  grid->setFrameShape(QFrame::NoFrame);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetGridLineWidth(0);
  grid->SetOptions(0);
  // With default drawing off, DrawCell has to paint the ground as well as the text;
  // ClearLegendCell does the ground.
  grid->SetDefaultDrawing(false);
  grid->SetScrollBars(ScrollBars);
  grid->SetColor(clWhite);
  grid->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  grid->SetDefaultRowHeight(DefaultRowHeight);
  grid->SetColCount(2);
  grid->OnDrawCell = [DrawCell = std::move(DrawCell)](QObject*, int c, int r, const TRect& rect, TGridDrawState) {
    DrawCell(c, r, rect);
  };
  return grid;
}

TCanvas* TGraphReportForm::ClearLegendCell(TGridEs* Grid, int ACol, int ARow, const TRect& Rect) {
  TCanvas* cv = Grid->Canvas();
  // Both indexes are checked from zero up to one below the count: with two columns, ACol 2 gives
  // null and nothing is painted. Callers must test the result before they draw.
  if (cv == nullptr || ACol < 0 || ACol >= Grid->ColCount() || ARow < 0 || ARow >= Grid->RowCount()) return nullptr;
  cv->Font.Assign(Grid->font());
  cv->Font.Color = clBlack;
  cv->Brush = TBrush{clWhite, bsSolid};
  cv->FillRect(Rect);
  return cv;
}

QString TGraphReportForm::InvestDateText(TDateTime Date) { return QStringLiteral("評価日:") + FormatDateText(Date); }

void TGraphReportForm::BuildPageList() { PageList = QStringList{QStringLiteral("1;1;1")}; }

void TGraphReportForm::MakePageData(TDrawGrid* Grid) {
  Grid->SetRowCount(0);
  // The file button is never offered (ReportDisp has just set the action buttons).
  FileOutBtn->setEnabled(false);
  // The band's geometry comes first because SetGraphLayout places controls inside it, and
  // MakeGraphData works from the sizes those controls then have. Another order would compute the
  // graph for the previous size.
  GraphPanel->setGeometry(DetailPanel->geometry());
  PanelPaintBox->setGeometry(GraphPanel->rect());
  SetGraphLayout();
  MakeGraphData();
  PanelPaintBox->update();
}

void DrawControlFrame(TCanvas& Canvas, const QWidget* Control, int BandHeight) {
  TRect r = TRect::FromQRect(Control->geometry());
  DrawGraphFrame(Canvas, r, kGraphFrameColor, BandHeight);
}

}  // namespace nk::repo
