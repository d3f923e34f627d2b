// The portfolio driven as a user does: chosen from the analysis combo, the pointer moved over the
// pie, the ordering and the grouping changed.
#include "invest/PFolioView.h"

#include <QRadioButton>
#include <map>
#include <QWheelEvent>

#include "platform/IniFile.h"
#include "store/FuncsScreen.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/Pixels.h"
#include "tests/common/UserInput.h"
#include "tests/invest/InvGraphFixture.h"

namespace nktest {
namespace {

class PFolioViewTest : public InvGraphFixture {
 protected:
  TPFolioView* View() const { return frame_->PFolioView; }
  QPoint Centre(int dx, int dy) const { return QPoint(View()->GraphCenter.X + dx, View()->GraphCenter.Y + dy); }
  QStringList Names() const {
    QStringList out;
    for (const QString& r : View()->PFolioList) out << GetTabField(r, 2);
    return out;
  }
};

TEST_F(PFolioViewTest, PointingPullsAWedgeOutAndTheCentreKeepsIt) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  ASSERT_EQ(frame_->InvType, itPFolio);
  TPFolioView* v = View();
  EXPECT_TRUE(frame_->PFolioPanel->isVisible());
  // Four holdings; the short position is the smallest and gets no wedge.
  ASSERT_EQ(v->PFolioList.size(), 4);
  EXPECT_EQ(Names().first(), "トヨタ自動車:信売");
  EXPECT_FALSE(v->Wedges.PieGraph[3]);
  EXPECT_EQ(v->PFolioGrid->RowCount(), 4);
  EXPECT_LT(v->Wedges.Share(3), 0);
  EXPECT_EQ(v->GraphIndex, -1);
  Save("pfolio_view");

  // Straight up from the centre: the start of the largest wedge.
  TPaintBoxEs* box = v->PFolioGraphPaintBox;
  Run({[&] { Hover(box, Centre(4, -100)); }});
  EXPECT_EQ(v->GraphIndex, 0);
  ASSERT_EQ(v->HintLines().size(), 5);
  EXPECT_TRUE(v->HintLines()[0].startsWith(Names().last() + "   "));
  EXPECT_TRUE(v->HintLines()[2].startsWith("  総投資額"));
  Save("pfolio_hint");
  // The hint stands over the screen at (x + 2, y - 67), a window of its own that no box cuts.
  ASSERT_TRUE(v->Hint->isVisible());
  EXPECT_TRUE(v->Hint->isWindow());
  EXPECT_EQ(v->Hint->geometry().topLeft(), box->mapToGlobal(Centre(4, -100) + QPoint(2, -67)));
  // At the centre the highlight stays; outside the pie it goes.
  Run({[&] { QTest::mouseMove(box, Centre(1, 2)); }});
  EXPECT_EQ(v->GraphIndex, 0);
  Run({[&] { Hover(box, Centre(-100, 40)); }});
  EXPECT_EQ(v->GraphIndex, nk::PieIndexAt(v->Wedges, -100, 40, -1));
  EXPECT_NE(v->GraphIndex, 0);
  Run({[&] { Hover(box, QPoint(2, 2)); }});
  EXPECT_EQ(v->GraphIndex, -1);
  EXPECT_TRUE(v->HintLines().isEmpty());
  Run({[&] { Hover(box, Centre(4, -100)); }, [&] { Leave(box); }});
  EXPECT_EQ(v->GraphIndex, -1);
  EXPECT_TRUE(v->HintLines().isEmpty());
  EXPECT_FALSE(v->Hint->isVisible());
}

// The wedge's hint is drawn in the analysis overlay's font, ＭＳ ゴシック 10 point: the ink of its first
// line is as wide as that line in that font.
TEST_F(PFolioViewTest, TheHintIsDrawnInTenPoint) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  Run({[&] { Hover(v->PFolioGraphPaintBox, Centre(4, -100)); }});
  ASSERT_FALSE(v->HintLines().isEmpty());
  const QImage& hint = v->GraphBmp.Image();
  const QString first = v->HintLines().first();
  const int ink = InkRight(hint, QRect(0, 0, hint.width(), 13)) + 1;
  const QString font = QStringLiteral("ＭＳ ゴシック");
  EXPECT_NEAR(ink, TextWidthIn(first, font, 10, 0), 3);
  EXPECT_GT(TextWidthIn(first, font, 10, 0) - TextWidthIn(first, font, 9, 0), 6);
}

