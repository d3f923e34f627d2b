#include "controls/FileGrid.h"

#include <QDir>
#include <QSysInfo>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/file.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Exception.h"
#include "store/TypeDef.h"

namespace {

constexpr int kMaxTempFiles = 1000;  // ~BAT000.TMP .. ~BAT999.TMP
constexpr qsizetype kMaxPendingBytes = 1 << 20;  // a bulk update writes in blocks of about this size

// Takes the lock that marks a cell file as held by a running grid; false when another holds it.
bool LockFile(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Index of the first NUL unit of Units at or after Pos; Count when there is none. Eight units are
// compared at a time where the processor allows (a register line's cells are found by their NULs
// once per cell read).
int NextNul(const char16_t* Units, int Pos, int Count) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; Pos + 8 <= Count; Pos += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Units + Pos));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, zero));
    if (mask != 0) return Pos + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
  }
#endif
  while (Pos < Count && Units[Pos] != 0) ++Pos;
  return Pos;
}

// Where cell ACol begins: after the ACol-th NUL (Count when the record holds fewer cells).
int CellBegin(const char16_t* Units, int ACol, int Count) {
  int pos = 0;
  for (int passed = 0; passed < ACol && pos < Count; ++passed) pos = NextNul(Units, pos, Count) + 1;
  return std::min(pos, Count);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFileGridStrings

QString TFileGridStrings::Get(int Index) const { return FGrid->Cells(Index, FIndex); }

void TFileGridStrings::Put(int Index, const QString& S) { FGrid->SetCells(Index, FIndex, S); }

int TFileGridStrings::Count() const { return FGrid->ColCount(); }

void TFileGridStrings::Assign(const QStringList& Source) {
  BeginUpdate();
  try {
    const int n = std::min(static_cast<int>(Source.size()), Count());
    for (int i = 0; i < n; ++i) Put(i, Source[i]);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TFileGridStrings::Add(const QString& S) {
  for (int i = 0; i < Count(); ++i) {
    if (Get(i).isEmpty()) {
      Put(i, S);
      return i;
    }
  }
  return -1;
}

void TFileGridStrings::Clear() {
  for (int i = Count() - 1; i >= 0; --i) Put(i, QString());
}

void TFileGridStrings::Delete(int) { throw Exception(QStringLiteral("???")); }

void TFileGridStrings::Insert(int, const QString&) { throw Exception(QStringLiteral("???")); }

// The grid is repainted as a whole at the start and the end of an update.
void TFileGridStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) FGrid->InvalidateGrid();
}

void TFileGridStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) FGrid->InvalidateGrid();
}

// ---------------------------------------------------------------------------------------------
// TFileGrid

TFileGrid::TFileGrid(QWidget* parent) : TDrawGrid(parent) {
  SetDrawingStyle(gdsGradient);
  IOBuf.assign(static_cast<size_t>(FRecordSize), 0);
  WkBuf.assign(static_cast<size_t>(FRecordSize), 0);
  CreateFile();
}

TFileGrid::~TFileGrid() {
  // Only the grid's own file: it holds the lock on it.
  if (FFid.isOpen()) {
    FFid.resize(0);
    FFid.close();
    QFile::remove(FFileName);
  }
}

QString TFileGrid::TempFolder() {
  QString base = UserPath;
  if (base.isEmpty()) base = qEnvironmentVariable("NK_USER_PATH");
  if (base.isEmpty()) base = QDir::tempPath();
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  const QString folder = base + QStringLiteral("Temp/");
  QDir().mkpath(folder);
  return folder;
}

