// The account choice of today's status: the stored text, and the dialog driven by clicks on its
// check boxes and buttons while it runs modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/ShutGrid.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueTrees.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "viewers/InfoSet.h"
#include "tests/viewers/InfoFixture.h"

namespace {

TEST(InfoAccStrTest, KeepsTheOtherClassAndPutsAssetsFirst) {
  struct Case {
    const char* old;
    char type;
    QStringList marked;
    const char* expected;
  } cases[] = {
      {"", '1', {}, ""},
      {"", '1', {"1A000002"}, "1A000002"},
      {"1A000002;2A000007", '1', {}, "2A000007"},
      {"1A000002;2A000007", '2', {}, "1A000002"},
      {"2A000007", '1', {"1A000001", "1F200000"}, "1A000001;1F200000;2A000007"},
      {"1A000001;2A000008", '2', {"2A000007"}, "1A000001;2A000007"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::InfoAccStrAfter(QString::fromLatin1(c.old), QChar(c.type), c.marked), QString::fromLatin1(c.expected))
        << c.old << " " << c.type;
}

class InfoSetTest : public ::testing::Test {
 protected:
  void SetUp() override { nk::InstallFontSubstitutions(); }

  QString Stored() const {
    return nk::MemIniFile(TempDBPath + "Nokaru.BTF").ReadString("SYSTEM", "InfoAccStr", "<none>");
  }
  // Opens the choice for class `type` over the list the status frame would build, performs
  // `steps` on the dialog while it runs, and returns the result.
  int Choose(QChar type, std::function<void(TInfoSetForm*)> steps) {
    TStringListEs list;
    MakeAccTreeList(list, IniReadString(TempDBPath + "Nokaru.BTF", "SYSTEM", "InfoAccStr", QString()));
    QTimer::singleShot(50, [steps] {
      auto* form = qobject_cast<TInfoSetForm*>(QApplication::activeModalWidget());
      if (!form) return;
      steps(form);
      if (form->isVisible()) form->reject();
    });
    return ExecuteInfoSet(type, list);
  }
  // A click on the check box of the account with `code`.
  static void ClickBox(TInfoSetForm* form, const char* code) {
    TShutGridFrame* frame = form->AccFrame;
    const int line = nk::IndexOfCode(*form->AccList, QString::fromLatin1(code));
    int row = -1;
    for (size_t r = 0; r < frame->IndexList.size(); ++r)
      if (frame->IndexList[r] == line) row = static_cast<int>(r);
    ASSERT_GE(row, 0) << code;
    const TRect cell = frame->Grid->CellRect(0, row);
    nktest::UserClick(frame->Grid->viewport(), QPoint(cell.Left + 11, (cell.Top + cell.Bottom) / 2));
  }

  std::unique_ptr<infotest::InfoDataSet> data = std::make_unique<infotest::InfoDataSet>();
};

TEST_F(InfoSetTest, UncheckedAccountsAreStoredAndAnUnchangedChoiceStoresNothing) {
  DataChanged = false;
  std::vector<uint8_t> before;
  EXPECT_EQ(Choose(u'1', [&](TInfoSetForm* form) {
              before = form->AccFrame->SelectList;
              form->grab().save(QStringLiteral("/tmp/info_set.png"));
              ClickBox(form, "1A000002");
              nktest::UserClick(form->OkBtn);
            }),
            1);
  // Groups that are no longer wholly checked are left out with their accounts.
  const QString assets = QStringLiteral("1H900000;1F200000;1A000002");
  EXPECT_EQ(Stored(), assets);
  EXPECT_TRUE(DataChanged);
  // Every account started checked.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front(), 1);

  // Liabilities keep the asset choice, after it.
  EXPECT_EQ(Choose(u'2', [&](TInfoSetForm* form) {
              ClickBox(form, "2A000007");
              nktest::UserClick(form->OkBtn);
            }),
            1);
  const QString liabilities = QStringLiteral("2H900000;2F100000;2A000007");
  EXPECT_EQ(Stored(), assets + u';' + liabilities);

  // The left-out account opens unchecked; OK without a change stores nothing.
  DataChanged = false;
  uint8_t state = 9;
  EXPECT_EQ(Choose(u'1', [&](TInfoSetForm* form) {
              state = form->AccFrame->SelectList[static_cast<size_t>(nk::IndexOfCode(*form->AccList, "1A000002"))];
              nktest::UserClick(form->OkBtn);
            }),
            2);
  EXPECT_EQ(state, 0);
  EXPECT_FALSE(DataChanged);

  // Checking it again, then cancelling, keeps the stored text.
  EXPECT_EQ(Choose(u'1', [&](TInfoSetForm* form) {
              ClickBox(form, "1A000002");
              nktest::UserClick(form->CancelBtn);
            }),
            2);
  EXPECT_EQ(Stored(), assets + u';' + liabilities);

  EXPECT_EQ(Choose(u'1', [&](TInfoSetForm* form) {
              ClickBox(form, "1A000002");
              nktest::UserClick(form->OkBtn);
            }),
            1);
  EXPECT_EQ(Stored(), liabilities);
}

// A holding left out alone makes its investment account partly chosen, which is stored as left
// out; opening the choice again must not carry that onto the holding kept under it.
TEST_F(InfoSetTest, AHoldingKeptUnderALeftOutInvestmentAccountStaysChecked) {
  EXPECT_EQ(Choose(u'1', [&](TInfoSetForm* form) {
              // The investment account opens as a closed group: select it and open it by Right.
              TShutGridFrame* frame = form->AccFrame;
              const int line = nk::IndexOfCode(*form->AccList, QStringLiteral("1A000004"));
              for (size_t r = 0; r < frame->IndexList.size(); ++r)
                if (frame->IndexList[r] == line) {
                  const TRect cell = frame->Grid->CellRect(0, static_cast<int>(r));
                  nktest::UserClick(frame->Grid->viewport(), QPoint(cell.Left + 120, (cell.Top + cell.Bottom) / 2));
                }
              nktest::UserKey(frame->Grid, Qt::Key_Right);
              ClickBox(form, "1A400004");
              nktest::UserClick(form->OkBtn);
            }),
            1);
  const QString stored = Stored();
  EXPECT_TRUE(stored.split(u';').contains(QStringLiteral("1A400004"))) << stored.toStdString();
  EXPECT_FALSE(stored.split(u';').contains(QStringLiteral("1A500004"))) << stored.toStdString();

  DataChanged = false;
  std::vector<uint8_t> marks;
  int kept = -1;
  int folder = -1;
  int top = -1;
  EXPECT_EQ(Choose(u'1', [&](TInfoSetForm* form) {
              marks = form->AccFrame->SelectList;
              kept = nk::IndexOfCode(*form->AccList, "1A500004");
              folder = nk::IndexOfCode(*form->AccList, "1F300000");
              top = nk::IndexOfCode(*form->AccList, "1H900000");
              form->grab().save(QStringLiteral("/tmp/info_set_holding.png"));
              nktest::UserClick(form->OkBtn);
            }),
            2);
  ASSERT_GE(kept, 0);
  ASSERT_GE(folder, 0);
  ASSERT_GE(top, 0);
  EXPECT_TRUE(marks[static_cast<size_t>(kept)] == 1 || marks[static_cast<size_t>(kept)] == 2);
  // The folders follow their direct members: the investment folder's only account is left out,
  // the assets hold some accounts that count.
  EXPECT_EQ(marks[static_cast<size_t>(folder)], 0);
  EXPECT_EQ(marks[static_cast<size_t>(top)], 3);
  EXPECT_EQ(Stored(), stored);
  EXPECT_FALSE(DataChanged);
}

TEST_F(InfoSetTest, NoAccountOfTheClassSaysSoAndOpensNothing) {
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  list.Add(QStringLiteral("-11H900000\t資産アカウント\t1H"));
  list.Add(QStringLiteral(".21A000001\tお財布\t11"));
  nktest::ScopedMessageResponder answer;
  EXPECT_EQ(ExecuteInfoSet(u'2', list), 0);
  EXPECT_EQ(answer.Texts(), QStringList{QStringLiteral("負債アカウントは作成されていません。")});
}

}  // namespace
