// The cell pop-up list: where it stands beside its cell (fits; taller than the work area; at the
// right edge; narrowed), its titles and texts, the running balances after a move, the jump to
// the register, the memo switch, a read error told to the user, and a screenshot in IPA fonts.
#include "BaseViewFixture.h"

#include <QMenu>

#include "common/DateText.h"
#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/FileGrid.h"
#include "data/RegisterRows.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "store/Common.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/ViewPop.h"

namespace {

using nktest::ParsedDate;

TEST(ViewPopRules, Placements) {
  const QRect work(0, 0, 1000, 700);
  const std::array<int, 7> widths = {0, 40, 150, 100, 90, 90, 0};  // 470 wide
  // Fits: beside the cell's right edge, at the cell's top.
  TPopPlacement p = PlacePopList(QRect(100, 200, 80, 20), work, widths, 16, 6, 17);
  EXPECT_FALSE(p.Bar);
  EXPECT_EQ(p.Window, QRect(180, 200, 472, 6 * 16 + 2));
  // Near the bottom: pulled up to end inside the work area; at the top: at least 4.
  p = PlacePopList(QRect(100, 680, 80, 20), work, widths, 16, 6, 17);
  EXPECT_EQ(p.Window.bottom(), 699);
  p = PlacePopList(QRect(100, 0, 80, 20), work, widths, 16, 6, 17);
  EXPECT_EQ(p.Window.top(), 4);
  // Taller than the work area: as tall as it, whole rows, with the bar, at its top.
  p = PlacePopList(QRect(100, 300, 80, 20), work, widths, 16, 500, 17);
  EXPECT_TRUE(p.Bar);
  EXPECT_EQ(p.Window.top(), 0);
  EXPECT_EQ(p.GridHeight % 16, 0);
  EXPECT_LE(p.GridHeight + 2, 700);
  EXPECT_GT(p.GridHeight + 16 + 2, 700);
  EXPECT_EQ(p.Window.width(), 470 + 2 + 17);
  // At the right edge: opens to the left of the cell.
  p = PlacePopList(QRect(800, 300, 80, 20), work, widths, 16, 6, 17);
  EXPECT_EQ(p.Window.right(), 799);
  // No room on either side: the widest column (category) gives the excess, alone while it
  // stays the widest, else shared with the second widest.
  const std::array<int, 7> wide = {0, 40, 300, 100, 90, 90, 0};
  p = PlacePopList(QRect(300, 300, 80, 20), QRect(0, 0, 900, 700), wide, 16, 6, 17);
  EXPECT_EQ(p.Widths[2], 300 - (380 + 622 - 900));
  EXPECT_EQ(p.Widths[3], 100);
  EXPECT_EQ(p.Window.left(), 380);
  p = PlacePopList(QRect(300, 300, 80, 20), QRect(0, 0, 700, 700), widths, 16, 6, 17);
  EXPECT_EQ(p.Widths[2] + p.Widths[3], 150 + 100 - (380 + 472 - 700));
}

TEST(ViewPopRules, NarrowingTheWidestColumns) {
  std::array<int, 7> w = {0, 40, 200, 100, 90, 90, 80};
  FitPopColumns(w, 50);
  EXPECT_EQ(w[2], 150);
  EXPECT_EQ(w[3], 100);
  w = {0, 40, 200, 160, 90, 90, 80};
  FitPopColumns(w, 100);  // 200 - 100 < 160: both share 260
  EXPECT_EQ(w[2] + w[3], 260);
  EXPECT_EQ(w[2], 130);
  w = {0, 40, 120, 120, 90, 90, 120};
  FitPopColumns(w, 10);  // ties: the account column first
  EXPECT_EQ(w[3] + w[2], 230);
}

TEST(ViewPopRules, BalancesAndTitles) {
  std::vector<QString> col5 = {"", "1000;1000", "-300;700", "200;900"};
  std::swap(col5[2], col5[3]);  // a move swapped two lines
  RecalcPopBalances(col5, 2, false);
  EXPECT_EQ(col5[2], QStringLiteral("200;1200"));
  EXPECT_EQ(col5[3], QStringLiteral("-300;900"));
  std::vector<QString> qty = {"", "1.5;1.5", "0.25;0"};
  RecalcPopBalances(qty, 1, true);
  EXPECT_EQ(qty[2], QStringLiteral("0.25;1.75"));
  // Two lines of 900,000,000,000,000 moved: the balance stops at the range's end, positive.
  std::vector<QString> huge = {"", "5;5", "900000000000000;900000000000005", "900000000000000;900000000000005"};
  RecalcPopBalances(huge, 2, false);
  EXPECT_EQ(huge[3], QStringLiteral("900000000000000;") + nk::CurrencyText(Currency::FromRaw(INT64_MAX)));
  // Past the range's end and back: the balances after the stopped one are exact again.
  std::vector<QString> back = {"", "5;5", "900000000000000;900000000000005", "900000000000000;922337203685477.5807",
                               "-900000000000000;900000000000005", "-900000000000000;5"};
  RecalcPopBalances(back, 1, false);
  EXPECT_EQ(back[4], QStringLiteral("-900000000000000;900000000000005"));
  EXPECT_EQ(back[5], QStringLiteral("-900000000000000;5"));
  const struct {
    const char* code;
    const char* title;
  } titles[] = {{".31A400003", "預り金残高"}, {".31S400009", "未済残高"}, {".21A000001", "残 高"},
                {".24A100001", "残 高"},      {".27A000001", "合 計"},   {".1MS911000", "合 計"}};
  for (const auto& t : titles) EXPECT_EQ(PopBalanceTitle(QString::fromLatin1(t.code)), QString::fromUtf8(t.title)) << t.code;
  // The amount and balance titles by class, brand and currency; budget lines.
  const struct {
    const char* code;
    bool journal, brand;
    const char* symbol;
    const char* amount;
    const char* balance;
  } rows[] = {{".21A000001", true, false, "", "金 額", "残 高"},
              {".31A500004", true, true, "", "取引数量", "保有数量"},
              {".21A000009", true, false, "$", "金額<$>", "残高<$>"},
              {".27A000001", true, false, "", "金 額", "合 計"},
              {".27A000001", false, false, "", "金 額", "合 計"}};
  for (const auto& r : rows) {
    const QStringList t = PopTitles(QString::fromLatin1(r.code), r.journal, r.brand, QString::fromLatin1(r.symbol));
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[4], QString::fromUtf8(r.amount)) << r.code;
    EXPECT_EQ(t[5], QString::fromUtf8(r.balance)) << r.code;
    EXPECT_EQ(t[1], r.journal ? QStringLiteral("日 付") : QStringLiteral("年 月"));
  }
}