void TFileGrid::CreateFile() {
  const QString folder = TempFolder();
  for (int i = 0; i < kMaxTempFiles; ++i) {
    const QString name = folder + QStringLiteral("~BAT%1.TMP").arg(i, 3, 10, QLatin1Char('0'));
    if (QFile::exists(name)) {
      // A leftover nobody holds is removed and made anew; one held by a live grid is skipped.
      QFile old(name);
      if (!old.open(QIODevice::ReadWrite)) continue;
      if (!LockFile(old.handle())) continue;
      old.close();
      if (!QFile::remove(name)) continue;
    }
    FFid.setFileName(name);
    // Unbuffered: records are read and written whole at their own offsets, and a buffered file
    // would fill (and copy) a larger buffer for every record read after a seek.
    if (!FFid.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) continue;  // made meanwhile by another
    if (!LockFile(FFid.handle())) {
      FFid.close();
      continue;
    }
    FFileName = name;
    return;
  }
  throw EInOutError(QStringLiteral("FileGrid: no free temporary file in ") + folder, EEXIST);
}

void TFileGrid::Fail(const QString& what) {
  throw EInOutError(QStringLiteral("FileGrid: ") + what + QStringLiteral(" ") + FFileName + QStringLiteral(": ") +
                        FFid.errorString(),
                    errno);
}

void TFileGrid::SetRecordSize(int value) {
  if (value < 1) return;
  FlushRecord();
  WritePending();  // the collected records have the old size
  FRecordSize = value;
  IOBuf.assign(static_cast<size_t>(value), 0);
  WkBuf.assign(static_cast<size_t>(value), 0);
  LastRow = -1;
  FUsed = 0;
}

namespace {

// Records are little-endian UTF-16 in the file.
void DecodeRecord(const char* raw, qint64 bytes, std::vector<char16_t>& buf) {
  std::fill(buf.begin(), buf.end(), 0);
  const qint64 units = std::min<qint64>(bytes / 2, static_cast<qint64>(buf.size()));
  if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    std::memcpy(buf.data(), raw, static_cast<size_t>(units) * 2);
  } else {
    for (qint64 i = 0; i < units; ++i) buf[static_cast<size_t>(i)] = qFromLittleEndian<quint16>(raw + 2 * i);
  }
}

// Writes buf as a record at out (buf.size() * 2 bytes).
void EncodeRecord(const std::vector<char16_t>& buf, char* out) {
  if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    std::memcpy(out, buf.data(), buf.size() * 2);
  } else {
    for (size_t i = 0; i < buf.size(); ++i) qToLittleEndian<quint16>(buf[i], out + 2 * i);
  }
}

}  // namespace

// Reads the record of ARow into IOBuf (from the collected run when it holds the row); the part
// of a record beyond the file's end reads as NUL.
void TFileGrid::ReadRecord(int ARow) {
  const qint64 bytes = static_cast<qint64>(FRecordSize) * 2;
  const qint64 runRows = FPending.size() / bytes;
  if (ARow >= FPendingRow && ARow < FPendingRow + runRows) {
    DecodeRecord(FPending.constData() + (ARow - FPendingRow) * bytes, bytes, IOBuf);
  } else if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    // The file's units are the buffer's: read straight into it, NUL past the file's end.
    if (!FFid.seek(RowOffset(ARow))) Fail(QStringLiteral("seek"));
    const qint64 got = FFid.read(reinterpret_cast<char*>(IOBuf.data()), bytes);
    if (got < 0) Fail(QStringLiteral("read"));
    std::fill(IOBuf.begin() + got / 2, IOBuf.end(), 0);
  } else {
    QByteArray raw(bytes, '\0');
    if (!FFid.seek(RowOffset(ARow))) Fail(QStringLiteral("seek"));
    const qint64 got = FFid.read(raw.data(), bytes);
    if (got < 0) Fail(QStringLiteral("read"));
    DecodeRecord(raw.constData(), got, IOBuf);
  }
  FUsed = -1;  // worked out by the first write of the record (a read does not need it)
  LastRow = ARow;
  FDirty = false;
}

void TFileGrid::FlushRecord() {
  if (!FDirty || LastRow < 0) return;
  StoreRecord();
  FDirty = false;
}

