// The skeleton copy: the account rows it keeps and resets, and the copy made from the File menu,
// checked by opening the file it wrote; the open data set unchanged; the open file refused; a
// failed or stopped pack reported once, by the save, with the work folder put back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "common/PackProgressStop.h"
#include "common/UserInput.h"
#include "controls/TStringListEs.h"
#include "platform/DateTime.h"
#include "shell/Skeleton.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"
#include "tests/shell/FileMenuFixture.h"

namespace {

using nktest::FileMenuTest;

// An investment account with brands and a clean-up row, a loan, a card and three calculation
// accounts: one keeps two members, one loses the loan, one had only the loan.
QStringList SampleAccounts() {
  return nktest::Rows({
      u"-00H900000|アカウントの残高||0H",
      u"-11H900000|資産アカウント||1H",
      u".21A000001|財布||11|00|2026/01/01|1000",
      u"-21A000003|証券||13|00|2019/05/01|0",
      u".31A400003|預り金|00000|14||2019/05/01|0",
      u".31A500004|トヨタ|10001|15||2019/05/01|100",
      u"+21I000001|整理||1I|00|2018/01/01",
      u".31A500006|債券Ｘ|30001|15||2018/01/01|5",
      u".31S400003|未決済金||1S||2019/05/01|",
      u"-12H900000|負債アカウント||2H",
      u".22A000007|カード||21|00|2020/01/01|-500",
      u".22A000008|住宅ローン|住宅購入|22|00|2015/04/01|-30000000",
      u"+14H900000|計算アカウント||4H",
      u".24A100001|純資産||4A|1A000001;2A000007",
      u".24A100002|資産と借入||4A|1A000001;2A000008",
      u".24A100003|借入計||4A|2A000008",
      u".24N900000|新しい計算ｱｶｳﾝﾄを作る...||4N",
  });
}

TEST(SkeletonAccounts, LoansBrandsAndCleanUpRowsGoAndAccountsStartTodayAtZero) {
  QStringList rows = SampleAccounts();
  QStringList dropped;
  nk::MakeSkeletonAccounts(rows, QStringLiteral("2026/12/14"), dropped);
  EXPECT_EQ(rows, nktest::Rows({
                      u"-00H900000|アカウントの残高||0H",
                      u"-11H900000|資産アカウント||1H",
                      u".21A000001|財布||11|00|2026/12/14|0",
                      u"-21A000003|証券||13|00|2026/12/14|0",
                      u".31A400003|預り金|00000|14||2026/12/14|0",
                      u".31S400003|未決済金||1S||2019/05/01|",
                      u"-12H900000|負債アカウント||2H",
                      u".22A000007|カード||21|00|2026/12/14|0",
                      u"+14H900000|計算アカウント||4H",
                      u".24A100001|純資産||4A|1A000001;2A000007",
                      u".24A100002|資産と借入||4A|1A000001",
                      u".24N900000|新しい計算ｱｶｳﾝﾄを作る...||4N",
                  }));
  EXPECT_EQ(dropped, QStringList({"1A000003", "2A000008"}));
}

// Leaving the dialog without a copy answers cancel, whichever way it is left.
TEST(SkeletonDialog, EscAndTheCancelButtonBothAnswerCancel) {
  const std::function<void(QWidget*)> leaves[] = {
      [](QWidget* w) { nktest::UserKey(w, Qt::Key_Escape); },
      [](QWidget* w) { nktest::UserClick(static_cast<TSkeletonForm*>(w)->CancelBtn); },
  };
  for (const auto& leave : leaves) {
    int result = -1;
    EXPECT_TRUE(nktest::RunOnModal([&] { result = ExecuteSkeleton(); }, {leave}));
    EXPECT_EQ(result, mrCancel);
  }
}

TEST(SkeletonAccounts, TheProposedNameReplacesTheExtension) {
  EXPECT_EQ(nk::SkeletonFileName("/d/家計.bts"), QStringLiteral("/d/家計_Skeleton.bts"));
  EXPECT_EQ(nk::SkeletonFileName("/d.x/kakei"), QStringLiteral("/d.x/kakei_Skeleton.bts"));
}

class SkeletonTest : public FileMenuTest {
 protected:
  void OpenSample() {
    source = DataSet(QStringLiteral("a.bts"));
    MakeWindow();
    OpenInWindow(source);
    AccountList->Assign(SampleAccounts());
    ASSERT_TRUE(DataForm->AccountWrite());
    IniWriteString(TempDBPath + "Nokaru.BTF", "ACCINFO", "2A000008", "1,2,00000001");
    DataChanged = false;
    accountsBefore = AccountList->Lines();
    workFolder = TempDBPath;
  }
  // The open data set as it was: same lists, same folder, not marked changed.
  void ExpectOpenSetUnchanged() {
    EXPECT_EQ(AccountList->Lines(), accountsBefore);
    EXPECT_EQ(TempDBPath, workFolder);
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(DataFileName, source);
    EXPECT_EQ(IniReadString(TempDBPath + "Nokaru.BTF", "ACCINFO", "2A000008", ""), QStringLiteral("1,2,00000001"));
  }
  void RunFromMenu(bool ok = true) {
    WhenShown<TSkeletonForm>([ok](TSkeletonForm* f) {
      QTest::mouseClick(ok ? f->OkBtn : f->CancelBtn, Qt::LeftButton);
      if (QApplication::activeModalWidget() == f) QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
    });
    ClickFileItem("SkeletonMenu");
  }