// A brand holding's lines: the traded quantity without its sign, the holding after it with its
// sign ("--- " beside a line that moves nothing, "0" once all is sold).
TEST(ViewPopRules, HoldingQuantityTexts) {
  TFileGrid grid;
  const struct {
    const char* pair;
    const char* traded;
    const char* held;
    TColor heldColor;
  } rows[] = {
      {"100;100", "100", "100", clBlack}, {"-150;-50", "150", "-50", clRed}, {"50;0", "50", "0", clBlack},
      {"0;0", "", "--- ", clBlack},       {"0.5;12.25", "0.5", "12.25", clBlack},
  };
  grid.SetColCount(7);
  grid.SetRowCount(int(std::size(rows)) + 1);
  for (int r = 0; r < int(std::size(rows)); ++r) {
    grid.SetCells(0, r + 1, QStringLiteral("%1").arg(r + 1, 8, 10, QLatin1Char('0')));
    grid.SetCells(5, r + 1, QString::fromLatin1(rows[r].pair));
  }
  TPopCellRules rules;
  rules.Code = QStringLiteral(".31A500004");
  rules.Quantities = true;
  for (int r = 0; r < int(std::size(rows)); ++r) {
    SCOPED_TRACE(rows[r].pair);
    TColor color = clNone;
    EXPECT_EQ(PopCellText(grid, rules, 4, r + 1), QString::fromLatin1(rows[r].traded));
    EXPECT_EQ(PopCellText(grid, rules, 5, r + 1, &color), QString::fromLatin1(rows[r].held));
    EXPECT_EQ(color, rows[r].heldColor);
  }
}

