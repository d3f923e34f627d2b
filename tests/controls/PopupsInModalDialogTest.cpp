// The pop-ups of the controls inside a dialog's modal loop, driven by a user's clicks and keys:
// the pick list, the levelled pick list, the calendar and the calculator must take the input
// there, close by the rules of each, and hand their choice to the field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "common/UserInput.h"
#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "platform/DateTime.h"

namespace {

// The tests aim at rows by this height, so clicks stay on the right line if the lists' row height
// changes.
constexpr int kRow = nk::kPickRowHeight;

// A dialog with two read-only fields, each with a ▼ button that opens a pick list of `lines`.
struct PickDialog {
  // Owns the fields and buttons as its children, so the arrays below hold plain pointers that must
  // not be deleted.
  QDialog dialog;
  TEditEs* edits[2];
  QToolButton* buttons[2];
  QStringList lines{"１月", "２月", "３月", "４月"};
  // Handed to the levelled list by pointer. Opening a group changes the line's first character in
  // place, so the state carries over to the next time the list opens.
  QStringList tree;
  std::vector<std::pair<QObject*, int>> chosen;
  bool levelled = false;

  PickDialog() {
    dialog.setGeometry(200, 200, 360, 160);
    for (int i = 0; i < 2; ++i) {
      edits[i] = new TEditEs(&dialog);
      // Typing cannot change the field, so text found in it later came from the test or a choice.
      edits[i]->setReadOnly(true);
      edits[i]->setGeometry(20, 20 + 40 * i, 100, 22);
      buttons[i] = new QToolButton(&dialog);
      buttons[i]->setGeometry(120, 20 + 40 * i, 22, 22);
      QObject::connect(buttons[i], &QToolButton::clicked, &dialog, [this, i] { Open(i); });
    }
  }
  void Open(int i) {
    // The list stays open after Open returns, so the callback holds this and the index, not locals
    // of Open. A levelled line is split at its tabs, and its second part is the name shown in the
    // field: ".31A100001\t財布\t\t1" gives 財布. The sender is recorded before the cast, so a choice
    // counts even if it came from something other than a field.
    auto note = [this](QObject* s, int index) {
      chosen.emplace_back(s, index);
      if (auto* edit = qobject_cast<TEditEs*>(s)) edit->setText(levelled ? tree.at(index).section('\t', 1, 1) : lines.at(index));
    };
    if (levelled) ExecuteLPopList(edits[i], &tree, -1, note, buttons[i], u'9');
    else ExecutePopList(edits[i], lines, 1, note, buttons[i], false);
  }
};

// The visible list of that kind, whatever window it is.
template <typename Form>
Form* OpenList() {
  // A list that is closing is passed over even if still visible, so a step never sends input to
  // one on its way out.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<Form*>(w); f && f->isVisible() && !f->IsClosing()) return f;
  return nullptr;
}

// Both kinds of list are counted through the window class they share. Unlike OpenList this goes by
// visibility alone, so a closing list that failed to hide would show up.
int VisibleLists() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<nk::PickListWindow*>(w) && w->isVisible()) ++n;
  return n;
}

// Aims at the vertical middle of a row, well away from its neighbours: with rows 18 high, row 2
// gives y 45. The point is relative to the grid's viewport.
QPoint RowPoint(int row) { return QPoint(20, row * kRow + kRow / 2); }

