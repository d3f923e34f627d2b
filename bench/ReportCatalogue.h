#pragma once
// A household-sized catalogue for the report benchmarks: a root, a section header and 30 folders
// of 10 rows, as the report menu's check list holds them (folders partly checked, every other row
// checked). Rows are appended to the given master list and returned with their check states.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "controls/TStringListEs.h"

namespace nkbench {

struct CatalogueChoice {
  QStringList rows;
  std::vector<uint8_t> states;
};

// cls is the code's class character ('1' accounts, '7' categories), kindOfRow the row's kind
// field; with laterStarts every third row opens after the report period (2030/01/01).
inline CatalogueChoice MakeCatalogue(TStringListEs& list, QChar cls, const QString& kindOfRow,
                                     bool laterStarts) {
  list.Clear();
  CatalogueChoice c;
  const auto add = [&](const QString& row, uint8_t state) {
    list.Add(row);
    c.rows << row;
    c.states.push_back(state);
  };
  add(QStringLiteral("-0%1H900000\troot\t\t%1H").arg(cls), 3);
  add(QStringLiteral("-1%1H900000\tsection\t\t%1H").arg(cls), 3);
  int serial = 0;
  for (int f = 0; f < 30; ++f) {
    add(QStringLiteral("-2%1F%2\tfolder %3\t\t%1F").arg(cls).arg(f + 1, 6, 10, QChar(u'0')).arg(f), 3);
    for (int a = 0; a < 10; ++a) {
      const QString code = QStringLiteral("%1A%2").arg(cls).arg(++serial, 6, 10, QChar(u'0'));
      const QString start = laterStarts && serial % 3 == 0 ? QStringLiteral("2030/01/01")
                                                           : QStringLiteral("2020/01/01");
      add(QStringLiteral(".3%1\t名前 %2\t\t%3\tJP\t%4\t0").arg(code).arg(serial).arg(kindOfRow, start),
          a % 2 ? 1 : 0);
    }
  }
  return c;
}

}  // namespace nkbench
