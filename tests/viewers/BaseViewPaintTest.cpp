// What the money viewer's cells say and how they light up: the carry cell of an account that
// opens inside the shown month (its bracketed opening balance at every font size), the type marks
// beside the names, the name cell of the row under the mouse, and the colours of the day titles.
#include "BaseViewFixture.h"

#include <QSet>

#include "common/DrawnTexts.h"
#include "common/Pixels.h"
#include "common/TextPrinters.h"
#include "common/UserInput.h"
#include "data/AmountRange.h"
#include "data/CatalogueNames.h"
#include "platform/Fonts.h"
#include "platform/SumStops.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "store/ViewerPictures.h"
#include "viewers/DiaryGlyphs.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerRules.h"

namespace {

class BaseViewPaintTest : public BaseViewFrameTest {
 protected:
  static QPoint Centre(TDrawGrid* g, int col, int row) { return g->CellRect(col, row).ToQRect().center(); }
  static QString CellTexts(TDrawGrid* g, int col, int row) {
    return nktest::TextsIn(nktest::TextsDrawnBy(g->viewport()), g->CellRect(col, row).ToQRect());
  }
};

// The carry cell holds the balance carried into the month; an account that opens inside the
// month carries nothing in and shows its opening balance in brackets, " -- " when that is zero.
TEST_F(BaseViewPaintTest, TheCarryCellOfAnAccountOpenedInTheMonthShowsItsOpeningBalance) {
  QStringList rows = AccountList->Lines();
  rows.insert(4, QStringLiteral(".21A000003\t定期預金\t\t12\tJP\t2024/05/10\t50000"));
  rows.insert(5, QStringLiteral(".21A000004\t貯金箱\t\t11\tJP\t2024/05/20\t0"));
  AccountList->Assign(rows);
  form->ViewerMake(false);
  ViewDate = nktest::ParsedDate("2024/05/15");
  frame->FrameInit();
  ASSERT_EQ(ColDates[0], nktest::ParsedDate("2024/05/01"));
  struct Case {
    const char* code;
    const char* carry;
  } cases[] = {
      {"1A000001", "9,280"},     // 30,000 less four months of 3,200 and 1,980
      {"1A000003", "(50,000)"},  // opened on the 10th
      {"1A000004", " -- "},      // opened on the 20th with nothing
  };
  for (const Case& c : cases) {
    const int row = GridRowOf(c.code, false);
    ASSERT_GT(row, 0) << c.code;
    EXPECT_EQ(CellTexts(frame->AccGrid, 1, row), QString::fromUtf8(c.carry)) << c.code;
  }
  frame->grab().save(QStringLiteral("/tmp/nk_baseview_opening_carry.png"));
}

// A bracketed opening balance has two characters more room than an amount: one within that room
// is shown whole at every font size (at the largest font a point smaller where the cell's pixels
// need it), never as the mark and never cut at the cell's left edge; one character longer shows
// the mark.
TEST_F(BaseViewPaintTest, ABracketedOpeningBalanceWithinItsRoomIsShownAtEveryFontSize) {
  nk::InstallFontSubstitutions();  // the program's fonts, as at its start
  const QStringList plain = AccountList->Lines();
  ViewDate = nktest::ParsedDate("2024/05/15");
  FldLength = 10;
  struct Case {
    const char* opening;
    const char* shown;  // empty: the mark
  } cases[] = {{"5530000", "(5,530,000)"}, {"55300000", "(55,300,000)"}, {"553000000", ""}};
  for (int size : {10, 18}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << size << " pt, " << c.opening);
      // An account opened on 10 May, first in the asset section so that it shows at any font.
      QStringList rows = plain;
      rows.insert(2, QStringLiteral(".21A000003\t定期預金\t\t12\tJP\t2024/05/10\t") + QLatin1String(c.opening));
      AccountList->Assign(rows);
      form->ViewerMake(false);
      FontSize = size;
      CalcGridMetrics();
      frame->FrameInit();
      Run([] {});
      ASSERT_EQ(ColDates[0], nktest::ParsedDate("2024/05/01"));
      const int row = GridRowOf("1A000003", false);
      ASSERT_GT(row, 0);
      ASSERT_LE(frame->AccGrid->CellRect(1, row).Bottom, frame->AccGrid->ClientHeight());
      const QRect cell = frame->AccGrid->CellRect(1, row).ToQRect();
      QString text;
      for (const nktest::DrawnText& t : nktest::TextsDrawnBy(frame->AccGrid->viewport())) {
        if (!cell.contains(t.at.toPoint())) continue;
        text += t.text;
        QFont f = nk::MakeFont(GridFontName, 1);
        f.setPixelSize(int(t.pixelSize));
        EXPECT_LE(QFontMetrics(f).horizontalAdvance(t.text), cell.width()) << t.text.toStdString();
      }
      if (*c.shown) EXPECT_EQ(text, QString::fromUtf8(c.shown));
      else EXPECT_TRUE(!text.isEmpty() && text.count(u'#') == text.size()) << text.toStdString();
    }
  }
}

