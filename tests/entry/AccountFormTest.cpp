// The account wizard as a user drives it: a cash account and a card account created through
// Next, Back and OK, a change through "変更", the tag rules on the menu page, a refused name that
// keeps the wizard open, and pictures of each page for a look.
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "controls/EditEs.h"
#include "controls/PopList.h"
#include "controls/CompoEsControls.h"
#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "entry/Account.h"
#include "entry/AccountCalls.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

// Runs steps on the wizard once its modal loop runs.
void WhenWizardShown(std::function<void(TAccountForm&)> steps, int tries = 300) {
  // The first try is posted without delay and runs as soon as the modal loop turns. Later tries
  // come 10 ms apart, 300 of them at most, so a wizard that never appears is given up after about
  // three seconds.
  QTimer::singleShot(tries == 300 ? 0 : 10, [steps, tries] {
    auto* f = qobject_cast<TAccountForm*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible() || nk::WaitLevel() > 0) {
      if (tries > 0) return WhenWizardShown(steps, tries - 1);
      ADD_FAILURE() << "no wizard in front";
      // Closing whatever modal window is in front lets the blocked ExecuteAccount call return, so
      // the test fails instead of hanging.
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    // Focus and typed keys depend on the active window, so activation is settled before the steps
    // start.
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    steps(*f);
    // A failing step must not leave the loop running.
    QTimer::singleShot(0, [] {
      if (auto* w = qobject_cast<TAccountForm*>(QApplication::activeModalWidget())) w->reject();
    });
  });
}

// Pending events are handled before returning, so the next expectation sees the page the click led
// to.
void ClickAndSettle(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  QCoreApplication::processEvents();
}

// Clicks near the left edge, on the indicator: Qt ignores a press beyond the indicator and label,
// where the centre of a wide button may lie.
void ClickRadio(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2)); }

// ASCII characters go in as key presses, the others as committed input-method text, the way
// Japanese input reaches a field. Nothing is cleared first, so a caller that wants to replace text
// must select it beforehand.
void TypeWizardText(QWidget* w, const QString& text) {
  if (!w->hasFocus()) w->setFocus();
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(w, QString(ch));
    } else {
      QInputMethodEvent ev;
      ev.setCommitString(QString(ch));
      QCoreApplication::sendEvent(w, &ev);
    }
  }
}

// Saves a picture only when NK_SHOT_DIR is set, so ordinary runs write no files.
void WizardShot(QWidget& w, const QString& name) {
  const QString dir = qEnvironmentVariable("NK_SHOT_DIR");
  if (!dir.isEmpty()) w.grab().save(dir + "/" + name + ".png");
}

class AccountFormTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // The account calls are reset here and again in TearDown, so what one test sets up does not
    // reach the next.
    nk::ResetAccountCalls();
    nk::InvalidateAccInfoCache();
    form_->ViewerMake(false);
  }
  void TearDown() override {
    nk::ResetAccountCalls();
    JournalTest::TearDown();
  }
};

