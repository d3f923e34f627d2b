// The search of budget lines: the kept dialog driven as a user does, its range complaints, the
// category list's radio group, and the amount range taken on the category's side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "controls/CompoEsControls.h"
#include "controls/CompoEsPopup.h"
#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "data/Periods.h"
#include "entry/BudSearch.h"
#include "entry/BulkCalls.h"
#include "entry/EntryDialog.h"
#include "platform/Fonts.h"
#include "store/Data.h"
#include "tests/common/TestSupport.h"
#include "tests/entry/ActualFixture.h"

namespace {

// A check box or radio button takes clicks on its mark and caption only.
void ClickBudMark(QAbstractButton* button) { nktest::UserClick(button, QPoint(8, button->height() / 2)); }

class BudSearchTest : public nktest::ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    nk::BulkEntryServices().ActualFrame = [this] { return frame_; };
    StartMonthOfYear = 1;
    AddBudget("2024/04", "7A000001", -3000, "外食");
    AddBudget("2024/05", "7A000001", -5000, "食費");
    AddBudget("2024/05", "6A000001", 250000);
    AddBudget("2024/06", "7A000001", -800);
  }
  void TearDown() override {
    ReleaseBudSearch();
    nk::BulkEntryServices() = nk::BulkEntryCalls();
    ActualFrameTest::TearDown();
  }
  void AddBudget(const QString& month, const QString& cat, int64_t amount, const QString& memo = QString()) {
    TBudData l;
    l.BDate = month;
    l.CatNo = cat;
    l.Value = Currency::FromInt(amount);
    l.Notes = memo;
    QString key = QStringLiteral("00000000");
    bool order = false, changed = false;
    form_->BudDataWrite(key, l, order, changed);
  }
  // Runs ExecuteBudSearch while the steps act on its form, a few milliseconds apart; a form
  // still shown after the last step is cancelled.
  int Search(std::vector<std::function<void(TBudSearchForm*)>> steps) {
    auto next = std::make_shared<std::function<void(size_t)>>();
    auto running = std::make_shared<bool>(true);
    *next = [steps, next, running](size_t i) {
      TBudSearchForm* f = BudSearchFormInstance();
      if (!*running || f == nullptr || !f->isVisible()) return;
      if (i >= steps.size()) {
        nktest::UserClick(f->CancelBtn);
        return;
      }
      steps[i](f);
      QTimer::singleShot(30, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(60, [next] { (*next)(0); });
    const int result = ExecuteBudSearch();
    *running = false;
    return result;
  }
  static void TypeInto(TEditEs* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
      nktest::UserKey(edit, Qt::Key_Delete);
    else
      QTest::keyClicks(edit, text);
  }
  // The months of the found lines (first row of each two-row line).
  QStringList FoundMonths() const {
    QStringList months;
    for (int r = 1; r < frame_->Grid->RowCount(); r += 2) months << frame_->Grid->Cells(1, r);
    return months;
  }
};

TEST_F(BudSearchTest, MonthsFindTheLinesAndTheCriteriaStayUntilReleased) {
  nktest::ScopedMessageResponder boxes;
  bool freshShown = false;
  QString freshMonth;
  const int first = Search({
      [&](TBudSearchForm* f) {
        freshShown = !f->CheckBox1->isChecked() && !f->SearchBtn->isEnabled() && !f->DateEdit1->isEnabled() &&
                     !f->CatFrame->isEnabled();
        freshMonth = f->DateEdit2->text();
        ClickBudMark(f->CheckBox1);
      },
      // The current month has no budget: the dialog says so and stays.
      [&](TBudSearchForm* f) { nktest::UserClick(f->SearchBtn); },
      [&](TBudSearchForm* f) {
        EXPECT_TRUE(f->isVisible());
        TypeInto(f->DateEdit1, QStringLiteral("2024/06"));
        TypeInto(f->DateEdit2, QStringLiteral("2024/04"));
      },
      [&](TBudSearchForm* f) { nktest::UserClick(f->SearchBtn); },  // backwards
      [&](TBudSearchForm* f) {
        TypeInto(f->DateEdit1, QStringLiteral("2024/05"));
        TypeInto(f->DateEdit2, QStringLiteral("2024/06"));
      },
      [&](TBudSearchForm* f) { nktest::UserClick(f->SearchBtn); },
  });
  EXPECT_TRUE(freshShown);
  EXPECT_EQ(freshMonth, GetMonthName(GetPeriodDate(duMonthly, 0, nk::Today())));
  EXPECT_EQ(first, mrOk);
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("該当するデータは存在しませんでした。"),
                                        QStringLiteral("日付の範囲指定で、検索終了日が検索開始日より前になっています。")}));
  EXPECT_EQ(FoundMonths(), QStringList({"2024/05", "2024/05", "2024/06"}));
  ASSERT_NE(BudSearchFormInstance(), nullptr);
  EXPECT_TRUE(BudSearchFormInstance()->SearchInfo.CatStr.isEmpty());

  // The next search opens on the criteria as they were left; a release starts fresh.
  QString kept;
  EXPECT_EQ(Search({[&](TBudSearchForm* f) { kept = f->DateEdit1->text(); }}), mrCancel);
  EXPECT_EQ(kept, QStringLiteral("2024/05"));
  ReleaseBudSearch();
  EXPECT_EQ(BudSearchFormInstance(), nullptr);
  bool checked = true;
  Search({[&](TBudSearchForm* f) { checked = f->CheckBox1->isChecked(); }});
  EXPECT_FALSE(checked);
}

