// Saving, backing up and closing: the save replaces the file whole or not at all, the daily and
// monthly backups and their pruning, the questions before closing, the save dialogs' rules.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "common/OtherUser.h"
#include "common/PackProgressStop.h"
#include "store/AtomicFile.h"
#include "store/Backup.h"
#include "store/Common.h"
#include "tests/store/DataSetFixture.h"

namespace {

class DataSaveTest : public nktest::DataSetTest {
 protected:
  // Opens a saved data set and adds a journal line, so the work folder differs from the file.
  QString OpenChanged(const QString& name = QStringLiteral("kakei.bts"),
                      const QList<QPair<QString, QString>>& keys = {}) {
    QString file = MakeDataSet(name, keys);
    Open(file);
    AddJournalLine(*form_, "2024/02/010001000000020000", 700);
    DataChanged = true;
    DataFileName = file;
    return file;
  }
  // Reopens file in a fresh module and counts its journal lines.
  int JournalLinesIn(QString file) {
    form_ = std::make_unique<TDataForm>();
    Open(file);
    return JournalCount();
  }
  QStringList Backups() const {
    return QDir(UserPath + "Backup").entryList(QDir::Files, QDir::Name);
  }
};

TEST_F(DataSaveTest, SaveWritesTheFileAndTodaysBackup) {
  const QString file = OpenChanged();
  nktest::ScopedMessageResponder answers;
  for (int i = 0; i < 2; ++i) {  // a second save on the same day replaces that day's backup
    DataChanged = true;
    ASSERT_TRUE(form_->DBSave(file));
    EXPECT_FALSE(DataChanged);
  }
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
  EXPECT_EQ(DataFileTime, nk::FileTimeOf(file));
  EXPECT_EQ(Backups(), QStringList({"kakei_Backup_" + nk::FormatDateTime(u"yyyymmdd", nk::Today()) + ".btk"}));
  EXPECT_FALSE(QFileInfo::exists(nk::TempPackName(file)));
  EXPECT_EQ(JournalLinesIn(file), 2);
  EXPECT_EQ(JournalLinesIn(UserPath + "Backup/" + Backups().first()), 2);
}

// Each step of the save is made to fail in turn: the data-set file must stay byte-identical and
// the data set marked changed. Once the work is packed, the day's backup holds it whatever became
// of the file, also when the file is one the user may not write.
TEST_F(DataSaveTest, FailedSaveLeavesTheOldFileByteIdentical) {
  struct Case {
    const char* step;
    std::function<void(const QString& file)> breakIt;
    bool backedUp;  // today's automatic backup holds the work
    const char* says = "";  // part of the message: the reason it names
  };
  const Case cases[] = {
      {"settings file", [](const QString&) {
         QFile::remove(nk::WorkSettingsFile());
         QDir().mkpath(nk::WorkSettingsFile() + "/x");
       }, false},
      {"packing", [](const QString&) { QFile::remove(TempDBPath + "Budget.BTF"); }, false},
      {"copy over the file", [](const QString& file) { QDir().mkpath(file + ".part/x"); }, true,
       "（Is a directory）"},
      {"read-only file", [](const QString& file) { ::chmod(QFile::encodeName(file).constData(), 0444); }, true,
       "このファイルには書き込みの許可がないため"},
      {"loop of links", [](const QString& file) {
         QFile::remove(file);
         QFile::link(file + "2", file);
         QFile::link(file, file + "2");
       }, true, "シンボリックリンクが循環しているため"},
  };
  for (const Case& c : cases) {
    form_ = std::make_unique<TDataForm>();
    QDir(UserPath + "Backup").removeRecursively();
    const QString file = OpenChanged(QString::fromLatin1(c.step).replace(' ', '_') + ".bts");
    c.breakIt(file);
    const QByteArray before = nktest::ReadAllBytes(file);
    nktest::ScopedMessageResponder answers;
    EXPECT_FALSE(form_->DBSave(file)) << c.step;
    EXPECT_EQ(answers.Texts().size(), 1) << c.step << ": " << answers.Texts().join("|").toStdString();
    EXPECT_TRUE(answers.Texts().join("|").contains(QString::fromUtf8(c.says))) << c.step << ": " << answers.Texts().join("|").toStdString();
    EXPECT_TRUE(DataChanged) << c.step;
    EXPECT_EQ(nktest::ReadAllBytes(file), before) << c.step;
    EXPECT_FALSE(QFileInfo::exists(nk::TempPackName(file))) << c.step;
    const QString backup = nk::AutoBackupName(file, nk::Today());
    EXPECT_EQ(QFileInfo::exists(backup), c.backedUp) << c.step;
    if (c.backedUp && QFileInfo::exists(backup)) EXPECT_EQ(JournalLinesIn(backup), 2) << c.step;
  }
}

// Escape on the progress window stops every save that shows one: the user is told that nothing
// was saved, the target keeps its old bytes, and a save of the data set still writes the day's
// backup (the only copy of the work if the program ends now).
TEST_F(DataSaveTest, SaveStoppedOnItsProgressWindowSaysSoAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    const char* backupCount;
    bool userBackup;  // a backup under a name of the user's choice, not a save of the data set
    bool dayBackup;   // today's automatic backup holds the work afterwards
  };
  const Case cases[] = {
      {"save", "7", false, true},
      {"save without automatic backups", "0", false, false},
      {"user backup", "7", true, false},
  };
  QWidget mainWindow;
  mainWindow.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form_ = std::make_unique<TDataForm>();
    nk::LifecycleLinks().MainWindow = &mainWindow;
    QDir(UserPath + "Backup").removeRecursively();
    const QString file = OpenChanged(QString::fromLatin1(c.what).replace(' ', '_') + ".bts", {{"BackupCount", c.backupCount}});
    const QString target = c.userBackup ? UserPath + "Data/Backup/mine.btk" : file;
    ASSERT_TRUE(nktest::WriteAllBytes(UserPath + "Data/Backup/mine.btk", "an older backup"));
    const QByteArray before = nktest::ReadAllBytes(target);
    nktest::ScopedMessageResponder answers;
    nktest::EscapeOnPackProgress escape;
    EXPECT_FALSE(c.userBackup ? form_->DBBackupSave(target) : form_->DBSave(file));
    nk::LifecycleLinks().MainWindow = nullptr;
    EXPECT_TRUE(escape.Pressed());
    EXPECT_TRUE(answers.Texts().join("|").contains(QStringLiteral("データは保存できませんでした。")))
        << answers.Texts().join("|").toStdString();
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(nktest::ReadAllBytes(target), before);
    EXPECT_FALSE(QFileInfo::exists(nk::TempPackName(target)));
    const QString backup = nk::AutoBackupName(file, nk::Today());
    EXPECT_EQ(QFileInfo::exists(backup), c.dayBackup);
    if (c.dayBackup && QFileInfo::exists(backup)) EXPECT_EQ(JournalLinesIn(backup), 2);
  }
}

