#pragma once
// A fresh home, configuration (registry), program and per-user folder for one test, set through
// the environment variables the start-up code reads, and the program-wide state reset before
// and after the test.
#include <QByteArray>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "store/TypeDef.h"

namespace nktest {

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) saved_.append(qgetenv(name));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base_ = MakeScratchSubdir(QStringLiteral("startup-%1-%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                                   QString::fromLatin1(info->name())));
    home_ = Sub(QStringLiteral("home"));
    program_ = Sub(QStringLiteral("program"));
    resource_ = Sub(QStringLiteral("program/Resource"));
    user_ = Sub(QStringLiteral("user"));
    qputenv("HOME", home_.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Sub(QStringLiteral("config")).toLocal8Bit());
    qputenv("NK_ROOT_PATH", program_.toLocal8Bit());
    qputenv("NK_USER_PATH", user_.toLocal8Bit());
    nk::FinalizeTypeDef();
  }
  void TearDown() override {
    nk::FinalizeTypeDef();
    for (int i = 0; i < kVariableCount; ++i) qputenv(kVariables[i], saved_.at(i));
  }

  QString Sub(const QString& name) const {
    const QString path = base_ + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
  }

  static constexpr int kVariableCount = 4;
  static constexpr const char* kVariables[kVariableCount] = {"HOME", "XDG_CONFIG_HOME", "NK_ROOT_PATH", "NK_USER_PATH"};
  QList<QByteArray> saved_;
  QString base_, home_, program_, resource_, user_;
};

}  // namespace nktest
