#include "data/RateDays.h"

#include <algorithm>
#include <optional>

#include "data/Journal.h"
#include "data/RequestChecks.h"
#include "store/FuncsDate.h"
#include "store/NKTable.h"

namespace nk {

namespace {

// The dates of one table (the date after a key prefix of KeyLength characters); false at a date
// that is no day.
template <typename Table, typename KeyOf>
bool ReadDays(Table& table, const KeyOf& keyOf, int keyLength, std::vector<TDateTime>& days) {
  std::optional<OpenedTable> opened;
  if (!table.Active()) opened.emplace(table, 1);
  for (table.First(); !table.Eof(); table.Next()) {
    const QString date = keyOf(table).mid(keyLength, 10);
    if (!IsRequestDateText(date)) return false;
    days.push_back(ParseDate(date));
  }
  return true;
}

}  // namespace

bool ReadRateDays(TMRateTable& Rates, TBRateTable& Prices, std::vector<TDateTime>& Days) {
  Days.clear();
  const bool regular = ReadDays(Rates, [](TMRateTable& t) { return t.MKey(); }, 2, Days) &&
                       ReadDays(Prices, [](TBRateTable& t) { return t.BKey(); }, 5, Days);
  std::sort(Days.begin(), Days.end());
  Days.erase(std::unique(Days.begin(), Days.end()), Days.end());
  return regular;
}

}  // namespace nk
