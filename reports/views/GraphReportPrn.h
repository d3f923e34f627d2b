#pragma once
// The print layout of the investment analysis' graph reports: a hidden page with the header
// band (title, creation date, valuation date, caption) and the graph band (the report's notes
// and the templates of its printed legend), onto which the window's one page is drawn. The band
// labels are copied onto the page by DrawBandControls; a 3-pixel black rule runs across the top
// of the graph band; the report's print layout adds its legend list and its graphs (DrawBody).
// No frames are printed around the legend or the graphs.
#include <QString>
#include <QWidget>

#include <vector>

#include "platform/Color.h"
#include "platform/Events.h"
#include "reports/frame/ReportPrint.h"

class TCanvas;
class TLabel;
class TPreviewReport;
class TReportBand;

namespace nk::repo {

class TGraphReportForm;

class TGraphPrnForm : public QWidget, public TReportPrintLayout {
 public:
  explicit TGraphPrnForm(TGraphReportForm& Window);

  void Prepare(TPreviewForm& Preview) override;
  bool RecordPage(TPreviewForm& Preview, int Page) override;

  TPreviewReport* PreviewReport1 = nullptr;
  TReportBand* HeaderBand = nullptr;
  TLabel* ReportTitleLabel = nullptr;
  TLabel* SysDateLabel = nullptr;
  TLabel* TypeLabel = nullptr;
  TLabel* InvestDateLabel = nullptr;
  TReportBand* GraphBand = nullptr;

 protected:
  // A band label in the given font (pixel size), colour and alignment.
  TLabel* BandLabel(QWidget* Band, const QFont& Font, TColor Colour, TAlignment Alignment);
  // Takes the report's own bounds and texts from the window (after the bands).
  virtual void CopyGraphLayout() = 0;
  // Draws the legend and the graphs after the band's labels.
  virtual void DrawBody(TCanvas& Canvas) = 0;

  TGraphReportForm& FGraphWindow;
};

// Text drawn in a band label's font into the label's rectangle moved down by DY, on the page.
void DrawInLabel(TCanvas& Canvas, const TLabel* Label, const QString& Text, int DY, unsigned Format,
                 TColor Colour, const QString& FontName = QString());

}  // namespace nk::repo
