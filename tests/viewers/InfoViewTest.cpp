// Today's status on a small household data set: the computations into the tree lists, then the
// frame offscreen, driven by keys, clicks and pointer moves while its event loop runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "common/DateText.h"
#include "common/DrawnTexts.h"
#include "common/Pixels.h"
#include "common/XServer.h"
#include "common/Steps.h"
#include "common/UserInput.h"
#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/TStringListEs.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "data/ReportRequest.h"
#include "data/Catalogue.h"
#include "platform/AmountFit.h"
#include "viewers/InfoViewReport.h"
#include "data/CatalogueCodes.h"
#include "platform/Application.h"
#include "platform/Color.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/OutsideAmountText.h"
#include "viewers/InfoViewRules.h"
#include "viewers/AccCarries.h"
#include "viewers/InfoView.h"
#include "viewers/PieHoverLabel.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"
#include "data/AmountRange.h"
#include "tests/viewers/InfoFixture.h"

namespace {

using nktest::ParsedDate;

Currency ListAmount(const TStringListEs& l, const char* key, int field) {
  return Currency::FromDouble(ParseFloat(l.FieldOfKey(QString::fromLatin1(key), field)));
}

class InfoViewTest : public ::testing::Test {
 protected:
  std::unique_ptr<infotest::InfoDataSet> data = std::make_unique<infotest::InfoDataSet>();
};

TEST_F(InfoViewTest, BalancesAtADateEqualTheCarriedBalances) {
  TStringListEs acc;
  acc.KeyPos = 3;
  acc.KeyLen = 8;
  MakeAccTreeList(acc, QString());
  data->form->InfoViewDisp(ParsedDate("2024/05/21"), acc, 5, 6);
  // Wallet: 80000 - 25000 - 12000 - 38000 - 3200 + 50000 - 10000; the line of 5/25 is later.
  EXPECT_EQ(ListAmount(acc, "1A000001", 6), Currency::FromInt(41800));
  EXPECT_EQ(ListAmount(acc, "1A000003", 6), Currency::FromInt(150000));   // 1000 dollars at 150
  EXPECT_EQ(ListAmount(acc, "1A500004", 6), Currency::FromInt(300000));   // 100 shares at 3000
  EXPECT_EQ(ListAmount(acc, "2A000007", 6), Currency::FromInt(-20000 - 8800 - 15000 + 20000));
  EXPECT_EQ(acc.FieldOfKey(QStringLiteral("1F100000"), 5), QStringLiteral("1"));
  const Currency assets = ListAmount(acc, "1H900000", 6);
  EXPECT_EQ(assets, ListAmount(acc, "1F100000", 6) + ListAmount(acc, "1F200000", 6) + ListAmount(acc, "1F300000", 6));

  // Excluding the wallet leaves its folder without a flag and the wallet's fields empty.
  TStringListEs ex;
  ex.KeyPos = 3;
  ex.KeyLen = 8;
  MakeAccTreeList(ex, QStringLiteral("1A000001"));
  data->form->InfoViewDisp(ParsedDate("2024/05/21"), ex, 5, 6);
  EXPECT_EQ(ex.FieldOfKey(QStringLiteral("1A000001"), 5), QString());
  EXPECT_EQ(ex.FieldOfKey(QStringLiteral("1F100000"), 5), QString());
  EXPECT_EQ(ListAmount(ex, "1H900000", 6), assets - Currency::FromInt(41800));

  // Before the accounts start nothing takes part.
  TStringListEs early;
  early.KeyPos = 3;
  early.KeyLen = 8;
  MakeAccTreeList(early, QString());
  data->form->InfoViewDisp(ParsedDate("2023/12/31"), early, 5, 6);
  EXPECT_EQ(early.FieldOfKey(QStringLiteral("1H900000"), 5), QString());
}

TEST_F(InfoViewTest, OneWalkGivesTheCarryOfEveryAccount) {
  // A line past the viewer table's limit, so later dates walk beyond it.
  data->form->ActualTable->Open(2);
  data->Line("2025/02/10", "1A000001", "7A000001", -7000);
  data->form->ActualTable->Close();
  nk::OpenedTable openViewer(*data->form->ViewerTable, 1), openActual(*data->form->ActualTable, 1),
      openTrade(*data->form->TradeTable, 2);
  // Before the start, on it, in the first month, in an earlier month, at CurMonthStart, after
  // it, and past ViewerLimitDate.
  for (const char* date : {"2023/12/31", "2024/01/01", "2024/01/15", "2024/04/26", "2024/05/01", "2024/05/21",
                           "2025/02/11", "2025/03/01"}) {
    SCOPED_TRACE(date);
    const QHash<QString, Currency> carries = nk::AccCarriesAt(*data->form, ParsedDate(date));
    int leaves = 0;
    for (int i = 0; i < AccountList->Count(); ++i) {
      const QString& row = (*AccountList)[i];
      if (!IsLeafAccRow(row)) continue;
      ++leaves;
      const QString code = nk::RowCode(row);
      TDateTime start = 0;
      QString label;
      EXPECT_EQ(carries.value(code, Currency::FromInt(-999)),
                data->form->GetAccCarry(code, start, ParsedDate(date), ParsedDate(date) + 1, label, row))
          << qPrintable(code);
    }
    EXPECT_EQ(carries.size(), leaves);
  }
  TDateTime start = 0;
  QString label;
  EXPECT_EQ(data->form->GetAccCarry("1A000001", start, ParsedDate("2025/03/01"), ParsedDate("2025/03/02"), label, QString()),
            Currency::FromInt(41800 - 5000 - 7000));
}

TEST_F(InfoViewTest, IncomeExpenseCashFlowAndBudgets) {
  TStringListEs cat, inc, exp, bud;
  for (TStringListEs* l : {&cat, &inc, &exp, &bud}) {
    l->KeyPos = 3;
    l->KeyLen = 8;
  }
  MakeCatClassList(cat, QChar(u'5'));
  MakeCatClassList(bud, QChar(u'5'));
  MakeCatClassList(inc, QChar(u'6'));
  MakeCatClassList(exp, QChar(u'7'));
  data->form->InfoViewCatDisp(ParsedDate("2024/05/01"), ParsedDate("2024/05/31"), duMonthly, cat, 3, 4);
  EXPECT_EQ(ListAmount(cat, "6H900000", 4), Currency::FromInt(300000));
  EXPECT_EQ(ListAmount(cat, "7H900000", 4), Currency::FromInt(-(12000 + 38000 + 14500 + 8800 + 15000 + 3200 + 90000 + 5000)));
  EXPECT_EQ(ListAmount(cat, "7F000001", 4), Currency::FromInt(-55000));  // both food categories
  data->form->InfoViewBudDisp(ParsedDate("2024/05/01"), ParsedDate("2024/05/31"), bud, 3, 4);
  EXPECT_EQ(ListAmount(bud, "7A000002", 4), Currency::FromInt(-40000));
  EXPECT_EQ(ListAmount(bud, "7H900000", 4), Currency::FromInt(-75800));

  data->form->InfoViewCashDisp(ParsedDate("2024/05/01"), ParsedDate("2024/05/31"), inc, exp, 3, 4);
  // Cash from the bank comes in under the bank; cash to the deposit goes out under the
  // investment account; wallet expenses go out under their categories.
  EXPECT_EQ(ListAmount(inc, "1A000002", 4), Currency::FromInt(50000));
  EXPECT_EQ(ListAmount(inc, "MH600000", 4), Currency::FromInt(50000));
  EXPECT_EQ(ListAmount(exp, "1A000004", 4), Currency::FromInt(-10000));
  EXPECT_EQ(ListAmount(exp, "7A000001", 4), Currency::FromInt(-17000));
  EXPECT_EQ(ListAmount(exp, "7A000004", 4), Currency());  // paid from the bank: no cash flow
  EXPECT_EQ(ListAmount(inc, "6H900000", 4), Currency());
}

// ---- the frame ----

class InfoFrameTest : public InfoViewTest {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    window_ = std::make_unique<QWidget>();
    window_->resize(840, 680);
    frame_ = new TInfoViewFrame(window_.get());
    frame_->setGeometry(0, 0, 840, 680);
    window_->show();
    (void)QTest::qWaitForWindowExposed(window_.get(), nktest::kWindowWaitMs);
  }
  void Run(std::vector<std::function<void()>> steps) {
    QEventLoop loop;
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [&, next](size_t i) {
      if (i >= steps.size()) {
        loop.quit();
        return;
      }
      steps[i]();
      QTimer::singleShot(20, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(0, [next] { (*next)(0); });
    loop.exec();
  }
  static std::function<void()> Choose(TComboEs* combo, int index) { return nktest::ChooseComboItem(combo, index); }
  std::function<void()> TypeDate(const QString& text) {
    return [this, text] {
      frame_->DateEdit->setFocus();
      frame_->DateEdit->selectAll();
      QTest::keyClicks(frame_->DateEdit, text);
      QTest::keyClick(frame_->DateEdit, Qt::Key_Return);
    };
  }
  QString Setting(const char* key) const {
    return nk::MemIniFile(TempDBPath + "Nokaru.BTF").ReadString("SYSTEM", QString::fromLatin1(key), "<none>");
  }
  std::unique_ptr<QWidget> window_;
  TInfoViewFrame* frame_ = nullptr;
};

TEST_F(InfoFrameTest, ShowsTheStatusOfTheTypedDateAndFollowsTheCombos) {
  frame_->FrameInit();
  EXPECT_EQ(frame_->InfoCurDate, nk::Today());
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  EXPECT_EQ(frame_->InfoCurDate, ParsedDate("2024/05/20"));
  EXPECT_EQ(frame_->TermDateLabel->text(), QStringLiteral("月間（2024年5月1日～2024年5月31日）"));
  EXPECT_EQ(frame_->CarryLabels[0]->text(), QStringLiteral("41,800"));  // the 5/25 line is later
  EXPECT_EQ(frame_->CarryLabels[6]->text(), QStringLiteral("15,000,000"));
  EXPECT_EQ(frame_->ValueLabels[0][0]->text(), QStringLiteral("300,000"));
  EXPECT_EQ(frame_->ValueLabels[0][1]->text(), QStringLiteral("(300,000)"));
  EXPECT_EQ(frame_->PCatValueTitleLabel->text(), QStringLiteral("(前 月)"));
  // Over budget: 交際費 300 %, 外食 170 % (the 5/25 line counts: the month is the period),
  // 水道光熱費 120.83 %; 通信費 is exactly at its budget.
  EXPECT_EQ(frame_->BNameLabels[0]->text(), QStringLiteral("交際費"));
  EXPECT_EQ(frame_->SRateLabels[0]->text(), QStringLiteral("300.00"));
  EXPECT_EQ(frame_->BNameLabels[1]->text(), QStringLiteral("食費/外食"));
  EXPECT_EQ(frame_->SRateLabels[1]->text(), QStringLiteral("170.00"));
  EXPECT_EQ(frame_->SRateLabels[2]->text(), QStringLiteral("120.83"));
  EXPECT_EQ(frame_->BNameLabels[3]->text(), QString());
  EXPECT_EQ(frame_->BCatNo[0], QStringLiteral("7A000006"));
  // Top five: 住居 90000, 食材 38000, 外食 17000, 交際費 15000, 水道光熱費 14500; その他 the rest.
  EXPECT_EQ(frame_->GNameLabels[0]->text(), QStringLiteral("住居"));
  EXPECT_EQ(frame_->GValueLabels[0]->text(), QStringLiteral("90,000"));
  EXPECT_EQ(frame_->GNameLabels[5]->text(), QStringLiteral("その他"));
  EXPECT_EQ(frame_->GValueLabels[5]->text(), QStringLiteral("12,000"));
  EXPECT_EQ(frame_->GCatNo[5], QStringLiteral("7A000007;7A000005"));  // the rest from the smallest amount up
  EXPECT_EQ(frame_->TotalValue, Currency::FromInt(186500));
  frame_->grab().save(QStringLiteral("/tmp/info_status.png"));

  // An invalid date is replaced by the status date.
  Run({TypeDate(QStringLiteral("2024/13/45"))});
  EXPECT_EQ(frame_->InfoCurDate, ParsedDate("2024/05/20"));
  EXPECT_EQ(frame_->DateEdit->AsDateTime(), ParsedDate("2024/05/20"));

  // Level 1: the food categories rank as one. The choice is written at once and leaves the data
  // set unchanged.
  DataChanged = false;
  Run({Choose(frame_->CatLevelCombo, 0)});
  EXPECT_EQ(frame_->CatLevel, 0);
  EXPECT_EQ(Setting("InfoCatLevel"), QStringLiteral("0"));
  EXPECT_FALSE(DataChanged);
  EXPECT_EQ(frame_->GNameLabels[0]->text(), QStringLiteral("住居"));
  EXPECT_EQ(frame_->GNameLabels[1]->text(), QStringLiteral("食費"));
  EXPECT_EQ(frame_->ValueLabels[0][0]->text(), QStringLiteral("300,000"));  // income rows stay

  Run({Choose(frame_->CatModeCombo, 3)});
  EXPECT_EQ(frame_->CatMode, 3);
  EXPECT_EQ(Setting("InfoCatMode"), QStringLiteral("3"));
  EXPECT_EQ(frame_->TermDateLabel->text(), QStringLiteral("年間（2024年1月1日～2024年12月31日）"));
  EXPECT_EQ(frame_->ValueLabels[0][0]->text(), QStringLiteral("600,000"));

  Run({Choose(frame_->AccModeCombo, 3)});
  EXPECT_EQ(frame_->AccMode, 3);
  EXPECT_EQ(Setting("InfoAccMode"), QStringLiteral("3"));
  EXPECT_TRUE(frame_->SCarryLabel->text().endsWith(QStringLiteral(" ↑UP")) ||
              frame_->SCarryLabel->text().endsWith(QStringLiteral(" ↓DOWN")));
}

// A typed date becomes the status date, whether Enter or Tab leaves the field, also a day before
// 1980 or from 2100 on (no line is dated there: the balances are those of the nearest held day);
// any other entry (a day no calendar has, none, or a day of the year 9999, whose fiscal year would
// end on no date) is replaced by the status date shown before.
TEST_F(InfoFrameTest, OnlyADayTheProgramHoldsBecomesTheStatusDate) {
  frame_->FrameInit();
  const struct {
    const char* typed;
    const char* term;  // empty: the entry is replaced by 2024/05/20
  } cases[] = {{"2024/02/29", "月間（2024年2月1日～2024年2月29日）"},
               {"1980/01/01", "月間（1980年1月1日～1980年1月31日）"},
               {"2099/12/31", "月間（2099年12月1日～2099年12月31日）"},
               {"1979/12/31", "月間（1979年12月1日～1979年12月31日）"},
               {"2100/01/01", "月間（2100年1月1日～2100年1月31日）"},
               {"9998/12/31", "月間（9998年12月1日～9998年12月31日）"},
               {"2023/02/29", ""}, {"2023/02/30", ""}, {"2023/13/01", ""}, {"", ""},
               {"9999/01/01", ""}, {"9999/12/31", ""}};
  for (const int leave : {Qt::Key_Return, Qt::Key_Tab}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.typed << (leave == Qt::Key_Tab ? " Tab" : " Enter"));
      Run({TypeDate(QStringLiteral("2024/05/20"))});
      ASSERT_EQ(frame_->InfoCurDate, ParsedDate("2024/05/20"));
      Run({[&] {
        frame_->DateEdit->setFocus();
        frame_->DateEdit->selectAll();
        QTest::keyClick(frame_->DateEdit, Qt::Key_Delete);
        QTest::keyClicks(frame_->DateEdit, QString::fromLatin1(c.typed));
        QTest::keyClick(frame_->DateEdit, static_cast<Qt::Key>(leave));
      }});
      EXPECT_EQ(nk::TakeDispatchErrors(), 0);
      if (*c.term) {
        EXPECT_EQ(frame_->InfoCurDate, ParsedDate(c.typed));
        EXPECT_EQ(frame_->DateEdit->text().toStdString(), c.typed);
        EXPECT_EQ(frame_->TermDateLabel->text().toStdString(), c.term);
      } else {
        EXPECT_EQ(frame_->InfoCurDate, ParsedDate("2024/05/20"));
        EXPECT_EQ(frame_->DateEdit->text().toStdString(), "2024/05/20");
        EXPECT_EQ(frame_->TermDateLabel->text().toStdString(), "月間（2024年5月1日～2024年5月31日）");
        EXPECT_EQ(frame_->CarryLabels[0]->text().toStdString(), "41,800");
      }
    }
  }
}