// The legend stays readable with a long brand name and a huge holding: the figure takes 16
// characters after the share, and a longer one (900,000,000,000,000) still stands apart from the
// share, whole; a name wider than its room ends in "…" and keeps its position suffix, so the
// long and the short position of one brand do not read alike.
TEST_F(PFolioViewTest, ALongNameAndAHugeFigureStayReadable) {
  const QString longName = "トヨタ自動車株式会社普通株式（東証プライム市場上場）";
  BrandList->Put(0, "10001\t" + longName + "\t7203\t0\tJP\t1\t0\t0");
  WriteSteps({{"2024/01/11", ttBuy, "30001", 1, 900000000000000, 900000000000000, 0, 0, true, 20}});
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  // The drawn lines: text items of one baseline joined (a line is drawn in runs of one script).
  std::map<int, QString> lines;
  for (const DrawnText& t : TextsDrawnBy(View()->PFolioGrid->viewport())) lines[qRound(t.at.y())] += t.text;
  QStringList figures, names;
  for (const auto& [y, text] : lines) (text.contains(u'%') ? figures : names) << text;
  ASSERT_FALSE(figures.isEmpty());
  EXPECT_TRUE(figures.first().endsWith(" % 900,000,000,000,000")) << figures.first().toStdString();
  for (const QString& f : figures) EXPECT_FALSE(f.contains(QRegularExpression("%[0-9]"))) << f.toStdString();
  int shortened = 0;
  for (const QString& n : names) {
    if (!n.startsWith("トヨタ")) continue;
    ++shortened;
    EXPECT_TRUE(n.contains(u'…')) << n.toStdString();
    EXPECT_LT(n.size(), longName.size());
  }
  EXPECT_EQ(shortened, 2);
  EXPECT_TRUE(names.filter("トヨタ").filter(QRegularExpression("…:信売$")).size() == 1) << names.join('|').toStdString();
}

// Two holdings of 900 trillion: their total lies past what an amount holds, yet each is half of
// it; the pie splits at six o'clock, the lower left belongs to the second wedge, and the hint and
// the legend read 50 % for both.
TEST_F(PFolioViewTest, TwoHoldingsPastTheRangeTogetherShareThePieEvenly) {
  WriteSteps({{"2024/01/11", ttBuy, "30001", 1, 900000000000000, 900000000000000, 0, 0, true, 20},
              {"2024/01/12", ttBuy, "40001", 1, 900000000000000, 900000000000000, 0, 0, true, 21}});
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  ASSERT_GE(v->Wedges.Count(), 2);
  EXPECT_NEAR(v->Wedges.Share(0), 50, 1e-6);
  EXPECT_NEAR(v->Wedges.Share(1), 50, 1e-6);
  EXPECT_NEAR(v->Wedges.EndAngle[0], 3.14159265358979, 1e-6);
  TPaintBoxEs* box = v->PFolioGraphPaintBox;
  Run({[&] { Hover(box, Centre(-100, 40)); }});
  EXPECT_EQ(v->GraphIndex, 1);
  ASSERT_FALSE(v->HintLines().isEmpty());
  EXPECT_TRUE(v->HintLines()[0].endsWith("50.00%")) << v->HintLines()[0].toStdString();
  int halves = 0;
  for (const DrawnText& t : TextsDrawnBy(v->PFolioGrid->viewport())) halves += t.text.startsWith("50.00 %");
  EXPECT_EQ(halves, 2);
  Save("pfolio_two_past_range");
}

