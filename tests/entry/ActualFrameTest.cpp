// The register over a fixture account with a month of lines: a line typed with real keys and
// stored, a refused line that keeps its failing cell, a changed line stored after the focus left
// the register, and the running total kept by differences against a full recomputation.
#include <QClipboard>
#include <QGuiApplication>

#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

TEST_F(ActualFrameTest, TypedLineIsStoredAndCloseReturnsToTheViewer) {
  ScopedMessageResponder boxes;
  Open();
  ASSERT_EQ(FrameType, ftActual);
  const int top = frame_->Grid->RowCount() - 2;
  Run({
      [&] {
        EXPECT_EQ(frame_->CurrentRow, top);
        EXPECT_EQ(frame_->EditCol, 1);
        EXPECT_EQ(QApplication::focusWidget(), frame_->Edit);
        Type(u"2024/05/28"_qs);
        Press(Qt::Key_Return);
      },
      [&] {
        EXPECT_EQ(frame_->EditCol, 2);  // the category (picked)
        Press(Qt::Key_Return);
      },
      [&] {
        EXPECT_EQ(frame_->EditCol, 3);  // the account
        Press(Qt::Key_Return);
      },
      [&] {
        EXPECT_EQ(frame_->EditCol, 5);  // an expense skips the in column
        Type(u"1500"_qs);
        Press(Qt::Key_Return);
      },
      [&] {
        EXPECT_EQ(frame_->Grid->Cells(4, top), u"-1500;0");
        EXPECT_EQ(frame_->Grid->Cells(5, top + 1), u"7");
        EXPECT_EQ(frame_->EditRow, top + 1);
        EXPECT_EQ(frame_->EditCol, 2);  // the memo
        Compose(u"スーパー"_qs);
        Press(Qt::Key_Return);
      },
      [&] {
        EXPECT_EQ(frame_->EditCol, 3);  // the group
        Press(Qt::Key_Return);           // past the line: stored, a new line follows
      },
      [&] {
        EXPECT_EQ(frame_->Grid->RowCount(), top + 4);
        EXPECT_FALSE(IsZeroText(frame_->Grid->Cells(0, top)));
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT"));
        UserClick(frame_->CloseBtn);
      },
  });
  EXPECT_EQ(FrameType, ftViewer);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_TRUE(StoredAmounts().contains(u"2024/05/28 -1500"_qs)) << StoredAmounts().join(u',').toStdString();
}

// The category and account cells are picked, not typed: letters typed there leave the cell as
// it was (they once showed in the cell while the line kept its category).
TEST_F(ActualFrameTest, TypingIntoThePickedCellsChangesNothing) {
  ScopedMessageResponder boxes;
  Open();
  const int top = frame_->Grid->RowCount() - 2;
  QStringList seen, cells;
  const auto typeLetters = [&] {
    const QString before = frame_->Edit->text();
    for (int key : {int(Qt::Key_A), int(Qt::Key_B), int(Qt::Key_C)}) UserKey(frame_->Edit, key);
    seen << QString::number(frame_->EditCol) + u':' + (frame_->Edit->text() == before ? u"kept"_qs : frame_->Edit->text());
    cells << frame_->Grid->Cells(frame_->EditCol, top);
  };
  Run({
      [&] { Type(u"2024/05/28"_qs); Press(Qt::Key_Return); },
      [&] { typeLetters(); },
      [&] { Press(Qt::Key_Return); },
      [&] { typeLetters(); },
  });
  EXPECT_EQ(seen, QStringList({"2:kept", "3:kept"}));
  EXPECT_EQ(cells.value(0), frame_->Grid->Cells(2, top));
  EXPECT_EQ(cells.value(1), frame_->Grid->Cells(3, top));
}

