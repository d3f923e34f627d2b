#include "store/Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Cp932.h"
#include "platform/MessageDlg.h"
#include "platform/TickClock.h"
#include "store/AtomicFile.h"
#include "store/BTree2Cache.h"
#include "store/BackupForm.h"
#include "store/ZlibBuffer.h"

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
const char* const kCannotRead = "データのファイルを読み込めません。";
// The packed file may be sound: the folder it is unpacked into took no more (a full disk).
const char* const kUnpackWriteFailed = "データの読み込みが失敗しました。\r\r（展開先のフォルダに書き込めません。ディスクがいっぱいの可能性があります）";
const char* const kPruneFailed = "上記バックアップファイルを削除できませんでした。";
const char* const kPruneAdvice = "フォルダおよびファイルのアクセス許可やログインアカウントを確認し、";
const char* const kPruneAdvice2 = "直接削除してください。";

constexpr qint64 kPumpInterval = 1 << 20;  // let the progress window breathe every MiB
constexpr int kMaxNameLength = 255;
constexpr unsigned kPackThreads = 4;  // threads that compress the pieces of a large entry
// Deflate turns no byte into fewer than about 1/1032 of a byte: a file that inflates to more than
// this many times its size is not deflate at all.
constexpr std::size_t kDeflateMaxRatio = 1032;
// The inflated bytes of a packed file are never more than its int32 Total can count, plus the
// 8 bytes of Total and Count: the bound of what an unpack inflates.
constexpr std::size_t kMaxInflated = std::size_t(INT_MAX) + 8;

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

// The progress window of one pack or unpack; absent without an owner. The bar moves after each
// entry; between entries the window only gets to paint and take the user's Escape.
class Progress {
 public:
  Progress(QWidget* owner, const QString& caption, const QString& fileName, qint64 total, bool splash) {
    if (!owner) return;
    ProgressStartTick = nk::Ticks().Now();
    form_ = std::make_unique<TBackupForm>(owner, caption, splash ? SplashImagePath : QString());
    form_->Msg1->setText(fileName);
    total_ = total;
    Pump();
  }
  ~Progress() {
    if (!form_) return;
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
    if (done_ - lastPump_ >= kPumpInterval) {
      lastPump_ = done_;
      Pump();
    }
  }
  // An entry is through: the bar shows the share of the bytes done.
  void EntryDone() {
    if (form_ && total_ > 0) form_->SetProgress(static_cast<int>((done_ * 100 + total_ / 2) / total_));
  }
  // The work is through: the window stands its least time before it goes.
  void Finish() {
    if (form_ && form_->isVisible()) form_->WaitOutMinimum();
  }

 private:
  std::unique_ptr<TBackupForm> form_;
  qint64 total_ = 0;
  qint64 done_ = 0;
  qint64 lastPump_ = 0;
};

// ---- writing ---------------------------------------------------------------------------------

struct Source {
  QString name;  // as listed
  QString path;  // the file found for it
};

// The 8 bytes that open a packed file: Total (for progress) and Count.
void FileHead(char* head, std::size_t count, qint64 total) {
  PutInt32(head, static_cast<qint32>(std::min<qint64>(total, INT_MAX)));
  PutInt32(head + 4, static_cast<qint32>(count));
}

// One packed file being written: the stream goes to its writer piece by piece, and the checksum
// follows the bytes the stream holds.
class PackTarget {
 public:
  PackTarget(nk::AtomicFileWriter& file, std::size_t entries) : file_(file), entries_(entries) {}
  std::size_t Entries() const { return entries_; }
  bool Ok() const { return ok_; }
  // Adds a piece standing for raw.
  void Put(const nk::ByteVector& piece, std::string_view raw) {
    adler_ = nk::Adler32(adler_, raw);
    ok_ = ok_ && file_.Write(piece.data(), piece.size());
  }
  // The stream's start with the file's head, and its end.
  void Begin(const char* head) {
    nk::ByteVector bytes;
    nk::AppendZlibHeader(bytes);
    nk::AppendStored(std::string_view(head, 8), bytes);
    Put(bytes, std::string_view(head, 8));
  }
  void End() {
    nk::ByteVector bytes;
    nk::AppendZlibEnd(adler_, bytes);
    ok_ = ok_ && file_.Write(bytes.data(), bytes.size());
  }

