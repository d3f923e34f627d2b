#include "store/Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QSet>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Cp932.h"
#include "platform/MessageDlg.h"
#include "store/AtomicFile.h"
#include "store/BackupForm.h"

namespace {

// Unit state: the splash image of the next progress window and whether it is wanted.
QString SplashImagePath;
bool SplashWanted = false;

const char* const kSameFolderPack = "保存元と保存先のフォルダ名が同じです！！";
const char* const kSameFolderUnpack = "復元元と復元先のフォルダ名が同じです！！";
const char* const kSomeFilesMissing = "保存するファイルが不足しています。\r\rデータはプログラム起動前の状態に戻ります。";
const char* const kNoFilesFound = "保存するファイルが見つかりませんでした。\r\rデータはプログラム起動前の状態に戻ります。";
const char* const kPackFailed = "データの保存が失敗しました。\r\r（出力フォルダが書込不可の可能性があります）";
const char* const kUnpackFailed = "データの読み込みが失敗しました。\r\r（データのファイルが破壊されている可能性があります）";
const char* const kPruneFailed = "上記バックアップファイルを削除できませんでした。";
const char* const kPruneAdvice = "フォルダおよびファイルのアクセス許可やログインアカウントを確認し、";
const char* const kPruneAdvice2 = "直接削除してください。";

constexpr int kPieceSize = 16384;          // contents are copied in pieces of this size
constexpr int kIoBufferSize = 256 * 1024;  // compressed bytes per file read or write
constexpr qint64 kPumpInterval = 1 << 20;  // let the progress window breathe every MiB
constexpr int kMaxNameLength = 255;

struct DiskName {
  const char* stored;
  const char* disk;
};
// The files of a data set: the name stored in the packed file and the name the table engine
// and the settings code open in the work folder.
constexpr DiskName kDataSetFiles[] = {
    {"NOKARU.BTF", "Nokaru.BTF"}, {"ACTUAL.BTF", "Actual.BTF"}, {"BUDGET.BTF", "Budget.BTF"},
    {"NOTES.BTF", "Notes.BTF"},   {"LOAN.BTF", "Loan.BTF"},     {"TRADE.BTF", "Trade.BTF"},
    {"MRATE.BTF", "MRate.BTF"},   {"BRATE.BTF", "BRate.BTF"},   {"DIARY.BTF", "Diary.BTF"},
    {"VIEWER.BTF", "Viewer.BTF"},
};

// Upper case of ASCII letters only: the stored names are ASCII, and a double-byte character
// must not change.
QString AsciiUpper(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

QString FolderPath(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

bool SameFolder(const QString& a, const QString& b) {
  return FolderPath(a).compare(FolderPath(b), Qt::CaseInsensitive) == 0;
}

QSet<QString> UpperSet(const QStringList& names) {
  QSet<QString> set;
  for (const QString& n : names) set.insert(AsciiUpper(n));
  return set;
}

void PutInt32(char* p, qint32 v) {
  const quint32 u = static_cast<quint32>(v);
  p[0] = char(u);
  p[1] = char(u >> 8);
  p[2] = char(u >> 16);
  p[3] = char(u >> 24);
}

qint32 GetInt32(const char* p) {
  const auto b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<qint32>(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
}

void Pump() { QCoreApplication::processEvents(); }

// The progress window of one pack or unpack; absent without an owner.
class Progress {
 public:
  Progress(QWidget* owner, const QString& caption, const QString& fileName, qint64 total, bool splash) {
    if (!owner) return;
    form_ = std::make_unique<TBackupForm>(owner, caption, splash ? SplashImagePath : QString());
    form_->Msg1->setText(fileName);
    total_ = total;
    Pump();
  }
  ~Progress() {
    if (!form_) return;
    form_->SetProgress(100);
    QWidget* owner = form_->parentWidget();
    form_->hide();
    form_.reset();
    if (owner && owner->isVisible()) {
      owner->raise();
      owner->activateWindow();
    }
  }
  void SetTotal(qint64 total) { total_ = total; }
  // False once the user has closed the window.
  bool Alive() const { return !form_ || form_->isVisible(); }
  void Entry(const QString& name, int position, int count) {
    if (!form_) return;
    form_->SetEntry(name, position, count);
    Pump();
  }
  void Advance(qint64 bytes) {
    done_ += bytes;
    if (!form_) return;
    if (total_ > 0) form_->SetProgress(static_cast<int>((done_ * 100 + total_ / 2) / total_));
    if (done_ - lastPump_ >= kPumpInterval) {
      lastPump_ = done_;
      Pump();
    }
  }

 private:
  std::unique_ptr<TBackupForm> form_;
  qint64 total_ = 0;
  qint64 done_ = 0;
  qint64 lastPump_ = 0;
};

// ---- writing ---------------------------------------------------------------------------------

// One deflate pass at the default level whose output goes to one or two packed files. Each file
// gets its own zlib wrapper (header, and the Adler-32 of exactly the bytes it holds), so every
// file is one ordinary zlib stream. Where the files part ways (Cut), a full flush ends the
// shared blocks on a byte boundary with an emptied window: nothing after the cut refers to
// bytes before it, so the blocks before and after it may be followed by different ones.
class PackStream {
 public:
  struct Output {
    nk::AtomicFileWriter* file = nullptr;
    uLong adler = 1;  // adler32's starting value
    bool on = false;  // receives what is compressed now
    bool ok = true;
  };

  PackStream() : buffer_(kIoBufferSize) {
    std::memset(&z_, 0, sizeof z_);
    // Raw deflate with the parameters deflateInit uses for the default level; the wrapper is
    // written here.
    ok_ = deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    init_ = ok_;
  }
  ~PackStream() {
    if (init_) deflateEnd(&z_);
  }
  PackStream(const PackStream&) = delete;
  PackStream& operator=(const PackStream&) = delete;

  // Starts a file: the zlib header of deflate at the default level with a 32 KiB window.
  static bool Begin(Output& out) {
    static const char header[2] = {char(0x78), char(0x9C)};
    return out.ok = out.file->Write(header, 2);
  }
  bool Write(std::vector<Output*> const& outs, const char* data, qint64 size) {
    outs_ = &outs;
    while (ok_ && size > 0) {
      const uInt piece = static_cast<uInt>(std::min<qint64>(size, INT_MAX));
      for (Output* o : outs)
        if (o->on) o->adler = adler32(o->adler, reinterpret_cast<const Bytef*>(data), piece);
      z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
      z_.avail_in = piece;
      if (!Run(Z_NO_FLUSH)) return false;
      data += piece;
      size -= piece;
    }
    return ok_;
  }
  // Ends the blocks written so far on a byte boundary with nothing carried over.
  bool Cut(std::vector<Output*> const& outs) {
    outs_ = &outs;
    z_.next_in = nullptr;
    z_.avail_in = 0;
    return Run(Z_FULL_FLUSH);
  }
  // Ends the stream for the outputs that are on and writes their checksums.
  bool Finish(std::vector<Output*> const& outs) {
    outs_ = &outs;
    z_.next_in = nullptr;
    z_.avail_in = 0;
    if (!Run(Z_FINISH)) return false;
    for (Output* o : outs)
      if (o->on) EndWithChecksum(*o);
    return ok_;
  }
  // Ends an output after a Cut without the stream: an empty last block, then its checksum.
  static void FinishAfterCut(Output& o) {
    static const char emptyLastBlock[2] = {char(0x03), char(0x00)};
    o.ok = o.ok && o.file->Write(emptyLastBlock, 2);
    EndWithChecksum(o);
  }

 private:
  static void EndWithChecksum(Output& o) {
    const char trailer[4] = {char(o.adler >> 24), char(o.adler >> 16), char(o.adler >> 8), char(o.adler)};
    o.ok = o.ok && o.file->Write(trailer, 4);
  }
  bool Run(int flush) {
    for (;;) {
      z_.next_out = buffer_.data();
      z_.avail_out = static_cast<uInt>(buffer_.size());
      const int rc = deflate(&z_, flush);
      if (rc == Z_STREAM_ERROR) return ok_ = false;
      const std::size_t produced = buffer_.size() - z_.avail_out;
      if (produced)
        for (Output* o : *outs_)
          if (o->on && o->ok) o->ok = o->file->Write(buffer_.data(), produced);
      if (flush == Z_FINISH ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) return true;
      if (rc != Z_OK && rc != Z_BUF_ERROR) return ok_ = false;
    }
  }

  std::vector<Bytef> buffer_;
  z_stream z_;
  const std::vector<PackStream::Output*>* outs_ = nullptr;
  bool ok_ = false;
  bool init_ = false;
};

struct Source {
  QString name;  // as listed
  QString path;  // the file found for it
};

// The 8 bytes that open a packed file: Total (for progress) and Count.
void FileHead(char* head, std::size_t count, qint64 total) {
  PutInt32(head, static_cast<qint32>(std::min<qint64>(total, INT_MAX)));
  PutInt32(head + 4, static_cast<qint32>(count));
}

// Compresses one entry (its head, name and contents) to the outputs that are on.
bool WriteEntry(PackStream& z, const std::vector<PackStream::Output*>& outs, const Source& s, std::vector<char>& piece,
                Progress& progress, bool& cancelled) {
  const QByteArray name = nk::ToAnsi(s.name);
  if (!nk::IsSafeEntryName(name)) return false;
  QFile in(s.path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const qint64 size = in.size();
  if (size < 0 || size > INT_MAX) return false;
  char head[8];
  PutInt32(head, static_cast<qint32>(name.size()));
  PutInt32(head + 4, static_cast<qint32>(size));
  if (!z.Write(outs, head, 8) || !z.Write(outs, name.constData(), name.size())) return false;
  progress.Advance(8 + name.size());
  qint64 left = size;
  while (left > 0) {
    const qint64 n = in.read(piece.data(), std::min<qint64>(left, qint64(piece.size())));
    if (n <= 0) return false;  // the file shrank or could not be read
    if (!z.Write(outs, piece.data(), n)) return false;
    left -= n;
    progress.Advance(n);
    if (!progress.Alive()) return !(cancelled = true);
  }
  return true;
}

// Writes the packed file of sources to main and, when second is given, the packed file of the
// first secondCount of them to second, in one pass. False on any read or write error of main, or
// when the user cancels; a failure of second alone only leaves second->ok false.
bool WritePacked(PackStream::Output& main, PackStream::Output* second, std::size_t secondCount,
                 const std::vector<Source>& sources, qint64 total, qint64 secondTotal, Progress& progress,
                 bool& cancelled) {
  PackStream z;
  std::vector<PackStream::Output*> outs{&main};
  if (second) outs.push_back(second);
  char head[8];
  if (!PackStream::Begin(main)) return false;
  main.on = true;
  FileHead(head, sources.size(), total);
  if (!z.Write(outs, head, 8)) return false;
  if (second) {
    if (PackStream::Begin(*second)) {
      // Each file's own head, then the entries both hold, compressed once for both.
      if (!z.Cut(outs)) return false;
      main.on = false;
      second->on = true;
      FileHead(head, secondCount, secondTotal);
      if (!z.Write(outs, head, 8) || !z.Cut(outs)) return false;
    }
    main.on = true;
  }
  std::vector<char> piece(kIoBufferSize);
  int position = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (second && second->on && i == secondCount) {
      if (!z.Cut(outs)) return false;
      PackStream::FinishAfterCut(*second);
      second->on = false;
    }
    const Source& s = sources[i];
    progress.Entry(s.name, ++position, static_cast<int>(sources.size()));
    if (!progress.Alive()) return !(cancelled = true);
    if (!WriteEntry(z, outs, s, piece, progress, cancelled) || !main.ok) return false;
    if (second && second->on && !second->ok) second->on = false;
  }
  return z.Finish(outs) && main.ok;
}

// ---- reading ---------------------------------------------------------------------------------

// Decompresses a file that must consist of exactly one complete zlib stream.
class InflateReader {
 public:
  explicit InflateReader(QFile& in) : in_(in), buffer_(kIoBufferSize) {
    std::memset(&z_, 0, sizeof z_);
    init_ = inflateInit(&z_) == Z_OK;
    failed_ = !init_;
  }
  ~InflateReader() {
    if (init_) inflateEnd(&z_);
  }
  // Reads up to size bytes; fewer only at the end of the stream or on failure.
  qint64 Read(char* data, qint64 size) {
    qint64 done = 0;
    while (done < size && !ended_ && !failed_) {
      if (z_.avail_in == 0 && !eof_) Fill();
      if (failed_) break;
      z_.next_out = reinterpret_cast<Bytef*>(data + done);
      z_.avail_out = static_cast<uInt>(std::min<qint64>(size - done, INT_MAX));
      const uInt before = z_.avail_out;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      const uInt produced = before - z_.avail_out;
      done += produced;
      if (rc == Z_STREAM_END) {
        ended_ = true;
        // Nothing may follow the stream: not in the buffer, not in the file.
        if (z_.avail_in != 0 || !in_.atEnd()) failed_ = true;
      } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
        // Inflate may still hold output after taking the last input byte; only when it can
        // neither take input nor give output has the file ended inside the stream.
        if (produced == 0 && z_.avail_in == 0 && eof_) failed_ = true;
      } else {
        failed_ = true;
      }
    }
    return done;
  }
  bool Failed() const { return failed_; }
  bool Ended() const { return ended_; }

 private:
  void Fill() {
    const qint64 n = in_.read(reinterpret_cast<char*>(buffer_.data()), qint64(buffer_.size()));
    if (n < 0) {
      failed_ = true;
      return;
    }
    eof_ = n == 0;
    z_.next_in = buffer_.data();
    z_.avail_in = static_cast<uInt>(n);
  }

  QFile& in_;
  std::vector<Bytef> buffer_;
  z_stream z_;
  bool init_ = false;
  bool ended_ = false;
  bool failed_ = false;
  bool eof_ = false;  // the file has no more bytes
};

enum class ReadOutcome { Done, Damaged, Cancelled };

struct UnpackJob {
  QString targetFolder;
  QSet<QString> wanted;  // empty: every entry
  qsizetype wantedCount = 0;
  const TUnpackFileEvent* onFile = nullptr;
  QStringList written;  // paths this call created or replaced
};

// Copies FileSize bytes of contents to out (or skips them when out is null).
bool CopyContents(InflateReader& z, qint64 size, nk::AtomicFileWriter* out, Progress& progress) {
  std::vector<char> piece(kPieceSize);
  while (size > 0) {
    const qint64 want = std::min<qint64>(size, kPieceSize);
    const qint64 n = z.Read(piece.data(), want);
    if (n != want) return false;
    if (out && !out->Write(piece.data(), static_cast<std::size_t>(n))) return false;
    size -= n;
    progress.Advance(n);
  }
  return true;
}

ReadOutcome ReadPacked(InflateReader& z, UnpackJob& job, Progress& progress) {
  char head[8];
  if (z.Read(head, 8) != 8) return ReadOutcome::Damaged;
  const qint32 count = GetInt32(head + 4);
  if (count < 0) return ReadOutcome::Damaged;
  progress.SetTotal(GetInt32(head));
  qint32 entries = 0;
  qsizetype extracted = 0;
  for (;;) {
    if (!progress.Alive()) return ReadOutcome::Cancelled;
    const qint64 got = z.Read(head, 8);
    if (got == 0 && z.Ended() && !z.Failed()) break;  // clean end after the last entry
    if (got != 8) return ReadOutcome::Damaged;
    const qint32 nameLength = GetInt32(head);
    const qint32 fileSize = GetInt32(head + 4);
    if (nameLength < 1 || nameLength > kMaxNameLength || fileSize < 0) return ReadOutcome::Damaged;
    char nameBytes[kMaxNameLength];
    if (z.Read(nameBytes, nameLength) != nameLength) return ReadOutcome::Damaged;
    const QByteArray rawName(nameBytes, nameLength);
    if (!nk::IsSafeEntryName(rawName)) return ReadOutcome::Damaged;
    const QString name = AsciiUpper(nk::FromAnsi(rawName));
    ++entries;
    progress.Entry(name, entries, count);
    progress.Advance(8 + nameLength);

    const bool wanted = job.wanted.isEmpty() || job.wanted.contains(name);
    if (wanted) {
      const QString path = QDir(job.targetFolder).filePath(nk::DataSetDiskName(nk::FromAnsi(rawName)));
      nk::AtomicFileWriter out(path);
      if (!out.Open()) return ReadOutcome::Damaged;
      if (!CopyContents(z, fileSize, &out, progress)) return ReadOutcome::Damaged;
      if (!out.Commit(nk::AtomicFileWriter::FolderSync::ByCaller)) return ReadOutcome::Damaged;
      job.written.append(path);
      if (*job.onFile) (*job.onFile)(name);
      ++extracted;
    } else if (!CopyContents(z, fileSize, nullptr, progress)) {
      return ReadOutcome::Damaged;
    }
    if (!job.wanted.isEmpty() && extracted == job.wantedCount) {
      // Everything asked for is out. When this was the file's last entry, reading on costs
      // nothing and checks the end of the stream and its checksum; otherwise stop here.
      if (entries < count) return ReadOutcome::Done;
    }
  }
  return entries == count ? ReadOutcome::Done : ReadOutcome::Damaged;
}

void RemoveFiles(const QStringList& paths) {
  for (const QString& p : paths) QFile::remove(p);
}

}  // namespace

void GetDataSetFileList(int Mode, QStringList& List) {
  List.clear();
  for (const DiskName& f : kDataSetFiles) {
    if (Mode >= 2 && std::strcmp(f.stored, "VIEWER.BTF") == 0) continue;
    List.append(QString::fromLatin1(f.stored));
  }
}

namespace {

// Finds each listed file of SourceFolder; where the folder holds names differing only in case,
// the one the program itself opens wins. False, with a message, when a file is missing.
bool FindSources(const QString& SourceFolder, const QStringList& FileNames, std::vector<Source>& sources,
                 std::vector<qint64>& totals) {
  const QSet<QString> wanted = UpperSet(FileNames);
  QHash<QString, QFileInfo> found;
  const QFileInfoList entries =
      QDir(SourceFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& fi : entries) {
    const QString upper = AsciiUpper(fi.fileName());
    if (!wanted.contains(upper)) continue;
    if (!found.contains(upper) || fi.fileName() == nk::DataSetDiskName(upper)) found.insert(upper, fi);
  }
  if (found.size() < FileNames.size()) {
    MessageDlg(QString::fromUtf8(found.isEmpty() ? kNoFilesFound : kSomeFilesMissing), mtWarning, mbOK);
    return false;
  }
  // totals[i]: the Total of a file holding the first i entries.
  totals.assign(1, 0);
  for (const QString& name : FileNames) {
    const QFileInfo& fi = found[AsciiUpper(name)];
    sources.push_back({name, fi.absoluteFilePath()});
    totals.push_back(totals.back() + 8 + nk::ToAnsi(name).size() + fi.size());
  }
  return true;
}

bool IsPrefixOf(const QStringList& first, const QStringList& whole) {
  if (first.size() > whole.size()) return false;
  for (qsizetype i = 0; i < first.size(); ++i)
    if (AsciiUpper(first[i]) != AsciiUpper(whole[i])) return false;
  return true;
}

// The packer behind PackDataFiles and nk::PackDataFilesWithBackup; BackupFile empty: none.
bool Pack(const QString& TargetFile, const QString& BackupFile, const QString& SourceFolder,
          const QStringList& FileNames, qsizetype BackupCount, const QString& DisplayName, QWidget* OwnerForm,
          bool* backupPacked) {
  Pump();
  SplashWanted = false;
  if (SameFolder(QFileInfo(TargetFile).absolutePath(), SourceFolder) ||
      (!BackupFile.isEmpty() && SameFolder(QFileInfo(BackupFile).absolutePath(), SourceFolder))) {
    MessageDlg(QString::fromUtf8(kSameFolderPack), mtWarning, mbOK);
    return false;
  }
  std::vector<Source> sources;
  std::vector<qint64> totals;
  if (!FindSources(SourceFolder, FileNames, sources, totals)) return false;

  nk::AtomicFileWriter file(TargetFile);
  std::unique_ptr<nk::AtomicFileWriter> backup;
  PackStream::Output main{&file}, second;
  if (!BackupFile.isEmpty()) {
    backup = std::make_unique<nk::AtomicFileWriter>(BackupFile);
    second.file = backup.get();
    second.ok = backup->Open();
  }
  bool ok = file.Open();
  bool cancelled = false;
  if (ok) {
    const QString shown = QFileInfo(DisplayName.isEmpty() ? TargetFile : DisplayName).fileName();
    Progress progress(OwnerForm, QStringLiteral("データの保存中です"), shown, totals.back(), false);
    ok = WritePacked(main, second.ok && backup ? &second : nullptr, std::size_t(BackupCount), sources, totals.back(),
                     totals[std::size_t(BackupCount)], progress, cancelled) &&
         file.Commit();
  }
  bool backupOk = false;
  if (backup) {
    backupOk = ok && second.ok && backup->Commit();
    if (!backupOk) backup->Discard();
  }
  if (backupPacked) *backupPacked = backupOk;
  if (!ok) {
    file.Discard();
    if (!cancelled) MessageDlg(QString::fromUtf8(kPackFailed), mtError, mbOK);
  } else if (backup && !backupOk) {
    MessageDlg(QString::fromUtf8(kPackFailed), mtError, mbOK);
  }
  return ok;
}

}  // namespace

bool PackDataFiles(const QString& TargetFile, const QString& SourceFolder, const QStringList& FileNames,
                   const QString& DisplayName, QWidget* OwnerForm) {
  return Pack(TargetFile, QString(), SourceFolder, FileNames, 0, DisplayName, OwnerForm, nullptr);
}

namespace nk {

bool PackDataFilesWithBackup(const QString& TargetFile, const QString& BackupFile, const QString& SourceFolder,
                             const QStringList& FileNames, const QStringList& BackupNames, const QString& DisplayName,
                             QWidget* OwnerForm, bool& BackupPacked) {
  BackupPacked = false;
  if (!IsPrefixOf(BackupNames, FileNames)) {
    if (!PackDataFiles(TargetFile, SourceFolder, FileNames, DisplayName, OwnerForm)) return false;
    BackupPacked = PackDataFiles(BackupFile, SourceFolder, BackupNames, QString(), nullptr);
    return true;
  }
  return Pack(TargetFile, BackupFile, SourceFolder, FileNames, BackupNames.size(), DisplayName, OwnerForm,
              &BackupPacked);
}

}  // namespace nk

bool UnpackDataFiles(const QString& SourceFile, const QString& TargetFolder, const QStringList& FileNames,
                     const TUnpackFileEvent& OnFile, const QString& SplashImage, QWidget* OwnerForm) {
  Pump();
  SplashImagePath = SplashImage;
  SplashWanted = OwnerForm && !OwnerForm->isVisible();
  if (SameFolder(QFileInfo(SourceFile).absolutePath(), TargetFolder)) {
    MessageDlg(QString::fromUtf8(kSameFolderUnpack), mtWarning, mbOK);
    return false;
  }

  UnpackJob job;
  job.targetFolder = TargetFolder;
  job.wanted = UpperSet(FileNames);
  job.wantedCount = FileNames.size();
  job.onFile = &OnFile;
  ReadOutcome outcome = ReadOutcome::Damaged;
  QFile in(SourceFile);
  if (QFileInfo(TargetFolder).isDir() && in.open(QIODevice::ReadOnly)) {
    try {
      Progress progress(OwnerForm, QStringLiteral("データの読込中です"), QFileInfo(SourceFile).fileName(), 0,
                        SplashWanted);
      InflateReader z(in);
      outcome = ReadPacked(z, job, progress);
    } catch (...) {
      // A failing per-file callback (an index rebuild) fails the whole unpack.
      outcome = ReadOutcome::Damaged;
    }
  }
  nk::SyncFolder(TargetFolder);
  if (outcome == ReadOutcome::Done) return true;
  // Never leave half a data set behind for a caller to open.
  RemoveFiles(job.written);
  if (outcome == ReadOutcome::Damaged) MessageDlg(QString::fromUtf8(kUnpackFailed), mtError, mbOK);
  return false;
}

bool DeleteOldBackups(const QString& DataFile, const QString& Folder, int KeepCount, const QString& Ext,
                      const QString& Marker) {
  const QString prefix = AsciiUpper(QFileInfo(DataFile).completeBaseName() + Marker);
  const int digits = AsciiUpper(Marker) == QLatin1String(nk::kMonthBackupMarker) ? 6 : 8;
  const QString suffix = QLatin1Char('.') + AsciiUpper(Ext);
  QStringList names;
  const QStringList files = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& file : files) {
    const QString upper = AsciiUpper(file);
    if (!upper.startsWith(prefix) || !upper.endsWith(suffix)) continue;
    const QStringView date = QStringView(upper).mid(prefix.size(), upper.size() - prefix.size() - suffix.size());
    if (date.size() != digits) continue;
    if (!std::all_of(date.begin(), date.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) continue;
    names.append(file);
  }
  if (names.size() <= std::max(KeepCount, 0)) return true;
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return AsciiUpper(a) < AsciiUpper(b); });
  const qsizetype excess = names.size() - std::max(KeepCount, 0);
  for (qsizetype i = 0; i < excess; ++i) {
    const QString path = QDir(Folder).filePath(names[i]);
    if (QFile::remove(path)) continue;
    MessageDlg(QDir::toNativeSeparators(path) + QStringLiteral("\r\r") + QString::fromUtf8(kPruneFailed) +
                   QStringLiteral("\r\r") + QString::fromUtf8(kPruneAdvice) + QStringLiteral("\r") +
                   QString::fromUtf8(kPruneAdvice2),
               mtWarning, mbOK);
  }
  return true;
}

bool DeleteFolder(const QString& Folder, QWidget* OwnerForm) {
  QString folder = Folder;
  while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
    folder.chop(1);
  // An empty path would name the current folder.
  if (folder.isEmpty() || QDir(folder).isRoot()) return true;
  const QFileInfo fi(folder);
  if (fi.isSymLink()) {
    QFile::remove(folder);
  } else if (fi.isDir()) {
    QDir(folder).removeRecursively();
  }
  return true;
}

namespace nk {

QString DataSetDiskName(const QString& storedName) {
  const QString upper = AsciiUpper(storedName);
  for (const DiskName& f : kDataSetFiles)
    if (upper == QLatin1String(f.stored)) return QString::fromLatin1(f.disk);
  return storedName;
}

bool IsSafeEntryName(const QByteArray& name) {
  if (name.isEmpty() || name.size() > kMaxNameLength) return false;
  if (name == "." || name.contains("..")) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return true;
}

}  // namespace nk
