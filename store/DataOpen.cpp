// Opening a data set: the open dialog, unpacking into the work folder with password and in-use
// entry, the in-place upgrades of older versions, the table check after the lists are read, and
// the key-date normalisation of the rebuild.
//
// Whatever fails on the way, the work folder never keeps a partial copy with the tables named:
// a failed open leaves no data set open, so nothing half-read can be saved over the good file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "store/AtomicFile.h"
#include "store/Backup.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/DataLock.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/JobGroup.h"
#include "store/OpenedDataSet.h"
#include "store/PassWord.h"
#include "store/TableCheck.h"
#include "store/WorkFolderStamp.h"
#include "controls/TStringListEs.h"

namespace {

const QString kSystem = QStringLiteral("SYSTEM");
const QString kOpenError = QStringLiteral("__OPENERROR");

QString Msg(const char* utf8) { return QString::fromUtf8(utf8); }

void Inform(const QString& text) { MessageDlg(text, mtInformation, mbOK); }

// The refusal texts begin with the file's path and an empty line.
void InformAbout(const QString& file, const QString& text) {
  Inform(GetLongFileName(file) + QStringLiteral("\r\r") + text);
}

// The outside converter of older editions' data sets; empty when it is not installed.
QString ConverterPath() {
  const QString path = nk::ResolveFileCase(ProgramPath + QStringLiteral("Convert.EXE"));
  return QFileInfo(path).isFile() ? path : QString();
}

void ReportNoConverter(const QString& file) {
  InformAbout(file, Msg("旧バージョンのデータを変換するプログラム（Convert.EXE）がないため、このデータは開けません。"));
}

// Runs the converter on file; the converted data set's path, or empty when it produced none.
QString RunConverter(TDataForm& form, const QString& converter, const QString& file) {
  const QString answer = nk::ResolveFileCase(UserPath + QStringLiteral("Temp/Conv.TXT"));
  QFile::remove(answer);
  RunAndWait(converter, {QStringLiteral("/CONVFILE=") + file});
  QString path;
  return form.ReadConvertedFileName(nk::ResolveFileCase(UserPath + QStringLiteral("Temp/Conv.TXT")), path) ? path
                                                                                                           : QString();
}

void RecreateWorkFolder() {
  DeleteFolder(TempDBPath, nullptr);
  QDir().mkpath(TempDBPath);
}

// The refusal of a data set that cannot be read as it stands.
const char* const kDamaged = "このデータは、データ構造が破壊されている可能性があります。\r（バックアップファイルから復元してください）";

// An engine message names tables by their path in the work folder; the user knows the names.
QString WithoutWorkFolder(QString text) { return text.replace(TempDBPath, QString()); }

QString DetailOf(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return WithoutWorkFolder(own->Message());
  return QString::fromLocal8Bit(e.what());
}

// A file operation the system refused in the work folder (a full disk, a size limit, a
// permission): the packed data set may be sound, so it is no damage and no reason for a backup.
bool IsWorkFolderFailure(const std::exception& e) {
  const auto* io = dynamic_cast<const EInOutError*>(&e);
  return io && io->ErrorCode != 0;
}

const char* const kWorkFolderFailed = "作業フォルダに書き込めないため、データを開けませんでした。\r（ディスクがいっぱいの可能性があります）";

QString WorkFolderFailure(const QString& detail) {
  return Msg(kWorkFolderFailed) + QStringLiteral("\r\r") + QDir::toNativeSeparators(TempDBPath) + QStringLiteral("\r") + detail;
}

// The old-structure test of the investment accounts' [ACCINFO] lines: a count n followed by
// fewer than n x 8 fields.
bool HasOldAccInfo() {
  if (!AccountList) return false;
  const nk::MemIniFile ini(nk::WorkSettingsFile());
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString row = AccountList->Strings(i);
    if (GetTabField(row, 4) != QLatin1String("13")) continue;
    const QString line = CommaToTabText(ini.ReadString(QStringLiteral("ACCINFO"), row.mid(2, 8), QString()));
    const int n = ParseInt(GetTabField(line, 1));
    if (n > 0 && line.split(QLatin1Char('\t')).size() - 1 < n * 8) return true;
  }
  return false;
}