  QString source, workFolder;
  QStringList accountsBefore;
};

TEST_F(SkeletonTest, TheCopyOpensWithTheAccountsOnlyAndTheOpenSetStaysAsItWas) {
  OpenSample();
  nktest::ScopedMessageResponder answers;
  const QString target = UserPath + "Data/a_Skeleton.bts";
  dialogAnswer = target;
  RunFromMenu();
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("スケルトンデータを作成しました。")});
  ExpectOpenSetUnchanged();
  ASSERT_TRUE(QFileInfo(target).isFile());

  // Opened, the copy holds the edited accounts and no entered data.
  QStringList expected = accountsBefore;
  QStringList dropped;
  nk::MakeSkeletonAccounts(expected, nk::DateToText(nk::Today()), dropped);
  OpenInWindow(target);
  // Reading the list fills the start dates of headings, folders and calculation accounts from
  // their members: compare those rows without that field.
  auto comparable = [](const QStringList& rows) {
    QStringList out;
    for (const QString& row : rows) {
      const bool account = (row.mid(2, 1) == u"1" || row.mid(2, 1) == u"2") && row.mid(3, 1) == u"A";
      out << (account ? row : SetTabField(row, 6, QString()));
    }
    return out;
  };
  EXPECT_EQ(comparable(AccountList->Lines()), comparable(expected));
  EXPECT_EQ(IniReadString(TempDBPath + "Nokaru.BTF", "ACCINFO", "2A000008", "-"), QStringLiteral("-"));
  DataForm->ActualTable->Open(1);
  EXPECT_EQ(DataForm->ActualTable->RecordCount(), 0);
  DataForm->ActualTable->Close();
}

TEST_F(SkeletonTest, TheOpenFileIsRefusedAndAFailedOrStoppedPackIsToldOnce) {
  OpenSample();
  const QByteArray original = nktest::ReadAllBytes(source);
  {
    nktest::ScopedMessageResponder answers;
    dialogAnswer = source;
    RunFromMenu();
    EXPECT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts().value(0).contains(QStringLiteral("スケルトンデータを保存できません")));
    EXPECT_EQ(nktest::ReadAllBytes(source), original);
    ExpectOpenSetUnchanged();
  }
  {
    // A target that is a folder: the packed copy cannot be put there.
    const QString folder = UserPath + "Data/folder.bts";
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    nktest::ScopedMessageResponder answers;
    dialogAnswer = folder;
    RunFromMenu();
    EXPECT_EQ(answers.Texts().size(), 1) << answers.Texts().join(" | ").toStdString();
    EXPECT_TRUE(answers.Texts().value(0).startsWith(QStringLiteral("データは保存できませんでした。")));
    ExpectOpenSetUnchanged();
  }
  {
    // Escape on the progress window stops the pack: said once, as a save stopped so is, and no
    // file is left under the chosen name.
    const QString target = UserPath + "Data/stopped.bts";
    nktest::ScopedMessageResponder answers;
    nktest::EscapeOnPackProgress escape;
    dialogAnswer = target;
    RunFromMenu();
    EXPECT_TRUE(escape.Pressed());
    EXPECT_EQ(answers.Texts().size(), 1) << answers.Texts().join(" | ").toStdString();
    EXPECT_TRUE(answers.Texts().value(0).startsWith(QStringLiteral("データは保存できませんでした。")));
    EXPECT_FALSE(QFileInfo::exists(target));
    ExpectOpenSetUnchanged();
  }
  {
    nktest::ScopedMessageResponder answers;
    dialogAnswer.clear();  // the save dialog cancelled
    RunFromMenu();
    EXPECT_TRUE(answers.Texts().isEmpty());
    ExpectOpenSetUnchanged();
  }
}

}  // namespace
