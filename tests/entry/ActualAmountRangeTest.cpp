// The register's amounts at the ends of what an amount holds, and a new line left without its
// amount: an amount past the range, pasted (typing stops at twelve digits, the calculator's
// result below ten digits), is refused with a message and
// the cell keeps its amount; running totals past the range stop at its end and say so; a line
// given a category and an account but no amount is not dropped without a word.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include "controls/CompoEsCalc.h"
#include "controls/CompoEsPopup.h"
#include "controls/EditEs.h"
#include "controls/LPopList.h"
#include "data/AmountRange.h"
#include "data/AmountText.h"
#include "entry/BudSearch.h"
#include "entry/BulkCalls.h"
#include "entry/Search.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

class ActualAmountRangeTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    nk::CreateSharedPopups();
  }
  void TearDown() override {
    BudgetMode = amActual;
    ActualFrameTest::TearDown();
  }
  // Steps a few milliseconds apart on the host window: a step that opens a pop-up with a loop of
  // its own (calendar, calculator) is followed inside that loop, and the next step waits until
  // that loop has returned and the choice has been applied.
  void Steps(const std::vector<std::function<void()>>& steps) { RunSteps(host_.get(), steps); }
};

// Each way an amount past the range reaches a register cell or a search's amount: refused with
// the message, the cell keeps its amount and no line is stored with a wrapped amount; the search
// stays open. Where a field or the calculator cannot hold such an amount, the case shows what it
// keeps instead, and no message.
TEST_F(ActualAmountRangeTest, AnAmountPastTheRangeIsRefusedWhereItIsEntered) {
  enum class Where { Register, Budget, JournalSearch, BudgetSearch };
  enum class Way { Paste, CalculatorPaste };
  struct Case {
    const char* name;
    Where where;
    Way way;
    const char* text;   // pasted into the field, or into the calculator through its menu
    bool refused;       // told with the message; otherwise the value never passes the range
    const char* kept;   // a search field's text after the paste (null: not looked at)
  };
  const Case cases[] = {
      {"expense pasted, fifteen nines", Where::Register, Way::Paste, "999999999999999", true, nullptr},
      {"expense pasted, one past the end", Where::Register, Way::Paste, "922337203685478", true, nullptr},
      {"expense pasted as an exponent", Where::Register, Way::Paste, "1e20", true, nullptr},
      {"budget amount pasted", Where::Budget, Way::Paste, "999999999999999", true, nullptr},
      // The calculator shows results from ten digits on as "Overflow" and gives none.
      {"expense by the calculator's paste", Where::Register, Way::CalculatorPaste, "999999999999999", false, nullptr},
      {"journal search, an exponent pasted", Where::JournalSearch, Way::Paste, "1e20", true, nullptr},
      {"journal search, below the range", Where::JournalSearch, Way::Paste, "-1e15", true, nullptr},
      // The amount field takes thirteen typed characters: a paste goes in whole all the same,
      // never cut into another figure.
      {"journal search, fifteen nines", Where::JournalSearch, Way::Paste, "999999999999999", true, "999,999,999,999,999"},
      {"budget search, an exponent pasted", Where::BudgetSearch, Way::Paste, "1e20", true, nullptr},
      {"budget search, fourteen nines", Where::BudgetSearch, Way::Paste, "99,999,999,999,999", false, "99,999,999,999,999"},
  };
  const auto paste = [](QWidget* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    UserKey(field, Qt::Key_V, Qt::ControlModifier);
  };
  // The calculator's display menu opens on a click on the display; its third item pastes.
  const auto calculatorPaste = [](const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    UserClick(OpenPopup(), QPoint(59, 18));
    UserClick(OpenPopup(), QPoint(60, 89));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder boxes;
    const QString text = QString::fromLatin1(c.text);
    if (c.where == Where::JournalSearch || c.where == Where::BudgetSearch) {
      const bool journal = c.where == Where::JournalSearch;
      nk::BulkEntryServices().ActualFrame = [this] { return frame_; };
      QString kept;
      bool stayed = false;
      const auto dialog = [journal]() -> QDialog* {
        return journal ? static_cast<QDialog*>(SearchFormInstance()) : BudSearchFormInstance();
      };
      const auto amountBox = [journal]() -> QAbstractButton* {
        return journal ? SearchFormInstance()->CheckBox4 : BudSearchFormInstance()->CheckBox4;
      };
      const auto field = [journal](int i) -> TEditEs* {
        if (journal) return i == 1 ? SearchFormInstance()->ValueEdit1 : SearchFormInstance()->ValueEdit2;
        return i == 1 ? BudSearchFormInstance()->ValueEdit1 : BudSearchFormInstance()->ValueEdit2;
      };
      const auto button = [journal](bool search) -> QAbstractButton* {
        if (journal) return search ? SearchFormInstance()->SearchBtn : SearchFormInstance()->CancelBtn;
        return search ? BudSearchFormInstance()->SearchBtn : BudSearchFormInstance()->CancelBtn;
      };
      RunOnModal(
          [&] {
            if (journal) ExecuteSearch();
            else ExecuteBudSearch();
          },
          {
              [&](QWidget*) { UserClick(amountBox(), QPoint(8, amountBox()->height() / 2)); },
              [&](QWidget*) {
                paste(field(1), text);
                kept = field(1)->text();
                paste(field(2), u"1000"_qs);
              },
              [&](QWidget*) { UserClick(button(true)); },
              [&](QWidget*) {
                stayed = dialog() != nullptr && dialog()->isVisible();
                if (stayed && qEnvironmentVariableIsSet("NK_SEARCH_SHOT"))
                  dialog()->grab().save(u"/tmp/search_amount_%1.png"_qs.arg(static_cast<int>(&c - cases)));
                if (stayed) UserClick(button(false));
              },
          });
      if (c.kept != nullptr) EXPECT_EQ(kept, QString::fromLatin1(c.kept));
      EXPECT_EQ(boxes.Texts().contains(nk::AmountBeyondRangeMessage()), c.refused) << boxes.Texts().join(u'\n').toStdString();
      if (c.refused) {
        EXPECT_TRUE(stayed);
        EXPECT_EQ(boxes.Texts().size(), 1) << "refused before the search runs";
      }
      if (journal) ReleaseSearch();
      else ReleaseBudSearch();
      nk::BulkEntryServices() = nk::BulkEntryCalls();
      continue;
    }
    const bool budget = c.where == Where::Budget;
    OpenRegister(budget);
    ASSERT_EQ(FrameType, ftActual);
    const int top = frame_->Grid->RowCount() - 2;
    const QString before = frame_->Grid->Cells(4, top);
    int amountCol = -1;
    QString display;
    Steps({
        [&] { Press(Qt::Key_Return); },  // from the date to the category
        [&] { Press(Qt::Key_Return); },  // to the account (a journal line), or the amount
        [&] {
          if (!budget) Press(Qt::Key_Return);
        },
        [&] {
          amountCol = frame_->EditCol;
          if (c.way == Way::Paste) paste(frame_->Edit, text);
          else Press(Qt::Key_Down);  // the calculator
        },
        [&] {
          if (c.way == Way::CalculatorPaste) {
            ASSERT_NE(qobject_cast<nk::CalcForm*>(OpenPopup()), nullptr);
            calculatorPaste(text);
          }
        },
        [&] {
          if (c.way == Way::CalculatorPaste) {
            UserKey(OpenPopup(), Qt::Key_Return);  // the result into the cell
            if (auto* calc = qobject_cast<nk::CalcForm*>(OpenPopup())) {
              display = calc->Engine().Display();
              UserKey(calc, Qt::Key_Escape);
            }
          } else {
            Press(Qt::Key_Return);
          }
        },
        [&] { UserClick(frame_->CloseBtn); },
    });
    EXPECT_TRUE(amountCol == 4 || amountCol == 5) << amountCol;
    EXPECT_EQ(boxes.Texts().contains(nk::AmountBeyondRangeMessage()), c.refused) << boxes.Texts().join(u'\n').toStdString();
    if (c.way == Way::CalculatorPaste) EXPECT_EQ(display, QStringLiteral("Overflow"));
    EXPECT_EQ(frame_->Grid->Cells(4, top), before);
    if (!budget) {
      for (const QString& stored : StoredAmounts()) EXPECT_FALSE(stored.contains(u"922337203685477")) << stored.toStdString();
      EXPECT_EQ(StoredAmounts().size(), 6);
    }
    if (FrameType == ftActual) frame_->Closed();
  }
}