// An account in a currency with two decimal places: a zero total and a zero balance keep the
// places of the other amounts, as the list paints them.
TEST(ViewPopRules, ZeroAmountsKeepTheDecimalPlaces) {
  TFileGrid grid;
  grid.SetColCount(7);
  grid.SetRowCount(3);
  grid.SetFixedRows(1);
  grid.SetDefaultDrawing(false);
  grid.SetGridLineWidth(0);
  grid.SetDefaultRowHeight(22);
  const int widths[7] = {0, 60, 120, 0, 100, 100, 0};
  for (int c = 0; c < 7; ++c) grid.SetColWidths(c, widths[c]);
  grid.SetCells(0, 1, QStringLiteral("00000001"));
  grid.SetCells(1, 1, QStringLiteral("2024/01/05"));
  grid.SetCells(4, 1, QStringLiteral("-12.5"));
  grid.SetCells(5, 1, QStringLiteral("-12.5;0"));
  grid.SetCells(0, 2, QStringLiteral("TOTLINE1"));
  grid.SetCells(2, 2, QStringLiteral("入金の合計"));
  grid.SetCells(3, 2, QStringLiteral("出金の合計"));
  grid.SetCells(4, 2, QStringLiteral("0"));
  grid.SetCells(5, 2, QStringLiteral("12.5"));
  TPopCellRules rules;
  rules.Code = QStringLiteral(".21A000009");
  rules.MinDec = rules.MaxDec = 2;
  grid.OnDrawCell = [&](QObject*, int c, int r, const TRect& rect, TGridDrawState) {
    DrawPopCell(grid, rules, c, r, rect, -1, 10);
  };
  grid.resize(400, 3 * 22 + 4);
  const std::vector<nktest::DrawnText> texts = nktest::TextsDrawnBy(grid.viewport());
  QStringList drawn;
  for (const nktest::DrawnText& t : texts) drawn << t.text;
  // The balance of the line, then the totals' band (drawn in pieces).
  EXPECT_TRUE(drawn.contains(QStringLiteral("0.00"))) << drawn.join(u'|').toStdString();
  EXPECT_TRUE(drawn.join(QString()).contains(QStringLiteral("《 入金の合計： 0.00  ,   出金の合計： 12.50 》")))
      << drawn.join(u'|').toStdString();
}

class ViewPopTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    // A second 食費 line on 5 January, from the card.
    TActualTable& a = *form->ActualTable;
    a.Open(2);
    a.Append();
    a.SetJKey(QStringLiteral("2024/01/05") + QStringLiteral("0001") + QStringLiteral("00000099") + QStringLiteral("0000"));
    a.SetJAccNo(QStringLiteral("2A000007"));
    a.SetJCatNo(QStringLiteral("7A000001"));
    a.SetJActType(QStringLiteral("0000000"));
    a.SetJAValue(Currency::FromInt(-500));
    a.Post();
    a.Close();
    form->NotesTable->CreateTable();
    form->ViewerMake(false);
    nk::ResetBaseViewCalls();
    nk::BaseViewServices().OpenRegister = [this](const TObjRec& rec, const QString&, const QString& key) {
      opened.push_back(rec);
      keys << key;
    };
    pop = new TViewPopForm(frame);
  }
  void TearDown() override {
    delete pop;
    nk::ResetBaseViewCalls();
    BaseViewFrameTest::TearDown();
  }
  TObjRec Cell(const char* code, const char* d1, const char* d2) {
    TObjRec rec;
    rec.Code = QString::fromLatin1(code);
    const TStringListEs* list = rec.Code[2] == u'7' ? CategoryList : AccountList;
    rec.KeyNoStr = rec.Code.mid(2, 8);
    Q_UNUSED(list);
    rec.Date1 = ParsedDate(d1);
    rec.Date2 = ParsedDate(d2);
    rec.DispUnit = duMonthly;
    return rec;
  }
  // More food lines from the wallet on 20 January: a list longer than the pop-up.
  void AddManyLines(int count) {
    TActualTable& a = *form->ActualTable;
    a.Open(2);
    for (int i = 0; i < count; ++i) {
      a.Append();
      a.SetJKey(QStringLiteral("2024/01/20") + QStringLiteral("0001") + QStringLiteral("%1").arg(200 + i, 8, 10, QChar(u'0')) +
                QStringLiteral("0000"));
      a.SetJAccNo(QStringLiteral("1A000001"));
      a.SetJCatNo(QStringLiteral("7A000001"));
      a.SetJActType(QStringLiteral("0000000"));
      a.SetJAValue(Currency::FromInt(-120 - i));
      a.Post();
    }
    a.Close();
    form->ViewerMake(false);
  }
  QStringList Column(int c) {
    QStringList out;
    for (int r = 0; r < pop->Grid->RowCount(); ++r) out << pop->Grid->Cells(c, r);
    return out;
  }
  TViewPopForm* pop = nullptr;
  std::vector<TObjRec> opened;
  QStringList keys;
};

