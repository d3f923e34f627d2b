// From NK6's graph menu to the graph library's window and back, as a user goes: the entry
// clicked, the options accepted, the built library loaded from the program folder, its window
// open in its own modal loop and closed by the user; the call returns 0.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QtTest/QTest>

#include <array>

#include "shell/MainFormCalls.h"
#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "platform/Cp932.h"
#include "shell/PrnMenu.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/GraphFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class GrfMenuTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    MakeMarchData();
    hostProgramPath_ = ProgramPath;
    ProgramPath = MakeScratchSubdir(QStringLiteral("program")) + u'/';
    ASSERT_TRUE(QFile::copy(QStringLiteral(NK_GRAPH_LIBRARY), ProgramPath + nk::kGraphLibraryFile));
    // The library reads the base currency from the program folder's resource file, as the
    // program does: give it the fixture's, or every amount of a "JP" account would be foreign.
    hostRoot_ = qgetenv("NK_ROOT_PATH");
    ASSERT_TRUE(QDir().mkpath(ProgramPath + QStringLiteral("Resource")));
    QFile resource(ProgramPath + QStringLiteral("Resource/RESOURCE.BTF"));
    ASSERT_TRUE(resource.open(QIODevice::WriteOnly));
    resource.write(nk::ToAnsi(QStringLiteral("[SYSTEM]\r\nBASEMTYPE=JPY,JP\r\n[MTYPES]\r\nJPY=日本円,円,0\r\n")));
    resource.close();
    qputenv("NK_ROOT_PATH", ProgramPath.toLocal8Bit());
    nk::ResetReportLibraryCalls();
    nk::ResetMainFormCalls();
    nk::MainFormServices().ViewerPeriodState = nullptr;
    FrameType = ftNone;
    ReportName.clear();
  }
  void TearDown() override {
    if (hostRoot_.isEmpty()) qunsetenv("NK_ROOT_PATH");
    else qputenv("NK_ROOT_PATH", hostRoot_);
    ProgramPath = hostProgramPath_;
    ReportName.clear();
    nk::ResetMainFormCalls();
    GraphTest::TearDown();
  }

  static void ClickEntry(TPrnMenuForm& form, const QString& name) {
    const QList<QListWidgetItem*> items = form.MenuListBox->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    UserClick(form.MenuListBox->viewport(), form.MenuListBox->visualItemRect(items[0]).center());
  }

  // A click on the check box of the line with `code` in a check list of the options page,
  // when the list is shown and that line is not ticked yet.
  static void TickIfClear(TShutGridFrame* frame, const TStringListEs& list, const QString& code) {
    if (!frame->isVisible()) return;
    int row = -1, line = -1;
    for (size_t r = 0; r < frame->IndexList.size() && row < 0; ++r) {
      line = frame->IndexList[r];
      if (line >= 0 && line < list.Count() && list.Strings(line).contains(code)) row = static_cast<int>(r);
    }
    ASSERT_GE(row, 0) << code.toStdString();
    const uint8_t state = static_cast<size_t>(line) < frame->SelectList.size() ? frame->SelectList[static_cast<size_t>(line)] : 0;
    if (state == 1 || state == 2) return;
    const TRect cell = frame->Grid->CellRect(0, row);
    UserClick(frame->Grid->viewport(), QPoint(cell.Left + 11, (cell.Top + cell.Bottom) / 2));
  }

  QString hostProgramPath_;
  QByteArray hostRoot_;
};

TEST_F(GrfMenuTest, TheAccountTrendOpensFromTheMenuAndClosesByTheUser) {
  ScopedMessageResponder answers;
  TPrnMenuForm form(nullptr);
  {
    const QSignalBlocker block(form.ReportTypeTab);
    form.ReportTypeTab->setCurrentIndex(1);
  }
  form.ReportTypeTabChange();
  // The real call, watched: which library, and what it returned.
  std::vector<std::pair<nk::ReportLibrary, int>> calls;
  const auto real = nk::ReportLibraryServices().Call;
  nk::ReportLibraryServices().Call = [&](nk::ReportLibrary library, intptr_t window, QString& error) {
    const int r = real(library, window, error);
    calls.push_back({library, r});
    return r;
  };
  QString title;
  bool graphOpened = false;
  const int result = RunModal(
      &form, {[&] { ClickEntry(form, kAccTrend); },
              [&] { UserClick(form.NextBtn); },
              [&] {
                graphOpened = RunOnModal([&] { UserClick(form.NextBtn); },
                                         {[&](QWidget* graph) {
                                            title = graph->windowTitle();
                                            const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
                                            if (!dir.isEmpty()) graph->grab().save(dir + QStringLiteral("/graph_from_menu.png"));
                                          },
                                          [&](QWidget* graph) { UserKey(graph, Qt::Key_Escape); }});
              },
              [&] { UserClick(form.CancelBtn); }});
  EXPECT_TRUE(graphOpened);
  EXPECT_TRUE(title.contains(kAccTrend)) << title.toStdString();
  EXPECT_EQ(result, mrCancel);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, nk::ReportLibrary::Graph);
  EXPECT_EQ(calls[0].second, 0);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