// One holding so large beside the others that their wedges are thinner than a pixel: the ends of
// its wedge meet at the top, and it is still the whole pie, not an empty one.
TEST_F(PFolioViewTest, AHoldingBesideOthersTooThinToDrawFillsThePie) {
  for (const long long value : {10000000000LL, 900000000000000LL}) {
    SCOPED_TRACE(value);
    WriteSteps({{"2024/01/11", ttBuy, "30001", 1, value, value, 0, 0, true, 20}});
    frame_->FrameInit();
    Run({Choose(frame_->InvTypeCombo, 4)});
    TPFolioView* v = View();
    ASSERT_GE(v->Wedges.Count(), 2);
    EXPECT_GT(v->Wedges.Share(0), 99.9);
    const QImage shown = v->PFolioGraphPaintBox->grab().toImage();
    for (const QPoint at : {QPoint(-100, 0), QPoint(100, 0), QPoint(0, 100), QPoint(0, -100)}) {
      const QRgb p = shown.pixel(v->GraphCenter.X + at.x(), v->GraphCenter.Y + at.y());
      EXPECT_NE(p & 0xFFFFFF, 0xFFFFFFu) << at.x() << "," << at.y();
    }
    Save(QStringLiteral("pfolio_one_whole_%1").arg(value));
  }
}

TEST_F(PFolioViewTest, OrderAndGroupingRebuildTheListAndTheGroupingIsKept) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  Run({[&] { QTest::mouseClick(v->PFolioOrderGroup->Buttons(1), Qt::LeftButton); }});
  EXPECT_EQ(v->Order(), 1);
  for (int i = 1; i < v->PFolioList.size(); ++i)
    EXPECT_LE(nk::PFolioValue(v->PFolioList[i - 1], 1), nk::PFolioValue(v->PFolioList[i], 1));
  EXPECT_EQ(nk::PFolioReportOf(*frame_).Order, 1);

  Run({Choose(v->PFolioTypeCombo, 1)});
  EXPECT_EQ(frame_->PFolioType, pfBType);
  EXPECT_EQ(v->PFolioTypeCombo->Caption(), " 銘柄種類別");
  QStringList kinds;
  for (const QString& r : v->PFolioList) kinds << GetTabField(r, 2);
  kinds.sort();
  EXPECT_EQ(kinds, QStringList({"投信", "株式"}));
  // A grouping's hint has no quantity line.
  Run({[&] { Hover(v->PFolioGraphPaintBox, Centre(4, -100)); }});
  EXPECT_EQ(v->GraphIndex, 0);
  EXPECT_EQ(v->HintLines().size(), 4);
  Save("pfolio_kinds");

  const nk::PFolioReport r = nk::PFolioReportOf(*frame_);
  EXPECT_EQ(r.Type, pfBType);
  EXPECT_EQ(r.Rows, v->PFolioList);
  Run({[&] { QTest::mouseClick(frame_->CloseBtn, Qt::LeftButton); }});
  EXPECT_EQ(nk::MemIniFile(TempDBPath + "Nokaru.BTF").ReadString("INVEST", "PFolioType", ""), "1");
}

TEST_F(PFolioViewTest, ALegendTallerThanItsGridScrollsWithTheWheel) {
  frame_->setGeometry(0, 0, 1000, 250);
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  ASSERT_LT(v->PFolioGrid->height(), 4 * 36);
  EXPECT_TRUE(v->PFolioBar->isVisible());
  EXPECT_EQ(v->PFolioGrid->width(), 278 - v->PFolioBar->width());
  EXPECT_EQ(v->PFolioGrid->ColWidths(1), 255 - v->PFolioBar->width());
  Run({[&] {
    QWidget* view = v->PFolioGrid->viewport();
    const QPointF at(50, 20);
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
  }});
  EXPECT_EQ(v->PFolioGrid->TopRow(), 1);
  EXPECT_EQ(v->PFolioBar->value(), 2);
}

