// Screen and message helpers: tree indents, colour shifting, monitor choice, text measurement,
// tree marks and round frames, the information box, and the nesting of the wait box with the
// Enabled state of the windows it disables.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "common/TestSupport.h"
#include "platform/DrawGrid.h"
#include "store/FuncsScreen.h"

namespace {

TEST(LevelIndent, LevelCharactersGiveOddMultiplesOfTheCharWidth) {
  struct Case {
    char level;
    int charWidth, mode, expected;
  } cases[] = {
      {'1', 8, 1, 2},   {'1', 8, 0, 24},  {'2', 8, 0, 24}, {'3', 8, 0, 40},
      {'9', 8, 0, 136}, {'A', 8, 0, 152}, {'B', 8, 0, 168}, {'3', 8, 1, 40},
  };
  for (const Case& k : cases)
    EXPECT_EQ(LevelIndent(QLatin1Char(k.level), k.charWidth, k.mode), k.expected) << k.level << " mode " << k.mode;
}

TEST(ShiftColor, MovesEachChannelWithinRangeAndMarksThePalette) {
  struct Case {
    TColor color;
    int dr, dg, db;
    TColor expected;
  } cases[] = {
      {clWhite, 10, 0, -100, RGBColor(255, 255, 155)},
      {RGBColor(5, 100, 250), -10, 20, 10, RGBColor(0, 120, 255)},
      {RGBColor(10, 20, 30) | 0x02000000, 1, 2, 3, RGBColor(11, 22, 33)},
      {clBlack, -16, 0, -16, RGBColor(0, 0, 0)},
  };
  for (const Case& k : cases) {
    const TColor got = ShiftColor(k.color, static_cast<int8_t>(k.dr), static_cast<int8_t>(k.dg),
                                  static_cast<int8_t>(k.db));
    EXPECT_EQ(got, k.expected | 0x02000000) << std::hex << k.color;
  }
  // A system colour is shifted from what it stands for.
  const TColor face = nk::ColorToRGB(clBtnFace);
  EXPECT_EQ(ShiftColor(clBtnFace, -16, 0, -16),
            RGBColor(std::max(0, GetRValue(face) - 16), GetGValue(face), std::max(0, GetBValue(face) - 16)) |
                0x02000000);
}

TEST(Monitors, PrimaryAndNearestMonitor) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_FALSE(screens.isEmpty());
  SelectMonitor(-9999, 0);
  EXPECT_EQ(nk::SelectedMonitor(), screens.indexOf(QGuiApplication::primaryScreen()));
  // A point far off every screen still selects a monitor, and its work area.
  SelectMonitor(-5000, 100000);
  ASSERT_GE(nk::SelectedMonitor(), 0);
  ASSERT_LT(nk::SelectedMonitor(), screens.size());
  TRect area;
  GetWorkArea(area);
  EXPECT_EQ(area, TRect::FromQRect(screens[nk::SelectedMonitor()]->availableGeometry()));
  EXPECT_EQ(WorkAreaWidth(), area.Width());
  EXPECT_EQ(WorkAreaHeight(), area.Height());
  EXPECT_GT(area.Width(), 0);
}

TEST(MeasureText, FixedPitchDigitsAndStyles) {
  nk::InstallFontSubstitutions();
  int w9 = 0, h9 = 0;
  GetDigitSize(9, w9, h9);
  EXPECT_GT(w9, 0);
  EXPECT_GT(h9, 0);
  int w = 0, h = 0;
  MeasureText(QStringLiteral("ＭＳ ゴシック"), 9, 0, w, h, QStringLiteral("99999"));
  EXPECT_EQ(w, 5 * w9);
  EXPECT_EQ(h, h9);
  // A larger size measures larger; TextWidthOfFont agrees with TextWidthIn for the same font.
  EXPECT_GT(TextWidthIn(QStringLiteral("金額"), QStringLiteral("ＭＳ ゴシック"), 12, 0),
            TextWidthIn(QStringLiteral("金額"), QStringLiteral("ＭＳ ゴシック"), 9, 0));
  const QFont bold = nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 10, fsBold);
  EXPECT_EQ(TextWidthOfFont(QStringLiteral("Total 123"), bold),
            TextWidthIn(QStringLiteral("Total 123"), QStringLiteral("ＭＳ Ｐゴシック"), 10, fsBold));
}

