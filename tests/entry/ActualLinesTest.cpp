// Whole register lines: the clean-up of a pasted line, the paste refused between journal and
// budget registers, cut and paste through the pop-up menu, moves and their stored order, a
// dragged line, check-mark clicks, the bulk category replacement and bulk deletion (with a
// store that fails), the line buttons and Ctrl+A.
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QMouseEvent>

#include "controls/ProgBar.h"
#include "data/AmountText.h"
#include "entry/ActualLineRules.h"
#include "entry/Moving.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "platform/Exception.h"
#include "tests/common/DrawnTexts.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

const QString kYen = QStringLiteral("1A000001");

TEST(CopiedLineTest, CleanUpTable) {
  FillCatalogue();
  struct Case {
    const char* name;
    QString acc, cat, type;
    int64_t a, c;
    QString wantAcc, wantCat, wantType;
    int64_t wantA, wantC;
  } cases[] = {
      {"plain expense", kYen, "7A000001", "0300000", -500, 0, kYen, "7A000001", "", -500, 0},
      {"deleted account", "1A000099", "7A000001", "0000000", -500, 0, "00000000", "7A000001", "", -500, 0},
      {"transfer to a deleted account", kYen, "1A000098", "0000100", -500, 0, kYen, "00000000", "", 0, 0},
      {"deleted category", kYen, "7A000099", "0000000", -500, 0, kYen, "00000000", "", 0, 0},
      {"loan line", "2A000008", "7A000001", "1000000", -500, 0, "00000000", "00000000", "", 0, 0},
      {"trade line", kYen, "7A000001", "0001000", -500, 0, "00000000", "00000000", "", 0, 0},
      {"transfer, one currency", kYen, "2A000007", "0000100", -500, 0, kYen, "2A000007", "0000100", -500, 0},
      {"transfer, currencies differ", kYen, "1A000002", "0000000", -15000, 100, kYen, "1A000002", "0000200", -15000, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nk::CopiedLine l = nk::CleanCopiedLine(c.acc, c.cat, Currency::FromInt(c.a), Currency::FromInt(c.c), c.type);
    EXPECT_EQ(l.accNo, c.wantAcc);
    EXPECT_EQ(l.catNo, c.wantCat);
    EXPECT_EQ(l.actType, c.wantType);
    EXPECT_EQ(l.aValue.raw, Currency::FromInt(c.wantA).raw);
    EXPECT_EQ(l.cValue.raw, Currency::FromInt(c.wantC).raw);
  }
}

TEST(CopiedLineTest, PasteNeedsTheRegistersDateShape) {
  FillCatalogue();
  TFileGrid grid;
  grid.SetRowCount(3);
  grid.SetCells(0, 1, QStringLiteral("000000000000"));
  grid.SetCells(0, 2, QStringLiteral("0000000;"));
  struct Case {
    const char* date;
    bool budget, offered;
  } cases[] = {{"2024/05/11", false, true}, {"2024/05", false, false}, {"2024/05", true, true}, {"2024/05/11", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    SetLineClip(QStringLiteral("Actual"), QStringLiteral("000000000001\t%1\t1A000001\t7A000001\t-5;0").arg(c.date));
    EXPECT_EQ(nk::RegisterLineItemsFor(grid, 1, c.budget, false).paste, c.offered);
  }
  ClearLineClip();
}

// The "some line has ..." flags of the Edit menu and the pop-up menu, from every line of the
// register: plain, checked, generated (loan, trade), transfer, system and the empty new line,
// including a checked line far down (past the first blocks the pass reads).
TEST(RegisterLineItemsTest, SomeLineFlagsFromEveryLine) {
  FillCatalogue();
  struct Line {
    QString key, type;
  };
  const Line plain{"000000010000", "0000000;"}, checked{"000000020000", "0300000;"},
      loan{"000000030000", "1000000;"}, loanChecked{"000000040000", "1200000;"},
      trade{"000000050000", "0001000;"}, move{"000000060000", "0000100;"},
      moveChecked{"000000070000", "0100100;"}, sys{"SYSLINE00001", "0000000;"},
      sysChecked{"SYSLINE00002", "0300000;"}, emptyNew{"000000000000", ""},
      emptyChecked{"000000000000", "0400000"};
  const auto many = [](const Line& l, int n) { return std::vector<Line>(n, l); };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    bool allCheckOff, allCatRep, checkCatRep, allCut, checkCut;
  } cases[] = {
      {"only the empty new line", {emptyNew}, false, true, false, false, false},
      {"plain lines", {sys, plain, plain, emptyNew}, false, true, false, true, false},
      {"a checked plain line", {plain, checked, emptyNew}, true, true, true, true, true},
      {"generated lines only, one checked", {loan, loanChecked, trade}, true, false, false, false, false},
      {"a checked transfer: cut, no category change", {moveChecked, loan}, true, false, false, true, true},
      {"a checked system line", {sysChecked, move}, true, false, false, true, false},
      {"a checked empty new line", {loan, emptyChecked}, true, true, false, false, false},
      {"a checked line after 300 plain ones", {}, true, true, true, true, true},
      {"300 generated lines, then a plain one", {}, false, true, false, true, false},
  };
  cases[7].lines = many(plain, 300);
  cases[7].lines.push_back(checked);
  cases[8].lines = many(trade, 300);
  cases[8].lines.push_back(plain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFileGrid grid;
    grid.SetColCount(7);
    grid.SetRowCount(1 + 2 * static_cast<int>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i) {
      grid.SetCells(0, 1 + 2 * static_cast<int>(i), c.lines[i].key);
      grid.SetCells(0, 2 + 2 * static_cast<int>(i), c.lines[i].type);
    }
    const nk::RegisterLineEnabling e = nk::RegisterLineItemsFor(grid, 1, false, false);
    EXPECT_TRUE(e.allCheckOn);
    EXPECT_EQ(e.allCheckOff, c.allCheckOff);
    EXPECT_EQ(e.allCatRep, c.allCatRep);
    EXPECT_EQ(e.checkCatRep, c.checkCatRep);
    EXPECT_EQ(e.allCut, c.allCut);
    EXPECT_EQ(e.checkCut, c.checkCut);
  }
}

class ActualLinesTest : public ActualFrameTest {
 protected:
  // The first row of the line whose amount cell starts with `amount`.
  int RowOf(const QString& amount) {
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(4, r).section(u';', 0, 0) == amount) return r;
    return -1;
  }
  QPoint CellCentre(int col, int row) {
    const TRect r = frame_->Grid->CellRect(col, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // A move of the pointer with the left button held.
  void DragTo(QPoint pos) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(pos), frame_->Grid->viewport()->mapToGlobal(QPointF(pos)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame_->Grid->viewport(), &ev);
  }
  QString StoredType(const QString& actNo) {
    nk::OpenedTable open(*form_->ActualTable, 2);
    form_->ActualTable->Find(actNo);
    return form_->ActualTable->Eof() ? QString() : form_->ActualTable->JActType();
  }
};

TEST_F(ActualLinesTest, CutThroughTheMenuStoresTheDeletionAndPasteBringsItBack) {
  ScopedMessageResponder boxes;
  Open();
  const int row = RowOf(u"-1280"_qs);
  ASSERT_GT(row, 0);
  Run({
      [&] { UserClick(frame_->Grid->viewport(), CellCentre(0, row), Qt::RightButton); },  // the line's number
      [&] { ChooseMenu("LineCutPopMenu"); },
      [&] {
        EXPECT_FALSE(StoredAmounts().contains(u"2024/05/07 -1280"_qs));
        QString name, text;
        GetLineClip(name, text);
        EXPECT_EQ(name, u"Actual");
        const int last = frame_->Grid->RowCount() - 2;
        UserClick(frame_->Grid->viewport(), CellCentre(0, last), Qt::RightButton);
      },
      [&] { ChooseMenu("LinePastePopMenu"); },
      [&] {
        const int last = frame_->Grid->RowCount() - 2;
        EXPECT_EQ(frame_->Grid->Cells(1, last), u"2024/05/07");
        EXPECT_TRUE(frame_->ActLineModified);
      },
  });
  ASSERT_TRUE(frame_->Closed());
  EXPECT_TRUE(StoredAmounts().contains(u"2024/05/07 -1280"_qs));
}

TEST_F(ActualLinesTest, MovesStoreAnOrderOnlyPastALineOfTheSameDate) {
  ScopedMessageResponder boxes;
  Store(Line(u"2024/05/11"_qs, kYen, u"7A000001"_qs, -500));
  Open();
  const QStringList before = Keys();
  const int row = RowOf(u"-500"_qs);
  ASSERT_EQ(frame_->Grid->Cells(4, row - 2).section(u';', 0, 0), u"-3450");
  Run({
      [&] { UserClick(frame_->Grid->viewport(), CellCentre(0, row)); },  // the grid takes the keys
      [&] { UserKey(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier); },
      [&] {
        EXPECT_EQ(RowOf(u"-500"_qs), row - 2);
        EXPECT_NE(Keys(), before);  // exchanged with the other line of 2024/05/11
      },
      [&] { UserKey(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier); },
  });
  EXPECT_EQ(RowOf(u"-500"_qs), row - 4);  // now above 2024/05/07 in the grid ...
  QStringList stored = StoredAmounts();
  EXPECT_LT(stored.indexOf(u"2024/05/11 -500"_qs), stored.indexOf(u"2024/05/11 -3450"_qs));
  EXPECT_GT(stored.indexOf(u"2024/05/11 -500"_qs), stored.indexOf(u"2024/05/07 -1280"_qs));  // ... but not stored so
}

// A line dragged by its number lands where the frame shows on the release; Enter during the drag
// ends it, and the release then moves nothing.
TEST_F(ActualLinesTest, DraggedLineLandsOnTheFrame) {
  ScopedMessageResponder boxes;
  struct Case {
    const char* what;
    bool enter;  // Enter pressed before the release
  };
  for (const Case& c : {Case{"released on the frame", false}, Case{"Enter before the release", true}}) {
    SCOPED_TRACE(c.what);
    Open();
    const int from = RowOf(u"-960"_qs), to = RowOf(u"-1280"_qs);
    ASSERT_GT(from, to);
    Run({
        [&] { UserPress(frame_->Grid->viewport(), CellCentre(0, from)); },
        [&] { DragTo(CellCentre(0, from) + QPoint(0, -3)); },
        [&] { DragTo(CellCentre(0, to)); },
        [&] {
          EXPECT_EQ(frame_->DragState, TActualFrame::vmShow);
          EXPECT_EQ(frame_->DragRow, to);
          if (!c.enter) frame_->grab().save(QStringLiteral("/tmp/i43_drag.png"));
          if (c.enter) UserKey(frame_->Grid, Qt::Key_Return);
        },
        [&] {
          if (c.enter) {
            EXPECT_EQ(frame_->DragState, TActualFrame::vmNone);
          }
          UserRelease(frame_->Grid->viewport(), CellCentre(0, to));
        },
    });
    EXPECT_EQ(frame_->DragState, TActualFrame::vmNone);
    EXPECT_EQ(RowOf(u"-960"_qs), c.enter ? from : to);
    EXPECT_EQ(RowOf(u"-1280"_qs), c.enter ? to : to + 2);
    if (!c.enter) {
      EXPECT_EQ(frame_->CurrentRow, to);
    }
  }
}

// A line dragged onto the title row scrolls the register up to its first line; the opening line
// stays first: the frame keeps the first line's slot and the dragged line lands below the
// opening balance, its total summed on from it.
TEST_F(ActualLinesTest, DragOverTheTitleStopsBelowTheOpeningLine) {
  ScopedMessageResponder boxes;
  Store(Line(u"2024/04/25"_qs, u"1A000001"_qs, u"6A000001"_qs, 5000));  // a balance carried into May
  for (int d = 1; d <= 28; ++d)
    Store(Line(QStringLiteral("2024/05/%1").arg(d, 2, 10, QChar(u'0')), u"1A000001"_qs, u"7A000001"_qs, -(100 + d)));
  Open();
  TFileGrid* grid = frame_->Grid;
  ASSERT_TRUE(IsSysLine(grid->Cells(0, 1), 0));
  ASSERT_GT(grid->TopRow(), 5) << "the register opens scrolled down";
  const int from = grid->TopRow() + 2;  // a line near the top of the view
  const QString amount = grid->Cells(4, from).section(u';', 0, 0);
  const QPoint title(CellCentre(0, from).x(), grid->RowHeights(0) / 2);
  Run({
      [&] { UserPress(grid->viewport(), CellCentre(0, from)); },
      [&] { UserMove(grid->viewport(), CellCentre(0, from) + QPoint(0, -3)); },
      [&] { UserMove(grid->viewport(), title); },  // the pointer rests over the title row
      [&] {
        // Scrolled to the top, the timer has stopped (or the drag would go on past it).
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->TopRow() == 1 && !frame_->DragTimer->isActive(); }, 60000));
        EXPECT_EQ(frame_->DragRow, 3) << "the frame stays on the first line's slot";
        UserRelease(grid->viewport(), title);
      },
  });
  EXPECT_EQ(frame_->DragState, TActualFrame::vmNone);
  EXPECT_TRUE(IsSysLine(grid->Cells(0, 1), 0)) << "the opening line stays first";
  ASSERT_EQ(grid->Cells(4, 3).section(u';', 0, 0), amount);
  frame_->FlushCarry();
  // The moved line's total is the opening balance and its own value.
  const QString opening = grid->Cells(6, 1).section(u';', 1, 1), total = grid->Cells(6, 3).section(u';', 1, 1);
  Currency carried, own, sum;
  ASSERT_TRUE(nk::ReadCurrencyText(opening, carried));
  ASSERT_TRUE(nk::ReadCurrencyText(grid->Cells(6, 3).section(u';', 0, 0), own));
  ASSERT_TRUE(nk::ReadCurrencyText(total, sum));
  EXPECT_EQ(sum, carried + own);
}

