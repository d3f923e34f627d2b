// The Edy window driven as a user drives it, with the scripted stand-in as the card reader: the
// card read, categories and account lines edited, the balancing line added, marks toggled in the
// check column, then the register's grid, the journal and the conversion tables looked at.
#include "exchange/DLFile.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "exchange/EdyLoad.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "controls/EditEs.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "data/AmountRange.h"
#include "data/CatalogueNames.h"
#include "data/LineRecords.h"
#include "platform/PaintBox.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "tests/common/DayLines.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/Pixels.h"
#include "tests/common/GridPopupsOnX.h"
#include "tests/common/UserInput.h"
#include "tests/common/XServer.h"
#include "tests/exchange/StoreRun.h"
#include "tests/exchange/EdyFixture.h"
#include "tests/exchange/PickLists.h"
#include "tests/exchange/WindowGrab.h"

namespace {

using nktest::FilledCells;
using nktest::GrabWindow;
using nktest::OpenGroup;
using nktest::PickCode;
using nktest::RunModal;
using nktest::UserClick;
using nktest::UserKey;

QPoint CellPoint(TFileGrid* g, int col, int row) {
  const TRect r = g->CellRect(col, row);
  return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

QStringList RowCells(TFileGrid* g, int row, int cols) {
  QStringList cells;
  for (int c = 0; c < cols; ++c) cells << g->Cells(c, row);
  return cells;
}

class EdyLoadFormTest : public nktest::EdyTest {
 protected:
  void SetUp() override {
    EdyTest::SetUp();
    // Below the income section's new-category entry new categories go.
    CategoryList->Insert(CategoryList->IndexOfKey(QStringLiteral("9H900000")),
                         QStringLiteral(".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N"));
  }
  void Tables(const QStringList& acc, const QStringList& cat) {
    WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, acc, 0);
    WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, cat, 0);
  }
  QString Card() const { return QString::fromLatin1(kCard); }
  // A stored expense line of the card's account with a pay date.
  QString StoreExpense(const QString& date, int64_t amount, const QString& payDate = QString()) {
    TActData l = Line(date, kEdyAcc, "7A000001", -amount);
    l.PayDate = payDate;
    return Store(l);
  }
  TActData Stored(const QString& actNo) {
    TActData l;
    nk::OpenedTable a(*form_->ActualTable, 2);
    nk::OpenedTable n(*form_->NotesTable, 2);
    nk::OpenedTable t(*form_->TradeTable, 2);
    EXPECT_TRUE(form_->ActualExist(actNo)) << actNo.toStdString();
    form_->ActualDataGet(l, true, true);
    return l;
  }
  // The y of Edy row `row` in the check column.
  static int CheckY(TEdyLoadForm& form, int row) { return form.ActFrame->height() + 10 + row * 20 + 8; }
};

// The whole way: the card read and its lines preassigned, the difference shown and balanced, a
// stored account line changed, the unassigned charge stored under "Edy入金"; the register gets
// both grids merged in date order; the changed line keeps its pay date, the unchanged one is
// left as it was; the tables learn the card, its texts and its charge key; the order is kept.
TEST_F(EdyLoadFormTest, ReadBalanceEditAndStoreInDateOrder) {
  const QString first = StoreExpense("2024/05/01", 300, "2024/06/10");
  const QString second = StoreExpense("2024/05/03", 200, "2024/06/20");
  Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ(ABC):" + Card() + "\t7A000001"});
  Script({"5 2000 7 " + History("full", {"2024/05/02\tｺﾝﾋﾞﾆ(ABC)\t0\t500", "2024/05/04\tEdyﾁｬｰｼﾞ(XYZ)\t3000\t0"})});
  TEdyLoadForm form(nullptr);
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  QStringList edy0, edy1, balanceRow;
  QString cardLabel, accText, diffRead, diffBalanced, diffEdited;
  bool storeEnabled = false;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        edy0 = RowCells(form.EdyGrid(), 0, 7);
        edy1 = RowCells(form.EdyGrid(), 1, 7);
        cardLabel = form.FileNameLabel->text();
        accText = form.AccEdit->text();
        diffRead = form.BalanceLabel->text();
        storeEnabled = form.AccessBtn->isEnabled();
        GrabWindow(&form, "edy_read");
        UserClick(form.BalanceBtn);
      },
      [&] {
        diffBalanced = form.BalanceLabel->text();
        TFileGrid* a = form.ActGrid();
        balanceRow = RowCells(a, a->RowCount() - 1, 10);
        UserClick(a->viewport(), CellPoint(a, 4, 2));
      },
      [&] {
        ASSERT_TRUE(form.ActFrame->EditorShown());
        TEditEs* edit = form.ActFrame->Edit;
        UserKey(edit, Qt::Key_End);
        for (int i = 0; i < 8; ++i) UserKey(edit, Qt::Key_Backspace);
        for (int key : {Qt::Key_3, Qt::Key_5, Qt::Key_0}) UserKey(edit, key);
        UserKey(edit, Qt::Key_Return);
      },
      [&] {
        diffEdited = form.BalanceLabel->text();
        GrabWindow(&form, "edy_edited");
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(cardLabel, QStringLiteral("Edy番号 ： 1234-5678-1234-5678"));
  EXPECT_EQ(accText, QStringLiteral("現金"));
  EXPECT_TRUE(storeEnabled);
  EXPECT_EQ(edy0, QStringList({"", "2024/05/02", "7A000001", "0", "500", "1500", "ｺﾝﾋﾞﾆ(ABC)"}));
  EXPECT_EQ(edy1, QStringList({"", "2024/05/04", "", "3000", "0", "4500", "Edyﾁｬｰｼﾞ(XYZ)"}));
  // Account -300 -200, card 2000 -500 +3000: after the import the account holds 2000, the card 4500.
  EXPECT_EQ(diffRead, QStringLiteral("-2,500 "));
  EXPECT_EQ(diffBalanced, QStringLiteral("--- "));
  ASSERT_EQ(balanceRow.size(), 10);
  EXPECT_EQ(balanceRow[1], nk::DateToText(nk::Today()));
  EXPECT_EQ(GetCatName(balanceRow[2], "/"), QStringLiteral("残高調整"));
  EXPECT_TRUE(balanceRow[2].startsWith(u'6'));
  EXPECT_EQ(balanceRow[3], "2500");
  EXPECT_EQ(balanceRow[5], "2000");
  EXPECT_EQ(balanceRow[6], QStringLiteral(";Edy残高調整"));
  EXPECT_EQ(diffEdited, QStringLiteral("-50 "));
  EXPECT_TRUE(messages.contains(QStringLiteral("指定されていないカテゴリーが存在します。\r\rこのまま\"取り込み\"を行いますか？")));

  // The register: account and Edy lines merged by date, the balance line (today) last.
  ASSERT_EQ(register_->RowCount(), 11);
  QStringList dates;
  for (int r = 1; r < 11; r += 2) dates << register_->Cells(1, r);
  EXPECT_EQ(dates, QStringList({"2024/05/01", "2024/05/02", "2024/05/03", "2024/05/04", nk::DateToText(nk::Today())}));
  EXPECT_EQ(register_->Cells(0, 1), first);
  EXPECT_EQ(register_->Cells(0, 5), second);
  QStringList balances;
  for (int r = 1; r < 11; r += 2) balances << GetSemicolonField(register_->Cells(6, r), 2);
  EXPECT_EQ(balances, QStringList({"-350", "-850", "-1050", "1950", "4450"}));
  EXPECT_EQ(Keys().size(), 5);

  // The changed line took the new amount and kept its pay date; the other is as it was.
  const TActData changed = Stored(first);
  EXPECT_EQ(changed.AValue, Currency::FromInt(-350));
  EXPECT_EQ(changed.PayDate, "2024/06/10");
  const TActData kept = Stored(second);
  EXPECT_EQ(kept.AValue, Currency::FromInt(-200));
  EXPECT_EQ(kept.PayDate, "2024/06/20");
  // History lines: Edy lines, the text kept as memo only under the default category.
  const TActData shop = Stored(register_->Cells(0, 3));
  EXPECT_EQ(shop.ActType, "0040000");
  EXPECT_EQ(shop.CatNo, "7A000001");
  EXPECT_TRUE(shop.Notes.isEmpty());
  const TActData charge = Stored(register_->Cells(0, 7));
  EXPECT_EQ(GetCatName(charge.CatNo, "/"), QStringLiteral("Edy入金"));
  EXPECT_EQ(charge.Notes, QStringLiteral("Edyﾁｬｰｼﾞ(XYZ)"));
  EXPECT_EQ(charge.AValue, Currency::FromInt(3000));

  QStringList cat;
  ReadIniList(nk::WorkSettingsFile(), kConvertCatSection, cat, 0);
  EXPECT_EQ(cat, QStringList({"ｺﾝﾋﾞﾆ(ABC):" + Card() + "\t7A000001", "Edyﾁｬｰｼﾞ(XYZ):" + Card() + "\t" + charge.CatNo,
                              "Edyﾁｬｰｼﾞ:" + Card() + "\t" + charge.CatNo}));
  EXPECT_EQ(IniReadInteger(nk::WorkSettingsFile(), "SYSTEM", "EdyOrder" + Card(), -1), 7);
  EXPECT_EQ(sounds_, QStringList({ResourcePath + "EdyRead.wav"}));
}

