#include "graphs/GraphWindows.h"

#include <QApplication>
#include <QImage>

#include "data/AmountRange.h"
#include "graphs/Graph01.h"
#include "graphs/Graph02.h"
#include "graphs/Graph05.h"
#include "graphs/Graph06.h"
#include "graphs/Graph08.h"
#include "graphs/Graph09.h"
#include "graphs/GraphPage.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfHeadless.h"

namespace nkgrf {

namespace {

// Makes a window of the kind on the request, registers it in Current while it is open, shows it
// modally and frees it.
template <typename Form>
void ShowWindow(Form*& Current, const GraphRequest& Request, const GraphWork& Work) {
  auto* form = new Form(Request, Work, CallerWindow);
  form->PrintGraph = &PrintGraphWindow;
  Current = form;
  struct Release {
    Form*& current;
    Form* f;
    ~Release() {
      current = nullptr;
      delete f;
      QApplication::processEvents();
    }
  } release{Current, form};
  // A sum of the graph that stopped at the range's end is told over its window.
  nk::StoppedSumsToldLater stops;
  form->exec();
}

// A graph drawn without its window: its first page into an image, its printed pages into a
// preview. The bar graphs' first page holds the rows a screen page of the image's height holds.
template <typename Form>
HeadlessGraph HeadlessOf() {
  HeadlessGraph g;
  g.drawFirstPage = [](const GraphRequest& request, const GraphWork& work, QImage& image) {
    Form form(request, work);
    form.PrepareOffScreen();
    QWidget area;
    area.resize(image.size());
    if constexpr (requires { form.ScreenRows(0); }) {
      form.GraphSize = form.ScreenRows(image.height());
      form.StartIndex = PageKeyRange(request.Kind, work.KeyList, 0, form.GraphCount, form.GraphSize);
    }
    form.MakePageData(&area);
    TCanvas canvas(&image);
    form.DrawPaintBox(&area, canvas, nullptr);
    return true;
  };
  g.writePages = [](const GraphRequest& request, const GraphWork& work, TPreviewForm& preview) {
    Form form(request, work);
    form.PrepareOffScreen();
    return RenderGraphPages(&form, preview);
  };
  return g;
}


}  // namespace

void Graph01::ShowGraph(const GraphRequest& Request, const GraphWork& Work) { ShowWindow(Graph01Form, Request, Work); }
void Graph02::ShowGraph(const GraphRequest& Request, const GraphWork& Work) { ShowWindow(Graph02Form, Request, Work); }
void Graph05::ShowGraph(const GraphRequest& Request, const GraphWork& Work) { ShowWindow(Graph05Form, Request, Work); }
void Graph06::ShowGraph(const GraphRequest& Request, const GraphWork& Work) { ShowWindow(Graph06Form, Request, Work); }
void Graph08::ShowGraph(const GraphRequest& Request, const GraphWork& Work) { ShowWindow(Graph08Form, Request, Work); }
void Graph09::ShowGraph(const GraphRequest& Request, const GraphWork& Work) { ShowWindow(Graph09Form, Request, Work); }

void RegisterGraphWindows() {
  SetShowGraph(Kind::AccountTrendGraph, &Graph01::ShowGraph);
  SetShowGraph(Kind::AccountShareTrendGraph, &Graph02::ShowGraph);
  SetShowGraph(Kind::AccountShareGraph, &Graph06::ShowGraph);
  SetShowGraph(Kind::CategoryTrendGraph, &Graph01::ShowGraph);
  SetShowGraph(Kind::CategoryShareTrendGraph, &Graph02::ShowGraph);
  SetShowGraph(Kind::BudgetActualGraph, &Graph05::ShowGraph);
  SetShowGraph(Kind::AbcGraph, &Graph06::ShowGraph);
  SetShowGraph(Kind::PeriodCompareGraph, &Graph05::ShowGraph);
  SetShowGraph(Kind::YearOverYearGraph, &Graph08::ShowGraph);
  SetShowGraph(Kind::LoanGraph, &Graph09::ShowGraph);
  SetHeadlessGraph(Kind::AccountTrendGraph, HeadlessOf<TGraph01Form>());
  SetHeadlessGraph(Kind::AccountShareTrendGraph, HeadlessOf<TGraph02Form>());
  SetHeadlessGraph(Kind::CategoryTrendGraph, HeadlessOf<TGraph01Form>());
  SetHeadlessGraph(Kind::CategoryShareTrendGraph, HeadlessOf<TGraph02Form>());
  SetHeadlessGraph(Kind::BudgetActualGraph, HeadlessOf<TGraph05Form>());
  SetHeadlessGraph(Kind::AbcGraph, HeadlessOf<TGraph06Form>());
  SetHeadlessGraph(Kind::PeriodCompareGraph, HeadlessOf<TGraph05Form>());
  SetHeadlessGraph(Kind::YearOverYearGraph, HeadlessOf<TGraph08Form>());
  SetHeadlessGraph(Kind::LoanGraph, HeadlessOf<TGraph09Form>());
  SetHeadlessGraph(Kind::AccountShareGraph, HeadlessOf<TGraph06Form>());
}

}  // namespace nkgrf
