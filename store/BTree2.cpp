// The table engine: files, header, cursor moves, posting and deleting. The tree work is in
// BTree2Index.cpp; the file layout is described in BTree2.h.
#include "store/BTree2.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Cp932.h"

using namespace nk::bt;

// ---- header ----

void TTableInfo::Decode(const uint8_t* b) {
  RecordSize = GetI32(b);
  RecordCount = GetI32(b + 4);
  IndexCount = GetI32(b + 8);
  for (int n = 0; n < kMaxIndexes; ++n) {
    const uint8_t* d = b + 12 + n * kIndexInfoSize;
    TIndexInfo& info = IndexInfo[n];
    info.KeyPos = GetI32(d);
    info.KeyLen = GetI32(d + 4);
    info.RootNo = GetI32(d + 8);
    info.FirstNo = GetI32(d + 12);
    info.LastNo = GetI32(d + 16);
    info.HalfCount = GetI32(d + 20);
  }
}

void TTableInfo::Encode(uint8_t* b) const {
  PutI32(b, RecordSize);
  PutI32(b + 4, RecordCount);
  PutI32(b + 8, IndexCount);
  for (int n = 0; n < kMaxIndexes; ++n) {
    uint8_t* d = b + 12 + n * kIndexInfoSize;
    const TIndexInfo& info = IndexInfo[n];
    PutI32(d, info.KeyPos);
    PutI32(d + 4, info.KeyLen);
    PutI32(d + 8, info.RootNo);
    PutI32(d + 12, info.FirstNo);
    PutI32(d + 16, info.LastNo);
    PutI32(d + 20, info.HalfCount);
  }
}

// ---- construction and properties ----

TBTree::TBTree(QObject* AOwner) : QObject(AOwner) {}

TBTree::~TBTree() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the files are closed either way.
  }
}

void TBTree::SetIndexCount(int value) {
  if (value >= 0 && value <= kMaxIndexes) TableInfo.IndexCount = value;
}

void TBTree::SetKeyIndex(int value) {
  if (value == FKeyIndex) return;
  FKeyIndex = value;
  CurNodeNo = -1;
  FMoveRun = 0;
}

int TBTree::KeyPosition(int index) const {
  return index >= 1 && index <= kMaxIndexes ? TableInfo.IndexInfo[index - 1].KeyPos : 0;
}

int TBTree::KeyLength(int index) const {
  return index >= 1 && index <= kMaxIndexes ? TableInfo.IndexInfo[index - 1].KeyLen : 0;
}

int TBTree::RecordCount() const {
  CheckOpened();
  return TableInfo.RecordCount;
}

int TBTree::DeleteCount() const {
  CheckOpened();
  return FSlotCount - TableInfo.RecordCount;
}

char* TBTree::RecordPointer() const {
  CheckOpened();
  return const_cast<char*>(DataBuf.data());
}

void TBTree::SetActive(bool value) {
  if (value == FActive) return;
  if (value)
    Open(-1);
  else
    Close();
}

// ---- checks ----

void TBTree::CheckTableName() const {
  if (FTableName.trimmed().isEmpty()) throw EPropertyError(QStringLiteral("TableName Error"));
}
void TBTree::CheckClosed() const {
  if (FActive) throw EOpenError(FTableName + QStringLiteral(" Already Opened"));
}
void TBTree::CheckOpened() const {
  if (!FActive) throw EOpenError(FTableName + QStringLiteral(" Not Opened"));
}
void TBTree::CheckExists() const {
  if (!QFile::exists(DataFileName())) throw EExistError(FTableName + QStringLiteral(" Not Found"));
}
void TBTree::CheckWritable() const {
  if (FReadOnly) throw EOpenError(FTableName + QStringLiteral(" Is ReadOnly"));
}
void TBTree::CheckBrowse() const {
  if (FDataState != dsBrowse) throw EOpenError(FTableName + QStringLiteral(" Not Browse"));
}
void TBTree::CheckEditing() const {
  if (FDataState != dsEdit && FDataState != dsAppend) throw EOpenError(FTableName + QStringLiteral(" Not Edit,Append"));
}
void TBTree::CheckIndexCount(int count) const {
  if (count < 0 || count > kMaxIndexes) throw EPropertyError(FTableName + QStringLiteral(" IndexCount Error"));
}
void TBTree::RaiseStructure() const {
  throw EStructureError(FTableName + QStringLiteral(" Index File Structure Error"));
}
void TBTree::RaiseDataStructure() const {
  throw EStructureError(FTableName + QStringLiteral(" Data File Structure Error"));
}

