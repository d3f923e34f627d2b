// The handheld edition's data file (".BTP"): the parser's lines with the version and user name
// it reports, then each line as the import takes it (dates as typed, memos).
#include "StatementCheck.h"
#include "exchange/HandheldFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitStatements();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString version, user;
  const int result = ReadHandheldFile(nkfuzz::StatementInput("data.BTP", data, size), version, user);
  nkfuzz::Say(QStringLiteral("handheld: %1 lines, version %2").arg(result).arg(version));
  nkfuzz::CheckDLFile(result, 6, 6, true, false);
  return 0;
}
