// An OFX statement, as the statement import reads a ".OFX" file: the parser's lines in
// DLFile.TXT, then each line as the import takes it. The whole run is bounded by the fuzzer's
// timeout, so a parse that grows faster than its file shows up as a finding.
#include "StatementCheck.h"
#include "exchange/OfxFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitStatements();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = nkfuzz::StatementInput("statement.OFX", data, size);
  // Read under a progress call that never stops it, the file gives what it gives without one.
  qint64 told = 0;
  const int result = ReadOfxFile(path, nullptr, [&told](qint64 read) {
    NKFUZZ_CHECK(read >= told);
    told = read;
    return true;
  });
  NKFUZZ_CHECK(told == static_cast<qint64>(size));
  nkfuzz::Say(QStringLiteral("ofx: %1 lines").arg(result));
  nkfuzz::CheckDLFile(result, 7, 7, false, false);
  // Stopped at the first call, the read stops, whatever the file holds.
  NKFUZZ_CHECK(ReadOfxFile(path, nullptr, [](qint64) { return false; }) == nk::kDLReadStopped);
  return 0;
}