QString TBTree::DataFileName() const { return FTableName + QStringLiteral(".BTF"); }
QString TBTree::IndexFileName(int n) const { return FTableName + QStringLiteral(".BT") + QString::number(n); }

// ---- key layout and header ----

// Checks PKey and returns the clamped layout (KeyPos, KeyLen per index) without storing it, so
// that a refused layout changes nothing. Keys longer than 54 bytes are refused: their nodes
// hold at most three entries (HalfCount 0) and such a tree can neither split nor merge.
std::vector<int> TBTree::StoreKeyLayout(std::span<const int> PKey) {
  const int count = PKey.empty() ? -1 : PKey[0];
  CheckIndexCount(count);
  if (PKey.size() < static_cast<size_t>(1 + 2 * count)) throw EPropertyError(FTableName + QStringLiteral(" IndexCount Error"));
  const int size = TableInfo.RecordSize;
  std::vector<int> layout;
  for (int n = 0; n < count; ++n) {
    const int pos = std::max(0, std::min(PKey[1 + 2 * n], size));
    int len = PKey[2 + 2 * n];
    if (static_cast<int64_t>(pos) + len > size) len = size - pos;
    len = std::clamp(len, 0, kMaxKeyLen);
    if (HalfCountOf(len) < 1) throw EPropertyError(FTableName + QStringLiteral(" KeyLength Error"));
    layout.push_back(pos);
    layout.push_back(len);
  }
  return layout;
}

// The fields that decide where bytes are read: a header failing these is damage, not a table.
void TBTree::ValidateHeader(int64_t dataFileSize) const {
  if (dataFileSize < kHeaderSize) RaiseDataStructure();
  const TTableInfo& t = TableInfo;
  if (t.RecordSize < 0 || t.RecordSize > kMaxRecordSize || t.IndexCount < 0 || t.IndexCount > kMaxIndexes)
    RaiseDataStructure();
  for (int n = 0; n < t.IndexCount; ++n) {
    const TIndexInfo& info = t.IndexInfo[n];
    if (info.KeyPos < 0 || info.KeyLen < 0 || info.KeyLen > kMaxKeyLen || info.KeyPos > t.RecordSize - info.KeyLen ||
        HalfCountOf(info.KeyLen) < 1)
      RaiseDataStructure();
  }
}

void TBTree::ReadHeaderFromFile() {
  nk::BTFile file;
  file.Open(DataFileName(), true);
  uint8_t bytes[kHeaderSize] = {};
  const int64_t size = file.Size();
  file.ReadAt(bytes, kHeaderSize, 0);
  TableInfo.Decode(bytes);
  ValidateHeader(size);
}

void TBTree::WriteHeader(nk::BTFile& file) const {
  uint8_t bytes[kHeaderSize];
  TableInfo.Encode(bytes);
  file.WriteAt(bytes, kHeaderSize, 0);
}

void TBTree::CreateFiles() {
  TableInfo.RecordCount = 0;
  for (int n = 0; n < kMaxIndexes; ++n) {
    if (n < TableInfo.IndexCount)
      ResetIndexInfo(TableInfo.IndexInfo[n]);
    else
      TableInfo.IndexInfo[n] = TIndexInfo{};
  }
  nk::BTFile data;
  data.Create(DataFileName());
  WriteHeader(data);
  for (int n = 1; n <= TableInfo.IndexCount; ++n) {
    nk::BTFile index;
    index.Create(IndexFileName(n));
  }
}

// ---- file-level operations ----

void TBTree::CreateTable(std::span<const int> PKey) {
  CheckTableName();
  CheckClosed();
  CheckWritable();
  const std::vector<int> layout = StoreKeyLayout(PKey);
  TableInfo.IndexCount = static_cast<int>(layout.size() / 2);
  for (int n = 0; n < TableInfo.IndexCount; ++n) {
    TableInfo.IndexInfo[n].KeyPos = layout[2 * n];
    TableInfo.IndexInfo[n].KeyLen = layout[2 * n + 1];
  }
  CreateFiles();
}