// An account amount past the range: the wheel over the grid keeps the editor on its cell with
// one message, and 取り込み takes nothing while it stands there.
TEST_F(EdyLoadFormTest, AnAmountPastTheRangeIsNeitherScrolledAwayNorTakenIn) {
  StoreExpense("2024/05/01", 300);
  StoreExpense("2024/05/03", 200);
  Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
  Script({"2 2000 3 " + History("one", {"2024/05/02\tｺﾝﾋﾞﾆ\t0\t500"})});
  const int storedBefore = static_cast<int>(Keys().size());
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  QString cell, before;
  bool shown = false;
  QStringList texts;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        TFileGrid* a = form.ActGrid();
        before = a->Cells(4, 2);
        UserClick(a->viewport(), CellPoint(a, 4, 2));
      },
      [&] {
        ASSERT_TRUE(form.ActFrame->EditorShown());
        TEditEs* edit = form.ActFrame->Edit;
        // An exponent pasted in goes past the range.
        QGuiApplication::clipboard()->setText("1e20");
        edit->selectAll();
        UserKey(edit, Qt::Key_V, Qt::ControlModifier);
        nktest::UserWheel(form.ActGrid()->viewport(), -1);
      },
      [&] { UserClick(form.AccessBtn); },
      [&] {
        shown = form.ActFrame->EditorShown() && form.ActFrame->EditRow() == 2;
        cell = form.ActGrid()->Cells(4, 2);
        texts = answers.Texts();
        form.ActFrame->DiscardEditor();
        form.reject();
      },
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(cell, before);
  EXPECT_EQ(texts, QStringList{nk::AmountBeyondRangeMessage()});
  EXPECT_EQ(static_cast<int>(Keys().size()), storedBefore);
}

