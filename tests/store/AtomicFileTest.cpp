// Whole-file replacement: the target is either the old or the new file, never a mix.
#include "store/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/OtherUser.h"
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

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool Replace(const QString& target, const QByteArray& bytes, const QString& model = QString()) {
  nk::AtomicFileWriter w(target);
  w.SetModeModel(model);
  return w.Open() && w.Write(bytes.constData(), size_t(bytes.size())) && w.Commit();
}

// The umask of this process for the life of the object.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// What the replaced file was stays: its permissions, the link at the target's place; a new file
// takes the umask's permissions, narrowed by a model file when one is given.
TEST(AtomicFile, ReplacedFileKeepsItsModeAndStaysBehindItsLink) {
  const QString dir = FreshAtomicPath();
  QDir().mkpath(dir + "/real");
  QDir().mkpath(dir + "/links");
  struct Case {
    const char* what;
    std::function<QString()> make;  // makes what is there before and returns the target
    const char* written;            // the file replaced, relative to dir
    mode_t mode;                    // its permissions afterwards
    mode_t mask = 022;
    const char* model = nullptr;    // a model file of mode 0600, relative to dir
  };
  const auto file = [&](const char* name, mode_t mode) {
    const QString path = dir + "/" + name;
    nktest::WriteAllBytes(path, "old");
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
  };
  const auto link = [&](const char* name, const QString& to) {
    const QString path = dir + "/links/" + name;
    QFile::link(to, path);  // as given: relative links are read from the link's folder
    return path;
  };
  const Case cases[] = {
      {"private file", [&] { return file("real/private.bts", 0600); }, "real/private.bts", 0600},
      {"file open to the group", [&] { return file("real/group.bts", 0640); }, "real/group.bts", 0640},
      {"new file", [&] { return dir + "/real/new.bts"; }, "real/new.bts", 0640, 027},
      {"new backup of a private data set", [&] { return dir + "/real/backup.btk"; }, "real/backup.btk", 0600, 022,
       "real/model.bts"},
      {"absolute link", [&] { file("real/a.bts", 0600); return link("a.bts", dir + "/real/a.bts"); },
       "real/a.bts", 0600},
      {"chain of relative links",
       [&] { file("real/b.bts", 0640); link("b1.bts", "../real/b.bts"); return link("b2.bts", "b1.bts"); },
       "real/b.bts", 0640},
      {"link to a file not there yet", [&] { return link("c.bts", "../real/c.bts"); }, "real/c.bts", 0644},
  };
  file("real/model.bts", 0600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString target = c.make();
    const QString written = dir + "/" + c.written;
    {
      const ScopedUmask mask(c.mask);
      ASSERT_TRUE(Replace(target, "new", c.model ? dir + "/" + c.model : QString()));
    }
    EXPECT_EQ(nktest::ReadAllBytes(written), QByteArray("new"));
    EXPECT_EQ(ModeOf(written), c.mode);
    if (target != written) {
      EXPECT_TRUE(QFileInfo(target).isSymLink()) << "the link was replaced by a file";
      EXPECT_EQ(nktest::ReadAllBytes(target), QByteArray("new"));
    }
  }
  // No temporary file is left in either folder.
  EXPECT_TRUE(QDir(dir + "/real").entryList({"*.part"}, QDir::AllEntries | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(dir + "/links").entryList({"*.part"}, QDir::AllEntries | QDir::Hidden).isEmpty());

  // A chain of links that never ends is refused, and nothing is written.
  QFile::link("loop2.bts", dir + "/links/loop1.bts");
  QFile::link("loop1.bts", dir + "/links/loop2.bts");
  EXPECT_FALSE(Replace(dir + "/links/loop1.bts", "new"));
  EXPECT_TRUE(QFileInfo(dir + "/links/loop1.bts").isSymLink());
}

// The group of the replaced file stays where the user may set it (the administrator may set any).
TEST(AtomicFile, ReplacedFileKeepsItsOwnerAndGroup) {
  if (!nktest::CanRunAsOtherUser()) GTEST_SKIP() << "only the administrator can give a file another group here";
  const QString target = FreshAtomicPath() + "/shared.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(target, "old"));
  const QByteArray native = QFile::encodeName(target);
  ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(native.constData(), 0640), 0);
  ASSERT_TRUE(Replace(target, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(native.constData(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A file the user may not write is refused and left as it was, though its folder would let a
// rename through: the user's own file made read-only, and another user's read-only file (tried as
// another user; the administrator may write any file).
TEST(AtomicFile, FileTheUserMayNotWriteIsRefused) {
  const QString dir = FreshAtomicPath();
  const QString own = dir + "/own.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(own, "old"));
  ::chmod(QFile::encodeName(own).constData(), 0444);
  EXPECT_FALSE(nk::MayReplaceFile(own));
  {
    nk::AtomicFileWriter w(own);
    EXPECT_FALSE(w.Open());
    EXPECT_TRUE(w.ReadOnlyTarget());
  }
  EXPECT_EQ(nktest::ReadAllBytes(own), QByteArray("old"));
  EXPECT_EQ(ModeOf(own), 0444u);
  EXPECT_TRUE(nk::MayReplaceFile(dir + "/missing.bts"));

  if (!nktest::CanRunAsOtherUser()) GTEST_SKIP() << "another user's file needs the administrator to make it";
  const nktest::SharedFolder shared;
  ASSERT_FALSE(shared.Path().isEmpty());
  const QString theirs = shared.Path() + "/theirs.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(theirs, "old"));
  ::chmod(QFile::encodeName(theirs).constData(), 0644);
  enum { kRefused = 1, kMayReplace = 2, kReplaced = 3 };
  const int outcome = nktest::RunAsOtherUser([&] {
    if (nk::MayReplaceFile(theirs)) return int(kMayReplace);
    nk::AtomicFileWriter w(theirs);
    if (w.Open() && w.Write("new", 3) && w.Commit()) return int(kReplaced);
    return w.ReadOnlyTarget() ? int(kRefused) : 0;
  });
  EXPECT_EQ(outcome, kRefused);
  EXPECT_EQ(nktest::ReadAllBytes(theirs), QByteArray("old"));
  EXPECT_EQ(QDir(shared.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"theirs.bts"});
}

// A write that finds no room (the file-size limit stands for a full disk) fails the writer, which
// removes its temporary file and leaves the target as it was.
TEST(AtomicFile, FullDiskLeavesTheTargetAndNoTemporaryFile) {
  const QString dir = FreshAtomicPath();
  const QString target = dir + "/data.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(target, "old"));
  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = true;
  {
    nk::AtomicFileWriter w(target);
    written = w.Open();
    const QByteArray block(16 * 1024, 'x');
    for (int i = 0; written && i < 8; ++i) written = w.Write(block.constData(), size_t(block.size()));
    written = written && w.Commit();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(nktest::ReadAllBytes(target), QByteArray("old"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"data.bts"});
}

}  // namespace
