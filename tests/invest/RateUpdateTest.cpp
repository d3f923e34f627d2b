// The day's rates and prices: which value a cell shows, what an edited row stores, the day and
// kind moves that store the grid being left, and the result the caller redraws on.
#include <gtest/gtest.h>

#include <functional>

#include "common/UserInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsPopup.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "data/AmountRange.h"
#include "data/Journal.h"
#include "invest/Rate.h"
#include "invest/RateUpdate.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/common/UserInput.h"
#include "common/FieldPopupsOnX.h"
#include "common/GridPopupsOnX.h"
#include "common/XServer.h"
#include "controls/PopList.h"
#include <QTest>
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::InvestDialogTest;
using nktest::WhenShown;

class RateUpdateTest : public InvestDialogTest {
 protected:
  void SetUp() override {
    InvestDialogTest::SetUp();
    ViewReshowNeeded = false;
  }
  void TearDown() override {
    ViewReshowNeeded = false;
    InvestDialogTest::TearDown();
  }
  // Whether a value is stored for exactly that day.
  bool StoredOn(const QString& mtype, const QString& date) {
    TMRateTable& t = *form_->MRateTable;
    nk::OpenedTable open(t, 1);
    return t.Find(mtype + date);
  }
  // Types a day into the date field and leaves it by Enter, as the user moves the day.
  static void TypeDay(TRateUpdateForm& f, const QString& day) {
    f.DateEdit->setFocus();
    f.DateEdit->selectAll();
    QTest::keyClicks(f.DateEdit, day);
    QTest::keyClick(f.DateEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // The row of key in the grid.
  static int RowOf(TRateUpdateForm& f, const QString& key) {
    TFileGrid* g = f.RateFrame->Grid;
    for (int r = 1; r < g->RowCount(); ++r)
      if (g->Cells(nk::kRateUpdateKeyCol, r) == key) return r;
    return -1;
  }
  static QString Cell(TRateUpdateForm& f, const QString& key, int col) {
    return f.RateFrame->Grid->Cells(col, RowOf(f, key));
  }
  // Clicks the value cell of key and types text over it (empty: clears it).
  static void TypeValue(TRateUpdateForm& f, const QString& key, const QString& text) {
    TFileGrid* g = f.RateFrame->Grid;
    const TRect r = g->CellRect(nk::kRateUpdateValueCol, RowOf(f, key));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    QCoreApplication::processEvents();
    f.RateFrame->PlaceEditor();
    TEditEs* e = f.RateFrame->Edit;
    e->selectAll();
    if (text.isEmpty())
      QTest::keyClick(e, Qt::Key_Delete);
    else
      QTest::keyClicks(e, text);
  }
};

TEST_F(RateUpdateTest, ACellShowsAValueOnlyFromItsFirstStoredDayOn) {
  form_->PutMRate("EU", "2024/05/10", 160.5);
  form_->PutBRate("20002", "2024/05/10", 12345);
  const struct {
    TRateType type;
    const char* key;
    const char* date;
    int decimals;
    const char* shown;
  } cases[] = {
      {rtMType, "EU", "2024/05/09", 2, ""},
      {rtMType, "EU", "2024/05/10", 2, "160.50"},
      {rtMType, "EU", "2030/01/01", 2, "160.50"},
      {rtMType, "US", "2014/12/31", 2, ""},
      {rtMType, "US", "2015/01/01", 2, "150.00"},
      {rtMType, "EU", "2099/12/31", 2, "160.50"},
      {rtBrand, "20002", "2024/05/10", 0, "12,345"},
      {rtBrand, "10001", "2024/05/10", 0, ""},  // nothing stored
  };
  for (const auto& c : cases)
    EXPECT_EQ(nk::RateInForceText(c.type, c.key, c.date, c.decimals), c.shown) << c.key << " " << c.date;
  EXPECT_EQ(nk::RateUpdateKeys(rtMType), QStringList({"米ドル\tUS", "ユーロ\tEU"}));
  // 20001 is hidden.
  EXPECT_EQ(nk::RateUpdateKeys(rtBrand), QStringList({"トヨタ\t10001", "債券Ｘ\t30001", "金\t40001", "日本株ファンド\t20002"}));
  for (const char* cell : {"", "abc", "0"}) EXPECT_EQ(nk::RateUpdateValue(cell), 0) << cell;
  EXPECT_EQ(nk::RateUpdateValue("1,234.5"), 1234.5);
  EXPECT_EQ(nk::RateUpdateValue("-5"), -5);
}

// A step button stores the edited rows of the old day first; a retyped value in force stores
// nothing; leaving by Cancel afterwards still reports the stores so the caller redraws.
TEST_F(RateUpdateTest, AStepStoresTheOldDayAndCancelStillReportsIt) {
  nktest::ScopedMessageResponder answers;
  form_->PutMRate("EU", "2024/05/01", 160);
  QString before[3], nextDay[2];
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    TypeDay(f, "2024/05/10");
    before[0] = Cell(f, "EU", 1);
    before[1] = Cell(f, "EU", 2);
    before[2] = Cell(f, "US", 2);
    TypeValue(f, "EU", "165");
    TypeValue(f, "US", "150");  // the value in force already
    Click(f.NextDayBtn);
    nextDay[0] = f.DateEdit->text();
    nextDay[1] = Cell(f, "EU", 1);
    EXPECT_TRUE(Cell(f, "EU", nk::kRateUpdateModCol).isEmpty()) << "the marks start empty again";
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteRateUpdate("Viewer", rtMType), mrOk);
  EXPECT_EQ(before[0], "160.00");
  EXPECT_EQ(before[1], "160.00");
  EXPECT_EQ(before[2], "150.00");
  EXPECT_EQ(nextDay[0], "2024/05/11");
  EXPECT_EQ(nextDay[1], "165.00");
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/10"), 165);
  EXPECT_TRUE(StoredOn("EU", "2024/05/10"));
  EXPECT_FALSE(StoredOn("US", "2024/05/10"));
  EXPECT_TRUE(ViewReshowNeeded);
  EXPECT_TRUE(answers.Texts().isEmpty());
}

// A day typed and left by Enter shows the new day and leaves the keys where Enter sent them.
TEST_F(RateUpdateTest, ANewDayKeepsTheKeysInTheDialog) {
  nktest::ScopedMessageResponder answers;
  QWidget* focused = nullptr;
  bool inside = false;
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    QApplication::setActiveWindow(&f);
    TypeDay(f, "2024/05/10");
    focused = QApplication::focusWidget();
    inside = focused != nullptr && f.isAncestorOf(focused);
    Click(f.CancelBtn);
  });
  ExecuteRateUpdate("Viewer", rtMType);
  EXPECT_NE(focused, nullptr);
  EXPECT_TRUE(inside);
}