// An account line the user adds stands at the grid's end whatever its date: one dated between
// two stored lines is still stored before the Edy line that follows it, and the register's lines
// and running balances run in date order.
TEST_F(EdyLoadFormTest, AnAddedAccountLineIsStoredInDateOrder) {
  StoreExpense("2024/05/01", 300);
  StoreExpense("2024/05/05", 200);
  Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
  Script({"2 2000 3 " + History("added", {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t500", "2024/05/06\tｺﾝﾋﾞﾆ\t0\t100"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  const auto type = [](QWidget* edit, const QString& text) {
    UserKey(edit, Qt::Key_End);
    for (int i = 0; i < 12; ++i) UserKey(edit, Qt::Key_Backspace);
    for (const QChar c : text) UserKey(edit, c.unicode());
    UserKey(edit, Qt::Key_Return);
  };
  int added = -1;
  QStringList addedRow;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.ActAddBtn); },
      [&] {
        TFileGrid* a = form.ActGrid();
        added = a->RowCount() - 1;
        UserClick(a->viewport(), CellPoint(a, 1, added));
      },
      [&] {
        ASSERT_TRUE(form.ActFrame->EditorShown());
        type(form.ActFrame->Edit, "2024/05/02");
      },
      [&] {
        TFileGrid* a = form.ActGrid();
        UserClick(a->viewport(), CellPoint(a, 2, added));
      },
      [&] { UserClick(form.ActFrame->Btn); },
      [&] { EXPECT_TRUE(PickCode("7A000001")); },
      [&] {
        TFileGrid* a = form.ActGrid();
        UserClick(a->viewport(), CellPoint(a, 4, added));
      },
      [&] {
        ASSERT_TRUE(form.ActFrame->EditorShown());
        type(form.ActFrame->Edit, "150");
      },
      [&] {
        addedRow = RowCells(form.ActGrid(), added, 5);
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(addedRow, QStringList({"000000000000", "2024/05/02", "7A000001", "0", "150"}));
  QStringList dates, balances;
  for (int r = 1; r < register_->RowCount(); r += 2) {
    dates << register_->Cells(1, r);
    balances << GetSemicolonField(register_->Cells(6, r), 2);
  }
  EXPECT_EQ(dates, QStringList({"2024/05/01", "2024/05/02", "2024/05/03", "2024/05/05", "2024/05/06"}));
  EXPECT_EQ(balances, QStringList({"-300", "-450", "-950", "-1150", "-1250"}));
  EXPECT_EQ(Keys().size(), 5);
}

// A day typed with real keys into an added account line's date cell: a day the program holds is
// stored; one no calendar has is refused at the cell, which keeps its day; a day before 1980 or
// from 2100 on is refused by the register and the line stays there unstored; an emptied date
// is refused before anything is stored, the window staying open on the line: never dropped
// without a word.
TEST_F(EdyLoadFormTest, ADayTypedIntoAnAccountLineIsStoredOrRefusedWithAWord) {
  const QString today = nk::DateToText(nk::Today());
  const struct {
    const char* typed;
    const char* cell;     // the cell after the date is typed
    const char* message;  // the first message shown
    int result;
    int stored;           // new journal lines (the card's line and the typed one)
    bool kept;            // the line stands unstored in the register
  } cases[] = {{"2024/05/02", "2024/05/02", "", mrOk, 2, false},
               {"2023/02/30", "", "「2023/02/30」は正しい日付ではありません。", mrCancel, 0, false},
               {"2023/13/01", "", "「2023/13/01」は正しい日付ではありません。", mrCancel, 0, false},
               {"", "", "日付を入力してください。", mrCancel, 0, false},
               {"1979/12/31", "1979/12/31", "1980年より前の日付は登録できません。", mrOk, 0, true},
               {"2100/01/01", "2100/01/01", "2100年以降の日付は登録できません。", mrOk, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int before = static_cast<int>(Keys().size());
    Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
    Script({"2 2000 3 " + History("added", {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t500"})});
    TEdyLoadForm form(nullptr);
    nktest::ScopedMessageResponder answers(mrOk);
    const auto type = [](QWidget* edit, const QString& text) {
      UserKey(edit, Qt::Key_End);
      for (int i = 0; i < 12; ++i) UserKey(edit, Qt::Key_Backspace);
      for (const QChar ch : text) UserKey(edit, ch.unicode());
      UserKey(edit, Qt::Key_Return);
    };
    const bool refusedAtCell = QByteArray(c.cell).isEmpty() && *c.typed;
    int added = -1;
    QString cell;
    QStringList row;
    std::vector<std::function<void()>> steps = {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.ActAddBtn); },
        [&] {
          TFileGrid* a = form.ActGrid();
          added = a->RowCount() - 1;
          UserClick(a->viewport(), CellPoint(a, 2, added));
        },
        [&] { UserClick(form.ActFrame->Btn); },
        [&] { EXPECT_TRUE(PickCode("7A000001")); },
        [&] {
          TFileGrid* a = form.ActGrid();
          UserClick(a->viewport(), CellPoint(a, 4, added));
        },
        [&] {
          ASSERT_TRUE(form.ActFrame->EditorShown());
          type(form.ActFrame->Edit, "150");
        },
        [&] {
          TFileGrid* a = form.ActGrid();
          UserClick(a->viewport(), CellPoint(a, 1, added));
        },
        [&] {
          ASSERT_TRUE(form.ActFrame->EditorShown());
          type(form.ActFrame->Edit, QString::fromLatin1(c.typed));
        },
        [&] {
          cell = form.ActGrid()->Cells(1, added);
          if (refusedAtCell) {
            EXPECT_TRUE(form.ActFrame->EditorShown()) << "the editor stays on the refused day";
            UserKey(form.ActFrame->Edit, Qt::Key_Escape);
          } else {
            UserClick(form.AccessBtn);
          }
        },
        [&] {
          row = RowCells(form.ActGrid(), added, 5);
          if (form.isVisible()) UserClick(form.CancelBtn);
        },
    };
    const int result = RunModal(&form, steps);
    const QStringList texts = answers.Texts();
    if (*c.message) {
      EXPECT_EQ(texts.value(0).toStdString(), c.message);
    } else {
      EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(static_cast<int>(Keys().size()) - before, c.stored);
    if (refusedAtCell) {
      EXPECT_EQ(cell, today) << "the cell keeps the day it had";
    } else {
      EXPECT_EQ(cell.toStdString(), c.cell);
    }
    if (c.result == mrCancel && !refusedAtCell) {
      EXPECT_EQ(row, QStringList({"000000000000", "", "7A000001", "0", "150"})) << "the typed line is kept";
    }
    if (!*c.typed) continue;
    bool inRegister = false;
    for (int r = 1; r < register_->RowCount(); r += 2)
      if (register_->Cells(1, r) == QLatin1String(c.typed) && IsZeroText(register_->Cells(0, r))) inRegister = true;
    EXPECT_EQ(inRegister, c.kept);
  }
}


// An added line's amount from the cell's calculator, opened by its button or by Down: the editor
// stays on its cell while it is open, and the result is taken into the line and stored.
TEST_F(EdyLoadFormTest, AnAmountFromTheCellsCalculatorIsStored) {
  for (bool byDown : {false, true}) {
    SCOPED_TRACE(byDown ? "opened by Down" : "opened by the button");
    Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
    Script({"2 2000 3 " + History(byDown ? "calcdown" : "calcbutton", {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t500"})});
    TEdyLoadForm form(nullptr);
    nktest::ScopedMessageResponder answers(mrOk);
    int added = -1;
    bool stood = false;
    QString cell;
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.ActAddBtn); },
        [&] {
          TFileGrid* a = form.ActGrid();
          added = a->RowCount() - 1;
          UserClick(a->viewport(), CellPoint(a, 1, added));
        },
        [&] {
          ASSERT_TRUE(form.ActFrame->EditorShown());
          UserKey(form.ActFrame->Edit, Qt::Key_End);
          for (int i = 0; i < 12; ++i) UserKey(form.ActFrame->Edit, Qt::Key_Backspace);
          for (const QChar c : QStringLiteral("2024/05/02")) UserKey(form.ActFrame->Edit, c.unicode());
          UserKey(form.ActFrame->Edit, Qt::Key_Return);
        },
        [&] {
          TFileGrid* a = form.ActGrid();
          UserClick(a->viewport(), CellPoint(a, 2, added));
        },
        [&] { UserClick(form.ActFrame->Btn); },
        [&] { EXPECT_TRUE(PickCode("7A000001")); },
        [&] {
          TFileGrid* a = form.ActGrid();
          UserClick(a->viewport(), CellPoint(a, 4, added));
        },
        [&] {
          ASSERT_TRUE(form.ActFrame->EditorShown());
          nktest::AnswerPopup([] { return nktest::OpenPopup(); },
                              [&](QWidget* pop) {
                                stood = form.ActFrame->EditorShown() && form.ActFrame->EditCol() == 4;
                                for (int key : {Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_Return}) UserKey(pop, key);
                              },
                              [&] {
                                if (byDown) UserKey(form.ActFrame->Edit, Qt::Key_Down);
                                else UserClick(form.ActFrame->Btn);
                              });
        },
        [&] {
          cell = form.ActGrid()->Cells(4, added);
          UserClick(form.CancelBtn);
        },
    });
    EXPECT_TRUE(stood);
    EXPECT_EQ(cell, "150");
  }
}

// On the X server, a stored account line's date calendar and amount calculator, each opened by
// the cell's button and by Down: the editor stays on its cell while the pop-up is open, a choice
// shows in the cell and is in the journal after 取り込み, and after Esc or a click on another
// cell the next key goes to the cell's editor.
TEST_F(EdyLoadFormTest, TheCellsCalendarAndCalculatorOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("EdyLoadFormTest.TheCellsCalendarAndCalculatorOnAWindowSystem"));
    return;
  }
  int caseNo = 0;
  for (const nktest::GridPopupCase& c : nktest::GridPopupCases()) {
    SCOPED_TRACE(c.Name());
    // The line driven; the lines of the cases before stay in the journal.
    const QString line = StoreExpense("2024/05/01", 300);
    Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
    Script({"2 2000 3 " + History(QStringLiteral("popups%1").arg(caseNo++), {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t500"})});
    TEdyLoadForm form(nullptr);
    nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
    const int col = c.calendar ? 1 : 4;  // the date, the amount paid
    const bool chosen = c.answer == nktest::PopupAnswer::Choose;
    const QString choice = c.calendar ? QStringLiteral("2024/05/02") : QStringLiteral("5");
    QTimer::singleShot(0, &form, [&] {
      [&] {
        UserClick(form.OpenBtn);
        TFileGrid* a = form.ActGrid();
        int row = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
              for (int r = 2; r < a->RowCount(); ++r)
                if (a->Cells(0, r) == line) row = r;
              return row >= 0;
            },
            nktest::kWindowWaitMs))
            << "the account's lines were not read";
        ASSERT_TRUE(nktest::ActivateOnServer(&form)) << "the window did not become active on the X server";
        nktest::GridCellPopup cell;
        cell.frame = form.ActFrame;
        cell.col = col;
        cell.row = row;
        cell.otherCol = c.calendar ? 4 : 1;  // beside it: the pop-up opens below or above the row
        cell.otherRow = row;
        cell.rest = form.mapToGlobal(QPoint(form.width() - 20, 10));
        cell.popup = [] { return nktest::OpenPopup(); };
        nktest::DriveGridCellPopup(cell, c, c.calendar ? QStringLiteral("2024/05/01") : QStringLiteral("300"), choice);
        if (!chosen) return;
        const QPoint store = form.AccessBtn->mapToGlobal(form.AccessBtn->rect().center());
        nktest::XDoTool({"mousemove", "--sync", QString::number(store.x()), QString::number(store.y()), "click", "1"});
        QTest::qWaitFor([&form] { return !form.isVisible(); }, nktest::kWindowWaitMs);
      }();
      // Closed whatever happened above, so that a failure ends the case.
      if (form.isVisible()) {
        form.ActFrame->DiscardEditor();
        UserClick(form.CancelBtn);
      }
    });
    const int result = form.exec();
    EXPECT_EQ(result, chosen ? mrOk : mrCancel);
    const TActData stored = Stored(line);
    EXPECT_EQ(stored.JDate, chosen && c.calendar ? choice : QStringLiteral("2024/05/01"));
    EXPECT_EQ(stored.AValue, Currency::FromInt(chosen && !c.calendar ? -5 : -300));
  }
}

// A history line the data module refuses (a transfer to the dollar account, which has no rate to
// give its counter amount) is not stored: it stays in the register unstored, its key of zeros, for
// the user to correct there; the line after it is stored, and the closing
// note says where the refused one is.
TEST_F(EdyLoadFormTest, ALineTheDataModuleRefusesStaysUnstoredInTheRegister) {
  Tables({Card() + "\t" + kEdyAcc}, {"外貨:" + Card() + "\t1A000002", "ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
  Script({"2 1000 3 " + History("refused", {"2024/05/02\t外貨\t0\t500", "2024/05/03\tｺﾝﾋﾞﾆ\t0\t100"})});
  TEdyLoadForm form(nullptr);
  const nktest::StoreRun run = nktest::ClickThrough(&form, {form.OpenBtn, form.AccessBtn});
  const QStringList& messages = run.messages;
  const int result = run.result;
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Keys().size(), 1) << "only the shop line is stored";
  ASSERT_EQ(register_->RowCount(), 5) << "the refused line stays, unstored, for the user to correct";
  EXPECT_EQ(register_->Cells(0, 1), "000000000000");
  EXPECT_EQ(register_->Cells(1, 1), "2024/05/02");
  EXPECT_EQ(register_->Cells(1, 3), "2024/05/03");
  EXPECT_EQ(register_->Cells(6, 3), "-100;-600") << "the balance runs on as over a line typed and not stored";
  EXPECT_EQ(register_->Cells(6, 4), "2");
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last(), QStringLiteral("登録できなかった明細データがあります：1件\r"
                                            "（登録されていない明細として残しています。内容を修正して登録してください。）"));
}

// A stored account line changed in the window to a day the journal has no room for: the data
// module refuses the change and the journal keeps the line as it was; the register shows it as
// stored, and the closing note names the refused change by the date it keeps and the one typed.
// A day whose last order is taken but which holds fewer lines takes the change.
TEST_F(EdyLoadFormTest, ARefusedChangeOfAStoredLineIsNamedAndShownAsStored) {
  const struct {
    const char* what;
    bool full;  // the day holds 9,999 lines, else only the one of its last order
  } cases[] = {{"a full day", true}, {"the last order taken by the day's one line", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != &cases[0]) SetUp();
    const QString stored = StoreExpense("2024/05/01", 300, "2024/06/10");
    {
      QString actNo = QStringLiteral("000000000000");
      TActData full = Line("2024/05/05", "1A000001", "7A000001", -1);
      bool moved = false, renewed = false;
      form_->ActualWrite(actNo, full, moved, renewed);
      TActualTable& a = *form_->ActualTable;
      nk::OpenedTable open(a, 2);
      ASSERT_TRUE(form_->ActualExist(actNo));
      a.Edit();
      a.SetJKey(QStringLiteral("2024/05/05") + QStringLiteral("9999") + actNo);
      a.Post();
    }
    if (c.full) nktest::PlaceDayLines(*form_, QStringLiteral("2024/05/05"), 1, 9998);
    Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
    Script({"2 1000 3 " + History("change", {"2024/05/02\tｺﾝﾋﾞﾆ\t0\t100"})});
    TEdyLoadForm form(nullptr);
    QStringList messages;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return m.type == mtConfirmation ? mrYes : mrOk;
    });
    QString typed;
    const int result = RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.ActGrid()->viewport(), CellPoint(form.ActGrid(), 1, 2)); },
        [&] {
          ASSERT_TRUE(form.ActFrame->EditorShown());
          TEditEs* edit = form.ActFrame->Edit;
          UserKey(edit, Qt::Key_End);
          UserKey(edit, Qt::Key_Backspace);
          nktest::UserKeyText(edit, QStringLiteral("5"));
          UserKey(edit, Qt::Key_Return);
        },
        [&] {
          typed = form.ActGrid()->Cells(1, 2);
          UserClick(form.AccessBtn);
        },
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(typed, "2024/05/05");
    if (!c.full) {
      EXPECT_FALSE(messages.contains(nk::DayFullMessage("2024/05/05"))) << messages.join(" | ").toStdString();
      EXPECT_EQ(Stored(stored).JDate, "2024/05/05") << "the change is stored";
      EXPECT_EQ(nktest::DayOrders(*form_, QStringLiteral("2024/05/05")), (std::vector<int>{1, 2}));
      continue;
    }
    EXPECT_EQ(Stored(stored).JDate, "2024/05/01") << "the journal keeps the line";
    EXPECT_EQ(Stored(stored).AValue, Currency::FromInt(-300));
    int row = -1;
    for (int r = 1; r + 1 < register_->RowCount(); r += 2)
      if (register_->Cells(0, r) == stored) row = r;
    ASSERT_GE(row, 1) << "the register shows the stored line";
    EXPECT_EQ(register_->Cells(1, row), "2024/05/01");
    EXPECT_EQ(GetSemicolonField(register_->Cells(6, row), 1), "-300");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.contains(nk::DayFullMessage("2024/05/05"))) << messages.join(" | ").toStdString();
    // Named by the date it keeps in the register, and the date it was to move to.
    EXPECT_EQ(messages.last(),
              QStringLiteral("変更を登録できなかった明細データがあります：1件（2024/05/01（2024/05/05 への変更））\r"
                             "（変更前の内容のまま残しています。登録画面で修正してください。）"));
  }
}