// Saving under a new name on a full disk (the file-size limit stands for it: no file may grow
// past the size of the data set as it was packed), then closing as the main window does: the save
// fails with a message and nothing stays beside the new name, neither a temporary file nor an
// in-use file.
TEST_F(DataSaveTest, FailedSaveUnderANewNameLeavesNothingBesideIt) {
  QString file = OpenChanged();
  ASSERT_TRUE(form_->DBConfigOpen(file));
  const QString name = UserPath + "Data/copy.bts";
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest&) { return name; };
  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit full = old;
  full.rlim_cur = rlim_t(QFileInfo(file).size() - 1);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  nktest::ScopedMessageResponder answers;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  const bool saved = form_->DBStore(file);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(answers.Texts().isEmpty());
  EXPECT_TRUE(DataChanged);
  form_->DBConfigClose(file);  // the close of the data set, which now carries the new name
  EXPECT_EQ(file, name);
  EXPECT_EQ(QDir(UserPath + "Data").entryList(QDir::Files | QDir::Hidden), QStringList({"kakei.bts", "kakei_Config.ini"}));
  EXPECT_FALSE(QFileInfo::exists(nk::TempPackName(name)));
}

TEST_F(DataSaveTest, AutomaticBackupsArePrunedToTheKeptCount) {
  const QString file = OpenChanged("kakei.bts", {{"BackupCount", "3"}});
  for (const char* day : {"20200101", "20200102", "20200103", "20200104"})
    nktest::WriteAllBytes(UserPath + "Backup/kakei_Backup_" + day + ".btk", "old");
  nktest::WriteAllBytes(UserPath + "Backup/other_Backup_20200101.btk", "another data set");
  nktest::ScopedMessageResponder answers;
  ASSERT_TRUE(form_->DBSave(file));
  const QString today = "kakei_Backup_" + nk::FormatDateTime(u"yyyymmdd", nk::Today()) + ".btk";
  EXPECT_EQ(Backups(), QStringList({"kakei_Backup_20200103.btk", "kakei_Backup_20200104.btk", today,
                                    "other_Backup_20200101.btk"}));
}