// Two expenses of 900 trillion: their total stops at the end of the range, the pie is still drawn
// from a positive total and the expense and cash-out rows, shown negated, are not red.
TEST_F(InfoFrameTest, ExpensesPastTheRangeKeepTheirSignAndThePie) {
  nk::ResetSumBeyondRangeTold();
  nktest::ScopedMessageResponder answers(mrOk);
  data->form->ActualTable->Open(2);
  data->Line("2024/05/20", "1A000001", "7A000001", -900000000000000LL);
  data->Line("2024/05/20", "1A000001", "7A000002", -900000000000000LL);
  data->form->ActualTable->Close();
  data->form->ViewerMake(false);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  EXPECT_GT(frame_->TotalValue.raw, 0);
  for (QLabel* l : {frame_->ValueLabels[1][0], frame_->ValueLabels[4][0], frame_->GValueLabels[0]}) {
    EXPECT_FALSE(l->text().startsWith(u'-')) << l->text().toStdString();
    EXPECT_NE(l->palette().color(QPalette::WindowText), QColor(Qt::red)) << l->text().toStdString();
  }
  // The first slice is drawn: its colour stands right of the pie's centre.
  const QImage pie = frame_->GraphPaintBox->grab().toImage();
  EXPECT_NE(pie.pixelColor(138 + 40, pie.height() / 2), QColor(Qt::white));
  EXPECT_EQ(answers.Texts().size(), 1) << "the stopped sums are told once";
  nk::ResetSumBeyondRangeTold();
}