// A history line before the account's start, ticked by the user to be taken in: Cancel in the
// question about its date keeps the window open on that line with nothing stored; a second 取り込み
// answered OK stores the lines.
TEST_F(EdyLoadFormTest, CancelInTheStartDateQuestionKeepsTheWindowAndItsLines) {
  Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
  Script({"2 1000 3 " + History("early", {"2020/12/31\tｺﾝﾋﾞﾆ\t0\t100", "2021/01/05\tｺﾝﾋﾞﾆ\t0\t200"})});
  const int keysBefore = Keys().size();
  TEdyLoadForm form(nullptr);
  int warnings = 0;
  QStringList texts;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    texts << m.text;
    if (m.type == mtWarning) return ++warnings == 1 ? mrCancel : mrOk;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  bool open = false, enabled = false;
  int keysAfterCancel = -1;
  QString date;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.CheckPaintBox, QPoint(8, CheckY(form, 0))); },
      [&] { UserClick(form.AccessBtn); },
      [&] {
        open = form.isVisible();
        enabled = form.isEnabled();
        keysAfterCancel = Keys().size();
        date = form.EdyGrid()->Cells(1, form.EdyGrid()->Row());
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(keysAfterCancel, keysBefore) << "nothing stored after Cancel";
  EXPECT_EQ(date, "2020/12/31") << "the window stands on the early line";
  EXPECT_EQ(warnings, 2);
  ASSERT_GE(texts.size(), 2);
  EXPECT_TRUE(texts[1].contains(QStringLiteral("より前の日付が設定されています"))) << texts[1].toStdString();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Keys().size(), keysBefore + 2);
}

