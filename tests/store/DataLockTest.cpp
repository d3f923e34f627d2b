// The in-use file beside a data-set file: registration, the questions about other users, and
// the checks before saving.
#include "store/DataLock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

#include "common/OtherUser.h"
#include "common/TestSupport.h"
#include "platform/IniFile.h"

namespace {

const nk::LockOwner kMe{"PC-HOME", "taro"};

QString FreshLockFolder() {
  return nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

// A data-set file in a fresh folder, and its in-use file holding text (UTF-16 with mark).
QString DataSet(const QString& lockText = {}) {
  const QString folder = FreshLockFolder();
  const QString f = folder + "/家計.bts";
  nktest::WriteAllBytes(f, "packed");
  if (!lockText.isEmpty()) {
    QByteArray bytes("\xFF\xFE", 2);
    const QString text = QString(lockText).replace("\n", "\r\n");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    nktest::WriteAllBytes(nk::LockFileName(f), bytes);
  }
  return f;
}

QString LockEntry(const QString& computer, const QString& user, const QString& start, const QString& end = {},
              const QString& update = {}) {
  return QStringLiteral("[%1:%2]\nCOMPUTER=%1\nUSERNAME=%2\nStartTime=%3\nEndTime=%4\nUpdateTime=%5\n\n")
      .arg(computer, user, start, end, update);
}

QString DaysAgo(int days) { return nk::DateTimeToText(nk::Now() - days); }

TEST(DataLock, LockFileNameSitsBesideTheDataSet) {
  EXPECT_EQ(nk::LockFileName("/home/u/Data/家計.bts"), "/home/u/Data/家計_Config.ini");
  EXPECT_EQ(nk::LockFileName("/d/a.b.bts"), "/d/a.b_Config.ini");
}

TEST(DataLock, OpenRegistersInAUnicodeFile) {
  nktest::ScopedMessageResponder responder(mrNo);
  const QString f = DataSet();
  ASSERT_TRUE(nk::DBConfigOpen(f, kMe));
  EXPECT_TRUE(responder.Texts().isEmpty());
  EXPECT_TRUE(nktest::ReadAllBytes(nk::LockFileName(f)).startsWith("\xFF\xFE"));
  nk::MemIniFile ini(nk::LockFileName(f));
  EXPECT_EQ(ini.ReadString("pc-home:TARO", "COMPUTER", {}), "PC-HOME");
  EXPECT_EQ(ini.ReadString("PC-HOME:taro", "USERNAME", {}), "taro");
  EXPECT_NEAR(nk::TextToDate(ini.ReadString("PC-HOME:taro", "StartTime", {})), nk::Now(), 2.0 / 86400);
  EXPECT_EQ(ini.ReadString("PC-HOME:taro", "EndTime", "x"), "");
  EXPECT_EQ(ini.ReadString("PC-HOME:taro", "UpdateTime", "x"), "");
}

TEST(DataLock, OwnActiveEntryAsksNothing) {
  nktest::ScopedMessageResponder responder(mrNo);
  const QString f = DataSet(LockEntry("pc-home", "TARO", DaysAgo(10)));
  EXPECT_TRUE(nk::DBConfigOpen(f, kMe));
  EXPECT_TRUE(responder.Texts().isEmpty());
  nk::MemIniFile ini(nk::LockFileName(f));
  EXPECT_EQ(ini.ReadSections().size(), 1);
  EXPECT_NEAR(nk::TextToDate(ini.ReadString(kMe.computer + ":" + kMe.user, "StartTime", {})), nk::Now(), 2.0 / 86400);
}

TEST(DataLock, OtherActiveEntriesAreAskedInFileOrderAndNoWritesNothing) {
  const QString lock = LockEntry("PC-A", "hanako", DaysAgo(1)) + LockEntry("PC-B", "jiro", DaysAgo(4)) +
                       LockEntry("PC-C", "saburo", DaysAgo(2), DaysAgo(1));  // closed: not asked
  const QString f = DataSet(lock);
  const QByteArray before = nktest::ReadAllBytes(nk::LockFileName(f));
  int asked = 0;
  nktest::ScopedMessageResponder responder([&](const nk::MessageRecord& r) {
    EXPECT_EQ(r.type, mtWarning);
    EXPECT_EQ(r.buttons, mbYesNo);
    return ++asked == 1 ? mrYes : mrNo;
  });
  EXPECT_FALSE(nk::DBConfigOpen(f, kMe));
  const QStringList texts = responder.Texts();
  ASSERT_EQ(texts.size(), 2);
  const QString first = f + "\r\rこのデータは  コンピュータ = PC-A\r  ユーザアカウント = hanako\r  起動日時 = " +
                        DaysAgo(1).left(10);
  EXPECT_TRUE(texts[0].startsWith(first)) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith("\r\rで処理中です。起動してもいいですか？"));
  EXPECT_FALSE(texts[0].contains("３日以上"));
  EXPECT_TRUE(texts[1].contains("PC-B"));
  EXPECT_TRUE(texts[1].contains("\r  （起動してから３日以上経過しています。）\r\rで処理中です。"));
  EXPECT_EQ(nktest::ReadAllBytes(nk::LockFileName(f)), before);
}

TEST(DataLock, ActiveElsewhereCountsOnlyOthersStillOpen) {
  const struct {
    const char* name;
    QString lock;
    bool active;
  } cases[] = {
      {"no in-use file", QString(), false},
      {"only my entry", LockEntry("PC-HOME", "taro", DaysAgo(0)), false},
      {"another closed", LockEntry("PC-A", "hanako", DaysAgo(1), DaysAgo(0)), false},
      {"another open", LockEntry("PC-A", "hanako", DaysAgo(1)), true},
      {"another abnormal end", LockEntry("PC-A", "hanako", DaysAgo(1), "Abnormal End"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(nk::ActiveElsewhere(DataSet(c.lock), kMe), c.active) << c.name;
}

TEST(DataLock, YesMarksTheOthersAbnormalAndRegisters) {
  const QString f = DataSet(LockEntry("PC-A", "hanako", DaysAgo(1)) + LockEntry("PC-B", "jiro", DaysAgo(4)));
  nktest::ScopedMessageResponder responder(mrYes);
  EXPECT_TRUE(nk::DBConfigOpen(f, kMe));
  EXPECT_EQ(responder.Texts().size(), 2);
  nk::MemIniFile ini(nk::LockFileName(f));
  EXPECT_EQ(ini.ReadString("PC-A:hanako", "EndTime", {}), "Abnormal End");
  EXPECT_EQ(ini.ReadString("PC-B:jiro", "EndTime", {}), "Abnormal End");
  EXPECT_FALSE(ini.ReadString("PC-HOME:taro", "StartTime", {}).isEmpty());
}

TEST(DataLock, AnUnreadableStartTimeIsStaleAndDoesNotStopRegistration) {
  const QString f = DataSet(LockEntry("PC-A", "hanako", "yesterday evening"));
  nktest::ScopedMessageResponder responder(mrYes);
  EXPECT_TRUE(nk::DBConfigOpen(f, kMe));
  ASSERT_EQ(responder.Texts().size(), 1);
  EXPECT_TRUE(responder.Texts()[0].contains("起動日時 = yesterday evening\r  （起動してから３日以上経過しています。）"));
  nk::MemIniFile ini(nk::LockFileName(f));
  EXPECT_EQ(ini.ReadString("PC-A:hanako", "EndTime", {}), "Abnormal End");
  EXPECT_FALSE(ini.ReadString("PC-HOME:taro", "StartTime", {}).isEmpty());
}

TEST(DataLock, BackupsUnnamedDataSetsAndUnwritableFoldersGetNoFile) {
  nktest::ScopedMessageResponder responder;
  const QString folder = FreshLockFolder();
  const QString backup = folder + "/家計_Backup_20261213.btk";
  EXPECT_TRUE(nk::DBConfigOpen(backup, kMe));
  nk::DBConfigUpdate(backup, nk::Now(), kMe);
  nk::DBConfigClose(backup, kMe);
  nk::DBConfigClose(folder + "/新しいデータ1.bts", kMe);
  EXPECT_TRUE(nk::DBConfigOpen("", kMe));
  EXPECT_TRUE(nk::DBConfigOpen(folder + "/missing/家計.bts", kMe));
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());

  // A folder nobody may write into, the administrator included (as on a CD-ROM).
  const QString ro = folder + "/ro";
  QDir().mkpath(ro);
  if (QProcess::execute("chattr", {"+i", ro}) != 0) GTEST_SKIP() << "no immutable folders here";
  EXPECT_FALSE(nk::IsWritableFolder(ro));
  EXPECT_TRUE(nk::DBConfigOpen(ro + "/家計.bts", kMe));
  QProcess::execute("chattr", {"-i", ro});
  EXPECT_TRUE(QDir(ro).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_TRUE(nk::IsWritableFolder(ro));
}

// Every user who opens a data set records his entry in its in-use file: a new one may be written
// by whoever may write the data set's folder, whatever the umask of the user who made it.
TEST(DataLock, InUseFileMayBeWrittenByWhoeverMayWriteTheFolder) {
  struct Case {
    mode_t folder;
    mode_t file;
  };
  const Case cases[] = {{0700, 0600}, {0755, 0644}, {0775, 0664}, {0777, 0666}, {0730, 0620}};
  nktest::ScopedMessageResponder responder;
  const mode_t umask = ::umask(022);
  for (const Case& c : cases) {
    const QString folder = FreshLockFolder() + QStringLiteral("/%1").arg(c.folder, 0, 8);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);
    const QString f = folder + "/家計.bts";
    nktest::WriteAllBytes(f, "packed");
    EXPECT_TRUE(nk::DBConfigOpen(f, kMe));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(nk::LockFileName(f)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.file) << "folder " << std::oct << c.folder;
  }
  ::umask(umask);
  EXPECT_TRUE(responder.Texts().isEmpty()) << responder.Texts().join("|").toStdString();
}

// A second user opens a data set of a shared folder: his entry is recorded beside the first
// user's; where the in-use file is not his to write (an older one, made without the folder's
// permissions), he is told instead of nothing.
TEST(DataLock, SecondUserRecordsHisEntryOrIsToldHeCannot) {
  if (!nktest::CanRunAsOtherUser()) GTEST_SKIP() << "needs the administrator to act as a second user";
  const nk::LockOwner other{"PC-HOME", "nobody"};
  // In the child as the second user: 0 registered without a word, 2 told the write failed,
  // 1 anything else.
  const auto openAsOther = [&](const QString& f, int questions) {
    return nktest::RunAsOtherUser([&] {
      nktest::ScopedMessageResponder yes(mrYes);  // the first user's entry is active: open all the same
      if (!nk::DBConfigOpen(f, other)) return 1;
      const QStringList texts = yes.Texts();
      if (texts.size() == questions) return 0;
      return texts.size() == questions + 1 && texts.last().startsWith(f + "\r\r使用中の記録ファイルに書き込めませんでした。\r" +
                                                          nk::LockFileName(f) + "\r\r")
                 ? 2
                 : 1;
    });
  };
  nktest::SharedFolder shared;
  const QString f = shared.Path() + "/家計.bts";
  nktest::WriteAllBytes(f, "packed");
  {
    nktest::ScopedMessageResponder responder;
    const mode_t umask = ::umask(022);
    EXPECT_TRUE(nk::DBConfigOpen(f, kMe));
    ::umask(umask);
    EXPECT_TRUE(responder.Texts().isEmpty());
  }
  EXPECT_EQ(openAsOther(f, 1), 0);
  nk::MemIniFile ini(nk::LockFileName(f));
  EXPECT_EQ(ini.ReadString("PC-HOME:nobody", "USERNAME", {}), "nobody");
  EXPECT_EQ(ini.ReadString("PC-HOME:taro", "USERNAME", {}), "taro");

  const QString older = shared.Path() + "/古い.bts";
  nktest::WriteAllBytes(older, "packed");
  nktest::WriteAllBytes(nk::LockFileName(older), QByteArray("\xFF\xFE", 2));
  ASSERT_EQ(::chmod(QFile::encodeName(nk::LockFileName(older)).constData(), 0644), 0);
  EXPECT_EQ(openAsOther(older, 0), 2);
}

TEST(DataLock, SaveAndCloseFollowTheEntryThroughItsLife) {
  nktest::ScopedMessageResponder responder;
  const QString f = DataSet();
  ASSERT_TRUE(nk::DBConfigOpen(f, kMe));
  const TDateTime saved = nk::FileTimeOf(f);
  nk::DBConfigUpdate(f, saved, kMe);
  nk::MemIniFile ini(nk::LockFileName(f));
  EXPECT_EQ(ini.ReadString("PC-HOME:taro", "UpdateTime", {}), nk::DateTimeToText(saved));
  EXPECT_EQ(ini.ReadString("PC-HOME:taro", "EndTime", "x"), "");
  nk::DBConfigClose(f, kMe);
  nk::MemIniFile closed(nk::LockFileName(f));
  EXPECT_NEAR(nk::TextToDate(closed.ReadString("PC-HOME:taro", "EndTime", {})), nk::Now(), 2.0 / 86400);
  // Saving after a close starts a new session.
  const QString oldStart = closed.ReadString("PC-HOME:taro", "StartTime", {});
  nk::DBConfigUpdate(f, saved, kMe);
  nk::MemIniFile reopened(nk::LockFileName(f));
  EXPECT_EQ(reopened.ReadString("PC-HOME:taro", "EndTime", "x"), "");
  EXPECT_FALSE(reopened.ReadString("PC-HOME:taro", "StartTime", {}).isEmpty());
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(DataLock, ConcurrentSaveNamesTheSaverOrShowsTheNewTime) {
  const QString f = DataSet();
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QDateTime later = QDateTime::currentDateTime().addSecs(-60);
  ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
  file.close();
  const TDateTime openedAt = nk::FileTimeOf(f) - 1.0 / 24;
  const QString ft = nk::DateTimeToText(nk::FileTimeOf(f));

  {  // an unchanged file, or one never opened or saved here: nothing is asked
    nktest::ScopedMessageResponder responder(mrNo);
    EXPECT_FALSE(nk::CheckConcurrentUpdate(f, nk::FileTimeOf(f)));
    EXPECT_FALSE(nk::CheckConcurrentUpdate(f, 0));
    EXPECT_TRUE(responder.Texts().isEmpty());
  }
  {  // no in-use file names the saver: the file's new time is shown
    nktest::ScopedMessageResponder responder(mrNo);
    EXPECT_TRUE(nk::CheckConcurrentUpdate(f, openedAt));
    EXPECT_EQ(responder.Texts(), QStringList{f + "\r\rこのデータの更新日時が [" + ft +
                                             "] に変更されています。\r\rデータを上書き保存してもいいですか？"});
  }
  nktest::WriteAllBytes(nk::LockFileName(f), "\xFF\xFE");
  {
    nk::MemIniFile ini(nk::LockFileName(f));
    ini.WriteString("PC-A:hanako", "COMPUTER", "PC-A");
    ini.WriteString("PC-A:hanako", "USERNAME", "hanako");
    ini.WriteString("PC-A:hanako", "UpdateTime", ft);
    ASSERT_TRUE(ini.UpdateFile());
  }
  {
    nktest::ScopedMessageResponder responder(mrNo);
    EXPECT_FALSE(nk::CheckConcurrentUpdate(f, nk::FileTimeOf(f)));
    EXPECT_TRUE(nk::CheckConcurrentUpdate(f, openedAt));
    EXPECT_EQ(responder.Texts(),
              QStringList{f + "\r\rこのデータは他の「ノカル６」で変更されています。\r\r  コンピュータ = PC-A\r"
                              "  ユーザアカウント = hanako\r  更新日時 = " + ft + "\r\rデータを上書き保存してもいいですか？"});
  }
  {
    nk::MemIniFile ini(nk::LockFileName(f));
    ini.WriteString("PC-A:hanako", "UpdateTime", "2000/01/01 00:00:00");
    ASSERT_TRUE(ini.UpdateFile());
    nktest::ScopedMessageResponder responder(mrYes);
    EXPECT_FALSE(nk::CheckConcurrentUpdate(f, openedAt));
    EXPECT_EQ(responder.Texts(), QStringList{f + "\r\rこのデータの更新日時が [" + ft +
                                             "] に変更されています。\r\rデータを上書き保存してもいいですか？"});
  }
}

// The number of a process that has ended.
qint64 EndedProcess() {
  QProcess p;
  p.start("true", {});
  EXPECT_TRUE(p.waitForStarted());
  const qint64 pid = p.processId();
  EXPECT_TRUE(p.waitForFinished());
  return pid;
}

// On this computer an entry's process tells more than its times: an entry whose program runs no
// longer is asked about with a note that it seems to have ended; this user's own entry asks
// when a second copy of the program still runs it, and not when its program has ended.
TEST(DataLock, TheEntrysProcessIsLookedAtOnThisComputer) {
  const QString running = QString::number(QCoreApplication::applicationPid());
  const QString ended = QString::number(EndedProcess());
  const nk::LockOwner me{"PC-HOME", "taro", 4242};
  auto entry = [](const char* computer, const char* user, const QString& pid) {
    return LockEntry(computer, user, DaysAgo(1)).replace("UpdateTime=\n", "UpdateTime=\nProcessID=" + pid + "\n");
  };
  const QString note = QStringLiteral("\r  （このデータを開いていたプログラムは終了しているようです。）\r\rで処理中です。");
  const struct {
    const char* name;
    QString lock;
    bool asked;
    bool noted;
  } cases[] = {
      {"another user here, ended", entry("pc-home", "hanako", ended), true, true},
      {"another user here, running", entry("PC-HOME", "hanako", running), true, false},
      {"another computer", entry("PC-A", "hanako", ended), true, false},
      {"mine, a second copy running", entry("PC-HOME", "taro", running), true, false},
      {"mine, ended", entry("PC-HOME", "taro", ended), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString f = DataSet(c.lock);
    const QByteArray before = nktest::ReadAllBytes(nk::LockFileName(f));
    nktest::ScopedMessageResponder responder(mrNo);
    EXPECT_EQ(nk::DBConfigOpen(f, me), !c.asked);
    ASSERT_EQ(responder.Texts().size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_EQ(responder.Texts()[0].contains(note), c.noted) << responder.Texts()[0].toStdString();
      EXPECT_EQ(nktest::ReadAllBytes(nk::LockFileName(f)), before);
    } else {
      EXPECT_EQ(nk::MemIniFile(nk::LockFileName(f)).ReadString("PC-HOME:taro", "ProcessID", {}), "4242");
    }
    EXPECT_EQ(nk::ActiveElsewhere(f, me), c.asked);
  }
}

TEST(DataLock, TargetInUseListsEveryActiveEntryInOneQuestion) {
  const QString f = DataSet(LockEntry("PC-A", "hanako", "2026/12/01 09:00:00") + LockEntry("PC-HOME", "taro", DaysAgo(0)) +
                            LockEntry("PC-B", "jiro", "2026/12/02 10:00:00") +
                            LockEntry("PC-C", "saburo", "2026/12/03 10:00:00", "2026/12/03 11:00:00"));
  nktest::ScopedMessageResponder responder(mrNo);
  EXPECT_TRUE(nk::CheckTargetInUse(f, kMe));
  EXPECT_EQ(responder.Texts(),
            QStringList{f + "\r\rこのデータは"
                            "\r\r  コンピュータ = PC-A\r  ユーザアカウント = hanako\r  起動日時 = 2026/12/01 09:00:00"
                            "\r\r  コンピュータ = PC-B\r  ユーザアカウント = jiro\r  起動日時 = 2026/12/02 10:00:00"
                            "\r\rで処理中です。\r\r上書き保存してもいいですか？"});
  nktest::ScopedMessageResponder yes(mrYes);
  EXPECT_FALSE(nk::CheckTargetInUse(f, kMe));
  EXPECT_FALSE(nk::CheckTargetInUse(DataSet().replace("家計", "other"), kMe));
}

}  // namespace