// Rewrites the settings file as UTF-16 LE with byte-order mark, atomically.
bool RewriteAsUnicode(const QString& file) {
  const nk::MemIniFile ini(file);
  if (ini.LoadFailed()) return false;
  if (ini.Encoding() == nk::IniEncoding::Utf16LE) return true;
  QString text;
  for (const QString& line : ini.GetStrings()) text += line + QStringLiteral("\r\n");
  nk::AtomicFileWriter out(file);
  const char bom[2] = {'\xFF', '\xFE'};
  return out.Open() && out.Write(bom, 2) &&
         out.Write(text.utf16(), static_cast<std::size_t>(text.size()) * 2) && out.Commit();
}

// Copies a work-folder table to UserPath + "Temp/" + oldName for the upgrade to read.
bool CopyForUpgrade(const QString& diskName, const QString& oldName) {
  const QString target = UserPath + QStringLiteral("Temp/") + oldName;
  QFile::remove(target);
  return QFile::copy(TempDBPath + diskName, target);
}

}  // namespace

namespace nk {

VersionHandling DataVersionHandling(const QString& version, QString* convertName) {
  struct Row {
    const char* version;
    const char* name;
  };
  static const Row kConverted[] = {
      {"Ver. 4.0", "ノカル４"},         {"Ver. 5.0", "ノカル５"},         {"Ver. 5.1", "ノカル５"},
      {"Ver. 5.2", "ノカル５"},         {"Ver. 5.3", "ノカル５"},         {"Ver. 5.4", "ノカル５"},
      {"Ver. 1.0QS", "ノカル家計版４"}, {"Ver. 1.1QS", "ノカル家計版４"}, {"Ver. 5.0KT", "ノカル家計版５"},
      {"Ver. 5.1KT", "ノカル家計版５"}, {"Ver. 6.0KT", "ノカル家計版６"}, {"Ver. 6.2KT", "ノカル家計版６"},
  };
  if (version == QLatin1String("Ver. 6.2")) return VersionHandling::Open62;
  if (version == QLatin1String("Ver. 6.1")) return VersionHandling::Upgrade61;
  if (version == QLatin1String("Ver. 6.0")) return VersionHandling::Upgrade60;
  for (const Row& r : kConverted) {
    if (version != QLatin1String(r.version)) continue;
    if (convertName) *convertName = QString::fromUtf8(r.name);
    return VersionHandling::Convert;
  }
  return version.isEmpty() ? VersionHandling::Damaged : VersionHandling::Foreign;
}

}  // namespace nk

QString TDataForm::GetOpenFileName(const QString& PName, const QString& PPath, int PIndex) {
  nk::FileDialogRequest r;
  r.title = Msg("マネーデータベースを開く");
  r.defaultExt = PIndex == 2 ? QStringLiteral("btk") : PIndex == 3 ? QStringLiteral("btb") : QStringLiteral("bts");
  // The old-version entry names every extension it lists, *.bcb too.
  r.filter = Msg("データ (*.bts)|*.bts|ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ (*.btk)|*.btk|旧ﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀ (*.bts,*.btl,*.btb,*.bxb,*.bcb)|"
                 "*.bts;*.btl;*.btb;*.bxb;*.bcb");
  r.filterIndex = PIndex;
  r.startFolder = PName.isEmpty() ? PPath : QFileInfo(PName).absolutePath();
  const QString chosen = nk::LifecycleLinks().FileDialog ? nk::LifecycleLinks().FileDialog(r) : QString();
  if (chosen.isEmpty()) return {};
  if (!QFileInfo(chosen).isFile()) {
    Inform(Msg("指定のデータは存在しません。"));
    return {};
  }
  const QString ext = QFileInfo(chosen).suffix().toLower();
  // The same file by its full path; names differing only in case are two files on this system.
  if (ext == QLatin1String("bts") || ext == QLatin1String("btk")) return IsSameFile(chosen, PName) ? QString() : chosen;
  if (ext != QLatin1String("bxb") && ext != QLatin1String("bcb") && ext != QLatin1String("btb") &&
      ext != QLatin1String("btl")) {
    Inform(Msg("データは拡張子が bts のファイルです。"));
    return {};
  }
  // There is no converter on this system: say so before the open data set is given up for it.
  const QString converter = ConverterPath();
  if (converter.isEmpty()) {
    ReportNoConverter(chosen);
    return {};
  }
  const QString question =
      ext == QLatin1String("btl")
          ? Msg("ノカル家計版で作成されたデータは、ノカル６のデータにコンバートしてから表示します。\r\rコンバートしてもいいですか？")
          : Msg("旧バージョンのノカルで作成されたデータは、ノカル６のデータにコンバートしてから表示します。\r\rコンバートしてもいいですか？");
  if (MessageDlg(question, mtWarning, mbYesNo) != mrYes) return {};
  if (DBConfirmSave(DataFileName) == mrCancel) return {};
  DataFileName.clear();
  const QString converted = RunConverter(*this, converter, chosen);
  return converted.isEmpty() ? kOpenError : converted;
}

