// Pruning of old backups and removal of a folder tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/TestSupport.h"
#include "store/Backup.h"

namespace {

// The running test's name becomes part of the path, so two tests that both ask for "Backup" work
// in different folders. Call it only from inside a test: current_test_info() is null outside one.
QString FreshBackupFolder(const QString& name) {
  return nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                   "/" + name);
}

// Hidden entries are listed too, so a leftover dot file would show up in a comparison.
QStringList BackupFolderNames(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Each file holds its own name as content. A failed ASSERT_TRUE leaves only this helper, and the
// calling test goes on.
void Touch(const QString& folder, const QStringList& names) {
  for (const QString& n : names) ASSERT_TRUE(nktest::WriteAllBytes(folder + "/" + n, n.toUtf8()));
}

TEST(BackupPrune, KeepsTheNewestAutomaticBackupsOfThatDataSetOnly) {
  nktest::ScopedMessageResponder responder;
  const QString folder = FreshBackupFolder("Backup");
  // Four files belong to the data set and two may stay, so the dates 1209 and 1210 must go. The
  // 1209 file is spelled in capitals, so it is found only if marker and extension match in either
  // case.
  const QStringList own = {"家計_Backup_20261210.btk", "家計_Backup_20261211.btk", "家計_BACKUP_20261209.BTK",
                           "家計_Backup_20261213.btk"};
  const QStringList others = {
      "家計_Month_Backup_202611.btk",          // the monthly backup of the same data set
      "家計_Backup_X_Backup_20261201.btk",     // data set "家計_Backup_X", whose name extends the prefix
      "家計_Backup_2026_Backup_20261201.btk",  // data set "家計_Backup_2026"
      "家計_Backup_202612.btk",                // not a date of the automatic kind
      "家計_Backup_20261201.bts",              // another extension
      "家計2_Backup_20261201.btk",             // another data set
  };
  Touch(folder, own + others);
  // The test creates no /data/家計.bts: only the base name 家計 matters for choosing the files, and
  // the folder searched is the second argument.
  EXPECT_TRUE(DeleteOldBackups("/data/家計.bts", folder, 2, "btk", nk::kAutoBackupMarker));
  QStringList expected = others;
  expected << "家計_Backup_20261211.btk" << "家計_Backup_20261213.btk";
  // Both lists go through the same sort, because the order QDir gives need not be that of
  // QStringList::sort.
  expected.sort();
  QStringList left = BackupFolderNames(folder);
  left.sort();
  EXPECT_EQ(left, expected);
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(BackupPrune, MonthlyAndAutomaticMarkersNeverMatchEachOther) {
  nktest::ScopedMessageResponder responder;
  const QString folder = FreshBackupFolder("Backup");
  // "Kakei_Month" is another data set: its automatic backups look like monthly ones of "Kakei"
  // but carry a full date.
  const QStringList files = {"Kakei_Month_Backup_202609.btk", "Kakei_Month_Backup_202610.btk",
                             "Kakei_Month_Backup_20261001.btk", "Kakei_Backup_20261001.btk",
                             "Kakei_Backup_20261002.btk"};
  Touch(folder, files);
  // With one monthly backup to keep, 202609 goes and 202610 stays. The name ending in 20261001 has
  // eight digits, not six, and must be neither counted nor deleted, which leaves four of the five
  // files.
  EXPECT_TRUE(DeleteOldBackups("Kakei.bts", folder, 1, "btk", nk::kMonthBackupMarker));
  EXPECT_FALSE(QFile::exists(folder + "/Kakei_Month_Backup_202609.btk"));
  EXPECT_EQ(BackupFolderNames(folder).size(), 4);
  // The automatic marker now sees two files of "Kakei" and drops the older one. The three others
  // remain.
  EXPECT_TRUE(DeleteOldBackups("Kakei.bts", folder, 1, "btk", nk::kAutoBackupMarker));
  EXPECT_EQ(BackupFolderNames(folder), QStringList({"Kakei_Backup_20261002.btk", "Kakei_Month_Backup_202610.btk",
                                        "Kakei_Month_Backup_20261001.btk"}));
}

TEST(BackupPrune, NothingToDoAtOrBelowTheCount) {
  const QString folder = FreshBackupFolder("Backup");
  Touch(folder, {"A_Backup_20260101.btk", "A_Backup_20260102.btk"});
  EXPECT_TRUE(DeleteOldBackups("A.bts", folder, 2, "btk", nk::kAutoBackupMarker));
  // A folder that does not exist counts as nothing to prune, not as a failure.
  EXPECT_TRUE(DeleteOldBackups("A.bts", FreshBackupFolder("none") + "/missing", 2, "btk", nk::kAutoBackupMarker));
  EXPECT_EQ(BackupFolderNames(folder).size(), 2);
}

TEST(BackupDeleteFolder, RemovesTheTreeButNothingALinkPointsTo) {
  const QString outside = FreshBackupFolder("outside");
  Touch(outside, {"precious"});
  const QString work = FreshBackupFolder("Temp");
  QDir().mkpath(work + "/TempDB/sub");
  Touch(work + "/TempDB/sub", {"Actual.BTF"});
  // The link sits inside the tree to be removed and leads to a folder outside it. A removal that
  // followed links would delete "precious".
  ASSERT_TRUE(QFile::link(outside, work + "/TempDB/link"));
  EXPECT_TRUE(DeleteFolder(work + "/", nullptr));
  EXPECT_FALSE(QFileInfo::exists(work));
  EXPECT_EQ(BackupFolderNames(outside), QStringList{"precious"});
  EXPECT_TRUE(DeleteFolder(work, nullptr));  // already gone
}

TEST(BackupDeleteFolder, AnEmptyPathDeletesNothing) {
  const QString here = FreshBackupFolder("cwd");
  Touch(here, {"file"});
  const QString old = QDir::currentPath();
  // Qt resolves an empty path against the current folder, so the test makes that a folder with a
  // file in it, where a wrong deletion would show.
  QDir::setCurrent(here);
  EXPECT_TRUE(DeleteFolder("", nullptr));
  // The current folder belongs to the whole process, so it is put back before the last check.
  QDir::setCurrent(old);
  EXPECT_EQ(BackupFolderNames(here), QStringList{"file"});
}

}  // namespace
