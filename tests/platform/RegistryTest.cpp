// The registry file: default values of keys below the current user's root, kept in an INI file
// under the XDG configuration folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/TestSupport.h"
#include "platform/Registry.h"

namespace {

// Points XDG_CONFIG_HOME at a fresh folder for one test and restores it afterwards.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_CONFIG_HOME");
    const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    config_ = nktest::MakeScratchSubdir(QStringLiteral("registry-") + name);
    qputenv("XDG_CONFIG_HOME", config_.toLocal8Bit());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

  QString config_;
  QByteArray saved_;
};

const QString kRoot = QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\RootPath");

TEST_F(RegistryTest, FileLivesUnderTheConfigFolder) {
  EXPECT_EQ(nk::RegistryFilePath(), config_ + QStringLiteral("/ORVIK/registry.ini"));
  // A relative XDG_CONFIG_HOME is not used (the XDG rule): the home's .config is.
  qputenv("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(nk::RegistryFilePath(), QDir::homePath() + QStringLiteral("/.config/ORVIK/registry.ini"));
}

TEST_F(RegistryTest, MissingKeyReadsAsAbsentAndEmpty) {
  QString value = QStringLiteral("stale");
  EXPECT_FALSE(nk::RegistryReadDefault(HKEY_CURRENT_USER, kRoot, value));
  EXPECT_TRUE(value.isEmpty());
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/srv/money")));
  EXPECT_FALSE(nk::RegistryReadDefault(HKEY_CURRENT_USER, QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\UserPath"), value));
  // The same path under another root is another key.
  EXPECT_FALSE(nk::RegistryReadDefault(HKEY_LOCAL_MACHINE, kRoot, value));
}

TEST_F(RegistryTest, KeyPathsCompareWithoutCaseAndStraySeparators) {
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/home/u/ORVIK")));
  for (const QString& spelling : {QStringLiteral("SOFTWARE\\ORVIK\\ノカル６\\RootPath"),
                                  QStringLiteral("\\software\\orvik\\ノカル６\\ROOTPATH\\"),
                                  QStringLiteral("\\\\SOFTWARE\\\\ORVIK\\ノカル６\\RootPath")}) {
    QString value;
    EXPECT_TRUE(nk::RegistryReadDefault(HKEY_CURRENT_USER, spelling, value)) << spelling.toStdString();
    EXPECT_EQ(value, QStringLiteral("/home/u/ORVIK"));
  }
}

TEST_F(RegistryTest, ValuesOutsideTheAnsiCodePageSurviveAndOtherKeysStay) {
  const QString user = QStringLiteral("/home/josé/한글/ORVIK/ノカル６/josé");
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/first")));
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\UserPath"), user));
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/second")));
  QString value;
  ASSERT_TRUE(nk::RegistryReadDefault(HKEY_CURRENT_USER, QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\UserPath"), value));
  EXPECT_EQ(value, user);
  ASSERT_TRUE(nk::RegistryReadDefault(HKEY_CURRENT_USER, kRoot, value));
  EXPECT_EQ(value, QStringLiteral("/second"));
  EXPECT_TRUE(nktest::ReadAllBytes(nk::RegistryFilePath()).startsWith("\xFF\xFE"));
}

TEST_F(RegistryTest, RefusedWritesLeaveTheFileAsItWas) {
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/kept")));
  const QByteArray before = nktest::ReadAllBytes(nk::RegistryFilePath());
  EXPECT_FALSE(nk::RegistryWriteDefault(HKEY_LOCAL_MACHINE, kRoot, QStringLiteral("/machine")));
  EXPECT_FALSE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/a\n[HKEY_CURRENT_USER\\X]")));
  EXPECT_FALSE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/a\rb")));
  EXPECT_EQ(nktest::ReadAllBytes(nk::RegistryFilePath()), before);
}

TEST_F(RegistryTest, AnAnsiFileRefusesNamesItCannotHold) {
  QDir().mkpath(config_ + QStringLiteral("/ORVIK"));
  ASSERT_TRUE(nktest::WriteAllBytes(nk::RegistryFilePath(), "[HKEY_CURRENT_USER\\A]\r\n@=x\r\n\r\n"));
  EXPECT_FALSE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/home/한글")));
  EXPECT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRoot, QStringLiteral("/home/ノカル")));
  QString value;
  EXPECT_TRUE(nk::RegistryReadDefault(HKEY_CURRENT_USER, QStringLiteral("A"), value));
  EXPECT_EQ(value, QStringLiteral("x"));
  EXPECT_TRUE(nk::RegistryReadDefault(HKEY_CURRENT_USER, kRoot, value));
  EXPECT_EQ(value, QStringLiteral("/home/ノカル"));
}

}  // namespace
