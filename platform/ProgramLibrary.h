#pragma once
// The program's run-time libraries (reports, graphs, the card reader), loaded by absolute path
// from the program folder. A library that loaded stays loaded until the program ends; a failed
// attempt is tried afresh next time. Failures come back as a message for the user that names the
// missing or unusable file, never the loader's own text (its search through name variants shows
// paths that do not exist).
#include <QString>

namespace nk {

using LibraryFunction = void (*)();

// The export `symbol` of the library at `path`, or null with `error` set. `what` names the
// library for the user ("帳票", "グラフ", "Edyの読み取り").
LibraryFunction ProgramLibraryFunction(const QString& path, const char* symbol, const QString& what, QString& error);

}  // namespace nk
