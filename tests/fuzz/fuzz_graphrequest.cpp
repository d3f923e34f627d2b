// The graph library's reading of a request: the input is "Temp/Report.BTF", read as a call of
// the library reads it (settings, master lists, [REPORT], the raw scan of the key list, empty key
// lines dropped, accounts pruned by start date) beside a fixed data set's settings file. Beyond
// surviving any bytes: a request that exists is always read (only a period that is none is
// refused, with its reason), the window place stays within a screen's coordinates, no key line is
// left without a code or names a code twice, and the key list is never longer than the file has
// lines (a damaged COUNT costs nothing).
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdlib>

#include "FuzzSupport.h"
#include "RequestDataSet.h"
#include "data/ReportRequest.h"
#include "data/RequestChecks.h"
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

  nkgrf::GraphRequest request;
  nkgrf::GraphWork work;
  const bool prepared = nkgrf::PrepareGraphRequest(request, work);
  // The window place is held to what a screen can show, whatever the request says.
  const QRect b = request.BoundsRect();
  NKFUZZ_CHECK(std::abs(b.left()) <= nk::kScreenCoordinateLimit && std::abs(b.top()) <= nk::kScreenCoordinateLimit);
  NKFUZZ_CHECK(b.width() >= 0 && b.width() <= nk::kScreenCoordinateLimit);
  NKFUZZ_CHECK(b.height() >= 0 && b.height() <= nk::kScreenCoordinateLimit);
  // Only a period that is none is refused, and then with its reason.
  NKFUZZ_CHECK(prepared || !nkgrf::GraphPeriodFault(request).isEmpty());
  if (!prepared) {
    nkfuzz::ForgetMessages();
    return 0;
  }
  bool ok = false;
  const qsizetype lines = nkgrf::ReadRequestLines(path, ok).size();
  NKFUZZ_CHECK(ok);
  NKFUZZ_CHECK(work.KeyList.size() <= lines);
  QSet<QString> codes;
  for (const QString& key : work.KeyList) {
    const QString code = GetTabField(key, 1);
    NKFUZZ_CHECK(!code.trimmed().isEmpty());
    // A key counts once.
    NKFUZZ_CHECK(!codes.contains(code));
    codes.insert(code);
  }
  nkfuzz::Say(QStringLiteral("%1: %2 keys, %3 to %4").arg(request.Title).arg(work.KeyList.size())
                  .arg(request.Date1, request.Date2));
  nkfuzz::ForgetMessages();
  return 0;
}
