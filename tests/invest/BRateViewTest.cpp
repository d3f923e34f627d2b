// The price history driven as a user does: chosen from the analysis combo, a brand and a
// currency picked from their lists, the period changed, the pointer moved over a graph.
#include "invest/BRateView.h"

#include "controls/EditEs.h"
#include "platform/IniFile.h"
#include "store/FuncsScreen.h"
#include "tests/common/Pixels.h"
#include "tests/common/TextFit.h"
#include "tests/invest/InvGraphFixture.h"
#include "tests/invest/InvestDialogFixture.h"

namespace nktest {
namespace {

class BRateViewTest : public InvGraphFixture {
 protected:
  TBRateView* View() const { return frame_->BRateView; }
  // Index of the pick-list entry whose display text is `text`.
  int Entry(const QString& text) const {
    const QStringList list = nk::MakeBrandPickList(View()->BRateList);
    for (int i = 0; i < list.size(); ++i)
      if (GetTabField(list[i], 1) == text) return i;
    return -1;
  }
  // Opens a pick list with its button and chooses line `row`.
  std::function<void()> Pick(QToolButton* button, int row) {
    return [button, row] {
      QTimer::singleShot(0, [row] {
        TPopListForm* p = OpenPickList();
        ASSERT_NE(p, nullptr);
        for (int i = p->CurrentRow; i < row; ++i) QTest::keyClick(p->Grid, Qt::Key_Down);
        for (int i = p->CurrentRow; i > row; --i) QTest::keyClick(p->Grid, Qt::Key_Up);
        QTest::keyClick(p->Grid, Qt::Key_Return);
      });
      QTest::mouseClick(button, Qt::LeftButton);
    };
  }
  QString Summary(int row) const {
    bool red = false;
    return View()->SummaryText(row, red);
  }
};

TEST_F(BRateViewTest, ShowsTheFirstHeldBrandAndFollowsThePicks) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3)});
  ASSERT_EQ(frame_->InvType, itBRate);
  EXPECT_TRUE(frame_->BRatePanel->isVisible());
  EXPECT_FALSE(frame_->InvestPanel->isVisible());
  TBRateView* v = View();
  // Held brands first (the hidden fund too, being held), then the others not hidden.
  const QStringList list = nk::MakeBrandPickList(v->BRateList);
  ASSERT_EQ(list.size(), 6);
  EXPECT_EQ(list.mid(4), QStringList({"(日本国債１０年)\t30003", "(金地金)\t40004"}));
  EXPECT_TRUE(list.contains("トヨタ自動車:信売\t50000"));
  EXPECT_EQ(v->BRateIndex, 0);
  EXPECT_EQ(v->BRateBrandEdit->text(), u' ' + GetTabField(list[0], 1));
  // The three months up to today, with prices.
  const TDateTime today = nk::Today();
  EXPECT_EQ(v->PeriodSize, static_cast<int>(today - (nk::IncMonth(today, -3) + 1) + 1));

  // A brand that is not held: quantity 0 and only its price (none stored: flat, axis -1 .. 1).
  Run({Pick(v->BRateBrandBtn, Entry("(日本国債１０年)"))});
  EXPECT_EQ(v->BRateBrand, "30001");
  EXPECT_EQ(v->BRateIndex, 4);
  EXPECT_EQ(v->BRateBrandEdit->text(), " (日本国債１０年)");
  EXPECT_EQ(Summary(1), "債券");
  EXPECT_EQ(Summary(3), "0");
  EXPECT_EQ(Summary(4), "");
  EXPECT_EQ(Summary(6), "0");
  EXPECT_EQ(v->MaxBRate, 1);
  EXPECT_EQ(v->MinBRate, -1);

  // The held Toyota stock: its holding, and a price axis around its prices.
  Run({Pick(v->BRateBrandBtn, Entry("トヨタ自動車"))});
  EXPECT_EQ(v->BRateBrand, "10001");
  EXPECT_EQ(v->BRateMType, "JP");
  EXPECT_EQ(v->BRateMTypeEdit->text(), "日本円");
  EXPECT_EQ(Summary(2), "円");
  EXPECT_EQ(Summary(3), "150");
  EXPECT_EQ(Summary(6), "1,800");
  EXPECT_GT(v->MinBRate, 1000);
  EXPECT_LT(v->MaxBRate, 2500);
  // The yen has no rates: a flat line, labelled with two decimals.
  EXPECT_EQ(v->MRateDecimals, 2);
  EXPECT_EQ(v->MaxMRate, 1);

  // The dollar as the reference currency: the chosen row's own code (its position in a list
  // without the yen would have named the yen). The yen itself, having no rates, gives the first
  // foreign currency of the list.
  Run({Pick(v->BRateMTypeBtn, 2)});
  EXPECT_EQ(v->BRateMType, "EU");
  EXPECT_EQ(v->BRateMTypeEdit->text(), "ユーロ");
  Run({Pick(v->BRateMTypeBtn, 0)});
  EXPECT_EQ(v->BRateMType, "US");
  EXPECT_EQ(v->BRateMTypeEdit->text(), "米ドル");
  Run({Pick(v->BRateMTypeBtn, 2)});
  Run({Pick(v->BRateMTypeBtn, 1)});
  EXPECT_EQ(v->BRateMType, "US");
  EXPECT_EQ(v->BRateMTypeEdit->text(), "米ドル");
  EXPECT_GT(v->MinMRate, 100);
  EXPECT_LT(v->MaxMRate, 200);

  // One week: 7 days, remembered for the closing.
  Run({Choose(v->BRateDateTypeCombo, 0)});
  EXPECT_EQ(frame_->BRateDateType, dtWeek);
  EXPECT_EQ(v->PeriodSize, 7);
  EXPECT_EQ(v->BRateDateTypeCombo->Caption(), "    週");
  Save("brate_view");

  const nk::BRateReport r = nk::BRateReportOf(*frame_);
  EXPECT_EQ(r.Index, Entry("トヨタ自動車"));
  EXPECT_EQ(r.Brand, "10001");
  EXPECT_EQ(r.MType, "US");
  EXPECT_EQ(r.DateType, dtWeek);
  EXPECT_EQ(r.BrandName, "トヨタ自動車");
  EXPECT_EQ(r.MTypeName, "米ドル");
  EXPECT_EQ(r.Rows, v->BRateShowList);
  // The period is kept with the analysis when the view closes.
  Run({[&] { QTest::mouseClick(frame_->CloseBtn, Qt::LeftButton); }});
  EXPECT_EQ(nk::MemIniFile(TempDBPath + "Nokaru.BTF").ReadString("INVEST", "BRateDateType", ""), "0");
}

