// nkbench's report request against the report menu's: for every report with an option page, the
// request the menu hands over when the user opens the page and presses its report button, and
// the one nkbench writes for the same period, are the same file byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include "bench/nkbench/MenuReportRequest.h"
#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/EditEs.h"
#include "data/CatalogueFixture.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "shell/MainFormCalls.h"
#include "shell/PrnMenu.h"
#include "shell/PrnMenuRules.h"
#include "store/FuncsDate.h"

namespace {

// The text of a request file (UTF-16 LE after its mark), for readable differences.
QString Utf16Text(const QByteArray& bytes) {
  const qsizetype skip = bytes.startsWith("\xFF\xFE") ? 2 : 0;
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + skip), (bytes.size() - skip) / 2);
}

class MenuReportRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nktest::FillCatalogue();
    ProgramTitle = QStringLiteral("ノカル６");
    UserPath = nktest::MakeScratchSubdir("menurequest") + "/";
    QDir().mkpath(UserPath + "Temp/TempDB");
    TempDBPath = UserPath + "Temp/TempDB/";
    ASSERT_TRUE(CreateUnicodeFile(TempDBPath + "Nokaru.BTF"));
    nk::ResetMainFormCalls();
    nk::MainFormServices().ViewerPeriodState = nullptr;
    FrameType = ftNone;
    ViewType = vtBase;
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = nk::EncodeDate(2015, 4, 1);
    ReportName.clear();
    // The library is not called: the request file it would read is kept instead.
    nk::ReportLibraryServices().Call = [this](nk::ReportLibrary, intptr_t, QString&) {
      requests_ << nktest::ReadAllBytes(nk::ReportRequestPath());
      return 0;
    };
  }
  void TearDown() override {
    nk::ResetReportLibraryCalls();
    nk::ResetMainFormCalls();
    ReportName.clear();
  }

  // The menu's request for the entry at its page's defaults, and the page's period as the
  // date fields show it.
  struct MenuRun {
    QByteArray request;
    QString date1, date2, sdate1, sdate2;
    QStringList messages;
  };
  MenuRun RunMenu(const QString& name) {
    MenuRun run;
    nktest::ScopedMessageResponder answer;
    requests_.clear();
    ReportName.clear();  // the menu opens on its list, not on the page of the last request
    TPrnMenuForm form(nullptr);
    {
      const QSignalBlocker block(form.ReportTypeTab);
      form.ReportTypeTab->setCurrentIndex(0);
    }
    form.ReportTypeTabChange();
    const auto shown = [](const TEditEs* e) { return e->isHidden() ? QString() : e->text(); };
    nktest::RunModal(&form, {[&] {
                               const QList<QListWidgetItem*> items = form.MenuListBox->findItems(name, Qt::MatchExactly);
                               ASSERT_EQ(items.size(), 1);
                               nktest::UserClick(form.MenuListBox->viewport(),
                                                 form.MenuListBox->visualItemRect(items[0]).center());
                             },
                             [&] { nktest::UserClick(form.NextBtn); },
                             [&] {
                               run.date1 = shown(form.DateEdit1);
                               run.date2 = shown(form.DateEdit2);
                               run.sdate1 = shown(form.SDateEdit1);
                               run.sdate2 = shown(form.SDateEdit2);
                               nktest::UserClick(form.NextBtn);
                             },
                             [&] { nktest::UserClick(form.CancelBtn); }});
    run.request = requests_.value(0);
    run.messages = answer.Texts();
    return run;
  }

  QList<QByteArray> requests_;
};

TEST_F(MenuReportRequestTest, NkbenchWritesWhatTheMenuWritesAtThePagesDefaults) {
  int compared = 0;
  for (const QString& name : nk::PrnReportEntries()) {
    SCOPED_TRACE(name.toStdString());
    if (!nk::PrnRefusal(name, false).isEmpty()) continue;  // no page opens
    const MenuRun menu = RunMenu(name);
    ASSERT_FALSE(menu.request.isEmpty()) << menu.messages.join(" / ").toStdString();
    // nkbench takes whole dates; a page of months shows "yyyy/mm".
    const auto day = [](const QString& text) { return text.size() == 7 ? text + QStringLiteral("/01") : text; };
    requests_.clear();
    ReportName.clear();  // as in a fresh nkbench
    nk::ExecuteReportRequest(
        nkbench::MenuReportRequest(name, day(menu.date1), day(menu.date2), menu.sdate1, menu.sdate2));
    ASSERT_EQ(requests_.size(), 1);
    const QString mine = Utf16Text(requests_[0]), menuText = Utf16Text(menu.request);
    EXPECT_EQ(mine, menuText);
    ++compared;
  }
  EXPECT_GE(compared, 10);
}

}  // namespace
