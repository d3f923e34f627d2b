// The register under the mouse and the keys, over an account that brings a balance in from
// before the period (the opening line "<繰越残高>"): whatever makes the opening line current and
// then leaves it keeps it and every balance below it, on screen and in the register's report;
// presses in the line's own cells (column 0, the source cell) make the line current without an
// editor and offer the line menu, other cells offer none; a release on the group cell's right
// part selects the group; the editor's Ctrl+Up/Down move the cursor, the grid ignores the keys it
// does not handle; the report button leaves the cursor on the date column; a line whose amount
// is cleared leaves the grid once the store deleted it, and a press on a lower line's number
// makes that line current.
#include <QFile>
#include <QMenu>

#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "store/CommonIni.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

class ActualMouseKeysTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    // April's salary: the May register opens with 1,000,000 brought in.
    Store(Line(u"2024/04/25"_qs, u"1A000001"_qs, u"6A000001"_qs, 1000000));
    nk::ReportLibraryServices().Call = [this](nk::ReportLibrary, intptr_t, QString&) {
      ++reports;
      return 0;
    };
    Open();
  }
  void TearDown() override {
    if (QWidget* p = OpenPopup()) p->close();
    nk::ResetReportLibraryCalls();
    ActualFrameTest::TearDown();
  }
  QPoint At(int c, int r) const { return frame_->Grid->CellRect(c, r).ToQRect().center(); }
  void Click(int c, int r, Qt::MouseButton b = Qt::LeftButton) { UserClick(frame_->Grid->viewport(), At(c, r), b); }
  // Every line of the grid as "key date total" (the totals as the register holds them).
  QStringList Balances() {
    frame_->FlushCarry();
    QStringList out;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      out << frame_->Grid->Cells(0, r) + u' ' + frame_->Grid->Cells(1, r) + u' ' +
                 frame_->Grid->Cells(6, r).section(u';', 1, 1);
    return out;
  }
  // The same of every line the report button handed on (the new line stays out).
  static QStringList ReportBalances() {
    QFile file(nk::RepoDataPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& line : nk::FromAnsi(file.readAll()).split(u"\r\n"_qs, Qt::SkipEmptyParts)) {
      const QStringList cells = nk::SplitCommaText(line, false);
      out << cells.value(0) + u' ' + cells.value(1) + u' ' + cells.value(6).section(u';', 1, 1);
    }
    return out;
  }
  bool EditorShown() const { return frame_->Panel->isVisible(); }
  // Saves the register's picture into the folder NK_SHOT_DIR names (nothing when unset).
  void Shot(const char* name) const {
    if (qEnvironmentVariableIsSet("NK_SHOT_DIR"))
      frame_->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + u'/' + QLatin1String(name));
  }
  int reports = 0;
};

