/*
 * Fills the library's program-wide folders, lists and series colours. StartGraphLibrary runs the
 * set-up only while the Started flag is false, whereas RestartGraphLibrary runs it at each call.
 * The order of its steps matters: ResourcePath is built from ProgramPath, UserPath from RootPath,
 * ProgramTitle and LoginUserName, and TempDBPath from UserPath.
 */
#include "graphs/GrfStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>


#include <vector>

#include "controls/TStringListEs.h"
#include "data/LineRecords.h"
#include "graphs/GrfGlobals.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

QString WithSlash(QString path) {
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}

QString HostProgramFolder() {
  const QString overridden = qEnvironmentVariable("NK_ROOT_PATH");
  // cleanPath drops a trailing slash, so WithSlash puts it back for the names appended later.
  if (!overridden.isEmpty()) return WithSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
  return WithSlash(QCoreApplication::applicationDirPath());
}

TStringListEs* KeyedList(TStringListEs* list, int keyPos, int keyLen) {
  // A list that exists is emptied and reused, so pointers to it stay valid over a restart.
  if (list == nullptr) list = new TStringListEs;
  list->Clear();
  list->KeyPos = keyPos;
  list->KeyLen = keyLen;
  return list;
}

constexpr TColor PaletteRGB(int r, int g, int b) { return 0x02000000 | RGBColor(r, g, b); }

bool& Started() {
  static bool started = false;
  return started;
}

}  // namespace

void RestartGraphLibrary() {
  LoginUserName = nk::LoginUserNameFrom(nk::SystemUserName());
  ProgramPath = HostProgramFolder();
  ResourcePath = ProgramPath + QStringLiteral("Resource/");
  AccountList = KeyedList(AccountList, 3, 8);
  CategoryList = KeyedList(CategoryList, 3, 8);
  MTypeList = KeyedList(MTypeList, 1, 2);
  BrandList = KeyedList(BrandList, 1, 5);
  WorkList.clear();
  nk::ReadBaseMType();
  RootPath = nk::ResolveRootPath();
  ProgramTitle = QStringLiteral("ノカル６");
  const QString overridden = qEnvironmentVariable("NK_USER_PATH");
  // The override replaces the whole path: root, title and login name then play no part in it.
  UserPath = overridden.isEmpty() ? RootPath + ProgramTitle + u'/' + LoginUserName + u'/'
                                  : WithSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
  TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
  SetMessageCaption(ProgramTitle);
  GraphColors = {PaletteRGB(227, 120, 120), PaletteRGB(130, 172, 130), PaletteRGB(232, 232, 147),
                 PaletteRGB(138, 138, 192), PaletteRGB(220, 219, 219), PaletteRGB(170, 170, 170),
                 PaletteRGB(228, 182, 182), PaletteRGB(255, 192, 192)};
  // Set last, so a set-up ended by an exception is run again at the next StartGraphLibrary.
  Started() = true;
}

void StartGraphLibrary() {
  if (!Started()) RestartGraphLibrary();
}

}  // namespace nkgrf