TEST_F(DataSaveTest, NoBackupCountMeansNoBackupAndNoPruning) {
  const QString file = OpenChanged("kakei.bts", {{"BackupCount", "0"}});
  nktest::WriteAllBytes(UserPath + "Backup/kakei_Backup_20200101.btk", "old");
  nktest::ScopedMessageResponder answers;
  ASSERT_TRUE(form_->DBSave(file));
  EXPECT_EQ(Backups(), QStringList({"kakei_Backup_20200101.btk"}));
}

TEST_F(DataSaveTest, MonthlyBackupIsNamedAfterItsMonthAndKeptSix) {
  const QString file = OpenChanged();
  for (int m = 1; m <= 7; ++m)
    nktest::WriteAllBytes(UserPath + QStringLiteral("Backup/kakei_Month_Backup_2020%1.btk").arg(m, 2, 10, QLatin1Char('0')),
                          "old");
  form_->NKDataMonthSave(nk::EncodeDate(2026, 10, 1), file);
  const QStringList b = Backups();
  EXPECT_EQ(b.size(), 6);
  EXPECT_TRUE(b.contains("kakei_Month_Backup_202610.btk"));
  EXPECT_FALSE(b.contains("kakei_Month_Backup_202001.btk"));
  EXPECT_FALSE(b.contains("kakei_Month_Backup_202002.btk"));
}

// The files of the backup set unpacked from a packed file, by name.
QMap<QString, QByteArray> BackupSetOf(const QString& packed, const QString& folder) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  QStringList list;
  GetDataSetFileList(2, list);
  QMap<QString, QByteArray> files;
  nktest::ScopedMessageResponder quiet;
  if (!UnpackDataFiles(packed, folder, list, {}, {}, nullptr)) return files;
  for (const QString& f : QDir(folder).entryList(QDir::Files)) files[f] = nktest::ReadAllBytes(folder + "/" + f);
  return files;
}