// A rank thinner than a pixel whose boundaries round to one point, drawn before the larger ranks:
// it is no wedge at all, never a whole disc over "その他" drawn before it. Ranks 2 to 5 of 0.15 %
// each after a first of 60.1 %; "その他" holds the remaining 39.3 % (from 218 to 360 degrees).
TEST_F(InfoFrameTest, AThinRankWhoseBoundariesMeetLeavesTheOtherSlicesTheirColours) {
  frame_->FrameInit();
  const long long ranks[] = {601000, 1500, 1500, 1500, 1500, 393000};
  frame_->TotalValue = nk::WideSum();
  for (int i = 0; i < nk::kPieSlices; ++i) {
    frame_->ValueList[std::size_t(i)] = nk::WideSum(Currency::FromInt(ranks[i]));
    frame_->TotalValue += Currency::FromInt(ranks[i]);
  }
  frame_->Pie = nk::PieGeometryFor(frame_->ValueList, frame_->TotalValue);
  ASSERT_EQ(frame_->Pie.position[1], frame_->Pie.position[2]) << "the second rank's boundaries meet";
  ASSERT_TRUE(frame_->Pie.drawn[1]);
  const QImage pie = frame_->GraphPaintBox->grab().toImage();
  const QPoint centre(nk::kPieCenterX, frame_->GraphPaintBox->height() / 2);
  // Radius 40 lies inside every shaded ring: the slice's own colour.
  const auto at = [&](double degrees) {
    const double a = degrees * M_PI / 180;
    return pie.pixelColor(centre + QPoint(int(std::lround(std::sin(a) * 40)), -int(std::lround(std::cos(a) * 40))));
  };
  for (const double d : {240.0, 300.0, 350.0}) EXPECT_EQ(at(d), nk::ToQColor(GraphColors[5])) << d;
  for (const double d : {10.0, 100.0, 200.0}) EXPECT_EQ(at(d), nk::ToQColor(GraphColors[0])) << d;
}

// Two expenses of 900 trillion: their total lies past what an amount holds, yet each is half of it;
// the pie splits at six o'clock, the lower left is the second slice and its hover label reads
// 50.00 %.
TEST_F(InfoFrameTest, ExpensesPastTheRangeTogetherShareThePieEvenly) {
  nk::ResetSumBeyondRangeTold();
  nktest::ScopedMessageResponder answers(mrOk);
  data->form->ActualTable->Open(2);
  data->Line("2024/05/20", "1A000001", "7A000001", -900000000000000LL);
  data->Line("2024/05/20", "1A000001", "7A000002", -900000000000000LL);
  data->form->ActualTable->Close();
  data->form->ViewerMake(false);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  TPaintBoxEs* box = frame_->GraphPaintBox;
  const QPoint centre(nk::kPieCenterX, box->height() / 2);
  // Just right of six o'clock: still the first slice; just left of it: the second.
  Run({[&] { nktest::UserMove(box, centre + QPoint(4, 50)); }});
  EXPECT_EQ(frame_->GraphIndex, 0);
  Run({[&] { nktest::UserMove(box, centre + QPoint(-30, 30)); }});
  EXPECT_EQ(frame_->GraphIndex, 1);
  const nk::PieHoverLabel* hover = frame_->HoverLabel;
  EXPECT_TRUE(hover->Amount().endsWith(QStringLiteral("(50.00%)"))) << hover->Amount().toStdString();
  frame_->grab().save(QStringLiteral("/tmp/info_two_past_range.png"));
  nk::ResetSumBeyondRangeTold();
}

// Two incomes of 900 trillion into the wallet and two expenses of as much out of it: the walk
// passes the range's end on the way, yet the balances come back to what they were without them.
TEST_F(InfoFrameTest, BalancesPassingTheRangeEndOnTheWayStayExact) {
  nk::ResetSumBeyondRangeTold();
  nktest::ScopedMessageResponder answers(mrOk);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  std::vector<QString> before;
  for (QLabel* l : frame_->CarryLabels) before.push_back(l->text());
  const QString worth = frame_->CarryLabel->text(), change = frame_->SCarryLabel->text();
  const auto walletCarries = [this] {
    nk::OpenedTable openViewer(*data->form->ViewerTable, 1), openActual(*data->form->ActualTable, 1),
        openTrade(*data->form->TradeTable, 2);
    TDateTime start = 0;
    QString label;
    return std::pair(data->form->GetAccCarry("1A000001", start, ParsedDate("2024/05/21"), ParsedDate("2024/05/22"), label, QString()),
                     nk::AccCarriesAt(*data->form, ParsedDate("2024/05/21")).value(QStringLiteral("1A000001")));
  };
  const auto wallet = walletCarries();
  EXPECT_EQ(wallet.first, wallet.second);

  data->form->ActualTable->Open(2);
  data->Line("2024/05/13", "1A000001", "6A000001", 900000000000000LL);
  data->Line("2024/05/14", "1A000001", "6A000001", 900000000000000LL);
  data->Line("2024/05/16", "1A000001", "7A000001", -900000000000000LL);
  data->Line("2024/05/17", "1A000001", "7A000001", -900000000000000LL);
  data->form->ActualTable->Close();
  data->form->ViewerMake(false);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(frame_->CarryLabels[i]->text(), before[i]) << i;
  EXPECT_EQ(frame_->CarryLabel->text(), worth);
  EXPECT_EQ(frame_->SCarryLabel->text(), change);
  const auto after = walletCarries();
  EXPECT_EQ(after.first, wallet.first) << "GetAccCarry";
  EXPECT_EQ(after.second, wallet.second) << "AccCarriesAt";
  nk::ResetSumBeyondRangeTold();
}

// Postings whose running sum passes the range's end but whose total lies inside it give the exact
// total; a total beyond it is kept whole in the list, also when flushed between postings (as an
// account's balances are), so a later posting that brings it back inside gives the true figure.
TEST_F(InfoViewTest, PostingsPassingTheRangeEndAreExactWhenTheTotalFits) {
  nk::ResetSumBeyondRangeTold();
  nktest::ScopedMessageResponder answers(mrOk);
  const Currency big = Currency::FromRaw(INT64_MAX - 5);
  struct Case {
    std::vector<Currency> values;
    bool flushEach;
    nk::WideSum total;
    const char* text;  // the list's text of a total past the range
  };
  const Case cases[] = {
      {{big, big, -big, -big, Currency::FromInt(1000)}, false, Currency::FromInt(1000), nullptr},
      {{-big, -big, big, big, Currency::FromInt(-7)}, false, Currency::FromInt(-7), nullptr},
      {{big, big, -big}, false, big, nullptr},
      {{big, big, -big}, true, big, nullptr},
      {{big, big}, false, big + big, "1844674407370955.1604"},
      {{-big, -big}, true, -big - big, "-1844674407370955.1604"},
  };
  for (const Case& c : cases) {
    TStringListEs list;
    list.KeyPos = 3;
    list.KeyLen = 8;
    MakeCatClassList(list, QChar(u'7'));
    if (c.flushEach) {
      for (Currency v : c.values) nk::PostInfoValue(list, QStringLiteral("7A000001"), 3, 4, v, QStringLiteral("2"));
    } else {
      nk::InfoPostings postings(list, 3, 4);
      for (Currency v : c.values) postings.Post(QStringLiteral("7A000001"), v);
    }
    const QString expected = c.text != nullptr ? QString::fromLatin1(c.text) : nk::CurrencyText(c.total.Within());
    EXPECT_EQ(list.FieldOfKey(QStringLiteral("7A000001"), 4), expected);
    EXPECT_EQ(list.FieldOfKey(QStringLiteral("7H900000"), 4), expected) << "its folder";
  }
  nk::ResetSumBeyondRangeTold();
}