TEST_F(BRateViewTest, AForeignFundIsSummedUpInItsOwnCurrency) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3)});
  Run({Pick(View()->BRateBrandBtn, Entry("米国株ファンド"))});
  EXPECT_EQ(View()->BRateBrand, "20001");
  EXPECT_EQ(View()->BRateMType, "US");
  // Dollars under the dollar sign, not yen amounts under it.
  EXPECT_EQ(Summary(2), "$");
  EXPECT_EQ(Summary(3), "30");
  EXPECT_EQ(Summary(6), "125.50");
  EXPECT_EQ(Summary(7), "3,765.00");
}

// 金地金 held 2,000,000,000,000 at 1,000 yen today (bought at 400): its market value and profit lie
// past what an amount holds; the summary shows "#" marks for them, as the investment list and the
// portfolio do, and its investment as digits.
TEST_F(BRateViewTest, AHoldingValuedPastTheRangeShowsMarks) {
  form_->PutBRate("40001", FormatDateText(nk::Today()), 1000);
  WriteSteps({{"2024/01/11", ttBuy, "40001", 2e12, 400, 800000000000000, 0, 0, true, 30}});
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3)});
  Run({Pick(View()->BRateBrandBtn, Entry("金地金"))});
  ASSERT_EQ(View()->BRateBrand, "40001");
  const QString marks(17, u'#');
  EXPECT_EQ(Summary(4), "800,000,000,000,000");
  EXPECT_EQ(Summary(7), marks);
  EXPECT_EQ(Summary(8), marks);
}