// A category folder without members shows its name in brackets, as an empty account folder.
TEST_F(BaseViewPaintTest, AnEmptyCategoryFolderShowsItsNameInBrackets) {
  QStringList rows = CategoryList->Lines();
  rows.insert(rows.indexOf(QStringLiteral(".27A000003\t住居費\t\t7A")), QStringLiteral(".27F000002\t交際費\t\t7F"));
  ASSERT_EQ(rows.size(), CategoryList->Count() + 1);
  CategoryList->Assign(rows);
  frame->FrameInit();
  const int row = GridRowOf("7F000002", true);
  ASSERT_GT(row, 0);
  EXPECT_EQ(CellTexts(frame->CatGrid, 0, row).remove(u'|'), QStringLiteral("(交際費)"));  // one text, drawn in runs
}

// With the type marks on, a name cell shows the account's or category's type in its last 8 or 14
// character widths, and the name ends before it; with them off, the name alone.
TEST_F(BaseViewPaintTest, NameCellsShowTheTypeMarkWhenTheSettingIsOn) {
  struct Case {
    const char* code;
    bool cat;
    QString mark;
  } cases[] = {
      {"1A000001", false, GetAccTypeMark(QStringLiteral("1A000001"), QStringLiteral("11"))},
      {"2A000007", false, GetAccTypeMark(QStringLiteral("2A000007"), QStringLiteral("21"))},
      {"9A600001", true, GetCatTypeMark(QStringLiteral("9A600001"))},
      {"9S700001", true, GetCatTypeMark(QStringLiteral("9S700001"))},
  };
  for (int mode : {1, 0}) {
    AccSTypeMode = mode;
    CalcGridMetrics();
    frame->FrameInit();
    Run([] {});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.code) + (mode ? " on" : " off"));
      ASSERT_FALSE(c.mark.isEmpty());
      TDrawGrid* g = c.cat ? frame->CatGrid : frame->AccGrid;
      const int row = GridRowOf(c.code, c.cat);
      ASSERT_GT(row, 0);
      const QRect cell = g->CellRect(0, row).ToQRect();
      std::vector<nktest::DrawnText> texts;
      for (const nktest::DrawnText& t : nktest::TextsDrawnBy(g->viewport()))
        if (cell.contains(t.at.toPoint())) texts.push_back(t);
      // The name, then the mark (drawn in pieces where a character comes from another font).
      ASSERT_FALSE(texts.empty());
      QString mark;
      for (std::size_t i = 1; i < texts.size(); ++i) mark += texts[i].text;
      EXPECT_EQ(mark, mode ? c.mark : QString());
      if (mode == 0) continue;
      const int room = (c.cat ? 14 : 8) * (CharWidth - 1);
      EXPECT_GE(texts[1].at.x(), cell.right() + 1 - room);
      EXPECT_LT(texts[0].at.x(), texts[1].at.x());
    }
    if (mode) frame->grab().save(QStringLiteral("/tmp/nk_baseview_type_marks.png"));
  }
}

// The name cell lights up for the row under the mouse, on heading rows as on the others, and
// whichever grid of the side the mouse is over.
TEST_F(BaseViewPaintTest, TheNameCellOfTheRowUnderTheMouseLightsUp) {
  frame->FrameInit();
  QApplication::setActiveWindow(frame);
  struct Case {
    const char* code;
    bool summary;
  } cases[] = {{"1H900000", false}, {"1H900000", true}, {"1A000001", false}, {"1A000001", true}};
  const QColor hover(255, 255, 184);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.summary ? " summary" : " period"));
    const int row = GridRowOf(c.code, false);
    ASSERT_GT(row, 0);
    TDrawGrid* g = c.summary ? frame->AccGridS : frame->AccGrid;
    const int col = c.summary ? 0 : frame->AccGrid->LeftCol() + 1;
    Run([&] { nktest::UserMove(g->viewport(), Centre(g, col, row)); });
    QApplication::processEvents();
    ASSERT_EQ(frame->CurCell.Grid, g);
    const TRect name = frame->AccGrid->CellRect(0, row);
    const QImage image = frame->AccGrid->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(name.Right - 6, name.Top + 3), hover);
    // Away again: the name cell loses the light.
    Run([&] { nktest::UserMove(frame->AccGrid->viewport(), Centre(frame->AccGrid, 0, row + 1)); });
    QApplication::processEvents();
    EXPECT_NE(frame->AccGrid->viewport()->grab().toImage().pixelColor(name.Right - 6, name.Top + 3), hover);
  }
}