TEST_F(DataSaveTest, MonthlyBackupOfAnUnchangedDataSetIsACopyOfItsFile) {
  // Unchanged since the open, the backup is the data-set file's bytes, and holds what packing
  // the work folder's backup set gives; changed in memory or on the disk, it is packed as before.
  struct Case {
    const char* what;
    bool changed;          // the data set was changed since the open
    bool fileReplaced;     // the data-set file was written since the open
    bool copy;             // the backup is a copy of the file
  };
  const Case cases[] = {
      {"unchanged", false, false, true},
      {"changed since the open", true, false, false},
      {"file replaced since the open", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form_ = std::make_unique<TDataForm>();
    const QString file = MakeDataSet(QString::fromLatin1(c.what).replace(' ', '_') + ".bts");
    Open(file);
    ASSERT_FALSE(DataChanged);
    QStringList backupSet;
    GetDataSetFileList(2, backupSet);
    const QString oldWay = UserPath + "old.btk";
    ASSERT_TRUE(PackDataFiles(oldWay, TempDBPath, backupSet, QString(), nullptr));
    if (c.changed) {
      AddJournalLine(*form_, "2024/02/010001000000020000", 700);
      DataChanged = true;
    }
    if (c.fileReplaced) {
      QFile::remove(file);
      QStringList saveSet;
      GetDataSetFileList(1, saveSet);
      ASSERT_TRUE(PackDataFiles(file, Src(), saveSet, QString(), nullptr));
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    }
    const QByteArray dataSetBytes = nktest::ReadAllBytes(file);
    form_->NKDataMonthSave(nk::EncodeDate(2026, 10, 1), file);
    const QString backup = UserPath + "Backup/" + QFileInfo(file).completeBaseName() + "_Month_Backup_202610.btk";
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(backup + ".part"));
    const QByteArray backupBytes = nktest::ReadAllBytes(backup);
    EXPECT_EQ(backupBytes == dataSetBytes, c.copy);
    const QMap<QString, QByteArray> made = BackupSetOf(backup, UserPath + "made");
    EXPECT_EQ(made.size(), 9);
    if (!c.changed) {
      EXPECT_EQ(made, BackupSetOf(oldWay, UserPath + "old"));
    }
    form_ = std::make_unique<TDataForm>();
    EXPECT_EQ(JournalLinesIn(backup), c.changed ? 2 : 1);
    QFile::remove(backup);
  }
}

TEST_F(DataSaveTest, ConfirmSaveAnswers) {
  struct Case {
    const char* what;
    bool changed;
    int dispUnit;  // in memory
    int answer;    // the user's answer to the question
    int result;
    bool fileChanged;
    const char* stored = "1";  // the settings file's DispUnit
    bool asked = changed || dispUnit != 1;
  };
  const Case cases[] = {
      {"unchanged", false, 1, mrYes, 0, false},
      {"display unit only", false, 3, mrNo, mrNo, false},
      {"discarded", true, 1, mrNo, mrNo, false},
      {"cancelled", true, 1, mrCancel, mrCancel, false},
      {"saved", true, 1, mrYes, mrYes, true},
      // The stored text against the unit in memory: a value no menu writes still differs from it.
      {"stored zero", false, 1, mrNo, mrNo, false, "0", true},
      {"stored seven", false, 1, mrNo, mrNo, false, "7", true},
      {"stored unreadable", false, 1, mrYes, 0, false, "x", false},
  };
  for (const Case& c : cases) {
    form_ = std::make_unique<TDataForm>();
    QString file = OpenChanged(QString::fromLatin1(c.what).replace(' ', '_') + ".bts", {{"DispUnit", c.stored}});
    const QByteArray before = nktest::ReadAllBytes(file);
    DataChanged = c.changed;
    DispUnit = c.dispUnit;
    HandheldFileList = QStringList({UserPath + "handheld.dat"});
    nktest::WriteAllBytes(UserPath + "Temp/Nokaru_0.BTP", "staged");
    int questions = 0;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& r) {
      if (!r.text.contains(QStringLiteral("は変更されています"))) return c.answer;
      ++questions;
      EXPECT_EQ(r.text, file + QStringLiteral(" は変更されています。\r\rデータを保存しますか？"));
      return c.answer;
    });
    EXPECT_EQ(form_->DBConfirmSave(file), c.result) << c.what;
    EXPECT_EQ(questions, c.asked ? 1 : 0) << c.what;
    EXPECT_EQ(nktest::ReadAllBytes(file) != before, c.fileChanged) << c.what;
    const bool settled = c.result != mrCancel;
    EXPECT_EQ(DataChanged, !settled) << c.what;
    // Unchanged or discarded: the staged handheld-edition file goes back where it came from.
    EXPECT_EQ(QFileInfo::exists(UserPath + "handheld.dat"), c.result == 0 || c.result == mrNo) << c.what;
    QFile::remove(UserPath + "handheld.dat");
  }
  DispUnit = 1;
}

