#pragma once
// The trend graphs' print layout: a landscape A4 page with a header band (period, title, group
// of the page, date and page number) and a graph band (the legend of the page's graphs at the
// left, the graph beside it), laid out in screen pixels and drawn onto each printed page through
// the page primitives. The layout is never shown; PrevReport renders every page of the graph
// window into the preview.
#include <QImage>
#include <QWidget>

#include <functional>

#include "graphs/GrfHeadless.h"
#include "platform/Gdi.h"

class TPreviewReport;
class TReportBand;
class TLabel;

namespace nkgrf {

class TGraph01Form;
class TPreviewForm;

class TPrn01Form : public QWidget {
 public:
  // Source: the open graph window whose pages are rendered.
  explicit TPrn01Form(TGraph01Form* Source);

  // Renders every page of the source window into Preview; false when a page could not be saved
  // (the preview has told the user).
  bool PrevReport(TPreviewForm& Preview);

  TPreviewReport* PreviewReport1 = nullptr;
  TReportBand* HeaderBand = nullptr;
  TLabel* PeriodLabel = nullptr;
  TLabel* SelectGroupLabel = nullptr;  // shown by the category trend graph only
  TLabel* TypeLabel = nullptr;
  TLabel* ReportTitleLabel = nullptr;
  TLabel* SysDateLabel = nullptr;
  TLabel* SysPageLabel = nullptr;
  TReportBand* GraphBand = nullptr;
  TLabel* ColorLabel = nullptr;
  TLabel* NameLabel = nullptr;
  TLabel* ColorLabel2 = nullptr;
  QWidget* GraphPaintBox = nullptr;

 private:
  void DrawLegend(TCanvas& Canvas, int Graphs);
  TGraph01Form* FSource;
};

// Renders the window's pages into a new preview, then previews them (Preview) or prints them.
// The window shows the page it showed before; after a preview closed with its close button the
// window closes too.
void PrintTrendGraph(TGraph01Form* Form, bool Preview);
// The same flow for any graph window of the trend pattern: Render writes the pages into the
// preview (false when a page could not be saved); the window's page and print range are used.
void PrintGraphPages(TGraph01Form* Form, bool Preview, const std::function<bool(TPreviewForm&)>& Render);
// Renders the window's pages into a new preview (Render), restores the window (Restore), then
// shows the preview in the window's place or prints pages *FromPage .. *ToPage (read after
// Restore). A range that begins past the last page prints nothing and says so; one that runs
// past it prints up to the last page. After a preview closed with its close button the window
// closes too; after its back button the window is restored once more.
void PrintGraphPages(QWidget* Form, bool Preview, const std::function<bool(TPreviewForm&)>& Render,
                     const std::function<void()>& Restore, const int* FromPage, const int* ToPage);

// The printed range of a print job over Pages pages: false when nothing of From .. To is there.
bool ClampPrintRange(int Pages, int& From, int& To);


// A graph drawn without its window: its first page into an image, its pages through the print
// layout Layout into a preview.
template <typename Form, typename Layout>
HeadlessGraph HeadlessGraphOf() {
  HeadlessGraph g;
  g.drawFirstPage = [](QImage& image) {
    Form form;
    form.PrepareOffScreen();
    QWidget area;
    area.resize(image.size());
    form.MakePageData(&area);
    TCanvas canvas(&image);
    form.DrawPaintBox(&area, canvas, nullptr);
    return true;
  };
  g.writePages = [](TPreviewForm& preview) {
    Form form;
    form.PrepareOffScreen();
    Layout layout(&form);
    return layout.PrevReport(preview);
  };
  return g;
}

namespace Prn01 {
void PrintGraph(bool Preview);
}  // namespace Prn01
namespace Prn03 {
void PrintGraph(bool Preview);
}  // namespace Prn03

}  // namespace nkgrf