// A click in the legend bar's track moves one row less than a page: the last row of the page
// before stays in sight.
TEST_F(PFolioViewTest, ATrackClickKeepsTheLastRowOfThePageBefore) {
  frame_->setGeometry(0, 0, 1000, 200);
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  ASSERT_TRUE(v->PFolioBar->isVisible());
  ASSERT_EQ(v->PFolioBar->pageStep(), 2) << "two rows a page, four rows";
  ASSERT_EQ(v->PFolioBar->value(), 1);
  // Below the thumb (half the track), above the down arrow.
  Run({[&] { UserClick(v->PFolioBar, QPoint(v->PFolioBar->width() / 2, v->PFolioBar->height() * 3 / 4)); }});
  EXPECT_EQ(v->PFolioBar->value(), 2);
  EXPECT_EQ(v->PFolioGrid->TopRow(), 1);
}

TEST_F(PFolioViewTest, WithoutHoldingsTheLegendHasOneEmptyRowAndThePieNoWedge) {
  form_->TradeTable->CreateTable();
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  EXPECT_TRUE(v->PFolioList.isEmpty());
  EXPECT_EQ(v->PFolioGrid->RowCount(), 1);
  EXPECT_FALSE(v->PFolioBar->isVisible());
  Run({[&] { Hover(v->PFolioGraphPaintBox, Centre(4, -100)); }});
  EXPECT_EQ(v->GraphIndex, -1);
  EXPECT_TRUE(v->HintLines().isEmpty());
}

// The analysis window made narrow or low: the pie gets smaller in its proportions and stays whole
// inside its paint box, clear of the edges by the room of a pulled-out wedge, and the pointer
// finds a wedge just inside its rim and none just beyond; with room the full ellipse stays.
TEST_F(PFolioViewTest, ANarrowWindowShowsTheWholePieSmaller) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  const struct {
    int width, height;
    bool fullSize;
  } cases[] = {{1000, 640, true}, {560, 640, false}, {700, 420, false}, {1000, 300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << 'x' << c.height);
    Run({[&] { window_->resize(c.width, c.height); frame_->setGeometry(0, 0, c.width, c.height); }});
    TPaintBoxEs* box = v->PFolioGraphPaintBox;
    const TRect& pie = v->PFolioGraphRect;
    const TPoint centre = v->GraphCenter;
    const int rx = (pie.Right - pie.Left) / 2, ry = (pie.Bottom - pie.Top) / 2;
    if (c.fullSize) {
      EXPECT_EQ(rx, nk::kPieRadiusX);
      EXPECT_EQ(ry, nk::kPieRadiusY);
    } else {
      EXPECT_LT(rx, nk::kPieRadiusX);
      EXPECT_GT(rx, 40);
      EXPECT_NEAR(ry, rx * double(nk::kPieRadiusY) / nk::kPieRadiusX, 1.0);
      // Room for the pulled-out wedge at the nearest edges.
      EXPECT_GE(std::min(pie.Left, pie.Top), 16);
      EXPECT_GE(std::min(box->width() - pie.Right, box->height() - pie.Bottom), 16);
    }
    EXPECT_GE(pie.Left, 0);
    EXPECT_GE(pie.Top, 0);
    EXPECT_LE(pie.Right, box->width());
    EXPECT_LE(pie.Bottom, box->height());
    const QImage shown = box->grab().toImage();
    EXPECT_NE(shown.pixelColor(centre.X - rx + 4, centre.Y), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(centre.X + rx - 4, centre.Y), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(1, centre.Y), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, centre.Y), QColor(Qt::white));
    Run({[&] { Hover(box, Centre(-(rx - 6), 0)); }});
    EXPECT_GE(v->GraphIndex, 0) << "just inside the rim";
    Run({[&] { Hover(box, Centre(-(rx + 4), 0)); }});
    EXPECT_EQ(v->GraphIndex, -1) << "just beyond the rim";
    Save(QStringLiteral("pfolio_%1x%2").arg(c.width).arg(c.height));
  }
}