// Clearing the day's own value deletes it, clearing a carried one changes nothing, a negative
// value typed over the day's own entry is stored as typed (only 0 deletes) while one typed over a
// carried value stores nothing; a day before the first stored one takes a typed value.
TEST_F(RateUpdateTest, ClearedAndNegativeCellsDeleteOnlyTheDaysOwnEntry) {
  nktest::ScopedMessageResponder answers;
  form_->PutMRate("EU", "2024/05/01", 150);
  form_->PutMRate("EU", "2024/05/10", 160);
  form_->PutBRate("20002", "2024/05/10", 9000);
  form_->PutBRate("40001", "2024/06/01", 7000);
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    TypeDay(f, "2024/05/10");
    TypeValue(f, "EU", "");
    TypeValue(f, "US", "");
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRateUpdate("Viewer", rtMType), mrOk);
  EXPECT_FALSE(StoredOn("EU", "2024/05/10"));
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/10"), 150);
  EXPECT_TRUE(StoredOn("US", "2015/01/01"));
  EXPECT_DOUBLE_EQ(form_->GetMRate("US", "2024/05/10"), 150);

  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    TypeDay(f, "2024/05/10");
    EXPECT_EQ(Cell(f, "40001", 2), "") << "before its first stored day";
    TypeValue(f, "20002", "-5");
    TypeValue(f, "40001", "6500");
    TypeValue(f, "10001", "-7");
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRateUpdate("Viewer", rtBrand), mrOk);
  EXPECT_DOUBLE_EQ(form_->GetBRate("20002", "2024/05/10"), -5);
  EXPECT_DOUBLE_EQ(form_->GetBRate("20002", "2024/05/11"), -5);
  EXPECT_DOUBLE_EQ(form_->GetBRate("10001", "2024/05/10"), 0) << "nothing of its own to edit";
  EXPECT_DOUBLE_EQ(form_->GetBRate("40001", "2024/05/10"), 6500);
  EXPECT_DOUBLE_EQ(form_->GetBRate("40001", "2024/06/01"), 7000);
}

