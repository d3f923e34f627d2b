#pragma once
// A PDF printer of a chosen resolution and unprintable edges in place of the library's printer
// object for one test, so page metrics never depend on the printers of the machine.
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>

#include "print/Printer.h"

namespace nktest {

class ScopedPdfPrinter {
 public:
  explicit ScopedPdfPrinter(int dpi = 600, QMarginsF edgesMm = QMarginsF()) : kept_(PrinterEx) {
    PrinterEx = new TPrinterEx(TPrinterEx::Device::Pdf);
    PrinterEx->Printer().setResolution(dpi);
    PrinterEx->Printer().setPageMargins(edgesMm, QPageLayout::Millimeter);
    PrinterEx->TakeMetrics();
  }
  ~ScopedPdfPrinter() {
    delete PrinterEx;
    PrinterEx = kept_;
  }
  ScopedPdfPrinter(const ScopedPdfPrinter&) = delete;
  ScopedPdfPrinter& operator=(const ScopedPdfPrinter&) = delete;
  TPrinterEx& operator*() { return *PrinterEx; }
  TPrinterEx* operator->() { return PrinterEx; }

 private:
  TPrinterEx* kept_;
};

}  // namespace nktest