// 金地金 bought twice for 900,000,000,000,000 (1,000,000,000,000 at 900 each) and priced 1,000: the
// investment and the value lie past what an amount holds and show "#" marks, as the investment list
// shows them; the profit of 200,000,000,000,000 and the average price of 900 show their figures.
TEST_F(BRateViewTest, AnInvestmentPastTheRangeShowsMarks) {
  form_->PutBRate("40001", FormatDateText(nk::Today()), 1000);
  WriteSteps({{"2024/01/11", ttBuy, "40001", 1e12, 900, 900000000000000, 0, 0, true, 30},
              {"2024/02/13", ttBuy, "40001", 1e12, 900, 900000000000000, 0, 0, true, 31}});
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3)});
  Run({Pick(View()->BRateBrandBtn, Entry("金地金"))});
  ASSERT_EQ(View()->BRateBrand, "40001");
  const QString marks(17, u'#');
  EXPECT_EQ(Summary(3), "2,000,000,000,000");
  EXPECT_EQ(Summary(4), marks);
  EXPECT_EQ(Summary(5), "900");
  EXPECT_EQ(Summary(6), "1,000");
  EXPECT_EQ(Summary(7), marks);
  EXPECT_EQ(Summary(8), "200,000,000,000,000");
}

// The day's hint is drawn in the analysis overlay's font, ＭＳ ゴシック 10 point: its ink is as wide as
// its text in that font.
TEST_F(BRateViewTest, TheHintIsDrawnInTenPoint) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3), Choose(View()->BRateDateTypeCombo, 0)});
  TBRateView* v = View();
  const TRect g = v->BRateGraphRect;
  Run({[&] { Hover(v->BRateGraphPaintBox, QPoint(g.Left + 10, (g.Top + g.Bottom) / 2)); }});
  ASSERT_FALSE(v->HintText().isEmpty());
  const QImage& hint = v->GraphBmp.Image();
  const int ink = InkRight(hint, hint.rect()) + 1;
  const QString font = QStringLiteral("ＭＳ ゴシック");
  EXPECT_NEAR(ink, TextWidthIn(v->HintText(), font, 10, 0), 3);
  EXPECT_GT(TextWidthIn(v->HintText(), font, 10, 0) - TextWidthIn(v->HintText(), font, 9, 0), 6);
}

TEST_F(BRateViewTest, ThePointerOverAGraphShowsTheDaysValue) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3), Choose(View()->BRateDateTypeCombo, 0)});
  TBRateView* v = View();
  TPaintBoxEs* box = v->BRateGraphPaintBox;
  const TRect g = v->BRateGraphRect;
  const int y = (g.Top + g.Bottom) / 2;
  const QString today = nk::FormatDateTime(u"yy/mm/dd", nk::Today());
  QImage shown;
  Run({[&] { Hover(box, QPoint(g.Right, y)); }, [&] { shown = v->Hint->grab().toImage(); }});
  EXPECT_EQ(v->HintText(), today + " 1,800");
  Save("brate_hint");
  // The hint stands over the screen just above the pointer and left of it (it would pass the
  // right edge), its text drawn.
  ASSERT_TRUE(v->Hint->isVisible());
  const QRect hint = v->Hint->geometry();
  EXPECT_EQ(hint.bottom(), box->mapToGlobal(QPoint(0, y - 3)).y());
  EXPECT_LT(hint.left(), box->mapToGlobal(QPoint(g.Right, 0)).x() - 60);
  bool dark = false;
  for (int x = 0; x < shown.width(); ++x)
    for (int yy = 0; yy < shown.height(); ++yy) dark |= qGray(shown.pixel(x, yy)) < 80;
  EXPECT_TRUE(dark);

  // The first day from just left of the plot; nothing far outside it.
  Run({[&] { Hover(box, QPoint(g.Left - 10, y)); }});
  EXPECT_TRUE(v->HintText().startsWith(nk::FormatDateTime(u"yy/mm/dd", nk::Today() - 6)));
  Run({[&] { Hover(box, QPoint(g.Left - 30, y)); }});
  EXPECT_EQ(v->HintText(), "");
  Run({[&] { Hover(box, QPoint(g.Right, y)); }, [&] { Leave(box); }});
  EXPECT_EQ(v->HintText(), "");
  EXPECT_FALSE(v->Hint->isVisible());
}

