// The report library's reading of a request: the input is "Temp/Report.BTF", read beside a fixed
// data set's settings file (accounts with an investment account below a folder, categories), then
// the valuation choice and the key list pruned as a request is before its layout is loaded.
// Beyond surviving any bytes: a request that exists is always read, the key list is never
// longer than the file has lines (a damaged COUNT costs nothing) and names no code twice, the
// window place stays within a screen's coordinates, and a period that passes is days in order.
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdlib>

#include "FuzzSupport.h"
#include "RequestDataSet.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "data/RequestChecks.h"
#include "platform/IniFile.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

TStringListEs* KeyedList(int keyPos, int keyLen) {
  auto* list = new TStringListEs;
  list->KeyPos = keyPos;
  list->KeyLen = keyLen;
  return list;
}

// The data set the requests are read against, written once.
void WriteDataSet() {
  UserPath = nkfuzz::Scratch() + "/user/";
  TempDBPath = UserPath + "Temp/TempDB/";
  nkfuzz::WriteRequestDataSet("25", false, ".22A000001\tカード\t\t21\t\t2031/05/01");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  AccountList = KeyedList(3, 8);
  CategoryList = KeyedList(3, 8);
  MTypeList = KeyedList(1, 2);
  BrandList = KeyedList(1, 5);
  WriteDataSet();
  const nk::MemIniFile settings(nk::WorkSettingsFile());
  nk::repo::ReadReportSettings(settings);
  nk::repo::ReadMasterLists(settings);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = nk::ReportRequestPath();
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");

  nk::repo::ReportCall request;
  nk::repo::ReportWork work;
  NKFUZZ_CHECK(nk::repo::ReadReportRequest(request, work));
  const qsizetype lines = nk::MemIniFile(path).GetStrings().size();
  NKFUZZ_CHECK(work.KeyList.size() <= lines);
  // The window place is held to what a screen can show, whatever the request says.
  const nk::RequestBounds& bounds = request.Bounds;
  NKFUZZ_CHECK(std::abs(bounds.left) <= nk::kScreenCoordinateLimit &&
               std::abs(bounds.top) <= nk::kScreenCoordinateLimit);
  NKFUZZ_CHECK(bounds.width >= 0 && bounds.width <= nk::kScreenCoordinateLimit);
  NKFUZZ_CHECK(bounds.height >= 0 && bounds.height <= nk::kScreenCoordinateLimit);
  // A key counts once (the places of missing keys carry no code).
  QSet<QString> codes;
  for (const QString& key : work.KeyList) {
    const QString code = GetTabField(key, 1);
    NKFUZZ_CHECK(code.isEmpty() || !codes.contains(code));
    codes.insert(code);
  }
  // A period the report works on is days in order, or the request is refused.
  if (nk::repo::ReportPeriodFault(request).isEmpty()) {
    for (const QString* date : {&request.Date1, &request.Date2, &request.SDate1, &request.SDate2})
      NKFUZZ_CHECK(date->isEmpty() || nk::IsRequestDateText(*date));
    NKFUZZ_CHECK(request.Date1.isEmpty() || request.Date2.isEmpty() || request.Date1 <= request.Date2);
  }
  nkfuzz::Say(QStringLiteral("%1: %2 keys").arg(request.Title).arg(work.KeyList.size()));
  nk::repo::PruneKeyList(request, work.KeyList);
  NKFUZZ_CHECK(work.KeyList.size() <= lines);
  nkfuzz::ForgetMessages();
  return 0;
}
