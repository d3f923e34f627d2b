#include "controls/FileGrid.h"

#include <QDir>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Exception.h"
#include "store/TypeDef.h"

namespace {

constexpr int kMaxTempFiles = 1000;  // ~BAT000.TMP .. ~BAT999.TMP
constexpr qsizetype kMaxPendingBytes = 64 << 10;  // a bulk update writes in blocks of about this size:
                                                 // a first update of a long grid touches less new memory
constexpr qint64 kScanBlockBytes = 256 << 10;      // a row pass reads the file in blocks of up to this
constexpr qint64 kCompactDeadBytes = 4 << 20;      // dead bytes a file may keep whatever the live ones
const char16_t kNoUnits[1] = {0};                  // the record of an empty row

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

// Units of Units[0 .. Count-1] that are NUL.
int NulCount(const char16_t* Units, int Count) {
  int nuls = 0, pos = 0;
#if defined(__SSE2__)
  // Each lane counts down by one for every NUL it meets (a compare gives -1 where equal), over
  // stretches short enough that a lane cannot overflow.
  const __m128i zero = _mm_setzero_si128();
  while (pos + 8 <= Count) {
    __m128i lanes = zero;
    for (const int stop = std::min(Count, pos + 8 * 4096); pos + 8 <= stop; pos += 8)
      lanes = _mm_add_epi16(lanes, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Units + pos)), zero));
    alignas(16) int16_t counts[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(counts), lanes);
    for (const int16_t c : counts) nuls -= c;
  }
#endif
  for (; pos < Count; ++pos) nuls += Units[pos] == 0 ? 1 : 0;
  return nuls;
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
    // Unbuffered: records are read and written whole at their own offsets (pread and pwrite on
    // the handle), never through the file object's buffer.
    if (!FFid.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) continue;  // made meanwhile by another
    if (!LockFile(FFid.handle())) {
      FFid.close();
      continue;
    }
    FFileName = name;
    return;
  }
  throw EInOutError(QStringLiteral("作業用のファイルを作成できませんでした。\r\r") + folder, EEXIST);
}

// The error of the grid's work file, in the program's own words with the file and the system's
// words below them (as a failed save says it): the message reaches the user as it stands.
void TFileGrid::Fail(const QString& what) {
  const bool cut = what.contains(QStringLiteral("past the end"));
  const int error = cut ? 0 : errno;
  const bool reading = what.startsWith(QStringLiteral("read"));
  QString text = reading ? QStringLiteral("作業用のファイルを読み込めませんでした。") : QStringLiteral("作業用のファイルに書き込めませんでした。");
  if (error == ENOSPC || error == EFBIG || error == EDQUOT) text += QStringLiteral("\r（ディスクがいっぱいの可能性があります）");
  text += QStringLiteral("\r\r") + FFileName;
  const QString reason = cut ? QStringLiteral("ファイルが途中で切れています") : qt_error_string(error);
  if (!reason.isEmpty()) text += QStringLiteral("\r（") + reason + QStringLiteral("）");
  throw EInOutError(text, error);
}

void TFileGrid::SetRecordSize(int value) {
  if (value < 1) return;
  FlushRecord();
  WritePending();
  FRecordSize = value;
  IOBuf.assign(static_cast<size_t>(value), 0);
  WkBuf.assign(static_cast<size_t>(value), 0);
  LastRow = -1;
  FUsed = 0;
}