TEST_F(ViewPopTest, AccountCellListsItsLinesWithCarryAndTotals) {
  const QRect cell(300, 200, 80, 20);
  Run([&] { pop->ViewPopShow(frame, amActual, Cell(".21A000001", "2024/01/01", "2024/02/01"), cell, 10); });
  ASSERT_TRUE(pop->isVisible());
  const QStringList keys0 = Column(0);
  ASSERT_GE(keys0.size(), 5);
  EXPECT_EQ(keys0[1], QStringLiteral("SYSLINE1"));
  EXPECT_EQ(keys0.last(), QStringLiteral("TOTLINE1"));
  EXPECT_EQ(pop->RowMax, int(keys0.size()) - 2);
  EXPECT_EQ(pop->Grid->Cells(5, 0), QStringLiteral("残 高"));
  EXPECT_EQ(pop->Grid->Cells(3, 0), QStringLiteral("アカウント"));
  EXPECT_EQ(pop->CellText(1, 2), QStringLiteral("01/05"));
  EXPECT_EQ(pop->CellText(2, 2), QStringLiteral("生活費/食費"));
  EXPECT_EQ(pop->geometry().left(), cell.right() + 1);
  EXPECT_EQ(pop->geometry().top(), cell.top());
  EXPECT_FALSE(pop->Bar->isVisible());
  // The list's screenshot.
  pop->grab().save(QStringLiteral("/tmp/nk_viewpop_account.png"));

  // A click on the total row does nothing; Enter on the carry row opens the register.
  const int total = int(keys0.size()) - 1;
  Run([&] {
    const TRect r = pop->Grid->CellRect(2, total);
    QTest::mouseClick(pop->Grid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, (r.Top + r.Bottom) / 2));
  });
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(pop->isVisible());
  Run([&] {
    QTest::keyClick(pop->Grid, Qt::Key_Down);
    QTest::keyClick(pop->Grid, Qt::Key_Return);
  });
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(keys, QStringList({QStringLiteral("1;SYSLINE1")}));
  EXPECT_EQ(opened[0].Code, QStringLiteral(".21A000001"));
  EXPECT_FALSE(pop->isVisible());
}

// Sums in the list that pass the end of the amount range and come back: 純資産 over members
// opening at +900, +900 and -900 trillion carries its true balance, and 現金's income lines of
// +900, +900 and -900 trillion total 900 trillion in the totals band as drawn.
TEST_F(ViewPopTest, SumsPastTheRangeAndBackShowTheirTrueFigures) {
  constexpr int64_t k900T = 900'000'000'000'000;
  struct Case {
    const char* what;
    const char* code;
    const char* members;
    const char* mark;  // the row checked
  } cases[] = {{"members of both signs", ".24A100001", "1A000001;1A000002;2A000007", "SYSLINE1"},
               {"income lines", ".21A000001", "1A000001", "TOTLINE1"}};
  const QStringList accounts = AccountList->Lines();
  for (const Case& c : cases) {
    AccountList->Assign(accounts);
    SCOPED_TRACE(c.what);
    if (QLatin1String(c.mark) == QLatin1String("TOTLINE1")) {
      TActualTable& a = *form->ActualTable;
      a.Open(2);
      int n = 300;
      for (const int64_t v : {k900T, k900T, -k900T}) {
        a.Append();
        a.SetJKey(QStringLiteral("2024/01/21") + QStringLiteral("0001") + QStringLiteral("%1").arg(n++, 8, 10, QChar(u'0')) +
                  QStringLiteral("0000"));
        a.SetJAccNo(QStringLiteral("1A000001"));
        a.SetJCatNo(QStringLiteral("6A000001"));
        a.SetJActType(QStringLiteral("0000000"));
        a.SetJAValue(Currency::FromInt(v));
        a.Post();
      }
      a.Close();
    } else {
      for (const auto& [code, opening] : {std::pair{"1A000001", "900000000000000"}, std::pair{"1A000002", "900000000000000"},
                                          std::pair{"2A000007", "-900000000000000"}}) {
        const int i = AccountList->IndexOfKey(QLatin1String(code));
        ASSERT_GE(i, 0);
        QStringList fields = AccountList->Strings(i).split(u'\t');
        fields[6] = QLatin1String(opening);
        AccountList->Put(i, fields.join(u'\t'));
      }
    }
    form->ViewerMake(false);
    TObjRec rec = Cell(c.code, "2024/01/01", "2024/02/01");
    rec.KeyNoStr = QLatin1String(c.members);
    Run([&] { pop->ViewPopShow(frame, amActual, rec, QRect(300, 200, 80, 20), 10); });
    ASSERT_TRUE(pop->isVisible());
    const int row = int(Column(0).indexOf(QLatin1String(c.mark)));
    ASSERT_GE(row, 0) << Column(0).join(u'|').toStdString();
    // The carry: 900 trillion and the members' lines before January, well inside the range.
    const QString figure = row == pop->Grid->RowCount() - 1 ? pop->Grid->Cells(4, row)
                                                             : GetSemicolonField(pop->Grid->Cells(5, row), 2);
    EXPECT_EQ(std::llround(ParseFloat(figure) / 1e12L), 900) << figure.toStdString();
    // The band is drawn across the list; a line's figure this long fills more than its column
    // and is drawn as the mark, so the carry is checked in its cell.
    if (row == pop->Grid->RowCount() - 1) {
      QString drawn;  // drawn in pieces, which the fonts decide
      for (const nktest::DrawnText& t : nktest::TextsDrawnBy(pop->Grid->viewport())) drawn += t.text;
      EXPECT_TRUE(drawn.contains(QStringLiteral("入金の合計： 900,000,000,000,000 "))) << drawn.toStdString();
    }
    Run([&] { QTest::keyClick(pop->Grid, Qt::Key_Escape); });
    EXPECT_FALSE(pop->isVisible());
  }
}