// 金地金 held 2,000,000,000,000 at 1,000 yen today (bought at 400) beside a sell position of
// 1,500,000,000,000 (opened at 500): each holding's market value lies past what an amount holds,
// their kind's sum (その他) does not. The kind's row, legend and hint show the true sums; by
// brand, a figure past the range shows "#" marks, never the range's end as if it were the value.
TEST_F(PFolioViewTest, HoldingsValuedPastTheRangeShowTrueSumsOrMarks) {
  form_->PutBRate("40001", FormatDateText(nk::Today()), 1000);
  WriteSteps({{"2024/01/11", ttBuy, "40001", 2e12, 400, 800000000000000, 0, 0, true, 30},
              {"2024/01/12", ttCreSell, "40001", 1.5e12, 500, 750000000000000, 0, 0, true, 31}});
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = View();
  Run({[&] { QTest::mouseClick(v->PFolioOrderGroup->Buttons(1), Qt::LeftButton); }});
  const QString marks = QString(17, u'#');
  const auto legend = [&] {
    QStringList out;
    for (const DrawnText& t : TextsDrawnBy(v->PFolioGrid->viewport())) out << t.text;
    return out.join(u'|');
  };
  const auto hintOf = [&](int n) {
    for (int dy = -170; dy <= 170; dy += 5)
      for (int dx = -180; dx <= 180; dx += 5) {
        if (nk::PieIndexAt(v->Wedges, dx, dy, -1) != n) continue;
        Run({[&] { Hover(v->PFolioGraphPaintBox, Centre(dx, dy)); }});
        return v->HintLines().join(u'|');
      }
    return QString();
  };
  // By brand: the holding is the largest wedge, nearly the whole pie; its figures past the range
  // are marks.
  ASSERT_FALSE(v->PFolioList.isEmpty());
  // The list carries the holding whole: quantity, investment, market value, valuation profit.
  EXPECT_EQ(v->PFolioList.last(), "40004\t金地金\t2000000000000\t800000000000000\t2000000000000000\t1200000000000000");
  EXPECT_GT(v->Wedges.Share(0), 99.9);
  EXPECT_TRUE(legend().contains(" % " + marks)) << legend().toStdString();
  EXPECT_FALSE(legend().contains("922,337,203,685,47")) << legend().toStdString();
  const QString brandHint = hintOf(0);
  EXPECT_TRUE(brandHint.contains(QRegularExpression(" 時価評価額 +#{17}\\|"))) << brandHint.toStdString();
  EXPECT_TRUE(brandHint.contains(QRegularExpression("  評価損益 +#{17}$"))) << brandHint.toStdString();
  EXPECT_TRUE(brandHint.contains("  総投資額  ")) << brandHint.toStdString();
  EXPECT_TRUE(brandHint.contains("800,000,000,000,000")) << brandHint.toStdString();
  EXPECT_FALSE(brandHint.contains("922,337,203,685,47")) << brandHint.toStdString();
  Save("pfolio_past_range_brand");

  // By kind: その他 holds the sum of both, inside the range.
  Run({Choose(v->PFolioTypeCombo, 1)});
  int other = -1;
  const int count = static_cast<int>(v->PFolioList.size());
  for (int n = 0; n < count; ++n)
    if (GetTabField(v->PFolioList[count - n - 1], 2) == "その他") other = n;
  ASSERT_GE(other, 0) << v->PFolioList.join(u'/').toStdString();
  const QString row = v->PFolioList[count - other - 1];
  EXPECT_EQ(row.section(u'\t', 3), "50000000000000\t500000000000000\t450000000000000") << row.toStdString();
  EXPECT_EQ(static_cast<double>(v->Wedges.Value[other].ToExtended()), 5e14);
  EXPECT_TRUE(legend().contains(" 500,000,000,000,000")) << legend().toStdString();
  const QString kindHint = hintOf(other);
  EXPECT_TRUE(kindHint.contains(" 時価評価額  500,000,000,000,000")) << kindHint.toStdString();
  EXPECT_TRUE(kindHint.contains("  評価損益  450,000,000,000,000")) << kindHint.toStdString();
  EXPECT_TRUE(kindHint.contains("  総投資額   50,000,000,000,000")) << kindHint.toStdString();
  Save("pfolio_past_range_kind");
}

}  // namespace
}  // namespace nktest