// A figure at the range's end stands for a sum whose true value is lost (an entry of the viewer
// table): later postings leave it at the end, never making it a figure off by the lost part.
TEST_F(InfoViewTest, AStoppedFigureStaysAtTheRangeEndUnderLaterPostings) {
  nk::ResetSumBeyondRangeTold();
  nktest::ScopedMessageResponder answers(mrOk);
  const Currency top = Currency::FromRaw(INT64_MAX);
  struct Case {
    const char* what;
    std::vector<Currency> values;
    bool flushEach;  // each posted and flushed by itself, as an account's balances are
    Currency total;
  };
  const Case cases[] = {
      {"an entry at the end, then less", {top, Currency::FromInt(-1000)}, false, top},
      {"an entry at the bottom end, then more", {Currency::FromRaw(INT64_MIN), Currency::FromInt(1000)}, false,
       Currency::FromRaw(INT64_MIN)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStringListEs list;
    list.KeyPos = 3;
    list.KeyLen = 8;
    MakeCatClassList(list, QChar(u'7'));
    if (c.flushEach) {
      for (Currency v : c.values) nk::PostInfoValue(list, QStringLiteral("7A000001"), 3, 4, v, QStringLiteral("2"));
    } else {
      nk::InfoPostings postings(list, 3, 4);
      for (Currency v : c.values) postings.Post(QStringLiteral("7A000001"), v);
    }
    EXPECT_EQ(list.FieldOfKey(QStringLiteral("7A000001"), 4), nk::CurrencyText(c.total));
    EXPECT_EQ(list.FieldOfKey(QStringLiteral("7H900000"), 4), nk::CurrencyText(c.total)) << "its folder";
  }
  nk::ResetSumBeyondRangeTold();
}

// Totals past what an amount holds are kept whole in the window's lists: a figure that is itself
// past the range shows "#" marks, never the range's end nor the false figure the ends give, and a
// figure worked from such totals that comes back inside the range shows its true value. Each case
// on a fresh data set, the lines in August and September 2024, the date typed 2024/09/20; figures
// are given as what the lines add to the label's figure before them.
TEST_F(InfoFrameTest, FiguresWorkedFromTotalsPastTheRangeShowMarks) {
  struct Line {
    const char* date;
    const char* acc;
    const char* cat;
    int64_t value;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<const char*> marked;                       // labels showing the marks
    std::vector<std::pair<const char*, int64_t>> figures;  // labels and what the lines add
    const char* change;                                    // the change of net worth as shown
    const char* changeLine;                                // and as handed to the report
    int64_t pieTotal;                                      // the top five's total, whole units
  };
  constexpr int64_t T = 1000000000000LL;  // a trillion
  const QString marks = nk::AmountOverflowText();
  const Case cases[] = {
      // Assets and debts each past the range, the net worth (and the balance of the period) 0.
      {"incomes into the wallet, expenses charged to the loan",
       {{"2024/09/13", "1A000001", "6A000001", 900 * T},
        {"2024/09/14", "1A000001", "6A000001", 900 * T},
        {"2024/09/16", "2A000008", "7A000001", -900 * T},
        {"2024/09/17", "2A000008", "7A000001", -900 * T}},
       {"carry0", "carry4", "carry6", "carry8", "val00", "val10", "val30", "val50", "top0"},
       {{"worth", 0}, {"val20", 0}, {"val40", 0}},
       "増減なし", "0", 1800 * T},
      {"two expenses from the wallet",
       {{"2024/09/20", "1A000001", "7A000001", -900 * T}, {"2024/09/20", "1A000001", "7A000002", -900 * T}},
       {"worth", "carry0", "carry4", "val10", "val20", "val40", "val50"},
       {{"top0", 900 * T}, {"top1", 900 * T}},
       "#", "#", 1800 * T},
      // One category past the range beside another: the pie shares their true total.
      {"two expenses of one category and a third",
       {{"2024/09/20", "1A000001", "7A000001", -900 * T},
        {"2024/09/20", "1A000001", "7A000001", -900 * T},
        {"2024/09/20", "1A000002", "7A000003", -900 * T}},
       {"worth", "carry0", "carry4", "val10", "val20", "val40", "val50", "top0"},
       {{"top1", 900 * T}},
       "#", "#", 2700 * T},
      // Assets of 1,000 trillion less debts of 900 trillion: the net worth and its change are true.
      {"an asset past the range less a debt",
       {{"2024/09/02", "1A000001", "6A000001", 500 * T},
        {"2024/09/03", "1A000001", "6A000001", 500 * T},
        {"2024/09/04", "2A000008", "7A000003", -450 * T},
        {"2024/09/05", "2A000008", "7A000003", -450 * T}},
       {"carry0", "carry4", "val00", "val30", "val50"},
       {{"worth", 100 * T}, {"carry6", 900 * T}, {"carry8", 900 * T}, {"val10", 900 * T}, {"val20", 100 * T},
        {"top0", 900 * T}},
       "100,000,000,000,000 ↑UP", "100000000000000", 900 * T},
      // Income of 1,800 trillion and expense of 1,700 trillion: the balances of the period are true.
      {"income and expense past the range, their balance inside",
       {{"2024/09/02", "1A000001", "6A000001", 900 * T},
        {"2024/09/03", "1A000001", "6A000001", 900 * T},
        {"2024/09/04", "1A000001", "7A000003", -850 * T},
        {"2024/09/05", "1A000001", "7A000004", -850 * T}},
       {"val00", "val10", "val30", "val40"},
       {{"worth", 100 * T}, {"carry0", 100 * T}, {"carry4", 100 * T}, {"val20", 100 * T}, {"val50", 100 * T},
        {"top0", 850 * T}, {"top1", 850 * T}},
       "100,000,000,000,000 ↑UP", "100000000000000", 1700 * T},
      // A balance past the range at the end of August, back inside on the day: the change is true.
      {"a change from a balance past the range",
       {{"2024/08/02", "1A000001", "6A000001", 900 * T},
        {"2024/08/03", "1A000001", "6A000001", 900 * T},
        {"2024/09/04", "1A000001", "7A000003", -900 * T}},
       {"val01", "val21", "val31", "val51"},
       {{"worth", 900 * T}, {"carry0", 900 * T}, {"carry4", 900 * T}, {"val10", 900 * T}, {"val20", -900 * T},
        {"top0", 900 * T}},
       "900,000,000,000,000 ↓DOWN", "-900000000000000", 900 * T},
  };
  const auto label = [this](const std::string& id) -> QLabel* {
    const int n = id.back() - '0';
    if (id == "worth") return frame_->CarryLabel;
    if (id.rfind("carry", 0) == 0) return frame_->CarryLabels[std::size_t(n)];
    if (id.rfind("top", 0) == 0) return frame_->GValueLabels[std::size_t(n)];
    return frame_->ValueLabels[std::size_t(id[3] - '0')][std::size_t(n)];
  };
  // A label's figure as a number ("(" and ")" round a comparison's).
  const auto figure = [](const QString& text) {
    QString t = text;
    t.remove(u'(').remove(u')');
    return nk::OutsideAmountText(t);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.reset();
    data = std::make_unique<infotest::InfoDataSet>();
    nk::ResetSumBeyondRangeTold();
    nktest::ScopedMessageResponder answers(mrOk);
    frame_->FrameInit();
    Run({TypeDate(QStringLiteral("2024/09/20"))});
    std::vector<Currency> before;
    for (const auto& f : c.figures) before.push_back(figure(label(f.first)->text()));
    data->form->ActualTable->Open(2);
    for (const Line& l : c.lines) data->Line(l.date, l.acc, l.cat, l.value);
    data->form->ActualTable->Close();
    data->form->ViewerMake(false);
    frame_->FrameInit();
    Run({TypeDate(QStringLiteral("2024/09/20"))});
    for (const char* id : c.marked) EXPECT_TRUE(label(id)->text().contains(marks)) << id << ": " << label(id)->text().toStdString();
    for (std::size_t i = 0; i < c.figures.size(); ++i) {
      const auto& [id, added] = c.figures[i];
      const QString text = label(id)->text();
      const nk::WideSum expected = before[i] + Currency::FromInt(added);
      EXPECT_FALSE(text.contains(marks)) << id << ": " << text.toStdString();
      EXPECT_EQ(figure(text), expected.Within()) << id << ": " << text.toStdString();
    }
    const QString change = QString::fromUtf8(c.change) == "#" ? marks : QString::fromUtf8(c.change);
    EXPECT_EQ(frame_->SCarryLabel->text(), change);
    const QString changeLine = QString::fromUtf8(c.changeLine) == "#" ? marks : QString::fromUtf8(c.changeLine);
    EXPECT_EQ(nk::InfoViewReportLines(*frame_).value(15), changeLine);
    EXPECT_EQ(frame_->TotalValue, Currency::FromInt(T) * (c.pieTotal / T));
    frame_->grab().save(QStringLiteral("/tmp/info_past_range.png"));
    nk::ResetSumBeyondRangeTold();
  }
}

// A brand holding or a dollar balance whose value in yen is past what an amount holds, beside
// debts that bring the net worth back inside the range: each holding is valued whole, so the net
// worth shows its true figure (never the range's end nor a figure worked from it), and the assets'
// total, itself past the range, shows the marks. The data set holds 100 shares of its brand at
// 3,000 yen and a dollar account at 150 yen; each case on a fresh data set, a price and lines added
// in September 2024, the date typed 2024/09/20.
TEST_F(InfoFrameTest, HoldingsValuedPastTheRangeCountWholeInTheNetWorth) {
  constexpr int64_t T = 1000000000000LL;  // a trillion
  struct Line {
    const char* date;
    const char* acc;
    const char* cat;
    int64_t value;
  };
  const struct Case {
    const char* name;
    double price;  // the brand's price from 2024/09/01; 0: none added
    std::vector<Line> lines;
    int64_t worthAdded;         // what the price and lines add to the net worth
    std::vector<size_t> marked;  // the asset lines past the range: 1 deposits, 2 securities, 4 total
  } cases[] = {
      {"100 shares at 20 trillion yen less debts of 1,800 trillion",
       20.0 * T,
       {{"2024/09/04", "2A000008", "7A000003", -900 * T}, {"2024/09/05", "2A000008", "7A000003", -900 * T}},
       2000 * T - 300000 - 1800 * T,
       {2, 4}},
      {"10 trillion dollars at 150 yen less a debt of 900 trillion",
       0,
       {{"2024/09/02", "1A000003", "6A000001", 10 * T}, {"2024/09/04", "2A000008", "7A000003", -900 * T}},
       1500 * T - 900 * T,
       {1, 4}},
      {"both, less debts of 2,700 trillion",
       20.0 * T,
       {{"2024/09/02", "1A000003", "6A000001", 10 * T},
        {"2024/09/04", "2A000008", "7A000003", -900 * T},
        {"2024/09/05", "2A000008", "7A000003", -900 * T},
        {"2024/09/06", "2A000007", "7A000003", -900 * T}},
       2000 * T - 300000 + 1500 * T - 2700 * T,
       {1, 2, 4}},
  };
  const QString marks = nk::AmountOverflowText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.reset();
    data = std::make_unique<infotest::InfoDataSet>();
    nk::ResetSumBeyondRangeTold();
    nktest::ScopedMessageResponder answers(mrOk);
    frame_->FrameInit();
    Run({TypeDate(QStringLiteral("2024/09/20"))});
    const Currency before = nk::OutsideAmountText(frame_->CarryLabel->text());
    if (c.price != 0) {
      TBRateTable& b = *data->form->BRateTable;
      b.Open(1);
      b.Append();
      b.SetBKey(QStringLiteral("100012024/09/01"));
      b.SetBRate(c.price);
      b.Post();
      b.Close();
      BRateCacheClear();
    }
    data->form->ActualTable->Open(2);
    for (const Line& l : c.lines) data->Line(l.date, l.acc, l.cat, l.value);
    data->form->ActualTable->Close();
    data->form->ViewerMake(false);
    frame_->FrameInit();
    Run({TypeDate(QStringLiteral("2024/09/20"))});
    const QString worth = frame_->CarryLabel->text();
    EXPECT_FALSE(worth.contains(marks)) << worth.toStdString();
    EXPECT_EQ(nk::OutsideAmountText(worth), (before + Currency::FromInt(c.worthAdded)).Within()) << worth.toStdString();
    for (const size_t n : c.marked)
      EXPECT_TRUE(frame_->CarryLabels[n]->text().contains(marks)) << n << ": " << frame_->CarryLabels[n]->text().toStdString();
    nk::ResetSumBeyondRangeTold();
  }
}

