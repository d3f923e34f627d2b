// The report library's drill-down list on a 1920 x 1080 screen: its titles by line and account
// totals column, where it opens (beside the click, at the work area's top with a bar, to the left
// at the right edge, narrowed when neither side has room), its keys, how it closes, and the memo
// switch with its setting (stored, or told when it cannot be), with real input while the report
// window runs its modal loop.
#include <QActionGroup>
#include <QDialog>
#include <QMenu>
#include <QScrollBar>

#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/FileGrid.h"
#include "reports/frame/DrillDownList.h"
#include "store/FuncsScreen.h"
#include "tests/reports/ledger/LedgerFixture.h"

namespace nktest {
namespace {

using nk::repo::RepoPopTitles;

const QString kCategoryTotals = QStringLiteral("カテゴリー(分類)の合計　報告書");

TEST(RepoPopTitles, AmountTitlesByLineAndColumnKind) {
  const struct {
    const char* code;
    bool journal, brand, accountTotals, mLine;
    int kind;
    const char* accSymbol;
    const char* brandSymbol;
    const char* amount;
    const char* balance;
  } rows[] = {
      // Other reports: the program's titles.
      {".31A000001", true, false, false, false, 3, "", "", "金 額", "残 高"},
      {".31A500004", true, true, false, false, 3, "", "", "取引数量", "保有数量"},
      {".31A000002", true, false, false, false, 3, "$", "", "金額<$>", "残高<$>"},
      {".27A000001", false, false, false, false, 3, "", "", "金 額", "合 計"},
      // Account totals, a line that is not an 'M' line: by the clicked column.
      {".31A000001", true, false, true, false, 0, "", "", "金 額", "合 計"},
      {".31A000001", true, false, true, false, 1, "", "", "金 額", "合 計"},
      {".31A000001", true, false, true, false, 2, "", "", "金 額", "合 計"},
      {".31A000001", true, false, true, false, 3, "", "", "金 額", "残 高"},
      {".31A500004", true, true, true, false, 3, "", "", "金 額", "残 高"},
      {".31A000002", true, false, true, false, 0, "$", "", "金 額", "合 計"},
      // Account totals, the 'M' line of a dollar account and of a dollar brand holding.
      {".31A000002", true, false, true, true, 0, "$", "", "金額<$>", "合計<$>"},
      {".31A000002", true, false, true, true, 3, "$", "", "金額<$>", "残高<$>"},
      {".31A500007", true, true, true, true, 3, "", "$", "金額<$>", "残高<$>"},
      {".31A500007", true, true, true, true, 1, "", "$", "取引数量", "合 計"},
  };
  for (const auto& r : rows) {
    const QStringList t = RepoPopTitles(QString::fromLatin1(r.code), r.journal, r.brand, QString::fromUtf8(r.accSymbol),
                                        r.accountTotals, r.mLine, r.kind, QString::fromUtf8(r.brandSymbol));
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[4], QString::fromUtf8(r.amount)) << r.code << " kind " << r.kind << " M " << r.mLine;
    EXPECT_EQ(t[5], QString::fromUtf8(r.balance)) << r.code << " kind " << r.kind << " M " << r.mLine;
  }
}

class RepoViewPopTest : public LedgerReportTest {
 protected:
  void SetUp() override {
    LedgerReportTest::SetUp();
    request_.SetTitle(kCategoryTotals);
    host = new QDialog;
    host->setWindowTitle(QStringLiteral("報告書"));
    host->setGeometry(0, 0, 1920, 1080);
    scope = std::make_unique<nk::repo::ViewPopScope>(host, request_, work_);
    pop = nk::repo::ViewPopForm;
  }
  void TearDown() override {
    scope.reset();
    delete host;
    LedgerReportTest::TearDown();
  }
  TObjRec Food() const {
    return TObjRec{QStringLiteral(".27A000001"), ParseDate(request_.Date1), ParseDate(request_.Date2) + 1,
                   QStringLiteral("7A000001"), duAllYear};
  }
  // Many food lines in March, some with long Japanese memos.
  void BookMany(int count, const QString& memo) {
    for (int i = 0; i < count; ++i)
      Book(QStringLiteral("2024/03/%1").arg(1 + i % 28, 2, 10, QChar(u'0')), QStringLiteral("1A000001"),
           QStringLiteral("7A000001"), -100 - i, i % 3 == 0 ? memo : QString());
    Rebuild();
  }
  // Runs the steps while the stand-in report window runs its modal loop.
  void OnReport(const std::vector<std::function<void(QWidget*)>>& steps) {
    ASSERT_TRUE(RunOnModal([this] { host->exec(); }, steps));
  }
  // A point of row Row's date cell in the list's grid.
  QPoint RowPoint(int Row) const {
    const TRect r = pop->Grid->CellRect(1, Row);
    return QPoint(r.Left + 4, (r.Top + r.Bottom) / 2);
  }
  Currency ListedSum() const {
    nk::WideSum s;
    for (int r = 1; r < pop->Grid->RowCount(); ++r) {
      if (pop->Grid->Cells(0, r).startsWith(u"TOTLINE")) continue;
      s += Currency::FromDouble(double(ParseFloat(GetSemicolonField(pop->Grid->Cells(5, r), 1))));
    }
    return s.Within();
  }