 private:
  nk::AtomicFileWriter& file_;
  std::size_t entries_;  // the number of entries it holds: the first of the sources
  uint32_t adler_ = 1;
  bool ok_ = true;
};

// The bytes of a source file: mapped when the system can, read otherwise.
class SourceBytes {
 public:
  // False when the file cannot be read whole.
  bool Load(QFile& in, qint64 size) {
    if (size == 0) {
      bytes_ = {};
      return true;
    }
    if (uchar* p = in.map(0, size)) {
      bytes_ = std::string_view(reinterpret_cast<const char*>(p), std::size_t(size));
      return true;
    }
    copy_.resize(std::size_t(size));
    bytes_ = std::string_view(copy_.data(), copy_.size());
    return in.read(copy_.data(), size) == size;
  }
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string copy_;
  std::string_view bytes_;
};

// Compresses each source once and writes it to every target that holds it: each target holds its
// first Entries() sources. False on a read error, when memory ran out or the user closed the
// progress window (cancelled is then set); a target's own write error shows in its Ok().
bool WriteEntries(const std::vector<Source>& sources, const std::vector<PackTarget*>& targets, Progress& progress,
                  bool& cancelled) {
  nk::TPieceDeflater deflater(std::clamp(std::thread::hardware_concurrency(), 1u, kPackThreads));
  if (!deflater.Ok()) return false;
  nk::ByteVector piece;
  std::vector<nk::ByteVector> pieces;
  try {
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const Source& s = sources[i];
      progress.Entry(s.name, int(i) + 1, int(sources.size()));
      if (!progress.Alive()) return !(cancelled = true);
      const QByteArray name = nk::ToAnsi(s.name);
      if (!nk::IsSafeEntryName(name)) return false;
      QFile in(s.path);
      if (!in.open(QIODevice::ReadOnly)) return false;
      const qint64 size = in.size();
      if (size < 0 || size > INT_MAX) return false;
      std::string head(8, '\0');
      PutInt32(head.data(), static_cast<qint32>(name.size()));
      PutInt32(head.data() + 4, static_cast<qint32>(size));
      head.append(name.constData(), std::size_t(name.size()));
      piece.clear();
      nk::AppendStored(head, piece);
      for (PackTarget* t : targets)
        if (i < t->Entries()) t->Put(piece, head);
      progress.Advance(qint64(head.size()));
      // The file must still hold the bytes its size promised.
      SourceBytes contents;
      if (!contents.Load(in, size)) return false;
      if (!deflater.Compress(contents.Bytes(), pieces)) return false;
      for (std::size_t p = 0; p < pieces.size(); ++p) {
        const std::string_view raw = contents.Bytes().substr(p * nk::TPieceDeflater::kRunPiece, nk::TPieceDeflater::kRunPiece);
        for (PackTarget* t : targets)
          if (i < t->Entries()) t->Put(pieces[p], raw);
        progress.Advance(qint64(raw.size()));
      }
      for (PackTarget* t : targets)
        if (i + 1 == t->Entries()) t->End();
      progress.EntryDone();
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return progress.Alive() || !(cancelled = true);
}

// ---- reading ---------------------------------------------------------------------------------

// A buffer of the table engine's cache blocks (store/BTree2Cache.h), taken for one unpack: memory
// the tables use next, so the unpack touches no fresh page of its own.
class Block {
 public:
  Block() : bytes_(nk::TakeCacheBlock()) {}
  ~Block() { nk::GiveCacheBlock(bytes_); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  uint8_t* Bytes() const { return bytes_; }
  char* Chars() const { return reinterpret_cast<char*>(bytes_); }
  static constexpr std::size_t Size() { return nk::kCacheBlock; }

 private:
  uint8_t* bytes_;
};

// The inflated bytes of a packed file, read front to back in pieces: nothing of the file is held
// whole, and the few buffers are used again for every piece. The stream must be exactly one
// complete zlib stream (checksum included, nothing after it) that inflates to no more than `bound`
// bytes.
//
// zlib inflates the deflate data inside the stream; the two head bytes and the checksum at its end
// are read here, the checksum computed with libdeflate, which takes a small part of zlib's time for
// it. The head is held to what zlib itself accepts: deflate, a window of at most 32 KiB, a head
// checksum that holds and no preset dictionary.
class InflateReader {
 public:
  InflateReader(QFile& in, std::size_t bound) : in_(in), left_(bound) {
    init_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
    failed_ = !init_;
    if (!failed_) ReadStreamHead();
  }
  ~InflateReader() {
    if (init_) inflateEnd(&z_);
  }
  InflateReader(const InflateReader&) = delete;
  InflateReader& operator=(const InflateReader&) = delete;
  // Reads up to size bytes; fewer only at the end of the stream or on failure.
  std::size_t Read(char* data, std::size_t size) {
    if (size > left_) {
      failed_ = true;  // more than deflate can make of the file, or than Total can count
      return 0;
    }
    std::size_t done = 0;
    while (done < size && !ended_ && !failed_) {
      if (z_.avail_in == 0 && !eof_) Fill();
      if (failed_) break;
      z_.next_out = reinterpret_cast<Bytef*>(data + done);
      z_.avail_out = static_cast<uInt>(std::min<std::size_t>(size - done, INT_MAX));
      const uInt before = z_.avail_out;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      const uInt produced = before - z_.avail_out;
      adler_ = nk::Adler32(adler_, std::string_view(data + done, produced));
      done += produced;
      if (rc == Z_STREAM_END) {
        ended_ = true;
        // The checksum, then nothing: not in the buffer, not in the file.
        if (!ReadStreamEnd() || z_.avail_in != 0 || !in_.atEnd()) failed_ = true;
      } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
        // Inflate may still hold output after taking the last input byte; only when it can
        // neither take input nor give output has the file ended inside the stream.
        if (produced == 0 && z_.avail_in == 0 && eof_) failed_ = true;
      } else {
        failed_ = true;
      }
    }
    left_ -= done;
    return done;
  }
  bool Failed() const { return failed_; }
  bool Ended() const { return ended_; }

 private:
  void Fill() {
    const qint64 n = in_.read(buffer_.Chars(), qint64(buffer_.Size()));
    if (n < 0) {
      failed_ = true;
      return;
    }
    eof_ = n == 0;
    z_.next_in = buffer_.Bytes();
    z_.avail_in = static_cast<uInt>(n);
  }
  // The next n bytes of the file outside the deflate data; false when the file ends first.
  bool TakeRaw(uint8_t* out, int n) {
    for (int i = 0; i < n; ++i) {
      while (z_.avail_in == 0 && !eof_ && !failed_) Fill();
      if (z_.avail_in == 0) return false;
      out[i] = *z_.next_in++;
      --z_.avail_in;
    }
    return true;
  }
  void ReadStreamHead() {
    uint8_t head[2];
    const bool ok = TakeRaw(head, 2) && (head[0] & 0x0F) == Z_DEFLATED && (head[0] >> 4) + 8 <= MAX_WBITS &&
                    (head[0] << 8 | head[1]) % 31 == 0 && (head[1] & 0x20) == 0;
    if (!ok) failed_ = true;
  }
  bool ReadStreamEnd() {
    uint8_t end[4];
    return TakeRaw(end, 4) && (uint32_t(end[0]) << 24 | uint32_t(end[1]) << 16 | uint32_t(end[2]) << 8 | end[3]) == adler_;
  }

  QFile& in_;
  Block buffer_;
  z_stream z_{};
  std::size_t left_;  // inflated bytes the bound still allows
  uint32_t adler_ = 1;  // checksum of the bytes inflated so far
  bool init_ = false;
  bool ended_ = false;
  bool failed_ = false;
  bool eof_ = false;  // the file has no more bytes
};

enum class ReadOutcome { Done, Damaged, WriteFailed, Cancelled };

struct UnpackJob {
  QString targetFolder;
  QSet<QString> wanted;  // empty: every entry
  const TUnpackFileEvent* onFile = nullptr;
  QStringList written;  // paths this call created or replaced
  QString writeError;   // why a file could not be written (WriteFailed)
};

// Passes the next size bytes of the stream to out in pieces (or skips them when out is null).
// A stream cut short is damage; a write that fails is the target folder's.
ReadOutcome CopyContents(InflateReader& in, const Block& piece, qint32 size, nk::AtomicFileWriter* out, Progress& progress) {
  for (qint32 done = 0; done < size;) {
    const std::size_t n = std::min<std::size_t>(std::size_t(size - done), piece.Size());
    if (in.Read(piece.Chars(), n) != n) return ReadOutcome::Damaged;
    if (out && !out->Write(piece.Chars(), n)) return ReadOutcome::WriteFailed;
    done += qint32(n);
    progress.Advance(qint64(n));
  }
  return ReadOutcome::Done;
}

ReadOutcome WriteFailed(UnpackJob& job, const nk::AtomicFileWriter& out) {
  job.writeError = out.ErrorString();
  return ReadOutcome::WriteFailed;
}

// Extracts the wanted entries, each written to its file as it is inflated. Every entry must have
// a sound head and name. Reading everything checks the whole file: exactly Count entries ending
// at the end of the stream. Reading some stops after the last of them when the file holds more.
ReadOutcome ReadPacked(InflateReader& in, UnpackJob& job, Progress& progress) {
  char head[8];
  if (in.Read(head, 8) != 8) return ReadOutcome::Damaged;
  const qint32 count = GetInt32(head + 4);
  if (count < 0) return ReadOutcome::Damaged;
  progress.SetTotal(GetInt32(head));
  const Block piece;
  qint32 entries = 0;
  qsizetype extracted = 0;
  for (;;) {
    if (!progress.Alive()) return ReadOutcome::Cancelled;
    const std::size_t got = in.Read(head, 8);
    if (got == 0 && in.Ended() && !in.Failed()) break;  // clean end after the last entry
    if (got != 8) return ReadOutcome::Damaged;
    const qint32 nameLength = GetInt32(head);
    const qint32 fileSize = GetInt32(head + 4);
    if (nameLength < 1 || nameLength > kMaxNameLength || fileSize < 0) return ReadOutcome::Damaged;
    char nameBytes[kMaxNameLength];
    if (in.Read(nameBytes, std::size_t(nameLength)) != std::size_t(nameLength)) return ReadOutcome::Damaged;
    const QByteArray rawName(nameBytes, nameLength);
    if (!nk::IsSafeEntryName(rawName)) return ReadOutcome::Damaged;
    const QString name = AsciiUpper(nk::FromAnsi(rawName));
    ++entries;
    progress.Entry(name, entries, count);
    progress.Advance(8 + nameLength);
    if (!job.wanted.isEmpty() && !job.wanted.contains(name)) {
      if (CopyContents(in, piece, fileSize, nullptr, progress) != ReadOutcome::Done) return ReadOutcome::Damaged;
      progress.EntryDone();
      continue;
    }
    const QString path = QDir(job.targetFolder).filePath(nk::DataSetDiskName(nk::FromAnsi(rawName)));
    // The unpacked tables are the work copy, made again from the packed file at every open and
    // packed back by a save: they need no flush to the disk.
    nk::AtomicFileWriter out(path, nk::AtomicFileWriter::Durability::Scratch, nk::AtomicFileWriter::Links::Replace);
    const ReadOutcome copied = out.Open() ? CopyContents(in, piece, fileSize, &out, progress) : ReadOutcome::WriteFailed;
    if (copied == ReadOutcome::Done && !out.Commit(nk::AtomicFileWriter::FolderSync::ByCaller)) return WriteFailed(job, out);
    if (copied == ReadOutcome::WriteFailed) return WriteFailed(job, out);
    if (copied != ReadOutcome::Done) return copied;
    job.written.append(path);
    progress.EntryDone();
    if (*job.onFile) (*job.onFile)(name);
    // Everything asked for is out and the file holds more: the rest is not read.
    if (!job.wanted.isEmpty() && ++extracted == job.wanted.size() && entries < count) return ReadOutcome::Done;
  }
  return entries == count ? ReadOutcome::Done : ReadOutcome::Damaged;
}

void RemoveFiles(const QStringList& paths) {
  for (const QString& p : paths) QFile::remove(p);
}

}  // namespace