TEST_F(ActualLinesTest, DraggedColumnBorderSnapsToCharactersAndIsStored) {
  ScopedMessageResponder boxes;
  Open();
  ASSERT_EQ(frame_->ActColLength[2], 40);
  const TRect title = frame_->Grid->CellRect(2, 0);
  const QPoint border(title.Right - 1, (title.Top + title.Bottom) / 2);
  Run({
      [&] { UserPress(frame_->Grid->viewport(), border); },
      [&] { DragTo(border - QPoint(5 * CharWidth + 3, 0)); },
      [&] { DragTo(border - QPoint(10 * CharWidth + 2, 0)); },
      [&] { UserRelease(frame_->Grid->viewport(), border - QPoint(10 * CharWidth + 2, 0)); },
  });
  EXPECT_EQ(frame_->ActColLength[2], 30);
  EXPECT_EQ(frame_->Grid->ColWidths(2), 30 * CharWidth);
  EXPECT_TRUE(frame_->Closed());
  EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), u"SYSTEM"_qs, u"ActColWidth"_qs, QString()), u"6;10;30;20;12;12;12");
  Open();  // read back
  EXPECT_EQ(frame_->Grid->ColWidths(2), 30 * CharWidth);
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

// An amount column dragged narrower pixel by pixel: the figure stays whole until it turns into
// "#" marks; at no width does it (or the marks) start left of the cell's text margin, where the
// cell cuts what it draws.
TEST_F(ActualLinesTest, AnAmountColumnDraggedNarrowerNeverCutsTheFigure) {
  ScopedMessageResponder boxes;
  Open();
  const int row = RowOf(u"250000"_qs);
  ASSERT_GT(row, 0);
  const TRect title = frame_->Grid->CellRect(4, 0);
  const QPoint border(title.Right - 1, (title.Top + title.Bottom) / 2);
  QStringList shown;
  Run({[&] {
    UserPress(frame_->Grid->viewport(), border);
    const QRegularExpression amount(u"^[-0-9,#]+$"_qs);
    QPoint at = border;
    for (int dx = 0; dx < title.Width() - 4; ++dx) {
      at = border - QPoint(dx, 0);
      DragTo(at);
      const QRect cell = frame_->Grid->CellRect(4, row).ToQRect();
      QString text;
      for (const DrawnText& t : TextsDrawnBy(frame_->Grid->viewport())) {
        if (t.at.y() < cell.top() || t.at.y() > cell.bottom() || t.at.x() >= cell.right() ||
            t.at.x() < frame_->Grid->CellRect(3, row).Left || !amount.match(t.text).hasMatch())
          continue;
        text = t.text;
        EXPECT_GE(t.at.x(), cell.left() + 2) << "width " << cell.width() << ": " << t.text.toStdString();
      }
      shown << text;
      if (text.contains(u'#')) break;
    }
    UserRelease(frame_->Grid->viewport(), at);
  }});
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.first(), u"250,000"_qs);
  EXPECT_TRUE(shown.last().count(u'#') == shown.last().size()) << shown.join(u' ').toStdString();
}

