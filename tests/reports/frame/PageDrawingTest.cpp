// Marks, dotted rules and labels as the print engine puts them on a page, read back as pixels.
// The page here is a 192-dpi printer without unprintable edges: one screen pixel is two page
// pixels, and the page canvas's origin is the paper's corner.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include "PdfPrinterFixture.h"
#include "common/Pixels.h"
#include "platform/Color.h"
#include "platform/Fonts.h"
#include "print/LineFit.h"
#include "print/PagePanels.h"
#include "print/Printer.h"

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;

class PagePixels : public ::testing::Test {
 protected:
  PagePixels() : printer_(192), image_(200, 200, QImage::Format_RGB32) {
    image_.fill(kPaper);
    page_.setParent(&form_);
    page_.setGeometry(0, 0, 400, 400);
  }
  QRgb At(int x, int y) const { return image_.pixel(x, y); }
  static QRgb Rgb(TColor c) { return nk::ToQColor(c).rgb(); }

  nktest::ScopedPdfPrinter printer_;
  QImage image_;
  QWidget form_;
  TPreviewReport page_;
};

TEST_F(PagePixels, MarksOnThePage) {
  const TColor fill = clNavy;
  struct Probe {
    int x, y;
    TColor colour;  // clNone: the paper shows
  };
  struct Case {
    char mark;
    std::vector<Probe> probes;
  };
  // Mark at X = 20, Y = 10: the box is (5, 5)-(15, 15) on the screen, (10, 10)-(30, 30) on the
  // page, its frame two page pixels wide around it, the bars through its middle.
  const Case cases[] = {
      {'*', {{11, 11, fill}, {20, 14, clBtnShadow}, {12, 20, clBtnShadow}, {8, 8, clBtnShadow}, {31, 31, clWhite}}},
      {'+', {{11, 11, fill}, {20, 14, clWhite}, {8, 8, clWhite}, {31, 31, clBtnShadow}}},
      {'-', {{11, 11, fill}, {20, 14, fill}, {16, 20, clWhite}, {8, 20, clWhite}, {31, 20, clBtnShadow}}},
      {'/', {{11, 11, fill}, {16, 20, clBtnShadow}, {8, 20, clBtnShadow}, {31, 20, clWhite}}},
      {'.', {{11, 11, clNone}, {20, 20, fill}, {8, 8, clNone}}},
      {'N', {{11, 11, clNone}, {20, 15, clMaroon}, {16, 20, clMaroon}, {8, 8, clNone}}},
  };
  for (const Case& c : cases) {
    image_.fill(kPaper);
    {
      TCanvas canvas(&image_);
      canvas.Brush.Color = clLime;
      DrawMarker(canvas, 20, 10, QChar::fromLatin1(c.mark), fill, &page_);
      EXPECT_EQ(canvas.Brush.Color, clLime) << c.mark << ": the brush is given back";
    }
    for (const Probe& p : c.probes) {
      const QRgb want = p.colour == clNone ? kPaper : Rgb(p.colour);
      EXPECT_EQ(At(p.x, p.y), want) << "mark " << c.mark << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(PagePixels, MarkNearTheLeftEdgeStaysOnThePage) {
  {
    TCanvas canvas(&image_);
    DrawMarker(canvas, 3, 10, u'+', clNavy, &page_);  // X - 15 below 0: the box starts at 0
  }
  EXPECT_EQ(At(1, 11), Rgb(clNavy));
}

// A dotted rule of a band: dashes and gaps of three screen pixels, scaled, a shorter last dash.
TEST_F(PagePixels, DottedShapesBecomeDashes) {
  TReportBand band(&page_);
  band.setGeometry(0, 0, 100, 100);
  TShape vertical(&band);
  vertical.setGeometry(10, 5, 1, 20);
  vertical.Pen.Style = psDot;
  vertical.Brush.Color = clBlack;
  TShape horizontal(&band);
  horizontal.setGeometry(40, 50, 20, 1);
  horizontal.Pen.Style = psDot;
  horizontal.Brush.Color = clRed;
  TShape hidden(&band);
  hidden.setGeometry(70, 70, 10, 10);
  hidden.Brush.Color = clBlue;
  hidden.hide();
  {
    TCanvas canvas(&image_);
    DrawBandControls(canvas, &band, 0, 0);
  }
  // Page pixels 10..49 of the vertical rule: dashes 10-15, 22-27, 34-39, 46-49.
  for (int y = 10; y < 50; ++y) {
    const int within = (y - 10) % 12;
    const bool dash = within < 6;
    EXPECT_EQ(At(20, y), dash ? Rgb(clBlack) : kPaper) << "vertical at " << y;
    EXPECT_EQ(At(21, y), dash ? Rgb(clBlack) : kPaper) << "vertical at " << y;
  }
  EXPECT_EQ(At(20, 50), kPaper);
  for (int x = 80; x < 120; ++x) {
    const bool dash = (x - 80) % 12 < 6;
    EXPECT_EQ(At(x, 100), dash ? Rgb(clRed) : kPaper) << "horizontal at " << x;
  }
  EXPECT_EQ(At(150, 150), kPaper) << "a hidden shape is not printed";
}

TEST(BandLabels, TextSlightlyWiderIsWidenedMuchWiderIsClipped) {
  struct Case {
    const char* name;
    int textWidth;
    bool autoSize;
    int wantRight;
  };
  const Case cases[] = {
      {"fits", 90, false, 100},
      {"1 % wider", 101, false, 101},
      {"2 % wider", 102, false, 102},
      {"3 % wider", 103, false, 100},
      {"auto size takes any width", 150, true, 150},
      {"auto size never shrinks", 60, true, 100},
  };
  for (const Case& c : cases) {
    const TRect r = BandLabelRect(TRect(0, 10, 100, 30), c.textWidth, c.autoSize);
    EXPECT_EQ(r, TRect(0, 10, c.wantRight, 30)) << c.name;
  }
}

}  // namespace

// A screen cell's text that is too wide or too high for its cell, as the report windows draw
// it: a transfer's long text loses whole characters, never half of one, and a currency symbol
// in a row's upper twelve pixels keeps its stroke above and below ("$", not "S").
TEST(ScreenCellText, CutBetweenCharactersAndNeverAtTheirTopOrFoot) {
  nk::InstallFontSubstitutions();
  QImage image(400, 60, QImage::Format_RGB32);
  const auto draw = [&](const QString& text, const TRect& r, unsigned flags, int points) {
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.Font.Name = QStringLiteral("ＭＳ ゴシック");
    canvas.Font.Size = points;
    canvas.Brush.Style = bsClear;
    PageDrawText(canvas, text, r, flags | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, nullptr);
  };
  const QString transfer = QStringLiteral("[普通預金]→[クレジットカード]");
  const QFontMetrics fm(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9));
  const int whole = fm.horizontalAdvance(transfer.left(8));  // "[普通預金]→[ク"
  const int cut = whole + fm.horizontalAdvance(transfer.mid(8, 1)) / 2;  // half into the ninth
  for (const unsigned align : {DT_LEFT, DT_CENTER}) {
    SCOPED_TRACE(align);
    draw(transfer, TRect(10, 10, 10 + cut, 30), align, 9);
    EXPECT_GT(nktest::InkCount(image, QRect(10, 10, whole, 20)), 0);
    // Nothing of the ninth character: the cell's rest is blank.
    const int end = align == DT_LEFT ? 10 + whole : 10 + (cut + whole) / 2;
    EXPECT_EQ(nktest::InkCount(image, QRect(end, 0, 10 + cut - end, 60)), 0);
  }
  // Right-aligned text keeps its end.
  const QString tail = FittedLine(fm, transfer, cut, true);
  EXPECT_TRUE(transfer.endsWith(tail) && tail.size() < transfer.size()) << tail.toStdString();
  draw(transfer, TRect(10, 10, 10 + cut, 30), DT_RIGHT, 9);
  EXPECT_EQ(nktest::InkCount(image, QRect(10, 0, cut - fm.horizontalAdvance(tail), 60)), 0);

  // "($)" in twelve pixels with a font whose line is higher: the same ink rows as in a cell
  // high enough for it, about the same middle.
  draw(QStringLiteral("($)"), TRect(10, 24, 80, 36), DT_CENTER, 11);
  const auto lowCell = nktest::InkBands(image, image.rect());
  draw(QStringLiteral("($)"), TRect(10, 10, 80, 50), DT_CENTER, 11);
  const auto highCell = nktest::InkBands(image, image.rect());
  ASSERT_EQ(lowCell.size(), 1u);
  ASSERT_EQ(highCell.size(), 1u);
  EXPECT_EQ(lowCell[0].second - lowCell[0].first, highCell[0].second - highCell[0].first);
}

// An amount too wide for its column, on the page and in the preview, as a figure cell draws it,
// as a band label holding an amount prints it, and as that label shows it in the window: only
// whole "#" marks, every one inside the column (none cut at its left edge, none over the column
// beside it), 17 at most.
TEST_F(PagePixels, AmountMarksStayWholeInsideTheirColumn) {
  nk::InstallFontSubstitutions();
  const QString figure = QStringLiteral("123,456,789,012,345,678");
  const QFont font = nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 18);
  const int mark = QFontMetrics(font).horizontalAdvance(u'#');
  enum class Way { Paper, Preview, BandLabel, WindowLabel };
  struct Case {
    const char* name;
    Way way;
    double marks;  // the column's width in screen marks
  };
  const Case cases[] = {
      {"cell on paper, room for 3 1/2 marks", Way::Paper, 3.5},
      {"cell on paper, room for 8 2/3 marks", Way::Paper, 8.67},
      {"cell on paper, a hair short of 4 marks", Way::Paper, 3.9},
      {"cell in the preview, room for 3 1/2 marks", Way::Preview, 3.5},
      {"cell in the preview, a hair short of 4 marks", Way::Preview, 3.9},
      {"cell in the preview, room for 20 marks", Way::Preview, 20.3},
      {"band label on paper, room for 5 1/2 marks", Way::BandLabel, 5.5},
      {"label in the window, room for 5 1/2 marks", Way::WindowLabel, 5.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = static_cast<int>(c.marks * mark);
    // The column in the picture's pixels: two page pixels a screen pixel, except in the preview
    // and in the window.
    const int scale = c.way == Way::Paper || c.way == Way::BandLabel ? 2 : 1;
    const int left = 40, right = left + width * scale;
    image_ = QImage(right + 120, 120, QImage::Format_RGB32);
    image_.fill(kPaper);
    // The glyphs of a single mark, for the width of a whole one.
    QImage one(image_.size(), QImage::Format_RGB32);
    TLabel label(&page_);
    label.setFont(font);
    label.Transparent = true;
    label.Alignment = taRightJustify;
    label.Holds = TLabel::Fit::Amount;
    label.setGeometry(left / scale, 10, width, 30);
    label.SetCaption(figure);
    const auto draw = [&](QImage& image, const QString& text) {
      if (c.way == Way::WindowLabel) {
        label.SetCaption(text);
        label.render(&image, QPoint(left, 10 * scale));
        label.SetCaption(figure);
        return;
      }
      TCanvas canvas(&image);
      if (scale == 2) canvas.PixelsPerInch = 192;  // the page's, as the page recorder sets it
      canvas.Font.Assign(font);
      canvas.Brush.Style = bsClear;
      if (c.way == Way::BandLabel) {
        label.SetCaption(text);
        DrawBandControls(canvas, &page_, 0, 0);
        label.SetCaption(figure);
        return;
      }
      PageDrawAmount(canvas, text, TRect(left / scale, 10, left / scale + width, 40), DT_RIGHT | DT_SINGLELINE | DT_VCENTER,
                     c.way == Way::Paper ? &page_ : nullptr);
    };
    // The ink of one whole mark, and the step from one mark to the next (the marks' ink may touch).
    const auto inkOf = [&](const QString& text) {
      one.fill(kPaper);
      draw(one, text);
      const auto runs = nktest::InkColumns(one, one.rect());
      return runs.empty() ? -1 : runs.back().second - runs.front().first + 1;
    };
    const int whole = inkOf(QStringLiteral("#"));
    const int step = inkOf(QStringLiteral("##")) - whole;
    ASSERT_GT(whole, 0);
    ASSERT_GT(step, 3);
    draw(image_, figure);
    EXPECT_EQ(nktest::InkColumns(image_, QRect(0, 0, left, image_.height())).size(), 0u) << "ink left of the column";
    EXPECT_EQ(nktest::InkColumns(image_, QRect(right, 0, image_.width() - right, image_.height())).size(), 0u)
        << "ink right of the column";
    const auto ink = nktest::InkColumns(image_, QRect(left, 0, right - left, image_.height()));
    ASSERT_FALSE(ink.empty());
    // k whole marks: one mark's ink and k - 1 steps, give or take a pixel of rounding.
    const int span = ink.back().second - ink.front().first + 1;
    const int k = (span - whole + step / 2) / step + 1;
    EXPECT_LE(std::abs(span - whole - (k - 1) * step), 1)
        << "the first mark is cut: " << span << " pixels of ink, " << whole << " a mark, " << step << " a step";
    EXPECT_LE(k, 17);
  }
}
