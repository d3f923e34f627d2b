// The ABC analysis window driven by a user's clicks while it runs its modal loop: the ranks of a
// group, "降順"/"昇順" reversing them and returning to page 1, the type caption with the group's
// total, the hot amount cell; and its file's zero-total group; with a screenshot
// (NK_SCREENSHOT_DIR).
#include <QLabel>
#include <QRadioButton>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/ledger/Report08.h"
#include "reports/ledger/Report08File.h"
#include "reports/ledger/Report08Rows.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest::report08form_test {
namespace {

// Builds one tab-separated data line: code, name, code again, group, amount and a closing 0. That
// sixth field is the slot where RankLines puts the rank, so it holds no data of its own. The name
// goes through UTF-8 because it is Japanese; code and amount are plain Latin-1.
QString L(const char* code, const char* name, int group, const char* amount) {
  return QString::fromLatin1(code) + u'\t' + QString::fromUtf8(name) + u'\t' + QString::fromLatin1(code) + u'\t' +
         QString::number(group) + u'\t' + QString::fromLatin1(amount) + QStringLiteral("\t0");
}

class Report08FormTest : public DetailReportTest {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    StartReportLibrary();
    DetailReportTest::SetUp();
    // The window and the file writer take no data module as an argument, so the global is pointed
    // at the fixture's own. It stays owned by module_.
    nk::repo::DataForm = module_.get();
    // No decimals for the base currency, so the captions below read 400,000 and not 400,000.00.
    BaseMTypeDecimals = 0;
    request_.SetTitle(QStringLiteral("ＡＢＣ分析"));
    ReportLayout.RequestTitle = request_.Title;
    ReportCharWidth = 6;
    ReportLayout.LayoutID = QStringLiteral("REPORT08");
    SetLayoutDefaults();
    LoadLayout(false);
    // The lines the data step leaves: income and expense categories, interleaved.
    work_.KeyList = {L("7A000001", "食費", 2, "45000"),  L("6A000001", "給与", 1, "300000"),
                     L("7A000002", "外食", 2, "12000"),  L("7A000003", "日用品", 2, "12000"),
                     L("6A000002", "賞与", 1, "100000"), L("7A000004", "返品", 2, "-500")};
    request_.Order1 = 0;
  }
  void TearDown() override {
    // Cleared before the base class tears down, so the global does not outlive the module it
    // borrows.
    nk::repo::DataForm = nullptr;
    DetailReportTest::TearDown();
  }
  // Rank and name of each row on the page now shown, joined as in "1給与"; the steps compare it
  // after every page turn.
  static QStringList Ranked(const TReport08Form& f) {
    QStringList out;
    for (const TReport08Row& r : f.ValueList) out << QString::number(r.Order) + r.CName;
    return out;
  }
};