TEST_F(ActualFrameTest, RefusedLineStaysOnItsFailingCell) {
  ScopedMessageResponder boxes;
  Open();
  const int top = frame_->Grid->RowCount() - 2;
  Run({
      [&] { Press(Qt::Key_Delete); Press(Qt::Key_Return); },
      [&] { Press(Qt::Key_Return); },
      [&] { Press(Qt::Key_Return); },
      [&] { Type(u"700"_qs); UserClick(frame_->CloseBtn); },
  });
  EXPECT_EQ(boxes.Texts(), QStringList{u"日付を入力してください。"_qs});
  EXPECT_EQ(FrameType, ftActual);  // the register stays
  EXPECT_EQ(frame_->CurrentRow, top);
  EXPECT_EQ(frame_->Grid->Row(), top);
  EXPECT_EQ(frame_->Grid->Col(), 1);
  EXPECT_EQ(StoredAmounts().size(), 6);
}

// A day no calendar has, typed or pasted into the date cell, is refused as no date (not with the
// start-date question, whose OK stored a line no month counts), and nothing is stored.
TEST_F(ActualFrameTest, ADayNoCalendarHasIsRefusedAsNoDate) {
  struct Case {
    const char* name;
    const char* date;
    bool pasted;
    int leave;  // the key that leaves the date cell
  };
  const Case cases[] = {
      {"thirteenth month, typed, Tab", "2026/13/01", false, Qt::Key_Tab},
      {"thirty-second day, typed, Tab", "2026/12/32", false, Qt::Key_Tab},
      {"thirteenth month, pasted, Tab", "2026/13/01", true, Qt::Key_Tab},
      {"thirteenth month, typed, Enter", "2026/13/01", false, Qt::Key_Return},
  };
  TabAsTheMainWindowRoutesIt tab(host_.get(), frame_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder boxes;
    Open();
    const int top = frame_->Grid->RowCount() - 2;
    Run({
        [&] {
          if (c.pasted) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.date));
            UserKey(frame_->Edit, Qt::Key_V, Qt::ControlModifier);
          } else {
            Type(QString::fromLatin1(c.date));
          }
          if (c.leave == Qt::Key_Tab) UserKey(frame_->Edit, Qt::Key_Tab);
          else Press(Qt::Key_Return);
        },
        [&] { Press(Qt::Key_Return); },
        [&] { Press(Qt::Key_Return); },
        [&] { Type(u"1000"_qs); UserClick(frame_->CloseBtn); },
    });
    EXPECT_EQ(boxes.Texts(), QStringList{u"日付を入力してください。"_qs});
    EXPECT_EQ(FrameType, ftActual);  // the register stays on the line
    EXPECT_EQ(frame_->Grid->Row(), top);
    EXPECT_EQ(frame_->Grid->Col(), 1);
    EXPECT_EQ(StoredAmounts().size(), 6);
    // Leaving without the line: Esc drops the edit.
    Run({[&] { Press(Qt::Key_Escape); }, [&] { Press(Qt::Key_Escape); }});
  }
}

