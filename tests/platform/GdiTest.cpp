// The GDI-like canvas: pixel coverage of rectangles and lines, hatched brushes, text layout
// flags, and the font substitution the program's faces rely on.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include "platform/Fonts.h"
#include "platform/Gdi.h"

namespace {

QImage WhiteImage(int w = 40, int h = 40) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

bool IsColor(const QImage& img, int x, int y, QColor c) { return img.pixelColor(x, y) == c; }

// Bounding box of the pixels that are not white.
QRect Painted(const QImage& img) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) != QColor(Qt::white)) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(GdiRect, RightAndBottomEdgesAreOutside) {
  const TRect r(2, 3, 12, 8);
  EXPECT_EQ(r.ToQRect(), QRect(2, 3, 10, 5));
  EXPECT_EQ(TRect::FromQRect(r.ToQRect()), r);
  EXPECT_TRUE(r.Contains(11, 7));
  EXPECT_FALSE(r.Contains(12, 7));
  EXPECT_FALSE(r.Contains(11, 8));

  QImage img = WhiteImage();
  {
    TCanvas c(&img);
    c.Brush.Color = clRed;
    c.FillRect(r);
  }
  EXPECT_EQ(Painted(img), QRect(2, 3, 10, 5));
}

TEST(GdiLine, OnePixelLinesLeaveOutTheEndPoint) {
  struct Case {
    int x1, y1, x2, y2;
    QRect painted;
  } cases[] = {
      {2, 5, 10, 5, QRect(2, 5, 8, 1)},   // left to right
      {10, 5, 2, 5, QRect(3, 5, 8, 1)},   // right to left
      {4, 1, 4, 9, QRect(4, 1, 1, 8)},    // downward
      {1, 1, 6, 6, QRect(1, 1, 5, 5)},    // diagonal
  };
  for (const Case& k : cases) {
    QImage img = WhiteImage();
    {
      TCanvas c(&img);
      c.Pen.Color = clBlack;
      c.MoveTo(k.x1, k.y1);
      c.LineTo(k.x2, k.y2);
      EXPECT_EQ(c.PenPos, (TPoint{k.x2, k.y2}));
    }
    EXPECT_EQ(Painted(img), k.painted) << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2;
    EXPECT_TRUE(IsColor(img, k.x2, k.y2, Qt::white));
  }
}

TEST(GdiRectangle, PenFramesInsideAndBrushFillsTheRest) {
  QImage img = WhiteImage();
  {
    TCanvas c(&img);
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlue;
    c.Rectangle(5, 5, 15, 12);
  }
  EXPECT_EQ(Painted(img), QRect(5, 5, 10, 7));
  EXPECT_TRUE(IsColor(img, 5, 5, Qt::black));
  EXPECT_TRUE(IsColor(img, 14, 11, Qt::black));
  EXPECT_TRUE(IsColor(img, 6, 6, Qt::blue));
  EXPECT_TRUE(IsColor(img, 13, 10, Qt::blue));
}

TEST(GdiBrush, HatchesAreBrushLinesOnWhite) {
  QImage img(32, 32, QImage::Format_RGB32);
  img.fill(Qt::black);  // whatever lay beneath is covered
  {
    TCanvas c(&img);
    c.Brush.Color = clRed;
    c.Brush.Style = bsFDiagonal;
    c.FillRect(TRect(0, 0, 32, 32));
  }
  int red = 0, white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QColor p = img.pixelColor(x, y);
      if (p == QColor(Qt::red)) ++red;
      else if (p == QColor(Qt::white)) ++white;
      else ADD_FAILURE() << "pixel " << x << "," << y << " is neither red nor white";
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(white, red);
  // A forward diagonal runs down to the right, like "\".
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x)
      if (img.pixelColor(x, y) == QColor(Qt::red)) {
        EXPECT_EQ(img.pixelColor(x + 1, y + 1), QColor(Qt::red));
      }
}

TEST(GdiText, CalcRectAndPrefixes) {
  QImage img = WhiteImage(200, 60);
  TCanvas c(&img);
  c.Font.Name = QStringLiteral("ＭＳ ゴシック");
  c.Font.Size = 9;
  TRect r(10, 10, 11, 11);
  const int h = c.DrawText(QStringLiteral("ABC"), r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Width(), c.TextWidth(QStringLiteral("ABC")));
  EXPECT_EQ(h, c.TextHeight(QStringLiteral("ABC")));
  EXPECT_EQ(r.Height(), h);
  // Without DT_NOPREFIX "&&" is one "&" and a single "&" vanishes.
  TRect a(0, 0, 1, 1), b(0, 0, 1, 1);
  c.DrawText(QStringLiteral("X&&Y"), a, DT_CALCRECT | DT_SINGLELINE);
  c.DrawText(QStringLiteral("X&Y"), b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(nk::StripPrefix(QStringLiteral("&File && &Edit")), QStringLiteral("File & Edit"));
}

TEST(GdiText, VerticalCentringOnlyOnSingleLines) {
  EXPECT_TRUE(nk::QtTextFlags(DT_VCENTER | DT_SINGLELINE) & Qt::AlignVCenter);
  EXPECT_FALSE(nk::QtTextFlags(DT_VCENTER) & Qt::AlignVCenter);
  EXPECT_TRUE(nk::QtTextFlags(DT_RIGHT) & Qt::AlignRight);
  EXPECT_TRUE(nk::QtTextFlags(0) & Qt::TextShowMnemonic);
  EXPECT_FALSE(nk::QtTextFlags(DT_NOPREFIX) & Qt::TextShowMnemonic);
}

TEST(Fonts, WindowsFacesMapToIpaFontsAtNinetySixDpi) {
  nk::InstallFontSubstitutions();
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {{"ＭＳ ゴシック", "IPAGothic"},
               {"ＭＳ Ｐゴシック", "IPAPGothic"},
               {"MS UI Gothic", "IPAPGothic"},
               {"ＭＳ 明朝", "IPAMincho"}};
  for (const Case& k : cases)
    EXPECT_EQ(QFontInfo(nk::MakeFont(QString::fromUtf8(k.face), 9)).family(), QString::fromUtf8(k.family))
        << k.face;

  EXPECT_EQ(nk::PointsToPixels(9), 12);
  EXPECT_EQ(nk::PointsToPixels(10), 13);
  EXPECT_EQ(nk::PointsToPixels(12), 16);
  EXPECT_EQ(nk::PixelsToPoints(16), 12);
  EXPECT_EQ(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 0).pixelSize(), 1);  // never a zero size
  const QFont f = nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 12, fsBold | fsUnderline);
  EXPECT_EQ(nk::StyleOf(f), fsBold | fsUnderline);
  EXPECT_EQ(nk::PointSizeOf(f), 12);
}

}  // namespace