// The message of a sum past the range comes with the marks it explains: balances past the range
// in accounts the window does not show one by one, whose folder and totals come back inside, show
// their true figures and tell nothing; a folder past the range shows the marks and tells once. The
// lines in July, the date typed 2024/09/20; the viewer table's own note of its stops is taken
// before the window opens.
TEST_F(InfoFrameTest, ASumPastTheRangeIsToldOnlyWithTheMarksItShows) {
  constexpr long long T = 1000000000000LL;
  const struct {
    const char* what;
    const char* from;        // the account the two transfers into the wallet come from
    bool marks;              // a folder shows the marks
  } cases[] = {
      {"from a second cash account: the cash folder comes back inside", "1A000009", false},
      {"from the bank: the cash and deposit folders past the range", "1A000002", true},
  };
  const QString marks = nk::AmountOverflowText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data.reset();
    data = std::make_unique<infotest::InfoDataSet>();
    AccountList->Insert(3, QStringLiteral(".21A000009\t小口現金\t\t11\tJP\t2024/01/01\t0"));
    frame_->FrameInit();
    Run({TypeDate(QStringLiteral("2024/09/20"))});
    QStringList before;
    for (QLabel* l : frame_->CarryLabels) before << l->text();
    before << frame_->CarryLabel->text() << frame_->SCarryLabel->text();
    data->form->ActualTable->Open(2);
    data->Line("2024/07/02", "1A000001", c.from, 900 * T, "0000100");
    data->Line("2024/07/03", "1A000001", c.from, 900 * T, "0000100");
    data->form->ActualTable->Close();
    {
      nktest::ScopedMessageResponder viewer(mrOk);
      data->form->ViewerMake(false);
    }
    nk::ResetSumBeyondRangeTold();
    nktest::ScopedMessageResponder answers(mrOk);
    frame_->FrameInit();
    Run({TypeDate(QStringLiteral("2024/09/20"))});
    QStringList after;
    for (QLabel* l : frame_->CarryLabels) after << l->text();
    after << frame_->CarryLabel->text() << frame_->SCarryLabel->text();
    if (c.marks) {
      EXPECT_EQ(after.value(0), marks);
      EXPECT_EQ(after.value(1), marks);
      EXPECT_EQ(after.mid(2), before.mid(2)) << "the totals back inside the range";
      EXPECT_EQ(answers.Texts().size(), 1);
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(answers.Texts(), QStringList()) << "told with every figure shown true";
    }
    nk::ResetSumBeyondRangeTold();
  }
}

TEST_F(InfoFrameTest, TradesThroughACashInvestmentAccountFillTheTradeRows) {
  // The investment account counts as cash: a purchase and a partial sale of its brand move cash.
  CashAccStr = QStringLiteral("1A000001;1A000004");
  data->form->NotesTable->CreateTable();
  const auto trade = [this](const char* no, const char* date, TTRType type, double count, double price, int value) {
    TTradeData d;
    d.RDate = QString::fromLatin1(date);
    d.AccNo = QStringLiteral("1A400004");
    d.CatNo = QStringLiteral("00000000");
    d.Brand = QStringLiteral("10001");
    d.TRType = type;
    d.BCount = count;
    d.BBRate = price;
    d.IValue = Currency::FromInt(value);
    bool accChanged = false;
    data->form->TradeWrite(QString::fromLatin1(no), d, accChanged);
  };
  trade("000001000000", "2024/05/06", ttBuy, 10, 3000, 30000);
  trade("000001010000", "2024/05/16", ttSell, 4, 3500, 14000);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  // 入金: 50,000 from the bank and the sale's 14,000; 出金: the wallet's 58,200 and the purchase.
  EXPECT_EQ(frame_->IncCatList->FieldOfKey(QStringLiteral("IH600000"), 4), QStringLiteral("14000"));
  EXPECT_EQ(frame_->ExpCatList->FieldOfKey(QStringLiteral("IH700000"), 4), QStringLiteral("-30000"));
  EXPECT_EQ(frame_->ExpCatList->FieldOfKey(GetTradeCatNo(ttBuy), 4), QStringLiteral("-30000"));
  EXPECT_EQ(frame_->ValueLabels[3][0]->text(), QStringLiteral("64,000"));
  EXPECT_EQ(frame_->ValueLabels[4][0]->text(), QStringLiteral("88,200"));
  EXPECT_EQ(frame_->ValueLabels[5][0]->text(), QStringLiteral("-24,200"));
  frame_->grab().save(QStringLiteral("/tmp/info_status_trades.png"));
}

TEST_F(InfoFrameTest, HoveringThePieHighlightsTheSliceUnderThePointer) {
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  TPaintBoxEs* box = frame_->GraphPaintBox;
  const QPoint centre(nk::kPieCenterX, box->height() / 2);
  Run({[&] { nktest::UserMove(box, centre + QPoint(30, -30)); }});
  EXPECT_EQ(frame_->GraphIndex, 0);  // 住居 takes the first 48 % clockwise from twelve
  frame_->grab().save(QStringLiteral("/tmp/info_hover.png"));
  {
    // The slice stands out towards three o'clock; its own place, just right of twelve, shows in
    // the dark shadow of 3-D edges, not the lighter button shadow.
    const QImage pie = box->grab().toImage();
    EXPECT_EQ(pie.pixelColor(centre + QPoint(2, -40)), nk::ToQColor(cl3DDkShadow));
    EXPECT_EQ(nk::ToQColor(cl3DDkShadow), QColor(105, 105, 105));
  }
  Run({[&] { nktest::UserMove(box, centre + QPoint(-10, -50)); }});
  EXPECT_EQ(frame_->GraphIndex, 5);  // the last slice, just before twelve
  Run({[&] { nktest::UserMove(box, centre + QPoint(200, 0)); }});
  EXPECT_EQ(frame_->GraphIndex, -1);
}

