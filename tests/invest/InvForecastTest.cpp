// Forecast editing in the investment analysis: which cells take entries, what an accepted or a
// refused entry does to the list, the editor moved by keys, undo, and the entries carried across
// the base-currency box. The editor is driven by clicks and keys while the view's loop runs.
#include "invest/InvForecast.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <QWindow>

#include "common/TestSupport.h"
#include "controls/CompoEsCalc.h"
#include "common/UserInput.h"
#include "data/AmountRange.h"
#include "data/CatalogueCodes.h"
#include "data/RegisterRows.h"
#include "invest/InvGridCells.h"
#include "tests/invest/InvViewFixture.h"

namespace nktest {
namespace {

using nk::inv::ForecastEntryError;
using nk::inv::IsEditCell;
using nk::inv::NextForecastCell;

// A list row: key (state, level, account index, position kind, brand index), name, trade code,
// then fields 4.. as given.
QString ListRow(const QString& key, TTRType type = ttNone, const QString& limit = QString()) {
  return key + QStringLiteral("\tname\t") + (type == ttNone ? QString() : TRTypeToCode(type)) +
         QStringLiteral("\t\t\t\t\t\t\t\t\t") + limit;
}

TEST(ForecastCells, EditableCellsByAnalysisRowAndColumn) {
  struct Case {
    const char* what;
    TInvType type;
    int col, row;
    QString text;
    bool editable;
  };
  const QString spot = ListRow("+2000003" "1" "0000");
  const Case cases[] = {
      {"quantity of a spot holding", itExpect, 12, 1, spot, true},
      {"price of a spot holding", itExpect, 13, 5, spot, true},
      {"fee of a spot holding", itExpect, 15, 5, spot, true},
      {"sale amount", itExpect, 14, 5, spot, false},
      {"profit", itExpect, 16, 5, spot, false},
      {"title row", itExpect, 12, 0, spot, false},
      {"holdings list", itHolder, 12, 1, spot, false},
      {"realised list", itReally, 12, 1, spot, false},
      {"other brand kind", itExpect, 12, 1, ListRow("+2000003" "4" "0001"), true},
      {"margin-sell holding", itExpect, 12, 1, ListRow("-2000003" "5" "0000"), false},
      {"product-buy holding", itExpect, 13, 1, ListRow("-2000003" "8" "0000"), false},
      {"opened margin sell", itExpect, 12, 2, ListRow(".3000003" "5" "0000", ttCreSell), true},
      {"opened margin buy", itExpect, 15, 2, ListRow(".3000003" "6" "0000", ttCreBuy), true},
      {"opened product sell", itExpect, 13, 2, ListRow(".3000003" "7" "0000", ttPossSell), true},
      {"opened product buy", itExpect, 12, 2, ListRow(".3000003" "8" "0000", ttPossBuy), true},
      {"closing trade", itExpect, 12, 2, ListRow(".3000003" "5" "0000", ttBuyBack), false},
      {"purchase", itExpect, 12, 2, ListRow(".3000003" "1" "0000", ttBuy), false},
      {"group", itExpect, 12, 1, ListRow("-1000003" "1" "0000"), false},
      {"total", itExpect, 12, 1, ListRow(".1000000" "0" "0000"), false},
      {"empty list", itExpect, 12, 1, ".000000000000", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEditCell(c.type, c.col, c.row, c.text), c.editable) << c.what;
}

TEST(ForecastCells, NextCellWrapsRoundTheEditableRowsBothWays) {
  // Rows 2, 4 and 7 of 10 (rows 1..9 below the title) take entries.
  const auto editable = [](int, int r) { return r == 2 || r == 4 || r == 7; };
  struct Case {
    bool forward;
    int col, row, newCol, newRow;
  };
  const Case cases[] = {
      {true, 12, 2, 13, 2},  {true, 13, 2, 15, 2},  {true, 15, 2, 12, 4},  {true, 15, 7, 12, 2},
      {false, 15, 4, 13, 4}, {false, 13, 4, 12, 4}, {false, 12, 4, 15, 2}, {false, 12, 2, 15, 7},
  };
  for (const Case& c : cases) {
    int col = 0, row = 0;
    ASSERT_TRUE(NextForecastCell(c.forward, c.col, c.row, 10, editable, col, row)) << c.col << "," << c.row;
    EXPECT_EQ(col, c.newCol) << c.forward << " " << c.col << "," << c.row;
    EXPECT_EQ(row, c.newRow) << c.forward << " " << c.col << "," << c.row;
  }
  // A single editable row has nowhere else to go.
  int col = 0, row = 0;
  const auto one = [](int, int r) { return r == 3; };
  EXPECT_FALSE(NextForecastCell(true, 15, 3, 10, one, col, row));
  EXPECT_FALSE(NextForecastCell(false, 12, 3, 10, one, col, row));
}

// The view on the fixture's holdings, switched to the forecast. A euro brand without rates is
// held too, for the conversion at rate 0.
class InvForecastTest : public InvViewTest {
 protected:
  void SetUp() override {
    InvViewTest::SetUp();
    WriteSteps({{"2024/02/25", ttBuy, "40001", 10, 2000, 20000, 0, 0, true, 8}});
    window_->resize(1400, 600);
    frame_->setGeometry(0, 0, 1400, 600);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), nktest::kWindowWaitMs));
    frame_->FrameInit();
    Act({Choose(frame_->InvTypeCombo, 1)});
    ASSERT_EQ(frame_->InvType, itExpect);
  }
  // Runs the steps inside the event loop, far enough apart for the grid to paint and the editor
  // to follow between them.
  void Act(std::vector<std::function<void()>> steps) {
    QEventLoop loop;
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [&, next](size_t i) {
      if (i >= steps.size()) {
        QTimer::singleShot(40, &loop, &QEventLoop::quit);
        return;
      }
      steps[i]();
      QTimer::singleShot(40, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(40, [next] { (*next)(0); });
    loop.exec();
  }
  // Grid row of the list row named "state+level name" (as Names() gives it).
  int GridRow(const QString& name) const { return static_cast<int>(Names().indexOf(name)) + 1; }
  QString Field(int gridRow, int field) const {
    return GetTabField((*frame_->InvestList)[frame_->IndexList[gridRow]], field);
  }
  void PutField(int gridRow, int field, const QString& value) {
    const int i = frame_->IndexList[gridRow];
    frame_->InvestList->Put(i, SetTabField((*frame_->InvestList)[i], field, value));
  }
  std::function<void()> ClickCell(int col, int row) {
    // Delivered to the window under the point: over an open editor the click lands on it.
    return [this, col, row] { UserClick(GridView(), CellPoint(col, row)); };
  }
  // Keys typed into the window that has the focus.
  std::function<void()> Type(const QString& text) {
    return [this, text] {
      for (QChar ch : text) QTest::keyClick(window_->windowHandle(), ch.toLatin1());
    };
  }
  std::function<void()> Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    return [this, key, mods] { QTest::keyClick(window_->windowHandle(), key, mods); };
  }
  bool EditorOn(int col, int row) const {
    return frame_->Panel->isVisible() && frame_->EditCol == col && frame_->EditRow == row;
  }
};

TEST_F(InvForecastTest, AnAcceptedEntryIsKeptRecomputedAndUndone) {
  const int sony = GridRow("+2 ソニーグループ");
  ASSERT_GT(sony, 0);
  Act({ClickCell(12, sony)});
  ASSERT_TRUE(EditorOn(12, sony));
  EXPECT_EQ(window_->focusWidget(), frame_->Edit);
  const QString shown = frame_->Edit->text();
  EXPECT_EQ(shown, "100");  // the whole holding offered for sale
  EXPECT_EQ(Field(sony, 14), "13000");
  frame_->grab().save("/tmp/inv_forecast.png");

  Act({Type("40"), Key(Qt::Key_Return)});
  EXPECT_EQ(Field(sony, 13), "40");
  EXPECT_EQ(Field(sony, 15), "520000");  // 40 x 13,000
  // Enter after a change keeps the editor on the cell, showing the value as stored.
  EXPECT_TRUE(EditorOn(12, sony));
  EXPECT_EQ(frame_->Edit->text(), "40");
  QString name, text;
  Integer col = 0, row = 0;
  GetUndoInfo(name, text, col, row);
  EXPECT_EQ(name, "InvGridEditChange");
  EXPECT_EQ(text, shown);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, sony);

