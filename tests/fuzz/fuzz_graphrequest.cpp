// The graph library's reading of a request: the input is "Temp/Report.BTF", read as a call of
// the library reads it (settings, master lists, [REPORT], the raw scan of the key list, empty key
// lines dropped, accounts pruned by start date) beside a fixed data set's settings file. Beyond
// surviving any bytes: a request that exists is always read, no key line is left without a code,
// and the key list is never longer than the file has lines (a damaged COUNT costs nothing).
#include <QDir>
#include <QFile>

#include "FuzzSupport.h"
#include "RequestDataSet.h"
#include "data/ReportRequest.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfRequest.h"
#include "graphs/GrfStart.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

// The data set the requests are read against, written once.
void WriteDataSet() {
  nkfuzz::WriteRequestDataSet("30", true, ".22A000001\tローン\t\t22\t\t2031/05/01");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  qputenv("NK_USER_PATH", (nkfuzz::Scratch() + "/user").toLocal8Bit());
  nkgrf::StartGraphLibrary();
  WriteDataSet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = UserPath + "Temp/Report.BTF";
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");

  NKFUZZ_CHECK(nkgrf::PrepareGraphRequest());
  bool ok = false;
  const qsizetype lines = nkgrf::ReadRequestLines(path, ok).size();
  NKFUZZ_CHECK(ok);
  NKFUZZ_CHECK(nkgrf::KeyList.size() <= lines);
  for (const QString& key : nkgrf::KeyList) NKFUZZ_CHECK(!GetTabField(key, 1).trimmed().isEmpty());
  nkfuzz::Say(QStringLiteral("%1: %2 keys, %3 to %4").arg(ReportName).arg(nkgrf::KeyList.size())
                  .arg(nkgrf::ReportDate1, nkgrf::ReportDate2));
  nkfuzz::ForgetMessages();
  return 0;
}