TEST(PopListInModalDialog, ChoosesByPointerAndByKeys) {
  PickDialog d;
  TPopListForm* list = nullptr;
  // Starts at -2, because -1 is a real value of CurrentRow, meaning no highlight. A step that did
  // not run therefore cannot pass for one that found nothing.
  int hovered = -2;
  nktest::RunModal(&d.dialog, {
      [&] { nktest::UserClick(d.buttons[0]); },
      [&] {
        list = OpenList<TPopListForm>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(nktest::OpenPopup(), list) << "the list opens as the dialog's pop-up";
        EXPECT_EQ(list->CurrentRow, 1);
        nktest::UserMove(list->Grid->viewport(), RowPoint(3));
        hovered = list->CurrentRow;
      },
      [&] {
        // A failed ASSERT in the step before leaves only that step, and the later ones still run.
        // The pointer has to be checked again here.
        if (list) nktest::UserClick(list->Grid->viewport(), RowPoint(2));
      },
      [&] { nktest::UserClick(d.buttons[1]); },
      [&] {
        list = OpenList<TPopListForm>();
        ASSERT_NE(list, nullptr);
        nktest::UserKey(list, Qt::Key_Down);
        nktest::UserKey(list, Qt::Key_Down);
        nktest::UserKey(list, Qt::Key_Return);
      },
  });
  EXPECT_EQ(hovered, 3) << "the highlight follows the pointer";
  ASSERT_EQ(d.chosen.size(), 2u);
  EXPECT_EQ(d.chosen[0], std::make_pair(static_cast<QObject*>(d.edits[0]), 2));
  EXPECT_EQ(d.chosen[1], std::make_pair(static_cast<QObject*>(d.edits[1]), 3));
  EXPECT_EQ(d.edits[0]->text(), "３月");
  EXPECT_EQ(d.edits[1]->text(), "４月");
  EXPECT_EQ(VisibleLists(), 0);
}

TEST(PopListInModalDialog, OutsideClickEscapeAndASecondButtonCloseTheList) {
  PickDialog d;
  struct Seen {
    // The counts start at -1 so that a step that was skipped fails the checks for 0 and 1.
    int afterOutside = -1, afterEscape = -1, afterSecondPress = -1, afterSecondRelease = -1;
    QObject* secondField = nullptr;
  } seen;
  nktest::RunModal(&d.dialog, {
      [&] { nktest::UserClick(d.buttons[0]); },
      [&] { nktest::UserClick(&d.dialog, QPoint(300, 140)); },
      [&] { seen.afterOutside = VisibleLists(); },
      [&] { nktest::UserClick(d.buttons[0]); },
      [&] {
        if (auto* list = OpenList<TPopListForm>()) nktest::UserKey(list, Qt::Key_Escape);
      },
      [&] { seen.afterEscape = VisibleLists(); },
      [&] { nktest::UserClick(d.buttons[0]); },
      [&] { nktest::UserPress(d.buttons[1]); },
      [&] { seen.afterSecondPress = VisibleLists(); },
      // The press that closed the open list also reached the second button: its release
      // opens that button's list, with no second click.
      [&] { nktest::UserRelease(d.buttons[1]); },
      [&] {
        seen.afterSecondRelease = VisibleLists();
        // Only the address is kept and later compared with the field; nothing is read through it
        // after the list has gone.
        if (auto* list = OpenList<TPopListForm>()) seen.secondField = list->PopupEdit.data();
      },
  });
  EXPECT_EQ(seen.afterOutside, 0) << "a click outside closes the list";
  EXPECT_EQ(seen.afterEscape, 0);
  EXPECT_EQ(seen.afterSecondPress, 0) << "pressing another ▼ closes the open list";
  EXPECT_EQ(seen.afterSecondRelease, 1) << "its own list opens, never a second one";
  EXPECT_EQ(seen.secondField, d.edits[1]);
  EXPECT_TRUE(d.chosen.empty());
  // No step closes the second button's list, so this also requires that it does not outlive the
  // dialog's modal run.
  EXPECT_EQ(VisibleLists(), 0);
}

