// Nokaru6: the program the user starts. It has no window of its own; see launcher/Launcher.h.
#include <QApplication>
#include <QFile>
#include <QStringList>

#include "launcher/Launcher.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  // Qt is given only the program name: the user's arguments go to the main program untouched and
  // none of them is taken as an option of Qt's own.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  return nk::LauncherMain(arguments);
}
