// The packed data-set file: the packer and unpacker against files made independently with
// Python's zlib and struct (scripts/make_container_fixtures.py), and their refusals.
#include "store/Backup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <zlib.h>

#include "common/TestSupport.h"
#include "tests/store/InflateAll.h"
#include "platform/TickClock.h"
#include "store/BackupForm.h"
#include "store/FuncsScreen.h"

namespace {

using nktest::InflateAll;

// Expected for contents that are refused. A file that cannot be opened gets a message of its own,
// and a cancelled run gets none.
const QString kBackupDamaged = QStringLiteral("データの読み込みが失敗しました。\r\r（データのファイルが破壊されている可能性があります）");
const QString kBackupPackFailed = QStringLiteral("データの保存が失敗しました。\r\r（出力フォルダが書込不可の可能性があります）");

QString FreshBackupTestFolder(const QString& name) {
  return nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                   "/" + name);
}

// QDir::System adds broken links to the list, so one left behind would be noticed as well.
QStringList BackupFileNames(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// The small fixture unpacked into root/good, and an empty root/work for damaged copies.
struct GoodCopy {
  QString root, good, work;
  // Stays false when the unpacking fails. The helper returns a value and cannot use ASSERT, so its
  // callers check this before they rely on the folders.
  bool ok = false;
};
GoodCopy UnpackGoodCopy() {
  GoodCopy c;
  c.root = FreshBackupTestFolder("root");
  c.good = c.root + "/good";
  c.work = c.root + "/work";
  QDir().mkpath(c.good);
  QDir().mkpath(c.work);
  c.ok = UnpackDataFiles(nktest::FixturePath("container/small.bts"), c.good, {}, {}, {}, nullptr);
  return c;
}

QStringList SaveSet() {
  QStringList list;
  GetDataSetFileList(1, list);
  return list;
}

// Copies the fixture's source files into a fresh work folder.
QString WorkFolderFromFixture(const QString& name) {
  const QString folder = FreshBackupTestFolder(name);
  const QString src = nktest::FixturePath("container/src");
  // QFile::copy does not overwrite, so the target folder has to be empty for the copies to be the
  // fixture's files.
  for (const QString& f : QDir(src).entryList(QDir::Files)) QFile::copy(src + "/" + f, folder + "/" + f);
  return folder;
}

TEST(BackupFileList, SaveSetAndBackupSet) {
  // The old entry must be gone afterwards: the call replaces the list and does not append to it.
  QStringList list{"stale"};
  GetDataSetFileList(1, list);
  EXPECT_EQ(list, QStringList({"NOKARU.BTF", "ACTUAL.BTF", "BUDGET.BTF", "NOTES.BTF", "LOAN.BTF", "TRADE.BTF",
                               "MRATE.BTF", "BRATE.BTF", "DIARY.BTF", "VIEWER.BTF"}));
  // Mode 0 gives as many entries as mode 1, and mode 3 below as many as mode 2.
  GetDataSetFileList(0, list);
  EXPECT_EQ(list.size(), 10);
  GetDataSetFileList(2, list);
  EXPECT_EQ(list.size(), 9);
  EXPECT_FALSE(list.contains("VIEWER.BTF"));
  GetDataSetFileList(3, list);
  EXPECT_EQ(list.size(), 9);
}

TEST(BackupFileNames, StoredNamesMapToTheNamesTheProgramOpens) {
  EXPECT_EQ(nk::DataSetDiskName("NOKARU.BTF"), "Nokaru.BTF");
  EXPECT_EQ(nk::DataSetDiskName("ACTUAL.BTF"), "Actual.BTF");
  // The lookup ignores case, so a stored name in small letters gets the same spelling on disk. A
  // name outside the set, as in the last check, comes back unchanged.
  EXPECT_EQ(nk::DataSetDiskName("mrate.btf"), "MRate.BTF");
  EXPECT_EQ(nk::DataSetDiskName("VIEWER.BTF"), "Viewer.BTF");
  EXPECT_EQ(nk::DataSetDiskName("OTHER.BTF"), "OTHER.BTF");
}

TEST(BackupFileNames, EntryNamesThatCouldLeaveTheFolderAreUnsafe) {
  // Names of 1 to 255 bytes pass. Two dots in a row are refused anywhere, even in "A..B", and so
  // are slashes, backslashes, colons and NUL bytes. The NUL case states its length of 3, because
  // the plain constructor would stop at the NUL and test only "A".
  struct Case {
    QByteArray name;
    bool safe;
  } cases[] = {
      {"ACTUAL.BTF", true},   {"A", true},           {QByteArray(255, 'A'), true}, {"", false},
      {QByteArray(256, 'A'), false}, {".", false},   {"..", false},          {"../X", false},
      {"A..B", false},        {"/etc/passwd", false}, {"a\\b", false},       {"C:X", false},
      {QByteArray("A\0B", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::IsSafeEntryName(c.name), c.safe) << c.name.toHex().constData();
}

TEST(BackupUnpack, ReadsAFileMadeIndependently) {
  nktest::ScopedMessageResponder responder;
  const QString work = FreshBackupTestFolder("work");
  QStringList calls;
  // The empty list of wanted names means every entry. The callback records names as stored, in
  // file order, so they can be compared with the save set.
  ASSERT_TRUE(UnpackDataFiles(nktest::FixturePath("container/saveset.bts"), work, {},
                              [&](const QString& n) { calls << n; }, {}, nullptr));
  EXPECT_EQ(calls, SaveSet());
  const QString src = nktest::FixturePath("container/src");
  EXPECT_EQ(BackupFileNames(work), BackupFileNames(src));
  for (const QString& f : BackupFileNames(src)) EXPECT_EQ(nktest::ReadAllBytes(work + "/" + f), nktest::ReadAllBytes(src + "/" + f)) << f.toStdString();
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(BackupUnpack, ExtractsOnlyTheListedEntries) {
  nktest::ScopedMessageResponder responder;
  const QString work = FreshBackupTestFolder("work");
  QStringList calls;
  // "budget.btf" is asked for in small letters and still found. The callback runs for the wanted
  // entries alone and gets the stored name, while the file on disk gets the program's spelling.
  ASSERT_TRUE(UnpackDataFiles(nktest::FixturePath("container/saveset.bts"), work, {"budget.btf", "DIARY.BTF"},
                              [&](const QString& n) { calls << n; }, {}, nullptr));
  EXPECT_EQ(calls, QStringList({"BUDGET.BTF", "DIARY.BTF"}));
  EXPECT_EQ(BackupFileNames(work), QStringList({"Budget.BTF", "Diary.BTF"}));
}

TEST(BackupUnpack, ACutFileNeverGivesMoreThanTheEntriesBeforeTheCut) {
  // Entries are written as they are inflated. Asked for the settings file alone, the reader stops
  // after it: a file cut behind it gives the settings (the open reads everything next and is
  // refused there), a file cut inside it is refused. Asked for everything, a cut is refused and
  // what was written before it is removed again.
  const QString dir = FreshBackupTestFolder("files");
  const QByteArray whole = nktest::ReadAllBytes(nktest::FixturePath("container/saveset.bts"));
  ASSERT_TRUE(nktest::WriteAllBytes(dir + "/half.bts", whole.left(whole.size() / 2)));
  // Twelve bytes are too few to yield even the settings file, so both requests on this file are
  // refused.
  ASSERT_TRUE(nktest::WriteAllBytes(dir + "/head.bts", whole.left(12)));
  struct Case {
    const char* file;
    QStringList wanted;
    QStringList left;  // the files in the work folder afterwards; none: refused
  };
  const Case cases[] = {
      {"half.bts", {"NOKARU.BTF"}, {"Nokaru.BTF"}},
      {"half.bts", SaveSet(), {}},
      {"head.bts", {"NOKARU.BTF"}, {}},
      {"head.bts", SaveSet(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.wanted.size()));
    nktest::ScopedMessageResponder responder;
    const QString work = FreshBackupTestFolder("work");
    // The expected files also give the expected result: a case that leaves files must succeed
    // without a message, one that leaves none must fail with the damage message.
    EXPECT_EQ(UnpackDataFiles(dir + "/" + c.file, work, c.wanted, {}, {}, nullptr), !c.left.isEmpty());
    EXPECT_EQ(responder.Texts(), c.left.isEmpty() ? QStringList{kBackupDamaged} : QStringList());
    EXPECT_EQ(BackupFileNames(work), c.left);
  }
}

TEST(BackupUnpack, TheSettingsFirstThenEverythingReadsTheFileAsItIsNow) {
  // The open's two reads of one file: the second must see the file as it is then, not as the
  // first read found it.
  nktest::ScopedMessageResponder responder;
  const QString dir = FreshBackupTestFolder("files");
  ASSERT_TRUE(QFile::copy(nktest::FixturePath("container/saveset.bts"), dir + "/data.bts"));
  const QString work = FreshBackupTestFolder("work");
  ASSERT_TRUE(UnpackDataFiles(dir + "/data.bts", work, {"NOKARU.BTF"}, {}, {}, nullptr));
  // Nokaru.BTF is already in the folder from the first read, so this call must replace it. Ten
  // files afterwards mean that it was neither doubled nor an obstacle.
  ASSERT_TRUE(UnpackDataFiles(dir + "/data.bts", work, SaveSet(), {}, {}, nullptr));
  EXPECT_EQ(BackupFileNames(work).size(), 10);
  // The settings are read once more from the old file, then another file takes over its path. If
  // anything were kept from this read, the next call would still deliver the viewer, which the
  // backup set does not have.
  ASSERT_TRUE(UnpackDataFiles(dir + "/data.bts", work, {"NOKARU.BTF"}, {}, {}, nullptr));
  QFile::remove(dir + "/data.bts");
  ASSERT_TRUE(QFile::copy(nktest::FixturePath("container/backupset.btk"), dir + "/data.bts"));
  // A second folder is needed because the first one still holds Viewer.BTF from the full read.
  const QString work2 = FreshBackupTestFolder("work2");
  ASSERT_TRUE(UnpackDataFiles(dir + "/data.bts", work2, SaveSet(), {}, {}, nullptr));
  EXPECT_FALSE(QFile::exists(work2 + "/Viewer.BTF"));
  EXPECT_EQ(BackupFileNames(work2).size(), 9);
}

TEST(BackupUnpack, FilesOfEveryWriterUnpackToTheSameTables) {
  // One stream, one with a full flush after every entry (as a packer that shares blocks with a
  // backup writes it), wrong progress totals, and what this packer writes now.
  nktest::ScopedMessageResponder responder;
  const QString work = WorkFolderFromFixture("work");
  const QString out = FreshBackupTestFolder("out");
  // The packer's own output joins the fixtures below, so the current writer is held to the same
  // result as the files made elsewhere.
  ASSERT_TRUE(PackDataFiles(out + "/now.bts", work, SaveSet(), {}, nullptr));
  const QString src = nktest::FixturePath("container/src");
  for (const QString& file : {nktest::FixturePath("container/saveset.bts"), nktest::FixturePath("container/flushed.bts"),
                              nktest::FixturePath("container/total_low.bts"), nktest::FixturePath("container/total_high.bts"),
                              out + "/now.bts"}) {
    SCOPED_TRACE(file.toStdString());
    // The base name of each file gives it a folder of its own, such as back/flushed, so files from
    // one round cannot stand in for missing ones in the next.
    const QString back = FreshBackupTestFolder("back/" + QFileInfo(file).completeBaseName());
    ASSERT_TRUE(UnpackDataFiles(file, back, {}, {}, {}, nullptr));
    EXPECT_EQ(BackupFileNames(back), BackupFileNames(src));
    for (const QString& f : BackupFileNames(src)) EXPECT_EQ(nktest::ReadAllBytes(back + "/" + f), nktest::ReadAllBytes(src + "/" + f)) << f.toStdString();
  }
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(BackupUnpack, BackupSetUnderTheSaveSetListLacksOnlyTheViewer) {
  nktest::ScopedMessageResponder responder;
  const QString work = FreshBackupTestFolder("work");
  // VIEWER.BTF is asked for but not in the file. A wanted name without an entry is no error: the
  // call succeeds and gives the other nine.
  ASSERT_TRUE(UnpackDataFiles(nktest::FixturePath("container/backupset.btk"), work, SaveSet(), {}, {}, nullptr));
  EXPECT_EQ(BackupFileNames(work).size(), 9);
  EXPECT_FALSE(QFile::exists(work + "/Viewer.BTF"));
}

// A file that cannot be read at all is not called damaged: the message names it and says why.
TEST(BackupUnpack, FileThatCannotBeReadIsNotCalledDamaged) {
  const QString root = FreshBackupTestFolder("root");
  const QString work = root + "/work";
  QDir().mkpath(work);
  QDir().mkpath(root + "/folder.bts");
  QFile::link(root + "/gone.bts", root + "/dangling.bts");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.bts", "ファイルがありません"},
      {"folder.bts", "ファイルではなくフォルダです"},
      {"dangling.bts", "リンク先のファイルがありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nktest::ScopedMessageResponder responder;
    const QString path = root + "/" + c.name;
    EXPECT_FALSE(UnpackDataFiles(path, work, {}, {}, {}, nullptr));
    // The message is put together from the full path and the reason, and UnreadableReason must
    // give the same reason by itself. For a file that can be read it returns an empty string, as
    // checked after the loop.
    EXPECT_EQ(responder.Texts(), QStringList{QStringLiteral("データのファイルを読み込めません。\r\r") + path + "\r（" +
                                             QString::fromUtf8(c.reason) + "）"});
    EXPECT_EQ(nk::UnreadableReason(path), QString::fromUtf8(c.reason));
    EXPECT_TRUE(BackupFileNames(work).isEmpty());
  }
  EXPECT_TRUE(nk::UnreadableReason(nktest::FixturePath("container/saveset.bts")).isEmpty());
}

TEST(BackupUnpack, HeaderOnlyFileUnpacksNothing) {
  nktest::ScopedMessageResponder responder;
  const QString work = FreshBackupTestFolder("work");
  // A file that has a header and no entries is valid: the call succeeds, writes nothing and stays
  // silent.
  EXPECT_TRUE(UnpackDataFiles(nktest::FixturePath("container/header_only.bts"), work, {}, {}, {}, nullptr));
  EXPECT_TRUE(BackupFileNames(work).isEmpty());
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(BackupUnpack, DamagedAndHostileFilesAreRefusedAndLeaveNothing) {
  const char* files[] = {"hostile_parent.bts", "hostile_absolute.bts", "hostile_backslash.bts", "hostile_drive.bts",
                         "hostile_nul.bts",    "hostile_dot.bts",      "long_name.bts",         "zero_name.bts",
                         "negative_size.bts",  "short_contents.bts",   "huge_size.bts",         "count_too_high.bts",
                         "count_too_low.bts",  "partial_header.bts",   "trailing_bytes.bts",    "raw_deflate.bts",
                         "not_packed.bts",     "empty.bts"};
  const QString root = FreshBackupTestFolder("root");
  for (const char* file : files) {
    SCOPED_TRACE(file);
    nktest::ScopedMessageResponder responder;
    const QString work = root + "/work";
    // The work folder is made anew for each file, so what one refused file left behind cannot be
    // blamed on the next.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QStringList calls;
    EXPECT_FALSE(UnpackDataFiles(nktest::FixturePath(QStringLiteral("container/") + file), work, {},
                                 [&](const QString& n) { calls << n; }, {}, nullptr));
    // Exactly one message per file: a second one, or another text, fails as well.
    EXPECT_EQ(responder.Texts(), QStringList{kBackupDamaged});
    EXPECT_TRUE(BackupFileNames(work).isEmpty()) << BackupFileNames(work).join(",").toStdString();
    // Only "work" may be in its parent folder. An entry that climbed one level up would appear
    // here, although the work folder itself looks empty.
    EXPECT_EQ(BackupFileNames(root), QStringList{"work"});
    // A file written by absolute path would not show under root, so this place is checked
    // separately.
    EXPECT_FALSE(QFile::exists("/tmp/EVIL.BTF"));
  }
}

TEST(BackupUnpack, EveryPrefixOfAValidFileIsRefused) {
  nktest::ScopedMessageResponder responder;
  const QByteArray whole = nktest::ReadAllBytes(nktest::FixturePath("container/small.bts"));
  // Makes sure the loop below has something to cut: with an empty fixture it would run zero times
  // and prove nothing.
  ASSERT_GT(whole.size(), 20);
  const QString root = FreshBackupTestFolder("root");
  const QString work = root + "/work";
  QDir().mkpath(work);
  // The lengths run from 0, an empty file, to one byte short of the whole. ASSERT stops at the
  // first wrong length, and the streamed n names it.
  for (qsizetype n = 0; n < whole.size(); ++n) {
    ASSERT_TRUE(nktest::WriteAllBytes(root + "/cut.bts", whole.left(n)));
    ASSERT_FALSE(UnpackDataFiles(root + "/cut.bts", work, {}, {}, {}, nullptr)) << n;
    ASSERT_TRUE(BackupFileNames(work).isEmpty()) << n;
  }
  ASSERT_TRUE(nktest::WriteAllBytes(root + "/cut.bts", whole));
  // The uncut bytes under the same name are accepted, so the refusals above came from the cut and
  // not from the path or the folder.
  EXPECT_TRUE(UnpackDataFiles(root + "/cut.bts", work, {}, {}, {}, nullptr));
  EXPECT_EQ(BackupFileNames(work), QStringList({"Actual.BTF", "Budget.BTF", "Nokaru.BTF"}));
  EXPECT_EQ(BackupFileNames(root), QStringList({"cut.bts", "work"}));
}

TEST(BackupUnpack, ACorruptedByteIsRefusedOrChangesNothing) {
  // The stream's checksum covers every byte; where a flipped bit lands in a part of the zlib
  // header that inflate ignores, the unpacked files must still be the true ones.
  nktest::ScopedMessageResponder responder;
  const QByteArray whole = nktest::ReadAllBytes(nktest::FixturePath("container/small.bts"));
  const GoodCopy copy = UnpackGoodCopy();
  ASSERT_TRUE(copy.ok);
  // These are references into copy, which has to live as long as they are used.
  const QString &root = copy.root, &good = copy.good, &work = copy.work;
  int accepted = 0;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    // The lowest and the highest bit of each byte are flipped in turn, one at a time, so a file of
    // n bytes gives 2n damaged versions.
    for (unsigned char mask : {0x01, 0x80}) {
      QByteArray bad = whole;
      bad[i] = char(bad[i] ^ mask);
      ASSERT_TRUE(nktest::WriteAllBytes(root + "/bad.bts", bad));
      if (UnpackDataFiles(root + "/bad.bts", work, {}, {}, {}, nullptr)) {
        ++accepted;
        // A damaged file that is accepted must still unpack to the very bytes of the good copy. A
        // refused one must leave the folder empty.
        for (const QString& f : BackupFileNames(good)) ASSERT_EQ(nktest::ReadAllBytes(work + "/" + f), nktest::ReadAllBytes(good + "/" + f)) << i;
      } else {
        ASSERT_TRUE(BackupFileNames(work).isEmpty()) << i;
      }
      // Emptied after each try, because the emptiness check of the next one would otherwise find
      // these files.
      for (const QString& f : BackupFileNames(work)) QFile::remove(work + "/" + f);
    }
  }
  // Being accepted is the exception: out of all the flips, two at most may get through.
  EXPECT_LE(accepted, 2);
}

TEST(BackupUnpack, TheStreamHeadIsHeldToWhatZlibAccepts) {
  // The two bytes before the deflate data, each pair with a head checksum that holds: a window
  // smaller than 32 KiB is only a hint to a reader, a larger one, another method or a preset
  // dictionary make the stream one zlib refuses.
  struct Case {
    // The low four bits of cmf are the method, 8 for deflate. The high four give the window as 2
    // to the power of their value plus 8: 0x78 means 2^15, or 32 KiB, and 0x88 means 2^16. Bit
    // 0x20 of flg announces a preset dictionary, which 0xBB has set.
    unsigned char cmf, flg;
    bool accepted;
  };
  const Case cases[] = {
      {0x78, 0x9C, true},   // as written: deflate, 32 KiB, default level
      {0x78, 0x01, true},   // fastest level
      {0x08, 0x1D, true},   // 256-byte window stated
      {0x88, 0x1C, false},  // 64 KiB window
      {0x77, 0x85, false},  // method 7
      {0x78, 0xBB, false},  // preset dictionary
  };
  const QByteArray whole = nktest::ReadAllBytes(nktest::FixturePath("container/small.bts"));
  const GoodCopy copy = UnpackGoodCopy();
  ASSERT_TRUE(copy.ok);
  const QString &root = copy.root, &good = copy.good, &work = copy.work;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.cmf) << " " << int(c.flg));
    // zlib requires the two bytes, read as one big-endian number, to be a multiple of 31. For
    // 0x789C that is 30876 = 31 × 996. A new case must keep to this, or it would be refused for
    // its checksum and not for what it is meant to test.
    ASSERT_EQ((c.cmf << 8 | c.flg) % 31, 0);
    nktest::ScopedMessageResponder responder;
    QByteArray file = whole;
    // Only the two head bytes change. The deflate data and the closing checksum stay valid, so the
    // head alone decides the result.
    file[0] = char(c.cmf);
    file[1] = char(c.flg);
    ASSERT_TRUE(nktest::WriteAllBytes(root + "/head.bts", file));
    EXPECT_EQ(UnpackDataFiles(root + "/head.bts", work, {}, {}, {}, nullptr), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(responder.Texts().isEmpty());
      EXPECT_EQ(BackupFileNames(work), BackupFileNames(good));
      for (const QString& f : BackupFileNames(good)) EXPECT_EQ(nktest::ReadAllBytes(work + "/" + f), nktest::ReadAllBytes(good + "/" + f)) << f.toStdString();
    } else {
      EXPECT_EQ(responder.Texts(), QStringList{kBackupDamaged});
      EXPECT_TRUE(BackupFileNames(work).isEmpty());
    }
    // The next case expects either an empty folder or exactly the good files, so nothing may stay
    // from this one.
    for (const QString& f : BackupFileNames(work)) QFile::remove(work + "/" + f);
  }
}

TEST(BackupUnpack, ReplacesALinkInTheWorkFolderInsteadOfWritingThroughIt) {
  nktest::ScopedMessageResponder responder;
  const QString outside = FreshBackupTestFolder("outside");
  ASSERT_TRUE(nktest::WriteAllBytes(outside + "/precious", "keep me"));
  const QString work = FreshBackupTestFolder("work");
  // The link has the name under which ACTUAL.BTF is written to disk. Opening it for writing would
  // overwrite the file it points to.
  ASSERT_TRUE(QFile::link(outside + "/precious", work + "/Actual.BTF"));
  ASSERT_TRUE(UnpackDataFiles(nktest::FixturePath("container/saveset.bts"), work, {"ACTUAL.BTF"}, {}, {}, nullptr));
  EXPECT_EQ(nktest::ReadAllBytes(outside + "/precious"), QByteArray("keep me"));
  // The entry must have become a plain file of its own, with the link gone and the target outside
  // untouched.
  EXPECT_FALSE(QFileInfo(work + "/Actual.BTF").isSymLink());
  EXPECT_EQ(nktest::ReadAllBytes(work + "/Actual.BTF"), nktest::ReadAllBytes(nktest::FixturePath("container/src/Actual.BTF")));
}

TEST(BackupUnpack, AFailingCallbackFailsTheUnpack) {
  nktest::ScopedMessageResponder responder;
  const QString work = FreshBackupTestFolder("work");
  // BUDGET.BTF is the third entry, so two files are complete when the callback throws. The
  // exception must not leave UnpackDataFiles: it is reported like damage, and the entries already
  // written are removed too.
  EXPECT_FALSE(UnpackDataFiles(nktest::FixturePath("container/saveset.bts"), work, {},
                               [](const QString& n) {
                                 if (n == "BUDGET.BTF") throw std::runtime_error("index rebuild failed");
                               },
                               {}, nullptr));
  EXPECT_EQ(responder.Texts(), QStringList{kBackupDamaged});
  EXPECT_TRUE(BackupFileNames(work).isEmpty());
}

TEST(BackupUnpack, RefusesTheFolderItReadsFrom) {
  nktest::ScopedMessageResponder responder;
  const QString dir = FreshBackupTestFolder("dir");
  QFile::copy(nktest::FixturePath("container/small.bts"), dir + "/small.bts");
  // The target has a trailing slash and the folder of the source path has none. Both spellings
  // must be recognised as the same folder before anything is written.
  EXPECT_FALSE(UnpackDataFiles(dir + "/small.bts", dir + "/", {}, {}, {}, nullptr));
  EXPECT_EQ(responder.Texts(), QStringList{QStringLiteral("復元元と復元先のフォルダ名が同じです！！")});
  EXPECT_EQ(BackupFileNames(dir), QStringList{"small.bts"});
}

// Closes the progress window as soon as it appears, as a user pressing Escape would.
class ProgressCloser {
 public:
  ProgressCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      // The window does not exist yet when the closer is made, since it is opened inside the call
      // under test. Each tick therefore searches the top-level windows again.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TBackupForm*>(w); form && form->isVisible()) form->close();
    });
    // An interval of 0 fires whenever events are processed. The closer thus works only because the
    // pack or unpack lets events through while it runs.
    timer_.start(0);
  }

 private:
  // As a member it stops with the closer, so windows of later tests are left alone.
  QTimer timer_;
};

