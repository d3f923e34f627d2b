#include "store/TableCheck.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/Cp932.h"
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

// True when the bytes of a key field have the form the rule gives (see KeyRule::form).
bool HasKeyForm(const uint8_t* key, int room, const char* form) {
  const int length = int(std::strlen(form));
  if (length >= room || key[length] != 0) return false;
  for (int i = 0; i < length; ++i) {
    const uint8_t c = key[i];
    const bool digit = c >= '0' && c <= '9';
    const bool ok = form[i] == '9'   ? digit
                    : form[i] == 'd' ? digit || (c >= 0x20 && c < 0x7F && !std::isalnum(c))
                                     : c != 0;
    if (!ok) return false;
  }
  return true;
}

// The bytes of a key up to its first NUL: two keys equal by the engine's comparison are equal here.
std::string KeyText(const uint8_t* key, int length) {
  const auto* end = static_cast<const uint8_t*>(std::memchr(key, 0, size_t(length)));
  return std::string(reinterpret_cast<const char*>(key), end ? size_t(end - key) : size_t(length));
}

// What the slot check needs to know of the class: where the first key lies, and the key rule.
struct SlotRules {
  int keyPos = -1;        // first byte of index 1's key; < 0: the class has no key to test
  int formRoom = 0;       // bytes the form may take, its NUL included (the record size)
  const char* form = nullptr;
  int uniquePos = -1;     // the key no two live records share; < 0: none
  int uniqueLen = 0;
};

// Reads every whole slot: a flag other than live or deleted, a live slot whose first key is
// empty (no record of a data set has one: a slot of zeros is none), a first key of another form
// than the class's (the file of another table of the same record size), two live slots with the
// same identifying key (a line copied over another) and a number of live slots other than the
// header's count are damage.
QString CheckSlots(const BTFile& file, int32_t recordCount, int recordSize, int64_t wholeSlots, const SlotRules& rules) {
  const int slotSize = recordSize + 1;
  const RunBuffer run(slotSize);
  const int64_t perRun = run.RecordCount();
  int64_t live = 0;
  int64_t keyless = -1;    // the first live slot without a key
  int64_t misformed = -1;  // the first live slot whose key has not the class's form
  std::vector<std::pair<std::string, int64_t>> keys;  // identifying key, slot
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
      if (keyless < 0 && rules.keyPos >= 0 && rules.keyPos < recordSize && slot[rules.keyPos] == 0) keyless = s + i;
      if (misformed < 0 && rules.form && !HasKeyForm(slot, rules.formRoom, rules.form)) misformed = s + i;
      if (rules.uniquePos >= 0) keys.emplace_back(KeyText(slot + rules.uniquePos, rules.uniqueLen), s + i);
    }
  }
  if (keyless >= 0) return QStringLiteral("slot %1 holds no record (its key is empty)").arg(keyless);
  if (live != recordCount)
    return QStringLiteral("RecordCount %1, the file holds %2 live records").arg(recordCount).arg(live);
  if (misformed >= 0) return QStringLiteral("slot %1 holds no record of this table (its key has another form)").arg(misformed);
  std::sort(keys.begin(), keys.end());
  const auto same = std::adjacent_find(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; });
  if (same != keys.end())
    return QStringLiteral("slots %1 and %2 hold the same key %3")
        .arg(same->second)
        .arg(std::next(same)->second)
        .arg(FromAnsi(QByteArray::fromStdString(same->first)));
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
  SlotRules rules;
  if (count > 0) rules.keyPos = layout[1];
  const TRecordTableBase::KeyRule keyRule = table.ClassKeyRule();
  rules.form = keyRule.form;
  rules.formRoom = recordSize;
  if (keyRule.uniqueIndex >= 1 && keyRule.uniqueIndex <= count) {
    rules.uniquePos = layout[size_t(2 * keyRule.uniqueIndex - 1)];
    rules.uniqueLen = std::clamp(layout[size_t(2 * keyRule.uniqueIndex)], 0, recordSize - rules.uniquePos);
  }
  result.damage = CheckSlots(file, info.RecordCount, recordSize, wholeSlots, rules);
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

QString CheckSettingsText(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};  // an unreadable file is reported by its readers
  const QByteArray bytes = in.readAll();
  qsizetype at = -1;
  if (bytes.startsWith("\xFF\xFE")) {
    for (qsizetype i = 2; i + 1 < bytes.size() && at < 0; i += 2)
      if (bytes[i] == 0 && bytes[i + 1] == 0) at = i;
  } else {
    at = bytes.indexOf('\0');
  }
  if (at < 0) return {};
  return QFileInfo(file).fileName() + QStringLiteral(" holds NUL characters (from byte %1)").arg(at);
}

}  // namespace nk
