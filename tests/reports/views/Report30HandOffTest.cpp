// From the money viewer's hand-off to the money-viewer report of the built report library: the
// viewer's own request (its keys and its matrices' rows, written by the program's writer) goes
// through the program's library call to the module loaded from the program folder, whose window
// shows the viewer's figures; closed by the user, the call returns 0.
#include <QCheckBox>
#include <QDir>
#include <QFile>

#include "common/UserInput.h"
#include "controls/ProgBar.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"
#include "tests/data/CatalogueFixture.h"
#include "viewers/BaseViewReport.h"
#include "viewers/ViewerMatrices.h"

namespace nktest {
namespace {

// Each test gets its own settings file, catalogue and viewer figures. The viewer state lives in
// program-wide globals such as ColSize and ColDates, so SetUp sets everything the request writer
// reads instead of relying on an earlier test.
class Report30HandOffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    nk::SetProgBarWindowless(true);
    const QString user = MakeScratchSubdir(QStringLiteral("handoff30"));
    // The environment variable must be set before SetUserPaths, and TempDBPath is created only
    // after that call, so the test's files go to the scratch folder.
    qputenv("NK_USER_PATH", user.toLocal8Bit());
    nk::SetUserPaths();
    QDir().mkpath(TempDBPath);
    FillCatalogue();
    const QString settings = nk::WorkSettingsFile();
    // Starting from a new file keeps SYSTEM values written by an earlier test from reaching this
    // one.
    QFile::remove(settings);
    ASSERT_TRUE(CreateUnicodeFile(settings));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("MTYPE"), *MTypeList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("BRAND"), *BrandList, 0));
    // The host's path is kept before it is overwritten, because TearDown puts it back for whatever
    // runs next in the same process.
    hostProgramPath_ = ProgramPath;
    ProgramPath = MakeScratchSubdir(QStringLiteral("program30")) + u'/';
    // The library call looks for the module under ProgramPath, so the built library is copied
    // there under the file name the program expects. QFile::copy does not overwrite, so a file
    // already at the target fails the set-up.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NK_REPORT_LIBRARY), ProgramPath + nk::kReportLibraryFile));
    nk::ResetReportLibraryCalls();

    // The viewer's month view of March 2024 with a few figures.
    DispUnit = duMonthly;
    ColSize = 31;
    ColSizeS = 2;
    TotalMode = 1;  // 実績額
    // The loop includes ColSize itself, so 32 dates are filled: index 0 is 1 March, index 30 is 31
    // March and index 31 is 1 April.
    for (int k = 0; k <= ColSize; ++k) ColDates[size_t(k)] = nk::EncodeDate(2024, 3, 1) + k;
    InitAccViewValues(ColSize + 4, AccountList->Count());
    InitCatViewValues(ColSize + 3, CategoryList->Count());
    InitBudViewValues(ColSize + 2, CategoryList->Count());
    AccStartValues.assign(size_t(AccountList->Count()), Currency{});
    cash_ = AccountList->IndexOfKey(QStringLiteral("1A000001"));
    food_ = CategoryList->IndexOfKey(QStringLiteral("7A000001"));
    // Column 0 holds the balance carried into the month and column d the figure for day d, so
    // 498800 belongs to 1 March and 1234567 to 2 March. Column ColSize + 1, here 32, comes after
    // the last day and repeats the latest balance.
    SetAccViewValue(cash_, 0, Currency::FromInt(500000));
    SetAccViewValue(cash_, 1, Currency::FromInt(498800));
    SetAccViewValue(cash_, 2, Currency::FromInt(1234567));
    SetAccViewValue(cash_, ColSize + 1, Currency::FromInt(1234567));
    // The expense is stored negative, on 2 March and again in column 32. Column 1 stays unset,
    // which the first test relies on to see an empty cell for 1 March.
    AddCatViewValue(food_, 2, Currency::FromInt(-1200));
    AddCatViewValue(food_, ColSize + 1, Currency::FromInt(-1200));
  }
  void TearDown() override {
    ProgramPath = hostProgramPath_;
    ReportName.clear();
  }
  QString hostProgramPath_;
  int cash_ = -1;
  int food_ = -1;
};