TEST(BackupUnpack, ClosingTheProgressWindowCancelsAndRemovesWhatWasExtracted) {
  nktest::ScopedMessageResponder responder;
  QWidget owner;
  // The progress window goes with an owner. The calls that pass nullptr run without one, and the
  // closer would have nothing to close.
  owner.show();
  const QString work = FreshBackupTestFolder("work");
  ProgressCloser closer;
  // Closing the window makes the call return false, as damage does. The two are told apart by the
  // messages: a cancelled run shows none.
  EXPECT_FALSE(UnpackDataFiles(nktest::FixturePath("container/saveset.bts"), work, {}, {}, {}, &owner));
  EXPECT_TRUE(BackupFileNames(work).isEmpty());
  EXPECT_TRUE(responder.Texts().isEmpty());  // the user knows: no damage message
}

TEST(BackupPack, WritesTheFormatAnIndependentReaderExpects) {
  nktest::ScopedMessageResponder responder;
  const QString work = WorkFolderFromFixture("work");
  const QString out = FreshBackupTestFolder("out");
  ASSERT_TRUE(PackDataFiles(out + "/data.bts", work, SaveSet(), {}, nullptr));
  const QByteArray packed = nktest::ReadAllBytes(out + "/data.bts");
  const QByteArray raw = nktest::ReadAllBytes(nktest::FixturePath("container/saveset.raw"));
  // The compressed bytes may differ from one zlib to another, so the inflated contents are
  // compared with the raw fixture. Two readers from the test support and then Python's zlib must
  // all arrive at the same bytes.
  EXPECT_EQ(InflateAll(packed), raw);
  EXPECT_EQ(nktest::InflateRaw(packed), raw);
  QProcess py;
  // zlib.decompress raises an error for an incomplete stream, so a missing end or checksum gives
  // empty output here and fails the comparison.
  py.start("python3", {"-c", "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1], 'rb').read()))",
                       out + "/data.bts"});
  ASSERT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(py.readAllStandardOutput(), raw) << py.readAllStandardError().toStdString();
  EXPECT_EQ(BackupFileNames(out), QStringList{"data.bts"});
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(BackupPack, RoundTripWithProgressWindowKeepsEveryByte) {
  nktest::ScopedMessageResponder responder;
  const QString work = FreshBackupTestFolder("work");
  QStringList list;
  GetDataSetFileList(2, list);
  quint32 x = 12345;
  for (int i = 0; i < list.size(); ++i) {
    // The sizes go from 0 for the first file, through 70001 and 140002, up to 280004, then wrap:
    // the sixth gets 350005 − 300000 = 50005. This covers an empty entry as well as large ones.
    QByteArray bytes(i * 70001 % 300000, Qt::Uninitialized);
    // Odd files take the top eight bits and hardly compress. Even ones take the top three, values
    // 0 to 7, and compress well. The fixed seed makes a failure repeatable.
    for (char& c : bytes) c = char((x = x * 1664525u + 1013904223u) >> (i % 2 ? 24 : 29));
    ASSERT_TRUE(nktest::WriteAllBytes(work + "/" + nk::DataSetDiskName(list[i]), bytes));
  }
  QWidget owner;
  owner.show();
  const QString out = FreshBackupTestFolder("out");
  ASSERT_TRUE(PackDataFiles(out + "/家計.btk", work, list, "家計簿.bts", &owner));
  const QString back = FreshBackupTestFolder("back");
  ASSERT_TRUE(UnpackDataFiles(out + "/家計.btk", back, {}, {}, {}, &owner));
  EXPECT_EQ(BackupFileNames(back), BackupFileNames(work));
  for (const QString& f : BackupFileNames(work)) EXPECT_EQ(nktest::ReadAllBytes(back + "/" + f), nktest::ReadAllBytes(work + "/" + f));
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(BackupPack, FindsFilesWhateverTheirCaseAndPrefersTheProgramsName) {
  nktest::ScopedMessageResponder responder;
  const QString work = FreshBackupTestFolder("work");
  // Two spellings of one name lie side by side, which needs a file system that tells case apart.
  // The different contents show which of them was packed.
  ASSERT_TRUE(nktest::WriteAllBytes(work + "/NOKARU.btf", "upper"));
  ASSERT_TRUE(nktest::WriteAllBytes(work + "/Nokaru.BTF", "program"));
  ASSERT_TRUE(nktest::WriteAllBytes(work + "/actual.btf", "lower"));
  const QString out = FreshBackupTestFolder("out");
  ASSERT_TRUE(PackDataFiles(out + "/x.bts", work, {"NOKARU.BTF", "ACTUAL.BTF"}, {}, nullptr));
  const QString back = FreshBackupTestFolder("back");
  ASSERT_TRUE(UnpackDataFiles(out + "/x.bts", back, {}, {}, {}, nullptr));
  // The exact spelling of the program wins over the other one. For ACTUAL.BTF only the lower-case
  // file exists, and it is found and comes back under the program's name.
  EXPECT_EQ(nktest::ReadAllBytes(back + "/Nokaru.BTF"), QByteArray("program"));
  EXPECT_EQ(nktest::ReadAllBytes(back + "/Actual.BTF"), QByteArray("lower"));
}

TEST(BackupPack, RefusalsFailAndLeaveTheTargetAsItWas) {
  const QString work = WorkFolderFromFixture("work");
  // One file of the set is missing here, which gives another message than the folder "empty",
  // where none is found at all.
  QFile::remove(work + "/Diary.BTF");
  const QString empty = FreshBackupTestFolder("empty");
  const QString out = FreshBackupTestFolder("out");
  const QString target = out + "/data.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(target, "previous save"));
  // The third case packs into its own source folder, which also lacks Diary.BTF. It expects the
  // same-folder message, so that check has to come before the search for files. The last case has
  // a complete set and fails only because its target folder does not exist.
  struct Case {
    QString target, folder, message;
  } cases[] = {
      {target, work, QStringLiteral("保存するファイルが不足しています。\r\rデータはプログラム起動前の状態に戻ります。")},
      {target, empty, QStringLiteral("保存するファイルが見つかりませんでした。\r\rデータはプログラム起動前の状態に戻ります。")},
      {work + "/data.bts", work + "/", QStringLiteral("保存元と保存先のフォルダ名が同じです！！")},
      {out + "/missing/data.bts", WorkFolderFromFixture("full"), kBackupPackFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    nktest::ScopedMessageResponder responder;
    EXPECT_FALSE(PackDataFiles(c.target, c.folder, SaveSet(), {}, nullptr));
    EXPECT_EQ(responder.Texts(), QStringList{c.message});
    // The earlier save is checked after each case, also after those that aim at another target,
    // and the folder may hold no temporary file.
    EXPECT_EQ(nktest::ReadAllBytes(target), QByteArray("previous save"));
    EXPECT_EQ(BackupFileNames(out), QStringList{"data.bts"});
  }
}

TEST(BackupPack, ReplacesAStaleTemporaryFileButNeverWritesThroughIt) {
  // A crash leaves the temporary file behind; here it is even a link to a file elsewhere.
  nktest::ScopedMessageResponder responder;
  const QString work = WorkFolderFromFixture("work");
  const QString outside = FreshBackupTestFolder("outside");
  ASSERT_TRUE(nktest::WriteAllBytes(outside + "/precious", "keep me"));
  const QString out = FreshBackupTestFolder("out");
  // The packer writes to the target's name plus ".part" first. The link has exactly that name, so
  // opening it as it stands would overwrite "precious".
  ASSERT_TRUE(QFile::link(outside + "/precious", out + "/data.bts.part"));
  ASSERT_TRUE(PackDataFiles(out + "/data.bts", work, SaveSet(), {}, nullptr));
  EXPECT_EQ(nktest::ReadAllBytes(outside + "/precious"), QByteArray("keep me"));
  EXPECT_EQ(BackupFileNames(out), QStringList{"data.bts"});
  // The finished file must hold the full save set, so the stale link was replaced and did not
  // merely stop the pack.
  EXPECT_EQ(InflateAll(nktest::ReadAllBytes(out + "/data.bts")), nktest::ReadAllBytes(nktest::FixturePath("container/saveset.raw")));
}

TEST(BackupPack, ClosingTheProgressWindowCancelsAndKeepsThePreviousFile) {
  nktest::ScopedMessageResponder responder;
  const QString work = WorkFolderFromFixture("work");
  const QString out = FreshBackupTestFolder("out");
  // The earlier save must survive a cancel, which it can only do if the target is replaced after
  // the packing is complete.
  ASSERT_TRUE(nktest::WriteAllBytes(out + "/data.bts", "previous save"));
  QWidget owner;
  owner.show();
  ProgressCloser closer;
  EXPECT_FALSE(PackDataFiles(out + "/data.bts", work, SaveSet(), {}, &owner));
  EXPECT_EQ(nktest::ReadAllBytes(out + "/data.bts"), QByteArray("previous save"));
  EXPECT_EQ(BackupFileNames(out), QStringList{"data.bts"});
  EXPECT_TRUE(responder.Texts().isEmpty());
}

}  // namespace

namespace {

TEST(BackupForm, SplashImageSitsAboveTheBandOnlyBeforeTheOwnerShows) {
  const QString dir = FreshBackupTestFolder("img");
  QImage image(200, 120, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(dir + "/Image_Nokaru.bmp"));
  {
    TBackupForm form(nullptr, "データの読込中です", dir + "/Image_Nokaru.bmp");
    // With a picture the window takes its width and adds the band below it. The bar keeps 18
    // pixels free on each side, so it is 200 − 36 = 164 wide, and starts 57 below the picture, at
    // 177.
    EXPECT_EQ(form.size(), QSize(200, 120 + TBackupForm::kBandHeight));
    EXPECT_FALSE(form.Image1->isHidden());
    EXPECT_EQ(form.ProgressBar1->geometry(), QRect(18, 120 + 57, 200 - 36, 15));
    // The start is moved back by the minimum showing time. Otherwise the bar would be held to the
    // time passed and could not reach its end at once.
    ProgressStartTick = nk::Ticks().Now() - TBackupForm::kMinShowMs;
    // A value above 100 is cut to a full bar.
    form.SetProgress(140);
    EXPECT_EQ(form.ProgressBar1->value(), 100);
    form.SetEntry("ACTUAL.BTF", 2, 10);
    EXPECT_EQ(form.Msg3->text(), "2/10");
  }
  TBackupForm plain(nullptr, "データの保存中です", {});
  // Without a picture only the band is left, and the picture's label stays hidden.
  EXPECT_EQ(plain.height(), TBackupForm::kBandHeight);
  EXPECT_TRUE(plain.Image1->isHidden());
}

// The program asks for "Image_Nokaru.bmp"; installations spell the file otherwise too.
TEST(BackupForm, SplashImageIsFoundWhateverTheCaseOfItsName) {
  for (const char* installed : {"IMAGE_NOKARU.BMP", "image_nokaru.bmp", "Image_Nokaru.Bmp"}) {
    // Each spelling gets its own folder, so the picture found can only be the one spelled that
    // way.
    const QString dir = FreshBackupTestFolder(QStringLiteral("case-%1").arg(QLatin1String(installed)));
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The format is stated, so saving does not depend on how the suffix is spelled.
    ASSERT_TRUE(image.save(dir + "/" + installed, "BMP"));
    TBackupForm form(nullptr, "データの読込中です", dir + "/Image_Nokaru.bmp");
    EXPECT_EQ(form.size(), QSize(160, 90 + TBackupForm::kBandHeight)) << installed;
    EXPECT_FALSE(form.Image1->isHidden()) << installed;
  }
}

TEST(BackupForm, StandsInTheMiddleOfTheMonitorChosenLastNotTheOwners) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  // The test needs exactly two screens and stops here on any other setup, since it indexes both
  // below.
  ASSERT_EQ(screens.size(), 2);
  QWidget owner;
  owner.setGeometry(100, 100, 400, 300);  // on the left screen
  owner.show();
  struct Case {
    QPoint chosen;
    int screen;
  };
  // The first point lies on the second screen while the owner is on the first, so following the
  // owner would give the wrong centre. The second point is on no screen and must fall back to the
  // first.
  for (const Case& c : {Case{{1500, 500}, 1}, Case{{-9999, 0}, 0}}) {
    SelectMonitor(c.chosen.x(), c.chosen.y());
    TBackupForm form(&owner, "データの保存中です", {});
    EXPECT_EQ(form.frameGeometry().center(), screens[c.screen]->availableGeometry().center()) << c.screen;
  }
  // The chosen monitor outlives this test, so it is set back to a point that selects the first
  // screen.
  SelectMonitor(-9999, 0);
}

}  // namespace

namespace {

// A clock of the test's own that moves only when the progress window waits (or the test moves
// it), recording each wait with what the window showed then.
class PacedClock {
 public:
  // One record for each wait the progress window asks for, taken before the clock moves. An
  // elapsed time is therefore the moment the wait began.
  struct Pause {
    qint64 elapsed;  // since the clock was made
    int ms;
    int bar;         // -1: no progress window showing
    QString entry;   // its "%d/%d"
  };
  PacedClock() {
    // Replaces the clock that the progress code reads. Both functions hold this object's address,
    // so it must live for the whole run under test, and the destructor puts the instant clock
    // back.
    nk::Ticks() = {[this] { return now_; },
                   [this](int ms) {
                     const TBackupForm* form = Showing();
                     pauses_.push_back({now_ - start_, ms, form ? form->ProgressBar1->value() : -1,
                                        form ? form->Msg3->text() : QString()});
                     // No real time passes: the wait only adds to the test's own clock and then
                     // lets events through, as a real wait would.
                     now_ += ms;
                     QCoreApplication::processEvents();
                   }};
  }
  ~PacedClock() { nk::UseInstantTicks(); }
  // Stands for work that takes time. Unlike a wait, it is not recorded and handles no events.
  void Advance(int ms) { now_ += ms; }
  qint64 Elapsed() const { return now_ - start_; }
  const std::vector<Pause>& Pauses() const { return pauses_; }
  static TBackupForm* Showing() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TBackupForm*>(w); form && form->isVisible()) return form;
    return nullptr;
  }

 private:
  // Times are reported relative to this start, so the tests can speak of 0 to 500 ms.
  static constexpr qint64 start_ = 100000;
  qint64 now_ = start_;
  std::vector<Pause> pauses_;
};

