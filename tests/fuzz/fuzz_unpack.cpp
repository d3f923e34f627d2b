// Unpacking a packed data-set file into an empty folder. Whatever the bytes, the unpacker must
// either succeed or leave the folder as empty as it found it, and write nothing beside it.
#include <QDir>
#include <QFile>

#include "FuzzSupport.h"
#include "store/Backup.h"

namespace {

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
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
  int seen = 0;
  const bool ok = UnpackDataFiles(source, target, wanted, [&](const QString&) { ++seen; }, QString(), nullptr);
  nkfuzz::Say(QStringLiteral("unpacked: %1, %2 files").arg(ok).arg(seen));
  nkfuzz::ForgetMessages();

  const QStringList inTarget = Entries(target);
  if (!ok) NKFUZZ_CHECK(inTarget.isEmpty());
  else NKFUZZ_CHECK(inTarget.size() <= seen);
  // Nothing may appear beside the work folder: only the input and the folder itself.
  NKFUZZ_CHECK(Entries(root).size() == 2);
  return 0;
}
