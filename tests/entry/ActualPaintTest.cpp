// The register as the user sees it. A dollar account: the decimals of its amounts and totals
// (whole totals too) stand on the line's accent colour, its amounts carry the "$" symbol at the
// cell's left, the editor standing on an empty amount cell leaves that symbol in view, and its
// title bar fits a long name before the file buttons. A card: its debt totals without a sign.
// The second rows, centred columns and the opening line's explanation.
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include "tests/entry/ActualFixture.h"
#include "entry/ActualLayout.h"
#include "platform/Color.h"
#include "store/Common.h"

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
    TActData round = Line(u"2024/05/15"_qs, u"1A000002"_qs, u"6A000001"_qs, 0);
    round.AValue = Currency::FromRaw(122500);  // 12.25: the total is a whole 1,200.00
    Store(round);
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
  const int spend = RowOf(u"2024/05/09"_qs), pay = RowOf(u"2024/05/03"_qs), whole = RowOf(u"2024/05/15"_qs);
  ASSERT_GT(spend, 0);
  ASSERT_GT(pay, 0);
  ASSERT_GT(whole, 0);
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
  // "12.50" out, "1,200.25" in, their totals and the whole total "1,200.00": a band of 2 digits
  // x 7 + 6 pixels at the right.
  for (auto [col, row] :
       {std::pair{5, spend}, std::pair{4, pay}, std::pair{6, spend}, std::pair{6, pay}, std::pair{6, whole}}) {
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

// Pixels from the cell's right edge to the leftmost dark pixel of its text.
int InkReach(const QImage& shot, const QRect& cell) {
  for (int x = cell.left() + 1; x < cell.right(); ++x)
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
      if (qGray(shot.pixel(x, y)) < 110) return cell.right() - x;
  return 0;
}

// The register of a card shows what is owed as a positive total: the total of a line that alone
// makes the debt reads as its out amount does, without a minus sign.
TEST_F(ActualPaintTest, DebtTotalsShowWithoutTheirSign) {
  Store(Line(u"2024/05/10"_qs, u"2A000007"_qs, u"7A000001"_qs, -2480));
  ScopedMessageResponder boxes;
  frame_->FrameShow(TObjRec{u".32A000007"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"2A000007"_qs},
                    QString(), QString());
  ASSERT_EQ(FrameType, ftActual);
  TFileGrid* g = frame_->Grid;
  const int row = RowOf(u"2024/05/10"_qs);
  ASSERT_GT(row, 0);
  QImage shot;
  Run({[&] {
    g->viewport()->repaint();
    shot = g->viewport()->grab().toImage();
  }});
  ASSERT_FALSE(shot.isNull());
  const int out = InkReach(shot, g->CellRect(5, row).ToQRect());
  ASSERT_GT(out, 0);
  EXPECT_NEAR(InkReach(shot, g->CellRect(6, row).ToQRect()), out, 1);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The first and last columns of ink (pixels darker than `dark`) in an area; {-1, -1} when it
// holds none. Grey hints take a lighter threshold.
std::pair<int, int> InkColumns(const QImage& shot, const QRect& area, int dark = 110) {
  int first = -1, last = -1;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (qGray(shot.pixel(x, y)) < dark) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// The second row and the first columns as the user sees them: the line number and the date
// centred, the memo starting two characters in, a long group running on over columns 4 and 5,
// the opening line's category centred in maroon, and the hints of the new line's empty memo and
// group.
TEST_F(ActualPaintTest, SecondRowTextsAndCentredColumns) {
  TActData long_ = Line(u"2024/05/20"_qs, u"1A000001"_qs, u"7A000001"_qs, -500);
  long_.Notes = u"喫茶"_qs;
  long_.Group = u"ながいグループ名ながいグループ名ながいグループ名"_qs;
  Store(long_);
  Store(Line(u"2024/04/20"_qs, u"1A000001"_qs, u"6A000001"_qs, 3000));  // a carried balance
  ScopedMessageResponder boxes;
  Open();
  TFileGrid* g = frame_->Grid;
  const int row = RowOf(u"2024/05/20"_qs), fresh = g->RowCount() - 2;
  ASSERT_GT(row, 0);
  ASSERT_EQ(g->Cells(0, 1), u"SYSLINE1");
  QImage shot;
  Run({[&] {
    g->viewport()->repaint();
    shot = g->viewport()->grab().toImage();
    if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + u"-rows.png"_qs);
  }});
  ASSERT_FALSE(shot.isNull());
  const auto inner = [&](int col, int r) { return g->CellRect(col, r).ToQRect().adjusted(1, 2, -2, -2); };
  for (int col : {0, 1}) {  // centred: as much room on the left as on the right
    SCOPED_TRACE(col);
    const QRect cell = inner(col, row);
    const auto [first, last] = InkColumns(shot, cell);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first - cell.left(), cell.right() - last, 3);
  }
  const auto [memo, memoEnd] = InkColumns(shot, inner(2, row + 1));
  EXPECT_GE(memo - g->CellRect(2, row + 1).Left, 2 * 7 - 1);
  EXPECT_GE(InkColumns(shot, inner(4, row + 1)).first, 0) << "the group runs on into column 4";
  // The opening line's category in maroon, centred.
  const QRect cat = inner(2, 1);
  int maroon = 0;
  for (int y = cat.top(); y <= cat.bottom(); ++y)
    for (int x = cat.left(); x <= cat.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      maroon += qRed(p) > 90 && qGreen(p) < 60 && qBlue(p) < 60 ? 1 : 0;
    }
  EXPECT_GT(maroon, 5);
  const auto [catFirst, catLast] = InkColumns(shot, cat);
  EXPECT_NEAR(catFirst - cat.left(), cat.right() - catLast, 3);
  // The new line's empty memo and group show their hints.
  EXPECT_GE(InkColumns(shot, inner(2, fresh + 1), 160).first, 0);
  EXPECT_GE(InkColumns(shot, inner(3, fresh + 1), 160).first, 0);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The opening line's first row is darkened on every paint; its second row stays white like every
// other line's until the user puts the cursor on the opening line.
TEST_F(ActualPaintTest, OpeningLinesSecondRowDarkenedOnlyWhileCurrent) {
  Store(Line(u"2024/04/20"_qs, u"1A000001"_qs, u"6A000001"_qs, 3000));  // a carried balance
  ScopedMessageResponder boxes;
  Open();
  TFileGrid* g = frame_->Grid;
  ASSERT_EQ(g->Cells(0, 1), u"SYSLINE1");
  const auto centre = [&](int col, int row) { return g->CellRect(col, row).ToQRect().center(); };
  QImage other, current;
  Run({[&] {
         ASSERT_NE(frame_->CurrentRow, 1);
         g->viewport()->repaint();
         other = g->viewport()->grab().toImage();
         UserClick(g->viewport(), centre(1, 1));
       },
       [&] {
         EXPECT_EQ(frame_->CurrentRow, 1);
         g->viewport()->repaint();
         current = g->viewport()->grab().toImage();
         if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + u"-opening.png"_qs);
       }});
  ASSERT_FALSE(other.isNull());
  ASSERT_FALSE(current.isNull());
  const TColor darkGreen = RGBColor(0xB0, 0xCC, 0xB0), darkWhite = RGBColor(0xEF, 0xEF, 0xEF);
  EXPECT_TRUE(SameRgb(other.pixel(centre(0, 1)), darkGreen));  // the first row, not current
  EXPECT_TRUE(SameRgb(other.pixel(centre(6, 2)), clWhite));     // the second row, not current
  EXPECT_TRUE(SameRgb(current.pixel(centre(0, 1)), darkWhite));
  EXPECT_TRUE(SameRgb(current.pixel(centre(6, 2)), darkWhite));
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The current line is framed in black: one pixel along its top, two down the left of its first
// column and the right of its last, and two along the bottom of its second row; another line has
// no black edges.
TEST_F(ActualPaintTest, TheCurrentLineIsFramedInBlack) {
  Store(Line(u"2024/05/20"_qs, u"1A000001"_qs, u"7A000001"_qs, -500));
  Store(Line(u"2024/05/22"_qs, u"1A000001"_qs, u"7A000001"_qs, -800));
  ScopedMessageResponder boxes;
  Open();
  TFileGrid* g = frame_->Grid;
  const int row = RowOf(u"2024/05/20"_qs), other = RowOf(u"2024/05/22"_qs);
  ASSERT_GT(row, 0);
  ASSERT_GT(other, 0);
  QImage shot;
  Run({[&] { UserClick(g->viewport(), g->CellRect(1, row).ToQRect().center()); },
       [&] {
         ASSERT_EQ(frame_->CurrentRow, row);
         g->viewport()->repaint();
         shot = g->viewport()->grab().toImage();
         if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + u"-frame.png"_qs);
       }});
  ASSERT_FALSE(shot.isNull());
  const auto black = [&](int x, int y) { return SameRgb(shot.pixel(x, y), clBlack); };
  for (int top : {row, other}) {
    const bool current = top == row;
    SCOPED_TRACE(current ? "current line" : "other line");
    for (int r : {top, top + 1}) {
      const QRect first = g->CellRect(0, r).ToQRect(), last = g->CellRect(6, r).ToQRect();
      const int y = first.center().y();
      EXPECT_EQ(black(first.left(), y), current) << "row " << r;
      EXPECT_EQ(black(first.left() + 1, y), current) << "row " << r;
      EXPECT_FALSE(black(first.left() + 2, y)) << "row " << r;
      EXPECT_EQ(black(last.right(), y), current) << "row " << r;
      EXPECT_EQ(black(last.right() - 1, y), current) << "row " << r;
    }
    for (int col = 2; col <= 5; ++col) {  // the editor stands on the date
      const QRect upper = g->CellRect(col, top).ToQRect(), lower = g->CellRect(col, top + 1).ToQRect();
      const int x = upper.left() + 1;
      EXPECT_EQ(black(x, upper.top()), current) << "column " << col;
      EXPECT_FALSE(black(x, upper.top() + 1)) << "column " << col;
      EXPECT_EQ(black(x, lower.bottom()), current) << "column " << col;
      EXPECT_EQ(black(x, lower.bottom() - 1), current) << "column " << col;
      EXPECT_FALSE(black(x, lower.bottom() - 2)) << "column " << col;
    }
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The title bar of a wide window: the file buttons stand over the grid's right end, and a long
// account name is shortened to end before the first of them while its currency stays whole.
TEST_F(ActualPaintTest, TitleEndsBeforeTheFileButtonsOverTheGridsEnd) {
  const int i = AccountList->IndexOfKey(u"1A000002"_qs);
  ASSERT_GE(i, 0);
  AccountList->Put(i, SetTabField(AccountList->Strings(i), 2, u"外貨預金:"_qs + QString(70, u'長')));
  host_->resize(1400, 520);
  ScopedMessageResponder boxes;
  OpenDollars();
  QApplication::processEvents();
  const QRect bar = frame_->Bar->geometry();
  ASSERT_LT(bar.right() + 40, frame_->CloseBtn->x());  // the window is wider than the grid
  EXPECT_EQ(frame_->ReportBtn->x(), bar.right() + 1 - 52);
  EXPECT_EQ(frame_->ExportBtn->x(), frame_->ReportBtn->x() - 40);
  const QLabel* title = frame_->ActualTypeLabel;
  EXPECT_LE(title->geometry().right(), frame_->ExportBtn->x());
  EXPECT_TRUE(title->text().endsWith(u" <米ドル>")) << title->text().toStdString();
  EXPECT_TRUE(title->text().contains(u'~')) << title->text().toStdString();
  EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), title->width());
  if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + u"-title.png"_qs);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The title bar and the background below the grid take the colour scheme's title colour, its
// darker variant for budget lines; a scheme chosen while the register shows reaches it at once
// (read from what the screen shows, not from a fresh painting).
TEST_F(ActualPaintTest, TitleBarTakesTheSchemesTitleColourAtOnce) {
  const TSchemeColors saved = SchemeColors;
  struct Restore {
    TSchemeColors colors;
    ~Restore() {
      SchemeColors = colors;
      BudgetMode = amActual;
    }
  } restore{saved};
  struct Case {
    int pattern;
    bool budget;
    QRgb title;
  };
  for (const Case& c : {Case{2, false, qRgb(192, 192, 192)}, Case{2, true, qRgb(160, 160, 160)},
                        Case{0, false, qRgb(211, 211, 179)}}) {
    SCOPED_TRACE(QStringLiteral("pattern %1 budget %2").arg(c.pattern).arg(c.budget).toStdString());
    ScopedMessageResponder boxes;
    SetColorScheme(1, 0);
    BudgetMode = c.budget ? amBudget : amActual;
    if (c.budget)
      frame_->FrameShow(TObjRec{u".27A000001"_qs, nk::EncodeDate(2024, 4, 1), nk::EncodeDate(2025, 4, 1), u"7A000001"_qs},
                        QString(), QString());
    else
      OpenDollars();
    QImage shot;
    Run({[&] { SetColorScheme(c.pattern, 0); },
         [&] { shot = host_->screen()->grabWindow(host_->winId()).toImage(); }});
    const QPoint titleBar = frame_->mapTo(host_.get(), QPoint(frame_->CloseBtn->x() - 60, 3));
    const QPoint belowGrid = frame_->mapTo(host_.get(), QPoint(frame_->Grid->x() + 10, frame_->height() - 2));
    ASSERT_GT(frame_->height() - 2, frame_->Grid->geometry().bottom());
    EXPECT_EQ(shot.pixel(titleBar) & 0xFFFFFF, c.title & 0xFFFFFF) << std::hex << shot.pixel(titleBar);
    EXPECT_EQ(shot.pixel(belowGrid) & 0xFFFFFF, c.title & 0xFFFFFF) << std::hex << shot.pixel(belowGrid);
  }
}

// The pictures the register shows: the title bar's buttons carry pictures rather than words, the
// check-mark column's header its mark over the title colour, the register-kind mark stands at the
// left of the title, and the editor's button shows the picker of its cell: a calendar on the
// date, a calculator on an amount.
TEST_F(ActualPaintTest, PicturesOfTheTitleBarTheCheckColumnAndTheEditorButton) {
  ScopedMessageResponder boxes;
  OpenDollars();
  QApplication::processEvents();
  for (QToolButton* b : {frame_->ReportBtn, frame_->ExportBtn, frame_->CloseBtn}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_TRUE(b->text().isEmpty());
  }
  ASSERT_NE(frame_->ActualTypeBmp, nullptr);
  EXPECT_EQ(frame_->ActualTypeBmp->size(), QSize(15, 23));
  EXPECT_LT(frame_->ActualTypeBmp->geometry().right(), frame_->ActualTypeLabel->x());
  const QImage check = frame_->CheckPaintBox->grab().toImage();
  int white = 0;
  for (int y = 4; y < 16; ++y)
    for (int x = 8; x < 20; ++x) white += qGray(check.pixel(x, y)) > 200 ? 1 : 0;
  EXPECT_GT(white, 8) << "the header's mark";
  const int top = frame_->Grid->RowCount() - 2;
  QImage dateIcon, amountIcon;
  Run({
      [&] {
        ASSERT_EQ(frame_->EditCol, 1);
        dateIcon = frame_->Btn->icon().pixmap(16, 16).toImage();
        Type(u"2024/05/28"_qs);
        Press(Qt::Key_Return);
      },
      [&] { Press(Qt::Key_Return); },  // the category
      [&] { Press(Qt::Key_Return); },  // the account
      [&] {
        ASSERT_EQ(frame_->EditRow, top);
        ASSERT_TRUE(frame_->EditCol == 4 || frame_->EditCol == 5);
        amountIcon = frame_->Btn->icon().pixmap(16, 16).toImage();
      },
  });
  ASSERT_FALSE(dateIcon.isNull());
  ASSERT_FALSE(amountIcon.isNull());
  EXPECT_NE(dateIcon, amountIcon);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// Left to right extent of the dark pixels of an image; 0 when none.
int InkWidth(const QImage& img) {
  int left = img.width(), right = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 110) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right < 0 ? 0 : right - left + 1;
}

// The width of the ink of text drawn alone in font.
int TextInkWidth(const QString& text, const QFont& font) {
  const QFontMetrics fm(font);
  QImage img(fm.horizontalAdvance(text) + 20, fm.height() + 4, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(10, 2 + fm.ascent(), text);
  p.end();
  return InkWidth(img);
}

// The new line's date (a budget line's month) in its editor shows whole, first digit to last, at
// the default and the largest font size, in a column as wide as its characters and 22 pixels.
TEST_F(ActualPaintTest, TheNewLinesDateShowsWholeInItsEditorAtEveryFontSize) {
  struct Case {
    int fontSize;
    bool budget;
    const char* typed;
  };
  const Case cases[] = {
      {10, false, "2026/12/16"},
      {18, false, "2026/12/16"},
      {10, true, "2026/12"},
      {18, true, "2026/12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("size %1 %2").arg(c.fontSize).arg(QLatin1String(c.typed)).toStdString());
    ScopedMessageResponder boxes;
    FontSize = c.fontSize;
    CalcGridMetrics();
    OpenRegister(c.budget);
    const QString typed = QString::fromLatin1(c.typed);
    QImage shot;
    Run({[&] {
      ASSERT_EQ(frame_->EditCol, 1);
      frame_->Edit->selectAll();
      Type(typed);
    },
         [&] {
           ASSERT_EQ(frame_->Edit->text(), typed);
           EXPECT_EQ(frame_->Grid->ColWidths(1), nk::ColPixelWidth(1, c.budget ? 7 : 10, CharWidth));
           const TRect cell = frame_->Grid->CellRect(1, frame_->EditRow);
           EXPECT_LE(frame_->Panel->geometry().right(), cell.Right) << "the editor stays in its column";
           EXPECT_GE(frame_->Btn->width(), 15) << "the button keeps room for its picture";
           shot = frame_->Edit->grab().toImage();
         }});
    ASSERT_FALSE(shot.isNull());
    // The caret may stand a pixel after the text; the first digit cut at the left shortens the ink more.
    EXPECT_GE(InkWidth(shot), TextInkWidth(typed, frame_->Edit->font()) - 1);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
    frame_->EndCellEdit();
  }
  BudgetMode = amActual;
}

// What the opening line's second row explains, by the amounts it holds.
TEST(OpeningLineNoteTest, ByStartBalanceAndValuation) {
  struct Case {
    int64_t start, valuation, total;
    const char* cat;
    int decimals;
    const char* note;
  } cases[] = {
      {1000, 200, 1200, "<開始残高>", 0, "(開始残高:1,000 , 損益:200 を含む)"},
      {1000, 0, 4000, "<繰越残高>", 0, "(開始残高:1,000 を含む)"},
      {1000, 0, 1000, "<繰越残高>", 0, "(開始残高:1,000 を含む)"},
      {1000, 0, 1000, "<開始残高>", 0, ""},
      {0, -300, 700, "<繰越残高>", 0, "(変動損益:-300 を含む)"},
      {0, 0, 700, "<繰越残高>", 0, ""},
      {50, 0, 80, "<繰越残高>", 2, "(開始残高:50.00 を含む)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(nk::OpeningLineNote(Currency::FromInt(c.start), Currency::FromInt(c.valuation), Currency::FromInt(c.total),
                                  QString::fromUtf8(c.cat), c.decimals),
              QString::fromUtf8(c.note));
  }
}

}  // namespace
}  // namespace nktest