// What every paced run keeps to: the bar never runs ahead of a full bar per 500 ms, a pause
// past the half lasts 100 ms, and the window still shows once 500 ms have passed, its bar full.
void ExpectPacedRun(const PacedClock& clock) {
  // A failed ASSERT ends this check but not the test that called it.
  ASSERT_FALSE(clock.Pauses().empty());
  bool shownAtHalfSecond = false;
  for (const PacedClock::Pause& p : clock.Pauses()) {
    SCOPED_TRACE(p.elapsed);
    // The value is −1 when no window was showing, so this also proves that the window is visible
    // at each wait. The check at 500 ms below relies on it.
    ASSERT_GE(p.bar, 0);
    // A full bar takes 500 ms, so one step takes 5 ms, and the added 2 rounds to the nearest step.
    // At 252 ms the limit is 254 / 5 = 50, at 253 ms it is 51, and at 498 ms it reaches 100.
    EXPECT_LE(p.bar, (p.elapsed + 2) / 5);
    if (p.bar > 50) EXPECT_EQ(p.ms, 100);
    if (p.elapsed >= 500) shownAtHalfSecond = true;
  }
  EXPECT_TRUE(shownAtHalfSecond);
  EXPECT_EQ(clock.Pauses().back().bar, 100);
  EXPECT_GE(clock.Elapsed(), 500);
  // Once the call has returned, the window must be closed as well.
  EXPECT_EQ(PacedClock::Showing(), nullptr);
}