  QDialog* host = nullptr;
  std::unique_ptr<nk::repo::ViewPopScope> scope;
  TViewPopForm* pop = nullptr;
};

TEST_F(RepoViewPopTest, ShortListOpensAtTheClickAndAddsUpToTheCategory) {
  Book(QStringLiteral("2024/03/10"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -5000, QStringLiteral("八百屋で野菜"));
  Book(QStringLiteral("2024/03/12"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), 200, QStringLiteral("返品"));
  Book(QStringLiteral("2024/04/01"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -800);  // after the period
  Rebuild();
  ASSERT_TRUE(IniWriteString(SettingsPath(), QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), QStringLiteral("0")));
  const QRect cell(600, 300, 120, 0);
  OnReport({[&](QWidget* w) { pop->ViewPopShow(w, amActual, Food(), cell, 10); },
            [&](QWidget*) {
              ASSERT_TRUE(pop->isVisible());
              EXPECT_EQ(pop->geometry().topLeft(), QPoint(cell.right() + 1, cell.top()));
              EXPECT_FALSE(pop->Bar->isVisible());
              EXPECT_EQ(pop->Grid->Cells(4, 0), QStringLiteral("金 額"));
              EXPECT_EQ(pop->Grid->Cells(5, 0), QStringLiteral("合 計"));
              EXPECT_EQ(ListedSum(), Sum({QStringLiteral("7A000001")}));
              EXPECT_EQ(pop->Grid->RowCount() - 1, 3);  // three March lines, no system line
              EXPECT_GT(pop->Grid->ColWidths(6), 0);
              pop->grab().save(QStringLiteral("/tmp/nk_repo_viewpop_short.png"));
            }});
}

TEST_F(RepoViewPopTest, LongListOpensAtTheTopWithItsBarAndDownStopsAtTheSecondLastRow) {
  BookMany(120, QStringLiteral("スーパーで食料品"));
  const QRect cell(600, 500, 120, 0);
  OnReport({[&](QWidget* w) { pop->ViewPopShow(w, amActual, Food(), cell, 10); },
            [&](QWidget*) {
              ASSERT_TRUE(pop->isVisible());
              EXPECT_EQ(pop->geometry().top(), 0);
              EXPECT_TRUE(pop->Bar->isVisible());
              EXPECT_LE(pop->geometry().bottom(), 1079);
              EXPECT_EQ(pop->Grid->ColWidths(6), 0);  // memos hidden by default
              EXPECT_EQ(ListedSum(), Sum({QStringLiteral("7A000001")}));
              pop->grab().save(QStringLiteral("/tmp/nk_repo_viewpop_long.png"));
            },
            [&](QWidget*) {
              for (int i = 0; i < pop->Grid->RowCount() + 5; ++i) UserKey(pop->Grid, Qt::Key_Down);
            },
            [&](QWidget*) {
              const int last = pop->Grid->RowCount() - 1;
              EXPECT_EQ(pop->CurrentRow, last - 1);
              // The last row is in view.
              EXPECT_GE(pop->Grid->TopRow() + pop->Grid->VisibleRowCount() - 1, last);
              UserKey(pop->Grid, Qt::Key_Home);
            },
            [&](QWidget*) {
              EXPECT_EQ(pop->Bar->value(), 1);
              UserKey(pop->Grid, Qt::Key_PageDown);
            },
            [&](QWidget*) {
              EXPECT_EQ(pop->Bar->value(), 1 + pop->Bar->pageStep() - 1);
              UserKey(pop->Grid, Qt::Key_Escape);
            },
            [&](QWidget*) { EXPECT_FALSE(pop->isVisible()); }});
}

TEST_F(RepoViewPopTest, OpensLeftAtTheRightEdgeAndNarrowsWhenNeitherSideHasRoom) {
  QString memo;
  for (int i = 0; i < 8; ++i) memo += QStringLiteral("長いメモの文章です");
  BookMany(6, memo);
  ASSERT_TRUE(IniWriteString(SettingsPath(), QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), QStringLiteral("0")));
  int width = 0;
  OnReport({[&](QWidget* w) { pop->ViewPopShow(w, amActual, Food(), QRect(1700, 300, 120, 0), 10); },
            [&](QWidget*) {
              ASSERT_TRUE(pop->isVisible());
              width = pop->width();
              EXPECT_EQ(pop->geometry().right(), 1699);  // left of the cell
              EXPECT_EQ(pop->Grid->ColWidths(6), 306);   // the memo column's limit
              UserKey(pop->Grid, Qt::Key_Escape);
            },
            [&](QWidget* w) {
              // A cell from 700 to 1400: no room on the left (700 < width) nor on the right.
              ASSERT_GT(width, 700 - 0);
              ASSERT_GT(1400 + width, 1920);
              pop->ViewPopShow(w, amActual, Food(), QRect(700, 300, 700, 0), 10);
            },
            [&](QWidget*) {
              ASSERT_TRUE(pop->isVisible());
              EXPECT_LT(pop->width(), width);
              EXPECT_GE(pop->geometry().left(), 0);
              EXPECT_LE(pop->geometry().right(), 1919);
              EXPECT_LT(pop->Grid->ColWidths(6), 306);  // the memo was the widest text column
            }});
}

TEST_F(RepoViewPopTest, ClickOutsideHidesIt) {
  BookMany(4, {});
  OnReport({[&](QWidget* w) { pop->ViewPopShow(w, amActual, Food(), QRect(600, 300, 120, 0), 10); },
            [&](QWidget* w) {
              ASSERT_TRUE(pop->isVisible());
              UserClick(w, QPoint(100, 900));
            },
            [&](QWidget*) { EXPECT_FALSE(pop->isVisible()); }});
}

TEST_F(RepoViewPopTest, MemoSwitchStoresTheSettingAndShowsTheListAgain) {
  BookMany(6, QStringLiteral("コンビニで弁当"));
  OnReport({[&](QWidget* w) { pop->ViewPopShow(w, amActual, Food(), QRect(600, 300, 120, 0), 10); },
            [&](QWidget*) {
              ASSERT_TRUE(pop->isVisible());
              EXPECT_EQ(pop->Grid->ColWidths(6), 0);
              UserClick(pop->Grid->viewport(), RowPoint(2), Qt::RightButton);
            },
            [&](QWidget*) {
              ASSERT_TRUE(pop->ViewPopupMenu->isVisible());
              EXPECT_TRUE(pop->NotesModeMenu2->isChecked());
              // Two radio items of one exclusive group: the menu draws radio marks, not check boxes.
              EXPECT_TRUE(pop->NotesModeMenu1->actionGroup() != nullptr &&
                          pop->NotesModeMenu1->actionGroup() == pop->NotesModeMenu2->actionGroup() &&
                          pop->NotesModeMenu1->actionGroup()->isExclusive());
              UserClick(pop->ViewPopupMenu, pop->ViewPopupMenu->actionGeometry(pop->NotesModeMenu1).center());
            },
            [&](QWidget*) {
              EXPECT_TRUE(pop->isVisible());
              EXPECT_EQ(IniReadInteger(SettingsPath(), QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), 1), 0);
              EXPECT_TRUE(SettingsChanged);
              EXPECT_GT(pop->Grid->ColWidths(6), 0);
              EXPECT_LE(pop->Grid->ColWidths(6), 306);
              pop->grab().save(QStringLiteral("/tmp/nk_repo_viewpop_memo.png"));
            }});
}

