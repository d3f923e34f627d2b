// From NK6 to the diary report window of the built report library, as a user goes: through the
// report menu (the diary windows closed first, every day with a diary in the menu's period shown)
// and through the diary list's report button (exactly the days the list shows).
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include "controls/ProgBar.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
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
#include "viewers/DataDiary.h"
#include "viewers/DiarySet.h"

namespace nktest {
namespace {

// Opens the diary report the way a user does, once from the report menu and once from the diary
// list, and compares the days shown with those expected. The fixture fills scratch tables and
// settings and copies the report library into a scratch program folder before any window opens.
// The report window is examined through its Qt class name and its PageRows property. Since the
// windows are modal and open on top of each other, their steps are nested in the same way.
const QString kEntry = QStringLiteral("日記　報告書");

class Report11MenuTest : public ::testing::Test {
 protected:
  // The order matters: the environment variable is set before SetUserPaths reads the folders, the
  // tables exist before days are written, and ProgramPath points at the copied library before the
  // library calls are reset.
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
      // The block ends the ini object's life before the lists are written to the same file.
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
    // Diary days of this year (the menu's period) and one of last year.
    newYear_ = GetPeriodDate(duYearly, 0, nk::Today());
    engine_->DiaryWrite(FormatDateText(newYear_), QStringLiteral("元日\r\n初詣に行った"));
    engine_->DiaryWrite(FormatDateText(newYear_ + 2), QStringLiteral("仕事始め"));
    engine_->DiaryWrite(FormatDateText(newYear_ - 5), QStringLiteral("昨年の大掃除"));
    engine_->ViewerMake(false);

    hostProgramPath_ = ProgramPath;
    ProgramPath = MakeScratchSubdir(QStringLiteral("program")) + u'/';
    ASSERT_TRUE(QFile::copy(QStringLiteral(NK_REPORT_LIBRARY), ProgramPath + nk::kReportLibraryFile));
    nk::ResetReportLibraryCalls();
    nk::ResetMainFormCalls();
    nk::MainFormServices().ViewerPeriodState = nullptr;
    FrameType = ftNone;
    ReportName.clear();
  }
  // DataForm is only a borrowed pointer to engine_, so it is cleared before the engine is
  // destroyed.
  void TearDown() override {
    ProgramPath = hostProgramPath_;
    ReportName.clear();
    nk::ResetMainFormCalls();
    DataForm = nullptr;
    engine_.reset();
  }
  // The days of the rows of the report window's page.
  static QStringList Days(QWidget* report) {
    // Continuation rows have an empty date and are skipped, so the two-line New Year's Day counts
    // once. A window without the property gives an empty list.
    QStringList days;
    for (const QString& row : report->property("PageRows").toStringList())
      if (!GetTabField(row, 1).isEmpty()) days << GetTabField(row, 1);
    return days;
  }

  std::unique_ptr<TDataForm> engine_;
  QString hostProgramPath_;
  TDateTime newYear_ = 0;
};

TEST_F(Report11MenuTest, TheMenuShowsEveryDayWithADiaryInItsPeriod) {
  ScopedMessageResponder answers;
  int closed = 0;
  // Stands in for closing the diary windows: it counts the calls and answers true, so that the
  // menu goes on.
  nk::MainFormServices().CloseDiaryWindows = [&] {
    ++closed;
    return true;
  };
  TPrnMenuForm form(nullptr);
  {
    // Signals are blocked while the tab is set, and the change handler is then called by hand, so
    // it runs whether or not the index changed.
    const QSignalBlocker block(form.ReportTypeTab);
    form.ReportTypeTab->setCurrentIndex(0);
  }
  form.ReportTypeTabChange();
  QString windowClass;
  QStringList days;
  // Stays at -1 if the report window is never reached, which differs from a count of 0.
  int closedBefore = -1;
  bool opened = false;
  RunModal(&form, {[&] {
                     const QList<QListWidgetItem*> items = form.MenuListBox->findItems(kEntry, Qt::MatchExactly);
                     ASSERT_EQ(items.size(), 1);
                     // The item's rectangle is in viewport coordinates, so the click goes to the
                     // viewport and not to the list box.
                     UserClick(form.MenuListBox->viewport(), form.MenuListBox->visualItemRect(items[0]).center());
                   },
                   [&] { UserClick(form.NextBtn); },
                   [&] {
                     opened = RunOnModal([&] { UserClick(form.NextBtn); },
                                         {[&](QWidget* report) {
                                            // Read while the report is still open, so a later
                                            // closing cannot be counted.
                                            closedBefore = closed;
                                            windowClass = QString::fromLatin1(report->metaObject()->className());
                                            days = Days(report);
                                          },
                                          [&](QWidget* report) { UserKey(report, Qt::Key_Escape); }});
                   },
                   [&] { UserClick(form.CancelBtn); }});
  EXPECT_TRUE(opened);
  EXPECT_EQ(windowClass, "nk::repo::TReport11Form");
  EXPECT_EQ(closedBefore, 1) << "the diary windows are closed before the report";
  // The day five days before the year's start lies outside the menu's period and must be missing.
  EXPECT_EQ(days, QStringList({FormatDateText(newYear_), FormatDateText(newYear_ + 2)}));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

TEST_F(Report11MenuTest, TheDiaryListShowsExactlyItsDays) {
  ScopedMessageResponder answers;
  QStringList listed, days;
  QString windowClass;
  bool opened = false;
  // ExecuteDiarySet does not return until the list is closed, so the steps are started beforehand
  // by a timer. It looks every 5 ms for the visible list and tries again up to 400 times, about
  // two seconds. The counter is captured by value because the call that set it has returned by
  // then.
  std::function<void(int)> act = [&](int tries) {
    QTimer::singleShot(5, [&, tries] {
      auto* list = qobject_cast<TDiarySetForm*>(QApplication::activeModalWidget());
      if (list == nullptr || !list->isVisible()) {
        if (tries > 0) act(tries - 1);
        return;
      }
      // Taken from the list itself before the report opens, so the expectation follows whatever
      // the list shows.
      for (const QStringList& row : nk::DiaryReportRows(list->DiaryList)) listed << row.value(0);
      opened = RunOnModal([&] { UserClick(list->ReportBtn); },
                          {[&](QWidget* report) {
                             windowClass = QString::fromLatin1(report->metaObject()->className());
                             days = Days(report);
                           },
                           [&](QWidget* report) { UserKey(report, Qt::Key_Escape); }});
      // Closing the list lets ExecuteDiarySet return and the checks below run.
      UserClick(list->CloseBtn);
    });
  };
  act(400);
  ExecuteDiarySet(false);
  EXPECT_TRUE(opened);
  EXPECT_EQ(windowClass, "nk::repo::TReport11Form");
  // Two empty lists would be equal, so the list must have shown something first.
  ASSERT_FALSE(listed.isEmpty());
  EXPECT_EQ(days, listed);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

}  // namespace
}  // namespace nktest