namespace nk {

QString UnreadableReason(const QString& file) {
  const QByteArray native = QFile::encodeName(file);
  struct stat st {};
  if (::stat(native.constData(), &st) != 0) {
    const int err = errno;
    struct stat link {};
    if (err == ENOENT && ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode))
      return QString::fromUtf8("リンク先のファイルがありません");
    if (err == ENOENT || err == ENOTDIR) return QString::fromUtf8("ファイルがありません");
    if (err == EACCES) return QString::fromUtf8("ファイルのあるフォルダを開く許可がありません");
    return QString::fromLocal8Bit(std::strerror(err));
  }
  if (S_ISDIR(st.st_mode)) return QString::fromUtf8("ファイルではなくフォルダです");
  if (!S_ISREG(st.st_mode)) return QString::fromUtf8("通常のファイルではありません");
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return QString::fromUtf8("ファイルを読む許可がありません");
    return QString::fromLocal8Bit(std::strerror(errno));
  }
  ::close(fd);
  return {};
}

}  // namespace nk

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
    // False, not True: the caller then stops at once instead of copying a pack that was never
    // written and showing a second and third message about it.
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
          bool* backupPacked, bool* cancelledOut) {
  if (cancelledOut) *cancelledOut = false;
  Pump();
  SplashWanted = false;
  if (SameFolder(QFileInfo(TargetFile).absolutePath(), SourceFolder) ||
      (!BackupFile.isEmpty() && SameFolder(QFileInfo(BackupFile).absolutePath(), SourceFolder))) {
    MessageDlg(QString::fromUtf8(kSameFolderPack), mtWarning, mbOK);
    return false;  // nothing was written: the caller must not go on as if it had been
  }
  std::vector<Source> sources;
  std::vector<qint64> totals;
  if (!FindSources(SourceFolder, FileNames, sources, totals)) return false;

  nk::AtomicFileWriter file(TargetFile);
  std::unique_ptr<nk::AtomicFileWriter> backup;
  bool backupOk = false;
  if (!BackupFile.isEmpty()) {
    backup = std::make_unique<nk::AtomicFileWriter>(BackupFile);
    backupOk = backup->Open();
  }
  bool ok = file.Open();
  bool cancelled = false;
  if (ok) {
    const QString shown = QFileInfo(DisplayName.isEmpty() ? TargetFile : DisplayName).fileName();
    Progress progress(OwnerForm, QStringLiteral("データの保存中です"), shown, totals.back(), false);
    char head[8], backupHead[8];
    FileHead(head, sources.size(), totals.back());
    FileHead(backupHead, std::size_t(BackupCount), totals[std::size_t(BackupCount)]);
    PackTarget main(file, sources.size());
    std::optional<PackTarget> second;
    std::vector<PackTarget*> targets{&main};
    main.Begin(head);
    if (backupOk) {
      second.emplace(*backup, std::size_t(BackupCount));
      second->Begin(backupHead);
      if (BackupCount == 0) second->End();
      targets.push_back(&*second);
    }
    if (sources.empty()) main.End();
    ok = WriteEntries(sources, targets, progress, cancelled) && main.Ok() && file.Commit();
    backupOk = ok && backupOk && second->Ok() && backup->Commit();
    if (ok) progress.Finish();
  }
  if (backup && !backupOk) backup->Discard();
  if (backupPacked) *backupPacked = backupOk;
  if (cancelledOut) *cancelledOut = cancelled;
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
                   const QString& DisplayName, QWidget* OwnerForm, bool* Cancelled) {
  return Pack(TargetFile, QString(), SourceFolder, FileNames, 0, DisplayName, OwnerForm, nullptr, Cancelled);
}

