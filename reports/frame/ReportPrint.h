#pragma once
// The print layout of the report windows: one hidden page (page panel, header band with its
// labels and the column-title row, detail band with a grid) onto which every page of an open
// report window is rendered for the print preview, and PrintReport, which renders the pages and
// then previews them or prints a page range.
//
// The layout draws nothing of its own: the header band's labels and rule are copied onto each
// page by DrawBandControls, and the column titles and rows are drawn by the report window's own
// DrawHeader and DrawDetail with the layout's controls as Control, so the page routines put them
// at printer coordinates. What one report's layout adds follows from its window, so every report
// window prints through this one layout:
//   - the paper is A4 in the orientation of the window's page;
//   - a header label of the window's own (the group label of the category reports, the comment
//     of the brand reports) prints with its caption where the window shows it;
//   - a window that hides its period label or its title row (the diary) prints neither, and a
//     page without a key caption prints no type caption.
#include <QWidget>

class TCanvas;
class TGridEs;
class TLabel;
class TPaintBoxEs;
class TPreviewReport;
class TReportBand;

namespace nk::repo {

class TPreviewForm;
class TReportForm;

// What PrintReport renders a window's pages with: TPrnForm below for the reports of rows; a
// report whose page is a drawing (the investment graphs) brings its own through
// TReportForm::MakePrintLayout.
class TReportPrintLayout {
 public:
  explicit TReportPrintLayout(TReportForm& Window) : FWindow(Window) {}
  virtual ~TReportPrintLayout() = default;
  TReportPrintLayout(const TReportPrintLayout&) = delete;
  TReportPrintLayout& operator=(const TReportPrintLayout&) = delete;

  // Takes the window's page, bands, columns and captions, sets the preview's paper, caption,
  // page count and print range.
  virtual void Prepare(TPreviewForm& Preview) = 0;
  // Renders page Page (1-based) of the window into Preview; the window's PageIndex is back as it
  // was afterwards. False when the page could not be saved (the preview has told the user) or
  // its drawing failed (the user is told); such a page is still saved.
  virtual bool RecordPage(TPreviewForm& Preview, int Page) = 0;
  // Prepare, then every page in order, stopping at the first that fails (false then; the
  // preview's page count is the pages written).
  bool PrevReport(TPreviewForm& Preview);

 protected:
  TReportForm& FWindow;
};

class TPrnForm : public QWidget, public TReportPrintLayout {
 public:
  // Window: the open report window whose pages are rendered.
  explicit TPrnForm(TReportForm& Window);

  void Prepare(TPreviewForm& Preview) override;
  bool RecordPage(TPreviewForm& Preview, int Page) override;

  TPreviewReport* PreviewReport1 = nullptr;
  TReportBand* HeaderBand = nullptr;
  TLabel* ReportTitleLabel = nullptr;
  TLabel* PeriodLabel = nullptr;
  TLabel* SysDateLabel = nullptr;
  TLabel* SysPageLabel = nullptr;
  TLabel* TypeLabel = nullptr;
  TLabel* HeaderBottomLabel = nullptr;
  TPaintBoxEs* TitlePaintBox = nullptr;
  TReportBand* DetailBand = nullptr;
  TGridEs* DetailGrid = nullptr;

 private:
  void CopyWindowLayout();
  void CopyOwnLabels();
  void RenderPage(TCanvas& Canvas, int Page);
};

// Renders the window's pages into a new preview, then previews them (Preview) or prints the
// window's page range. Printing renders every page first; the preview renders its first page
// before it shows and the others when they are shown or printed, or while it waits. Afterwards the window shows the page it showed before. A preview closed
// in any way but its back button closes the window (the report ends); the back button returns
// to the window where the preview was, its pages built afresh (a page beyond the new last page
// shows the last page).
void PrintReport(TReportForm& Window, bool Preview);

// Fills the report windows' print and preview calls (ReportPrint()).
void RegisterReportPrinting();

}  // namespace nk::repo