  // The main window's Undo puts the previous value back and recomputes.
  Act({[this] { EXPECT_TRUE(frame_->UndoGridEdit()); }});
  EXPECT_EQ(Field(sony, 13), "100");
  EXPECT_EQ(Field(sony, 15), "1300000");
  EXPECT_TRUE(EditorOn(12, sony));
  EXPECT_EQ(frame_->Edit->text(), "100");
  GetUndoInfo(name, text, col, row);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_FALSE(frame_->UndoGridEdit());  // nothing left to undo
}

// A refused entry is the last change the user made: Undo then puts back that cell's unchanged
// value and leaves the entry accepted before it.
TEST_F(InvForecastTest, ARefusedEntryBecomesTheUndoBufferAndTheAcceptedOneStays) {
  const int sony = GridRow("+2 ソニーグループ");
  ASSERT_GT(sony, 0);
  Act({ClickCell(12, sony), Type("40"), Key(Qt::Key_Return)});
  ASSERT_EQ(Field(sony, 13), "40");
  ScopedMessageResponder messages;
  Act({ClickCell(13, sony)});
  ASSERT_TRUE(EditorOn(13, sony));
  const QString price = frame_->Edit->text();
  Act({Type("-1"), Key(Qt::Key_Return)});
  ASSERT_EQ(messages.Texts(), QStringList({"マイナスの相場価格を入力することはできません。"}));
  QString name, text;
  Integer col = 0, row = 0;
  GetUndoInfo(name, text, col, row);
  EXPECT_EQ(name, "InvGridEditChange");
  EXPECT_EQ(text, price);
  EXPECT_EQ(col, 13);
  EXPECT_EQ(row, sony);

  Act({[this] { EXPECT_TRUE(frame_->UndoGridEdit()); }});
  EXPECT_EQ(Field(sony, 13), "40");
  EXPECT_EQ(Field(sony, 14), "13000");
  EXPECT_EQ(Field(sony, 15), "520000");
}