// The hover label stands over the screen at the pointer's upper right, a window of its own: with
// the pointer in the pie's top rows the category's name still shows above the pie's box, the box
// itself stays as drawn, and leaving the pie or closing the view takes the label away.
TEST_F(InfoFrameTest, ThePiesHoverLabelStandsOverTheScreenAboveThePointer) {
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  TPaintBoxEs* box = frame_->GraphPaintBox;
  const QPoint centre(nk::kPieCenterX, box->height() / 2);
  const auto label = []() -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("PieHoverLabel")) return w;
    return nullptr;
  };
  const auto shown = [&] { return label() != nullptr && label()->isVisible(); };
  const struct {
    const char* where;
    QPoint at;
  } cases[] = {{"six pixels below the pie's top", centre + QPoint(5, -70)}, {"inside the pie", centre + QPoint(30, -30)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Run({[&] { nktest::UserMove(box, c.at); }});
    ASSERT_EQ(frame_->GraphIndex, 0);  // 住居
    ASSERT_TRUE(shown());
    QWidget* l = label();
    EXPECT_TRUE(l->isWindow());
    EXPECT_EQ(l->geometry(), QRect(box->mapToGlobal(c.at) + QPoint(2, -26 - 2), QSize(400, 26)));
    const auto* hover = static_cast<nk::PieHoverLabel*>(l);
    EXPECT_TRUE(hover->Name().endsWith(QStringLiteral("住居"))) << hover->Name().toStdString();
    EXPECT_TRUE(hover->Amount().contains(QStringLiteral("%)")));
    // Both lines drawn, the name's in the top 13 rows.
    const QImage drawn = l->grab().toImage();
    EXPECT_GT(nktest::InkCount(drawn, QRect(0, 0, 400, 13)), 20);
    EXPECT_GT(nktest::InkCount(drawn, QRect(0, 13, 400, 13)), 20);
    EXPECT_TRUE(nktest::TextsDrawnBy(box).empty()) << "nothing written into the pie's box";
  }
  Run({[&] { nktest::UserMove(box, centre + QPoint(5, -70)); }});
  ASSERT_TRUE(shown());
  EXPECT_LT(label()->geometry().top(), box->mapToGlobal(QPoint(0, 0)).y()) << "above the box, not cut at it";
  Run({[&] { nktest::UserMove(box, centre + QPoint(200, 0)); }});
  EXPECT_FALSE(shown()) << "off the pie";
  EXPECT_EQ(frame_->GraphIndex, -1);
  Run({[&] { nktest::UserMove(box, centre + QPoint(30, -30)); }});
  ASSERT_TRUE(shown());
  Run({[&] { nktest::UserClick(frame_->CloseBtn); }});
  EXPECT_FALSE(shown()) << "closing the view";
}

// On a screen: the label's letters stand over what lies there (the panel above the pie shows
// between them, no white box covers it), and when the pointer leaves the pie the screen is as it
// was. The pointer is moved by the X server (xdotool) on a real screen, by the window's own input
// elsewhere, where only the label's shape can be read.
TEST_F(InfoFrameTest, ThePiesHoverLabelShowsTheScreenBetweenItsLetters) {
  const bool realScreen = QGuiApplication::platformName() == QLatin1String("xcb");
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  if (realScreen) ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), nktest::kWindowWaitMs));
  TPaintBoxEs* box = frame_->GraphPaintBox;
  const QPoint centre(nk::kPieCenterX, box->height() / 2);
  const QPoint near = box->mapToGlobal(centre + QPoint(5, -70));  // six pixels below the pie's top
  const QRect area(near + QPoint(2, -28), QSize(400, 26));
  const auto pointTo = [&](const QPoint& local) {
    if (realScreen) {
      const QPoint at = box->mapToGlobal(local);
      ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}), 0)
          << "xdotool is listed in scripts/packages.txt";
    } else {
      nktest::UserMove(box, local);
    }
  };
  const auto screen = [&] { return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage(); };
  // The screen before the pointer comes, once the pie is drawn there (its rim shows at the
  // bottom of the area) and the picture holds still.
  QImage before;
  if (realScreen) {
    const auto rimShows = [](const QImage& i) {
      for (int x = 0; x < i.width(); ++x)
        if (qGray(i.pixel(x, i.height() - 1)) < 160) return true;
      return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const QImage now = screen();
      const bool still = now == before && rimShows(now);
      before = now;
      return still;
    }, nktest::kWindowWaitMs));
  }
  Run({[&] { pointTo(centre + QPoint(5, -70)); }});
  QWidget* label = frame_->HoverLabel;
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, nktest::kWindowWaitMs));
  ASSERT_EQ(label->geometry(), area);
  // The shape: the letters' pixels only (black, or grey on their smoothed edges), the name's in
  // the top line; smoothed, not every pixel of the letters is black.
  const QImage drawn = label->grab().toImage();
  const QRegion shape = label->mask();
  int inShape = 0;
  int black = 0;
  for (const QRect& r : shape) {
    inShape += r.width() * r.height();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        EXPECT_LT(qGray(drawn.pixel(x, y)), 255);
        if (qGray(drawn.pixel(x, y)) == 0) ++black;
      }
  }
  EXPECT_GT(black, 20) << "the letters' cores are black";
  EXPECT_LT(black, inShape) << "the letters are smoothed";
  EXPECT_GT(inShape, 50);
  EXPECT_LT(inShape, 400 * 26 / 4);
  EXPECT_FALSE((shape & QRect(0, 0, 400, 13)).isEmpty()) << "the name's line";
  if (realScreen) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return nktest::InkCount(screen(), QRect(0, 0, 400, 13), [](QRgb p) { return qGray(p) == 0; }) > 20; },
                                nktest::kWindowWaitMs));
    const QImage over = screen();
    // Above the pie's box: the panel's green between the letters, no white.
    const int aboveBox = box->mapToGlobal(QPoint(0, 0)).y() - area.y();
    ASSERT_GT(aboveBox, 2);
    const QRect band(0, 0, 400, aboveBox);
    EXPECT_EQ(nktest::InkCount(over, band, [](QRgb p) { return p == qRgb(255, 255, 255); }), 0);
    EXPECT_GT(nktest::InkCount(over, band, [&](QRgb p) { return p == before.pixel(0, 0); }), 400 * aboveBox / 2);
  }
  Run({[&] { pointTo(centre + QPoint(200, 0)); }});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !label->isVisible(); }, nktest::kWindowWaitMs));
  if (realScreen) EXPECT_TRUE(QTest::qWaitFor([&] { return screen() == before; }, nktest::kWindowWaitMs)) << "the screen is back";
}

// The label shows only over the window in front. While another window is active the pie still
// follows the pointer over the part of the view that shows, but no label comes up over the window
// in front; once the view's window is active again the next move shows it.
TEST_F(InfoFrameTest, ThePiesHoverLabelStaysAwayWhileAnotherWindowIsInFront) {
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  TPaintBoxEs* box = frame_->GraphPaintBox;
  const QPoint centre(nk::kPieCenterX, box->height() / 2);
  QWidget* label = frame_->HoverLabel;
  const auto activate = [](QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, nktest::kWindowWaitMs));
  };
  activate(window_.get());
  Run({[&] { nktest::UserMove(box, centre + QPoint(30, -30)); }});
  ASSERT_TRUE(label->isVisible());

  QWidget other;
  other.setGeometry(window_->geometry().translated(40, 40));
  other.show();
  activate(&other);
  EXPECT_FALSE(label->isVisible()) << "the other window came to the front";
  const struct {
    const char* what;
    QPoint at;
    int slice;
  } moves[] = {{"another slice", centre + QPoint(-10, -50), 5}, {"back on the first", centre + QPoint(30, -30), 0}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    Run({[&] { nktest::UserMove(box, m.at); }});
    EXPECT_EQ(frame_->GraphIndex, m.slice) << "the pie follows the pointer";
    EXPECT_FALSE(label->isVisible()) << "a label over the window in front";
  }

  activate(window_.get());
  Run({[&] { nktest::UserMove(box, centre + QPoint(-10, -50)); }});
  EXPECT_TRUE(label->isVisible()) << "the view's window in front again";
}

TEST(PieHoverLabelOnScreen, ShowsTheScreenBetweenItsLettersUnderAWindowManager) {
  nktest::ExpectPassesOnXServer(QStringLiteral("InfoFrameTest.ThePiesHoverLabelShowsTheScreenBetweenItsLetters"));
}