TEST(LPopListInModalDialog, OpensAGroupAndChoosesByPointerAndByKeys) {
  PickDialog d;
  d.levelled = true;
  // A line starts with its group mark, + for closed, - for open and . for a plain line, followed
  // by its level. 財布 is one level below 現金 and so hidden at first: six lines, five rows.
  d.tree = {
      ".11A000000\t資産\t\t0",      // row 0
      "+21A100000\t現金\t\t0",      // row 1, closed group
      ".31A100001\t財布\t\t1",      //   hidden until the group opens
      ".21A200000\t普通預金\t\t1",  // row 2
      ".12S000000\t支出\t\t0",      // row 3
      ".22S100001\t外食\t\t0",      // row 4
  };
  TLPopListForm* list = nullptr;
  int rowsAfterToggle = 0;
  nktest::RunModal(&d.dialog, {
      [&] { nktest::UserClick(d.buttons[0]); },
      [&] {
        list = OpenList<TLPopListForm>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(nktest::OpenPopup(), list) << "the levelled list opens as the dialog's pop-up";
        nktest::UserClick(list->Grid->viewport(), RowPoint(1));  // a group: opens
      },
      [&] {
        if (!list) return;
        // Opening 現金 adds one row to the five, and 財布 takes row 2, moving 普通預金 down to row 3.
        rowsAfterToggle = list->RowCount();
        nktest::UserClick(list->Grid->viewport(), RowPoint(2));  // 財布
      },
      [&] { nktest::UserClick(d.buttons[1]); },
      [&] {
        list = OpenList<TLPopListForm>();
        ASSERT_NE(list, nullptr);
        // The group is still open from the first time, so all six lines show. Five presses lead
        // from the first row to the last, 外食, at index 5.
        for (int i = 0; i < 5; ++i) nktest::UserKey(list, Qt::Key_Down);
        nktest::UserKey(list, Qt::Key_Return);
      },
  });
  EXPECT_EQ(rowsAfterToggle, 6);
  EXPECT_EQ(d.tree[1][0], u'-') << "the open group is written back";
  ASSERT_EQ(d.chosen.size(), 2u);
  EXPECT_EQ(d.chosen[0].second, 2);
  EXPECT_EQ(d.edits[0]->text(), "財布");
  EXPECT_EQ(d.chosen[1].second, 5);
  EXPECT_EQ(d.edits[1]->text(), "外食");
  EXPECT_EQ(VisibleLists(), 0);
}

// The click is aimed at row 2, a plain line whether or not the group has opened yet, so it would
// make a choice if it were not ignored. Of four lines three show at first, and the finished slide
// must bring the fourth.
TEST(LPopListInModalDialog, AClickWhileAGroupSlidesOpenIsIgnored) {
  PickDialog d;
  d.levelled = true;
  d.tree = {".11A000000\t資産\t\t0", "+21A100000\t現金\t\t0", ".31A100001\t財布\t\t1", ".21A200000\t普通預金\t\t1"};
  TLPopListForm* list = nullptr;
  bool clickedDuringSlide = false;
  int rowsAfterSlide = 0;
  bool openAfterSlide = false;
  nktest::RunModal(&d.dialog, {
      [&] { nktest::UserClick(d.buttons[0]); },
      [&] {
        list = OpenList<TLPopListForm>();
        ASSERT_NE(list, nullptr);
        // The slide waits between its steps; a click on a line arrives meanwhile.
        QTimer::singleShot(3, list, [&] {
          clickedDuringSlide = true;
          nktest::UserClick(list->Grid->viewport(), RowPoint(2));
        });
        nktest::UserClick(list->Grid->viewport(), RowPoint(1));  // opens 現金 with the slide
      },
      [&] {
        // Compares with the first pointer, so a list that closed and was replaced by another would
        // not pass.
        openAfterSlide = OpenList<TLPopListForm>() == list;
        if (openAfterSlide) rowsAfterSlide = list->RowCount();
      },
  });
  // Without this check the test would also pass if the timer had not fired at all.
  EXPECT_TRUE(clickedDuringSlide);
  EXPECT_TRUE(d.chosen.empty()) << "input during the slide is ignored";
  EXPECT_TRUE(openAfterSlide);
  EXPECT_EQ(rowsAfterSlide, 4);
}