// An open folder's plain amounts are grey; the selected cell and the cell under the mouse show
// the amount in its own colour.
TEST_F(BaseViewPaintTest, AnOpenFolderGreysOnlyItsPlainCells) {
  frame->FrameInit();
  QApplication::setActiveWindow(frame);
  Run([] {});
  TDrawGrid* g = frame->CatGrid;
  const int folder = GridRowOf("7F000001", true);
  ASSERT_GT(folder, 0);
  ASSERT_EQ((*CategoryList)[CatIndexList[std::size_t(folder)]].at(0), u'-');
  // The first whole period column where the folder shows an amount, and another one beside it.
  int col = -1;
  for (int c = g->LeftCol(); c < g->ColCount() && col < 0; ++c)
    if (g->CellRect(c, folder).Right <= g->viewport()->width() && !CellTexts(g, c, folder).isEmpty()) col = c;
  ASSERT_GE(col, 0);
  const int elsewhere = col == g->LeftCol() ? col + 1 : col - 1;
  const auto colourOf = [&] {
    const QRect cell = g->CellRect(col, folder).ToQRect();
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(g->viewport()))
      if (cell.contains(t.at.toPoint()) && !t.text.trimmed().isEmpty()) return t.color;
    return QColor();
  };
  const struct {
    const char* state;
    std::function<void()> act;
    QColor colour;
  } cases[] = {
      {"plain", [] {}, QColor(128, 128, 128)},
      {"under the mouse", [&] { nktest::UserMove(g->viewport(), Centre(g, col, folder)); }, QColor(Qt::black)},
      {"selected", [&] { nktest::UserClick(g->viewport(), Centre(g, col, folder)); }, QColor(Qt::black)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Run([&] { nktest::UserMove(g->viewport(), Centre(g, elsewhere, folder + 1)); });
    Run(c.act);
    EXPECT_EQ(colourOf(), c.colour);
  }
  Run([&] { nktest::UserMove(g->viewport(), Centre(g, elsewhere, folder + 1)); });
  EXPECT_EQ(frame->SelectCell.Col, col);
  EXPECT_EQ(colourOf(), QColor(Qt::black)) << "selected, the mouse elsewhere";
}

// With vertical lines on, white left edges part the period columns and the summary columns on the
// heading rows; the title band runs through, with a white edge only at the name column (and the
// first period column).
TEST_F(BaseViewPaintTest, WhiteColumnEdgesStandOnHeadingRowsNotInTheTitleBand) {
  frame->FrameInit();
  Run([] {});
  ASSERT_EQ(ViewLineMode, 3);
  TDrawGrid* acc = frame->AccGrid;
  const int heading = GridRowOf("1H900000", false);
  ASSERT_GT(heading, 0);
  const int period = std::max(acc->LeftCol() + 1, 3);
  const struct {
    const char* what;
    TDrawGrid* grid;
    int col;
    int row;
    bool white;
  } cases[] = {
      {"title, a later period", acc, period, 0, false},
      {"title, a later summary column", frame->AccGridS, 1, 0, false},
      {"title of the other side, a later period", frame->CatGrid, period, 0, false},
      {"title, the name column", acc, 0, 0, true},
      {"heading, a later period", acc, period, heading, true},
      {"heading, a later summary column", frame->AccGridS, 1, heading, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TRect r = c.grid->CellRect(c.col, c.row);
    ASSERT_FALSE(r.IsEmpty());
    const QImage image = c.grid->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(r.Left, (r.Top + r.Bottom) / 2 + 3) == QColor(Qt::white), c.white);
  }
}

