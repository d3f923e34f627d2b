#pragma once
// A main window in its own per-user folder with stand-in frames: every frame call of the call
// table writes a line into `log`, so a test sees what the window asked of its frames. Helpers run
// the window's real event loop while a test acts on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/TestSupport.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/data/CatalogueFixture.h"  // readable failures for texts

namespace nktest {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nk::ResetMainFormCalls();
    nk::ResetLifecycleLinks();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UserPath = MakeScratchSubdir(QStringLiteral("win-%1-%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                                   QString::fromLatin1(info->name()))) +
               QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    ResourcePath = UserPath + QStringLiteral("Resource/");  // no glyph files: the bar draws its own
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
    FrameType = ftNone;
    DataFileName.clear();
    MaintenanceMode = 0;
    ViewType = vtBase;
    BudgetMode = amActual;
    ActualListType = 0;
    RegisterReading = false;
    LineCutRunning = false;
    DataChanged = false;
    BtnCaption = true;
    FontSize = 10;
    DispUnit = 1;
    // The catalogue a fresh process starts with (no lists): a test run before this one may have
    // filled them, and the menus follow them (brand-holding rows enable 投資の分析, a foreign
    // currency makes 通貨のレート open the rate window instead of saying there is none).
    for (TStringListEs** list : {&AccountList, &CategoryList, &MTypeList, &BrandList}) {
      delete *list;
      *list = nullptr;
    }
    AccGraphList.clear();
  }
  void TearDown() override {
    form.reset();
    RegisterReading = false;
    LineCutRunning = false;
    nk::ResetMainFormCalls();
    nk::ResetLifecycleLinks();
  }

  // Every frame member of the call table logs its call.
  void WireStandInFrames() {
    nk::MainFormCalls& c = nk::MainFormServices();
    c.BudViewSetDispUnit = [this](int unit, const QString& caption) { Log(QStringLiteral("BudUnit %1 %2").arg(unit).arg(caption)); };
    c.BudViewFrameInit = [this] { Log(QStringLiteral("BudInit")); };
    c.InfoViewFrameInit = [this] { Log(QStringLiteral("InfoInit")); };
    c.InvViewFrameInit = [this] { Log(QStringLiteral("InvInit")); };
    c.InfoViewFrameActivate = [this] { Log(QStringLiteral("InfoActivate")); };
    c.InvViewFrameActivate = [this] { Log(QStringLiteral("InvActivate")); };
    c.BudViewCloseClick = [this] { Log(QStringLiteral("BudClose")); };
    c.InfoViewCloseClick = [this] { Log(QStringLiteral("InfoClose")); };
    c.InvViewCloseClick = [this] { Log(QStringLiteral("InvClose")); };
    c.ActualClosed = [this] { return Log(QStringLiteral("ActualClosed")), registerCloses; };
    c.BaseViewFrameReshow = [this] { Log(QStringLiteral("BaseReshow")); };
    c.BudViewFrameReshow = [this] { Log(QStringLiteral("BudReshow")); };
    c.ActualFrameReshow = [this] { Log(QStringLiteral("ActualReshow")); };
    c.BudViewGridKeyPress = [this](QChar key) { Log(QStringLiteral("BudKey %1").arg(key.unicode())); };
    c.BaseViewSideJump = [this] { Log(QStringLiteral("SideJump")); };
    c.InvViewGridNextCell = [this](int key) { Log(QStringLiteral("InvNext ") + Direction(key)); };
    c.ActualGridNextCell = [this](int key) { Log(QStringLiteral("ActualNext ") + Direction(key)); };
    c.ActualScrollState = [this] { return scroll; };
    c.SetActualScrollPos = [this](int position) {
      scroll.position = position;
      Log(QStringLiteral("Scroll %1").arg(position));
    };
    c.ActualImportBtnReady = [this] { return importReady; };
    c.SetActualSearchHint = [this](const QString& hint) { actualSearchHint = hint; };
  }

  // Every command of the speed bar logs its call.
  void WireSpeedBarCommands() {
    nk::MainFormCalls& c = nk::MainFormServices();
    c.AccAddMenuClick = [this] { Log(QStringLiteral("AccAdd")); };
    c.CalendarMenuClick = [this] { Log(QStringLiteral("Calendar")); };
    c.ReportBtnClick = [this] { Log(QStringLiteral("Report")); };
    c.BRateMenuClick = [this] { Log(QStringLiteral("BRate")); };
    c.FontSizeComboSelected = [this](int index) { Log(QStringLiteral("FontSize %1").arg(index)); };
    c.SearchBtnClick = [this] { Log(QStringLiteral("Search")); };
    c.SearchMenuClick = [this] { Log(QStringLiteral("SearchMenu")); };
    c.CalcuratorMenuClick = [this] { Log(QStringLiteral("Calc")); };
    c.PalmMenuClick = [this] { Log(QStringLiteral("Palm")); };
    c.DownLoadMenuClick = [this](int type) { Log(QStringLiteral("DownLoad %1").arg(type)); };
  }

  static QString Direction(int key) {
    if (key == Qt::Key_Return) return QStringLiteral("fwd");
    if (key == Qt::Key_Backspace) return QStringLiteral("back");
    return QString::number(key);
  }

  TMainForm& MakeForm() {
    form = std::make_unique<TMainForm>();
    form->setGeometry(0, 0, 820, 420);
    // Shown once here: showing runs the show handler, which with no data set goes to ftNone.
    form->show();
    QApplication::setActiveWindow(form.get());
    return *form;
  }

  // Shows the window, runs its event loop, performs `act` from inside the loop and returns when
  // the loop ended.
  void RunWindow(const std::function<void()>& act) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      act();
      loop.quit();
    });
    loop.exec();
  }

  void Log(const QString& entry) { log << entry; }
  QString SettingsFile() const { return TempDBPath + QStringLiteral("Nokaru.BTF"); }

  std::unique_ptr<TMainForm> form;
  QStringList log;
  bool registerCloses = true;
  bool importReady = false;
  nk::RegisterScrollState scroll;
  QString actualSearchHint;
};

}  // namespace nktest
