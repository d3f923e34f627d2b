#pragma once
// The per-user folders under a target's scratch folder, for the targets whose readers take their
// input from the request file there ("Temp/Report.BTF") and write work files beside it.
#include <QDir>

#include "FuzzSupport.h"
#include "data/ReportRequest.h"
#include "store/TypeDef.h"

namespace nkfuzz {

inline void InitUserFolders() {
  Init();
  UserPath = Scratch() + "/user/";
  TempDBPath = UserPath + "Temp/TempDB/";
  QDir().mkpath(TempDBPath);
}

// The input written as the request file ("Temp/Report.BTF"); its path.
inline QString WriteRequestInput(const uint8_t* data, size_t size) {
  const QString path = nk::ReportRequestPath();
  if (!WriteFile(path, reinterpret_cast<const char*>(data), size)) Fail("cannot write input");
  return path;
}

}  // namespace nkfuzz