TEST_F(RateUpdateTest, OkWithoutEditsStoresNothingAndAFarDayIsRefused) {
  nktest::ScopedMessageResponder answers;
  QString kept;
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    TypeDay(f, "2024/05/10");
    TypeDay(f, "2100/01/01");
    kept = f.DateEdit->text();
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRateUpdate("Viewer", rtMType), mrCancel);
  EXPECT_EQ(kept, "2024/05/10");
  EXPECT_EQ(answers.Texts(), QStringList{"2100年以降の日付は登録できません。"});
  EXPECT_FALSE(ViewReshowNeeded);
}

// Switching the kind stores the currency grid first; with every brand hidden the brand kind is
// refused at the start and inside the dialog.
TEST_F(RateUpdateTest, TheKindSwitchStoresFirstAndHiddenBrandsAreRefused) {
  nktest::ScopedMessageResponder answers;
  int comboIndex = -1;
  QString firstBrand;
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    TypeDay(f, "2024/05/10");
    TypeValue(f, "EU", "170");
    QTimer::singleShot(0, [&f] {
      QWidget* popup = f.RateTypeCombo->PopupWidget();
      ASSERT_NE(popup, nullptr);
      QTest::keyClick(popup, Qt::Key_Down);
      QTest::keyClick(popup, Qt::Key_Down);
      QTest::keyClick(popup, Qt::Key_Return);
    });
    QTest::mouseClick(f.RateTypeCombo, Qt::LeftButton, {}, QPoint(10, f.RateTypeCombo->height() / 2));
    comboIndex = f.RateTypeCombo->ItemIndex();
    firstBrand = f.RateFrame->Grid->Cells(0, 1);
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteRateUpdate("Viewer", rtMType), mrOk);
  EXPECT_EQ(comboIndex, 1);
  EXPECT_EQ(firstBrand, "トヨタ");
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/10"), 170);

  for (int i = 0; i < BrandList->Count(); ++i) {
    QString row = BrandList->Strings(i);
    row = row.section('\t', 0, 6) + "\t1";
    BrandList->Put(i, row);
  }
  EXPECT_EQ(ExecuteRateUpdate("Viewer", rtBrand), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"登録されている銘柄はありません。"});

  QString name;
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    f.RateTypeComboSelected(1);
    comboIndex = f.RateTypeCombo->ItemIndex();
    name = f.RateFrame->Grid->Cells(0, 1);
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRateUpdate("Viewer", rtMType), mrOk) << "ViewReshowNeeded is still set";
  EXPECT_EQ(comboIndex, 0);
  EXPECT_EQ(name, "米ドル");
  EXPECT_EQ(answers.Texts().size(), 2);
}

