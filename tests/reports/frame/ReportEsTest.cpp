// Printer metrics, unit conversions and page mapping of the print engine.
#include <gtest/gtest.h>

#include <QWidget>

#include "PdfPrinterFixture.h"
#include "common/TestSupport.h"
#include "print/PagePanels.h"
#include "print/Printer.h"

namespace {

// Checks the print engine against figures worked out from paper sizes: A4 is 210 by 297 mm, so 794
// by 1123 pixels at 96 dpi and 4961 by 7016 at 600. Most tests put a ScopedPdfPrinter in place
// first, because the free conversion functions take no printer argument and work with the one in
// force. Later tests change the paper on that printer, then map page and band rectangles to its
// printable area.
TEST(PrintEngine, ConversionsOnA4At600Dpi) {
  nktest::ScopedPdfPrinter printer(600);
  EXPECT_EQ(printer->DPIX(), 600);
  EXPECT_EQ(printer->PaperWidth(), 794);
  EXPECT_EQ(printer->PaperHeight(), 1123);
  EXPECT_EQ(printer->PhysWidth(), 4961);
  EXPECT_EQ(printer->PhysHeight(), 7016);

  struct IntCase {
    const char* name;
    int got;
    int want;
  };
  // The calls run while this table is built, so the printer must already be in place. 10 mm is 10
  // * 96 / 25.4 = 37.8, hence 38 pixels; 2 pixels are 2 * 600 / 96 = 12.5 dots, a tie that goes to
  // 12.
  const IntCase ints[] = {
      {"10 mm on the screen", MillimetersToScreen(10), 38},
      {"0 mm", MillimetersToScreen(0), 0},
      {"12.5 mm", MillimetersToScreen(12.5f), 47},
      {"an inch to the printer", ScreenToPrinterX(96), 600},
      {"2 px: 12.5 rounds to even", ScreenToPrinterX(2), 12},
      {"6 px: 37.5 rounds to even", ScreenToPrinterY(6), 38},
      {"back to the screen", PrinterToScreenX(600), 96},
      {"portrait", OrientationCode(poPortrait), 1},
      {"landscape", OrientationCode(poLandscape), 2},
      {"other orientation", OrientationCode(static_cast<TPrinterOrientation>(7)), -1},
  };
  for (const IntCase& c : ints) EXPECT_EQ(c.got, c.want) << c.name;
  // 38 * 25.4 / 96 is 10.05, given back as 10.1: a length taken to pixels and back need not return
  // exactly.
  EXPECT_FLOAT_EQ(ScreenToMillimeters(38), 10.1f);
  EXPECT_FLOAT_EQ(ScreenToMillimeters(0), 0.0f);
  EXPECT_FLOAT_EQ(PrinterXToMillimeters(600), 25.4f);
  EXPECT_FLOAT_EQ(PrinterYToMillimeters(300), 12.7f);
}

TEST(PrintEngine, NoPrinterStillGivesMetrics) {
  TPrinterEx pdf(TPrinterEx::Device::Pdf);
  EXPECT_TRUE(pdf.PrintsToPdf());
  EXPECT_EQ(pdf.DPIX(), 600);
  EXPECT_EQ(pdf.DPIY(), 600);
  EXPECT_EQ(pdf.PaperWidth(), 794);
  EXPECT_GT(pdf.PageWidth(), 0);
}

TEST(PrintEngine, PaperAndOrientationCodes) {
  nktest::ScopedPdfPrinter printer(600);
  nktest::ScopedMessageResponder responder;
  ASSERT_TRUE(printer->SetPaperSize(kPaperA4, kOrientationLandscape));
  EXPECT_EQ(printer->PaperWidth(), 1123);
  EXPECT_EQ(printer->PaperHeight(), 794);
  // Negative codes keep what is set.
  ASSERT_TRUE(printer->SetPaperSize(-1, -1));
  EXPECT_EQ(printer->PaperWidth(), 1123);
  ASSERT_TRUE(printer->SetPaperSize(8, poPortrait));  // A3
  EXPECT_EQ(printer->PaperWidth(), 1123);
  // The width cannot tell A3 portrait from A4 landscape, both being 297 mm or 1123 pixels wide;
  // the height of 420 mm can.
  EXPECT_EQ(printer->PaperHeight(), 1587);
  EXPECT_TRUE(responder.Texts().isEmpty());

  // A paper the printer cannot take: the message, and the metrics stay as they were.
  EXPECT_FALSE(printer->SetPaperSize(9999, 1));
  ASSERT_EQ(responder.Texts().size(), 1);
  EXPECT_TRUE(responder.Texts()[0].startsWith(QStringLiteral("プリンタが使用できません。")));
  EXPECT_EQ(printer->PaperHeight(), 1587);
}

TEST(PrintEngine, PageOriginMapsToMinusTheOffsets) {
  nktest::ScopedPdfPrinter printer(600, QMarginsF(5, 4, 5, 4));
  ASSERT_EQ(printer->OffsetX(), 118);  // 5 mm at 600 dpi
  ASSERT_EQ(printer->OffsetY(), 94);
  EXPECT_EQ(printer->LeftMargin() + printer->PageWidth() + printer->RightMargin(), printer->PhysWidth());

  QWidget form;
  TPreviewReport page(&form);
  page.setGeometry(0, 0, printer->PaperWidth(), printer->PaperHeight());
  TReportBand band(&page);
  // With the page at the form's origin, the band's left edge 38 plus the shift of 2 gives 40, and
  // its top stays 100; these are the screen positions expected below.
  band.setGeometry(38, 100, 600, 50);

  EXPECT_EQ(PrinterRectOf(0, 0, 96, 48, &page, 0, 0), TRect(-118, -94, 600 - 118, 300 - 94));
  // A band's client coordinates are taken through the page to the form, and shifted.
  EXPECT_EQ(PrinterRect(TRect(0, 0, 10, 10), &band, 2, 0),
            TRect(ScreenToPrinterX(40) - 118, ScreenToPrinterY(100) - 94, ScreenToPrinterX(50) - 118,
                  ScreenToPrinterY(110) - 94));
  // The screen takes rectangles unchanged.
  EXPECT_EQ(PageRect(TRect(1, 2, 3, 4), nullptr), TRect(1, 2, 3, 4));
  EXPECT_EQ(PageRect(TRect(0, 0, 96, 48), &page), TRect(-118, -94, 482, 206));
}

TEST(PrintEngine, PageStartsWithTenMillimetreMargins) {
  TPreviewReport page;
  EXPECT_EQ(page.RepoPage.PaperSize, 9);
  EXPECT_EQ(page.RepoPage.Orientation, poPortrait);
  // Margins are held in screen pixels: 10 mm gives 38.
  EXPECT_EQ(page.RepoPage.LeftMargin, 38);
  EXPECT_EQ(page.RepoPage.BottomMargin, 38);
  TReportBand band;
  EXPECT_EQ(band.BandType, btNone);
}

}  // namespace
