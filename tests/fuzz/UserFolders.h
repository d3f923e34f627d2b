#pragma once
// The per-user folders under a target's scratch folder, for the targets whose readers take their
// input from the request file there ("Temp/Report.BTF") and write work files beside it.
#include <QDir>

#include "FuzzSupport.h"
#include "store/TypeDef.h"

namespace nkfuzz {

inline void InitUserFolders() {
  Init();
  UserPath = Scratch() + "/user/";
  TempDBPath = UserPath + "Temp/TempDB/";
  QDir().mkpath(TempDBPath);
}

}  // namespace nkfuzz