// The wheel over the dialog follows the focus: while the grid has it, a notch scrolls the grid one
// row wherever the pointer is; while the date field has it, the grid stays.
TEST_F(RateUpdateTest, TheWheelOverTheDialogScrollsTheGridThatHasTheFocus) {
  nktest::ScopedMessageResponder answers;
  for (int i = 0; i < 20; ++i)
    MTypeList->Add(QStringLiteral("C%1\t通貨%1\tC%1\t2\tC%1").arg(QString::number(i, 36).toUpper()));
  const struct {
    bool gridFocused;
    int rowsMoved;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gridFocused);
    int before = -1, after = -1;
    WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
      if (c.gridFocused)
        f.RateFrame->Grid->setFocus();
      else
        f.DateEdit->setFocus();
      QCoreApplication::processEvents();
      before = f.RateFrame->Grid->TopRow();
      nktest::UserWheel(&f, -1, QPoint(300, 100));  // beside the step buttons
      QCoreApplication::processEvents();
      after = f.RateFrame->Grid->TopRow();
      Click(f.CancelBtn);
    });
    ExecuteRateUpdate("Viewer", rtMType);
    EXPECT_EQ(after - before, c.rowsMoved);
  }
}


// Every way of leaving without OK answers cancel and stores nothing of the grid shown.
TEST_F(RateUpdateTest, CancelEscAndTheCloseBoxAnswerCancelAndStoreNothing) {
  nktest::ScopedMessageResponder answers(mrYes);
  const struct {
    const char* way;
    std::function<void(TRateUpdateForm&)> leave;
  } cases[] = {
      {"Cancel", [](TRateUpdateForm& f) { nktest::UserClick(f.CancelBtn); }},
      {"Esc", [](TRateUpdateForm& f) { nktest::UserKey(f.RateFrame->Edit, Qt::Key_Escape); }},
      {"close box", [](TRateUpdateForm& f) { f.close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
      TypeValue(f, "US", "199");
      c.leave(f);
    });
    EXPECT_EQ(ExecuteRateUpdate("Viewer", rtMType), mrCancel);
    EXPECT_FALSE(StoredOn("US", nk::DateToText(nk::Today())));
  }
  EXPECT_TRUE(answers.Texts().isEmpty());
}

// A rate or price beyond what an amount holds, pasted into the value editor of either rate window
// (a paste is not held to the digits typing allows), is refused with the message when the value
// is taken: OK leaves the window open on the cell, and what was stored stays (nothing, for a
// key's new day; the day's rate already stored, for the day's window). Fifteen nines go in
// whole into either window's editor, never cut at the characters typing takes into another figure.
TEST_F(RateUpdateTest, ARateOrPricePastTheAmountRangeIsRefusedWhereItIsEntered) {
  struct Case {
    const char* name;
    bool dayWindow;  // the day's rates and prices, else one key's dated history
    TRateType type;
    const char* key;
    const char* pasted;
    bool refused;
    double stored;  // what is stored for the day afterwards
  };
  const double kept = 150.25;  // stored before the day's window opens
  const Case cases[] = {
      {"currency rate of a key", false, rtMType, "EU", "1e20", true, 0},
      {"brand price of a key", false, rtBrand, "10001", "1e20", true, 0},
      {"brand price, below the range", false, rtBrand, "10001", "-1e20", true, 0},
      {"currency rate of a key, fifteen nines", false, rtMType, "EU", "999999999999999", true, 0},
      {"currency rate of the day", true, rtMType, "EU", "1e20", true, kept},
      {"brand price of the day", true, rtBrand, "10001", "1e20", true, kept},
      {"brand price of the day, fifteen nines", true, rtBrand, "10001", "999999999999999", true, kept},
  };
  const auto paste = [](TEditEs* editor, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    editor->setFocus();
    editor->selectAll();
    nktest::UserKey(editor, Qt::Key_V, Qt::ControlModifier);
  };
  const TDateTime day = nk::EncodeDate(2024, 5, 10);
  const auto storedRate = [this](const Case& c) {
    return c.type == rtMType ? form_->GetMRate(c.key, "2024/05/10") : form_->GetBRate(c.key, "2024/05/10");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dayWindow && c.type == rtMType) form_->PutMRate(c.key, "2024/05/10", kept);
    if (c.dayWindow && c.type == rtBrand) form_->PutBRate(c.key, "2024/05/10", kept);
    nktest::ScopedMessageResponder answers;
    bool stayed = false;
    if (c.dayWindow) {
      WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
        TypeDay(f, "2024/05/10");
        TypeValue(f, c.key, "1");
        paste(f.RateFrame->Edit, QString::fromLatin1(c.pasted));
        Click(f.OKBtn);
        stayed = f.isVisible() && f.RateFrame->EditorShown();
        if (stayed) Click(f.CancelBtn);
      });
      ExecuteRateUpdate("Viewer", c.type);
    } else {
      WhenShown<TRateForm>([&](TRateForm& f) {
        QCoreApplication::processEvents();
        f.RateFrame->PlaceEditor();
        paste(f.RateFrame->Edit, QString::fromLatin1(c.pasted));
        Click(f.OKBtn);
        stayed = f.isVisible() && f.RateFrame->EditorShown();
        if (stayed) Click(f.CancelBtn);
      });
      ExecuteRate("Viewer", c.type, c.key, day);
    }
    EXPECT_EQ(stayed, c.refused);
    EXPECT_DOUBLE_EQ(storedRate(c), c.stored);
    if (c.refused) {
      // Told at least once; leaving the window from the refused cell may tell again.
      EXPECT_FALSE(answers.Texts().isEmpty());
      for (const QString& text : answers.Texts()) EXPECT_EQ(text, nk::AmountBeyondRangeMessage());
    } else {
      EXPECT_FALSE(answers.Texts().contains(nk::AmountBeyondRangeMessage()));
    }
  }
}

}  // namespace