// The composition graphs from the menu: the user sets March 2020, ticks an account and a
// category where the options ask for them, and the window opens with its title and a page.
class GrfMenuEntryTest : public GrfMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(GrfMenuEntryTest, TheCompositionGraphsOpenFromTheMenu) {
  {
    const QString name = std::array{kAccShareTrend, kCatShareTrend, kAbc, kAccShare}[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(name.toStdString());
    ScopedMessageResponder answers;
    TPrnMenuForm form(nullptr);
    {
      const QSignalBlocker block(form.ReportTypeTab);
      form.ReportTypeTab->setCurrentIndex(1);
    }
    form.ReportTypeTabChange();
    QString title;
    bool graphOpened = false;
    const auto type = [](TEditEs* edit, const QString& text) {
      if (!edit->isVisible()) return;
      UserClick(edit);
      edit->selectAll();
      QTest::keyClicks(edit, text);
    };
    RunModal(&form, {[&] { ClickEntry(form, name); },
                     [&] { UserClick(form.NextBtn); },
                     [&] {
                       type(form.DateEdit1, name == kAccShare ? QStringLiteral("2020/03/31") : QStringLiteral("2020/03/01"));
                       type(form.DateEdit2, QStringLiteral("2020/03/31"));
                       TickIfClear(form.AccFrame, form.AccList, QStringLiteral("1A000001"));
                       TickIfClear(form.CatFrame, form.CatList, QStringLiteral("7A000001"));
                     },
                     [&] {
                       graphOpened = RunOnModal([&] { UserClick(form.NextBtn); },
                                                {[&](QWidget* graph) {
                                                   title = graph->windowTitle();
                                                   const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
                                                   if (!dir.isEmpty())
                                                     graph->grab().save(dir + QStringLiteral("/menu_graph%1.png").arg(GetParam()));
                                                 },
                                                 [&](QWidget* graph) { UserKey(graph, Qt::Key_Escape); }});
                     },
                     [&] { UserClick(form.CancelBtn); }});
    EXPECT_TRUE(graphOpened) << answers.Texts().join(u'/').toStdString();
    EXPECT_EQ(title, name);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
  }
}
INSTANTIATE_TEST_SUITE_P(Entries, GrfMenuEntryTest, ::testing::Range(0, 4));

// The budget, period comparison, year-over-year and loan graphs open from their menu entries on
// their default periods through the built library, find today's lines, show their windows and
// close by the user's key.
TEST_F(GrfMenuTest, TheBudgetComparisonAndLoanGraphsOpenFromTheMenu) {
  // The options open on the fiscal year of today (the comparison: the year before and this one;
  // year over year: this calendar year): a budget, an expense, an income and a loan payment of
  // today.
  ScopedMessageResponder setupAnswers;
  const QString today = nk::FormatDateTime(u"yyyy/mm/dd", nk::Today());
  Budget(today.left(7), QStringLiteral("7A000001"), -3000);
  Store(Line(today, QStringLiteral("1A000001"), QStringLiteral("7A000001"), -1234));
  Store(Line(today, QStringLiteral("1A000001"), QStringLiteral("6A000001"), 5000));
  {
    nk::OpenedTable open(*engine_->ActualTable, 2);
    engine_->LoanActualWrite(QStringLiteral("000001230010"),
                             Line(today, QStringLiteral("2A000008"), QStringLiteral("1A000001"), 50000,
                                  QStringLiteral("2000000"), -50000));
    engine_->LoanActualWrite(QStringLiteral("000001230011"),
                             Line(today, QStringLiteral("2A000008"), QStringLiteral("7A000004"), -700,
                                  QStringLiteral("3000000")));
  }
  engine_->ViewerMake(false);
  EXPECT_TRUE(setupAnswers.Texts().isEmpty()) << setupAnswers.Texts().join(u'/').toStdString();
  for (const QString& name : {kBudget, kCompare, kYearOverYear, kLoan}) {
    SCOPED_TRACE(name.toStdString());
    ReportName.clear();  // the menu opens on the entry chosen last
    ScopedMessageResponder answers;
    TPrnMenuForm form(nullptr);
    {
      const QSignalBlocker block(form.ReportTypeTab);
      form.ReportTypeTab->setCurrentIndex(1);
    }
    form.ReportTypeTabChange();
    QString title;
    bool graphOpened = false;
    RunModal(&form, {[&] { ClickEntry(form, name); },
                     [&] {
                       // Some entries have an options page before the graph, some none: Next
                       // until the graph's window has been open.
                       graphOpened = RunOnModal(
                           [&] {
                             for (int i = 0; i < 3 && title.isEmpty(); ++i) UserClick(form.NextBtn);
                           },
                           {[&](QWidget* graph) {
                              title = graph->windowTitle();
                              const QString dir = qEnvironmentVariable("NK_SHOT_DIR");
                              if (!dir.isEmpty())
                                graph->grab().save(dir + QStringLiteral("/メニュー_") + name + QStringLiteral(".png"));
                            },
                            [&](QWidget* graph) { UserKey(graph, Qt::Key_Escape); }});
                     },
                     [&] { UserClick(form.CancelBtn); }});
    EXPECT_TRUE(graphOpened);
    EXPECT_EQ(title, name);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
  }
}

}  // namespace
}  // namespace nktest