// As the journal search: a budget search-result list searched again from its own button totals
// the budgets it now holds, also after a change to one of them.
TEST_F(BudSearchTest, ASecondSearchTotalsItsOwnLines) {
  nktest::ScopedMessageResponder boxes;
  OpenSearchList(true);
  ASSERT_TRUE(frame_->SearchBtn->isVisible());
  const auto search = [&](const QString& from, const QString& to) {
    return nktest::RunOnModal([&] { nktest::UserClick(frame_->SearchBtn); },
                              {
                                  [&](QWidget*) {
                                    TBudSearchForm* f = BudSearchFormInstance();
                                    if (!f->CheckBox1->isChecked()) ClickBudMark(f->CheckBox1);
                                  },
                                  [&](QWidget*) {
                                    TypeInto(BudSearchFormInstance()->DateEdit1, from);
                                    TypeInto(BudSearchFormInstance()->DateEdit2, to);
                                  },
                                  [&](QWidget*) { nktest::UserClick(BudSearchFormInstance()->SearchBtn); },
                              });
  };
  ASSERT_TRUE(search(u"2024/04"_qs, u"2024/05"_qs));
  ASSERT_EQ(FoundMonths(), QStringList({"2024/04", "2024/05", "2024/05"}));
  RetypeAmount(5, 1, u"3100"_qs);  // a change sums the first result
  EXPECT_TRUE(WrongTotals().isEmpty()) << WrongTotals().join(u", ").toStdString();
  ASSERT_TRUE(search(u"2024/05"_qs, u"2024/06"_qs));
  ASSERT_EQ(FoundMonths(), QStringList({"2024/05", "2024/05", "2024/06"}));
  const int top = frame_->Grid->Cells(4, 1).startsWith(u'-') ? 1 : 3;  // the expense of May
  RetypeAmount(5, top, u"4000"_qs);
  EXPECT_EQ(frame_->Grid->Cells(4, top).section(u';', 0, 0), u"-4000");
  EXPECT_TRUE(WrongTotals().isEmpty()) << WrongTotals().join(u", ").toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// An expense budget of 5,000 lies in the range 1,000 to 10,000; amounts given backwards and
// every category cleared are refused with their messages.
TEST_F(BudSearchTest, AmountsCategoriesAndTheirComplaints) {
  nktest::ScopedMessageResponder boxes;
  int groupAfterClear = -2;
  const int result = Search({
      [&](TBudSearchForm* f) { ClickBudMark(f->CheckBox4); },
      [&](TBudSearchForm* f) { nktest::UserClick(f->SearchBtn); },  // no amount given
      [&](TBudSearchForm* f) {
        TypeInto(f->ValueEdit1, QStringLiteral("10000"));
        TypeInto(f->ValueEdit2, QStringLiteral("1000"));
      },
      [&](TBudSearchForm* f) { nktest::UserClick(f->SearchBtn); },
      [&](TBudSearchForm* f) {
        ClickBudMark(f->CheckBox3);
        ClickBudMark(f->CatCheckGroup->Buttons(1));
        groupAfterClear = f->CatCheckGroup->ItemIndex();
        TypeInto(f->ValueEdit1, QStringLiteral("1000"));
        TypeInto(f->ValueEdit2, QStringLiteral("10000"));
      },
      [&](TBudSearchForm* f) { nktest::UserClick(f->SearchBtn); },  // no category left
      [&](TBudSearchForm* f) { ClickBudMark(f->CatCheckGroup->Buttons(0)); },
      [&](TBudSearchForm* f) {
        if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) {
          nk::InstallFontSubstitutions();
          f->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/budsearch.png");
        }
        nktest::UserClick(f->SearchBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("金額の範囲を指定してください。"),
                                        QStringLiteral("金額の範囲指定で、金額が大小が逆になっています。"),
                                        QStringLiteral("該当するデータは存在しませんでした。")}));
  EXPECT_EQ(groupAfterClear, 1);
  ASSERT_NE(BudSearchFormInstance(), nullptr);
  const TSearchInfo& info = BudSearchFormInstance()->SearchInfo;
  EXPECT_EQ(info.Value1, Currency::FromInt(1000));
  EXPECT_EQ(info.Value2, Currency::FromInt(10000));
  EXPECT_TRUE(info.CatStr.startsWith(QStringLiteral("6H900000;")));
  EXPECT_EQ(FoundMonths(), QStringList({"2024/04", "2024/05"}));
}

// 全てクリア and 全てチェック leave the keys with the radio button clicked.
TEST_F(BudSearchTest, TheCategoryGroupKeepsTheKeysAfterItsWork) {
  nktest::ScopedMessageResponder boxes;
  QWidget *afterClear = nullptr, *afterCheck = nullptr, *clear = nullptr, *check = nullptr;
  Search({
      [&](TBudSearchForm* f) { ClickBudMark(f->CheckBox3); },
      [&](TBudSearchForm* f) {
        clear = f->CatCheckGroup->Buttons(1);
        ClickBudMark(f->CatCheckGroup->Buttons(1));
        afterClear = QApplication::focusWidget();
      },
      [&](TBudSearchForm* f) {
        check = f->CatCheckGroup->Buttons(0);
        ClickBudMark(f->CatCheckGroup->Buttons(0));
        afterCheck = QApplication::focusWidget();
      },
  });
  EXPECT_EQ(afterClear, clear);
  EXPECT_EQ(afterCheck, check);
}

// A memo word keeps only the lines whose memo holds it; "NODATA" stood for the cleared list.
TEST_F(BudSearchTest, MemoWordsAndTheClearedList) {
  nktest::ScopedMessageResponder boxes;
  QString cleared;
  Search({
      [&](TBudSearchForm* f) {
        ClickBudMark(f->CheckBox3);
        ClickBudMark(f->CatCheckGroup->Buttons(1));
      },
      [&](TBudSearchForm* f) {
        nktest::UserClick(f->SearchBtn);
        cleared = f->SearchInfo.CatStr;
        ClickBudMark(f->CheckBox3);
        ClickBudMark(f->CheckBox6);
        QInputMethodEvent ev;  // Japanese text arrives as the input method's commit
        ev.setCommitString(QStringLiteral("　食費 "));
        QApplication::sendEvent(f->NotesEdit1, &ev);
      },
      [&](TBudSearchForm* f) { nktest::UserClick(f->SearchBtn); },
  });
  EXPECT_EQ(cleared, QStringLiteral("NODATA"));
  ASSERT_NE(BudSearchFormInstance(), nullptr);
  EXPECT_EQ(BudSearchFormInstance()->SearchInfo.Notes1, QStringLiteral("食費"));
  EXPECT_TRUE(BudSearchFormInstance()->SearchInfo.CatStr.isEmpty());
  EXPECT_EQ(FoundMonths(), QStringList({"2024/05"}));
}

// A double click opens the month picker on a month field; on an amount or a memo field it opens
// nothing (the button and the Down key open those pickers).
TEST_F(BudSearchTest, ADoubleClickOpensThePickerOfAMonthFieldOnly) {
  nktest::ScopedMessageResponder boxes;
  nk::CreateSharedPopups();
  uint32_t now = 100000;  // both clicks of a double click well within its half second
  TEditEs::TickSource = [&now] { return now += 10; };
  struct Case {
    TEditEs* TBudSearchForm::*field;
    const char* name;
    bool opens;
  };
  const Case cases[] = {
      {&TBudSearchForm::DateEdit1, "DateEdit1", true},   {&TBudSearchForm::DateEdit2, "DateEdit2", true},
      {&TBudSearchForm::ValueEdit1, "ValueEdit1", false}, {&TBudSearchForm::ValueEdit2, "ValueEdit2", false},
      {&TBudSearchForm::NotesEdit1, "NotesEdit1", false}, {&TBudSearchForm::NotesEdit2, "NotesEdit2", false},
      {&TBudSearchForm::NotesEdit3, "NotesEdit3", false},
  };
  // A pop-up seen while a case runs is that case's (its own loop included) and is closed.
  std::vector<int> opened(std::size(cases), 0);
  size_t current = 0;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* popup = nktest::OpenPopup()) {
      opened[current] = 1;
      nktest::UserKey(popup, Qt::Key_Escape);
    }
  });
  std::vector<std::function<void(TBudSearchForm*)>> steps{[](TBudSearchForm* f) {
    for (QCheckBox* box : {f->CheckBox1, f->CheckBox4, f->CheckBox6}) ClickBudMark(box);
  }};
  for (size_t i = 0; i < std::size(cases); ++i) {
    steps.push_back([&, i](TBudSearchForm* f) {
      current = i;
      TEditEs* edit = f->*cases[i].field;
      nktest::UserClick(edit);
      nktest::UserClick(edit);
    });
  }
  watch.start();
  Search(steps);
  watch.stop();
  TEditEs::TickSource = nullptr;
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(opened[i], int(cases[i].opens)) << cases[i].name;
}

}  // namespace