// Two expenses of 900,000,000,000,000 take the running total past the range: it stops at the
// range's end (never wrapping round to a positive balance) and the user is told once, as the
// viewer tells of its sums.
TEST_F(ActualAmountRangeTest, ARunningTotalPastTheRangeStopsAtItsEnd) {
  ScopedMessageResponder boxes;
  nk::ResetSumBeyondRangeTold();
  Store(Line(u"2024/05/26"_qs, u"1A000001"_qs, u"7A000001"_qs, -900000000000000));
  Store(Line(u"2024/05/27"_qs, u"1A000001"_qs, u"7A000001"_qs, -900000000000000));
  // The viewer's sums stopped as the lines were stored, and it said so of its sums; the
  // register's balance is another figure, and the register tells of it too.
  EXPECT_EQ(boxes.Texts(), QStringList{nk::SumBeyondRangeMessage()});
  nk::ClearShownMessages();
  Open();
  Run({[] {}});  // the message follows the read
  int last = -1;
  for (int r = 1; r + 2 < frame_->Grid->RowCount(); r += 2)
    if (frame_->Grid->Cells(1, r) == u"2024/05/27") last = r;
  ASSERT_GT(last, 0);
  const Currency total = Currency::FromRaw(INT64_MIN);
  EXPECT_EQ(frame_->Grid->Cells(6, last).section(u';', 1, 1), nk::CurrencyText(total));
  // Every total from the first past the range on stays at the end; none turns positive.
  for (int r = last; r + 2 < frame_->Grid->RowCount(); r += 2)
    EXPECT_EQ(frame_->Grid->Cells(6, r).section(u';', 1, 1), nk::CurrencyText(total)) << r;
  EXPECT_EQ(boxes.Texts(), QStringList{nk::RunningTotalBeyondRangeMessage()});
}