// Another program puts another file in the open data set's place (a sync tool, a restore that
// keeps the file's times, a second copy of this program under another user): the overwrite save
// asks, whatever the new file's time and whether the in-use file is there, in words that say
// what changed; told No, the file on the disk stays as the other program left it.
TEST_F(DataSaveTest, ReplacedFileIsNotSavedOverUnasked) {
  struct Case {
    const char* name;
    qint64 secondsMoved;  // the replacement's time against the file's at the open
    bool lockRemoved;     // the in-use file is gone before the save
    bool otherUser;       // a second copy of the program, under another user, saves it
    const char* words;    // what the question says changed; %1 the file's time
  };
  const Case cases[] = {
      {"same time", 0, false, false, "\r\rこのデータの内容が、更新日時 [%1] のまま変更されています。\r\r"},
      {"older time", -86400, false, false, "\r\rこのデータの更新日時が [%1] に変更されています。\r\r"},
      {"in-use file missing", 60, true, false, "\r\rこのデータの更新日時が [%1] に変更されています。\r\r"},
      {"second copy under another user", 0, false, true,
       "\r\rこのデータは他の「ノカル６」で変更されています。\r\r  コンピュータ = host\r  ユーザアカウント = nobody\r"
       "  更新日時 = %1\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.otherUser && !nktest::CanRunAsOtherUser()) continue;
    form_ = std::make_unique<TDataForm>();
    nktest::SharedFolder shared;
    const QString name = QString::fromLatin1(c.name).replace(' ', '_');
    QString file = OpenChanged(name + ".bts");
    if (c.otherUser) {  // the data set lies in a folder both users may write
      const QString there = shared.Path() + "/" + name + ".bts";
      ASSERT_TRUE(QFile::copy(file, there));
      file = there;
      form_ = std::make_unique<TDataForm>();
      Open(file);
      AddJournalLine(*form_, "2024/02/010001000000020000", 700);
      DataChanged = true;
      DataFileName = file;
    }
    AddJournalLine(*form_, "2024/03/010001000000030000", 300);
    const QByteArray original = nktest::ReadAllBytes(file);
    const QDateTime openedAt = QFileInfo(file).lastModified();
    {  // the other program's file: the source tables with two lines of its own
      TDataForm maker;
      maker.SetTableName(Src());
      AddJournalLine(maker, "2024/04/010001000000040000", 4000);
      AddJournalLine(maker, "2024/04/020001000000050000", 5000);
    }
    const QByteArray replacement = nktest::ReadAllBytes(Pack("other-" + name + ".bts"));
    ASSERT_NE(replacement, original);
    if (c.otherUser) {
      // Its save: the whole file renamed over the data set, and its entry in the in-use file.
      const QString other = shared.Path() + "/other.bts";
      ASSERT_TRUE(nktest::WriteAllBytes(other, replacement));
      ::chmod(QFile::encodeName(other).constData(), 0644);
      ::chmod(QFile::encodeName(file).constData(), 0666);  // a data set both users may write
      ASSERT_EQ(nktest::RunAsOtherUser([&] {
                  if (!nk::CopyFileAtomically(other, file)) return 1;
                  nk::DBConfigUpdate(file, nk::FileTimeOf(file), {"host", "nobody", 0});
                  return 0;
                }),
                0);
    } else {
      // Written in place, as a copy over the file does, then given its time.
      ASSERT_TRUE(nktest::WriteAllBytes(file, replacement));
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(openedAt.addSecs(c.secondsMoved), QFileDevice::FileModificationTime));
    }
    if (c.lockRemoved) {
      ASSERT_TRUE(QFile::remove(nk::LockFileName(file)));
    }

    QString saved = file;
    {
      nktest::ScopedMessageResponder answers(mrNo);
      EXPECT_FALSE(form_->DBRestore(saved));
      ASSERT_EQ(answers.Texts().size(), 1);
      EXPECT_TRUE(answers.Texts().first().startsWith(file + "\r\r")) << answers.Texts().first().toStdString();
      EXPECT_TRUE(answers.Texts().first().endsWith(QStringLiteral("データを上書き保存してもいいですか？")));
      const QString words = QString::fromUtf8(c.words).arg(nk::DateTimeToText(nk::FileTimeOf(file)));
      EXPECT_TRUE(answers.Texts().first().contains(words)) << answers.Texts().first().toStdString();
      EXPECT_EQ(nktest::ReadAllBytes(file), replacement);
      EXPECT_TRUE(DataChanged);
    }
    // Told Yes, the save goes on; the next save asks nothing more.
    nktest::ScopedMessageResponder yes(mrYes);
    EXPECT_TRUE(form_->DBRestore(saved));
    EXPECT_EQ(yes.Texts().size(), 1);
    DataChanged = true;
    EXPECT_TRUE(form_->DBRestore(saved));
    EXPECT_EQ(yes.Texts().size(), 1) << yes.Texts().join("|").toStdString();
    form_->DBConfigClose(file);
  }
}