TEST_F(AccountFormTest, CashAccountThroughNextBackAndOk) {
  ScopedMessageResponder answers(mrOk);
  QStringList pages;
  // The steps are queued first because ExecuteAccount returns only once the wizard has closed.
  // Capturing by reference works since the test's locals live until then.
  WhenWizardShown([&](TAccountForm& f) {
    EXPECT_EQ(f.HeaderPanel->text(), "アカウントの設定");
    EXPECT_TRUE(f.KindButtons["11"]->isChecked());
    EXPECT_FALSE(f.PrevBtn->isVisible());
    WizardShot(f, "account_menu");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.Page(), nk::AccPage::Base1);
    EXPECT_EQ(f.windowTitle(), "新しいアカウントを作る");
    EXPECT_EQ(f.NameLabel->text(), "現金口座の名前");
    EXPECT_TRUE(f.CashCheckBox->isChecked());
    TypeWizardText(f.NameEdit, "旅行用の財布");
    TypeWizardText(f.CommentEdit, "ドル以外");
    WizardShot(f, "account_name");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.Page(), nk::AccPage::Base2);
    EXPECT_EQ(f.MTypeEdit->text(), "日本円(円)");
    // The date is selected so that typing replaces what the field already holds.
    f.DateEdit->setFocus();
    f.DateEdit->selectAll();
    TypeWizardText(f.DateEdit, "2024/03/01");
    TypeWizardText(f.CarryEdit, "25000");
    WizardShot(f, "account_balance");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.Page(), nk::AccPage::Disp);
    EXPECT_EQ(f.NextBtn->text(), "OK");
    EXPECT_TRUE(f.Disp.NameEdit->isReadOnly());  // corrected on the entry pages, through Back
    EXPECT_FALSE(f.Disp.CashCheckBox->isVisible());
    EXPECT_TRUE(f.Disp.CashStatic->isVisible());
    WizardShot(f, "account_confirm");
    // Back to the balance page and forward again keeps what was typed.
    ClickAndSettle(f.PrevBtn);
    EXPECT_EQ(f.Page(), nk::AccPage::Base2);
    EXPECT_EQ(f.NextBtn->text(), "次へ");
    // The field shows 25000 with a thousands separator, while the stored row below keeps the plain
    // number.
    EXPECT_EQ(f.CarryEdit->text(), "25,000");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.Disp.NameEdit->text(), "旅行用の財布");
    ClickAndSettle(f.NextBtn);
  });
  int index = -1;
  QString row;
  ASSERT_EQ(ExecuteAccount("Viewer", emAdd, index, row), mrOk);
  // The code is what follows the first two characters of the key field: .21A000010 stands for
  // 1A000010. The ticked cash box is what puts that code into CashAccStr.
  EXPECT_EQ(row, ".21A000010\t旅行用の財布\tドル以外\t11\tJP\t2024/03/01\t25000");
  EXPECT_EQ((*AccountList)[index], row);
  EXPECT_TRUE(nk::CodeInList("1A000010", CashAccStr));
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_F(AccountFormTest, CardAccountWithDetails) {
  ScopedMessageResponder answers(mrOk);
  WhenWizardShown([&](TAccountForm& f) {
    ClickRadio(f.KindButtons["21"]);
    EXPECT_TRUE(f.KindButtons["21"]->isChecked());
    ClickAndSettle(f.NextBtn);
    EXPECT_FALSE(f.CashCheckBox->isVisible());
    TypeWizardText(f.NameEdit, "楽天カード");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.CarryLabel->text(), "開始残高：負債額 :");
    // A debt is typed as a positive amount and stored negative: 12000 becomes -12000 in field 7 of
    // the row.
    TypeWizardText(f.CarryEdit, "12000");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.Page(), nk::AccPage::Card);
    EXPECT_EQ(f.Card.CardHolidayTypeGroup->ItemIndex(), 0);
    TypeWizardText(f.Card.CardNameEdit, "楽天 カード株式会社");
    TypeWizardText(f.Card.CardLimitEdit, "1000000");
    // The closing day from its day list: the Down key opens it, the last line is "末 日".
    f.Card.CardTotalDayEdit->setFocus();
    QTest::keyClick(f.Card.CardTotalDayEdit, Qt::Key_Down);
    QCoreApplication::processEvents();
    TPopListForm* list = nullptr;
    // The day list is a top-level window of its own, so it is found by type, and hidden ones are
    // passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<TPopListForm*>(w); p != nullptr && p->isVisible()) list = p;
    if (list != nullptr) {
      // Rows count from 0, so row 30 is the 31st line. Starting on row 0 takes 30 presses; the
      // start row is read once, before the first press.
      for (int i = list->CurrentRow; i < 30; ++i) QTest::keyClick(list->Grid, Qt::Key_Down);
      QTest::keyClick(list->Grid, Qt::Key_Return);
      QCoreApplication::processEvents();
    } else {
      ADD_FAILURE() << "the day list did not open";
    }
    EXPECT_EQ(f.Card.CardTotalDayEdit->text(), "末 日");
    WizardShot(f, "account_card");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.Page(), nk::AccPage::DispCard);
    EXPECT_EQ(f.CardD.CardLimitEdit->text(), "1,000,000");
    WizardShot(f, "account_card_confirm");
    ClickAndSettle(f.NextBtn);
  });
  int index = -1;
  QString row;
  ASSERT_EQ(ExecuteAccount("Viewer", emAdd, index, row), mrOk);
  EXPECT_EQ(GetTabField(row, 7), "-12000");
  // The choice "末 日" is stored as day 31, and the limit keeps its separators in this line.
  EXPECT_EQ(GetAccInfo(nk::RowCode(row)), "楽天 カード株式会社\t\t1,000,000\t31\t0\t0");
}

