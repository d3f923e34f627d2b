#pragma once
// What the shell's data-set tests need of the program-wide state: the master lists (made empty,
// as the start-up makes them), a per-user folder with its Data and work folders, the installed
// program folder's resources (RESOURCE.BTF of the build), and a data module over the work folder
// in DataForm. Message boxes and the lifecycle links are reset after each test.
#include <gtest/gtest.h>

#include <QDir>

#include <memory>

#include "common/TestSupport.h"
#include "shell/MainFormCalls.h"
#include "shell/StartForm.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/PassWordForm.h"
#include "store/TypeDef.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {

class ShellDataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeCatalogueLists();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UserPath = MakeScratchSubdir(QStringLiteral("shell-%1-%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                                      QString::fromLatin1(info->name()))) +
               QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    for (const char* folder : {"Temp/TempDB", "Backup", "Data", "Output"}) QDir().mkpath(UserPath + QLatin1String(folder));
    RootPath = UserPath;
    ResourcePath = QStringLiteral(NK_PROGRAM_DIR "/Resource/");
    ProgramPath = QStringLiteral(NK_PROGRAM_DIR "/");
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
    if (ComputerName.isEmpty()) ComputerName = QStringLiteral("host");
    if (LoginUserName.isEmpty()) LoginUserName = QStringLiteral("user");
    BaseMTypeKey = QStringLiteral("00");
    BaseMTypeDecimals = 0;
    DataFileName.clear();
    DataChanged = false;
    FirstRun = false;
    MaintenanceMode = 0;
    HandheldFileList.clear();
    // A fresh process knows no recent data sets; a test before this one may have opened some.
    RecentDataFiles.fill(QString());
    nk::ResetLifecycleLinks();
    nk::ResetMainFormCalls();
    form_ = std::make_unique<TDataForm>();
    DataForm = form_.get();
  }
  void TearDown() override {
    nk::SetStartFormResponder({});
    nk::SetPassWordFormResponder({});
    nk::ResetLifecycleLinks();
    nk::ResetMainFormCalls();
    // The data set this test opened is gone with its module: a later test's main window would
    // otherwise try to read it again and close the tables of its own module.
    DataFileName.clear();
    DataChanged = false;
    FrameType = ftNone;
    DataForm = nullptr;
    form_.reset();
  }

  std::unique_ptr<TDataForm> form_;
};

}  // namespace nktest
