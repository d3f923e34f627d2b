#pragma once
// Keyed list fixtures written as rows with '|' between the fields.
#include <initializer_list>

#include <QString>
#include <QStringList>

#include "controls/TStringListEs.h"

namespace nktest {

// Makes List (when null) and fills it with Rows, their '|' turned into tabs, keyed at Pos/Len.
inline void MakeTabList(TStringListEs*& List, int Pos, int Len, std::initializer_list<const char*> Rows) {
  if (!List) List = new TStringListEs;
  List->Clear();
  List->KeyPos = Pos;
  List->KeyLen = Len;
  QStringList out;
  for (const char* r : Rows) out << QString::fromUtf8(r).replace(u'|', u'\t');
  List->Assign(out);
}

}  // namespace nktest
