// Saving, backing up and closing the open data set.
//
// The data-set file is only ever replaced whole: the work folder is packed into a temporary pack
// under UserPath + "Temp/", which is then copied over the data-set file through a temporary file
// in the data set's own folder and renamed over it. A failure at any step (settings, lists,
// packing, copying) or a stop by the user leaves the data-set file exactly as it was and the data
// set marked changed.
// The replaced file keeps its permissions and stays behind its symbolic link (store/AtomicFile.h);
// a file this user may not write is refused before the data set is packed (the day's automatic backup
// is still written, as after a failed copy).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "store/AtomicFile.h"
#include "store/Backup.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/DataLock.h"
#include "store/FuncsScreen.h"
#include "store/SettingRanges.h"
#include "store/WorkFolderStamp.h"

namespace {

const QString kSystem = QStringLiteral("SYSTEM");

QString Msg(const char* utf8) { return QString::fromUtf8(utf8); }

void Inform(const QString& text) { MessageDlg(text, mtInformation, mbOK); }

// Why target could not be written, for the user: a folder this user may not write, or the
// system's own words for the failure (a full disk, a file too large) that end error.
QString NotSavedReason(const QString& target, const QString& error) {
  const QString folder = QFileInfo(target).absolutePath();
  if (QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
    return Msg("保存先のフォルダには書き込みの許可がありません");
  const qsizetype colon = error.lastIndexOf(QStringLiteral(": "));
  return colon < 0 ? error : error.mid(colon + 2);
}

void ReportNotSaved(const QString& target, const QString& error) {
  const QString reason = NotSavedReason(target, error);
  MessageDlg(Msg("データは保存できませんでした。") + QStringLiteral("\r\r") + GetLongFileName(target) +
                 (reason.isEmpty() ? QString() : QStringLiteral("\r") + Msg("（") + reason + Msg("）")),
             mtError, mbOK);
}

// A file this user may not write is never replaced by a save (a read-only file of another user
// in a shared folder, or one the user made read-only), nor a name that is a loop of symbolic
// links: true, with a message that names which, when target is one.
bool RefuseReadOnlyTarget(const QString& target) {
  if (target.isEmpty() || nk::MayReplaceFile(target)) return false;
  const char* const why = nk::FollowLinks(target).isEmpty()
                              ? "このファイルはシンボリックリンクが循環しているため、\rデータは保存できませんでした。\r\r"
                                "リンクを確認するか、\r名前を付けて保存してください。"
                              : "このファイルには書き込みの許可がないため、\rデータは保存できませんでした。\r\r"
                                "ファイルのアクセス許可を確認するか、\r名前を付けて保存してください。";
  MessageDlg(GetLongFileName(target) + QStringLiteral("\r\r") + Msg(why), mtError, mbOK);
  return true;
}

bool IsNewDataName(const QString& file) { return QFileInfo(file).fileName().startsWith(Msg("新しいデータ")); }

QString CleanFolder(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

bool SameFolder(const QString& a, const QString& b) {
  return CleanFolder(a).compare(CleanFolder(b), Qt::CaseInsensitive) == 0;
}

QString WithSuffix(const QString& file, const char* suffix) {
  const QFileInfo fi(file);
  if (file.isEmpty()) return file;
  return QDir(fi.path()).filePath(fi.completeBaseName() + QLatin1Char('.') + QLatin1String(suffix));
}

// A save the user stopped on its progress window: nothing was written over target. The packer
// leaves the word to its caller, as the copy that then has no pack to copy would.
void ReportStopped(const QString& target) {
  MessageDlg(Msg("データは保存できませんでした。") + QStringLiteral("\r\r") + GetLongFileName(target), mtError, mbOK);
}

// Packs the listed files of folder into the temporary pack of dataFile and copies it to target.
// Cancelled when the user stopped the packing (said to the user here), PackFailed or CopyFailed
// when a step failed; the temporary pack is gone afterwards either way.
enum class CopyResult { PackFailed, Cancelled, CopyFailed, Done };
CopyResult PackAndCopy(const QString& folder, int listMode, const QString& dataFile, const QString& target,
                       QWidget* owner, QString* error = nullptr) {
  QStringList files;
  GetDataSetFileList(listMode, files);
  const QString temp = nk::TempPackName(dataFile);
  QDir().mkpath(QFileInfo(temp).absolutePath());
  bool cancelled = false;
  if (!PackDataFiles(temp, folder, files, owner ? dataFile : QString(), owner, &cancelled)) {
    if (!cancelled) return CopyResult::PackFailed;
    ReportStopped(target);
    return CopyResult::Cancelled;
  }
  QDir().mkpath(QFileInfo(target).absolutePath());
  // A backup of the data set is no more open to others than the data set itself.
  const bool copied = nk::CopyFileAtomically(temp, target, error, target == dataFile ? QString() : dataFile);
  QFile::remove(temp);
  return copied ? CopyResult::Done : CopyResult::CopyFailed;
}

// Keeps the newest keep automatic backups of dataFile.
void PruneDayBackups(const QString& dataFile, int keep) {
  DeleteOldBackups(dataFile, nk::AutoBackupFolder(), keep, QStringLiteral("btk"), QLatin1String(nk::kAutoBackupMarker));
}

void WriteDayBackup(const QString& folder, const QString& dataFile, int keep);

// Packs the save set into the temporary pack of dataFile and, in the same pass, the backup set
// into a second temporary pack; copies the first over dataFile and the second to today's
// automatic backup, then prunes the automatic backups to keep. The day's backup is written even
// when the data-set file could not be, or the user stopped the save: it may be the only copy of
// today's work.
CopyResult PackAndCopyWithBackup(const QString& folder, const QString& dataFile, int keep, QWidget* owner) {
  QStringList files, backupFiles;
  GetDataSetFileList(1, files);
  GetDataSetFileList(2, backupFiles);
  const QString backup = nk::AutoBackupName(dataFile, nk::Today());
  const QString temp = nk::TempPackName(dataFile);
  const QString backupTemp = nk::TempPackName(backup);
  QDir().mkpath(QFileInfo(temp).absolutePath());
  bool backupPacked = false, cancelled = false;
  if (!nk::PackDataFilesWithBackup(temp, backupTemp, folder, files, backupFiles, dataFile, owner, backupPacked,
                                   &cancelled)) {
    if (!cancelled) return CopyResult::PackFailed;
    ReportStopped(dataFile);
    WriteDayBackup(folder, dataFile, keep);
    return CopyResult::Cancelled;
  }
  QDir().mkpath(QFileInfo(dataFile).absolutePath());
  QString error;
  const bool copied = nk::CopyFileAtomically(temp, dataFile, &error);
  QFile::remove(temp);
  if (!copied) ReportNotSaved(dataFile, error);
  if (backupPacked) {
    QDir().mkpath(QFileInfo(backup).absolutePath());
    // Pruned only after the copy too succeeds: a failed copy must not cost an older good backup.
    if (nk::CopyFileAtomically(backupTemp, backup, nullptr, dataFile)) PruneDayBackups(dataFile, keep);
    QFile::remove(backupTemp);
  }
  return copied ? CopyResult::Done : CopyResult::CopyFailed;
}

// The day's automatic backup alone, for a save that may not replace dataFile: the work it holds
// is kept as a failed copy over the file keeps it.
void WriteDayBackup(const QString& folder, const QString& dataFile, int keep) {
  const QString backup = nk::AutoBackupName(dataFile, nk::Today());
  // Pruned only after the copy too succeeds: a failed copy must not cost an older good backup.
  if (PackAndCopy(folder, 2, dataFile, backup, nullptr) == CopyResult::Done) PruneDayBackups(dataFile, keep);
}

// What the save dialogs share: the dialog, then the checks of folder, extension and backup folder.
struct SaveDialogRules {
  const char* ext;          // "bts" or "btk"
  const char* filter;
  const char* wrongExt;     // message for another extension
  const char* backupFolder; // message for the automatic backup folder
};

QString AskSaveName(const QString& startFolder, const QString& fileName, const SaveDialogRules& rules) {
  nk::FileDialogRequest r;
  r.save = true;
  r.title = nk::SaveDialogTitle();
  r.filter = Msg(rules.filter);
  r.filterIndex = 1;
  r.defaultExt = QLatin1String(rules.ext);
  r.startFolder = startFolder;
  r.fileName = fileName;
  const nk::FileDialogFn& dialog = nk::LifecycleLinks().FileDialog;
  const QString chosen = dialog ? dialog(r) : QString();
  if (chosen.isEmpty()) return {};
  const QFileInfo fi(chosen);
  if (!QFileInfo(fi.absolutePath()).isDir()) {
    Inform(Msg("指定したファイルのフォルダは作成されていません。"));
    return {};
  }
  if (fi.suffix().compare(QLatin1String(rules.ext), Qt::CaseInsensitive) != 0) {
    Inform(Msg(rules.wrongExt));
    return {};
  }
  if (SameFolder(fi.absolutePath(), nk::AutoBackupFolder())) {
    Inform(Msg(rules.backupFolder));
    return {};
  }
  return chosen;
}

// A save writes into the work folder and packs it only while it holds the tables this copy
// opened: true, said to the user, when another copy's tables are there (nothing is written).
bool RefuseForeignWorkFolder(const QString& dataFile) {
  if (nk::WorkFolderIsOurs(TempDBPath)) return false;
  MessageDlg(nk::ForeignWorkFolderText(dataFile, TempDBPath) + QStringLiteral("\r\r") + Msg("データは保存できませんでした。"),
             mtError, mbOK);
  return true;
}

// Writes the settings and lists held in memory into the work folder; false (reported) when any
// of them could not be written, so that no save packs an outdated settings file.
bool WriteMemoryState(TDataForm& form) {
  if (!form.InitWrite(false)) {
    MessageDlg(Msg("データの設定ファイル（Nokaru.BTF）を書き込めませんでした。\r\rデータは保存できませんでした。"), mtError,
               mbOK);
    return false;
  }
  return form.AccountWrite() && form.CategoryWrite();
}

}  // namespace

bool TDataForm::DBRestore(QString& SDataFile) {
  if (PrepareOverwriteSave(SDataFile)) return false;
  return DBSave(SDataFile);
}

bool TDataForm::DBStore(QString& SDataFile) {
  const QString name = GetSaveFileName(SDataFile);
  if (name.isEmpty() || RefuseReadOnlyTarget(name) || CheckTargetInUse(name)) return false;
  DBConfigClose(SDataFile);
  SDataFile = name;
  return DBSave(SDataFile);
}

bool TDataForm::DBSave(const QString& SDataFile) {
  nk::MainWindowDisabler disabled;
  if (RefuseForeignWorkFolder(SDataFile) || !WriteMemoryState(*this)) return false;
  const bool saved = NKDataSave(1, SDataFile);
  if (saved) SaveDataFileList();
  nk::SetMainCaption(SDataFile);
  FirstRun = false;
  return saved;
}

bool TDataForm::DBBackupSave(const QString& SDataFile) {
  nk::MainWindowDisabler disabled;
  if (RefuseForeignWorkFolder(SDataFile) || !WriteMemoryState(*this)) return false;
  return NKDataSave(2, SDataFile);
}

QString TDataForm::GetSaveFileName(const QString& PName) {
  ClearUndoInfo();
  QString name = PName;
  if (QFileInfo(name).suffix().compare(QLatin1String("btk"), Qt::CaseInsensitive) == 0) name = WithSuffix(name, "bts");
  QString folder = name.isEmpty() ? UserPath + QStringLiteral("Data/") : QFileInfo(name).absolutePath();
  if (SameFolder(folder, nk::AutoBackupFolder())) folder = UserPath + QStringLiteral("Data/");
  const QString proposed = IsNewDataName(name) ? QString() : QFileInfo(name).fileName();
  static const SaveDialogRules rules{
      "bts", "データ (*.bts)|*.bts", "データの拡張子は bts にしてください。",
      "指定したファイルのフォルダはバックアップ用のフォルダです。\rバックアップ用のフォルダにはデータは保存できません。"};
  return AskSaveName(folder, proposed, rules);
}

QString TDataForm::GetBackupSaveFileName(const QString& PName) {
  ClearUndoInfo();
  QString name = PName;
  if (QFileInfo(name).suffix().compare(QLatin1String("bts"), Qt::CaseInsensitive) == 0) name = WithSuffix(name, "btk");
  QString folder = name.isEmpty() ? UserPath + QStringLiteral("Data/") : QFileInfo(name).absolutePath();
  if (SameFolder(folder, nk::AutoBackupFolder()) || SameFolder(folder, UserPath + QStringLiteral("Data/")))
    folder = UserPath + QStringLiteral("Data/Backup/");
  const QString proposed = IsNewDataName(name) ? QString() : QFileInfo(name).fileName();
  static const SaveDialogRules rules{
      "btk", "ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ (*.btk)|*.btk", "バックアップデータの拡張子は btk にしてください。",
      "指定したファイルのフォルダは自動バックアップ用のフォルダです。\r自動バックアップ用のフォルダには任意バックアップファイルは登録できません。"};
  return AskSaveName(folder, proposed, rules);
}

int TDataForm::DBConfirmSave(QString& SDataFile) {
  if (SDataFile.isEmpty()) return 0;
  // The stored number itself, not the value the viewers would make of it: a unit no menu
  // writes differs from the one in memory and is saved over.
  const nk::MemIniFile settings(nk::WorkSettingsFile());
  if (!DataChanged && settings.ReadInteger(QStringLiteral("SYSTEM"), QString::fromLatin1(nk::kDispUnitSetting.Key),
                                           nk::kDispUnitSetting.Default) != DispUnit)
    DataChanged = true;
  int answer = 0;
  if (DataChanged) {
    answer = MessageDlg(GetLongFileName(SDataFile) + Msg(" は変更されています。") + QStringLiteral("\r\r") +
                            Msg("データを保存しますか？"),
                        mtWarning, mbYesNoCancel);
    if (answer != mrYes && answer != mrNo) return mrCancel;
    if (answer == mrYes && PrepareOverwriteSave(SDataFile)) return mrCancel;
  }
  {
    nk::MainWindowDisabler disabled;
    if (answer != mrYes) {
      WriteBackHandheldFiles();
      SaveDataFileList();
    } else if (!DBSave(SDataFile)) {
      answer = mrCancel;
    }
  }
  QCoreApplication::processEvents();
  return answer;
}

bool TDataForm::PrepareOverwriteSave(QString& SDataFile) {
  if (SDataFile.isEmpty()) return false;
  const bool inBackupFolder = IsSameFile(SDataFile, nk::AutoBackupFolder() + QFileInfo(SDataFile).fileName());
  // Any backup opened (a user's ".btk" too) gets a name first: saved over, the backup the user
  // opened would be gone, and the data set it was made from would not hold the work either.
  const bool backup = inBackupFolder || QFileInfo(SDataFile).suffix().compare(QLatin1String("btk"), Qt::CaseInsensitive) == 0;
  if (!backup && !IsNewDataName(GetLongFileName(SDataFile))) return CheckConcurrentUpdate(SDataFile);
  if (backup) Inform(Msg("現在処理中のデータはバックアップ用のデータです。"));
  const QString name = GetSaveFileName(SDataFile);
  if (name.isEmpty() || RefuseReadOnlyTarget(name) || CheckTargetInUse(name)) return true;
  DBConfigClose(SDataFile);
  SDataFile = name;
  return false;
}

bool TDataForm::NKDataSave(uint8_t BkType, const QString& SDataFile) {
  int x = 0, y = 0;
  nk::MainWindowCentre(x, y);
  SelectMonitor(x, y);
  QWidget* owner = nk::LifecycleLinks().MainWindow;
  // Under a modal dialog (the skeleton copy) the progress window is the dialog's: Qt keeps every
  // window outside the modal one's chain from the user, who could then not stop the pack.
  if (owner != nullptr && QApplication::activeModalWidget() != nullptr) owner = QApplication::activeModalWidget();
  if ((BkType == 1 || BkType == 2) && RefuseForeignWorkFolder(SDataFile)) return false;
  if ((BkType == 2 || BkType == 3) && RefuseReadOnlyTarget(SDataFile)) return false;

  if (BkType == 1) {
    const int keep = IniReadInteger(nk::WorkSettingsFile(), kSystem, QStringLiteral("BackupCount"), 7);
    if (RefuseReadOnlyTarget(SDataFile)) {
      if (keep > 0) WriteDayBackup(TempDBPath, SDataFile, keep);
      return false;
    }
    QString error;
    const CopyResult saved = keep > 0 ? PackAndCopyWithBackup(TempDBPath, SDataFile, keep, owner)
                                      : PackAndCopy(TempDBPath, 1, SDataFile, SDataFile, owner, &error);
    if (keep <= 0 && saved == CopyResult::CopyFailed) ReportNotSaved(SDataFile, error);
    if (saved != CopyResult::Done) return false;
    DataFileTime = nk::FileTimeOf(SDataFile);
    FDataFileIdentity = nk::TakeDataFileIdentity(SDataFile);
    DBConfigUpdate(SDataFile);
    SessionDate = nk::Today();
    DataChanged = false;
    return true;
  }
  if (BkType == 2 || BkType == 3) {
    const QString folder = BkType == 2 ? TempDBPath : UserPath + QStringLiteral("Temp/Skeleton/");
    QString error;
    const CopyResult saved = PackAndCopy(folder, 2, SDataFile, SDataFile, owner, &error);
    if (saved == CopyResult::CopyFailed) ReportNotSaved(SDataFile, error);
    return saved == CopyResult::Done;
  }
  return true;
}

void TDataForm::NKDataMonthSave(TDateTime BackupMonth, const QString& SDataFile) {
  const QString target = nk::MonthBackupName(SDataFile, BackupMonth);
  // A data set unchanged since its open is its packed file as saved in that month: the backup
  // is a copy of its bytes (with the viewer table it carries), packed again only when the file
  // has changed on the disk since the open or cannot be copied.
  bool copied = false;
  if (!DataChanged && DataFileTime != 0 && FDataFileIdentity.path == SDataFile &&
      nk::TakeDataFileIdentity(SDataFile) == FDataFileIdentity) {
    QDir().mkpath(QFileInfo(target).absolutePath());
    copied = nk::CopyFileAtomically(SDataFile, target, nullptr, SDataFile);
  }
  // Another copy's tables in the work folder are no backup of this data set; the save says so.
  if (!copied && !nk::WorkFolderIsOurs(TempDBPath)) return;
  // No pruning unless the copy too succeeds: a failed copy must not cost an older good backup.
  if (!copied && PackAndCopy(TempDBPath, 2, SDataFile, target, nullptr) != CopyResult::Done) return;
  DeleteOldBackups(SDataFile, nk::AutoBackupFolder(), 6, QStringLiteral("btk"), QLatin1String(nk::kMonthBackupMarker));
}

void TDataForm::NKDataClear() {
  // The maintenance program works on the work folder after this program has ended.
  if (MaintenanceMode == 9) return;
  SetTableName(QString());
  DeleteFolder(UserPath + QStringLiteral("Temp/"), nullptr);
}

// A staged handheld file goes back to its folder only where no file is, or the same file: a file
// the handheld edition wrote there after the import is newer and stays; the staged copy is then
// put beside it under a name of its own and the user is told where.
void TDataForm::WriteBackHandheldFiles() {
  QStringList keptBeside;
  for (int i = 0; i < HandheldFileList.size(); ++i) {
    const QString staged = UserPath + QStringLiteral("Temp/Nokaru_") + QString::number(i) + QStringLiteral(".BTP");
    const QString target = HandheldFileList[i];
    if (!QFileInfo(staged).isFile()) continue;
    QString to = target;
    if (QFileInfo::exists(target)) {
      QFile a(staged), b(target);
      const bool same = a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.size() == b.size() &&
                        a.readAll() == b.readAll();
      if (same) continue;
      const QFileInfo info(target);
      const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("_Nokaru");
      const QString ext = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
      to = stem + ext;
      for (int k = 2; QFileInfo::exists(to); ++k) to = stem + QString::number(k) + ext;
      keptBeside << to;
    }
    nk::CopyFileAtomically(staged, to);
  }
  HandheldFileList.clear();
  if (!keptBeside.isEmpty())
    ShowInfoMessage(Msg("Palmデータファイルは取り込み後に新しく書き込まれているため、そのままにしました。") +
                    QStringLiteral("\r") + Msg("取り込んだときのファイルは次の名前で保存しました。") +
                    QStringLiteral("\r\r") + keptBeside.join(QStringLiteral("\r")));
}