// Each move is one user step; after it the opening line is still the first line, the balances
// are the ones the register opened with, and the current line is the one given.
TEST_F(ActualMouseKeysTest, TheOpeningLineAndTheBalancesStayWhateverMovesTheCurrentLine) {
  ScopedMessageResponder boxes;
  TFileGrid* g = frame_->Grid;
  ASSERT_EQ(g->Cells(0, 1), u"SYSLINE1");
  const QStringList opened = Balances();
  ASSERT_EQ(opened.size(), 8);  // the opening line, six lines, the new line
  EXPECT_TRUE(opened[0].endsWith(u" 1000000")) << opened[0].toStdString();
  EXPECT_TRUE(opened[1].endsWith(u" 999180")) << opened[1].toStdString();
  struct Move {
    const char* what;
    std::function<void()> act;
    int current;  // first row of the current line afterwards
  };
  const Move moves[] = {
      {"a click on the opening line's date", [&] { Click(1, 1); }, 1},
      {"a click on another line", [&] { Click(1, 7); }, 7},
      {"a click on the opening line's number", [&] { Click(0, 1); }, 1},
      {"a click on a line's category", [&] { Click(2, 9); }, 9},
      {"a click on the opening line's second row", [&] { Click(2, 2); }, 1},
      {"Down from the opening line", [&] { UserKey(g, Qt::Key_Down); }, 3},
      {"Up from the first line's category into the opening line", [&] { UserKey(frame_->Edit, Qt::Key_Up); }, 1},
      {"Ctrl+Home on the opening line", [&] { UserKey(g, Qt::Key_Home, Qt::ControlModifier); }, 1},
      {"Enter on the opening line", [&] { UserKey(g, Qt::Key_Return); }, 3},
      {"Up into the opening line and a click on the last stored line", [&] {
         UserKey(frame_->Edit, Qt::Key_Up);
         Click(1, 13);
       }, 13},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    Run({m.act, [] {}});
    EXPECT_EQ(frame_->CurrentRow, m.current);
    if (&m == &moves[1]) Shot("register-carry-left.png");
    EXPECT_EQ(g->Cells(0, 1), u"SYSLINE1");
    EXPECT_EQ(Balances(), opened);
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();

  // The report prints what the register shows: the opening line and the stored lines.
  Run({[&] { Click(0, 1); }, [&] { UserClick(frame_->ReportBtn); }});
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(ReportBalances(), opened.mid(0, 7));
  EXPECT_EQ(Balances(), opened);
}

// Presses on the line's own cells and on the others, left and right, in the order the window
// system delivers them (on X11 the context menu comes with the right press).
TEST_F(ActualMouseKeysTest, PressesOnALineSelectItsButtonColumnOrTheGroupAndOfferTheMenuOnItsOwnCells) {
  ScopedMessageResponder boxes;
  struct Case {
    const char* what;
    int col, row;
    Qt::MouseButton button;
    int current;  // first row of the current line afterwards
    int selCol, selRow;
    bool editor;  // the editor stands on the selected cell
    bool menu;    // the line menu is open
  };
  const Case cases[] = {
      {"left on column 0", 0, 7, Qt::LeftButton, 7, 6, 7, false, false},
      {"left on the source cell", 1, 10, Qt::LeftButton, 9, 6, 10, false, false},
      {"right on column 0", 0, 11, Qt::RightButton, 11, 6, 11, false, true},
      {"right on the source cell", 1, 6, Qt::RightButton, 5, 6, 6, false, true},
      {"right on the category", 2, 9, Qt::RightButton, 5, 6, 6, false, false},
      {"right on an amount", 5, 7, Qt::RightButton, 5, 6, 6, false, false},
      {"right on the opening line's column 0", 0, 1, Qt::RightButton, 1, 6, 1, false, false},
      {"left on the group's right part", 5, 8, Qt::LeftButton, 7, 3, 8, true, false},
      {"left on the group's middle part", 4, 12, Qt::LeftButton, 11, 3, 12, true, false},
      {"left on the date", 1, 13, Qt::LeftButton, 13, 1, 13, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* menu = nullptr;
    Run({[&] { Click(c.col, c.row, c.button); },
         [&] {
           menu = OpenPopup();
           if (menu) UserKey(menu, Qt::Key_Escape);
         },
         [] {}});
    EXPECT_EQ(frame_->CurrentRow, c.current);
    EXPECT_EQ(frame_->Grid->Col(), c.selCol);
    EXPECT_EQ(frame_->Grid->Row(), c.selRow);
    EXPECT_EQ(EditorShown(), c.editor);
    if (c.editor) {
      EXPECT_EQ(frame_->EditCol, c.selCol);
    }
    EXPECT_EQ(menu != nullptr, c.menu);
    if (&c == &cases[0]) Shot("register-column0.png");
    if (menu) {
      EXPECT_EQ(menu, static_cast<QWidget*>(frame_->findChild<QMenu*>(u"ActPopupMenu"_qs)));
    }
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// Keys in the editor and on the grid: Ctrl+Up/Down in the editor move the cursor and leave the
// lines where they are; the grid's Home, End, Ctrl+Home, Ctrl+End and other keys do nothing;
// Ctrl+Down on the grid still moves the line.
TEST_F(ActualMouseKeysTest, EditorCtrlArrowsMoveTheCursorAndTheGridIgnoresItsOwnMoves) {
  ScopedMessageResponder boxes;
  TFileGrid* g = frame_->Grid;
  const QString line7 = g->Cells(0, 7), line9 = g->Cells(0, 9);
  struct Case {
    const char* what;
    QWidget* target;  // nullptr: the grid
    int key;
    Qt::KeyboardModifiers mods;
    int selCol, selRow;
  };
  const Case editorKeys[] = {
      {"Ctrl+Down in the editor", frame_->Edit, Qt::Key_Down, Qt::ControlModifier, 1, 9},
      {"Ctrl+Up in the editor", frame_->Edit, Qt::Key_Up, Qt::ControlModifier, 1, 7},
  };
  Run({[&] { Click(1, 7); }});
  for (const Case& c : editorKeys) {
    SCOPED_TRACE(c.what);
    Run({[&] { UserKey(c.target, c.key, c.mods); }, [] {}});
    EXPECT_EQ(g->Col(), c.selCol);
    EXPECT_EQ(g->Row(), c.selRow);
    EXPECT_EQ(frame_->CurrentRow, c.selRow);
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(g->Cells(0, 7), line7);
    EXPECT_EQ(g->Cells(0, 9), line9);
  }
  // On the grid (the button column of line 7: no editor).
  Run({[&] { Click(0, 7); }});
  ASSERT_EQ(QApplication::focusWidget(), g);
  const Case gridKeys[] = {
      {"Home", g, Qt::Key_Home, Qt::NoModifier, 6, 7},
      {"End", g, Qt::Key_End, Qt::NoModifier, 6, 7},
      {"Ctrl+Home", g, Qt::Key_Home, Qt::ControlModifier, 6, 7},
      {"Ctrl+End", g, Qt::Key_End, Qt::ControlModifier, 6, 7},
      {"a letter", g, Qt::Key_X, Qt::NoModifier, 6, 7},
      {"Ctrl+Down moves the line", g, Qt::Key_Down, Qt::ControlModifier, 6, 9},
  };
  for (const Case& c : gridKeys) {
    SCOPED_TRACE(c.what);
    Run({[&] { UserKey(c.target, c.key, c.mods); }, [] {}});
    EXPECT_EQ(g->Col(), c.selCol);
    EXPECT_EQ(g->Row(), c.selRow);
    EXPECT_EQ(frame_->CurrentRow, c.selRow);
    EXPECT_FALSE(EditorShown());
  }
  EXPECT_EQ(g->Cells(0, 9), line7);  // only Ctrl+Down moved it
  EXPECT_EQ(g->Cells(0, 7), line9);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// Right leaves the editor only from the end of its text: a text the editor was placed with is
// selected from its start, so the first Right only ends the selection and the second moves on.
TEST_F(ActualMouseKeysTest, RightLeavesTheEditorOnlyFromTheEndOfItsText) {
  ScopedMessageResponder boxes;
  TFileGrid* g = frame_->Grid;
  struct Case {
    const char* what;
    int col, row;          // the cell clicked
    int firstCol, firstRow;  // after the first Right
    int nextCol, nextRow;    // after the second
  } cases[] = {
      {"a date", 1, 7, 1, 7, 2, 7},
      {"an amount", 5, 7, 5, 7, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run({[&] { Click(c.col, c.row); },
         [&] {
           ASSERT_TRUE(EditorShown());
           ASSERT_TRUE(frame_->Edit->hasSelectedText());
           UserKey(frame_->Edit, Qt::Key_Right);
         },
         [&] {
           EXPECT_EQ(g->Col(), c.firstCol);
           EXPECT_EQ(g->Row(), c.firstRow);
           EXPECT_TRUE(EditorShown());
           UserKey(QApplication::focusWidget(), Qt::Key_Right);
         },
         [] {}});
    EXPECT_EQ(g->Col(), c.nextCol);
    EXPECT_EQ(g->Row(), c.nextRow);
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// An amount changed in the editor and taken back by the undo command (as the main window calls
// it) is the amount it was to the last unit, also in the millions and with its decimals.
TEST_F(ActualMouseKeysTest, UndoOfAnAmountBringsBackTheExactAmount) {
  ScopedMessageResponder boxes;
  ASSERT_TRUE(frame_->Closed());
  Store(Line(u"2024/05/20"_qs, u"1A000001"_qs, u"7A000001"_qs, -1234567));
  Store(Line(u"2024/05/21"_qs, u"1A000001"_qs, u"6A000001"_qs, 12345678));
  // Grouped with its decimals, as the undo keeps it, longer than twenty characters.
  TActData large = Line(u"2024/05/22"_qs, u"1A000001"_qs, u"7A000001"_qs, 0);
  large.AValue.raw = -1234567890123452500;
  Store(large);
  Open();
  TFileGrid* g = frame_->Grid;
  struct Case {
    const char* date;
    int col;
    const char* amount;
  } cases[] = {
      {"2024/05/20", 5, "-1234567"},
      {"2024/05/21", 4, "12345678"},
      {"2024/05/22", 5, "-123456789012345.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    int row = -1;
    for (int r = 1; r + 1 < g->RowCount(); r += 2)
      if (g->Cells(1, r) == QLatin1String(c.date)) row = r;
    ASSERT_GT(row, 0);
    Run({[&] { Click(c.col, row); },
         [&] {
           frame_->Edit->selectAll();
           Type(u"2000"_qs);
           Press(Qt::Key_Return);
         },
         [&] {
           ASSERT_NE(g->Cells(4, row).section(u';', 0, 0), QLatin1String(c.amount));
           QString name, text;
           Integer col = 0, r = 0;
           GetUndoInfo(name, text, col, r);
           ASSERT_EQ(name, u"ActGridEditChange");
           frame_->UndoGridEdit(text, col, r);
         },
         [] {}});
    EXPECT_EQ(Currency::FromDouble(ParseFloat(g->Cells(4, row).section(u';', 0, 0))).raw,
              Currency::FromDouble(ParseFloat(QLatin1String(c.amount))).raw)
        << g->Cells(4, row).toStdString();
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// A line changed before the focus went elsewhere is current again when the user comes back to it
// and is stored only when the user leaves it.
TEST_F(ActualMouseKeysTest, ALineLeftForAnotherControlIsStoredOnlyWhenTheUserLeavesIt) {
  ScopedMessageResponder boxes;
  const auto stored = [&] { return StoredAmounts().contains(u"2024/05/11 -999"_qs); };
  Run({[&] { Click(5, 7); },
       [&] {
         frame_->Edit->selectAll();
         Type(u"999"_qs);
         UserClick(other_);
       },
       [&] {
         EXPECT_EQ(frame_->CurrentRow, -1);
         Click(5, 7);  // back on the same cell
       },
       [&] {
         EXPECT_EQ(frame_->CurrentRow, 7);
         EXPECT_TRUE(frame_->ActLineModified);
         EXPECT_FALSE(stored());
         EXPECT_TRUE(EditorShown());
         Click(1, 9);
       },
       [] {}});
  EXPECT_EQ(frame_->CurrentRow, 9);
  EXPECT_TRUE(stored()) << StoredAmounts().join(u',').toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// The report button stores the line and puts the cursor on the date column of the line it was on.
TEST_F(ActualMouseKeysTest, TheReportButtonStoresTheLineAndSelectsTheDateColumn) {
  ScopedMessageResponder boxes;
  Run({[&] { Click(5, 7); },
       [&] {
         ASSERT_EQ(frame_->EditCol, 5);
         frame_->Edit->selectAll();
         Type(u"900"_qs);
         UserClick(frame_->ReportBtn);
       },
       [] {}});
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(frame_->Grid->Col(), 1);
  EXPECT_EQ(frame_->Grid->Row(), 7);
  EXPECT_TRUE(StoredAmounts().join(u',').contains(u" -900")) << StoredAmounts().join(u',').toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// A stored line whose amount the user clears is deleted by the store when it is left and leaves
// the grid at once, also a transfer between currencies whose other-currency amount stays in its
// cell (it once stayed on screen as a new line). The line the user went to is current, also when
// reached by a press on its number or by Enter below the deleted line (the cursor once
// landed two rows too low, and the line menu cut the line after the one pressed); a cleared line
// moved by Ctrl+Down leaves the grid instead of moving on as an empty line; the register then
// shows what a new reading of the account shows.
TEST_F(ActualMouseKeysTest, AClearedLineLeavesTheGridOnceTheStoreDeletedIt) {
  ScopedMessageResponder boxes;
  ASSERT_TRUE(frame_->Closed());
  TActData transfer = Line(u"2024/05/20"_qs, u"1A000001"_qs, u"1A000002"_qs, -15000, u"0000200"_qs);
  transfer.CValue = Currency::FromInt(100);
  Store(transfer);
  Store(Line(u"2024/05/26"_qs, u"1A000001"_qs, u"7A000001"_qs, -500));
  Store(Line(u"2024/05/27"_qs, u"1A000001"_qs, u"7A000001"_qs, -600));
  Store(Line(u"2024/05/28"_qs, u"1A000001"_qs, u"7A000001"_qs, -700));
  enum Leave { kClick, kUpdate, kOther, kNumber, kEnter, kCtrlDown, kCut };
  struct Case {
    const char* what;
    QString amount;  // the line cleared, by its stored amount
    Leave leave;     // how it is left: towards the line two lines below it (Enter and Ctrl+Down:
                     // the next line; the update button: none)
  } cases[] = {
      {"a plain line left by a click on a lower line's date", u"-3450"_qs, kClick},
      {"a plain line left for another control, then a click", u"-960"_qs, kOther},
      {"a transfer between currencies left by a click", u"-15000"_qs, kClick},
      {"a transfer between currencies stored by its update button", u"-15000"_qs, kUpdate},
      {"a plain line left by a press on a lower line's number", u"-820"_qs, kNumber},
      {"a plain line left by Enter past its memo and group", u"-1280"_qs, kEnter},
      {"a plain line moved down by Ctrl+Down on the grid", u"-500"_qs, kCtrlDown},
      {"a plain line left by a right press on a lower line's number, whose line is cut", u"-2100"_qs, kCut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.amount == u"-15000" && !StoredAmounts().contains(u"2024/05/20 -15000"_qs)) Store(transfer);
    Open();
    TFileGrid* g = frame_->Grid;
    int row = -1;
    for (int r = 1; r + 1 < g->RowCount(); r += 2)
      if (g->Cells(4, r).section(u';', 0, 0) == c.amount) row = r;
    ASSERT_GT(row, 0);
    const int target = c.leave == kUpdate     ? row
                       : c.leave == kEnter || c.leave == kCtrlDown ? row + 2
                                              : row + 4;
    ASSERT_LT(target, g->RowCount() - 2);
    const QString targetKey = g->Cells(0, target), targetAmount = g->Cells(4, target).section(u';', 0, 0);
    const int rows = g->RowCount();
    Run({[&] { Click(5, row); },
         [&] {
           ASSERT_EQ(frame_->EditCol, 5);
           frame_->Edit->selectAll();
           UserKey(frame_->Edit, Qt::Key_Delete);
           switch (c.leave) {
             case kClick: Click(1, target); break;
             case kUpdate: UserClick(g->viewport(), QPoint(g->CellRect(6, row + 1).Right - 3, At(6, row + 1).y())); break;
             case kOther: UserClick(other_); break;
             case kNumber: Click(0, target); break;
             case kEnter: for (int i = 0; i < 3; ++i) Press(Qt::Key_Return); break;
             case kCtrlDown: Click(0, row); break;
             case kCut: Click(0, target, Qt::RightButton); break;
           }
         },
         [&] {
           if (c.leave == kOther) Click(1, target);
           if (c.leave == kCtrlDown) UserKey(g, Qt::Key_Down, Qt::ControlModifier);
           if (c.leave != kCut) return;
           auto* menu = qobject_cast<QMenu*>(OpenPopup());
           ASSERT_NE(menu, nullptr);
           for (QAction* a : menu->actions())
             if (a->objectName() == u"LineCutPopMenu") UserClick(menu, menu->actionGeometry(a).center());
         },
         [] {}});
    const QString stored = StoredAmounts().join(u',');
    EXPECT_FALSE(stored.contains(u' ' + c.amount)) << stored.toStdString();
    if (c.leave == kCut) {
      EXPECT_EQ(g->RowCount(), rows - 4);
      EXPECT_FALSE(stored.contains(u' ' + targetAmount)) << stored.toStdString();
    } else {
      EXPECT_EQ(g->RowCount(), rows - 2);
      if (c.leave != kUpdate) {
        ASSERT_GT(frame_->CurrentRow, 0);
        EXPECT_EQ(g->Cells(0, frame_->CurrentRow), targetKey);
        EXPECT_EQ(frame_->CurrentRow, target - 2);
        EXPECT_EQ(g->Row(), frame_->CurrentRow);
      }
    }
    // The lines and totals shown are those read back (the empty new line keeps its own date).
    const auto lines = [&] {
      QStringList out = Balances();
      out.last() = out.last().section(u' ', 2);
      return out;
    };
    const QStringList shown = lines();
    ASSERT_TRUE(frame_->Closed());
    Open();
    EXPECT_EQ(shown, lines());
    EXPECT_EQ(g->Cells(0, 1), u"SYSLINE1");
    ASSERT_TRUE(frame_->Closed());
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}


// Down past a filled last line appends an empty line and goes to its date; on the empty last
// line it stays.
TEST_F(ActualMouseKeysTest, DownPastAFilledLastLineAppendsAnEmptyLine) {
  ScopedMessageResponder boxes;
  TFileGrid* g = frame_->Grid;
  const QString lastKey = g->Cells(0, g->RowCount() - 4);  // the last stored line, above the new one
  ASSERT_FALSE(IsZeroText(lastKey));
  // Opened on that line: no empty line below it.
  frame_->FrameShow(TObjRec{u".31A000001"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A000001"_qs},
                    QString(), u"0;"_qs + lastKey);
  const int rows = g->RowCount(), last = rows - 2;
  ASSERT_EQ(g->Cells(0, last), lastKey);
  Run({[&] { Click(2, last + 1); }});  // the memo
  ASSERT_TRUE(EditorShown());
  Run({[&] { UserKey(frame_->Edit, Qt::Key_Down, Qt::ShiftModifier); }, [] {}});
  EXPECT_EQ(g->RowCount(), rows + 2);
  EXPECT_EQ(g->Row(), rows);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(frame_->CurrentRow, rows);
  // Down again, on the empty line's date and then its memo: no second empty line.
  Run({[&] { UserKey(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier); }, [] {}});
  Run({[&] { UserKey(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier); }, [] {}});
  EXPECT_EQ(g->RowCount(), rows + 2);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace nktest