// The dates at the ends of the days the register holds, typed and left with Enter or Tab: a day
// no calendar has or none is refused as no date, a day before 1980 or from 2100 on with its own
// words; nothing is stored and the register stays on the line.
TEST_F(ActualFrameTest, ADayOutsideTheHeldDaysIsRefusedInItsOwnWords) {
  const QString noDate = u"日付を入力してください。"_qs, early = u"1980年より前の日付は登録できません。"_qs,
                late = u"2100年以降の日付は登録できません。"_qs;
  struct Case {
    const char* date;
    const QString& message;
  };
  const Case cases[] = {{"2026/02/30", noDate}, {"", noDate},        {"1979/12/31", early},
                        {"2100/01/01", late},   {"9999/12/31", late}};
  TabAsTheMainWindowRoutesIt tab(host_.get(), frame_);
  for (const Case& c : cases)
    for (int leave : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
      SCOPED_TRACE(std::string(c.date) + (leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
      ScopedMessageResponder boxes;
      Open();
      const int top = frame_->Grid->RowCount() - 2;
      Run({
          [&] {
            Press(Qt::Key_Delete);
            Type(QString::fromLatin1(c.date));
            if (leave == Qt::Key_Tab) UserKey(frame_->Edit, Qt::Key_Tab);
            else Press(Qt::Key_Return);
          },
          [&] { Press(Qt::Key_Return); },
          [&] { Press(Qt::Key_Return); },
          [&] { Type(u"1000"_qs); UserClick(frame_->CloseBtn); },
      });
      EXPECT_EQ(boxes.Texts(), QStringList{c.message});
      EXPECT_EQ(FrameType, ftActual);
      EXPECT_EQ(frame_->Grid->Row(), top);
      EXPECT_EQ(frame_->Grid->Col(), 1);
      EXPECT_EQ(StoredAmounts().size(), 6);
      Run({[&] { Press(Qt::Key_Escape); }, [&] { Press(Qt::Key_Escape); }});
    }
}

TEST_F(ActualFrameTest, LineChangedBeforeTheFocusLeftIsStoredOnClose) {
  ScopedMessageResponder boxes;
  Open();
  Run({
      [&] { Press(Qt::Key_Return); },
      [&] { Press(Qt::Key_Return); },
      [&] { Press(Qt::Key_Return); },
      [&] { Type(u"640"_qs); UserClick(other_); },  // the focus leaves the register
      [&] { EXPECT_EQ(frame_->CurrentRow, -1); },
  });
  EXPECT_TRUE(frame_->Closed());
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_EQ(StoredAmounts().size(), 7);
  EXPECT_TRUE(StoredAmounts().join(u',').contains(u" -640"));
}

TEST_F(ActualFrameTest, EnterOnTheSecondRowOfAnEmptyLastLineAddsNoLine) {
  ScopedMessageResponder boxes;
  Open();
  const int rows = frame_->Grid->RowCount();
  Run({
      [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier); },  // from the date to the row below it (a plain Down opens the calendar)
      [&] {
        EXPECT_EQ(frame_->Grid->Row(), rows - 1);
        Press(Qt::Key_Return);
      },
      [&] { Press(Qt::Key_Return); },
      [&] { Press(Qt::Key_Return); },
  });
  EXPECT_EQ(frame_->Grid->RowCount(), rows);
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

// An amount stored with more decimals than its account's currency shows (-1,280.5 yen, shown as
// 1,281) keeps them when the cursor only passes through its cell and the line is left; a
// changed text still changes it.
TEST_F(ActualFrameTest, AmountPassedThroughKeepsItsStoredDecimals) {
  ScopedMessageResponder boxes;
  TActData odd = Line(u"2024/05/09"_qs, u"1A000001"_qs, u"7A000001"_qs, 0);
  odd.AValue = Currency::FromDouble(-1280.5);
  Store(odd);
  TActData other = odd;
  other.JDate = u"2024/05/10"_qs;
  Store(other);
  Open();
  int top = -1;
  for (int r = 1; r < frame_->Grid->RowCount(); r += 2)
    if (frame_->Grid->Cells(1, r) == u"2024/05/09") top = r;
  ASSERT_GT(top, 0);
  const auto cell = [&](int c, int r) { return frame_->Grid->CellRect(c, r).ToQRect().center(); };
  Run({
      [&] { UserClick(frame_->Grid->viewport(), cell(5, top)); },
      [&] {
        EXPECT_EQ(frame_->EditCol, 5);
        EXPECT_EQ(frame_->Edit->text(), u"1,281");
        Press(Qt::Key_Return);  // on to the memo, the amount untouched
      },
      [&] { UserClick(frame_->Grid->viewport(), cell(5, top + 2)); },  // the next line: this one is left
      [&] {
        EXPECT_EQ(frame_->EditCol, 5);
        Type(u"1282"_qs);
        Press(Qt::Key_Return);
      },
      [&] { UserClick(frame_->Grid->viewport(), cell(1, 1)); },
  });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  const QStringList stored = StoredAmounts();
  EXPECT_TRUE(stored.contains(u"2024/05/09 -1280.5"_qs)) << stored.join(u',').toStdString();
  EXPECT_TRUE(stored.contains(u"2024/05/10 -1282"_qs)) << stored.join(u',').toStdString();
}

// The scroll bar counts one position per line and reaches every line: at its end the last line
// (the empty entry line) stands at the top of the grid, as the bar's lower arrow and its groove
// take it there too; its start shows the first line again.
TEST_F(ActualFrameTest, ScrollBarEndBringsTheLastLineToTheTop) {
  for (int d = 1; d <= 28; ++d) Store(Line(nk::DateToText(nk::EncodeDate(2024, 5, d)), u"1A000001"_qs, u"7A000001"_qs, -100 - d));
  Open();
  const int lines = (frame_->Grid->RowCount() - 1) / 2;
  ASSERT_GT(lines, 2 * frame_->BarPageSize);
  QScrollBar* bar = frame_->Bar;
  const QPoint groove(bar->width() / 2, bar->height() - bar->width() - 4);
  QStringList seen;
  Run({
      [&] { QTest::keyClick(bar, Qt::Key_Home); },
      [&] {
        seen << QString::number(frame_->Grid->TopRow());
        for (int i = 0; i < lines; ++i) UserClick(bar, groove);  // page by page to the end
      },
      [&] {
        seen << QString::number(bar->value()) + u':' + QString::number(frame_->Grid->TopRow());
        QTest::keyClick(bar, Qt::Key_Home);
        QTest::keyClick(bar, Qt::Key_End);
      },
      [&] {
        seen << QString::number(bar->value()) + u':' + QString::number(frame_->Grid->TopRow());
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT"));
        QTest::keyClick(bar, Qt::Key_Home);
      },
      [&] { seen << QString::number(bar->value()) + u':' + QString::number(frame_->Grid->TopRow()); },
  });
  const QString end = QString::number(lines) + u':' + QString::number(2 * lines - 1);
  EXPECT_EQ(seen, QStringList({u"1"_qs, end, end, u"1:1"_qs}));
}

TEST_F(ActualFrameTest, RunningTotalByDifferencesEqualsAFullPass) {
  for (int d = 1; d <= 28; ++d)
    Store(Line(QStringLiteral("2024/05/%1").arg(d, 2, 10, QLatin1Char('0')), u"1A000001"_qs, u"7A000001"_qs, -100 * d));
  Open();
  TFileGrid* g = frame_->Grid;
  const int lines = (g->RowCount() - 1) / 2;
  std::mt19937 rng(40);
  for (int step = 0; step < 60; ++step) {
    const int line = 1 + static_cast<int>(rng() % (lines - 1));  // never the opening line
    const int row = 2 * line + 1;
    if (IsSysLine(g->Cells(0, row), 0)) continue;
    const int64_t amount = -static_cast<int64_t>(rng() % 50000);
    g->SetCells(4, row, nk::CurrencyPairText(Currency::FromInt(amount), Currency()));
    frame_->GridCarryCalc(row);
  }
  frame_->FlushCarry();
  QStringList kept, full;
  for (int i = 0; i < lines; ++i) kept << g->Cells(6, 2 * i + 1);
  for (int i = 0; i < lines; ++i) {
    g->SetCells(6, 2 * i + 1, u"RECALC"_qs);
    if (IsSysLine(g->Cells(0, 2 * i + 1), 0)) g->SetCells(6, 2 * i + 1, kept[i]);  // the opening balance
  }
  frame_->GridCarryCalc(-1);
  for (int i = 0; i < lines; ++i) full << g->Cells(6, 2 * i + 1);
  EXPECT_EQ(kept, full);
}

// The full pass reads column 6 in blocks and takes the quick reading of amount texts: it must
// give what the plain route gives, cell by cell through the general number parser, for the
// forms a register holds (opening line, transfers, empty new lines, texts the quick reading
// refuses), numbering every line but the opening one.
TEST_F(ActualFrameTest, FullRunningTotalEqualsAPlainPassOverTheCells) {
  Store(Line(u"2024/05/03"_qs, u"1A000001"_qs, u"1A000002"_qs, -20000, u"0000100"_qs));  // a transfer
  Open();
  TFileGrid* g = frame_->Grid;
  const char* values[] = {"1500",   "-0.5",      "1,500.25", "",       "abc",          "99999999999999.9",
                          "-820;7", "12.34567",  "0",        "-3.25",  "9999999999999.9999"};
  // Lines enough for every form, the fixture's own lines first.
  const int stored = (g->RowCount() - 1) / 2;
  const int lines = stored + static_cast<int>(std::size(values));
  g->SetRowCount(2 * lines + 1);
  for (int i = stored; i < lines; ++i) {
    const int row = 2 * i + 1;
    const QString key = i == stored ? u"SYSLINE1"_qs  // an opening line holds no number
                        : i % 3 == 0 ? u"000000000000"_qs
                                     : QStringLiteral("%1").arg(900000 + i, 12, 10, QLatin1Char('0'));
    g->SetCells(0, row, key);
    g->SetCells(1, row, u"2024/05/30"_qs);
    g->SetCells(6, row + 1, u"stale"_qs);
  }
  for (int i = 0; i < lines; ++i) {
    const QString text = QString::fromUtf8(values[i % std::size(values)]);
    g->SetCells(6, 2 * i + 1, i % 4 == 0 ? text : text + u";123"_qs);
  }
  // The plain pass: each cell through the general parser.
  QStringList want, wantNumbers;
  nk::WideSum total;
  int number = 0;
  for (int i = 0; i < lines; ++i) {
    const Currency v = Currency::FromDouble(ParseFloat(g->Cells(6, 2 * i + 1).section(u';', 0, 0)));
    total += v;
    want << nk::CurrencyPairText(v, total.Within());
    wantNumbers << (IsSysLine(g->Cells(0, 2 * i + 1), 0) ? QString() : QString::number(++number));
  }
  frame_->GridCarryCalc(-1);
  QStringList got, gotNumbers;
  for (int i = 0; i < lines; ++i) {
    got << g->Cells(6, 2 * i + 1);
    gotNumbers << g->Cells(6, 2 * i + 2);
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(gotNumbers, wantNumbers);
  EXPECT_EQ(gotNumbers.value(stored), QString());
  EXPECT_EQ(gotNumbers.value(stored + 1), QString::number(stored + 1));
}

// A register opened again over a longer one shows exactly the grid it showed the first time: the
// longer register's rows are gone, not left behind the new lines or past the last one.
TEST_F(ActualFrameTest, ReopenedRegisterIsTheSameGridAsBefore) {
  for (int d = 1; d <= 28; ++d)
    Store(Line(QStringLiteral("2024/05/%1").arg(d, 2, 10, QLatin1Char('0')), u"1A000002"_qs, u"7A000001"_qs, -10 * d));
  const TObjRec food{u".37A000001"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"7A000001"_qs};
  const TObjRec dollars{u".31A000002"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A000002"_qs};
  const auto cells = [&] {
    QStringList all;
    for (int r = 0; r < frame_->Grid->RowCount(); ++r)
      for (int c = 0; c < 7; ++c) all << frame_->Grid->Cells(c, r);
    return all;
  };
  Open();
  const QStringList first = cells();
  const int rows = frame_->Grid->RowCount();
  frame_->FrameShow(food, QString(), QString());
  frame_->FrameShow(dollars, QString(), QString());
  const int longer = frame_->Grid->RowCount();
  ASSERT_GT(longer, rows + 20);
  Open();
  EXPECT_EQ(frame_->Grid->RowCount(), rows);
  EXPECT_EQ(cells(), first);
  for (int r = rows; r < longer; ++r)
    for (int c = 0; c < 7; ++c) ASSERT_EQ(frame_->Grid->Cells(c, r), QString()) << c << "," << r;
}

TEST_F(ActualFrameTest, BrandHoldingRegisterTotalsQuantities) {
  frame_->FrameShow(TObjRec{u".31A500004"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A500004"_qs},
                    QString(), QString());
  ASSERT_TRUE(frame_->BrandRegister);
  TFileGrid* g = frame_->Grid;
  struct Row {
    const char* date;
    const char* quantity;
    const char* want;  // column 6 afterwards
  } rows[] = {
      {"2024/05/07", "100", "100;100"},
      {"2024/05/20", "-30.5", "-30.5;69.5"},
      {"2024/06/03", "40", "0;69.5"},  // after the period: counts nothing
      {"2024/05/28", "0.125", "0.125;69.625"},
  };
  g->SetRowCount(1);
  for (const Row& r : rows) {
    const int top = g->RowCount();
    g->SetRowCount(top + 2);
    g->SetCells(0, top, u"000000000000"_qs);
    g->SetCells(1, top, QString::fromLatin1(r.date));
    g->SetCells(2, top, u"7A000001"_qs);
    g->SetCells(3, top, u"1A500004"_qs);
    g->SetCells(4, top, u"-1000;0"_qs);
    g->SetCells(6, top, u"RECALC"_qs);
    g->SetCells(0, top + 1, u"0000000;"_qs);
    g->SetCells(1, top + 1, u"10001;00;"_qs + QString::fromLatin1(r.quantity));
  }
  frame_->GridCarryCalc(-1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g->Cells(6, 2 * i + 1), QString::fromLatin1(rows[i].want)) << rows[i].date;
  EXPECT_EQ(g->Cells(6, 8), u"4");
  // One line changed: the totals below it follow.
  g->SetCells(1, 2, u"10001;00;50"_qs);
  g->SetCells(6, 1, u"RECALC"_qs);
  frame_->GridCarryCalc(1);
  EXPECT_EQ(g->Cells(6, 1), u"50;50");
  EXPECT_EQ(g->Cells(6, 7), u"0.125;19.625");
}

// The register of a brand holding shows each trade in its amount columns as the holding sees
// it: a buy's price on the out side and nothing on the in side (an ordinary register would show
// the bought quantity there), an increase or decrease as a grey quantity, amounts of the
// account's currency with its symbol. What the user sees is checked on the painted grid.
TEST_F(ActualFrameTest, BrandHoldingRegisterShowsTheTradesInItsAmountColumns) {
  frame_->FrameShow(TObjRec{u".31A500004"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A500004"_qs},
                    QString(), QString());
  ASSERT_TRUE(frame_->BrandRegister);
  TFileGrid* g = frame_->Grid;
  struct Row {
    const char* date;
    TTRType trade;
    const char* amounts;  // AValue;CValue
    const char* quantity;
    bool in, out;         // the cell shows something
  } rows[] = {
      {"2024/05/07", ttBuy, "-2500;0", "100", false, true},
      {"2024/05/14", ttSell, "1500;0", "-20", true, false},
      {"2024/05/20", ttInc, "0;0", "3", true, false},
      {"2024/05/27", ttDec, "0;0", "-2", false, true},
  };
  g->SetRowCount(1);
  for (const Row& r : rows) {
    const int top = g->RowCount();
    g->SetRowCount(top + 2);
    const QString cells[] = {QStringLiteral("%1").arg(10000 * top, 12, 10, QLatin1Char('0')), QString::fromLatin1(r.date),
                             u"1A500004"_qs, u"1A400003"_qs, QString::fromLatin1(r.amounts), u"0;0"_qs, u"RECALC"_qs};
    for (int c = 0; c < 7; ++c) g->SetCells(c, top, cells[c]);
    g->SetCells(0, top + 1, u"0001000;"_qs);
    g->SetCells(1, top + 1, u"10001;"_qs + TRTypeToCode(r.trade) + u';' + QString::fromLatin1(r.quantity));
  }
  frame_->GridCarryCalc(-1);
  frame_->GridTopRowSet(1, 1);
  QImage shot;
  Run({[&] {
    g->viewport()->repaint();
    shot = g->viewport()->grab().toImage();
    if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame_->grab().save(qEnvironmentVariable("NK_SCREENSHOT"));
  }});
  // A cell shows something when it holds pixels much darker than its background.
  const auto inked = [&](int col, int row) {
    const QRect r = g->CellRect(col, row).ToQRect().adjusted(2, 2, -3, -3);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(shot.pixel(x, y)) < 150) return true;
    return false;
  };
  for (int i = 0; i < 4; ++i) {
    const int row = 2 * i + 1;
    if (row == frame_->CurrentRow) continue;  // the current line shows its empty cells' hints
    EXPECT_EQ(inked(4, row), rows[i].in) << rows[i].date;
    EXPECT_EQ(inked(5, row), rows[i].out) << rows[i].date;
  }
}

}  // namespace
}  // namespace nktest