// Lines of +900 trillion twice, then -900 trillion twice (the last 1,000 short): the running
// total passes the range's end on the way and comes back. Each total reads its true value where
// it fits, and only the one beyond the range stands at its end.
TEST_F(ActualAmountRangeTest, ARunningTotalThatPassesTheRangeEndAndComesBackIsExact) {
  ScopedMessageResponder boxes;
  nk::ResetSumBeyondRangeTold();
  constexpr int64_t big = 900000000000000;
  const struct {
    const char* date;
    int64_t value;
    int64_t moved;  // the true total less the one before the first of these lines
  } cases[] = {{"2024/05/26", big, big}, {"2024/05/27", big, 2 * big}, {"2024/05/28", -big, big},
               {"2024/05/29", -big + 1000, 1000}};
  for (const auto& c : cases) Store(Line(QString::fromLatin1(c.date), u"1A000001"_qs, u"6A000001"_qs, c.value));
  nk::ClearShownMessages();
  Open();
  Run({[] {}});
  const auto rowOf = [&](const char* date) {
    for (int r = 1; r + 2 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r) == QLatin1String(date)) return r;
    return -1;
  };
  const int first = rowOf(cases[0].date);
  ASSERT_GT(first, 2);
  Currency before;
  ASSERT_TRUE(nk::ReadCurrencyText(frame_->Grid->Cells(6, first - 2).section(u';', 1, 1), before));
  for (const auto& c : cases) {
    const int row = rowOf(c.date);
    ASSERT_GT(row, 0) << c.date;
    const __int128 total = __int128(before.raw) + __int128(c.moved) * Currency::kScale;
    const Currency shown = total > INT64_MAX ? Currency::FromRaw(INT64_MAX) : Currency::FromRaw(int64_t(total));
    EXPECT_EQ(frame_->Grid->Cells(6, row).section(u';', 1, 1), nk::CurrencyText(shown)) << c.date;
  }
  // The total beyond the range is told.
  EXPECT_TRUE(boxes.Texts().contains(nk::RunningTotalBeyondRangeMessage())) << boxes.Texts().join(u'\n').toStdString();
}

// A new line given an account from its list, the Tab after the choice moves on from the amount
// (the choice already moved the editor there), and "777" lands in the memo: leaving the line
// without an amount asks first. Asked to give the amount, the register stays on the line's
// amount cell; declined, the line is left unstored as before.
TEST_F(ActualAmountRangeTest, ALineWithCategoryAndAccountButNoAmountIsNotLeftUnasked) {
  struct Case {
    const char* name;
    int answer;
    bool stays;
  };
  const Case cases[] = {{"asked, gives the amount", mrYes, true}, {"asked, leaves it", mrNo, false}};
  const QString question = u"金額が入力されていないため、この行は登録されません。\r\r金額を入力しますか？"_qs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder boxes(c.answer);
    TabAsTheMainWindowRoutesIt tab(host_.get(), frame_);
    FrameType = ftViewer;
    Open();
    const int top = frame_->Grid->RowCount() - 2;
    int colAfterChoice = -1;
    Steps({
        [&] { UserKey(frame_->Edit, Qt::Key_Tab); },  // the category
        [&] { UserKey(frame_->Edit, Qt::Key_Tab); },  // the account
        [&] {
          EXPECT_EQ(frame_->EditCol, 3);
          UserClick(frame_->Btn);  // its list
        },
        [&] { ChooseCode(u"2A000007"_qs); },  // the card
        [&] {
          colAfterChoice = frame_->EditCol;
          UserKey(frame_->Edit, Qt::Key_Tab);
        },
        [&] { QTest::keyClicks(frame_->Edit, u"777"_qs); },
        [&] { UserClick(frame_->CloseBtn); },
    });
    EXPECT_EQ(colAfterChoice, 5) << "the choice moves the editor on to the amount";
    EXPECT_EQ(frame_->Grid->Cells(3, top), u"2A000007");
    EXPECT_EQ(nk::TextAfterNumber(frame_->Grid->Cells(2, top + 1)), u"777");
    EXPECT_EQ(boxes.Texts(), QStringList{question});
    EXPECT_EQ(StoredAmounts().size(), 6);  // nothing stored without an amount
    EXPECT_EQ(FrameType == ftActual, c.stays);
    if (c.stays) {
      EXPECT_EQ(frame_->CurrentRow, top);
      EXPECT_EQ(frame_->Grid->Row(), top);
      EXPECT_EQ(frame_->Grid->Col(), 5);
      frame_->Closed();
    }
  }
}

