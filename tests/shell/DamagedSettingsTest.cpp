// Values of a data set's settings file that no choice of the program writes (a damaged file, one
// edited by hand, one from a taller window): the data set opens with the default in their place
// and the money viewer's panels stand inside it at a usable size. A font size of 0 once drew the
// viewers in one-pixel text, one of 400 left them blank, and a graph height of 10000 hid both
// grids.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/FuncsScreen.h"
#include "tests/shell/ViewsFixture.h"

namespace nktest {
namespace {

class DamagedSettings : public ViewsTest {
 protected:
  // The data set saved with `change` made to its settings file, then opened again in a new window.
  void ReopenAfter(const QString& path, const std::function<void(const QString& settings)>& change) {
    MakeWindow();
    form->resize(1000, 640);
    OpenInWindow(path);
    change(nk::WorkSettingsFile());
    {
      ScopedMessageResponder quiet(mrOk);
      QString file = path;
      ASSERT_TRUE(DataForm->DBRestore(file)) << quiet.Texts().join(" | ").toStdString();
    }
    OpenAgainInNewWindow(path);
    QApplication::processEvents();
  }
  void CloseDataSet() {
    DataChanged = false;
    DataForm->DBConfigClose(DataFileName);
    DataForm->NKDataClear();
    DataFileName.clear();
    CloseWindow();
  }
};

TEST_F(DamagedSettings, ValuesOutsideTheirRangeOpenAsTheDefault) {
  struct Case {
    const char* key;
    const char* value;
    Integer* setting;
    int expected;  // the default
  } cases[] = {
      {"FontSize", "0", &FontSize, 10},           {"FontSize", "-12", &FontSize, 10},
      {"FontSize", "400", &FontSize, 10},         {"FldLength", "-3", &FldLength, 10},
      {"FldLength", "5000", &FldLength, 10},      {"BaseNameSize", "-20", &BaseNameSize, 8},
      {"BaseNameSize", "5000", &BaseNameSize, 8}, {"StartMonthOfYear", "13", &StartMonthOfYear, 4},
      {"StartMonthOfYear", "0", &StartMonthOfYear, 4}, {"StartDayOfMonth", "40", &StartDayOfMonth, 1},
      {"StartDayOfWeek", "9", &StartDayOfWeek, 2}, {"BudActMode", "77", &BudActMode, 5},
      {"ViewLineMode", "9", &ViewLineMode, 2},    {"DiaryFontSize", "0", &DiaryFontSize, 10},
      {"RokuyoMode", "5", &RokuyoMode, 0},
  };
  const QString path = DataSet(QStringLiteral("damaged.bts"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    ReopenAfter(path, [&c](const QString& settings) {
      IniWriteString(settings, QStringLiteral("SYSTEM"), QLatin1String(c.key), QLatin1String(c.value));
    });
    EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QLatin1String(c.key), QString()),
              QLatin1String(c.value));  // the file did keep the damaged value
    EXPECT_EQ(*c.setting, c.expected);
    // The viewer's grids measure the default font: readable text in columns the window holds.
    int w = 0, h = 0;
    GetDigitSize(10, w, h);
    EXPECT_EQ(CharWidth, w);
    EXPECT_LT(NameColWidth, form->BaseView->width());
    CloseDataSet();
  }
}

TEST_F(DamagedSettings, StoredGraphHeightShowsWithinTheViewer) {
  const QString path = DataSet(QStringLiteral("graph.bts"));
  for (const char* height : {"10000", "-500", "0"}) {
    SCOPED_TRACE(height);
    ReopenAfter(path, [height](const QString& settings) {
      QString wallet;
      for (const QString& row : AccountList->Lines())
        if (GetTabField(row, 2) == QStringLiteral("財布")) wallet = row.mid(2, 8);
      ASSERT_TRUE(WriteIniList(settings, QStringLiteral("ACCGRAPH"), QStringList{QStringLiteral("現金の推移\t") + wallet}, 0));
      IniWriteInteger(settings, QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphIndex"), 0);
      IniWriteInteger(settings, QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphMode"), 1);
      IniWriteString(settings, QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphHeight"), QLatin1String(height));
    });
    TBaseViewFrame* view = form->BaseView;
    ASSERT_TRUE(view->AccGraphMode);
    ASSERT_TRUE(view->AccGraphPanel->isVisible());
    const QRect graph = view->AccGraphPanel->geometry();
    EXPECT_GE(graph.height(), 40);
    EXPECT_TRUE(view->rect().contains(graph)) << graph.y() << " " << graph.height() << " in " << view->height();
    // Both grids keep a row in sight above the graph.
    EXPECT_GE(view->AccGrid->height(), Level0RowHeight);
    EXPECT_GE(view->CatGrid->height(), Level0RowHeight);
    EXPECT_LE(view->GridPanel->geometry().bottom(), graph.top());
    CloseDataSet();
  }
}

}  // namespace
}  // namespace nktest
