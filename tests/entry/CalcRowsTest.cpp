// Calculation accounts and categories: the code prefix by the members, re-keying when the members
// change side, a checked folder stored by its own code, names refused or kept as typed, and
// numbers freed below the highest not reused.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "entry/AccCalc.h"
#include "entry/AccGraph.h"
#include "entry/CatCalc.h"
#include "platform/Color.h"
#include "store/Funcs.h"
#include "tests/common/UserInput.h"
#include "tests/entry/EntryDialogFixture.h"

namespace nktest {
namespace {

// Drives the calculation-row dialog through ExecuteAccCalc and ExecuteCatCalc and checks what
// comes back in the row, the list and the messages; only this first test calls the prefix rule
// without a dialog. The user's steps are queued before the call, or handed to RunOnModal with it,
// because the call does not return until a step closes the dialog. The row argument is both input
// and result: a template or stored line goes in, and the stored text comes out. Some tests run
// several calls on the same lists, so the order of those calls matters.
TEST(CalcRows, PrefixFollowsTheMembers) {
  struct Case {
    bool accounts;
    QStringList members;
    // The last character is the side. One member on side 1 or 6 decides it, wherever it stands in
    // the list: 2A000007 followed by 1A000001 gives 4A1, while 2A000007 alone gives 4A2.
    const char* prefix;
  } cases[] = {
      {true, {"2A000007"}, "4A2"},
      {true, {"2A000007", "1A000001"}, "4A1"},
      {true, {"1F000001"}, "4A1"},
      {false, {"7A000001"}, "9A7"},
      {false, {"7A000001", "6A000001"}, "9A6"},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::CalcCodePrefix(c.accounts, c.members), c.prefix) << c.members.join(";").toStdString();
}

class CalcFormTest : public EntryDialogTest {
 protected:
  // Must be called before the Execute call it answers, since it only queues the steps. Each code
  // gets one click, which toggles its box, so a member that is already checked must not be named
  // again.
  static void Answer(const QString& name, const QStringList& codes) {
    WhenShown<TCalcRowForm>([name, codes](TCalcRowForm& f) {
      // A null name leaves the text the dialog opened with, which is how a change of members alone
      // is tested.
      if (!name.isNull()) TypeInto(f.NameEdit, name);
      for (const QString& c : codes) ClickBox(f.ListFrame, LineOfCode(f.Rows, c));
      Shot(&f, "acccalc.png");
      Click(f.OKBtn);
    });
  }
};

TEST_F(CalcFormTest, LiabilitiesOnlyThenAnAssetReKeysTheRow) {
  int index = AccountList->IndexOfKey("4N900000");
  // The code sits at characters 3 to 10, here 4A000000. The dialog replaces it with a prefix
  // chosen from the members and a five-digit number.
  QString row = ".24A000000";
  Answer(QStringLiteral(" 負債だけ "), {"2A000007"});
  ASSERT_EQ(ExecuteAccCalc("Viewer", emAdd, index, row), mrOk);
  // 4A200004 is the prefix 4A2, for a liability member, followed by 00004. The blanks around the
  // name survive, and the members stand in the fifth field.
  EXPECT_EQ(row, ".24A200004\t 負債だけ \t\t4A\t2A000007");
  // Only the start is compared, so the list line may carry more fields than the returned row.
  EXPECT_TRUE(AccountList->Strings(index).startsWith(row));
  EXPECT_TRUE(DataChanged);

  // Works on the row and index left by the add above. 2A000007 is still checked from the stored
  // members, so one more click makes the row a mix of asset and liability.
  Answer(QString(), {"1A000001"});
  ASSERT_EQ(ExecuteAccCalc("Viewer", emRep, index, row), mrOk);
  // The asset turns the prefix from 4A2 into 4A1, so the row needs a new number under that prefix.
  // The members are stored as 1A000001;2A000007, although the asset was clicked last.
  EXPECT_EQ(row, ".24A100003\t 負債だけ \t\t4A\t1A000001;2A000007") << "one above the highest 4A1 number";
  EXPECT_TRUE(AccountList->Strings(index).startsWith(row)) << "kept in its place";
}

TEST_F(CalcFormTest, CheckedFolderIsTheMemberAndBlankNamesAreRefused) {
  // Has to exist before the dialog runs, because it answers the two refusals that would otherwise
  // wait for a user.
  ScopedMessageResponder answers;
  int index = AccountList->IndexOfKey("4N900000");
  QString row = ".24A000000";
  WhenShown<TCalcRowForm>([](TCalcRowForm& f) {
    // A full-width blank and an ordinary one: both count as blank when the name is checked. The
    // first two OK clicks are refused and leave the dialog open, so the steps can go on to the
    // third.
    TypeInto(f.NameEdit, QStringLiteral("　 "));
    Click(f.OKBtn);
    TypeInto(f.NameEdit, QStringLiteral("銀行計"));
    Click(f.OKBtn);
    ClickBox(f.ListFrame, LineOfCode(f.Rows, "1F000001"));
    Click(f.OKBtn);
  });
  ASSERT_EQ(ExecuteAccCalc("Viewer", emAdd, index, row), mrOk);
  // The order shows one message for each refused OK: first the missing name, then the missing
  // member.
  EXPECT_EQ(answers.Texts(), (QStringList{"名前を入力してください。", "集計するアカウントを指定してください。"}));
  // The folder's own code is stored and not the accounts under it.
  EXPECT_EQ(GetTabField(row, 5), "1F000001");
}

TEST_F(CalcFormTest, DeletedNumbersBelowTheHighestAreNotReusedAndCategoriesWork) {
  int index = AccountList->IndexOfKey("4A100001");
  QString row = AccountList->Strings(index);
  WhenShown<TCalcRowForm>([](TCalcRowForm& f) {
    // Deleting only shows the name; OK is the single step needed.
    EXPECT_TRUE(f.NameEdit->isReadOnly());
    Click(f.OKBtn);
  });
  ASSERT_EQ(ExecuteAccCalc("Viewer", emDel, index, row), mrOk);
  EXPECT_EQ(AccountList->IndexOfKey("4A100001"), -1);
  // Looked up again because the deletion moved the rows below it up by one.
  index = AccountList->IndexOfKey("4N900000");
  row = ".24A000000";
  Answer(QStringLiteral("現金計"), {"1A000009"});
  ASSERT_EQ(ExecuteAccCalc("Viewer", emAdd, index, row), mrOk);
  // Number 00001 has just been freed, yet the new row gets 00003, so the search goes by the
  // highest number and not by the first gap.
  EXPECT_EQ(row.mid(2, 8), "4A100003");

  // One past an existing row, so the new category is to go directly below it.
  index = CategoryList->IndexOfKey("9A700003") + 1;
  row = ".29A000000";
  WhenShown<TCalcRowForm>([](TCalcRowForm& f) {
    // Accounts and categories share one form class; the grid name tells that the category list was
    // loaded.
    EXPECT_EQ(f.ListFrame->GridName, "CatGrid");
    TypeInto(f.NameEdit, QStringLiteral("給与計"));
    ClickBox(f.ListFrame, LineOfCode(f.Rows, "6A000001"));
    Click(f.OKBtn);
  });
  ASSERT_EQ(ExecuteCatCalc("Viewer", emAdd, index, row), mrOk);
  // The folder's only category checked: the folder is the member.
  EXPECT_EQ(row, ".29A600003\t給与計\t\t9A\t6F000001");
}

// The window caption names what the dialog does; deleting heads the dialog with its subject.
TEST_F(CalcFormTest, CaptionAndHeaderByMode) {
  struct Case {
    bool accounts;
    TEditMode mode;
    const char* code;  // the row shown (change and delete) or the new-row entry (add)
    const char* caption;
    const char* header;
  } cases[] = {
      {true, emAdd, "4N900000", "新しい計算アカウントを作る", "新しい計算アカウントを作る"},
      {true, emRep, "4A100001", "計算アカウントを変更する", "計算アカウントを変更する"},
      {true, emDel, "4A100001", "計算アカウントを削除する", "計算アカウントの削除"},
      {false, emAdd, "9A700003", "新しい計算カテゴリーを作る", "新しい計算カテゴリーを作る"},
      {false, emRep, "9A700003", "計算カテゴリーを変更する", "計算カテゴリーを変更する"},
      {false, emDel, "9A700003", "計算カテゴリーを削除する", "計算カテゴリーの削除"},
  };
  for (const Case& c : cases) {
    TStringListEs* list = c.accounts ? AccountList : CategoryList;
    int index = list->IndexOfKey(QLatin1String(c.code));
    ASSERT_GE(index, 0) << c.code;
    // Adding starts from an empty template, while changing and deleting need the stored line
    // itself.
    QString row = c.mode == emAdd ? (c.accounts ? QStringLiteral(".24A000000") : QStringLiteral(".29A000000"))
                                  : list->Strings(index);
    QString caption, header;
    int result = -1;
    // The first lambda blocks in the dialog while the second acts on it, so everything they
    // exchange is captured by reference.
    ASSERT_TRUE(RunOnModal(
        [&] {
          result = c.accounts ? ExecuteAccCalc("Viewer", c.mode, index, row) : ExecuteCatCalc("Viewer", c.mode, index, row);
        },
        {[&](QWidget* w) {
          auto* f = qobject_cast<TCalcRowForm*>(w);
          // A fatal assertion inside the lambda leaves the lambda only, not the test.
          ASSERT_NE(f, nullptr);
          // The texts are copied while the dialog is open, because the checks run after the call
          // has returned.
          caption = f->windowTitle();
          header = f->HeaderPanel->text();
          if (c.mode == emDel && c.accounts) Shot(f, "acccalc_delete.png");
          // Cancelling keeps the lists as they were; the change and delete cases both rely on
          // finding the same row.
          UserClick(f->CancelBtn);
        }}));
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.code << " mode " << int(c.mode);
    EXPECT_EQ(header, QString::fromUtf8(c.header)) << c.code << " mode " << int(c.mode);
  }
}

// The rule of the calculation and graph dialogs stands in a frame with cut corners (corners in
// the button face, grey top and left, white bottom and right), and the list title has its arrow.
TEST_F(CalcFormTest, RuleFrameHasCutCornersAndTheListTitleItsArrow) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  int index = AccountList->IndexOfKey("4N900000");
  QString row = ".24A000000";
  int catIndex = CategoryList->IndexOfKey("9A700003");
  QString catRow = CategoryList->Strings(catIndex);
  bool mode = false;
  QString graph = QStringLiteral("預金\t1A000001");
  // The lambdas hold references to the variables above, which therefore have to outlive this
  // table.
  const Case cases[] = {
      {"accounts", [&] { ExecuteAccCalc("Viewer", emAdd, index, row); }},
      {"categories", [&] { ExecuteCatCalc("Viewer", emRep, catIndex, catRow); }},
      {"graph", [&] { ExecuteAccGraph(emRep, mode, graph); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image;
    QPoint at;
    QSize size;
    bool arrow = false;
    ASSERT_TRUE(RunOnModal(c.open, {[&](QWidget* w) {
                             // Found by object name, since the graph dialog and the calculation
                             // dialogs are checked by the same code.
                             auto* box = w->findChild<QWidget*>(QStringLiteral("PaintBox1"));
                             auto* mark = w->findChild<QLabel*>(QStringLiteral("ArrowImage"));
                             arrow = mark != nullptr && mark->isVisible() && !mark->pixmap().isNull();
                             if (box != nullptr) {
                               // The picture is taken of the whole window, so the frame's corner
                               // is converted to window coordinates first.
                               at = box->mapTo(w, QPoint(0, 0));
                               size = box->size();
                               image = w->grab().toImage();
                             }
                             // Pressed even when the frame was not found, so that the modal loop
                             // ends and the missing picture is reported below.
                             UserClick(w->findChild<QPushButton*>(QStringLiteral("CancelBtn")));
                           }}));
    EXPECT_TRUE(arrow);
    ASSERT_FALSE(image.isNull()) << "no frame painted";
    const QColor face = nk::ToQColor(clBtnFace);
    // The last pixel is one less than the size: a frame 100 wide ends at x 99.
    const int r = size.width() - 1, b = size.height() - 1;
    EXPECT_EQ(image.pixelColor(at), face) << "corner outside the cut";
    EXPECT_EQ(image.pixelColor(at + QPoint(1, 1)), face);
    // The corner is cut diagonally: (0,0) and (1,1) lie outside it in the face colour, and (1,2)
    // is already on the grey line.
    EXPECT_EQ(image.pixelColor(at + QPoint(1, 2)), QColor(128, 128, 128)) << "the cut";
    EXPECT_EQ(image.pixelColor(at + QPoint(size.width() / 2, 0)), QColor(128, 128, 128)) << "top";
    EXPECT_EQ(image.pixelColor(at + QPoint(0, size.height() / 2)), QColor(128, 128, 128)) << "left";
    EXPECT_EQ(image.pixelColor(at + QPoint(size.width() / 2, b)), QColor(Qt::white)) << "bottom";
    EXPECT_EQ(image.pixelColor(at + QPoint(r, size.height() / 2)), QColor(Qt::white)) << "right";
    EXPECT_EQ(image.pixelColor(at + QPoint(r, b)), face);
  }
}

}  // namespace
}  // namespace nktest