// A table error while storing (here the journal's line numbers are used up) stops the store as
// Cancel would: the user is told the error and that nothing was stored, and the window, enabled
// again, still closes.
TEST_F(EdyLoadFormTest, ATableErrorStopsTheStore) {
  TActData last = Line("2024/01/01", kEdyAcc, "7A000001", -1);
  QString actNo = QStringLiteral("999999990000");
  bool moved = false, renewed = false;
  form_->ActualWrite(actNo, last, moved, renewed);
  Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
  Script({"2 1000 3 " + History("tableerror", {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t100"})});
  TEdyLoadForm form(nullptr);
  const nktest::StoreRun run = nktest::ClickThrough(&form, {form.OpenBtn, form.AccessBtn});
  const QStringList& messages = run.messages;
  const int result = run.result;
  EXPECT_EQ(result, mrOk);
  ASSERT_EQ(messages.size(), 2) << messages.join(" | ").toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral("numbering exhausted"))) << messages[0].toStdString();
  EXPECT_EQ(messages[1], QStringLiteral("取り込みを中止しました。\r\r明細データは取り込まれていません。"));
  EXPECT_EQ(Keys().size(), 1);
  EXPECT_TRUE(form.isEnabled());
}

// A card read again: a history line already in the journal is marked as stored and counted once
// in the difference; of two equal lines only one finds the stored twin. A click on a row's mark
// excludes it and the difference drops its amount; only the rows left in are stored.
TEST_F(EdyLoadFormTest, StoredTwinsAndExclusion) {
  const QString twin = StoreExpense("2024/05/02", 500);
  Tables({Card() + "\t" + kEdyAcc}, {"ｺﾝﾋﾞﾆ:" + Card() + "\t7A000001"});
  Script({"3 1000 4 " + History("twins", {"2024/05/02\tｺﾝﾋﾞﾆ\t0\t500", "2024/05/02\tｺﾝﾋﾞﾆ\t0\t500",
                                          "2024/05/05\tｺﾝﾋﾞﾆ\t0\t100"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  QStringList numbers, marks;
  QString before, after;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        for (int r = 0; r < 3; ++r) {
          numbers << form.EdyGrid()->Cells(0, r);
          marks << QString::number(form.CheckList[r]);
        }
        before = form.BalanceLabel->text();
        UserClick(form.CheckPaintBox, QPoint(8, CheckY(form, 2)));
      },
      [&] {
        after = form.BalanceLabel->text();
        GrabWindow(&form, "edy_twins");
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(numbers, QStringList({twin, "", ""}));
  EXPECT_EQ(marks, QStringList({"1", "0", "0"}));
  // Account -500 (the twin once) -500 -100 = -1100; card 1000 -1100 = -100.
  EXPECT_EQ(before, QStringLiteral("-1,000 "));
  EXPECT_EQ(after, QStringLiteral("-900 "));
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_EQ(Keys().size(), 2) << "only the second line is stored";
  ASSERT_EQ(register_->RowCount(), 5);
  EXPECT_EQ(register_->Cells(0, 1), twin);
  EXPECT_EQ(register_->Cells(1, 3), "2024/05/02");
}

// When the reader gives an order number below the one stored for the card, the categories
// remembered for the card's charge, gift, recovery and payment texts are forgotten before the
// lines are preassigned; other texts and the card's general charge key stay, so a new charge
// text still takes the charge key's category.
TEST_F(EdyLoadFormTest, LowerOrderDropsChargeEntries) {
  struct Case {
    int order;
    QString paymentCat;
  } cases[] = {{3, ""}, {10, "7A800000"}, {12, "7A800000"}};
  for (const Case& c : cases) {
    Tables({Card() + "\t" + kEdyAcc}, {"Edyﾁｬｰｼﾞ:" + Card() + "\t6A000001", "Edy支払(SHOP):" + Card() + "\t7A800000",
                                       "ｺﾝﾋﾞﾆ(ABC):" + Card() + "\t7A000001"});
    IniWriteInteger(nk::WorkSettingsFile(), "SYSTEM", "EdyOrder" + Card(), 10);
    Script({QStringLiteral("2 0 %1 ").arg(c.order) +
            History("order", {"2024/05/04\tEdyﾁｬｰｼﾞ(NEW)\t3000\t0", "2024/05/05\tEdy支払(SHOP)\t0\t100",
                              "2024/05/05\tｺﾝﾋﾞﾆ(ABC)\t0\t100"})});
    TEdyLoadForm form(nullptr);
    nktest::ScopedMessageResponder answers(mrOk);
    QStringList cats;
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] {
          for (int r = 0; r < 3; ++r) cats << form.EdyGrid()->Cells(2, r);
        },
    });
    EXPECT_EQ(cats, QStringList({"6A000001", c.paymentCat, "7A000001"})) << c.order;
    EXPECT_EQ(form.EdyOrder, c.order);
  }
}

// Choosing an income category for a withdrawal moves its amount to the deposit column; the line
// then equals a stored one, which marks the row as already stored.
TEST_F(EdyLoadFormTest, ChoosingACategoryFindsTheStoredTwin) {
  const QString twin = Store(Line("2024/05/02", kEdyAcc, "6A000001", 500));
  Tables({Card() + "\t" + kEdyAcc}, {});
  Script({"2 0 1 " + History("choose", {"2024/05/02\tﾎﾟｲﾝﾄ\t0\t500"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  QStringList before, after;
  int mark = -1;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        before = RowCells(form.EdyGrid(), 0, 5);
        UserClick(form.EdyGrid()->viewport(), CellPoint(form.EdyGrid(), 2, 0));
      },
      [&] { UserClick(form.EdyFrame->Btn); },
      [&] { EXPECT_TRUE(OpenGroup("6H900000")); },
      [&] {},
      [&] { EXPECT_TRUE(PickCode("6A000001")); },
      [&] {
        after = RowCells(form.EdyGrid(), 0, 5);
        mark = form.CheckList[0];
      },
  });
  EXPECT_EQ(before, QStringList({"", "2024/05/02", "", "0", "500"}));
  EXPECT_EQ(after, QStringList({twin, "2024/05/02", "6A000001", "500", "0"}));
  EXPECT_EQ(mark, 1);
}

// Esc in a cell's pick list closes the list only: the window, and what was chosen in it, stay.
TEST_F(EdyLoadFormTest, EscInACellsPickListClosesOnlyTheList) {
  Tables({Card() + "\t" + kEdyAcc}, {});
  Script({"2 0 1 " + History("esc", {"2024/05/02\tﾎﾟｲﾝﾄ\t0\t500"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  bool listOpen = false, windowOpen = false, listAfter = true;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.EdyGrid()->viewport(), CellPoint(form.EdyGrid(), 2, 0)); },
      [&] { UserClick(form.EdyFrame->Btn); },
      [&] {
        QWidget* list = nktest::OpenPopup();
        listOpen = list != nullptr;
        if (list != nullptr) nktest::UserKey(list, Qt::Key_Escape);
      },
      [&] {
        windowOpen = form.isVisible();
        listAfter = nktest::OpenPopup() != nullptr;
      },
  });
  EXPECT_TRUE(listOpen);
  EXPECT_TRUE(windowOpen) << "Esc closed the window with the list";
  EXPECT_FALSE(listAfter);
}

// Nothing usable read: the window stays empty with the reader's message, also when an earlier
// history file lies in the folder.
TEST_F(EdyLoadFormTest, NothingReadLeavesTheWindowEmpty) {
  const QString stale = History("stale", {"2024/05/02\tｺﾝﾋﾞﾆ\t0\t500"});
  struct Case {
    const char* name;
    QString call;
    QStringList messages;
  } cases[] = {
      {"reader found nothing", "0 0 1", {"Edyに有効なデータがありませんでした。"}},
      {"reader wrote no file", "1 0 1", {"Edyに有効なデータがありませんでした。"}},
      {"card number only", "1 0 1 " + History("empty", {}), {"Edyに有効なデータがありませんでした。"}},
      {"only bad lines", "1 0 1 " + History("bad", {"2024/13/45\tx\t0\t5", "1975/01/01\tx\t0\t5", "2024/05/01\tx\t0\t0"}),
       {"指定したファイルにはエラーデータがあります。\r　　日付が登録されていない：1件\r　　1980年より前の日付：1件\r"
        "　　金額が登録されていない：1件\r\rこれらのデータは読み込まれませんでした。",
        "ファイルに有効なデータがありませんでした。"}},
      {"cancelled", "-1 0 0", {}},
  };
  for (const Case& c : cases) {
    QFile::remove(nk::DLFilePath());
    ASSERT_TRUE(QFile::copy(stale, nk::DLFilePath()));
    Script({c.call});
    TEdyLoadForm form(nullptr);
    nktest::ScopedMessageResponder answers(mrOk);
    bool gridShown = true, storeEnabled = true;
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] {
          gridShown = form.EdyFrame->isVisible();
          storeEnabled = form.AccessBtn->isEnabled();
        },
    });
    EXPECT_EQ(answers.Texts(), c.messages) << c.name;
    EXPECT_FALSE(gridShown) << c.name;
    EXPECT_FALSE(storeEnabled) << c.name;
  }
}

// Amounts beyond the range are error lines: counted in the message and not read. A line that
// carries the card's balance beyond the range is read (the balance once wrapped around to a
// negative one).
TEST_F(EdyLoadFormTest, AmountsBeyondTheRangeAreErrorLines) {
  Script({"1 0 1 " + History("big", {"2024/05/01\tﾁｬｰｼﾞ\t900000000000000\t0", "2024/05/02\tﾁｬｰｼﾞ\t900000000000000\t0",
                                     "2024/05/03\tｺﾝﾋﾞﾆ\t0\t10000000000000000", "2024/05/04\tｺﾝﾋﾞﾆ\t0\t500"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  QStringList rows;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        for (int r = 0; r < form.EdyGrid()->RowCount(); ++r) rows << RowCells(form.EdyGrid(), r, 6).mid(1).join(u'|');
      },
  });
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_EQ(answers.Texts()[0], QStringLiteral("指定したファイルにはエラーデータがあります。\r　　金額が大きすぎる：1件\r\r"
                                               "これらのデータは読み込まれませんでした。"));
  // Lines that fit are all read, though they take the card's balance past the range: that
  // balance shows at the range's end.
  const QString end = nk::CurrencyText(Currency::FromRaw(INT64_MAX));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("2024/05/01|"))) << rows[0].toStdString();
  EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|900000000000000|0|900000000000000"))) << rows[0].toStdString();
  EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|900000000000000|0|") + end)) << rows[1].toStdString();
  EXPECT_TRUE(rows[2].endsWith(QStringLiteral("|0|500|") + end)) << rows[2].toStdString();
}