TEST_F(AccountFormTest, ChangeUnlocksThroughHenkou) {
  ScopedMessageResponder answers(mrOk);
  // Gives the fixture's card a known row with a negative balance, so both the sign change on
  // display and the one on storing are tested.
  AccountList->Put(AccountList->IndexOfKey("2A000007"), ".22A000007\tカード\t\t21\tJP\t2020/01/01\t-3000");
  // The 15 is shown as "１５日" and the last field, 1, as "前日". The same line is expected back after
  // the change, because only the name is edited.
  ASSERT_TRUE(nk::WriteAccInfo("2A000007", "発行元\t\t50,000\t15\t10\t1"));
  WhenWizardShown([&](TAccountForm& f) {
    EXPECT_EQ(f.windowTitle(), "アカウントを変更する");
    // Changing starts on the confirmation page with its fields locked. The first click on the back
    // button unlocks them and turns its caption from 変更 to 戻る; only later clicks go back.
    EXPECT_EQ(f.Page(), nk::AccPage::DispCard);
    EXPECT_EQ(f.PrevBtn->text(), "変更");
    EXPECT_TRUE(f.DispCard.NameEdit->isReadOnly());
    EXPECT_EQ(f.DispCard.CarryEdit->text(), "3,000");  // the stored negative shown positive
    EXPECT_EQ(f.CardD.CardTotalDayEdit->text(), "１５日");
    EXPECT_TRUE(f.CardD.CardHolidayTypeStatic->isVisible());
    EXPECT_EQ(f.CardD.CardHolidayTypeStatic->text(), "前日");
    WizardShot(f, "account_change_locked");
    ClickAndSettle(f.PrevBtn);
    EXPECT_EQ(f.PrevBtn->text(), "戻る");
    EXPECT_FALSE(f.DispCard.NameEdit->isReadOnly());
    f.DispCard.NameEdit->setFocus();
    f.DispCard.NameEdit->selectAll();
    TypeWizardText(f.DispCard.NameEdit, "ＪＣＢカード");
    WizardShot(f, "account_change_open");
    ClickAndSettle(f.NextBtn);
  });
  int index = AccountList->IndexOfKey("2A000007");
  QString row = (*AccountList)[index];
  ASSERT_EQ(ExecuteAccount("Viewer", emRep, index, row), mrOk);
  // Only the name differs: the 3,000 on the page returns to the row as -3000.
  EXPECT_EQ(row, ".22A000007\tＪＣＢカード\t\t21\tJP\t2020/01/01\t-3000");
  EXPECT_EQ(GetAccInfo("2A000007"), "発行元\t\t50,000\t15\t10\t1");
}

// A folder account in change mode: 変更, then 戻る reaches the name page, which keeps its 戻る.
TEST_F(AccountFormTest, AChangedFolderKeepsBackOnItsNamePage) {
  ScopedMessageResponder answers(mrOk);
  // Both values start as the opposite of what is expected, so the checks after the call also fail
  // if the steps never got this far.
  nk::AccPage page = nk::AccPage::Menu;
  bool backShown = false;
  WhenWizardShown([&](TAccountForm& f) {
    EXPECT_EQ(f.Page(), nk::AccPage::Disp);
    ClickAndSettle(f.PrevBtn);  // 変更
    EXPECT_EQ(f.PrevBtn->text(), "戻る");
    ClickAndSettle(f.PrevBtn);
    page = f.Page();
    backShown = f.PrevBtn->isVisible();
    WizardShot(f, "account_folder_change_name");
    ClickAndSettle(f.CancelBtn);
  });
  int index = AccountList->IndexOfKey("1I000001");
  ASSERT_GE(index, 0);
  QString row = (*AccountList)[index];
  EXPECT_EQ(ExecuteAccount("Viewer", emRep, index, row), mrCancel);
  EXPECT_EQ(page, nk::AccPage::Base1);
  EXPECT_TRUE(backShown);
}

// Changing an account, a blank name refused on OK returns to the name page without 戻る: going
// back from there would reload the stored account and drop what the user typed.
TEST_F(AccountFormTest, ABlankNameRefusedInChangeModeHidesBack) {
  ScopedMessageResponder answers(mrOk);
  nk::AccPage page = nk::AccPage::Menu;
  // Starts true because false is expected here; a step that was never reached cannot pass for a
  // hidden button.
  bool backShown = true;
  WhenWizardShown([&](TAccountForm& f) {
    ClickAndSettle(f.PrevBtn);  // 変更
    ClickAndSettle(f.PrevBtn);  // 戻る to the name page
    // A failed ASSERT leaves only this lambda. The reject posted by WhenWizardShown then closes
    // the wizard, and the test goes on after ExecuteAccount.
    ASSERT_EQ(f.Page(), nk::AccPage::Base1);
    f.NameEdit->setFocus();
    f.NameEdit->selectAll();
    // The name page accepts a full-width space and moves on; the blank name is refused only on OK.
    TypeWizardText(f.NameEdit, "　");
    ClickAndSettle(f.NextBtn);
    ASSERT_EQ(f.Page(), nk::AccPage::Disp);
    ClickAndSettle(f.NextBtn);  // OK
    page = f.Page();
    backShown = f.PrevBtn->isVisible();
    ClickAndSettle(f.CancelBtn);
  });
  int index = AccountList->IndexOfKey("1I000001");
  ASSERT_GE(index, 0);
  QString row = (*AccountList)[index];
  const QStringList before = AccountList->Lines();
  EXPECT_EQ(ExecuteAccount("Viewer", emRep, index, row), mrCancel);
  EXPECT_EQ(answers.Texts().size(), 1);
  EXPECT_EQ(page, nk::AccPage::Base1);
  EXPECT_FALSE(backShown);
  // The refused OK must not have touched the list, so it is compared whole with the copy taken
  // before the call.
  EXPECT_EQ(AccountList->Lines(), before);
}

