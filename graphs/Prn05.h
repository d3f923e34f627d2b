#pragma once
// The budget-against-actual graph's print layout: a landscape A4 page with a header band (period
// or group filter, title, the page's group, date and page number) and a graph band (the legend
// of the two series above the plot). Fourteen categories a page; the layout is never shown:
// PrevReport renders every print page of the window into the preview.
//
// The print flow the bar and loan graphs share is here too: render the pages, then preview them
// or print the window's page range.
#include <QImage>
#include <QWidget>

#include <functional>

#include "graphs/GCommon.h"
#include "graphs/Graph05.h"
#include "graphs/GrfHeadless.h"
#include "graphs/Prn01.h"

class TCanvas;
class TPreviewReport;
class TReportBand;
class TLabel;

namespace nkgrf {

class TPreviewForm;

class TPrn05Form : public QWidget {
 public:
  explicit TPrn05Form(TGraph05Form* Source);
  virtual ~TPrn05Form() = default;

  // Renders the pages PageCount of the source window holds into Preview; false when a page could
  // not be saved (the preview has told the user).
  bool PrevReport(TPreviewForm& Preview);

  TPreviewReport* PreviewReport1 = nullptr;
  TReportBand* HeaderBand = nullptr;
  TLabel* PeriodLabel = nullptr;       // the budget graph's period
  TLabel* SelectGroupLabel = nullptr;  // the other bar graphs' group filter
  TLabel* TypeLabel = nullptr;
  TLabel* ReportTitleLabel = nullptr;
  TLabel* SysDateLabel = nullptr;
  TLabel* SysPageLabel = nullptr;
  TReportBand* GraphBand = nullptr;
  TLabel* ColorLabel1 = nullptr;
  TLabel* NameLabel1 = nullptr;
  TLabel* ColorLabel2 = nullptr;
  TLabel* NameLabel2 = nullptr;
  QWidget* GraphPaintBox = nullptr;

 protected:
  // The legend above the plot: the two series' swatches and names.
  virtual void DrawLegend(TCanvas& Canvas);
  // The legend labels' places in the graph band: names NameWidth wide, the second swatch at
  // Swatch2X and its name at Name2X.
  void PlaceLegend(int NameWidth, int Swatch2X, int Name2X);
  // The group filter in the period's place.
  void UseGroupLabel();

  TGraph05Form* FSource;
};

// The bar graph's print pages into Preview through Layout (14 categories a page where the window
// pages by its height); the window's paging is put back afterwards.
bool RenderBarPages(TGraph05Form* Form, TPrn05Form& Layout, TPreviewForm& Preview);

// The print and preview buttons of a bar graph window whose layout is Layout.
template <typename Layout, typename Form>
void PrintBarGraph(Form* F, bool Preview) {
  if (F == nullptr) return;
  PrintGraphPages(
      F, Preview,
      [F](TPreviewForm& preview) {
        Layout layout(F);
        return RenderBarPages(F, layout, preview);
      },
      [F] { F->GraphDisp(); }, &F->FromPage, &F->ToPage);
}

// A bar graph drawn without its window: its first page into an image, its pages into a preview.
template <typename Form, typename Layout>
HeadlessGraph HeadlessBars() {
  HeadlessGraph g;
  g.drawFirstPage = [](QImage& image) {
    Form form;
    form.PrepareOffScreen();
    QWidget area;
    area.resize(image.size());
    form.GraphSize = form.ScreenRows(image.height());
    form.StartIndex = PageKeyRange(0, form.GraphCount, form.GraphSize);
    form.MakePageData(&area);
    TCanvas canvas(&image);
    form.DrawPaintBox(&area, canvas, nullptr);
    return true;
  };
  g.writePages = [](TPreviewForm& preview) {
    Form form;
    form.PrepareOffScreen();
    Layout layout(&form);
    return RenderBarPages(&form, layout, preview);
  };
  return g;
}

namespace Prn05 {
void PrintGraph(bool Preview);
}  // namespace Prn05

}  // namespace nkgrf
