// The money viewer's slides, as a user sets them off: the next and previous buttons slide the
// period columns of both trees one column, and a click on a folder's tree mark slides the rows
// below it once per line that goes.
#include "BaseViewFixture.h"
#include "SlidePictures.h"
#include "store/FuncsScreen.h"
#include "viewers/GridSlide.h"

namespace {

class BaseViewSlideTest : public BaseViewFrameTest {};

// The slide switches back as the tests found them.
struct SlideSettingsGuard {
  ~SlideSettingsGuard() { nk::GridSlides() = {}; }
};

TEST_F(BaseViewSlideTest, PeriodButtonsSlideBothTreesOneColumn) {
  SlideSettingsGuard guard;
  frame->FrameInit();
  Run([] {});
  TDrawGrid* acc = frame->AccGrid;
  TDrawGrid* cat = frame->CatGrid;
  const int left = acc->LeftCol();
  ASSERT_LT(left, frame->LeftColMax);
  const int x0 = NameColWidth;  // name and carry columns
  const int step = ValueColWidth / 2;
  const QImage accBefore = Picture(acc), catBefore = Picture(cat);
  const int w = accBefore.width() - x0 - step - 2;
  std::vector<QImage> accFrames, catFrames;
  nk::GridSlides().OnStep = [&] {
    accFrames.push_back(Picture(acc));
    catFrames.push_back(Picture(cat));
  };
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton); });
  ASSERT_EQ(accFrames.size(), 2u);
  EXPECT_TRUE(SamePixels(accFrames[0].copy(x0, 0, w, accBefore.height()), accBefore.copy(x0 + step, 0, w, accBefore.height())));
  EXPECT_TRUE(SamePixels(catFrames[0].copy(x0, 0, w, catBefore.height()), catBefore.copy(x0 + step, 0, w, catBefore.height())));
  frame->grab().save(QStringLiteral("/tmp/moneyview_slide_next_end.png"));
  accFrames[0].save(QStringLiteral("/tmp/moneyview_slide_next_step1.png"));
  EXPECT_EQ(acc->LeftCol(), left + 1);
  EXPECT_EQ(cat->LeftCol(), left + 1);
  EXPECT_EQ(acc->ColWidths(left), ValueColWidth);
  EXPECT_TRUE(frame->PrevDateBtn->isEnabled());

  accFrames.clear();
  const QImage accLater = Picture(acc);
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton); });
  ASSERT_EQ(accFrames.size(), 2u);
  EXPECT_TRUE(SamePixels(accFrames[0].copy(x0 + step + 2, 0, w - 2, accLater.height()), accLater.copy(x0 + 2, 0, w - 2, accLater.height())));
  EXPECT_EQ(acc->LeftCol(), left);
  EXPECT_EQ(cat->LeftCol(), left);
  EXPECT_EQ(cat->ColWidths(left), ValueColWidth);
}

TEST_F(BaseViewSlideTest, ClosingAFolderByItsMarkSlidesTheRowsBelowUpOncePerLine) {
  SlideSettingsGuard guard;
  frame->FrameInit();
  Run([] {});
  TDrawGrid* cat = frame->CatGrid;
  const int folder = GridRowOf("7F000001", true);
  const int rent = GridRowOf("7A000003", true);
  ASSERT_EQ(rent, folder + 3);
  const QRect name = cat->CellRect(0, folder).ToQRect();
  const QPoint mark(name.left() + LevelIndent(u'2', CharWidth, 0) - 6, name.center().y());
  int steps = 0;
  nk::GridSlides().OnStep = [&] {
    if (++steps == 3) frame->grab().save(QStringLiteral("/tmp/moneyview_slide_close_step3.png"));
  };
  Run([&] { QTest::mouseClick(cat->viewport(), Qt::LeftButton, {}, mark); });
  EXPECT_EQ(steps, 4);  // 食費 and 日用品, two steps each
  frame->grab().save(QStringLiteral("/tmp/moneyview_slide_close_end.png"));
  EXPECT_EQ(GridRowOf("7A000001", true), -1);
  EXPECT_EQ(GridRowOf("7A000003", true), folder + 1);
  EXPECT_TRUE(cat->OnDrawCell != nullptr);
}

}  // namespace