// The date header's diary marks, the summary titles' arrows and the period buttons show the
// pictures of their names: the installation's files as start-up reads them, and where it has none
// the drawings that stand for them, the diary marks the same as in the jump calendar.
TEST_F(BaseViewPaintTest, HeaderArrowsAndButtonsDrawTheirNamedPictures) {
  const QString savedPath = ResourcePath;
  const auto savedDiary = DiaryMarkBmp;
  const auto savedTotal = TotalArrowBmp;
  const auto savedDate = DateButtonBmp;
  ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("pictures")) + u'/';
  // A file of each name: a square of its own colour on a white ground that is left transparent.
  int shade = 0;
  const auto ship = [&](const char* name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 1; y < size.height() - 1; ++y)
      for (int x = 1; x < size.width() - 1; ++x) image.setPixel(x, y, qRgb(40 + 20 * shade, 90, 200 - 20 * shade));
    ++shade;
    EXPECT_TRUE(image.save(ResourcePath + QLatin1String(name), "BMP"));
    return nk::LoadResourceBmp(QLatin1String(name));
  };
  for (const bool shipped : {false, true}) {
    SCOPED_TRACE(shipped ? "the installation's files" : "no files");
    if (shipped) {
      DiaryMarkBmp = {ship("Btn_DiaryEmpty.Bmp", {18, 20}), ship("Btn_DiaryFull.Bmp", {18, 20})};
      TotalArrowBmp = {ship("Arrow_TotalOpen.Bmp", {8, 10}), ship("Arrow_TotalClose.Bmp", {8, 10})};
      DateButtonBmp = {ship("Btn_NextDate.Bmp", {22, 18}), ship("Btn_NextDateS.Bmp", {22, 18}),
                       ship("Btn_PrevDate.Bmp", {22, 18}), ship("Btn_PrevDateS.Bmp", {22, 18})};
    } else {
      DiaryMarkBmp = {};
      TotalArrowBmp = {};
      DateButtonBmp = {};
    }
    frame->FrameInit();
    Run([] {});
    const QImage full = nk::DiaryGlyph(QStringLiteral("Btn_DiaryFull.Bmp")).toImage();
    const QImage empty = nk::DiaryGlyph(QStringLiteral("Btn_DiaryEmpty.Bmp")).toImage();
    if (shipped) EXPECT_EQ(full.convertToFormat(QImage::Format_ARGB32), DiaryMarkBmp[1].convertToFormat(QImage::Format_ARGB32));
    ASSERT_NE(full, empty);
    const QImage header = frame->DatePaintBox->grab().toImage();
    frame->grab().save(QStringLiteral("/tmp/nk_baseview_pictures_%1.png").arg(shipped ? u"shipped" : u"drawn"));
    const int left = frame->AccGrid->LeftCol();
    for (const auto& [day, written] : {std::pair{"2024/01/08", true}, std::pair{"2024/01/09", false}}) {
      SCOPED_TRACE(day);
      int k = 0;
      while (k < ColSize && ColDates[std::size_t(k)] != nktest::ParsedDate(day)) ++k;
      ASSERT_GE(k, left - 2) << "the day is in sight";
      const QPoint at((k - (left - 2)) * ValueColWidth + ValueColWidth - 22, 8);
      EXPECT_TRUE(nktest::ShowsPicture(header, at, written ? full : empty));
    }
    const QImage titles = frame->AccGridS->viewport()->grab().toImage();
    const TRect first = frame->AccGridS->CellRect(0, 0);
    EXPECT_TRUE(nktest::ShowsPicture(titles, TotalArrowRect(first, false).topLeft(), TotalArrowPicture(false)));
    const TRect second = frame->AccGridS->CellRect(1, 0);
    if (HasOpenArrow(GetTotalColKind(TDispUnit(DispUnit), TotalMode, 1), GetTotalColKind(TDispUnit(DispUnit), TotalMode, 0), false)) {
      EXPECT_TRUE(nktest::ShowsPicture(titles, TotalArrowRect(second, true).topLeft(), TotalArrowPicture(true)));
    }
    for (const auto& [button, next] : {std::pair{frame->PrevDateBtn, false}, std::pair{frame->NextDateBtn, true}}) {
      SCOPED_TRACE(next ? "next" : "previous");
      const bool period = next ? frame->AccGrid->LeftCol() >= frame->LeftColMax : frame->AccGrid->LeftCol() <= 2;
      const QImage picture = DateButtonPicture(next, period).convertToFormat(QImage::Format_ARGB32);
      EXPECT_EQ(button->icon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32), picture);
    }
  }
  ResourcePath = savedPath;
  DiaryMarkBmp = savedDiary;
  TotalArrowBmp = savedTotal;
  DateButtonBmp = savedDate;
}