// Every shown column is as wide as its title at each font size the viewers offer, also where
// the lines' texts are shorter than the title.
TEST_F(ViewPopTest, TitlesFitTheirColumnsAtEveryFontSize) {
  nk::InstallFontSubstitutions();  // the program's fonts, as at its start
  for (int size : {10, 18}) {
    SCOPED_TRACE(size);
    // A cell at the screen's left edge: the list has the room to its right and keeps its widths.
    Run([&] { pop->ViewPopShow(frame, amActual, Cell(".21A000001", "2024/01/01", "2024/02/01"), QRect(0, 40, 20, 20), size); });
    ASSERT_TRUE(pop->isVisible());
    const QFontMetrics metrics(pop->Grid->font());
    for (int c = 1; c < 7; ++c) {
      if (pop->Grid->ColWidths(c) == 0) continue;
      EXPECT_LE(metrics.horizontalAdvance(pop->Grid->Cells(c, 0)), pop->Grid->ColWidths(c)) << pop->Grid->Cells(c, 0).toStdString();
    }
    Run([&] { QTest::keyClick(pop->Grid, Qt::Key_Escape); });
  }
}

// Down walks the lines to the second-last row; the totals' row below it only comes into view.
TEST_F(ViewPopTest, DownStopsAboveTheTotalsRow) {
  Run([&] { pop->ViewPopShow(frame, amActual, Cell(".21A000001", "2024/01/01", "2024/02/01"), QRect(300, 200, 80, 20), 10); });
  ASSERT_TRUE(pop->isVisible());
  const int rows = pop->Grid->RowCount();
  ASSERT_GE(rows, 4);
  Run([&] {
    for (int i = 0; i < rows + 2; ++i) nktest::UserKey(pop->Grid, Qt::Key_Down);
  });
  EXPECT_EQ(pop->CurrentRow, rows - 2);
  EXPECT_GE(pop->Grid->TopRow() + pop->Grid->VisibleRowCount(), rows);
  Run([&] { nktest::UserKey(pop->Grid, Qt::Key_Up); });
  EXPECT_EQ(pop->CurrentRow, rows - 3);
}