TEST_F(Report30HandOffTest, TheLibrarysWindowShowsTheViewersFigures) {
  ScopedMessageResponder answers;
  nk::ReportRequest r;
  r.reportName = QStringLiteral("マネービュアー　報告書");
  r.keys = nk::MoneyViewerReportKeys();
  // The common keys go in after the viewer's keys are assigned; the other way round, the
  // assignment would replace them.
  nk::AddCommonReportKeys(r, nullptr, false);
  r.rows = nk::MoneyViewerReportRows();
  // The start value differs from the expected 0, so the check at the end fails if the call never
  // delivers a result.
  int result = -2;
  QString windowClass;
  QStringList page;
  // The call blocks while the report window is open, so the steps run against the modal window:
  // the first reads it, the second closes it with Escape, which lets the call return.
  const bool opened = RunOnModal([&] { result = nk::ExecuteReportRequest(r); },
                                 {[&](QWidget* report) {
                                    // The window is examined only through its meta-object and a
                                    // named property, so the test needs no header of the report
                                    // form.
                                    windowClass = QString::fromLatin1(report->metaObject()->className());
                                    page = report->property("PageTexts").toStringList();
                                    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
                                    if (!dir.isEmpty()) report->grab().save(dir + QStringLiteral("/report30_from_viewer.png"));
                                  },
                                  [&](QWidget* report) { UserKey(report, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  EXPECT_EQ(windowClass, "nk::repo::TReport30Form");
  QStringList cash, food;
  for (const QString& line : page) {
    // The tab in the prefix makes the whole label match, not just its beginning. After the split,
    // index 0 is the label and index n + 1 is column n, so cash[1] is column 0 and cash[3] is 2
    // March.
    if (line.startsWith(QStringLiteral("普通預金\t"))) cash = line.split(u'\t');
    if (line.startsWith(QStringLiteral("食費\t"))) food = line.split(u'\t');
  }
  // A row that was not found leaves an empty list, so the size is asserted before any cell is
  // indexed.
  ASSERT_GE(cash.size(), 4) << page.join(u'/').toStdString();
  EXPECT_EQ(cash[1], QStringLiteral("500,000")) << "the carried balance";
  EXPECT_EQ(cash[2], QStringLiteral("498,800"));
  EXPECT_EQ(cash[3], QStringLiteral("1,234,567"));
  ASSERT_GE(food.size(), 4);
  EXPECT_EQ(food[2], "") << "no spending on the first";
  EXPECT_EQ(food[3], QStringLiteral("1,200")) << "an expense shows positive";
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

// The ruling and the rokuyo line under the days are the data set's settings, as the library
// reads them from the work folder's settings file (the program's own values never reach it).
TEST_F(Report30HandOffTest, TheWindowTakesItsRulingAndRokuyoLineFromTheDataSet) {
  struct Case {
    int lineMode, rokuyo;
    bool vertical, horizontal;
  };
  // Mode 1 gives horizontal lines only, 3 gives both and 0 gives none. The first and last cases
  // share rokuyo 0 but differ in ruling, which lets their strip heights be compared.
  const Case cases[] = {{1, 0, false, true}, {3, 1, true, true}, {0, 0, false, false}};
  std::vector<int> stripHeights;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ViewLineMode " << c.lineMode << ", RokuyoMode " << c.rokuyo);
    {
      // The values must be on disk before the report opens, since the library reads the file
      // itself; UpdateFile writes them out.
      nk::MemIniFile ini(nk::WorkSettingsFile());
      ini.WriteInteger(QStringLiteral("SYSTEM"), QStringLiteral("ViewLineMode"), c.lineMode);
      ini.WriteInteger(QStringLiteral("SYSTEM"), QStringLiteral("RokuyoMode"), c.rokuyo);
      ASSERT_TRUE(ini.UpdateFile());
    }
    ScopedMessageResponder answers;
    nk::ReportRequest r;
    r.reportName = QStringLiteral("マネービュアー　報告書");
    r.keys = nk::MoneyViewerReportKeys();
    nk::AddCommonReportKeys(r, nullptr, false);
    r.rows = nk::MoneyViewerReportRows();
    // Both flags start as the opposite of what is expected, so a check box that is missing or has
    // another caption fails the case instead of passing by chance.
    bool vertical = !c.vertical, horizontal = !c.horizontal;
    // If no paint box is wide enough, -1 remains; for the first case the check for a height above
    // 0 then fails.
    int strip = -1;
    const bool opened = RunOnModal([&] { nk::ExecuteReportRequest(r); },
                                   {[&](QWidget* report) {
                                      for (QCheckBox* box : report->findChildren<QCheckBox*>()) {
                                        if (box->text() == QStringLiteral("縦罫線")) vertical = box->isChecked();
                                        if (box->text() == QStringLiteral("横罫線")) horizontal = box->isChecked();
                                      }
                                      // The title strip: the paint box as wide as the page.
                                      for (QWidget* w : report->findChildren<QWidget*>())
                                        if (QByteArray(w->metaObject()->className()) == "TPaintBoxEs" && w->width() > 500)
                                          strip = w->height();
                                    },
                                    [&](QWidget* report) { UserKey(report, Qt::Key_Escape); }});
    EXPECT_TRUE(opened);
    EXPECT_EQ(vertical, c.vertical);
    EXPECT_EQ(horizontal, c.horizontal);
    stripHeights.push_back(strip);
  }
  ASSERT_EQ(stripHeights.size(), 3u);
  EXPECT_GT(stripHeights[0], 0);
  EXPECT_GT(stripHeights[1], stripHeights[0]) << "the rokuyo line adds a row to the strip";
  // Equal heights with and without horizontal ruling show that the extra height comes from the
  // rokuyo line and not from the line mode.
  EXPECT_EQ(stripHeights[2], stripHeights[0]);
}

}  // namespace
}  // namespace nktest