// Undo puts back the figure the cell showed, every digit of it: a price converted into the base
// currency can be wider than the twenty characters a figure's reading takes with its separators.
TEST_F(InvForecastTest, UndoPutsBackALongFigureWhole) {
  const int sony = GridRow("+2 ソニーグループ");
  ASSERT_GT(sony, 0);
  const QString big = nk::QuantityText(1.5e17);
  PutField(sony, 14, big);
  Act({ClickCell(12, sony), ClickCell(13, sony)});
  ASSERT_TRUE(EditorOn(13, sony));
  ASSERT_EQ(frame_->Edit->text(), "150,000,000,000,000,000");
  Act({Type("2000"), Key(Qt::Key_Return)});
  ASSERT_EQ(Field(sony, 14), "2000");
  Act({[this] { EXPECT_TRUE(frame_->UndoGridEdit()); }});
  EXPECT_EQ(Field(sony, 14), big);
  EXPECT_EQ(frame_->Edit->text(), "150,000,000,000,000,000");
}

TEST_F(InvForecastTest, DownOpensTheCalculatorWhoseResultBecomesTheEntry) {
  const int sony = GridRow("+2 ソニーグループ");
  TCalcEs calc;
  TCalcEs* const saved = CalcPopup;
  CalcPopup = &calc;
  Act({ClickCell(13, sony)});
  ASSERT_TRUE(EditorOn(13, sony));
  // The calculator runs its own loop: its keys are typed from there. The timers end with the
  // test (a later test in the same process must not meet them).
  QObject timers;
  QTimer::singleShot(100, &timers, [&calc] {
    ASSERT_NE(calc.Form(), nullptr);
    for (char ch : std::string("/2")) QTest::keyClick(calc.Form()->windowHandle(), ch);
    QTest::keyClick(calc.Form()->windowHandle(), Qt::Key_Return);
  });
  QTimer::singleShot(5000, &timers, [&calc] {
    if (calc.Form()) calc.Form()->Finish(false);
  });
  Act({Key(Qt::Key_Down)});
  EXPECT_EQ(frame_->Edit->text(), "6,500");
  Act({Key(Qt::Key_Return)});
  EXPECT_EQ(Field(sony, 14), "6500");
  CalcPopup = saved;
}

