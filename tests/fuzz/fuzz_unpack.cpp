// Unpacking a packed data-set file into an empty folder, and what the open does next with each
// table file: the header check against the table's class and the index rebuild. Whatever the
// bytes, the unpacker must either succeed or leave the folder as empty as it found it, and
// write nothing beside it; a table is either refused by the check or the rebuild with the
// engine's exception, or rebuilt so that every record can be read in key and in slot order.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "FuzzSupport.h"
#include "store/Backup.h"
#include "store/NKTable.h"
#include "store/TableCheck.h"
#include "store/TypeDef.h"

namespace {

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The record table the open reads an unpacked file as (the names the data set stores).
std::unique_ptr<nk::TRecordTableBase> TableFor(const QString& name, const QString& folder) {
  const QString upper = name.toUpper();
  if (upper == "ACTUAL.BTF") return std::make_unique<TActualTable>(nullptr, folder);
  if (upper == "BUDGET.BTF") return std::make_unique<TBudgetTable>(nullptr, folder);
  if (upper == "NOTES.BTF") return std::make_unique<TNotesTable>(nullptr, folder);
  if (upper == "LOAN.BTF") return std::make_unique<TLoanTable>(nullptr, folder);
  if (upper == "TRADE.BTF") return std::make_unique<TTradeTable>(nullptr, folder);
  if (upper == "MRATE.BTF") return std::make_unique<TMRateTable>(nullptr, folder);
  if (upper == "BRATE.BTF") return std::make_unique<TBRateTable>(nullptr, folder);
  if (upper == "DIARY.BTF") return std::make_unique<TDiaryTable>(nullptr, folder);
  if (upper == "VIEWER.BTF") return std::make_unique<TViewerTable>(nullptr, folder);
  return nullptr;
}

// Every record of a rebuilt table, in each index's order and in slot order: as many as the
// header counts, and no exception (the rebuild has vouched for the table).
void ReadAll(nk::TRecordTableBase& table) {
  try {
    for (int order = 0; order <= table.ClassKeyLayout()[0]; ++order) {
      table.TBTree::Open(order);
      int records = 0;
      for (bool more = table.First(); more; more = table.Next()) NKFUZZ_CHECK(++records <= table.RecordCount());
      NKFUZZ_CHECK(records == table.RecordCount());
      table.Close();
    }
  } catch (const Exception& e) {
    nkfuzz::Say(e.Message());
    nkfuzz::Fail("a rebuilt table cannot be read");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  // The check log of a rewritten index layout goes to UserPath + "Output/".
  UserPath = nkfuzz::Scratch() + "/user/";
  QDir().mkpath(UserPath + "Output");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString root = nkfuzz::Scratch() + "/unpack";
  const QString target = root + "/work";
  const QString source = root + "/data.bts";
  QDir(root).removeRecursively();
  QDir().mkpath(target);
  if (!nkfuzz::WriteFile(source, reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");

  // Odd sizes ask for two entries only, which takes the early-stop path of the reader.
  QStringList wanted;
  if (size % 2) wanted << "ACTUAL.BTF" << "notes.btf";
  int seen = 0, refused = 0;
  QStringList rebuilt;
  const auto onFile = [&](const QString& name) {
    ++seen;
    const std::unique_ptr<nk::TRecordTableBase> table = TableFor(name, target + "/");
    if (!table || !QFileInfo::exists(table->TableName() + ".BTF")) return;
    rebuilt.removeAll(name);  // a file of the same name again replaces the first
    try {
      nk::CheckAndRebuildTable(*table);
      rebuilt << name;
    } catch (const Exception&) {
      ++refused;
    }
  };
  const bool ok = UnpackDataFiles(source, target, wanted, onFile, QString(), nullptr);
  nkfuzz::Say(QStringLiteral("unpacked: %1, %2 files, %3 refused, %4 rebuilt").arg(ok).arg(seen).arg(refused).arg(rebuilt.size()));
  if (ok) {
    for (const QString& name : rebuilt) ReadAll(*TableFor(name, target + "/"));
  }
  nkfuzz::ForgetMessages();

  QFile::remove(UserPath + "Output/DBCheck.txt");

  const QStringList inTarget = Entries(target);
  if (ok) {
    // A table file brings its index files with it (at most nine each).
    NKFUZZ_CHECK(inTarget.size() <= seen + 9 * (rebuilt.size() + refused));
  } else {
    // Index files written by a rebuild are not the unpacker's to take back (the open removes
    // the whole work folder); every file it unpacked is gone.
    for (const QString& f : inTarget) NKFUZZ_CHECK(f.size() > 4 && f.at(f.size() - 4) == '.' && f.mid(f.size() - 3, 2).toUpper() == "BT");
  }
  // Nothing may appear beside the work folder: only the input and the folder itself.
  NKFUZZ_CHECK(Entries(root).size() == 2);
  return 0;
}
