#pragma once
// The program's font substitutions (the fonts its windows name, as at its start) while a test
// measures what a window draws. The substitutions belong to the process: on leaving they are
// taken away again, so the tests after it measure with the fonts they started with.
#include <QFont>
#include <QString>

#include "platform/Fonts.h"

namespace nktest {

class ScopedProgramFonts {
 public:
  ScopedProgramFonts() { nk::InstallFontSubstitutions(); }
  ~ScopedProgramFonts() {
    for (const char* family : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝"})
      QFont::removeSubstitutions(QString::fromUtf8(family));
  }
  ScopedProgramFonts(const ScopedProgramFonts&) = delete;
  ScopedProgramFonts& operator=(const ScopedProgramFonts&) = delete;
};

}  // namespace nktest