// The editor's calculator button: its press neither leaves nor stores the entry being typed,
// and the keys stay with the entry while the calculator opens on the release.
TEST_F(InvForecastTest, TheCalculatorButtonLeavesTheKeysWithTheEntry) {
  const int sony = GridRow("+2 ソニーグループ");
  TCalcEs calc;
  TCalcEs* const saved = CalcPopup;
  CalcPopup = &calc;
  Act({ClickCell(12, sony)});
  ASSERT_TRUE(EditorOn(12, sony));
  // The window is active, as under the user's hand (off screen the type box's list, a pop-up,
  // took the activation with it).
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->Edit->hasFocus(); }, kWindowWaitMs));
  QString storedAfterPress;
  QWidget* keysAfterPress = nullptr;
  int opened = 0;
  Act({Type("40"), [&] {
         UserPress(frame_->Btn);
         storedAfterPress = Field(sony, 13);
         keysAfterPress = QApplication::focusWidget();
         AnswerPopup([&calc] { return static_cast<QWidget*>(calc.Form()); },
                     [&](QWidget* form) {
                       ++opened;
                       UserKey(form, Qt::Key_Escape);
                     },
                     [&] { UserRelease(frame_->Btn); });
       }});
  EXPECT_EQ(storedAfterPress, "100") << "the press stored nothing";
  EXPECT_EQ(keysAfterPress, frame_->Edit);
  EXPECT_EQ(opened, 1);
  CalcPopup = saved;
}

TEST_F(InvForecastTest, ARefusedEntryRestoresTheTextAndStillRecomputes) {
  const int sony = GridRow("+2 ソニーグループ");
  const int open = GridRow(".3 2024/04/01");  // margin sell of 1,000, 300 bought back
  ASSERT_GT(sony, 0);
  ASSERT_GT(open, 0);
  EXPECT_EQ(Field(open, 12), "700");
  struct Case {
    int col, row;
    const char* typed;
    QString message;
  };
  const Case cases[] = {
      {12, sony, "-5", "マイナスの数量を入力することはできません。"},
      {13, sony, "-1", "マイナスの相場価格を入力することはできません。"},
      {15, sony, "-1", "マイナスの売却手数料を入力することはできません。"},
      {12, sony, "101", "保有数量を超えています。"},
      {12, open, "701", "信用取引の残数量（700）を超えています。"},
  };
  for (const Case& c : cases) {
    ScopedMessageResponder messages;
    const int field = nk::inv::ForecastField(c.col);
    Act({ClickCell(c.col, c.row)});
    ASSERT_TRUE(EditorOn(c.col, c.row)) << c.typed;
    const QString before = frame_->Edit->text();
    const QString stored = Field(c.row, field);
    // A price the forecast has not computed yet: the refused entry computes it all the same.
    PutField(c.row, field == 14 ? 13 : 14, "20");
    Act({Type(c.typed), Key(Qt::Key_Return)});
    EXPECT_EQ(messages.Texts(), QStringList({c.message})) << c.typed;
    EXPECT_EQ(frame_->Edit->text(), before) << c.typed;
    EXPECT_EQ(Field(c.row, field), stored) << c.typed;
    const long double value = ParseFloat(Field(c.row, 13)) * ParseFloat(Field(c.row, 14));
    EXPECT_EQ(std::abs(ParseFloat(Field(c.row, 15))), value) << c.typed;
    EXPECT_TRUE(EditorOn(c.col, c.row)) << c.typed;
  }
  // The limits themselves are accepted, and so is nothing to sell.
  for (const auto& [row, typed] : {std::pair{sony, "100"}, {sony, "0"}, {open, "700"}}) {
    ScopedMessageResponder messages;
    // (A click into an open editor only moves its caret: the editor is opened afresh.)
    Act({ClickCell(13, row), ClickCell(12, row), Type(typed), Key(Qt::Key_Return)});
    EXPECT_TRUE(messages.Texts().isEmpty()) << typed;
    EXPECT_EQ(Field(row, 13), typed);
  }
  EXPECT_EQ(ForecastEntryError(12, 3, ListRow(".3000003" "5" "0002", ttCreSell, "2.5")),
            "金融商品の残数量（2.5）を超えています。");  // brand 20001 is a fund, not a stock
}

