// Esc in a dialog whose check list has the keyboard focus cancels the dialog, as its Cancel button
// does: the list takes every other key, Esc is the dialog's first. Each dialog is run twice, once
// left with its Cancel button and once with Esc pressed in the focused list; both must end it with
// the same result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/ShutGrid.h"
#include "entry/AccCalc.h"
#include "entry/AccGraph.h"
#include "entry/BudCopy.h"
#include "entry/BudSearch.h"
#include "entry/CashSet.h"
#include "entry/CatCalc.h"
#include "entry/GroupSet.h"
#include "entry/NotesSet.h"
#include "entry/Search.h"
#include "invest/MTypeSet.h"
#include "platform/Fonts.h"
#include "shell/PrnMenu.h"
#include "shell/StartForm.h"
#include "tests/data/JournalFixture.h"
#include "viewers/InfoSet.h"

namespace {

struct Dialog {
  const char* name;
  std::function<QDialog*()> make;
  std::function<void(QDialog*)> toList;  // brings the page with the check list up (empty: shown at once)
};

template <typename T>
std::function<QDialog*()> Make() {
  return [] { return new T(nullptr); };
}

// The report menu's option page of a report with an account list.
void ReportOptions(QDialog* d) {
  auto* f = static_cast<TPrnMenuForm*>(d);
  const QList<QListWidgetItem*> items = f->MenuListBox->findItems(QStringLiteral("ＡＢＣ分析"), Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  nktest::UserClick(f->MenuListBox->viewport(), f->MenuListBox->visualItemRect(items[0]).center());
  nktest::UserClick(f->NextBtn);
}

std::vector<Dialog> Dialogs() {
  return {
      {"report menu",
       [] {
         auto* f = new TPrnMenuForm(nullptr);
         f->ReportTypeTabChange();
         return f;
       },
       ReportOptions},
      {"start panel's category templates", Make<TStartForm>(),
       [](QDialog* d) {
         auto* f = static_cast<TStartForm*>(d);
         for (QWidget* p : {f->Panel01, f->Panel02, f->Panel03, f->Panel1, f->Panel2, f->Panel3})
           p->setVisible(p == f->Panel3);
       }},
      {"status accounts", Make<TInfoSetForm>(), {}},
      {"search", Make<TSearchForm>(), [](QDialog* d) { nktest::UserClick(static_cast<TSearchForm*>(d)->CheckBox2); }},
      {"budget search", Make<TBudSearchForm>(),
       [](QDialog* d) { nktest::UserClick(static_cast<TBudSearchForm*>(d)->CheckBox3); }},
      {"account sums", Make<TAccCalcForm>(), {}},
      {"category sums", Make<TCatCalcForm>(), {}},
      {"balance graph", Make<TAccGraphForm>(), {}},
      {"groups", Make<TGroupSetForm>(), {}},
      {"memos", Make<TNotesSetForm>(), {}},
      {"cash-flow accounts", Make<TCashSetForm>(), {}},
      {"budget copy", Make<TBudCopyForm>(), {}},
      {"currency list", Make<TMTypeSetForm>(), {}},
  };
}

TShutGridFrame* ShownList(QDialog* d) {
  for (TShutGridFrame* f : d->findChildren<TShutGridFrame*>())
    if (f->isVisible()) return f;
  return nullptr;
}

QPushButton* CancelButton(QDialog* d) {
  for (QPushButton* b : d->findChildren<QPushButton*>())
    if (b->isVisible() && b->text() == QStringLiteral("キャンセル")) return b;
  return nullptr;
}

class CheckListEsc : public nktest::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    nk::InstallFontSubstitutions();
    ResourcePath = QStringLiteral(NK_PROGRAM_DIR "/Resource/");
    ProgramPath = QStringLiteral(NK_PROGRAM_DIR "/");
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
  }
};

TEST_F(CheckListEsc, EscInTheFocusedCheckListCancelsTheDialogAsCancelDoes) {
  nktest::ScopedMessageResponder answers;
  for (const Dialog& dialog : Dialogs()) {
    SCOPED_TRACE(dialog.name);
    const auto toList = [&](QDialog* d) {
      if (dialog.toList) dialog.toList(d);
    };
    // Left with the Cancel button.
    std::unique_ptr<QDialog> byButton(dialog.make());
    bool hadCancel = false;
    const int cancelled = nktest::RunModal(byButton.get(), {[&] { toList(byButton.get()); },
                                                            [&] {
                                                              QPushButton* cancel = CancelButton(byButton.get());
                                                              hadCancel = cancel != nullptr;
                                                              if (cancel) nktest::UserClick(cancel);
                                                            }});
    ASSERT_TRUE(hadCancel);
    // Esc in the check list, which a click on its title row gave the focus.
    std::unique_ptr<QDialog> byEsc(dialog.make());
    TShutGridFrame* list = nullptr;
    bool focused = false, leftOpen = false;
    const int escaped = nktest::RunModal(byEsc.get(), {[&] { toList(byEsc.get()); },
                                                       [&] {
                                                         list = ShownList(byEsc.get());
                                                         if (list == nullptr) return;
                                                         nktest::UserClick(list->Grid->viewport(), QPoint(list->Grid->viewport()->width() / 2, 4));
                                                         focused = list->Grid->hasFocus();
                                                         nktest::UserKey(list->Grid, Qt::Key_Escape);
                                                       },
                                                       [&] { leftOpen = true; }});
    ASSERT_NE(list, nullptr) << "no check list shown";
    EXPECT_TRUE(focused);
    EXPECT_FALSE(leftOpen) << "Esc left the dialog open";
    EXPECT_EQ(escaped, cancelled);
  }
}

}  // namespace