// The pointer puts the highlight on the second-last row while the totals' row lies below the
// visible rows: Down then brings the totals into view.
TEST_F(ViewPopTest, DownFromTheSecondLastRowShowsTheTotalsBelowIt) {
  AddManyLines(80);
  Run([&] { pop->ViewPopShow(frame, amActual, Cell(".21A000001", "2024/01/01", "2024/02/01"), QRect(300, 200, 80, 20), 10); });
  ASSERT_TRUE(pop->isVisible());
  ASSERT_TRUE(pop->Bar->isVisible());
  const int rows = pop->Grid->RowCount();
  ASSERT_EQ(pop->Grid->Cells(0, rows - 1), QStringLiteral("TOTLINE1"));
  // The end of the list, one row back: the second-last row is the lowest one shown.
  Run([&] {
    nktest::UserKey(pop->Grid, Qt::Key_End);
    nktest::UserKey(pop->Grid, Qt::Key_Up, Qt::ShiftModifier);
  });
  ASSERT_EQ(pop->Grid->TopRow() + pop->Grid->VisibleRowCount(), rows - 1);
  Run([&] {
    const TRect r = pop->Grid->CellRect(2, rows - 2);
    nktest::UserMove(pop->Grid->viewport(), QPoint(r.Left + 5, (r.Top + r.Bottom) / 2));
  });
  ASSERT_EQ(pop->CurrentRow, rows - 2);
  Run([&] { nktest::UserKey(pop->Grid, Qt::Key_Down); });
  EXPECT_EQ(pop->CurrentRow, rows - 2);
  EXPECT_EQ(pop->Grid->TopRow() + pop->Grid->VisibleRowCount(), rows);
}

// A click in the track below the thumb moves one row less than a page, as PageDown does: the
// last row of the page before stays in sight.
TEST_F(ViewPopTest, ATrackClickKeepsTheLastRowOfThePageBefore) {
  AddManyLines(200);  // more than two pages
  Run([&] { pop->ViewPopShow(frame, amActual, Cell(".21A000001", "2024/01/01", "2024/02/01"), QRect(300, 200, 80, 20), 10); });
  ASSERT_TRUE(pop->isVisible());
  ASSERT_TRUE(pop->Bar->isVisible());
  const int visible = pop->Bar->pageStep();
  ASSERT_GT(visible, 2);
  const int top = pop->Grid->TopRow();
  Run([&] { nktest::UserClick(pop->Bar, QPoint(pop->Bar->width() / 2, pop->Bar->height() - 20)); });
  EXPECT_EQ(pop->Grid->TopRow(), top + visible - 1);
  Run([&] { nktest::UserKey(pop->Grid, Qt::Key_PageDown); });
  EXPECT_EQ(pop->Grid->TopRow(), top + 2 * (visible - 1));
}

TEST_F(ViewPopTest, MovingALineUpdatesBalancesAndTheStoredOrder) {
  const TObjRec food = Cell(".37A000001", "2024/01/01", "2024/02/01");
  Run([&] { pop->ViewPopShow(frame, amActual, food, QRect(300, 200, 80, 20), 10); });
  ASSERT_TRUE(pop->isVisible());
  EXPECT_EQ(pop->Grid->Cells(5, 0), QStringLiteral("合 計"));
  EXPECT_EQ(pop->Grid->Cells(1, 1), QStringLiteral("2024/01/05"));
  EXPECT_EQ(pop->Grid->Cells(1, 2), QStringLiteral("2024/01/05"));
  const QString first = pop->Grid->Cells(0, 1), second = pop->Grid->Cells(0, 2);
  // The context menu on row 2: "行を上げる" only (row 3 has another date).
  pop->CurrentRow = 2;
  pop->ViewPopupMenuPopup();
  EXPECT_TRUE(pop->LineUpMenu->isEnabled());
  EXPECT_FALSE(pop->LineDownMenu->isEnabled());
  pop->CurrentRow = 1;
  pop->ViewPopupMenuPopup();
  EXPECT_FALSE(pop->LineUpMenu->isEnabled());
  pop->CurrentRow = 2;
  pop->ViewPopupMenuPopup();
  pop->LineUpMenu->trigger();
  EXPECT_EQ(pop->Grid->Cells(0, 1), second);
  EXPECT_EQ(pop->Grid->Cells(0, 2), first);
  EXPECT_EQ(GetSemicolonField(pop->Grid->Cells(5, 1), 2), QStringLiteral("-500"));
  EXPECT_EQ(GetSemicolonField(pop->Grid->Cells(5, 2), 2), QStringLiteral("-3700"));
  // The stored order follows: a new read lists them the other way round.
  Run([&] { pop->ViewPopShow(frame, amActual, food, QRect(300, 200, 80, 20), 10); });
  EXPECT_EQ(pop->Grid->Cells(0, 1), second);
  EXPECT_EQ(pop->Grid->Cells(0, 2), first);

  // The memo switch writes NotesMode and marks the data set changed.
  DataChanged = false;
  pop->NotesModeMenu1->trigger();
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(IniReadInteger(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), 1), 0);
  EXPECT_EQ(pop->NotesMode, 0);
  EXPECT_EQ(pop->Grid->ColWidths(6), 80 + 6);  // no memo yet: the column's least width
  EXPECT_TRUE(pop->isVisible());
  pop->grab().save(QStringLiteral("/tmp/nk_viewpop_food.png"));
}

