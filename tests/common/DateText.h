#pragma once
// Dates written as text in test tables ("2024/05/20"), read as the program reads a typed date.
#include <QString>

#include "store/FuncsDate.h"

namespace nktest {

inline TDateTime ParsedDate(const char* text) { return ParseDate(QString::fromLatin1(text)); }

}  // namespace nktest
