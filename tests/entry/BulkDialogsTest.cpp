// The bulk dialogs driven as a user drives them: fields typed, pick lists chosen by keys, the
// parameter page's checks one after another, the preview, and OK storing through the register
// that the main window opened for them (the periodic entry, the periodic budget entry and the
// budget copy) or straight into the budget (the automatic budget).
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/LPopList.h"
#include "controls/ShutGrid.h"
#include "data/Journal.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "entry/BudCopy.h"
#include "entry/BudFixa.h"
#include "entry/BudMake.h"
#include "entry/BulkCalls.h"
#include "entry/Fixation.h"
#include "platform/Color.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/UserInput.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

class BulkDialogsTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    CharWidth = 7;
    CharHeight = 13;
    RowHeight = 18;
    RegisterRowHeight = 18;
    FontSize = 9;
    FldLength = 10;
    StartMonthOfYear = 1;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    GridFontName = QStringLiteral("ＭＳ ゴシック");
    FrameType = ftViewer;
    ViewType = vtBase;
    nk::ActualServices().FrameTypeChange = [](TFrameType ft, TViewType vt) {
      FrameType = ft;
      if (ft == ftViewer) ViewType = vt;
    };
    host_ = std::make_unique<QWidget>();
    auto* lay = new QVBoxLayout(host_.get());
    frame_ = new TActualFrame(host_.get());
    lay->addWidget(frame_);
    host_->resize(900, 520);
    host_->show();
    nk::BulkEntryServices().ActualFrame = [this] { return frame_; };
  }
  void TearDown() override {
    host_.reset();
    nk::ActualServices() = nk::ActualCalls();
    nk::BulkEntryServices() = nk::BulkEntryCalls();
    JournalTest::TearDown();
  }
  // The register opened empty, as the main window does before a bulk dialog.
  void OpenRegister(TActualMode mode, int listType) {
    BudgetMode = mode;
    ActualListType = listType;
    frame_->FrameShow(TObjRec{u".0000000000"_qs, nk::EncodeDate(1980, 1, 1), nk::EncodeDate(2100, 1, 1), u"00000000"_qs},
                      QStringLiteral("一括入力（結果）"), QString());
  }
  // Text typed into a field (the field takes the focus as a Tab would give it: a click could
  // make a double click with the previous one and open the field's pop-up).
  static void Type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClicks(w, text);
  }
  // Opens the levelled list of the field by its Down key and chooses the line of code.
  static void Choose(QWidget* field, const QString& code) {
    field->setFocus();
    UserKey(field, Qt::Key_Down);
    TLPopListForm* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TLPopListForm*>(w); f && f->isVisible()) list = f;
    ASSERT_NE(list, nullptr) << "the pick list opened";
    int row = -1;
    for (int r = 0; r < list->RowCount(); ++r)
      if (list->BaseList->at(list->IndexList[static_cast<size_t>(r)]).mid(2, 8) == code) row = r;
    ASSERT_GE(row, 0) << code.toStdString();
    for (int guard = 0; list->CurrentRow < row && guard < 200; ++guard) UserKey(list, Qt::Key_Down);
    for (int guard = 0; list->CurrentRow > row && guard < 200; ++guard) UserKey(list, Qt::Key_Up);
    UserKey(list, Qt::Key_Return);
  }
  // The stored journal lines as "date account category amount type".
  QStringList Journal() {
    QStringList out;
    nk::OpenedTable open(*form_->ActualTable, 1);
    for (form_->ActualTable->First(); !form_->ActualTable->Eof(); form_->ActualTable->Next()) {
      TActData l;
      form_->ActualDataGet(l, false, false);
      out << l.JDate + u' ' + l.AccNo + u' ' + l.CatNo + u' ' + nk::CurrencyText(l.AValue) + u' ' + l.ActType.left(7);
    }
    return out;
  }
  // The stored budget lines as "month category amount memo".
  QStringList Budget() {
    QStringList out;
    nk::OpenedTable open(*form_->BudgetTable, 1);
    nk::OpenedTable notes(*form_->NotesTable, 2);
    for (form_->BudgetTable->First(); !form_->BudgetTable->Eof(); form_->BudgetTable->Next()) {
      TBudData l;
      form_->BudDataGet(l, true);
      out << l.BDate + u' ' + l.CatNo + u' ' + nk::CurrencyText(l.Value) + (l.Notes.isEmpty() ? QString() : u' ' + l.Notes);
    }
    return out;
  }
  void AddBudget(const QString& month, const QString& cat, int64_t amount, const QString& memo = QString()) {
    TBudData l;
    l.BDate = month;
    l.CatNo = cat;
    l.Value = Currency::FromInt(amount);
    l.Notes = memo;
    QString key = u"00000000"_qs;
    bool order = false, changed = false;
    form_->BudDataWrite(key, l, order, changed);
  }
  QStringList GridColumn(TFileGrid* g, int col) {
    QStringList out;
    for (int r = 1; r < g->RowCount(); ++r) out << g->Cells(col, r);
    return out;
  }
  std::unique_ptr<QWidget> host_;
  TActualFrame* frame_ = nullptr;
};