TEST(BackupProgress, AQuickPackStillShowsItsWindowHalfASecondAndFillsTheBarWithTheTime) {
  nktest::ScopedMessageResponder responder;
  const QString work = WorkFolderFromFixture("work");
  const QString out = FreshBackupTestFolder("out");
  QWidget owner;
  owner.show();
  PacedClock clock;
  ASSERT_TRUE(PackDataFiles(out + "/data.bts", work, SaveSet(), {}, &owner));
  // The bar passes 50 from 253 ms on, the first moment at which the rounded limit is 51.
  ExpectPacedRun(clock);
  // No time passed while packing: the bar waits for the clock and passes the half only with it.
  for (const PacedClock::Pause& p : clock.Pauses()) EXPECT_EQ(p.bar > 50, p.elapsed > 252) << p.elapsed;
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(BackupProgress, AnUnpackPausesAfterEveryEntryPastTheHalf) {
  nktest::ScopedMessageResponder responder;
  QWidget owner;
  owner.show();
  const QString work = FreshBackupTestFolder("work");
  PacedClock clock;
  // Each table takes 100 ms to set up after it is read; the bar then follows the bytes.
  std::vector<std::pair<QString, int>> entryBars;
  // The callback runs while the entry's name and the bar are still in the window, before the pause
  // that belongs to that entry. What it notes can therefore be compared with the pauses
  // afterwards.
  ASSERT_TRUE(UnpackDataFiles(nktest::FixturePath("container/saveset.bts"), work, {},
                              [&](const QString&) {
                                const TBackupForm* form = PacedClock::Showing();
                                ASSERT_NE(form, nullptr);
                                entryBars.emplace_back(form->Msg3->text(), form->ProgressBar1->value());
                                // Ten entries make 1000 ms, so the clock passes the 500 ms of a
                                // full bar while entries are still being read, and from then on no
                                // longer holds the bar back.
                                clock.Advance(100);
                              },
                              {}, &owner));
  ExpectPacedRun(clock);
  ASSERT_EQ(entryBars.size(), 10u);
  // The last wait is left out: it comes at the end with a full bar and belongs to no entry.
  std::vector<PacedClock::Pause> entryPauses(clock.Pauses().begin(), clock.Pauses().end() - 1);
  // One list comes from the callbacks, the entries seen with the bar past the half, and the other
  // from the waits. Being equal means one pause for each such entry, in order, and none for the
  // earlier ones.
  std::vector<QString> expected, paused;
  for (const auto& [entry, bar] : entryBars)
    if (bar > 50) expected.push_back(entry);
  for (const PacedClock::Pause& p : entryPauses) paused.push_back(p.entry);
  // Two empty lists would also be equal, so at least one entry must lie past the half.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(paused, expected);
  EXPECT_TRUE(responder.Texts().isEmpty());
}

}  // namespace
