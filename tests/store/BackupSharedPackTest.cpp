// A data-set file and its backup packed in one pass: each must be a complete zlib stream of its
// own, holding exactly what packing it alone would hold, whichever way the lists relate.
#include "store/Backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <zlib.h>

#include "common/TestSupport.h"
#include "tests/store/InflateAll.h"

namespace {

using nktest::InflateAll;

const QString kSharedPackFailed = QStringLiteral("データの保存が失敗しました。\r\r（出力フォルダが書込不可の可能性があります）");

QString FreshSharedPackFolder(const QString& name) {
  return nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                   "/" + name);
}

// Mode 1 gives the save set and mode 2 the backup set, which lacks the viewer file.
QStringList SharedPackList(int mode) {
  QStringList list;
  GetDataSetFileList(mode, list);
  return list;
}

// A work folder whose files repeat one another's text, so that a compressor that carried matches
// across the point where the two files part would produce a stream that does not inflate.
QString WorkFolder() {
  const QString work = FreshSharedPackFolder("work");
  // The 57 characters repeated 400 times make 22,800 bytes, which fits in deflate's 32 KiB window,
  // so one file's text can still be matched from the next.
  const QByteArray shared = QByteArray("2024/01/15\t1A100001\t3B200002\t12345\tlunch with the family;") .repeated(400);
  quint32 x = 77;
  int i = 0;
  for (const QString& name : SharedPackList(1)) {
    QByteArray bytes = shared;
    // The added length differs from file to file: 0, 5003, 10006 and so on, wrapping at 40000, so
    // the ninth file gets 24 bytes. The increment happens here, so the tail added below is already
    // 997 bytes for the first file.
    bytes.resize(shared.size() + (i++ * 5003) % 40000);
    // The shift by 27 leaves values from 0 to 31. The fixed seed gives the same bytes in each run,
    // and x runs on from file to file, so the fillings differ.
    for (qsizetype k = shared.size(); k < bytes.size(); ++k) bytes[k] = char((x = x * 1664525u + 1013904223u) >> 27);
    bytes += shared.left(i * 997);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(nktest::WriteAllBytes(work + "/" + nk::DataSetDiskName(name), bytes));
  }
  return work;
}

TEST(BackupSharedPack, EachFileHoldsWhatPackingItAloneWould) {
  const QString work = WorkFolder();
  const QStringList save = SharedPackList(1), backup = SharedPackList(2);
  // The pairs cover each relation between the lists: equal, one entry, none, and mid(1, 3), which
  // skips the first entry and so cannot share the start of the data-set file.
  struct Case {
    const char* what;
    QStringList files, backupFiles;
  } cases[] = {
      {"save set and backup set", save, backup},
      {"the same list", backup, backup},
      {"a backup of the first entry only", save, save.mid(0, 1)},
      {"a backup without entries", save, {}},
      {"a backup list that is not the first entries", save, save.mid(1, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nktest::ScopedMessageResponder responder;
    const QString out = FreshSharedPackFolder(QString::fromLatin1(c.what).replace(' ', '_'));
    // Starts as the opposite of the expected result, so the call itself must set it.
    bool backupPacked = false;
    ASSERT_TRUE(nk::PackDataFilesWithBackup(out + "/data.tmp", out + "/backup.tmp", work, c.files, c.backupFiles, {},
                                            nullptr, backupPacked));
    EXPECT_TRUE(backupPacked);
    // The same lists packed one at a time give the reference. The comparison is made on inflated
    // contents, since the compressed bytes may differ.
    ASSERT_TRUE(PackDataFiles(out + "/alone.bts", work, c.files, {}, nullptr));
    ASSERT_TRUE(PackDataFiles(out + "/alone.btk", work, c.backupFiles, {}, nullptr));
    const QByteArray data = InflateAll(nktest::ReadAllBytes(out + "/data.tmp"));
    const QByteArray copy = InflateAll(nktest::ReadAllBytes(out + "/backup.tmp"));
    // Without these checks two streams that both inflate to nothing would compare as equal. A
    // backup without entries must still inflate to something.
    ASSERT_FALSE(data.isEmpty());
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(data, InflateAll(nktest::ReadAllBytes(out + "/alone.bts")));
    EXPECT_EQ(copy, InflateAll(nktest::ReadAllBytes(out + "/alone.btk")));
    // The program's own reader takes both back.
    const QString back = FreshSharedPackFolder(QString::fromLatin1(c.what).replace(' ', '_') + "_back");
    ASSERT_TRUE(UnpackDataFiles(out + "/backup.tmp", back, {}, {}, {}, nullptr));
    EXPECT_EQ(QDir(back).entryList(QDir::Files).size(), c.backupFiles.size());
    for (const QString& f : QDir(back).entryList(QDir::Files))
      EXPECT_EQ(nktest::ReadAllBytes(back + "/" + f), nktest::ReadAllBytes(work + "/" + f));
    // This goes into the folder the backup was just unpacked to, so entries already there must be
    // replaced without complaint.
    EXPECT_TRUE(UnpackDataFiles(out + "/data.tmp", back, {}, {}, {}, nullptr));
    EXPECT_TRUE(responder.Texts().isEmpty());
  }
}

TEST(BackupSharedPack, ABackupThatCannotBeWrittenLeavesTheDataSetFileWritten) {
  nktest::ScopedMessageResponder responder;
  const QString work = WorkFolder();
  const QString out = FreshSharedPackFolder("out");
  bool backupPacked = true;
  // The folder "missing" does not exist, so the backup cannot be created. The call still returns
  // true, and only backupPacked and the message tell of the failure.
  ASSERT_TRUE(nk::PackDataFilesWithBackup(out + "/data.tmp", out + "/missing/backup.tmp", work, SharedPackList(1), SharedPackList(2), {},
                                          nullptr, backupPacked));
  EXPECT_FALSE(backupPacked);
  EXPECT_FALSE(InflateAll(nktest::ReadAllBytes(out + "/data.tmp")).isEmpty());
  EXPECT_EQ(responder.Texts(), QStringList{kSharedPackFailed});
  // Nothing but the data-set file may remain, so a temporary file left behind would fail here.
  EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"data.tmp"});
}

TEST(BackupSharedPack, AMissingFileWritesNeitherAndKeepsBothPreviousFiles) {
  const QString work = WorkFolder();
  // The viewer is in the save list but not in the backup list. The backup alone would be complete,
  // yet it must not be written either.
  QFile::remove(work + "/Viewer.BTF");
  const QString out = FreshSharedPackFolder("out");
  ASSERT_TRUE(nktest::WriteAllBytes(out + "/data.bts", "previous save"));
  ASSERT_TRUE(nktest::WriteAllBytes(out + "/backup.btk", "previous backup"));
  nktest::ScopedMessageResponder responder;
  bool backupPacked = true;
  EXPECT_FALSE(nk::PackDataFilesWithBackup(out + "/data.bts", out + "/backup.btk", work, SharedPackList(1), SharedPackList(2), {}, nullptr,
                                           backupPacked));
  EXPECT_FALSE(backupPacked);
  EXPECT_EQ(nktest::ReadAllBytes(out + "/data.bts"), QByteArray("previous save"));
  EXPECT_EQ(nktest::ReadAllBytes(out + "/backup.btk"), QByteArray("previous backup"));
  EXPECT_EQ(responder.Texts(),
            QStringList{QStringLiteral("保存するファイルが不足しています。\r\rデータはプログラム起動前の状態に戻ります。")});
  // The two previous files are all there is: a refused pack leaves no temporary file.
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
}

}  // namespace