bool TDataForm::ReadConvertedFileName(const QString& FileName, QString& Path) {
  Path.clear();
  if (!QFileInfo::exists(FileName)) return false;
  WorkList.clear();
  QFile in(FileName);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  QString text;
  if (bytes.startsWith("\xFF\xFE"))
    text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  else if (bytes.startsWith("\xEF\xBB\xBF"))
    text = QString::fromUtf8(bytes.mid(3));
  else
    text = nk::FromAnsi(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  WorkList = text.split(QLatin1Char('\n'));
  if (!WorkList.isEmpty() && WorkList.last().isEmpty()) WorkList.removeLast();
  if (WorkList.isEmpty()) return false;
  Path = WorkList.first();
  return QFileInfo(Path).isFile();
}

void TDataForm::RebuildUnpackedIndex(const QString& Name) {
  nk::TRecordTableBase* table = nullptr;
  if (Name == QLatin1String("ACTUAL.BTF")) table = ActualTable;
  else if (Name == QLatin1String("BUDGET.BTF")) table = BudgetTable;
  else if (Name == QLatin1String("NOTES.BTF")) table = NotesTable;
  else if (Name == QLatin1String("LOAN.BTF")) table = LoanTable;
  else if (Name == QLatin1String("TRADE.BTF")) table = TradeTable;
  else if (Name == QLatin1String("MRATE.BTF")) table = MRateTable;
  else if (Name == QLatin1String("BRATE.BTF")) table = BRateTable;
  else if (Name == QLatin1String("DIARY.BTF")) table = DiaryTable;
  else if (Name == QLatin1String("VIEWER.BTF")) table = ViewerTable;
  if (!table || !QFileInfo::exists(TempDBPath + nk::DataSetDiskName(Name))) return;
  if (FOldMemoFormat && (table == NotesTable || table == DiaryTable)) {
    // Records of the previous version, which the upgrade reads after the unpacking.
    std::unique_ptr<nk::TRecordTableBase> old;
    if (table == NotesTable) old = std::make_unique<TNotesOLDTable>(nullptr, TempDBPath);
    else old = std::make_unique<TDiaryOLDTable>(nullptr, TempDBPath);
    old->SetTableName(table->TableName());
    nk::CheckAndRebuildTable(*old);
    return;
  }
  if (table != ViewerTable) {
    nk::CheckAndRebuildTable(*table);
    return;
  }
  try {
    nk::CheckAndRebuildTable(*table);
  } catch (const EStructureError& e) {
    // The viewer totals are computed from the journal: a damaged copy is dropped, and the table
    // check computes them anew as for a backup, which carries none.
    WriteCheckLog(WithoutWorkFolder(e.Message()) + QStringLiteral(" : ") + Msg("集計表を作り直します。"));
    table->DeleteTable();
  }
}

void TDataForm::DBLoad(QString& SDataFile) {
  {
    nk::MainWindowDisabler disabled;
    NKDataLoad(SDataFile);
    QWidget* window = nk::LifecycleLinks().MainWindow;
    ShowWaitMessage(QStringLiteral("Wait a moment.."), window);
    if (window) window->setUpdatesEnabled(false);
    try {
      if (nk::LifecycleLinks().FormShow) nk::LifecycleLinks().FormShow();
    } catch (...) {
      if (window) window->setUpdatesEnabled(true);
      HideWaitMessage();
      throw;
    }
    if (window) window->setUpdatesEnabled(true);
    HideWaitMessage();
    QCoreApplication::processEvents();
  }
}

// Whatever the engine raises on the way (a damaged table, a failed rebuild, a full disk) refuses
// the open like any other damage: the program goes on with no data set open.
bool TDataForm::NKDataLoad(QString& SDataFile) {
  const QString file = SDataFile;
  FOpenLock.reset();
  FOldMemoFormat = false;
  try {
    const bool loaded = LoadDataSet(SDataFile);
    FOldMemoFormat = false;
    return loaded;
  } catch (const std::exception& e) {
    if (IsWorkFolderFailure(e)) {
      InformAbout(file, WorkFolderFailure(DetailOf(e)));
      AbandonOpen();
    } else {
      RefuseOpen(file, DetailOf(e));
    }
  } catch (...) {
    RefuseOpen(file, QString());
  }
  SDataFile.clear();
  return false;
}

void TDataForm::AbandonOpen() {
  SetTableName(QString());
  if (FOpenLock) nk::RestoreLockFile(*FOpenLock);
  FOpenLock.reset();
  FOldMemoFormat = false;
  DeleteFolder(TempDBPath, nullptr);
  DataChanged = false;
}

void TDataForm::RefuseOpen(const QString& file, const QString& detail) {
  InformAbout(file, Msg(kDamaged) + (detail.isEmpty() ? QString() : QStringLiteral("\r\r") + detail));
  AbandonOpen();
}

bool TDataForm::LoadDataSet(QString& SDataFile) {
  int x = 0, y = 0;
  nk::MainWindowCentre(x, y);
  SelectMonitor(x, y);
  QWidget* owner = nk::LifecycleLinks().MainWindow;
  const auto fail = [&] {
    AbandonOpen();
    SDataFile.clear();
    return false;
  };

  QString version;
  ViewerMadeByOpen = false;
  for (int pass = 0;; ++pass) {
    SetTableName(QString());
    RecreateWorkFolder();
    if (!UnpackDataFiles(SDataFile, TempDBPath, {QStringLiteral("NOKARU.BTF")}, {}, QString(), nullptr)) return fail();
    if (!QFileInfo::exists(nk::WorkSettingsFile())) {
      InformAbout(SDataFile, Msg("このデータは、「ノカル６」のデータファイルではありません。\r"
                                 "（データ構造が破壊されている可能性があります。バックアップファイルから復元してください）"));
      return fail();
    }
    if (const QString damage = nk::CheckSettingsText(nk::WorkSettingsFile()); !damage.isEmpty()) {
      RefuseOpen(SDataFile, damage);
      SDataFile.clear();
      return false;
    }
    QString stored;
    {
      const nk::MemIniFile ini(nk::WorkSettingsFile());
      version = ini.ReadString(kSystem, QStringLiteral("DataVersion"), QString());
      DataUserName = ini.ReadString(kSystem, QStringLiteral("UserName"), QString());
      stored = ini.ReadString(kSystem, QStringLiteral("PassWord"), QString());
    }
    RecreateWorkFolder();

    QString editionName;
    const nk::VersionHandling handling = nk::DataVersionHandling(version, &editionName);
    if (handling == nk::VersionHandling::Convert) {
      const QString converter = ConverterPath();
      // There is no converter on this system: say so rather than fail without a word.
      if (converter.isEmpty()) {
        ReportNoConverter(SDataFile);
        return fail();
      }
      // A converter must answer with a version opened directly; it gets one chance.
      if (pass > 0) return fail();
      const QString question = editionName + Msg("で作成されたデータは、ノカル６のデータにコンバートしてから表示します。") +
                               QStringLiteral("\r\r") + Msg("コンバートしてもいいですか？");
      if (MessageDlg(question, mtWarning, mbYesNo) != mrYes) return fail();
      const QString converted = RunConverter(*this, converter, SDataFile);
      if (converted.isEmpty()) return fail();
      SDataFile = converted;
      continue;
    }
    if (handling == nk::VersionHandling::Damaged) {
      InformAbout(SDataFile, Msg(kDamaged));
      return fail();
    }
    if (handling == nk::VersionHandling::Foreign) {
      InformAbout(SDataFile, Msg("このデータは、ノカル６で作成されたデータではありません。\r"
                                 "ご利用の製品が最新版でない場合は、アップデートをしてください。"));
      return fail();
    }
    if (CheckPassWord(ProgramTitle, stored, x, y) < 0) return fail();
    const bool openElsewhere = nk::ActiveElsewhere(SDataFile, nk::CurrentLockOwner());
    // The in-use file as it was: a refusal from here on puts it back (see AbandonOpen).
    FOpenLock = nk::TakeLockFileSnapshot(SDataFile);
    if (!DBConfigOpen(SDataFile)) return fail();
    // A save cut short leaves "name.part" beside the data set; it is never the only copy (a save
    // renames a whole file over the data set). While someone else has the set open it may be
    // their save under way, and it stays.
    if (!openElsewhere) nk::RemoveStaleTemp(SDataFile);
    break;
  }
  // The tables unpacked from here on are this copy's: only they may be saved.
  if (!nk::StampWorkFolder(TempDBPath)) {
    InformAbout(SDataFile, WorkFolderFailure(QDir::toNativeSeparators(nk::WorkFolderStampFile(TempDBPath))));
    return fail();
  }

  DataFileTime = nk::FileTimeOf(SDataFile);
  FDataFileIdentity = nk::TakeDataFileIdentity(SDataFile);
  SetTableName(TempDBPath);
  FOldMemoFormat = version != QLatin1String("Ver. 6.2");
  QStringList files;
  GetDataSetFileList(1, files);
  // The header of every table is checked against its class before its indexes are rebuilt;
  // the first damaged table refuses the data set, and the tables after it need no indexes. Each
  // table's indexes are rebuilt on a thread of their own, while the tables after it are inflated.
  std::vector<QString> damages(std::size_t(files.size()));
  std::vector<char> workFailures(damages.size());  // the damage is the work folder's, not the file's
  std::atomic<std::size_t> firstDamaged{damages.size()};
  std::size_t tablesOut = 0;
  nk::JobGroup indexers;
  const bool unpacked = UnpackDataFiles(
      SDataFile, TempDBPath, files,
      [&](const QString& name) {
        const std::size_t i = tablesOut++;
        if (i >= damages.size()) return;
        indexers.Post([this, &damages, &workFailures, &firstDamaged, name, i] {
          if (firstDamaged.load() < i) return;
          try {
            RebuildUnpackedIndex(name);
            return;
          } catch (const std::exception& e) {
            damages[i] = DetailOf(e);
            workFailures[i] = IsWorkFolderFailure(e);
          } catch (...) {
            damages[i] = name;
          }
          for (std::size_t first = firstDamaged.load(); i < first && !firstDamaged.compare_exchange_weak(first, i);) {
          }
        });
      },
      ResourcePath + QStringLiteral("Image_Nokaru.bmp"), owner);
  indexers.Wait();
  // A failed unpack has already removed what it wrote (a table may be cut short), so no file is
  // left to test for: the open ends here.
  if (!unpacked) return fail();
  if (firstDamaged < damages.size() && workFailures[firstDamaged]) {
    InformAbout(SDataFile, WorkFolderFailure(damages[firstDamaged]));
    return fail();
  }
  if (firstDamaged < damages.size()) {
    RefuseOpen(SDataFile, damages[firstDamaged]);
    SDataFile.clear();
    return false;
  }
  FOldMemoFormat = false;
  SessionDate = nk::Today();

  const auto setVersion = [](const QString& v) {
    const bool written = IniWriteString(nk::WorkSettingsFile(), kSystem, QStringLiteral("DataVersion"), v);
    RegWriteString(HKEY_CURRENT_USER, nk::ProgramRegistryKey() + QStringLiteral("\\DataVersion"), v);
    return written;
  };
  try {
    if (version == QLatin1String("Ver. 6.0")) {
      if (!ConvertData61() || !setVersion(QStringLiteral("Ver. 6.1"))) throw Exception(nk::WorkSettingsFile());
      version = QStringLiteral("Ver. 6.1");
    }
    if (version == QLatin1String("Ver. 6.1")) {
      if (!ConvertData62() || !setVersion(QStringLiteral("Ver. 6.2"))) throw Exception(nk::WorkSettingsFile());
    }
  } catch (const Exception& e) {
    // A half-upgraded data set is never opened (a save would write it over the good file).
    InformAbout(SDataFile, Msg("データの変換に失敗しました。\r") + WithoutWorkFolder(e.Message()));
    return fail();
  }
  DataChanged = false;
  return true;
}

bool TDataForm::ConvertData61() {
  QStringList brands;
  ReadIniList(nk::WorkSettingsFile(), QStringLiteral("BRAND"), brands, 0);
  for (QString& row : brands) {
    const QString old7 = GetTabField(row, 7);
    row = SetTabField(SetTabField(row, 8, old7), 7, QStringLiteral("0"));
  }
  return WriteIniList(nk::WorkSettingsFile(), QStringLiteral("BRAND"), brands, 0);
}

bool TDataForm::ConvertData62() {
  if (!RewriteAsUnicode(nk::WorkSettingsFile())) return false;
  const QString oldFolder = UserPath + QStringLiteral("Temp/");

  // Memos: copied record by record into a new table of UTF-16 texts.
  const bool hasNotes = QFileInfo::exists(TempDBPath + QStringLiteral("Notes.BTF"));
  if (hasNotes && !CopyForUpgrade(QStringLiteral("Notes.BTF"), QStringLiteral("NotesOLD.BTF"))) return false;
  NotesTable->CreateTable();
  if (hasNotes) {
    TNotesOLDTable old(nullptr, oldFolder);
    old.CreateIndex();
    old.Open(1);
    NotesTable->Open(1);
    try {
      for (bool more = old.First(); more && !old.Eof(); more = old.Next()) {
        NotesTable->Append();
        NotesTable->SetNKey(old.NKey());
        NotesTable->SetNNotes(old.NNotes());
        NotesTable->SetNType(old.NType());
        NotesTable->SetNCount(old.NCount());
        NotesTable->Post();
      }
    } catch (...) {
      NotesTable->Close();
      old.Close();
      throw;
    }
    NotesTable->Close();
    old.Close();
  }

  // Diary: the pieces of each entry line joined, then each day written anew.
  const bool hasDiary = QFileInfo::exists(TempDBPath + QStringLiteral("Diary.BTF"));
  if (hasDiary && !CopyForUpgrade(QStringLiteral("Diary.BTF"), QStringLiteral("DiaryOLD.BTF"))) return false;
  DiaryTable->CreateTable();
  if (!hasDiary) return true;
  std::vector<std::pair<QString, QString>> days;  // date, text
  {
    TDiaryOLDTable old(nullptr, oldFolder);
    old.CreateIndex();
    old.Open(1);
    try {
      QString date, lineKey, line;
      QStringList lines;
      const auto endLine = [&] {
        if (!lineKey.isEmpty()) lines << line;
      };
      const auto endDay = [&] {
        endLine();
        if (!date.isEmpty()) days.emplace_back(date, lines.join(QStringLiteral("\r\n")));
      };
      for (bool more = old.First(); more && !old.Eof(); more = old.Next()) {
        const QString key = old.DKey();
        if (key.left(10) != date) {
          endDay();
          date = key.left(10);
          lines.clear();
          lineKey.clear();
        }
        if (key.left(14) != lineKey) {
          endLine();
          lineKey = key.left(14);
          line.clear();
        }
        line += old.DLine();
      }
      endDay();
    } catch (...) {
      old.Close();
      throw;
    }
    old.Close();
  }
  // Each day through the diary's one writer (TDataForm::DiaryWrite, or what the link puts there).
  const auto& write = nk::LifecycleLinks().DiaryWrite;
  for (const auto& [date, text] : days) {
    if (write) write(date, text);
    else DiaryWrite(date, text);
  }
  return true;
}

namespace {

// The detail of a list read that raised on the way to the table check (see ReadOpenedDataSet):
// the check refuses the data set with it before it looks at anything.
std::optional<QString>& ListReadDamage() {
  static std::optional<QString> detail;
  return detail;
}

// Why the account or category list of the settings file cannot be the data set's: a section
// missing, a count below 1 or no row (a save would write the empty list over the data set's),
// or a code the journal uses that the list (as read into memory) does not hold. Empty when sound.
QString ListSectionDamage(const nk::MemIniFile& ini, const QString& section) {
  const QString where = QStringLiteral("Nokaru.BTF [") + section + QStringLiteral("]");
  if (!ini.SectionExists(section)) return where + QStringLiteral(" is missing");
  const QString count = ini.ReadString(section, QStringLiteral("COUNT"), QString());
  if (ParseInt(count) < 1) return where + QStringLiteral(" COUNT ") + (count.isEmpty() ? QStringLiteral("missing") : count);
  QStringList rows;
  ReadIniList(ini, section, rows, 0);
  if (rows.isEmpty()) return where + QStringLiteral(" holds no rows");
  return {};
}

QString MasterListDamage(TDataForm& form) {
  const nk::MemIniFile ini(nk::WorkSettingsFile());
  for (const QString& section : {QStringLiteral("ACCOUNT"), QStringLiteral("CATEGORY")})
    if (QString damage = ListSectionDamage(ini, section); !damage.isEmpty()) return damage;
  TActualTable& journal = *form.ActualTable;
  // A journal without its file or index is made again by the table check, which reports it.
  if (!AccountList || !CategoryList || !QFileInfo::exists(journal.TableName() + QStringLiteral(".BTF")) ||
      !QFileInfo::exists(journal.TableName() + QStringLiteral(".BT1")))
    return {};
  const auto missing = [](const TStringListEs& list, const QString& code) {
    return !code.isEmpty() && !IsZeroText(code) && list.IndexOfKey(code) < 0;
  };
  QString damage;
  journal.Open(1);
  try {
    for (bool more = journal.First(); more && !journal.Eof() && damage.isEmpty(); more = journal.Next()) {
      const QString account = journal.JAccNo(), category = journal.JCatNo();
      // A counter-account of a transfer is left alone: its own lines name it as their account.
      const bool isAccount = category.startsWith(u'1') || category.startsWith(u'2');
      if (missing(*AccountList, account))
        damage = QStringLiteral("journal line %1 has the account %2, which Nokaru.BTF [ACCOUNT] does not hold")
                     .arg(journal.JKey(), account);
      else if (!isAccount && missing(*CategoryList, category))
        damage = QStringLiteral("journal line %1 has the category %2, which Nokaru.BTF [CATEGORY] does not hold")
                     .arg(journal.JKey(), category);
    }
  } catch (...) {
    journal.Close();
    throw;
  }
  journal.Close();
  return damage;
}

}  // namespace

namespace nk {

bool ReadOpenedDataSet(TDataForm& form, const std::function<void()>& readLists) {
  ListReadDamage().reset();
  try {
    readLists();
    if (QString damage = MasterListDamage(form); !damage.isEmpty()) ListReadDamage() = damage;
  } catch (const std::exception& e) {
    ListReadDamage() = DetailOf(e);
  } catch (...) {
    ListReadDamage() = QString();
  }
  return form.DBTableExistCheck();
}

}  // namespace nk

bool TDataForm::DBTableExistCheck() {
  // A rebuild that fails (a damaged table the unpacking could not see, a full disk) or a list
  // read that failed before the check refuses the data set as the open would have: nothing
  // half-built or half-read stays open to be saved.
  const auto refuse = [&](const QString& detail, bool workFolder = false) {
    if (FOpenLock && FOpenLock->path != nk::LockFileName(DataFileName)) FOpenLock.reset();
    if (workFolder) {
      InformAbout(DataFileName, WorkFolderFailure(detail));
      AbandonOpen();
    } else {
      RefuseOpen(DataFileName, detail);
    }
    DataFileName.clear();
    return false;
  };
  if (std::optional<QString> damage = std::exchange(ListReadDamage(), std::nullopt)) return refuse(*damage);

  const auto exists = [](const char* name) { return QFileInfo::exists(TempDBPath + QLatin1String(name)); };

  bool old = false;
  if (exists("Trade.BTF")) {
    try {
      TradeTable->Open(1);
      old = TradeTable->RecordSize() != 136 || (TradeTable->RecordCount() > 0 && TradeTable->First() &&
                                                nk::ToAnsi(TradeTable->RKey()).size() != 28);
      TradeTable->Close();
    } catch (const Exception&) {
      // A trade file whose records are shorter than today's cannot even be opened as one.
      TradeTable->Close();
      old = true;
    }
  }
  if (old || HasOldAccInfo()) Inform(Msg("このファイルはデータ構造が古いため使用できません。終了してください。"));

  struct Check {
    nk::TRecordTableBase* table;
    const char* file;
    const char* missing;  // message when the table file is missing; null: none
    int indexes;
  };
  const Check checks[] = {
      {ActualTable, "Actual", "アクチュアルファイルがありません。", 2},
      {BudgetTable, "Budget", "予算ファイルがありません。", 2},
      {NotesTable, "Notes", "メモファイルがありません。", 2},
      {LoanTable, "Loan", "ローンファイルがありません。", 1},
      {TradeTable, "Trade", "運用取引ファイルがありません。", 1},
      {MRateTable, "MRate", "通貨レートファイルがありません。", 1},
      {BRateTable, "BRate", "相場価格ファイルがありません。", 1},
      {DiaryTable, "Diary", "日記ファイルがありません。", 1},
      {ViewerTable, "Viewer", nullptr, 1},
  };
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  const auto examine = [&] {
    for (const Check& c : checks) {
      const QString base = TempDBPath + QLatin1String(c.file);
      if (!QFileInfo::exists(base + QStringLiteral(".BTF"))) {
        if (c.missing) {
          Inform(Msg(c.missing));
          if (c.table == ActualTable) QFile::remove(TempDBPath + QStringLiteral("Viewer.BTF"));
          c.table->CreateTable();
          if (c.table == TradeTable && links.TradeRemake) links.TradeRemake();
          continue;
        }
        // The viewer table is derived data: rebuilt without a word (a backup carries none). The
        // rebuild is no change of the user's: the data set stays unchanged, and a close after
        // only looking asks nothing (the next open rebuilds it again).
        nk::MainWindowDisabler disabled;
        const bool changed = DataChanged;
        c.table->CreateTable();
        if (links.TradeRemake) links.TradeRemake();
        if (links.ActualRemake) links.ActualRemake();
        ViewerMake(false);
        ViewerMadeByOpen = true;
        DataChanged = changed;
        continue;
      }
      bool indexMissing = false;
      for (int i = 1; i <= c.indexes; ++i)
        indexMissing |= !QFileInfo::exists(base + QStringLiteral(".BT") + QString::number(i));
      if (indexMissing) c.table->CreateIndex();
    }
  };
  try {
    examine();
  } catch (const std::exception& e) {
    return refuse(DetailOf(e), IsWorkFolderFailure(e));
  } catch (...) {
    return refuse(QString());
  }
  FOpenLock.reset();
  return true;
}

namespace {

// The normal form of a key's date part; the text unchanged when it is no date (then logged).
QString NormalDate(const QString& datePart, const QString& table, const QString& key) {
  const TDateTime d = ParseDate(datePart);
  if (d == 0) {
    WriteCheckLog(table + QStringLiteral(" ") + key + QStringLiteral(" : ") + Msg("日付を解釈できません。"));
    return datePart;
  }
  return FormatDateText(d);
}

// Scans table on index and rewrites each key that rekey changes. Changes are gathered first and
// applied afterwards, so a moved key never makes the scan see a record twice or skip one.
template <typename Table>
void RekeyTable(Table& table, int index, int keyLength, QString (Table::*getKey)() const,
                void (Table::*setKey)(const QString&), const std::function<QString(const QString&)>& rekey) {
  if (table.TableName().isEmpty() || !QFileInfo::exists(table.TableName() + QStringLiteral(".BTF"))) return;
  std::vector<std::pair<QString, QString>> changes;
  table.Open(index);
  try {
    for (bool more = table.First(); more && !table.Eof(); more = table.Next()) {
      const QString key = (table.*getKey)();
      const QString normal = rekey(key);
      if (normal != key) changes.emplace_back(key, normal);
    }
    table.Close();
    table.Open(1);
    for (const auto& [key, normal] : changes) {
      // Index 1 holds the first keyLength characters of the key; find the record among equals.
      bool found = table.Find(key.left(keyLength));
      while (found && !table.Eof() && (table.*getKey)() != key) found = table.Next();
      if (!found || table.Eof() || (table.*getKey)() != key) continue;
      table.Edit();
      (table.*setKey)(normal);
      table.Post();
    }
  } catch (...) {
    table.Close();
    throw;
  }
  table.Close();
}

}  // namespace

void TDataForm::DBFormatCheck() {
  nk::MainWindowDisabler disabled;
  ShowWaitMessage(QStringLiteral("Wait a moment.."), nk::LifecycleLinks().MainWindow);
  try {
    RekeyTable<TActualTable>(*ActualTable, 1, 14, &TActualTable::JKey, &TActualTable::SetJKey, [](const QString& k) {
      return NormalDate(k.left(10), QStringLiteral("Actual"), k) + k.mid(10, 16);
    });
    RekeyTable<TBudgetTable>(*BudgetTable, 1, 11, &TBudgetTable::BKey, &TBudgetTable::SetBKey, [](const QString& k) {
      const QString month = k.left(7);
      const TDateTime d = ParseDate(month + QStringLiteral("/01"));
      if (d == 0) {
        WriteCheckLog(QStringLiteral("Budget ") + k + QStringLiteral(" : ") + Msg("日付を解釈できません。"));
        return k;
      }
      return FormatDateText(d).left(7) + k.mid(7, 12);
    });
    RekeyTable<TTradeTable>(*TradeTable, 1, 16, &TTradeTable::RKey, &TTradeTable::SetRKey, [](const QString& k) {
      return k.left(6) + NormalDate(k.mid(6, 10), QStringLiteral("Trade"), k) + k.mid(16, 12);
    });
    RekeyTable<TDiaryTable>(*DiaryTable, 1, 16, &TDiaryTable::DKey, &TDiaryTable::SetDKey, [](const QString& k) {
      return NormalDate(k.left(10), QStringLiteral("Diary"), k) + k.mid(10, 6);
    });
  } catch (...) {
    HideWaitMessage();
    throw;
  }
  HideWaitMessage();
}
