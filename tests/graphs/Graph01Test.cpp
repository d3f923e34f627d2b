// The account trend graph: which period types a period allows, the page's figures and their
// pixels (every value worked out by hand from the fixture's few lines), and the window driven by
// a user inside its modal loop.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "print/EditLabel.h"
#include "tests/common/Pixels.h"
#include "tests/common/Steps.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/TrendFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

TEST(GraphPeriodTypes, RulesByGraphTypeAndPeriod) {
  const auto D = [](int y, int m, int d) { return nk::EncodeDate(y, m, d); };
  StartMonthOfYear = 4;
  StartDayOfMonth = 1;
  MonthOfStartDay = QStringLiteral("Current");
  const struct {
    int graph, type;
    TDateTime d1, d2;
    std::array<bool, 3> enabled;
    int want;
  } cases[] = {
      // One fiscal month: a line graph only by day.
      {gtLine, ptMonth, D(2024, 5, 1), D(2024, 5, 20), {true, false, false}, ptDay},
      {gtBar, ptMonth, D(2024, 5, 1), D(2024, 5, 20), {true, true, true}, ptMonth},
      // One fiscal year: no year for a line graph.
      {gtLine, ptYear, D(2024, 4, 1), D(2025, 3, 31), {true, true, false}, ptMonth},
      {gtLine, ptYear, D(2024, 4, 1), D(2025, 4, 1), {true, true, true}, ptYear},
      // Three fiscal years or more: a bar graph only by year.
      {gtBar, ptDay, D(2022, 4, 1), D(2024, 4, 1), {false, false, true}, ptYear},
      // Two fiscal months or more: no bars by day.
      {gtBar, ptDay, D(2024, 4, 1), D(2024, 5, 1), {false, true, true}, ptMonth},
      {gtBar, ptYear, D(2024, 4, 1), D(2024, 5, 1), {false, true, true}, ptYear},
  };
  for (const auto& c : cases) {
    const PeriodTypeChoice got = UpdatePeriodTypeRules(c.graph, c.type, c.d1, c.d2);
    EXPECT_EQ(got.Enabled, c.enabled) << nk::DateToText(c.d1).toStdString() << ' ' << nk::DateToText(c.d2).toStdString();
    EXPECT_EQ(got.PeriodType, c.want) << nk::DateToText(c.d1).toStdString() << ' ' << nk::DateToText(c.d2).toStdString();
  }
  EXPECT_EQ(FirstPeriodType(D(2024, 4, 1), D(2024, 4, 30)), ptDay);
  EXPECT_EQ(FirstPeriodType(D(2024, 4, 20), D(2024, 5, 1)), ptMonth);
}

class AccountTrendTest : public TrendTest {
 protected:
  void SetUp() override {
    TrendTest::SetUp();
    HandKind(Kind::AccountTrendGraph);
    Prepare(kAccTrend, {Key(QStringLiteral("1A000001")), Key(QStringLiteral("2A000007"))});
  }
  // y of a value on the form's plot, from the axis the test expects.
  static int Y(const TGraph01Form& f, double v, double max, double min) {
    const TRect& g = f.PlotRect();
    return g.Bottom - static_cast<int>(std::lrint(g.Height() / (max - min) * (v - min)));
  }
  // The row of `colour` nearest to y in column x (within 2 pixels), or -1.
  static int ColourNear(const QImage& image, int x, int y, QColor colour) {
    for (int d = 0; d <= 2; ++d)
      for (int yy : {y - d, y + d})
        if (image.rect().contains(x, yy) && image.pixelColor(x, yy) == colour) return yy;
    return -1;
  }
  static QImage Picture(TGraph01Form& f, QSize size = QSize(700, 400)) {
    return PaintBoxPicture(f, size);
  }
};

// 普通預金: 1,000 + 250,000 in April, -30,000 in May, -12,000 and -1,500 (April) in June and
// April: 249,500, 219,500, 207,500. カード: -8,000 from May, on a page of its own (another group).
TEST_F(AccountTrendTest, LinesStandOnTheMonthEndBalances) {
  auto form = Open<TGraph01Form>();
  ASSERT_EQ(form->PeriodType(), ptMonth);
  ASSERT_EQ(form->GraphType(), gtLine);
  EXPECT_EQ(form->PageCount, 2);
  EXPECT_EQ(form->GraphCount, 1);
  const struct {
    int page;
    double values[3];
    double max, min;
  } pages[] = {
      {0, {249500, 219500, 207500}, 300000, 0},  // largest 249,500: the axis ends at 300,000
      {1, {0, -8000, -8000}, 10000, -8000},      // the debt grows downward
  };
  for (const auto& pg : pages) {
    SCOPED_TRACE(pg.page);
    form->PageIndex = pg.page;
    form->GraphDisp();
    const QImage image = Picture(*form);
    ASSERT_EQ(form->PeriodSizeOf(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(form->Values()[p][0], Currency::FromDouble(pg.values[p])) << p;
    EXPECT_EQ(form->AxisMax(), Currency::FromDouble(pg.max));
    EXPECT_EQ(form->AxisMin(), Currency::FromDouble(pg.min));
    const TRect& g = form->PlotRect();
    for (int p = 0; p < 3; ++p) {
      // Points at the left end, the middle and the right end; sampled just inside the segments.
      const int x = g.Left + static_cast<int>(std::lrint(g.Width() / 2.0 * p)) + (p == 2 ? -1 : p == 0 ? 1 : 0);
      EXPECT_NE(ColourNear(image, x, Y(*form, pg.values[p], pg.max, pg.min), nk::ToQColor(GraphColors[0])), -1) << p;
    }
    // The top value label, right-aligned left of the plot.
    EXPECT_GT(InkCount(image, QRect(0, Y(*form, pg.max, pg.max, pg.min) - 6, g.Left - 2, 14)), 10);
  }
  EXPECT_EQ(form->AxisStep(), Currency::FromInt(1000));
  // Below zero the plot is shaded.
  const QImage image = Picture(*form);
  const TRect& g = form->PlotRect();
  EXPECT_EQ(image.pixelColor(g.Left + 5, Y(*form, -4000, 10000, -8000)), QColor(0xF8, 0xF8, 0xF8));
  EXPECT_EQ(image.pixelColor(g.Left + 5, Y(*form, 4000, 10000, -8000)), QColor(Qt::white));
}

TEST_F(AccountTrendTest, BarsGrowFromZeroInTheSeriesColour) {
  auto form = Open<TGraph01Form>();
  UserClick(form->GraphTypeGroup->Buttons(gtBar));
  ASSERT_EQ(form->GraphType(), gtBar);
  const QImage image = Picture(*form);
  const TRect& g = form->PlotRect();
  int width = 0, margin = 0, gap = 0;
  BarLayout(g.Width(), 3, 5, width, margin, gap);
  const double savings[3] = {249500, 219500, 207500};
  for (int p = 0; p < 3; ++p) {
    const int left = g.Left + static_cast<int>(std::lrint(g.Width() / 3.0 * p)) + margin;
    const int top = Y(*form, savings[p], 300000, 0);
    const int bottom = Y(*form, 0, 300000, 0);
    EXPECT_EQ(form->BarRect(p, 0), TRect(left, top, left + width, bottom)) << p;
    // The bar's core is the series colour exactly; above its top the plot is white.
    EXPECT_EQ(image.pixelColor(left + 2, (top + bottom) / 2), nk::ToQColor(GraphColors[0])) << p;
    EXPECT_EQ(image.pixelColor(left + 2, top - 2), QColor(Qt::white)) << p;
  }
  // A slot keeps room for five bars; the second would stand beside the first.
  EXPECT_EQ(form->BarRect(1, 1).Left, form->BarRect(1, 0).Right + gap);
}

TEST_F(AccountTrendTest, NegativeValuesShadeTheAreaBelowZero) {
  // The card alone, paid back beyond its debt in June: -8,000 in May, +2,000 in June.
  Store(Line(QStringLiteral("2024/06/25"), QStringLiteral("1A000001"), QStringLiteral("2A000007"), -10000,
             QStringLiteral("0000100"), 10000));
  engine_->ViewerMake(false);
  Prepare(kAccTrend, {Key(QStringLiteral("2A000007"))});
  auto form = Open<TGraph01Form>();
  const QImage image = Picture(*form);
  EXPECT_EQ(form->Values()[1][0], Currency::FromInt(-8000));
  EXPECT_EQ(form->Values()[2][0], Currency::FromInt(2000));
  ASSERT_LT(form->AxisMin(), Currency());
  const TRect& g = form->PlotRect();
  const int zero = Y(*form, 0, form->AxisMax().ToDouble(), form->AxisMin().ToDouble());
  EXPECT_EQ(image.pixelColor(g.Right - 3, g.Bottom - 2), QColor(0xF8, 0xF8, 0xF8));
  EXPECT_EQ(image.pixelColor(g.Right - 3, zero + 1), QColor(0xF8, 0xF8, 0xF8));
  EXPECT_EQ(image.pixelColor(g.Right - 3, zero - 1 - (zero - g.Top) / 2), QColor(Qt::white));
}

TEST_F(AccountTrendTest, AllZeroStillShowsAnAxisToTenThousand) {
  Prepare(kAccTrend, {Key(QStringLiteral("1A000001"))}, QStringLiteral("2024/04/01"), QStringLiteral("2024/04/01"));
  auto form = Open<TGraph01Form>();
  work_.KeyList[1] = QStringLiteral("1A000011\t来年の口座\t1A000011");  // an account without rows
  Picture(*form);
  EXPECT_EQ(form->PeriodSizeOf(), 2);  // one day: a flat line over the day and the next
  EXPECT_EQ(form->AxisMax(), Currency::FromInt(10000));
  EXPECT_EQ(form->AxisStep(), Currency::FromInt(1000));
}

// The user's steps inside the window's own loop.
TEST_F(AccountTrendTest, UserPagesHoversAndEditsTheTitle) {
  // Seven accounts: three asset rows and the card make two groups.
  Prepare(kAccTrend, {Key(QStringLiteral("1A000001")), Key(QStringLiteral("1A000002")), Key(QStringLiteral("1A000020")),
                      Key(QStringLiteral("1A000021")), Key(QStringLiteral("1A000010")), Key(QStringLiteral("1A000011")),
                      Key(QStringLiteral("2A000007"))});
  TGraph01Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  QString pageText, titleAfter;
  int pageAfterCombo = -1, startAfterCombo = -1, firstStart = -1;
  bool tipShown = false, tipGone = false;
  RunModal(&form, {
      [&] {},
      // The hover starts a moment after the window's first activation, which comes when the
      // window system gets to it.
      [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return form.HoverReady(); }, 60000)); },
      [&] {
        firstStart = form.StartIndex;
        pageText = form.PagePanel->text();
        UserKey(form.LegendGrid, Qt::Key_PageDown);
      },
      [&] { EXPECT_EQ(form.PageIndex, 1); UserKey(form.LegendGrid, Qt::Key_Up, Qt::ControlModifier); },
      [&] { EXPECT_EQ(form.PageIndex, 0); UserKey(form.LegendGrid, Qt::Key_Up); },
      [&] {
        EXPECT_EQ(form.PageIndex, 0);  // Up alone does nothing
        UserClick(form.SpeedButton7);
      },
      [&] {
        EXPECT_EQ(form.PageIndex, 2);  // the card's page
        // A click on a row of the first page's legend goes back to it.
        const TRect cell = form.LegendGrid->CellRect(1, 2);
        UserClick(form.LegendGrid->viewport(), QPoint(cell.Left + 5, cell.Top + 5));
      },
      [&] {
        EXPECT_EQ(form.PageIndex, 0);
        // The pointer rests on the plot: the tip shows the values of the period under it.
        const TRect& g = form.PlotRect();
        UserMove(form.GraphPaintBox, QPoint(g.Left + g.Width() / 2, g.Top + 40));
      },
      [&] {
        tipShown = form.TipShown() && form.HoverPeriod() == 1;
        Shot(&form, QStringLiteral("graph01_tip.png"));
        UserMove(form.HeaderPanel, QPoint(5, 5));
      },
      [&] {
        tipGone = !form.TipShown();
        // 5 graphs a page -> 1: the first graph shown stays on screen.
        UserClick(form.SpeedButton6);
      },
      ChooseComboItem(form.CountTypeCombo, 0),
      [&] {
        pageAfterCombo = form.PageIndex;
        startAfterCombo = form.StartIndex;
        UserClick(form.ReportTitleLabel, QPoint(5, 5));
      },
      [&] {
        EXPECT_TRUE(form.LabelEdit->isVisible());
        form.LabelEdit->selectAll();
        QTest::keyClick(form.LabelEdit, Qt::Key_Delete);
        // Japanese text arrives from the input method as a committed string.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("家計の推移"));
        QApplication::sendEvent(form.LabelEdit, &typed);
        UserClick(form.SpeedButton4);
      },
      [&] {
        titleAfter = form.ReportTitleLabel->Caption();
        UserClick(form.GraphTypeGroup->Buttons(gtBar));
      },
      [&] {
        const TRect r = form.BarRect(1, 1);
        UserMove(form.GraphPaintBox, QPoint((r.Left + r.Right) / 2, r.Bottom - 2));
      },
      [&] { Shot(&form, QStringLiteral("graph01_bars.png")); },
  });
  EXPECT_EQ(firstStart, 1);
  EXPECT_EQ(pageText.trimmed(), QStringLiteral("ﾍﾟｰｼﾞ: 1 / 3"));
  EXPECT_TRUE(tipShown);
  EXPECT_TRUE(tipGone);
  // Page 2 of five a page began at row 6 (来年の口座); at one a page that row is the sixth page.
  EXPECT_EQ(startAfterCombo, 6);
  EXPECT_EQ(pageAfterCombo, 5);
  EXPECT_EQ(titleAfter, QStringLiteral("家計の推移"));
}

// Esc typed into a header label's editor (with or without a modifier) leaves the edit going
// with its text and the window open; the text is the label's once the edit ends. Esc anywhere
// else closes the window.
TEST_F(AccountTrendTest, EscInTheHeaderEditorKeepsTheEditAndTheWindow) {
  TGraph01Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  struct Case {
    const char* what;
    TEditLabelEs* TGraph01Form::*label;
    Qt::KeyboardModifiers mods;
    QString typed;
  };
  const Case cases[] = {
      {"title", &TGraph01Form::ReportTitleLabel, Qt::NoModifier, QStringLiteral("kakei")},
      {"period", &TGraph01Form::PeriodLabel, Qt::NoModifier, QStringLiteral("2024 nendo")},
      {"title, shift", &TGraph01Form::ReportTitleLabel, Qt::ShiftModifier, QStringLiteral("zandaka")},
  };
  const auto typeInto = [](QWidget* edit, const QString& text) {
    UserKey(edit, Qt::Key_Home);
    UserKey(edit, Qt::Key_End, Qt::ShiftModifier);
    for (QChar ch : text)
      UserKey(edit, ch.isDigit() ? Qt::Key_0 + (ch.unicode() - u'0')
                    : ch == u' ' ? Qt::Key_Space
                                 : Qt::Key_A + (ch.unicode() - u'a'));
  };
  std::vector<std::function<void()>> steps{[] {}};
  for (const Case& c : cases) {
    steps.push_back([&form, &c, typeInto] {
      SCOPED_TRACE(c.what);
      TEditLabelEs* label = form.*c.label;
      UserClick(label, QPoint(3, 3));
      ASSERT_TRUE(form.LabelEdit->isVisible());
      typeInto(form.LabelEdit, c.typed);
      UserKey(form.LabelEdit, Qt::Key_Escape, c.mods);
    });
    steps.push_back([&form, &c, &cases] {
      SCOPED_TRACE(c.what);
      EXPECT_TRUE(form.isVisible());
      EXPECT_TRUE(form.LabelEdit->isVisible());
      EXPECT_EQ(form.LabelEdit->text(), c.typed);
      Shot(&form, QStringLiteral("graph01_esc_in_editor_%1.png").arg(&c - cases));
      // A click on the header beside the labels ends the edit.
      UserClick(form.HeaderPanel, QPoint(form.HeaderPanel->width() / 2, form.HeaderPanel->height() - 3));
    });
    steps.push_back([&form, &c] {
      SCOPED_TRACE(c.what);
      EXPECT_FALSE(form.LabelEdit->isVisible());
      EXPECT_EQ((form.*c.label)->Caption(), c.typed);
    });
  }
  bool stayedOpen = false;  // the steps stop once the window closes
  steps.push_back([&form, &stayedOpen] {
    stayedOpen = true;
    Shot(&form, QStringLiteral("graph01_edited_header.png"));
    UserKey(form.LegendGrid, Qt::Key_Escape);
  });
  steps.push_back([] { ADD_FAILURE() << "Esc outside the editor left the window open"; });
  RunModal(&form, steps);
  EXPECT_TRUE(stayedOpen);
}

// An edited title stays centred over the window as it grows: the label keeps its centre.
TEST_F(AccountTrendTest, AnEditedTitleStaysCentred) {
  TGraph01Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  int centreBefore = -1, centreAfter = -1, widthBefore = -1, widthAfter = -1;
  const auto centre = [&form] { return form.ReportTitleLabel->x() + form.ReportTitleLabel->width() / 2; };
  RunModal(&form, {
      [&] {
        centreBefore = centre();
        widthBefore = form.ReportTitleLabel->width();
        UserClick(form.ReportTitleLabel, QPoint(5, 5));
      },
      [&] {
        ASSERT_TRUE(form.LabelEdit->isVisible());
        UserKey(form.LabelEdit, Qt::Key_End);
        for (int i = 0; i < 12; ++i) UserKey(form.LabelEdit, Qt::Key_A);
        UserKey(form.LabelEdit, Qt::Key_Return);
      },
      [&] {
        EXPECT_FALSE(form.LabelEdit->isVisible());
        EXPECT_TRUE(form.ReportTitleLabel->Caption().endsWith(QStringLiteral("aaaaaaaaaaaa")));
        centreAfter = centre();
        widthAfter = form.ReportTitleLabel->width();
        UserKey(form.LegendGrid, Qt::Key_Escape);
      },
  });
  EXPECT_GT(widthAfter, widthBefore);
  EXPECT_NEAR(centreAfter, centreBefore, 1);
  EXPECT_NEAR(centreAfter, form.HeaderPanel->width() / 2, 1);
}

