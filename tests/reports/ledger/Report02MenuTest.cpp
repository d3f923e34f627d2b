// From NK6's report menu to the account detail window of the built report library and back, as a
// user goes: the entry clicked, the option page accepted at its defaults (this year, the assets
// and liabilities), the library loaded from the program folder reads the work copy, its window
// shows the fixture's first line of the year and is closed by the user; the call returns 0.
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include "controls/ProgBar.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "shell/MainFormCalls.h"
#include "shell/PrnMenu.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/common/TestSupport.h"
#include "tests/common/UserInput.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {
namespace {

const QString kEntry = QStringLiteral("アカウント(口座)の明細　報告書");

class Report02MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    nk::SetProgBarWindowless(true);
    const QString user = MakeScratchSubdir(QStringLiteral("menu"));
    qputenv("NK_USER_PATH", user.toLocal8Bit());
    nk::SetUserPaths();
    QDir().mkpath(TempDBPath);
    FillCatalogue();
    StartMonthOfYear = 1;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = nk::EncodeDate(2015, 1, 1);
    CurMonthStart = GetPeriodDate(duMonthly, 0, nk::Today());
    ViewerLimitDate = GetPeriodDate(duYearly, 3, nk::Today());
    const QString settings = nk::WorkSettingsFile();
    QFile::remove(settings);
    ASSERT_TRUE(CreateUnicodeFile(settings));
    {
      nk::MemIniFile ini(settings);
      ini.WriteString(QStringLiteral("SYSTEM"), QStringLiteral("StartMonthOfYear"), QStringLiteral("1"));
      ASSERT_TRUE(ini.UpdateFile());
    }
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("ACCOUNT"), *AccountList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("CATEGORY"), *CategoryList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("MTYPE"), *MTypeList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("BRAND"), *BrandList, 0));

    engine_ = std::make_unique<TDataForm>();
    DataForm = engine_.get();
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             engine_->ActualTable, engine_->BudgetTable, engine_->NotesTable, engine_->TradeTable, engine_->ViewerTable,
             engine_->MRateTable, engine_->BRateTable, engine_->LoanTable, engine_->DiaryTable})
      t->CreateTable();
    engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2015/01/01"), 150);
    // This year's lines (the menu's period), the first on New Year's day.
    const TDateTime newYear = GetPeriodDate(duYearly, 0, nk::Today());
    Store(newYear, QStringLiteral("6A000001"), 250000, QStringLiteral("年始の入金"));
    Store(newYear + 1, QStringLiteral("7A000001"), -3800, QStringLiteral("初売り"));
    Store(newYear - 30, QStringLiteral("6A000001"), 1000, QStringLiteral("昨年の入金"));
    engine_->ViewerMake(false);

    hostProgramPath_ = ProgramPath;
    ProgramPath = MakeScratchSubdir(QStringLiteral("program")) + u'/';
    ASSERT_TRUE(QFile::copy(QStringLiteral(NK_REPORT_LIBRARY), ProgramPath + nk::kReportLibraryFile));
    // The library reads the base currency from the program folder's resource file, as the
    // program does: give it the fixture's, or every amount of a "JP" account would be foreign
    // and, without a rate, count as 0.
    ASSERT_TRUE(QDir().mkpath(ProgramPath + QStringLiteral("Resource")));
    QFile resource(ProgramPath + QStringLiteral("Resource/RESOURCE.BTF"));
    ASSERT_TRUE(resource.open(QIODevice::WriteOnly));
    resource.write(nk::ToAnsi(QStringLiteral("[SYSTEM]\r\nBASEMTYPE=JPY,JP\r\n[MTYPES]\r\nJPY=日本円,円,0\r\n")));
    resource.close();
    hostRoot_ = qgetenv("NK_ROOT_PATH");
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
    DataForm = nullptr;
    engine_.reset();
  }
  void Store(TDateTime date, const QString& cat, int64_t amount, const QString& memo) {
    TActData l;
    ActDataClear(l);
    l.JDate = FormatDateText(date);
    l.AccNo = QStringLiteral("1A000001");
    l.CatNo = cat;
    l.AValue = Currency::FromInt(amount);
    l.ActType = QStringLiteral("0000000");
    l.Notes = memo;
    QString actNo = QStringLiteral("000000000000");
    bool moved = false, renewed = false;
    engine_->ActualWrite(actNo, l, moved, renewed);
  }

  std::unique_ptr<TDataForm> engine_;
  QString hostProgramPath_;
  QByteArray hostRoot_;
};

