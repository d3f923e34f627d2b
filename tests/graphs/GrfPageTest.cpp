// The graph pages' primitives: rectangles from a print layout onto a 600-dpi page, moved down
// but never sideways, and a band's shapes and labels drawn onto a page.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "graphs/GrfPage.h"
#include "print/PagePanels.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

namespace nktest {
namespace {

TEST(GraphPage, RectanglesMoveDownOnlyAt600Dpi) {
  ScopedPdfPrinter printer(600, QMarginsF(5, 5, 5, 5));
  const int ox = printer->OffsetX(), oy = printer->OffsetY();
  ASSERT_GT(ox, 0);
  QWidget layout;
  layout.setGeometry(0, 0, 794, 1123);
  QWidget band(&layout);
  band.setGeometry(96, 48, 600, 100);
  // Band (96, 48) + (0, 0) .. (10, 10), DY 5: 600 dpi is 6.25 printer pixels a screen pixel.
  EXPECT_EQ(nkgrf::PrinterRectOf(0, 0, 10, 10, &band, 5), TRect(600 - ox, 331 - oy, 662 - ox, 394 - oy));
  EXPECT_EQ(nkgrf::PrinterRect(TRect(0, 0, 10, 10), &band, 0), TRect(600 - ox, 300 - oy, 662 - ox, 362 - oy));
}

TEST(GraphPage, BandShapesAndLabelsReachThePage) {
  ScopedPdfPrinter printer(96);
  QWidget layout;
  layout.setGeometry(0, 0, 300, 100);
  TReportBand band(&layout);
  band.setGeometry(0, 0, 300, 100);
  auto* shape = new TShape(&band);
  shape->setGeometry(10, 10, 20, 20);
  shape->Brush.Color = clRed;
  shape->Pen.Color = clBlue;  // a shape's pen is not printed
  auto* clear = new TLabel(&band);
  clear->setGeometry(50, 10, 40, 20);
  clear->Transparent = true;
  auto* empty = new TLabel(&band);
  empty->setGeometry(100, 10, 40, 20);
  empty->Color = clBlue;
  auto* hidden = new TLabel(&band);
  hidden->setGeometry(150, 10, 40, 20);
  hidden->Color = clRed;
  hidden->hide();
  // A caption wider than its label is drawn whole, never cut at the label's edge.
  auto* wide = new TLabel(&band);
  wide->setGeometry(200, 40, 20, 20);
  wide->Transparent = true;
  wide->SetCaption(QStringLiteral("普通預金普通預金"));
  QImage page(300, 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    TCanvas canvas(&page);
    nkgrf::DrawBandControls(canvas, &band, 0);
  }
  EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(70, 20), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(120, 20), QColor(Qt::blue));
  EXPECT_EQ(page.pixelColor(170, 20), QColor(Qt::white));
  int inkRight = 0;
  for (int x = 200; x < 300; ++x)
    for (int y = 40; y < 60; ++y)
      if (qGray(page.pixel(x, y)) < 128) inkRight = x;
  EXPECT_GT(inkRight, 260);
}

}  // namespace
}  // namespace nktest
