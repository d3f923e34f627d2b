// The header caption label: auto-size around its centre, the width of an empty caption, and the
// hover, pressed and plain looks as a user's pointer moves, presses and releases over it.
#include "print/EditLabel.h"

#include <gtest/gtest.h>

#include <QImage>

#include "common/UserInput.h"
#include "platform/Fonts.h"
#include "store/FuncsScreen.h"

namespace {

using nktest::UserMove;
using nktest::UserPress;
using nktest::UserRelease;

QColor Pixel(QWidget& w, int x, int y) { return w.grab().toImage().pixelColor(x, y); }

TEST(EditLabelEs, CentredAutoSizeKeepsItsCentre) {
  nk::InstallFontSubstitutions();  // the fonts the program shows, whatever ran before
  QWidget host;
  host.resize(600, 80);
  TEditLabelEs label(&host);
  label.setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 14, fsBold));
  label.SetAlignment(taCenter);
  label.setGeometry(100, 10, 300, 24);
  label.SetAutoSize(true);
  const char* const captions[] = {"アカウント(口座)の明細　報告書", "口座の明細", "明", "a", "家計簿　２０２４年"};
  for (const char* c : captions) {
    // Each new width is laid around the centre of the bounds before it (the left edge rounded
    // down), so a caption moves the centre by half a pixel at most.
    const QRect before = label.geometry();
    const QString caption = QString::fromUtf8(c);
    label.SetCaption(caption);
    int w = 0, h = 0;
    MeasureText(label.font().family(), nk::PointSizeOf(label.font()), nk::StyleOf(label.font()), w, h, caption);
    EXPECT_EQ(label.width(), w + 4) << c;
    EXPECT_EQ(label.height(), h + 4) << c;
    EXPECT_EQ(label.x(), (before.left() + before.left() + before.width() - (w + 4)) / 2) << c;
    EXPECT_LE(std::abs(2 * label.x() + label.width() - (2 * before.left() + before.width())), 1) << c;
    EXPECT_EQ(label.y(), 10);
  }
}

TEST(EditLabelEs, AnEmptyCaptionTakesTheDefaultWidth) {
  struct Case {
    TAlignment alignment;
    int left;  // of the label after the caption was emptied, from bounds (100, 10) .. (220, 28)
  };
  const Case cases[] = {{taLeftJustify, 100}, {taRightJustify, 220 - 84}, {taCenter, (100 + 220 - 84) / 2}};
  for (const Case& c : cases) {
    QWidget host;
    TEditLabelEs label(&host);
    label.setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold));
    label.DefaultWidth = 80;
    label.SetAlignment(c.alignment);
    label.setGeometry(100, 10, 120, 18);
    label.SetAutoSize(true);  // empty from the start
    int w = 0, h = 0;
    MeasureText(label.font().family(), 9, fsBold, w, h, QStringLiteral(" "));
    EXPECT_EQ(label.width(), 84) << c.alignment;
    EXPECT_EQ(label.height(), h + 4);
    EXPECT_EQ(label.x(), c.left) << c.alignment;
  }
}

TEST(EditLabelEs, ShowsItsPressedEdgeWhileHeldAndThePlainLookBeforeTheClickIsReported) {
  QWidget host;
  host.resize(300, 60);
  host.setAutoFillBackground(true);
  TEditLabelEs label(&host);
  label.setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold));
  label.setGeometry(20, 20, 160, 20);
  label.SetCaption(QStringLiteral("2024/12/01 ～ 2024/12/31"));
  host.show();
  const QColor ground = nk::ToQColor(nk::BackgroundColorOf(&host));
  const QColor tint = nk::ToQColor(ShiftColor(nk::BackgroundColorOf(&host), -16, 0, -16));
  bool plainWhenReported = false;
  label.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) {
    plainWhenReported = !label.HoverShown() && !label.ButtonHeld() && Pixel(label, 0, 0) == ground;
  };

  UserMove(&host, QPoint(5, 5));
  EXPECT_EQ(Pixel(label, 0, 0), ground);  // not hovered: no edge
  UserMove(&label, QPoint(150, 10));      // over the label, right of its text
  EXPECT_TRUE(label.HoverShown());
  EXPECT_EQ(Pixel(label, 0, 0), QColor(255, 255, 255));            // raised: light top-left
  EXPECT_EQ(Pixel(label, 159, 19), QColor(128, 128, 128));         // dark bottom-right
  EXPECT_EQ(Pixel(label, 157, 2), tint);                           // the tinted box
  UserPress(&label, QPoint(150, 10));
  EXPECT_TRUE(label.ButtonHeld());
  EXPECT_EQ(Pixel(label, 0, 0), QColor(128, 128, 128));            // pressed: dark top-left
  EXPECT_EQ(Pixel(label, 159, 19), QColor(255, 255, 255));
  UserRelease(&label, QPoint(150, 10));
  EXPECT_TRUE(plainWhenReported);
  EXPECT_FALSE(label.ButtonHeld());
}

}  // namespace