// What a paste puts into the register's cells: an amount cell takes only an amount (a cell
// copied from a spreadsheet, with its line break, is one), anything else is refused with a
// message and the cell keeps its text; a memo of many lines keeps its first line and says so.
TEST_F(ActualAmountRangeTest, APasteIntoACellTakesOnlyWhatTheCellHolds) {
  ScopedMessageResponder boxes;
  TabAsTheMainWindowRoutesIt tab(host_.get(), frame_);
  FrameType = ftViewer;
  Open();
  const int top = frame_->Grid->RowCount() - 2;
  QString manyLines = u"電気料金 5月分"_qs;
  for (int i = 2; i <= 10000; ++i) manyLines += u"\r\n%1行目"_qs.arg(i);
  struct Case {
    const char* name;
    QString clip;
    QString shown;    // the cell's text after the paste
    QString message;  // empty: none
  };
  const QString start = u"500"_qs;
  const std::vector<Case> amounts = {
      {"lines of figures", u"1,23\r\n,\r\n12,3\r\n,123"_qs, start, nk::PasteNotNumberMessage()},
      {"binary text", QString::fromLatin1("\x01M\x02Z\x7f\x03", 6), start, nk::PasteNotNumberMessage()},
      {"letters", u"千円"_qs, start, nk::PasteNotNumberMessage()},
      {"a second sign inside", u"-12-3"_qs, start, nk::PasteNotNumberMessage()},
      {"a spreadsheet cell", u"1234\r\n"_qs, u"1,234"_qs, QString()},
  };
  std::vector<QString> shown, told;
  QString memoShown;
  QStringList memoTold;
  Steps({
      [&] { Press(Qt::Key_Return); },  // from the date to the category
      [&] { Press(Qt::Key_Return); },  // to the account
      [&] { Press(Qt::Key_Return); },  // to the amount
      [&] {
        for (const Case& c : amounts) {
          frame_->Edit->setText(start);
          frame_->Edit->selectAll();
          nk::ClearShownMessages();
          QGuiApplication::clipboard()->setText(c.clip);
          UserKey(frame_->Edit, Qt::Key_V, Qt::ControlModifier);
          shown.push_back(frame_->Edit->text());
          told.push_back(boxes.Texts().join(u'|'));
        }
        nk::ClearShownMessages();
      },
      [&] { UserKey(frame_->Edit, Qt::Key_Tab); },  // to the memo
      [&] {
        QGuiApplication::clipboard()->setText(manyLines);
        UserKey(frame_->Edit, Qt::Key_V, Qt::ControlModifier);
        memoShown = frame_->Edit->text();
        memoTold = boxes.Texts();
      },
      [&] { UserClick(frame_->CloseBtn); },
  });
  ASSERT_EQ(shown.size(), amounts.size());
  for (size_t i = 0; i < amounts.size(); ++i) {
    EXPECT_EQ(shown[i], amounts[i].shown) << amounts[i].name;
    EXPECT_EQ(told[i], amounts[i].message) << amounts[i].name;
  }
  EXPECT_EQ(memoShown, u"電気料金 5月分"_qs);
  EXPECT_EQ(memoTold, QStringList{nk::PasteOneLineMessage()});
  // The line is stored with the amount and the memo's first line.
  EXPECT_EQ(nk::TextAfterNumber(frame_->Grid->Cells(2, top + 1)), u"電気料金 5月分"_qs);
  EXPECT_EQ(StoredAmounts().size(), 7);
}

}  // namespace
}  // namespace nktest