// Enter moves the editor on once the grid has painted the next cell: figures typed at once, in
// the same batch as the Enter, go into that cell's editor all the same.
TEST_F(InvForecastTest, FiguresTypedRightAfterEnterReachTheNextCell) {
  const int first = GridRow("+2 トヨタ自動車");
  ASSERT_GT(first, 0);
  Act({ClickCell(12, first),
       [this] { UserKeysInOneBatch(window_.get(), {Qt::Key_Return, Qt::Key_2, Qt::Key_1, Qt::Key_5, Qt::Key_0}); }});
  EXPECT_TRUE(EditorOn(13, first));
  EXPECT_EQ(frame_->Edit->text().remove(u','), u"2150");
}

TEST_F(InvForecastTest, EnterAndTheMainWindowsTabMoveRoundTheEditableCells) {
  // Editable rows: the yen stock, the open margin sell, and three holdings of the second account.
  const int first = GridRow("+2 トヨタ自動車");
  const int open = GridRow(".3 2024/04/01");
  const int last = GridRow("+2 金");
  ASSERT_TRUE(first > 0 && open > first && last > open);
  EXPECT_FALSE(frame_->IsEditCell(12, GridRow("-2 トヨタ自動車:信売")));

  // Enter without a change moves on: price, fee, then the next row's quantity.
  Act({ClickCell(12, first), Key(Qt::Key_Return)});
  EXPECT_TRUE(EditorOn(13, first));
  Act({Key(Qt::Key_Return), Key(Qt::Key_Return)});
  EXPECT_TRUE(EditorOn(12, open));
  // From the fee of the last row Enter wraps to the first row.
  Act({ClickCell(15, last), Key(Qt::Key_Return)});
  EXPECT_TRUE(EditorOn(12, first));
  // Shift+Tab (the main window's GridNextCell backward) wraps from the first quantity to the last fee.
  Act({[this] { frame_->GridNextCell(Qt::Key_Backspace); }});
  EXPECT_TRUE(EditorOn(15, last));
  Act({[this] { frame_->GridNextCell(Qt::Key_Backspace); }});
  EXPECT_TRUE(EditorOn(13, last));

  // A release on a cell without entries hides the editor.
  Act({ClickCell(4, first)});
  EXPECT_FALSE(frame_->Panel->isVisible());
}

