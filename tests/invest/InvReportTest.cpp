// The investment analysis' report request: the request file per analysis against golden files,
// the forecast's entries in its rows, the stand-in library's result, and the failures that must
// not reach the library (missing library, an unwritable request).
#include "invest/InvReport.h"

#include <QDir>
#include <QFile>

#include "common/TestSupport.h"
#include "invest/BRateView.h"
#include "platform/Cp932.h"
#include "store/CommonIni.h"
#include "tests/invest/InvViewFixture.h"
#include "tests/invest/InvestDialogFixture.h"

namespace nktest {
namespace {

QString StandInLog(const QString& dir) {
  QFile f(dir + "/StandIn.log");
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class InvReportTest : public InvViewTest {
 protected:
  void SetUp() override {
    InvViewTest::SetUp();
    ProgramPath = MakeScratchSubdir("program") + "/";
    logDir_ = MakeScratchSubdir("standin");
    qputenv("NK_STANDIN_DIR", logDir_.toLocal8Bit());
    qputenv("NK_STANDIN_TEMP", (UserPath + "Temp").toLocal8Bit());
    qputenv("NK_STANDIN_RESULT", "0");
    nk::ResetReportLibraryCalls();
    ASSERT_TRUE(CreateUnicodeFile(TempDBPath + "Nokaru.BTF"));
    SystemStartDate = nk::EncodeDate(2015, 1, 1);
    MaintenanceMode = 0;
    DataChanged = false;
  }
  void TearDown() override {
    ReportName.clear();
    InvViewTest::TearDown();
  }
  void InstallStandIn() { ASSERT_TRUE(QFile::copy(NK_REPORT_STANDIN, ProgramPath + nk::kReportLibraryFile)); }
  // The view at a fixed evaluation date showing analysis `type`.
  void OpenAt(int type) {
    frame_->FrameInit();
    frame_->HDateEdit->SetAsDateTime(nk::EncodeDate(2024, 6, 30));
    frame_->DateEditExit();
    if (type != frame_->InvType) Run({Choose(frame_->InvTypeCombo, type)});
    ASSERT_EQ(frame_->InvType, type);
  }
  std::function<void()> ClickReport() {
    return [this] { QTest::mouseClick(frame_->ReportBtn, Qt::LeftButton); };
  }
  // The request the stand-in library received, as text.
  QString Received() const {
    const QByteArray bytes = ReadAllBytes(logDir_ + "/StandIn.ReportExec.BTF");
    if (!bytes.startsWith("\xFF\xFE")) return QStringLiteral("<not UTF-16 with its mark>");
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  }
  // A golden request with the window's bounds put in for "{BOUNDS}".
  QString Golden(const QString& name) const {
    QString text = QString::fromUtf8(ReadAllBytes(FixturePath("invest/" + name)));
    text.replace("\r\n", "\n").replace("\n", "\r\n");
    return text.replace("{BOUNDS}", nk::ReportBounds(frame_->window()));
  }
  QString logDir_;
};

TEST_F(InvReportTest, EachListAnalysisSendsItsKeysAndRows) {
  InstallStandIn();
  for (int type : {0, 2}) {
    OpenAt(type);
    Run({ClickReport()});
    EXPECT_EQ(Received(), Golden(QStringLiteral("InvReport%1.BTF").arg(type))) << type;
  }
  EXPECT_EQ(StandInLog(logDir_), "ReportExec parent=1 repodata=0\nReportExec parent=1 repodata=0\n");
  EXPECT_EQ(ReportName, "投資の分析　報告書");
  EXPECT_TRUE(frame_->isEnabled());
  EXPECT_FALSE(DataChanged);
}

TEST_F(InvReportTest, TheForecastSendsTheUsersEntriesAndByBrandInBaseCurrency) {
  InstallStandIn();
  OpenAt(1);
  // A sell quantity typed into the yen stock's cell, then the list by brand kind in yen.
  const int row = static_cast<int>(Names().indexOf("+2 ソニーグループ")) + 1;
  ASSERT_GT(row, 0);
  Run({[&] { QTest::mouseClick(GridView(), Qt::LeftButton, {}, CellPoint(12, row)); }});
  QTest::qWait(50);
  ASSERT_TRUE(frame_->Panel->isVisible());
  Run({[&] {
    QTest::keyClick(window_->windowHandle(), '4');
    QTest::keyClick(window_->windowHandle(), '0');
    QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
  }});
  QTest::qWait(50);
  Run({ClickReport()});
  EXPECT_EQ(Received(), Golden("InvReport1.BTF"));

  Run({[&] {
    QTest::mouseClick(frame_->BaseMTypeCheckBox, Qt::LeftButton, {}, QPoint(6, frame_->BaseMTypeCheckBox->height() / 2));
  }});
  Run({Choose(frame_->InvKindCombo, 1), ClickReport()});
  const nk::MemIniFile got(logDir_ + "/StandIn.ReportExec.BTF");
  EXPECT_EQ(got.ReadString("REPORT", "InvKind", ""), "1");
  EXPECT_EQ(got.ReadString("REPORT", "AsBaseMType", ""), "1");
  QStringList rows;
  ReadIniList(logDir_ + "/StandIn.ReportExec.BTF", "INVEST", rows, 0);
  ASSERT_EQ(rows.size(), frame_->InvestList->Count());
  for (int i = 0; i < rows.size(); ++i)
    for (int f : {1, 2, 13, 14, 16}) EXPECT_EQ(GetTabField(rows[i], f), GetTabField((*frame_->InvestList)[i], f)) << i;
}

TEST_F(InvReportTest, PriceHistoryAndPortfolioWithNothingHeld) {
  form_->TradeTable->CreateTable();
  BrandList->Clear();  // no brand to choose
  InstallStandIn();
  // No brand chosen: index -1, no brand, the base currency as reference.
  OpenAt(3);
  Run({ClickReport()});
  EXPECT_EQ(Received(), Golden("InvReport3.BTF"));
  OpenAt(4);
  Run({ClickReport()});
  EXPECT_EQ(Received(), Golden("InvReport4.BTF"));
}

// The price history's choice reaches the request: its first brand, with its name as the field
// shows it.
TEST_F(InvReportTest, PriceHistorySendsTheBrandItShows) {
  form_->TradeTable->CreateTable();
  InstallStandIn();
  OpenAt(3);
  Run({ClickReport()});
  const nk::MemIniFile got(logDir_ + "/StandIn.ReportExec.BTF");
  EXPECT_EQ(got.ReadString("REPORT", "BRateIndex", ""), "0");
  EXPECT_EQ(got.ReadString("REPORT", "BRateBrand", ""), "10001");
  EXPECT_EQ(got.ReadString("REPORT", "BRateMType", ""), "JP");
  EXPECT_TRUE(got.ReadString("REPORT", "BrandName", "").contains(QStringLiteral("トヨタ自動車")));
}

// A dollar fund's legend is written under the dollar's symbol with its decimals: the report gets
// the holding's figures in dollars, as the window's summary shows them, not their value in yen.
TEST_F(InvReportTest, PriceHistoryOfADollarBrandSendsItsFiguresInDollars) {
  InstallStandIn();
  OpenAt(3);
  const QStringList entries = nk::MakeBrandPickList(frame_->BRateView->BRateList);
  int entry = -1;
  for (int i = 0; i < entries.size(); ++i)
    if (GetTabField(entries[i], 1) == u"米国株ファンド") entry = i;
  ASSERT_GE(entry, 0);
  Run({[&] {
    QTimer::singleShot(0, [entry] {
      TPopListForm* p = OpenPickList();
      ASSERT_NE(p, nullptr);
      for (int i = p->CurrentRow; i < entry; ++i) QTest::keyClick(p->Grid, Qt::Key_Down);
      for (int i = p->CurrentRow; i > entry; --i) QTest::keyClick(p->Grid, Qt::Key_Up);
      QTest::keyClick(p->Grid, Qt::Key_Return);
    });
    QTest::mouseClick(frame_->BRateView->BRateBrandBtn, Qt::LeftButton);
  }});
  ASSERT_EQ(frame_->BRateView->BRateBrand, "20001");
  Run({ClickReport()});
  const nk::MemIniFile got(logDir_ + "/StandIn.ReportExec.BTF");
  EXPECT_EQ(got.ReadString("REPORT", "BRateBrand", ""), "20001");
  QStringList rows;
  ReadIniList(logDir_ + "/StandIn.ReportExec.BTF", "BRATE", rows, 0);
  const int index = got.ReadString("REPORT", "BRateIndex", "").toInt();
  ASSERT_TRUE(index >= 0 && index < rows.size()) << index;
  const QString row = rows[index];
  // 30 units at $125: the price and the value in dollars.
  EXPECT_EQ(ParseFloat(GetTabField(row, 8)), 30);
  EXPECT_EQ(ParseFloat(GetTabField(row, 14)), 125);
  EXPECT_EQ(ParseFloat(GetTabField(row, 15)), 3750);
  // Every held row as the window's summary reads it.
  EXPECT_EQ(rows, frame_->BRateView->BRateShowList);
}

TEST_F(InvReportTest, AResultOfOneMarksTheDataSetChangedAndAStaleRequestLeavesNothing) {
  InstallStandIn();
  OpenAt(0);
  // Another report's request: none of its keys or sections may reach this one.
  ASSERT_TRUE(WriteAllBytes(nk::ReportRequestPath(),
                            QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(u"[REPORT]\r\nREPORTNAME=x\r\nREPORTDATE1=2024/01/01\r\n"
                                                        "PFolioType=2\r\n\r\n[KEYLIST]\r\nKEY1=a\r\nCOUNT=1\r\n"
                                                        "[PFOLIO]\r\n1=x\r\nCOUNT=1\r\n")));
  ASSERT_TRUE(WriteAllBytes(nk::RepoDataPath(), "rows of another report"));
  qputenv("NK_STANDIN_RESULT", "1");
  Run({ClickReport(), ClickReport()});
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(StandInLog(logDir_), "ReportExec parent=1 repodata=0\nReportExec parent=1 repodata=0\n");
  const nk::MemIniFile got(logDir_ + "/StandIn.ReportExec.BTF");
  EXPECT_EQ(got.ReadSections(), QStringList({"REPORT", "INVEST"}));
  EXPECT_EQ(got.ReadSection("REPORT"), QStringList({"REPORTNAME", "SystemStartDate", "OperationMode", "InvestDate",
                                                    "InvType", "InvKind", "AsBaseMType", "Bounds"}));
  // The library reads the account and category lists as they are in memory.
  QStringList accounts;
  ReadIniList(TempDBPath + "Nokaru.BTF", "ACCOUNT", accounts, 0);
  EXPECT_EQ(accounts, AccountList->Lines());
}

TEST_F(InvReportTest, ABrandNameOutsideTheAnsiCodePageSurvives) {
  InstallStandIn();
  const QString name = QStringLiteral("Ⅻ 한국 𠮷野家");
  ASSERT_FALSE(nk::IsAnsiSafe(name));
  BrandList->Put(1, SetTabField((*BrandList)[1], 2, name));
  OpenAt(0);
  Run({Choose(frame_->InvKindCombo, 1), ClickReport()});  // by brand: the rows carry brand names
  QStringList rows;
  ReadIniList(logDir_ + "/StandIn.ReportExec.BTF", "INVEST", rows, 0);
  bool found = false;
  for (const QString& r : rows) found = found || GetTabField(r, 2) == name;
  EXPECT_TRUE(found);
}

TEST_F(InvReportTest, AMissingLibraryOrAnUnwritableRequestSaysSoAndKeepsTheViewUsable) {
  // A program folder of its own: a library once loaded from a path stays loaded.
  ProgramPath = MakeScratchSubdir("program-without-library") + "/";
  OpenAt(0);
  {
    // No library in the program folder.
    ScopedMessageResponder messages;
    Run({ClickReport()});
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(nk::kReportLibraryFile)) << messages.Texts()[0].toStdString();
    EXPECT_TRUE(frame_->isEnabled());
  }
  InstallStandIn();
  {
    // The request cannot be written (a folder stands in its place): the library is not called.
    QFile::remove(nk::ReportRequestPath());
    ASSERT_TRUE(QDir().mkpath(nk::ReportRequestPath()));
    ScopedMessageResponder messages;
    Run({ClickReport()});
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains("Report.BTF")) << messages.Texts()[0].toStdString();
    EXPECT_EQ(StandInLog(logDir_), "");
    EXPECT_TRUE(frame_->isEnabled());
    ASSERT_TRUE(QDir().rmdir(nk::ReportRequestPath()));
  }
  Run({ClickReport()});
  EXPECT_EQ(StandInLog(logDir_), "ReportExec parent=1 repodata=0\n");
}

}  // namespace
}  // namespace nktest