// Under a window manager, with the pointer moved by the X server: the label never takes the
// focus from the window; when another program's window comes to the front, or the user switches
// to it with Alt+Tab, while the pointer rests on the pie, the label goes (left up it would stand
// over that window) and the pointer moving on over the pie behind brings none up; the next move
// over the pie in the window brought back shows it again.
TEST_F(InfoFrameTest, ThePiesHoverLabelGoesWhenAnotherWindowComesToTheFront) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("InfoFrameTest.ThePiesHoverLabelGoesWhenAnotherWindowComesToTheFront"));
    return;
  }
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  frame_->DateEdit->setFocus();
  frame_->DateEdit->end(false);
  window_->move(0, 0);
  window_->activateWindow();
  // Active and moved as the server has it: the pointer's place is worked out from the window's.
  ASSERT_TRUE(nktest::WaitForActiveOnServer(window_.get())) << "the window did not become active on the X server";
  TPaintBoxEs* box = frame_->GraphPaintBox;
  const QPoint centre(nk::kPieCenterX, box->height() / 2);
  QWidget* label = frame_->HoverLabel;
  int step = 0;
  const auto pointAtPie = [&] {
    // A few pixels apart each time, so that the server sends a move.
    const QPoint at = box->mapToGlobal(centre + QPoint(5 + step++ % 3, -60));
    nktest::XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    // The other program's window (tests/fixtures/other_program.py) leaves the pointer's place open.
    ASSERT_FALSE(QRect(600, 500, 302, 202).contains(at)) << "the pie lies under the other program's window";
  };
  // The pointer moving over the pie of the window behind (the part of it that shows): the pie
  // follows it, and no label comes up over the window in front.
  const auto pointAtPieBehind = [&](const char* what) {
    SCOPED_TRACE(what);
    const int before = step;
    pointAtPie();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->HoverPoint == centre + QPoint(5 + before % 3, -60); }, nktest::kWindowWaitMs));
    EXPECT_FALSE(label->isVisible()) << "shown over the window in front";
  };
  pointAtPie();
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, nktest::kWindowWaitMs));
  EXPECT_TRUE(window_->isActiveWindow()) << "the label took the activation";
  EXPECT_EQ(QGuiApplication::focusWindow(), window_->windowHandle());
  // Keys typed while the label shows go to the view's date field: the last digit rubbed out and
  // typed again.
  const QString date = frame_->DateEdit->text();
  nktest::XDoTool({"key", "BackSpace"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame_->DateEdit->text() == date.chopped(1); }, nktest::kWindowWaitMs))
      << frame_->DateEdit->text().toStdString();
  nktest::XDoTool({"key", date.right(1)});
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame_->DateEdit->text() == date; }, nktest::kWindowWaitMs));

  QProcess program;
  nktest::StartOtherProgram(program);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, nktest::kWindowWaitMs))
      << program.readAllStandardError().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !label->isVisible(); }, nktest::kWindowWaitMs)) << "another program in front";
  pointAtPieBehind("another program in front");

  nktest::XDoTool({"windowactivate", "--sync", QString::number(window_->winId())});
  ASSERT_TRUE(nktest::WaitForActiveOnServer(window_.get())) << "the window did not become active again on the X server";
  pointAtPie();
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, nktest::kWindowWaitMs)) << "back in the window";

  nktest::XDoTool({"key", "alt+Tab"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, nktest::kWindowWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !label->isVisible(); }, nktest::kWindowWaitMs)) << "Alt+Tab to the other program";
  pointAtPieBehind("after Alt+Tab");

  program.closeWriteChannel();
  if (!program.waitForFinished(10000)) program.kill();
}

// Under a window manager, the pointer moved by the X server onto one of the label's letters: the
// pie gets the move and keeps the pointer, and the label stays (moved on with the pointer).
TEST_F(InfoFrameTest, ThePointerOnTheLabelsLettersStaysWithThePie) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("InfoFrameTest.ThePointerOnTheLabelsLettersStaysWithThePie"));
    return;
  }
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  // Left where the window manager placed it: a move now could land after the pointer's.
  ASSERT_TRUE(nktest::ActivateOnServer(window_.get())) << "the window did not become active on the X server";
  TPaintBoxEs* box = frame_->GraphPaintBox;
  const QPoint centre(nk::kPieCenterX, box->height() / 2);
  auto* label = frame_->HoverLabel;
  const QPoint start = centre + QPoint(5, -60);
  const QPoint startAt = box->mapToGlobal(start);
  nktest::XDoTool({"mousemove", QString::number(startAt.x()), QString::number(startAt.y())});
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->HoverPoint == start && label->isVisible(); }, nktest::kWindowWaitMs));
  // A black pixel of the label's lower line, over the pie.
  QPoint ink(-1, -1);
  const QImage& picture = label->Picture();
  for (int y = picture.height() - 1; y >= 0 && ink.x() < 0; --y)
    for (int x = 0; x < 60 && ink.x() < 0; ++x)
      if (qGray(picture.pixel(x, y)) == 0) ink = label->geometry().topLeft() + QPoint(x, y);
  ASSERT_NE(ink, QPoint(-1, -1));
  ASSERT_TRUE(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()).contains(ink));
  nktest::XDoTool({"mousemove", QString::number(ink.x()), QString::number(ink.y())});
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame_->HoverPoint == box->mapFromGlobal(ink); }, nktest::kWindowWaitMs))
      << "the pie did not get the move onto the label";
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(box->underMouse()) << "the label took the pointer";
}

// In a window smaller than the page the page scrolls: the horizontal bar brings the buttons at
// the right into view, the vertical bar the pie chart; in a larger window no bar shows and the button
// panel stands at the right edge.
TEST_F(InfoFrameTest, ThePageScrollsInASmallWindow) {
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20")), [&] { frame_->resize(640, 420); }});
  frame_->grab().save(QStringLiteral("/tmp/info_small.png"));
  const auto shown = [](QWidget* w) { return !w->visibleRegion().isEmpty(); };
  EXPECT_FALSE(shown(frame_->GraphPaintBox));
  EXPECT_FALSE(shown(frame_->CloseBtn));
  QScrollBar *down = nullptr, *across = nullptr;
  for (QScrollBar* bar : frame_->findChildren<QScrollBar*>())
    if (bar->isVisible()) (bar->orientation() == Qt::Vertical ? down : across) = bar;
  ASSERT_NE(down, nullptr);
  ASSERT_NE(across, nullptr);
  Run({[&] { nktest::UserWheel(across, -10); }});
  EXPECT_TRUE(shown(frame_->CloseBtn)) << "the horizontal bar reaches the buttons";
  Run({[&] { nktest::UserWheel(down, -10); }});
  EXPECT_TRUE(shown(frame_->GraphPaintBox)) << "the vertical bar scrolls the page down";
  frame_->grab().save(QStringLiteral("/tmp/info_small_scrolled.png"));

  Run({[&] {
    window_->resize(900, 700);
    frame_->resize(900, 700);
  }});
  for (QScrollBar* bar : frame_->findChildren<QScrollBar*>()) EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(frame_->BtnPanel->mapTo(frame_, QPoint(frame_->BtnPanel->width(), 0)).x(), 900);
  EXPECT_TRUE(shown(frame_->CloseBtn));
  EXPECT_TRUE(shown(frame_->GraphPaintBox));
}

// The calendar and report buttons show their pictures (no caption), drawn on the button.
TEST_F(InfoFrameTest, TheCalendarAndReportButtonsShowTheirPictures) {
  frame_->FrameInit();
  for (QToolButton* b : {static_cast<QToolButton*>(frame_->DateBtn), static_cast<QToolButton*>(frame_->ReportBtn)}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_TRUE(b->text().isEmpty());
    ASSERT_FALSE(b->icon().isNull());
    const QImage shot = b->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "the picture is drawn";
  }
}

TEST_F(InfoFrameTest, CloseButtonReturnsToTheViewer) {
  int returned = 0;
  frame_->ReturnToViewer = [&] { ++returned; };
  frame_->FrameInit();
  Run({[&] { nktest::UserClick(frame_->CloseBtn); }});
  EXPECT_EQ(returned, 1);
}

// A salary of 900,000,000,000,000: every figure too wide for its label shows "#" marks, none a
// figure cut at its left; the labels keep the whole figures for the report.
TEST_F(InfoFrameTest, FiguresTooWideForTheirLabelsShowMarks) {
  TActualTable& a = *data->form->ActualTable;
  a.Open(2);
  a.Append();
  a.SetJKey(QStringLiteral("2024/05/200000999999990000"));
  a.SetJAccNo(QStringLiteral("1A000002"));
  a.SetJCatNo(QStringLiteral("6A000001"));
  a.SetJActType(QStringLiteral("0000000"));
  a.SetJAValue(Currency::FromInt(900'000'000'000'000));
  a.Post();
  a.Close();
  data->form->ViewerMake(false);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  const struct {
    const char* name;
    QLabel* label;
  } cases[] = {{"net worth", frame_->CarryLabel},          {"change", frame_->SCarryLabel},
               {"deposits", frame_->CarryLabels[1]},       {"asset total", frame_->CarryLabels[4]},
               {"income", frame_->ValueLabels[0][0]},      {"balance of the period", frame_->ValueLabels[2][0]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString whole = c.label->text();
    const auto digits = std::count_if(whole.begin(), whole.end(), [](QChar q) { return q.isDigit(); });
    EXPECT_GE(digits, 15) << c.label->text().toStdString();  // the whole figure, kept for the report
    QString drawn;
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(c.label)) drawn += t.text;
    const bool fits = c.label->fontMetrics().horizontalAdvance(c.label->text()) <= c.label->contentsRect().width();
    if (fits) {
      EXPECT_EQ(drawn, c.label->text());
    } else {
      EXPECT_FALSE(drawn.isEmpty());
      EXPECT_EQ(drawn, QString(drawn.size(), u'#')) << drawn.toStdString();
    }
  }
  // The change ends before the combo.
  EXPECT_LE(frame_->SCarryLabel->geometry().right(), frame_->AccModeCombo->geometry().left());
  frame_->grab().save(QStringLiteral("/tmp/gd/info_900t.png"));
}