TEST_F(InvForecastTest, TheBaseCurrencyBoxConvertsPriceAndFeeAtTheRate) {
  const int fund = GridRow("+2 米国株ファンド");  // dollars, 150 yen
  const int gold = GridRow("+2 金");              // euros without any rate
  ASSERT_GT(fund, 0);
  ASSERT_GT(gold, 0);
  Act({ClickCell(12, fund), Type("10"), Key(Qt::Key_Return), ClickCell(13, fund), Type("130.5"), Key(Qt::Key_Return),
       ClickCell(15, fund), Type("2.25"), Key(Qt::Key_Return), ClickCell(13, gold), Type("2100"), Key(Qt::Key_Return),
       ClickCell(15, gold), Type("1.5"), Key(Qt::Key_Return)});
  EXPECT_EQ(Field(fund, 13), "10");
  EXPECT_EQ(Field(fund, 14), "130.5");
  EXPECT_EQ(Field(fund, 16), "2.25");
  EXPECT_EQ(Field(gold, 16), "1.5");

  const auto tick = [this] {
    QTest::mouseClick(frame_->BaseMTypeCheckBox, Qt::LeftButton, {}, QPoint(6, frame_->BaseMTypeCheckBox->height() / 2));
  };
  Act({tick});
  ASSERT_TRUE(frame_->BaseMTypeCheckBox->isChecked());
  EXPECT_EQ(Field(fund, 13), "10");
  EXPECT_EQ(Field(fund, 14), "19575");  // 130.5 x 150
  EXPECT_EQ(Field(fund, 16), "338");    // 337.5 yen, rounded half up to whole yen
  EXPECT_EQ(Field(gold, 14), "0");      // no rate: nothing converted survives
  EXPECT_EQ(Field(gold, 16), "0");

  Act({tick});
  ASSERT_FALSE(frame_->BaseMTypeCheckBox->isChecked());
  EXPECT_EQ(Field(fund, 13), "10");
  EXPECT_EQ(Field(fund, 14), "130.5");
  EXPECT_EQ(Field(fund, 16), "2.25");  // 338 / 150 = 2.2533.. at the dollar's 2 decimals
}

