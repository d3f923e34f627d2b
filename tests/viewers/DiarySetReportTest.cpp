// The diary list's report button: the request and the listed days handed to the report library.
#include <QApplication>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

#include "DiaryFixture.h"
#include "common/TestSupport.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "store/FuncsDate.h"
#include "viewers/DiarySet.h"

namespace {

using nktest::DiaryWindowTest;

// Fixture that puts a lambda in place of the report library's call and records what exists at the
// moment of that call; the tests check the recorded members after the list has closed.
class DiarySetReportTest : public nktest::DiaryWindowTest {
 protected:
  void SetUp() override {
    DiaryWindowTest::SetUp();
    SystemStartDate = ParseDate("2024/01/01");
    form->DiaryWrite("2024/05/01", "買い物に行った");
    form->DiaryWrite("2024/06/01", "散歩");
    nk::ReportLibraryServices().Call = [this](nk::ReportLibrary library, intptr_t, QString&) {
      ++calls;
      graph = library == nk::ReportLibrary::Graph;
      // Both files are read during the call, so the checks see what the library would find at that
      // point.
      request = nktest::ReadAllBytes(nk::ReportRequestPath());
      rows = nktest::ReadAllBytes(nk::RepoDataPath());
      listEnabled = QApplication::activeModalWidget() && QApplication::activeModalWidget()->isEnabled();
      return 0;
    };
  }
  void TearDown() override {
    // The lambda holds this fixture's pointer, so it must be gone before the fixture is.
    nk::ResetReportLibraryCalls();
    DiaryWindowTest::TearDown();
  }

  int calls = 0;
  // Starts at the opposite of the expected value, as listEnabled does, so an unset member cannot
  // pass.
  bool graph = true;
  bool listEnabled = true;
  QByteArray request, rows;
};

TEST_F(DiarySetReportTest, ListedDaysGoToTheReport) {
  bool buttonEnabled = false;
  // Acts once the list runs its modal loop (tried for about two seconds).
  std::function<void(int)> act = [&](int tries) {
    // tries is copied because the timer fires after act has returned; the other captures live
    // until the test ends.
    QTimer::singleShot(5, [&, tries] {
      auto* list = qobject_cast<TDiarySetForm*>(QApplication::activeModalWidget());
      if (list == nullptr || !list->isVisible()) {
        if (tries > 0) act(tries - 1);
        return;
      }
      buttonEnabled = list->ReportBtn->isEnabled();
      QTest::mouseClick(list->ReportBtn, Qt::LeftButton);
      QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
    });
  };
  // Scheduled first, since ExecuteDiarySet blocks until the click on CloseBtn.
  act(400);
  ExecuteDiarySet(false);
  EXPECT_TRUE(buttonEnabled);
  ASSERT_EQ(calls, 1);
  EXPECT_FALSE(graph);
  EXPECT_FALSE(listEnabled);  // disabled while the library runs
  // A UTF-16LE byte order mark, then one CRLF-ended line for each day written in SetUp.
  EXPECT_EQ(rows, QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(u"2024/05/01\r\n2024/06/01\r\n"));
  const QString path = nk::ReportRequestPath();
  const nk::MemIniFile ini(path);
  EXPECT_EQ(ini.ReadSection("REPORT"), QStringList({"REPORTNAME", "REPORTDATE1", "REPORTDATE2", "SystemStartDate",
                                                    "OperationMode", "Bounds"}));
  EXPECT_EQ(ini.ReadString("REPORT", "REPORTNAME", ""), "日記　報告書");
  EXPECT_EQ(ini.ReadString("REPORT", "REPORTDATE1", ""), "2024/01/01");
  EXPECT_FALSE(ini.SectionExists("KEYLIST"));
}

TEST_F(DiarySetReportTest, PlaceholderGivesNoRow) {
  EXPECT_TRUE(nk::DiaryReportRows({nk::DiaryPlaceholderRow()}).isEmpty());
  // One row with one column remains: the leading ".2" and everything from the tab on are dropped.
  EXPECT_EQ(nk::DiaryReportRows({".22024/05/01\t2024/05/01(Wed) : a"}), QList<QStringList>({{"2024/05/01"}}));
}

}  // namespace
