// An AnserWeb statement (".API"): the parser's lines, then each line as the import takes it.
#include "StatementCheck.h"
#include "exchange/AnserWebFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitStatements();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = nk::ReadAnserWebFileAt(nkfuzz::StatementInput("statement.API", data, size), nk::EncodeDate(2024, 3, 1));
  nkfuzz::Say(QStringLiteral("anserweb: %1 lines").arg(result));
  nkfuzz::CheckDLFile(result, 5, 5, false, false);
  return 0;
}
