#pragma once
// GetTradeAccNo (data/CatalogueTrees.h) for many trades at once: the brand rows under each
// investment account are read from the account list once and kept by brand, instead of the
// account's rows being scanned for every trade. Valid while the account list is unchanged: make
// one for a single pass over the trades.
#include <QHash>
#include <QString>

#include <vector>

#include "store/TypeDef.h"

namespace nk {

class TradeAccIndex {
 public:
  // The code GetTradeAccNo(AccNo, Brand, TRType, ...) gives.
  QString Find(const QString& AccNo, const QString& Brand, TTRType TRType);

 private:
  struct BrandRow {
    QString stype;  // field 4 of the row: the kind of holding
    QString code;   // the row's code
  };
  using Brands = QHash<QString, std::vector<BrandRow>>;  // brand -> its rows in list order
  QHash<int, Brands> byAccount_;                          // investment account's list index -> its brands
};

}  // namespace nk