namespace {

// The step buttons stop at the days held: on the last day the next-day button is greyed, in the
// last month the next-month one, and the same backwards from the first day; a click on a greyed
// button leaves the day as it is.
TEST_F(RateUpdateTest, TheStepButtonsStopAtTheFirstAndTheLastDay) {
  struct Case {
    const char* day;
    bool prevDay, prevMonth, nextDay, nextMonth;  // enabled
  };
  const Case cases[] = {
      {"2099/12/31", true, true, false, false},
      {"2099/12/30", true, true, true, false},
      {"2099/11/30", true, true, true, true},
      {"1980/01/01", false, false, true, true},
      {"1980/01/31", true, false, true, true},
  };
  nktest::ScopedMessageResponder answers;
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.day);
      TypeDay(f, c.day);
      EXPECT_EQ(f.PrevDayBtn->isEnabled(), c.prevDay);
      EXPECT_EQ(f.PrevMonthBtn->isEnabled(), c.prevMonth);
      EXPECT_EQ(f.NextDayBtn->isEnabled(), c.nextDay);
      EXPECT_EQ(f.NextMonthBtn->isEnabled(), c.nextMonth);
      if (const QString shots = qEnvironmentVariable("NK_SCREENSHOT"); !shots.isEmpty())
        f.grab().save(shots + QStringLiteral("/rateupdate_%1.png").arg(QString::fromLatin1(c.day).remove(u'/')));
      for (QToolButton* b : {f.PrevDayBtn, f.PrevMonthBtn, f.NextDayBtn, f.NextMonthBtn})
        if (!b->isEnabled()) nktest::UserClick(b);
      EXPECT_EQ(f.DateEdit->text(), QString::fromLatin1(c.day));
    }
    Click(f.CancelBtn);
  });
  ExecuteRateUpdate("Viewer", rtMType);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// On the X server, the kind's choice box: a click, a tap or a press held 60 ms opens its list,
