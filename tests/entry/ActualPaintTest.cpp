// The register of a dollar account as the user sees it: the decimals of its amounts and totals
// stand on the line's accent colour, its amounts carry the "$" symbol at the cell's left, and the
// editor standing on an empty amount cell leaves that symbol in view.
#include "tests/entry/ActualFixture.h"
#include "platform/Color.h"

namespace nktest {
namespace {

class ActualPaintTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    BoldCharWidth = 8;
    TActData spend = Line(u"2024/05/09"_qs, u"1A000002"_qs, u"7A000001"_qs, 0);
    spend.AValue = Currency::FromRaw(-125000);  // -12.50
    Store(spend);
    TActData pay = Line(u"2024/05/03"_qs, u"1A000002"_qs, u"6A000001"_qs, 0);
    pay.AValue = Currency::FromRaw(12002500);  // 1,200.25
    Store(pay);
  }
  void OpenDollars() {
    frame_->FrameShow(TObjRec{u".31A000002"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A000002"_qs},
                      QString(), QString());
  }
  // The first row of the line whose date is date; 0 when none.
  int RowOf(const QString& date) const {
    for (int r = 1; r < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r) == date) return r;
    return 0;
  }
};

bool SameRgb(QRgb a, TColor bgr) { return (a & 0xFFFFFF) == (nk::ToQColor(bgr).rgb() & 0xFFFFFF); }
bool Inked(const QImage& shot, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 110) return true;
  return false;
}

TEST_F(ActualPaintTest, DecimalsStandOnTheAccentColourAndTheSymbolBesideTheEditor) {
  ScopedMessageResponder boxes;
  OpenDollars();
  ASSERT_EQ(FrameType, ftActual);
  TFileGrid* g = frame_->Grid;
  const int spend = RowOf(u"2024/05/09"_qs), pay = RowOf(u"2024/05/03"_qs);
  ASSERT_GT(spend, 0);
  ASSERT_GT(pay, 0);
  const int top = g->RowCount() - 2;  // the empty new line
  QImage lines, editing;
  QRect panel;
  Run({
      [&] {
        g->viewport()->repaint();
        lines = g->viewport()->grab().toImage();
        Type(u"2024/05/28"_qs);
        Press(Qt::Key_Return);
      },
      [&] { Press(Qt::Key_Return); },  // the category
      [&] { Press(Qt::Key_Return); },  // the account
      [&] {
        ASSERT_EQ(frame_->EditRow, top);
        ASSERT_TRUE(frame_->EditCol == 4 || frame_->EditCol == 5);
        ASSERT_TRUE(frame_->Panel->isVisible());
        panel = frame_->Panel->geometry();
        g->viewport()->repaint();
        editing = g->viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT"));
      },
  });
  ASSERT_FALSE(lines.isNull());
  ASSERT_FALSE(editing.isNull());
  const TColor green = RGBColor(0xC0, 0xDC, 0xC0), accent = RGBColor(0x90, 0xAC, 0x90);
  // "12.50" out, "1,200.25" in, and both totals: a band of 2 digits x 7 + 6 pixels at the right.
  for (auto [col, row] : {std::pair{5, spend}, std::pair{4, pay}, std::pair{6, spend}, std::pair{6, pay}}) {
    SCOPED_TRACE(QStringLiteral("col %1 row %2").arg(col).arg(row).toStdString());
    const QRect cell = g->CellRect(col, row).ToQRect();
    const int bandLeft = cell.right() + 1 - (2 * 7 + 6);
    const int y = cell.top() + 2;  // above the digits
    EXPECT_TRUE(SameRgb(lines.pixel(bandLeft, y), accent));
    EXPECT_TRUE(SameRgb(lines.pixel(cell.right() - 2, y), accent));
    EXPECT_TRUE(SameRgb(lines.pixel(bandLeft - 1, y), green));
    EXPECT_TRUE(Inked(lines, QRect(bandLeft, cell.top(), 2 * 7 + 6 - 4, cell.height() - 1)));  // the decimals
  }
  // The "$" at the left of the stored amounts; the empty in cell of the expense shows none.
  const auto symbolArea = [&](int col, int row) {
    const QRect cell = g->CellRect(col, row).ToQRect();
    return QRect(cell.left(), cell.top() + 2, 8, cell.height() - 4);
  };
  EXPECT_TRUE(Inked(lines, symbolArea(5, spend)));
  EXPECT_TRUE(Inked(lines, symbolArea(4, pay)));
  EXPECT_FALSE(Inked(lines, symbolArea(4, spend)));
  // The editor on the empty amount cell of the new dollar line starts one bold digit in and
  // leaves the "$" painted there in view.
  const QRect cell = g->CellRect(frame_->EditCol, top).ToQRect();
  EXPECT_EQ(panel.left(), cell.left() + 8);
  EXPECT_TRUE(Inked(editing, QRect(cell.left(), cell.top() + 2, 8, cell.height() - 4)));
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest
