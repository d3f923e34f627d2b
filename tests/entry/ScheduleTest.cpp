// The coming-payments schedule: when it shows at all, its layout as a function of the cells and
// the section heads, and the dialog over a data set with a balance warning, a card payment and
// scheduled lines (titles, gaps, a foreign amount's shaded decimals).
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "controls/FileGrid.h"
#include "data/AccInfo.h"
#include "entry/Schedule.h"
#include "store/Common.h"
#include "store/FuncsDate.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/UserInput.h"
#include "tests/entry/EntryDialogFixture.h"

namespace nktest {
namespace {

constexpr int kCW = 7, kCH = 13;

TEST(ScheduleLayout, OnlyLinesCarryTheLineTitlesInRowZero) {
  const nk::ScheduleLayout l = nk::ScheduleLayoutFor({"1", "2"}, -1, -1, 0, kCW, kCH, 10);
  ASSERT_EQ(l.titles.size(), 1u);
  EXPECT_EQ(l.titles[0].first, 0);
  EXPECT_EQ(l.titles[0].second, (QStringList{"Ｎo.", "日 付", "カテゴリー", "アカウント", "入金額", "出金額"}));
  EXPECT_EQ(l.rowHeights, (std::vector<int>{kCH + 4, kCH + 6, kCH + 6, kCH + 6, kCH + 6}));
  EXPECT_EQ(l.colWidths, (std::vector<int>{6 * kCW, 10 * kCW + 6, 36 * kCW, 20 * kCW, 12 * kCW + 6, 12 * kCW + 6}));
  EXPECT_EQ(l.gridWidth, 72 * kCW + 6 + 2 * (12 * kCW + 6));
  EXPECT_EQ(nk::ScheduleLayoutFor({"1"}, -1, -1, 0, kCW, kCH, 14).colWidths[4], 14 * kCW + 6);
}

TEST(ScheduleLayout, NoticesWithoutLinesShareRowZeroWithAGapAndAClosedLastSpacer) {
  // Warning, spacer, card, spacer.
  const nk::ScheduleLayout l = nk::ScheduleLayoutFor({"<普通>", "", "<ｶｰﾄﾞ>", ""}, 0, 0, -1, kCW, kCH, 10);
  ASSERT_EQ(l.titles.size(), 1u);
  EXPECT_EQ(l.titles[0].second, (QStringList{"", "日 付", "", "アカウント", "", "残 高"}));
  EXPECT_EQ(l.rowHeights, (std::vector<int>{kCH + 4, kCH + 6, 0, 8, 0, kCH + 6, 0, 0, 0}));
  // Notices followed by lines: the spacer above the lines' header opens to two thirds of a row.
  const nk::ScheduleLayout m = nk::ScheduleLayoutFor({"<普通>", "", "1"}, -1, 0, 2, kCW, kCH, 10);
  EXPECT_EQ(m.rowHeights, (std::vector<int>{kCH + 4, kCH + 6, 0, (kCH + 6) / 3 * 2, kCH + 4, kCH + 6, kCH + 6}));
  ASSERT_EQ(m.titles.size(), 2u);
  EXPECT_EQ(m.titles[1].first, 4);
  EXPECT_EQ(nk::ScheduleRowKind(4, -1, 0, 2), 0);
  EXPECT_EQ(nk::ScheduleRowKind(5, -1, 0, 2), 1);
  EXPECT_EQ(nk::ScheduleRowKind(6, -1, 0, 2), 2);
}

TEST(ScheduleTexts, DepositShowsAsInvestmentAndNoticesExplainThemselves) {
  EXPECT_EQ(nk::ScheduleColumn0Text("<預り金>"), "<投資>");
  EXPECT_EQ(nk::ScheduleColumn0Text("<普通>"), "<普通>");
  EXPECT_EQ(nk::ScheduleNoticeText("<預り金>"), "預り金残高がマイナスです");
  EXPECT_EQ(nk::ScheduleNoticeText("<ｶｰﾄﾞ>"), "カードの支払日です");
  const nk::ScheduleRowColors card = nk::ScheduleColorsFor("<ｶｰﾄﾞ>");
  EXPECT_EQ(card.fill, RGBColor(181, 206, 214));
  EXPECT_EQ(nk::ScheduleColorsFor("<普通>").fill, RGBColor(240, 240, 128));
  EXPECT_EQ(nk::ScheduleColorsFor("").fill, RGBColor(240, 240, 240));
  EXPECT_EQ(nk::ScheduleColorsFor("3").fill, RGBColor(192, 220, 192));
}

class ScheduleDialogTest : public EntryDialogTest {
 protected:
  void SetUp() override {
    EntryDialogTest::SetUp();
    modal_ = qgetenv("NK_NO_MODAL");
    qunsetenv("NK_NO_MODAL");
    today_ = nk::Today();
    SessionDate = today_;
    int y = 0, m = 0, d = 0;
    nk::DecodeDate(today_, y, m, d);
    CurMonthStart = nk::EncodeDate(y, m, 1);
    CharWidth10 = kCW;
    CharHeight10 = kCH;
    FldLength = 10;
    GridFontName = QStringLiteral("ＭＳ ゴシック");
  }
  void TearDown() override {
    qputenv("NK_NO_MODAL", modal_);
    EntryDialogTest::TearDown();
  }
  void Settings(int period, const QString& access) {
    IniWriteInteger(TempDBPath + "Nokaru.BTF", "SYSTEM", "SchedulePeriod", period);
    IniWriteString(TempDBPath + "Nokaru.BTF", "SYSTEM", "AccessDate", access);
  }
  QString Day(int offset) const { return nk::DateToText(today_ + offset); }
  QByteArray modal_;
  TDateTime today_ = 0;
};

// The header's picture "Mark_Title1.Bmp" comes from the installation however it spells the name.
TEST_F(ScheduleDialogTest, HeaderPictureIsFoundWhateverTheCaseOfItsName) {
  const QString saved = ResourcePath;
  ResourcePath = MakeScratchSubdir(QStringLiteral("schedule-mark")) + QLatin1Char('/');
  QImage image(15, 23, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  ASSERT_TRUE(image.save(ResourcePath + QStringLiteral("MARK_TITLE1.BMP"), "BMP"));
  {
    TScheduleForm f;
    EXPECT_EQ(f.ActualTypeBmp->pixmap().toImage().convertToFormat(QImage::Format_RGB32), image);
  }
  ResourcePath = saved;
}

TEST_F(ScheduleDialogTest, PeriodZeroOrANeverSavedDataSetShowsNothing) {
  ScopedMessageResponder answers;
  Store(Line(Day(1), "1A000001", "7A000001", -500));
  form_->ViewerMake(false);
  Settings(0, Day(-3));
  EXPECT_EQ(ExecuteSchedule(), 0);
  Settings(7, QString());
  EXPECT_EQ(ExecuteSchedule(), 0);
}

TEST_F(ScheduleDialogTest, AllThreeSectionsWithAForeignAmountsShadedDecimals) {
  ScopedMessageResponder answers;
  CashAccStr.clear();  // the fixture's catalogue has no cash-flow rows for the viewer table
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(today_, y, m, d);
  ASSERT_TRUE(nk::WriteAccInfo("2A000007", QString("a\tb\tc\td\t%1\t2").arg(d)));
  Store(Line(Day(-1), "2A000007", "7A000001", -300));   // the card is overdrawn on its payment day
  Store(Line(Day(1), "1A000001", "7A000001", -1500));   // the bank account goes below zero tomorrow
  TActData dollar = Line(Day(0), "1A000002", "7A000001", -12);
  dollar.Notes = QStringLiteral("出張");
  Store(dollar);
  form_->ViewerMake(false);
  Settings(7, Day(-3));
  WhenShown<TScheduleForm>([this](TScheduleForm& f) {
    EXPECT_EQ(f.HeaderPanel->text(), "　　入出金予定: " + Day(-2) + "～" + Day(7));
    EXPECT_EQ(f.p2, 0);
    EXPECT_EQ(f.p1, 0);
    EXPECT_EQ(f.p3, 4);
    EXPECT_EQ(f.Grid->Cells(1, 0), "日 付");
    EXPECT_EQ(f.Grid->Cells(0, 8), "Ｎo.");
    EXPECT_EQ(f.Grid->Cells(0, 1).left(1), "<");
    EXPECT_EQ(f.Grid->Cells(0, 5), "<ｶｰﾄﾞ>");
    EXPECT_EQ(f.Grid->RowHeights(3), 8);
    EXPECT_EQ(f.Grid->RowHeights(7), (kCH + 6) / 3 * 2);
    Shot(&f, "schedule.png");
    // The dollar line (the second scheduled line) shades its decimals; a yen line does not.
    const QImage image = f.Grid->viewport()->grab().toImage();
    const auto pixel = [&](int col, int row) {
      const TRect r = f.Grid->CellRect(col, row);
      return image.pixelColor(r.Right - 3, r.Top + 3);
    };
    int dollarRow = -1, yenRow = -1;
    for (int r = 9; r < f.Grid->RowCount(); r += 2) {
      if (f.Grid->Cells(3, r) == "1A000002") dollarRow = r;
      if (f.Grid->Cells(3, r) == "1A000001") yenRow = r;
    }
    ASSERT_GT(dollarRow, 0);
    ASSERT_GT(yenRow, 0);
    EXPECT_EQ(pixel(5, dollarRow), QColor(133, 158, 166));
    EXPECT_EQ(pixel(5, yenRow), QColor(192, 220, 192));
    Click(f.OkBtn);
  });
  EXPECT_EQ(ExecuteSchedule(), mrOk);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" / ").toStdString();
}

// A long list: the wheel brings its last line wholly into view under the title row, and Esc
// closes the dialog as its only button does.
TEST_F(ScheduleDialogTest, WheelReachesTheLastLineAndEscClosesWithOk) {
  ScopedMessageResponder answers;
  CashAccStr.clear();
  for (int i = 0; i < 30; ++i) Store(Line(Day(1), "1A000001", "6A000001", 1000 + i));
  form_->ViewerMake(false);
  Settings(7, Day(-3));
  int result = -1;
  int lastBottom = -1, room = -1;
  ASSERT_TRUE(RunOnModal([&] { result = ExecuteSchedule(); },
                         {[&](QWidget* w) {
                            auto* f = qobject_cast<TScheduleForm*>(w);
                            ASSERT_NE(f, nullptr);
                            for (int i = 0; i < 80; ++i) UserWheel(f->Grid->viewport(), -1);
                            const int last = f->Grid->RowCount() - 1;
                            const TRect r = f->Grid->CellRect(0, last);
                            lastBottom = r.Bottom;
                            room = f->Grid->ClientHeight();
                          },
                          [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }}));
  EXPECT_GT(lastBottom, 0) << "the last line is on screen";
  EXPECT_LE(lastBottom, room) << "and not cut at the bottom";
  EXPECT_EQ(result, mrOk);
}


// A foreign amount too wide for the room beside its currency symbol shows "#" marks that start
// after the symbol, never over it.
TEST_F(ScheduleDialogTest, FigureTooWideForTheRoomBesideItsSymbolIsMarkedAfterTheSymbol) {
  ScopedMessageResponder answers;
  CashAccStr.clear();
  Store(Line(Day(1), "1A000002", "7A000001", -90000000000));  // $90,000,000,000.00
  form_->ViewerMake(false);
  Settings(7, Day(-3));
  std::vector<DrawnText> drawn;
  QRect cell;
  QFont bold;
  WhenShown<TScheduleForm>([&](TScheduleForm& f) {
    ASSERT_EQ(f.Grid->Cells(3, 1), "1A000002");
    const TRect r = f.Grid->CellRect(5, 1);
    cell = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
    bold = f.Grid->font();
    bold.setBold(true);
    drawn = TextsDrawnBy(f.Grid->viewport());
    Click(f.OkBtn);
  });
  EXPECT_EQ(ExecuteSchedule(), mrOk);
  const DrawnText* symbol = nullptr;
  const DrawnText* figure = nullptr;
  for (const DrawnText& t : drawn) {
    if (!cell.contains(t.at.toPoint())) continue;
    if (t.text == "$") symbol = &t;
    else if (t.text.contains(u'#') || t.text.contains(u'0')) figure = &t;
  }
  ASSERT_NE(symbol, nullptr);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->text, QString(figure->text.size(), u'#')) << figure->text.toStdString();
  EXPECT_GE(figure->at.x(), symbol->at.x() + QFontMetrics(bold).horizontalAdvance(u"$"_qs))
      << "the marks start after the symbol";
}

}  // namespace
}  // namespace nktest