// A header label's editor shows the label's whole caption as it opens: the text never scrolls
// between its first and its last character.
TEST_F(AccountTrendTest, HeaderEditorShowsTheWholeCaption) {
  TGraph01Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  form.ReportTitleLabel->SetCaption(QStringLiteral("アカウント(口座)残高推移グラフ"));
  TEditLabelEs* const labels[] = {form.ReportTitleLabel, form.PeriodLabel};
  std::vector<std::function<void()>> steps{[] {}};
  for (TEditLabelEs* label : labels) {
    steps.push_back([label] { UserClick(label, QPoint(3, 3)); });
    steps.push_back([&form, label] {
      SCOPED_TRACE(label->Caption().toStdString());
      QLineEdit* edit = form.LabelEdit;
      ASSERT_TRUE(edit->isVisible());
      ASSERT_EQ(edit->text(), label->Caption());
      edit->setCursorPosition(edit->text().size());
      const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
      edit->setCursorPosition(0);
      const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
      EXPECT_NEAR(end - start, QFontMetrics(edit->font()).horizontalAdvance(edit->text()), 1);
      Shot(&form, QStringLiteral("graph01_editor_whole.png"));
      UserClick(form.HeaderPanel, QPoint(form.HeaderPanel->width() / 2, form.HeaderPanel->height() - 3));
    });
  }
  steps.push_back([&form] { form.close(); });
  RunModal(&form, steps);
}

}  // namespace
}  // namespace nktest
