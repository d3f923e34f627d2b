#include "store/TableCheck.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "store/BTree2.h"
#include "store/BTree2Cache.h"
#include "store/Common.h"
#include "store/NKTable.h"

namespace nk {

namespace {

QString Descriptors(const TTableInfo& info, int count) {
  QString text = QStringLiteral("IndexCount %1").arg(info.IndexCount);
  for (int n = 1; n <= count; ++n) {
    const TIndexInfo& d = info.IndexInfo[size_t(n - 1)];
    text += QStringLiteral("; %1: KeyPos %2 KeyLen %3").arg(n).arg(d.KeyPos).arg(d.KeyLen);
  }
  return text;
}

// Reads every whole slot: a flag other than live or deleted, a live slot whose first key is
// empty (no record of a data set has one: a slot of zeros is none) and a number of live slots
// other than the header's count are damage. keyPos < 0: the class has no key to test.
QString CheckSlots(const BTFile& file, int32_t recordCount, int recordSize, int64_t wholeSlots, int keyPos) {
  const int slotSize = recordSize + 1;
  const RunBuffer run(slotSize);
  const int64_t perRun = run.RecordCount();
  int64_t live = 0;
  int64_t keyless = -1;  // the first live slot without a key
  for (int64_t s = 0; s < wholeSlots; s += perRun) {
    const int64_t n = std::min(perRun, wholeSlots - s);
    const size_t bytes = size_t(n * slotSize);
    if (file.ReadAt(run.data(), bytes, bt::kHeaderSize + s * slotSize) != bytes)
      return QStringLiteral("the records cannot be read");
    for (int64_t i = 0; i < n; ++i) {
      const auto* slot = reinterpret_cast<const uint8_t*>(run.data() + i * slotSize);
      const uint8_t flag = slot[recordSize];
      if (!bt::IsSlotFlag(flag)) return QStringLiteral("slot %1 has the flag %2").arg(s + i).arg(flag);
      if (flag == bt::kDeleted) continue;
      ++live;
      if (keyless < 0 && keyPos >= 0 && keyPos < recordSize && slot[keyPos] == 0) keyless = s + i;
    }
  }
  if (keyless >= 0) return QStringLiteral("slot %1 holds no record (its key is empty)").arg(keyless);
  if (live != recordCount)
    return QStringLiteral("RecordCount %1, the file holds %2 live records").arg(recordCount).arg(live);
  return {};
}

}  // namespace

TableHeaderCheck CheckTableHeader(const TRecordTableBase& table) {
  TableHeaderCheck result;
  BTFile file;
  file.Open(table.TableName() + QStringLiteral(".BTF"), true);
  const int64_t size = file.Size();
  if (size < bt::kHeaderSize) {
    result.damage = QStringLiteral("the header is cut short (%1 bytes)").arg(size);
    return result;
  }
  uint8_t bytes[bt::kHeaderSize] = {};
  if (file.ReadAt(bytes, bt::kHeaderSize, 0) != size_t(bt::kHeaderSize)) {
    result.damage = QStringLiteral("the header cannot be read");
    return result;
  }
  TTableInfo info;
  info.Decode(bytes);

  const int recordSize = table.ClassRecordSize();
  if (info.RecordSize != recordSize) {
    result.damage = QStringLiteral("RecordSize %1, the records of this table are %2 bytes").arg(info.RecordSize).arg(recordSize);
    return result;
  }
  const int64_t wholeSlots = (size - bt::kHeaderSize) / (int64_t(recordSize) + 1);
  if (info.RecordCount < 0 || info.RecordCount > wholeSlots) {
    result.damage = QStringLiteral("RecordCount %1, the file holds %2 records").arg(info.RecordCount).arg(wholeSlots);
    return result;
  }

  const std::vector<int> layout = table.ClassKeyLayout();
  const int count = layout.empty() ? 0 : layout[0];
  result.damage = CheckSlots(file, info.RecordCount, recordSize, wholeSlots, count > 0 ? layout[1] : -1);
  if (!result.damage.isEmpty()) return result;
  bool same = info.IndexCount == count;
  for (int n = 1; n <= count && same; ++n) {
    const TIndexInfo& d = info.IndexInfo[size_t(n - 1)];
    same = d.KeyPos == layout[size_t(2 * n - 1)] && d.KeyLen == layout[size_t(2 * n)];
  }
  if (!same) {
    const int shown = info.IndexCount >= 0 && info.IndexCount <= bt::kMaxIndexes ? std::max(info.IndexCount, count) : count;
    result.layoutNote = Descriptors(info, shown);
  }
  return result;
}

void CheckAndRebuildTable(TRecordTableBase& table) {
  const TableHeaderCheck check = CheckTableHeader(table);
  if (!check.damage.isEmpty())
    throw EStructureError(table.TableName() + QStringLiteral(" Data File Structure Error (") + check.damage +
                          QStringLiteral(")"));
  if (!check.layoutNote.isEmpty())
    WriteCheckLog(QFileInfo(table.TableName()).fileName() + QStringLiteral(".BTF : ") +
                  QString::fromUtf8("索引の定義が表と合わないため、表の定義で作り直しました。") + QStringLiteral(" (") +
                  check.layoutNote + QStringLiteral(")"));
  table.CreateIndex();
}

}  // namespace nk
