#include "data/CatalogueTree.h"

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

bool GetParentIndex(const QStringList& List, QChar Level, int& Index) {
  if (Index < 0 || Index >= List.size()) return false;
  const QChar own = nk::RowLevel(List[Index]);
  if (own <= Level) return false;
  for (int i = Index - 1; i >= 0; --i) {
    const QChar level = nk::RowLevel(List[i]);
    if (level < own) {
      Index = i;
      return level >= Level;
    }
  }
  Index = 0;
  return false;
}

bool GetParentIndex(const TStringListEs& List, QChar Level, int& Index) {
  return GetParentIndex(List.Lines(), Level, Index);
}

void FindInvestAccRow(const QString& Code, QString& Row, int& Index, QString& InvCode) {
  InvCode = Code;
  Index = nk::IndexOfCode(*AccountList, Code);
  Row = Index < 0 ? QString() : (*AccountList)[Index];
  if (Index < 0) return;
  const QChar subKind = nk::CodeSubKind(Code);
  if (subKind != u'4' && subKind != u'5' && nk::CodeKind(Code) != u'I') return;
  while (GetTabField(Row, 4) != QLatin1String("13")) {
    int parent = Index;
    if (!GetParentIndex(*AccountList, u'2', parent)) break;
    Index = parent;
    Row = (*AccountList)[Index];
  }
  InvCode = nk::RowCode(Row);
}

void GetInvestAccNo(const QString& Code, QString& InvCode) {
  QString row;
  int index;
  FindInvestAccRow(Code, row, index, InvCode);
}

bool HasMinusMember(const QString& Members) {
  for (QStringView code : QStringView(Members).split(u';')) {
    if (code.startsWith(u'2') || code.startsWith(u'7')) return true;
  }
  return false;
}