// A card seen for the first time has no account: only the account field works until the user
// picks one; then the grids and the store button are enabled and the table learns the card.
TEST_F(EdyLoadFormTest, AccountChosenAfterTheFirstRead) {
  Script({"2 0 1 " + History("first", {"2024/05/02\tｺﾝﾋﾞﾆ\t0\t500"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrYes);
  bool fieldOn = false, gridOnBefore = true, storeBefore = true, storeAfter = false;
  QString accText;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        fieldOn = form.AccEdit->isEnabled() && form.AccBtn->isEnabled();
        gridOnBefore = form.ActFrame->isEnabled();
        storeBefore = form.AccessBtn->isEnabled();
        GrabWindow(&form, "edy_no_account");
        UserClick(form.AccBtn);
      },
      [&] { EXPECT_TRUE(PickCode(kEdyAcc)); },
      [&] {
        accText = form.AccEdit->text();
        storeAfter = form.AccessBtn->isEnabled();
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_TRUE(fieldOn);
  EXPECT_FALSE(gridOnBefore);
  EXPECT_FALSE(storeBefore);
  EXPECT_EQ(accText, QStringLiteral("現金"));
  EXPECT_TRUE(storeAfter);
  EXPECT_EQ(result, mrOk);
  QStringList acc;
  ReadIniList(nk::WorkSettingsFile(), kConvertAccSection, acc, 0);
  EXPECT_EQ(acc, QStringList({Card() + "\t" + kEdyAcc}));
  EXPECT_EQ(Keys().size(), 1);
}

// The legend: the marks 82 and their captions 79 pixels above the bottom, each caption's text
// starting at its label's top line.
TEST_F(EdyLoadFormTest, TheLegendStandsAtItsPlacesAboveTheBottom) {
  Tables({}, {});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  struct Row {
    QWidget* mark;
    QLabel* caption;
  };
  std::vector<std::pair<int, int>> marks, captions;
  std::vector<int> firstInkRows;
  RunModal(&form, {[&] {
    const int h = form.height();
    for (const Row& r : {Row{form.Image2, form.Label2}, Row{form.Image3, form.Label3}, Row{form.Image4, form.Label4}}) {
      marks.emplace_back(h - r.mark->y(), 82);
      captions.emplace_back(h - r.caption->y(), 79);
      const QImage image = r.caption->grab().toImage();
      int first = -1;
      for (int y = 0; y < image.height() && first < 0; ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128) {
            first = y;
            break;
          }
      firstInkRows.push_back(first);
    }
    if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) form.grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/edy_legend.png");
    UserClick(form.CancelBtn);
  }});
  ASSERT_EQ(captions.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marks[i].first, marks[i].second);
    EXPECT_EQ(captions[i].first, captions[i].second);
    EXPECT_GE(firstInkRows[i], 0);
    EXPECT_LE(firstInkRows[i], 3) << "the text at the caption's top";
  }
}

// The wheel turned over the window's legend scrolls the account grid one row a step while that
// grid has the focus; while the Edy grid has it the account grid stays where it is.
TEST_F(EdyLoadFormTest, WheelOverTheWindowScrollsTheFocusedAccountGrid) {
  for (int i = 0; i < 30; ++i) StoreExpense("2024/05/02", 100 + i);
  Tables({Card() + "\t" + kEdyAcc}, {});
  Script({"2 0 1 " + History("wheel", {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t500"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  int atEnd = -1, edyFocused = -1, up = -1, down = -1;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        atEnd = form.ActGrid()->TopRow();
        nktest::UserWheel(form.Label2, 1);
        edyFocused = form.ActGrid()->TopRow();
        TFileGrid* a = form.ActGrid();
        UserClick(a->viewport(), CellPoint(a, 5, a->RowCount() - 1));
      },
      [&] {
        nktest::UserWheel(form.Label2, 2);
        up = form.ActGrid()->TopRow();
        nktest::UserWheel(form.Label3, -1);
        down = form.ActGrid()->TopRow();
      },
  });
  EXPECT_GT(atEnd, 2);
  EXPECT_EQ(edyFocused, atEnd);
  EXPECT_EQ(up, atEnd - 2);
  EXPECT_EQ(down, atEnd - 1);
}

// The account field's row at every width the window takes: the field's pick button, its arrow
// with it, stands clear of 「ｱｸﾁｭｱﾙﾃﾞｰﾀを追加する」 (it once ran 4 pixels under that button), and
// the right button ends inside the window.
TEST_F(EdyLoadFormTest, TheAccountFieldsButtonStandsClearOfTheButtonsBesideIt) {
  TEdyLoadForm form(nullptr);
  form.show();
  for (int width : {400, nk::kEdyLoadMinWidth, nk::kEdyLoadWidth, 1024}) {
    form.resize(width, nk::kEdyLoadHeight);
    QApplication::processEvents();
    const QRect field = form.AccEdit->geometry(), pick = form.AccBtn->geometry();
    EXPECT_GE(form.width(), nk::kEdyLoadMinWidth) << width;
    EXPECT_EQ(pick.left(), field.right() + 1) << width;
    EXPECT_LT(pick.right() + nk::kEdyAccButtonGap, form.ActAddBtn->x()) << width;
    EXPECT_LT(form.ActAddBtn->geometry().right(), form.BalanceBtn->x()) << width;
    EXPECT_LE(form.BalanceBtn->geometry().right(), form.width() - 1) << width;
    EXPECT_GE(field.width(), nk::kEdyAccEditMinWidth) << width;
  }
  form.close();
}

// The check column keeps its marks while the Edy grid is scrolled sideways: a column widened by
// its edge in the account grid's title row (both grids take its widths), then the Edy grid
// scrolled right with its scroll bar.
TEST_F(EdyLoadFormTest, CheckMarksStayWhenTheEdyGridIsScrolledSideways) {
  Tables({Card() + "\t" + kEdyAcc}, {});
  Script({"2 0 1 " + History("sideways", {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t500", "2024/05/04\tｺﾝﾋﾞﾆ\t0\t300",
                                            "2024/05/05\tｶﾌｪ\t0\t400"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  const auto marks = [&form] {
    const QImage column = form.CheckPaintBox->grab().toImage();
    const int below = form.ActFrame->height() + 8;
    return nktest::InkCount(column, QRect(2, below, column.width() - 4, column.height() - below - 3),
                            [](QRgb p) { return qAbs(qRed(p) - qBlue(p)) > 60 || qGray(p) < 90; });
  };
  int before = 0, after = 0, left = 0;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        before = marks();
        TFileGrid* g = form.ActGrid();
        const TRect edge = g->CellRect(2, 0);
        const QPoint from(edge.Right - 1, edge.Top + edge.Height() / 2);
        nktest::UserPress(g->viewport(), from);
        nktest::UserMove(g->viewport(), from + QPoint(600, 0));
        nktest::UserRelease(g->viewport(), from + QPoint(600, 0));
      },
      [&] {
        QScrollBar* bar = form.EdyGrid()->horizontalScrollBar();
        for (int i = 0; i < 3; ++i) UserClick(bar, QPoint(bar->width() - 6, bar->height() / 2));
      },
      [&] {
        left = form.EdyGrid()->LeftCol();
        after = marks();
      },
  });
  EXPECT_GT(before, 60) << "three marks";
  EXPECT_GT(left, 1) << "scrolled sideways";
  EXPECT_EQ(after, before);
}

// Once a widened column brings the Edy grid's sideways scroll bar, the grid grows by the bar's
// height: every row, the last one too, stays wholly above the bar, and its mark can be clicked.
TEST_F(EdyLoadFormTest, TheSidewaysScrollBarLeavesTheLastEdyRowInSight) {
  Tables({Card() + "\t" + kEdyAcc}, {});
  Script({"2 0 1 " + History("bar", {"2024/05/03\tｺﾝﾋﾞﾆ\t0\t500", "2024/05/04\tｶﾌｪ\t0\t400"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  int last = -1, lastBottom = 0, clientHeight = 0, checkedBefore = -1, checkedAfter = -1;
  bool barShown = false;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        TFileGrid* g = form.ActGrid();
        const TRect edge = g->CellRect(2, 0);
        const QPoint from(edge.Right - 1, edge.Top + edge.Height() / 2);
        nktest::UserPress(g->viewport(), from);
        nktest::UserMove(g->viewport(), from + QPoint(600, 0));
        nktest::UserRelease(g->viewport(), from + QPoint(600, 0));
      },
      [&] {
        TFileGrid* e = form.EdyGrid();
        barShown = e->horizontalScrollBar()->isVisible();
        last = e->RowCount() - 1;
        const TRect cell = e->CellRect(1, last);
        lastBottom = cell.IsEmpty() ? 1 << 20 : cell.Bottom;
        clientHeight = e->viewport()->height();
        checkedBefore = form.CheckList.at(static_cast<size_t>(last));
        const QPoint mark(12, CheckY(form, last));
        UserClick(form.CheckPaintBox, mark);
      },
      [&] { checkedAfter = form.CheckList.at(static_cast<size_t>(last)); },
  });
  ASSERT_TRUE(barShown);
  EXPECT_EQ(last, 1);
  EXPECT_LE(lastBottom, clientHeight) << "the last row is under the scroll bar";
  EXPECT_NE(checkedAfter, checkedBefore) << "the last row's mark toggles";
}


// Balances that pass the end of the amount range and come back: the card's, the account's (read,
// recalculated after an edit, continued by the balancing line) and the register's after the
// store are the true figures wherever they fit; one beyond the range shows at its end, and the
// difference between card and account is exact.
TEST_F(EdyLoadFormTest, BalancesPassingTheRangeAndComingBackReadTrue) {
  constexpr int64_t kBig = 900000000000000;
  const QString e = QStringLiteral("900000000000000");
  Store(Line("2024/05/01", kEdyAcc, "6A000001", kBig));
  Store(Line("2024/05/01", kEdyAcc, "6A000001", kBig));
  Store(Line("2024/05/01", kEdyAcc, "7A000001", -kBig));
  Tables({Card() + "\t" + kEdyAcc}, {});
  Script({"5 0 7 " + History("wide", {"2024/05/02\tﾁｬｰｼﾞ\t800000000000000\t0", "2024/05/03\tﾁｬｰｼﾞ\t800000000000000\t0",
                                      "2024/05/04\tｼｮｯﾌﾟ\t0\t800000000000000", "2024/05/05\tｼｮｯﾌﾟ\t0\t800000000000000",
                                      "2024/05/06\tﾁｬｰｼﾞ\t500\t0"})});
  const QString end = nk::CurrencyText(Currency::FromRaw(INT64_MAX));  // a balance beyond the range
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
  QStringList card, accountRead, accountEdited, balanceRow, drawnEnd;
  QString diffRead, diffEdited, diffBalanced;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        card = FilledCells(form.EdyGrid(), 0, 5);
        accountRead = FilledCells(form.ActGrid(), 2, 5);
        for (const auto& [g, row] : {std::pair{form.EdyGrid(), 1}, std::pair{form.ActGrid(), 3}})
          drawnEnd << nktest::TextsIn(nktest::TextsDrawnBy(g->viewport()), g->CellRect(5, row).ToQRect());
        diffRead = form.BalanceLabel->text();
        TFileGrid* a = form.ActGrid();
        UserClick(a->viewport(), CellPoint(a, 4, 4));
      },
      [&] {
        ASSERT_TRUE(form.ActFrame->EditorShown());
        TEditEs* edit = form.ActFrame->Edit;
        // A figure longer than the field takes by typing comes in pasted.
        QGuiApplication::clipboard()->setText("910000000000000");
        edit->selectAll();
        UserKey(edit, Qt::Key_V, Qt::ControlModifier);
        UserKey(edit, Qt::Key_Return);
      },
      [&] {
        accountEdited = FilledCells(form.ActGrid(), 2, 5);
        diffEdited = form.BalanceLabel->text();
        GrabWindow(&form, "edy_balances_past_the_range");
        UserClick(form.BalanceBtn);
      },
      [&] {
        TFileGrid* a = form.ActGrid();
        balanceRow = RowCells(a, a->RowCount() - 1, 6);
        diffBalanced = form.BalanceLabel->text();
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(card, QStringList({"800000000000000", end, "800000000000000", "0", "500"}));
  EXPECT_EQ(accountRead, QStringList({e, end, e}));
  // A balance at the range's end is too wide for its cell, never shown as 0.
  EXPECT_EQ(drawnEnd, QStringList({"#######", "#######"}));
  EXPECT_EQ(diffRead, QStringLiteral("900,000,000,000,000 "));
  EXPECT_EQ(accountEdited, QStringList({e, end, "890000000000000"}));
  EXPECT_EQ(diffEdited, QStringLiteral("890,000,000,000,000 "));
  ASSERT_EQ(balanceRow.size(), 6);
  EXPECT_EQ(balanceRow[4], "890000000000000");
  EXPECT_EQ(balanceRow[5], "0");
  EXPECT_EQ(diffBalanced, QStringLiteral("--- "));
  QStringList balances;
  for (int r = 1; r < register_->RowCount(); r += 2) balances << GetSemicolonField(register_->Cells(6, r), 2);
  EXPECT_EQ(balances, QStringList({e, end, "890000000000000", end, end, end, "890000000000000", "890000000000500", "500"}));
  EXPECT_EQ(Keys().size(), 9);
}

// A difference between account and card beyond what an amount holds makes no balancing line:
// the button says so and the account grid keeps its lines.
TEST_F(EdyLoadFormTest, ADifferenceBeyondTheRangeMakesNoBalancingLine) {
  constexpr int64_t kBig = 900000000000000;
  Store(Line("2024/05/01", kEdyAcc, "6A000001", kBig));
  Store(Line("2024/05/01", kEdyAcc, "6A000001", kBig));
  Tables({Card() + "\t" + kEdyAcc}, {});
  Script({"1 0 3 " + History("apart", {"2024/05/02\tｺﾝﾋﾞﾆ\t0\t500"})});
  TEdyLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
  int rowsBefore = 0, rowsAfter = 0;
  qsizetype shownBefore = 0;
  bool enabled = false;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        rowsBefore = form.ActGrid()->RowCount();
        enabled = form.BalanceBtn->isEnabled();
        shownBefore = answers.Texts().size();
        UserClick(form.BalanceBtn);
      },
      [&] {
        rowsAfter = form.ActGrid()->RowCount();
        UserClick(form.CancelBtn);
      },
  });
  EXPECT_TRUE(enabled);
  EXPECT_EQ(answers.Texts().mid(shownBefore), QStringList({nk::AmountBeyondRangeMessage()}));
  EXPECT_EQ(rowsAfter, rowsBefore);
}

// A card read twice whose history lines have no category: the first read stores them under the
// default categories; the second finds each stored line under its default category, marks the
// row as stored and stores nothing twice.
TEST_F(EdyLoadFormTest, UncategorisedLinesReadTwiceAreStoredOnce) {
  Tables({Card() + "\t" + kEdyAcc}, {});
  const QStringList history{"2024/05/02\t不明な店\t0\t500", "2024/05/03\t入金\t800\t0"};
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
  Script({"2 1000 3 " + History("first", history)});
  {
    TEdyLoadForm form(nullptr);
    const int result = RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.AccessBtn); }});
    ASSERT_EQ(result, mrOk);
  }
  ASSERT_EQ(Keys().size(), 2);
  Script({"2 1000 3 " + History("again", history)});
  QStringList marks;
  TEdyLoadForm form(nullptr);
  RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                   [&] {
                     for (int r = 0; r < 2; ++r)
                       marks << (form.EdyGrid()->Cells(0, r).isEmpty() ? "new" : "stored") + QStringLiteral("|") +
                                    QString::number(form.CheckList[r]);
                     UserClick(form.AccessBtn);
                   }});
  EXPECT_EQ(marks, QStringList({"stored|1", "stored|1"}));
  EXPECT_EQ(Keys().size(), 2) << "nothing stored twice";
}