TEST_F(InfoFrameTest, ReportHandsThePageShownOneValuePerLine) {
  UserPath = nktest::MakeScratchSubdir("user") + "/";
  QDir().mkpath(UserPath + "Temp");
  QByteArray request, rows;
  bool frameEnabled = true;
  int calls = 0;
  nk::ReportLibraryServices().Call = [&](nk::ReportLibrary library, intptr_t, QString&) {
    ++calls;
    EXPECT_EQ(library, nk::ReportLibrary::Report);
    request = nktest::ReadAllBytes(nk::ReportRequestPath());
    rows = nktest::ReadAllBytes(nk::RepoDataPath());
    frameEnabled = frame_->isEnabled();
    return 1;
  };
  DataChanged = false;
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20")), [&] { nktest::UserClick(frame_->ReportBtn); }});
  nk::ResetReportLibraryCalls();
  ASSERT_EQ(calls, 1);
  EXPECT_FALSE(frameEnabled);
  EXPECT_TRUE(frame_->isEnabled());
  EXPECT_TRUE(DataChanged);  // the library wrote a setting back
  EXPECT_EQ(ReportName, QStringLiteral("今日の状況　報告書"));
  const QString req = QString::fromUtf16(reinterpret_cast<const char16_t*>(request.constData() + 2), (request.size() - 2) / 2);
  EXPECT_TRUE(req.startsWith(QStringLiteral("[REPORT]\r\nREPORTNAME=今日の状況　報告書\r\nSystemStartDate=2024/01/01\r\n")));
  EXPECT_TRUE(req.contains(QStringLiteral("\r\nBounds=")));

  ASSERT_TRUE(rows.startsWith("\xFF\xFE"));
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(rows.constData() + 2), (rows.size() - 2) / 2);
  ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
  const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
  // Amount texts keep their digit grouping, unquoted; empty ranks give empty lines; colours are
  // the boxes' colour values in decimal.
  const QStringList expected = {
      "2024/05/20", "0", "0", "3", "2024/05/01", "2024/05/31",
      "41,800", "1,285,500", "310,000", "----- ", "1,637,300", "23,800", "15,000,000", "----- ", "15,023,800",
      "118500",
      "300,000", "(300,000)", "186,500", "(115,000)", "113,500", "(185,000)",
      "50,000", "(0)", "68,200", "(25,000)", "-18,200", "(-25,000)",
      "7A000006", "5,000", "15,000", "300.00", "7A000001", "10,000", "17,000", "170.00",
      "7A000004", "12,000", "14,500", "120.83", "", "", "", "", "", "", "", "",
      "7895267", "7A000003", "90,000", "8563842", "7A000002", "38,000", "9693416", "7A000001", "17,000",
      "12618378", "7A000006", "15,000", "14408668", "7A000004", "14,500", "11184810", "7A000007;7A000005", "12,000"};
  ASSERT_EQ(lines.size(), 66);
  EXPECT_EQ(lines, expected);

  // April has two expense categories: the boxes of the empty ranks are white, and so is their
  // colour in the data.
  nk::ReportLibraryServices().Call = [&](nk::ReportLibrary, intptr_t, QString&) {
    rows = nktest::ReadAllBytes(nk::RepoDataPath());
    return 0;
  };
  Run({TypeDate(QStringLiteral("2024/04/28")), [&] { nktest::UserClick(frame_->ReportBtn); }});
  nk::ResetReportLibraryCalls();
  const QStringList april =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(rows.constData() + 2), (rows.size() - 2) / 2).chopped(2).split(
          QStringLiteral("\r\n"));
  ASSERT_EQ(april.size(), 66);
  const QString white = QString::number(clWhite);
  const QStringList colours = {april[48], april[51], april[54], april[57], april[60], april[63]};
  EXPECT_EQ(colours, QStringList({QString::number(GraphColors[0]), QString::number(GraphColors[1]), white, white, white, white}));
  EXPECT_EQ(april[49], QStringLiteral("7A000003"));
  EXPECT_EQ(april[55], QString());
}

}  // namespace

// A dollar account's balance past the range (1,800 trillion dollars and the opening 1,000) at a
// rate below 1 is converted whole: the deposits' line shows its true yen value, 900 trillion more
// than before those lines, never the marks of a lost figure nor a figure converted from the balance
// stopped at the range's end.
TEST_F(InfoFrameTest, ABalancePastTheRangeIsConvertedWhole) {
  nk::ResetSumBeyondRangeTold();
  nktest::ScopedMessageResponder answers(mrOk);
  data->form->MRateTable->Open(1);
  data->form->MRateTable->Append();
  data->form->MRateTable->SetMKey(QStringLiteral("US2024/05/01"));
  data->form->MRateTable->SetMRate(0.5);
  data->form->MRateTable->Post();
  data->form->MRateTable->Close();
  MRateCache.assign(std::size_t(MTypeList->Count()), {});
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  const Currency before = nk::OutsideAmountText(frame_->CarryLabels[1]->text());
  data->form->ActualTable->Open(2);
  data->Line("2024/05/13", "1A000003", "6A000001", 900000000000000LL);
  data->Line("2024/05/14", "1A000003", "6A000001", 900000000000000LL);
  data->form->ActualTable->Close();
  data->form->ViewerMake(false);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2024/05/20"))});
  EXPECT_EQ(nk::OutsideAmountText(frame_->CarryLabels[1]->text()), (before + Currency::FromInt(900000000000000LL)).Within())
      << "預金口座の残高 " << frame_->CarryLabels[1]->text().toStdString();
  EXPECT_FALSE(frame_->CarryLabels[1]->text().contains(nk::AmountOverflowText()));
  nk::ResetSumBeyondRangeTold();
}

// A dollar salary of ten trillion at 150 yen (1,500 trillion yen, past what an amount holds) and a
// correction of -9,999,999,000,000 dollars in a month past the viewer table's limit, so both are
// read from the journal: each line goes into the month's sums whole, and the salary of the month
// reads its true 150,000,000 yen in today's status and in the money viewer's cells, never the marks
// of a sum whose true value is lost.
TEST_F(InfoFrameTest, ADollarLinePastTheRangeInYenCountsWholeInTheMonthPastTheLimit) {
  nk::ResetSumBeyondRangeTold();
  nktest::ScopedMessageResponder answers(mrOk);
  data->form->ActualTable->Open(2);
  data->Line("2025/02/10", "1A000003", "6A000001", 10000000000000LL);
  data->Line("2025/02/11", "1A000003", "6A000001", -9999999000000LL);
  data->form->ActualTable->Close();
  data->form->ViewerMake(false);
  frame_->FrameInit();
  Run({TypeDate(QStringLiteral("2025/02/20"))});
  EXPECT_EQ(frame_->TermDateLabel->text().toStdString(), "月間（2025年2月1日～2025年2月28日）");
  // 収入 and 収支合計 of the month.
  EXPECT_EQ(frame_->ValueLabels[0][0]->text().toStdString(), "150,000,000");
  EXPECT_EQ(frame_->ValueLabels[2][0]->text().toStdString(), "150,000,000");
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'\n').toStdString();

  // The money viewer's month in day columns: the salary's day holds its whole 1,500 trillion yen
  // (drawn as the marks, its true value known), the month's total the true 150,000,000.
  const TDateTime view = ParsedDate("2025/02/10");
  const int cs = GetColSize(duMonthly, view);
  std::vector<TDateTime> dates(std::size_t(cs) + 1);
  FillColDates(duMonthly, view, cs, dates);
  data->form->BaseViewDisp(*AccountList, *CategoryList, duMonthly, cs, dates);
  int col = -1;
  for (int c = 1; c <= cs; ++c)
    if (dates[std::size_t(c) - 1] == view) col = c;
  ASSERT_GT(col, 0);
  for (const char* code : {"6A000001", "6H900000"}) {
    SCOPED_TRACE(code);
    const int row = CategoryList->IndexOfKey(QString::fromLatin1(code));
    const TViewSum day = GetCatViewSum(row, col);
    EXPECT_FALSE(day.Lost);
    EXPECT_EQ(day.Sum.raw, __int128(1500000000000000LL) * Currency::kScale);
    EXPECT_EQ(GetCatViewValue(row, cs + 1), Currency::FromInt(150000000));
  }
  nk::ResetSumBeyondRangeTold();
}