TEST_F(Report02MenuTest, TheAccountDetailOpensFromTheMenuWithTheFirstLine) {
  ScopedMessageResponder answers;
  TPrnMenuForm form(nullptr);
  {
    const QSignalBlocker block(form.ReportTypeTab);
    form.ReportTypeTab->setCurrentIndex(0);
  }
  form.ReportTypeTabChange();
  std::vector<std::pair<nk::ReportLibrary, int>> calls;
  const auto real = nk::ReportLibraryServices().Call;
  nk::ReportLibraryServices().Call = [&](nk::ReportLibrary library, intptr_t window, QString& error) {
    const int r = real(library, window, error);
    calls.push_back({library, r});
    return r;
  };
  QString title, windowClass, caption;
  QStringList page;
  bool opened = false;
  const int result = RunModal(
      &form, {[&] {
                const QList<QListWidgetItem*> items = form.MenuListBox->findItems(kEntry, Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1);
                UserClick(form.MenuListBox->viewport(), form.MenuListBox->visualItemRect(items[0]).center());
              },
              [&] { UserClick(form.NextBtn); },
              [&] {
                opened = RunOnModal([&] { UserClick(form.NextBtn); },
                                    {[&](QWidget* report) {
                                       title = report->windowTitle();
                                       windowClass = QString::fromLatin1(report->metaObject()->className());
                                       page = report->property("PageTexts").toStringList();
                                       for (QLabel* label : report->findChildren<QLabel*>())
                                         if (label->text().startsWith(QStringLiteral("銀行"))) caption = label->text();
                                       const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
                                       if (!dir.isEmpty()) report->grab().save(dir + QStringLiteral("/report02_from_menu.png"));
                                     },
                                     [&](QWidget* report) { UserKey(report, Qt::Key_Escape); }});
              },
              [&] { UserClick(form.CancelBtn); }});
  EXPECT_TRUE(opened);
  EXPECT_EQ(title, kEntry);
  EXPECT_EQ(windowClass, "nk::repo::TReport02Form");
  // The page's caption names the account.
  EXPECT_TRUE(caption.startsWith(QStringLiteral("銀行:普通預金"))) << caption.toStdString();
  ASSERT_GE(page.size(), 2) << page.join(u'/').toStdString();
  EXPECT_TRUE(page.at(0).contains(QStringLiteral("繰越残高"))) << page.at(0).toStdString();
  EXPECT_TRUE(page.at(0).endsWith(QStringLiteral("2,000"))) << "opening 1,000 and last year's line";
  EXPECT_TRUE(page.at(1).contains(QStringLiteral("年始の入金"))) << page.at(1).toStdString();
  EXPECT_TRUE(page.at(1).contains(QStringLiteral("250,000")));
  EXPECT_EQ(result, mrCancel);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, nk::ReportLibrary::Report);
  EXPECT_EQ(calls[0].second, 0);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

// The budget against actual ("予算・実績対比", months) and the period comparison ("期間比較表") open
// their windows from their entries at the option page's defaults, one after the other as a user
// goes back to the menu.
TEST_F(Report02MenuTest, TheCategoryComparisonsOpenFromTheMenu) {
  // The first page holds the income: this year's 250,000 (and last year's 1,000 in the
  // comparison's earlier period) in the category, its folder and the income total.
  const struct {
    const char* entry;
    const char* windowClass;
    const char* salary;  // the salary category's row: name, then the amount columns
  } cases[] = {{"予算・実績対比", "Report07Form", "基本給\t0\t250,000\t250,000\t---"},
               {"期間比較表", "Report09Form", "基本給\t1,000\t250,000\t249,000\t25,000.00"}};
  for (const auto& c : cases) {
    const QString entry = QString::fromUtf8(c.entry);
    ScopedMessageResponder answers;
    // The main window's report menu opens the menu without a report named (a named one opens
    // straight on its option page, as a viewer's report button does).
    ReportName.clear();
    TPrnMenuForm form(nullptr);
    {
      const QSignalBlocker block(form.ReportTypeTab);
      form.ReportTypeTab->setCurrentIndex(0);
    }
    form.ReportTypeTabChange();
    QString title, windowClass;
    QStringList page;
    bool opened = false;
    RunModal(&form, {[&] {
                       const QList<QListWidgetItem*> items = form.MenuListBox->findItems(entry, Qt::MatchExactly);
                       ASSERT_EQ(items.size(), 1);
                       UserClick(form.MenuListBox->viewport(), form.MenuListBox->visualItemRect(items[0]).center());
                     },
                     [&] { UserClick(form.NextBtn); },
                     [&] {
                       opened = RunOnModal([&] { UserClick(form.NextBtn); },
                                           {[&](QWidget* report) {
                                              title = report->windowTitle();
                                              windowClass = report->objectName();
                                              page = report->property("PageTexts").toStringList();
                                              const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
                                              if (!dir.isEmpty())
                                                report->grab().save(dir + QStringLiteral("/%1_from_menu.png").arg(c.windowClass));
                                            },
                                            [&](QWidget* report) { UserKey(report, Qt::Key_Escape); }});
                     },
                     [&] { UserClick(form.CancelBtn); }});
    EXPECT_TRUE(opened) << c.entry << " " << answers.Texts().join(u'/').toStdString();
    EXPECT_EQ(title, entry);
    EXPECT_EQ(windowClass, QString::fromLatin1(c.windowClass));
    EXPECT_TRUE(page.contains(QString::fromUtf8(c.salary))) << c.entry << " " << page.join(u'/').toStdString();
    EXPECT_TRUE(answers.Texts().isEmpty()) << c.entry << " " << answers.Texts().join(u'/').toStdString();
  }
}

}  // namespace
}  // namespace nktest
