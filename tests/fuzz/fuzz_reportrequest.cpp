// The report library's reading of a request: the input is "Temp/Report.BTF", read beside a fixed
// data set's settings file (accounts with an investment account below a folder, categories), then
// the valuation choice and the key list pruned as a request is before its layout is loaded.
// Beyond surviving any bytes: a request that exists is always read, and the key list is never
// longer than the file has lines (a damaged COUNT costs nothing).
#include <QDir>
#include <QFile>

#include "FuzzSupport.h"
#include "RequestDataSet.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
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

  NKFUZZ_CHECK(nk::repo::ReadReportRequest());
  const qsizetype lines = nk::MemIniFile(path).GetStrings().size();
  NKFUZZ_CHECK(KeyList.size() <= lines);
  nkfuzz::Say(QStringLiteral("%1: %2 keys").arg(ReportName).arg(KeyList.size()));
  nk::repo::SetPeriodEndValuation();
  nk::repo::PruneKeyList();
  NKFUZZ_CHECK(KeyList.size() <= lines);
  nkfuzz::ForgetMessages();
  return 0;
}