// A card read again after its shop was given another category: the その他 row first holds the
// stored 食費 line (no row matched it exactly); once 食費 is chosen for the other row of that day
// and amount, that row is the stored line and the その他 row is new and stored.
TEST_F(EdyLoadFormTest, ACategoryChosenThatMatchesAStoredLineExactlyTakesItFromARowOfAnotherCategory) {
  Tables({Card() + "\t" + kEdyAcc}, {"雑貨店:" + Card() + "\t7A000001"});
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrNo : mrOk; });
  Script({"2 1000 3 " + History("first", {"2024/05/02\t雑貨店\t0\t500"})});
  {
    TEdyLoadForm form(nullptr);
    ASSERT_EQ(RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.AccessBtn); }}), mrOk);
  }
  ASSERT_EQ(Keys().size(), 1);
  Tables({Card() + "\t" + kEdyAcc}, {"雑貨店:" + Card() + "\t7A800000"});
  Script({"2 1000 4 " + History("again", {"2024/05/02\t雑貨店\t0\t500", "2024/05/02\t不明な店\t0\t500"})});
  const auto rows = [](TEdyLoadForm& form) {
    QStringList out;
    for (int r = 0; r < 2; ++r)
      out << form.EdyGrid()->Cells(2, r) + "|" + (form.EdyGrid()->Cells(0, r).isEmpty() ? "new" : "stored") + "|" +
                 QString::number(form.CheckList[r]);
    return out;
  };
  QStringList opened, chosen;
  TEdyLoadForm form(nullptr);
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        opened = rows(form);
        UserClick(form.EdyGrid()->viewport(), CellPoint(form.EdyGrid(), 2, 1));
      },
      [&] { UserClick(form.EdyFrame->Btn); },
      [&] { EXPECT_TRUE(PickCode("7A000001")); },
      [&] {
        chosen = rows(form);
        UserClick(form.AccessBtn);
      },
  });
  ASSERT_EQ(result, mrOk);
  EXPECT_EQ(opened.value(0), "7A800000|stored|1");
  EXPECT_EQ(opened.value(1).section(u'|', 1), "new|0");
  EXPECT_EQ(chosen, QStringList({"7A800000|new|0", "7A000001|stored|1"}));
  QStringList categories;
  for (const QString& key : Keys()) categories << Stored(nk::KeyActNo(key)).CatNo;
  categories.sort();
  EXPECT_EQ(categories, QStringList({"7A000001", "7A800000"})) << "食費 stored twice, その他 missing";
}


