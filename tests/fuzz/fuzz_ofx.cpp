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
  const int result = ReadOfxFile(nkfuzz::StatementInput("statement.OFX", data, size));
  nkfuzz::Say(QStringLiteral("ofx: %1 lines").arg(result));
  nkfuzz::CheckDLFile(result, 7, 7, false, false);
  return 0;
}