namespace {
void RemoveIfExists(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (::unlink(name.constData()) != 0 && errno != ENOENT)
    throw EInOutError(QStringLiteral("Cannot delete %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))), errno);
}
}  // namespace

void TBTree::CreateIndex(std::span<const int> PKey, bool IsPack) {
  CheckTableName();
  CheckExists();
  CheckClosed();
  CheckWritable();
  const std::vector<int> layout = StoreKeyLayout(PKey);
  for (int n = 1; n <= kMaxIndexes; ++n) RemoveIfExists(IndexFileName(n));

  // The stored record size and count stay; the key layout is replaced.
  nk::BTFile data;
  data.Open(DataFileName(), false);
  uint8_t bytes[kHeaderSize] = {};
  const int64_t size = data.Size();
  data.ReadAt(bytes, kHeaderSize, 0);
  TableInfo.Decode(bytes);
  TableInfo.IndexCount = static_cast<int>(layout.size() / 2);
  for (int n = 0; n < kMaxIndexes; ++n) {
    TableInfo.IndexInfo[n] = TIndexInfo{};
    if (n < TableInfo.IndexCount) {
      TableInfo.IndexInfo[n].KeyPos = layout[2 * n];
      TableInfo.IndexInfo[n].KeyLen = layout[2 * n + 1];
      ResetIndexInfo(TableInfo.IndexInfo[n]);
    }
  }
  ValidateHeader(size);
  WriteHeader(data);
  data.Close();
  if (IsPack)
    PackTable();
  else
    RebuildIndexes();
}

void TBTree::DeleteTable() {
  CheckTableName();
  CheckClosed();
  CheckWritable();
  for (int n = 1; n <= kMaxIndexes; ++n) RemoveIfExists(IndexFileName(n));
  RemoveIfExists(DataFileName());
}

void TBTree::DeleteIndex() {
  CheckTableName();
  CheckClosed();
  CheckWritable();
  for (int n = 1; n <= kMaxIndexes; ++n) RemoveIfExists(IndexFileName(n));
}

void TBTree::EmptyTable() {
  CheckTableName();
  CheckExists();
  CheckClosed();
  CheckWritable();
  ReadHeaderFromFile();
  CreateFiles();
}

// Packing writes the live records into a new file beside the data file and renames it over the
// old one, so that an interruption leaves either the old file or the packed one, never a file
// with records moved down but not yet cut off (which would hold those records twice).
void TBTree::PackTable() {
  CheckTableName();
  CheckExists();
  CheckClosed();
  CheckWritable();
  ReadHeaderFromFile();
  FileRecSize = TableInfo.RecordSize + 1;

  nk::BTFile data;
  data.Open(DataFileName(), true);
  const int64_t size = data.Size();
  const int64_t slotTotal = (size - kHeaderSize) / FileRecSize;
  const bool exact = size == kHeaderSize + slotTotal * FileRecSize;

  const nk::RunBuffer in(FileRecSize);
  const int64_t perRun = in.RecordCount();
  std::vector<char> out;
  out.reserve(static_cast<size_t>(perRun * FileRecSize));

  // A first pass counts the live records; a table without a deleted or partial slot stays as it is.
  int64_t live = 0;
  for (int64_t s = 0; s < slotTotal; s += perRun) {
    const int64_t n = std::min(perRun, slotTotal - s);
    if (data.ReadAt(in.data(), static_cast<size_t>(n * FileRecSize), SlotOffset(0) + s * FileRecSize) !=
        static_cast<size_t>(n * FileRecSize))
      RaiseDataStructure();
    for (int64_t i = 0; i < n; ++i) {
      const uint8_t flag = static_cast<uint8_t>(in.data()[(i + 1) * FileRecSize - 1]);
      if (!IsSlotFlag(flag)) RaiseDataStructure();  // before anything is written
      if (flag != kDeleted) ++live;
    }
  }
  if (live > INT32_MAX) RaiseDataStructure();
  TableInfo.RecordCount = static_cast<int32_t>(live);

  if (live != slotTotal || !exact) {
    const QString tempName = DataFileName() + QStringLiteral(".pack~");
    try {
      nk::BTFile packed;
      packed.Create(tempName);
      // The packed file takes the data file's place, and with it the data file's permissions.
      struct stat old {};
      if (::fstat(data.Handle(), &old) == 0) (void)::fchmod(packed.Handle(), old.st_mode & 0777);
      WriteHeader(packed);
      int64_t at = kHeaderSize;
      for (int64_t s = 0; s < slotTotal; s += perRun) {
        const int64_t n = std::min(perRun, slotTotal - s);
        data.ReadAt(in.data(), static_cast<size_t>(n * FileRecSize), SlotOffset(0) + s * FileRecSize);
        out.clear();
        for (int64_t i = 0; i < n; ++i) {
          const char* slot = in.data() + i * FileRecSize;
          if (static_cast<uint8_t>(slot[FileRecSize - 1]) != kDeleted) out.insert(out.end(), slot, slot + FileRecSize);
        }
        packed.WriteAt(out.data(), out.size(), at);
        at += static_cast<int64_t>(out.size());
      }
      packed.Sync();
      packed.Close();
      data.Close();
      if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(DataFileName()).constData()) != 0)
        throw EInOutError(QStringLiteral("Cannot replace %1: %2").arg(DataFileName(), QString::fromLocal8Bit(std::strerror(errno))),
                          errno);
    } catch (...) {
      QFile::remove(tempName);
      throw;
    }
  } else {
    data.Close();
    nk::BTFile rw;
    rw.Open(DataFileName(), false);
    WriteHeader(rw);
  }
  RebuildIndexes();
}

