// The category dialog: new codes one above the highest serial placed before the new-category
// row, renaming that keeps the code (and a folder's kind), blank names refused, deleting with
// its question (the dialog folded away meanwhile), its budget lines and the loans that forbid
// it, and a template without a section.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QApplication>

#include "controls/EditEs.h"

#include "data/AccInfo.h"
#include "entry/Category.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "tests/common/UserInput.h"
#include "tests/entry/EntryDialogFixture.h"

namespace nktest {
namespace {

class CategoryFormTest : public EntryDialogTest {
 protected:
  // Types name into the dialog and presses OK.
  static void Answer(const QString& name, const QString& shot = QString()) {
    WhenShown<TCategoryForm>([name, shot](TCategoryForm& f) {
      if (!name.isNull()) TypeInto(f.NameEdit, name);
      if (!shot.isEmpty()) Shot(&f, shot);
      Click(f.OKBtn);
    });
  }
  void AddBudget(const QString& month, const QString& cat, int64_t amount) {
    TBudData l;
    l.BDate = month;
    l.CatNo = cat;
    l.Value = Currency::FromInt(amount);
    QString key = QStringLiteral("00000000");
    bool order = false, changed = false;
    form_->BudDataWrite(key, l, order, changed);
  }
  int Of(const char* code) { return CategoryList->IndexOfKey(QString::fromLatin1(code)); }
};

TEST_F(CategoryFormTest, NewIncomeCategoryTakesTheNextSerialBeforeTheNewRowEntry) {
  CategoryList->Insert(Of("6N900000"), QStringLiteral(".26A000003\t雑収入\t\t6A"));
  int index = Of("6N900000");
  const int entry = index;
  QString row = QStringLiteral(".26A000000");
  Answer(QStringLiteral("　臨時収入 "), "category_add.png");
  ASSERT_EQ(ExecuteCategory("Viewer", emAdd, index, row), mrOk);
  EXPECT_EQ(row, ".26A000004\t臨時収入\t\t6A");
  EXPECT_EQ(index, entry);
  EXPECT_EQ(CategoryList->Strings(entry), row);
  EXPECT_EQ(Of("6A000004"), Of("6A000003") + 1);
  EXPECT_LT(Of("6A000004"), Of("6N900000")) << "before the new-row entry (and the investment rows stored with the list)";
  EXPECT_TRUE(DataChanged);

  // An expense category: the first serial of its prefix.
  index = Of("7A800000");
  row = QStringLiteral(".27A000000");
  Answer(QStringLiteral("交際費"));
  ASSERT_EQ(ExecuteCategory("ActImport", emAdd, index, row), mrOk);
  EXPECT_EQ(row, ".27A000002\t交際費\t\t7A");
}

// Enter in the name moves on to OK, and a second Enter presses it: the typed category is stored,
// never cancelled by the keys that look like confirming it.
TEST_F(CategoryFormTest, EnterTwiceFromTheNameStoresTheCategory) {
  int index = Of("7A800000");
  QString row = QStringLiteral(".27A000000");
  QWidget* afterFirstEnter = nullptr;
  QPushButton* ok = nullptr;
  WhenShown<TCategoryForm>([&](TCategoryForm& f) {
    ok = f.OKBtn;
    f.NameEdit->setFocus();
    TypeInto(f.NameEdit, QStringLiteral("交際費"));
    UserKey(f.NameEdit, Qt::Key_Return);
    afterFirstEnter = QApplication::focusWidget();
    if (afterFirstEnter != nullptr) UserKey(afterFirstEnter, Qt::Key_Return);
    const QPointer<TCategoryForm> open(&f);
    QTimer::singleShot(50, [open] {
      if (open && open->isVisible()) open->reject();
    });
  });
  EXPECT_EQ(ExecuteCategory("Viewer", emAdd, index, row), mrOk);
  EXPECT_EQ(afterFirstEnter, ok);
  EXPECT_EQ(row, ".27A000002\t交際費\t\t7A");
}

TEST_F(CategoryFormTest, RenamingKeepsTheCodeAndAFoldersKind) {
  struct Case {
    const char* code;
    const char* name;
    const char* expected;
  } cases[] = {
      {"6A000001", "給料", ".36A000001\t給料\t\t6A"},
      {"6F000001", "給与・賞与", "-26F000001\t給与・賞与\t\t6F"},
  };
  for (const Case& c : cases) {
    int index = Of(c.code);
    QString row = CategoryList->Strings(index);
    Answer(QString::fromUtf8(c.name));
    ASSERT_EQ(ExecuteCategory("Viewer", emRep, index, row), mrOk) << c.code;
    EXPECT_EQ(row, c.expected);
    EXPECT_EQ(CategoryList->Strings(Of(c.code)), c.expected);
  }
}

TEST_F(CategoryFormTest, BlankNamesAreRefusedAndCancelChangesNothing) {
  ScopedMessageResponder answers;
  const QStringList before = CategoryList->Lines();
  int index = Of("6N900000");
  QString row = QStringLiteral(".26A000000");
  WhenShown<TCategoryForm>([](TCategoryForm& f) {
    EXPECT_EQ(f.windowTitle(), "新しいカテゴリーを作る");
    EXPECT_EQ(f.HeaderPanel->text(), "収入カテゴリーの設定");
    TypeInto(f.NameEdit, QStringLiteral("　　 "));
    Click(f.OKBtn);
    EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteCategory("Viewer", emAdd, index, row), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"名前を入力してください。"});
  EXPECT_EQ(CategoryList->Lines(), before);
}

TEST_F(CategoryFormTest, DeletingAsksForJournalLinesAndDecliningDeletesNothing) {
  Store(Line("2024/05/10", "1A000001", "7A000001", -1200));
  AddBudget("2024/05", "7A000001", 30000);
  const QStringList before = CategoryList->Lines();
  const QString question =
      "このカテゴリーを使用しているアクチュアルデータが存在します。\r\r削除してもいいですか？\r削除するとアクチュアルデータも同時に"
      "削除されます。";
  {
    // The dialog lies folded to height 0 while the deletion asks; declined, it stands again.
    int askedHeight = -1, height = -1;
    ScopedMessageResponder answers([&](const nk::MessageRecord&) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TCategoryForm*>(w); f && f->isVisible()) askedHeight = f->height();
      return static_cast<int>(mrCancel);
    });
    int index = Of("7A000001");
    QString row = CategoryList->Strings(index);
    WhenShown<TCategoryForm>([&](TCategoryForm& f) {
      height = f.height();
      Shot(&f, "category_delete.png");
      Click(f.OKBtn);
      EXPECT_EQ(f.height(), height);
    });
    EXPECT_EQ(ExecuteCategory("Viewer", emDel, index, row), mrCancel);
    EXPECT_GT(height, 0);
    EXPECT_EQ(askedHeight, 0);
    EXPECT_EQ(answers.Texts(), QStringList{question});
    EXPECT_EQ(CategoryList->Lines(), before);
    EXPECT_EQ(Keys().size(), 1);
    EXPECT_EQ(form_->GetBudgetCatFirstMonth("7A000001"), "2024/05");
  }
  ScopedMessageResponder answers(mrOk);
  int index = Of("7A000001");
  QString row = CategoryList->Strings(index);
  WhenShown<TCategoryForm>([](TCategoryForm& f) {
    EXPECT_EQ(f.windowTitle(), "カテゴリーを削除する");
    EXPECT_EQ(f.HeaderPanel->text(), "カテゴリーの削除");
    EXPECT_EQ(f.NameEdit->text(), "食費");
    EXPECT_FALSE(f.Panel1->isEnabled());
    Click(f.OKBtn);
  });
  ASSERT_EQ(ExecuteCategory("Viewer", emDel, index, row), mrOk);
  EXPECT_EQ(answers.Texts(), QStringList{question}) << "budget lines go without a question";
  EXPECT_LT(Of("7A000001"), 0);
  EXPECT_TRUE(Keys().isEmpty());
  EXPECT_EQ(form_->GetBudgetCatFirstMonth("7A000001"), "");
}