void TFileGrid::StoreRecord() {
  const qint64 offset = RowOffset(LastRow);
  const qint64 bytes = static_cast<qint64>(FRecordSize) * 2;
  if (FUpdateCount == 0) {
    QByteArray raw(bytes, Qt::Uninitialized);
    EncodeRecord(IOBuf, raw.data());
    if (!FFid.seek(offset)) Fail(QStringLiteral("seek"));
    if (FFid.write(raw) != raw.size()) Fail(QStringLiteral("write"));
    return;
  }
  const int runRows = static_cast<int>(FPending.size() / bytes);
  if (runRows > 0 && LastRow >= FPendingRow && LastRow < FPendingRow + runRows) {
    EncodeRecord(IOBuf, FPending.data() + (LastRow - FPendingRow) * bytes);
  } else {
    if (runRows > 0 && LastRow != FPendingRow + runRows) WritePending();  // not the next row: a new run
    if (FPending.isEmpty()) FPendingRow = LastRow;
    const qsizetype at = FPending.size();
    FPending.resize(at + bytes);
    EncodeRecord(IOBuf, FPending.data() + at);
  }
  FSize = std::max(FSize, offset + bytes);
  if (FPending.size() >= kMaxPendingBytes) WritePending();
}

void TFileGrid::WritePending() {
  if (FPending.isEmpty()) return;
  const qint64 offset = RowOffset(FPendingRow);
  // Rows between the file's end and the run read as empty: the gap is filled with NUL records.
  if (FFid.size() < offset && !FFid.resize(offset)) Fail(QStringLiteral("resize"));
  if (!FFid.seek(offset)) Fail(QStringLiteral("seek"));
  if (FFid.write(FPending) != FPending.size() || !FFid.flush()) Fail(QStringLiteral("write"));
  FPending.resize(0);  // keeps its capacity for the next run
}

void TFileGrid::DeleteRows(int ARow, int Count) {
  const int rows = RowCount();
  if (Count <= 0 || ARow < 0 || ARow + Count > rows) return;
  FlushRecord();
  WritePending();
  LastRow = -1;
  const qint64 fileEnd = FFid.size();
  qint64 src = RowOffset(ARow + Count), dst = RowOffset(ARow);
  const qint64 end = std::min(fileEnd, RowOffset(rows));
  constexpr qint64 kChunk = qint64(4) << 20;
  QByteArray chunk;
  while (src < end) {
    const qint64 n = std::min(kChunk, end - src);
    if (!FFid.seek(src)) Fail(QStringLiteral("seek"));
    chunk = FFid.read(n);
    if (chunk.size() != n) Fail(QStringLiteral("read"));
    if (!FFid.seek(dst)) Fail(QStringLiteral("write"));
    if (FFid.write(chunk) != n) Fail(QStringLiteral("write"));
    src += n;
    dst += n;
  }
  // Records that were past the file's end read as empty: the moved-up rows get the same.
  const qint64 clearEnd = std::min(fileEnd, RowOffset(rows));
  if (dst < clearEnd) {
    const QByteArray zeros(clearEnd - dst, '\0');
    if (!FFid.seek(dst) || FFid.write(zeros) != zeros.size()) Fail(QStringLiteral("write"));
  }
  if (FUpdateCount > 0) FSize = FFid.size();
  SetRowCount(rows - Count);
  viewport()->update();
}

qint64 TFileGrid::FileSize() { return FUpdateCount > 0 ? FSize : FFid.size(); }

void TFileGrid::BeginUpdate() {
  if (FUpdateCount++ > 0) return;
  FSize = FFid.isOpen() ? FFid.size() : 0;
  FPending.resize(0);
  FPendingRow = 0;
}

void TFileGrid::EndUpdate() {
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  FUpdateCount = 1;  // the cached record still joins the run
  struct Done {
    TFileGrid* grid;
    ~Done() {
      grid->FUpdateCount = 0;
      grid->FPending.resize(0);
      grid->InvalidateGrid();
    }
  } done{this};
  if (!FFid.isOpen()) return;
  FlushRecord();
  WritePending();
}

