#pragma once
// A graph drawn without its window on screen (nkbench, tests): the request of
// UserPath "Temp/Report.BTF" read and its data built as GraphExec does, then the graph's first
// page drawn into an image and its printed pages written into a PDF file, by the same drawing
// routines the window and its print layout use. Each graph window registers what it offers.
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

#include "data/ReportKind.h"
#include "graphs/GraphRequest.h"
#include "graphs/GraphWork.h"

namespace nkgrf {

class TPreviewForm;

struct HeadlessGraph {
  // Draws the window on the request and the call's work its first page into the image (its size
  // is the graph area's); false on failure.
  std::function<bool(const GraphRequest& request, const GraphWork& work, QImage& image)> drawFirstPage;
  // Writes the print layout's pages into the preview (BeginDoc/EndDoc, PageCount, FromPage,
  // ToPage set) without showing it; false when a page could not be written.
  std::function<bool(const GraphRequest& request, const GraphWork& work, TPreviewForm& preview)> writePages;
};

// Registers the headless routines of the graph of kind `kind`; empty ones take the graph out.
void SetHeadlessGraph(nk::ReportKind kind, HeadlessGraph graph);
// The graph's routines, or null while its window is not built.
const HeadlessGraph* FindHeadlessGraph(nk::ReportKind kind);

struct HeadlessResult {
  bool ok = false;
  QString error;      // why not, for the user
  int pages = 0;      // pages printed into the PDF file
};

// Reads the request, builds the data and draws: the first page into `imagePath` (PNG) at
// `size`, and when `pdfPath` is not empty every printed page into that PDF file.
HeadlessResult RunGraphHeadless(const QString& imagePath, QSize size, const QString& pdfPath);

}  // namespace nkgrf