// Only the file's permissions or status changed (a chmod, a backup tool's touch of its status),
// or its very bytes were put back under its name: the data is the same, and the save asks nothing.
TEST_F(DataSaveTest, SameBytesUnderTheNameAreSavedOverUnasked) {
  struct Case {
    const char* name;
    bool rewritten;  // the same bytes renamed over the file with the time of the open
  };
  const Case cases[] = {{"mode changed", false}, {"same bytes renamed over it", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form_ = std::make_unique<TDataForm>();
    const QString name = QString::fromLatin1(c.name).replace(' ', '_');
    const QString file = OpenChanged(name + ".bts");
    const QDateTime openedAt = QFileInfo(file).lastModified();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    if (c.rewritten) {
      const QByteArray bytes = nktest::ReadAllBytes(file);
      const QString other = file + ".other";
      ASSERT_TRUE(nktest::WriteAllBytes(other, bytes));
      QFile f(other);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(openedAt, QFileDevice::FileModificationTime));
      f.close();
      ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
    }
    nktest::ScopedMessageResponder answers(mrNo);
    QString saved = file;
    EXPECT_TRUE(form_->DBRestore(saved));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    EXPECT_FALSE(DataChanged);
    form_->DBConfigClose(file);
  }
}

// The work folder holds the tables of another data set, which another copy of the program, not
// kept out by the single-instance lock, unpacked there under this one: the save, the user's
// backup and the monthly backup write nothing, and the save says why.
TEST_F(DataSaveTest, SaveRefusesWhenTheWorkFolderHoldsAnotherCopysTables) {
  const QString file = OpenChanged("a.bts");
  {  // the other copy's data set: the source tables with two more lines
    TDataForm maker;
    maker.SetTableName(Src());
    AddJournalLine(maker, "2024/04/010001000000040000", 4000);
    AddJournalLine(maker, "2024/04/020001000000050000", 5000);
  }
  const QString other = Pack("b.bts");
  // The other copy's open: the work folder made anew and its tables unpacked into it.
  ASSERT_TRUE(QDir(TempDBPath).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(TempDBPath));
  QStringList files;
  GetDataSetFileList(1, files);
  ASSERT_TRUE(UnpackDataFiles(other, TempDBPath, files, {}, QString(), nullptr));
  const QByteArray original = nktest::ReadAllBytes(file);
  const QByteArray otherSettings = nktest::ReadAllBytes(TempDBPath + "Nokaru.BTF");
  const QStringList backupsBefore = Backups();

  nktest::ScopedMessageResponder answers;
  DataChanged = true;
  EXPECT_FALSE(form_->DBSave(file));
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts().first().startsWith(file + "\r\r作業フォルダのデータが、このデータを開いたときのものではなくなっています。"))
      << answers.Texts().first().toStdString();
  EXPECT_TRUE(answers.Texts().first().endsWith("\r\rデータは保存できませんでした。"));
  EXPECT_EQ(nktest::ReadAllBytes(file), original);
  EXPECT_TRUE(DataChanged);

  const QString userBackup = UserPath + "Data/Backup/a.btk";
  EXPECT_FALSE(form_->DBBackupSave(userBackup));
  EXPECT_FALSE(QFileInfo::exists(userBackup));
  form_->NKDataMonthSave(nk::EncodeDate(2026, 10, 1), file);
  EXPECT_EQ(Backups(), backupsBefore);
  EXPECT_EQ(nktest::ReadAllBytes(TempDBPath + "Nokaru.BTF"), otherSettings);
  EXPECT_EQ(answers.Texts().size(), 2);
  form_->DBConfigClose(file);
}