TEST_F(ActualLinesTest, CheckMarkClickOnAnotherLineStoresItAtOnce) {
  ScopedMessageResponder boxes;
  Open();
  const int other = RowOf(u"-820"_qs);
  const QString otherNo = frame_->Grid->Cells(0, other);
  const int current = RowOf(u"-1280"_qs);
  const QString currentNo = frame_->Grid->Cells(0, current);
  const int rh = RowHeight;
  auto markPoint = [&](int row) { return QPoint(10, RegisterRowHeight + (row - frame_->Grid->TopRow()) * rh + 4); };
  Run({
      [&] {
        frame_->SelectLine(current, false);
        frame_->CurCheckNo = 3;
      },
      [&] { UserClick(frame_->CheckPaintBox, markPoint(current)); },
      [&] {
        EXPECT_TRUE(frame_->ActLineModified);
        EXPECT_EQ(StoredType(currentNo).at(1), u'0');  // the current line keeps its change pending
        UserClick(frame_->CheckPaintBox, markPoint(other));
      },
      [&] {
        EXPECT_EQ(StoredType(otherNo).at(1), u'3');  // stored at once
        EXPECT_TRUE(frame_->ActLineModified);
        EXPECT_EQ(frame_->CurrentRow, current);
        frame_->grab().save(QStringLiteral("/tmp/i43_marks.png"));
      },
  });
  ASSERT_TRUE(frame_->Closed());
  EXPECT_EQ(StoredType(currentNo).at(1), u'3');
}