// The index files are written whole by BuildIndexes; the header follows them, so a failure
// part-way leaves the header as it was before the rebuild.
void TBTree::RebuildIndexes() {
  CheckClosed();
  CheckTableName();
  CheckExists();
  try {
    BTFile.Open(DataFileName(), false);
    uint8_t bytes[kHeaderSize] = {};
    const int64_t size = BTFile.Size();
    BTFile.ReadAt(bytes, kHeaderSize, 0);
    TableInfo.Decode(bytes);
    ValidateHeader(size);
    FileRecSize = TableInfo.RecordSize + 1;
    for (int n = 0; n < TableInfo.IndexCount; ++n) ResetIndexInfo(TableInfo.IndexInfo[n]);
    for (int n = 1; n <= TableInfo.IndexCount; ++n) BTNFile[n - 1].Create(IndexFileName(n));
    const int64_t slotTotal = std::min<int64_t>((size - kHeaderSize) / FileRecSize, INT32_MAX);
    BuildIndexes(slotTotal);
    WriteHeader(BTFile);
  } catch (...) {
    CloseFiles();
    throw;
  }
  CloseFiles();
}

int TBTree::Erase(const QByteArray& Key, int KeyPos, int KeyLen) {
  CheckTableName();
  if (KeyPos < 0 || KeyLen < 0) return 0;
  CheckExists();
  CheckClosed();
  CheckWritable();
  KeyLen = std::min(KeyLen, kMaxKeyLen);
  SetKeyIndex(0);
  Open(-1);
  int erased = 0;
  try {
    const int len = std::max(0, std::min(KeyLen, TableInfo.RecordSize - KeyPos));
    while (!FEOF) {
      const char* field = DataBuf.data() + std::min(KeyPos, TableInfo.RecordSize);
      const QByteArray text(field, static_cast<qsizetype>(::strnlen(field, static_cast<size_t>(len))));
      if (text == Key) {
        Delete();
        ++erased;
      } else {
        Next();
      }
    }
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return erased;
}

// ---- open and close ----

void TBTree::CloseFiles() noexcept {
  for (int n = 0; n < kMaxIndexes; ++n) {
    FNodes[n].Detach();
    BTNFile[n].Close();
  }
  FSlots.Detach();
  BTFile.Close();
}

void TBTree::FlushIndexes() {
  for (int n = 0; n < kMaxIndexes; ++n)
    if (BTNFile[n].IsOpen()) FNodes[n].Flush();
}

char* TBTree::Open(int Index) {
  CheckClosed();
  CheckTableName();
  CheckExists();
  if (Index >= 0) FKeyIndex = Index;
  try {
    FOpenReadOnly = FReadOnly;
    BTFile.Open(DataFileName(), FOpenReadOnly);
    uint8_t bytes[kHeaderSize] = {};
    const int64_t size = BTFile.Size();
    BTFile.ReadAt(bytes, kHeaderSize, 0);
    TableInfo.Decode(bytes);
    ValidateHeader(size);
    FileRecSize = TableInfo.RecordSize + 1;
    FSlotCount = static_cast<int32_t>(std::min<int64_t>((size - kHeaderSize) / FileRecSize, INT32_MAX));
    DataBuf.assign(static_cast<size_t>(FileRecSize), 0);
    TempBuf.assign(static_cast<size_t>(FileRecSize), 0);
    FSlots.Attach(&BTFile, kHeaderSize);
    for (int n = 1; n <= TableInfo.IndexCount; ++n) {
      BTNFile[n - 1].Open(IndexFileName(n), FOpenReadOnly);
      FNodes[n - 1].Attach(&BTNFile[n - 1]);
      const TIndexInfo& info = TableInfo.IndexInfo[n - 1];
      const int32_t nodes = FNodes[n - 1].NodeCount();
      auto valid = [nodes](int32_t no) { return no >= -1 && no < nodes; };
      const bool empty = info.RootNo == -1;
      if (!valid(info.RootNo) || !valid(info.FirstNo) || !valid(info.LastNo) || empty != (info.FirstNo == -1) ||
          empty != (info.LastNo == -1))
        RaiseStructure();
    }
    static std::atomic<uint64_t> openings{0};
    FOpenGeneration = ++openings;
    FActive = true;
    FDataState = dsBrowse;
    if (FKeyIndex > TableInfo.IndexCount) FKeyIndex = 0;
    FEOF = FBOF = false;
    NoRecord();
    First();
  } catch (...) {
    CloseFiles();
    FActive = false;
    FDataState = dsInactive;
    DataBuf.clear();
    TempBuf.clear();
    throw;
  }
  return DataBuf.data();
}

// A record left in dsEdit or dsAppend is posted, as the callers rely on; but when Close runs
// while an exception unwinds the stack, the record may be half filled and is dropped instead.
void TBTree::Close() {
  if (!FActive) return;
  std::exception_ptr failure;
  if (FDataState == dsEdit || FDataState == dsAppend) {
    if (std::uncaught_exceptions() > 0) {
      FDataState = dsBrowse;
    } else {
      try {
        Post();
      } catch (...) {
        failure = std::current_exception();
      }
    }
  }
  try {
    if (!FOpenReadOnly) {
      FlushIndexes();
      WriteHeader(BTFile);
    }
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  CloseFiles();
  DataBuf.clear();
  DataBuf.shrink_to_fit();
  TempBuf.clear();
  FActive = false;
  FDataState = dsInactive;
  NoRecord();
  if (failure) std::rethrow_exception(failure);
}

// ---- slotTotal and cursor ----

void TBTree::ReadSlot(int32_t slot, char* buf) {
  if (slot < 0 || slot >= FSlotCount) RaiseStructure();
  FSlots.Read(buf, static_cast<size_t>(FileRecSize), SlotOffset(slot));
  if (!IsSlotFlag(static_cast<uint8_t>(buf[FileRecSize - 1]))) RaiseDataStructure();
}

void TBTree::ReadCurrent(int32_t slot) {
  ReadSlot(slot, DataBuf.data());
  CurRecNo = slot;
}

void TBTree::NoRecord() {
  FMoveRun = 0;
  CurRecNo = -1;
  CurNodeNo = -1;
  CurNodePos = 0;
}

int32_t TBTree::NextLiveSlot(int32_t from) {
  for (int32_t s = std::max(from, 0); s < FSlotCount; ++s) {
    uint8_t flag;
    FSlots.Read(&flag, 1, SlotOffset(s) + TableInfo.RecordSize);
    if (!IsSlotFlag(flag)) RaiseDataStructure();
    if (flag != kDeleted) return s;
  }
  return -1;
}

int32_t TBTree::PriorLiveSlot(int32_t from) {
  for (int32_t s = std::min(from, FSlotCount - 1); s >= 0; --s) {
    uint8_t flag;
    FSlots.Read(&flag, 1, SlotOffset(s) + TableInfo.RecordSize);
    if (!IsSlotFlag(flag)) RaiseDataStructure();
    if (flag != kDeleted) return s;
  }
  return -1;
}

void TBTree::RecordKey(int index, const char* record, uint8_t* key) const {
  const TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  std::memset(key, 0, kKeyBufSize);
  std::memcpy(key, record + info.KeyPos, static_cast<size_t>(info.KeyLen));
}

// Moves to the next record in the current order; from the first when there is no cursor.
bool TBTree::StepForward() {
  if (!IndexOrder()) {
    const int32_t from = (CurRecNo < 0 || CurRecNo >= FSlotCount) ? 0 : CurRecNo + 1;
    const int32_t s = NextLiveSlot(from);
    if (s < 0) {
      NoRecord();
      return false;
    }
    ReadCurrent(s);
    return true;
  }
  UseIndex(FKeyIndex);
  int32_t leaf = CurNodeNo;
  int pos = CurNodePos + 1;
  if (leaf == -1) {
    leaf = TableInfo.IndexInfo[FKeyIndex - 1].FirstNo;
    pos = 0;
  }
  const int32_t limit = FNodes[FKeyIndex - 1].NodeCount();
  for (int32_t crossed = 0; leaf != -1; ++crossed) {
    const uint8_t* n = ReadNode(FKeyIndex, leaf);
    if (TNode::NodeType(n) != kLeaf || crossed > limit) RaiseStructure();
    if (pos < CheckedCount(FKeyIndex, leaf, n)) {
      CurNodeNo = leaf;
      CurNodePos = pos;
      ReadCurrent(GetEntryPointer(n, pos));
      return true;
    }
    const int32_t next = TNode::NextNo(n);
    if (next != -1 && TNode::PriorNo(ReadNode(FKeyIndex, next)) != leaf) RaiseStructure();
    leaf = next;
    pos = 0;
  }
  NoRecord();
  return false;
}

// Moves to the previous record in the current order; from the last when there is no cursor.
bool TBTree::StepBackward() {
  if (!IndexOrder()) {
    const int32_t from = (CurRecNo < 0 || CurRecNo >= FSlotCount) ? FSlotCount - 1 : CurRecNo - 1;
    const int32_t s = PriorLiveSlot(from);
    if (s < 0) {
      NoRecord();
      return false;
    }
    ReadCurrent(s);
    return true;
  }
  UseIndex(FKeyIndex);
  int32_t leaf = CurNodeNo;
  int pos = CurNodePos - 1;
  if (leaf == -1) {
    leaf = TableInfo.IndexInfo[FKeyIndex - 1].LastNo;
    pos = INT32_MAX;
  }
  const int32_t limit = FNodes[FKeyIndex - 1].NodeCount();
  for (int32_t crossed = 0; leaf != -1; ++crossed) {
    const uint8_t* n = ReadNode(FKeyIndex, leaf);
    if (TNode::NodeType(n) != kLeaf || crossed > limit) RaiseStructure();
    pos = std::min(pos, CheckedCount(FKeyIndex, leaf, n) - 1);
    if (pos >= 0) {
      CurNodeNo = leaf;
      CurNodePos = pos;
      ReadCurrent(GetEntryPointer(n, pos));
      return true;
    }
    const int32_t prior = TNode::PriorNo(n);
    if (prior != -1 && TNode::NextNo(ReadNode(FKeyIndex, prior)) != leaf) RaiseStructure();
    leaf = prior;
    pos = INT32_MAX;
  }
  NoRecord();
  return false;
}

bool TBTree::First() {
  CheckOpened();
  CheckBrowse();
  NoRecord();
  const bool found = StepForward();
  FEOF = !found;
  FBOF = true;
  return found;
}

bool TBTree::Last() {
  CheckOpened();
  CheckBrowse();
  NoRecord();
  const bool found = StepBackward();
  FEOF = true;
  FBOF = !found;
  return found;
}

// Once the cursor has run off an end, the next move the other way starts again from that end.
bool TBTree::Next() {
  CheckOpened();
  CheckBrowse();
  if (FEOF) {
    NoRecord();
    return false;
  }
  const bool found = StepForward();
  FEOF = !found;
  FBOF = false;
  CountMove(found, +1);
  return found;
}

bool TBTree::Prior() {
  CheckOpened();
  CheckBrowse();
  if (FBOF) {
    NoRecord();
    return false;
  }
  const bool found = StepBackward();
  FBOF = !found;
  FEOF = false;
  CountMove(found, -1);
  return found;
}

// An index holds one entry per live record, so more moves one way than there are slots, with
// nothing posted or deleted in between, mean the leaf chain of a damaged file runs in a circle.
void TBTree::CountMove(bool found, int direction) {
  if (!found) {
    FMoveRun = 0;
    return;
  }
  FMoveRun = (FMoveRun * direction > 0) ? FMoveRun + direction : direction;
  if (FMoveRun * direction > FSlotCount) RaiseStructure();
}

bool TBTree::Find(const QString& Key) { return Find(nk::ToAnsi(Key)); }

bool TBTree::Find(const QByteArray& Key) {
  CheckOpened();
  CheckBrowse();
  if (FKeyIndex < 1 || FKeyIndex > TableInfo.IndexCount) throw EPropertyError(FTableName + QStringLiteral(" ItemIndex Error"));
  uint8_t key[kKeyBufSize] = {};
  std::memcpy(key, Key.constData(), static_cast<size_t>(std::min<qsizetype>(Key.size(), kMaxKeyLen)));
  UseIndex(FKeyIndex);
  int32_t leaf = TableInfo.IndexInfo[FKeyIndex - 1].RootNo;
  if (leaf == -1) {
    NoRecord();
    FEOF = FBOF = true;
    return false;
  }
  int pos = 0;
  SearchKey(FKeyIndex, smFind, leaf, key, pos);
  // The search ends in the leaf whose separator bounds the key; should that leaf hold nothing
  // at or after the key, the first such entry is the next leaf's first.
  const uint8_t* n = ReadNode(FKeyIndex, leaf);
  const int32_t limit = FNodes[FKeyIndex - 1].NodeCount();
  for (int32_t crossed = 0; pos >= CheckedCount(FKeyIndex, leaf, n) && TNode::NextNo(n) != -1; ++crossed) {
    const int32_t next = TNode::NextNo(n);
    const uint8_t* nn = ReadNode(FKeyIndex, next);
    if (TNode::PriorNo(nn) != leaf || crossed > limit) RaiseStructure();
    leaf = next;
    n = nn;
    pos = 0;
  }
  if (pos >= TNode::Count(n)) {
    NoRecord();
    FEOF = true;
    FBOF = false;
    return false;
  }
  std::memcpy(CurNode.Bytes, n, kNodeSize);
  CurNodeNo = leaf;
  CurNodePos = pos;
  ReadCurrent(GetEntryPointer(n, pos));
  FEOF = FBOF = false;
  FMoveRun = 0;
  return CompareKeys(EntryKey(n, pos), key, FKeyLen) == 0;
}

// ---- changes ----

void TBTree::Edit() {
  CheckOpened();
  CheckBrowse();
  CheckWritable();
  FDataState = dsEdit;
}

void TBTree::Append() {
  CheckOpened();
  CheckBrowse();
  CheckWritable();
  std::fill(DataBuf.begin(), DataBuf.end(), 0);
  FDataState = dsAppend;
}

void TBTree::Cancel() {
  CheckOpened();
  CheckEditing();
  FDataState = dsBrowse;
}

// A post that fails part-way still ends the edit: the record is not posted a second time by a
// later Close, and the indexes are rebuilt from the data file when the data set is next opened.
void TBTree::Post() {
  CheckOpened();
  CheckWritable();
  CheckEditing();
  FMoveRun = 0;
  try {
    if (FDataState == dsAppend)
      PostAppend();
    else
      PostEdit();
  } catch (...) {
    FDataState = dsBrowse;
    throw;
  }
  FDataState = dsBrowse;
}

// The live-record count goes to the file with every append and delete, so that the data file
// agrees with itself at any moment (the rest of the header, which describes the index files,
// waits for Close like the index nodes do).
void TBTree::WriteRecordCount() {
  uint8_t bytes[4];
  PutI32(bytes, TableInfo.RecordCount);
  FSlots.Write(bytes, 4, 4);
}

void TBTree::PlaceCursor(int index, const uint8_t* key, int32_t slot) {
  int32_t leaf = -1;
  int pos = 0;
  if (!LocateEntry(index, key, slot, leaf, pos)) RaiseStructure();
  std::memcpy(CurNode.Bytes, ReadNode(index, leaf), kNodeSize);
  CurNodeNo = leaf;
  CurNodePos = pos;
  CurRecNo = slot;
}

void TBTree::PostAppend() {
  if (FSlotCount == INT32_MAX) throw EInOutError(DataFileName() + QStringLiteral(": table full"), EFBIG);
  const int32_t slot = FSlotCount;
  DataBuf[static_cast<size_t>(TableInfo.RecordSize)] = static_cast<char>(kLive);
  FSlots.Write(DataBuf.data(), static_cast<size_t>(FileRecSize), SlotOffset(slot));
  ++FSlotCount;
  ++TableInfo.RecordCount;
  WriteRecordCount();
  uint8_t key[kKeyBufSize];
  for (int n = 1; n <= TableInfo.IndexCount; ++n) {
    if (n == FKeyIndex) continue;
    RecordKey(n, DataBuf.data(), key);
    InsertKey(n, key, slot);
  }
  if (IndexOrder()) {
    RecordKey(FKeyIndex, DataBuf.data(), key);
    InsertKey(FKeyIndex, key, slot);
    PlaceCursor(FKeyIndex, key, slot);
  } else {
    CurNodeNo = -1;
    CurRecNo = slot;
  }
  FEOF = FBOF = false;
}

void TBTree::AppendRecords(const char* Records, int Count) {
  CheckOpened();
  CheckBrowse();
  CheckWritable();
  if (Count <= 0) return;
  if (int64_t(FSlotCount) + Count > INT32_MAX)
    throw EInOutError(DataFileName() + QStringLiteral(": table full"), EFBIG);
  const auto recordSize = static_cast<size_t>(TableInfo.RecordSize);
  const auto slotSize = static_cast<size_t>(FileRecSize);
  // Runs of about a megabyte: few writes, a buffer of modest size.
  const int perRun = std::max(1, 16 * nk::kCacheBlock / FileRecSize);
  std::vector<char> run(static_cast<size_t>(std::min(Count, perRun)) * slotSize);
  uint8_t key[kKeyBufSize];
  FMoveRun = 0;
  for (int done = 0; done < Count;) {
    const int n = std::min(perRun, Count - done);
    for (int i = 0; i < n; ++i) {
      char* slot = run.data() + size_t(i) * slotSize;
      std::memcpy(slot, Records + size_t(done + i) * recordSize, recordSize);
      slot[recordSize] = static_cast<char>(kLive);
    }
    const int32_t first = FSlotCount;
    FSlots.Write(run.data(), size_t(n) * slotSize, SlotOffset(first));
    FSlotCount += n;
    TableInfo.RecordCount += n;
    WriteRecordCount();
    for (int i = 0; i < n; ++i)
      for (int x = 1; x <= TableInfo.IndexCount; ++x) {
        RecordKey(x, run.data() + size_t(i) * slotSize, key);
        InsertKey(x, key, first + i);
      }
    done += n;
  }
  // The cursor as the last Post leaves it.
  const int32_t last = FSlotCount - 1;
  std::memcpy(DataBuf.data(), Records + size_t(Count - 1) * recordSize, recordSize);
  DataBuf[recordSize] = static_cast<char>(kLive);
  if (IndexOrder()) {
    RecordKey(FKeyIndex, DataBuf.data(), key);
    PlaceCursor(FKeyIndex, key, last);
  } else {
    CurNodeNo = -1;
    CurRecNo = last;
  }
  FEOF = FBOF = false;
}

void TBTree::PostEdit() {
  if (CurRecNo < 0) return;
  const int32_t slot = CurRecNo;
  ReadSlot(slot, TempBuf.data());
  DataBuf[static_cast<size_t>(TableInfo.RecordSize)] = static_cast<char>(kLive);
  FSlots.Write(DataBuf.data(), static_cast<size_t>(FileRecSize), SlotOffset(slot));
  uint8_t oldKey[kKeyBufSize];
  uint8_t newKey[kKeyBufSize];
  auto rekey = [&](int n) {
    RecordKey(n, TempBuf.data(), oldKey);
    RecordKey(n, DataBuf.data(), newKey);
    if (CompareKeys(oldKey, newKey, TableInfo.IndexInfo[n - 1].KeyLen) == 0) return false;
    RemoveKey(n, oldKey, slot);
    InsertKey(n, newKey, slot);
    return true;
  };
  for (int n = 1; n <= TableInfo.IndexCount; ++n)
    if (n != FKeyIndex) rekey(n);
  if (IndexOrder() && rekey(FKeyIndex)) PlaceCursor(FKeyIndex, newKey, slot);
  FEOF = FBOF = false;
}

void TBTree::Delete() {
  CheckOpened();
  CheckBrowse();
  CheckWritable();
  if (CurRecNo < 0) return;
  const int32_t slot = CurRecNo;
  const int32_t cursorLeaf = IndexOrder() ? CurNodeNo : -1;
  const int cursorPos = CurNodePos;
  ReadSlot(slot, TempBuf.data());
  const uint8_t flag = kDeleted;
  FSlots.Write(&flag, 1, SlotOffset(slot) + TableInfo.RecordSize);
  TempBuf[static_cast<size_t>(TableInfo.RecordSize)] = static_cast<char>(kDeleted);
  --TableInfo.RecordCount;
  WriteRecordCount();

  StepForward();
  uint8_t key[kKeyBufSize];
  for (int n = 1; n <= TableInfo.IndexCount; ++n) {
    RecordKey(n, TempBuf.data(), key);
    // In the cursor's index the entry is where the cursor stood (moving on changed no node);
    // elsewhere it is looked for among the entries of equal key.
    if (n == FKeyIndex && cursorLeaf != -1 && EntryAt(n, cursorLeaf, cursorPos, key, slot))
      RemoveLeafEntry(n, cursorLeaf, cursorPos);
    else
      RemoveKey(n, key, slot);
  }
  // The removal may have moved entries between leaves: find the next record's entry again.
  if (IndexOrder() && CurRecNo >= 0) {
    RecordKey(FKeyIndex, DataBuf.data(), key);
    PlaceCursor(FKeyIndex, key, CurRecNo);
  }
  FEOF = CurRecNo < 0;
  FBOF = TableInfo.RecordCount <= 0;
  FMoveRun = 0;
}
