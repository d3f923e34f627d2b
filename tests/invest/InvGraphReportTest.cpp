// The price history and the portfolio reach their report windows from the analysis' report
// button: the program writes the request and calls the built report library from its program
// folder, whose window shows the analysis' brand, date and grouping and is closed by the user.
#include <QFile>
#include <QLabel>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "data/ReportRequest.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "tests/invest/InvViewFixture.h"

namespace nktest {
namespace {

class InvGraphReportTest : public InvViewTest {
 protected:
  void SetUp() override {
    InvViewTest::SetUp();
    hostProgramPath_ = ProgramPath;
    ProgramPath = MakeScratchSubdir("graph-program") + "/";
    ASSERT_TRUE(QFile::copy(QStringLiteral(NK_REPORT_LIBRARY), ProgramPath + nk::kReportLibraryFile));
    nk::ResetReportLibraryCalls();
    // The library finds the per-user folder as the program does, from the environment.
    keptUserPath_ = qgetenv("NK_USER_PATH");
    qputenv("NK_USER_PATH", UserPath.toLocal8Bit());
    // The data set's settings file as a saved data set holds it: the lists the library reads.
    const QString settings = nk::WorkSettingsFile();
    QFile::remove(settings);
    ASSERT_TRUE(CreateUnicodeFile(settings));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("MTYPE"), *MTypeList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("BRAND"), *BrandList, 0));
    SystemStartDate = nk::EncodeDate(2015, 1, 1);
    ReportName.clear();
  }
  void TearDown() override {
    ProgramPath = hostProgramPath_;
    qputenv("NK_USER_PATH", keptUserPath_);
    ReportName.clear();
    InvViewTest::TearDown();
  }
  void OpenAt(int type) {
    frame_->FrameInit();
    frame_->HDateEdit->SetAsDateTime(nk::EncodeDate(2024, 6, 30));
    frame_->DateEditExit();
    if (type != frame_->InvType) Run({Choose(frame_->InvTypeCombo, type)});
    ASSERT_EQ(frame_->InvType, type);
  }
  // Clicks the report button and records the report window's class and label texts.
  bool ClickReport(QString& windowClass, QStringList& labels, const QString& shot) {
    DataChanged = false;  // the library's result decides
    return RunOnModal([this] { QTest::mouseClick(frame_->ReportBtn, Qt::LeftButton); },
                      {[&](QWidget* report) {
                         windowClass = QString::fromLatin1(report->metaObject()->className());
                         for (QLabel* l : report->findChildren<QLabel*>())
                           if (l->isVisibleTo(report) && !l->text().isEmpty()) labels << l->text();
                         const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
                         if (!dir.isEmpty()) report->grab().save(dir + u'/' + shot);
                       },
                       [&](QWidget* report) { UserKey(report, Qt::Key_Escape); }});
  }
  QString hostProgramPath_;
  QByteArray keptUserPath_;
};

TEST_F(InvGraphReportTest, TheReportButtonOpensThePriceHistoryAndThePortfolio) {
  ScopedMessageResponder messages;
  QString windowClass;
  QStringList labels;
  OpenAt(3);
  EXPECT_TRUE(frame_->ReportBtn->isEnabled());
  ASSERT_TRUE(ClickReport(windowClass, labels, QStringLiteral("report38_from_analysis.png")));
  EXPECT_EQ(windowClass, "nk::repo::TReport38Form");
  EXPECT_FALSE(DataChanged);
  EXPECT_TRUE(labels.contains(QStringLiteral("評価日:2024/06/30"))) << labels.join(u'/').toStdString();
  EXPECT_TRUE(labels.filter(QStringLiteral("相場価格の推移：トヨタ自動車")).size() == 1) << labels.join(u'/').toStdString();

  windowClass.clear();
  labels.clear();
  OpenAt(4);
  ASSERT_TRUE(ClickReport(windowClass, labels, QStringLiteral("report39_from_analysis.png")));
  EXPECT_EQ(windowClass, "nk::repo::TReport39Form");
  EXPECT_TRUE(labels.contains(QStringLiteral("ポートフォリオ：銘柄別(投資額順)"))) << labels.join(u'/').toStdString();
  EXPECT_TRUE(frame_->isEnabled());
  EXPECT_FALSE(DataChanged);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'/').toStdString();
}

}  // namespace
}  // namespace nktest