// A backup opened, from the automatic backup folder or the user's own, is never saved over: the
// save asks for a name first, and cancelled, the backup stays as it was.
TEST_F(DataSaveTest, DataSetFromTheBackupFolderIsSavedOnlyUnderANewName) {
  OpenChanged();
  struct Case {
    const char* backup;        // under UserPath
    const char* startFolder;   // where the dialog starts, under UserPath
    const char* proposed;
  };
  const Case cases[] = {
      {"Backup/kakei_Backup_20200101.btk", "Data", "kakei_Backup_20200101.bts"},
      {"Data/bk/sato.btk", "Data/bk", "sato.bts"},
      {"Data/bk/SATO2.BTK", "Data/bk", "SATO2.bts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    QString file = UserPath + c.backup;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::copy(UserPath + "Data/kakei.bts", file);
    nk::FileDialogRequest asked;
    nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
      asked = r;
      return QString();  // cancelled
    };
    nktest::ScopedMessageResponder answers;
    const QByteArray before = nktest::ReadAllBytes(file);
    EXPECT_FALSE(form_->DBRestore(file));
    EXPECT_EQ(answers.Texts(), QStringList({QStringLiteral("現在処理中のデータはバックアップ用のデータです。")}));
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(QDir::cleanPath(asked.startFolder), QDir::cleanPath(UserPath + c.startFolder));
    EXPECT_EQ(asked.fileName, c.proposed);
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(nktest::ReadAllBytes(file), before);
  }
}

TEST_F(DataSaveTest, NewDataSetIsSavedThroughTheDialogWithoutAProposedName) {
  QString file = OpenChanged(QStringLiteral("新しいデータ1.bts"));
  const QString chosen = UserPath + "Data/家計簿.bts";
  QString proposed = "<not asked>";
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    proposed = r.fileName;
    return chosen;
  };
  nktest::ScopedMessageResponder answers;
  EXPECT_TRUE(form_->DBRestore(file));
  EXPECT_EQ(proposed, "");
  EXPECT_EQ(file, chosen);
  EXPECT_EQ(JournalLinesIn(chosen), 2);
}

TEST_F(DataSaveTest, SaveDialogsRefuseWrongPlaces) {
  QDir().mkpath(UserPath + "Data/Backup");
  struct Case {
    bool backup;
    QString chosen;
    QString result;
    const char* message;
  };
  const Case cases[] = {
      {false, UserPath + "Data/a.bts", UserPath + "Data/a.bts", ""},
      {false, UserPath + "Data/a.txt", "", "データの拡張子は bts にしてください。"},
      {false, UserPath + "Missing/a.bts", "", "指定したファイルのフォルダは作成されていません。"},
      {false, UserPath + "Backup/a.bts", "", "バックアップ用のフォルダにはデータは保存できません。"},
      {true, UserPath + "Data/Backup/a.btk", UserPath + "Data/Backup/a.btk", ""},
      {true, UserPath + "Data/Backup/a.bts", "", "バックアップデータの拡張子は btk にしてください。"},
      {true, UserPath + "Backup/a.btk", "", "自動バックアップ用のフォルダには任意バックアップファイルは登録できません。"},
  };
  nk::FileDialogRequest asked;
  QString answer;
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    asked = r;
    return answer;
  };
  nktest::ScopedMessageResponder answers;
  for (const Case& c : cases) {
    answer = c.chosen;
    nk::ClearShownMessages();
    const QString pname = UserPath + "Data/kakei.bts";
    const QString got = c.backup ? form_->GetBackupSaveFileName(pname) : form_->GetSaveFileName(pname);
    EXPECT_EQ(got, c.result) << c.chosen.toStdString();
    EXPECT_TRUE(answers.Texts().join("").contains(QString::fromUtf8(c.message))) << c.chosen.toStdString();
    EXPECT_EQ(asked.fileName, c.backup ? "kakei.btk" : "kakei.bts");
    EXPECT_EQ(QDir::cleanPath(asked.startFolder), QDir::cleanPath(UserPath + (c.backup ? "Data/Backup" : "Data")));
    EXPECT_EQ(asked.title, QStringLiteral("名前を付けて保存")) << "a Japanese title, not the toolkit's \"Save As\"";
  }
}

