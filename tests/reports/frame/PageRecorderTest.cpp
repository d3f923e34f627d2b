// A page recorded once through the page routines, then played on the screen and on a PDF
// printer: the text lands where it was put on both, and stays text in the PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include "PdfPrinterFixture.h"
#include "common/TestSupport.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "print/PageRecorder.h"
#include "print/Printer.h"
#include "print/ScreenPlayback.h"

namespace {

const QString kTitle = QStringLiteral("家計の報告書");
const QString kAmount = QStringLiteral("123,456");

// A word's box in a pdftotext -bbox page, in points from the top-left corner.
struct WordBox {
  double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
};

WordBox FindWord(const QString& html, const QString& word) {
  static const QRegularExpression kWord(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = kWord.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(5) == word)
      return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
  }
  return {};
}

QString RunPdfToText(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"), arguments);
  // A missing tool is a failure of the set-up (scripts/packages.txt), never a skip.
  EXPECT_TRUE(tool.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
  EXPECT_TRUE(tool.waitForFinished(30000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

class RecordedPage : public ::testing::Test {
 protected:
  RecordedPage() : printer_(600, QMarginsF(5, 5, 5, 5)) {
    nk::InstallFontSubstitutions();
    page_.setParent(&form_);
    page_.setGeometry(0, 0, printer_->PaperWidth(), printer_->PaperHeight());
    TPageRecorder recorder(*printer_);
    TCanvas& canvas = recorder.Canvas();
    canvas.Font.Name = QStringLiteral("ＭＳ ゴシック");
    canvas.Font.Size = 12;
    canvas.Brush.Style = bsClear;
    // Screen pixels on the page panel: the title at (96, 96), the amount right-aligned to 480.
    PageDrawText(canvas, kTitle, TRect(96, 96, 400, 120), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, &page_);
    PageDrawText(canvas, kAmount, TRect(300, 192, 480, 216), DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX, &page_);
    PageLine(canvas, clBlack, 1, 96, 240, 480, 240, &page_);
    picture_ = recorder.Finish();
  }

  nktest::ScopedPdfPrinter printer_;
  QWidget form_;
  TPreviewReport page_;
  QPicture picture_;
};

TEST_F(RecordedPage, PdfHoldsTheTextWhereItWasPut) {
  const QString pdf = nktest::ScratchDir() + QStringLiteral("/page.pdf");
  QPrinter& device = printer_->Printer();
  device.setOutputFileName(pdf);
  {
    QPainter painter;
    ASSERT_TRUE(painter.begin(&device));
    PlayPageOnPrinter(painter, picture_);
  }
  ASSERT_TRUE(QFile::exists(pdf));

  const QString layout = RunPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(layout.contains(kTitle)) << layout.toStdString();
  EXPECT_TRUE(layout.contains(kAmount)) << layout.toStdString();
  EXPECT_LT(layout.indexOf(kTitle), layout.indexOf(kAmount));

  // 96 screen pixels are one inch, 72 points, from the paper's corner.
  const QString boxes = RunPdfToText({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  const WordBox title = FindWord(boxes, kTitle);
  EXPECT_NEAR(title.xMin, 72.0, 1.5) << boxes.toStdString();
  EXPECT_GT(title.yMin, 72.0 - 1.0);
  EXPECT_LT(title.yMax, 90.0 + 1.0);  // within its 24-pixel (18-point) row
  const WordBox amount = FindWord(boxes, kAmount);
  EXPECT_NEAR(amount.xMax, 360.0, 1.5);  // right-aligned to 480 pixels
  EXPECT_GT(amount.yMin, 144.0 - 1.0);
  EXPECT_LT(amount.yMax, 162.0 + 1.0);
}

// The same picture in the preview: dark pixels of the title only inside its rectangle, and the
// rule at its row.
TEST_F(RecordedPage, ScreenShowsTheSamePage) {
  QImage screen(printer_->PaperWidth(), printer_->PaperHeight(), QImage::Format_RGB32);
  screen.fill(Qt::white);
  {
    QPainter painter(&screen);
    PlayPageOnScreen(painter, picture_, *printer_);
  }
  screen.copy(0, 0, 520, 280).save(QStringLiteral("/tmp/report_page_screen.png"));
  int inside = 0, outside = 0;
  for (int y = 80; y < 136; ++y)
    for (int x = 80; x < 420; ++x) {
      if (qGray(screen.pixel(x, y)) >= 128) continue;
      (x >= 96 && x < 400 && y >= 96 && y < 120 ? inside : outside)++;
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  EXPECT_LT(qGray(screen.pixel(200, 240)), 128);
  EXPECT_EQ(screen.pixel(200, 250), qRgb(255, 255, 255));
}

// Without bold text the screen play draws the page pixel for pixel as the picture drawn straight.
TEST_F(RecordedPage, TheScreenPlayLeavesRegularDrawingAsItIs) {
  const auto sheet = [&](bool direct) {
    QImage screen(printer_->PaperWidth(), printer_->PaperHeight(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    painter.setClipRect(QRect(90, 90, 300, 300));
    painter.scale(0.8, 0.8);
    if (direct)
      painter.drawPicture(0, 0, picture_);
    else
      PlayPictureOnScreen(painter, picture_);
    painter.end();
    return screen;
  };
  EXPECT_TRUE(sheet(true) == sheet(false));
}

TEST_F(RecordedPage, PageFileRoundTrip) {
  const QString path = nktest::ScratchDir() + QStringLiteral("/Repo0001.qpic");
  ASSERT_TRUE(SavePageFile(picture_, path));
  QPicture loaded;
  ASSERT_TRUE(LoadPageFile(loaded, path));
  EXPECT_EQ(loaded.size(), picture_.size());
  EXPECT_FALSE(LoadPageFile(loaded, path + QStringLiteral(".missing")));
}

}  // namespace

namespace {

// Dark pixels of a picture played on the screen inside Area.
int InkOnScreen(const QPicture& picture, const TPrinterEx& printer, const QRect& area, qreal zoom = 1) {
  QImage screen(printer.PaperWidth(), printer.PaperHeight(), QImage::Format_RGB32);
  screen.fill(Qt::white);
  {
    QPainter painter(&screen);
    painter.scale(zoom, zoom);
    PlayPageOnScreen(painter, picture, printer);
  }
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ink += qGray(screen.pixel(x, y)) < 128;
  return ink;
}

// The same heading recorded regular and bold in printer pixels (a 9-point text is 75 pixels at
// 600 dpi), and the page's layout text of a PDF printed from it.
class RecordedBold : public ::testing::Test {
 protected:
  RecordedBold() : printer_(600, QMarginsF(5, 5, 5, 5)) {
    nk::InstallFontSubstitutions();
    page_.setParent(&form_);
    page_.setGeometry(0, 0, printer_->PaperWidth(), printer_->PaperHeight());
    TPageRecorder recorder(*printer_);
    TCanvas& canvas = recorder.Canvas();
    canvas.Font.Name = QStringLiteral("ＭＳ ゴシック");
    canvas.Font.Size = 9;
    canvas.Brush.Style = bsClear;
    canvas.Font.Style = 0;
    PageDrawText(canvas, kHeading, TRect(96, 96, 500, 120), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, &page_);
    canvas.Font.Style = fsBold;
    PageDrawText(canvas, kHeading, TRect(96, 144, 500, 168), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, &page_);
    PageDrawText(canvas, kAmount, TRect(300, 192, 480, 216), DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX, &page_);
    picture_ = recorder.Finish();
  }

  const QString kHeading = QStringLiteral("カテゴリーの合計　支出　食費");
  nktest::ScopedPdfPrinter printer_;
  QWidget form_;
  TPreviewReport page_;
  QPicture picture_;
};

// The bold heading shows bold when the page is played on the screen, at the page's size and
// zoomed as the preview shows it: the face has no bold of its own, and the emboldened glyphs
// are not lost on the way.
TEST_F(RecordedBold, ABoldHeadingStaysBoldOnTheScreen) {
  for (const qreal zoom : {1.0, 0.8}) {
    const int regular = InkOnScreen(picture_, *printer_, QRect(int(80 * zoom), int(90 * zoom), int(440 * zoom), int(40 * zoom)), zoom);
    const int bold = InkOnScreen(picture_, *printer_, QRect(int(80 * zoom), int(138 * zoom), int(440 * zoom), int(40 * zoom)), zoom);
    EXPECT_GT(regular, 50) << zoom;
    EXPECT_GT(bold, regular * 5 / 4) << "zoom " << zoom << ": regular " << regular << ", bold " << bold;
  }
}

// The printed page is the picture played as it was recorded: its PDF reads the same as a PDF of
// the picture drawn straight on the printer, word for word and place for place.
TEST_F(RecordedBold, ThePrintedPageIsThePictureAsRecorded) {
  QPrinter& device = printer_->Printer();
  auto print = [&](const QString& name, bool direct) {
    const QString pdf = nktest::ScratchDir() + QStringLiteral("/") + name;
    device.setOutputFileName(pdf);
    QPainter painter;
    EXPECT_TRUE(painter.begin(&device));
    if (direct)
      painter.drawPicture(QPointF(0, 0), picture_);
    else
      PlayPageOnPrinter(painter, picture_);
    painter.end();
    // The words with their boxes (the header holds the file's date), then the layout text.
    QStringList words = RunPdfToText({QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).split(QLatin1Char('\n'));
    words = words.filter(QStringLiteral("<word "));
    return words.join(QLatin1Char('\n')) + RunPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  };
  const QString played = print(QStringLiteral("played.pdf"), false);
  EXPECT_TRUE(played.contains(QStringLiteral(">食費</word>"))) << played.toStdString();
  EXPECT_TRUE(played.contains(kAmount)) << played.toStdString();
  EXPECT_EQ(played, print(QStringLiteral("direct.pdf"), true));
}

}  // namespace