// The bulk change to a new category disables the register and opens its progress window before
// the category's dialog (the window steps aside while the dialog runs); a cancelled dialog closes
// the window and enables the register again.
TEST_F(ActualLinesTest, BulkChangeToANewCategoryDisablesFirstAndCancelUndoesIt) {
  for (int day = 1; day <= 24; ++day)
    Store(Line(QStringLiteral("2024/05/%1").arg(day, 2, 10, QLatin1Char('0')), kYen, u"7A000001"_qs, -100 - day));
  // The expense section's new-category row, as a data set's list holds it.
  CategoryList->Insert(CategoryList->IndexOfKey(u"9H900000"_qs), u".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N"_qs);
  ScopedMessageResponder boxes;
  bool enabledDuring = true, progressDuring = false;
  int calls = 0;
  nk::ActualServices().ExecuteCategoryAdd = [&](const QString&, int, QString&) {
    ++calls;
    enabledDuring = frame_->isEnabled();
    progressDuring = nk::ProgBarWindow() != nullptr;  // opened, stepped aside for the dialog
    return static_cast<int>(mrCancel);
  };
  Open();
  const int row = frame_->Grid->RowCount() - 4;  // the last stored line, in view
  ASSERT_GT(row, 0);
  ASSERT_FALSE(frame_->Grid->CellRect(0, row).IsEmpty());
  const QString category = frame_->Grid->Cells(2, row);
  const QStringList before = StoredAmounts();
  Run({
      [&] { UserClick(frame_->Grid->viewport(), CellCentre(0, row), Qt::RightButton); },
      [&] { ChooseMenu("AllLineCatRepPopMenu"); },
      [&] { ChooseCode(u"7N900000"_qs); },
      [&] {},
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(progressDuring);
  EXPECT_TRUE(frame_->isEnabled());
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  EXPECT_EQ(StoredAmounts(), before);
  EXPECT_EQ(frame_->Grid->Cells(2, row), category);
}

// The bulk mark and category commands store every changed line but the one being edited: that
// line keeps its pending change (and asks nothing) until the user leaves it.
TEST_F(ActualLinesTest, BulkCommandsLeaveTheLineBeingEditedToBeStoredWhenLeft) {
  struct Case {
    const char* name;
    std::function<void()> choose;  // with the register's pop-up menu open
    QChar otherMark;               // the mark stored on another line
    QString otherCategory;         // the category shown on another line
  } cases[] = {
      {"全行にチェックマークを付ける",
       [] {
         ChooseMenu("AllLineCheckOnPopMenu");
         ChooseMenu("AllLineCheck1OnPopMenu");
       },
       u'1', u"7A000001"_qs},
      {"全行のカテゴリーの一括変更",
       [] {
         ChooseMenu("AllLineCatRepPopMenu");
         ChooseCode(u"7A800000"_qs);
       },
       u'0', u"7A800000"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ScopedMessageResponder boxes;
    Open();
    const int current = RowOf(u"-1280"_qs);
    const int other = RowOf(u"-820"_qs);
    ASSERT_GT(current, 0);
    const QString otherNo = frame_->Grid->Cells(0, other);
    Run({
        [&] { UserClick(frame_->Grid->viewport(), CellCentre(5, current)); },
        [&] {
          ASSERT_EQ(frame_->EditCol, 5);
          Type(u"1500"_qs);
          Press(Qt::Key_Return);
        },
        [&] { UserClick(frame_->Grid->viewport(), CellCentre(0, current), Qt::RightButton); },
        [&] { c.choose(); },
        [&] {},
    });
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(frame_->CurrentRow, current);
    EXPECT_TRUE(frame_->ActLineModified);
    EXPECT_TRUE(StoredAmounts().contains(u"2024/05/07 -1280"_qs)) << "the line being edited is not stored yet";
    EXPECT_EQ(StoredType(otherNo).at(1), c.otherMark);
    EXPECT_EQ(frame_->Grid->Cells(2, other), c.otherCategory);
    ASSERT_TRUE(frame_->Closed());
    EXPECT_TRUE(StoredAmounts().contains(u"2024/05/07 -1500"_qs)) << "stored when left";
  }
}

TEST_F(ActualLinesTest, CategoryReplacementByMark) {
  ScopedMessageResponder boxes;
  Open();
  struct Mark {
    const char* amount;
    QChar mark;
  } marks[] = {{"-820", u'3'}, {"-1280", u'1'}, {"-3450", u'0'}};
  for (const Mark& m : marks) {
    const int r = RowOf(QString::fromLatin1(m.amount));
    frame_->SelectLine(r, false);
    frame_->Grid->MoveTo(1, r);
    if (m.mark != u'0') frame_->CheckOnPopMenuClick(m.mark.unicode() - u'0');
  }
  frame_->SelectLine(frame_->Grid->RowCount() - 2, false);
  auto categoryOf = [&](const char* amount) { return frame_->Grid->Cells(2, RowOf(QString::fromLatin1(amount))); };
  auto replace = [&](const QString& what, const QString& code) {
    frame_->CatRepEdit->setText(what);
    frame_->CatList = QStringList{QStringLiteral(".3") + code + QStringLiteral("\tx")};
    frame_->CatRepSelected(0);
  };
  replace(QStringLiteral("CHECK3"), QStringLiteral("7A800000"));
  EXPECT_EQ(categoryOf("-820"), u"7A800000");
  EXPECT_EQ(categoryOf("-1280"), u"7A000001");
  replace(QStringLiteral("CHECK0"), QStringLiteral("7A800000"));
  EXPECT_EQ(categoryOf("-1280"), u"7A800000");
  EXPECT_EQ(categoryOf("-3450"), u"7A000001");  // no mark
  ASSERT_TRUE(frame_->Closed());
  TFileGrid grid;
  grid.SetFixedRows(0);
  grid.SetRowCount(1);
  const int n = form_->ActualRead(nullptr, rtAct, &grid, TObjRec{u".31A000001"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), kYen}, 0);
  int replaced = 0;
  for (int i = 0; i < n; ++i) replaced += grid.Cells(2, 2 * i + 1) == u"7A800000";
  EXPECT_EQ(replaced, 2);
}

TEST_F(ActualLinesTest, BulkDeleteSkipsGeneratedLinesAndKeepsALineWhoseStoreFails) {
  struct Case {
    const char* name;
    bool onlyLoans;
    int failOnStore;  // 0: none
    QString message;
    int storedLeft;  // stored lines left, the loan line included
  } cases[] = {
      {"all lines", false, 0, u"指定したアクチュアルデータを一括削除しました。"_qs, 1},
      {"one store fails", false, 2, u"指定したアクチュアルデータを一括削除しました。"_qs, 2},
      {"only a loan line", true, 0, u"削除されたアクチュアルデータはありません。"_qs, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.onlyLoans) {
      for (const QString& no : Keys()) {
        nk::OpenedTable open(*form_->ActualTable, 1);
        form_->ActualTable->Find(no);
        form_->ActualTable->Delete();
      }
      form_->ViewerMake(false);
    }
    Store(Line(u"2024/05/15"_qs, kYen, u"7A000001"_qs, -700, u"1000000"_qs));  // a loan line
    ScopedMessageResponder boxes(mrYes);
    Open();
    int stores = 0;
    if (c.failOnStore > 0) {
      TActualFrame* f = frame_;
      nk::Journal().ActLineModified = [f, &stores, &c]() -> bool& {
        if (++stores == c.failOnStore) throw Exception(u"Actual Data File Structure Error"_qs);
        return f->ActLineModified;
      };
    }
    frame_->AllLineCutPopMenuClick();
    EXPECT_TRUE(boxes.Texts().contains(c.message)) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(StoredAmounts().size(), c.storedLeft);
    EXPECT_TRUE(StoredAmounts().contains(u"2024/05/15 -700"_qs));
    EXPECT_FALSE(LineCutRunning);
    EXPECT_TRUE(frame_->isEnabled());
    // Every line the grid keeps is one still stored, then the new empty line.
    const int last = frame_->Grid->RowCount() - 2;
    for (int r = 1; r < last; r += 2) EXPECT_FALSE(IsZeroText(frame_->Grid->Cells(0, r))) << r;
    EXPECT_TRUE(IsZeroText(frame_->Grid->Cells(0, last)));
  }
}

TEST_F(ActualLinesTest, ButtonKindByPressPositionAndLineState) {
  ScopedMessageResponder boxes;
  Store(Line(u"2024/05/20"_qs, kYen, u"7A000001"_qs, -99, u"1000000"_qs));
  Store(Line(u"2024/05/21"_qs, kYen, u"7A000001"_qs, -98, u"0001000"_qs));
  Open();
  struct Case {
    const char* name;
    int row;
    bool modified;
    bool left;
    TActualFrame::TBtnKind kind;
  } cases[] = {
      {"left half", RowOf(u"-820"_qs), false, true, TActualFrame::bkDel},
      {"changed line", RowOf(u"-820"_qs), true, false, TActualFrame::bkRep},
      {"stored unchanged line", RowOf(u"-820"_qs), false, false, TActualFrame::bkAdd},
      {"new unchanged line", frame_->Grid->RowCount() - 2, false, false, TActualFrame::bkElse},
      {"loan line", RowOf(u"-99"_qs), false, false, TActualFrame::bkLoan},
      {"trade line", RowOf(u"-98"_qs), false, true, TActualFrame::bkTrad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame_->CurrentRow = c.row;
    frame_->ActLineModified = c.modified;
    const TRect r = frame_->Grid->CellRect(6, c.row + 1);
    EXPECT_EQ(frame_->ButtonKindAt(c.left ? r.Left + 2 : r.Right - 2), c.kind);
  }
  frame_->ActLineModified = false;
  frame_->CurrentRow = -1;
  frame_->SelectLine(RowOf(u"-820"_qs), false);
  const int row = RowOf(u"-820"_qs);
  Run({
      [&] {
        frame_->grab().save(QStringLiteral("/tmp/i43_buttons.png"));
        const TRect r = frame_->Grid->CellRect(6, row + 1);
        UserClick(frame_->Grid->viewport(), QPoint(r.Left + 3 * (r.Right - r.Left) / 4, (r.Top + r.Bottom) / 2));
      },
  });
  EXPECT_EQ(frame_->CurrentRow, frame_->Grid->RowCount() - 2);  // "追加" goes to the empty last line
}

TEST_F(ActualLinesTest, CtrlAOpensTheTransferDialogForTheLine) {
  ScopedMessageResponder boxes;
  Open();
  const int row = RowOf(u"-820"_qs);
  QString source, destination;
  Run({
      [&] { UserClick(frame_->Grid->viewport(), CellCentre(5, row)); },  // the editor on the amount
      [&] {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [&, poll] {
          if (auto* f = qobject_cast<TMovingForm*>(QApplication::activeModalWidget()); f != nullptr && f->isVisible()) {
            source = f->AccNo1;
            destination = f->AccNo2;
            f->grab().save(QStringLiteral("/tmp/i43_moving.png"));
            UserClick(f->CancelBtn);
            return;
          }
          QTimer::singleShot(10, *poll);
        };
        QTimer::singleShot(10, *poll);
        UserKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      },
  });
  EXPECT_EQ(source, kYen);  // an expense line opens with the line's account as source
  EXPECT_TRUE(destination.isEmpty());
  // Cancelled: the cursor stands on the category cell, where the transfer would have been chosen.
  // The window system gives the register's window the activation back.
  Run({[&] { host_->activateWindow(); }, [] {}});
  EXPECT_EQ(frame_->CurrentRow, row);
  EXPECT_EQ(frame_->Grid->Col(), 2);
  EXPECT_EQ(frame_->Grid->Row(), row);
  EXPECT_EQ(frame_->EditCol, 2);
  EXPECT_TRUE(frame_->Panel->isVisible());
}

// A line dragged past two lines of its date lands there in the stored order too, downwards and
// upwards: the order read back is the order the register showed.
TEST_F(ActualLinesTest, DragPastSeveralLinesOfTheDateStoresTheShownOrder) {
  struct Case {
    const char *from, *to;
    QStringList order;  // the lines of 2024/05/11 after the drag, in stored order
  } cases[] = {  // the second starts from the order the first left
      {"-3450", "-600", {"-500", "-600", "-3450"}},
      {"-3450", "-500", {"-3450", "-500", "-600"}},
  };
  Store(Line(u"2024/05/11"_qs, kYen, u"7A000001"_qs, -500));
  Store(Line(u"2024/05/11"_qs, kYen, u"7A000001"_qs, -600));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    ScopedMessageResponder boxes;
    Open();
    const int from = RowOf(QLatin1String(c.from)), to = RowOf(QLatin1String(c.to));
    ASSERT_GT(from, 0);
    ASSERT_GT(to, 0);
    QStringList shown;
    Run({
        [&] { UserPress(frame_->Grid->viewport(), CellCentre(0, from)); },
        [&] { DragTo(CellCentre(0, from) + QPoint(0, from < to ? 3 : -3)); },
        [&] { DragTo(CellCentre(0, to)); },
        [&] { UserRelease(frame_->Grid->viewport(), CellCentre(0, to)); },
        [&] {
          for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
            if (frame_->Grid->Cells(1, r) == u"2024/05/11") shown << frame_->Grid->Cells(4, r).section(u';', 0, 0);
        },
    });
    EXPECT_EQ(shown, c.order);
    ASSERT_TRUE(frame_->Closed());
    QStringList stored;
    for (const QString& s : StoredAmounts())
      if (s.startsWith(u"2024/05/11 ")) stored << s.section(u' ', 1);
    EXPECT_EQ(stored, c.order);
  }
}

}  // namespace
}  // namespace nktest
