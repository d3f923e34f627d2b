// The graph library as the host meets it: one call from window id to result, the dispatch to a
// graph window, failures turned into messages, and the built module with its single export and
// its own copy of the program-wide state.
#include <gtest/gtest.h>

#include <QLibrary>
#include <QProcess>

#include "print/Hatching.h"
#include "tests/graphs/GraphFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

int g_shown = 0;
QString g_shownPeriod;  // the period of the request the window was shown on
QStringList g_shownKeys;  // the key lines of the work the window was shown on
void StandInWindow(const GraphRequest& request, const GraphWork& work) {
  ++g_shown;
  g_shownPeriod = request.Date1 + u'-' + request.Date2;
  g_shownKeys = work.KeyList;
}

class GraphExecTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    MakeMarchData();
    g_shown = 0;
    g_shownPeriod.clear();
    g_shownKeys.clear();
    kept_ = FindGraph(Kind::CategoryTrendGraph)->show;
  }
  void TearDown() override {
    SetShowGraph(Kind::CategoryTrendGraph, kept_);
    GraphTest::TearDown();
  }
  ShowGraphProc kept_ = nullptr;
};

TEST_F(GraphExecTest, BuiltWindowIsShownWithItsData) {
  SetShowGraph(Kind::CategoryTrendGraph, StandInWindow);
  Request(kCatTrend, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"), {Key(QStringLiteral("7A000001"))});
  ScopedMessageResponder answers;
  EXPECT_EQ(RunGraphExec(0), 0);
  EXPECT_EQ(g_shown, 1);
  EXPECT_EQ(g_shownPeriod, u"2020/03/01-2020/03/31");
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_EQ(g_shownKeys, GraphRows({u"7H900000|支  出", u"7A000001|名前 7A000001|7A000001"}));
}

TEST_F(GraphExecTest, NamesWithoutAWindowAreTold) {
  // A graph whose window is taken out for the test, and a name no graph has.
  const ShowGraphProc built = FindGraph(Kind::AccountShareTrendGraph)->show;
  SetShowGraph(Kind::AccountShareTrendGraph, nullptr);
  const struct {
    QString name;
    QString message;
  } cases[] = {{kAccShareTrend, GraphNotReadyText(kAccShareTrend)},
               {QStringLiteral("円グラフ"), QStringLiteral("対象データはありませんでした。")}};
  for (const auto& c : cases) {
    Request(c.name, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"), {Key(QStringLiteral("1A000001"))});
    ScopedMessageResponder answers;
    EXPECT_EQ(RunGraphExec(0), 0);
    EXPECT_EQ(answers.Texts(), QStringList{c.message});
  }
  SetShowGraph(Kind::AccountShareTrendGraph, built);
  EXPECT_EQ(g_shown, 0);
}

TEST_F(GraphExecTest, StoreErrorBecomesAMessage) {
  SetShowGraph(Kind::CategoryTrendGraph, StandInWindow);
  Request(kCatTrend, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"), {Key(QStringLiteral("7A000001"))});
  ASSERT_TRUE(QFile::remove(TempDBPath + QStringLiteral("Actual.BTF")));
  ScopedMessageResponder answers;
  EXPECT_EQ(RunGraphExec(0), 0);
  EXPECT_EQ(g_shown, 0);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith(QStringLiteral("グラフを作成できませんでした。"))) << answers.Texts()[0].toStdString();
  // The work table is the module's own, in memory: no file of it is left behind.
  EXPECT_FALSE(QFile::exists(UserPath + QStringLiteral("Temp/ReportTable1.BTF")));
  // The host's data module is back in place.
  EXPECT_EQ(DataForm, engine_.get());
}

TEST(GraphModuleTest, ExportsOnlyGraphExec) {
  QProcess nm;
  nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(NK_GRAPH_LIBRARY)});
  ASSERT_TRUE(nm.waitForFinished(30000));
  ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  QStringList names;
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n'))
    if (!line.trimmed().isEmpty()) names << QString::fromLatin1(line.split(' ').last());
  EXPECT_EQ(names, QStringList{QStringLiteral("GraphExec")});
}

// The module keeps its own program-wide state: it finds the request by its own folders and
// leaves the host's untouched.
TEST_F(GraphExecTest, ModuleStateIsItsOwn) {
  // A name without rows: the module reads the request in its own user folder and tells, through
  // its own message module (which prints what it would show, as no one answers there), that
  // there is nothing to show. It writes no work table.
  const QString table = UserPath + QStringLiteral("Temp/ReportTable1.BTF");
  QFile::remove(table);
  Request(QStringLiteral("円グラフ"), QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"), {Key(QStringLiteral("7A000001"))});
  const QString hostUserPath = UserPath;
  UserPath = QStringLiteral("/nonexistent/host/");
  nk::PrinterType = 7;
  QLibrary lib(QStringLiteral(NK_GRAPH_LIBRARY));
  ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
  using Proc = int (*)(intptr_t);
  const auto exec = reinterpret_cast<Proc>(lib.resolve("GraphExec"));
  ASSERT_NE(exec, nullptr);
  EXPECT_EQ(lib.resolve("_ZN2nk11PrinterTypeE"), nullptr);
  ScopedMessageResponder answers;
  testing::internal::CaptureStderr();
  EXPECT_EQ(exec(0), 0);
  const QString printed = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(UserPath, u"/nonexistent/host/");
  EXPECT_EQ(nk::PrinterType, 7);
  // The module's messages go through its own message module, not this one.
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_TRUE(printed.contains(QStringLiteral("対象データはありませんでした。"))) << printed.toStdString();
  EXPECT_FALSE(QFile::exists(table));
  UserPath = hostUserPath;
  nk::PrinterType = 0;
}


// The host's own hand-off reaches the built library: request written, library loaded from the
// program folder, result 0 and no "library missing" message.
TEST_F(GraphExecTest, HostHandOffReachesTheBuiltLibrary) {
  nk::ResetReportLibraryCalls();
  const QString hostProgramPath = ProgramPath;
  ProgramPath = QStringLiteral(NK_GRAPH_LIBRARY).section(u'/', 0, -2) + u'/';
  const QString table = UserPath + QStringLiteral("Temp/ReportTable1.BTF");
  QFile::remove(table);
  nk::ReportRequest r;
  r.library = nk::ReportLibrary::Graph;
  r.reportName = QStringLiteral("円グラフ");
  r.keys = {{QStringLiteral("REPORTDATE1"), QStringLiteral("2020/03/01")},
            {QStringLiteral("REPORTDATE2"), QStringLiteral("2020/03/31")}};
  r.keyList = {Key(QStringLiteral("7A000001"))};
  ScopedMessageResponder answers;
  testing::internal::CaptureStderr();
  EXPECT_EQ(nk::ExecuteReportRequest(r), 0);
  const QString printed = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
  // The module read the request and found nothing to show (its own message module prints it).
  EXPECT_TRUE(printed.contains(QStringLiteral("対象データはありませんでした。"))) << printed.toStdString();
  EXPECT_FALSE(QFile::exists(table));
  ProgramPath = hostProgramPath;
}

}  // namespace
}  // namespace nktest