int TFileGrid::CellStart(int ACol) const { return CellBegin(IOBuf.data(), ACol, FRecordSize); }

QString TFileGrid::Cells(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || !FFid.isOpen()) return QString();
  if (ARow != LastRow) {
    FlushRecord();
    if (FileSize() <= RowOffset(ARow)) return QString();  // never written: no need to grow the file
    ReadRecord(ARow);
  }
  const int start = CellStart(ACol);
  return QString::fromUtf16(IOBuf.data() + start, NextNul(IOBuf.data(), start, FRecordSize) - start);
}

QStringView TFileGridRecord::Cell(int ACol) const {
  const int pos = CellBegin(FUnits, ACol, FCount);
  return QStringView(FUnits + pos, NextNul(FUnits, pos, FCount) - pos);
}

void TFileGrid::ScanCells(int ACol, int FirstRow, int Count, const std::function<bool(int, QStringView)>& Visit) {
  if (ACol < 0) return;
  ScanRows(FirstRow, Count, [&](int row, const TFileGridRecord& rec) { return Visit(row, rec.Cell(ACol)); });
}

void TFileGrid::ScanRows(int FirstRow, int Count, const std::function<bool(int, const TFileGridRecord&)>& Visit) {
  if (FirstRow < 0 || Count <= 0 || !FFid.isOpen()) return;
  // The file is brought up to date first: the held record and any collected run.
  FlushRecord();
  WritePending();
  const qint64 units = FRecordSize;
  const qint64 fileSize = FFid.size();
  constexpr int kBlockRows = 128;
  std::vector<char16_t> block;
  for (int first = FirstRow; first < FirstRow + Count;) {
    const int n = std::min(kBlockRows, FirstRow + Count - first);
    const qint64 offset = RowOffset(first);
    const qint64 want = std::clamp<qint64>(fileSize - offset, 0, n * units * 2);
    block.resize(static_cast<size_t>(n * units));
    if (want > 0) {
      if (!FFid.seek(offset)) Fail(QStringLiteral("seek"));
      if (FFid.read(reinterpret_cast<char*>(block.data()), want) != want) Fail(QStringLiteral("read"));
      if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        for (qint64 u = 0; u < want / 2; ++u) block[static_cast<size_t>(u)] = qFromLittleEndian(block[static_cast<size_t>(u)]);
    }
    // Records (or their parts) beyond the file's end read as NUL.
    std::fill(block.begin() + want / 2, block.end(), 0);
    for (int i = 0; i < n; ++i) {
      const TFileGridRecord rec(block.data() + i * units, static_cast<int>(units));
      if (!Visit(first + i, rec)) return;
    }
    first += n;
  }
}

void TFileGrid::SetCells(int ACol, int ARow, const QString& Value) {
  if (ACol < 0 || ARow < 0 || !FFid.isOpen()) return;
  if (FUpdateCount == 0) InvalidateCell(ACol, ARow);
  LoadForWrite(ARow);
  // A NUL would split the cell in two and shift every later cell: the text ends at it.
  QString text = Value;
  const qsizetype nul = text.indexOf(QChar(0));
  if (nul >= 0) text.truncate(nul);

  const int start = CellStart(ACol);
  int oldEnd = start;
  while (oldEnd < FRecordSize && IOBuf[static_cast<size_t>(oldEnd)] != 0) ++oldEnd;
  const int oldLen = oldEnd - start;
  const int newLen = static_cast<int>(text.size());
  // Only the used part of the record (up to its last text unit) moves; the rest is NUL.
  const int usedEnd = std::max(FUsed, oldEnd);
  int tailLen = 0;
  if (newLen != oldLen) {
    tailLen = usedEnd - oldEnd;
    std::copy(IOBuf.begin() + oldEnd, IOBuf.begin() + usedEnd, WkBuf.begin());
  }
  const int fit = std::clamp(FRecordSize - start, 0, newLen);
  std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), fit, IOBuf.begin() + start);
  int end = std::max(usedEnd, start + fit);
  if (newLen != oldLen) {
    const int at = start + fit;
    const int n = std::min(tailLen, std::max(0, FRecordSize - at));
    std::copy_n(WkBuf.begin(), n, IOBuf.begin() + at);
    if (at + n < usedEnd) std::fill(IOBuf.begin() + at + n, IOBuf.begin() + usedEnd, 0);
    end = at + n;
  }
  while (end > 0 && IOBuf[static_cast<size_t>(end - 1)] == 0) --end;
  FUsed = end;
  FDirty = true;
  if (IOBuf.back() != 0) {
    FlushRecord();  // the cut record is stored before the error is raised
    WritePending();
    throw Exception(QStringLiteral("FileGrid バッファーオーバーフロー(Row=%1,Col=%2)").arg(ARow).arg(ACol));
  }
}