TEST_F(RepoViewPopTest, AFailedMemoSettingWriteIsToldAndTheListStillChanges) {
  BookMany(6, QStringLiteral("コンビニで弁当"));
  // The settings file cannot be written: a folder stands in its place.
  QFile::remove(SettingsPath());
  ASSERT_TRUE(QDir().mkpath(SettingsPath()));
  ScopedMessageResponder ok;
  OnReport({[&](QWidget* w) { pop->ViewPopShow(w, amActual, Food(), QRect(600, 300, 120, 0), 10); },
            [&](QWidget*) {
              ASSERT_TRUE(pop->isVisible());
              UserClick(pop->Grid->viewport(), RowPoint(1), Qt::RightButton);
            },
            [&](QWidget*) {
              ASSERT_TRUE(pop->ViewPopupMenu->isVisible());
              UserClick(pop->ViewPopupMenu, pop->ViewPopupMenu->actionGeometry(pop->NotesModeMenu1).center());
            },
            [&](QWidget*) {
              ASSERT_EQ(ok.Texts().size(), 1);
              EXPECT_TRUE(ok.Texts()[0].contains(QStringLiteral("保存できませんでした")));
              EXPECT_TRUE(pop->isVisible());
              EXPECT_GT(pop->Grid->ColWidths(6), 0);
              EXPECT_TRUE(SettingsChanged);
            }});
}