TEST_F(BulkDialogsTest, PeriodicEntryStoresTheSeriesThroughTheRegister) {
  ScopedMessageResponder boxes;
  OpenRegister(amActual, 2);
  TFixationForm form(host_.get());
  QStringList preview;
  QString header;
  const int result = RunModal(&form, {
      [&] { Type(form.DateEdit, u"2021/01/31"_qs); },
      [&] { Type(form.CountEdit, u"4"_qs); },
      [&] {
        EXPECT_EQ(form.DayEdit1->text(), u"末 日"_qs) << "the start date on a month's last day";
        // The amount typed before the category: the expense category still makes it negative.
        Type(form.AValueEdit, u"5000"_qs);
      },
      [&] { Choose(form.CatEdit, u"7A000001"_qs); },
      [&] { Choose(form.AccEdit, u"1A000001"_qs); },
      [&] {
        form.grab().save(QStringLiteral("/tmp/i53_fixation_parm.png"));
        UserClick(form.NextBtn);
      },
      [&] {
        preview = GridColumn(form.Grid, 1);
        header = form.Grid->Cells(4, 0);
        EXPECT_TRUE(form.OKBtn->isVisible());
        EXPECT_EQ(form.Grid->Cells(4, 1), u"5,000"_qs);
        form.grab().save(QStringLiteral("/tmp/i53_fixation_preview.png"));
        UserClick(form.OKBtn);
      },
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(header, u"出金額"_qs);
  EXPECT_EQ(preview, QStringList({"2021/01/31", "2021/02/28", "2021/03/31", "2021/04/30"}));
  EXPECT_EQ(Journal(), QStringList({"2021/01/31 1A000001 7A000001 -5000 0000000", "2021/02/28 1A000001 7A000001 -5000 0000000",
                                    "2021/03/31 1A000001 7A000001 -5000 0000000", "2021/04/30 1A000001 7A000001 -5000 0000000"}));
  ASSERT_EQ(frame_->Grid->RowCount(), 9);
  for (int r = 1; r < 9; r += 2) EXPECT_FALSE(IsZeroText(frame_->Grid->Cells(0, r))) << "the key is written back";
  EXPECT_EQ(frame_->Grid->Cells(6, 8), u"4"_qs);
  EXPECT_EQ(GetSemicolonField(frame_->Grid->Cells(6, 7), 2), u"-20000"_qs) << "the running total";

  // Again from the result register: line numbers and the total continue.
  TFixationForm again(host_.get());
  RunModal(&again, {
      [&] { Type(again.DateEdit, u"2021/05/31"_qs); },
      [&] { Type(again.CountEdit, u"1"_qs); },
      [&] { Choose(again.CatEdit, u"7A000001"_qs); },
      [&] { Choose(again.AccEdit, u"1A000001"_qs); },
      [&] { Type(again.AValueEdit, u"100"_qs); },
      [&] { UserClick(again.NextBtn); },
      [&] { UserClick(again.OKBtn); },
  });
  ASSERT_EQ(frame_->Grid->RowCount(), 11);
  EXPECT_EQ(frame_->Grid->Cells(6, 10), u"5"_qs);
  EXPECT_EQ(GetSemicolonField(frame_->Grid->Cells(6, 9), 2), u"-20100"_qs);
}

// The interval buttons keep their plain font whichever is checked; the chosen holiday rule is
// shown in bold.
TEST_F(BulkDialogsTest, PeriodicEntryShowsOnlyTheHolidayRuleInBold) {
  OpenRegister(amActual, 2);
  TFixationForm form(host_.get());
  std::vector<std::pair<QString, bool>> seen;
  std::vector<std::function<void()>> steps;
  for (QRadioButton* b : {form.IntervalBtn1, form.IntervalBtn3, form.IntervalBtn4, form.IntervalBtn2})
    steps.push_back([&, b] {
      UserClick(b, QPoint(6, b->height() / 2));
      seen.push_back({b->text(), b->isChecked() && b->font().bold()});
    });
  steps.push_back([&] {
    QAbstractButton* rule = form.RestTypeGroup->Buttons(0);
    UserClick(rule, QPoint(6, rule->height() / 2));
    seen.push_back({rule->text(), rule->font().bold()});
  });
  RunModal(&form, steps);
  ASSERT_EQ(seen.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(seen[i].second) << seen[i].first.toStdString();
  EXPECT_TRUE(seen[4].second);
}

TEST_F(BulkDialogsTest, PeriodicEntryChecksInOrder) {
  ScopedMessageResponder boxes;
  OpenRegister(amActual, 2);
  TFixationForm form(host_.get());
  QString focusAfterLast;
  RunModal(&form, {
      [&] { UserClick(form.NextBtn); },
      [&] { Type(form.DateEdit, u"1979/12/31"_qs); },
      [&] { UserClick(form.NextBtn); },
      [&] {
        form.DateEdit->clear();
        Type(form.DateEdit, u"2090/01/01"_qs);
      },
      [&] { UserClick(form.IntervalBtn1); },
      [&] {
        form.DaysEdit->clear();
        Type(form.DaysEdit, u"0"_qs);
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        form.DaysEdit->clear();
        Type(form.DaysEdit, u"30"_qs);
      },
      [&] { UserClick(form.NextBtn); },
      [&] { Type(form.CountEdit, u"200"_qs); },
      [&] { UserClick(form.NextBtn); },
      [&] { Choose(form.CatEdit, u"7A000001"_qs); },
      [&] { UserClick(form.NextBtn); },
      [&] { Choose(form.AccEdit, u"1A000001"_qs); },
      [&] { UserClick(form.NextBtn); },
      [&] { Type(form.AValueEdit, u"1000"_qs); },
      [&] { UserClick(form.NextBtn); },
      [&] { focusAfterLast = QApplication::focusWidget() == form.DateEdit ? u"DateEdit"_qs : u"other"_qs; },
  });
  EXPECT_EQ(boxes.Texts(), QStringList({"日付を入力してください。", "1980年より前の日付は登録できません。",
                                        "間隔日数を入力してください。", "回数を入力してください。",
                                        "カテゴリー(分類)を指定してください。", "アカウント(口座)を指定してください。",
                                        "金額を入力してください。", "最後の日付が2100年以降になっています。"}));
  EXPECT_EQ(focusAfterLast, u"DateEdit"_qs);
  EXPECT_TRUE(Journal().isEmpty());
}

TEST_F(BulkDialogsTest, StartDateQuestionIsAskedOnceAndCancelStoresNothing) {
  int asked = 0;
  int answer = mrCancel;
  ScopedMessageResponder boxes([&](const nk::MessageRecord&) {
    ++asked;
    return answer;
  });
  OpenRegister(amActual, 2);
  TFixationForm form(host_.get());
  bool previewAfterCancel = false;
  RunModal(&form, {
      [&] { Type(form.DateEdit, u"2019/11/30"_qs); },
      [&] { Type(form.CountEdit, u"3"_qs); },
      [&] { Choose(form.CatEdit, u"6A000001"_qs); },
      [&] { Choose(form.AccEdit, u"1A000001"_qs); },
      [&] { Type(form.AValueEdit, u"250000"_qs); },
      [&] { UserClick(form.NextBtn); },
      [&] { UserClick(form.OKBtn); },
      [&] {
        previewAfterCancel = form.OKBtn->isVisible();
        answer = mrOk;
        UserClick(form.OKBtn);
      },
  });
  EXPECT_TRUE(previewAfterCancel);
  EXPECT_EQ(asked, 2) << "one question per OK, not one per line";
  ASSERT_FALSE(boxes.Texts().isEmpty());
  EXPECT_TRUE(boxes.Texts()[0].startsWith(u"アカウント(口座)の開始日： 2020/01/01 より前の日付が設定されています。"_qs));
  EXPECT_EQ(Journal(), QStringList({"2019/11/30 1A000001 6A000001 250000 0000000", "2019/12/31 1A000001 6A000001 250000 0000000",
                                    "2020/01/31 1A000001 6A000001 250000 0000000"}))
      << "a start on a month's last day takes 末 日";
}

TEST_F(BulkDialogsTest, TransferIsTurnedSoTheDialogsAccountPays) {
  ScopedMessageResponder boxes;
  nk::BulkEntryServices().ExecuteMovingForLine = [](const QString& caller, const QString&, const QString&, Currency,
                                                   Currency, QString& actType, QString& acc, QString& cat, Currency& a,
                                                   Currency& c) {
    EXPECT_EQ(caller, u"Fixation"_qs);
    actType = u"0000100"_qs;
    acc = u"1A000001"_qs;  // the account receives 3,000 from the card
    cat = u"2A000007"_qs;
    a = Currency::FromInt(3000);
    c = Currency();
    return int(mrOk);
  };
  OpenRegister(amActual, 2);
  TFixationForm form(host_.get());
  QString accText, amountText;
  RunModal(&form, {
      [&] { Type(form.DateEdit, u"2021/06/10"_qs); },
      [&] { Type(form.CountEdit, u"2"_qs); },
      [&] {
        form.CatEdit->setFocus();
        UserKey(form.CatEdit, Qt::Key_A, Qt::ControlModifier);
      },
      [&] {
        accText = form.AccEdit->text();
        amountText = form.AValueEdit->text();
        UserClick(form.NextBtn);
      },
      [&] { UserClick(form.OKBtn); },
  });
  EXPECT_EQ(accText, u"カード"_qs);
  EXPECT_EQ(amountText, u"3,000"_qs);
  EXPECT_EQ(Journal(), QStringList({"2021/06/10 2A000007 1A000001 -3000 0000100", "2021/07/10 2A000007 1A000001 -3000 0000100"}));
}

// A periodic series takes the place of the register's trailing empty line (the one left after a
// transfer series, whose category is the zero code), so no empty line stays between the series
// and the line numbers run on; a line the user has begun (an amount typed) is kept.
TEST_F(BulkDialogsTest, PeriodicEntryReplacesTheTrailingEmptyLine) {
  ScopedMessageResponder boxes;
  nk::BulkEntryServices().ExecuteMovingForLine = [](const QString&, const QString&, const QString&, Currency,
                                                   Currency, QString& actType, QString& acc, QString& cat, Currency& a,
                                                   Currency& c) {
    actType = u"0000100"_qs;
    acc = u"1A000001"_qs;
    cat = u"2A000007"_qs;
    a = Currency::FromInt(3000);
    c = Currency();
    return int(mrOk);
  };
  OpenRegister(amActual, 2);
  const auto series = [&](const QString& date, bool transfer) {
    TFixationForm form(host_.get());
    RunModal(&form, {
        [&] { Type(form.DateEdit, date); },
        [&] { Type(form.CountEdit, u"2"_qs); },
        [&] {
          if (transfer) {
            form.CatEdit->setFocus();
            UserKey(form.CatEdit, Qt::Key_A, Qt::ControlModifier);
          } else {
            Choose(form.CatEdit, u"7A000001"_qs);
          }
        },
        [&] {
          if (!transfer) Choose(form.AccEdit, u"1A000001"_qs);
        },
        [&] {
          if (!transfer) Type(form.AValueEdit, u"100"_qs);
        },
        [&] { UserClick(form.NextBtn); },
        [&] { UserClick(form.OKBtn); },
    });
  };
  const auto lineNumbers = [&] {
    QStringList out;
    for (int r = 2; r < frame_->Grid->RowCount(); r += 2) out << frame_->Grid->Cells(6, r);
    return out;
  };
  series(u"2021/06/10"_qs, true);
  // The register's own empty line after the transfer series.
  ActGridAddLine(frame_->Grid, TObjRec{u".0000000000"_qs, nk::EncodeDate(1980, 1, 1), nk::EncodeDate(2100, 1, 1), u"00000000"_qs});
  ASSERT_EQ(frame_->Grid->RowCount(), 7);
  ASSERT_TRUE(IsZeroText(frame_->Grid->Cells(0, 5)));
  ASSERT_TRUE(IsZeroText(frame_->Grid->Cells(2, 5)));
  series(u"2021/08/10"_qs, false);
  EXPECT_EQ(lineNumbers(), QStringList({"1", "2", "3", "4"}));
  for (int r = 1; r < frame_->Grid->RowCount(); r += 2)
    EXPECT_FALSE(IsZeroText(frame_->Grid->Cells(0, r))) << "line at row " << r << " is stored";
  EXPECT_EQ(Journal().size(), 4);

  // After an ordinary series the register's empty line carries the category of the line above
  // (its default): it is still the empty line, and the next series takes its place.
  ActGridAddLine(frame_->Grid, TObjRec{u".0000000000"_qs, nk::EncodeDate(1980, 1, 1), nk::EncodeDate(2100, 1, 1), u"00000000"_qs});
  ASSERT_EQ(frame_->Grid->RowCount(), 11);
  ASSERT_EQ(frame_->Grid->Cells(2, 9), u"7A000001"_qs);
  series(u"2021/09/10"_qs, false);
  EXPECT_EQ(lineNumbers(), QStringList({"1", "2", "3", "4", "5", "6"}));
  for (int r = 1; r < frame_->Grid->RowCount(); r += 2)
    EXPECT_FALSE(IsZeroText(frame_->Grid->Cells(0, r))) << "line at row " << r << " is stored";
  EXPECT_EQ(Journal().size(), 6);

  // A begun line without a category stays where it is; the series follows it.
  ActGridAddLine(frame_->Grid, TObjRec{u".0000000000"_qs, nk::EncodeDate(1980, 1, 1), nk::EncodeDate(2100, 1, 1), u"00000000"_qs});
  ASSERT_EQ(frame_->Grid->RowCount(), 15);
  frame_->Grid->SetCells(2, 13, u"00000000"_qs);
  frame_->Grid->SetCells(4, 13, u"700;700"_qs);
  series(u"2021/10/10"_qs, false);
  ASSERT_EQ(frame_->Grid->RowCount(), 19);
  EXPECT_EQ(GetSemicolonField(frame_->Grid->Cells(4, 13), 1), u"700"_qs);
  EXPECT_EQ(lineNumbers(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(BulkDialogsTest, PeriodicBudgetEntry) {
  ScopedMessageResponder boxes;
  OpenRegister(amBudget, 2);
  TBudFixaForm form(host_.get());
  QString header;
  RunModal(&form, {
      [&] { Type(form.DateEdit, u"2099/06"_qs); },
      [&] { Type(form.CountEdit, u"8"_qs); },
      [&] { Choose(form.CatEdit, u"7A000001"_qs); },
      [&] { Type(form.ValueEdit, u"5000"_qs); },
      [&] {
        form.grab().save(QStringLiteral("/tmp/i53_budfixa_parm.png"));
        UserClick(form.NextBtn);
      },
      [&] {
        form.CountEdit->clear();
        Type(form.CountEdit, u"7"_qs);
      },
      [&] { UserClick(form.NextBtn); },
      [&] { UserClick(form.PrevBtn); },
      [&] {
        form.DateEdit->clear();
        Type(form.DateEdit, u"2021/11"_qs);
      },
      [&] {
        form.CountEdit->clear();
        Type(form.CountEdit, u"3"_qs);
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        header = form.Grid->Cells(3, 0);
        EXPECT_EQ(GridColumn(form.Grid, 1), QStringList({"2021/11", "2021/12", "2022/01"}));
        EXPECT_EQ(form.Grid->Cells(3, 1), u"5,000"_qs);
        form.grab().save(QStringLiteral("/tmp/i53_budfixa_preview.png"));
        UserClick(form.OKBtn);
      },
  });
  EXPECT_EQ(boxes.Texts(), QStringList({"最後の日付が2100年以降になっています。"}));
  EXPECT_EQ(header, u"支出金額"_qs);
  EXPECT_EQ(Budget(), QStringList({"2021/11 7A000001 -5000", "2021/12 7A000001 -5000", "2022/01 7A000001 -5000"}));
  EXPECT_EQ(frame_->Grid->RowCount(), 7);
}

// A memo picked from its list is taken whole, also when it is longer than the 60 characters the
// budget entry lets the user type: the budget lines store the text the list offered, not a cut
// one that would file them under a new memo.
TEST_F(BulkDialogsTest, PickedBudgetMemoLongerThanTheTypingLimitIsTakenWhole) {
  ScopedMessageResponder boxes;
  const QString memo = u"年間保守契約の分割払い（本体・周辺機器・ソフトウェア）"_qs.repeated(3);
  ASSERT_GT(memo.size(), 60);
  AddBudget(u"2024/04"_qs, u"7A000001"_qs, 1000, memo);
  OpenRegister(amBudget, 2);
  TBudFixaForm form(host_.get());
  QString shown, typed;
  RunModal(&form, {
      [&] { Type(form.DateEdit, u"2024/06"_qs); },
      [&] { Type(form.CountEdit, u"1"_qs); },
      [&] { Choose(form.CatEdit, u"7A000001"_qs); },
      [&] { Type(form.ValueEdit, u"3000"_qs); },
      [&] {
        form.NotesEdit->setFocus();
        UserKey(form.NotesEdit, Qt::Key_Down);
      },
      [&] {
        QWidget* list = OpenPopup();
        ASSERT_NE(list, nullptr) << "the memo list opened";
        UserKey(list, Qt::Key_Down);
        UserKey(list, Qt::Key_Return);
      },
      [&] {
        shown = form.NotesEdit->text();
        form.grab().save(QStringLiteral("/tmp/dialogs_budfixa_memo.png"));
        UserClick(form.NextBtn);
      },
      [&] { UserClick(form.OKBtn); },
  });
  EXPECT_EQ(shown, memo);
  EXPECT_TRUE(Budget().contains(u"2024/06 7A000001 -3000 "_qs + memo)) << Budget().join(u'|').toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();

  // Typed, the memo keeps the field's limit.
  TBudFixaForm again(host_.get());
  RunModal(&again, {[&] {
    Type(again.NotesEdit, u"Memo-"_qs.repeated(14));
    typed = again.NotesEdit->text();
  }});
  EXPECT_EQ(typed.size(), 60);
}

TEST_F(BulkDialogsTest, BudgetCopy) {
  ScopedMessageResponder boxes;
  AddBudget(u"2021/01"_qs, u"7A000001"_qs, -100, u"lunch"_qs);
  AddBudget(u"2021/02"_qs, u"7A000001"_qs, -200);
  AddBudget(u"2021/02"_qs, u"6A000001"_qs, 900);
  AddBudget(u"2021/03"_qs, u"7A000001"_qs, -300);
  OpenRegister(amBudget, 8);
  TBudCopyForm form(host_.get());
  QString defaultSource, defaultTarget, selection;
  QStringList preview;
  RunModal(&form, {
      [&] {
        defaultSource = form.DateEdit1->text();
        defaultTarget = form.DateEdit2->text();
        selection = form.CatSelStr();
        form.grab().save(QStringLiteral("/tmp/i53_budcopy_parm.png"));
        form.DateEdit1->clear();
        Type(form.DateEdit1, u"2021/01"_qs);
      },
      [&] {
        form.CountEdit11->clear();
        Type(form.CountEdit11, u"24"_qs);
      },
      [&] {
        form.DateEdit2->clear();
        Type(form.DateEdit2, u"2098/06"_qs);
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        EXPECT_EQ(QApplication::focusWidget(), form.DateEdit2);
        form.CountEdit11->clear();
        Type(form.CountEdit11, u"2"_qs);
      },
      [&] {
        form.DateEdit2->clear();
        Type(form.DateEdit2, u"2021/02"_qs);  // overlapping the source
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        preview = GridColumn(form.Grid, 1);
        form.grab().save(QStringLiteral("/tmp/i53_budcopy_preview.png"));
        UserClick(form.OKBtn);
      },
  });
  EXPECT_EQ(defaultSource, GetMonthName(GetPeriodDate(duMonthly, 0, nk::Today())));
  EXPECT_EQ(defaultTarget, GetMonthName(GetPeriodDate(duMonthly, 1, nk::Today())));
  EXPECT_TRUE(selection.contains(u"6A000001"_qs) && selection.contains(u"7A000001"_qs)) << selection.toStdString();
  EXPECT_EQ(boxes.Texts(), QStringList({"最後の年月が2100年以降になっています。"}));
  EXPECT_EQ(preview, QStringList({"2021/02", "2021/03", "2021/03"}));
  EXPECT_EQ(Budget(), QStringList({"2021/01 7A000001 -100 lunch", "2021/02 7A000001 -200", "2021/02 6A000001 900",
                                   "2021/02 7A000001 -100 lunch", "2021/03 7A000001 -300", "2021/03 7A000001 -200",
                                   "2021/03 6A000001 900"}));
}

// The register lines made from copied budget lines carry the running total of both signs: one
// that passes the end of the amount range and comes back reads true, one beyond it shows at the
// range's end on its side.
TEST(BudgetCopyLines, RunningTotalPassingTheRangeAndComingBackReadsTrue) {
  const QString big = u"900000000000000"_qs, minusBig = u"-900000000000000"_qs;
  const QString high = nk::CurrencyText(Currency::FromRaw(INT64_MAX)), low = nk::CurrencyText(Currency::FromRaw(INT64_MIN));
  const struct {
    const char* name;
    QStringList before;  // column 6 of the register's lines before the copy
    QStringList amounts, totals;
  } cases[] = {
      {"up and back", {}, {big, big, minusBig, minusBig, u"500"_qs}, {big, high, big, u"0"_qs, u"500"_qs}},
      {"down and back", {}, {minusBig, minusBig, big, u"-500"_qs}, {minusBig, low, minusBig, u"-900000000000500"_qs}},
      {"within", {}, {u"100"_qs, u"-300"_qs}, {u"100"_qs, u"-200"_qs}},
      {"after a total past the range", {big + u';' + big, big + u';' + high}, {minusBig}, {big, high, big}},
      {"after a total below the range", {minusBig + u';' + minusBig, minusBig + u';' + low}, {big}, {minusBig, low, minusBig}},
      {"after a total within", {u"-100;-100"_qs}, {u"50"_qs}, {u"-100"_qs, u"-50"_qs}},
  };
  for (const auto& c : cases) {
    TFileGrid budget, reg;
    budget.SetColCount(6);
    budget.SetRowCount(int(c.amounts.size()) + 1);
    for (int r = 1; r <= int(c.amounts.size()); ++r) {
      budget.SetCells(1, r, u"2021/02"_qs);
      budget.SetCells(2, r, c.amounts[r - 1].startsWith(u'-') ? u"7A000001"_qs : u"6A000001"_qs);
      budget.SetCells(3, r, c.amounts[r - 1]);
    }
    reg.SetColCount(7);
    reg.SetRowCount(1 + 2 * int(c.before.size()));
    for (int i = 0; i < int(c.before.size()); ++i) {
      reg.SetCells(6, 2 * i + 1, c.before[i]);
      reg.SetCells(6, 2 * i + 2, QString::number(i + 1));
    }
    EXPECT_EQ(ActGridAddCopyLines(&reg, reg.RowCount(), &budget), int(c.amounts.size())) << c.name;
    QStringList totals;
    for (int r = 1; r < reg.RowCount(); r += 2) totals << GetSemicolonField(reg.Cells(6, r), 2);
    EXPECT_EQ(totals, c.totals) << c.name;
  }
}

// The count field not chosen is silver, whichever radio button is chosen; the category rows are
// 18 pixels high.
TEST_F(BulkDialogsTest, BudgetCopyLocksTheOtherCountInSilverAndShowsLowCategoryRows) {
  ScopedMessageResponder boxes;
  OpenRegister(amBudget, 8);
  TBudCopyForm form(host_.get());
  const auto fieldColor = [](QWidget* field) {
    const QImage image = field->grab().toImage();
    return QColor(image.pixel(image.width() / 2, 4));
  };
  QColor years, months;
  int rowStep = 0, frameHeight = 0;
  RunModal(&form, {
      [&] {
        years = fieldColor(form.CountEdit12);
        const TRect first = form.CatFrame->Grid->CellRect(0, 1), second = form.CatFrame->Grid->CellRect(0, 2);
        rowStep = second.Top - first.Top;
        frameHeight = form.CatFrame->height();
        if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) form.grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/budcopy.png");
        UserClick(form.IntervalBtn12, QPoint(8, form.IntervalBtn12->height() / 2));
      },
      [&] {
        months = fieldColor(form.CountEdit11);
        UserClick(form.CancelBtn);
      },
  });
  EXPECT_EQ(years, nk::ToQColor(clSilver));
  EXPECT_EQ(months, nk::ToQColor(clSilver));
  EXPECT_EQ(rowStep, 18);
  EXPECT_EQ((frameHeight - 2) % 18, 0) << frameHeight;
}

TEST_F(BulkDialogsTest, AutomaticBudgetFromLastYearAndFromTheAverage) {
  StartMonthOfYear = 4;
  AddBudget(u"2020/06"_qs, u"7A000001"_qs, -700, u"lunch"_qs);
  AddBudget(u"2021/05"_qs, u"7A000001"_qs, -1);  // already in the target year: replaced
  int questions = 0;
  int answer = mrCancel;
  ScopedMessageResponder boxes([&](const nk::MessageRecord& m) {
    if (m.text.contains(u"上書き"_qs)) ++questions;
    return answer;
  });
  TBudMakeForm form(host_.get());
  QStringList preview;
  RunModal(&form, {
      [&] {
        form.BudYearEdit->clear();
        Type(form.BudYearEdit, u"9999"_qs);  // April 9999 to March 10000: past the calendar
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        form.BudYearEdit->clear();
        Type(form.BudYearEdit, u"2021"_qs);
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        preview = GridColumn(form.Grid, 1);
        form.grab().save(QStringLiteral("/tmp/i53_budmake_preview.png"));
        UserClick(form.OKBtn);  // Cancel: nothing changes, the preview stays
      },
      [&] {
        answer = mrOk;
        UserClick(form.OKBtn);
      },
  });
  EXPECT_EQ(boxes.Texts().value(0), u"2100年以降の日付は登録できません。"_qs);
  EXPECT_EQ(preview, QStringList({"2021/06"}));
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(Budget(), QStringList({"2020/06 7A000001 -700 lunch", "2021/06 7A000001 -700 lunch"}));

  // Averaging: SystemStartDate in 2019/10, so April..September take one year, October..March two.
  Store(Line(u"2020/05/10"_qs, u"1A000001"_qs, u"7A000001"_qs, -1234567));  // 2021/05: -1,234,567
  Store(Line(u"2019/11/10"_qs, u"1A000001"_qs, u"7A000001"_qs, -2000));
  Store(Line(u"2020/11/10"_qs, u"1A000001"_qs, u"7A000001"_qs, -4000));     // 2021/11: -3,000
  Store(Line(u"2020/12/10"_qs, u"1A000001"_qs, u"7A000001"_qs, 150));       // 2021/12: a refund, +75 -> +100
  SystemStartDate = nk::EncodeDate(2019, 10, 1);  // after the stores, which may move it
  IniWriteInteger(nk::WorkSettingsFile(), u"SYSTEM"_qs, u"BudMakeMode1"_qs, 2);
  IniWriteInteger(nk::WorkSettingsFile(), u"SYSTEM"_qs, u"BudMakeMode2"_qs, 2);
  answer = mrCancel;
  DataChanged = false;
  bool changedAfterCancel = true;
  TBudMakeForm avg(host_.get());
  QStringList rows;
  RunModal(&avg, {
      [&] {
        avg.BudYearEdit->clear();
        Type(avg.BudYearEdit, u"2021"_qs);
      },
      [&] { UserClick(avg.BudMakeTypeGroup->Buttons(1)); },
      [&] {
        avg.grab().save(QStringLiteral("/tmp/i53_budmake_parm.png"));
        EXPECT_EQ(avg.Mode1Group->ItemIndex(), 2);
        EXPECT_EQ(avg.Mode2Group->ItemIndex(), 2);
        UserClick(avg.NextBtn);
      },
      [&] {
        for (int r = 1; r < avg.Grid->RowCount(); ++r)
          rows << avg.Grid->Cells(1, r) + u' ' + avg.Grid->Cells(3, r);
        UserClick(avg.OKBtn);  // Cancel: the rounding is kept, the data set is unchanged
      },
      [&] {
        changedAfterCancel = DataChanged;
        answer = mrOk;
        UserClick(avg.OKBtn);
      },
  });
  EXPECT_FALSE(changedAfterCancel);
  EXPECT_EQ(IniReadInteger(nk::WorkSettingsFile(), u"SYSTEM"_qs, u"BudMakeMode1"_qs, -1), 2);
  EXPECT_EQ(rows, QStringList({"2021/05 -1234600", "2021/11 -3000", "2021/12 100"}));
  EXPECT_EQ(Budget(), QStringList({"2020/06 7A000001 -700 lunch", "2021/05 7A000001 -1234600", "2021/11 7A000001 -3000",
                                   "2021/12 7A000001 100"}));
}

// The method choice keeps both items in the normal font whichever is chosen.
TEST_F(BulkDialogsTest, AutomaticBudgetMethodIsNotBold) {
  TBudMakeForm form(host_.get());
  std::vector<bool> bold;
  const auto look = [&] {
    for (int i = 0; i < 2; ++i) bold.push_back(form.BudMakeTypeGroup->Buttons(i)->font().bold());
  };
  RunModal(&form, {
                      [&] { look(); },
                      [&] { UserClick(form.BudMakeTypeGroup->Buttons(1)); },
                      [&] {
                        look();
                        UserClick(form.BudMakeTypeGroup->Buttons(0));
                      },
                      [&] {
                        look();
                        UserClick(form.CancelBtn);
                      },
                  });
  EXPECT_EQ(bold, std::vector<bool>(6, false));
}

// The automatic budget asks again for a year up to 1980 with the focus back on the year, takes a
// later year when every month of it is one the budget register takes, and refuses the others in
// the register's words, storing nothing.
TEST_F(BulkDialogsTest, AutomaticBudgetTakesTheRegistersMonths) {
  StartMonthOfYear = 4;
  AddBudget(u"2099/06"_qs, u"7A000001"_qs, -600);
  AddBudget(u"2100/02"_qs, u"7A000001"_qs, -200);
  const QStringList before = Budget();
  struct Case {
    const char* year;
    const char* message;  // the first box after 次へ
  };
  const Case cases[] = {
      {"", "予算を作成する年を入力してください。"},
      {"1979", "予算を作成する年を入力してください。"},
      {"1980", "予算を作成する年を入力してください。"},  // April 1980 to March 1981 is not made
      {"2098", "作成する予算データはありません。"},       // taken: April 2098 to March 2099
      {"2099", "2100年以降の日付は登録できません。"},    // April 2099 to March 2100
      {"2100", "2100年以降の日付は登録できません。"},
      {"9999", "2100年以降の日付は登録できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    ScopedMessageResponder boxes([](const nk::MessageRecord&) { return mrOk; });
    TBudMakeForm form(host_.get());
    bool previewShown = true;
    bool yearFocused = false;
    RunModal(&form, {
        [&] {
          form.BudYearEdit->clear();
          Type(form.BudYearEdit, QString::fromLatin1(c.year));
        },
        [&] { UserClick(form.NextBtn); },
        [&] {
          previewShown = form.OKBtn->isVisible();
          yearFocused = form.focusWidget() == form.BudYearEdit;
        },
    });
    EXPECT_EQ(boxes.Texts().value(0), QString::fromUtf8(c.message));
    EXPECT_FALSE(previewShown);
    if (QString::fromUtf8(c.message).startsWith(u"予算を作成する年")) {
      EXPECT_TRUE(yearFocused);
    }
    EXPECT_EQ(Budget(), before);
  }

  // 1981, the first year taken, is made from 1980's lines and stored.
  AddBudget(u"1980/06"_qs, u"7A000001"_qs, -700);
  ScopedMessageResponder boxes([](const nk::MessageRecord&) { return mrOk; });
  TBudMakeForm form(host_.get());
  QStringList preview;
  RunModal(&form, {
      [&] {
        form.BudYearEdit->clear();
        Type(form.BudYearEdit, u"1981"_qs);
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        preview = GridColumn(form.Grid, 1);
        UserClick(form.OKBtn);
      },
  });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(preview, QStringList({"1981/06"}));
  EXPECT_TRUE(Budget().contains(u"1981/06 7A000001 -700"_qs)) << Budget().join(u'|').toStdString();
}

// The budget copy refuses a destination outside the register's months before it writes
// anything, in the register's words.
TEST_F(BulkDialogsTest, BudgetCopyTakesTheRegistersMonths) {
  AddBudget(u"2021/01"_qs, u"7A000001"_qs, -100);
  OpenRegister(amBudget, 2);
  const QStringList before = Budget();
  struct Case {
    const char* target;
    const char* message;
  };
  const Case cases[] = {
      {"1979/12", "1980年より前の日付は登録できません。"},
      {"2100/01", "2100年以降の日付は登録できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ScopedMessageResponder boxes;
    TBudCopyForm form(host_.get());
    bool previewShown = true;
    QWidget* focus = nullptr;
    RunModal(&form, {
        [&] {
          form.DateEdit1->clear();
          Type(form.DateEdit1, u"2021/01"_qs);
        },
        [&] {
          form.CountEdit11->clear();
          Type(form.CountEdit11, u"1"_qs);
        },
        [&] {
          form.DateEdit2->clear();
          Type(form.DateEdit2, QString::fromLatin1(c.target));
        },
        [&] { UserClick(form.NextBtn); },
        [&] {
          previewShown = form.OKBtn->isVisible();
          focus = QApplication::focusWidget();
        },
    });
    EXPECT_EQ(boxes.Texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(focus, form.DateEdit2);
    EXPECT_EQ(Budget(), before);
  }
}

// The preview grid as the user sees it: a long series puts the vertical scroll bar beside the
// columns and the name column gives way to it, so the amount column stays wholly in view with
// no horizontal scroll bar; a figure wider than its column shows "#" marks, never a figure cut
// at its left (which reads as another number).
TEST_F(BulkDialogsTest, PreviewGridKeepsTheAmountsInViewAndMarksFiguresTooWide) {
  ScopedMessageResponder boxes;
  OpenRegister(amActual, 2);
  TFixationForm form(host_.get());
  bool horizontalBar = true;
  int amountRight = -1, room = -1;
  RunModal(&form, {
      [&] { Type(form.DateEdit, u"2021/01/31"_qs); },
      [&] { Type(form.CountEdit, u"40"_qs); },
      [&] { Choose(form.CatEdit, u"7A000001"_qs); },
      [&] { Choose(form.AccEdit, u"1A000001"_qs); },
      [&] { Type(form.AValueEdit, u"5000"_qs); },
      [&] {
        (void)form.grab();  // the parameter page painted, as a screen paints it before the click
        UserClick(form.NextBtn);
      },
      [&] {
        horizontalBar = form.Grid->horizontalScrollBar()->isVisible();
        amountRight = 0;  // where the amount column ends: all five columns side by side
        for (int c = 0; c < form.Grid->ColCount(); ++c) amountRight += form.Grid->ColWidths(c) + form.Grid->GridLineWidth();
        room = form.Grid->viewport()->width();
        UserClick(form.CancelBtn);
      },
  });
  EXPECT_FALSE(horizontalBar);
  EXPECT_GT(amountRight, 0);
  EXPECT_LE(amountRight, room);

  // Last year's budget of 900 trillion on an income and an expense category, copied as this
  // year's: both amount columns mark the figures.
  AddBudget(u"2020/06"_qs, u"6A000001"_qs, 900000000000000);
  AddBudget(u"2020/06"_qs, u"7A000001"_qs, -900000000000000);
  TBudMakeForm make(host_.get());
  std::vector<DrawnText> drawn;
  QRect amounts;
  RunModal(&make, {
      [&] {
        make.BudYearEdit->clear();
        Type(make.BudYearEdit, u"2021"_qs);
      },
      [&] { UserClick(make.NextBtn); },
      [&] {
        ASSERT_EQ(make.Grid->RowCount(), 3);
        const TRect income = make.Grid->CellRect(3, 1), expense = make.Grid->CellRect(4, 2);
        amounts = QRect(QPoint(income.Left - 200, income.Top), QPoint(expense.Right, expense.Bottom));
        drawn = TextsDrawnBy(make.Grid->viewport());
        UserClick(make.CancelBtn);
      },
  });
  QStringList figures;
  for (const DrawnText& t : drawn)
    if (amounts.contains(t.at.toPoint()) && (t.text.contains(u'#') || t.text.contains(u"000"_qs))) figures << t.text;
  ASSERT_EQ(figures.size(), 2) << figures.join(u'|').toStdString();
  for (const QString& f : figures) EXPECT_EQ(f, QString(f.size(), u'#')) << f.toStdString();
}

}  // namespace
}  // namespace nktest