int TFileGrid::UsedUnits() {
  if (FUsed >= 0) return FUsed;
  // Backwards over the NUL tail, four units at a time while they are all NUL.
  int used = FRecordSize;
  const char16_t* units = IOBuf.data();
  while (used >= 4) {
    uint64_t four;
    std::memcpy(&four, units + used - 4, sizeof four);
    if (four != 0) break;
    used -= 4;
  }
  while (used > 0 && units[used - 1] == 0) --used;
  FUsed = used;
  return FUsed;
}

void TFileGrid::LoadForWrite(int ARow) {
  if (ARow == LastRow) {
    UsedUnits();
    return;
  }
  FlushRecord();
  const qint64 size = FileSize();
  const qint64 offset = RowOffset(ARow);
  // Empty rows before it; during an update the run's write fills the gap.
  if (size < offset && FUpdateCount == 0 && !FFid.resize(offset)) Fail(QStringLiteral("resize"));
  if (size > offset) {
    ReadRecord(ARow);
    UsedUnits();
  } else {
    // Past FUsed the buffer is NUL already.
    std::fill(IOBuf.begin(), IOBuf.begin() + UsedUnits(), 0);
    FUsed = 0;
    LastRow = ARow;
  }
}

void TFileGrid::SetRowCells(int ARow, const QString* Values, int Count) {
  if (Count <= 0) return;
  QVarLengthArray<QStringView, 16> views(Count);
  for (int c = 0; c < Count; ++c) views[c] = Values[c];
  SetRowCells(ARow, views.constData(), Count);
}