// which stays open, with no list open and with another window's pick list open; the kind chosen
// with the mouse is taken once.
TEST_F(RateUpdateTest, OnTheXServerTheKindsChoiceBoxOpensItsListAndTakesOneChoice) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("RateUpdateTest.OnTheXServerTheKindsChoiceBox*"));
    return;
  }
  QWidget other;
  other.setWindowTitle(QStringLiteral("出納帳"));
  other.setGeometry(700, 500, 300, 200);
  auto* field = new TEditEs(&other);
  field->setGeometry(10, 10, 120, 22);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, nktest::kWindowWaitMs));
  int chosen = 0;
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
    const auto kindChosen = f.RateTypeCombo->OnSelected;
    f.RateTypeCombo->OnSelected = [&, kindChosen](QObject* s, int i) {
      ++chosen;
      kindChosen(s, i);
    };
    for (const nktest::FieldPopupCase& c : nktest::kFieldPopupOpenings) {
      if (c.open == nktest::PopupOpen::Down) continue;  // a choice box opens by the mouse
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(nktest::ActivateOnServer(&f)) << "the window did not become active on the X server";
      // Read once the window is active: the window manager may place it after it is first shown.
      const QPoint rest = f.mapToGlobal(QPoint(f.width() - 20, 40));
      f.RateTypeCombo->SetItemIndex(0);
      nktest::ExpectChoiceBoxOpensAndTakesOneChoice(
          f.RateTypeCombo, c, rest,
          [&] {
            ExecutePopList(field, {"円", "ドル", "ユーロ"}, 0, [](QObject*, int) { ADD_FAILURE() << "a choice from the list"; },
                           nullptr, false);
          },
          chosen);
      EXPECT_EQ(f.RateTypeCombo->ItemIndex(), 1) << "the brands' prices chosen";
    }
    Click(f.CancelBtn);
  });
  ExecuteRateUpdate("Viewer", rtMType);
  EXPECT_EQ(chosen, 4);
}

// On the X server, a value cell's calculator opened by the cell's button and by Down: the editor
// stays on its cell while it is open, a choice shows in the cell and is stored by OK, and after
// Esc or a click on another cell the next key goes to the cell's editor.
TEST_F(RateUpdateTest, OnTheXServerTheValueCellsCalculatorTakesItsChoiceAndTheKeysAfterIt) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("RateUpdateTest.OnTheXServerTheValueCellsCalculator*"));
    return;
  }
  nk::CreateSharedPopups();
  form_->PutMRate("EU", "2024/05/01", 160);
  int caseNo = 0;  // each case on a day of its own, before the days of the cases before
  for (const nktest::GridPopupCase& c : nktest::GridPopupCases()) {
    if (c.calendar) continue;  // the day is the window's own field: the cells take figures only
    SCOPED_TRACE(c.Name());
    nktest::ScopedMessageResponder answers;
    const QString day = FormatDateText(QStringLiteral("yyyy/mm/dd"), nk::EncodeDate(2024, 5, 30) - caseNo++);
    const bool chosen = c.answer == nktest::PopupAnswer::Choose;
    WhenShown<TRateUpdateForm>([&](TRateUpdateForm& f) {
      [&] {
        TypeDay(f, day);
        ASSERT_TRUE(nktest::ActivateOnServer(&f)) << "the window did not become active on the X server";
        nktest::GridCellPopup cell;
        cell.frame = f.RateFrame;
        cell.col = nk::kRateUpdateValueCol;
        cell.row = RowOf(f, "EU");
        cell.otherCol = 0;  // the currency's name beside it
        cell.otherRow = cell.row;
        cell.rest = f.mapToGlobal(QPoint(f.width() - 20, 40));
        cell.popup = [] { return nktest::OpenPopup(); };
        nktest::DriveGridCellPopup(cell, c, QStringLiteral("160.00"), QStringLiteral("5.00"));
        if (!chosen) return;
        const QPoint ok = f.OKBtn->mapToGlobal(f.OKBtn->rect().center());
        nktest::XDoTool({"mousemove", "--sync", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
        QTest::qWaitFor([&f] { return !f.isVisible(); }, nktest::kWindowWaitMs);
      }();
      // Closed whatever happened above, so that a failure ends the case.
      if (f.isVisible()) {
        f.RateFrame->DiscardEditor();
        Click(f.CancelBtn);
      }
    });
    ExecuteRateUpdate("Viewer", rtMType);
    EXPECT_DOUBLE_EQ(form_->GetMRate("EU", day), chosen ? 5 : 160);
    EXPECT_EQ(StoredOn("EU", day), chosen);
  }
}

}  // namespace