// A row the user left out by hand stays left out whatever the stored lines do: the その他 row,
// excluded by a click on its mark, takes the stored 食費 line while the 八百屋 row is put under
// その他 too, and gives it back when 食費 is chosen again; its mark is the user's and stays, and
// nothing is stored twice.
TEST_F(EdyLoadFormTest, ARowLeftOutByHandStaysLeftOutWhenItGivesBackAStoredLine) {
  Tables({Card() + "\t" + kEdyAcc}, {"八百屋:" + Card() + "\t7A000001"});
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrNo : mrOk; });
  Script({"2 1000 3 " + History("first", {"2024/05/02\t八百屋\t0\t500"})});
  {
    TEdyLoadForm form(nullptr);
    ASSERT_EQ(RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.AccessBtn); }}), mrOk);
  }
  ASSERT_EQ(Keys().size(), 1);
  Tables({Card() + "\t" + kEdyAcc}, {"雑貨店:" + Card() + "\t7A800000", "八百屋:" + Card() + "\t7A000001"});
  Script({"2 1000 4 " + History("again", {"2024/05/02\t雑貨店\t0\t500", "2024/05/02\t八百屋\t0\t500"})});
  const auto rows = [](TEdyLoadForm& form) {
    QStringList out;
    for (int r = 0; r < 2; ++r)
      out << form.EdyGrid()->Cells(2, r) + "|" + (form.EdyGrid()->Cells(0, r).isEmpty() ? "new" : "stored") + "|" +
                 QString::number(form.CheckList[r]);
    return out;
  };
  QStringList opened, moved, back;
  QList<bool> picked;
  TEdyLoadForm form(nullptr);
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        opened = rows(form);
        UserClick(form.EdyGrid()->viewport(), CellPoint(form.EdyGrid(), 2, 0));
      },
      [&] { UserClick(form.CheckPaintBox, QPoint(8, CheckY(form, 0))); },  // the user leaves the その他 row out
      [&] { UserClick(form.EdyGrid()->viewport(), CellPoint(form.EdyGrid(), 2, 1)); },
      [&] { UserClick(form.CheckPaintBox, QPoint(8, CheckY(form, 1))); },  // and takes the 八百屋 row in
      [&] { UserClick(form.EdyGrid()->viewport(), CellPoint(form.EdyGrid(), 2, 1)); },
      [&] { UserClick(form.EdyFrame->Btn); },
      [&] { picked << PickCode("7A800000"); },
      [&] {
        moved = rows(form);
        UserClick(form.EdyGrid()->viewport(), CellPoint(form.EdyGrid(), 2, 1));
      },
      [&] { UserClick(form.EdyFrame->Btn); },
      [&] { picked << PickCode("7A000001"); },
      [&] {
        back = rows(form);
        UserClick(form.AccessBtn);
      },
  });
  ASSERT_EQ(result, mrOk);
  EXPECT_EQ(picked, QList<bool>({true, true}));
  EXPECT_EQ(opened, QStringList({"7A800000|new|0", "7A000001|stored|1"}));
  EXPECT_EQ(moved, QStringList({"7A800000|stored|1", "7A800000|new|0"}));
  EXPECT_EQ(back, QStringList({"7A800000|new|1", "7A000001|stored|1"})) << "the row the user left out is taken in again";
  EXPECT_EQ(Keys().size(), 1) << "nothing stored";
}

}  // namespace
