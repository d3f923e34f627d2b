#pragma once
// A data set with an empty diary for the diary window tests: the per-user and work folders in
// the test's scratch folder, the program's data module in DataForm, and a helper that runs the
// real event loop while a step acts through real events.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/TestSupport.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "viewers/Diary.h"
#include "viewers/DataDiary.h"

namespace nktest {

class DiaryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UserPath;
    savedTempDB_ = TempDBPath;
    savedForm_ = DataForm;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UserPath = MakeScratchSubdir(QStringLiteral("dw-%1").arg(QString::fromLatin1(info->name()))) + QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
    nk::ResetLifecycleLinks();
    form = new TDataForm;
    form->SetTableName(TempDBPath);
    form->DiaryTable->CreateTable();
    DataForm = form;
    DataChanged = false;
    DiaryFontSize = 10;
  }
  void TearDown() override {
    nk::DiaryWriteStepHook = nullptr;
    for (TDiaryForm* w : TDiaryForm::Windows()) delete w;
    DataForm = savedForm_;
    delete form;
    UserPath = savedUser_;
    TempDBPath = savedTempDB_;
  }

  // Runs the event loop; Step acts from inside it, then the loop ends.
  static void InLoop(const std::function<void()>& step) {
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
      step();
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Types Text into the widget key by key (also characters that have no key of their own).
  static void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }

  QStringList Lines(const QString& day) {
    QStringList lines;
    form->DiaryRead(day, &lines, 0);
    return lines;
  }

  // Where a screenshot goes when NK_SCREENSHOT names a folder (or a file beside which to put it).
  // Where a screenshot goes: the folder NK_SCREENSHOT names, else the test's own folder (the
  // pictures are then drawn and thrown away with it).
  static QString ShotPath(const QString& name) {
    const QString target = qEnvironmentVariable("NK_SCREENSHOT");
    if (target.isEmpty()) return UserPath + name;
    const QFileInfo fi(target);
    return fi.isDir() ? target + QLatin1Char('/') + name : fi.path() + QLatin1Char('/') + name;
  }

  TDataForm* form = nullptr;
  QString savedUser_, savedTempDB_;
  TDataForm* savedForm_ = nullptr;
};

}  // namespace nktest
