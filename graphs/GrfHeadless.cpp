/*
 * Draws a registered graph without showing its window: the request is prepared and the data built
 * as for a normal call, then the first page goes to a PNG file and, on demand, the printed pages
 * go to a PDF. Each step that fails fills in the error text and returns at once. A graph must be
 * registered before the run, since the lookup comes ahead of the data step.
 */
#include "graphs/GrfHeadless.h"

#include <QMap>
#include <QPrinter>

#include <memory>
#include <utility>

#include "data/ReportRequest.h"
#include "graphs/GrfData.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfPreview.h"
#include "print/Printer.h"

namespace nkgrf {

namespace {

QMap<nk::ReportKind, HeadlessGraph>& Registered() {
  static QMap<nk::ReportKind, HeadlessGraph> graphs;
  return graphs;
}

}  // namespace

void SetHeadlessGraph(nk::ReportKind kind, HeadlessGraph graph) {
  // Only a graph with both routines empty is taken out. One without writePages stays registered
  // and still yields its image when no PDF is asked for.
  if (!graph.drawFirstPage && !graph.writePages)
    Registered().remove(kind);
  else
    Registered().insert(kind, std::move(graph));
}

const HeadlessGraph* FindHeadlessGraph(nk::ReportKind kind) {
  const auto it = Registered().constFind(kind);
  // Points into the map itself, so it holds only until that kind is registered again or taken out.
  return it == Registered().constEnd() ? nullptr : &it.value();
}

HeadlessResult RunGraphHeadless(const QString& imagePath, QSize size, const QString& pdfPath) {
  HeadlessResult result;
  GraphRequest request;
  GraphWork work;
  if (!PrepareGraphRequest(request, work)) {
    // One text for a missing file, an unreadable one and a refused period; PrepareGraphRequest has
    // already shown the exact reason.
    result.error = QStringLiteral("the request cannot be read");
    return result;
  }
  const HeadlessGraph* graph = request.Kind ? FindHeadlessGraph(*request.Kind) : nullptr;
  if (graph == nullptr) {
    result.error = QStringLiteral("no drawing for the graph: ") + request.Title;
    return result;
  }
  auto form = std::make_unique<TDataForm>(request, std::move(work));
  if (!form->MakeReportTable()) {
    result.error = QStringLiteral("no data for the graph");
    return result;
  }
  // The windows see the data module of the call through GraphDataForm, as under GraphExec.
  struct Current {
    explicit Current(TDataForm* f) { GraphDataForm = f; }
    ~Current() { GraphDataForm = nullptr; }
  } current(form.get());

  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!graph->drawFirstPage || !graph->drawFirstPage(request, form->Work, image)) {
    result.error = QStringLiteral("the first page cannot be drawn");
    return result;
  }
  if (!image.save(imagePath, "PNG")) {
    result.error = QStringLiteral("the image cannot be written: ") + imagePath;
    return result;
  }
  // The PNG is already written here, so a failure in the PDF step leaves the image on disk with ok
  // false and pages 0.
  if (!pdfPath.isEmpty()) {
    TPrinterEx& printer = CreatePrinterEx();
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    printer.Printer().setOutputFileName(pdfPath);
    TPreviewForm preview(nullptr, request.BoundsRect());
    if (!graph->writePages || !graph->writePages(request, form->Work, preview)) {
      result.error = QStringLiteral("the pages cannot be written");
      return result;
    }
    // The file is given: printed straight into it, with no save dialog to ask for it.
    if (!nk::PrintPreviewPages(printer.Printer(), 1, preview.PageCount)) {
      result.error = QStringLiteral("the pages cannot be printed: ") + pdfPath;
      return result;
    }
    result.pages = preview.PageCount;
  }
  result.ok = true;
  return result;
}

}  // namespace nkgrf
