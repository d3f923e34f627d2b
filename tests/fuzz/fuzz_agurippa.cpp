// An Agurippa statement file (".AGR"), read on a leap day so that month-and-day dates meet both
// a year with 29 February and one without: the parser's lines, then each line as the import
// takes it (card lines with their pay dates).
#include "StatementCheck.h"
#include "exchange/AgurippaFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitStatements();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = nk::ReadAgurippaFileAt(nkfuzz::StatementInput("statement.AGR", data, size), nk::EncodeDate(2024, 2, 29));
  nkfuzz::Say(QStringLiteral("agurippa: %1 lines").arg(result));
  nkfuzz::CheckDLFile(result, 7, 8, false, true);
  return 0;
}