// The notes under the summary have room for their wrapped lines: the first one's third line is
// not cut at its foot, and no text of the view runs into another.
TEST_F(BRateViewTest, TheNotesUnderTheSummaryShowTheirWholeText) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3)});
  ASSERT_TRUE(View()->isVisible());
  const QStringList faults = TextFitFaults(View());
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BRateViewTest, WithoutAnyBrandBothFieldsStayEmptyAndTheGraphsFlat) {
  form_->TradeTable->CreateTable();
  for (int i = 0; i < BrandList->Count(); ++i) BrandList->Put(i, SetTabField((*BrandList)[i], 8, "1"));
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3)});
  TBRateView* v = View();
  EXPECT_EQ(v->BRateIndex, -1);
  EXPECT_EQ(v->BRateBrand, "");
  EXPECT_EQ(v->BRateMType, BaseMTypeKey);
  EXPECT_EQ(v->BRateBrandEdit->text(), "");
  EXPECT_EQ(v->BRateMTypeEdit->text(), "");
  EXPECT_EQ(Summary(3), "");
  EXPECT_EQ(v->MaxBRate, 1);
  EXPECT_EQ(v->MinBRate, -1);
  // The pick button has nothing to offer.
  Run({[&] { QTest::mouseClick(v->BRateBrandBtn, Qt::LeftButton); }});
  EXPECT_EQ(OpenPickList(), nullptr);
  const nk::BRateReport r = nk::BRateReportOf(*frame_);
  EXPECT_EQ(r.Index, -1);
  EXPECT_EQ(r.Brand, "");
  EXPECT_EQ(r.MType, BaseMTypeKey);
}

// An emptied evaluation date gives an empty analysis: the price history then shows what it shows
// without any brand, no day of 1899 under the graphs and no stored price over them; a date typed
// again brings the brand back.
TEST_F(BRateViewTest, AnEmptiedDateShowsTheGraphsOfNoData) {
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3), Choose(View()->BRateDateTypeCombo, 0)});
  TBRateView* v = View();
  ASSERT_FALSE(v->BRateBrand.isEmpty());
  TEditEs* date = frame_->HDateEdit;
  const auto typeDate = [date](const QString& text) {
    return [date, text] {
      date->setFocus();
      UserKey(date, Qt::Key_Home);
      UserKey(date, Qt::Key_End, Qt::ShiftModifier);
      if (text.isEmpty()) UserKey(date, Qt::Key_Delete);
      for (QChar ch : text) UserKey(date, ch == u'/' ? Qt::Key_Slash : Qt::Key_0 + (ch.unicode() - u'0'));
      UserKey(date, Qt::Key_Return);
    };
  };
  Run({typeDate(QString())});
  ASSERT_EQ(frame_->InvestDate, 0);
  EXPECT_EQ(date->text(), "");
  EXPECT_EQ(v->BRateIndex, -1);
  EXPECT_EQ(v->BRateBrand, "");
  EXPECT_EQ(v->BRateBrandEdit->text(), "");
  EXPECT_EQ(v->BRateMTypeEdit->text(), "");
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(Summary(row), "") << row;
  EXPECT_EQ(v->MaxBRate, 1);
  EXPECT_EQ(v->MinBRate, -1);
  EXPECT_EQ(v->MaxMRate, 1);
  EXPECT_EQ(v->MinMRate, -1);
  for (double value : v->BRateValue) EXPECT_EQ(value, 0);
  for (double value : v->MRateValue) EXPECT_EQ(value, 0);
  Save("brate_no_date");
  // Neither pick list offers anything, and the pointer over a graph names no day.
  Run({[&] { QTest::mouseClick(v->BRateBrandBtn, Qt::LeftButton); }});
  EXPECT_EQ(OpenPickList(), nullptr);
  Run({[&] { QTest::mouseClick(v->BRateMTypeBtn, Qt::LeftButton); }});
  EXPECT_EQ(OpenPickList(), nullptr);
  const TRect g = v->BRateGraphRect;
  Run({[&] { Hover(v->BRateGraphPaintBox, QPoint(g.Left + 2, (g.Top + g.Bottom) / 2)); }});
  EXPECT_EQ(v->HintText(), "");
  // No date label under the plot: the strip below it holds the background only.
  const QImage graph = v->BRateGraphPaintBox->grab().toImage();
  int ink = 0;
  for (int x = g.Left - 20; x <= g.Right + 20; ++x)
    for (int y = g.Bottom + 3; y < std::min(graph.height(), g.Bottom + 15); ++y)
      ink += qGray(graph.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_EQ(ink, 0);

  Run({typeDate(nk::FormatDateTime(u"yyyy/mm/dd", nk::Today()))});
  EXPECT_EQ(frame_->InvestDate, nk::Today());
  EXPECT_EQ(v->BRateIndex, 0);
  EXPECT_FALSE(v->BRateBrand.isEmpty());
  EXPECT_EQ(v->PeriodSize, 7);
}

}  // namespace
}  // namespace nktest