namespace nk {

bool PackDataFilesWithBackup(const QString& TargetFile, const QString& BackupFile, const QString& SourceFolder,
                             const QStringList& FileNames, const QStringList& BackupNames, const QString& DisplayName,
                             QWidget* OwnerForm, bool& BackupPacked, bool* Cancelled) {
  BackupPacked = false;
  if (!IsPrefixOf(BackupNames, FileNames)) {
    if (!PackDataFiles(TargetFile, SourceFolder, FileNames, DisplayName, OwnerForm, Cancelled)) return false;
    BackupPacked = PackDataFiles(BackupFile, SourceFolder, BackupNames, QString(), nullptr);
    return true;
  }
  return Pack(TargetFile, BackupFile, SourceFolder, FileNames, BackupNames.size(), DisplayName, OwnerForm,
              &BackupPacked, Cancelled);
}

}  // namespace nk

bool UnpackDataFiles(const QString& SourceFile, const QString& TargetFolder, const QStringList& FileNames,
                     const TUnpackFileEvent& OnFile, const QString& SplashImage, QWidget* OwnerForm) {
  Pump();
  SplashImagePath = SplashImage;
  SplashWanted = OwnerForm && !OwnerForm->isVisible();
  if (SameFolder(QFileInfo(SourceFile).absolutePath(), TargetFolder)) {
    MessageDlg(QString::fromUtf8(kSameFolderUnpack), mtWarning, mbOK);
    return false;  // nothing was read: the caller must not open the folder as a data set
  }

  // A file that cannot be read at all is not damaged: the user is told why, so that a missing
  // file or a permission is not taken for a reason to go back to an older backup.
  if (const QString why = nk::UnreadableReason(SourceFile); !why.isEmpty()) {
    MessageDlg(QString::fromUtf8(kCannotRead) + QStringLiteral("\r\r") + QDir::toNativeSeparators(SourceFile) +
                   QStringLiteral("\r") + QStringLiteral("（") + why + QStringLiteral("）"),
               mtError, mbOK);
    return false;
  }

  UnpackJob job;
  job.targetFolder = TargetFolder;
  job.wanted = UpperSet(FileNames);
  job.onFile = &OnFile;
  ReadOutcome outcome = ReadOutcome::Damaged;
  QFile in(SourceFile);
  if (!QFileInfo(TargetFolder).isDir()) {
    // A folder that could not be made (a full disk, a file in its place) is no damage of the file.
    outcome = ReadOutcome::WriteFailed;
    job.writeError = TargetFolder + QStringLiteral(": ") + QString::fromUtf8("フォルダを作成できません");
  } else if (in.open(QIODevice::ReadOnly) && in.size() > 0) {
    try {
      Progress progress(OwnerForm, QStringLiteral("データの読込中です"), QFileInfo(SourceFile).fileName(), 0,
                        SplashWanted);
      InflateReader reader(in, std::min<std::size_t>(kMaxInflated, std::size_t(in.size()) * kDeflateMaxRatio + 64));
      outcome = ReadPacked(reader, job, progress);
      if (outcome == ReadOutcome::Done) progress.Finish();
    } catch (...) {
      // A failing per-file callback (an index rebuild) fails the whole unpack.
      outcome = ReadOutcome::Damaged;
    }
  }
  if (outcome == ReadOutcome::Done) return true;
  // Never leave half a data set behind for a caller to open.
  RemoveFiles(job.written);
  if (outcome == ReadOutcome::Damaged) MessageDlg(QString::fromUtf8(kUnpackFailed), mtError, mbOK);
  if (outcome == ReadOutcome::WriteFailed)
    MessageDlg(QString::fromUtf8(kUnpackWriteFailed) + QStringLiteral("\r\r") + QDir::toNativeSeparators(TargetFolder) +
                   QStringLiteral("\r") + job.writeError,
               mtError, mbOK);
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
    // Only names the backups themselves carry count: another data set whose name begins with
    // this one's prefix ("kakei_Backup_old.bts" beside "kakei.bts") and a copy the user named by
    // hand keep their files.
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
