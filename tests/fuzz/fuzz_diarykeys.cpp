// The diary report's day file: the input is "Temp/RepoData.BTF" as the diary list writes it for
// a report (UTF-16LE after FF FE, one "yyyy/mm/dd" a line; UTF-8 and ANSI are read too), turned
// into the report's key list as the report library does. Beyond surviving any bytes: a file that
// exists is always the source (the diary table is never read), and the key list is never longer
// than the file has line breaks plus one.
#include <QDir>
#include <QFile>

#include "FuzzSupport.h"
#include "data/ReportRequest.h"
#include "reports/frame/DiaryKeys.h"
#include "reports/frame/TypeDef.h"
#include "store/TypeDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  UserPath = nkfuzz::Scratch() + "/user/";
  QDir().mkpath(UserPath + "Temp");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = nk::RepoDataPath();
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");
  NKFUZZ_CHECK(QFile::exists(path));
  QStringList days;
  nk::repo::MakeDiaryKeyList(nk::repo::ReportCall(), days);
  qsizetype breaks = 1;
  for (size_t i = 0; i < size; ++i) breaks += data[i] == '\n' || data[i] == '\r';
  NKFUZZ_CHECK(days.size() <= breaks);
  nkfuzz::ForgetMessages();
  return 0;
}