TEST_F(AccountFormTest, EmptyNameKeepsTheWizardOnTheNamePage) {
  ScopedMessageResponder answers(mrOk);
  WhenWizardShown([&](TAccountForm& f) {
    // Kind 1F goes from the name page straight to the confirmation, without the balance page,
    // which is why no date is shown there.
    ClickRadio(f.KindButtons["1F"]);
    ClickAndSettle(f.NextBtn);
    TypeWizardText(f.NameEdit, "　");
    ClickAndSettle(f.NextBtn);
    EXPECT_EQ(f.Page(), nk::AccPage::Disp);
    EXPECT_FALSE(f.Disp.DateEdit->isVisible());
    ClickAndSettle(f.NextBtn);
    // A refused OK leaves the wizard open but moves it back to the name page, where the button
    // reads 次へ again.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Page(), nk::AccPage::Base1);
    EXPECT_EQ(f.NextBtn->text(), "次へ");
    ClickAndSettle(f.CancelBtn);
  });
  const QStringList before = AccountList->Lines();
  int index = -1;
  QString row;
  EXPECT_EQ(ExecuteAccount("Viewer", emAdd, index, row), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"統合アカウントの名前を入力してください。"});
  EXPECT_EQ(AccountList->Lines(), before);
}

TEST_F(AccountFormTest, TagsShapeTheMenuPage) {
  ScopedMessageResponder answers(mrOk);
  WhenWizardShown([&](TAccountForm& f) {
    // The tag "Actual" limits which kinds can be chosen; the two loops check the disabled and the
    // enabled buttons separately.
    for (const char* off : {"1F", "1I", "22", "2F"}) EXPECT_FALSE(f.KindButtons[off]->isEnabled()) << off;
    for (const char* on : {"11", "12", "19", "21", "29"}) EXPECT_TRUE(f.KindButtons[on]->isEnabled()) << on;
    ClickAndSettle(f.CancelBtn);
  });
  int index = -1;
  QString row;
  EXPECT_EQ(ExecuteAccount("Actual", emAdd, index, row), mrCancel);

  // The Edy import starts on the name page of an other-asset account without a back button.
  WhenWizardShown([&](TAccountForm& f) {
    EXPECT_EQ(f.Page(), nk::AccPage::Base1);
    EXPECT_EQ(f.SType, "19");
    EXPECT_FALSE(f.PrevBtn->isVisible());
    EXPECT_FALSE(f.CashCheckBox->isChecked());
    ClickAndSettle(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteAccount("EdyLoad", emAdd, index, row), mrCancel);

  // A statement import's transfer brings its currency.
  WhenWizardShown([&](TAccountForm& f) {
    ClickAndSettle(f.NextBtn);
    ClickAndSettle(f.NextBtn);
    // The part of the tag after the colon is the currency code: US arrives on the balance page as
    // "米ドル($)".
    EXPECT_EQ(f.MTypeEdit->text(), "米ドル($)");
    ClickAndSettle(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteAccount("Moving-DownLoad:US", emAdd, index, row), mrCancel);
}

TEST_F(AccountFormTest, DeleteAsksWhenTheAccountHasLines) {
  // One journal line on 1A000009 is enough to make the deletion ask first.
  Store(Line("2024/05/02", "1A000009", "7A000001", -800));
  int answered = 0;
  // Declines each message and counts it, so the test can tell that the question came exactly once.
  ScopedMessageResponder answers([&](const nk::MessageRecord&) {
    ++answered;
    return static_cast<int>(mrCancel);
  });
  WhenWizardShown([&](TAccountForm& f) {
    EXPECT_EQ(f.HeaderPanel->text(), "アカウントの削除");
    EXPECT_FALSE(f.PrevBtn->isVisible());
    WizardShot(f, "account_delete");
    ClickAndSettle(f.NextBtn);  // the question is declined: nothing is deleted
    EXPECT_TRUE(f.isVisible());
    ClickAndSettle(f.CancelBtn);
  });
  AccountList->Insert(AccountList->IndexOfKey("2H900000"), ".21A000011\t財布２\t\t11\tJP\t2021/01/01\t0");
  // Looked up after the insert, which would shift the index of any row behind it.
  int index = AccountList->IndexOfKey("1A000009");
  QString row = (*AccountList)[index];
  EXPECT_EQ(ExecuteAccount("Viewer", emDel, index, row), mrCancel);
  EXPECT_EQ(answered, 1);
  // Declining has to leave the account in the list, even though the wizard had been opened for
  // deletion.
  EXPECT_GE(AccountList->IndexOfKey("1A000009"), 0);
}

}  // namespace
}  // namespace nktest