// A dialog with a date field and an amount field, each with a button for its pop-up.
struct ToolDialog {
  // Declared first because the initialisers of the fields and buttons below take it as their
  // parent. The calendar and calculator come after it and so are destroyed before it.
  QDialog dialog;
  TEditEs* date = new TEditEs(&dialog);
  TEditEs* amount = new TEditEs(&dialog);
  QToolButton* calButton = new QToolButton(&dialog);
  QToolButton* calcButton = new QToolButton(&dialog);
  TCalEs cal;
  TCalcEs calc;

  ToolDialog() {
    dialog.setGeometry(200, 200, 360, 160);
    date->SetEditType(etDate);
    date->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    date->setGeometry(20, 20, 100, 22);
    calButton->setGeometry(120, 20, 22, 22);
    amount->SetEditType(etNum);
    amount->setGeometry(20, 60, 100, 22);
    calcButton->setGeometry(120, 60, 22, 22);
    // Unlike the pick list calls, Execute returns only once the pop-up has closed. The steps that
    // follow the click therefore run while this handler is still active, and the value arrives
    // through the callback.
    QObject::connect(calButton, &QToolButton::clicked, &dialog, [this] {
      cal.Execute(&dialog, date, [this](QObject*, TDateTime v) { date->SetAsDateTime(v); });
    });
    QObject::connect(calcButton, &QToolButton::clicked, &dialog, [this] {
      calc.Execute(&dialog, amount, [this](QObject*, long double v) { amount->SetAsFloat(v); });
    });
  }
};

TEST(CalendarInModalDialog, ChoosesADayByPointerAndByKeys) {
  ToolDialog d;
  d.date->setText(QStringLiteral("2026/04/10"));
  QString afterClick;
  nktest::RunModal(&d.dialog, {
      [&] { nktest::UserClick(d.calButton); },
      [&] {
        nk::DayCalForm* f = d.cal.Form();
        ASSERT_NE(f, nullptr);
        int col = 0, row = 0;
        // Fills col and row for the date, so the click does not depend on how the month is laid
        // out.
        f->Grid().CellOf(nk::EncodeDate(2026, 4, 22), col, row);
        const QPoint cell = f->Layout().CellRect(col, row).center();
        nktest::UserClick(f, cell);  // selects
        nktest::UserClick(f, cell);  // a click on the selected day chooses it
      },
      [&] { afterClick = d.date->text(); },
      [&] { nktest::UserClick(d.calButton); },
      [&] {
        ASSERT_NE(d.cal.Form(), nullptr);
        // The calendar opens on the field's date, now the 22nd. Down moves one week, to the 29th,
        // and Return chooses it.
        nktest::UserKey(d.cal.Form(), Qt::Key_Down);
        nktest::UserKey(d.cal.Form(), Qt::Key_Return);
      },
  });
  EXPECT_EQ(afterClick, "2026/04/22");
  EXPECT_EQ(d.date->text(), "2026/04/29");
}

TEST(CalculatorInModalDialog, ComputesByPointerAndByKeys) {
  ToolDialog d;
  nktest::RunModal(&d.dialog, {
      [&] { nktest::UserClick(d.calcButton); },
      [&] {
        nk::CalcForm* f = d.calc.Form();
        ASSERT_NE(f, nullptr);
        // Mixes both inputs in one sum: 7 and times by pointer, 6 by key. A single Return finishes
        // 7 × 6 = 42, hands it to the field and closes the form, after which Form() is null.
        nktest::UserClick(f, f->KeyRect(7).center());
        nktest::UserClick(f, f->KeyRect(nk::ckTimes).center());
        nktest::UserKey(f, Qt::Key_6);
        nktest::UserKey(f, Qt::Key_Return);
      },
  });
  EXPECT_EQ(d.amount->AsFloat(), 42);
  EXPECT_EQ(d.calc.Form(), nullptr);
}

}  // namespace