void TFileGrid::WriteAt(const void* Data, qint64 Bytes, qint64 Offset) {
  const char* p = static_cast<const char*>(Data);
  while (Bytes > 0) {
    const ssize_t n = ::pwrite(FFid.handle(), p, static_cast<size_t>(Bytes), static_cast<off_t>(Offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(QStringLiteral("write"));
    p += n;
    Bytes -= n;
    Offset += n;
  }
}

void TFileGrid::ReadAt(void* Data, qint64 Bytes, qint64 Offset) {
  char* p = static_cast<char*>(Data);
  while (Bytes > 0) {
    const ssize_t n = ::pread(FFid.handle(), p, static_cast<size_t>(Bytes), static_cast<off_t>(Offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(QStringLiteral("read"));
    if (n == 0) {
      errno = EIO;
      Fail(QStringLiteral("read past the end of"));
    }
    p += n;
    Bytes -= n;
    Offset += n;
  }
}

void TFileGrid::ReadUnits(qint64 Offset, int Units, char16_t* Out) {
  const qint64 bytes = static_cast<qint64>(Units) * 2;
  if (Offset >= FDiskEnd) std::memcpy(Out, FPending.constData() + (Offset - FDiskEnd), static_cast<size_t>(bytes));
  else ReadAt(Out, bytes, Offset);
}

// Reads the record of ARow into IOBuf; past its stored units the buffer is NUL.
void TFileGrid::ReadRecord(int ARow) {
  const RowSlot slot = SlotOf(ARow);
  const int units = std::min(slot.Units, FRecordSize);
  const int before = FUsed >= 0 ? FUsed : FRecordSize;  // past it IOBuf is NUL already
  if (units > 0) ReadUnits(slot.Offset, units, IOBuf.data());
  if (before > units) std::fill(IOBuf.begin() + units, IOBuf.begin() + before, 0);
  // A stored record ends in text; one cut by a smaller record size may not.
  FUsed = units == slot.Units ? units : -1;
  LastRow = ARow;
  FDirty = false;
}

void TFileGrid::FlushRecord() {
  if (!FDirty || LastRow < 0) return;
  StoreRecord();
  FDirty = false;
}

void TFileGrid::StoreRecord() {
  const int used = UsedUnits();
  if (used == 0 && LastRow >= static_cast<int>(FSlots.size())) return;  // empty past the table: nothing to keep
  if (static_cast<int>(FSlots.size()) <= LastRow) FSlots.resize(static_cast<size_t>(LastRow) + 1);
  RowSlot& slot = FSlots[static_cast<size_t>(LastRow)];
  const qint64 bytes = static_cast<qint64>(used) * 2;
  if (used <= slot.Room) {
    // Into its own place.
    slot.Units = used;
    if (bytes == 0) return;
    if (slot.Offset >= FDiskEnd) std::memcpy(FPending.data() + (slot.Offset - FDiskEnd), IOBuf.data(), static_cast<size_t>(bytes));
    else WriteAt(IOBuf.data(), bytes, slot.Offset);
    return;
  }
  // At the end; the old place is dead.
  FLive += bytes - static_cast<qint64>(slot.Room) * 2;
  slot.Offset = FDiskEnd + FPending.size();
  slot.Units = slot.Room = used;
  if (FUpdateCount > 0) {
    ReservePending(bytes);
    FPending.append(reinterpret_cast<const char*>(IOBuf.data()), bytes);
    if (FPending.size() >= kMaxPendingBytes) WritePending();
  } else {
    WritePending();
    WriteAt(IOBuf.data(), bytes, slot.Offset);
    FDiskEnd += bytes;
  }
  const qint64 dead = FDiskEnd + FPending.size() - FLive;
  if (dead > FLive && dead > kCompactDeadBytes) Compact();
}

// A run is written once it reaches kMaxPendingBytes, so it never holds more than that and one
// record: the buffer doubles as it fills, but never past that much.
void TFileGrid::ReservePending(qsizetype More) {
  const qsizetype needed = FPending.size() + More;
  if (needed <= FPending.capacity()) return;
  const qsizetype most = kMaxPendingBytes + 2 * static_cast<qsizetype>(FRecordSize);
  FPending.reserve(std::max(needed, std::min(2 * FPending.capacity(), most)));
}

void TFileGrid::WritePending() {
  if (FPending.isEmpty()) return;
  WriteAt(FPending.constData(), FPending.size(), FDiskEnd);
  FDiskEnd += FPending.size();
  FPending.resize(0);  // keeps its capacity for the next run
}

// The places in file order, each moved down to the end of the one before: a record's bytes are
// read (in large windows) before anything is written over them, as no record moves up.
void TFileGrid::Compact() {
  WritePending();
  std::vector<int> order;
  for (size_t r = 0; r < FSlots.size(); ++r)
    if (FSlots[r].Units > 0) order.push_back(static_cast<int>(r));
  std::sort(order.begin(), order.end(), [this](int a, int b) { return FSlots[size_t(a)].Offset < FSlots[size_t(b)].Offset; });
  constexpr qint64 kWindow = 1 << 20;
  QByteArray window, out;
  qint64 windowAt = 0, outAt = 0, cursor = 0;
  for (const int r : order) {
    RowSlot& slot = FSlots[size_t(r)];
    const qint64 bytes = static_cast<qint64>(slot.Units) * 2;
    if (slot.Offset < windowAt || slot.Offset + bytes > windowAt + window.size()) {
      windowAt = slot.Offset;
      window.resize(std::min(std::max(kWindow, bytes), FDiskEnd - windowAt));
      ReadAt(window.data(), window.size(), windowAt);
    }
    out.append(window.constData() + (slot.Offset - windowAt), bytes);
    slot.Offset = cursor;
    slot.Room = slot.Units;
    cursor += bytes;
    if (out.size() >= kWindow) {
      WriteAt(out.constData(), out.size(), outAt);
      outAt = cursor;
      out.resize(0);
    }
  }
  WriteAt(out.constData(), out.size(), outAt);
  if (!FFid.resize(cursor)) Fail(QStringLiteral("resize"));
  FDiskEnd = FLive = cursor;
}

void TFileGrid::ReserveRows(int ARows) {
  if (ARows > 0) FSlots.reserve(static_cast<size_t>(ARows));
}

void TFileGrid::DeleteRows(int ARow, int Count) {
  const int rows = RowCount();
  if (Count <= 0 || ARow < 0 || ARow + Count > rows) return;
  FlushRecord();
  LastRow = -1;
  FUsed = -1;
  const int held = static_cast<int>(FSlots.size());
  for (int r = ARow; r < std::min(ARow + Count, held); ++r) FLive -= static_cast<qint64>(FSlots[size_t(r)].Room) * 2;
  for (int r = ARow; r < std::min(rows, held); ++r)
    FSlots[size_t(r)] = r + Count < std::min(rows, held) ? FSlots[size_t(r + Count)] : RowSlot{};
  if (held <= rows) {
    while (!FSlots.empty() && FSlots.back().Units == 0 && FSlots.back().Room == 0) FSlots.pop_back();
  }
  SetRowCount(rows - Count);
  viewport()->update();
}

void TFileGrid::BeginUpdate() { ++FUpdateCount; }

void TFileGrid::EndUpdate() {
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  FUpdateCount = 1;  // the cached record still joins the run
  struct Done {
    TFileGrid* grid;
    ~Done() {
      grid->FUpdateCount = 0;
      grid->InvalidateGrid();
    }
  } done{this};
  if (!FFid.isOpen()) return;
  FlushRecord();
  WritePending();
  FPending.clear();  // the run's buffer is given back until the next update
}

int TFileGrid::CellStart(int ACol) const { return CellBegin(IOBuf.data(), ACol, FRecordSize); }

QString TFileGrid::Cells(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || !FFid.isOpen()) return QString();
  if (ARow != LastRow) {
    FlushRecord();
    if (SlotOf(ARow).Units == 0) return QString();  // never written (or emptied): nothing to read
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

// The rows' records are read in blocks: the rows from one whose places lie within a block's
// reach of its place (in the order they were written, mostly one after another) take one read.
void TFileGrid::ScanRows(int FirstRow, int Count, const std::function<bool(int, const TFileGridRecord&)>& Visit) {
  if (FirstRow < 0 || Count <= 0 || !FFid.isOpen()) return;
  FlushRecord();  // the held record is seen as it stands
  const int end = FirstRow + Count;
  std::vector<char16_t> block;
  for (int row = FirstRow; row < end;) {
    const RowSlot first = SlotOf(row);
    if (first.Units == 0) {
      if (!Visit(row++, TFileGridRecord(kNoUnits, 0))) return;
      continue;
    }
    if (first.Offset >= FDiskEnd) {
      // Collected in memory.
      const auto* units = reinterpret_cast<const char16_t*>(FPending.constData() + (first.Offset - FDiskEnd));
      if (!Visit(row++, TFileGridRecord(units, std::min(first.Units, FRecordSize)))) return;
      continue;
    }
    // The rows from this one whose records lie in the file within a block from its place.
    const qint64 from = first.Offset;
    qint64 to = from;
    int last = row;
    for (; last < end; ++last) {
      const RowSlot s = SlotOf(last);
      if (s.Units == 0) continue;
      const qint64 stop = s.Offset + static_cast<qint64>(s.Units) * 2;
      if (s.Offset < from || stop > FDiskEnd || (stop - from > kScanBlockBytes && last > row)) break;
      to = std::max(to, stop);
    }
    block.resize(static_cast<size_t>((to - from) / 2));
    ReadAt(block.data(), to - from, from);
    for (; row < last; ++row) {
      const RowSlot s = SlotOf(row);
      const TFileGridRecord rec = s.Units == 0 ? TFileGridRecord(kNoUnits, 0)
                                               : TFileGridRecord(block.data() + (s.Offset - from) / 2, std::min(s.Units, FRecordSize));
      if (!Visit(row, rec)) return;
    }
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
  // Only the used part of the record (up to its last text unit) moves; the rest is NUL.
  const int usedEnd = std::max(FUsed, oldEnd);
  const int tailLen = usedEnd - oldEnd;  // the NUL after the cell and the later cells
  // A text longer than the room the record leaves it (the later cells kept, the last unit NUL)
  // is cut there, at a character boundary, instead of raising the overflow error: the error
  // abandoned a whole file read, good lines and all. Readers cut and count their texts first.
  const int room = std::max(0, FRecordSize - 1 - start - tailLen);
  if (text.size() > room) {
    int keep = room;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    text.truncate(keep);
  }
  const int newLen = static_cast<int>(text.size());
  if (newLen != oldLen) std::copy(IOBuf.begin() + oldEnd, IOBuf.begin() + usedEnd, WkBuf.begin());
  std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), newLen, IOBuf.begin() + start);
  int end = std::max(usedEnd, start + newLen);
  if (newLen != oldLen) {
    const int at = start + newLen;
    std::copy_n(WkBuf.begin(), tailLen, IOBuf.begin() + at);
    if (at + tailLen < usedEnd) std::fill(IOBuf.begin() + at + tailLen, IOBuf.begin() + usedEnd, 0);
    end = at + tailLen;
  }
  while (end > 0 && IOBuf[static_cast<size_t>(end - 1)] == 0) --end;
  FUsed = end;
  FDirty = true;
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
  if (SlotOf(ARow).Units > 0) {
    ReadRecord(ARow);
    UsedUnits();
  } else {
    // Past FUsed the buffer is NUL already.
    std::fill(IOBuf.begin(), IOBuf.begin() + UsedUnits(), 0);
    FUsed = 0;
    LastRow = ARow;
    FDirty = false;
  }
}

void TFileGrid::SetRowCells(int ARow, const QString* Values, int Count) {
  if (Count <= 0) return;
  QVarLengthArray<QStringView, 16> views(Count);
  for (int c = 0; c < Count; ++c) views[c] = Values[c];
  SetRowCells(ARow, views.constData(), Count);
}

bool TFileGrid::AppendFreshRow(int ARow, const QStringView* Values, int Count) {
  if (ARow == LastRow) return false;
  const RowSlot slot = SlotOf(ARow);
  if (slot.Units != 0 || slot.Room != 0) return false;
  // The record as the fresh-record path leaves it: the cells with a NUL after each, stored up to
  // the last unit of text.
  qsizetype end = -1, used = 0;
  int cells = 0;  // the cells up to the last that holds text
  for (int c = 0; c < Count; ++c) {
    end += Values[c].size() + 1;
    if (!Values[c].isEmpty()) {
      used = end;
      cells = c + 1;
    }
  }
  if (end >= FRecordSize) return false;
  FlushRecord();  // the held record goes first, as loading this row would store it
  if (used == 0) return true;
  ReservePending(used * 2);
  const qsizetype at = FPending.size();
  FPending.resize(at + used * 2);
  auto* out = reinterpret_cast<char16_t*>(FPending.data() + at);
  // Cells that already lie one after another in the caller's buffer with a NUL between them are
  // copied in one piece.
  bool joined = true;
  for (int c = 1; c < cells && joined; ++c)
    joined = Values[c].utf16() == Values[c - 1].utf16() + Values[c - 1].size() + 1 && Values[c].utf16()[-1] == 0;
  if (joined) {
    std::memcpy(out, Values[0].utf16(), static_cast<size_t>(used) * 2);
  } else {
    char16_t* p = out;
    for (int c = 0; c < cells; ++c) {
      if (c > 0) *p++ = 0;
      const qsizetype len = Values[c].size();
      if (len > 0) std::memcpy(p, Values[c].utf16(), static_cast<size_t>(len) * 2);
      p += len;
    }
  }
  // A NUL inside a text would cut its cell: such a row goes the general way.
  if (NulCount(out, static_cast<int>(used)) != cells - 1) {
    FPending.resize(at);
    return false;
  }
  const RowSlot placed{FDiskEnd + at, static_cast<int32_t>(used), static_cast<int32_t>(used)};
  if (static_cast<size_t>(ARow) == FSlots.size()) {
    FSlots.push_back(placed);  // the next row, as a list fills
  } else {
    if (static_cast<int>(FSlots.size()) < ARow) FSlots.resize(static_cast<size_t>(ARow) + 1);
    FSlots[static_cast<size_t>(ARow)] = placed;
  }
  FLive += used * 2;
  if (FPending.size() >= kMaxPendingBytes) WritePending();
  return true;
}

void TFileGrid::SetRowCells(int ARow, const QStringView* Values, int Count) {
  if (ARow < 0 || Count <= 0 || !FFid.isOpen()) return;
  const auto oneByOne = [&] {
    for (int c = 0; c < Count; ++c) SetCells(c, ARow, Values[c].toString());
  };
  if (FUpdateCount == 0) return oneByOne();
  // A row never written, as a list being filled writes them: straight into the collected run.
  if (AppendFreshRow(ARow, Values, Count)) return;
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
  // record's last unit, the cells go one by one so that the cut is SetCells's.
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
  // The held record is kept only when it lies above the cut.
  if (LastRow >= ARow) {
    LastRow = -1;
    FDirty = false;
  }
  FlushRecord();
  if (ARow >= static_cast<int>(FSlots.size())) return;
  FSlots.resize(static_cast<size_t>(ARow));
  // The file keeps what the rows above hold; the end past their places is given up.
  qint64 keep = 0;
  FLive = 0;
  for (const RowSlot& s : FSlots) {
    FLive += static_cast<qint64>(s.Room) * 2;
    if (s.Room > 0) keep = std::max(keep, s.Offset + static_cast<qint64>(s.Room) * 2);
  }
  if (keep >= FDiskEnd) {
    FPending.resize(keep - FDiskEnd);
    return;
  }
  FPending.resize(0);
  if (!FFid.resize(keep)) Fail(QStringLiteral("resize"));
  FDiskEnd = keep;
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