// With horizontal lines on, a row below a deeper row gets a dotted line along its top across the
// whole name cell, the panel left of the tree mark included.
TEST_F(BaseViewPaintTest, TheDottedRowLineCrossesTheWholeNameCell) {
  frame->FrameInit();
  Run([] {});
  const int row = GridRowOf("1A000002", false);  // below 現金
  ASSERT_GT(row, 0);
  const TRect r = frame->AccGrid->CellRect(0, row);
  const int indent = LevelIndent(u'2', CharWidth, 0);
  const QImage image = frame->AccGrid->viewport()->grab().toImage();
  int dots = 0;
  for (int x = r.Left + 1; x < r.Left + indent; ++x) dots += image.pixelColor(x, r.Top) == QColor(192, 192, 192);
  EXPECT_GE(dots, indent / 2 - 1);
}

}  // namespace

namespace {

// A category whose budget and actual both stopped at the range's end: its difference and
// percentage would read "0" and "100.00", figures that look real, and show the mark instead.
TEST_F(BaseViewPaintTest, BudgetFiguresFromStoppedSumsShowTheMark) {
  frame->FrameInit();
  const int row = GridRowOf("7A000001", true);
  ASSERT_GT(row, 0);
  const int index = CatIndexList[std::size_t(row)];
  const Currency top = Currency::FromRaw(INT64_MAX);
  const struct {
    Currency budget, actual;
  } cases[] = {{top, top}, {Currency::FromRaw(INT64_MIN), Currency::FromRaw(INT64_MIN)}, {Currency::FromInt(5000), top}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actual.raw);
    AddCatViewValue(index, ColSize + 1, Currency::FromRaw(c.actual.raw - GetCatViewValue(index, ColSize + 1).raw));
    AddBudViewValue(index, ColSize + 1, Currency::FromRaw(c.budget.raw - GetBudViewValue(index, ColSize + 1).raw));
    int seen = 0;
    for (int col = 0; col < frame->CatGridS->ColCount(); ++col) {
      const int kind = GetTotalColKind(TDispUnit(DispUnit), TotalMode, col);
      if (kind != 3 && kind != 4) continue;
      ++seen;
      const QString t = CellTexts(frame->CatGridS, col, row);
      EXPECT_TRUE(t.startsWith(QStringLiteral("####"))) << kind << " " << t.toStdString();
    }
    EXPECT_EQ(seen, 2);
  }
}

}  // namespace

namespace {

// Two incomes of 900 trillion into the wallet: the income rows and the wallet's balances, and
// the folders above them, stop at the range's end on the positive side, never wrapping round to
// negative figures that would be drawn red.
TEST_F(BaseViewPaintTest, SumsPastTheRangeInTheMatricesStayPositive) {
  nktest::ScopedMessageResponder answers(mrOk);
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  for (const char* key : {"2024/01/0300009999000100000", "2024/01/0400009999000200000"}) {
    a.Append();
    a.SetJKey(QString::fromLatin1(key).left(26));
    a.SetJAccNo(QStringLiteral("1A000001"));
    a.SetJCatNo(QStringLiteral("6A000001"));
    a.SetJActType(QStringLiteral("0000000"));
    a.SetJAValue(Currency::FromInt(900000000000000LL));
    a.Post();
  }
  a.Close();
  form->ViewerMake(false);
  frame->FrameInit();
  for (int i = 1; i < AccountList->Count(); ++i) {
    const QString row = (*AccountList)[i];
    if (row.mid(2, 1) != QLatin1String("1") || row.mid(2, 8) == QLatin1String("1A000002")) continue;
    for (int c = 4; c <= ColSize + 1; ++c) EXPECT_GT(GetAccViewValue(i, c).raw, 0) << row.toStdString() << " col " << c;
  }
  for (int i = 1; i < CategoryList->Count(); ++i) {
    const QString row = (*CategoryList)[i];
    if (row.mid(2, 1) != QLatin1String("6")) continue;
    EXPECT_GT(GetCatViewValue(i, ColSize + 1).raw, 0) << row.toStdString();
  }
  nk::ResetSumBeyondRangeTold();
}

}  // namespace