TEST_F(RepoViewPopTest, NothingToListShowsNothing) {
  OnReport({[&](QWidget* w) {
              TObjRec none = Food();
              none.Code = QStringLiteral(".36A000001");
              none.KeyNoStr = QStringLiteral("6A000001");
              pop->ViewPopShow(w, amActual, none, QRect(600, 300, 120, 0), 10);
            },
            [&](QWidget*) { EXPECT_FALSE(pop->isVisible()); }});
}

// The largest amount the range holds, in amount and balance columns too narrow for it: the cells
// show the "#" mark, never the figure cut to its last digits; an ordinary amount beside it shows
// whole.
TEST_F(RepoViewPopTest, AnAmountWiderThanItsColumnShowsTheMark) {
  Book(QStringLiteral("2024/03/10"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -900000000000000);
  Book(QStringLiteral("2024/03/12"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -5000);
  Rebuild();
  const QString whole = QStringLiteral("900,000,");
  OnReport({[&](QWidget* w) { pop->ViewPopShow(w, amActual, Food(), QRect(600, 300, 120, 0), 10); },
            [&](QWidget*) {
              ASSERT_TRUE(pop->isVisible());
              int digitWidth = 0, digitHeight = 0;
              GetDigitSize(10, digitWidth, digitHeight);
              // The columns hold 12 digits: the 19 characters of the figure cannot show whole.
              ASSERT_LT(pop->Grid->ColWidths(4), 19 * digitWidth);
              int marks = 0;
              bool ordinary = false;
              for (const DrawnText& t : TextsDrawnBy(pop->Grid->viewport())) {
                if (t.text.startsWith(u'《')) continue;  // the total line runs across the row
                EXPECT_FALSE(t.text.contains(whole)) << t.text.toStdString();
                if (t.text.startsWith(QStringLiteral("###"))) ++marks;
                if (t.text == QStringLiteral("5,000")) ordinary = true;
              }
              EXPECT_GE(marks, 2);  // the amount and the balances after it
              EXPECT_TRUE(ordinary);
              if (!qEnvironmentVariableIsEmpty("NK_SCREENSHOT_DIR"))
                pop->grab().save(qEnvironmentVariable("NK_SCREENSHOT_DIR") + QStringLiteral("/repo_viewpop_large.png"));
            }});
}

}  // namespace
}  // namespace nktest