QImage Canvas20() {
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

TEST(DrawTreeMark, DotSquareAndClampedLeftEdge) {
  QImage img = Canvas20();
  {
    TCanvas c(&img);
    c.Brush.Color = clYellow;
    DrawTreeMark(c, 5, 10, QLatin1Char('.'), clRed, clBlue);  // left edge 5 - 15 is held at 0
    EXPECT_EQ(c.Brush.Color, clYellow);
  }
  // The box spans (0, 5)..(10, 15); the dot fills its middle 6 x 6.
  EXPECT_EQ(img.pixelColor(2, 7), QColor(70, 70, 70));
  EXPECT_EQ(img.pixelColor(7, 12), QColor(70, 70, 70));
  EXPECT_EQ(img.pixelColor(1, 7), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(8, 12), QColor(Qt::white));
}

TEST(DrawTreeMark, PlusBoxIsRaisedAndFilled) {
  QImage img = Canvas20();
  {
    TCanvas c(&img);
    DrawTreeMark(c, 25, 10, QLatin1Char('+'), clGreen, clNavy);
  }
  // Box (10, 5)..(20, 15): white top-left edge, frame colour bottom-right, fill inside.
  EXPECT_EQ(img.pixelColor(10, 5), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(19, 14), nk::ToQColor(clNavy));
  EXPECT_EQ(img.pixelColor(12, 7), nk::ToQColor(clGreen));
  EXPECT_EQ(img.pixelColor(14, 9), QColor(Qt::white));  // the plus sign
  EXPECT_EQ(img.pixelColor(20, 10), QColor(Qt::white));  // nothing right of the box
}

TEST(DrawRoundFrame, CornersCutAtFortyFiveDegrees) {
  QImage img = Canvas20();
  {
    TCanvas c(&img);
    DrawRoundFrame(c, clRed, clWhite, clGray, 20, 10);
  }
  const QColor red = nk::ToQColor(clRed), grey = nk::ToQColor(clGray);
  EXPECT_EQ(img.pixelColor(0, 0), red);
  EXPECT_EQ(img.pixelColor(2, 0), red);
  EXPECT_EQ(img.pixelColor(19, 9), red);
  EXPECT_EQ(img.pixelColor(17, 9), red);
  EXPECT_EQ(img.pixelColor(3, 0), QColor(Qt::white));  // cut, highlight
  EXPECT_EQ(img.pixelColor(19, 3), grey);              // top-right cut, shadow
  EXPECT_EQ(img.pixelColor(10, 9), grey);              // bottom edge
  EXPECT_EQ(img.pixelColor(19, 5), grey);              // right edge
  EXPECT_EQ(img.pixelColor(0, 5), QColor(Qt::white));  // left edge
  EXPECT_EQ(img.pixelColor(20, 5), QColor(Qt::white));  // nothing outside the box
}

TEST(DrawDottedLine, EveryOtherPixelFromTheSmallerEnd) {
  QImage img = Canvas20();
  {
    TCanvas c(&img);
    DrawDottedHLine(c, clBlack, 1, 9, 3, 4);
    DrawDottedVLine(c, clBlack, 1, 20, 2, 6);
  }
  for (int x = 2; x <= 10; ++x)
    EXPECT_EQ(img.pixelColor(x, 4), (x >= 3 && x <= 9 && x % 2 == 1) ? QColor(Qt::black) : QColor(Qt::white)) << x;
  for (int y = 1; y <= 7; ++y)
    EXPECT_EQ(img.pixelColor(20, y), (y >= 2 && y <= 6 && y % 2 == 0) ? QColor(Qt::black) : QColor(Qt::white)) << y;
}

TEST(InfoMessage, DefaultCaptionUnlessOneIsGiven) {
  nktest::ScopedMessageResponder responder(mrOk);
  SetMessageCaption(QStringLiteral("ノカル６"));
  EXPECT_EQ(ShowInfoMessage(QStringLiteral("保存しました。")), mrOk);
  ShowInfoMessage(QStringLiteral("終わりました。"), QStringLiteral("確認"));
  ASSERT_EQ(responder.Shown().size(), 2u);
  EXPECT_EQ(responder.Shown()[0].caption, QStringLiteral("ノカル６"));
  EXPECT_EQ(responder.Shown()[0].type, mtInformation);
  EXPECT_EQ(responder.Shown()[0].buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(responder.Shown()[1].caption, QStringLiteral("確認"));
  SetMessageCaption(QString());
}

TEST(BoldCheckedRadio, OnlyTheCheckedButtonIsBold) {
  QWidget group;
  auto* layout = new QVBoxLayout(&group);
  QRadioButton* buttons[3];
  for (auto*& b : buttons) layout->addWidget(b = new QRadioButton(QStringLiteral("x"), &group));
  buttons[1]->setChecked(true);
  BoldCheckedRadio(&group);
  EXPECT_FALSE(buttons[0]->font().bold());
  EXPECT_TRUE(buttons[1]->font().bold());
  buttons[2]->setChecked(true);
  BoldCheckedRadio(&group);
  EXPECT_FALSE(buttons[1]->font().bold());
  EXPECT_TRUE(buttons[2]->font().bold());
}

class WaitMessage : public ::testing::Test {
 protected:
  void TearDown() override {
    while (nk::WaitLevel() > 0) HideWaitMessage();
  }
};

TEST_F(WaitMessage, NestedBoxesForOneWindowEnableItOnlyAtTheOuterLevel) {
  QWidget main;
  main.show();
  ShowWaitMessage(QStringLiteral("Wait a moment.."), &main);
  EXPECT_FALSE(main.isEnabled());
  ASSERT_NE(nk::WaitBoxWidget(), nullptr);
  EXPECT_EQ(nk::WaitBoxWidget()->size(), QSize(nk::kWaitBoxWidth, nk::kWaitBoxHeight));
  ShowWaitMessage(QStringLiteral("Wait a moment.."), &main);
  EXPECT_EQ(nk::WaitLevel(), 2);

  HideWaitMessage();
  EXPECT_FALSE(main.isEnabled());
  EXPECT_EQ(nk::WaitBoxWidget(), nullptr);  // the outer level shows no box again
  HideWaitMessage();
  EXPECT_TRUE(main.isEnabled());
  EXPECT_EQ(nk::WaitLevel(), 0);
  HideWaitMessage();  // unbalanced: the level stays at 0
  EXPECT_EQ(nk::WaitLevel(), 0);
}

TEST_F(WaitMessage, InnerWindowIsEnabledWhenItsLevelEnds) {
  QWidget main, dialog;
  ShowWaitMessage(QStringLiteral("outer"), &main);
  ShowWaitMessage(QStringLiteral("inner"), &dialog);
  EXPECT_FALSE(dialog.isEnabled());
  HideWaitMessage();
  EXPECT_TRUE(dialog.isEnabled());
  EXPECT_FALSE(main.isEnabled());
  HideWaitMessage();
  EXPECT_TRUE(main.isEnabled());
}

TEST_F(WaitMessage, TenthLevelShowsNothingAndLeavesItsWindowAlone) {
  QWidget main, other;
  for (int i = 0; i < 9; ++i) ShowWaitMessage(QStringLiteral("level"), &main);
  ASSERT_NE(nk::WaitBoxWidget(), nullptr);
  ShowWaitMessage(QStringLiteral("tenth"), &other);
  EXPECT_EQ(nk::WaitLevel(), 10);
  EXPECT_EQ(nk::WaitBoxWidget(), nullptr);
  EXPECT_TRUE(other.isEnabled());
  HideWaitMessage();
  EXPECT_EQ(nk::WaitLevel(), 9);
  EXPECT_FALSE(main.isEnabled());
  for (int i = 0; i < 9; ++i) HideWaitMessage();
  EXPECT_TRUE(main.isEnabled());
}

TEST_F(WaitMessage, WindowFreedWhileWaitingIsForgotten) {
  auto dialog = std::make_unique<QWidget>();
  ShowWaitMessage(QStringLiteral("Wait a moment.."), dialog.get());
  ShowWaitMessage(QStringLiteral("Wait a moment.."), nullptr);
  dialog.reset();
  HideWaitMessage();
  HideWaitMessage();
  EXPECT_EQ(nk::WaitLevel(), 0);
}

TEST(AnimateRowScroll, LeavesNoOverlayBehind) {
  QWidget grid;
  grid.resize(200, 120);
  grid.show();
  const int before = static_cast<int>(grid.findChildren<QWidget*>().size());
  AnimateRowScroll(&grid, TRect(0, 40, 200, 60), 4, true, 0, clWhite);
  AnimateRowScroll(&grid, TRect(0, 40, 200, 60), 4, false, 50, clWhite);
  AnimateRowScroll(&grid, TRect(0, 110, 200, 130), 1, true, 0, clWhite);  // first step passes the end
  AnimateRowScroll(&grid, TRect(), 4, true, 0, clWhite);                   // row not shown
  AnimateRowScroll(&grid, TRect(0, 40, 200, 60), 0, true, 0, clWhite);
  EXPECT_EQ(grid.findChildren<QWidget*>().size(), before);

  TDrawGrid drawGrid;
  drawGrid.resize(200, 120);
  drawGrid.SetRowCount(20);
  drawGrid.SetDefaultRowHeight(20);
  drawGrid.show();
  const int children = static_cast<int>(drawGrid.viewport()->findChildren<QWidget*>().size());
  AnimateRowScroll(&drawGrid, 1, 5, true, 0);
  AnimateRowScroll(&drawGrid, 19, 5, false, 0);  // below the client area: nothing
  AnimateRowScroll(&drawGrid, 25, 5, false, 0);  // no such row
  EXPECT_EQ(drawGrid.viewport()->findChildren<QWidget*>().size(), children);
}

TEST(DrawGraphFrame, BandAboveGrowsTheRectangle) {
  QImage img(60, 60, QImage::Format_RGB32);
  img.fill(Qt::white);
  TRect r(10, 20, 40, 50);
  {
    TCanvas c(&img);
    DrawGraphFrame(c, r, clRed, 6);
  }
  EXPECT_EQ(r, TRect(10, 14, 40, 50));
  EXPECT_EQ(img.pixelColor(9, 14), QColor(Qt::red));  // band from 2 pixels left (the silver line covers x 8)
  EXPECT_EQ(img.pixelColor(7, 14), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(39, 19), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::white));  // inside stays as it was
  EXPECT_EQ(img.pixelColor(40, 30), QColor(Qt::black));  // right edge
  EXPECT_EQ(img.pixelColor(20, 50), QColor(Qt::black));  // bottom edge
  EXPECT_EQ(img.pixelColor(41, 30), nk::ToQColor(clSilver));
  EXPECT_EQ(img.pixelColor(20, 51), nk::ToQColor(clSilver));
  EXPECT_EQ(img.pixelColor(8, 30), nk::ToQColor(clSilver));
}

}  // namespace