// The backups of a private data set are private too: a new automatic or monthly backup takes no
// permission the data-set file lacks, whatever the umask would give.
TEST_F(DataSaveTest, BackupsAreNoMoreOpenThanTheDataSet) {
  const QString file = OpenChanged();
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
  const mode_t mask = ::umask(022);
  nktest::ScopedMessageResponder answers;
  const bool saved = form_->DBSave(file);
  form_->NKDataMonthSave(nk::EncodeDate(2026, 10, 1), file);
  ::umask(mask);
  ASSERT_TRUE(saved);
  const auto mode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0777;
  };
  EXPECT_EQ(mode(file), 0600u);
  ASSERT_EQ(Backups().size(), 2);
  for (const QString& backup : Backups()) EXPECT_EQ(mode(UserPath + "Backup/" + backup), 0600u) << backup.toStdString();
}

// Saving under the name of a file the user may not write is refused before anything changes: the
// data set keeps its name and its in-use entry, and stays changed.
TEST_F(DataSaveTest, SaveAsOntoAReadOnlyFileKeepsTheDataSetAsItWas) {
  QString file = OpenChanged();
  ASSERT_TRUE(form_->DBConfigOpen(file));
  const QString readOnly = UserPath + "Data/archive.bts";
  ASSERT_TRUE(nktest::WriteAllBytes(readOnly, "kept"));
  ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest&) { return readOnly; };
  const QByteArray lock = nktest::ReadAllBytes(nk::LockFileName(file));
  nktest::ScopedMessageResponder answers;
  EXPECT_FALSE(form_->DBStore(file));
  EXPECT_EQ(file, UserPath + "Data/kakei.bts");
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(nktest::ReadAllBytes(readOnly), QByteArray("kept"));
  EXPECT_EQ(nktest::ReadAllBytes(nk::LockFileName(file)), lock);
  EXPECT_FALSE(QFileInfo::exists(nk::LockFileName(readOnly)));
  EXPECT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts().join("").contains(QStringLiteral("このファイルには書き込みの許可がないため")));
}

TEST_F(DataSaveTest, UserBackupKeepsTheDataSetMarkedChanged) {
  OpenChanged();
  const QString target = UserPath + "Data/Backup/mine.btk";
  nktest::ScopedMessageResponder answers;
  ASSERT_TRUE(form_->DBBackupSave(target));
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(JournalLinesIn(target), 2);
}

TEST_F(DataSaveTest, ClosingRemovesTheWorkCopyExceptInMaintenanceMode) {
  OpenChanged();
  MaintenanceMode = 9;
  form_->NKDataClear();
  EXPECT_TRUE(QFileInfo::exists(TempDBPath + "Actual.BTF"));
  MaintenanceMode = 0;
  form_->NKDataClear();
  EXPECT_FALSE(QFileInfo::exists(UserPath + "Temp"));
  EXPECT_TRUE(form_->ActualTable->TableName().isEmpty());
}

}  // namespace