void TFileGrid::SetRowCells(int ARow, const QStringView* Values, int Count) {
  if (ARow < 0 || Count <= 0 || !FFid.isOpen()) return;
  const auto oneByOne = [&] {
    for (int c = 0; c < Count; ++c) SetCells(c, ARow, Values[c].toString());
  };
  if (FUpdateCount == 0) return oneByOne();
  LoadForWrite(ARow);
  if (FUsed == 0) {
    // A fresh record (a list being filled): when the cells fit with the last unit left NUL and
    // hold no NUL of their own, they go straight in, one after another.
    qsizetype total = Count - 1;
    bool plain = true;
    for (int c = 0; c < Count && plain; ++c) {
      total += Values[c].size();
      plain = NextNul(Values[c].utf16(), 0, static_cast<int>(Values[c].size())) == Values[c].size();
    }
    if (plain && total < FRecordSize) {
      int at = 0;
      for (int c = 0; c < Count; ++c) {
        const int len = static_cast<int>(Values[c].size());
        if (len > 0) std::copy_n(Values[c].utf16(), len, IOBuf.begin() + at);
        at += len;
        IOBuf[static_cast<size_t>(at++)] = 0;
      }
      while (at > 0 && IOBuf[static_cast<size_t>(at - 1)] == 0) --at;
      FUsed = at;
      FDirty = true;
      return;
    }
  }
  // The new cells go to WkBuf, then the later cells of the record. Written one by one, each cell
  // leaves its new text followed by the old cells after it; should any of those steps reach the
  // record's last unit, the cells go one by one so that the error and the cut record are SetCells's.
  int at = 0;
  int oldNext = 0;  // where the old cell after the current one begins
  for (int c = 0; c < Count; ++c) {
    while (oldNext < FRecordSize && IOBuf[static_cast<size_t>(oldNext)] != 0) ++oldNext;
    if (oldNext < FRecordSize) ++oldNext;
    const QStringView v = Values[c];
    // The text up to a NUL of its own, copied while it is looked for.
    const char16_t* src = v.utf16();
    const qsizetype limit = std::min<qsizetype>(v.size(), FRecordSize - 1 - at);
    qsizetype len = 0;
    while (len < limit && src[len] != 0) {
      WkBuf[static_cast<size_t>(at + len)] = src[len];
      ++len;
    }
    if (len == limit && len < v.size() && src[len] != 0) return oneByOne();  // longer than the room left
    const qsizetype oldRest = std::max(0, FUsed - oldNext);
    const qsizetype end = oldRest > 0 ? at + len + 1 + oldRest : at + len;
    if (end >= FRecordSize) return oneByOne();
    at += static_cast<int>(len);
    WkBuf[static_cast<size_t>(at++)] = 0;
  }
  const int tailLen = std::max(0, FUsed - oldNext);
  std::copy_n(IOBuf.begin() + oldNext, tailLen, WkBuf.begin() + at);
  int end = at + tailLen;
  const int oldUsed = FUsed;
  std::copy_n(WkBuf.begin(), end, IOBuf.begin());
  if (end < oldUsed) std::fill(IOBuf.begin() + end, IOBuf.begin() + oldUsed, 0);
  while (end > 0 && IOBuf[static_cast<size_t>(end - 1)] == 0) --end;
  FUsed = end;
  FDirty = true;
}

TFileGridStrings* TFileGrid::Rows(int Index) {
  if (static_cast<int>(FRows.size()) < RowCount()) FRows.resize(static_cast<size_t>(RowCount()));
  if (Index < 0 || Index >= static_cast<int>(FRows.size())) {
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  }
  auto& slot = FRows[static_cast<size_t>(Index)];
  if (!slot) slot = std::make_unique<TFileGridStrings>(this, Index);
  return slot.get();
}

void TFileGrid::SetRows(int Index, const QStringList& Value) { Rows(Index)->Assign(Value); }

void TFileGrid::EmptyRowsFrom(int ARow) {
  if (ARow < 0 || !FFid.isOpen()) return;
  const qint64 cut = RowOffset(ARow);
  // The held record and the collected run are kept only as far as they lie above the cut.
  if (LastRow >= ARow) {
    LastRow = -1;
    FDirty = false;
  }
  FlushRecord();
  const qint64 bytes = static_cast<qint64>(FRecordSize) * 2;
  FPending.resize(std::clamp<qint64>(static_cast<qint64>(ARow - FPendingRow) * bytes, 0, FPending.size()));
  WritePending();
  if (FFid.size() > cut && !FFid.resize(cut)) Fail(QStringLiteral("resize"));
  if (FUpdateCount > 0) FSize = FFid.size();
}

void TFileGrid::Clear() {
  EmptyRowsFrom(0);
  const int col0 = ColWidths(0);
  SetColCount(2);
  SetRowCount(2);
  SetDefaultColWidth(DefaultColWidth());
  SetColWidths(0, col0);
}

void TFileGrid::DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
  if (DefaultDrawing() && Canvas()) {
    QString text;
    try {
      text = Cells(ACol, ARow);
    } catch (const Exception&) {
      // A paint cannot report a failing file; the next cell operation raises it.
    }
    Canvas()->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, text);
  }
  TDrawGrid::DrawCell(ACol, ARow, Rect, State);
}