namespace {

// A total too wide for its cell shows the "#" mark; at the largest font the 17 marks are wider
// than the cell too, and the mark keeps the marks that fit whole instead of starting with half of
// one at the cell's left edge.
TEST_F(BaseViewPaintTest, AMarkKeepsTheMarksThatFitItsCellWhole) {
  frame->FrameInit();
  for (int size : {10, 18}) {
    SCOPED_TRACE(size);
    FontSize = size;
    Run([&] { frame->FrameReshow(); });
    const int row = GridRowOf("7A000001", true);
    ASSERT_GT(row, 0);
    const int index = CatIndexList[std::size_t(row)];
    const Currency wanted = Currency::FromInt(-900000000000000LL);
    AddCatViewValue(index, ColSize + 1, Currency::FromRaw(wanted.raw - GetCatViewValue(index, ColSize + 1).raw));
    TDrawGrid* g = frame->CatGridS;
    ASSERT_EQ(GetTotalColKind(TDispUnit(DispUnit), TotalMode, 0), 0);
    const QRect cell = g->CellRect(0, row).ToQRect();
    ASSERT_FALSE(cell.isEmpty());
    // The summary grid's first column: every text of the row left of its right edge is its own.
    int marks = 0;
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(g->viewport())) {
      if (t.at.y() < cell.top() || t.at.y() > cell.bottom() || t.at.x() >= cell.right()) continue;
      ++marks;
      EXPECT_EQ(t.text.count(u'#'), t.text.size()) << t.text.toStdString();
      EXPECT_GE(t.at.x(), cell.left()) << t.text.size() << " marks";
    }
    EXPECT_EQ(marks, 1);
  }
}

}  // namespace

namespace {

// A report or graph window runs with a record of its own stopped sums open, and the viewer
// behind it repaints meanwhile: a cash-flow expense of the viewer stopped at the range's negative
// end (told by the viewer when it was summed) is drawn turned round without entering that record,
// which would tell the user over the report that the report's sums had stopped.
TEST_F(BaseViewPaintTest, AStoppedSumPaintedBehindAReportIsNotTheReportsStop) {
  frame->FrameInit();
  const int row = GridRowOf("9S700001", true);
  ASSERT_GT(row, 0);
  const int index = CatIndexList[std::size_t(row)];
  for (int c = 0; c <= ColSize + 1; ++c) {
    AddCatViewValue(index, c, Currency::FromRaw(-GetCatViewValue(index, c).raw));
    AddCatViewValue(index, c, Currency::FromRaw(INT64_MIN));
  }
  nk::SumStopRecord report;
  CellTexts(frame->CatGrid, frame->CatGrid->LeftCol(), row);
  CellTexts(frame->CatGridS, 0, row);
  EXPECT_FALSE(report.Stopped());
}

}  // namespace

namespace {

// With the rokuyo line on, a day's whole title takes the day's colour: day number, weekday and
// rokuyo are red on Sundays and holidays, blue on Saturdays, black on other days.
TEST_F(BaseViewPaintTest, TheRokuyoLineTakesTheDaysColour) {
  RokuyoMode = 1;
  // Wide enough for a whole week of day columns, so that a Saturday and a Sunday are drawn.
  frame->resize(frame->width() + 2 * 80, frame->height());
  frame->FrameInit();
  Run([] {});
  ASSERT_EQ(DispUnit, duMonthly);
  const std::vector<nktest::DrawnText> texts = nktest::TextsDrawnBy(frame->DatePaintBox);
  const int left = frame->AccGrid->LeftCol();
  QSet<int> weekdaysSeen;
  // The whole period columns beside the summary columns.
  const int room = frame->AccGrid->viewport()->width() - frame->NameColShown;
  for (int i = 0; (i + 1) * ValueColWidth <= room && i + left - 2 < ColSize; ++i) {
    const TDateTime d = ColDates[std::size_t(i + left - 2)];
    const int weekday = nk::DayOfWeek(d);
    const QColor wanted = weekday == 1 || !GetHolidayName(d).isEmpty() ? QColor(Qt::red) : weekday == 7 ? QColor(Qt::blue) : QColor(Qt::black);
    const QString rokuyo = GetRokuyo(d);
    ASSERT_FALSE(rokuyo.isEmpty());
    SCOPED_TRACE(testing::Message() << "column " << i);
    int found = 0;
    for (const nktest::DrawnText& t : texts) {
      if (t.at.x() < i * ValueColWidth || t.at.x() >= (i + 1) * ValueColWidth) continue;
      if (t.text != rokuyo && t.text != WeekDayName(d)) continue;
      ++found;
      EXPECT_EQ(t.color, wanted) << t.text.toStdString();
    }
    EXPECT_EQ(found, 2);
    weekdaysSeen << weekday;
  }
  EXPECT_TRUE(weekdaysSeen.contains(1) && weekdaysSeen.contains(7));
}

}  // namespace