// The category column by the cell: an account cell names the line's category by its path, a
// folder cell the child through which the line counts, a transfer its two sides.
TEST_F(ViewPopTest, CategoryTexts) {
  const Currency out = Currency::FromInt(-500);
  EXPECT_EQ(GetCatText(QStringLiteral(".21A000001"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), out,
                       QStringLiteral("0000000"), QString(), QString()),
            QStringLiteral("生活費/食費"));
  EXPECT_EQ(GetCatText(QStringLiteral("-27F000001"), QStringLiteral("1A000001"), QStringLiteral("7A000002"), out,
                       QStringLiteral("0000000"), QString(), QString()),
            QStringLiteral("日用品"));
  EXPECT_EQ(GetCatText(QStringLiteral("-17H900000"), QStringLiteral("1A000001"), QStringLiteral("7A000002"), out,
                       QStringLiteral("0000000"), QString(), QString()),
            QStringLiteral("生活費"));
  EXPECT_EQ(GetCatText(QStringLiteral(".1MS911000"), QStringLiteral("1A000002"), QStringLiteral("1A000001"), Currency::FromInt(500),
                       QStringLiteral("0000200"), QString(), QString()),
            QStringLiteral("現金 → 普通預金"));
}

TEST_F(ViewPopTest, EmptyCellShowsNothing) {
  Run([&] { pop->ViewPopShow(frame, amActual, Cell(".37A000003", "2030/01/01", "2030/02/01"), QRect(300, 200, 80, 20), 10); });
  EXPECT_FALSE(pop->isVisible());
}

// The lines of a cell cannot be read (the journal file went after the list had opened): the
// memo switch that reads them again, and the right click that asks for them, each get an error
// box that names the failure; no list stays open, and the viewer goes on working.
TEST_F(ViewPopTest, AReadErrorBehindACellIsReported) {
  nktest::ScopedMessageResponder answers;
  struct Restore {
    TViewPopForm* saved = ViewPopForm;
    ~Restore() { ViewPopForm = saved; }
  } restore;
  ViewPopForm = pop;
  frame->FrameInit();
  QApplication::setActiveWindow(frame);
  Run([] {});
  const int food = GridRowOf("7A000001", true);
  ASSERT_GT(food, 0);
  // The food line's total of the shown periods.
  const QPoint at = frame->CatGridS->CellRect(0, food).ToQRect().center();
  Run([&] { nktest::UserClick(frame->CatGridS->viewport(), at, Qt::RightButton); });
  ASSERT_TRUE(pop->isVisible());
  ASSERT_TRUE(QFile::remove(TempDBPath + QStringLiteral("Actual.BTF")));

  // The memo switch of the list's menu.
  Run([&] { nktest::UserClick(pop->Grid->viewport(), pop->Grid->CellRect(1, 1).ToQRect().center(), Qt::RightButton); });
  ASSERT_TRUE(pop->ViewPopupMenu->isVisible());
  Run([&] { nktest::UserClick(pop->ViewPopupMenu, pop->ViewPopupMenu->actionGeometry(pop->NotesModeMenu1).center()); });
  EXPECT_FALSE(pop->isVisible());
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].type, mtError);
  EXPECT_FALSE(answers.Texts()[0].isEmpty());

  // The selected cell's right click.
  Run([&] { nktest::UserClick(frame->CatGridS->viewport(), at, Qt::RightButton); });
  EXPECT_FALSE(pop->isVisible());
  ASSERT_EQ(answers.Shown().size(), 2u);
  EXPECT_EQ(answers.Shown()[1].type, mtError);
  EXPECT_EQ(answers.Texts()[1], answers.Texts()[0]);
  EXPECT_EQ(nk::TakeDispatchErrors(), 0);  // told where it happened, not by the program's last resort

  // The viewer still answers: a click on the next row selects it.
  const QPoint next = frame->CatGrid->CellRect(frame->CatGrid->LeftCol(), food + 1).ToQRect().center();
  Run([&] { nktest::UserClick(frame->CatGrid->viewport(), next); });
  EXPECT_EQ(frame->SelectCell.Row, food + 1);
}

}  // namespace
