// Whole-file replacement: the target is either the old or the new file, never a mix.
#include "store/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/TestSupport.h"

namespace {

QString FreshAtomicPath() {
  return nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

TEST(AtomicFile, TargetChangesOnlyAtCommit) {
  const QString dir = FreshAtomicPath();
  const QString target = dir + "/data.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(target, "old"));
  {
    nk::AtomicFileWriter w(target);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("new contents", 12));
    EXPECT_EQ(nktest::ReadAllBytes(target), QByteArray("old"));
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_EQ(nktest::ReadAllBytes(target), QByteArray("new contents"));
  {
    nk::AtomicFileWriter w(target);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("abandoned", 9));
  }  // destroyed without Commit
  EXPECT_EQ(nktest::ReadAllBytes(target), QByteArray("new contents"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"data.bts"});
}

TEST(AtomicFile, CopyFailuresKeepTheTarget) {
  const QString dir = FreshAtomicPath();
  const QString target = dir + "/data.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(target, "old"));
  QString error;
  EXPECT_FALSE(nk::CopyFileAtomically(dir + "/missing.tmp", target, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(nk::CopyFileAtomically(target, dir + "/no/such/folder/x.bts"));
  EXPECT_EQ(nktest::ReadAllBytes(target), QByteArray("old"));

  QByteArray big(700000, Qt::Uninitialized);
  for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
  ASSERT_TRUE(nktest::WriteAllBytes(dir + "/pack.tmp", big));
  EXPECT_TRUE(nk::CopyFileAtomically(dir + "/pack.tmp", target));
  EXPECT_EQ(nktest::ReadAllBytes(target), big);
}

}  // namespace