// The dialog that deletes shows the category's name and its caption readable, in the text colour
// (the panel around them takes no input, but its texts are not greyed out).
TEST_F(CategoryFormTest, TheNameToDeleteReadsInTheTextColour) {
  // The darkest grey of a widget's picture: the ink of its text.
  const auto ink = [](QWidget* w) {
    const QImage image = w->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
  };
  int index = Of("7A000001");
  QString row = CategoryList->Strings(index);
  int nameInk = -1, captionInk = -1, typed = -1;
  WhenShown<TCategoryForm>([&](TCategoryForm& f) {
    nameInk = ink(f.NameEdit);
    captionInk = ink(f.CNameLabel);
    f.NameEdit->setFocus();  // no typing reaches the name
    QTest::keyClicks(f.NameEdit, u"x"_qs);
    typed = f.NameEdit->text() == u"食費" ? 0 : 1;
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteCategory("Viewer", emDel, index, row), mrCancel);
  const int text = qGray(QApplication::palette().color(QPalette::Active, QPalette::Text).rgb());
  EXPECT_LE(nameInk, text + 40);
  EXPECT_LE(captionInk, text + 40);
  EXPECT_EQ(typed, 0);
}

TEST_F(CategoryFormTest, CategoriesALoanUsesAreNotDeleted) {
  struct Case {
    const char* info;
    const char* message;
  } cases[] = {
      {"2015/04/01\t30000000\t00000001\t0\t1A000009\t1A000001\t7A000001",
       "このカテゴリーはローン：住宅ローン の利息カテゴリーに設定されています。\r\rローン：住宅ローン の利息カテゴリーを変更"
       "してから、削除してください。"},
      {"2015/04/01\t30000000\t00000001\t1\t7A000001\t1A000001\t7A800000",
       "このカテゴリーはローン：住宅ローン の借入金の使途に設定されています。\r\rローン口座を削除してから、このカテゴリーを"
       "削除してください。"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(nk::WriteAccInfo("2A000008", QString::fromUtf8(c.info)));
    EXPECT_EQ(nk::CategoryLoanUse("7A000001"), QString::fromUtf8(c.message));
    EXPECT_EQ(nk::CategoryLoanUse("6A000001"), "");
    ScopedMessageResponder answers;
    const QStringList before = CategoryList->Lines();
    int index = Of("7A000001");
    QString row = CategoryList->Strings(index);
    Answer(QString());
    EXPECT_EQ(ExecuteCategory("Viewer", emDel, index, row), mrCancel);
    EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(CategoryList->Lines(), before);
  }
}

// The wait box of a deletion stays up under the loan refusal and the journal-line question (the
// dialog stays folded and takes no input) and goes at the end on every path.
TEST_F(CategoryFormTest, TheDeletionsWaitBoxStaysUpUnderItsMessagesAndGoesOnEveryPath) {
  struct Case {
    const char* what;
    bool loan;   // a loan's interest category: refused
    int answer;  // the answer to the journal-line question
    int result;
  } cases[] = {
      {"refused for a loan", true, mrOk, mrCancel},
      {"question declined", false, mrCancel, mrCancel},
      {"question confirmed", false, mrOk, mrOk},
  };
  Store(Line("2024/05/10", "1A000001", "7A000001", -1200));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(nk::WriteAccInfo("2A000008", c.loan ? "2015/04/01\t30000000\t00000001\t0\t1A000009\t1A000001\t7A000001"
                                                    : "2015/04/01\t30000000\t00000001\t0\t1A000009\t1A000001\t7A800000"));
    int level = -1;
    bool enabled = true;
    ScopedMessageResponder answers([&](const nk::MessageRecord&) {
      level = nk::WaitLevel();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TCategoryForm*>(w); f && f->isVisible()) enabled = f->isEnabled();
      return c.answer;
    });
    int index = Of("7A000001");
    ASSERT_GE(index, 0);
    QString row = CategoryList->Strings(index);
    bool enabledAfter = false;
    WhenShown<TCategoryForm>([&](TCategoryForm& f) {
      Click(f.OKBtn);
      enabledAfter = f.isEnabled();
    });
    EXPECT_EQ(ExecuteCategory("Viewer", emDel, index, row), c.result);
    EXPECT_EQ(answers.Texts().size(), 1);
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(nk::WaitLevel(), 0);
    EXPECT_EQ(nk::WaitBoxWidget(), nullptr);
    if (c.result == mrCancel) EXPECT_TRUE(enabledAfter);
  }
}

TEST_F(CategoryFormTest, TemplateWithoutSectionEndsAsCancelled) {
  ScopedMessageResponder answers;
  const QStringList before = CategoryList->Lines();
  int index = Of("6N900000");
  QString row = QStringLiteral(".25A000000");
  EXPECT_EQ(ExecuteCategory("Viewer", emAdd, index, row), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"CType Error"});
  EXPECT_EQ(CategoryList->Lines(), before);
}

}  // namespace
}  // namespace nktest