// Figures pasted (Ctrl+V) into the cells: one past what an amount holds is refused as the cell
// is committed, a text with no figure as it is pasted; the cell keeps its value either way. A
// figure with its unit goes in, and a long one goes in whole, never cut at the editor's limit.
TEST_F(InvForecastTest, PastedFiguresAreTakenWholeOrRefused) {
  const int sony = GridRow("+2 ソニーグループ");
  ASSERT_GT(sony, 0);
  const QString beyond = nk::AmountBeyondRangeMessage(), notNumber = nk::PasteNotNumberMessage();
  struct Case {
    int col;
    const char16_t* clip;
    QString message;
    const char* stored;  // null: kept as it was
  } cases[] = {
      {12, u"1e20", beyond, nullptr},
      {13, u"1e20", beyond, nullptr},
      {15, u"1e20", beyond, nullptr},
      {13, u"1,234,567,890,123.25", QString(), "1234567890123.25"},  // longer than typing takes
      {13, u"12-3", notNumber, nullptr},
      {13, u"１２３", notNumber, nullptr},
      {13, u"2,500円", QString(), "2500"},
      {15, u"1e3", QString(), "1000"},
  };
  for (const Case& c : cases) {
    const QString clip = QString::fromUtf16(c.clip);
    SCOPED_TRACE(std::to_string(c.col) + " " + clip.toStdString());
    const int field = nk::inv::ForecastField(c.col);
    const QString before = Field(sony, field);
    ScopedMessageResponder messages;
    // (A click into an open editor only moves its caret: the editor is opened afresh.)
    Act({ClickCell(c.col == 12 ? 13 : 12, sony), ClickCell(c.col, sony)});
    ASSERT_TRUE(EditorOn(c.col, sony));
    QApplication::clipboard()->setText(clip);
    Act({[this] { UserKey(frame_->Edit, Qt::Key_A, Qt::ControlModifier); },
         [this] { UserKey(frame_->Edit, Qt::Key_V, Qt::ControlModifier); }, Key(Qt::Key_Return)});
    EXPECT_EQ(messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(Field(sony, field), c.stored != nullptr ? QString(c.stored) : before);
  }
}

// A figure the row cannot keep as shown (beyond what an amount holds, a sale amount beyond it,
// more digits than the stored text keeps) is refused with the range message and nothing is
// stored; the refused entry still becomes the undo buffer.
TEST_F(InvForecastTest, AFigureTheRowCannotKeepIsRefusedWhole) {
  const int sony = GridRow("+2 ソニーグループ");  // 100 held, price 13,000
  ASSERT_GT(sony, 0);
  const QString range = QStringLiteral("扱える範囲を超える金額を入力することはできません。");
  const auto paste = [this](const char* text) {
    return [this, text] {
      QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
      UserKey(frame_->Edit, Qt::Key_V, Qt::ControlModifier);
    };
  };
  // A price of six decimals and eleven whole digits: shown grouped, 21 characters.
  const QString longPrice = QStringLiteral("12345678901.123456");
  struct Case {
    const char* name;
    int col;
    QString storedBefore;  // put into the cell's field first (empty: as it is)
    std::vector<std::function<void()>> keys;
    QString message;  // empty: accepted
    QString stored;   // the field afterwards
  };
  const Case cases[] = {
      {"price beyond the range", 13, {}, {paste("1e20")}, range, "13000"},
      {"quantity beyond the range", 12, {}, {paste("1e20")}, range, "100"},
      {"fee beyond the range", 15, {}, {paste("1e15")}, range, "0"},
      {"price of a sale beyond the range", 13, {}, {paste("1e13")}, range, "13000"},
      {"long price changed in its last digit", 13, longPrice,
       {Key(Qt::Key_End), Key(Qt::Key_Backspace), Type("7")}, range, longPrice},
      {"long price shortened", 13, longPrice,
       {Key(Qt::Key_End), Key(Qt::Key_Backspace), Key(Qt::Key_Backspace), Key(Qt::Key_Backspace)}, {},
       "12345678901.123"},
      {"fee at the end of the range", 15, {}, {paste("9e14")}, {}, "900000000000000"},
      {"price of a sale within the range", 13, {}, {paste("1e12")}, {}, "1000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int field = nk::inv::ForecastField(c.col);
    if (!c.storedBefore.isEmpty()) PutField(sony, field, c.storedBefore);
    // Opened afresh from another cell, its text all selected.
    Act({ClickCell(c.col == 12 ? 13 : 12, sony), ClickCell(c.col, sony)});
    ASSERT_TRUE(EditorOn(c.col, sony));
    const QString before = frame_->Edit->text();
    ScopedMessageResponder messages;
    std::vector<std::function<void()>> steps = c.keys;
    steps.push_back(Key(Qt::Key_Return));
    Act(steps);
    EXPECT_EQ(messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
    EXPECT_EQ(Field(sony, field), c.stored);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(frame_->Edit->text(), before);
    }
    QString name, text;
    Integer col = 0, row = 0;
    GetUndoInfo(name, text, col, row);
    EXPECT_EQ(name, "InvGridEditChange");
    EXPECT_EQ(text, before);
    EXPECT_EQ(col, c.col);
  }
}

}  // namespace
// A fee typed on a brand row shows on that row only: the account row and the TOTAL hold no fee
// (their fee cell stays empty), while their profit counts it as the brand row's profit does.
TEST_F(InvForecastTest, TheFeeShowsOnTheBrandRowOnly) {
  const int sony = GridRow("+2 ソニーグループ");
  const int account = GridRow("-1 証券２");
  const int total = GridRow(".1 TOTAL");
  ASSERT_GT(sony, 0);
  ASSERT_GT(account, 0);
  ASSERT_GT(total, 0);
  Act({ClickCell(13, sony), Type("1500"), Key(Qt::Key_Return)});
  const QString profitBefore = Field(account, 17);
  Act({ClickCell(15, sony), Type("1000"), Key(Qt::Key_Return)});
  const QString profitAfter = Field(account, 17);
  Act({ClickCell(13, sony), Type("1510"), Key(Qt::Key_Return)});
  ASSERT_EQ(Field(sony, 14), "1510");
  ASSERT_EQ(Field(sony, 16), "1000");
  if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) frame_->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/forecast-fee.png");
  struct Case {
    int row;
    const char* fee;  // what the fee column shows
  };
  const Case cases[] = {{sony, "1,000"}, {account, ""}, {total, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Names().value(c.row - 1).toStdString());
    const QString text = (*frame_->InvestList)[frame_->IndexList[c.row]];
    EXPECT_EQ(nk::inv::NumberCellText(itExpect, text, 15, 0), QString::fromUtf8(c.fee));
    if (c.row != sony) {
      EXPECT_EQ(Field(c.row, 16), "");
    }
  }
  // The account's profit counts the fee.
  EXPECT_EQ(ParseFloat(profitBefore) - ParseFloat(profitAfter), 1000);
}

}  // namespace nktest