// Each step acts on the window last, and the step after it checks the outcome. The first step
// stores the form in a variable that all later steps share.
TEST_F(Report08FormTest, OrderOptionReversesTheRanksAndReturnsToPageOne) {
  TReport08Form* form = nullptr;
  const bool ran = RunOnModal(
      [this] { ShowReport08(request_, work_); },
      {[&](QWidget* w) {
         form = qobject_cast<TReport08Form*>(w);
         ASSERT_NE(form, nullptr);
         // One page per group. Income comes first although the list starts with an expense, as
         // group 1 precedes group 2.
         EXPECT_EQ(form->PageCount, 2);
         EXPECT_EQ(form->TypeLabel->text(), "収　入(総額：400,000)");
         EXPECT_EQ(Ranked(*form), QStringList({"1給与", "2賞与"}));
         UserKey(w, Qt::Key_PageDown);
       },
       [&](QWidget* w) {
         // 45,000 + 12,000 + 12,000 - 500 = 68,500: the negative line lowers the total.
         EXPECT_EQ(form->TypeLabel->text(), "支　出(総額：68,500)");
         EXPECT_EQ(Ranked(*form), QStringList({"1食費", "2外食", "3日用品", "4返品"})) << "equal amounts in code order";
         // Column 2 of the first row is an amount cell; aiming at its centre keeps the pointer off
         // the grid lines.
         const TRect cell = form->DetailGrid->CellRect(2, 0);
         UserMove(form->DetailGrid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
         (void)w;
       },
       [&](QWidget* w) {
         EXPECT_EQ(form->GridIndex, 0) << "every amount cell opens";
         EXPECT_EQ(form->MakeObjRec(0).KeyNoStr, "7A000001");
         // Pictures are saved only when the variable is set, and here, while the pointer is still
         // on the amount cell.
         const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
         if (!dir.isEmpty()) {
           form->ReportPagePanel->grab().save(dir + QStringLiteral("/page_report08.png"));
           w->grab().save(dir + QStringLiteral("/report08.png"));
         }
         // Clicked while page 2 is showing, so that the return to page 1 can be seen in the next
         // step.
         UserClick(form->OrderGroup->Buttons(1));
         (void)w;
       },
       [&](QWidget* w) {
         EXPECT_EQ(form->PageIndex, 0) << "back to page 1";
         EXPECT_EQ(Ranked(*form), QStringList({"1賞与", "2給与"}));
         UserKey(w, Qt::Key_End);
       },
       [&](QWidget* w) {
         // The two amounts of 12,000 keep their code order, 外食 before 日用品, in the reversed ranking
         // too; only unequal amounts change places.
         EXPECT_EQ(Ranked(*form), QStringList({"1返品", "2外食", "3日用品", "4食費"}));
         UserKey(w, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
}

// The file written without a window ranks as the request orders, as the window does.
TEST_F(Report08FormTest, FileWithoutWindowRanksInTheRequestsOrder) {
  struct Case {
    int order;
    QStringList expenses;  // rank and name of the expense lines, in the file's order
  } cases[] = {
      {0, {"1\t食費", "2\t外食", "3\t日用品", "4\t返品"}},
      {1, {"1\t返品", "2\t外食", "3\t日用品", "4\t食費"}},
  };
  for (const Case& c : cases) {
    request_.Order1 = c.order;
    const QString path = UserPath + QStringLiteral("Temp/abc.txt");
    QString error;
    ASSERT_TRUE(WriteReport08File(request_, work_, path, error)) << error.toStdString();
    const QStringList text = nk::FromAnsi(ReadAllBytes(path)).split(QStringLiteral("\r\n"));
    QStringList expenses;
    // Picks lines by the name in their second field, which passes over titles, captions and
    // income, and keeps the file's own order.
    for (const QString& line : text)
      for (const char* name : {"食費", "外食", "日用品", "返品"})
        if (line.section(u'\t', 1, 1) == QString::fromUtf8(name)) expenses << line.section(u'\t', 0, 1);
    EXPECT_EQ(expenses, c.expenses) << "order " << c.order << ": " << text.join('|').toStdString();
  }
}

TEST_F(Report08FormTest, ZeroTotalGroupHasNoShares) {
  // Income adds up to 100 - 100 = 0, while the lone expense is its group's whole total and so has
  // a share of 100.00.
  QStringList lines = {L("6A000001", "給与", 1, "100"), L("6A000002", "賞与", 1, "-100"), L("7A000001", "食費", 2, "50")};
  // Sorts and numbers the lines in place, which the writer called below relies on. With 1000 rows
  // to a page, no group is split.
  RankLines(lines, false, 1000);
  const QStringList text = FileLines(rfText, [&](const QString& path) {
    return report08::WriteReport08WorkFile(request_, lines, path, QStringLiteral("ＡＢＣ分析"), QString());
  });
  // The list's contains compares whole lines, so a match proves that nothing follows the amount,
  // not even a tab.
  EXPECT_TRUE(text.contains("1\t給与\t100")) << text.join('|').toStdString();
  EXPECT_TRUE(text.contains("2\t賞与\t-100"));
  EXPECT_TRUE(text.contains("1\t食費\t50\t100.00"));
  EXPECT_TRUE(text.contains("収　入(総額：0)"));
  const QString slk = FileLines(rfSylk, [&](const QString& path) {
    return report08::WriteReport08WorkFile(request_, lines, path, QStringLiteral("ＡＢＣ分析"), QString());
  }).join('\n');
  EXPECT_EQ(slk.count(QStringLiteral(";SM28;X5")), 1) << "one share cell, the expense's\n" << slk.toStdString();
}

// Text files state a share rounded half away from zero under every rounding mode of the data set,
// where the window and SYLK follow the mode.
TEST_F(Report08FormTest, TextShareRoundsHalfUpUnderEveryMode) {
  // Shares of 2/3 and 1/3 catch both errors: cutting off would give 66.66, rounding up 33.34. The
  // small expense is 1 / 1,235.5, or 0.0809 percent, which must read 0.08.
  QStringList lines = {L("6A000001", "給与", 1, "2"), L("6A000002", "賞与", 1, "1"), L("7A000001", "食費", 2, "1234.5"),
                       L("7A000002", "外食", 2, "1")};
  RankLines(lines, false, 1000);
  for (int mode : {0, 1, 2}) {
    SetRoundMode(mode);
    const QStringList text = FileLines(rfText, [&](const QString& path) {
      return report08::WriteReport08WorkFile(request_, lines, path, QStringLiteral("ＡＢＣ分析"), QString());
    });
    EXPECT_TRUE(text.contains("1\t給与\t2\t66.67")) << mode << ": " << text.join('|').toStdString();
    EXPECT_TRUE(text.contains("2\t賞与\t1\t33.33")) << mode;
    EXPECT_TRUE(text.contains("2\t外食\t1\t0.08")) << mode;
  }
  // The mode outlasts the loop, so it is put back for whatever test runs next.
  SetRoundMode(0);
}

}  // namespace
}  // namespace nktest::report08form_test
